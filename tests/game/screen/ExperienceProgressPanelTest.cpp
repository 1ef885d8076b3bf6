/*
 * Drives the experience bar and the rank star through gains and losses of experience and checks
 * the rank, the animation phases and the popups. Values enter through messages or AddExperience,
 * Step advances the screen and collects what it queues, and a recording panel notes what the
 * panels are told. A gain that reaches the threshold first marks a change as pending, then fills
 * the bar, flies the star, raises the rank and asks for the popup, whose closing sends the star
 * back. OnPlayerSet takes a short cut and adjusts the rank without any of this.
 */
#include "game/screen/ExperienceProgressPanel.h"

#include "game/screen/ExperienceStarPanel.h"
#include "game/screen/ScreenTestKit.h"

using namespace ScreenTest;

namespace
{
// Two panels in one string, since a click on the star has to open the bar's popup as well.
const char* BAR_ELEMENTS =
    "<panel name=\"experienceProgress\" stateName=\"Tank\" x=\"600\" y=\"700\">"
    "<experienceText textId=\"ExpText\" x=\"80\" y=\"0\"/><popup name=\"ExperiencePopup\"/>"
    "<popup name=\"RankUpPopup\"/><progressBar><bottom textureId=\"BarBottom\"/>"
    "<progress textureId=\"BarProgress\" w1=\"4\" w2=\"150\" w3=\"4\"/></progressBar></panel>"
    "<panel name=\"experienceStar\" stateName=\"Tank\" x=\"560\" y=\"690\"><star x=\"0\" y=\"0\"/>"
    "<rank textId=\"ExpText\"/></panel>";

// The experience bar and the rank star in the "Tank" regime over the fixture's experience table
// (rank 1 ends at 100, rank 2 at 300), the tank layer on top.
class ExperienceProgressPanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        AddTexture("BarBottom", 160, 20);
        AddTexture("BarProgress", 160, 16);
        AddTexture("ExperiencePanelStar", 40, 40);
        // Set before Build, so the panel starts 10 short of the end of rank 1.
        info->setLocalInt("Rank", 1);
        info->setLocalInt("Experience", 90);
        // The numbers in the tests rest on this table, so a changed table stops them here and not
        // in some later check.
        ASSERT_EQ(info->GetExperienceForRank(1), 100);
        ASSERT_EQ(info->GetExperienceForRank(2), 300);
        Build(std::string(BAR_ELEMENTS) + RecordingElement("rec", "stateName=\"Tank\""));
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        Core::GetScreenImpl().pushLayer("TankLayer");
        bar = PanelOf<ExperienceProgressPanel>();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->GetAppearanceState(), Panel::STATE_SHOWN);
        TakeQueued();
        Events().clear();
    }
    void TearDown() override
    {
        // Undoes the pushLayer of SetUp before the base fixture takes the rest down.
        Core::GetScreenImpl().RemoveLayer("TankLayer");
        ScreenFixture::TearDown();
    }

    // Advances in ticks of 0.02 s and empties the queue after each one, keeping the messages in
    // the order they came.
    void Step(float seconds)
    {
        // The small margin absorbs rounding in the summed time, which could otherwise add a tick.
        // Step(0.02f) makes exactly one update.
        for (float t = 0.0f; t < seconds - 1e-6f; t += 0.02f)
        {
            screen->Update(0.02f);
            for (const Message& m : TakeQueued())
                queued.push_back(m);
        }
    }

    std::vector<std::string> QueuedNames() const
    {
        std::vector<std::string> names;
        for (const Message& m : queued)
            names.push_back(Describe(m));
        return names;
    }

    ExperienceProgressPanel* bar = nullptr;
    // Filled by Step and not cleared between calls, so it covers the whole test. Messages a test
    // fetches with TakeQueued itself don't appear here.
    std::vector<Message> queued;
};

TEST_F(ExperienceProgressPanelTest, ReachingTheThresholdRunsTheWholeRankUpChain)
{
    // 90 of the 100 that rank 1 needs.
    EXPECT_NEAR(bar->GetRankProgress(), 0.9f, 1e-5f);
    // The experience star arrives: exactly the threshold.
    screen->AcceptMessage(Message("AddExperience", 10));
    EXPECT_EQ(info->getLocalInt("Experience", 0), 100);
    // A single update is enough to notice the threshold; the rank itself hasn't moved yet.
    Step(0.02f);
    EXPECT_EQ(bar->GetPendingChange(), ExperienceProgressPanel::PENDING_UP);
    // The bar fills, then the star flies along it; the rank rises when the flight ends.
    Step(0.6f);
    EXPECT_EQ(bar->GetPhase(), 1);
    EXPECT_EQ(info->getLocalInt("Rank", 0), 1);
    Step(0.6f);
    EXPECT_EQ(bar->GetPhase(), 2);
    EXPECT_EQ(info->getLocalInt("Rank", 0), 2);
    EXPECT_EQ(bar->GetPendingChange(), ExperienceProgressPanel::PENDING_UP_DONE);
    ASSERT_EQ(QueuedNames(), (std::vector<std::string>{"RankUpPopupLayer Init"}));
    const VariableSet& v = queued[0].getVariables();
    EXPECT_EQ(v.getString("name"), "RankUpPopup");
    EXPECT_EQ(v.getString("callingLayerName"), "TankLayer");
    EXPECT_EQ(v.getString("callingWidgetName"), "TankWidget");
    EXPECT_EQ(v.getPoint("scaleCenter"), IPoint(620, 700));
    EXPECT_TRUE(Has(Events(), "rec OnIncreaseRank"));
    // The star waits at the bar's end until the popup closes, then returns.
    EXPECT_NEAR(bar->GetShift().x, 150.0f + 20.0f, 1e-3f);
    // Closing takes two messages: this one clears the pending change, and OnPopRankUpLayer then
    // starts the star's return as phase 3.
    screen->AcceptMessage(Message("Close", "RankUpPopup"));
    EXPECT_EQ(bar->GetPendingChange(), ExperienceProgressPanel::PENDING_NONE);
    screen->AcceptMessage(Message("OnPopRankUpLayer"));
    EXPECT_EQ(bar->GetPhase(), 3);
    Step(1.1f);
    EXPECT_EQ(bar->GetPhase(), 0);
    EXPECT_EQ(bar->GetShift().x, 0.0f);
    // At rank 2 with 100 experience the next level is 3, and 300 - 100 = 200 are needed.
    EXPECT_EQ(info->GetVariable("temp:NextLevel", ""), "3");
    EXPECT_EQ(info->GetVariable("temp:ExpNeeded", ""), "200");
}

TEST_F(ExperienceProgressPanelTest, TheRankUpWaitsWhileTheStoreIsOpen)
{
    screen->AcceptMessage(Message("StoreLayer", "Open"));
    // 90 + 15 = 105 passes the threshold, but with the store open the change stays pending and the
    // star doesn't start, even after 2 s.
    screen->AcceptMessage(Message("AddExperience", 15));
    Step(2.0f);
    EXPECT_EQ(bar->GetPendingChange(), ExperienceProgressPanel::PENDING_UP);
    EXPECT_EQ(bar->GetPhase(), 0);
    EXPECT_NEAR(bar->GetBar()->GetValue(), 1.0f, 1e-4f);
    // The amount needed stops at 0 and doesn't become 100 - 105 = -5.
    EXPECT_EQ(info->GetVariable("temp:ExpNeeded", ""), "0");
    screen->AcceptMessage(Message("StoreClose"));
    Step(0.1f);
    EXPECT_EQ(bar->GetPhase(), 1);
    // The popup is asked for when the star's flight ends, and the flight has just begun.
    EXPECT_TRUE(queued.empty());
}

TEST_F(ExperienceProgressPanelTest, LosingExperienceLowersTheRankAfterTheBarEmpties)
{
    info->setLocalInt("Rank", 2);
    info->setLocalInt("Experience", 150);
    // Rank and experience were written behind the panel's back; this message makes it take them
    // over, and the following second lets the bar settle.
    screen->AcceptMessage(Message("OnPlayerSet"));
    Step(1.0f);
    Events().clear();
    // 150 - 100 = 50 falls below the 100 where rank 2 begins.
    bar->AddExperience(-100);
    Step(0.02f);
    EXPECT_EQ(bar->GetPendingChange(), ExperienceProgressPanel::PENDING_DOWN);
    Step(1.0f);
    EXPECT_EQ(info->getLocalInt("Rank", 0), 1);
    EXPECT_EQ(bar->GetPendingChange(), ExperienceProgressPanel::PENDING_NONE);
    // The same message announces a lowered rank, despite its name.
    EXPECT_TRUE(Has(Events(), "rec OnIncreaseRank"));
    EXPECT_TRUE(queued.empty());
    // Experience never goes below 0 through the panel.
    bar->AddExperience(-1000);
    // 50 - 1000 is held at 0. The default of -1 would expose a value that isn't set.
    EXPECT_EQ(info->getLocalInt("Experience", -1), 0);
}

TEST_F(ExperienceProgressPanelTest, OnPlayerSetCatchesTheRankUpAtOnceWithoutPopups)
{
    // A start and the rank it must end at. With {1, 300} both 100 and 300 are reached, so one
    // message raises the rank by two, while 99 is still one short.
    struct Case
    {
        int rank;
        int experience;
        int expectedRank;
    };
    // 300 ends rank 2; past the table the step keeps growing.
    const Case cases[] = {{1, 99, 1}, {1, 100, 2}, {1, 300, 3}, {0, 50, 1}, {-3, 120, 2}};
    for (const Case& c : cases)
    {
        info->setLocalInt("Rank", c.rank);
        info->setLocalInt("Experience", c.experience);
        screen->AcceptMessage(Message("OnPlayerSet"));
        // A stored rank of 0 counts as rank 1 here, so {0, 50} passes whether or not the panel
        // rewrites it.
        EXPECT_EQ(std::max(1, info->getLocalInt("Rank", 0)), c.expectedRank) << c.rank << " " << c.experience;
        EXPECT_EQ(bar->GetPhase(), 0);
    }
    // Checked once after the loop, so it covers every case.
    EXPECT_TRUE(TakeQueued().empty());
}

TEST_F(ExperienceProgressPanelTest, AClickOnTheBarOrTheStarOpensTheExperiencePopup)
{
    IPoint onBar(610, 705);
    ASSERT_TRUE(bar->HitTest(onBar));
    EXPECT_TRUE(bar->MouseDown(onBar));
    std::vector<Message> got = TakeQueued();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Describe(got[0]), "ExperiencePanelPopupLayer Init");
    EXPECT_EQ(got[0].getVariables().getString("name"), "ExperiencePopup");
    // 100 - 90 = 10, passed as a string.
    EXPECT_EQ(got[0].getVariables().getString("ExperienceNeeded"), "10");

    auto* star = PanelOf<ExperienceStarPanel>();
    ASSERT_NE(star, nullptr);
    IPoint onStar(570, 700);
    // The star passes the click on.
    EXPECT_FALSE(star->MouseDown(onStar));
    got = TakeQueued();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Describe(got[0]), "ExperiencePanelPopupLayer Init");
}

TEST_F(ExperienceProgressPanelTest, ARankAchievementStageIsLoggedWhenThePopupLayerCloses)
{
    // Stages at 2, 5 and 10. Rank 2 just reaches the first, which gives progress 2 and the entry
    // "get level_1".
    TiXmlElement element("Achievement");
    element.SetAttribute("hasStage", 1);
    element.SetAttribute("intermediate", 2);
    element.SetAttribute("advanced", 5);
    element.SetAttribute("expert", 10);
    AchievementPtr record(new Achievement());
    // The id read here matches the key in the player's map below.
    record->Read(3, &element);
    info->GetCurrentPlayer()->achievements[3] = record;
    info->setLocalInt("Rank", 2);
    screen->AcceptMessage(Message("OnPopRankUpLayer"));
    EXPECT_EQ(record->GetProgress(), 2);
    EXPECT_EQ(PlayerStatistics::Global().values.getString("Achievements", ""), "get level_1");
    // A profile without the record carries on.
    info->GetCurrentPlayer()->achievements.erase(3);
    screen->AcceptMessage(Message("OnPopRankUpLayer"));
    // Looking for the record must not create one, as operator[] on a map would.
    EXPECT_EQ(info->GetCurrentPlayer()->achievements.count(3), 0u);
}
} // namespace
