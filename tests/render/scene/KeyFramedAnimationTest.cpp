/*
 * Checks keyed animations: playback states and their events, time wrapping, key lookup and the
 * blending of poses on a node. The tests move an animation with fixed Update steps in seconds,
 * then read its time, its logged events or the transform it leaves on a SceneNode. Keys are placed
 * in ticks on a channel, and AddChannel binds that channel to a node. An Update adds weight *
 * (pose - base) to the node's current transform, so the contributions of several animations
 * accumulate and ResetCurrentTransform must run before the updates of a frame.
 */
#include "render/scene/KeyFramedAnimation.h"

#include "SceneTestHelpers.h"
#include "render/scene/SceneNode.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace SceneGraph;
using SceneTest::ExpectMatrixNear;
using SceneTest::ExpectVectorNear;
using SceneTest::Translation;

namespace
{
// Writes every event of an animation as a line: "changed 1 0", "started", "finished 1 2".
class EventLog
{
  public:
    // The delegates capture this, so the log must stay at its address for as long as the animation
    // can raise events. Attach it before Play, or the first "changed" and "started" lines are
    // missed.
    explicit EventLog(Animation& animation)
    {
        animation.startedListeners.push_back(boost::make_shared<FunctionDelegate<AnimationStartedEventArgs>>(
            [this](Animation*, AnimationStartedEventArgs&) { lines.push_back("started"); }));
        // States are logged as numbers, old before new: 0 stopped, 1 playing, 2 paused. "changed 1
        // 2" is therefore a pause during play.
        animation.stateChangedListeners.push_back(boost::make_shared<FunctionDelegate<AnimationStateChangedEventArgs>>(
            [this](Animation*, AnimationStateChangedEventArgs& e)
            { lines.push_back("changed " + std::to_string(e.oldState) + " " + std::to_string(e.newState)); }));
        // The first number is 1 when the run ended at the far end and 0 when a reversed run ended
        // at the start; the second is the loop mode.
        animation.finishedListeners.push_back(boost::make_shared<FunctionDelegate<AnimationFinishedEventArgs>>(
            [this](Animation*, AnimationFinishedEventArgs& e)
            { lines.push_back("finished " + std::to_string(e.atEnd) + " " + std::to_string(e.loopMode)); }));
    }
    std::vector<std::string> lines;
};

// Runs an animation in steps of 0.25 s.
void RunSteps(Animation& animation, int steps)
{
    // 0.25 is exact in binary, so the sums carry no rounding error: four steps make exactly 1.0
    // and the fifth makes 1.25.
    for (int i = 0; i < steps; ++i)
        animation.Update(0.25f);
}

// Counts finished events through a member function, which exercises MakeDelegate where EventLog
// uses lambdas.
struct Listener
{
    int finished = 0;
    void OnFinished(Animation*, AnimationFinishedEventArgs&) { ++finished; }
};
} // namespace

// The animation lasts 30 ticks at 30 per second, so 1 s. Landing exactly on the end at step 4 does
// not finish it; the time has to pass the end, which happens at step 5 with 1.25. Ping-pong then
// keeps 1.25 and runs back: step 10 reaches 0 and step 11 reaches -0.25, where it turns again.
TEST(KeyFramedAnimationTest, LoopModesAndTheirListenerSequences)
{
    struct Case
    {
        const char* name;
        int loopMode;
        int steps;
        int state;
        // Compared with GetTime, which may lie outside 0 to the end time, as 1.25 and -0.25 do.
        float time;
        bool reversed;
        // The complete log in order: a state change comes before the "started" or "finished" that
        // belongs to it.
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"mode 0 stops at the end with time 0",
         LOOP_STOP,
         5,
         ANIMATION_STOPPED,
         0.0f,
         false,
         {"changed 0 1", "started", "changed 1 0", "finished 1 0"}},
        {"mode 1 pauses past the end",
         LOOP_PAUSE,
         5,
         ANIMATION_PAUSED,
         1.25f,
         false,
         {"changed 0 1", "started", "changed 1 2", "finished 1 1"}},
        {"mode 2 wraps the time",
         LOOP_REPEAT,
         5,
         ANIMATION_PLAYING,
         0.25f,
         false,
         {"changed 0 1", "started", "finished 1 2"}},
        {"mode 3 turns at the end",
         LOOP_PING_PONG,
         5,
         ANIMATION_PLAYING,
         1.25f,
         true,
         {"changed 0 1", "started", "finished 1 3"}},
        {"mode 3 turns again at the start",
         LOOP_PING_PONG,
         11,
         ANIMATION_PLAYING,
         -0.25f,
         false,
         {"changed 0 1", "started", "finished 1 3", "finished 0 3"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        KeyFramedAnimation animation("swim", 30.0f, 30.0f);
        EventLog log(animation);
        animation.SetLoopMode(c.loopMode);
        animation.Play();
        RunSteps(animation, c.steps);
        EXPECT_EQ(animation.GetState(), c.state);
        EXPECT_NEAR(animation.GetTime(), c.time, 1e-5f);
        EXPECT_EQ(animation.IsReversed(), c.reversed);
        EXPECT_EQ(log.lines, c.events);
    }
}

TEST(KeyFramedAnimationTest, PlayPauseStopTransitions)
{
    KeyFramedAnimation animation("a", 30.0f, 30.0f);
    EventLog log(animation);
    // Pause and Stop on a stopped animation, and the second Play below, change nothing and must
    // log nothing. Resuming from a pause logs a state change but no second "started".
    animation.Pause();
    animation.Stop();
    animation.Play();
    animation.Play();
    animation.Update(0.5f);
    animation.Pause();
    animation.Play();
    animation.Stop();
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"changed 0 1", "started", "changed 1 2", "changed 2 1", "changed 1 0"}));
    EXPECT_EQ(animation.GetTime(), 0.0f);

    Listener listener;
    animation.finishedListeners.push_back(MakeDelegate(&listener, &Listener::OnFinished));
    animation.Play();
    // Nine steps are 2.25 s. With the default repeat mode the time passes the end at step 5, wraps
    // to 0.25, and passes it again at step 9, hence two finishes; ping-pong would give one.
    RunSteps(animation, 9);
    EXPECT_EQ(listener.finished, 2);

    // A clone takes over the playing state but not the listeners, so its events do not reach those
    // of the source.
    AnimationPtr copy = animation.Clone();
    EXPECT_TRUE(copy->finishedListeners.empty());
    EXPECT_EQ(copy->GetState(), ANIMATION_PLAYING);
}

TEST(KeyFramedAnimationTest, SpeedDirectionFramesAndTickRate)
{
    KeyFramedAnimation animation("a", 30.0f, 30.0f);
    // A negative speed is split into a magnitude and a direction. Unlike SetReversed on a fresh
    // animation below, it leaves the time at 0 instead of moving it to the end.
    animation.SetSpeed(-2.0f);
    EXPECT_EQ(animation.GetSpeed(), 2.0f);
    EXPECT_TRUE(animation.IsReversed());
    EXPECT_EQ(animation.GetTime(), 0.0f);

    KeyFramedAnimation reversed("b", 30.0f, 30.0f);
    reversed.SetReversed(true);
    EXPECT_FLOAT_EQ(reversed.GetTime(), 1.0f);

    // A tick rate of 0 cannot be divided by; the end time is then 1 s, even with 40 ticks.
    KeyFramedAnimation oneSecond("c", 40.0f, 0.0f);
    EXPECT_FLOAT_EQ(oneSecond.GetEndTime(), 1.0f);

    // Frames wrap at the duration: 45 modulo 30 is 15, and 15 ticks at 30 per second are 0.5 s.
    animation.SetFrame(45);
    EXPECT_FLOAT_EQ(animation.GetTime(), 0.5f);
    // GetCurrentTime stays within 0 and the end time, so -1 reads as 0 and 7 reads as 1.
    animation.SetTime(-1.0f);
    EXPECT_EQ(animation.GetCurrentTime(), 0.0f);
    animation.SetTime(7.0f);
    EXPECT_FLOAT_EQ(animation.GetCurrentTime(), 1.0f);
    EXPECT_FLOAT_EQ(animation.GetProgress(), 1.0f);
    animation.SetWeight(-0.5f);
    EXPECT_EQ(animation.GetWeight(), 0.5f);
}

TEST(KeyFramedAnimationTest, ZeroDurationEndsEveryLoopAndFrame)
{
    // Durations that leave no whole frame, combined with a tick rate of 0. Time must stay finite
    // and in range even after a step of 1000 s.
    const float durations[] = {0.0f, 0.4f, -3.0f};
    for (float duration : durations)
    {
        SCOPED_TRACE(duration);
        KeyFramedAnimation animation("empty", duration, 0.0f);
        animation.SetLoopMode(LOOP_REPEAT);
        animation.Play();
        animation.Update(0.25f);
        animation.Update(1000.0f);
        EXPECT_GE(animation.GetTime(), 0.0f);
        EXPECT_LE(animation.GetTime(), animation.GetEndTime());
        // Round(duration) is 0 for all three: the frame falls back to 0.
        animation.SetFrame(7);
        EXPECT_EQ(animation.GetTime(), 0.0f);
        animation.SetReversed(true);
        animation.Update(0.25f);
        EXPECT_TRUE(std::isfinite(animation.GetTime()));
    }

    // A huge step on a tiny duration wraps at once instead of subtracting pass by pass.
    KeyFramedAnimation tiny("tiny", 1.0f, 1.0e6f);
    // The animation lasts 1 / 1e6 s and the step is 1e6 s, so a subtracting loop would need about
    // 1e12 passes and the test would appear to hang.
    tiny.Play();
    tiny.Update(1.0e6f);
    EXPECT_GE(tiny.GetTime(), 0.0f);
    EXPECT_LE(tiny.GetTime(), tiny.GetEndTime());
}

// The expected index is that of the last key at or before t, or 0 when t precedes them all. The
// guess takes t as an index: for {0, 3, 6, 9, 12} and t = 2 it is key 2, whose time 6 is too late,
// so the search goes down to 0.
TEST(KeyFramedAnimationTest, FindKeyGuessesOneKeyPerTickThenSearches)
{
    struct Case
    {
        const char* name;
        std::vector<float> times;
        float t;
        size_t expected;
    };
    const Case cases[] = {
        {"guess accepted", {0, 1, 2, 3}, 2.5f, 2},
        {"guess beyond hi, search", {0, 10, 20}, 15.0f, 1},
        {"guess at hi", {0, 1, 2, 3}, 3.0f, 3},
        {"after the last key", {0, 1, 2, 3}, 9.0f, 3},
        {"before the first key", {1, 2, 3, 4}, 0.5f, 0},
        {"negative time", {0, 1, 2, 3}, -2.0f, 0},
        {"guess too early, search up", {0, 0.2f, 0.4f, 0.6f, 5.0f}, 0.5f, 2},
        {"guess too late, search down", {0, 3, 6, 9, 12}, 2.0f, 0},
        {"two keys", {0, 10}, 10.0f, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The upper bound is inclusive, so the list needs at least one key; size() - 1 would wrap
        // around on an empty one.
        EXPECT_EQ(KeyFramedAnimationChannel::FindKey(c.times, 0, c.times.size() - 1, c.t), c.expected);
    }
}

TEST(KeyFramedAnimationTest, TrackValueWrapsFromTheLastKeyToTheFirst)
{
    KeyFramedAnimation animation("a", 20.0f, 1.0f);
    KeyFramedAnimationChannel channel("n", &animation);
    // Keys are added out of order on purpose; SortKeys has to run before Evaluate.
    channel.AddPositionKey(10.0f, math::Vector3(10, 0, 0));
    channel.AddPositionKey(0.0f, math::Vector3(0, 0, 0));
    channel.AddScalingKey(0.0f, math::Vector3(1, 1, 1));
    channel.SortKeys();
    // Past the last key the track heads for the first key, placed one duration later: from x = 10
    // at tick 10 to x = 0 at tick 20, so tick 15 is halfway and gives 5.
    ExpectVectorNear(channel.Evaluate(15.0f).GetTranslation(), math::Vector3(5, 0, 0));
    ExpectVectorNear(channel.Evaluate(5.0f).GetTranslation(), math::Vector3(5, 0, 0));

    // Without scalings the node collapses: scale (0, 0, 0).
    KeyFramedAnimationChannel rotationOnly("r", &animation);
    rotationOnly.AddRotationKey(0.0f, math::Quaternion());
    // The rotation is the identity, so the diagonal shows the scale alone.
    const math::Matrix4 m = rotationOnly.Evaluate(0.0f);
    EXPECT_EQ(m.m[0], 0.0f);
    EXPECT_EQ(m.m[5], 0.0f);
    EXPECT_EQ(m.m[10], 0.0f);
}

TEST(KeyFramedAnimationTest, HalfWeightsGiveTheMeanOfTwoPoses)
{
    SceneNode node("n", nullptr, NODE_TYPE_PLAIN);
    node.SetLocalTransform(Translation(1, 1, 1));
    const math::Matrix4 m1 = Translation(4, 0, 0);
    const math::Matrix4 m2 = Translation(0, 8, 2);

    auto make = [&](const std::string& name, const math::Matrix4& pose)
    {
        auto animation = boost::make_shared<KeyFramedAnimation>(name, 10.0f, 10.0f);
        // The channel gets a plain pointer to its animation and does not keep it alive; the
        // returned animation must outlive its use.
        auto channel = boost::make_shared<KeyFramedAnimationChannel>("n", animation.get());
        channel->AddTransformKey(0.0f, pose);
        animation->AddChannel(&node, channel);
        animation->SetWeight(0.5f);
        return animation;
    };
    auto first = make("first", m1);
    auto second = make("second", m2);

    // Neither animation is played, yet both pose the node. For x: 1 + 0.5 * (4 - 1) + 0.5 * (0 -
    // 1) = 2. The weights sum to 1, so the base cancels out and the mean of the two poses remains.
    node.ResetCurrentTransform();
    first->Update(0.1f);
    second->Update(0.1f);
    ExpectMatrixNear(node.GetCurrentTransform(), Translation(2, 4, 1));

    // Weight 0 leaves the node as it is, yet the time still advances.
    first->SetWeight(0.0f);
    // The earlier Update ran while stopped and did not move the time, so the 0.3 expected below
    // comes from this one step.
    first->Play();
    node.ResetCurrentTransform();
    first->Update(0.3f);
    ExpectMatrixNear(node.GetCurrentTransform(), node.GetLocalTransform());
    EXPECT_FLOAT_EQ(first->GetTime(), 0.3f);
}

// Every animation of weight 1 keeps posing its nodes while stopped, adding its pose at time 0
// minus the node's base. A half-turned node therefore stays turned only when the time-0 keys
// carry the turn; keys of the unturned pose add diag(2, 0, 2) each, and a few such animations
// stretch the node across the picture.
TEST(KeyFramedAnimationTest, StoppedAnimationsHoldAHalfTurnedNodeOnlyWithTheTurnInTheirKeys)
{
    const math::Vector3 rest(0.5f, 0.25f, -1.0f);
    // The translation sits in the last row. It equals the position key, so the position difference
    // is zero and only the rotation can disturb the node.
    math::Matrix4 base(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, rest.x, rest.y, rest.z, 1);
    struct Case
    {
        const char* name;
        math::Quaternion restRotation;
        math::Matrix4 expected;
    };
    const Case cases[] = {
        {"keys carry the half turn about y", math::Quaternion(0, 1, 0, 0), base},
        {"keys of the unturned pose", math::Quaternion(),
         math::Matrix4(7, 0, 0, 0, 0, 1, 0, 0, 0, 0, 7, 0, rest.x, rest.y, rest.z, 1)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SceneNode node("eye", nullptr, NODE_TYPE_PLAIN);
        node.SetLocalTransform(base);
        std::vector<boost::shared_ptr<KeyFramedAnimation>> animations;
        for (const char* name : {"look_up", "look_down", "look_left", "look_right"})
        {
            auto animation = boost::make_shared<KeyFramedAnimation>(name, 10.0f, 25.0f);
            auto channel = boost::make_shared<KeyFramedAnimationChannel>("eye", animation.get());
            channel->AddPositionKey(0.0f, rest);
            channel->AddScalingKey(0.0f, math::Vector3(1, 1, 1));
            channel->AddRotationKey(0.0f, c.restRotation);
            // A tilt of about 28.6 degrees that must not show. Were the stopped time to advance,
            // the 0.04 s step would be one tick at 25 per second and would mix part of this key
            // into the pose.
            channel->AddRotationKey(10.0f, math::Quaternion(0, 0.24740396f, 0, 0.96891242f));
            animation->AddChannel(&node, channel);
            animations.push_back(animation);
        }
        node.ResetCurrentTransform();
        for (const auto& animation : animations)
            animation->Update(0.04f);
        ExpectMatrixNear(node.GetCurrentTransform(), c.expected);
    }
}
