#pragma once

#include "Core/ApplicationInterface.h"
#include "Core/DisplayInterface.h"
#include "Core/Timer.h"
#include "frame/FrameFlushPolicy.h"
#include "frame/FrameStats.h"

#include <memory>
#include <string>

class LayerObject;
class TiXmlElement;

namespace Render
{
class RenderDeviceInterface;
}

namespace Core
{
class Cursor;
class Window;

// The load screen the application ticks while resources load. The game's owns it.
class LoadScreen
{
  public:
    virtual ~LoadScreen() = default;
    virtual void Draw() = 0;
    virtual void Tick() = 0;
};

// Watches the main loop's frames from above (a test's scenario): AfterUpdate once a frame after
// its updates, with the frame's step; BeforePresent when the frame is drawn, before it is shown
// (the back buffer holds the whole picture). Not owned; main thread.
class FrameObserver
{
  public:
    virtual ~FrameObserver() = default;
    virtual void AfterUpdate(float dt) = 0;
    virtual void BeforePresent() = 0;
};

// The frame of the whole program: owns the window, the cursor and the frame timer; runs the
// start-up sequence, the main loop with its frame cap, the drawing of a frame and the orderly end.
// The game derives its application from it. One instance, published as the global application
// while it lives; main thread.
class Application : public ApplicationInterface
{
  public:
    static constexpr int KEY_SCRIPT_COUNT = 91;

    Application(void* instance, int showCommand, bool fullScreen, LoadScreen* loadScreen);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    virtual void Update(float dt);
    virtual void RegisterScriptBindings();
    virtual void LoadScreenTick();
    virtual void RegisterTypes();
    // Null without a "name" attribute or for an unknown element; the caller owns the result.
    virtual LayerObject* CreateLayerObject(const TiXmlElement& element);
    // Called with the new state just before a full-screen/windowed switch.
    virtual void OnFullScreenChanged(bool fullScreen);
    virtual void Preload();
    virtual void AfterPreload();
    virtual void LoadResources();
    virtual void PreDraw();
    void Draw() override;
    virtual void PostDraw();
    virtual void DrawPauseOverlay();
    virtual void AfterProjection();
    virtual void DrawOverlay();
    void SetPaused(bool paused) override;
    virtual void LoadingFinished();
    void AfterWindowModeChange() override;

    void Start();
    void Run();
    void Quit() override;
    void Shutdown();
    void DestroyWindow();
    void LoadKeyMap();
    void LogSystemInfo();
    void DrawCursor();
    void UpdateCursorVisibility();

    bool IsPaused() const override { return _paused; }
    void RunKeyScript(int virtualKey) override;
    void SetWindowedFlag(bool windowed) override { _fullScreen = !windowed; }
    bool IsWindowed() const override { return !_fullScreen; }
    void SetDrawCustomCursor(bool draw) override { _drawCustomCursor = draw; }

    bool IsLoading() const { return _loading; }
    bool IsRunning() const { return _running; }
    bool IsPreloading() const { return _preloading; }
    bool IsFullScreen() const { return _fullScreen; }
    bool IsDrawingCustomCursor() const { return _drawCustomCursor; }
    int GetFps() const { return _fps; }
    int GetLoadScreenTicks() const { return _loadScreenTicks; }
    const std::string& GetKeyScript(int virtualKey) const;
    Window* GetWindow() const { return _window.get(); }
    Cursor* GetCursor() const { return _cursor.get(); }
    Timer& GetTimer() { return _timer; }

    void SetMaxFps(int fps) { _maxFps = fps; }
    int GetMaxFps() const { return _maxFps; }
    void SetCustomCursor(bool custom) override { _customCursor = custom; }
    bool UsesCustomCursor() const { return _customCursor; }
    void SetOverlay(bool overlay) { _overlay = overlay; }
    void SetSaveGfxFileInfo(bool save) { _saveGfxFileInfo = save; }
    void SetRegistryKey(const std::string& key) { _registryKey = key; }
    void SetWindowTitle(const std::string& title) { _windowTitle = title; }
    void SetWindowClassName(const std::string& name) { _windowClassName = name; }
    void SetDesignSize(int width, int height);
    int GetDesignWidth() const { return _designWidth; }
    int GetDesignHeight() const { return _designHeight; }

    // How a quit during loading ends the process (at once, without static destructors); tests
    // replace it.
    static void SetExitProcess(void (*exitProcess)(int));

    // The frame observer, or null (the default).
    void SetFrameObserver(FrameObserver* observer) { _frameObserver = observer; }
    FrameObserver* GetFrameObserver() const { return _frameObserver; }

  protected:
    bool _loading = true;
    float _frameTimeCarry = 0.0f; // seconds already measured for the frame in progress
    float _sleepDebt = 0.0f;      // seconds the next Draw sleeps; after a sleep, what it really took
    std::unique_ptr<Window> _window;
    void* _instance = nullptr;
    int _showCommand = 0;
    bool _fullScreen = false;
    bool _drawCustomCursor = false;
    int _fps = 0;
    int _loadScreenTicks = 0;
    bool _running = false;
    std::string _keyScripts[KEY_SCRIPT_COUNT];
    LoadScreen* _loadScreen = nullptr; // not owned
    bool _saveGfxFileInfo = true;
    std::unique_ptr<Cursor> _cursor;
    bool _customCursor = false;
    bool _overlay = false;
    bool _paused = false;
    bool _preloading = false;
    int _maxFps = 100;
    Timer _timer;
    Timer _workTimer; // from the start of a frame to its presenting
    float _frameWorkSeconds = -1.0f;
    FrameStats _frameStats;
    // Whether frames are drawn in parts (GL flushed as they are drawn), and how many were.
    FrameFlushPolicy _flushPolicy{FrameFlushPolicy::ModeFromEnvironment()};
    int _framesDrawnInParts = 0;
    std::string _registryKey = "Please change setting reg key";
    std::string _windowTitle = "Please change application name";
    std::string _windowClassName = "Please change window name";
    int _designWidth = 1024;
    int _designHeight = 768;

  private:
    // One pass of frame timing, updates and drawing; the loop's steps 4 to 9.
    void RunFrame(float& secondAccumulator, int& frameCount);
    // Swaps in the frame the last Draw presented without its swap, if one waits.
    void ShowPresentedFrame();
    // The window and its device go (at the loop's end, or the application's if the loop never
    // ran): the uploaders first, then the frame waiting for its swap.
    void EndWindow();
    // After a present: whether the next frame is drawn in parts, by the one just presented.
    void ChooseFlushing(Render::RenderDeviceInterface& device);
    // After the first present: partial redraw on (see ChooseRedraw in the .cpp).
    void ChooseRedraw(Render::RenderDeviceInterface& device);
    bool _redrawChosen = false;
    void FlushPendingControllers();

    std::unique_ptr<DisplayInterface> _display;
    FrameObserver* _frameObserver = nullptr;
};

// The running application, or null.
Application* GetApplicationFrame();
} // namespace Core
