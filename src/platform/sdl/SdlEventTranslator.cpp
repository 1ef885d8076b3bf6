/*
 * Turns one SDL event at a time into zero or more Windows-style messages appended to the caller's
 * list. Translate drops events of other windows, handles the mouse itself and passes keys, text
 * and window changes to a helper each. Control characters come from key events and printable ones
 * from text events, so the two paths together make up the WM_CHAR stream. The key counts and the
 * wheel remainder live on between calls, so events must be passed in the order SDL delivers them.
 */
#include "platform/sdl/SdlEventTranslator.h"

#include "platform/sdl/SdlKeyTable.h"

#include <utf8.h>

#include <cmath>
#include <iterator>
#include <string>

namespace Platform
{
namespace
{
WindowMessage Make(uint32_t message, uint64_t wParam, int64_t lParam)
{
    WindowMessage result;
    result.message = message;
    result.wParam = wParam;
    result.lParam = lParam;
    return result;
}

// Takes the buttons from the mask given, but shift and control from SDL's current modifier state,
// since SDL's mouse events carry no modifiers.
uint64_t MouseKeyFlags(uint32_t buttons)
{
    uint64_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK)
    {
        flags |= MK_LBUTTON;
    }
    if (buttons & SDL_BUTTON_RMASK)
    {
        flags |= MK_RBUTTON;
    }
    const SDL_Keymod mods = SDL_GetModState();
    if (mods & KMOD_SHIFT)
    {
        flags |= MK_SHIFT;
    }
    if (mods & KMOD_CTRL)
    {
        flags |= MK_CONTROL;
    }
    return flags;
}

// The character TranslateMessage makes of a key that types no text through SDL; 0 for none.
int ControlCharacter(int virtualKey, uint16_t mods)
{
    switch (virtualKey)
    {
    case VK_ESCAPE:
        return 27;
    case VK_RETURN:
        return 13;
    case VK_BACK:
        return 8;
    case VK_TAB:
        return 9;
    default:
        break;
    }
    // Ctrl+C gives 'C' - 'A' + 1 = 3. Ctrl with Alt is left out because Windows treats AltGr as
    // that pair, and AltGr types ordinary characters.
    if ((mods & KMOD_CTRL) && !(mods & KMOD_ALT) && virtualKey >= 'A' && virtualKey <= 'Z')
    {
        return virtualKey - 'A' + 1;
    }
    return 0;
}

// Each event type keeps its window id in a different member of the union, so the type must be
// checked before reading. Types not listed, SDL_QUIT among them, give 0 and so pass Translate's
// window filter.
uint32_t EventWindowId(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_WINDOWEVENT:
        return event.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return event.key.windowID;
    case SDL_TEXTINPUT:
        return event.text.windowID;
    case SDL_MOUSEMOTION:
        return event.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return event.button.windowID;
    case SDL_MOUSEWHEEL:
        return event.wheel.windowID;
    default:
        return 0;
    }
}
} // namespace

void SdlEventTranslator::Translate(const SDL_Event& event, uint32_t windowId, bool isFullScreen,
                                   std::vector<WindowMessage>& out)
{
    const uint32_t eventWindow = EventWindowId(event);
    // Synthetic events and some drivers leave the window id 0; those belong to our one window.
    if (windowId != 0 && eventWindow != 0 && eventWindow != windowId)
    {
        return;
    }
    switch (event.type)
    {
    case SDL_QUIT:
        // The session or a signal asks the program to end: the same as closing its window.
        out.push_back(Make(WM_CLOSE, 0, 0));
        break;
    case SDL_WINDOWEVENT:
        TranslateWindow(event.window, isFullScreen, out);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        TranslateKey(event.key, out);
        break;
    case SDL_TEXTINPUT:
        TranslateText(event.text.text, out);
        break;
    case SDL_MOUSEMOTION:
        out.push_back(
            Make(WM_MOUSEMOVE, MouseKeyFlags(event.motion.state), MakeLParam(event.motion.x, event.motion.y)));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        const SDL_MouseButtonEvent& button = event.button;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // The window class asks for double clicks: the second press of one comes as DBLCLK.
        const bool doubleClick = down && button.clicks >= 2 && button.clicks % 2 == 0;
        uint32_t message = 0;
        if (button.button == SDL_BUTTON_LEFT)
        {
            // SDL numbers the presses of a quick run 1, 2, 3, 4: the second and fourth become
            // double clicks, the first and third plain presses. A release is a plain button-up
            // whatever its number.
            message = down ? (doubleClick ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN) : WM_LBUTTONUP;
        }
        else if (button.button == SDL_BUTTON_RIGHT)
        {
            message = down ? (doubleClick ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN) : WM_RBUTTONUP;
        }
        else if (button.button == SDL_BUTTON_MIDDLE)
        {
            message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        }
        // Other buttons, such as the side ones, leave message at 0 and send nothing.
        if (message != 0)
        {
            // The event names just the button that changed, so the mask of all held buttons is
            // asked of SDL.
            out.push_back(
                Make(message, MouseKeyFlags(SDL_GetMouseState(nullptr, nullptr)), MakeLParam(button.x, button.y)));
        }
        break;
    }
    case SDL_MOUSEWHEEL:
    {
        float notches = event.wheel.preciseY;
        // A flipped device reports its direction reversed; negating it gives both kinds the same
        // sign for the same scroll.
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
        {
            notches = -notches;
        }
        // Whole units go out and the fraction waits for the next event. With WHEEL_DELTA at 120,
        // two events of 0.0125 notches add 1.5 each: the first sends 1 and keeps 0.5, the second
        // reaches 2.0, sends 2 and keeps 0. Truncation works towards zero, so scrolling the other
        // way behaves alike: -1.5 sends -1 and keeps -0.5.
        _wheelRemainder += notches * WHEEL_DELTA;
        const int delta = static_cast<int>(std::trunc(_wheelRemainder));
        _wheelRemainder -= static_cast<float>(delta);
        if (delta != 0)
        {
            int x = 0;
            int y = 0;
            SDL_GetMouseState(&x, &y);
            out.push_back(Make(WM_MOUSEWHEEL, MakeWParam(0, delta), MakeLParam(x, y)));
        }
        break;
    }
    default:
        break;
    }
}

void SdlEventTranslator::TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out)
{
    const int virtualKey = SdlKeyToVirtualKey(key.keysym.sym);
    // Guards the indexing of _keyDown below; 0 is the key table's answer for a key it does not
    // know.
    if (virtualKey <= 0 || virtualKey >= VIRTUAL_KEY_COUNT)
    {
        return;
    }
    const bool down = key.state == SDL_PRESSED;
    const uint16_t mods = key.keysym.mod;
    // Read before the count changes, because bit 30 of lParam tells the state before this event.
    const bool wasDown = _keyDown[virtualKey] > 0;
    // A count, not a flag, because two keys can share a code: with both shifts held it is 2, and
    // releasing one leaves 1, still down. Auto-repeats are not counted, as a single release ends
    // them all. The test for a release keeps the count from going below 0 when ReleaseAllKeys has
    // cleared it while the key was held.
    if (down && !key.repeat)
    {
        ++_keyDown[virtualKey];
    }
    else if (!down && _keyDown[virtualKey] > 0)
    {
        --_keyDown[virtualKey];
    }
    // Alt held without control makes it a system key, as do F10 and the alt key itself.
    const bool system = ((mods & KMOD_ALT) && !(mods & KMOD_CTRL)) || virtualKey == VK_F10 || virtualKey == VK_MENU;
    // lParam: repeat count 1, bit 30 previous state, bit 31 transition state, bit 29 alt.
    int64_t lParam = 1 | (static_cast<int64_t>(key.keysym.scancode & 0xFF) << 16);
    if (mods & KMOD_ALT)
    {
        lParam |= int64_t(1) << 29;
    }
    // A key-up sets the bit every time. A key-down sets it for an auto-repeat, or when another key
    // of the same code is already held, such as the second shift.
    if (down ? (key.repeat || wasDown) : true)
    {
        lParam |= int64_t(1) << 30;
    }
    if (!down)
    {
        lParam |= int64_t(1) << 31;
    }
    const uint32_t message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out.push_back(Make(message, static_cast<uint64_t>(virtualKey), lParam));
    if (down)
    {
        // The character follows its key-down with the same lParam, and repeats send it too:
        // holding Backspace gives a WM_CHAR of 8 for each repeat.
        const int character = ControlCharacter(virtualKey, mods);
        if (character != 0)
        {
            out.push_back(Make(system ? WM_SYSCHAR : WM_CHAR, static_cast<uint64_t>(character), lParam));
        }
    }
}

void SdlEventTranslator::TranslateText(const char* utf8, std::vector<WindowMessage>& out)
{
    const std::string text(utf8);
    std::u16string units;
    try
    {
        utf8::utf8to16(text.begin(), text.end(), std::back_inserter(units));
    }
    catch (const utf8::exception&)
    {
        // Messages are made after the whole text is converted, so malformed UTF-8 sends nothing,
        // not even the units before the bad byte.
        return;
    }
    // Text events carry no modifiers, so Alt and control are asked of SDL.
    const SDL_Keymod mods = SDL_GetModState();
    const bool system = (mods & KMOD_ALT) && !(mods & KMOD_CTRL);
    // Characters outside the basic plane come as two WM_CHARs, one per surrogate, as on Windows.
    for (char16_t unit : units)
    {
        // U+1F600, for example, goes out as 0xD83D and then 0xDE00. The lParam is just a repeat
        // count of 1, since a text event has no scan code.
        out.push_back(Make(system ? WM_SYSCHAR : WM_CHAR, static_cast<uint64_t>(unit), 1));
    }
}

void SdlEventTranslator::TranslateWindow(const SDL_WindowEvent& window, bool isFullScreen,
                                         std::vector<WindowMessage>& out)
{
    switch (window.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        out.push_back(Make(WM_CLOSE, 0, 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        out.push_back(Make(WM_ACTIVATE, MakeWParam(static_cast<int>(WA_ACTIVE), 0), 0));
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Keys held while the focus leaves never send their key-up here.
        ReleaseAllKeys();
        out.push_back(Make(WM_ACTIVATE, MakeWParam(static_cast<int>(WA_INACTIVE), 0), 0));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        out.push_back(Make(WM_SIZE, SIZE_MINIMIZED, 0));
        break;
    case SDL_WINDOWEVENT_MAXIMIZED:
        // Only the maximise box of a window asks for full screen; the full-screen popup itself
        // reports as maximised on some window managers.
        if (!isFullScreen)
        {
            out.push_back(Make(WM_SIZE, SIZE_MAXIMIZED, 0));
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // SDL sends this event whether the user or the program changed the size; data1 is the new
        // width and data2 the height.
        out.push_back(Make(WM_SIZE, SIZE_RESTORED, MakeLParam(window.data1, window.data2)));
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        out.push_back(Make(WM_PAINT, 0, 0));
        break;
    default:
        break;
    }
}

// Key events are counted under the shared codes, so the left and right codes must be folded into
// them before the lookup. A code out of range reads as not down.
bool SdlEventTranslator::IsKeyDownIn(const KeyCounts& counts, int virtualKey)
{
    if (virtualKey == VK_LSHIFT || virtualKey == VK_RSHIFT)
    {
        virtualKey = VK_SHIFT;
    }
    else if (virtualKey == VK_LCONTROL || virtualKey == VK_RCONTROL)
    {
        virtualKey = VK_CONTROL;
    }
    else if (virtualKey == VK_LMENU || virtualKey == VK_RMENU)
    {
        virtualKey = VK_MENU;
    }
    return virtualKey > 0 && virtualKey < VIRTUAL_KEY_COUNT && counts[virtualKey] > 0;
}

// The key-up of a key still held may arrive later; TranslateKey then finds 0 and leaves it there.
void SdlEventTranslator::ReleaseAllKeys()
{
    for (int& count : _keyDown)
    {
        count = 0;
    }
}
} // namespace Platform
