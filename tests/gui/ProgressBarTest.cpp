#include "gui/DelegateWidget.h"
#include "gui/ProgressBar.h"

#include "WidgetTestKit.h"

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
    EXPECT_FLOAT_EQ(200 + 60, capRight);
}

TEST(DelegateWidgetAnswers, PressIsHandledOnlyOnATrueAnswer)
{
    EXPECT_TRUE(GUI::IsTrueAnswer(GUI::BoolAnswer(true)));
    EXPECT_FALSE(GUI::IsTrueAnswer(GUI::BoolAnswer(false)));
    EXPECT_FALSE(GUI::IsTrueAnswer(Message("1")));
    EXPECT_EQ("true", GUI::BoolAnswer(true).getData());
}
