/*
 * Turns pointer input into one of four button states and posts what happens as messages under the
 * button's name. A state change locks out further ones until the next Update, with few exceptions,
 * so Update must run every frame. _pressed remembers a press that began on the button even while
 * the pointer is off it; _held also needs the pointer to be on it. UsualButton adds textures,
 * fades between them and a hit test on the pixels of the current state's texture.
 */
#include "game/widgets/Button.h"

#include "Core/InputSystemImpl.h"
#include "Core/Message.h"
#include "Core/math/MathUtils.h"
#include "game/widgets/WidgetSupport.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/FadingTexture.h"

Button::Button(const std::string& name, int x, int y, bool canBeDeactivated, int hotKey)
    : _name(name), _x(x), _y(y), _canBeDeactivated(canBeDeactivated), _hotKey(hotKey)
{
}

Button::~Button() = default;

void Button::Send(const std::string& data) const
{
    if (_sendsMessages)
    {
        GameWidgets::Post(_name, data);
    }
}

bool Button::SetState(int state)
{
    // While locked, only a button in the over state may still go down or inactive. Here the lock
    // is taken even by a request for the current state.
    if (_stateLocked && !(_state == STATE_OVER && (state == STATE_DOWN || state == STATE_INACTIVE)))
    {
        return false;
    }
    _stateLocked = true;
    if (state == _state)
    {
        return false;
    }
    const int old = _state;
    switch (state)
    {
    case STATE_NORMAL:
        // _pressed is left alone: a press dragged off the button and back on puts it down again.
        _held = false;
        // "over" and "not_over" come in pairs: going normal, down, over, normal posts each of them
        // once, because moves between over and down post neither.
        if (old == STATE_OVER || old == STATE_DOWN)
            Send("not_over");
        break;
    case STATE_OVER:
        _pressed = false;
        _held = false;
        if (old != STATE_DOWN)
            Send("over");
        break;
    case STATE_DOWN:
        _pressed = true;
        _held = true;
        if (old != STATE_OVER)
            Send("over");
        break;
    case STATE_INACTIVE:
        _pressed = false;
        _held = false;
        if (old == STATE_OVER || old == STATE_DOWN)
            Send("not_over");
        break;
    default:
        return false;
    }
    _state = state;
    return true;
}

void Button::UpdateAt(float dt, const FPoint& shift)
{
    _shift = shift;
    Update(dt);
}

void Button::Update(float)
{
    _stateLocked = false;
    if (!Core::GetInputSystem().IsLeftButtonDown())
    {
        // Forgets a press that was released elsewhere. A click needs _pressed, so MouseUp has to
        // reach the button before an Update that already sees the mouse button released.
        _pressed = false;
    }
}

void Button::MouseMove(const IPoint& point)
{
    if (IsInactive())
    {
        return;
    }
    const bool hit = HitTest(point);
    if (!hit)
    {
        _moveSoundPlayed = false;
        SetState(STATE_NORMAL);
    }
    else if (_pressed)
    {
        SetState(STATE_DOWN);
    }
    else
    {
        if (_state == STATE_NORMAL && !_moveSound.empty() && !_moveSoundPlayed)
        {
            GameWidgets::PlaySample(_moveSound);
            // SetState may be refused in this frame and leave the state normal; the flag keeps the
            // next move from playing the sound again.
            _moveSoundPlayed = true;
        }
        SetState(STATE_OVER);
    }
    // Worked out anew because a refused SetState does not touch it.
    _held = hit && _pressed;
}

bool Button::MouseDown(const IPoint& point)
{
    if (IsInactive())
    {
        // An inactive button reports the press to listeners but answers false, as if it had not
        // been hit.
        if (HitTest(point))
            Send("inactive_down");
        return false;
    }
    if (!HitTest(point))
    {
        return false;
    }
    SetState(STATE_DOWN);
    // The press counts even when this frame's state change was already used (a move and a press
    // in one frame); the face follows on the next move.
    _pressed = true;
    _held = true;
    Send("down");
    GameWidgets::PlaySample(_downSound);
    return true;
}

bool Button::MouseUp(const IPoint& point)
{
    if (IsInactive())
    {
        return false;
    }
    bool clicked = false;
    if (_pressed && HitTest(point))
    {
        SetState(STATE_OVER);
        // With messages off, the release does not count as a click, though the state still goes to
        // over.
        if (_sendsMessages)
        {
            Send("press");
            Send("up");
            clicked = true;
        }
    }
    _pressed = false;
    _held = false;
    return clicked;
}

void Button::AcceptMessage(const Message& message)
{
    if (message.is(_name, "SetShift"))
    {
        _shift = message.getVariables().getFPoint("shift");
    }
}

void Button::KeyPress(int keyCode)
{
    if (keyCode == _hotKey && _sendsMessages)
    {
        Send("press");
        Send("up");
    }
}

void Button::ResetState()
{
    if (!IsInactive())
    {
        // A reset holds even within a frame that already changed the state (a click's release).
        _stateLocked = false;
        SetState(STATE_NORMAL);
    }
}

int Button::GetHoverState(const IPoint&)
{
    // The point is not used; an inactive button answers 0 like a normal one.
    return _state == STATE_OVER ? 1 : (_state == STATE_DOWN ? 2 : 0);
}

bool Button::Deactivate()
{
    if (IsInactive() || !_canBeDeactivated)
    {
        return false;
    }
    return SetState(STATE_INACTIVE);
}

void Button::Activate(const IPoint& point)
{
    if (IsInactive() && _canBeDeactivated)
    {
        // Leaves inactive even within a frame that already changed the state.
        _stateLocked = false;
        // The hit test runs while the button is still inactive, so UsualButton tests the inactive
        // texture's pixels.
        SetState(HitTest(point) ? STATE_OVER : STATE_NORMAL);
    }
}

void Button::SetPosition(const IPoint& point)
{
    _x = point.x;
    _y = point.y;
}

bool Button::IsUpMessage(const Message& message) const
{
    return message.is(_name, "up");
}

bool Button::IsOverMessage(const Message& message) const
{
    return message.is(_name, "over");
}

bool Button::IsNotOverMessage(const Message& message) const
{
    return message.is(_name, "not_over");
}

bool Button::IsDownMessage(const Message& message) const
{
    return message.is(_name, "down");
}

// _inactive may copy _up, so _up must be declared before it: members are set in declaration order,
// not in the order written here.
UsualButton::UsualButton(const std::string& name, const IPoint& position, float fadeSpeedFactor,
                         const std::string& textureBase, bool canBeDeactivated, int hotKey)
    : Button(name, position.x, position.y, canBeDeactivated, hotKey), _fadeSpeedFactor(fadeSpeedFactor),
      _up(GameWidgets::GetTexture(textureBase + "Up")), _over(GameWidgets::GetTexture(textureBase + "Over")),
      _down(GameWidgets::GetTexture(textureBase + "Down")),
      _inactive(canBeDeactivated ? GameWidgets::GetTexture(textureBase + "Inactive") : _up)
{
    _face = boost::shared_ptr<Render::FadingTexture>(new Render::FadingTexture(_up));
    // Half the up texture, used for all states: it makes the position the button's centre.
    _textureOffset = IPoint(GameWidgets::TextureWidth(_up) / 2, GameWidgets::TextureHeight(_up) / 2);
}

UsualButton::~UsualButton() = default;

Render::Texture* UsualButton::TextureOf(int state) const
{
    switch (state)
    {
    case STATE_OVER:
        return _over;
    case STATE_DOWN:
        return _down;
    case STATE_INACTIVE:
        return _inactive;
    default:
        return _up;
    }
}

bool UsualButton::SetState(int state)
{
    if (_stateLocked && state != STATE_INACTIVE)
    {
        return false;
    }
    if (state == _state)
    {
        return false;
    }
    // Switching to or from inactive swaps the texture at once; the other changes fade.
    if (_state == STATE_INACTIVE || state == STATE_INACTIVE)
    {
        _face->SetTexture(TextureOf(state));
    }
    else
    {
        _face->FadeTo(TextureOf(state));
    }
    Button::SetState(state);
    return true;
}

void UsualButton::Update(float dt)
{
    Button::Update(dt);
    _face->Update(dt * _fadeSpeedFactor);
}

void UsualButton::Draw()
{
    if (!Render::device)
    {
        return;
    }
    if (_scale.x != 1.0f || _scale.y != 1.0f || _scale.z != 1.0f)
    {
        // Scales around the centre: a texture 80 wide at x 200 with scale 2 covers x 120 to 280.
        Render::device->PushMatrix();
        Render::device->Translate(math::Vector3(_x + _shift.x, _y + _shift.y, 0.0f));
        Render::device->Scale(_scale.x, _scale.y, _scale.z);
        Render::device->Translate(
            math::Vector3(static_cast<float>(-_textureOffset.x), static_cast<float>(-_textureOffset.y), 0.0f));
        _face->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
    }
    else if (_shift.x == 0.0f && _shift.y == 0.0f)
    {
        _face->Draw(IPoint(_x - _textureOffset.x, _y - _textureOffset.y));
    }
    else
    {
        Render::device->PushMatrix();
        Render::device->Translate(
            math::Vector3(_x + _shift.x - _textureOffset.x, _y + _shift.y - _textureOffset.y, 0.0f));
        _face->Draw(IPoint(0, 0));
        Render::device->PopMatrix();
    }
}

bool UsualButton::HitTest(const IPoint& point)
{
    const IPoint shift = GameWidgets::RoundPoint(_shift);
    // Screen to texture pixels: with the button unshifted at (200, 100) and an 80 by 40 texture,
    // the point (210, 105) becomes (50, 25).
    const IPoint local(point.x + _textureOffset.x - _x - shift.x, point.y + _textureOffset.y - _y - shift.y);
    return GameWidgets::IsOpaqueAt(TextureOf(_state), local);
}

void UsualButton::ResetState()
{
    if (!IsInactive())
    {
        Button::ResetState();
        // The base call may have started a fade to the up texture; setting it directly shows the
        // normal face at once.
        _face->SetTexture(_up);
    }
}
