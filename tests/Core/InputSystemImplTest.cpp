/*
 * Feeds raw mouse, wheel and key input to the global input system and compares what a recording
 * screen, a fake application and the message queue receive. Pixels go through the fake display's
 * viewport to virtual coordinates before the screen sees them. Keyboard tests enter one level
 * higher, through Core::Window, so that the split between key-down and character messages is
 * covered too. The input system and message queue are global, so their state has to be reset
 * around each test.
 */
#include "Core/InputSystemImpl.h"

#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Window.h"
#include "Core/WindowTestHelpers.h"
#include "platform/VirtualKeys.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingScreen.h"

#include <gtest/gtest.h>

using namespace Platform;
using Strings = std::vector<std::string>;

namespace
{
// Clearing on both sides keeps held buttons, wheel remainders and queued messages from leaking
// into or out of a test.
class InputSystemImplTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
    }
    void TearDown() override
    {
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
    }

    // Empties the queue while collecting, so a second call reports just what was posted since the
    // first.
    std::vector<std::string> QueuedMessageNames()
    {
        std::vector<std::string> names;
        while (Core::GetMessageManager().HasMessages())
        {
            names.push_back(Core::GetMessageManager().PopMessage().getPublisher());
        }
        return names;
    }

    TestSupport::FakeWindowSystem _system;
    TestSupport::RecordingScreen _screen;
    FakeApplication _application;
    FakeDisplay _display;
    Core::InputSystemImpl& _input = Core::GetInputSystem();
};
} // namespace

TEST_F(InputSystemImplTest, ClientPixelsMapToVirtualCoordinatesWithYUp)
{
    struct Case
    {
        const char* name;
        FRect viewport;
        int screenWidth, screenHeight;
        int wx, wy;
        int x, y;
    };
    // Client y grows downward and virtual y upward, so row 767 of 768 maps to 0. In the doubled
    // window x 2047 becomes 2047 * 1024 / 2048 = 1023.5, cut to 1023. The letterboxed picture is
    // 1440 pixels wide from 240: x 239 gives -1 * 1024 / 1440, about -0.7, which truncates to 0,
    // while x 0 gives about -170.7 and so -170.
    const Case cases[] = {
        {"bottom-left pixel", {0, 1024, 0, 768}, 1024, 768, 0, 767, 0, 0},
        {"top-left pixel", {0, 1024, 0, 768}, 1024, 768, 0, 0, 0, 767},
        {"top-right pixel", {0, 1024, 0, 768}, 1024, 768, 1023, 0, 1023, 767},
        {"window twice the design size", {0, 2048, 0, 1536}, 1024, 768, 2047, 1535, 1023, 0},
        {"letterbox bars left and right", {240, 1680, 0, 1080}, 1024, 768, 240, 1079, 0, 0},
        {"left of the picture truncates toward zero", {240, 1680, 0, 1080}, 1024, 768, 239, 1079, 0, 0},
        {"far left in the bar is negative", {240, 1680, 0, 1080}, 1024, 768, 0, 1079, -170, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _display.viewport = c.viewport;
        _display.screenWidth = c.screenWidth;
        _display.screenHeight = c.screenHeight;
        _input.SetMousePos(c.wx, c.wy);
        EXPECT_EQ(c.x, _input.GetMousePos().x);
        EXPECT_EQ(c.y, _input.GetMousePos().y);
    }
}

TEST_F(InputSystemImplTest, WheelDeltasBecomeWholeSteps)
{
    struct Case
    {
        const char* name;
        std::vector<int> deltas;
        Strings steps;
    };
    // A step needs 120 units, and the remainder is carried: 250 gives two steps and keeps 10, then
    // 110 fills it to 120 for the third. Opposite turns subtract, so 100, -100 and 20 leave 20 and
    // no step.
    const Case cases[] = {
        {"60 and 60 make one step after the second", {60, 60}, {"wheel 1"}},
        {"-240 makes two steps down", {-240}, {"wheel -1", "wheel -1"}},
        {"partial steps wait", {100}, {}},
        {"opposite partials cancel", {100, -100, 20}, {}},
        {"250 leaves 10 over", {250, 110}, {"wheel 1", "wheel 1", "wheel 1"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Drops the carried remainder. Otherwise the 100 left by one case would join the 100 of
        // the next and produce a step.
        _input.Clear();
        _screen.Clear();
        for (int delta : c.deltas)
        {
            _input.OnMouseWheel(delta);
        }
        EXPECT_EQ(c.steps, _screen.Events());
    }
    // The wheel alone still reaches the screen while the application is paused.
    _input.Clear();
    _screen.Clear();
    _application.isPaused = true;
    _input.OnMouseWheel(120);
    _input.OnMouseMove(5, 5);
    _input.OnLeftButtonDown();
    EXPECT_EQ(Strings{"wheel 1"}, _screen.Events());
}

TEST_F(InputSystemImplTest, BothButtonsClickAndRepeatsAreIgnored)
{
    // Written as 767 - 20 so that the flipped y in the expected events is simply 20.
    _input.SetMousePos(10, 767 - 20);
    _input.OnLeftButtonDown();
    // A second down without an up between them, and likewise a second up, must produce no event.
    _input.OnLeftButtonDown();
    _input.OnLeftButtonUp();
    _input.OnLeftButtonUp();
    _input.OnRightButtonDown();
    EXPECT_TRUE(_input.IsRightButtonDown());
    _input.OnRightButtonUp();
    _input.OnDoubleClick();
    // The right button reports the same "down" and "up" events as the left, so the second pair
    // comes from it.
    EXPECT_EQ((Strings{"down 10 20", "up 10 20", "down 10 20", "up 10 20", "double 10 20"}), _screen.Events());
}

TEST_F(InputSystemImplTest, KeyStateReadsTheSystem)
{
    EXPECT_FALSE(_input.IsShiftDown());
    // Key state is taken from the window system when asked; no key message is sent here.
    _system.SetKeyDown(VK_SHIFT, true);
    _system.SetKeyDown(VK_CONTROL, true);
    EXPECT_TRUE(_input.IsShiftDown());
    EXPECT_TRUE(_input.IsControlDown());
    EXPECT_TRUE(_input.GetKeyState(VK_SHIFT));
    EXPECT_FALSE(_input.GetKeyState('A'));
}

TEST_F(InputSystemImplTest, EscapeReachesTheScreenTwiceAndPostsOnce)
{
    Core::Window window;
    window.HandleMessage(WindowMessage{WM_KEYDOWN, VK_ESCAPE, 1});
    window.HandleMessage(WindowMessage{WM_CHAR, 27, 1});
    window.HandleMessage(WindowMessage{WM_KEYUP, VK_ESCAPE, 1});
    window.HandleMessage(WindowMessage{WM_KEYDOWN, VK_RETURN, 1});
    window.HandleMessage(WindowMessage{WM_CHAR, 13, 1});
    // The key-down message arrives as the negative code and the character message as the positive
    // one. The key-up adds nothing.
    EXPECT_EQ((Strings{"key -27", "key 27", "key -13", "key 13"}), _screen.Events());
    // Each key posts one message although the screen saw it twice. Reading the names also empties
    // the queue for the paused half below.
    EXPECT_EQ((Strings{"Escape", "Enter"}), QueuedMessageNames());

    // While paused the screen sees no key and nothing is posted, but key scripts still run.
    _screen.Clear();
    _application.calls.clear();
    _application.isPaused = true;
    window.HandleMessage(WindowMessage{WM_KEYDOWN, VK_ESCAPE, 1});
    window.HandleMessage(WindowMessage{WM_CHAR, 27, 1});
    EXPECT_TRUE(_screen.Events().empty());
    EXPECT_TRUE(QueuedMessageNames().empty());
    // The two window messages for one key press run the key script once.
    EXPECT_EQ(Strings{"script 27"}, _application.calls);
}
