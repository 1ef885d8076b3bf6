// The hidden-object mode's data: the pictures of the items to find and of the screen's panels,
// one level file and one object complexity file per level of the catalogue, and the level list.
#include "Catalogue.h"
#include "ContentKit.h"
#include "ISpyItemPictures.h"
#include "ISpyLevelExtras.h"

#include <algorithm>

#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace Content
{
namespace
{
// Where the items of every level stand (screen points, y up) and the shape of each.
struct ItemPlace
{
    int x, y;
};
const ItemPlace PLACES[] = {{170, 560}, {400, 640}, {650, 560}, {870, 620}, {290, 360}, {760, 380}};

std::string Stem(const LevelSpec& level)
{
    std::string name = level.id;
    const std::string prefix = "Level_";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name = name.substr(prefix.size());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

Picture Plate(int w, int h, uint32_t fill, uint32_t rim, uint8_t alpha)
{
    Picture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            const bool edge = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            p.Set(x, y, WithAlpha(edge ? rim : fill, alpha));
        }
    return p;
}

Picture Disc(int size, uint32_t fill, uint32_t rim)
{
    Picture p(size, size);
    const float half = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            const float d = std::hypot(x + 0.5f - half, y + 0.5f - half);
            if (d <= half - 1.0f)
                p.Set(x, y, WithAlpha(d > half - 3.0f ? rim : fill, 255));
        }
    return p;
}

void Texture(Output& out, const std::string& id, const Picture& picture, bool hitMask = false)
{
    // A picture the scene play's generator made already is kept.
    for (const TextureEntry& entry : TextureEntries())
        if (entry.id == id)
            return;
    const std::string path = "textures/ispy/ui/" + id;
    WritePng(out, path, picture);
    TextureEntries().push_back({id, path, "ISpy", hitMask});
}

void WritePanelPictures(Output& out)
{
    Texture(out, "ISpyBottomPanel", Plate(1024, 110, 0x1C3E58, 0x6AA8C8, 220));
    Texture(out, "ISpyMoneyPanelBackground", Plate(220, 56, 0x203C50, 0x88B8D0, 230), true);
    Texture(out, "ISpyMoneyPanelTop", Picture(220, 56));
    Texture(out, "CoinWithShade", Disc(26, 0xF2C94C, 0x8A6A10));
    Texture(out, "ISpyShellActive", Disc(20, 0xF8E0D0, 0x906050));
    Texture(out, "ISpyShell_Inactive", Disc(20, 0x506070, 0x303840));
    // "ButtonMainMenu" is the tank screen's menu button too: its pictures are in the common group
    // (ModePanelPictures.cpp).
    Texture(out, "ISpyTimerBack", Disc(96, 0x1A4A6A, 0x9AD0F0), true);
    Texture(out, "ISpyClickDisallowed", Disc(32, 0xD03030, 0x501010));
    Texture(out, "ISpyTimerFill", Disc(80, 0x3AA8E0, 0x3AA8E0));
    // The scene's own textures, when the scene play's generator did not make them.
    Texture(out, "ISpyLightSpot", Disc(128, 0xFFFFF0, 0xFFFFF0));
    Texture(out, "ISpyVolumeLight", Disc(64, 0xFFFFF0, 0xFFFFF0));
    Texture(out, "ISpyItemCount", Plate(80, 30, 0x203C50, 0x88B8D0, 200));
    Texture(out, "ISpyEditPoint", Disc(10, 0xFFFFFF, 0x000000));
}

std::string ItemId(const LevelSpec& level, size_t i)
{
    return std::string(level.id) + "_" + level.items[i];
}

// ---- hidden-object results and tutorial: the flocks of the demo levels ----
// Two flocks per level, from the fish groups of "FishFloks_Settings.xml": one crossing near the
// front left to right, one farther back right to left; each comes back after 20 to 35 s away.
std::string FishesXml(size_t levelIndex)
{
    const std::vector<FlockGroupSpec>& groups = ISpyFlockGroups();
    std::ostringstream xml;
    xml << "  <Fishes>\n";
    for (int flock = 0; flock < 2; ++flock)
    {
        const char* group = groups[(levelIndex + size_t(flock)) % groups.size()].name;
        const int y = flock == 0 ? 380 : 250;
        // Near the glass: the demo scenes have no anchors for the deeper layers of fish.
        const int z = flock == 0 ? 10 : 0;
        const int from = flock == 0 ? -120 : 920;
        const int to = flock == 0 ? 920 : -120;
        const char* timeScale = flock == 0 ? "1.2" : "1";
        xml << "    <Fish fishgroup=\"" << group << "\" invisibleRnd1=\"20\" invisibleRnd2=\"35\">\n";
        for (int track = 0; track < 2; ++track)
        {
            const int lift = track == 0 ? 0 : 60;
            xml << "      <FishTrack numFishes=\"12\" timeScale=\"" << timeScale
                << "\" pause=\"0.3\" wave=\"0.1\" startColor=\"FFFFFFFF\" endColor=\"FFFFFFFF\">\n";
            const int steps = 4;
            for (int k = 0; k <= steps; ++k)
            {
                const int x = from + (to - from) * k / steps;
                const int wave = (k % 2 == 0 ? 1 : -1) * 25;
                xml << "        <key x=\"" << x << "\" y=\"" << y + lift + wave << "\" z=\"" << z
                    << "\" vx=\"30\" vy=\"25\" vz=\"5\"/>\n";
            }
            xml << "      </FishTrack>\n";
        }
        xml << "    </Fish>\n";
    }
    xml << "  </Fishes>\n";
    return xml.str();
}
// ---- end of hidden-object results and tutorial ----

// ---- hidden-object levels and scenes ----
// One object of a level file: a named item (ordinary, a group member or a shell) or a piece of the
// scene with a sprite effect.
struct PlacedItem
{
    std::string id, name, drawing, group;
    float x = 0, y = 0, scale = 1, rotation = 0;
    uint32_t tint = 0xFFFFFF;
    bool golden = false;
};

struct LevelDesign
{
    std::string id, stem, displayName;
    uint32_t top = 0, bottom = 0;
    uint32_t seed = 0;
    std::vector<PlacedItem> items;
    std::string groupsXml;   // the level's "Groups" children
    std::string effectsXml;  // the scene pieces with sprite effects, drawn between the items and the front
    bool bonus = false, needComplex = false;
};

// Level places are screen points with y up; the bottom panel covers the screen below PLAY_BOTTOM.
const int PLAY_BOTTOM = 120;

// The picture row of a screen height (pictures are stored top row first).
float Row(float y)
{
    return 767.0f - y;
}

// Places on a jittered grid over the playing area, in a seeded order, away from the taken ones.
std::vector<ItemPlace> FreePlaces(uint32_t seed, const std::vector<ItemPlace>& taken, size_t count)
{
    Random random(seed);
    std::vector<ItemPlace> cells;
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 9; ++col)
        {
            const int x = 62 + col * 112 + int(random.Range(-18.0f, 18.0f));
            const int y = 175 + row * 112 + int(random.Range(-18.0f, 18.0f));
            bool free = true;
            for (const ItemPlace& t : taken)
                free = free && std::hypot(float(t.x - x), float(t.y - y)) > 85.0f;
            if (free && y > PLAY_BOTTOM + 30 && y < 720)
                cells.push_back({x, y});
        }
    for (size_t i = cells.size(); i > 1; --i)
        std::swap(cells[i - 1], cells[random.Next() % i]);
    if (cells.size() > count)
        cells.resize(count);
    return cells;
}

const uint32_t TINTS[] = {0xFFFFFF, 0xE8F0FF, 0xF0FFF0, 0xFFF4E0, 0xE0F0F8, 0xF8E8F0};

PlacedItem Item(const std::string& id, const std::string& name, const std::string& drawing, const ItemPlace& place,
                Random& random)
{
    PlacedItem item;
    item.id = id;
    item.name = name;
    item.drawing = drawing;
    item.x = float(place.x);
    item.y = float(place.y);
    item.scale = random.Range(0.6f, 0.82f);
    item.rotation = float(int(random.Range(-25.0f, 25.0f)));
    item.tint = TINTS[random.Next() % 6];
    return item;
}

std::vector<LevelDesign> LevelDesigns()
{
    std::vector<LevelDesign> designs;
    for (size_t index = 0; index < Levels().size(); ++index)
    {
        const LevelSpec& spec = Levels()[index];
        LevelDesign d;
        d.id = spec.id;
        d.stem = Stem(spec);
        d.displayName = spec.displayName;
        d.top = spec.top;
        d.bottom = spec.bottom;
        d.seed = 7100 + uint32_t(index) * 97;
        Random random(d.seed);
        std::vector<ItemPlace> taken;
        const bool harbour = d.id == "Level_Harbour";
        if (harbour)
            taken.assign(std::begin(PLACES), std::end(PLACES));
        const bool garden = d.id == "Level_Garden";
        // The garden has shells (one is the shell tutorial's), a group of sea stars and diamonds.
        const size_t extra = garden ? 9 : 0;
        std::vector<ItemPlace> places = FreePlaces(d.seed + 1, taken, spec.items.size() + extra);
        if (places.size() + (harbour ? 6 : 0) < spec.items.size() + extra)
            throw std::runtime_error("the hidden-object level " + d.id + " has no room for its items");
        size_t next = 0;
        for (size_t i = 0; i < spec.items.size(); ++i)
        {
            const ItemPlace place = harbour && i < 6 ? PLACES[i] : places[next++ % places.size()];
            PlacedItem item = Item(ItemId(spec, i), spec.items[i], spec.items[i], place, random);
            if (harbour && i < 6)
            {
                item.scale = 0.8f;
                item.rotation = 0;
            }
            d.items.push_back(item);
        }
        if (garden)
        {
            const char* shells[] = {"Shell_1_c08", "Shell_2_c14", "Shell_3_c21", "Shell_4_c30"};
            for (const char* shell : shells)
            {
                PlacedItem item = Item(shell, "Shell", "Shell", places[next++ % places.size()], random);
                item.group = "shells";
                item.scale = 0.55f;
                d.items.push_back(item);
            }
            for (int k = 1; k <= 3; ++k)
            {
                PlacedItem item = Item("Level_Garden_SeaStar" + std::to_string(k), "Sea Star", "Star",
                                       places[next++ % places.size()], random);
                item.group = "stars";
                d.items.push_back(item);
            }
            for (int k = 1; k <= 2; ++k)
            {
                PlacedItem item = Item("Level_Garden_Diamond" + std::to_string(k), "Diamond", "Diamond",
                                       places[next++ % places.size()], random);
                item.group = "diamonds";
                item.scale = 0.6f;
                d.items.push_back(item);
            }
            // Each numeral in both of the mode's languages: "value" is read for language 0,
            // "value2" for language 1, the one an English game shows.
            d.groupsXml = "    <Group name=\"stars\">\n"
                          "      <numeral value=\"Sea Star\" value2=\"Sea Star\"/>\n"
                          "      <numeral value=\"2 Sea Stars\" value2=\"2 Sea Stars\"/>\n"
                          "      <numeral value=\"3 Sea Stars\" value2=\"3 Sea Stars\"/>\n"
                          "    </Group>\n    <Group name=\"diamonds\">\n"
                          "      <numeral value=\"Diamond\" value2=\"Diamond\"/>\n"
                          "      <numeral value=\"2 Diamonds\" value2=\"2 Diamonds\"/>\n    </Group>\n";
            d.bonus = true;
        }
        if (d.id == "Level_Wreck")
        {
            // The wreck's scene moves: kelp that sways, light rays through the water, a lamp on a
            // chain that swings and a vent that lets bubbles rise (places: the lower left corners).
            std::ostringstream fx;
            fx << "    <Sprite id=\"Level_Wreck_kelp1\" texture=\"ISpyKelp\" x=\"20\" y=\"110\">\n"
                  "      <attributes type=\"EffectPlant\" cells_w=\"2\" cells_h=\"8\"/>\n    </Sprite>\n"
                  "    <Sprite id=\"Level_Wreck_kelp2\" texture=\"ISpyKelp\" x=\"960\" y=\"120\">\n"
                  "      <attributes type=\"EffectWave\" cells_w=\"2\" cells_h=\"8\"/>\n    </Sprite>\n"
                  // Each ray is placed by its effect alone (its own place is (0, 0) inside the
                  // ray's node): it hangs from a point near the surface, turned away from a sun
                  // high above the middle, and drifts while it fades in and out.
                  "    <Sprite id=\"Level_Wreck_rays\" texture=\"ISpyLightRay\" x=\"0\" y=\"0\" opaque=\"false\">\n"
                  "      <attributes type=\"LightRays\" count=\"5\" xStart=\"120\" xEnd=\"900\" yStart=\"720\"\n"
                  "        yEnd=\"760\" sun_x=\"512\" sun_y=\"2600\" minW=\"1.3\" maxW=\"2.4\" minH=\"0.9\" maxH=\"1.3\"\n"
                  "        minAlpha=\"0.7\" maxAlpha=\"1\" minLife=\"6\" maxLife=\"10\" speed=\"6\"/>\n    </Sprite>\n"
                  "    <Sprite id=\"Level_Wreck_lamp\" texture=\"ISpySwingLamp\" x=\"860\" y=\"598\">\n"
                  "      <attributes type=\"Swing\" off_x=\"24\" off_y=\"0\"/>\n    </Sprite>\n"
                  "    <Sprite id=\"Level_Wreck_vent\" texture=\"ISpyBubbleVent\" x=\"500\" y=\"140\">\n"
                  "      <attributes type=\"ParticleEmitter\" effect_name=\"Bubbles\" off_x=\"24\" off_y=\"0\"/>\n"
                  "    </Sprite>\n";
            d.effectsXml = fx.str();
            d.needComplex = true;
        }
        designs.push_back(d);
    }
    // The treasure vault of the gold rush: every variant plays it in that mode; its items are
    // golden.
    LevelDesign gold;
    gold.id = "Level_Treasure";
    gold.stem = "treasure";
    gold.displayName = "Treasure Vault";
    gold.top = 0x806A40;
    gold.bottom = 0x2A1E10;
    gold.seed = 7900;
    Random random(gold.seed);
    const char* treasures[] = {"Coin", "Crown", "Cup", "Bell", "Key", "Vase", "Star", "Shield",
                               "Sword", "Candle", "Pearl", "Clock", "Teapot", "Heart"};
    std::vector<ItemPlace> places = FreePlaces(gold.seed + 1, {}, 14);
    for (size_t i = 0; i < 14; ++i)
    {
        PlacedItem item = Item("Level_Treasure_" + std::string(treasures[i]), std::string("Golden ") + treasures[i],
                               treasures[i], places[i % places.size()], random);
        item.golden = true;
        item.tint = 0xFFFFFF;
        gold.items.push_back(item);
    }
    designs.push_back(gold);
    return designs;
}

std::string ItemTexturePath(const PlacedItem& item)
{
    return "textures/ispy/items/" + item.id;
}

// ---- the scene pictures: the floor and the clutter behind the items, and the clutter in front ----
// Octaves of value noise summed at halving cells, in [0, 1]: soft mottling without the lattice's grid.
float Fbm(uint32_t seed, float x, float y, float cell, int octaves)
{
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f;
    for (int o = 0; o < octaves; ++o)
    {
        // Each octave is shifted off the lattice of the one before, so their cell corners never meet.
        sum += amplitude * ValueNoise(seed + uint32_t(o) * 101u, x + 37.3f * float(o), y + 17.9f * float(o), cell);
        weight += amplitude;
        amplitude *= 0.5f;
        cell *= 0.5f;
    }
    return sum / weight;
}

// One independent value in [0, 1] per pixel: the grain of sand and stone.
float Grain(uint32_t seed, int x, int y)
{
    uint32_t h = seed * 2654435761u ^ uint32_t(x) * 2246822519u ^ uint32_t(y) * 3266489917u;
    h ^= h >> 15;
    h *= 668265263u;
    h ^= h >> 13;
    return float(h & 0xFFFF) / 65535.0f;
}

uint32_t Scale(uint32_t argb, float factor)
{
    return factor <= 1.0f ? Mix(argb & 0xFF000000u, argb, factor)
                          : Mix(argb, 0xFFFFFFFFu | (argb & 0xFF000000u), std::min(1.0f, factor - 1.0f));
}

// The rock's outline: its reach from the centre at an angle, in units of its radii.
float RockReach(uint32_t seed, float angle)
{
    const float u = std::cos(angle) * 2.2f + 8.0f, v = std::sin(angle) * 2.2f + 8.0f;
    return 0.82f + 0.2f * (Fbm(seed, u, v, 1.8f, 2) - 0.5f) * 2.0f;
}

// A soft shadow on the floor under a rock of the back scene.
void RockShadow(Picture& p, float cx, float cy, float rx, float ry)
{
    const float sx = cx + rx * 0.12f, sy = cy + ry * 0.62f, hx = rx * 1.05f, hy = ry * 0.42f;
    for (int y = std::max(0, int(sy - hy - 2)); y < std::min(p.height, int(sy + hy + 2)); ++y)
        for (int x = std::max(0, int(sx - hx - 2)); x < std::min(p.width, int(sx + hx + 2)); ++x)
        {
            const float dx = (float(x) - sx) / hx, dy = (float(y) - sy) / hy;
            const float q = dx * dx + dy * dy;
            if (q < 1.0f)
                p.Blend(x, y, 0xFF06121Au, 0.45f * (1.0f - q) * (1.0f - q));
        }
}

// A rounded stone lit from the upper left: a shaded dome with facets and speckles, a darker rim
// and an edge smoothed over a pixel and a half. Its solid part is the ellipse (rx, ry) with an
// outline that wanders by a fifth of it.
void Rock(Picture& p, float cx, float cy, float rx, float ry, uint32_t colour, uint32_t seed)
{
    const uint32_t base = 0xFF000000u | colour;
    const float lx = -0.45f, ly = -0.62f, lz = 0.64f;
    for (int y = std::max(0, int(cy - ry * 1.1f - 2)); y < std::min(p.height, int(cy + ry * 1.1f + 2)); ++y)
        for (int x = std::max(0, int(cx - rx * 1.1f - 2)); x < std::min(p.width, int(cx + rx * 1.1f + 2)); ++x)
        {
            const float px = float(x) + 0.5f - cx, py = float(y) + 0.5f - cy;
            const float angle = std::atan2(py / ry, px / rx);
            const float reach = RockReach(seed, angle);
            const float ex = px / (rx * reach), ey = py / (ry * reach);
            const float q = std::sqrt(ex * ex + ey * ey);
            // Distance to the outline in pixels, along the ray from the centre.
            const float radius = std::hypot(std::cos(angle) * rx, std::sin(angle) * ry) * reach;
            const float inside = (1.0f - q) * radius;
            if (inside <= -1.0f)
                continue;
            // The dome's normal, bent by facets of the surface.
            const float h = std::sqrt(std::max(0.0f, 1.0f - q * q));
            const float fx = Fbm(seed + 7, float(x), float(y), rx * 0.45f, 3) - 0.5f;
            const float fy = Fbm(seed + 8, float(x), float(y), rx * 0.45f, 3) - 0.5f;
            float nx = ex * 0.9f + fx * 0.9f, ny = ey * 0.9f + fy * 0.9f, nz = h + 0.25f;
            const float length = std::sqrt(nx * nx + ny * ny + nz * nz);
            nx /= length, ny /= length, nz /= length;
            const float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
            const float mottle = Fbm(seed + 3, float(x), float(y), 18.0f, 4);
            const float speck = Grain(seed, x, y);
            float shade = 0.3f + 0.95f * diffuse + 0.2f * (mottle - 0.5f) + 0.08f * (speck - 0.5f);
            // A highlight where the dome faces the light squarely.
            const float shine = std::pow(std::max(0.0f, diffuse - 0.78f) / 0.22f, 2.0f) * 0.25f;
            uint32_t c = Scale(base, shade);
            c = Mix(c, 0xFFFFFFF4u, shine);
            // Dark flecks scattered over the stone.
            if (speck > 0.985f)
                c = Scale(c, 0.65f);
            // The rim: a darker line along the outline.
            const float rim = std::max(0.0f, 1.0f - inside / 2.5f);
            c = Mix(c, Scale(base, 0.28f), rim * 0.8f);
            p.Blend(x, y, c, std::min(1.0f, (inside + 1.0f) / 1.5f));
        }
}

// A frond of kelp or sea grass: a band that bends as it rises from its root.
void Frond(Picture& p, float rootX, float rootY, float height, float bend, float width, uint32_t colour)
{
    const int steps = int(height);
    for (int s = 0; s < steps; ++s)
    {
        const float t = float(s) / float(steps);
        const float cx = rootX + bend * t * t, cy = rootY - height * t;
        const float w = width * (1.0f - 0.7f * t);
        for (int y = int(cy - 2); y <= int(cy + 2); ++y)
            for (int x = int(cx - w - 1); x <= int(cx + w + 1); ++x)
            {
                if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                    continue;
                const float d = std::fabs(float(x) - cx) - w;
                if (d < 0.5f)
                    p.Blend(x, y, Mix(0xFF000000u | colour, 0xFF0A200Au, std::fabs(float(x) - cx) / (w + 1) * 0.4f),
                            std::min(1.0f, 0.5f - d));
            }
    }
}

void Plank(Picture& p, float cx, float cy, float length, float thickness, float degrees, uint32_t colour)
{
    const float c = std::cos(degrees * 3.14159265f / 180.0f), s = std::sin(degrees * 3.14159265f / 180.0f);
    const float reach = length / 2 + thickness;
    for (int y = std::max(0, int(cy - reach)); y < std::min(p.height, int(cy + reach)); ++y)
        for (int x = std::max(0, int(cx - reach)); x < std::min(p.width, int(cx + reach)); ++x)
        {
            const float u = (float(x) - cx) * c + (float(y) - cy) * s, v = -(float(x) - cx) * s + (float(y) - cy) * c;
            const float d = RoundedBox(u, v, -length / 2, -thickness / 2, length / 2, thickness / 2, 3.0f);
            if (d >= 0.5f)
                continue;
            const bool grain = int(std::fabs(v) * 0.5f + std::fabs(u) * 0.02f) % 3 == 0;
            p.Blend(x, y, Mix(0xFF000000u | colour, 0xFF201008u, grain ? 0.25f : 0.05f), std::min(1.0f, 0.5f - d));
        }
}

void SceneFish(Picture& p, float cx, float cy, float size, bool left, uint32_t colour)
{
    for (int y = int(cy - size); y <= int(cy + size); ++y)
        for (int x = int(cx - size * 2); x <= int(cx + size * 2); ++x)
        {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                continue;
            const float u = (left ? cx - float(x) : float(x) - cx) / size, v = (float(y) - cy) / size;
            const bool body = (u * u) / 2.2f + v * v * 2.0f < 1.0f;
            const bool tail = u < -1.2f && u > -2.0f && std::fabs(v) < (-1.2f - u) * 0.8f;
            if (body || tail)
                p.Blend(x, y, Mix(0xFF000000u | colour, 0xFFFFFFFFu, std::max(0.0f, v) * 0.5f), 0.9f);
            if (u > 0.8f && u < 1.0f && v > -0.25f && v < -0.05f)
                p.Blend(x, y, 0xFF101010u, 1.0f);
        }
}

void SmallShell(Picture& p, float cx, float cy, float r, uint32_t colour)
{
    for (int y = int(cy - r); y <= int(cy + r * 0.4f); ++y)
        for (int x = int(cx - r); x <= int(cx + r); ++x)
        {
            if (x < 0 || y < 0 || x >= p.width || y >= p.height)
                continue;
            const float dx = float(x) - cx, dy = float(y) - cy;
            if (dx * dx + dy * dy > r * r || dy > r * 0.3f)
                continue;
            const bool rib = int((std::atan2(dy, dx) + 4.0f) * 6.0f) % 2 == 0;
            p.Blend(x, y, Mix(0xFF000000u | colour, 0xFF604030u, rib ? 0.25f : 0.0f), 1.0f);
        }
}

Picture BackScene(const LevelDesign& d)
{
    Picture p(1024, 768);
    for (int y = 0; y < 768; ++y)
    {
        const uint32_t row = Mix(0xFF000000u | d.top, 0xFF000000u | d.bottom, float(y) / 767.0f);
        for (int x = 0; x < 1024; ++x)
        {
            const float n = ValueNoise(d.seed, float(x), float(y), 40.0f);
            const float ray = std::max(0.0f, std::sin(float(x) * 0.012f + float(y) * 0.004f + float(d.seed)) - 0.7f);
            p.Set(x, y, Mix(Mix(row, 0xFF000000u, 0.15f * n), 0xFFFFFFF0u, ray * 0.35f * (1.0f - float(y) / 768.0f)));
        }
    }
    Random random(d.seed + 5);
    // The floor: sand rising in dunes, rippled by the current and grainy, with pebbles. The dune's
    // crest catches the light; the sand darkens into the slope behind it and lightens nearer the front.
    for (int x = 0; x < 1024; ++x)
    {
        const float top = 520.0f + 40.0f * std::sin(float(x) * 0.008f + float(d.seed)) +
                          20.0f * std::sin(float(x) * 0.027f);
        for (int y = int(top); y < 768; ++y)
        {
            const float depth = float(y) - top, near = (float(y) - 500.0f) / 268.0f;
            const float patch = Fbm(d.seed + 2, float(x), float(y), 90.0f, 3);
            const float warp = Fbm(d.seed + 4, float(x), float(y), 70.0f, 2);
            // Ripples lie across the view, closer together far away, bent by the current.
            const float phase = float(x) * 0.05f + float(y) * (0.28f - 0.12f * near) + 9.0f * warp;
            const float ripple = std::sin(phase), slope = std::cos(phase);
            float shade = 0.82f + 0.16f * near + 0.2f * (patch - 0.5f);
            shade += 0.07f * ripple + 0.05f * std::max(0.0f, slope) * ripple;
            shade -= 0.18f * std::exp(-depth / 26.0f) * std::min(1.0f, depth / 5.0f);
            shade += 0.16f * std::max(0.0f, 1.0f - depth / 4.0f);
            const float grain = Grain(d.seed, x, y);
            shade += 0.12f * (grain - 0.5f);
            uint32_t c = Scale(Mix(0xFFD6BE8Cu, 0xFFC09A6Au, patch), shade);
            if (grain > 0.993f)
                c = Mix(c, 0xFF5A4A38u, 0.6f);
            else if (grain < 0.006f)
                c = Mix(c, 0xFFFFF6E0u, 0.7f);
            p.Blend(x, y, c, std::min(1.0f, (float(y) + 1.0f - top)));
        }
    }
    Random pebbles(d.seed + 77);
    for (int i = 0; i < 40; ++i)
    {
        const float px = pebbles.Range(0, 1024), py = pebbles.Range(600, 760), r = pebbles.Range(3.0f, 7.5f);
        RockShadow(p, px, py, r, r * 0.7f);
        Rock(p, px, py, r, r * 0.7f, Mix(0xFFB0A08Au, 0xFF8A8A92u, pebbles.Unit()), d.seed + 200 + uint32_t(i));
    }
    const bool wreck = d.id == "Level_Wreck", gold = d.id == "Level_Treasure";
    // Far rocks and reef, then the wreck's hull or the vault's chests, then plants, shells and fish.
    for (int i = 0; i < 9; ++i)
    {
        // Drawn last to first, as the rocks have always stood.
        const float ry = random.Range(40, 90), rx = random.Range(60, 140);
        const float y = random.Range(430, 600), x = random.Range(0, 1024);
        RockShadow(p, x, y, rx, ry);
        Rock(p, x, y, rx, ry, Mix(0xFF000000u | d.bottom, 0xFF8A8C90u, 0.55f), d.seed + 10 + uint32_t(i));
    }
    if (wreck)
        for (int i = 0; i < 7; ++i)
            Plank(p, 300 + 70.0f * float(i), 420 + 25.0f * std::sin(float(i)), 260, 36, -60 + 18.0f * float(i),
                  0x6A4A2A);
    if (gold)
        for (int i = 0; i < 5; ++i)
            Plank(p, random.Range(80, 940), random.Range(480, 600), 150, 70, random.Range(-10, 10), 0x8A5A20);
    for (int i = 0; i < 14; ++i)
    {
        const float x = random.Range(0, 1024);
        Frond(p, x, 640, random.Range(120, 330), random.Range(-80, 80), random.Range(5, 10),
              Mix(0xFF2A8A3Au, 0xFF6A9A2Au, random.Unit()));
    }
    for (int i = 0; i < 10; ++i)
        SmallShell(p, random.Range(20, 1000), random.Range(560, 700), random.Range(8, 16),
                   Mix(0xFFF0C0A8u, 0xFFE8E0D0u, random.Unit()));
    for (int i = 0; i < 8; ++i)
        SceneFish(p, random.Range(40, 980), random.Range(60, 420), random.Range(8, 15), random.Unit() < 0.5f,
                  Mix(0xFFE88040u, 0xFF4080D0u, random.Unit()));
    return p;
}

// In front of the items: rocks and fronds that cover an edge of most items (never their middle),
// and sea grass along the floor.
Picture FrontScene(const LevelDesign& d)
{
    Picture p(1024, 768);
    Random random(d.seed + 9);
    for (const PlacedItem& item : d.items)
    {
        const float r = ITEM_PICTURE_SIZE * 0.5f * item.scale;
        const float first = random.Range(0.0f, 6.2832f);
        // One piece over an edge of every item, a second one over another edge of most.
        for (int piece = 0; piece < 2; ++piece)
        {
            if (piece == 1 && random.Unit() < 0.35f)
                break;
            const float angle = first + float(piece) * random.Range(2.0f, 4.2f);
            const float kind = random.Unit();
            const float bx = item.x + std::cos(angle) * r * 1.0f, by = Row(item.y) + std::sin(angle) * r * 1.0f;
            if (kind < 0.45f)
                Rock(p, bx, by, r * 0.75f, r * 0.6f, Mix(0xFF8A8C90u, 0xFF000000u | d.bottom, 0.3f),
                     d.seed + 40 + uint32_t(piece));
            else if (kind < 0.85f)
                Frond(p, bx, Row(item.y) + r * 1.4f, r * 2.6f, (std::cos(angle) > 0 ? 1.0f : -1.0f) * r * 0.5f, 6,
                      Mix(0xFF2A8A3Au, 0xFF6A9A2Au, random.Unit()));
            else
                SceneFish(p, bx, by, r * 0.45f, std::cos(angle) < 0, 0xE8A040);
        }
    }
    // Keep the middle of every item clear, where the scene says the item is.
    for (const PlacedItem& item : d.items)
    {
        const float clear = 11.0f;
        const float row = Row(item.y);
        for (int y = int(row - clear); y <= int(row + clear); ++y)
            for (int x = int(item.x - clear); x <= int(item.x + clear); ++x)
                if (x >= 0 && y >= 0 && x < 1024 && y < 768 && std::hypot(float(x) - item.x, float(y) - row) <= clear)
                    p.At(x, y)[3] = 0;
    }
    return p;
}

Picture Kelp()
{
    Picture p(48, 300);
    Frond(p, 24, 299, 290, 0, 9, 0x3A9A40);
    return p;
}

Picture LightRay()
{
    Picture p(96, 480);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 96; ++x)
        {
            const float t = float(y) / 479.0f;
            const float half = 10.0f + 36.0f * t;
            const float edge = std::max(0.0f, 1.0f - std::fabs(float(x) - 47.5f) / half);
            p.Set(x, y, WithAlpha(0xFFF8D8, uint8_t(210.0f * edge * (1.0f - t))));
        }
    return p;
}

Picture SwingLamp()
{
    Picture p(48, 170);
    for (int y = 0; y < 120; ++y)
        for (int x = 22; x < 26; ++x)
            p.Set(x, y, WithAlpha(0x404040, 255));
    for (int y = 120; y < 170; ++y)
        for (int x = 6; x < 42; ++x)
        {
            const bool frame = x < 10 || x > 37 || y < 124 || y > 165;
            p.Set(x, y, WithAlpha(frame ? 0x3A3A3A : 0xF8D868, 255));
        }
    return p;
}

Picture BubbleVent()
{
    Picture p(48, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x)
        {
            const float dx = (float(x) - 23.5f) / 24.0f, dy = (float(y) - 23.5f) / 20.0f;
            if (dx * dx + dy * dy < 1.0f)
                p.Set(x, y, WithAlpha(dx * dx + dy * dy < 0.2f ? 0x202020 : 0x6A6A70, 255));
        }
    return p;
}

// The complexity file as the level's own scene shows it: for each named object, points of its
// picture that are opaque and not covered by the front of the scene, 4 to 12 of them.
std::string DesignComplexity(const LevelDesign& d, const Picture& front)
{
    std::ostringstream xml;
    xml << "<root>\n";
    const size_t named = d.items.size();
    for (size_t i = 0; i < named; ++i)
    {
        const PlacedItem& item = d.items[i];
        xml << "    <Sprite name=\"" << item.id << "\" complex=\"" << Number(float(i + 1) / float(named + 1)) << "\">\n";
        const Picture picture = ItemDrawing(item.drawing, item.golden, item.scale, item.rotation);
        std::vector<std::pair<int, int>> visible;
        for (int ty = 0; ty < picture.height; ++ty)
            for (int tx = 0; tx < picture.width; ++tx)
            {
                if (picture.At(tx, ty)[3] < 128)
                    continue;
                const int sx = int(item.x) + tx - picture.width / 2, sy = int(Row(item.y)) + ty - picture.height / 2;
                if (sx < 0 || sy < 0 || sx >= 1024 || sy >= int(Row(float(PLAY_BOTTOM))) || front.At(sx, sy)[3] >= 128)
                    continue;
                visible.push_back({tx, ty});
            }
        const size_t k = std::min(visible.size(), size_t(std::max(4, std::min(12, int(visible.size() / 500)))));
        for (size_t j = 0; j < k; ++j)
        {
            const auto& point = visible[(j * visible.size()) / k + (visible.size() / k) / 2];
            xml << "        <PointInTex x=\"" << point.first << "\" y=\"" << point.second << "\"/>\n";
        }
        xml << "    </Sprite>\n";
    }
    xml << "</root>\n";
    return xml.str();
}

std::string DesignLevelFile(const LevelDesign& d, size_t levelIndex)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Level>\n  <Resources>\n    <Textures2D>\n";
    xml << "      <texture2D id=\"ISpyScene_" << d.id << "\" path=\"textures/ispy/scenes/" << d.id << ".jpg\"/>\n";
    xml << "      <texture2D id=\"ISpyFront_" << d.id << "\" path=\"textures/ispy/scenes/" << d.id
        << "_front.png\" alphaLimit=\"128\"/>\n";
    for (const PlacedItem& item : d.items)
        xml << "      <texture2D id=\"" << item.id << "\" path=\"" << ItemTexturePath(item) << ".png\" alphaLimit=\"128\"/>\n";
    if (!d.effectsXml.empty())
        for (const char* id : {"ISpyKelp", "ISpyLightRay", "ISpySwingLamp", "ISpyBubbleVent"})
            xml << "      <texture2D id=\"" << id << "\" path=\"textures/ispy/scenes/" << id << ".png\"/>\n";
    xml << "    </Textures2D>\n  </Resources>\n";
    if (d.groupsXml.empty())
        xml << "  <Groups/>\n";
    else
        xml << "  <Groups>\n" << d.groupsXml << "  </Groups>\n";
    xml << "  <Items>\n";
    xml << "    <Sprite id=\"" << d.id << "_scene\" texture=\"ISpyScene_" << d.id << "\" x=\"0\" y=\"0\"/>\n";
    for (const PlacedItem& item : d.items)
    {
        // Other names, motion or hover effect, shadows and overlays (ISpyLevelExtras.cpp).
        const ItemExtras extras = LevelItemExtras(d.id, item.id, item.name, int(item.x), int(item.y), item.scale);
        xml << extras.before;
        xml << "    <Sprite id=\"" << item.id << "\" name=\"" << XmlEscape(item.name) << "\" texture=\"" << item.id
            << "\" x=\"" << int(item.x) << "\" y=\"" << int(item.y) << "\"";
        if (!item.group.empty())
            xml << " group=\"" << item.group << "\"";
        if (item.tint != 0xFFFFFF)
        {
            char colour[16];
            std::snprintf(colour, sizeof(colour), "#%06X", unsigned(item.tint));
            xml << " color=\"" << colour << "\"";
        }
        xml << ">\n      <text0 value=\"" << XmlEscape(item.name) << "\"/>\n";
        for (const std::string& other : extras.otherNames)
            xml << "      <text0 value=\"" << XmlEscape(other) << "\"/>\n";
        xml << "      <text1 value=\"" << XmlEscape(item.name) << "\"/>\n";
        for (const std::string& other : extras.otherNames)
            xml << "      <text1 value=\"" << XmlEscape(other) << "\"/>\n";
        if (!extras.attributes.empty())
            xml << "      " << extras.attributes << "\n";
        xml << "    </Sprite>\n" << extras.after;
    }
    xml << d.effectsXml;
    xml << "    <Sprite id=\"" << d.id << "_front\" texture=\"ISpyFront_" << d.id << "\" x=\"0\" y=\"0\"/>\n";
    xml << "  </Items>\n" << FishesXml(levelIndex) << "</Level>\n";
    return xml.str();
}

// The frame of the playing area for the levels whose complexity file the game computes: opaque
// over the bottom panel.
Picture ComplexFrame()
{
    Picture p(1024, 768);
    for (int y = int(Row(float(PLAY_BOTTOM))); y < 768; ++y)
        for (int x = 0; x < 1024; ++x)
            p.Set(x, y, WithAlpha(0x000000, 255));
    return p;
}
// ---- end of hidden-object levels and scenes ----
} // namespace

void WriteISpyContent(Output& out)
{
    WritePanelPictures(out);
    std::ostringstream list;
    list << "<?xml version=\"1.0\"?>\n<Levels>\n  <LevelMap>\n";
    std::ostringstream variants;
    const std::vector<LevelDesign> designs = LevelDesigns();
    for (size_t levelIndex = 0; levelIndex < designs.size(); ++levelIndex)
    {
        const LevelDesign& d = designs[levelIndex];
        std::vector<std::string> written;
        for (const PlacedItem& item : d.items)
        {
            if (std::find(written.begin(), written.end(), item.id) != written.end())
                continue;
            written.push_back(item.id);
            WritePng(out, ItemTexturePath(item), ItemDrawing(item.drawing, item.golden, item.scale, item.rotation));
            TextureEntries().push_back({item.id, ItemTexturePath(item), "ISpy", true});
        }
        const Picture front = FrontScene(d);
        out.Write("textures/ispy/scenes/" + d.id + ".jpg", EncodeJpeg(BackScene(d), 88));
        WritePng(out, "textures/ispy/scenes/" + d.id + "_front", front);
        out.Write("ISpy/Levels/" + d.stem + ".xml", DesignLevelFile(d, levelIndex));
        out.Write("ISpy/Levels/complex/" + d.stem + "_complex.xml", DesignComplexity(d, front));
        list << "    <level id=\"" << d.id << "\" path=\"ISpy/Levels/" << d.stem << ".xml\" soundFile=\"ISpy/Sounds/"
             << d.stem << "_ambience.ini\" musicFile=\"Theme\"";
        if (d.bonus)
            list << " bonus=\"true\"";
        if (d.needComplex)
            list << " needComplex=\"true\"";
        list << "/>\n";
        // The player's level pool names the levels by their ids: each is its own variant, and the
        // gold rush plays the treasure vault.
        if (d.id != "Level_Treasure")
            variants << "    <Level id=\"" << d.id << "\" first=\"" << d.id << "\" second=\"" << d.id
                     << "\" goldrush=\"Level_Treasure\"/>\n";
        out.Write("ISpy/Sounds/" + d.stem + "_ambience.ini", "[bubbles]\nsound=Bubble\n");
    }
    WritePng(out, "textures/ispy/scenes/ISpyKelp", Kelp());
    WritePng(out, "textures/ispy/scenes/ISpyLightRay", LightRay());
    WritePng(out, "textures/ispy/scenes/ISpySwingLamp", SwingLamp());
    WritePng(out, "textures/ispy/scenes/ISpyBubbleVent", BubbleVent());
    WritePng(out, "textures/ispy/interface/ComplexFrame", ComplexFrame());
    // The start popup's mode icons.
    Picture silhouette = ItemDrawing("Anchor");
    for (size_t i = 0; i < silhouette.rgba.size(); i += 4)
        silhouette.rgba[i] = silhouette.rgba[i + 1] = silhouette.rgba[i + 2] = 0x18;
    const std::pair<const char*, Picture> icons[] = {{"ISpyModeIcon_goldrush", ItemDrawing("Crown", true)},
                                                     {"ISpyModeIcon_diver", ItemDrawing("Helmet")},
                                                     {"ISpyModeIcon_silhouette", silhouette},
                                                     {"ISpyModeIcon_dark", ItemDrawing("Lantern")}};
    for (const auto& icon : icons)
    {
        const std::string path = std::string("textures/ispy/ui/") + icon.first;
        WritePng(out, path, icon.second);
        TextureEntries().push_back({icon.first, path, "ISpy", false});
    }
    list << "  </LevelMap>\n  <LevelVariant>\n" << variants.str() << "  </LevelVariant>\n</Levels>\n";
    out.Write("Levels.xml", list.str());
}

} // namespace Content
