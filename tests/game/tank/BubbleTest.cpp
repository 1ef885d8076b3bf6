/*
 * Pins down the numbers behind the bubbles: the outline points, the appearance animation, the push
 * a mouse poke gives, the rise, the state order and the random draws. Bubbles are built with fixed
 * arguments, stepped by hand through Update, and then read through their getters. The base fixture
 * supplies the recording device and the game info that the drawing and screen position checks use.
 * Bubbles of one size class share a static triangle fan, so its contents belong to whichever
 * bubble was drawn last and have to be released after a test.
 */
#include "game/tank/Bubble.h"

#include "Core/math/Easing.h"
#include "TankTestKit.h"
#include "render/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{
class BubbleTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        // A bubble takes its width from its texture, so the 32 px given here is what the expected
        // heights and widths below are worked out from.
        for (const char* name : {"BubbleBig", "BubbleAverage", "BubbleSmall", "BubbleLittle", "BubbleShadow"})
            AddTexture(name, 32, 32);
    }
    void TearDown() override
    {
        // The fans are static and would carry over into the next test, so they go before the base
        // fixture takes down what it set up.
        Bubble::ReleaseSharedMeshes();
        TankTest::Fixture::TearDown();
    }

    // A bubble at rest: its appearance played to the end.
    static void Settle(Bubble& bubble) { bubble.Update(2.0f); }
};

void ExpectNear(const FPoint& actual, const FPoint& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(BubbleTest, SizeClassesHaveTheirSegmentsAndControlPoints)
{
    // The control step is the segment count divided by eight: 32 / 8 = 4, 16 / 8 = 2, 8 / 8 = 1.
    // Control point 4 therefore lies opposite segment 0 in every size, on segment 16, 8 or 4.
    struct Case
    {
        int sizeClass;
        int segments;
        int controlStep;
    } cases[] = {{Bubble::SIZE_BIG, 32, 4},
                 {Bubble::SIZE_AVERAGE, 16, 2},
                 {Bubble::SIZE_SMALL, 16, 2},
                 {Bubble::SIZE_LITTLE, 8, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sizeClass);
        Bubble2D bubble(c.sizeClass, 0, FPoint(0, 0), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, 0);
        EXPECT_EQ(bubble.GetSegmentCount(), c.segments);
        for (int i = 0; i < Bubble::CONTROL_POINTS; ++i)
            EXPECT_EQ(bubble.GetControlSegment(i), i * c.controlStep);
        for (int i = 0; i < c.segments; ++i)
        {
            // Taking off the texture's middle (0.5, 0.5) leaves the bare spoke, whose length must
            // be the same for the whole rim.
            const FPoint p = bubble.GetSegmentTexturePoint(i) - FPoint(0.5f, 0.5f);
            EXPECT_NEAR(p.Length(), Bubble::TEXTURE_RADIUS, 1e-5f);
        }
        // Segment 0 points along +x, the next ones counter-clockwise.
        ExpectNear(bubble.GetSegmentTexturePoint(0), FPoint(0.5f + Bubble::TEXTURE_RADIUS, 0.5f));
        EXPECT_GT(bubble.GetSegmentTexturePoint(1).y, 0.5f);
        EXPECT_EQ(bubble.GetState(), Bubble::STATE_ALIVE);
        // One vertex per segment plus the centre, and three indices per triangle: 32 segments give
        // 33 vertices and 96 indices.
        EXPECT_EQ(Bubble::GetSharedMesh(c.sizeClass)->vertexCount, c.segments + 1);
        EXPECT_EQ(Bubble::GetSharedMesh(c.sizeClass)->indexCount, 3 * c.segments);
    }
    // The fan runs around the centre vertex, the last triangle closing on segment 0.
    const Render::VertexBufferIndexed* little = Bubble::GetSharedMesh(Bubble::SIZE_LITTLE);
    // With 8 segments the rim is vertices 0 to 7 and the centre is 8, so the closing triangle is
    // 7, 0, 8. An index of 8 in the middle place would leave a gap or run past the rim.
    EXPECT_EQ(std::vector<uint16_t>(little->indices.end() - 3, little->indices.end()),
              (std::vector<uint16_t>{7, 0, 8}));
}

TEST_F(BubbleTest, AppearanceStartsSqueezedAndEasesToTheRestShape)
{
    // The easing is fast at first: half of the time covers three quarters of the way. The halfway
    // check below depends on this.
    EXPECT_FLOAT_EQ(ease(0.5f, 0.0f, 1.0f), 0.75f);
    struct Case
    {
        int type;
        FPoint firstControl; // control point 0 before any time passed
        FPoint centre;
    } cases[] = {
        {0, FPoint(-0.15f, -1.0f), FPoint(0.0f, -1.0f)},
        {2, FPoint(0.0f, -0.2f), FPoint(0.0f, -0.2f)},
        {1, FPoint(0.0f, 0.0f), FPoint(0.0f, 0.0f)},
        {3, FPoint(0.05f, -0.01f), FPoint(0.0f, 0.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Bubble2D bubble(Bubble::SIZE_BIG, 0, FPoint(0, 0), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, c.type);
        // A zero step works out the shape without moving the progress on, which makes the very
        // start of the path readable.
        bubble.Update(0.0f);
        ExpectNear(bubble.GetSegmentOffset(0), c.firstControl);
        ExpectNear(bubble.GetCentreOffset(), c.centre);
        // Halfway through the two seconds the shape is 75 % along its paths: not yet at rest for
        // the squeezed kinds.
        bubble.Update(1.0f);
        EXPECT_FLOAT_EQ(bubble.GetProgress(), 0.5f);
        // Type 3 starts within about 0.05 of its rest shape, so its distance from rest at halfway
        // is not checked.
        if (c.type != 3)
        {
            // Segment 16 of the 32 is control point 4 (4 * 4), so both sides of the subtraction
            // speak of the same spot on the rim.
            EXPECT_GT((bubble.GetSegmentOffset(16) - bubble.GetRestOffset(4)).Length(), 1e-4f);
        }
        // This second completes the two seconds. From here the control points must sit exactly on
        // their rest offsets, with the centre back at zero.
        bubble.Update(1.0f);
        EXPECT_FLOAT_EQ(bubble.GetProgress(), 1.0f);
        for (int i = 0; i < Bubble::CONTROL_POINTS; ++i)
            ExpectNear(bubble.GetSegmentOffset(bubble.GetControlSegment(i)), bubble.GetRestOffset(i));
        ExpectNear(bubble.GetCentreOffset(), FPoint(0.0f, 0.0f));
    }
    // The rest shape is pear-shaped for every kind but the little one.
    Bubble2D little(Bubble::SIZE_LITTLE, 0, FPoint(0, 0), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, 3);
    Bubble2D other(Bubble::SIZE_LITTLE, 0, FPoint(0, 0), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, 0);
    // Control point 2 is a quarter turn on from segment 0. Both bubbles have the same size class,
    // so the difference between 0.05 and 0.15 comes from the type, the last constructor argument,
    // alone.
    ExpectNear(little.GetRestOffset(2), FPoint(0.0f, -0.05f));
    ExpectNear(other.GetRestOffset(2), FPoint(0.0f, -0.15f));
}

TEST_F(BubbleTest, PushAwayFromActsOnlyWithinThePokeRadiusScaledByThePushFactor)
{
    // The distance times the factor must stay below 100: 150 * 0.5 = 75 pushes, while 250 * 0.5 =
    // 125 does not. The last case stands exactly on 100 and shows that the bound itself is
    // outside.
    struct Case
    {
        float pushFactor;
        float distance; // mouse to the left of the bubble, px
        bool pushes;
    } cases[] = {
        {1.0f, 150.0f, false}, {1.0f, 50.0f, true}, {0.5f, 150.0f, true}, {0.5f, 250.0f, false}, {1.0f, 100.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.pushFactor << " at " << c.distance);
        Bubble2D bubble(Bubble::SIZE_AVERAGE, 0, FPoint(200, 100), FPoint(0, 0), c.pushFactor, 1.0f, 1.0f, 0.0f, 0, 0);
        // The appearance has to be finished first, because progress 1 against progress 0 is how a
        // poke without a dent is told from one with a dent.
        Settle(bubble);
        // The bubble may already be moving, so only the difference to this value is the push.
        const FPoint velocity = bubble.GetVelocity();
        const FPoint mouse = bubble.GetCentre() - FPoint(c.distance, 0.0f);
        EXPECT_EQ(bubble.PushAwayFrom(mouse), c.pushes);
        const FPoint gained = bubble.GetVelocity() - velocity;
        if (!c.pushes)
        {
            ExpectNear(gained, FPoint(0.0f, 0.0f));
            EXPECT_FLOAT_EQ(bubble.GetProgress(), 1.0f); // no dent
            continue;
        }
        const float d = c.distance * c.pushFactor;
        // The push fades towards the edge of the radius. At 150 px with factor 0.5, d is 75, k is
        // 100 / 75 - 1 = 1/3, and the gain in x is 75 * 1/3 * 3 = 75.
        const float k = 100.0f / d - 1.0f;
        EXPECT_NEAR(gained.x, d * k * 3.0f, 1e-3f);
        EXPECT_NEAR(gained.y, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(bubble.GetProgress(), 0.0f); // dented, springs back from now on
        // The dent pushes the mouse side in: the leftmost control point moves right.
        bubble.Update(0.1f);
        EXPECT_GT(bubble.GetSegmentOffset(bubble.GetControlSegment(4)).x, bubble.GetRestOffset(4).x);
    }
    // At 50 px with factor 1 the gain is exactly 3 d.x and 1 d.y.
    Bubble2D bubble(Bubble::SIZE_AVERAGE, 0, FPoint(200, 100), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, 0);
    // The offset (30, 40) is 50 long, so k is 100 / 50 - 1 = 1 and the gain is (30 * 3, 40 * 1) =
    // (90, 40). Sideways pushes count three times as much as vertical ones.
    const FPoint before = bubble.GetVelocity();
    bubble.PushAwayFrom(bubble.GetCentre() - FPoint(30.0f, 40.0f));
    ExpectNear(bubble.GetVelocity() - before, FPoint(90.0f, 40.0f), 1e-3f);
}

TEST_F(BubbleTest, FlatBubbleRisesSwaysInAndReportsItsEnds)
{
    Bubble2D bubble(Bubble::SIZE_LITTLE, 1, FPoint(100, 0), FPoint(0, 0), 1.0f, 1.0f, 2.0f, 0.0f, 0, 0);
    // Placed one and a half widths higher than asked.
    EXPECT_FLOAT_EQ(bubble.GetPosition().y, 48.0f);
    const float accel = bubble.GetAcceleration().y;
    // The acceleration lies in a range, from 30 * 1.8 = 54 up to but not including 80 * 1.8 = 144,
    // so only the bounds can be checked.
    EXPECT_GE(accel, 30.0f * 1.8f);
    EXPECT_LT(accel, 80.0f * 1.8f);
    bubble.Update(0.0f);
    EXPECT_FLOAT_EQ(bubble.GetSwayOffset().x, 0.0f); // the sway fades in from nothing
    for (int i = 0; i < 10; ++i)
        bubble.Update(0.1f);
    // Upwards is towards larger y here, starting from 0 + 1.5 * 32 = 48.
    EXPECT_GT(bubble.GetPosition().y, 48.0f);
    EXPECT_LE(std::fabs(bubble.GetSwayOffset().x), 40.0f);
    // Top and bottom lie half a scaled width from the centre; the sway and the squeezed shape do
    // not enter into this distance.
    const float half = bubble.GetWidth() * 0.5f * bubble.GetScale();
    ExpectNear(bubble.GetTop() - bubble.GetBottom(), FPoint(0.0f, 2.0f * half));
    ExpectNear(bubble.GetBottom(), bubble.GetCentre() - FPoint(0.0f, half));
}

TEST_F(BubbleTest, TankBubbleRisesUntilAboveTheScreenWhileTheShellKindStaysPut)
{
    Bubble3D rising(Bubble::SIZE_BIG, 0, math::Vector3(0, 0, -500), math::Vector3(0, 0, 0), "", "", 1.0f, 1.0f, 0.0f,
                    0.0f, 0, 0);
    EXPECT_EQ(rising.GetType(), "bubble");
    EXPECT_FLOAT_EQ(rising.GetPosition().y, 48.0f);
    EXPECT_FLOAT_EQ(rising.GetShadowScale(), 1.0f);
    int frames = 0;
    // The cap of 1000 frames, or 50 seconds, turns a bubble that never finishes into a failed
    // check instead of an endless loop.
    while (!rising.IsFinished() && frames < 1000)
    {
        rising.Update(0.05f);
        ++frames;
    }
    EXPECT_TRUE(rising.IsFinished());
    EXPECT_GT(frames, 5);
    // Finished is final: asking for the alive state again is refused.
    EXPECT_FALSE(rising.SetState(Bubble::STATE_ALIVE));

    Bubble3D shell(Bubble::SIZE_LITTLE, 0, math::Vector3(10, 20, -500), math::Vector3(0, 5, 0), "", "", 1.0f, 1.0f,
                   0.0f, 0.0f, 0, 3);
    EXPECT_FLOAT_EQ(shell.GetShadowScale(), 0.125f);
    for (int i = 0; i < 20; ++i)
        shell.Update(0.1f);
    // Type 3 gets neither the lift of one and a half widths nor the rise: after two seconds y is
    // still the 20 it was given.
    EXPECT_FLOAT_EQ(shell.GetPosition().y, 20.0f);
    shell.SetVisiblePosition(math::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(shell.GetPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(shell.GetPosition().z, 3.0f);
    EXPECT_FALSE(shell.IsFinished());
}

TEST_F(BubbleTest, StatesOnlyMoveForwardAndTheClickIsNeverTaken)
{
    Bubble3D bubble(Bubble::SIZE_SMALL, 2, math::Vector3(0, 100, -500), math::Vector3(0, 0, 0), "", "", 1.0f, 1.0f,
                    0.0f, 0.0f, 0, 0);
    // A new bubble is already alive, so both an earlier state and the current one are refused.
    // SetState returns true just for a step forward.
    EXPECT_FALSE(bubble.SetState(Bubble::STATE_NONE));
    EXPECT_FALSE(bubble.SetState(Bubble::STATE_ALIVE));
    Settle(bubble);
    // The mouse works in screen pixels, so the press point is found by projecting the bubble's
    // place in space and going 20 px to the left.
    const FPoint screen = info->threeD.Get2DScreenPosFrom3DSpacePos(bubble.GetPosition());
    // The false result means the press is not used up, although the bubble was pushed by it. The
    // push goes right, away from the pointer.
    EXPECT_FALSE(bubble.MouseDown(IPoint(int(screen.x) - 20, int(screen.y))));
    EXPECT_TRUE(bubble.IsPushed());
    EXPECT_GT(bubble.GetVelocity().x, 0.0f);
    EXPECT_TRUE(bubble.SetState(Bubble::STATE_FINISHED));
    EXPECT_TRUE(bubble.IsFinished());
    EXPECT_FALSE(bubble.SetState(Bubble::STATE_ALIVE));
    EXPECT_EQ(bubble.GetState(), Bubble::STATE_FINISHED);
}

TEST_F(BubbleTest, BubblesOfOneSizeShareTheirFanAndRewriteItBeforeEachDraw)
{
    Bubble2D a(Bubble::SIZE_SMALL, 0, FPoint(100, 100), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, 0);
    Bubble2D b(Bubble::SIZE_SMALL, 0, FPoint(300, 100), FPoint(0, 0), 1.0f, 1.0f, 1.0f, 0.0f, 0, 2);
    // Different types and different times give the two bubbles different outlines, which the
    // comparison of the vertices needs.
    a.Update(0.5f);
    b.Update(0.1f);
    device.ClearRecord();
    a.Draw();
    // This has to be a copy: drawing the second bubble overwrites the vertices in the same shared
    // fan.
    const std::vector<Render::Vertex> first = Bubble::GetSharedMesh(Bubble::SIZE_SMALL)->vertices;
    b.Draw();
    const std::vector<Render::Vertex> second = Bubble::GetSharedMesh(Bubble::SIZE_SMALL)->vertices;
    ASSERT_EQ(device.Count("DrawIndexedVertexBuffer"), 2u);
    const int firstDraw = device.IndexOf("DrawIndexedVertexBuffer");
    const int secondDraw = device.IndexOf("DrawIndexedVertexBuffer", size_t(firstDraw) + 1);
    // Equal arguments show that both draws go to one buffer, so the upload between them is what
    // keeps the second bubble from showing the first one's shape.
    EXPECT_EQ(device.Calls()[size_t(firstDraw)].args, device.Calls()[size_t(secondDraw)].args);
    // Each draw uploads its own vertices first.
    EXPECT_GT(device.IndexOf("UploadVertexBuffer", size_t(firstDraw)), firstDraw);
    EXPECT_LT(device.IndexOf("UploadVertexBuffer", size_t(firstDraw)), secondDraw);
    EXPECT_NE(first[0].x, second[0].x);
    // Additive blending for every kind but the little one, put back afterwards.
    EXPECT_EQ(device.GetBlendMode(), Render::BLEND_ALPHA);
    // Two changes per draw, one to additive and one back, make four for two bubbles.
    EXPECT_GE(device.Count("SetBlendMode"), 4u);
}

TEST_F(BubbleTest, WeightedDrawsFollowTheirWeights)
{
    std::set<int> four;
    int zeros = 0;
    const int draws = 4000;
    for (int i = 0; i < draws; ++i)
    {
        // The result is the place of the chosen weight, counted from 0. A weight of 0 is never
        // chosen, so just 0 and 3 can turn up.
        four.insert(RandomOfFourWeights(1, 0, 0, 1));
        zeros += RandomWeightedBool(0.5f, 0.5f) == 0;
    }
    EXPECT_EQ(four, (std::set<int>{0, 3}));
    // The share of zeros over 4000 draws spreads by about 0.008, so a tolerance of 0.05 leaves
    // chance hardly any room to fail this.
    EXPECT_NEAR(double(zeros) / draws, 0.5, 0.05);
    std::set<int> three;
    for (int i = 0; i < 500; ++i)
        three.insert(RandomOfThreeWeights(0, 2, 1));
    EXPECT_EQ(three, (std::set<int>{1, 2}));
    // With nothing to choose from, the result falls back to 0.
    EXPECT_EQ(RandomOfFourWeights(0, 0, 0, 0), 0);
    EXPECT_EQ(RandomWeightedBool(1, 0), 0);
}
} // namespace
