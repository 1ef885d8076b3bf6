#include "game/data/SaveFiles.h"

#include "Core/DiskAccess.h"

#include <tinyxml.h>

namespace
{
bool IsEncodedControl(const std::string& text, size_t i)
{
    // U+E000..U+E01F is EE 80 80..EE 80 9F in UTF-8.
    return i + 2 < text.size() && static_cast<unsigned char>(text[i]) == 0xEE &&
           static_cast<unsigned char>(text[i + 1]) == 0x80 && static_cast<unsigned char>(text[i + 2]) >= 0x80 &&
           static_cast<unsigned char>(text[i + 2]) <= 0x9F;
}

bool IsForbiddenControl(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\r';
}

template <class F> void ForEachAttribute(TiXmlNode* node, F f)
{
    for (TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling())
    {
        if (TiXmlElement* element = child->ToElement())
        {
            for (TiXmlAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
                f(*attribute);
        }
        ForEachAttribute(child, f);
    }
}
} // namespace

std::string SafeFileNamePart(const std::string& name)
{
    std::string result;
    for (unsigned char c : name)
    {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        result += plain ? static_cast<char>(c) : '_';
    }
    for (size_t dots = result.find(".."); dots != std::string::npos; dots = result.find("..", dots))
        result.replace(dots, 2, "__");
    if (result.find_first_not_of('.') == std::string::npos)
        result = "_";
    return result;
}

std::string KeepBackupCopy(const std::string& path, const std::string& suffix)
{
    if (!DirectoryOrFileExists(path))
        return std::string();
    std::string target = path + suffix;
    for (int n = 1; DirectoryOrFileExists(target) && n < 1000; ++n)
        target = path + suffix + "." + std::to_string(n);
    return CopyFileNoOverwrite(path, target) ? target : std::string();
}

std::string EncodeControlCharacters(const std::string& text)
{
    std::string result;
    for (unsigned char c : text)
    {
        if (IsForbiddenControl(c))
        {
            result += static_cast<char>(0xEE);
            result += static_cast<char>(0x80);
            result += static_cast<char>(0x80 + c);
        }
        else
        {
            result += static_cast<char>(c);
        }
    }
    return result;
}

std::string DecodeControlCharacters(const std::string& text)
{
    std::string result;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (IsEncodedControl(text, i))
        {
            result += static_cast<char>(static_cast<unsigned char>(text[i + 2]) - 0x80);
            i += 2;
        }
        else
        {
            result += text[i];
        }
    }
    return result;
}

void EncodeControlCharacters(TiXmlDocument& document)
{
    ForEachAttribute(&document,
                     [](TiXmlAttribute& attribute)
                     {
                         const std::string value = attribute.ValueStr();
                         for (unsigned char c : value)
                         {
                             if (IsForbiddenControl(c))
                             {
                                 attribute.SetValue(EncodeControlCharacters(value).c_str());
                                 break;
                             }
                         }
                     });
}

void DecodeControlCharacters(TiXmlDocument& document)
{
    ForEachAttribute(&document,
                     [](TiXmlAttribute& attribute)
                     {
                         const std::string value = attribute.ValueStr();
                         if (value.find('\xEE') != std::string::npos)
                             attribute.SetValue(DecodeControlCharacters(value).c_str());
                     });
}
