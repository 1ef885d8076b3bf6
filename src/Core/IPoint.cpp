/*
 * Fills a point from XML attributes through either parser; a null element or node leaves (0, 0).
 */
#include "Core/IPoint.h"

#include "Core/StringUtils.h"

#include <rapidxml.hpp>
#include <tinyxml.h>

#include <string>

IPoint::IPoint(const TiXmlElement* elem)
{
    if (!elem)
        return;
    elem->QueryIntAttribute("x", &x);
    elem->QueryIntAttribute("y", &y);
}

IPoint::IPoint(const rapidxml::xml_node<char>* node)
{
    if (!node)
        return;
    // The value is copied by its length because rapidxml text need not be null-terminated, while
    // the scan takes a C string.
    if (const rapidxml::xml_attribute<char>* a = node->first_attribute("x"))
        x = ScanInt(std::string(a->value(), a->value_size()).c_str());
    if (const rapidxml::xml_attribute<char>* a = node->first_attribute("y"))
        y = ScanInt(std::string(a->value(), a->value_size()).c_str());
}
