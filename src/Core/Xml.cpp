/*
 * Loads, checks and saves XML for two parsers, TinyXML and rapidxml, and converts attributes to
 * and from typed values. Text passes MarkupProblem before either parser sees it, so overly deep or
 * crowded markup is refused early. TinyXML failures come back as false or through the document,
 * while rapidxml failures are thrown. The attribute readers are built in layers: the plain form
 * calls the Or form with an empty default, and that form looks the attribute up through
 * FindElemAttr or FindNodeAttr, which accept a null element or node.
 */
#include "Core/Xml.h"

#include "Core/DiskAccess.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/PackedArchives.h"
#include "Core/StringUtils.h"
#include "platform/FileSystemPosix.h"
#include "platform/XmlMarkup.h"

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

// The name is compared by length and with case. If an element repeats an attribute, the first one
// is used.
const rapidxml::xml_attribute<char>* FindNodeAttr(const Node* node, const std::string& name)
{
    return node ? node->first_attribute(name.c_str(), name.size(), true) : nullptr;
}

std::string NodeValue(const rapidxml::xml_attribute<char>* attribute)
{
    // Copies by length, since rapidxml does not promise a terminating zero in every parse mode.
    // The attribute must not be null.
    return std::string(attribute->value(), attribute->value_size());
}

int32_t DecimalOf(const char* text)
{
    // StringToInt reads its first character unchecked; an empty value reads as 0.
    return text && *text ? StringToInt(text) : 0;
}
} // namespace

// Gathers the whole text in a buffer, from the archives or from disk, then checks and parses it.
// The old content and error are cleared first, so a failed load does not leave the previous
// document behind.
bool TiXmlDocument::LoadFromFileSystem(const char* name, TiXmlEncoding encoding)
{
    // Copied first because name may point at the document's own value, which SetValue replaces.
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
        // The bytes are copied before ReleaseEntry, after which data is no longer used.
        buffer.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        archives.ReleaseEntry(fileName);
    }
    // An archive entry of size 0 counts as not found, and the disk is tried.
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
            // errno belongs to the last attempt, the name without the prefix. TinyXML's error
            // stays unset here and for an empty file below, so a caller that ignores the result
            // can tell only by the missing root element.
            WriteError((errno == EISDIR || errno == EINVAL ? "Not a regular file: " : "File not found: ") + fileName);
            return false;
        }
        std::fseek(file, 0, SEEK_END);
        const long length = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        // Covers an empty file and a failed ftell, which gives -1. Nothing is logged for either.
        if (length <= 0)
        {
            std::fclose(file);
            return false;
        }
        buffer.reserve(static_cast<size_t>(length));
        char line[2048];
        // Each turn takes at most 2047 characters, so a long line is joined from pieces: 5000
        // characters arrive as 2047, 2047 and 906.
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
    // Checked before the padding is added, so the size covers the text alone.
    if (const char* problem = MarkupProblem(buffer.data(), buffer.size()))
    {
        SetError(TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        WriteError(fileName + ": Error while parsing XML-file (" + problem + ")");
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

const char* MarkupProblem(const char* text, size_t size)
{
    return Platform::XmlMarkupProblem(text, size);
}

bool IsNestedTooDeeply(const char* text, size_t size)
{
    return MarkupProblem(text, size) != nullptr;
}

// The document is emptied first, so refused text leaves it without content. The reason is written
// only on failure and otherwise keeps what the caller had in it.
bool ParseChecked(::TiXmlDocument& document, const std::string& text, std::string& reason, TiXmlEncoding encoding)
{
    document.Clear();
    document.ClearError();
    if (const char* problem = MarkupProblem(text.data(), text.size()))
    {
        document.SetError(::TiXmlBase::TIXML_ERROR_PARSING_ELEMENT, nullptr, nullptr, TIXML_ENCODING_UNKNOWN);
        reason = problem;
        return false;
    }
    // Zero bytes after the text keep TinyXML's steps over a cut UTF-8 sequence inside the buffer.
    std::string padded = text;
    // The padding goes into a copy because the caller's text is const; TinyXML copies what it
    // keeps, so the copy may go at return.
    padded.append(8, '\0');
    document.Parse(padded.c_str(), nullptr, encoding);
    if (document.Error())
    {
        reason = document.ErrorDesc();
        return false;
    }
    return true;
}

// rapidxml parses in place: it writes into text, and the nodes point into it. The buffer must
// therefore be writable and outlive the document.
void ParseDocument(rapidxml::xml_document<char>& document, char* text)
{
    if (const char* problem = MarkupProblem(text, std::strlen(text)))
    {
        // A crowded element by its reason; deep or loose markup in the words its readers tell.
        throw rapidxml::parse_error(std::strstr(problem, "attributes") ? problem : "elements nested too deeply", text);
    }
    document.parse<0>(text);
}

bool TiXmlDocument::LoadFile(TiXmlEncoding encoding)
{
    // Copied because the load sets the document's value anew.
    const std::string name = Value();
    return LoadFromFileSystem(name.c_str(), encoding);
}

// Print writes to the open temporary file, and only Commit puts it in place of the old one. A
// failure of either Open or Commit is logged with its reason.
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
    // LoadFile takes the file name from the document's value, so it has to be set before the call.
    // The result is dropped here.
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
    // The fallback stands in only for a missing attribute; one that is present but empty gives
    // empty text.
    return value ? std::string(value) : fallback;
}

int32_t ElemIntAttr(const TiXmlElement* element, const std::string& name)
{
    return ElemIntAttrOr(element, name, 0);
}

int32_t ElemIntAttrOr(const TiXmlElement* element, const std::string& name, int32_t fallback)
{
    const char* value = FindElemAttr(element, name);
    // An empty value reads as 0, not as the fallback.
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

// Scans differently from ElemIntAttr: "042" gives 42 here, but 0 there, where a leading "0" ends
// the number.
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

// The other setters format their value and end here. Unlike the readers, they need a non-null
// element. An attribute of the same name is overwritten.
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
    // Small values are lost in six decimals: 0.0000004 is stored as "0.000000" and reads back as
    // 0.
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
    // The temporary string lives until the whole expression is done, so its c_str stays valid
    // during the conversion.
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

// The result tells whether the attribute exists, not whether its text was a number. This lets a
// caller preset out with its own default.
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
    // A present but empty attribute clears out and still returns true.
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
    // The value and the result are separate answers: "0" sets out to false and returns true.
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
    // The fallback covers only a missing attribute; text that is present goes to Color's own
    // parsing, whatever it holds.
    return attribute ? Color(NodeValue(attribute)) : fallback;
}
} // namespace Xml
