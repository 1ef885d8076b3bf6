/*
 * Drives buttons, panels and small widgets directly: a test builds one, feeds it mouse, key and
 * message calls, and checks return values, state, posted messages and played samples. Time moves
 * only through the seconds handed to Update, which also opens a new frame for a button's state
 * changes, so the order of Update and input calls is part of what is tested. Posted messages
 * gather in a queue that TakeMessages reads and empties, while the samples list keeps growing
 * through a test. Textures are added under the names a widget will ask for before that widget is
 * built.
 */
#include "GameWidgetsTestKit.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "support/TempDir.h"
#include "game/widgets/Button.h"
#include "game/widgets/HandButton.h"
#include "game/widgets/HelpWidget.h"
#include "game/widgets/Panel.h"
#include "game/widgets/SwitchGroupWidget.h"
#include "game/widgets/TankInterfaceButton.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/UsualSlider.h"

#include <cmath>

namespace
{
using WidgetTest::Lines;

// The base rules without a face.
class PlainButton : public Button
{
  public:
    PlainButton() : Button("plain", 0, 0, true, -1) {}
    void Draw() override {}
    // Hit at every point, so the state rules alone decide what a test sees.
    bool HitTest(const IPoint&) override { return true; }
};

class ButtonsTest : public GameWidgetsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The names are the prefix "btn", which the tests hand to UsualButton, plus one suffix for
        // each face.
        for (const char* face : {"btnUp", "btnOver", "btnDown", "btnInactive"})
            AddTexture(face, 40, 20);
    }
};

TEST_F(ButtonsTest, ClickPostsDownThenPressAndUpAndAReleaseElsewherePostsNothing)
{
    UsualButton button("ok", IPoint(100, 100), 3.0f, "btn", false, -1);
    button.Update(0.0f);
    button.MouseMove(IPoint(100, 100));
    button.Update(0.1f);
    LeftButton(true);
    EXPECT_TRUE(button.MouseDown(IPoint(100, 100)));
    EXPECT_EQ(Button::STATE_DOWN, button.GetState());
    // Going from down back to over is not one of the changes allowed within the same frame, so
    // this Update must come before the release for the state to reach STATE_OVER.
    button.Update(0.1f);
    LeftButton(false);
    EXPECT_TRUE(button.MouseUp(IPoint(100, 100)));
    EXPECT_EQ(Button::STATE_OVER, button.GetState());
    // A release over the button posts press before up. Samples belong to entering and pressing
    // only; the release adds none.
    EXPECT_EQ((Lines{"ok over", "ok down", "ok press", "ok up"}), TakeMessages());
    EXPECT_EQ((std::vector<std::string>{"ButtonMove", "ButtonDown"}), samples);

    button.Update(0.1f);
    LeftButton(true);
    button.MouseDown(IPoint(100, 100));
    // Drops the messages of the new press, so that the empty queue checked below speaks for the
    // release alone.
    TakeMessages();
    // Releasing away from the button ends the press without a click: the answer is false, and
    // neither press nor up is posted.
    EXPECT_FALSE(button.MouseUp(IPoint(300, 300)));
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(ButtonsTest, OneStateChangePerFrameExceptOverToDownAndOverToInactive)
{
    PlainButton plain;
    EXPECT_TRUE(plain.SetState(Button::STATE_OVER));
    // The button already changed to over in this frame, so a second change is refused. The step to
    // down that follows is accepted in the same frame, as over to down is exempt.
    EXPECT_FALSE(plain.SetState(Button::STATE_NORMAL));
    EXPECT_TRUE(plain.SetState(Button::STATE_DOWN));
    plain.Update(0.0f);
    // Accepted only because Update began a new frame. The change to inactive right after it needs
    // no further Update, being the other exempt step.
    EXPECT_TRUE(plain.SetState(Button::STATE_OVER));
    EXPECT_TRUE(plain.SetState(Button::STATE_INACTIVE));
    // Four accepted changes leave two messages. As in the click test, going from over to down and
    // back adds nothing, so not_over comes from leaving over for inactive.
    EXPECT_EQ((Lines{"plain over", "plain not_over"}), TakeMessages());

    UsualButton usual("u", IPoint(50, 50), 3.0f, "btn", true, -1);
    EXPECT_TRUE(usual.SetState(Button::STATE_OVER));
    // The same limit holds for a button with faces, and a refused change leaves the state as it
    // was.
    EXPECT_FALSE(usual.SetState(Button::STATE_NORMAL));
    EXPECT_EQ(Button::STATE_OVER, usual.GetState());
}

TEST_F(ButtonsTest, InactiveButtonAnswersInactiveDownButItsHotKeyStillClicks)
{
    // The fifth argument lets the button become inactive and the last is its hot key, here 13.
    UsualButton locked("locked", IPoint(100, 100), 3.0f, "btn", true, 13);
    EXPECT_TRUE(locked.Deactivate());
    EXPECT_FALSE(locked.MouseDown(IPoint(100, 100)));
    EXPECT_EQ(Button::STATE_INACTIVE, locked.GetState());
    // Key 27 is not the hot key and posts nothing. Key 13 posts press and up without a down, even
    // though the button is inactive.
    locked.KeyPress(27);
    locked.KeyPress(13);
    EXPECT_EQ((Lines{"locked inactive_down", "locked press", "locked up"}), TakeMessages());
    // The point given lies off the button, and the button comes back as normal rather than over.
    locked.Activate(IPoint(-1, -1));
    EXPECT_EQ(Button::STATE_NORMAL, locked.GetState());

    // With false as the fifth argument the button refuses Deactivate and stays active.
    UsualButton fixed("fixed", IPoint(100, 100), 3.0f, "btn", false, -1);
    EXPECT_FALSE(fixed.Deactivate());
    EXPECT_FALSE(fixed.IsInactive());
}

TEST_F(ButtonsTest, ButtonWithoutMessagesStillPlaysAndChangesStateButReportsNoClick)
{
    UsualButton silent("silent", IPoint(100, 100), 3.0f, "btn", false, -1);
    silent.EnableMessages(false);
    LeftButton(true);
    EXPECT_TRUE(silent.MouseDown(IPoint(100, 100)));
    // The return value reports a click that was posted, not just a release over the button: with
    // messages off it is false.
    EXPECT_FALSE(silent.MouseUp(IPoint(100, 100)));
    EXPECT_TRUE(TakeMessages().empty());
    // There was no MouseMove first, so ButtonMove is missing from the samples. Switching messages
    // off does not silence ButtonDown.
    EXPECT_EQ((std::vector<std::string>{"ButtonDown"}), samples);
}

TEST_F(ButtonsTest, TankButtonClickPostsEvenWithoutMessagesAndReportsNoClick)
{
    AddTexture("back", 60, 60);
    AddTexture("main", 40, 40);
    AddTexture("shade", 40, 40);
    TankInterfaceButton tank("feed", IPoint(200, 200), "back", "main", "shade", "FoodPanel");
    tank.EnableMessages(false);
    tank.MouseMove(IPoint(200, 200));
    tank.Update(0.2f);
    // The press value has already left zero from hovering for 0.2 seconds, before the mouse button
    // goes down.
    EXPECT_NEAR(0.03f, tank.GetPressValue(), 1e-5f);
    LeftButton(true);
    EXPECT_TRUE(tank.MouseDown(IPoint(200, 200)));
    tank.Update(0.1f);
    LeftButton(false);
    EXPECT_FALSE(tank.MouseUp(IPoint(200, 200)));
    // Unlike UsualButton, this one posts press and up although messages are off, while over and
    // down stay unposted. MouseUp still answers false, so a caller cannot use it to learn of the
    // click.
    EXPECT_EQ((Lines{"feed press", "feed up"}), TakeMessages());
    tank.Draw();
}

TEST_F(ButtonsTest, StoreButtonBlinksOnRequestButNotByItselfWithoutTheTankScreen)
{
    AddTexture("back", 60, 60);
    AddTexture("main", 40, 40);
    AddTexture("light", 40, 40);
    StoreTankInterfaceButton store("store", IPoint(200, 200), "back", "main", "main", "light", "MenuPanel");
    // Forty seconds is well past the 30 after which the button may blink by itself, but with no
    // tank layer loaded it stays still.
    for (int i = 0; i < 40; ++i)
        store.Update(1.0f);
    EXPECT_FALSE(store.IsBlinking());
    store.AcceptMessage(Message("BlinkStore"));
    EXPECT_TRUE(store.IsBlinking());
    EXPECT_EQ((std::vector<std::string>{"StoreButtonEffect"}), samples);
    // Draws 0.5 seconds into the blink. The next update brings the total to 1.1 seconds, by which
    // time the blink is over.
    store.Update(0.5f);
    store.Draw();
    store.Update(0.6f);
    EXPECT_FALSE(store.IsBlinking());
}

// The tank screen as the store button asks it: its state and whether the store was opened.
class TankScreenAnswers final : public GUI::Widget
{
  public:
    explicit TankScreenAnswers(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element)
    {
    }
    // A query other than StoreOpened is answered with the widget state, whatever its name.
    Message QueryState(const Message& query) override
    {
        if (query.is("StoreOpened"))
            return Message("StoreOpened", storeOpened);
        return Message("GetWidgetState", state);
    }
    // Static because the layer loader makes the widget and the test holds no pointer to it; the
    // cases change its answers through these two fields.
    static std::string state;
    static int storeOpened;
};
std::string TankScreenAnswers::state;
int TankScreenAnswers::storeOpened = 0;

// A free function, since the factory is given a function pointer to call when it has to make the
// widget.
GUI::Widget* CreateTankScreenAnswers(const TiXmlElement* element)
{
    return new TankScreenAnswers(element);
}

// Left alone in its normal state the store button blinks every 30 seconds, only for a player of
// rank 4 or less, while the tank screen shows its panels and the store was not opened.
TEST_F(ButtonsTest, StoreButtonBlinksByItselfOnlyForLowRanksWithPanelsAndTheStoreUnopened)
{
    AddTexture("back", 60, 60);
    AddTexture("main", 40, 40);
    AddTexture("light", 40, 40);
    // Has to come before LoadLayers, which needs the name to be known when it builds the layer's
    // widgets.
    WidgetFactory::Register("TankStandIn", &CreateTankScreenAnswers);
    Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("game/tank/tank_layer.xml"));
    ASSERT_TRUE(Core::GetGUIManager().isLayerLoaded("TankLayer"));
    GameWidgetsTest::TestGameInfo game;
    // The button must read its rank from this object; if another instance were current, the ranks
    // set below would never reach it.
    ASSERT_EQ(&game, IGameInfo::Instance());
    // Rank 4 is the last that blinks and rank 5 the first that does not. The "Backgrounds" row
    // shows that states other than "Tank" allow the blink too, while "WithoutPanels" prevents it.
    const struct
    {
        const char* rank;
        const char* state;
        int storeOpened;
        bool blinks;
    } cases[] = {
        {"0", "Tank", 0, true},          {"4", "Tank", 0, true},         {"5", "Tank", 0, false},
        {"2", "WithoutPanels", 0, false}, {"2", "Tank", 1, false},        {"2", "Backgrounds", 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.rank) + " " + c.state + " " + std::to_string(c.storeOpened));
        game.local["Rank"] = c.rank;
        TankScreenAnswers::state = c.state;
        TankScreenAnswers::storeOpened = c.storeOpened;
        // A new button for each case, so its waiting time starts from zero.
        StoreTankInterfaceButton store("store", IPoint(200, 200), "back", "main", "main", "light", "MenuPanel");
        // Thirty updates of one second reach exactly 30, which is not yet enough; the extra 0.1
        // below passes the limit.
        for (int i = 0; i < 30; ++i)
            store.Update(1.0f);
        EXPECT_FALSE(store.IsBlinking()) << "not before 30 seconds";
        store.Update(0.1f);
        EXPECT_EQ(c.blinks, store.IsBlinking());
    }
    // The sample goes with the BlinkStore message only, as the test before this one shows.
    EXPECT_TRUE(samples.empty()) << "a blink of its own plays no sample";
    // The GUI manager is shared by the whole process. A tank layer left loaded would break the
    // tests that rely on there being none.
    Core::GetGUIManager().ClearLayers();
}

class PanelTest : public GameWidgetsTest::Fixture
{
  protected:
    // Returns the panel by value, so Panel has to remain copyable or movable.
    Panel Loaded(const std::string& xml)
    {
        Panel panel(0);
        panel.Load(Parse(xml));
        return panel;
    }
};

TEST_F(PanelTest, AppearanceEndsWhenTheTimePassesTheDurationWhateverTheDelay)
{
    Panel panel = Loaded("<panel x='10' y='20'><rect x='100' y='50' width='51' height='10'/>"
                         "<appearancePosSpline duration='1' delay='0.5'><point x='-100'/><point x='0'/>"
                         "</appearancePosSpline></panel>");
    EXPECT_EQ(IPoint(10, 20), panel.GetPosition());
    // The rect's x is its centre: half of 51 is 25 in whole numbers, and 100 - 25 = 75. The
    // panel's own x of 10 is not added.
    EXPECT_EQ(75, panel.GetRect().x);
    panel.Update(0.6f);
    EXPECT_EQ(Panel::STATE_APPEARANCE, panel.GetAppearanceState());
    // The delay does hold back the movement: 0.6 - 0.5 leaves 0.1 of the one second path from -100
    // to 0, which is about -90.
    EXPECT_NEAR(-90.0f, panel.GetAppearanceShift().x, 1.0f);
    // The total is now 1.01, past the duration of 1, so the panel counts as shown although the
    // delayed path is only about half done. The shift goes straight to 0 instead of running on
    // until 1.5.
    panel.Update(0.41f);
    EXPECT_EQ(Panel::STATE_SHOWN, panel.GetAppearanceState());
    EXPECT_EQ(0.0f, panel.GetAppearanceShift().x);
}

TEST_F(PanelTest, DisappearingWhileAppearingPlaysTheAppearanceBackwards)
{
    Panel panel = Loaded("<panel><appearanceAlphaSpline duration='1'><point alpha='0'/><point alpha='1'/>"
                         "</appearanceAlphaSpline><disappearancePosSpline duration='0.5'><point x='0'/>"
                         "<point x='50'/></disappearancePosSpline></panel>");
    panel.SetSounds("In", "Out");
    panel.Update(0.3f);
    panel.AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    EXPECT_EQ(Panel::STATE_BACKWARDS, panel.GetAppearanceState());
    // The first appearance, begun by loading, played no sound, and turning back plays none either.
    EXPECT_TRUE(samples.empty());
    // Playing backwards starts from the 0.3 seconds already reached: after 0.2 there is 0.1 left,
    // and the next 0.2 runs past the start. The 0.5 second disappearance spline is not used here.
    panel.Update(0.2f);
    EXPECT_FALSE(panel.IsDisappearanceFinished());
    panel.Update(0.2f);
    EXPECT_TRUE(panel.IsDisappearanceFinished());

    panel.AcceptMessage(Message("Set_STATE_APPEARANCE"));
    panel.Update(1.1f);
    EXPECT_EQ(Panel::STATE_SHOWN, panel.GetAppearanceState());
    // Asking a shown panel to appear changes nothing; a restart would also have added a second
    // "In" to the samples checked below.
    panel.AcceptMessage(Message("Set_STATE_APPEARANCE"));
    EXPECT_EQ(Panel::STATE_SHOWN, panel.GetAppearanceState());
    // From the shown state the panel uses its own disappearance spline, so 0.51 seconds are enough
    // to pass its duration of 0.5.
    panel.AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    EXPECT_EQ(Panel::STATE_DISAPPEARANCE, panel.GetAppearanceState());
    panel.Update(0.51f);
    EXPECT_TRUE(panel.IsDisappearanceFinished());
    EXPECT_EQ((std::vector<std::string>{"In", "Out"}), samples);

    panel.AcceptMessage(Message("Set_DISAPPEARED"));
    EXPECT_TRUE(panel.IsDisappearanceFinished());
}

TEST_F(PanelTest, TransformPointTurnsByTheAngleInRadiansAndDrawingInDegrees)
{
    // A spline with a single point gives a constant angle, so the turn is there without an Update.
    // The angle is a quarter turn, which takes (1, 0) to (0, 1).
    Panel panel = Loaded("<panel><appearanceAngleSpline duration='1'><point angle='1.5707963'/>"
                         "</appearanceAngleSpline></panel>");
    const FPoint turned = panel.TransformPoint(FPoint(1.0f, 0.0f));
    EXPECT_NEAR(0.0f, turned.x, 1e-4f);
    EXPECT_NEAR(1.0f, turned.y, 1e-4f);
    // Without any spline the panel is shown from its first update.
    Panel plain = Loaded("<panel/>");
    plain.Update(0.0f);
    EXPECT_EQ(Panel::STATE_SHOWN, plain.GetAppearanceState());
}

class SmallWidgetsTest : public GameWidgetsTest::Fixture
{
};

TEST_F(SmallWidgetsTest, DrawableObjectsTakeConsecutiveIdsAcrossClasses)
{
    AddTexture("track", 100, 10);
    UsualSlider first(Parse("<Slider name='a' bottomTextureId='track' leftShift='0' rightShift='0' value='0'/>"));
    UsualSlider second(Parse("<Slider name='b' bottomTextureId='track' leftShift='0' rightShift='0' value='0'/>"));
    // Compared with each other and not with fixed numbers, as objects made earlier in the process
    // may have taken ids. No other drawable object may be made between the two sliders.
    EXPECT_EQ(first.GetUniqueId() + 1, second.GetUniqueId());
}

TEST_F(SmallWidgetsTest, SwitchGroupSelectsOneButtonAndQueuesItsNameOncePerButton)
{
    AddTexture("sw", 20, 20);
    SwitchGroupWidget group("modes", Parse("<SwitchGroupWidget name='modes'>"
                                           "<button name='a' x='0' y='0' normal='sw' active='sw' pressed='sw'/>"
                                           "<button name='b' x='30' y='0' normal='sw' active='sw' pressed='sw'/>"
                                           "<button name='c' x='60' y='0' normal='sw' active='sw' pressed='sw'/>"
                                           "<button name='d' x='90' y='0' normal='sw' active='sw' pressed='sw'/>"
                                           "<other/></SwitchGroupWidget>"));
    // The child that is not a button is skipped, leaving four. The first one starts selected, and
    // that posts no message.
    ASSERT_EQ(4u, group.GetButtons().size());
    EXPECT_TRUE(group.GetButtons()[0].selected);
    EXPECT_TRUE(TakeMessages().empty());

    group.MouseMove(IPoint(5, 5));
    // A press on the button already selected is taken, yet queues nothing.
    EXPECT_TRUE(group.MouseDown(IPoint(5, 5)));
    EXPECT_TRUE(TakeMessages().empty());

    group.MouseMove(IPoint(65, 5));
    // The press goes by the last MouseMove, not by its own argument: (0, 0) lies on "a", but "c"
    // is selected because the mouse was moved to (65, 5).
    EXPECT_TRUE(group.MouseDown(IPoint(0, 0)));
    // The selected name is queued once for each button of the group, so four buttons give four
    // equal messages.
    EXPECT_EQ((Lines{"c ", "c ", "c ", "c "}), TakeMessages());
    EXPECT_FALSE(group.GetButtons()[0].selected);
    EXPECT_TRUE(group.GetButtons()[2].selected);

    group.MouseMove(IPoint(500, 500));
    EXPECT_FALSE(group.MouseDown(IPoint(500, 500)));
}

// The group lists its buttons as its press takes them: at every point the listed button that takes
// a press is the one a press there selects, and the selected one takes none.
TEST_F(SmallWidgetsTest, SwitchGroupListsTheButtonsItsPressSelects)
{
    AddTexture("sw", 20, 20);
    SwitchGroupWidget group("modes", Parse("<SwitchGroupWidget name='modes'>"
                                           "<button name='a' x='0' y='0' normal='sw' active='sw' pressed='sw'/>"
                                           "<button name='b' x='30' y='0' normal='sw' active='sw' pressed='sw'/>"
                                           "<button name='c' x='60' y='0' normal='sw' active='sw' pressed='sw'/>"
                                           "</SwitchGroupWidget>"));
    // Answers the name of the first listed control that would take a press at the point, or an
    // empty string. The selected button still has to be listed, hence the fixed count of three.
    auto listedAt = [&](const IPoint& point, bool popupShown)
    {
        GUI::ControlsContext context;
        context.popupShown = popupShown;
        std::vector<GUI::ListedControl> controls;
        group.ListControls(context, controls);
        EXPECT_EQ(3u, controls.size());
        for (const GUI::ListedControl& control : controls)
            if (control.takesPress && control.hit(point))
                return control.names.front();
        // A std::string and not a bare literal, because the lambda's return type is deduced and
        // both returns must agree.
        return std::string();
    };
    auto selected = [&]()
    {
        for (const SwitchGroupWidget::SwitchButton& button : group.GetButtons())
            if (button.selected)
                return button.name;
        return std::string();
    };
    struct Case
    {
        IPoint point;
        const char* listed; // "" for none
    };
    // The order matters, since each press leaves its selection for the next case: (5, 5) first
    // selects "a" and then finds it already selected, so nothing is listed. Buttons are 20 by 20,
    // so (25, 5) falls in the gap after "a", (79, 19) is the last point inside "c", and (30, 0) is
    // the first corner of "b".
    const Case cases[] = {
        {IPoint(35, 5), "b"},  {IPoint(5, 5), "a"}, {IPoint(5, 5), ""},   {IPoint(25, 5), ""},
        {IPoint(79, 19), "c"}, {IPoint(80, 5), ""}, {IPoint(65, 25), ""}, {IPoint(30, 0), "b"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
        EXPECT_EQ("", listedAt(c.point, true)) << "a popup of the layer takes every press";
        const std::string listed = listedAt(c.point, false);
        EXPECT_EQ(c.listed, listed);
        // Read before the press, as it is the expected selection when no button is listed at the
        // point.
        const std::string before = selected();
        // Needed before the press, which takes its position from the last move.
        group.MouseMove(c.point);
        group.MouseDown(c.point);
        EXPECT_EQ(listed.empty() ? before : listed, selected());
        TakeMessages();
    }
}

TEST_F(SmallWidgetsTest, HelpClosesOnAClickOrF1OnlyWhileShown)
{
    HelpWidget help("help");
    // Help starts hidden, and then neither a click nor the F1 key, sent as "-112", posts anything.
    help.MouseUp(IPoint(1, 1));
    help.AcceptMessage(Message("KeyPress", "-112"));
    EXPECT_TRUE(TakeMessages().empty());

    help.AcceptMessage(Message("HelpLayer", "Init"));
    // Another key leaves the help open; only "-112" closes it.
    help.AcceptMessage(Message("KeyPress", "13"));
    EXPECT_TRUE(help.IsShown());
    help.AcceptMessage(Message("KeyPress", "-112"));
    EXPECT_FALSE(help.IsShown());
    EXPECT_EQ((Lines{"CloseHelp "}), TakeMessages());

    help.AcceptMessage(Message("HelpLayer", "Init"));
    // MouseDown does not claim the press even while help is shown. Together with the double click
    // it yields a single CloseHelp.
    EXPECT_FALSE(help.MouseDown(IPoint(1, 1)));
    help.MouseDoubleClick(IPoint(1, 1));
    EXPECT_EQ((Lines{"CloseHelp "}), TakeMessages());
}

TEST_F(SmallWidgetsTest, TextPrinterAlignsByItsStyle)
{
    Core::ResourceRegistry::Instance().AddText("Centred", TText("x", "font=Fixed align=center valign=center"));
    TextPrinter centred("Centred", "abcd", FPoint(100.0f, 50.0f));
    EXPECT_EQ(40, centred.GetWidth());
    EXPECT_EQ(0.0f, centred.centerShift.x);
    // The four letters are 40 wide, and centred text has half of that to the right of its point:
    // 100 + 20 = 120.
    EXPECT_EQ(FPoint(120.0f, 50.0f), centred.GetEndPosition());
    TextPrinter left("Left", "", FPoint(7.0f, 8.0f));
    EXPECT_EQ(0, left.GetWidth());
    // An empty text has no width, so it ends where it starts.
    EXPECT_EQ(FPoint(7.0f, 8.0f), left.GetEndPosition());
}

TEST_F(SmallWidgetsTest, HandButtonTakesPressesOnlyAfterItsFirstDrawAndClicksOnReleaseOverIt)
{
    AddTexture("hUp", 40, 20);
    AddTexture("hOver", 40, 20);
    AddTexture("hDown", 40, 20);
    HandButtonSimple button("skip", nullptr, 100, 100, "h");
    button.MouseMove(IPoint(100, 100));
    // The hit rectangle is set by drawing, so before the first Draw there is nothing to press.
    EXPECT_FALSE(button.MouseDown(IPoint(100, 100)));
    button.Draw(IPoint(0, 0), 1.0f);
    // The position is the centre of the face: 100 - 40 / 2 = 80 and 100 - 20 / 2 = 90.
    EXPECT_EQ(IRect(80, 90, 40, 20), button.GetHitRect());
    // Moved again because the earlier move came before there was a hit rectangle to be over.
    button.MouseMove(IPoint(100, 100));
    EXPECT_TRUE(button.MouseDown(IPoint(100, 100)));
    button.MouseMove(IPoint(300, 300));
    EXPECT_FALSE(button.MouseUp(IPoint(300, 300)));
    button.MouseMove(IPoint(100, 100));
    EXPECT_TRUE(button.MouseDown(IPoint(100, 100)));
    EXPECT_TRUE(button.MouseUp(IPoint(100, 100)));
    // Two presses but one click: the first was released at (300, 300) and left only its down.
    EXPECT_EQ((Lines{"skip down", "skip down", "skip press", "skip up"}), TakeMessages());
}
} // namespace
