/*
 * Runs an engine button as a small state machine with normal, active, pressed and disabled states.
 * Mouse handlers and incoming messages change _state, and ApplyLook then fades the face to that
 * state's texture. Press and Release post "down" and "up", while Click posts the button's own
 * message. The signal attribute decides whether hovering, pressing or both drive the changes. The
 * base Widget call may change pressed and hovered, so the handlers save the old values before it.
 */
#include "gui/Button.h"

#include "Core/Cursor.h"
#include "Core/InputSystemImpl.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Services.h"
#include "gui/SmoothButton.h"
#include "render/Texture.h"
#include "resources/FadingTexture.h"

#include <tinyxml.h>

namespace GUI
{
namespace
{
bool HasRectAttributes(const TiXmlElement* element)
{
    return Xml::ElemHasAttr(element, "x") && Xml::ElemHasAttr(element, "y") && Xml::ElemHasAttr(element, "width") &&
           Xml::ElemHasAttr(element, "height");
}

IRect ReadRect(const TiXmlElement* element)
{
    return IRect(Xml::ElemIntAttr(element, "x"), Xml::ElemIntAttr(element, "y"), Xml::ElemIntAttr(element, "width"),
                 Xml::ElemIntAttr(element, "height"));
}
} // namespace

Button::Button(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    updateFlag = true;
    freeze = true;
    if (element)
    {
        const std::string signal = Xml::ElemStringAttr(element, "signal");
        if (signal == "output")
            _signal = SIGNAL_OUTPUT;
        else if (signal == "both")
            _signal = SIGNAL_BOTH;
    }
    // The children are applied in file order and later ones win: a "state" or "rectangle" after
    // "textPosition" moves the caption back to the middle.
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "sample")
        {
            _overSample = Xml::ElemStringAttr(child, "over");
            _pressSample = Xml::ElemStringAttr(child, "press");
        }
        else if (tag == "font")
            _fontScale = Xml::ElemFloatAttrOr(child, "scale", _fontScale);
        else if (tag == "text")
            ReadButtonCaption(child, *this);
        else if (tag == "textPressed")
            ReadButtonCaption(child, _pressedCaption);
        else if (tag == "textPosition")
            _textPosition = ReadPoint(child);
        else if (tag == "state")
        {
            _normal = GetWidgetTexture(Xml::ElemStringAttr(child, "normal"));
            _active = GetWidgetTexture(Xml::ElemStringAttr(child, "active"));
            _pressedTexture = GetWidgetTexture(Xml::ElemStringAttr(child, "pressed"));
            _deactive = GetWidgetTexture(Xml::ElemStringAttr(child, "deactive"));
            // The size comes from the pressed texture if there is one, then the active, then the
            // normal one. The deactive texture never sets it.
            Render::Texture* last = _pressedTexture ? _pressedTexture : _active ? _active : _normal;
            if (last)
            {
                const IRect bitmap = last->GetBitmapRect();
                setClientRect(IRect(position, bitmap.width, bitmap.height));
                _textPosition = IPoint(bitmap.width / 2, bitmap.height / 2);
            }
        }
        else if (tag == "rectangle" && HasRectAttributes(child))
        {
            // Taken in the parent's coordinates: moved by the position minus the current corner.
            const IRect rect = ReadRect(child);
            setClientRect(rect.Translated(position - IPoint(clientRect.x, clientRect.y)));
            _textPosition = IPoint(rect.width / 2, rect.height / 2);
        }
        else if (tag == "orient")
            _orientation = ReadOrientation(child, _orientation);
        else if (tag == "clientRect" && HasRectAttributes(child))
        {
            const IRect rect = ReadRect(child);
            // This rectangle is relative to the button's position: x = 5 on a button at 100 starts
            // at 105. It also switches off the transparency test in HitTest and the size swap
            // below.
            clientRect = IRect(position.x + rect.x, position.y + rect.y, rect.width, rect.height);
            _isHitByRect = true;
        }
    }
    // Done after the loop because "orient" may come before or after the element that sets the
    // size.
    if (!_isHitByRect)
    {
        IRect rect = clientRect;
        rect.SwapSizeIfRotated(_orientation);
        setClientRect(rect);
    }
    _face.reset(new Render::FadingTexture(_normal));
    if (HasCaption())
    {
        // Without a pressed caption of its own the button keeps showing the normal one while
        // pressed.
        if (IsEmptyCaption(_pressedCaption))
            _pressedCaption = text;
        _face->SetDrawable(&text, _textPosition);
    }
}

Button::~Button() = default;

bool Button::HasCaption() const
{
    return !IsEmptyCaption(text);
}

bool Button::HitTest(const IPoint& point)
{
    // The normal texture's mask decides in each state, even while another texture is shown, so the
    // hit area does not change with the look. Without a normal texture only the base test counts.
    if (!_isHitByRect && _normal && _normal->IsTransparentAt(point.x - clientRect.x, point.y - clientRect.y))
        return false;
    return Widget::HitTest(point);
}

void Button::ApplyLook()
{
    Render::Texture* texture = nullptr;
    TText* caption = &text;
    switch (_state)
    {
    case STATE_NORMAL:
        texture = _normal;
        break;
    case STATE_ACTIVE:
        texture = _active;
        break;
    case STATE_PRESSED:
        texture = _pressedTexture;
        caption = &_pressedCaption;
        break;
    default:
        texture = _deactive;
        break;
    }
    // A state without a texture leaves the face showing what it showed before.
    if (!texture)
        return;
    if (HasCaption())
        _face->FadeTo(texture, caption, _textPosition);
    else
        _face->FadeTo(texture);
}

void Button::Press()
{
    if (_state == STATE_PRESSED || _state == STATE_DISABLED)
        return;
    // With an active look a press starts from the active state.
    if (_state == STATE_NORMAL && _active)
        return;
    // A button with neither a pressed texture nor a caption never becomes pressed, and since
    // MouseUp clicks only from the pressed state, the mouse cannot click it.
    if (!_pressedTexture && !HasCaption())
        return;
    _state = STATE_PRESSED;
    PutWidgetMessage(Message(name, "down"));
    PlayWidgetSample(_pressSample);
    ApplyLook();
}

void Button::Release()
{
    // An active button is released as well, so in the hover modes the pointer leaving it turns it
    // back to normal and posts "up".
    if (_state == STATE_NORMAL || _state == STATE_DISABLED)
        return;
    if (!_normal && !HasCaption())
        return;
    _state = STATE_NORMAL;
    PutWidgetMessage(Message(name, "up"));
    ApplyLook();
}

void Button::Click()
{
    Message click(name, _customMessage);
    // Without a layer name the message goes out with no target layer set.
    if (!layerName.empty())
        click.setTargetLayer(layerName);
    PutWidgetMessage(click);
}

bool Button::MouseDown(const IPoint& point)
{
    if (Core::GetInputSystem().IsRightButtonDown())
        return false;
    const bool wasPressed = pressed;
    const bool isTaken = Widget::MouseDown(point);
    // Only the first press counts; a further one while the button is already held posts no second
    // "down".
    if (isTaken && !wasPressed)
        Press();
    if (isTaken && _state != STATE_PRESSED)
    {
        if (Core::Cursor* cursor = GetPressCursor())
            cursor->SetNormal();
    }
    return isTaken;
}

void Button::MouseUp(const IPoint& point)
{
    // Both values are saved first, because the base call and Release below may change them. A
    // click needs the pressed state from before, and its message follows the "up" that Release
    // posts.
    const bool wasPressedState = _state == STATE_PRESSED;
    const bool wasPressed = pressed;
    Widget::MouseUp(point);
    if (_state == STATE_PRESSED)
        Release();
    if (!wasPressedState)
        return;
    // In "input" mode the click goes wherever the mouse is released.
    if (_signal != SIGNAL_BOTH || (wasPressed && HitTest(point)))
        Click();
}

void Button::MouseMove(const IPoint& point)
{
    const bool wasHovered = hovered;
    Widget::MouseMove(point);
    // In "both" mode, dragging off the button posts "up" and leaves the pressed state, so letting
    // go outside does not click. Coming back with the button still held presses it again through
    // the branch below.
    if (wasHovered && !hovered && (_signal == SIGNAL_OUTPUT || _signal == SIGNAL_BOTH))
        Release();
    if (!wasHovered && hovered)
    {
        PlayWidgetSample(_overSample);
        if (_signal == SIGNAL_OUTPUT || (_signal == SIGNAL_BOTH && pressed))
            Press();
    }
    if (_state != STATE_NORMAL && hovered)
    {
        if (Core::Cursor* cursor = GetPressCursor())
            cursor->SetNormal();
    }
}

void Button::Draw()
{
    // Alpha is set on each draw, so a changed colour shows at once: 255 gives 1 and 128 about 0.5.
    _face->SetAlpha(float(color.alpha) / 255.0f);
    _face->Draw(position);
}

void Button::Update(float dt)
{
    _face->Update(dt);
}

void Button::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    if (command == "Active")
    {
        // A positive number activates the button, even from the pressed state; 0 or less returns
        // it to normal. A disabled button ignores both. These changes post no "up" or "down",
        // unlike those made with the mouse.
        if (message.getIntegerParam() > 0)
        {
            if (_state != STATE_ACTIVE && _state != STATE_DISABLED && (_active || HasCaption()))
                _state = STATE_ACTIVE;
        }
        else if ((_state == STATE_ACTIVE || _state == STATE_PRESSED) && (_normal || HasCaption()))
            _state = STATE_NORMAL;
        ApplyLook();
    }
    else if (command == "Disable")
    {
        if (_state != STATE_DISABLED && (_deactive || HasCaption()))
            _state = STATE_DISABLED;
        ApplyLook();
    }
    else if (command == "Enable")
    {
        // Goes to normal from whichever state the button is in, so an active button loses its
        // active look too.
        if (_normal)
            _state = STATE_NORMAL;
        ApplyLook();
    }
    else if (command == "SetCustomMessage")
        _customMessage = message.getData();
}
} // namespace GUI
