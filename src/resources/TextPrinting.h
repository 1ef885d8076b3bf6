#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "render/RenderDeviceInterface.h"

#include <cstdint>
#include <string>

// Text laid out with the current bitmap font into one glyph buffer, measured, and printed with a
// scale and an alignment. All of it global and unguarded: main thread only. A laid-out line runs
// upwards from y = 0 (its bottom) to the line height.
namespace Render
{
class BitmapFontImpl;
struct FontId;

constexpr int MAX_PRINTED_GLYPHS = 400;

// Horizontal alignment of PrintString: 0 left edge at x, 1 right edge, 2 centred.
// Vertical: 0 top at y, 2 centred, 4 bottom at y, 5 baseline at y.

// Lays the text out in the current font; with no colour the device's current colour is used.
void LayoutString(const std::string& text, const Color* color = nullptr);
int GetPrintedGlyphCount();
// The six vertices of glyph i of the last layout; null outside the layout.
const Vertex* GetPrintedGlyph(int i);
int GetLastLayoutWidth();
void SetExtraSpaceWidth(int width);
int GetExtraSpaceWidth();
float MeasureString(const std::string& text, const BitmapFontImpl* font);
int GetStringWidth(const std::string& text, const std::string& fontName);
int GetStringWidth(const std::string& text, FontId font);
int GetStringWidth(const std::string& text);
void PrintString(float x, float y, const std::string& text, float scale = 1.0f, int horizontal = 0, int vertical = 0,
                 bool groupDigits = false);
void PrintString(int x, int y, const std::string& text, float scale = 1.0f, int horizontal = 0, int vertical = 0,
                 bool groupDigits = false);
void PrintString(const FPoint& position, const std::string& text, float scale = 1.0f, int horizontal = 0,
                 int vertical = 0, bool groupDigits = false);
void PrintString(const IPoint& position, const std::string& text, float scale = 1.0f, int horizontal = 0,
                 int vertical = 0, bool groupDigits = false);
// U+0020 (unless the localisation flag makes it a glyph), U+00A0 and U+202F.
bool IsSpaceChar(int32_t code);
} // namespace Render

namespace Utf8
{
// Walks a UTF-8 string one character at a time; position -1 is past the end.
class Iterator
{
  public:
    static Iterator begin(const std::string& s) { return Iterator(&s, s.empty() ? -1 : 0); }
    static Iterator end(const std::string& s) { return Iterator(&s, -1); }
    bool operator!=(const Iterator& other) const { return _position != other._position; }
    Iterator& operator++();
    // The bytes of the current character.
    std::string GetChar() const;
    int Position() const { return _position; }

  private:
    Iterator(const std::string* s, int position) : _position(position), _string(s) {}
    int NextPosition() const;

    int _position;
    const std::string* _string;
};
} // namespace Utf8
