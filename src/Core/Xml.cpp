#include "Core/Xml.h"

#include "Core/DiskAccess.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/PackedArchives.h"
#include "Core/StringUtils.h"
#include "platform/FileSystemPosix.h"

#include <rapidxml.hpp>

#include <cerrno>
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
            WriteError((errno == EISDIR || errno == EINVAL ? "Not a regular file: " : "File not found: ") + fileName);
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
                   std::to_string(MAX_NESTING) + " deep, or markup too loose to tell)");
        return false;
    }
    // TinyXML steps over a UTF-8 sequence by the length its lead byte claims, past the end of a
    // cut one: zero bytes after the text keep those reads inside the buffer.
    buffer.append(8, '\0');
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
    // The parsers differ on sloppy markup (TinyXML ends "<?..." at the first '>', takes unquoted
    // values and '<' inside them). The count follows strict markup and gives up, as too deep,
    // wherever the parsers could see elements it does not: '<' inside a declaration, a
    // processing instruction, an end tag or an attribute value, an unquoted value, a tag without
    // a name, or markup cut off by the end of the text.
    size_t i = 0;
    auto at = [&](size_t k) { return i + k < size ? text[i + k] : '\0'; };
    auto starts = [&](const char* word)
    {
        for (size_t k = 0; word[k]; ++k)
            if (at(k) != word[k])
                return false;
        return true;
    };
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    auto isNameChar = [&](char c)
    { return c && !isSpace(c) && c != '/' && c != '>' && c != '<' && c != '=' && c != '"' && c != '\''; };
    // Past the end marker; '<' before it (when refused) or the end of the text gives false.
    auto skipPast = [&](const char* end, bool refuseOpen)
    {
        for (; at(0); ++i)
        {
            if (starts(end))
            {
                i += std::strlen(end);
                return true;
            }
            if (refuseOpen && at(0) == '<')
                return false;
        }
        return false;
    };
    int depth = 0;
    while (at(0))
    {
        if (at(0) != '<')
        {
            ++i;
            continue;
        }
        if (starts("<!--"))
        {
            i += 4;
            if (!skipPast("-->", false))
                return true;
        }
        else if (starts("<![CDATA["))
        {
            i += 9;
            if (!skipPast("]]>", false))
                return true;
        }
        else if (starts("<?") || starts("<!") || starts("</"))
        {
            const bool isEnd = at(1) == '/';
            i += 2;
            if (!skipPast(">", true))
                return true;
            if (isEnd && depth > 0)
                --depth;
        }
        else
        {
            // A start tag: a name, then name="value" or name='value' pairs, then '>' or "/>".
            ++i;
            if (!isNameChar(at(0)))
                return true;
            while (isNameChar(at(0)))
                ++i;
            bool isEmpty = false;
            for (;;)
            {
                while (isSpace(at(0)))
                    ++i;
                if (at(0) == '>')
                    break;
                if (at(0) == '/' && at(1) == '>')
                {
                    isEmpty = true;
                    ++i;
                    break;
                }
                if (!isNameChar(at(0)))
                    return true;
                while (isNameChar(at(0)))
                    ++i;
                while (isSpace(at(0)))
                    ++i;
                if (at(0) != '=')
                    return true;
                ++i;
                while (isSpace(at(0)))
                    ++i;
                const char quote = at(0);
                if (quote != '"' && quote != '\'')
                    return true;
                for (++i; at(0) != quote; ++i)
                    if (!at(0) || at(0) == '<')
                        return true;
                ++i;
            }
            ++i;
            if (!isEmpty && ++depth > MAX_NESTING)
                return true;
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

bool NodeTryBoolAttr(const Node* node, const std::string& name, bool& out)
{
    const auto* attribute = FindNodeAttr(node, name);
    if (!attribute)
    {
        return false;
    }
    out = StringToBool(NodeValue(attribute).c_str());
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
