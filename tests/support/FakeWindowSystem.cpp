/*
 * Keeps a single pretend window in plain fields. Calls from the program change those fields, and
 * the calls that act on the window are also noted in order in _actions. Messages pass through one
 * queue, filled by PostMessage and PostQuitMessage and emptied by PeekMessage and GetMessage,
 * whose hooks let a test act at the moment the program looks or waits. The constructor registers
 * the object with Platform and the destructor takes it out again.
 */
#include "FakeWindowSystem.h"

namespace TestSupport
{
namespace
{
// Any non-null value: the fake has one window.
Platform::WindowHandle const FAKE_WINDOW = reinterpret_cast<Platform::WindowHandle>(0x1);
} // namespace

FakeWindowSystem::FakeWindowSystem()
{
    Platform::SetWindowSystem(this);
}

FakeWindowSystem::~FakeWindowSystem()
{
    // Sets null and does not bring back an earlier system, so two fakes must not overlap in time.
    Platform::SetWindowSystem(nullptr);
}

Platform::WindowHandle FakeWindowSystem::CreateWindow(const std::string& title, int x, int y, int width, int height,
                                                      bool fullScreen)
{
    _actions.push_back("create");
    _hasWindow = true;
    _title = title;
    _isFullScreen = fullScreen;
    // Full screen takes the screen's rectangle and ignores the one passed in, so SetScreen has to
    // come first to have an effect.
    _window = fullScreen ? _screen : Platform::WindowRect{x, y, width, height};
    return FAKE_WINDOW;
}

void FakeWindowSystem::DestroyWindow(Platform::WindowHandle)
{
    _actions.push_back("destroy");
    _hasWindow = false;
}

void FakeWindowSystem::ShowWindow(Platform::WindowHandle, bool show)
{
    _actions.push_back(show ? "show" : "hide");
    _isShown = show;
}

void FakeWindowSystem::SetWindowMode(Platform::WindowHandle, bool fullScreen)
{
    _actions.push_back(fullScreen ? "mode:full" : "mode:window");
    _isFullScreen = fullScreen;
    // Leaving full screen keeps the screen-sized rectangle until SetWindowPos gives another.
    if (fullScreen)
    {
        _window = _screen;
    }
}

void FakeWindowSystem::SetWindowPos(Platform::WindowHandle, int x, int y, int width, int height)
{
    _actions.push_back("pos");
    // In full screen the call is noted but moves nothing, so a program has to change the mode
    // before it sets the position.
    if (!_isFullScreen)
    {
        _window = Platform::WindowRect{x, y, width, height};
    }
}

Platform::WindowRect FakeWindowSystem::GetWindowRect(Platform::WindowHandle) const
{
    return _window;
}

Platform::WindowRect FakeWindowSystem::GetClientRect(Platform::WindowHandle) const
{
    // The pretend window has no border: its client area has the full window size and starts at 0,
    // 0.
    return Platform::WindowRect{0, 0, _window.width, _window.height};
}

void FakeWindowSystem::SetForeground(Platform::WindowHandle)
{
    _actions.push_back("foreground");
}

bool FakeWindowSystem::PeekMessage(Platform::WindowMessage& message)
{
    ++_peeks;
    if (_onPeek)
    {
        // Runs before the queue is examined, so a message posted by the action can be returned by
        // this same call.
        _onPeek();
    }
    if (_queue.empty())
    {
        return false;
    }
    message = _queue.front();
    _queue.pop_front();
    return true;
}

bool FakeWindowSystem::GetMessage(Platform::WindowMessage& message)
{
    ++_waits;
    if (_queue.empty() && _onWait)
    {
        _onWait();
    }
    if (_queue.empty())
    {
        // Nothing would ever come: a test that blocks here has gone wrong, so end the loop.
        message = Platform::WindowMessage{Platform::WM_QUIT, 0, 0};
        return false;
    }
    message = _queue.front();
    _queue.pop_front();
    // A queued WM_QUIT is delivered and answers false, which ends a message loop. PeekMessage
    // answers true for the same message.
    return message.message != Platform::WM_QUIT;
}

void FakeWindowSystem::PostMessage(const Platform::WindowMessage& message)
{
    _queue.push_back(message);
}

void FakeWindowSystem::PostQuitMessage(int exitCode)
{
    // Joins the end of the queue, so messages posted earlier are still read first.
    _queue.push_back(Platform::WindowMessage{Platform::WM_QUIT, static_cast<uint64_t>(exitCode), 0});
}

bool FakeWindowSystem::GetCursorPosInClient(Platform::WindowHandle, int& x, int& y) const
{
    if (!_hasMouse)
    {
        return false;
    }
    x = _mouseX;
    y = _mouseY;
    return true;
}

void FakeWindowSystem::SetCursor(Platform::SystemCursor cursor)
{
    _cursor = cursor;
}

int FakeWindowSystem::ShowCursor(bool show)
{
    // A count and not a flag: two hides lead from 0 to -2, and one show after that only to -1.
    _cursorCount += show ? 1 : -1;
    return _cursorCount;
}

void FakeWindowSystem::SetCapture(Platform::WindowHandle)
{
    _isCaptured = true;
}

void FakeWindowSystem::ReleaseCapture()
{
    _isCaptured = false;
}

bool FakeWindowSystem::SetClipboardText(const std::string& utf8)
{
    _clipboard = utf8;
    return true;
}

void FakeWindowSystem::SetScreen(int width, int height)
{
    _screen = Platform::WindowRect{0, 0, width, height};
}

void FakeWindowSystem::SetWorkArea(int x, int y, int width, int height)
{
    _workArea = Platform::WindowRect{x, y, width, height};
}

void FakeWindowSystem::SetKeyDown(int virtualKey, bool down)
{
    if (down)
    {
        _keysDown.insert(virtualKey);
    }
    else
    {
        _keysDown.erase(virtualKey);
    }
}

void FakeWindowSystem::SetMouse(const int* x, const int* y)
{
    // One null pointer is enough to take the mouse away.
    _hasMouse = x && y;
    if (_hasMouse)
    {
        _mouseX = *x;
        _mouseY = *y;
    }
}

void FakeWindowSystem::SetMouse(int x, int y)
{
    SetMouse(&x, &y);
}
} // namespace TestSupport
