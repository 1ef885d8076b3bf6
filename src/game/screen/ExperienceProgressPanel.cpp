/*
 * Shows the player's experience as a bar between two rank thresholds and plays the change when it
 * leaves that range. Update compares the two each frame and notes a rise or fall in _pending;
 * UpdateBar then runs the bar to its end and waits for a free screen. A fall is carried out there,
 * while a rise goes through UpdatePhase: the star runs out, the popup opens with the new rank
 * stored, and "OnPopRankUpLayer" sends the star back. Experience and rank themselves live in
 * GameInfo, not in the panel.
 */
#include "game/screen/ExperienceProgressPanel.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/Achievement.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/screen/MoneyPanel.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/screen/TankWidget.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/ScreenImpl.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <algorithm>

#include <cmath>

namespace
{
GameInfo* Info()
{
    return GameInfo::Current();
}

int Experience()
{
    GameInfo* info = Info();
    return info ? info->getLocalInt("Experience", 0) : 0;
}

// The experience at which the rank ends: rank r runs from Threshold(r - 1) up to, but not
// including, Threshold(r).
int Threshold(int rank)
{
    GameInfo* info = Info();
    return info ? info->GetExperienceForRank(rank) : 0;
}

void SetRank(int rank)
{
    if (GameInfo* info = Info())
        info->setLocalInt("Rank", rank);
}

// The fallback "\x01" differs from the number texts written here, so a variable not yet set counts
// as changed.
void SetIfChanged(const std::string& name, const std::string& value)
{
    GameInfo* info = Info();
    // Setting notifies the live texts, so only a change is written.
    if (info && info->GetVariable(name, "\x01") != value)
        info->SetVariableText(name, value);
}

bool TopLayerIsTank()
{
    return Core::GetScreenImpl().getMainLayerName() == "TankLayer";
}

Message PopupInit(const std::string& layer, const std::string& popup)
{
    Message message(layer, "Init");
    message.getVariables().setString("name", popup);
    message.getVariables().setString("callingLayerName", "TankLayer");
    message.getVariables().setString("callingWidgetName", "TankWidget");
    return message;
}
} // namespace

ExperienceProgressPanel::ExperienceProgressPanel(int drawPriority, TankWidget* owner)
    : Panel(drawPriority), _owner(owner)
{
    // This runs before Load, when there is no bar or text yet, so the "OnPlayerSet" branch must
    // not use them.
    AcceptMessage(Message("OnPlayerSet"));
}

ExperienceProgressPanel::~ExperienceProgressPanel() = default;

int ExperienceProgressPanel::Rank()
{
    GameInfo* info = Info();
    // A profile without a rank lies outside the experience table; it counts as rank 1.
    return std::max(1, info ? info->getLocalInt("Rank", 1) : 1);
}

// Thresholds 100 and 300 with 150 experience give 50 / 200 = 0.25. The result is not clamped: it
// drops below 0 or passes 1 once the experience has left the rank. Equal thresholds would divide
// by zero, so they give 1 or 0 outright.
float ExperienceProgressPanel::GetRankProgress() const
{
    const int r = Rank();
    const int lo = Threshold(r - 1), hi = Threshold(r);
    if (hi == lo)
        return Experience() >= hi ? 1.0f : 0.0f;
    return float(Experience() - lo) / float(hi - lo);
}

void ExperienceProgressPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "ExperienceProgressPanel";
    const TiXmlElement* text = element ? element->FirstChildElement("experienceText") : nullptr;
    if (!text)
        WriteError("ExperienceProgressPanel: no \"experienceText\" element");
    _text.reset(new TextPrinter(Xml::ElemStringAttr(text, "textId"), std::string(),
                                FPoint(Xml::ElemFloatAttrOr(text, "x", 0.0f), Xml::ElemFloatAttrOr(text, "y", 0.0f))));
    // The two popups are told apart by their order alone: the first opens on a click, the second
    // at a rank-up.
    const TiXmlElement* popup = element ? element->FirstChildElement("popup") : nullptr;
    _experiencePopup = Xml::ElemStringAttr(popup, "name");
    const TiXmlElement* second = popup ? popup->NextSiblingElement("popup") : nullptr;
    _rankUpPopup = Xml::ElemStringAttr(second, "name");
    const TiXmlElement* bar = element ? element->FirstChildElement("progressBar") : nullptr;
    if (!bar)
        WriteError("ExperienceProgressPanel: no \"progressBar\" element");
    _bar.reset(new ProgressBarEx(bar, GetRankProgress(), true, 0.0f, 1.0f, 0.5f));
    _runLength = _bar->GetTrackLength();
    _phase = 0;
    _phaseTime = _barGlow = _starAngle = _starFlash = _starShift = _returnStart = 0.0f;
}

void ExperienceProgressPanel::Draw(IPoint&, float)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (!device || !_bar)
        return;
    device->PushMatrix();
    device->Translate(math::Vector3(float(_position.x), float(_position.y), 0.0f));
    float glow = 0.0f;
    _bar->Draw(FPoint(0.0f, 0.0f), Color(), glow);
    if (_text)
        _text->Draw();
    // The same bar and text are drawn again over the first pass, with _barGlow as their opacity.
    // The blend mode goes back to 0 for whatever is drawn next.
    if (_phase != 0 && _barGlow > 0.0f)
    {
        device->SetBlendMode(2);
        Render::BeginAlpha(_barGlow);
        _bar->Draw(FPoint(0.0f, 0.0f), Color(), glow);
        if (_text)
            _text->Draw();
        Render::EndAlpha();
        device->SetBlendMode(0);
    }
    device->PopMatrix();
}

bool ExperienceProgressPanel::MouseDown(IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS)
        return false;
    if (!HitTest(point))
        return false;
    AcceptMessage(Message("ExperienceProgressPanelClick"));
    return true;
}

bool ExperienceProgressPanel::HitTest(const IPoint& point)
{
    if (_state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS || !_bar)
        return false;
    return _bar->HitTest(point, float(_position.x), float(_position.y));
}

int ExperienceProgressPanel::GetHoverState(const IPoint& point)
{
    return HitTest(point) ? 1 : 0;
}

void ExperienceProgressPanel::MouseWheel(int steps)
{
    if (!GameWidgets::GetGlobalBool("devMode", false) || !Core::GetInputSystem().GetKeyState('E'))
        return;
    for (int i = 0; i < std::abs(steps); ++i)
        AddExperience(steps > 0 ? 100 : -100);
}

// Only the number changes here; Update finds a crossed threshold and plays the rank change. The
// total stops at 0, so 50 with -100 gives 0.
void ExperienceProgressPanel::AddExperience(int delta)
{
    if (GameInfo* info = Info())
        info->setLocalInt("Experience", std::max(0, info->getLocalInt("Experience", 0) + delta));
}

// A rank change may start only with the store closed, no tutorial running, no star in motion and
// the tank layer on top. Until then _pending stays set and UpdateBar asks again each frame.
bool ExperienceProgressPanel::ScreenFree() const
{
    if (_owner && (_owner->IsStoreOpened() || _owner->GetTank().IsTutorialActive()))
        return false;
    return _phase == 0 && _state == STATE_SHOWN && TopLayerIsTank();
}

// Phase 1 sends the star out, 2 holds it while the popup is open, 3 brings it back and 0 is rest.
// The rank is a reference, so the rest of the same Update works with a rise made here.
void ExperienceProgressPanel::UpdatePhase(float dt, int& rank)
{
    switch (_phase)
    {
    case 1:
    {
        // At double speed the time passes 1 after half a second. The factor g is full a little
        // earlier, at about 0.91, so the star rests briefly at the end. The flash starts in the
        // second half of the run: g = 0.75 gives 0.5.
        _phaseTime += 2.0f * dt;
        const float g = math::Clamp(0.0f, 1.0f, 1.1f * _phaseTime);
        _starShift = g * (_runLength + 20.0f);
        _barGlow = 0.2f * std::fabs(std::sin(float(M_PI) * _phaseTime));
        _starAngle = -360.0f * g;
        _starFlash = math::Clamp(0.0f, 1.0f, 2.0f * g - 1.0f);
        if (_phaseTime > 1.0f)
        {
            _starFlash = 0.0f;
            _starShift = _runLength + 20.0f;
            // With another layer on top the time is held at 1 and the test repeats next frame, so
            // the popup waits for the tank layer.
            _phaseTime = 1.0f;
            if (TopLayerIsTank())
            {
                _phaseTime = 0.0f;
                _barGlow = 0.0f;
                _phase = 2;
                Message open = PopupInit("RankUpPopupLayer", _rankUpPopup);
                open.getVariables().setPoint("scaleCenter", IPoint(_position.x + 20, _position.y));
                Core::GetMessageManager().putMessage(open);
                // This value keeps Update from noting another change until the popup's "Close" or
                // a new player clears it.
                _pending = PENDING_UP_DONE;
                // The rank is stored before the message and the save, so both find the new value.
                rank += 1;
                SetRank(rank);
                SendToTankScreen(Message("OnIncreaseRank"));
                if (GameInfo* info = Info())
                    info->SaveProgress("a rank-up");
            }
        }
        break;
    }
    case 2:
        _starAngle = 0.0f;
        _phaseTime = 0.0f;
        // A full bar gives _runLength + 20, just where phase 1 left the star, so it does not jump.
        // The value is renewed each frame, and phase 3 starts from the last one.
        _starShift = _returnStart = _runLength * (_bar ? _bar->GetValue() : 0.0f) + 20.0f;
        break;
    case 3:
        _phaseTime += dt;
        _starAngle = 360.0f * _phaseTime;
        _starShift = _returnStart + (0.0f - _returnStart) * std::min(1.0f, _phaseTime);
        _starFlash = math::Clamp(0.0f, 1.0f, 2.0f * _phaseTime - 1.0f);
        if (_phaseTime > 1.0f)
        {
            _phase = 0;
            _starFlash = 0.0f;
        }
        break;
    default:
        _starAngle = 0.0f;
        _starShift = 0.0f;
        break;
    }
}

void ExperienceProgressPanel::UpdateBar(int& rank)
{
    if (!_bar)
        return;
    if (_pending == PENDING_NONE)
    {
        _bar->SetValue(GetRankProgress(), false);
        return;
    }
    // While the bar moves, its goal is kept at the end of the rank, empty for a fall and full for
    // a rise; the rank changes only after it arrives.
    if (_bar->IsChanging())
    {
        _bar->SetValue(_pending == PENDING_DOWN ? 0.0f : 1.0f, false);
        return;
    }
    if (!ScreenFree())
        return;
    if (_pending == PENDING_UP)
    {
        _phase = 1;
        _phaseTime = 0.0f;
        _starAngle = 0.0f;
    }
    else if (_pending == PENDING_DOWN)
    {
        // A fall enters the lower rank from its upper end, so the bar is set full first and aimed
        // at the real progress on the next frame. "OnIncreaseRank" is sent for a fall too, so a
        // receiver has to read the rank and not assume a rise.
        _bar->SetValue(1.0f, true);
        _pending = PENDING_NONE;
        rank -= 1;
        SetRank(rank);
        SendToTankScreen(Message("OnIncreaseRank"));
    }
}

void ExperienceProgressPanel::Update(float dt)
{
    Panel::Update(dt);
    int r = Rank();
    if (_state == STATE_SHOWN)
        UpdatePhase(dt, r);
    const int experience = Experience();
    SetIfChanged("temp:NextLevel", std::to_string(r + 1));
    SetIfChanged("temp:ExpNeeded", std::to_string(std::max(0, Threshold(r) - experience)));
    ScreenTooltips::ShowWhile(HitTest(Core::GetInputSystem().GetMousePos()), "TankExp", "TankExpTooltip", 0.2f);
    UpdateBar(r);
    // At rank 2 with thresholds 100 and 300, an experience of 300 notes a rise, 99 a fall, and 100
    // nothing. One change is noted at a time, so a gain across several ranks plays rank by rank.
    // Rank 1 cannot fall.
    if (_pending == PENDING_NONE && _bar)
    {
        if (experience >= Threshold(r))
        {
            _pending = PENDING_UP;
            _bar->SetValue(GetRankProgress(), false);
        }
        else if (experience < Threshold(r - 1) && r > 1)
        {
            _pending = PENDING_DOWN;
            _bar->SetValue(GetRankProgress(), false);
        }
    }
}

void ExperienceProgressPanel::UpdateContent(float dt)
{
    if (_bar)
        _bar->Update(dt, _state == STATE_SHOWN);
    const std::string text = std::to_string(Experience());
    // The alignment depends on the text, so it is worked out again when the number changes and not
    // on every frame.
    if (_text && _text->text != text)
    {
        _text->text = text;
        _text->UpdateAlignment();
    }
}

void ExperienceProgressPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    const std::string& name = message.getPublisher();
    const std::string& data = message.getData();
    if (name == "ExperienceProgressPanelClick")
    {
        GameWidgets::PlaySample("ExpPanelDown");
        // Returns to the plain cursor first, so that no tool stays in hand behind the popup.
        SendToTankScreen(Message("ActivateCursorMode"));
        Message open = PopupInit("ExperiencePanelPopupLayer", _experiencePopup);
        open.getVariables().setString("ExperienceNeeded",
                                      std::to_string(std::max(0, Threshold(Rank()) - Experience())));
        Core::GetMessageManager().putMessage(open);
    }
    else if (name == "OnPopRankUpLayer")
    {
        _phase = 3;
        _phaseTime = 0.0f;
        // A profile without the rank record skips the achievement.
        if (boost::shared_ptr<Achievement> rank = GetPlayerAchievement(3))
            if (rank->GetProgress() < Rank())
            {
                // Adding the difference brings the progress level with the rank: progress 5 at
                // rank 7 adds 2. A non-zero stage is appended to one comma-separated text, as in
                // "get level_1, get level_2".
                const int stage = rank->AddProgress(Rank() - rank->GetProgress());
                if (stage != 0)
                {
                    DataStore& statistics = PlayerStatistics::Global().values;
                    std::string log = statistics.getString("Achievements", "");
                    if (!log.empty())
                        log += ", ";
                    statistics.setString("Achievements", log + "get level_" + std::to_string(stage));
                }
            }
    }
    else if (name == "OnPlayerSet")
    {
        // A new player drops the star and any pending change of the last one. The loop below then
        // raises the rank to match the experience at once, without star or popup.
        _phase = 0;
        _pending = PENDING_NONE;
        GameInfo* info = Info();
        // A profile without a rank starts at rank 1, the start of the experience table.
        if (info && info->GetCurrentPlayer() && info->getLocalInt("Rank", 0) < 1)
            SetRank(1);
        // Bounded, so that an experience table without growth cannot hold the loop.
        for (int guard = 0; info && info->GetCurrentPlayer() && GetRankProgress() >= 1.0f && guard < 10000; ++guard)
            SetRank(Rank() + 1);
    }
    else if (name == "Close" && (data == "RankUpPopup" || data == "RankUpPopup2"))
        _pending = PENDING_NONE;
    else if (name == "AddExperience")
        AddExperience(message.getIntegerParam());
    else if (name == "KeyPress" && GameWidgets::GetGlobalBool("devMode", false) && !HandEditBox::IsTyping())
    {
        const int code = std::atoi(data.c_str());
        const int r = Rank();
        GameInfo* info = Info();
        if (!info)
            return;
        if (Tank::IsDeveloperEditOn())
            return;
        if (code == 43)
        {
            // The experience lands midway through the new rank: thresholds 100 and 300 give 200.
            // The bar is then half full and Update finds no further change to play.
            info->setLocalInt("Experience", (Threshold(r + 1) + Threshold(r)) / 2);
            SetRank(r + 1);
            SendToTankScreen(Message("OnIncreaseRank"));
            info->Save();
        }
        else if (code == 45 && r >= 2)
        {
            // The same midpoint for the rank below; the test r >= 2 keeps the rank from going
            // under 1.
            info->setLocalInt("Experience", (Threshold(r - 2) + Threshold(r - 1)) / 2);
            SetRank(r - 1);
            SendToTankScreen(Message("OnIncreaseRank"));
        }
    }
}
