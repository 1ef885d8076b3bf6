#include "game/screen/CursorModePanels.h"
#include "game/screen/FoodPanel.h"
#include "game/screen/ScreenTestKit.h"
#include "gui/EngineWidgetKit.h"

using namespace ScreenTest;

namespace
{
std::string ToolElement(const std::string& kind, const std::string& button, int x, const std::string& extra = "",
                        const std::string& children = "")
{
    const std::string at = std::to_string(x);
    return "<panel name=\"" + kind + "\" stateName=\"Tank\" x=\"" + at + "\" y=\"50\" " + extra + "><rect x=\"" + at +
           "\" y=\"50\" width=\"80\" height=\"80\"/><button name=\"" + button + "\" textureIdBase=\"" + button +
           "\" x=\"0\" y=\"0\"/>" + children + "</panel>";
}

// The four tools of the tank screen, shown in the "Tank" regime, with the plain cursor in use.
class ToolPanelsTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        for (const char* base : {"cursor", "food", "net", "mover"})
            for (const char* face : {"Up", "Over", "Down", "Inactive"})
                AddTexture(std::string(base) + face, 40, 40);
        AddTexture("Jar", 30, 50);
        Core::ResourceRegistry::Instance().AddText("LandingNetFirst", TText("Catch a fish", ""));
        Build(ToolElement("cursor", "cursor", 900) +
              ToolElement("food", "food", 100, "nPieces=\"3\"",
                          "<foodPiece textureId=\"Pellet\" satietyGiven=\"4\"/><jar textureId=\"Jar\"/>"
                          "<jarShift x=\"10\" y=\"20\"/>") +
              ToolElement("LandingNetPanel", "net", 300, "", "<shift_draw x=\"5\" y=\"-5\"/>") +
              ToolElement("MoveDecorationPanel", "mover", 500));
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        food = PanelOf<FoodPanel>();
        cursor = PanelOf<CursorPanel>();
        net = PanelOf<LandingNetPanel>();
        mover = PanelOf<MoveDecorationPanel>();
        ASSERT_TRUE(food && cursor && net && mover);
        Events().clear();
        tank->messages.clear();
    }
    void TearDown() override
    {
        GUI::SetWidgetSamplePlayer(nullptr);
        ScreenFixture::TearDown();
    }

    // The tank's messages of that name, as "name data".
    Lines TankGot(const std::string& name) const
    {
        Lines out;
        for (const Message& m : tank->messages)
            if (m.getPublisher() == name)
                out.push_back(Describe(m));
        return out;
    }

    // A left press at the point through the screen, released at once.
    bool Press(int x, int y)
    {
        Mouse(x, y);
        Core::GetInputSystem().OnLeftButtonDown();
        const bool taken = screen->MouseDown(IPoint(x, y));
        Core::GetInputSystem().OnLeftButtonUp();
        return taken;
    }

    std::vector<Message> Food() const
    {
        std::vector<Message> out;
        for (const Message& m : tank->messages)
            if (m.is("AddFood"))
                out.push_back(m);
        return out;
    }

    FoodPanel* food = nullptr;
    CursorPanel* cursor = nullptr;
    LandingNetPanel* net = nullptr;
    MoveDecorationPanel* mover = nullptr;
    Lines samples;
};

TEST_F(ToolPanelsTest, TheFoodButtonMakesTheMouseTheJarAndAPressPoursAfterAboutAThirdOfASecond)
{
    EXPECT_TRUE(cursor->IsActive());
    screen->AcceptMessage(Message("food", "up"));
    EXPECT_TRUE(food->IsFoodMode());
    EXPECT_FALSE(cursor->IsActive());
    EXPECT_EQ(screen->GetCursorMode(), "FoodPanel");
    EXPECT_EQ(IGameInfo::Instance()->getGlobalString("CursorMode", ""), "FoodPanel");
    Run(0.3f);

    // A press on the water is the jar's, and not consumed.
    EXPECT_FALSE(Press(500, 400));
    EXPECT_EQ(samples, (Lines{"FoodIn"}));
    Mouse(520, 430);
    Run(0.37f);
    EXPECT_TRUE(Food().empty());
    Run(0.02f);
    const std::vector<Message> pieces = Food();
    ASSERT_EQ(pieces.size(), 3u);
    for (const Message& piece : pieces)
    {
        const FPoint at = piece.getVariables().getFPoint("appearancePoint");
        // The mouse of the update that pours, 40 pixels off it.
        EXPECT_FLOAT_EQ(at.x, 520.0f);
        EXPECT_FLOAT_EQ(at.y, 390.0f);
        EXPECT_EQ(piece.getVariables().getString("textureId"), "Pellet");
        EXPECT_EQ(piece.getVariables().getInt("satietyGiven"), 4);
    }
    // The food reaches the tank alone.
    EXPECT_TRUE(Only(Events(), "tank AddFood").size() == 3u);
    Run(1.0f);
    EXPECT_EQ(Food().size(), 3u);
    EXPECT_FLOAT_EQ(food->GetTilt(), 0.0f);
}

TEST_F(ToolPanelsTest, ThreeQuickPressesInOneShakeGiveTwoPours)
{
    screen->AcceptMessage(Message("food", "up"));
    Run(0.3f);
    Press(500, 400);
    Run(0.1f);
    Press(500, 400);
    Run(0.1f);
    Press(500, 400);
    Run(2.0f);
    EXPECT_EQ(Food().size(), 6u);
    EXPECT_EQ(samples.size(), 3u);
}

TEST_F(ToolPanelsTest, PressesAtThePanelRowOrWithTheRightButtonPourNothing)
{
    screen->AcceptMessage(Message("food", "up"));
    Run(0.3f);
    EXPECT_FALSE(Press(500, 250));
    // A right press on the panel's rectangle leaves the jar out and is not consumed (through the
    // screen it would reach the plain cursor, which drops every tool).
    Mouse(100, 50);
    Core::GetInputSystem().OnRightButtonDown();
    IPoint onRect(100, 50);
    EXPECT_FALSE(food->MouseDown(onRect));
    Core::GetInputSystem().OnRightButtonUp();
    EXPECT_TRUE(food->IsFoodMode());
    Run(1.0f);
    EXPECT_TRUE(Food().empty());
    EXPECT_TRUE(samples.empty());
    // A left press there puts the jar back, is taken, and the plain cursor comes back.
    EXPECT_TRUE(Press(100, 50));
    EXPECT_FALSE(food->IsFoodMode());
    EXPECT_TRUE(cursor->IsActive());
    EXPECT_EQ(screen->GetCursorMode(), "CursorPanel");
    EXPECT_EQ(TankGot("SetCursorMode"), (Lines{"SetCursorMode FoodPanel", "SetCursorMode CursorPanel"}));
}

TEST_F(ToolPanelsTest, AnotherToolPutsTheJarBackAndTheFoodPanelIgnoresItsOwnAnnouncement)
{
    screen->AcceptMessage(Message("food", "up"));
    food->AcceptMessage(Message("SetCursorMode", "FoodPanel"));
    EXPECT_TRUE(food->IsFoodMode());
    screen->AcceptMessage(Message("net", "up"));
    EXPECT_FALSE(food->IsFoodMode());
    EXPECT_TRUE(net->IsToolOn());
    Run(0.3f);
    Press(500, 400);
    Run(1.0f);
    EXPECT_TRUE(Food().empty());
}

TEST_F(ToolPanelsTest, TheNetAndTheMoverHandTheToolOnAndTheCursorTakesItBack)
{
    // The net: on by its button, the hint until the first sale.
    screen->AcceptMessage(Message("net", "up"));
    EXPECT_TRUE(net->IsToolOn());
    EXPECT_TRUE(net->HasHint());
    EXPECT_FALSE(cursor->IsActive());
    EXPECT_EQ(screen->GetCursorMode(), "LandingNetPanel");
    Run(0.3f);
    const FPoint icon = net->GetIconPosition();
    Mouse(600, 600);
    Run(0.05f);
    EXPECT_FLOAT_EQ(net->GetIconPosition().x, 605.0f);
    EXPECT_FLOAT_EQ(net->GetIconPosition().y, 595.0f);
    EXPECT_NE(icon.x, 605.0f);

    // Scripts switch the mover on without a second announcement; the net steps down.
    tank->messages.clear();
    screen->AcceptMessage(Message("SetCursorMode", "MoveDecorationPanel"));
    EXPECT_TRUE(mover->IsToolOn());
    EXPECT_FALSE(net->IsToolOn());
    EXPECT_FALSE(net->HasHint());
    EXPECT_EQ(TankGot("SetCursorMode"), (Lines{"SetCursorMode MoveDecorationPanel"}));
    EXPECT_TRUE(TakeQueued().empty());

    // Over the decoration panel the hand fades to 30 %.
    screen->AcceptMessage(Message("MakeDecoartinoMoverTransparent"));
    Run(0.2f);
    EXPECT_NEAR(mover->GetIconAlpha(), 0.3f, 1e-4f);
    screen->AcceptMessage(Message("MakeDecoartinoMoverVisible"));
    Run(0.2f);
    EXPECT_NEAR(mover->GetIconAlpha(), 1.0f, 1e-4f);

    // A press on the mover's own rectangle puts it back; the plain cursor announces itself once,
    // and the open decoration panel is told to close.
    tank->messages.clear();
    EXPECT_TRUE(Press(500, 50));
    EXPECT_FALSE(mover->IsToolOn());
    EXPECT_TRUE(cursor->IsActive());
    EXPECT_EQ(TankGot("SetCursorMode"), (Lines{"SetCursorMode CursorPanel"}));
    EXPECT_EQ(TankGot("ActivateCursorMode").size(), 1u);
    // "ActivateCursorMode" again does not announce the plain cursor again.
    screen->AcceptMessage(Message("ActivateCursorMode"));
    EXPECT_EQ(TankGot("SetCursorMode").size(), 1u);

    // The mover's button announces once and records the tutorial.
    tank->messages.clear();
    screen->AcceptMessage(Message("mover", "up"));
    EXPECT_TRUE(mover->IsToolOn());
    EXPECT_EQ(TankGot("SetCursorMode"), (Lines{"SetCursorMode MoveDecorationPanel"}));
    EXPECT_TRUE(info->TutorialWasShow("MoveItem"));
    screen->AcceptMessage(Message("net", "up"));
    bool closed = false;
    for (const Message& m : TakeQueued())
        closed = closed || m.is("Decoration", "RemoveDecorationPanel");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(mover->IsToolOn());
}

TEST_F(ToolPanelsTest, ARightPressOnThePlainCursorDropsTheTool)
{
    info->CurrentPlayerInfo()->setInt("LandingNetFirstCount", 1);
    screen->AcceptMessage(Message("net", "up"));
    EXPECT_FALSE(net->HasHint());
    Run(0.3f);
    tank->messages.clear();
    Mouse(900, 50);
    Core::GetInputSystem().OnRightButtonDown();
    EXPECT_TRUE(screen->MouseDown(IPoint(900, 50)));
    Core::GetInputSystem().OnRightButtonUp();
    EXPECT_EQ(samples, (Lines{"CancelCursor"}));
    EXPECT_TRUE(cursor->IsActive());
    EXPECT_FALSE(net->IsToolOn());
    EXPECT_EQ(TankGot("SetCursorMode"), (Lines{"SetCursorMode CursorPanel"}));
    EXPECT_EQ(TankGot("DeleteInsertingDecoration").size(), 1u);
    EXPECT_TRUE(info->TutorialWasShow("ExitRegim"));
}

TEST_F(ToolPanelsTest, TheJarTurnsAboutItsPivotWhilePouring)
{
    screen->AcceptMessage(Message("food", "up"));
    Run(0.3f);
    Press(500, 400);
    Run(0.37f);
    EXPECT_GT(food->GetTilt(), 130.0f);
    device.ClearRecord();
    screen->Draw();
    EXPECT_GT(device.Count("Rotate"), 0u);
}
} // namespace
