/*
 * Declares a button interface with its shared state, and an implementation that draws it from
 * three textures. The base holds position, hover, press and hit rectangle; the derived class fills
 * them in from Draw and the pointer calls. Caption, texture change and blink do nothing in the
 * base, so an owner can call them on any button without knowing its class.
 */
#pragma once

#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/Message.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace GUI
{
class Widget;
}

namespace Render
{
class FadingTexture;
class Texture;
} // namespace Render

// A small self-contained clickable picture that an owner places, draws, updates and feeds with
// the pointer outside the widget tree; it posts "down", then "press" and "up" under its name.
class HandButton
{
  public:
    HandButton(const std::string& name, GUI::Widget* owner, int x, int y);
    virtual ~HandButton();

    virtual void SetPosition(int x, int y);
    virtual bool MouseDown(const IPoint& point) = 0;
    virtual void MouseMove(const IPoint& point) = 0;
    virtual bool MouseUp(const IPoint& point) = 0;
    virtual void Update(float dt) = 0;
    virtual void Draw(const IPoint& offset, float scale) = 0;
    virtual void Reserved(int) {}
    virtual Message QueryState(const Message&) { return Message(); }
    virtual void SetCaption(int, int, const std::string&, const std::string&) {}
    virtual void SetTextures(Render::Texture*, Render::Texture*, Render::Texture*) {}
    virtual IPoint GetPosition() const { return IPoint(_x, _y); }
    virtual void SetBlink(bool, float, float, float) {}

    const std::string& GetName() const { return _name; }
    GUI::Widget* GetOwner() const { return _owner; }
    void SetAlpha(float alpha) { _alpha = alpha; }
    void SetVisible(bool visible) { _visible = visible; }
    bool IsVisible() const { return _visible; }
    bool IsOver() const { return _over; }
    bool IsDown() const { return _down; }
    const IRect& GetHitRect() const { return _hitRect; }

  protected:
    std::string _name;
    float _alpha = 1.0f;
    // The button keeps this pointer but does not delete it.
    GUI::Widget* _owner;
    int _x;
    int _y;
    bool _over = false;
    bool _down = false;
    // The area covered at the last Draw, with the owner's offset and scale applied, so it can be
    // compared with pointer positions directly.
    IRect _hitRect;
    bool _visible = true;
};

// Three textures (up, over, down) through a cross-fading face, an optional caption and blink.
class HandButtonSimple : public HandButton
{
  public:
    HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y, Render::Texture* up,
                     Render::Texture* over, Render::Texture* down);
    HandButtonSimple(const std::string& name, GUI::Widget* owner, int x, int y, const std::string& textureBase);
    ~HandButtonSimple() override;
    // The point is over the button: in its hit rectangle, on an opaque pixel of its face.
    bool IsOverAt(const IPoint& point) const;

    bool MouseDown(const IPoint& point) override;
    void MouseMove(const IPoint& point) override;
    bool MouseUp(const IPoint& point) override;
    void Update(float dt) override;
    void Draw(const IPoint& offset, float scale) override;
    void SetCaption(int dx, int dy, const std::string& text, const std::string& font) override;
    void SetTextures(Render::Texture* up, Render::Texture* over, Render::Texture* down) override;
    // The first phase is start, so -5 at speed 1 delays the first hiding by 5 units of dt; wait
    // lengthens the visible span of later rounds.
    void SetBlink(bool on, float speed, float wait, float start) override;

    float GetBlinkPhase() const { return _blinkPhase; }
    // Both bounds are strict, so a phase held at exactly 1 leaves the button visible.
    bool IsBlinkHidden() const { return _blinkOn && _blinkPhase > 0.0f && _blinkPhase < 1.0f; }

  private:
    void FadeTo(Render::Texture* texture, float captionScale);

    Render::Texture* _up;
    Render::Texture* _overTexture;
    Render::Texture* _downTexture;
    // Holds the texture now shown, whose transparent pixels do not count as part of the button.
    boost::shared_ptr<Render::FadingTexture> _face;
    bool _hasCaption = false;
    std::string _caption;
    std::string _font;
    IPoint _captionOffset;
    bool _blinkOn = false;
    // Up to 0 the button shows, between 0 and 1 it is hidden, and at 1 the round ends.
    float _blinkPhase = -1.0f;
    float _blinkSpeed = 1.0f;
    float _blinkRestart = 0.0f;
    // When false, the phase stops at 1 instead of going back to _blinkRestart.
    bool _blinkRepeat = false;
};

typedef boost::shared_ptr<HandButton> HandButtonPtr;
