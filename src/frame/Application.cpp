#include "frame/Application.h"

#include "Core/Color.h"
#include "Core/ControllerManager.h"
#include "Core/Cursor.h"
#include "Core/DiskAccess.h"
#include "Core/FRect.h"
#include "Core/FrameServices.h"
#include "Core/IRect.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/ScreenInterface.h"
#include "Core/ScriptRunner.h"
#include "Core/TimeMachine.h"
#include "Core/Window.h"
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "effects/LayeredAnimationObjects.h"
#include "platform/Clock.h"
#include "platform/Deterministic.h"
#include "platform/FileSystemPosix.h"
#include "platform/Random.h"
#include "platform/SystemInfo.h"
#include "platform/WindowSystem.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceInterface.h"

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#if defined(BRINEMOOR_COVERAGE)
extern "C" void __gcov_dump(void);
#endif

namespace Core
{
namespace
{
Application* g_application = nullptr;
// A quit while loading ends the process at once, as a process exit does on the original system:
// the loader threads still run, so no static object may be torn down under them (std::exit would
// destroy locked mutexes and abort).
[[noreturn]] void ExitAtOnce(int code)
{
    std::fflush(nullptr);
#if defined(BRINEMOOR_COVERAGE)
    // The coverage build's counts are written by an exit handler, which _Exit skips.
    __gcov_dump();
#endif
    std::_Exit(code);
}
void (*g_exitProcess)(int) = ExitAtOnce;
bool g_playUrlOpened = false;

Render::RenderDeviceInterface* Device()
{
    return Render::device;
}

// The render device as the window and the input system see it.
class RenderDeviceDisplay final : public DisplayInterface
{
  public:
    explicit RenderDeviceDisplay(const Application& application) : _application(application) {}

    void Init(Window* window, int width, int height) override
    {
        _width = width;
        _height = height;
        if (Device())
        {
            Device()->Init(window, width, height);
        }
    }

    void Reset(bool windowed, int width, int height) override
    {
        _width = width;
        _height = height;
        if (Device())
        {
            Device()->Reset(windowed, width, height);
        }
    }

    void ReleaseDevice() override
    {
        if (Device())
        {
            Device()->ReleaseDevice();
        }
    }

    void ShowPresented() override
    {
        if (Device())
        {
            Device()->ShowPresented();
        }
    }

    // Before the device exists these are the application's design size.
    int GetScreenWidth() const override
    {
        return Device() ? Device()->GetScreenWidth() : _application.GetDesignWidth();
    }

    int GetScreenHeight() const override
    {
        return Device() ? Device()->GetScreenHeight() : _application.GetDesignHeight();
    }

    FRect GetScreenViewport() const override
    {
        if (Device())
        {
            return Device()->GetScreenViewport();
        }
        return FRect(0.0f, static_cast<float>(_width), 0.0f, static_cast<float>(_height));
    }

  private:
    const Application& _application;
    int _width = 0;
    int _height = 0;
};

void SetSystemCursor(Platform::SystemCursor cursor)
{
    if (Platform::WindowSystem* system = Platform::GetWindowSystem())
    {
        system->SetCursor(cursor);
    }
}

// "..\play.url" is an Internet shortcut: its URL= line names the page. Only web addresses are
// opened; anything else the file might point to is refused.
void ShellOpenIfExists(const std::string& path)
{
    // Through the file layer's checked read: a FIFO there would block the click.
    std::string text;
    if (!Platform::ReadWholeRegularFile(path, text, nullptr, 1 << 16))
    {
        return;
    }
    std::istringstream file(text);
    std::string line;
    while (std::getline(file, line))
    {
        if (!line.empty() && line.back() == '\r')
        {
            line.pop_back();
        }
        if (line.compare(0, 4, "URL=") == 0)
        {
            const std::string url = line.substr(4);
            if (!Platform::OpenUrl(url))
            {
                LogWarning("Shortcut \"" + path + "\": not opened, only http and https addresses are: " + url);
            }
            return;
        }
    }
    LogWarning("Shortcut \"" + path + "\": no URL in it");
}
} // namespace

Application* GetApplicationFrame()
{
    return g_application;
}

void Application::SetExitProcess(void (*exitProcess)(int))
{
    g_exitProcess = exitProcess ? exitProcess : ExitAtOnce;
}

Application::Application(void* instance, int showCommand, bool fullScreen, LoadScreen* loadScreen)
    : _instance(instance), _showCommand(showCommand), _fullScreen(fullScreen), _loadScreen(loadScreen),
      _cursor(new Cursor), _display(new RenderDeviceDisplay(*this))
{
    _timer.Clear();
    // A deterministic run draws from its seed; a player's from the moment the program started.
    Platform::SeedRandom(Platform::IsDeterministic()
                             ? Platform::GetDeterministicMode().seed
                             : static_cast<unsigned int>(Platform::QueryPerformanceCounter() & 0xFFFFFFFF));
    g_application = this;
    SetApplication(this);
    SetDisplay(_display.get());
    GetResources().CreateFactory();
    Log::Get().AddSink(boost::make_shared<Log::DebugOutputLogSink>());
}

Application::~Application()
{
    _cursor.reset();
    if (_saveGfxFileInfo)
    {
        GetResources().SaveParticleGroups();
    }
    EndWindow();
    if (GetDisplay() == _display.get())
    {
        SetDisplay(nullptr);
    }
    if (g_application == this)
    {
        g_application = nullptr;
        SetApplication(nullptr);
    }
}

void Application::SetDesignSize(int width, int height)
{
    _designWidth = width;
    _designHeight = height;
}

void Application::Update(float) {}

void Application::RegisterScriptBindings()
{
    GetScriptRuntime().RegisterEngineScriptBindings();
}

void Application::LoadScreenTick()
{
    ++_loadScreenTicks;
    if (_loadScreen)
    {
        _loadScreen->Tick();
    }
}

void Application::RegisterTypes()
{
    GetResources().RegisterEngineTypes();
}

LayerObject* Application::CreateLayerObject(const TiXmlElement& element)
{
    if (!element.Attribute("name"))
    {
        return nullptr;
    }
    const std::string kind = element.ValueStr();
    if (kind != "Texture" && kind != "Effect" && kind != "Animation" && kind != "Symbol")
    {
        return nullptr;
    }
    LayerObject* object = GetResources().CreateLayerObject(kind.c_str(), element);
    if (object)
    {
        object->name = element.Attribute("name");
    }
    return object;
}

void Application::OnFullScreenChanged(bool) {}

void Application::Preload() {}

void Application::AfterPreload() {}

void Application::LoadResources() {}

void Application::PreDraw() {}

void Application::PostDraw() {}

void Application::AfterProjection() {}

void Application::DrawOverlay() {}

void Application::LoadingFinished()
{
    _loading = false;
}

void Application::AfterWindowModeChange() {}

const std::string& Application::GetKeyScript(int virtualKey) const
{
    static const std::string none;
    return virtualKey >= 0 && virtualKey < KEY_SCRIPT_COUNT ? _keyScripts[virtualKey] : none;
}

void Application::RunKeyScript(int virtualKey)
{
    if (virtualKey >= 0 && virtualKey < KEY_SCRIPT_COUNT && !_keyScripts[virtualKey].empty())
    {
        GetScriptRunner().DoString(_keyScripts[virtualKey]);
    }
}

void Application::Start()
{
    WriteMessage("Application started!");
    GetAudioManager().StartUpdater();
    _loadScreenTicks = 0;
    RegisterTypes();
    GetScriptRuntime().LuaInit();
    RegisterScriptBindings();

    _window.reset(new Window);
    _window->Create(!_fullScreen, _windowTitle, _windowClassName);
    LogSystemInfo();
    LoadKeyMap();

    _drawCustomCursor = _customCursor;
    _cursor->LoadTextures();
    GetResources().SetPressCursor(_cursor.get());
    SetSystemCursor(Platform::SystemCursor::Arrow);
    if (_fullScreen)
    {
        _drawCustomCursor = _customCursor;
        if (_drawCustomCursor)
        {
            HideSystemCursor();
        }
        else
        {
            ShowSystemCursor();
        }
    }
    else if (_window->IsCursorInClient() && _customCursor)
    {
        HideSystemCursor();
        _drawCustomCursor = true;
    }
    else
    {
        ShowSystemCursor();
        _drawCustomCursor = false;
    }

    _running = true;
    _preloading = true;
    Preload();
    _preloading = false;
    if (!_running)
    {
        return;
    }
    AfterPreload();
    LoadResources();
    LoadingFinished();
    if (_paused && !_loading)
    {
        Draw();
    }
}

void Application::FlushPendingControllers()
{
    if (GetControllerManager().IsDirty())
    {
        GetControllerManager().ApplyPending();
    }
}

void Application::Run()
{
    if (!_running)
    {
        return;
    }
    _timer.Reset();
    GetControllerManager().ApplyPending();
    if (IController* observer = GetResources().CreateEffectObserver())
    {
        GetControllerManager().addController(observer);
    }
    float secondAccumulator = 0.0f;
    int frameCount = 0;
    _fps = 0;
    Platform::WindowSystem* system = Platform::GetWindowSystem();
    bool looping = true;
    // From here on the keys are read and a quit goes through the shutdown.
    WriteMessage("Application: the main loop starts");
    do
    {
        looping = _running;
        Platform::WindowMessage message;
        bool hasMessage = false;
        if (system)
        {
            if (_paused && !_loading && _running)
            {
                // A paused game waits for the system instead of spinning, its last frame shown.
                ShowPresentedFrame();
                system->GetMessage(message);
                hasMessage = true;
            }
            else
            {
                hasMessage = system->PeekMessage(message);
            }
        }
        if (hasMessage)
        {
            _cursor->SetNormal();
            if (message.message == Platform::WM_QUIT)
            {
                looping = false;
            }
            else if (_window)
            {
                _window->HandleMessage(message);
            }
        }
        else if (!(Device() && Device()->IsDeviceLost()))
        {
            RunFrame(secondAccumulator, frameCount);
        }
        // A deterministic run steps the collector after frames only: the window system's own
        // messages come when they come, and finalizers must not run by them.
        if (!_loading && (!hasMessage || !Platform::IsDeterministic()))
        {
            GetScriptRuntime().GcStep();
        }
        // A quit during this pass ends the loop after it, not after one more frame.
    } while (looping && _running);

    EndWindow();
}

void Application::EndWindow()
{
    if (!_window)
    {
        return;
    }
    // A layer's uploader still at work holds the device's upload context.
    GetResources().JoinUploaders();
    ShowPresentedFrame();
    _window->Destroy();
    _window.reset();
}

void Application::ShowPresentedFrame()
{
    // The driver's work on the frame (its rasteriser's threads draw into the window's buffer)
    // ends with its swap: a window goes, changes or waits only after it.
    if (Render::RenderDeviceInterface* device = Device())
        device->ShowPresented();
}

void Application::RunFrame(float& secondAccumulator, int& frameCount)
{
    _workTimer.Reset();
    _frameWorkSeconds = -1.0f;
    if (_window && _window->HasToggleRequest())
    {
        if (_window->IsWindowed())
        {
            OnFullScreenChanged(true);
            _window->SetWindowed(false);
        }
        else
        {
            OnFullScreenChanged(false);
            _window->SetWindowed(true);
        }
        _window->ClearToggleRequest();
    }

    ProcessQueuedMessages();
    FlushPendingControllers();

    // In deterministic mode every frame is the fixed step, whatever the real time it took, and the
    // frame cap never sleeps: the loop runs as fast as the machine allows.
    const bool fixedStep = Platform::IsDeterministic();
    const float t = fixedStep ? Platform::GetDeterministicMode().step : _timer.GetElapsed() + _frameTimeCarry;
    _frameTimeCarry = t;
    const float work = t - _sleepDebt;
    if (!fixedStep && _maxFps > 0 && work < 1.0f / static_cast<float>(_maxFps))
    {
        _sleepDebt = 1.0f / static_cast<float>(_maxFps) - work;
    }
    else
    {
        _sleepDebt = 0.0f;
    }
    // A long stall counts as one tenth of a second.
    const float frameTime = t > 0.1f ? 0.1f : t;
    secondAccumulator += frameTime;
    if (secondAccumulator >= 1.0f)
    {
        secondAccumulator -= 1.0f;
        _fps = frameCount;
        frameCount = 0;
    }
    float dt = GetTimeFactor() * frameTime;
    if (dt < 0.0f)
    {
        dt = 0.0f;
    }
    _frameTimeCarry = 0.0f;
    _timer.Reset();
    if (fixedStep)
    {
        // The sound's own updater does not run in this mode: the frame drives it in real seconds.
        GetAudioManager().UpdateOnFrame(frameTime);
    }

    Update(dt);
    GetScreen().Update(dt);
    GetControllerManager().Update(dt);
    if (!_loading)
    {
        GetScriptRuntime().UpdateThreads(dt);
        GetTimeMachine().Update(dt);
    }
    _cursor->Update(dt);
    if (_frameObserver)
        _frameObserver->AfterUpdate(dt);
    // The last frame, presented without its swap, is shown now that this one's update ran beside
    // the driver's work on it.
    ShowPresentedFrame();

    FlushPendingControllers();
    const bool loadingFrame = _loading;
    Draw();
    ++frameCount;
    FlushPendingControllers();
    GetMessageManager().PromotePosted();
    if (_frameWorkSeconds < 0.0f)
        _frameWorkSeconds = _workTimer.GetElapsed();
    if (!loadingFrame && !_loading)
        _frameStats.Add(_frameWorkSeconds);
}

void Application::Draw()
{
    Render::RenderDeviceInterface* device = Device();
    if (!_window || !_window->GetHandle() || !device)
    {
        return;
    }
    device->ResetViewport();
    device->BeginFrame();
    device->SetFullViewport();
    device->Begin2D();

    PreDraw();
    GetScreen().Draw();
    PostDraw();
    if (_paused && !_loading)
    {
        DrawPauseOverlay();
    }

    const FRect r = device->GetLogicalViewport();
    if (device->IsScreenWider() || device->IsScreenNarrower())
    {
        device->SetScreenOrtho(r.xStart + r.xEnd, r.yStart + r.yEnd, -1000.0f, 1000.0f);
        device->Translate(math::Vector3(r.xStart, r.yStart, 0.0f));
        device->ResetViewport();
        AfterProjection();
    }
    DrawCursor();
    if (_overlay)
    {
        DrawOverlay();
    }
    device->End2D();
    device->EndScene();
    if (_frameObserver)
        _frameObserver->BeforePresent();
    // A frame that sleeps out its budget is shown before the sleep; one that does not is swapped
    // after the next frame's update.
    if (_sleepDebt > 0.0f && !Platform::IsDeterministic())
        device->Present();
    else
        device->PresentLater();

    _frameWorkSeconds = _workTimer.GetElapsed();
    ChooseRedraw(*device);
    ChooseFlushing(*device);
    if (_sleepDebt > 0.0f && !Platform::IsDeterministic())
    {
        _frameTimeCarry += _timer.GetElapsed();
        _timer.Reset();
        // Rounded, not truncated: float noise would otherwise cut a 6 ms budget to 5.
        Platform::SleepMs(static_cast<int>(std::lround(_sleepDebt * 1000.0f)));
        _sleepDebt = _timer.GetElapsed();
    }
    else
    {
        _sleepDebt = 0.0f;
    }
}

void Application::ChooseRedraw(Render::RenderDeviceInterface& device)
{
    // Still screens redraw only what changed, from the first frame presented on, unless
    // BRINEMOOR_FULL_REDRAW=1 (a driver that shows the window's buffers otherwise than they are
    // drawn can be told so).
    if (_redrawChosen)
        return;
    Platform::Device9* native = device.GetNativeDevice();
    if (!native)
        return;
    _redrawChosen = true;
    const char* full = std::getenv("BRINEMOOR_FULL_REDRAW");
    const bool asked = !(full && std::strcmp(full, "1") == 0);
    const bool on = asked && native->SetPartialRedraw(true);
    WriteMessage(std::string("Partial redraw: ") +
                 (on ? "on" : asked ? "off (the window is not the back buffer)" : "off (BRINEMOOR_FULL_REDRAW)"));
}

void Application::ChooseFlushing(Render::RenderDeviceInterface& device)
{
    // A deterministic run keeps the device's own choice: its frames take what the machine gives.
    Platform::Device9* native = device.GetNativeDevice();
    if (!native || Platform::IsDeterministic())
        return;
    const float budget = _maxFps > 0 ? 1.0f / static_cast<float>(_maxFps) : 0.0f;
    if (_flushPolicy.Apply(*native, _frameWorkSeconds, budget))
        ++_framesDrawnInParts;
}

void Application::DrawPauseOverlay()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
    {
        return;
    }
    device->UnbindTextures(false);
    device->SetCurrentColor(Color(0, 0, 0, 175));
    GetResources().DrawRect(IRect(0, 0, device->GetScreenWidth(), device->GetScreenHeight()));
    device->SetCurrentColor(Color(255, 255, 255, 255));
    device->UnbindTextures(true);
}

void Application::DrawCursor()
{
    if (_cursor->IsHidden())
    {
        return;
    }
    const IPoint mouse = GetInputSystem().GetMousePos();
    if (GetInputSystem().IsLeftButtonDown() && _cursor->IsActive())
    {
        _cursor->SetPressed();
    }
    if (Device())
    {
        Device()->SetAlphaBlendEnabled(true);
        Device()->SetBlendMode(0);
    }
    UpdateCursorVisibility();
    if (_drawCustomCursor)
    {
        _cursor->Draw(mouse);
    }
    else if (_cursor->IsForbidden())
    {
        SetSystemCursor(Platform::SystemCursor::No);
    }
    else if (_cursor->IsOwnTexture())
    {
        SetSystemCursor(Platform::SystemCursor::Hand);
    }
    else
    {
        SetSystemCursor(Platform::SystemCursor::Arrow);
    }
}

void Application::UpdateCursorVisibility()
{
    if (_fullScreen)
    {
        _drawCustomCursor = _customCursor;
    }
    else
    {
        _drawCustomCursor = _customCursor && _window && _window->IsCursorInClient();
    }
    if (_drawCustomCursor)
    {
        HideSystemCursor();
    }
    else
    {
        ShowSystemCursor();
    }
}

void Application::SetPaused(bool paused)
{
    _paused = paused;
    GetAudioManager().SetPause(paused, false);
    if (!paused)
    {
        _timer.Reset();
    }
}

void Application::Quit()
{
    if (!g_playUrlOpened)
    {
        g_playUrlOpened = true;
        ShellOpenIfExists("../play.url");
    }
    if (_loading)
    {
        g_exitProcess(0);
    }
    _running = false;
    _preloading = false;
}

void Application::Shutdown()
{
    GetAudioManager().Shutdown();
    // The layers close first: their widgets, told that their layer goes, still use the textures.
    GetResources().ClearLayers();
    GetResources().DestroyTextures();
    WriteMessage("Frame times after loading: " + _frameStats.Summary());
    WriteMessage("Frames drawn in parts: " + std::to_string(_framesDrawnInParts));
    WriteMessage("Application shutdown!");
    ShowSystemCursor();
}

void Application::DestroyWindow()
{
    if (_window)
    {
        _window->DestroySystemWindow();
    }
}

void Application::LoadKeyMap()
{
    const std::string path = "KeyMap.xml";
    if (!FileExists(path))
    {
        return;
    }
    Xml::TiXmlDocument document;
    if (!document.LoadFile(path) || !document.RootElement())
    {
        WriteError("Can't load KeyMap.xml!");
        return;
    }
    for (const TiXmlElement* key = document.RootElement()->FirstChildElement("Key"); key;
         key = key->NextSiblingElement("Key"))
    {
        const char* keyText = key->Attribute("key");
        const char* script = key->Attribute("script");
        const int code = keyText ? static_cast<signed char>(keyText[0]) : 0;
        if (code >= 0 && code < KEY_SCRIPT_COUNT)
        {
            _keyScripts[code] = script ? script : "";
        }
    }
}

void Application::LogSystemInfo()
{
    const Platform::SystemInfo info = Platform::GetSystemInfo();
    WriteMessage("System information");
    WriteMessage("OS: " + info.osName + " " + std::to_string(info.major) + "." + std::to_string(info.minor) + "." +
                 std::to_string(info.build));
    WriteMessage("Memory: " + std::to_string(info.totalMemoryKB) + "K total, " + std::to_string(info.freeMemoryKB) +
                 "K free");
    if (Device())
    {
        Device()->LogAdapterInfo();
    }
}
} // namespace Core
