// The extra screens' pictures and texts: the extras screen (water, bubble buttons), the credits
// (a title picture, the letters' floor shadow, the credits lines), the concept-art gallery
// (fourteen sketches, their frame, the navigator and viewer buttons) and the screensaver options
// popup's preview frames. Separate PNG files of the group "Extras".
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"

#include <algorithm>

#include <cmath>
#include <functional>

namespace Content
{
namespace
{
// The id is used twice, as the file name under textures/gui/extras/ and as the resource id of the
// registered entry, so it must be unique: a repeated id would reuse the same path and still append
// a second entry. Entries land in the shared list in call order, and the path carries no
// extension.
void ExtrasPicture(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/gui/extras/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Extras", hitMask});
}

// A value that is not a number comes out as 0, because std::max keeps its first argument when the
// comparison fails.
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// ---- Shapes: signed distances (negative inside) in picture pixels, y down.
using Shape = std::function<float(float, float)>;

// The returned lambda holds copies of its numbers, so a shape can be stored, nested in another or
// returned after the call that built it has ended.
Shape CircleShape(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

// This is zero exactly on the outline but only approximates the distance elsewhere, since it
// scales by the smaller radius. With radii 40 and 32, a point 8 pixels beyond the short side gives
// (1.25 - 1) * 32 = 8, while one 8 pixels beyond the long side gives (1.2 - 1) * 32 = 6.4. Rims
// therefore come out a little wider along the long axis. Neither radius may be zero.
Shape EllipseShape(float cx, float cy, float rx, float ry)
{
    return [=](float x, float y)
    {
        const float k = std::hypot((x - cx) / rx, (y - cy) / ry);
        return (k - 1.0f) * std::min(rx, ry);
    };
}

// Takes the corners first and the sample point later; RoundedBox expects the point first, so the
// order is swapped here.
Shape BoxShape(float x0, float y0, float x1, float y1, float radius)
{
    return [=](float x, float y) { return RoundedBox(x, y, x0, y0, x1, y1, radius); };
}

// A closed polygon (points in order).
Shape PolygonShape(std::vector<std::pair<float, float>> points)
{
    // The points are copied into the lambda, so temporary lists in the calls below are fine.
    // Either winding direction works, because the inside is found by counting crossings.
    return [points](float x, float y)
    {
        float best = 1e9f;
        bool inside = false;
        // j trails i by one and starts at the last point, which adds the closing edge without
        // repeating the first point in the list. For an empty list the loop body never runs, so
        // the wrapped value of j is not used and the result is 1e9, far outside.
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++)
        {
            const float ax = points[j].first, ay = points[j].second, bx = points[i].first, by = points[i].second;
            const float dx = bx - ax, dy = by - ay;
            // Projects the sample onto the edge and clamps to its ends, so beyond an end the
            // distance is measured to the corner. The lower bound on the divisor covers two equal
            // points in a row, whose edge has no length.
            const float t = Clamp01(((x - ax) * dx + (y - ay) * dy) / std::max(1e-6f, dx * dx + dy * dy));
            best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
            // Even-odd test: each edge crossed to the right of the sample flips the answer. The
            // strict comparison on both ends counts a corner shared by two edges once, and it also
            // means dy cannot be zero when the division is reached, since a level edge fails the
            // first half.
            if ((ay > y) != (by > y) && x < ax + (y - ay) * dx / dy)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

// The nearer of the two distances wins. Inside an overlap the result can understate the true
// depth, so parts that barely touch may show a rim across their seam; let joined parts overlap
// well. Both operands are captured by value, which is why callers can write a = Union(a, b): the
// old shape lives on inside the new one.
Shape Union(Shape a, Shape b)
{
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b)
{
    // Negating b turns its inside into outside, so a point belongs to the result when it is in a
    // and not in b. The order of the arguments matters, unlike in Union.
    return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

// Five points around (cx, cy).
Shape StarShape(float cx, float cy, float outer, float inner)
{
    std::vector<std::pair<float, float>> points;
    // Ten corners alternate between the two radii, even ones outer and odd ones inner.
    for (int i = 0; i < 10; ++i)
    {
        // Starts at -90 degrees, which points up because y runs down, and steps 36 degrees. For
        // StarShape(48, 50, 40, 17) the first corner is (48, 10) and the second, at -54 degrees,
        // is about (58, 36.2).
        const float a = -float(M_PI) / 2.0f + float(i) * float(M_PI) / 5.0f;
        const float r = i % 2 ? inner : outer;
        points.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return PolygonShape(points);
}

// Turns a signed distance into pixel coverage over a ramp one pixel wide: 1 at half a pixel
// inside, 0.5 on the outline, 0 at half a pixel outside. Adding a number to the distance before
// the call insets the shape by that much.
float Cover(float d)
{
    return Clamp01(0.5f - d);
}

// A shaded body: a soft shadow below, a dark rim, a fill from the top to the bottom colour lit
// from the upper left, and a gloss on its upper part.
void PaintBody(Picture& p, const Shape& shape, uint32_t top, uint32_t bottom, uint32_t rim, float rimWidth = 2.0f,
               bool shadow = true)
{
    // A first pass finds the rows the shape covers, so the gradient and gloss span the body itself
    // and not the whole picture. Each shape is evaluated several times per pixel, so deeply nested
    // shapes cost time here.
    float minY = 1e9f, maxY = -1e9f;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (shape(x + 0.5f, y + 0.5f) < 0.0f)
            {
                minY = std::min(minY, float(y));
                maxY = std::max(maxY, float(y));
            }
    // No pixel centre fell inside the shape, as when it is empty or lies off the picture: nothing
    // is painted, not even a shadow.
    if (minY > maxY)
        return;
    // A body one row high has maxY equal to minY; the lower bound keeps the division below from
    // being by zero.
    const float h = std::max(1.0f, maxY - minY);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            if (shadow)
            {
                // Sampling 2 pixels to the left and 3 up moves the shadow 2 to the right and 3
                // down. Its strength is 0.35 where this distance is -1 or less and fades to 0 at
                // 4, so a distance of 1.5 gives 0.175.
                const float ds = shape(fx - 2.0f, fy - 3.0f);
                p.Blend(x, y, 0xFF000000u, Clamp01(1.0f - (ds + 1.0f) / 5.0f) * 0.35f);
            }
            const float d = shape(fx, fy);
            // This skip has to stay after the shadow, which reaches outside the body. It loses
            // none of the body's soft edge, as Cover is already 0 from half a pixel out.
            if (d > 1.0f)
                continue;
            const float t = Clamp01((fy - minY) / h);
            uint32_t fill = Mix(top, bottom, t);
            // Light from the upper left: the inner edge on the lower right is darker.
            const float edge = Clamp01(1.0f + d / 6.0f);
            const float lower = Clamp01((shape(fx - 2.0f, fy - 2.0f) - d) * 0.5f + 0.5f);
            fill = Mix(fill, Mix(bottom, 0xFF000000u, 0.3f), edge * lower * 0.5f);
            // The rim colour goes over the whole body first, and the fill then covers all but a
            // ring of rimWidth. With a rimWidth of 0 the fill covers the same area as the rim,
            // which the eyes below use for a plain dot.
            p.Blend(x, y, rim, Cover(d));
            p.Blend(x, y, fill, Cover(d + rimWidth));
            // The gloss is inset 2.5 pixels more than the fill and weakens from 0.35 at the top to
            // nothing at 45 percent of the body's height.
            if (t < 0.45f)
                p.Blend(x, y, 0xFFFFFFFFu, Cover(d + rimWidth + 2.5f) * 0.35f * (1.0f - t / 0.45f));
        }
}

// A caption plate: a rounded glossy board in the button's colour with its word on it.
Picture CaptionPlate(int w, int h, uint32_t colour, const std::string& word)
{
    Picture p(w, h);
    const uint32_t top = Mix(colour, 0xFFFFFFFFu, 0.25f), bottom = Mix(colour, 0xFF000000u, 0.45f);
    // The margins are larger on the right and at the bottom, the sides to which PaintBody shifts
    // the shadow.
    PaintBody(p, BoxShape(3, 2, w - 4, h - 4, h * 0.42f), top, bottom, Mix(colour, 0xFF000000u, 0.7f), 2.0f);
    TextStyle style;
    // The letters take their size from the plate: 20 for a height of 34, 16 for 30. A plate must
    // therefore be higher than 14 pixels.
    style.size = h - 14;
    style.top = 0xFFFFFFFFu;
    style.bottom = 0xFFF0F4F8u;
    style.rim = Mix(colour, 0xFF000000u, 0.75f);
    style.rimWidth = 1.6f;
    style.shadowShift = 1.0f;
    style.shadowSoftness = 1.0f;
    PaintText(p, word, w / 2.0f, h / 2.0f - 1.0f, style, w - 18);
    return p;
}

// A trophy cup of the size (the picture is square) in a metal colour.
Picture TrophyPicture(int size, uint32_t metal)
{
    Picture p(size, size);
    // The cup is laid out on a 96-unit grid and S scales each coordinate to the asked size, so 160
    // uses a factor of about 1.67 and 80 about 0.83. New parts must go through S too, or they will
    // drift at sizes other than 96.
    const float k = size / 96.0f;
    const auto S = [k](float v) { return v * k; };
    // The box removes the part of the ellipse above y = 22, leaving a bowl. It starts at -40
    // because the ellipse itself reaches up to 22 - 38 = -16, and anything left above the picture
    // would still count as part of the shape.
    Shape bowl = Subtract(EllipseShape(S(48), S(22), S(30), S(38)), BoxShape(0, -S(40), S(96), S(22), 0));
    bowl = Union(bowl, BoxShape(S(18), S(14), S(78), S(24), S(3)));
    // Each handle is a ring 5 units thick, a circle of radius 12 less one of 7. Its inner side
    // runs into the bowl, and the union hides it there.
    Shape handles = Union(Subtract(CircleShape(S(20), S(34), S(12)), CircleShape(S(20), S(34), S(7))),
                          Subtract(CircleShape(S(76), S(34), S(12)), CircleShape(S(76), S(34), S(7))));
    // The stem runs from 56 to 74, into the bowl that ends at 60 and the foot that starts at 72,
    // so no gap opens between the parts at any scale.
    Shape cup = Union(Union(bowl, handles), BoxShape(S(43), S(56), S(53), S(74), S(2)));
    cup = Union(cup, BoxShape(S(28), S(72), S(68), S(86), S(4)));
    const uint32_t top = Mix(metal, 0xFFFFFFFFu, 0.45f), bottom = Mix(metal, 0xFF000000u, 0.35f);
    // The rim scales with the cup, about 4.2 pixels at size 160 and 2.1 at 80, but stays at 1.5 or
    // more so that a very small cup keeps an outline.
    PaintBody(p, cup, top, bottom, Mix(metal, 0xFF000000u, 0.7f), std::max(1.5f, S(2.5f)));
    // A shine down the bowl's left side.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            p.Blend(x, y, 0xFFFFFFFFu, Cover(EllipseShape(S(36), S(36), S(5), S(14))(x + 0.5f, y + 0.5f)) * 0.55f);
    return p;
}

// The extras screen's icons, each 96 x 96: what its bubble opens.
Picture ExtrasIcon(const std::string& kind)
{
    // The kind is compared as exact text, and whatever matches none of the names gets the arrow of
    // the last branch. "Back" relies on that, and a misspelt kind would yield an arrow without any
    // error.
    Picture p(96, 96);
    if (kind == "Credits")
    {
        PaintBody(p, StarShape(48, 50, 40, 17), 0xFFFFF0A0u, 0xFFE08A10u, 0xFF6A3A00u, 2.5f);
        PaintBody(p, StarShape(78, 20, 14, 6), 0xFFFFFFD0u, 0xFFF0B020u, 0xFF6A3A00u, 1.5f);
    }
    else if (kind == "ConceptArt")
    {
        // The thumb hole is cut out of the shape and not painted over it, so the picture stays
        // transparent there and the rim follows the hole as well.
        const Shape palette = Subtract(EllipseShape(48, 50, 40, 32), CircleShape(30, 62, 7));
        PaintBody(p, palette, 0xFFF2D6A8u, 0xFFB88A50u, 0xFF5A3A18u, 2.0f);
        const uint32_t paints[] = {0xFFE84A3Au, 0xFFF2C94Cu, 0xFF4AB04Au, 0xFF3A7AE0u, 0xFFB05AD0u};
        // Entry i here is the place of paint i above; the two arrays and the loop's count of five
        // have to change together.
        const float spots[][2] = {{32, 36}, {50, 30}, {68, 36}, {72, 54}, {56, 68}};
        for (int i = 0; i < 5; ++i)
            PaintBody(p, CircleShape(spots[i][0], spots[i][1], 7), Mix(paints[i], 0xFFFFFFFFu, 0.3f), paints[i],
                      Mix(paints[i], 0xFF000000u, 0.5f), 1.2f, false);
        // A brush across it.
        PaintBody(p, PolygonShape({{60, 88}, {88, 8}, {93, 10}, {66, 90}}), 0xFF9A6A3Au, 0xFF5A3A18u, 0xFF2A1A08u,
                  1.0f, false);
    }
    else if (kind == "Bonuses")
    {
        const Shape gem = PolygonShape({{24, 30}, {38, 14}, {58, 14}, {72, 30}, {48, 84}});
        PaintBody(p, gem, 0xFFB8F0FFu, 0xFF1A6AC0u, 0xFF0A2A5Au, 2.0f);
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x)
            {
                const float fx = x + 0.5f, fy = y + 0.5f;
                // The -2 limit keeps the white facet lines off the gem's rim. Pixel centres lie at
                // halves, so the tests take rows 29 and 30 and columns 47 and 48, lines two pixels
                // thick.
                if (gem(fx, fy) < -2.0f && (std::fabs(fy - 30.0f) < 0.8f || std::fabs(fx - 48.0f - (fy - 30) * 0.0f) < 0.6f))
                    p.Blend(x, y, 0xFFFFFFFFu, 0.6f);
            }
    }
    else if (kind == "Cup")
        return TrophyPicture(96, 0xFFFFC830u);
    else if (kind == "Movie")
    {
        Shape reel = CircleShape(48, 48, 38);
        for (int i = 0; i < 5; ++i)
        {
            // Five holes 72 degrees apart, the first straight up. They sit 22 from the centre with
            // radius 8, so they span 14 to 30 and touch neither the hub hole of radius 4 nor the
            // edge at 38.
            const float a = float(i) * 2.0f * float(M_PI) / 5.0f - float(M_PI) / 2.0f;
            reel = Subtract(reel, CircleShape(48 + 22 * std::cos(a), 48 + 22 * std::sin(a), 8));
        }
        reel = Subtract(reel, CircleShape(48, 48, 4));
        PaintBody(p, reel, 0xFFF0F4F8u, 0xFF8090A0u, 0xFF303A48u, 2.0f);
    }
    else if (kind == "Screensaver")
    {
        // The stand is painted before the monitor, whose lower edge at 72 then covers the stand's
        // top at 70.
        PaintBody(p, Union(BoxShape(40, 70, 56, 82, 1), BoxShape(28, 80, 68, 88, 3)), 0xFFD0D8E0u, 0xFF707880u,
                  0xFF303840u, 1.5f);
        PaintBody(p, BoxShape(8, 14, 88, 72, 8), 0xFF505A68u, 0xFF202830u, 0xFF101418u, 2.0f);
        // The loop's limits are the same 14..82 by 20..66 as the rounded box below, and 46 is that
        // height. Moving the glass means changing all of them.
        for (int y = 20; y < 66; ++y)
            for (int x = 14; x < 82; ++x)
                p.Blend(x, y, Mix(0xFF6AC8F0u, 0xFF1A5A9Au, (y - 20) / 46.0f),
                        Cover(RoundedBox(x + 0.5f, y + 0.5f, 14, 20, 82, 66, 4)));
        // The fish lies on the glass, so it is painted after it and without a shadow.
        PaintBody(p, Union(EllipseShape(46, 43, 14, 8), PolygonShape({{58, 43}, {70, 34}, {70, 52}})), 0xFFFFB040u,
                  0xFFE06A10u, 0xFF5A2A00u, 1.2f, false);
        PaintBody(p, CircleShape(40, 41, 2), 0xFF000000u, 0xFF000000u, 0xFF000000u, 0.0f, false);
    }
    else
    {
        const Shape arrow = PolygonShape({{10, 48}, {46, 16}, {46, 34}, {84, 34}, {84, 62}, {46, 62}, {46, 80}});
        PaintBody(p, arrow, 0xFFFFA090u, 0xFFC0302Au, 0xFF5A100Au, 2.5f);
    }
    return p;
}

// The soundtrack bubble's icon, 72 x 72: two beamed notes.
Picture SoundtrackIcon()
{
    Picture p(72, 72);
    Shape notes = Union(EllipseShape(20, 54, 10, 7.5f), EllipseShape(52, 48, 10, 7.5f));
    // Both stems begin inside the slanted beam added below and end inside their note heads, which
    // joins the pieces into one outline.
    notes = Union(notes, BoxShape(26.5f, 16, 30.5f, 53, 1.5f));
    notes = Union(notes, BoxShape(58.5f, 10, 62.5f, 47, 1.5f));
    notes = Union(notes, PolygonShape({{26.5f, 14}, {62.5f, 7}, {62.5f, 17}, {26.5f, 24}}));
    PaintBody(p, notes, 0xFFFFF0A0u, 0xFFD07A10u, 0xFF5A2A00u, 2.0f);
    return p;
}

// A round button of the size with a symbol: 0 a cross (close), 1 an arrow to the left, 2 to the
// right.
Picture RoundButton(int size, int symbol, uint32_t colour)
{
    Picture p(size, size);
    // The 3 pixel margin leaves room for the soft edge and part of the shadow; at size 48 the
    // radius is 21.
    const float c = size / 2.0f, r = size / 2.0f - 3.0f;
    PaintBody(p, CircleShape(c, c, r), Mix(colour, 0xFFFFFFFFu, 0.35f), Mix(colour, 0xFF000000u, 0.4f),
              Mix(colour, 0xFF000000u, 0.7f), 2.0f);
    Shape mark;
    const float k = r * 0.5f;
    if (symbol == 0)
    {
        const float w = r * 0.16f;
        // Two slanted bars make the cross. Their corners are shifted by w on both axes, so each
        // bar is about 2.8 * w thick, some 9.5 pixels on a button of 48.
        mark = Union(PolygonShape({{c - k - w, c - k + w}, {c - k + w, c - k - w}, {c + k + w, c + k - w}, {c + k - w, c + k + w}}),
                     PolygonShape({{c + k - w, c - k - w}, {c + k + w, c - k + w}, {c - k + w, c + k + w}, {c - k - w, c + k - w}}));
    }
    else
    {
        // The sign mirrors one triangle for both directions; a symbol other than 0 or 1 points
        // right. At size 48, symbol 2 has its tip at x = 34.5 and its back edge at 17.7.
        const float s = symbol == 1 ? -1.0f : 1.0f;
        mark = PolygonShape({{c + s * k, c}, {c - s * k * 0.6f, c - k}, {c - s * k * 0.6f, c + k}});
    }
    PaintBody(p, mark, 0xFFFFFFFFu, 0xFFE0E8F0u, Mix(colour, 0xFF000000u, 0.75f), 1.5f, false);
    return p;
}

// The credits' title picture: the game's name in golden letters.
Picture NamePicture(int w, int h)
{
    Picture p(w, h);
    TextStyle style;
    // The letter size follows the height, 78 for the 96 used below, and leaves room for the wide
    // rim and the shadow.
    style.size = h - 18;
    style.top = 0xFFFFF6A8u;
    style.bottom = 0xFFE07A18u;
    style.rim = 0xFF0A3A60u;
    style.rimWidth = 3.5f;
    style.shadow = 0xA0000000u;
    style.shadowShift = 3.0f;
    style.shadowSoftness = 2.5f;
    PaintText(p, "Brinemoor", w / 2.0f, h / 2.0f, style, w - 16);
    return p;
}

// The small fish beside the cup's store line.
Picture CupFishPicture()
{
    Picture p(48, 48);
    PaintBody(p, Union(EllipseShape(20, 24, 15, 10), PolygonShape({{30, 24}, {45, 13}, {42, 24}, {45, 35}})),
              0xFFFFC060u, 0xFFE0601Au, 0xFF5A2008u, 1.5f);
    PaintBody(p, CircleShape(12, 21, 2.2f), 0xFF102030u, 0xFF102030u, 0xFF102030u, 0.0f, false);
    return p;
}

Picture StarPicture(int size, uint32_t colour)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    // The centre sits half a pixel low because a five-pointed star reaches further above its
    // centre than below it: at size 24 the points span roughly y = 2 to 21.
    PaintBody(p, StarShape(c, c + 0.5f, c - 1.5f, (c - 1.5f) * 0.45f), Mix(colour, 0xFFFFFFFFu, 0.4f),
              Mix(colour, 0xFF000000u, 0.25f), Mix(colour, 0xFF000000u, 0.65f), 1.2f, false);
    return p;
}

// A round glassy bubble with a rim and a highlight.
Picture Bubble(int size, uint32_t tint)
{
    Picture p(size, size);
    const float c = size / 2.0f, r = size / 2.0f - 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // Pixels past the soft edge are skipped and stay transparent, so the picture's corners
            // remain empty.
            if (d > r + 1.0f)
                continue;
            const float edge = Clamp01(r + 1.0f - d);
            // A pale band centred 3 pixels inside the radius, fading to 0 at 3 pixels either side.
            // At size 180 the radius is 88, so the band peaks at 85 and ends at 82 and 88.
            const float rim = Clamp01(1.0f - std::fabs(d - r + 3.0f) / 3.0f);
            // WithAlpha supplies the opacity, which is why the callers pass tints such as 0x80C8F0
            // with an empty top byte.
            p.Blend(x, y, WithAlpha(tint, 70), edge);
            p.Blend(x, y, 0xFFE8F8FFu, rim * edge);
            // The highlight lies up and to the left of the middle and scales with the bubble: at
            // size 180 it is centred on (58.5, 54) with a radius of 22.
            const float h = std::hypot(x + 0.5f - c * 0.65f, y + 0.5f - c * 0.6f);
            p.Blend(x, y, 0xFFFFFFFFu, Clamp01(1.0f - h / (r * 0.25f)) * 0.8f);
        }
    return p;
}

// A flat board with a rim; the inside may be left clear (a frame).
Picture Frame(int w, int h, int border, uint32_t fill, uint32_t rim, bool hollow)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The number of pixels to the nearest side, 0 on the outermost row or column.
            const int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            // The two outer and two inner pixels of the border take the rim colour, the rest the
            // fill. A border of 10 shows fill at depths 2 to 7, one of 5 at depth 2 alone, and one
            // of 4 or less is all rim. The inside is painted with the fill unless hollow leaves it
            // transparent.
            if (d < border)
                p.Blend(x, y, d < 2 || d >= border - 2 ? rim : fill, 1.0f);
            else if (!hollow)
                p.Blend(x, y, fill, 1.0f);
        }
    return p;
}

// A simple icon: a filled disc, a triangle or a bar, in one colour.
Picture Icon(int size, int shape, uint32_t colour)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = x + 0.5f - c, fy = y + 0.5f - c;
            float d = 0.0f;
            if (shape == 0)
                d = std::hypot(fx, fy) - c * 0.7f;
            else if (shape == 1)
                d = std::max(std::fabs(fy) - (c * 0.7f - std::fabs(fx + c * 0.2f) * 0.0f) + fx * 0.9f - c * 0.3f,
                             -fx - c * 0.5f);
            else
                d = std::max(std::fabs(fx) - c * 0.7f, std::fabs(fy) - c * 0.25f);
            // Here the soft edge lies wholly outside the outline, unlike Cover's, which straddles
            // it. A disc of size 20 is solid to radius 7 and gone at 8.
            if (d < 1.0f)
                p.Blend(x, y, colour, Clamp01(1.0f - d));
        }
    return p;
}

// A concept sketch: pencil lines, hatching and a light watercolour wash on paper, one subject of
// seven (a fish, a coral reef, a tank, a shell, a jellyfish, a diving bell, a turtle), the second
// seven mirrored and in other washes.
Picture Sketch(int w, int h, uint32_t index)
{
    Picture p(w, h);
    // The noise depends on nothing but this seed and the position, so each sketch gets its own
    // paper and pencil wobble and repeats exactly on the next run.
    const uint32_t seed = 101 + index;
    const bool mirrored = index >= 7;
    // Mirrors a single x position. Where a box needs a width, the width is added after the call,
    // as in X(cx + 40) + 70, so that its left edge stays below its right one in the mirrored half.
    // X refers to this function's variables, so shapes that capture it must not outlive the call.
    const auto X = [&](float x) { return mirrored ? w - x : x; };
    struct Part
    {
        Shape shape;
        uint32_t wash;
    };
    // The order of the list is the order of painting. The washes are translucent, so an earlier
    // part still shows through a later one; small details such as eyes are added after the body
    // they lie on.
    std::vector<Part> parts;
    const float cx = w / 2.0f, cy = h / 2.0f;
    const uint32_t tint = mirrored ? 0xFF8A6AC0u : 0xFF3A8AC0u;
    // The remainder picks the subject and the test for 7 or more picks the mirrored set: index 9
    // is the tank again, mirrored, with seed 110.
    switch (index % 7)
    {
    case 0: // a fish
        parts.push_back({Union(EllipseShape(X(cx - 20), cy, 110, 62),
                               PolygonShape({{X(cx + 70), cy}, {X(cx + 160), cy - 70}, {X(cx + 140), cy}, {X(cx + 160), cy + 70}})),
                         mirrored ? 0xFFE08A3Au : 0xFFF0A030u});
        parts.push_back({PolygonShape({{X(cx - 40), cy - 58}, {X(cx + 20), cy - 110}, {X(cx + 40), cy - 50}}), 0xFFE06A2Au});
        parts.push_back({CircleShape(X(cx - 80), cy - 14, 14), 0xFFFFFFFFu});
        parts.push_back({CircleShape(X(cx - 84), cy - 14, 6), 0xFF202020u});
        break;
    case 1: // a coral reef on rocks
        parts.push_back({EllipseShape(X(cx - 60), h - 40.0f, 120, 50), 0xFF8A8A80u});
        parts.push_back({EllipseShape(X(cx + 90), h - 30.0f, 90, 40), 0xFF9A9488u});
        for (int b = 0; b < 5; ++b)
        {
            // Branches stand 55 pixels apart and alternate between two heights, 90 and 130 from
            // the top in a picture 300 high. Their feet at h - 60 reach into the rocks, which are
            // already in the list and so lie behind them.
            const float bx = X(cx - 120 + b * 55.0f), top = cy - 60 + (b % 2) * 40.0f;
            parts.push_back({Union(BoxShape(bx - 9, top, bx + 9, h - 60.0f, 9), CircleShape(bx, top, 16)),
                             b % 2 ? 0xFFF07A8Au : 0xFFF0A05Au});
        }
        break;
    case 2: // a tank with a plant and a castle
        // The inner box is 10 pixels smaller on each side, so subtracting it leaves the glass as a
        // frame and the middle open for the water and the plant.
        parts.push_back({Subtract(BoxShape(40, 50, w - 40.0f, h - 40.0f, 8), BoxShape(50, 60, w - 50.0f, h - 50.0f, 4)),
                         0xFF9AB8C8u});
        parts.push_back({BoxShape(56, cy + 10, w - 56.0f, h - 56.0f, 2), 0xFF7AC0E8u});
        parts.push_back({Union(BoxShape(X(cx + 40), cy - 10, X(cx + 40) + 70, h - 60.0f, 2),
                               BoxShape(X(cx + 55), cy - 40, X(cx + 55) + 40, cy, 2)),
                         0xFFC8B090u});
        parts.push_back({Union(EllipseShape(X(cx - 90), cy + 10, 14, 70), EllipseShape(X(cx - 60), cy + 30, 12, 55)),
                         0xFF5AB05Au});
        break;
    case 3: // a scallop shell
    {
        std::vector<std::pair<float, float>> fan;
        // The hinge comes first, and the arc's points then close back to it to form the fan.
        fan.push_back({cx, h - 50.0f});
        for (int i = 0; i <= 16; ++i)
        {
            // The arc runs from 198 to 342 degrees, the upper side because y runs down. Radii of
            // 160 and 150 take turns to give the scalloped edge; the middle point, i = 8, stands
            // straight up at 270 degrees and 160 from the hinge.
            const float a = float(M_PI) * (1.1f + 0.8f * i / 16.0f);
            const float r = 150.0f + (i % 2 ? 0.0f : 10.0f);
            fan.push_back({cx + r * std::cos(a), h - 50.0f + r * std::sin(a)});
        }
        parts.push_back({PolygonShape(fan), mirrored ? 0xFFF0B0C0u : 0xFFF8C8A0u});
        parts.push_back({BoxShape(cx - 30, h - 56.0f, cx + 30, h - 36.0f, 6), 0xFFE0A080u});
        break;
    }
    case 4: // a jellyfish
        // The box cuts the ellipse at cy + 10, leaving a dome. The tentacles start at cy + 8,
        // slightly inside it.
        parts.push_back({Subtract(EllipseShape(cx, cy - 20, 110, 80), BoxShape(0, cy + 10, w, h, 0)), 0xFFC8A0F0u});
        for (int t = 0; t < 6; ++t)
        {
            const float tx = cx - 80 + t * 32.0f;
            // A hand-written shape following a sine curve, 8 pixels across measured along the row.
            // It must capture by value, since tx and t are gone by the time the parts are painted.
            parts.push_back({[=](float x, float y)
                             {
                                 // Beyond its two ends the tentacle reports a large distance, so
                                 // neither wash nor ink is drawn there and the ends stay open
                                 // without a closing line.
                                 if (y < cy + 8 || y > h - 20.0f)
                                     return 1e3f;
                                 return std::fabs(x - tx - 10.0f * std::sin((y - cy) * 0.06f + t)) - 4.0f;
                             },
                             0xFFB890E0u});
        }
        break;
    case 5: // a diving bell on its rope
        // The rope runs to cy - 80 although the bell's top is at cy - 100. It comes first in the
        // list, so the bell is painted over the overlap.
        parts.push_back({[=](float x, float y) { return y > cy - 80 ? 1e3f : std::fabs(x - X(cx)) - 2.0f; }, 0xFF8A7050u});
        parts.push_back({Union(Subtract(EllipseShape(X(cx), cy, 90, 100), BoxShape(0, cy + 50, w, h, 0)),
                               BoxShape(X(cx) - 100, cy + 40, X(cx) + 100, cy + 60, 6)),
                         0xFFC89A40u});
        for (int i = 0; i < 3; ++i)
            parts.push_back({CircleShape(X(cx - 45 + i * 45.0f), cy - 5, 16), 0xFF9AD8F0u});
        break;
    default: // a turtle
        parts.push_back({EllipseShape(X(cx), cy + 10, 120, 70), mirrored ? 0xFF7AB05Au : 0xFF5A9A4Au});
        parts.push_back({CircleShape(X(cx + 140), cy, 30), 0xFF9AC07Au});
        parts.push_back({EllipseShape(X(cx - 80), cy + 80, 34, 16), 0xFF9AC07Au});
        parts.push_back({EllipseShape(X(cx + 80), cy + 80, 34, 16), 0xFF9AC07Au});
        parts.push_back({CircleShape(X(cx + 150), cy - 8, 5), 0xFF202020u});
        break;
    }
    const uint32_t ink = Mix(0xFF2A2A3Au, tint, 0.25f);
    // The opaque paper has to go down before the parts, because it replaces whatever is in the
    // picture.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float noise = ValueNoise(seed, float(x), float(y), 18.0f);
            p.Blend(x, y, Mix(0xFFF6EED8u, 0xFFE2D4B0u, noise * 0.6f + float(y) / float(h) * 0.25f), 1.0f);
        }
    for (const Part& part : parts)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // The pencil wobbles a little along its line.
                const float wobble = (ValueNoise(seed * 7u, float(x), float(y), 9.0f) - 0.5f) * 2.5f;
                // The wobble is added to the distance itself, so the pencil line and the edge of
                // the wash shift together. Noise of 0.5 moves nothing, and 0.9 pulls the edge in
                // by one pixel.
                const float d = part.shape(x + 0.5f, y + 0.5f) + wobble;
                if (d < 0.0f)
                {
                    const float wash = 0.35f + 0.25f * ValueNoise(seed * 3u, float(x), float(y), 30.0f);
                    p.Blend(x, y, part.wash, wash);
                    // Hatching where the light does not reach: the lower right of each part.
                    const float shade = part.shape(x + 0.5f - 8.0f, y + 0.5f - 8.0f);
                    // x + y is constant along a diagonal, and remainders 0 and 1 out of 7 pass the
                    // limit, which gives strokes two pixels wide with gaps of five.
                    if (shade > -6.0f && std::fmod(float(x + y) + 1000.0f, 7.0f) < 1.3f)
                        p.Blend(x, y, ink, 0.45f);
                }
                // Drawn for pixels on both sides of the outline, hence outside the test for d < 0.
                // The line is at its full 0.85 within 0.4 pixels of the outline and gone at 1.4.
                p.Blend(x, y, ink, Clamp01(1.4f - std::fabs(d)) * 0.85f);
            }
    // A faint construction line and the corner vignette of the paper.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            if (std::fabs(y - (h - 28.0f)) < 0.6f)
                p.Blend(x, y, ink, 0.25f);
            // Each axis is divided by its half size, so the middle of a side measures about 1 and
            // a corner about 1.41 whatever the picture's proportions. The tint starts at 0.9 and
            // reaches roughly 0.3 in the corners.
            const float corner = std::hypot((x - cx) / cx, (y - cy) / cy);
            p.Blend(x, y, 0xFF8A7A5Au, Clamp01(corner - 0.9f) * 0.6f);
        }
    return p;
}

Picture Shadow(int size)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
            // Squaring the falloff gives a soft tail: halfway out the shadow has 0.25 of its
            // strength. It reaches 0 at the circle that touches the picture's sides, so no square
            // edge shows.
            p.Blend(x, y, 0xFF000000u, Clamp01(1.0f - d) * Clamp01(1.0f - d));
        }
    return p;
}

Picture Water(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // A whole number of waves, four, fits the width, so the left and right edges match
            // when copies stand side by side. A fractional count would show a seam.
            const float wave = std::sin(x * 6.2831853f * 4.0f / float(w)) * 0.5f + 0.5f;
            const float t = float(y) / float(h);
            // The waves change only the opacity, and less so with depth: up to 0.8 on a crest in
            // the top row, close to 0.55 everywhere at the bottom.
            p.Blend(x, y, Mix(0xFF9AD8F0u, 0xFF1A5A8Au, t), 0.55f + 0.25f * wave * (1.0f - t));
        }
    return p;
}

// A water weed: a few tall blades from the bottom edge.
Picture Weed(int w, int h, uint32_t seed)
{
    Picture p(w, h);
    // Each blade draws two numbers, height and then bend. Adding, dropping or reordering draws
    // changes every blade that follows for the same seed.
    Random random(seed);
    for (int blade = 0; blade < 5; ++blade)
    {
        // The divisor is the number of blades less one, spreading them evenly with 6 pixels left
        // at each side: 6, 19, 32, 45 and 58 for a width of 64.
        const float root = 6.0f + float(blade) * float(w - 12) / 4.0f;
        const float height = float(h) * (0.6f + 0.4f * random.Unit());
        const float bend = (random.Unit() - 0.5f) * 20.0f;
        for (int y = 0; y < h; ++y)
        {
            // Position along the blade, 0 at the bottom row and 1 at the tip; rows above the tip
            // are skipped.
            const float t = float(h - 1 - y) / height;
            if (t > 1.0f)
                continue;
            // With the square of t the blade leaves the ground upright and takes its full bend at
            // the tip. It also thins from a half width of 3.6 to 0.6.
            const float cx = root + bend * t * t;
            const float half = 3.0f * (1.0f - t) + 0.6f;
            for (int x = 0; x < w; ++x)
            {
                const float d = std::fabs(float(x) + 0.5f - cx) - half;
                if (d < 1.0f)
                    p.Blend(x, y, Mix(0xFF1E6A2Eu, 0xFF6CD05Au, t), Clamp01(1.0f - d));
            }
        }
    }
    return p;
}

// A vertical gradient over the whole screen; each row is one colour, so the file stays small.
Picture Backdrop(int w, int h, uint32_t top, uint32_t bottom)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
    {
        const uint32_t colour = Mix(top, bottom, float(y) / float(h));
        for (int x = 0; x < w; ++x)
            p.Blend(x, y, colour, 1.0f);
    }
    return p;
}
} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. The cup texts ending in 0, 1 and 2 go from bronze to gold in the same order as the
// metals in WriteExtrasContent.
const std::vector<TextSpec>& ExtrasTexts()
{
    static const std::vector<TextSpec> texts = {
        {"ConceptArtCaption", "font=Floraless22_yellow align=center", "Concept art"},
        {"CreditsLine1", "font=Floraless22_yellow", "Brinemoor"},
        {"CreditsLine2", "font=Floraless22_white", "A game about tanks and tides"},
        {"CreditsLine3", "font=Floraless22_yellow", "Programming"},
        {"CreditsLine4", "font=Floraless22_white", "The Brinemoor team"},
        {"CreditsLine5", "font=Floraless22_yellow", "Pictures and sounds"},
        {"CreditsLine6", "font=Floraless22_white", "Made by its own generator"},
        {"CreditsLine7", "font=Floraless22_yellow", "Collector's thanks"},
        {"CreditsLine8", "font=Floraless22_yellow", "Thank you for playing"},
        {"CupCaption0", "font=Floraless22_yellow", "Bronze cup!"},
        {"CupCaption1", "font=Floraless22_yellow", "Silver cup!"},
        {"CupCaption2", "font=Floraless22_yellow", "Gold cup!"},
        {"CupDescription0", "font=Floraless15_white", "Your tank is pretty: the fish love it."},
        {"CupDescription1", "font=Floraless15_white", "Your tank is beautiful: visitors stop to look."},
        {"CupDescription2", "font=Floraless15_white", "Your tank is the finest in Brinemoor."},
        {"CupFishInfo0", "font=Floraless15_white", "A new fish waits in the store "},
        {"CupFishInfo1", "font=Floraless15_white", "A new fish waits in the store "},
        {"CupFishInfo2", "font=Floraless15_white", "A new fish waits in the store "},
        {"CupClickToContinue", "font=Floraless18_gold", "Click to continue"},
        // What the extras say where a bubble has nothing to show: the cup before any is won,
        // the bonus levels, whose game this edition does not have.
        {"ExtrasNoCupYet", "font=Floraless18_gold align=center",
         "No cup won yet: make a tank beautiful with decorations to win the bronze cup."},
        {"BonusesNoGame", "font=Floraless15_white align=center",
         "The bonus game is not part of this edition: here you see its levels and your stars."},
        {"BonusesNoGameChosen", "font=Floraless18_gold align=center",
         "This edition has no bonus game to play: the level cannot start."},
    };
    return texts;
}

void WriteExtrasContent(Output& out)
{
    // The extras screen.
    ExtrasPicture(out, "ExtrasWater", Water(256, 64), false);
    ExtrasPicture(out, "ExtrasBackdrop", Backdrop(1024, 768, 0xFF2A7AB0u, 0xFF06203Au), false);
    ExtrasPicture(out, "ExtrasWeed", Weed(64, 220, 31), false);
    ExtrasPicture(out, "ExtrasButtonBubble", Bubble(180, 0x80C8F0u), true);
    ExtrasPicture(out, "ExtrasCreditsIcon", ExtrasIcon("Credits"), false);
    ExtrasPicture(out, "ExtrasCreditsTitle", CaptionPlate(150, 34, 0xFFD89A20u, "Credits"), false);
    ExtrasPicture(out, "ExtrasConceptArtIcon", ExtrasIcon("ConceptArt"), false);
    ExtrasPicture(out, "ExtrasConceptArtTitle", CaptionPlate(150, 34, 0xFF4AA040u, "Concept art"), false);
    ExtrasPicture(out, "ExtrasBackIcon", ExtrasIcon("Back"), false);
    ExtrasPicture(out, "ExtrasBackTitle", CaptionPlate(150, 34, 0xFFC84A3Au, "Back"), false);
    ExtrasPicture(out, "ExtrasSoundtrackIcon", SoundtrackIcon(), false);
    ExtrasPicture(out, "ExtrasSoundtrackTitle", CaptionPlate(126, 30, 0xFF2A9A8Au, "Soundtrack"), false);
    // The credits.
    ExtrasPicture(out, "CreditsShadow", Shadow(64), false);
    ExtrasPicture(out, "CreditsTitlePicture", NamePicture(400, 96), false);
    ExtrasPicture(out, "CreditsTitleShadow", Shadow(128), false);
    // The concept-art gallery.
    ExtrasPicture(out, "ConceptArtBack", Backdrop(1024, 768, 0xFF3A2A1Au, 0xFF120A06u), false);
    // Drawn over the pages: a gold-rimmed wooden border round the screen.
    ExtrasPicture(out, "ConceptArtUp", Frame(1024, 768, 10, 0xFF5A3A1Au, 0xFFC8A040u, true), false);
    // The thumbnail's frame: the sketch is drawn through it, white inside, a gold rim round it.
    Picture card = Frame(260, 200, 8, 0xFFD8B040u, 0xFF6A4A08u, false);
    // Frame has filled the inside with gold, so it is painted white here. The limits of 8 repeat
    // the border width given to Frame and must change with it.
    for (int y = 8; y < 200 - 8; ++y)
        for (int x = 8; x < 260 - 8; ++x)
            card.Blend(x, y, 0xFFFFFFFFu, 1.0f);
    ExtrasPicture(out, "ConceptArtButtonSlideClick", card, true);
    // The plate behind the viewer's contents button.
    ExtrasPicture(out, "ConceptArtPanelContents", Frame(160, 54, 4, 0xC0102A44u, 0xFFD8B040u, false), false);
    // The same size as the card above, so the two looks cover the same area. Fill and rim share
    // one faint colour, which leaves no pixel of the rectangle empty.
    ExtrasPicture(out, "ConceptArtButtonSlideDefault", Frame(260, 200, 8, 0x18FFFFFFu, 0x18FFFFFFu, false), true);
    // Sketches 0 to 6 are the seven subjects as drawn, 7 to 13 the same ones mirrored.
    for (int s = 0; s < 14; ++s)
        ExtrasPicture(out, "ConceptArtSketch" + std::to_string(s), Sketch(400, 300, uint32_t(s)), false);
    ExtrasPicture(out, "ConceptArtClose", RoundButton(48, 0, 0xFFD84A3Au), true);
    ExtrasPicture(out, "ConceptArtPrev", RoundButton(48, 1, 0xFF3A8AC8u), true);
    ExtrasPicture(out, "ConceptArtNext", RoundButton(48, 2, 0xFF3A8AC8u), true);
    // The arrows' inactive looks: grey, each pointing its own way.
    ExtrasPicture(out, "ConceptArtPrevOff", RoundButton(48, 1, 0xFF606870u), true);
    ExtrasPicture(out, "ConceptArtNextOff", RoundButton(48, 2, 0xFF606870u), true);
    ExtrasPicture(out, "ConceptArtPageDot", Icon(20, 0, 0xFF9AD8F0u), true);
    ExtrasPicture(out, "ConceptArtPageDotOn", Icon(20, 0, 0xFFFFE45Cu), true);
    ExtrasPicture(out, "ConceptArtContents", CaptionPlate(120, 34, 0xFFC8A020u, "Contents"), true);
    // The bonus-levels screen: the level icon, its stars, the page dots, the arrows.
    ExtrasPicture(out, "BonusIcon", Bubble(128, 0x60B0E0u), true);
    ExtrasPicture(out, "BonusIconLocked", Bubble(128, 0x404040u), true);
    ExtrasPicture(out, "BonusStarOn", StarPicture(24, 0xFFFFD040u), false);
    ExtrasPicture(out, "BonusStarOff", StarPicture(24, 0xFF6A7488u), false);
    ExtrasPicture(out, "BonusStarForText", StarPicture(28, 0xFFFFD040u), false);
    ExtrasPicture(out, "BonusPageOn", Icon(20, 0, 0xFFFFE45Cu), true);
    ExtrasPicture(out, "BonusPageOff", Icon(20, 0, 0xFF9AD8F0u), true);
    ExtrasPicture(out, "BonusArrow", RoundButton(48, 2, 0xFF3A8AC8u), true);
    ExtrasPicture(out, "BonusArrowLeft", RoundButton(48, 1, 0xFF3A8AC8u), true);
    ExtrasPicture(out, "ExtrasBonusesIcon", ExtrasIcon("Bonuses"), false);
    ExtrasPicture(out, "ExtrasBonusesTitle", CaptionPlate(150, 34, 0xFF3A8AC8u, "Bonus levels"), false);
    // The cup screen: the panel, three big and three small cups, the fish of the store.
    ExtrasPicture(out, "CupBack", Frame(600, 420, 10, 0xE0102A44u, 0xFFD8B040u, false), false);
    // Bronze, silver, gold: the position in this array becomes the digit at the end of the picture
    // ids.
    const uint32_t metals[] = {0xFFC08040u, 0xFFD0D8E0u, 0xFFFFD040u};
    for (int c = 0; c < 3; ++c)
    {
        // Both sizes are drawn afresh from the same layout instead of being scaled, so each keeps
        // sharp edges.
        ExtrasPicture(out, "CupBig" + std::to_string(c), TrophyPicture(160, metals[c]), false);
        ExtrasPicture(out, "CupSmall" + std::to_string(c), TrophyPicture(80, metals[c]), false);
    }
    ExtrasPicture(out, "CupFish", CupFishPicture(), false);
    ExtrasPicture(out, "ExtrasMovieIcon", ExtrasIcon("Movie"), false);
    ExtrasPicture(out, "ExtrasMovieTitle", CaptionPlate(150, 34, 0xFF7A8498u, "Movie"), false);
    ExtrasPicture(out, "ExtrasScreensaverIcon", ExtrasIcon("Screensaver"), false);
    ExtrasPicture(out, "ExtrasScreensaverTitle", CaptionPlate(150, 34, 0xFF2A9A8Au, "Screensaver"), false);
    ExtrasPicture(out, "ExtrasCupIcon", ExtrasIcon("Cup"), false);
    ExtrasPicture(out, "ExtrasCupTitle", CaptionPlate(150, 34, 0xFFC8A020u, "The cup"), false);
    // The screensaver options popup: the preview frame and the selection around it.
    ExtrasPicture(out, "SSOptionsPreviewFrame", Frame(208, 158, 6, 0xFFD8B040u, 0xFF6A4A08u, true), true);
    // The selection is 12 pixels wider and 14 higher than the preview frame. Its border of 5
    // leaves an opening of 210 by 162, so when centred it clears the 208 by 158 frame by 1 pixel
    // at the sides and 2 above and below.
    ExtrasPicture(out, "SSOptionsSelectedPreview", Frame(220, 172, 5, 0xFFFFE45Cu, 0xFFFFE45Cu, true), false);
}
} // namespace Content
