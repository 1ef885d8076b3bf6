#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/math/SmoothChangable.h"
#include "game/data/GameHelpers.h"
#include "game/screen/BackgroundUpgradePanel.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "game/widgets/SmoothScrollableList.h"
#include "gui/ListedControls.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// One purchasable background in the backgrounds panel's list: its preview masked by the
// button's shape with a shadow, a lock while the player's rank is below the background's, and
// an unlock or buy label for backgrounds not owned. Inactive while it is the tank's background
// or locked. Main thread.
class BackgroundsListButton : public Button
{
  public:
    BackgroundsListButton(const std::string& name, const IPoint& position, const std::string& backgroundName);

    bool SetState(int state) override;
    void Draw() override;
    bool MouseDown(const IPoint& point) override;
    bool HitTest(const IPoint& point) override;

    void RefreshState();
    // With mayShowTooltip and the pointer on the button: asks for the background's name as the
    // tooltip of this frame.
    void UpdateEx(float dt, bool mayShowTooltip);

    // Where a button asks for its tooltip (text id, the anchor the arrow points at, direction,
    // show delay, group, extra size, scale): the tooltip board belongs to the popups, so the
    // program sets this from above. Unset, the buttons show no tooltip.
    typedef std::function<void(const std::string& textId, const IPoint& anchor, int direction, float showDelay,
                               const std::string& group, const IPoint& extraSize, float scale)>
        TooltipAsker;
    static void SetTooltipAsker(TooltipAsker asker);

    const std::string& GetBackgroundName() const { return backgroundName; }
    bool IsLocked() const { return locked; }
    bool IsBought() const { return bought; }
    float GetLockAlpha() const { return lockAlpha; }
    float GetScale() const { return scale->GetValue(); }

  private:
    void DrawMaskedPreview(const Color& color);
    static TooltipAsker& Asker();

    Render::Texture* previewShadow = nullptr;
    Render::Texture* previewFrame = nullptr;
    Render::Texture* preview = nullptr;
    Render::Texture* lockUp = nullptr;
    Render::Texture* lockDown = nullptr;
    std::string backgroundName;
    TTextPtr unlockText;
    TTextPtr buyText;
    std::string nameTextId;
    FRect previewUV = FRect(0, 1, 0, 1);
    FRect shadowUV = FRect(0, 1, 0, 1);
    boost::shared_ptr<SmoothChangable<float>> scale;
    boost::shared_ptr<SmoothChangable<Color>> tint;
    boost::shared_ptr<SmoothChangable<Color>> overlay;
    boost::shared_ptr<SmoothChangable<float>> shadowDistance;
    float baseShadowDistance = 4.0f;
    Color baseTint = Color(205, 205, 205, 255);
    float lightAngle = 130.0f;
    bool locked = true;
    bool bought = false;
    float lockAlpha = 0.0f;
};

typedef boost::shared_ptr<BackgroundsListButton> BackgroundsListButtonPtr;

// The tank screen's panel for choosing and buying backgrounds ("BackgroundsPanel"): a scrolling
// list of the purchasable backgrounds, a close button, and above it the row of upgrade panels
// of the tank's shown background with a hint. A bought background is taken by the tank, an
// unbought one opens the store on it. Main thread.
class BackgroundsPanel : public Panel
{
  public:
    typedef BackgroundUpgradePanel UpgradePanel;

    BackgroundsPanel();
    ~BackgroundsPanel() override;

    void Load(const TiXmlElement* element) override;
    void BeginDraw(IPoint& offset, float factor) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    // Its close button ("closeDesignBackgroundMode"), the upgrades of the shown background above it
    // (by the upgrade's name, "WildWest_Dunes", or "upgrade" + the upgrade from 0: taking presses while
    // its card stands and is not bought) and the list's backgrounds (by their button's name,
    // "ListButtonDeepReef", or "background" + the place in the list from 0: while active and in the
    // list's window).
    void ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    void BuildList();
    void BuildUpgradePanels();
    void Refresh() override;

    const std::vector<BackgroundsListButtonPtr>& GetListButtons() const { return listButtons; }
    const std::vector<BackgroundUpgradePanelPtr>& GetUpgradePanels() const { return upgradePanels; }
    const FPoint& GetCentring() const { return centring; }
    int GetSelectedIndex() const { return selectedIndex; }
    bool IsSwitching() const { return switching; }
    float GetHintHidden() const { return hintHidden; }
    bool IsHintDisabled() const { return hintDisabled; }
    SmoothScrollableList* GetList() const { return list.get(); }
    const UsualButtonPtr& GetCloseButton() const { return closeButton; }
    // Whether the point lies in the list's window, where the list's buttons take presses.
    bool IsInListWindow(const IPoint& point) const { return InClip(point); }

  private:
    IRect ClipRect() const;
    bool InClip(const IPoint& point) const;
    FPoint PanelPosition() const { return FPoint(float(_position.x), float(_position.y)); }
    void UpdateHint(float dt, bool allBought);
    static std::string ShownBackground();

    TTextPtr hintText;
    FPoint hintPos;
    bool hintCounted = false;
    bool hintDisabled = false;
    float hintHidden = 1.0f;
    bool upgradeHovered = false;
    Render::Texture* topTexture = nullptr;
    FPoint topPos;
    Render::Texture* bottomTexture = nullptr;
    FPoint bottomPos;
    UsualButtonPtr closeButton;
    int selectedIndex = 0;
    std::vector<BackgroundsListButtonPtr> listButtons;
    boost::shared_ptr<SmoothScrollableList> list;
    FPoint centring;
    int appearedCount = 0;
    PeriodicEventPtr appearTimer;
    std::vector<BackgroundUpgradePanelPtr> upgradePanels;
    bool switching = false;
};
