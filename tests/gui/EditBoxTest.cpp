/*
 * Key codes are sent to an edit box as messages, and the tests compare its text, caret, replies
 * and drawn vertices. Positive codes are characters or control codes such as 8 for backspace and
 * 13 for Enter; negative ones are editing keys such as -37 for left and -46 for delete. The caret
 * is an index in code points, from 0 to the length of the text. Typing obeys the limit and the
 * denied characters, while the "Set" message passes both by.
 */
#include "gui/EditBox.h"

#include "WidgetTestKit.h"
#include "support/LogCapture.h"

using WidgetTest::Lines;

namespace
{
class EditBoxTest : public WidgetTest::WidgetFixture
{
  protected:
    // Both arguments are pasted into the XML as they are, so they must be well formed. The box
    // gets the font "Fixed" before any children.
    std::unique_ptr<GUI::EditBox> Make(const std::string& attributes, const std::string& children = "")
    {
        return std::unique_ptr<GUI::EditBox>(new GUI::EditBox(
            "nameEdit", Parse("<EditBox " + attributes + "><font name=\"Fixed\"/>" + children + "</EditBox>")));
    }
    static void Keys(GUI::EditBox& box, std::initializer_list<int> keys)
    {
        for (int key : keys)
            box.AcceptMessage(Message("KeyPress", std::to_string(key)));
    }
};
} // namespace

TEST_F(EditBoxTest, KeyTable)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        const char* children;
        std::vector<int> keys;
        const char* text;
        unsigned caret;
    };
    // In "left, delete" the caret goes from 3 to 1, and delete takes the "b" after it, leaving
    // "ac" with the caret still at 1. In "end and right stop" it goes 1, 0, 1, and right cannot
    // pass the end, so "b" lands at index 1. A refused character leaves the caret where it was.
    const Case cases[] = {
        {"limit 3", "limit=\"3\"", "", {'a', 'b', 'c', 'd'}, "abc", 3},
        {"no leading space", "", "", {32}, "", 0},
        {"space after a letter", "", "", {'a', 32}, "a ", 2},
        {"backspace", "", "", {'a', 'b', 'c', 8}, "ab", 2},
        {"delete at the end", "", "", {'a', 'b', 'c', 8, -46}, "ab", 2},
        {"home then x", "", "", {'a', 'b', 'c', -36, 'x'}, "xabc", 1},
        {"left, delete", "", "", {'a', 'b', 'c', -37, -37, -46}, "ac", 1},
        {"end and right stop", "", "", {'a', -36, -35, -39, 'b'}, "ab", 2},
        {"left at 0", "", "", {-37, 'a'}, "a", 1},
        {"denied digits", "", "<input denied=\"0123456789\"/>", {'1', 'a', '2'}, "a", 1},
        {"glyph missing", "", "", {0x416, 'a'}, "a", 1},
        {"default limit 20", "", "", std::vector<int>(25, 'z'), "zzzzzzzzzzzzzzzzzzzz", 20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto box = Make(c.attributes, c.children);
        for (int key : c.keys)
            box->AcceptMessage(Message("KeyPress", std::to_string(key)));
        EXPECT_EQ(c.text, box->GetText());
        EXPECT_EQ(c.caret, box->GetCaret());
    }
    // None of the keys above is Enter, so typing and editing alone must send nothing.
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(EditBoxTest, EnterSendsOkAndTheTextAnswersItsQuery)
{
    auto box = Make("");
    // Code 13 sends the message but adds no character to the text.
    Keys(*box, {'B', 'o', 'b', 13});
    EXPECT_EQ("Bob", box->GetText());
    EXPECT_EQ((Lines{"Ok press"}), TakeMessages());
    const Message answer = box->QueryState(Message("Text"));
    EXPECT_EQ("nameEdit", answer.getPublisher());
    EXPECT_EQ("Bob", answer.getData());
    EXPECT_EQ("", box->QueryState(Message("Other")).getPublisher());
}

TEST_F(EditBoxTest, SetIgnoresLimitAndDeniedButDropsMissingGlyphs)
{
    auto box = Make("limit=\"1\"", "<input denied=\"0123456789\"/>");
    TestSupport::LogCapture log;
    // The bytes D0 96 are UTF-8 for code point 0x416, which is 1046 in the warning below. It is
    // dropped for want of a glyph, and the caret ends after the four characters left.
    box->AcceptMessage(Message("Set", "a1 \xD0\x96z"));
    EXPECT_EQ("a1 z", box->GetText());
    EXPECT_EQ(4u, box->GetCaret());
    EXPECT_TRUE(log.Contains("EditBox: code #1046 is not set in font Fixed", Log::LEVEL_WARN));
    // The byte FF cannot occur in UTF-8, so the text is kept up to it and the rest is left out,
    // even the readable "more".
    box->AcceptMessage(Message("Set", "ok\xFF\xFEmore"));
    EXPECT_EQ("ok", box->GetText());
    box->AcceptMessage(Message("Clear"));
    EXPECT_EQ("", box->GetText());
    EXPECT_EQ(0u, box->GetCaret());
}

TEST_F(EditBoxTest, CaretStaysVisibleAfterAKeyThenBlinks)
{
    auto box = Make("");
    Keys(*box, {'a'});
    // A key sets the phase to -3 and it grows by 7 a second: 3/7 of a second brings it to 0, and
    // one more second to 7.
    EXPECT_EQ(-3.0f, box->GetBlinkPhase());
    box->Update(3.0f / 7.0f);
    EXPECT_NEAR(0.0f, box->GetBlinkPhase(), 1e-5f);
    box->Update(1.0f);
    EXPECT_NEAR(7.0f, box->GetBlinkPhase(), 1e-5f);
}

namespace
{
// The smallest x on the screen of a glyph run's vertices, and its vertices' alpha.
std::pair<float, int> RunStart(const TestSupport::RecordingRenderDevice::Draw& draw)
{
    // Needs at least one vertex, since the search starts from the first.
    float x = draw.vertices.front().x;
    for (const auto& v : draw.vertices)
        x = std::min(x, v.x);
    // Vertices are local to the draw call, so the world translation is added to get a screen
    // position.
    return {x + draw.world.GetTranslation().x, static_cast<int>(draw.vertices.front().color >> 24)};
}
} // namespace

// The caret "|" stands after the caret's code points in the box's font, at an alpha that holds
// at 1 after a key, then follows 0.5 + 0.5 cos of the blink phase.
TEST_F(EditBoxTest, TheCaretIsDrawnAfterItsCodePointsAtItsBlinkAlpha)
{
    struct Case
    {
        int lefts;     // left keys after typing "abc"
        float seconds; // updated for this long after the last key
        int alpha;
    };
    const float pi = 3.14159265f;
    // The phase is 7 times the seconds minus 3, held at full alpha until it reaches 0. The third
    // case ends at pi/2, where the cosine is 0 and the alpha half of 255, about 128; the last ends
    // at pi, where it is 0.
    for (const Case& c : {Case{0, 0.0f, 255}, Case{1, 3.0f / 7.0f, 255}, Case{2, (3.0f + pi / 2.0f) / 7.0f, 128},
                          Case{3, (3.0f + pi) / 7.0f, 0}})
    {
        SCOPED_TRACE(c.lefts);
        auto box = Make("");
        box->setPosition(IPoint(100, 200));
        Keys(*box, {'a', 'b', 'c'});
        for (int i = 0; i < c.lefts; ++i)
            Keys(*box, {-37});
        box->Update(c.seconds);
        // The device keeps the draws of earlier cases, so this case's two are found by counting
        // from here.
        const size_t before = device.Draws().size();
        box->Draw();
        ASSERT_EQ(before + 2, device.Draws().size()) << "the text, then the caret";
        const auto text = RunStart(device.Draws()[before]);
        const auto caret = RunStart(device.Draws()[before + 1]);
        // Six vertices a glyph: 18 for "abc" and 6 for the caret.
        EXPECT_EQ(18u, device.Draws()[before].vertices.size());
        EXPECT_EQ(6u, device.Draws()[before + 1].vertices.size());
        // Glyphs advance by 10 pixels, so with two left keys the caret stands 10 pixels after the
        // start of the text.
        EXPECT_FLOAT_EQ(text.first + 10.0f * static_cast<float>(3 - c.lefts), caret.first);
        EXPECT_NEAR(c.alpha, caret.second, 1);
        EXPECT_EQ(255, text.second) << "the text keeps its own alpha";
        EXPECT_NEAR(100.0f, text.first, 0.5f);
    }
}
