// The fish encyclopedia's pictures (its board, the grid buttons with their glass and padlock, the
// fish page's plates, sliders and buttons, one photo per species), the experience and rank-up
// popups' icons and the texts of all of them. Separate PNG files of the group "Fishipedia".
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cmath>

namespace Content
{
namespace
{
// A rounded plate with a vertical gradient, a little noise and a rim.
Picture Plate(int w, int h, uint32_t top, uint32_t bottom, uint32_t rim, float radius, uint32_t seed)
{
    // Pixels that the loop skips keep whatever a new Picture holds, so the area outside the
    // rounded corners is never painted here.
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // The 0.5 offsets sample at pixel centres. The box is inset by 2 pixels on each side,
            // which leaves the soft edge room inside the picture instead of cutting it at the
            // border.
            const float d = RoundedBox(x + 0.5f, y + 0.5f, 2, 2, float(w - 2), float(h - 2), radius);
            // Beyond a distance of 1 the coverage 1 - d used below would be negative, so those
            // pixels must not reach Blend.
            if (d > 1.0f)
                continue;
            const float noise = ValueNoise(seed, float(x), float(y), 24.0f) * 0.10f;
            // The noise shifts the gradient position, not the colour, so it makes the bands wavy.
            // The clamp matters near the bottom: row 95 of 100 with 0.08 of noise gives 1.03,
            // which is held at 1.
            const uint32_t fill = Mix(top, bottom, std::min(1.0f, std::max(0.0f, float(y) / float(h) + noise)));
            p.Blend(x, y, fill, std::min(1.0f, 1.0f - d));
            // The rim covers distances from -3 to 0 and is strongest at -1.5, so it lies wholly
            // inside the plate's edge. At d = -0.75 its strength is 1 - 0.75 / 1.5 = 0.5. It has
            // to follow the fill, which would otherwise paint over it.
            if (std::fabs(d + 1.5f) < 1.5f)
                p.Blend(x, y, rim, 1.0f - std::fabs(d + 1.5f) / 1.5f);
        }
    return p;
}

// A filled shape given by a signed distance function.
template <class Distance> void Fill(Picture& p, uint32_t colour, Distance distance)
{
    // The distance callback gets pixel centres and should answer in roughly pixel units, negative
    // inside. Up to 0 the colour is laid on at full coverage, from 0 to 1 it fades (0.25 gives
    // 0.75), and from 1 on nothing is drawn. Callbacks use this last case to cut parts away by
    // returning a large number. Later fills go over earlier ones, so the order of calls is the
    // layer order.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const float d = distance(x + 0.5f, y + 0.5f);
            if (d < 1.0f)
                p.Blend(x, y, colour, std::min(1.0f, 1.0f - d));
        }
}

// An arrow pointing left or right on a round plate.
Picture ArrowButton(int w, int h, uint32_t colour, bool right)
{
    // The radius is half the shorter side less the 2 pixel inset of Plate. A 48 x 72 button gets
    // 22, exactly half of its 44 pixel wide box, so its top and bottom become half circles.
    Picture p =
        Plate(w, h, Mix(colour, 0xFFFFFFFFu, 0.3f), colour, 0xFF0B2A40u, float(std::min(w, h)) / 2.0f - 2.0f, 5);
    Fill(p, 0xFFFFFFFFu,
         [&](float x, float y)
         {
             // u measures from the arrow's base (0) to its tip (0.35 of the width), and the left
             // arrow only mirrors it. At width 48 the right arrow runs from x = 16.8 to 33.6, the
             // left one from 31.2 to 14.4.
             const float u = right ? x - float(w) * 0.35f : float(w) * 0.65f - x;
             // Half the arrow's height at u shrinks linearly to nothing at the tip: at height 72
             // it is 18 at the base and 9 midway.
             const float half = float(h) * 0.25f * (1.0f - u / (float(w) * 0.35f));
             // The maximum of distances keeps only the area inside all of them. Without the -u
             // term the wedge would go on widening behind its base.
             return std::max(std::fabs(y - float(h) / 2.0f) - half, std::max(-u, u - float(w) * 0.35f));
         });
    return p;
}

// A circular arrow: the clear-rotate button's and the rotate icon's sign.
void RoundArrow(Picture& p, uint32_t colour)
{
    const float cx = float(p.width) / 2.0f, cy = float(p.height) / 2.0f, r = float(p.width) * 0.3f;
    Fill(p, colour,
         [&](float x, float y)
         {
             // Rows grow downwards, so angles above 2.4 lie at the lower left, between there and
             // the leftmost point. Returning 9 is past the limit of Fill and leaves a gap of about
             // 42 degrees in the ring, which is otherwise 5 pixels thick.
             const float a = std::atan2(y - cy, x - cx);
             const float ring = std::fabs(std::hypot(x - cx, y - cy) - r) - 2.5f;
             return a > 2.4f ? 9.0f : ring;
         });
    Fill(p, colour,
         [&](float x, float y)
         {
             // A disc of radius 5 marks the ring's end at the same angle 2.4 where the gap starts,
             // so the two constants must change together. On a 40 pixel picture its centre is near
             // (11.2, 28.1).
             const float tx = cx + r * std::cos(2.4f), ty = cy + r * std::sin(2.4f);
             return std::hypot(x - tx, y - ty) - 5.0f;
         });
}

// The photo of a species: its colours as a fish outline in light water.
Picture Photo(const FishSpec& f)
{
    // The species id goes into the noise seed, so the water differs from photo to photo but stays
    // the same for one species each time it is drawn.
    Picture p = Plate(160, 100, 0xFF8ED0F0u, 0xFF2A6A9Au, 0xFFF8F0D0u, 6.0f, 90 + uint32_t(f.id));
    // The alpha byte is forced to full here and for the two colours below, so the species colours
    // need only carry red, green and blue.
    const uint32_t body = 0xFF000000u | f.colorA;
    const uint32_t belly = 0xFF000000u | f.colorB;
    const uint32_t stripe = 0xFF000000u | f.stripe;
    // The ellipse's normalised length is 1 on its rim, and multiplying by 30 and subtracting 30
    // turns that into 0 there with a roughly pixel-sized falloff. The species' height only
    // stretches it vertically: 0.5 gives a half height of 24 + 15 = 39.
    Fill(p, body,
         [&](float x, float y)
         { return std::hypot((x - 86.0f) / 52.0f, (y - 50.0f) / (24.0f + 30.0f * f.height)) * 30.0f - 30.0f; });
    Fill(p, belly,
         [&](float x, float y) { return std::hypot((x - 90.0f) / 36.0f, (y - 60.0f) / 10.0f) * 10.0f - 10.0f; });
    Fill(p, body,
         [&](float x, float y)
         {
             // The tail starts at x = 38, just inside the body's left end at 34, and opens to the
             // left: its half height grows from 4 to 21.6 at x = 16. The overlap keeps the two
             // joined.
             const float u = 38.0f - x;
             return std::max(std::fabs(y - 50.0f) - (4.0f + u * 0.8f), std::max(-u, u - 22.0f));
         });
    Fill(p, stripe,
         [&](float x, float y) { return std::max(std::fabs(x - 80.0f) - 3.0f, std::fabs(y - 50.0f) - 18.0f); });
    Fill(p, 0xFFFFFFFFu, [&](float x, float y) { return std::hypot(x - 118.0f, y - 44.0f) - 5.0f; });
    // The pupil sits one pixel right of the white disc's centre, towards the fish's front, and
    // must be drawn after it to be seen.
    Fill(p, 0xFF101010u, [&](float x, float y) { return std::hypot(x - 119.0f, y - 44.0f) - 2.5f; });
    return p;
}

// Writes the picture and registers it under the same path, so an entry never names a different
// file from the one written. The id also forms the path, so ids must be unique or two pictures
// would share one file. The hit mask flag is passed on to the entry unchanged.
void FishipediaPicture(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/gui/fishipedia/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Fishipedia", hitMask});
}
} // namespace

// The list is built by the lambda on the first call and then kept, so the returned reference stays
// valid and later calls cost nothing.
const std::vector<TextSpec>& FishipediaTexts()
{
    static const std::vector<TextSpec> texts = []
    {
        // Each row is the text's id, its style as space-separated settings, and the wording. The
        // fields are filled by position, so their order matters.
        std::vector<TextSpec> t = {
            {"FishipediaPopup_Title", "font=Floraless22_yellow", "Fish encyclopedia"},
            {"FishipediaOrigin", "font=Floraless18_gold", "Origin"},
            {"FishipediaSize", "font=Floraless18_gold", "Size"},
            {"FishipediaFunFacts", "font=Floraless18_gold", "Fun facts"},
            {"Store_UnlockAtRankText", "font=Floraless12_green", "Rank"},
            {"FishipediaPopup_Close", "font=Floraless15_white align=center valign=center", "Close"},
            {"ExperiencePanelPopup_Title", "font=Floraless22_yellow", "Experience"},
            {"ExperiencePanelPopup_Text1", "font=Floraless15_white", "Still"},
            {"ExperiencePanelPopup_Amount", "font=Floraless18_gold", ""},
            {"ExperiencePanelPopup_Space", "font=Floraless15_white", ""},
            {"ExperiencePanelPopup_Text4", "font=Floraless15_white", "to the next rank."},
            {"ExperiencePanelPopup2_Text", "font=Floraless12_green", "The next rank brings a bigger tank."},
            {"RankUpPopup_Title", "font=Floraless22_yellow", "New rank!"},
            {"RankUpPopup2_Text", "font=Floraless12_green", "Keep your fish happy to rise further."},
            // Standing on the award row's line, as its coin and sum do.
            {"TextRankUpAwardCoin", "font=Floraless15_white valign=bottom", "Award:"},
            {"PriceErrorPopup_Title", "font=Floraless22_yellow", "Not enough money"},
            {"PriceErrorPopup_Text", "font=Floraless15_white", "Collect more coins and come back."},
        };
        return t;
    }();
    return texts;
}

// Unlike the fixed texts, these rows are built anew on each call and returned by value, so they
// follow the current list of species.
std::vector<std::pair<std::string, std::string>> FishipediaSpeciesTexts()
{
    // The three tables are parallel: a species reads the same row in each, so a row inserted in
    // one must be inserted in all. Each has 14 rows, the number the lookups below divide by; a
    // shorter table would be read past its end.
    static const char* const origins[] = {"Warm lagoons of the southern reefs.",
                                          "Cold currents along the northern cliffs.", "Shallow sandy bays.",
                                          "Rocky reef walls in clear water.", "Deep violet kelp forests.",
                                          "Sunlit shallows over golden sand.", "Fast rivers where they meet the sea.",
                                          "Coral gardens of the warm east.", "The dark water under the reef's edge.",
                                          "Green sea-grass meadows.", "Quiet pools among pink coral.",
                                          "Open blue water far from the shore.", "Twilight depths below the cliffs.",
                                          "Orange sponge reefs of the south."};
    static const char* const sizes[] = {"Up to 9 cm.", "Up to 14 cm, in schools.",
                                        "Up to 8 cm; twice that when puffed.", "Up to 12 cm.", "Up to 10 cm.",
                                        "Up to 11 cm.", "Up to 15 cm, in schools.", "Up to 9 cm.",
                                        "Up to 13 cm, in schools.", "Up to 8 cm.", "Up to 10 cm, in pairs.",
                                        "Up to 12 cm, in schools.", "Up to 18 cm from fin to fin.", "Up to 10 cm."};
    static const char* const facts[][2] = {
        {"Its stripe glows brighter in the morning.", "It follows the keeper's finger."},
        {"It never swims alone.", "Its fin beats twelve times a second."},
        {"It puffs up when surprised.", "It naps on the sand at noon."},
        {"Each band is a little different.", "It guards one rock for its whole life."},
        {"Its checks change with its mood.", "It likes the tank's darkest corner."},
        {"Its crest rises when it is pleased.", "It shines like a coin in the sun."},
        {"Its tail is faster than its head.", "It races the bubbles to the top."},
        {"No two of its spots are alike.", "It blushes when it eats."},
        {"Its fins look dipped in ink.", "It writes circles in the water."},
        {"It hides among green weed.", "It nibbles at everything once."},
        {"It keeps one partner all its life.", "Its fins are as soft as petals."},
        {"It is the colour of a summer sky.", "It leads its school from the front."},
        {"It glides more than it swims.", "It wakes at dusk and sleeps at dawn."},
        {"It is as round and bright as its name.", "It is the first to the food."}};
    std::vector<std::pair<std::string, std::string>> rows;
    for (const FishSpec& f : Fishes())
    {
        // Each species yields six rows whose ids end in or contain its number. Ids from 14 on wrap
        // round: 14 shares row 0's wording, 17 that of row 3.
        const std::string n = std::to_string(f.id);
        rows.push_back({"SpeciesFish_" + n, f.displayName});
        rows.push_back({"FishipediaSpeciesFish_" + n, f.displayName});
        rows.push_back({"FishipediaOriginFish_" + n, origins[f.id % 14]});
        rows.push_back({"FishipediaSizeFish_" + n, sizes[f.id % 14]});
        // Facts count from 0 in the table but from 1 in the ids, so species 3 gets facts[3][0] as
        // "FishipediaFish3FunFact1".
        for (int i = 0; i < 2; ++i)
            rows.push_back({"FishipediaFish" + n + "FunFact" + std::to_string(i + 1), facts[f.id % 14][i]});
    }
    return rows;
}

// Draws and registers each picture in turn; nothing but the output and the texture entries carries
// over between them. The sizes and positions inside the shapes are plain pixel numbers, so
// resizing a picture means moving its shapes too.
void WriteFishipediaPictures(Output& out)
{
    FishipediaPicture(out, "FishipediaPopupBack", Plate(960, 640, 0xFF205078u, 0xFF0A2440u, 0xFFD8B040u, 28.0f, 301),
                      true);
    FishipediaPicture(out, "FishipediaContentBackground",
                      Plate(892, 514, 0xFFF4E8C8u, 0xFFD8C49Au, 0xFF6A4A08u, 20.0f, 302), false);
    FishipediaPicture(out, "FishipediaContentFishBackground",
                      Plate(400, 300, 0xFF6CC0E8u, 0xFF1A5A8Au, 0xFF0B2A40u, 16.0f, 303), true);
    Picture hTrack = Plate(400, 16, 0xFF8A6A3Au, 0xFF5A3A1Au, 0xFF2A1A08u, 7.0f, 304);
    FishipediaPicture(out, "FishipediaHSliderBackground", hTrack, true);
    FishipediaPicture(out, "FishipediaVSliderBackground",
                      Plate(16, 300, 0xFF8A6A3Au, 0xFF5A3A1Au, 0xFF2A1A08u, 7.0f, 305), true);
    Picture knob(24, 24);
    Fill(knob, 0xFFF2C94Cu, [](float x, float y) { return std::hypot(x - 12.0f, y - 12.0f) - 10.0f; });
    Fill(knob, 0xFFFFF4C0u, [](float x, float y) { return std::hypot(x - 10.0f, y - 9.0f) - 4.0f; });
    FishipediaPicture(out, "FishipediaSliderButton", knob, true);
    Picture star(24, 24);
    Fill(star, 0xFFF08A5Au,
         [](float x, float y)
         {
             const float a = std::atan2(y - 12.0f, x - 12.0f);
             // The radius swings between 6 and 11 five times round the circle, which gives five
             // blunt arms, one of them pointing right. The factor 5 is whole, so the outline
             // closes without a step where atan2 jumps from pi to -pi.
             const float r = 6.0f + 5.0f * (0.5f + 0.5f * std::cos(5.0f * a));
             return std::hypot(x - 12.0f, y - 12.0f) - r;
         });
    FishipediaPicture(out, "FishipediaContentStarFish", star, false);
    Picture rotate(40, 40);
    RoundArrow(rotate, 0xFF2A4A68u);
    FishipediaPicture(out, "FishipediaRotateIcon", rotate, false);
    FishipediaPicture(out, "FishipediaBackPlate", Plate(140, 60, 0xFFD8B040u, 0xFF8A6A20u, 0xFF3A2A08u, 14.0f, 306),
                      false);
    const char* states[3] = {"Up", "Over", "Down"};
    // Parallel to the state names. A positive value mixes that share of white into the colour, a
    // negative one that share of black, so Over is 30% towards white and Down 20% towards black.
    const float light[3] = {0.0f, 0.3f, -0.2f};
    for (int s = 0; s < 3; ++s)
    {
        const auto shade = [&](uint32_t c)
        { return light[s] >= 0 ? Mix(c, 0xFFFFFFFFu, light[s]) : Mix(c, 0xFF000000u, -light[s]); };
        // The seed is the same for all three states, so the noise pattern stays still when the
        // button changes state and only the brightness moves. The rim is not shaded.
        Picture tile = Plate(128, 128, shade(0xFF4AA8D8u), shade(0xFF14507Au), 0xFFD8B040u, 18.0f, 307);
        FishipediaPicture(out, std::string("FishipediaRowButton") + states[s], tile, true);
        Picture back = Plate(120, 44, shade(0xFF3AA048u), shade(0xFF1A6028u), 0xFF0B2A10u, 14.0f, 308);
        Fill(back, 0xFFFFFFFFu,
             [](float x, float y) {
                 return std::max(std::fabs(y - 22.0f) - 9.0f * (1.0f - (x - 20.0f) / 22.0f),
                                 std::max(20.0f - x, x - 42.0f));
             });
        Fill(back, 0xFFFFFFFFu,
             [](float x, float y) { return std::max(std::fabs(y - 22.0f) - 3.0f, std::max(36.0f - x, x - 96.0f)); });
        FishipediaPicture(out, std::string("FishipediaBackToContent") + states[s], back, true);
        FishipediaPicture(out, std::string("FishipediaLeft") + states[s],
                          ArrowButton(48, 72, shade(0xFF2A8AD0u), false), true);
        FishipediaPicture(out, std::string("FishipediaRight") + states[s],
                          ArrowButton(48, 72, shade(0xFF2A8AD0u), true), true);
        Picture clear = Plate(48, 48, shade(0xFFF2C94Cu), shade(0xFFB08A20u), 0xFF3A2A05u, 22.0f, 309);
        RoundArrow(clear, 0xFF3A2A05u);
        FishipediaPicture(out, std::string("FishipediaClearRotate") + states[s], clear, true);
    }
    // The arrows that can be switched off (the award icons' page turners) have a greyed look.
    FishipediaPicture(out, "FishipediaLeftInactive", ArrowButton(48, 72, Mix(0xFF2A8AD0u, 0xFF808080u, 0.7f), false),
                      true);
    // The plate colour is greyed before the button is drawn, so its lighter upper edge is derived
    // from the grey too, while the arrow itself stays white.
    FishipediaPicture(out, "FishipediaRightInactive", ArrowButton(48, 72, Mix(0xFF2A8AD0u, 0xFF808080u, 0.7f), true),
                      true);
    // The tank screen's book button, which opens the encyclopedia.
    const char* bookStates[4] = {"Up", "Over", "Down", "Inactive"};
    // Needs one value per book state. Inactive is darkened by 40% here, not greyed as the arrows
    // are.
    const float bookLight[4] = {0.0f, 0.3f, -0.2f, -0.4f};
    for (int s = 0; s < 4; ++s)
    {
        const float l = bookLight[s];
        const auto shade = [&](uint32_t c) { return l >= 0 ? Mix(c, 0xFFFFFFFFu, l) : Mix(c, 0xFF000000u, -l); };
        Picture book = Plate(64, 64, shade(0xFF4A7A9Au), shade(0xFF1A3A5Au), 0xFF0B2A40u, 14.0f, 311);
        Fill(book, shade(0xFFB0402Au), [](float x, float y) { return RoundedBox(x, y, 16, 14, 48, 50, 3); });
        // The page lies on the cover and leaves 4 pixels of it showing at the left and bottom and
        // 2 at the top and right.
        Fill(book, shade(0xFFF4E8C8u), [](float x, float y) { return RoundedBox(x, y, 20, 16, 46, 46, 2); });
        Fill(book, shade(0xFF2A6A9Au),
             [](float x, float y) { return std::hypot((x - 33.0f) / 9.0f, (y - 30.0f) / 5.0f) * 5.0f - 5.0f; });
        FishipediaPicture(out, std::string("FishipediaBook") + bookStates[s], book, true);
    }
    FishipediaPicture(out, "FishipediaRowButtonLocked",
                      Plate(128, 128, 0xFF9AA4AAu, 0xFF4A545Au, 0xFF2A3034u, 18.0f, 310), true);
    Picture glass(128, 128);
    Fill(glass, 0x50FFFFFFu,
         [](float x, float y)
         {
             // The streak is a 10 pixel thick arc of a circle of radius 120 whose centre lies
             // below the picture. At x = 64 it is centred on y = 30 and at x = 14 it has dropped
             // to about 41, so it reads as a shallow arch. The colour's alpha of 0x50 keeps it
             // translucent.
             const float ring = std::fabs(std::hypot(x - 64.0f, y - 150.0f) - 120.0f) - 5.0f;
             return y > 70.0f || x < 14.0f || x > 114.0f ? 9.0f : ring;
         });
    FishipediaPicture(out, "FishipediaRowButtonGlass", glass, false);
    Picture lockDown(30, 26);
    Fill(lockDown, 0xFFD8A030u, [](float x, float y) { return RoundedBox(x, y, 2, 2, 28, 24, 4); });
    Fill(lockDown, 0xFF3A2A05u, [](float x, float y) { return std::hypot(x - 15.0f, y - 12.0f) - 3.5f; });
    FishipediaPicture(out, "StoreItemLockDown", lockDown, false);
    Picture lockUp(30, 40);
    Fill(lockUp, 0xFFB0B8C0u,
         [](float x, float y)
         {
             const float ring = std::fabs(std::hypot(x - 15.0f, y - 14.0f) - 9.0f) - 2.5f;
             // Below y = 14 the shackle continues as two straight legs, 5 pixels wide, around x =
             // 6 and x = 24 down to y = 26. The half ring above has the same thickness and meets y
             // = 14 at the same two places, so no step shows at the join.
             return y > 14.0f ? std::max(std::fabs(std::fabs(x - 15.0f) - 9.0f) - 2.5f, std::fabs(y - 20.0f) - 6.0f)
                              : ring;
         });
    FishipediaPicture(out, "StoreItemLockUp", lockUp, false);
    for (const FishSpec& f : Fishes())
        FishipediaPicture(out, "FishipediaFishPhoto" + std::to_string(f.id), Photo(f), false);
    // The rank-up award's coin and shell.
    Picture coin(24, 24);
    Fill(coin, 0xFFF2C94Cu, [](float x, float y) { return std::hypot(x - 12.0f, y - 12.0f) - 10.0f; });
    Fill(coin, 0xFFB08A20u, [](float x, float y) { return std::fabs(std::hypot(x - 12.0f, y - 12.0f) - 6.0f) - 1.0f; });
    FishipediaPicture(out, "SpongePanelSmallTankCoin", coin, false);
    Picture shell(24, 24);
    Fill(shell, 0xFFF8D8E0u,
         [](float x, float y)
         {
             // The y difference is turned round here, so positive angles are the upper half. That
             // half gets radius 10 as the shell's fan, the lower half radius 4 as its small foot.
             const float a = std::atan2(12.0f - y, x - 12.0f);
             return a < 0.0f ? std::hypot(x - 12.0f, y - 12.0f) - 4.0f : std::hypot(x - 12.0f, y - 12.0f) - 10.0f;
         });
    FishipediaPicture(out, "SpongePanelSmallTankShell", shell, false);
}
} // namespace Content
