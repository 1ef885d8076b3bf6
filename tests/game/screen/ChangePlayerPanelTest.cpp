/*
 * Checks the player name line and the click-here text of the main menu: their layout, their popup
 * and their glow. The fixture registers a fixed font and the texts, builds the panel, runs it
 * until shown and draws it once, and the tests then feed it mouse events and time steps. The
 * layout is computed by a static function, so its test passes plain numbers.
 */
#include "game/screen/ChangePlayerPanel.h"

#include "game/screen/ScreenTestKit.h"
#include "gui/WidgetTestKit.h"

using namespace ScreenTest;

namespace
{
class ChangePlayerPanelTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The font and texts are registered before Build, because the panel's element refers to
        // the texts by id.
        WidgetTest::AddFixedFont("Fixed");
        Core::ResourceRegistry::Instance().AddText("ClickHere", TText("Click here", "font=Fixed"));
        Core::ResourceRegistry::Instance().AddText("Welcome", TText("welcome to the aquarium", "font=Fixed"));
        info->TutorialSetShow("MoreQuorvel", true);
        Build("<panel name=\"changePlayer\" stateName=\"MainMenu\" x=\"0\" y=\"0\"><popup name=\"ChangePlayer\"/>"
              "<clickHere textId=\"ClickHere\" x=\"512\" y=\"300\"/><welcomeTo textId=\"Welcome\" x=\"0\" y=\"350\"/>"
              "<nameText textId=\"Welcome\" x=\"0\" y=\"350\"/></panel>");
        Run(0.6f);
        panel = PanelOf<ChangePlayerPanel>();
        ASSERT_NE(panel, nullptr);
        IPoint offset(0, 0);
        panel->Draw(offset, 1.0f);
        // Drops what start-up queued, so the tests can count messages exactly.
        TakeQueued();
    }

    void TearDown() override
    {
        Render::ClearFonts();
        ScreenFixture::TearDown();
    }

    ChangePlayerPanel* panel = nullptr;
};

TEST_F(ChangePlayerPanelTest, NameAndWelcomeAreCentredTogether)
{
    // Name and welcome text together are 100 + 300 = 400 wide, so the line starts at (1024 - 400)
    // / 2 = 312 and the two meet at 312 + 100 = 412. The top is 350 - 20 / 2 = 340.
    const ChangePlayerPanel::Layout layout = ChangePlayerPanel::ComputeLayout(1024, 300, 20, 100, 350);
    EXPECT_EQ(layout.jointX, 412);
    EXPECT_EQ(layout.lineRect, IRect(312, 340, 400, 20));
    // An empty name centres the welcome text alone.
    EXPECT_EQ(ChangePlayerPanel::ComputeLayout(1024, 300, 20, 0, 350).lineRect, IRect(362, 340, 300, 20));
}

TEST_F(ChangePlayerPanelTest, AReleaseOnTheTextsOpensThePopupButNotWhileDisappearing)
{
    const IRect click = panel->GetClickRect();
    ASSERT_GT(click.width, 0);
    const IPoint onClick(click.x + 1, click.y + 1);
    panel->MouseUp(onClick);
    std::vector<Message> got = TakeQueued();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(Describe(got[0]), "ChangePlayerPopupLayer Init");
    EXPECT_EQ(got[0].getVariables().getString("name"), "ChangePlayer");
    EXPECT_EQ(got[0].getVariables().getString("callingWidgetName"), "TankWidget");
    const IRect line = panel->GetLineRect();
    // The last column inside the line, as x + width already lies outside. Both rectangles open the
    // popup.
    panel->MouseUp(IPoint(line.x + line.width - 1, line.y + 1));
    EXPECT_EQ(TakeQueued().size(), 1u);
    panel->MouseUp(IPoint(5, 5));
    EXPECT_TRUE(TakeQueued().empty());
    panel->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    // The same point worked before, so the state alone makes the difference.
    panel->MouseUp(onClick);
    EXPECT_TRUE(TakeQueued().empty());
}

TEST_F(ChangePlayerPanelTest, TheGlowPulsesWhileHoveringAndANewSeriesWaitsForTheFadeToEnd)
{
    const IRect click = panel->GetClickRect();
    const IPoint on(click.x + 1, click.y + 1), off(2, 2);
    panel->MouseMove(on);
    EXPECT_TRUE(panel->IsHovering());
    EXPECT_EQ(panel->GetGlow(), 1.0f);
    // One pulse is 1.25 s; while hovering it restarts.
    for (int i = 0; i < 70; ++i)
        panel->Update(0.02f);
    // 70 steps of 0.02 s are 1.4 s, about 0.15 s into a second pulse. Without the restart the glow
    // would have run out.
    EXPECT_GT(panel->GetGlow(), 0.8f);
    panel->MouseMove(off);
    EXPECT_FALSE(panel->IsHovering());
    panel->Update(0.1f);
    const float fading = panel->GetGlow();
    // Returning during the fade doesn't start a new series: hovering stays false and the glow
    // keeps falling.
    panel->MouseMove(on);
    EXPECT_FALSE(panel->IsHovering());
    panel->Update(0.1f);
    EXPECT_LT(panel->GetGlow(), fading);
    for (int i = 0; i < 80; ++i)
        panel->Update(0.02f);
    EXPECT_EQ(panel->GetGlow(), 0.0f);
    // Hover state answers from the real mouse.
    Mouse(on.x, on.y);
    // The argument is a point off the text while the mouse is on it, and the next check is the
    // reverse, so the answer can't come from the argument.
    EXPECT_EQ(panel->GetHoverState(off), 1);
    Mouse(off.x, off.y);
    EXPECT_EQ(panel->GetHoverState(on), 0);
}
} // namespace
