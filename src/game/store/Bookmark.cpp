/*
 * Runs one tab of the store: it builds the tab's cards from the store XML and the game state, then
 * updates them and passes the mouse to them. Load must run first, because Update and the mouse
 * methods use the list and the tab button without a null test. Cards lie in one flat vector, two
 * to each list item, and the visible-index methods turn the scroll position and the chosen theme
 * into card indexes. Unless the buy popup is closed, it receives the mouse in place of the cards.
 */
#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/screen/ScreenTooltips.h"
#include "game/store/StoreField.h"
#include "game/store/StoreFile.h"
#include "game/store/StoreFishPreview.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/Price.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/TextPrinter.h"
#include "game/widgets/WidgetSupport.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <algorithm>

#include <cmath>
#include <cstdlib>

// These statics are shared by all bookmarks. Each Load sets the two textures again, while the
// shifts and tick settings are written only when the beauty or the background bookmark loads.
Render::Texture* Bookmark::collectorsItemActive = nullptr;
Render::Texture* Bookmark::collectorsItemNormal = nullptr;
IPoint Bookmark::themeIconShift;
FPoint Bookmark::backgroundIconShift;
KeyTrack Bookmark::tickSize;
KeyTrack Bookmark::tickAngle;
float Bookmark::tickDuration = 1.0f;

namespace
{
// A function-local static is built on first use, so a maker can be set during start-up whatever
// the order in which source files are initialised. The setter assigns through the returned
// reference.
BuyPopupMaker& PopupMaker()
{
    static BuyPopupMaker maker;
    return maker;
}

// The text of a text id; empty when the text table does not have it.
std::string TextOfId(const std::string& id)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // The table is asked whether it has the id before the text is fetched, so an unknown id never
    // reaches GetText.
    if (id.empty() || !registry.IsTextExists(id))
        return std::string();
    TText text(registry.GetText(id));
    return text.ToString();
}

IPoint MousePosition()
{
    return Core::GetInputSystem().GetMousePos();
}

int PlayerRank()
{
    // Without a game or a player the rank is 0, so a tank that needs rank 1 or more stays out of
    // reach.
    GameInfo* game = GameInfo::Current();
    return game && game->CurrentPlayerInfo() ? game->getLocalInt("Rank", 0) : 0;
}

// A content button: hovering plays "SlotMove".
class SlotButton final : public UsualButton
{
  public:
    SlotButton(const std::string& name, const IPoint& position, const std::string& textureBase)
        : UsualButton(name, position, 3.0f, textureBase, true, -1)
    {
        _moveSound = "SlotMove";
    }
};

// Turns a screen point into the bookmark's own coordinates, in which the cards are placed. With
// shift (100, -50), the mouse at (300, 200) becomes (200, 250). Rounding comes last, so a
// fractional shift still counts.
IPoint Local(const IPoint& point, const FPoint& shift)
{
    return GameWidgets::RoundPoint(
        FPoint(static_cast<float>(point.x) - shift.x, static_cast<float>(point.y) - shift.y));
}
} // namespace

// Has to be called before Load, which asks the maker once for each bookmark; a maker set later has
// no effect on bookmarks already loaded.
void SetBuyPopupMaker(BuyPopupMaker maker)
{
    PopupMaker() = std::move(maker);
}

const BuyPopupMaker& GetBuyPopupMaker()
{
    return PopupMaker();
}

// The last argument of both events is random, so bookmarks created together don't all start from
// the same value. The widgets and cards don't exist until Load.
Bookmark::Bookmark(const std::string& name_, bool active_)
    : quickEvent(new PeriodicEvent(4.0f, 6.0f, RandomUnit() * 2.0f)),
      slowEvent(new PeriodicEvent(15.0f, 20.0f, 3.0f + RandomUnit() * 2.0f)), active(active_), name(name_)
{
}

Bookmark::~Bookmark() = default;

// common holds the settings that the bookmarks share, element those of this one, and index is its
// place in the row of tabs. The order matters: LoadContents comes last because the cards need the
// list, rowShift and contentTextureBase to get their positions and textures.
void Bookmark::Load(const TiXmlElement* common, const TiXmlElement* element, int index)
{
    using namespace StoreFile;
    collectorsItemActive = GameWidgets::GetTexture("CollectorsItem_active");
    collectorsItemNormal = GameWidgets::GetTexture("CollectorsItem_normal");

    // Backgrounds have their own list settings and also start at a slightly shifted first
    // position.
    const TiXmlElement* listElement = Child(common, name == StoreKind::BACKGROUND ? "listBackgrounds" : "list");
    list.reset(new SmoothScrollableList(0, 0, FPoint(), listElement));
    if (name == StoreKind::BACKGROUND)
        list->ShiftFirstPosition(FPoint(7.0f, 8.0f));

    rowShift = Point(Child(common, "shiftY"));
    firstBookmarkPos = Point(Child(common, "firstBookmarkPos"));
    bookmarkButtonShift = Point(Child(common, "bookmarkButtonShift"));
    bookmarksShift = Point(Child(common, "bookmarksShift"));

    activeTabTexture = Texture(Child(element, "bookmarkTex"), "textureId");
    // Tabs are spaced evenly from the first one. With the first at (20, 700), a step of (90, 0)
    // and index 2, this tab is at (200, 700); its button is then offset from that point.
    tabPos = FPoint(firstBookmarkPos.x + static_cast<float>(index) * bookmarksShift.x,
                    firstBookmarkPos.y + static_cast<float>(index) * bookmarksShift.y);
    const IPoint tabButtonPos(math::Round(tabPos.x + bookmarkButtonShift.x),
                              math::Round(tabPos.y + bookmarkButtonShift.y));
    tabButton.reset(new UsualButton("bookmark" + name, tabButtonPos, 3.0f,
                                    Xml::ElemStringAttr(Child(element, "button"), "textureIdBase"), false, -1));

    const FPoint icon = Point(Child(common, "iconShift"));
    // The casts cut the fraction off toward zero, so 3.7 becomes 3 and -3.7 becomes -3, unlike the
    // rounding of the tab button's position.
    iconShift = IPoint(static_cast<int>(icon.x), static_cast<int>(icon.y));

    // Plants and beauty items share one popup description, while each other kind looks for an
    // element named after itself.
    const std::string popupKind = name == StoreKind::PLANT || name == StoreKind::BEAUTY ? "Decoration" : name;
    // Both fields are reset first, so loading again from a file without a popup element doesn't
    // keep the old popup.
    buyPopupName = "none";
    buyPopup.reset();
    if (const TiXmlElement* popup = common ? common->FirstChildElement(("popup" + popupKind).c_str()) : nullptr)
    {
        buyPopupName = Xml::ElemStringAttr(popup, "name");
        // With no maker set, buyPopup stays empty and GetBuyPopupState reports it as closed, so
        // the rest of the bookmark works without it.
        if (GetBuyPopupMaker())
            buyPopup = GetBuyPopupMaker()(popup, name, iconShift);
    }

    if (name == StoreKind::TANK)
    {
        tankIdTextPos = Point(Child(element, "tankIdText"));
        const TiXmlElement* textures = Child(element, "textures");
        maxUpgradedIcon = Texture(textures, "maxUpgradedIconTextureId");
        notBoughtIcon = Texture(textures, "notBoughtIconTextureId");
    }

    const TiXmlElement* contentButton = Child(common, "contentButton");
    // Must be set before any card is made, since MakeContentUsualButton takes the button's
    // textures from it.
    contentTextureBase =
        Xml::ElemStringAttr(contentButton, name == StoreKind::BACKGROUND ? "textureBackgroundIdBase" : "textureIdBase");
    fogTexture = Texture(contentButton, "fogTextureId");

    const TiXmlElement* unlockRank = Child(common, "unlockRank");
    unlockRankLabel.reset(new TextPrinter(Xml::ElemStringAttr(unlockRank, "textId"), "", Point(unlockRank)));
    unlockTextId = Xml::ElemStringAttr(Child(common, "unlockText"), "textId");
    // The text is looked up once here, so later code has both the id and the finished string.
    unlockText = TextOfId(unlockTextId);

    const TiXmlElement* lock = Child(common, "lock");
    lockUpTexture = Texture(lock, "upTextureId");
    lockDownTexture = Texture(lock, "downTextureId");
    lockPos = Point(lock);
    lockRotation = FPoint(Xml::ElemFloatAttrOr(lock, "rotationX", 0.0f), Xml::ElemFloatAttrOr(lock, "rotationY", 0.0f));

    // Nine keys over a time from 0 to 1. The values swing to both sides and shrink after the third
    // key, from -4.5 to 1.2, -0.9 and so on, and begin and end at 0, so the motion leaves no
    // offset. The loop takes its count from times, so values must have the same number of entries.
    static const float times[] = {0.0f, 0.18f, 0.33f, 0.51f, 0.63f, 0.75f, 0.86f, 0.95f, 1.0f};
    static const float values[] = {0.0f, 3.0f, -4.5f, 1.2f, -0.9f, 0.5f, -0.3f, 0.1f, 0.0f};
    // Fresh tracks are assigned before keys are added; otherwise a second Load would append its
    // keys to the old ones.
    lockWiggle = KeyTrack();
    lockWiggleMirror = KeyTrack();
    for (size_t i = 0; i < sizeof(times) / sizeof(times[0]); ++i)
    {
        lockWiggle.AddKey(times[i], values[i]);
        // The mirror track uses the same times with opposite signs: at 0.33 one has -4.5 and the
        // other 4.5.
        lockWiggleMirror.AddKey(times[i], -values[i]);
    }
    lockWiggle.CalculateGradient(false);
    lockWiggleMirror.CalculateGradient(false);

    LoadContents(common, element);
}

// n is the card's place on display, not always its index in contents: SelectCategory numbers only
// the cards of the chosen theme. The place sets both the button's name and its position.
boost::shared_ptr<UsualButton> Bookmark::MakeContentUsualButton(int n) const
{
    return boost::shared_ptr<UsualButton>(
        new SlotButton(name + "ContentButton" + std::to_string(n), ContentPosition(n), contentTextureBase));
}

// Each list item holds two cards: n / 2 picks the item and n % 2 the row. The row shift is
// subtracted, so for n = 5 with item 2 at (400, 300) and rowShift (0, 150) the card is at (400,
// 150). Without a list the slot is (0, 0).
IPoint Bookmark::ContentPosition(int n) const
{
    const FPoint slot = list ? list->GetItemPosition(n / 2) : FPoint();
    const float row = static_cast<float>(n % 2);
    return FPoint(slot.x - row * rowShift.x, slot.y - row * rowShift.y).Rounded();
}

// Rebuilds the cards from nothing, in a way that depends on the bookmark's kind. Each branch that
// builds cards also tells the list how many items it now has. Without a game state, backgrounds
// and decorations give no cards, while fish cards still come from the XML and tanks still get
// eight.
void Bookmark::LoadContents(const TiXmlElement* common, const TiXmlElement* element)
{
    using namespace StoreFile;
    contents.clear();
    GameInfo* game = GameInfo::Current();
    if (name == StoreKind::BACKGROUND)
    {
        LoadTickSettings(common);
        backgroundIconShift = Point(Child(element, "backgroundIconShift"));
        const TiXmlElement* priceElement = Child(common, "priceBackground");
        const std::string frameBase = Xml::ElemStringAttr(Child(common, "contentButton"), "iconTextureIdBase");
        int k = 0;
        if (game)
            for (const std::string& background : game->GetPurchasableBackgrounds())
            {
                // find is used so that an unknown name adds nothing to the table.
                auto found = game->GetBackgrounds().find(background);
                if (found == game->GetBackgrounds().end())
                {
                    WriteError("Store: no description of the background " + background + "; skipped");
                    continue;
                }
                const BackgroundDescription& d = found->second;
                StoreContent content;
                content.kind = name;
                content.id = background;
                content.price = d.price;
                content.minRank = d.minRank;
                content.nameTextId = d.nameTextId;
                content.descriptionTextId = d.descriptionTextId;
                content.picture = GameWidgets::GetTexture(d.previewTextureId);
                boost::shared_ptr<UsualButton> button = MakeContentUsualButton(k);
                button->EnableMessages(false);
                ContentButtonPtr entry(new ContentButton(priceElement, button, content,
                                                         boost::shared_ptr<BeautyMover>(), 1.0f, IPoint(), 1.0f));
                entry->frameUp = GameWidgets::GetTexture(d.iconTextureIdBase + "Up");
                entry->frameOver = GameWidgets::GetTexture(d.iconTextureIdBase + "Over");
                entry->maskTexture = GameWidgets::GetTexture(contentTextureBase + "Background");
                entry->overlayTexture = GameWidgets::GetTexture(contentTextureBase + "Blick");
                entry->tickTexture = GameWidgets::GetTexture(contentTextureBase + "OK");
                entry->setText = TextOfId("BackgroundBookmarkSet");
                entry->activeText = TextOfId("BackgroundBookmarkActive");
                contents.push_back(entry);
                // k advances only for cards really made, so a skipped background leaves no gap in
                // the layout.
                ++k;
            }
        (void)frameBase;
        // Two cards share an item and an odd last card still needs one, so the half is rounded up:
        // 7 cards give 4 items, and so do 8.
        list->SetItemCount((static_cast<int>(contents.size()) + 1) / 2);
    }
    else if (name == StoreKind::FISH)
    {
        const TiXmlElement* coinPrice = Child(common, "price");
        const TiXmlElement* shellPriceElement = Child(common, "shellPrice");
        int k = 0;
        for (const TiXmlElement* button =
                 Child(element, "contents") ? Child(element, "contents")->FirstChildElement("contentButton") : nullptr;
             button; button = button->NextSiblingElement("contentButton"))
        {
            StoreContent content;
            content.kind = name;
            content.id = Xml::ElemStringAttr(button, "id");
            content.price = Xml::ElemIntAttrOr(button, "price", 0);
            content.shellPrice = Xml::ElemIntAttrOr(button, "shellPrice", 0);
            content.minRank = Xml::ElemIntAttrOr(button, "minRank", 0);
            content.nameTextId = Xml::ElemStringAttr(button, "name");
            content.picture = GameWidgets::GetTexture(Xml::ElemStringAttrOr(button, "iconId", "StarXP"));
            // A shell price of 1 or more selects the shell look for the price; otherwise the coin
            // look is used.
            ContentButtonPtr entry(new ContentButton(content.shellPrice >= 1 ? shellPriceElement : coinPrice,
                                                     MakeContentUsualButton(k), content,
                                                     boost::shared_ptr<BeautyMover>(), 1.0f, IPoint(), 1.0f));
            entry->fishSpeciesId = Xml::ElemIntAttrOr(button, "id", -1);
            // Looks for the description with this species id to get its animation. When none
            // matches, fishKind keeps the value it was created with.
            if (game)
                for (int i = 0; i < game->GetFishDescriptionCount(); ++i)
                    if (game->GetFishDescription(i).id == entry->fishSpeciesId)
                        entry->fishKind = game->GetFishDescription(i).animationId;
            // Buying side: the button's live fish.
            entry->fishPreview = MakeStoreFishPreview(entry->fishSpeciesId, entry->fishKind);
            entry->button->EnableMessages(false);
            contents.push_back(entry);
            ++k;
        }
        list->SetItemCount((static_cast<int>(contents.size()) + 1) / 2);
    }
    else if (name == StoreKind::BEAUTY)
    {
        const FPoint iconShiftValue = Point(Child(element, "themeIconShift"));
        themeIconShift = IPoint(static_cast<int>(iconShiftValue.x), static_cast<int>(iconShiftValue.y));
        // The old categories and icons go before the new ones are read. An empty selectedTheme
        // means no filter, so the whole set of cards can be shown until a category with a theme is
        // selected.
        categories.clear();
        themeIcons.clear();
        selectedCategory = 0;
        selectedTheme.clear();
        const TiXmlElement* categoriesElement = Child(element, "categories");
        const FPoint first = Point(categoriesElement);
        const int step = Xml::ElemIntAttrOr(categoriesElement, "shift", 0);
        int k = 0;
        for (const TiXmlElement* category = categoriesElement ? categoriesElement->FirstChildElement("category")
                                                              : nullptr;
             category; category = category->NextSiblingElement("category"))
        {
            Category entry;
            // Category buttons stand in a row: with a start of x = 100 and a shift of 60, the
            // fourth (k = 3) is at x = 280.
            entry.button.reset(new CatButton("CatButton" + std::to_string(k),
                                             IPoint(static_cast<int>(first.x) + k * step, static_cast<int>(first.y)),
                                             3.0f, Xml::ElemStringAttr(category, "textureBase"), true, -1));
            entry.theme = Xml::ElemStringAttr(category, "theme");
            entry.tooltip = Xml::ElemStringAttr(category, "tooltip");
            if (Xml::ElemHasAttr(category, "icon"))
                themeIcons[entry.theme] = GameWidgets::GetTexture(Xml::ElemStringAttr(category, "icon"));
            // A deactivated button marks the chosen category, as in SelectCategory, so the first
            // one starts in that state.
            if (k == 0)
                entry.button->Deactivate();
            categories.push_back(entry);
            ++k;
        }
        // The categories must be read before this call, which takes each card's theme icon from
        // themeIcons and then empties that map.
        CreateDecorationButtons(Child(common, "price"), Child(common, "shellPrice"));
        SelectCategory(0);
    }
    else if (name == StoreKind::PLANT)
    {
        // Plants have no shell price description, so null is passed and the coin look is used
        // throughout.
        CreateDecorationButtons(Child(common, "price"), nullptr);
    }
    else if (name == StoreKind::TANK)
    {
        const TiXmlElement* priceElement = Child(common, "price");
        PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
        // At least eight tanks are listed: 3 records still give 8 cards, and 9 records give 9. The
        // number is fixed before the loop because AddTankContent can add a record to the player
        // while the loop runs.
        const int n = std::max(8, player ? static_cast<int>(player->tanks.size()) : 0);
        for (int i = 0; i < n; ++i)
            AddTankContent(i, priceElement);
        list->SetItemCount((n + 1) / 2);
    }
}

// Called each frame. The popup and the list advance first, then the visible cards, then the tank
// cards are matched to the player's records, and the tooltips of the tab and categories come last.
// The tab button and the list are updated even while the bookmark is inactive; the cards are not.
void Bookmark::Update(float dt, const math::Matrix4& transform, bool* tooltipsAllowed)
{
    const IPoint mouse = MousePosition();
    const int popupState = GetBuyPopupState();
    if (buyPopup && popupState != POPUP_CLOSED)
    {
        // While the popup is opening it gets the mouse position each frame, so its hover is right
        // even if the mouse itself stays still.
        if (popupState == POPUP_OPENING)
            buyPopup->MouseMove(Local(mouse, shift));
        buyPopup->Update(dt);
    }
    // Uses the state read before the popup's own update. The list's controls come back as soon as
    // the popup is neither opening nor open.
    const bool popupShown = popupState == POPUP_OPENING || popupState == POPUP_OPEN;
    if (list)
        list->SetControlsHidden(popupShown);

    time += dt;
    // The tab button receives the shift itself, so it is tested with the raw mouse point, while
    // cards and categories are tested with the local one.
    tabButton->SetShift(shift);
    tabButton->Update(dt);
    list->Update(dt, shift);

    const IPoint local = Local(mouse, shift);
    // A moving list slides cards past a mouse that may be still and sends no move events, so the
    // cards' hover is refreshed here.
    if (list->IsMoving() && list->IsMouseOver())
    {
        for (int p = GetFirstVisibleIndex(); p <= GetLastVisibleIndex(); ++p)
        {
            const int index = GetContentIndex(p);
            if (index < 0)
                break;
            if (contents[index]->MouseMove(local, name, index, true))
                contents[index]->StartFishHover(listOrigin, list->GetClippingRect());
        }
    }

    const IRect& clip = list->GetClippingRect();
    // The corner of the list's window after the transform. It is kept in a field because
    // MouseMove, which has no transform of its own, needs it to start a fish's hover animation.
    listOrigin = math::Vector3(static_cast<float>(clip.x), static_cast<float>(clip.y), 0.0f).TransformCoord(transform);

    bool quick = false;
    bool slow = false;
    if (name == StoreKind::FISH || name == StoreKind::PLANT || name == StoreKind::BEAUTY)
    {
        // The events advance whether or not the bookmark is active, so their rhythm doesn't stop
        // while another tab is shown. The two results go to the visible cards together in this
        // frame.
        quick = quickEvent->Update(dt) > 0;
        slow = slowEvent->Update(dt) > 0;
    }

    // The null test comes first, so the flag is read only when the caller passed one. The card and
    // category tests below read the flag again: after one of them has shown a tooltip and cleared
    // it, the next ones stay silent.
    const bool tooltips = tooltipsAllowed && *tooltipsAllowed;
    ScreenTooltips* board = ScreenTooltips::Get();
    if (active)
    {
        // Over the list's window of cards (its own IsMouseOver answers for its scroll controls only).
        const bool over = list->HitTest(mouse) && GetBuyPopupState() == POPUP_CLOSED;
        // Scroll distance in pixels, negative as the list moves forward: position 1.5 with a shift
        // of 120 gives -180.
        const FPoint scroll(-list->GetPosition() * list->GetShift().x, -list->GetPosition() * list->GetShift().y);
        for (int p = GetFirstVisibleIndex(); p <= GetLastVisibleIndex(); ++p)
        {
            const int index = GetContentIndex(p);
            if (index < 0)
                break;
            ContentButton& content = *contents[index];
            const bool highlighted = over && (selectedTheme.empty() || content.category == selectedTheme);
            content.Update(dt, listOrigin, transform, scroll, clip, list->GetShift().x, quick, slow, active, name,
                           highlighted, local);
            // The state is asked again for each card, since the popup may have changed during the
            // update. While it is closed, the price is held at transition 0.
            if (GetBuyPopupState() == POPUP_CLOSED && content.price)
                content.price->SetTransition(0.0f);
            // The item's name over its card while the mouse is on it; aquariums have none.
            if (highlighted && tooltips && board && *tooltipsAllowed && name != StoreKind::TANK &&
                content.button->HitTest(local))
            {
                // A fish's name is found by its species id, so species 7 uses "SpeciesFish_7"; the
                // other kinds carry their own name id.
                const std::string textId = name == StoreKind::FISH
                                               ? "SpeciesFish_" + std::to_string(content.fishSpeciesId)
                                               : content.content.nameTextId;
                // The card's position is local, so the shift is added back to place the tooltip on
                // the screen.
                const FPoint at = content.button->GetPosition() + shift;
                const int above = name == StoreKind::BACKGROUND ? 60 : 64;
                if (!textId.empty())
                {
                    // A little smaller than the other tooltips, but with room for the name.
                    board->ShowAt(textId, IPoint(math::Round(at.x), math::Round(at.y) + above), 3, 0.05f, "Store",
                                  IPoint(0, 0), 0.85f);
                    *tooltipsAllowed = false;
                }
            }
        }
    }

    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    if (name == StoreKind::TANK && player)
    {
        // The list follows the player's tank records, a button a frame, and keeps the eight it
        // was built with: the tanks still locked for the player's rank have no record yet.
        const int records = std::max(8, static_cast<int>(player->tanks.size()));
        const int count = static_cast<int>(contents.size());
        if (records > count)
        {
            // A tank record appeared while the store is open: its price comes from the store file.
            StoreFile::Document document;
            // Load keeps no pointer to the XML, so the document is opened again, and only in a
            // frame that really adds a card. The document must stay alive until AddTankContent has
            // used the price element.
            AddTankContent(count, StoreFile::Child(document.Common(), "price"));
            list->SetItemCount((static_cast<int>(contents.size()) + 1) / 2);
        }
        else if (records < count && count > 0)
        {
            // records is never below 8, so this shortens the list only when it has more than eight
            // cards. Like adding, it changes one card a frame.
            contents.pop_back();
            list->SetItemCount((static_cast<int>(contents.size()) + 1) / 2);
        }
    }

    if (tooltips && board && tabButton->HitTest(mouse))
    {
        board->Show("StoreBookmark" + name, "StoreBookmarkTooltip" + name, 0.5f);
        *tooltipsAllowed = false;
    }
    for (const Category& category : categories)
    {
        category.button->Update(dt);
        if (active && name == StoreKind::BEAUTY && tooltips && board && *tooltipsAllowed &&
            category.button->HitTest(local) && !category.tooltip.empty())
        {
            const FPoint at = category.button->GetPosition() + shift;
            board->ShowAt(category.tooltip, IPoint(math::Round(at.x), math::Round(at.y) - 28), 3, 0.25f, "Store",
                          IPoint(0, 0), 1.0f);
            *tooltipsAllowed = false;
        }
    }
}

// Asking for the popup also opens it, on the first card or on an empty pointer when there are no
// cards. The result is empty if Load made no popup.
Bookmark::BuyPopupPtr Bookmark::GetBuyPopup()
{
    if (buyPopup)
        buyPopup->Open(contents.empty() ? ContentButtonPtr() : contents.front(), 0);
    return buyPopup;
}

// A missing popup reads as closed. The other methods rely on this: once the state is not
// POPUP_CLOSED, they use buyPopup without a null test.
int Bookmark::GetBuyPopupState() const
{
    return buyPopup ? buyPopup->GetState() : POPUP_CLOSED;
}

Bookmark::ContentButtonPtr Bookmark::GetContent(int index) const
{
    // An index out of range, such as the -1 of GetContentIndex, gives an empty pointer.
    if (index < 0 || index >= static_cast<int>(contents.size()))
        return ContentButtonPtr();
    return contents[static_cast<size_t>(index)];
}

// Chooses a category and lays out the cards of its theme. Returns 0 after a change, or the number
// of categories when nothing was done, because the index is out of range or already chosen. The
// index is unsigned, so a negative argument becomes a huge number and is refused.
int Bookmark::SelectCategory(unsigned index)
{
    const int count = static_cast<int>(categories.size());
    if (index >= categories.size() || index == selectedCategory)
        return count;
    const IPoint mouse = Local(MousePosition(), shift);
    // The former category's button becomes usable again and gets the current mouse position, which
    // may already be over it.
    if (selectedCategory < categories.size())
        categories[selectedCategory].button->Activate(mouse);
    categories[index].button->Deactivate();
    selectedCategory = index;
    selectedTheme = categories[index].theme;
    int n = 0;
    for (const ContentButtonPtr& content : contents)
    {
        // Cards of other themes keep their old buttons, which may lie in the same places as the
        // new ones. Code that tests the mouse must therefore go through GetContentIndex and not
        // over the whole vector.
        if (!selectedTheme.empty() && content->category != selectedTheme)
            continue;
        // The card gets a new button at its place among the matching cards: if the card with index
        // 12 is the fourth match, it moves to place 3, so the theme's cards stand without gaps.
        content->button = MakeContentUsualButton(n);
        content->button->EnableMessages(false);
        ++n;
    }
    // The new theme may have fewer cards than the old scroll position allows, so the list goes
    // back to its start and gets the new item count.
    list->ScrollTo(0);
    list->SetItemCount((n + 1) / 2);
    return 0;
}

// Turns a place on display into an index in contents. With themes A, B, A, A and A chosen, places
// 0, 1 and 2 give 0, 2 and 3, and place 3 gives -1. After the first -1 each later place gives -1
// too, which is why the callers' loops can stop there.
int Bookmark::GetContentIndex(int visiblePosition) const
{
    if (visiblePosition < 0)
        return -1;
    if (selectedTheme.empty())
        return visiblePosition < static_cast<int>(contents.size()) ? visiblePosition : -1;
    int matched = 0;
    for (size_t i = 0; i < contents.size(); ++i)
    {
        if (contents[i]->category != selectedTheme)
            continue;
        if (matched == visiblePosition)
            return static_cast<int>(i);
        ++matched;
    }
    return -1;
}

// Position 3 gives card 6. The product is taken in 64 bits, since twice the largest int would
// overflow. Limiting it to the number of cards puts a list scrolled past its end at one beyond the
// last index, so the callers' loops don't run.
int Bookmark::GetFirstVisibleIndex() const
{
    // Two cards a row; a list position out of all range (a damaged store file) shows nothing.
    const int row = list ? std::max(0, math::SaturatedInt(list->GetPosition())) : 0;
    return static_cast<int>(std::min<int64_t>(2 * static_cast<int64_t>(row), static_cast<int64_t>(contents.size())));
}

int Bookmark::GetLastVisibleIndex() const
{
    // Covers at most ten cards, or five list items. From card 6 with 40 cards it gives 15, with 12
    // cards 11. With no cards it gives -1, below the first index, so loops skip.
    return std::min(GetFirstVisibleIndex() + 9, static_cast<int>(contents.size()) - 1);
}

// Makes a card for each decoration that fits this bookmark, either plants or beauty items. For
// beauty, themeIcons must be filled beforehand; it is emptied at the end.
void Bookmark::CreateDecorationButtons(const TiXmlElement* priceDescription, const TiXmlElement* shellPriceDescription)
{
    static const bool noPanel = false;
    contents.clear();
    int n = 0;
    GameInfo* game = GameInfo::Current();
    if (game)
        for (const DecorationDescription& d : game->GetDecorationDescriptions())
        {
            // The bookmark's kind and the decoration's type must match; others are passed over
            // without using up a place, since n counts the cards made.
            if (!((name == StoreKind::PLANT && d.type == "plant") || (name == StoreKind::BEAUTY && d.type == "beauty")))
                continue;
            boost::shared_ptr<BeautyMover> decoration(new BeautyMover(d, game->getGlobalString("DefaultBackground", ""),
                                                                      math::Vector3(0.0f, 0.0f, 0.0f), false, d.type,
                                                                      d.name, -1.0f, false, noPanel));
            // The mode is changed before the size is read, so the preview is scaled from the size
            // the decoration has in that mode.
            decoration->AcceptMessage(Message("ChangeMode", "2D"));
            const float width = decoration->GetWidth();
            const float height = decoration->GetHeight();
            // The largest scale that fits the picture into 120 by 100 without distorting it: 240
            // by 150 gives min(0.5, 0.67) = 0.5, and 60 by 50 is enlarged by 2. A zero size would
            // divide by zero, so it gets scale 1.
            const float previewScale = width > 0.0f && height > 0.0f ? std::min(120.0f / width, 100.0f / height) : 1.0f;
            const IPoint halfSize(static_cast<int>(width) / 2, static_cast<int>(height) / 2);
            StoreContent content;
            content.kind = name;
            content.id = d.name;
            content.price = d.price;
            content.shellPrice = d.shellPrice;
            content.minRank = d.minRank;
            content.picture = GameWidgets::GetTexture("StarXP");
            content.descriptionTextId = "DecorationDescription_" + d.name;
            content.nameTextId = "DecorationName_" + d.name;
            const TiXmlElement* description = priceDescription;
            // A free banner takes precedence over a shell price: with both set, the card keeps the
            // coin look and shows the banner.
            if (d.freeBanner.empty() && d.shellPrice > 0)
            {
                // A plant has no shell-price description: it keeps the coin look with its shell value.
                if (shellPriceDescription)
                    description = shellPriceDescription;
            }
            else
            {
                content.freeBanner = d.freeBanner;
            }
            ContentButtonPtr entry(new ContentButton(description, MakeContentUsualButton(n), content, decoration,
                                                     previewScale, halfSize, 1.015f));
            entry->button->EnableMessages(false);
            entry->category = d.theme;
            if (!d.theme.empty() && !themeIcons.empty())
            {
                // find leaves the map unchanged when a theme has no icon; the card then gets a
                // null icon.
                auto icon = themeIcons.find(d.theme);
                entry->themeIcon = icon == themeIcons.end() ? nullptr : icon->second;
            }
            contents.push_back(entry);
            ++n;
        }
    if (list)
        list->SetItemCount((n + 1) / 2);
    // The cards have taken their icon pointers, so the map is no longer needed. Another call needs
    // it filled again first.
    themeIcons.clear();
}

// Writes the static tick settings for background cards. A size element without a duration is
// logged as an error, and 1 is used. A missing element is not reported here.
void Bookmark::LoadTickSettings(const TiXmlElement* common)
{
    const TiXmlElement* sizeElement = StoreFile::Child(common, "tickSizeSpline");
    const TiXmlElement* angleElement = StoreFile::Child(common, "tickAngleSpline");
    tickSize = StoreFile::Track(sizeElement);
    tickAngle = StoreFile::Track(angleElement);
    if (sizeElement && !Xml::ElemHasAttr(sizeElement, "duration"))
        WriteError("Store file: tickSizeSpline has no duration");
    tickDuration = Xml::ElemFloatAttrOr(sizeElement, "duration", 1.0f);
}

// An inactive bookmark reacts only to its tab button; an active one no longer passes clicks to it.
// Unless the popup is closed, it alone gets the click. Returns whether something handled it.
bool Bookmark::MouseDown(const IPoint& point)
{
    if (!active)
        return tabButton->MouseDown(point);
    const IPoint local = Local(point, shift);
    if (GetBuyPopupState() != POPUP_CLOSED)
        return buyPopup->MouseDown(local);
    bool handled = list->MouseDown(point);
    // The list has already had the click, but the visible cards under its window are still offered
    // it, and the loop doesn't stop at the first card that takes it.
    if (list->HitTest(point))
    {
        for (int p = GetFirstVisibleIndex(); p <= GetLastVisibleIndex(); ++p)
        {
            const int index = GetContentIndex(p);
            if (index < 0)
                break;
            if (contents[index]->MouseDown(local, name))
                handled = true;
        }
    }
    for (const Category& category : categories)
    {
        // Category buttons come last and are skipped once the list, a card or an earlier category
        // has handled the click.
        if (handled)
            break;
        handled = category.button->MouseDown(local);
    }
    return handled;
}

void Bookmark::MouseMove(const IPoint& point)
{
    // The tab button gets each move, even while the bookmark is inactive or the popup is up, so
    // its hover state stays current.
    tabButton->MouseMove(point);
    const IPoint local = Local(point, shift);
    if (GetBuyPopupState() != POPUP_CLOSED)
    {
        buyPopup->MouseMove(local);
        return;
    }
    if (!active)
        return;
    // The cards get the move even when the mouse is outside the list; the flag tells them so, and
    // they can end their hover.
    const bool inside = list->HitTest(point);
    for (int p = GetFirstVisibleIndex(); p <= GetLastVisibleIndex(); ++p)
    {
        const int index = GetContentIndex(p);
        if (index < 0)
            break;
        if (contents[index]->MouseMove(local, name, index, inside))
            contents[index]->StartFishHover(listOrigin, list->GetClippingRect());
    }
    list->MouseMove(point);
    for (const Category& category : categories)
        category.button->MouseMove(local);
    if (name == StoreKind::FISH)
    {
        const float dx = static_cast<float>(point.x - lastMousePos.x);
        const float dy = static_cast<float>(point.y - lastMousePos.y);
        // Squared lengths are compared, which avoids a square root. A move of (3, 4) has 25, so it
        // reaches a distance of 5 or less. It is the length of one event that counts, not the sum
        // of several, and fish scrolled out of view wake too.
        if (dx * dx + dy * dy >= fishReactDistance * fishReactDistance)
            for (const ContentButtonPtr& content : contents)
                if (content->fishPreview)
                    content->fishPreview->WakeUp();
    }
    // Not reached while the popup is up or the bookmark is inactive, so the first move afterwards
    // is measured from the older point.
    lastMousePos = point;
}

void Bookmark::MouseWheel(int steps)
{
    if (!active || GetBuyPopupState() != POPUP_CLOSED)
        return;
    // A developer tunes the fish's swim speed: 1.1 times faster or slower a step.
    if (name == StoreKind::FISH && steps != 0 && IGameInfo::Instance()->getGlobalBool("devMode", false) &&
        Core::GetInputSystem().GetKeyState('K'))
    {
        // Each step multiplies, so 2 steps give 1.21 and -1 gives about 0.91; turning back by the
        // same number of steps restores the speed.
        const float factor = static_cast<float>(std::pow(steps > 0 ? 1.1 : 1.0 / 1.1, std::abs(steps)));
        float scale = 0.0f;
        for (const ContentButtonPtr& content : contents)
            if (content->fishPreview)
                scale = content->fishPreview->speedScale *= factor;
        // scale holds the value of the last fish changed and stays 0 when no card has a fish, in
        // which case nothing is logged.
        if (scale > 0.0f)
            WriteMessage("Store: the fish swim at " + std::to_string(scale) + " times their speed");
    }
    list->MouseWheel(steps);
}

// Collects the answers of the parts that can react at the moment and returns the largest. As with
// clicks, an inactive bookmark counts only its tab, and a popup that is not closed hides the list,
// cards and categories.
int Bookmark::GetHoverState(const IPoint& point)
{
    int h = tabButton->GetHoverState(point);
    if (!active)
        return h;
    if (GetBuyPopupState() != POPUP_CLOSED)
        return std::max(h, buyPopup->GetHoverState(point));
    h = std::max(h, list->GetHoverState(point));
    for (int p = GetFirstVisibleIndex(); p <= GetLastVisibleIndex(); ++p)
    {
        const int index = GetContentIndex(p);
        if (index < 0)
            break;
        if (contents[index]->button)
            h = std::max(h, contents[index]->button->GetHoverState(point));
    }
    for (const Category& category : categories)
        h = std::max(h, category.button->GetHoverState(point));
    return h;
}

// Takes an index in contents, not a place on display. An index out of range does nothing, so
// callers may pass -1.
void Bookmark::StopContentHover(int contentIndex)
{
    ContentButtonPtr content = GetContent(contentIndex);
    if (!content)
        return;
    if (content->price)
        content->price->StopCoinAnimation();
    if (name == StoreKind::FISH)
        content->StopFishHover();
}

void Bookmark::ScrollToStart()
{
    if (list)
        list->ScrollTo(0);
}

// Adds the card for one tank, counted from 0. This can also change the player: when the rank is
// high enough for a tank that has no record yet, a record is added.
void Bookmark::AddTankContent(int tankIndex, const TiXmlElement* priceDescription)
{
    GameInfo* game = GameInfo::Current();
    PlayerInfo* player = game ? game->CurrentPlayerInfo() : nullptr;
    const int records = player ? static_cast<int>(player->tanks.size()) : 0;
    // Both values are read before AddNewTank can change the vector. Testing exists first keeps the
    // index within it.
    const bool exists = tankIndex < records;
    const bool bought = exists && player->tanks[static_cast<size_t>(tankIndex)].bought;
    StoreContent content;
    content.kind = name;
    // Ids count from 1, so the tank with index 2 has the id "3".
    content.id = std::to_string(tankIndex + 1);
    content.price = game ? game->GetTankPrice(tankIndex) : 0;
    if (bought)
    {
        // A bought tank with price 0 gets -1, which is below the 0 that PlayerRank falls back to,
        // so no rank can fail it.
        content.minRank = content.price > 0 && game ? game->GetTankMinRank(tankIndex) : -1;
    }
    else
    {
        content.minRank = game ? game->GetTankMinRank(tankIndex) : 0;
        // Equality is enough here: rank 5 unlocks a tank with minRank 5. The record count is read
        // anew on each call, so a record added for one tank is counted when the next card is made.
        if (!exists && player && PlayerRank() >= content.minRank)
            player->AddNewTank();
    }
    content.picture = GameWidgets::GetTexture("StarXP");
    boost::shared_ptr<UsualButton> button = MakeContentUsualButton(tankIndex);
    ContentButtonPtr entry(
        new ContentButton(priceDescription, button, content, boost::shared_ptr<BeautyMover>(), 1.0f, IPoint(), 1.015f));
    // The card is given both pictures whatever the tank's state now, so it can change its look
    // later without being rebuilt.
    entry->tankBoughtPicture = maxUpgradedIcon;
    entry->tankNotBoughtPicture = notBoughtIcon;
    entry->tankNumberLabel.reset(new TextPrinter("StoreTankBookmark_TankId", "", tankIdTextPos));
    entry->tickTexture = GameWidgets::GetTexture("StoreContentBackgroundButtonOK");
    entry->button->EnableMessages(false);
    contents.push_back(entry);
}
