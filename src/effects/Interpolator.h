#pragma once

#include "Core/Color.h"
#include "Core/FPoint.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class MoviePlayerObject;
class TiXmlElement;

// One key of a movie channel; times are normalised (frame / (frame count - 1)).
struct InterpolatorKey
{
    float time = 0;
    float value = 0;
    float inTangent = 0, outTangent = 0;
    bool isConst = false;
    bool isLinear = false;
};

// A key-framed channel: keys ordered by unique time, Hermite between them (linear where both ends
// of a segment say so). Plain value type.
class InterpolatorChannel
{
  public:
    // Replaces the keys by the "key" children of the element, then prepares the tangents.
    void Read(const TiXmlElement* element, int frameCount);
    void ReadAngles(const TiXmlElement* element, int frameCount);
    void Prepare();
    void PrepareAngles();
    // Indices of the keys of the segment around x.
    void FindSegment(float x, size_t& a, size_t& b) const;
    // A channel without keys reads as fallback.
    float Evaluate(float x, float fallback = 0.0f) const;
    float EvaluateAngle(float x, float fallback = 0.0f) const;

    const std::vector<InterpolatorKey>& Keys() const { return _keys; }
    bool IsEmpty() const { return _keys.empty(); }

  private:
    void ReadKeys(const TiXmlElement* element, int frameCount);

    std::vector<InterpolatorKey> _keys;
};

// The short way from a to b: b moved by a full turn when they lie more than 180 degrees apart.
float UnwrapAngle(float a, float b);
// Into [0, 360).
float NormalizeAngle(float angle);
// True only for an attribute present and equal to "true".
bool ReadBoolAttribute(const TiXmlElement* element, const char* name);

// A command for a movie object at a normalised time.
class Trigger
{
  public:
    Trigger(MoviePlayerObject* owner_, const std::string& command_) : owner(owner_), command(command_) {}

    MoviePlayerObject* owner;
    std::string command;
};
typedef boost::shared_ptr<Trigger> TriggerPtr;

// The channels and triggers of one movie object, read from its element and evaluated at the
// movie's progress. Owned by its object; main thread.
class ObjectInterpolator
{
  public:
    ObjectInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount);
    virtual ~ObjectInterpolator();
    ObjectInterpolator(const ObjectInterpolator&) = delete;
    ObjectInterpolator& operator=(const ObjectInterpolator&) = delete;

    // Called by every step with the new progress.
    virtual void OnProgress(float progress);

    // Fires the triggers passed since the last step, then updates the object.
    void Step(MoviePlayerObject* object, float progress, float dt);
    void Reset() { _progress = -1.0f; }
    void FireTriggers(float from, float to);

    float GetProgress() const { return _progress; }
    FPoint GetPosition() const;
    FPoint GetCenter() const;
    Color GetColor() const;
    float GetAlpha() const;
    float GetXZoom() const;
    float GetYZoom() const;
    float GetAngle() const;

    const std::vector<std::pair<float, TriggerPtr>>& Triggers() const { return _triggers; }

  protected:
    // A channel element child of the object element, read into the channel.
    void ReadChannel(const TiXmlElement* element, const char* name, InterpolatorChannel& channel);
    int _frameCount;

  private:
    void ReadTriggers(const TiXmlElement* element);
    void ReadChannels(const TiXmlElement* element);

    std::vector<std::pair<float, TriggerPtr>> _triggers;
    float _progress = -1.0f;
    MoviePlayerObject* _owner;
    InterpolatorChannel _angle, _x, _y, _xZoom, _yZoom, _centerX, _centerY, _alpha, _red, _green, _blue;
};

class PictureInterpolator final : public ObjectInterpolator
{
  public:
    PictureInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount);
};

class AnimationInterpolator final : public ObjectInterpolator
{
  public:
    AnimationInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount);
    float GetFps() const { return _fps.Evaluate(GetProgress()); }

  private:
    InterpolatorChannel _fps;
};

class EffectInterpolator final : public ObjectInterpolator
{
  public:
    EffectInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount);
    FPoint GetEmitterPosition() const;

  private:
    InterpolatorChannel _emitterPosX, _emitterPosY;
};
