#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class ParticleEffect;
class PeriodicEvent;
class SmoothScrollableList;
class TextPrinter;

namespace Render
{
class Texture;
}

// The player's tanks as numbered buttons in a scrolling list of two rows: a click switches to a
// bought tank, opens the store's offer for the one tank for sale, or does nothing on a tank the
// player's rank does not reach yet. It always keeps one tank for sale at the end of the list. Made
// from the panels file's "chooseTank" and as the tank name panel's own chooser. Main thread.
class ChooseTankPanel : public Panel
{
  public:
    struct TankButtonSlot
    {
        boost::shared_ptr<UsualButton> button;
        boost::shared_ptr<ParticleEffect> buyEffect;
        boost::shared_ptr<PeriodicEvent> buyEffectTimer;
    };

    explicit ChooseTankPanel(int drawPriority);
    ~ChooseTankPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    void AddTankButton(int index);
    void RebuildTankButtons();
    // Saves this tank, makes the 1-based tank current and has the screen load it.
    void SwitchToTank(int number);

    const std::vector<TankButtonSlot>& GetSlots() const { return _slots; }
    const std::vector<int>& GetCupLevels() const { return _cupLevels; }
    SmoothScrollableList* GetList() const { return _tankList.get(); }
    const FPoint& GetMyTanksButtonPos() const { return _myTanksButtonPos; }
    const boost::shared_ptr<UsualButton>& GetHideButton() const { return _hideButton; }

  private:
    bool Shown() const { return _state != STATE_DISAPPEARANCE && _state != STATE_BACKWARDS; }
    bool IsTransparentAt(const IPoint& point) const;
    void Refresh();
    void ClickTank(int index);
    void Close();
    // The hovered locked tank's tooltip, naming the rank it needs.
    void LockedTankTooltip(const UsualButton& button, int minRank, float dt);

    IPoint _rankTextOffset = IPoint(0, -13);
    boost::shared_ptr<SmoothScrollableList> _tankList;
    Render::Texture* _bottomTexture = nullptr;
    FPoint _bottomPos;
    boost::shared_ptr<UsualButton> _hideButton;
    FPoint _tankButtonsShift;
    std::vector<TankButtonSlot> _slots;
    std::vector<int> _cupLevels;
    // The number labels of the up, over and down faces, styled by their text ids.
    boost::shared_ptr<TextPrinter> _labels[3];
    std::string _tankButtonTextureBase;
    IPoint _buyPos;
    IPoint _buyAnimationPos;
    std::string _buyEffectId;
    Render::Texture* _buyTextures[3] = {nullptr, nullptr, nullptr};
    FPoint _myTanksButtonPos;
    Render::Texture* _unavailableTexture = nullptr;
    Render::Texture* _thumbTextures[3] = {nullptr, nullptr, nullptr};
    FPoint _thumbPositions[3];
    // The countdown before the locked tank's tooltip names another rank.
    float _tooltipDelay = 0.0f;
    bool _tooltipPending = false;
};
