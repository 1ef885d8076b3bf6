/*
 * Reads a point from an XML node; a null node leaves both coordinates 0.
 */
#include "Core/FPoint.h"

#include "Core/StringUtils.h"

#include <rapidxml.hpp>

#include <string>

FPoint::FPoint(const rapidxml::xml_node<char>* node)
{
    if (!node)
        return;
    // Copied by length, as rapidxml values need not be zero-terminated.
    if (const rapidxml::xml_attribute<char>* a = node->first_attribute("x"))
        x = ScanFloat(std::string(a->value(), a->value_size()).c_str());
    if (const rapidxml::xml_attribute<char>* a = node->first_attribute("y"))
        y = ScanFloat(std::string(a->value(), a->value_size()).c_str());
}
