// The layered animation's data: a small reef cartoon. The layer set "mults.xml" (sea, light,
// fish, symbols), its script "mult.lua", the frame drawn over the viewport ("MultBackground"),
// the sheet of animated symbols ("ReceiversSymbols", 52 x 52 cells, 19 a row, 40 frames a
// symbol) and the cartoon's own pictures. Separate PNG files of the group "Mult".
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>

namespace Content
{
namespace
{
const float PI = 3.14159265f;

// The viewport the widget draws its layers into, in screen pixels.
const int VIEW_X = 150, VIEW_Y = 28, VIEW_W = 500, VIEW_H = 340;
const int SCREEN_W = 1024, SCREEN_H = 768;
// The symbols' sheet.
const int CELL = 52, CELLS_PER_ROW = 19, FRAMES = 40;

void MultPicture(Output& out, const std::string& id, const Picture& picture)
{
    const std::string path = "textures/mult/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Mult", false});
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A gilded frame around the viewport, transparent inside and outside; drawn over the whole
// screen from its origin, so the picture has the screen's size and the viewport's hole at the
// viewport's place (counted from the top-left corner, as the viewport is).
Picture Frame()
{
    const float border = 12.0f;
    const float x0 = VIEW_X - border, y0 = VIEW_Y - border;
    const float x1 = VIEW_X + VIEW_W + border, y1 = VIEW_Y + VIEW_H + border;
    Picture p(SCREEN_W, SCREEN_H);
    for (int y = int(y0) - 1; y < int(y1) + 2; ++y)
        for (int x = int(x0) - 1; x < int(x1) + 2; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            const float outer = RoundedBox(px, py, x0, y0, x1, y1, 16.0f);
            const float inner = RoundedBox(px, py, VIEW_X, VIEW_Y, VIEW_X + VIEW_W, VIEW_Y + VIEW_H, 6.0f);
            const float coverage = Clamp01(0.5f - outer) * Clamp01(0.5f + inner);
            if (coverage <= 0.0f)
                continue;
            // Depth across the ring: 0 at the outer edge, 1 at the inner edge.
            const float across = Clamp01(-outer / (border + 0.01f));
            const float bevel = 0.55f + 0.45f * std::sin(PI * across);
            const float grain = ValueNoise(211, px, py * 0.25f, 9.0f) * 0.25f;
            const uint32_t gold = Mix(0xFF6A4A12u, 0xFFF0C860u, Clamp01(bevel - grain));
            p.Blend(x, y, gold, coverage);
            if (std::fabs(inner - 1.5f) < 1.5f)
                p.Blend(x, y, 0xFF3A2608u, (1.0f - std::fabs(inner - 1.5f) / 1.5f) * coverage);
        }
    return p;
}

// The underwater scene behind the cartoon: deep water, light rays, sand with pebbles, weed.
Picture Sea()
{
    Picture p(VIEW_W, VIEW_H);
    Random random(223);
    for (int y = 0; y < VIEW_H; ++y)
        for (int x = 0; x < VIEW_W; ++x)
        {
            const float fy = float(y) / float(VIEW_H);
            uint32_t c = Mix(0xFF3AA8D8u, 0xFF0A3060u, fy);
            const float ray = std::sin(float(x) * 0.045f + float(y) * 0.018f);
            if (ray > 0.8f)
                c = Mix(c, 0xFFD8F4FFu, (ray - 0.8f) * 1.2f * (1.0f - fy));
            const float sand =
                float(VIEW_H) - 46.0f + 9.0f * std::sin(float(x) * 0.021f) + 4.0f * std::sin(float(x) * 0.077f + 1.0f);
            if (float(y) > sand)
            {
                const float grain = ValueNoise(227, float(x), float(y), 5.0f);
                c = Mix(0xFFE2C890u, 0xFFB89858u, Clamp01((float(y) - sand) / 50.0f * 0.6f + grain * 0.4f));
            }
            p.Set(x, y, c);
        }
    for (int n = 0; n < 14; ++n)
    {
        const float cx = random.Range(10.0f, float(VIEW_W) - 10.0f),
                    cy = random.Range(float(VIEW_H) - 30.0f, float(VIEW_H) - 6.0f);
        const float r = random.Range(3.0f, 7.0f);
        Pebble(p, cx, cy, r, Mix(0xFF8A7A68u, 0xFFC8B8A0u, random.Unit()));
    }
    // Weed: a few swaying strands from the sand.
    for (int strand = 0; strand < 6; ++strand)
    {
        const float root = 30.0f + float(strand) * 88.0f + random.Range(-10.0f, 10.0f);
        const float height = random.Range(90.0f, 170.0f);
        WeedStrand(p, root, VIEW_H - 24, height, 10.0f, float(strand), 4.0f, 1.0f, 0xFF2A7A30u, 0xFF70C048u);
    }
    return p;
}

// An orange fish facing right.
Picture Fish()
{
    const int w = 96, h = 56;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float px = x + 0.5f, py = y + 0.5f;
            // The body: an ellipse; the tail: a wedge on the left.
            const float body = std::hypot((px - 56.0f) / 34.0f, (py - 28.0f) / 20.0f);
            const float tailX = (px - 6.0f) / 22.0f;
            const float tail = (tailX >= 0.0f && tailX <= 1.0f) ? std::fabs(py - 28.0f) - (1.0f - tailX) * 22.0f : 1.0f;
            if (body < 1.0f)
            {
                const float shade = Clamp01((py - 10.0f) / 40.0f);
                uint32_t c = Mix(0xFFFFB040u, 0xFFD85010u, shade);
                const float stripe = std::fabs(px - 48.0f);
                if (stripe < 4.0f)
                    c = Mix(c, 0xFFFFFFF0u, 0.85f);
                p.Blend(x, y, c, Clamp01((1.0f - body) * 20.0f));
            }
            else if (tail < 0.0f)
                p.Blend(x, y, 0xFFE06818u, Clamp01(-tail));
        }
    // The eye.
    for (int y = 16; y < 30; ++y)
        for (int x = 70; x < 84; ++x)
        {
            const float d = std::hypot(x + 0.5f - 77.0f, y + 0.5f - 23.0f);
            p.Blend(x, y, 0xFFFFFFFFu, Clamp01(5.0f - d));
            p.Blend(x, y, 0xFF101820u, Clamp01(2.5f - std::hypot(x + 0.5f - 78.0f, y + 0.5f - 23.0f)));
        }
    return p;
}

// One cell of the symbols' sheet: symbol kind (0 starfish turning, 1 bubble wobbling, 2 twinkle,
// 3 coin spinning) at frame k of 40. The cells' rows count from the sheet's bottom edge, where
// the texture coordinates start.
void Symbol(Picture& sheet, int cell, int kind, int k)
{
    const int ox = (cell % CELLS_PER_ROW) * CELL, oy = sheet.height - (cell / CELLS_PER_ROW + 1) * CELL;
    const float phase = float(k) / float(FRAMES);
    const float c = CELL / 2.0f;
    for (int y = 0; y < CELL; ++y)
        for (int x = 0; x < CELL; ++x)
        {
            const float dx = x + 0.5f - c, dy = y + 0.5f - c;
            const float r = std::hypot(dx, dy);
            const float a = std::atan2(dy, dx);
            switch (kind)
            {
            case 0:
            { // five arms, a fifth of a turn per cycle
                const float turn = phase * 2.0f * PI / 5.0f;
                const float edge = 22.0f * (0.5f + 0.5f * std::pow(std::fabs(std::cos(2.5f * (a - turn))), 3.0f));
                if (r < edge + 1.0f)
                    sheet.Blend(ox + x, oy + y, Mix(0xFFFF7048u, 0xFFFFC080u, Clamp01(1.0f - r / edge)),
                                Clamp01(edge + 1.0f - r));
                break;
            }
            case 1:
            { // a bubble breathing wider and taller in turn
                const float sx = 1.0f + 0.12f * std::sin(2.0f * PI * phase), sy = 2.0f - sx;
                const float d = std::hypot(dx / sx, dy / sy);
                const float rim = Clamp01(1.0f - std::fabs(d - 15.0f) / 2.5f);
                if (d < 16.5f)
                    sheet.Blend(ox + x, oy + y, 0xFFD8F4FFu, Clamp01(16.5f - d) * 0.25f);
                sheet.Blend(ox + x, oy + y, 0xFFFFFFFFu, rim * 0.9f);
                sheet.Blend(ox + x, oy + y, 0xFFFFFFFFu, Clamp01(4.0f - std::hypot(dx + 6.0f, dy + 6.0f)));
                break;
            }
            case 2:
            { // a four-pointed twinkle growing and shrinking
                const float size = 6.0f + 16.0f * std::fabs(std::sin(PI * phase));
                const float arm =
                    std::min(std::fabs(dx) * (1.0f + std::fabs(dy)), std::fabs(dy) * (1.0f + std::fabs(dx)));
                const float v = Clamp01(1.0f - arm / (size * 1.5f)) * Clamp01(1.0f - r / size);
                sheet.Blend(ox + x, oy + y, 0xFFFFF8C0u, v);
                break;
            }
            default:
            { // a coin seen turning about its vertical axis
                const float width = 18.0f * std::max(0.08f, std::fabs(std::cos(PI * phase)));
                const float d = std::hypot(dx / width * 18.0f, dy);
                if (d < 19.0f)
                    sheet.Blend(ox + x, oy + y, Mix(0xFFFFE060u, 0xFFB07810u, Clamp01(d / 19.0f)), Clamp01(19.0f - d));
                break;
            }
            }
        }
}

Picture Symbols()
{
    Picture sheet(1024, 512);
    for (int kind = 0; kind < 4; ++kind)
        for (int k = 0; k < FRAMES; ++k)
            Symbol(sheet, kind * FRAMES + k, kind, k);
    return sheet;
}

const char* const MULTS_XML = R"(<?xml version="1.0"?>
<Mults>
  <LayerSet name="Reef">
    <Layer name="Sea">
      <Texture name="Water" texture="#MultSea"/>
    </Layer>
    <Layer name="Light">
      <Texture name="Ray" width="70" height="340"/>
    </Layer>
    <Layer name="Fish">
      <Texture name="Swimmer" texture="#MultFish"/>
    </Layer>
    <Layer name="Symbols">
      <Symbol name="Starfish" startFrame="0"/>
      <Symbol name="Bubble1" startFrame="40"/>
      <Symbol name="Bubble2" startFrame="40"/>
      <Symbol name="Bubble3" startFrame="40"/>
      <Symbol name="Twinkle" startFrame="80"/>
      <Symbol name="Coin" startFrame="120"/>
    </Layer>
  </LayerSet>
</Mults>
)";

const char* const MULT_LUA =
    R"(-- The reef cartoon of the layered animation ("mults.xml", set "Reef"): a fish swims to and fro
-- over the sand, bubbles rise beside the starfish, a coin turns and a twinkle blinks in a
-- swaying ray of light. The engine calls AnimationInit once, AnimationReset to start over and
-- AnimationDo(dt) every frame while the animation plays. Layer coordinates: the viewport's
-- bottom-left corner is (0, 0), y grows upward, the viewport is 500 x 340.

local reefTime = 0
local bubbleStarts = { 0, 95, 190 }

local function PlaceFish(t)
    local fish = Reef.Fish.Swimmer
    fish.x = 250 + 180 * math.sin(t * 0.6)
    fish.y = 190 + 24 * math.sin(t * 1.4)
    fish.angle = 6 * math.cos(t * 1.4)
    -- Facing the way it swims: mirrored while it goes left.
    if math.cos(t * 0.6) >= 0 then
        fish.scaleX = 1
    else
        fish.scaleX = -1
    end
end

local function PlaceBubbles(t)
    local bubbles = { Reef.Symbols.Bubble1, Reef.Symbols.Bubble2, Reef.Symbols.Bubble3 }
    for i, bubble in ipairs(bubbles) do
        local rise = (t * 55 + bubbleStarts[i]) % 285
        bubble.x = 130 + 12 * math.sin(t * 3 + i)
        bubble.y = 50 + rise
        bubble.scale = 0.35 + 0.15 * i + rise / 900
    end
end

function AnimationInit()
    SetIdTextScene(0, 0, 0)
    SetAlpha(255)
    -- The sea fills the viewport.
    Reef.Sea.Water.x = 250
    Reef.Sea.Water.y = 170
    local ray = Reef.Light.Ray
    ray.y = 170
    ray.color = Color(255, 255, 230, 48)
    Reef.Symbols.Starfish.x = 96
    Reef.Symbols.Starfish.y = 30
    Reef.Symbols.Starfish.scale = 0.8
    Reef.Symbols.Coin.x = 420
    Reef.Symbols.Coin.y = 24
    Reef.Symbols.Coin.scale = 0.6
end

function AnimationReset()
    reefTime = 0
    PlaceFish(0)
    PlaceBubbles(0)
    Reef.Light.Ray.x = 330
    Reef.Light.Ray.angle = -12
    Reef.Symbols.Twinkle.x = 330
    Reef.Symbols.Twinkle.y = 290
end

function AnimationDo(dt)
    reefTime = reefTime + dt
    PlaceFish(reefTime)
    PlaceBubbles(reefTime)
    Reef.Light.Ray.x = 330 + 30 * math.sin(reefTime * 0.4)
    Reef.Light.Ray.angle = -12 + 4 * math.sin(reefTime * 0.4)
    Reef.Symbols.Twinkle.x = Reef.Light.Ray.x - 20
end
)";
} // namespace

void WriteLayeredAnimation(Output& out)
{
    MultPicture(out, "MultBackground", Frame());
    MultPicture(out, "ReceiversSymbols", Symbols());
    MultPicture(out, "MultSea", Sea());
    MultPicture(out, "MultFish", Fish());
    out.Write("mults.xml", std::string(MULTS_XML));
    out.Write("mult.lua", std::string(MULT_LUA));
}

} // namespace Content
