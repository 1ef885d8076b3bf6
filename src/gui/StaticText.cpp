#include "gui/StaticText.h"

#include "Core/Xml.h"
#include "resources/ResourceRegistry.h"

#include <tinyxml.h>

namespace GUI
{
StaticText::StaticText(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    const TiXmlElement* text = element ? element->FirstChildElement("text") : nullptr;
    if (!text)
        return;
    if (Xml::ElemHasAttr(text, "id"))
    {
        // The registry keeps its texts for the program's life; the pointer is not owned.
        _text = const_cast<TText*>(&Core::ResourceRegistry::Instance().GetText(Xml::ElemStringAttr(text, "id")));
    }
    else
    {
        _text = new TText(*text);
        _ownsText = true;
    }
    _style = _text->Style();
}

StaticText::~StaticText()
{
    FreeText();
}

void StaticText::FreeText()
{
    if (_ownsText)
        delete _text;
    _text = nullptr;
    _ownsText = false;
}

bool StaticText::MouseDown(const IPoint&)
{
    return false;
}

void StaticText::Draw()
{
    if (_text)
        _text->Draw(float(position.x), float(position.y));
}

void StaticText::AcceptMessage(const Message& message)
{
    const std::string& command = message.getPublisher();
    if (command == "SetText")
    {
        FreeText();
        _text = const_cast<TText*>(&Core::ResourceRegistry::Instance().GetText(message.getData()));
    }
    else if (command == "CreateText")
    {
        FreeText();
        _text = new TText(message.getData(), std::string(), nullptr);
        _ownsText = true;
        _text->ReplaceStyle(TextStyle(), _style);
    }
}
} // namespace GUI
