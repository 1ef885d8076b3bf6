/*
 * Computes two sprite rotations: a turn at constant speed that restarts at its limit, and a swing
 * pulled back towards its middle. Both keep their own angle between updates and pass the sum with
 * the start angle through WrapSpriteAngle.
 */
#include "effects/RotationEffect.h"

#include "Core/Xml.h"

namespace
{
const float RADIANS_PER_DEGREE = 0.017453293f;
} // namespace

float WrapSpriteAngle(float angle)
{
    const float twoPi = 3.1415927f * 2.0f;
    // NaN fails each comparison and would pass through both loops unchanged, so it becomes 0 here.
    if (!(angle == angle) || angle > 1e9f || angle < -1e9f)
        return 0.0f;
    while (angle < 0.0f)
        angle += twoPi;
    // Must follow the loop above: a tiny negative angle plus twoPi can round to twoPi itself,
    // which this loop brings to 0.
    while (angle >= twoPi)
        angle -= twoPi;
    return angle;
}

SERA_Circle::SERA_Circle(const TiXmlElement* element)
    : _speed(Xml::ElemFloatAttrOr(element, "speed", 5.0f)),
      _direction(Xml::ElemBoolAttrOr(element, "direction", true)),
      _angleLimit(float(Xml::ElemIntAttrOr(element, "angleLimit", 360)) * RADIANS_PER_DEGREE),
      _startAngle(float(Xml::ElemIntAttrOr(element, "angleStart", 0)) * RADIANS_PER_DEGREE)
{
    _turn = _startAngle;
}

void SERA_Circle::Update(float dt)
{
    if (_direction)
        _turn += _speed * dt;
    else
        _turn -= _speed * dt;
    if (_turn > _angleLimit)
        _turn = 0.0f;
    if (_turn < -_angleLimit)
        _turn = 0.0f;
    _rotation = WrapSpriteAngle(_startAngle + _turn);
}

SERA_Swing::SERA_Swing(const TiXmlElement* element)
    : _angularVelocity(Xml::ElemFloatAttrOr(element, "angle", 25.0f) * RADIANS_PER_DEGREE),
      _speed(Xml::ElemFloatAttrOr(element, "speed", 0.7f)),
      _startAngle(float(Xml::ElemIntAttrOr(element, "angleStart", 0)) * RADIANS_PER_DEGREE),
      _angleLimit(float(Xml::ElemIntAttrOr(element, "angleLimit", 25)) * RADIANS_PER_DEGREE)
{
}

void SERA_Swing::Update(float dt)
{
    _swingAngle += dt * _angularVelocity * _speed;
    if (_swingAngle < -_angleLimit)
        _swingAngle = -_angleLimit;
    if (_swingAngle > _angleLimit)
        _swingAngle = _angleLimit;
    // The pull uses the angle just moved, which keeps the swing from growing step by step. The
    // clamp above leaves the velocity alone, so the sprite rests at the limit until the pull has
    // reversed it.
    _angularVelocity -= dt * _swingAngle * 2.0f;
    _rotation = WrapSpriteAngle(_startAngle + _swingAngle);
}
