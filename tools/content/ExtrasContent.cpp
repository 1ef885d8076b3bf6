// The extra screens' pictures and texts: the extras screen (water, bubble buttons), the credits
// (a title picture, the letters' floor shadow, the credits lines), the concept-art gallery
// (fourteen sketches, their frame, the navigator and viewer buttons) and the screensaver options
// popup's preview frames. Separate PNG files of the group "Extras".
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>

namespace Content
{
namespace
{
void ExtrasPicture(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/gui/extras/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Extras", hitMask});
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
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
            if (d > r + 1.0f)
                continue;
            const float edge = Clamp01(r + 1.0f - d);
            const float rim = Clamp01(1.0f - std::fabs(d - r + 3.0f) / 3.0f);
            p.Blend(x, y, WithAlpha(tint, 70), edge);
            p.Blend(x, y, 0xFFE8F8FFu, rim * edge);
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
            const int d = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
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
            if (d < 1.0f)
                p.Blend(x, y, colour, Clamp01(1.0f - d));
        }
    return p;
}

// A caption bar with a few bright strokes standing for its word.
Picture Title(int w, int h, uint32_t colour, uint32_t seed)
{
    Picture p = Frame(w, h, 3, 0xC0102A44u, colour, false);
    Random random(seed);
    int x = 12;
    while (x < w - 16)
    {
        const int stroke = 6 + int(random.Unit() * 10.0f);
        for (int y = h / 3; y < h - h / 3; ++y)
            for (int i = x; i < std::min(w - 10, x + stroke); ++i)
                p.Blend(i, y, colour, 1.0f);
        x += stroke + 5;
    }
    return p;
}

// A sketch: soft hills and a sun over a paper tone, each from its own seed.
Picture Sketch(int w, int h, uint32_t seed)
{
    Picture p(w, h);
    Random random(seed);
    const float sunX = w * (0.2f + 0.6f * random.Unit()), sunY = h * (0.2f + 0.3f * random.Unit());
    const float phase = random.Unit() * 6.28f;
    const uint32_t ink = Mix(0xFF2A3A5Au, 0xFF5A2A2Au, random.Unit());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const float noise = ValueNoise(seed, float(x), float(y), 18.0f);
            p.Blend(x, y, Mix(0xFFF4EAD0u, 0xFFD8C8A0u, noise * 0.6f + float(y) / float(h) * 0.3f), 1.0f);
            const float hill = h * 0.6f + std::sin(x * 0.03f + phase) * h * 0.12f + noise * 8.0f;
            if (y > hill)
                p.Blend(x, y, ink, 0.35f + 0.2f * noise);
            const float sun = std::hypot(x - sunX, y - sunY) - h * 0.1f;
            if (sun < 1.5f && sun > -1.5f)
                p.Blend(x, y, ink, 0.8f);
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
            const float wave = std::sin(x * 6.2831853f * 4.0f / float(w)) * 0.5f + 0.5f;
            const float t = float(y) / float(h);
            p.Blend(x, y, Mix(0xFF9AD8F0u, 0xFF1A5A8Au, t), 0.55f + 0.25f * wave * (1.0f - t));
        }
    return p;
}

// A water weed: a few tall blades from the bottom edge.
Picture Weed(int w, int h, uint32_t seed)
{
    Picture p(w, h);
    Random random(seed);
    for (int blade = 0; blade < 5; ++blade)
    {
        const float root = 6.0f + float(blade) * float(w - 12) / 4.0f;
        const float height = float(h) * (0.6f + 0.4f * random.Unit());
        const float bend = (random.Unit() - 0.5f) * 20.0f;
        for (int y = 0; y < h; ++y)
        {
            const float t = float(h - 1 - y) / height;
            if (t > 1.0f)
                continue;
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

const std::vector<TextSpec>& ExtrasTexts()
{
    static const std::vector<TextSpec> texts = {
        {"ConceptArtCaption", "font=Floraless22_yellow", "Concept art"},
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
        {"CupClickToContinue", "font=Floraless15_white", "Click to continue"},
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
    ExtrasPicture(out, "ExtrasCreditsIcon", Icon(96, 0, 0xFFF2C94Cu), false);
    ExtrasPicture(out, "ExtrasCreditsTitle", Title(150, 34, 0xFFF2C94Cu, 3), false);
    ExtrasPicture(out, "ExtrasConceptArtIcon", Icon(96, 1, 0xFF7CE05Au), false);
    ExtrasPicture(out, "ExtrasConceptArtTitle", Title(150, 34, 0xFF7CE05Au, 5), false);
    ExtrasPicture(out, "ExtrasBackIcon", Icon(96, 2, 0xFFE86A5Au), false);
    ExtrasPicture(out, "ExtrasBackTitle", Title(150, 34, 0xFFE86A5Au, 7), false);
    // The credits.
    ExtrasPicture(out, "CreditsShadow", Shadow(64), false);
    ExtrasPicture(out, "CreditsTitlePicture", Title(320, 80, 0xFFFFE45Cu, 11), false);
    ExtrasPicture(out, "CreditsTitleShadow", Shadow(128), false);
    // The concept-art gallery.
    ExtrasPicture(out, "ConceptArtBack", Backdrop(1024, 768, 0xFF3A2A1Au, 0xFF120A06u), false);
    ExtrasPicture(out, "ConceptArtButtonSlideClick", Frame(260, 200, 8, 0xFFD8B040u, 0xFF6A4A08u, true), true);
    ExtrasPicture(out, "ConceptArtButtonSlideDefault", Frame(260, 200, 8, 0x18FFFFFFu, 0x18FFFFFFu, false), true);
    for (int s = 0; s < 14; ++s)
        ExtrasPicture(out, "ConceptArtSketch" + std::to_string(s), Sketch(400, 300, 101 + uint32_t(s)), false);
    ExtrasPicture(out, "ConceptArtClose", Icon(48, 2, 0xFFE86A5Au), true);
    ExtrasPicture(out, "ConceptArtPrev", Icon(48, 0, 0xFF9AD8F0u), true);
    ExtrasPicture(out, "ConceptArtNext", Icon(48, 0, 0xFF9AD8F0u), true);
    ExtrasPicture(out, "ConceptArtArrowOff", Icon(48, 0, 0xFF505050u), true);
    ExtrasPicture(out, "ConceptArtPageDot", Icon(20, 0, 0xFF9AD8F0u), true);
    ExtrasPicture(out, "ConceptArtPageDotOn", Icon(20, 0, 0xFFFFE45Cu), true);
    ExtrasPicture(out, "ConceptArtContents", Title(120, 34, 0xFFFFE45Cu, 13), true);
    // The bonus-levels screen: the level icon, its stars, the page dots, the arrows.
    ExtrasPicture(out, "BonusIcon", Bubble(128, 0x60B0E0u), true);
    ExtrasPicture(out, "BonusIconLocked", Bubble(128, 0x404040u), true);
    ExtrasPicture(out, "BonusStarOn", Icon(24, 0, 0xFFFFE45Cu), false);
    ExtrasPicture(out, "BonusStarOff", Icon(24, 0, 0xFF505870u), false);
    ExtrasPicture(out, "BonusStarForText", Icon(28, 0, 0xFFFFE45Cu), false);
    ExtrasPicture(out, "BonusPageOn", Icon(20, 0, 0xFFFFE45Cu), true);
    ExtrasPicture(out, "BonusPageOff", Icon(20, 0, 0xFF9AD8F0u), true);
    ExtrasPicture(out, "BonusArrow", Icon(48, 1, 0xFF9AD8F0u), true);
    ExtrasPicture(out, "ExtrasBonusesIcon", Icon(96, 0, 0xFF9AD8F0u), false);
    ExtrasPicture(out, "ExtrasBonusesTitle", Title(150, 34, 0xFF9AD8F0u, 17), false);
    // The cup screen: the panel, three big and three small cups, the fish of the store.
    ExtrasPicture(out, "CupBack", Frame(600, 420, 10, 0xE0102A44u, 0xFFD8B040u, false), false);
    const uint32_t metals[] = {0xFFC08040u, 0xFFD0D8E0u, 0xFFFFD040u};
    for (int c = 0; c < 3; ++c)
    {
        ExtrasPicture(out, "CupBig" + std::to_string(c), Icon(160, 1, metals[c]), false);
        ExtrasPicture(out, "CupSmall" + std::to_string(c), Icon(80, 1, metals[c]), false);
    }
    ExtrasPicture(out, "CupFish", Icon(48, 2, 0xFFF08030u), false);
    ExtrasPicture(out, "ExtrasMovieIcon", Icon(96, 1, 0xFFE8E8E8u), false);
    ExtrasPicture(out, "ExtrasMovieTitle", Title(150, 34, 0xFFE8E8E8u, 23), false);
    ExtrasPicture(out, "ExtrasScreensaverIcon", Icon(96, 2, 0xFF7CE05Au), false);
    ExtrasPicture(out, "ExtrasScreensaverTitle", Title(150, 34, 0xFF7CE05Au, 29), false);
    ExtrasPicture(out, "ExtrasCupIcon", Icon(96, 1, 0xFFFFD040u), false);
    ExtrasPicture(out, "ExtrasCupTitle", Title(150, 34, 0xFFFFD040u, 19), false);
    // The screensaver options popup: the preview frame and the selection around it.
    ExtrasPicture(out, "SSOptionsPreviewFrame", Frame(208, 158, 6, 0xFFD8B040u, 0xFF6A4A08u, true), true);
    ExtrasPicture(out, "SSOptionsSelectedPreview", Frame(220, 172, 5, 0xFFFFE45Cu, 0xFFFFE45Cu, true), false);
}
} // namespace Content
