// What a running hidden-object level draws besides its scene: the fish flocks' pictures and the
// fish groups of "FishFloks_Settings.xml", the name stripe, the light of the dark mode, the found
// counter's plate, the editor's markers, and the fonts and texts of the diver bubbles, the
// gold-rush counter and the bonus-level letters (listed in the catalogue).
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>
#include <sstream>

namespace Content
{
namespace
{
void Texture(Output& out, const std::string& id, const Picture& picture)
{
    const std::string path = "textures/ispy/play/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "ISpy", false});
}

// A small fish seen from the side, nose to the right: the flock draws it in three strips.
Picture FlockFish(uint32_t body, uint32_t belly, uint32_t seed)
{
    Picture p(64, 32);
    Random random(seed);
    const float stripe = random.Range(0.35f, 0.6f);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float u = (float(x) + 0.5f) / 64.0f;
            const float v = (float(y) + 0.5f) / 32.0f * 2.0f - 1.0f;
            // Body: an ellipse over the front three quarters; tail: a fork at the back.
            const float bx = (u - 0.58f) / 0.4f;
            const float inBody = 1.0f - (bx * bx + v * v / 0.55f);
            const float tail = u < 0.24f ? (0.24f - u) / 0.24f * 0.9f - std::fabs(std::fabs(v) - 0.45f) : -1.0f;
            const float coverage = std::min(1.0f, std::max(0.0f, std::max(inBody * 6.0f, tail * 8.0f)));
            if (coverage <= 0.0f)
                continue;
            uint32_t color = Mix(0xFF000000u | body, 0xFF000000u | belly, std::max(0.0f, v) * 0.8f);
            if (std::fabs(u - stripe) < 0.04f)
                color = Mix(color, 0xFF102030u, 0.5f);
            if (u > 0.86f && u < 0.9f && v < -0.05f && v > -0.25f)
                color = 0xFF101010u;
            p.Blend(x, y, color, coverage);
        }
    return p;
}

Picture Stripe()
{
    Picture p(128, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const float d = std::fabs(float(y) - 5.5f);
            p.Blend(x, y, 0xFFE04030u, std::max(0.0f, 1.0f - d / 2.5f));
        }
    return p;
}

// The dark mode's lamp: the darkness of the scene with a round hole of light in its middle, which
// opens smoothly (drawn three times larger in the uncovered square around the pointer).
Picture LightSpot()
{
    Picture p(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const float dx = (float(x) - 63.5f) / 64.0f, dy = (float(y) - 63.5f) / 64.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            const float t = std::max(0.0f, std::min(1.0f, (r - 0.45f) / 0.5f));
            p.Set(x, y, WithAlpha(0x001715, uint8_t(255.0f * t * t * (3.0f - 2.0f * t))));
        }
    return p;
}

// The beam: a cone widening from its top middle downwards, fading along its length.
Picture VolumeLight()
{
    Picture p(128, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x)
        {
            const float t = float(y) / 255.0f;
            const float half = 6.0f + 58.0f * t;
            const float edge = std::max(0.0f, 1.0f - std::fabs(float(x) - 63.5f) / half);
            p.Set(x, y, WithAlpha(0xFFF0C0, uint8_t(110.0f * edge * (1.0f - t * 0.8f))));
        }
    return p;
}

Picture Plate(int w, int h, uint32_t fill, uint32_t rim)
{
    Picture p(w, h);
    const float rx = float(w) / 2.0f, ry = float(h) / 2.0f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float dx = std::max(0.0f, std::fabs(float(x) + 0.5f - rx) - (rx - ry));
            const float d = std::sqrt(dx * dx + (float(y) + 0.5f - ry) * (float(y) + 0.5f - ry)) / ry;
            if (d > 1.0f)
                continue;
            p.Blend(x, y, d > 0.8f ? rim : fill, std::min(1.0f, (1.0f - d) * 8.0f));
        }
    return p;
}

// The hint button: a round bubble with a magnifying glass, one picture per state.
Picture HintButton(uint32_t fill, uint32_t glass)
{
    Picture p(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const float dx = float(x) + 0.5f - 32.0f, dy = float(y) + 0.5f - 32.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r > 30.0f)
                continue;
            const float edge = std::min(1.0f, 30.0f - r);
            uint32_t color = Mix(0xFF000000u | fill, 0xFFFFFFFFu, std::max(0.0f, -dy) / 60.0f);
            const float gx = dx + 4.0f, gy = dy + 4.0f;
            const float ring = std::fabs(std::sqrt(gx * gx + gy * gy) - 11.0f);
            if (ring < 2.5f)
                color = 0xFF000000u | glass;
            // The handle, down and right from the glass.
            const float along = (dx - 6.0f + dy - 6.0f) * 0.7071f, across = (dx - dy) * 0.7071f;
            if (along > 0.0f && along < 12.0f && std::fabs(across) < 3.0f)
                color = 0xFF000000u | glass;
            p.Blend(x, y, color, edge);
        }
    return p;
}

std::string FlockSettings()
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<FishFlocks>\n";
    for (const FlockGroupSpec& g : ISpyFlockGroups())
    {
        xml << "  <Fishgroup name=\"" << g.name << "\">\n";
        for (const FlockFishSpec& f : g.fish)
            xml << "    <Fish id=\"" << f.id << "\" minFish=\"" << f.minFish << "\" maxFish=\"" << f.maxFish
                << "\"/>\n";
        xml << "  </Fishgroup>\n";
    }
    xml << "</FishFlocks>\n";
    return xml.str();
}
} // namespace

void WriteISpyScenePlay(Output& out)
{
    uint32_t seed = 900;
    for (const FlockGroupSpec& g : ISpyFlockGroups())
        for (const FlockFishSpec& f : g.fish)
            Texture(out, f.id, FlockFish(f.body, f.belly, ++seed));
    Texture(out, "ISpyTextStripe", Stripe());
    Texture(out, "ISpyLightSpot", LightSpot());
    Texture(out, "ISpyVolumeLight", VolumeLight());
    Texture(out, "ISpyItemCount", Plate(110, 30, 0xC0203848u, 0xE0A0C8E0u));
    Texture(out, "ISpyFishAnchor", Plate(16, 16, 0x80F040F0u, 0xFFFFFFFFu));
    Texture(out, "ISpyEditPoint", Plate(12, 12, 0xFFFF4040u, 0xFFFFFFFFu));
    const struct
    {
        const char* state;
        uint32_t fill, glass;
    } hint[] = {{"Up", 0x3A88C8, 0xF2C94C},
                {"Over", 0x58A8E8, 0xFFE45C},
                {"Down", 0x2A6898, 0xD8A830},
                {"Inactive", 0x70808A, 0xA8B0B8}};
    for (const auto& h : hint)
    {
        const std::string id = std::string("ISpyHint") + h.state;
        const std::string path = "textures/ispy/play/" + id;
        WritePng(out, path, HintButton(h.fill, h.glass));
        TextureEntries().push_back({id, path, "ISpy", true});
    }
    // The press test of the bottom panel reads the screen's panel picture under its own id, with a
    // hit mask.
    TextureEntries().push_back({"ISpyBotPanel", "textures/ispy/ui/ISpyBottomPanel", "ISpy", true});
    out.Write("FishFloks_Settings.xml", FlockSettings());
}

} // namespace Content
