/*
 * Drives the play and eye panels on a real screen with simulated time. SetUp builds the play
 * panel, brings in the Tank regime and routes widget samples into a list, so a test can count the
 * sounds of the attention effect. The button's idle time and effect progress are then followed
 * through waiting, playing and stopping; the eye test replaces that screen with one of its own.
 */
#include "game/screen/PlayEyePanels.h"

#include "game/screen/ScreenTestKit.h"
#include "gui/EngineWidgetKit.h"

using namespace ScreenTest;

namespace
{
class PlayEyePanelsTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The player captures this fixture, so TearDown must remove it before the fixture goes
        // away.
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        for (const char* face : {"UpText", "UpGlass", "UpBackground", "OverBackground"})
            AddTexture(std::string("Play") + face, 64, 64);
        info->TutorialSetShow("MoreQuorvel", true);
        Build("<panel name=\"play\" stateName=\"Tank\" x=\"0\" y=\"0\"><button name=\"playButton\" "
              "textureIdBase=\"Play\" textShiftX=\"0\" textShiftY=\"3\" x=\"800\" y=\"100\"/></panel>");
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        play = PanelOf<PlayPanel>();
        ASSERT_NE(play, nullptr);
        button = dynamic_cast<PlayBubbleButton*>(play->GetButton().get());
        ASSERT_NE(button, nullptr);
        // Drops the sounds made while the regime came in, so that tests count only their own.
        samples.clear();
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        ScreenFixture::TearDown();
    }

    PlayPanel* play = nullptr;
    PlayBubbleButton* button = nullptr;
    std::vector<std::string> samples;
};

TEST_F(PlayEyePanelsTest, ThePlayButtonCallsForAttentionFifteenSecondsAfterItIsMade)
{
    // The wait began when the button was made; part of it has run while the regime came in.
    const float idle = button->GetIdleTimeLeft();
    EXPECT_GT(idle, 14.0f);
    EXPECT_LT(idle, 15.0f);
    // Stops about 0.1 s short of the end of the wait; a progress of exactly 1 means that no effect
    // is running. The next 0.2 s carry the button past the end.
    Run(idle - 0.1f, 0.05f);
    EXPECT_EQ(button->GetEffectProgress(), 1.0f);
    Run(0.2f, 0.05f);
    EXPECT_LT(button->GetEffectProgress(), 1.0f);
    const size_t before = samples.size();
    Run(0.5f, 0.05f);
    // Every update of the effect asks for its sample.
    EXPECT_EQ(samples.size() - before, 10u);
    EXPECT_EQ(samples.back(), "PlayButtonEffect");
    EXPECT_GT(button->GetBubbleCount(), 5u);
    Run(0.6f, 0.05f);
    EXPECT_EQ(button->GetEffectProgress(), 1.0f);
    // The first wait is 15 s but later ones are 30 s. The lower bound leaves room for the time
    // already run since the effect began.
    EXPECT_LT(button->GetIdleTimeLeft(), 30.0f);
    EXPECT_GT(button->GetIdleTimeLeft(), 28.5f);
}

TEST_F(PlayEyePanelsTest, HoveringRestartsTheWaitAndThePanelLessRegimeStopsIt)
{
    // Uses up part of the first wait, so the full 30 s seen after hovering can only come from a
    // restart.
    Run(5.0f, 0.05f);
    button->SetState(Button::STATE_OVER);
    EXPECT_EQ(button->GetIdleTimeLeft(), 30.0f);
    button->Update(0.0f);
    button->SetState(Button::STATE_NORMAL);
    EXPECT_EQ(button->GetState(), Button::STATE_NORMAL);
    screen->AcceptMessage(Message("SetWidgetState", "WithoutPanels"));
    play->AcceptMessage(Message("PushMe"));
    EXPECT_EQ(button->GetIdleTimeLeft(), 0.0f);
    // Zero here means stopped, not due: five seconds of updates start neither an effect nor a new
    // wait.
    for (int i = 0; i < 100; ++i)
        button->Update(0.05f);
    EXPECT_EQ(button->GetIdleTimeLeft(), 0.0f);
    EXPECT_EQ(button->GetEffectProgress(), 1.0f);
}

TEST_F(PlayEyePanelsTest, AnEyeClickWithStatisticsOffOnlyHidesThePanels)
{
    for (const char* face : {"Up", "Over", "Down", "Inactive"})
        AddTexture(std::string("EyeFace") + face, 40, 40);
    // Takes down the screen from SetUp, so play and button must not be used from here on.
    Core::GetGUIManager().ClearLayers();
    Build("<panel name=\"Eye\" stateName=\"Tank\" parent_layer=\"TankLayer\" parent_widget=\"TankWidget\">"
          "<button name=\"eye\" textureIdBase=\"EyeFace\" x=\"50\" y=\"700\"/></panel>");
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.6f);
    auto* eye = PanelOf<EyePanel>();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->GetName(), "");
    eye->AcceptMessage(Message("eye", "up"));
    EXPECT_EQ(PlayerStatistics::Global().values.getInt("ButtonClick_eye", 0), 0);
    info->SetStatisticsEnabled(true);
    eye->AcceptMessage(Message("eye", "up"));
    // Exactly 1: the click made with statistics off is not counted afterwards.
    EXPECT_EQ(PlayerStatistics::Global().values.getInt("ButtonClick_eye", 0), 1);
    info->SetStatisticsEnabled(false);
}
} // namespace
