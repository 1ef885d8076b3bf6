#pragma once

#include "Core/IRect.h"
#include "platform/WindowSystem.h"

#include <cstdint>
#include <string>

namespace Core
{
// The program's one top-level window: a centred captioned window or a full-screen popup. Created
// by the application's Start, destroyed at the end of its main loop; its window procedure turns
// messages into application actions and input. Main thread.
class Window
{
  public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Creates the window and initialises the render device for its client size.
    void Create(bool windowed, const std::string& title, const std::string& className);
    void SetWindowed(bool windowed);
    IRect GetClientRect() const;
    bool IsCursorInClient() const;
    void ReadWorkArea();
    // The render device gives up its device, then the system window goes.
    void Destroy();
    // Destroys only the system window; its WM_DESTROY asks the application to quit.
    void DestroySystemWindow();

    // The window procedure.
    int64_t HandleMessage(const Platform::WindowMessage& message);

    // (0, 0, width, height) of the window for a mode: the screen, or the design size fitted into
    // the work area at the desktop scale.
    IRect WindowRectForStyle(bool windowed) const;
    void CenterWindow();

    bool IsWindowed() const { return _windowed != 0; }
    bool HasToggleRequest() const { return _toggleRequest; }
    void ClearToggleRequest() { _toggleRequest = false; }
    Platform::WindowHandle GetHandle() const { return _handle; }
    const IRect& GetWorkArea() const { return _workArea; }

  private:
    IRect _workArea;
    std::string _className;
    int _windowed = 1;
    bool _toggleRequest = false;
    Platform::WindowHandle _handle = nullptr;
};

// Raises the window above the others and gives it the keyboard.
void ForceForegroundWindow(Platform::WindowHandle window);
float GetDesktopDpiScale();
} // namespace Core
