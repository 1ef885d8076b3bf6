// The hidden-object mode's results and tutorial: the pictures of the level-complete statistics
// screen (background, row stripes, frame, icons of its lines and counters), of the tutorial's
// popups and arrows and of the level timer's layers; their fonts, texts and samples are listed in
// the catalogue.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>

namespace Content
{
namespace
{
void Texture(Output& out, const std::string& id, const Picture& picture)
{
    const std::string path = "textures/ispy/results/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "ISpy", false});
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

// A rounded dark-blue plate lit from the top, symmetric top to bottom so that its three bands
// (top, one stretched row, bottom) meet whichever way the rows are read.
Picture Background(int w, int h)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dy = std::fabs(float(y) + 0.5f - h / 2.0f) / (h / 2.0f);
            const float dx = std::fabs(float(x) + 0.5f - w / 2.0f) / (w / 2.0f);
            const uint32_t colour = Mix(0xFF14324Cu, 0xFF1E5070u, 1.0f - dy);
            p.Set(x, y, WithAlpha(colour & 0xFFFFFF, uint8_t(235.0f - 30.0f * dx * dx)));
        }
    return p;
}

Picture Band(int w, int h, uint32_t colour, uint8_t alpha)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float edge = Clamp01(std::min(float(x), float(w - 1 - x)) / 30.0f);
            const float v = 1.0f - std::fabs(float(y) + 0.5f - h / 2.0f) / (h / 2.0f) * 0.4f;
            p.Set(x, y, WithAlpha(colour, uint8_t(alpha * edge * v)));
        }
    return p;
}

// Gold frame pieces. An edge is a straight bar across its short side, centred 17 pixels from its
// far side (the right of a vertical piece, the bottom of a horizontal one), as the screen lays them
// around the popup. A corner carries both bars on those same lines, the horizontal one running off
// towards the middle of the frame's side (right of a left corner) and the vertical one towards
// the other corner of its side (down from an upper corner), joined by a quarter ring.
float CornerBarDistance(float u, float v, float radius)
{
    // u, v: along the two bars from the point where their lines cross.
    const float horizontal = u >= radius ? std::fabs(v) : std::hypot(u - radius, v);
    const float vertical = v >= radius ? std::fabs(u) : std::hypot(u, v - radius);
    float d = std::min(horizontal, vertical);
    if (u <= radius && v <= radius)
        d = std::min(d, std::fabs(std::hypot(u - radius, v - radius) - radius));
    return d;
}

Picture Corner(int w, int h, bool right, bool up)
{
    Picture p(w, h);
    const float lineX = float(w) - 17.0f, lineY = float(h) - 17.0f;
    const float radius = 8.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float u = right ? lineX - px : px - lineX;
            const float v = up ? lineY - py : py - lineY;
            const float ring = CornerBarDistance(u, v, radius);
            if (ring < 5.0f)
                p.Blend(x, y, Mix(0xFFF2C94Cu, 0xFF8A6A18u, ring / 5.0f), Clamp01(5.0f - ring));
        }
    return p;
}

Picture Edge(int w, int h, bool horizontal)
{
    Picture p(w, h);
    const int across = horizontal ? h : w;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float t = horizontal ? float(y) : float(x);
            const float ring = std::fabs(t + 0.5f - (across - 17.0f));
            if (ring < 5.0f)
                p.Blend(x, y, Mix(0xFFF2C94Cu, 0xFF8A6A18u, ring / 5.0f), Clamp01(5.0f - ring));
        }
    return p;
}

// Round icons of the lines: a coin, a shell, a clock, a star, a lens.
Picture Icon(int kind, uint32_t fill)
{
    Picture p(40, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
        {
            const float dx = float(x) + 0.5f - 20.0f, dy = float(y) + 0.5f - 20.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 18.0f)
                continue;
            uint32_t colour = Mix(0xFF000000u | fill, 0xFFFFFFFFu, std::max(0.0f, -dy) / 50.0f);
            const float angle = std::atan2(dy, dx);
            switch (kind)
            {
            case 1: // shell ribs
                if (std::fabs(std::sin(angle * 5.0f)) < 0.2f && r > 5.0f)
                    colour = 0xFF8A4A30u;
                break;
            case 2: // clock hands
                if ((std::fabs(dx) < 1.5f && dy < 0.0f && dy > -12.0f) ||
                    (std::fabs(dy) < 1.5f && dx > 0.0f && dx < 9.0f))
                    colour = 0xFF102030u;
                break;
            case 3: // star
                if (r < 9.0f + 5.0f * std::cos(angle * 5.0f))
                    colour = 0xFFFFF4B0u;
                break;
            case 4: // lens
                if (std::fabs(r - 9.0f) < 2.0f)
                    colour = 0xFF102030u;
                break;
            default: // coin rim
                if (std::fabs(r - 14.0f) < 1.5f)
                    colour = 0xFF8A6A18u;
                break;
            }
            p.Blend(x, y, colour, Clamp01(18.0f - r));
        }
    return p;
}

// The tutorial's speech plate: dark, rounded, with a gold rim; stretched to its text.
Picture TutorialPlate()
{
    const int w = 128, h = 64;
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float rx = std::max(0.0f, std::fabs(float(x) + 0.5f - w / 2.0f) - (w / 2.0f - 16.0f));
            const float ry = std::max(0.0f, std::fabs(float(y) + 0.5f - h / 2.0f) - (h / 2.0f - 16.0f));
            const float d = std::sqrt(rx * rx + ry * ry);
            if (d > 16.0f)
                continue;
            p.Blend(x, y, d > 13.0f ? 0xFFF2C94Cu : 0xE814324Cu, Clamp01(16.0f - d));
        }
    return p;
}

// An arrow pointing along +x. The arrow is turned to its direction when drawn, so each
// direction's picture carries its highlight on the side that then faces up.
Picture Arrow(int quarter, uint32_t colour)
{
    const int n = 64;
    Picture p(n, n);
    const float lx[] = {0.0f, 1.0f, 0.0f, -1.0f};
    const float ly[] = {-1.0f, 0.0f, 1.0f, 0.0f};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
        {
            const float u = float(x) + 0.5f - 32.0f, v = float(y) + 0.5f - 32.0f;
            const bool shaft = u > -26.0f && u < 4.0f && std::fabs(v) < 7.0f;
            const bool head = u >= 4.0f && u < 28.0f && std::fabs(v) < (28.0f - u) * 0.8f;
            if (!shaft && !head)
                continue;
            const float light = Clamp01(0.5f + (u * lx[quarter] + v * ly[quarter]) / 40.0f);
            p.Set(x, y, Mix(colour, 0xFFFFFFFFu, 0.5f * light));
        }
    return p;
}
// The level timer's layers, all of the back's size: a ring, translucent water that wobbles, the
// glass's highlight, and a thin outline; the clock modes' ring and bubble columns.
Picture Ring(int size, float radius, float width, uint32_t colour, float alpha)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = float(x) + 0.5f - size / 2.0f, dy = float(y) + 0.5f - size / 2.0f;
            const float d = std::fabs(std::sqrt(dx * dx + dy * dy) - radius);
            if (d < width)
                p.Blend(x, y, colour, alpha * Clamp01(width - d));
        }
    return p;
}

Picture Water(int size)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = float(x) + 0.5f - size / 2.0f, dy = float(y) + 0.5f - size / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy) / (size / 2.0f - 6.0f);
            if (r > 1.0f)
                continue;
            const float ripple = 0.5f + 0.5f * std::sin(dx * 0.25f + dy * 0.1f);
            p.Blend(x, y, Mix(0xFF3AA8E0u, 0xFFB8E8FFu, 0.4f * ripple), 0.35f * (1.0f - r * r));
        }
    return p;
}

Picture Highlight(int size)
{
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float dx = float(x) + 0.5f - size * 0.38f, dy = float(y) + 0.5f - size * 0.3f;
            const float r = std::sqrt(dx * dx + dy * dy) / (size * 0.22f);
            if (r < 1.0f)
                p.Blend(x, y, 0xFFFFFFFFu, 0.3f * (1.0f - r));
        }
    return p;
}

Picture Bubbles(int w, int h, uint32_t seed)
{
    Picture p(w, h);
    Random random(seed);
    for (int b = 0; b < 7; ++b)
    {
        const float cx = random.Range(6.0f, w - 6.0f), cy = random.Range(6.0f, h - 6.0f);
        const float radius = random.Range(2.5f, 6.0f);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float d = std::fabs(std::hypot(float(x) + 0.5f - cx, float(y) + 0.5f - cy) - radius);
                if (d < 1.2f)
                    p.Blend(x, y, 0xFFD8F4FFu, 0.8f * Clamp01(1.2f - d));
            }
    }
    return p;
}
} // namespace

void WriteISpyResults(Output& out)
{
    Texture(out, "ISpyTimerRing", Ring(96, 44.0f, 3.0f, 0xFF9AD0F0u, 0.9f));
    Texture(out, "ISpyTimerAqua", Water(96));
    Texture(out, "ISpyTimerEmpty", Highlight(96));
    Texture(out, "ISpyTimerStroke", Ring(96, 47.0f, 1.5f, 0xFF10324Au, 1.0f));
    Texture(out, "ISpyTimerRingDiver", Ring(96, 44.0f, 3.0f, 0xFFF2C94Cu, 0.9f));
    Texture(out, "ISpyBubblesLeft", Bubbles(40, 64, 7101));
    Texture(out, "ISpyBubblesRight", Bubbles(40, 64, 7102));
    Texture(out, "Match3StatisticsBackground", Background(550, 420));
    Texture(out, "Match3StatisticsStripeSmall", Band(550, 51, 0x4A90C0, 90));
    Texture(out, "Match3StatisticsStripeBigInsideBig", Band(550, 20, 0x6AB0E0, 70));
    Texture(out, "Match3StatisticsBigFrameLU", Corner(34, 39, false, false));
    Texture(out, "Match3StatisticsBigFrameLD", Corner(34, 39, false, true));
    Texture(out, "Match3StatisticsBigFrameRU", Corner(34, 39, true, false));
    Texture(out, "Match3StatisticsBigFrameRD", Corner(34, 39, true, true));
    Texture(out, "Match3StatisticsBigFrameDown", Edge(16, 39, true));
    Texture(out, "Match3StatisticsBigFrameUp", Edge(16, 39, true));
    Texture(out, "Match3StatisticsBigFrameLeft", Edge(34, 16, false));
    Texture(out, "Match3StatisticsBigFrameRight", Edge(34, 16, false));
    Texture(out, "Match3StatisticsCoin", Icon(0, 0xF2C94C));
    Texture(out, "ISpyStatisticsShell", Icon(1, 0xF2B8A0));
    Texture(out, "ISpyStatisticsIconItems", Icon(4, 0x5AB0E0));
    Texture(out, "ISpyStatisticsIconTime", Icon(2, 0xE8E8E0));
    Texture(out, "ISpyStatisticsIconLevel", Icon(3, 0xF09040));
    Texture(out, "ISpyStatisticsIconNoHint", Icon(4, 0x70D070));
    Texture(out, "ISpyStatisticsIconAllFound", Icon(3, 0xC070E0));
    Texture(out, "ISpyTutorialPopup", TutorialPlate());
    const uint32_t arrow = 0xFFF2C94Cu;
    Texture(out, "ISpyTutorialArrowRight", Arrow(0, arrow));
    Texture(out, "ISpyTutorialArrowUp", Arrow(1, arrow));
    Texture(out, "ISpyTutorialArrowLeft", Arrow(2, arrow));
    Texture(out, "ISpyTutorialArrowDown", Arrow(3, arrow));
    Texture(out, "ISpyTutorialArrowShadow", Arrow(0, 0x60000000u));
}

} // namespace Content
