/*
 * Shows the game's start on screen: a chain of splash pictures, then a load screen whose bar
 * follows the count of loaded resources and which finally zooms away. CoreLoadScreen::Tick, called
 * during a load, passes the news to the load screen's widget, handles a waiting window message or
 * draws a frame of its own. SplashesWidget and LoadScreenWidget are state machines: Update and
 * incoming messages move them on, Draw reads the state. They meet in g_splashesDone, since Tick
 * draws no load screen frame until it is set. The rest of the game follows along through posted
 * messages and Lua calls.
 */
#include "app/LoadScreens.h"

#include "Core/ControllerManager.h"
#include "Core/DiskAccess.h"
#include "Core/FrameServices.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/ScriptCalls.h"
#include "Core/Window.h"
#include "Core/Xml.h"
#include "Core/math/Easing.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "audio/AudioManager.h"
#include "app/SplashPhase.h"
#include "app/WidescreenFrame.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/services/ScriptCallsGame.h"
#include "game/widgets/ProgressBarEx.h"
#include "gui/Layer.h"
#include "platform/Deterministic.h"
#include "platform/WindowSystem.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <tinyxml.h>

#include <cmath>

namespace
{
// The load screen's pictures are made for the widest screen: they reach 208 px beyond each side
// of the 1024 px game area.
const int BACKGROUND_X = -208;

// Set when the last fade ends, or at once when there are no pictures; from then on
// CoreLoadScreen::Tick draws the load screen.
bool g_splashesDone = false;
// Not owned here, and null when no phase is set: the splash widget tests it before each use.
SplashPhase* g_splashPhase = nullptr;
int g_liveSplashWidgets = 0;

Render::RenderDeviceInterface* Device()
{
    return Render::device;
}

// Null for an empty or unregistered name, so a picture the description leaves out is simply not
// drawn; the callers test the pointer before drawing.
Render::Texture* NamedTexture(const std::string& name)
{
    if (name.empty())
        return nullptr;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    return registry.HasTexture(name) ? registry.GetTexture(name, true) : nullptr;
}

// The load screen passes in whatever its child lookup found, which is null for an element its
// description lacks.
FPoint ReadPoint(const TiXmlElement* element)
{
    return FPoint(Xml::ElemFloatAttrOr(element, "x", 0.0f), Xml::ElemFloatAttrOr(element, "y", 0.0f));
}

TText TextById(const TiXmlElement* element)
{
    const std::string id = Xml::ElemStringAttrOr(element, "textId", "");
    return id.empty() ? TText() : Core::ResourceRegistry::Instance().GetText(id);
}

// Null until the layer is loaded and holds the widget. The layer is asked for only after
// isLayerLoaded agrees, as a load may tick before the load screen exists.
GUI::Widget* LoadScreenWidgetOnScreen()
{
    Core::GUIManager& gui = Core::GetGUIManager();
    if (!gui.isLayerLoaded("LoadScreen"))
        return nullptr;
    Layer* layer = gui.getLayer("LoadScreen");
    return layer && layer->IsWidgetExists("LoadScreenWidget") ? layer->getWidget("LoadScreenWidget") : nullptr;
}

// The splash folders lie beside the game's folder in an installation ("../fsdata"); a data folder
// that is the whole installation keeps them inside.
std::string SplashFolder(const std::string& name)
{
    // For "fsdata" this gives "../fsdata/" when that exists and "fsdata/" otherwise, also when
    // neither is there; the callers append file names directly, so the closing slash is needed.
    return DirectoryOrFileExists("../" + name) ? "../" + name + "/" : name + "/";
}

bool IsScreensaver()
{
    GameInfo* info = GameInfo::Current();
    return info && info->IsScreensaver();
}

bool IsCollectorsEditionShown()
{
    GameInfo* info = GameInfo::Current();
    // The same rule as in ChooseEdition: the "vexno" publisher's collector's edition goes without
    // the mark.
    return info && info->collectorsEdition && info->getGlobalString("publisher", "") != "vexno";
}

void BeginFrameWithLetterbox(Render::RenderDeviceInterface& device)
{
    device.ResetViewport();
    device.BeginFrame();
    device.Begin2D();
    if (device.IsScreenWider() || device.IsScreenNarrower())
    {
        const FRect r = device.GetLogicalViewport();
        // With equal margins, start plus end is the whole extent: a viewport from 100 to 1124
        // gives a width of 1224, and the shift by 100 leaves 100 units free on either side.
        device.SetScreenOrtho(r.xStart + r.xEnd, r.yStart + r.yEnd, -1000.0f, 1000.0f);
        device.Translate(math::Vector3(r.xStart, r.yStart, 0.0f));
        device.ResetViewport();
    }
}
} // namespace

// The load screen's bar: the game toolkit's eased bar when it is built, else a bottom picture with
// the progress picture shown up to the value.
class LoadScreenProgress
{
  public:
    explicit LoadScreenProgress(const TiXmlElement* element)
    {
        // Without a description there is no bar to draw, but the value is still tracked, so
        // Target() and Shown() keep working.
        if (!element)
            return;
        _position = ReadPoint(element);
        _bar.reset(new ProgressBarEx(element, 0.0f, true, 0.5f, 0.5f, 0.5f));
    }

    // Starts a new glide to the value, clamped to 0..1. More resources than expected therefore
    // leave the bar full rather than overrunning it.
    void SetValue(float value)
    {
        value = std::max(0.0f, std::min(1.0f, value));
        if (_bar)
            _bar->SetValue(value, false);
        // Must come before _target and _elapsed change: Shown() works from them when there is no
        // bar, and a glide cut short has to go on from where it stands, without a jump.
        _start = Shown();
        _target = value;
        _elapsed = 0.0f;
    }

    void Update(float dt)
    {
        if (_bar)
            _bar->Update(dt, true);
        _elapsed = std::min(DURATION, _elapsed + dt);
    }

    float Target() const { return _target; }

    // The bar's own eased value when there is one; otherwise the position between _start and
    // _target after _elapsed of the 0.5 s glide.
    float Shown() const
    {
        if (_bar)
            return _bar->GetValue();
        return _start + (_target - _start) * ease(_elapsed / DURATION, 0.5f, 0.5f);
    }

    void Draw()
    {
        if (_bar)
        {
            float glow = 0.0f;
            _bar->Draw(FPoint(0.0f, 0.0f), Color(255, 255, 255, 255), glow);
        }
    }

  private:
    static constexpr float DURATION = 0.5f;
    std::unique_ptr<ProgressBarEx> _bar;
    FPoint _position;
    float _start = 0.0f;
    float _target = 0.0f;
    // Starts as a finished glide, so nothing moves before the first SetValue.
    float _elapsed = DURATION;
};

SplashPhase* GetSplashPhase()
{
    return g_splashPhase;
}

void SetSplashPhase(SplashPhase* phase)
{
    g_splashPhase = phase;
}

bool AreSplashesDone()
{
    return g_splashesDone;
}

void SetSplashesDone(bool done)
{
    g_splashesDone = done;
}

void CoreLoadScreen::Tick()
{
    // A load runs inside a frame's update: the frame before, waiting for its swap, is shown at
    // the load's first tick rather than after the load.
    if (Render::RenderDeviceInterface* device = Device())
        device->ShowPresented();
    GUI::Widget* widget = LoadScreenWidgetOnScreen();
    if (!widget)
        return;
    // Delivered directly, not queued: the bar's target is up to date before this tick draws.
    widget->AcceptMessage(Message("NewResourceLoaded"));
    Platform::WindowSystem* system = Platform::GetWindowSystem();
    Core::Application* application = Core::GetApplicationFrame();
    Platform::WindowMessage message;
    // At most one window message is taken per tick, and a tick that took one draws nothing. The
    // timer is not reset on that path either.
    if (system && system->PeekMessage(message))
    {
        if (message.message == Platform::WM_QUIT)
        {
            // Ends the process without saving, as a quit during loading does.
            if (application)
                application->Quit();
            std::exit(0);
        }
        if (application && application->GetWindow())
            application->GetWindow()->HandleMessage(message);
        return;
    }
    Render::RenderDeviceInterface* device = Device();
    if (!device || device->IsDeviceLost())
        return;
    if (application && application->GetWindow() && application->GetWindow()->HasToggleRequest())
    {
        Core::Window* window = application->GetWindow();
        // Read before the switch: a window that is windowed now goes to full screen. The request
        // is cleared at the end, or the next tick would switch back again.
        const bool toFullScreen = window->IsWindowed();
        application->OnFullScreenChanged(toFullScreen);
        window->SetWindowed(!toFullScreen);
        window->ClearToggleRequest();
    }
    _accumulated += Platform::FrameSeconds(_timer.GetElapsed());
    // Caps the step at 0.051 s, just above the drawing threshold of 0.05 s. A resource that took 2
    // s to load thus moves the animations by 0.051 s, and many quick ticks share one frame, so at
    // most about 20 frames a second are drawn.
    if (_accumulated > 0.05f)
        _accumulated = 0.051f;
    _timer.Reset();
    if (_accumulated > 0.05f && g_splashesDone)
    {
        widget->Update(_accumulated);
        _accumulated = 0.0f;
        BeginFrameWithLetterbox(*device);
        device->SetAlphaBlendEnabled(true);
        device->SetBlendMode(0);
        device->PushMatrix();
        widget->Draw();
        device->PopMatrix();
        device->End2D();
        device->EndScene();
        device->Present();
    }
}

int SplashesWidget::LiveCount()
{
    return g_liveSplashWidgets;
}

// Decides which pictures are shown and loads them all up front. The limit holds for the branding
// pictures alone; without a splash phase it counts as 0.
SplashesWidget::SplashesWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    ++g_liveSplashWidgets;
    SplashPhase* application = GetSplashPhase();
    const int limit = application ? application->GetSplashLimit() : 0;
    const std::string brandingFolder = SplashFolder("screenbranding");
    const std::vector<std::string> branding =
        ListFiles(brandingFolder + "*.jpg", FileAttributeFilter().ExcludeDirectories());
    _count = std::min(static_cast<int>(branding.size()), std::max(limit, 0));
    _files = branding;
    const std::string fixedFolder = SplashFolder("fsdata");
    for (const std::string& fixed : {fixedFolder + "splash1.jpg", fixedFolder + "splash2.jpg"})
    {
        if (DirectoryOrFileExists(fixed))
        {
            // Each fixed picture goes to the front, so splash2.jpg ends up before splash1.jpg, and
            // each raises the count beyond the limit.
            _files.insert(_files.begin(), fixed);
            ++_count;
        }
    }
    // Drops the branding pictures over the limit. With 5 of them, a limit of 2 and both fixed
    // pictures, the count is 4: splash2, splash1 and the first two branding pictures stay.
    _files.resize(static_cast<size_t>(_count));
    for (const std::string& file : _files)
    {
        Render::Texture* texture = new Render::Texture(file, false, 0, 0);
        texture->Upload();
        _textures.push_back(texture);
        _rects.push_back(texture->GetImageRect());
    }
    if (_count == 0)
    {
        // Nothing to show: state 5 ends the splashes in the first Update.
        _state = 5;
        _index = 100;
    }
    else
    {
        _state = 1;
    }
}

SplashesWidget::~SplashesWidget()
{
    --g_liveSplashWidgets;
    for (Render::Texture* texture : _textures)
        delete texture;
}

// States 1, 2 and 3 fade a picture in, hold it and fade it out; 0 means the pictures are through,
// 4 uncovers the load screen, 5 skips everything and 6 is the end. _q is the progress within a
// state. A picture takes 0.5 + 3.5 + 0.5 = 4.5 s unless clicked away, so three of them and the
// last fade take about 14 s.
void SplashesWidget::Update(float dt)
{
    switch (_state)
    {
    case 1:
        _q += 2.0f * dt;
        if (_q >= 1.0f)
        {
            _q = 0.0f;
            _state = 2;
            if (_index == _count - 1)
                _lastSplash = true;
        }
        break;
    case 2:
        _q += dt / 3.5f;
        if (_q > 1.0f)
        {
            _q = 1.0f;
            _state = 3;
        }
        break;
    case 3:
        // _q runs backwards here, as Draw uses it as the picture's alpha; that is why state 2
        // leaves it at 1.
        _q -= 2.0f * dt;
        if (_q <= 0.0f)
        {
            ++_index;
            _q = 0.0f;
            _state = _index < _count ? 1 : 0;
        }
        break;
    case 4:
        _q += 2.0f * dt;
        if (_q >= 1.0f)
        {
            _q = 1.0f;
            if (SplashPhase* application = GetSplashPhase())
                application->EndSplashPhase();
            _state = 6;
            g_splashesDone = true;
            Core::GetMessageManager().putMessage(Message("RemoveSplashes"));
        }
        break;
    case 5:
        CallLuaFunctionMessage("SplashesFunc", Message("LoadScreenResources", "no_splashes"));
        _lastSplash = true;
        _state = 6;
        if (SplashPhase* application = GetSplashPhase())
            application->EndSplashPhase();
        g_splashesDone = true;
        break;
    default:
        break;
    }
    // Follows the switch so that the last picture's end leads into the final fade within the same
    // Update, with no frame in state 0.
    if (_index >= _count && _state == 0)
    {
        _q = 0.0f;
        _state = 4;
        Core::GetMessageManager().putMessage(Message("OnEndSplashes"));
    }
}

void SplashesWidget::Draw()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    // The final fade uncovers the load screen: without one loaded the black cover stays away.
    if (_lastSplash && _state == 4 && Core::GetGUIManager().isLayerLoaded("LoadScreen"))
    {
        if (GUI::Widget* loadScreen = LoadScreenWidgetOnScreen())
            loadScreen->Draw();
        device->UnbindTextures(false);
        // The black cover's alpha falls from 255 to 0 while _q rises from 0 to 1. White is set
        // again afterwards, so that later drawing is not tinted.
        device->SetCurrentColor(Color(0, 0, 0, static_cast<uint8_t>(LerpInt(255, 0, _q))));
        Core::GetResources().DrawRect(
            IRect(BACKGROUND_X, 0, device->GetScreenWidth() - 2 * BACKGROUND_X, device->GetScreenHeight()));
        device->SetCurrentColor(Color(255, 255, 255, 255));
        device->UnbindTextures(true);
        return;
    }
    device->SetAlphaBlendEnabled(true);
    device->SetBlendMode(0);
    device->UnbindTextures(true);
    if (_index < _count && _state != 0)
    {
        const IRect& rect = _rects[static_cast<size_t>(_index)];
        // Centres the picture across the screen. One wider than the screen starts left of it: 1440
        // px on a width of 1024 gives x = -208.
        const int x = static_cast<int>((device->GetScreenWidth() - rect.width) * 0.5f);
        const bool faded = _state == 1 || _state == 3;
        if (faded)
            Render::BeginAlpha(_q);
        _textures[static_cast<size_t>(_index)]->DrawXY(x, 0);
        if (faded)
            Render::EndAlpha();
    }
}

// A click cuts the hold short and starts the fade-out from full alpha; during the fades it changes
// nothing.
bool SplashesWidget::MouseDown(const IPoint&)
{
    if (_state == 2)
    {
        _state = 3;
        _q = 1.0f;
    }
    return true;
}

void SplashesWidget::AcceptMessage(const Message& message)
{
    // Frees the pictures early. The emptied list keeps the destructor from deleting them again,
    // and a count of 0 keeps Draw from indexing it.
    if (message.is("Release"))
    {
        for (Render::Texture* texture : _textures)
        {
            texture->Release();
            delete texture;
        }
        _textures.clear();
        _count = 0;
    }
}

// Reads the layout from "ISpyLoadScreen.xml" and picks the tip. When the file cannot be read the
// widget still works, with no pictures or texts of its own; _progress is made in either case, as
// the other methods use it untested.
LoadScreenWidget::LoadScreenWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    WidescreenFrame::RegisterWidget(this);
    Xml::TiXmlDocument document;
    const TiXmlElement* root = document.LoadFromFileSystem("ISpyLoadScreen.xml") ? document.RootElement() : nullptr;
    if (!root)
        WriteError("ISpyLoadScreen.xml: cannot read the load screen's description");
    auto child = [root](const char* childName) { return root ? root->FirstChildElement(childName) : nullptr; };
    _background = NamedTexture(Xml::ElemStringAttrOr(child("background"), "textureId", ""));
    _tank = NamedTexture(Xml::ElemStringAttrOr(child("tank"), "textureId", ""));
    _tankPosition = ReadPoint(child("tank"));
    _progress.reset(new LoadScreenProgress(child("progressBar")));
    _loading = TextById(child("loading"));
    _loadingPosition = ReadPoint(child("loading"));
    _clickToContinue = TextById(child("clickToContinue"));
    _clickPosition = ReadPoint(child("clickToContinue"));
    _introPoint = ReadPoint(child("introPoint"));
    if (IsCollectorsEditionShown())
    {
        _ce = NamedTexture(Xml::ElemStringAttrOr(child("ce"), "textureId", ""));
        _cePosition = ReadPoint(child("ce"));
    }
    GameInfo* info = GameInfo::Current();
    // The count of resources that an earlier load stored under "SaveTotalResourcesQuantity"; the
    // screensaver keeps its own.
    if (info)
        _expectedTotal = IsScreensaver() ? info->totalResourcesISpy_SS : info->totalResourcesISpy;
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // The tips are numbered without gaps: the first missing number ends the count.
    while (registry.IsTextExists(_tipBase + std::to_string(_tipCount)))
        ++_tipCount;
    // The first start has a fixed tip. The flag is cleared at "SetStateClickToContinue", so a load
    // that never gets that far shows this tip again.
    if (!info || info->getGlobalBool("first_start_for_ls", true))
    {
        _tipId = "FirstLoadScreenTips";
        _tip = registry.GetText(_tipId);
    }
    else
    {
        _tipCounter = info->getGlobalInt("CurrentLSTips", 0);
        CalculateTips();
        info->setGlobalInt("CurrentLSTips", _tipCounter + 1);
    }
}

LoadScreenWidget::~LoadScreenWidget()
{
    // Another load screen may have registered since; its registration must stay.
    if (WidescreenFrame::GetRegisteredWidget() == this)
        WidescreenFrame::RegisterWidget(nullptr);
}

float LoadScreenWidget::GetProgressTarget() const
{
    return _progress->Target();
}

float LoadScreenWidget::GetProgressShown() const
{
    return _progress->Shown();
}

void LoadScreenWidget::CalculateTips()
{
    // Also keeps the modulo below from dividing by zero.
    if (_tipCount <= 0)
        return;
    // The counter grows from load to load and wraps here: with 3 tips, a counter of 7 shows tip 1
    // and the next load tip 2.
    _tipId = _tipBase + std::to_string(_tipCounter % _tipCount);
    _tip = Core::ResourceRegistry::Instance().GetText(_tipId);
}

void LoadScreenWidget::SendLoadScreenMessage(const std::string& data)
{
    Message message("LoadScreen", data);
    message.getVariables().setString("callingLayerName", "LoadScreenLayer");
    message.getVariables().setString("callingWidgetName", "LoadScreenWidget");
    Core::GetMessageManager().putMessage(message);
}

void LoadScreenWidget::AcceptMessage(const Message& message)
{
    // Once the closing fade has begun, messages are ignored; Update then gives up the frame
    // registration itself.
    if (!_active)
        return;
    GameInfo* info = GameInfo::Current();
    Core::Application* application = Core::GetApplicationFrame();
    if (message.is("ClearLoadScreen"))
    {
        if (WidescreenFrame::GetRegisteredWidget() == this)
            WidescreenFrame::RegisterWidget(nullptr);
    }
    else if (message.is("CalculateTips"))
    {
        CalculateTips();
    }
    else if (message.is("KeyPress"))
    {
        if (info && info->getGlobalBool("devMode", false) && message.getData() == "32")
        {
            ++_tipCounter;
            // Back to the start of the change from bar to click text, so the bar shows again and
            // the text fades in anew.
            _timerA = 0.0f;
            _timerB = 0.0f;
            CalculateTips();
        }
    }
    else if (message.is("ShutDown"))
    {
        if (application)
        {
            application->LoadingFinished();
            application->Quit();
        }
    }
    else if (message.is("NewResourceLoaded"))
    {
        // 150 ticks of 600 expected give 0.25.
        const int ticks = application ? application->GetLoadScreenTicks() : 0;
        // An expected total of 0 (the first start) fills the bar at once.
        _progress->SetValue(_expectedTotal > 0 ? static_cast<float>(ticks) / static_cast<float>(_expectedTotal) : 1.0f);
    }
    else if (message.is("Draw"))
    {
        Draw();
    }
    else if (message.is("SetStateClickToContinue"))
    {
        MM::AudioManager::Instance().PlaySample("LoadResEnd", false, 1.0f, 1.0f, false);
        // Update waits for the bar to catch up before it offers the click.
        _waiting = true;
        _progress->SetValue(1.0f);
        if (info)
            info->setGlobalBool("first_start_for_ls", false);
    }
    else if (message.is("SaveTotalResourcesQuantity"))
    {
        if (info && application)
        {
            (IsScreensaver() ? info->totalResourcesISpy_SS : info->totalResourcesISpy) =
                application->GetLoadScreenTicks();
            WriteMessage("Load screen: " + std::to_string(application->GetLoadScreenTicks()) + " resources loaded, " +
                         std::to_string(_expectedTotal) + " expected");
        }
    }
}

void LoadScreenWidget::Update(float dt)
{
    // Stands before the _active test, because the click that starts the fade clears _active. At
    // 1.3 per second the fade lasts about 0.77 s; its first step plays the sound and its last asks
    // for the removal once.
    if (_fading)
    {
        if (_fade == 0.0f)
            MM::AudioManager::Instance().PlaySample("TankFadeIn", false, 1.0f, 1.0f, false);
        _fade += 1.3f * dt;
        if (_fade > 1.0f)
        {
            if (WidescreenFrame::GetRegisteredWidget() == this)
                WidescreenFrame::RegisterWidget(nullptr);
            _fading = false;
            _fade = 1.0f;
            SendLoadScreenMessage("Remove");
        }
    }
    if (!_active)
        return;
    if (_waiting)
    {
        _waitingTime += dt;
        // Goes on when the bar looks full, or after half a second at the latest. The screensaver
        // then fades out by itself, while the game waits for a click.
        if (_waitingTime > 0.5f || _progress->Shown() > 0.99f)
        {
            if (IsScreensaver())
            {
                _active = false;
                _fading = true;
                SendLoadScreenMessage("BeginFadeSS");
            }
            else
            {
                _state = 1;
                _waiting = false;
            }
        }
    }
    if (_state == 1)
    {
        _pulsePhase += dt;
        while (_pulsePhase >= 1.0f)
            _pulsePhase -= 1.0f;
        // One pulse a second between 0.94 and 1.06: phase 0.25 gives the largest size, 0.75 the
        // smallest.
        _pulseScale = 1.0f + 0.06f * std::sin(2.0f * static_cast<float>(M_PI) * _pulsePhase);
        // _timerB takes the bar away during the first second; only then does _timerA bring in the
        // click text, so the two do not overlap.
        _timerB = std::min(1.0f, _timerB + dt);
        if (_timerB >= 1.0f)
            _timerA = std::min(1.0f, _timerA + dt);
    }
    _progress->Update(dt);
}

bool LoadScreenWidget::MouseDown(const IPoint&)
{
    if (_active && _state == 1)
    {
        // Clearing _active makes a second click harmless. _state stays 1, so the click text
        // remains in the picture as it zooms.
        _active = false;
        _fading = true;
        SendLoadScreenMessage("BeginFade");
    }
    return false;
}

bool LoadScreenWidget::IsCoveringScreen() const
{
    // Once the fade begins the picture no longer counts as a cover, nor does one with transparent
    // parts, since what lies behind may show.
    if (!_background || _fade > 0.0f || _background->GetImage().hasAlpha)
        return false;
    const IRect picture = _background->GetBitmapRect();
    return GUI::SpansScreen(
        FRect(float(BACKGROUND_X), float(BACKGROUND_X + picture.width), 0.0f, float(picture.height)));
}

void LoadScreenWidget::Draw()
{
    Render::RenderDeviceInterface* device = Device();
    if (!device)
        return;
    const float f = _fade;
    // The script is called once, in the first frame drawn with the fade under way and before
    // anything of that frame is drawn.
    if (f > 0.0f && !_handedOver)
    {
        CallLuaFunction(IsScreensaver() ? "FromLoadScreenToScreensaver" : "FromLoadScreenToTank");
        _handedOver = true;
    }
    const float e = f * f;
    // The tank fades faster than the zoom runs: at f = 0.5, e is 0.25 and its alpha 0.5; from e =
    // 0.5, at f of about 0.71, it is gone.
    const float s = std::max(0.0f, std::min(1.0f, 1.0f - 2.0f * e));
    const FPoint centre(512.0f, 384.0f);
    device->PushMatrix();
    // Zooms around the intro point while carrying it to the screen's centre. Points pass through
    // these calls in reverse: the intro point moves to the origin, the picture is scaled there,
    // then placed on the way to (512, 384).
    device->Translate(math::Vector3(_introPoint.x + (centre.x - _introPoint.x) * e,
                                    _introPoint.y + (centre.y - _introPoint.y) * e, 0.0f));
    device->ScaleUniform(1.0f + 10.0f * ease(e, 0.95f, 0.0f));
    device->Translate(math::Vector3(-_introPoint.x, -_introPoint.y, 0.0f));
    if (_background)
        _background->DrawXY(BACKGROUND_X, 0);
    if (_tank)
    {
        Render::BeginAlpha(s);
        _tank->DrawFPoint(_tankPosition);
        Render::EndAlpha();
    }
    if (_ce)
        _ce->DrawFPoint(_cePosition);
    if (_timerB < 1.0f)
    {
        // The bar and the loading text shrink away once the click-to-continue text appears.
        static SplinePath<float> curve = []
        {
            SplinePath<float> path;
            path.addKey(1.0f);
            path.addKey(1.0f);
            path.addKey(0.0f);
            path.CalculateGradient(false);
            return path;
        }();
        Render::BeginAlpha(1.0f - _timerB);
        device->PushMatrix();
        // Shrinks the bar and its text towards (512, 126) rather than the screen's corner.
        device->Translate(math::Vector3(512.0f, 126.0f, 0.0f));
        device->ScaleUniform(curve.getGlobalFrame(_timerB));
        device->Translate(math::Vector3(-512.0f, -126.0f, 0.0f));
        _progress->Draw();
        _loading.Draw(_loadingPosition.x, _loadingPosition.y);
        device->PopMatrix();
        Render::EndAlpha();
    }
    _tip.Draw(512.0f, 45.0f);
    if (_state == 1)
    {
        device->PushMatrix();
        // The text is drawn at the origin of the moved matrix, so the pulse scales it about its
        // own position.
        device->Translate(math::Vector3(_clickPosition.x, _clickPosition.y, 0.0f));
        device->ScaleUniform(_pulseScale);
        Render::BeginAlpha(_timerA);
        _clickToContinue.Draw(0.0f, 0.0f);
        Render::EndAlpha();
        device->PopMatrix();
    }
    device->PopMatrix();
}
