#pragma once

#include "platform/WindowMessages.h"

#include <string>

// The windowing subset of the system the engine uses: one top-level window, its message queue,
// key state, system cursors, mouse capture and the clipboard. Main thread only.
namespace Platform
{
struct NativeWindow;
typedef NativeWindow* WindowHandle; // opaque; SDL_Window* in the SDL backend

struct WindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

enum class SystemCursor
{
    Arrow, // IDC_ARROW
    Hand,  // IDC_HAND
    No     // IDC_NO
};

class WindowSystem
{
  public:
    virtual ~WindowSystem() = default;

    // A hidden window; ShowWindow shows it. Sizes are client sizes.
    virtual WindowHandle CreateWindow(const std::string& title, int x, int y, int width, int height,
                                      bool fullScreen) = 0;
    virtual void DestroyWindow(WindowHandle window) = 0;
    // The window system's own id of the window (the X11 window under X), 0 where there is none.
    virtual unsigned long GetNativeWindowId(WindowHandle) const { return 0; }
    virtual void ShowWindow(WindowHandle window, bool show) = 0;
    // Full screen: a topmost popup over the whole display; windowed: a captioned window.
    virtual void SetWindowMode(WindowHandle window, bool fullScreen) = 0;
    virtual void SetWindowPos(WindowHandle window, int x, int y, int width, int height) = 0;
    virtual WindowRect GetWindowRect(WindowHandle window) const = 0;
    virtual WindowRect GetClientRect(WindowHandle window) const = 0;
    // Raises the window and gives it the keyboard focus.
    virtual void SetForeground(WindowHandle window) = 0;

    // Size of the primary display (SM_CXSCREEN x SM_CYSCREEN).
    virtual WindowRect GetScreenRect() const = 0;
    // The primary display without panels (SPI_GETWORKAREA).
    virtual WindowRect GetWorkArea() const = 0;
    // Desktop pixels per logical pixel (LOGPIXELSX / 96).
    virtual float GetDesktopDpiScale() const = 0;

    // Takes the oldest message, if any, without waiting (PeekMessage with removal).
    virtual bool PeekMessage(WindowMessage& message) = 0;
    // Waits for the next message (GetMessage); false when it was WM_QUIT.
    virtual bool GetMessage(WindowMessage& message) = 0;
    virtual void PostMessage(const WindowMessage& message) = 0;
    virtual void PostQuitMessage(int exitCode) = 0;

    // The mouse position in client pixels; false when it cannot be read or the mouse is elsewhere.
    virtual bool GetCursorPosInClient(WindowHandle window, int& x, int& y) const = 0;
    // True while the key is down (the high bit of GetKeyState).
    virtual bool IsKeyDown(int virtualKey) const = 0;

    virtual void SetCursor(SystemCursor cursor) = 0;
    // ShowCursor: adds 1 or -1 to the display count and returns it; the cursor shows while it is >= 0.
    virtual int ShowCursor(bool show) = 0;
    virtual void SetCapture(WindowHandle window) = 0;
    virtual void ReleaseCapture() = 0;

    virtual bool SetClipboardText(const std::string& utf8) = 0;
    virtual std::string GetClipboardText() const = 0;
};

// The window system of the process; null until a backend is installed.
WindowSystem* GetWindowSystem();
// The caller keeps ownership; null uninstalls.
void SetWindowSystem(WindowSystem* system);
} // namespace Platform
