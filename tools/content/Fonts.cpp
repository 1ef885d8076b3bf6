// Bitmap fonts rendered with FreeType from the DejaVu faces: one picture per font (its colour and
// a one-pixel dark rim baked in) and a BMFont XML glyph file with the face's kerning pairs.
#include "Catalogue.h"
#include "ContentKit.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>

namespace Content
{

namespace
{
struct Glyph
{
    uint32_t code = 0;
    int width = 0, height = 0; // cell size including the rim
    int left = 0, top = 0;     // bearing of the cell's top-left corner from the pen on the baseline
    int advance = 0;
    std::vector<float> fill; // coverage of the glyph itself, cell-sized
    int x = 0, y = 0;        // place in the picture
};

std::vector<uint32_t> CodesOf(const FontSpec& spec)
{
    std::vector<uint32_t> codes;
    if (spec.digitsOnly)
    {
        for (const char* c = " 0123456789,.:+-/%$x"; *c; ++c)
            codes.push_back(uint32_t(uint8_t(*c)));
        return codes;
    }
    for (uint32_t c = 32; c < 127; ++c)
        codes.push_back(c);
    for (uint32_t c = 0xA0; c <= 0xFF; ++c)
        codes.push_back(c);
    for (uint32_t c : {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2026u, 0x20ACu})
        codes.push_back(c);
    return codes;
}

int NextPowerOfTwo(int value)
{
    int p = 1;
    while (p < value)
        p *= 2;
    return p;
}

void WriteFont(Output& out, FT_Library library, const FontSpec& spec)
{
    FT_Face face = nullptr;
    const std::string facePath = std::string(CONTENT_FONT_DIR) + "/" + spec.face;
    if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0)
        throw std::runtime_error("FreeType cannot open " + facePath);
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(spec.pixelSize));
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int((-face->size->metrics.descender) >> 6);
    const int base = ascent + 1;
    const int lineHeight = ascent + descent + 2;

    std::vector<Glyph> glyphs;
    for (uint32_t code : CodesOf(spec))
    {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        Glyph g;
        g.code = code;
        g.advance = int((slot->advance.x + 32) >> 6);
        // A plate (a rim of 3 or more) would reach over the neighbour's stroke: the letters stand
        // apart by as much.
        if (spec.rim >= 3 && code != 32)
            g.advance += spec.rim;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Room for the rim on every side.
        const int pad = std::max(1, spec.rim);
        g.width = int(bitmap.width) + 2 * pad;
        g.height = int(bitmap.rows) + 2 * pad;
        g.left = slot->bitmap_left - pad;
        g.top = slot->bitmap_top + pad;
        g.fill.assign(size_t(g.width) * size_t(g.height), 0.0f);
        for (int y = 0; y < int(bitmap.rows); ++y)
            for (int x = 0; x < int(bitmap.width); ++x)
                g.fill[size_t(y + pad) * size_t(g.width) + size_t(x + pad)] =
                    float(bitmap.buffer[y * bitmap.pitch + x]) / 255.0f;
        if (code == 32)
            g.width = g.height = 0;
        glyphs.push_back(std::move(g));
    }

    // Shelf packing, one empty pixel between cells.
    const int pictureWidth = spec.pixelSize >= 17 ? 512 : 256;
    int penX = 1, penY = 1, shelf = 0;
    for (Glyph& g : glyphs)
    {
        if (g.width == 0)
            continue;
        if (penX + g.width + 1 > pictureWidth)
        {
            penX = 1;
            penY += shelf + 1;
            shelf = 0;
        }
        g.x = penX;
        g.y = penY;
        penX += g.width + 1;
        shelf = std::max(shelf, g.height);
    }
    const int pictureHeight = NextPowerOfTwo(penY + shelf + 1);

    Picture picture(pictureWidth, pictureHeight);
    const uint32_t fill = 0xFF000000u | spec.color;
    const uint32_t rim = 0xFF000000u | spec.outline;
    for (const Glyph& g : glyphs)
    {
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
            {
                float around = 0.0f;
                const int reach = std::max(1, spec.rim);
                for (int dy = -reach; dy <= reach; ++dy)
                    for (int dx = -reach; dx <= reach; ++dx)
                    {
                        // A wide rim is rounded: its corners are left out.
                        if (reach > 1 && dx * dx + dy * dy > reach * reach + 1)
                            continue;
                        const int sx = x + dx, sy = y + dy;
                        if (sx >= 0 && sy >= 0 && sx < g.width && sy < g.height)
                            around = std::max(around, g.fill[size_t(sy) * size_t(g.width) + size_t(sx)]);
                    }
                const float inside = g.fill[size_t(y) * size_t(g.width) + size_t(x)];
                // A light vertical shade keeps large sizes from looking flat. A plate is for text
                // drawn at part strength over a light page: opaque under a flat fill, which keeps the
                // letters apart from it when both are faded.
                const bool plate = spec.rim >= 3;
                const float shade = plate ? 1.0f : 1.0f - 0.18f * float(y) / float(std::max(1, g.height - 1));
                const uint32_t face_color = Mix(0xFF000000u, fill, shade);
                picture.Blend(g.x + x, g.y + y, rim, around * (plate ? 1.0f : spec.rim > 1 ? 0.95f : 0.85f));
                picture.Blend(g.x + x, g.y + y, face_color, inside);
            }
    }
    WritePng(out, std::string("font/") + spec.name, picture);

    // Kerning between the letters and digits the face knows.
    std::vector<std::tuple<uint32_t, uint32_t, int>> kernings;
    if (FT_HAS_KERNING(face))
    {
        for (const Glyph& a : glyphs)
            for (const Glyph& b : glyphs)
            {
                if (a.code > 126 || b.code > 126 || a.code == 32 || b.code == 32)
                    continue;
                FT_Vector delta;
                if (FT_Get_Kerning(face, FT_Get_Char_Index(face, a.code), FT_Get_Char_Index(face, b.code),
                                   FT_KERNING_DEFAULT, &delta) != 0)
                    continue;
                const int amount = int(std::lround(double(delta.x) / 64.0));
                if (amount != 0)
                    kernings.emplace_back(a.code, b.code, amount);
            }
    }

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<font>\n";
    xml << "  <info face=\"" << face->family_name << (std::string(face->style_name) == "Book" ? "" : " ")
        << (std::string(face->style_name) == "Book" ? "" : face->style_name) << "\" size=\"" << spec.pixelSize
        << "\"/>\n";
    xml << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << base << "\" scaleW=\"" << pictureWidth
        << "\" scaleH=\"" << pictureHeight << "\" pages=\"1\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"" << spec.name << ".png\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const Glyph& g : glyphs)
    {
        xml << "    <char id=\"" << g.code << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width
            << "\" height=\"" << g.height << "\" xoffset=\"" << g.left << "\" yoffset=\""
            << (g.width ? base - g.top : 0) << "\" xadvance=\"" << g.advance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n";
    xml << "  <kernings count=\"" << kernings.size() << "\">\n";
    for (const auto& k : kernings)
        xml << "    <kerning first=\"" << std::get<0>(k) << "\" second=\"" << std::get<1>(k) << "\" amount=\""
            << std::get<2>(k) << "\"/>\n";
    xml << "  </kernings>\n</font>\n";
    out.Write(std::string("font/") + spec.name + ".xml", xml.str());
    FT_Done_Face(face);
}
} // namespace

void WriteFonts(Output& out)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType does not start");
    for (const FontSpec& spec : Fonts())
        WriteFont(out, library, spec);
    FT_Done_FreeType(library);
}

} // namespace Content
