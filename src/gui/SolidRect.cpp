/*
 * Paints a plain rectangle whose colour, place and visibility come from XML, and ignores messages.
 */
#include "gui/SolidRect.h"

#include "Core/Xml.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

#include <tinyxml.h>

namespace GUI
{
SolidRect::SolidRect(const std::string& widgetName, const TiXmlElement* element) : Widget(widgetName)
{
    freeze = true;
    isStatic = true;
    if (!element)
        return;
    if (Xml::ElemHasAttr(element, "visible"))
        visible = Xml::ElemBoolAttr(element, "visible");
    if (const TiXmlElement* c = element->FirstChildElement("color"))
    {
        color = Color(c);
    }
    if (const TiXmlElement* r = element->FirstChildElement("rectangle"))
    {
        setClientRect(IRect(Xml::ElemIntAttrOr(r, "x", 0), Xml::ElemIntAttrOr(r, "y", 0),
                            Xml::ElemIntAttrOr(r, "width", 0), Xml::ElemIntAttrOr(r, "height", 0)));
        // Must follow setClientRect, which gives the widget the place read from XML.
        setInitPosition();
    }
}

SolidRect::~SolidRect() = default;

void SolidRect::Draw()
{
    if (!Render::device)
        return;
    // The fill must not pick up a texture left bound by earlier drawing; the call with true closes
    // the pair once the rectangle is out.
    Render::device->UnbindTextures(false);
    Render::DrawRect(clientRect);
    Render::device->UnbindTextures(true);
}

void SolidRect::AcceptMessage(const Message&)
{
}
} // namespace GUI
