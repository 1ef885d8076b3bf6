#pragma once

#include "Core/FRect.h"
#include "Core/math/SplinePath.h"
#include "effects/SpriteEffects.h"

// A light ray that comes up at a random place of an area, drifts, fades in and out, points
// away from a sun point and starts again elsewhere ("PosAlphaScale" "caustic_ray").
class SEPAS_CausticRay final : public SE_PosAlphaScale
{
  public:
    explicit SEPAS_CausticRay(const TiXmlElement* element);
    void Update(float dt) override;
    float GetAlpha() override { return _alpha; }
    FPoint GetScale() override { return _scale; }
    FPoint GetPosition() override { return _position; }
    float GetRotation() override { return _rotation; }

    void Respawn();
    float GetLife() const { return _life; }
    float GetDelay() const { return _delay; }
    float GetProgress() const { return _progress; }
    // Tests place the ray.
    void SetPosition(const FPoint& p) { _position = p; }

  private:
    float _progress = 0.0f;
    FPoint _sun;
    SplinePath<FPoint> _alphaCurve, _driftCurve, _widthCurve;
    float _delay = 0.0f;
    float _alpha = 0.0f;
    FPoint _scale;
    FPoint _position;
    float _life = 0.0f;
    float _rotation = 0.0f;
    FRect _area;
    FRect _sizes; // minimum width, maximum width, minimum height, maximum height
    float _minAlpha, _maxAlpha;
    float _minLife, _maxLife;
    float _speed;
    float _width = 0.0f;
};
