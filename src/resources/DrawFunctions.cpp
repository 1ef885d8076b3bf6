/*
 * Turns rectangles, lines and partly shown textures into quads for the shared render device. Plain
 * rectangles pass through one helper that paints all four corners in the device's current colour,
 * while quads with their own corner colours are multiplied by the top of a colour stack. The Begin
 * and End calls keep that stack and the device's colour in step, so both kinds of drawing fade
 * together inside a scope. The progress bars rely on this: a solid part uses the first way and its
 * soft edge the second.
 */
#include "resources/DrawFunctions.h"

#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace Render
{
namespace
{
// A function-local static is built on first use, so the stack is usable even while other globals
// are still being constructed.
std::deque<Color>& ColorStack()
{
    static std::deque<Color> stack;
    return stack;
}

// Scratch space that DrawStrip overwrites on each call; nothing may rely on its contents
// afterwards.
Vertex2UV stripVertices[4];

void DrawColoredRect(const FRect& r, float u0, float u1, float v0, float v1)
{
    const uint32_t c = device->GetCurrentColorARGB();
    if (AlphaOfARGB(c) == 0)
        return;
    device->DrawQuad(math::Vector3(r.xStart, r.yStart, 0), math::Vector3(r.xEnd, r.yStart, 0),
                     math::Vector3(r.xStart, r.yEnd, 0), math::Vector3(r.xEnd, r.yEnd, 0), c, c, c, c, u0, u1, v0,
                     v1);
}

// Works on a copy, so the caller's colour stays unchanged. With no open scope the colour passes
// through as given; the device's current colour plays no part.
Color Modulated(Color c)
{
    if (!ColorStack().empty())
        c.Modulate(ColorStack().back());
    return c;
}

// Each uv array holds four (u, v) pairs in corner order, so corner i reads elements 2i and 2i + 1:
// the top-right corner, i = 3, takes 6 and 7.
void DrawStrip(float x, float y, float width, float height, const float uv0[8], const float uv1[8])
{
    const uint32_t c = device->GetCurrentColorARGB();
    const float xs[4] = {x, x + width, x, x + width};
    const float ys[4] = {y, y, y + height, y + height};
    for (int i = 0; i < 4; ++i)
    {
        Vertex2UV& v = stripVertices[i];
        v.x = xs[i], v.y = ys[i], v.z = 0, v.color = c;
        v.u1 = uv0[2 * i], v.v1 = uv0[2 * i + 1];
        v.u2 = uv1[2 * i], v.v2 = uv1[2 * i + 1];
    }
    device->DrawQuadMultiTex(stripVertices[0], stripVertices[1], stripVertices[2], stripVertices[3]);
}

const Color OPAQUE_WHITE(255, 255, 255, 255);
const Color CLEAR_WHITE(255, 255, 255, 0);
} // namespace

void DrawRect(int x, int y, int width, int height, const FRect& uv)
{
    DrawRect(IRect(x, y, width, height), uv);
}

void DrawRect(const IRect& rect, float u0, float u1, float v0, float v1)
{
    DrawColoredRect(FRect(rect), u0, u1, v0, v1);
}

void DrawRect(const IRect& rect, const FRect& uv)
{
    DrawColoredRect(FRect(rect), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void DrawRect(const IRect& rect)
{
    DrawColoredRect(FRect(rect), 0, 1, 0, 1);
}

void DrawRect(const FRect& rect, const FRect& uv)
{
    DrawColoredRect(rect, uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
}

void DrawRect(float x, float y, float width, float height)
{
    // FRect takes xStart, xEnd, yStart, yEnd, while IRect takes x, y, width, height, so sizes
    // become end coordinates here: x = 10 and width = 5 give 10 to 15.
    DrawColoredRect(FRect(x, x + width, y, y + height), 0, 1, 0, 1);
}

void DrawRect(float x, float y, float width, float height, float u0, float u1, float v0, float v1)
{
    DrawColoredRect(FRect(x, x + width, y, y + height), u0, u1, v0, v1);
}

void DrawQuad(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3, const math::Vector3& c4,
              float u0, float u1, float v0, float v1)
{
    const uint32_t c = device->GetCurrentColorARGB();
    if (AlphaOfARGB(c) == 0)
        return;
    device->DrawQuadTexCoords(c1, c2, c3, c4, c, c, c, c, u0, v0, u1, v0, u0, v1, u1, v1);
}

// The screen corners stay put and the texture coordinates move round them, so the picture turns
// without changing the rectangle.
void DrawRectRotated(const FRect& rect, const FRect& uv, int mode)
{
    const uint32_t c = device->GetCurrentColorARGB();
    if (mode < 0 || mode > 3 || AlphaOfARGB(c) == 0)
        return;
    const math::Vector3 bl(rect.xStart, rect.yStart, 0), br(rect.xEnd, rect.yStart, 0), tl(rect.xStart, rect.yEnd, 0),
        tr(rect.xEnd, rect.yEnd, 0);
    const float u0 = uv.xStart, u1 = uv.xEnd, v0 = uv.yStart, v1 = uv.yEnd;
    switch (mode)
    {
    case 0:
        device->DrawQuad(bl, br, tl, tr, c, c, c, c, u0, u1, v0, v1);
        break;
    // Clockwise quarter turn: the texture's (u0, v0) corner lands top-left and (u0, v1) top-right.
    case 1:
        device->DrawQuadTexCoords(bl, br, tl, tr, c, c, c, c, u1, v0, u1, v1, u0, v0, u0, v1);
        break;
    // Half turn: bottom-left shows (u1, v1) and top-right shows (u0, v0).
    case 2:
        device->DrawQuadTexCoords(bl, br, tl, tr, c, c, c, c, u1, v1, u0, v1, u1, v0, u0, v0);
        break;
    // Mode 3, counter-clockwise: (u0, v1) lands bottom-left and (u0, v0) bottom-right. The range
    // test above keeps other modes out of this branch.
    default:
        device->DrawQuadTexCoords(bl, br, tl, tr, c, c, c, c, u0, v1, u0, v0, u1, v1, u1, v0);
        break;
    }
}

void DrawQuadColored(const math::Vector3& c1, const math::Vector3& c2, const math::Vector3& c3,
                     const math::Vector3& c4, const Color& color1, const Color& color2, const Color& color3,
                     const Color& color4, float u0, float u1, float v0, float v1)
{
    device->DrawQuadTexCoords(c1, c2, c3, c4, ColorToARGB(Modulated(color1)), ColorToARGB(Modulated(color2)),
                              ColorToARGB(Modulated(color3)), ColorToARGB(Modulated(color4)), u0, v0, u1, v0, u0,
                              v1, u1, v1);
}

void DrawRectTexCoords(float x, float y, float width, float height, float u0, float u1, float v0, float v1, float s0,
                       float s1, float t0, float t1)
{
    const float uv0[8] = {u0, v0, u1, v0, u0, v1, u1, v1};
    const float uv1[8] = {s0, t0, s1, t0, s0, t1, s1, t1};
    DrawStrip(x, y, width, height, uv0, uv1);
}

void DrawRectVertices(float x, float y, float width, float height, const float stage0[8], const float stage1[8])
{
    DrawStrip(x, y, width, height, stage0, stage1);
}

void DrawLine(const FPoint& from, const FPoint& to)
{
    device->DrawLine(math::Vector3(from.x + 0.5f, from.y + 0.5f, 0), math::Vector3(to.x + 0.5f, to.y + 0.5f, 0));
}

// The far edges subtract 1 so that the outline stays inside the rectangle: x = 10 and width = 5
// use columns 10 to 14. The modulo joins the last corner back to the first.
void DrawRectFrame(int x, int y, int width, int height)
{
    const FPoint corners[4] = {FPoint(float(x), float(y)), FPoint(float(x + width - 1), float(y)),
                               FPoint(float(x + width - 1), float(y + height - 1)),
                               FPoint(float(x), float(y + height - 1))};
    for (int i = 0; i < 4; ++i)
        DrawLine(corners[i], corners[(i + 1) % 4]);
}

namespace
{
// The fields a and b say where the visible part begins and ends, as fractions of the whole bitmap
// along the axis being filled.
struct PartGeometry
{
    FRect bitmap, visible, uv;
    float a, b;
};

// The three function arguments choose the axis, so one routine serves horizontal and vertical
// bars. With a bitmap 100 wide and a visible part from 10 to 90, a is 0.1 and b is 0.9. An empty
// bitmap gives 0 for both instead of dividing by zero.
PartGeometry PrepareTexturePart(Texture* texture, float extent(const FRect&), float start(const FRect&),
                                float end(const FRect&))
{
    texture->Bind(0, 0);
    PartGeometry g;
    g.bitmap = FRect(texture->GetBitmapRect());
    g.visible = g.bitmap;
    g.uv = FRect(0, 1, 0, 1);
    texture->ScaleRects(g.visible, g.uv);
    const float whole = extent(g.bitmap);
    g.a = whole != 0 ? start(g.visible) / whole : 0;
    g.b = whole != 0 ? end(g.visible) / whole : 0;
    return g;
}

float Width(const FRect& r)
{
    return r.xEnd - r.xStart;
}
float Height(const FRect& r)
{
    return r.yEnd - r.yStart;
}
float XStart(const FRect& r)
{
    return r.xStart;
}
float XEnd(const FRect& r)
{
    return r.xEnd;
}
float YStart(const FRect& r)
{
    return r.yStart;
}
float YEnd(const FRect& r)
{
    return r.yEnd;
}

// Maps a fraction of the whole bitmap to a share of its visible part. With a = 0.1 and b = 0.9, a
// fraction of 0.5 gives 0.4 / 0.8 = 0.5, and 0.05 gives 0. When a equals b, a fraction equal to
// both counts as full.
float Share(float fraction, float a, float b)
{
    if (fraction < a)
        return 0;
    if (fraction > b)
        return 1;
    return b > a ? (fraction - a) / (b - a) : 1;
}
} // namespace

// The solid part and the fading strip meet at the same x and the same u, so the picture runs on
// unbroken: a visible width of 80 with f = 0.5 puts the joint 40 from its left edge.
void DrawTexturePart(Texture* texture, float x, float y, float fraction, float fadeWidth)
{
    const PartGeometry g = PrepareTexturePart(texture, Width, XStart, XEnd);
    const FRect& V = g.visible;
    const FRect& U = g.uv;
    const float f = Share(fraction, g.a, g.b);
    const float vw = Width(V) * f;
    const float uc = U.xStart + f * (U.xEnd - U.xStart);
    DrawRect(x + V.xStart, y + V.yStart, vw, Height(V), U.xStart, uc, U.yStart, U.yEnd);
    // The strip may not run past the visible part, so a full bar has none, and neither has an
    // empty one. Returning early also keeps a zero width out of the division below.
    const float g2 = std::min(fadeWidth, Width(V) - vw);
    if (g2 <= 0 || f <= 0)
        return;
    const float x0 = x + V.xStart + vw, x1 = x0 + g2, y0 = y + V.yStart, y1 = y + V.yEnd;
    const float uEnd = std::min(1.0f, U.xStart + (g2 / Width(V) + f) * (U.xEnd - U.xStart));
    DrawQuadColored(math::Vector3(x0, y0, 0), math::Vector3(x1, y0, 0), math::Vector3(x0, y1, 0),
                    math::Vector3(x1, y1, 0), OPAQUE_WHITE, CLEAR_WHITE, OPAQUE_WHITE, CLEAR_WHITE, uc, uEnd,
                    U.yStart, U.yEnd);
}

void DrawTexturePartFromRight(Texture* texture, float x, float y, float fraction, float fadeWidth)
{
    const PartGeometry g = PrepareTexturePart(texture, Width, XStart, XEnd);
    const FRect& V = g.visible;
    const FRect& U = g.uv;
    float f;
    // The fill is measured from the right, so the limits swap. With a = 0.1, b = 0.9 and fraction
    // 0.3, the edge at 0.7 is inside the visible part and f is 0.2 / 0.8 = 0.25.
    if (1 - fraction > g.b)
        f = 0;
    else if (g.a > 1 - fraction)
        f = 1;
    else
        f = g.b > g.a ? (fraction - (1 - g.b)) / (g.b - g.a) : 1;
    const float vw = Width(V) * f;
    const float uc = U.xStart + (1 - f) * (U.xEnd - U.xStart);
    DrawRect(x + V.xEnd - vw, y + V.yStart, vw, Height(V), uc, U.xEnd, U.yStart, U.yEnd);
    const float g2 = std::min(fadeWidth, Width(V) - vw);
    if (g2 <= 0 || f <= 0)
        return;
    // The strip lies left of the solid part and grows opaque towards it, so the left corners are
    // the clear ones and uStart steps back from uc, stopping at 0.
    const float x1 = x + V.xEnd - vw, x0 = x1 - g2, y0 = y + V.yStart, y1 = y + V.yEnd;
    const float uStart = std::max(0.0f, uc - (g2 / Width(V)) * (U.xEnd - U.xStart));
    DrawQuadColored(math::Vector3(x0, y0, 0), math::Vector3(x1, y0, 0), math::Vector3(x0, y1, 0),
                    math::Vector3(x1, y1, 0), CLEAR_WHITE, OPAQUE_WHITE, CLEAR_WHITE, OPAQUE_WHITE, uStart, uc,
                    U.yStart, U.yEnd);
}

// Same steps as DrawTexturePart, but along y from yStart, with the strip's two far corners clear.
void DrawTexturePartVertical(Texture* texture, float x, float y, float fraction, float fadeWidth)
{
    const PartGeometry g = PrepareTexturePart(texture, Height, YStart, YEnd);
    const FRect& V = g.visible;
    const FRect& U = g.uv;
    const float f = Share(fraction, g.a, g.b);
    const float vh = Height(V) * f;
    const float vc = U.yStart + f * (U.yEnd - U.yStart);
    DrawRect(x + V.xStart, y + V.yStart, Width(V), vh, U.xStart, U.xEnd, U.yStart, vc);
    const float g2 = std::min(fadeWidth, Height(V) - vh);
    if (g2 <= 0 || f <= 0)
        return;
    const float y0 = y + V.yStart + vh, y1 = y0 + g2, x0 = x + V.xStart, x1 = x + V.xEnd;
    const float vEnd = std::min(1.0f, U.yStart + (g2 / Height(V) + f) * (U.yEnd - U.yStart));
    DrawQuadColored(math::Vector3(x0, y0, 0), math::Vector3(x1, y0, 0), math::Vector3(x0, y1, 0),
                    math::Vector3(x1, y1, 0), OPAQUE_WHITE, OPAQUE_WHITE, CLEAR_WHITE, CLEAR_WHITE, U.xStart,
                    U.xEnd, vc, vEnd);
}

// The signs of columns and rows choose the sweep: equal signs run from the start corner to the end
// corner, differing ones from (xStart, yEnd) to (xEnd, yStart). Zero in either draws no cells.
// Alpha blending is set on leaving, whatever the mode was before.
void DrawTextureCells(Texture* texture, int columns, int rows, float band, float position, float maximumAlpha,
                      uint32_t color, bool drawBaseFirst)
{
    if (drawBaseFirst)
    {
        const IRect bitmap = texture->GetBitmapRect();
        texture->BindAndDraw(FRect(0, float(bitmap.width), 0, float(bitmap.height)), FRect(0, 1, 0, 1));
    }
    texture->Bind(0, 514);
    device->SetBlendMode(BLEND_ADD);
    FRect R(texture->GetBitmapRect());
    FRect U(0, 1, 0, 1);
    texture->ScaleRects(R, U);
    const int nx = std::abs(columns), ny = std::abs(rows);
    const float half = band * 0.5f;
    const bool isMainDiagonal = math::SignInt(columns) == math::SignInt(rows);
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    auto alphaAt = [&](int ci, int cj) {
        const int k = isMainDiagonal ? ci + cj : ci + (ny - cj);
        // Half a sine wave peaks at s = 0.5 and is dark at both clamped ends. With band 2,
        // position 0.5 and a 4 x 4 grid, s is 1 - k / 8: brightest at k = 4, dark at k = 0 and 8.
        const float s = math::Clamp(0.0f, 1.0f, band * position - half * float(k) / float(nx + ny));
        const float sine = std::sin(float(M_PI) * s);
        if (sine <= 0)
            return uint8_t(0);
        if (sine >= 1)
            return uint8_t(std::min(255.0f, std::max(0.0f, maximumAlpha)));
        return uint8_t(std::min(255.0f, std::max(0.0f, std::trunc(maximumAlpha * sine))));
    };
    auto cornerColor = [&](int ci, int cj) {
        // The top byte of the colour word is ignored, since alpha comes from the wave.
        return Color(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16), alphaAt(ci, cj));
    };
    for (int i = 0; i < nx; ++i)
    {
        const float tx0 = float(i) / nx, tx1 = float(i + 1) / nx;
        for (int j = 0; j < ny; ++j)
        {
            const float ty0 = float(j) / ny, ty1 = float(j + 1) / ny;
            const float x0 = lerp(R.xStart, R.xEnd, tx0), x1 = lerp(R.xStart, R.xEnd, tx1);
            const float y0 = lerp(R.yStart, R.yEnd, ty0), y1 = lerp(R.yStart, R.yEnd, ty1);
            // Adjoining cells compute a shared corner from the same indices, so their alphas agree
            // along the common edge.
            DrawQuadColored(math::Vector3(x0, y0, 0), math::Vector3(x1, y0, 0), math::Vector3(x0, y1, 0),
                            math::Vector3(x1, y1, 0), cornerColor(i, j), cornerColor(i + 1, j),
                            cornerColor(i, j + 1), cornerColor(i + 1, j + 1), lerp(U.xStart, U.xEnd, tx0),
                            lerp(U.xStart, U.xEnd, tx1), lerp(U.yStart, U.yEnd, ty0), lerp(U.yStart, U.yEnd, ty1));
        }
    }
    device->SetBlendMode(BLEND_ALPHA);
}

// Entries hold the product of all open scopes, not the single factor, so closing a scope just goes
// back to the entry below. The outermost scope starts from opaque white.
void BeginColor(const Color& color)
{
    Color top = ColorStack().empty() ? Color(255, 255, 255, 255) : ColorStack().back();
    top.Modulate(color);
    device->SetCurrentColor(top);
    ColorStack().push_back(top);
}

void BeginAlpha(float alpha)
{
    // Full alpha changes nothing, so the device call is saved, but an entry is still pushed
    // because the matching EndAlpha pops one.
    if (alpha == 1.0f)
    {
        ColorStack().push_back(ColorStack().empty() ? Color(255, 255, 255, 255) : ColorStack().back());
        return;
    }
    // Alpha outside 0 to 1 is clamped: 0.2 becomes 51 and 1.5 becomes 255.
    BeginColor(Color(255, 255, 255, uint8_t(math::ClampInt(0, 255, math::Round(alpha * 255.0f)))));
}

// An extra call on an empty stack pops nothing and leaves the device at opaque white.
void EndColor()
{
    if (!ColorStack().empty())
        ColorStack().pop_back();
    device->SetCurrentColor(ColorStack().empty() ? Color(255, 255, 255, 255) : ColorStack().back());
}

// Both kinds of scope share one stack, so this closes the innermost scope of either kind.
void EndAlpha()
{
    EndColor();
}

size_t GetColorStackDepth()
{
    return ColorStack().size();
}
} // namespace Render
