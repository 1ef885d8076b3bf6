/*
 * Builds a group of buttons from XML and keeps one of them selected, with each button fading
 * between its three textures. MouseMove records the pointer and the hover state, and MouseDown
 * relies on these instead of its own argument, so a move must come before a press. Select changes
 * the flags, starts the fades and posts the messages; Update advances the fades and Draw shows
 * them. Positions are stored relative to the widget, and hits are tested against the opaque pixels
 * of the normal texture.
 */
#include "game/widgets/SwitchGroupWidget.h"

#include "Core/Xml.h"
#include "game/widgets/ControlListing.h"
#include "game/widgets/WidgetSupport.h"
#include "render/RenderDeviceInterface.h"
#include "resources/FadingTexture.h"

SwitchGroupWidget::SwitchGroupWidget(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    for (const TiXmlElement* child = element ? element->FirstChildElement("button") : nullptr; child;
         child = child->NextSiblingElement("button"))
    {
        SwitchButton button;
        button.group = this;
        button.name = Xml::ElemStringAttr(child, "name");
        button.position = IPoint(Xml::ElemIntAttr(child, "x"), Xml::ElemIntAttr(child, "y"));
        button.normal = GameWidgets::GetTexture(Xml::ElemStringAttr(child, "normal"));
        button.active = GameWidgets::GetTexture(Xml::ElemStringAttr(child, "active"));
        button.pressed = GameWidgets::GetTexture(Xml::ElemStringAttr(child, "pressed"));
        button.face.reset(new Render::FadingTexture(button.normal));
        // The stored copy shares the same face object, so the fade state carries over.
        _buttons.push_back(button);
    }
    if (!_buttons.empty())
    {
        _buttons.front().selected = true;
        _buttons.front().face->FadeTo(_buttons.front().pressed);
    }
}

SwitchGroupWidget::~SwitchGroupWidget() = default;

void SwitchGroupWidget::MouseMove(const IPoint& point)
{
    for (SwitchButton& button : _buttons)
    {
        // Relative to the widget, then below to the button: with the widget at (100, 50), a button
        // at (20, 10) and the pointer at (130, 65), this is (30, 15) and the texture is tested at
        // (10, 5).
        button.lastPointer = IPoint(point.x - position.x, point.y - position.y);
        button.hovered = GameWidgets::IsOpaqueAt(
            button.normal, IPoint(button.lastPointer.x - button.position.x, button.lastPointer.y - button.position.y));
        if (button.selected || !button.hovered)
        {
            button.face->FadeTo(button.selected ? button.pressed : button.normal);
        }
        else
        {
            button.face->FadeTo(button.active);
            GameWidgets::SetCursorActive();
        }
    }
}

bool SwitchGroupWidget::MouseDown(const IPoint&)
{
    for (SwitchButton& button : _buttons)
    {
        // If buttons overlap, the first one in XML order takes the press.
        if (button.hovered && !button.selected)
        {
            GameWidgets::SetCursorPressed();
            Select(button);
            return true;
        }
    }
    // A press on the selected button changes nothing but still counts as handled, so the caller
    // gets true.
    for (const SwitchButton& button : _buttons)
    {
        if (GameWidgets::IsOpaqueAt(button.normal, IPoint(button.lastPointer.x - button.position.x,
                                                          button.lastPointer.y - button.position.y)))
            return true;
    }
    return false;
}

void SwitchGroupWidget::ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls)
{
    for (const SwitchButton& button : _buttons)
    {
        const IPoint corner(position.x + button.position.x, position.y + button.position.y);
        const Render::Texture* face = button.normal;
        // The test captures the texture pointer and corner by value, so it doesn't depend on the
        // loop variable. It keeps the corner of this moment and won't follow a widget moved later.
        GUI::ListedControl control = GameWidgets::Listed(
            {button.name},
            [face, corner](const IPoint& point)
            { return GameWidgets::IsOpaqueAt(face, IPoint(point.x - corner.x, point.y - corner.y)); },
            IPoint(corner.x + GameWidgets::TextureWidth(face) / 2, corner.y + GameWidgets::TextureHeight(face) / 2),
            context.origin, !context.popupShown && !button.selected);
        control.step = 1;
        control.rightOfHalf = true;
        controls.push_back(std::move(control));
    }
}

// The argument must be an element of _buttons, as it is found by address: a copy would match none
// and leave the whole group unselected.
void SwitchGroupWidget::Select(SwitchButton& chosen)
{
    const std::string chosenName = chosen.name;
    for (SwitchButton& button : _buttons)
    {
        button.selected = &button == &chosen;
        button.face->FadeTo(button.selected ? button.pressed : button.normal);
        GameWidgets::Post(Message(chosenName));
    }
}

// The selection has already changed on the press, so the release has nothing to do.
void SwitchGroupWidget::MouseUp(const IPoint&) {}

void SwitchGroupWidget::Update(float dt)
{
    for (SwitchButton& button : _buttons)
        button.face->Update(dt);
}

// Widgets draw in their parent's space: the buttons sit at the widget's position.
void SwitchGroupWidget::Draw()
{
    if (!Render::device)
        return;
    for (SwitchButton& button : _buttons)
    {
        // Each button gets its own matrix, restored below; otherwise the offsets would add up from
        // button to button.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(static_cast<float>(position.x + button.position.x),
                                                static_cast<float>(position.y + button.position.y), 0.0f));
        button.face->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
    }
}
