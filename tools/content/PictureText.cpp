// Words painted into pictures: FreeType coverage of the DejaVu faces, grown by the rim's width,
// blurred for the shadow, and the fill's gradient over the letters' height.
#include "PictureText.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace Content
{
namespace
{
// A grid of values from 0 to 1, stored row by row. Render fills it, and Grow and Blur return
// changed copies with the same size, capTop and baseline, so PaintText can read letters, rim and
// shadow with the same x and y.
struct Coverage
{
    int width = 0, height = 0;
    int capTop = 0, baseline = 0; // rows of the capital letters' top and of the baseline
    std::vector<float> value;
    // Outside the grid the value is 0. Grow and Blur rely on this when their windows reach over
    // the edge, and so does PaintText when it looks up the shifted shadow.
    float At(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.0f : value[size_t(y) * size_t(width) + size_t(x)];
    }
};

// Decodes one UTF-8 text into code points (the texts here are ASCII and Latin-1).
std::vector<uint32_t> CodePoints(const std::string& text)
{
    std::vector<uint32_t> codes;
    for (size_t i = 0; i < text.size();)
    {
        // A byte that starts neither of the two forms below, such as the lead byte of a longer
        // sequence or one cut off at the end, is skipped alone, so the loop moves on for any
        // input.
        const uint8_t c = uint8_t(text[i]);
        if (c < 0x80)
        {
            codes.push_back(c);
            ++i;
        }
        else if ((c & 0xE0) == 0xC0 && i + 1 < text.size())
        {
            // The two bytes carry 5 and 6 bits: 0xC3 0xA9 gives 3 << 6 | 0x29 = 0xE9.
            codes.push_back(uint32_t(c & 0x1F) << 6 | uint32_t(uint8_t(text[i + 1]) & 0x3F));
            i += 2;
        }
        else
            ++i;
    }
    return codes;
}

// The coverage of the whole text at the given size, with a margin for the rim and the shadow.
Coverage Render(const std::string& text, const std::string& faceName, int size, int margin)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType does not start");
    FT_Face face = nullptr;
    const std::string path = std::string(CONTENT_FONT_DIR) + "/" + faceName;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
    {
        // The library is already running at this point, so it is released before the throw.
        FT_Done_FreeType(library);
        throw std::runtime_error("FreeType cannot open " + path);
    }
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(size));
    // FreeType gives metrics in 64ths of a pixel, so >> 6 yields whole pixels: 1430 becomes 22.
    // The descender is negative below the baseline, hence the change of sign.
    const int ascent = int(face->size->metrics.ascender >> 6);
    const int descent = int((-face->size->metrics.descender) >> 6);
    // This estimate stands only when the face cannot load an H; at size 24 it is 18 rows.
    int capHeight = int(std::lround(size * 0.73f));
    if (FT_Load_Char(face, 'H', FT_LOAD_DEFAULT) == 0)
        capHeight = int(face->glyph->metrics.horiBearingY >> 6);
    const std::vector<uint32_t> codes = CodePoints(text);
    // First pass: the pen positions.
    std::vector<int> pens;
    // The pens are worked out before anything is drawn, because the grid's width is known only
    // after the last advance.
    int pen = 0;
    FT_UInt previous = 0;
    for (uint32_t code : codes)
    {
        const FT_UInt index = FT_Get_Char_Index(face, code);
        // Index 0 means the face has no such glyph, and it also marks the start of the text;
        // neither is kerned.
        if (previous && index && FT_HAS_KERNING(face))
        {
            FT_Vector delta;
            if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &delta) == 0)
                pen += int(delta.x >> 6);
        }
        // One entry for each code, even if its glyph fails to load, so pens and codes share an
        // index in the second pass.
        pens.push_back(pen);
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0)
            pen += int(face->glyph->advance.x >> 6);
        previous = index;
    }
    Coverage c;
    // The two spare columns are taken off again in TextWidth; one of them lies left of the first
    // pen position.
    c.width = pen + 2 * margin + 2;
    c.height = ascent + descent + 2 * margin;
    c.baseline = margin + ascent;
    c.capTop = c.baseline - capHeight;
    c.value.assign(size_t(c.width) * size_t(c.height), 0.0f);
    for (size_t i = 0; i < codes.size(); ++i)
    {
        const FT_UInt index = FT_Get_Char_Index(face, codes[i]);
        if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // bitmap_top counts upwards from the baseline while rows count downwards, hence the
        // subtraction.
        const int x0 = margin + 1 + pens[i] + slot->bitmap_left, y0 = c.baseline - slot->bitmap_top;
        for (int y = 0; y < int(bitmap.rows); ++y)
            for (int x = 0; x < int(bitmap.width); ++x)
            {
                const int px = x0 + x, py = y0 + y;
                if (px < 0 || py < 0 || px >= c.width || py >= c.height)
                    continue;
                float& v = c.value[size_t(py) * size_t(c.width) + size_t(px)];
                // Neighbouring glyphs can overlap, so their coverage is added and capped at 1.
                v = std::min(1.0f, v + bitmap.buffer[y * bitmap.pitch + x] / 255.0f);
            }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return c;
}

// The coverage grown by a radius (the rim): the largest value within the disc, softened at its edge.
Coverage Grow(const Coverage& c, float radius)
{
    Coverage g = c;
    const int r = int(std::ceil(radius));
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
        {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                {
                    const float d = std::hypot(float(dx), float(dy));
                    if (d > radius + 0.5f)
                        continue;
                    // With radius 2 the weight is 1 up to a distance of 1.5, 0.5 at 2 and 0 at
                    // 2.5, which gives the rim a soft edge.
                    const float weight = std::min(1.0f, radius + 0.5f - d);
                    best = std::max(best, c.At(x + dx, y + dy) * weight);
                }
            g.value[size_t(y) * size_t(c.width) + size_t(x)] = best;
        }
    return g;
}

// A box blur twice over (close to a Gaussian).
Coverage Blur(const Coverage& c, float radius)
{
    Coverage b = c;
    const int r = std::max(1, int(std::lround(radius)));
    for (int pass = 0; pass < 2; ++pass)
    {
        // Rows are summed into h, then columns of h back into b. This equals a square window but
        // needs far fewer reads: for r = 2, 10 instead of 25 per cell and pass.
        Coverage h = b;
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
            {
                float sum = 0.0f;
                for (int d = -r; d <= r; ++d)
                    sum += b.At(x + d, y);
                h.value[size_t(y) * size_t(b.width) + size_t(x)] = sum / float(2 * r + 1);
            }
        for (int y = 0; y < b.height; ++y)
            for (int x = 0; x < b.width; ++x)
            {
                float sum = 0.0f;
                for (int d = -r; d <= r; ++d)
                    sum += h.At(x, y + d);
                b.value[size_t(y) * size_t(b.width) + size_t(x)] = sum / float(2 * r + 1);
            }
    }
    return b;
}
} // namespace

// Renders with no margin, so what remains is the sum of advances and kerning; an empty text gives
// 0.
int TextWidth(const std::string& text, const TextStyle& style)
{
    return Render(text, style.face, style.size, 0).width - 2;
}

void PaintText(Picture& picture, const std::string& text, float cx, float cy, const TextStyle& style, int maxWidth)
{
    TextStyle fitted = style;
    // The size falls by one until the text fits or reaches 8, where it may still be too wide. Rim
    // and shadow keep their widths.
    while (maxWidth > 0 && fitted.size > 8 && TextWidth(text, fitted) > maxWidth)
        --fitted.size;
    // Room for the rim, the shift and the two blur passes, each reaching about shadowSoftness
    // further. The default style gives 2 + 2 + 4 + 2 = 10.
    const int margin = int(std::ceil(style.rimWidth + style.shadowShift + 2.0f * style.shadowSoftness)) + 2;
    const Coverage letters = Render(text, fitted.face, fitted.size, margin);
    const Coverage rimmed = style.rimWidth > 0.0f ? Grow(letters, style.rimWidth) : letters;
    const bool shadowed = (style.shadow >> 24) != 0;
    const Coverage shadow = shadowed ? Blur(rimmed, style.shadowSoftness) : rimmed;
    const int left = int(std::lround(cx - letters.width / 2.0f));
    // Centred between capital top and baseline, so descenders and accents do not move the text.
    const int top = int(std::lround(cy - (letters.capTop + letters.baseline) / 2.0f));
    const float capHeight = float(std::max(1, letters.baseline - letters.capTop));
    const int shift = int(std::lround(style.shadowShift));
    for (int y = 0; y < letters.height; ++y)
        for (int x = 0; x < letters.width; ++x)
        {
            const int px = left + x, py = top + y;
            if (px < 0 || py < 0 || px >= picture.width || py >= picture.height)
                continue;
            // The shadow's alpha is applied through the coverage, so the colour itself is made
            // opaque: 0x90 scales it by 144 / 255. Shadow, rim and fill must be blended in this
            // order, back to front.
            if (shadowed)
                picture.Blend(px, py, style.shadow | 0xFF000000u,
                              shadow.At(x - shift, y - shift) * float(style.shadow >> 24) / 255.0f);
            if (style.rimWidth > 0.0f)
                picture.Blend(px, py, style.rim, rimmed.At(x, y));
            // 0 at the capitals' top and 1 at the baseline; accents above and descenders below
            // take the end colours.
            const float t = std::min(1.0f, std::max(0.0f, float(y - letters.capTop) / capHeight));
            uint32_t fill = Mix(style.top, style.bottom, t);
            // A glossy band over the upper third.
            if (t < 0.4f)
                fill = Mix(fill, 0xFFFFFFFFu, 0.35f * (1.0f - t / 0.4f));
            picture.Blend(px, py, fill, letters.At(x, y));
        }
}
} // namespace Content
