/*
 * Drives the play button with its timed bubble effect and the eye button that switches a named
 * widget to its "Eye" state. PlayPanel builds a PlayBubbleButton and passes "PushMe" on to it; the
 * button counts down in Update and draws the shimmer over itself in Draw. EyePanel reads its
 * target widget and layer from the XML and sends its message there on a click.
 */
#include "game/screen/PlayEyePanels.h"

#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/screen/SendToTankScreen.h"
#include "game/tank/Bubble.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <algorithm>

namespace
{
// Gives an empty string when the layer or the widget is absent; the play button's countdown then
// runs as usual.
std::string TankScreenState()
{
    Core::GUIManager& layers = Core::GetGUIManager();
    if (!layers.isLayerLoaded("TankLayer"))
        return std::string();
    Layer* layer = layers.getLayer("TankLayer");
    GUI::Widget* widget = layer ? layer->getWidget("TankWidget") : nullptr;
    return widget ? widget->QueryState(Message("GetWidgetState")).getData() : std::string();
}

const ButtonPanel::Form FORM_PLAY = {
    "PlayPanel", ButtonPanel::BUBBLE, false, ButtonPanel::UPDATE_RESETTING, 3.0f, false,
    "TankPlay",  "TankPlayTooltip",   0.5f};
const ButtonPanel::Form FORM_EYE = {"",    ButtonPanel::USUAL, false, ButtonPanel::UPDATE_RESETTING, 3.0f, false,
                                    "Eye", "EyeTooltip",       0.2f};
} // namespace

PlayBubbleButton::PlayBubbleButton(const std::string& name, const std::string& textureBase, const IPoint& position,
                                   const FPoint& textShift, float rate)
    : BubbleButton(name, textureBase, position, textShift, rate)
{
}

// The comparison must come before the base call, which may change _state. Setting the same state
// again leaves the countdown alone.
bool PlayBubbleButton::SetState(int state)
{
    if (state != _state)
        _idleTimeLeft = _repeatInterval;
    return BubbleButton::SetState(state);
}

void PlayBubbleButton::AcceptMessage(const Message& message)
{
    // Zero alone does not start the effect: the next Update in the normal state, with panels
    // showing, takes it below zero. A change of state before that puts the full interval back.
    if (message.getPublisher() == "PushMe")
        _idleTimeLeft = 0.0f;
    else
        BubbleButton::AcceptMessage(message);
}

void PlayBubbleButton::Update(float dt)
{
    if (_state == STATE_NORMAL)
    {
        if (TankScreenState() != "WithoutPanels")
            _idleTimeLeft -= dt;
        if (_idleTimeLeft < 0.0f)
        {
            _idleTimeLeft = _repeatInterval;
            _effectProgress = 0.0f;
            RestartAnimation();
        }
    }
    // Progress runs from 0 to 1 in one second and rests at 1, which means no effect. After a
    // restart, a dt of 0.25 gives 0.25, and the fourth such step ends it.
    _effectProgress = std::min(1.0f, _effectProgress + dt);
    if (_effectProgress < 1.0f)
    {
        // The event's clock is fed ten times the real time, so bubbles come ten times as often as
        // its own intervals say; one long frame may yield several.
        for (int n = _effectBubbles.Update(10.0f * dt); n > 0; --n)
            AddBubble();
        GameWidgets::PlaySample("PlayButtonEffect");
    }
    BubbleButton::Update(dt);
}

void PlayBubbleButton::Draw()
{
    BubbleButton::Draw();
    if (!(_effectProgress > 0.0f && _effectProgress < 1.0f) || !Render::device || !_background)
        return;
    const FPoint at = GetPosition();
    Render::device->PushMatrix();
    // Moves the origin to the top left corner of the glass centred on the button: a glass of 100
    // by 80 at (200, 150) starts at (150, 110).
    Render::device->Translate(math::Vector3(at.x - float(GameWidgets::TextureWidth(_glass)) / 2.0f,
                                            at.y - float(GameWidgets::TextureHeight(_glass)) / 2.0f, 0.0f));
    Render::DrawTextureCells(_background, 5, 5, 2.0f, _effectProgress, 64.0f, 0xffffffffu, false);
    Render::device->PopMatrix();
}

PlayPanel::PlayPanel(int drawPriority) : ButtonPanel(drawPriority, FORM_PLAY) {}

ButtonPtr PlayPanel::MakeButton(const TiXmlElement* button, const IPoint& at)
{
    return ButtonPtr(new PlayBubbleButton(
        Xml::ElemStringAttr(button, "name"), Xml::ElemStringAttr(button, "textureIdBase"), at,
        FPoint(Xml::ElemFloatAttr(button, "textShiftX"), Xml::ElemFloatAttr(button, "textShiftY")), 3.0f));
}

void PlayPanel::Update(float dt)
{
    // Not while the panel comes or goes.
    if (_state == STATE_SHOWN)
        AskTooltip();
    ButtonPanel::Update(dt);
}

void PlayPanel::OnClick()
{
    SendToTankScreen(Message("PlayButtonPressed"));
}

// The base handles the message first; "PushMe" then reaches the button, whose AcceptMessage zeroes
// the countdown.
void PlayPanel::OnOtherMessage(const Message& message)
{
    ButtonPanel::OnOtherMessage(message);
    if (message.getPublisher() == "PushMe")
        _button->AcceptMessage(message);
}

EyePanel::EyePanel(int drawPriority) : ButtonPanel(drawPriority, FORM_EYE) {}

void EyePanel::LoadOwn(const TiXmlElement* element)
{
    // The eye panel keeps no name of its own.
    _name.clear();
    _targetWidget = Xml::ElemStringAttrOr(element, "parent_widget", "");
    _targetLayer = Xml::ElemStringAttrOr(element, "parent_layer", "");
    _tooltip = Xml::ElemBoolAttrOr(element, "need_tooltip", true);
}

void EyePanel::Update(float dt)
{
    // Calls Panel::Update directly and not ButtonPanel::Update, so the tooltip, the button's
    // update and its reset are all done here.
    Panel::Update(dt);
    if (!_button)
        return;
    if (_tooltip)
        AskTooltip();
    _button->Update(dt);
    if (Panel::IsDisappearanceFinished())
        _button->ResetState();
}

void EyePanel::OnClick()
{
    GameInfo* info = GameInfo::Current();
    // Only the counting depends on the statistics setting; the message to the target goes out
    // either way.
    if (info && info->IsStatisticsEnabled())
        CountButtonClick(_button->GetName());
    SendToWidget(_targetLayer, _targetWidget, Message("SetWidgetState", "Eye"));
}
