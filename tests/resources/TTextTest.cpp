/*
 * Checks how a text gets from its source to what is shown: markup is cut into segments, attributes
 * change a style, variables and text references are substituted, and the result is laid out.
 * TextGameInfo answers the #local:...# lookups. Texts with variables enter a registry of live
 * texts and turn dirty when a value changes, until ToString brings them up to date. Fonts and
 * named texts outlive a test, so the fixture resets them before and after.
 */
#include "resources/TText.h"

#include "Core/IGameInfo.h"
#include "Core/Xml.h"
#include "resources/FontFixtures.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class TextGameInfo final : public IGameInfo
{
  public:
    std::string GetLocalString(const std::string& name, const std::string& fallback) override
    {
        // Counting each request lets a test prove that a value came from the cache.
        ++asked;
        return player.getString(name, fallback);
    }
    void SetLocalString(const std::string& name, const std::string& value) override { player.setString(name, value); }

    DataStore player;
    int asked = 0;
};

// Flattens each segment to "[attributes|text]", so one string comparison checks order and content;
// no segments give an empty string.
std::string Describe(const std::vector<TextSegment>& segments)
{
    std::string out;
    for (const TextSegment& s : segments)
        out += "[" + s.attributes + "|" + s.text + "]";
    return out;
}

class TTextTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FontFixtures::ResetText();
        Core::ResourceRegistry::Instance().ClearTexts();
    }
    void TearDown() override
    {
        Core::ResourceRegistry::Instance().ClearTexts();
        FontFixtures::ResetText();
    }
};
} // namespace

TEST_F(TTextTest, MarkupSegments)
{
    struct Case
    {
        const char* text;
        const char* segments;
    };
    // Punctuation becomes a segment of its own, except when an opened block is not closed: the
    // "Sale" text comes back whole, braces included. The next brace pair closes a block whatever
    // it holds, so {ignored} leaves no trace. An escaped pair yields plain braces, while a lone
    // escaped brace keeps its backslash. Blocks that touch have no empty segment between them.
    const Case cases[] = {
        {"Price {color=255;0;0;255}10{} coins", "[|Price ][color=255;0;0;255|10][| coins]"},
        {"Hello, world!", "[|Hello][punctuation|,][| world][punctuation|!]"},
        {"{font=Big}red", "[|{font=Big}red]"},
        {"{color=255;0;0;255}red", "[|{color=255;0;0;255}red]"},
        {"Sale, {color=255;0;0;255}now!", "[|Sale, {color=255;0;0;255}now!]"},
        {"a}, b", "[|a}][punctuation|,][| b]"},
        {"Hi. {b}x{} Bye.", "[|Hi][punctuation|.][| ][b|x][| Bye][punctuation|.]"},
        {"{font=Big}x{ignored}", "[font=Big|x]"},
        {"\\{x\\}", "[|{x}]"},
        {"a\\b \\{", "[|a\\b \\{]"},
        {"", ""},
        {"{a}b{}{c}d{}", "[a|b][c|d]"},
    };
    TestSupport::LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.segments, Describe(ParseTextMarkup(c.text)));
    }
    EXPECT_FALSE(log.Contains("Syntax error"));
}

TEST_F(TTextTest, UnbalancedBracesLogTheWholeTextAndStayPlain)
{
    TestSupport::LogCapture log;
    EXPECT_EQ("[|a{b]", Describe(ParseTextMarkup("a{b")));
    EXPECT_TRUE(log.Contains("Syntax error in \"a{b\"", Log::LEVEL_ERROR));
    EXPECT_EQ(1u, log.Count("Syntax error"));

    // One unmatched brace makes the whole text plain, even the well-formed {a} before it. A new
    // capture starts empty, so the message must come from this text.
    TestSupport::LogCapture second;
    EXPECT_EQ("[|x{a}b{c]", Describe(ParseTextMarkup("x{a}b{c")));
    EXPECT_TRUE(second.Contains("Syntax error in \"x{a}b{c\""));

    // Punctuation beside an unmatched brace: one plain segment, one message for the text as given.
    TestSupport::LogCapture third;
    EXPECT_EQ("[|a{b, c.]", Describe(ParseTextMarkup("a{b, c.")));
    EXPECT_EQ(1u, third.Count("Syntax error")) << third.All();
    EXPECT_TRUE(third.Contains("Syntax error in \"a{b, c.\""));
}

TEST_F(TTextTest, AttributesResetTheScaleAndApplyInOrder)
{
    Render::BitmapFontImpl* big = FontFixtures::AddMemoryFont("Big", {{'x', 0, 10, 0}}, 5, 0);
    TextStyle style;
    // A scale of 2 is set first to show that parsing goes back to 1 when the attributes name no
    // scale. The two words without a value are skipped.
    style.scale = FindOrAddTextScale(2, 2);
    style.align = 0;
    ParseTextAttributes("color=#ff000080 shift=3 width=120 align=right valign=bottom bogus noequals", style);
    EXPECT_EQ(1.0f, style.GetXScale());
    EXPECT_EQ(1.0f, style.GetYScale());
    EXPECT_EQ(255, style.color.red);
    EXPECT_EQ(0, style.color.green);
    EXPECT_EQ(0x80, style.color.alpha);
    EXPECT_EQ(3, style.shift);
    EXPECT_EQ(120, style.width);
    EXPECT_EQ(1, style.align);
    EXPECT_EQ(1, style.valign);

    // scale sets both axes and yScale then overrides one. A shift that is no number gives 0 and
    // does not keep the earlier 3.
    ParseTextAttributes("scale=2 yScale=3 font=Big align=middle valign=up shift=x", style);
    EXPECT_EQ(2.0f, style.GetXScale());
    EXPECT_EQ(3.0f, style.GetYScale());
    EXPECT_EQ(big, style.font.GetFont());
    EXPECT_EQ(2, style.align);
    EXPECT_EQ(2, style.valign);
    EXPECT_EQ(0, style.shift);

    ParseTextAttributes("align=width align=left", style);
    EXPECT_EQ(0, style.align);
}

TEST_F(TTextTest, ScaleTableFindsEqualPairsAndNeverOverflowsItsIndex)
{
    const uint8_t a = FindOrAddTextScale(1.25f, 0.5f);
    EXPECT_EQ(a, FindOrAddTextScale(1.25f, 0.5f));
    EXPECT_EQ(0, FindOrAddTextScale(1, 1));
    const size_t before = GetTextScaleCount();
    TestSupport::LogCapture log;
    // The index is one byte, so the table stops at 256 pairs. These 300 distinct pairs overflow
    // it, and a pair that finds no room gets index 0, the 1 by 1 scale, with a warning.
    for (int i = 0; i < 300; ++i)
        FindOrAddTextScale(100.0f + float(i), 7.0f);
    EXPECT_EQ(256u, GetTextScaleCount());
    EXPECT_EQ(0, FindOrAddTextScale(999.0f, 7.0f));
    EXPECT_TRUE(log.Contains("scale table is full", Log::LEVEL_WARN));
    // The table outlives the test; cutting it back leaves room for later scales.
    TruncateTextScaleTable(before);
}

TEST_F(TTextTest, XmlStyleKeepsUnknownAlignAndAlwaysSetsScale)
{
    TiXmlDocument doc;
    doc.Parse("<text align=\"middle\" valign=\"bottom\" shift=\"4\" width=\"50\" xScale=\"2\"/>");
    TextStyle style;
    style.align = 1;
    style.scale = FindOrAddTextScale(3, 3);
    style.Read(doc.RootElement());
    // Read does not take "middle", which ParseTextAttributes stores as 2, so the earlier 1 stays.
    // Scale differs: with only xScale given, y goes to 1 and the earlier 3 is lost.
    EXPECT_EQ(1, style.align);
    EXPECT_EQ(1, style.valign);
    EXPECT_EQ(4, style.shift);
    EXPECT_EQ(50, style.width);
    EXPECT_EQ(2.0f, style.GetXScale());
    EXPECT_EQ(1.0f, style.GetYScale());
}

TEST_F(TTextTest, VariablesAndTextReferences)
{
    TextGameInfo game;
    game.player.setString("Money", "120");
    Core::ResourceRegistry::Instance().AddText("greeting", TText("Hello #local:Money#"));
    Core::ResourceRegistry::Instance().AddText("plain", TText("Hi"));
    struct Case
    {
        const char* text;
        const char* result;
        bool hasVariables;
    };
    // The flag says whether a #...# variable was met, not whether the text changed: "##" and
    // "%plain%" give false, an unset variable gives true and leaves nothing. A referenced text
    // goes in as its source, so %greeting% brings in a variable that this call leaves unresolved.
    const Case cases[] = {
        {"#local:Money# coins", "120 coins", true},
        {"a ## b", "a # b", false},
        {"50%%", "50%", false},
        {"%plain% there", "Hi there", false},
        {"%greeting%!", "Hello #local:Money#!", true},
        {"%missing%x", "x", false},
        {"#local:Nothing#|", "|", true},
        {"lonely # mark", "lonely # mark", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(c.hasVariables, SubstituteTextVariables(text, nullptr));
        EXPECT_EQ(c.result, text);
    }

    // The cache key keeps the "local:" scope, while the game is asked for the bare name. A hit
    // wins over the stored 120.
    std::map<std::string, std::string> cache{{"local:Money", "5"}};
    std::string text = "#local:Money#";
    game.asked = 0;
    SubstituteTextVariables(text, &cache);
    EXPECT_EQ("5", text);
    EXPECT_EQ(0, game.asked);
}

TEST_F(TTextTest, SetVariableMakesOnlyUsersDirtyAndCopiesRegisterOnce)
{
    TextGameInfo game;
    game.player.setString("Money", "3");
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // Entries are counted from this start, and the inner block ends the texts' lives before the
    // final check.
    const size_t before = registry.LiveTexts().size();
    {
        TText money("#local:Money# coins");
        TText other("no variables");
        EXPECT_EQ("3 coins", money.ToString());
        EXPECT_TRUE(money.IsRegistered());
        EXPECT_FALSE(other.IsRegistered());
        EXPECT_EQ(before + 1, registry.LiveTexts().size());

        money.SetVariable("local:Money", "7");
        other.SetVariable("local:Money", "7");
        EXPECT_TRUE(money.IsDirty());
        EXPECT_FALSE(other.IsDirty());
        money.SetVariable("local:Money", "8");
        EXPECT_EQ("8 coins", money.ToString());
        EXPECT_FALSE(money.IsDirty());

        TText copy(money);
        // Assigning again, even to itself, must not add a second entry: money and copy make the 2.
        copy = money;
        copy = copy;
        EXPECT_EQ(before + 2, registry.LiveTexts().size());
        EXPECT_EQ("8 coins", copy.ToString());

        game.player.setString("Money", "9");
        // Invalidate drops the values set by SetVariable, so the next ToString reads the game's 9
        // and not the copied 8.
        copy.Invalidate();
        EXPECT_EQ("9 coins", copy.ToString());
        other.Invalidate();
        EXPECT_FALSE(other.IsDirty());
    }
    EXPECT_EQ(before, registry.LiveTexts().size());
}

TEST_F(TTextTest, XmlLinesAndPlainContent)
{
    FontFixtures::AddMemoryFont("F", {{'a', 0, 10, 0}, {'b', 0, 10, 0}}, 10, 0);
    TiXmlDocument doc;
    doc.Parse("<text font=\"F\" align=\"left\"><line>a</line><line color=\"#ff0000ff\">b</line></text>");
    TText lines(*doc.RootElement());
    ASSERT_EQ(2u, lines.GetLines().size());
    EXPECT_EQ("a\nb", lines.ToString());
    EXPECT_EQ(255, lines.GetLines()[1].GetWords()[0].Style().color.red);
    EXPECT_EQ(0, lines.GetLines()[1].GetWords()[0].Style().color.green);
    EXPECT_EQ(0, lines.Style().align);

    TiXmlDocument plain;
    plain.Parse("<text>  {font=F}ab{} \n</text>");
    TText content(*plain.RootElement());
    // The source keeps its markup and loses only the blanks at both ends; ToString drops the
    // markup.
    EXPECT_EQ("{font=F}ab{}", content.GetSourceText());
    EXPECT_EQ("ab", content.ToString());
}

TEST_F(TTextTest, XmlTextWithVariablesIsDirtyAndRelaidInTheTextStyle)
{
    TextGameInfo game;
    game.player.setString("Name", "Ann");
    TiXmlDocument doc;
    doc.Parse("<text><line>Hi</line><line>#local:Name#</line></text>");
    TText text(*doc.RootElement());
    EXPECT_TRUE(text.IsDirty());
    EXPECT_TRUE(text.IsRegistered());
    // The dirty state has to be checked before ToString, which lays the text out anew. That works
    // from the joined source, where the two line elements have no newline between them, so one
    // line remains.
    EXPECT_EQ("Hi#local:Name#", text.GetSourceText());
    EXPECT_EQ("HiAnn", text.ToString());
    EXPECT_EQ(1u, text.GetLines().size());
}

TEST_F(TTextTest, ReplaceStyleSwapsOnlyDefaults)
{
    FontFixtures::AddMemoryFont("F", {{'a', 0, 10, 0}}, 10, 0);
    TText text("{color=#00ff00ff}a{}a");
    TextStyle wanted;
    wanted.font.Set("F");
    wanted.color = Color(10, 20, 30, 255);
    wanted.align = 0;
    // Only properties equal to the first style are swapped. The markup's green is not the default
    // and stays, the default font gives way to F in both words, and the width of 10 shows that
    // they were measured again.
    text.ReplaceStyle(TextStyle(), wanted);
    ASSERT_EQ(1u, text.GetLines().size());
    const std::vector<TWord>& words = text.GetLines()[0].GetWords();
    ASSERT_EQ(2u, words.size());
    EXPECT_EQ(255, words[0].Style().color.green);
    EXPECT_EQ(10, words[1].Style().color.red);
    EXPECT_EQ(wanted.font, words[0].Style().font);
    EXPECT_EQ(10, words[0].GetWidth());
    EXPECT_EQ(0, text.Style().align);
}

TEST_F(TTextTest, DefaultTextIsEmpty)
{
    TText text;
    EXPECT_EQ("", text.ToString());
    EXPECT_TRUE(text.GetLines().empty());
    EXPECT_EQ(IPoint(0, 0), text.GetSize());
    // Blanks alone still lay out one line with empty text, unlike a default-constructed text,
    // which has none.
    TText blank("   ");
    EXPECT_EQ(1u, blank.GetLines().size());
    EXPECT_EQ("", blank.ToString());
}
