// The tank backgrounds as pictures. The first background is a sunny sandstone canyon (mesas in the
// haze, golden sand, dunes and sun rays as its upgrades); the others are a deep reef (dark rock
// with sea fans, glowing plankton, coral rocks and a glow as upgrades).

#include "BackgroundLooks.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Content
{
namespace
{
float Clamp01(float v)
{
    return std::max(0.0f, std::min(1.0f, v));
}

float Smooth(float t)
{
    t = Clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}

bool IsCanyon(const BackgroundSpec& b)
{
    return std::string(b.name) == "WildWest";
}

uint32_t Opaque(uint32_t rgb)
{
    return 0xFF000000u | rgb;
}

// A seed of its own for every background, from its name.
uint32_t Seed(const BackgroundSpec& b, uint32_t salt)
{
    uint32_t h = 2166136261u;
    for (const char* c = b.name; *c; ++c)
        h = (h ^ uint8_t(*c)) * 16777619u;
    return (h ^ salt) & 0xFFFFu;
}

// Two octaves of value noise in [0, 1].
float Noise2(uint32_t seed, float x, float y, float cell)
{
    return ValueNoise(seed, x, y, cell) * 0.65f + ValueNoise(seed + 1, x, y, cell * 0.37f) * 0.35f;
}

// The water's colour at height y of the 768 rows.
uint32_t Water(const BackgroundSpec& b, float y)
{
    const float t = Clamp01(y / 767.0f);
    return Mix(Opaque(b.top), Opaque(b.bottom), std::pow(t, 0.85f));
}

// Draws src over dst with its top left corner at (x, y).
void Over(Picture& dst, const Picture& src, int x0, int y0)
{
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
        {
            const uint8_t* s = src.At(x, y);
            if (s[3] == 0)
                continue;
            const uint32_t c = (uint32_t(s[3]) << 24) | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
            dst.Blend(x0 + x, y0 + y, c, 1.0f);
        }
}

// A soft round spot: a glowing plankton, a pebble's highlight.
void Spot(Picture& p, float cx, float cy, float r, uint32_t argb, float strength)
{
    for (int y = int(cy - r) - 1; y <= int(cy + r) + 1; ++y)
        for (int x = int(cx - r) - 1; x <= int(cx + r) + 1; ++x)
        {
            const float d = std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) / r;
            if (d < 1.0f)
                p.Blend(x, y, argb, strength * (1.0f - d) * (1.0f - d));
        }
}

// A pebble: a shaded ellipse with a dark lower edge and a light top.
void Pebble(Picture& p, float cx, float cy, float rx, float ry, uint32_t colour)
{
    for (int y = int(cy - ry) - 1; y <= int(cy + ry) + 1; ++y)
        for (int x = int(cx - rx) - 1; x <= int(cx + rx) + 1; ++x)
        {
            const float nx = (float(x) + 0.5f - cx) / rx, ny = (float(y) + 0.5f - cy) / ry;
            const float k = std::sqrt(nx * nx + ny * ny);
            if (k > 1.0f + 1.0f / std::min(rx, ry))
                continue;
            const float cover = Clamp01((1.0f - k) * std::min(rx, ry) + 0.5f);
            const float light = Clamp01(0.5f - 0.6f * ny - 0.25f * nx);
            uint32_t c = Mix(Mix(Opaque(colour), 0xFF000000u, 0.45f), Mix(Opaque(colour), 0xFFFFFFFFu, 0.35f), light);
            if (k > 0.8f && ny > 0.0f)
                c = Mix(c, 0xFF000000u, 0.35f);
            p.Blend(x, y, c, cover);
        }
}

// A tapering line of the given width from (x0, y0) to (x1, y1).
void Stroke(Picture& p, float x0, float y0, float x1, float y1, float w0, float w1, uint32_t argb)
{
    const float reach = std::max(w0, w1) + 1.0f;
    const int left = int(std::min(x0, x1) - reach), right = int(std::max(x0, x1) + reach);
    const int top = int(std::min(y0, y1) - reach), bottom = int(std::max(y0, y1) + reach);
    const float dx = x1 - x0, dy = y1 - y0, length2 = std::max(1e-4f, dx * dx + dy * dy);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
        {
            const float px = float(x) + 0.5f - x0, py = float(y) + 0.5f - y0;
            const float t = Clamp01((px * dx + py * dy) / length2);
            const float d = std::hypot(px - t * dx, py - t * dy);
            const float half = 0.5f * (w0 + (w1 - w0) * t);
            p.Blend(x, y, argb, Clamp01(half - d + 0.5f));
        }
}

// A sea fan: a trunk that forks into finer and finer branches, fanning upwards.
void SeaFan(Picture& p, float x, float y, float angle, float length, float width, int depth, uint32_t argb,
            Random& random)
{
    const float x1 = x + std::sin(angle) * length, y1 = y - std::cos(angle) * length;
    Stroke(p, x, y, x1, y1, width, width * 0.7f, argb);
    if (depth == 0)
        return;
    for (int side = -1; side <= 1; side += 2)
        SeaFan(p, x1, y1, angle + float(side) * random.Range(0.25f, 0.5f), length * random.Range(0.68f, 0.82f),
               width * 0.7f, depth - 1, argb, random);
}

// ---- the canyon ----

struct Mesa
{
    float left, right, top, steep;
    float inset, tier; // a narrower second step on top, inset from both sides
};

// The skyline of a row of mesas: flat tops with steep, slightly ragged sides.
float MesaSkyline(const std::vector<Mesa>& mesas, float base, uint32_t seed, float x)
{
    float sky = base;
    for (const Mesa& m : mesas)
    {
        const float outside = std::max(std::max(m.left - x, x - m.right), 0.0f);
        sky = std::min(sky, m.top + outside * m.steep);
        const float upper = std::max(std::max(m.left + m.inset - x, x - m.right + m.inset), 0.0f);
        sky = std::min(sky, m.top - m.tier + upper * m.steep * 1.4f);
    }
    return sky + 6.0f * (Noise2(seed, x, 0.0f, 26.0f) - 0.5f);
}

std::vector<Mesa> Mesas(uint32_t seed, int count, float top, float height)
{
    Random random(seed);
    std::vector<Mesa> mesas;
    float x = random.Range(-120.0f, 40.0f);
    for (int i = 0; i < count; ++i)
    {
        const float w = random.Range(90.0f, 240.0f);
        const float t = top + random.Range(0.0f, height), steep = random.Range(2.2f, 4.0f);
        const bool tiered = random.Unit() < 0.6f;
        mesas.push_back({x, x + w, t, steep, w * random.Range(0.2f, 0.35f), tiered ? random.Range(20.0f, 45.0f) : 0.0f});
        x += w + random.Range(60.0f, 200.0f);
    }
    return mesas;
}

// One row of mesas over the wall: sandstone in bands, lit from the left, fading into the water.
void CanyonRow(Picture& p, const BackgroundSpec& b, uint32_t seed, int count, float top, float height, float base,
               float haze)
{
    const std::vector<Mesa> mesas = Mesas(seed, count, top, height);
    const uint32_t bands[3] = {0xFFC8804Cu, 0xFFA85E3Au, 0xFFDCA066u};
    for (int x = 0; x < p.width; ++x)
    {
        const float fx = float(x) + 0.5f;
        const float sky = MesaSkyline(mesas, base, seed, fx);
        // The slope of the skyline: sides facing the light are lighter.
        const float slope = MesaSkyline(mesas, base, seed, fx + 2.0f) - MesaSkyline(mesas, base, seed, fx - 2.0f);
        for (int y = std::max(0, int(sky) - 1); y < p.height; ++y)
        {
            const float fy = float(y) + 0.5f;
            const float cover = Clamp01(fy - sky + 0.5f);
            if (cover <= 0.0f)
                continue;
            const float strata = fy * 0.11f + 3.0f * Noise2(seed + 5, fx, fy, 60.0f);
            const int band = int(std::floor(strata)) % 3;
            uint32_t c = bands[(band + 3) % 3];
            c = Mix(c, 0xFF000000u, 0.3f * Clamp01((fy - sky) / 180.0f));
            const float side = std::max(-1.0f, std::min(1.0f, slope / 8.0f));
            c = side > 0.0f ? Mix(c, 0xFF40201Au, 0.4f * side) : Mix(c, 0xFFFFE0B0u, -0.25f * side);
            // The lit top edge of each mesa.
            if (fy - sky < 4.0f)
                c = Mix(c, 0xFFFFE8C0u, 0.25f);
            // The canyon's foot sinks into the blue of the deep water behind the floor: the floor's
            // edge and whatever lies on it stand against the water.
            const float foot = Smooth((fy - 490.0f) / 95.0f);
            const uint32_t mist = Mix(Water(b, fy), 0xFFE8C8A0u, 0.25f * (1.0f - foot));
            c = Mix(c, mist, haze + (1.0f - haze) * foot);
            p.Blend(x, y, c, cover);
        }
    }
}

// ---- the reef ----

// A row of rounded reef rocks, dark violet, with sea fans and a few glowing spots.
void ReefRow(Picture& p, const BackgroundSpec& b, uint32_t seed, float base, float height, float haze)
{
    for (int x = 0; x < p.width; ++x)
    {
        const float fx = float(x) + 0.5f;
        const float sky = base - height * Noise2(seed, fx, 0.0f, 110.0f) - 0.35f * height * ValueNoise(seed + 9, fx, 0.0f, 34.0f);
        for (int y = std::max(0, int(sky) - 1); y < p.height; ++y)
        {
            const float fy = float(y) + 0.5f;
            const float cover = Clamp01(fy - sky + 0.5f);
            if (cover <= 0.0f)
                continue;
            const float n = Noise2(seed + 3, fx, fy, 40.0f);
            uint32_t c = Mix(0xFF3A2A5Au, 0xFF1A3A4Au, n);
            c = Mix(c, 0xFF8A7AB0u, 0.35f * Clamp01(1.0f - (fy - sky) / 30.0f));
            c = Mix(c, Water(b, fy), haze);
            p.Blend(x, y, c, cover);
        }
    }
}

// The open water of a wall: its colour from top to bottom, mottled lighter (towards `light`) and
// darker in noise cells of the given size.
Picture MottledWater(const BackgroundSpec& b, uint32_t seed, float cell, uint32_t light, float strength)
{
    Picture p(1024, 768);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float n = Noise2(seed, float(x), float(y), cell) - 0.5f;
            p.Set(x, y, Mix(Water(b, float(y)), n > 0 ? light : 0xFF000000u, std::fabs(n) * strength));
        }
    return p;
}

Picture CanyonWall(const BackgroundSpec& b)
{
    const uint32_t seed = Seed(b, 1);
    Picture p = MottledWater(b, seed, 90.0f, 0xFFFFFFFFu, 0.12f);
    // The far mesas, pale in the haze, then the near ones.
    CanyonRow(p, b, seed + 10, 6, 290.0f, 70.0f, 560.0f, 0.72f);
    CanyonRow(p, b, seed + 20, 5, 390.0f, 70.0f, 640.0f, 0.66f);
    // Sunlight through the surface: broad warm rays.
    Random random(seed + 30);
    for (int r = 0; r < 7; ++r)
    {
        const float x0 = random.Range(-100.0f, 1100.0f), slope = random.Range(-0.35f, -0.1f);
        const float width = random.Range(30.0f, 80.0f);
        for (int y = 0; y < 620; ++y)
            for (int x = 0; x < p.width; ++x)
            {
                const float d = std::fabs(float(x) - (x0 + slope * float(y)));
                if (d < width)
                    p.Blend(x, y, 0xFFFFF4D0u, 0.22f * (1.0f - d / width) * (1.0f - float(y) / 620.0f));
            }
    }
    return p;
}

Picture ReefWall(const BackgroundSpec& b)
{
    const uint32_t seed = Seed(b, 1);
    Picture p = MottledWater(b, seed, 70.0f, 0xFF40A0C0u, 0.18f);
    // One pale shaft of light from far above.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float d = std::fabs(float(x) - (620.0f - 0.3f * float(y)));
            if (d < 110.0f)
                p.Blend(x, y, 0xFF9AE0F0u, 0.16f * (1.0f - d / 110.0f) * (1.0f - float(y) / 768.0f));
        }
    ReefRow(p, b, seed + 10, 560.0f, 170.0f, 0.55f);
    // Sea fans on the far rocks, in deep red and violet.
    Random random(seed + 20);
    const uint32_t fans[3] = {0xB0A0305Au, 0xB07A3A9Au, 0xB0C0604Au};
    for (int i = 0; i < 7; ++i)
    {
        const float x = random.Range(20.0f, 1000.0f), y = random.Range(520.0f, 600.0f);
        SeaFan(p, x, y, random.Range(-0.3f, 0.3f), random.Range(40.0f, 70.0f), random.Range(5.0f, 8.0f), 5,
               Mix(fans[i % 3], Opaque(b.bottom), 0.25f), random);
    }
    ReefRow(p, b, seed + 30, 680.0f, 130.0f, 0.2f);
    // Glowing plankton drifting in the dark water.
    for (int i = 0; i < 70; ++i)
    {
        const float x = random.Range(0.0f, 1024.0f), y = random.Range(40.0f, 620.0f), r = random.Range(2.0f, 7.0f);
        Spot(p, x, y, r * 3.0f, 0xFF40E0F0u, 0.25f);
        Spot(p, x, y, r, 0xFFC8FFF8u, 0.9f);
    }
    return p;
}

// Sand with ripple marks: the canyon's floor and its dunes. The floor lies deep, in the blue of the
// water; the dunes rise into the sunlight, golden.
uint32_t Sand(uint32_t seed, float x, float y, float depth, bool sunlit)
{
    const float ripple = std::sin(x * 0.07f + 7.0f * Noise2(seed, x, y, 80.0f) + y * 0.35f);
    const float grain = ValueNoise(seed + 4, x, y, 2.0f);
    uint32_t c = sunlit ? Mix(0xFFF0D08Au, 0xFFB08848u, Clamp01(depth)) : Mix(0xFFA8C0D4u, 0xFF6A86A0u, Clamp01(depth));
    c = Mix(c, ripple > 0 ? (sunlit ? 0xFFFFF0C8u : 0xFFE0F0FFu) : (sunlit ? 0xFF7A5A2Au : 0xFF3A5070u),
            std::fabs(ripple) * 0.18f);
    return Mix(c, 0xFF000000u, grain * 0.08f);
}

// Dark gravel: the reef's floor.
uint32_t Gravel(uint32_t seed, float x, float y, float depth)
{
    const float n = Noise2(seed, x, y, 6.0f);
    uint32_t c = Mix(0xFF4A5A6Au, 0xFF20283Au, Clamp01(depth * 0.8f + n * 0.4f));
    return Mix(c, 0xFF6A5A8Au, 0.25f * ValueNoise(seed + 7, x, y, 30.0f));
}

// A floor along the bottom of a picture: its top follows a gentle wave.
Picture Ground(int width, int height, float rise, float wave, uint32_t seed, bool sand, bool sunlit = false)
{
    Picture p(width, height);
    for (int x = 0; x < width; ++x)
    {
        const float fx = float(x) + 0.5f;
        const float top = float(height) - rise + wave * std::sin(fx * 0.0085f + float(seed % 7)) +
                          0.35f * wave * (Noise2(seed + 2, fx, 0.0f, 70.0f) - 0.5f);
        for (int y = std::max(0, int(top) - 1); y < height; ++y)
        {
            const float fy = float(y) + 0.5f;
            const float depth = (fy - top) / rise;
            uint32_t c = sand ? Sand(seed, fx, fy, depth, sunlit) : Gravel(seed, fx, fy, depth);
            // The lit crest, the shade further down.
            c = Mix(c, 0xFFFFFFFFu, 0.25f * Clamp01(1.0f - (fy - top) / 5.0f));
            p.Blend(x, y, c, Clamp01(fy - top + 0.5f) * Smooth((fy - top) / 3.0f + 0.4f));
        }
    }
    return p;
}

void Pebbles(Picture& p, uint32_t seed, int count, float minY, uint32_t colour, float size)
{
    Random random(seed);
    for (int i = 0; i < count; ++i)
    {
        const float x = random.Range(0.0f, float(p.width)), y = random.Range(minY, float(p.height) - 6.0f);
        const float r = random.Range(0.4f, 1.0f) * size;
        Pebble(p, x, y, r, r * random.Range(0.55f, 0.75f), Mix(Opaque(colour), 0xFFFFFFFFu, random.Range(0.0f, 0.3f)));
    }
}
} // namespace

Picture BackgroundWall(const BackgroundSpec& b)
{
    return IsCanyon(b) ? CanyonWall(b) : ReefWall(b);
}

Picture BackgroundFloor(const BackgroundSpec& b)
{
    const uint32_t seed = Seed(b, 2);
    const bool canyon = IsCanyon(b);
    Picture p = Ground(1024, 160, 96.0f, 14.0f, seed, canyon);
    // Slate pebbles, blue in the deep water like the floor they lie on.
    Pebbles(p, seed + 1, canyon ? 26 : 40, 110.0f, canyon ? 0x6A7A94u : 0x6A6A80u, canyon ? 7.0f : 9.0f);
    return p;
}

Picture BackgroundRim()
{
    Picture p(1024, 40);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.Set(x, y, WithAlpha(0x0A1A24, uint8_t(40 + 200 * y / p.height)));
    return p;
}

Picture BackgroundUpgrade(const BackgroundSpec& b, size_t i)
{
    const uint32_t seed = Seed(b, 10 + uint32_t(i));
    const bool canyon = IsCanyon(b);
    if (i % 2 == 0)
    {
        // In place of the floor: tall dunes in the canyon, coral rocks on the reef.
        if (canyon)
        {
            Picture p = Ground(1024, 256, 150.0f, 44.0f, seed, true, true);
            // A second, nearer dune on the right, in the shade of the first.
            Picture near = Ground(1024, 256, 90.0f, 30.0f, seed + 40, true, true);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 1024; ++x)
                    near.At(x, y)[3] = uint8_t(float(near.At(x, y)[3]) * Smooth((float(x) - 380.0f) / 260.0f));
            Over(p, near, 0, 0);
            Pebbles(p, seed + 1, 14, 200.0f, 0xA08060u, 8.0f);
            return p;
        }
        Picture p = Ground(1024, 256, 70.0f, 12.0f, seed, false);
        Random random(seed + 5);
        for (int r = 0; r < 6; ++r)
        {
            const float cx = random.Range(40.0f, 990.0f), rx = random.Range(50.0f, 95.0f), ry = rx * 0.75f;
            Pebble(p, cx, 226.0f - ry * 0.4f, rx, ry, 0x5A5A78u);
            // Corals and anemones on the rock.
            for (int k = 0; k < 3; ++k)
            {
                const uint32_t colours[3] = {0xFFF0604Au, 0xFFE070C0u, 0xFFFFA040u};
                const float fx = cx + random.Range(-0.6f, 0.6f) * rx, fy = 226.0f - ry * 1.1f + random.Range(0.0f, 20.0f);
                SeaFan(p, fx, fy, random.Range(-0.2f, 0.2f), random.Range(22.0f, 34.0f), 5.0f, 3,
                       colours[(r + k) % 3], random);
            }
        }
        return p;
    }
    // In front along the top: the sun's rays in the canyon, a glow of plankton on the reef.
    Picture p(1024, 256);
    Random random(seed + 7);
    if (canyon)
    {
        for (int r = 0; r < 8; ++r)
        {
            const float x0 = random.Range(-60.0f, 1080.0f), slope = random.Range(-0.4f, -0.15f);
            const float width = random.Range(24.0f, 60.0f);
            for (int y = 0; y < 256; ++y)
                for (int x = 0; x < 1024; ++x)
                {
                    const float d = std::fabs(float(x) - (x0 + slope * float(y)));
                    if (d < width)
                        p.Blend(x, y, 0xFFFFF6D8u, 0.55f * (1.0f - d / width) * (1.0f - float(y) / 256.0f));
                }
        }
        // The bright surface itself.
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 1024; ++x)
                p.Blend(x, y, 0xFFFFFFE8u, 0.5f * (1.0f - float(y) / 18.0f));
        return p;
    }
    for (int k = 0; k < 90; ++k)
    {
        const float x = random.Range(0.0f, 1024.0f), y = random.Range(6.0f, 240.0f), r = random.Range(2.0f, 6.0f);
        const float fade = 1.0f - y / 256.0f;
        Spot(p, x, y, r * 4.0f, 0xFF60F0FFu, 0.35f * fade);
        Spot(p, x, y, r, 0xFFE0FFFFu, fade);
    }
    return p;
}

Picture Shrink(const Picture& p, int width, int height)
{
    Picture out(width, height);
    const float sx = float(p.width) / float(width), sy = float(p.height) / float(height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float x0 = float(x) * sx, x1 = x0 + sx, y0 = float(y) * sy, y1 = y0 + sy;
            float sum[4] = {0, 0, 0, 0}, area = 0.0f;
            for (int v = int(y0); v < int(std::ceil(y1)) && v < p.height; ++v)
                for (int u = int(x0); u < int(std::ceil(x1)) && u < p.width; ++u)
                {
                    const float w = (std::min(x1, float(u + 1)) - std::max(x0, float(u))) *
                                    (std::min(y1, float(v + 1)) - std::max(y0, float(v)));
                    const uint8_t* s = p.At(u, v);
                    const float a = w * float(s[3]) / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += a * float(s[c]);
                    sum[3] += a;
                    area += w;
                }
            uint8_t* d = out.At(x, y);
            for (int c = 0; c < 3; ++c)
                d[c] = sum[3] > 0.0f ? uint8_t(std::lround(sum[c] / sum[3])) : 0;
            d[3] = area > 0.0f ? uint8_t(std::lround(255.0f * sum[3] / area)) : 0;
        }
    return out;
}

Picture BackgroundPreview(const BackgroundSpec& b, int width, int height)
{
    Picture tank = BackgroundWall(b);
    const Picture floor = BackgroundFloor(b);
    Over(tank, floor, 0, tank.height - floor.height);
    const Picture rim = BackgroundRim();
    Over(tank, rim, 0, tank.height - rim.height);
    return Shrink(tank, width, height);
}

Picture BackgroundUpgradeIcon(const BackgroundSpec& b, size_t i, int size)
{
    // The tank with the upgrade; the porthole looks at the part it changes.
    Picture tank = BackgroundWall(b);
    const Picture upgrade = BackgroundUpgrade(b, i);
    const bool front = i % 2 == 1;
    Over(tank, upgrade, 0, front ? 0 : tank.height - upgrade.height);
    const int side = 300;
    Picture crop(side, side);
    const int left = 360, top = front ? 0 : tank.height - side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const uint8_t* s = tank.At(left + x, top + y);
            std::copy(s, s + 4, crop.At(x, y));
        }
    const Picture view = Shrink(crop, size, size);
    Picture p(size, size);
    const float c = float(size) * 0.5f, r = c - 1.5f, ring = std::max(2.0f, float(size) / 22.0f);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = float(x) + 0.5f - c, fy = float(y) + 0.5f - c;
            const float d = std::hypot(fx, fy);
            if (d > r + 1.0f)
                continue;
            const uint8_t* s = view.At(x, y);
            uint32_t colour = 0xFF000000u | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2];
            // The glass's shine on the upper left.
            const float shine = Clamp01(1.0f - std::hypot(fx + r * 0.35f, fy + r * 0.4f) / (r * 0.45f));
            colour = Mix(colour, 0xFFFFFFFFu, 0.35f * shine);
            if (d > r - ring)
                colour = Mix(0xFFE0B850u, 0xFF6A4A08u, Clamp01((fy / r + 1.0f) * 0.5f));
            if (d > r - 0.8f)
                colour = 0xFF2A1A05u;
            p.Blend(x, y, colour, Clamp01(r + 0.5f - d));
        }
    return p;
}

} // namespace Content
