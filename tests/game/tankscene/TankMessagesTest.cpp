/*
 * Sends named messages to a Tank and checks what follows: new coins, shells, stars and fish, the
 * tank's state and the player's state text, script calls, screen messages and changes in the
 * records. Some effects come at once, others in a later Update, so several tests run updates
 * between the message and the check. Screen messages and the items' log pile up until they are
 * emptied, which is why tests clear them right before the step they measure. Bought tanks and
 * backgrounds are handed over through fields of info, which the tank empties when it takes them.
 */
#include "Core/math/SmoothChangable.h"
#include "game/data/Achievement.h"
#include "game/data/PlayerStatistics.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/TankBackground.h"
#include "game/tankscene/Tank.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/TankSceneTestKit.h"
#include "game/tankscene/XpStar.h"
#include "support/TempDir.h"

#include <algorithm>
#include <tinyxml.h>

#include <fstream>
#include <numeric>

using namespace TankSceneTest;

namespace
{
// Adds a reader of the collectibles' values to the shared fixture.
class TankMessagesTest : public Fixture
{
  protected:
    // Collects the values in the order of the tank's item list. The cast is unchecked, so type has
    // to name items that are TankCoin objects; the tests pass "tankCoin", "tankShell" and
    // "xpStar".
    std::vector<int> Values(const std::string& type)
    {
        std::vector<int> values;
        for (const BaseTankItemPtr& item : tank->GetItems())
            if (item->GetType() == type)
                values.push_back(static_cast<TankCoin*>(item.get())->GetValue());
        return values;
    }
};
} // namespace

TEST(TankSplitTest, AmountsSplitIntoRoundPiecesThatAddUp)
{
    struct Case
    {
        int amount;
        int count;
        std::vector<int> pieces;
    };
    // Pieces are multiples of 5 near amount / count, and the last one takes the rest: 100 over 3
    // is about 33, so 35, 35 and 30 remain. The count is a goal, not a promise: 7 over 1 gives 5
    // and 2, and 10 over 3 gives just two fives. Amounts below 5 stay whole, a count of 0 still
    // gives one piece, and zero or negative amounts give none.
    const Case cases[] = {
        {100, 3, {35, 35, 30}},
        {100, 4, {25, 25, 25, 25}},
        {1000, 3, {335, 335, 330}},
        {7, 1, {5, 2}},
        {10, 2, {5, 5}},
        {1000, 4, {250, 250, 250, 250}},
        {3, 1, {3}},
        {1, 1, {1}},
        {0, 3, {}},
        {-5, 2, {}},
        {30, 3, {10, 10, 10}},
        {10, 3, {5, 5}},
        {2, 0, {2}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tank::SplitAmount(c.amount, c.count), c.pieces) << c.amount << " over " << c.count;
}

TEST_F(TankMessagesTest, SmallAmountsOfMoneyMakeOneCoinWithoutDividingByZero)
{
    for (int amount : {1, 2, 3})
    {
        // Coins of earlier messages stay in the tank, so it is emptied before each amount.
        tank->ClearContents();
        tank->AcceptMessage(Message("AddTankCoins", amount));
        EXPECT_EQ(Values("tankCoin"), std::vector<int>{amount}) << amount;
    }
    tank->ClearContents();
    tank->AcceptMessage(Message("AddTankCoins", 10));
    EXPECT_EQ(Values("tankCoin"), (std::vector<int>{5, 5}));
    tank->ClearContents();
    tank->AcceptMessage(Message("AddTankCoins", 1000));
    // The number of coins for a large amount is not fixed, so both the split over three and the
    // split over four are accepted.
    const std::vector<int> big = Values("tankCoin");
    EXPECT_TRUE(big == (std::vector<int>{335, 335, 330}) || big == (std::vector<int>{250, 250, 250, 250}));
}

TEST_F(TankMessagesTest, CoinsBringTheirShellsAndShellsStartAtTheScreenCentre)
{
    Message coins("AddTankCoins", 20);
    // The shells travel as a variable of the coin message, and each shell is worth 1.
    coins.getVariables().setInt("AddShells", 2);
    tank->AcceptMessage(coins);
    EXPECT_EQ(Values("tankShell"), (std::vector<int>{1, 1}));
    const std::vector<int> coinValues = Values("tankCoin");
    // The sum is checked and not the pieces, since how 20 is split is left open here.
    EXPECT_EQ(std::accumulate(coinValues.begin(), coinValues.end(), 0), 20);
    Message shells("AddShells");
    shells.getVariables().setInt("Shells", 3);
    tank->AcceptMessage(shells);
    // The tank was not cleared, so the two shells that came with the coins count along with the
    // three new ones.
    EXPECT_EQ(Values("tankShell").size(), 5u);
}

TEST_F(TankMessagesTest, StarsFollowTheCountRulesAndTheFirstStarsAreTutorialStars)
{
    // Without a count, 30 becomes three stars of 10. They carry the tutorial indexes 1 to 3, and
    // the player's FirstStars flag is set with them.
    tank->AcceptMessage(Message("AddStar", 30));
    std::vector<int> indexes;
    for (const BaseTankItemPtr& item : tank->GetItems())
        indexes.push_back(static_cast<XpStar*>(item.get())->GetTutorialIndex());
    EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(Values("xpStar"), (std::vector<int>{10, 10, 10}));
    EXPECT_TRUE(info->getLocalBool("FirstStars", false));

    struct Case
    {
        int amount;
        int count;
        std::vector<int> values;
    };
    // An empty list does not mean that no stars come; it marks the row where just their number is
    // checked. 100 over 10 keeps its count with 10 each, but 50 stars would come to 2 each, so the
    // asked count is dropped and five stars appear.
    for (const Case& c : {Case{100, 2, {50, 50}}, Case{100, 10, std::vector<int>(10, 10)}, Case{100, 50, {}}})
    {
        tank->ClearContents();
        Message stars("AddStar", c.amount);
        stars.getVariables().setInt("count", c.count);
        tank->AcceptMessage(stars);
        if (c.values.empty())
            EXPECT_EQ(Values("xpStar").size(), 5u) << "a count too large for the amount gives k stars";
        else
            EXPECT_EQ(Values("xpStar"), c.values) << c.count;
    }
    tank->ClearContents();
    Message waiting("AddStar", 20);
    // Waiting stars are held in the pending items, out of the tank's own list, until LoadTank
    // moves them over.
    waiting.getVariables().setBool("wait", true);
    tank->AcceptMessage(waiting);
    EXPECT_TRUE(tank->GetItems().empty());
    EXPECT_FALSE(tank->GetPendingItems().empty());
    tank->AcceptMessage(Message("LoadTank"));
    EXPECT_TRUE(tank->GetPendingItems().empty());
    EXPECT_FALSE(Values("xpStar").empty());
}

TEST_F(TankMessagesTest, ModeMessagesSetTheStateThePlayersStateTextAndCallTheScripts)
{
    DefineRecordingScripts({"FishEnterInventar", "FishEnterBackgrounds", "FishFromShopToMainMenu",
                            "FishFromMainMenuToShop", "FishClosePanel", "FishRankUp", "FishTakeFood", "NewAchievement",
                            "FishCloseInventar", "FishCloseBackgrounds"});
    struct Case
    {
        Message message;
        int state;
        std::string stateText;
        std::string script;
    };
    // The rows run in order on one tank, mostly as pairs that open a mode and close it again, so
    // each closing starts from the state its partner left. Every closing and "start" lead back to
    // state 4, "normal". Panels and popups share state 0 and call no script when they open; what
    // closes them decides the script, FishRankUp for the rank popup and FishClosePanel for the
    // others.
    const Case cases[] = {
        {Message("designMode", "up"), 1, "inventar", "FishEnterInventar"},
        {Message("OnCloseDesignMode"), 4, "normal", "FishCloseInventar"},
        {Message("BackgroundsPanelButton", "up"), 2, "background", "FishEnterBackgrounds"},
        {Message("closeDesignBackgroundMode", "up"), 4, "normal", "FishCloseBackgrounds"},
        {Message("mainMenu", "up"), 3, "mainMenu", "FishFromShopToMainMenu"},
        {Message("start", "up"), 4, "normal", "FishFromMainMenuToShop"},
        {Message("store", "up"), 0, "panelOnScreen", ""},
        {Message("StoreClosing"), 4, "normal", "FishClosePanel"},
        {Message("RankUpPopupLayer", "Init"), 0, "panelOnScreen", ""},
        {Message("RankUpPopupOk", "up"), 4, "normal", "FishRankUp"},
        {Message("WidgetOnScreen"), 0, "panelOnScreen", ""},
        {Message("Close", "SellFishPopup"), 4, "normal", "FishClosePanel"},
    };
    for (const Case& c : cases)
    {
        // Each row expects just its own script call, so the calls of the row before must not be
        // counted; the functions defined above stay in use.
        DefineRecordingScripts({});
        tank->AcceptMessage(c.message);
        EXPECT_EQ(tank->GetState(), c.state) << c.message.Dump();
        EXPECT_EQ(info->CurrentPlayerInfo()->getString("CurTankState", ""), c.stateText) << c.message.Dump();
        EXPECT_EQ(ScriptCalls(), c.script.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.script})
            << c.message.Dump();
    }
    // Only "up" opens the design mode; other data only reach the items.
    tank->AcceptMessage(Message("mainMenu", "up"));
    AddRecording("bubble", "item", 0.0f);
    log.clear();
    tank->AcceptMessage(Message("designMode", "down"));
    // State 3 is what "mainMenu" set just before: the message with "down" changes nothing in the
    // tank, yet the item receives it with its data.
    EXPECT_EQ(tank->GetState(), 3);
    EXPECT_EQ(log, std::vector<std::string>{"item Message designMode/down"});
}

// The player's numOfTakeItem reaches the script as countGet and numOfGetItem as countTake, while
// the move and sell counters keep their meaning. The script joins countGet, countTake, countMove
// and countSell, so the crossed values read "1,2,3,4"; handed over straight they would read
// "2,1,3,4".
TEST_F(TankMessagesTest, ClosingTheDesignModeHandsTheCountersCrossedOver)
{
    TestSupport::EnsureLuaState();
    {
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        luaL_dostring(CurrentLuaState(), "function FishCloseInventar(v) got = v:getInt('countGet') .. ',' .. "
                                         "v:getInt('countTake') .. ',' .. v:getInt('countMove') .. ',' .. "
                                         "v:getInt('countSell') end");
    }
    PlayerInfo& player = *info->CurrentPlayerInfo();
    player.setInt("numOfTakeItem", 1);
    player.setInt("numOfGetItem", 2);
    player.setInt("numOfMoveItem", 3);
    player.setInt("numOfSellItem", 4);
    tank->AcceptMessage(Message("OnCloseDesignMode"));
    // The script left its result in the global got, which is read under the same lock that guards
    // other use of the Lua state.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    luabind::object got = luabind::globals(CurrentLuaState())["got"];
    ASSERT_EQ(luabind::type(got), LUA_TSTRING);
    EXPECT_EQ(luabind::object_cast<std::string>(got), "1,2,3,4");
    EXPECT_EQ(CountScreen("CalculateParameters"), 1u);
}

TEST_F(TankMessagesTest, SavingConvertsCollectiblesExceptWithNoTurn)
{
    AddRecording("bubble", "item", 0.0f);
    log.clear();
    // Until the star tutorial has been shown, the tutorial stars are collected with every save.
    tank->AcceptMessage(Message("SaveTankInfo", "no_turn"));
    EXPECT_EQ(log, (std::vector<std::string>{"item Message TurnStar/tutorial", "item Message SaveTankInfo/no_turn"}));
    // Once this tutorial is marked as shown, a save with "no_turn" reaches the items as the save
    // alone, without a TurnStar before it.
    info->TutorialSetShow("ThisIsStar", true);
    log.clear();
    tank->AcceptMessage(Message("SaveTankInfo", "no_turn"));
    EXPECT_EQ(log, std::vector<std::string>{"item Message SaveTankInfo/no_turn"});
    log.clear();
    tank->AcceptMessage(Message("SaveTankInfo"));
    // The order is part of the check: the items are told to turn money, food and stars before they
    // hear of the save itself.
    EXPECT_EQ(log, (std::vector<std::string>{"item Message CheckMoney", "item Message TurnFood",
                                             "item Message TurnStar", "item Message SaveTankInfo"}));
}

TEST_F(TankMessagesTest, LyingCoinsArePaidWithOneMoneyText)
{
    // 35, 35 and 30 are the split of 100, so one text has to name the whole sum and not the value
    // of a single coin.
    for (int value : {35, 35, 30})
        tank->AddItem(BaseTankItemPtr(new TankCoin(tank.get(), 500.0f, 300.0f, value, "tankCoin", "")));
    tank->Update(0.0f);
    ScreenMessages().clear();
    tank->AcceptMessage(Message("CheckMoney"));
    int money = 0;
    int texts = 0;
    for (const Message& message : ScreenMessages())
    {
        if (message.is("AddMoneyText"))
        {
            ++texts;
            EXPECT_EQ(message.getVariables().getInt("Money"), 100);
            // The text has a place of its own, away from the coins, which lie at 500, 300.
            EXPECT_EQ(message.getVariables().getFPoint("Position"), FPoint(140.0f, 700.0f));
        }
        // The amounts are added up, so the check holds whether the coins pay one by one or
        // together; just the text has to be single.
        if (message.is("AddMoney"))
            money += message.getIntegerParam();
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(money, 100);
    // A second CheckMoney after the next update must not pay the same coins again.
    ScreenMessages().clear();
    tank->Update(0.0f);
    tank->AcceptMessage(Message("CheckMoney"));
    EXPECT_EQ(CountScreen("AddMoneyText"), 0u);
}

TEST_F(TankMessagesTest, TheStoreBlinksOnlyWhenNoCoinIsLeftToCollect)
{
    // The first message finds an empty tank and makes the store blink; with one coin added, the
    // same message must stay without effect.
    tank->AcceptMessage(Message("CheckTankCoinsForStoreBlink"));
    EXPECT_EQ(CountScreen("BlinkStore"), 1u);
    ScreenMessages().clear();
    tank->AddItem(BaseTankItemPtr(new TankCoin(tank.get(), 500.0f, 300.0f, 5, "tankCoin", "")));
    tank->Update(0.0f);
    tank->AcceptMessage(Message("CheckTankCoinsForStoreBlink"));
    EXPECT_EQ(CountScreen("BlinkStore"), 0u);
}

TEST_F(TankMessagesTest, DeveloperKeysActOnlyInDeveloperMode)
{
    // The key arrives as text holding its decimal code; 56 is the character 8 in ASCII.
    Message eight("KeyPress", "56");
    tank->AcceptMessage(eight);
    EXPECT_TRUE(tank->GetItems().empty());
    info->setGlobalBool("devMode", true);
    tank->AcceptMessage(eight);
    int total = 0;
    for (const BaseTankItemPtr& item : tank->GetItems())
        total += static_cast<TankCoin*>(item.get())->GetValue();
    // The sum is compared because the number of coins for 1000 can differ.
    EXPECT_EQ(total, 1000);
    tank->AcceptMessage(Message("KeyPress", "103"));
    EXPECT_TRUE(Tank::IsDeveloperEditOn());
    EXPECT_TRUE(info->decorationEditMode) << "the decorations' layer editor reads the same switch";
    // Text that is no number is not taken for a key, so the edit switch stays as the last key left
    // it.
    tank->AcceptMessage(Message("KeyPress", "not a number"));
    EXPECT_TRUE(Tank::IsDeveloperEditOn());
}

TEST_F(TankMessagesTest, AMessageWithAMissingVariableIsLoggedAndSkipped)
{
    // Has to exist before the messages are sent, since it is what the log lines are looked up in
    // afterwards.
    TestSupport::LogCapture logs;
    // Scripts build these: a variable of the wrong kind must not throw out of the handler.
    Message shells("AddShells");
    // The variable is there but holds text where a number is read. The second message fails in the
    // same way, with a number where its handler expects another kind.
    shells.getVariables().setString("Shells", "three");
    tank->AcceptMessage(shells);
    Message free("FreeFieldGridPosition");
    free.getVariables().setFloat("position", 1.0f);
    tank->AcceptMessage(free);
    EXPECT_TRUE(logs.Contains("Tank: message \"AddShells\" skipped"));
    EXPECT_TRUE(logs.Contains("Tank: message \"FreeFieldGridPosition\" skipped"));
}

// An offer needs enough play time and an empty link. At 41 minutes (41 * 60 = 2460) the first
// banner is set and the counter becomes 1. At 91 minutes the first link is still there, so nothing
// changes. Once the link is emptied, the next message offers the second banner.
TEST_F(TankMessagesTest, FreeCoinBannersAreOfferedInTurn)
{
    PlayerInfo& player = *info->CurrentPlayerInfo();
    player.totalPlayerTime = 41.0f * 60.0f;
    tank->AcceptMessage(Message("FromGameToTank"));
    EXPECT_EQ(player.getInt("BannerTimeInitiator", 0), 1);
    EXPECT_EQ(player.getString("CurrentFreeCoinLink", ""), "thornvale-2");
    player.totalPlayerTime = 91.0f * 60.0f;
    tank->AcceptMessage(Message("FromGameToTank"));
    EXPECT_EQ(player.getInt("BannerTimeInitiator", 0), 1);
    player.setString("CurrentFreeCoinLink", "");
    // Another message than before: coming back from this game offers a banner just as
    // FromGameToTank does.
    tank->AcceptMessage(Message("ISpyFinished"));
    EXPECT_EQ(player.getInt("BannerTimeInitiator", 0), 2);
    EXPECT_EQ(player.getString("CurrentFreeCoinLink", ""), "skerrowin");
    // One button message for each banner offered, and none for the try that found the link still
    // set.
    EXPECT_EQ(CountScreen("SetFreeCoinButton"), 2u);
}

// A fish bought in the store enters the tank while the cup has room: named after the fish and
// its species, the last one bought, announced to the scripts; the achievement of all species in
// one tank counts its species. A full cup takes no fish, but the tank is saved either way.
TEST_F(TankMessagesTest, ABoughtFishEntersWhileTheCupHasRoomAndCountsItsSpecies)
{
    // The purchases below use species numbers up to 7, so at least eight descriptions must exist;
    // copies of the first fill the list.
    while (info->fishDescriptions.size() < 8)
        info->fishDescriptions.push_back(info->fishDescriptions.front());
    TankInfo& record = Record();
    record.cupLevel = 1;
    // Leaves room for exactly two fish, so the third purchase meets a full cup.
    record.fishCount = record.GetCupLevelValue() - 2;
    auto buy = [&](int species, const std::string& name)
    {
        Message message("StoreBuyButtonPressed");
        message.getVariables().setString("type", "fish");
        message.getVariables().setInt("id", species);
        message.getVariables().setString("fishName", name);
        message.getVariables().setString("sex", "female");
        tank->AcceptMessage(message);
    };
    // Read anew after each purchase, because the tank's item list changes with it.
    auto fishes = [&]
    {
        std::vector<Fish*> out;
        for (const BaseTankItemPtr& item : tank->GetItems())
            if (item->GetType() == "fish")
                out.push_back(static_cast<Fish*>(item.get()));
        return out;
    };
    // All species in one tank: stages at 2, 4 and 100 species.
    TiXmlElement element("Achievement");
    element.SetAttribute("hasStage", 1);
    element.SetAttribute("intermediate", 2);
    element.SetAttribute("advanced", 4);
    element.SetAttribute("expert", 100);
    element.SetAttribute("progress", 0);
    AchievementPtr allSpecies(new Achievement());
    allSpecies->Read(11, &element);
    // Stored under 11, the same number it was read with; the purchases below move its progress
    // through this entry.
    info->CurrentPlayerInfo()->achievements[11] = allSpecies;
    // These statistics are global and outlast the test, so the entry is emptied here and again at
    // the end.
    DataStore& statistics = PlayerStatistics::Global().values;
    statistics.setString("Achievements", "");
    TakeScreenMessages();
    buy(7, "Bubbles");
    // StoreOk comes before the save. A refused purchase sends the save alone, so StoreOk is the
    // sign that the fish was taken.
    EXPECT_EQ((std::vector<std::string>{"StoreOk/up", "SaveTankInfo/no_turn"}), TakeScreenMessages());
    ASSERT_EQ(1u, fishes().size());
    // The fish in the tank is called by its name and species number together, while the scripts'
    // variable keeps the bare name.
    EXPECT_EQ("Bubbles7", fishes()[0]->GetName());
    EXPECT_EQ("Bubbles", info->GetVariable("local:NewFish", ""));
    EXPECT_TRUE(fishes()[0]->IsLastBuy());
    EXPECT_EQ(7, fishes()[0]->GetIndex());
    buy(3, "Finn");
    ASSERT_EQ(2u, fishes().size());
    // The mark of the last purchase moves on: a new fish takes it from the one before.
    EXPECT_FALSE(fishes()[0]->IsLastBuy());
    EXPECT_TRUE(fishes()[1]->IsLastBuy());
    EXPECT_EQ("Finn", info->GetVariable("local:NewFish", ""));
    EXPECT_EQ(record.GetCupLevelValue(), record.fishCount);
    // Two different species reach the intermediate stage, which was set at 2, and the statistics
    // get the entry for that stage.
    EXPECT_EQ(2, allSpecies->GetProgress());
    EXPECT_EQ("all fish in one tank_1", statistics.getString("Achievements", ""));
    TakeScreenMessages();
    // The cup is full.
    buy(2, "Late");
    // Without room there is no StoreOk, and the name variable, the fish and the progress below
    // stay as the second purchase left them.
    EXPECT_EQ((std::vector<std::string>{"SaveTankInfo/no_turn"}), TakeScreenMessages());
    EXPECT_EQ(2u, fishes().size());
    EXPECT_EQ("Finn", info->GetVariable("local:NewFish", ""));
    EXPECT_EQ(2, allSpecies->GetProgress());
    statistics.setString("Achievements", "");
}

namespace
{
// The design panel's inventory as the tank sees it: what it was handed.
class RecordingInventory final : public TankInventory
{
  public:
    void PutInventoryItem(const boost::shared_ptr<BeautyMover>& decoration) override { put.push_back(decoration); }
    // Has nothing to give back, so what the tank hands over stays in put, where the test can count
    // it.
    boost::shared_ptr<BeautyMover> TakeInventoryItem() override { return boost::shared_ptr<BeautyMover>(); }
    std::vector<boost::shared_ptr<BeautyMover>> put;
};
} // namespace

// The decoration the player drags goes from the tank into the design panel; an id that no
// decoration of the tank has moves nothing.
TEST_F(TankMessagesTest, TheDraggedDecorationGoesToTheDesignPanel)
{
    TestSupport::TempDir folder;
    const std::string path = folder.Path() + "/Decorations.xml";
    {
        std::ofstream out(path);
        out << "<Decorations><Shell t='beauty' price='250'/></Decorations>";
    }
    info->decorationsDocument.reset(new Xml::RapidXmlDocument(path));
    info->decorationsRoot = info->decorationsDocument->Root();
    DecorationDescription description;
    description.name = "Shell";
    description.type = "beauty";
    auto shell = boost::make_shared<BeautyMover>(description, "", math::Vector3(100.0f, 0.0f, -500.0f), false, "beauty",
                                                 "Shell", 1.0f, false, false);
    tank->AddItem(shell);
    // Gives the tank an item with a valid id that is not a decoration, for the second id tried
    // below.
    BaseTankItemPtr coin(new TankCoin(tank.get(), 512.0f, 384.0f, 5, "tankCoin", ""));
    tank->AddItem(coin);
    auto inventory = boost::make_shared<RecordingInventory>();
    tank->SetWidgetLink(inventory);
    const size_t before = tank->GetItems().size();
    // Three ways to miss: no id at all, the id of an item that is no decoration, and an id far
    // above the ones in the tank. Each must leave both the panel and the item list alone.
    for (int id : {-1, coin->GetUniqueId(), shell->GetUniqueId() + 1000})
    {
        info->SetPendingDecorationIndex(id);
        tank->AcceptMessage(Message("GiveDecorationToDesignPanel"));
        EXPECT_TRUE(inventory->put.empty()) << id;
        EXPECT_EQ(before, tank->GetItems().size()) << id;
    }
    info->SetPendingDecorationIndex(shell->GetUniqueId());
    tank->AcceptMessage(Message("GiveDecorationToDesignPanel"));
    ASSERT_EQ(1u, inventory->put.size());
    // The panel receives the very object that lay in the tank, not a copy made from its
    // description.
    EXPECT_EQ(shell, inventory->put[0]);
    EXPECT_EQ(before - 1, tank->GetItems().size());
    for (const BaseTankItemPtr& item : tank->GetItems())
        EXPECT_NE(item, BaseTankItemPtr(shell));
    // Puts back -1, which was shown above to move nothing, so no later message finds this
    // decoration pending.
    info->SetPendingDecorationIndex(-1);
}

// A background bought in the store flies into the tank: shown (as the record's preview) and
// given to the items at once, it becomes the tank's own background when its progress reaches 1,
// and the scripts hear "FishBuyNewBackground" then.
// A bought tank flies in while its progress runs; the update that finds it at 1 makes the store's
// tank number current, reloads the tank from that record with the flown-in picture as its
// background, and tells the screen to reset the beauty and to show the tanks' tutorial.
TEST_F(TankMessagesTest, ABoughtTankFliesInAndThenBecomesTheCurrentTank)
{
    PlayerInfo* player = info->CurrentPlayerInfo();
    ASSERT_NE(player, nullptr);
    player->newTankBackground = "Reef";
    player->tanks.push_back(TankInfo(1, "Reef"));
    // Taken after push_back, which may move the records and would leave an earlier pointer
    // dangling.
    const TankInfo* first = player->GetCurrentTankInfo();
    AddRecording("bubble", "old", -100.0f);
    auto picture = boost::make_shared<TankBackground>("Reef", false);
    auto progress = boost::make_shared<SmoothChangable<float>>(0.0f, 1.0f, 0.5f, 0.5f, true);
    progress->ChangeTo(1.0f);
    // The slots are untyped pointers, so the place alone says what each holds: the picture goes
    // into 0 and its progress into 1. Swapped, they would be read as the wrong types.
    info->newTankAppearance[0] = picture;
    info->newTankAppearance[1] = progress;
    // The number counts from 1, so the size of the list names the record just added at its end.
    info->boughtTankNumber = static_cast<int>(player->tanks.size());
    Message bought("StoreBuyButtonPressed");
    bought.getVariables().setString("type", "tank");
    tank->AcceptMessage(bought);
    // The tank has taken over both objects and emptied the slots, so the same purchase cannot be
    // started twice from them.
    for (const boost::shared_ptr<void>& slot : info->newTankAppearance)
        EXPECT_FALSE(slot);
    ScreenMessages().clear();
    tank->Update(0.5f);
    // After 0.5 s the progress is still short of 1: picture, record and items are those of the old
    // tank, and no reset has been sent.
    EXPECT_NE(picture, tank->GetBackground());
    EXPECT_EQ(first, player->GetCurrentTankInfo());
    EXPECT_EQ(1u, tank->GetItems().size());
    EXPECT_EQ(0u, CountScreen("ResetPulchritude"));
    // Brings the time to 1.1 s in all, enough for the progress to reach 1 and the switch to happen
    // within this update.
    tank->Update(0.6f);
    EXPECT_EQ(&player->tanks.back(), player->GetCurrentTankInfo());
    // The new record holds nothing yet: the old tank's items are gone.
    EXPECT_TRUE(tank->GetItems().empty());
    // The picture that flew in is kept as the same object; it is not loaded again by name.
    EXPECT_EQ(picture, tank->GetBackground());
    EXPECT_EQ("Reef", Tank::GetCurrentBackgroundName());
    EXPECT_EQ(1u, CountScreen("ResetPulchritude"));
    // Taking the messages also empties the list, so the count of 0 at the end speaks of the last
    // update alone.
    const std::vector<std::string> shown = TakeScreenMessages();
    EXPECT_EQ(1, std::count(shown.begin(), shown.end(), "ShowTutorial/MyTanks"));
    // The next update leaves the new tank as it is.
    tank->Update(0.1f);
    EXPECT_EQ(picture, tank->GetBackground());
    EXPECT_EQ(0u, CountScreen("ResetPulchritude"));
}

TEST_F(TankMessagesTest, ABoughtBackgroundFliesInAndThenBecomesTheTanksOwn)
{
    DefineRecordingScripts({"FishBuyNewBackground"});
    // Lies in the tank before the purchase, to show that items already there take on the new
    // background's placement height.
    BaseTankItemPtr coin(new TankCoin(tank.get(), 512.0f, 384.0f, 5, "tankCoin", ""));
    tank->AddItem(coin);
    // The record keeps its own background apart from the previewed one; starting without a preview
    // makes the change by the purchase visible.
    Record().background = "WildWest";
    Record().previewBackground.clear();
    auto picture = boost::make_shared<TankBackground>("Reef", false);
    info->newBackground = picture;
    info->newBackgroundFade = boost::make_shared<SmoothChangable<float>>(0.0f, 1.0f, 0.5f, 0.5f, true);
    info->newBackgroundFade->ChangeTo(1.0f);
    Message bought("StoreBuyButtonPressed");
    bought.getVariables().setString("type", "background");
    tank->AcceptMessage(bought);
    // The tank has taken the picture and its fade out of info, as it does with a bought tank.
    EXPECT_FALSE(info->newBackground);
    EXPECT_FALSE(info->newBackgroundFade);
    // From here until the fade ends the two differ: "Reef" is shown as the preview, while the
    // record still owns "WildWest".
    EXPECT_EQ("Reef", Record().GetShownBackground());
    EXPECT_EQ("WildWest", Record().background);
    EXPECT_EQ(info->FindBackground("Reef").allowedPlacementHeight, coin->GetAllowedPlacementHeight());
    ASSERT_FALSE(audio.plays.empty());
    EXPECT_EQ("BackgroundBuy", audio.plays.back().name);
    tank->Update(0.5f);
    // Half a second is not enough for the fade, so neither the tank's picture nor the scripts have
    // followed yet.
    EXPECT_NE(picture, tank->GetBackground());
    EXPECT_TRUE(ScriptCalls().empty());
    tank->Update(0.6f);
    EXPECT_EQ(picture, tank->GetBackground());
    EXPECT_EQ("Reef", Tank::GetCurrentBackgroundName());
    EXPECT_EQ("Reef", Record().background);
    // Now that the record owns "Reef", the preview is emptied; left in place, it would still be
    // shown ahead of a background set later.
    EXPECT_EQ("", Record().previewBackground);
    const std::vector<std::string> calls = ScriptCalls();
    // The script is told exactly once, at the end of the flight and not at the purchase.
    EXPECT_EQ(1, std::count(calls.begin(), calls.end(), "FishBuyNewBackground"));
}
