#pragma once

#include "platform/MessageBox.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowSystem.h"

#include <array>
#include <deque>
#include <memory>

namespace Platform
{
class SdlEventTranslator;

// Whether the video driver SDL started shows a window to anyone. With no display to reach, SDL
// falls back to its offscreen driver, on which the game would run on unseen (and hold the
// single-instance lock); that driver and the dummy one count only when SDL_VIDEODRIVER (given
// here, null when unset) asks for them.
bool IsVideoDriverShown(const char* driver, const char* requested);

// The window system on SDL2: one OpenGL-capable window, SDL events read into a queue of window
// messages. Owns SDL's video subsystem while it lives. Main thread only.
class SdlWindowSystem final : public WindowSystem
{
  public:
    SdlWindowSystem();
    ~SdlWindowSystem() override;
    SdlWindowSystem(const SdlWindowSystem&) = delete;
    SdlWindowSystem& operator=(const SdlWindowSystem&) = delete;

    // False when SDL's video could not start (no display); every call then does nothing.
    bool IsAvailable() const { return _isAvailable; }

    WindowHandle CreateWindow(const std::string& title, int x, int y, int width, int height, bool fullScreen) override;
    unsigned long GetNativeWindowId(WindowHandle window) const override;
    void DestroyWindow(WindowHandle window) override;
    void ShowWindow(WindowHandle window, bool show) override;
    void SetWindowMode(WindowHandle window, bool fullScreen) override;
    void SetWindowPos(WindowHandle window, int x, int y, int width, int height) override;
    WindowRect GetWindowRect(WindowHandle window) const override;
    WindowRect GetClientRect(WindowHandle window) const override;
    void SetForeground(WindowHandle window) override;
    WindowRect GetScreenRect() const override;
    WindowRect GetWorkArea() const override;
    float GetDesktopDpiScale() const override;
    bool PeekMessage(WindowMessage& message) override;
    bool GetMessage(WindowMessage& message) override;
    void PostMessage(const WindowMessage& message) override;
    void PostQuitMessage(int exitCode) override;
    bool GetCursorPosInClient(WindowHandle window, int& x, int& y) const override;
    bool IsKeyDown(int virtualKey) const override;
    void SetCursor(SystemCursor cursor) override;
    int ShowCursor(bool show) override;
    void SetCapture(WindowHandle window) override;
    void ReleaseCapture() override;
    bool SetClipboardText(const std::string& utf8) override;
    std::string GetClipboardText() const override;

  private:
    struct Cursors;

    // Reads every waiting SDL event into the message queue.
    void PumpEvents();
    void TranslateOne(const void* sdlEvent);

    bool _isAvailable = false;
    WindowHandle _window = nullptr;
    std::unique_ptr<SdlEventTranslator> _translator;
    std::unique_ptr<Cursors> _cursors;
    // A message waiting to be read, and the key state once it is read: the key state a message's
    // reader sees is the one of its own moment, as GetKeyState's on Windows, not the one after
    // every event that waited with it (Ctrl pressed, the wheel turned and Ctrl let go in one slow
    // frame is still a wheel turn with Ctrl held).
    struct QueuedMessage
    {
        WindowMessage message;
        std::shared_ptr<const std::array<int, VIRTUAL_KEY_COUNT>> keys;
    };
    std::deque<QueuedMessage> _queue;
    // The key state as of the messages read so far.
    std::array<int, VIRTUAL_KEY_COUNT> _readKeys = {};
    bool Pop(WindowMessage& message);
    int _cursorCount = 0; // ShowCursor's display count
};

// SDL_ShowSimpleMessageBox; blocks until the user closes the box.
class SdlMessageBoxSink final : public MessageBoxSink
{
  public:
    void Show(const std::string& title, const std::string& text, MessageBoxKind kind) override;
};

// A box before the game's own window system runs: SDL's video is started for it and ended again.
// Nothing is there to save yet, so SIGTERM and SIGINT keep ending the program at once meanwhile
// (SDL's own handlers would only queue a quit event that the box never reads). False, with nothing
// shown, where no display can be opened.
bool ShowMessageBoxBeforeWindow(const std::string& title, const std::string& text, MessageBoxKind kind);

} // namespace Platform
