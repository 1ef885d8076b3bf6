/*
 * Keeps one on/off flag that starts from the XML and then changes in two ways. A press inside the
 * client rectangle flips it and puts messages about the change, while an incoming command changes
 * it silently, so a sender that needs the result has to ask through QueryState. Drawing and
 * answering just read the flag.
 */
#include "gui/CheckButton.h"

#include "Core/Cursor.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Services.h"
#include "gui/SmoothButton.h"
#include "render/Texture.h"

#include <tinyxml.h>

namespace GUI
{
CheckButton::CheckButton(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    hitInset = 16;
    if (!element)
        return;
    // Exactly "true" or "1" starts the button on; other spellings, or an empty value, start it
    // off.
    const std::string startup = Xml::ElemStringAttr(element, "startupState");
    _state = startup == "true" || startup == "1";
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
    {
        const std::string tag = child->Value();
        if (tag == "text")
            ReadButtonCaption(child, *this);
        else if (tag == "textPosition")
            _textPosition = ReadPoint(child->FirstChildElement());
        else if (tag == "state")
        {
            _on = GetWidgetTexture(Xml::ElemStringAttr(child, "on"));
            // The off picture alone sizes the button: a 64 by 32 bitmap gives a 64 by 32 rectangle
            // at position. Without the attribute or the texture the rectangle is left as it was.
            if (Xml::ElemHasAttr(child, "off"))
            {
                _off = GetWidgetTexture(Xml::ElemStringAttr(child, "off"));
                if (_off)
                {
                    const IRect bitmap = _off->GetBitmapRect();
                    setClientRect(IRect(position, bitmap.width, bitmap.height));
                }
            }
        }
    }
}

CheckButton::~CheckButton() = default;

bool CheckButton::MouseDown(const IPoint& point)
{
    hitInset = 2;
    // Two pixels come off each side, so a 40 by 20 rectangle at (100, 50) takes presses in a 36 by
    // 16 one at (102, 52).
    const IRect inner(clientRect.x + 2, clientRect.y + 2, clientRect.width - 4, clientRect.height - 4);
    if (!inner.Contains(point))
        return false;
    if (Core::Cursor* cursor = GetPressCursor())
        cursor->SetPressed();
    // A held button toggles once: the pressed flag stays until the release.
    if (!pressed)
    {
        _state = !_state;
        PutWidgetMessage(Message(name, "Change"));
        PutWidgetMessage(Message(name, _state ? "On" : "Off"));
    }
    pressed = true;
    return true;
}

void CheckButton::Draw()
{
    if (_off)
        _off->DrawIPoint(position);
    // Drawn over the off picture, which stays underneath in both states.
    if (_state && _on)
        _on->DrawIPoint(position);
    if (!IsEmptyCaption(text))
        text.Draw(float(position.x + _textPosition.x), float(position.y + _textPosition.y));
}

void CheckButton::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    if (command == "SetState")
        _state = ScanInt(message.getData().c_str()) > 0;
    else if (command == "Switch")
        _state = !_state;
}

Message CheckButton::QueryState(const Message& query)
{
    if (query.getPublisher() != "GetState")
        return Message();
    return Message(name, _state ? "1" : "0");
}
} // namespace GUI
