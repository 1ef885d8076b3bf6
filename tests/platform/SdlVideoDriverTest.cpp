#include "platform/sdl/SdlWindowSystem.h"

#include <gtest/gtest.h>

namespace
{
struct DriverCase
{
    const char* driver;
    const char* requested;
    bool shown;
};

// SDL falls back to its offscreen driver when it reaches no display: the game must then say that it
// has no display instead of running unseen, unless the driver was asked for.
TEST(SdlVideoDriverTest, OnlyDriversThatShowAWindowOrWereAskedForCount)
{
    const DriverCase cases[] = {
        {"x11", nullptr, true},           {"wayland", nullptr, true},
        {"x11", "wayland", true},         {"offscreen", nullptr, false},
        {"dummy", nullptr, false},        {"offscreen", "x11", false},
        {"offscreen", "offscreen", true}, {"dummy", "dummy", true},
        {"dummy", "x11,dummy", true},     {nullptr, nullptr, false},
    };
    for (const DriverCase& c : cases)
        EXPECT_EQ(Platform::IsVideoDriverShown(c.driver, c.requested), c.shown)
            << (c.driver ? c.driver : "(none)") << " asked " << (c.requested ? c.requested : "(nothing)");
}
} // namespace
