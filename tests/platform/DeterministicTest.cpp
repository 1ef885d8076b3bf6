/*
 * Checks that the deterministic mode fixes the wall clock and the random sequences, and that both
 * go back to normal without it. The mode reaches across threads, so the fixture resets it after
 * each test. Random numbers are drawn on the test's own thread and on threads started after the
 * mode is set, since a new thread has to pick up the seed by itself.
 */
#include "platform/Deterministic.h"
#include "platform/Random.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <thread>

using Platform::DeterministicMode;

namespace
{
// Every test leaves the mode off, as a player's run has it.
class DeterministicTest : public ::testing::Test
{
  protected:
    void TearDown() override { Platform::SetDeterministicMode(DeterministicMode()); }

    // The default clock is 2026-01-01 00:00:00 UTC in Unix seconds.
    static DeterministicMode Enabled(unsigned int seed, int64_t clock = 1767225600)
    {
        DeterministicMode mode;
        mode.enabled = true;
        mode.seed = seed;
        mode.wallClockStart = clock;
        return mode;
    }
};

std::vector<int> Draws(int count)
{
    std::vector<int> values;
    for (int i = 0; i < count; ++i)
        values.push_back(Platform::Random());
    return values;
}
} // namespace

TEST_F(DeterministicTest, TheWallClockIsSetAndMovedOnlyInDeterministicMode)
{
    // Had the 5 been taken, the clock would read 5 and fall far below the real time. The second of
    // slack covers two readings on either side of a tick.
    Platform::SetWallClock(5);
    EXPECT_GE(Platform::WallClockNow(), static_cast<int64_t>(std::time(nullptr)) - 1) << "off: the real date";

    Platform::SetDeterministicMode(Enabled(1, 1773582302)); // 2026-03-15 13:45:02 UTC
    EXPECT_EQ(1773582302, Platform::WallClockNow());
    EXPECT_EQ(1773582302, Platform::WallClockNow()) << "the clock does not run by itself";
    const std::tm fields = Platform::WallClockCalendar();
    EXPECT_EQ(2026, fields.tm_year + 1900);
    EXPECT_EQ(3, fields.tm_mon + 1);
    EXPECT_EQ(15, fields.tm_mday);
    EXPECT_EQ(13, fields.tm_hour) << "UTC, whatever the machine's zone";
    EXPECT_EQ(45, fields.tm_min);

    Platform::AdvanceWallClock(3600 * 24 * 3);
    EXPECT_EQ(1773582302 + 3600 * 24 * 3, Platform::WallClockNow());
    Platform::SetWallClock(100);
    EXPECT_EQ(100, Platform::WallClockNow());
    // Steps may be negative: 100 - 40 gives 60.
    Platform::AdvanceWallClock(-40);
    EXPECT_EQ(60, Platform::WallClockNow());
}

TEST_F(DeterministicTest, OneSeedGivesTheSameSequencesOnEveryRun)
{
    // Two runs: the engine generator, a thread started afterwards, and the C library's generator
    // behind Lua's math.random all repeat.
    auto run = [this](unsigned int seed) {
        // Each run starts from the same leftovers, so if setting the mode reseeded nothing, seeds
        // 2024 and 2025 would give equal lists and the last comparison would fail.
        Platform::SeedRandom(999); // what an earlier run left behind
        std::srand(12345);
        Platform::SetDeterministicMode(Enabled(seed));
        std::vector<int> values = Draws(50);
        std::vector<int> onThread;
        std::thread([&onThread] { onThread = Draws(20); }).join();
        values.insert(values.end(), onThread.begin(), onThread.end());
        for (int i = 0; i < 20; ++i)
            values.push_back(std::rand());
        return values;
    };
    const std::vector<int> first = run(2024);
    EXPECT_EQ(first, run(2024));
    EXPECT_NE(first, run(2025)) << "another seed, another sequence";

    Platform::SetDeterministicMode(Enabled(2024));
    std::vector<int> onThread;
    std::thread([&onThread] { onThread = Draws(5); }).join();
    // Restarts this thread's generator, so its first five draws are the ones the new thread must
    // have made.
    Platform::SeedRandom(2024);
    EXPECT_EQ(Draws(5), onThread) << "a new thread starts from the seed";
}

TEST_F(DeterministicTest, OffThreadsStartAsIfSeededWithOne)
{
    // Switched on and off again first, so that a seed of 2024 lingering for new threads would show
    // in the first draw.
    Platform::SetDeterministicMode(Enabled(2024));
    Platform::SetDeterministicMode(DeterministicMode());
    int first = -1;
    std::thread([&first] { first = Platform::Random(); }).join();
    EXPECT_EQ(41, first);
    EXPECT_FLOAT_EQ(0.25f, Platform::FrameSeconds(0.25f)) << "off: the measured frame time";
}

TEST_F(DeterministicTest, PinningAThreadDrawsNothingFromItsGenerator)
{
    // A backwards counter pins the thread; in deterministic mode that must not shift the game's
    // random sequence. On a thread of its own, so the test's thread stays free.
    Platform::SetDeterministicMode(Enabled(5));
    std::vector<int> afterPin;
    std::thread([&afterPin] {
        Platform::PinThreadToRandomCpu();
        afterPin = Draws(3);
    }).join();
    // Had pinning used up one number, afterPin would hold draws two to four of seed 5 instead of
    // one to three.
    Platform::SeedRandom(5);
    EXPECT_EQ(Draws(3), afterPin);
}
