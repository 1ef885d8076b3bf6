#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/SplinePath.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>

class UsualButton;
namespace Render
{
class Texture;
}

// The hint button, the flying hint and the miss-click burst of a hidden-object level. Each is
// held by the scene through a shared pointer; main thread.

// The effect of one miss, aged by the scene's update and dropped after 4 s.
class ISpyMissClick
{
  public:
    ISpyMissClick(float x, float y);
    ~ISpyMissClick();
    ISpyMissClick(const ISpyMissClick&) = delete;
    ISpyMissClick& operator=(const ISpyMissClick&) = delete;

    float age = 0.0f;
    EffectHolder effects;
};
typedef boost::shared_ptr<ISpyMissClick> ISpyMissClickPtr;

// The timed hint button: pressed, it sends "ShowHint" to the screen and refills for 60 s (the
// scene's update skips the last 13 %); it becomes ready at its next draw after the refill.
class ISpyHintButton
{
  public:
    static const IPoint DEFAULT_CENTRE; // (903, 50)

    ISpyHintButton(const std::string& name, const IPoint& centre);
    ~ISpyHintButton();
    // True whenever the press is on the button; only a ready button hints.
    bool OnMouseDown(const IPoint& point);
    bool OnMouseMove(const IPoint& point);
    void Draw();
    void PlayRefill();
    // A new level: the refill takes delay seconds from now on, the button is ready at once.
    void Reset(float delay);
    // The button's own update and the refill countdown.
    void Update(float dt);

    boost::shared_ptr<UsualButton> button;
    EffectHolder effects;
    float refillLeft = 0.0f;
    float refillDuration = 60.0f;
    IPoint centre;
    Render::Texture* upTexture = nullptr;
    IPoint corner;
    bool ready = true;

  private:
    void DrawRefill();
};
typedef boost::shared_ptr<ISpyHintButton> ISpyHintButtonPtr;

// The hint that flies from the button to the item to find along a three-key curve.
class ISpyHint
{
  public:
    void Fly(float fromX, float fromY, float toX, float toY);
    // dt is already scaled by the scene (3 dt in gold rush and diver mode, 1.5 dt otherwise).
    void Update(float dt);
    void Reset();
    void Draw();
    bool IsFlying() const { return flying != 0; }

    EffectHolder effects;
    EffectBase* flight = nullptr;
    float progress = 0.0f;
    SplinePath<FPoint> path;
    int flying = 0;
};
typedef boost::shared_ptr<ISpyHint> ISpyHintPtr;
