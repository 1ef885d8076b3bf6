#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Message;

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

// The game's own button, held by panels, popups, lists and sliders (not an engine widget). It
// reports what happens to it by messages named like itself with the data "over", "not_over",
// "down", "inactive_down", "press" and "up"; the state changes at most once a frame (over to down
// and over to inactive excepted). Main thread only.
class Button
{
  public:
    enum State
    {
        STATE_NORMAL = 0,
        STATE_OVER = 1,
        STATE_DOWN = 2,
        STATE_INACTIVE = 3
    };

    Button(const std::string& name, int x, int y, bool canBeDeactivated, int hotKey);
    virtual ~Button();

    virtual bool SetState(int state);
    virtual void Draw() = 0;
    virtual void UpdateAt(float dt, const FPoint& shift);
    virtual void Update(float dt);
    virtual void MouseMove(const IPoint& point);
    virtual bool MouseDown(const IPoint& point);
    virtual bool MouseUp(const IPoint& point);
    virtual void AcceptMessage(const Message& message);
    virtual bool HitTest(const IPoint& point) = 0;
    virtual void KeyPress(int keyCode);
    virtual void ResetState();
    virtual int GetHoverState(const IPoint& point);

    bool Deactivate();
    void Activate(const IPoint& point);
    const std::string& GetName() const { return _name; }
    FPoint GetPosition() const { return FPoint(_x + _shift.x, _y + _shift.y); }
    int GetState() const { return _state; }
    void SetShift(const FPoint& shift) { _shift = shift; }
    const FPoint& GetShift() const { return _shift; }
    void SetPosition(const IPoint& point);
    void UpdateAtPoint(float dt, const FPoint& shift) { UpdateAt(dt, shift); }
    void EnableMessages(bool enabled) { _sendsMessages = enabled; }
    bool IsStateLocked() const { return _stateLocked; }
    bool IsInactive() const { return _state == STATE_INACTIVE; }
    bool IsPressed() const { return _pressed; }
    bool IsHeldDown() const { return _held; }
    int GetHotKey() const { return _hotKey; }
    // The sample a press plays: "ButtonDown" unless the owner names another.
    void SetDownSound(const std::string& sample) { _downSound = sample; }
    const std::string& GetDownSound() const { return _downSound; }

    bool IsUpMessage(const Message& message) const;
    bool IsOverMessage(const Message& message) const;
    bool IsNotOverMessage(const Message& message) const;
    bool IsDownMessage(const Message& message) const;

  protected:
    void Send(const std::string& data) const;

    std::string _moveSound = "ButtonMove";
    std::string _downSound = "ButtonDown";
    bool _moveSoundPlayed = false;
    std::string _name;
    int _x;
    int _y;
    bool _pressed = false;
    bool _held = false;
    bool _canBeDeactivated;
    FPoint _shift;
    int _state = STATE_NORMAL;
    int _hotKey;
    bool _stateLocked = false;
    bool _sendsMessages = true;
};

// A textured button whose four faces (Up, Over, Down, Inactive) cross-fade; its position is its
// centre.
class UsualButton : public Button
{
  public:
    UsualButton(const std::string& name, const IPoint& position, float fadeSpeedFactor, const std::string& textureBase,
                bool canBeDeactivated, int hotKey);
    ~UsualButton() override;

    bool SetState(int state) override;
    void Draw() override;
    void Update(float dt) override;
    bool HitTest(const IPoint& point) override;
    void ResetState() override;

    void SetScale(const math::Vector3& scale) { _scale = scale; }
    Render::Texture* GetUpTexture() const { return _up; }
    void SetTextureOffset(const IPoint& offset) { _textureOffset = offset; }
    const IPoint& GetTextureOffset() const { return _textureOffset; }

  private:
    Render::Texture* TextureOf(int state) const;

    math::Vector3 _scale = math::Vector3(1.0f, 1.0f, 1.0f);
    boost::shared_ptr<Render::FadingTexture> _face;
    float _fadeSpeedFactor;
    Render::Texture* _up;
    Render::Texture* _over;
    Render::Texture* _down;
    Render::Texture* _inactive;
    IPoint _textureOffset;
};

typedef boost::shared_ptr<Button> ButtonPtr;
typedef boost::shared_ptr<UsualButton> UsualButtonPtr;
