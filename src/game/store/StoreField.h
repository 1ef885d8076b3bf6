#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/Message.h"
#include "Core/math/KeyTrack.h"
#include "Core/math/Matrix4.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/screen/ScreenTank.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "gui/Widget.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BeautyMover;
class PeriodicEvent;
class Price;
class SmoothScrollableList;
class StoreFishPreview;
class TextPrinter;
class TiXmlElement;

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

// The store: one panel of the tank screen with a tab (bookmark) per kind of goods, each a
// two-row scrolling list of content buttons with prices, rank locks, free items and buy popups.
// Read from the store file (global string "StoreFilename"). Main thread only.

// The kinds of goods, which are also the bookmark names that have contents of their own.
namespace StoreKind
{
constexpr const char* TANK = "Tank";
constexpr const char* FISH = "Fish";
constexpr const char* BACKGROUND = "Background";
constexpr const char* PLANT = "Plant";
constexpr const char* BEAUTY = "Beauty";
} // namespace StoreKind

// What one content button shows and sells. The kind is the bookmark's name; the id is the
// decoration or background name, the fish species id, or the 1-based tank number as text.
struct StoreContent
{
    std::string kind;
    std::string id;
    int price = 0;
    int shellPrice = 0;
    // -1: an item without a price that counts as owned (a bought free tank).
    int minRank = 0;
    // Not empty for a free item (free until the player's "FreeItemIsGet" + id is set).
    std::string freeBanner;
    std::string nameTextId;
    std::string descriptionTextId;
    // The item's picture ("StarXP" for plants, decorations and tanks).
    Render::Texture* picture = nullptr;
};

// One store tab with its list of content buttons, its categories and its buy popup. Kept by
// name in the store's ordered map; a plain record that the store's parts read and write.
class Bookmark
{
  public:
    class ContentButton;
    class CatButton;
    // The buy popup: 0 opening, 1 open, 2 closing, 3 closed.
    class BuyPopup;
    typedef boost::shared_ptr<ContentButton> ContentButtonPtr;
    typedef boost::shared_ptr<CatButton> CatButtonPtr;
    typedef boost::shared_ptr<BuyPopup> BuyPopupPtr;

    struct Category
    {
        CatButtonPtr button;
        std::string theme;
        std::string tooltip;
    };

    static constexpr int POPUP_OPENING = 0;
    static constexpr int POPUP_OPEN = 1;
    static constexpr int POPUP_CLOSING = 2;
    static constexpr int POPUP_CLOSED = 3;

    Bookmark(const std::string& name, bool active);
    ~Bookmark();

    // common: the store file's "common" element; index: place among the file's "bookmark"
    // elements, from 0.
    void Load(const TiXmlElement* common, const TiXmlElement* element, int index);
    void Update(float dt, const math::Matrix4& transform, bool* tooltipsAllowed);
    // The buy popup opened for the first content button, or null when the bookmark has none.
    BuyPopupPtr GetBuyPopup();
    // The buy popup's state; a bookmark without one counts as closed.
    int GetBuyPopupState() const;

    // Lists, categories and the mouse.
    int SelectCategory(unsigned index);
    // The content index at a visible position, or -1 past the last shown button.
    int GetContentIndex(int visiblePosition) const;
    int GetFirstVisibleIndex() const;
    int GetLastVisibleIndex() const;
    void CreateDecorationButtons(const TiXmlElement* priceDescription, const TiXmlElement* shellPriceDescription);
    // The tick animation of owned items: program-wide, from "tickSizeSpline"/"tickAngleSpline".
    static void LoadTickSettings(const TiXmlElement* common);
    bool MouseDown(const IPoint& point);
    void MouseMove(const IPoint& point);
    void MouseWheel(int steps);
    int GetHoverState(const IPoint& point);
    void StopContentHover(int contentIndex);
    void ScrollToStart();
    // The list position of the n-th shown button: slot n / 2, the second row moved by rowShift.
    IPoint ContentPosition(int n) const;
    // Appends the content button of the tank at this 0-based index.
    void AddTankContent(int tankIndex, const TiXmlElement* priceDescription);
    ContentButtonPtr GetContent(int index) const;
    int GetContentCount() const { return static_cast<int>(contents.size()); }

    // Buying: drawing, activation, messages and the buy flows.
    void SetActive(bool isActive);
    void AcceptMessage(const Message& message);
    bool MouseUp(const IPoint& point);
    void Draw();
    void DrawContent();
    // What a developer holding K sees over the fish bookmark (devMode): one line a fish, its kind
    // and its swim speed; empty otherwise.
    std::vector<std::string> FishSpeedLines() const;
    void DrawCategoryButtons(const FPoint& offset);
    void DrawSelectedCategoryButton();

    // The fields, in the record's order.
    float fishReactDistance = 100.0f;
    IPoint lastMousePos;
    FPoint shift;
    float time = 0.0f;
    boost::shared_ptr<SmoothScrollableList> list;
    FPoint firstBookmarkPos;
    FPoint bookmarkButtonShift;
    FPoint bookmarksShift;
    FPoint rowShift;
    IPoint iconShift;
    Render::Texture* lockUpTexture = nullptr;
    Render::Texture* lockDownTexture = nullptr;
    FPoint lockPos;
    FPoint lockRotation;
    KeyTrack lockWiggle;
    KeyTrack lockWiggleMirror;
    std::string buyPopupName = "none";
    int pendingItem = -1;
    Render::Texture* activeTabTexture = nullptr;
    FPoint tabPos;
    boost::shared_ptr<UsualButton> tabButton;
    std::map<std::string, Render::Texture*> themeIcons;
    std::vector<Category> categories;
    unsigned selectedCategory = 0;
    Render::Texture* fogTexture = nullptr;
    Render::Texture* maxUpgradedIcon = nullptr;
    Render::Texture* notBoughtIcon = nullptr;
    boost::shared_ptr<TextPrinter> unlockRankLabel;
    // The text shown for a locked item, and the id it comes from (whose style prints it).
    std::string unlockText;
    std::string unlockTextId;
    boost::shared_ptr<PeriodicEvent> quickEvent;
    boost::shared_ptr<PeriodicEvent> slowEvent;
    math::Vector3 listOrigin;
    std::vector<ContentButtonPtr> contents;
    std::string selectedTheme;
    BuyPopupPtr buyPopup;
    FPoint tankIdTextPos;
    std::string contentTextureBase;
    bool active;
    std::string name;

    // What the bookmarks share: the collector's-item markers, the theme and background icon
    // shifts and the owned-tick animation.
    static Render::Texture* collectorsItemActive;
    static Render::Texture* collectorsItemNormal;
    static IPoint themeIconShift;
    static FPoint backgroundIconShift;
    static KeyTrack tickSize;
    static KeyTrack tickAngle;
    static float tickDuration;

  private:
    void LoadContents(const TiXmlElement* common, const TiXmlElement* element);
    boost::shared_ptr<UsualButton> MakeContentUsualButton(int n) const;
};

// A category button of the "Beauty" bookmark; the selected one stays inactive (state 3).
class Bookmark::CatButton final : public UsualButton
{
  public:
    using UsualButton::UsualButton;
};

// One purchasable item of a bookmark: its button, its price, its preview and its lock and tick
// animations. Held by shared pointer in Bookmark::contents.
class Bookmark::ContentButton
{
  public:
    ContentButton(const TiXmlElement* priceDescription, const boost::shared_ptr<UsualButton>& button,
                  const StoreContent& content, const boost::shared_ptr<BeautyMover>& decoration, float previewScale,
                  const IPoint& previewHalfSize, float hoverScale);
    ~ContentButton();

    void Update(float dt, const math::Vector3& listOrigin, const math::Matrix4& transform, const FPoint& scrollShift,
                const IRect& clippingRect, float itemStep, bool quickEvent, bool slowEvent, bool isActive,
                const std::string& kind, bool highlighted, const IPoint& mouse);
    bool MouseDown(const IPoint& point, const std::string& kind);
    // True when a fish starts to be hovered.
    bool MouseMove(const IPoint& point, const std::string& kind, int contentIndex, bool insideList);
    // The player's rank is below the minimum rank.
    bool IsLocked() const;
    // A bought background, or a tank that the player has and has bought.
    bool IsOwned(const std::string& kind) const;
    // The free flag as the player's "FreeItemIsGet" + id says now.
    bool ComputeFree() const;

    // Fish preview (buying side): hover start and stop, the per-frame step.
    void StartFishHover(const math::Vector3& listOrigin, const IRect& clippingRect);
    void StopFishHover();

    // The fields, in the record's order.
    std::string freeBanner;
    bool isFree = false;
    boost::shared_ptr<Render::FadingTexture> marker;
    float hoverScale = 1.0f;
    boost::shared_ptr<Price> price;
    boost::shared_ptr<UsualButton> button;
    FPoint scrollShift;
    StoreContent content;
    std::string category;
    float lockShakeTime = 1.0f;
    Render::Texture* frameUp = nullptr;
    Render::Texture* frameOver = nullptr;
    Render::Texture* maskTexture = nullptr;
    Render::Texture* overlayTexture = nullptr;
    Render::Texture* tickTexture = nullptr;
    FPoint popupShift;
    float ownedTickTime = -1.0f;
    std::string activeText;
    std::string setText;
    float lifeTime = 0.0f;
    // The live fish of a fish content; null for the other kinds and for a fish without a model.
    boost::shared_ptr<StoreFishPreview> fishPreview;
    int fishSpeciesId = -1;
    std::string fishKind;
    math::Vector3 previewOffset;
    float previewScaleMultiplier = 1.0f;
    bool hovered = false;
    boost::shared_ptr<BeautyMover> decoration;
    float previewScale = 1.0f;
    IPoint previewHalfSize;
    Render::Texture* themeIcon = nullptr;
    Render::Texture* tankBoughtPicture = nullptr;
    Render::Texture* tankNotBoughtPicture = nullptr;
    boost::shared_ptr<TextPrinter> tankNumberLabel;
    float extra0 = 0.0f;
    float extra1 = 0.0f;
    bool lockedLook = false;
};

// What a bookmark and the store ask of a buy popup. The popup itself (layout, states, buttons,
// buying) is built by Bookmark::buyPopupMaker; without a maker a bookmark has no popup and
// counts as one that stays closed.
class Bookmark::BuyPopup
{
  public:
    virtual ~BuyPopup() = default;
    virtual int GetState() const = 0;
    virtual void SetState(int state) = 0;
    // Opens the popup for the content button at this content index.
    virtual void Open(const ContentButtonPtr& content, int contentIndex) = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw() = 0;
    // Points in the list's frame (mouse point minus the bookmark's shift, rounded).
    virtual bool MouseDown(const IPoint& point) = 0;
    virtual void MouseMove(const IPoint& point) = 0;
    virtual bool MouseUp(const IPoint& point) = 0;
    virtual int GetHoverState(const IPoint& point) = 0;
    virtual void AcceptMessage(const Message& message) = 0;
};

// Builds a bookmark's buy popup from the store file's "popup" + kind element (its "name" is the
// bookmark's buyPopupName); set once at start-up by the buying side.
typedef std::function<Bookmark::BuyPopupPtr(const TiXmlElement* element, const std::string& bookmarkName,
                                            const IPoint& iconShift)>
    BuyPopupMaker;
void SetBuyPopupMaker(BuyPopupMaker maker);
const BuyPopupMaker& GetBuyPopupMaker();

// The eased screen position and scale of a bought decoration that the mouse carries out of the
// open store; the decoration itself waits in Tank::GetPendingPurchase() until the store closes.
// Empty pointers: nothing carried.
struct StoreCarriedDecoration
{
    boost::shared_ptr<SmoothChangable<float>> scale;
    boost::shared_ptr<SmoothChangable<FPoint>> position;
};
StoreCarriedDecoration& GetStoreCarriedDecoration();

// The store widget. Its own widget update and draw slots are empty: the tank screen updates and
// draws it through StoreScreen. States: 0 closed, 1 opening, 2 closing, 3 open.
class StoreWidget final : public GUI::Widget, public Panel
{
  public:
    static constexpr int STATE_CLOSED = 0;
    static constexpr int STATE_OPENING = 1;
    static constexpr int STATE_CLOSING = 2;
    static constexpr int STATE_OPEN = 3;

    explicit StoreWidget(const std::string& name);
    StoreWidget(const std::string& name, const TiXmlElement* element);
    ~StoreWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override {}
    void Update(float) override {}
    void AcceptMessage(const Message& message) override;

    // Its tabs ("bookmark" + its name; all but the one showing take presses), the close button
    // and the current tab's list arrows, categories (by their tooltip, or "CatButton" + their
    // place), content cells (by the item's id, or "item" + its place in the tab from 0: taking
    // presses while in the list's window) and its buy popup's buttons (while the popup stands open
    // and the button is active); none takes a press while the store is not open. As MouseDown
    // takes them.
    void ListControls(std::vector<GUI::ListedControl>& controls);

    // Panel side.
    bool MouseDown(IPoint& point) override;
    void Draw(IPoint& offset, float factor) override;
    bool HitTest(const IPoint& point) override;
    int GetHoverState(const IPoint&) override { return 0; }

    void Update(float dt, bool* tooltipsAllowed);
    void DrawTankContent();
    void DrawPanel();
    void LoadLayout();
    // The hover state the last mouse up or move left (0 none, 1 over, 2 pressed).
    int UpdateCursor(const IPoint& point);

    int GetState() const { return _state; }
    int GetLastHoverState() const { return _hoverState; }
    bool IsOpened() const { return _opened; }
    // A double click's second press still waits for its release.
    bool IsReleasePending() const { return _releasePending; }
    float GetDimming() const;
    const Message& GetCloseReply() const { return _closeReply; }
    const std::string& GetCurrentBookmark() const { return _currentBookmark; }
    const std::string& GetStartBookmark() const { return _startBookmark; }
    float GetCategoriesShown() const { return _categoriesShown; }
    std::map<std::string, Bookmark>& GetBookmarks() { return _bookmarks; }
    // Null when no bookmark has the name.
    Bookmark* FindBookmark(const std::string& bookmarkName);
    Bookmark* GetCurrent() { return FindBookmark(_currentBookmark); }
    // Null when the store file names no close button.
    UsualButton* GetCloseButton() const { return _closeButton.get(); }

  private:
    void Construct();
    void OpenRequest(const Message& message);
    void SwitchBookmark(const std::string& bookmarkName);
    void EndClosing();
    void UpdatePurchases(float dt);
    void DrawPurchases();

    int _state = STATE_CLOSED;
    boost::shared_ptr<SmoothChangable<float>> _dimming;
    Message _closeReply;
    Render::Texture* _leftBorderTexture = nullptr;
    Render::Texture* _rightBorderTexture = nullptr;
    Render::Texture* _categoriesBackTexture = nullptr;
    IPoint _leftBorderPos;
    IPoint _rightBorderPos;
    SplinePath<FPoint> _categoriesBackPath;
    float _categoriesShown = 0.0f;
    Render::Texture* _bottomTexture = nullptr;
    FPoint _bottomPos;
    boost::shared_ptr<UsualButton> _closeButton;
    std::map<std::string, Bookmark> _bookmarks;
    std::string _startBookmark;
    std::string _currentBookmark;
    bool _opened = false;
    bool _releasePending = false;
    bool _beautyDrawn = false;
    // A bookmark asked for the tooltip in the last update.
    bool _tooltipAsked = false;
    int _hoverState = 0;
};

// The store as the tank screen holds it: the mouse slots' hover answers and the per-frame calls
// handed to the store widget, which it owns.
class StoreScreen final : public ScreenStore
{
  public:
    explicit StoreScreen(std::unique_ptr<StoreWidget> widget);
    void AcceptMessage(const Message& message) override;
    void MouseDown(const IPoint& point) override;
    void MouseDoubleClick(const IPoint& point) override;
    int MouseUp(const IPoint& point) override;
    int MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Update(float dt, bool tooltipsAllowed) override;
    void DrawTankContent() override;
    void ListControls(std::vector<GUI::ListedControl>& controls) override { _widget->ListControls(controls); }
    StoreWidget& GetWidget() { return *_widget; }

  private:
    std::unique_ptr<StoreWidget> _widget;
};

// Buying
// Content drawing (Bookmark::Draw, DrawContent, DrawCategoryButtons, DrawSelectedCategoryButton),
// activation and messages (Bookmark::SetActive, AcceptMessage, MouseUp), the fish preview
// (StoreFishPreview, ContentButton::StartFishHover, StopFishHover), the buy popups
// (Bookmark::BuyPopup implementations, SetBuyPopupMaker) and the buying flows. Until their own
// files stand, StoreBuyingDefaults.cpp gives plain forms of the Bookmark operations above.
