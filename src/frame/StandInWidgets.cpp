/*
 * Implements a minimal button and registers it with the widget factory. A press that the base
 * widget accepts sets the held flag, and the release turns that into a "press" message if the
 * pointer is still inside. The constructor only stores the texture's name; Draw resolves it.
 */
#include "frame/StandInWidgets.h"

#include "Core/Message.h"
#include "Core/Xml.h"
#include "gui/EngineWidgetKit.h"
#include "gui/WidgetFactory.h"
#include "render/Texture.h"

namespace Core
{
StandInButton::StandInButton(const std::string& widgetName, const TiXmlElement* element)
    : GUI::Widget(widgetName, element)
{
    freeze = true;
    if (element && element->Attribute("texture"))
    {
        _textureName = element->Attribute("texture");
    }
}

bool StandInButton::MouseDown(const IPoint& point)
{
    if (!GUI::Widget::MouseDown(point))
    {
        return false;
    }
    _isHeld = true;
    GUI::PutWidgetMessage(Message(name, "down"));
    return true;
}

void StandInButton::MouseUp(const IPoint& point)
{
    // Worked out before the flag is cleared; a release outside the button still ends the hold but
    // sends no message.
    const bool isClick = _isHeld && HitTest(point);
    _isHeld = false;
    GUI::Widget::MouseUp(point);
    if (isClick)
    {
        GUI::PutWidgetMessage(Message(name, "press"));
    }
}

void StandInButton::Draw()
{
    // Looked up on first draw: the texture's group is uploaded when the layer joins the screen.
    if (!_texture && !_textureName.empty())
    {
        _texture = GUI::GetWidgetTexture(_textureName);
        // Clearing the name makes this a single attempt: if the lookup gives null, later frames
        // draw nothing and do not search again.
        _textureName.clear();
        if (_texture && clientRect.width == 0 && clientRect.height == 0)
        {
            const IRect size = _texture->GetBitmapRect();
            setClientRect(IRect(position, size.width, size.height));
        }
    }
    if (_texture)
    {
        _texture->DrawAt(FPoint(static_cast<float>(position.x), static_cast<float>(position.y)), 0);
    }
}

void RegisterStandInWidgets()
{
    WidgetFactory::Register("Button", &WidgetFactory::CreatorOf<StandInButton>);
}
} // namespace Core
