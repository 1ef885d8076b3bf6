#pragma once

#include "effects/SpriteEffects.h"

// Steady turning ("RotationAnim" "circle") and a pendulum swing ("RotationAnim" "swing").
// Angles in radians; the attributes give whole degrees.
class SERA_Circle final : public SE_RotationAnim
{
  public:
    explicit SERA_Circle(const TiXmlElement* element);
    void Update(float dt) override;
    float GetRotation() override { return _rotation; }

  private:
    float _rotation = 0.0f;
    float _turn;
    float _speed;
    bool _direction;
    float _angleLimit;
    float _startAngle;
};

class SERA_Swing final : public SE_RotationAnim
{
  public:
    explicit SERA_Swing(const TiXmlElement* element);
    void Update(float dt) override;
    float GetRotation() override { return _rotation; }

  private:
    float _rotation = 0.0f;
    float _swingAngle = 0.0f;
    float _angularVelocity;
    float _speed;
    float _startAngle;
    float _angleLimit;
};

// Brings an angle into [0, 2 pi) by whole turns.
float WrapSpriteAngle(float angle);
