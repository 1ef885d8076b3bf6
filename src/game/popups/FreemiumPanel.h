#pragma once

#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"

// The tank screen's panel of one logo button, placed where the distribution's settings say
// ("logoX", "logoY"); with "ignoreMouse" the logo is drawn but clicks pass through. Main thread.
class FreemiumPanel final : public Panel
{
  public:
    FreemiumPanel();
    ~FreemiumPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    bool MouseDown(IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    const UsualButtonPtr& GetButton() const { return _button; }
    bool IsIgnoringMouse() const { return _ignoreMouse; }

  private:
    bool IsLeaving() const { return _state == STATE_DISAPPEARANCE || _state == STATE_BACKWARDS; }

    UsualButtonPtr _button;
    bool _ignoreMouse = false;
};
