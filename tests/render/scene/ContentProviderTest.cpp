/*
 * Loads models from XML text and from binary data and checks what the two readers build, skip, log
 * and refuse. A test writes its document to a temporary file, hands the path to a provider and
 * examines the returned model, which is null when the file is refused. Equality of the two formats
 * is checked by turning whole models into text with Describe, while the remaining tests look at
 * single nodes, meshes, channels and log lines. The device merely records calls and the texture is
 * a made-up pointer, so no picture is drawn.
 */
#include "ModelFixtures.h"
#include "SceneTestHelpers.h"
#include "render/scene/BinaryContentProvider.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/MeshNode.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/SkinnedMesh.h"
#include "render/scene/XmlContentProvider.h"
#include "support/HostileFiles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <sstream>

using namespace SceneGraph;
using SceneTest::BinaryWriter;
using SceneTest::ExpectMatrixNear;
using SceneTest::ExpectVectorNear;

namespace
{
// A text form of everything a loaded model holds, for comparing two loads.
void Describe(std::ostream& out, const Mesh& mesh)
{
    // Covers mesh counts, material, vertices, indices and bones. The texture is printed as a
    // pointer, so two loads match just when both received the same texture object. Ambient colour
    // is not part of the text and needs its own check.
    out << "mesh " << mesh.GetVertexCount() << "x" << mesh.GetFaceCount() << " size " << mesh.GetElementSize() << "\n";
    if (const MaterialPtr& material = mesh.GetMaterial())
    {
        const MaterialColor& d = material->GetDiffuse();
        const MaterialColor& s = material->GetSpecular();
        out << " material " << d.r << " " << d.g << " " << d.b << " " << d.a << " spec " << s.r << " " << s.a
            << " power " << material->GetPower() << " emissive " << material->GetEmissive().b << " texture "
            << material->GetTexture().get() << "\n";
    }
    for (const auto& v : mesh.GetData()->GetVertices())
        out << " v " << v.position.x << " " << v.position.y << " " << v.position.z << " " << v.normal.z << " " << v.tu
            << " " << v.tv << "\n";
    for (uint16_t i : mesh.GetData()->GetIndices())
        out << " i " << i;
    out << "\n";
    if (auto* skinned = dynamic_cast<const SkinnedMesh*>(&mesh))
    {
        for (const auto& bone : skinned->GetBones())
        {
            // A bone whose node was not found prints as "-". Element 12 is the x part of the
            // matrix's translation; the rest of the offset is not compared.
            out << " bone " << (bone->GetNode() ? bone->GetNode()->GetName() : "-") << " offset "
                << bone->GetOffsetMatrix().m[12];
            for (const auto& w : bone->GetWeights())
                out << " " << w.first << ":" << w.second;
            out << "\n";
        }
    }
}

// Walks the tree depth first with one more space of indent per level, so a node under the wrong
// parent changes the text even if its own data is right.
void Describe(std::ostream& out, const SceneNode& node, int depth)
{
    out << std::string(size_t(depth), ' ') << node.GetName() << " type " << node.GetType();
    for (float f : node.GetLocalTransform().m)
        out << " " << f;
    out << "\n";
    if (auto* meshNode = dynamic_cast<const MeshNode*>(&node))
        for (const auto& mesh : meshNode->GetMeshes())
            Describe(out, *mesh);
    for (const auto& entry : node.GetChildren())
        Describe(out, *entry.second, depth + 1);
}

// Roots give the hierarchy, whereas GetChildren lists the mesh nodes the model draws; both are
// written because a model can have nodes and still draw nothing.
std::string Describe(ModelNode& model)
{
    std::ostringstream out;
    out << "model " << model.GetName() << "\n";
    for (const auto& entry : model.GetRoots())
        Describe(out, *entry.second, 1);
    for (const auto& entry : model.GetChildren())
        out << "drawn " << entry.first << "\n";
    for (const auto& entry : model.GetAnimations())
    {
        auto* animation = dynamic_cast<KeyFramedAnimation*>(entry.second.get());
        out << "animation " << entry.first << " " << animation->GetDuration() << " " << animation->GetTicksPerSecond()
            << "\n";
        // Rotation keys are written with time and z, so their order counts; for the other kinds of
        // key just the number is compared.
        for (const auto& channel : animation->GetChannels())
        {
            auto* keys = dynamic_cast<KeyFramedAnimationChannel*>(channel.second.get());
            out << " channel " << channel.first->GetName() << " " << keys->GetPositions().size() << " "
                << keys->GetRotations().size() << " " << keys->GetScalings().size() << " "
                << keys->GetTransforms().size();
            for (const auto& key : keys->GetRotations())
                out << " r" << key.time << ":" << key.rotation.z;
            out << "\n";
        }
    }
    return out.str();
}

class ContentProviderTest : public ::testing::Test
{
  protected:
    // The texture is an address that is compared but must never be dereferenced.
    ContentProviderTest() { resources.textures["fish_skin"] = SceneTest::FakePointer<Render::Texture>(0x40); }

    // Both helpers reuse one file name each, so a second load overwrites the first file; models
    // loaded earlier do not depend on it.
    ModelNodePtr LoadXml(const std::string& text) { return XmlContentProvider().Load(dir.Write("model.xml", text)); }
    ModelNodePtr LoadBinary(const std::string& bytes)
    {
        return BinaryContentProvider().Load(dir.Write("model.bin", bytes));
    }

    // The device scope comes first so that it is in place before the resources and outlives them
    // on destruction.
    SceneTest::RecordingDeviceScope scope;
    SceneTest::TestSceneResources resources;
    TestSupport::TempDir dir;
};

// Builds a one-vertex mesh whose bones all name the same node and weigh the same vertex, so two
// results differ just in bone count.
std::string MeshWithBones(int boneCount)
{
    std::string xml = "<model><node name=\"n\"><mesh><vertices count=\"1\"><vertex/></vertices>"
                      "<bones count=\"" +
                      std::to_string(boneCount) + "\">";
    for (int i = 0; i < boneCount; ++i)
        xml += "<bone node=\"n\"><weight vertex=\"0\" weight=\"1\"/></bone>";
    return xml + "</bones></mesh></node></model>";
}

// Null if the node is missing, is no mesh node or has no mesh. The pointer is borrowed from the
// model, so the caller must keep the model alive while using it.
const Mesh* FirstMesh(const ModelNodePtr& model, const std::string& node)
{
    auto* meshNode = dynamic_cast<MeshNode*>(model->GetNodeByName(node).get());
    return meshNode && !meshNode->GetMeshes().empty() ? meshNode->GetMeshes()[0].get() : nullptr;
}
} // namespace

TEST_F(ContentProviderTest, TwoBoneModelLoadsIdenticallyFromXmlAndBinary)
{
    ModelNodePtr fromXml = LoadXml(SceneTest::TwoBoneModelXml());
    ModelNodePtr fromBinary = LoadBinary(SceneTest::TwoBoneModelBinary());
    ASSERT_TRUE(fromXml);
    ASSERT_TRUE(fromBinary);
    // Taken before Update turns the tail, so that the models are compared as loaded.
    const std::string described = Describe(*fromXml);
    EXPECT_EQ(described, Describe(*fromBinary));

    // What both hold: the hierarchy, the drawn mesh node, bound bones, the textured material and
    // the animation without the channel of the missing node "gill".
    EXPECT_EQ(fromXml->GetName(), "fish");
    EXPECT_EQ(fromXml->GetNodeIndex().size(), 3u);
    ASSERT_EQ(fromXml->GetChildren().size(), 1u);
    EXPECT_EQ(fromXml->GetChildren().begin()->first, "skin");
    const Mesh* mesh = FirstMesh(fromXml, "skin");
    ASSERT_TRUE(mesh);
    auto* skinned = dynamic_cast<const GPUSkinnedMesh*>(mesh);
    ASSERT_TRUE(skinned);
    EXPECT_EQ(skinned->GetBones()[1]->GetNode(), fromXml->GetNodeByName("tail").get());
    EXPECT_EQ(mesh->GetMaterial()->GetTexture().get(), resources.textures["fish_skin"]);
    EXPECT_EQ(mesh->GetMaterial()->GetAmbient(), mesh->GetMaterial()->GetDiffuse());
    ASSERT_EQ(fromXml->GetAnimations().count("swim"), 1u);
    EXPECT_EQ(fromXml->GetAnimations()["swim"]->GetChannels().size(), 1u);
    // A quarter turn about z has the quaternion z sin(45 degrees) = 0.707107. The search string
    // holds both keys, so tick 0 has to come directly before tick 10.
    EXPECT_NE(described.find("r0:0 r10:0.707107"), std::string::npos) << "rotation keys are sorted";

    // Half-way to tick 10 the tail has turned an eighth; the spine stays.
    for (ModelNodePtr model : {fromXml, fromBinary})
    {
        AnimationPtr swim = model->GetAnimations()["swim"];
        swim->Play();
        model->Update(0.5f);
        ExpectVectorNear(model->GetNodeByName("tail")->GetWorldTransform().GetTranslation(), math::Vector3(1, 0, 0));
        ExpectVectorNear(model->GetNodeByName("spine")->GetWorldTransform().GetTranslation(), math::Vector3(0, 0, 0));
        EXPECT_FALSE(model->GetNodeByName("tail")->GetWorldTransform().IsEqual(math::Matrix4(), 0.1f));
    }
    ExpectMatrixNear(fromXml->GetNodeByName("tail")->GetWorldTransform(),
                     fromBinary->GetNodeByName("tail")->GetWorldTransform());
}

TEST_F(ContentProviderTest, EightyThreeBonesSkinOnTheGpuEightyFourInSoftware)
{
    // 83 bones is the most that a GPU-skinned mesh takes here; one more switches to the software
    // class.
    ModelNodePtr gpu = LoadXml(MeshWithBones(83));
    ModelNodePtr software = LoadXml(MeshWithBones(84));
    EXPECT_TRUE(dynamic_cast<const GPUSkinnedMesh*>(FirstMesh(gpu, "n")));
    EXPECT_TRUE(dynamic_cast<const SoftwareSkinnedMesh*>(FirstMesh(software, "n")));
    // A bone count of 0 makes a plain mesh, whatever "bone" children follow.
    ModelNodePtr plain = LoadXml("<model><node name=\"n\"><mesh><vertices count=\"1\"><vertex/></vertices>"
                                 "<bones count=\"0\"><bone node=\"n\"/></bones></mesh></node></model>");
    const Mesh* mesh = FirstMesh(plain, "n");
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(dynamic_cast<const SkinnedMesh*>(mesh));
}

TEST_F(ContentProviderTest, XmlDocumentRules)
{
    // Each file that gives no model says why, naming the file.
    const struct
    {
        const char* text; // null: no file
        const char* logged;
    } bad[] = {
        {nullptr, "missing.xml: No such file or directory; no model"},
        {"<model><node></model>", "model.xml\": not an XML document ("},
        {"<scene/>", "model.xml\": no \"model\" element; no model"},
        {"\x89PNG garbage \x01\x02", "model.xml\": not an XML document ("},
    };
    for (const auto& c : bad)
    {
        SCOPED_TRACE(c.logged);
        TestSupport::LogCapture log;
        EXPECT_FALSE(c.text ? LoadXml(c.text) : XmlContentProvider().Load(dir.File("missing.xml")));
        // The capture is new for each case, so exactly one line means a refusal is neither silent
        // nor reported twice.
        EXPECT_EQ(1u, log.Lines().size()) << log.All();
        EXPECT_TRUE(log.Contains(c.logged, Log::LEVEL_WARN)) << log.All();
    }
    TestSupport::LogCapture log;

    ModelNodePtr minimal = LoadXml("<model name=\"m\"><node name=\"only\"/></model>");
    ASSERT_TRUE(minimal);
    // The node is a root and is indexed by name, but without a mesh it is not among the drawn
    // children.
    EXPECT_EQ(minimal->GetRoots().size(), 1u);
    EXPECT_EQ(minimal->GetNodeIndex().size(), 1u);
    EXPECT_TRUE(minimal->GetChildren().empty());
    EXPECT_TRUE(minimal->GetAnimations().empty());

    ModelNodePtr model = LoadXml(R"(<model>
      <materials>
        <material id="red"><diffuse r="1" g="0" b="0"/></material>
        <material id="blue"><diffuse r="0" g="0" b="1" a="1"/></material>
      </materials>
      <meshes><mesh id="shared" material="red"><vertices count="1"><vertex x="3"/></vertices></mesh></meshes>
      <node name="a"><matrix _41="1" _42="2" _43="3"/><mesh ref="shared" material="blue"/><mesh ref="none"/></node>
      <node name="b"><mesh ref="shared"/></node>
    </model>)");
    ASSERT_TRUE(model);
    const Mesh* a = FirstMesh(model, "a");
    const Mesh* b = FirstMesh(model, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(static_cast<MeshNode*>(model->GetNodeByName("a").get())->GetMeshes().size(), 1u);
    // A mesh referred to by two nodes is built once per node in the XML reader, with separate data
    // and buffers; the binary reader shares one mesh instead.
    EXPECT_NE(a->GetData(), b->GetData());
    EXPECT_NE(a->GetVertexBuffer(), b->GetVertexBuffer());
    // The referenced element's material, not the referring one's; "a" missing reads as 0.
    EXPECT_EQ(a->GetMaterial()->GetDiffuse(), MaterialColor(1, 0, 0, 0));
    // No ambient is given, so it takes the diffuse colour.
    EXPECT_EQ(a->GetMaterial()->GetAmbient(), MaterialColor(1, 0, 0, 0));
    // Entries not given in the matrix element read as 0, not as identity, so even the diagonal
    // entries 0 and 15 are 0. _42 is row 4, column 2, at index 3 * 4 + 1 = 13.
    const math::Matrix4& m = model->GetNodeByName("a")->GetLocalTransform();
    EXPECT_EQ(m.m[0], 0.0f);
    EXPECT_EQ(m.m[15], 0.0f);
    EXPECT_EQ(m.m[13], 2.0f);
}

TEST_F(ContentProviderTest, BadIndicesBonesAndDurationsAreLoggedAndSkipped)
{
    TestSupport::LogCapture log;
    ModelNodePtr model = LoadXml(R"(<model>
      <node name="n">
        <mesh>
          <vertices count="3"><vertex/><vertex x="1"/><vertex y="1"/></vertices>
          <faces count="3"><face a="0" b="1" c="2"/><face a="0" b="1" c="70000"/><face a="-1" b="0" c="1"/></faces>
          <bones count="2">
            <bone node="n"><weight vertex="-4" weight="1"/><weight vertex="0" weight="1"/></bone>
            <bone node="nowhere"><weight vertex="1" weight="1"/></bone>
          </bones>
        </mesh>
      </node>
      <animations>
        <animation name="still" duration="0" ticksPerSec="0"><channel node="n"/></animation>
        <animation name="ok" duration="10" ticksPerSec="10"/>
      </animations>
    </model>)");
    ASSERT_TRUE(model);
    const Mesh* mesh = FirstMesh(model, "n");
    ASSERT_TRUE(mesh);
    // Three faces are listed, but 70000 and -1 lie outside the three vertices. Those faces are
    // dropped whole, leaving one face with 3 indices.
    EXPECT_EQ(mesh->GetData()->GetIndices().size(), 3u);
    EXPECT_EQ(mesh->GetFaceCount(), 1);
    EXPECT_TRUE(log.Contains("2 faces with a vertex index out of range skipped", Log::LEVEL_WARN));
    // Just the weight for vertex -4 is counted: the bone of "nowhere" has no node, but its weight
    // refers to an existing vertex.
    EXPECT_TRUE(log.Contains("1 bone weights of missing vertices ignored", Log::LEVEL_WARN));
    EXPECT_TRUE(log.Contains("bone node \"nowhere\" not found", Log::LEVEL_WARN));
    EXPECT_TRUE(log.Contains("animation \"still\" has no positive duration; skipped", Log::LEVEL_WARN));
    // An animation without channels stays as long as its duration is positive, so "ok" remains.
    EXPECT_EQ(model->GetAnimations().size(), 1u);

    // Drawing, skinning and picking a model with a node-less bone stay safe.
    for (const auto& entry : model->GetAnimations())
        entry.second->Play();
    // Three steps of 0.5 s run past the end of "ok", which lasts 10 / 10 = 1 s.
    for (int i = 0; i < 3; ++i)
        model->Update(0.5f);
    for (const auto& entry : model->GetChildren())
    {
        entry.second->Draw();
        entry.second->Pick(math::Vector3(0.1f, 0.1f, -1), math::Vector3(0, 0, 1));
    }
    EXPECT_EQ(scope.device.Count("DrawMeshBuffers"), 1u);

    // AddIndex does not check the range itself; it keeps the low 16 bits: 70000 - 65536 = 4464,
    // and -1 becomes 65535. Refusing bad indices is therefore up to the loader.
    MeshData data(0, 0);
    data.AddIndex(70000);
    data.AddIndex(-1);
    EXPECT_EQ(data.GetIndices(), (std::vector<uint16_t>{4464, 65535}));
}

TEST_F(ContentProviderTest, BinaryFileRules)
{
    {
        TestSupport::LogCapture log;
        EXPECT_FALSE(BinaryContentProvider().Load(dir.File("missing.bin")));
        EXPECT_TRUE(
            log.Contains("missing.bin\": cannot be read (No such file or directory); no model", Log::LEVEL_WARN))
            << log.All();
        EXPECT_FALSE(LoadBinary(BinaryWriter().Int(2).bytes));
        EXPECT_TRUE(log.Contains("model.bin\": not a binary model file (version 2, not 1); no model", Log::LEVEL_WARN))
            << log.All();
        EXPECT_EQ(2u, log.Lines().size()) << log.All();
    }
    TestSupport::LogCapture log;

    // An empty file is not refused like a wrong version: it gives a nameless model without a log
    // line.
    ModelNodePtr empty = LoadBinary("");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetName(), "");
    // After the version and the name come four counts: materials, meshes, nodes and animations.
    // With all at 0 the model is empty but still returned.
    ModelNodePtr bare = LoadBinary(BinaryWriter().Int(1).String("").Int(0).Int(0).Int(0).Int(0).bytes);
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->GetRoots().empty() && bare->GetChildren().empty() && bare->GetAnimations().empty());
    EXPECT_TRUE(log.Lines().empty());

    // 300 characters do not fit a length kept in a single byte, so this shows that longer names
    // survive.
    const std::string longName(300, 'q');
    BinaryWriter w;
    w.Int(1).String(longName);
    // Two materials of one name: the meshes get the second.
    w.Int(2).String("m").String("").Floats({1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    w.String("m").String("").Floats({0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    w.Int(1).String("tri").String("m").Int(1).Int(0).Int(0).Floats({0, 0, 0, 0, 0, 1, 0, 0});
    // Two nodes share "tri".
    w.Int(2);
    w.String("a").Matrix(math::Matrix4()).Int(1).String("tri").Int(0);
    w.String("b").Matrix(math::Matrix4()).Int(1).String("tri").Int(0);
    // A channel of a missing node is read past, so the next one is read right.
    w.Int(1).String("anim").Float(10).Float(10).Int(2);
    // The ghost channel holds 2 position keys of 4 floats, 1 rotation key of 5, no scaling keys
    // and 1 transform key of a time and a matrix. All of it must be consumed although the node is
    // missing, or the reader would take ghost data for the start of channel "b".
    w.String("ghost").Int(2).Floats({0, 1, 2, 3, 5, 4, 5, 6}).Int(1).Floats({0, 0, 0, 0, 1}).Int(0).Int(1);
    w.Float(0).Matrix(math::Matrix4());
    w.String("b").Int(1).Floats({0, 9, 8, 7}).Int(0).Int(1).Floats({0, 1, 1, 1}).Int(0);
    ModelNodePtr model = LoadBinary(w.bytes);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetName(), longName);
    const Mesh* a = FirstMesh(model, "a");
    const Mesh* b = FirstMesh(model, "b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->GetMaterial()->GetDiffuse(), MaterialColor(0, 1, 0, 1));
    AnimationPtr anim = model->GetAnimations()["anim"];
    ASSERT_TRUE(anim);
    ASSERT_EQ(anim->GetChannels().size(), 1u);
    auto* channel = dynamic_cast<KeyFramedAnimationChannel*>(anim->GetChannels().begin()->second.get());
    ASSERT_TRUE(channel);
    ASSERT_EQ(channel->GetPositions().size(), 1u);
    ExpectVectorNear(channel->GetPositions()[0].value, math::Vector3(9, 8, 7));
}

TEST_F(ContentProviderTest, BinaryCountsBeyondTheFileAreCutAndLogged)
{
    TestSupport::LogCapture log;
    BinaryWriter w;
    w.Int(1).String("big").Int(0);
    // A mesh claiming two billion vertices and faces; an animation list claiming as many.
    w.Int(1).String("huge").String("").Int(2000000000).Int(2000000000).Int(0);
    // A count larger than the file can hold costs the entries, not the model: the load succeeds
    // with a warning.
    ModelNodePtr model = LoadBinary(w.bytes);
    ASSERT_TRUE(model);
    // Materials, meshes and nodes are 0 here, so the huge number is read as the animation count.
    EXPECT_TRUE(LoadBinary(BinaryWriter().Int(1).String("").Int(0).Int(0).Int(0).Int(2000000000).bytes));
    EXPECT_TRUE(log.Contains("vertex count 2000000000 beyond the end of the file", Log::LEVEL_WARN));
    EXPECT_TRUE(log.Contains("animation count 2000000000 beyond the end of the file", Log::LEVEL_WARN));
    // A truncated model ends early: the remaining fields read as defaults (ticks 25).
    ModelNodePtr cut =
        LoadBinary(BinaryWriter().Int(1).String("c").Int(0).Int(0).Int(0).Int(1).String("a").Float(5).bytes);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->GetAnimations().count("a"), 1u);
    EXPECT_EQ(static_cast<KeyFramedAnimation*>(cut->GetAnimations()["a"].get())->GetTicksPerSecond(), 25.0f);
}

// A FIFO, a link to /dev/zero or a folder in a model's place: both readers refuse it at once with a
// line naming it, and the model animation that looks for "<path>.bin" first falls to neither a
// blocking open nor an endless read.
TEST_F(ContentProviderTest, AModelThatIsNoRegularFileIsRefusedAtOnceAndLogged)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        TestSupport::TempDir files;
        TestSupport::MakeHostile(files.File("fish.xml"), hostile.kind);
        TestSupport::MakeHostile(files.File("fish.xml.bin"), hostile.kind);
        TestSupport::LogCapture log;
        EXPECT_FALSE(XmlContentProvider().Load(files.File("fish.xml")));
        EXPECT_TRUE(log.Contains("Model " + files.File("fish.xml") + ": ", Log::LEVEL_WARN)) << log.All();
        EXPECT_FALSE(BinaryContentProvider().Load(files.File("fish.xml.bin")));
        EXPECT_TRUE(log.Contains("Model \"" + files.File("fish.xml.bin") + "\": cannot be read", Log::LEVEL_WARN))
            << log.All();

        rapidxml::xml_document<char> document;
        std::string text = "<model path=\"" + files.File("fish.xml") + "\"/>";
        // rapidxml parses in place and its nodes point into text, so text must stay alive and
        // unchanged while the animation is built from them.
        document.parse<0>(&text[0]);
        Render::ModelAnimation animation(document.first_node());
        // One line from each direct load and one from the animation, even though both the .bin
        // file and the plain path are unusable for it.
        EXPECT_EQ(3u, log.Lines().size()) << log.All();
    }
}
