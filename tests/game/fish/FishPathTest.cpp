#include "game/fish/FishPath.h"

#include "Core/InputSystemImpl.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishWorld.h"
#include "platform/Random.h"
#include "support/FakeWindowSystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{
bool Finite(const math::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(FishPath, ClampDepthPressesDeepPointsIntoTheBandAboveMinus1600)
{
    struct Case
    {
        float z;
        float expected;
    } cases[] = {{0.0f, 0.0f}, {-1500.0f, -1500.0f}, {-1600.0f, -1570.48f}, {-3000.0f, -1597.88f}, {-1.0e9f, -1600.0f}};
    for (const Case& c : cases)
    {
        const math::Vector3 clamped = FishPath::ClampDepth(math::Vector3(10.0f, 20.0f, c.z));
        EXPECT_NEAR(clamped.z, c.expected, 0.01f) << c.z;
        EXPECT_FLOAT_EQ(clamped.x, 10.0f);
        EXPECT_FLOAT_EQ(clamped.y, 20.0f);
    }
}

TEST(Path, ADistancePastTheSegmentEndPassesExactlyOnePoint)
{
    Path path(math::Vector3(0.0f, 0.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f));
    path.AddPoint(math::Vector3(100.0f, 0.0f, 0.0f), math::Vector3(100.0f, 0.0f, 0.0f));
    path.AddPoint(math::Vector3(200.0f, 0.0f, 0.0f), math::Vector3(100.0f, 0.0f, 0.0f));
    path.AddPoint(math::Vector3(300.0f, 0.0f, 0.0f), math::Vector3(100.0f, 0.0f, 0.0f));
    EXPECT_EQ(path.GetPointCount(), 4);
    path.Advance(250.0f);
    // Only the first point is passed; the surplus is dropped and the next segment starts at 0.
    EXPECT_EQ(path.GetPointCount(), 3);
    EXPECT_FLOAT_EQ(path.GetPosition().x, 100.0f);
    EXPECT_FLOAT_EQ(path.GetTravelled(), 0.0f);
    path.Advance(50.0f);
    EXPECT_NEAR(path.GetPosition().x, 150.0f, 1.0f);
    path.Advance(1000.0f);
    path.Advance(1000.0f);
    EXPECT_TRUE(path.Empty());
    EXPECT_FLOAT_EQ(path.GetSegmentLength(), 0.0f);
    EXPECT_FLOAT_EQ(path.GetPosition().x, 300.0f);
    // Clear keeps the current point and only drops the queue.
    path.AddPoint(math::Vector3(400.0f, 0.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f));
    path.Clear();
    EXPECT_TRUE(path.Empty());
    EXPECT_FLOAT_EQ(path.GetPosition().x, 300.0f);
}

TEST(FishPath, OffsetRepeatsEveryTenSecondsAndStopTurningFacesTheDefaultTarget)
{
    Platform::SeedRandom(3);
    FishPath path(0, math::Vector3(500.0f, 300.0f, -400.0f), math::Vector3(1.0f, 0.0f, 0.0f), false);
    const math::Vector3 atZero = path.GetOffset();
    path.Update(10.0f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
    const math::Vector3 atTen = path.GetOffset();
    EXPECT_NEAR(atZero.x, atTen.x, 1e-3f);
    EXPECT_NEAR(atZero.y, atTen.y, 1e-3f);
    EXPECT_NEAR(atZero.z, atTen.z, 1e-3f);
    path.StopTurning();
    path.Update(0.01f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
    const math::Vector3 face = path.FaceDirection();
    const math::Vector3 expected = math::Vector3(0.2f, 0.0f, 1.0f).Normalize();
    EXPECT_NEAR(face.x, expected.x, 1e-3f);
    EXPECT_NEAR(face.z, expected.z, 1e-3f);
}

// Zero speeds, distances, directions and segment lengths must never put NaN into a position.
TEST(FishPath, DegenerateInputsNeverPutNaNIntoThePosition)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const math::Vector3 zero(0.0f, 0.0f, 0.0f);
    const math::Vector3 start(500.0f, 300.0f, -400.0f);
    struct Case
    {
        const char* name;
        math::Vector3 direction;
        math::Vector3 point;
        math::Vector3 pointDirection;
        float distance;
    } cases[] = {
        {"zero start direction", zero, math::Vector3(600.0f, 300.0f, -400.0f), math::Vector3(1.0f, 0.0f, 0.0f), 10.0f},
        {"zero point direction", math::Vector3(1.0f, 0.0f, 0.0f), math::Vector3(600.0f, 300.0f, -400.0f), zero, 10.0f},
        {"point on the position", zero, start, zero, 10.0f},
        {"zero distance", math::Vector3(1.0f, 0.0f, 0.0f), math::Vector3(600.0f, 300.0f, -400.0f), zero, 0.0f},
        {"NaN distance", math::Vector3(1.0f, 0.0f, 0.0f), math::Vector3(600.0f, 300.0f, -400.0f), zero, nan},
    };
    for (const Case& c : cases)
    {
        FishPath path(0, start, c.direction, false);
        path.AddPoint(c.point, c.pointDirection);
        for (int i = 0; i < 50; ++i)
        {
            path.Update(0.02f, c.distance, nullptr, "fish", false, 0.0f, 0.0f);
            ASSERT_TRUE(Finite(path.GetPosition())) << c.name << " frame " << i;
            ASSERT_TRUE(Finite(path.FaceDirection())) << c.name << " frame " << i;
        }
        path.TurnToVector(zero, 1.0f);
        path.TurnToHorizontal(0.0f);
        path.Update(0.5f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
        EXPECT_TRUE(Finite(path.GetPosition())) << c.name;
        EXPECT_TRUE(Finite(path.FaceDirection())) << c.name;
    }
}

// A script's minimum distance that no point of the tank satisfies must not loop for ever: the
// draws are bounded and the farthest point drawn is taken.
TEST(FishPath, AnUnreachableMinimumDistanceEndsWithTheFarthestPointDrawn)
{
    Platform::SeedRandom(5);
    FishPath path(0, math::Vector3(500.0f, 300.0f, -400.0f), math::Vector3(1.0f, 0.0f, 0.0f), false);
    path.AddRandomPoint(1.0e9f);
    path.AddRandomPointRotatedToUser(std::numeric_limits<float>::infinity());
    path.AddRandomPoint(std::numeric_limits<float>::quiet_NaN());
    ASSERT_EQ(path.GetPointCount(), 4);
    for (const PathPoint& p : path.GetPoints())
        EXPECT_TRUE(Finite(p.position));
    // A reachable distance is honoured.
    path.Clear();
    path.AddRandomPoint(100.0f);
    EXPECT_GE(path.GetPoints().back().position.Distance(path.GetRawPosition()), 100.0f);
}
} // namespace

// The developer pose: Home and End move the posed fish along the view line by 10 a frame, C, E, T,
// M and B held take the centre and anchor shifts from the pointer; out of the pose the keys do
// nothing.
TEST(FishPath, ThePoseKeysMoveThePosedFishAndTakeItsShiftsFromThePointer)
{
    TestSupport::FakeWindowSystem keys;
    Core::GetInputSystem().SetMousePos(612, 484);
    Platform::SeedRandom(5);
    FishPath path(0, math::Vector3(500.0f, 300.0f, -400.0f), math::Vector3(1.0f, 0.0f, 0.0f), false);
    const float depth = path.GetDeveloperDepth();
    const std::string before[5] = {path.DescribeShift(0), path.DescribeShift(1), path.DescribeShift(2),
                                   path.DescribeShift(3), path.DescribeShift(4)};
    struct Case
    {
        int key;
        int shift; // -1: the depth
        const char* expected;
    } cases[] = {
        {0x24, -1, ""},
        {0x23, -1, ""},
        {'C', 0, "CenterShift = (0.0, 5.0, 5.0)"},
        {'E', 1, "EyesShift = (0.0, 5.0, 5.0)"},
        {'T', 2, "ThroatShift = (0.0, 5.0, 5.0)"},
        {'M', 3, "MouthShift = (0.0, 5.0, 5.0)"},
        {'B', 4, "BalloonShift = (0.0, 5.0, 5.0)"},
    };
    for (const Case& c : cases)
    {
        keys.SetKeyDown(c.key, true);
        for (int frame = 0; frame < 3; ++frame)
            path.Update(0.02f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
        keys.SetKeyDown(c.key, false);
        EXPECT_FLOAT_EQ(path.GetDeveloperDepth(), depth) << c.key;
        if (c.shift >= 0)
        {
            EXPECT_EQ(path.DescribeShift(c.shift), before[c.shift]) << c.key;
        }
    }
    float expectedDepth = depth;
    for (const Case& c : cases)
    {
        keys.SetKeyDown(c.key, true);
        for (int frame = 0; frame < 3; ++frame)
            path.Update(0.02f, 0.0f, nullptr, "fish", true, 0.0f, 0.0f);
        keys.SetKeyDown(c.key, false);
        if (c.shift < 0)
        {
            expectedDepth += c.key == 0x24 ? 30.0f : -30.0f;
            EXPECT_FLOAT_EQ(path.GetDeveloperDepth(), expectedDepth) << c.key;
        }
        else
        {
            EXPECT_EQ(path.DescribeShift(c.shift), c.expected);
        }
    }
    // The posed model is placed at the developer point and faces along its turned forward axis.
    EXPECT_TRUE(path.IsDeveloperPose());
    const math::Vector3 point = FishWorld::View().PointOnViewLine(depth + 30.0f - 30.0f);
    EXPECT_NEAR(path.GetDeveloperPoint().Distance(point), 0.0f, 1e-2f);
    const math::Vector3 face = path.FaceDirection();
    EXPECT_NEAR(face.z, 1.0f, 1e-4f);
}

// Levelling a steep fish stops 20 degrees short of the level; a pitch of 20 degrees or less stays.
TEST(FishPath, TurningToTheHorizontalStopsTwentyDegreesShortOfTheLevel)
{
    const float degree = 3.14159265f / 180.0f;
    struct Case
    {
        float pitch, expected;
    } cases[] = {{60.0f, 20.0f}, {-45.0f, -20.0f}, {15.0f, 15.0f}, {20.0f, 20.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pitch);
        const math::Vector3 direction(std::cos(c.pitch * degree), std::sin(c.pitch * degree), 0.0f);
        FishPath path(0, math::Vector3(500.0f, 300.0f, -400.0f), direction, false);
        path.TurnToHorizontal(2.0f);
        // Half way the fish is still on its way down; the turn takes 1 / rate seconds.
        path.Update(0.25f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
        const float halfWay = std::asin(path.FaceDirection().y) / degree;
        if (std::fabs(c.pitch) > 20.0f)
        {
            EXPECT_GT(std::fabs(halfWay), std::fabs(c.expected) + 1.0f);
        }
        path.Update(0.25f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
        EXPECT_FLOAT_EQ(1.0f, path.GetTurnProgress());
        EXPECT_NEAR(c.expected, std::asin(path.FaceDirection().y) / degree, 0.05f);
        EXPECT_NEAR(0.0f, path.FaceDirection().z, 1e-4f);
    }
}

// Swimming through the vertical with the direction's x changing sign gives the model half a roll,
// which unwinds at 4 radians a second; a second pass adds another half, wrapped below a full turn.
TEST(FishPath, PassingThroughTheVerticalRollsHalfATurnThatUnwinds)
{
    const float pi = 3.14159265f;
    FishPath path(0, math::Vector3(500.0f, 300.0f, -400.0f), math::Vector3(0.05f, 1.0f, 0.0f), false);
    EXPECT_EQ(0.0f, path.GetRoll());
    path.AddPoint(math::Vector3(500.0f, 400.0f, -400.0f), math::Vector3(-0.05f, 1.0f, 0.0f));
    path.Update(0.0f, 1000.0f, nullptr, "fish", false, 0.0f, 0.0f);
    EXPECT_NEAR(pi, path.GetRoll(), 1e-4f);
    path.Update(0.25f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
    EXPECT_NEAR(pi - 1.0f, path.GetRoll(), 1e-4f);
    // Back through the vertical: another half turn, no unwinding in that frame (dt 0).
    path.AddPoint(math::Vector3(500.0f, 500.0f, -400.0f), math::Vector3(0.05f, 1.0f, 0.0f));
    path.Update(0.0f, 1000.0f, nullptr, "fish", false, 0.0f, 0.0f);
    EXPECT_NEAR(2.0f * pi - 1.0f, path.GetRoll(), 1e-4f);
    // Not close to the vertical: a sign change of x adds nothing.
    path.Update(10.0f, 0.0f, nullptr, "fish", false, 0.0f, 0.0f);
    EXPECT_EQ(0.0f, path.GetRoll());
    path.AddPoint(math::Vector3(400.0f, 500.0f, -400.0f), math::Vector3(-1.0f, 0.2f, 0.0f));
    path.Update(0.0f, 1000.0f, nullptr, "fish", false, 0.0f, 0.0f);
    EXPECT_EQ(0.0f, path.GetRoll());
}
