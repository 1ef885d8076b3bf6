/*
 * Tests a glass button that raises bubbles while the mouse is over it, using mouse calls, Update
 * and Draw. Results are read from the queued messages, from the two sound lists filled by the
 * sample players of SetUp, and from the calls the recording device noted. Time moves only through
 * Update, which also opens the next frame for the limit on state changes, so the tests call it
 * between mouse actions.
 */
#include "game/screen/BubbleButton.h"

#include "game/screen/ScreenTestKit.h"
#include "game/tank/Bubble.h"
#include "gui/EngineWidgetKit.h"

#include <cmath>

using namespace ScreenTest;

namespace
{
// The glass is 60 x 50: the targets are 64 x 64 and the faces are centred 30 and 25 pixels in.
class BubbleButtonTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { sounds.push_back(name); });
        BubbleButtonSamplePlayer([this](const std::string& name, float volume)
                                 { bubbleSounds.push_back({name, volume}); });
        for (const char* face : {"UpText", "UpGlass", "UpBackground", "OverBackground"})
            AddTexture(std::string("Bub") + face, 60, 50);
        // Drawing bubbles through the render targets depends on this flag, so the fixture turns it
        // on and one test turns it off again.
        IGameInfo::Instance()->setGlobalBool("UseMultitexturing", true);
        button.reset(new BubbleButton("bub", "Bub", IPoint(500, 400), FPoint(1.0f, 3.0f), 3.0f));
    }
    void TearDown() override
    {
        // Both sample players capture this fixture, so they are taken out before it goes, and the
        // button is destroyed first, while they are still in place.
        button.reset();
        GUI::SetWidgetSamplePlayer(nullptr);
        BubbleButtonSamplePlayer(nullptr);
        ScreenFixture::TearDown();
    }

    // The data of the button's queued messages, in order.
    std::vector<std::string> Posted()
    {
        std::vector<std::string> out;
        // Messages from other publishers are taken from the queue as well and dropped.
        for (const Message& message : TakeQueued())
            if (message.getPublisher() == "bub")
                out.push_back(message.getData());
        return out;
    }
    void Hover(float seconds)
    {
        // A step of zero time opens a new frame, so the move to the over state is not refused
        // because of an earlier change.
        button->Update(0.0f);
        button->MouseMove(ON);
        for (float t = 0.0f; t < seconds; t += 0.02f)
            button->Update(0.02f);
    }

    const IPoint ON = IPoint(500, 400);
    const IPoint OFF = IPoint(100, 100);
    std::unique_ptr<BubbleButton> button;
    std::vector<std::string> sounds;
    std::vector<std::pair<std::string, float>> bubbleSounds;
};

TEST_F(BubbleButtonTest, TheTargetsAreTheGlassRoundedUpToPowersOfTwo)
{
    EXPECT_EQ(button->GetTargetSize(), IPoint(64, 64));
    EXPECT_EQ(button->GetTextureOffset(), IPoint(30, 25));
    // The hit area is the glass, not the larger target. With the centre at 500, 400 it reaches 30
    // pixels sideways and 25 up and down, so 29 and 24 are inside. An offset of 31 is outside,
    // though it would still lie within half a target, which is 32.
    EXPECT_TRUE(button->HitTest(IPoint(500 - 29, 400 + 24)));
    EXPECT_FALSE(button->HitTest(IPoint(500 + 31, 400)));
}

// A press and a release, each over the button or away from it: what the button posts, what the
// release answers and the state it is left in.
TEST_F(BubbleButtonTest, PressAndReleaseTable)
{
    struct Case
    {
        const char* what;
        bool pressOn;
        bool releaseOn;
        bool messages;
        std::vector<std::string> posted;
        bool clicked;
        int state;
    };
    // In a click the press posts "over" and "down" and the release posts the other three. A
    // release over the button counts as a click even when the press was elsewhere, while a release
    // elsewhere leaves the button down. With messages off the state still returns to normal, but
    // MouseUp answers false.
    const std::vector<Case> cases = {
        {"a click", true, true, true, {"over", "down", "not_over", "press", "up"}, true, Button::STATE_NORMAL},
        {"a press elsewhere released over it", false, true, true, {"press", "up"}, true, Button::STATE_NORMAL},
        {"a press over it released elsewhere", true, false, true, {"over", "down"}, false, Button::STATE_DOWN},
        {"a click with its messages off", true, true, false, {}, false, Button::STATE_NORMAL},
        {"neither over it", false, false, true, {}, false, Button::STATE_NORMAL},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        button.reset(new BubbleButton("bub", "Bub", IPoint(500, 400), FPoint(1.0f, 3.0f), 3.0f));
        button->EnableMessages(c.messages);
        // Empties the queue so that Posted returns only what this case causes.
        TakeQueued();
        sounds.clear();
        button->Update(0.02f);
        EXPECT_EQ(button->MouseDown(c.pressOn ? ON : OFF), c.pressOn);
        EXPECT_EQ(sounds.size(), c.pressOn ? 1u : 0u) << "the down sound plays with or without messages";
        // Without a new frame here, the release would meet the limit of one state change a frame
        // and the button would stay down.
        button->Update(0.02f);
        EXPECT_EQ(button->MouseUp(c.releaseOn ? ON : OFF), c.clicked);
        EXPECT_EQ(Posted(), c.posted);
        EXPECT_EQ(button->GetState(), c.state);
        // Checked only for a release over the button, since one elsewhere leaves it held.
        EXPECT_FALSE(button->IsPressed() && c.releaseOn);
    }
}

// One state change a frame, over to down excepted; over to inactive is refused too.
TEST_F(BubbleButtonTest, SetStateTable)
{
    struct Case
    {
        int first;
        int second;
        bool secondTaken;
    };
    const std::vector<Case> cases = {
        {Button::STATE_OVER, Button::STATE_DOWN, true},
        {Button::STATE_OVER, Button::STATE_INACTIVE, false},
        {Button::STATE_OVER, Button::STATE_NORMAL, false},
        {Button::STATE_DOWN, Button::STATE_NORMAL, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.second));
        button.reset(new BubbleButton("bub", "Bub", IPoint(500, 400), FPoint(1.0f, 3.0f), 3.0f));
        button->Update(0.02f);
        EXPECT_TRUE(button->SetState(c.first));
        EXPECT_FALSE(button->SetState(c.first)) << "an unchanged state is no change";
        EXPECT_EQ(button->SetState(c.second), c.secondTaken);
        // A new frame lifts the limit, so the refusal that follows can only come from asking for
        // the state the button already has.
        button->Update(0.02f);
        EXPECT_FALSE(button->SetState(button->GetState()));
    }
}

TEST_F(BubbleButtonTest, TheCaptionPulsesWhileHoveredAndShrinksWhileHeld)
{
    Hover(0.5f);
    ASSERT_EQ(button->GetState(), Button::STATE_OVER);
    device.ClearRecord();
    button->Draw();
    const auto* scale = device.Last("ScaleUniform");
    ASSERT_NE(scale, nullptr);
    // The scale swings by 0.03 around 1. After about 0.5 seconds of hovering, sin(1.5) is about
    // 0.997 and the scale about 1.03. It stays above 1 until the hover time passes a third of pi,
    // roughly 1.05 seconds, so a much longer hover would break the check that follows.
    EXPECT_NEAR(std::stof(scale->args[0]), 1.0f + 0.03f * std::sin(3.0f * button->GetHoverTime()), 1e-4f);
    EXPECT_GT(std::stof(scale->args[0]), 1.0f);

    button->MouseDown(ON);
    device.ClearRecord();
    button->Draw();
    // Asked for again because the earlier pointer refers to the record that was just cleared.
    scale = device.Last("ScaleUniform");
    ASSERT_NE(scale, nullptr);
    EXPECT_NEAR(std::stof(scale->args[0]), 0.95f, 1e-4f);

    // Normal: the caption is drawn in place, unscaled.
    button->Update(0.02f);
    button->MouseUp(ON);
    device.ClearRecord();
    button->Draw();
    EXPECT_EQ(device.Count("ScaleUniform"), 0u);
}

TEST_F(BubbleButtonTest, HoveringRaisesBubblesWithTheirSoundsAndDrawsThemThroughTheTargets)
{
    device.ClearRecord();
    Hover(1.0f);
    EXPECT_GE(button->GetBubbleCount(), 2u);
    ASSERT_GE(bubbleSounds.size(), 2u);
    for (const auto& sound : bubbleSounds)
    {
        EXPECT_TRUE(sound.first == "ButtonBubble1" || sound.first == "ButtonBubble2" || sound.first == "ButtonBubble3")
            << sound.first;
        EXPECT_GE(sound.second, 0.4f);
        EXPECT_LE(sound.second, 1.0f);
    }
    // Every bubble starts below the glass's middle, in the targets' space.
    for (const auto& bubble : button->GetBubbles())
        EXPECT_LT(bubble->GetCentre().y, 64.0f);
    // Both targets are asked for (the recording device makes none, so nothing is drawn into them).
    EXPECT_GE(device.Count("CreateRenderTarget"), 2u);

    // Leaving stops new bubbles; the risen ones leave the targets by their top.
    button->MouseMove(OFF);
    // The limit of 1000 steps, 20 seconds of button time, ends the loop even if a bubble never
    // leaves, and the check after it then fails.
    for (int i = 0; i < 1000 && button->GetBubbleCount() > 0; ++i)
        button->Update(0.02f);
    EXPECT_EQ(button->GetBubbleCount(), 0u);
}

TEST_F(BubbleButtonTest, WithoutMultitexturingTheBubblesRiseUnseen)
{
    // The button was built while the flag was on, so the test passes only if the flag is also
    // looked at after construction.
    IGameInfo::Instance()->setGlobalBool("UseMultitexturing", false);
    device.ClearRecord();
    Hover(1.0f);
    EXPECT_GE(button->GetBubbleCount(), 2u);
    EXPECT_FALSE(bubbleSounds.empty());
    button->Draw();
    EXPECT_EQ(device.Count("CreateRenderTarget"), 0u);
    EXPECT_EQ(device.Count("BeginRenderTo"), 0u);
    EXPECT_EQ(device.Count("BindRenderTarget"), 0u);
}

TEST_F(BubbleButtonTest, APressPushesTheBubblesAwayAndResetStateTakesThemAll)
{
    Hover(1.0f);
    ASSERT_FALSE(button->GetBubbles().empty());
    // A copy of the shared pointer keeps the bubble readable even if the button drops it in the
    // meantime.
    const boost::shared_ptr<Bubble2D> bubble = button->GetBubbles().front();
    const FPoint before = bubble->GetVelocity();
    // Just beside the bubble, in screen space: the targets' middle lies on the button's centre.
    const FPoint c = bubble->GetCentre();
    // The middle of a 64 pixel target is 32, which is taken off to get an offset from the button's
    // centre. A bubble at 32, 40 gives a press at 502, 408, two pixels to its right.
    const IPoint press(500 + int(c.x) - 32 + 2, 400 + int(c.y) - 32);
    // The targets are larger than the glass, so a bubble can be at a spot where a press would miss
    // the button; the push is then not checked.
    if (button->HitTest(press))
    {
        button->MouseDown(press);
        const FPoint after = bubble->GetVelocity();
        EXPECT_TRUE(after.x != before.x || after.y != before.y);
    }
    button->Update(0.02f);
    // No update follows, so the bubbles must be gone at once rather than rise out of the targets.
    button->ResetState();
    EXPECT_EQ(button->GetBubbleCount(), 0u);
    EXPECT_EQ(button->GetState(), Button::STATE_NORMAL);
}

TEST_F(BubbleButtonTest, TheLayerMessagesReleaseAndMakeTheTargets)
{
    device.ClearRecord();
    // The argument chooses the direction: false makes the two targets and true releases them.
    button->ResetRenderTargets(false);
    EXPECT_EQ(device.Count("CreateRenderTarget"), 2u);
    const auto* made = device.Last("CreateRenderTarget");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->args[0], "64");
    EXPECT_EQ(made->args[1], "64");
    button->ResetRenderTargets(true);
    EXPECT_FALSE(button->HasRenderTargets());
}
} // namespace
