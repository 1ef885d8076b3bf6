/*
 * Builds bitmap fonts from glyph metrics held in memory and puts the text state that tests share
 * back to fixed values. A font is assembled as data, registered and then looked up by name, so the
 * caller gets the registry's object.
 */
#include "resources/FontFixtures.h"

#include "Core/Localization.h"
#include "resources/DigitGrouping.h"
#include "resources/TextPrinting.h"

namespace FontFixtures
{
Render::BitmapFontImpl* AddMemoryFont(const std::string& name, std::initializer_list<GlyphSpec> glyphs,
                                      int spaceWidth, int track, int lineHeight, float scale)
{
    Render::BitmapFontData data;
    data.name = name;
    data.lineHeight = lineHeight;
    // Integer division; descent takes the rest, so the two still add up to lineHeight: 20 gives 15
    // and 5, 10 gives 7 and 3.
    data.ascent = lineHeight * 3 / 4;
    data.descent = lineHeight - data.ascent;
    data.spaceWidth = spaceWidth;
    data.track = track;
    data.scale = scale;
    data.textureWidth = 256;
    data.textureHeight = 64;
    data.useKerning = true;
    int x = 0;
    for (const GlyphSpec& g : glyphs)
    {
        Render::BitmapFontData::Character c;
        c.code = g.code;
        c.A = g.A;
        c.B = g.B;
        c.C = g.C;
        c.x = x;
        c.height = lineHeight;
        data.characters.push_back(c);
        // Only B widths take room in the picture: widths 8 and 4 put the glyphs at x 0 and 8.
        x += g.B;
    }
    Render::AddFont(data);
    return Render::FindFont(name);
}

void ResetText()
{
    Render::ClearFonts();
    Render::SetExtraSpaceWidth(0);
    SetDigitGrouping(false);
    SetThousandsSeparator(",");
    SetDecimalSeparator(".");
    Core::Localization::Reset();
}
} // namespace FontFixtures
