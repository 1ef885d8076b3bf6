#include "game/data/ThreeD.h"

#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ThreeDTest, CameraGoldenValues)
{
    const ThreeD view;
    EXPECT_NEAR(view.GetFocalLength(), 1406.7f, 0.1f);
    EXPECT_NEAR(view.GetNearDistance(), 506.7f, 0.1f);
    EXPECT_NEAR(view.GetFarDistance(), 3313.4f, 0.1f);
    EXPECT_NEAR(view.GetTiltAngle(), -0.0837f, 0.0005f);
    EXPECT_FLOAT_EQ(view.GetFishZFar(), -view.GetFocalLength());
    const float t = view.GetTiltAngle();
    const math::Vector3 centre = view.Get3DScreenPosFrom2DScreenPos(FPoint(512.0f, 384.0f));
    EXPECT_TRUE(centre.IsEqual(math::Vector3(512.0f, 384.0f * std::cos(t), 384.0f * std::sin(t)), 0.01f));
    EXPECT_EQ(view.GetFogRange(true), std::make_pair(1000.0f, 4000.0f));
    EXPECT_EQ(view.GetFogRange(false), std::make_pair(1300.0f, 2900.0f));
    EXPECT_GT(view.GetScreenRect().height, 0);
    EXPECT_EQ(view.GetScreenRect().height, static_cast<int>(view.GetFarPlaneScreenY()));
}

TEST(ThreeDTest, ScreenSurfacePointsProjectOntoThemselves)
{
    const ThreeD view;
    for (float x = 0.0f; x <= 1024.0f; x += 128.0f)
    {
        for (float y = 0.0f; y <= 768.0f; y += 96.0f)
        {
            const math::Vector3 surface = view.Get3DScreenPosFrom2DScreenPos(FPoint(x, y));
            const FPoint back = view.Get2DScreenPosFrom3DSpacePos(surface);
            EXPECT_NEAR(back.x, x, 0.5f);
            EXPECT_NEAR(back.y, y, 0.5f);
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
    const math::Vector3 edge = view.Get3DScreenPosFrom2DScreenPos(FPoint(static_cast<float>(rect.width), 10.0f));
    EXPECT_FALSE(view.IsOutsideScreenRect(inside));
    EXPECT_TRUE(view.IsOutsideScreenRect(edge));
    EXPECT_FLOAT_EQ(view.GetAllowedFishPos(math::Vector3(10, 50, 0)).y, 50.0f);
    EXPECT_FLOAT_EQ(view.GetAllowedFishPos(math::Vector3(10, 50.5f, 0)).y, 50.5f);
    EXPECT_FLOAT_EQ(view.GetAllowedFishPos(math::Vector3(10, -3, 0)).y, 50.0f);
    Platform::SeedRandom(3);
    for (int i = 0; i < 200; ++i)
    {
        const math::Vector3 p = view.GetRandomFishPos();
        EXPECT_GE(p.y, 50.0f);
        EXPECT_LE(p.z, 0.0f);
        EXPECT_GE(p.z, -1800.0f);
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
    ASSERT_TRUE(view.IsOutsideScreenRect(far));
    const math::Vector3 clamped = view.ClampToScreenRect(far, 0.0f);
    EXPECT_FALSE(view.IsOutsideScreenRect(clamped));
    const math::Vector3 kept = view.ScreenPosToSpaceAtDepth(FPoint(500.0f, 200.0f), FPoint(), 0.0f);
    EXPECT_TRUE(view.ClampToScreenRect(kept, 0.0f) == kept);
}
