#include "Core/Xml.h"

#include "Core/DiskAccess.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/PackedArchives.h"
#include "Core/StringUtils.h"
#include "platform/FileSystemPosix.h"

#include <rapidxml.hpp>

#include <cstring>

namespace Xml
{
namespace
{
const char* FindElemAttr(const TiXmlElement* element, const std::string& name)
{
    return element ? element->Attribute(name.c_str()) : nullptr;
}

const rapidxml::xml_attribute<char>* FindNodeAttr(const Node* node, const std::string& name)
{
    return node ? node->first_attribute(name.c_str(), name.size(), true) : nullptr;
}

std::string NodeValue(const rapidxml::xml_attribute<char>* attribute)
{
    return std::string(attribute->value(), attribute->value_size());
}

int32_t DecimalOf(const char* text)
{
    // StringToInt reads its first character unchecked; an empty value reads as 0.
    return text && *text ? StringToInt(text) : 0;
}
} // namespace

bool TiXmlDocument::LoadFromFileSystem(const char* name, TiXmlEncoding encoding)
{
    const std::string fileName = name ? name : "";
    Clear();
    ClearError();
    SetValue(fileName.c_str());

    std::string buffer;
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    const unsigned char* data = nullptr;
    int32_t size = 0;
    if (archives.IsLoaded() && archives.Lookup(fileName, data, size))
    {
        buffer.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        archives.ReleaseEntry(fileName);
    }
    if (buffer.empty())
    {
        std::FILE* file = nullptr;
        if (Core::Localization::HasPrefix())
        {
            file = OpenFile(Core::Localization::GetPrefix() + fileName, "r");
        }
        if (!file)
        {
            file = OpenFile(fileName, "r");
        }
        if (!file)
        {
            WriteError("File not found: " + fileName);
            return false;
        }
        std::fseek(file, 0, SEEK_END);
        const long length = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        if (length <= 0)
        {
            std::fclose(file);
            return false;
        }
        buffer.reserve(static_cast<size_t>(length));
        char line[2048];
        while (std::fgets(line, sizeof line, file))
        {
            buffer += line;
        }
        std::fclose(file);
    }
    if (buffer.empty())
    {
        SetError(TIXML_ERROR_OPENING_FILE, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        return false;
    }
    if (IsNestedTooDeeply(buffer.data(), buffer.size()))
    {
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        WriteError(fileName + ": Error while parsing XML-file (elements nested more than " +
                   std::to_string(MAX_NESTING) + " deep)");
        return false;
    }
    Parse(buffer.c_str(), nullptr, encoding);
    if (Error())
    {
        WriteError(fileName + ": Error while parsing XML-file");
        return false;
    }
    return true;
}

bool IsNestedTooDeeply(const char* text, size_t size)
{
    // Skips from i past the first occurrence of end; false when the text ends first.
    auto skipPast = [&](size_t& i, const char* end)
    {
        const size_t length = std::strlen(end);
        for (; i < size && text[i]; ++i)
        {
            if (std::strncmp(text + i, end, length) == 0)
            {
                i += length;
                return true;
            }
        }
        return false;
    };
    int depth = 0;
    size_t i = 0;
    while (i < size && text[i])
    {
        if (text[i] != '<')
        {
            ++i;
            continue;
        }
        const char* at = text + i;
        const size_t left = size - i;
        if (left >= 4 && std::strncmp(at, "<!--", 4) == 0)
        {
            i += 4;
            if (!skipPast(i, "-->"))
                break;
        }
        else if (left >= 9 && std::strncmp(at, "<![CDATA[", 9) == 0)
        {
            i += 9;
            if (!skipPast(i, "]]>"))
                break;
        }
        else if (left >= 2 && at[1] == '?')
        {
            i += 2;
            if (!skipPast(i, "?>"))
                break;
        }
        else if (left >= 2 && (at[1] == '!' || at[1] == '/'))
        {
            if (at[1] == '/' && depth > 0)
                --depth;
            i += 2;
            if (!skipPast(i, ">"))
                break;
        }
        else
        {
            // A start tag: to its closing '>' outside quotes; "/>" closes it at once.
            char quote = 0, previous = 0;
            for (++i; i < size && text[i]; ++i)
            {
                const char c = text[i];
                if (quote)
                    quote = c == quote ? 0 : quote;
                else if (c == '"' || c == '\'')
                    quote = c;
                else if (c == '>')
                    break;
                previous = c;
            }
            if (previous != '/' && ++depth > MAX_NESTING)
                return true;
            ++i;
        }
    }
    return false;
}

void ParseDocument(rapidxml::xml_document<char>& document, char* text)
{
    if (IsNestedTooDeeply(text, std::strlen(text)))
        throw rapidxml::parse_error("elements nested too deeply", text);
    document.parse<0>(text);
}

bool TiXmlDocument::LoadFile(TiXmlEncoding encoding)
{
    const std::string name = Value();
    return LoadFromFileSystem(name.c_str(), encoding);
}

bool TiXmlDocument::SaveFile(const char* name) const
{
    Platform::AtomicFile file;
    std::string reason;
    if (!file.Open(name ? name : "", false, &reason))
    {
        WriteError("Cannot write file " + reason);
        return false;
    }
    Print(file.Get(), 0);
    if (!file.Commit(&reason))
    {
        WriteError("Cannot write file " + reason);
        return false;
    }
    return true;
}

void LoadDocument(TiXmlDocument& document, const std::string& name)
{
    document.Clear();
    document.SetValue(name.c_str());
    document.LoadFile(TIXML_ENCODING_UNKNOWN);
}

bool ElemHasAttr(const TiXmlElement* element, const std::string& name)
{
    return FindElemAttr(element, name) != nullptr;
}

std::string ElemStringAttr(const TiXmlElement* element, const std::string& name)
{
    return ElemStringAttrOr(element, name, std::string());
}

std::string ElemStringAttrOr(const TiXmlElement* element, const std::string& name, const std::string& fallback)
{
    const char* value = FindElemAttr(element, name);
    return value ? std::string(value) : fallback;
}

int32_t ElemIntAttr(const TiXmlElement* element, const std::string& name)
{
    return ElemIntAttrOr(element, name, 0);
}

int32_t ElemIntAttrOr(const TiXmlElement* element, const std::string& name, int32_t fallback)
{
    const char* value = FindElemAttr(element, name);
    return value ? DecimalOf(value) : fallback;
}

float ElemFloatAttr(const TiXmlElement* element, const std::string& name)
{
    return ElemFloatAttrOr(element, name, 0.0f);
}

float ElemFloatAttrOr(const TiXmlElement* element, const std::string& name, float fallback)
{
    const char* value = FindElemAttr(element, name);
    return value ? ScanFloat(value) : fallback;
}

bool ElemBoolAttr(const TiXmlElement* element, const std::string& name)
{
    return ElemBoolAttrOr(element, name, false);
}

bool ElemBoolAttrOr(const TiXmlElement* element, const std::string& name, bool fallback)
{
    const char* value = FindElemAttr(element, name);
    return value ? StringToBool(value) : fallback;
}

bool ElemReadIntAttr(const TiXmlElement* element, const std::string& name, int32_t& out)
{
    const char* value = FindElemAttr(element, name);
    if (!value)
    {
        return false;
    }
    out = ScanInt(value);
    return true;
}

void ElemSetStringAttr(TiXmlElement* element, const std::string& name, const std::string& value)
{
    element->SetAttribute(name.c_str(), value.c_str());
}

void ElemSetIntAttr(TiXmlElement* element, const std::string& name, int32_t value)
{
    ElemSetStringAttr(element, name, IntToString(value));
}

void ElemSetFloatAttr(TiXmlElement* element, const std::string& name, float value)
{
    ElemSetStringAttr(element, name, FloatToString(value));
}

void ElemSetBoolAttr(TiXmlElement* element, const std::string& name, bool value)
{
    ElemSetStringAttr(element, name, BoolToString(value));
}

bool NodeHasAttr(const Node* node, const std::string& name)
{
    return FindNodeAttr(node, name) != nullptr;
}

std::string NodeStringAttr(const Node* node, const std::string& name)
{
    return NodeStringAttrOr(node, name, std::string());
}

std::string NodeStringAttrOr(const Node* node, const std::string& name, const std::string& fallback)
{
    const auto* attribute = FindNodeAttr(node, name);
    return attribute ? NodeValue(attribute) : fallback;
}

int32_t NodeIntAttr(const Node* node, const std::string& name)
{
    return NodeIntAttrOr(node, name, 0);
}

int32_t NodeIntAttrOr(const Node* node, const std::string& name, int32_t fallback)
{
    const auto* attribute = FindNodeAttr(node, name);
    return attribute ? DecimalOf(NodeValue(attribute).c_str()) : fallback;
}

float NodeFloatAttr(const Node* node, const std::string& name)
{
    return NodeFloatAttrOr(node, name, 0.0f);
}

float NodeFloatAttrOr(const Node* node, const std::string& name, float fallback)
{
    const auto* attribute = FindNodeAttr(node, name);
    return attribute ? ScanFloat(NodeValue(attribute).c_str()) : fallback;
}

bool NodeBoolAttr(const Node* node, const std::string& name)
{
    return NodeBoolAttrOr(node, name, false);
}

bool NodeBoolAttrOr(const Node* node, const std::string& name, bool fallback)
{
    const auto* attribute = FindNodeAttr(node, name);
    return attribute ? StringToBool(NodeValue(attribute).c_str()) : fallback;
}

bool NodeReadIntAttr(const Node* node, const std::string& name, int32_t& out)
{
    const auto* attribute = FindNodeAttr(node, name);
    if (!attribute)
    {
        return false;
    }
    out = ScanInt(NodeValue(attribute).c_str());
    return true;
}

bool NodeReadFloatAttr(const Node* node, const std::string& name, float& out)
{
    const auto* attribute = FindNodeAttr(node, name);
    if (!attribute)
    {
        return false;
    }
    out = ScanFloat(NodeValue(attribute).c_str());
    return true;
}

bool NodeReadStringAttr(const Node* node, const std::string& name, std::string& out)
{
    const auto* attribute = FindNodeAttr(node, name);
    if (!attribute)
    {
        return false;
    }
    out = NodeValue(attribute);
    return true;
}

Color NodeColorAttr(const Node* node, const std::string& name)
{
    return NodeColorAttrOr(node, name, Color());
}

Color NodeColorAttrOr(const Node* node, const std::string& name, const Color& fallback)
{
    const auto* attribute = FindNodeAttr(node, name);
    return attribute ? Color(NodeValue(attribute)) : fallback;
}
} // namespace Xml
