// How some pictures of the data set look where a player must tell things apart: each tank
// background's preview is a small picture of that tank (its own scenery, not plain water), and the
// trophies' texts stay readable when a trophy not won draws them at half strength.
#include "ContentPaths.h"
#include "render/Image.h"
#include "resources/ImageLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>

namespace
{
struct Rgb
{
    float r = 0, g = 0, b = 0;
};

// Relative luminance of an sRGB colour with channels 0..255.
float Luminance(const Rgb& c)
{
    const auto linear = [](float v)
    {
        v /= 255.0f;
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float Contrast(const Rgb& a, const Rgb& b)
{
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Row y counted from the top; pixels are stored bottom row first, blue first.
Rgb PixelAt(const Render::Image& image, int x, int y)
{
    const size_t at = (size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * image.bytesPerPixel;
    return {float(image.pixels[at + 2]), float(image.pixels[at + 1]), float(image.pixels[at])};
}

uint8_t AlphaAt(const Render::Image& image, int x, int y)
{
    if (image.bytesPerPixel < 4)
        return 255;
    return image.pixels[(size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 4 + 3];
}

// Mean colour of the rows from top (inclusive) to bottom (exclusive), as fractions of the height.
Rgb MeanColour(const Render::Image& image, float top, float bottom)
{
    Rgb sum;
    int count = 0;
    for (int y = int(top * float(image.height)); y < int(bottom * float(image.height)); ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const Rgb c = PixelAt(image, x, y);
            sum.r += c.r;
            sum.g += c.g;
            sum.b += c.b;
            ++count;
        }
    return {sum.r / float(count), sum.g / float(count), sum.b / float(count)};
}

float Distance(const Rgb& a, const Rgb& b)
{
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Mean colour step between neighbours along the rows: near 0 for plain water, higher where shapes
// stand against it.
float Detail(const Render::Image& image, float top, float bottom)
{
    double sum = 0.0;
    int count = 0;
    for (int y = int(top * float(image.height)); y < int(bottom * float(image.height)); ++y)
        for (int x = 0; x + 1 < image.width; ++x)
        {
            sum += Distance(PixelAt(image, x + 1, y), PixelAt(image, x, y));
            ++count;
        }
    return float(sum / count);
}

std::map<std::string, std::string> TexturePaths()
{
    std::map<std::string, std::string> paths;
    const auto ids = ContentTest::AttributeList("resources/Textures.xml", "Textures", "texture", "id");
    const auto files = ContentTest::AttributeList("resources/Textures.xml", "Textures", "texture", "path");
    for (size_t i = 0; i < ids.size() && i < files.size(); ++i)
        paths[ids[i]] = files[i];
    return paths;
}

struct Background
{
    std::string name, preview, wall;
};

// The purchasable backgrounds with their preview and the wall of their scene.
std::vector<Background> Backgrounds()
{
    std::string text = ContentTest::ReadData("ISpyTankBackgrounds.xml");
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    std::vector<Background> result;
    const auto* root = document.first_node("TankBackgrounds");
    const auto* list = root ? root->first_node("BackgroundsList") : nullptr;
    for (auto* e = list ? list->first_node("Background") : nullptr; e; e = e->next_sibling("Background"))
    {
        Background b{e->first_attribute("name")->value(), e->first_attribute("previewTextureId")->value(), ""};
        const auto* scene = root->first_node(b.name.c_str());
        const auto* back = scene ? scene->first_node("DefaultBackground") : nullptr;
        for (auto* s = back ? back->first_node("Sprite") : nullptr; s; s = s->next_sibling("Sprite"))
            if (std::string(s->first_attribute("name")->value()) == "Wall")
                b.wall = s->first_attribute("texture")->value();
        result.push_back(b);
    }
    return result;
}

Render::Image Load(const std::map<std::string, std::string>& paths, const std::string& id)
{
    Render::Image image;
    const auto found = paths.find(id);
    if (found != paths.end())
        image.Read(ContentTest::DataPath(found->second));
    return image;
}

TEST(ContentLooksTest, EachBackgroundPreviewIsASmallPictureOfItsOwnTank)
{
    Render::InstallImageReaders();
    const std::map<std::string, std::string> paths = TexturePaths();
    const std::vector<Background> backgrounds = Backgrounds();
    ASSERT_GE(backgrounds.size(), 2u);
    std::vector<Rgb> scenery;
    for (const Background& b : backgrounds)
    {
        SCOPED_TRACE(b.name);
        const Render::Image preview = Load(paths, b.preview), wall = Load(paths, b.wall);
        ASSERT_TRUE(preview.HasPixels()) << b.preview;
        ASSERT_TRUE(wall.HasPixels()) << b.wall;
        // The size the tank scales by 1024 / 300 while it changes backgrounds.
        EXPECT_EQ(300, preview.width);
        EXPECT_EQ(225, preview.height);
        // Drawn from the same picture as the tank: the water above matches the wall's.
        EXPECT_LT(Distance(MeanColour(preview, 0.0f, 0.3f), MeanColour(wall, 0.0f, 0.3f)), 24.0f);
        // Between the surface and the floor stand the background's own shapes, not plain water.
        // (Water over sand shrunk to this size gives about 2, the canyon and the reef 7 to 9.)
        EXPECT_GT(Detail(preview, 0.35f, 0.8f), 4.0f);
        // The floor sprite is in the picture: its bottom is not the wall's.
        EXPECT_GT(Distance(MeanColour(preview, 0.86f, 0.94f), MeanColour(wall, 0.86f, 0.94f)), 30.0f);
        scenery.push_back(MeanColour(preview, 0.35f, 1.0f));
    }
    // A player choosing sees two different places.
    for (size_t i = 0; i < scenery.size(); ++i)
        for (size_t j = i + 1; j < scenery.size(); ++j)
            EXPECT_GT(Distance(scenery[i], scenery[j]), 60.0f) << backgrounds[i].name << " " << backgrounds[j].name;
}

// The font each of the trophies' name and description texts is printed in.
std::set<std::string> TrophyFonts(const char* kind)
{
    const std::string text = ContentTest::ReadData("text/Texts.xml");
    const std::regex row(std::string("<text:p>Achievement[0-9]+") + kind +
                         "[0-9]?</text:p></table:table-cell><table:table-cell[^>]*><text:p>font=([A-Za-z0-9_]+)");
    std::set<std::string> fonts;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it)
        fonts.insert((*it)[1]);
    return fonts;
}

// The letters' fill and what lies right round them, with the font drawn at the given strength over
// the page: the median colours of the opaque light and opaque dark pixels of the font picture.
std::pair<Rgb, Rgb> FillAndSurround(const Render::Image& font, const Rgb& page, float strength)
{
    std::vector<std::pair<float, Rgb>> opaque;
    for (int y = 0; y < font.height; ++y)
        for (int x = 0; x < font.width; ++x)
            if (AlphaAt(font, x, y) == 255)
            {
                const Rgb c = PixelAt(font, x, y);
                const Rgb drawn{c.r * strength + page.r * (1.0f - strength), c.g * strength + page.g * (1.0f - strength),
                                c.b * strength + page.b * (1.0f - strength)};
                opaque.push_back({Luminance(c), drawn});
            }
    std::sort(opaque.begin(), opaque.end(),
              [](const std::pair<float, Rgb>& a, const std::pair<float, Rgb>& b) { return a.first < b.first; });
    std::vector<Rgb> dark, light;
    for (const auto& p : opaque)
        (p.first < 0.2f ? dark : light).push_back(p.second);
    if (dark.empty() || light.empty())
        return {page, page};
    return {light[light.size() / 2], dark[dark.size() / 2]};
}

TEST(ContentLooksTest, TrophyTextsStayReadableAtHalfStrength)
{
    Render::InstallImageReaders();
    // The page the trophies are drawn on, its lighter bands, and the strength of a trophy not won.
    const Rgb page{30, 135, 205}, band{61, 156, 214};
    const std::set<std::string> descriptions = TrophyFonts("Description"), names = TrophyFonts("Name");
    ASSERT_FALSE(descriptions.empty());
    ASSERT_FALSE(names.empty());
    struct Case
    {
        std::set<std::string> fonts;
        float least; // 4.5 for body text, 3 for the large bold names
    };
    for (const Case& c : {Case{descriptions, 4.5f}, Case{names, 3.0f}})
        for (const std::string& font : c.fonts)
            for (const Rgb& under : {page, band})
            {
                SCOPED_TRACE(font);
                Render::Image image;
                image.Read(ContentTest::DataPath("font/" + font));
                ASSERT_TRUE(image.HasPixels());
                ASSERT_EQ(4, image.bytesPerPixel);
                const auto won = FillAndSurround(image, under, 1.0f);
                const auto notWon = FillAndSurround(image, under, 0.5f);
                EXPECT_GE(Contrast(won.first, won.second), c.least);
                EXPECT_GE(Contrast(notWon.first, notWon.second), c.least);
                // Still plainly fainter than a trophy won.
                EXPECT_LT(Luminance(notWon.first), Luminance(won.first) * 0.8f);
            }
}
} // namespace

namespace
{
struct SceneLevel
{
    std::string id, back, front;
    std::vector<std::pair<int, int>> items; // centres, y up
};

// The hidden-object levels of the level list, with their scene pictures and named items.
std::vector<SceneLevel> SceneLevels()
{
    std::vector<std::string> paths;
    std::string list = ContentTest::ReadData("Levels.xml");
    rapidxml::xml_document<char> listDocument;
    listDocument.parse<0>(&list[0]);
    const auto* levelsNode = listDocument.first_node("Levels");
    const auto* map = levelsNode ? levelsNode->first_node("LevelMap") : nullptr;
    for (auto* e = map ? map->first_node("level") : nullptr; e; e = e->next_sibling("level"))
        if (const auto* a = e->first_attribute("path"))
            paths.push_back(a->value());
    std::vector<SceneLevel> levels;
    for (const std::string& path : paths)
    {
        std::string text = ContentTest::ReadData(path);
        rapidxml::xml_document<char> document;
        document.parse<0>(&text[0]);
        const auto* root = document.first_node("Level");
        if (!root)
            continue;
        SceneLevel level;
        level.id = path;
        const auto* resources = root->first_node("Resources");
        const auto* textures = resources ? resources->first_node("Textures2D") : nullptr;
        for (auto* t = textures ? textures->first_node("texture2D") : nullptr; t; t = t->next_sibling("texture2D"))
        {
            const std::string id = t->first_attribute("id")->value();
            if (id.rfind("ISpyScene_", 0) == 0)
                level.back = t->first_attribute("path")->value();
            if (id.rfind("ISpyFront_", 0) == 0)
                level.front = t->first_attribute("path")->value();
        }
        const auto* items = root->first_node("Items");
        for (auto* s = items ? items->first_node("Sprite") : nullptr; s; s = s->next_sibling("Sprite"))
            if (s->first_attribute("name") && s->first_attribute("x") && s->first_attribute("y"))
                level.items.push_back({std::atoi(s->first_attribute("x")->value()), std::atoi(s->first_attribute("y")->value())});
        levels.push_back(level);
    }
    return levels;
}

// The white mark of an arrow button, along its middle band of rows: how far it reaches to the left
// and to the right of the picture's middle. An arrow points the way it reaches further (its tip).
int ArrowDirection(const Render::Image& image)
{
    int left = image.width, right = -1;
    for (int y = image.height * 2 / 5; y < image.height * 3 / 5; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            const Rgb c = PixelAt(image, x, y);
            if (AlphaAt(image, x, y) > 200 && std::min(c.r, std::min(c.g, c.b)) >= 205.0f)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    if (right < 0)
        return 0;
    const float middle = float(image.width) / 2.0f;
    return (middle - float(left)) > (float(right + 1) - middle) ? -1 : 1;
}

// The concept-art navigator's arrows point back and on in every look, the inactive one that the
// first and the last page show too.
TEST(ContentLooksTest, TheConceptArtArrowsPointTheirWayInEveryLook)
{
    Render::InstallImageReaders();
    const std::map<std::string, std::string> paths = TexturePaths();
    std::string text = ContentTest::ReadData("Extras_GUI.xml");
    ASSERT_FALSE(text.empty());
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    const rapidxml::xml_node<char>* navigator = nullptr;
    for (auto* layer = document.first_node("GUI")->first_node("Layer"); layer && !navigator;
         layer = layer->next_sibling("Layer"))
        if (auto* controls = layer->first_node("Controls"))
            if (auto* widget = controls->first_node("ConceptArtWidget"))
                navigator = widget->first_node("Navigator");
    ASSERT_NE(navigator, nullptr);
    const struct
    {
        const char* button;
        int direction;
    } arrows[] = {{"ButtonPrev", -1}, {"ButtonNext", 1}};
    for (const auto& arrow : arrows)
    {
        const auto* element = navigator->first_node(arrow.button);
        ASSERT_NE(element, nullptr) << arrow.button;
        for (const char* look : {"textureDefaultId", "textureHoverId", "textureClickId", "textureInactiveId"})
        {
            const auto* attribute = element->first_attribute(look);
            ASSERT_NE(attribute, nullptr) << arrow.button << " " << look;
            const Render::Image image = Load(paths, attribute->value());
            ASSERT_GT(image.width, 0) << attribute->value();
            EXPECT_EQ(ArrowDirection(image), arrow.direction) << arrow.button << " " << look << " " << attribute->value();
        }
    }
}
} // namespace

// The rocks and fronds in front of the items cover their edges, never the middle the player (and
// the drivers) click; the floor is sand with a grain, not smooth blotches of one colour.
TEST(ContentLooksTest, HiddenObjectScenesLeaveEachItemsMiddleClearOnAGrainyFloor)
{
    Render::InstallImageReaders();
    const std::vector<SceneLevel> levels = SceneLevels();
    ASSERT_GE(levels.size(), 4u);
    for (const SceneLevel& level : levels)
    {
        SCOPED_TRACE(level.id);
        Render::Image front, back;
        front.Read(ContentTest::DataPath(level.front));
        back.Read(ContentTest::DataPath(level.back));
        ASSERT_TRUE(front.HasPixels());
        ASSERT_TRUE(back.HasPixels());
        ASSERT_EQ(768, front.height);
        ASSERT_FALSE(level.items.empty());
        for (const auto& item : level.items)
            for (int dy = -6; dy <= 6; dy += 6)
                for (int dx = -6; dx <= 6; dx += 6)
                    EXPECT_EQ(0, AlphaAt(front, item.first + dx, 767 - item.second + dy))
                        << item.first << ", " << item.second;
        // Some of the front is soft: its rocks' edges fade over a pixel or two.
        int solid = 0, soft = 0;
        for (int y = 0; y < front.height; ++y)
            for (int x = 0; x < front.width; ++x)
            {
                const uint8_t a = AlphaAt(front, x, y);
                solid += a == 255 ? 1 : 0;
                soft += a > 0 && a < 255 ? 1 : 0;
            }
        ASSERT_GT(solid, 0);
        EXPECT_GT(float(soft) / float(solid), 0.03f);
        // The bottom rows are sand: neighbours differ by the grain.
        EXPECT_GT(Detail(back, 0.93f, 0.99f), 9.0f);
    }
}
