#pragma once

struct FRect;

namespace Core
{
class Window;

// What the window and the input system need of the render device: its life with the window and
// where the screen picture lies in the back buffer. The application installs an adapter over the
// render device; null before. Main thread.
class DisplayInterface
{
  public:
    virtual ~DisplayInterface() = default;
    virtual void Init(Window* window, int width, int height) = 0;
    virtual void Reset(bool windowed, int width, int height) = 0;
    virtual void ReleaseDevice() = 0;
    // Shows a frame presented with its swap left for later, before the window changes or goes.
    virtual void ShowPresented() {}
    // The design size while drawing into the back buffer.
    virtual int GetScreenWidth() const = 0;
    virtual int GetScreenHeight() const = 0;
    // The screen picture inside the back buffer, in pixels.
    virtual FRect GetScreenViewport() const = 0;
};

DisplayInterface* GetDisplay();
void SetDisplay(DisplayInterface* display);
} // namespace Core
