// Every fish of the data set loads in both model forms, has its parts and animations, and draws
// skinned on the GL device: the pictures at two animation times differ.
#include "ContentDisplayFixture.h"
#include "ContentPaths.h"
#include "platform/gl/Device9.h"
#include "render/Light.h"
#include "render/ShaderProgram.h"
#include "render/scene/BinaryContentProvider.h"
#include "render/scene/MeshNode.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/SceneResources.h"
#include "render/scene/SkinnedMesh.h"
#include "render/scene/XmlContentProvider.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <rapidxml.hpp>

namespace
{
// What the registry gives the scene: the skinning program; model textures are not needed here.
class ProgramSceneResources final : public SceneGraph::SceneResources
{
  public:
    // Registers itself for as long as it lives, so it has to be built before any code that looks
    // shaders up through the scene graph's shared resources.
    explicit ProgramSceneResources(Render::ShaderProgram* skinning) : _skinning(skinning)
    {
        SceneGraph::SetSceneResources(this);
    }
    // Clears the shared pointer, so nothing is left pointing at a destroyed object.
    ~ProgramSceneResources() override { SceneGraph::SetSceneResources(nullptr); }
    // A copy going out of scope would clear the shared pointer while the original is still in use.
    ProgramSceneResources(const ProgramSceneResources&) = delete;
    ProgramSceneResources& operator=(const ProgramSceneResources&) = delete;

    Render::Texture* GetTexture(const std::string&) override { return nullptr; }
    bool HasShader(const std::string& name) const override
    {
        // Also false when no program was given, which lets GetShader rely on this one check and
        // return null for any other name.
        return _skinning && name == SceneGraph::SKINNING_SHADER_NAME;
    }
    Render::ShaderProgram* GetShader(const std::string& name) override { return HasShader(name) ? _skinning : nullptr; }
    bool HasVertexParameter(Render::ShaderProgram* program, const std::string& name) const override
    {
        return program && program->HasVSParam(name);
    }
    void SetVertexParameter(Render::ShaderProgram* program, const std::string& name, const float* values,
                            int floatCount) override
    {
        if (program)
            program->SetVSConstant(name, values, floatCount);
    }

  private:
    // Not owned: the program must outlive this object.
    Render::ShaderProgram* _skinning;
};

// Nodes that every fish must have in both forms. "skin" is also the mesh node whose vertices are
// counted and whose mesh type is checked.
const char* const PARTS[] = {"spine_1",    "spine_2",     "spine_3",   "spine_4",    "tail",     "tail_fin",
                             "fin_top",    "fin_left",    "fin_right", "fin_bottom", "eye_left", "eye_right",
                             "pupil_left", "pupil_right", "mouth",     "skin"};
// Each name must be present in both forms. "swim" is also the one played for the pictures.
const char* const ANIMATIONS[] = {"swim",
                                  "normal_move",
                                  "wait_pose",
                                  "plavnik_normal_move",
                                  "plavnik_normal_move2",
                                  "plavnik_wait_pose",
                                  "plavnik_crowded",
                                  "eyes_up",
                                  "eyes_down",
                                  "eyes_left",
                                  "eyes_right",
                                  "smile",
                                  "blink",
                                  "take_food",
                                  "chew_food",
                                  "deform_body"};

// Counts the first mesh only. A missing "skin" node, a node of another type or one without meshes
// gives 0, so the caller's minimum fails as a normal test result instead of a null access.
size_t VertexCount(const SceneGraph::ModelNodePtr& model)
{
    auto mesh = boost::dynamic_pointer_cast<SceneGraph::MeshNode>(model->GetNodeByName("skin"));
    return mesh && !mesh->GetMeshes().empty() ? mesh->GetMeshes()[0]->GetVertexBuffer()->GetCount() : 0;
}

class ContentModelsTest : public ContentTest::DisplayTest
{
  protected:
    // Seen from above: x across, the fish's width up the picture, so the swimming bend shows.
    std::vector<uint32_t> DrawAt(Render::ModelAnimation& model, float dt)
    {
        // The step is applied before drawing and the model keeps its state between calls, so
        // successive steps add up: 0.3 and then 0.5 show the animation at 0.8.
        model.Update(dt);
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->SetMatrixMode(Render::MATRIX_PROJECTION);
        // Scales x by 1.4 and y by 4.2, so a fish one unit long and centred reaches from -0.7 to
        // 0.7 of the -1 to 1 view, and its narrow width is stretched to make the bend cover more
        // pixels. Depth becomes 0.05 * z + 0.5, which keeps z from -10 to 10 within 0 to 1.
        math::Matrix4 p(1.4f, 0, 0, 0, 0, 4.2f, 0, 0, 0, 0, 0.05f, 0, 0, 0, 0.5f, 1);
        _device->SetMatrix(p);
        _device->SetMatrixMode(Render::MATRIX_WORLD);
        _device->LoadIdentity();
        _device->SetCurrentColorARGB(0xFFFFFFFF);
        _device->SetLightingEnabled(true);
        for (float z : {1.0f, -1.0f})
        {
            // The two lights shine in opposite directions along z, so surfaces facing either way
            // along the view are lit.
            auto light = boost::make_shared<Render::DirectionalLight>();
            light->direction = math::Vector3(0, 0, z);
            light->diffuse = {1, 1, 1, 1};
            _device->AddLight(light);
        }
        model.Draw();
        _device->SetLightingEnabled(false);
        _device->EndScene();
        // Read before Present, because the back buffer's content is not dependable once it has
        // been presented.
        std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        return pixels;
    }
};

TEST_F(ContentModelsTest, EveryFishLoadsInBothFormsAndDrawsSkinned)
{
    Render::ShaderProgramDX9 program;
    ASSERT_TRUE(program.Compile(ContentTest::ReadData("shaders/SkinningDefault.vsh.glsl"),
                                ContentTest::ReadData("shaders/SkinningDefault.psh.glsl")));
    program.Upload();
    // Declared after the program, so it is destroyed first and never holds a dangling pointer.
    ProgramSceneResources resources(&program);

    std::vector<std::string> ids =
        ContentTest::AttributeList("resources/Models.xml", "ModelAnimations", "animation", "id");
    std::vector<std::string> paths =
        ContentTest::AttributeList("resources/Models.xml", "ModelAnimations", "animation", "path");
    // The fish; the tank's collectibles are plain meshes without a skeleton.
    for (size_t i = ids.size(); i-- > 0;)
        if (i < paths.size() && paths[i].rfind("models/fish/", 0) != 0)
        {
            // Ids and paths are paired by index, so both lose the same entry. Going from the end
            // backwards, an erase only shifts entries already checked.
            ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(i));
            paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(i));
        }
    // An exact count also keeps the loop below from passing on an empty list.
    ASSERT_EQ(14u, ids.size());
    ASSERT_EQ(ids.size(), paths.size());
    std::vector<std::vector<uint32_t>> restPictures;
    for (size_t i = 0; i < ids.size(); ++i)
    {
        SCOPED_TRACE(ids[i]);
        const std::string path = ContentTest::DataPath(paths[i]);
        SceneGraph::ModelNodePtr fromXml = SceneGraph::XmlContentProvider().Load(path);
        // The binary form's name is the whole XML path with ".bin" added, not a replaced
        // extension.
        SceneGraph::ModelNodePtr fromBinary = SceneGraph::BinaryContentProvider().Load(path + ".bin");
        ASSERT_TRUE(fromXml);
        ASSERT_TRUE(fromBinary);
        for (const char* part : PARTS)
        {
            EXPECT_TRUE(fromXml->GetNodeByName(part)) << part;
            EXPECT_TRUE(fromBinary->GetNodeByName(part)) << part;
        }
        for (const char* animation : ANIMATIONS)
        {
            EXPECT_EQ(1u, fromXml->GetAnimations().count(animation)) << animation;
            EXPECT_EQ(1u, fromBinary->GetAnimations().count(animation)) << animation;
        }
        // Catches an animation outside the list above that only one form has.
        EXPECT_EQ(fromXml->GetAnimations().size(), fromBinary->GetAnimations().size());
        // Rules out the 0 of a missing skin, so the equality below cannot hold merely because both
        // forms lack one.
        EXPECT_GT(VertexCount(fromXml), 100u);
        EXPECT_EQ(VertexCount(fromXml), VertexCount(fromBinary));

        // Through the model resource as the registry makes it (the binary form is preferred); the
        // models are in tank units (60 to the fish length), seen here at one unit to the length.
        std::string element = "<animation path=\"" + path +
                              "\"><scaling x=\"0.016666668\" y=\"0.016666668\" z=\"0.016666668\"/>"
                              "<rotation x=\"1.5707964\" y=\"0\" z=\"0\"/></animation>";
        rapidxml::xml_document<char> document;
        // The parser works in place: it writes into the string and its nodes point there, so the
        // string must be writable and outlive the document.
        document.parse<0>(&element[0]);
        Render::ModelAnimation model(document.first_node());
        ASSERT_FALSE(model.IsEmpty());
        auto skin = boost::dynamic_pointer_cast<SceneGraph::MeshNode>(model.GetModel()->GetNodeByName("skin"));
        ASSERT_TRUE(skin);
        ASSERT_EQ(1u, skin->GetMeshes().size());
        // Makes sure the pictures below test the skinned path and not a plain mesh.
        EXPECT_TRUE(boost::dynamic_pointer_cast<SceneGraph::GPUSkinnedMesh>(skin->GetMeshes()[0]));

        // Taken before any animation is started and with a step of 0, so it shows the resting
        // pose.
        const std::vector<uint32_t> rest = DrawAt(model, 0.0f);
        model.GetModel()->GetAnimations()["swim"]->Play();
        const std::vector<uint32_t> early = DrawAt(model, 0.3f);
        const std::vector<uint32_t> late = DrawAt(model, 0.5f);
        // The first pixel lies in a corner, which the projection's margin leaves free of the fish.
        const uint32_t background = rest[0];
        int drawn = 0, changed = 0;
        for (size_t p = 0; p < rest.size(); ++p)
        {
            drawn += (rest[p] != background) ? 1 : 0;
            changed += (early[p] != late[p]) ? 1 : 0;
        }
        EXPECT_GT(drawn, 800) << "the fish covers too little";
        EXPECT_GT(changed, 50) << "the swimming bend does not show";
        // Each completed pass adds exactly one picture and a failed ASSERT ends the whole test, so
        // the indices match those of ids below. 14 pictures give 91 pairs.
        restPictures.push_back(rest);
    }
    // Five species of different shapes: no two rest pictures alike.
    for (size_t a = 0; a < restPictures.size(); ++a)
        for (size_t b = a + 1; b < restPictures.size(); ++b)
            EXPECT_NE(restPictures[a], restPictures[b]) << ids[a] << " and " << ids[b];
}
} // namespace
