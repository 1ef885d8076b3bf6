/*
 * Runs a timed offer: a button with a countdown that opens a popup through Lua. It is driven by
 * the player's saved values (a show flag, the current link and a start time stored under that
 * link), by _offerState, and by message names that AcceptMessage passes to Handle. CheckOffer
 * turns the saved start into _timeLeft, Update counts it down between checks, and Handle starts
 * the clock when the popup first opens. With no current GameInfo the reads fall back to defaults
 * and nothing is saved.
 */
#include "game/screen/FreeCoinButton.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/WidgetSupport.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

namespace
{
const float OFFER_SECONDS = 1200.0f;

// The button whose time left GetTimeLeft reports; cleared when that button goes, so the
// other-games popup never reads a destroyed one.
FreeCoinButton*& Latest()
{
    static FreeCoinButton* latest = nullptr;
    return latest;
}

GameInfo* Info()
{
    return GameInfo::Current();
}

float PlayTime()
{
    GameInfo* info = Info();
    PlayerInfo* player = info ? info->CurrentPlayerInfo() : nullptr;
    return player ? player->totalPlayerTime : 0.0f;
}

bool ShowFlag()
{
    GameInfo* info = Info();
    return info && info->getLocalBool("ShowFreeCoinButton", false);
}

void SetShowFlag(bool value)
{
    if (GameInfo* info = Info())
        info->setLocalBool("ShowFreeCoinButton", value);
}

std::string CurrentLink()
{
    GameInfo* info = Info();
    return info ? info->getLocalString("CurrentFreeCoinLink", "") : std::string();
}
} // namespace

FreeCoinButton::FreeCoinButton(int drawPriority) : Panel(drawPriority)
{
    Latest() = this;
}

FreeCoinButton::~FreeCoinButton()
{
    if (Latest() == this)
        Latest() = nullptr;
}

int FreeCoinButton::GetTimeLeft()
{
    return Latest() ? static_cast<int>(Latest()->_timeLeft) : -1;
}

// The time is truncated, not rounded: 65.9 gives "1:05" and 9.2 gives "0:9", as seconds are padded
// only after a minute. The -1 of a stopped clock gives "0:" with no digits.
std::string FreeCoinButton::CountdownText(float timeLeft)
{
    const int s = static_cast<int>(timeLeft);
    if (s < 0)
        return "0:";
    const int m = s / 60;
    if (m < 1)
        return "0:" + std::to_string(s);
    const int rest = s % 60;
    return std::to_string(m) + ":" + (rest < 10 ? "0" : "") + std::to_string(rest);
}

void FreeCoinButton::Load(const TiXmlElement* element)
{
    // The base class must load first, because the button is placed relative to the panel's
    // _position.
    Panel::Load(element);
    _name = "FreeCoinButton";
    const TiXmlElement* button = element ? element->FirstChildElement("button") : nullptr;
    if (!button || Xml::ElemStringAttr(button, "name").empty())
        WriteError("FreeCoinButton: no \"button\" element with a \"name\"; the button is not shown");
    else
        _button.reset(new UsualButton(
            Xml::ElemStringAttr(button, "name"),
            IPoint(_position.x + Xml::ElemIntAttrOr(button, "x", 0), _position.y + Xml::ElemIntAttrOr(button, "y", 0)),
            3.0f, "FreeCoinButtonBase", false, -1));
    _offerState = ShowFlag() ? SHOWN : OFF;
    if (_offerState == SHOWN && GameWidgets::GetGlobalBool("need_free_coin", true))
    {
        _linkId = CurrentLink();
        CheckOffer();
    }
}

// Recomputes _timeLeft from the saved start: started at play time 500 and now at 800, 900 s are
// left. An empty link hides the button. A negative start means the clock has not begun, so
// _timeLeft is left as it was. An expired offer also drops its link, both here and in the saved
// values, so the next Load does not find it again.
void FreeCoinButton::CheckOffer()
{
    if (_linkId.empty())
    {
        Handle("HideFreeCoinButton");
        return;
    }
    GameInfo* info = Info();
    const float start = info ? info->getLocalFloat(_linkId, -1.0f) : -1.0f;
    if (start < 0.0f)
        return;
    _timeLeft = OFFER_SECONDS - (PlayTime() - start);
    if (_timeLeft < 0.0f)
    {
        _linkId.clear();
        if (info)
            info->setLocalString("CurrentFreeCoinLink", "");
        _timeLeft = -1.0f;
        Handle("HideFreeCoinButton");
    }
}

void FreeCoinButton::Update(float dt)
{
    if (_offerState == OFFER_SET && _popupDelay > 0.0f)
    {
        _popupDelay -= dt;
        if (_popupDelay <= 0.0f)
            Handle("ShowOtherGamesPopup");
    }
    if (_offerState != OFF && _timeLeft > 0.0f)
    {
        _timeLeft -= dt;
        // The countdown here only adds up frame times; the saved start decides whether the offer
        // is really over, and CheckOffer may put some time back.
        if (_timeLeft < 0.0f)
            CheckOffer();
    }
    if (_offerState != SHOWN)
        return;
    // While the panel is disappearing the state waits for the animation to end; taking the cleared
    // flag at once would turn it OFF and stop Draw midway.
    if (_state != STATE_DISAPPEARANCE || Panel::IsDisappearanceFinished())
        _offerState = ShowFlag() ? SHOWN : OFF;
    ScreenTooltips::ShowWhile(_button && _button->HitTest(Core::GetInputSystem().GetMousePos()), "FreeCoin",
                              "FreeCoinButtonTooltip", 0.7f);
    Panel::Update(dt);
    if (_button)
        _button->Update(dt);
}

void FreeCoinButton::Draw(IPoint&, float)
{
    if (_offerState != SHOWN || !_button)
        return;
    _button->Draw();
    if (!Render::HasFont("Floraless14_gold"))
        return;
    Render::BindFont("Floraless14_gold");
    const FPoint at = _button->GetPosition();
    // Vertical mode 3 sits like mode 0: the line lies above the point (y grows upwards).
    Render::PrintString(FPoint(at.x - 20.0f, at.y - 33.0f), CountdownText(_timeLeft), 1.0f, 0, 0, true);
}

bool FreeCoinButton::MouseDown(IPoint& point)
{
    return _offerState == SHOWN && !Refusing() && _button && _button->MouseDown(point);
}

void FreeCoinButton::MouseMove(const IPoint& point)
{
    if (_offerState == SHOWN && _button)
        _button->MouseMove(point);
}

void FreeCoinButton::MouseUp(const IPoint& point)
{
    if (_offerState == SHOWN && !Refusing() && _button)
        _button->MouseUp(point);
}

bool FreeCoinButton::HitTest(const IPoint& point)
{
    return !Refusing() && _button && _button->HitTest(point);
}

int FreeCoinButton::GetHoverState(const IPoint& point)
{
    return _button ? _button->GetHoverState(point) : 0;
}

bool FreeCoinButton::IsDisappearanceFinished()
{
    // When the button is not shown there is no animation to wait for, so the answer is true at
    // once.
    return _offerState == SHOWN ? Panel::IsDisappearanceFinished() : true;
}

void FreeCoinButton::AcceptMessage(const Message& message)
{
    const std::string& name = message.getPublisher();
    if (_offerState == SHOWN)
    {
        Panel::AcceptMessage(message);
        if (name == "Set_STATE_APPEARANCE" || name == "Set_STATE_DISAPPEARANCE" || name == "Set_DISAPPEARED")
        {
            _offerState = ShowFlag() ? SHOWN : OFF;
            CheckOffer();
        }
    }
    // The button's own release is turned into the popup command; otherwise the publisher's name is
    // itself the command, and names Handle does not know do nothing.
    if (_button && _button->IsUpMessage(message))
        Handle("ShowOtherGamesPopup");
    else
        Handle(name);
}

void FreeCoinButton::Handle(const std::string& name)
{
    GameInfo* info = Info();
    if (name == "ShowFreeCoinButton")
    {
        if (_offerState == SHOWN)
            return;
        _offerState = SHOWN;
        SetShowFlag(true);
        // The call names Panel explicitly, so it does not come back through this class's
        // AcceptMessage, which answers the same name by running CheckOffer again.
        Panel::AcceptMessage(Message("Set_STATE_APPEARANCE"));
        if (_button)
            _button->MouseMove(IPoint(-1, -1));
        _linkId = CurrentLink();
        CheckOffer();
    }
    else if (name == "DeactivateFreeCoinButton")
        _offerState = OFF;
    else if (name == "HideFreeCoinButton")
    {
        // Only the flag is cleared and the animation started; _offerState stays SHOWN here so that
        // the button can still be drawn on its way out.
        Panel::AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
        SetShowFlag(false);
    }
    else if (name == "ShowOtherGamesPopup")
    {
        // The start is written only while it is still negative, so opening the popup again does
        // not restart the 1200 s.
        if (info && !_linkId.empty() && info->getLocalFloat(_linkId, -1.0f) < 0.0f)
            info->setLocalFloat(_linkId, PlayTime());
        CheckOffer();
        // CheckOffer may just have emptied the link of an expired offer, so it must run before
        // this test. The tank screen is told only about a live offer, while the popup opens either
        // way, then with an empty link.
        if (!_linkId.empty())
        {
            SendToTankScreen(Message("ActivateCursorMode"));
            SendToTankScreen(Message("WidgetOnScreen"));
        }
        Message open("OtherGamesPopupWidget", "Init");
        open.getVariables().setString("name", "OtherGamesPopup");
        open.getVariables().setString("callingLayerName", "TankLayer");
        open.getVariables().setString("callingWidgetName", "TankWidget");
        open.getVariables().setString("link", _linkId);
        CallLuaFunctionMessage("TankWidgetFunc", open);
    }
    else if (name == "SetFreeCoinButton")
    {
        // In this state the button is not drawn; Update opens the popup by itself after 0.7 s. The
        // saved flag is set as well, so a later Load starts with the button shown.
        _offerState = OFFER_SET;
        SetShowFlag(true);
        _linkId = CurrentLink();
        CheckOffer();
        _popupDelay = 0.7f;
    }
}
