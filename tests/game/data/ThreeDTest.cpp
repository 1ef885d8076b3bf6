/*
 * Checks the camera that maps between the 1024 x 768 screen and the tank's space, together with
 * the fog and the positions allowed for fish. Most tests go from a screen point into space and
 * back, or compare a result with limits that hold for every random draw. The fog tests swap in a
 * recording render device and compare the calls as text, and the developer keys are played through
 * a fake window system.
 */
#include "game/data/ThreeD.h"

#include "Core/IGameInfo.h"
#include "platform/Random.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ThreeDTest, CameraGoldenValues)
{
    const ThreeD view;
    // These numbers pin the camera down: a change to its setup shows here first, before the tests
    // that rely on round trips, which could still pass with a different camera.
    EXPECT_NEAR(view.GetFocalLength(), 1406.7f, 0.1f);
    EXPECT_NEAR(view.GetNearDistance(), 506.7f, 0.1f);
    EXPECT_NEAR(view.GetFarDistance(), 3313.4f, 0.1f);
    EXPECT_NEAR(view.GetTiltAngle(), -0.0837f, 0.0005f);
    EXPECT_FLOAT_EQ(view.GetFishZFar(), -view.GetFocalLength());
    const float t = view.GetTiltAngle();
    const math::Vector3 centre = view.Get3DScreenPosFrom2DScreenPos(FPoint(512.0f, 384.0f));
    // The screen surface is a plane tilted about the x axis. At a tilt of -0.0837 the middle of
    // the screen lies near y 382.7 and z -32.1 instead of y 384 and z 0.
    EXPECT_TRUE(centre.IsEqual(math::Vector3(512.0f, 384.0f * std::cos(t), 384.0f * std::sin(t)), 0.01f));
    EXPECT_EQ(view.GetFogRange(true), std::make_pair(1000.0f, 4000.0f));
    EXPECT_EQ(view.GetFogRange(false), std::make_pair(1300.0f, 2900.0f));
    EXPECT_GT(view.GetScreenRect().height, 0);
    // The rectangle ends where the far plane meets the screen, cut to whole pixels.
    EXPECT_EQ(view.GetScreenRect().height, static_cast<int>(view.GetFarPlaneScreenY()));
}

TEST(ThreeDTest, ScreenSurfacePointsProjectOntoThemselves)
{
    const ThreeD view;
    // Steps of 128 and 96 are exact in floating point, so both loops do reach the far edges at
    // 1024 and 768.
    for (float x = 0.0f; x <= 1024.0f; x += 128.0f)
    {
        for (float y = 0.0f; y <= 768.0f; y += 96.0f)
        {
            const math::Vector3 surface = view.Get3DScreenPosFrom2DScreenPos(FPoint(x, y));
            const FPoint back = view.Get2DScreenPosFrom3DSpacePos(surface);
            EXPECT_NEAR(back.x, x, 0.5f);
            EXPECT_NEAR(back.y, y, 0.5f);
            // The scale is measured against the screen surface, so anything lying on it is drawn
            // at its own size.
            EXPECT_NEAR(view.GetPerspectiveScale(surface), 1.0f, 1e-3f);
        }
    }
}

TEST(ThreeDTest, ScreenToSpaceAtDepthStaysUnderTheSameScreenPoint)
{
    const ThreeD view;
    for (float x = 100.0f; x <= 900.0f; x += 200.0f)
    {
        for (float y = 100.0f; y <= 500.0f; y += 100.0f)
        {
            // The point may be nearer or farther than the screen surface, but it must stay on the
            // ray from the eye through the screen point, so projecting it leads back to the same
            // place.
            const math::Vector3 p = view.ScreenPosToSpaceAtDepth(FPoint(x, y), FPoint(0.0f, 0.0f), 0.0f);
            const FPoint back = view.Get2DScreenPosFrom3DSpacePos(p);
            EXPECT_NEAR(back.x, x, 0.5f) << x << "," << y;
            EXPECT_NEAR(back.y, y, 0.5f) << x << "," << y;
        }
    }
}

TEST(ThreeDTest, RightEdgeIsOutsideAndFishStayAboveTheFloor)
{
    const ThreeD view;
    const IRect rect = view.GetScreenRect();
    const math::Vector3 inside = view.Get3DScreenPosFrom2DScreenPos(FPoint(1023.0f, 10.0f));
    // The rectangle is half open: x 1023 is inside and x equal to the width is already outside.
    const math::Vector3 edge = view.Get3DScreenPosFrom2DScreenPos(FPoint(static_cast<float>(rect.width), 10.0f));
    EXPECT_FALSE(view.IsOutsideScreenRect(inside));
    EXPECT_TRUE(view.IsOutsideScreenRect(edge));
    // The floor is at y 50. A fish on it or just above it, at 50.5, is left alone, and one at -3
    // is lifted to 50.
    EXPECT_FLOAT_EQ(view.GetAllowedFishPos(math::Vector3(10, 50, 0)).y, 50.0f);
    EXPECT_FLOAT_EQ(view.GetAllowedFishPos(math::Vector3(10, 50.5f, 0)).y, 50.5f);
    EXPECT_FLOAT_EQ(view.GetAllowedFishPos(math::Vector3(10, -3, 0)).y, 50.0f);
    // A fixed seed makes the 200 draws the same on every run, so a failure can be repeated.
    Platform::SeedRandom(3);
    for (int i = 0; i < 200; ++i)
    {
        const math::Vector3 p = view.GetRandomFishPos();
        EXPECT_GE(p.y, 50.0f);
        EXPECT_LE(p.z, 0.0f);
        EXPECT_GE(p.z, -1800.0f);
        // Even a default-constructed rectangle must give a position within the width of the screen
        // and in front of the far limit for fish.
        const math::Vector3 r = view.GetRandomPosInRect(IRect());
        EXPECT_GE(r.x, 0.0f);
        EXPECT_LE(r.x, 1024.0f);
        EXPECT_GE(r.z, view.GetFishZFar());
    }
}

TEST(ThreeDTest, ClampingBringsAPointBackIntoTheScreenRect)
{
    const ThreeD view;
    const math::Vector3 far = view.ScreenPosToSpaceAtDepth(FPoint(1500.0f, 200.0f), FPoint(), 0.0f);
    // Guards the test itself: if 1500 were not outside, the clamping below would prove nothing.
    ASSERT_TRUE(view.IsOutsideScreenRect(far));
    const math::Vector3 clamped = view.ClampToScreenRect(far, 0.0f);
    EXPECT_FALSE(view.IsOutsideScreenRect(clamped));
    const math::Vector3 kept = view.ScreenPosToSpaceAtDepth(FPoint(500.0f, 200.0f), FPoint(), 0.0f);
    // A point already inside comes back equal, so clamping every frame would not make a fish
    // drift.
    EXPECT_TRUE(view.ClampToScreenRect(kept, 0.0f) == kept);
}

namespace
{
// The fog calls one ApplyFog makes, each as "start end density formula which".
std::vector<std::string> FogCalls(const ThreeD& view, bool wanted, bool useRangeA)
{
    TestSupport::RecordingRenderDevice device;
    // The recording device lives on this function's stack, so the global pointer is put back
    // before returning; otherwise it would dangle for later code.
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = &device;
    view.ApplyFog(Color(10, 20, 30, 255), wanted, useRangeA);
    Render::device = previous;
    std::vector<std::string> calls;
    for (const auto& call : device.Calls())
    {
        std::string line = call.name;
        // Arguments after the fifth are dropped, and a call with fewer gives a shorter line, such
        // as "SetFogEnabled true".
        for (size_t i = 0; i < call.args.size() && i < 5; ++i)
            line += " " + call.args[i];
        calls.push_back(line);
    }
    return calls;
}
} // namespace

TEST(ThreeDTest, FogTakesTheChosenRangeWhenWantedAndEnabledElseTheDefaults)
{
    const ThreeD view;
    using Calls = std::vector<std::string>;
    // The last number tells the two settings of one fog apart: 0 is the table fog, 1 the fog per
    // vertex. A wanted fog gives both the same range, and the fog is enabled after both are set.
    EXPECT_EQ((Calls{"SetFogParams 1000 4000 0 0 0", "SetFogParams 1000 4000 0 0 1", "SetFogEnabled true"}),
              FogCalls(view, true, true));
    EXPECT_EQ((Calls{"SetFogParams 1300 2900 0 0 0", "SetFogParams 1300 2900 0 0 1", "SetFogEnabled true"}),
              FogCalls(view, true, false));
    // Not wanted: the default range with the linear formula for the table fog and none per vertex.
    EXPECT_EQ((Calls{"SetFogParams 1400 4000 0 3 0", "SetFogParams 1400 4000 0 0 1", "SetFogEnabled true"}),
              FogCalls(view, false, true));
}

// The developer's camera keys tune the fog only in developer mode with T held, one key a value.
TEST(ThreeDTest, DeveloperKeysWithTHeldTuneTheFog)
{
    struct Case
    {
        const char* what;
        bool devMode;
        bool t;
        int key;
        int count;
        std::vector<std::string> wanted; // ApplyFog's first call with range B, then with the defaults
    };
    // A step is 50 for the distances, so 2 steps take 1300 to 1400, and 0.05001 for the density,
    // so 30 steps would give 1.5 and stop at 1. The density is shared by both fogs, while key 6
    // changes just the default one's formula: 3 - 5 is held at 1.
    const std::vector<Case> cases = {
        {"no developer mode", false, true, '1', 2, {"SetFogParams 1300 2900 0 0 0", "SetFogParams 1400 4000 0 3 0"}},
        {"T not held", true, false, '1', 2, {"SetFogParams 1300 2900 0 0 0", "SetFogParams 1400 4000 0 3 0"}},
        {"1: range B start", true, true, '1', 2, {"SetFogParams 1400 2900 0 0 0", "SetFogParams 1400 4000 0 3 0"}},
        {"2: range B end", true, true, '2', -1, {"SetFogParams 1300 2850 0 0 0", "SetFogParams 1400 4000 0 3 0"}},
        {"3: default start", true, true, '3', 1, {"SetFogParams 1300 2900 0 0 0", "SetFogParams 1450 4000 0 3 0"}},
        {"4: default end", true, true, '4', -2, {"SetFogParams 1300 2900 0 0 0", "SetFogParams 1400 3900 0 3 0"}},
        {"5: density, kept within 1", true, true, '5', 30, {"SetFogParams 1300 2900 1 0 0", "SetFogParams 1400 4000 1 3 0"}},
        {"5: density one step", true, true, '5', -1, {"SetFogParams 1300 2900 -0.05001 0 0", "SetFogParams 1400 4000 -0.05001 3 0"}},
        {"6: formula, kept within 1", true, true, '6', -5, {"SetFogParams 1300 2900 0 0 0", "SetFogParams 1400 4000 0 1 0"}},
        // Switched off, a wanted fog falls back to the defaults as well.
        {"7: fog off", true, true, '7', -1, {"SetFogParams 1400 4000 0 3 0", "SetFogParams 1400 4000 0 3 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // New key states and a new view for each case keep one case's held key and tuned values
        // out of the next.
        TestSupport::FakeWindowSystem windows;
        IGameInfo::Instance()->setGlobalBool("devMode", c.devMode);
        windows.SetKeyDown('T', c.t);
        windows.SetKeyDown(c.key, true);
        ThreeD view;
        view.StepCamera(c.count);
        // The front of the list is the table fog's setting, the one that shows the formula key.
        EXPECT_EQ(c.wanted[0], FogCalls(view, true, false).front());
        EXPECT_EQ(c.wanted[1], FogCalls(view, false, false).front());
    }
    // The flag is global and outlives this test, so it is switched off again for the tests that
    // follow.
    IGameInfo::Instance()->setGlobalBool("devMode", false);
}

// A point of the screen projects onto a plane parallel to the screen surface at its own offset
// from that plane's point, moved right by the half width.
TEST(ThreeDTest, ProjectingOntoAPlaneParallelToTheScreenKeepsTheScreenOffsets)
{
    const ThreeD view;
    // ProjectWithTilt takes degrees while the camera gives radians: -0.0837 becomes about -4.8.
    const float tiltDegrees = view.GetTiltAngle() * 180.0f / 3.14159265f;
    const FPoint origin(300.0f, 200.0f);
    const math::Vector3 plane = view.Get3DScreenPosFrom2DScreenPos(origin);
    for (const FPoint p : {FPoint(300.0f, 200.0f), FPoint(512.0f, 384.0f), FPoint(40.0f, 700.0f)})
    {
        // For (512, 384) the offset from (300, 200) is 212 and 184, so with the half width of 25
        // the result is 237 and 184.
        const FPoint at = view.ProjectWithTilt(p, plane, tiltDegrees, 25.0f);
        EXPECT_NEAR(p.x - origin.x + 25.0f, at.x, 0.05f);
        EXPECT_NEAR(p.y - origin.y, at.y, 0.05f);
    }
    // The same plane half as far again from the eye: the offsets grow by that much.
    const math::Vector3 eye = view.GetViewDirection().first;
    const math::Vector3 behind = eye + (plane - eye) * 1.5f;
    for (const FPoint p : {FPoint(512.0f, 384.0f), FPoint(40.0f, 700.0f)})
    {
        // By similar triangles the offsets scale with the distance from the eye: 212 and 184
        // become 318 and 276.
        const FPoint at = view.ProjectWithTilt(p, behind, tiltDegrees, 0.0f);
        EXPECT_NEAR(1.5f * (p.x - origin.x), at.x, 0.05f);
        EXPECT_NEAR(1.5f * (p.y - origin.y), at.y, 0.05f);
    }
}

TEST(ThreeDTest, ANearFishPositionIsFarEnoughFromTheFishAndAboveTheFloorLine)
{
    const ThreeD view;
    Platform::SeedRandom(5);
    const math::Vector3 fish(500.0f, 300.0f, -600.0f);
    for (int i = 0; i < 200; ++i)
    {
        const math::Vector3 p = view.GetRandomNearFishPos(fish, 300.0f);
        // The distance is strictly greater than asked for, so a fish sent there has a real way to
        // swim.
        EXPECT_GT(p.Distance(fish), 300.0f);
        EXPECT_LT(view.Get2DScreenPosFrom3DSpacePos(p).y, 530.0f);
        EXPECT_LE(p.z, 0.0f);
        EXPECT_GE(p.z, -1800.0f);
        // The visible area depends on the depth, so the margin of 100 is measured from the corner
        // at the point's own z.
        const math::Vector3 lo = view.GetMinViewPoint(p.z);
        EXPECT_GE(p.x, lo.x + 100.0f);
        EXPECT_GE(p.y, lo.y + 100.0f);
    }
    // No place far enough: the search ends with its last try all the same.
    const math::Vector3 last = view.GetRandomNearFishPos(fish, 1e7f);
    // Nothing in the tank is ten million units away. The call must still return, and what it
    // returns must not lie in front of z 0.
    EXPECT_LE(last.z, 0.0f);
}
