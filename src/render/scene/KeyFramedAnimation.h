#pragma once

#include "Core/math/Matrix4.h"
#include "render/scene/Animation.h"

#include <vector>

namespace SceneGraph
{

// An animation of key frames: duration in ticks, a tick rate and the time in seconds. A tick rate
// of 0 becomes the duration, so the animation lasts one second. A duration that is not positive
// never advances: the time stays 0.
class KeyFramedAnimation final : public Animation
{
  public:
    KeyFramedAnimation(const std::string& name, float duration, float ticksPerSecond);

    AnimationPtr Clone() const override;
    // Reversing near the start (below 0.05 s) jumps to the end.
    void SetReversed(bool reversed) override;
    void Stop() override;
    void Update(float dt) override;
    void SetFrame(int frame) override;
    float GetProgress() const override;

    float GetDuration() const { return _duration; }
    float GetTicksPerSecond() const { return _ticksPerSecond; }
    // The time clamped to 0 .. the end, in seconds.
    float GetCurrentTime() const;
    // Raw time in seconds; may lie outside 0 .. the end for one frame (ping-pong).
    float GetTime() const { return _time; }
    void SetTime(float seconds) { _time = seconds; }
    // Duration / tick rate in seconds; 0 when either is not positive.
    float GetEndTime() const;
    // The existing channel of the node stays.
    void AddChannel(SceneNode* node, const AnimationChannelPtr& channel);

  private:
    KeyFramedAnimation(const KeyFramedAnimation& other);
    // Wraps the time into 0 .. end by whole passes; ends for any end, however small.
    void WrapTime(float end);
    void EndOfPass(int atEnd, float end);

    float _duration;
    float _ticksPerSecond;
    float _time = 0.0f;
};

// Keys of one node: positions, rotations, scalings or whole transforms, times in ticks. The key
// lists are shared by the clones of a channel.
class KeyFramedAnimationChannel final : public AnimationChannel
{
  public:
    struct VectorKey
    {
        float time;
        math::Vector3 value;
    };
    struct QuaternionKey
    {
        float time;
        math::Quaternion rotation;
    };
    struct TransformKey
    {
        float time;
        math::Matrix4 matrix;
    };

    KeyFramedAnimationChannel(const std::string& nodeName, KeyFramedAnimation* animation);

    AnimationChannelPtr Clone() const override;
    // dt is ignored: the time comes from the animation.
    void Apply(SceneNode* node, float dt) override;

    void AddPositionKey(float time, const math::Vector3& value);
    void AddRotationKey(float time, const math::Quaternion& rotation);
    void AddScalingKey(float time, const math::Vector3& value);
    void AddTransformKey(float time, const math::Matrix4& matrix);
    void SortKeys();

    void SetAnimation(KeyFramedAnimation* animation) { _animation = animation; }
    KeyFramedAnimation* GetAnimation() const { return _animation; }
    // The local transform the keys give at t ticks (before weighting).
    math::Matrix4 Evaluate(float t) const;

    // Index of the last key at or before t, guessing one key per tick; times ascending.
    static size_t FindKey(const std::vector<float>& times, size_t lo, size_t hi, float t);

    const std::vector<VectorKey>& GetPositions() const { return *_positions; }
    const std::vector<QuaternionKey>& GetRotations() const { return *_rotations; }
    const std::vector<VectorKey>& GetScalings() const { return *_scalings; }
    const std::vector<TransformKey>& GetTransforms() const { return *_transforms; }

  private:
    KeyFramedAnimation* _animation;
    boost::shared_ptr<std::vector<VectorKey>> _positions;
    boost::shared_ptr<std::vector<QuaternionKey>> _rotations;
    boost::shared_ptr<std::vector<VectorKey>> _scalings;
    boost::shared_ptr<std::vector<TransformKey>> _transforms;
};

} // namespace SceneGraph
