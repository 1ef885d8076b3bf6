/*
 * Turns window mouse and keyboard events into calls on the screen. A move stores the mapped
 * position, and later clicks reuse it, since button events carry no coordinates of their own. The
 * button flags pair each press with a release, and most handlers return early while the
 * application is paused. Wheel deltas are gathered until they make whole steps.
 */
#include "Core/InputSystemImpl.h"

#include "Core/ApplicationInterface.h"
#include "Core/DisplayInterface.h"
#include "Core/FRect.h"
#include "Core/MessageManager.h"
#include "Core/ScreenInterface.h"
#include "platform/VirtualKeys.h"
#include "platform/WindowMessages.h"
#include "platform/WindowSystem.h"

#include <cmath>

namespace Core
{
namespace
{
void PutMessage(const char* name)
{
    GetMessageManager().putMessage(Message(name));
}

bool IsPaused()
{
    const ApplicationInterface* application = GetApplication();
    // With no application registered, input counts as not paused.
    return application && application->IsPaused();
}
} // namespace

bool InputSystemImpl::GetKeyState(int virtualKey) const
{
    const Platform::WindowSystem* system = Platform::GetWindowSystem();
    // Without a window system every key reads as up.
    return system && system->IsKeyDown(virtualKey);
}

bool InputSystemImpl::IsShiftDown() const
{
    return GetKeyState(Platform::VK_SHIFT);
}

bool InputSystemImpl::IsControlDown() const
{
    return GetKeyState(Platform::VK_CONTROL);
}

void InputSystemImpl::SetMousePos(int windowX, int windowY)
{
    const DisplayInterface* display = GetDisplay();
    if (!display)
    {
        // With no display there is no picture to map onto, so raw window pixels are kept, y still
        // growing downward.
        _mousePos = IPoint(windowX, windowY);
        return;
    }
    const FRect viewport = display->GetScreenViewport();
    const float viewportWidth = viewport.xEnd - viewport.xStart;
    const float viewportHeight = viewport.yEnd - viewport.yStart;
    if (viewportWidth == 0.0f || viewportHeight == 0.0f)
    {
        return; // no picture yet: nothing to map onto
    }
    // Flip so that y grows upward with 0 at the bottom row of the picture.
    const int x0 = windowX - static_cast<int>(std::trunc(viewport.xStart));
    // The -1 makes the bottom pixel row 0. With a viewport from 0 to 600 and a screen height of
    // 768, windowY 599 gives 0, and windowY 0 gives 599, then 768 * 599 / 600 truncated to 766.
    // Nothing is clamped, so a pointer outside the viewport maps outside the screen range.
    const int y0 = static_cast<int>(std::trunc(viewport.yEnd - 1.0f - static_cast<float>(windowY)));
    const int x = static_cast<int>(std::trunc(static_cast<float>(display->GetScreenWidth() * x0) / viewportWidth));
    const int y = static_cast<int>(std::trunc(static_cast<float>(display->GetScreenHeight() * y0) / viewportHeight));
    _mousePos = IPoint(x, y);
}

void InputSystemImpl::OnMouseMove(int x, int y)
{
    if (IsPaused())
    {
        return;
    }
    // The position has to be updated first, because the screen is passed the stored value.
    SetMousePos(x, y);
    GetScreen().MouseMove(_mousePos);
}

void InputSystemImpl::OnLeftButtonDown()
{
    // A second press without a release between is dropped, so the screen does not see two left
    // presses in a row.
    if (IsPaused() || _isLeftButtonDown)
    {
        return;
    }
    _isLeftButtonDown = true;
    GetScreen().MouseDown(_mousePos);
}

void InputSystemImpl::OnLeftButtonUp()
{
    if (IsPaused() || !_isLeftButtonDown)
    {
        return;
    }
    _isLeftButtonDown = false;
    GetScreen().MouseUp(_mousePos);
}

// The right button clicks as the left one does.
void InputSystemImpl::OnRightButtonDown()
{
    if (IsPaused() || _isRightButtonDown)
    {
        return;
    }
    _isRightButtonDown = true;
    GetScreen().MouseDown(_mousePos);
}

void InputSystemImpl::OnRightButtonUp()
{
    if (IsPaused() || !_isRightButtonDown)
    {
        return;
    }
    _isRightButtonDown = false;
    GetScreen().MouseUp(_mousePos);
}

void InputSystemImpl::OnDoubleClick()
{
    if (IsPaused())
    {
        return;
    }
    // Leaves the button flags alone; they follow the down and up events only.
    GetScreen().MouseDoubleClick(_mousePos);
}

void InputSystemImpl::OnMouseWheel(int delta)
{
    // Small deltas add up: if WHEEL_DELTA is 120, two deltas of 80 make 160, which sends one step
    // and keeps 40. The sign gives the direction, and an opposite delta first eats into the
    // remainder.
    _wheelRemainder += delta;
    while (_wheelRemainder >= Platform::WHEEL_DELTA)
    {
        GetScreen().MouseWheel(1);
        _wheelRemainder -= Platform::WHEEL_DELTA;
    }
    while (_wheelRemainder <= -Platform::WHEEL_DELTA)
    {
        GetScreen().MouseWheel(-1);
        _wheelRemainder += Platform::WHEEL_DELTA;
    }
}

void InputSystemImpl::OnChar(int code)
{
    if (IsPaused())
    {
        return;
    }
    // The screen receives every code, negative key-down codes included, before any message is put.
    GetScreen().KeyPress(code);
    // Escape and Enter also come as -27 and -13 from their key-down; only the character posts.
    if (code == 27)
    {
        PutMessage("Escape");
    }
    else if (code == 13)
    {
        PutMessage("Enter");
    }
}

void InputSystemImpl::Clear()
{
    // Only the state here is reset; the screen gets no MouseUp for a button that was held.
    _mousePos = IPoint();
    _isLeftButtonDown = false;
    _isRightButtonDown = false;
    _wheelRemainder = 0;
}

InputSystemImpl& GetInputSystem()
{
    static InputSystemImpl input;
    return input;
}
} // namespace Core
