/*
 * Lays strings out as textured quads in one shared glyph buffer, measures them, and prints them
 * with a scale and an alignment. LayoutString replaces the buffer and the last width, which the
 * getters and PrintString then read, so they describe the latest layout only. Measuring leaves the
 * buffer alone but uses the same space rules and the same global extra space width. The UTF-8
 * iterator at the end steps through a string by character.
 */
#include "resources/TextPrinting.h"

#include "Core/Localization.h"
#include "Core/Utf8.h"
#include "Core/math/Vector3.h"
#include "resources/BitmapFont.h"
#include "resources/DigitGrouping.h"

namespace Render
{
namespace
{
struct TextState
{
    // Two triangles, six vertices, for each glyph.
    Vertex glyphs[MAX_PRINTED_GLYPHS * 6];
    int glyphCount = 0;
    int lastWidth = 0;
    int extraSpaceWidth = 0;
};

TextState& State()
{
    static TextState state;
    return state;
}

constexpr int32_t NARROW_NO_BREAK_SPACE = 0x202F;

float Kerning(const BitmapFontImpl& font, int32_t previous, int32_t code)
{
    return font.GetKerning(previous, code);
}

// Spaces have no quad, only an advance. Space width 10, track 1 and extra 3 at scale 1 give 14.
float SpaceAdvance(const BitmapFontImpl& font, int32_t previous, int32_t code, bool withKerning)
{
    const float s = font.scale;
    float extra = float(State().extraSpaceWidth);
    // The reduction replaces the extra width, so a narrow space is not stretched in justified
    // lines; with a reduction of 4 the same font gives 7.
    if (code == NARROW_NO_BREAK_SPACE)
        extra = -float(int(GetNarrowSpaceReduction(&font)));
    const float widthPart = float(font.spaceWidth) * s;
    const float trackPart = s * float(font.track);
    return (withKerning ? Kerning(font, previous, code) : 0.0f) + widthPart + trackPart + extra;
}

// Advance of one character: space, glyph or nothing.
float Advance(const BitmapFontImpl& font, int32_t previous, int32_t code)
{
    if (IsSpaceChar(code))
        return SpaceAdvance(font, previous, code, true);
    const BitmapFontImpl::Glyph* glyph = font.FindGlyph(code);
    // A character without a glyph takes no room, but the callers still store it as the previous
    // one for kerning.
    if (!glyph)
        return 0;
    const float s = font.scale;
    return Kerning(font, previous, code) + float(glyph->A + glyph->B + glyph->C) * s + float(font.track) * s;
}

// Measured without kerning and cut to whole pixels, since the same width is counted for each
// separator of a number.
float SeparatorWidth(const BitmapFontImpl& font)
{
    const std::string separator = GetThousandsSeparator();
    uint32_t position = 0;
    const int32_t code = separator.empty() ? 0 : Utf8::Next(separator, position);
    if (IsSpaceChar(code))
        return float(int(SpaceAdvance(font, 0, code, false)));
    const BitmapFontImpl::Glyph* glyph = font.FindGlyph(code);
    if (!glyph)
        return 0;
    const float s = font.scale;
    return float(int(float(glyph->A + glyph->B + glyph->C) * s + float(font.track) * s));
}
} // namespace

// When U+0020 is not a space here, it goes through the glyph lookup, gets no extra width, and is
// not counted by TText::Justify.
bool IsSpaceChar(int32_t code)
{
    if (code == 0x20)
        return !Core::Localization::GetFlag();
    return code == 0xA0 || code == NARROW_NO_BREAK_SPACE;
}

// Stays in force for every later layout and measurement until it is set again, so callers put it
// back to 0.
void SetExtraSpaceWidth(int width)
{
    State().extraSpaceWidth = width;
}

int GetExtraSpaceWidth()
{
    return State().extraSpaceWidth;
}

int GetPrintedGlyphCount()
{
    return State().glyphCount;
}

// Points into the shared buffer: the next LayoutString overwrites the vertices.
const Vertex* GetPrintedGlyph(int i)
{
    if (i < 0 || i >= State().glyphCount)
        return nullptr;
    return &State().glyphs[size_t(i) * 6];
}

int GetLastLayoutWidth()
{
    return State().lastWidth;
}

void LayoutString(const std::string& text, const Color* color)
{
    TextState& state = State();
    // Cleared before the font check, so a call without a current font leaves an empty layout and
    // not the previous one.
    state.glyphCount = 0;
    state.lastWidth = 0;
    const BitmapFontImpl* font = GetCurrentFont();
    if (!font)
        return;
    // Without a colour argument the device is used and must exist.
    const uint32_t argb = color ? ColorToARGB(*color) : device->GetCurrentColorARGB();
    const float s = font->scale;
    const float t = float(font->track);
    const float p = float(font->padding);
    float pen = 0;
    int32_t previous = 0;
    uint32_t position = 0;
    while (position < text.size())
    {
        const int32_t code = Utf8::Next(text, position);
        if (IsSpaceChar(code))
            pen += SpaceAdvance(*font, previous, code, true);
        else if (const BitmapFontImpl::Glyph* g = font->FindGlyph(code))
        {
            pen += Kerning(*font, previous, code) + float(g->A) * s;
            // The buffer is full at 400 glyphs; the rest of the text is dropped, and the width
            // covers only what came before.
            if (state.glyphCount == MAX_PRINTED_GLYPHS)
                break;
            const float x0 = pen, x1 = pen + float(g->B) * s;
            // The padding extends the quad below and above the glyph but does not move the pen.
            const float y0 = float(g->yOffset) * s - p * s, y1 = p * s + float(g->yOffset + g->height) * s;
            Vertex* v = &state.glyphs[size_t(state.glyphCount) * 6];
            // The two triangles share the diagonal from top left to bottom right.
            v[0] = Vertex(x0, y0, 0, argb, g->u0, g->v0);
            v[1] = Vertex(x1, y0, 0, argb, g->u1, g->v0);
            v[2] = Vertex(x0, y1, 0, argb, g->u0, g->v1);
            v[3] = Vertex(x0, y1, 0, argb, g->u0, g->v1);
            v[4] = Vertex(x1, y0, 0, argb, g->u1, g->v0);
            v[5] = Vertex(x1, y1, 0, argb, g->u1, g->v1);
            ++state.glyphCount;
            pen += t * s + s * float(g->B + g->C);
        }
        previous = code;
    }
    // The track after the last character is not part of the width.
    state.lastWidth = pen > 0 ? int(pen - t * s) : int(pen);
}

// Unlike the width kept by LayoutString, this one includes the track after the last character.
// With digit grouping on it also adds the separators a number would get, so ungrouped text
// measures about as wide as its grouped form.
float MeasureString(const std::string& text, const BitmapFontImpl* font)
{
    if (!font)
        return 0;
    float width = 0;
    if (IsDigitGrouping())
    {
        const float separator = SeparatorWidth(*font);
        const std::string decimal = GetDecimalSeparator();
        for (const auto& run : FindDigitRuns(text, false))
        {
            int n = 0;
            // These runs are byte offsets, used to index the text directly, whereas
            // FindDigitRunsInText counts code points.
            uint32_t position = uint32_t(run.first);
            while (position < run.second)
            {
                // Digits after the decimal separator are not grouped, so counting stops there.
                if (!decimal.empty() && text[position] == decimal[0])
                    break;
                Utf8::Next(text, position);
                ++n;
            }
            // 1234567 has n = 7 and (7 - 1) / 3 = 2 separators; 1000 has one. Text already grouped
            // has runs of three at most and gains nothing.
            if (n > 3)
                width += separator * float((n - 1) / 3);
        }
    }
    int32_t previous = 0;
    uint32_t position = 0;
    while (position < text.size())
    {
        const int32_t code = Utf8::Next(text, position);
        width += Advance(*font, previous, code);
        previous = code;
    }
    return width;
}

int GetStringWidth(const std::string& text, const std::string& fontName)
{
    if (!IsFontLoaded(fontName))
        return 0;
    return int(MeasureString(text, FindFont(fontName)));
}

int GetStringWidth(const std::string& text, FontId font)
{
    return int(MeasureString(text, font.GetFont()));
}

int GetStringWidth(const std::string& text)
{
    return int(MeasureString(text, GetCurrentFont()));
}

void PrintString(float x, float y, const std::string& text, float scale, int horizontal, int vertical, bool groupDigits)
{
    if (groupDigits && IsDigitGrouping())
        LayoutString(GroupDigitsInText(text), nullptr);
    else
        LayoutString(text, nullptr);
    const TextState& state = State();
    // Also covers a missing font, since glyphs are laid out only with one; the font can be used
    // below without a check.
    if (state.glyphCount == 0)
        return;
    const BitmapFontImpl* font = GetCurrentFont();
    device->PushMatrix();
    const float H = float(font->lineHeight) * font->scale;
    // The layout runs upwards from its bottom, so moving down by the scaled line height puts its
    // top at y.
    device->Translate(math::Vector3(x, y - H * scale, 0));
    device->Scale(scale, scale, 1);
    // These moves come after Scale and are scaled with the text. Moving up by H cancels the shift
    // above and leaves the bottom at y; moving up by the ascent leaves the baseline there.
    if (vertical == 2)
        device->Translate(math::Vector3(0, H / 2, 0));
    else if (vertical == 4)
        device->Translate(math::Vector3(0, H, 0));
    else if (vertical == 5)
        device->Translate(math::Vector3(0, float(font->ascent) * font->scale, 0));
    const int L = state.lastWidth;
    if (horizontal == 1)
        device->Translate(math::Vector3(float(-L), 0, 0));
    else if (horizontal == 2)
        device->Translate(math::Vector3(float(-(L / 2)), 0, 0));
    device->DrawTriangles(state.glyphs, unsigned(state.glyphCount) * 6);
    device->PopMatrix();
}

void PrintString(int x, int y, const std::string& text, float scale, int horizontal, int vertical, bool groupDigits)
{
    // The casts select the float overload; with plain ints this function would call itself.
    PrintString(float(x), float(y), text, scale, horizontal, vertical, groupDigits);
}

void PrintString(const FPoint& position, const std::string& text, float scale, int horizontal, int vertical,
                 bool groupDigits)
{
    PrintString(position.x, position.y, text, scale, horizontal, vertical, groupDigits);
}

void PrintString(const IPoint& position, const std::string& text, float scale, int horizontal, int vertical,
                 bool groupDigits)
{
    PrintString(float(position.x), float(position.y), text, scale, horizontal, vertical, groupDigits);
}
} // namespace Render

namespace Utf8
{
int Iterator::NextPosition() const
{
    if (_position < 0)
        return -1;
    uint32_t position = uint32_t(_position);
    Next(*_string, position);
    // After the last character there is no next position, and the end stays the end when
    // incremented again. Position 0 would mean no progress.
    if (position == 0 || position >= _string->size())
        return -1;
    return int(position);
}

Iterator& Iterator::operator++()
{
    _position = NextPosition();
    return *this;
}

std::string Iterator::GetChar() const
{
    if (_position < 0)
        return std::string();
    const int next = NextPosition();
    // For the last character there is no next position, so the rest of the string is taken.
    return next < 0 ? _string->substr(size_t(_position)) : _string->substr(size_t(_position), size_t(next - _position));
}
} // namespace Utf8
