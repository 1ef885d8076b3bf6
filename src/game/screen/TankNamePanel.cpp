/*
 * Shows the current tank's name, fish count, beauty bar and up to three cups, and runs the winning
 * and losing of those cups. Messages enter through AcceptMessage, which recalculates the beauty
 * and hands nearly all of them on to the tank chooser that the panel owns. Update moves the bar
 * towards BarTarget and steps _cupAnimState: 0 idle, 1 waiting to start, 2 cup on its way, 3 and 4
 * settling, then 0 again. _cupStage, the number of cups shown, selects the bar's thresholds, and
 * _shineTimer carries the shine from Update to Draw. Load has to come first, as it builds the
 * button, bar, labels and chooser, any of which may be absent.
 */
#include "game/screen/TankNamePanel.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "effects/ParticleEffect.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/TankInfo.h"
#include "game/screen/ChooseTankPanel.h"
#include "game/screen/MoneyPanel.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "gui/ScreenImpl.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TextPrinting.h"

#include <cmath>
#include <map>

namespace
{
// The result is a borrowed pointer, null when there is no game or no current player. Callers fetch
// it afresh each time instead of keeping it.
PlayerInfo* Player()
{
    GameInfo* game = GameInfo::Current();
    return game && game->GetCurrentPlayer() ? game->GetCurrentPlayer().get() : nullptr;
}

TankInfo* CurrentTank()
{
    PlayerInfo* player = Player();
    return player ? player->GetCurrentTankInfo() : nullptr;
}

// Gives 0 without a tank. BarTarget and the cup loss in Update both test for that value before
// they divide.
int Threshold(int level)
{
    TankInfo* tank = CurrentTank();
    return tank ? tank->GetCupThreshold(level) : 0;
}

// A missing element gives the origin, so Load can pass the result of FirstChildElement without
// testing it.
FPoint PointOf(const TiXmlElement* element)
{
    return element ? FPoint(Xml::ElemFloatAttr(element, "x"), Xml::ElemFloatAttr(element, "y")) : FPoint(0.0f, 0.0f);
}

IPoint IntPointOf(const TiXmlElement* element)
{
    return element ? IPoint(Xml::ElemIntAttr(element, "x"), Xml::ElemIntAttr(element, "y")) : IPoint(0, 0);
}

// Rounds to the nearest integer, halves away from zero, where a plain cast would cut towards zero:
// 2.7 gives 3 and -2.7 gives -3.
IPoint Nearest(const FPoint& point)
{
    return IPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y)));
}

// Texts that show these values are laid out again on every write: write only changes. True when
// the value changed.
bool SetTemp(const std::string& name, int value)
{
    static std::map<std::string, std::string> written;
    const std::string text = std::to_string(value);
    auto found = written.find(name);
    // The remembered text alone is not enough: the variable itself is compared too, so a value
    // overwritten elsewhere is written again even when this function last wrote the same number.
    if (found != written.end() && found->second == text &&
        IGameInfo::Instance()->GetVariable("temp:" + name, "") == text)
        return false;
    written[name] = text;
    IGameInfo::Instance()->SetVariable("temp:" + name, text);
    return true;
}

// The panel's hover tooltips point up at what they explain.
void ShowPanelTooltip(const std::string& textId, const IPoint& anchor)
{
    if (ScreenTooltips* tooltips = ScreenTooltips::Get())
        tooltips->ShowAt(textId, anchor, 1, 0.2f, std::string(), IPoint(0, 0), 1.0f);
}

std::string TrimTrailingSpaces(std::string text)
{
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}
} // namespace

// The effect holder exists from construction on, so ResetPulchritude, ArriveCup and Draw use it
// without a null test.
TankNamePanel::TankNamePanel(int drawPriority) : Panel(drawPriority), _effects(new EffectHolder()) {}

TankNamePanel::~TankNamePanel() = default;

void TankNamePanel::Load(const TiXmlElement* element)
{
    // Below zero the shine timer is a wait in seconds, so the first shine comes three seconds
    // after loading. _barDelay works the same way, but starts above zero here, so the bar may move
    // at once.
    _shineTimer = -3.0f;
    _shineSoundPlayed = false;
    _barDelay = 1.0f;
    Panel::Load(element);
    _cupStage = 0;
    _name = "TankNamePanel";
    // Without an element none of the widgets below are built and no ResetPulchritude is sent, so
    // the cup stage stays 0.
    if (!element)
        return;
    const FPoint at(static_cast<float>(_position.x), static_cast<float>(_position.y));
    if (const TiXmlElement* button = element->FirstChildElement("myTanksButton"))
    {
        _myTanksButton.reset(new UsualButton("myTanksButton", IPoint(0, 0), 3.0f,
                                             Xml::ElemStringAttr(button, "textureIdBase"), true, -1));
        // The button is built at the origin. Draw gives it its real place on every frame through
        // SetShift, because it can be moved along with the chooser.
        const FPoint p = PointOf(button);
        _myTanksButtonPos = FPoint(at.x + p.x, at.y + p.y);
    }
    if (const TiXmlElement* background = element->FirstChildElement("background"))
    {
        _backgroundTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(background, "textureId"));
        const FPoint p = PointOf(background);
        _backgroundPos = FPoint(at.x + p.x, at.y + p.y);
    }
    if (const TiXmlElement* fish = element->FirstChildElement("fishInfo"))
    {
        _fishInfoTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(fish, "textureId"));
        // Unlike the button, background and name, the fish, cup and smile positions are taken as
        // they stand, without adding the panel's own position.
        _fishInfoPos = PointOf(fish);
        _fishInfoLabel.reset(new TextPrinter(Xml::ElemStringAttrOr(fish, "textId", ""), "", _fishInfoPos));
    }
    if (const TiXmlElement* name = element->FirstChildElement("name"))
    {
        const FPoint p = PointOf(name);
        _namePos = Nearest(FPoint(at.x + p.x, at.y + p.y));
        _nameLabel.reset(new TextPrinter(Xml::ElemStringAttrOr(name, "textId", ""), "",
                                         FPoint(float(_namePos.x), float(_namePos.y))));
        _nameMaskRect = GameWidgets::ChildRect(name, "MaskRect");
    }
    if (const TiXmlElement* popup = element->FirstChildElement("renamePopup"))
        _renamePopupName = Xml::ElemStringAttr(popup, "name");
    if (const TiXmlElement* bar = element->FirstChildElement("progressBar"))
        _beautyBar.reset(new ProgressBarEx(bar, 0.0f, true, 0.0f, 1.0f, 0.5f));
    if (const TiXmlElement* thumbs = element->FirstChildElement("Thumbs"))
    {
        _cupsBaseTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(thumbs, "id"));
        _cupsBasePos = IntPointOf(thumbs);
        int n = 0;
        for (const TiXmlElement* thumb = thumbs->FirstChildElement("thumb"); thumb;
             thumb = thumb->NextSiblingElement("thumb"))
        {
            // Three cups at most: a further one has no stage to be won at.
            if (n == 3)
            {
                WriteError("TankNamePanel: more than three \"thumb\" elements; the rest are skipped");
                break;
            }
            // A cup's index is one less than the stage that shows it: the texture at index 0
            // belongs to stage 1. StartAppearThumb, ArriveCup and Draw all rely on this shift.
            _cupTextures[n] = GameWidgets::GetTexture(Xml::ElemStringAttr(thumb, "id"));
            const IPoint p = IntPointOf(thumb);
            // A cup's place is relative to the base picture: a base at (600, 690) and a thumb at
            // (10, 5) give (610, 695).
            _cupPositions[n] = IPoint(_cupsBasePos.x + p.x, _cupsBasePos.y + p.y);
            ++n;
        }
    }
    if (const TiXmlElement* smile = element->FirstChildElement("smile"))
    {
        _smileTexture = GameWidgets::GetTexture(Xml::ElemStringAttr(smile, "textureId"));
        _smileRect = _smileTexture ? _smileTexture->GetImageRect() : IRect(0, 0, 0, 0);
        _smilePos = IntPointOf(smile);
    }
    _smileTextPos = PointOf(element->FirstChildElement("smileText"));
    if (const TiXmlElement* chooser = element->FirstChildElement("chooseTankPanel"))
    {
        _chooser.reset(new ChooseTankPanel(0));
        _chooser->Load(chooser);
        // The chooser starts out dismissed. It opens when the my-tanks button is released, not
        // together with the panel.
        _chooser->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    }
    _chooserClipRect = GameWidgets::ChildRect(element, "chooseTankPanelClippingRect");
    if (const TiXmlElement* clip = element->FirstChildElement("chooseTankPanelClippingRect"))
        _chooserClipRect = IRect(Xml::ElemIntAttr(clip, "x"), Xml::ElemIntAttr(clip, "y"),
                                 Xml::ElemIntAttr(clip, "width"), Xml::ElemIntAttr(clip, "height"));
    // This comes last because the message is also passed to the chooser, which has to exist by
    // now, and because it reads the tank's cup level over the stage zeroed above.
    AcceptMessage(Message("ResetPulchritude"));
}

// Update holds the cup animation back with this test, so a cup neither starts nor arrives while
// another layer is the main one.
bool TankNamePanel::IsTankLayerOnTop() const
{
    return Core::GetScreenImpl().getMainLayerName() == "TankLayer";
}

// Compares the new beauty with the one last shown. A change from 40 to 55 sends AddSmileText with
// the value 15, and a drop sends a negative value. With "NotEcho", or when nothing changed, the
// texts still in flight are dropped instead.
void TankNamePanel::Recalculate(const Message& message)
{
    const int old = _shownBeauty;
    PlayerInfo* player = Player();
    _shownBeauty = player ? player->UpdateTankPulchritude(player->GetCurrentTankId()) : 0;
    if (message.getData() != "NotEcho" && _shownBeauty != old)
    {
        Message gain("AddSmileText");
        gain.getVariables().setFPoint("Position", _smileTextPos);
        gain.getVariables().setInt("Value", _shownBeauty - old);
        AcceptMessage(gain);
    }
    else
    {
        _flyTexts.clear();
    }
}

void TankNamePanel::ResetPulchritude()
{
    // The beauty has to be recalculated before PulchCurrent is written below. "NotEcho" keeps the
    // switch to another tank from showing as a gain or loss.
    AcceptMessage(Message("CalculateParameters", "NotEcho"));
    TankInfo* tank = CurrentTank();
    // The stage indexes three-element arrays elsewhere, so a stored level outside 0 to 3 is
    // clamped here.
    _cupStage = tank ? std::max(0, std::min(3, tank->cupLevel)) : 0;
    SetTemp("PulchCurrent", _shownBeauty);
    SetTemp("PulchMax", Threshold(_cupStage + 1));
    _effects->StopAll();
}

void TankNamePanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    // Set_STATE_APPEARANCE is held back so that the chooser does not open whenever the panel
    // appears. Messages that the panel sends to itself pass through here as well and so reach the
    // chooser too.
    if (_chooser && !message.is("Set_STATE_APPEARANCE"))
        _chooser->AcceptMessage(message);
    // The test for an empty popup name keeps a Close message without data from being taken for the
    // rename popup's answer.
    if (message.is("Close") && message.getData() == _renamePopupName && !_renamePopupName.empty())
    {
        const VariableSet& variables = message.getVariables();
        if (variables.getString("result") == "Ok")
        {
            // Only trailing spaces go: "Nemo  " becomes "Nemo", while leading ones stay. The
            // trimmed text is what gets compared, so adding spaces to the old name does not
            // trigger a save.
            const std::string name = TrimTrailingSpaces(variables.getString("NewName"));
            TankInfo* tank = CurrentTank();
            // A name of spaces alone leaves the tank its name.
            if (tank && !name.empty() && tank->name != name)
            {
                tank->name = name;
                if (GameInfo* game = GameInfo::Current())
                    game->SaveProgress("a new tank name");
            }
        }
    }
    else if (message.is("StartAppearThumb"))
    {
        StartAppearThumb();
    }
    else if (message.is("AddSmileText"))
    {
        // The gain or loss flies up from the smile in the money letters, without an icon.
        _barDelay = -1.0f;
        const VariableSet& v = message.getVariables();
        const float height = v.findName("height") ? float(v.getInt("height")) : 0.0f;
        // A null result is not stored, which lets Draw call each text in the list without a test.
        if (ScreenFlyTextPtr text = MoneyPanel::MakeFlyText(v.getFPoint("Position"), v.getInt("Value"),
                                                            FPoint(0.0f, height), std::string(), 0.5f, true))
            _flyTexts.push_back(text);
    }
    else if (message.is("LoadTank"))
    {
        AcceptMessage(Message("ResetPulchritude"));
    }
    else if (message.is("CalculateParameters"))
    {
        Recalculate(message);
    }
    else if (message.is("ResetPulchritude"))
    {
        ResetPulchritude();
    }
    else if (_myTanksButton && _myTanksButton->IsUpMessage(message))
    {
        GameWidgets::PlaySample("PanelMove");
        // Sent straight to the chooser, since AcceptMessage would filter this message out.
        if (_chooser)
            _chooser->AcceptMessage(Message("Set_STATE_APPEARANCE"));
        // The button stays inactive while the chooser is in use, until an ActivateMyTanksButton
        // message arrives.
        _myTanksButton->Deactivate();
    }
    else if (message.is("ActivateMyTanksButton"))
    {
        if (_myTanksButton)
            _myTanksButton->Activate(Core::GetInputSystem().GetMousePos());
    }
}

// Gives the share of the way from the current stage's threshold to the next one, clamped to 0 to
// 1. At stage 1 with thresholds 100 and 300, a beauty of 150 gives (150 - 100) / (300 - 100) =
// 0.25. With all three cups won the bar stays full.
float TankNamePanel::BarTarget() const
{
    const int s = _cupStage;
    const float b = static_cast<float>(_shownBeauty);
    if (s >= 3)
        return 1.0f;
    // Thresholds come from the tank data; a zero step would divide by nothing: the bar is then full.
    const float from = s == 0 ? 0.0f : static_cast<float>(Threshold(s));
    const float to = static_cast<float>(Threshold(s + 1));
    if (to - from <= 0.0f)
        return 1.0f;
    return std::max(0.0f, std::min(1.0f, (b - from) / (to - from)));
}

// Starts the flight of the next cup without counting it yet: _cupStage still holds the old stage
// here. State 2 makes Update wait more than a second and then call ArriveCup, which raises the
// stage.
void TankNamePanel::StartAppearThumb()
{
    SendToTankScreen(Message("ActivateCursorMode"));
    _cupAnimTimer = 0.0f;
    _cupAnimState = 2;
    Message show("InitShowCupWidget", _cupStage);
    // The old stage is also the index of the cup being won: stage 1 points at index 1, the second
    // cup. The limit of 2 keeps a message that comes at stage 3 inside the array.
    const int next = std::min(2, _cupStage);
    const Render::Texture* cup = _cupTextures[next];
    // The target is the centre of the cup's picture, hence half the texture's size added to its
    // corner.
    show.getVariables().setFPoint("end_pos", FPoint(_cupPositions[next].x + GameWidgets::TextureWidth(cup) / 2.0f,
                                                    _cupPositions[next].y + GameWidgets::TextureHeight(cup) / 2.0f));
    CallLuaFunctionMessage("CupFunc", show);
    if (GameInfo* game = GameInfo::Current())
    {
        game->TutorialSetShow("Beauty", true);
        game->TutorialSetShow("Beauty2", true);
    }
}

// Completes the win: raises the stage, gives the one-time rewards and starts the effects. A cup
// that was lost and won back comes through here too, but then firstTime is false and only the
// effects play.
void TankNamePanel::ArriveCup()
{
    _cupStage = std::min(3, _cupStage + 1);
    _cupAnimTimer = 0.0f;
    _cupAnimState = 3;
    TankInfo* tank = CurrentTank();
    PlayerInfo* player = Player();
    // Must be read before SetCupComplete below, which would make it false. It also implies that
    // tank is not null, which the later block depends on.
    const bool firstTime = tank && !tank->IsCupComplete(_cupStage);
    if (_cupStage == 3 && firstTime && player)
    {
        // An old or edited profile may lack the ideal-tanks record: nothing to advance then.
        if (Achievement* ideal = player->GetAchievement(31))
        {
            const int level = ideal->AddProgress(1);
            // A result of zero adds nothing to the log. Otherwise the level is appended after a
            // comma, so level 2 adds "ideal tank_2" to the entries already there.
            if (level != 0)
            {
                DataStore& statistics = PlayerStatistics::Global().values;
                std::string log = statistics.getString("Achievements", "");
                if (!log.empty())
                    log += ", ";
                statistics.setString("Achievements", log + "ideal tank_" + std::to_string(level));
            }
        }
        else
        {
            WriteMessage("TankNamePanel: the profile has no ideal-tanks achievement");
        }
    }
    if (firstTime)
    {
        CallLuaFunctionWithInt("AquariumUpgrade", _cupStage);
        tank->SetCupComplete(_cupStage);
    }
    // Restarts the shine at once, cutting short whatever wait was left.
    _shineTimer = 0.0f;
    const int cup = _cupStage - 1;
    if (EffectBase* effect = _effects->AddEffect("ThumbAppear" + std::to_string(_cupStage)))
    {
        if (auto* particles = dynamic_cast<ParticleEffect*>(effect))
        {
            const Render::Texture* texture = _cupTextures[cup];
            particles->SetPosition(FPoint(
                static_cast<float>(std::lround(_cupPositions[cup].x + GameWidgets::TextureWidth(texture) / 2.0f)),
                static_cast<float>(std::lround(_cupPositions[cup].y + GameWidgets::TextureHeight(texture) / 2.0f))));
        }
        effect->Reset();
    }
    GameWidgets::PlaySample("ThumbInPanel");
    WriteMessage("TankNamePanel: cup " + std::to_string(_cupStage) + " won");
}

void TankNamePanel::Update(float dt)
{
    Panel::Update(dt);
    if (_myTanksButton)
        _myTanksButton->Update(dt);
    // Counts as moving until the bar has been updated. During the delay the bar is skipped, so
    // this stays true and no cup can be started from a bar that has not caught up.
    bool barMoving = true;
    if (_barDelay < 0.0f)
        _barDelay += dt;
    if (_barDelay >= 0.0f && _beautyBar)
        barMoving = _beautyBar->Update(dt, true);
    // A negative timer counts up in real seconds. From zero it runs at 0.85 speed, so the stretch
    // from 0 to 2 lasts about 2.35 seconds. The flag limits the sound to one play per shine.
    if (_shineTimer < 0.0f)
    {
        _shineTimer += dt;
    }
    else
    {
        _shineTimer += 0.85f * dt;
        if (_shineTimer > 0.2f && !_shineSoundPlayed)
        {
            GameWidgets::PlaySample("PlayButtonEffect");
            _shineSoundPlayed = true;
        }
    }
    if (_shineTimer > 2.0f)
    {
        _shineSoundPlayed = false;
        // Draws the wait before the next shine. A random value of 16384 gives 0.5 * 21 - 35 =
        // -24.5, so the shine returns after 24.5 seconds.
        _shineTimer = static_cast<float>(Platform::Random()) / 32768.0f * 21.0f - 35.0f;
    }
    // The target is compared on every frame because the stage, the beauty or the tank can change
    // it. The small tolerance keeps rounding noise from setting the value again.
    if (_beautyBar && std::fabs(_beautyBar->GetTargetValue() - BarTarget()) > 1e-6f)
        _beautyBar->SetValue(BarTarget(), false);
    if (_cupStage < 3 && _cupAnimState == 2)
    {
        // Draw uses the same timer for the smile's glow, which goes on pulsing if the cup has to
        // wait for the tank layer.
        _cupAnimTimer += dt;
        if (_cupAnimTimer > 1.0f && IsTankLayerOnTop())
            ArriveCup();
    }
    // Cup loss; a zero threshold is never fallen below.
    const int threshold = _cupStage > 0 ? Threshold(_cupStage) : 0;
    // Integer division serves as the comparison: with a threshold of 100, a beauty of 99 gives 0
    // and the cup goes, while 100 gives 1 and it stays. One stage is lost per frame, so falling
    // from 3 to 1 takes two updates.
    if (_cupStage > 0 && threshold > 0 && _shownBeauty / threshold < 1)
    {
        --_cupStage;
        if (_chooser)
            _chooser->AcceptMessage(Message("InitChooseButtons"));
    }
    else if (_beautyBar && !barMoving && _beautyBar->GetValue() == 1.0f && _beautyBar->IsIncreasing() &&
             _cupAnimState == 0 && _cupStage < 3)
    {
        // Reached only when the bar has risen to exactly 1, which BarTarget's clamp makes
        // possible, and come to rest with no cup animation running.
        TankInfo* tank = CurrentTank();
        if (tank && tank->IsCupComplete(_cupStage + 1))
        {
            // This cup was won before and then lost, so state 1 and the show in StartAppearThumb
            // are skipped, and ArriveCup follows after about a second.
            _cupAnimState = 2;
            _cupAnimTimer = 0.0f;
            _shineTimer = 0.0f;
        }
        else
        {
            _cupAnimState = 1;
            _cupAnimTimer = 0.0f;
            // Pushes the next shine 25 seconds away so that it does not play during the cup's
            // show. ArriveCup sets the timer back to zero.
            _shineTimer = -25.0f;
        }
    }
    if (_cupAnimState == 1)
    {
        if (IsTankLayerOnTop())
        {
            // At double speed the wait is half a second. It has to be unbroken: if another layer
            // comes on top, the timer goes back to zero and the wait starts over.
            _cupAnimTimer += 2.0f * dt;
            if (_cupAnimTimer >= 1.0f)
                AcceptMessage(Message("StartAppearThumb"));
        }
        else
        {
            _cupAnimTimer = 0.0f;
        }
    }
    else if (_cupAnimState == 3)
    {
        // State 3 lasts until the bar is at rest. The timer is held at zero so that state 4 begins
        // its one-second pause from the start.
        _cupAnimTimer = 0.0f;
        if (!barMoving)
            _cupAnimState = 4;
    }
    else if (_cupAnimState == 4)
    {
        _cupAnimTimer += dt;
        if (_cupAnimTimer > 1.0f)
        {
            // Holds the bar for one more second before it moves on, and only now are the chooser's
            // buttons told of the new stage.
            _barDelay = -1.0f;
            _cupAnimState = 0;
            if (_chooser)
                _chooser->AcceptMessage(Message("InitChooseButtons"));
        }
    }
    ScreenTooltips* tooltips = ScreenTooltips::Get();
    if (tooltips && _myTanksButton && !_myTanksButton->IsInactive() &&
        _myTanksButton->HitTest(Core::GetInputSystem().GetMousePos()))
        tooltips->Show("TankMyTanks", "TankMyTanksTooltip", 0.2f);
    // The chooser goes on being updated while it slides away, and stops once that has finished.
    // Draw uses the same test.
    if (_chooser && !_chooser->IsDisappearanceFinished())
        _chooser->Update(dt);
    UpdateHoverTooltips();
}

// Uses the position stored by MouseMove, so a tooltip also appears over a mouse that rests. The
// areas are tried in order, fish count, then bar or smile, then cups, and the first hit wins.
void TankNamePanel::UpdateHoverTooltips()
{
    const IPoint mouse = _lastMousePos;
    // The fish area is a circle of radius 36 whose centre lies 20 above the label's point. For a
    // label at (100, 650) the centre is (100, 670): a mouse at (120, 690) is about 28 away and
    // inside, one at (130, 690) about 36.06 away and outside.
    const float dx = float(mouse.x) - _fishInfoPos.x;
    const float dy = float(mouse.y) - (_fishInfoPos.y + 20.0f);
    if (std::sqrt(dx * dx + dy * dy) < 36.0f)
    {
        TankInfo* tank = CurrentTank();
        const int limit = tank ? tank->GetCupLevelValue() : 0;
        if (tank)
        {
            int fish = 0;
            for (const auto& item : tank->items)
                fish += item && item->IsFish() ? 1 : 0;
            // The two writes are kept apart on purpose. In a single expression with the first
            // write leading, || would skip the second one whenever the first had changed.
            const bool changed = SetTemp("CurFishes", fish);
            if (SetTemp("MaxFishes", limit) || changed)
                Core::ResourceRegistry::Instance().InvalidateTextLayouts();
        }
        ShowPanelTooltip(limit < 12 ? "TooltipFishIcon" : "TooltipFishIconEnd",
                         IPoint(static_cast<int>(_fishInfoPos.x), 680));
        return;
    }
    const bool onSmile =
        _smileTexture && GameWidgets::IsOpaqueAt(_smileTexture, IPoint(mouse.x - _smilePos.x, mouse.y - _smilePos.y));
    if ((_beautyBar && _beautyBar->HitTest(mouse, 0.0f, 0.0f)) || onSmile)
    {
        const int threshold = Threshold(_cupStage + 1);
        // As with the fish counts, both values are written before the layouts are dropped, and
        // they are dropped only if one of them changed.
        const bool changed = SetTemp("PulchCurrent", _shownBeauty);
        if (SetTemp("PulchMax", threshold) || changed)
            Core::ResourceRegistry::Instance().InvalidateTextLayouts();
        ShowPanelTooltip(_shownBeauty < threshold ? "TankPulchTooltip1" : "TankPulchTooltip2", IPoint(490, 695));
        return;
    }
    if (_cupsBaseTexture &&
        GameWidgets::IsOpaqueAt(_cupsBaseTexture, IPoint(mouse.x - _cupsBasePos.x, mouse.y - _cupsBasePos.y)))
        ShowPanelTooltip("TooltipCup", IPoint(633, 693));
}

// The flying texts advance here and not in Update.
void TankNamePanel::UpdateContent(float dt)
{
    UpdateScreenFlyTexts(_flyTexts, dt);
}

std::string TankNamePanel::FishText() const
{
    TankInfo* tank = CurrentTank();
    if (!tank)
        return std::string();
    int fish = 0;
    for (const auto& item : tank->items)
        fish += item && item->IsFish() ? 1 : 0;
    // The leading space is part of the text: three fish with a limit of eight give " 3/8".
    return " " + std::to_string(fish) + "/" + std::to_string(tank->GetCupLevelValue());
}

void TankNamePanel::Draw(IPoint&, float)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device)
        return;
    // The chooser is drawn first, so the panel's background covers it where they overlap, and the
    // clip rectangle confines it to its own area. The rectangle is popped before anything else is
    // drawn, or the panel would be cut off as well.
    if (_chooser && !_chooser->IsDisappearanceFinished())
    {
        device->PushClipRect(_chooserClipRect, true, true, true, true);
        IPoint origin(0, 0);
        _chooser->BeginDraw(origin, 1.0f);
        device->PopClipRect();
    }
    if (_backgroundTexture)
        _backgroundTexture->DrawFPoint(_backgroundPos);
    if (_beautyBar)
    {
        // The bar's glow starts half a second of shine time in and grows to full at the end: a
        // timer of 0.5 gives 0, 1.25 gives 0.5 and 2 gives 1. During the negative wait it is 0.
        float glow = std::max(0.0f, std::min(1.0f, (_shineTimer - 0.5f) / 1.5f));
        _beautyBar->Draw(FPoint(0.0f, 0.0f), Color(255, 255, 255, 255), glow);
    }
    if (_cupsBaseTexture)
        _cupsBaseTexture->DrawIPoint(_cupsBasePos);
    // Runs from the last cup to the first, so a lower cup lies over a higher one where they
    // overlap. Stage 2 draws the second cup and then the first.
    for (int cup = 3; cup >= 1; --cup)
        if (_cupStage >= cup && _cupTextures[cup - 1])
            _cupTextures[cup - 1]->DrawIPoint(_cupPositions[cup - 1]);
    if (_smileTexture)
    {
        device->PushMatrix();
        device->Translate(math::Vector3(static_cast<float>(_smilePos.x), static_cast<float>(_smilePos.y), 0.0f));
        // One sine wave swells and shrinks the smile: 1.1 times its size at 0.25, 0.9 at 0.75 and
        // back to normal at 1. The scaling sits between the two translations, so it works about
        // the picture's centre.
        if (_shineTimer > 0.0f && _shineTimer < 1.0f)
            device->ScaleUniform(1.0f + 0.1f * std::sin(2.0f * 3.1415927f * _shineTimer));
        device->Translate(math::Vector3(-_smileRect.width / 2.0f, -_smileRect.height / 2.0f, 0.0f));
        // While the shine runs a bright band sweeps across the smile.
        if (_shineTimer > 0.0f)
            Render::DrawTextureCells(_smileTexture, 10, 10, 3.0f, _shineTimer, 128.0f, 0xffffffffu, true);
        else
            _smileTexture->DrawIPoint(IPoint(0, 0));
        device->PopMatrix();
        // Pulses while a cup is on its way, from 0 up to 0.4 at half a second and back to 0 at one
        // second.
        const float g = _cupAnimState == 2 ? std::fabs(std::sin(3.1415927f * _cupAnimTimer)) * 0.4f : 0.0f;
        if (g > 0.0f)
        {
            device->SetBlendMode(2);
            Render::BeginAlpha(g);
            // The matrix is already popped, so the half size is subtracted by hand to land on the
            // same centre. Alpha and blend mode are then put back for the drawing that follows.
            _smileTexture->DrawIPoint(IPoint(_smilePos.x - _smileRect.width / 2, _smilePos.y - _smileRect.height / 2));
            Render::EndAlpha();
            device->SetBlendMode(0);
        }
    }
    if (_fishInfoTexture)
        _fishInfoTexture->DrawFPoint(
            FPoint(_fishInfoPos.x - GameWidgets::TextureWidth(_fishInfoTexture) / 2, _fishInfoPos.y + 12.0f));
    if (_fishInfoLabel)
    {
        // The text has to be set before UpdateAlignment, and both before Draw, or the label would
        // be placed by the width of its previous text.
        _fishInfoLabel->text = FishText();
        _fishInfoLabel->UpdateAlignment();
        _fishInfoLabel->Draw();
    }
    TankInfo* tank = CurrentTank();
    if (tank && _nameLabel)
    {
        // The name's text style centres it on its point, as the name's click area is.
        _nameLabel->text = tank->name;
        _nameLabel->UpdateAlignment();
        _nameLabel->Draw();
    }
    if (_myTanksButton)
    {
        float y = _myTanksButtonPos.y;
        // The button follows the chooser downwards but never rises above its own place. With its
        // own y at 700, a chooser point at 650 gives 650 and one at 760 gives 700.
        if (_chooser)
            y = std::min(y, _chooser->TransformPoint(_chooser->GetMyTanksButtonPos()).y);
        _myTanksButton->SetShift(FPoint(_myTanksButtonPos.x, y));
        _myTanksButton->Draw();
    }
    for (const ScreenFlyTextPtr& text : _flyTexts)
        text->Draw();
    _effects->Draw();
}

// Treats the mask rectangle as centred on the name's point. With a mask at x 0, 200 wide, and the
// name at 400, a point at 400 becomes 100, the middle. The edges are excluded, so 301 to 499
// count, and a rectangle of no width or height contains nothing.
bool TankNamePanel::IsInNameArea(const IPoint& point) const
{
    const IPoint local(point.x - _namePos.x + _nameMaskRect.width / 2, point.y - _namePos.y + _nameMaskRect.height / 2);
    return _nameMaskRect.x < local.x && local.x < _nameMaskRect.x + _nameMaskRect.width && _nameMaskRect.y < local.y &&
           local.y < _nameMaskRect.y + _nameMaskRect.height;
}

bool TankNamePanel::MouseDown(IPoint& point)
{
    // While the panel is leaving it takes no presses. HitTest refuses in the same two states.
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    if (_myTanksButton && _myTanksButton->MouseDown(point))
        return true;
    if (IsInNameArea(point))
    {
        SendToTankScreen(Message("ActivateCursorMode"));
        // Opens the rename popup with the present name filled in. The answer comes back to
        // AcceptMessage as a Close message whose data is this same popup name.
        Message open("PopupGroupLayer", "Init");
        VariableSet& variables = open.getVariables();
        variables.setString("name", _renamePopupName);
        variables.setString("callingLayerName", "TankLayer");
        variables.setString("callingWidgetName", "TankWidget");
        TankInfo* tank = CurrentTank();
        variables.setString("NewName", tank ? tank->name : std::string());
        Core::GetMessageManager().putMessage(open);
        return true;
    }
    return _chooser ? _chooser->MouseDown(point) : false;
}

void TankNamePanel::ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls)
{
    // The test function captures this panel, so the list must not be used after the panel is gone.
    controls.push_back(GameWidgets::Listed(
        {"tankName"}, [this](const IPoint& point) { return IsInNameArea(point); }, GetNamePos(), FPoint(), takesPress));
}

void TankNamePanel::MouseMove(const IPoint& point)
{
    // Stored even when there is no button or chooser, since UpdateHoverTooltips reads it on each
    // update.
    _lastMousePos = point;
    if (_myTanksButton)
        _myTanksButton->MouseMove(point);
    if (_chooser)
        _chooser->MouseMove(point);
}

void TankNamePanel::MouseUp(const IPoint& point)
{
    if (_myTanksButton)
        _myTanksButton->MouseUp(point);
    if (_chooser)
        _chooser->MouseUp(point);
}

void TankNamePanel::MouseWheel(int steps)
{
    if (_chooser)
        _chooser->MouseWheel(steps);
}

bool TankNamePanel::HitTest(const IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    // The background's position has fractions, so the difference is rounded to the nearest pixel
    // before the picture's opacity is tested. Transparent parts of the background do not count as
    // the panel.
    const IPoint local = Nearest(FPoint(point.x - _backgroundPos.x, point.y - _backgroundPos.y));
    if (GameWidgets::IsOpaqueAt(_backgroundTexture, local))
        return true;
    return (_chooser && _chooser->HitTest(point)) || (_myTanksButton && _myTanksButton->HitTest(point));
}

int TankNamePanel::GetHoverState(const IPoint& point)
{
    // The highest state among the overlapping parts wins, and the name area counts as at least 1.
    int hover = _myTanksButton ? _myTanksButton->GetHoverState(point) : 0;
    if (IsInNameArea(point))
        hover = std::max(hover, 1);
    if (_chooser)
        hover = std::max(hover, _chooser->GetHoverState(point));
    return hover;
}
