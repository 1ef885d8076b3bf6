/*
 * Checks that the scene graph gets its shaders and textures from the global registry. Tests add a
 * resource to the registry, ask for it through the scene's interface and expect the very same
 * object back. Texture look-ups also set sampling flags and may add entries, so their fixture
 * installs a recording device as well. The registry is emptied on both sides of each test because
 * it is shared by the whole process.
 */
#include "resources/RegistrySceneResources.h"

#include "RecordingDeviceTest.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace
{

// A program that knows the constants it was given and keeps what is set.
class FakeProgram final : public Render::ShaderProgram
{
  public:
    bool Load(const std::string&, const std::string&) override { return true; }
    bool Compile(const std::string&, const std::string&) override { return true; }
    void Upload() override {}
    void Release() override {}
    void Bind() override {}
    void Unbind() override {}
    void SetVSConstant(const std::string& name, const float* data, int floatCount) override
    {
        // Copies the values, so they can be checked after the caller's array has gone. floatCount
        // counts single floats, and a second call for a name replaces the first.
        set[name] = std::vector<float>(data, data + floatCount);
    }
    // Knowing exactly one name lets a test see both answers.
    bool HasVSParam(const std::string& name) const override { return name == "mBonesArray"; }
    void SetPSConstant(const std::string&, const float*, int) override {}
    bool HasPSParam(const std::string&) const override { return false; }
    int GetPSRegister(const std::string&) override { return 0; }

    std::map<std::string, std::vector<float>> set;
};

class RegistrySceneResourcesTest : public ::testing::Test
{
  protected:
    void SetUp() override { Core::ResourceRegistry::Instance().Clear(); }
    void TearDown() override { Core::ResourceRegistry::Instance().Clear(); }
};

TEST_F(RegistrySceneResourcesTest, TheRegistryIsTheScenesSourceOfSkinningPrograms)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    SceneGraph::SceneResources& scene = SceneGraph::GetSceneResources();
    // A missing shader is reported by false and null, not by an exception.
    EXPECT_FALSE(scene.HasShader(SceneGraph::SKINNING_SHADER_NAME));
    EXPECT_EQ(scene.GetShader(SceneGraph::SKINNING_SHADER_NAME), nullptr);

    auto program = boost::make_shared<FakeProgram>();
    // The registry shares ownership with the test, while the scene hands out a plain pointer;
    // comparing it with program.get() shows that no copy or wrapper lies between.
    registry.Shaders().Add(SceneGraph::SKINNING_SHADER_NAME, program, "", "fish");
    EXPECT_TRUE(scene.HasShader(SceneGraph::SKINNING_SHADER_NAME));
    EXPECT_EQ(scene.GetShader(SceneGraph::SKINNING_SHADER_NAME), program.get());

    EXPECT_TRUE(scene.HasVertexParameter(program.get(), "mBonesArray"));
    EXPECT_FALSE(scene.HasVertexParameter(program.get(), "mViewProj"));
    // A null program is a permitted argument and has no parameters, so the result of a failed
    // look-up can be passed straight on.
    EXPECT_FALSE(scene.HasVertexParameter(nullptr, "mBonesArray"));
    // Twelve floats, three rows of four, must arrive complete and in order.
    const float bones[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    scene.SetVertexParameter(program.get(), "mBonesArray", bones, 12);
    EXPECT_EQ(program->set["mBonesArray"], std::vector<float>(bones, bones + 12));
}

class ModelTextureTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        Core::ResourceRegistry::Instance().Clear();
    }
    void TearDown() override
    {
        // The registry lets go of its textures while the recording device is still the global one;
        // the base then puts the previous device back.
        Core::ResourceRegistry::Instance().Clear();
        RecordingDeviceTest::TearDown();
    }
};

// A model's texture is the registry's, filtered bilinearly and set to repeat; a name the registry
// does not hold gets a texture made from it as a path, the same one on every later look-up.
TEST_F(ModelTextureTest, ModelTexturesRepeatAndAreMadeWhenMissing)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    SceneGraph::SceneResources& scene = SceneGraph::GetSceneResources();
    auto skin = boost::make_shared<Render::Texture>();
    // Both flags start opposite to what a model needs, so the checks after the look-up can pass
    // only if GetTexture changed them. The assert on clamp guards the default this relies on.
    skin->bilinear = false;
    ASSERT_TRUE(skin->clamp);
    registry.Textures().Add("fish_skin", skin, "fish_skin.png", "fish");
    EXPECT_EQ(scene.GetTexture("fish_skin"), skin.get());
    EXPECT_FALSE(skin->clamp);
    EXPECT_TRUE(skin->bilinear);
    // A leading '#' is ignored in the look-up: both spellings lead to one texture.
    EXPECT_EQ(scene.GetTexture("#fish_skin"), skin.get());

    // Asserted first, so that the entry found later must come from GetTexture. The look-up stores
    // what it makes, which is why asking again returns the same pointer and not a second texture.
    ASSERT_FALSE(registry.HasTexture("models/unlisted.png"));
    Render::Texture* made = scene.GetTexture("models/unlisted.png");
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->clamp);
    EXPECT_TRUE(made->bilinear);
    EXPECT_TRUE(registry.HasTexture("models/unlisted.png"));
    EXPECT_EQ(scene.GetTexture("models/unlisted.png"), made);
}

TEST_F(RegistrySceneResourcesTest, SecondResourcesStepDownOnlyWhenInstalled)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    SceneGraph::SceneResources* installed = &SceneGraph::GetSceneResources();
    {
        // The inner block makes the second object's destructor run before the comparison. It may
        // withdraw only itself; clearing the installed pointer regardless would leave the scene
        // without its resources.
        Core::RegistrySceneResources other(registry);
    }
    EXPECT_EQ(&SceneGraph::GetSceneResources(), installed);
}

} // namespace
