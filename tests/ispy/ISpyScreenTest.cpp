#include "Core/Cursor.h"
#include "Core/Message.h"
#include "Core/TimeFactor.h"
#include "ISpyTestKit.h"
#include "frame/Application.h"
#include "game/data/Achievement.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerStatistics.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "ispy/ISpyPopups.h"
#include "ispy/ISpyWidget.h"
#include "ispy/editor/EditRow.h"
#include "ispy/editor/ISpyEditWindow.h"
#include "platform/VirtualKeys.h"
#include "support/FakeWindowSystem.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cmath>

namespace
{
using ISpyTest::Item;

// The screen in the layer "ISpyLayer", on a list of one level whose six items are at known places.
class ScreenTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        dir.Write("layers.xml", "<Layers><Layer name=\"ISpyLayer\"><Controls/></Layer>"
                                "<Layer name=\"GameMenuPopupLayer\"><Controls/></Layer>"
                                "<Layer name=\"ISpyLoseLayer\"><Controls/></Layer></Layers>");
        Core::GetGUIManager().LoadLayers("layers.xml");
        dir.Write("Levels.xml", "<Levels><LevelMap><level id=\"reef\" path=\"ISpy/Levels/reef.xml\" soundFile=\"\" "
                                "musicFile=\"Theme\"/></LevelMap><LevelVariant/></Levels>");
        dir.Write("ISpyLevelPurchaseLists.xml", "<r/>");
        dir.Write("ISpyPanels.xml",
                  "<Panels><ISpyWidget><panel name=\"ISpyMenuPanel\"><button name=\"Match3Menu\" x=\"960\" "
                  "y=\"730\"/></panel><panel name=\"ISpyMoneyPanel\" x=\"140\" y=\"738\"><stage textId=\"t\"/>"
                  "<money textId=\"t\" x=\"150\" y=\"740\"/><shells count=\"3\" x=\"215\" y=\"736\"/></panel>"
                  "</ISpyWidget></Panels>");
        items = {{"i1", "Anchor", "", 100, 500},  {"i2", "Bottle", "", 200, 500},  {"i3", "Key", "", 300, 500},
                 {"i4", "Compass", "", 400, 500}, {"i5", "Lantern", "", 500, 500}, {"i6", "Hook", "", 600, 500}};
        WriteLevel("reef", items);
        SetParameters(6, 10, 0);
        LuaDoString("function ISpyGoToTank(message) WriteMessage('to the tank: ' .. message:getIntegerParam()) end");
        info->setGlobalString("PanelsFilename", "ISpyPanels.xml");
        layer = Core::GetGUIManager().getLayer("ISpyLayer");
        screen = new ISpyWidget("ISpyWidget", nullptr);
        layer->AddWidget(screen);
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        ISpyTest::Fixture::TearDown();
    }

    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            screen->Update(0.05f);
    }

    std::vector<Item> items;
    Layer* layer = nullptr;
    ISpyWidget* screen = nullptr;
};

TEST_F(ScreenTest, ALevelPlayedToItsEndPaysItsReward)
{
    screen->AcceptMessage(Message("Reload"));
    EXPECT_EQ(3, ISpyScene::screenState);
    // No level pool yet: the list's smallest level plays.
    ASSERT_TRUE(screen->GetField()->levelRecord);
    EXPECT_EQ("reef", screen->GetField()->levelRecord->id);
    ASSERT_TRUE(screen->GetMoneyPanel());
    EXPECT_EQ(6, screen->GetField()->toFindCount);
    // Mode 0: the bottom panel slides in.
    EXPECT_EQ(0, screen->GetBottomPanel().state);
    Run(1.0f);
    EXPECT_EQ(2, screen->GetBottomPanel().state);
    for (const Item& item : items)
        EXPECT_TRUE(screen->MouseDown(IPoint(item.x, item.y)));
    EXPECT_EQ(60, screen->GetMoneyPanel()->GetMoney());
    EXPECT_TRUE(screen->GetField()->AllFound());
    // The end countdown runs one second, then the level is settled.
    EXPECT_EQ("EndLevel", screen->QueryState(Message("Game")).getVariables().getString("State"));
    Run(1.1f);
    EXPECT_EQ(4, ISpyScene::screenState);
    const VariableSet& result = screen->GetResult().getVariables();
    EXPECT_EQ(60, result.getInt("totalItemsMoney"));
    // About 99 % of the time left: the bonus is the next multiple of 10 above 99, that is 100.
    EXPECT_EQ(100, result.getInt("timeBonus"));
    EXPECT_EQ(20, result.getInt("noHintBonus"));
    EXPECT_EQ(0, result.getInt("allFoundBonus"));
    EXPECT_EQ(result.getInt("levelBonus") + 180, result.getInt("gameTotal"));
    EXPECT_EQ(1, info->getLocalInt("AbsoluteLevelNumber", 0));
    EXPECT_EQ(1, info->getLocalInt("LevelNumber", 0));
    EXPECT_EQ(1, info->getLocalInt("LevelsAfterNormal", 0));
    // The statistics screen is up: a click skips its caption, the next closes it, and its message
    // takes the reward to the scripts.
    ASSERT_TRUE(screen->statistics);
    TestSupport::LogCapture log;
    EXPECT_FALSE(screen->MouseDown(IPoint(512, 384)));
    Run(0.1f);
    EXPECT_TRUE(screen->MouseDown(IPoint(512, 384)));
    EXPECT_FALSE(log.Contains("to the tank: "));
    while (Core::GetMessageManager().HasMessages())
        screen->AcceptMessage(Core::GetMessageManager().PopMessage());
    EXPECT_TRUE(log.Contains("to the tank: " + std::to_string(result.getInt("gameTotal"))));
}

// Quick presses reach the screen as a press and a double click in turn, as the system gives
// them: every one counts, so quick misses block the mouse as slow ones do, and a quick second
// press finds an item.
TEST_F(ScreenTest, AQuickSecondPressCountsAsAPress)
{
    screen->AcceptMessage(Message("Reload"));
    Run(1.0f);
    ISpyField& screenField = *screen->GetField();
    ASSERT_FALSE(screenField.mouseBlocked);
    // A miss opens the window; five more, every other one a double click, block the mouse.
    const IPoint water(800, 200);
    for (int press = 0; press < 6; ++press)
    {
        if (press % 2 == 0)
            screen->MouseDown(water);
        else
            screen->MouseDoubleClick(water);
        screen->MouseUp(water);
    }
    EXPECT_TRUE(screenField.mouseBlocked);
    Run(5.5f);
    ASSERT_FALSE(screenField.mouseBlocked);
    // A double click on an item finds it.
    const int found = screenField.foundCount;
    screen->MouseDoubleClick(IPoint(items[2].x, items[2].y));
    EXPECT_EQ(found + 1, screenField.foundCount);
}

// The player's third level starts the shell tutorial: its shell is held and pointed at, and a click
// while its step shows takes the shell on and frees the items.
// The tutorial's step requests ("ISpyTutorial", "Helper", id) that reach the layer.
class HelperRecorder : public GUI::Widget
{
  public:
    HelperRecorder() : GUI::Widget("HelperRecorder") {}
    void AcceptMessage(const Message& message) override
    {
        if (message.is("ISpyTutorial") && message.getData() == "Helper")
            ids.push_back(message.getIntegerParam());
    }
    int Count(int id) const { return int(std::count(ids.begin(), ids.end(), id)); }
    std::vector<int> ids;
};

class BroadcastToWidgets : public MessageFunc
{
  public:
    int Call(Message& message) override
    {
        layer->BroadcastMessage(message);
        return 0;
    }
};

// The first level's clock hint (step 3): in a mode with a start popup the clock comes in with the
// bottom panel once the popup has gone, and so does its hint; the plain mode asks for it at once.
TEST_F(ScreenTest, TheFirstLevelsClockHintWaitsForTheStartPopup)
{
    HelperRecorder* recorder = new HelperRecorder;
    layer->AddWidget(recorder);
    layer->SetHandler(boost::make_shared<BroadcastToWidgets>());
    Core::GetScreenImpl().pushLayer(layer);
    info->setLocalInt("AbsoluteLevelNumber", 1);
    for (const int mode : {2, 0})
    {
        SCOPED_TRACE("mode " + std::to_string(mode));
        recorder->ids.clear();
        parameters["gameMode"] = mode;
        ApplyParameters();
        screen->AcceptMessage(Message("Reload"));
        Run(1.0f);
        if (mode == 0)
        {
            EXPECT_FALSE(screen->GetField()->startPopupShown);
            EXPECT_EQ(1, recorder->Count(3));
            continue;
        }
        ASSERT_TRUE(screen->GetField()->startPopupShown);
        EXPECT_EQ(0, recorder->Count(3)) << "the hint came with the start popup";
        screen->GetField()->OnMessage(Message("RemoveStartPopup"));
        Run(0.2f);
        EXPECT_EQ(1, recorder->Count(3));
    }
    Core::GetScreenImpl().RemoveLayer("ISpyLayer");
}

// The gold rush's start popup holds the clock until a press sends it away; then the clock runs
// down to the lost level's settle.
TEST_F(ScreenTest, AStartPopupHoldsTheClockUntilAPressSendsItAway)
{
    info->setLocalInt("AbsoluteLevelNumber", 1);
    parameters["gameMode"] = 2;
    parameters["Level_Time_Limit"] = 5;
    ApplyParameters();
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("Reload"));
    ASSERT_TRUE(screen->GetField()->startPopupShown);
    EXPECT_TRUE(log.Contains("ISpy: the start popup shows"));
    Run(10.0f);
    EXPECT_EQ(1.0f, screen->GetTimer().GetRemainingFraction()) << "the clock ran behind the start popup";
    EXPECT_TRUE(screen->MouseDown(IPoint(512, 384)));
    EXPECT_TRUE(log.Contains("ISpy: the start popup closes at a press"));
    for (int i = 0; i < 200 && ISpyScene::screenState != 4; ++i)
    {
        while (Core::GetMessageManager().HasMessages())
            screen->AcceptMessage(Core::GetMessageManager().PopMessage());
        Run(0.05f);
    }
    EXPECT_FALSE(screen->GetField()->startPopupShown);
    EXPECT_EQ(4, ISpyScene::screenState) << "the level was never settled";
    EXPECT_TRUE(info->getLocalBool("LastLevelLoose", false));
}

TEST_F(ScreenTest, TheThirdLevelStartsTheShellTutorial)
{
    items.push_back({"s1", "Shell", "shells", 700, 300});
    WriteLevel("reef", items);
    info->setLocalInt("AbsoluteLevelNumber", 2);
    screen->AcceptMessage(Message("Reload"));
    const ISpyFieldPtr scene = screen->GetField();
    ASSERT_TRUE(scene->lastTutorialShell);
    EXPECT_EQ("s1", scene->lastTutorialShell->id);
    EXPECT_EQ(1, scene->lastTutorialShell->state);
    EXPECT_TRUE(scene->tutorialTargetActive);
    scene->OnMessage(Message("ISpyField", std::string("TakeShell")));
    EXPECT_EQ(0, scene->lastTutorialShell->state);
    EXPECT_FALSE(scene->tutorialTargetActive);
}

TEST_F(ScreenTest, ALevelWithItemsLeftIsNotSettledAndTimeOutLoses)
{
    screen->AcceptMessage(Message("Reload"));
    screen->MouseDown(IPoint(items[0].x, items[0].y));
    // "EndLevel" with items left: the state ends, nothing is counted.
    screen->FinishLevel(false, false);
    EXPECT_EQ(4, ISpyScene::screenState);
    EXPECT_EQ(0, info->getLocalInt("AbsoluteLevelNumber", 0));
    EXPECT_FALSE(screen->GetResult().getVariables().findName("gameTotal"));

    screen->AcceptMessage(Message("Reload"));
    screen->MouseDown(IPoint(items[0].x, items[0].y));
    screen->GetTimer().remaining = 0.01f;
    Run(0.2f);
    EXPECT_TRUE(screen->timeOut);
    // Clicks are refused after the time-out; the level ends lost half a second later.
    EXPECT_FALSE(screen->MouseDown(IPoint(items[1].x, items[1].y)));
    Run(0.6f);
    EXPECT_TRUE(info->getLocalBool("LastLevelLoose", false));
    const VariableSet& result = screen->GetResult().getVariables();
    EXPECT_EQ(0, result.getInt("timeBonus"));
    EXPECT_EQ(0, result.getInt("noHintBonus"));
    EXPECT_EQ(screen->GetMoneyPanel()->GetMoney(), result.getInt("totalItemsMoney"));
    EXPECT_EQ(1, info->getLocalInt("AbsoluteLevelNumber", 0));
}

struct BonusCase
{
    float fraction;
    int maximum, quantum, expected;
};

TEST_F(ScreenTest, TimeBonusIsTheNextMultipleOfTheQuantum)
{
    const BonusCase cases[] = {
        {0.37f, 100, 10, 40}, {1.0f, 100, 10, 100}, {0.0f, 100, 10, 0}, {0.5f, 90, 25, 50}, {0.7f, 100, 0, 0}};
    for (const BonusCase& c : cases)
    {
        parameters["Money_Max_Time_Bonus"] = c.maximum;
        parameters["Money_Quantum_Time_Bonus"] = c.quantum;
        ApplyParameters();
        EXPECT_EQ(c.expected, screen->TimeBonus(c.fraction)) << c.fraction << " of " << c.maximum;
    }
}

// An item that restarts the scene from inside the scene's own message handler.
class RestartingItem : public ISpyItem
{
  public:
    RestartingItem(ISpyWidget* screen_) : ISpyItem(DisplayObject2DPtr(), nullptr, 1), screen(screen_) {}
    void AcceptMessage(const Message& message) override
    {
        if (!message.is("ItemSetNextShellPos"))
            return;
        boost::weak_ptr<ISpyField> old = screen->GetField();
        screen->AcceptMessage(Message("RestartScene"));
        replaced = screen->GetField().get() != old.lock().get();
        aliveInside = !old.expired();
        field = old;
    }
    ISpyWidget* screen;
    boost::weak_ptr<ISpyField> field;
    bool replaced = false;
    bool aliveInside = false;
};

TEST_F(ScreenTest, TheSceneIsNeverDestroyedWhileItsOwnHandlerRuns)
{
    screen->AcceptMessage(Message("Reload"));
    boost::shared_ptr<RestartingItem> item(new RestartingItem(screen));
    screen->GetField()->toFind.push_back(item);
    Message target("ItemSetNextShellPos");
    target.getVariables().setFPoint("pos", FPoint(1.0f, 2.0f));
    screen->AcceptMessage(target);
    EXPECT_TRUE(item->replaced);
    EXPECT_TRUE(item->aliveInside) << "the old scene was destroyed inside its own handler";
    // Released once the outermost call into the scene has returned.
    EXPECT_TRUE(item->field.expired());
    EXPECT_EQ(6, screen->GetField()->toFindCount);
}

TEST_F(ScreenTest, MoneyPanelCountsEasesAndHandsOutShellSlots)
{
    screen->AcceptMessage(Message("Reload"));
    ISpyMoneyPanel& money = *screen->GetMoneyPanel();
    screen->AcceptMessage(Message("ISpyField", std::string("AddMoney"), 40));
    EXPECT_EQ(40, money.GetMoney());
    EXPECT_EQ(0, money.money.GetValue());
    Run(0.5f);
    const int halfway = money.money.GetValue();
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 40);
    // A second addition restarts a full one-second count from the figure shown.
    screen->AcceptMessage(Message("ISpyField", std::string("AddMoney"), 20));
    Run(0.5f);
    EXPECT_LT(money.money.GetValue(), 60);
    Run(0.6f);
    EXPECT_EQ(60, money.money.GetValue());
    // A total below 0 is ignored.
    screen->AcceptMessage(Message("ISpyField", std::string("AddMoney"), -100));
    EXPECT_EQ(60, money.GetMoney());

    // The shells' target points: the n-th request gets the n-th slot, also past the row.
    const FPoint expected[] = {FPoint(225, 746), FPoint(248, 746), FPoint(271, 746), FPoint(294, 746)};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(expected[i], money.SlotTarget(money.GetShells()));
        screen->AcceptMessage(Message("GetNextShellPos"));
    }
    EXPECT_EQ(4, money.GetShells());
    // The answer reached every item to find before the request returned.
    EXPECT_EQ(expected[3], screen->GetField()->toFind.front()->shellTarget);
    screen->AcceptMessage(Message("ISpyField", std::string("AddShell")));
    screen->AcceptMessage(Message("ISpyField", std::string("AddShell")));
    EXPECT_EQ((std::vector<bool>{true, true, false}), money.shellSlots);
    screen->AcceptMessage(Message("ISpyField", std::string("AddShell")));
    screen->AcceptMessage(Message("ISpyField", std::string("AddShell")));
    EXPECT_EQ((std::vector<bool>{true, true, true}), money.shellSlots);
}

TEST_F(ScreenTest, GameMenuPausesAndResumesTheTimerAndTheLosePopupRestarts)
{
    screen->AcceptMessage(Message("Reload"));
    GameMenuPopupWidget* menu = new GameMenuPopupWidget("GameMenuPopupWidget", nullptr);
    Core::GetGUIManager().getLayer("GameMenuPopupLayer")->AddWidget(menu);
    Message init("GameMenuPopupLayer", std::string("Init"));
    init.getVariables().setString("name", "GameMenuPopup");
    menu->AcceptMessage(init);
    screen->AcceptMessage(Message("PauseTimer"));
    EXPECT_EQ(3, screen->GetTimer().state);
    EXPECT_TRUE(screen->GetField()->levelOver);
    const float remaining = screen->GetTimer().remaining;
    Run(0.5f);
    EXPECT_FLOAT_EQ(remaining, screen->GetTimer().remaining);
    screen->AcceptMessage(Message("ResumeTimer"));
    EXPECT_EQ(0, screen->GetTimer().state);
    EXPECT_FALSE(screen->GetField()->levelOver);
    Run(0.5f);
    EXPECT_LT(screen->GetTimer().remaining, remaining);

    // The menu button opens the menu only while a level is played.
    screen->AcceptMessage(Message("Match3Menu", std::string("up")));
    EXPECT_EQ(2, ISpyScene::screenState);
    screen->AcceptMessage(Message("Close", std::string("GameMenuPopup")));
    EXPECT_EQ(3, ISpyScene::screenState);

    ISpyLoseWidget* lose = new ISpyLoseWidget("ISpyLoseWidget", nullptr);
    Core::GetGUIManager().getLayer("ISpyLoseLayer")->AddWidget(lose);
    screen->MouseDown(IPoint(items[0].x, items[0].y));
    EXPECT_EQ(1, screen->GetField()->foundCount);
    Message loseInit("ISpyLoseLayer", std::string("Init"));
    loseInit.getVariables().setString("name", "ISpyLosePopup");
    lose->AcceptMessage(loseInit);
    Core::GetScreenImpl().pushLayer(layer);
    lose->AcceptMessage(Message(lose->PopupName() + "Restart", std::string("up")));
    // "Reload" prepared the level afresh.
    EXPECT_EQ(0, screen->GetField()->foundCount);
    EXPECT_EQ(0, screen->GetMoneyPanel()->GetMoney());
}
} // namespace

namespace
{
TEST_F(ScreenTest, DeveloperKeysWorkOnlyInDeveloperMode)
{
    screen->AcceptMessage(Message("Reload"));
    screen->AcceptMessage(Message("KeyPress", std::string("43")));
    EXPECT_EQ(0, screen->GetField()->foundCount);
    info->setGlobalBool("devMode", true);
    screen->AcceptMessage(Message("KeyPress", std::string("43")));
    EXPECT_EQ(1, screen->GetField()->foundCount);
    // F4 settles the level at once, items left or not.
    screen->AcceptMessage(Message("KeyPress", std::string("-115")));
    EXPECT_EQ(4, ISpyScene::screenState);
    EXPECT_EQ(1, info->getLocalInt("AbsoluteLevelNumber", 0));
    info->setGlobalBool("devMode", false);
}

TEST_F(ScreenTest, AHintIsCountedAgainstTheNoHintBonus)
{
    screen->AcceptMessage(Message("Reload"));
    EXPECT_EQ(20, screen->NoHintBonus());
    Message hint("ShowHint");
    hint.getVariables().setFPoint("pos", FPoint(903.0f, 50.0f));
    screen->AcceptMessage(hint);
    EXPECT_FALSE(screen->GetField()->noHintUsed);
    EXPECT_EQ(0, screen->NoHintBonus());
}
} // namespace

namespace
{
TEST_F(ScreenTest, TheLevelsStatisticsRecordWhenStatisticsAreOn)
{
    info->SetStatisticsEnabled(true);
    PlayerStatistics::Global() = PlayerStatistics();
    screen->AcceptMessage(Message("Reload"));
    LevelStat& stat = PlayerStatistics::Global().GetLevelStat(0);
    EXPECT_EQ("reef", stat.GetValue("LevelName"));
    EXPECT_EQ("Normal", stat.GetValue("LevelType"));
    EXPECT_EQ(6, stat.GetIntValue("Items"));
    EXPECT_EQ(300, stat.GetIntValue("LevelTimeResult"));
    Message hint("ShowHint");
    hint.getVariables().setFPoint("pos", FPoint(903.0f, 50.0f));
    screen->AcceptMessage(hint);
    EXPECT_EQ(1, stat.GetIntValue("Hints"));
    for (const Item& item : items)
        screen->MouseDown(IPoint(item.x, item.y));
    Run(1.1f);
    EXPECT_EQ(screen->GetResult().getVariables().getInt("gameTotal"), stat.GetIntValue("MoneyOnLevel"));
    EXPECT_EQ("normal", stat.GetValue("GameMode"));
    info->SetStatisticsEnabled(false);
    PlayerStatistics::Global() = PlayerStatistics();
}
} // namespace

// The editor's Ctrl+click sets a swinging object's swing point; the screen hands it to the property
// window's "off_x" and "off_y" rows, rounded, and leaves "x" and "y" alone.
TEST_F(ScreenTest, TheEditorsSwingPointFillsThePropertyWindowsOffsetRows)
{
    dir.Write("ISpySettings.xml",
              "<ISpySettings><Editor><Types><Type name=\"General\"><item name=\"id\" type=\"string\" value=\"\"/>"
              "<item name=\"x\" type=\"int\" value=\"0\"/><item name=\"y\" type=\"int\" value=\"0\"/></Type>"
              "<Type name=\"Swing\"><item name=\"off_x\" type=\"int\" value=\"0\"/>"
              "<item name=\"off_y\" type=\"int\" value=\"0\"/></Type></Types></Editor></ISpySettings>");
    ISpyEditorTypes::Table().clear();
    info->setGlobalBool("DevMode", true);
    std::string level = dir.Read("ISpy/Levels/reef.xml");
    const std::string swinging = "<text0 value=\"Key\"/>";
    ASSERT_NE(std::string::npos, level.find(swinging));
    level.replace(level.find(swinging), 0, "<attributes type=\"Swing\" off_x=\"24\" off_y=\"0\"/>");
    dir.Write("ISpy/Levels/reef.xml", level);
    screen->AcceptMessage(Message("Reload"));
    const ISpyFieldPtr scene = screen->GetField();
    ASSERT_TRUE(scene);
    scene->SetEditorMode(true);
    scene->EnsureEditorParts();
    int key = -1;
    for (size_t i = 0; i < scene->sceneObjects.size(); ++i)
        if (scene->sceneObjects[i]->id == "i3")
            key = static_cast<int>(i);
    ASSERT_GE(key, 0);
    scene->selectedIndex = key;
    ISpyEditWindow& window = *scene->editWindows[static_cast<size_t>(key)];
    auto value = [&window](const std::string& name) {
        for (const EditRow& row : window.rows)
            if (row.attribute.name == name)
                return row.attribute.value;
        return std::string("(no row)");
    };
    ASSERT_EQ("24", value("off_x"));
    Message moved("RefreshEditWindowOffPos");
    moved.getVariables().setFPoint("pos", FPoint(20.4f, -29.6f));
    screen->AcceptMessage(moved);
    EXPECT_EQ("20", value("off_x"));
    EXPECT_EQ("-30", value("off_y"));
    EXPECT_EQ("300", value("x"));
    EXPECT_EQ("500", value("y"));
    scene->SetEditorMode(false);
    info->setGlobalBool("DevMode", false);
    ISpyEditorTypes::Table().clear();
}

TEST_F(ScreenTest, ABlockedMouseHidesTheCursorsUntilItIsShownAgain)
{
    struct Case
    {
        bool customCursor;
        bool systemCursorHides;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}})
    {
        SCOPED_TRACE(c.customCursor);
        TestSupport::FakeWindowSystem system;
        Core::Application application(nullptr, 1, false, nullptr);
        application.SetSaveGfxFileInfo(false);
        info->setGlobalBool("OptionsCustomCursor", c.customCursor);
        Core::Cursor& cursor = *application.GetCursor();

        screen->AcceptMessage(Message("MissClicking"));
        EXPECT_TRUE(screen->cursorHidden);
        EXPECT_TRUE(cursor.IsHidden()) << "the textured cursor goes in any case";
        EXPECT_EQ(c.systemCursorHides, system.CursorCount() < 0);
        EXPECT_EQ(c.systemCursorHides, application.IsDrawingCustomCursor()) << "the flag of the hidden system cursor";

        screen->AcceptMessage(Message("ShowCursor"));
        EXPECT_FALSE(screen->cursorHidden);
        EXPECT_FALSE(cursor.IsHidden());
        EXPECT_GE(system.CursorCount(), 0);
        EXPECT_FALSE(application.IsDrawingCustomCursor());
    }
}

namespace
{
// Leaving an unfinished level through the menu writes the level's statistics record, and every
// such exit counts one more in "Exits".
TEST_F(ScreenTest, LeavingByTheMenuRecordsTheLevelAndCountsAnExit)
{
    info->SetStatisticsEnabled(true);
    PlayerStatistics::Global() = PlayerStatistics();
    for (int exits = 1; exits <= 2; ++exits)
    {
        screen->AcceptMessage(Message("Reload"));
        screen->MouseDown(IPoint(items[0].x, items[0].y));
        screen->GetTimer().remaining = 0.25f * static_cast<float>(screen->GetTimer().GetLimit());
        Message leave("FromGameToTank");
        leave.getVariables().setString("ExitToTankType", "menu");
        screen->AcceptMessage(leave);
        LevelStat& stat = PlayerStatistics::Global().GetLevelStat(0);
        EXPECT_EQ(exits, stat.GetIntValue("Exits"));
        EXPECT_EQ(screen->GetResult().getVariables().getInt("gameTotal"), stat.GetIntValue("MoneyOnLevel"));
        EXPECT_EQ(10, screen->GetMoneyPanel()->GetMoney()) << "the one item found";
        EXPECT_EQ(75, stat.GetIntValue("SpentTime"));
        EXPECT_EQ(exits - 1, stat.GetIntValue("Restarts"));
        EXPECT_EQ(0, stat.GetIntValue("ShellsFound"));
        EXPECT_TRUE(info->getLocalBool("FastFinishLevel", false));
        EXPECT_EQ(5, info->getLocalInt("remainingItems", 0));
    }
    info->SetStatisticsEnabled(false);
    PlayerStatistics::Global() = PlayerStatistics();
}

// In a level the wheel is also the developer's game speed (Ctrl held, developer mode); in the
// editor it only scrolls the editor's lists.
TEST_F(ScreenTest, TheWheelStepsTheGameSpeedOutsideTheEditor)
{
    TestSupport::FakeWindowSystem windows;
    screen->AcceptMessage(Message("Reload"));
    info->setGlobalBool("devMode", true);
    windows.SetKeyDown(Platform::VK_CONTROL, true);
    for (bool editor : {false, true})
    {
        Core::TimeFactor::Reset();
        screen->GetField()->SetEditorMode(editor);
        screen->MouseWheel(-2);
        if (editor)
            EXPECT_FLOAT_EQ(1.0f, Core::TimeFactor::Get());
        else
            EXPECT_LT(Core::TimeFactor::Get(), 1.0f);
    }
    screen->GetField()->SetEditorMode(false);
    windows.SetKeyDown(Platform::VK_CONTROL, false);
    info->setGlobalBool("devMode", false);
    Core::TimeFactor::Reset();
}

// A lost level's clock stops for good: the scene shows no timed hint after it and sends no
// "ResumeTimer" that would start the clock again.
TEST_F(ScreenTest, ALostLevelSendsNoResumeAndNoTimedHint)
{
    info->setLocalBool("OptionsShowHints", true);
    screen->AcceptMessage(Message("Reload"));
    screen->GetTimer().remaining = 0.01f;
    Run(1.0f);
    ASSERT_TRUE(screen->statistics) << "the level was settled as lost";
    EXPECT_TRUE(screen->GetField()->levelOver);
    // What is still on its way (the tutorial's hiding at the level's end resumes its clock) does
    // not start the finished level's clock again.
    screen->AcceptMessage(Message("ResumeTimer"));
    EXPECT_TRUE(screen->GetField()->levelOver);
    while (Core::GetMessageManager().HasMessages())
        Core::GetMessageManager().PopMessage();
    const float hintTimer = screen->GetField()->randomHintTimer;
    Run(3.0f);
    bool resumed = false;
    while (Core::GetMessageManager().HasMessages())
        resumed = Core::GetMessageManager().PopMessage().is("ResumeTimer") || resumed;
    EXPECT_FALSE(resumed);
    EXPECT_FLOAT_EQ(hintTimer, screen->GetField()->randomHintTimer) << "the timed hint's clock stands";
    EXPECT_EQ(3, screen->GetTimer().state);
}

// The counters of the levels since each mode's last level, for every mode that counts them.
TEST_F(ScreenTest, EachModesLevelResetsItsOwnCountersAndRaisesTheOthers)
{
    struct Case
    {
        int mode;
        int expected[5]; // Normal, GoldRush, Diver, Silhouette, Dark after one level from 3 each
    };
    const char* const names[] = {"LevelsAfterNormal", "LevelsAfterGoldRush", "LevelsAfterDiver",
                                 "LevelsAfterSilhouette", "LevelsAfterDark"};
    const Case cases[] = {{0, {4, 4, 4, 4, 4}}, {2, {0, 0, 4, 4, 4}}, {3, {0, 4, 0, 4, 4}},
                          {4, {0, 4, 4, 0, 4}}, {5, {0, 4, 4, 4, 0}}, {1, {3, 3, 3, 3, 3}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.mode);
        screen->AcceptMessage(Message("Reload"));
        for (const char* name : names)
            info->setLocalInt(name, 3);
        screen->mode = c.mode;
        screen->FinishLevel(false, true);
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(c.expected[column], info->getLocalInt(names[column], -1)) << names[column];
    }
}

// A new stage of an achievement is written down with its number: the level's texts in the finished
// level's statistics record (the no-hint and last-moment ones only with statistics on), the
// session's stages in the player's own line.
TEST_F(ScreenTest, AnAchievementsNewStageIsWrittenIntoTheStatistics)
{
    struct Case
    {
        int mode;
        bool allFound, noHint;
        float remaining;
        const char* withStatistics;
        const char* withoutStatistics;
    };
    const Case cases[] = {
        {2, true, true, 500.0f, " found gold_1 | ", " found gold_1 | "},
        {2, false, false, 5.0f, "", ""},
        {4, false, false, 500.0f, " rentgen_1 | ", " rentgen_1 | "},
        {5, false, false, 500.0f, " lightray_1 | ", " lightray_1 | "},
        {0, true, true, 500.0f, " level without hints_1 | ", ""},
        {0, true, false, 5.0f, " completed level at the last moment_1 | ", ""},
        {3, true, false, 5.0f, "", ""},
        {4, true, true, 5.0f, " rentgen_1 |  level without hints_1 |  completed level at the last moment_1 | ",
         " rentgen_1 | "},
    };
    PlayerInfo& player = *info->CurrentPlayerInfo();
    for (bool statistics : {true, false})
        for (const Case& c : cases)
        {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + (statistics ? ", statistics on" : ", statistics off") +
                         ", " + std::to_string(c.remaining) + " s left");
            info->SetStatisticsEnabled(statistics);
            PlayerStatistics::Global() = PlayerStatistics();
            for (int id : {5, 6, 8, 9, 14, 16})
            {
                TiXmlElement element("Achievement");
                element.SetAttribute("intermediate", 1);
                AchievementPtr achievement(new Achievement());
                achievement->Read(id, &element);
                player.achievements[id] = achievement;
            }
            screen->AcceptMessage(Message("Reload"));
            ISpyField& scene = *screen->GetField();
            ASSERT_LT(0, scene.toFindCount);
            scene.foundCount = c.allFound ? scene.toFindCount : 0;
            scene.noHintUsed = c.noHint;
            screen->mode = c.mode;
            screen->GetTimer().remaining = c.remaining;
            screen->FinishLevel(false, true);
            const int level = info->getLocalInt("AbsoluteLevelNumber", 0) - 1;
            EXPECT_EQ(statistics ? c.withStatistics : c.withoutStatistics,
                      PlayerStatistics::Global().GetLevelStat(level).GetValue("Achievements"));
            EXPECT_EQ("stages per one game session_1", PlayerStatistics::Global().values.getString("Achievements", ""));
        }
    info->SetStatisticsEnabled(false);
    PlayerStatistics::Global() = PlayerStatistics();
}
} // namespace

namespace
{
// Things close together, found by presses 0.4 s apart as the system gives them: every second
// press of two near ones comes as a double click, and its release is not told; a thing just found
// swells over its neighbour as it pops. Every press finds its thing.
class QuickFindsTest : public ScreenTest
{
};

TEST_F(QuickFindsTest, PressesAFewTenthsApartFindEveryThing)
{
    items.clear();
    for (int i = 0; i < 6; ++i)
        items.push_back({"q" + std::to_string(i), "Thing" + std::to_string(i), "", 200 + 22 * i, 300});
    WriteLevel("reef", items);
    SetParameters(6, 10, 0);
    // A player past the tutorial's levels.
    info->setLocalInt("AbsoluteLevelNumber", 4);
    screen->AcceptMessage(Message("Reload"));
    Run(1.0f);
    ASSERT_EQ(6, screen->GetField()->toFindCount);
    // From the topmost down: each press lands where the thing found before it swells.
    for (int i = 5; i >= 0; --i)
    {
        const IPoint at(items[static_cast<size_t>(i)].x, items[static_cast<size_t>(i)].y);
        const int found = screen->GetField()->foundCount;
        if (i % 2 == 1)
        {
            screen->MouseDown(at);
            Run(0.1f);
            screen->MouseUp(at);
        }
        else
            screen->MouseDoubleClick(at);
        EXPECT_EQ(found + 1, screen->GetField()->foundCount) << items[static_cast<size_t>(i)].name;
        Run(0.3f);
    }
    EXPECT_EQ(0, screen->GetField()->missCount);
    EXPECT_FALSE(screen->GetField()->mouseBlocked);
}
} // namespace

// A chosen bonus level ("BonusLevel") replaces the drawn level in the collector's edition (the
// program's edition) and for the publisher "quillomark"; in the common edition it waits.
TEST_F(ScreenTest, AChosenBonusLevelPlaysInTheCollectorsEditionAndForQuillomark)
{
    screen->GetLevelList().variants["bonus_st016"].first = "bonus_st016";
    struct Case
    {
        bool collectors;
        bool globalValue;
        const char* publisher;
        bool bonus;
    } cases[] = {
        {false, false, "", false},
        {true, false, "", true},
        {false, false, "quillomark", true},
        // A global value of the setting's name is not the edition.
        {false, true, "", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.collectors) + " " + c.publisher);
        info->collectorsEdition = c.collectors;
        info->setGlobalBool("isCollectorsEdition", c.globalValue);
        info->setGlobalString("publisher", c.publisher);
        info->setLocalString("BonusLevel", "bonus_st016");
        EXPECT_EQ(c.bonus, screen->ChooseLevelId(0) == "bonus_st016");
        // Without a chosen bonus level the drawn level stays in every edition.
        info->setLocalString("BonusLevel", "");
        EXPECT_NE("bonus_st016", screen->ChooseLevelId(0));
    }
    info->collectorsEdition = false;
    info->setGlobalString("publisher", "");
}
