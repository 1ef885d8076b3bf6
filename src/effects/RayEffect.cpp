/*
 * Runs one light ray through repeated lives. Respawn draws a new delay, life, place, size and set
 * of curves; Update first uses up the delay, then samples the curves at the progress through the
 * life, from 0 to 1, and calls Respawn once that passes 1. The getters hand out what the last
 * Update or Respawn left.
 */
#include "effects/RayEffect.h"

#include "Core/Xml.h"
#include "Core/math/MathUtils.h"

#include <algorithm>

namespace
{
// A life this short still advances the ray without dividing by zero.
const float SHORTEST_LIFE = 0.001f;
} // namespace

SEPAS_CausticRay::SEPAS_CausticRay(const TiXmlElement* element)
    : _sun(Xml::ElemFloatAttrOr(element, "sun_x", 512.0f), Xml::ElemFloatAttrOr(element, "sun_y", 768.0f)),
      _area(Xml::ElemFloatAttrOr(element, "xStart", 0.0f), Xml::ElemFloatAttrOr(element, "xEnd", 1024.0f),
            Xml::ElemFloatAttrOr(element, "yStart", 736.0f), Xml::ElemFloatAttrOr(element, "yEnd", 768.0f)),
      _sizes(Xml::ElemFloatAttrOr(element, "minW", 1.0f), Xml::ElemFloatAttrOr(element, "maxW", 3.0f),
             Xml::ElemFloatAttrOr(element, "minH", 25.0f), Xml::ElemFloatAttrOr(element, "maxH", 35.0f)),
      _minAlpha(Xml::ElemFloatAttrOr(element, "minAlpha", 0.0f)),
      _maxAlpha(Xml::ElemFloatAttrOr(element, "maxAlpha", 1.0f)),
      _minLife(Xml::ElemFloatAttrOr(element, "minLife", 0.0f)), _maxLife(Xml::ElemFloatAttrOr(element, "maxLife", 1.0f)),
      _speed(Xml::ElemFloatAttrOr(element, "speed", 25.0f))
{
    _widthCurve.addKey(FPoint(0, 0));
    _widthCurve.addKey(FPoint(0, 1));
    _widthCurve.addKey(FPoint(1, 0));
    _widthCurve.CalculateGradient(false);
    // Comes last because it draws from the ranges read above. The width curve has no random part,
    // so it is built once here and not in Respawn.
    Respawn();
}

void SEPAS_CausticRay::Respawn()
{
    // The curve objects are reused from life to life, so the old keys must go before new ones are
    // added.
    _alphaCurve.Clear();
    _alphaCurve.addKey(FPoint(0, 0));
    _alphaCurve.addKey(FPoint(0, _minAlpha + SpriteRandomUnit() * (_maxAlpha - _minAlpha)));
    _alphaCurve.addKey(FPoint(1, 0));
    _alphaCurve.CalculateGradient(false);
    _delay = SpriteRandomUnit() * _minLife * 0.25f;
    _life = _minLife + SpriteRandomUnit() * (_maxLife - _minLife);
    _life = std::max(_life, SHORTEST_LIFE);
    _progress = 0.0f;
    const float x = _area.xStart + SpriteRandomUnit() * (_area.xEnd - _area.xStart);
    const float y = _area.yStart + SpriteRandomUnit() * (_area.yEnd - _area.yStart);
    _position = FPoint(FPoint(x, y).Rounded());
    _width = _sizes.xStart + SpriteRandomUnit() * (_sizes.xEnd - _sizes.xStart);
    _scale.y = _sizes.yStart + SpriteRandomUnit() * (_sizes.yEnd - _sizes.yStart);
    _driftCurve.Clear();
    // The keys are velocities, not places: the ray starts at rest, wanders sideways by up to 1
    // either way and ends at (1, 1) times the speed.
    _driftCurve.addKey(FPoint(0, 0));
    const float d1 = SpriteRandomUnit() * 2.0f - 1.0f;
    _driftCurve.addKey(FPoint(d1, 0.33f));
    const float d2 = SpriteRandomUnit() * 2.0f - 1.0f;
    _driftCurve.addKey(FPoint(d2, 0.66f));
    _driftCurve.addKey(FPoint(1, 1));
    _driftCurve.CalculateGradient(false);
}

void SEPAS_CausticRay::Update(float dt)
{
    if (_delay > 0.0f)
    {
        // The delay is counted in lives: 0.5 with a life of 2 lasts as long as a dt sum of 1.
        _delay -= dt / _life;
        return;
    }
    const float t = _progress;
    _alpha = _alphaCurve.getGlobalFrame(t).y;
    // Keeps the width between half and full: for a width of 3, a curve value of 0.2 gives 0.6,
    // raised to 1.5, while 0.8 gives 2.4.
    _scale.x = math::Clamp(_width / 2.0f, _width, _width * _widthCurve.getGlobalFrame(t).y);
    const FPoint d = _driftCurve.getGlobalFrame(t);
    _position = _position + FPoint(d.x, d.y) * (_speed * dt);
    // Taken after the move, so the angle fits the new position.
    _rotation = (_position - _sun).Angle() + 1.5707964f;
    _progress += dt / _life;
    if (_progress > 1.0f)
        Respawn();
}
