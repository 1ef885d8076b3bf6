/*
 * Draws one text that is either looked up in the registry or built here. _ownsText records which:
 * FreeText runs before each replacement and in the destructor, and deletes just the texts built
 * here.
 */
#include "gui/StaticText.h"

#include "Core/Xml.h"
#include "resources/ResourceRegistry.h"

#include <tinyxml.h>

namespace GUI
{
StaticText::StaticText(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName, element)
{
    const TiXmlElement* textElement = element ? element->FirstChildElement("text") : nullptr;
    if (!textElement)
        return;
    if (Xml::ElemHasAttr(textElement, "id"))
    {
        // The registry keeps its texts for the program's life; the pointer is not owned.
        _text = const_cast<TText*>(&Core::ResourceRegistry::Instance().GetText(Xml::ElemStringAttr(textElement, "id")));
    }
    else
    {
        _text = new TText(*textElement);
        _ownsText = true;
    }
    // Saved once from the XML text and not updated by "SetText", so a text made later by
    // "CreateText" takes on the look of the first one.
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
        // Must come before the assignment, or the pointer to an owned text would be lost.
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
