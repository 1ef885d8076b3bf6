/*
 * Runs the main window against a fake window system and compares the recorded calls to the
 * application, display and screen, in order. Messages are fed straight into the window procedure,
 * so no real window or message loop is needed. Other tests create the window, check its size and
 * position in the work area, switch between windowed and full screen, and take it down. The input
 * system and message manager are shared by the whole process, so the fixture clears them around
 * the tests.
 */
#include "Core/Window.h"

#include "Core/InputSystemImpl.h"
#include "Core/MessageManager.h"
#include "Core/WindowTestHelpers.h"
#include "platform/VirtualKeys.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingScreen.h"

#include <gtest/gtest.h>

using namespace Platform;
using Strings = std::vector<std::string>;

namespace
{
// The fakes are members, not arguments of Window: they exist before a test body starts and outlive
// the windows declared in it. GoogleTest builds a new fixture for each test, so recorded calls do
// not carry over.
class WindowTest : public ::testing::Test
{
  protected:
    void SetUp() override { Core::GetInputSystem().Clear(); }
    // Clears the global state again so that nothing queued here reaches a test of another fixture.
    void TearDown() override
    {
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
    }

    TestSupport::FakeWindowSystem _system;
    TestSupport::RecordingScreen _screen;
    FakeApplication _application;
    FakeDisplay _display;
};
} // namespace

TEST_F(WindowTest, WindowProcedureTurnsMessagesIntoActions)
{
    struct Case
    {
        const char* name;
        WindowMessage message;
        Strings application;
        // Whether a change of mode is asked for. Handling the message records the request; none of
        // these cases expects a mode call on the application.
        bool toggle;
    };
    // For WM_ACTIVATE the low word of wParam is the activation state and the high word is nonzero
    // while the window is minimised, so MakeWParam(1, 1) is active but minimised and must not
    // resume. "script 65" is the key code of 'A'.
    const Case cases[] = {
        {"close quits", {WM_CLOSE, 0, 0}, {"quit"}, false},
        {"destroy quits", {WM_DESTROY, 0, 0}, {"quit"}, false},
        {"maximise asks for full screen", {WM_SIZE, SIZE_MAXIMIZED, 0}, {}, true},
        {"restore changes nothing", {WM_SIZE, SIZE_RESTORED, 0}, {}, false},
        {"deactivation pauses", {WM_ACTIVATE, WA_INACTIVE, 0}, {"pause"}, false},
        {"activation resumes", {WM_ACTIVATE, WA_ACTIVE, 0}, {"resume"}, false},
        {"click activation resumes", {WM_ACTIVATE, WA_CLICKACTIVE, 0}, {"resume"}, false},
        {"activation while minimised does not resume", {WM_ACTIVATE, MakeWParam(1, 1), 0}, {}, false},
        {"alt+enter asks for the other mode", {WM_SYSKEYDOWN, VK_RETURN, 0}, {}, true},
        {"alt+f4 quits", {WM_SYSKEYDOWN, VK_F4, 0}, {"quit"}, false},
        {"other system keys do nothing", {WM_SYSKEYDOWN, 'X', 0}, {}, false},
        {"system characters do nothing", {WM_SYSCHAR, 'x', 0}, {}, false},
        {"key down runs its key script", {WM_KEYDOWN, 'A', 0}, {"script 65"}, false},
        {"menu loop pauses and draws", {WM_ENTERMENULOOP, 0, 0}, {"pause", "draw"}, false},
        {"size loop pauses and draws", {WM_ENTERSIZEMOVE, 0, 0}, {"pause", "draw"}, false},
        {"leaving the size loop resumes", {WM_EXITSIZEMOVE, 0, 0}, {"resume"}, false},
        {"paint while running draws nothing", {WM_PAINT, 0, 0}, {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new window for each case, so that a toggle request left by one does not show up in the
        // next.
        Core::Window window;
        _application.calls.clear();
        _application.isPaused = false;
        EXPECT_EQ(0, window.HandleMessage(c.message));
        EXPECT_EQ(c.application, _application.calls);
        EXPECT_EQ(c.toggle, window.HasToggleRequest());
    }

    Core::Window window;
    _application.calls.clear();
    _application.isPaused = true;
    window.HandleMessage(WindowMessage{WM_PAINT, 0, 0});
    EXPECT_EQ(Strings{"draw"}, _application.calls) << "a paused application repaints on WM_PAINT";
}

TEST_F(WindowTest, MouseMessagesMoveThenClickAndCapture)
{
    Core::Window window;
    window.Create(true, "Brinemoor", "BrinemoorWindowClass");
    // Windows counts y from the top, but the screen receives it from the bottom: in a client 768
    // high, 0 becomes 767 and 760 becomes 767 - 760 = 7.
    window.HandleMessage(WindowMessage{WM_LBUTTONDOWN, 0, MakeLParam(0, 0)});
    EXPECT_TRUE(_system.IsCaptured());
    window.HandleMessage(WindowMessage{WM_LBUTTONUP, 0, MakeLParam(1023, 767)});
    EXPECT_FALSE(_system.IsCaptured());
    window.HandleMessage(WindowMessage{WM_RBUTTONDOWN, 0, MakeLParam(5, 760)});
    window.HandleMessage(WindowMessage{WM_RBUTTONUP, 0, MakeLParam(5, 760)});
    window.HandleMessage(WindowMessage{WM_LBUTTONDBLCLK, 0, MakeLParam(5, 760)});
    // Half a notch each: a full notch is 120, so the first message reports nothing and the second
    // completes "wheel 1". The last one is a whole notch the other way.
    window.HandleMessage(WindowMessage{WM_MOUSEWHEEL, MakeWParam(0, 60), 0});
    window.HandleMessage(WindowMessage{WM_MOUSEWHEEL, MakeWParam(0, 60), 0});
    window.HandleMessage(WindowMessage{WM_MOUSEWHEEL, MakeWParam(0, -120), 0});
    // Each button message first moves the pointer to its own position, so a click cannot land on
    // an old one. The right button arrives as the same "down" and "up" as the left.
    EXPECT_EQ((Strings{"move 0 767", "down 0 767", "move 1023 0", "up 1023 0", "move 5 7", "down 5 7", "move 5 7",
                       "up 5 7", "move 5 7", "double 5 7", "wheel 1", "wheel -1"}),
              _screen.Events());
}

TEST_F(WindowTest, CreateSizesCentresShowsAndInitialisesTheDevice)
{
    _system.SetScreen(1920, 1080);
    _system.SetWorkArea(0, 0, 1920, 1040);
    Core::Window window;
    window.Create(true, "Brinemoor", "BrinemoorWindowClass");
    EXPECT_TRUE(_system.IsShown());
    EXPECT_EQ("Brinemoor", _system.Title());
    const WindowRect rect = _system.WindowRect();
    EXPECT_EQ(1024, rect.width);
    EXPECT_EQ(768, rect.height);
    EXPECT_EQ((1920 - 1024) / 2, rect.x);
    // Centred in the work area, not on the screen: 520 - 384 = 136, where the full height of 1080
    // would give 156.
    EXPECT_EQ(1040 / 2 - 768 / 2, rect.y);
    EXPECT_EQ(Strings{"init 1024x768"}, _display.calls);
    EXPECT_TRUE(window.IsWindowed());

    window.Destroy();
    EXPECT_EQ((Strings{"init 1024x768", "release"}), _display.calls);
    EXPECT_FALSE(_system.HasWindow());
}

TEST_F(WindowTest, WindowRectFitsTheWorkAreaAtTheDesktopScale)
{
    struct Case
    {
        const char* name;
        float scale;
        int workWidth, workHeight;
        int width, height;
    };
    // The 1024 x 768 size is multiplied by the scale and then shrunk to fit with its shape kept.
    // At 1.5 it would be 1536 x 1152, taller than 1040, so the width becomes 1040 * 1024 / 768 =
    // 1386.67, cut to 1386.
    const Case cases[] = {
        {"fits as it is", 1.0f, 1920, 1040, 1024, 768},
        {"scaled by the desktop", 1.25f, 1920, 1040, 1280, 960},
        {"too tall: shrunk to the work height", 1.5f, 1920, 1040, 1386, 1040},
        {"too wide: shrunk to the work width", 1.0f, 800, 1000, 800, 600},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _system.SetDpiScale(c.scale);
        _system.SetWorkArea(0, 0, c.workWidth, c.workHeight);
        Core::Window window;
        // Create is not called here, so the work area has to be read before the rectangle is asked
        // for.
        window.ReadWorkArea();
        const IRect rect = window.WindowRectForStyle(true);
        EXPECT_EQ(c.width, rect.width);
        EXPECT_EQ(c.height, rect.height);
    }
    _system.SetScreen(1600, 900);
    Core::Window window;
    // The work area is still 800 x 1000 from the last case, and full screen ignores it.
    EXPECT_EQ(IRect(0, 0, 1600, 900), window.WindowRectForStyle(false)) << "full screen covers the screen";
}

TEST_F(WindowTest, AltEnterTogglesBetweenACentredWindowAndFullScreen)
{
    _system.SetScreen(1920, 1080);
    _system.SetWorkArea(0, 0, 1920, 1040);
    Core::Window window;
    window.Create(true, "Brinemoor", "BrinemoorWindowClass");
    // Drops the "init" of Create so that the lists below hold just the mode changes.
    _display.calls.clear();

    window.SetWindowed(false);
    EXPECT_TRUE(_system.IsFullScreen());
    EXPECT_FALSE(window.IsWindowed());
    // A frame waiting for its swap is shown in the window it was drawn for, before the change.
    EXPECT_EQ((Strings{"show", "reset full 1920x1080"}), _display.calls);
    EXPECT_EQ((Strings{"fullscreen", "custom cursor", "after mode change"}), _application.calls);

    _display.calls.clear();
    _application.calls.clear();
    // Must return early: a device reset is costly, and the callbacks would run without a change.
    window.SetWindowed(false);
    EXPECT_TRUE(_display.calls.empty()) << "the same mode again changes nothing";
    EXPECT_TRUE(_application.calls.empty());

    window.SetWindowed(true);
    EXPECT_FALSE(_system.IsFullScreen());
    // The windowed size comes back as 1024 x 768, not as the 1920 x 1080 of full screen.
    EXPECT_EQ((Strings{"show", "reset window 1024x768"}), _display.calls);
    EXPECT_EQ((Strings{"windowed", "after mode change"}), _application.calls);
    EXPECT_EQ(448, _system.WindowRect().x) << "centred again";
    EXPECT_EQ(136, _system.WindowRect().y);
}

TEST_F(WindowTest, CentringKeepsTheWindowInsideTheWorkArea)
{
    // An origin other than 0, 0 shows that the offset of the work area is added to the position.
    _system.SetWorkArea(100, 50, 800, 600);
    Core::Window window;
    window.Create(true, "Brinemoor", "BrinemoorWindowClass");
    // 1024 x 768 shrinks to 800 x 600 and then sits exactly on the work area.
    EXPECT_EQ(100, _system.WindowRect().x);
    EXPECT_EQ(50, _system.WindowRect().y);
    EXPECT_EQ(800, _system.WindowRect().width);
}

TEST_F(WindowTest, CursorInClientNeedsAReadablePositionInside)
{
    Core::Window window;
    window.Create(true, "Brinemoor", "BrinemoorWindowClass");
    _system.SetMouse(10, 10);
    EXPECT_TRUE(window.IsCursorInClient());
    // The client is 1024 wide, so 1023 is the last column inside.
    _system.SetMouse(1024, 10);
    EXPECT_FALSE(window.IsCursorInClient()) << "the right edge is outside";
    _system.SetMouse(nullptr, nullptr);
    EXPECT_FALSE(window.IsCursorInClient()) << "an unreadable position is outside";
}

TEST_F(WindowTest, DestroyingTheSystemWindowAsksToQuit)
{
    Core::Window window;
    window.Create(true, "Brinemoor", "BrinemoorWindowClass");
    // Takes away the system window alone; the Window object lives on with a null handle, and
    // Destroy can still be called on it.
    window.DestroySystemWindow();
    EXPECT_EQ(Strings{"quit"}, _application.calls);
    EXPECT_FALSE(_system.HasWindow());
    EXPECT_EQ(nullptr, window.GetHandle());
    window.Destroy();
    // The frame waiting for its swap is finished before the system window goes.
    EXPECT_EQ((Strings{"init 1024x768", "show", "release"}), _display.calls);
}
