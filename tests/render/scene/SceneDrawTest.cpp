#include "../RenderDeviceTestFixture.h"
#include "ModelFixtures.h"
#include "SceneTestHelpers.h"
#include "platform/gl/Device9.h"
#include "render/Light.h"
#include "render/ShaderProgram.h"
#include "render/scene/MeshNode.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/SkinnedMesh.h"
#include "render/scene/XmlContentProvider.h"
#include "SourcePaths.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{

std::string ReadShaderSource(const std::string& name)
{
    std::ifstream in(std::string(BRINEMOOR_SOURCE_DIR) + "/data/shaders/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The two-bone fish with extra weightless bones on the spine, so the bone count picks the path.
std::string FishWithBones(int boneCount)
{
    std::string xml = SceneTest::TwoBoneModelXml();
    std::string extra;
    for (int i = 2; i < boneCount; ++i)
        extra += "        <bone node=\"spine\"/>\n";
    xml.replace(xml.find("<bones count=\"2\">"), 17, "<bones count=\"" + std::to_string(boneCount) + "\">");
    xml.insert(xml.find("      </bones>"), extra);
    return xml;
}

// Scene resources over one real shader program: what the registry gives the scene.
class ProgramSceneResources final : public SceneGraph::SceneResources
{
  public:
    explicit ProgramSceneResources(Render::ShaderProgram* skinning) : _skinning(skinning)
    {
        SceneGraph::SetSceneResources(this);
    }
    ~ProgramSceneResources() override { SceneGraph::SetSceneResources(nullptr); }
    ProgramSceneResources(const ProgramSceneResources&) = delete;
    ProgramSceneResources& operator=(const ProgramSceneResources&) = delete;

    Render::Texture* GetTexture(const std::string&) override { return nullptr; }
    bool HasShader(const std::string& name) const override
    {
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
    Render::ShaderProgram* _skinning;
};

struct DrawCase
{
    const char* name;
    bool hasSkinningShader;
    int boneCount;
    bool expectGpu;
};

class SceneDrawTest : public TestSupport::RenderDeviceTest, public ::testing::WithParamInterface<DrawCase>
{
  protected:
    // World x -1..3 across the 64 pixels, y -1.5..2.5 up the 48, z -10..10 to depth 0..1.
    static math::Matrix4 Projection()
    {
        math::Matrix4 p(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.05f, 0, -0.5f, -0.25f, 0.5f, 1);
        return p;
    }
    static int PixelX(float x) { return int((x + 1.0f) * 16.0f); }
    static int PixelY(float y) { return int((y + 1.5f) * 12.0f); }

    // Clipped: inside a clip rectangle from x = 0 to 4 and y = -2 to 3 of the world, as a page clips
    // what it shows; the projection takes the left of it (x 0 to 1) left of the picture's middle.
    std::vector<uint32_t> DrawAt(Render::ModelAnimation& model, float time, bool clipped = false)
    {
        model.Update(time);
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->SetMatrixMode(Render::MATRIX_PROJECTION);
        _device->SetMatrix(Projection());
        _device->SetMatrixMode(Render::MATRIX_WORLD);
        _device->LoadIdentity();
        _device->SetCurrentColorARGB(0xFFFFFFFF);
        _device->SetLightingEnabled(true);
        auto light = boost::make_shared<Render::DirectionalLight>();
        light->direction = math::Vector3(0, 0, 1);
        light->diffuse = {1, 1, 1, 1};
        _device->AddLight(light);
        if (clipped)
            _device->PushClipRect(IRect(0, -2, 4, 5), true, true, true, true);
        model.Draw();
        if (clipped)
            _device->PopClipRect();
        _device->SetLightingEnabled(false);
        _device->EndScene();
        _device->Present();
        return _device->GetDevice9()->ReadBackBuffer();
    }
    uint32_t At(const std::vector<uint32_t>& frame, float x, float y) const
    {
        return frame[size_t(HEIGHT - 1 - PixelY(y)) * WIDTH + size_t(PixelX(x))];
    }
};

TEST_P(SceneDrawTest, TwoBoneModelDrawsLitAndSkinned)
{
    const DrawCase& c = GetParam();
    Render::ShaderProgramDX9 program;
    ASSERT_TRUE(
        program.Compile(ReadShaderSource("SkinningDefault.vsh.glsl"), ReadShaderSource("SkinningDefault.psh.glsl")));
    program.Upload();
    ProgramSceneResources resources(c.hasSkinningShader ? &program : nullptr);

    TestSupport::TempDir dir;
    SceneGraph::ModelNodePtr node =
        SceneGraph::XmlContentProvider().Load(dir.Write("fish.xml", FishWithBones(c.boneCount)));
    ASSERT_TRUE(node);
    SceneGraph::SceneNodePtr skin = node->GetNodeByName("skin");
    ASSERT_TRUE(skin);
    Render::ModelAnimation model(node);
    auto meshNode = boost::dynamic_pointer_cast<SceneGraph::MeshNode>(skin);
    ASSERT_TRUE(meshNode);
    ASSERT_EQ(meshNode->GetMeshes().size(), 1u);
    const SceneGraph::MeshPtr& mesh = meshNode->GetMeshes()[0];
    EXPECT_EQ(bool(boost::dynamic_pointer_cast<SceneGraph::GPUSkinnedMesh>(mesh)), c.expectGpu);
    EXPECT_EQ(bool(boost::dynamic_pointer_cast<SceneGraph::SoftwareSkinnedMesh>(mesh)), !c.expectGpu);

    ASSERT_TRUE(mesh->GetVertexBuffer());
    ASSERT_TRUE(mesh->GetIndexBuffer());
    EXPECT_TRUE(mesh->GetVertexBuffer()->GetNative());
    const std::vector<uint32_t> rest = DrawAt(model, 0.0f);
    node->GetAnimations()["swim"]->Play();
    const std::vector<uint32_t> bent = DrawAt(model, 1.0f);

    // Diffuse (0.8, 0.5, 0.2) under a white light straight on, plus the blue emissive 0.1.
    const uint32_t lit = 0xFFCC804C;
    const uint32_t background = At(rest, 2.8f, 2.3f);
    SCOPED_TRACE(c.name);
    // The spine's end stays where it is.
    EXPECT_TRUE(TestSupport::NearRgb(At(rest, 0.2f, 0.3f), lit, 8)) << std::hex << At(rest, 0.2f, 0.3f);
    EXPECT_TRUE(TestSupport::NearRgb(At(bent, 0.2f, 0.3f), lit, 8)) << std::hex << At(bent, 0.2f, 0.3f);
    // The tail turns a quarter about its joint at x = 1 and swings below the spine.
    EXPECT_TRUE(TestSupport::NearRgb(At(rest, 1.75f, 0.5f), lit, 8)) << std::hex << At(rest, 1.75f, 0.5f);
    EXPECT_EQ(At(bent, 1.75f, 0.5f), background) << std::hex << At(bent, 1.75f, 0.5f);
    EXPECT_EQ(At(rest, 1.5f, -0.6f), background) << std::hex << At(rest, 1.5f, -0.6f);
    EXPECT_TRUE(TestSupport::NearRgb(At(bent, 1.5f, -0.6f), lit, 8)) << std::hex << At(bent, 1.5f, -0.6f);
}

// Clip planes leave what lies inside them drawn on every path: a skinning program clips by the
// eye-space point it gives GL; without it GL tests its clip-space position against the planes and
// drops the part of the model left of the picture's middle (a page's fish view lost all of it).
TEST_P(SceneDrawTest, ClipPlanesLeaveWhatLiesInsideThemDrawn)
{
    const DrawCase& c = GetParam();
    Render::ShaderProgramDX9 program;
    ASSERT_TRUE(
        program.Compile(ReadShaderSource("SkinningDefault.vsh.glsl"), ReadShaderSource("SkinningDefault.psh.glsl")));
    program.Upload();
    ProgramSceneResources resources(c.hasSkinningShader ? &program : nullptr);

    TestSupport::TempDir dir;
    SceneGraph::ModelNodePtr node =
        SceneGraph::XmlContentProvider().Load(dir.Write("fish.xml", FishWithBones(c.boneCount)));
    ASSERT_TRUE(node);
    Render::ModelAnimation model(node);
    const std::vector<uint32_t> clipped = DrawAt(model, 0.0f, true);
    const uint32_t lit = 0xFFCC804C;
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(TestSupport::NearRgb(At(clipped, 0.2f, 0.3f), lit, 8)) << std::hex << At(clipped, 0.2f, 0.3f);
    EXPECT_TRUE(TestSupport::NearRgb(At(clipped, 1.75f, 0.5f), lit, 8)) << std::hex << At(clipped, 1.75f, 0.5f);
}

// The game turns a fish round with a half turn about y on the model: every path draws the same
// fish mirrored about its middle, its back (unlit but for the emissive) towards the viewer.
TEST_P(SceneDrawTest, HalfTurnedModelDrawsTurnedRound)
{
    const DrawCase& c = GetParam();
    Render::ShaderProgramDX9 program;
    ASSERT_TRUE(
        program.Compile(ReadShaderSource("SkinningDefault.vsh.glsl"), ReadShaderSource("SkinningDefault.psh.glsl")));
    program.Upload();
    ProgramSceneResources resources(c.hasSkinningShader ? &program : nullptr);

    TestSupport::TempDir dir;
    SceneGraph::ModelNodePtr node =
        SceneGraph::XmlContentProvider().Load(dir.Write("fish.xml", FishWithBones(c.boneCount)));
    ASSERT_TRUE(node);
    math::Matrix4 turn, move;
    node->SetLocalTransform(turn.RotationY(math::PI) * move.Translation(2, 0, 0));
    Render::ModelAnimation model(node);
    const std::vector<uint32_t> rest = DrawAt(model, 0.0f);
    node->GetAnimations()["swim"]->Play();
    const std::vector<uint32_t> bent = DrawAt(model, 1.0f);

    const uint32_t back = 0xFF00001A;
    const uint32_t background = At(rest, 2.8f, 2.3f);
    SCOPED_TRACE(c.name);
    // x becomes 2 - x: the spine's end at 1.8, the tail's tip at 0.25.
    EXPECT_TRUE(TestSupport::NearRgb(At(rest, 1.8f, 0.3f), back, 8)) << std::hex << At(rest, 1.8f, 0.3f);
    EXPECT_TRUE(TestSupport::NearRgb(At(bent, 1.8f, 0.3f), back, 8)) << std::hex << At(bent, 1.8f, 0.3f);
    EXPECT_TRUE(TestSupport::NearRgb(At(rest, 0.25f, 0.5f), back, 8)) << std::hex << At(rest, 0.25f, 0.5f);
    EXPECT_EQ(At(bent, 0.25f, 0.5f), background) << std::hex << At(bent, 0.25f, 0.5f);
    EXPECT_EQ(At(rest, 0.5f, -0.6f), background) << std::hex << At(rest, 0.5f, -0.6f);
    EXPECT_TRUE(TestSupport::NearRgb(At(bent, 0.5f, -0.6f), back, 8)) << std::hex << At(bent, 0.5f, -0.6f);
    // Nothing drawn where the unturned fish would be, nor across the picture.
    for (const float x : {-0.8f, 2.6f})
        EXPECT_EQ(At(rest, x, 0.5f), background) << x << std::hex << " " << At(rest, x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Paths, SceneDrawTest,
                         ::testing::Values(DrawCase{"gpu", true, 2, true}, DrawCase{"gpu83", true, 83, true},
                                           DrawCase{"software84", true, 84, false},
                                           DrawCase{"softwareNoShader", false, 2, false}),
                         [](const ::testing::TestParamInfo<DrawCase>& p) { return std::string(p.param.name); });

} // namespace
