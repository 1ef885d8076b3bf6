#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "gui/ListedControls.h"

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>
#include <vector>

class ChooseTankPanel;
class EffectHolder;
class ScreenFlyText;
class ProgressBarEx;
class TextPrinter;

namespace Render
{
class Texture;
}

// Names the current tank (a click on the name opens the rename popup), counts its fish against
// the fish limit, fills a beauty bar towards the next cup and plays the cup ceremony when the bar
// is full; a cup is taken away again when the beauty falls below it. Its my-tanks button slides
// its own tank chooser out from under it. Main thread.
class TankNamePanel : public Panel
{
  public:
    explicit TankNamePanel(int drawPriority);
    ~TankNamePanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    // The tank's name ("tankName"), pressed where the rename box opens.
    void ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    void UpdateContent(float dt) override;
    int GetHoverState(const IPoint& point) override;

    // Strictly inside the name's mask rectangle.
    bool IsInNameArea(const IPoint& point) const;
    // The middle of the name's mask rectangle, where the name is printed.
    const IPoint& GetNamePos() const { return _namePos; }
    // The fish count against the fish limit, as the panel prints it.
    std::string FishText() const;
    // Where the beauty bar heads: the share of the way from this cup to the next.
    float BarTarget() const;

    int GetCupStage() const { return _cupStage; }
    float GetShineTimer() const { return _shineTimer; }
    const TextPrinter* GetFishInfoLabel() const { return _fishInfoLabel.get(); }
    const TextPrinter* GetNameLabel() const { return _nameLabel.get(); }
    int GetCupAnimState() const { return _cupAnimState; }
    int GetShownBeauty() const { return _shownBeauty; }
    float GetBarDelay() const { return _barDelay; }
    size_t GetFlyTextCount() const { return _flyTexts.size(); }
    ProgressBarEx* GetBeautyBar() const { return _beautyBar.get(); }
    ChooseTankPanel* GetChooser() const { return _chooser.get(); }
    const boost::shared_ptr<UsualButton>& GetMyTanksButton() const { return _myTanksButton; }

  private:
    // The fish, beauty and cup tooltips at the last mouse position, the first that applies.
    void UpdateHoverTooltips();
    void Recalculate(const Message& message);
    void ResetPulchritude();
    void StartAppearThumb();
    void ArriveCup();
    bool IsTankLayerOnTop() const;

    bool _shineSoundPlayed = false;
    float _shineTimer = -3.0f;
    float _barDelay = 1.0f;
    IPoint _lastMousePos = IPoint(-1, -1);
    int _shownBeauty = 0;
    Render::Texture* _fishInfoTexture = nullptr;
    FPoint _fishInfoPos;
    // The fish count and the tank's name, each in the style of its text id.
    boost::shared_ptr<TextPrinter> _fishInfoLabel;
    boost::shared_ptr<TextPrinter> _nameLabel;
    IPoint _namePos;
    Render::Texture* _backgroundTexture = nullptr;
    FPoint _backgroundPos;
    IRect _nameMaskRect = IRect(0, 0, 0, 0);
    std::string _renamePopupName;
    boost::shared_ptr<UsualButton> _myTanksButton;
    FPoint _myTanksButtonPos;
    boost::shared_ptr<ChooseTankPanel> _chooser;
    IRect _chooserClipRect = IRect(0, 0, 0, 0);
    boost::shared_ptr<ProgressBarEx> _beautyBar;
    Render::Texture* _cupsBaseTexture = nullptr;
    Render::Texture* _cupTextures[3] = {nullptr, nullptr, nullptr};
    IPoint _cupPositions[3];
    IPoint _cupsBasePos;
    IPoint _smilePos;
    FPoint _smileTextPos;
    Render::Texture* _smileTexture = nullptr;
    IRect _smileRect = IRect(0, 0, 0, 0);
    int _cupStage = 0;
    int _cupAnimState = 0;
    float _cupAnimTimer = 0.0f;
    std::unique_ptr<EffectHolder> _effects;
    // The floating beauty gains and losses, oldest first.
    std::vector<boost::shared_ptr<ScreenFlyText>> _flyTexts;
};
