#include "../RenderDeviceTestFixture.h"
#include "platform/gl/Device9.h"
#include "render/Light.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/XmlContentProvider.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>

namespace
{

const char* const HALF_TURN_Y = R"(<matrix _11="-1" _22="1" _33="-1" _44="1"/>)";
const char* const MIRROR_X = R"(<matrix _11="-1" _22="1" _33="1" _44="1"/>)";

// Four look animations on the node, each keyed at time 0 with the half turn about y (rotation keys
// are read transposed, and a half turn is its own transpose), then a tilt. Stopped, each keeps
// adding its time-0 pose minus the node's base, so these keys must carry the turn.
std::string LookAnimations()
{
    std::string xml = "\n  <animations>";
    for (const char* name : {"look_up", "look_down", "look_left", "look_right"})
    {
        xml += std::string("\n    <animation name=\"") + name + R"(" duration="10" ticksPerSec="25">
      <channel node="plate">
        <positions><position time="0" x="0" y="0" z="0"/></positions>
        <rotations>
          <rotation time="0" x="0" y="1" z="0" w="0"/>
          <rotation time="10" x="0.247404" y="0.968912" z="0" w="0"/>
        </rotations>
        <scalings><scaling time="0" x="1" y="1" z="1"/></scalings>
      </channel>
    </animation>)";
    }
    return xml + "\n  </animations>";
}

// One node holding a one-sided red plate, x and y 0.25..1 at z = 0, its face towards the viewer
// (normal -z): lit from the front, only its blue emissive from behind.
std::string PlateXml(const std::string& matrix, const std::string& animations)
{
    return R"(<?xml version="1.0"?>
<model name="plate">
  <materials>
    <material id="red"><diffuse r="0.8" g="0.2" b="0.2" a="1"/><emissive r="0" g="0" b="0.4"/></material>
  </materials>
  <node name="plate">
    )" + matrix +
           R"(
    <mesh material="red">
      <vertices count="4">
        <vertex x="0.25" y="0.25" z="0" nx="0" ny="0" nz="-1"/>
        <vertex x="0.25" y="1" z="0" nx="0" ny="0" nz="-1"/>
        <vertex x="1" y="0.25" z="0" nx="0" ny="0" nz="-1"/>
        <vertex x="1" y="1" z="0" nx="0" ny="0" nz="-1"/>
      </vertices>
      <faces count="2"><face a="0" b="1" c="2"/><face a="2" b="1" c="3"/></faces>
    </mesh>
  </node>)" +
           animations + R"(
</model>
)";
}

struct TurnCase
{
    const char* name;
    const char* matrix;
    bool animated;
    bool toTheLeft;
    bool lit;
};

class HalfTurnDrawTest : public TestSupport::RenderDeviceTest, public ::testing::WithParamInterface<TurnCase>
{
  protected:
    // World x and y -2..2 across the picture, z -10..10 to depth 0..1.
    std::vector<uint32_t> Draw(Render::ModelAnimation& model)
    {
        model.Update(0.04f);
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->SetMatrixMode(Render::MATRIX_PROJECTION);
        _device->SetMatrix(math::Matrix4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.05f, 0, 0, 0, 0.5f, 1));
        _device->SetMatrixMode(Render::MATRIX_WORLD);
        _device->LoadIdentity();
        _device->SetCurrentColorARGB(0xFFFFFFFF);
        _device->SetLightingEnabled(true);
        auto light = boost::make_shared<Render::DirectionalLight>();
        light->direction = math::Vector3(0, 0, 1);
        light->diffuse = {1, 1, 1, 1};
        _device->AddLight(light);
        model.Draw();
        _device->SetLightingEnabled(false);
        _device->EndScene();
        _device->Present();
        return _device->GetDevice9()->ReadBackBuffer();
    }
    static uint32_t At(const std::vector<uint32_t>& frame, float x, float y)
    {
        const int px = int((x * 0.5f + 1.0f) * 0.5f * float(WIDTH));
        const int py = int((y * 0.5f + 1.0f) * 0.5f * float(HEIGHT));
        return frame[size_t(HEIGHT - 1 - py) * WIDTH + size_t(px)];
    }
};

TEST_P(HalfTurnDrawTest, NodeDrawsTurnedInPlace)
{
    const TurnCase& c = GetParam();
    TestSupport::TempDir dir;
    SceneGraph::ModelNodePtr node = SceneGraph::XmlContentProvider().Load(
        dir.Write("plate.xml", PlateXml(c.matrix, c.animated ? LookAnimations() : "")));
    ASSERT_TRUE(node);
    ASSERT_EQ(node->GetAnimations().size(), c.animated ? 4u : 0u);
    Render::ModelAnimation model(node);
    const std::vector<uint32_t> frame = Draw(model);

    const uint32_t background = At(frame, -1.9f, -1.9f);
    const uint32_t lit = 0xFFCC3399;  // diffuse under the white light, plus the emissive
    const uint32_t back = 0xFF000066; // the emissive alone
    const float x = c.toTheLeft ? -0.6f : 0.6f;
    EXPECT_TRUE(TestSupport::NearRgb(At(frame, x, 0.6f), c.lit ? lit : back, 8)) << std::hex << At(frame, x, 0.6f);
    EXPECT_EQ(At(frame, -x, 0.6f), background) << std::hex << At(frame, -x, 0.6f);
    // Nothing beyond the plate: a stretched node shows as a band across the picture.
    for (const float far : {-1.8f, -1.2f, 1.2f, 1.8f})
    {
        EXPECT_EQ(At(frame, far, 0.6f), background) << "x " << far << std::hex << " " << At(frame, far, 0.6f);
        EXPECT_EQ(At(frame, x, far), background) << "y " << far << std::hex << " " << At(frame, x, far);
    }
}

INSTANTIATE_TEST_SUITE_P(Turns, HalfTurnDrawTest,
                         ::testing::Values(TurnCase{"identity", "", false, false, true},
                                           TurnCase{"halfTurnY", HALF_TURN_Y, false, true, false},
                                           TurnCase{"halfTurnYWithStoppedAnimations", HALF_TURN_Y, true, true, false},
                                           TurnCase{"mirrorX", MIRROR_X, false, true, true}),
                         [](const ::testing::TestParamInfo<TurnCase>& p) { return std::string(p.param.name); });

} // namespace
