#pragma once

#include "Core/FPoint.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "game/widgets/Price.h"
#include "resources/TText.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Render
{
class Texture;
}

// The small panel of one purchasable upgrade of the tank's background, in the row above the
// backgrounds list: its icon, its price with a spinning coin and a button. Hovering the button
// previews the upgrade in the tank, clicking opens its buy popup (or the not-enough-money popup),
// confirming the popup buys it. Described by "tankBackgroundUpgradePanel" of the common
// descriptions. Main thread.
class BackgroundUpgradePanel : public Panel
{
  public:
    BackgroundUpgradePanel(const std::string& backgroundName, const std::string& upgradeName, const FPoint& offset);
    ~BackgroundUpgradePanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    bool IsPopupOpen() const { return popupOpen; }
    bool IsBought() const { return bought; }
    float GetZoom() const { return zoom; }
    const FPoint& GetOffset() const { return offset; }
    const std::string& GetBackgroundName() const { return backgroundName; }
    const std::string& GetUpgradeName() const { return upgradeName; }
    const UsualButtonPtr& GetButton() const { return button; }
    const PricePtr& GetPrice() const { return price; }
    int GetUpgradePrice() const { return upgradePrice; }
    // The draw scale of the button at the current zoom: (1 + 3.8 z, 1 + 0.9 z, 1 + 0.9 z).
    math::Vector3 ZoomScale() const;

  private:
    void TellTank(const std::string& data) const;
    void Click();
    void Buy();
    IPoint Relative(const IPoint& point) const;

    FPoint iconShift = FPoint(0.0f, 7.0f);
    FPoint buyPopupPos = FPoint(512.0f, 384.0f);
    FPoint popupShift;
    float zoom = 0.0f;
    float iconScale = 1.0f;
    TTextPtr boughtText;
    bool bought = false;
    UsualButtonPtr button;
    Render::Texture* priceBackground = nullptr;
    FPoint priceBackgroundPos;
    PricePtr price;
    FPoint startPricePos;
    Render::Texture* icon = nullptr;
    std::string backgroundName;
    std::string upgradeName;
    FPoint offset;
    bool popupOpen = false;
    int upgradePrice = 0;
};

typedef boost::shared_ptr<BackgroundUpgradePanel> BackgroundUpgradePanelPtr;
