/*
 * Shows one of a player's tanks as a view that user input ends. "StartGame" or the layer's "Init"
 * picks a tank record, fills _tank and finishes in Started, which arms closing and restarts the
 * zoom; messages not handled here reach the tank only after that. Update moves the zoom, the tank
 * and the ambience on and counts the time since the last pointer move, which MouseMove needs to
 * judge speed. Keys, buttons, the wheel and fast moves all meet in RequestClosing, which acts once
 * per start.
 */
#include "game/popups/ScreensaverTankWidget.h"

#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "frame/Application.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/TankInfo.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

namespace
{
// The tank record to show: the index clamped into the player's tank list; null without tanks.
const TankInfo* TankRecord(const PlayerInfo* player, int index)
{
    // Both cases give null, and the callers differ in what they make of it: StartGame falls back
    // to InitializeTank, StartPreview gives up.
    if (!player || player->tanks.empty())
        return nullptr;
    if (index < 0)
        index = 0;
    // An index past the end goes to the first tank, not to the last: with 3 tanks, index 5 is
    // logged and becomes 0. The log line comes before the reset so that it names the index asked
    // for.
    if (index >= static_cast<int>(player->tanks.size()))
    {
        LogWarning("Screensaver: tank " + std::to_string(index) + " is not among the player's " +
                   std::to_string(player->tanks.size()) + " tanks; the first one shows");
        index = 0;
    }
    return &player->tanks[index];
}
} // namespace

ScreensaverTankWidget::ScreensaverTankWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element), _tank(false, nullptr)
{
    // The scale starts at 0.4, is full at progress 0.7 and stays so to the end. Update adds 1.3 a
    // second, so full size comes after about 0.54 s and the zoom ends after about 0.77 s.
    _zoomCurve.AddKey(0.0f, 0.4f);
    _zoomCurve.AddKey(0.7f, 1.0f);
    _zoomCurve.AddKey(1.0f, 1.0f);
    _zoomCurve.CalculateGradient(false);
    _ambience.Load("TankAmbience.txt");
    _ambience.LoadSounds();
    _ambience.Start();
    for (const TiXmlElement* logo = element ? element->FirstChildElement("Logo") : nullptr; logo;
         logo = logo->NextSiblingElement("Logo"))
    {
        _logos.emplace_back(GameWidgets::GetTexture(Xml::ElemStringAttr(logo, "texture")),
                            IPoint(Xml::ElemIntAttrOr(logo, "x", 0), Xml::ElemIntAttrOr(logo, "y", 0)));
    }
}

ScreensaverTankWidget::~ScreensaverTankWidget()
{
    _ambience.Stop();
}

// The common end of both starts, called once _tank is filled, because _tankReady lets Update, Draw
// and AcceptMessage reach it. Arming again here lets the same widget serve one preview after
// another.
void ScreensaverTankWidget::Started()
{
    _zoomProgress = 0.0f;
    _tankReady = true;
    _zooming = true;
    _closingArmed = true;
    // The pointer's speed is judged from this view's own moves: where it was in an earlier view
    // (before the options and the strip had it) says nothing of how fast it moves now.
    _mouseSeen = false;
    _sinceMouseMove = 0.0f;
}

void ScreensaverTankWidget::StartGame()
{
    GameInfo* game = GameInfo::Current();
    if (!game)
        return;
    const std::string& player = game->GetScreensaverPlayer();
    const TankInfo* record = nullptr;
    // The stored tank id counts from 1 and the list from 0, so id 3 reads tanks[2] and an id below
    // 1 chooses nothing. The player is made active first, since the list is then read from the
    // current player.
    if (!player.empty() && game->GetScreensaverTankId() >= 1 && game->isPlayerExist(player))
    {
        game->setActivePlayer(player);
        record = TankRecord(game->CurrentPlayerInfo(), game->GetScreensaverTankId() - 1);
    }
    // The chosen tank is shown as it was saved: no start script, and its decorations take no
    // clicks (the view closes on the first one).
    if (record)
    {
        _tank.InitializeForScreensaver(*record, false, true);
        WriteMessage("Screensaver: the chosen tank " + std::to_string(game->GetScreensaverTankId()) + " of " + player);
    }
    else
        _tank.InitializeTank(true);
    _tank.BindListsToLua();
    const_cast<Tank::Fishes&>(_tank.GetFishes()).Feed(10.0f);
    Started();
    WriteMessage("Screensaver: the tank view shows the tank of " + game->getName());
}

void ScreensaverTankWidget::StartPreview(int tankIndex)
{
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    if (tankIndex < 0)
        tankIndex = 0;
    const TankInfo* record = TankRecord(player, tankIndex);
    if (!record)
    {
        LogWarning("Screensaver: the player has no tank to preview");
        return;
    }
    // The player's current tank may be running in the tank layer, so that widget is told to save
    // before the record is read below.
    if (tankIndex == player->GetCurrentTankId())
    {
        Layer* layer =
            Core::GetGUIManager().isLayerLoaded("TankLayer") ? Core::GetGUIManager().getLayer("TankLayer") : nullptr;
        if (GUI::Widget* tank = layer ? layer->getWidget("TankWidget") : nullptr)
            tank->AcceptMessage(Message("SaveTankInfo"));
    }
    _tank.InitializeForScreensaver(*record, true, false);
    Started();
    // Kept as a member because "Release" builds the group's name from it again, to give back what
    // is taken here.
    _backgroundName = record->GetShownBackground();
    Core::ResourceRegistry::Instance().AutoUploadGroup("Background" + _backgroundName);
    Core::ResourceRegistry::Instance().UploadGroup("Screensaver");
    WriteMessage("Screensaver: preview of tank " + std::to_string(tankIndex));
}

void ScreensaverTankWidget::AcceptMessage(const Message& message)
{
    if (message.is("StartGame"))
        StartGame();
    else if (message.is("ScreensaverLayer", "Init"))
        StartPreview(message.getIntegerParam());
    else if (message.is("ScreensaverLayer", "Release"))
    {
        Core::ResourceRegistry::Instance().AutoReleaseGroup("Background" + _backgroundName);
        Core::ResourceRegistry::Instance().ReleaseGroup("Screensaver");
    }
    else if (message.is("KeyPress"))
        RequestClosing();
    else if (_tankReady)
        _tank.AcceptMessage(message);
}

// The first request disarms, so later ones do nothing until Started arms again: a click brings
// MouseDown and then MouseUp, yet the window is destroyed, or "Close" posted, only once.
void ScreensaverTankWidget::RequestClosing()
{
    if (!_closingArmed)
        return;
    _closingArmed = false;
    GameInfo* game = GameInfo::Current();
    if (game && game->IsScreensaver())
    {
        WriteMessage("Screensaver: ended by the user");
        if (Core::Application* application = Core::GetApplicationFrame())
            application->DestroyWindow();
    }
    else
    {
        GameWidgets::Post("ScreensaverLayer", "Close");
    }
}

bool ScreensaverTankWidget::MouseDown(const IPoint&)
{
    RequestClosing();
    return false;
}

void ScreensaverTankWidget::MouseUp(const IPoint&)
{
    RequestClosing();
}

void ScreensaverTankWidget::MouseWheel(int)
{
    // Tested before the request disarms it, so a wheel that keeps turning logs the line once.
    if (_closingArmed)
        WriteMessage("Screensaver: the wheel closes the view");
    RequestClosing();
}

void ScreensaverTankWidget::MouseMove(const IPoint& point)
{
    // Moves during the zoom-in are recorded but never close the view.
    if (_mouseSeen && !_zooming)
    {
        const float dx = float(_lastMousePoint.x - point.x);
        const float dy = float(_lastMousePoint.y - point.y);
        const float t = _sinceMouseMove;
        // Squared distance over time: after 0.01 s a move of 20 pixels gives 40000 and is let
        // pass, one of 30 gives 90000 and closes. Time grows only in Update, so a second move
        // before the next one has t = 0 and is not judged, which also avoids the division by zero.
        if (t > 0.00001f && (dx * dx + dy * dy) / t > 70000.0f)
        {
            RequestClosing();
            _sinceMouseMove = 0.0f;
            _mouseSeen = false;
        }
    }
    _mouseSeen = true;
    _sinceMouseMove = 0.0f;
    _lastMousePoint = point;
}

void ScreensaverTankWidget::Update(float dt)
{
    if (_zooming)
    {
        _zoomProgress += 1.3f * dt;
        if (_zoomProgress >= 1.0f)
        {
            _zoomProgress = 1.0f;
            _zooming = false;
            WriteMessage("Screensaver: the zoom-in has ended");
        }
    }
    if (_tankReady)
        _tank.Update(dt);
    _sinceMouseMove += dt;
    _ambience.Update(dt);
}

void ScreensaverTankWidget::Draw()
{
    Render::RenderDeviceInterface* device = Render::device;
    // Decided once, so that PushMatrix and PopMatrix stay paired.
    const bool zoom = _zooming && device;
    if (zoom)
    {
        // The fixed point of the scaling slides from (615, 502) to (512, 384) as the progress goes
        // from 0 to 1. Moving to it, scaling and moving back leaves that point in place while the
        // rest grows around it.
        const float cx = 615.0f + _zoomProgress * (512.0f - 615.0f);
        const float cy = 502.0f + _zoomProgress * (384.0f - 502.0f);
        const float s = _zoomCurve.GetValue(_zoomProgress);
        device->PushMatrix();
        device->Translate(math::Vector3(cx, cy, 0.0f));
        device->Scale(s, s, 1.0f);
        device->Translate(math::Vector3(-cx, -cy, 0.0f));
    }
    if (_tankReady)
        _tank.Draw();
    // Drawn before the matrix is popped, so the logos zoom together with the tank.
    for (const auto& logo : _logos)
        if (logo.first)
            logo.first->DrawIPoint(logo.second);
    if (zoom)
        device->PopMatrix();
}
