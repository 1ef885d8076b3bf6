#pragma once

#include "effects/SpriteEffects.h"

// The whole sprite bobs and tilts on two damped springs, kicked once each time the mouse comes
// over it ("attributes" "Waves").
class SEF_Waves final : public SE_Full
{
  public:
    SEF_Waves(const FPoint& globalPosition, const IRect& pictureRect, const TiXmlElement* element);
    void Update(float dt) override;
    FPoint GetPosition() override { return _position; }
    float GetRotation() override { return _rotation; }
    void MouseMove(const IPoint& point) override;
    void OnMouseHover() override { _state = 1; }
    void OnMouseOutside() override { _state = 2; }

    FPoint GetOffset() const { return _offset; }
    FPoint GetVelocity() const { return _velocity; }

  private:
    void Spring(float& p, float& v, float dt, float k) const;

    int _state = 0;
    FPoint _position;
    float _rotation = 0.0f;
    IPoint _mouse = IPoint(-1, -1);
    IPoint _previousMouse = IPoint(-1, -1);
    float _mouseForce, _ferq, _friction, _ampLimit, _density;
    FPoint _start;
    bool _isMouseReversed;
    float _rotCoeff, _rotSpeedCoeff, _startAmp;
    FPoint _offset;
    FPoint _velocity;
    bool _isKicked = false;
};
