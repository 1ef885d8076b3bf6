#include "platform/Deterministic.h"
#include "platform/Random.h"
#include "platform/Threads.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <thread>

using Platform::DeterministicMode;

namespace
{
// Every test leaves the mode off, as a player's run has it.
class DeterministicTest : public ::testing::Test
{
  protected:
    void TearDown() override { Platform::SetDeterministicMode(DeterministicMode()); }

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

TEST_F(DeterministicTest, CommandLineAndEnvironmentChooseTheMode)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> words;
        std::map<std::string, std::string> environment;
        bool enabled;
        float step;
        unsigned int seed;
        int64_t clock;
        size_t problems;
    };
    const DeterministicMode defaults;
    const Case cases[] = {
        {"nothing asked", {"-screensaver", "data"}, {}, false, defaults.step, 1, defaults.wallClockStart, 0},
        {"the switch alone", {"-deterministic"}, {}, true, defaults.step, 1, defaults.wallClockStart, 0},
        {"every value on the command line",
         {"-deterministic", "-step=0.02", "-seed=77", "-clock=1000000000"}, {}, true, 0.02f, 77, 1000000000, 0},
        {"values without the switch leave it off", {"-step=0.05", "-seed=3"}, {}, false, 0.05f, 3,
         defaults.wallClockStart, 0},
        {"the environment alone",
         {},
         {{"BRINEMOOR_DETERMINISTIC", "1"}, {"BRINEMOOR_STEP", "0.01"}, {"BRINEMOOR_SEED", "9"},
          {"BRINEMOOR_CLOCK", "86400"}},
         true, 0.01f, 9, 86400, 0},
        {"the command line wins over the environment",
         {"-seed=5"}, {{"BRINEMOOR_DETERMINISTIC", "1"}, {"BRINEMOOR_SEED", "9"}}, true, defaults.step, 5,
         defaults.wallClockStart, 0},
        {"BRINEMOOR_DETERMINISTIC other than 1 is off", {}, {{"BRINEMOOR_DETERMINISTIC", "yes"}}, false,
         defaults.step, 1, defaults.wallClockStart, 0},
        {"unusable values keep the defaults",
         {"-deterministic", "-step=0", "-step=0.5", "-step=fast", "-seed=-1", "-seed=4294967296", "-clock=soon",
          "-clock=-5"},
         {{"BRINEMOOR_STEP", "1e9"}},
         true, defaults.step, 1, defaults.wallClockStart, 8},
        {"the largest step and seed", {"-deterministic", "-step=0.1", "-seed=4294967295"}, {}, true, 0.1f,
         4294967295u, defaults.wallClockStart, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> problems;
        const DeterministicMode mode = Platform::ReadDeterministicMode(
            c.words,
            [&c](const char* name) -> const char* {
                auto it = c.environment.find(name);
                return it == c.environment.end() ? nullptr : it->second.c_str();
            },
            &problems);
        EXPECT_EQ(c.enabled, mode.enabled);
        EXPECT_FLOAT_EQ(c.step, mode.step);
        EXPECT_EQ(c.seed, mode.seed);
        EXPECT_EQ(c.clock, mode.wallClockStart);
        EXPECT_EQ(c.problems, problems.size());
    }
    EXPECT_TRUE(Platform::IsDeterministicOption("-clock=5"));
    EXPECT_FALSE(Platform::IsDeterministicOption("-screensaver"));
}

TEST_F(DeterministicTest, TheWallClockIsSetAndMovedOnlyInDeterministicMode)
{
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
    Platform::AdvanceWallClock(-40);
    EXPECT_EQ(60, Platform::WallClockNow());
}

TEST_F(DeterministicTest, OneSeedGivesTheSameSequencesOnEveryRun)
{
    // Two runs: the engine generator, a thread started afterwards, and the C library's generator
    // behind Lua's math.random all repeat.
    auto run = [this](unsigned int seed) {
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
    Platform::SeedRandom(2024);
    EXPECT_EQ(Draws(5), onThread) << "a new thread starts from the seed";
}

TEST_F(DeterministicTest, OffThreadsStartAsIfSeededWithOne)
{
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
    Platform::SeedRandom(5);
    EXPECT_EQ(Draws(3), afterPin);
}
