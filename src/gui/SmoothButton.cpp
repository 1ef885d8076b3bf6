/*
 * Turns mouse events and script messages into a cross-fade between button looks. The constructor
 * reads captions, textures and size from XML and builds _face, the fading picture the other
 * methods work on. The mouse handlers pick a texture and a caption and hand them to FadeLook;
 * Update advances the fade and Draw paints it. The flags _isActive, hovered and pressed choose the
 * look, and HitTest reads the texture now shown, so the clickable shape changes with it.
 */
#include "gui/SmoothButton.h"

#include "Core/Cursor.h"
#include "Core/InputSystemImpl.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Services.h"
#include "render/Texture.h"
#include "resources/FadingTexture.h"
#include "resources/ResourceRegistry.h"

#include <tinyxml.h>

namespace GUI
{
void ReadButtonCaption(const TiXmlElement* element, Widget& widget)
{
    if (Xml::ElemHasAttr(element, "id"))
        widget.SetTextById(Xml::ElemStringAttr(element, "id"));
    else
        widget.getText() = TText(*element);
}

void ReadButtonCaption(const TiXmlElement* element, TText& caption)
{
    if (Xml::ElemHasAttr(element, "id"))
        caption = Core::ResourceRegistry::Instance().GetText(Xml::ElemStringAttr(element, "id"));
    else
        caption = TText(*element);
}

bool IsEmptyCaption(const TText& caption)
{
    return caption.GetSourceText().empty();
}

int ReadOrientation(const TiXmlElement* element, int orientation)
{
    switch (Xml::ElemIntAttrOr(element, "angle", 0))
    {
    case 90:
        return 1;
    case 180:
        return 2;
    case 270:
        return 3;
    default:
        return orientation;
    }
}

SmoothButton::SmoothButton(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    updateFlag = true;
    freeze = true;
    // Children apply in document order and later ones override: a "state" after a "textPosition"
    // puts the caption back at the bitmap's centre, and a "rectangle" after a "state" replaces its
    // size.
    for (const TiXmlElement* child = element ? element->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "font")
            _fontScale = Xml::ElemFloatAttrOr(child, "scale", _fontScale);
        else if (tag == "text")
            ReadButtonCaption(child, *this);
        else if (tag == "textPressed")
            ReadButtonCaption(child, _pressedCaption);
        else if (tag == "textPosition")
            _textPosition = ReadPoint(child->FirstChildElement());
        else if (tag == "state")
        {
            _normal = GetWidgetTexture(Xml::ElemStringAttr(child, "normal"));
            _active = GetWidgetTexture(Xml::ElemStringAttr(child, "active"));
            _pressedTexture = GetWidgetTexture(Xml::ElemStringAttr(child, "pressed"));
            _deactive = GetWidgetTexture(Xml::ElemStringAttr(child, "deactive"));
            // The size comes from one look, by preference pressed, then active, then normal. A 120
            // by 40 bitmap gives a client rectangle of that size and puts the caption at (60, 20).
            Render::Texture* last = _pressedTexture ? _pressedTexture : _active ? _active : _normal;
            if (last)
            {
                const IRect bitmap = last->GetBitmapRect();
                setClientRect(IRect(position, bitmap.width, bitmap.height));
                _textPosition = IPoint(bitmap.width / 2, bitmap.height / 2);
            }
        }
        else if (tag == "rectangle")
        {
            if (Xml::ElemHasAttr(child, "x") && Xml::ElemHasAttr(child, "y") && Xml::ElemHasAttr(child, "width") &&
                Xml::ElemHasAttr(child, "height"))
            {
                const IRect rect(Xml::ElemIntAttr(child, "x"), Xml::ElemIntAttr(child, "y"),
                                 Xml::ElemIntAttr(child, "width"), Xml::ElemIntAttr(child, "height"));
                setClientRect(rect.Translated(position));
                _textPosition = IPoint(rect.width / 2, rect.height / 2);
            }
        }
        else if (tag == "orient")
            _orientation = ReadOrientation(child, _orientation);
        else if (tag == "noUseSound")
            _useSound = false;
    }
    IRect rect = clientRect;
    // Waits until the loop is over, since "orient" may stand before or after the elements that set
    // the size.
    rect.SwapSizeIfRotated(_orientation);
    setClientRect(rect);
    _face.reset(new Render::FadingTexture(_normal));
    if (!IsEmptyCaption(text))
    {
        // Without a caption of its own the pressed look keeps the normal one, so the text does not
        // vanish during a press.
        if (IsEmptyCaption(_pressedCaption))
            _pressedCaption = text;
        _face->SetDrawable(&text, _textPosition);
    }
}

SmoothButton::~SmoothButton() = default;

TText* SmoothButton::CaptionOrNull(TText& caption)
{
    // The main caption decides for both: when text is empty, even a filled _pressedCaption yields
    // null and the texture fades alone.
    return IsEmptyCaption(text) ? nullptr : &caption;
}

void SmoothButton::FadeLook(Render::Texture* texture, TText* caption)
{
    if (!texture)
        return;
    if (caption)
        _face->FadeTo(texture, caption, _textPosition);
    else
        _face->FadeTo(texture);
}

// A button without any texture (a caption only) is hit by its rectangle.
bool SmoothButton::HitTest(const IPoint& point)
{
    const Render::Texture* texture = _face->GetCurrent().texture;
    if (!texture)
        texture = _normal;
    if (!texture)
        return clientRect.Contains(point);
    const IPoint local(point.x - clientRect.x, point.y - clientRect.y);
    // Keeps the pixel lookup inside the texture; for a width of 120 the last accepted x is 119.
    if (local.x < 0 || local.y < 0 || local.x >= texture->GetNominalWidth() || local.y >= texture->GetNominalHeight())
        return false;
    return !texture->IsTransparentAt(local.x, local.y);
}

bool SmoothButton::MouseDown(const IPoint& point)
{
    if (Core::GetInputSystem().IsRightButtonDown())
        return false;
    // While pressed is set, a further MouseDown sends no second "down" and plays no sound. The
    // flag is read before the base handler gets the event.
    if (_isActive && !pressed && HitTest(point))
    {
        PutWidgetMessage(Message(name, "down"));
        if (_useSound)
            PlayWidgetSample("ButtonClick");
        FadeLook(_pressedTexture, CaptionOrNull(_pressedCaption));
    }
    const bool isTaken = Widget::MouseDown(point);
    if (!_isActive && isTaken)
    {
        if (Core::Cursor* cursor = GetPressCursor())
            cursor->SetNormal();
    }
    return isTaken;
}

void SmoothButton::MouseUp(const IPoint& point)
{
    if (hovered && pressed && _isActive)
    {
        // An accepted release sets the timer to -1 and Update adds dt until it reaches 0: with
        // steps of 0.25 the fourth one lets "press" through again. A release in between still
        // fades to normal but sends nothing.
        if (_pressCooldown >= 0)
        {
            _pressCooldown = -1.0f;
            PutWidgetMessage(Message(name, "press"));
        }
        FadeLook(_normal, CaptionOrNull(text));
    }
    Widget::MouseUp(point);
}

void SmoothButton::MouseMove(const IPoint& point)
{
    if (pressed && !freeze)
        Drag(point);
    const bool isOver = _isActive && HitTest(point);
    if (isOver)
    {
        Core::Cursor* cursor = GetPressCursor();
        if (cursor && ((!isStatic && mouseActive) || (!mouseActive && pressed)))
            cursor->SetActive();
        // hovered still holds the previous move's result here, so the sound plays on entry and not
        // on each move over the button.
        if (!hovered && !pressed && _useSound)
            PlayWidgetSample("ButtonOnMouse");
        hovered = true;
    }
    else
        hovered = false;
    if (!_isActive)
        FadeLook(_deactive, CaptionOrNull(text));
    else if (isOver && pressed)
        FadeLook(_pressedTexture, CaptionOrNull(_pressedCaption));
    else if (isOver)
        FadeLook(_active, CaptionOrNull(text));
    else
        FadeLook(_normal, CaptionOrNull(text));
}

void SmoothButton::Draw()
{
    _face->SetAlpha(float(color.alpha) / 255.0f);
    _face->Draw(position);
}

void SmoothButton::Update(float dt)
{
    _face->Update(dt);
    if (_pressCooldown < 0)
        _pressCooldown += dt;
}

void SmoothButton::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    if (command == "Active")
    {
        _isActive = message.getIntegerParam() > 0;
        // Replays the current mouse position, relative to the parent, so that hover and look are
        // right at once. Switching off changes just the flag here; the look follows in the next
        // MouseMove.
        if (_isActive)
            MouseMove(Core::GetInputSystem().GetMousePos() - getParentPosition());
    }
    else if (command == "Disable")
    {
        _isActive = false;
        // Falls back to the pressed look when there is no deactive one; MouseMove has no such
        // fallback and leaves the look as it is.
        FadeLook(_deactive ? _deactive : _pressedTexture, CaptionOrNull(text));
    }
    else if (command == "Enable")
    {
        _isActive = true;
        FadeLook(_normal, CaptionOrNull(text));
    }
}

Message SmoothButton::QueryState(const Message& query)
{
    if (query.getPublisher() != "GetIsActive")
        return Widget::QueryState(query);
    return Message("IsActive", _isActive ? 1 : 0);
}
} // namespace GUI
