/*
 * Runs the tank screen's panels that hold one button each, and turns a click on the button into
 * messages, script calls or popups. A constant form describes each panel: its name, kind of
 * button, update behaviour and tooltip. Load builds the button from XML, the mouse methods pass
 * input to it, and the message it sends on release comes back through AcceptMessage, which calls
 * the OnClick of the derived panel. Other messages go to OnOtherMessage, where render targets and
 * popup resources follow the layer's opening and closing. ButtonsPanel at the end has no button
 * and only draws a texture.
 */
#include "game/screen/ButtonPanels.h"

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SendToTankScreen.h"
#include "game/widgets/TankInterfaceButton.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "render/Texture.h"

namespace
{
IPoint Mouse()
{
    return Core::GetInputSystem().GetMousePos();
}

void Queue(const Message& message)
{
    Core::GetMessageManager().putMessage(message);
}

void CallScript(const std::string& function, const Message& message)
{
    CallLuaFunctionMessage(function, message);
}

// The forms are plain aggregates filled by position, so a new field or a changed order in Form has
// to be carried through each of them.
const ButtonPanel::Form FORM_BACKGROUNDS = {
    "BackgroundsButtonPanel", ButtonPanel::TANK_INTERFACE, true, ButtonPanel::UPDATE_TOOLTIP, 0.0f, false,
    "TankBackgrounds",        "TankBackgroundsTooltip",    0.2f};
const ButtonPanel::Form FORM_DESIGN = {"DesignButtonPanel",
                                       ButtonPanel::TANK_INTERFACE,
                                       true,
                                       ButtonPanel::UPDATE_TOOLTIP,
                                       0.0f,
                                       false,
                                       "TankBox",
                                       "TankBoxTooltip",
                                       0.2f};
const ButtonPanel::Form FORM_STORE = {
    "StorePanel", ButtonPanel::STORE_INTERFACE, true, ButtonPanel::UPDATE_TOOLTIP, 0.0f, false,
    "TankStore",  "TankStoreTooltip",           0.2f};
const ButtonPanel::Form FORM_MAIN_MENU = {
    "MainMenuPanel", ButtonPanel::USUAL, true, ButtonPanel::UPDATE_TOOLTIP, 3.0f, false,
    "TankMenu",      "TankMenuTooltip",  0.7f};
const ButtonPanel::Form FORM_TROPHIES2 = {
    "TrophiesPanel2", ButtonPanel::USUAL,   true, ButtonPanel::UPDATE_TOOLTIP_RESETTING, 1.7f, true,
    "TankAchieve",    "TankAchieveTooltip", 0.2f};
const ButtonPanel::Form FORM_EXIT = {
    "ExitPanel", ButtonPanel::USUAL, false, ButtonPanel::UPDATE_PLAIN, 3.0f, false, nullptr, nullptr, 0.0f};
// The form shared by the round glass buttons: it has no tooltip and resets the button once the
// panel has disappeared. Only the panel's name differs between them.
ButtonPanel::Form Bubble(const char* panelName)
{
    return ButtonPanel::Form{
        panelName, ButtonPanel::BUBBLE, false, ButtonPanel::UPDATE_RESETTING, 1.0f, false, nullptr, nullptr, 0.0f};
}
} // namespace

void CountButtonClick(const std::string& button)
{
    PlayerStatistics::Global().values.IncreaseInt("ButtonClick_" + button, 1);
}

// Hands the message to the widget directly instead of queuing it, so it is handled before this
// returns. If the layer is not loaded or has no such widget, the message is dropped silently.
void SendToWidget(const std::string& layerName, const std::string& widgetName, const Message& message)
{
    Core::GUIManager& layers = Core::GetGUIManager();
    if (!layers.isLayerLoaded(layerName))
        return;
    Layer* layer = layers.getLayer(layerName);
    if (GUI::Widget* widget = layer ? layer->getWidget(widgetName) : nullptr)
        widget->AcceptMessage(message);
}

// Builds the message that opens a popup layer and names the tank widget as the caller. An empty
// popup name leaves the "name" variable out altogether.
Message PopupInitMessage(const std::string& layer, const std::string& popup)
{
    Message message(layer, "Init");
    if (!popup.empty())
        message.getVariables().setString("name", popup);
    message.getVariables().setString("callingLayerName", "TankLayer");
    message.getVariables().setString("callingWidgetName", "TankWidget");
    return message;
}

ButtonPanel::ButtonPanel(int drawPriority, const Form& form) : Panel(drawPriority), _form(form) {}

ButtonPanel::~ButtonPanel()
{
    _button.reset();
}

// Builds the button the form asks for, at a position Load has already worked out. It reads _name,
// both to pass it on and to recognise the main menu, so _name must be set first.
ButtonPtr ButtonPanel::MakeButton(const TiXmlElement* button, const IPoint& at)
{
    const std::string name = Xml::ElemStringAttr(button, "name");
    switch (_form.button)
    {
    case TANK_INTERFACE:
        return ButtonPtr(new TankInterfaceButton(name, at, Xml::ElemStringAttr(button, "backgroundTextureId"),
                                                 Xml::ElemStringAttr(button, "mainTextureId"),
                                                 Xml::ElemStringAttr(button, "shadowTextureId"), _name));
    case STORE_INTERFACE:
        return ButtonPtr(new StoreTankInterfaceButton(
            name, at, Xml::ElemStringAttr(button, "backgroundTextureId"), Xml::ElemStringAttr(button, "mainTextureId"),
            Xml::ElemStringAttr(button, "shadowTextureId"), Xml::ElemStringAttr(button, "lightTextureId"), _name));
    case USUAL:
    {
        // The main menu's texture base is fixed here; the other panels of this kind name theirs in
        // the XML. Of all the kinds, only this one uses the form's rate.
        const std::string base =
            _name == "MainMenuPanel" ? std::string("ButtonMainMenu") : Xml::ElemStringAttr(button, "textureIdBase");
        return ButtonPtr(new UsualButton(name, at, _form.rate, base, _form.canBeInactive, -1));
    }
    case BUBBLE:
    default:
        return ButtonPtr(
            new BubbleButton(name, Xml::ElemStringAttr(button, "textureIdBase"), at, FPoint(0.0f, 3.0f), 1.0f));
    }
}

// The order matters: the base class loads first because the button may be placed relative to
// _position, and the form's name then replaces whatever name the base left. LoadOwn runs before
// the button is looked up, so a derived panel's own data is read even if the button is missing.
void ButtonPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = _form.panelName;
    LoadOwn(element);
    const TiXmlElement* button = element ? element->FirstChildElement("button") : nullptr;
    if (!button)
    {
        // Without a button the panel stays usable: the methods below check _button and do nothing,
        // or report no hit.
        WriteError(_name + ": no \"button\" element; the panel has no button");
        return;
    }
    IPoint at(Xml::ElemIntAttrOr(button, "x", 0), Xml::ElemIntAttrOr(button, "y", 0));
    // A relative button at 10, 20 in a panel at 100, 200 ends up at 110, 220. Otherwise the XML
    // position is used as it stands.
    if (_form.relative)
        at = IPoint(at.x + _position.x, at.y + _position.y);
    _button = MakeButton(button, at);
}

void ButtonPanel::Draw(IPoint&, float)
{
    if (_button)
        _button->Draw();
}

bool ButtonPanel::MouseDown(IPoint& point)
{
    return !Refusing() && _button && _button->MouseDown(point);
}

// Unlike presses and releases, moves are passed on even while the panel refuses input, so the
// button's hover state keeps following the pointer.
void ButtonPanel::MouseMove(const IPoint& point)
{
    if (_button)
        _button->MouseMove(point);
}

void ButtonPanel::MouseUp(const IPoint& point)
{
    if (!Refusing() && _button)
        _button->MouseUp(point);
}

bool ButtonPanel::HitTest(const IPoint& point)
{
    return !Refusing() && _button && _button->HitTest(point);
}

int ButtonPanel::GetHoverState(const IPoint& point)
{
    return _button ? _button->GetHoverState(point) : 0;
}

// Asks the button itself for the hit and not the panel's HitTest, because that one fails while the
// panel refuses input and the tooltip would be lost.
void ButtonPanel::AskTooltip() const
{
    ScreenTooltips* tooltips = ScreenTooltips::Get();
    if (tooltips && _form.tooltip && _button && _button->HitTest(Mouse()))
        tooltips->Show(_form.tooltip, _form.tooltipText ? _form.tooltipText : "", _form.tooltipDelay);
}

void ButtonPanel::Update(float dt)
{
    // The tooltip forms ask for their tooltip while the pointer is over the button, in every
    // appearance state; the main menu's asks before its update, the others after.
    const bool tooltip = _form.update == UPDATE_TOOLTIP || _form.update == UPDATE_TOOLTIP_RESETTING;
    if (tooltip && _name == "MainMenuPanel")
        AskTooltip();
    Panel::Update(dt);
    if (!_button)
        return;
    _button->Update(dt);
    if (tooltip && _name != "MainMenuPanel")
        AskTooltip();
    // For the resetting forms the button is reset on each update for as long as the panel counts
    // as gone, so it comes back without an old hover state or leftover bubbles.
    if ((_form.update == UPDATE_RESETTING || _form.update == UPDATE_TOOLTIP_RESETTING) &&
        Panel::IsDisappearanceFinished())
        _button->ResetState();
}

// The button's own release message ends up here and becomes OnClick. Both handlers run only when a
// button exists, so derived panels may use _button in them without a check.
void ButtonPanel::AcceptMessage(const Message& message)
{
    Panel::AcceptMessage(message);
    if (!_button)
        return;
    // Off by default; the design and store panels switch it on in their constructors, and their
    // button then sees each message before the panel acts on it.
    if (_forwardsMessages)
        _button->AcceptMessage(message);
    if (_button->IsUpMessage(message))
        OnClick();
    else
        OnOtherMessage(message);
}

// Ties the bubble button's render targets to the layer's life: "Init" makes the missing ones and
// "Deinit" deletes both. Panels with another kind of button ignore these messages. An override has
// to call this one if its panel holds a bubble button.
void ButtonPanel::OnOtherMessage(const Message& message)
{
    if (message.getPublisher() != "Layer")
        return;
    if (BubbleButton* bubble = GetBubbleButton())
    {
        if (message.getData() == "Init")
            bubble->ResetRenderTargets(false);
        else if (message.getData() == "Deinit")
            bubble->ResetRenderTargets(true);
    }
}

// Counts under the button's name from the XML, so renaming a button there starts a new counter.
// Nothing is counted without a current game or with statistics off. It needs _button, which
// OnClick guarantees.
void ButtonPanel::CountClick() const
{
    GameInfo* info = GameInfo::Current();
    if (info && info->IsStatisticsEnabled())
        CountButtonClick(_button->GetName());
}

// Sends the cursor mode first and the new widget state second; panels that change the screen's
// regime go through here to keep that order.
void ButtonPanel::SwitchRegime(const std::string& regime)
{
    SendToTankScreen(Message("ActivateCursorMode"));
    SendToTankScreen(Message("SetWidgetState", regime));
}

BackgroundsButtonPanel::BackgroundsButtonPanel(int drawPriority) : ButtonPanel(drawPriority, FORM_BACKGROUNDS) {}

void BackgroundsButtonPanel::OnClick()
{
    CountClick();
    SwitchRegime("Backgrounds");
}

DesignButtonPanel::DesignButtonPanel(int drawPriority) : ButtonPanel(drawPriority, FORM_DESIGN)
{
    _forwardsMessages = true;
}

void DesignButtonPanel::OnClick()
{
    CountClick();
    SwitchRegime("Design");
}

StorePanel::StorePanel(int drawPriority) : ButtonPanel(drawPriority, FORM_STORE)
{
    _forwardsMessages = true;
}

void StorePanel::OnClick()
{
    SendToTankScreen(Message("ActivateCursorMode"));
    Message open("StoreLayer", "Open");
    open.getVariables().setString("bookmark", "Previous");
    Queue(open);
    // Resets the button as soon as the store has been asked to open, so it does not stay hovered
    // or held behind it.
    _button->ResetState();
}

// Lets other code work the button through named messages, with the current mouse position standing
// in for an event's point. Presses and releases go through the panel's own methods and so are
// still turned down while it refuses input. The base version is not called, since this panel has
// no bubble button.
void StorePanel::OnOtherMessage(const Message& message)
{
    const std::string& name = message.getPublisher();
    IPoint mouse = Mouse();
    // Shows the button the pointer's current place, so its hover state is right without waiting
    // for the mouse to move.
    if (name == "CloseStore")
        _button->MouseMove(mouse);
    else if (name == "MouseDownStoreButton")
        MouseDown(mouse);
    else if (name == "MouseUpStoreButton")
        MouseUp(mouse);
    else if (name == "MouseMoveStoreButton")
        MouseMove(mouse);
}

MainMenuPanel::MainMenuPanel(int drawPriority) : ButtonPanel(drawPriority, FORM_MAIN_MENU) {}

void MainMenuPanel::OnClick()
{
    SwitchRegime("MainMenu");
}

TrophiesPanel2::TrophiesPanel2(int drawPriority) : ButtonPanel(drawPriority, FORM_TROPHIES2) {}

void TrophiesPanel2::OnClick()
{
    CallScript("TrophiesPopupLayerFunc", PopupInitMessage("TrophiesPopupLayer", "TrophiesPopup"));
    // Unlike TrophiesPanel, this one also switches the tank screen to its state without panels
    // after opening the popup.
    SendToTankScreen(Message("SetWidgetState", "WithoutPanels"));
}

// Has the trophies popup load its resources when the layer opens and release them when it closes.
// SendToWidget drops the message if the popup's layer is not loaded.
void TrophiesPanel2::OnOtherMessage(const Message& message)
{
    ButtonPanel::OnOtherMessage(message);
    if (message.getPublisher() != "Layer")
        return;
    if (message.getData() == "Init")
        SendToWidget("TrophiesPopupLayer", "TrophiesPopupWidget", Message("Upload"));
    else if (message.getData() == "Deinit")
        SendToWidget("TrophiesPopupLayer", "TrophiesPopupWidget", Message("Release"));
}

ExitPanel::ExitPanel(int drawPriority) : ButtonPanel(drawPriority, FORM_EXIT) {}

void ExitPanel::OnClick()
{
    const bool screensaver = GameWidgets::GetGlobalBool("OptionsEnableScreensaver", false);
    Queue(PopupInitMessage("PopupGroupLayer", screensaver ? "ExitPopup" : "SSExitPopup"));
}

StartPanel::StartPanel(int drawPriority) : ButtonPanel(drawPriority, Bubble("StartPanel")) {}

void StartPanel::OnClick()
{
    SendToTankScreen(Message("SetWidgetState", "Tank"));
}

// Replaces the shared bubble button to take the caption's shift from the XML instead of the fixed
// 0, 3, and to run the face's fade on three times the usual rate.
ButtonPtr StartPanel::MakeButton(const TiXmlElement* button, const IPoint& at)
{
    return ButtonPtr(new BubbleButton(
        Xml::ElemStringAttr(button, "name"), Xml::ElemStringAttr(button, "textureIdBase"), at,
        FPoint(Xml::ElemFloatAttr(button, "textShiftX"), Xml::ElemFloatAttr(button, "textShiftY")), 3.0f));
}

TrophiesPanel::TrophiesPanel(int drawPriority) : ButtonPanel(drawPriority, Bubble("TrophiesPanel")) {}

void TrophiesPanel::OnClick()
{
    CallScript("TrophiesPopupLayerFunc", PopupInitMessage("TrophiesPopupLayer", "TrophiesPopup"));
}

void TrophiesPanel::OnOtherMessage(const Message& message)
{
    // The base call must stay: it makes and deletes the render targets of this panel's bubble
    // button, and the code below only adds the popup's resources.
    ButtonPanel::OnOtherMessage(message);
    if (message.getPublisher() != "Layer")
        return;
    if (message.getData() == "Init")
        SendToWidget("TrophiesPopupLayer", "TrophiesPopupWidget", Message("Upload"));
    else if (message.getData() == "Deinit")
        SendToWidget("TrophiesPopupLayer", "TrophiesPopupWidget", Message("Release"));
}

FishipediaPanel::FishipediaPanel(int drawPriority) : ButtonPanel(drawPriority, Bubble("FishipediaPanel")) {}

void FishipediaPanel::OnClick()
{
    // Goes through the tank widget's script function and not the message queue, so the script
    // decides how the popup opens.
    CallScript("TankWidgetFunc", PopupInitMessage("FishipediaPopupLayer", "FishipediaPopup"));
}

OptionsPanel::OptionsPanel(int drawPriority) : ButtonPanel(drawPriority, Bubble("OptionsPanel")) {}

// Called from Load before the button is made. The name kept here is the popup that OnClick opens,
// so the XML chooses which options popup appears.
void OptionsPanel::LoadOwn(const TiXmlElement* element)
{
    const TiXmlElement* popup = element ? element->FirstChildElement("popup") : nullptr;
    if (!popup)
        WriteError("OptionsPanel: no \"popup\" element");
    _popupName = Xml::ElemStringAttr(popup, "name");
}

void OptionsPanel::OnClick()
{
    Queue(PopupInitMessage("OptionsPopupLayer", _popupName));
}

ScreensaverPanel::ScreensaverPanel(int drawPriority) : ButtonPanel(drawPriority, Bubble("ScrensaverPanel")) {}

void ScreensaverPanel::OnClick()
{
    Queue(PopupInitMessage("ScreensaverOptionsLayer", "SSOptionsPopup"));
}

BonusesButtonPanel::BonusesButtonPanel(int drawPriority) : ButtonPanel(drawPriority, Bubble("ScrensaverPanel")) {}

void BonusesButtonPanel::OnClick()
{
    // Passes no popup name, so the message carries only the two calling variables.
    Queue(PopupInitMessage("Bonuses", std::string()));
}

MoreQuorvelGamesPanel::MoreQuorvelGamesPanel(int drawPriority)
    : ButtonPanel(drawPriority, Bubble("MoreQuorvelGamesPanel"))
{
}

void MoreQuorvelGamesPanel::OnClick()
{
    Queue(Message("ShowVORSK"));
}

ExtrasPanel::ExtrasPanel(int drawPriority) : ButtonPanel(drawPriority, Bubble("ExtrasPanel")) {}

void ExtrasPanel::OnClick()
{
    // A bare message with no layer, popup or caller in it, so its receiver has to know by itself
    // what to show.
    Queue(Message("ShowExtras"));
}

ButtonsPanel::ButtonsPanel(int drawPriority) : Panel(drawPriority) {}

void ButtonsPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    _name = "ButtonsPanel";
    const TiXmlElement* texture = element ? element->FirstChildElement("texture") : nullptr;
    // Without a texture element the pointer is null and Draw shows nothing. The position is taken
    // as it stands in the XML, not relative to the panel.
    _texture = texture ? GameWidgets::GetTexture(Xml::ElemStringAttr(texture, "textureId")) : nullptr;
    _texturePosition = IPoint(Xml::ElemIntAttrOr(texture, "x", 0), Xml::ElemIntAttrOr(texture, "y", 0));
}

void ButtonsPanel::Draw(IPoint&, float)
{
    if (_texture)
        _texture->DrawIPoint(_texturePosition);
}

void ButtonsPanel::AcceptMessage(const Message& message)
{
    const std::string& name = message.getPublisher();
    // The same sound serves both directions, and it starts before the base class handles the
    // change of state.
    if (name == "Set_STATE_APPEARANCE" || name == "Set_STATE_DISAPPEARANCE")
        GameWidgets::PlaySample("PanelMove");
    Panel::AcceptMessage(message);
}
