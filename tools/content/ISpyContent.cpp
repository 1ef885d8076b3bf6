// The hidden-object mode's data: the pictures of the items to find and of the screen's panels,
// one level file and one object complexity file per level of the catalogue, and the level list.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>

#include <cctype>
#include <cmath>
#include <sstream>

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
const uint32_t ITEM_COLOURS[] = {0xE8C040, 0xD05A4A, 0x5AB0E0, 0x70D070, 0xC070E0, 0xF09040};
constexpr int ITEM_SIZE = 64;

std::string Stem(const LevelSpec& level)
{
    std::string name = level.id;
    const std::string prefix = "Level_";
    if (name.compare(0, prefix.size(), prefix) == 0)
        name = name.substr(prefix.size());
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// A filled shape with a dark rim: 0 disc, 1 diamond, 2 square, 3 triangle, 4 bar, 5 cross.
bool Inside(int shape, float x, float y, float r)
{
    const float ax = std::fabs(x), ay = std::fabs(y);
    switch (shape % 6)
    {
    case 0:
        return x * x + y * y <= r * r;
    case 1:
        return ax + ay <= r;
    case 2:
        return ax <= r * 0.8f && ay <= r * 0.8f;
    case 3:
        return y >= -r * 0.8f && ax <= (r * 0.8f - y) * 0.6f && y <= r * 0.8f;
    case 4:
        return ax <= r * 0.9f && ay <= r * 0.55f;
    default:
        return (ax <= r * 0.3f && ay <= r) || (ay <= r * 0.3f && ax <= r);
    }
}

Picture ItemPicture(int shape, uint32_t colour)
{
    Picture p(ITEM_SIZE, ITEM_SIZE);
    const float half = ITEM_SIZE / 2.0f, r = half - 3.0f;
    for (int y = 0; y < ITEM_SIZE; ++y)
        for (int x = 0; x < ITEM_SIZE; ++x)
        {
            const float fx = x + 0.5f - half, fy = y + 0.5f - half;
            if (Inside(shape, fx, fy, r))
            {
                const bool rim = !Inside(shape, fx, fy, r - 3.0f);
                const float shade = 0.75f + 0.25f * (1.0f - (fy + half) / ITEM_SIZE);
                const uint32_t c = rim ? 0x202020u : Mix(0xFF000000u | colour, 0xFFFFFFFFu, 0.3f * shade) & 0xFFFFFF;
                p.Set(x, y, 0xFF000000u | c);
            }
        }
    return p;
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

// The level file: its textures, no groups, the scene picture, the items at their places and the
// flocks.
std::string LevelFile(const LevelSpec& level, size_t levelIndex)
{
    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<Level>\n  <Resources>\n    <Textures2D>\n";
    xml << "      <texture2D id=\"ISpy_" << level.id << "\" path=\"textures/ispy/" << level.id << ".jpg\"/>\n";
    for (size_t i = 0; i < level.items.size(); ++i)
        xml << "      <texture2D id=\"" << ItemId(level, i) << "\" path=\"textures/ispy/items/" << ItemId(level, i)
            << ".png\" alphaLimit=\"128\"/>\n";
    xml << "    </Textures2D>\n  </Resources>\n  <Groups/>\n  <Items>\n";
    xml << "    <Sprite id=\"" << level.id << "_scene\" texture=\"ISpy_" << level.id << "\" x=\"0\" y=\"0\"/>\n";
    for (size_t i = 0; i < level.items.size(); ++i)
    {
        const ItemPlace& place = PLACES[i % 6];
        xml << "    <Sprite id=\"" << ItemId(level, i) << "\" name=\"" << XmlEscape(level.items[i]) << "\" texture=\""
            << ItemId(level, i) << "\" x=\"" << place.x << "\" y=\"" << place.y << "\">\n"
            << "      <text0 value=\"" << XmlEscape(level.items[i]) << "\"/>\n"
            << "      <text1 value=\"" << XmlEscape(level.items[i]) << "\"/>\n    </Sprite>\n";
    }
    xml << "  </Items>\n" << FishesXml(levelIndex) << "</Level>\n";
    return xml.str();
}

// The complexity file of a level whose items all stand free on the playing area: every item is
// visible wherever it is opaque; its points are the centre and the four middles of its sides.
std::string ComplexityFile(const LevelSpec& level)
{
    std::ostringstream xml;
    xml << "<root>\n";
    const size_t named = level.items.size();
    for (size_t i = 0; i < named; ++i)
    {
        xml << "    <Sprite name=\"" << ItemId(level, i) << "\" complex=\"" << Number(float(i + 1) / float(named + 1))
            << "\">\n";
        const int c = ITEM_SIZE / 2, d = ITEM_SIZE / 5;
        const int points[5][2] = {{c, c}, {c - d, c}, {c + d, c}, {c, c - d}, {c, c + d}};
        for (const auto& point : points)
            xml << "        <PointInTex x=\"" << point[0] << "\" y=\"" << point[1] << "\"/>\n";
        xml << "    </Sprite>\n";
    }
    xml << "</root>\n";
    return xml.str();
}
} // namespace

void WriteISpyContent(Output& out)
{
    WritePanelPictures(out);
    std::ostringstream list;
    list << "<?xml version=\"1.0\"?>\n<Levels>\n  <LevelMap>\n";
    std::ostringstream variants;
    for (size_t levelIndex = 0; levelIndex < Levels().size(); ++levelIndex)
    {
        const LevelSpec& level = Levels()[levelIndex];
        for (size_t i = 0; i < level.items.size(); ++i)
        {
            const std::string path = "textures/ispy/items/" + ItemId(level, i);
            WritePng(out, path, ItemPicture(int(i), ITEM_COLOURS[i % 6]));
            TextureEntries().push_back({ItemId(level, i), path, "ISpy", true});
        }
        const std::string stem = Stem(level);
        out.Write("ISpy/Levels/" + stem + ".xml", LevelFile(level, levelIndex));
        out.Write("ISpy/Levels/complex/" + stem + "_complex.xml", ComplexityFile(level));
        list << "    <level id=\"" << level.id << "\" path=\"ISpy/Levels/" << stem << ".xml\" soundFile=\"ISpy/Sounds/"
             << stem << "_ambience.ini\" musicFile=\"Theme\"/>\n";
        variants << "    <Level id=\"" << level.displayName << "\" first=\"" << level.id << "\" second=\"" << level.id
                 << "\"/>\n";
        out.Write("ISpy/Sounds/" + stem + "_ambience.ini", "[bubbles]\nsound=Bubble\n");
    }
    list << "  </LevelMap>\n  <LevelVariant>\n" << variants.str() << "  </LevelVariant>\n</Levels>\n";
    out.Write("Levels.xml", list.str());
}

} // namespace Content
