/*
 * Runs Fins and Tail frame by frame on a model and checks how their queues of states drive the
 * animations. An entry plays its cycle, waits out its pause, then repeats if it loops or gives way
 * to the next entry or a default state. The fixture leaves both parts null until a test creates
 * them, and Run updates those that exist before the model. The species name given to Init can
 * change these rules.
 */
#include "game/fish/FinsAndTail.h"

#include "PartAnimationTestKit.h"

#include <functional>

using namespace FishPartsTest;

namespace
{
class FinsAndTailTest : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        model = MakeModel(FullFishAnimations());
    }

    // The parts first, then the model's animations, as the fish does in one frame.
    void Run(float seconds, const std::function<void()>& each = {})
    {
        // The clock carries on from run to run, so a test that measures from a request sets it to
        // 0 first.
        for (float end = time + seconds; time < end;)
        {
            if (fins)
                fins->Update(DT);
            if (tail)
                tail->Update(DT);
            model->Update(DT);
            time += DT;
            // An empty std::function tests false, and calling it would throw. The callback comes
            // last, so it sees the time and weights of the finished frame.
            if (each)
                each();
        }
    }

    Render::ModelAnimationPtr model;
    std::unique_ptr<Fins> fins;
    std::unique_ptr<Tail> tail;
    float time = 0.0f;
};

TEST_F(FinsAndTailTest, LoopingFinCycleOfHalfASecondThenHalfASecondPause)
{
    fins.reset(new Fins());
    fins->Init(model, "Fish_Sunstripe");
    EXPECT_EQ(Fins::STATE_PARALLEL_TO_THE_BODY, fins->GetState());
    // Lets the crowded pose reach full weight, so that the fade-out measured below starts from 1.
    Run(0.5f);
    ASSERT_FLOAT_EQ(1.0f, Weight(model, "plavnik_crowded"));

    fins->Set_STATE_NORMAL_MOVE(true, 2.0f, 0.5f);
    time = 0.0f;
    std::vector<float> starts, stops;
    int last = SceneGraph::ANIMATION_STOPPED;
    Run(3.5f,
        [&]
        {
            const int now = Anim(model, "plavnik_normal_move").GetState();
            if (now == SceneGraph::ANIMATION_PLAYING && last != now)
                starts.push_back(time);
            if (now == SceneGraph::ANIMATION_STOPPED && last != now)
                stops.push_back(time);
            last = now;
            if (fins->GetPhase() == 1)
            {
                EXPECT_FLOAT_EQ(1.0f, Weight(model, "plavnik_normal_move")) << "the pause keeps the weight";
            }
            if (time < 0.5f)
            {
                EXPECT_NEAR(1.0f - time / 0.5f, Weight(model, "plavnik_crowded"), 1e-4f) << time;
            }
        });
    // A cycle of 0.5 s and a pause of 0.5 s repeat every second: starts near 0, 1, 2 and 3 s,
    // stops near 0.5, 1.5 and 2.5 s. A fourth stop near 3.5 s may or may not fall inside the run,
    // hence the looser check on stops.
    ASSERT_EQ(4u, starts.size());
    ASSERT_GE(stops.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(stops[i] - starts[i], 0.5f, 2 * DT) << "one cycle at speed 2";
        EXPECT_NEAR(starts[i + 1] - stops[i], 0.5f, 3 * DT) << "the pause";
    }
    EXPECT_FLOAT_EQ(0.0f, Weight(model, "plavnik_crowded"));
    EXPECT_EQ(SceneGraph::ANIMATION_STOPPED, Anim(model, "plavnik_crowded").GetState());
    EXPECT_EQ(1u, fins->GetStateQueueSize());
}

TEST_F(FinsAndTailTest, SettingTheRunningStateFinishesTheCycleThenTheNewEntryFollows)
{
    fins.reset(new Fins());
    fins->Init(model, "Fish_Sunstripe");
    fins->Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
    Run(0.25f);
    // A request for the state already running does not cut it off: the running entry loses its
    // loop flag and the new one waits behind it. At 0.75 s the old speed still holds; at 1.15 s
    // the 1 s cycle is over and the new speed applies.
    fins->Set_STATE_NORMAL_MOVE(true, 2.0f, 0.0f);
    EXPECT_EQ(2u, fins->GetStateQueueSize());
    EXPECT_FALSE(fins->GetQueue().front().loop);
    Run(0.5f);
    EXPECT_FLOAT_EQ(1.0f, Anim(model, "plavnik_normal_move").GetSpeed()) << "the running cycle is not restarted";
    Run(0.4f);
    EXPECT_EQ(1u, fins->GetStateQueueSize());
    EXPECT_FLOAT_EQ(2.0f, Anim(model, "plavnik_normal_move").GetSpeed());
    EXPECT_EQ(SceneGraph::ANIMATION_PLAYING, Anim(model, "plavnik_normal_move").GetState());
}

TEST_F(FinsAndTailTest, NonLoopingEntriesGiveWayToTheDefaults)
{
    fins.reset(new Fins());
    fins->Init(model, "Fish_Sunstripe");
    tail.reset(new Tail());
    tail->Init(model, "Fish_Sunstripe");
    EXPECT_EQ(Tail::STATE_NORMAL_MOVE, tail->GetState());
    fins->Set_STATE_WAIT_POSE(false, 1.0f, 0.0f);
    tail->Set_STATE_WAIT_POSE(false, 1.0f, 0.0f);
    Run(2.6f);
    EXPECT_EQ(Fins::STATE_PARALLEL_TO_THE_BODY, fins->GetState());
    EXPECT_TRUE(fins->GetQueue().front().loop);
    EXPECT_EQ(Tail::STATE_NORMAL, tail->GetState());
    Run(1.1f);
    // The tail rests: its animations faded out over the rest's fade time and stopped.
    EXPECT_FLOAT_EQ(0.0f, Weight(model, "wait_pose"));
    EXPECT_EQ(SceneGraph::ANIMATION_STOPPED, Anim(model, "wait_pose").GetState());
    EXPECT_EQ(Tail::STATE_NORMAL, tail->GetState());
}

TEST_F(FinsAndTailTest, SeahorseAndTurtleRules)
{
    fins.reset(new Fins());
    fins->Init(model, "seahorse");
    EXPECT_EQ(0u, fins->GetStateQueueSize()) << "a seahorse never lies flat";
    // The queue is empty after Init, so the first update has to supply the swimming state itself.
    Run(DT);
    EXPECT_EQ(Fins::STATE_NORMAL_MOVE, fins->GetState());
    fins->Set_STATE_NORMAL_MOVE2(true, 1.0f, 0.0f);
    EXPECT_EQ(Fins::STATE_NORMAL_MOVE, fins->GetState());
    // After a trick the seahorse swims again instead of keeping the hold entry.
    fins->Suspend(0.2f);
    Run(0.3f);
    fins->Resume();
    Run(2 * DT);
    EXPECT_EQ(Fins::STATE_NORMAL_MOVE, fins->GetState());
    EXPECT_EQ(SceneGraph::ANIMATION_PLAYING, Anim(model, "plavnik_normal_move").GetState());

    Fins turtle;
    // The turtle gets a model of its own, since the seahorse has already changed the fixture's.
    // Its requests must leave the queue empty and the speed at 1.
    auto turtleModel = MakeModel(FullFishAnimations());
    turtle.Init(turtleModel, "turtle");
    turtle.Set_STATE_WAIT_POSE(true, 1.0f, 0.0f);
    turtle.Add_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
    turtle.SetNormalMoveSpeed(3.0f);
    EXPECT_EQ(0u, turtle.GetStateQueueSize());
    EXPECT_FLOAT_EQ(1.0f, Anim(turtleModel, "plavnik_normal_move").GetSpeed());
}

TEST_F(FinsAndTailTest, NormalMoveSpeedChangesWhateverStateRuns)
{
    fins.reset(new Fins());
    fins->Init(model, "Fish_Sunstripe");
    tail.reset(new Tail());
    tail->Init(model, "Fish_Sunstripe");
    fins->Set_STATE_WAIT_POSE(true, 1.0f, 0.0f);
    Run(0.1f);
    fins->SetNormalMoveSpeed(0.3f);
    tail->SetNormalMoveSpeed(0.7f);
    EXPECT_FLOAT_EQ(0.3f, Anim(model, "plavnik_normal_move").GetSpeed());
    EXPECT_FLOAT_EQ(0.7f, Anim(model, "normal_move").GetSpeed());
    // The next start of the animation takes its entry's speed again.
    fins->Set_STATE_NORMAL_MOVE(true, 1.5f, 0.0f);
    Run(DT);
    EXPECT_FLOAT_EQ(1.5f, Anim(model, "plavnik_normal_move").GetSpeed());
}

TEST_F(FinsAndTailTest, MissingFinAnimationsEndTheirCyclesOnTime)
{
    auto bare = MakeModel({{"normal_move", 1.0f}});
    Fins sparse;
    sparse.Init(bare, "Fish_Sunstripe");
    sparse.Set_STATE_WAIT_POSE(false, 1.0f, 0.0f);
    // No time passes in these updates, so a cycle without an animation must end by itself; waiting
    // for time to run out would leave the fins in the wait pose.
    for (int i = 0; i < 4; ++i)
        sparse.Update(0.0f);
    EXPECT_EQ(Fins::STATE_PARALLEL_TO_THE_BODY, sparse.GetState());
}
} // namespace
