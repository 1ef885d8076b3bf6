// The more-games screen's pictures (the extras bubble that opens it, the games' icons, the page
// dots, the site button and the caption), the fill of the fish view's scale slider, and the
// labels of the screensaver options popup. Separate PNG files of the group "Extras" (the slider
// fill: "Fishipedia"). The games are made up for the demo: their links and descriptions are in
// base/vorsk_links.xml and base/vorsk_settings.xml.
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
using Shape = std::function<float(float, float)>;

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

void Add(Output& out, const std::string& id, const Picture& picture, const std::string& group, bool hitMask)
{
    const std::string path = "textures/gui/moregames/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, group, hitMask});
}

// Fills the shape (negative inside) with a gradient from top to bottom of the picture, a rim and
// a soft shadow below and to the right.
void Paint(Picture& p, const Shape& shape, uint32_t top, uint32_t bottom, uint32_t rim, float rimWidth)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            p.Blend(x, y, 0xFF000000u, Clamp01(1.0f - (shape(fx - 2.0f, fy - 3.0f) + 1.0f) / 5.0f) * 0.3f);
            const float d = shape(fx, fy);
            if (d > 1.0f)
                continue;
            const float coverage = Clamp01(0.5f - d);
            p.Blend(x, y, Mix(top, bottom, float(y) / float(std::max(1, p.height - 1))), coverage);
            if (rimWidth > 0.0f)
                p.Blend(x, y, rim, coverage * Clamp01(1.0f - std::fabs(d + rimWidth / 2.0f) / (rimWidth / 2.0f + 0.5f)));
        }
}

Shape Circle(float cx, float cy, float r)
{
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Shape Box(float x0, float y0, float x1, float y1, float radius)
{
    return [=](float x, float y) { return RoundedBox(x, y, x0, y0, x1, y1, radius); };
}

TextStyle Label(int size, uint32_t rim)
{
    TextStyle style;
    style.size = size;
    style.top = 0xFFFFFFFFu;
    style.bottom = 0xFFE8F0F8u;
    style.rim = rim;
    style.rimWidth = 1.6f;
    style.shadowShift = 1.0f;
    style.shadowSoftness = 1.0f;
    return style;
}

Picture Plate(int w, int h, uint32_t colour, const std::string& word)
{
    Picture p(w, h);
    Paint(p, Box(3, 2, float(w - 4), float(h - 4), h * 0.42f), Mix(colour, 0xFFFFFFFFu, 0.25f),
          Mix(colour, 0xFF000000u, 0.45f), Mix(colour, 0xFF000000u, 0.7f), 2.0f);
    PaintText(p, word, w / 2.0f, h / 2.0f - 1.0f, Label(h - 16, Mix(colour, 0xFF000000u, 0.75f)), w - 20);
    return p;
}

// The extras bubble's icon: three game boxes leaning on each other.
Picture MoreGamesIcon()
{
    Picture p(72, 72);
    const uint32_t colours[] = {0xFF3A8AC8u, 0xFFE0683Au, 0xFF4AB04Au};
    for (int i = 0; i < 3; ++i)
    {
        const float x0 = 6.0f + 20.0f * float(i), y0 = 10.0f + (i == 1 ? 0.0f : 8.0f);
        Paint(p, Box(x0, y0, x0 + 26.0f, y0 + 44.0f, 4.0f), Mix(colours[i], 0xFFFFFFFFu, 0.3f),
              Mix(colours[i], 0xFF000000u, 0.35f), Mix(colours[i], 0xFF000000u, 0.7f), 1.6f);
        Paint(p, Circle(x0 + 13.0f, y0 + 17.0f, 6.0f), 0xFFFFF6C0u, 0xFFE8C050u, 0xFF6A4A08u, 1.0f);
    }
    return p;
}

// A clear soap bubble with a bright rim and a highlight; its opaque pixels are the hit mask.
Picture SoapBubble(int size, uint32_t tint)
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
            p.Blend(x, y, WithAlpha(tint, 70), edge);
            p.Blend(x, y, 0xFFE8F8FFu, Clamp01(1.0f - std::fabs(d - r + 3.0f) / 3.0f) * edge);
            const float h = std::hypot(x + 0.5f - c * 0.65f, y + 0.5f - c * 0.6f);
            p.Blend(x, y, 0xFFFFFFFFu, Clamp01(1.0f - h / (r * 0.25f)) * 0.8f);
        }
    return p;
}

// One made-up game's icon: a round tile in its colour with an emblem and its initials.
Picture GameIcon(uint32_t colour, int emblem, const std::string& initials)
{
    Picture p(110, 110);
    Paint(p, Circle(55, 55, 50), Mix(colour, 0xFFFFFFFFu, 0.35f), Mix(colour, 0xFF000000u, 0.4f),
          Mix(colour, 0xFF000000u, 0.7f), 2.5f);
    const uint32_t light = 0xFFFFF6D8u, dark = Mix(colour, 0xFF000000u, 0.75f);
    if (emblem == 0) // a wave
        Paint(p, [](float x, float y) { return std::fabs(y - 40.0f - 7.0f * std::sin(x * 0.16f)) - 4.0f; }, light,
              light, dark, 0.0f);
    else if (emblem == 1) // a lantern
        Paint(p, Box(43, 20, 67, 52, 8), 0xFFFFF0A0u, 0xFFE0A020u, dark, 1.5f);
    else if (emblem == 2) // a shell
        Paint(p, [](float x, float y) { return std::max(std::hypot(x - 55.0f, y - 50.0f) - 20.0f, 38.0f - y); },
              light, 0xFFF0C8B0u, dark, 1.5f);
    else if (emblem == 3) // a leaf
        Paint(p, [](float x, float y) { return std::hypot((x - 55.0f) / 1.8f, y - 38.0f) - 12.0f; }, 0xFFB8F0A0u,
              0xFF4AA040u, dark, 1.5f);
    else if (emblem == 4) // a gull
        Paint(p, [](float x, float y) { return std::fabs(y - 42.0f + 0.5f * std::fabs(x - 55.0f)) - 3.0f; }, light,
              light, dark, 0.0f);
    else // pebbles
        for (int i = 0; i < 3; ++i)
            Paint(p, Circle(38.0f + 17.0f * float(i), 40.0f + (i == 1 ? -6.0f : 0.0f), 9.0f), light, 0xFFC8C0B0u,
                  dark, 1.2f);
    PaintText(p, initials, 55.0f, 76.0f, Label(24, dark), 80);
    return p;
}

Picture Dot(int size, uint32_t colour)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    Paint(p, Circle(c, c, c - 3.0f), Mix(colour, 0xFFFFFFFFu, 0.4f), Mix(colour, 0xFF000000u, 0.3f),
          Mix(colour, 0xFF000000u, 0.7f), 1.5f);
    return p;
}

// The screensaver options popup's board: opaque, with a golden rim and a darker well behind the
// strip of tanks.
Picture OptionsBoard(int w, int h)
{
    Picture p(w, h);
    Paint(p, Box(3, 3, float(w - 3), float(h - 3), 24.0f), 0xFF2A5A84u, 0xFF102A44u, 0xFFD8B040u, 3.0f);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The strip's area, 10..470 by 88..300 from the lower left.
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 12.0f, float(h - 300), float(w - 12), float(h - 88), 10.0f);
            p.Blend(x, y, 0xFF0A1C30u, Clamp01(0.5f - d) * 0.7f);
        }
    return p;
}

// The scale slider's fill: the track's inside lit up.
Picture SliderFill()
{
    Picture p(200, 20);
    Paint(p, Box(4, 7, 196, 13, 3), 0xFFFFF0A0u, 0xFFE0A020u, 0xFF6A4A08u, 0.0f);
    return p;
}
} // namespace

const std::vector<TextSpec>& MoreGamesTexts()
{
    static const std::vector<TextSpec> texts = {
        {"SSOptionsPopup_Title", "font=Floraless22_yellow align=center", "Screensaver"},
        {"SSOptionsPopup_Enable", "font=Floraless15_white align=left valign=center", "Use Brinemoor as the screensaver"},
        {"SSOptionsPopup_Preview", "font=Floraless15_white align=center valign=center", "Preview"},
    };
    return texts;
}

void WriteMoreGamesContent(Output& out)
{
    Add(out, "ExtrasMoreGamesIcon", MoreGamesIcon(), "Extras", false);
    Add(out, "ExtrasMoreGamesTitle", Plate(126, 30, 0xFF8A5AC8u, "More games"), "Extras", false);
    Add(out, "ExtrasSmallBubble", SoapBubble(128, 0x80C8F0u), "Extras", true);
    Add(out, "MoreGamesCaption", Plate(360, 60, 0xFF8A5AC8u, "More games"), "Extras", false);
    // A game bubble has no caption of its own: a clear picture.
    Add(out, "MoreGamesEmpty", Picture(16, 16), "Extras", false);
    Add(out, "VORSK_PageActive", Dot(24, 0xFFFFE45Cu), "Extras", true);
    Add(out, "VORSK_PageInactive", Dot(20, 0xFF9AD8F0u), "Extras", true);
    const char* states[] = {"Up", "Over", "Down"};
    const uint32_t faces[] = {0xFF2A9A8Au, 0xFF3AC0A8u, 0xFF1A6A5Au};
    for (int s = 0; s < 3; ++s)
        Add(out, std::string("MoreGamesSite") + states[s], Plate(220, 48, faces[s], "Visit our site"), "Extras",
            true);
    struct Game
    {
        const char* id;
        uint32_t colour;
        const char* initials;
    };
    const Game games[] = {{"Brackenfin", 0xFF2A7AC0u, "BB"}, {"Lanternmoss", 0xFFC88A20u, "LM"},
                          {"Shellwright", 0xFFC85A7Au, "SW"}, {"Saltfern", 0xFF3A9A4Au, "SF"},
                          {"Gullreach", 0xFF6A7AA8u, "GR"},   {"Pebblewhirl", 0xFF8A6A4Au, "PW"},
                          {"Tidewick", 0xFF2A8A9Au, "TW"}};
    int emblem = 0;
    for (const Game& g : games)
        Add(out, std::string("MoreGamesGame") + g.id, GameIcon(g.colour, emblem++ % 6, g.initials), "Extras", false);
    Add(out, "FishViewSliderFill", SliderFill(), "Fishipedia", false);
    Add(out, "SSOptionsPopupBack", OptionsBoard(480, 400), "Popups", true);
}
} // namespace Content
