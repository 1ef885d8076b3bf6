/*
 * Checks when the tank screen gives the hint for leaving a tool, and that a tutorial request
 * brings hidden panels back. The set-up takes the screen into the "Tank" state and lets the switch
 * finish before the tests begin. Hints show up as the tank's lines in the event log, so the log is
 * emptied before each wait, and time passes only through the updates that the tests make.
 */
#include "game/screen/ScreenTestKit.h"

using namespace ScreenTest;

namespace
{
class HintsTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        Build(RecordingElement("tank", "stateName=\"Tank\""));
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        Core::GetScreenImpl().pushLayer("TankLayer");
        Events().clear();
    }
    void TearDown() override
    {
        // The layer stack is shared through a global accessor, so the layer pushed in the set-up
        // is taken off again.
        Core::GetScreenImpl().RemoveLayer("TankLayer");
        ScreenFixture::TearDown();
    }

    // Seconds of play with the mouse moving now and then, so that the panels stay; the time of
    // the first "ExitRegim" hint, or -1.
    float FirstExitRegimWithin(float seconds)
    {
        // Twenty updates of 0.05 s make a second, so 35 s are 700 updates.
        for (int step = 0; step < static_cast<int>(seconds * 20.0f); ++step)
        {
            // Once a second the mouse moves to a new point. The remainder runs 0, 6, 5, 4 and so
            // on, so two moves in a row always differ; a move to the same point would not count as
            // activity.
            if (step % 20 == 0)
                screen->MouseMove(IPoint(300 + step % 7, 300));
            screen->Update(0.05f);
            if (Has(Events(), "tank ShowTutorial ExitRegim"))
                return (step + 1) * 0.05f;
        }
        return -1.0f;
    }
};

TEST_F(HintsTest, TheExitHintWaitsLongerForTheFoodToolThanForTheOthers)
{
    const std::pair<const char*, float> cases[] = {
        {"FoodPanel", 30.0f}, {"SpongePanel", 20.0f}, {"LandingNetPanel", 20.0f}};
    for (const auto& c : cases)
    {
        // Clears the shown mark, so the hint can come again in each round.
        info->TutorialSetShow("ExitRegim", false);
        screen->AcceptMessage(Message("SetCursorMode", c.first));
        Events().clear();
        const float at = FirstExitRegimWithin(35.0f);
        // The tolerance is a little over two updates, and a hint that never came gives -1 and
        // fails.
        EXPECT_NEAR(at, c.second, 0.11f) << c.first;
        screen->AcceptMessage(Message("SetCursorMode", "CursorPanel"));
    }
    // The plain cursor has nothing to leave.
    info->TutorialSetShow("ExitRegim", false);
    Events().clear();
    EXPECT_LT(FirstExitRegimWithin(35.0f), 0.0f);
}

TEST_F(HintsTest, ATutorialStepBringsHiddenPanelsBackAndStartsInTheTank)
{
    screen->AcceptMessage(Message("SetWidgetState", "WithoutPanels"));
    Run(0.1f);
    ASSERT_EQ(screen->GetWidgetState(), "WithoutPanels");
    Events().clear();
    screen->AcceptMessage(Message("ShowTutorial", "FeedFish"));
    // The state changes with the message itself; the regime is checked only after some updates.
    EXPECT_EQ(screen->GetWidgetState(), "Tank");
    EXPECT_TRUE(Has(Events(), "tank ShowTutorial FeedFish"));
    EXPECT_FLOAT_EQ(screen->GetHintTimer(), 0.0f);
    Run(0.1f);
    EXPECT_TRUE(screen->GetRegimes().at("Tank").active);
}
} // namespace
