// Every picture of the data set decodes through the engine's image readers: each texture of the
// resource descriptions (as a file, a colour + alpha JPEG pair, or a frame of its atlas), the
// splashes, and the atlas frames inside the atlas.
#include "ContentPaths.h"
#include "Core/Log.h"
#include "render/Image.h"
#include "resources/ImageLoader.h"
#include "resources/TextureSheet.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace
{
struct Described
{
    std::string id, path, group;
};

std::vector<Described> DescribedTextures()
{
    std::string text = ContentTest::ReadData("resources/Textures.xml");
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    std::vector<Described> result;
    const auto* root = document.first_node("Resources");
    for (auto* s = root->first_node("Textures"); s; s = s->next_sibling("Textures"))
        for (auto* e = s->first_node("texture"); e; e = e->next_sibling("texture"))
            result.push_back({e->first_attribute("id")->value(), e->first_attribute("path")->value(),
                              s->first_attribute("group")->value()});
    return result;
}

TEST(ContentPicturesTest, EveryDescribedTextureLoads)
{
    Render::InstallImageReaders();
    TestSupport::LogCapture log;
    const std::string sheetPath = ContentTest::AttributeList("resources/Textures.xml", "Sheets", "sheet", "path").at(0);
    const std::string framesPath = ContentTest::AttributeList("resources/Textures.xml", "Sheets", "sheet", "xml").at(0);
    Render::TextureSheet sheet;
    sheet.ReadFrames(ContentTest::DataPath(framesPath));
    ASSERT_GT(sheet.GetFrameCount(), 30);

    Render::Image atlas;
    atlas.Read(ContentTest::DataPath(sheetPath));
    ASSERT_TRUE(atlas.HasPixels());
    EXPECT_TRUE(atlas.hasAlpha);

    const std::vector<Described> textures = DescribedTextures();
    ASSERT_GT(textures.size(), 60u);
    int files = 0, frames = 0;
    for (const Described& t : textures)
    {
        SCOPED_TRACE(t.id + " " + t.path);
        if (t.group == "Gui")
        {
            // Frames are named by their path relative to the data folder, compared without case.
            EXPECT_TRUE(sheet.HasFrame(t.path));
            ++frames;
            continue;
        }
        Render::Image image;
        image.Read(ContentTest::DataPath(t.path));
        ASSERT_TRUE(image.HasPixels());
        EXPECT_GT(image.width, 8);
        EXPECT_GT(image.height, 8);
        ++files;
    }
    EXPECT_GT(files, 25);
    EXPECT_GT(frames, 30);
    EXPECT_EQ(0u, log.Count("", Log::LEVEL_ERROR)) << log.All();
}

TEST(ContentPicturesTest, PairAndSplashesDecode)
{
    Render::InstallImageReaders();
    // The load screen's tank is a colour + alpha JPEG pair: found as the pair, with its alpha.
    std::string name = ContentTest::DataPath("textures/loadscreen/LoadScreenTank"), alpha;
    Render::ResolveImageFile(name, alpha);
    EXPECT_NE(std::string::npos, name.find("_tb.jpg")) << name;
    EXPECT_NE(std::string::npos, alpha.find("_ta.jpg")) << alpha;
    Render::Image tank;
    tank.Read(ContentTest::DataPath("textures/loadscreen/LoadScreenTank"));
    ASSERT_TRUE(tank.HasPixels());
    EXPECT_TRUE(tank.hasAlpha);
    ASSERT_EQ(4, tank.bytesPerPixel);
    // The corner is outside the tank: transparent; the middle is the glass.
    EXPECT_LT(tank.pixels[3], 16);
    const size_t middle = (size_t(tank.height / 2) * tank.width + tank.width / 2) * 4;
    EXPECT_GT(tank.pixels[middle + 3], 180);

    for (const char* splash : {"fsdata/splash1.jpg", "fsdata/splash2.jpg"})
    {
        SCOPED_TRACE(splash);
        Render::Image image;
        image.Read(ContentTest::DataPath(splash));
        ASSERT_TRUE(image.HasPixels());
        EXPECT_EQ(1024, image.width);
        EXPECT_EQ(768, image.height);
    }
}
} // namespace
