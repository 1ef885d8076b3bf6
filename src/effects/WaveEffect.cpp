/*
 * Moves a sprite by two independent damped springs: the x offset becomes its rotation, the y
 * offset its vertical shift. The hover callbacks only set a state, and the next Update turns the
 * last mouse movement into a push on both velocities. Spring then carries the motion on, frame by
 * frame, until it dies out.
 */
#include "effects/WaveEffect.h"

#include "Core/Xml.h"
#include "Core/math/MathUtils.h"

#include <cmath>

SEF_Waves::SEF_Waves(const FPoint&, const IRect&, const TiXmlElement* element)
    : _mouseForce(Xml::ElemFloatAttrOr(element, "mouseForce", 1.0f)), _ferq(Xml::ElemFloatAttrOr(element, "ferq", 5.0f)),
      _friction(Xml::ElemFloatAttrOr(element, "friction", 0.95f)),
      _ampLimit(Xml::ElemFloatAttrOr(element, "ampLimit", 10.0f)),
      _density(Xml::ElemFloatAttrOr(element, "density", 0.5f)),
      _start(Xml::ElemFloatAttrOr(element, "startX", 0.0f), Xml::ElemFloatAttrOr(element, "startY", 0.0f)),
      _isMouseReversed(Xml::ElemBoolAttrOr(element, "mouseReverse", false)),
      _rotCoeff(Xml::ElemFloatAttrOr(element, "rotCoeff", 0.5f)),
      _rotSpeedCoeff(Xml::ElemFloatAttrOr(element, "rotSpeedCoeff", 1.0f)),
      _startAmp(Xml::ElemFloatAttrOr(element, "startAmp", 0.0f))
{
    _position = _start;
    _velocity = FPoint(_startAmp, _startAmp);
}

void SEF_Waves::MouseMove(const IPoint& point)
{
    _previousMouse = _mouse;
    _mouse = point;
}

void SEF_Waves::Spring(float& p, float& v, float dt, float k) const
{
    // Friction multiplies v once per call, whatever dt is, so the decay follows the number of
    // updates.
    const float a = _ampLimit, s = _startAmp, r = _friction;
    p += v * dt * _ferq;
    if (p < -a || p > a)
    {
        v -= p * dt * 4.0f * k;
        if ((p < -a && v < 0.0f) || (p > a && v > 0.0f))
            v *= r;
    }
    if ((p < -s && v < 0.0f) || (p > s && v > 0.0f))
        v *= 0.995f;
    if (p < -a - 1.0f)
    {
        p = -a - 1.0f;
        v = 0.0f;
    }
    // With a limit of 10, p = 12 is cut to 11 and stopped; the pull below then starts it back.
    if (p > a + 1.0f)
    {
        p = a + 1.0f;
        v = 0.0f;
    }
    v = (v - p * dt * 2.0f * k) * r;
    // Both must be small: a swinging spring passes p = 0 at full speed.
    if (std::fabs(p) < 0.001f && std::fabs(v) < 0.001f)
        p = v = 0.0f;
}

void SEF_Waves::Update(float dt)
{
    Spring(_offset.x, _velocity.x, dt, _rotSpeedCoeff * _ferq);
    Spring(_offset.y, _velocity.y, dt, _ferq);
    if (_state != 1)
    {
        // Leaving the sprite arms the next kick; while the mouse stays over it, no second one
        // comes.
        _isKicked = false;
    }
    else if (!_isKicked)
    {
        const FPoint force = FPoint(float(_mouse.x - _previousMouse.x), float(_mouse.y - _previousMouse.y)) * _mouseForce;
        // With a limit of 10, a velocity of 8 pushed by 5 becomes 10.
        _velocity = FPoint(math::Clamp(-_ampLimit, _ampLimit, _velocity.x + force.x),
                           math::Clamp(-_ampLimit, _ampLimit, _velocity.y + force.y));
        _isKicked = true;
    }
    _position = FPoint(_start.x, _start.y + _offset.y);
    _rotation = _rotCoeff * _offset.x;
    if (_isMouseReversed)
        _rotation = -_rotation;
}
