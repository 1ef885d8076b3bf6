/*
 * Runs a picture button whose drawing and input depend on each other. Draw records where the
 * picture lies, MouseMove tests the pointer against that rectangle and sets the hover flag, and
 * MouseDown and MouseUp ignore the point they are given and act on the flag. A press therefore
 * needs a Draw and then a MouseMove before it. Update advances the cross-fade and the blink phase.
 */
#include "game/widgets/HandButton.h"

#include "game/widgets/WidgetSupport.h"
#include "render/Texture.h"
#include "resources/FadingTexture.h"

#include <cmath>

HandButton::HandButton(const std::string& name, GUI::Widget* owner, int x, int y)
    : _name(name), _owner(owner), _x(x), _y(y)
{
}

HandButton::~HandButton() = default;

void HandButton::SetPosition(int x, int y)
{
    _x = x;
    _y = y;
}

HandButtonSimple::HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y, Render::Texture* up,
                                   Render::Texture* over, Render::Texture* down)
    : HandButton(name, owner, x, y), _up(up), _overTexture(over), _downTexture(down)
{
    for (Render::Texture* texture : {_up, _overTexture, _downTexture})
    {
        if (texture)
            texture->SetClampMode(true);
    }
    _face.reset(new Render::FadingTexture(_up));
}

// The base name gets three suffixes: "open" loads "openUp", "openOver" and "openDown".
HandButtonSimple::HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y,
                                   const std::string& textureBase)
    : HandButtonSimple(name, owner, x, y, GameWidgets::GetTexture(textureBase + "Up"),
                       GameWidgets::GetTexture(textureBase + "Over"), GameWidgets::GetTexture(textureBase + "Down"))
{
}

HandButtonSimple::~HandButtonSimple() = default;

// The caption is set again with each fade because its scale changes with the state: 0.97 while
// pressed, 1 otherwise.
void HandButtonSimple::FadeTo(Render::Texture* texture, float captionScale)
{
    _face->FadeTo(texture);
    if (_hasCaption)
        _face->SetText(_caption, _font, _captionOffset, captionScale, Color(255, 255, 255, 255));
}

void HandButtonSimple::Draw(const IPoint& offset, float scale)
{
    if (!_visible)
    {
        _hitRect = IRect(0, 0, 0, 0);
        return;
    }
    const int w = GameWidgets::TextureWidth(_up);
    const int h = GameWidgets::TextureHeight(_up);
    // The position is the picture's centre: with _x = 100 and a width of 40 the left edge is 80.
    const IPoint corner(_x - w / 2, _y - h / 2);
    if (!IsBlinkHidden())
    {
        _face->SetAlpha(_alpha);
        _face->Draw(corner);
    }
    // Updated even while the blink hides the face, so the button can still be hit then. With scale
    // 0.5, corner 80, offset 10 and width 40 the rectangle starts at 50 and is 20 wide.
    _hitRect = IRect(static_cast<int>(scale * corner.x) + offset.x, static_cast<int>(scale * corner.y) + offset.y,
                     static_cast<int>(scale * w), static_cast<int>(scale * h));
}

bool HandButtonSimple::IsOverAt(const IPoint& point) const
{
    const Render::Texture* current = _face->GetCurrent().texture;
    return _hitRect.Contains(point) && !(current && current->IsTransparentAt(point.x - _hitRect.x, point.y - _hitRect.y));
}

void HandButtonSimple::MouseMove(const IPoint& point)
{
    if (!_visible)
        return;
    if (IsOverAt(point))
    {
        _over = true;
        GameWidgets::SetCursorActive();
        if (_blinkOn)
        {
            // Hovering brings the button into view: a phase in the visible span jumps to 1, and
            // one in the hidden span runs on to 1 and stays there.
            _blinkRepeat = false;
            if (_blinkPhase <= 0.0f)
                _blinkPhase = 1.0f;
        }
        FadeTo(_down ? _downTexture : _overTexture, _down ? 0.97f : 1.0f);
    }
    else
    {
        _over = false;
        FadeTo(_up, 1.0f);
        _blinkRepeat = true;
    }
}

bool HandButtonSimple::MouseDown(const IPoint&)
{
    if (!_visible || !_over)
        return false;
    _down = true;
    GameWidgets::Post(_name, "down");
    FadeTo(_downTexture, 0.97f);
    GameWidgets::SetCursorPressed();
    return true;
}

bool HandButtonSimple::MouseUp(const IPoint&)
{
    if (!_visible)
        return false;
    // A click counts only if the pointer is still over the button at release; otherwise the press
    // is dropped without a message.
    if (_over && _down)
    {
        GameWidgets::Post(_name, "press");
        GameWidgets::Post(_name, "up");
        FadeTo(_overTexture, 1.0f);
        _down = false;
        return true;
    }
    _down = false;
    return false;
}

void HandButtonSimple::Update(float dt)
{
    _face->Update(dt);
    if (_blinkOn)
    {
        _blinkPhase += dt * _blinkSpeed;
        // With speed 2 and wait 2 the phase restarts at -3, so the button shows for 1.5 units of
        // dt and hides for 0.5.
        if (_blinkPhase >= 1.0f)
            _blinkPhase = _blinkRepeat ? _blinkRestart : 1.0f;
    }
}

void HandButtonSimple::SetCaption(int dx, int dy, const std::string& text, const std::string& font)
{
    const int w = GameWidgets::TextureWidth(_up);
    const int h = GameWidgets::TextureHeight(_up);
    // The caption offset is measured from the picture's corner, so dx and dy count from its
    // centre.
    _captionOffset = IPoint(w / 2 + dx, h / 2 + dy);
    _caption = text;
    _font = font;
    _hasCaption = true;
    _face.reset(new Render::FadingTexture(_up));
    _face->SetText(_caption, _font, _captionOffset, 1.0f, Color(255, 255, 255, 255));
}

// The size follows the new up texture at the next Draw, while the face changes at the next fade.
void HandButtonSimple::SetTextures(Render::Texture* up, Render::Texture* over, Render::Texture* down)
{
    _up = up;
    _overTexture = over;
    _downTexture = down;
}

void HandButtonSimple::SetBlink(bool on, float speed, float wait, float start)
{
    if (on)
    {
        _blinkPhase = start;
        _blinkOn = true;
        _blinkRepeat = true;
        _blinkSpeed = speed;
        _blinkRestart = -wait - 1.0f;
    }
    else
    {
        _blinkRepeat = false;
    }
}
