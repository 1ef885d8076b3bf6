/*
 * Feeds hand-built SDL events to SdlEventTranslator and compares the Windows-style messages that
 * come out. The helpers fill in a zeroed event, Run passes it to the fixture's translator, and the
 * tests look at message, wParam and lParam. The translator remembers held keys between calls, so
 * the order of events within a test matters. One event may give no message, one, or two, as when a
 * key press also types a character or a character needs two UTF-16 units.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Platform;

namespace
{
// Fills only the fields set here; the rest, the window ID among them, stay zero. The pressed or
// released state follows from the type, so the two cannot disagree.
SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint16 mod = KMOD_NONE, Uint8 repeat = 0)
{
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.sym = sym;
    event.key.keysym.mod = mod;
    return event;
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y, Uint8 clicks = 1)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Sets both the exact and the whole-number amount, and the cast cuts towards zero. For 0.25 the
// whole number is 0, so only preciseY still carries the movement.
SDL_Event Wheel(float notches)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.preciseY = notches;
    event.wheel.y = static_cast<Sint32>(notches);
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}

SDL_Event Window(Uint8 what, int data1 = 0, int data2 = 0)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    event.window.data1 = data1;
    event.window.data2 = data2;
    return event;
}

SDL_Event Text(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds. The event was zeroed, so the last byte
    // stays 0 and the text is terminated even when it was cut.
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

class SdlEventTranslatorTest : public ::testing::Test
{
  protected:
    // Passes window ID 0, the same ID that the zeroed events carry. The output vector is new for
    // each call, so a test sees only the messages of this one event, while the key state lives on
    // in _translator.
    std::vector<WindowMessage> Run(const SDL_Event& event, bool fullScreen = false)
    {
        std::vector<WindowMessage> out;
        _translator.Translate(event, 0, fullScreen, out);
        return out;
    }

    SdlEventTranslator _translator;
};
} // namespace

TEST_F(SdlEventTranslatorTest, KeysBecomeKeyMessagesWithTheirCharacters)
{
    struct Case
    {
        const char* name;
        SDL_Event event;
        std::vector<std::pair<uint32_t, uint64_t>> expected;
    };
    // Each pair is a message and its wParam. A plain letter gives no WM_CHAR here because its
    // character comes with a separate text event; with Ctrl it does, as its place in the alphabet,
    // so c gives 3. Function keys count up from 0x70 for F1, which makes F4 0x73 and F10 0x79.
    const Case cases[] = {
        {"escape types 27", Key(SDL_KEYDOWN, SDLK_ESCAPE), {{WM_KEYDOWN, 27}, {WM_CHAR, 27}}},
        {"enter types 13", Key(SDL_KEYDOWN, SDLK_RETURN), {{WM_KEYDOWN, 13}, {WM_CHAR, 13}}},
        {"backspace types 8", Key(SDL_KEYDOWN, SDLK_BACKSPACE), {{WM_KEYDOWN, 8}, {WM_CHAR, 8}}},
        {"a letter comes as text later", Key(SDL_KEYDOWN, SDLK_a), {{WM_KEYDOWN, 'A'}}},
        {"ctrl+c types 3", Key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL), {{WM_KEYDOWN, 'C'}, {WM_CHAR, 3}}},
        {"alt+enter is a system key",
         Key(SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT),
         {{WM_SYSKEYDOWN, 13}, {WM_SYSCHAR, 13}}},
        {"alt+f4 is a system key", Key(SDL_KEYDOWN, SDLK_F4, KMOD_LALT), {{WM_SYSKEYDOWN, 0x73}}},
        {"f10 alone is a system key", Key(SDL_KEYDOWN, SDLK_F10), {{WM_SYSKEYDOWN, 0x79}}},
        {"key up", Key(SDL_KEYUP, SDLK_ESCAPE), {{WM_KEYUP, 27}}},
        {"unknown keys send nothing", Key(SDL_KEYDOWN, SDLK_AC_BOOKMARKS), {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // All cases share one translator and only Escape is ever released, so keys from earlier
        // cases still count as held. The comparison covers message and wParam, not lParam.
        const std::vector<WindowMessage> out = Run(c.event);
        ASSERT_EQ(c.expected.size(), out.size());
        for (size_t i = 0; i < out.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].first, out[i].message);
            EXPECT_EQ(c.expected[i].second, out[i].wParam);
        }
    }
}

TEST_F(SdlEventTranslatorTest, KeyStateFollowsBothShiftKeys)
{
    // The generic VK_SHIFT must stay down until both keys are up. A single flag cleared by any
    // release would fail after the left key is let go.
    Run(Key(SDL_KEYDOWN, SDLK_LSHIFT));
    Run(Key(SDL_KEYDOWN, SDLK_RSHIFT));
    Run(Key(SDL_KEYUP, SDLK_LSHIFT));
    EXPECT_TRUE(_translator.IsKeyDown(VK_SHIFT)) << "the right shift key is still held";
    EXPECT_TRUE(_translator.IsKeyDown(VK_RSHIFT));
    Run(Key(SDL_KEYUP, SDLK_RSHIFT));
    EXPECT_FALSE(_translator.IsKeyDown(VK_SHIFT));

    // Auto-repeat does not count as a second press, and repeats set the previous-state bit.
    Run(Key(SDL_KEYDOWN, SDLK_a));
    const std::vector<WindowMessage> repeat = Run(Key(SDL_KEYDOWN, SDLK_a, KMOD_NONE, 1));
    ASSERT_EQ(1u, repeat.size());
    // Bit 30 of lParam says that the key was already down before this message.
    EXPECT_NE(0, repeat[0].lParam & (int64_t(1) << 30));
    Run(Key(SDL_KEYUP, SDLK_a));
    EXPECT_FALSE(_translator.IsKeyDown('A'));

    Run(Key(SDL_KEYDOWN, SDLK_LCTRL));
    // No key-up follows for a key released while another window has the focus, so without this
    // reset Ctrl would seem held for good.
    Run(Window(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(_translator.IsKeyDown(VK_CONTROL)) << "losing the focus releases held keys";
}

TEST_F(SdlEventTranslatorTest, MouseButtonsCarryClientCoordinates)
{
    // x travels in the low 16 bits of lParam and y in the high 16, so 0 and 767 become 767 *
    // 65536. The different values would show swapped halves.
    const std::vector<WindowMessage> down = Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 767));
    ASSERT_EQ(1u, down.size());
    EXPECT_EQ(WM_LBUTTONDOWN, down[0].message);
    EXPECT_EQ(0, SignedLowWord(down[0].lParam));
    EXPECT_EQ(767, SignedHighWord(down[0].lParam));

    // The click count of 2 is what turns the press into a double click; it replaces the plain
    // button-down message and does not follow one.
    const std::vector<WindowMessage> twice = Run(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 6, 2));
    ASSERT_EQ(1u, twice.size());
    EXPECT_EQ(WM_LBUTTONDBLCLK, twice[0].message) << "the second press of a double click";

    EXPECT_EQ(WM_RBUTTONUP, Run(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 1, 2))[0].message);

    // Positions left of or above the client area stay negative in the signed halves.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = -3;
    motion.motion.y = -40;
    const std::vector<WindowMessage> move = Run(motion);
    ASSERT_EQ(1u, move.size());
    EXPECT_EQ(WM_MOUSEMOVE, move[0].message);
    // -3 is stored as 0xFFFD and -40 as 0xFFD8. Read as unsigned halves they would be 65533 and
    // 65496, far off to the right and below.
    EXPECT_EQ(-3, SignedLowWord(move[0].lParam));
    EXPECT_EQ(-40, SignedHighWord(move[0].lParam));
}

TEST_F(SdlEventTranslatorTest, WheelNotchesAre120AndFractionsAddUp)
{
    const std::vector<WindowMessage> up = Run(Wheel(1.0f));
    ASSERT_EQ(1u, up.size());
    EXPECT_EQ(WM_MOUSEWHEEL, up[0].message);
    // The delta is the high half of wParam and needs the signed cast: -240 below is stored there
    // as 0xFF10.
    EXPECT_EQ(120, static_cast<int16_t>(HighWord(up[0].wParam)));

    const std::vector<WindowMessage> down = Run(Wheel(-2.0f));
    ASSERT_EQ(1u, down.size());
    EXPECT_EQ(-240, static_cast<int16_t>(HighWord(down[0].wParam)));

    // A smooth-scrolling pad: a quarter notch each time is sent as delta 30.
    const std::vector<WindowMessage> quarter = Run(Wheel(0.25f));
    ASSERT_EQ(1u, quarter.size());
    EXPECT_EQ(30, static_cast<int16_t>(HighWord(quarter[0].wParam)));
}

TEST_F(SdlEventTranslatorTest, WindowEventsBecomeWindowMessages)
{
    struct Case
    {
        const char* name;
        SDL_Event event;
        bool fullScreen;
        std::vector<WindowMessage> expected;
    };
    // The full-screen flag matters for the maximised event: the same event gives WM_SIZE in a
    // window and nothing in full screen. A size change carries width and height packed like a
    // mouse position, 800 low and 600 high.
    const Case cases[] = {
        {"close", Window(SDL_WINDOWEVENT_CLOSE), false, {{WM_CLOSE, 0, 0}}},
        {"focus gained activates", Window(SDL_WINDOWEVENT_FOCUS_GAINED), false, {{WM_ACTIVATE, WA_ACTIVE, 0}}},
        {"focus lost deactivates", Window(SDL_WINDOWEVENT_FOCUS_LOST), false, {{WM_ACTIVATE, WA_INACTIVE, 0}}},
        {"maximise box", Window(SDL_WINDOWEVENT_MAXIMIZED), false, {{WM_SIZE, SIZE_MAXIMIZED, 0}}},
        {"full screen reports maximised: no request", Window(SDL_WINDOWEVENT_MAXIMIZED), true, {}},
        {"exposed repaints", Window(SDL_WINDOWEVENT_EXPOSED), false, {{WM_PAINT, 0, 0}}},
        {"resized",
         Window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600),
         false,
         {{WM_SIZE, SIZE_RESTORED, MakeLParam(800, 600)}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<WindowMessage> out = Run(c.event, c.fullScreen);
        // Ends the test on a different count, since the loop below indexes both lists by the same
        // i.
        ASSERT_EQ(c.expected.size(), out.size());
        for (size_t i = 0; i < out.size(); ++i)
        {
            EXPECT_EQ(c.expected[i].message, out[i].message);
            EXPECT_EQ(c.expected[i].wParam, out[i].wParam);
            EXPECT_EQ(c.expected[i].lParam, out[i].lParam);
        }
    }
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(1u, Run(quit).size());
    EXPECT_EQ(WM_CLOSE, Run(quit)[0].message) << "a session end closes the window";
}

TEST_F(SdlEventTranslatorTest, TextArrivesAsUtf16Characters)
{
    // Two UTF-8 bytes become one character: 0xC3 gives the upper bits 0xC0 and 0xA9 the lower
    // 0x29, together 0xE9.
    const std::vector<WindowMessage> accented = Run(Text("\xC3\xA9"));
    ASSERT_EQ(1u, accented.size());
    EXPECT_EQ(WM_CHAR, accented[0].message);
    EXPECT_EQ(0xE9u, accented[0].wParam) << "the UTF-16 code of e acute, not a byte";

    // The four bytes are U+1F41F. Less 0x10000 that is 0xF41F: its upper bits 0x3D are added to
    // 0xD800 and its lower ten bits 0x1F to 0xDC00. The high half has to come first.
    const std::vector<WindowMessage> fish = Run(Text("\xF0\x9F\x90\x9F"));
    ASSERT_EQ(2u, fish.size()) << "outside the basic plane: a surrogate pair";
    EXPECT_EQ(0xD83Du, fish[0].wParam);
    EXPECT_EQ(0xDC1Fu, fish[1].wParam);

    // 0xC3 announces a second byte that never comes.
    EXPECT_TRUE(Run(Text("\xC3")).empty()) << "broken UTF-8 types nothing";
}

TEST_F(SdlEventTranslatorTest, EventsOfOtherWindowsAreDropped)
{
    SDL_Event event = Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 1);
    event.button.windowID = 7;
    std::vector<WindowMessage> out;
    // The event belongs to window 7, so a translator asked for window 3 adds nothing, and the same
    // event passes once the IDs agree.
    _translator.Translate(event, 3, false, out);
    EXPECT_TRUE(out.empty());
    _translator.Translate(event, 7, false, out);
    EXPECT_EQ(1u, out.size());
}
