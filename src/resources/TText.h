#pragma once

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "resources/BitmapFont.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

class TiXmlElement;

// The attributes of a run of rich text. The scale is an index into the process-wide table of
// (x, y) scale pairs, so a style stays a few bytes. Copied by value.
struct TextStyle
{
    TextStyle();

    float GetXScale() const;
    float GetYScale() const;
    // The style attributes of one XML element ("font", "scale", "xScale", "yScale", "shift",
    // "width", "color", "align", "valign"); absent ones keep their value, the scale is always set.
    void Read(const TiXmlElement* element);

    bool operator==(const TextStyle& other) const;
    bool operator!=(const TextStyle& other) const { return !(*this == other); }

    Color color = Color(255, 255, 255, 255);
    Render::FontId font;
    uint8_t scale = 0;
    int16_t width = 0; // wrap width in pixels; 0 does not wrap
    int16_t shift = 0; // vertical offset of the glyphs
    uint8_t align = 2; // 0 left, 1 right, 2 center, 3 width
    uint8_t valign = 0; // 0 top, 1 bottom, 2 center, 3 baseline
};

// Index of the first equal pair, else the pair appended. The index is one byte: once 256 pairs
// exist, a further new pair is logged and gets entry 0, (1, 1).
uint8_t FindOrAddTextScale(float xScale, float yScale);
size_t GetTextScaleCount();
// Drops the entries from count on (never entry 0); for tests that fill the table.
void TruncateTextScaleTable(size_t count);

// One unit of markup parsing: the attribute text of a span (empty for plain text) and its text.
struct TextSegment
{
    std::string attributes;
    std::string text;
};

std::vector<TextSegment> ParseTextMarkup(const std::string& text);
void ParseTextAttributes(const std::string& attributes, TextStyle& style);
// Replaces "#name#" by game-state values (through the cache when given) and "%id%" by the source
// of the registry's text of that id; "##" and "%%" give one character. True when variables were
// found.
bool SubstituteTextVariables(std::string& text, std::map<std::string, std::string>* cache);
// Without leading and trailing tab, line feed, vertical tab, form feed, carriage return, space.
std::string TrimText(const std::string& text);

// Digit grouping with the thousands and decimal separators of resources/DigitGrouping.h.
bool IsDigitChar(int32_t code);
// Code point ranges [start, end) of digit runs; with skipMarkup the inside of braces is skipped.
std::vector<std::pair<int, int>> FindDigitRunsInText(const std::string& text, bool skipMarkup);
std::string GroupThousands(const std::string& number);
std::string GroupDigitsInText(const std::string& text, bool skipMarkup);

// Base of the rich text elements. Held by value: a line owns its words, a text its lines.
class TElement
{
  public:
    TElement() = default;
    explicit TElement(const TextStyle& style) : _style(style) {}
    virtual ~TElement() = default;
    TElement(const TElement&) = default;
    TElement& operator=(const TElement&) = default;

    virtual void Draw(float x, float y) = 0;
    virtual void ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle);
    virtual TextStyle* GetStyle() { return &_style; }
    virtual IPoint GetSize() const = 0;
    virtual void Invalidate() = 0;

    const TextStyle& Style() const { return _style; }

  protected:
    TextStyle _style;
};

// One run of text in one style, measured when made.
class TWord final : public TElement
{
  public:
    TWord(const std::string& text, const std::string& attributes, const TextStyle* style);

    void Draw(float x, float y) override;
    void ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle) override;
    IPoint GetSize() const override { return IPoint(_width, _height); }
    void Invalidate() override {}

    void Measure();
    void SetExtraSpace(int8_t extra) { _extraSpace = extra; }
    void GetCharPositions(int x, int y, std::vector<IPoint>& positions, std::vector<std::string>* characters) const;
    const std::string& GetText() const { return _text; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetExtraSpace() const { return _extraSpace; }

  private:
    std::string _text;
    int16_t _width = 0;
    int16_t _height = 0;
    int8_t _extraSpace = 0;
};

// The words of one line, left to right, in the style of its paragraph.
class TLine final : public TElement
{
  public:
    TLine(const std::string& text, const std::string& attributes, const TextStyle* style);

    void Draw(float x, float baselineY) override;
    void ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle) override;
    IPoint GetSize() const override;
    void Invalidate() override;

    // False when the line is full; the part that did not fit is then in the remainder.
    bool AddSegment(const std::string& text, const std::string& attributes, const TextStyle& style,
                    std::string* remainder);
    float GetAscent() const;
    std::string GetText() const;
    void SetExtraSpace(int8_t extra);
    void GetCharPositions(int x, int y, std::vector<IPoint>& positions, std::vector<std::string>* characters) const;
    const std::vector<TWord>& GetWords() const { return _words; }

  private:
    std::vector<TWord> _words;
    int8_t _extraSpace = 0;
};

// The engine's rich text: UTF-8 source with brace markup, "#variables#" and "%text ids%", laid
// out into lines of styled runs. A text that uses variables registers with the resource registry
// as a live text and is laid out again when a variable changes. Main thread.
class TText final : public TElement
{
  public:
    TText();
    TText(const std::string& text, const std::string& attributes = std::string(), const TextStyle* style = nullptr);
    TText(const char* text, const std::string& attributes = std::string(), const TextStyle* style = nullptr)
        : TText(std::string(text), attributes, style)
    {
    }
    explicit TText(const TiXmlElement& element);
    TText(const TText& other);
    TText& operator=(const TText& other);
    ~TText() override;

    // Draws with the top edge (by valign) at y; x is the anchor of the alignment.
    void Draw(float x, float y) override;
    void ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle) override;
    IPoint GetSize() const override;
    void Invalidate() override;

    void Layout();
    void AddParagraph(const std::string& text, const std::string& attributes, const TextStyle& style);
    void Justify();
    void SetVariable(const std::string& name, const std::string& value);
    void GetCharPositions(std::vector<IPoint>& positions, std::vector<std::string>* characters = nullptr) const;
    // The text as shown: markup removed, variables substituted, a line feed per line break.
    std::string ToString();

    const std::string& GetSourceText() const { return _source; }
    // The attribute text the text was made with (a text table's style column).
    const std::string& GetAttributes() const { return _attributes; }
    // Counts the replacements of the contents; a holder compares it to redo its layout.
    int GetVersion() const { return _version; }
    const std::vector<TLine>& GetLines() const { return _lines; }
    bool HasVariables() const { return _hasVariables; }
    bool IsDirty() const { return _isDirty; }
    bool IsRegistered() const { return _isRegistered; }

  private:
    void BuildLines(const std::string& text);
    void Register();

    std::vector<TLine> _lines;
    std::string _source;
    std::string _attributes;
    std::map<std::string, std::string> _cache;
    bool _hasVariables = false;
    bool _isDirty = false;
    bool _isRegistered = false;
    int _version = 0;
};
typedef boost::shared_ptr<TText> TTextPtr;
