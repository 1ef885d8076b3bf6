/*
 * Routes the tank screen's messages and carries out what they ask: switching menus and panels,
 * saving and loading, creating collectibles and placing store purchases. AcceptMessage is the
 * entry point. It offers a message to stage two, which may consume it, then to the background,
 * then to the items, and last to stage three. Handlers often send further messages back through
 * AcceptMessage, and these run to the end before the outer handler goes on. _items holds shared
 * pointers to the tank's objects, while _fishes, _tankCoins, _xpStars and _foodPieces are typed
 * lists of raw pointers.
 */
#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/math/SmoothChangable.h"
#include "effects/ParticleEffect.h"
#include "game/data/Achievement.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/data/PlayerStatistics.h"
#include "game/data/TankInfo.h"
#include "game/fish/Fish.h"
#include "game/fish/FoodPiece.h"
#include "game/fish/GregariousGroup.h"
#include "game/tank/BeautyMover.h"
#include "game/tank/Bubble.h"
#include "game/tank/TankServices.h"
#include "game/tankscene/Tank.h"
#include "game/tankscene/TankBackgroundLink.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/TankScriptCalls.h"
#include "game/tankscene/XpStar.h"
#include "game/widgets/HandEditBox.h"
#include "gui/EffectHolder.h"
#include "gui/ScreenImpl.h"
#include "platform/Deterministic.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cstdlib>
#include <ctime>
#include <set>

namespace
{
GameInfo* Game()
{
    return GameInfo::Current();
}

PlayerInfo* Player()
{
    GameInfo* game = Game();
    return game ? game->CurrentPlayerInfo() : nullptr;
}

// Null when there is no game, no player or no current tank, so callers test the result before use.
TankInfo* Record()
{
    PlayerInfo* player = Player();
    return player ? player->GetCurrentTankInfo() : nullptr;
}

// Guards the casts to BeautyMover in AcceptItemMessageLate. A type name added here must belong to
// objects that really are BeautyMover, because those casts are static and check nothing.
bool IsDecorationType(const std::string& type)
{
    return type == "beauty" || type == "plant";
}

// With no game the answer is false, the same as for a tutorial not yet shown.
bool TutorialWasShown(const std::string& name)
{
    GameInfo* game = Game();
    return game && game->TutorialWasShow(name);
}

void SetTutorialShown(const std::string& name)
{
    if (GameInfo* game = Game())
        game->TutorialSetShow(name, true);
}

// Keeps the state's name on the player under "CurTankState"; without a player nothing is stored.
// _state is separate, so code that sets _state directly calls this as well to keep the two in
// step.
void SetCurTankState(const std::string& name)
{
    if (PlayerInfo* player = Player())
        player->setString("CurTankState", name);
}

// Copies the shared pointers, so a loop over the result stays valid when a handler adds or removes
// items, and an item removed meanwhile lives until the copy is gone.
std::vector<BaseTankItemPtr> Snapshot(const Tank::Items& items)
{
    return std::vector<BaseTankItemPtr>(items.begin(), items.end());
}

void PlayPanelMove()
{
    Tank::PlayTankSample("PanelMove", false, 1.0f);
}

// Gives the name stored on the player and passed to the script. State 4, which the closing
// handlers set, has no case of its own and becomes "normal" through the default.
std::string StateName(int state)
{
    switch (state)
    {
    case 0:
        return "panelOnScreen";
    case 1:
        return "inventar";
    case 2:
        return "background";
    case 3:
        return "mainMenu";
    default:
        return "normal";
    }
}

// A decimal key code; anything else reads as 0.
int KeyCode(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The first test catches text with no number at its start, the second catches trailing
    // characters: "84" gives 84, "84x" gives 0. A minus sign is accepted, which the negative cases
    // in OnKeyPress rely on.
    if (end == text.c_str() || *end != '\0')
        return 0;
    return static_cast<int>(value);
}
} // namespace

// Cuts an amount into pieces that add up to exactly that amount, in multiples of 5 where the share
// is large enough. For 100 and 3, the share 33 rounds to 35 and the pieces are 35, 35 and 30. The
// count is a target only: 14 and 2 give 5, 5 and 4. An amount of zero or less gives no pieces.
std::vector<int> Tank::SplitAmount(int amount, int count)
{
    std::vector<int> pieces;
    if (amount <= 0)
        return pieces;
    count = std::max(1, count);
    int per = amount / count;
    // Rounds to the nearest multiple of 5, so 7 becomes 5 and 8 becomes 10. A share below 3 would
    // round to 0 and is kept as it is.
    const int rounded = 5 * static_cast<int>((static_cast<float>(per) + 2.5f) / 5.0f);
    if (rounded > 0)
        per = rounded;
    const int half = per / 2;
    int remaining = amount;
    while (remaining > 0)
    {
        remaining -= per;
        int value = per;
        // A remainder smaller than half a share is folded into the current piece: 11 in one piece
        // has a share of 10 and ends as a single 11. The same sum trims the piece when the
        // remainder has gone negative. The test for a zero share puts the whole amount in one
        // piece, as for 2 split by 5; without it the loop would never end.
        if (remaining < half || per == 0)
        {
            value = remaining + per;
            remaining = 0;
        }
        pieces.push_back(value);
    }
    return pieces;
}

void Tank::SetState(int state)
{
    _state = state;
    SetCurTankState(StateName(state));
}

// Searches the list from the front; an unknown id gives an empty pointer, which callers must test.
BaseTankItemPtr Tank::FindItem(int uniqueId) const
{
    for (const BaseTankItemPtr& item : _items)
        if (item->GetUniqueId() == uniqueId)
            return item;
    return BaseTankItemPtr();
}

// The catch surrounds the whole dispatch, so an error abandons the remaining steps for that
// message. A nested call has its own catch: if a message sent from a handler fails, the handler
// still continues after it.
void Tank::AcceptMessage(const Message& message)
{
    // Scripts build many of these messages: a missing variable is logged, not thrown through the
    // screen's delivery.
    try
    {
        if (message.is("RunAnimations"))
        {
            RunAnimations(message.getIntegerParam());
        }
        else if (message.is("UploadNewTankBackground"))
        {
            PlayerInfo* player = Player();
            // Loads the new background's resource group only if it differs from the one now shown.
            // The message is not consumed here and goes on through the stages below.
            if (player && player->newTankBackground != GetCurrentBackgroundName())
                Core::ResourceRegistry::Instance().UploadGroup("Background" + player->newTankBackground);
        }
        if (AcceptStageTwo(message))
            return;
        TankBackgroundLink::AcceptMessage(_background, message);
        // The snapshot is taken after stage two, so items that stage two has just added also
        // receive the message if it was not consumed.
        for (const BaseTankItemPtr& item : Snapshot(_items))
            item->AcceptMessage(message);
        AcceptStageThree(message);
    }
    catch (const std::exception& error)
    {
        WriteError("Tank: message \"" + message.getPublisher() + "\" skipped: " + error.what());
    }
}

// Returns true when the message is consumed. False lets it travel on to the background, the items
// and stage three, even where a branch here has already acted on it.
bool Tank::AcceptStageTwo(const Message& message)
{
    GameInfo* game = Game();
    PlayerInfo* player = Player();
    // Modes, menus and panels.
    if (message.is("designMode", "up"))
    {
        _state = 1;
        PlayPanelMove();
        if (player)
        {
            // The counters start from zero on entering the mode; OnCloseDesignMode reads them to
            // report the visit to the script.
            player->setInt("numOfTakeItem", 0);
            player->setInt("numOfGetItem", 0);
            player->setInt("numOfSellItem", 0);
            player->setInt("numOfMoveItem", 0);
        }
        SetCurTankState("inventar");
        TankScript::Call("FishEnterInventar");
        if (!TutorialWasShown("Inventar"))
            AcceptMessage(Message("ShowTutorial", "Inventar"));
        return true;
    }
    if (message.is("OnCloseDesignMode"))
    {
        OnCloseDesignMode();
        return true;
    }
    if (message.is("BackgroundsPanelButton", "up"))
    {
        _state = 2;
        PlayPanelMove();
        if (player)
        {
            TankInfo* record = Record();
            // Remembers the background shown on entry, so that OnCloseBackgrounds can tell whether
            // it was changed.
            player->setString("EnterBackgroundName", record ? record->GetShownBackground() : std::string());
            player->setBool("buyUpgrade", false);
        }
        SetCurTankState("background");
        TankScript::Call("FishEnterBackgrounds");
        if (!TutorialWasShown("Backgrounds"))
            AcceptMessage(Message("ShowTutorial", "Backgrounds"));
        return true;
    }
    if (message.is("closeDesignBackgroundMode", "up"))
    {
        OnCloseBackgrounds();
        return true;
    }
    if (message.is("mainMenu", "up"))
    {
        SetState(3);
        TankScript::Call("FishFromShopToMainMenu");
        return true;
    }
    if (message.is("start", "up"))
    {
        SetState(4);
        TankScript::Call("FishFromMainMenuToShop");
        TankInfo* record = Record();
        // Above 60 the dirty tank tutorial starts here. OnReturnFromGame raises pollution to at
        // least 61, which passes this test.
        if (!TutorialWasShown("DirtyTank") && record && record->pollution > 60.0f)
            AcceptMessage(Message("ShowTutorial", "DirtyTank"));
        return true;
    }
    // Opening any of these panels or popups gives state 0; the closing messages below bring the
    // tank back to state 4.
    if (message.is("store", "up") || message.is("ExperienceProgressPanelClick") ||
        message.is("RankUpPopupLayer", "Init") || message.is("SellFishPopup", "up") || message.is("WidgetOnScreen"))
    {
        SetState(0);
        return true;
    }
    if (message.is("StoreClosing") || message.is("Close", "ExperiencePanelPopup") ||
        message.is("RankUpPopupOk", "up") || message.is("Close", "SellFishPopup") ||
        message.is("Close", "FreeItemPopup") || message.is("Close", "OtherGamesPopup"))
    {
        SetState(4);
        // Both kinds of closing restore the same state, but the script hears of a confirmed
        // rank-up under a name of its own.
        TankScript::Call(message.is("RankUpPopupOk", "up") ? "FishRankUp" : "FishClosePanel");
        return true;
    }
    if (message.is("food", "up"))
    {
        TankScript::Call("FishTakeFood");
        return true;
    }
    if (message.is("GetNewAchievment"))
    {
        TankScript::Call("NewAchievement");
        return true;
    }

    // Tutorial.
    if (message.is("EndWaitTurtle"))
    {
        _tutorial->StartStepReactions();
        return true;
    }
    // The tutorial sees these first, and the false result lets the background and the items hear
    // them too.
    if (message.is("StartDirtyTank2") || message.is("StartBuyFish") || message.is("FinishTutorial") ||
        message.is("RunSkipTutorial") || message.is("HideButtonSkip"))
    {
        _tutorial->AcceptMessage(message);
        return false;
    }
    if (message.is("SetCursorMode"))
    {
        // Choosing any cursor mode other than the sponge ends the "DirtyTank2" step.
        if (_tutorial->GetStepName() == "DirtyTank2" && message.getData() != "SpongePanel")
            _tutorial->FinishStep();
        return false;
    }

    // Saving and resources.
    if (message.is("SaveTankInfo"))
    {
        OnSaveTankInfo(message);
        return false;
    }
    if (message.is("InitTankWithItems"))
    {
        // The decoration resources are requested before the background recorded for the tank is
        // set. The message then continues to the items.
        UploadDecorationResources();
        if (TankInfo* record = Record())
            SetBackground(record->GetShownBackground());
        return false;
    }
    if (message.is("ReleaseResource"))
    {
        ::ReleaseDecorationResources(Snapshot(_items));
        return false;
    }
    (void)game;
    return AcceptItemMessage(message);
}

// Reports the visit's item counters to the script, marks both exit tutorials as shown and saves
// the tank. The save calls WriteTankInfo directly rather than sending "SaveTankInfo", so coins,
// food and stars lying in the tank are not turned in.
void Tank::OnCloseDesignMode()
{
    _state = 4;
    PlayPanelMove();
    VariableSet counts;
    if (PlayerInfo* player = Player())
    {
        counts.setInt("countGet", player->getInt("numOfTakeItem", 0));
        counts.setInt("countTake", player->getInt("numOfGetItem", 0));
        counts.setInt("countMove", player->getInt("numOfMoveItem", 0));
        counts.setInt("countSell", player->getInt("numOfSellItem", 0));
    }
    SetCurTankState("normal");
    SetTutorialShown("ExitInventar");
    SetTutorialShown("ExitBackgrounds");
    TankScript::CallVariables("FishCloseInventar", counts);
    WriteTankInfo(false);
    SendToScreen(Message("CalculateParameters"));
}

// Tells the script whether the background changed and whether an upgrade was bought. Both answers
// come from values kept on the player, so they are gathered before those values are cleared for
// the next visit.
void Tank::OnCloseBackgrounds()
{
    PlayPanelMove();
    _state = 4;
    VariableSet values;
    PlayerInfo* player = Player();
    TankInfo* record = Record();
    const std::string entered = player ? player->getString("EnterBackgroundName", "") : std::string();
    values.setBool("changeBackground", record && entered != record->GetShownBackground());
    values.setBool("buyUpgrade", player && player->getBool("buyUpgrade", false));
    TankScript::CallVariables("FishCloseBackgrounds", values);
    if (player)
    {
        // Clearing must follow the script call's preparation above; otherwise a purchase would go
        // unreported, and an emptied entry name would look like a changed background.
        player->setBool("buyUpgrade", false);
        player->setString("EnterBackgroundName", "");
    }
    SetCurTankState("normal");
    SetTutorialShown("ExitBackgrounds");
    SetTutorialShown("ExitInventar");
    if (_tutorial->GetStepName() == "BackgroundsUpgade")
        _tutorial->FinishStep();
}

// Writes the tank and then, unless the message carries "no_turn", turns in the coins, food and
// stars left lying in it. Handlers that save after a small change pass "no_turn" so that the
// collectibles stay where they are.
void Tank::OnSaveTankInfo(const Message& message)
{
    WriteTankInfo(_staticMode);
    if (message.getData() != "no_turn")
    {
        AcceptMessage(Message("CheckMoney"));
        AcceptMessage(Message("TurnFood"));
        AcceptMessage(Message("TurnStar"));
    }
    else
    {
        // Even without turning things in, stars are sent the "tutorial" variant while the star
        // tutorial is still unseen and the screen has no main layer open.
        if (!TutorialWasShown("ThisIsStar") && Core::GetScreenImpl().getMainLayerName().empty())
            AcceptMessage(Message("TurnStar", "tutorial"));
        SendToScreen(Message("CalculateParameters"));
    }
}

// Fills the tank and announces it to the script unless it is in static mode; the player set-up,
// the save and the release of pending items happen in both modes.
void Tank::OnLoadTank()
{
    if (!_staticMode)
    {
        InitializeTank(false);
        Update(0.0f);
        VariableSet values;
        TankInfo* record = Record();
        values.setBool("FirstTimeInTank", record && record->firstTimeInTank);
        values.setString("TankState", StateName(_state));
        TankScript::CallVariables("FishOpenTank", values);
        // Cleared after the script has been told, so the script hears of the first visit once.
        if (record)
            record->firstTimeInTank = false;
    }
    SendToScreen(Message("InitPlayer"));
    AcceptMessage(Message("SaveTankInfo"));
    // Stars that AddStar held back for its "wait" variable join _items here. This comes after the
    // save message has finished, so that message is not delivered to them through _items.
    for (const BaseTankItemPtr& item : _pendingItems)
        _items.push_back(item);
    _pendingItems.clear();
}

// Brings the tank up to date after a game: it may offer a free coin link, start a tutorial, age
// the fish by the time away and finally tell the script the outcome. A static tank ignores the
// message.
void Tank::OnReturnFromGame(const Message& message)
{
    if (_staticMode)
        return;
    GameInfo* game = Game();
    PlayerInfo* player = Player();
    SendToScreen(Message("ShowPollution"));
    if (player && game)
    {
        const int banners = player->getInt("BannerTimeInitiator", 0);
        const float playTime = player->totalPlayerTime;
        // BannerTimeInitiator moves from 0 to 1 to 2, one step per return at most, and no further
        // link is offered at 2. The second step also waits until the current link is empty, so it
        // does not replace one still pending.
        if (banners < 2 && game->getGlobalBool("need_free_coin", true))
        {
            if (banners == 0 && _firstBannerTime < playTime)
            {
                player->setInt("BannerTimeInitiator", 1);
                player->setString("CurrentFreeCoinLink", "thornvale-2");
                player->setFloat("thornvale-2", -1.0f);
                SendToScreen(Message("SetFreeCoinButton"));
            }
            else if (banners == 1 && _secondBannerTime < playTime &&
                     player->getString("CurrentFreeCoinLink", "").empty())
            {
                player->setInt("BannerTimeInitiator", 2);
                player->setString("CurrentFreeCoinLink", "skerrowin");
                player->setFloat("skerrowin", -1.0f);
                SendToScreen(Message("SetFreeCoinButton"));
            }
        }
    }
    TankInfo* record = Record();
    // The two tutorials exclude each other on one return: with more than 500 money and "NoBeauty"
    // unseen, the dirty tank lesson waits for a later one.
    if (!TutorialWasShown("NoBeauty") && player && player->getInt("Money", 0) > 500)
    {
        AcceptMessage(Message("ShowTutorial", "NoBeauty"));
    }
    else if (!TutorialWasShown("DirtyTank") && game && game->GetAbsoluteLevelNumber() > 2)
    {
        // Ensures there is dirt to show: a pollution of 20 becomes 61, while 80 stays 80.
        if (record)
            record->pollution = std::max(61.0f, record->pollution);
        SendToScreen(Message("ShowFirstPollution"));
        AcceptMessage(Message("ShowTutorial", "DirtyTank"));
    }
    bool anyFish = false;
    // Time passed since the record's timestamp, or 0 without a record, in which case the fish do
    // not age.
    const float away = record ? static_cast<float>(Platform::WallClockNow() - record->timeStamp) : 0.0f;
    for (const BaseTankItemPtr& item : Snapshot(_items))
    {
        if (item->GetType() != "fish")
            continue;
        anyFish = true;
        // The cast is unchecked and relies on the type name "fish" being used by Fish objects
        // alone.
        Fish* fish = static_cast<Fish*>(item.get());
        fish->AdvanceAge(away);
        fish->ClearAllActions();
        fish->ClearMouthQueue(true);
    }
    if (anyFish && !TutorialWasShown("FeedFish"))
        AcceptMessage(Message("ShowTutorial", "FeedFish"));
    // Tested last, because the messages above may just have started a tutorial; the script's own
    // reaction is then left out. A lost level is reported as "lose", whatever text the message
    // carried.
    if (!_tutorial->IsActive())
        TankScript::CallText("FishFromMatch3ToTank",
                             player && player->getBool("LastLevelLoose", false) ? "lose" : message.getData());
}

void Tank::OnKeyPress(const Message& message)
{
    GameInfo* game = Game();
    // While a name is typed its keys are text.
    if (!game || !game->getGlobalBool("devMode", false) || HandEditBox::IsTyping())
        return;
    // Everything below needs the devMode flag to be on; in normal play the keys have no effect
    // here.
    PlayerInfo* player = Player();
    const int code = KeyCode(message.getData());
    switch (code)
    {
    case 103:
        if (!game->SpeedUpLoading())
        {
            SetDeveloperEdit(!IsDeveloperEditOn());
            WriteMessage(IsDeveloperEditOn() ? "Tank: the developer editor is on" : "Tank: the developer editor is off");
        }
        break;
    case 84:
        if (player)
            player->setBool("TutorialSkiped", false);
        // Restarts the tutorials: the running step is finished before the shown marks are cleared
        // and the steps reloaded, and the script then names the tutorial to begin with.
        _tutorial->FinishStep();
        game->ClearTankTutorials();
        _tutorial->Reload();
        _tutorial->ShowTutorial(TankScript::CallReturnText("GetNameTutorial"));
        break;
    case 115:
    case 83:
        if (player)
        {
            player->setString("CurrentFreeCoinLink", "BannerLink0");
            player->setFloat("BannerLink0", -1.0f);
        }
        SendToScreen(Message("ShowFreeCoinButton"));
        break;
    case 67:
        // Removes the decorations only while Shift is held, then saves with "no_turn" so the
        // collectibles are left alone.
        if (Core::GetInputSystem().GetKeyState(Platform::VK_SHIFT))
        {
            _items.remove_if([](const BaseTankItemPtr& item) { return IsDecorationType(item->GetType()); });
            AcceptMessage(Message("SaveTankInfo", "no_turn"));
        }
        break;
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
        // The code is itself the character, so 49 to 54 reach the script as "1" to "6".
        TankScript::CallText("TankKeyPress", std::string(1, static_cast<char>(code)));
        break;
    case 56:
        AcceptMessage(Message("AddTankCoins", 1000));
        break;
    case 57:
        AcceptMessage(Message("AddStar", 100));
        break;
    case -118:
        TankScript::CallText("TankKeyPress", "VK_F7");
        break;
    case -120:
        WriteMessage("Fish behaviours reloaded");
        LuaDoFile("LoadBehaviours.lua");
        break;
    default:
        break;
    }
}

// Runs after the background and the items have seen the message. What matches nothing here goes to
// AcceptItemMessageLate, whose result is not used.
void Tank::AcceptStageThree(const Message& message)
{
    if (message.is("ShowTutorial"))
    {
        _tutorial->StartStep(message);
        SendToScreen(Message("ActivateCursorMode"));
    }
    else if (message.is("FastFinishTutorial"))
    {
        _tutorial->ClearStep();
    }
    else if (message.is("LoadTank"))
    {
        OnLoadTank();
    }
    else if (message.is("StartGame"))
    {
        BindListsToLua();
        if (TankInfo* record = Record())
            record->firstTimeInTank = false;
        SetCurTankState("mainMenu");
    }
    else if (message.is("SetTankBackground"))
    {
        SetBackground(message.getData());
    }
    else if (message.is("DrawTankContent"))
    {
        DrawItems();
    }
    else if (message.is("FromGameToTank") || message.is("ISpyFinished"))
    {
        OnReturnFromGame(message);
    }
    else if (message.is("StarFallen") || message.is("StarExploded") || message.is("NewFishAppeared"))
    {
        TankScript::CallMessage(message.getPublisher(), message);
    }
    else if (message.is("KeyPress"))
    {
        OnKeyPress(message);
    }
    else
    {
        AcceptItemMessageLate(message);
    }
}

// ---------------------------------------------------------------------------------------------
// Items, collectibles and purchases

bool Tank::AcceptItemMessage(const Message& message)
{
    // Returning true stops the message here. The branches that return false do their work and
    // still let the items hear the message.
    if (message.is("AddFood"))
    {
        AddFood(message);
        return true;
    }
    if (message.is("AddBubble"))
    {
        AddBubble(message);
        return true;
    }
    if (message.is("AddTankCoins"))
    {
        AddTankCoins(message);
        return true;
    }
    if (message.is("AddShells"))
    {
        AddShells(message);
        return false;
    }
    if (message.is("AddStar"))
    {
        AddStar(message);
        return true;
    }
    if (message.is("CheckMoney"))
    {
        CheckMoney();
        return false;
    }
    if (message.is("TurnFood"))
    {
        TurnFood();
        return false;
    }
    if (message.is("TurnStar"))
    {
        // Passes on the text of the message, so the stars can tell "tutorial" from an ordinary
        // turn-in. The loop below runs over a copy, which stays valid if a star leaves _xpStars
        // while handling it.
        const Message deleting("ChangeStateDeleting", message.getData());
        for (XpStar* star : std::vector<XpStar*>(_xpStars.begin(), _xpStars.end()))
            star->AcceptMessage(deleting);
        return false;
    }
    if (message.is("CheckTankCoinsForStoreBlink"))
    {
        // Stays false for an empty list too, so a tank without coins also makes the store blink.
        bool anyUncollected = false;
        for (TankCoin* coin : _tankCoins)
            anyUncollected = anyUncollected || coin->IsUncollected();
        if (!anyUncollected)
            SendToScreen(Message("BlinkStore"));
        return false;
    }
    if (message.is("DrawDisappearingTankCoins"))
    {
        DrawDisappearingTankCoins();
        return false;
    }
    if (message.is("AddRipple"))
    {
        AddRipple();
        return true;
    }
    return false;
}

bool Tank::AcceptItemMessageLate(const Message& message)
{
    if (message.is("FreeFieldGridPosition"))
    {
        const VariableSet& variables = message.getVariables();
        const int radius = variables.findName("radius") ? variables.getInt("radius") : 0;
        FreeFloorCell(variables.getPoint("position"), radius);
        return true;
    }
    if (message.is("FinishFishDialog"))
    {
        for (const BaseTankItemPtr& item : Snapshot(_items))
            if (item->GetType() == "fish")
                item->AcceptMessage(Message("FinishDialog"));
        return true;
    }
    if (message.is("LookAtNewDecoration"))
    {
        // Only a decoration is handed to the script as one.
        const BaseTankItemPtr item = FindItem(message.getVariables().getInt("number"));
        if (item && IsDecorationType(item->GetType()))
            TankScript::CallDecoration("NewDecorationBought", static_cast<BeautyMover*>(item.get()));
        return true;
    }
    if (message.is("GiveDecorationToDesignPanel"))
    {
        GameInfo* game = Game();
        const BaseTankItemPtr item = game ? FindItem(game->GetPendingDecorationIndex()) : BaseTankItemPtr();
        if (item && IsDecorationType(item->GetType()) && _inventory)
        {
            // The inventory receives its shared pointer before the tank drops its own. Without an
            // inventory the decoration stays in the tank.
            _inventory->PutInventoryItem(boost::static_pointer_cast<BeautyMover>(item));
            _items.remove(item);
        }
        return true;
    }
    if (message.is("ReturnDecorationToTank"))
    {
        // The inventory may have nothing to give back; then no item is added, but the save is
        // still requested.
        if (_inventory)
            if (boost::shared_ptr<BeautyMover> decoration = _inventory->TakeInventoryItem())
                _items.push_back(decoration);
        SendToScreen(Message("SaveTankInfo", "no_turn"));
        return true;
    }
    if (message.is("SelectedDecorationChanged"))
    {
        _selectedDecorationChanged = true;
        return true;
    }
    if (message.is("StoreBuyButtonPressed"))
    {
        StoreBuyButtonPressed(message);
        return true;
    }
    return false;
}

// Splits the amount into coins that fall from the given position, or from (512, 384) when none is
// given. An amount of zero or less makes no coins, yet the shells are still forwarded and the
// sound timer is still set.
void Tank::AddTankCoins(const Message& message)
{
    const VariableSet& variables = message.getVariables();
    const FPoint point = variables.findName("Position") ? variables.getFPoint("Position") : FPoint(512.0f, 384.0f);
    const int amount = message.getIntegerParam();
    if (amount > 0)
    {
        int count = 3 + static_cast<int>(RandomUnit() * 2.0f);
        // Small amounts make fewer coins, never none.
        count = std::max(1, std::min(count, amount / 4));
        for (int value : SplitAmount(amount, count))
        {
            boost::shared_ptr<TankCoin> coin(
                new TankCoin(this, point.x, point.y, value, "tankCoin", GetCurrentBackgroundName()));
            _items.push_back(coin);
            if (variables.findName("3DPosition"))
                coin->SetFallStart(variables.getVector3("3DPosition"), this);
        }
    }
    if (variables.findName("AddShells"))
    {
        // Forwarded as a message of its own, so the shells take the same path as those requested
        // directly.
        Message shells("AddShells");
        shells.getVariables().setInt("Shells", variables.getInt("AddShells"));
        AcceptMessage(shells);
    }
    _afterGameSoundTimer = 0.05f;
}

void Tank::AddShells(const Message& message)
{
    const int count = message.getVariables().getInt("Shells");
    for (int i = 0; i < count; ++i)
        _items.push_back(
            BaseTankItemPtr(new TankShell(this, 512.0f, 384.0f, 1, "tankShell", GetCurrentBackgroundName())));
}

// Splits the amount into stars. The very first call marks the star tutorial as begun and numbers
// its stars from 1; later stars get 0. Variables tested with findName are optional.
void Tank::AddStar(const Message& message)
{
    GameInfo* game = Game();
    const VariableSet& variables = message.getVariables();
    bool isTutorial = false;
    if (game && !game->TutorialWasShow("ThisIsStarBegining"))
    {
        game->TutorialSetShow("ThisIsStarBegining", true);
        if (PlayerInfo* player = Player())
            player->setBool("FirstStars", true);
        isTutorial = true;
    }
    const FPoint point = variables.findName("Position") ? variables.getFPoint("Position") : FPoint(512.0f, 384.0f);
    const int amount = message.getIntegerParam();
    // Aims for at least 5 per star and at most 5 stars: 12 gives 2, 100 gives 5, and anything
    // under 10 gives 1.
    const int k = std::max(1, std::min(amount / 5, 5));
    int count = 1 + static_cast<int>(RandomUnit() * static_cast<float>(k - 1));
    if (isTutorial)
    {
        count = 3;
    }
    else if (variables.findName("count"))
    {
        const int d = variables.getInt("count");
        // A requested count is accepted if it is below the random one or leaves each star worth 5
        // or more. For an amount of 20, a request for 4 is kept, while 6 would leave 3 each and
        // falls back to k, which is 4.
        if (d >= 1 && d < count)
            count = d;
        else if (d >= 1 && amount / d >= 5)
            count = d;
        else
            count = k;
    }
    const bool wait = variables.findName("wait") && variables.getBool("wait");
    int index = 0;
    for (int value : SplitAmount(amount, count))
    {
        ++index;
        boost::shared_ptr<XpStar> star(
            new XpStar(this, point.x, point.y, value, "xpStar", isTutorial ? index : 0, GetCurrentBackgroundName()));
        if (variables.findName("3DPosition"))
            star->SetFallStart(variables.getVector3("3DPosition"), this);
        (wait ? _pendingItems : _items).push_back(star);
    }
}

void Tank::AddFood(const Message& message)
{
    const VariableSet& variables = message.getVariables();
    _items.push_back(
        BaseTankItemPtr(new FoodPiece(variables.getFPoint("appearancePoint"), variables.getString("textureId"),
                                      variables.getInt("satietyGiven"), GetCurrentBackgroundName())));
}

void Tank::AddBubble(const Message& message)
{
    const VariableSet& v = message.getVariables();
    _items.push_back(BaseTankItemPtr(
        new Bubble3D(v.getInt("size"), v.getInt("shiftType"), ReadVector3Vars(message, "pos"),
                     ReadVector3Vars(message, "v"), "bubble", GetCurrentBackgroundName(), v.getFloat("sizeMultiplier"),
                     v.getFloat("shiftAppearanceDuration"), v.getFloat("disappearanceHeightShift"),
                     v.getFloat("appearanceAngle"), v.getInt("textureType"), v.getInt("type"))));
}

// Tells coins that still have a value to delete themselves and shows their sum in one floating
// text. Coins worth nothing are skipped, and with no sum no text appears.
void Tank::CheckMoney()
{
    int sum = 0;
    // A copy: a coin told to delete itself may leave the list meanwhile.
    const std::vector<TankCoin*> coins = _tankCoins;
    for (TankCoin* coin : coins)
    {
        if (coin->GetValue() <= 0)
            continue;
        // The value is read before the deleting message, since handling that message may change
        // the coin.
        sum += coin->GetValue();
        coin->AcceptMessage(Message("ChangeStateDeleting"));
    }
    if (sum > 0)
    {
        Message text("AddMoneyText");
        text.getVariables().setFPoint("Position", FPoint(140.0f, 700.0f));
        text.getVariables().setInt("Money", sum);
        text.getVariables().setFPoint("dir", FPoint(0.0f, -50.0f));
        SendToScreen(text);
    }
}

// Withdraws the food left in the tank and feeds its total satiety to the fish together.
void Tank::TurnFood()
{
    int satiety = 0;
    for (FoodPiece* food : std::vector<FoodPiece*>(_foodPieces.begin(), _foodPieces.end()))
        satiety += food->Withdraw();
    // Entry i belongs to _fishes[i], so the log below is right only while feeding keeps the order
    // of the fish. Shares are cut to whole numbers there and may add up to less than the total.
    std::vector<float> before;
    for (Fish* fish : _fishes)
        before.push_back(fish->GetSatiety());
    _fishes.Feed(static_cast<float>(satiety));
    if (satiety > 0 && !_fishes.empty())
    {
        std::string shares;
        for (size_t i = 0; i < before.size(); ++i)
            shares += (i ? ", " : "") + std::to_string(static_cast<int>(_fishes[i]->GetSatiety() - before[i]));
        WriteMessage("Tank: " + std::to_string(satiety) + " satiety of leftover food shared among " +
                     std::to_string(_fishes.size()) + " fish: " + shares);
    }
}

void Tank::AddRipple()
{
    GameInfo* game = Game();
    if (game && game->GetQuality() != 0)
        _isWaterDragging = true;
    _dragDistance = 0.0f;
    // With the water shader the ripple is a distortion effect; without it, an ordinary one drawn
    // from the front effects.
    EffectBase* effect =
        _waterShader ? _distortionEffects->AddEffect("RippleNormalMove") : _frontEffects->AddEffect("Ripple");
    // The cast gives null both for a missing effect and for one of another kind, so only a
    // particle effect is moved to the mouse.
    if (ParticleEffect* particles = dynamic_cast<ParticleEffect*>(effect))
        particles->SetPosition(FPoint(Core::GetInputSystem().GetMousePos()));
    if (effect)
        effect->Reset();
}

// Makes up to count randomly chosen decorations react. Asking for more than there are makes each
// react once.
void Tank::RunAnimations(int count)
{
    if (count <= 0 || _items.empty())
        return;
    std::vector<BaseTankItemPtr> candidates;
    for (const BaseTankItemPtr& item : _items)
        if (item->IsDecoration())
            candidates.push_back(item);
    const int m = std::min(count, static_cast<int>(candidates.size()));
    for (int i = 0; i < m; ++i)
    {
        // With 3 candidates, a random 0.5 gives index 1. The minimum keeps the index in range
        // should the product reach the size; the list is not empty here, because the loop runs at
        // most once per candidate.
        const size_t index =
            std::min(candidates.size() - 1, static_cast<size_t>(RandomUnit() * static_cast<float>(candidates.size())));
        candidates[index]->React();
        // Taking the chosen one out prevents it from reacting twice in the same call.
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

// Completes one purchase per press, tried in a fixed order: a pending decoration, a new
// background, a new tank, then a fish named by the message. Each of the first three clears what it
// took, so the next press does not repeat it.
void Tank::StoreBuyButtonPressed(const Message& message)
{
    GameInfo* game = Game();
    PendingPurchase& purchase = GetPendingPurchase();
    if (purchase.decoration)
    {
        Message mode("ChangeMode", "3D");
        mode.getVariables().setFloat("currentSizeMultiplier", purchase.sizeMultiplier);
        // The fixing point is the middle of the picture: 80 by 60 gives (40, 30).
        mode.getVariables().setFPoint(
            "fixingPoint", FPoint(purchase.decoration->GetWidth() / 2.0f, purchase.decoration->GetHeight() / 2.0f));
        purchase.decoration->AcceptMessage(mode);
        _items.push_back(purchase.decoration);
        purchase = PendingPurchase();
        RenderToTexture();
        return;
    }
    if (game && game->newBackground)
    {
        PlayTankSample("BackgroundBuy", false, 1.0f);
        _appearingBackground = game->newBackground;
        const std::string name = TankBackgroundLink::GetName(_appearingBackground);
        if (TankInfo* record = Record())
            record->SetBackground(name, true);
        _appearingBackgroundProgress = game->newBackgroundFade;
        game->newBackground.reset();
        game->newBackgroundFade.reset();
        // Items follow the new background only if it has a name; an empty name leaves theirs
        // unchanged.
        if (!name.empty())
            for (const BaseTankItemPtr& item : _items)
                item->SetBackground(name);
        RenderToTexture();
        return;
    }
    if (game && game->newTankAppearance[0])
    {
        // The store leaves the new tank's picture in the first slot and its progress in the second.
        _appearingTank = boost::static_pointer_cast<TankBackground>(game->newTankAppearance[0]);
        _appearingTankProgress = boost::static_pointer_cast<SmoothChangable<float>>(game->newTankAppearance[1]);
        // The members above now share ownership, so emptying the slots does not destroy the
        // picture or its progress. A filled first slot would bring the next press back into this
        // branch.
        for (boost::shared_ptr<void>& slot : game->newTankAppearance)
            slot.reset();
        RenderToTexture();
        return;
    }
    if (message.getVariables().getString("type") == "fish")
        BuyFish(message);
}

// Adds a fish if the tank has room for its cup level and the species is known. The save request at
// the end is sent even when no fish was added.
void Tank::BuyFish(const Message& message)
{
    GameInfo* game = Game();
    TankInfo* record = Record();
    const VariableSet& variables = message.getVariables();
    if (game && record && record->fishCount < record->GetCupLevelValue())
    {
        const int species = variables.getInt("id");
        if (!IsKnownSpecies(species))
        {
            WriteError("Tank: a fish of the unknown species " + std::to_string(species) + " cannot be bought");
        }
        else
        {
            SendToScreen(Message("StoreOk", "up"));
            // Clears the mark on the fish already present, so that the new one alone carries it.
            for (const BaseTankItemPtr& item : _items)
                if (item->GetType() == "fish")
                    static_cast<Fish*>(item.get())->SetLastBuy(false);
            const FishDescription& description = game->GetFishDescription(species);
            // The fish starts at height 1000 at a random spot: with 0.5 drawn both times, x is 512
            // and z is -200.
            const float x = 1024.0f * RandomUnit();
            const float z = -100.0f - 200.0f * RandomUnit();
            const std::string fishName = variables.getString("fishName");
            boost::shared_ptr<Fish> fish(
                new Fish(species, true, math::Vector3(x, 1000.0f, z), variables.getString("sex"), fishName,
                         description.animationId, 0.0f, 0.0f, 0,
                         description.gregarious ? SchoolOf(species) : GregariousGroupPtr(),
                         fishName + std::to_string(species), GetCurrentBackgroundName(), false));
            // _items owns the fish, while _fishes stores a bare pointer to it, so the pointer must
            // not outlive the item.
            _items.push_back(fish);
            fish->SetLastBuy(true);
            game->SetVariable("local:NewFish", fishName);
            _fishes.push_back(fish.get());
            fish->SetBehaviour("BEHAVIOUR_APPEARANCE", VariableSet());
            ++record->fishCount;
            // Counts distinct species, the new fish included because it is already in _items.
            // Indices 1, 1 and 4 count as 2.
            std::set<int> kinds;
            for (const BaseTankItemPtr& item : _items)
                if (item->GetType() == "fish")
                    kinds.insert(static_cast<Fish*>(item.get())->GetIndex());
            if (PlayerInfo* player = Player())
            {
                if (Achievement* achievement = player->GetAchievement(11))
                {
                    const int s = static_cast<int>(kinds.size());
                    // Progress follows the largest variety reached and never drops here: with 5
                    // species and a progress of 3, it grows by 2. A nonzero stage is appended to
                    // the comma-separated text in the global statistics.
                    if (s > achievement->GetProgress())
                    {
                        const int stage = achievement->AddProgress(s - achievement->GetProgress());
                        if (stage != 0)
                        {
                            DataStore& values = PlayerStatistics::Global().values;
                            std::string text = values.getString("Achievements", "");
                            text += (text.empty() ? "" : ", ") + std::string("all fish in one tank_") +
                                    std::to_string(stage);
                            values.setString("Achievements", text);
                        }
                    }
                }
            }
        }
    }
    SendToScreen(Message("SaveTankInfo", "no_turn"));
}

// One purchase is shared by all Tank objects, created on first use. The reference lets callers
// change it in place, and it keeps its contents until StoreBuyButtonPressed replaces it with an
// empty one.
Tank::PendingPurchase& Tank::GetPendingPurchase()
{
    static PendingPurchase purchase;
    return purchase;
}
