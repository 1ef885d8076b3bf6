/*
 * Checks how meshes follow their bones, both when vertices are rewritten on the CPU and when bone
 * matrices go to a shader. Most tests bend a small quad by moving the node "tip" and then read the
 * vertex buffer, the recorded device calls or the shader values. Meshes are set up in a fixed
 * order: bones and data first, then the buffers, then drawing or picking. Picking, cloning, bad
 * input and the drawing of plain meshes are covered as well.
 */
#include "render/scene/SkinnedMesh.h"

#include "SceneTestHelpers.h"
#include "render/scene/MeshNode.h"
#include "render/scene/SceneNode.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstring>

using namespace SceneGraph;
using SceneTest::ExpectVectorNear;
using SceneTest::Translation;

namespace
{
MeshData::Vertex V(float x, float y, float z, float tv = 0.0f)
{
    MeshData::Vertex v;
    v.position = math::Vector3(x, y, z);
    v.normal = math::Vector3(0, 0, -1);
    v.tv = tv;
    return v;
}

// A quad of two triangles in the z = 0 plane, x 0..2, y 0..1; vertices 2 and 3 (x = 2) follow
// the bone "tip", 0 and 1 the bone "root".
template <typename MeshType> boost::shared_ptr<MeshType> MakeQuad(SceneNode* root, SceneNode* tip)
{
    auto data = boost::make_shared<MeshData>(4, 6);
    data->AddVertex(V(0, 0, 0));
    data->AddVertex(V(0, 1, 0));
    data->AddVertex(V(2, 0, 0, 0.25f));
    data->AddVertex(V(2, 1, 0));
    // The triangles are 0-1-2 and 2-1-3, which share the edge from vertex 1 to vertex 2. That edge
    // joins the two bones, so both triangles stretch when the tip moves.
    for (int i : {0, 1, 2, 2, 1, 3})
        data->AddIndex(i);
    // The mesh takes vertex and triangle counts, while the data above takes vertex and index
    // counts: 2 triangles are 6 indices.
    auto mesh = boost::make_shared<MeshType>(4, 2);
    auto rootBone = boost::make_shared<BoneContent>(math::Matrix4());
    rootBone->SetNode(root);
    rootBone->AddWeight(0, 1.0f);
    rootBone->AddWeight(1, 1.0f);
    auto tipBone = boost::make_shared<BoneContent>(math::Matrix4());
    tipBone->SetNode(tip);
    tipBone->AddWeight(2, 1.0f);
    tipBone->AddWeight(3, 1.0f);
    mesh->AddBone(rootBone);
    mesh->AddBone(tipBone);
    mesh->SetData(data);
    // Comes after the bones and data because the GPU variant stores weights and bone indices
    // inside its vertex buffer.
    mesh->CreateBuffers();
    return mesh;
}

// Valid only for buffers laid out as MeshData::Vertex, as the software mesh's is. The GPU mesh
// packs 52-byte elements in another layout, which its test reads by offset.
const MeshData::Vertex* SkinnedVertices(const Mesh& mesh)
{
    return reinterpret_cast<const MeshData::Vertex*>(mesh.GetVertexBuffer()->GetBytes());
}

// Gives each test a recording device, fake resources and two parentless nodes that serve as bones.
// The tests hand out raw pointers to the nodes, so a mesh may use them only while the fixture
// lives.
class SkinnedMeshTest : public ::testing::Test
{
  protected:
    SkinnedMeshTest() : root("root", nullptr, NODE_TYPE_PLAIN), tip("tip", nullptr, NODE_TYPE_PLAIN)
    {
        root.Update(0.0f);
        tip.Update(0.0f);
    }

    void MoveTip(const math::Matrix4& m)
    {
        // No scene traversal runs in these tests, so the world transform has to be refreshed by
        // hand after the local one changes.
        tip.SetCurrentTransform(m);
        tip.UpdateWorldTransform();
    }

    // Declared before the nodes, so the device and resources are in place when the nodes are built
    // and are still there when they are destroyed.
    SceneTest::RecordingDeviceScope scope;
    SceneTest::TestSceneResources resources;
    SceneNode root;
    SceneNode tip;
};
} // namespace

TEST_F(SkinnedMeshTest, SoftwareSkinningMovesVerticesAndSkipsUnchangedPoses)
{
    auto mesh = MakeQuad<SoftwareSkinnedMesh>(&root, &tip);
    ASSERT_TRUE(mesh->GetVertexBuffer());
    EXPECT_EQ(mesh->GetVertexBuffer()->GetKind(), VERTEX_KIND_MESH);
    // The revision tells whether vertices were written: creating the buffer leaves it at 0, and
    // each rewrite adds one.
    EXPECT_EQ(mesh->GetVertexBuffer()->GetRevision(), 0u);

    // The first draw writes the bind pose, even though every bone matrix is the identity.
    mesh->Draw();
    EXPECT_EQ(mesh->GetVertexBuffer()->GetRevision(), 1u);
    ExpectVectorNear(SkinnedVertices(*mesh)[2].position, math::Vector3(2, 0, 0));
    EXPECT_FLOAT_EQ(SkinnedVertices(*mesh)[2].tv, 0.25f);

    // Nothing moved since the last draw, so the vertices are not written again and the revision
    // stays at 1.
    mesh->Draw();
    EXPECT_EQ(mesh->GetVertexBuffer()->GetRevision(), 1u);

    MoveTip(Translation(0, 0, 5));
    mesh->Draw();
    EXPECT_EQ(mesh->GetVertexBuffer()->GetRevision(), 2u);
    // The count matches the one bone that moved, not the two vertices that follow it.
    EXPECT_EQ(mesh->GetChangedCount(), 1);
    // Vertex 2 hangs on the tip with weight 1, so (2, 0, 0) moves by the full 5 in z. Vertex 0
    // hangs on the root and stays.
    ExpectVectorNear(SkinnedVertices(*mesh)[2].position, math::Vector3(2, 0, 5));
    ExpectVectorNear(SkinnedVertices(*mesh)[0].position, math::Vector3(0, 0, 0));
    // An unchanged pose saves the vertex write but not the drawing: the four draws so far caused
    // two writes.
    mesh->Draw();
    EXPECT_EQ(mesh->GetVertexBuffer()->GetRevision(), 2u);

    // Drawn under an identity world matrix, then the caller's matrix comes back.
    EXPECT_EQ(scope.device.Count("DrawMeshBuffers"), 4u);
    EXPECT_EQ(scope.device.UnbalancedPops(), 0);
}

TEST_F(SkinnedMeshTest, WeightsAreNotNormalised)
{
    auto data = boost::make_shared<MeshData>(1, 0);
    data->AddVertex(V(4, 2, 0));
    SoftwareSkinnedMesh mesh(1, 0);
    auto bone = boost::make_shared<BoneContent>(math::Matrix4());
    bone->SetNode(&root);
    bone->AddWeight(0, 0.5f);
    mesh.AddBone(bone);
    mesh.SetData(data);
    mesh.CreateBuffers();
    // Skins directly, without a draw. The single weight of 0.5 scales (4, 2, 0) to (2, 1, 0);
    // dividing by the sum of weights would have left the vertex where it was.
    mesh.Skin();
    ExpectVectorNear(SkinnedVertices(mesh)[0].position, math::Vector3(2, 1, 0));
}

TEST_F(SkinnedMeshTest, GpuVerticesKeepFourInfluencesAndFlipV)
{
    auto data = boost::make_shared<MeshData>(1, 0);
    data->AddVertex(V(1, 2, 3, 0.25f));
    GPUSkinnedMesh mesh(1, 0);
    // Six bones pull on the same vertex with weights 0.1 to 0.6, two more than a packed vertex has
    // room for.
    for (int b = 0; b < 6; ++b)
    {
        auto bone = boost::make_shared<BoneContent>(math::Matrix4());
        bone->SetNode(&root);
        bone->AddWeight(0, 0.1f * float(b + 1));
        mesh.AddBone(bone);
    }
    mesh.SetData(data);
    mesh.CreateBuffers();
    ASSERT_TRUE(mesh.GetVertexBuffer());
    EXPECT_EQ(mesh.GetVertexBuffer()->GetKind(), VERTEX_KIND_BLEND4);
    EXPECT_EQ(mesh.GetVertexBuffer()->GetElementSize(), 52);
    // All six influences stay in the mesh's own list; only the packed vertex is cut to four.
    EXPECT_EQ(mesh.GetInfluences()[0].size(), 6u);
    // The checks below pin the layout the shader input relies on: four float weights from byte 12,
    // four one-byte bone indices from byte 28, and v in the last four of the 52 bytes.
    const uint8_t* bytes = mesh.GetVertexBuffer()->GetBytes();
    float weights[4];
    std::memcpy(weights, bytes + 12, sizeof(weights));
    // The first four bones in the order they were added are kept, not the heaviest: 0.1 to 0.4
    // stay, while 0.5 and 0.6 are dropped.
    EXPECT_FLOAT_EQ(weights[0], 0.1f);
    EXPECT_FLOAT_EQ(weights[3], 0.4f);
    EXPECT_EQ(bytes[28], 0);
    EXPECT_EQ(bytes[31], 3);
    float tv;
    std::memcpy(&tv, bytes + 48, sizeof(tv));
    // The GPU buffer stores 1 - v, so 0.25 becomes 0.75. The software buffer keeps v as it is.
    EXPECT_FLOAT_EQ(tv, 0.75f);
}

TEST_F(SkinnedMeshTest, GpuDrawSendsThreeColumnsPerBoneThroughTheSkinningShader)
{
    // The address only serves as a key in the fake resources and is never followed.
    auto* skinning = SceneTest::FakePointer<Render::ShaderProgram>(0x100);
    resources.AddShader(SKINNING_SHADER_NAME, skinning, {"mBonesArray", "mViewProj", "mModelViewProj"});
    auto mesh = MakeQuad<GPUSkinnedMesh>(&root, &tip);
    MoveTip(Translation(7, 8, 9));
    mesh->Draw();
    const std::vector<float>& block = resources.Values(skinning, "mBonesArray");
    // Two bones of three columns with four floats each make 24, so bone 1 starts at index 12. The
    // assertion stops the test before a short block is indexed.
    ASSERT_EQ(block.size(), 24u);
    // Bone 1, first column: M11 M21 M31 M41.
    EXPECT_EQ(block[12], 1.0f);
    // The translation (7, 8, 9) lands in the last float of each column, at 12 + 3, 12 + 7 and 12 +
    // 11.
    EXPECT_EQ(block[15], 7.0f);
    EXPECT_EQ(block[19], 8.0f);
    EXPECT_EQ(block[23], 9.0f);
    EXPECT_EQ(resources.Values(skinning, "mViewProj").size(), 16u);
    EXPECT_EQ(scope.device.Count("DrawMeshBuffers"), 1u);
    // The skinning shader was bound for the draw and unbound after it.
    EXPECT_EQ(scope.device.GetCurrentShader(), nullptr);
    EXPECT_EQ(scope.device.Count("SetShader"), 2u);
}

TEST_F(SkinnedMeshTest, PickingHitsTheDeformedTriangle)
{
    auto mesh = MakeQuad<SoftwareSkinnedMesh>(&root, &tip);
    const math::Vector3 down(0, 0, 1);
    // Before the bend the ray through (1.8, 0.5) hits the quad.
    EXPECT_TRUE(mesh->Pick(math::Vector3(1.8f, 0.5f, -10), down));
    EXPECT_FALSE(mesh->Pick(math::Vector3(1.8f, 5.0f, -10), down));
    // The tip bone lifts its edge by 5 in y: at x = 1.8 the quad now spans y 4.5 .. 5.5.
    MoveTip(Translation(0, 5, 0));
    // No draw happens between the move and this pick, so picking has to bring the skinned
    // positions up to date itself.
    EXPECT_TRUE(mesh->Pick(math::Vector3(1.8f, 5.0f, -10), down));
    EXPECT_FALSE(mesh->Pick(math::Vector3(1.8f, 0.2f, -10), down));

    MeshNode node("quad", nullptr);
    node.AddMesh(mesh);
    EXPECT_TRUE(node.Pick(math::Vector3(1.8f, 5.0f, -10), down));
    // The node's box still has the bind pose's corner after the bend. The pick above hit at y = 5,
    // outside that box, so the box must not be used to reject rays to a skinned mesh.
    ExpectVectorNear(node.GetBoundingBox().max, math::Vector3(2, 1, 0));
}

TEST_F(SkinnedMeshTest, BadBonesAndIndicesAreSkipped)
{
    auto data = boost::make_shared<MeshData>(3, 6);
    data->AddVertex(V(0, 0, 0));
    data->AddVertex(V(1, 0, 0));
    data->AddVertex(V(0, 1, 0));
    // The first triangle names vertex 7 of a mesh with three vertices; the second one is valid.
    for (int i : {0, 1, 7, 0, 1, 2})
        data->AddIndex(i);
    SoftwareSkinnedMesh mesh(3, 2);
    // The offset of 50 would show at once if a bone without a node still took part: vertex 1 would
    // land at x = 51.
    auto orphan = boost::make_shared<BoneContent>(Translation(50, 0, 0));
    // Vertices run from 0 to 2, so -1 and 3 lie just outside either end.
    orphan->AddWeight(-1, 1.0f);
    orphan->AddWeight(3, 1.0f);
    for (int v = 0; v < 3; ++v)
        orphan->AddWeight(v, 1.0f);
    mesh.AddBone(orphan);
    mesh.SetData(data);
    mesh.CreateBuffers();
    // A bone without a node leaves its vertices where they are.
    mesh.Draw();
    ExpectVectorNear(SkinnedVertices(mesh)[1].position, math::Vector3(1, 0, 0));
    // The triangle with the index 7 is skipped; the good one is hit.
    EXPECT_TRUE(mesh.Pick(math::Vector3(0.2f, 0.2f, -1), math::Vector3(0, 0, 1)));
}

// Picking takes the engine's one triangle test: a ray starting in the triangle's plane, or one
// within 0.00001 of parallel to it, is no hit.
TEST_F(SkinnedMeshTest, PickingUsesTheRayTestsTolerances)
{
    auto data = boost::make_shared<MeshData>(3, 3);
    data->AddVertex(V(0, 0, 0));
    data->AddVertex(V(1, 0, 0));
    data->AddVertex(V(0, 1, 0));
    for (int i : {0, 1, 2})
        data->AddIndex(i);
    SoftwareSkinnedMesh mesh(3, 1);
    // Has no node, so it leaves the triangle where its data puts it.
    auto still = boost::make_shared<BoneContent>(Translation(0, 0, 0));
    for (int v = 0; v < 3; ++v)
        still->AddWeight(v, 1.0f);
    mesh.AddBone(still);
    mesh.SetData(data);
    mesh.CreateBuffers();
    struct Case
    {
        const char* name;
        math::Vector3 origin, direction;
        bool hit;
    };
    // Every ray runs along z through (0.2, 0.2), which is inside the triangle, so only the start
    // and the direction decide. The third ray is perpendicular to the plane but just 0.000001
    // long; the direction is not normalised, so the short vector falls under the parallel limit of
    // 0.00001.
    const Case cases[] = {
        {"straight through", math::Vector3(0.2f, 0.2f, -1), math::Vector3(0, 0, 1), true},
        {"from the plane itself", math::Vector3(0.2f, 0.2f, 0), math::Vector3(0, 0, 1), false},
        {"all but parallel", math::Vector3(0.2f, 0.2f, -1e-6f), math::Vector3(0, 0, 1e-6f), false},
        {"away from it", math::Vector3(0.2f, 0.2f, -1), math::Vector3(0, 0, -1), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.hit, mesh.Pick(c.origin, c.direction));
    }
}

TEST_F(SkinnedMeshTest, ClonesOwnSkinnedBuffersButSharePlainOnes)
{
    auto skinned = MakeQuad<GPUSkinnedMesh>(&root, &tip);
    MeshPtr skinnedCopy = skinned->Clone();
    EXPECT_NE(skinnedCopy->GetVertexBuffer(), skinned->GetVertexBuffer());
    // The source data is shared between skinned copies; only the buffer built from it is separate.
    EXPECT_EQ(skinnedCopy->GetData(), skinned->GetData());
    // The cast is unchecked and relies on the clone having the same skinned type as its source.
    auto* copyBones = static_cast<SkinnedMesh*>(skinnedCopy.get());
    // Bones are copied as objects, but each copy still points at the same scene node, so the clone
    // follows the same skeleton.
    EXPECT_NE(copyBones->GetBones()[0], skinned->GetBones()[0]);
    EXPECT_EQ(copyBones->GetBones()[0]->GetNode(), &root);

    auto plain = boost::make_shared<Mesh>(4, 2);
    plain->SetData(skinned->GetData());
    plain->SetMaterial(boost::make_shared<Material>());
    plain->CreateBuffers();
    MeshPtr plainCopy = plain->Clone();
    // Plain vertices are not rewritten per pose, so copies can share both buffers.
    EXPECT_EQ(plainCopy->GetVertexBuffer(), plain->GetVertexBuffer());
    EXPECT_EQ(plainCopy->GetIndexBuffer(), plain->GetIndexBuffer());
    // Without this check a clone that lost its material would pass the next line, since null also
    // differs from the source's material.
    ASSERT_TRUE(plainCopy->GetMaterial());
    EXPECT_NE(plainCopy->GetMaterial(), plain->GetMaterial());
}

TEST_F(SkinnedMeshTest, PlainMeshDrawAppliesMaterialOrThePickState)
{
    auto plain = boost::make_shared<Mesh>(4, 2);
    auto data = boost::make_shared<MeshData>(3, 3);
    data->AddVertex(V(0, 0, 0));
    data->AddVertex(V(1, 0, 0));
    data->AddVertex(V(0, 1, 0));
    for (int i : {0, 1, 2})
        data->AddIndex(i);
    plain->SetData(data);
    plain->SetMaterial(boost::make_shared<Material>());
    plain->CreateBuffers();
    plain->Draw();
    EXPECT_EQ(scope.device.CallNamesBetween("ApplyMaterial", "DrawMeshBuffers"),
              (std::vector<std::string>{"ApplyMaterial", "ApplyColorFactor", "DrawMeshBuffers"}));

    // Drops the first draw's calls, so the counts below cover the pick draw alone.
    scope.device.ClearRecord();
    scope.device.BeginColorPick();
    plain->Draw();
    // While picking by colour the material is left out and lighting is off, since either would
    // change the colour that identifies the object.
    EXPECT_EQ(scope.device.Count("ApplyMaterial"), 0u);
    EXPECT_FALSE(scope.device.IsLightingEnabled());
    scope.device.EndColorPick(IPoint());

    // Without data nothing is made or drawn.
    scope.device.ClearRecord();
    Mesh empty(3, 1);
    empty.CreateBuffers();
    empty.Draw();
    EXPECT_EQ(scope.device.Count("CreateMeshVertexBuffer"), 0u);
    EXPECT_EQ(scope.device.Count("DrawMeshBuffers"), 0u);

    // A new material starts with dim grey ambient light and a black, opaque specular colour.
    Material material;
    EXPECT_EQ(material.GetAmbient(), MaterialColor(0.2f, 0.2f, 0.2f, 1.0f));
    EXPECT_EQ(material.GetSpecular(), MaterialColor(0, 0, 0, 1));
}
