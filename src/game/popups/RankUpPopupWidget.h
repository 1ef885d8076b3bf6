#pragma once

#include "game/popups/ExperiencePanelPopupWidget.h"

// The popup of a new rank (layer "RankUpPopupLayer"): plays "RankUp", shows the rank, its award
// (coins, from rank 3 one shell as well) and a strip of what the rank unlocks; the page
// "RankUpPopup2" when it unlocks nothing. Its Ok pays the award through the tank screen, once
// per click. Main thread.
class RankUpPopupWidget : public PopupGroupWidget
{
  public:
    RankUpPopupWidget(const std::string& name, const TiXmlElement* element);
    ~RankUpPopupWidget() override;

    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void MouseMove(const IPoint& point) override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;
    void Load(const Message& init) override;
    int GetHoverState(const IPoint& point) override;
    void DrawPopups() override;

    const RankUpStrip& GetStrip() const { return _strip; }
    const std::string& GetMoneyText() const { return _moneyText; }

  private:
    void PayAward(const Message& click);

    RankUpStrip _strip;
    Render::Texture* _coin = nullptr;
    Render::Texture* _shell = nullptr;
    TText _award;
    FPoint _moneyPoint;
    FPoint _rankPoint;
    std::string _rankFont;
    std::string _moneyText;
};
