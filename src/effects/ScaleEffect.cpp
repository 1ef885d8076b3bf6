/*
 * Runs two winks as small state machines, one step per Update: wait, close, open and wait again,
 * with an optional held-closed state in the second. The openness they move between 1 and 0 becomes
 * the vertical scale, and in the second class the alpha as well. Delay and speed are drawn again
 * after each wink, so the rhythm varies.
 */
#include "effects/ScaleEffect.h"

#include "Core/Xml.h"

SESA_Wink::SESA_Wink(const TiXmlElement* element)
    : _minDelay(Xml::ElemFloatAttrOr(element, "minDelay", 50.0f)),
      _maxDelay(Xml::ElemFloatAttrOr(element, "maxDelay", 400.0f)),
      _minSpeed(Xml::ElemFloatAttrOr(element, "minSpeed", 10.0f)),
      _maxSpeed(Xml::ElemFloatAttrOr(element, "maxSpeed", 20.0f))
{
    _speed = SpriteRandomBetween(_minSpeed, _maxSpeed);
    _delay = SpriteRandomBetween(_minDelay, _maxDelay);
}

void SESA_Wink::Update(float dt)
{
    switch (_state)
    {
    case 0:
        // Counts down by one per call whatever dt is: a delay of 50 takes 50 updates, and the next
        // one starts the closing.
        if (_delay > 0.0f)
            _delay -= 1.0f;
        else
            _state = 1;
        break;
    case 1:
        // With a speed of 10 and a dt of 0.016 each update takes off 0.16, so closing from 1 needs
        // 7 updates. The update after that sets exactly 0 and changes the state.
        if (_openness > 0.0f)
            _openness -= dt * _speed;
        else
        {
            _openness = 0.0f;
            _state = 2;
        }
        break;
    default:
        if (_openness < 1.0f)
            _openness += dt * _speed;
        else
        {
            _openness = 1.0f;
            _state = 0;
            _delay = SpriteRandomBetween(_minDelay, _maxDelay);
            _speed = SpriteRandomBetween(_minSpeed, _maxSpeed);
        }
        break;
    }
}

SEAS_Wink::SEAS_Wink(const TiXmlElement* element)
    : _minDelay(Xml::ElemFloatAttrOr(element, "minDelay", 50.0f)),
      _maxDelay(Xml::ElemFloatAttrOr(element, "maxDelay", 400.0f)),
      _minSpeed(Xml::ElemFloatAttrOr(element, "minSpeed", 10.0f)),
      _maxSpeed(Xml::ElemFloatAttrOr(element, "maxSpeed", 20.0f)),
      _hasClosed(Xml::ElemBoolAttrOr(element, "hasClosed", true))
{
    _speed = SpriteRandomBetween(_minSpeed, _maxSpeed);
    _delay = SpriteRandomBetween(_minDelay, _maxDelay);
}

void SEAS_Wink::Update(float dt)
{
    // The alpha lags the scale by one update.
    _alpha = _openness;
    switch (_state)
    {
    case 0:
        if (_delay > 0.0f)
            _delay -= 1.0f;
        else
            _state = 1;
        break;
    case 1:
        if (_openness > 0.0f)
            _openness -= _speed * dt;
        else
        {
            _openness = 0.0f;
            // Without the closed state the sprite reopens at once and a drawn hold is not used up.
            _state = _hasClosed ? 2 : 3;
        }
        break;
    case 2:
        // The hold is 0 unless one was drawn, and then this state lasts a single update.
        if (_hold > 0.0f)
            _hold -= 1.0f;
        else
        {
            _hold = 0.0f;
            _state = 3;
        }
        break;
    default:
        if (_openness < 1.0f)
            _openness += _speed * dt;
        else
        {
            _openness = 1.0f;
            _state = 0;
            _delay = SpriteRandomBetween(_minDelay, _maxDelay);
            // The count starts at 5 and drops after each of five winks, so the sixth finds 0 and
            // may draw a hold. That hold is spent in the closed state of the wink that follows;
            // with the default delays it lasts 100 to 800 updates.
            if (_winkCount == 0)
            {
                if (SpriteRandomInt(0, 2) == 0)
                    _hold = SpriteRandomBetween(2.0f * _minDelay, 2.0f * _maxDelay);
                _winkCount = 5;
            }
            else
            {
                --_winkCount;
            }
            _speed = SpriteRandomBetween(_minSpeed, _maxSpeed);
        }
        break;
    }
}
