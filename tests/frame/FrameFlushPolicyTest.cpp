#include "frame/FrameFlushPolicy.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// Work times in tenths of the budget, a digit a frame ('b' the budget itself, 'x' twice it), and
// whether each next frame is drawn in parts ('p') or whole ('w').
struct Case
{
    const char* name;
    const char* work;
    const char* expected;
};

std::string Drawn(FrameFlushPolicy& policy, const char* work, float budget)
{
    std::string drawn;
    for (const char* c = work; *c; ++c)
    {
        const float tenths = *c == 'x' ? 20.0f : *c == 'b' ? 10.0f : float(*c - '0');
        drawn += policy.Next(budget * tenths / 10.0f, budget) ? 'p' : 'w';
    }
    return drawn;
}

TEST(FrameFlushPolicy, FramesOverTheirBudgetAreDrawnInPartsUntilTheyWouldFitWhole)
{
    const Case cases[] = {
        {"frames inside the cap stay whole", "5959599", "wwwwwww"},
        {"one slow frame alone changes nothing", "5x55x5", "wwwwww"},
        {"two slow frames in a row bring parts", "5xx", "wwp"},
        {"the budget itself is over", "bb", "wp"},
        {"in parts until a frame takes under half", "xx665544", "wpppppww"},
        {"whole again, one slow frame brings parts back", "xx4x", "wpwp"},
        {"after that, two again", "xx466x5xx", "wpwwwwwwp"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameFlushPolicy policy(FrameFlushPolicy::Mode::ADAPTIVE);
        EXPECT_EQ(c.expected, Drawn(policy, c.work, 1.0f));
    }
}

TEST(FrameFlushPolicy, FramesInPartsTryWholeNowAndThen)
{
    FrameFlushPolicy policy(FrameFlushPolicy::Mode::ADAPTIVE);
    // Frames that never fit: in parts from the second, whole for one frame in each PROBE_FRAMES.
    std::string drawn;
    for (int i = 0; i < 3 + 2 * FrameFlushPolicy::PROBE_FRAMES; ++i)
        drawn += policy.Next(0.030f, 1.0f / 60.0f) ? 'p' : 'w';
    const std::string parts(FrameFlushPolicy::PROBE_FRAMES - 1, 'p');
    EXPECT_EQ("wp" + parts + "wp" + parts + "w", drawn);
    // Without a cap every frame is over its budget.
    FrameFlushPolicy uncapped(FrameFlushPolicy::Mode::ADAPTIVE);
    EXPECT_EQ("wpp", Drawn(uncapped, "000", 0.0f));
}

TEST(FrameFlushPolicy, FramesAreWholeUnlessTheEnvironmentAsksForParts)
{
    const struct
    {
        const char* value; // nullptr: unset
        const char* expected;
    } cases[] = {
        {nullptr, "wwww"}, {"0", "wwww"}, {"", "wwww"}, {"yes", "wwww"}, {"adaptive", "wppp"}, {"1", "pppp"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value ? c.value : "unset");
        TestSupport::ScopedEnvironment set("BRINEMOOR_DRAW_IN_PARTS", c.value ? c.value : "");
        if (!c.value)
            unsetenv("BRINEMOOR_DRAW_IN_PARTS");
        FrameFlushPolicy policy(FrameFlushPolicy::ModeFromEnvironment());
        // Frames twice over their budget: the adaptive mode draws the third in parts.
        EXPECT_EQ(c.expected, Drawn(policy, "xxxx", 1.0f));
    }
}

} // namespace
