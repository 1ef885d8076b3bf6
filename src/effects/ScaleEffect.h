#pragma once

#include "effects/SpriteEffects.h"

// An eye-like wink: the sprite is squeezed vertically now and then ("ScaleAnim" "wink").
// Delays count updates, not seconds.
class SESA_Wink final : public SE_ScaleAnim
{
  public:
    explicit SESA_Wink(const TiXmlElement* element);
    void Update(float dt) override;
    FPoint GetScale() override { return FPoint(1.0f, _openness); }

    int GetState() const { return _state; }
    float GetDelay() const { return _delay; }
    float GetSpeed() const { return _speed; }

  private:
    int _state = 0; // 0 waiting, 1 closing, 2 opening
    float _openness = 1.0f;
    float _delay = 0.0f;
    float _minDelay, _maxDelay;
    float _minSpeed, _maxSpeed;
    float _speed = 0.0f;
};

// The wink that also fades ("AlphaScale" "wink"); every sixth wink may hold the sprite closed.
class SEAS_Wink final : public SE_AlphaScale
{
  public:
    explicit SEAS_Wink(const TiXmlElement* element);
    void Update(float dt) override;
    float GetAlpha() override { return _alpha; }
    FPoint GetScale() override { return FPoint(1.0f, _openness); }

    int GetState() const { return _state; }
    float GetHold() const { return _hold; }
    int GetWinkCount() const { return _winkCount; }

  private:
    int _state = 0; // 0 waiting, 1 closing, 2 held closed, 3 opening
    float _openness = 1.0f;
    float _delay = 0.0f;
    float _hold = 0.0f;
    int _winkCount = 5;
    float _minDelay, _maxDelay;
    float _minSpeed, _maxSpeed;
    float _speed = 0.0f;
    float _alpha = 1.0f;
    bool _hasClosed;
};
