#pragma once

#include "Core/FPoint.h"
#include "Core/math/SplinePath.h"

#include <string>
#include <vector>

namespace Render
{
class Texture;
}

// One droplet of a letter's burst bubble.
struct CreditsDroplet
{
    FPoint offset;
    float size = 0.0f;
    float progress = 0.0f;
    float speed = 1.0f;

    void Init(float directionDegrees, float size);
    // True once finished.
    bool Update(float dt);
    void Draw(const FPoint& centre) const;
};

// The credits-wide tables the letters share: bubble paths with their scales, and the shadow and
// bubble pictures.
struct CreditsTables
{
    std::vector<SplinePath<FPoint>> paths;
    std::vector<float> pathScales;
    Render::Texture* shadow = nullptr;
    Render::Texture* bubble = nullptr;
};
CreditsTables& GetCreditsTables();

// One letter of the credits: it rises from below the screen inside its bubble along a bubble
// path, settles at its place while the bubble bursts into droplets, rests, and leaves upward in a
// new bubble. States 0 idle, 1 rising, 2 resting, 3 leaving, 4 done. Main thread.
class CreditsBubble
{
  public:
    virtual ~CreditsBubble() = default;
    virtual void Draw();

    void Init(const std::string& letter, const FPoint& rest, float radius, const FPoint& halfSize);
    void Start(float delay, int path);
    void StartLeaving();
    int Update(float dt);
    FPoint PathPoint(float e) const;
    void DrawShadow() const;
    void DrawLetter();
    void DrawBubble() const;

    int GetState() const { return _state; }
    int GetPath() const { return _path; }
    int GetBurstState() const { return _burstState; }
    float GetProgress() const { return _progress; }
    float GetAlpha() const { return _alpha; }
    const FPoint& GetPosition() const { return _position; }
    const FPoint& GetRestPosition() const { return _rest; }
    const std::string& GetLetter() const { return _letter; }
    size_t GetDropletCount() const { return _droplets.size(); }

  private:
    float PathScale() const;

    float _lead = 0.0f;
    std::string _letter;
    FPoint _position;
    float _progress = 0.0f;
    FPoint _rest;
    FPoint _start;
    FPoint _end;
    float _time = 0.0f;
    float _swayFrequency = 1.0f;
    float _speed = 1.0f;
    float _swayFrom = 0.0f;
    float _swayTo = 0.0f;
    float _swayBlend = 0.0f;
    float _swayBlendSpeed = 0.0f;
    float _bobFrequency = 1.0f;
    float _radius = 20.0f;
    FPoint _halfSize;
    std::vector<CreditsDroplet> _droplets;
    int _burstState = 0;
    float _burstProgress = 0.0f;
    float _alpha = 0.0f;
    float _fadeStart = 0.8f;
    float _angle = 0.0f;
    float _startAngle = 0.0f;
    float _scale = 1.0f;
    float _phase = 0.0f;
    int _path = 0;
    int _state = 0;
};
