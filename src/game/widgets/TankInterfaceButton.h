#pragma once

#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "game/widgets/Button.h"

#include <boost/shared_ptr.hpp>

namespace Render
{
class GridMesh;
}

// The tank screen's big button: a background, a shadow and a main picture on 5 x 5 grid meshes
// that swell and skew while hovered and press in while held. A click always posts, and
// MouseUp reports false.
class TankInterfaceButton : public Button
{
  public:
    TankInterfaceButton(const std::string& name, const IPoint& position, const std::string& backgroundTexture,
                        const std::string& mainTexture, const std::string& shadowTexture,
                        const std::string& ownerPanel);
    ~TankInterfaceButton() override;

    bool SetState(int state) override;
    void Draw() override;
    void Update(float dt) override;
    bool MouseUp(const IPoint& point) override;
    bool HitTest(const IPoint& point) override;

    float GetPressValue() const { return _press.GetValue(); }
    const std::string& GetOwnerPanelName() const { return _ownerPanel; }

  protected:
    void DrawLayers(float v);

    Render::Texture* _background;
    Render::Texture* _main;
    Render::Texture* _shadow;
    SmoothChangable<float> _press;
    float _overValue = 0.03f;
    boost::shared_ptr<Render::GridMesh> _mainMesh;
    boost::shared_ptr<Render::GridMesh> _shadowMesh;
    float _angle = 0.0f;
    std::string _ownerPanel;
};

// The store button: a tank-interface button with a light that blinks every 30 seconds while the
// player is new to the game (rank 4 or less), the tank screen shows its panels and the store was
// not opened; "BlinkStore" starts a blink at once.
class StoreTankInterfaceButton : public TankInterfaceButton
{
  public:
    StoreTankInterfaceButton(const std::string& name, const IPoint& position, const std::string& backgroundTexture,
                             const std::string& mainTexture, const std::string& shadowTexture,
                             const std::string& lightTexture, const std::string& ownerPanel);
    ~StoreTankInterfaceButton() override;

    bool SetState(int state) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    bool IsBlinking() const { return _blinking; }
    float GetBlinkCountdown() const { return _blinkCountdown; }

  private:
    void StartBlink();
    bool IsBlinkAllowed() const;

    boost::shared_ptr<Render::GridMesh> _lightMesh;
    float _blinkCountdown = 30.0f;
    float _blinkPeriod = 30.0f;
    bool _blinking = false;
    float _blinkTime = 0.0f;
    SplinePath<float> _angleSpline;
    Render::Texture* _light;
    float _lightValue = 0.0f;
    SplinePath<float> _lightSpline;
};
