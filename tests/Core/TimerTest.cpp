/*
 * Checks the elapsed time a timer reports against a clock that the test moves by hand, so no real
 * waiting is involved. The first test plays lists of reset, pause, resume and advance steps and
 * compares the running seconds at the end. The second turns the clock back behind the timer's
 * start and reads the timer from a separate thread.
 */
#include "Core/Timer.h"

#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// One timer on a clock that moves only when told; the steps run in order.
struct Step
{
    enum Kind
    {
        RESET,
        PAUSE,
        RESUME,
        ADVANCE_MS,
    } kind;
    // Read for ADVANCE_MS alone; the other kinds carry 0 here.
    double milliseconds;
};
} // namespace

TEST(TimerTest, ElapsedLeavesOutThePausedStretches)
{
    struct Case
    {
        const char* name;
        std::vector<Step> steps;
        float seconds;
    };
    // Time that passes between a pause and its resume is left out: "one pause" advances 10 + 3000
    // + 5 ms and expects 10 + 5 = 15 ms.
    const Case cases[] = {
        {"plain", {{Step::RESET, 0}, {Step::ADVANCE_MS, 20}}, 0.020f},
        {"one pause", {{Step::RESET, 0}, {Step::ADVANCE_MS, 10}, {Step::PAUSE, 0}, {Step::ADVANCE_MS, 3000},
                       {Step::RESUME, 0}, {Step::ADVANCE_MS, 5}},
         0.015f},
        {"two pauses add up",
         {{Step::RESET, 0}, {Step::PAUSE, 0}, {Step::ADVANCE_MS, 100}, {Step::RESUME, 0}, {Step::ADVANCE_MS, 4},
          {Step::PAUSE, 0}, {Step::ADVANCE_MS, 50}, {Step::RESUME, 0}, {Step::ADVANCE_MS, 6}},
         0.010f},
        {"a reset forgets the pauses",
         {{Step::RESET, 0}, {Step::PAUSE, 0}, {Step::ADVANCE_MS, 100}, {Step::RESUME, 0}, {Step::RESET, 0},
          {Step::ADVANCE_MS, 7}},
         0.007f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh pair, and the clock is declared first so that it outlives the
        // timer.
        TestSupport::ManualClock clock;
        Core::Timer timer;
        for (const Step& step : c.steps)
        {
            switch (step.kind)
            {
            case Step::RESET:
                timer.Reset();
                break;
            case Step::PAUSE:
                timer.Pause();
                break;
            case Step::RESUME:
                timer.Resume();
                break;
            case Step::ADVANCE_MS:
                clock.AdvanceMs(step.milliseconds);
                break;
            }
        }
        EXPECT_NEAR(c.seconds, timer.GetElapsed(), 1e-6f);
    }
}

TEST(TimerTest, ACounterThatRunsBackwardsCountsOneHundredthOfASecond)
{
    TestSupport::ManualClock clock;
    EXPECT_LT(Core::TicksToSeconds(2000000, 1000000), 0.0f) << "a negative difference stays negative";
    Core::Timer timer;
    timer.Reset();
    // Puts the clock 5000000 ticks before the reading that Reset took, so the raw difference is
    // negative.
    clock.SetNow(clock.Now() - 5000000);
    // On a thread of its own: the timer pins the thread that asks to one processor.
    float backwards = 0.0f;
    float still = 0.0f;
    std::thread([&] {
        backwards = timer.GetElapsed();
        // Back to the reading at Reset: the difference is now exactly zero, and 0.01 is still
        // expected.
        clock.SetNow(clock.Now() + 5000000);
        still = timer.GetElapsed();
    }).join();
    EXPECT_FLOAT_EQ(0.01f, backwards);
    EXPECT_FLOAT_EQ(0.01f, still) << "a counter that has not moved counts the same";
}
