/*
 * Drives Tween and SmoothChangable with hand-picked time steps and compares the values they
 * produce with numbers worked out by hand. A tween writes through the pointer it was given,
 * already at construction when it starts running, and Update returns how much of the step it used.
 * Its state carries over from one Update to the next, so the order of the calls in a test is part
 * of what is checked. SmoothChangable keeps its value inside and needs ChangeTo before Update has
 * an effect.
 */
#include "Core/math/Tween.h"

#include "Core/FPoint.h"
#include "Core/math/SmoothChangable.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using Tween::Easing::linear;

namespace
{

typedef Tween::Tween<float> FloatTween;

// A 1 s tween from 0 to 10, linear, started at the given time.
struct Scenario
{
    // Declared before tween because the tween's constructor writes to it: with a start time of 0.3
    // it is already 3, and a later initialiser would put it back to 0.
    float value = 0.0f;
    FloatTween tween;

    explicit Scenario(int mode, float startTime = 0.0f, float delay = 0.0f, float duration = 1.0f)
        : tween(&value, 10.0f, linear, startTime, duration, delay, mode, true)
    {
    }
};

} // namespace

TEST(TweenTest, OncePlaysToTheEndAndFinishes)
{
    Scenario s(Tween::REPEAT_ONCE);
    EXPECT_EQ(0.0f, s.value);
    EXPECT_FLOAT_EQ(0.5f, s.tween.Update(0.5f));
    EXPECT_FLOAT_EQ(5.0f, s.value);
    // Only the part of the step that was needed is consumed.
    EXPECT_FLOAT_EQ(0.5f, s.tween.Update(0.7f));
    EXPECT_EQ(10.0f, s.value);
    EXPECT_TRUE(s.tween.IsFinished());
    EXPECT_FALSE(s.tween.IsRunning());

    // 99 stands for a value the owner has set since: a finished tween consumes nothing and leaves
    // it alone, and Resume does not wake it, while Restart does.
    s.value = 99.0f;
    EXPECT_EQ(0.0f, s.tween.Update(0.1f));
    EXPECT_EQ(99.0f, s.value);
    s.tween.Resume();
    EXPECT_FALSE(s.tween.IsRunning());

    s.tween.Restart();
    EXPECT_EQ(0.0f, s.value);
    EXPECT_TRUE(s.tween.IsRunning());
    EXPECT_FALSE(s.tween.IsFinished());
    s.tween.Update(0.25f);
    EXPECT_FLOAT_EQ(2.5f, s.value);
}

TEST(TweenTest, StopAndResume)
{
    Scenario s(Tween::REPEAT_ONCE);
    s.tween.Update(0.2f);
    s.tween.Stop();
    EXPECT_EQ(0.0f, s.tween.Update(0.3f));
    EXPECT_FLOAT_EQ(2.0f, s.value);
    s.tween.Resume();
    EXPECT_TRUE(s.tween.IsRunning());
    s.tween.Update(0.3f);
    EXPECT_FLOAT_EQ(5.0f, s.value);

    // Created stopped: nothing is written until resumed.
    float v = 3.0f;
    FloatTween stopped(&v, 10.0f, linear, 0.5f, 1.0f, 0.0f, Tween::REPEAT_ONCE, false);
    EXPECT_EQ(3.0f, v);
    stopped.Resume();
    // The range starts at the 3 found in v, so half of the way to 10 is 3 + 3.5 = 6.5; a step of 0
    // is enough to write it.
    stopped.Update(0.0f);
    EXPECT_FLOAT_EQ(6.5f, v);
}

TEST(TweenTest, StepScenarios)
{
    struct Case
    {
        const char* name;
        int mode;
        float startTime;
        std::vector<float> steps;
        float value;
        float returned; // of the last step
        bool finished;
    };
    // Looping: 0.5 + 3.0 = 3.5 wraps to 0.5, and 0.2 - 2.5 = -2.3 wraps to 0.7, but exactly 1
    // stays at the end and gives 10. Ping-pong: 0.5 + 2.9 = 3.4 passes three ends, an odd number,
    // so 0.4 is counted on the way back, 10 - 4 = 6.
    const Case cases[] = {
        {"start time written at construction", Tween::REPEAT_ONCE, 0.3f, {}, 3.0f, 0.0f, false},
        {"loop: one step of 1.2 s", Tween::REPEAT_LOOP, 0.0f, {1.2f}, 2.0f, 1.2f, false},
        {"loop: f = 3.5 wraps with fmod", Tween::REPEAT_LOOP, 0.5f, {3.0f}, 5.0f, 3.0f, false},
        {"loop: exactly one period", Tween::REPEAT_LOOP, 0.0f, {0.5f, 0.5f}, 10.0f, 0.5f, false},
        {"loop: backwards below the start", Tween::REPEAT_LOOP, 0.2f, {-0.5f}, 7.0f, -0.5f, false},
        {"loop: backwards more than a period", Tween::REPEAT_LOOP, 0.2f, {-2.5f}, 7.0f, -2.5f, false},
        {"ping-pong: from 0.9 by 0.3 reverses", Tween::REPEAT_PING_PONG, 0.9f, {0.3f}, 8.0f, 0.3f, false},
        {"ping-pong: two ends in one step keep the direction",
         Tween::REPEAT_PING_PONG,
         0.5f,
         {2.0f},
         5.0f,
         2.0f,
         false},
        {"ping-pong: three ends reverse", Tween::REPEAT_PING_PONG, 0.5f, {2.9f}, 6.0f, 2.9f, false},
        {"ping-pong: mirrored at the start", Tween::REPEAT_PING_PONG, 0.2f, {-0.5f}, 3.0f, -0.5f, false},
        {"ping-pong: back and forth", Tween::REPEAT_PING_PONG, 0.0f, {0.75f, 0.5f, 0.5f}, 2.5f, 0.5f, false},
        {"once: backwards stops at the start", Tween::REPEAT_ONCE, 0.4f, {-1.0f}, 0.0f, -0.4f, false},
        {"unknown mode plays once", 7, 0.0f, {1.5f}, 10.0f, 1.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario s(c.mode, c.startTime);
        // Stays 0 for the case without steps, which checks only what construction wrote.
        float returned = 0.0f;
        for (float dt : c.steps)
            returned = s.tween.Update(dt);
        EXPECT_NEAR(c.value, s.value, 1e-5f);
        EXPECT_NEAR(c.returned, returned, 1e-6f);
        EXPECT_EQ(c.finished, s.tween.IsFinished());
        EXPECT_EQ(!c.finished, s.tween.IsRunning());
    }
}

TEST(TweenTest, PingPongReversalMovesTheStart)
{
    Scenario s(Tween::REPEAT_PING_PONG, 0.9f);
    s.tween.Update(0.3f); // elapsed 0.2, now running from 10 to 0
    s.tween.Update(0.3f);
    EXPECT_NEAR(5.0f, s.value, 1e-5f);
    // Restart goes back to the end the tween last left from.
    s.tween.Restart();
    EXPECT_EQ(10.0f, s.value);
    // The turned range outlives the restart: 0.25 of the way from 10 to 0 is 7.5, where the
    // original range would give 2.5.
    s.tween.Update(0.25f);
    EXPECT_NEAR(7.5f, s.value, 1e-5f);
}

TEST(TweenTest, DelaySwallowsWholeSteps)
{
    Scenario s(Tween::REPEAT_ONCE, 0.0f, 0.5f);
    s.value = 42.0f;
    EXPECT_EQ(0.0f, s.tween.Update(0.8f));
    EXPECT_EQ(42.0f, s.value); // untouched while delayed, and the extra 0.3 s is not carried over
    EXPECT_TRUE(s.tween.IsRunning());
    EXPECT_FLOAT_EQ(0.25f, s.tween.Update(0.25f));
    EXPECT_FLOAT_EQ(2.5f, s.value);
    // The delay is not restored by Restart.
    s.tween.Restart();
    // Half a second moves the value at once; a delay of 0.5 in force again would have swallowed
    // this step.
    s.tween.Update(0.5f);
    EXPECT_FLOAT_EQ(5.0f, s.value);
}

TEST(TweenTest, NonPositiveDurationNeverEnds)
{
    for (float duration : {0.0f, -2.0f})
    {
        SCOPED_TRACE(duration);
        Scenario s(Tween::REPEAT_ONCE, 0.0f, 0.0f, duration);
        // With an end to reach, a tween that plays once would use at most its duration; here the
        // whole step is used.
        EXPECT_FLOAT_EQ(1000.0f, s.tween.Update(1000.0f));
        EXPECT_LT(s.value, 1e-30f);
        EXPECT_FALSE(s.tween.IsFinished());
        EXPECT_TRUE(s.tween.IsRunning());
    }
}

TEST(TweenTest, TheOwnerChangesRangeEasingAndDurationBetweenRuns)
{
    // A 1 s linear tween from 0 to 10, then changed and restarted: each change shows at 0.5 s.
    struct Case
    {
        const char* name;
        std::function<void(FloatTween&)> change;
        float atHalf;
        bool finishedAfterOne; // at 1.1 s
    };
    const Case cases[] = {
        {"unchanged", [](FloatTween&) {}, 5.0f, true},
        {"range 20 to 40", [](FloatTween& t) { t.SetRange(20.0f, 40.0f); }, 30.0f, true},
        {"quadratic in", [](FloatTween& t) { t.SetEasing(Tween::Easing::iquad); }, 2.5f, true},
        {"two seconds", [](FloatTween& t) { t.SetDuration(2.0f); }, 2.5f, false},
        {"no end", [](FloatTween& t) { t.SetDuration(0.0f); }, 0.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Scenario s(Tween::REPEAT_ONCE);
        // Runs past the 1 s end, so each change is made to a finished tween and shows after
        // Restart.
        s.tween.Update(2.0f);
        ASSERT_TRUE(s.tween.IsFinished());
        c.change(s.tween);
        s.tween.Restart();
        s.tween.Update(0.5f);
        // Half a second is a quarter of a 2 s run, 2.5, the same number that the squared curve
        // gives at half way, 0.25 of 10.
        EXPECT_NEAR(c.atHalf, s.value, 1e-4f);
        s.tween.Update(0.6f);
        EXPECT_EQ(c.finishedAfterOne, s.tween.IsFinished());
    }
}

TEST(TweenTest, CarriesAnyCallableAndEmptyOneThrows)
{
    float v = 0.0f;
    int calls = 0;
    // The lambda counts through a reference, so the count is shared however often the function
    // object is copied.
    FloatTween counted(
        &v, 4.0f,
        [&calls](float t)
        {
            ++calls;
            return t * t;
        },
        0.0f, 2.0f);
    EXPECT_EQ(1, calls); // the constructor's Update(0)
    counted.Update(1.0f);
    EXPECT_EQ(2, calls);
    EXPECT_FLOAT_EQ(1.0f, v);

    float w = 1.0f;
    // Created stopped because a running tween calls its easing in the constructor, and the empty
    // function would throw there already.
    FloatTween stopped(&w, 4.0f, Tween::EasingFunction(), 0.0f, 1.0f, 0.0f, Tween::REPEAT_ONCE, false);
    stopped.Resume();
    EXPECT_THROW(stopped.Update(2.0f), std::bad_function_call);
    // The flags advanced before the call, the target was not written.
    EXPECT_TRUE(stopped.IsFinished());
    EXPECT_EQ(1.0f, w);
}

TEST(TweenTest, PointTweenStartTargetAndReverse)
{
    FPoint p(0, 0);
    Tween::Tween<FPoint> tween(&p, FPoint(10, 20), linear, 0.0f, 1.0f);
    tween.Update(0.5f);
    EXPECT_EQ(FPoint(5, 10), p);

    // SetStart keeps the end: the remaining half now runs from (2, 2) towards (10, 20).
    tween.SetStart(2, 2);
    tween.Update(0.0f);
    EXPECT_EQ(FPoint(6, 11), p);

    tween.SetTarget(FPoint(2, 4));
    tween.Update(0.0f);
    EXPECT_EQ(FPoint(2, 3), p);

    // Reverse keeps elapsed: half way back is still half way.
    tween.SetTarget(FPoint(10, 20));
    tween.Reverse();
    // Now from (10, 20) to (2, 2): at 0.75 that is x = 10 - 6 = 4 and y = 20 - 13.5 = 6.5.
    tween.Update(0.25f);
    EXPECT_FLOAT_EQ(4.0f, p.x);
    EXPECT_FLOAT_EQ(6.5f, p.y);
    tween.Update(1.0f);
    EXPECT_EQ(FPoint(2, 2), p);
    EXPECT_TRUE(tween.IsFinished());

    tween.Restart();
    EXPECT_EQ(FPoint(10, 20), p);
}

TEST(TweenTest, PointTweenPingPongUsesTheCurve)
{
    FPoint p(0, 0);
    Tween::Tween<FPoint> tween(&p, FPoint(8, -8), Tween::Easing::iquad, 0.5f, 1.0f, 0.0f, Tween::REPEAT_PING_PONG);
    EXPECT_EQ(FPoint(2, -2), p);
    tween.Update(0.75f); // past the end by 0.25: reversed, iquad(0.25) of the way back
    // The curve is applied to the progress of the way back, 0.25 squared; running the outward
    // curve backwards from 0.75 would give 4.5 instead of 7.5.
    EXPECT_FLOAT_EQ(8.0f - 8.0f * 0.0625f, p.x);
    EXPECT_FLOAT_EQ(-8.0f + 8.0f * 0.0625f, p.y);
}

TEST(SmoothChangableTest, PointEasesToItsTarget)
{
    SmoothChangable<FPoint> point(FPoint(0, 0), 2.0f, 0.2f, 0.2f, false);
    EXPECT_FALSE(point.IsChanging());
    point.Update(1.0f);
    EXPECT_EQ(FPoint(0, 0), point.GetValue());

    point.ChangeTo(FPoint(10, 20));
    EXPECT_TRUE(point.IsChanging());
    point.Update(0.2f); // progress 0.1 -> ease 0.03125
    // The number fits a speed that rises over the first 0.2 of the time and falls over the last
    // 0.2, with a peak of 1 / 0.8 = 1.25: 1.25 * 0.1 * 0.1 / 0.4 = 0.03125.
    EXPECT_FLOAT_EQ(0.3125f, point.GetValue().x);
    EXPECT_FLOAT_EQ(0.625f, point.GetValue().y);
    point.Update(0.8f); // progress 0.5
    EXPECT_FLOAT_EQ(5.0f, point.GetValue().x);
    point.Update(5.0f); // limited to 1: exactly the target
    EXPECT_EQ(FPoint(10, 20), point.GetValue());
    EXPECT_FALSE(point.IsChanging());

    // Duration 0 becomes 0.0001: one update of that length arrives.
    SmoothChangable<FPoint> instant(FPoint(1, 1), 0.0f, 0.5f, 0.5f, false);
    instant.ChangeTo(FPoint(3, 3));
    instant.Update(0.0001f);
    EXPECT_EQ(FPoint(3, 3), instant.GetValue());

    // Shares outside 0..1 are clamped; with both at 0 the curve is linear.
    SmoothChangable<FPoint> clamped(FPoint(0, 0), 1.0f, -3.0f, -1.0f, false);
    clamped.ChangeTo(FPoint(4, 0));
    clamped.Update(0.25f);
    EXPECT_FLOAT_EQ(1.0f, clamped.GetValue().x);
}

TEST(SmoothChangableTest, RestartFlagDecidesWhereANewChangeStarts)
{
    SmoothChangable<float> plain(0.0f, 2.0f, 0.0f, 0.0f, false);
    plain.ChangeTo(10.0f);
    plain.Update(1.0f);
    EXPECT_FLOAT_EQ(5.0f, plain.GetValue());
    plain.ChangeTo(20.0f); // starts over from 5
    plain.Update(1.0f);
    EXPECT_FLOAT_EQ(12.5f, plain.GetValue());

    SmoothChangable<float> keeping(0.0f, 2.0f, 0.0f, 0.0f, true);
    keeping.ChangeTo(10.0f);
    keeping.Update(1.0f);
    keeping.ChangeTo(20.0f); // keeps start 0 and progress 0.5
    // No time passes, yet the value goes from 5 to 10, because progress 0.5 is now applied to the
    // range 0 to 20.
    keeping.Update(0.0f);
    EXPECT_FLOAT_EQ(10.0f, keeping.GetValue());

    keeping.SetValue(3.0f);
    EXPECT_FALSE(keeping.IsChanging());
    EXPECT_EQ(3.0f, keeping.GetValue());
}
