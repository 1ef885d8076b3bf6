/*
 * Drives a real SDL window with made-up SDL events and checks what comes out at the far end:
 * recorded screen events, application calls, posted messages or the window system's own key state.
 * Push puts an event in SDL's queue; Pump reads the translated messages one by one and hands them
 * to the window. The input system, the message manager and the installed window system are shared
 * by the whole process, so the fixture clears or unsets them around a test. The event builders
 * stamp the window's SDL id on what they make.
 */
#include "Core/InputSystemImpl.h"
#include "Core/MessageManager.h"
#include "Core/Window.h"
#include "Core/WindowTestHelpers.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "support/RecordingScreen.h"

#include <SDL.h>
#include <gtest/gtest.h>

using Strings = std::vector<std::string>;

namespace
{
// The real SDL window under the test display (xvfb-run), fed with synthetic SDL events that go
// through the whole road: SDL event, window message, window procedure, input system, screen.
class SdlWindowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Core::GetInputSystem().Clear();
        _system.reset(new Platform::SdlWindowSystem);
        // A skip returns from SetUp at once, but GoogleTest still calls TearDown, so the clean-up
        // also runs with a window that was never created.
        if (!_system->IsAvailable())
        {
            GTEST_SKIP() << "no display";
        }
        Platform::SetWindowSystem(_system.get());
        _window.Create(true, "Brinemoor test", "BrinemoorWindowClass");
        ASSERT_NE(nullptr, _window.GetHandle());
        _windowId = SDL_GetWindowID(reinterpret_cast<SDL_Window*>(_window.GetHandle()));
        Pump(); // whatever the window manager says on mapping the window
        _screen.Clear();
        _application.calls.clear();
    }

    void TearDown() override
    {
        // Order matters: the window goes while its window system is still installed and alive, and
        // the global pointer is unset before reset frees the object it points to.
        _window.Destroy();
        Platform::SetWindowSystem(nullptr);
        _system.reset();
        Core::GetInputSystem().Clear();
        Core::GetMessageManager().ClearAll();
    }

    // Takes a copy because SDL_PushEvent wants a non-const pointer; SDL copies the event into its
    // queue, so the local may die on return.
    void Push(SDL_Event event) { SDL_PushEvent(&event); }

    void Pump()
    {
        Platform::WindowMessage message;
        while (_system->PeekMessage(message))
        {
            _window.HandleMessage(message);
        }
    }

    SDL_Event Motion(int x, int y)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEMOTION;
        event.motion.windowID = _windowId;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }

    SDL_Event Wheel(float notches)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.windowID = _windowId;
        event.wheel.preciseY = notches;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        return event;
    }

    // The modifiers travel inside the event, so a test can claim Alt or Ctrl without pressing that
    // key first.
    SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
    {
        SDL_Event event{};
        event.type = type;
        event.key.windowID = _windowId;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = sym;
        event.key.keysym.mod = mod;
        return event;
    }

    std::unique_ptr<Platform::SdlWindowSystem> _system;
    TestSupport::RecordingScreen _screen;
    FakeApplication _application;
    FakeDisplay _display;
    Core::Window _window;
    Uint32 _windowId = 0;
};
} // namespace

TEST_F(SdlWindowTest, OpensAClientAreaOfTheDesignSize)
{
    const IRect client = _window.GetClientRect();
    EXPECT_EQ(1024, client.width);
    EXPECT_EQ(768, client.height);
}

TEST_F(SdlWindowTest, SyntheticMouseEventsGiveFlippedCoordinates)
{
    // Each move read before the next comes.
    for (const SDL_Event& event : {Motion(0, 767), Motion(0, 0), Motion(1023, 0)})
    {
        Push(event);
        Pump();
    }
    // With 768 rows a screen y is 767 minus the SDL y: 767 gives 0 and 0 gives 767. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Strings{"move 0 0", "move 0 767", "move 1023 767"}), _screen.Events());
    EXPECT_EQ(767, Core::GetInputSystem().GetMousePos().y);
}

// As on Windows, moves that wait together are read as one move to the latest point; a click
// between them keeps the moves on either side apart.
TEST_F(SdlWindowTest, MovesThatWaitTogetherAreReadAsOne)
{
    Push(Motion(10, 700));
    Push(Motion(20, 700));
    Push(Motion(600, 700));
    Pump();
    // Only the last of the three points is left, with y = 767 - 700 = 67.
    EXPECT_EQ(Strings{"move 600 67"}, _screen.Events());

    _screen.Clear();
    SDL_Event press{};
    press.type = SDL_MOUSEBUTTONDOWN;
    press.button.windowID = _windowId;
    press.button.button = SDL_BUTTON_LEFT;
    press.button.state = SDL_PRESSED;
    press.button.clicks = 1;
    press.button.x = 30;
    press.button.y = 700;
    Push(Motion(30, 700));
    Push(press);
    Push(Motion(40, 700));
    Push(Motion(50, 700));
    Pump();
    // The press brings a move of its own before the down, hence the second "move 30 67".
    EXPECT_EQ((Strings{"move 30 67", "move 30 67", "down 30 67", "move 50 67"}), _screen.Events());
}

TEST_F(SdlWindowTest, WheelNotchesOfHalfAStepAddUpToOne)
{
    Push(Wheel(0.5f));
    Push(Wheel(0.5f));
    Pump();
    EXPECT_EQ(Strings{"wheel 1"}, _screen.Events());
}

TEST_F(SdlWindowTest, EscapeKeyReachesTheScreenAsBothCodesAndPostsOnce)
{
    Core::GetMessageManager().ClearAll();
    Push(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    Push(Key(SDL_KEYUP, SDLK_ESCAPE));
    Pump();
    EXPECT_EQ((Strings{"key -27", "key 27"}), _screen.Events());
    // One pop must empty the queue: key down and key up together post a single message.
    ASSERT_TRUE(Core::GetMessageManager().HasMessages());
    EXPECT_EQ("Escape", Core::GetMessageManager().PopMessage().getPublisher());
    EXPECT_FALSE(Core::GetMessageManager().HasMessages());
}

// Ctrl pressed, the wheel turned and Ctrl let go, all waiting together in one slow frame: the wheel's
// reader still sees Ctrl held (the developer's game speed, the editor's Ctrl keys), and the key is
// up once its key-up has been read.
TEST_F(SdlWindowTest, AMessageIsReadWithTheKeyStateOfItsOwnMoment)
{
    Push(Key(SDL_KEYDOWN, SDLK_LCTRL, KMOD_LCTRL));
    Push(Wheel(1.0f));
    Push(Key(SDL_KEYUP, SDLK_LCTRL));
    Push(Key(SDL_KEYDOWN, SDLK_b));
    std::vector<std::pair<uint32_t, bool>> read;
    Platform::WindowMessage message;
    // The messages are not handed to the window, so the answers come from the window system alone,
    // asked straight after each read.
    while (_system->PeekMessage(message))
        read.emplace_back(message.message, _system->IsKeyDown(Platform::VK_CONTROL));
    const std::vector<std::pair<uint32_t, bool>> expected = {{Platform::WM_KEYDOWN, true},
                                                             {Platform::WM_MOUSEWHEEL, true},
                                                             {Platform::WM_KEYUP, false},
                                                             {Platform::WM_KEYDOWN, false}};
    EXPECT_EQ(expected, read);
    // SDL names the letter key by its lower-case code, the key query by the capital.
    EXPECT_TRUE(_system->IsKeyDown('B'));
}

TEST_F(SdlWindowTest, AltEnterSetsTheToggleRequest)
{
    Push(Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT));
    Pump();
    EXPECT_TRUE(_window.HasToggleRequest());
    EXPECT_TRUE(_screen.Events().empty()) << "a system key is not a key press";
}

TEST_F(SdlWindowTest, ClosingTheWindowQuits)
{
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.windowID = _windowId;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    Push(close);
    Pump();
    EXPECT_EQ(Strings{"quit"}, _application.calls);
}

TEST_F(SdlWindowTest, ClipboardAndCursorCount)
{
    // The counter starts at 0 and each call returns the new count, as Win32's ShowCursor does.
    EXPECT_EQ(-1, _system->ShowCursor(false));
    EXPECT_EQ(-2, _system->ShowCursor(false));
    EXPECT_EQ(-1, _system->ShowCursor(true));
    EXPECT_EQ(0, _system->ShowCursor(true));
    _system->SetCursor(Platform::SystemCursor::Hand);
    _system->SetCursor(Platform::SystemCursor::No);
    _system->SetCursor(Platform::SystemCursor::Arrow);
    // A refused clipboard skips the check instead of failing it. The two escaped bytes are one
    // UTF-8 character, which must come back unchanged.
    if (_system->SetClipboardText("Brinemoor \xC3\xA9"))
    {
        EXPECT_EQ("Brinemoor \xC3\xA9", _system->GetClipboardText());
    }
}
