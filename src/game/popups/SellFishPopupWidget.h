#pragma once

#include "Core/IPoint.h"
#include "game/widgets/PopupGroupWidget.h"
#include "resources/BitmapFont.h"

#include <string>

namespace Render
{
class Texture;
}

// Asks to confirm selling the fish caught with the landing net (layer "SellFishPopupLayer") and
// shows its price with a coin; Ok removes the fish and saves the tank, Cancel keeps it. The fish
// being sold is the fish subsystem's Fish::fishForSell. Main thread.
class SellFishPopupWidget : public PopupGroupWidget
{
  public:
    SellFishPopupWidget(const std::string& widgetName, const TiXmlElement* element);
    ~SellFishPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    void DrawPopups() override;

    const std::string& GetPriceText() const { return _priceText; }
    const IPoint& GetPricePosition() const { return _pricePosition; }

  private:
    Render::Texture* _coin = nullptr;
    IPoint _pricePosition;
    std::string _priceText;
    Render::FontId _priceFont;
};
