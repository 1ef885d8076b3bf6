#pragma once

#include "Core/FPoint.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "game/screen/ToolCursor.h"
#include "game/widgets/Button.h"
#include "game/widgets/Panel.h"
#include "gui/ListedControls.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Render
{
class Texture;
}

// The feeding tool: a click on its button turns the mouse into the food jar, which flies to the
// mouse and follows it; each left press in the tank above the panel row shakes the jar once, and
// halfway through the shake "nPieces" food pieces are poured 40 pixels off the mouse. A click on
// the panel's rectangle, or another tool, puts the jar back. Main thread.
class FoodPanel : public Panel, public ToolCursor
{
  public:
    explicit FoodPanel(int drawPriority);
    ~FoodPanel() override;

    void Load(const TiXmlElement* element) override;
    void Draw(IPoint& offset, float factor) override;
    void DrawToolCursor() override;
    bool MouseDown(IPoint& point) override;
    // The food panel ("food", the panels file's name): its button, and with the jar in hand its box,
    // where a press puts the jar back.
    void ListControls(bool takesPress, std::vector<GUI::ListedControl>& controls) override;
    void MouseMove(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void AcceptMessage(const Message& message) override;
    int GetHoverState(const IPoint& point) override;

    bool IsFoodMode() const { return _foodMode; }
    float GetPourPhase() const { return _pourPhase; }
    float GetTilt() const { return _tilt; }
    const FPoint& GetJarPosition() const { return _jarPosition->GetValue(); }
    const boost::shared_ptr<UsualButton>& GetButton() const { return _button; }

  private:
    void SwitchOn();

    boost::shared_ptr<UsualButton> _button;
    boost::shared_ptr<SmoothChangable<FPoint>> _jarPosition;
    Render::Texture* _jarTexture = nullptr;
    int _pieceCount = 0;
    int _satiety = 0;
    std::string _pieceTextureId;
    float _tilt = 0.0f;
    float _pourPhase = 2.0f;
    bool _poured = true;
    float _maximumTilt = 143.0f;
    FPoint _jarPivot;
    int _queuedShakes = 0;
    FPoint _pourOffset = FPoint(0.0f, -40.0f);
    SplinePath<FPoint> _jarPath;
    bool _foodMode = false;
};
