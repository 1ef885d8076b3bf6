/*
 * Checks the mapping from SDL key codes to Windows virtual-key codes from two sides: chosen keys
 * go through SdlKeyToVirtualKey, and the table behind it is walked row by row for duplicates and
 * codes out of range.
 */
#include "platform/sdl/SdlKeyTable.h"

#include "platform/VirtualKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <set>

using namespace Platform;

namespace
{
struct KeyCase
{
    const char* name;
    SDL_Keycode sdlKey;
    int virtualKey;
};

// Both shift keys expect the generic code, not a left or right one. 0 is the answer for a key
// without a mapping.
const KeyCase KEY_CASES[] = {
    {"letter a is capital A", SDLK_a, 'A'},
    {"letter z", SDLK_z, 'Z'},
    {"digit 0", SDLK_0, '0'},
    {"digit 9", SDLK_9, '9'},
    {"escape", SDLK_ESCAPE, VK_ESCAPE},
    {"return", SDLK_RETURN, VK_RETURN},
    {"keypad enter is return", SDLK_KP_ENTER, VK_RETURN},
    {"backspace", SDLK_BACKSPACE, VK_BACK},
    {"tab", SDLK_TAB, VK_TAB},
    {"space", SDLK_SPACE, VK_SPACE},
    {"left shift is generic shift", SDLK_LSHIFT, VK_SHIFT},
    {"right shift is generic shift", SDLK_RSHIFT, VK_SHIFT},
    {"left control", SDLK_LCTRL, VK_CONTROL},
    {"right alt is menu", SDLK_RALT, VK_MENU},
    {"F1", SDLK_F1, VK_F1},
    {"F4", SDLK_F4, VK_F4},
    {"F12", SDLK_F12, 0x7B},
    {"F24", SDLK_F24, VK_F24},
    {"arrow left", SDLK_LEFT, VK_LEFT},
    {"arrow down", SDLK_DOWN, VK_DOWN},
    {"page up is prior", SDLK_PAGEUP, VK_PRIOR},
    {"page down is next", SDLK_PAGEDOWN, VK_NEXT},
    {"delete", SDLK_DELETE, VK_DELETE},
    {"insert", SDLK_INSERT, VK_INSERT},
    {"keypad 5", SDLK_KP_5, VK_NUMPAD0 + 5},
    {"keypad plus", SDLK_KP_PLUS, VK_ADD},
    {"semicolon oem 1", SDLK_SEMICOLON, VK_OEM_1},
    {"left bracket oem 4 (code 219, beyond the key map)", SDLK_LEFTBRACKET, 0xDB},
    {"minus", SDLK_MINUS, VK_OEM_MINUS},
    {"unknown key has no code", SDLK_AC_BOOKMARKS, 0},
};
} // namespace

TEST(SdlKeyTableTest, MapsKeysToVirtualKeyCodes)
{
    for (const KeyCase& c : KEY_CASES)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.virtualKey, SdlKeyToVirtualKey(c.sdlKey));
    }
}

TEST(SdlKeyTableTest, EveryRowIsOneSdlKeyToAValidCode)
{
    // insert() reports false in second when the SDL key was already there. Two SDL keys may share
    // a virtual key, as Return and keypad Enter do, so only the SDL side is checked.
    std::set<int32_t> seen;
    for (size_t i = 0; i < SDL_KEY_TABLE_SIZE; ++i)
    {
        const SdlKeyMapping& row = SDL_KEY_TABLE[i];
        SCOPED_TRACE(SDL_GetKeyName(row.sdlKey));
        EXPECT_TRUE(seen.insert(row.sdlKey).second) << "listed twice";
        // 0 is kept for unknown keys, so no row may use it.
        EXPECT_GT(row.virtualKey, 0);
        EXPECT_LT(row.virtualKey, VIRTUAL_KEY_COUNT);
    }
    // Letters keep the codes the key map files use: the capital letter is the code.
    for (char c = 'a'; c <= 'z'; ++c)
    {
        // SDL's letter key codes are the lower-case characters themselves, so c can be passed
        // directly: 'a' is 97, and 97 - 97 + 65 gives 65, which is 'A'.
        EXPECT_EQ(c - 'a' + 'A', SdlKeyToVirtualKey(c));
    }
}
