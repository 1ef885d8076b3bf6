#include "ispy/ISpyStatistics.h"

#include "ISpySceneTestKit.h"
#include "ISpyTestKit.h"
#include "ispy/ISpyLevelCompleteEffect.h"
#include "render/DrawFunctions.h"
#include "render/VertexBuffer.h"

#include <cmath>
#include <memory>

namespace
{
typedef ISpyStatistics::Node Node;

// Every text in the fixed font (10 px a character, 20 px high); the statistics layout of the
// demo data, with small distinct numbers.
class StatisticsTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        ISpyPlay::SetOutlet(&outlet);
        info->setGlobalString("thousand_separator", ",");
        for (const char* id :
             {"Match3LevelComplete_Level", "Match3LevelComplete_Complete", "Match3LevelComplete_Statistics",
              "Match3StatisticsTotalMoney", "Match3StatisticsClickToContinue", "ISpyStatisticsNTotalMoney", "Found",
              "FoundStat", "Time", "LevelB", "NoHint", "AllFound", "Money", "One"})
            SetText(id, id);
        SetText("Match3LevelComplete_Level", "Level");
        SetText("Match3LevelComplete_Complete", "Complete!");
        SetText("Match3LevelComplete_Statistics", "Statistics");
        SetText("Match3StatisticsTotalMoney", "Total");
        SetText("One", "X");
        AddTexture("Match3StatisticsBackground", 550, 420);
        AddTexture("Match3StatisticsStripeSmall", 550, 51);
        AddTexture("Match3StatisticsStripeBigInsideBig", 550, 20);
        AddTexture("Match3StatisticsCoin", 40, 40);
        AddTexture("ISpyStatisticsShell", 30, 30);
        AddTexture("Icon", 40, 40);
    }
    void TearDown() override
    {
        ISpyPlay::SetOutlet(nullptr);
        ISpyTest::Fixture::TearDown();
    }

    void SetText(const std::string& id, const std::string& text)
    {
        Core::ResourceRegistry::Instance().AddText(id, TText(text, "font=Fixed align=left"));
    }

    // A line after the first starts before the offset the one below left; the first at 0.2.
    static std::string Line(const char* name, const char* textId, const char* variable)
    {
        const bool first = std::string(textId).compare(0, 5, "Found") == 0;
        return std::string("<") + name + " textureId=\"Icon\" startProgress=\"" + (first ? "0.2" : "-0.3") +
               "\" endProgress=\"" + (first ? "0.8" : "0.2") + "\" textId=\"" + textId +
               "\" textX=\"50\" textY=\"30\" lettersStartProgress=\"" + (first ? "0.3" : "-0.2") +
               "\" lettersEndProgress=\"" + (first ? "1.1" : "0.4") + "\"" + " moneyVariableName=\"" + variable +
               "\" moneyTextId=\"Money\" moneyTextX=\"490\" moneyTextY=\"30\"" +
               " moneyStartProgress=\"0\" moneyEndProgress=\"" + (first ? "0.5" : "0.4") + "\" formatMoney=\"true\"/>";
    }

    const Node* Settings()
    {
        const std::string xml =
            "<ISpySettings><Statistics><frame startProgress=\"0\" endProgress=\"0.6\"/>" +
            Line("FoundItemsStripe", "Found", "totalItemsMoney") +
            Line("FoundItemsStatStripe", "FoundStat", "totalItemsMoney") +
            Line("TimeBonusStripe", "Time", "timeBonus") + Line("LevelBonusStripe", "LevelB", "levelBonus") +
            Line("NoHintBonus", "NoHint", "noHintBonus") + Line("AllFoundBonus", "AllFound", "allFoundBonus") +
            "<TotalMoney startProgress=\"0\" endProgress=\"1\"/>"
            "<NTotalMoney x=\"275\" y=\"55\" startProgress=\"0\" endProgress=\"1.2\" "
            "startPopupSizeChangingProgress=\"0.9\" endPopupSizeChangingProgress=\"1.3\"/>"
            "<ShellEff1 x=\"275\" y=\"55\" startProgress=\"0\" endProgress=\"1.2\" "
            "startPopupSizeChangingProgress=\"0.9\" endPopupSizeChangingProgress=\"1.3\"/>"
            "<clickToContinue x=\"512\" y=\"150\"/></Statistics></ISpySettings>";
        _text.assign(xml.begin(), xml.end());
        _text.push_back('\0');
        _document.reset(new rapidxml::xml_document<char>());
        _document->parse<0>(_text.data());
        return _document->first_node();
    }

    static Message Result(int items, int time, int level, int noHint, int allFound, int shells, int toFind = 0,
                          int found = 0)
    {
        Message result("StatisticsInformation");
        VariableSet& v = result.getVariables();
        v.setInt("totalItemsMoney", items);
        v.setInt("timeBonus", time);
        v.setInt("levelBonus", level);
        v.setInt("noHintBonus", noHint);
        v.setInt("allFoundBonus", allFound);
        v.setInt("shellsFound", shells);
        v.setInt("ItemsToFind", toFind);
        v.setInt("ItemsFound", found);
        return result;
    }

    const Node* Element(const char* name) { return Settings()->first_node("Statistics")->first_node(name); }

    static std::string Text(const std::vector<ISpyStatistics::LetterPtr>& letters)
    {
        std::string text;
        for (const ISpyStatistics::LetterPtr& letter : letters)
            text += letter->label->text;
        return text;
    }

    ISpySceneTest::RecordingOutlet outlet;

  private:
    std::vector<char> _text;
    std::unique_ptr<rapidxml::xml_document<char>> _document;
};

TEST_F(StatisticsTest, ThePopupHoldsOneLinePerPaidBonusAndTheirSum)
{
    struct Case
    {
        bool relaxed;
        int time, noHint, allFound, toFind;
        float height;
        std::vector<std::string> lines; // text of each present line, lowest first
        int total;
        bool topStripe;
    } cases[] = {
        // Nothing beyond the items and the level bonus: two lines; the top stripe closes an even count.
        {false, 0, 0, 0, 0, 354.0f, {"Found", "LevelB"}, 100 + 40, true},
        {false, 30, 20, 0, 0, 456.0f, {"Found", "Time", "LevelB", "NoHint"}, 100 + 30 + 40 + 20, true},
        // Relaxed play is paid its time bonus as well: its line shows, and the lines add up to the pay.
        {true, 30, 20, 50, 0, 507.0f, {"Found", "Time", "LevelB", "NoHint", "AllFound"}, 100 + 30 + 40 + 20 + 50,
         false},
        {false, 30, 20, 50, 0, 507.0f, {"Found", "Time", "LevelB", "NoHint", "AllFound"}, 240, false},
        // A mode with a count of items to find takes the other found-items line.
        {false, 0, 0, 0, 10, 354.0f, {"FoundStat", "LevelB"}, 140, true},
    };
    for (const Case& c : cases)
    {
        info->setLocalBool("OptionsRelax", c.relaxed);
        ISpyStatistics screen(Settings(), Result(100, c.time, 40, c.noHint, c.allFound, 0, c.toFind, 7), false);
        SCOPED_TRACE(testing::Message() << "time " << c.time << " relaxed " << c.relaxed);
        EXPECT_FLOAT_EQ(c.height, screen.height);
        EXPECT_FLOAT_EQ(384.0f - c.height / 2.0f, screen.position.y);
        EXPECT_EQ(c.total, screen.total);
        std::vector<std::string> texts;
        for (const ISpyStatistics::StripePtr& line : screen.Lines())
            texts.push_back(Text(line->letters));
        EXPECT_EQ(c.lines, texts);
        // The lines stand 51 px apart from (20, height - 127) down.
        const std::vector<ISpyStatistics::StripePtr> lines = screen.Lines();
        for (size_t k = 0; k < lines.size(); ++k)
            EXPECT_EQ(FPoint(20.0f, c.height - 127.0f - 51.0f * k), lines[k]->position);
        EXPECT_EQ(c.topStripe, lines.size() % 2 == 0);
    }
    // The counting line's text reads the found and wanted counts as game values.
    EXPECT_EQ("7", IGameInfo::Instance()->GetVariable("temp:foundItems", ""));
    EXPECT_EQ("10", IGameInfo::Instance()->GetVariable("temp:itemsToFind", ""));
}

TEST_F(StatisticsTest, ALineWithMoneyMovesTheOffsetToItsMoneyEnd)
{
    struct Case
    {
        const char* variable;
        int value;
        bool formatted;
        std::string money;
        float offsetAfter; // from 1.0
    } cases[] = {
        // The money runs from the line's "endProgress" (0.2) on: 1.2 .. 1.6.
        {"noHintBonus", 5, true, "5", 1.6f},
        {"noHintBonus", 0, true, "", 1.0f},
        // A time bonus of -1 shows no money; its letters' length moves the offset instead.
        {"timeBonus", -1, true, "", 1.4f},
        {"totalGoldMoney", 100, true, "", 1.0f},
        {"levelBonus", 12345, true, "12,345", 1.6f},
        {"levelBonus", 12345, false, "12345", 1.6f},
        {"levelBonus", -1, true, "0", 1.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.variable << " " << c.value);
        const std::string xml = std::string("<S textId=\"One\" textX=\"5\" textY=\"6\" lettersStartProgress=\"0.1\" "
                                            "lettersEndProgress=\"0.4\" moneyVariableName=\"") +
                                c.variable + "\" moneyTextId=\"Money\" moneyTextX=\"490\" moneyTextY=\"30\" " +
                                "moneyStartProgress=\"0\" moneyEndProgress=\"0.4\" endProgress=\"0.2\" formatMoney=\"" +
                                (c.formatted ? "true" : "false") + "\"/>";
        std::vector<char> text(xml.begin(), xml.end());
        text.push_back('\0');
        rapidxml::xml_document<char> document;
        document.parse<0>(text.data());
        Message result = Result(0, 0, 0, 0, 0, 0);
        result.getVariables().setInt(c.variable, c.value);
        float offset = 1.0f;
        ISpyStatistics::Stripe stripe(document.first_node(), result, FPoint(20, 30), offset);
        EXPECT_NEAR(c.offsetAfter, offset, 1e-6);
        EXPECT_EQ(c.money, Text(stripe.moneyLetters));
        EXPECT_FLOAT_EQ(1.1f, stripe.lettersStart);
        if (!c.money.empty())
        {
            EXPECT_NEAR(1.2f, stripe.moneyStart, 1e-6);
            // The money ends at "moneyTextX": its last letter's left edge is one character before.
            const FPoint last = stripe.moneyLetters.back()->positionTrack.GetValue(1.0f);
            EXPECT_FLOAT_EQ(480.0f, last.x);
        }
    }
}

TEST_F(StatisticsTest, LettersPopInTurnAndThePictureOpensFromItsMiddle)
{
    float offset = 0.0f;
    ISpyStatistics::Stripe one(Element("LevelBonusStripe"), Result(0, 0, 7, 0, 0, 0), FPoint(), offset);
    SetText("LevelB", "X");
    offset = 0.0f;
    ISpyStatistics::Stripe single(Element("LevelBonusStripe"), Result(0, 0, 7, 0, 0, 0), FPoint(), offset);
    // One character: step just below 0.5, the letter pops between 0.1 and 0.4 through 1.1.
    ASSERT_EQ(1u, single.letters.size());
    const ISpyStatistics::Letter& x = *single.letters[0];
    EXPECT_FLOAT_EQ(0.0f, x.scaleXTrack.GetValue(0.1f));
    EXPECT_NEAR(1.1f, x.scaleXTrack.GetValue(0.1f + 0.7f * 0.3f), 1e-5);
    EXPECT_FLOAT_EQ(1.0f, x.alphaTrack.GetValue(0.4f));
    EXPECT_EQ(0, x.glowTrack.KeyCount());
    // Six characters "LevelB" stand left-aligned 10 px apart from textX.
    ASSERT_EQ(6u, one.letters.size());
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(FPoint(50.0f + 10.0f * i, 30.0f), one.letters[i]->positionTrack.GetValue(0.5f));
    EXPECT_GT(one.letters[5]->alphaTrack.GetKeys()[1].time, one.letters[0]->alphaTrack.GetKeys()[1].time);

    // Reveal: at its middle time only the middle columns show; at the end the outer ones reach 233.
    auto alphaOf = [](const ISpyStatistics::Stripe& stripe, int column)
    { return int(stripe.revealMesh->vertices[size_t(column)].color >> 24); };
    const float mid = one.revealStart + 0.5f * (one.revealEnd - one.revealStart);
    one.Update(mid);
    EXPECT_EQ(255, alphaOf(one, 10));
    EXPECT_EQ(int((0.5f - 5.0f / 12.0f) / (2.0f / 11.0f) * 255.0f), alphaOf(one, 5));
    EXPECT_EQ(0, alphaOf(one, 4));
    EXPECT_EQ(0, alphaOf(one, 16));
    one.Update(one.revealEnd);
    EXPECT_EQ(233, alphaOf(one, 0));
    EXPECT_EQ(233, alphaOf(one, 20));
    // The line's sample plays once, the first time its letters pass 0.1, also when played back.
    one.Update(one.lettersStart + 0.2f * (one.lettersEnd - one.lettersStart));
    one.Update(one.lettersStart);
    one.Update(one.lettersEnd);
    EXPECT_EQ(std::vector<std::string>{"ispy_line_appear"}, outlet.samples);
}

TEST_F(StatisticsTest, CountersSpreadTheirDigitsAndStandSideBySide)
{
    const Node* money = Element("NTotalMoney");
    // Value 0: the icon's space and one digit.
    ISpyStatistics::NToatalMoneyEffect zero("Match3StatisticsCoin", money, 0, FPoint(237, 207), 2.0f, 0.0f, "s", 0);
    ASSERT_EQ(2u, zero.letters.size());
    EXPECT_TRUE(zero.letters[0]->texture);
    EXPECT_FLOAT_EQ(2.0f, zero.start);
    EXPECT_FLOAT_EQ(3.3f, zero.popupEnd);
    // On its anchor 237 + 275: the icon and the space (50 px) then the digit (10 px), each
    // letter at the centre of its cell relative to the middle of the text and half the icon.
    EXPECT_EQ(FPoint(507.0f, 262.0f), zero.letters[0]->positionTrack.GetValue(1.0f));
    EXPECT_EQ(FPoint(537.0f, 262.0f), zero.letters[1]->positionTrack.GetValue(1.0f));

    // 1234567: ten characters; the commas grow in place late, the digits fly in from twice out.
    ISpyStatistics::NToatalMoneyEffect big("Match3StatisticsCoin", money, 1234567, FPoint(), 0.0f, 0.0f, "s", 0);
    ASSERT_EQ(10u, big.letters.size());
    std::string text;
    for (size_t i = 1; i < big.letters.size(); ++i)
        text += big.letters[i]->label->text;
    EXPECT_EQ("1,234,567", text);
    const ISpyStatistics::Letter& comma = *big.letters[2];
    EXPECT_EQ(comma.positionTrack.GetValue(0.0f), comma.positionTrack.GetValue(1.0f));
    EXPECT_FLOAT_EQ(0.0f, comma.scaleXTrack.GetValue(0.8f));
    EXPECT_FLOAT_EQ(0.0f, comma.alphaTrack.GetValue(0.9f));
    const ISpyStatistics::Letter& seven = *big.letters[9];
    const FPoint end = seven.positionTrack.GetValue(1.0f);
    const FPoint start = seven.positionTrack.GetValue(0.0f);
    EXPECT_FLOAT_EQ(2.5f, seven.scaleXTrack.GetValue(0.0f));
    EXPECT_FLOAT_EQ(end.x - 275.0f, start.x - end.x);
    EXPECT_FLOAT_EQ(0.5f, seven.glowTrack.GetValue(0.85f));

    // Money and shells on one anchor: each moves away by half its own width plus 4.
    ISpyStatistics::NToatalMoneyEffect coins("Match3StatisticsCoin", money, 50, FPoint(), 0.0f, 0.0f, "s", 1);
    ISpyStatistics::NToatalMoneyEffect shells("ISpyStatisticsShell", money, 3, FPoint(), 0.0f, 0.0f, "s", -1);
    const float coinsRight = coins.letters.back()->positionTrack.GetValue(1.0f).x + 5.0f;
    // The shells' first cell holds the icon (30) and the space (10).
    const float shellsLeft = shells.letters[0]->positionTrack.GetValue(1.0f).x - 20.0f;
    EXPECT_NEAR(275.0f - 4.0f, coinsRight, 1.0f);
    EXPECT_NEAR(275.0f + 4.0f, shellsLeft, 1.0f);
    // The sample plays once, when the local time passes 0.6, also after a jump past the end.
    coins.Update(0.016f, 0.5f);
    EXPECT_TRUE(outlet.samples.empty());
    coins.Update(0.016f, 5.0f);
    coins.Update(0.016f, 5.0f);
    EXPECT_EQ(std::vector<std::string>{"s"}, outlet.samples);
}

TEST_F(StatisticsTest, ClicksSkipTheCaptionThenTheLinesThenClose)
{
    struct Step
    {
        const char* action; // "update" dt, or "click"
        float dt;
        bool handled;
        std::vector<std::string> queued;
        std::vector<std::string> samples;
    };
    ISpyStatistics screen(Settings(), Result(100, 30, 40, 20, 0, 0), false);
    const float totalEnd = screen.totalEnd;
    // Found 0.8 + 0.5, then three lines of 0.6: the total caption runs 3.1 .. 4.1.
    EXPECT_NEAR(4.1f, totalEnd, 1e-5);
    const Step steps[] = {
        {"update", 3.0f, false, {}, {}},
        // A click during the caption finishes it and jumps to the total's end.
        {"click", 0.0f, false, {}, {}},
        // The caption counts as almost finished only after the next advance; the lines are all
        // past their start already.
        {"update", 0.01f, false, {}, {"ispy_line_appear", "ispy_line_appear", "ispy_line_appear", "ispy_line_appear"}},
        {"update", 0.01f, false, {}, {"StatShow"}},
        {"click", 0.0f, true, {"Statistics Close"}, {"StatHide"}},
        {"click", 0.0f, false, {}, {}},
    };
    for (const Step& step : steps)
    {
        outlet.samples.clear();
        SCOPED_TRACE(testing::Message() << step.action << " " << step.dt << " at " << screen.progress);
        bool handled = false;
        if (std::string(step.action) == "click")
            handled = screen.OnMouseDown(IPoint(0, 0));
        else
            screen.Update(step.dt);
        EXPECT_EQ(step.handled, handled);
        EXPECT_EQ(step.queued, TakeMessages());
        EXPECT_EQ(step.samples, outlet.samples);
    }
    EXPECT_TRUE(screen.closing);
    EXPECT_NEAR(totalEnd + 0.01f / 0.7f, screen.progress, 1e-4);
    // The popup fades within 2/3 s of the closing click.
    screen.Update(0.7f);
    EXPECT_GT(screen.hideProgress, 1.0f);
}

TEST_F(StatisticsTest, TheTimelineRunsFromTheCaptionsEndAndCountsUp)
{
    ISpyStatistics lost(Settings(), Result(100, 0, 40, 0, 0, 3), true);
    // A lost level: the caption is over at once; the first update already counts.
    lost.Update(0.07f);
    EXPECT_NEAR(0.1f, lost.progress, 1e-5);
    EXPECT_EQ(std::vector<std::string>{"StatShow"}, outlet.samples);
    // With shells the shells counter follows the money counter's bounce; the label waits for it.
    ASSERT_EQ(1u, lost.shellCounters.size());
    EXPECT_FLOAT_EQ(lost.moneyCounter->popupEnd, lost.shellCounters[0]->start);
    EXPECT_FLOAT_EQ(lost.shellCounters[0]->popupEnd, lost.clickStart);
    EXPECT_FLOAT_EQ(lost.moneyCounter->start, lost.totalEnd);
    outlet.samples.clear();
    TestSupport::LogCapture log;
    for (int i = 0; i < 200; ++i)
        lost.Update(0.05f);
    EXPECT_GT(lost.clickTimer, 0.0f);
    EXPECT_TRUE(log.Contains("ISpy statistics: counted up to 140"));
    EXPECT_EQ(
        (std::vector<std::string>{"ispy_line_appear", "ispy_line_appear", "ispy_total_money", "ispy_total_shells"}),
        outlet.samples);
    // Drawing leaves the colour stack and the matrix stack as it found them.
    lost.Draw();
    EXPECT_EQ(0u, Render::GetColorStackDepth());
    // The popup bounces while a counter comes in and ends at its full size.
    EXPECT_FLOAT_EQ(1.0f, lost.PopupScale());
    const float inBounce =
        lost.moneyCounter->popupStart + 0.3f * (lost.moneyCounter->popupEnd - lost.moneyCounter->popupStart);
    EXPECT_NEAR(0.95f, lost.moneyCounter->PopupFactor(inBounce), 1e-5);
}

TEST_F(StatisticsTest, TheCaptionRunsThreeAndAHalfSecondsAndLandsOnTheThirdText)
{
    Platform::SeedRandom(3);
    ISpyLevelCompleteEffect caption(FPoint(512, 500));
    ASSERT_EQ(5u, caption.lettersA.size());
    ASSERT_EQ(9u, caption.lettersB.size());
    // "Level" in 10 px letters: its middle letter stands at the word's centre, straight above.
    const ISpyLevelCompleteEffect::Letter& middle = *caption.lettersA[2];
    EXPECT_EQ(FPoint(512.0f, 450.0f + 80.0f), middle.positionTrack.GetValue(0.0f));
    EXPECT_FLOAT_EQ(0.0f, middle.angleTrack.GetValue(0.0f));
    EXPECT_EQ(FPoint(0.0f, -30.0f), middle.shadowOffsetTrack.GetValue(0.26f));
    // The key values of its tracks (both fonts the same height: ratio 1).
    struct Key
    {
        const SplineTrack<float>* track;
        float time, value;
    } keys[] = {
        {&middle.backScaleXTrack, 0.0f, 0.0f},    {&middle.backScaleXTrack, 0.182f, 0.95f},
        {&middle.backScaleYTrack, 0.182f, 1.05f}, {&middle.backScaleXTrack, 0.26f, 1.0f},
        {&middle.backScaleXTrack, 1.0f, 1.0f},    {&middle.backAlphaTrack, 0.182f, 1.0f},
        {&middle.backAlphaTrack, 1.0f, 0.0f},     {&middle.frontAlphaTrack, 0.5f, 0.0f},
        {&middle.frontAlphaTrack, 1.0f, 1.0f},    {&middle.frontScaleXTrack, 0.5f, 1.0f},
        {&middle.shadowAlphaTrack, 0.26f, 0.5f},  {&middle.shadowAlphaTrack, 1.0f, 0.0f},
        {&middle.angleTrack, 0.26f, 0.0f},        {&caption.alphaTrack, 1.0f, 1.0f},
    };
    for (const Key& key : keys)
        EXPECT_NEAR(key.value, key.track->GetValue(key.time), 1e-5) << "at " << key.time;
    EXPECT_FLOAT_EQ(360.0f, std::fabs(middle.angleTrack.GetValue(1.0f)));
    // Every letter arrives between 0.69 and 0.79 and leaves for the final text after it.
    for (const ISpyLevelCompleteEffect::LetterPtr& letter : caption.lettersB)
    {
        const auto& times = letter->frontAlphaTrack.GetKeys();
        ASSERT_EQ(4u, times.size());
        EXPECT_GT(times[1].time, 0.69f);
        EXPECT_LE(times[1].time, 0.79f);
        EXPECT_GT(times[2].time, times[1].time + 0.02f);
    }
    // Fourteen letters on ten characters: each character is taken before any twice, and every
    // letter ends on a character of "Statistics" centred on the caption's point.
    std::map<float, int> landings;
    for (const auto* letters : {&caption.lettersA, &caption.lettersB})
        for (const ISpyLevelCompleteEffect::LetterPtr& letter : *letters)
        {
            const FPoint end = letter->positionTrack.GetValue(1.0f);
            EXPECT_FLOAT_EQ(500.0f, end.y);
            EXPECT_GE(end.x, 512.0f - 50.0f);
            EXPECT_LE(end.x, 512.0f + 50.0f);
            ++landings[end.x];
            EXPECT_TRUE(letter->keepFront);
        }
    EXPECT_EQ(10u, landings.size());

    EXPECT_FLOAT_EQ(0.0f, caption.GetAlpha());
    caption.Finish();
    EXPECT_FALSE(caption.IsAlmostFinished());
    caption.Advance(1e-6f);
    EXPECT_TRUE(caption.IsAlmostFinished());
    caption.Advance(0.35f);
    EXPECT_FLOAT_EQ(1.0f, caption.GetAlpha());
    // Past its end a letter without keepFront drops its front label.
    ISpyLevelCompleteEffect::Letter& first = *caption.lettersA[0];
    first.time = 3.5f;
    EXPECT_TRUE(first.Pose());
    first.time = 3.5001f;
    EXPECT_TRUE(first.Pose());
    first.keepFront = false;
    EXPECT_FALSE(first.Pose());
    caption.Draw();
    EXPECT_EQ(0u, Render::GetColorStackDepth());
}

TEST_F(StatisticsTest, UnusedVariantsComeFirstThenRepeats)
{
    struct Case
    {
        std::vector<int> counts;
        std::vector<int> allowed;
        std::vector<int> after; // empty: the chosen one becomes 1
    } cases[] = {
        {{1, 0, 1, 0}, {1, 3}, {}},
        {{1, 1, 1}, {0, 1, 2}, {1, 1, 1}},
        {{2, 1}, {1}, {2, 1}},
        {{2, 2}, {0}, {2, 2}},
        {{}, {0}, {}},
    };
    for (const Case& c : cases)
        for (unsigned seed = 1; seed < 20; ++seed)
        {
            Platform::SeedRandom(seed);
            std::vector<int> counts = c.counts;
            const int k = PickUnusedVariant(counts);
            EXPECT_NE(c.allowed.end(), std::find(c.allowed.begin(), c.allowed.end(), k));
            std::vector<int> expected = c.after;
            if (expected.empty() && !c.counts.empty())
            {
                expected = c.counts;
                expected[size_t(k)] = 1;
            }
            EXPECT_EQ(expected, counts);
        }
}
} // namespace
