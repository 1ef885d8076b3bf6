/*
 * Checks three widgets: a progress bar that moves towards a target, a display of the game speed,
 * and a delegate that passes input events on to another widget. They are built from short XML
 * strings and driven by direct calls, with time advanced by hand through Update. Drawing is judged
 * by the recorded vertices, and forwarding by the log of a target widget. Time factor, GUI manager
 * and screen are shared by the process, so the fixtures put them back after each test.
 */
#include "gui/DelegateWidget.h"
#include "gui/Layer.h"
#include "gui/ProgressBar.h"
#include "gui/ScreenImpl.h"
#include "gui/TimeFactorWidget.h"

#include "Core/InputSystemImpl.h"
#include "Core/TimeFactor.h"
#include "GuiTestHelpers.h"
#include "WidgetTestKit.h"
#include "platform/VirtualKeys.h"
#include "support/FakeWindowSystem.h"
#include "support/TempDir.h"

namespace
{
class ProgressBarTest : public WidgetTest::WidgetFixture
{
};

// Answers every query "true" or "false" as told and records the messages it receives.
class TargetWidget final : public GUI::Widget
{
  public:
    TargetWidget() : GUI::Widget("target") {}
    void AcceptMessage(const Message& message) override
    {
        received.push_back(message.getPublisher() + " " + std::to_string(message.getIntegerParam()));
    }
    // Queries are logged with a prefix of their own, so a test can tell a question from a plain
    // message in the same list.
    Message QueryState(const Message& query) override
    {
        received.push_back("query " + query.getPublisher());
        return GUI::BoolAnswer(answer);
    }
    std::vector<std::string> received;
    bool answer = false;
};
} // namespace

TEST_F(ProgressBarTest, MovesAtItsSpeedAndCompletesARunningChange)
{
    AddTexture("front", 100, 10);
    GUI::ProgressBar bar("bar", Parse("<ProgressBar><texture front=\"front\"/>"
                                      "<scale from=\"10\" to=\"90\" speed=\"0.5\"/></ProgressBar>"));
    // At 0.5 per second the full way takes 2 seconds, or 20 steps of 0.1. After 19 steps the value
    // is about 0.95; two more are made because the sum of float steps may fall just short of 1.
    bar.AcceptMessage(Message("SetProgress", "100"));
    EXPECT_EQ(0.0f, bar.GetValue());
    for (int i = 0; i < 19; ++i)
        bar.Update(0.1f);
    EXPECT_LT(bar.GetValue(), 1.0f);
    bar.Update(0.1f);
    bar.Update(0.1f);
    EXPECT_EQ(1.0f, bar.GetValue());

    bar.AcceptMessage(Message("SetProgress", "20"));
    bar.Update(0.2f);
    // The bar is still on its way from 1.0 to 0.2, at about 0.9. A new target first finishes the
    // running change, so the value jumps to 0.2 and the bar then heads for 0.5.
    bar.AcceptMessage(Message("SetProgress", "50"));
    EXPECT_FLOAT_EQ(0.2f, bar.GetValue());
    EXPECT_FLOAT_EQ(0.5f, bar.GetTarget());
}

TEST_F(ProgressBarTest, TargetsAreCappedAboveOnlyAndBadDataIsZero)
{
    GUI::ProgressBar bar("bar", Parse("<ProgressBar><scale from=\"0\" to=\"10\" position=\"40\"/></ProgressBar>"));
    EXPECT_FLOAT_EQ(0.4f, bar.GetValue());
    struct Case
    {
        const char* data;
        float target;
    };
    // Without a speed the value follows the target at once. Data is a percentage: 150 is capped to
    // 1.0, -20 passes as -0.2, and text that is no number counts as 0.
    for (const Case& c : {Case{"150", 1.0f}, Case{"-20", -0.2f}, Case{"abc", 0.0f}, Case{"35", 0.35f}})
    {
        SCOPED_TRACE(c.data);
        bar.AcceptMessage(Message("SetProgress", c.data));
        EXPECT_FLOAT_EQ(c.target, bar.GetTarget());
        EXPECT_FLOAT_EQ(c.target, bar.GetValue());
    }
    bar.AcceptMessage(Message("Other", "90"));
    EXPECT_FLOAT_EQ(0.35f, bar.GetTarget());
}

TEST_F(ProgressBarTest, CapFollowsTheFilledEnd)
{
    AddTexture("front", 100, 10);
    GUI::ProgressBar bar("bar", Parse("<ProgressBar><position x=\"200\" y=\"50\"/><texture front=\"front\"/>"
                                      "<scale from=\"10\" to=\"90\" position=\"50\"/></ProgressBar>"));
    device.ClearRecord();
    bar.Draw();
    ASSERT_GE(device.Draws().size(), 2u);
    // The cap's texture is placed at x - 40 so that its last 10 pixels cover x + 50 .. x + 60.
    float capRight = -1e9f;
    for (const auto& draw : device.Draws())
        for (const auto& v : draw.vertices)
            capRight = std::max(capRight, v.x + draw.world.m[12]);
    // At half progress the filled end is 10 + 0.5 * (90 - 10) = 50. The cap is as wide as the rest
    // of the texture beyond "to", 100 - 90 = 10, so it ends at 60 from the bar's x of 200.
    EXPECT_FLOAT_EQ(200 + 60, capRight);
}

TEST(DelegateWidgetAnswers, PressIsHandledOnlyOnATrueAnswer)
{
    EXPECT_TRUE(GUI::IsTrueAnswer(GUI::BoolAnswer(true)));
    EXPECT_FALSE(GUI::IsTrueAnswer(GUI::BoolAnswer(false)));
    // An answer has to carry "true" as its data; a message made from "1" is not taken as consent.
    EXPECT_FALSE(GUI::IsTrueAnswer(Message("1")));
    EXPECT_EQ("true", GUI::BoolAnswer(true).getData());
}

namespace
{
// Glyph draws of the last frame and the alpha of the first one (-1 when nothing was drawn).
int FirstGlyphAlpha(const TestSupport::RecordingRenderDevice& device)
{
    for (const auto& draw : device.Draws())
        if (draw.name == "DrawTriangles" && !draw.vertices.empty())
            return int(draw.vertices[0].color >> 24);
    return -1;
}

class TimeFactorWidgetTest : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The factor is global, and the test expects to start from 1.0, so it is reset before as
        // well as after.
        Core::TimeFactor::Reset();
    }
    void TearDown() override
    {
        Core::TimeFactor::Reset();
        WidgetFixture::TearDown();
    }
    int DrawnAlpha(GUI::TimeFactorWidget& widget)
    {
        device.ClearRecord();
        widget.Draw();
        return FirstGlyphAlpha(device);
    }
    TestSupport::FakeWindowSystem system;
};
} // namespace

// Control + wheel changes the game speed and shows it for 1.5 real seconds, then fades it in 0.1 s.
TEST_F(TimeFactorWidgetTest, ControlWheelShowsTheNewSpeedThenFades)
{
    GUI::TimeFactorWidget widget("speed", Parse("<TimeFactorWidget><position x=\"10\" y=\"20\"/>"
                                                "<textFormat value=\"font=Fixed align=left\"/></TimeFactorWidget>"));
    widget.MouseWheel(1);
    EXPECT_FLOAT_EQ(1.0f, Core::TimeFactor::Get()) << "Control up: nothing";
    // The states seen here are 0 for hidden, 1 for shown and 2 for fading.
    EXPECT_EQ(0, widget.GetState());
    EXPECT_EQ(-1, DrawnAlpha(widget));

    system.SetKeyDown(Platform::VK_CONTROL, true);
    // With Control held, a wheel step of 0 still neither changes the speed nor shows the text.
    widget.MouseWheel(0);
    EXPECT_EQ(0, widget.GetState());
    widget.MouseWheel(1);
    EXPECT_FLOAT_EQ(3.0f, Core::TimeFactor::Get());
    EXPECT_EQ(1, widget.GetState());
    EXPECT_EQ("Speed: 3.0 x", widget.GetText().ToString());
    EXPECT_EQ(255, DrawnAlpha(widget));
    ASSERT_FALSE(device.Draws().empty());
    EXPECT_GE(device.Draws()[0].world.GetTranslation().x + device.Draws()[0].vertices[0].x, 10.0f);

    // The frame time it gets is scaled by the factor; it counts real seconds.
    widget.Update(3.0f * 1.4f);
    EXPECT_EQ(1, widget.GetState());
    // The factor is 3, so each frame time is divided by 3 again: 1.4 + 0.2 = 1.6 real seconds pass
    // the limit of 1.5. The extra 0.1 is not charged to the fade, which would otherwise be over
    // already.
    widget.Update(3.0f * 0.2f);
    EXPECT_EQ(2, widget.GetState());
    // Half of the 0.1 second fade leaves about half of 255. The next step brings the fade to 0.11
    // seconds, so the text is gone.
    widget.Update(3.0f * 0.05f);
    EXPECT_NEAR(128, DrawnAlpha(widget), 2);
    widget.Update(3.0f * 0.06f);
    EXPECT_EQ(0, widget.GetState());
    EXPECT_EQ(-1, DrawnAlpha(widget));

    // At the fastest factor another step keeps it and shows the text again; a step down slows.
    for (int i = 0; i < 20; ++i)
        Core::TimeFactor::Faster();
    // Twenty steps are enough to reach the upper end of 100, from where one step down leads to 30.
    widget.MouseWheel(2);
    EXPECT_FLOAT_EQ(100.0f, Core::TimeFactor::Get());
    EXPECT_EQ(1, widget.GetState());
    EXPECT_EQ("Speed: 100.0 x", widget.GetText().ToString());
    widget.MouseWheel(-1);
    EXPECT_FLOAT_EQ(30.0f, Core::TimeFactor::Get());
}

namespace
{
class DelegateWidgetTest : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        GuiTest::EnsureLua();
        Core::GetGUIManager().ClearLayers();
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("gui/widgets2/widgets.xml"));
        layer = Core::GetGUIManager().getLayer("Lists");
        ASSERT_NE(nullptr, layer);
        // The delegates look this widget up by layer and widget name, so it has to be in the layer
        // before their events arrive.
        target = new TargetWidget;
        layer->AddWidget(target);
    }
    void TearDown() override
    {
        Core::ScreenImpl& screen = Core::GetScreenImpl();
        // A pending switch is played to its end before the screen and then the layers are cleared,
        // since the screen may still hold this fixture's layer. The limit of 100 steps keeps a
        // lock that never opens from hanging the run.
        for (int i = 0; i < 100 && screen.isLocked(); ++i)
            screen.Update(1.0f);
        screen.Clear();
        Core::GetGUIManager().ClearLayers();
        WidgetFixture::TearDown();
    }
    // Every event once, in this order.
    static void AllEvents(GUI::DelegateWidget& delegate, bool& pressTaken)
    {
        delegate.MouseUp(IPoint(1, 2));
        delegate.MouseMove(IPoint(3, 4));
        delegate.MouseDoubleClick(IPoint(5, 6));
        delegate.MouseWheel(-2);
        delegate.Draw();
        // The press comes last, so a forwarded press is the last entry in the target's list; the
        // flag test relies on that.
        pressTaken = delegate.MouseDown(IPoint(7, 8));
    }
    Layer* layer = nullptr;
    TargetWidget* target = nullptr;
};
} // namespace

// Each flagged event goes to the target as a message named by the prefix; Draw goes every frame.
TEST_F(DelegateWidgetTest, ForwardsTheFlaggedEventsAndDrawAlways)
{
    struct Case
    {
        const char* flags;
        std::vector<std::string> received;
    };
    // "1" and "true" switch an event on, while "yes" and "0" leave it off. The Draw flag changes
    // nothing: one d_Draw arrives with or without it. A press is sent as a query because its
    // answer is needed, and the wheel step travels as the integer parameter.
    const Case cases[] = {
        {"MouseDown=\"1\" MouseUp=\"true\" MouseMove=\"true\" MouseDoubleClick=\"true\" MouseWheel=\"true\" "
         "Draw=\"true\"",
         {"d_MouseUp 0", "d_MouseMove 0", "d_MouseDoubleClick 0", "d_MouseWheel -2", "d_Draw 0", "query d_MouseDown"}},
        {"MouseDown=\"true\"", {"d_Draw 0", "query d_MouseDown"}},
        {"MouseUp=\"yes\" MouseWheel=\"0\"", {"d_Draw 0"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        for (bool answer : {true, false})
        {
            target->received.clear();
            target->answer = answer;
            GUI::DelegateWidget delegate(
                "d", Parse(std::string("<DelegateWidget layer=\"Lists\" widget=\"target\" messagePrefix=\"d_\" ") +
                           c.flags + "/>"));
            bool taken = false;
            AllEvents(delegate, taken);
            EXPECT_EQ(c.received, target->received);
            // Whether the press was forwarded is read from the expected list. An unflagged press
            // must stay untaken even when the target would answer true.
            const bool asked = !c.received.empty() && c.received.back() == "query d_MouseDown";
            EXPECT_EQ(asked && answer, taken);
            EXPECT_EQ(target, delegate.GetTarget());
        }
    }
}

// While the screen is locked by a pending switch nothing is forwarded, not even Draw, and no
// press is taken.
TEST_F(DelegateWidgetTest, IsSilentWhileTheScreenIsLocked)
{
    // With a target that would accept the press, a refusal can come only from the lock.
    target->answer = true;
    GUI::DelegateWidget delegate(
        "d", Parse("<DelegateWidget layer=\"Lists\" widget=\"target\" messagePrefix=\"d_\" MouseDown=\"true\" "
                   "MouseUp=\"true\" MouseMove=\"true\" MouseDoubleClick=\"true\" MouseWheel=\"true\"/>"));
    Core::ScreenImpl& screen = Core::GetScreenImpl();
    screen.appendLayer(layer, "", 0);
    ASSERT_TRUE(screen.isLocked());
    target->received.clear(); // the layer's own start-up message
    // Starting from true shows that the false comes from the delegate's own answer.
    bool taken = true;
    AllEvents(delegate, taken);
    EXPECT_FALSE(taken);
    EXPECT_TRUE(target->received.empty()) << target->received.front();
    // Once the switch has finished, the same delegate works again: five messages and one query
    // make the six entries.
    for (int i = 0; i < 100 && screen.isLocked(); ++i)
        screen.Update(1.0f);
    ASSERT_FALSE(screen.isLocked());
    target->received.clear();
    AllEvents(delegate, taken);
    EXPECT_TRUE(taken);
    EXPECT_EQ(6u, target->received.size());
}
