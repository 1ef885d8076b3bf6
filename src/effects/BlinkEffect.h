#pragma once

#include "Core/math/SplinePath.h"
#include "effects/SpriteEffects.h"

// Endless smooth blinking ("AlphaAnim" "blink"): end alpha, down to the start alpha, back.
class SEAA_Blink final : public SE_AlphaAnim
{
  public:
    explicit SEAA_Blink(const TiXmlElement* element);
    void Update(float dt) override;
    float GetAlpha() override { return _alpha; }
    float GetPhase() const { return _phase; }

  private:
    float _phase = 0.0f;
    float _startAlpha;
    float _endAlpha;
    float _speed;
    float _alpha;
    SplinePath<FPoint> _curve;
};

// Fades in while the mouse is over the sprite, back out when it leaves ("AlphaMouse" "blink").
class SEAM_Blink final : public SE_AlphaMouse
{
  public:
    explicit SEAM_Blink(const TiXmlElement* element);
    void Update(float dt) override;
    float GetAlpha() override { return _alpha; }
    void OnMouseHover() override;
    void OnMouseOutside() override;
    int GetState() const { return _state; }

  private:
    float _time = 0.0f;
    float _startAlpha;
    float _endAlpha;
    float _duration;
    float _alpha;
    int _state = 0; // 0 resting, 1 fading to the end alpha, 2 fading back
    bool _isHovered = false;
};
