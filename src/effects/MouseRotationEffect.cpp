/*
 * Turns mouse movement into sprite angles about a fixed pivot. The mouse callbacks store the
 * pointer or change a velocity, and Update then derives the angle that GetRotation hands out. One
 * effect aims along the line to the pointer; the other integrates a damped pendulum, so its state
 * carries over between calls.
 */
#include "effects/MouseRotationEffect.h"

#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/RotationEffect.h"

#include <algorithm>
#include <cmath>

namespace
{
float Radians(int degrees)
{
    return float(degrees) * 3.1415927f / 180.0f;
}
} // namespace

SERM_Follow::SERM_Follow(const FPoint& globalPosition, const IRect&, const TiXmlElement*)
{
    pivot = globalPosition;
}

void SERM_Follow::Update(float)
{
    const FPoint d = pivot - _mouse;
    // When the pointer shares either coordinate with the pivot, the previous angle stays.
    if (d.x == 0.0f || d.y == 0.0f)
        return;
    _rotation = WrapSpriteAngle(std::atan2(d.y, d.x));
}

SERM_Swing::SERM_Swing(const FPoint& globalPosition, const IRect& pictureRect, const TiXmlElement* element)
    : _velocity(Xml::ElemFloatAttrOr(element, "angle", 0.0f)),
      _yMouse(Xml::ElemIntAttrOr(element, "yMouse", pictureRect.height)),
      _angleLimit(Radians(Xml::ElemIntAttrOr(element, "angleLimit", 90))),
      _startAngle(Radians(Xml::ElemIntAttrOr(element, "angleStart", 0))),
      _speed(Xml::ElemFloatAttrOr(element, "speed", 0.7f)), _pivotOffsetX(math::Round(float(pictureRect.width) / 2.0f)),
      _friction(Xml::ElemFloatAttrOr(element, "friction", 0.999f)),
      _force(Xml::ElemFloatAttrOr(element, "force", 40.0f)),
      _isMouseReversed(Xml::ElemBoolAttrOr(element, "mouseReverse", false))
{
    pivot = globalPosition;
    if (_yMouse == 0)
        _yMouse = pictureRect.height;
    _rotation = WrapSpriteAngle(_startAngle);
}

void SERM_Swing::Update(float dt)
{
    const float l = _angleLimit;
    _angle += dt * _velocity * _speed;
    // The limit is soft: past it an extra pull acts, and the clamps below stop the swing 0.5 rad
    // further out. The default 90 degrees gives 1.57 and 2.07 rad.
    if (_angle < -l || _angle > l)
    {
        _velocity -= dt * _angle * 4.0f;
        if ((_angle < -l && _velocity < 0.0f) || (_angle > l && _velocity > 0.0f))
            _velocity *= 0.99f;
    }
    if (_angle < -l - 0.5f)
        _angle = -l - 0.5f;
    if (_angle > l + 0.5f)
        _angle = l + 0.5f;
    _velocity = (_velocity - dt * _angle * 2.0f) * _friction;
    if (std::fabs(_angle) < 0.001f && std::fabs(_velocity) < 0.001f)
        _angle = _velocity = 0.0f;
    _rotation = WrapSpriteAngle(_startAngle + _angle);
}

void SERM_Swing::MouseMove(const IPoint& p)
{
    float dx = float(p.x - _last.x);
    if (_isMouseReversed)
        dx = -dx;
    if (_isHovered && float(p.y) < pivot.y + float(_yMouse) && _force != 0.0f)
    {
        const float e = std::fabs(pivot.x + float(_pivotOffsetX) - float(p.x));
        // The push fades with horizontal distance, and strokes count up to 10 pixels. With force
        // 40, a full stroke at distance 0 gives 10 / 15 = 0.67, at distance 20 half of that.
        const float g = (_force - e) / _force * std::min(std::fabs(dx), 10.0f) / (_force * 0.375f);
        if (dx >= 0.0f)
            _velocity -= g;
        else
            _velocity += g;
    }
    _last = p;
}
