/*
 * Plays purchases through a store bookmark's buy popup and checks what each one does to the
 * player's coins, shells and purchase log. A test makes a bookmark, fills a StoreContent, adds it
 * as a card, opens the popup on that card and clicks. Some effects are there right after the
 * click; others need the queued messages delivered to the bookmark, or a later answer or drop.
 * Player() and the pending purchase of Tank carry the results between these steps, so tests that
 * loop over cases rebuild the fixture for each case.
 */
#include "SourcePaths.h"
#include "StoreBuyTestKit.h"
#include "game/data/TankInfo.h"
#include "game/widgets/Price.h"
#include "game/widgets/TextPrinter.h"
#include "platform/FileSystemPosix.h"

#include <algorithm>

using namespace StoreBuyTest;

namespace
{
bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// One purchase with the balances before and after it. A refusal has no flag of its own: it is a
// row whose expected balances equal the starting ones.
struct PurchaseCase
{
    const char* label;
    const char* kind;
    const char* id;
    int price;
    // Above zero, the goods are paid in shells and the coin price is not taken: 700 coins or 5
    // shells, bought with 1000 coins and 10 shells, leaves 1000 and 5.
    int shellPrice;
    // Handed to AddContent beside the content; the rows for goods other than fish carry -1.
    int fishSpecies;
    int money;
    int shells;
    int expectedMoney;
    int expectedShells;
};

class StoreBuying : public StoreBuyFixture
{
  protected:
    // Each call makes a separate mover from the description that info holds under this name, so no
    // two cards share one.
    boost::shared_ptr<BeautyMover> Decoration(const std::string& name)
    {
        const bool withPanel = false;
        const DecorationDescription& description = info->GetDecorationDescription(name);
        return boost::shared_ptr<BeautyMover>(new BeautyMover(description, "WildWest", math::Vector3(0, 0, 0), true,
                                                              description.type, name, 1.0f, false, withPanel));
    }

    // Opens the popup on the content and plays the purchase through: the buy button, the posted
    // answers coming back, the install question answered, the tank placing a decoration; then
    // every step that could charge is played a second time.
    void PlayPurchase(const PurchaseCase& row)
    {
        // The bookmark has to exist before AddContent, because the card and the popup used below
        // belong to it.
        MakeBookmark(row.kind);
        StoreContent content;
        content.kind = row.kind;
        content.id = row.id;
        content.price = row.price;
        content.shellPrice = row.shellPrice;
        const std::string kind = row.kind;
        // Only these two kinds put a mover on their card; the others pass an empty pointer.
        const bool decoration = kind == "Plant" || kind == "Beauty";
        const Bookmark::ContentButtonPtr item =
            AddContent(content, row.fishSpecies, decoration ? Decoration(row.id) : boost::shared_ptr<BeautyMover>());
        // Index 0 is the only card added, and it matches the index given to Open.
        bookmark->pendingItem = 0;
        bookmark->buyPopup->Open(item, 0);
        // The second round presses the button on a popup that has already sold or refused, so a
        // charge that depends only on the press would show up as a doubled payment.
        for (int round = 0; round < 2; ++round)
        {
            Click(Popup().buyButton);
            // The queue is emptied into a list first, so the same messages can be delivered twice.
            // Whatever the bookmark posts while handling them stays in the queue and is picked up
            // by the next round.
            std::vector<Message> posted;
            Core::MessageManagerImpl& queue = Core::GetMessageManager();
            while (queue.HasMessages())
                posted.push_back(queue.PopMessage());
            // Each message arrives twice, as a repeated answer would. Those published as
            // PopupGroupLayer are kept from the bookmark.
            for (int delivery = 0; delivery < 2; ++delivery)
                for (const Message& message : posted)
                    if (message.getPublisher() != "PopupGroupLayer")
                        bookmark->AcceptMessage(message);
            // The answer is sent in both rounds and also in the row that is short of coins, so
            // neither a repeated "Ok" nor one that follows a refusal may take money.
            if (kind == "Background")
            {
                Message answer("Close", "InstallNewBackgroundPopup");
                answer.getVariables().setString("result", "Ok");
                bookmark->AcceptMessage(answer);
            }
            // The tank places the decoration it took over, which charges for it.
            if (const boost::shared_ptr<BeautyMover> placed = Tank::GetPendingPurchase().decoration)
            {
                // Going from dragging to normal is the drop, so the order of the two states
                // matters. If the pending purchase still holds the mover in the second round, it
                // is dropped again and must not charge again.
                placed->SetState(BeautyMover::STATE_DRAGGING);
                placed->SetState(BeautyMover::STATE_NORMAL);
            }
        }
    }
};
} // namespace

// Every kind of goods, paid in coins or in shells, with enough and with too little: the payment is
// taken exactly once however often the buy button is pressed and the answers come back; a refusal
// takes nothing, shows its warning and keeps the popup open.
TEST_F(StoreBuying, EveryKindIsPaidExactlyOnceOrRefused)
{
    // The short rows sit close to the limit: 49 coins against 50, 2999 against 3000, 4 shells
    // against 5. Both short shell rows hold enough coins for the coin price (1000 against 700, 500
    // against 100), so they also show that a lack of shells is not made up in coins.
    const PurchaseCase cases[] = {
        {"fish for coins", "Fish", "0", 120, 0, 0, 500, 0, 380, 0},
        {"fish for coins, short", "Fish", "0", 120, 0, 0, 100, 0, 100, 0},
        {"fish for shells", "Fish", "1", 700, 5, 1, 1000, 10, 1000, 5},
        {"fish for shells, short", "Fish", "1", 700, 5, 1, 1000, 4, 1000, 4},
        {"plant for coins", "Plant", "Seaweed", 50, 0, -1, 100, 0, 50, 0},
        {"plant for coins, short", "Plant", "Seaweed", 50, 0, -1, 49, 0, 49, 0},
        {"decoration for shells", "Beauty", "Cactus", 100, 3, -1, 500, 5, 500, 2},
        {"decoration for shells, short", "Beauty", "Cactus", 100, 3, -1, 500, 2, 500, 2},
        {"tank", "Tank", "2", 3000, 0, -1, 5000, 0, 2000, 0},
        {"tank, short", "Tank", "2", 3000, 0, -1, 2999, 0, 2999, 0},
        {"background", "Background", "Reef", 1500, 0, -1, 2000, 0, 500, 0},
        {"background, short", "Background", "Reef", 1500, 0, -1, 1000, 0, 1000, 0},
    };
    for (const PurchaseCase& row : cases)
    {
        SCOPED_TRACE(row.label);
        // The framework has already run SetUp once before the body, so each row first takes down
        // the previous fixture and then builds its own. The last one is left for the framework to
        // take down.
        TearDown();
        SetUp();
        // The tank with id 2 is bought into the record at index 1, so a further record is added
        // before the purchase.
        Player().AddNewTank();
        Player().setInt("Money", row.money);
        Player().setInt("Shells", row.shells);
        PlayPurchase(row);
        EXPECT_EQ(Player().getInt("Money", 0), row.expectedMoney);
        EXPECT_EQ(Player().getInt("Shells", 0), row.expectedShells);
        // This works because every row has a price above zero: 49 coins staying 49 can only mean a
        // refusal, while 50 coins taken from 100 is a sale.
        const bool refused = row.money == row.expectedMoney && row.shells == row.expectedShells;
        if (refused)
        {
            // The warning follows the currency of the goods: a shell price warns about shells even
            // when the player has coins to spare.
            EXPECT_EQ(row.shellPrice > 0 ? Popup().noShellsTimer : Popup().noMoneyTimer, 1.0f);
            // This is the state the popup is in after Open, so neither the refusal nor the second
            // press has started to close it.
            EXPECT_EQ(Popup().GetState(), Bookmark::POPUP_OPENING);
            // Short of coins, the money handler is asked once more; nothing else reaches the tank screen.
            for (const Message& message : TankScreenMessages())
                EXPECT_TRUE(message.is("CheckMoney", "need_echo")) << message.getPublisher();
            // The log is written for completed purchases only, so it tells a sale from a refusal
            // independently of the balances.
            EXPECT_EQ(Player().getString("BetalogPurchased", ""), "");
        }
        else
            EXPECT_NE(Player().getString("BetalogPurchased", ""), "");
    }
}

// Follows one fish from the popup to the message for the tank screen, and checks that the message
// carries what the popup showed.
TEST_F(StoreBuying, FishPurchaseHandsTheFishToTheTankOnceWithItsNameAndSex)
{
    Player().setInt("Money", 500);
    MakeBookmark("Fish");
    AddText("FishNameMale1", "Bubbles");
    AddText("FishNameFemale1", "Pearl");
    // With one name for each sex, the name is settled by the sex the popup picks, and the test can
    // work it out without knowing that pick beforehand.
    info->setGlobalInt("NumberOfMaleFishNames", 1);
    info->setGlobalInt("NumberOfFemaleFishNames", 1);
    StoreContent content;
    content.kind = "Fish";
    content.id = "0";
    content.price = 120;
    const Bookmark::ContentButtonPtr item = AddContent(content, 0);
    bookmark->buyPopup->Open(item, 0);
    // The popup has its sex once it is open, so the expected name is read here, after Open and
    // before the click.
    const std::string name = Popup().sex == "Male" ? "Bubbles" : "Pearl";
    Click(Popup().buyButton);
    // The popup is already closing before the queued message is delivered.
    EXPECT_EQ(Popup().GetState(), Bookmark::POPUP_CLOSING);
    const std::vector<std::string> posted = DeliverQueued();
    EXPECT_EQ(posted, std::vector<std::string>{"StoreBuyFishPopupOk"});
    std::vector<Message> bought;
    for (const Message& message : TankScreenMessages())
        if (message.is("StoreBuyButtonPressed"))
            bought.push_back(message);
    // Stops the test here if the count is wrong, since the next line reads the first element.
    ASSERT_EQ(bought.size(), 1u);
    const VariableSet& v = bought[0].getVariables();
    EXPECT_EQ(v.getString("type"), "fish");
    EXPECT_EQ(v.getInt("id"), 0);
    EXPECT_EQ(v.getString("fishName"), name);
    // The popup holds the sex with a capital letter, while the message carries it in lower case.
    EXPECT_EQ(v.getString("sex"), Popup().sex == "Male" ? "male" : "female");
    EXPECT_EQ(v.getInt("price"), 120);
    EXPECT_EQ(v.getFPoint("pos"), FPoint(0.0f, 150.0f));
    // The player's first fish gives no stars; the purchase log starts without a separator.
    EXPECT_FALSE(Contains(TankScreenNames(), "AddStar"));
    // The first purchase sets this flag. The next test sets it by hand to get past the fish that
    // gives no stars.
    EXPECT_TRUE(info->getLocalBool("FirstStars", false));
    EXPECT_TRUE(Player().fishIsBuyOnce[0]);
    // The log names the fish by its species name, not by the content id "0".
    EXPECT_EQ(Player().getString("BetalogPurchased", ""), "Fish[Guppy]");
    EXPECT_EQ(Player().getString("LastBuyType", ""), "Fish");
}

// Checks both numbers in the star message: the experience value, which comes from the price, and
// the count, which falls as the player's rank rises above the fish's minimum rank.
TEST_F(StoreBuying, SecondFishSendsStarsCountedByTheRankAboveTheFish)
{
    // Rank minus minimum rank gives -2, 4, 5 and 20 over these rows, with counts of 5, 4, 3 and 1.
    // A rank below the minimum therefore gets the most stars.
    const struct
    {
        int rank;
        int minRank;
        int count;
    } cases[] = {{7, 3, 4}, {3, 5, 5}, {20, 0, 1}, {5, 0, 3}};
    for (const auto& row : cases)
    {
        TearDown();
        SetUp();
        // Without this flag the purchase would count as the player's first fish and send no stars.
        info->setLocalBool("FirstStars", true);
        info->setGlobalFloat("FishPriceToExp", 0.25f);
        Player().setInt("Money", 500);
        Player().setInt("Rank", row.rank);
        MakeBookmark("Fish");
        StoreContent content;
        content.kind = "Fish";
        content.id = "0";
        content.price = 50;
        content.minRank = row.minRank;
        bookmark->buyPopup->Open(AddContent(content, 0), 0);
        // The price of 50 times 0.25 is 12.5, shown rounded up to 13. The label text begins with a
        // space.
        EXPECT_EQ(Popup().experienceLabel->text, " 13");
        Click(Popup().buyButton);
        int stars = 0;
        for (const Message& message : TankScreenMessages())
            if (message.is("AddStar"))
            {
                ++stars;
                EXPECT_EQ(message.getIntegerParam(), 13);
                EXPECT_EQ(message.getVariables().getInt("count"), row.count) << "rank " << row.rank;
            }
        // The stars travel as one message with a count inside, not as one message per star.
        EXPECT_EQ(stars, 1);
    }
}

// There are coins enough for the fish in both cases, so only the number of fish in the tank can
// cause the refusal.
TEST_F(StoreBuying, FullTankRefusesTheFishWithTheRightPopup)
{
    for (int fish : {3, 12})
    {
        TearDown();
        SetUp();
        TankInfo* tank = Player().GetCurrentTankInfo();
        ASSERT_NE(tank, nullptr);
        // Two full tanks: 3 fish at cup level 0 lead to the popup about a small tank, 12 fish at
        // cup level 3 to the one about buying a new tank.
        tank->cupLevel = fish == 12 ? 3 : 0;
        tank->fishCount = fish;
        Player().setInt("Money", 500);
        MakeBookmark("Fish");
        StoreContent content;
        content.kind = "Fish";
        content.id = "0";
        content.price = 120;
        bookmark->buyPopup->Open(AddContent(content, 0), 0);
        Click(Popup().buyButton);
        DeliverQueued();
        EXPECT_EQ(opened, std::vector<std::string>{fish == 12 ? "BuyNewTankPopup" : "TankIsVerySmall"});
        EXPECT_EQ(Player().getInt("Money", 0), 500);
        EXPECT_EQ(Popup().GetState(), Bookmark::POPUP_OPENING);
    }
}

// An open request may show the buy popup of a background the player owns already: buying it
// again charges nothing, and the request itself offers to install it instead.
TEST_F(StoreBuying, OwnedBackgroundIsNeverPaidForTwice)
{
    // 5000 coins cover the price of 1500, so an unchanged balance cannot come from a shortage.
    Player().setInt("Money", 5000);
    Player().SetBackgroundBought("Reef");
    MakeBookmark("Background");
    StoreContent content;
    content.kind = "Background";
    content.id = "Reef";
    content.price = 1500;
    const Bookmark::ContentButtonPtr item = AddContent(content);
    bookmark->buyPopup->Open(item, 0);
    Click(Popup().buyButton);
    DeliverQueued();
    EXPECT_EQ(Player().getInt("Money", 0), 5000);
    EXPECT_EQ(Player().getString("BetalogPurchased", ""), "");
    EXPECT_TRUE(opened.empty());

    // The popup is put back to closed so that the request starts from there; the state check at
    // the end then shows that the request did not open it.
    bookmark->buyPopup->SetState(Bookmark::POPUP_CLOSED);
    Message request("StoreLayer", "Open");
    request.getVariables().setString("bookmark", "Background");
    request.getVariables().setString("popup", "StoreBuyBackgroundPopup");
    request.getVariables().setInt("index", 0);
    bookmark->AcceptMessage(request);
    DeliverQueued();
    EXPECT_EQ(opened, std::vector<std::string>{"InstallThisBackgroundPopup"});
    EXPECT_EQ(bookmark->GetBuyPopupState(), Bookmark::POPUP_CLOSED);
    EXPECT_EQ(Player().getInt("Money", 0), 5000);
}

// Cancel turns down the installation, not the purchase: 1500 of the 2000 coins are still taken and
// the background becomes the player's.
TEST_F(StoreBuying, BackgroundDeclinedIsStillBoughtWithItsStarsButNotInstalled)
{
    Player().setInt("Money", 2000);
    MakeBookmark("Background");
    StoreContent content;
    content.kind = "Background";
    content.id = "Reef";
    content.price = 1500;
    bookmark->buyPopup->Open(AddContent(content), 0);
    Click(Popup().buyButton);
    DeliverQueued();
    EXPECT_EQ(opened, std::vector<std::string>{"InstallNewBackgroundPopup"});
    // While the install question is open the popup is not closing yet; the answer below is what
    // starts that.
    EXPECT_NE(Popup().GetState(), Bookmark::POPUP_CLOSING);
    // The answer comes straight to the tank screen and once more through the queue: it counts once.
    Message answer("Close", "InstallNewBackgroundPopup");
    answer.getVariables().setString("result", "Cancel");
    bookmark->AcceptMessage(answer);
    bookmark->AcceptMessage(answer);
    EXPECT_EQ(Player().getInt("Money", 0), 500);
    EXPECT_TRUE(Player().IsBackgroundBought("Reef"));
    EXPECT_FALSE(info->newBackground);
    EXPECT_EQ(Popup().GetState(), Bookmark::POPUP_CLOSING);
    const std::vector<std::string> names = TankScreenNames();
    // The names are collected after both answers, so a count of one shows that the second answer
    // sent nothing more.
    EXPECT_EQ(std::count(names.begin(), names.end(), "AddStar"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "StoreOk up"), 1);
    EXPECT_EQ(Player().getString("BetalogPurchased", ""), "Back[Reef]");
}

TEST_F(StoreBuying, LastTankBoughtAddsANewRecordAndHandsThePictureOver)
{
    Player().AddNewTank();
    Player().setInt("Money", 10000);
    // Only the first tank is owned, which leaves the record at index 1 as the one for sale.
    for (TankInfo& tank : Player().tanks)
        tank.bought = tank.index == 0;
    MakeBookmark("Tank");
    StoreContent content;
    content.kind = "Tank";
    content.id = "2";
    content.price = 3000;
    bookmark->buyPopup->Open(AddContent(content), 0);
    // Taken before the click, because the click itself completes the purchase and changes the
    // list; no queued message has to be delivered.
    const size_t before = Player().tanks.size();
    Click(Popup().buyButton);
    EXPECT_EQ(Player().getInt("Money", 0), 7000);
    EXPECT_TRUE(Player().tanks[1].bought);
    // Buying the last free record appends another unbought one, so the list again ends with a tank
    // that can be sold.
    EXPECT_EQ(Player().tanks.size(), before + 1);
    EXPECT_FALSE(Player().tanks.back().bought);
    EXPECT_TRUE(info->newTankAppearance[0]);
    EXPECT_EQ(info->boughtTankNumber, 2);
    // The same tank goes by different numbers: content id "2" and bought number 2, but record
    // index 1 and "Aquarium1" in the log.
    EXPECT_EQ(Player().getString("BetalogPurchased", ""), "Aquarium1");
    const std::vector<std::string> names = TankScreenNames();
    EXPECT_TRUE(Contains(names, "AddStoreShiftForTank"));
    EXPECT_TRUE(Contains(names, "SaveTankInfo no_turn"));
    EXPECT_EQ(Popup().GetState(), Bookmark::POPUP_CLOSING);
}

TEST_F(StoreBuying, FreeItemsAreNotSoldThroughTheBuyButton)
{
    Player().setInt("Money", 500);
    MakeBookmark("Plant");
    StoreContent content;
    content.kind = "Plant";
    content.id = "Seaweed";
    content.price = 50;
    const Bookmark::ContentButtonPtr item = AddContent(content);
    // Free is a mark on the card, not on the content, which keeps its price of 50. The player
    // could pay it, so the untouched 500 coins come from the mark alone.
    item->isFree = true;
    bookmark->buyPopup->Open(item, 0);
    Click(Popup().buyButton);
    EXPECT_EQ(Player().getInt("Money", 0), 500);
    EXPECT_FALSE(Tank::GetPendingPurchase().decoration);
    EXPECT_TRUE(TankScreenMessages().empty());
}

TEST_F(StoreBuying, RemoveBuyPopupsClosesAnOpenPopupAtOnceButLetsAClosingOneFinish)
{
    MakeBookmark("Beauty");
    StoreContent content;
    content.kind = "Beauty";
    content.id = "Shell";
    bookmark->buyPopup->Open(AddContent(content), 0);
    bookmark->AcceptMessage(Message("RemoveBuyPopups"));
    EXPECT_EQ(bookmark->GetBuyPopupState(), Bookmark::POPUP_CLOSED);

    // Reopens the card added above; the bookmark keeps its cards after the popup has closed.
    bookmark->buyPopup->Open(bookmark->contents[0], 0);
    Click(Popup().noButton);
    EXPECT_EQ(DeliverQueued(), std::vector<std::string>{"StoreBuyBeautyPopupNo"});
    EXPECT_EQ(bookmark->GetBuyPopupState(), Bookmark::POPUP_CLOSING);
    // The popup is already on its way out, so the request leaves its state alone instead of
    // cutting it to closed.
    bookmark->AcceptMessage(Message("RemoveBuyPopups"));
    EXPECT_EQ(bookmark->GetBuyPopupState(), Bookmark::POPUP_CLOSING);
    // Deactivating the bookmark closes an open popup at once.
    bookmark->buyPopup->Open(bookmark->contents[0], 0);
    bookmark->SetActive(false);
    EXPECT_EQ(bookmark->GetBuyPopupState(), Bookmark::POPUP_CLOSED);
}

// With the game's own tables: at rank 7 the tanks tab offers tanks 5 to 8 past the four of the
// tank table, at prices carried on from it. Tank 5 bought is saved at once with the coins paid,
// and a game that ends without its exit save starts again with both.
TEST_F(StoreBuying, AFifthTankBoughtAtRankSevenIsKeptWithItsPriceAfterARestart)
{
    const std::string data = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";
    // A new GameInfo takes the place of the fixture's, so the tables come from the game's data
    // folder. Prepare and SetDataFolder come before Load, which reads from that folder.
    info.reset(new GameInfo());
    Prepare(*info);
    info->SetDataFolder(data);
    info->Load();
    ASSERT_EQ(info->GetTankTable().size(), 4u);
    ASSERT_TRUE(info->AddNewPlayer("Ada"));
    info->setActivePlayer("Ada");
    // The rank has to be set before the cards are added, because it decides how many tanks are
    // offered.
    Player().setInt("Rank", 7);
    Player().setInt("Money", 20000);
    while (Player().tanks.size() < 4)
        Player().AddNewTank();
    for (TankInfo& tank : Player().tanks)
        tank.bought = true;

    MakeBookmark("Tank");
    TiXmlDocument price;
    // The smallest price layout the cards need here. The document owns the element passed to
    // AddTankContent, so it has to outlive the loop.
    price.Parse("<price><startPrice textId=\"Style\" x=\"0\" y=\"0\"/><endPrice textId=\"Style\" x=\"0\" y=\"0\"/>"
                "<coins/></price>");
    // Adding the cards also creates the missing tank records: the player goes in with four and
    // comes out with eight.
    for (int i = 0; i < 8; ++i)
        bookmark->AddTankContent(i, price.RootElement());
    ASSERT_EQ(Player().tanks.size(), 8u) << "tanks 5 to 8 are offered at rank 7";
    // Indexes start at zero, so the card at index 4 has id "5" and sells the record tanks[4].
    const Bookmark::ContentButtonPtr fifth = bookmark->contents[4];
    EXPECT_EQ(fifth->content.id, "5");
    EXPECT_EQ(fifth->content.price, 13000);
    bookmark->pendingItem = 4;
    bookmark->buyPopup->Open(fifth, 4);
    Click(Popup().buyButton);
    // 20000 less 13000 leaves 7000, the sum that must also be found after the restart.
    EXPECT_EQ(Player().getInt("Money", 0), 7000);
    ASSERT_TRUE(Player().tanks[4].bought);

    // The next start, from what is on disk now.
    info.reset(new GameInfo());
    // The test has not asked for a save since the purchase, so what Load finds was written by the
    // game on its own.
    Prepare(*info);
    info->SetDataFolder(data);
    info->Load();
    EXPECT_TRUE(info->TakePlayerNotices().empty());
    ASSERT_TRUE(info->isPlayerExist("Ada"));
    info->setActivePlayer("Ada");
    ASSERT_EQ(Player().tanks.size(), 8u);
    EXPECT_TRUE(Player().tanks[4].bought);
    EXPECT_FALSE(Player().tanks[5].bought);
    EXPECT_EQ(Player().getInt("Money", 0), 7000);
    const std::string folder = user.Path();
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(folder, entries);
    // A file with ".invalid" in its name in the user folder fails the test.
    for (const Platform::FolderEntry& entry : entries)
        EXPECT_EQ(entry.name.find(".invalid"), std::string::npos) << entry.name;
}

// A bought decoration or plant goes to the tank as a new item; its card keeps a flat picture of
// its own, which stays flat when the tank takes the bought one into the water.
TEST_F(StoreBuying, BoughtDecorationsCardKeepsItsPicture)
{
    for (const char* kind : {"Beauty", "Plant"})
    {
        SCOPED_TRACE(kind);
        TearDown();
        SetUp();
        Player().setInt("Money", 500);
        MakeBookmark(kind);
        StoreContent content;
        content.kind = kind;
        content.id = std::string(kind) == "Plant" ? "Seaweed" : "Cactus";
        content.price = 50;
        const bool withPanel = false;
        const DecorationDescription& description = info->GetDecorationDescription(content.id);
        // This mover is the card's own picture, and it is switched to 2D before the card gets it.
        boost::shared_ptr<BeautyMover> shown(new BeautyMover(description, "WildWest", math::Vector3(0, 0, 0), false,
                                                             description.type, content.id, -1.0f, false, withPanel));
        shown->AcceptMessage(Message("ChangeMode", "2D"));
        const Bookmark::ContentButtonPtr item = AddContent(content, -1, shown);
        bookmark->pendingItem = 0;
        bookmark->buyPopup->Open(item, 0);
        Click(Popup().buyButton);
        const boost::shared_ptr<BeautyMover> bought = Tank::GetPendingPurchase().decoration;
        ASSERT_TRUE(bought);
        ASSERT_TRUE(item->decoration);
        // Compares the pointers: they have to be two objects, or switching the bought one to 3D
        // below would change the card's picture too.
        EXPECT_NE(item->decoration, bought);
        EXPECT_EQ(item->decoration->GetName(), content.id);
        // The tank puts the bought one into the water.
        Message enter("ChangeMode", "3D");
        enter.getVariables().setFloat("currentSizeMultiplier", 1.0f);
        bought->AcceptMessage(enter);
        EXPECT_TRUE(bought->IsIn3DMode());
        EXPECT_FALSE(item->decoration->IsIn3DMode());
    }
}
