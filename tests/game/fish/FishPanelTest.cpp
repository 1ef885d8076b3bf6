/*
 * Checks the life of a single panel and the queue that FishPanelsManager keeps at the fish's
 * mouth. The first tests update a panel directly and follow it from waiting through appearing,
 * shown and disappearing to hidden. The others go through the manager, where the front of the
 * mouth queue plays while those behind it stay hidden, and free panels live beside the queue. Time
 * moves in steps of DT, so expected moments are compared with a tolerance of a few steps.
 */
#include "game/fish/FishPanel.h"

#include "Core/Message.h"
#include "FishPanelTestKit.h"

using namespace FishPanelTest;

namespace
{
// A panel that counts its content draws.
class CountingPanel final : public FishPanel
{
  public:
    // Zero appear and disappear times mean that one update is enough before the panel can be
    // drawn, so the draw counts do not depend on a fade.
    CountingPanel(int drawsWithFish, float lifetime)
        : FishPanel(drawsWithFish, FishPanelPoint(), math::Vector3(), true, 1.0f, 0.0f, 0.0f, lifetime,
                    "REMOVE_CONDITION_NEVER")
    {
    }
    void DrawContent() override { ++draws; }
    int draws = 0;
};

class FishPanelTest : public Fixture
{
};

// Builds a panel that belongs to no manager; the test must call UpdateOnFish on it itself. A
// negative lifetime means that it never leaves by itself.
FishPanel MakePanel(float lifetime, float appear, float disappear, const std::string& condition = "")
{
    return FishPanel(0, FishPanelPoint(), math::Vector3(), true, 1.0f, appear, disappear, lifetime, condition);
}

// The lifetime counts from the end of the appearing: 0.5 s in, 3 s shown and 1 s out put the
// changes at 0.5, 3.5 and 4.5 s.
TEST_F(FishPanelTest, LifetimeAppearAndDisappear)
{
    FishPanel panel = MakePanel(3.0f, 0.5f, 1.0f);
    panel.Show(0.0f);
    float t = 0.0f;
    float shownAt = -1.0f, goingAt = -1.0f, hiddenAt = -1.0f;
    for (; t < 6.0f; t += DT)
    {
        // The update has already moved the panel to t + DT, so that is the time noted for a change
        // seen after it. The negative start values mark changes not seen yet, which keeps the
        // first moment of each.
        panel.UpdateOnFish(DT, FishPanelPoint());
        if (shownAt < 0.0f && panel.GetState() == FishPanel::STATE_SHOWN)
            shownAt = t + DT;
        if (goingAt < 0.0f && panel.GetState() == FishPanel::STATE_DISAPPEARING)
            goingAt = t + DT;
        if (hiddenAt < 0.0f && panel.GetState() == FishPanel::STATE_HIDDEN)
            hiddenAt = t + DT;
    }
    EXPECT_NEAR(0.5f, shownAt, 2 * DT);
    EXPECT_NEAR(3.5f, goingAt, 2 * DT);
    EXPECT_NEAR(4.5f, hiddenAt, 3 * DT);
    EXPECT_TRUE(panel.IsFinished());
    // The lifetime is used up: shown again, it leaves at once.
    panel.Show(0.0f);
    // 40 updates are 0.625 s: past the 0.5 s of appearing but well inside the 1 s fade, so the
    // panel is caught while still disappearing.
    for (int i = 0; i < 40; ++i)
        panel.UpdateOnFish(DT, FishPanelPoint());
    EXPECT_EQ(FishPanel::STATE_DISAPPEARING, panel.GetState());

    FishPanel forever = MakePanel(-1.0f, 0.0f, 0.0f);
    forever.Show(0.0f);
    // 1000 updates are about 15.6 s, far longer than any lifetime used in this test.
    for (int i = 0; i < 1000; ++i)
        forever.UpdateOnFish(DT, FishPanelPoint());
    EXPECT_EQ(FishPanel::STATE_SHOWN, forever.GetState());
}

TEST_F(FishPanelTest, ShowWithDelayWaitsAndTurnsAroundAFadingPanel)
{
    FishPanel panel = MakePanel(-1.0f, 0.5f, 0.5f);
    panel.Show(1.0f);
    EXPECT_EQ(FishPanel::STATE_WAITING, panel.GetState());
    // 60 updates are 0.9375 s, still inside the 1 s delay. The next 100 bring the total to 2.5 s,
    // past the delay and the 0.5 s of appearing.
    for (int i = 0; i < 60; ++i)
        panel.UpdateOnFish(DT, FishPanelPoint());
    EXPECT_EQ(FishPanel::STATE_WAITING, panel.GetState());
    EXPECT_FLOAT_EQ(0.0f, panel.GetProgress());
    for (int i = 0; i < 100; ++i)
        panel.UpdateOnFish(DT, FishPanelPoint());
    EXPECT_EQ(FishPanel::STATE_SHOWN, panel.GetState());
    panel.Hide();
    // 16 updates are 0.25 s, half of the 0.5 s fade, so the progress has fallen from 1 to 0.5.
    for (int i = 0; i < 16; ++i)
        panel.UpdateOnFish(DT, FishPanelPoint());
    const float progress = panel.GetProgress();
    EXPECT_NEAR(0.5f, progress, 1e-4f);
    panel.Show(2.0f);
    EXPECT_EQ(FishPanel::STATE_DISAPPEARING, panel.GetState()) << "a delayed show only stores the delay";
    // Without a delay the fade is reversed at once. The progress goes on from 0.5 instead of
    // restarting at 0, so the panel does not jump.
    panel.Show(0.0f);
    EXPECT_EQ(FishPanel::STATE_APPEARING, panel.GetState());
    panel.UpdateOnFish(DT, FishPanelPoint());
    EXPECT_GT(panel.GetProgress(), progress) << "it turns round from where it was";
}

TEST_F(FishPanelTest, SecondBalloonWaitsUntilTheFirstHasFadedThenStartsInTheSameUpdate)
{
    manager->AddMouthSpeechBalloonToQueue("CONTENT_TYPE_PICTURE", "Picture", 1.0f, "REMOVE_CONDITION_NEVER", IPoint());
    manager->AddMouthSpeechBalloonToQueue("CONTENT_TYPE_PICTURE", "Picture", 1.0f, "REMOVE_CONDITION_NEVER", IPoint());
    ASSERT_EQ(2u, manager->GetMouthQueue().size());
    // Held by its own pointer, so that the same panel can still be examined once it has moved to
    // the front.
    const FishPanelPtr second = manager->GetMouthQueue().back();
    EXPECT_TRUE(manager->IsFrontSpeechBalloon());
    // The loop ends with the update that drops the first balloon. The second must already be
    // appearing then, with no idle update between the two. The bound of 1000 only keeps a stuck
    // queue from hanging the test.
    for (int i = 0; i < 1000 && manager->GetMouthQueue().size() == 2; ++i)
    {
        EXPECT_EQ(FishPanel::STATE_HIDDEN, second->GetState());
        EXPECT_FLOAT_EQ(0.0f, second->GetProgress()) << "never updated behind the front";
        manager->Update(DT);
        // The manager is updated here without Run, so the fixture's clock has to be moved on by
        // hand; the 2 s check below reads it.
        time += DT;
    }
    ASSERT_EQ(1u, manager->GetMouthQueue().size());
    EXPECT_NEAR(2.0f, time, 3 * DT) << "0.5 s in, 1 s shown, 0.5 s out";
    EXPECT_EQ(FishPanel::STATE_APPEARING, second->GetState());
    // The second balloon needs the same 2 s as the first; the extra 0.5 s covers the rounding to
    // steps.
    Run(2.5f);
    EXPECT_TRUE(manager->Empty());
}

// A pause takes a place in the queue like a panel. With length 0 it does not run out, so after 30
// s both entries are still there. ClearMouthQueue(true) drops even the front at once, without a
// fade.
TEST_F(FishPanelTest, PauseOfZeroBlocksTheQueueUntilCleared)
{
    manager->AddPauseToQueue(0.0f);
    manager->AddThinkBallonToQueue("Tiny", 1.0f, "REMOVE_CONDITION_NEVER");
    Run(30.0f);
    EXPECT_EQ(2u, manager->GetMouthQueue().size());
    EXPECT_FALSE(manager->IsFrontThinkBalloon());
    manager->ClearMouthQueue(true);
    EXPECT_TRUE(manager->Empty());

    manager->AddPauseToQueue(0.5f);
    manager->AddThinkBallonToQueue("Tiny", 1.0f, "REMOVE_CONDITION_NEVER");
    // 0.6 s ends the 0.5 s pause but leaves the balloon, which has a lifetime of 1 s, still at the
    // front.
    Run(0.6f);
    EXPECT_TRUE(manager->IsFrontThinkBalloon()) << "a pause of 0.5 s holds the queue for 0.5 s";
}

// A message reaches a panel only if the panel is visible and its remove condition names that
// message. Both balloons wait for ActionFinished, but the second is still hidden behind the front
// and so keeps its turn.
TEST_F(FishPanelTest, ActionFinishedHidesOnlyLivePanelsThatWaitForIt)
{
    const int action = manager->AddMouthSpeechBalloonToQueue("CONTENT_TYPE_PICTURE", "Picture", -1.0f,
                                                             "REMOVE_CONDITION_ACTION_FINISHED", IPoint());
    manager->AddMouthSpeechBalloonToQueue("CONTENT_TYPE_PICTURE", "Picture", -1.0f, "REMOVE_CONDITION_ACTION_FINISHED",
                                          IPoint());
    // The manager takes ownership through the pointer made below. The raw pointer stays valid for
    // the whole test, because the manager keeps free panels even when they are hidden.
    FishPanel* behaviourPanel = new FishPanel(1, FishPanelPoint(), math::Vector3(), false, 1.0f, 0.0f, 0.0f, -1.0f,
                                              "REMOVE_CONDITION_BEHAVIOUR_FINISHED");
    manager->AddPanel(FishPanelPtr(behaviourPanel));
    behaviourPanel->Show(0.0f);
    Run(0.6f);
    const FishPanelPtr front = manager->GetMouthQueue().front();
    const FishPanelPtr waiting = manager->GetMouthQueue().back();
    ASSERT_EQ(action, front->GetUniqueId());
    manager->AcceptMessage(Message("ActionFinished"));
    EXPECT_EQ(FishPanel::STATE_DISAPPEARING, front->GetState());
    EXPECT_EQ(FishPanel::STATE_HIDDEN, waiting->GetState()) << "a hidden panel hears nothing";
    EXPECT_EQ(FishPanel::STATE_SHOWN, behaviourPanel->GetState());
    manager->AcceptMessage(Message("BehaviourFinished"));
    EXPECT_EQ(FishPanel::STATE_DISAPPEARING, behaviourPanel->GetState());
    // The front fades out within 0.5 s and leaves the queue, so one balloon remains.
    Run(0.6f);
    EXPECT_EQ(1u, manager->GetMouthQueue().size());
    EXPECT_EQ(1u, manager->GetFreePanels().size()) << "free panels stay, hidden";
}

TEST_F(FishPanelTest, ClearAndRemoveKeepTheFrontFading)
{
    for (int i = 0; i < 3; ++i)
        manager->AddMouthSpeechBalloonToQueue("CONTENT_TYPE_PICTURE", "Picture", -1.0f, "REMOVE_CONDITION_NEVER",
                                              IPoint());
    Run(0.6f);
    // With false the waiting panels are dropped at once, but the visible front stays in the queue
    // for its 0.5 s fade. It is still there after 0.25 s and gone after 0.55 s.
    manager->ClearMouthQueue(false);
    EXPECT_EQ(1u, manager->GetMouthQueue().size());
    EXPECT_EQ(FishPanel::STATE_DISAPPEARING, manager->GetMouthQueue().front()->GetState());
    Run(0.25f);
    EXPECT_FALSE(manager->Empty());
    Run(0.3f);
    EXPECT_TRUE(manager->Empty());

    manager->AddMouthSpeechBalloonToQueue("CONTENT_TYPE_PICTURE", "Picture", -1.0f, "REMOVE_CONDITION_NEVER", IPoint());
    const int second = manager->AddThinkBallonToQueue("Tiny", -1.0f, "REMOVE_CONDITION_NEVER");
    manager->AddPauseToQueue(1.0f);
    Run(0.6f);
    // A waiting panel is taken out directly, which leaves the balloon and the pause. An unknown id
    // gives false and changes nothing. The front, removed by its id, gives true but stays in the
    // queue while it fades.
    EXPECT_TRUE(manager->RemoveFishPanel(second));
    EXPECT_EQ(2u, manager->GetMouthQueue().size());
    EXPECT_EQ(FishPanel::STATE_SHOWN, manager->GetMouthQueue().front()->GetState()) << "the front plays on";
    EXPECT_FALSE(manager->RemoveFishPanel(123456));
    EXPECT_TRUE(manager->RemoveFishPanel(manager->GetMouthQueue().front()->GetUniqueId()));
    EXPECT_EQ(FishPanel::STATE_DISAPPEARING, manager->GetMouthQueue().front()->GetState());
}

// The number given to CountingPanel picks the pass: 1 draws in DrawWithFish, 0 in DrawOverItems.
// The free panel is drawn once over the two passes, and of the queue only the front is drawn.
TEST_F(FishPanelTest, DrawingPassesAndTheMouthEffectFollowingTheMouth)
{
    boost::shared_ptr<CountingPanel> free(new CountingPanel(0, -1.0f));
    boost::shared_ptr<CountingPanel> withFish(new CountingPanel(1, -1.0f));
    boost::shared_ptr<CountingPanel> overItems(new CountingPanel(0, -1.0f));
    manager->AddPanel(free);
    free->Show(0.0f);
    manager->AddToMouthQueue(withFish, 0.0f);
    manager->AddToMouthQueue(overItems, 0.0f);
    Run(DT);
    manager->DrawWithFish();
    manager->DrawOverItems();
    EXPECT_EQ(1, free->draws);
    EXPECT_EQ(1, withFish->draws) << "a front that draws with the fish";
    EXPECT_EQ(0, overItems->draws) << "behind the front";
    manager->ClearMouthQueue(true);
    // The same panel is queued again after the clear, this time as the front. The draws are
    // checked between the two passes to show which one draws it.
    manager->AddToMouthQueue(overItems, 0.0f);
    Run(DT);
    manager->DrawWithFish();
    EXPECT_EQ(0, overItems->draws);
    manager->DrawOverItems();
    EXPECT_EQ(1, overItems->draws);

    manager->ClearMouthQueue(true);
    manager->AddMouthParticleEffectToQueue("HeartsLeft", false, true, "REMOVE_CONDITION_NEVER", 0.0f);
    // The fish is moved as well as its mouth, to show that the offset is measured from the fish:
    // it equals the mouth shift and holds nothing of the position.
    source->point.position = math::Vector3(100, 200, -50);
    source->mouthShift = math::Vector3(-30, 5, 0);
    ASSERT_EQ(1u, manager->GetMouthQueue().size());
    const FishPanelPtr effect = manager->GetMouthQueue().front();
    manager->Update(DT);
    EXPECT_EQ(math::Vector3(-30, 5, 0), effect->GetOffset());
}
} // namespace
