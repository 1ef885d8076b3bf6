#pragma once

#include "Core/math/KeyTrack.h"
#include "Core/math/Tween.h"
#include "effects/SpriteEffects.h"
#include "effects/TweenGroup.h"

#include <string>
#include <vector>

namespace Tween
{
namespace Easing
{
// amplitude * sin(w1 t + phase1) * sin(w2 t + phase2), w = freq * 2 pi.
struct Oscillation
{
    Oscillation(float amplitude, float freq1, float phase1, float freq2, float phase2);
    float operator()(float t) const;

    float amplitude, w1, phase1, w2, phase2;
};

// Eased factor from a key track over the progress; fewer than two keys give the linear curve.
struct Spline
{
    explicit Spline(const KeyTrack& track) : keys(track) {}
    float operator()(float t) const;

    KeyTrack keys;
};
} // namespace Easing
} // namespace Tween

// The "ease" keyword as an easing: the 33 curves by lower-cased name, then the exact words
// "oscillation" and "spline" with their parameters from the element; anything else is linear.
Tween::EasingFunction MakeEasing(const std::string& keyword, const TiXmlElement* element);
// "none" 0, "forward" 1, "pingpong" 2, case-insensitive; anything else 0.
int ReadLoopMode(const std::string& text);

class AlphaAnimation final : public SE_AlphaAnim
{
  public:
    AlphaAnimation(float initAlpha, float endAlpha, float time, float duration, float delay,
                   const Tween::EasingFunction& ease, int loop);
    void Update(float dt) override { _tween.Update(dt); }
    float GetAlpha() override { return _alpha; }

  private:
    float _alpha;
    Tween::Tween<float> _tween;
};

class RotationAnimation final : public SE_RotationAnim
{
  public:
    RotationAnimation(float initAngle, float endAngle, float time, float duration, float delay,
                      const Tween::EasingFunction& ease, int loop);
    void Update(float dt) override { _tween.Update(dt); }
    float GetRotation() override { return _angle; }

  private:
    float _angle;
    Tween::Tween<float> _tween;
};

class PositionAnimation final : public SE_PositionAnim
{
  public:
    PositionAnimation(const FPoint& initPoint, const FPoint& endPoint, float time, float duration, float delay,
                      const Tween::EasingFunction& ease, int loop);
    void Update(float dt) override { _tween.Update(dt); }
    FPoint GetPosition() override { return _position; }

  private:
    FPoint _position;
    Tween::Tween<FPoint> _tween;
};

class ScaleAnimation final : public SE_ScaleAnim
{
  public:
    ScaleAnimation(const FPoint& initScale, const FPoint& endScale, float time, float duration, float delay,
                   const Tween::EasingFunction& ease, int loop);
    void Update(float dt) override { _tween.Update(dt); }
    FPoint GetScale() override { return _scale; }

  private:
    FPoint _scale;
    Tween::Tween<FPoint> _tween;
};

// A path of segments run one after the other; forward loops jump back to the start, ping-pong
// runs the path backwards, each segment reversed.
class PathAnimation final : public SE_PositionAnim
{
  public:
    PathAnimation(const FPoint& initPoint, const FPoint& endPoint, float duration, float delay,
                  const Tween::EasingFunction& ease, int loop);
    void AddPoint(const FPoint& point, float duration, float delay, const Tween::EasingFunction& ease);
    void Update(float dt) override;
    FPoint GetPosition() override { return _position; }
    bool IsFinished() const { return _group.IsFinished(); }

  private:
    typedef boost::shared_ptr<Tween::Tween<FPoint>> SegmentPtr;

    FPoint _position;
    int _loop;
    Tween::TweenGroup _group;
    std::vector<SegmentPtr> _segments;
    // Each segment's start and end, kept beside it for reversing.
    std::vector<FPoint> _segmentStarts;
    std::vector<FPoint> _segmentEnds;
    bool _isReversed = false;
};

boost::shared_ptr<AlphaAnimation> ReadAlphaAnimation(const TiXmlElement* element);
boost::shared_ptr<PositionAnimation> ReadPositionAnimation(const TiXmlElement* element);
boost::shared_ptr<PathAnimation> ReadPathAnimation(const TiXmlElement* element);
boost::shared_ptr<RotationAnimation> ReadRotationAnimation(const TiXmlElement* element);
boost::shared_ptr<ScaleAnimation> ReadScaleAnimation(const TiXmlElement* element);
