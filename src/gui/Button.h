#pragma once

#include "gui/Widget.h"
#include "resources/TText.h"

#include <memory>

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

namespace GUI
{
// The older textured button: four looks chosen by an explicit state, a configurable click
// message, hover-driven signal modes and its own sounds. Owned by its layer or parent; main thread.
class Button : public Widget
{
  public:
    enum State
    {
        STATE_NORMAL = 0,
        STATE_ACTIVE = 1,
        STATE_PRESSED = 2,
        STATE_DISABLED = 3,
    };
    enum Signal
    {
        SIGNAL_INPUT = 0,
        SIGNAL_OUTPUT = 1,
        SIGNAL_BOTH = 2,
    };

    Button(const std::string& name, const TiXmlElement* element);
    ~Button() override;

    bool HitTest(const IPoint& point) override;
    bool MouseDown(const IPoint& point) override;
    void MouseUp(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    void Draw() override;
    void Update(float dt) override;
    void AcceptMessage(const Message& message) override;

    int GetState() const { return _state; }
    int GetSignal() const { return _signal; }
    const std::string& GetCustomMessage() const { return _customMessage; }

  protected:
    void ApplyLook();
    void Press();
    void Release();
    void Click();
    bool HasCaption() const;

    std::string _overSample;
    std::string _pressSample;
    float _fontScale = 1.0f;
    IPoint _textPosition;
    TText _pressedCaption;
    int _signal = SIGNAL_INPUT;
    int _orientation = 0;
    Render::Texture* _normal = nullptr;
    Render::Texture* _pressedTexture = nullptr;
    Render::Texture* _active = nullptr;
    Render::Texture* _deactive = nullptr;
    std::unique_ptr<Render::FadingTexture> _face;
    bool _isHitByRect = false;
    std::string _customMessage = "press";
    int _state = STATE_NORMAL;
};
} // namespace GUI
