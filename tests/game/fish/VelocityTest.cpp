/*
 * Checks how queued changes alter a speed and what distance each frame yields. Push calls add
 * entries, Update(dt) works through them in the order pushed and returns the distance covered, Get
 * gives the current speed, and Empty turns true once the last entry has ended.
 */
#include "game/fish/Velocity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
TEST(Velocity, StopAfterThirtyFromSpeedTwentyLastsTwoAndAQuarterSecondsAndCoversThirty)
{
    Velocity v(20.0f, 0.0f, 2000.0f);
    // The expected numbers fit v(t) = 20 + c * t^2 falling to 0 at T: the distance is 2/3 * 20 *
    // T, so 30 gives T = 2.25 and c = -20 / 2.25^2 = -3.9506.
    v.Push_CHANGING_METHOD_STOPPING_FUNCTION(30.0f);
    EXPECT_FLOAT_EQ(v.GetFrontDuration(), 2.25f);
    EXPECT_NEAR(v.GetFrontCoefficient(), -3.9506f, 1e-3f);
    const float dt = 1.0f / 60.0f;
    float covered = 0.0f;
    float time = 0.0f;
    // The 10 s limit ends the loop even if the stop never finishes.
    while (!v.Empty() && time < 10.0f)
    {
        covered += v.Update(dt);
        time += dt;
    }
    EXPECT_NEAR(time, 2.25f, dt);
    // The tolerance is one frame at the starting speed, 20 / 60 = 0.33.
    EXPECT_NEAR(covered, 30.0f, 20.0f * dt);
    EXPECT_FLOAT_EQ(v.Get(), 0.0f);
}

TEST(Velocity, DistancesAreTheMeanSpeedOfTheFrameAndChangesFollowInTurn)
{
    Velocity v(100.0f, 0.0f, 2000.0f);
    EXPECT_FLOAT_EQ(v.Update(0.5f), 50.0f);
    // A zero-length ease reaches its target in its first update and ends there.
    v.Push_CHANGING_METHOD_EASE(200.0f, 0.0f, 0.5f, 0.5f);
    EXPECT_FLOAT_EQ(v.Update(0.1f), 0.1f * (100.0f + 200.0f) / 2.0f);
    EXPECT_TRUE(v.Empty());
    // A hold delays the entry behind it without changing the speed.
    v.Push_CHANGING_METHOD_NONE(2.0f);
    v.Push_CHANGING_METHOD_EASE(0.0f, 1.0f, 0.5f, 0.5f);
    // 19 frames make 1.9 s, still inside the 2 s hold; the 12 below make 3.1 s, past the hold and
    // the 1 s ease together.
    for (int i = 0; i < 19; ++i)
        v.Update(0.1f);
    EXPECT_FLOAT_EQ(v.Get(), 200.0f);
    EXPECT_FALSE(v.Empty());
    for (int i = 0; i < 12; ++i)
        v.Update(0.1f);
    EXPECT_NEAR(v.Get(), 0.0f, 1e-3f);
}

// Zero or bad speeds, distances and durations must never yield a distance that is not finite:
// the fish adds it to its position.
TEST(Velocity, ZeroAndNonFiniteInputsNeverGiveANonFiniteDistance)
{
    // Static, so the lambdas below can use them without a capture and still convert to plain
    // function pointers.
    static const float nan = std::numeric_limits<float>::quiet_NaN();
    static const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float start;
        void (*push)(Velocity&);
    } cases[] = {
        {"stop from speed 0", 0.0f, [](Velocity& v) { v.Push_CHANGING_METHOD_STOPPING_FUNCTION(30.0f); }},
        {"stop over distance 0", 50.0f, [](Velocity& v) { v.Push_CHANGING_METHOD_STOPPING_FUNCTION(0.0f); }},
        {"ease of duration 0", 50.0f, [](Velocity& v) { v.Push_CHANGING_METHOD_EASE(10.0f, 0.0f, 0.0f, 0.0f); }},
        {"ease to NaN", 50.0f, [](Velocity& v) { v.Push_CHANGING_METHOD_EASE(nan, 1.0f, 0.5f, 0.5f); }},
        {"ease of NaN duration", 50.0f, [](Velocity& v) { v.Push_CHANGING_METHOD_EASE(10.0f, nan, 0.5f, 0.5f); }},
        {"set to infinity", 50.0f, [](Velocity& v) { v.Set(inf); }},
        {"stop over NaN", 50.0f, [](Velocity& v) { v.Push_CHANGING_METHOD_STOPPING_FUNCTION(nan); }},
    };
    for (const Case& c : cases)
    {
        Velocity v(c.start, 0.0f, 2000.0f);
        c.push(v);
        for (int i = 0; i < 10; ++i)
        {
            const float d = v.Update(0.1f);
            ASSERT_TRUE(std::isfinite(d)) << c.name;
            ASSERT_TRUE(std::isfinite(v.Get())) << c.name;
        }
        EXPECT_TRUE(std::isfinite(v.Update(nan))) << c.name;
    }
}
} // namespace
