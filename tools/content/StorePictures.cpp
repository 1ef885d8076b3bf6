// The store: its body, tabs, slots, locks, close button, coin strips and markers (separate PNG
// files of the group "Common"), the coin animations (resources/Store.xml) and the store file
// ISpyStore.xml with a tab for the tanks, the fish, the decorations, the plants and the
// backgrounds of the catalogue.
#include "Catalogue.h"
#include "ContentKit.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Content
{
namespace
{
// The order matters: the button drawers keep their colours in arrays of four indexed like this
// one, and treat index 3 as the inactive face. The names are also the endings of the texture ids,
// so StoreClose becomes StoreCloseUp, StoreCloseOver and so on.
const char* const FACES[4] = {"Up", "Over", "Down", "Inactive"};

// Turns distances into coverage: the drawers below pass it something like 0.5 - d, which runs far
// out of 0..1 away from an edge.
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Signed distance to a rounded box (negative inside).
float BoxDistance(float x, float y, float w, float h, float radius)
{
    // Half the box left after taking the radius off each side; the radius is given back at the
    // end, which rounds the corners. The radius is meant to be at most half the shorter side. At
    // exactly half of a square, hx and hy are 0 and the shape is a circle.
    const float hx = w / 2.0f - radius, hy = h / 2.0f - radius;
    const float px = std::fabs(x - w / 2.0f) - hx, py = std::fabs(y - h / 2.0f) - hy;
    // The straight-line distance outside the inner box. Clamping at 0 makes it a plain side
    // distance beside an edge and a diagonal one at a corner.
    const float outside = std::sqrt(std::max(px, 0.0f) * std::max(px, 0.0f) + std::max(py, 0.0f) * std::max(py, 0.0f));
    // The middle term takes over inside the inner box, where outside is 0. For a 40 by 40 box with
    // radius 10, the centre gives px = py = -10, so the result is 0 - 10 - 10 = -20, the depth
    // below the edge.
    return outside + std::min(std::max(px, py), 0.0f) - radius;
}

// A rounded board: a vertical gradient with a rim, smooth edges.
Picture Board(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, float radius, float rimWidth = 3.0f)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Measured at the pixel's centre, hence the halves, so that the left and right edges
            // come out alike.
            const float d = BoxDistance(x + 0.5f, y + 0.5f, float(w), float(h), radius);
            // From here outwards the coverage 0.5 - d would be 0 or less, so the pixel keeps what
            // a new picture starts with.
            if (d > 0.5f)
                continue;
            // Coverage is 1 from half a pixel inside the edge, 0.5 on it and 0 half a pixel
            // outside, which smooths the outline. The max keeps a board of one row from dividing
            // by zero.
            p.Blend(x, y, Mix(top, bottom, float(y) / float(std::max(1, h - 1))), Clamp01(0.5f - d));
            // The rim goes over the gradient and fades in from its inner side over 1.5 pixels.
            // With rimWidth 3 it starts at d = -3 and is full from d = -1.5 to the smoothed outer
            // edge.
            if (d > -rimWidth)
                p.Blend(x, y, rim, Clamp01(0.5f - d) * Clamp01((d + rimWidth) / 1.5f));
        }
    return p;
}

// A filled disc of the colour with a darker rim, centred.
void Disc(Picture& p, float cx, float cy, float r, uint32_t fill, uint32_t rim)
{
    // Walks the whole picture rather than the disc's square, so a disc that sticks out is simply
    // cut off at the borders.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            // Signed distance to the circle, negative inside, used with the same half-pixel edge
            // as in Board.
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - r;
            if (d > 0.5f)
                continue;
            p.Blend(x, y, fill, Clamp01(0.5f - d));
            // The rim lies inside the radius: it starts 2 pixels in and is full from half a pixel
            // in.
            if (d > -2.0f)
                p.Blend(x, y, rim, Clamp01(0.5f - d) * Clamp01((d + 2.0f) / 1.5f));
        }
}

// A word lettered into a picture with FreeType, centred on (cx, cy) (y down), in the fill colour
// with a dark rim of about a pixel.
void Letter(Picture& p, const std::string& text, int pixelSize, float cx, float cy, uint32_t fill, uint32_t rim)
{
    // Library and face are opened afresh for each call and released once the coverage is
    // collected, so nothing of FreeType outlives the call. A library or font that does not open
    // ends the call with an exception.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType does not start");
    FT_Face face = nullptr;
    const std::string facePath = std::string(CONTENT_FONT_DIR) + "/DejaVuSans-Bold.ttf";
    if (FT_New_Face(library, facePath.c_str(), 0, &face) != 0)
        throw std::runtime_error("FreeType cannot open " + facePath);
    // A width of 0 tells FreeType to use the height for both.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelSize));
    // Coverage of the whole word on a canvas of its own, then the rim and the fill onto the picture.
    int width = 0;
    // First pass: only the advances are added up, to size the canvas. They are in 1/64 pixel,
    // hence the shift by 6. The text is read byte by byte, each byte as one character code, so a
    // multi-byte UTF-8 letter would come out as several characters. The cast keeps bytes above 127
    // from turning negative.
    for (char c : text)
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_DEFAULT) == 0)
            width += int(face->glyph->advance.x >> 6);
    // The height comes from the font, not from the letters used, so words of the same size share a
    // baseline whether or not they have letters like g or p.
    const int ascent = int(face->size->metrics.ascender >> 6);
    // FreeType gives the descender as a negative number below the baseline, so it is negated
    // before the shift.
    const int descent = int((-face->size->metrics.descender) >> 6);
    const int height = ascent + descent;
    // Two spare pixels on each side leave room for the one-pixel rim and for letters that reach
    // slightly past their advance.
    std::vector<float> cover(size_t(width + 4) * size_t(height + 4), 0.0f);
    // Starts after the left margin of two pixels.
    int pen = 2;
    for (char c : text)
    {
        // A character that does not load is left out without an error; the measuring pass leaves
        // it out of the width as well.
        if (FT_Load_Char(face, FT_ULong(static_cast<unsigned char>(c)), FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col)
            {
                // The baseline lies on row 2 + ascent and bitmap_top counts up from it to the
                // glyph's first row. With an ascent of 15 and a bitmap_top of 11 the glyph starts
                // on row 6.
                const int x = pen + g->bitmap_left + int(col), y = 2 + ascent - g->bitmap_top + int(row);
                // A glyph may begin left of the pen or rise above the font's ascent, so pixels off
                // the canvas are dropped instead of written out of bounds.
                if (x >= 0 && y >= 0 && x < width + 4 && y < height + 4)
                {
                    float& v = cover[size_t(y) * size_t(width + 4) + size_t(x)];
                    // Taking the larger value lets neighbouring glyphs overlap without one's empty
                    // pixels erasing the other or the sum passing 1.
                    v = std::max(v, g->bitmap.buffer[row * unsigned(g->bitmap.pitch) + col] / 255.0f);
                }
            }
        pen += int(g->advance.x >> 6);
    }
    // The face goes before the library that owns it. From here on only the copied coverage is
    // used.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    // Rounded to whole pixels, so the coverage is copied one to one and the letters are not
    // blurred by a fraction of a pixel.
    const int ox = int(std::lround(cx - (width + 4) / 2.0f)), oy = int(std::lround(cy - (height + 4) / 2.0f));
    // Reads as empty outside the canvas, so the search for neighbours below needs no checks of its
    // own at the borders.
    auto coverAt = [&](int x, int y)
    {
        return x < 0 || y < 0 || x >= width + 4 || y >= height + 4 ? 0.0f
                                                                   : cover[size_t(y) * size_t(width + 4) + size_t(x)];
    };
    for (int y = 0; y < height + 4; ++y)
        for (int x = 0; x < width + 4; ++x)
        {
            const int px = ox + x, py = oy + y;
            // A word larger than the picture is cut at its borders; nothing shrinks it to fit, so
            // the label size has to suit the button.
            if (px < 0 || py < 0 || px >= p.width || py >= p.height)
                continue;
            // The strongest coverage among the pixel and its eight neighbours: this grows the
            // letter by one pixel on every side, which makes the rim.
            float around = 0.0f;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    around = std::max(around, coverAt(x + dx, y + dy));
            // The rim also lies under the letter itself, so it must come first; the fill then
            // covers it and leaves the grown edge showing.
            if (around > 0.0f)
                p.Blend(px, py, rim, around);
            if (coverAt(x, y) > 0.0f)
                p.Blend(px, py, fill, coverAt(x, y));
        }
}

// The four faces of a button: the over face lighter, the down face darker, the inactive one grey.
void ButtonFaces(Output& out, const std::string& base, int w, int h, uint32_t top, uint32_t bottom, uint32_t rim,
                 float radius, const std::string& label = std::string(), int labelSize = 16)
{
    // In the order of FACES. The inactive face takes fixed greys and ignores the button's own
    // colours, so inactive buttons look alike.
    const uint32_t tops[4] = {top, Mix(top, 0xFFFFFFFFu, 0.3f), Mix(top, 0xFF000000u, 0.25f), 0xFF8A8F96u};
    const uint32_t bottoms[4] = {bottom, Mix(bottom, 0xFFFFFFFFu, 0.3f), Mix(bottom, 0xFF000000u, 0.25f), 0xFF5A5F66u};
    for (int i = 0; i < 4; ++i)
    {
        const std::string id = base + FACES[i];
        Picture face = Board(w, h, tops[i], bottoms[i], rim, radius);
        // An empty label skips the lettering, and with it the need for the font. The slots use
        // this.
        if (!label.empty())
            Letter(face, label, labelSize, w / 2.0f, h / 2.0f, i == 3 ? 0xFFFFF4C0u : 0xFFFFFFFFu, 0xFF10203Au);
        WritePng(out, "textures/store/" + id, face);
        // The id is listed along with the picture under the same path, without an extension. The
        // last value is the hit mask flag, as in Png.
        TextureEntries().push_back({id, "textures/store/" + id, "Common", true});
    }
}

// The close button's four faces: the round red board with a white cross and its dark rim.
void CloseFaces(Output& out, const std::string& base, int size)
{
    // The four colours are chosen by hand, in the order of FACES, instead of being mixed from one
    // colour as in ButtonFaces.
    const uint32_t tops[4] = {0xFFD85040u, 0xFFF07060u, 0xFFB03828u, 0xFF8A8F96u};
    const uint32_t bottoms[4] = {0xFF8A2010u, 0xFFA83020u, 0xFF601008u, 0xFF5A5F66u};
    // Proportions of the button: for size 40 the centre is 20, each arm reaches 8 pixels sideways
    // and up or down, and a stroke is 2.4 pixels wide to either side of its middle line.
    const float c = size / 2.0f, arm = size * 0.2f, half = size * 0.06f;
    for (int i = 0; i < 4; ++i)
    {
        const std::string id = base + FACES[i];
        // A radius of half the size turns the square board into a disc.
        Picture face = Board(size, size, tops[i], bottoms[i], 0xFFFFE0C0u, size / 2.0f);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const float u = x + 0.5f - c, v = y + 0.5f - c;
                // Distance to the two diagonal strokes of the cross, each arm long.
                float d = 1e9f;
                // One pass for each diagonal; keeping the smaller distance joins the two strokes
                // into one cross.
                for (const float sign : {1.0f, -1.0f})
                {
                    // The pixel's position turned by 45 degrees: along runs down the stroke and
                    // across is the offset from its middle line. Changing the sign swaps the two
                    // diagonals.
                    const float along = (u + sign * v) / std::sqrt(2.0f), across = (u - sign * v) / std::sqrt(2.0f);
                    // How far the pixel lies past the stroke's end, 0 beside the stroke. The arm
                    // is measured along x and y, so its length on the diagonal is longer by the
                    // root of 2: 8 becomes about 11.3.
                    const float reach = std::max(0.0f, std::fabs(along) - arm * std::sqrt(2.0f));
                    d = std::min(d, std::hypot(reach, std::max(0.0f, std::fabs(across) - half)));
                }
                // The dark cross is drawn first and one pixel wider: full up to d = 1 and gone at
                // 2, while the white one ends at 1. In the other order it would cover the white.
                face.Blend(x, y, 0xFF3A0A04u, std::max(0.0f, std::min(1.0f, 2.0f - d)) * 0.8f);
                face.Blend(x, y, 0xFFFFFFFFu, std::max(0.0f, std::min(1.0f, 1.0f - d)));
            }
        WritePng(out, "textures/store/" + id, face);
        TextureEntries().push_back({id, "textures/store/" + id, "Common", true});
    }
}

// A scroll button's four faces: the gold board of the button with a triangle pointing the way the
// list moves (left or right), white on the inactive face too, with a dark rim.
void ArrowFaces(Output& out, const std::string& base, int w, int h, bool left)
{
    // In the order of FACES, with the same greys for the inactive face as the other buttons.
    const uint32_t tops[4] = {0xFFE0B850u, 0xFFF0D070u, 0xFFB08A30u, 0xFF8A8F96u};
    const uint32_t bottoms[4] = {0xFF8A6418u, 0xFFA07A28u, 0xFF5A3E08u, 0xFF5A5F66u};
    // The triangle's corners (y down): its tip on the side it points to.
    const float tipX = left ? w * 0.28f : w * 0.72f, backX = left ? w * 0.68f : w * 0.32f;
    // The triangle is symmetrical about midY, and halfH is half the length of its back edge. For
    // the 40 by 60 button these are 30 and 13.2.
    const float midY = h / 2.0f, halfH = h * 0.22f;
    for (int i = 0; i < 4; ++i)
    {
        Picture face = Board(w, h, tops[i], bottoms[i], 0xFF5A3E08u, 12.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float px = x + 0.5f, py = y + 0.5f;
                // Distance inside the triangle: the least of the distances to its three edges.
                const float back = left ? backX - px : px - backX;
                // The triangle's half height grows by slope for each pixel away from the tip.
                // Dividing by norm turns a vertical gap to a slanted edge into the true distance
                // from it.
                const float run = std::fabs(backX - tipX), slope = halfH / run, norm = std::sqrt(1.0f + slope * slope);
                // Distance from the tip towards the back, positive for both directions, so the
                // edge formulas below need no left and right cases.
                const float along = left ? px - tipX : tipX - px;
                // Left arrow, 40 wide: the tip is at 11.2, the back at 27.2 and the slope is 13.2
                // / 16 = 0.825. At px = 19.2 on the middle row, along is 8, so the half height
                // there is 6.6 and the distance 6.6 / 1.3, about 5.1.
                const float upper = (along * slope - (midY - py)) / norm;
                const float lower = (along * slope - (py - midY)) / norm;
                // Positive inside all three edges and negative as soon as the pixel is beyond one
                // of them.
                const float inside = std::min(back, std::min(upper, lower));
                if (inside < -2.0f)
                    continue;
                // The dark shape reaches 2 pixels outside the triangle and lies under the white
                // one, so it remains as a rim.
                face.Blend(x, y, 0xFF3A2A05u, Clamp01(inside + 2.0f));
                if (inside > 0.0f)
                    face.Blend(x, y, i == 3 ? 0xFFE8E8E8u : 0xFFFFFFFFu, Clamp01(inside));
            }
        const std::string id = base + FACES[i];
        WritePng(out, "textures/store/" + id, face);
        TextureEntries().push_back({id, "textures/store/" + id, "Common", true});
    }
}

// Writes the picture and lists its texture entry in one step, so the id and the path cannot drift
// apart. Pictures are listed without a hit mask unless the caller asks for one.
void Png(Output& out, const std::string& id, const Picture& p, bool hitMask = false)
{
    WritePng(out, "textures/store/" + id, p);
    TextureEntries().push_back({id, "textures/store/" + id, "Common", hitMask});
}

// A strip of coin frames turning about the vertical axis.
Picture CoinStrip(int size, int frames, uint32_t face, uint32_t rim)
{
    // The frames lie side by side in one row: 8 frames of 22 pixels make a strip of 176 by 22. The
    // sizes in the animations of Store.xml have to agree with this.
    Picture p(size * frames, size);
    for (int f = 0; f < frames; ++f)
    {
        // The frames cover half a turn, after which the coin looks the same and the loop closes.
        // With 8 frames, frame 0 is full width and frame 4 is edge on, where the cosine is 0; the
        // floor of 0.12 keeps a thin edge visible and the division below finite.
        const float squeeze = std::max(0.12f, std::fabs(std::cos(3.14159265f * float(f) / float(frames))));
        const float r = size / 2.0f - 1.0f;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                // Stretching the horizontal offset instead of shrinking the coin lets a plain
                // circle test draw the narrowed ellipse.
                const float dx = (x + 0.5f - size / 2.0f) / squeeze, dy = y + 0.5f - size / 2.0f;
                const float d = std::hypot(dx, dy) - r;
                if (d > 0.5f)
                    continue;
                // The shine depends on the height: full from the top to the middle's upper half,
                // 0.5 at the middle and gone half a radius below it. The rim is measured in
                // stretched units, so it narrows at the sides as the coin turns.
                const uint32_t c = d > -2.5f ? rim : Mix(face, 0xFFFFF4C0u, Clamp01(0.5f - dy / r));
                // Multiplying by squeeze brings the sideways distance back to real pixels, which
                // keeps the left and right edges of a narrow frame smooth.
                p.Blend(f * size + x, y, c, Clamp01(0.5f - d * squeeze));
            }
    }
    return p;
}

// A padlock, shackle and body (the up layer, drawn over the item), or its soft shadow (the down
// layer, drawn under the item's card).
Picture LockLayer(bool padlock)
{
    // Both layers have the same size, whichever one is asked for.
    Picture p(28, 34);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            if (!padlock)
            {
                // The box starts 4 rows down and ends at 34, the picture's lower edge.
                const float d = BoxDistance(fx, fy - 4.0f, 28.0f, 30.0f, 8.0f);
                if (d < 0.5f)
                    p.Blend(x, y, 0x50000000u, Clamp01(0.5f - d));
                continue;
            }
            // Distance to a circle of radius 8 around (14, 13): near 0 on the shackle's middle
            // line, growing both inwards and outwards.
            const float ring = std::fabs(std::hypot(fx - 14.0f, fy - 13.0f) - 8.0f);
            // Cut off at row 17, two rows below the body's top, so that the body drawn next covers
            // the ends of the shackle without a gap.
            if (fy < 17.0f && ring < 2.4f)
                p.Blend(x, y, Mix(0xFF50545Cu, 0xFFD8DCE4u, Clamp01(2.4f - ring)), Clamp01(2.4f - ring));
            if (fy >= 15.0f)
            {
                // The body fills the lower 19 rows, from 15 to 34, over the full width.
                const float d = BoxDistance(fx, fy - 15.0f, 28.0f, 19.0f, 4.0f);
                if (d < 0.5f)
                    p.Blend(x, y, Mix(0xFFE2B23Cu, 0xFF9A6A10u, (fy - 15.0f) / 19.0f), Clamp01(0.5f - d));
                // A rim about 1.5 pixels wide inside the body's edge, over the gradient.
                if (d < 0.5f && d > -1.5f)
                    p.Blend(x, y, 0xFF5A3E08u, Clamp01(0.5f - d) * Clamp01(d + 1.5f));
            }
        }
    if (padlock)
    {
        // The keyhole, a round hole with a slit two pixels wide below it. It comes after the loop
        // because the body would paint over it.
        Disc(p, 14.0f, 23.0f, 2.5f, 0xFF3A2A05u, 0xFF3A2A05u);
        for (int y = 24; y < 29; ++y)
            for (int x = 13; x < 15; ++x)
                p.Blend(x, y, 0xFF3A2A05u, 1.0f);
    }
    return p;
}

// A tick mark in a green disc.
Picture Tick(int size)
{
    Picture p(size, size);
    Disc(p, size / 2.0f, size / 2.0f, size / 2.0f - 1.0f, 0xFF3CB04Au, 0xFF1A5A22u);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Measured as fractions of the size, so the tick keeps its shape at any size.
            const float u = float(x) / size, v = float(y) / size;
            // The short stroke, falling to the right: at u = 0.3 its middle is at v = 0.55. The
            // factor turns the vertical gap into roughly the distance across the slanted stroke.
            const float a = std::fabs((v - 0.55f) - (u - 0.3f)) * 0.7f;
            // The long stroke, rising to the right 1.6 times as steeply as it runs, with its own
            // factor for that slope.
            const float b = std::fabs((v - 0.65f) + (u - 0.42f) * 1.6f) * 0.55f;
            // The u ranges set the ends of the strokes; they overlap between 0.4 and 0.45, which
            // closes the corner of the tick.
            if ((u > 0.25f && u < 0.45f && a < 0.06f) || (u > 0.4f && u < 0.78f && b < 0.05f))
                p.Blend(x, y, 0xFFFFFFFFu, 1.0f);
        }
    return p;
}

// What the tabs and the category buttons say.
std::string TabLabel(const std::string& bookmark)
{
    // Only the lettering is changed here: the texture ids and the store file keep the bookmark's
    // own name. A name without a case of its own, such as Fish, is shown as it is.
    if (bookmark == "Tank")
        return "Aquariums";
    if (bookmark == "Beauty")
        return "Decorations";
    if (bookmark == "Plant")
        return "Plants";
    if (bookmark == "Background")
        return "Backgrounds";
    return bookmark;
}

// Splits the joined ids into words for the button. The ids themselves stay in the texture names,
// and an id not handled here is lettered unchanged.
std::string CategoryLabel(const std::string& id)
{
    if (id == "All")
        return "All";
    if (id == "WildWest")
        return "Wild West";
    if (id == "FairyTale")
        return "Fairy Tale";
    return id;
}

// One price block under the given element name. The coin argument is the front part of an
// animation id: StoreShell gives StoreShellSmall and StoreShellBig, which have to exist in
// Store.xml. The arguments go into the XML unescaped, so they must not hold quotes or angle
// brackets.
std::string PriceElement(const char* name, const char* font, const char* endFont, const char* coin = "StoreCoin")
{
    std::ostringstream e;
    e << "    <" << name << ">\n"
      << "      <startPrice textId=\"" << font << "\" x=\"0\" y=\"-48\"/>\n"
      << "      <endPrice textId=\"" << endFont << "\" x=\"330\" y=\"250\"/>\n"
      << "      <freeStartPrice textId=\"" << font << "\" x=\"0\" y=\"-48\"/>\n"
      << "      <freeEndPrice textId=\"" << endFont << "\" x=\"330\" y=\"250\"/>\n"
      << "      <coins startCoinAnimationId=\"" << coin << "Small\" endCoinAnimationId=\"" << coin << "Big\"/>\n"
      << "    </" << name << ">\n";
    return e.str();
}

// The name argument is the element's tag, while its name attribute is StoreList in both uses. The
// two scroll buttons refer to the faces that ArrowFaces draws, so the id bases must stay the same
// in both places.
std::string ListElement(const char* name, int firstX, int firstY)
{
    std::ostringstream e;
    e << "    <" << name
      << " name=\"StoreList\" activeStatesNumber=\"5\" easeA=\"0.3\" easeB=\"0.3\" easeDuration=\"0.4\">\n"
      << "      <clippingRect x=\"70\" y=\"24\" width=\"800\" height=\"300\"/>\n"
      << "      <shift x=\"160\" y=\"0\"/>\n"
      << "      <firstScrollingObjectPos x=\"" << firstX << "\" y=\"" << firstY << "\"/>\n"
      << "      <scrollLeftButton x=\"40\" y=\"170\" textureIdBase=\"StoreArrowLeft\"/>\n"
      << "      <scrollRightButton x=\"900\" y=\"170\" textureIdBase=\"StoreArrowRight\"/>\n"
      << "    </" << name << ">\n";
    return e.str();
}

// Wraps the children in a bookmark. The name also forms the ids StoreTabActive and StoreTab plus
// the name, so it must match a bookmark of StoreTabs, for which those pictures are drawn. The
// children are pasted in as finished lines, each with its own line break, and may be empty.
std::string Tab(const std::string& name, const std::string& children)
{
    return "  <bookmark name=\"" + name + "\">\n    <bookmarkTex textureId=\"StoreTabActive" + name +
           "\"/>\n    <button textureIdBase=\"StoreTab" + name + "\"/>\n" + children + "  </bookmark>\n";
}

// The store file. Screen coordinates count up from the bottom; the panel sits above the tank's
// lower edge, the tabs on its top rim.
std::string StoreFileText()
{
    // Builds the whole file as text from the helpers above. The texture ids in it have to match
    // those that WriteStorePictures writes, and startBookmark has to name one of the tabs added
    // below.
    std::ostringstream s;
    s << "<?xml version=\"1.0\"?>\n<Store startBookmark=\"Fish\">\n"
      << "  <panel x=\"32\" y=\"150\">\n    <rect x=\"0\" y=\"0\" width=\"960\" height=\"420\"/>\n  </panel>\n"
      << "  <leftBorder textureId=\"StoreBorder\" x=\"0\" y=\"10\"/>\n"
      << "  <rightBorder textureId=\"StoreBorder\" x=\"944\" y=\"10\"/>\n"
      << "  <categoriesBack textureId=\"StoreCategoriesBack\" x=\"260\" y=\"-56\"/>\n"
      << "  <bottom textureId=\"StoreBody\" x=\"0\" y=\"0\"/>\n"
      << "  <closeButton name=\"CloseStoreButton\" textureIdBase=\"StoreClose\" x=\"962\" y=\"406\"/>\n"
      << "  <common>\n"
      << ListElement("list", 150, 250) << ListElement("listBackgrounds", 150, 250)
      << "    <shiftY x=\"0\" y=\"150\"/>\n"
      << "    <firstBookmarkPos x=\"60\" y=\"364\"/>\n"
      << "    <bookmarksShift x=\"150\" y=\"0\"/>\n"
      << "    <bookmarkButtonShift x=\"70\" y=\"24\"/>\n"
      // The previews are fit into the card around its centre (the cards are placed by their centre).
      << "    <iconShift x=\"-75\" y=\"-48\"/>\n"
      << "    <contentButton textureIdBase=\"StoreSlot\" textureBackgroundIdBase=\"StoreSlotBackground\" "
         "fogTextureId=\"StoreFog\"/>\n"
      << "    <unlockRank textId=\"StoreUnlockRank\" x=\"0\" y=\"-50\"/>\n"
      << "    <unlockText textId=\"StoreUnlockText\"/>\n"
      << "    <lock upTextureId=\"StoreLockUp\" downTextureId=\"StoreLockDown\" x=\"24\" y=\"22\" rotationX=\"14\" "
         "rotationY=\"30\"/>\n"
      << PriceElement("price", "StorePrice", "StorePriceBig")
      << PriceElement("shellPrice", "StoreShellPrice", "StorePriceBig", "StoreShell")
      << PriceElement("priceBackground", "StorePrice", "StorePriceBig")
      << "    <tickSizeSpline duration=\"0.6\">\n      <key time=\"0\" value=\"1\"/>\n"
         "      <key time=\"0.5\" value=\"1.3\"/>\n      <key time=\"1\" value=\"1\"/>\n    </tickSizeSpline>\n"
      << "    <tickAngleSpline>\n      <key time=\"0\" value=\"0\"/>\n      <key time=\"0.3\" value=\"-0.6\"/>\n"
         "      <key time=\"0.6\" value=\"0.15\"/>\n"
         "      <key time=\"1\" value=\"0\"/>\n    </tickAngleSpline>\n"
      // Buying side: the bookmarks' buy popups.
      << StoreBuyPopupElements() << "  </common>\n";
    // Both ids are pictures made by StoreTank, once in full colour and once greyed.
    s << Tab("Tank", "    <tankIdText x=\"0\" y=\"30\" textId=\"StoreTankBookmark_TankId\"/>\n"
                     "    <textures maxUpgradedIconTextureId=\"StoreTankBought\" "
                     "notBoughtIconTextureId=\"StoreTankNotBought\"/>\n");
    // Every fish species of the fishes file needs its entry: the game takes the prices from here.
    std::ostringstream fish;
    // Price, rank and shell price all follow from the id: fish 2 costs 400 from rank 2 and has no
    // shell price, while fish 3 costs 550 from rank 3 or has a shell price of 3.
    fish << "    <contents>\n";
    for (const FishSpec& f : Fishes())
        fish << "      <contentButton id=\"" << f.id << "\" name=\"FishName_" << f.name << "\" price=\""
             << 100 + 150 * f.id << "\" minRank=\"" << f.id << "\""
             << (f.id >= 3 ? " shellPrice=\"" + std::to_string(f.id) + "\"" : std::string()) << "/>\n";
    fish << "    </contents>\n";
    s << Tab("Fish", fish.str());
    std::ostringstream beauty;
    beauty << "    <themeIconShift x=\"30\" y=\"100\"/>\n    <categories x=\"340\" y=\"-28\" shift=\"140\">\n";
    // The icon attribute is written only for a category with a theme, by the same test that
    // decides whether WriteStorePictures draws the icon. Change both together, or the file will
    // name a texture that is not there.
    for (const StoreCategorySpec& c : StoreCategories())
        beauty << "      <category textureBase=\"StoreCategory" << c.id << "\" theme=\"" << c.theme << "\" tooltip=\""
               << c.tooltip << "\"" << (c.theme[0] ? std::string(" icon=\"StoreTheme") + c.id + "\"" : std::string())
               << "/>\n";
    beauty << "    </categories>\n";
    // The plants' tab needs no settings of its own, so it gets only its two textures.
    s << Tab("Beauty", beauty.str()) << Tab("Plant", "")
      << Tab("Background", "    <backgroundIconShift x=\"0\" y=\"0\"/>\n");
    s << "</Store>\n";
    return s.str();
}

// The aquariums tab's picture of a tank: a glass tank on its stand with water, sand, weed, a
// rock, a fish and bubbles. A tank not bought yet is the same tank, greyed and dimmed.
Picture StoreTank(bool owned)
{
    const int w = 100, h = 76;
    // Every colour specific to the tank goes through here, so one drawing serves both states. An
    // owned tank keeps its colours unchanged.
    const auto tone = [owned](uint32_t c) {
        if (owned)
            return c;
        const float r = float((c >> 16) & 0xFF), g = float((c >> 8) & 0xFF), b = float(c & 0xFF);
        // A brightness with weights that add up to 1: the fish's orange 0xFFB040 gives 76.5 + 96.8
        // + 9.6, cut to 182.
        const uint8_t grey = uint8_t(std::min(255.0f, 0.3f * r + 0.55f * g + 0.15f * b));
        const uint32_t flat = (c & 0xFF000000u) | (uint32_t(grey) << 16) | (uint32_t(grey) << 8) | grey;
        // First 65 percent of the way to the grey, then 30 percent towards a dark blue. Both
        // targets carry the colour's own alpha, so only the tint changes.
        return Mix(Mix(c, flat, 0.65f), (c & 0xFF000000u) | 0x203040u, 0.3f);
    };
    Picture p(w, h);
    // Of the 76 rows the lid takes 0 to 6, the water 7 to 66 and the stand 67 to 75.
    const int lid = 7, stand = 9;
    const int top = lid, bottom = h - stand; // the water's rows
    // Each pixel's colour is settled before it is set: later shapes overwrite c, so the order
    // below is the order from back to front.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            uint32_t c;
            if (y < lid)
                c = Mix(0xFF4A6478u, 0xFF1E2E3Cu, fy / float(lid)); // the lid
            else if (y >= bottom)
                c = Mix(0xFF8A5A30u, 0xFF4A2E14u, (fy - float(bottom)) / float(stand)); // the stand
            else
            {
                const float t = (fy - float(top)) / float(bottom - top);
                c = Mix(0xFF6ED0F2u, 0xFF1B5E9Cu, t);
                // A gentle wave between 9.5 and 14.5 rows above the stand.
                const float sandLine = float(bottom) - 12.0f + 2.5f * std::sin(fx * 0.12f);
                if (fy > sandLine)
                    c = Mix(0xFFE8CC8Cu, 0xFFB08848u, (fy - sandLine) / 12.0f);
                // Two tufts of weed rising from the sand.
                for (const float root : {18.0f, 80.0f})
                    for (int blade = -1; blade <= 1; ++blade)
                    {
                        // The middle blade is 34 high and the outer two 28; the right tuft is 6
                        // lower throughout.
                        const float height = 34.0f - 6.0f * float(blade * blade) + (root > 50.0f ? -6.0f : 0.0f);
                        // Height above the blade's root, 8 rows over the stand and so below the
                        // sand line, which makes the weed grow out of the sand.
                        const float up = float(bottom) - 8.0f - fy;
                        if (up < 0.0f || up > height)
                            continue;
                        // The sway changes with the height, and the blade number shifts its phase
                        // so the three blades do not bend in step.
                        const float bx = root + 5.0f * float(blade) + 3.0f * std::sin(up * 0.18f + float(blade));
                        // Tapers from 2.8 at the root to 0.6 at the tip; the rest of 0.6 also
                        // keeps the division below from reaching zero.
                        const float half = 2.2f * (1.0f - up / height) + 0.6f;
                        if (std::fabs(fx - bx) < half)
                            c = Mix(0xFF5CC060u, 0xFF1E6A2Cu, std::fabs(fx - bx) / half);
                    }
                // A rock half buried in the sand.
                const float rock = std::hypot((fx - 58.0f) / 13.0f, (fy - (float(bottom) - 8.0f)) / 8.0f);
                // The ellipse would reach down to the stand; stopping 3 rows above it leaves sand
                // in front of the rock.
                if (rock < 1.0f && fy < float(bottom) - 3.0f)
                    c = Mix(0xFFA8B0B8u, 0xFF5A626Au, Clamp01((fy - (float(bottom) - 16.0f)) / 12.0f));
                // A fish swimming left, with its tail and an eye.
                const float body = std::hypot((fx - 46.0f) / 11.0f, (fy - 27.0f) / 6.0f);
                // A wedge that opens to the right, from about 1 pixel either side at its start to
                // about 7 at its end. It begins inside the body's ellipse, so the two join.
                const bool tail = fx > 55.0f && fx < 63.0f && std::fabs(fy - 27.0f) < (fx - 54.0f) * 0.8f;
                if (body < 1.0f || tail)
                    c = Mix(0xFFFFB040u, 0xFFE05A18u, Clamp01((fy - 21.0f) / 12.0f));
                // Tested after the body so that the eye stays on top of it.
                if (std::hypot(fx - 40.0f, fy - 25.5f) < 1.6f)
                    c = 0xFF101820u;
            }
            // The tint is applied once, to the finished colour. Every pixel is set here, so the
            // bubbles and the shine have to be blended afterwards.
            p.Set(x, y, tone(c));
        }
    // Bubbles on the right, the glass's shine and its frame.
    for (const auto& b : {std::make_pair(70.0f, 14.0f), std::make_pair(73.0f, 24.0f), std::make_pair(69.0f, 33.0f)})
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float d = std::hypot(float(x) + 0.5f - b.first, float(y) + 0.5f - b.second);
                // A bubble is strong in its outer ring and faint inside 1.4 pixels, so the water
                // shows through its middle.
                if (d < 2.6f)
                    p.Blend(x, y, tone(0xFFE8F8FFu), Clamp01(2.6f - d) * (d > 1.4f ? 0.9f : 0.35f));
            }
    for (int y = top; y < bottom; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Slants the shine: the stripe moves 0.45 pixels to the right with each row down. It
            // is 12 pixels wide and strongest, at 0.16, along its middle.
            const float band = float(x) - 0.45f * float(y - top);
            if (band > 8.0f && band < 20.0f)
                p.Blend(x, y, 0xFFFFFFFFu, 0.16f * (1.0f - std::fabs(band - 14.0f) / 6.0f));
            // Two columns of glass on each side, dark outside and light inside, set over the
            // shine.
            if (x < 2 || x >= w - 2)
                p.Set(x, y, tone(x == 0 || x == w - 1 ? 0xFF1E2E3Cu : 0xFFCFE8F6u));
        }
    // The horizontal edges come last and run the full width, over the side frames: a light line at
    // the water's surface, dark ones at the top of the lid and the foot of the stand.
    for (int x = 0; x < w; ++x)
    {
        p.Set(x, top, tone(0xFFCFE8F6u));
        p.Set(x, 0, tone(0xFF1E2E3Cu));
        p.Set(x, h - 1, tone(0xFF2A1A0Au));
    }
    return p;
}
} // namespace

// Draws the pictures and lists their texture entries, then writes the coin animations and the
// store file that refer to them by id. An id changed here must be changed in those texts too.
void WriteStorePictures(Output& out)
{
    // As wide as the panel's rectangle in the store file, which is 960.
    Png(out, "StoreBody", Board(960, 400, 0xFF2E6FA8u, 0xFF123456u, 0xFFE0B850u, 22.0f, 5.0f), true);
    Png(out, "StoreBorder", Board(16, 380, 0xFFE0B850u, 0xFF8A6418u, 0xFF5A3E08u, 6.0f));
    Png(out, "StoreCategoriesBack", Board(440, 70, 0xFF235A8Au, 0xFF123456u, 0xFFE0B850u, 14.0f), true);
    // The rim's alpha is 0, so the fog has no visible outline.
    Png(out, "StoreFog", Board(130, 120, 0x40FFFFFFu, 0x10FFFFFFu, 0x00FFFFFFu, 30.0f));
    Png(out, "StoreLockUp", LockLayer(true));
    Png(out, "StoreLockDown", LockLayer(false));
    Png(out, "StoreContentBackgroundButtonOK", Tick(30));
    Png(out, "StoreSlotBackgroundOK", Tick(30));
    Png(out, "StoreSlotBackgroundBackground", Board(140, 120, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 16.0f), true);
    Png(out, "StoreSlotBackgroundBlick", Board(140, 120, 0x30FFFFFFu, 0x00FFFFFFu, 0x60FFFFFFu, 16.0f));
    Png(out, "CollectorsItem_normal", Board(26, 26, 0xFFC08A20u, 0xFF8A5A10u, 0xFF3A2A05u, 13.0f));
    Png(out, "CollectorsItem_active", Board(26, 26, 0xFFFFD860u, 0xFFD0A030u, 0xFF3A2A05u, 13.0f));
    // The frame size and the count of 8 are repeated in the animations at the end of this method
    // and must be changed together with them.
    Png(out, "StoreCoinSmallStrip", CoinStrip(22, 8, 0xFFF2C94Cu, 0xFF8A5A10u));
    Png(out, "StoreCoinBigStrip", CoinStrip(34, 8, 0xFFF2C94Cu, 0xFF8A5A10u));
    // Shell prices turn a pink shell instead of a coin.
    Png(out, "StoreShellSmallStrip", CoinStrip(22, 8, 0xFFF0A0B4u, 0xFF9A3A5Au));
    Png(out, "StoreShellBigStrip", CoinStrip(34, 8, 0xFFF0A0B4u, 0xFF9A3A5Au));
    {
        Png(out, "StoreTankBought", StoreTank(true));
        // Drawn by its corner at the card's preview place: the tank sits in the middle of the card.
        Picture notBought(150, 120);
        // The 100 by 76 tank goes into a 150 by 120 picture, which leaves 25 pixels on either side
        // and 22 above and below.
        const Picture tank = StoreTank(false);
        for (int y = 0; y < tank.height; ++y)
            for (int x = 0; x < tank.width; ++x)
            {
                // The four bytes of a pixel are copied as they are, without blending.
                const uint8_t* c = tank.At(x, y);
                std::copy(c, c + 4, notBought.At(x + (150 - tank.width) / 2, y + (120 - tank.height) / 2));
            }
        Png(out, "StoreTankNotBought", notBought);
    }
    ButtonFaces(out, "StoreSlot", 130, 130, 0xFF4A8AC0u, 0xFF1E4E7Eu, 0xFFE0B850u, 16.0f);
    ButtonFaces(out, "StoreSlotBackground", 150, 130, 0xFF4A8AC0u, 0xFF1E4E7Eu, 0xFFE0B850u, 16.0f);
    CloseFaces(out, "StoreClose", 40);
    ArrowFaces(out, "StoreArrowLeft", 40, 60, true);
    ArrowFaces(out, "StoreArrowRight", 40, 60, false);
    for (const StoreTabSpec& t : StoreTabs())
    {
        // The same words go on the tab's button faces and on its active picture.
        const std::string label = TabLabel(t.bookmark);
        ButtonFaces(out, std::string("StoreTab") + t.bookmark, 130, 44, t.color, Mix(t.color, 0xFF000000u, 0.4f),
                    0xFFE0B850u, 12.0f, label, 15);
        // The active tab is a single picture without faces. It is larger than the button, 140 by
        // 50 against 130 by 44, and lighter, with larger letters, so it stands out from the row.
        Picture active = Board(140, 50, Mix(t.color, 0xFFFFFFFFu, 0.35f), t.color, 0xFFFFE890u, 12.0f);
        Letter(active, label, 17, 70.0f, 25.0f, 0xFFFFFFFFu, 0xFF10203Au);
        Png(out, std::string("StoreTabActive") + t.bookmark, active);
    }
    for (const StoreCategorySpec& c : StoreCategories())
    {
        ButtonFaces(out, std::string("StoreCategory") + c.id, 124, 44, c.color, Mix(c.color, 0xFF000000u, 0.4f),
                    0xFFE0B850u, 10.0f, CategoryLabel(c.id), 14);
        // Must stay the same test as the one for the icon attribute in StoreFileText.
        if (c.theme[0])
        {
            Picture icon(22, 22);
            // A radius of 10 around the middle of 22 pixels leaves one pixel free for the smooth
            // edge.
            Disc(icon, 11, 11, 10, c.color, 0xFF3A2A05u);
            Png(out, std::string("StoreTheme") + c.id, icon);
        }
    }

    // The distribution's logo button of the tank screen (the freemium panel): a lettered plaque.
    for (int i = 0; i < 4; ++i)
    {
        // Drawn here rather than by ButtonFaces, which letters just one centred line; this plaque
        // has two, at heights 24 and 46. The colours follow the order of FACES.
        const uint32_t tops[4] = {0xFF7A3AB8u, 0xFF9A5AD8u, 0xFF5A2A88u, 0xFF8A8F96u};
        Picture logo = Board(150, 64, tops[i], Mix(tops[i], 0xFF000000u, 0.45f), 0xFFFFE890u, 18.0f, 4.0f);
        Letter(logo, "Orbitcade", 20, 75.0f, 24.0f, 0xFFFFFFFFu, 0xFF10203Au);
        Letter(logo, "more games", 12, 75.0f, 46.0f, 0xFFFFE890u, 0xFF10203Au);
        Png(out, std::string("FreemiumLogo") + FACES[i], logo, true);
    }

    // The frames of the backgrounds' slots: at rest and hovered, open in the middle for the preview.
    for (const BackgroundSpec& b : Backgrounds())
        for (int over = 0; over < 2; ++over)
        {
            // The fill has an alpha of 0, so what remains is the rim, 6 pixels wide and lighter
            // for the hovered frame.
            Picture frame = Board(150, 130, 0x00000000u, 0x00000000u, over ? 0xFFFFE890u : 0xFFE0B850u, 16.0f, 6.0f);
            Png(out, std::string("Background_") + b.name + (over ? "Over" : "Up"), frame);
        }

    // Each animation plays the 8 frames of its strip at 16 a second. As a strip holds half a turn,
    // the coin seems to turn once a second.
    std::ostringstream animations;
    animations << "<?xml version=\"1.0\"?>\n<Resources>\n  <Animations group=\"Common\">\n"
               << "    <animation id=\"StoreCoinSmall\" texture=\"StoreCoinSmallStrip\">\n"
                  "      <frames width=\"22\" height=\"22\" count=\"8\" first=\"0\" last=\"7\"/>\n      <playback fps=\"16\" loop=\"true\"/>\n"
                  "    </animation>\n"
               << "    <animation id=\"StoreCoinBig\" texture=\"StoreCoinBigStrip\">\n"
                  "      <frames width=\"34\" height=\"34\" count=\"8\" first=\"0\" last=\"7\"/>\n      <playback fps=\"16\" loop=\"true\"/>\n"
                  "    </animation>\n"
               << "    <animation id=\"StoreShellSmall\" texture=\"StoreShellSmallStrip\">\n"
                  "      <frames width=\"22\" height=\"22\" count=\"8\" first=\"0\" last=\"7\"/>\n      <playback fps=\"16\" loop=\"true\"/>\n"
                  "    </animation>\n"
               << "    <animation id=\"StoreShellBig\" texture=\"StoreShellBigStrip\">\n"
                  "      <frames width=\"34\" height=\"34\" count=\"8\" first=\"0\" last=\"7\"/>\n      <playback fps=\"16\" loop=\"true\"/>\n"
                  "    </animation>\n"
               << "  </Animations>\n</Resources>\n";
    out.Write("resources/Store.xml", animations.str());
    out.Write("ISpyStore.xml", StoreFileText());
}

} // namespace Content
