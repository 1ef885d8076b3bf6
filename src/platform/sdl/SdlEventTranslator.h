#pragma once

#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"

#include <SDL.h>

#include <array>
#include <vector>

namespace Platform
{
// Turns SDL events into the window messages Windows would have sent for them, and keeps the key
// state that GetKeyState reads. TranslateMessage's work happens here too: keys that type a
// control character (Escape, Enter, Backspace, Tab, Ctrl+letter) add their WM_CHAR.
class SdlEventTranslator
{
  public:
    // Messages of other windows than windowId are dropped; 0 accepts every window.
    void Translate(const SDL_Event& event, uint32_t windowId, bool isFullScreen, std::vector<WindowMessage>& out);
    bool IsKeyDown(int virtualKey) const { return IsKeyDownIn(_keyDown, virtualKey); }
    void ReleaseAllKeys();

    // Down count per virtual key: both shift keys share VK_SHIFT.
    using KeyCounts = std::array<int, VIRTUAL_KEY_COUNT>;
    // The key state after every event translated so far.
    const KeyCounts& GetKeyCounts() const { return _keyDown; }
    // Whether the key is down in those counts (the left and right shift, control and alt keys read
    // as the shared ones).
    static bool IsKeyDownIn(const KeyCounts& counts, int virtualKey);

  private:
    void TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out);
    void TranslateText(const char* utf8, std::vector<WindowMessage>& out);
    void TranslateWindow(const SDL_WindowEvent& window, bool isFullScreen, std::vector<WindowMessage>& out);

    KeyCounts _keyDown = {};
    // Fractions of a wheel notch from smooth-scrolling devices, in WM_MOUSEWHEEL units.
    float _wheelRemainder = 0.0f;
};
} // namespace Platform
