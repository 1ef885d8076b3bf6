/*
 * Checks how the eyes of a fish turn requests for looks into weights on four eye poses and into a
 * reported direction. A test builds an Eyes on a model, may request looks with the Set and Add
 * calls, then lets Run step the eyes and the model together in frames of DT. Time passes only in
 * Run, so the seconds of successive runs add up, and the expected states follow from that sum.
 */
#include "game/fish/Eyes.h"

#include "PartAnimationTestKit.h"
#include "support/LogCapture.h"

#include <cmath>

using namespace FishPartsTest;

namespace
{
const float PI = 3.14159265f;

class EyesTest : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        model = MakeModel(FullFishAnimations());
    }

    // Steps until t reaches the given seconds, so a run may overshoot by about a frame. The fish
    // stays at the origin, which makes a point such as (0, 100, 100) also its direction from the
    // fish.
    void Run(Eyes& eyes, const math::Vector3& facing, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += DT)
        {
            eyes.Update(facing, math::Vector3(0, 0, 0), DT);
            model->Update(DT);
        }
    }

    Render::ModelAnimationPtr model;
};

struct SideLook
{
    const char* species;
    math::Vector3 facing;
    float expected;
};

TEST_F(EyesTest, SideLookIsHeldAtThirtyDegreesAndWeightedBySpecies)
{
    // The weight is the held 30 degrees divided by a full angle that depends on the species: 30 of
    // 45 gives 0.667 for the grouper, 30 of 60 gives 0.5 for orange. The two orange rows differ
    // only in facing and expect the same weight, since the direction is given in the fish's own
    // frame.
    const SideLook cases[] = {
        {"Fish_Sunstripe", {0, 0, 1}, 1.0f},
        {"grouper", {0, 0, 1}, (PI / 6) / (PI / 4)},
        {"orange", {0, 0, 1}, 0.5f},
        {"orange", {1, 0, 0}, 0.5f},
        {"grouper", {-0.6f, 0, -0.8f}, (PI / 6) / (PI / 4)},
        {"coral_hogfish", {0, 0, -1}, (PI / 6) / (PI / 3.5f)},
    };
    for (const SideLook& c : cases)
    {
        SCOPED_TRACE(std::string(c.species) + " facing " + std::to_string(c.facing.x) + "," +
                     std::to_string(c.facing.z));
        model = MakeModel(FullFishAnimations());
        Eyes eyes(model, c.facing, c.species);
        // 45 degrees to the fish's left of forward, in its own frame.
        eyes.Set_STATE_EYES_TURNING(0.1f, math::Vector3(std::sin(PI / 4), 0, std::cos(PI / 4)), 0.1f, -1.0f);
        Run(eyes, c.facing, 0.5f);
        EXPECT_NEAR(c.expected, Weight(model, "eyes_left"), 2e-3f);
        EXPECT_FLOAT_EQ(0.0f, Weight(model, "eyes_right"));
        EXPECT_NEAR(0.0f, Weight(model, "eyes_up") + Weight(model, "eyes_down"), 2e-3f);
        EXPECT_EQ(Eyes::STATE_EYES_TURNING, eyes.GetCurrentState());
        EXPECT_EQ(1, eyes.GetTurningDirectionsQueueSize()) << "a pause of -1 keeps the direction";
    }
}

TEST_F(EyesTest, EyePosesHoldTheirEndAtWeightZero)
{
    Eyes eyes(model, math::Vector3(0, 0, 1), "orange");
    // No frame has run yet, so the constructor alone must pause the poses and take their weight to
    // 0.
    for (const char* name : {"eyes_up", "eyes_down", "eyes_left", "eyes_right"})
    {
        auto& a = static_cast<SceneGraph::KeyFramedAnimation&>(Anim(model, name));
        EXPECT_EQ(SceneGraph::ANIMATION_PAUSED, a.GetState()) << name;
        EXPECT_NEAR(0.38f, a.GetCurrentTime(), 1e-5f) << name;
        EXPECT_FLOAT_EQ(0.0f, a.GetWeight()) << name;
    }
}

TEST_F(EyesTest, QueuedCursorLookRunsAfterTheCurrentStateThenReturnsAhead)
{
    Eyes eyes(model, math::Vector3(0, 0, 1), "orange");
    eyes.Set_STATE_LOOKING_AT_THE_POINT(0.1f, math::Vector3(0, 100, 100), 0.1f, 1.0f);
    eyes.Add_STATE_LOOKING_AT_THE_CURSOR(0.5f, 2.0f);
    Run(eyes, math::Vector3(0, 0, 1), 0.5f);
    EXPECT_EQ(Eyes::STATE_LOOKING_AT_THE_POINT, eyes.GetCurrentState());
    // 45 degrees up, held at 30: (pi/6) / (pi/3).
    EXPECT_NEAR(0.5f, Weight(model, "eyes_up"), 2e-3f);
    // At 0.5 s the point look still runs, at 1.1 s the cursor look has taken its place, and at 3.1
    // s that has ended too.
    Run(eyes, math::Vector3(0, 0, 1), 0.6f);
    EXPECT_EQ(Eyes::STATE_LOOKING_AT_THE_CURSOR, eyes.GetCurrentState());
    Run(eyes, math::Vector3(0, 0, 1), 2.0f);
    EXPECT_EQ(Eyes::STATE_EYES_TURNING, eyes.GetCurrentState());
    Run(eyes, math::Vector3(0, 0, 1), 1.0f);
    EXPECT_NEAR(1.0f, eyes.GetEyesDirection().z, 1e-3f) << "eyes ahead again";
    EXPECT_EQ(1u, eyes.GetQueueSize());
}

TEST_F(EyesTest, TurningDirectionsFollowOneAnotherByTheirPauses)
{
    Eyes eyes(model, math::Vector3(0, 0, 1), "orange");
    // x is 0.3 / sqrt(1.09), about 0.287, so the limit of 0.2 below leaves room. With pauses of
    // 0.5 s, the samples at 0.4, 0.8 and 1.5 s fall in the first direction, in the second and
    // after both.
    eyes.Set_STATE_EYES_TURNING(0.1f, math::Vector3(0.3f, 0, 1).Normalize(), 0.1f, 0.5f);
    eyes.AddNextTurningDirectionToQueue(math::Vector3(-0.3f, 0, 1).Normalize(), 0.5f);
    EXPECT_EQ(2, eyes.GetTurningDirectionsQueueSize());
    Run(eyes, math::Vector3(0, 0, 1), 0.4f);
    EXPECT_GT(eyes.GetEyesDirection().x, 0.2f);
    Run(eyes, math::Vector3(0, 0, 1), 0.4f);
    EXPECT_EQ(1, eyes.GetTurningDirectionsQueueSize());
    EXPECT_LT(eyes.GetEyesDirection().x, -0.2f);
    Run(eyes, math::Vector3(0, 0, 1), 0.7f);
    EXPECT_NEAR(0.0f, eyes.GetEyesDirection().x, 0.01f) << "the last pause ended: back to the default";
}

TEST_F(EyesTest, RequestsForAnotherStateAreLoggedAndIgnored)
{
    TestSupport::LogCapture log;
    Eyes eyes(model, math::Vector3(0, 0, 1), "orange");
    eyes.SetPointToLookAt(math::Vector3(1, 2, 3));
    EXPECT_TRUE(log.Contains("SetPointToLookAt called while state isn't STATE_LOOKING_AT_THE_POINT"));
    eyes.Set_STATE_LOOKING_AT_THE_CURSOR(0.0f, 1.0f);
    EXPECT_EQ(0, eyes.GetTurningDirectionsQueueSize());
    EXPECT_TRUE(log.Contains("GetTurningDirectionsQueueSize called while state isn't STATE_EYES_TURNING"));
    eyes.SetTurningDuration(1.0f);
    EXPECT_TRUE(log.Contains("SetEyesTurningDuration called while state isn't"));
}

TEST_F(EyesTest, SuspendedEyesLookAheadAndIgnoreScripts)
{
    Eyes eyes(model, math::Vector3(0, 0, 1), "orange");
    eyes.Set_STATE_LOOKING_AT_THE_POINT(0.1f, math::Vector3(100, 0, 100), 0.1f, 0.2f);
    Run(eyes, math::Vector3(0, 0, 1), 0.15f);
    eyes.Suspend(0.2f);
    EXPECT_EQ(-1, eyes.GetTurningDirectionsQueueSize());
    eyes.Set_STATE_LOOKING_AT_THE_CURSOR(0.1f, 1.0f);
    Run(eyes, math::Vector3(0, 0, 1), 0.5f);
    EXPECT_EQ(Eyes::STATE_EYES_TURNING, eyes.GetCurrentState());
    EXPECT_NEAR(1.0f, eyes.GetEyesDirection().z, 1e-3f);
    eyes.Resume();
    EXPECT_EQ(1, eyes.GetTurningDirectionsQueueSize());
}

TEST_F(EyesTest, SwitchedOffAnimationsFreezeTheEyes)
{
    // Must be set before the Eyes is built: the constructor would otherwise take the weights to 0,
    // and the last check expects 1.
    info->setGlobalBool("fish:TurnOffAllAnimations", true);
    Eyes eyes(model, math::Vector3(0, 0, 1), "orange");
    eyes.Set_STATE_EYES_TURNING(0.1f, math::Vector3(1, 0, 1).Normalize(), 0.1f, -1.0f);
    Run(eyes, math::Vector3(0, 0, 1), 0.5f);
    EXPECT_EQ(-1, eyes.GetTurningDirectionsQueueSize());
    EXPECT_FLOAT_EQ(1.0f, eyes.GetEyesDirection().z);
    EXPECT_FLOAT_EQ(1.0f, Weight(model, "eyes_left")) << "untouched default weight";
}
} // namespace

namespace
{
TEST_F(EyesTest, NewTurningDurationSlowsTheRunningGlideWithoutLosingItsGoal)
{
    Eyes eyes(model, math::Vector3(0, 0, 1), "orange");
    eyes.Set_STATE_LOOKING_AT_THE_POINT(0.01f, math::Vector3(-100, 0, 100), 0.1f, -1.0f);
    Run(eyes, math::Vector3(0, 0, 1), 0.2f);
    eyes.SetNextPointToLookAt(math::Vector3(100, 0, 100));
    eyes.SetTurningDuration(2.0f);
    Run(eyes, math::Vector3(0, 0, 1), 0.5f);
    // With the short times given at the start, the eyes would be at the goal by now. The second
    // run brings the total to 2.1 s, just past the 2 s. x then ends at sqrt(0.5), the full 45
    // degrees: the hold at 30 limits the pose weights, not the reported direction.
    EXPECT_LT(eyes.GetEyesDirection().x, 0.0f) << "still on its way after 0.5 s of 2";
    Run(eyes, math::Vector3(0, 0, 1), 1.6f);
    EXPECT_NEAR(std::sqrt(0.5f), eyes.GetEyesDirection().x, 1e-3f) << "arrived at the goal";
}
} // namespace
