/*
 * Turns rich text source into measured lines of styled words and draws them, grouping digits on
 * the way. Layout substitutes variables in a copy of the source, BuildLines cuts it at line feeds,
 * and AddParagraph feeds the parsed segments to the last line, opening new lines for whatever
 * AddSegment hands back. Sizes are summed from widths stored in the words, so a new style or space
 * width needs a new measurement. Measuring and drawing share the global state of the text printer:
 * current font, extra space width and glyph buffer. The y axis points up, so following lines have
 * smaller y.
 */
#include "resources/TText.h"

#include "Core/Localization.h"
#include "Core/Utf8.h"
#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"
#include "render/RenderDeviceInterface.h"
#include "resources/DigitGrouping.h"
#include "render/DrawFunctions.h"
#include "resources/TextPrinting.h"

#include <algorithm>
#include <cmath>

namespace
{
// The indices of the result are characters, not bytes, as the digit runs need.
std::vector<int32_t> CodePoints(const std::string& text)
{
    std::vector<int32_t> codes;
    uint32_t position = 0;
    while (position < text.size())
    {
        codes.push_back(Utf8::Next(text, position));
    }
    return codes;
}

// Rounds towards minus infinity: -0.5 gives -1, where a plain cast gives 0.
int FloorToInt(float value)
{
    return int(std::floor(value));
}
} // namespace

// The decimal separator counts as a digit, so with a point as separator "12.5" stays one run. Only
// the first code point of the separator is compared.
bool IsDigitChar(int32_t code)
{
    if (code >= '0' && code <= '9')
        return true;
    const std::string decimal = GetDecimalSeparator();
    if (decimal.empty())
        return false;
    uint32_t position = 0;
    return code == Utf8::Next(decimal, position);
}

std::vector<std::pair<int, int>> FindDigitRunsInText(const std::string& text, bool skipMarkup)
{
    std::vector<std::pair<int, int>> runs;
    const std::vector<int32_t> codes = CodePoints(text);
    int start = -1;
    bool isSkipping = false;
    for (int n = 0; n < int(codes.size()); ++n)
    {
        const int32_t c = codes[n];
        if (isSkipping)
        {
            if (c != '}')
                continue;
            isSkipping = false;
        }
        else if (skipMarkup && c == '{')
        {
            // An opening brace ends a run before the skipping starts: with skipMarkup
            // "ab1234{c5}6" gives [2, 6) and [10, 11).
            if (start >= 0)
                runs.emplace_back(start, n);
            start = -1;
            isSkipping = true;
            continue;
        }
        if (IsDigitChar(c))
        {
            if (start < 0)
                start = n;
        }
        else if (start >= 0)
        {
            runs.emplace_back(start, n);
            start = -1;
        }
    }
    // A run that reaches the end of the text has no later character to close it.
    if (start >= 0)
        runs.emplace_back(start, int(codes.size()));
    return runs;
}

std::string GroupThousands(const std::string& number)
{
    const std::string decimal = GetDecimalSeparator();
    const std::string separator = GetThousandsSeparator();
    int p = Utf8::Length(number);
    const size_t found = number.find(decimal);
    // Only the digits before the decimal separator are grouped; p is their count in characters.
    if (found != std::string::npos)
        p = Utf8::Length(number.substr(0, found));
    std::string result = number;
    // Goes from right to left, so an insertion leaves the smaller positions valid. "1234567" has p
    // = 7 and gets separators before characters 4 and 1: "1,234,567" with a comma. With three
    // digits the first position is 0 and nothing is inserted.
    for (int position = p - 3; position > 0; position -= 3)
    {
        result = Utf8::Insert(result, position, separator);
    }
    return result;
}

std::string GroupDigitsInText(const std::string& text, bool skipMarkup)
{
    if (!IsDigitGrouping())
        return text;
    std::string result = text;
    const auto runs = FindDigitRunsInText(text, skipMarkup);
    // Last run first: grouping lengthens the text, which would shift the positions of the runs
    // behind it.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run)
    {
        const std::string grouped = GroupThousands(Utf8::Substring(result, uint32_t(run->first), run->second - run->first));
        result = Utf8::Erase(result, uint32_t(run->first), run->second - run->first);
        result = Utf8::Insert(result, run->first, grouped);
    }
    return result;
}

TWord::TWord(const std::string& text, const std::string& attributes, const TextStyle* style)
{
    if (style)
        _style = *style;
    // The attributes are applied on top of the copied style, and both must be settled before
    // Measure reads the font and scale.
    if (!attributes.empty())
        ParseTextAttributes(attributes, _style);
    _text = IsDigitGrouping() ? GroupDigitsInText(text, true) : text;
    Measure();
}

void TWord::ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle)
{
    TElement::ReplaceStyle(oldStyle, newStyle);
    Measure();
}

void TWord::Measure()
{
    // A word whose font is not there takes no room in its line; the check comes before the font
    // pointer is used below.
    if (!Render::HasFont(_style.font.GetName()))
    {
        _width = 0;
        _height = 0;
        return;
    }
    const Render::BitmapFontImpl* font = _style.font.GetFont();
    // The space width is global and read while the string is measured. It goes back to 0 at the
    // end, or the next string measured anywhere would be stretched too.
    Render::SetExtraSpaceWidth(_extraSpace);
    // The whole-pixel string width is scaled, then floored: 101 pixels at x scale 0.5 give 50.
    _width = int16_t(FloorToInt(_style.GetXScale() * float(Render::GetStringWidth(_text, _style.font))));
    const int lineHeight = int(float(font->lineHeight) * font->scale);
    // The shift is added after scaling: a line height of 30 at y scale 0.5 with shift 3 gives 18.
    _height = int16_t(FloorToInt(float(lineHeight) * _style.GetYScale() + float(_style.shift)));
    Render::SetExtraSpaceWidth(0);
}

void TWord::Draw(float x, float y)
{
    if (!Render::device)
        return;
    Render::BindFont(_style.font);
    Render::device->PushMatrix();
    // Translating before scaling keeps the shift in unscaled pixels, as in Measure.
    Render::device->Translate(math::Vector3(x, y + float(_style.shift), 0));
    Render::device->Scale(_style.GetXScale(), _style.GetYScale(), 1);
    Render::SetExtraSpaceWidth(_extraSpace);
    // LayoutString gets no colour here and bakes the device's current one into the vertices, so it
    // has to run between BeginColor and EndColor.
    Render::BeginColor(_style.color);
    Render::LayoutString(_text);
    Render::EndColor();
    Render::SetExtraSpaceWidth(0);
    const int count = Render::GetPrintedGlyphCount();
    // The glyphs lie one after another in the shared buffer, six vertices each, so one call draws
    // the word. It must come before another layout overwrites them.
    if (count > 0)
        Render::device->DrawTriangles(Render::GetPrintedGlyph(0), unsigned(count * 6));
    Render::device->PopMatrix();
}

void TWord::GetCharPositions(int x, int y, std::vector<IPoint>& positions, std::vector<std::string>* characters) const
{
    // The width call in the loop names no font and measures with the current one.
    Render::BindFont(_style.font);
    float advance = 0;
    uint32_t position = 0;
    while (position < _text.size())
    {
        const uint32_t start = position;
        Utf8::Next(_text, position);
        const std::string character = _text.substr(start, position - start);
        // The sum is kept unscaled and rounded afresh for each character, so the rounding errors
        // do not add up.
        positions.emplace_back(x + math::Round(advance * _style.GetXScale()), y);
        if (characters)
            characters->push_back(character);
        advance += float(Render::GetStringWidth(character));
    }
}

// Takes over only the style; the line starts without words and is filled by AddSegment.
TLine::TLine(const std::string&, const std::string&, const TextStyle* style)
{
    if (style)
        _style = *style;
}

void TLine::Draw(float x, float baselineY)
{
    for (TWord& word : _words)
    {
        const Render::BitmapFontImpl* font = word.Style().font.GetFont();
        float drop = 0;
        // A word is drawn from its bottom edge, so it is lowered by the part of the line below the
        // baseline: line height 30 and ascent 22 at scale 1 give 8. Words in different fonts thus
        // share one baseline.
        if (font)
            drop = float(font->lineHeight - font->ascent) * font->scale * _style.GetYScale();
        word.Draw(x, baselineY - drop);
        x += float(word.GetWidth());
    }
}

void TLine::ReplaceStyle(const TextStyle& oldStyle, const TextStyle& newStyle)
{
    for (TWord& word : _words)
        word.ReplaceStyle(oldStyle, newStyle);
    TElement::ReplaceStyle(oldStyle, newStyle);
}

IPoint TLine::GetSize() const
{
    // A line without words still has the height of its font, which keeps blank lines visible as
    // gaps.
    if (_words.empty())
    {
        const Render::BitmapFontImpl* font = _style.font.GetFont();
        return IPoint(0, font ? int(float(font->lineHeight) * font->scale) : 0);
    }
    IPoint size(0, 0);
    for (const TWord& word : _words)
    {
        size.x += word.GetWidth();
        size.y = std::max(size.y, word.GetHeight());
    }
    return size;
}

void TLine::Invalidate()
{
    for (TWord& word : _words)
        word.Invalidate();
}

// The largest ascent among the words, without the y scale of the style; TText::Draw multiplies
// that in. 0 for a line without words.
float TLine::GetAscent() const
{
    float ascent = 0;
    for (const TWord& word : _words)
    {
        const Render::BitmapFontImpl* font = word.Style().font.GetFont();
        if (font)
            ascent = std::max(ascent, float(font->ascent) * font->scale);
    }
    return ascent;
}

std::string TLine::GetText() const
{
    std::string text;
    for (const TWord& word : _words)
        text += word.GetText();
    return text;
}

void TLine::SetExtraSpace(int8_t extra)
{
    _extraSpace = extra;
    for (TWord& word : _words)
    {
        word.SetExtraSpace(extra);
        // Setting the extra space does not change the stored width, so each word is measured
        // again.
        word.Measure();
    }
}

void TLine::GetCharPositions(int x, int y, std::vector<IPoint>& positions, std::vector<std::string>* characters) const
{
    for (const TWord& word : _words)
    {
        word.GetCharPositions(x, y, positions, characters);
        x += word.GetWidth();
    }
}

// Breaks greedily, adding pieces until one passes the width. With width 100, "aaa bbb ccc" in
// pieces of 40, 45 and 45 pixels leaves "aaa bbb" here and "ccc" in the remainder. An exact fit
// still counts as fitting.
bool TLine::AddSegment(const std::string& text, const std::string& attributes, const TextStyle& base,
                       std::string* remainder)
{
    TextStyle style = base;
    if (!attributes.empty())
        ParseTextAttributes(attributes, style);
    if (text.empty())
        return true;
    if (style.width == 0 || !remainder)
    {
        _words.emplace_back(text, std::string(), &style);
        return true;
    }
    const bool ignoreSpaces = Core::Localization::GetFlag();
    const int lineWidth = GetSize().x;
    int accumulated = 0;
    size_t position = 0;
    while (true)
    {
        size_t next;
        // With the flag set, a line may break after any character; otherwise only at a space.
        if (ignoreSpaces)
        {
            uint32_t p = uint32_t(position);
            Utf8::Next(text, p);
            next = p;
        }
        else
        {
            // Searching from position + 1 passes over the space that starts this piece, so each
            // later piece carries its leading space and that space is measured.
            next = text.find(' ', position + 1);
            if (next == std::string::npos)
                next = text.size();
        }
        const std::string piece = text.substr(position, next - position);
        accumulated += FloorToInt(float(Render::GetStringWidth(piece, style.font)) * style.GetXScale());
        // Such a segment stays on the current line whole, even past the width, so it is not parted
        // from the text before it.
        if (attributes == "punctuation")
        {
            _words.emplace_back(text, std::string(), &style);
            return true;
        }
        if (style.width < lineWidth + accumulated)
        {
            if (position > 0)
            {
                _words.emplace_back(text.substr(0, position), std::string(), &style);
                // The space at the break is dropped, so the next line does not begin with it.
                if (!ignoreSpaces && text[position] == ' ')
                    ++position;
                *remainder = text.substr(position);
                return false;
            }
            // Not even the first piece fits behind the existing words, so the whole segment moves
            // on. On an empty line it is kept however wide it is; otherwise the caller would open
            // new lines forever.
            if (!_words.empty())
            {
                *remainder = text;
                return false;
            }
        }
        position = next;
        if (position + 1 >= text.size())
        {
            _words.emplace_back(text, std::string(), &style);
            return true;
        }
    }
}

void TText::Layout()
{
    if (!_isDirty)
        return;
    _isDirty = false;
    _lines.clear();
    // The source itself keeps its variable names, so a later layout can put in new values.
    std::string working = _source;
    _hasVariables = SubstituteTextVariables(working, &_cache);
    if (_hasVariables)
        Register();
    BuildLines(working);
}

// Appends to the lines, so the caller clears them first. A final line feed adds no line: "a\n"
// gives one paragraph, while "a\n\nb" gives three, the middle one blank.
void TText::BuildLines(const std::string& text)
{
    size_t start = 0;
    while (start < text.size())
    {
        const size_t lineFeed = text.find('\n', start);
        if (lineFeed == std::string::npos)
        {
            AddParagraph(text.substr(start), std::string(), _style);
            break;
        }
        AddParagraph(text.substr(start, lineFeed - start), std::string(), _style);
        start = lineFeed + 1;
    }
    // Empty text still gets one line, so it has a height and Draw can use the first line.
    if (_lines.empty())
        _lines.emplace_back(std::string(), std::string(), &_style);
    if (_style.align == 3)
        Justify();
}

void TText::AddParagraph(const std::string& text, const std::string& attributes, const TextStyle& base)
{
    TextStyle style = base;
    if (!attributes.empty())
        ParseTextAttributes(attributes, style);
    const std::vector<TextSegment> segments = ParseTextMarkup(TrimText(text));
    _lines.emplace_back(std::string(), std::string(), &style);
    for (const TextSegment& segment : segments)
    {
        std::string remainder;
        bool isDone = _lines.back().AddSegment(segment.text, segment.attributes, style, &remainder);
        // The rest is laid out with the attributes of its segment, so a wrapped span keeps its
        // style. Each new line is empty and takes at least one piece, which ends the loop.
        while (!isDone && !remainder.empty())
        {
            const std::string rest = TrimText(remainder);
            remainder.clear();
            _lines.emplace_back(std::string(), std::string(), &style);
            isDone = _lines.back().AddSegment(rest, segment.attributes, style, &remainder);
        }
    }
}

void TText::Justify()
{
    if (_style.align != 3 || _style.width <= 0)
        return;
    // The last line keeps its natural width; writing i + 1 avoids an unsigned wrap when there are
    // no lines.
    for (size_t i = 0; i + 1 < _lines.size(); ++i)
    {
        int spaces = 0;
        for (int32_t code : CodePoints(_lines[i].GetText()))
        {
            if (Render::IsSpaceChar(code))
                ++spaces;
        }
        if (spaces > 0)
            _lines[i].SetExtraSpace(int8_t((_style.width - _lines[i].GetSize().x) / spaces));
    }
}

// Widest line by the sum of the heights, taken from the lines as last laid out; it does not lay
// out a dirty text.
IPoint TText::GetSize() const
{
    IPoint size(0, 0);
    for (const TLine& line : _lines)
    {
        const IPoint lineSize = line.GetSize();
        size.x = std::max(size.x, lineSize.x);
        size.y += lineSize.y;
    }
    return size;
}

void TText::Draw(float x, float y)
{
    if (_lines.empty())
        return;
    Layout();
    const IPoint size = GetSize();
    const float yScale = _style.GetYScale();
    float top = y;
    // With y pointing up, the top edge lies above the anchor by the full height, half of it, or
    // the first ascent, which puts the first baseline at y.
    if (_style.valign == 1)
        top = y + float(size.y);
    else if (_style.valign == 2)
        top = y + float(size.y / 2);
    else if (_style.valign == 3)
        top = y + _lines.front().GetAscent() * yScale;
    float step = _lines.front().GetAscent() * yScale;
    float running = top;
    for (size_t i = 0; i < _lines.size(); ++i)
    {
        const int width = _lines[i].GetSize().x;
        float lineX = x;
        if (_style.align == 1)
            lineX = x - float(width);
        else if (_style.align == 2)
            lineX = x - float(width / 2);
        running -= step;
        _lines[i].Draw(lineX, running);
        // The distance between baselines is what lies below this one plus the next ascent: height
        // 30, ascent 22 and next ascent 26 at scale 1 give 30 - (22 - 26) = 34.
        if (i + 1 < _lines.size())
            step = float(_lines[i].GetSize().y) - (_lines[i].GetAscent() - _lines[i + 1].GetAscent()) * yScale;
    }
}

// Positions are relative to the anchor passed to Draw, with y at the bottom of each line. Two
// lines of 30 with valign 1 start from 60 and give 30 and 0.
void TText::GetCharPositions(std::vector<IPoint>& positions, std::vector<std::string>* characters) const
{
    const IPoint size = GetSize();
    int y = 0;
    if (_style.valign == 1)
        y += size.y;
    else if (_style.valign == 2)
        y += size.y / 2;
    for (const TLine& line : _lines)
    {
        const IPoint lineSize = line.GetSize();
        int x = 0;
        if (_style.align == 1)
            x = -lineSize.x;
        else if (_style.align == 2)
            x = -lineSize.x / 2;
        y -= lineSize.y;
        line.GetCharPositions(x, y, positions, characters);
    }
}
