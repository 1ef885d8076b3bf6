/*
 * Runs the program's system window through the platform's WindowSystem and keeps the render device
 * and the application in step with it. Create makes and shows the window, then initialises the
 * display for the client size it got; SetWindowed later switches modes and resets the display.
 * HandleMessage takes Win32-style messages and turns them into pause, draw and quit calls or input
 * events. A request to toggle full screen is only noted there in a flag, which other code polls
 * and clears. The destroying methods null the handle, which keeps a second destruction away from
 * the system.
 */
#include "Core/Window.h"

#include "Core/ApplicationInterface.h"
#include "Core/DisplayInterface.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "platform/VirtualKeys.h"

namespace Core
{
using namespace Platform;

namespace
{
// Fetched anew at each use and may be null, so callers test it before calling through it.
WindowSystem* System()
{
    return GetWindowSystem();
}

void Quit()
{
    if (ApplicationInterface* application = GetApplication())
    {
        application->Quit();
    }
}

void SetPaused(bool paused)
{
    if (ApplicationInterface* application = GetApplication())
    {
        application->SetPaused(paused);
    }
}

void DrawFrame()
{
    if (ApplicationInterface* application = GetApplication())
    {
        application->Draw();
    }
}
} // namespace

// Covers a window that was not destroyed earlier. The render device is not released here; Destroy
// does that.
Window::~Window()
{
    if (_handle && System())
    {
        System()->DestroyWindow(_handle);
    }
}

// Without a window system, or when the system returns no handle, this stops with the mode and
// class name stored and the display not initialised.
void Window::Create(bool windowed, const std::string& title, const std::string& className)
{
    _className = className;
    _windowed = windowed ? 1 : 0;
    _toggleRequest = false;
    // WindowRectForStyle fits the windowed size into the stored work area, so the area has to be
    // read first.
    ReadWorkArea();
    if (!System())
    {
        return;
    }
    const IRect size = WindowRectForStyle(windowed);
    _handle = System()->CreateWindow(title, 0, 0, size.width, size.height, !windowed);
    if (!_handle)
    {
        return;
    }
    // Centred before it is shown, so the window does not visibly jump from 0, 0. A full-screen
    // window stays at the origin.
    if (windowed)
    {
        CenterWindow();
    }
    System()->ShowWindow(_handle, true);
    // Tools that drive the game from outside (the end-to-end kit) find its window by this line.
    if (const unsigned long id = System()->GetNativeWindowId(_handle))
        WriteMessage("Window: X11 window " + std::to_string(id));
    if (DisplayInterface* display = GetDisplay())
    {
        // The client size is read back from the system, which may not have granted the size asked
        // for.
        const IRect client = GetClientRect();
        display->Init(this, client.width, client.height);
    }
}

// Scales the display's size, or 1024x768 without a display, and shrinks it with its proportions
// kept if it exceeds the work area. For example, 1024x768 at scale 1.5 is 1536x1152; in a
// 1920x1040 work area rh is about 0.903 and rw 1.25, so the height becomes 1040 and the width
// 1386, the fraction being cut off.
IRect Window::WindowRectForStyle(bool windowed) const
{
    if (!System())
    {
        return IRect();
    }
    if (!windowed)
    {
        const WindowRect screen = System()->GetScreenRect();
        return IRect(0, 0, screen.width, screen.height);
    }
    int width = 1024;
    int height = 768;
    if (DisplayInterface* display = GetDisplay())
    {
        width = display->GetScreenWidth();
        height = display->GetScreenHeight();
    }
    // SDL sizes windows by their client area, so the frame adds nothing here.
    const float scale = GetDesktopDpiScale();
    width = static_cast<int>(static_cast<float>(width) * scale);
    height = static_cast<int>(static_cast<float>(height) * scale);
    if (width <= _workArea.width && height <= _workArea.height)
    {
        return IRect(0, 0, width, height);
    }
    const float rh = static_cast<float>(_workArea.height) / static_cast<float>(height);
    const float rw = static_cast<float>(_workArea.width) / static_cast<float>(width);
    // The smaller ratio marks the tighter side. That side takes the work area's exact size and the
    // other is scaled by the same ratio, so both fit.
    if (rh > rw)
    {
        height = static_cast<int>(static_cast<float>(height) * rw);
        width = _workArea.width;
    }
    else
    {
        width = static_cast<int>(static_cast<float>(width) * rh);
        height = _workArea.height;
    }
    return IRect(0, 0, width, height);
}

// Does nothing when the mode is already the current one. The application's flag is set before the
// window changes, and AfterWindowModeChange comes last, once window and display have their new
// size; both calls are made even when there is no system window.
void Window::SetWindowed(bool windowed)
{
    if ((windowed ? 1 : 0) == _windowed)
    {
        return;
    }
    _windowed = windowed ? 1 : 0;
    ApplicationInterface* application = GetApplication();
    if (application)
    {
        application->SetWindowedFlag(windowed);
    }
    DisplayInterface* display = GetDisplay();
    // A frame waiting for its swap is shown in the window it was drawn for.
    if (display && _handle)
    {
        display->ShowPresented();
    }
    if (System() && _handle)
    {
        if (!windowed)
        {
            System()->SetWindowMode(_handle, true);
            // The popup covers the screen; the system may report the new size only later.
            const WindowRect screen = System()->GetScreenRect();
            ForceForegroundWindow(_handle);
            if (display)
            {
                display->Reset(false, screen.width, screen.height);
            }
            if (application)
            {
                application->SetDrawCustomCursor(true);
            }
        }
        else
        {
            System()->SetWindowMode(_handle, false);
            // Fits into the work area as last stored by ReadWorkArea; it is not read again here.
            const IRect size = WindowRectForStyle(true);
            System()->SetWindowPos(_handle, 0, 0, size.width, size.height);
            System()->ShowWindow(_handle, true);
            ForceForegroundWindow(_handle);
            if (display)
            {
                display->Reset(true, size.width, size.height);
            }
            // CenterWindow reads the window's size back from the system, so it must follow
            // SetWindowPos.
            CenterWindow();
        }
    }
    if (application)
    {
        application->AfterWindowModeChange();
    }
}

IRect Window::GetClientRect() const
{
    if (!System() || !_handle)
    {
        return IRect();
    }
    const WindowRect client = System()->GetClientRect(_handle);
    return IRect(0, 0, client.width, client.height);
}

bool Window::IsCursorInClient() const
{
    if (!System() || !_handle)
    {
        return false;
    }
    int x = 0;
    int y = 0;
    if (!System()->GetCursorPosInClient(_handle, x, y))
    {
        return false;
    }
    // The cursor position and the rectangle both count from the client area's top left corner, so
    // they compare directly.
    return GetClientRect().Contains(IPoint(x, y));
}

void Window::ReadWorkArea()
{
    if (!System())
    {
        return;
    }
    const WindowRect area = System()->GetWorkArea();
    // Only the size is kept. CenterWindow also needs the area's offset and asks the system for it
    // again.
    _workArea = IRect(0, 0, area.width, area.height);
}

void Window::Destroy()
{
    if (DisplayInterface* display = GetDisplay())
    {
        // The device is released while the window it draws into still exists.
        display->ReleaseDevice();
    }
    if (_handle && System())
    {
        System()->DestroyWindow(_handle);
    }
    _handle = nullptr;
}

void Window::DestroySystemWindow()
{
    if (!_handle)
    {
        return;
    }
    // The handler is called directly, so the quit request is made while the handle is still valid.
    HandleMessage(WindowMessage{WM_DESTROY, 0, 0});
    // The driver finishes a frame waiting for its swap before the window's buffers go.
    if (DisplayInterface* display = GetDisplay())
    {
        display->ShowPresented();
    }
    if (System())
    {
        System()->DestroyWindow(_handle);
    }
    _handle = nullptr;
}

// Places the window by half sizes: in a work area 1920 wide at x 0, a window 1024 wide goes to 960
// - 512 = 448. A window larger than the area would start before its left or top edge; the first
// test of each pair pins it there, so the overflow falls to the right or bottom.
void Window::CenterWindow()
{
    if (!System() || !_handle)
    {
        return;
    }
    const WindowRect work = System()->GetWorkArea();
    const WindowRect window = System()->GetWindowRect(_handle);
    int x = work.x + work.width / 2 - window.width / 2;
    int y = work.y + work.height / 2 - window.height / 2;
    if (x < work.x)
    {
        x = work.x;
    }
    else if (x + window.width > work.x + work.width)
    {
        x = work.x + work.width - window.width;
    }
    if (y < work.y)
    {
        y = work.y;
    }
    else if (y + window.height > work.y + work.height)
    {
        y = work.y + work.height - window.height;
    }
    System()->SetWindowPos(_handle, x, y, window.width, window.height);
}

// Handles every message in one switch and returns 0 for all of them, unknown ones included. It
// runs on calls from outside and from DestroySystemWindow.
int64_t Window::HandleMessage(const WindowMessage& message)
{
    InputSystemImpl& input = GetInputSystem();
    // Only the mouse cases use these. They are signed because a captured mouse can be left of or
    // above the client area, where coordinates are negative.
    const int x = SignedLowWord(message.lParam);
    const int y = SignedHighWord(message.lParam);
    switch (message.message)
    {
    case WM_CREATE:
        return 0;
    case WM_DESTROY:
    case WM_CLOSE:
        Quit();
        return 0;
    case WM_SIZE:
        if (message.wParam == SIZE_MAXIMIZED)
        {
            // The maximise box switches to full screen instead.
            _toggleRequest = true;
        }
        return 0;
    case WM_ACTIVATE:
    {
        // The low word holds the activation state, the high word is non-zero for a minimised
        // window. Activating a window that is still minimised therefore does not end the pause.
        const int state = LowWord(message.wParam);
        if (static_cast<uint64_t>(state) == WA_INACTIVE)
        {
            SetPaused(true);
        }
        else if ((static_cast<uint64_t>(state) == WA_ACTIVE || static_cast<uint64_t>(state) == WA_CLICKACTIVE) &&
                 HighWord(message.wParam) == 0)
        {
            SetPaused(false);
        }
        return 0;
    }
    case WM_PAINT:
        if (ApplicationInterface* application = GetApplication())
        {
            // A paint message draws only while the application is paused; otherwise it is ignored
            // here.
            if (application->IsPaused())
            {
                application->Draw();
            }
        }
        return 0;
    case WM_WININICHANGE:
        ReadWorkArea();
        return 0;
    case WM_KEYDOWN:
    {
        const int virtualKey = static_cast<int>(message.wParam);
        if (ApplicationInterface* application = GetApplication())
        {
            application->RunKeyScript(virtualKey);
        }
        // Keys go in negated to tell them apart from characters on the same channel: Enter arrives
        // here as -13, while WM_CHAR delivers it as 13.
        input.OnChar(-virtualKey);
        return 0;
    }
    case WM_KEYUP:
        return 0;
    case WM_CHAR:
        // Characters arrive as UTF-16 code units already; no code page to convert from.
        input.OnChar(static_cast<int>(message.wParam));
        return 0;
    case WM_SYSKEYDOWN:
        if (message.wParam == static_cast<uint64_t>(VK_RETURN))
        {
            // The mode is not switched inside the handler; HasToggleRequest reports the wish until
            // ClearToggleRequest.
            _toggleRequest = true;
        }
        else if (message.wParam == static_cast<uint64_t>(VK_F4))
        {
            Quit();
        }
        return 0;
    case WM_SYSCHAR:
        return 0;
    case WM_MOUSEMOVE:
        input.OnMouseMove(x, y);
        return 0;
    case WM_LBUTTONDOWN:
        // The position is updated before the button event, so the press counts at the point this
        // message names. Capture then keeps mouse messages coming when the drag leaves the window,
        // so that the release is seen.
        input.OnMouseMove(x, y);
        input.OnLeftButtonDown();
        if (System())
        {
            System()->SetCapture(_handle);
        }
        return 0;
    case WM_LBUTTONUP:
        input.OnMouseMove(x, y);
        input.OnLeftButtonUp();
        if (System())
        {
            System()->ReleaseCapture();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        input.OnMouseMove(x, y);
        input.OnDoubleClick();
        return 0;
    case WM_RBUTTONDOWN:
        input.OnMouseMove(x, y);
        input.OnRightButtonDown();
        if (System())
        {
            System()->SetCapture(_handle);
        }
        return 0;
    case WM_RBUTTONUP:
        input.OnMouseMove(x, y);
        input.OnRightButtonUp();
        if (System())
        {
            System()->ReleaseCapture();
        }
        return 0;
    case WM_MOUSEWHEEL:
        // The wheel delta is a signed 16-bit value: 0xFF88 must become -120, not 65416, or
        // scrolling back would read as a huge step forward.
        input.OnMouseWheel(static_cast<int16_t>(HighWord(message.wParam)));
        return 0;
    case WM_ENTERMENULOOP:
    case WM_ENTERSIZEMOVE:
        // Pausing comes first, so the one frame drawn here already shows the paused application.
        SetPaused(true);
        DrawFrame();
        return 0;
    case WM_EXITMENULOOP:
    case WM_EXITSIZEMOVE:
        SetPaused(false);
        return 0;
    default:
        return 0;
    }
}

void ForceForegroundWindow(WindowHandle window)
{
    if (GetWindowSystem() && window)
    {
        GetWindowSystem()->SetForeground(window);
    }
}

float GetDesktopDpiScale()
{
    return GetWindowSystem() ? GetWindowSystem()->GetDesktopDpiScale() : 1.0f;
}
} // namespace Core
