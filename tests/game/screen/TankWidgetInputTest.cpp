/*
 * Checks who gets the mouse on the tank screen: the panels, the tank, or a control laid over both.
 * Recording panels and a recording tank write what they receive to one log, and its order is the
 * order of delivery. The outcome depends on the cursor mode, an open store and the tutorial's two
 * flags on the tank, which the tests set before they send a press, move or wheel turn. Button
 * states also live in the global input system and have to be put back after use.
 */
#include "game/screen/ScreenTestKit.h"
#include "game/widgets/Button.h"
#include "game/widgets/GameControlsWidget.h"

using namespace ScreenTest;

namespace
{
class InputTest : public ScreenFixture
{
  protected:
    // "other" covers the square from (0, 0) to (100, 100), so (50, 50) lies over a panel and (500,
    // 500) on open water. "menu" belongs to another state and appears in none of the expected
    // lists.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        Build(
            RecordingElement("tool", "stateName=\"Tank\"", "panelName=\"FoodPanel\"") +
            RecordingElement("other", "stateName=\"Tank\"", "", "<hit x=\"0\" y=\"0\" width=\"100\" height=\"100\"/>") +
            RecordingElement("menu", "stateName=\"MainMenu\""));
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        Events().clear();
    }

    // Reduces each press line to its receiver, so "tool down 500 500" gives "tool", and keeps the
    // order of delivery.
    Lines Presses() const
    {
        Lines out;
        for (const std::string& line : Events())
            if (line.find(" down ") != std::string::npos)
                out.push_back(line.substr(0, line.find(" down ")));
        return out;
    }
};

TEST_F(InputTest, APressGoesToThePanelsAndTheTankByCursorMode)
{
    struct Case
    {
        const char* mode;
        IPoint at;
        // A held right button widens the food tool's press on the water from the tool alone to
        // both panels.
        bool rightDown;
        Lines receivers;
    };
    const Case cases[] = {
        {"CursorPanel", IPoint(500, 500), false, {"tool", "other", "tank"}},
        // The food tool: a press on the water is the tool's alone.
        {"FoodPanel", IPoint(500, 500), false, {"tool"}},
        // Over another panel the press is that panel's.
        {"FoodPanel", IPoint(50, 50), false, {"other"}},
        {"FoodPanel", IPoint(500, 500), true, {"tool", "other"}},
        // The net and the mover act through the tank.
        {"LandingNetPanel", IPoint(500, 500), false, {"tank"}},
        {"MoveDecorationPanel", IPoint(50, 50), false, {"tool", "other"}},
        {"SpongePanel", IPoint(500, 500), false, {}},
    };
    for (const Case& c : cases)
    {
        screen->AcceptMessage(Message("SetCursorMode", c.mode));
        if (c.rightDown)
            Core::GetInputSystem().OnRightButtonDown();
        Events().clear();
        // The result tells whether somebody took the press, not whether somebody heard it, so it
        // is false even with three receivers.
        EXPECT_FALSE(screen->MouseDown(c.at));
        EXPECT_EQ(Presses(), c.receivers) << c.mode << " at " << c.at.x;
        // The input system is global, so a button left down would change the next case.
        if (c.rightDown)
            Core::GetInputSystem().OnRightButtonUp();
    }
}

TEST_F(InputTest, APanelThatTakesThePressKeepsItFromTheTank)
{
    // "tool" comes earlier in the list and still hears the press; the tank, which comes after the
    // panels, does not.
    Recording("other")->takes = true;
    EXPECT_TRUE(screen->MouseDown(IPoint(50, 50)));
    EXPECT_EQ(Presses(), (Lines{"tool", "other"}));
}

TEST_F(InputTest, ATutorialThatRefusesInputSwallowsThePressAfterTheTankHasSeenIt)
{
    tank->tutorialActive = true;
    tank->allowsInput = false;
    // The press counts as taken although no panel saw it.
    EXPECT_TRUE(screen->MouseDown(IPoint(500, 500)));
    EXPECT_EQ(Presses(), (Lines{"tank"}));
    EXPECT_EQ(screen->MouseUpState(IPoint(500, 500)), 0);
    EXPECT_EQ(screen->MouseMoveState(IPoint(510, 500)), 0);
    // A point that the tutorial does not allow reaches the panels as (-1, -1).
    tank->allowsInput = true;
    // Input as a whole is allowed again and only the point is refused, so the panels do hear the
    // press, at a place that lies outside the square of "other".
    tank->allowsClick = false;
    Events().clear();
    screen->MouseDown(IPoint(500, 500));
    EXPECT_TRUE(Has(Events(), "tool down -1 -1"));
    EXPECT_TRUE(Has(Events(), "other down -1 -1"));
}

TEST_F(InputTest, AMoveToTheSamePointReportsNoActivity)
{
    screen->MouseMove(IPoint(200, 200));
    Run(1.0f);
    // Makes sure that the timer has really run, or the check after the repeated move would prove
    // nothing.
    ASSERT_GT(screen->GetIdleTimer(), 0.9f);
    screen->MouseMove(IPoint(200, 200));
    EXPECT_GT(screen->GetIdleTimer(), 0.9f);
    // A single pixel is enough to count as activity.
    screen->MouseMove(IPoint(201, 200));
    EXPECT_FLOAT_EQ(screen->GetIdleTimer(), 0.0f);
}

TEST_F(InputTest, TheStoreOpenKeepsPanelsAndTankFromTheMouse)
{
    screen->AcceptMessage(Message("StoreLayer", "Open"));
    Events().clear();
    // False means the press was not taken here, and the empty log below shows that the tank did
    // not hear it either.
    EXPECT_FALSE(screen->MouseDown(IPoint(50, 50)));
    screen->MouseUp(IPoint(50, 50));
    screen->MouseMove(IPoint(60, 50));
    screen->MouseWheel(1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(InputTest, ADoubleClickPressesOnThePlayersBehalfUntilTheRealButtonIsUp)
{
    Core::InputSystemImpl& input = Core::GetInputSystem();
    screen->MouseDoubleClick(IPoint(500, 500));
    EXPECT_TRUE(input.IsLeftButtonDown());
    screen->Update(0.01f);
    EXPECT_TRUE(input.IsLeftButtonDown());
    // Until this real release the button stays down across updates; the update after it must not
    // press it again.
    input.OnLeftButtonUp();
    screen->Update(0.01f);
    EXPECT_FALSE(input.IsLeftButtonDown());
}

TEST_F(InputTest, TheWheelGoesToThePanelsAndOffThemToTheTank)
{
    // A wheel turn carries no position, so the pointer has to be placed first.
    Mouse(500, 500);
    screen->MouseWheel(-2);
    EXPECT_TRUE(Has(Events(), "tank wheel -2"));
    Events().clear();
    Mouse(50, 50);
    screen->MouseWheel(1);
    EXPECT_TRUE(Only(Events(), "tank wheel").empty());
}

// The tank screen's round menu button is a control laid over the screen: it sees the pointer only
// where the screen's panels would, so the store open or a tutorial that lets no press through
// there keeps it from being lit, pressed or clicked.
TEST_F(InputTest, ControlsOverTheScreenSeeThePointerOnlyWhereThePanelsWould)
{
    Core::GetGUIManager().ClearLayers();
    // The layer file below uses the GameControls element, which the factory can create only once
    // it is registered.
    WidgetFactory::Register("GameControls", &WidgetFactory::CreatorOf<GameControlsWidget>);
    // The face names are the button's textureBase "Menu" plus a state. At 40 by 40 the faces make
    // (510, 310) a point on the button at (500, 300).
    for (const char* face : {"MenuUp", "MenuOver", "MenuDown", "MenuInactive"})
        AddTexture(face, 40, 40);
    struct Case
    {
        const char* what;
        bool storeOpen;
        bool allowsClick;
        bool allowsInput;
        bool seen;
    };
    const Case cases[] = {
        {"nothing in the way", false, true, true, true},
        {"the store open", true, true, true, false},
        {"a tutorial that lets no press through there", false, false, true, false},
        {"a tutorial that takes all input", false, true, false, false},
    };
    for (const Case& c : cases)
    {
        // Each case starts with new layers, so an open store or a pressed button does not carry
        // over.
        Core::GetGUIManager().ClearLayers();
        Build(RecordingElement("other", "stateName=\"Tank\""),
              "<GameControls name=\"controls\" pointerFrom=\"TankWidget\"><button name=\"toMenu\" "
              "textureBase=\"Menu\" x=\"500\" y=\"300\"/></GameControls>");
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        if (c.storeOpen)
            screen->AcceptMessage(Message("StoreLayer", "Open"));
        tank->allowsClick = c.allowsClick;
        tank->allowsInput = c.allowsInput;
        Layer* layer = Core::GetGUIManager().getLayer("TankLayer");
        auto* controls = dynamic_cast<GameControlsWidget*>(layer->getWidget("controls"));
        ASSERT_NE(controls, nullptr);
        const UsualButton& button = *controls->GetButtons().at(0);
        // Empties the queue, so that a click message found later comes from this case.
        while (Core::GetMessageManager().HasMessages())
            Core::GetMessageManager().PopMessage();

        controls->Update(0.1f);
        layer->MouseMove(IPoint(510, 310));
        // The button's state is read after an update, which follows the pointer event both here
        // and for the press below.
        controls->Update(0.1f);
        EXPECT_EQ(button.GetState() == Button::STATE_OVER, c.seen) << c.what;
        Core::GetInputSystem().OnLeftButtonDown();
        const bool taken = layer->MouseDown(IPoint(510, 310));
        controls->Update(0.1f);
        EXPECT_EQ(button.GetState() == Button::STATE_DOWN, c.seen) << c.what;
        Core::GetInputSystem().OnLeftButtonUp();
        layer->MouseUp(IPoint(510, 310));
        bool clicked = false;
        while (Core::GetMessageManager().HasMessages())
            if (Core::GetMessageManager().PopMessage().is("toMenu", "up"))
                clicked = true;
        EXPECT_EQ(clicked, c.seen) << c.what;
        // A refused press is not the button's: it goes on to the screen under it.
        if (!c.seen && c.allowsInput)
        {
            // The case where all input is refused is left out because there the screen underneath
            // may take the press itself.
            EXPECT_FALSE(taken) << c.what;
        }
    }
}
} // namespace
