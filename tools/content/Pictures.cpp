// Pictures drawn from gradients, noise and shapes: splashes, the load screen, the GUI atlas,
// decorations, backgrounds with their upgrades, fish skins and hidden-object level scenes.
#include "BackgroundLooks.h"
#include "Catalogue.h"
#include "ContentKit.h"
#include "PictureText.h"
#include "TankScreenPictures.h"

#include <algorithm>

#include <cmath>
#include <functional>
#include <sstream>

namespace Content
{

namespace
{
const float PI = 3.14159265f;

// Coverage of a shape given by its signed distance (pixels; negative inside).
float Cover(float distance)
{
    // The edge is one pixel wide: a distance of -0.5 gives full coverage, 0 gives half and 0.5
    // gives none. This holds for distances in pixels; a distance scaled down makes the edge
    // softer, which the preview shadow in WriteGuiSheet uses.
    return std::max(0.0f, std::min(1.0f, 0.5f - distance));
}

// Measures in a space where the ellipse is a unit circle, then scales by the smaller radius. This
// is exact for circles, but along the longer axis the result is too small: with radii 120 and 60,
// a point 12 pixels beyond the long end gives k = 1.1 and a distance of 6. Outlines and soft edges
// are therefore wider there. Neither radius may be 0.
float EllipseDistance(float x, float y, float cx, float cy, float rx, float ry)
{
    const float nx = (x - cx) / rx, ny = (y - cy) / ry;
    const float k = std::sqrt(nx * nx + ny * ny);
    return (k - 1.0f) * std::min(rx, ry);
}

// Measures to a box shrunk by the radius and then takes the radius off, which rounds the corners.
// For a box from (0, 0) to (100, 40) with radius 10, the point (110, 20) has dx = 60 - 40 = 20 and
// dy = -10, so the result is 20 - 10 = 10. In the centre dx = -40 and dy = -10 give -10 - 10 =
// -20. The radius should not exceed half of the shorter side.
float BoxDistance(float x, float y, float x0, float y0, float x1, float y1, float radius)
{
    const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    const float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    const float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
    const float outside = std::sqrt(std::max(dx, 0.0f) * std::max(dx, 0.0f) + std::max(dy, 0.0f) * std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

// Gives the signed distance at a point. The recipes below combine shapes by arithmetic on it:
// max(a, b) keeps what both share, min(a, b) joins them, max(a, -b) cuts b out of a, and fabs(d) -
// w leaves a band reaching w to either side of the edge. A large positive constant means far
// outside.
typedef std::function<float(float, float)> Shape;

// Fills a shape with a colour function and draws a dark outline of the given width round it.
void DrawShape(Picture& p, const Shape& distance, const std::function<uint32_t(int, int)>& color, uint32_t outline,
               float outlineWidth)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            // The distance is taken at the pixel's centre, hence the half pixel.
            const float d = distance(float(x) + 0.5f, float(y) + 0.5f);
            // Cover is already 0 half a pixel beyond the outline, so this skips pixels that would
            // get nothing, before the colour function runs for them.
            if (d > outlineWidth + 1.0f)
                continue;
            // The outline is laid down as a whole, grown shape and the face goes over it, so its
            // colour also lies under the face. Where a translucent face must not be darkened by
            // it, pass width 0 and draw the border as a shape of its own, as the popup buttons do.
            if (outlineWidth > 0.0f)
                p.Blend(x, y, outline, Cover(d - outlineWidth));
            p.Blend(x, y, color(x, y), Cover(d));
        }
}

std::function<uint32_t(int, int)> Flat(uint32_t argb)
{
    return [argb](int, int) { return argb; };
}

// Vertical gradient with value noise, shaded lighter at the top.
std::function<uint32_t(int, int)> Shaded(uint32_t argb, float y0, float y1, uint32_t seed)
{
    // Captures by value, because the returned function is used after this call's parameters are
    // gone.
    return [=](int x, int y)
    {
        // 0 at y0, where the colour is 35 per cent white, and 1 at y1, where it is 35 per cent
        // black. The lower bound of 1 avoids a division by zero when both rows are equal.
        const float t = (float(y) - y0) / std::max(1.0f, y1 - y0);
        // Broad soft mottling: a single fine octave shows its lattice as a mosaic of squares.
        const float n = ValueNoise(seed, float(x), float(y), 40.0f) * 0.6f +
                        ValueNoise(seed + 5, float(x), float(y), 13.0f) * 0.4f - 0.5f;
        uint32_t c = Mix(Mix(argb, 0xFFFFFFFFu, 0.35f), Mix(argb, 0xFF000000u, 0.35f), t);
        // The noise has 0.5 taken off, so its sign chooses between lightening and darkening and
        // its size sets how much.
        c = Mix(c, n > 0 ? 0xFFFFFFFFu : 0xFF000000u, std::fabs(n) * 0.16f);
        // The mixing partners are opaque, so the alpha is put back from argb: a face such as
        // 0x4C3AA048 keeps its 0x4C.
        return WithAlpha(c, uint8_t(argb >> 24));
    };
}

// The colours may come without alpha, as the catalogue's do, since 0xFF is set here and the result
// is fully opaque. The last row is exactly the bottom colour because the step divides by h - 1, so
// h must be greater than 1.
Picture Gradient(int w, int h, uint32_t top, uint32_t bottom, uint32_t seed, float noise)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float n = ValueNoise(seed, float(x), float(y), 48.0f) * 0.6f +
                            ValueNoise(seed + 7, float(x), float(y), 12.0f) * 0.4f - 0.5f;
            uint32_t c = Mix(0xFF000000u | top, 0xFF000000u | bottom, float(y) / float(h - 1));
            c = Mix(c, n > 0 ? 0xFFFFFFFFu : 0xFF000000u, std::fabs(n) * noise);
            p.Set(x, y, c | 0xFF000000u);
        }
    return p;
}

// Slanted light rays from the surface.
void Rays(Picture& p, uint32_t seed, float strength)
{
    Random random(seed);
    for (int r = 0; r < 6; ++r)
    {
        const float x0 = random.Range(0.0f, float(p.width));
        const float slope = random.Range(-0.35f, 0.15f);
        const float width = random.Range(30.0f, 90.0f);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
            {
                // The distance to the ray's axis is measured along the row. The slope moves the
                // axis with the depth: -0.35 over 768 rows shifts it about 269 pixels to the left.
                const float d = std::fabs(float(x) - (x0 + slope * float(y)));
                if (d < width)
                {
                    // Strongest on the axis at the top, falling to nothing at the ray's sides and
                    // at the bottom. Halfway in both directions it is 0.5 * 0.5 = 0.25, before
                    // strength scales it. The width is thus a half width.
                    const float fade = (1.0f - d / width) * (1.0f - float(y) / float(p.height));
                    p.Blend(x, y, 0xFFFFFFFFu, fade * strength);
                }
            }
    }
}

void Bubbles(Picture& p, uint32_t seed, int count, float maxRadius)
{
    Random random(seed);
    for (int i = 0; i < count; ++i)
    {
        const float cx = random.Range(0.0f, float(p.width)), cy = random.Range(0.0f, float(p.height));
        const float r = random.Range(2.0f, maxRadius);
        const int x0 = int(cx - r - 2), x1 = int(cx + r + 2), y0 = int(cy - r - 2), y1 = int(cy + r + 2);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
            {
                const float d = EllipseDistance(float(x) + 0.5f, float(y) + 0.5f, cx, cy, r, r);
                // Negative for d between -1.6 and 0, which makes a rim 1.6 pixels thick just
                // inside the bubble's edge. The next call adds a much fainter fill over the whole
                // disc.
                p.Blend(x, y, 0x60FFFFFFu, Cover(std::fabs(d + 0.8f) - 0.8f));
                p.Blend(x, y, 0x18FFFFFFu, Cover(d));
            }
    }
}

// Sandy floor along the bottom.
void Floor(Picture& p, uint32_t color, float height, uint32_t seed)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            // The row where the sand starts in this column. The sine repeats about every 785
            // pixels with a phase set by the seed; the noise is read at y = 0, so it varies by
            // column only and the line stays a single curve.
            const float top = float(p.height) - height + 18.0f * std::sin(float(x) * 0.008f + float(seed)) +
                              10.0f * ValueNoise(seed, float(x), 0.0f, 40.0f);
            // Positive above the sand and negative in it, so it serves as the signed distance for
            // Cover.
            const float d = top - float(y);
            if (d < 1.0f)
            {
                // Fine grain for the sand. Together with the depth below the line it decides how
                // much black is mixed in, so the floor gets darker downwards.
                const float n = ValueNoise(seed + 3, float(x), float(y), 3.0f);
                p.Blend(x, y, Mix(0xFF000000u | color, 0xFF000000u, n * 0.3f + (float(y) - top) / height * 0.3f),
                        Cover(d));
            }
        }
}

// The bubble pictures of the atlas: rim, highlight and a transparent middle.
Picture Bubble(int size, int variant)
{
    // Variant 0 is the blue-tinted bubble, 1 a white one with a full highlight, 2 one with a
    // fuller inside and a fainter rim (alpha 80 and 120 instead of 40 and 220), and 3 a shadow.
    // The radius leaves one pixel free for the soft edge.
    Picture p(size, size);
    const float r = float(size) * 0.5f - 1.0f, c = float(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = float(x) + 0.5f, fy = float(y) + 0.5f;
            const float d = EllipseDistance(fx, fy, c, c, r, r);
            // The shadow is a plain translucent black disc, so rim, tint and highlight are
            // skipped.
            if (variant == 3)
            {
                p.Blend(x, y, 0x50000000u, Cover(d));
                continue;
            }
            // A band from the edge to 2.4 pixels inside it, since fabs(d + 1.2) - 1.2 is negative
            // there.
            const float rim = Cover(std::fabs(d + 1.2f) - 1.2f);
            const uint32_t base = variant == 1 ? 0xFFFFFFFFu : 0xFFB8E8FFu;
            p.Blend(x, y, WithAlpha(base, variant == 2 ? 80 : 40), Cover(d));
            p.Blend(x, y, WithAlpha(base, variant == 2 ? 120 : 220), rim);
            // A small flat ellipse towards the upper left. For size 48, r is 23 and c is 24, so
            // its centre lies at 24 - 9.2 = 14.8 in both directions.
            const float h = EllipseDistance(fx, fy, c - r * 0.4f, c - r * 0.4f, r * 0.25f, r * 0.18f);
            p.Blend(x, y, 0xFFFFFFFFu, Cover(h) * (variant == 1 ? 1.0f : 0.8f));
        }
    return p;
}

// The state indexes the faces: plain, lighter, darker and greyed. It must be 0 to 3, in the same
// order as the state names in WriteGuiSheet, or a name would get the wrong face.
Picture Button(int w, int h, uint32_t color, int state)
{
    Picture p(w, h);
    const uint32_t faces[4] = {color, Mix(color, 0xFFFFFFFFu, 0.25f), Mix(color, 0xFF000000u, 0.25f),
                               Mix(color, 0xFF808080u, 0.75f)};
    // The pressed face is one pixel smaller on each side, so the button seems to sink. The box
    // adds one more pixel to leave room for the outline.
    const float inset = state == 2 ? 2.0f : 1.0f;
    DrawShape(
        p,
        [&](float x, float y) {
            return BoxDistance(x, y, inset + 1, inset + 1, float(w) - inset - 1, float(h) - inset - 1,
                               float(h) * 0.35f);
        },
        Shaded(faces[state], 0, float(h), 11), 0xFF101820u, 1.5f);
    return p;
}

Picture Star(int size, uint32_t color, int points, float inner)
{
    Picture p(size, size);
    const float c = float(size) * 0.5f, R = c - 2.0f;
    DrawShape(
        p,
        [&](float x, float y)
        {
            // Rows grow downwards, so straight up is -PI / 2; the added quarter turn makes that
            // direction 0 and puts a tip there.
            const float a = std::atan2(y - c, x - c) + PI / 2.0f;
            const float sector = 2.0f * PI / float(points);
            // 1 on a sector's border and 0 in its middle. With five points the tips stand at 0,
            // 72, 144, 216 and 288 degrees from the top, with the notches halfway between. The
            // extra 4 PI is a whole number of sectors and keeps the argument of fmod positive,
            // because fmod keeps the sign.
            const float f = std::fabs(std::fmod(a + 4.0f * PI, sector) - sector * 0.5f) / (sector * 0.5f);
            // Runs from R * inner in a notch to R at a tip.
            const float radius = R * (inner + (1.0f - inner) * f);
            return std::hypot(x - c, y - c) - radius;
        },
        Shaded(0xFF000000u | color, 0, float(size), 5), 0xFF3A2A10u, 1.0f);
    return p;
}

// Decoration pictures, one recipe per shape number.
Picture Decoration(const DecorationSpec& d, uint32_t seed)
{
    const int w = d.width, h = d.height;
    Picture p(w, h);
    const uint32_t color = 0xFF000000u | d.color;
    const uint32_t rim = Mix(color, 0xFF000000u, 0.7f);
    // Used by the weed and the coral. The numbers are drawn in a fixed order, so one more draw
    // inside a loop changes the look of what follows it.
    Random random(seed);
    switch (d.shape)
    {
    case 0: // rock
        DrawShape(
            p,
            [&](float x, float y)
            {
                // Noise added to the distance pushes the edge in and out, which turns the ellipse
                // into a rough stone. The arch does the same.
                return EllipseDistance(x, y, w * 0.5f, h * 0.62f, w * 0.46f, h * 0.36f) +
                       6.0f * (ValueNoise(seed, x, y, 14.0f) - 0.5f);
            },
            Shaded(color, h * 0.25f, float(h), seed), rim, 1.5f);
        break;
    case 1: // fan shell
        DrawShape(
            p,
            [&](float x, float y)
            {
                const float cx = w * 0.5f, cy = h * 0.92f;
                // Taking y from cy makes the angle grow upwards: 0 points right, PI / 2 up and PI
                // left, measured from the hinge near the bottom.
                const float a = std::atan2(cy - y, x - cx);
                const float r = std::hypot(x - cx, y - cy);
                const float ridge = 1.0f + 0.06f * std::cos(a * 22.0f);
                // The fan is cut off 0.15 radians above the horizontal on both sides. Beyond that,
                // 40 simply means far outside.
                const float inside = a > 0.15f && a < PI - 0.15f ? r - h * 0.85f * ridge : 40.0f;
                return std::max(inside, EllipseDistance(x, y, cx, cy, w * 0.48f, h * 0.9f));
            },
            [&](int x, int y)
            {
                // The centre and the factor 22 must match those of the shape above, so that the
                // light ridges run out to where the edge bulges.
                const float a = std::atan2(h * 0.92f - float(y), float(x) - w * 0.5f);
                return Mix(color, 0xFFFFFFFFu, 0.3f + 0.3f * std::cos(a * 22.0f));
            },
            rim, 1.5f);
        break;
    case 2: // weed or kelp: leaves swaying up from the floor
        for (int leaf = 0; leaf < 5; ++leaf)
        {
            // The five roots stand at 0.2, 0.35, 0.5, 0.65 and 0.8 of the width.
            const float base = w * (0.2f + 0.15f * float(leaf));
            const float phase = random.Range(0.0f, 6.28f), lean = random.Range(-0.2f, 0.2f);
            const float tall = h * random.Range(0.6f, 0.98f);
            DrawShape(
                p,
                [&](float x, float y)
                {
                    // The height along the leaf, 0 at the floor and 1 at the tip; outside that
                    // range the pixel does not belong to the leaf.
                    const float t = (float(h) - y) / tall;
                    if (t < 0.0f || t > 1.0f)
                        return 30.0f;
                    const float cx = base + lean * (float(h) - y) + 6.0f * std::sin(t * 6.0f + phase);
                    // Half the leaf's width, from 7.5 pixels at the floor to 1.5 at the tip.
                    const float half = 6.0f * (1.0f - t) + 1.5f;
                    return std::fabs(x - cx) - half;
                },
                Shaded(Mix(color, 0xFF000000u, 0.1f * float(leaf)), 0, float(h), seed + uint32_t(leaf)), rim, 1.0f);
        }
        break;
    case 3: // branch coral
        for (int branch = 0; branch < 7; ++branch)
        {
            // Straight up, give or take 0.9 radians, which is about 52 degrees.
            const float a = -PI / 2.0f + random.Range(-0.9f, 0.9f);
            const float length = h * random.Range(0.45f, 0.8f);
            const float x0 = w * 0.5f, y0 = h - 4.0f;
            const float x1 = x0 + std::cos(a) * length, y1 = y0 + std::sin(a) * length;
            DrawShape(
                p,
                [&](float x, float y)
                {
                    const float vx = x1 - x0, vy = y1 - y0;
                    // The point's projection on the branch, held between its ends. The distance is
                    // then taken to that spot, less a thickness that falls from 7 pixels at the
                    // root to 3 at the tip; the clamp also rounds both ends.
                    const float t =
                        std::max(0.0f, std::min(1.0f, ((x - x0) * vx + (y - y0) * vy) / (vx * vx + vy * vy)));
                    return std::hypot(x - (x0 + vx * t), y - (y0 + vy * t)) - (7.0f - 4.0f * t);
                },
                Shaded(color, 0, float(h), seed), rim, 1.0f);
        }
        break;
    case 4: // stone arch
        DrawShape(
            p,
            [&](float x, float y)
            {
                // Both ellipses are centred on the bottom edge, so only their upper halves lie in
                // the picture. The max below takes the inner one out of the outer one and leaves
                // the arch.
                const float outer = EllipseDistance(x, y, w * 0.5f, float(h), w * 0.48f, h * 0.95f);
                const float inner = EllipseDistance(x, y, w * 0.5f, float(h), w * 0.28f, h * 0.6f);
                return std::max(outer, -inner) + 4.0f * (ValueNoise(seed, x, y, 10.0f) - 0.5f);
            },
            Shaded(color, 0, float(h), seed), rim, 1.5f);
        break;
    case 5: // chest
        DrawShape(
            p, [&](float x, float y) { return BoxDistance(x, y, 6, h * 0.35f, w - 6.0f, h - 4.0f, 4.0f); },
            Shaded(color, h * 0.35f, float(h), seed), rim, 2.0f);
        // The lid: the upper part of an ellipse, cut flat at 0.4 of the height. The body starts at
        // 0.35, so the lid overlaps its top, and the lock is drawn last to lie over both.
        DrawShape(
            p,
            [&](float x, float y)
            { return std::max(EllipseDistance(x, y, w * 0.5f, h * 0.4f, w * 0.45f, h * 0.3f), y - h * 0.4f); },
            Shaded(Mix(color, 0xFFFFFFFFu, 0.15f), 0, h * 0.4f, seed), rim, 2.0f);
        DrawShape(
            p, [&](float x, float y) { return BoxDistance(x, y, w * 0.45f, h * 0.38f, w * 0.55f, h * 0.55f, 2.0f); },
            Flat(0xFFF2C94Cu), 0xFF3A2A05u, 1.0f);
        break;
    case 6: // broken pillar
        DrawShape(
            p,
            [&](float x, float y)
            {
                // The broken top edge, a row of bumps between h * 0.1 and 12 pixels lower. In the
                // max below, top - y is positive above this line and cuts the box off there.
                const float top = h * 0.1f + 12.0f * std::fabs(std::sin(x * 0.15f));
                return std::max(BoxDistance(x, y, w * 0.2f, 0, w * 0.8f, float(h) - 2, 3.0f), top - y);
            },
            [&](int x, int y)
            {
                // Vertical grooves: the cosine repeats about every 12.6 pixels across, whatever
                // the row.
                const float flute = 0.5f + 0.5f * std::cos(float(x) * 0.5f);
                return Mix(Shaded(color, 0, float(h), seed)(x, y), 0xFF000000u, flute * 0.2f);
            },
            rim, 1.5f);
        break;
    case 7: // sea star
        // The star brings its own square picture with side w, so d.height has no effect on this
        // shape.
        p = Star(w, d.color, 5, 0.4f);
        break;
    default: // anemone: a ring of soft tentacles
        for (int t = 0; t < 14; ++t)
        {
            // The tentacles fan out from the left (-PI) over the top to the right (0). Dividing by
            // 13 puts the first and the last of the 14 exactly on the horizontal.
            const float a = -PI + PI * float(t) / 13.0f;
            DrawShape(
                p,
                [&](float x, float y)
                {
                    const float cx = w * 0.5f, cy = h * 0.85f;
                    const float ex = cx + std::cos(a) * w * 0.45f, ey = cy + std::sin(a) * h * 0.75f;
                    const float vx = ex - cx, vy = ey - cy;
                    const float s =
                        std::max(0.0f, std::min(1.0f, ((x - cx) * vx + (y - cy) * vy) / (vx * vx + vy * vy)));
                    return std::hypot(x - (cx + vx * s), y - (cy + vy * s)) - (5.0f - 2.0f * s);
                },
                Shaded(color, 0, float(h), seed + uint32_t(t)), rim, 1.0f);
        }
        // The foot is drawn last so that it covers the point where the tentacles meet.
        DrawShape(
            p, [&](float x, float y) { return EllipseDistance(x, y, w * 0.5f, h * 0.88f, w * 0.3f, h * 0.12f); },
            Shaded(Mix(color, 0xFF000000u, 0.3f), h * 0.7f, float(h), seed), rim, 1.5f);
        break;
    }
    return p;
}

// Fish skins: back to belly with the species' pattern; u runs nose to tail, v top to bottom.
Picture FishSkin(const FishSpec& f)
{
    Picture p(128, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 128; ++x)
        {
            // Dividing by 127 and 63 makes the first and last pixels reach exactly 0 and 1.
            const float u = float(x) / 127.0f, v = float(y) / 63.0f;
            // Pure colorA down to v = 0.3, then more and more colorB: at v = 0.55 its weight is
            // 0.25 * 1.6 = 0.4.
            uint32_t c = Mix(0xFF000000u | f.colorA, 0xFF000000u | f.colorB, std::max(0.0f, (v - 0.3f) * 1.6f));
            float mark = 0.0f;
            switch (f.pattern)
            {
            case 0:
                // Narrow bands, each 18 per cent of a sixth of the length, that stop at v = 0.8
                // and leave the belly plain.
                mark = std::fmod(u * 6.0f, 1.0f) < 0.18f && v < 0.8f ? 1.0f : 0.0f;
                break;
            case 1:
            {
                // The centre of the grid cell, in cell units. With 8 by 4 cells on 128 by 64
                // pixels the cells are nearly square, so the dots come out round, about 4 pixels
                // in radius.
                const float cx = std::floor(u * 8.0f) + 0.5f, cy = std::floor(v * 4.0f) + 0.5f;
                mark = std::hypot(u * 8.0f - cx, v * 4.0f - cy) < 0.28f ? 1.0f : 0.0f;
                break;
            }
            case 2:
                mark = (u > 0.3f && u < 0.42f) || (u > 0.62f && u < 0.74f) ? 1.0f : 0.0f;
                break;
            case 3:
                // A dark back: 0.8 at the top edge, fading to nothing at v = 0.4.
                mark = std::max(0.0f, 1.0f - v * 2.5f) * 0.8f;
                break;
            default:
                // A half-strength checker of 10 by 5 fields; neighbouring fields differ in the
                // parity of the sum.
                mark = (int(u * 10.0f) + int(v * 5.0f)) % 2 ? 0.6f : 0.0f;
                break;
            }
            c = Mix(c, 0xFF000000u | f.stripe, mark);
            // The seed comes from the fish's id, so two species do not share the same grain. The
            // grain goes over the pattern too.
            c = Mix(c, 0xFFFFFFFFu, 0.15f * ValueNoise(uint32_t(f.id) + 40u, float(x), float(y), 4.0f));
            p.Set(x, y, c | 0xFF000000u);
        }
    return p;
}

Picture Splash(uint32_t seed, uint32_t top, uint32_t bottom)
{
    // The layers are painted back to front: water, rays, bubbles, then the emblem over them.
    Picture p = Gradient(1024, 768, top, bottom, seed, 0.12f);
    Rays(p, seed, 0.25f);
    Bubbles(p, seed + 1, 60, 18.0f);
    // A large emblem: a ring of wave crests round a fish silhouette.
    DrawShape(
        p, [&](float x, float y) { return std::fabs(EllipseDistance(x, y, 512, 384, 200, 200)) - 10.0f; },
        Flat(0xC0FFFFFFu), 0x60000000u, 2.0f);
    DrawShape(
        p,
        [&](float x, float y)
        {
            const float body = EllipseDistance(x, y, 490, 384, 120, 60);
            const float tx = x - 620, ty = std::fabs(y - 384);
            // Three limits make a triangle that opens to the right: it starts as a point at x =
            // 620 and reaches 54 pixels above and below the middle at x = 680. The min joins it to
            // the body, so one call draws both with the same shading and outline.
            const float tail = std::max(std::max(-tx, tx - 60.0f), ty - tx * 0.9f);
            return std::min(body, tail);
        },
        Shaded(0xFFF08A24u, 320, 450, seed), 0xFF301808u, 3.0f);
    return p;
}

// Register a texture of the base resources and write its picture.
void Png(Output& out, const std::string& id, const std::string& path, const std::string& group, const Picture& p,
         bool hitMask = false)
{
    // The file is written and listed under the same path in one step, so an entry made here has
    // its picture.
    WritePng(out, path, p);
    TextureEntries().push_back({id, path, group, hitMask});
}

void Jpeg(Output& out, const std::string& id, const std::string& path, const std::string& group, const Picture& p,
          int quality = 72)
{
    // The extension goes on the file name but not into the entry's path. JPEG holds no alpha, so
    // this is for opaque pictures, and the entry gets no hit mask.
    out.Write(path + ".jpg", EncodeJpeg(p, quality));
    TextureEntries().push_back({id, path, group, false});
}

// The GUI atlas: every small picture of the first screens in one texture and its frames file.
void WriteGuiSheet(Output& out)
{
    // One picture of the atlas. The id is used both as the texture's id and as the last part of
    // its path, and hitMask is handed on to the entry.
    struct Frame
    {
        std::string id;
        Picture picture;
        bool hitMask;
    };
    std::vector<Frame> frames;
    // The order matches the state numbers that Button takes.
    const char* states[4] = {"Up", "Over", "Down", "Inactive"};
    for (int s = 0; s < 4; ++s)
        frames.push_back({std::string("ButtonBase") + states[s], Button(160, 48, 0xFF2A8AD0u, s), true});
    for (int s = 0; s < 4; ++s)
        frames.push_back({std::string("EndMultSkip") + states[s], Button(120, 40, 0xFF3AA048u, s), true});
    {
        // The closing movie's skip button: the word and an arrow on the green face.
        Picture skip = Button(120, 40, 0xFF3AA048u, 0);
        TextStyle word;
        word.size = 18;
        word.rim = 0xFF0A3A14u;
        word.rimWidth = 2.0f;
        // At most 70 wide about x = 50, the word's letters end by about x = 85, where the arrow
        // begins.
        PaintText(skip, "Skip", 50.0f, 20.0f, word, 70);
        // A triangle pointing right, 8.4 pixels to each side of the middle at x = 84 and closing
        // at x = 98.
        DrawShape(
            skip, [](float x, float y)
            { return std::max(std::max(x - 98.0f, 84.0f - x), std::fabs(y - 20.0f) - (98.0f - x) * 0.6f); },
            Flat(0xFFFFFFFFu), 0xFF0A3A14u, 1.5f);
        frames.push_back({"EndMultSkip", skip, true});
    }
    const struct
    {
        const char* name;
        int size;
    } bubbles[] = {{"BubbleBig", 48}, {"BubbleAverage", 32}, {"BubbleSmall", 20}, {"BubbleLittle", 12}};
    for (const auto& b : bubbles)
    {
        frames.push_back({b.name, Bubble(b.size, 0), false});
        frames.push_back({std::string(b.name) + "Bright", Bubble(b.size, 1), false});
        frames.push_back({std::string(b.name) + "Alpha", Bubble(b.size, 2), false});
    }
    frames.push_back({"BubbleShadow", Bubble(32, 3), false});
    frames.push_back({"StarXP", Star(32, 0xF2C94C, 5, 0.45f), true});
    {
        Picture no(32, 32);
        DrawShape(
            no, [](float x, float y) { return std::fabs(EllipseDistance(x, y, 16, 16, 13, 13)) - 2.5f; },
            Flat(0xFFE03030u), 0xFF400000u, 1.0f);
        DrawShape(
            no,
            [](float x, float y)
            {
                // A bar along x + y = 32, from lower left to upper right; 0.7071 turns the sum
                // into the distance at right angles to it. The second term grows steeply beyond 12
                // pixels from the centre, which ends the bar under the ring, whose band runs from
                // 10.5 to 15.5.
                return std::fabs((x - 16) - (16 - y)) * 0.7071f - 2.5f +
                       std::max(0.0f, std::hypot(x - 16, y - 16) - 12.0f) * 10.0f;
            },
            Flat(0xFFE03030u), 0xFF400000u, 0.0f);
        frames.push_back({"placement_disallowed", no, false});
    }
    for (int s = 0; s < 2; ++s)
    {
        Picture lock(48, 48);
        const uint32_t c = s ? 0xFFB08A30u : 0xFFD8B040u;
        // The shackle: a ring cut off below row 22, so just its arch is left. The body starts at
        // row 20 and is drawn afterwards, covering the cut ends.
        DrawShape(
            lock,
            [](float x, float y)
            { return std::max(std::fabs(EllipseDistance(x, y, 24, 18, 11, 11)) - 3.0f, y - 22.0f); },
            Flat(0xFF909090u), 0xFF202020u, 1.0f);
        DrawShape(
            lock, [](float x, float y) { return BoxDistance(x, y, 10, 20, 38, 44, 4); }, Shaded(c, 20, 44, 3),
            0xFF302008u, 1.5f);
        frames.push_back({s ? "BackgroundsLockDown" : "BackgroundsLockUp", lock, true});
    }
    // The background upgrades' buttons, 122 apart in their row, and their price plates under them:
    // narrower than ButtonBase. The buy popup's board (PopupBackground, 400 x 260) grows out of the
    // clicked one, whose button and plate are stretched 4.8 x 1.9 about its middle meanwhile: 80
    // wide, they stay behind the board all the way (384 wide at the end).
    frames.push_back({"TankUpgradePanelPriceBackgroundBought", Button(80, 32, 0xFF3AA048u, 0), false});
    frames.push_back({"TankUpgradePanelPriceBackgroundNotBought", Button(80, 32, 0xFFC08030u, 0), false});
    for (int s = 0; s < 4; ++s)
        frames.push_back({std::string("UpgradeButton") + states[s], Button(80, 48, 0xFF2A8AD0u, s), true});
    {
        Picture panel(128, 128);
        DrawShape(
            panel, [](float x, float y) { return BoxDistance(x, y, 2, 2, 126, 126, 14); },
            Shaded(0xE0204A70u, 0, 128, 9), 0xFF0A1A2Au, 2.0f);
        frames.push_back({"StoreContentBackgroundButtonUp", panel, true});
        Picture back(128, 128);
        DrawShape(
            back, [](float x, float y) { return BoxDistance(x, y, 2, 2, 126, 126, 14); },
            Shaded(0xC0103048u, 0, 128, 10), 0xFF0A1A2Au, 2.0f);
        frames.push_back({"StoreContentBackgroundButtonBackground", back, false});
        Picture frame(136, 104);
        // A hollow frame reaching 3 pixels to either side of the box's edge. The box starts at 3,
        // so the frame's outer side meets the picture's border and the middle stays clear.
        DrawShape(
            frame, [](float x, float y) { return std::fabs(BoxDistance(x, y, 3, 3, 133, 101, 8)) - 3.0f; },
            Shaded(0xFFD8B040u, 0, 104, 12), 0xFF302008u, 1.0f);
        frames.push_back({"BackgroundsListButtonPreviewFrame", frame, false});
        // The list's drop shadow (drawn tinted black) and the mask of its preview (the preview's
        // colours are multiplied by it): white, opaque inside the frame.
        Picture shadow(136, 104);
        // A quarter of the distance spreads the edge over 4 pixels, from 2 inside to 2 outside,
        // which makes the shadow soft. The box is that of the frame above, so both lie exactly on
        // each other.
        DrawShape(
            shadow, [](float x, float y) { return BoxDistance(x, y, 3, 3, 133, 101, 8) * 0.25f; }, Flat(0xFFFFFFFFu), 0,
            0.0f);
        frames.push_back({"BackgroundsListButtonPreviewShadow", shadow, false});
        Picture preview(256, 200);
        DrawShape(
            preview, [](float x, float y) { return BoxDistance(x, y, 2, 2, 254, 198, 16); },
            Shaded(0xE0183850u, 0, 200, 13), 0xFF0A1A2Au, 2.0f);
        frames.push_back({"BackgroundPreviewBackground", preview, false});
        frames.push_back({"BackgroundBuyTank", Button(160, 48, 0xFFC08030u, 0), true});
    }
    {
        // The fill is 8 pixels smaller in both directions and so leaves a border of 4 all round
        // when centred in the back. Its radius of 10 is half its height, which gives round ends.
        Picture back(404, 28), fill(396, 20);
        DrawShape(
            back, [](float x, float y) { return BoxDistance(x, y, 1, 1, 403, 27, 13); }, Shaded(0xFF102030u, 0, 28, 14),
            0xFF000000u, 1.5f);
        DrawShape(
            fill, [](float x, float y) { return BoxDistance(x, y, 0, 0, 396, 20, 10); }, Shaded(0xFF40C0F0u, 0, 20, 15),
            0, 0.0f);
        frames.push_back({"ProgressBarBack", back, false});
        frames.push_back({"ProgressBarFill", fill, false});
    }
    // The game toolkit's controls: popup buttons (see-through: the popup draws its texts first), the popup back, check
    // box, slider, coin.
    for (int s = 0; s < 4; ++s)
    {
        // The faces lie over the labels: light enough that a label shows through them clearly.
        const uint32_t faces[4] = {0x4C3AA048u, 0x6458C068u, 0x7A287834u, 0x60808080u};
        Picture button(100, 40);
        // Shared by the face and its border, so the two cannot drift apart.
        const auto box = [](float x, float y) { return BoxDistance(x, y, 3, 3, 97, 37, 14); };
        DrawShape(button, box, Shaded(faces[s], 0, 40, 24), 0, 0.0f);
        // The border is a band 2.4 pixels wide drawn on its own. As DrawShape's outline it would
        // lie under the whole see-through face and darken it.
        DrawShape(
            button, [&](float x, float y) { return std::fabs(box(x, y)) - 1.2f; }, Flat(0xFF0B2A10u), 0, 0.0f);
        frames.push_back({std::string("PopupButton") + states[s], button, true});
    }
    {
        // Opaque: a popup over another screen (the game menu over a mode's start card, the options
        // over the main menu) hides what lies behind it.
        Picture popup(400, 260);
        DrawShape(
            popup, [](float x, float y) { return BoxDistance(x, y, 3, 3, 397, 257, 22); },
            Shaded(0xFF183C5Cu, 0, 260, 16), 0xFFD8B040u, 3.0f);
        frames.push_back({"PopupBackground", popup, true});
        const uint32_t boxFaces[2] = {0xFF2A4A68u, 0xFF3A6A90u};
        for (int s = 0; s < 2; ++s)
        {
            Picture box(34, 34);
            DrawShape(
                box, [](float x, float y) { return BoxDistance(x, y, 7, 7, 27, 27, 4); },
                Shaded(boxFaces[s], 7, 27, 17 + s), s ? 0xFFFFE45Cu : 0xFFD8D8D8u, 2.0f);
            frames.push_back({s ? "CheckBoxOver" : "CheckBoxUp", box, true});
        }
        // As large as the box pictures, so the two can be laid on each other without an offset,
        // and the tick has room around the 20-pixel box.
        Picture check(34, 34);
        DrawShape(
            check,
            [](float x, float y)
            {
                // The short stroke, down from (8, 14) to (15, 21); the long one below goes up from
                // (14, 24) to (26, 12). The steep factor of 10 cuts each stroke off at its ends,
                // and the min joins them.
                const float a = std::fabs((x - 11) - (y - 17)) * 0.7071f - 2.2f +
                                std::max(0.0f, std::max(x - 15.0f, 8.0f - x)) * 10.0f;
                const float b = std::fabs((x - 15) + (y - 23)) * 0.7071f - 2.2f +
                                std::max(0.0f, std::max(x - 26.0f, 14.0f - x)) * 10.0f;
                return std::min(a, b);
            },
            Flat(0xFF7CE05Au), 0xFF0B2A10u, 1.0f);
        frames.push_back({"CheckBoxCheck", check, false});
        Picture track(200, 20);
        DrawShape(
            track, [](float x, float y) { return BoxDistance(x, y, 2, 6, 198, 14, 4); }, Shaded(0xFF102030u, 6, 14, 19),
            0xFF6CB8F0u, 1.5f);
        frames.push_back({"SliderTrack", track, false});
        const uint32_t thumbFaces[4] = {0xFFD8B040u, 0xFFF2D870u, 0xFFA08020u, 0xFF807860u};
        for (int s = 0; s < 4; ++s)
        {
            Picture thumb(20, 30);
            DrawShape(
                thumb, [](float x, float y) { return BoxDistance(x, y, 2, 2, 18, 28, 5); },
                Shaded(thumbFaces[s], 2, 28, 20 + s), 0xFF302008u, 1.5f);
            frames.push_back({std::string("SliderThumb") + states[s], thumb, true});
        }
        Picture coin(20, 20);
        DrawShape(
            coin, [](float x, float y) { return EllipseDistance(x, y, 10, 10, 8.5f, 8.5f); },
            Shaded(0xFFF2C94Cu, 2, 18, 23), 0xFF6A4A08u, 1.5f);
        frames.push_back({"Match3Coin", coin, false});
    }

    // The tank screen's tool buttons, jar and pellet.
    for (auto& picture : TankScreenPictures())
        frames.push_back({picture.first, picture.second, true});

    // Shelf packing into a 1024-wide atlas.
    const int atlasWidth = 1024;
    // Frames go from left to right in list order, and a new shelf starts below the tallest frame
    // of the last. The four 160-wide buttons take 162 each and leave the pen at 648; three of the
    // 120-wide ones bring it to 1014, and the fourth no longer fits, so it goes to (1, 51), below
    // the 48-high shelf. A picture may be at most 1022 wide.
    int penX = 0, penY = 0, shelf = 0;
    std::vector<std::pair<int, int>> places;
    for (const Frame& f : frames)
    {
        if (penX + f.picture.width + 2 > atlasWidth)
        {
            penX = 0;
            penY += shelf + 2;
            shelf = 0;
        }
        // Each frame sits one pixel inside its cell, which leaves two clear pixels between
        // neighbours, so smoothed drawing at a frame's edge does not pick up the next one.
        places.emplace_back(penX + 1, penY + 1);
        penX += f.picture.width + 2;
        shelf = std::max(shelf, f.picture.height);
    }
    int atlasHeight = 1;
    // The height is the next power of two that holds the last shelf: 300 needed rows give 512.
    while (atlasHeight < penY + shelf + 2)
        atlasHeight *= 2;
    Picture atlas(atlasWidth, atlasHeight);
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Frames atlasWidth=\"" << atlasWidth << "\" atlasHeight=\"" << atlasHeight
        << "\">\n";
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Frame& f = frames[i];
        for (int y = 0; y < f.picture.height; ++y)
            for (int x = 0; x < f.picture.width; ++x)
            {
                const uint8_t* s = f.picture.At(x, y);
                // The four bytes are copied as they are, not blended, so the alpha arrives
                // unchanged.
                std::copy(s, s + 4, atlas.At(places[i].first + x, places[i].second + y));
            }
        // No file is written for a single frame. Its entry carries this path, and the frames file
        // lists the same path with .png beside the place in the atlas, so both must be built from
        // the same id.
        const std::string path = "textures/gui/" + f.id;
        xml << "  <frame path=\"" << path << ".png\" x=\"" << places[i].first << "\" y=\"" << places[i].second
            << "\" width=\"" << f.picture.width << "\" height=\"" << f.picture.height
            << "\" innerX=\"0\" innerY=\"0\" frameWidth=\"" << f.picture.width << "\" frameHeight=\""
            << f.picture.height << "\"/>\n";
        TextureEntries().push_back({f.id, path, "Gui", f.hitMask});
    }
    xml << "</Frames>\n";
    WritePng(out, "textures/gui/GuiSheet", atlas);
    out.Write("textures/gui/GuiSheet.xml", xml.str());
    // The sheet's own entry: id, picture path, frames file and group, the group being the one its
    // frames are listed under.
    SheetEntries().push_back({"GuiSheet", "textures/gui/GuiSheet", "textures/gui/GuiSheet.xml", "Gui"});
}
} // namespace

// Writes the pictures through out and fills the texture and sheet lists on the way. The two
// splashes are the exception: they are written without an entry.
void WritePictures(Output& out)
{
    // Splashes, read by path by the splash screen.
    out.Write("fsdata/splash1.jpg", EncodeJpeg(Splash(101, 0x3A90C8, 0x08203A), 72));
    out.Write("fsdata/splash2.jpg", EncodeJpeg(Splash(202, 0x2A7A80, 0x06202A), 72));

    // Load screen: a background 1440 wide (drawn from x = -208) and the tank picture as a JPEG pair.
    {
        Picture back = Gradient(1440, 768, 0x4AA8D8, 0x0A2440, 303, 0.1f);
        Rays(back, 304, 0.2f);
        Bubbles(back, 305, 40, 14.0f);
        Jpeg(out, "LoadScreenBackground", "textures/loadscreen/LoadScreenBackground", "LoadScreen", back, 70);
        Picture tank(512, 384);
        DrawShape(
            tank, [](float x, float y) { return BoxDistance(x, y, 16, 40, 496, 368, 18); },
            [&](int, int y)
            {
                // Water from row 40 to row 368, the 328 rows of the tank's box; the rows below 300
                // are mostly mixed to sand.
                uint32_t c = Mix(0xFF60C0E8u, 0xFF184870u, float(y - 40) / 328.0f);
                if (y > 300)
                    c = Mix(c, 0xFFD8C080u, 0.8f);
                return WithAlpha(c, 220);
            },
            0xFF203040u, 8.0f);
        Bubbles(tank, 306, 20, 10.0f);
        // The see-through water and the rounded corners need alpha, which one JPEG cannot hold.
        // Neither Png nor Jpeg writes a pair, so the entry is added by hand.
        WriteJpegPair(out, "textures/loadscreen/LoadScreenTank", tank, 80);
        TextureEntries().push_back({"LoadScreenTank", "textures/loadscreen/LoadScreenTank", "LoadScreen", true});
    }

    // Widescreen frame: side panels and the frame round the 4:3 picture.
    {
        Picture left = Gradient(208, 768, 0x184060, 0x061624, 401, 0.2f);
        Bubbles(left, 402, 12, 10.0f);
        Picture right = Gradient(208, 768, 0x184060, 0x061624, 403, 0.2f);
        Bubbles(right, 404, 12, 10.0f);
        Jpeg(out, "WidescreenLeft", "textures/frame/WidescreenLeft", "Common", left);
        Jpeg(out, "WidescreenRight", "textures/frame/WidescreenRight", "Common", right);
        for (int wide = 0; wide < 2; ++wide)
        {
            const int w = wide ? 1440 : 1024;
            Picture frame(w, 768);
            // The negated box fills what lies outside it: a frame 10 pixels wide round an opening
            // with rounded corners.
            DrawShape(
                frame, [&](float x, float y) { return -BoxDistance(x, y, 10, 10, float(w) - 10, 758, 24); },
                Shaded(0xFF2A5A7Au, 0, 768, 405), 0xFF081420u, 2.0f);
            Png(out, wide ? "ScreenFrameWide" : "ScreenFrame",
                wide ? "textures/frame/ScreenFrameWide" : "textures/frame/ScreenFrame", "Common", frame);
        }
    }

    WriteGuiSheet(out);

    // Counted up by decorations, backgrounds and levels in turn. Adding or removing one in the
    // catalogue therefore changes the seed, and so the look, of what comes after it.
    uint32_t seed = 500;
    for (const DecorationSpec& d : Decorations())
        Png(out, d.id, std::string("textures/decorations/") + d.id, "Decorations", Decoration(d, ++seed), true);

    for (const BackgroundSpec& b : Backgrounds())
    {
        // The background calls below do not take this seed, but the step still counts: without it
        // the level scenes would come out differently.
        ++seed;
        Jpeg(out, std::string("Background_") + b.name, std::string("textures/backgrounds/") + b.name, "Backgrounds",
             BackgroundWall(b));
        // The small picture of the whole tank the store's cards, the backgrounds panel and the change
        // of backgrounds show.
        Jpeg(out, std::string("BackgroundPreview_") + b.name, std::string("textures/backgrounds/") + b.name + "_Preview",
             "Backgrounds", BackgroundPreview(b, BACKGROUND_PREVIEW_WIDTH, BACKGROUND_PREVIEW_HEIGHT), 85);
        // Each upgrade is a picture of its own, listed under its bare name, while the wall and the
        // preview carry a prefix.
        for (size_t i = 0; i < b.upgrades.size(); ++i)
            Png(out, b.upgrades[i], std::string("textures/backgrounds/") + b.upgrades[i], "Backgrounds",
                BackgroundUpgrade(b, i));
    }

    for (const FishSpec& f : Fishes())
        Png(out, std::string(f.name) + "_skin", std::string("textures/fish/") + f.name, "Fishes", FishSkin(f));

    for (const LevelSpec& l : Levels())
    {
        // The level's own colours make the water, and the one seed also shapes the floor.
        Picture scene = Gradient(1024, 768, l.top, l.bottom, ++seed, 0.15f);
        Floor(scene, 0xB8A070, 140.0f, seed);
        // Drawn after the floor, so the light falls over the sand as well.
        Rays(scene, seed + 1, 0.15f);
        Jpeg(out, std::string("ISpy_") + l.id, std::string("textures/ispy/") + l.id, "ISpy", scene);
    }
}

} // namespace Content
