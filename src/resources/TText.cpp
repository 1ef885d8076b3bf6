/*
 * Turns text with inline markup and variable references into styled lines, and keeps that result
 * in step when variables or styles change. Source text is trimmed, has its "#name#" and "%id%"
 * references replaced, and is then cut into segments that each carry an attribute string. Styles
 * hold an index into one scale table shared by the whole program, so scales are added through that
 * table and not stored per style. A text that used variables registers itself with the resource
 * registry, remembers the values in a cache, and is marked dirty when one of them changes.
 */
#include "resources/TText.h"

#include "Core/IGameInfo.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "resources/ResourceRegistry.h"

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>

#include <algorithm>
#include <utility>

namespace
{
// Horizontal and vertical factor of each scale in use; a style refers to an entry by its position,
// so entries must not be reordered.
typedef std::vector<std::pair<float, float>> ScaleTable;

// Entry 0 is scale 1 in both directions. FindOrAddTextScale falls back to it and
// TruncateTextScaleTable keeps it, so it must stay first.
ScaleTable& TextScaleTable()
{
    static ScaleTable table = [] {
        ScaleTable t;
        t.reserve(20);
        t.emplace_back(1.0f, 1.0f);
        return t;
    }();
    return table;
}

const char* const PUNCTUATION = ",:;-.?!";

// Position of the next brace of that kind at or after `from` that no backslash precedes.
size_t FindBrace(const std::string& text, char brace, size_t from)
{
    size_t position = text.find(brace, from);
    while (position != std::string::npos && position > 0 && text[position - 1] == '\\')
    {
        // An escaped brace is ordinary text, so the search goes on behind it. In "a\{b{" the brace
        // at 2 is passed over and the one at 4 is returned.
        position = text.find(brace, position + 1);
    }
    return position;
}

// The four braces of the next span from `start`; false when there is none.
bool FindTextMarkup(const std::string& text, size_t start, size_t braces[4])
{
    braces[0] = FindBrace(text, '{', start);
    // Having no opening brace is the normal end of the markup, so nothing is logged; an opening
    // brace that is never closed is logged as a syntax error.
    if (braces[0] == std::string::npos)
        return false;
    braces[1] = FindBrace(text, '}', braces[0] + 1);
    if (braces[1] == std::string::npos)
    {
        WriteError("Syntax error in \"" + text + "\"");
        return false;
    }
    braces[2] = FindBrace(text, '{', braces[1] + 1);
    if (braces[2] == std::string::npos)
        return false;
    braces[3] = FindBrace(text, '}', braces[2] + 1);
    if (braces[3] == std::string::npos)
    {
        WriteError("Syntax error in \"" + text + "\"");
        return false;
    }
    return true;
}

// Plain text as segments: every punctuation character becomes a segment of its own, attributes
// "punctuation", which the line breaker keeps with the text before it. Plain text that still holds
// a brace (an unclosed span, shown as written) stays one segment: the markup put around its
// punctuation would pair with that brace, and "{color=255;0;0;255}red" would lose its start. A lone
// closing brace opens nothing, so its text is split as any other.
void WrapPunctuation(const std::string& text, std::vector<TextSegment>& segments)
{
    if (text.find_first_of(PUNCTUATION) == std::string::npos || FindBrace(text, '{', 0) != std::string::npos)
    {
        segments.push_back(TextSegment{std::string(), text});
        return;
    }
    std::string wrapped = text;
    size_t position = wrapped.find_first_of(PUNCTUATION);
    while (position != std::string::npos)
    {
        // "Hi, you" becomes "Hi{punctuation},{} you", which the parse below cuts into "Hi", ","
        // and " you".
        const std::string replacement = std::string("{punctuation}") + wrapped[position] + "{}";
        wrapped.replace(position, 1, replacement);
        // Resumes behind the inserted markup. In "Hi, you" the comma at 2 grows to 16 characters,
        // so the search goes on at 18; resuming at the same place would find the same comma again
        // without end.
        position = wrapped.find_first_of(PUNCTUATION, position + replacement.size());
    }
    // ParseTextMarkup and this function call each other. In the example "Hi" and " you" come back
    // here, hold no punctuation and leave at the first test, which ends the recursion.
    for (TextSegment& segment : ParseTextMarkup(wrapped))
    {
        segments.push_back(std::move(segment));
    }
}

void RemoveBraceEscapes(std::string& text)
{
    size_t i = 0;
    while (i < text.size())
    {
        if (text[i] == '\\')
        {
            if (i + 1 < text.size() && (text[i + 1] == '{' || text[i + 1] == '}'))
            {
                // The brace moves into the place of the backslash, and the increment below then
                // steps over it.
                text.erase(i, 1);
            }
            else
            {
                return;
            }
        }
        ++i;
    }
}

// The numbers match the order of the names in TextStyle::Read. Any value other than the three
// tested, "center" included, gives 2, whereas Read leaves the style as it was on an unknown name.
uint8_t AlignOf(const std::string& value)
{
    if (value == "left")
        return 0;
    if (value == "right")
        return 1;
    if (value == "width")
        return 3;
    return 2;
}

// Same scheme as AlignOf: 2 stands for "center" and for any name not tested here.
uint8_t ValignOf(const std::string& value)
{
    if (value == "top")
        return 0;
    if (value == "bottom")
        return 1;
    if (value == "baseline")
        return 3;
    return 2;
}

// One "#" or "%" pass; lookup gives the replacement of a name and tells whether it has variables.
template <class Lookup> bool SubstitutePass(std::string& text, char mark, Lookup lookup)
{
    bool hasVariables = false;
    size_t position = text.find(mark);
    while (position != std::string::npos)
    {
        const size_t partner = text.find(mark, position + 1);
        // A mark without a partner is left in the text as written.
        if (partner == std::string::npos)
            break;
        // A doubled mark stands for the character itself. "50%% off" loses one mark and becomes
        // "50% off", and the search goes on behind the one that is left.
        if (partner == position + 1)
        {
            text.erase(position, 1);
            position = text.find(mark, position + 1);
            continue;
        }
        bool referenceHasVariables = false;
        const std::string value = lookup(text.substr(position + 1, partner - position - 1), referenceHasVariables);
        text.replace(position, partner - position + 1, value);
        // One reference with variables is enough to make the whole pass report them.
        hasVariables = hasVariables || referenceHasVariables;
        position = text.find(mark, position + value.size() + 1);
    }
    return hasVariables;
}
} // namespace

// Gives the index of a scale, adding it when it is new. Factors are compared exactly, so 0.5 and
// 0.5001 take two entries.
uint8_t FindOrAddTextScale(float xScale, float yScale)
{
    ScaleTable& table = TextScaleTable();
    for (size_t i = 0; i < table.size(); ++i)
    {
        if (table[i].first == xScale && table[i].second == yScale)
            return uint8_t(i);
    }
    // The index must fit in a uint8_t; a 257th entry would get index 256, which wraps to 0.
    if (table.size() >= 256)
    {
        LogWarning("Text scale (" + FloatToString(xScale) + ", " + FloatToString(yScale) +
                   "): the scale table is full, scale 1 is used");
        return 0;
    }
    table.emplace_back(xScale, yScale);
    return uint8_t(table.size() - 1);
}

size_t GetTextScaleCount()
{
    return TextScaleTable().size();
}

// Drops the scales added after the table had `count` entries, a number taken earlier from
// GetTextScaleCount. Styles that hold a dropped index must not be used afterwards, because the
// scale getters index the table unchecked.
void TruncateTextScaleTable(size_t count)
{
    ScaleTable& table = TextScaleTable();
    // The clamp keeps entry 0 even for a count of 0, and stops a count above the present size from
    // adding entries with scale 0.
    table.resize(std::max<size_t>(1, std::min(count, table.size())));
}

TextStyle::TextStyle()
{
    // Makes sure the table exists before the first style does, so a style with static lifetime is
    // also destroyed before the table.
    TextScaleTable();
}

float TextStyle::GetXScale() const
{
    return TextScaleTable()[scale].first;
}

float TextStyle::GetYScale() const
{
    return TextScaleTable()[scale].second;
}

bool TextStyle::operator==(const TextStyle& other) const
{
    // Comparing the scale index is enough, since FindOrAddTextScale gives equal factors the same
    // entry.
    return color.red == other.color.red && color.green == other.color.green && color.blue == other.color.blue &&
           color.alpha == other.color.alpha && font == other.font && scale == other.scale && width == other.width &&
           shift == other.shift && align == other.align && valign == other.valign;
}

// Attributes that are absent leave their fields alone, so a line can start from a copy of its
// parent's style. Scale is the exception: it starts from 1 here, and an element without scale
// attributes sets it to 1.
void TextStyle::Read(const TiXmlElement* element)
{
    if (!element)
        return;
    if (Xml::ElemHasAttr(element, "font"))
        font.Set(Xml::ElemStringAttr(element, "font"));
    float xScale = 1.0f;
    float yScale = 1.0f;
    if (Xml::ElemHasAttr(element, "scale"))
        xScale = yScale = ScanFloat(Xml::ElemStringAttr(element, "scale").c_str());
    // The single-direction attributes are read after "scale" and win over it wherever they stand
    // in the element: scale="2" yScale="1.5" gives 2 across and 1.5 down.
    if (Xml::ElemHasAttr(element, "xScale"))
        xScale = ScanFloat(Xml::ElemStringAttr(element, "xScale").c_str());
    if (Xml::ElemHasAttr(element, "yScale"))
        yScale = ScanFloat(Xml::ElemStringAttr(element, "yScale").c_str());
    scale = FindOrAddTextScale(xScale, yScale);
    if (Xml::ElemHasAttr(element, "shift"))
        shift = int16_t(ScanInt(Xml::ElemStringAttr(element, "shift").c_str()));
    if (Xml::ElemHasAttr(element, "width"))
        width = int16_t(ScanInt(Xml::ElemStringAttr(element, "width").c_str()));
    if (Xml::ElemHasAttr(element, "color"))
        color = Color(Xml::ElemStringAttr(element, "color"));
    // The position of a name is the value stored in the style, so the order must agree with
    // AlignOf and ValignOf.
    const std::string alignNames[4] = {"left", "right", "center", "width"};
    const std::string valignNames[4] = {"top", "bottom", "center", "baseline"};
    if (Xml::ElemHasAttr(element, "align"))
    {
        const std::string value = Xml::ElemStringAttr(element, "align");
        for (uint8_t i = 0; i < 4; ++i)
            if (value == alignNames[i])
                align = i;
    }
    if (Xml::ElemHasAttr(element, "valign"))
    {
        const std::string value = Xml::ElemStringAttr(element, "valign");
        for (uint8_t i = 0; i < 4; ++i)
            if (value == valignNames[i])
                valign = i;
    }
}

// Splits text into segments of the form "{attributes}text{}". "Go {width=5}now{} on" has its
// braces at 3, 11, 15 and 16 and gives "Go ", then "now" with "width=5", then " on" from position
// 17.
std::vector<TextSegment> ParseTextMarkup(const std::string& text)
{
    std::vector<TextSegment> segments;
    size_t position = 0;
    while (position < text.size())
    {
        size_t braces[4];
        if (!FindTextMarkup(text, position, braces))
        {
            WrapPunctuation(text.substr(position), segments);
            break;
        }
        if (braces[0] > position)
            WrapPunctuation(text.substr(position, braces[0] - position), segments);
        // Whatever stands between the third and fourth brace is dropped. Punctuation inside a span
        // is not split off, since its text does not go through WrapPunctuation.
        segments.push_back(TextSegment{text.substr(braces[0] + 1, braces[1] - braces[0] - 1),
                                       text.substr(braces[1] + 1, braces[2] - braces[1] - 1)});
        position = braces[3] + 1;
    }
    // Escapes are removed only after the splitting, because FindBrace needs the backslashes to
    // tell text braces from markup.
    for (TextSegment& segment : segments)
    {
        RemoveBraceEscapes(segment.text);
    }
    return segments;
}

// Applies "key=value" tokens in order, so later ones win: "scale=3 xScale=2" gives 2 and 3, while
// "xScale=2 scale=3" gives 3 and 3. Unknown keys are ignored.
void ParseTextAttributes(const std::string& attributes, TextStyle& style)
{
    std::vector<std::string> tokens;
    boost::split(tokens, attributes, boost::is_any_of(" \t\n\v\f\r"));
    float xScale = 1.0f;
    float yScale = 1.0f;
    for (const std::string& token : tokens)
    {
        std::vector<std::string> parts;
        boost::split(parts, token, boost::is_any_of("="));
        // Skips words without a value, such as "punctuation", and the empty tokens that
        // neighbouring blanks produce.
        if (parts.size() < 2)
            continue;
        const std::string& key = parts[0];
        const std::string& value = parts[1];
        if (key == "font")
            style.font.Set(value);
        else if (key == "scale")
            xScale = yScale = ScanFloat(value.c_str());
        else if (key == "xScale")
            xScale = ScanFloat(value.c_str());
        else if (key == "yScale")
            yScale = ScanFloat(value.c_str());
        else if (key == "shift")
            style.shift = int16_t(ScanInt(value.c_str()));
        else if (key == "color")
            style.color = Color(value);
        else if (key == "width")
            style.width = int16_t(ScanInt(value.c_str()));
        else if (key == "align")
            style.align = AlignOf(value);
        else if (key == "valign")
            style.valign = ValignOf(value);
    }
    style.scale = FindOrAddTextScale(xScale, yScale);
}

// Variables go first, so a "%id%" that arrives inside a variable's value is still replaced by the
// second pass. Returns true when the text depends on a variable, directly or through a referenced
// text, even if the value was empty.
bool SubstituteTextVariables(std::string& text, std::map<std::string, std::string>* cache)
{
    bool hasVariables = SubstitutePass(text, '#', [cache](const std::string& name, bool& isVariable) {
        isVariable = true;
        if (cache)
        {
            // A cached value wins over the game's, which is how a value given to SetVariable takes
            // effect.
            auto found = cache->find(name);
            if (found != cache->end())
                return found->second;
        }
        IGameInfo* game = IGameInfo::Instance();
        std::string value = game ? game->GetVariable(name, std::string()) : std::string();
        // Also stores the empty string used when there is no game, so later lookups return it
        // until the cache is cleared.
        if (cache)
            (*cache)[name] = value;
        return value;
    });
    const bool referencesHaveVariables = SubstitutePass(text, '%', [](const std::string& id, bool& isVariable) {
        const TText& referenced = Core::ResourceRegistry::Instance().GetText(id);
        // A text that quotes another one depends on the same variables, and so has to be
        // registered too.
        isVariable = referenced.HasVariables();
        return referenced.GetSourceText();
    });
    return hasVariables || referencesHaveVariables;
}

std::string TrimText(const std::string& text)
{
    const char* const blanks = "\t\n\v\f\r ";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Replaces field by field: a value equal to the old style's counts as inherited and follows the
// new style, and any other value is kept.
void TElement::ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle)
{
    if (_style.font == oldStyle.font)
        _style.font = newStyle.font;
    if (_style.shift == oldStyle.shift)
        _style.shift = newStyle.shift;
    const Color& c = _style.color;
    const Color& o = oldStyle.color;
    if (c.red == o.red && c.green == o.green && c.blue == o.blue && c.alpha == o.alpha)
        _style.color = newStyle.color;
    if (_style.width == oldStyle.width)
        _style.width = newStyle.width;
    if (_style.align == oldStyle.align)
        _style.align = newStyle.align;
    if (_style.valign == oldStyle.valign)
        _style.valign = newStyle.valign;
    // One index covers both factors, so they are compared separately and looked up again as a
    // pair. An element at (2, 1), with old style (1, 1) and new style (3, 3), ends at (2, 3).
    float xScale = _style.GetXScale();
    float yScale = _style.GetYScale();
    if (xScale == oldStyle.GetXScale())
        xScale = newStyle.GetXScale();
    if (yScale == oldStyle.GetYScale())
        yScale = newStyle.GetYScale();
    _style.scale = FindOrAddTextScale(xScale, yScale);
}

TText::TText() = default;

TText::TText(const std::string& text, const std::string& attributes, const TextStyle* style) : _attributes(attributes)
{
    // The given style is the base, and the attributes then override parts of it.
    if (style)
        _style = *style;
    if (!attributes.empty())
        ParseTextAttributes(attributes, _style);
    _source = TrimText(text);
    // Substitution works on a copy, so the source keeps its references and can be expanded again
    // with new values.
    std::string working = _source;
    if (SubstituteTextVariables(working, &_cache))
    {
        _hasVariables = true;
        Register();
    }
    BuildLines(working);
}

TText::TText(const TiXmlElement& element)
{
    _style.Read(&element);
    bool hasLines = false;
    for (const TiXmlElement* line = element.FirstChildElement("line"); line; line = line->NextSiblingElement("line"))
    {
        hasLines = true;
        TextStyle lineStyle = _style;
        lineStyle.Read(line);
        const TiXmlNode* child = line->FirstChild();
        // Only the first child node supplies the text; a line without one becomes an empty
        // paragraph.
        std::string text = child && child->Value() ? child->Value() : "";
        _source += text;
        if (SubstituteTextVariables(text, &_cache))
            _hasVariables = true;
        AddParagraph(text, std::string(), lineStyle);
    }
    // Without "line" children the element's own text forms a single paragraph.
    if (!hasLines)
    {
        const TiXmlNode* child = element.FirstChild();
        _source = TrimText(child && child->Value() ? child->Value() : "");
        std::string text = _source;
        if (SubstituteTextVariables(text, &_cache))
            _hasVariables = true;
        AddParagraph(text, std::string(), _style);
    }
    if (_hasVariables)
    {
        Register();
        // The values read during loading are forgotten and the text is marked dirty, so the next
        // substitution asks the game again.
        _cache.clear();
        _isDirty = true;
    }
}

TText::TText(const TText& other) : TText()
{
    *this = other;
}

TText& TText::operator=(const TText& other)
{
    // Without this test, self-assignment would clear the cache below and then copy it from itself,
    // already empty.
    if (this == &other)
        return *this;
    _style = other._style;
    _source = other._source;
    _attributes = other._attributes;
    _lines = other._lines;
    _isDirty = other._isDirty;
    _hasVariables = other._hasVariables;
    _cache.clear();
    if (_hasVariables)
    {
        _cache = other._cache;
        // The registration belongs to the object and not to its content: the registry is given
        // this object's address, so a copy has to register itself and the other's flag is not
        // copied.
        Register();
    }
    // Advances this object's own count instead of taking the other's, so each assignment from
    // another text changes it.
    ++_version;
    return *this;
}

TText::~TText()
{
    // The registry was given a plain pointer to this object, which must be withdrawn before the
    // object is gone.
    if (_isRegistered)
        Core::ResourceRegistry::Instance().UnregisterText(this);
}

void TText::Register()
{
    if (_isRegistered)
        return;
    Core::ResourceRegistry::Instance().RegisterText(this);
    _isRegistered = true;
}

void TText::ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle)
{
    for (TLine& line : _lines)
        line.ReplaceStyle(oldStyle, newStyle);
    TElement::ReplaceStyle(oldStyle, newStyle);
    _isDirty = true;
    Layout();
}

// Forgets the cached values, including those given through SetVariable. A text without variables
// has nothing that could change.
void TText::Invalidate()
{
    if (!_hasVariables)
        return;
    _cache.clear();
    _isDirty = true;
}

void TText::SetVariable(const std::string& name, const std::string& value)
{
    // While the text is dirty the value is stored for any name, since the cache may have been
    // emptied and cannot tell which names the text uses.
    if (_isDirty)
    {
        _cache[name] = value;
        return;
    }
    if (_hasVariables)
    {
        auto found = _cache.find(name);
        // A text that is up to date has cached the names it looked up; a name not found there does
        // not affect it, and no rebuild is asked for.
        if (found != _cache.end())
        {
            found->second = value;
            _isDirty = true;
        }
    }
}

std::string TText::ToString()
{
    // Brings the lines up to date before they are read, which is why this method is not const.
    Layout();
    std::string result;
    for (size_t i = 0; i < _lines.size(); ++i)
    {
        // The break goes between lines only, so the result has none at its end and is empty when
        // there are no lines.
        if (i > 0)
            result += "\n";
        result += _lines[i].GetText();
    }
    return result;
}
