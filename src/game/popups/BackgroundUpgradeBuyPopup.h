#pragma once

#include "Core/FPoint.h"
#include "game/widgets/Button.h"
#include "game/widgets/Price.h"
#include "gui/ListedControls.h"
#include "gui/Widget.h"
#include "resources/TText.h"

#include <string>

namespace Render
{
class Texture;
}

// The board that grows out of a clicked upgrade button: the upgrade's icon, name, description,
// price (the coin handed over from the panel) and the experience it gives, with a buy and a no
// button. It only tells the tank screen "Ok" or "No" and animates back into the button; the
// upgrade panel takes the money. Reads "upgradeBuyPopup" of the common descriptions. Modes:
// 0 opening, 1 open, 2 closing, 3 closed. Main thread.
class BackgroundUpgradeBuyPopupWidget : public GUI::Widget, public GUI::ControlsLister
{
  public:
    enum Mode
    {
        MODE_OPENING = 0,
        MODE_OPEN = 1,
        MODE_CLOSING = 2,
        MODE_CLOSED = 3
    };

    BackgroundUpgradeBuyPopupWidget(const std::string& name, const TiXmlElement* element);
    ~BackgroundUpgradeBuyPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    // Its buy and no buttons, by their names in the common descriptions, taking presses while the
    // board stands open.
    void ListControls(const GUI::ControlsContext& context, std::vector<GUI::ListedControl>& controls) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int GetMode() const { return mode; }
    float GetProgress() const { return progress; }
    float GetEased() const { return eased; }
    const FPoint& GetBoardPosition() const { return position; }
    const std::string& GetExperienceText() const { return experienceText; }
    const UsualButtonPtr& GetBuyButton() const { return buyButton; }
    const UsualButtonPtr& GetNoButton() const { return noButton; }
    bool IsBought() const { return bought; }
    const PricePtr& GetPrice() const { return price; }
    // The board's scale at eased progress t: (0.22, k, 0.22) at 0, 1 on all axes at 1.
    math::Vector3 BoardScale(float t) const;
    // The board's point, where its buttons take presses, of a point of the widget.
    IPoint BoardPoint(const IPoint& point) const;

  private:
    void Init(const Message& message);
    void StartClosing();

    std::string backgroundName;
    std::string upgradeName;
    float eased = 0.0f;
    FPoint position;
    float iconSizeMultiplier = 1.0f;
    FPoint backgroundCentre;
    FPoint contentHalf;
    float progress = 1.0f;
    std::string errorPopupName;
    UsualButtonPtr buyButton;
    UsualButtonPtr noButton;
    Render::Texture* background = nullptr;
    FPoint backgroundPos;
    Render::Texture* contentBackground = nullptr;
    FPoint contentPos;
    TTextPtr nameText;
    FPoint nameTextPos;
    TTextPtr descriptionText;
    FPoint descriptionTextPos;
    Render::Texture* icon = nullptr;
    FPoint iconShift;
    FPoint startPos;
    FPoint endPos;
    int priceValue = 0;
    PricePtr price;
    FPoint pricePos;
    FPoint experiencePos;
    FPoint starHalfSize;
    std::string experienceText;
    Render::Texture* star = nullptr;
    int mode = MODE_CLOSED;
    bool bought = false;
};

// A float as the stream writes it by default: up to six significant digits, no trailing zeros.
std::string DefaultFloatText(float value);
