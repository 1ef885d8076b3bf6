#include "game/screen/ScreenTestKit.h"
#include "support/LogCapture.h"

using namespace ScreenTest;

namespace
{
class RegimesTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // "MoreQuorvel" would otherwise be asked for on every return to the main menu.
        info->TutorialSetShow("MoreQuorvel", true);
        Build(RecordingElement("menu", "stateName=\"MainMenu\"") +
              RecordingElement("both", "stateName=\"MainMenu\" stateName3=\"Tank\"") +
              RecordingElement("tank", "stateName=\"Tank\"") + RecordingElement("free", "stateName=\"WithoutPanels\""));
        Run(0.05f);
        Events().clear();
    }

    void Switch(const std::string& regime) { screen->AcceptMessage(Message("SetWidgetState", regime)); }
    bool Active(const std::string& regime) const { return screen->GetRegimes().at(regime).active; }
    // The regime messages the panels got.
    Lines Regime() const
    {
        Lines out;
        for (const std::string& line : Events())
            if (line.find("Set_") != std::string::npos)
                out.push_back(line);
        return out;
    }
};

TEST_F(RegimesTest, SwitchToTankHidesTheMainMenuOnlyPanelsAndShowsTheTankPanelsAfterTheLeaveTime)
{
    EXPECT_EQ(screen->QueryState(Message("GetWidgetState")).getData(), "MainMenu");
    EXPECT_TRUE(Active("MainMenu"));
    EXPECT_EQ(info->tankRegimes, (std::set<std::string>{"MainMenu"}));
    Recording("menu")->disappearanceFinished = false;

    Switch("Tank");
    EXPECT_EQ(Regime(), (Lines{"menu Set_STATE_DISAPPEARANCE"}));
    EXPECT_EQ(screen->GetWidgetState(), "Tank");
    // A second switch while one is in progress is dropped.
    Switch("Design");
    EXPECT_EQ(screen->GetWidgetState(), "Tank");
    EXPECT_FLOAT_EQ(screen->GetRegimes().at("Design").activationTimer, -1.0f);

    Events().clear();
    Run(0.48f);
    EXPECT_FALSE(Active("Tank"));
    EXPECT_TRUE(Regime().empty());
    Run(0.03f);
    EXPECT_TRUE(Active("Tank"));
    EXPECT_EQ(Regime(), (Lines{"both Set_STATE_APPEARANCE", "tank Set_STATE_APPEARANCE"}));
    // The main menu retires only once its own panels have finished disappearing.
    Run(0.5f);
    EXPECT_TRUE(Active("MainMenu"));
    Recording("menu")->disappearanceFinished = true;
    Run(0.01f);
    EXPECT_FALSE(Active("MainMenu"));
    EXPECT_EQ(info->tankRegimes, (std::set<std::string>{"MainMenu", "Tank"}));
    Run(0.01f);
    EXPECT_EQ(info->tankRegimes, (std::set<std::string>{"Tank"}));
}

TEST_F(RegimesTest, WithoutPanelsActivatesOnTheNextUpdateAndTheToolIsDropped)
{
    Switch("Tank");
    Run(0.6f);
    Events().clear();
    Switch("WithoutPanels");
    EXPECT_TRUE(Has(Events(), "tank ActivateCursorMode"));
    EXPECT_TRUE(Has(Regime(), "tank Set_STATE_DISAPPEARANCE"));
    screen->Update(0.001f);
    EXPECT_TRUE(Active("WithoutPanels"));
    EXPECT_TRUE(Has(Regime(), "free Set_STATE_APPEARANCE"));
}

TEST_F(RegimesTest, EyeHidesThePanelsUntilAnInputOtherThanAMove)
{
    Switch("Tank");
    Run(0.6f);
    Switch("Eye");
    Run(0.1f);
    EXPECT_TRUE(screen->IsUserHidden());
    EXPECT_EQ(screen->GetWidgetState(), "WithoutPanels");
    screen->MouseMove(IPoint(300, 300));
    EXPECT_EQ(screen->GetWidgetState(), "WithoutPanels");
    screen->MouseDown(IPoint(300, 300));
    EXPECT_FALSE(screen->IsUserHidden());
    EXPECT_EQ(screen->GetWidgetState(), "Tank");
    Run(0.5f);
    EXPECT_TRUE(Active("Tank"));
}

TEST_F(RegimesTest, IdlePanelsHideAfterTwentySecondsAndComeBackWithTheTool)
{
    Switch("Tank");
    Run(0.6f);
    screen->AcceptMessage(Message("SetCursorMode", "FoodPanel"));
    ASSERT_EQ(IGameInfo::Instance()->getGlobalString("CursorMode", ""), "FoodPanel");
    // The top layer must be the tank's for the idle hiding.
    Core::GetScreenImpl().pushLayer("TankLayer");
    Run(19.0f, 0.05f);
    EXPECT_EQ(screen->GetWidgetState(), "Tank");
    Run(1.2f, 0.05f);
    EXPECT_EQ(screen->GetWidgetState(), "WithoutPanels");
    EXPECT_TRUE(screen->IsIdleHidden());
    Run(0.1f);
    Events().clear();
    screen->MouseDown(IPoint(400, 400));
    EXPECT_EQ(screen->GetWidgetState(), "Tank");
    EXPECT_TRUE(Has(Events(), "tank FoodPanelRestore"));
    EXPECT_FALSE(screen->IsIdleHidden());
    Core::GetScreenImpl().RemoveLayer("TankLayer");
}

TEST_F(RegimesTest, StateQueriesAnswerTheRegimeTheStoreAndTheSponge)
{
    EXPECT_EQ(screen->QueryState(Message("StoreOpened")).getIntegerParam(), 0);
    screen->AcceptMessage(Message("StoreLayer", "Open"));
    EXPECT_EQ(screen->QueryState(Message("StoreOpened")).getIntegerParam(), 1);
    screen->AcceptMessage(Message("StoreClose"));
    EXPECT_EQ(screen->QueryState(Message("StoreOpened")).getIntegerParam(), 0);
    const std::pair<const char*, const char*> sponge[] = {
        {"SpongePanel", "true"}, {"SpongePanelX", "false"}, {"FoodPanel", "false"}, {"CursorPanel", "false"}};
    for (const auto& c : sponge)
    {
        screen->AcceptMessage(Message("SetCursorMode", c.first));
        EXPECT_EQ(screen->QueryState(Message("IsSpongeCursor")).getPublisher(), c.second) << c.first;
    }
}
} // namespace

namespace
{
class EmptyRegimeTest : public ScreenFixture
{
};

// The main menu without panels of its own retires at the first update; a switch then finds no
// regime to leave and must still bring its own in.
TEST_F(EmptyRegimeTest, ASwitchWhenNoRegimeIsShownActivatesTheTargetOnTheNextUpdate)
{
    info->TutorialSetShow("MoreQuorvel", true);
    Build(RecordingElement("tank", "stateName=\"Tank\""));
    screen->Update(0.01f);
    ASSERT_FALSE(screen->GetRegimes().at("MainMenu").active);
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    screen->Update(0.02f);
    EXPECT_TRUE(screen->GetRegimes().at("Tank").active);
    EXPECT_TRUE(Has(Events(), "tank Set_STATE_APPEARANCE"));
}
} // namespace

namespace
{
class LifetimeTest : public ScreenFixture
{
  protected:
    // The age of the fish of the second tank after a tank screen lived over the first, whose
    // record was last stamped the given seconds ago (0: never).
    float SecondTankFishAgeAfterScreen(int64_t stampedSecondsAgo)
    {
        PlayerInfo* player = info->CurrentPlayerInfo();
        player->AddNewTank();
        TankInfo::ItemInfo fish;
        fish.type = "fish";
        fish.name = "Fish_Sunstripe";
        fish.age = 10.0f;
        player->tanks[1].items.clear();
        player->tanks[1].AddItem(fish);
        player->currentTankIndex = 0;
        player->tanks[0].timeStamp =
            stampedSecondsAgo > 0 ? static_cast<int64_t>(std::time(nullptr)) - stampedSecondsAgo : 0;
        Build(RecordingElement("tank", "stateName=\"Tank\""));
        Core::GetGUIManager().ClearLayers();
        return player->tanks[1].items.front()->age;
    }
};

TEST_F(LifetimeTest, TheOtherTanksAgeByTheTimeTheScreenLivedButNeverByAnUnstampedRecord)
{
    const float aged = SecondTankFishAgeAfterScreen(100);
    EXPECT_NEAR(aged, 10.0f + 100.0f * ageIncreasingMultiplierInGame, 2.0f);
    info->CurrentPlayerInfo()->tanks.erase(info->CurrentPlayerInfo()->tanks.begin() + 1,
                                           info->CurrentPlayerInfo()->tanks.end());
    EXPECT_FLOAT_EQ(SecondTankFishAgeAfterScreen(0), 10.0f);
}
} // namespace

// The log tells once that a regime's panels have played their appearance out, counted in game time
// from the moment the regime shows: the drivers take their still pictures on it.
class SettledRegimeTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        const std::string slow = "<appearancePosSpline duration=\"0.4\" delay=\"0.2\"><point x=\"0\" y=\"-100\"/>"
                                 "<point x=\"0\" y=\"0\"/></appearancePosSpline>";
        Build(RecordingElement("menu", "stateName=\"MainMenu\"") +
              RecordingElement("tank", "stateName=\"Tank\"", "", slow) +
              RecordingElement("quick", "stateName=\"Tank\""));
        Run(0.05f);
    }
};

TEST_F(SettledRegimeTest, TheTankSettlesOnceItsSlowestPanelHasAppeared)
{
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.55f);
    ASSERT_TRUE(log.Contains("Tank screen: regime Tank shows"));
    Run(0.5f);
    EXPECT_FALSE(screen->IsRegimeSettled("Tank"));
    Run(0.2f);
    EXPECT_TRUE(screen->IsRegimeSettled("Tank"));
    Run(1.0f);
    EXPECT_TRUE(screen->IsRegimeSettled("Tank"));
}

// The panels may hide for idling in the frame the tank's regime comes in (the idle time ran on under
// a popup): the tank must not read as settled afterwards, or a scenario presses a button that is
// not there.
TEST_F(SettledRegimeTest, ARegimeLeftBeforeItShowsNeverSettles)
{
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.01f);
    ASSERT_FALSE(log.Contains("Tank screen: regime Tank shows"));
    EXPECT_FALSE(screen->IsRegimeSettled("Tank"));
    screen->AcceptMessage(Message("SetWidgetState", "WithoutPanels"));
    for (int step = 0; step < 20; ++step)
    {
        Run(0.1f);
        EXPECT_FALSE(screen->IsRegimeSettled("Tank")) << "after " << step + 1 << " steps";
    }
    EXPECT_TRUE(screen->IsRegimeSettled("WithoutPanels"));
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(2.0f);
    EXPECT_TRUE(screen->IsRegimeSettled("Tank"));
    EXPECT_FALSE(screen->IsRegimeSettled("WithoutPanels"));
}
