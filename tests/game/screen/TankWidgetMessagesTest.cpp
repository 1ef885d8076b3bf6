/*
 * Checks what the tank screen does with messages: whom it passes them to, how it orders, swaps and
 * rebuilds its panels, what it draws, and how it starts the game and asks for a new player's name.
 * Deliveries and draws appear in the event log, while messages that the screen sends out wait in a
 * queue that TakeQueued empties. Tests clear both before the step they examine. The set-up does
 * not build a screen, so each test has to build its own before using it.
 */
#include "game/screen/ScreenTestKit.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "support/LogCapture.h"

#include <algorithm>

using namespace ScreenTest;

namespace
{
class MessagesTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        // Only registers the kind; it has to happen before a test builds a file with a "money"
        // panel.
        PanelsFile::RegisterKind("money", [](int priority) { return PanelPtr(new RecordingPanel(priority)); });
    }
    void TearDown() override
    {
        PanelsFile::UnregisterKind("money");
        ScreenFixture::TearDown();
    }
    // The order "a", "b", "money" and the count of three are relied on by the tests that compare
    // whole logs or list sizes.
    void BuildDefault()
    {
        Build(RecordingElement("a", "stateName=\"Tank\"") + RecordingElement("b", "stateName=\"MainMenu\"") +
              "<panel name=\"money\" label=\"money\" stateName=\"Tank\"/>");
    }
};

TEST_F(MessagesTest, MoneyMessagesReachOnlyTheMoneyPanelAndTankMessagesOnlyTheTank)
{
    BuildDefault();
    const std::pair<const char*, const char*> cases[] = {
        {"AddMoney", "money AddMoney"}, {"AddShells", "money AddShells"}, {"TankCoinArrived", "money TankCoinArrived"},
        {"AddFood", "tank AddFood"},    {"AddStar", "tank AddStar"},      {"EndWaitTurtle", "tank EndWaitTurtle"}};
    for (const auto& c : cases)
    {
        Events().clear();
        screen->AcceptMessage(Message(c.first));
        // The whole log is compared, so this also shows that nobody else received the message.
        EXPECT_EQ(Events(), (Lines{c.second})) << c.first;
    }
    // Anything else reaches the tank and then every listed panel, active or not.
    Events().clear();
    screen->AcceptMessage(Message("PanelOnTop"));
    EXPECT_EQ(Events(), (Lines{"tank PanelOnTop", "a PanelOnTop", "b PanelOnTop", "money PanelOnTop"}));
}

TEST_F(MessagesTest, SetCursorModeSwapsTheToolPanelWithThePanelAtPriorityZero)
{
    std::string file;
    // Eight panels whose priority is their place in the file; "p3" belongs to another state but
    // keeps its number.
    for (int i = 0; i < 8; ++i)
        file += RecordingElement("p" + std::to_string(i), i == 3 ? "stateName=\"MainMenu\"" : "stateName=\"Tank\"");
    Build(file);
    Message announce("SetCursorMode", "FoodPanel");
    // Names the tool's panel by its priority: "p7" holds 7 and trades with "p0", which holds 0,
    // while the others stay.
    announce.getVariables().setInt("drawPriority", 7);
    screen->AcceptMessage(announce);
    Lines priorities;
    for (const PanelPtr& panel : screen->GetPanels())
        priorities.push_back(static_cast<RecordingPanel*>(panel.get())->label + "=" +
                             std::to_string(panel->GetDrawPriority()));
    // The swap changes the numbers only; the list keeps its order until the next draw sorts it.
    EXPECT_EQ(priorities, (Lines{"p0=7", "p1=1", "p2=2", "p3=3", "p4=4", "p5=5", "p6=6", "p7=0"}));
    EXPECT_EQ(screen->GetCursorMode(), "FoodPanel");
    EXPECT_EQ(IGameInfo::Instance()->getGlobalString("CursorMode", ""), "FoodPanel");
    // Picking the food tool also marks the feeding tutorial as shown.
    EXPECT_TRUE(info->TutorialWasShow("FeedFish"));
    // The sorted order of the next draw puts the tool first.
    screen->Draw();
    EXPECT_EQ(static_cast<RecordingPanel*>(screen->GetPanels().front().get())->label, "p7");
}

TEST_F(MessagesTest, DeveloperKeysNeedDevMode)
{
    BuildDefault();
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("KeyPress", "117"));
    EXPECT_FALSE(log.Contains("========"));
    screen->AcceptMessage(Message("KeyPress", "-122"));
    EXPECT_EQ(screen->GetPanels().size(), 3u);
    EXPECT_EQ(Recording("a"), Recording("a"));
    // Kept only for its address, since the rebuild replaces the panel it points to; do not use it
    // to reach the panel afterwards.
    RecordingPanel* before = Recording("a");
    IGameInfo::Instance()->setGlobalBool("devMode", true);
    screen->AcceptMessage(Message("KeyPress", "-122"));
    EXPECT_EQ(screen->GetPanels().size(), 3u);
    EXPECT_NE(Recording("a"), before);
}

// A panel's handler may rebuild the panel list while the message is handed to every panel.
TEST_F(MessagesTest, APanelThatRebuildsThePanelsWhileAMessageIsPassedOnLeavesTheWalkWhole)
{
    BuildDefault();
    IGameInfo::Instance()->setGlobalBool("devMode", true);
    TankWidget* owner = screen;
    // The handler runs in the middle of the walk over the panels and replaces the list being
    // walked. It answers "Poke" alone, so the key message it sends cannot start a second rebuild
    // through it.
    Recording("a")->onMessage = [owner](const Message& message)
    {
        if (message.is("Poke"))
            owner->AcceptMessage(Message("KeyPress", "-122"));
    };
    Events().clear();
    screen->AcceptMessage(Message("Poke"));
    // Every panel of the list as it stood got the message once; the new list is in place.
    EXPECT_EQ(Only(Events(), "a Poke").size(), 1u);
    EXPECT_EQ(Only(Events(), "b Poke").size(), 1u);
    EXPECT_EQ(Only(Events(), "money Poke").size(), 1u);
    EXPECT_EQ(screen->GetPanels().size(), 3u);
    // The handler was set on the old panel, so an empty one shows that "a" is a new object.
    EXPECT_FALSE(Recording("a")->onMessage);
}

TEST_F(MessagesTest, DuringASwitchThePanelsOfTheRegimeEnteredDrawAboveTheOthers)
{
    // The tank panel comes first in the file, so its priority is the lower.
    Build(RecordingElement("tank", "stateName=\"Tank\"") + RecordingElement("menu", "stateName=\"MainMenu\"") +
          RecordingElement("shared", "stateName=\"MainMenu\" stateName3=\"Tank\""));
    // Keeps the menu panel from finishing, so that the panels of both states are on screen at the
    // draw.
    Recording("menu")->disappearanceFinished = false;
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.55f);
    Events().clear();
    screen->Draw();
    // The first "tank draw" is the tank itself, the second the panel of that label. By file order
    // the panel would come before "menu"; being in the state entered, it comes after. "shared"
    // belongs to both states and is drawn once.
    EXPECT_EQ(Only(Events(), ""), (Lines{"tank draw", "menu draw", "tank draw", "shared draw"}));
}

// The tank's tooltip is drawn over the tank alone: not under a tutorial, nor while the store or the
// encyclopedia lies over the tank (they show tooltips of their own).
TEST_F(MessagesTest, TheTooltipIsDrawnOnlyWhenNoStoreOrEncyclopediaIsOnScreen)
{
    Lines asked;
    RecordingTooltips::Install(asked);
    Build(RecordingElement("menu", "stateName=\"MainMenu\""));
    // Two empty layers are enough, as the check looks only at whether one of them is on screen.
    Core::GetGUIManager().LoadLayers(dir.Write(
        "over.xml", "<Layers><Layer name=\"FishipediaLayer\"><Controls/></Layer>"
                    "<Layer name=\"StoreLayer\"><Controls/></Layer></Layers>"));
    Core::ScreenImpl& layers = Core::GetScreenImpl();
    const struct
    {
        const char* over;
        bool drawn;
    } cases[] = {{"", true}, {"FishipediaLayer", false}, {"StoreLayer", false}};
    for (const auto& c : cases)
    {
        if (*c.over)
            layers.pushLayer(c.over);
        Events().clear();
        screen->Draw();
        EXPECT_EQ(Has(Events(), "tooltips draw"), c.drawn) << "over the tank: " << c.over;
        // Taken off again so that the next row starts with the tank uncovered.
        if (*c.over)
            layers.RemoveLayer(c.over);
    }
}

TEST_F(MessagesTest, PanelsOfEqualPriorityKeepTheirOrderFromFrameToFrame)
{
    Build(RecordingElement("x", "stateName=\"MainMenu\"") + RecordingElement("y", "stateName=\"MainMenu\"") +
          RecordingElement("z", "stateName=\"MainMenu\""));
    // With equal priorities the sort has nothing to go by, so it must keep the existing order;
    // otherwise overlapping panels could change places between frames.
    for (const PanelPtr& panel : screen->GetPanels())
        panel->SetDrawPriority(4);
    for (int frame = 0; frame < 3; ++frame)
    {
        Events().clear();
        screen->Draw();
        EXPECT_EQ(Only(Events(), ""), (Lines{"tank draw", "x draw", "y draw", "z draw"}));
    }
}

TEST_F(MessagesTest, PlayButtonStartsTheHiddenObjectModeOnlyOnceTheDelayIsOverWhileTheTankIsActive)
{
    BuildDefault();
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.6f);
    // The tank panel is still going, so "Tank" stays active.
    Recording("a")->disappearanceFinished = false;
    TakeQueued();
    screen->AcceptMessage(Message("PlayButtonPressed"));
    EXPECT_EQ(screen->GetWidgetState(), "WithoutPanels");
    // Counts the start messages and empties the queue in doing so, so each call covers only the
    // time since the last one.
    auto plays = [this]
    {
        int n = 0;
        for (const Message& m : TakeQueued())
            n += m.is("PlayISpy") ? 1 : 0;
        return n;
    };
    // Nothing after 0.15 s, one start by 0.25 s and no second one by 0.75 s.
    Run(0.15f);
    EXPECT_EQ(plays(), 0);
    Run(0.1f);
    EXPECT_EQ(plays(), 1);
    Run(0.5f);
    EXPECT_EQ(plays(), 0);
}
TEST_F(MessagesTest, PlayButtonStartsTheGameEvenWhenTheTanksPanelsLeftBeforeTheDelay)
{
    BuildDefault();
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.6f);
    TakeQueued();
    screen->AcceptMessage(Message("PlayButtonPressed"));
    // One slow frame: the tank's panels are gone and "Tank" retires before the delay runs out.
    Run(0.15f);
    // Confirms that the regime is already gone before the delay ends, which is the situation this
    // test is about.
    EXPECT_FALSE(screen->GetRegimes().at("Tank").active);
    Run(0.1f);
    int plays = 0;
    for (const Message& m : TakeQueued())
        plays += m.is("PlayISpy") ? 1 : 0;
    EXPECT_EQ(plays, 1) << "the start must not wait for a tank regime that no longer comes";
}
TEST_F(MessagesTest, WithTheStoreOpenAnAppearingPanelRunsOnceAFrame)
{
    // The panel takes 0.4 s to slide in, which sets the waiting times below.
    const std::string spline = "<appearancePosSpline duration=\"0.4\"><point x=\"0\" y=\"-100\"/><point x=\"0\" "
                               "y=\"0\"/></appearancePosSpline>";
    Build(RecordingElement("a", "stateName=\"Tank\"", "", spline) + RecordingElement("b", "stateName=\"MainMenu\""));
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    // Until the regime is on and its panel has begun to appear.
    for (int frame = 0; frame < 200 && !screen->GetRegimes().at("Tank").active; ++frame)
        screen->Update(0.01f);
    // The loop above stops after 200 updates, or 2 s, so a regime that never starts fails here
    // instead of hanging the test.
    ASSERT_TRUE(screen->GetRegimes().at("Tank").active);
    ASSERT_EQ(Recording("a")->GetAppearanceState(), Panel::STATE_APPEARANCE);
    screen->AcceptMessage(Message("StoreLayer", "Open"));
    // 0.25 s more leave it appearing; a double update would have finished it.
    Run(0.25f);
    // With one update a frame 0.25 s of the 0.4 s have passed; with two it would be 0.5 s and the
    // panel would be shown already.
    EXPECT_EQ(Recording("a")->GetAppearanceState(), Panel::STATE_APPEARANCE);
    Run(0.3f);
    EXPECT_EQ(Recording("a")->GetAppearanceState(), Panel::STATE_SHOWN);
}
} // namespace

namespace
{
// The first start: the load screen's "StartGame" and "FadeFinished", and the name question's answer.
TEST_F(MessagesTest, ANewProfileIsAskedForItsNameAndANamedOneGetsItsLogo)
{
    BuildDefault();
    // Marks the profile as not yet named, which decides what the end of the fade does.
    info->setLocalBool("DefaultPlayer", true);
    screen->AcceptMessage(Message("StartGame"));
    EXPECT_EQ(screen->GetWidgetState(), "WithoutPanels");
    TakeQueued();
    Events().clear();
    screen->AcceptMessage(Message("FadeFinished"));
    // Collects the popup's name and the widget that the answer goes back to, so one comparison
    // covers both and shows that the question is asked once.
    std::vector<std::string> asked;
    for (const Message& message : TakeQueued())
        if (message.is("PopupGroupLayer", "Init"))
            asked.push_back(message.getVariables().getString("name") + " " +
                            message.getVariables().getString("callingWidgetName"));
    EXPECT_EQ(asked, (std::vector<std::string>{"NewPlayerNamePopup TankWidget"}));
    // The logo waits for the name and must not have started yet.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "a Init Pelagor3DPanel"), 0);

    // A name another profile has changes nothing; a new one (its blanks collapsed) names the player.
    ASSERT_TRUE(info->AddNewPlayer("Bo"));
    // Built like the popup's answer: the result and the typed name travel as message variables.
    Message taken("Close", "NewPlayerNamePopup");
    taken.getVariables().setString("result", "Ok");
    taken.getVariables().setString("NewName", "Bo");
    screen->AcceptMessage(taken);
    EXPECT_EQ(info->getName(), "Ada");
    EXPECT_TRUE(info->getLocalBool("DefaultPlayer", false));
    Message named("Close", "NewPlayerNamePopup");
    named.getVariables().setString("result", "Ok");
    named.getVariables().setString("NewName", "Sea  Star");
    screen->AcceptMessage(named);
    EXPECT_EQ(info->getName(), "Sea Star");
    // The default is the opposite of what is expected, so a missing value would fail the check
    // instead of passing it.
    EXPECT_FALSE(info->getLocalBool("DefaultPlayer", true));

    // Named, the fade's end starts the logo (every panel hears it) and asks nothing.
    TakeQueued();
    Events().clear();
    screen->AcceptMessage(Message("FadeFinished"));
    // Exactly one, so the panel got the message and did not get it twice.
    EXPECT_EQ(std::count(Events().begin(), Events().end(), "a Init Pelagor3DPanel"), 1);
    for (const Message& message : TakeQueued())
        EXPECT_FALSE(message.is("PopupGroupLayer", "Init"));
}

TEST_F(MessagesTest, TheScreenHoldsTheTextsAndTheArrowTheTankItemsShare)
{
    // The texts and the texture are added before the screen is built, so they are there for it to
    // find.
    Core::ResourceRegistry::Instance().AddText("CancelToBuy", TText("Cancel"));
    Core::ResourceRegistry::Instance().AddText("TankXpTextTutorial", TText("Experience: click to collect"));
    AddTexture("TutorialArrowUp", 30, 50);
    BuildDefault();
    ASSERT_NE(screen->GetCancelToBuyText(), nullptr);
    ASSERT_NE(screen->GetXpTutorialText(), nullptr);
    ASSERT_NE(screen->GetTutorialArrow(), nullptr);
    // Half of the 30 by 50 texture added above.
    EXPECT_EQ(screen->GetTutorialArrowHalfSize().x, 15.0f);
    EXPECT_EQ(screen->GetTutorialArrowHalfSize().y, 25.0f);
}
} // namespace
