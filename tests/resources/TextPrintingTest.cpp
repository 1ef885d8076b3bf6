/*
 * Checks the printing of single strings: LayoutString places the glyph quads, GetPrintedGlyph
 * reads them back, and PrintString sends them to the device under a world matrix. The current
 * font, extra space width, separators and localization flag are shared settings that these calls
 * read, so a test sets them first and the order of its lines matters. Expected numbers are glyph
 * bearings, widths and the font's track added up by hand.
 */
#include "resources/TextPrinting.h"

#include "Core/Localization.h"
#include "Core/math/Vector3.h"
#include "resources/BitmapFont.h"
#include "resources/DigitGrouping.h"
#include "resources/FontFixtures.h"
#include "resources/RecordingDeviceTest.h"

#include <gtest/gtest.h>

using namespace Render;
using FontFixtures::AddMemoryFont;

namespace
{
class TextPrintingTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        FontFixtures::ResetText();
        // Space 8, track 1: A advances 1 + 10 + 2, B 0 + 8 + 1, each plus the track.
        _font = AddMemoryFont("default", {{'A', 1, 10, 2}, {'B', 0, 8, 1}, {'W', 0, 50, 0}, {',', 0, 3, 0}}, 8, 1);
        // LayoutString takes no font, so one must be current. The font is made anew for each test,
        // which lets tests change its fields.
        SetCurrentFont(_font);
    }
    void TearDown() override
    {
        FontFixtures::ResetText();
        RecordingDeviceTest::TearDown();
    }
    // x of glyph i's left and right edges in the last layout.
    float Left(int i) const { return GetPrintedGlyph(i)[0].x; }
    float Right(int i) const { return GetPrintedGlyph(i)[1].x; }

    BitmapFontImpl* _font = nullptr;
};
} // namespace

TEST_F(TextPrintingTest, LayoutOfTwoGlyphsAroundASpace)
{
    LayoutString("A B");
    ASSERT_EQ(2, GetPrintedGlyphCount());
    EXPECT_FLOAT_EQ(1, Left(0));
    EXPECT_FLOAT_EQ(11, Right(0));
    // A ends its advance at 14; the space adds 8 + 1.
    EXPECT_FLOAT_EQ(23, Left(1));
    EXPECT_FLOAT_EQ(31, Right(1));
    // The layout width leaves out the track after the last glyph, GetStringWidth includes it: B
    // starts at 23, advances 9 to 32, and its track makes 33.
    EXPECT_EQ(32, GetLastLayoutWidth());
    EXPECT_EQ(33, GetStringWidth("A B"));
    const Vertex* v = GetPrintedGlyph(0);
    EXPECT_FLOAT_EQ(0, v[0].y);
    EXPECT_FLOAT_EQ(20, v[2].y);
    // Six vertices make two triangles, so corner 4 repeats the x of 1 and corner 5 the y of 2.
    EXPECT_FLOAT_EQ(v[1].x, v[4].x);
    EXPECT_FLOAT_EQ(v[2].y, v[5].y);
    EXPECT_EQ(0xFFFFFFFFu, v[5].color);

    // Extra width goes to the space only: 23 becomes 26.
    SetExtraSpaceWidth(3);
    LayoutString("A B");
    EXPECT_FLOAT_EQ(26, Left(1));
    SetExtraSpaceWidth(0);

    const Color red(255, 0, 0, 128);
    LayoutString("A", &red);
    EXPECT_EQ(0x80FF0000u, GetPrintedGlyph(0)[3].color);
}

TEST_F(TextPrintingTest, EmptyAndOverlongTexts)
{
    LayoutString("");
    EXPECT_EQ(0, GetPrintedGlyphCount());
    EXPECT_EQ(0, GetLastLayoutWidth());
    PrintString(10, 10, "");
    EXPECT_EQ(0u, _device.Count("DrawTriangles"));

    // The 401st glyph is dropped, and the rest still go out in one call.
    PrintString(0, 0, std::string(401, 'B'));
    EXPECT_EQ(MAX_PRINTED_GLYPHS, GetPrintedGlyphCount());
    ASSERT_EQ(1u, _device.Count("DrawTriangles"));
    EXPECT_EQ(size_t(400 * 6), LastDraw().vertices.size());
}

TEST_F(TextPrintingTest, SpacesFollowTheLocalisationFlagAndTheNarrowSpaceCoefficient)
{
    // With the flag set, a space is printed from its own glyph if the font has one, and then
    // counts as a printed glyph.
    Core::Localization::SetFlag(true);
    LayoutString("A B");
    EXPECT_FLOAT_EQ(14, Left(1)); // no glyph for 32: nothing
    AddMemoryFont("spaced", {{' ', 0, 4, 0}, {'A', 1, 10, 2}}, 8, 1);
    SetCurrentFont(FindFont("spaced"));
    LayoutString(" A");
    EXPECT_EQ(2, GetPrintedGlyphCount());
    Core::Localization::SetFlag(false);

    SetCurrentFont(_font);
    // The coefficient scales the advance of the narrow space U+202F: 0 leaves B at 14, 1 gives the
    // 9 of a plain space.
    _font->spaceCoefficient = 0;
    LayoutString("A\u202F" "B");
    EXPECT_FLOAT_EQ(14, Left(1));
    _font->spaceCoefficient = 1;
    LayoutString("A\u202F" "B");
    EXPECT_FLOAT_EQ(23, Left(1));
    LayoutString("A\u00A0" "B");
    EXPECT_FLOAT_EQ(23, Left(1));
}

TEST_F(TextPrintingTest, KerningMovesThePen)
{
    _font->kerningPairs = {{'A', 'B', -2}};
    LayoutString("AB");
    EXPECT_FLOAT_EQ(12, Left(1));
    EXPECT_EQ(int(14 + 9 - 2 + 1), GetStringWidth("AB"));
    _font->useKerning = false;
    LayoutString("AB");
    EXPECT_FLOAT_EQ(14, Left(1));
}

TEST_F(TextPrintingTest, AlignmentTranslatesInTheScaledSpace)
{
    AddMemoryFont("wide", {{'W', 0, 50, 0}}, 8, 0);
    SetCurrentFont(FindFont("wide"));
    PrintString(500.0f, 300.0f, "WW", 2.0f, 1, 0);
    ASSERT_EQ(1u, _device.Count("DrawTriangles"));
    const auto& draw = LastDraw();
    // The corners are in unscaled text units, which the recorded matrix scales by 2 and moves. The
    // text becomes 200 wide and 40 high, so right alignment puts its left edge at 300 and vertical
    // mode 0 its bottom at 260.
    const math::Vector3 rightBottom = math::Vector3(100, 0, 0).Transform(draw.world);
    const math::Vector3 leftTop = math::Vector3(0, 20, 0).Transform(draw.world);
    EXPECT_FLOAT_EQ(500, rightBottom.x);
    EXPECT_FLOAT_EQ(300 - 40, rightBottom.y);
    EXPECT_FLOAT_EQ(300, leftTop.x);
    EXPECT_FLOAT_EQ(300, leftTop.y);
    EXPECT_EQ(1u, _device.Count("PushMatrix"));
    EXPECT_EQ(1u, _device.Count("PopMatrix"));

    // Mode 0 hangs the text from y = 300, 2 centres it, 4 stands it on y, and 5 raises it from
    // mode 0 by the scaled ascent of 2 * 15. The value 7 behaves as 0.
    const struct
    {
        int vertical;
        float bottom;
    } verticals[] = {{0, 260}, {2, 280}, {4, 300}, {5, 260 + 2 * 15}, {7, 260}};
    for (const auto& c : verticals)
    {
        SCOPED_TRACE(c.vertical);
        PrintString(500.0f, 300.0f, "W", 2.0f, 0, c.vertical);
        EXPECT_FLOAT_EQ(c.bottom, math::Vector3(0, 0, 0).Transform(LastDraw().world).y);
    }
}

TEST_F(TextPrintingTest, CentringAnOddWidthTruncatesTheHalf)
{
    AddMemoryFont("odd", {{'W', 0, 101, 0}}, 8, 0);
    SetCurrentFont(FindFont("odd"));
    _device.ClearRecord();
    // Half of 101 is 50.5 and is cut to 50.
    PrintString(IPoint(0, 0), "W", 1.0f, 2, 0);
    const auto* translate = _device.Last("Translate");
    ASSERT_TRUE(translate);
    EXPECT_EQ(TestSupport::RecordingRenderDevice::Arg(math::Vector3(-50, 0, 0)), translate->args[0]);
}

TEST_F(TextPrintingTest, MeasuringCountsTheSeparatorsThatGroupingInserts)
{
    AddMemoryFont("digits",
                  {{'0', 0, 5, 0}, {'1', 0, 5, 0}, {'2', 0, 5, 0}, {'3', 0, 5, 0}, {'4', 0, 5, 0}, {'5', 0, 5, 0},
                   {'6', 0, 5, 0}, {'7', 0, 5, 0}, {'8', 0, 5, 0}, {'9', 0, 5, 0}, {'.', 0, 2, 0}, {',', 0, 3, 0}},
                  8, 0);
    const BitmapFontImpl* font = FindFont("digits");
    SetDigitGrouping(true);
    // Measuring adds separators that are not in the text. 1234567.891 has 10 digits, a point and 2
    // commas, 58 in all, for the fraction is not grouped. In the last case x and y have no glyph
    // and add nothing.
    const struct
    {
        const char* text;
        float width;
    } cases[] = {{"12345", 25 + 3}, {"123", 15}, {"1234567.891", 50 + 2 + 2 * 3}, {"x 1000 y 2000000", 8 * 3 + 20 + 35 + 3 * 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(c.width, MeasureString(c.text, font));
    }
    SetThousandsSeparator(" ");
    EXPECT_FLOAT_EQ(25 + 8, MeasureString("12345", font));
    SetDigitGrouping(false);
    EXPECT_FLOAT_EQ(25, MeasureString("12345", font));
}

TEST_F(TextPrintingTest, GroupedPrintingInsertsTheSeparators)
{
    SetDigitGrouping(true);
    EXPECT_EQ("1,234,567.891", GroupDigitsInText("1234567.891"));
    EXPECT_EQ("a 12,345 b 123", GroupDigitsInText("a 12345 b 123"));
    SetDecimalSeparator(",");
    SetThousandsSeparator(".");
    EXPECT_EQ("1.000,25", GroupDigitsInText("1000,25"));
    SetDigitGrouping(false);
    EXPECT_EQ("1000,25", GroupDigitsInText("1000,25"));

    SetDigitGrouping(true);
    // The point has to be the decimal separator again before FindDigitRuns, which counts it as
    // part of a number: 12.5 is the run from 2 up to, but not including, 6.
    SetDecimalSeparator(".");
    SetThousandsSeparator(",");
    PrintString(0.0f, 0.0f, "BBBB", 1.0f, 0, 0, true);
    EXPECT_EQ(4, GetPrintedGlyphCount());
    const auto runs = FindDigitRuns("ab12.5c 7", false);
    ASSERT_EQ(2u, runs.size());
    EXPECT_EQ(2u, runs[0].first);
    EXPECT_EQ(6u, runs[0].second);
}

TEST_F(TextPrintingTest, Utf8IteratorWalksWholeCharacters)
{
    const std::string empty;
    EXPECT_FALSE(Utf8::Iterator::begin(empty) != Utf8::Iterator::end(empty));

    const std::string one = "\xC3\xA9";
    auto it = Utf8::Iterator::begin(one);
    ASSERT_TRUE(it != Utf8::Iterator::end(one));
    EXPECT_EQ(one, it.GetChar());
    ++it;
    EXPECT_FALSE(it != Utf8::Iterator::end(one));

    // The literal is split because a b right after \xAF would be read as another hex digit. The
    // three bytes in the middle form one character.
    const std::string mixed = "a\xE2\x80\xAF" "b";
    std::vector<std::string> chars;
    for (auto i = Utf8::Iterator::begin(mixed); i != Utf8::Iterator::end(mixed); ++i)
        chars.push_back(i.GetChar());
    EXPECT_EQ((std::vector<std::string>{"a", "\xE2\x80\xAF", "b"}), chars);
}
