// The pictures and effects of the fish's balloons and panels: the speech balloon cut into corners,
// borders, body and pointer, the "next click" hint, the think balloon's cloud and bubbles, and the
// particle effects of the hearts at a happy fish's mouth and the star trail of the collectibles.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>

namespace Content
{
namespace
{
const uint32_t FILL = 0xFFFFFFFFu;
const uint32_t RIM = 0xFF20344Au;
const float RIM_WIDTH = 2.5f;
// The speech balloon's corner size; the borders are as thick and the body tiles are square.
const int CORNER = 16;
const int TILE = 16;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// Fill and rim by the signed distance to a shape's edge (negative inside), antialiased.
void Shade(Picture& p, int x, int y, float distance)
{
    const float inside = Clamp01(0.5f - distance);
    if (inside <= 0.0f)
        return;
    const float rim = Clamp01(distance + RIM_WIDTH + 0.5f);
    p.Blend(x, y, Mix(FILL, RIM, rim), inside);
}

// The signed distance to the rim of the whole speech balloon: a rounded rectangle of
// 2 * CORNER + TILE pixels a side whose corner radius is the corner size.
float BalloonDistance(float x, float y)
{
    const float size = 2.0f * CORNER + TILE, r = CORNER - 0.5f;
    const float cx = std::min(std::max(x, r + 0.5f), size - r - 0.5f);
    const float cy = std::min(std::max(y, r + 0.5f), size - r - 0.5f);
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) - r;
}

// One tile of the whole balloon, from (left, top) of the given size.
Picture BalloonTile(int left, int top, int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            Shade(p, x, y, BalloonDistance(left + x + 0.5f, top + y + 0.5f));
    return p;
}

// The tail under the balloon: a triangle whose base (the top row) opens into the balloon and
// whose tip is the bottom middle. The top rows carry no rim so that the tail joins the body.
Picture PointerBottom(int w, int h)
{
    Picture p(w, h);
    const float half = w * 0.5f - 1.0f;
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const float px = x + 0.5f - w * 0.5f, py = y + 0.5f;
            // Distance to the two slanted sides; the edge runs from (+-half, 0) to (0, h).
            const float nx = float(h), ny = half, length = std::sqrt(nx * nx + ny * ny);
            const float side = (std::fabs(px) * nx + py * ny - half * nx) / length;
            const float bottom = py - float(h);
            Shade(p, x, y, std::max(side, bottom));
        }
    }
    return p;
}

// The piece of the bottom border the tail leaves from: the border with its rim open in the middle.
Picture PointerTop(int w, int h, int opening)
{
    Picture p = BalloonTile(CORNER, CORNER + TILE, 1, h);
    Picture top(w, h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const uint8_t* source = p.At(0, y);
            const bool open = std::fabs(x + 0.5f - w * 0.5f) < opening * 0.5f - RIM_WIDTH;
            const uint32_t argb = open && source[3] > 0 ? FILL
                                                        : uint32_t(source[3]) << 24 | uint32_t(source[0]) << 16 |
                                                              uint32_t(source[1]) << 8 | source[2];
            top.Set(x, y, argb);
        }
    }
    return top;
}

Picture Disc(int size)
{
    Picture p(size, size);
    const float r = size * 0.5f - 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = x + 0.5f - size * 0.5f, dy = y + 0.5f - size * 0.5f;
            Shade(p, x, y, std::sqrt(dx * dx + dy * dy) - r);
        }
    return p;
}

// The think balloon's cloud: overlapping round puffs around an oval middle.
Picture Cloud(int w, int h)
{
    struct Puff
    {
        float x, y, r;
    };
    const Puff puffs[] = {{0.25f, 0.55f, 0.30f}, {0.42f, 0.32f, 0.32f}, {0.62f, 0.30f, 0.30f},
                          {0.77f, 0.52f, 0.28f}, {0.58f, 0.70f, 0.30f}, {0.36f, 0.72f, 0.28f}};
    Picture p(w, h);
    const float scale = float(h) * 0.5f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            float distance = 1e9f;
            for (const Puff& puff : puffs)
            {
                const float dx = x + 0.5f - puff.x * w, dy = y + 0.5f - puff.y * h;
                distance = std::min(distance, std::sqrt(dx * dx + dy * dy) - puff.r * scale);
            }
            Shade(p, x, y, distance);
        }
    return p;
}

// The hint: a mouse with its left button, and the button alone lit, to blink over it.
float MouseDistance(float x, float y, int w, int h)
{
    const float cx = w * 0.5f, cy = h * 0.5f, rx = w * 0.5f - 1.0f, ry = h * 0.5f - 1.0f;
    const float dx = (x - cx) / rx, dy = (y - cy) / ry;
    return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
}

Picture Mouse(int w, int h, bool buttonOnly)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float body = MouseDistance(px, py, w, h);
            const bool button = px < w * 0.5f - 1.0f && py < h * 0.4f;
            if (buttonOnly)
            {
                if (button && body < -RIM_WIDTH)
                    p.Blend(x, y, 0xFFFFB020u, Clamp01(-RIM_WIDTH - body));
                continue;
            }
            Shade(p, x, y, body);
            // The seams between the buttons and the body.
            if (body < -RIM_WIDTH &&
                ((std::fabs(px - w * 0.5f) < 0.75f && py < h * 0.4f) || std::fabs(py - h * 0.4f) < 0.75f))
                p.Set(x, y, RIM);
        }
    return p;
}

// A soft round spark for the star trail and a heart for the hearts, white so the effects tint them.
Picture Spark(int size)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = std::fabs(x + 0.5f - size * 0.5f) / (size * 0.5f);
            const float dy = std::fabs(y + 0.5f - size * 0.5f) / (size * 0.5f);
            // A four-pointed star over a soft glow.
            const float star = Clamp01(1.0f - (std::sqrt(dx) + std::sqrt(dy)));
            const float glow = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            const float a = std::max(star * 2.0f, glow * glow * 0.6f);
            p.Set(x, y, uint32_t(uint8_t(255.0f * Clamp01(a))) << 24 | 0xFFFFFFu);
        }
    return p;
}

Picture Heart(int size, uint32_t argb = 0xFFFFFFFFu)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // The implicit heart curve (x^2 + y^2 - 1)^3 - x^2 y^3 <= 0, y up.
            const float hx = (x + 0.5f - size * 0.5f) / (size * 0.42f);
            const float hy = -(y + 0.5f - size * 0.45f) / (size * 0.42f);
            const float q = hx * hx + hy * hy - 1.0f;
            const float f = q * q * q - hx * hx * hy * hy * hy;
            if (f <= 0.0f)
                p.Blend(x, y, argb, Clamp01(-f * 40.0f));
        }
    return p;
}

void AddTexture(Output& out, const std::string& id, const Picture& picture)
{
    const std::string path = "textures/fish/balloons/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Fishes", false});
}

std::string Key(float time, float lower, float upper)
{
    return "<Key time=\"" + Number(time) + "\" valueLower=\"" + Number(lower) + "\" valueUpper=\"" + Number(upper) +
           "\"/>";
}

std::string Param(const char* name, float lower0, float upper0, float lower1, float upper1)
{
    return std::string("      <Param name=\"") + name + "\">" + Key(0.0f, lower0, upper0) + Key(1.0f, lower1, upper1) +
           "</Param>\n";
}

std::string Colour(uint32_t from, uint32_t to)
{
    std::string text;
    const char* names[] = {"red", "green", "blue"};
    for (int i = 0; i < 3; ++i)
    {
        const float a = float((from >> (16 - 8 * i)) & 0xFF), b = float((to >> (16 - 8 * i)) & 0xFF);
        text += Param(names[i], a, a, b, b);
    }
    return text;
}

// The star trail: sparks shed behind a moving thing, drifting against its movement (side +1 for
// a thing moving right) and fading from gold to white. Sizes are half widths in the units the
// trail is drawn in: a falling coin's trail is drawn in the tank at the coin, 800 to 1400 units
// behind the screen, where a unit is about half a pixel (sparks of 11 to 16 pixels there, whose
// bright star is a third of that); the trail of a coin flying to its counter is drawn on the
// screen (sparks of 20 to 28 pixels). Both shrink to a quarter.
std::string StarTraceEffect(const char* name, float side)
{
    const float angle = side > 0.0f ? 180.0f : 0.0f;
    return std::string("  <Effect name=\"") + name +
           "\">\n    <ParticleSystem name=\"sparks\" texture=\"Spark\" numOfParticles=\"40\" lifeInitial=\"0.7\" "
           "lifeVariation=\"0.2\" startTime=\"0.7\" additive=\"true\" isVelocity=\"true\" "
           "emitterType=\"ellipse\" ellipseRHor=\"8\" ellipseRVert=\"8\" ellipseThickness=\"8\" emitterAngle=\"" +
           Number(angle) + "\" emitterRange=\"60\">\n" + Param("size", 10.0f, 14.0f, 2.5f, 3.5f) +
           Param("v", 30.0f, 60.0f, 5.0f, 10.0f) + Param("spin", -180.0f, 180.0f, -180.0f, 180.0f) +
           Colour(0xFFD040u, 0xFFFFF0u) + Param("alpha", 255.0f, 255.0f, 0.0f, 0.0f) +
           "    </ParticleSystem>\n  </Effect>\n";
}

// Hearts rising from a fish's mouth, drifting to the side the fish faces. Sizes are half widths in
// the units the effect is drawn in (about a pixel at a fish near the glass, half that at the back
// of the tank): hearts of 16 to 22 growing to 24 to 26. Each keeps its full colour for the first
// half of its life and fades in the second, so that even a far fish's hearts read as hearts.
std::string HeartsEffect(const char* name, float side)
{
    // Drawn at the fish, in the tank's space with y up: an angle of -90 rises.
    const float angle = 25.0f * side - 90.0f;
    return std::string("  <Effect name=\"") + name +
           "\">\n    <ParticleSystem name=\"hearts\" texture=\"Heart\" numOfParticles=\"6\" lifeInitial=\"1.4\" "
           "lifeVariation=\"0.3\" startTime=\"1.2\" additive=\"false\" isVelocity=\"true\" emitterType=\"ellipse\" "
           "ellipseRHor=\"4\" ellipseRVert=\"3\" ellipseThickness=\"3\" emitterAngle=\"" +
           Number(angle) + "\" emitterRange=\"40\" needStartDeadCounter=\"true\" deadCountTime=\"1.4\">\n" +
           Param("size", 8.0f, 11.0f, 12.0f, 13.0f) + Param("v", 40.0f, 55.0f, 15.0f, 25.0f) +
           Colour(0xFF5070u, 0xFF90B0u) + "      <Param name=\"alpha\">" + Key(0.0f, 255.0f, 255.0f) +
           Key(0.5f, 255.0f, 255.0f) + Key(1.0f, 0.0f, 0.0f) + "</Param>\n" +
           "    </ParticleSystem>\n  </Effect>\n";
}
} // namespace

void WriteBalloonPictures(Output& out)
{
    const int far = CORNER + TILE;
    AddTexture(out, "SpeakingBalloonLUCorner", BalloonTile(0, 0, CORNER, CORNER));
    AddTexture(out, "SpeakingBalloonRUCorner", BalloonTile(far, 0, CORNER, CORNER));
    AddTexture(out, "SpeakingBalloonLDCorner", BalloonTile(0, far, CORNER, CORNER));
    AddTexture(out, "SpeakingBalloonRDCorner", BalloonTile(far, far, CORNER, CORNER));
    AddTexture(out, "SpeakingBalloonUBorder", BalloonTile(CORNER, 0, TILE, CORNER));
    AddTexture(out, "SpeakingBalloonDBorder", BalloonTile(CORNER, far, TILE, CORNER));
    AddTexture(out, "SpeakingBalloonLBorder", BalloonTile(0, CORNER, CORNER, TILE));
    AddTexture(out, "SpeakingBalloonRBorder", BalloonTile(far, CORNER, CORNER, TILE));
    AddTexture(out, "SpeakingBalloonBody", BalloonTile(CORNER, CORNER, TILE, TILE));
    AddTexture(out, "SpeakingBalloonPointerTop", PointerTop(32, CORNER, 22));
    AddTexture(out, "SpeakingBalloonPointerBottom", PointerBottom(22, 20));
    AddTexture(out, "NextClickMouse", Mouse(18, 26, false));
    AddTexture(out, "NextClickButton", Mouse(18, 26, true));
    AddTexture(out, "TestBalloon", Cloud(150, 100));
    AddTexture(out, "ThinkingBalloonLittleRound", Disc(12));
    AddTexture(out, "ThinkingBalloonBigRound", Disc(22));
    // What the demo's fish think about in their clouds.
    AddTexture(out, "ThinkHeart", Heart(48, 0xFFE8466Au));

    // Particle pictures are found by name under textures/particles/.
    WritePng(out, "textures/particles/Spark", Spark(32));
    WritePng(out, "textures/particles/Heart", Heart(32));
    std::string effects = "<Effects version=\"2\">\n";
    effects += StarTraceEffect("StarTraceRight", 1.0f);
    effects += StarTraceEffect("StarTraceLeft", -1.0f);
    effects += HeartsEffect("Hearts", 0.0f);
    effects += HeartsEffect("HeartsRight", 1.0f);
    effects += HeartsEffect("HeartsLeft", -1.0f);
    effects += "</Effects>\n";
    out.Write("effects/FishEffects.xml", effects);
}
} // namespace Content
