/*
 * Builds integer rectangles from float rectangles or XML, and clips or turns them. The TinyXML
 * path treats all four attributes as required and warns about a missing one, while the rapidxml
 * path skips it silently. Either way a null source gives the all-zero rectangle.
 */
#include "Core/IRect.h"

#include "Core/FRect.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"

#include <algorithm>
#include <rapidxml.hpp>
#include <tinyxml.h>

#include <string>

namespace
{
int32_t RequiredIntAttribute(const TiXmlElement* elem, const char* name)
{
    const char* value = elem->Attribute(name);
    if (!value)
    {
        LogWarning("IRect: element \"" + std::string(elem->Value()) + "\" has no attribute \"" + name + "\"");
        return 0;
    }
    return StringToInt(value);
}

// Leaves the field untouched when the attribute is missing, so the caller's initial value serves
// as the default.
void ScanIntAttribute(const rapidxml::xml_node<char>* node, const char* name, int32_t& field)
{
    if (const rapidxml::xml_attribute<char>* a = node->first_attribute(name))
        field = ScanInt(std::string(a->value(), a->value_size()).c_str());
}
} // namespace

// Size comes from the float difference, not from the truncated edges: xStart 0.6 and xEnd 2.4 give
// x 0 and width 1, where truncated edges would give 2.
IRect::IRect(const FRect& r)
    : x(static_cast<int32_t>(r.xStart)), y(static_cast<int32_t>(r.yStart)),
      width(static_cast<int32_t>(r.xEnd - r.xStart)), height(static_cast<int32_t>(r.yEnd - r.yStart))
{
}

IRect::IRect(const TiXmlElement* elem)
{
    if (!elem)
        return;
    x = RequiredIntAttribute(elem, "x");
    y = RequiredIntAttribute(elem, "y");
    width = RequiredIntAttribute(elem, "width");
    height = RequiredIntAttribute(elem, "height");
}

IRect::IRect(const rapidxml::xml_node<char>* node)
{
    if (!node)
        return;
    ScanIntAttribute(node, "x", x);
    ScanIntAttribute(node, "y", y);
    ScanIntAttribute(node, "width", width);
    ScanIntAttribute(node, "height", height);
}

IRect IRect::Intersection(const IRect& b) const
{
    const int32_t bRight = b.x + b.width;
    const int32_t bBottom = b.y + b.height;
    // For x 0, width 10 against b.x 4, width 10, left is 4 and right is 10, so the width is 6. For
    // x 20, width 5 against 0 to 10, both edges clamp to 10 and the width is 0.
    const int32_t left = std::max(std::min(x, bRight), b.x);
    const int32_t right = std::max(std::min(x + width, bRight), b.x);
    const int32_t top = std::max(std::min(y, bBottom), b.y);
    const int32_t bottom = std::max(std::min(y + height, bBottom), b.y);
    return IRect(left, top, right - left, bottom - top);
}

void IRect::SwapSizeIfRotated(int orientation)
{
    if (orientation == 1 || orientation == 3)
        std::swap(width, height);
}
