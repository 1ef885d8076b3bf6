/*
 * Builds colours from XML attributes or from text, and tints one colour by another. Parts that are
 * not given keep the opaque white set by the member defaults.
 */
#include "Core/Color.h"

#include "Core/StringUtils.h"

#include <tinyxml.h>

#include <vector>

namespace
{
uint8_t QueryComponent(const TiXmlElement* elem, const char* name)
{
    // TinyXML leaves the value alone when the query fails, so 255 survives; 256 would be cut to 0.
    int value = 255;
    elem->QueryIntAttribute(name, &value);
    return static_cast<uint8_t>(value);
}
} // namespace

Color::Color(const TiXmlElement* elem)
{
    if (!elem)
        return;
    red = QueryComponent(elem, "r");
    green = QueryComponent(elem, "g");
    blue = QueryComponent(elem, "b");
    alpha = QueryComponent(elem, "a");
}

Color::Color(const std::string& text)
{
    uint8_t* const components[] = {&red, &green, &blue, &alpha};
    if (!text.empty() && text[0] == '#')
    {
        // Fixed positions: a component is read only when both of its digits are there.
        for (size_t i = 0; i < 4; ++i)
        {
            // Green (i = 1) starts at 3. "#FF8000" has 7 characters, while alpha at position 7
            // needs 9, so alpha stays 255.
            const size_t position = 1 + 2 * i;
            if (text.size() >= position + 2)
                *components[i] = static_cast<uint8_t>(HexToInt(text.substr(position, 2)));
        }
        return;
    }
    const std::vector<std::string> pieces = SplitString(text, ';', false);
    for (size_t i = 0; i < 4 && i < pieces.size(); ++i)
        *components[i] = static_cast<uint8_t>(ScanInt(pieces[i].c_str()));
}

void Color::Modulate(const Color& other)
{
    // The product is computed as int, so it cannot overflow a byte: 200 * 128 / 255 gives 100.
    red = static_cast<uint8_t>(red * other.red / 255);
    green = static_cast<uint8_t>(green * other.green / 255);
    blue = static_cast<uint8_t>(blue * other.blue / 255);
    alpha = static_cast<uint8_t>(alpha * other.alpha / 255);
}
