// The tank screen's mode panels and its menu button: the design inventory's and the backgrounds
// list's plates along the bottom edge, their captions and close buttons, and the main-menu button
// of the button column (which the hidden-object screen shows too).

#include "Catalogue.h"
#include "ContentKit.h"
#include "TankToolPictures.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Content
{
namespace
{
float Coverage(float distance)
{
    return std::max(0.0f, std::min(1.0f, 0.5f - distance));
}

void Add(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/tank/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Common", hitMask});
}

// A rounded plate with a darker rim and a soft shade towards its lower edge.
float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

Picture Plate(int width, int height, float radius, uint32_t body, uint32_t rim)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float d = RoundedBox(fx, fy, 0.0f, 0.0f, float(width), float(height), radius);
            p.Blend(x, y, rim, Coverage(d));
            p.Blend(x, y, Mix(body, 0xFF000000u, 0.3f * fy / height), Coverage(d + 3.0f));
        }
    return p;
}

// The glass shelf of a mode panel: a translucent body whose upper edge is a bright rim; little
// sand dunes along its foot.
Picture Shelf(int width, int height)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float d = RoundedBox(fx, fy, 4.0f, 0.0f, float(width) - 4.0f, float(height) + 30.0f, 26.0f);
            p.Blend(x, y, 0xFF7FC8E8u, Coverage(d));
            p.Blend(x, y, Mix(0xE0184A66u, 0xF0082030u, fy / height), Coverage(d + 4.0f));
            const float dune = height - 14.0f - 6.0f * std::sin(fx * 0.02f) - 3.0f * std::sin(fx * 0.071f);
            if (fy > dune)
                p.Blend(x, y, 0xFFB89A5Au, Coverage(d + 4.0f) * std::min(1.0f, (fy - dune) / 2.0f));
        }
    return p;
}

// A thin bright rail laid over the shelf's upper edge.
Picture Rail(int width, int height)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float d = RoundedBox(fx, fy, 0.0f, 0.0f, float(width), float(height), height / 2.0f);
            p.Blend(x, y, Mix(0xFFE8F6FFu, 0xFF4A90B8u, fy / height), Coverage(d));
        }
    return p;
}

// A caption tab: a plate with an emblem in its middle (a box for the inventory, a framed picture
// for the backgrounds).
Picture Caption(bool box)
{
    Picture p = Plate(180, 40, 16.0f, 0xFF2F6F9Fu, 0xFF0A1A2Au);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 180; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            if (box)
            {
                const float lid = RoundedBox(fx, fy, 74.0f, 8.0f, 106.0f, 16.0f, 2.0f);
                const float body = RoundedBox(fx, fy, 77.0f, 15.0f, 103.0f, 33.0f, 2.0f);
                p.Blend(x, y, 0xFFE0A050u, Coverage(body));
                p.Blend(x, y, 0xFFF0C070u, Coverage(lid));
            }
            else
            {
                const float frame = RoundedBox(fx, fy, 70.0f, 8.0f, 110.0f, 32.0f, 3.0f);
                const float inner = RoundedBox(fx, fy, 74.0f, 12.0f, 106.0f, 28.0f, 1.0f);
                p.Blend(x, y, 0xFFF0C070u, Coverage(frame));
                p.Blend(x, y, Mix(0xFF40A0D0u, 0xFF1A5070u, (fy - 12.0f) / 16.0f), Coverage(inner));
            }
        }
    return p;
}

// A round glass button with a white cross.
Picture CloseButton(int size, uint32_t glass)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float d = std::hypot(fx - c, fy - c);
            p.Blend(x, y, 0xFF0A1A2Au, Coverage(d - (c - 1.0f)));
            p.Blend(x, y, Mix(glass, 0xFF000000u, 0.3f * fy / size), Coverage(d - (c - 3.0f)));
            const float u = (fx - c) * 0.7071f + (fy - c) * 0.7071f, v = (fx - c) * 0.7071f - (fy - c) * 0.7071f;
            const float arm = std::min(std::max(std::fabs(u) - size * 0.25f, std::fabs(v) - size * 0.06f),
                                       std::max(std::fabs(v) - size * 0.25f, std::fabs(u) - size * 0.06f));
            p.Blend(x, y, 0xFFFFFFFFu, Coverage(arm));
        }
    return p;
}

// The main-menu button: a glossy pill of the glass colour with a light rim, its upper half lit,
// and three menu lines that throw a small shadow.
Picture MenuButton(uint32_t glass)
{
    Picture p(96, 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 96; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float d = RoundedBox(fx, fy, 1.0f, 1.0f, 95.0f, 39.0f, 18.0f);
            const float t = fy / 40.0f;
            p.Blend(x, y, 0xFF0A1A2Au, Coverage(d));
            p.Blend(x, y, Mix(0xFFB8E0F8u, Mix(glass, 0xFFFFFFFFu, 0.2f), Clamp01((-d - 1.5f) / 2.0f)),
                    Coverage(d + 1.5f));
            p.Blend(x, y, Mix(Mix(glass, 0xFFFFFFFFu, 0.3f), Mix(glass, 0xFF000000u, 0.45f), t), Coverage(d + 3.0f));
            if (t < 0.5f)
                p.Blend(x, y, 0xFFFFFFFFu, Coverage(RoundedBox(fx, fy, 8.0f, 4.5f, 88.0f, 19.0f, 8.0f)) * 0.3f * (1.0f - t * 2.0f));
            for (int line = 0; line < 3; ++line)
            {
                const float y0 = 11.0f + 8.0f * line;
                p.Blend(x, y, 0xFF04101Au, Coverage(RoundedBox(fx - 1.0f, fy - 1.5f, 34.0f, y0, 62.0f, y0 + 4.0f, 2.0f)) * 0.6f);
                p.Blend(x, y, Mix(0xFFFFFFFFu, 0xFFD8E8F4u, t), Coverage(RoundedBox(fx, fy, 34.0f, y0, 62.0f, y0 + 4.0f, 2.0f)));
            }
        }
    return p;
}

} // namespace

void WriteModePanelPictures(Output& out)
{
    Add(out, "ModePanelShelf", Shelf(1024, 150), true);
    Add(out, "ModePanelRail", Rail(1024, 12), true);
    Add(out, "DesignPanelCaption", Caption(true), false);
    Add(out, "BackgroundsPanelCaption", Caption(false), false);
    const char* states[3] = {"Up", "Over", "Down"};
    const uint32_t glass[3] = {0xFF2F6F9Fu, 0xFF4F8FBFu, 0xFF1F4F7Fu};
    for (int s = 0; s < 3; ++s)
    {
        Add(out, std::string("ModePanelClose") + states[s], CloseButton(44, Mix(glass[s], 0xFFC03030u, 0.5f)), true);
        Add(out, std::string("ButtonMainMenu") + states[s], MenuButton(glass[s]), true);
    }
}
} // namespace Content
