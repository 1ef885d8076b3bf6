// The play faults of the hidden-object screen: the reward of a settled level kept once, the hint
// delays and the hint button at level load, the item memory dropped by the scene's clear, the
// names of the bottom panel struck out and their slots handed on, an unplayable level left for
// the tank, the lose popup after a lost level, the developer key F8, and the help page.
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "ISpyTestKit.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLabels.h"
#include "ispy/ISpyPopups.h"
#include "ispy/ISpyWidget.h"
#include "ispy/editor/EditRow.h"
#include "render/DrawFunctions.h"
#include "render/Target.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "support/RecordingRenderDevice.h"

#include <tinyxml.h>

#include <algorithm>
#include <functional>
#include <regex>

namespace
{
using ISpyTest::Item;

class PlayFaultsTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        dir.Write("layers.xml", "<Layers><Layer name=\"ISpyLayer\"><Controls/><Script>ISpyLayerHandler</Script></Layer>"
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
        info->setGlobalString("PanelsFilename", "ISpyPanels.xml");
        TestSupport::EnsureLuaState();
        LuaDoString("function ISpyGoToTank(message) WriteMessage('to the tank: ' .. (message:is('AddTankCoins') and "
                    "'AddTankCoins' or 'ISpyFinished') .. ' ' .. message:getIntegerParam()) end");
        LuaDoString("function ISpyLayerHandler(message) if message:is('ISpyLoseLayer', 'Init') then "
                    "WriteMessage('layer: ISpyLoseLayer') end end");
    }
    void TearDown() override
    {
        Core::GetGUIManager().ClearLayers();
        ISpyTest::Fixture::TearDown();
    }

    void MakeScreen(int count, bool withComplexity = true)
    {
        const char* names[] = {"Anchor", "Bottle", "Key", "Compass", "Lantern", "Hook", "Rope", "Bell"};
        items.clear();
        for (int i = 0; i < count; ++i)
            items.push_back({"i" + std::to_string(i + 1), names[i], "", 100 + 100 * i, 500});
        WriteLevel("reef", items, withComplexity);
        SetParameters(count, 10, 0);
        screen = new ISpyWidget("ISpyWidget", nullptr);
        Core::GetGUIManager().getLayer("ISpyLayer")->AddWidget(screen);
    }
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds; t += 0.05f)
            screen->Update(0.05f);
    }
    void PlayToTheEnd()
    {
        screen->AcceptMessage(Message("Reload"));
        for (const Item& item : items)
            screen->MouseDown(IPoint(item.x, item.y));
        Run(1.1f);
    }
    // The statistics screen closed by two clicks and its queued message.
    void CloseStatistics()
    {
        screen->MouseDown(IPoint(512, 384));
        Run(0.1f);
        screen->MouseDown(IPoint(512, 384));
        while (Core::GetMessageManager().HasMessages())
            screen->AcceptMessage(Core::GetMessageManager().PopMessage());
    }
    const Item& ItemNamed(const std::string& name) const
    {
        return *std::find_if(items.begin(), items.end(), [&](const Item& item) { return item.name == name; });
    }

    std::vector<Item> items;
    ISpyWidget* screen = nullptr;
};

TEST_F(PlayFaultsTest, AQuitOnTheStatisticsScreenKeepsTheRewardAndItIsPaidOnce)
{
    MakeScreen(6);
    const int money = info->getLocalInt("Money", 0);
    PlayToTheEnd();
    ASSERT_TRUE(screen->statistics);
    const int total = screen->GetResult().getVariables().getInt("gameTotal");
    ASSERT_GT(total, 0);
    EXPECT_EQ(1, info->getLocalInt("AbsoluteLevelNumber", 0));
    // The game is saved at exit with the statistics screen up: the reward is in the money.
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("SaveISpyInfo"));
    EXPECT_EQ(money + total, info->getLocalInt("Money", 0));
    EXPECT_EQ(0, info->getLocalInt("ISpyRewardDue", 0));
    // Closing the screen afterwards pays nothing more.
    CloseStatistics();
    EXPECT_TRUE(log.Contains("to the tank: AddTankCoins 0"));
    EXPECT_EQ(money + total, info->getLocalInt("Money", 0));
    screen->AcceptMessage(Message("SaveISpyInfo"));
    EXPECT_EQ(money + total, info->getLocalInt("Money", 0));
}

TEST_F(PlayFaultsTest, AClosedStatisticsScreenHandsTheRewardToTheTankOnly)
{
    MakeScreen(6);
    const int money = info->getLocalInt("Money", 0);
    PlayToTheEnd();
    const int total = screen->GetResult().getVariables().getInt("gameTotal");
    TestSupport::LogCapture log;
    CloseStatistics();
    EXPECT_TRUE(log.Contains("to the tank: AddTankCoins " + std::to_string(total)));
    // The coins in the tank book it: neither the next level nor the save adds it again.
    screen->AcceptMessage(Message("SaveISpyInfo"));
    screen->AcceptMessage(Message("Reload"));
    EXPECT_EQ(money, info->getLocalInt("Money", 0));
}

// An int of the player in the saved game's text, or -1.
int SavedInt(const std::string& save, const std::string& name)
{
    std::smatch match;
    const std::regex value("name=\"" + name + "\" type=\"int\" value=\"(-?[0-9]+)\"");
    return std::regex_search(save, match, value) ? std::stoi(match[1]) : -1;
}

// A settled level and its payment exist only in memory: each is saved at once, the settled level
// with its reward due, the payment (sent once the coins lie in the tank) with the coins as money.
TEST_F(PlayFaultsTest, ASettledLevelAndItsPaymentAreSavedAtOnce)
{
    MakeScreen(6);
    dir.Write("user/.keep", "");
    info->setLocalInt("Money", 300);
    const int money = 300;
    PlayToTheEnd();
    ASSERT_TRUE(screen->statistics);
    const int total = screen->GetResult().getVariables().getInt("gameTotal");
    ASSERT_GT(total, 0);
    std::string save = dir.Read("user/GameInfo.xml");
    EXPECT_EQ(1, SavedInt(save, "AbsoluteLevelNumber")) << save;
    EXPECT_EQ(total, SavedInt(save, "ISpyRewardDue"));
    EXPECT_EQ(money, SavedInt(save, "Money"));

    CloseStatistics();
    // The tank holds the level's coins now, not yet collected.
    info->SetUncollectedValues([total](GameInfo::Uncollected& lying) { lying.coins += total; });
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("ReleaseISpyData"));
    EXPECT_TRUE(log.Contains("Game saved (a level's payment)"));
    save = dir.Read("user/GameInfo.xml");
    EXPECT_EQ(0, SavedInt(save, "ISpyRewardDue"));
    EXPECT_EQ(money + total, SavedInt(save, "Money"));
    EXPECT_EQ(money, info->getLocalInt("Money", 0)) << "the coins are collected in the tank";
    info->SetUncollectedValues(nullptr);
}

TEST_F(PlayFaultsTest, TheLevelLoadSetsBothHintDelaysAndReadiesTheHintButton)
{
    MakeScreen(6);
    screen->AcceptMessage(Message("Reload"));
    const ISpyFieldPtr& scene = screen->GetField();
    EXPECT_FLOAT_EQ(40.0f, scene->randomHintDelay);
    EXPECT_FLOAT_EQ(40.0f, scene->randomHintTimer);
    ASSERT_TRUE(scene->hintButton);
    EXPECT_FLOAT_EQ(30.0f, scene->hintButton->refillDuration);
    EXPECT_TRUE(scene->hintButton->ready);
    // A used hint: the button refills; the restart of the level has it ready again.
    scene->hintButton->ready = false;
    scene->hintButton->refillLeft = 12.0f;
    screen->AcceptMessage(Message("RestartLevel"));
    EXPECT_TRUE(screen->GetField()->hintButton->ready);
    EXPECT_FLOAT_EQ(0.0f, screen->GetField()->hintButton->refillLeft);
}

TEST_F(PlayFaultsTest, TheLevelLoadNamesAJustActivatedProfileOnceAndClearsItsFlag)
{
    MakeScreen(6);
    PlayerInfo* player = info->CurrentPlayerInfo();
    ASSERT_TRUE(player);
    info->setGlobalInt("nextUniqueId", 41);
    // A profile from an old save without a unique name, not activated since: left as it is.
    player->setString("uniqueName", "");
    player->activated = false;
    screen->AcceptMessage(Message("Reload"));
    EXPECT_EQ("", player->getString("uniqueName", ""));
    // Made the active one: named at the next level load, the flag cleared, the counter moved once.
    player->activated = true;
    screen->AcceptMessage(Message("Reload"));
    EXPECT_EQ("UN-41", player->getString("uniqueName", ""));
    EXPECT_FALSE(player->activated);
    EXPECT_EQ(42, info->getGlobalInt("nextUniqueId", 0));
    // A named profile keeps its name; the flag is still cleared.
    player->activated = true;
    screen->AcceptMessage(Message("Reload"));
    EXPECT_EQ("UN-41", player->getString("uniqueName", ""));
    EXPECT_FALSE(player->activated);
    EXPECT_EQ(42, info->getGlobalInt("nextUniqueId", 0));
}

TEST_F(PlayFaultsTest, TheScenesClearDropsTheItemMemoryRecords)
{
    MakeScreen(6);
    screen->AcceptMessage(Message("Reload"));
    ISpyField& scene = *screen->GetField();
    EXPECT_FALSE(scene.itemMemory.GetRecords().empty());
    const std::string path = scene.itemMemory.GetPath();
    scene.Clear();
    EXPECT_TRUE(scene.itemMemory.GetRecords().empty());
    EXPECT_EQ(path, scene.itemMemory.GetPath());
}

TEST_F(PlayFaultsTest, AFoundNameIsStruckOutAndItsSlotGoesToAWaitingThing)
{
    MakeScreen(8);
    screen->AcceptMessage(Message("Reload"));
    ISpyField& scene = *screen->GetField();
    ASSERT_EQ(6u, scene.panel.size());
    ASSERT_EQ(2u, scene.waiting.size());
    const std::string name = scene.panel.front()->name;
    TestSupport::LogCapture log;
    const ISpyStringStripePtr stripe = ISpyScene::stripes[name];
    ASSERT_TRUE(stripe);
    screen->MouseDown(IPoint(ItemNamed(name).x, ItemNamed(name).y));
    // The name is struck out as the item flies off (one second), fades (half a second), and
    // then a waiting thing takes its slot.
    bool struck = false;
    for (int frame = 0; frame < 100 && scene.panel.front()->name == name; ++frame)
    {
        scene.Update(0.05f);
        scene.DrawItemList();
        struck = struck || stripe->state == 1;
    }
    EXPECT_TRUE(struck);
    EXPECT_TRUE(log.Contains("ISpy: the name " + name + " is struck out"));
    EXPECT_TRUE(ISpyScene::itemStrings[name]->found);
    EXPECT_TRUE(ISpyScene::itemStrings[name]->leaving);
    EXPECT_EQ(4, stripe->state);
    EXPECT_NE(name, scene.panel.front()->name);
    EXPECT_EQ(6u, scene.panel.size());
    EXPECT_EQ(1u, scene.waiting.size());
}

TEST_F(PlayFaultsTest, WithNothingWaitingAStruckNameKeepsItsSlot)
{
    MakeScreen(6);
    screen->AcceptMessage(Message("Reload"));
    ISpyField& scene = *screen->GetField();
    ASSERT_TRUE(scene.waiting.empty());
    const std::string name = scene.panel.front()->name;
    screen->MouseDown(IPoint(ItemNamed(name).x, ItemNamed(name).y));
    for (int frame = 0; frame < 60; ++frame)
    {
        scene.Update(0.05f);
        scene.DrawItemList();
    }
    EXPECT_EQ(2, ISpyScene::stripes[name]->state);
    EXPECT_FALSE(ISpyScene::itemStrings[name]->leaving);
    EXPECT_EQ(name, scene.panel.front()->name);
}

TEST_F(PlayFaultsTest, ALevelWithoutItsComplexityFileLeavesForTheTank)
{
    MakeScreen(6, false);
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("Reload"));
    EXPECT_TRUE(log.Contains("the complexity file"));
    EXPECT_TRUE(log.Contains("ISpy: the level reef cannot be played; back to the tank"));
    EXPECT_FALSE(log.Contains("to the tank: "));
    Run(0.05f);
    EXPECT_TRUE(log.Contains("to the tank: ISpyFinished 0"));
    EXPECT_FALSE(screen->leaveUnplayable);
}

TEST_F(PlayFaultsTest, ClosingTheStatisticsOfALostLevelOpensTheLosePopup)
{
    MakeScreen(6);
    screen->AcceptMessage(Message("Reload"));
    screen->MouseDown(IPoint(items[0].x, items[0].y));
    screen->GetTimer().remaining = 0.01f;
    Run(0.8f);
    ASSERT_TRUE(screen->statistics);
    TestSupport::LogCapture log;
    CloseStatistics();
    EXPECT_TRUE(log.Contains("layer: ISpyLoseLayer"));
    EXPECT_FALSE(log.Contains("to the tank: "));
    EXPECT_FALSE(screen->statistics);
    // Leaving by the popup pays the lost level's reward as coins; playing on keeps it instead.
    const int due = info->getLocalInt("ISpyRewardDue", 0);
    EXPECT_EQ(screen->GetResult().getVariables().getInt("gameTotal"), due);
    Message exit("FromGameToTank");
    exit.getVariables().setString("ExitToTankType", "lose");
    screen->AcceptMessage(exit);
    EXPECT_TRUE(log.Contains("to the tank: AddTankCoins " + std::to_string(due)));
}

TEST_F(PlayFaultsTest, F8SwitchesBetweenTheEditorAndDesignerMode)
{
    // The editor's settings: one top cell and one type of properties.
    dir.Write("ISpySettings.xml", "<ISpySettings><Editor><cell top=\"true\" command=\"save\" x=\"1\" y=\"1\"/>"
                                  "<Types><Type name=\"General\"><item name=\"x\" type=\"int\" value=\"0\"/></Type>"
                                  "</Types></Editor></ISpySettings>");
    MakeScreen(6);
    info->setGlobalBool("devMode", true);
    info->setGlobalBool("DevMode", false);
    screen->AcceptMessage(Message("Reload"));
    // F2: the editor on a normal level; F8 from there: designer mode, the editor left.
    screen->AcceptMessage(Message("KeyPress", std::string("-113")));
    EXPECT_TRUE(screen->GetField()->IsEditorMode());
    screen->AcceptMessage(Message("KeyPress", std::string("-119")));
    EXPECT_EQ(6, screen->GetMode());
    EXPECT_FALSE(screen->GetField()->IsEditorMode());
    EXPECT_FALSE(screen->editorReturn);
    // F8 in designer mode goes back to the editor, with the editor's cells, though the editor
    // switch is off while the new scene is made.
    ASSERT_FALSE(ISpyEditorTypes::Table().empty());
    ASSERT_FALSE(info->getGlobalBool("DevMode", false));
    screen->AcceptMessage(Message("KeyPress", std::string("-119")));
    EXPECT_TRUE(screen->GetField()->IsEditorMode());
    EXPECT_TRUE(screen->editorReturn);
    EXPECT_FALSE(screen->GetField()->topCells.empty());
    info->setGlobalBool("devMode", false);
    info->setGlobalBool("DevMode", false);
}
TEST_F(PlayFaultsTest, EscapeInTheEditorOpensNoGameMenu)
{
    MakeScreen(6);
    screen->AcceptMessage(Message("Reload"));
    while (Core::GetMessageManager().HasMessages())
        Core::GetMessageManager().PopMessage();
    // In play Escape asks for the game menu.
    screen->AcceptMessage(Message("Escape"));
    ASSERT_TRUE(Core::GetMessageManager().HasMessages());
    EXPECT_TRUE(Core::GetMessageManager().PopMessage().is("GameMenuPopupLayer", "Init"));
    while (Core::GetMessageManager().HasMessages())
        Core::GetMessageManager().PopMessage();
    info->setGlobalBool("devMode", true);
    screen->AcceptMessage(Message("KeyPress", std::string("-113")));
    ASSERT_TRUE(screen->GetField()->IsEditorMode());
    while (Core::GetMessageManager().HasMessages())
        Core::GetMessageManager().PopMessage();
    screen->AcceptMessage(Message("Escape"));
    bool menu = false;
    while (Core::GetMessageManager().HasMessages())
        menu = menu || Core::GetMessageManager().PopMessage().is("GameMenuPopupLayer", "Init");
    EXPECT_FALSE(menu);
    info->setGlobalBool("devMode", false);
}

TEST_F(PlayFaultsTest, AnEditorOpenAtExitGivesTheEditorSwitchBackBeforeTheSave)
{
    MakeScreen(6);
    info->setGlobalBool("devMode", true);
    info->setGlobalBool("DevMode", false);
    screen->AcceptMessage(Message("Reload"));
    screen->AcceptMessage(Message("KeyPress", std::string("-113")));
    ASSERT_TRUE(screen->GetField()->IsEditorMode());
    Run(0.1f);
    ASSERT_TRUE(info->getGlobalBool("DevMode", false));
    screen->AcceptMessage(Message("SaveISpyInfo"));
    EXPECT_FALSE(info->getGlobalBool("DevMode", true));
    info->setGlobalBool("devMode", false);
}
namespace
{
// A device whose render targets are real objects, counted while they live.
class TargetCountingDevice final : public TestSupport::RecordingRenderDevice
{
  public:
    Render::Target* CreateRenderTarget(int width, int height, bool, bool, bool, int) override
    {
        ++alive;
        return new Render::Target(width, height);
    }
    void DeleteRenderTarget(Render::Target*& target) override
    {
        if (target)
            --alive;
        delete target;
        target = nullptr;
    }
    int alive = 0;
};
} // namespace

// The game menu's aquarium target goes with the menu, and a second opening replaces it.
TEST_F(PlayFaultsTest, TheGameMenuFreesItsAquariumTarget)
{
    MakeScreen(6);
    dir.Write("Popups.xml",
              "<Popups><GameMenuPopup><Aquarium x=\"424\" y=\"508\"/>"
              "<FishClipping x=\"424\" y=\"508\" width=\"176\" height=\"112\"/></GameMenuPopup></Popups>");
    info->setGlobalString("PopupsFilename", "Popups.xml");
    TargetCountingDevice counting;
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = &counting;
    {
        GameMenuPopupWidget menu("GameMenuPopupWidget", nullptr);
        Message init("GameMenuPopupLayer", std::string("Init"));
        init.getVariables().setString("name", "GameMenuPopup");
        menu.Load(init);
        menu.Load(init);
        EXPECT_EQ(1, counting.alive);
    }
    EXPECT_EQ(0, counting.alive);
    Render::device = previous;
}

TEST_F(PlayFaultsTest, TheGameMenuReadsItsAquariumFromThePopupsFile)
{
    MakeScreen(6);
    dir.Write("Popups.xml",
              "<Popups><GameMenuPopup><Aquarium x=\"424\" y=\"508\"/>"
              "<AquariumGrass name=\"grass\" texture=\"tex_grass\" x=\"8\" y=\"2\"/>"
              "<OrangeFish><Direction x=\"1\" y=\"0\" z=\"2\"/><Position x=\"470\" y=\"570\" z=\"5\"/></OrangeFish>"
              "<BlueFish><Direction x=\"-1\"/><Position x=\"550\" y=\"560\" z=\"3\"/></BlueFish>"
              "<image textureId=\"tex_back\" x=\"10\" y=\"20\"/><image textureId=\"tex_back\" x=\"30\" y=\"40\"/>"
              "<FishClipping x=\"424\" y=\"508\" width=\"176\" height=\"112\"/></GameMenuPopup></Popups>");
    info->setGlobalString("PopupsFilename", "Popups.xml");
    AddTexture("tex_grass", 48, 64);
    AddTexture("GameMenuAquariumBack", 176, 112);
    GameMenuPopupWidget menu("GameMenuPopupWidget", nullptr);
    Message init("GameMenuPopupLayer", std::string("Init"));
    init.getVariables().setString("name", "GameMenuPopup");
    TestSupport::LogCapture log;
    menu.AcceptMessage(init);
    EXPECT_TRUE(log.Contains("ISpy: the game menu opens"));
    EXPECT_FALSE(log.Contains("GameMenuAquariumBack"));
    EXPECT_TRUE(menu.back);
    EXPECT_EQ(FPoint(424.0f, 508.0f), menu.aquariumPosition);
    ASSERT_TRUE(menu.grass);
    EXPECT_EQ(FPoint(432.0f, 510.0f), menu.grass->position);
    // The depth of both directions is turned round; a missing component reads 0.
    EXPECT_FLOAT_EQ(-2.0f, menu.orangeDirection.z);
    EXPECT_FLOAT_EQ(5.0f, menu.orangePosition.z);
    EXPECT_FLOAT_EQ(-1.0f, menu.blueDirection.x);
    EXPECT_FLOAT_EQ(0.0f, menu.blueDirection.y);
    EXPECT_EQ(2u, menu.images.size());
    EXPECT_FLOAT_EQ(30.0f, menu.images[1].x);
    EXPECT_EQ(176, menu.fishClip[2]);
    EXPECT_EQ(112, menu.fishClip[3]);
    EXPECT_TRUE(menu.fishPending);
    // A second "Init" while it is open changes nothing.
    menu.images.clear();
    menu.AcceptMessage(init);
    EXPECT_TRUE(menu.images.empty());
}

// A level with "needComplex" has its complexity file computed when the level list is read: into
// the user folder, never over the data's copy, and the level reads the computed copy first.
TEST_F(PlayFaultsTest, AComputedComplexityFileGoesToTheUserFolderAndTheDataCopyStaysAsShipped)
{
    dir.Write("Levels.xml", "<Levels><LevelMap><level id=\"reef\" path=\"ISpy/Levels/reef.xml\" soundFile=\"\" "
                            "musicFile=\"Theme\" needComplex=\"true\"/></LevelMap><LevelVariant/></Levels>");
    TestSupport::LogCapture log;
    MakeScreen(6);
    const std::string shipped = "ISpy/Levels/complex/reef_complex.xml";
    const std::string computed = "user/ISpy/Levels/complex/reef_complex.xml";
    EXPECT_TRUE(log.Contains("CalcObjectComplexes file: ISpy/Levels/reef.xml"));
    EXPECT_EQ(ISpyTest::ComplexXml(items), dir.Read(shipped));
    ASSERT_TRUE(FileExists(dir.Path() + "/" + computed));
    EXPECT_NE(std::string::npos, dir.Read(computed).find("<Sprite name=\"i1\""));
    // Without the data's copy the level plays on the computed one.
    ASSERT_EQ(0, std::remove((dir.Path() + "/" + shipped).c_str()));
    screen->AcceptMessage(Message("Reload"));
    EXPECT_FALSE(log.Contains("cannot be read"));
    EXPECT_FALSE(log.Contains("cannot be played"));
    EXPECT_EQ(6u, screen->GetField()->toFind.size());
}

TEST_F(PlayFaultsTest, AnUnreadableComputedComplexityFileLeavesTheDataCopyToServe)
{
    MakeScreen(6);
    dir.Write("user/ISpy/Levels/complex/reef_complex.xml", "<root><Sprite");
    TestSupport::LogCapture log;
    screen->AcceptMessage(Message("Reload"));
    EXPECT_TRUE(log.Contains("the computed complexity file " + dir.Path() +
                             "/user/ISpy/Levels/complex/reef_complex.xml cannot be read; the data's "
                             "ISpy/Levels/complex/reef_complex.xml serves", Log::LEVEL_ERROR));
    EXPECT_FALSE(log.Contains("cannot be played"));
    EXPECT_EQ(6u, screen->GetField()->toFind.size());
}

// A profile saved while a level's reward was due, by a game that then ended without its exit: the
// next game's start puts the reward into the money and shells, once.
TEST_F(PlayFaultsTest, ARewardLeftDueInTheProfileIsKeptWhenTheGameStarts)
{
    const int money = info->getLocalInt("Money", 0);
    const int shells = info->getLocalInt("Shells", 0);
    info->setLocalInt("ISpyRewardDue", 120);
    info->setLocalInt("ISpyShellsDue", 2);
    TestSupport::LogCapture log;
    ISpyKeepDueReward(*info, "the game starts");
    EXPECT_EQ(money + 120, info->getLocalInt("Money", 0));
    EXPECT_EQ(shells + 2, info->getLocalInt("Shells", 0));
    EXPECT_EQ(0, info->getLocalInt("ISpyRewardDue", 0));
    EXPECT_EQ(0, info->getLocalInt("ISpyShellsDue", 0));
    EXPECT_TRUE(log.Contains("ISpy: the level's reward of 120 coins and 2 shells is kept (the game starts), money now " +
                             std::to_string(money + 120)));
    ISpyKeepDueReward(*info, "the game starts");
    EXPECT_EQ(money + 120, info->getLocalInt("Money", 0));
}
} // namespace

namespace
{
using HelpWidgetTest = ISpyTest::Fixture;

std::vector<std::string> TakeQueued()
{
    std::vector<std::string> names;
    while (Core::GetMessageManager().HasMessages())
        names.push_back(Core::GetMessageManager().PopMessage().getPublisher());
    return names;
}

// The help page waits for its layer's opening message, then closes once on F1, a release or a
// double click, each time asking the layer's script to take it away.
TEST_F(HelpWidgetTest, TheHelpOpensOnItsLayersMessageAndClosesOnF1OrAClick)
{
    TakeQueued();
    ISpyHelpWidget help("ISpyHelpWidget", nullptr);
    const Message f1("KeyPress", std::string("-112"));
    help.AcceptMessage(f1);
    help.MouseUp(IPoint(500, 400));
    EXPECT_FALSE(help.shown);
    EXPECT_TRUE(TakeQueued().empty());

    struct Case
    {
        const char* what;
        std::function<void(ISpyHelpWidget&)> close;
        bool closes;
    } cases[] = {
        {"F1", [&f1](ISpyHelpWidget& w) { w.AcceptMessage(f1); }, true},
        {"release", [](ISpyHelpWidget& w) { w.MouseUp(IPoint(10, 10)); }, true},
        {"double click", [](ISpyHelpWidget& w) { w.MouseDoubleClick(IPoint(10, 10)); }, true},
        {"another key", [](ISpyHelpWidget& w) { w.AcceptMessage(Message("KeyPress", std::string("-113"))); }, false},
        {"a second opening", [](ISpyHelpWidget& w) { w.AcceptMessage(Message("ISpyHelpLayer", std::string("Init"))); },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        help.AcceptMessage(Message("ISpyHelpLayer", std::string("Init")));
        ASSERT_TRUE(help.shown);
        EXPECT_FALSE(help.MouseDown(IPoint(10, 10)));
        c.close(help);
        EXPECT_EQ(!c.closes, help.shown);
        EXPECT_EQ(c.closes ? std::vector<std::string>{"CloseHelp"} : std::vector<std::string>{}, TakeQueued());
        if (help.shown)
            help.CloseHelp();
        TakeQueued();
    }
}

// The page dims the whole design screen, then prints the help 20 pixels in from the left and
// below the top.
TEST_F(HelpWidgetTest, ThePageCoversTheScreenUnderTheHelpText)
{
    TestSupport::RecordingRenderDevice recorder;
    Render::device = &recorder;
    WidgetTest::AddFixedFont("HelpFont");
    Core::ResourceRegistry::Instance().AddText("ISPY_HELP", TText("Find", "font=HelpFont align=left"));
    ISpyHelpWidget help("ISpyHelpWidget", nullptr);
    help.DrawTree();
    ASSERT_GE(recorder.Draws().size(), 2u);
    const auto& cover = recorder.Draws().front();
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Render::Vertex& v : cover.vertices)
    {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(0.0f, minX);
    EXPECT_FLOAT_EQ(1024.0f, maxX);
    EXPECT_FLOAT_EQ(0.0f, minY);
    EXPECT_FLOAT_EQ(768.0f, maxY);
    // The text's glyphs start at x 20 and stand below y = screen height - 20.
    const auto& text = recorder.Draws().back();
    float left = 1e9f, top = -1e9f;
    for (const Render::Vertex& v : text.vertices)
    {
        left = std::min(left, v.x * text.world.m[0] + text.world.m[12]);
        top = std::max(top, v.y * text.world.m[5] + text.world.m[13]);
    }
    EXPECT_NEAR(20.0f, left, 1.0f);
    EXPECT_LE(top, static_cast<float>(recorder.GetScreenHeight() - 20) + 0.5f);
    Render::ClearFonts();
    Render::device = nullptr;
}

// The page is drawn in the colour that is current, which the widget's own colour tints: the one
// its layer's file gives it or one set on it. The help text over the page keeps the colour that
// stood before the widget's tint.
TEST_F(HelpWidgetTest, ThePageIsDrawnInTheCurrentColourTheTextOverItUntinted)
{
    TestSupport::RecordingRenderDevice recorder;
    Render::device = &recorder;
    WidgetTest::AddFixedFont("HelpFont");
    Core::ResourceRegistry::Instance().AddText("ISPY_HELP", TText("Find", "font=HelpFont align=left"));
    TiXmlElement element("ISpyHelpWidget");
    TiXmlElement colour("color");
    colour.SetAttribute("r", 4);
    colour.SetAttribute("g", 14);
    colour.SetAttribute("b", 26);
    colour.SetAttribute("a", 200);
    element.InsertEndChild(colour);
    const Color layer(200, 100, 50, 255);
    struct Case
    {
        const char* what;
        const TiXmlElement* element;
        bool setColour;
        Color page;
    };
    const Case cases[] = {{"no colour of its own", nullptr, false, layer},
                          {"the layer file's colour", &element, false, Color(3, 5, 5, 200)},
                          {"a colour set on it", nullptr, true, Color(200, 100, 0, 255)}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ISpyHelpWidget help("ISpyHelpWidget", c.element);
        if (c.setColour)
            help.setColor(Color(255, 255, 0, 255));
        const size_t before = recorder.Draws().size();
        const size_t depth = Render::GetColorStackDepth();
        Render::BeginColor(layer);
        help.DrawTree();
        Render::EndColor();
        EXPECT_EQ(depth, Render::GetColorStackDepth());
        ASSERT_GE(recorder.Draws().size(), before + 2);
        EXPECT_EQ(c.page, Color(recorder.Draws()[before].color)) << "the page";
        EXPECT_EQ(layer, Color(recorder.Draws().back().color)) << "the text";
    }
    Render::ClearFonts();
    Render::device = nullptr;
}
} // namespace
