/*
 * Maps SDL key codes to Windows virtual-key codes through one constant table and a hash map built
 * from it on the first lookup. Several SDL keys may share a virtual key, as the three Enter keys
 * share VK_RETURN, so the table cannot be turned round into a unique mapping. To support another
 * key, add a row; the size and the map follow from the table by themselves.
 */
#include "platform/sdl/SdlKeyTable.h"

#include "platform/VirtualKeys.h"

#include <SDL.h>

#include <unordered_map>

namespace Platform
{
// SDL key codes follow the keyboard layout, as virtual-key codes do: the key that types 'z' on
// a German board gives 'Z'. Both shift, control and alt keys give the generic code, as
// WM_KEYDOWN does.
const SdlKeyMapping SDL_KEY_TABLE[] = {
    {SDLK_a, 'A'},
    {SDLK_b, 'B'},
    {SDLK_c, 'C'},
    {SDLK_d, 'D'},
    {SDLK_e, 'E'},
    {SDLK_f, 'F'},
    {SDLK_g, 'G'},
    {SDLK_h, 'H'},
    {SDLK_i, 'I'},
    {SDLK_j, 'J'},
    {SDLK_k, 'K'},
    {SDLK_l, 'L'},
    {SDLK_m, 'M'},
    {SDLK_n, 'N'},
    {SDLK_o, 'O'},
    {SDLK_p, 'P'},
    {SDLK_q, 'Q'},
    {SDLK_r, 'R'},
    {SDLK_s, 'S'},
    {SDLK_t, 'T'},
    {SDLK_u, 'U'},
    {SDLK_v, 'V'},
    {SDLK_w, 'W'},
    {SDLK_x, 'X'},
    {SDLK_y, 'Y'},
    {SDLK_z, 'Z'},
    {SDLK_0, '0'},
    {SDLK_1, '1'},
    {SDLK_2, '2'},
    {SDLK_3, '3'},
    {SDLK_4, '4'},
    {SDLK_5, '5'},
    {SDLK_6, '6'},
    {SDLK_7, '7'},
    {SDLK_8, '8'},
    {SDLK_9, '9'},
    {SDLK_F1, VK_F1 + 0},
    {SDLK_F2, VK_F1 + 1},
    {SDLK_F3, VK_F1 + 2},
    {SDLK_F4, VK_F1 + 3},
    {SDLK_F5, VK_F1 + 4},
    {SDLK_F6, VK_F1 + 5},
    {SDLK_F7, VK_F1 + 6},
    {SDLK_F8, VK_F1 + 7},
    {SDLK_F9, VK_F1 + 8},
    {SDLK_F10, VK_F1 + 9},
    {SDLK_F11, VK_F1 + 10},
    {SDLK_F12, VK_F1 + 11},
    {SDLK_F13, VK_F1 + 12},
    {SDLK_F14, VK_F1 + 13},
    {SDLK_F15, VK_F1 + 14},
    {SDLK_F16, VK_F1 + 15},
    {SDLK_F17, VK_F1 + 16},
    {SDLK_F18, VK_F1 + 17},
    {SDLK_F19, VK_F1 + 18},
    {SDLK_F20, VK_F1 + 19},
    {SDLK_F21, VK_F1 + 20},
    {SDLK_F22, VK_F1 + 21},
    {SDLK_F23, VK_F1 + 22},
    {SDLK_F24, VK_F1 + 23},
    {SDLK_KP_0, VK_NUMPAD0 + 0},
    {SDLK_KP_1, VK_NUMPAD0 + 1},
    {SDLK_KP_2, VK_NUMPAD0 + 2},
    {SDLK_KP_3, VK_NUMPAD0 + 3},
    {SDLK_KP_4, VK_NUMPAD0 + 4},
    {SDLK_KP_5, VK_NUMPAD0 + 5},
    {SDLK_KP_6, VK_NUMPAD0 + 6},
    {SDLK_KP_7, VK_NUMPAD0 + 7},
    {SDLK_KP_8, VK_NUMPAD0 + 8},
    {SDLK_KP_9, VK_NUMPAD0 + 9},
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_CLEAR, VK_CLEAR},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_RETURN2, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_SELECT, VK_SELECT},
    {SDLK_EXECUTE, VK_EXECUTE},
    {SDLK_PRINTSCREEN, VK_SNAPSHOT},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_HELP, VK_HELP},
    {SDLK_LGUI, VK_LWIN},
    {SDLK_RGUI, VK_RWIN},
    {SDLK_APPLICATION, VK_APPS},
    {SDLK_SLEEP, VK_SLEEP},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DECIMAL, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_MUTE, VK_VOLUME_MUTE},
    {SDLK_VOLUMEDOWN, VK_VOLUME_DOWN},
    {SDLK_VOLUMEUP, VK_VOLUME_UP},
    {SDLK_AUDIONEXT, VK_MEDIA_NEXT_TRACK},
    {SDLK_AUDIOPREV, VK_MEDIA_PREV_TRACK},
    {SDLK_AUDIOSTOP, VK_MEDIA_STOP},
    {SDLK_AUDIOPLAY, VK_MEDIA_PLAY_PAUSE},
    {SDLK_SEMICOLON, VK_OEM_1},
    {SDLK_EQUALS, VK_OEM_PLUS},
    {SDLK_PLUS, VK_OEM_PLUS},
    {SDLK_COMMA, VK_OEM_COMMA},
    {SDLK_MINUS, VK_OEM_MINUS},
    {SDLK_PERIOD, VK_OEM_PERIOD},
    {SDLK_SLASH, VK_OEM_2},
    {SDLK_BACKQUOTE, VK_OEM_3},
    {SDLK_LEFTBRACKET, VK_OEM_4},
    {SDLK_BACKSLASH, VK_OEM_5},
    {SDLK_RIGHTBRACKET, VK_OEM_6},
    {SDLK_QUOTE, VK_OEM_7},
    {SDLK_LESS, VK_OEM_102},
};

// Worked out here because the header declares the array without a length, so sizeof cannot be
// applied to it in other files.
const size_t SDL_KEY_TABLE_SIZE = sizeof(SDL_KEY_TABLE) / sizeof(SDL_KEY_TABLE[0]);

// SDL codes of keys without a character have bit 30 set, so the codes are spread too widely to
// index an array directly; a hash map finds them without walking the table for each key event.
int SdlKeyToVirtualKey(int32_t sdlKey)
{
    // The lambda runs once, on the first call; C++ makes other threads that arrive meanwhile wait
    // for it. After that the map is const and just read.
    static const std::unordered_map<int32_t, int> lookup = []
    {
        std::unordered_map<int32_t, int> map;
        for (const SdlKeyMapping& row : SDL_KEY_TABLE)
        {
            // emplace keeps the entry already there, so if an SDL code stood in two rows, the
            // earlier row would win.
            map.emplace(row.sdlKey, row.virtualKey);
        }
        return map;
    }();
    const auto it = lookup.find(sdlKey);
    // SDLK_z gives 'Z', and SDLK_F5 gives VK_F1 + 4. A code without a row gives 0, which
    // TranslateKey takes as a sign to drop the event before it touches the key counts.
    return it == lookup.end() ? 0 : it->second;
}
} // namespace Platform
