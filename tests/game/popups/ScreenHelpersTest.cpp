/*
 * Checks two screen effects, achievement boards and amounts shown as flying letters, by advancing
 * their clocks and reading positions, scales and alphas. AchievementPopups keeps waiting boards in
 * a queue and the one on its way out apart from it, so the tests follow a board from one to the
 * other. FlyText has its letters ready once constructed, and the tests read each letter's curves
 * at a chosen fraction of its life. The textures and text resources are registered in SetUp,
 * before either effect is used.
 */
#include "PopupsTestKit.h"
#include "game/popups/AchievementPopups.h"
#include "game/popups/FlyText.h"
#include "resources/ResourceRegistry.h"

namespace
{
// Boards of 2 s plus the text's show time, entering and leaving in 0.4 s.
const char* BOARD_SETTINGS = R"(<AchievementPopup yInitialShift="50" totalTime="2" appearanceTime="0.4">
  <Caption x="10" y="-20"/><Text x="60" y="-30"/><Icon x="8" y="-8"/>
</AchievementPopup>)";

class AchievementPopupsTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("StretchBoard", 100, 100, true);
        AddTexture("AchIcon", 40, 80);
        popups.SetSettingsPath(folder.Write("Achievments_Settings.xml", BOARD_SETTINGS));
    }

    void Step(float seconds)
    {
        // Runs whole frames of 0.01 s. The margin of 1e-4 keeps rounding in the sum from adding a
        // frame: for 0.02 the loop runs at t = 0 and 0.01, then ends.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f)
            popups.Update(0.01f);
    }

    AchievementPopups popups;
};

TEST_F(AchievementPopupsTest, BoardsQueueAndTheNextStartsHalfAnEntranceBeforeTheEnd)
{
    popups.ShowAchievement(TText("First", "font=Fixed"), "AchIcon");
    popups.ShowAchievement(TText("Second", "font=Fixed"), "AchIcon");
    ASSERT_EQ(2u, popups.GetQueue().size());
    // Kept so the same board can be recognised after it has left the queue.
    const auto first = popups.GetQueue().front();
    EXPECT_EQ(IPoint(830, 620), first->position);
    // No text speed: the life is the file's 2 s.
    EXPECT_FLOAT_EQ(2.0f, first->totalTime);
    // 60 + 250 + 8 wide; the icon's 80 + 16 against the text's 20 + 30 + 8.
    EXPECT_EQ(IPoint(318, 96), first->size);

    // The first board gives up its place at 2.0 - 0.4 / 2 = 1.8 s. At 1.79 s it is still in front
    // and the second's clock stands at 0; the next 0.02 s carry it over.
    Step(1.79f);
    EXPECT_EQ(first, popups.GetQueue().front());
    EXPECT_EQ(0.0f, popups.GetQueue()[1]->time);
    Step(0.02f);
    EXPECT_EQ(first, popups.GetLeaving());
    ASSERT_EQ(1u, popups.GetQueue().size());
    // The second starts on the next frame, the first still leaving.
    Step(0.1f);
    EXPECT_GT(popups.GetQueue().front()->time, 0.0f);
    EXPECT_EQ(first, popups.GetLeaving());
    // The total is now 2.06 s, past the first board's life of 2 s, so nothing is leaving any more.
    Step(0.15f);
    EXPECT_FALSE(popups.GetLeaving());
    EXPECT_EQ(2u, CountSamples("AchieveIn"));
}

TEST_F(AchievementPopupsTest, EntranceSwellsAndDropsInSteadyPhaseIsFlat)
{
    popups.ShowAchievement(TText("Board"), "AchIcon");
    const auto board = popups.GetQueue().front();
    // A tiny step shows the very start of the entrance: half size and the full yInitialShift of
    // 50.
    popups.Update(0.0001f);
    EXPECT_NEAR(0.5f, board->scale, 0.01f);
    EXPECT_NEAR(50.0f, board->yShift, 0.1f);
    Step(0.2f);
    EXPECT_NEAR(0.0f, board->yShift, 0.01f);
    Step(0.3f);
    EXPECT_FLOAT_EQ(1.0f, board->scale);
    EXPECT_FLOAT_EQ(0.0f, board->yShift);
    EXPECT_FLOAT_EQ(1.0f, board->alpha);
    // Late in the exit it has dropped away by up to the initial shift.
    Step(1.45f);
    // At 0.2 + 0.3 + 1.45 = 1.95 s the exit, begun at 1.6 s, is nearly over. The shift is negative
    // here, while in the entrance it is positive.
    EXPECT_LT(board->yShift, -10.0f);
}

TEST_F(AchievementPopupsTest, ClickIsTakenOnlyOnTheOpaqueBoardInTheSteadyPhaseAndStartsTheExit)
{
    popups.ShowAchievement(TText("Board"), "AchIcon");
    const auto board = popups.GetQueue().front();
    // A board 318 wide reaches 159 to either side of x = 830. So 830 - 160 misses it, while 830 -
    // 150 is within its rectangle and is refused only for the transparent pixels.
    const IPoint inside(830 + 100, 620);
    Step(0.2f);
    EXPECT_FALSE(popups.OnMouseDown(inside)) << "entrance";
    Step(0.5f);
    EXPECT_FALSE(popups.OnMouseDown(IPoint(830 - 160, 620))) << "left of the board";
    EXPECT_FALSE(popups.OnMouseDown(IPoint(830 - 150, 620))) << "transparent left half of the board texture";
    EXPECT_FALSE(popups.OnMouseDown(IPoint(830, 700))) << "outside";
    EXPECT_TRUE(popups.OnMouseDown(inside));
    popups.OnMouseUp(inside);
    // The click moves the clock from about 0.7 s to 2.0 - 0.4 = 1.6 s, so the board still plays
    // its exit instead of vanishing.
    EXPECT_FLOAT_EQ(board->totalTime - board->appearanceTime, board->time);
    EXPECT_FALSE(popups.OnMouseDown(inside)) << "exit";
    popups.Draw();
}

TEST_F(AchievementPopupsTest, MissingSettingsFileUsesTheDefaults)
{
    TestSupport::LogCapture log;
    popups.SetSettingsPath(folder.File("none.xml"));
    popups.ShowAchievement(TText("Board"), "AchIcon");
    EXPECT_TRUE(log.Contains("none.xml"));
    EXPECT_FLOAT_EQ(0.4f, popups.GetQueue().front()->appearanceTime);
}

class FlyTextTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Core::ResourceRegistry::Instance().AddText("TankCoin_Money", TText("0", "font=Fixed"));
        Core::ResourceRegistry::Instance().AddText("TankCoin_Shells", TText("0", "font=Fixed"));
        AddTexture("SpongePanelSmallTankCoin", 13, 14);
    }
};

TEST_F(FlyTextTest, AmountWithAnIconGivesCentredLettersIconFirst)
{
    FlyText text(FPoint(500.0f, 300.0f), 7, FPoint(0.0f, 50.0f), "#SpongePanelSmallTankCoin", 0.0f, true);
    const auto& letters = text.GetLetters();
    ASSERT_EQ(3u, letters.size());
    EXPECT_TRUE(letters[0]->icon);
    EXPECT_FALSE(letters[0]->label);
    ASSERT_TRUE(letters[1]->label);
    EXPECT_EQ("+", letters[1]->label->text);
    EXPECT_EQ("7", letters[2]->label->text);
    // The icon's 13 pixels and 7 of space, then the characters at the middles of equal shares.
    const float w = static_cast<float>(TextPrinter("TankCoin_Money", "+7", FPoint()).GetWidth());
    // The 20 is the icon's 13 plus 7 of space; the whole row, icon included, is centred on x =
    // 500.
    const float left = 500.0f - (w + 20.0f) / 2.0f;
    EXPECT_FLOAT_EQ(left, letters[0]->position.GetValue(0.0f).x);
    EXPECT_FLOAT_EQ(left + 20.0f + w / 4.0f, letters[1]->position.GetValue(0.0f).x);
    EXPECT_FLOAT_EQ(left + 20.0f + 3.0f * w / 4.0f, letters[2]->position.GetValue(0.0f).x);
    EXPECT_FLOAT_EQ(350.0f, letters[2]->position.GetValue(1.0f).y);
    text.Update(0.1f);
    text.Draw();
}

TEST_F(FlyTextTest, SignAndLettersFollowTheAmount)
{
    struct Case
    {
        int amount;
        const char* expected;
    };
    // Only a positive amount gets a plus; zero has no sign and a negative number brings its own.
    // With no icon name each letter has a label, which the loop below reads.
    for (const Case& c : {Case{0, "0"}, Case{-5, "-5"}, Case{25, "+25"}})
    {
        SCOPED_TRACE(c.amount);
        FlyText text(FPoint(), c.amount, FPoint(), "", 0.0f, false);
        std::string shown;
        for (const auto& letter : text.GetLetters())
            shown += letter->label->text;
        EXPECT_EQ(c.expected, shown);
    }
}

TEST_F(FlyTextTest, MiddleLettersPeakEarlierThanTheEndsAndTheTextFinishesAfterDelayAndLife)
{
    FlyText text(FPoint(), 12345, FPoint(), "", 0.5f, false);
    const auto& letters = text.GetLetters();
    ASSERT_EQ(6u, letters.size());
    // Letter 3 of 6 is nearest the middle: full alpha from 20 + 15/7 per cent of its life.
    EXPECT_NEAR(1.0f, letters[2]->alpha.GetValue(0.2f + 0.15f / 7.0f), 1e-4f);
    // The wait grows with the distance from the middle, 3.5: twice that distance over 7, times 15
    // per cent. Letter 3 gets 1/7 and letter 1 gets 5/7, so letter 1 peaks at about 0.307.
    EXPECT_LT(letters[0]->alpha.GetValue(0.25f), 0.99f);
    EXPECT_NEAR(1.0f, letters[0]->alpha.GetValue(0.2f + 0.15f * 5.0f / 7.0f), 1e-4f);
    float elapsed = 0.0f;
    // The limit of 5 s ends the loop even if the text never finishes. Of the expected 2.2 s, 0.5
    // are the delay.
    while (!text.IsFinished() && elapsed < 5.0f)
    {
        text.Update(0.01f);
        elapsed += 0.01f;
    }
    EXPECT_NEAR(2.2f, elapsed, 0.02f);
}
} // namespace
