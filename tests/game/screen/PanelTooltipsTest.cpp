/*
 * Checks which tooltip each tank panel asks for under the pointer, and when it stays silent.
 * Requests are caught by a recorder that turns each into a line of title, text key and delay. A
 * test builds panels from XML, brings the screen to the tank state, finds a screen point that hits
 * the wanted button, then compares the lines asked for in a single frame there. One further test
 * uses the same fixture to check what the screen reports about its counters to flying coins and
 * stars.
 */
#include "game/screen/ChooseTankPanel.h"
#include "game/screen/CursorModePanels.h"
#include "game/screen/ExperienceProgressPanel.h"
#include "game/screen/FoodPanel.h"
#include "game/screen/MoneyPanel.h"
#include "game/screen/PlayEyePanels.h"
#include "game/screen/ScreenTestKit.h"
#include "game/screen/ScreenTooltips.h"
#include "game/screen/SpongePanel.h"

using namespace ScreenTest;

namespace
{
// Builds the XML of one tool panel. The button name also serves as its texture base, so a test
// must add the textures Up, Over, Down and Inactive under that name. Panels are placed 100 pixels
// apart and are 80 wide, so their rects do not overlap.
std::string ToolElement(const std::string& kind, const std::string& button, int x)
{
    const std::string at = std::to_string(x);
    return "<panel name=\"" + kind + "\" stateName=\"Tank\" x=\"" + at + "\" y=\"50\"><rect x=\"" + at +
           "\" y=\"50\" width=\"80\" height=\"80\"/><button name=\"" + button + "\" textureIdBase=\"" + button +
           "\" x=\"0\" y=\"0\"/></panel>";
}

class PanelTooltipsTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        // From here on tooltip requests end up as lines in asked.
        RecordingTooltips::Install(asked);
    }
    void Show()
    {
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        // Requests made while the panels were appearing are dropped, so a test starts from an
        // empty list.
        asked.clear();
    }

    // A screen point where the test holds, searched in steps of 2 pixels.
    static IPoint PointWhere(const std::function<bool(const IPoint&)>& holds)
    {
        // Scans row by row from the top left of a 1024 by 768 screen and returns the first hit,
        // which therefore lies near the upper edge of the shape.
        for (int y = 0; y < 768; y += 2)
            for (int x = 0; x < 1024; x += 2)
                if (holds(IPoint(x, y)))
                    return IPoint(x, y);
        // This marks the test as failed but does not stop it, so a point off the screen is still
        // returned.
        ADD_FAILURE() << "no such point";
        return IPoint(-1, -1);
    }

    // What one frame with the pointer there asks for.
    Lines AskedAt(const IPoint& point)
    {
        // The pointer is placed and the list emptied before the frame runs, so the result holds
        // that frame's requests alone.
        Mouse(point.x, point.y);
        asked.clear();
        Run(0.01f);
        return asked;
    }

    Lines asked;
};

TEST_F(PanelTooltipsTest, EachToolAsksForItsOwnTooltipWhileThePointerIsOnItsButton)
{
    // The bases match the button names given to ToolElement below, not the panel names: the
    // landing net panel uses net and the decoration panel uses mover.
    for (const char* base : {"cursor", "food", "net", "mover", "sponge"})
        for (const char* face : {"Up", "Over", "Down", "Inactive"})
            AddTexture(std::string(base) + face, 40, 40);
    Build(ToolElement("cursor", "cursor", 100) + ToolElement("food", "food", 200) +
          ToolElement("LandingNetPanel", "net", 300) + ToolElement("MoveDecorationPanel", "mover", 400) +
          ToolElement("sponge", "sponge", 500));
    Show();
    auto* cursor = PanelOf<CursorPanel>();
    ASSERT_NE(cursor, nullptr);
    struct Case
    {
        // The plain cursor is in use: its panel refuses the hit, its button still hovers.
        std::function<bool(const IPoint&)> onButton;
        const char* line;
    };
    // Turns a panel into a hit test for the search. A null panel is reported here and then matches
    // no point, so the remaining cases still run.
    const auto onPanel = [](Panel* panel)
    {
        EXPECT_NE(panel, nullptr);
        return [panel](const IPoint& p) { return panel && panel->HitTest(p); };
    };
    const Case cases[] = {
        {[cursor](const IPoint& p) { return cursor->GetButton()->HitTest(p); }, "TankCursor TankCursorTooltip 0.2"},
        {onPanel(PanelOf<FoodPanel>()), "TankFood TankFoodTooltip 0.2"},
        {onPanel(PanelOf<LandingNetPanel>()), "TankLandingNet TankLandingNetTooltip 0.2"},
        {onPanel(PanelOf<MoveDecorationPanel>()), "TankMove TankMoveTooltip 0.2"},
        {onPanel(PanelOf<SpongePanel>()), "TankSponge TankSpongeTooltip 0.2"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AskedAt(PointWhere(c.onButton)), Lines{c.line});
    // All tools end at x 580 and y 130, so no tool lies under this point.
    EXPECT_EQ(AskedAt(IPoint(900, 600)), Lines());
}

TEST_F(PanelTooltipsTest, TheMoneyCounterNamesCoinsOverItsLeftHalfAndShellsOverItsRightHalf)
{
    AddTexture("Back", 200, 60);
    Build("<panel name=\"money\" stateName=\"Tank\" x=\"10\" y=\"20\"><background textureId=\"Back\" x=\"0\" y=\"0\"/>"
          "<coin x=\"5\" y=\"6\"/><money textId=\"MoneyText\" x=\"40\" y=\"10\"/><shells textureId=\"Back\" x=\"120\" "
          "y=\"0\"><text textId=\"MoneyText\" x=\"140\" y=\"10\"/></shells></panel>");
    Show();
    // The background is 200 wide from x 10, so its middle is at 110: 109 is the last column that
    // names coins and 110 the first that names shells. 205, 75 is still inside its lower right
    // corner, and 300 is past its right edge.
    EXPECT_EQ(AskedAt(IPoint(15, 25)), Lines{"TankMoney TankMoneyTooltip 0.2"});
    EXPECT_EQ(AskedAt(IPoint(109, 25)), Lines{"TankMoney TankMoneyTooltip 0.2"});
    EXPECT_EQ(AskedAt(IPoint(110, 25)), Lines{"TankShells TankShellsTooltip 0.2"});
    EXPECT_EQ(AskedAt(IPoint(205, 75)), Lines{"TankShells TankShellsTooltip 0.2"});
    EXPECT_EQ(AskedAt(IPoint(300, 25)), Lines());
}

TEST_F(PanelTooltipsTest, ThePlayTooltipWaitsForTheShownPanelAndTheEyeAsksUnlessTold)
{
    for (const char* face : {"UpText", "UpGlass", "UpBackground", "OverBackground"})
        AddTexture(std::string("Play") + face, 64, 64);
    for (const char* face : {"Up", "Over", "Down", "Inactive"})
    {
        AddTexture(std::string("EyeFace") + face, 40, 40);
        AddTexture(std::string("Quiet") + face, 40, 40);
    }
    Build("<panel name=\"play\" stateName=\"Tank\" x=\"0\" y=\"0\"><button name=\"playButton\" textureIdBase=\"Play\" "
          "textShiftX=\"0\" textShiftY=\"3\" x=\"800\" y=\"100\"/></panel>"
          "<panel name=\"Eye\" stateName=\"Tank\" parent_layer=\"TankLayer\" parent_widget=\"TankWidget\">"
          "<button name=\"eye\" textureIdBase=\"EyeFace\" x=\"50\" y=\"700\"/></panel>"
          "<panel name=\"Eye\" stateName=\"Tank\" need_tooltip=\"false\">"
          "<button name=\"quiet\" textureIdBase=\"Quiet\" x=\"50\" y=\"300\"/></panel>");
    Show();
    auto* play = PanelOf<PlayPanel>();
    ASSERT_NE(play, nullptr);
    const IPoint onPlay = PointWhere([&](const IPoint& p) { return play->GetButton()->HitTest(p); });
    // The two eye panels, by their buttons.
    ButtonPtr eye, quiet;
    // Both eye panels have the same type, so a lookup by type cannot tell them apart. They are
    // sorted by the name of their button instead.
    for (const PanelPtr& panel : screen->GetPanels())
        if (auto* member = dynamic_cast<EyePanel*>(panel.get()))
            (member->GetButton()->GetName() == "quiet" ? quiet : eye) = member->GetButton();
    ASSERT_TRUE(eye && quiet);
    const IPoint onEye = PointWhere([&](const IPoint& p) { return eye->HitTest(p); });
    const IPoint onQuiet = PointWhere([&](const IPoint& p) { return quiet->HitTest(p); });
    // The play button asks for a longer delay, 0.5, than the 0.2 of the other panels.
    EXPECT_EQ(AskedAt(onPlay), Lines{"TankPlay TankPlayTooltip 0.5"});
    EXPECT_EQ(AskedAt(onEye), Lines{"Eye EyeTooltip 0.2"});
    // The quiet panel differs through need_tooltip set to false, which silences it even with the
    // pointer on its button.
    EXPECT_EQ(AskedAt(onQuiet), Lines());

    // While the panels leave, the play button asks no more.
    screen->AcceptMessage(Message("SetWidgetState", "MainMenu"));
    // A single short frame leaves the panels in the middle of disappearing. The assertion below
    // confirms this, since a panel already gone would prove nothing about the leaving phase.
    Run(0.01f);
    ASSERT_EQ(play->GetAppearanceState(), Panel::STATE_DISAPPEARANCE);
    EXPECT_EQ(AskedAt(onPlay), Lines());
}

TEST_F(PanelTooltipsTest, FlyingCoinsAndStarsSeeTheRealCounters)
{
    AddTexture("Back", 200, 60);
    Build("<panel name=\"money\" stateName=\"Tank\" x=\"10\" y=\"20\"><background textureId=\"Back\" x=\"0\" y=\"0\"/>"
          "<coin x=\"5\" y=\"6\"/><money textId=\"MoneyText\" x=\"40\" y=\"10\"/><shells textureId=\"Back\" x=\"120\" "
          "y=\"0\"><text textId=\"MoneyText\" x=\"140\" y=\"10\"/></shells></panel>"
          "<panel name=\"experienceProgress\" stateName=\"Tank\" x=\"600\" y=\"700\">"
          "<experienceText textId=\"T\"/><popup name=\"A\"/><popup name=\"B\"/><progressBar/></panel>");
    // The queries go through the owner interface, the view of the screen that the flights use.
    const TankOwner& owner = *screen;
    Show();
    // MoneyPanel and JewelryPanel are both answered by the one money panel in this layout.
    for (const char* counter : {"MoneyPanel", "JewelryPanel", "ExperienceProgressPanel"})
        EXPECT_EQ(owner.GetCounterAppearanceState(counter), Panel::STATE_SHOWN) << counter;
    screen->AcceptMessage(Message("SetWidgetState", "WithoutPanels"));
    Run(1.0f);
    for (const char* counter : {"MoneyPanel", "JewelryPanel", "ExperienceProgressPanel"})
    {
        const int state = owner.GetCounterAppearanceState(counter);
        // Neither shown nor appearing is accepted in any form, so the check does not depend on
        // whether the panel has finished leaving.
        EXPECT_TRUE(state != Panel::STATE_SHOWN && state != Panel::STATE_APPEARANCE) << counter << " " << state;
    }
    auto* bar = PanelOf<ExperienceProgressPanel>();
    ASSERT_NE(bar, nullptr);
    // The owner must pass on the bar's own shift, so a star aimed by it follows the bar while it
    // moves.
    EXPECT_EQ(owner.GetExperiencePanelShift().x, bar->GetShift().x);

    // A screen without the counters tells the flights that none shows.
    Core::GetGUIManager().ClearLayers();
    Build("");
    // The new screen is cast again because owner still refers to the one built before. A counter
    // that does not exist answers 0.
    EXPECT_EQ(static_cast<const TankOwner&>(*screen).GetCounterAppearanceState("MoneyPanel"), 0);
}
} // namespace

// The open store lies over the tank screen's panels: a button under the pointer there is hidden,
// so it asks for no tooltip until the store has gone (the store's own cards and tabs ask instead).
TEST_F(PanelTooltipsTest, PanelsUnderTheOpenStoreAskForNoTooltip)
{
    for (const char* face : {"Up", "Over", "Down", "Inactive"})
        AddTexture(std::string("food") + face, 40, 40);
    Build(ToolElement("food", "food", 200));
    Show();
    auto* food = PanelOf<FoodPanel>();
    ASSERT_NE(food, nullptr);
    // The point is found while the store is closed, then reused unchanged, so only the store can
    // account for a different answer.
    const IPoint onButton = PointWhere([&](const IPoint& p) { return food->HitTest(p); });
    EXPECT_EQ((Lines{"TankFood TankFoodTooltip 0.2"}), AskedAt(onButton));

    screen->AcceptMessage(Message("StoreLayer", "Open"));
    // Three frames rather than one show that the panel stays silent as long as the store is open,
    // not just on the frame that opens it.
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(Lines{}, AskedAt(onButton));
    // The very next frame after closing must ask again, with the pointer still in the same place.
    screen->AcceptMessage(Message("StoreClose"));
    EXPECT_EQ((Lines{"TankFood TankFoodTooltip 0.2"}), AskedAt(onButton));
}
