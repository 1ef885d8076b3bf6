#pragma once

#include "Core/FPoint.h"
#include "game/data/GameHelpers.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "game/widgets/SmoothScrollableList.h"

#include <boost/shared_ptr.hpp>

namespace Render
{
class Texture;
}

// The panel over a decoration just dropped in the tank: plus and minus change its size in steps
// of 0.05 within its limits (repeating while held, and with the wheel), rotate mirrors it and sell
// asks to sell it. Its mover draws it and reads the size and the mirror flag back every frame.
// At most one is open at a time.
class DecorationPanel : public Panel
{
  public:
    DecorationPanel(int drawPriority, float minSize, float maxSize);
    ~DecorationPanel() override;

    void Init(const TiXmlElement* node, int moverId, float size, bool mirrored);

    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void MouseWheel(int steps) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    void SetPosition(const FPoint& p) { position = p; }
    float GetSize() const;
    int GetSizeIndex() const { return sizeIndex; }
    bool IsMirrored() const { return mirrored; }
    bool TakeSellRequest();
    int GetPictureWidth() const;
    int GetPictureHeight() const;
    void StepSize(int delta);
    bool IsMirrorMessage(const Message& message) const;
    int GetMinIndex() const;
    int GetMaxIndex() const;
    // The buttons, whose points are the tank's less the panel's position (Local).
    UsualButton* GetPlusButton() const { return plusButton.get(); }
    UsualButton* GetMinusButton() const { return minusButton.get(); }
    UsualButton* GetRotateButton() const { return rotateButton.get(); }
    UsualButton* GetSellButton() const { return sellButton.get(); }
    IPoint Local(const IPoint& point) const;
    // Gone or going: it takes no press.
    bool Hidden() const { return _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS; }

    // The open decoration panel, or null.
    static DecorationPanel* GetOpenPanel();
    static void SetOpenPanel(DecorationPanel* panel);

  private:
    bool buttonPressed = false;
    FPoint position;
    bool sellRequested = false;
    bool mirrored = false;
    Render::Texture* picture = nullptr;
    boost::shared_ptr<UsualButton> plusButton, minusButton, rotateButton, sellButton;
    boost::shared_ptr<SmoothScrollable> sizeScroll;
    float sizeStep = 0.05f;
    float maxSize;
    float minSize;
    PeriodicEventPtr repeat;
    bool transparencySent = false;
    int sizeIndex = 0;
};

typedef boost::shared_ptr<DecorationPanel> DecorationPanelPtr;
