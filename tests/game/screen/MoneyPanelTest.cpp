/*
 * Exercises the money and shell counter: the rolling of the shown numbers, the booking of gains
 * and losses, the coin achievement, the flying gain texts, the hit test and the tutorial blink.
 * Stored amounts live in the player's local values, while the panel keeps separate shown amounts
 * that close in on them during updates. Most tests change a stored value or send a message, step
 * the panel by hand, then compare both sides. Flying texts are recorded by a replacement maker
 * instead of being created for real.
 */
#include "game/screen/MoneyPanel.h"

#include "game/data/Achievement.h"
#include "game/screen/ScreenTestKit.h"

#include <cmath>

using namespace ScreenTest;

namespace
{
const char* MONEY_ELEMENT =
    "<panel name=\"money\" stateName=\"Tank\" x=\"10\" y=\"20\">"
    "<background textureId=\"Back\" x=\"0\" y=\"0\"/><coin x=\"5\" y=\"6\"/>"
    "<money textId=\"MoneyText\" x=\"40\" y=\"10\"/>"
    "<shells textureId=\"Shell\" x=\"120\" y=\"0\"><text textId=\"MoneyText\" x=\"140\" y=\"10\"/>"
    "</shells></panel>";

// A fly text that only counts down its life.
class MoneyPanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        AddTexture("Back", 200, 60);
        AddTexture("Shell", 20, 20);
        // Routes the creation of fly texts into the made list, which the tests read to see what
        // was asked for.
        RecordFlyTexts(made);
        // Both amounts are zeroed before the panel is built, so the shown numbers start at rest on
        // 0.
        info->setLocalInt("Money", 0);
        info->setLocalInt("Shells", 0);
        Build(MONEY_ELEMENT);
        money = PanelOf<JewelryPanel>();
        ASSERT_NE(money, nullptr);
        // No appearance splines: the first update shows the panel.
        money->Update(0.0f);
        ASSERT_EQ(money->GetAppearanceState(), Panel::STATE_SHOWN);
    }
    void TearDown() override
    {
        // The maker installed in SetUp writes to this fixture's list, so it is dropped before the
        // fixture goes.
        MoneyPanel::SetFlyTextMaker(nullptr);
        ScreenFixture::TearDown();
    }

    // Puts a coin achievement with stages at 10, 100 and 1000 into slot 1 of the current player,
    // replacing any record there.
    void GiveCoinRecord(int progress)
    {
        TiXmlElement element("Achievement");
        element.SetAttribute("hasStage", 1);
        element.SetAttribute("intermediate", 10);
        element.SetAttribute("advanced", 100);
        element.SetAttribute("expert", 1000);
        element.SetAttribute("progress", progress);
        AchievementPtr record(new Achievement());
        record->Read(1, &element);
        info->GetCurrentPlayer()->achievements[1] = record;
    }

    JewelryPanel* money = nullptr;
    std::vector<MadeFlyText> made;
};

TEST_F(MoneyPanelTest, RollsDigitByDigitAndStopsExactlyOnTheStoredValue)
{
    EXPECT_EQ(money->GetShownMoney(), 0.0f);
    info->setLocalInt("Money", 150);
    // The speed of each 10 ms step, recorded while the counter closes in.
    std::vector<int> speeds;
    float before = money->GetShownMoney();
    // The limit of 400 steps, 4 s in all, ends the loop if the counter never lands exactly on 150.
    for (int i = 0; i < 400 && money->GetShownMoney() != 150.0f; ++i)
    {
        money->UpdateContent(0.01f);
        const float now = money->GetShownMoney();
        EXPECT_LE(now, 150.0f);
        // Rounding removes float noise: a step of 10 in 0.01 s counts as 1000.
        const int speed = int(std::lround((now - before) / 0.01f));
        // The step that lands on the target is left out, as it may be shorter than a full step.
        // Equal speeds in a row are stored once.
        if (now != 150.0f && (speeds.empty() || speeds.back() != speed))
            speeds.push_back(speed);
        before = now;
    }
    EXPECT_EQ(money->GetShownMoney(), 150.0f);
    // The speed drops tenfold as the gap closes: steps of 10, then 1, then 0.1 per 10 ms.
    EXPECT_EQ(speeds, (std::vector<int>{1000, 100, 10}));
    // Rolling down works the same way.
    info->setLocalInt("Money", 0);
    for (int i = 0; i < 400; ++i)
        money->UpdateContent(0.01f);
    EXPECT_EQ(money->GetShownMoney(), 0.0f);
}

TEST_F(MoneyPanelTest, AFractionalGapMovesAtTenAndReadsTruncatedUntilItSnaps)
{
    int target = 150;
    float shown = 149.7f;
    // The shown value is passed by reference and moved in place: a speed of 10 over 0.01 s adds
    // 0.1 to 149.7. True means it is still moving.
    EXPECT_TRUE(money->CountTowards(target, shown, 0.01f));
    EXPECT_NEAR(shown, 149.8f, 1e-4f);
    money->UpdateContent(0.0f);
    EXPECT_EQ(std::to_string(static_cast<long long>(shown)), "149");
    // About 0.2 is left, so five steps of 0.1 are more than enough, and the value must stop on 150
    // instead of running past it.
    for (int i = 0; i < 5; ++i)
        money->CountTowards(target, shown, 0.01f);
    EXPECT_EQ(shown, 150.0f);
    // At the target it reports rest.
    EXPECT_FALSE(money->CountTowards(target, shown, 0.01f));
}

TEST_F(MoneyPanelTest, ShellsRollAtHalfTheMoneySpeedAndShowTheirText)
{
    info->setLocalInt("Money", 150);
    info->setLocalInt("Shells", 150);
    money->UpdateContent(0.01f);
    // One 10 ms step with a gap of 150 on both counters: money moves at 1000 per second, shells at
    // 500.
    EXPECT_NEAR(money->GetShownMoney(), 10.0f, 1e-4f);
    EXPECT_NEAR(money->GetShownShells(), 5.0f, 1e-4f);
    EXPECT_EQ(money->GetShellsText(), "5");
}

TEST_F(MoneyPanelTest, AddMoneyClampsBooksTheStatisticAndLogsAchievementStages)
{
    GiveCoinRecord(0);
    info->setLocalInt("Money", 300);
    // 300 - 500 would be negative, so the stored money stops at 0. The statistic still books the
    // full -500, and the achievement's progress does not drop.
    money->AcceptMessage(Message("AddMoney", "", -500));
    EXPECT_EQ(info->getLocalInt("Money", -1), 0);
    EXPECT_EQ(info->GetStat("MoneyEarned"), -500);
    EXPECT_EQ(info->GetCurrentPlayer()->achievements[1]->GetProgress(), 0);

    // Progress 50 passes the first stage at 10 but not the second at 100.
    money->AddMoney(50);
    EXPECT_EQ(PlayerStatistics::Global().values.getString("Achievements", ""), "get coins_1");
    // Progress reaches 110, past 100, and the second stage is appended to the log after the first.
    money->AddMoney(60);
    EXPECT_EQ(PlayerStatistics::Global().values.getString("Achievements", ""), "get coins_1, get coins_2");
    EXPECT_EQ(info->getLocalInt("Money", -1), 110);
    // 110 plus twenty million is cut to the ceiling of ten million.
    money->AddMoney(20000000);
    EXPECT_EQ(info->getLocalInt("Money", -1), 10000000);
}

TEST_F(MoneyPanelTest, AProfileWithoutTheCoinRecordStillBooksMoneyAndSavesWhole)
{
    info->GetCurrentPlayer()->achievements.erase(1);
    // The lookup must answer with an empty pointer and leave the map alone; indexing a std::map
    // here would insert a null record.
    EXPECT_FALSE(GetPlayerAchievement(1));
    money->AcceptMessage(Message("AddMoney", "", 120));
    EXPECT_EQ(info->getLocalInt("Money", -1), 120);
    EXPECT_EQ(info->GetStat("MoneyEarned"), 120);
    // The lookup adds nothing to the profile, so the save meets no empty record.
    EXPECT_EQ(info->GetCurrentPlayer()->achievements.count(1), 0u);
    EXPECT_TRUE(info->Save());
    EXPECT_NE(SavedText().find("Ada"), std::string::npos);
}

TEST_F(MoneyPanelTest, FlyTextsTakeTheirDefaultsAndLeaveWhenFinished)
{
    // This message gives neither direction nor pause, so the defaults (0, 50) and 0 apply. The
    // shell message below sets both and must keep its own.
    Message coins("AddMoneyText");
    coins.getVariables().setFPoint("Position", FPoint(100.0f, 200.0f));
    coins.getVariables().setInt("Money", 7);
    Message shells("AddShellText");
    shells.getVariables().setFPoint("Position", FPoint(1.0f, 2.0f));
    shells.getVariables().setInt("Money", 3);
    shells.getVariables().setFPoint("dir", FPoint(5.0f, 6.0f));
    shells.getVariables().setFloat("pause", 0.25f);
    // Passed on by the tank screen to its money panel.
    screen->AcceptMessage(coins);
    screen->AcceptMessage(shells);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].direction, FPoint(0.0f, 50.0f));
    EXPECT_EQ(made[0].delay, 0.0f);
    EXPECT_EQ(made[0].icon, "#SpongePanelSmallTankCoin");
    EXPECT_TRUE(made[0].coins);
    EXPECT_EQ(made[0].amount, 7);
    EXPECT_EQ(made[1].direction, FPoint(5.0f, 6.0f));
    EXPECT_EQ(made[1].delay, 0.25f);
    EXPECT_EQ(made[1].icon, "#SpongePanelSmallTankShell");
    EXPECT_FALSE(made[1].coins);
    EXPECT_EQ(money->GetFlyTextCount(), 2u);
    // Both finish within the same update: both leave.
    money->UpdateFlyTexts(0.5f);
    EXPECT_EQ(money->GetFlyTextCount(), 2u);
    // 1.1 s in total ends both texts, although 0.5 s did not.
    money->UpdateFlyTexts(0.6f);
    EXPECT_EQ(money->GetFlyTextCount(), 0u);
    screen->AcceptMessage(coins);
    // A change of player discards texts that are still in flight.
    money->AcceptMessage(Message("InitPlayer"));
    EXPECT_EQ(money->GetFlyTextCount(), 0u);
}

TEST_F(MoneyPanelTest, TheHitTestFollowsTheRealMouseAndTheCheatNeedsDevModeAndM)
{
    Mouse(15, 25);
    // The argument is ignored: this point is far outside, but the mouse at 15, 25 lies on the
    // background, which covers 10 to 210 by 20 to 80. The next check reverses the two.
    EXPECT_TRUE(money->HitTest(IPoint(-500, -500)));
    Mouse(500, 500);
    EXPECT_FALSE(money->HitTest(IPoint(15, 25)));

    money->MouseWheel(2);
    EXPECT_EQ(info->getLocalInt("Money", -1), 0);
    IGameInfo::Instance()->setGlobalBool("devMode", true);
    // Developer mode alone is not enough; without M held the wheel still adds nothing.
    money->MouseWheel(2);
    EXPECT_EQ(info->getLocalInt("Money", -1), 0);
}

TEST_F(MoneyPanelTest, ShellMessagesAndTheTutorialBlink)
{
    info->setLocalInt("Shells", 995);
    money->AcceptMessage(Message("AddShells", "", 10));
    // The message adds without a ceiling and may pass 1000. The clamped call below cuts 1015 back
    // to 1000, and a loss of 2000 stops at 0.
    EXPECT_EQ(info->getLocalInt("Shells", -1), 1005);
    money->AddShellsClamped(10);
    EXPECT_EQ(info->getLocalInt("Shells", -1), 1000);
    money->AddShellsClamped(-2000);
    EXPECT_EQ(info->getLocalInt("Shells", -1), 0);

    money->AcceptMessage(Message("StartTutorialBlick"));
    EXPECT_TRUE(money->IsBlinking());
    money->AcceptMessage(Message("EndTutorialBlick"));
    EXPECT_FALSE(money->IsBlinking());
    EXPECT_EQ(money->GetName(), "MoneyPanel");
}
} // namespace
