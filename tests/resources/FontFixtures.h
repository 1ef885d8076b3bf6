#pragma once

#include "resources/BitmapFont.h"

#include <string>

// Fonts for tests, made from scratch: glyph metrics in memory, or the three glyph-file forms.
namespace FontFixtures
{
// One glyph line of a font built in memory.
struct GlyphSpec
{
    int code, A, B, C;
};

// Registers a font of the given glyphs (x laid out left to right, y 0, height = line height).
Render::BitmapFontImpl* AddMemoryFont(const std::string& name, std::initializer_list<GlyphSpec> glyphs,
                                      int spaceWidth, int track, int lineHeight = 20, float scale = 1.0f);

// Resets the registry, the current font, digit grouping and the extra space width.
void ResetText();
} // namespace FontFixtures
