#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>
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

namespace
{
// A process that closes its window system and opens the next at once is often the X server's only
// client: the server resets when its last client leaves, and a display opened in that moment is
// refused ("x11 not available"). Each window system of the process finds the display.
TEST(SdlWindowSystemTest, WindowSystemsOneAfterAnotherEachFindTheDisplay)
{
    {
        Platform::SdlWindowSystem first;
        if (!first.IsAvailable())
            GTEST_SKIP() << "no display";
    }
    for (int round = 0; round < 40; ++round)
    {
        Platform::SdlWindowSystem windows;
        ASSERT_TRUE(windows.IsAvailable()) << "round " << round << ": " << SDL_GetError();
        Platform::WindowHandle window = windows.CreateWindow("rounds", 0, 0, 64, 64, false);
        ASSERT_NE(window, nullptr) << "round " << round << ": " << SDL_GetError();
        windows.DestroyWindow(window);
    }
}
} // namespace
