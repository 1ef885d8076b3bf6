/*
 * Checks how TText breaks, measures, justifies and draws text, with a font whose characters are
 * all 10 wide so that expected numbers follow from counting characters. Layout tests read lines,
 * words and sizes from the text itself; drawing tests clear the recording device, call Draw and
 * inspect the recorded calls. Localization and digit grouping are switches outside the text, set
 * before the text they affect is built.
 */
#include "resources/TText.h"

#include "Core/Localization.h"
#include "resources/DigitGrouping.h"
#include "render/DrawFunctions.h"
#include "resources/TextPrinting.h"
#include "resources/FontFixtures.h"
#include "resources/RecordingDeviceTest.h"
#include "resources/ResourceRegistry.h"

#include <gtest/gtest.h>

namespace
{
// Every glyph 10 pixels wide, spaces 10 too; line height 20 with ascent 15.
class TTextLayoutTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        FontFixtures::ResetText();
        std::vector<FontFixtures::GlyphSpec> glyphs;
        // The range holds the 94 characters from 33 to 126 and leaves out the space, whose width
        // comes from spaceWidth instead.
        for (int c = '!'; c <= '~'; ++c)
            glyphs.push_back({c, 0, 10, 0});
        Render::BitmapFontData data;
        data.name = "Fixed";
        data.lineHeight = 20;
        data.ascent = 15;
        data.descent = 5;
        data.spaceWidth = 10;
        data.textureWidth = 1024;
        data.textureHeight = 64;
        int x = 0;
        for (const auto& g : glyphs)
        {
            Render::BitmapFontData::Character c;
            c.code = g.code;
            c.B = g.B;
            c.x = x;
            c.height = 20;
            x += 10;
            data.characters.push_back(c);
        }
        Render::AddFont(data);
    }
    void TearDown() override
    {
        FontFixtures::ResetText();
        RecordingDeviceTest::TearDown();
    }

    static std::vector<std::string> LineTexts(const TText& text)
    {
        std::vector<std::string> out;
        for (const TLine& line : text.GetLines())
            out.push_back(line.GetText());
        return out;
    }
};

typedef std::vector<std::string> Lines;
} // namespace

TEST_F(TTextLayoutTest, LineBreaking)
{
    struct Case
    {
        const char* text;
        const char* attributes;
        Lines lines;
    };
    // A line may fill the width exactly: at 70, "one two" fits and "three" wraps. A word wider
    // than the limit stays whole, and "Hello," keeps its comma although that makes 60 against 50.
    // A closing newline adds no empty line, two in a row do. In the coloured case "x yy zz" needs
    // 70 of 60, so the break falls inside the markup block.
    const Case cases[] = {
        {"aaa bbb ccc", "font=Fixed width=100", {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", "font=Fixed", {"aaa bbb ccc"}},
        {"aaaaaaaaaaaa bb cc", "font=Fixed width=50", {"aaaaaaaaaaaa", "bb cc"}},
        {"Hello, world", "font=Fixed width=50", {"Hello,", "world"}},
        {"one two three", "font=Fixed width=70", {"one two", "three"}},
        {"a\n\nb\n", "font=Fixed", {"a", "", "b"}},
        {"x {color=#ff0000ff}yy zz{} w", "font=Fixed width=60", {"x yy", "zz w"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TText text(c.text, c.attributes);
        EXPECT_EQ(c.lines, LineTexts(text));
    }
    TText wrapped("one two three", "font=Fixed width=70");
    EXPECT_EQ("one two\nthree", wrapped.ToString());
}

TEST_F(TTextLayoutTest, SegmentsBecomeRunsWithoutWrapping)
{
    // Without a width nothing wraps, and the three markup segments become three words of one line,
    // spaces included: 60 + 20 + 60 = 140.
    TText text("Price {color=255;0;0;255}10{} coins", "font=Fixed");
    ASSERT_EQ(1u, text.GetLines().size());
    const std::vector<TWord>& words = text.GetLines()[0].GetWords();
    ASSERT_EQ(3u, words.size());
    EXPECT_EQ(60, words[0].GetWidth());
    EXPECT_EQ(20, words[1].GetWidth());
    EXPECT_EQ(255, words[1].Style().color.red);
    EXPECT_EQ(0, words[1].Style().color.green);
    EXPECT_EQ(IPoint(140, 20), text.GetSize());
}

TEST_F(TTextLayoutTest, IgnoreSpacesBreaksBetweenAnyCharacters)
{
    // With the flag set, a line takes as many characters as fit, 3 at width 30, without looking
    // for a space.
    Core::Localization::SetFlag(true);
    TText text("abcdefgh", "font=Fixed width=30");
    EXPECT_EQ((Lines{"abc", "def", "gh"}), LineTexts(text));
    // A last character of one byte joins its line unmeasured.
    TText lastByte("abcd", "font=Fixed width=30");
    EXPECT_EQ((Lines{"abcd"}), LineTexts(lastByte));
}

TEST_F(TTextLayoutTest, EmptyTextHasOneLineOfTheFontHeight)
{
    TText text("", "font=Fixed");
    ASSERT_EQ(1u, text.GetLines().size());
    EXPECT_EQ(IPoint(0, 20), text.GetSize());
    // With no font attribute the word is still created but measures 0, although Fixed is
    // registered.
    TText defaultFont("abc");
    EXPECT_EQ(0, defaultFont.GetLines()[0].GetWords()[0].GetWidth());
}

TEST_F(TTextLayoutTest, JustificationSpreadsAllButTheLastLine)
{
    TText text("aa bb cc dd ee ff gg hh ii jj kk ll mm nn oo pp qq rr ss tt uu vv ww xx yy zz end",
               "font=Fixed width=300 align=width");
    ASSERT_GE(text.GetLines().size(), 2u);
    const std::vector<TLine>& lines = text.GetLines();
    // Ten two-letter words and nine spaces (290) fit 300 exactly once; the space at the break goes.
    EXPECT_EQ("aa bb cc dd ee ff gg hh ii jj", lines[0].GetText());
    // The 10 pixels left over are shared by integer division, 10 / 9 = 1 for each space, so the
    // line ends at 299 and not at 300.
    EXPECT_EQ(290 + 9 * ((300 - 290) / 9), lines[0].GetSize().x);
    EXPECT_EQ(1, lines[0].GetWords()[0].GetExtraSpace());
    EXPECT_EQ(0, lines.back().GetWords()[0].GetExtraSpace());

    // The first word is 380 wide and fills its line alone. With no space to widen, the extra must
    // stay 0 and not come from a division by zero spaces.
    TText noSpaces("abcdefghijklmnopqrstuvwxyzabcdefghijkl x", "font=Fixed width=300 align=width");
    EXPECT_EQ(0, noSpaces.GetLines()[0].GetWords()[0].GetExtraSpace());
}

TEST_F(TTextLayoutTest, VerticalCentreAndRightAlignment)
{
    TText centred("ab", "font=Fixed valign=center align=left");
    _device.ClearRecord();
    centred.Draw(100, 300);
    // Height 20: top at 310; baseline one ascent (15) below, glyphs drop by the descent (5).
    const auto* translate = _device.Last("Translate");
    ASSERT_NE(nullptr, translate);
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(math::Vector3(100, 290, 0)), translate->args[0]);

    // Right alignment moves the start left by the whole width, 500 - 80 = 420. Without valign the
    // given y is the top of the text, so the glyphs land at 300 - 15 - 5 = 280.
    TText right("abcdefgh", "font=Fixed align=right");
    _device.ClearRecord();
    right.Draw(500, 300);
    translate = _device.Last("Translate");
    ASSERT_NE(nullptr, translate);
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(math::Vector3(420, 280, 0)), translate->args[0]);
    EXPECT_EQ(1u, _device.Count("DrawTriangles"));
    EXPECT_EQ(8u * 6u, _device.Draws().back().vertices.size());
}

TEST_F(TTextLayoutTest, CentredTextOfOddHeightHalvesTowardZeroAndLinesStack)
{
    TText text("a\nb\nc", "font=Fixed valign=center align=left shift=-9");
    // Each line's words are 20 - 9 = 11 high: 33 in all, 16 above the point.
    _device.ClearRecord();
    text.Draw(0, 0);
    EXPECT_EQ(IPoint(10, 33), text.GetSize());
    std::vector<std::string> translates;
    // One Translate per line is expected, in line order, at y -13, -24 and -35.
    for (const auto& call : _device.Calls())
        if (call.name == "Translate")
            translates.push_back(call.args[0]);
    ASSERT_EQ(3u, translates.size());
    // Top 16, first baseline one ascent (15) below, glyphs dropped by the descent (5), shift -9;
    // each next line one line height (11) lower.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(math::Vector3(0, float(16 - 15 - 5 - 9 - 11 * i), 0)),
                  translates[i]);
}

TEST_F(TTextLayoutTest, WordsDrawInTheirScaleAndColour)
{
    // The change of style splits the text into two runs, each drawn in its own matrix and its own
    // call. The colour stack and the extra space width live outside the text, so Draw has to leave
    // both at 0.
    TText text("a{scale=2 color=#ff0000ff}b{}", "font=Fixed align=left");
    _device.ClearRecord();
    text.Draw(0, 100);
    EXPECT_EQ(2u, _device.Count("DrawTriangles"));
    EXPECT_EQ(2u, _device.Count("PushMatrix"));
    EXPECT_EQ(2u, _device.Count("PopMatrix"));
    const auto* scale = _device.Last("Scale");
    ASSERT_NE(nullptr, scale);
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(2.0f), scale->args[0]);
    EXPECT_EQ(0u, Render::GetColorStackDepth());
    EXPECT_EQ(0, Render::GetExtraSpaceWidth());
}

TEST_F(TTextLayoutTest, CharacterPositions)
{
    TText text("ab{scale=2}cd{}", "font=Fixed align=left");
    std::vector<IPoint> positions;
    std::vector<std::string> characters;
    text.GetCharPositions(positions, &characters);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "c", "d"}), characters);
    ASSERT_EQ(4u, positions.size());
    EXPECT_EQ(IPoint(0, -40), positions[0]);
    EXPECT_EQ(IPoint(10, -40), positions[1]);
    EXPECT_EQ(IPoint(20, -40), positions[2]);
    EXPECT_EQ(IPoint(40, -40), positions[3]);
}

TEST_F(TTextLayoutTest, DigitGrouping)
{
    SetThousandsSeparator(" ");
    SetDecimalSeparator(".");
    SetDigitGrouping(true);
    EXPECT_EQ("1 234 567.89 coins", GroupDigitsInText("1234567.89 coins", true));
    // The second argument decides whether braces are skipped: with true the attribute value 12345
    // stays as it is, with false it is grouped like the rest.
    EXPECT_EQ("{width=12345}1 000", GroupDigitsInText("{width=12345}1000", true));
    EXPECT_EQ("{width=12 345}1 000", GroupDigitsInText("{width=12345}1000", false));
    EXPECT_EQ("999", GroupThousands("999"));
    TText text("Total 25000", "font=Fixed");
    EXPECT_EQ("Total 25 000", text.ToString());
    SetDigitGrouping(false);
    EXPECT_EQ("1234567", GroupDigitsInText("1234567", true));
}
