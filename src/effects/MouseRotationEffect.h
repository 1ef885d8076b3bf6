#pragma once

#include "effects/SpriteEffects.h"

// Turns the sprite along the line from the mouse to its pivot ("RotationMouse" "follow").
class SERM_Follow final : public SE_RotationMouse
{
  public:
    SERM_Follow(const FPoint& globalPosition, const IRect& pictureRect, const TiXmlElement* element);
    void Update(float dt) override;
    float GetRotation() override { return _rotation; }
    void MouseMove(const IPoint& point) override { _mouse = FPoint(point); }

  private:
    float _rotation = 0.0f;
    FPoint _mouse = FPoint(-1, -1);
};

// A pendulum about a start angle, pushed by horizontal mouse strokes ("RotationMouse" "swing").
class SERM_Swing final : public SE_RotationMouse
{
  public:
    SERM_Swing(const FPoint& globalPosition, const IRect& pictureRect, const TiXmlElement* element);
    void Update(float dt) override;
    float GetRotation() override { return _rotation; }
    void MouseMove(const IPoint& point) override;
    void OnMouseHover() override { _isHovered = true; }
    void OnMouseOutside() override { _isHovered = false; }

    float GetAngle() const { return _angle; }
    float GetVelocity() const { return _velocity; }

  private:
    IPoint _last = IPoint(-1, -1);
    float _velocity;
    float _rotation = 0.0f;
    float _angle = 0.0f;
    int _yMouse;
    float _angleLimit;
    float _startAngle;
    float _speed;
    int _pivotOffsetX;
    float _friction;
    float _force;
    bool _isMouseReversed;
    bool _isHovered = false;
};
