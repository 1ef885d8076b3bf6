/*
 * Runs one item card of the store: its price, rank lock, free offer and its reactions to clicks
 * and hovering. Update advances the timers and passes the scroll on, then rereads tank prices,
 * ranks and free offers from the game data, so the card follows the player's progress. MouseDown
 * and MouseMove hand the pointer to the underlying button and add the card's own sounds and
 * animations. A click on an inactive card restarts ownedTickTime or lockShakeTime, which Update
 * then counts up.
 */
#include "Core/Log.h"
#include "Core/Message.h"
#include "game/data/GameInfo.h"
#include "game/widgets/Price.h"
#include "game/store/StoreField.h"
#include "game/store/StoreFishPreview.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "resources/FadingTexture.h"

#include <cstdio>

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

// Rank 0 stands in when there is no current player. Game() needs no check of its own here, because
// Player() is non-null only when a game exists.
int PlayerRank()
{
    return Player() ? Game()->getLocalInt("Rank", 0) : 0;
}

// The 0-based tank index of a tank content's id (its 1-based number).
int TankIndexOf(const std::string& id)
{
    // The id "3" gives index 2. An id that does not start with a number gives -1, which the
    // callers' range checks turn down.
    int number = 0;
    if (std::sscanf(id.c_str(), "%d", &number) != 1)
        return -1;
    return number - 1;
}

bool PlayerHasBoughtTank(int index)
{
    PlayerInfo* player = Player();
    return player && index >= 0 && index < static_cast<int>(player->tanks.size()) &&
           player->tanks[static_cast<size_t>(index)].bought;
}
} // namespace

Bookmark::ContentButton::ContentButton(const TiXmlElement* priceDescription,
                                       const boost::shared_ptr<UsualButton>& button_, const StoreContent& content_,
                                       const boost::shared_ptr<BeautyMover>& decoration_, float previewScale_,
                                       const IPoint& previewHalfSize_, float hoverScale_)
    : freeBanner(content_.freeBanner), marker(new Render::FadingTexture(nullptr)), hoverScale(hoverScale_),
      button(button_), content(content_), decoration(decoration_), previewScale(previewScale_),
      previewHalfSize(previewHalfSize_)
{
    // Without a banner name the item is not tested for a free offer at all.
    if (!freeBanner.empty())
        isFree = ComputeFree();
    // A shell price wins over the coin price, unless the item is free: then the coin price is
    // shown with the free mark.
    if (content.shellPrice > 0 && !isFree)
    {
        price.reset(new Price(priceDescription, content.shellPrice));
    }
    else
    {
        price.reset(new Price(priceDescription, content.price));
        price->SetFree(isFree);
    }
    marker->FadeTo(Bookmark::collectorsItemNormal);
}

Bookmark::ContentButton::~ContentButton() = default;

// An item stays free until the local flag for its id is set: the id "7" is looked up as
// "FreeItemIsGet7". A missing flag, game or player counts as still free.
bool Bookmark::ContentButton::ComputeFree() const
{
    GameInfo* game = Game();
    if (!game || !game->CurrentPlayerInfo())
        return true;
    return !game->getLocalBool("FreeItemIsGet" + content.id, false);
}

// A rank equal to minRank is enough: with minRank 5, rank 4 is locked and rank 5 is not.
bool Bookmark::ContentButton::IsLocked() const
{
    return PlayerRank() < content.minRank;
}

// Ownership exists for backgrounds and tanks; other kinds report false, so their cards never start
// the owned tick.
bool Bookmark::ContentButton::IsOwned(const std::string& kind) const
{
    if (kind == StoreKind::BACKGROUND)
    {
        PlayerInfo* player = Player();
        return player && player->IsBackgroundBought(content.id);
    }
    if (kind == StoreKind::TANK)
        return PlayerHasBoughtTank(TankIndexOf(content.id));
    return false;
}

void Bookmark::ContentButton::Update(float dt, const math::Vector3& listOrigin, const math::Matrix4& transform,
                                     const FPoint& scrollShift_, const IRect& clippingRect, float itemStep,
                                     bool quickEvent, bool slowEvent, bool isActive, const std::string& kind, bool,
                                     const IPoint& mouse)
{
    lifeTime += dt;
    marker->Update(dt);
    price->Update(dt);
    if (ownedTickTime >= 0.0f)
        ownedTickTime += dt;
    lockShakeTime += dt;
    button->Update(dt);
    scrollShift = scrollShift_;
    button->SetShift(scrollShift);
    // The live fish steps while its bookmark is the active one, after its card has taken this
    // frame's scroll: it keeps to its card while the list moves.
    if (isActive)
        UpdateStoreFishPreview(*this, dt, listOrigin, transform, clippingRect, itemStep, quickEvent, slowEvent, mouse);

    // Tank price and rank are taken anew on each update, overwriting what the content was built
    // with.
    if (kind == StoreKind::TANK)
    {
        GameInfo* game = Game();
        PlayerInfo* player = Player();
        const int i = TankIndexOf(content.id);
        const bool hasTank = player && i >= 0 && i < static_cast<int>(player->tanks.size());
        const bool owned = hasTank && player->tanks[static_cast<size_t>(i)].bought;
        content.price = game ? game->GetTankPrice(i) : 0;
        if (owned)
        {
            // An owned tank implies a player and thus a game, so the pointer is used unchecked
            // here. Without a price the rank becomes -1, below the default rank of 0.
            content.minRank = content.price <= 0 ? -1 : game->GetTankMinRank(i);
        }
        else
        {
            content.minRank = game ? game->GetTankMinRank(i) : 0;
            if (player && !hasTank && PlayerRank() >= content.minRank)
                player->AddNewTank();
        }
        price->SetValue(content.price);
    }

    // The price is told only when the answer changes, for example once the item's flag has been
    // set.
    if ((kind == StoreKind::PLANT || kind == StoreKind::BEAUTY) && !freeBanner.empty())
    {
        const bool free = ComputeFree();
        if (free != isFree)
        {
            isFree = free;
            price->SetFree(free);
        }
    }
}

// True means the button itself took the press. A click on an inactive button still gets a sound
// and a shake or tick, but returns false.
bool Bookmark::ContentButton::MouseDown(const IPoint& point, const std::string& kind)
{
    if (button->MouseDown(point))
        return true;
    if (button->GetState() != Button::STATE_INACTIVE || !button->HitTest(point))
        return false;
    if (kind == StoreKind::TANK)
        GameWidgets::PlaySample(PlayerHasBoughtTank(TankIndexOf(content.id)) ? "ButtonDown" : "LockClickStore");
    else if (kind == StoreKind::BACKGROUND && IsOwned(kind))
        GameWidgets::PlaySample("ButtonDown");
    else
        GameWidgets::PlaySample("LockClickStore");
    // The lock comes before ownership: a card that is both locked and owned shakes and shows no
    // tick.
    if (IsLocked())
    {
        // Once a second at most: a quicker click leaves the running shake alone.
        if (lockShakeTime > 1.0f)
        {
            lockShakeTime = 0.0f;
            WriteMessage("Store: " + kind + " " + content.id + " needs rank " + std::to_string(content.minRank));
        }
    }
    else if ((ownedTickTime < 0.0f || ownedTickTime >= Bookmark::tickDuration) && IsOwned(kind))
    {
        // A negative time means no tick is running; zero starts it. A click during a running tick
        // does not restart it.
        ownedTickTime = 0.0f;
    }
    return false;
}

// Returns true only for a fish card under the pointer.
bool Bookmark::ContentButton::MouseMove(const IPoint& point, const std::string& kind, int, bool insideList)
{
    const bool wasOver = button->GetState() == Button::STATE_OVER;
    bool result = false;
    // A card that was hovered still gets the move after the pointer leaves the list, so that its
    // button can drop the hover state and the coin animation stops below.
    if (!insideList && !wasOver)
    {
        price->StopCoinAnimation();
        return false;
    }
    button->MouseMove(point);
    if (button->HitTest(point))
    {
        price->StartCoinAnimation();
        result = kind == StoreKind::FISH;
    }
    else if (wasOver)
    {
        price->StopCoinAnimation();
        if (kind == StoreKind::FISH)
            StopFishHover();
    }
    // The marker follows the state before the move, one move behind the hover.
    marker->FadeTo(wasOver ? Bookmark::collectorsItemActive : Bookmark::collectorsItemNormal);
    return result;
}
