/*
 * Wraps a single button read from XML and passes drawing, updates and mouse input on to it. If
 * Load finds no "button" element, the button stays null and the other methods do nothing or report
 * no hit. Presses, releases and hit tests are also refused while the panel is leaving or when it
 * was loaded to ignore the mouse.
 */
#include "game/popups/FreemiumPanel.h"

#include "Core/IGameInfo.h"
#include "Core/Message.h"
#include "Core/Xml.h"
#include "game/widgets/WidgetSupport.h"

FreemiumPanel::FreemiumPanel() : Panel(0) {}

FreemiumPanel::~FreemiumPanel() = default;

void FreemiumPanel::Load(const TiXmlElement* element)
{
    Panel::Load(element);
    // Set after the base has loaded, so this fixed name replaces whatever the base took from the
    // element.
    _name = "FreemiumPanel";
    const TiXmlElement* child = element ? element->FirstChildElement("button") : nullptr;
    if (!child)
        return;
    _button.reset(new UsualButton(Xml::ElemStringAttr(child, "name"),
                                  IPoint(Xml::ElemIntAttrOr(child, "x", 0), Xml::ElemIntAttrOr(child, "y", 0)), 3.0f,
                                  Xml::ElemStringAttr(child, "textureIdBase"), false, 0));
    _button->SetTextureOffset(IPoint(0, 0));
    IGameInfo* game = IGameInfo::Instance();
    // The global settings override the x and y given to the constructor above; without game info
    // the button goes to 0, 0.
    _button->SetPosition(IPoint(game ? game->getGlobalInt("logoX", 0) : 0, game ? game->getGlobalInt("logoY", 0) : 0));
    _ignoreMouse = Xml::ElemBoolAttrOr(child, "ignoreMouse", false);
}

void FreemiumPanel::Draw(IPoint&, float)
{
    // The offset and factor passed in are not used: the button is drawn at its own position.
    if (_button)
        _button->Draw();
}

void FreemiumPanel::Update(float dt)
{
    if (!_button)
        return;
    Panel::Update(dt);
    _button->Update(dt);
}

bool FreemiumPanel::MouseDown(IPoint& point)
{
    if (!_button || IsLeaving() || _ignoreMouse)
        return false;
    return _button->MouseDown(point);
}

void FreemiumPanel::MouseMove(const IPoint& point)
{
    // Unlike presses and releases, moves still reach the button while the panel is leaving.
    if (_button && !_ignoreMouse)
        _button->MouseMove(point);
}

void FreemiumPanel::MouseUp(const IPoint& point)
{
    if (_button && !IsLeaving() && !_ignoreMouse)
        _button->MouseUp(point);
}

bool FreemiumPanel::HitTest(const IPoint& point)
{
    if (!_button || IsLeaving() || _ignoreMouse)
        return false;
    return _button->HitTest(point);
}

int FreemiumPanel::GetHoverState(const IPoint& point)
{
    if (!_button || _ignoreMouse)
        return 0;
    return _button->GetHoverState(point);
}

void FreemiumPanel::AcceptMessage(const Message& message)
{
    // Without a button even the state messages stop here and do not reach the base panel.
    if (!_button)
        return;
    // Only the sound is added here; the message itself still goes on to the base.
    if (message.is("Set_STATE_APPEARANCE") || message.is("Set_STATE_DISAPPEARANCE"))
        GameWidgets::PlaySample("PanelMove");
    Panel::AcceptMessage(message);
}
