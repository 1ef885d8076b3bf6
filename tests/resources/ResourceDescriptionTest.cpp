#include "RegistryFixtures.h"
#include "resources/PartialTexture.h"
#include "resources/TextureSheet.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using TestSupport::LogCapture;

namespace
{
const char* const FRAMES = R"(<Frames frameWidth="32" frameHeight="32" atlasWidth="0">
  <frame path="ui/Button.png" x="0" y="0" width="32" height="32" innerX="0" innerY="0"/>
  <frame path="ui/star.png" x="32" y="0" width="16" height="16" innerX="8" innerY="8"/>
  <frame path="ui/broken.png" x="32" y="0" width="16"/>
</Frames>)";

std::string ResourcesXml(const std::string& dir)
{
    return R"(<Resources>
  <Sheets>
    <sheet path=")" +
           dir + R"(/atlas.png" xml=")" + dir + R"(/atlas.xml" id="ui"/>
  </Sheets>
  <Textures basePath="ui\" upload="false">
    <texture id="#button" path="button.png"/>
    <texture id="logo" path="logo.png" filter="NEAREST"/>
    <texture id="logoAlias" aliasOf="#logo"/>
    <texture id="noPath"/>
  </Textures>
  <Textures2D>
    <texture2D id="star" path="ui/star.png" alphaLimit="128"/>
  </Textures2D>
  <Fonts>
    <font name="arial" group="Menu" upload="false"/>
  </Fonts>
  <Sounds mode="cache" basePath="snd/" group="Sfx">
    <sample id="splash" path="splash.ogg" mode="stream+cache" volumeMode="music"/>
    <sample id="pop" path="pop.ogg" mode="loud" mix="4" pan="-0.5" pausable="false"/>
  </Sounds>
  <Texture>
    <texture id="lost" path="lost.png"/>
  </Texture>
</Resources>
<Other/>
<Resources>
  <Textures group="Late"><texture id="second" path="second.png"/></Textures>
</Resources>)";
}
} // namespace

TEST_F(RegistryTest, DescriptionFileFillsTheRegistryWithOneTickPerElement)
{
    TestSupport::TempDir dir;
    dir.Write("atlas.xml", FRAMES);
    const std::string path = dir.Write("resources.xml", ResourcesXml(dir.Path()));
    LogCapture log;
    int ticks = 0;
    Registry().SetLoadScreenTick([&] { ++ticks; });

    Registry().LoadDescriptionFile(path);
    Registry().SetLoadScreenTick(nullptr);

    // sheet 1, textures 3 (the alias does not tick), texture2D 1, font 1, samples 2, second file part 1.
    EXPECT_EQ(9, ticks);
    EXPECT_EQ(9, Registry().GetLoadScreenTicks());
    EXPECT_EQ(1u, log.Count("Unknown resource: Texture", Log::LEVEL_WARN));

    auto* button = dynamic_cast<Render::PartialTexture*>(Registry().GetTexture("button", false));
    ASSERT_NE(nullptr, button) << "a sheet frame becomes a partial texture";
    EXPECT_EQ(32, button->GetFrameWidth());
    EXPECT_EQ("ui\\button.png", Registry().Textures().Find("button")->path);
    EXPECT_EQ("ui\\button.png", button->GetPath());

    Render::Texture* logo = Registry().GetTexture("logo", false);
    ASSERT_NE(nullptr, logo);
    EXPECT_EQ(nullptr, dynamic_cast<Render::PartialTexture*>(logo));
    EXPECT_FALSE(logo->IsBilinear());
    EXPECT_EQ(logo, Registry().GetTexture("logoAlias", false));
    EXPECT_FALSE(Registry().Textures().Has("noPath"));
    EXPECT_FALSE(Registry().Textures().Has("lost"));
    EXPECT_TRUE(Registry().Textures().Has("second"));
    EXPECT_EQ("Late", Registry().Textures().Find("second")->group);

    Render::Texture* star = Registry().GetTexture("star", false);
    ASSERT_NE(nullptr, dynamic_cast<Render::PartialTexture*>(star));
    EXPECT_TRUE(star->IsMaskEnabled());
    EXPECT_EQ(128, star->GetAlphaLimit());

    const auto* font = Registry().Textures().Find("arial");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("font/arial", font->path);
    EXPECT_EQ("Menu", font->group);

    ASSERT_EQ(2u, sounds.samples.size());
    EXPECT_EQ("splash", sounds.samples[0].id);
    EXPECT_EQ("snd/splash.ogg", sounds.samples[0].path);
    EXPECT_EQ("Sfx", sounds.samples[0].group);
    EXPECT_EQ(3, sounds.samples[0].mode);
    EXPECT_EQ(1, sounds.samples[0].volumeMode);
    EXPECT_EQ(2, sounds.samples[1].mode) << "an unknown mode word takes the section's";
    EXPECT_EQ(4, sounds.samples[1].mix);
    EXPECT_FLOAT_EQ(-0.5f, sounds.samples[1].pan);
    EXPECT_FALSE(sounds.samples[1].pausable);

    Render::TextureSheet* sheet = Registry().GetSheet("ui", "Common");
    ASSERT_NE(nullptr, sheet);
    EXPECT_EQ(2, sheet->GetFrameCount()) << "a frame without innerY is skipped";
}

TEST_F(RegistryTest, ReloadingADescriptionKeepsTheCountOfAGroupInUse)
{
    TestSupport::TempDir dir;
    const std::string path = dir.Write("a.xml", R"(<Resources><Textures group="Tank" upload="false">
            <texture id="fish" path="fish.png"/></Textures></Resources>)");
    Registry().LoadDescriptionFile(path);
    Registry().AutoUploadGroup("Tank");
    Registry().AutoUploadGroup("Tank");
    dir.Write("a.xml", R"(<Resources><Textures group="Tank" upload="false">
            <texture id="fish" path="fish.png"/><texture id="weed" path="weed.png"/></Textures></Resources>)");
    Registry().LoadDescriptionFile(path);
    EXPECT_EQ(2, TextureCount("Tank"));
    EXPECT_TRUE(IsUploaded("weed")) << "a texture added to a group in use goes to the device at once";
    Registry().AutoReleaseGroup("Tank");
    EXPECT_TRUE(IsUploaded("fish"));
}

TEST_F(RegistryTest, MissingOrMalformedDescriptionChangesNothing)
{
    TestSupport::TempDir dir;
    LogCapture log;
    Registry().LoadDescriptionFile(dir.File("none.xml"));
    EXPECT_TRUE(log.Lines().empty());
    Registry().LoadDescriptionFile(dir.Write("bad.xml", "<Resources><Textures>"));
    EXPECT_EQ(1u, log.Lines().size());
    EXPECT_TRUE(Registry().Textures().Entries().empty());
    EXPECT_EQ(0, Registry().GetLoadScreenTicks());
}

TEST_F(RegistryTest, ShadersSectionIsSkippedWithoutShaderSupport)
{
    TestSupport::TempDir dir;
    Registry().SetShadersSupported(false);
    Registry().LoadDescriptionFile(
        dir.Write("s.xml", R"(<Resources><Shaders><glow id="glow"/></Shaders></Resources>)"));
    Registry().SetShadersSupported(true);
    EXPECT_EQ(0, Registry().GetLoadScreenTicks());
}

TEST(TextureSheetTest, UnnamedFramesFollowCaseInsensitiveNameOrder)
{
    TestSupport::TempDir dir;
    std::string frames = "<Frames>";
    for (int i = 0; i < 12; ++i)
    {
        frames += "<frame x=\"" + std::to_string(i) + "\" y=\"0\" width=\"1\" height=\"1\" innerX=\"0\" innerY=\"0\"/>";
    }
    frames += "<frame path=\"A/Fin.PNG\" x=\"1\" y=\"1\" width=\"1\" height=\"1\" innerX=\"0\" innerY=\"0\"/>";
    frames += "<frame path=\"a/fin.jpg\" x=\"7\" y=\"1\" width=\"1\" height=\"1\" innerX=\"0\" innerY=\"0\"/>";
    frames += "</Frames>";
    Render::TextureSheet sheet;
    sheet.ReadFrames(dir.Write("f.xml", frames));
    EXPECT_EQ(13, sheet.GetFrameCount());
    EXPECT_EQ("10", sheet.GetFrameName(2));
    EXPECT_EQ("9", sheet.GetFrameName(11));
    ASSERT_TRUE(sheet.HasFrame("A/FIN"));
    EXPECT_EQ(7, sheet.FindFrame("a/fin")->x) << "the later frame of the same name wins";
    EXPECT_EQ(nullptr, sheet.GetFrame(-1));
    EXPECT_EQ(nullptr, sheet.GetFrame(sheet.GetFrameCount()));
    EXPECT_EQ(sheet.GetFrame(0), sheet.GetFrame(0));

    Render::TextureSheet empty;
    empty.ReadFrames(dir.Write("g.xml", "<Atlas/>"));
    EXPECT_EQ(0, empty.GetFrameCount());
    EXPECT_EQ(nullptr, empty.GetFrame(0));
}

TEST(PartialTextureTest, FramesMapIntoTheAtlasAndTrimmedPartsShrinkTheRectangle)
{
    Render::Texture atlas(256, 256, 0);
    Render::PartialTexture whole(&atlas, 128, 0, 64, 64, 0, 0, 64, 64, 0, 0);
    FRect rect(0, 64, 0, 64);
    FRect uv(0, 1, 0, 1);
    whole.ScaleRects(rect, uv);
    EXPECT_FLOAT_EQ(0.5f, uv.xStart);
    EXPECT_FLOAT_EQ(0.75f, uv.xEnd);
    EXPECT_FLOAT_EQ(0.75f, uv.yStart);
    EXPECT_FLOAT_EQ(1.0f, uv.yEnd);
    EXPECT_EQ(224, whole.GetMemoryInUse(""));

    Render::PartialTexture trimmed(&atlas, 0, 0, 50, 50, 25, 25, 100, 100, 0, 0);
    FRect screen(0, 100, 0, 100);
    FRect all(0, 1, 0, 1);
    trimmed.ScaleRects(screen, all);
    EXPECT_FLOAT_EQ(25, screen.xStart);
    EXPECT_FLOAT_EQ(75, screen.xEnd);
    EXPECT_FLOAT_EQ(25, screen.yStart);
    EXPECT_FLOAT_EQ(75, screen.yEnd);
    EXPECT_TRUE(trimmed.IsTransparentAt(10, 50));

    FRect border(0, 100, 0, 100);
    FRect corner(0, 0.2f, 0, 0.2f);
    trimmed.ScaleRects(border, corner);
    EXPECT_EQ(border.xStart, border.xEnd);
    EXPECT_EQ(corner.yStart, corner.yEnd);

    Render::Texture half(512, 512, 0);
    Render::PartialTexture scaled(&half, 200, 100, 64, 32, 4, 2, 80, 40, 1024, 1024);
    EXPECT_EQ(100, scaled.GetX());
    EXPECT_EQ(32, scaled.GetWidth());
    EXPECT_EQ(2, scaled.GetInnerX());
    EXPECT_EQ(40, scaled.GetFrameWidth());
    EXPECT_EQ(40, scaled.GetNominalWidth());
    EXPECT_EQ(512, scaled.GetAtlasWidth());
}
