#pragma once

#include "platform/WindowSystem.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace TestSupport
{
// A window system without windows: tests queue the messages the program will read, set the key
// state, the screen and the mouse, and read back what the program did to its window and cursors.
// Installs itself as the platform window system while it lives.
class FakeWindowSystem final : public Platform::WindowSystem
{
  public:
    FakeWindowSystem();
    ~FakeWindowSystem() override;
    FakeWindowSystem(const FakeWindowSystem&) = delete;
    FakeWindowSystem& operator=(const FakeWindowSystem&) = delete;

    Platform::WindowHandle CreateWindow(const std::string& title, int x, int y, int width, int height,
                                        bool fullScreen) override;
    void DestroyWindow(Platform::WindowHandle window) override;
    void ShowWindow(Platform::WindowHandle window, bool show) override;
    void SetWindowMode(Platform::WindowHandle window, bool fullScreen) override;
    void SetWindowPos(Platform::WindowHandle window, int x, int y, int width, int height) override;
    Platform::WindowRect GetWindowRect(Platform::WindowHandle window) const override;
    Platform::WindowRect GetClientRect(Platform::WindowHandle window) const override;
    void SetForeground(Platform::WindowHandle window) override;
    Platform::WindowRect GetScreenRect() const override { return _screen; }
    Platform::WindowRect GetWorkArea() const override { return _workArea; }
    float GetDesktopDpiScale() const override { return _dpiScale; }
    bool PeekMessage(Platform::WindowMessage& message) override;
    bool GetMessage(Platform::WindowMessage& message) override;
    void PostMessage(const Platform::WindowMessage& message) override;
    void PostQuitMessage(int exitCode) override;
    bool GetCursorPosInClient(Platform::WindowHandle window, int& x, int& y) const override;
    bool IsKeyDown(int virtualKey) const override { return _keysDown.count(virtualKey) > 0; }
    void SetCursor(Platform::SystemCursor cursor) override;
    int ShowCursor(bool show) override;
    void SetCapture(Platform::WindowHandle window) override;
    void ReleaseCapture() override;
    bool SetClipboardText(const std::string& utf8) override;
    std::string GetClipboardText() const override { return _clipboard; }

    // Set up.
    void SetScreen(int width, int height);
    void SetWorkArea(int x, int y, int width, int height);
    void SetDpiScale(float scale) { _dpiScale = scale; }
    void SetKeyDown(int virtualKey, bool down);
    // Null: GetCursorPos fails.
    void SetMouse(const int* x, const int* y);
    void SetMouse(int x, int y);
    // Runs when a GetMessage finds the queue empty: the test's way of acting while the program
    // waits (it must queue a message, or GetMessage answers WM_QUIT).
    void OnWait(std::function<void()> action) { _onWait = std::move(action); }
    // Runs before every PeekMessage.
    void OnPeek(std::function<void()> action) { _onPeek = std::move(action); }

    // Read back.
    bool HasWindow() const { return _hasWindow; }
    bool IsFullScreen() const { return _isFullScreen; }
    bool IsShown() const { return _isShown; }
    const std::string& Title() const { return _title; }
    Platform::WindowRect WindowRect() const { return _window; }
    Platform::SystemCursor Cursor() const { return _cursor; }
    int CursorCount() const { return _cursorCount; }
    bool IsCaptured() const { return _isCaptured; }
    int Peeks() const { return _peeks; }
    int Waits() const { return _waits; }
    size_t Queued() const { return _queue.size(); }
    // What the program did, one word per call: "create", "mode:full", "pos", "show", ...
    const std::vector<std::string>& Actions() const { return _actions; }

  private:
    std::deque<Platform::WindowMessage> _queue;
    std::set<int> _keysDown;
    Platform::WindowRect _screen{0, 0, 1920, 1080};
    Platform::WindowRect _workArea{0, 0, 1920, 1040};
    Platform::WindowRect _window;
    float _dpiScale = 1.0f;
    bool _hasWindow = false;
    bool _isFullScreen = false;
    bool _isShown = false;
    bool _isCaptured = false;
    bool _hasMouse = true;
    int _mouseX = 10;
    int _mouseY = 10;
    std::string _title;
    std::string _clipboard;
    Platform::SystemCursor _cursor = Platform::SystemCursor::Arrow;
    int _cursorCount = 0;
    int _peeks = 0;
    int _waits = 0;
    std::function<void()> _onWait;
    std::function<void()> _onPeek;
    std::vector<std::string> _actions;
};
} // namespace TestSupport
