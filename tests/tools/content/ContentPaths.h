#pragma once

#include <rapidxml.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Where the committed data set is, and a small reader of its description files.
namespace ContentTest
{
inline std::string DataPath(const std::string& relative)
{
    return std::string(BRINEMOOR_DATA_DIR) + "/" + relative;
}

inline std::string ReadData(const std::string& relative)
{
    std::ifstream file(DataPath(relative), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The values of one attribute on every element of that name under every section of that name.
inline std::vector<std::string> AttributeList(const std::string& relative, const char* section, const char* element,
                                              const char* attribute)
{
    std::string text = ReadData(relative);
    std::vector<std::string> values;
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    const auto* root = document.first_node("Resources");
    for (auto* s = root ? root->first_node(section) : nullptr; s; s = s->next_sibling(section))
        for (auto* e = s->first_node(element); e; e = e->next_sibling(element))
            if (const auto* a = e->first_attribute(attribute))
                values.push_back(a->value());
    return values;
}
} // namespace ContentTest
