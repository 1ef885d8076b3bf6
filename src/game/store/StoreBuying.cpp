// The store's purchases: what a click on a content button does, what the buy popup's buttons do
// for each kind of goods, the answers of the install questions and the request to open the store
// on an item. Every purchase is checked against the coins or shells first and charged once.

#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "Core/ScriptCalls.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/Achievement.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/fish/Face.h"
#include "game/screen/SendToTankScreen.h"
#include "game/store/StoreBuyPopup.h"
#include "game/store/StoreFishPreview.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/TankBackground.h"
#include "game/tankscene/Tank.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/Price.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Deterministic.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <cstdio>
#include <ctime>

namespace
{
GameInfo* Game()
{
    return GameInfo::Current();
}

// Null when there is no game, so the message handlers test it before use. The Buy branches rely on
// Buy having tested it already.
PlayerInfo* Player()
{
    GameInfo* game = Game();
    return game ? game->CurrentPlayerInfo() : nullptr;
}

IPoint Mouse()
{
    return Core::GetInputSystem().GetMousePos();
}

// Hands the message straight to the tank screen. The messages a bookmark must see again, such as a
// fish purchase's Ok, go through GameWidgets::Post instead.
void Send(const std::string& name, const std::string& data = std::string())
{
    SendToTankScreen(Message(name, data));
}

// Opens a popup of the popups file over the tank screen; its answer comes back to "TankWidget".
void OpenPopup(const std::string& name)
{
    Message request("PopupGroupLayer", "Init");
    request.getVariables().setString("name", name);
    request.getVariables().setString("callingLayerName", "TankLayer");
    request.getVariables().setString("callingWidgetName", "TankWidget");
    Core::GetMessageManager().putMessage(request);
}

// ", " + entry appended to a log kept as one string, without a separator before the first entry.
std::string Appended(const std::string& log, const std::string& entry)
{
    return log.empty() ? entry : log + ", " + entry;
}

// The log lives in the player's own values, so each player has one, with entries joined by a
// comma, such as "Fish[turtle], Aquarium1".
void AddPurchaseLogEntry(const std::string& entry)
{
    if (PlayerInfo* player = Player())
        player->setString("BetalogPurchased", Appended(player->getString("BetalogPurchased", ""), entry));
}

// A missing achievement record (an old or edited save) is skipped.
void AdvanceAchievement(int id, int delta, const std::string& label)
{
    PlayerInfo* player = Player();
    Achievement* achievement = player ? player->GetAchievement(id) : nullptr;
    if (!achievement)
        return;
    // A result of 0 ends here with nothing logged. Any other value is the stage that gets written:
    // "all backgrounds_" with stage 2 is appended as "all backgrounds_2". This log does not depend
    // on IsStatisticsEnabled, unlike CountStatistic below.
    const int stage = achievement->AddProgress(delta);
    if (stage == 0)
        return;
    DataStore& statistics = PlayerStatistics::Global().values;
    statistics.setString("Achievements",
                         Appended(statistics.getString("Achievements", ""), label + std::to_string(stage)));
}

void CountStatistic(const std::string& name)
{
    GameInfo* game = Game();
    if (game && game->IsStatisticsEnabled())
        PlayerStatistics::Global().values.IncreaseInt(name, 1);
}

// Without a card or its button the result is a default point, so the hand-off animations still get
// a start position instead of a null access.
FPoint ButtonPosition(const Bookmark::ContentButtonPtr& content)
{
    return content && content->button ? content->button->GetPosition() : FPoint();
}
} // namespace

// ---------------------------------------------------------------------------------------------
// The popup's buttons.

void StoreBuyPopup::AcceptMessage(const Message& message)
{
    // The name box sees every message first, before any button is matched, so typing works
    // whatever the chain below does. The box and the sex and rename buttons belong to fish popups,
    // hence the IsFish tests here and in the last branches.
    if (IsFish())
        nameEditBox->AcceptMessage(message);
    if (buyButton->IsUpMessage(message) || message.is("AddSomeBeauty"))
        Buy();
    else if (message.is("Close", "InstallNewBackgroundPopup"))
        InstallNewBackground(message);
    else if (message.is("StoreLayer", "Open"))
    {
        // A bought tank or an installed background switches its preview off. Both flags come back
        // on when the store is opened again.
        backgroundPreview = true;
        tankPreview = true;
    }
    else if (noButton->IsUpMessage(message))
    {
        // Buy raises one of these timers to 1 when coins or shells are short. Saying no drops both
        // to -1 and puts the fade back to its starting value, so an old warning does not carry on
        // into the closing popup.
        noMoneyTimer = -1.0f;
        noShellsTimer = -1.0f;
        warningFade = 1.0f;
        GameWidgets::PlaySample("PanelMoveOut");
        GameWidgets::Post(popupName + "No", "");
        SetState(Bookmark::POPUP_CLOSING);
        if (content && content->price)
            content->price->StopCoinAnimation();
    }
    else if (IsFish() && maleButton->IsUpMessage(message))
        ChooseSex("Male");
    else if (IsFish() && femaleButton->IsUpMessage(message))
        ChooseSex("Female");
    else if (IsFish() && renameButton->IsUpMessage(message))
        Rename();
}

// Checks the funds, then hands over to the method for the popup's kind. Passing the check takes no
// payment: BuyTank and BuyBackground charge on the spot, BuyFish only posts a message that is paid
// in Bookmark::AcceptMessage, and BuyDecoration passes the item to the tank without touching the
// player's coins.
void StoreBuyPopup::Buy()
{
    GameInfo* game = Game();
    PlayerInfo* player = Player();
    // A popup on its way out sells nothing more: one opening, one purchase.
    if (!content || !game || !player || content->isFree ||
        (state != Bookmark::POPUP_OPENING && state != Bookmark::POPUP_OPEN))
        return;
    const StoreContent& item = content->content;
    // A shell price of 1 or more decides the currency alone. An item with shellPrice 3 and price
    // 100 is tested for 3 shells and its coin price is ignored; with shellPrice 0 it is tested for
    // 100 coins. The timer raised below follows the same choice.
    if (item.shellPrice >= 1 ? !game->HasShells(item.shellPrice) : !game->CheckMoney(item.price))
    {
        if (item.shellPrice >= 1)
            noShellsTimer = 1.0f;
        else
            noMoneyTimer = 1.0f;
        WriteMessage("Store: not enough " + std::string(item.shellPrice >= 1 ? "shells" : "money") + " for " + kind +
                     " " + item.id);
        return;
    }
    player->setInt("LevelWithoutBuy", 0);
    if (kind == StoreKind::FISH)
        BuyFish();
    else if (kind == StoreKind::PLANT || kind == StoreKind::BEAUTY)
        BuyDecoration();
    else if (kind == StoreKind::TANK)
        BuyTank();
    else if (kind == StoreKind::BACKGROUND)
        BuyBackground();
}

// First half of a fish purchase: checks the room in the tank, settles the name and posts the
// popup's Ok message with sex, name, price and species. Stars, achievements and logs are handled
// here, while the coins or shells are taken when that message reaches Bookmark::AcceptMessage.
void StoreBuyPopup::BuyFish()
{
    GameInfo* game = Game();
    PlayerInfo* player = Player();
    nameEditBox->SetFocus(false);
    TankInfo* tank = player->GetCurrentTankInfo();
    // Without a current tank the limit is 0, so the test below refuses every purchase. The check
    // comes before anything is posted or recorded.
    const int limit = tank ? tank->GetCupLevelValue() : 0;
    const int count = game->GetCurrentFishesCount();
    if (count >= limit)
    {
        // Exactly 12 fish leads to the popup offering a new tank. A tank that is full at a smaller
        // number, say 8 of 8, gets "TankIsVerySmall" instead.
        OpenPopup(count == 12 ? newTankPopupName : "TankIsVerySmall");
        return;
    }
    GameWidgets::PlaySample("fish_buy");
    player->setString("LastBuyType", StoreKind::FISH);
    const StoreContent& item = content->content;
    Message bought(popupName + "Ok");
    bought.getVariables().setString("sex", sex == "Male" ? "male" : "female");
    // A name left blank is replaced from the random pool. The result can still be empty once that
    // pool has run out.
    fishName = nameEditBox->GetText();
    if (fishName.empty())
        fishName = GetRandomFishName();
    bought.getVariables().setString("newFishName", fishName);
    bought.getVariables().setInt("price", item.price);
    bought.getVariables().setInt("fishId", content->fishSpeciesId);
    // The payment follows when the posted message comes back, once for this purchase.
    fishAwaitingPayment = true;
    // The flag has to be up before this message is handled, because the bookmark refuses to charge
    // for an Ok that finds it down.
    GameWidgets::Post(bought);
    StartClosing();
    // The first fish bought only sets this flag and brings no stars. From the second one on, the
    // rank-up flag is worked out from the experience about to be given, and then the stars are
    // sent.
    if (!game->getLocalBool("FirstStars", false))
        game->setLocalBool("FirstStars", true);
    else
    {
        // The amount is read back from the label the popup shows, so the experience given equals
        // the number on screen. Text that does not start with a number counts as 0.
        const int experience = std::atoi(experienceLabel->text.c_str());
        game->setLocalBool("LevelUpNow", game->WillRankUp(experience));
        // The further the player's rank is above the item's minimum rank, the fewer stars fly. The
        // difference is held to 0..10 and the division drops the remainder: rank 7 with minRank 4
        // gives d = 3 and 5 - 6/5 = 4 stars, d = 0 gives 5 and d = 10 gives 1.
        const int d = math::ClampInt(0, 10, player->getInt("Rank", 0) - item.minRank);
        Message star("AddStar", experience);
        star.getVariables().setInt("count", 5 - (2 * d) / 5);
        SendToTankScreen(star);
    }
    Send("NeedShowSpeshialTutorials");
    const int species = content->fishSpeciesId;
    // The range test protects the array, which has FISH_ID_COUNT entries. Only the first purchase
    // of a species advances this achievement; buying the same species again does not.
    if (species >= 0 && species < PlayerInfo::FISH_ID_COUNT && !player->fishIsBuyOnce[species])
    {
        player->fishIsBuyOnce[species] = true;
        AdvanceAchievement(11, 1, "all fish in one tank_");
    }
    game->IncreaseStat("FishesBought", 1);
    // A species outside the description table leaves the animation id empty, so the purchase is
    // still logged, as "Fish[]", and cannot count as a turtle.
    const bool known = species >= 0 && species < game->GetFishDescriptionCount();
    const std::string animationId = known ? game->GetFishDescription(species).animationId : std::string();
    if (animationId == "turtle")
        AdvanceAchievement(20, 1, "buy 10 turtles_");
    AddPurchaseLogEntry("Fish[" + animationId + "]");
    CountStatistic("Buy_fish");
}

// Puts a copy of the card's decoration into the player's hand. Two shared records are filled: the
// tank's pending purchase holds the item and its size, and the store's carried decoration holds
// the moving scale and position. The popup starts closing before the item is checked, so it closes
// even when there is nothing to sell.
void StoreBuyPopup::BuyDecoration()
{
    GameInfo* game = Game();
    PlayerInfo* player = Player();
    const boost::shared_ptr<BeautyMover> shown = content->decoration;
    // The card's decoration stops where it is (its layers' own slot for this, which also has
    // their pictures uploaded) while the one in the hand goes to the tank.
    if (shown)
        shown->UploadResources();
    game->TutorialSetShow("NoBeauty", true);
    player->setString("LastBuyType", kind);
    StartClosing();
    if (!shown)
    {
        WriteError("Store: the decoration " + content->content.id + " has no item to sell");
        return;
    }
    // The hand-off: the decoration waits in the tank's pending purchase, the store carries it
    // with the mouse at its eased scale and position until it closes.
    Tank::PendingPurchase& pending = Tank::GetPendingPurchase();
    StoreCarriedDecoration& carried = GetStoreCarriedDecoration();
    // The same product goes into the carried scale and the pending size multiplier, so the item
    // leaves the card at the size shown there and keeps that size for the tank.
    const float scale = content->previewScaleMultiplier * content->previewScale;
    carried.scale = boost::make_shared<SmoothChangable<float>>(scale, 0.3f, 0.5f, 0.5f, true);
    // The start point is the popup's icon shift, the rounded button position, a fixed (75, 60) and
    // the rounded preview offset. With iconShift (10, 20), button (200, 100) and offset (4.6,
    // -3.2) it is (10+200+75+5, 20+100+60-3) = (290, 177).
    const IPoint button = GameWidgets::RoundPoint(ButtonPosition(content));
    const FPoint start(float(iconShift.x + button.x + 75 + math::Round(content->previewOffset.x)),
                       float(iconShift.y + button.y + 60 + math::Round(content->previewOffset.y)));
    carried.position = boost::make_shared<SmoothChangable<FPoint>>(start, 0.3f, 0.5f, 0.5f, true);
    // A fresh decoration of the same description goes into the hand; the card keeps its own, a flat
    // picture, since the one in the hand becomes a tank item (3D) once the tank takes it.
    const DecorationDescription* description = game->FindDecorationDescription(shown->GetName());
    DecorationDescription copy;
    if (description)
        copy = *description;
    else
        copy.name = shown->GetName();
    boost::shared_ptr<BeautyMover> fresh(new BeautyMover(copy, game->getGlobalString("DefaultBackground", ""),
                                                         math::Vector3(0.0f, 0.0f, 0.0f), true, shown->GetType(),
                                                         shown->GetName(), 1.0f, shown->IsMirrored(), true));
    pending.decoration = fresh;
    pending.sizeMultiplier = scale;
    Send("AddStoreShift");
    fresh->AcceptMessage(Message("ChangeMode", "2D"));
    game->IncreaseStat("BeautiesBought", 1);
    AddPurchaseLogEntry("Beauty[" + fresh->GetName() + "]");
    WriteMessage("Store: " + kind + " " + fresh->GetName() + " taken to the tank");
    Send("StoreOk", "up");
}

// Sells the tank record named by the card: validates it, charges, gives it a background, marks it
// as bought, sets up the flight of its picture and then updates achievements, experience and the
// save. The order matters, as later steps count the records already marked as bought.
void StoreBuyPopup::BuyTank()
{
    GameInfo* game = Game();
    PlayerInfo* player = Player();
    player->setString("LastBuyType", StoreKind::TANK);
    int number = 0;
    // Ids start at 1 and the records at 0: "3" gives index 2. An id that does not begin with a
    // number leaves 0, hence index -1, which the check below turns away before any coins are
    // taken.
    if (std::sscanf(content->content.id.c_str(), "%d", &number) != 1)
        number = 0;
    const int index = number - 1;
    if (index < 0 || index >= int(player->tanks.size()) || player->tanks[size_t(index)].bought)
    {
        // Already paid for (or no such record): nothing is charged again.
        StartClosing();
        return;
    }
    player->setInt("Money", player->getInt("Money", 0) - content->content.price);
    WriteMessage("Store: tank " + std::to_string(number) + " bought for " + std::to_string(content->content.price) +
                 " coins");
    // The new tank's background: one of the bought ones, else the default background.
    std::vector<std::string> owned;
    // Each background maps to a set of named flags, and just those whose "Default" flag is present
    // and true are candidates. find is used so that looking does not add an entry.
    for (const auto& entry : player->backgroundsBought)
    {
        auto own = entry.second.find("Default");
        if (own != entry.second.end() && own->second)
            owned.push_back(entry.first);
    }
    // The empty list is handled first, so size() - 1 cannot wrap around. The min keeps the random
    // index inside the list: with 3 candidates it is at most 2.
    const std::string background = owned.empty()
                                       ? game->getGlobalString("DefaultBackground", "")
                                       : owned[std::min(owned.size() - 1, size_t(RandomIndex(unsigned(owned.size()))))];
    player->newTankBackground = background;
    TankInfo& record = player->tanks[size_t(index)];
    record.SetBackground(background, false);
    Send("UploadNewTankBackground");
    GameWidgets::PlaySample("buy_aquarium");
    game->TutorialSetShow("BuyNewTank", true);
    // Must be set before the count further down, which includes this tank. The time stamp and zero
    // pollution let the tank start clean from this moment.
    record.bought = true;
    record.timeStamp = Platform::WallClockNow();
    record.pollution = 0.0f;
    tankPreview = false;
    // The hand-off: the new tank's picture in the first slot, its scale in the second.
    game->boughtTankNumber = index + 1;
    game->newTankAppearance[0].reset(new TankBackground(background, true));
    game->newTankAppearance[1] = boost::make_shared<SmoothChangable<float>>(1.0f, 0.8f, 0.5f, 0.5f, true);
    // The path is kept in the game object between purchases, so the old keys are dropped first. It
    // starts at the card and then has the same end point twice; the gradients are calculated after
    // the last key because they depend on the full set.
    game->newTankAppearancePath.Clear();
    const IPoint button = GameWidgets::RoundPoint(ButtonPosition(content));
    game->newTankAppearancePath.addKey(
        FPoint(float(button.x) + content->previewOffset.x, float(button.y) + content->previewOffset.y + 20.0f));
    game->newTankAppearancePath.addKey(FPoint(512.0f, 384.0f));
    game->newTankAppearancePath.addKey(FPoint(512.0f, 384.0f));
    game->newTankAppearancePath.CalculateGradient(false);
    Send("AddStoreShiftForTank");
    AddPurchaseLogEntry("Aquarium" + std::to_string(index));
    Send("StoreOk", "up");
    int boughtCount = 0;
    for (const TankInfo& tank : player->tanks)
        boughtCount += tank.bought ? 1 : 0;
    // Raises the achievement to the number of tanks owned instead of adding 1: with 3 bought and a
    // progress of 1 it advances by 2. It never moves back.
    if (Achievement* achievement = player->GetAchievement(19))
        if (boughtCount > achievement->GetProgress())
            AdvanceAchievement(19, boughtCount - achievement->GetProgress(), "get tanks_");
    // Once every record is bought another one is requested, so the store has a next tank to sell.
    // This may move the records, so the reference taken above is not used after this point.
    if (boughtCount == int(player->tanks.size()))
        player->AddNewTank();
    Send("InitChooseButtons");
    game->GiveExperienceForPrice(content->content.price, FPoint(512.0f, 384.0f), true);
    Send("SaveTankInfo", "no_turn");
    CountStatistic("Buy_tank");
    // Saved after the charge, the bought flag and the rewards, so the save holds all of the
    // purchase and not a part of it.
    game->SaveProgress("a purchase");
    StartClosing();
}

// Charges for the background and then asks whether to install it. The popup stays open until
// InstallNewBackground gets the answer. If buy is pressed again meanwhile, the ownership test
// below ends it without a second charge.
void StoreBuyPopup::BuyBackground()
{
    PlayerInfo* player = Player();
    const std::string name = content->content.id;
    if (player->IsBackgroundBought(name))
    {
        // An open request may show an owned background's popup: it is never paid for twice.
        WriteMessage("Store: the background " + name + " is bought already; nothing is charged");
        StartClosing();
        return;
    }
    player->SetBackgroundBought(name);
    player->setString("LastBuyType", StoreKind::BACKGROUND);
    player->setString("LastBuyBackgroundType", name);
    AddPurchaseLogEntry("Back[" + name + "]");
    AdvanceAchievement(21, 1, "all backgrounds_");
    player->setInt("Money", player->getInt("Money", 0) - content->content.price);
    WriteMessage("Store: background " + name + " bought for " + std::to_string(content->content.price) + " coins");
    Send("UpdateBackgroundsPanel");
    // Noted before the question opens, since an answer that finds no matching note is ignored.
    awaitedAnswer = "InstallNewBackgroundPopup";
    OpenPopup("InstallNewBackgroundPopup");
    CountStatistic("Buy_background");
    if (GameInfo* game = Game())
        game->SaveProgress("a purchase");
}

// Handles the answer to the question BuyBackground asked. Any result finishes the purchase: the
// popup closes and the experience is given whether or not the background goes into the tank,
// because it is already paid for. Only "Ok" starts the installation.
void StoreBuyPopup::InstallNewBackground(const Message& answer)
{
    GameInfo* game = Game();
    if (!game || !content)
        return;
    if (awaitedAnswer != "InstallNewBackgroundPopup")
        return;
    awaitedAnswer.clear();
    const std::string name = content->content.id;
    if (answer.getVariables().getString("result") == "Ok")
    {
        // The background's pictures are uploaded before the TankBackground that shows them is
        // created.
        Core::ResourceRegistry::Instance().UploadGroup("Background" + name);
        backgroundPreview = false;
        game->newBackground.reset(new TankBackground(name, true));
        game->newBackgroundFade = boost::make_shared<SmoothChangable<float>>(1.0f, 0.75f, 0.5f, 0.5f, true);
        game->newBackgroundPath.Clear();
        // Here the preview offset is cut to whole pixels, not rounded: button (100, 80) with
        // offset (12.7, -3.9) starts the path at (112, 77).
        const IPoint button = GameWidgets::RoundPoint(ButtonPosition(content));
        game->newBackgroundPath.addKey(
            FPoint(float(button.x + int(content->previewOffset.x)), float(button.y + int(content->previewOffset.y))));
        game->newBackgroundPath.addKey(FPoint(512.0f, 384.0f));
        game->newBackgroundPath.addKey(FPoint(512.0f, 384.0f));
        game->newBackgroundPath.CalculateGradient(false);
        Send("AddStoreShiftForBackground");
        WriteMessage("Store: background " + name + " goes into the tank");
    }
    else
        GameWidgets::PlaySample("BackgroundBuy");
    StartClosing();
    SendToTankScreen(Message("AddStar", game->FindBackground(name).buyingExperience));
    Send("StoreOk", "up");
}

// ---------------------------------------------------------------------------------------------
// The bookmark's side.

void Bookmark::SetActive(bool isActive)
{
    // Sent while the bookmark is still active, so the list and an open popup receive the message
    // too; after the flag changes they would be skipped.
    if (active && !isActive)
        AcceptMessage(Message("RemoveBuyPopups"));
    active = isActive;
    lastMousePos = Mouse();
    // The tank bookmark opens at its end, where the newest records are. With 7 slots and 4 visible
    // it scrolls to 3; when everything fits, the max keeps it at 0.
    if (active && name == StoreKind::TANK && list)
        list->ScrollTo(std::max(0, list->GetItemCount() - list->GetVisibleCount()));
}

// Returns true only when a card was clicked. An inactive bookmark passes the release to its tab
// button alone, and a popup in any state but closed, closing included, takes the release for
// itself so that no card beneath it reacts.
bool Bookmark::MouseUp(const IPoint& point)
{
    if (!active)
    {
        if (tabButton)
            tabButton->MouseUp(point);
        return false;
    }
    // Cards, categories and the popup work in the bookmark's own coordinates, while the list and
    // the tab take the screen point. With a shift of (20, 50), the point (300, 200) becomes (280,
    // 150).
    const IPoint relative = GameWidgets::RoundPoint(FPoint(float(point.x), float(point.y)) - shift);
    if (buyPopup && buyPopup->GetState() != POPUP_CLOSED)
    {
        buyPopup->MouseUp(relative);
        return false;
    }
    bool clicked = false;
    // A release while the list itself is pressed does not count as a click on a card, and neither
    // does one outside the list.
    if (list && !list->IsPressed() && list->HitTest(point))
    {
        for (int position = GetFirstVisibleIndex(); position <= GetLastVisibleIndex(); ++position)
        {
            const int index = GetContentIndex(position);
            if (index < 0)
                break;
            const ContentButtonPtr content = GetContent(index);
            // The press and the release must be on the same card: it has to be pressed still and
            // lie under the pointer.
            if (!content || !content->button || !content->button->IsPressed() || !content->button->HitTest(relative))
                continue;
            clicked = true;
            GameWidgets::PlaySample("PanelMoveIn");
            // Kept for later, because the answers to the install questions do not say which item
            // they are about.
            pendingItem = index;
            PlayerInfo* player = Player();
            StoreBuyPopup* popup = AsStoreBuyPopup(buyPopup);
            const bool ownedBackground =
                name == StoreKind::BACKGROUND && player && player->IsBackgroundBought(content->content.id);
            // Both sides of this comparison count from 0. The index is checked against the records
            // first. The tank the player is already in is left out, since there is nowhere to
            // switch to.
            const bool otherBoughtTank = name == StoreKind::TANK && player && index < int(player->tanks.size()) &&
                                         player->tanks[size_t(index)].bought && player->GetCurrentTankId() != index;
            if (ownedBackground || otherBoughtTank)
            {
                const std::string question = ownedBackground ? "InstallThisBackgroundPopup" : "InstallThisTankPopup";
                if (popup)
                    popup->awaitedAnswer = question;
                OpenPopup(question);
            }
            else
            {
                // A step of 2 s is longer than the plate's 0.4 s movement, so whatever the
                // previous item left running is finished before the popup opens for a new one.
                if (popup && popup->contentIndex >= 0)
                    popup->Update(2.0f);
                // A free item skips the buy popup and goes to the script's free item popup with
                // its name, type and link. Items without a decoration are described by their
                // content id and the bookmark's name.
                if (content->isFree)
                {
                    Send("WidgetOnScreen");
                    Send("StoreOk", "up");
                    Message free("FreeItemPopupWidget", "Init");
                    VariableSet& v = free.getVariables();
                    v.setString("name", "FreeItemPopup");
                    v.setString("callingLayerName", "TankLayer");
                    v.setString("callingWidgetName", "TankWidget");
                    v.setString("item_name",
                                content->decoration ? content->decoration->GetName() : content->content.id);
                    v.setString("item_type", content->decoration ? content->decoration->GetType() : name);
                    v.setString("link", content->freeBanner);
                    CallLuaFunctionMessage("TankWidgetFunc", free);
                }
                else if (buyPopup)
                    buyPopup->Open(content, index);
            }
            content->button->MouseUp(relative);
        }
    }
    if (list)
        list->MouseUp(point);
    for (const Category& category : categories)
        if (category.button)
            category.button->MouseUp(relative);
    return clicked;
}

// Routes a message first to the list and the popup, if the bookmark is active, and then through
// the bookmark's own cases, most of which return when they match. Those cases also run for an
// inactive bookmark, told apart by its name; the fish payment is the one that asks for an active
// one.
void Bookmark::AcceptMessage(const Message& message)
{
    StoreBuyPopup* popup = AsStoreBuyPopup(buyPopup);
    if (active)
    {
        if (list)
            list->AcceptMessage(message);
        if (buyPopup && buyPopup->GetState() != POPUP_CLOSED)
            buyPopup->AcceptMessage(message);
    }
    // The install questions' answers.
    const bool ok = message.getVariables().getString("result") == "Ok";
    // Each question is answered once, however often its answer arrives.
    auto awaited = [popup](const std::string& question)
    {
        if (!popup || popup->awaitedAnswer != question)
            return false;
        popup->awaitedAnswer.clear();
        return true;
    };
    if (message.is("Close", "InstallThisBackgroundPopup") && name == StoreKind::BACKGROUND)
    {
        // The order of the two tests matters: awaited runs first and clears the question even when
        // the answer is not "Ok", so a refusal uses it up as well.
        if (awaited("InstallThisBackgroundPopup") && ok)
        {
            const ContentButtonPtr content = GetContent(pendingItem);
            WriteMessage("Store: the owned background " + (content ? content->content.id : std::string()) +
                         " goes into the tank");
            Send("SetTankBackground", content ? content->content.id : std::string());
            Send("StoreOk", "up");
        }
        return;
    }
    if (message.is("Close", "InstallThisTankPopup") && name == StoreKind::TANK)
    {
        if (awaited("InstallThisTankPopup") && ok)
        {
            WriteMessage("Store: over to tank " + std::to_string(pendingItem + 1));
            // The current tank is saved before the player's tank number changes, and loading is
            // posted after it. pendingItem counts from 0 and tank numbers from 1, so item 2
            // becomes tank 3.
            Send("SaveTankInfo");
            Send("BlockDirtUpdate");
            Send("ReleaseResource");
            if (PlayerInfo* player = Player())
                player->SetCurrentTankNumber(pendingItem + 1);
            Send("InitChooseButtons");
            GameWidgets::Post("LoadTank", "");
            Send("StoreOk", "up");
        }
        return;
    }
    // The store opened on a given item.
    if (message.is("StoreLayer", "Open") && message.getVariables().getString("bookmark") == name &&
        message.getVariables().findName("popup"))
    {
        const std::string which = message.getVariables().getString("popup");
        const bool tankPopup = which == "StoreBuyTankPopup" || which == "StoreBuyUpgradePopup";
        if (!tankPopup && which != "StoreBuyBackgroundPopup")
            return;
        const char* indexName = tankPopup ? "tankIndex" : "index";
        // Tank requests carry the item under another name than background requests. Without it the
        // item is -1, and the check below ends the request if no content is found.
        pendingItem = message.getVariables().findName(indexName) ? message.getVariables().getInt(indexName) : -1;
        const ContentButtonPtr content = GetContent(pendingItem);
        if (!content || !buyPopup)
        {
            WriteMessage("Store: no content " + std::to_string(pendingItem) + " in the bookmark " + name);
            return;
        }
        if (popup && popup->contentIndex >= 0)
            popup->Update(2.0f);
        if (list)
        {
            // Two contents share a slot; the list scrolls to the item's slot unless it shows.
            const int first = int(list->GetPosition() + 0.1f);
            const int visible = list->GetVisibleCount();
            const bool shown = pendingItem >= 2 * first && pendingItem <= 2 * (first + visible);
            // The target slot is limited to the last position that still fills the view. With 8
            // slots and 3 visible, item 9 scrolls to min(4, 5) = 4 and item 15 to min(7, 5) = 5. A
            // list shorter than the view stays at 0.
            if (!shown)
                list->ScrollTo(std::min(pendingItem / 2, std::max(0, list->GetItemCount() - visible)));
            // Places the card according to the list's current position before the popup opens from
            // it. A shift of 120 per slot at position 2 moves the card by -240.
            if (tankPopup && content->button)
                content->button->SetShift(list->GetShift() * -list->GetPosition());
        }
        // An owned background is offered for installing, never for buying again.
        PlayerInfo* player = Player();
        if (!tankPopup && player && player->IsBackgroundBought(content->content.id))
        {
            if (popup)
                popup->awaitedAnswer = "InstallThisBackgroundPopup";
            OpenPopup("InstallThisBackgroundPopup");
            return;
        }
        // The full second passed right after opening exceeds the 0.4 s growth, so a popup
        // requested from outside appears at full size at once.
        buyPopup->Open(content, pendingItem);
        buyPopup->Update(1.0f);
        return;
    }
    // Read after the popup has handled the message above, so the cases below see the state it has
    // now.
    const int state = buyPopup ? buyPopup->GetState() : POPUP_CLOSED;
    if (name == StoreKind::FISH && popup && (state == POPUP_OPENING || state == POPUP_OPEN) && popup->content &&
        popup->content->fishPreview)
    {
        // Pointing at the no button freezes the fish on the card, and leaving the button starts
        // its hover again, clipped to the list or to an empty rectangle when there is no list.
        if (popup->noButton->IsOverMessage(message))
            popup->content->fishPreview->FreezeFishPreview();
        else if (popup->noButton->IsNotOverMessage(message))
            popup->content->fishPreview->StartFishHover(listOrigin, list ? list->GetClippingRect() : IRect(0, 0, 0, 0));
    }
    // The popup's state is not tested here, because BuyFish starts closing it right after posting
    // this message.
    if (active && name == StoreKind::FISH && popup && message.is(buyPopupName + "Ok"))
    {
        // The second half of a fish purchase: paid once per purchase that passed the checks.
        const ContentButtonPtr content = popup->content;
        if (!content || !popup->fishAwaitingPayment)
        {
            WriteMessage("Store: " + buyPopupName + "Ok without a fish purchase; nothing is charged");
            return;
        }
        // Lowered before the charge, so a second copy of the same message is refused by the check
        // above.
        popup->fishAwaitingPayment = false;
        PlayerInfo* player = Player();
        GameInfo* game = Game();
        if (!player || !game)
            return;
        if (content->content.shellPrice > 0)
            player->setInt("Shells", player->getInt("Shells", 0) - content->content.shellPrice);
        else
            player->setInt("Money", player->getInt("Money", 0) - content->content.price);
        // The count is taken before the new fish is sent, and places it on a grid filled in
        // columns of four. With 5 fish the column is 5/4 = 1 and the row 5%4 = 1, which gives
        // (150, 270); the first fish lands at (0, 150).
        const int n = game->GetCurrentFishesCount();
        const VariableSet& v = message.getVariables();
        Message bought("StoreBuyButtonPressed");
        bought.getVariables().setString("name", content->content.id);
        bought.getVariables().setInt("id", v.getInt("fishId"));
        bought.getVariables().setFPoint("pos", FPoint(150.0f * float(n / 4), 120.0f * float(n % 4) + 150.0f));
        bought.getVariables().setString("sex", v.getString("sex"));
        bought.getVariables().setString("fishName", v.getString("newFishName"));
        bought.getVariables().setString("type", "fish");
        bought.getVariables().setInt("price", v.getInt("price"));
        WriteMessage(
            "Store: fish " + content->content.id + " bought for " +
            std::to_string(content->content.shellPrice > 0 ? content->content.shellPrice : content->content.price) +
            (content->content.shellPrice > 0 ? " shells" : " coins"));
        SendToTankScreen(bought);
        game->SaveProgress("a purchase");
        return;
    }
    if (message.is("ClosePopup", buyPopupName))
    {
        for (const ContentButtonPtr& content : contents)
            if (content && content->button)
                content->button->MouseMove(Mouse());
        return;
    }
    // Rebuilds the decoration cards from the store file, read anew. Missing price elements are
    // passed on as null. The elements belong to the local document and are valid only until this
    // block ends.
    if (message.is("Reset") && (name == StoreKind::BEAUTY || name == StoreKind::PLANT))
    {
        GameInfo* game = Game();
        Xml::TiXmlDocument document;
        const std::string file = game ? game->getGlobalString("StoreFilename", "") : std::string();
        if (file.empty() || !document.LoadFile(file))
        {
            WriteError("Store: the store file " + file + " cannot be read again");
            return;
        }
        const TiXmlElement* root = document.RootElement();
        const TiXmlElement* common = root ? root->FirstChildElement("common") : nullptr;
        const TiXmlElement* price = common ? common->FirstChildElement("price") : nullptr;
        CreateDecorationButtons(price, common ? common->FirstChildElement("shellPrice") : nullptr);
        return;
    }
    // Closes without the closing animation, for instance when the player leaves the bookmark. A
    // popup that is already closing is left to finish by itself.
    if (message.is("RemoveBuyPopups") && (state == POPUP_OPENING || state == POPUP_OPEN))
    {
        buyPopup->SetState(POPUP_CLOSED);
        StopContentHover(pendingItem);
        const ContentButtonPtr content = GetContent(pendingItem);
        WriteMessage("Store: the buy popup of " + name + " " + (content ? content->content.id : std::string("-")) +
                     " closes at once");
        // With no closing animation to do it, the fish on the card gets its normal face, shadow
        // and swimming speed back here directly.
        if (name == StoreKind::FISH && content && content->fishPreview)
        {
            if (content->fishPreview->face)
                content->fishPreview->face->Set_STATE_NORMAL(0.05f, 0.0f);
            content->fishPreview->shadowAlpha.SetValue(0.2f);
            content->fishPreview->swimMultiplier.SetValue(0.9f);
        }
    }
}
