/*
 * Feeds Harness::ReadDeterministicMode a word list and a lookup function in place of the real
 * environment, then compares the mode and the number of reported problems. An unusable value is
 * reported and leaves the setting as it was, and a word on the command line beats the environment.
 * Each case brings its own words and variables, so the cases do not depend on each other.
 */
#include "harness/DeterministicOptions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Platform::DeterministicMode;

TEST(DeterministicOptionsTest, CommandLineAndEnvironmentChooseTheMode)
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
    // Step and clock are compared with a default-constructed mode, so the table does not repeat
    // those defaults; the default seed is written out as 1.
    const DeterministicMode defaults;
    // The case with unusable values counts 8: seven command-line words plus BRINEMOOR_STEP.
    // 4294967296 is one more than a 32-bit unsigned can hold, while 4294967295 in the last case is
    // accepted.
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
        const DeterministicMode mode = Harness::ReadDeterministicMode(
            c.words,
            [&c](const char* name) -> const char* {
                // The returned pointer refers to text inside the case, which lives longer than the
                // call; nullptr means that the variable is not set.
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
    EXPECT_TRUE(Harness::IsDeterministicOption("-clock=5"));
    EXPECT_FALSE(Harness::IsDeterministicOption("-screensaver"));
}
