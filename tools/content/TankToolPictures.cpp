/*
 * Draws the tank screen's sponge tools, dirt pictures, tutorial skip button and name panel pixel
 * by pixel, and writes the tutorial's step file. The drawing functions return a Picture and write
 * nothing themselves. The two Write functions choose sizes, colours and ids, and hand nearly all
 * the pictures to Add, which writes the PNG and appends an entry to the shared TextureEntries
 * list. Most shapes come from a signed distance in pixels, negative inside, which Coverage turns
 * into a soft edge. Layers are painted back to front, so the order of the Blend and Set calls
 * decides what stays visible.
 */
#include "TankToolPictures.h"

#include "Catalogue.h"

#include <algorithm>

#include <cmath>
#include <string>

namespace Content
{
namespace
{
// Turns a signed distance to an edge into an opacity, with a ramp one pixel wide centred on the
// edge: -0.5 or less gives 1, 0 gives 0.5, and 0.5 or more gives 0. Callers move an edge inward by
// adding to the distance.
float Coverage(float distance)
{
    return std::max(0.0f, std::min(1.0f, 0.5f - distance));
}

// The entry repeats the path the PNG was written under, so both must come from the same id.
// Pictures that pass through here land in the "Common" group; hitMask is only recorded in the
// entry.
void Add(Output& out, const std::string& id, const Picture& picture, bool hitMask)
{
    const std::string path = "textures/tank/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "Common", hitMask});
}

// A rounded yellow sponge with pores; the button shows it smaller on a glass face.
Picture Sponge(int width, int height, uint32_t body)
{
    Picture p(width, height);
    // The seed is fixed and the draws depend only on the size, so the same size gives the same
    // pores in each run and for each body colour. The button's pores therefore stay in place when
    // its state changes.
    Random random(0x5B0A6Eu);
    const float r = std::min(width, height) * 0.22f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // dx and dy are zero in the middle and grow only within r of a side, so their length
            // measures from the corner circles' centres.
            const float dx = std::max(std::max(r - fx, fx - (width - r)), 0.0f);
            const float dy = std::max(std::max(r - fy, fy - (height - r)), 0.0f);
            // The added 1.5 pulls the outline inward. On a straight side the first pixel has d = 1
            // and stays clear, the second has d = 0 and half coverage, and the third is full.
            const float d = std::hypot(dx, dy) - r + 1.5f;
            const float shade = 0.25f * fy / height;
            p.Blend(x, y, Mix(body, 0xFF6A4A08u, shade), Coverage(d));
        }
    // The number of pores follows the area: 38 x 26 gives 16, and 96 x 64 gives 102.
    for (int i = 0; i < width * height / 60; ++i)
    {
        // Each declarator is evaluated in turn, so x is drawn before y. Changing the order or
        // number of draws moves all the later pores. The margin of 4 exceeds the largest pore
        // radius, 2.6.
        const float cx = random.Range(4.0f, width - 4.0f), cy = random.Range(4.0f, height - 4.0f);
        const float pr = random.Range(1.0f, 2.6f);
        for (int y = int(cy - pr) - 1; y <= int(cy + pr) + 1; ++y)
            for (int x = int(cx - pr) - 1; x <= int(cx + pr) + 1; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height && p.At(x, y)[3] > 0)
                    p.Blend(x, y, 0xFFA07A10u, 0.8f * Coverage(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - pr));
    }
    return p;
}

// Takes a state from 0 to 3, in the order Up, Over, Down, Inactive; it indexes the colour table
// unchecked. A dark disc of radius 30 goes first and a shaded one of radius 28 over it, which
// leaves a rim two pixels wide.
Picture ButtonFace(int state)
{
    const int size = 64;
    Picture p(size, size);
    const uint32_t faces[4] = {0xFF2F6F9Fu, 0xFF4F8FBFu, 0xFF1F4F7Fu, 0xFF606870u};
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            p.Blend(x, y, 0xFF0A1A2Au, Coverage(d - (c - 2.0f)));
            p.Blend(x, y, Mix(faces[state], 0xFF000000u, 0.3f * (y + 0.5f) / size), Coverage(d - (c - 4.0f)));
        }
    // The offsets 13 and 19 used below centre this size on the face: (64 - 38) / 2 and (64 - 26) /
    // 2. Change them together with the size. State 3 gets a greyish body.
    const Picture sponge = Sponge(38, 26, state == 3 ? 0xFFB0B0A0u : 0xFFF2D040u);
    for (int y = 0; y < sponge.height; ++y)
        for (int x = 0; x < sponge.width; ++x)
        {
            // The bytes lie as red, green, blue, alpha, while Blend takes alpha in the top byte,
            // so they are repacked. The casts come before the shifts because a byte promotes to
            // int, and 255 << 24 does not fit there.
            const uint8_t* s = sponge.At(x, y);
            if (s[3])
                p.Blend(13 + x, 19 + y, (uint32_t(s[3]) << 24) | (uint32_t(s[0]) << 16) | (uint32_t(s[1]) << 8) | s[2],
                        1.0f);
        }
    return p;
}

// A brown-green smudge of soft-edged lumps; its alpha is either 0 or solid enough to see.
Picture Blot(int width, int height, uint32_t seed)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float nx = (x + 0.5f) / width - 0.5f, ny = (y + 0.5f) / height - 0.5f;
            // The height factor is 1 for a square picture, which gives a circle. For 128 x 64 it
            // is 1.5, so before the noise the smudge reaches 64 pixels sideways but only about 21
            // up and down.
            const float radial = 1.0f - 2.0f * std::hypot(nx, ny * float(width) / float(height) * 0.5f + ny * 0.5f);
            const float n = ValueNoise(seed, float(x), float(y), 12.0f);
            const float v = radial + 0.45f * (n - 0.5f);
            // Pixels at or below the threshold stay clear, and those just above it start at alpha
            // 120, so no faint fringe is left. At v = 0.15 the alpha is about 160; the cap of 235
            // is reached near v = 0.34.
            if (v <= 0.05f)
                continue;
            const uint8_t alpha = uint8_t(std::min(235.0f, 120.0f + 400.0f * (v - 0.05f)));
            p.Set(x, y, WithAlpha(Mix(0xFF4A5A20u, 0xFF6A4818u, n), alpha));
        }
    return p;
}

// Both blots are built on the first call, whichever kind is asked for, and live until the program
// ends, so the reference stays valid. Any kind other than 0 gives the large one.
const Picture& BlotPicture(int kind)
{
    static const Picture small = Blot(64, 64, 0xB107u);
    static const Picture large = Blot(128, 64, 0xB108u);
    return kind == 0 ? small : large;
}

// A film of algae over the whole glass, denser towards the edges.
Picture Film()
{
    Picture p(1024, 768);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
        {
            const float nx = (x + 0.5f) / 1024.0f - 0.5f, ny = (y + 0.5f) / 768.0f - 0.5f;
            // Taking the larger of the two offsets makes the bands follow the rectangle instead of
            // a circle. The alpha is about 70 in the middle, 103 halfway to a side, and 180 from
            // about 46 columns or 35 rows before the border.
            const float edge = std::min(1.0f, 2.2f * std::max(std::fabs(nx), std::fabs(ny)));
            p.Set(x, y, WithAlpha(0xFF3E5A22u, uint8_t(70.0f + 110.0f * edge * edge)));
        }
    return p;
}

// The sponge's footprint on the glass: a disc of opaque pixels.
Picture Footprint()
{
    // The disc has radius 19 and a hard edge: a pixel is either opaque white or left untouched,
    // with no Coverage ramp between.
    const int size = 40;
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (std::hypot(x + 0.5f - size / 2.0f, y + 0.5f - size / 2.0f) < size / 2.0f - 1.0f)
                p.Set(x, y, 0xFFFFFFFFu);
    return p;
}

// Takes a state from 0 to 2 only, as the colour table has no inactive face.
Picture SkipButton(int state)
{
    Picture p(120, 40);
    const uint32_t faces[3] = {0xFF9F5F2Fu, 0xFFC07F3Fu, 0xFF7F3F1Fu};
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
        {
            // The distance is measured to the segment from x = 18 to x = 102 at y = 20, which
            // makes a capsule with round ends. Adding 2 for the second layer leaves the dark rim
            // showing.
            const float dx = std::max(std::max(18.0f - (x + 0.5f), (x + 0.5f) - 102.0f), 0.0f);
            const float d = std::hypot(dx, (y + 0.5f) - 20.0f) - 18.0f;
            p.Blend(x, y, 0xFF201008u, Coverage(d));
            p.Blend(x, y, faces[state], Coverage(d + 2.0f));
        }
    // Two chevrons: skip forward.
    for (int k = 0; k < 2; ++k)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
            {
                // The tips lie at x = 50 and x = 64. Each arm's middle falls back by 0.9 pixel per
                // row away from the centre, so five rows up or down it is 4.5 pixels left of the
                // tip. The limits below cut the arms to ten rows each way.
                const float fx = x + 0.5f - (50.0f + 14.0f * k), fy = y + 0.5f - 20.0f;
                const float d = std::fabs(fx + std::fabs(fy) * 0.9f) - 2.5f;
                if (std::fabs(fy) < 10.0f && fx > -12.0f && fx < 4.0f)
                    p.Blend(x, y, 0xFFFFF4D0u, Coverage(d));
            }
    return p;
}

// Written out verbatim by WriteTankTools. A nextId has to name another step's id, as DirtyTank
// does with DirtyTank2. In FeedFish the arrow's x of 160 is the middle of the rectangle from 124
// to 196, so the two move together.
const char* TUTORIAL_STEPS =
    "<?xml version=\"1.0\"?>\n"
    "<!-- The tank tutorial's steps. The demo's steps let every click through and end on the next\n"
    "     click; the dirty tank's steps end when the sponge is chosen and when the glass is clean. -->\n"
    "<Tutorials>\n"
    "  <Tutorial id=\"NewPlayer\" skipOnClick=\"true\" skip=\"true\"/>\n"
    "  <Tutorial id=\"MoreQuorvel\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"FeedFish\" skipOnClick=\"true\">\n"
    "    <MouseRect x=\"124\" y=\"20\" width=\"72\" height=\"72\"/>\n"
    "    <Arrow angle=\"-90\" scale=\"1\"><Pos x=\"160\" y=\"100\"/></Arrow>\n"
    "  </Tutorial>\n"
    "  <Tutorial id=\"NoMoney\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"ExitRegim\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"StartStore\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"DirtyTank\" nextId=\"DirtyTank2\" skipOnClick=\"true\">\n"
    "    <MouseRect x=\"0\" y=\"0\" width=\"1024\" height=\"768\"/>\n"
    "    <Arrow angle=\"-90\" scale=\"1\"><Pos x=\"424\" y=\"100\"/></Arrow>\n"
    "  </Tutorial>\n"
    "  <Tutorial id=\"DirtyTank2\" skipOnClick=\"true\">\n"
    "    <MouseRect x=\"0\" y=\"0\" width=\"1024\" height=\"768\"/>\n"
    "  </Tutorial>\n"
    "  <Tutorial id=\"MyTanks\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"BuyNewTank\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"UpgradeTank\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"ClickOnPlayButton\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"Inventar\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"Backgrounds\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"ExitBackgrounds\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"ExitInventar\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"NoBeauty\" skipOnClick=\"true\"/>\n"
    "  <Tutorial id=\"Beauty\" skipOnClick=\"true\"/>\n"
    "</Tutorials>\n";
} // namespace

void WriteTankTools(Output& out)
{
    // The position of a name is the state number passed to the drawing functions, so this order
    // has to match their colour tables.
    const char* states[4] = {"Up", "Over", "Down", "Inactive"};
    for (int s = 0; s < 4; ++s)
        Add(out, std::string("TankSponge") + states[s], ButtonFace(s), true);
    Add(out, "SpongeTool", Sponge(96, 64, 0xFFF2D040u), false);
    // Goes straight to WritePng, so the footprint gets a file but no texture entry.
    WritePng(out, "textures/tank/SpongeFootprint", Footprint());
    Add(out, "DirtBlotSmall", BlotPicture(0), false);
    Add(out, "DirtBlotLarge", BlotPicture(1), false);
    Add(out, "DirtFilm", Film(), false);
    // Stops at three because SkipButton has three colours; there is no "SkipTutorialInactive".
    for (int s = 0; s < 3; ++s)
        Add(out, std::string("SkipTutorial") + states[s], SkipButton(s), true);
    out.Write("TankTutorial.xml", TUTORIAL_STEPS);
}
namespace
{
// A rounded plate of the given colour with a rim, for the name panel and the chooser.
Picture Plate(int width, int height, float radius, uint32_t body, uint32_t rim)
{
    // The radius should not exceed half the shorter side, or the corner zones overlap and the ends
    // lose their shape. Unlike the sponge there is no inset: the rim colour fills the outer two
    // pixels up to the picture's border.
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float dx = std::max(std::max(radius - fx, fx - (width - radius)), 0.0f);
            const float dy = std::max(std::max(radius - fy, fy - (height - radius)), 0.0f);
            const float d = std::hypot(dx, dy) - radius;
            p.Blend(x, y, rim, Coverage(d));
            p.Blend(x, y, Mix(body, 0xFF000000u, 0.25f * fy / height), Coverage(d + 2.0f));
        }
    return p;
}

// The my-tanks button: its plate with two little aquariums, one behind the other.
Picture MyTanks(uint32_t glass)
{
    Picture p = Plate(44, 44, 12.0f, glass, 0xFF0A1A2Au);
    // The top left corners of the tanks, each 22 x 17. Set replaces pixels, so the second entry
    // covers part of the first and appears in front.
    const int corners[2][2] = {{14, 9}, {8, 17}};
    for (const auto& c : corners)
        for (int y = c[1]; y < c[1] + 17; ++y)
            for (int x = c[0]; x < c[0] + 22; ++x)
            {
                // The rim is tested before the sand, so the bottom row stays rim and the sand
                // shows in rows 12 to 15.
                const bool rim = x == c[0] || x == c[0] + 21 || y == c[1] || y == c[1] + 16;
                const bool sand = y >= c[1] + 12;
                p.Set(x, y, rim ? 0xFFE8F4FFu : (sand ? 0xFFD8C088u : 0xFF5AB8E8u));
            }
    return p;
}

// A cup: a bowl on a stem and a foot, in gold, silver or bronze.
Picture Cup(int width, int height, uint32_t metal)
{
    Picture p(width, height);
    const float cx = width / 2.0f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            // An ellipse centred near the top, cut flat by the fy test. At 20 x 24 it ends at y =
            // 16.8 while the stem starts at 14.4, so the two overlap without a gap.
            const float bowl = std::hypot((fx - cx) / (width * 0.45f), (fy - height * 0.15f) / (height * 0.55f)) - 1.0f;
            const bool inBowl = bowl < 0.0f && fy > height * 0.12f;
            const bool stem = std::fabs(fx - cx) < width * 0.08f && fy > height * 0.6f;
            const bool foot = std::fabs(fx - cx) < width * 0.3f && fy > height * 0.85f;
            if (inBowl || stem || foot)
                p.Set(x, y, Mix(metal, 0xFFFFFFFFu, 0.35f * (1.0f - fx / width)));
        }
    return p;
}

// The eyes and mouth must come after the yellow disc, which would cover them. At size 28 the eyes
// sit about 5 pixels either side of the middle.
Picture Smile(int size)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float d = std::hypot(fx - c, fy - c);
            p.Blend(x, y, 0xFF5A3A08u, Coverage(d - (c - 1.0f)));
            p.Blend(x, y, 0xFFF6D24Au, Coverage(d - (c - 2.5f)));
            for (float ex : {c - size * 0.18f, c + size * 0.18f})
                p.Blend(x, y, 0xFF3A2408u, Coverage(std::hypot(fx - ex, fy - c * 0.7f) - size * 0.07f));
            // The mouth: the lower half of a ring (rows grow downward in the picture).
            const float ring = std::fabs(std::hypot(fx - c, fy - c * 0.95f) - size * 0.26f) - size * 0.04f;
            // The ring's centre is at 0.95c and the cut at 1.05c, so the mouth's ends stop a
            // little below its middle: 13.3 and 14.7 at size 28.
            if (fy > c * 1.05f)
                p.Blend(x, y, 0xFF3A2408u, Coverage(ring));
        }
    return p;
}

Picture FishIcon()
{
    Picture p(28, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 28; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            const float body = std::hypot((fx - 11.0f) / 10.0f, (fy - 8.0f) / 6.0f) - 1.0f;
            // The wedge starts at x = 19, inside the body, which ends at x = 21, so tail and body
            // join. It widens to the right, so the fish faces left.
            const bool tail = fx > 19.0f && std::fabs(fy - 8.0f) < (fx - 19.0f) * 0.8f;
            if (body < 0.0f || tail)
                p.Set(x, y, 0xFFF09030u);
        }
    // Set after the loop, which would otherwise paint the eye over.
    p.Set(6, 6, 0xFF101010u);
    return p;
}

Picture Arrow(int width, int height, bool left, uint32_t color)
{
    Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const float fx = left ? width - (x + 0.5f) : x + 0.5f, fy = y + 0.5f;
            // Compares the height off the middle with the room left at this column: the full
            // height at fx = 0 and none at the tip. Both are fractions, so the factor 10 below
            // scales them to roughly a pixel's ramp. Mirroring fx turns the tip to the left.
            const float d = std::fabs(fy - height / 2.0f) / (height / 2.0f) - (1.0f - fx / width);
            p.Blend(x, y, color, Coverage(d * 10.0f));
        }
    return p;
}

Picture Lock(int size)
{
    Picture p(size, size);
    const float c = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float fx = x + 0.5f, fy = y + 0.5f;
            p.Blend(x, y, 0xC0202830u, Coverage(std::hypot(fx - c, fy - c) - (c - 1.0f)));
            // The body is tested first and the shackle's ring is drawn only above 0.95c, so its
            // lower half never shows. At size 48 the two meet at y = 22.8.
            const bool body = std::fabs(fx - c) < size * 0.22f && fy > c * 0.95f && fy < size * 0.8f;
            const float shackle = std::fabs(std::hypot(fx - c, fy - c * 0.95f) - size * 0.15f) - size * 0.04f;
            if (body)
                p.Blend(x, y, 0xFFB0B8C0u, 1.0f);
            else if (fy < c * 0.95f)
                p.Blend(x, y, 0xFFB0B8C0u, Coverage(shackle));
        }
    return p;
}
} // namespace

void WriteTankNamePanel(Output& out)
{
    const char* states[4] = {"Up", "Over", "Down", "Inactive"};
    // Parallel to states, one colour for each name, and the same four colours as ButtonFace uses.
    const uint32_t glass[4] = {0xFF2F6F9Fu, 0xFF4F8FBFu, 0xFF1F4F7Fu, 0xFF606870u};
    Add(out, "TankNameBack", Plate(360, 64, 18.0f, 0xFF1E4660u, 0xFF0A1A2Au), true);
    Add(out, "ChooserBottom", Plate(420, 150, 20.0f, 0xFF183A50u, 0xFF0A1A2Au), true);
    for (int s = 0; s < 4; ++s)
    {
        Add(out, std::string("TankMyTanks") + states[s], MyTanks(glass[s]), true);
        Add(out, std::string("ChooserTank") + states[s],
            Plate(56, 50, 10.0f, Mix(glass[s], 0xFF20A0A0u, 0.3f), 0xFF0A1A2Au), true);
        Add(out, std::string("ChooserHide") + states[s], Arrow(28, 28, false, Mix(glass[s], 0xFFFFFFFFu, 0.4f)), true);
        Add(out, std::string("ChooserArrowLeft") + states[s], Arrow(24, 40, true, Mix(glass[s], 0xFFFFFFFFu, 0.4f)),
            true);
        Add(out, std::string("ChooserArrowRight") + states[s], Arrow(24, 40, false, Mix(glass[s], 0xFFFFFFFFu, 0.4f)),
            true);
    }
    // Only three states here, with 0, 0.2 and 0.4 as the white share, and no hit mask.
    for (int s = 0; s < 3; ++s)
        Add(out, std::string("ChooserBuy") + states[s],
            Plate(44, 18, 8.0f, Mix(0xFF3FA040u, 0xFFFFFFFFu, 0.2f * s), 0xFF0A2A0Au), false);
    Add(out, "ChooserLocked", Lock(48), false);
    // Bronze, silver, gold. The ids count from 1, so "TankCup1" is the bronze one.
    const uint32_t metals[3] = {0xFFB07030u, 0xFFC0C8D0u, 0xFFF0C040u};
    for (int c = 0; c < 3; ++c)
    {
        Add(out, "TankCup" + std::to_string(c + 1), Cup(20, 24, metals[c]), false);
        Add(out, "ChooserCup" + std::to_string(c + 1), Cup(12, 14, metals[c]), false);
    }
    // The cups' plate shows the three places the cups take when won, as faint silhouettes.
    Picture cupsBase = Plate(70, 30, 8.0f, 0xFF143448u, 0xFF0A1A2Au);
    // Only this cup's shape is used; the loop paints its own colour. It has the size of the
    // TankCup pictures, so the places match them. They start at x = 3, 25 and 47, and the last
    // ends three pixels before the plate's right side.
    const Picture slot = Cup(20, 24, 0xFF3A6A88u);
    for (int c = 0; c < 3; ++c)
        for (int y = 0; y < slot.height; ++y)
            for (int x = 0; x < slot.width; ++x)
                if (slot.At(x, y)[3] > 0)
                    cupsBase.Blend(3 + 22 * c + x, 3 + y, 0xFF3A6A88u, 0.55f);
    // Has to follow the loop, since Add passes the picture on as it stands.
    Add(out, "TankCupsBase", cupsBase, true);
    Add(out, "TankSmile", Smile(28), true);
    Add(out, "TankFishIcon", FishIcon(), false);
    Add(out, "BeautyBarBottom", Plate(150, 14, 6.0f, 0xFF0A1A2Au, 0xFF050A10u), false);
    // As wide as the bar's bottom but four rows lower in height. The radius of 5 is exactly half
    // of 10, so the ends are half circles.
    Add(out, "BeautyBarProgress", Plate(150, 10, 5.0f, 0xFFE060A0u, 0xFFA03070u), false);
}
} // namespace Content
