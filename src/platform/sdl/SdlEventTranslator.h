#pragma once

#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"

#include <SDL.h>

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
    bool IsKeyDown(int virtualKey) const;
    void ReleaseAllKeys();

  private:
    void TranslateKey(const SDL_KeyboardEvent& key, std::vector<WindowMessage>& out);
    void TranslateText(const char* utf8, std::vector<WindowMessage>& out);
    void TranslateWindow(const SDL_WindowEvent& window, bool isFullScreen, std::vector<WindowMessage>& out);

    // Down count per virtual key: both shift keys share VK_SHIFT.
    int _keyDown[VIRTUAL_KEY_COUNT] = {};
    // Fractions of a wheel notch from smooth-scrolling devices, in WM_MOUSEWHEEL units.
    float _wheelRemainder = 0.0f;
};
} // namespace Platform
