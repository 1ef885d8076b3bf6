#pragma once

#include "app/SplashPhase.h"
#include "app/WidescreenFrame.h"
#include "frame/Application.h"
#include "resources/TText.h"

#include <memory>
#include <string>

class CoreLoadScreen;
class GameGlobals;

// Watches the drawing of each main-loop frame from outside (the tests' program's frame record):
// right before its draws and right after them, before the present. Not owned; main thread.
class FrameDrawObserver
{
  public:
    virtual ~FrameDrawObserver() = default;
    virtual void BeforeDraw() = 0;
    virtual void AfterDraw() = 0;
};

// The game's application: the engine's frame with the game's hooks (its widget and controller
// classes, its script interface, the splash phase with its own frame loop, the start scripts, the
// first-run hardware test, play-time accounting, the pause screen, the developer overlay and the
// frame around the 4:3 game area). One instance, built by the entry function; main thread.
class MyApplication final : public Core::Application, public SplashPhase
{
  public:
    MyApplication(bool fullScreen, const std::string& registryKey, int splashLimit);
    ~MyApplication() override;

    void Update(float dt) override;
    void RegisterScriptBindings() override;
    void RegisterTypes() override;
    void OnFullScreenChanged(bool fullScreen) override;
    void Preload() override;
    // The start scripts ("start.lua" and "ISpyLogic.lua", or "start_ss.lua" in screensaver mode).
    void LoadResources() override;
    void PreDraw() override;
    // Whether the screen frame is left undrawn this frame: the screen's first draw covers it whole
    // (the device takes the promise and checks that draw).
    bool TakeScreenCoverOverFrame();
    void DrawPauseOverlay() override;
    void DrawOverlay() override;
    void SetPaused(bool paused) override;
    void Draw() override;
    void LoadingFinished() override;
    // The key map's scripts, except for the keys of a name being typed.
    void RunKeyScript(int virtualKey) override;
    void ShowSystemCursor();

    void RunSplashLoop();
    void RunFirstRunTest();
    // After the main loop: the screens store their state, the game is saved (not in screensaver
    // mode), the description tables are freed and the frame shuts down.
    void SaveBeforeExit(GameGlobals& globals);

    // Ends the splash phase (the splash widget calls it).
    void EndSplashPhase() override { _preloading = false; }
    bool IsSplashPhase() const { return _preloading; }
    int GetSplashLimit() const override { return _splashLimit; }
    const TText& GetPauseText() const { return _pauseText; }
    void SetDrawObserver(FrameDrawObserver* observer) { _drawObserver = observer; }

  private:
    // One frame of the screen's layers, as the splash phase draws it.
    void DrawSplashFrame();
    void PaceSplashFrame();
    // With BRINEMOOR_STARTUP_TIMES set, the first frame and the end of loading are reported on
    // standard error in seconds since the process started (the start-up benchmark reads them).
    void NoteFirstFrame();

    bool _firstFrameNoted = false;
    // The start script was missing or failed: the game ends after loading.
    bool _startFailed = false;

    std::unique_ptr<CoreLoadScreen> _coreLoadScreen;
    TText _pauseText;
    std::string _key;
    int _splashLimit = 0;
    FrameDrawObserver* _drawObserver = nullptr;
};

// The game's application while it lives, or null.
MyApplication* GetGameApplication();
