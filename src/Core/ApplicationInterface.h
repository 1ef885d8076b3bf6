#pragma once

namespace Core
{
// What the window procedure and the input system ask of the running application. The
// application (Core::Application, at the top of the engine) publishes itself here while it
// lives; null before and after. Main thread.
class ApplicationInterface
{
  public:
    virtual ~ApplicationInterface() = default;
    virtual void Quit() = 0;
    virtual void SetPaused(bool paused) = 0;
    virtual bool IsPaused() const = 0;
    // Draws one frame at once (a paused application repaints this way).
    virtual void Draw() = 0;
    // Runs the key script of a virtual key, when it has one.
    virtual void RunKeyScript(int virtualKey) = 0;
    // The window's mode changed; the application keeps full-screen as its opposite.
    virtual void SetWindowedFlag(bool windowed) = 0;
    // Whether the program runs in a window rather than full screen; one without a window mode
    // counts as windowed.
    virtual bool IsWindowed() const { return true; }
    // Whether the engine's textured cursor is drawn this frame.
    virtual void SetDrawCustomCursor(bool draw) = 0;
    // The player's choice of the textured cursor (the options' "OptionsCustomCursor").
    virtual void SetCustomCursor(bool custom) { (void)custom; }
    virtual void AfterWindowModeChange() = 0;
};

ApplicationInterface* GetApplication();
void SetApplication(ApplicationInterface* application);
} // namespace Core
