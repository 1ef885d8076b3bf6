#pragma once

#include "Core/IPoint.h"

namespace Core
{
// The mouse and keyboard state of the program (script global "mainInput"): turns window client
// pixels into virtual screen coordinates (y up from the bottom of the screen picture) and feeds
// the screen. One global object; main thread.
class InputSystemImpl
{
  public:
    IPoint GetMousePos() const { return _mousePos; }
    bool IsLeftButtonDown() const { return _isLeftButtonDown; }
    bool IsRightButtonDown() const { return _isRightButtonDown; }
    // The system's key state, not a table of this class.
    bool GetKeyState(int virtualKey) const;
    bool IsShiftDown() const;
    bool IsControlDown() const;

    // Client pixels of the window, y down.
    void SetMousePos(int windowX, int windowY);

    // Called by the window procedure. Nothing reaches the screen while the application is paused,
    // except wheel steps.
    void OnMouseMove(int x, int y);
    void OnLeftButtonDown();
    void OnLeftButtonUp();
    void OnRightButtonDown();
    void OnRightButtonUp();
    void OnDoubleClick();
    void OnMouseWheel(int delta);
    // A character code, or minus a virtual-key code for a key going down.
    void OnChar(int code);

    // Back to the start state: no buttons down, no wheel remainder, mouse at (0, 0).
    void Clear();

  private:
    IPoint _mousePos;
    bool _isLeftButtonDown = false;
    bool _isRightButtonDown = false;
    int _wheelRemainder = 0; // delta not yet turned into steps
};

InputSystemImpl& GetInputSystem();
} // namespace Core
