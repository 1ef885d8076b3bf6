/*
 * Drives the game on top of Core::Application: it connects the game's data to the engine, runs the
 * splash loop, loads the start scripts, and draws what lies under and over the screen. The
 * constructor hands callbacks to GameInfo, the resource registry and the GUI manager, and the
 * destructor takes them back. Preload runs the splash phase in a message loop of its own;
 * LoadResources then runs the start scripts, and a failure there is only flagged, so that
 * LoadingFinished can quit. PreDraw draws the widescreen frame and its registered widget, which
 * share one static state that Load fills and Reset clears.
 */
#include "app/MyApplication.h"

#include "Core/ControllerManager.h"
#include "Core/Cursor.h"
#include "Core/DiskAccess.h"
#include "Core/FrameServices.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/ScreenInterface.h"
#include "Core/Script.h"
#include "Core/TimeMachine.h"
#include "Core/Window.h"
#include "Core/math/Vector3.h"
#include "app/GameFactories.h"
#include "app/GameStartup.h"
#include "app/LoadScreens.h"
#include "game/data/ActionTrouble.h"
#include "game/data/GameGlobals.h"
#include "game/data/PlayerInfo.h"
#include "game/popups/ScreensaverOptionsWidget.h"
#include "game/services/SaveNotice.h"
#include "game/services/ScriptCallsGame.h"
#include "game/services/lua/GameScriptBindings.h"
#include "game/tankscene/Tank.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/XpStar.h"
#include "game/widgets/HandEditBox.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/StretchBox.h"
#include "gui/Widget.h"
#include "platform/Clock.h"
#include "platform/Deterministic.h"
#include "platform/SystemInfo.h"
#include "platform/WindowSystem.h"
#include "render/RenderDeviceImpl.h"
#include "render/RenderDeviceInterface.h"
#include "render/RenderSpeedTest.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <boost/thread/recursive_mutex.hpp>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
MyApplication* g_gameApplication = nullptr;
// Set during static initialisation, so the reported times leave out whatever the process did
// before that.
const std::chrono::steady_clock::time_point g_processStart = std::chrono::steady_clock::now();

void ReportStartupTime(const char* what)
{
    // The variable only has to exist; its value is not looked at.
    if (!std::getenv("BRINEMOOR_STARTUP_TIMES"))
        return;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_processStart).count();
    std::fprintf(stderr, "startup: %s %.3f s\n", what, seconds);
}

Render::RenderDeviceInterface* Device()
{
    return Render::device;
}

// May be null, so callers test the result before they use it.
GameInfo* Info()
{
    return GameInfo::Current();
}

// The coins, shells and experience stars that lie or fly in the tank on screen and are not paid
// yet: a save during play counts each as the player's, in its own counter.
void CountUncollectedInTank(GameInfo::Uncollected& values)
{
    // Adds to the counters already in values and does not clear them. Without a current tank they
    // stay as they are.
    const Tank* tank = Tank::GetCurrentTank();
    if (!tank)
        return;
    // Items still pending in the tank count as well as those already in it; reading only the first
    // list would lose the pending ones from a save.
    for (const Tank::Items* items : {&tank->GetItems(), &tank->GetPendingItems()})
        for (const BaseTankItemPtr& item : *items)
        {
            const TankCoin* coin = dynamic_cast<const TankCoin*>(item.get());
            // Paid or finished items are left out so that the save does not count them a second
            // time; a value of zero or less adds nothing.
            if (!coin || coin->IsPaid() || coin->GetState() == COLLECTIBLE_FINISHED || coin->GetValue() <= 0)
                continue;
            // The special kinds must be tested before the final branch, which takes every other
            // TankCoin as a plain coin.
            if (dynamic_cast<const XpStar*>(coin))
                values.experience += coin->GetValue();
            else if (dynamic_cast<const TankShell*>(coin))
                values.shells += coin->GetValue();
            else
                values.coins += coin->GetValue();
        }
}

// Moves the origin to the corner of the logical viewport while the whole window stays drawable.
// With a viewport from x = 128 to 1152, the projection is 128 + 1152 = 1280 wide and x = 0 lands
// at 128. This assumes equal margins on both sides. Pair it with RestoreScreenProjection when more
// drawing follows in screen coordinates.
void SetLogicalProjection(Render::RenderDeviceInterface& device)
{
    const FRect r = device.GetLogicalViewport();
    device.SetScreenOrtho(r.xStart + r.xEnd, r.yStart + r.yEnd, -1000.0f, 1000.0f);
    device.Translate(math::Vector3(r.xStart, r.yStart, 0.0f));
    device.ResetViewport();
}

// Undoes SetLogicalProjection: the opposite translation cancels the shift, then the projection
// goes back to the plain screen size.
void RestoreScreenProjection(Render::RenderDeviceInterface& device)
{
    const FRect r = device.GetLogicalViewport();
    device.SetFullViewport();
    device.Translate(math::Vector3(-r.xStart, -r.yStart, 0.0f));
    device.SetScreenOrtho(static_cast<float>(device.GetScreenWidth()), static_cast<float>(device.GetScreenHeight()),
                          -1000.0f, 1000.0f);
}

// Holds plain pointers: Reset drops them without deleting the textures or the widget.
struct WidescreenState
{
    Render::Texture* screenFrame = nullptr;
    Render::Texture* left = nullptr;
    Render::Texture* right = nullptr;
    Render::Texture* screenFrameWide = nullptr;
    StretchBox frameBox;
    StretchBox wideBox;
    // Set once Load has run, even if some textures were not found, so a drawer must still test the
    // texture it needs.
    bool loaded = false;
    GUI::Widget* widget = nullptr;
};

WidescreenState& Widescreen()
{
    // Built on the first call, so it does not depend on the order in which static objects of other
    // units are initialised.
    static WidescreenState state;
    return state;
}

Render::Texture* FrameTexture(const char* name)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // Asking first makes a frame picture optional: an unknown name gives null instead of a request
    // to the registry.
    return registry.HasTexture(name) ? registry.GetTexture(name, true) : nullptr;
}

// The texture may be null, as Load passes on what FrameTexture returned; DrawFrame tests the
// texture before it draws the box.
void BuildBox(StretchBox& box, Render::Texture* texture)
{
    box.SetTexture(texture);
    box.SetNoCenter(true);
    box.BuildVerticalStripes(25, 25);
    box.BuildHorizontalStripes(25, 25);
}
} // namespace

MyApplication* GetGameApplication()
{
    return g_gameApplication;
}

// GameInfo should exist by now: without it the save and option callbacks and the variable texts
// are skipped, and nothing here sets them later. The tick callbacks capture this, so they must not
// outlive the object.
MyApplication::MyApplication(bool fullScreen, const std::string& registryKey, int splashLimit)
    : Core::Application(nullptr, 1, fullScreen, nullptr), _coreLoadScreen(new CoreLoadScreen), _key(registryKey),
      _splashLimit(splashLimit)
{
    _loadScreen = _coreLoadScreen.get();
    SetRegistryKey(registryKey);
    g_gameApplication = this;
    SetSplashPhase(this);
    if (GameInfo* info = Info())
    {
        info->SetUncollectedValues(&CountUncollectedInTank);
        info->SetOptionsApplier(&ApplyScreensaverOption);
        info->SetVariableText("local:ActivePlayer", info->getName());
        info->SetVariableText("local:NewFish", "fish");
        info->SetVariableText("local:NoSuchText", "");
    }
    // Layouts made before the variable texts above were set could still show the old values.
    Core::ResourceRegistry::Instance().InvalidateTextLayouts();
    // Every resource element and layer read advances the load screen.
    Core::ResourceRegistry::Instance().SetLoadScreenTick([this] { LoadScreenTick(); });
    Core::GetGUIManager().SetLoadScreenTick([this] { LoadScreenTick(); });
    Core::CursorHotSpotOffset = IPoint(-8, 3);
}

// Takes back what the constructor registered, since the callbacks would otherwise reach a
// destroyed object. The two application pointers are cleared only if they still point here, so
// another application that has taken them over keeps them.
MyApplication::~MyApplication()
{
    if (GetSplashPhase() == this)
        SetSplashPhase(nullptr);
    WidescreenFrame::Reset();
    Core::ResourceRegistry::Instance().SetLoadScreenTick(nullptr);
    Core::GetGUIManager().SetLoadScreenTick(nullptr);
    if (GameInfo* info = Info())
    {
        info->SetUncollectedValues(nullptr);
        info->SetOptionsApplier(nullptr);
    }
    if (g_gameApplication == this)
        g_gameApplication = nullptr;
}

// A pause stops everything here, the save notice's timing included. Several failed link openings
// found in one frame give a single message.
void MyApplication::Update(float dt)
{
    if (_paused)
        return;
    SaveNotice::Update(dt);
    // A page the player asked for whose opener ended without opening it (no browser took it).
    if (Platform::TakeFailedUrlOpens() > 0)
        ActionTrouble::Tell("LinkNotOpened");
    GameInfo* info = Info();
    if (!info)
        return;
    info->UpdateGameTime(dt);
    // Time spent on the load screen is not added to the player's session and total times, although
    // the game time above does advance.
    if (Core::GetScreenImpl().getMainLayerName() != "LoadScreen")
    {
        if (PlayerInfoPtr player = info->GetCurrentPlayer())
        {
            player->sessionTime += dt;
            player->totalPlayerTime += dt;
        }
    }
}

void MyApplication::RegisterScriptBindings()
{
    RegisterGameScriptBindings(MainLuaState());
    Core::Application::RegisterScriptBindings();
    RegisterGameScriptGlobals(MainLuaState());
}

void MyApplication::RegisterTypes()
{
    Core::Application::RegisterTypes();
    RegisterGameTypes();
}

// A screensaver run leaves the stored option alone, so the player's own choice survives it. The
// splash loop calls this too when the window mode is switched.
void MyApplication::OnFullScreenChanged(bool fullScreen)
{
    GameInfo* info = Info();
    if (info && !info->IsScreensaver())
        info->setGlobalBool("OptionsFullScreen", fullScreen);
}

void MyApplication::Preload()
{
    if (FileExists("preload.lua"))
        RunLuaFileToEnd("preload.lua");
    RunSplashLoop();
}

void MyApplication::RunSplashLoop()
{
    if (FileExists("gui.lua"))
        LuaDoFile("gui.lua");
    if (_loadScreen)
        _loadScreen->Draw();
    // Restarted after the scripts, so that their running time does not count in the first frame's
    // step.
    _timer.Reset();
    _running = true;
    _preloading = true;
    Platform::WindowSystem* system = Platform::GetWindowSystem();
    // Without a splash widget nothing would end the phase: the data has no splash phase then.
    if (SplashesWidget::LiveCount() == 0)
    {
        // With no splash widget to report the end, the flag is set here; otherwise the load screen
        // would wait for it and not draw.
        SetSplashesDone(true);
        _preloading = false;
        return;
    }
    bool again = true;
    while (again)
    {
        // Sampled at the start of a pass: when it turns false, that pass still finishes its work
        // and the loop ends after it.
        again = _preloading && SplashesWidget::LiveCount() > 0;
        Platform::WindowMessage message;
        // One message is handled per pass, and the continue goes back for the next, so a frame is
        // made only when the queue is empty. The timer keeps running meanwhile.
        if (system && system->PeekMessage(message))
        {
            GetCursor()->SetNormal();
            if (message.message == Platform::WM_QUIT)
            {
                _running = false;
                break;
            }
            if (GetWindow())
                GetWindow()->HandleMessage(message);
            continue;
        }
        if (Device() && Device()->IsDeviceLost())
            continue;
        if (GetWindow() && GetWindow()->HasToggleRequest())
        {
            // Read before the switch: a windowed game gives true, so SetWindowed gets false. The
            // request is cleared afterwards, or the next pass would switch back.
            const bool toFullScreen = GetWindow()->IsWindowed();
            OnFullScreenChanged(toFullScreen);
            GetWindow()->SetWindowed(!toFullScreen);
            GetWindow()->ClearToggleRequest();
        }
        Core::ProcessQueuedMessages();
        // Controller changes left pending by the messages are applied before the screen updates;
        // the same check at the end of the pass handles those from the update and the time
        // machine.
        if (Core::GetControllerManager().IsDirty())
            Core::GetControllerManager().ApplyPending();
        float dt = Platform::FrameSeconds(_timer.GetElapsed());
        // A long stall must not make the splashes jump: after 2 s without a frame the step is
        // still 0.1 s.
        if (dt > 0.1f)
            dt = 0.1f;
        _timer.Reset();
        // The splash phase only starts the controllers that come up during it: they run from the
        // main loop's first frame on.
        Core::GetScreen().Update(dt);
        if (GameInfo* info = Info())
            info->AddTimeInGame(dt);
        // A test's scenario sees the splash phase's frames as the main loop's.
        if (Core::FrameObserver* observer = GetFrameObserver())
            observer->AfterUpdate(dt);
        DrawSplashFrame();
        // The timer was restarted before the update, so this sleep counts in the next frame's
        // step.
        PaceSplashFrame();
        Core::GetTimeMachine().Update(dt);
        if (Core::GetControllerManager().IsDirty())
            Core::GetControllerManager().ApplyPending();
    }
    // Reached after a quit message too, so the fades are reset and the splash widget gets its
    // release message on that way out as well.
    CallLuaFunction("ResetFadeScreens");
    if (Core::GetGUIManager().isLayerLoaded("Splashes"))
    {
        if (Layer* layer = Core::GetGUIManager().getLayer("Splashes"))
        {
            if (GUI::Widget* splashes = layer->getWidget("Splashes"))
                splashes->AcceptMessage(Message("Release"));
        }
    }
}

// The splash loop's frames at the display's refresh, as the main loop's cap paces its own: each
// sleeps what is left of its share of the second.
// A deterministic run skips the pacing, as the main loop skips its cap's sleep.
void MyApplication::PaceSplashFrame()
{
    if (Platform::IsDeterministic())
        return;
    // Starting at zero normally makes the first call see a long time spent, so it does not sleep.
    static int64_t last = 0;
    const Render::RenderDeviceImpl* device = dynamic_cast<const Render::RenderDeviceImpl*>(Device());
    // A null device or one of another type passes a refresh rate of 0. If the cap comes out as 60,
    // the budget is about 16.7 ms; a frame that took 10 ms then sleeps 7 ms after rounding.
    const double budget = 1.0 / double(InitialFrameCap(device ? device->GetDisplayRefreshRate() : 0));
    const double spent =
        double(Platform::QueryPerformanceCounter() - last) / double(Platform::QueryPerformanceFrequency());
    if (spent < budget)
        Platform::SleepMs(static_cast<int>(std::lround((budget - spent) * 1000.0)));
    // Taken after the sleep, so the next frame's share starts here and time overrun by one frame
    // is not made up in later ones.
    last = Platform::QueryPerformanceCounter();
}

// Does nothing without a device or an open window, while the loop goes on updating. The logical
// projection is needed only when the screen's shape differs from the picture's.
void MyApplication::DrawSplashFrame()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device || !GetWindow() || !GetWindow()->GetHandle())
        return;
    device->ResetViewport();
    device->BeginFrame();
    device->Begin2D();
    if (device->IsScreenWider() || device->IsScreenNarrower())
        SetLogicalProjection(*device);
    device->SetAlphaBlendEnabled(true);
    device->SetBlendMode(0);
    device->UnbindTextures(true);
    Core::GetScreen().Draw();
    device->End2D();
    device->EndScene();
    // The observer runs between the end of the scene and Present, when the frame is complete but
    // not yet shown.
    if (Core::FrameObserver* observer = GetFrameObserver())
        observer->BeforePresent();
    device->Present();
    NoteFirstFrame();
}

// Called from both the splash loop and Draw; the flag lets only the earliest frame report, so that
// is a splash frame when there is a splash phase.
void MyApplication::NoteFirstFrame()
{
    if (_firstFrameNoted)
        return;
    _firstFrameNoted = true;
    ReportStartupTime("first frame");
}

void MyApplication::Draw()
{
    if (_drawObserver)
        _drawObserver->BeforeDraw();
    Core::Application::Draw();
    if (_drawObserver)
        _drawObserver->AfterDraw();
    HandEditBox::EndFrame();
    if (GetWindow() && Device())
        NoteFirstFrame();
}

// A key that the edit box takes does not reach the key scripts, so typing a name cannot trigger a
// shortcut.
void MyApplication::RunKeyScript(int virtualKey)
{
    if (HandEditBox::TakesKey(virtualKey))
        return;
    Core::Application::RunKeyScript(virtualKey);
}

// The quit waits until the base class has finished loading; LoadResources only sets the flag.
void MyApplication::LoadingFinished()
{
    Core::Application::LoadingFinished();
    ReportStartupTime("loading done");
    if (_startFailed)
        Quit();
}

// Runs until its result has been stored once. An early return for lack of a device leaves FirstRun
// as it was, so a later start tests again.
void MyApplication::RunFirstRunTest()
{
    GameInfo* info = Info();
    Render::RenderDeviceInterface* device = Device();
    if (!info || !device || !info->getGlobalBool("FirstRun", true))
        return;
    const bool shaders = device->SupportsPixelShader(2, 0) && device->SupportsVertexShader(2, 0);
    bool fastEnough = false;
    if (shaders)
    {
        Render::RenderSpeedTest test;
        test.MeasureAverage(1000, 1);
        // The measurement before this one is discarded and only this result decides. FpsNeed is
        // compared as a time, not a frame rate: with the default 0.05, a result of 0.03 passes and
        // 0.05 does not.
        const float t = test.MeasureAverage(2000, 4);
        // A deterministic run cannot let the machine's load choose the look: it counts as fast.
        fastEnough = Platform::IsDeterministic() || info->getGlobalFloat("FpsNeed", 0.05f) > t;
        WriteDebugMessage("Performance Test: " + std::to_string(t) + " sec");
    }
    else
    {
        WriteDebugMessage("Shader Model 2.0 not supported");
    }
    const int units = device->GetMaxSimultaneousTextures();
    WriteDebugMessage("Max texture units supported: " + std::to_string(units));
    // The post effect needs all four conditions, so shaders and speed are not enough on a device
    // with one texture unit; multitexturing depends on the units alone.
    info->setGlobalBool("ShowPostEffect", shaders && units >= 2 && fastEnough && info->GetQuality() == 2);
    info->setGlobalBool("UseMultitexturing", units > 1);
    info->setGlobalBool("FirstRun", false);
}

// The first-run test comes first, so the options it stores are already set when the start scripts
// run.
void MyApplication::LoadResources()
{
    RunFirstRunTest();
    GameInfo* info = Info();
    const bool screensaver = info && info->IsScreensaver();
    // A screensaver run does not use the custom cursor, whatever the player's option says.
    SetCustomCursor(!screensaver && info && info->getGlobalBool("OptionsCustomCursor", false));
    if (screensaver)
    {
        if (FileExists("start_ss.lua"))
            RunLuaFileToEnd("start_ss.lua");
    }
    else
    {
        // The start script sets up the first screen: without it, or after its error, the load
        // screen would stay for ever, so the game ends once loading is done.
        if (!FileExists("start.lua"))
        {
            WriteError("start.lua not found in the data folder: there is no first screen to show; the game ends");
            _startFailed = true;
        }
        else if (!RunLuaFileToEnd("start.lua"))
        {
            WriteError("start.lua did not run to its end (see the error above): there is no first screen to "
                       "show; the game ends");
            _startFailed = true;
        }
        // Optional, and run even after the start script has failed, since the quit comes only once
        // loading is done.
        if (FileExists("ISpyLogic.lua"))
            LuaDoFile("ISpyLogic.lua");
    }
    // In particles mode the frame is not loaded, and DrawFrame then returns at once. A missing
    // GameInfo counts as a normal run.
    if (!info || info->GetMode() != "particles")
        WidescreenFrame::Load();
}

// The loading test comes first, so no cover is announced to the device while loading. The
// registered widget is drawn in either case.
void MyApplication::PreDraw()
{
    if (!_loading && !TakeScreenCoverOverFrame())
        WidescreenFrame::DrawFrame();
    WidescreenFrame::DrawRegisteredWidget();
}

bool MyApplication::TakeScreenCoverOverFrame()
{
    // The frame's pieces show nowhere when the screen's first draw overwrites every pixel of the
    // window; the device checks that draw. The widescreen frame lies beside the screen's picture.
    Render::RenderDeviceInterface* device = Device();
    // ExpectWindowCover must stay last: it tells the device to expect the cover, so it may be
    // called only when everything else holds. A registered widget rules the cover out because
    // PreDraw draws it beneath the screen.
    return device && !device->IsScreenWider() && !device->IsScreenNarrower() &&
           !WidescreenFrame::GetRegisteredWidget() && Core::GetScreenImpl().IsFirstDrawCoveringWindow() &&
           device->ExpectWindowCover();
}

void MyApplication::DrawPauseOverlay()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    // Fetched at the first pause overlay and kept, so later frames skip the lookup.
    if (_pauseText.GetSourceText().empty())
        _pauseText = Core::ResourceRegistry::Instance().GetText("PAUSED");
    device->UnbindTextures(false);
    // Alpha 175 of 255 darkens the picture by about 69 percent. The colour must go back to white
    // before the text, which would otherwise be drawn in the same dark colour.
    device->SetCurrentColor(Color(0, 0, 0, 175));
    Core::GetResources().DrawRect(IRect(0, 0, device->GetScreenWidth(), device->GetScreenHeight()));
    device->SetCurrentColor(Color(255, 255, 255, 255));
    // The text's font binds its own texture for each draw.
    _pauseText.Draw(static_cast<float>(device->GetScreenWidth() / 2),
                    static_cast<float>(device->GetScreenHeight() / 2));
    device->UnbindTextures(true);
}

// The save notice is drawn for every player; the figures below it need devMode and the font.
void MyApplication::DrawOverlay()
{
    SaveNotice::Draw();
    GameInfo* info = Info();
    Render::RenderDeviceInterface* device = Device();
    if (!info || !device || !info->getGlobalBool("devMode", false) || !Render::HasFont("Floraless12_green"))
        return;
    Render::BindFont("Floraless12_green");
    const int w = device->GetScreenWidth();
    const int h = device->GetScreenHeight();
    const IPoint mouse = Core::GetInputSystem().GetMousePos();
    // The lines are placed upwards from the bottom edge: on a screen 768 high, the fps line is at
    // y = 748.
    Render::PrintString(w - 5, h - 20, "fps " + std::to_string(GetFps()), 1.0f, 1, 4);
    Render::PrintString(w - 5, h - 35, "Vm " + std::to_string(device->GetTextureMemoryUsedMB()) + "M", 1.0f, 1, 4);
    Render::PrintString(w - 5, h - 65, "x " + std::to_string(mouse.x), 1.0f, 1, 4);
    Render::PrintString(w - 5, h - 80, "y " + std::to_string(mouse.y), 1.0f, 1, 4);
    Render::PrintString(w - 5, h - 95, "timeSpeed = " + std::to_string(info->GetTimeSpeed()), 1.0f, 1, 4);
    const std::string level = info->getGlobalString("ISpyLevel", "");
    if (!level.empty())
        Render::PrintString(w - 5, h - 110, "level " + level, 1.0f, 1, 3);
}

// The end movie is told separately, and only while its layer is on screen.
void MyApplication::SetPaused(bool paused)
{
    Core::Application::SetPaused(paused);
    if (Core::GetScreenImpl().isLayerOnScreen("EndMoviePlayer"))
    {
        if (Layer* layer = Core::GetGUIManager().getLayer("EndMoviePlayer"))
        {
            if (GUI::Widget* movie = layer->getWidget("EndMoviePlayerWidget"))
                movie->AcceptMessage(Message(paused ? "Pause" : "Unpause"));
        }
    }
}

void MyApplication::ShowSystemCursor()
{
    UpdateCursorVisibility();
    if (!_fullScreen && GetCursor())
        GetCursor()->SetActive();
}

// The order matters: the save runs before the description data is cleared and the application
// shuts down.
void MyApplication::SaveBeforeExit(GameGlobals& globals)
{
    globals.SaveAtExit();
    globals.GetGameInfo().ClearDescriptionInfo(true);
    Shutdown();
}

// Leaves the registered widget untouched, so a widget may register before or after loading.
void WidescreenFrame::Load()
{
    WidescreenState& s = Widescreen();
    s.screenFrame = FrameTexture("ScreenFrame");
    s.left = FrameTexture("WidescreenLeft");
    s.right = FrameTexture("WidescreenRight");
    s.screenFrameWide = FrameTexture("ScreenFrameWide");
    BuildBox(s.frameBox, s.screenFrame);
    BuildBox(s.wideBox, s.screenFrameWide);
    s.loaded = true;
}

// Only the narrower case draws the side pictures and the wide box; otherwise the plain frame is
// used. Missing textures are skipped one by one.
void WidescreenFrame::DrawFrame()
{
    WidescreenState& s = Widescreen();
    Render::RenderDeviceInterface* device = Device();
    if (!s.loaded || !device)
        return;
    if (device->IsScreenNarrower())
    {
        SetLogicalProjection(*device);
        // Placed from its right edge: a picture 200 wide goes to x = 14 - 200 = -186, so its last
        // 14 pixels reach past x = 0.
        if (s.left)
            s.left->DrawXY(14 - s.left->GetImageRect().width, 0);
        if (s.right)
            s.right->DrawXY(device->GetScreenWidth() - 17, 0);
        RestoreScreenProjection(*device);
        // Drawn only after the projection is restored, because the box's coordinates are not meant
        // for the shifted origin.
        if (s.screenFrameWide)
            s.wideBox.Draw(-1.0f, 1026.0f, 0.0f, 768.0f);
    }
    else if (s.screenFrame)
    {
        s.frameBox.Draw(0.0f, 1024.0f, 0.0f, 768.0f);
    }
}

// Does not depend on Load, so the widget is drawn even when no frame was loaded. On a narrower
// screen it gets the same shifted origin as the side pictures.
void WidescreenFrame::DrawRegisteredWidget()
{
    WidescreenState& s = Widescreen();
    Render::RenderDeviceInterface* device = Device();
    if (!s.widget)
        return;
    const bool narrower = device && device->IsScreenNarrower();
    if (narrower)
        SetLogicalProjection(*device);
    s.widget->Draw();
    if (narrower)
        RestoreScreenProjection(*device);
}

// There is one slot: a new widget replaces the last and null empties it. The pointer is not owned,
// so it must be cleared before the widget is destroyed.
void WidescreenFrame::RegisterWidget(GUI::Widget* widget)
{
    Widescreen().widget = widget;
}

GUI::Widget* WidescreenFrame::GetRegisteredWidget()
{
    return Widescreen().widget;
}

// A fresh state also clears the loaded flag, so DrawFrame draws nothing until Load runs again.
void WidescreenFrame::Reset()
{
    WidescreenState& s = Widescreen();
    s = WidescreenState();
}
