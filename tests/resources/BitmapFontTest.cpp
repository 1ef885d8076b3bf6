/*
 * These tests check how font descriptions become glyph records and how registered fonts are then
 * looked up by name, id or alias. The loader tests write small font files to a temporary folder,
 * load them into a BitmapFontData and compare the numbers converted from the file's layout. One of
 * them goes on to register the record with AddFont and reads scaled kerning and texture
 * coordinates from the resulting BitmapFontImpl. The remaining tests fill the registry with fonts
 * made in memory and look at fallbacks, refused names, binding and space widths. The registry and
 * the current font are global, so the fixture resets them around each test.
 */
#include "resources/BitmapFont.h"

#include "render/Texture.h"
#include "resources/FontFixtures.h"
#include "resources/RecordingDeviceTest.h"
#include "support/HostileFiles.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Render;

namespace
{
// Adds a clean text state and a temporary folder to the recording device of the base class. The
// device stands in for a real one, so a test can ask what was bound.
class BitmapFontTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        // The base goes first so that the recording device is in place before the text state is
        // reset; TearDown runs the same two steps in reverse.
        RecordingDeviceTest::SetUp();
        FontFixtures::ResetText();
    }
    void TearDown() override
    {
        FontFixtures::ResetText();
        RecordingDeviceTest::TearDown();
    }
    // The texture size is set by hand because the loaders need it without any texture being
    // loaded: file rows count from the top, while the expected glyph rows count from the bottom of
    // textureHeight.
    BitmapFontData Data(int textureWidth = 64, int textureHeight = 64)
    {
        BitmapFontData data;
        data.textureWidth = textureWidth;
        data.textureHeight = textureHeight;
        return data;
    }
    TestSupport::TempDir _dir;
};
} // namespace

TEST_F(BitmapFontTest, EngineTxtFormat)
{
    // The third char line stops after B, and the second kerning pair has amount 0; both are there
    // to see how the loader treats entries it cannot use.
    _dir.Write("font/test.txt", "ascent = 20\n"
                                "descent = 6\n"
                                "height = 30\n"
                                "xOffset = 1\n"
                                "yOffset = 2\n"
                                "numChars = 3\n"
                                "char = 65; A = 1; B = 10; C = 2; x = 0; y = 0; \n"
                                "char = 66; A = 0; B = 8; C = 1; x = 12; y = 3; \n"
                                "char = 67; A = 0; B = 8;\n"
                                "kerning\n"
                                "num pairs: 2\n"
                                "first = 65; second = 66; amount = -2\n"
                                "first = 65; second = 65; amount = 0\n");
    BitmapFontData data = Data();
    TestSupport::LogCapture log;
    ASSERT_TRUE(data.LoadTxt(_dir.File("font/test")));
    // The line number in the message counts char definitions from zero, so the broken third one is
    // reported as 2. The load still succeeds.
    EXPECT_EQ(1u, log.Count("Font '" + _dir.File("font/test") + "'. Char coordinates definition at line 2 is wrong.",
                            Log::LEVEL_ERROR))
        << log.All();
    EXPECT_EQ(26, data.lineHeight);
    EXPECT_EQ(6, data.spaceWidth);
    EXPECT_EQ(2, data.padding);
    EXPECT_EQ(20, data.ascent);
    // The broken definition keeps its slot, so the size still matches numChars.
    ASSERT_EQ(3u, data.characters.size());
    const auto& a = data.characters[0];
    // xOffset = 1 widens the glyph by one on both sides: A goes from 1 to 0, B from 10 to 12 and C
    // from 2 to 1, which leaves the sum A + B + C at 13 minus nothing but the same advance.
    EXPECT_EQ(0, a.A);
    EXPECT_EQ(12, a.B);
    EXPECT_EQ(1, a.C);
    // The row is flipped: file y = 0 gives 53 in a texture 64 high, and y = 3 in the next
    // character gives 50, so a larger y in the file means a lower glyph.
    EXPECT_EQ(64 - 4 - 0 - 6 - 1, a.y);
    EXPECT_EQ(26, a.height);
    EXPECT_EQ(64 - 4 - 3 - 6 - 1, data.characters[1].y);
    // The pair with amount 0 is dropped, since it would give the same result as having no pair.
    ASSERT_EQ(1u, data.kerningPairs.size());
    EXPECT_EQ(-2, data.kerningPairs[0].amount);
    EXPECT_TRUE(data.useKerning);

    // Without a kerning section the font loads normally, even with no characters, and ends with
    // kerning switched off.
    _dir.Write("font/nokern.txt", "ascent = 20\ndescent = 6\nheight = 30\nxOffset = 0\nyOffset = 0\nnumChars = 0\n");
    BitmapFontData plain = Data();
    ASSERT_TRUE(plain.LoadTxt(_dir.File("font/nokern")));
    EXPECT_FALSE(plain.useKerning);
}

TEST_F(BitmapFontTest, BmFontTextFormat)
{
    // The space has a row of its own with an empty picture. The pairs include one for code 89,
    // which has no glyph here, and one with amount 0.
    _dir.Write("font/b.fnt",
               "info face=\"Brine\" size=32\n"
               "common lineHeight=32 base=26 scaleW=64 scaleH=64 pages=1 packed=0\n"
               "page id=0 file=\"b.png\"\n"
               "chars count=3\n"
               "char id=32   x=0     y=0     width=0     height=0     xoffset=0     yoffset=0     xadvance=8     "
               "page=0  chnl=15 letter=\"space\"\n"
               "char id=65   x=2     y=4     width=10    height=20    xoffset=1     yoffset=6     xadvance=12    "
               "page=0  chnl=15 letter=\"A\"\n"
               "char id=86   x=14    y=4     width=9     height=20    xoffset=0     yoffset=6     xadvance=9     "
               "page=0  chnl=15 letter=\"V\"\n"
               "kernings count=3\n"
               "kerning first=65  second=86  amount=-2\n"
               "kerning first=65  second=89  amount=-3\n"
               "kerning first=65  second=65  amount=0\n");
    BitmapFontData data = Data();
    data.name = "b";
    // The scale is not applied to the loaded numbers, which stay in file units below; it shows up
    // later in GetKerning.
    data.scale = 2.0f;
    ASSERT_TRUE(data.LoadFnt(_dir.File("font/b")));
    EXPECT_EQ(26, data.ascent);
    // Derived from the common line: lineHeight 32 - base 26 = 6.
    EXPECT_EQ(6, data.descent);
    EXPECT_EQ(8, data.spaceWidth);
    EXPECT_EQ(32, data.lineHeight);
    // Three rows give two characters, because code 32 becomes spaceWidth (its xadvance of 8) and
    // not a glyph.
    ASSERT_EQ(2u, data.characters.size());
    const auto& a = data.characters[0];
    EXPECT_EQ(65, a.code);
    EXPECT_EQ(1, a.A);
    EXPECT_EQ(10, a.B);
    // C is xadvance - width = 12 - 10 = 2; the xoffset of 1 is not taken off as well.
    EXPECT_EQ(2, a.C);
    // Bottom row of the glyph counted from the bottom of the texture: 64 - 4 - 20 = 40.
    EXPECT_EQ(64 - 4 - 20, a.y);
    // The gap under the glyph inside the line: 32 - 20 - 6 = 6, turning the file's offset from the
    // top into one from the bottom.
    EXPECT_EQ(32 - 20 - 6, a.yOffset);

    AddFont(data);
    BitmapFontImpl* font = FindFont("b");
    ASSERT_TRUE(font);
    EXPECT_FALSE(font->HasChar(32));
    // Code 87 lies between the two stored partners 86 and 89, so a lookup that settled for a
    // neighbouring pair would be caught here.
    EXPECT_FLOAT_EQ(0.0f, font->GetKerning(65, 87));
    // Kerning comes out multiplied by the font scale: -3 * 2 = -6, and for code 86 -2 * 2 = -4.
    // The pair is found although 89 has no glyph.
    EXPECT_FLOAT_EQ(-6.0f, font->GetKerning(65, 89));
    EXPECT_FLOAT_EQ(-4.0f, font->GetKerning(65, 86));
    EXPECT_FLOAT_EQ(0.0f, font->GetKerning(65, 65));
    const BitmapFontImpl::Glyph* glyph = font->FindGlyph(65);
    ASSERT_TRUE(glyph);
    // Texture coordinates ignore the scale: x runs from 2 to 2 + 10 = 12 and y from 40 to 40 + 20
    // = 60, both over 64.
    EXPECT_FLOAT_EQ(2.0f / 64, glyph->u0);
    EXPECT_FLOAT_EQ(12.0f / 64, glyph->u1);
    EXPECT_FLOAT_EQ(40.0f / 64, glyph->v0);
    EXPECT_FLOAT_EQ(60.0f / 64, glyph->v1);
}

TEST_F(BitmapFontTest, BmFontXmlFormatKeepsKerningWhenItHasPairs)
{
    _dir.Write("font/x.xml", R"(<?xml version="1.0"?>
<font>
  <common lineHeight="34" base="27" yoffset="1"/>
  <chars count="2">
    <char id="32" x="0" y="0" width="0" height="0" xoffset="0" yoffset="0" xadvance="7"/>
    <char id="65" x="3" y="5" width="11" height="18" xoffset="1" yoffset="4" xadvance="12"/>
  </chars>
  <kernings count="1">
    <kerning first="65" second="65" amount="-1"/>
  </kernings>
</font>)");
    // Width and height differ, so mixing them up in the row flip would give a wrong y.
    BitmapFontData data = Data(128, 64);
    data.useKerning = false; // as a "Fonts" section asking for none
    ASSERT_TRUE(data.LoadXml(_dir.File("font/x")));
    // Pairs in the file win over the false set before loading.
    EXPECT_TRUE(data.useKerning);
    EXPECT_EQ(1, data.padding);
    // The yoffset of 1 becomes the padding and is taken off twice: 34 - 2 = 32. The descent
    // follows from that reduced height: 32 - 27 = 5.
    EXPECT_EQ(32, data.lineHeight);
    EXPECT_EQ(8, data.spaceWidth);
    EXPECT_EQ(27, data.ascent);
    EXPECT_EQ(5, data.descent);
    ASSERT_EQ(1u, data.characters.size());
    EXPECT_EQ(64 - 5 - 18, data.characters[0].y);
    // Starts from the reduced line height too: 32 - 4 - 18 = 10.
    EXPECT_EQ(34 - 2 - 4 - 18, data.characters[0].yOffset);

    // An empty chars element and no kernings still make a valid file, and kerning ends up off.
    _dir.Write("font/y.xml", R"(<font><common lineHeight="20" base="15"/><chars/></font>)");
    BitmapFontData plain = Data();
    ASSERT_TRUE(plain.LoadXml(_dir.File("font/y")));
    EXPECT_FALSE(plain.useKerning);

    // Cut off in the middle of an attribute, so the XML parser itself has to fail and the loader
    // must pass that on as false.
    _dir.Write("font/bad.xml", "<font><common lineHeight=");
    BitmapFontData bad = Data();
    TestSupport::LogCapture log;
    EXPECT_FALSE(bad.LoadXml(_dir.File("font/bad")));
    EXPECT_TRUE(log.Contains("Error while parsing XML-file", Log::LEVEL_ERROR));
    EXPECT_FALSE(bad.LoadTxt(_dir.File("font/missing")));
}

// A font whose glyph file is missing (or no file: a FIFO, a folder) draws no text at all; each of
// the three loaders says so, naming the file, and leaves the record without glyphs.
TEST_F(BitmapFontTest, AMissingGlyphFileIsLoggedByEveryLoader)
{
    std::filesystem::create_directories(_dir.File("font"));
    // Opening a FIFO for reading normally blocks until a writer appears, so a loader that simply
    // opened the path could hang the test.
    TestSupport::MakeHostile(_dir.File("font/pipe.fnt"), TestSupport::HostileKind::Fifo);
    TestSupport::MakeHostile(_dir.File("font/folder.xml"), TestSupport::HostileKind::Folder);
    const struct
    {
        // A pointer to member lets one loop run all three loaders. The base is the path handed to
        // the loader, without extension; file is the path expected in the log.
        bool (BitmapFontData::*load)(const std::string&, bool);
        const char* base;
        const char* file;
    } cases[] = {
        {&BitmapFontData::LoadTxt, "font/NameFont", "font/NameFont.txt"},
        {&BitmapFontData::LoadFnt, "font/NameFont", "font/NameFont.fnt"},
        {&BitmapFontData::LoadXml, "font/NameFont", "font/NameFont.xml"},
        {&BitmapFontData::LoadFnt, "font/pipe", "font/pipe.fnt"},
        {&BitmapFontData::LoadXml, "font/folder", "font/folder.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        BitmapFontData data = Data();
        TestSupport::LogCapture log;
        EXPECT_FALSE((data.*c.load)(_dir.File(c.base), false));
        // Without a ".txt" the font has no ".xml" either, the file most fonts are in: both named.
        const std::string named = c.load == &BitmapFontData::LoadTxt
                                      ? _dir.File("font/NameFont.xml") + "' (nor '" + _dir.File(c.file)
                                      : _dir.File(c.file);
        EXPECT_TRUE(log.Contains("Font '" + named + "': the glyph file cannot be read", Log::LEVEL_ERROR))
            << log.All();
        EXPECT_TRUE(data.characters.empty());
    }
}

TEST_F(BitmapFontTest, RegistryNamesIdsAndAliases)
{
    BitmapFontImpl* first = FontFixtures::AddMemoryFont("default", {{65, 0, 5, 0}}, 4, 0);
    BitmapFontImpl* second = FontFixtures::AddMemoryFont("title", {{65, 0, 7, 0}}, 4, 0);
    // The second "default" has a different character, 66, so the checks below can tell that the
    // first registration was kept. The duplicate takes no id either way for "title", which stays
    // at 1.
    FontFixtures::AddMemoryFont("default", {{66, 0, 5, 0}}, 4, 0);
    EXPECT_EQ(first, GetDefaultFont());
    EXPECT_FALSE(first->HasChar(66));
    EXPECT_EQ(1, FontIdOf(second));

    AliasFont("heading", "title");
    EXPECT_TRUE(FontId("heading") == FontId("title"));
    EXPECT_EQ("title", FontId("heading").GetName());
    // The comparison binds tighter than the conditional, so the macro sees 2 against 2 when a null
    // font maps to the default id, and 2 against 0 otherwise.
    EXPECT_EQ(2, FontIdOf(nullptr) == FontId::DEFAULT ? 2 : 0);

    TestSupport::LogCapture log;
    // An unknown name gives a usable id that falls back to the default font, but its name is empty
    // and an error is logged.
    FontId missing("missing");
    EXPECT_EQ(FontId::DEFAULT, missing.id);
    EXPECT_EQ(first, missing.GetFont());
    EXPECT_EQ("", missing.GetName());
    EXPECT_TRUE(log.Contains("Font \"missing\" is not loaded.", Log::LEVEL_ERROR));
    EXPECT_FALSE(HasFont("missing"));
    AliasFont("ghost", "missing");
    EXPECT_FALSE(HasFont("ghost"));

    // Unlike the FontId above, these queries by name do not fall back to the default font: the
    // height is 0 and the space width is the fixed value -10.
    EXPECT_EQ(0, GetFontHeight("missing"));
    EXPECT_FLOAT_EQ(-10.0f, GetSpaceWidth("missing"));
    BindFont("missing");
    // Binding an unknown name leaves no current font, and none of the calls above has registered
    // the name as a side effect.
    EXPECT_EQ(nullptr, GetCurrentFont());
    EXPECT_FALSE(HasFont("missing"));
}

TEST_F(BitmapFontTest, BindingMakesTheFontCurrentAndBindsItsTexture)
{
    Texture texture(8, 8, 0);
    BitmapFontData data = Data();
    data.name = "t";
    data.texture = &texture;
    data.lineHeight = 21;
    data.scale = 1.5f;
    AddFont(data);
    BindFont(FontId("t"));
    EXPECT_EQ(FindFont("t"), GetCurrentFont());
    EXPECT_EQ(&texture, _device.GetCurrentTexture());
    // The scaled height is cut to a whole number: 21 * 1.5 = 31.5 gives 31.
    EXPECT_EQ(31, GetFontHeight("t"));
    EXPECT_EQ(31, GetCurrentFontHeight());
}

TEST_F(BitmapFontTest, OnlyTheLowSixteenBitsSelectAGlyph)
{
    BitmapFontImpl* font = FontFixtures::AddMemoryFont("f", {{0xF600, 1, 2, 3}}, 4, 0);
    // 0x1F600 & 0xFFFF is 0xF600, so both codes reach the same glyph. A code above 0xFFFF can
    // therefore match a glyph stored for another character.
    EXPECT_TRUE(font->HasChar(0x1F600));
    EXPECT_EQ(font->FindGlyph(0xF600), font->FindGlyph(0x1F600));
    EXPECT_FALSE(font->HasChar(0xF601));
    EXPECT_FALSE(font->HasChar(0x41));
}

TEST_F(BitmapFontTest, SpaceWidthAndNarrowSpaceReduction)
{
    BitmapFontImpl* font = FontFixtures::AddMemoryFont("s", {}, 8, 1, 20, 2.0f);
    // The fifth and sixth numbers of the font matter here: (8 + 1) * 2 = 18.
    EXPECT_FLOAT_EQ(18.0f, GetSpaceWidth("s"));
    font->spaceCoefficient = 0.25f;
    // The reduction is the part of the space that the coefficient takes away: 18 * (1 - 0.25) =
    // 13.5.
    EXPECT_FLOAT_EQ(13.5f, GetNarrowSpaceReduction(font));
    font->spaceCoefficient = 3.0f;
    // With a coefficient above 1 the same formula would give -36; the result stops at 0, so a
    // space is never widened this way.
    EXPECT_FLOAT_EQ(0.0f, GetNarrowSpaceReduction(font));
    EXPECT_FLOAT_EQ(0.0f, GetNarrowSpaceReduction(nullptr));
}

TEST_F(BitmapFontTest, AliasNeverTakesTheNameOfARegisteredFont)
{
    // The two fonts hold different characters, so HasChar(66) later shows whether "title" still
    // leads to its own font.
    FontFixtures::AddMemoryFont("menu", {{65, 0, 5, 0}}, 4, 0);
    FontFixtures::AddMemoryFont("title", {{66, 0, 7, 0}}, 4, 0);
    AliasFont("heading", "menu");
    // Ids that widgets already hold must keep naming live fonts.
    const FontId title("title"), heading("heading");
    TestSupport::LogCapture log;
    // Three attempts, two warnings expected below: a registered font's name and an alias with
    // another target are conflicts, while the last call repeats the alias as it already stands.
    AliasFont("title", "menu");
    AliasFont("heading", "title");
    AliasFont("heading", "menu");
    EXPECT_EQ("title", title.GetName());
    EXPECT_TRUE(FindFont("title")->HasChar(66));
    EXPECT_EQ(title, FontId("title"));
    EXPECT_EQ("menu", heading.GetName()) << "the first alias of a name stays";
    EXPECT_EQ(2u, log.Count("\" is already registered; the alias is not made.", Log::LEVEL_WARN)) << log.All();
}
