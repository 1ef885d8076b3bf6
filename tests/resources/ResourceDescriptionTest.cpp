/*
 * Writes small XML descriptions into a temporary folder, loads them through the registry and
 * compares entries, log lines, progress ticks and device calls with what the XML asked for. The
 * fixture supplies the registry, the recording device, the texture factory and the sound recorder,
 * so an expected call count covers everything a test has done up to that line. Files have to be on
 * disk before the load, because the checks right after it expect finished entries. The sheet and
 * partial texture tests near the end build their objects directly and check frame order, hit mask
 * settings and rectangle arithmetic.
 */
#include "RegistryFixtures.h"
#include "render/VolumeTexture.h"
#include "render/scene/ModelAnimation.h"
#include "resources/BitmapFont.h"
#include "resources/ImageFixtures.h"
#include "resources/PartialTexture.h"
#include "resources/TextureSheet.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <png.h>
#include <rapidxml.hpp>

using TestSupport::LogCapture;

namespace
{
// Two complete frames and one that lacks height, innerX and innerY. The button frame is spelled
// "ui/Button.png" while the description below builds "ui\button.png", so pairing the two means
// ignoring both letter case and the kind of slash.
const char* const FRAMES = R"(<Frames frameWidth="32" frameHeight="32" atlasWidth="0">
  <frame path="ui/Button.png" x="0" y="0" width="32" height="32" innerX="0" innerY="0"/>
  <frame path="ui/star.png" x="32" y="0" width="16" height="16" innerX="8" innerY="8"/>
  <frame path="ui/broken.png" x="32" y="0" width="16"/>
</Frames>)";

// The folder is spliced in because the sheet has to find its frame file on disk. The images and
// sounds named here are never written, so the entries must come from the description alone.
std::string ResourcesXml(const std::string& dir)
{
    // Two Resources roots stand with an unrelated Other root between them, so a loader that
    // stopped at the first root would miss "second". The section called Texture is deliberately
    // not a known name: its child must neither register nor tick.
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
    <sample id="pop" path="pop.ogg" mode="loud" mix="04" pan="-0.5" pausable="false"/>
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
    // The callback captures the local counter by reference, so it is taken out again right after
    // the load, before the counter goes out of scope.
    Registry().SetLoadScreenTick([&] { ++ticks; });

    Registry().LoadDescriptionFile(path);
    Registry().SetLoadScreenTick(nullptr);

    // sheet 1, textures 3 (the alias does not tick), texture2D 1, font 1, samples 2, second file part 1.
    EXPECT_EQ(9, ticks);
    EXPECT_EQ(9, Registry().GetLoadScreenTicks());
    EXPECT_EQ(1u, log.Count("Unknown resource: Texture", Log::LEVEL_WARN));

    // The id was written as "#button" and is found as "button": the leading hash is not part of
    // the key. The frame width of 32 comes from the sheet, but the path stays the one built from
    // the section's basePath, backslash included.
    auto* button = dynamic_cast<Render::PartialTexture*>(Registry().GetTexture("button", false));
    ASSERT_NE(nullptr, button) << "a sheet frame becomes a partial texture";
    EXPECT_EQ(32, button->GetFrameWidth());
    EXPECT_EQ("ui\\button.png", Registry().Textures().Find("button")->path);
    EXPECT_EQ("ui\\button.png", button->GetPath());

    // No frame names logo.png, so this stays a plain texture. The false argument does not itself
    // turn filtering off, as the font test shows with a bilinear texture; the NEAREST attribute
    // does that here.
    Render::Texture* logo = Registry().GetTexture("logo", false);
    ASSERT_NE(nullptr, logo);
    EXPECT_EQ(nullptr, dynamic_cast<Render::PartialTexture*>(logo));
    EXPECT_FALSE(logo->IsBilinear());
    EXPECT_EQ(logo, Registry().GetTexture("logoAlias", false));
    // An element without a path still ticks, yet leaves no entry. Ticks therefore count elements
    // handled, not resources made.
    EXPECT_FALSE(Registry().Textures().Has("noPath"));
    EXPECT_FALSE(Registry().Textures().Has("lost"));
    EXPECT_TRUE(Registry().Textures().Has("second"));
    EXPECT_EQ("Late", Registry().Textures().Find("second")->group);

    // The texture2D path matches the second sheet frame, so it too becomes a partial texture.
    // Giving an alphaLimit is enough to switch the mask on; no separate attribute asks for it.
    Render::Texture* star = Registry().GetTexture("star", false);
    ASSERT_NE(nullptr, dynamic_cast<Render::PartialTexture*>(star));
    EXPECT_TRUE(star->IsMaskEnabled());
    EXPECT_EQ(128, star->GetAlphaLimit());

    // A font element without a path falls back to "font/" plus its name.
    const auto* font = Registry().Textures().Find("arial");
    ASSERT_NE(nullptr, font);
    EXPECT_EQ("font/arial", font->path);
    EXPECT_EQ("Menu", font->group);

    // Samples inherit basePath and group from their section. The mode words combine: the section's
    // "cache" gives 2 and "stream+cache" gives 3. The mix "04" is read as the number 4, its
    // leading zero ignored.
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
    // Two uses are taken before the file is rewritten under the same name. The reload must leave
    // the count at 2, so the single release at the end brings it to 1 and "fish" stays on the
    // device. A count reset by the reload would drop the texture too early.
    TestSupport::TempDir dir;
    const std::string path = dir.Write("a.xml", R"(<Resources><Textures group="Tank" upload="false">
            <texture id="fish" path="fish.png"/></Textures></Resources>)");
    Registry().LoadDescriptionFile(path);
    Registry().AutoUploadGroup("Tank");
    Registry().AutoUploadGroup("Tank");
    // Both versions say upload="false", which only stops the description from uploading by itself.
    // The group's use count still decides for "weed", which joins a group already in use.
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
    // A file that does not exist is passed over without a log line, while one that cannot be
    // parsed logs exactly one. Both loads share the same log, so the silent case has to be checked
    // first.
    Registry().LoadDescriptionFile(dir.File("none.xml"));
    EXPECT_TRUE(log.Lines().empty());
    // The elements are never closed, so parsing fails as a whole and no half-read section may
    // leave entries or ticks behind.
    Registry().LoadDescriptionFile(dir.Write("bad.xml", "<Resources><Textures>"));
    EXPECT_EQ(1u, log.Lines().size());
    EXPECT_TRUE(Registry().Textures().Entries().empty());
    EXPECT_EQ(0, Registry().GetLoadScreenTicks());
}

TEST_F(RegistryTest, ShadersSectionIsSkippedWithoutShaderSupport)
{
    TestSupport::TempDir dir;
    const std::string path =
        dir.Write("s.xml", R"(<Resources><Shaders><glow id="glow" vs="a.vsh" ps="a.psh"/></Shaders></Resources>)");
    // The rest of the test rests on this: the recording device reports no pixel shader support.
    // With support the section would be read and the zero ticks would mean nothing.
    ASSERT_FALSE(_device.SupportsPixelShader(0, 0));
    Registry().LoadDescriptionFile(path);
    EXPECT_EQ(0, Registry().GetLoadScreenTicks());
    EXPECT_FALSE(Registry().HasShader("glow"));

    // The device pointer is global, so it is saved, cleared for one load and put back before the
    // next check. Later code, the fixture's teardown included, then finds the same device as
    // before.
    Render::RenderDeviceInterface* recording = Render::device;
    Render::device = nullptr;
    Registry().LoadDescriptionFile(path);
    Render::device = recording;
    EXPECT_EQ(0, Registry().GetLoadScreenTicks()) << "without a device the section is skipped too";
}

TEST_F(RegistryTest, VolumeAndCubeTexturesTakeTheirIdAndGroup)
{
    TestSupport::TempDir dir;
    Registry().LoadDescriptionFile(dir.Write("v.xml", R"(<Resources>
  <Textures3D group="Fish" upload="false" basePath="tex/">
    <texture3D id="noise" path="noise.dds" filter="NEAREST"/>
    <texture3D id="caustics" path="caustics.dds" group="Tank" upload="true"/>
    <texture3D id="noPath"/>
  </Textures3D>
  <TexturesCube basePath="env/">
    <textureCube id="sky" path="sky.dds" filter="nearest"/>
    <textureCube path="nameless.dds"/>
  </TexturesCube>
</Resources>)"));
    // Three texture3D and two textureCube elements tick, among them the one without a path and the
    // one without an id, although neither of those two registers.
    EXPECT_EQ(5, Registry().GetLoadScreenTicks());

    // Name, group and path are kept on the object, and group and path again on the registry entry.
    // Both copies are checked because they could drift apart. The path is the section's basePath
    // joined to the element's.
    const auto* noise = Registry().VolumeTextures().Find("noise");
    ASSERT_NE(nullptr, noise);
    EXPECT_EQ("noise", noise->object->name);
    EXPECT_EQ("Fish", noise->object->group);
    EXPECT_EQ("tex/noise.dds", noise->object->path);
    EXPECT_EQ("tex/noise.dds", noise->path);
    EXPECT_EQ("Fish", noise->group);
    EXPECT_EQ(0, noise->object->filter);
    EXPECT_FALSE(noise->uploaded);

    // Attributes on the element override the section's: group "Tank" replaces "Fish" and
    // upload="true" replaces "false". Without a filter attribute the value is 1, where NEAREST
    // gave 0.
    const auto* caustics = Registry().VolumeTextures().Find("caustics");
    ASSERT_NE(nullptr, caustics);
    EXPECT_EQ("caustics", caustics->object->name);
    EXPECT_EQ("Tank", caustics->object->group);
    EXPECT_EQ(1, caustics->object->filter);
    EXPECT_TRUE(caustics->uploaded);
    EXPECT_FALSE(Registry().VolumeTextures().Has("noPath"));
    // Only "caustics" asked for the device; "noise" took upload="false" from its section.
    EXPECT_EQ(1u, _device.Count("UploadVolumeTexture"));

    // The cube section names neither a group nor an upload setting, so the texture lands in
    // "Common" and is uploaded during the load.
    Render::CubeTexture* sky = Registry().GetCubeTexture("#sky", false);
    ASSERT_NE(nullptr, sky);
    EXPECT_EQ("sky", sky->name);
    EXPECT_EQ("Common", sky->group);
    EXPECT_EQ("env/sky.dds", sky->path);
    EXPECT_EQ(1, sky->filter) << "only the upper-case word picks point filtering";
    EXPECT_EQ(1u, _device.Count("UploadCubeTexture"));
    // The filter is forced to 0 first, since it was already 1 after loading and the lookup below
    // would otherwise show no change.
    sky->SetFilter(0);
    EXPECT_EQ(sky, Registry().GetCubeTexture("sky", true));
    EXPECT_EQ(1, sky->filter) << "the bilinear lookup switches the filter on";
    EXPECT_EQ(1u, Registry().CubeTextures().Entries().size());

    Registry().ReleaseGroup("Common");
    EXPECT_EQ(1u, _device.Count("ReleaseCubeTexture"));
}

TEST_F(RegistryTest, ModelAnimationsSectionMakesModelsThatCloneApart)
{
    TestSupport::TempDir dir;
    dir.Write("models/shell.xml", R"(<model name="m"><node name="root"/></model>)");
    // The first animation's model file exists and the second's does not. Both elements tick, and a
    // missing model must not stop the section from being read to its end.
    Registry().LoadDescriptionFile(dir.Write("m.xml", R"(<Resources><ModelAnimations group="Tank">
  <animation id="shell" path=")" + dir.File("models/shell.xml") +
                                                          R"("><translation x="10" y="0" z="0"/></animation>
  <animation id="missing" path=")" + dir.File("models/none.xml") +
                                                          R"("/>
</ModelAnimations></Resources>)"));
    EXPECT_EQ(2, Registry().GetLoadScreenTicks());
    ASSERT_TRUE(Registry().ModelAnimations().Has("shell"));
    // The entry does not keep the XML file's path; it holds the fixed word "None" instead, so the
    // path cannot be used to trace an animation back to its model file.
    EXPECT_EQ("None", Registry().ModelAnimations().Find("shell")->path);
    EXPECT_EQ("Tank", Registry().ModelAnimations().Find("shell")->group);
    // Each lookup hands out a new copy, not the registered object. The checks below compare the
    // model pointers too, because two animations sharing one model would move together when either
    // is posed.
    ModelAnimationPtr first = Registry().GetModelAnimation("shell");
    ModelAnimationPtr second = Registry().GetModelAnimation("shell");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    ASSERT_FALSE(first->IsEmpty());
    EXPECT_NE(first->GetModel().get(), second->GetModel().get()) << "each copy owns its model";
    EXPECT_NE(first->GetModel().get(), Registry().ModelAnimations().Find("shell")->object->GetModel().get());
    // This differs from an id that was never registered, for which the lookup returns null.
    // Callers that get a non-null animation can still hold an empty one.
    ModelAnimationPtr missing = Registry().GetModelAnimation("missing");
    ASSERT_TRUE(missing) << "an unreadable model still registers, empty";
    EXPECT_TRUE(missing->IsEmpty());
}

namespace
{
// A 32 x 16 glyph page: the glyphs' rows are white, the rest clear.
std::string GlyphPage()
{
    // The page size matters to the font test below, which turns glyph positions into fractions of
    // 32 and 16.
    return ImageFixtures::PngBytes(32, 16, PNG_COLOR_TYPE_RGBA, ImageFixtures::Flat(32, 16, 4, {255, 255, 255, 255}));
}

// The text form. Its height of 14 leads to a line height of 12, and where no space size applies
// the space is 14 / 4, which is 3 in whole numbers. The pair 65, 66 carries the only kerning, -2.
const char* const TXT_FONT = "ascent = 9\n"
                             "descent = 3\n"
                             "height = 14\n"
                             "xOffset = 0\n"
                             "yOffset = 1\n"
                             "numChars = 2\n"
                             "char = 65; A = 0; B = 8; C = 2; x = 0; y = 9; \n"
                             "char = 66; A = 1; B = 4; C = 1; x = 16; y = 9; \n"
                             "kerning\n"
                             "num pairs: 1\n"
                             "first = 65; second = 66; amount = -2\n";

// The ".fnt" form. Ascent is the base, 26, and descent the rest of the line, 32 - 26 = 6.
// Character 32 has no size and serves only for its advance of 8, which becomes the space width.
const char* const FNT_FONT = "info face=\"c\" size=32\n"
                             "common lineHeight=32 base=26 scaleW=32 scaleH=16 pages=1 packed=0\n"
                             "page id=0 file=\"c.png\"\n"
                             "chars count=2\n"
                             "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n"
                             "char id=67 x=0 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\n"
                             "kernings count=0\n";

// The XML form has no entry for a space, so the width of a space has to come from the description.
// Descent is again line height less base: 20 - 16 = 4. Glyph 68 occurs in this form alone, which
// makes it easy to tell which file was read.
const char* const XML_FONT = R"(<font><common lineHeight="20" base="16"/>
  <chars count="1"><char id="68" x="0" y="0" width="6" height="10" xoffset="0" yoffset="2" xadvance="7"/></chars>
  <kernings count="1"><kerning first="68" second="68" amount="-1"/></kernings></font>)";
} // namespace

TEST_F(RegistryTest, FontsSectionMakesFontsFoundByName)
{
    TestSupport::TempDir dir;
    // Every base name gets a ".txt" file, even those meant for another form. If the wrong one were
    // picked, the line height would come out as 12 and glyph 65 would turn up, instead of the
    // values expected below.
    for (const char* name : {"plain", "cocos", "bm"})
    {
        dir.Write(std::string(name) + ".png", GlyphPage());
        dir.Write(std::string(name) + ".txt", TXT_FONT);
    }
    dir.Write("cocos.fnt", FNT_FONT);
    dir.Write("bm.fnt", FNT_FONT);
    dir.Write("bm.xml", XML_FONT);
    const std::string base = dir.Path() + "/";
    // The section mixes complete fonts with the awkward cases: an alias to a known font, one to an
    // unknown font, an element without a name, and a second "plain" pointing at other files. The
    // expected line height of 12 for "plain", not 32, shows that the first definition is kept.
    const std::string path = dir.Write("fonts.xml", "<Resources><Fonts>"
                                                    "<font name=\"plain\" path=\"" +
                                                        base +
                                                        "plain\" scale=\"2\" "
                                                        "track=\"1\" spaceSize=\"5\" spaceCoeff=\"0.5\" "
                                                        "useKerning=\"false\" group=\"Menu\" upload=\"false\"/>"
                                                        "<font name=\"own\" path=\"" +
                                                        base +
                                                        "plain\" spaceSize=\"0\" "
                                                        "upload=\"false\" pixelType=\"4444-\"/>"
                                                        "<font name=\"cocos\" path=\"" +
                                                        base +
                                                        "cocos\" track=\"02\" "
                                                        "cocosFont=\"true\" upload=\"false\"/>"
                                                        "<font name=\"bm\" path=\"" +
                                                        base +
                                                        "bm\" cocosFont=\"true\" spaceSize=\"6 \" "
                                                        "useKerning=\"false\" upload=\"false\"/>"
                                                        "<font name=\"title\" aliasOf=\"plain\"/>"
                                                        "<font name=\"ghost\" aliasOf=\"missing\"/>"
                                                        "<font path=\"nameless\"/>"
                                                        "<font name=\"plain\" path=\"" +
                                                        base +
                                                        "cocos\" "
                                                        "cocosFont=\"true\" upload=\"false\"/>"
                                                        "<font name=\"shown\" path=\"" +
                                                        base +
                                                        "plain\"/>"
                                                        "</Fonts></Resources>");
    LogCapture log;
    Registry().LoadDescriptionFile(path);
    // All nine elements tick, the two aliases and the nameless one included. This differs from the
    // Textures section, where an alias does not tick.
    EXPECT_EQ(9, Registry().GetLoadScreenTicks());
    EXPECT_EQ(1u, log.Count("Font \"missing\" is not loaded.", Log::LEVEL_ERROR)) << log.All();
    EXPECT_FALSE(Render::HasFont("ghost"));

    // One row per font: what the description and its file together should give. The glyph code is
    // one the chosen file defines, and the kerning pair is looked up in the finished font, so 0
    // stands for a pair without an adjustment.
    const struct
    {
        const char* name;
        int lineHeight, ascent, descent, spaceWidth, track, glyphCode, kernFirst, kernSecond;
        float scale, spaceCoefficient, kerning;
    } cases[] = {
        // .txt: height 14 less twice the padding; the space size replaces height / 4.
        {"plain", 12, 9, 3, 5, 1, 65, 65, 66, 2.0f, 0.5f, 0.0f},
        {"own", 12, 9, 3, 3, 0, 66, 65, 66, 1.0f, 0.0f, -2.0f},
        // Integers are "%d" scans: "02" is 2 and "6 " is 6.
        {"cocos", 32, 26, 6, 8, 2, 67, 67, 67, 1.0f, 0.0f, 0.0f},
        // The XML form wins over ".fnt" and keeps its kerning whatever the section says.
        {"bm", 20, 16, 4, 6, 0, 68, 68, 68, 1.0f, 0.0f, -1.0f},
    };
    for (const auto& c : cases)
    {
        // The trace adds the font's name to a failure message, since all rows fail on the same
        // lines.
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Render::HasFont(c.name));
        const Render::BitmapFontImpl* font = Render::FontId(c.name).GetFont();
        ASSERT_NE(nullptr, font);
        EXPECT_EQ(c.name, font->name);
        EXPECT_EQ(c.lineHeight, font->lineHeight);
        EXPECT_EQ(c.ascent, font->ascent);
        EXPECT_EQ(c.descent, font->descent);
        EXPECT_EQ(c.spaceWidth, font->spaceWidth);
        EXPECT_EQ(c.track, font->track);
        EXPECT_FLOAT_EQ(c.scale, font->scale);
        EXPECT_FLOAT_EQ(c.spaceCoefficient, font->spaceCoefficient);
        EXPECT_TRUE(font->HasChar(c.glyphCode));
        EXPECT_FALSE(font->HasChar(32)) << "a space never becomes a glyph";
        EXPECT_FLOAT_EQ(c.kerning, font->GetKerning(c.kernFirst, c.kernSecond));
        EXPECT_EQ(Registry().GetTexture(c.name, false), font->texture) << "the font draws from its registered texture";
    }

    // The texture was read only for its size (upload="false"): 32 x 16 places the glyphs.
    const Render::BitmapFontImpl::Glyph* a = Render::FindFont("plain")->FindGlyph(65);
    ASSERT_NE(nullptr, a);
    EXPECT_FLOAT_EQ(8.0f / 32.0f, a->u1);
    EXPECT_FLOAT_EQ((16.0f - 2.0f - 9.0f - 3.0f - 1.0f) / 16.0f, a->v0);
    EXPECT_TRUE(Registry().GetTexture("plain", false)->IsBilinear());
    EXPECT_TRUE(Registry().GetTexture("plain", false)->GetConvertFlag());
    EXPECT_FALSE(Registry().GetTexture("own", false)->GetConvertFlag()) << "a pixel type ending in - converts off";
    EXPECT_EQ("Menu", Registry().Textures().Find("plain")->group);
    EXPECT_EQ(base + "plain", Registry().Textures().Find("plain")->path);
    // A font without a group keeps an empty one, unlike the cube texture above, which was put into
    // "Common".
    EXPECT_EQ("", Registry().Textures().Find("shown")->group);

    // "shown" is the one font without upload="false", so uploading is the default. The total of
    // one call also shows that neither loading the other fonts nor looking them up sent anything
    // to the device.
    EXPECT_EQ(1u, std::count(factory.calls.begin(), factory.calls.end(), "upload shown"))
        << "only the font asking for it goes to the device";
    EXPECT_EQ(1u, factory.calls.size());

    // An id made from an alias resolves to the font behind it, so it compares equal to that font's
    // id and reports "plain" as its name. "own" reads the same files yet remains a separate font.
    const Render::FontId title("title");
    EXPECT_EQ(Render::FontId("plain"), title);
    EXPECT_EQ("plain", title.GetName());
    EXPECT_NE(Render::FontId("plain"), Render::FontId("own"));
    // Both fonts have a line height of 12 and differ in scale, 2 against 1, which gives the ratio
    // of 2.
    EXPECT_EQ(2, Render::GetFontHeight("title") / Render::GetFontHeight("own"));
}

TEST(TextureSheetTest, UnnamedFramesFollowCaseInsensitiveNameOrder)
{
    TestSupport::TempDir dir;
    std::string frames = "<Frames>";
    // Twelve frames without a path are named by their position, "0" to "11". Twelve are needed
    // because two-digit names are what separates text order from number order.
    for (int i = 0; i < 12; ++i)
    {
        frames += "<frame x=\"" + std::to_string(i) + "\" y=\"0\" width=\"1\" height=\"1\" innerX=\"0\" innerY=\"0\"/>";
    }
    frames += "<frame path=\"A/Fin.PNG\" x=\"1\" y=\"1\" width=\"1\" height=\"1\" innerX=\"0\" innerY=\"0\"/>";
    frames += "<frame path=\"a/fin.jpg\" x=\"7\" y=\"1\" width=\"1\" height=\"1\" innerX=\"0\" innerY=\"0\"/>";
    frames += "</Frames>";
    Render::TextureSheet sheet;
    sheet.ReadFrames(dir.Write("f.xml", frames));
    // The two named frames differ only in case and extension, so they share one name and the total
    // is 12 + 1. Names sort as text: 0, 1, 10, 11, 2 and so on to 9, which puts "10" at index 2
    // and "9" at index 11.
    EXPECT_EQ(13, sheet.GetFrameCount());
    EXPECT_EQ("10", sheet.GetFrameName(2));
    EXPECT_EQ("9", sheet.GetFrameName(11));
    ASSERT_TRUE(sheet.HasFrame("A/FIN"));
    EXPECT_EQ(7, sheet.FindFrame("a/fin")->x) << "the later frame of the same name wins";
    // Indexes just below and just above the range give null. Within it, asking twice for the same
    // index must give the same object.
    EXPECT_EQ(nullptr, sheet.GetFrame(-1));
    EXPECT_EQ(nullptr, sheet.GetFrame(sheet.GetFrameCount()));
    EXPECT_EQ(sheet.GetFrame(0), sheet.GetFrame(0));

    // A file whose root is not Frames yields an empty sheet, so even index 0 is out of range.
    Render::TextureSheet empty;
    empty.ReadFrames(dir.Write("g.xml", "<Atlas/>"));
    EXPECT_EQ(0, empty.GetFrameCount());
    EXPECT_EQ(nullptr, empty.GetFrame(0));
}

TEST_F(RegistryTest, SheetHitMaskSettingsReachTheAtlas)
{
    TestSupport::TempDir dir;
    const std::string frames = dir.Write("atlas.xml", FRAMES);
    // The compression takes effect only together with biteMask: alone it leaves the mask off and
    // the cell side at 1. The second row adds a group and upload="false" to show that neither
    // disturbs the mask settings.
    const struct
    {
        const char* attributes;
        bool maskEnabled;
        int cellSize;
    } cases[] = {
        {R"(biteMask="true" alphaMaskCompress="4")", true, 4},
        {R"(biteMask="true" alphaMaskCompress="4" upload="false" group="Tank")", true, 4},
        {R"(biteMask="true")", true, 1},
        {R"(alphaMaskCompress="4")", false, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.attributes);
        // Every row uses the same atlas path, so the registry is cleared to keep the atlas of the
        // row before, with its mask settings, from being found again.
        Registry().Clear();
        // The parser works in place: it writes into this string, and the nodes point into it. The
        // string must therefore be modifiable and outlive the document.
        std::string xml = "<sheet path=\"" + dir.File("atlas.png") + "\" xml=\"" + frames + "\" " + c.attributes + "/>";
        rapidxml::xml_document<char> document;
        document.parse<0>(&xml[0]);
        // The raw pointer that comes back is owned by the caller, hence the unique_ptr.
        std::unique_ptr<Render::TextureSheet> sheet(
            Render::TextureSheet::CreateFromElement(document.first_node(), "Common"));
        ASSERT_TRUE(sheet && sheet->GetAtlas());
        EXPECT_EQ(c.maskEnabled, sheet->GetAtlas()->IsMaskEnabled());
        // The compression is the mask's cell side; the alpha limit stays at its default.
        EXPECT_EQ(c.cellSize, sheet->GetAtlas()->GetMaskCellSize());
        EXPECT_EQ(1, sheet->GetAtlas()->GetAlphaLimit());
    }
}

TEST(PartialTextureTest, FramesMapIntoTheAtlasAndTrimmedPartsShrinkTheRectangle)
{
    Render::Texture atlas(256, 256, 0);
    // The frame starts at x 128 in an atlas 256 wide, so u runs from 128 / 256 = 0.5 to 192 / 256
    // = 0.75. The v axis points the other way: the top 64 rows map to 0.75 through 1. ScaleRects
    // changes both rectangles in place.
    Render::PartialTexture whole(&atlas, 128, 0, 64, 64, 0, 0, 64, 64, 0, 0);
    FRect rect(0, 64, 0, 64);
    FRect uv(0, 1, 0, 1);
    whole.ScaleRects(rect, uv);
    EXPECT_FLOAT_EQ(0.5f, uv.xStart);
    EXPECT_FLOAT_EQ(0.75f, uv.xEnd);
    EXPECT_FLOAT_EQ(0.75f, uv.yStart);
    EXPECT_FLOAT_EQ(1.0f, uv.yEnd);
    EXPECT_EQ(224, whole.GetMemoryInUse(""));

    // A 50 x 50 part sits at 25, 25 inside a 100 x 100 frame. Drawn over 0 to 100, it covers only
    // 25 to 75, and the trimmed margin counts as transparent, as the point 10, 50 shows.
    Render::PartialTexture trimmed(&atlas, 0, 0, 50, 50, 25, 25, 100, 100, 0, 0);
    FRect screen(0, 100, 0, 100);
    FRect all(0, 1, 0, 1);
    trimmed.ScaleRects(screen, all);
    EXPECT_FLOAT_EQ(25, screen.xStart);
    EXPECT_FLOAT_EQ(75, screen.xEnd);
    EXPECT_FLOAT_EQ(25, screen.yStart);
    EXPECT_FLOAT_EQ(75, screen.yEnd);
    EXPECT_TRUE(trimmed.IsTransparentAt(10, 50));

    // The requested piece, 0 to 0.2 of the frame, ends before the part begins at 0.25. Nothing is
    // left to draw, so the rectangles collapse to zero size and do not turn inside out.
    FRect border(0, 100, 0, 100);
    FRect corner(0, 0.2f, 0, 0.2f);
    trimmed.ScaleRects(border, corner);
    EXPECT_EQ(border.xStart, border.xEnd);
    EXPECT_EQ(corner.yStart, corner.yEnd);

    Render::Texture half(512, 512, 0);
    // The frame numbers were written for a 1024 x 1024 atlas, but the real one is 512 wide, so
    // they are halved: x 200 becomes 100, width 64 becomes 32, innerX 4 becomes 2 and frame width
    // 80 becomes 40. The zeros passed above leave the numbers as given.
    Render::PartialTexture scaled(&half, 200, 100, 64, 32, 4, 2, 80, 40, 1024, 1024);
    EXPECT_EQ(100, scaled.GetX());
    EXPECT_EQ(32, scaled.GetWidth());
    EXPECT_EQ(2, scaled.GetInnerX());
    EXPECT_EQ(40, scaled.GetFrameWidth());
    EXPECT_EQ(40, scaled.GetNominalWidth());
    EXPECT_EQ(512, scaled.GetAtlasWidth());
}
