/*
 * Turns time into an opacity in two ways. SEAA_Blink runs endlessly: a phase from 0 to 1 walks a
 * curve built once in the constructor. SEAM_Blink follows the mouse: the hover calls only set a
 * state, and Update moves one clock up or down and maps it to an alpha.
 */
#include "effects/BlinkEffect.h"

#include "Core/Xml.h"

SEAA_Blink::SEAA_Blink(const TiXmlElement* element)
    : _startAlpha(Xml::ElemFloatAttrOr(element, "startAlpha", 0.0f)),
      _endAlpha(Xml::ElemFloatAttrOr(element, "endAlpha", 1.0f)), _speed(Xml::ElemFloatAttrOr(element, "speed", 0.5f))
{
    _alpha = _startAlpha;
    if (Xml::ElemBoolAttrOr(element, "randomStart", false))
        _phase = SpriteRandomUnit();
    _curve.addKey(FPoint(0.0f, _endAlpha));
    _curve.addKey(FPoint(0.5f, _startAlpha));
    _curve.addKey(FPoint(1.0f, _endAlpha));
    _curve.CalculateGradient(false);
}

void SEAA_Blink::Update(float dt)
{
    _alpha = _curve.getGlobalFrame(_phase).y;
    _phase += _speed * dt;
    if (_phase > 1.0f)
        _phase = 0.0f;
}

SEAM_Blink::SEAM_Blink(const TiXmlElement* element)
    : _startAlpha(Xml::ElemFloatAttrOr(element, "startAlpha", 0.0f)),
      _endAlpha(Xml::ElemFloatAttrOr(element, "endAlpha", 1.0f)),
      _duration(Xml::ElemFloatAttrOr(element, "duration", 1.0f))
{
    _alpha = _startAlpha;
}

void SEAM_Blink::OnMouseHover()
{
    if (!_isHovered)
    {
        _state = 1;
        _isHovered = true;
    }
}

void SEAM_Blink::OnMouseOutside()
{
    if (_isHovered)
    {
        _state = 2;
        _isHovered = false;
    }
}

// Both directions share _time, so leaving in mid-fade turns it round without a jump: with a
// duration of 1, leaving after 0.4 s takes 0.4 s back.
void SEAM_Blink::Update(float dt)
{
    if (_state == 1)
    {
        _time += dt;
        if (_time > _duration)
        {
            _time = _duration;
            _state = 0;
        }
    }
    else if (_state == 2)
    {
        _time -= dt;
        if (_time < 0.0f)
        {
            _time = 0.0f;
            _state = 0;
        }
    }
    else
    {
        return;
    }
    // A duration of 0 or below jumps: to the end alpha while hovered, else back to the start.
    const float k = _duration > 0.0f ? _time / _duration : (_isHovered ? 1.0f : 0.0f);
    if (k <= 0.0f)
        _alpha = _startAlpha;
    else if (k >= 1.0f)
        _alpha = _endAlpha;
    else
        _alpha = _startAlpha + k * (_endAlpha - _startAlpha);
}
