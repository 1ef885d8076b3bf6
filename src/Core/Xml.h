#pragma once

#include "Core/Color.h"
#include "platform/XmlMarkup.h"

#include <tinyxml.h>

#include <cstdint>
#include <string>

namespace rapidxml
{
template <class Ch> class xml_node;
template <class Ch> class xml_document;
} // namespace rapidxml

// XML for the engine: TinyXML documents that load through the file system (packed archives,
// then the localised disk copy, then the disk), and the attribute readers and writers every
// loader uses. Readers never log; a required reader on a missing attribute gives the empty
// value (empty text, 0, false, white).
namespace Xml
{
using TiXmlAttribute = ::TiXmlAttribute;
using TiXmlElement = ::TiXmlElement;
using TiXmlNode = ::TiXmlNode;
using TiXmlText = ::TiXmlText;
using TiXmlDeclaration = ::TiXmlDeclaration;

// A TinyXML document whose file loading and saving go through the engine's file layer.
class TiXmlDocument : public ::TiXmlDocument
{
  public:
    TiXmlDocument() = default;
    explicit TiXmlDocument(const std::string& name) : ::TiXmlDocument(name.c_str()) {}

    // Archive entry first, then prefix + name, then name (text mode). A missing file logs
    // "File not found: " + name; a parse error logs name + ": Error while parsing XML-file".
    bool LoadFromFileSystem(const char* name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    // The same with the name stored in the document.
    bool LoadFile(TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);
    bool LoadFile(const char* name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING)
    {
        return LoadFromFileSystem(name, encoding);
    }
    bool LoadFile(const std::string& name, TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING)
    {
        return LoadFromFileSystem(name.c_str(), encoding);
    }
    // Printed with TinyXML's default layout into a temporary file renamed over name (disk only,
    // no localisation). False, and logged, when it cannot be written; the old file stays whole.
    bool SaveFile(const char* name) const;
    bool SaveFile(const std::string& name) const { return SaveFile(name.c_str()); }
    bool SaveFile() const { return SaveFile(Value()); }
};

// Elements open inside one another at most this deep; the parsers recurse once per level, so a
// deeper document is refused before it is parsed.
constexpr int MAX_NESTING = Platform::XML_MAX_NESTING;
// Attributes of one element at most: TinyXML searches those already read for each new one, so
// its parse grows with the square of the count.
constexpr int MAX_ATTRIBUTES = Platform::XML_MAX_ATTRIBUTES;
// Why the text is refused before it is parsed, or null (Platform::XmlMarkupProblem).
const char* MarkupProblem(const char* text, size_t size);
// Whether MarkupProblem finds a reason.
bool IsNestedTooDeeply(const char* text, size_t size);
// TinyXML's parse of text after MarkupProblem: false with the reason (and the document's error
// set) when it is refused or does not parse.
bool ParseChecked(::TiXmlDocument& document, const std::string& text, std::string& reason,
                  TiXmlEncoding encoding = TIXML_DEFAULT_ENCODING);

// rapidxml's parse<0> of a zero-terminated text, refusing what MarkupProblem refuses with
// rapidxml::parse_error as a malformed document.
void ParseDocument(rapidxml::xml_document<char>& document, char* text);

// Empties the document, names it and loads it with encoding detection; test the result
// through the document (Error, RootElement).
void LoadDocument(TiXmlDocument& document, const std::string& name);

bool ElemHasAttr(const TiXmlElement* element, const std::string& name);
std::string ElemStringAttr(const TiXmlElement* element, const std::string& name);
std::string ElemStringAttrOr(const TiXmlElement* element, const std::string& name, const std::string& fallback);
// Plain decimal digits (StringToInt: a leading "0" gives 0).
int32_t ElemIntAttr(const TiXmlElement* element, const std::string& name);
int32_t ElemIntAttrOr(const TiXmlElement* element, const std::string& name, int32_t fallback);
// "%f" scan; unparsable text gives 0.
float ElemFloatAttr(const TiXmlElement* element, const std::string& name);
float ElemFloatAttrOr(const TiXmlElement* element, const std::string& name, float fallback);
// True only for "true" or "1".
bool ElemBoolAttr(const TiXmlElement* element, const std::string& name);
bool ElemBoolAttrOr(const TiXmlElement* element, const std::string& name, bool fallback);
// "%d" scan into out when present; out untouched and false when absent.
bool ElemReadIntAttr(const TiXmlElement* element, const std::string& name, int32_t& out);
void ElemSetStringAttr(TiXmlElement* element, const std::string& name, const std::string& value);
void ElemSetIntAttr(TiXmlElement* element, const std::string& name, int32_t value);
// "%f": six digits after the point.
void ElemSetFloatAttr(TiXmlElement* element, const std::string& name, float value);
// "true" or "false".
void ElemSetBoolAttr(TiXmlElement* element, const std::string& name, bool value);

// rapidxml nodes; attribute names compare with case.
typedef rapidxml::xml_node<char> Node;
bool NodeHasAttr(const Node* node, const std::string& name);
std::string NodeStringAttr(const Node* node, const std::string& name);
std::string NodeStringAttrOr(const Node* node, const std::string& name, const std::string& fallback);
int32_t NodeIntAttr(const Node* node, const std::string& name);
int32_t NodeIntAttrOr(const Node* node, const std::string& name, int32_t fallback);
float NodeFloatAttr(const Node* node, const std::string& name);
float NodeFloatAttrOr(const Node* node, const std::string& name, float fallback);
bool NodeBoolAttr(const Node* node, const std::string& name);
bool NodeBoolAttrOr(const Node* node, const std::string& name, bool fallback);
bool NodeReadIntAttr(const Node* node, const std::string& name, int32_t& out);
bool NodeReadFloatAttr(const Node* node, const std::string& name, float& out);
bool NodeReadStringAttr(const Node* node, const std::string& name, std::string& out);
// StringToBool of the value into out when present ("true" or "1"; an empty value is false);
// out untouched and false when absent.
bool NodeTryBoolAttr(const Node* node, const std::string& name, bool& out);
// "#RRGGBB[AA]" or "r;g;b;a".
Color NodeColorAttr(const Node* node, const std::string& name);
Color NodeColorAttrOr(const Node* node, const std::string& name, const Color& fallback);
} // namespace Xml
