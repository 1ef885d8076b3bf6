/*
 * Plays key frames onto scene nodes. Update moves the time in seconds, ends passes by loop mode,
 * then has the channels add their weighted poses to their nodes. A channel reads time, tick rate,
 * duration and weight back from its animation and interpolates between the two keys around that
 * tick. Key lists must be sorted by time before evaluation; clones share them, so a key added
 * through one shows in the others.
 */
#include "render/scene/KeyFramedAnimation.h"

#include "render/scene/SceneNode.h"

#include <algorithm>

#include <cmath>
#include <limits>

namespace SceneGraph
{

namespace
{
// More whole passes than this in one step are taken at once with fmod.
const int MAX_WRAP_STEPS = 64;

// hi is a valid index, not one past the end; a t before times[lo] gives lo.
template <typename Times> size_t BinarySearch(const Times& times, size_t lo, size_t hi, float t)
{
    while (lo != hi && hi - lo != 1)
    {
        const size_t mid = lo + (hi - lo) / 2;
        if (t < times[mid])
            hi = mid;
        else
            lo = mid;
    }
    return t >= times[hi] ? hi : lo;
}

// Indexes key times without copying them.
template <typename Key> struct KeyTimes
{
    const std::vector<Key>& keys;
    float operator[](size_t i) const { return keys[i].time; }
};

struct PlainTimes
{
    const std::vector<float>& times;
    float operator[](size_t i) const { return times[i]; }
};

// Tries index floor(t), which is right at once with a key on each tick from 0. Otherwise the guess
// only narrows the search: for times 0, 10, 20 and t = 1.5 the guess 1 is too late, so 0..1 is
// searched and gives 0.
template <typename Times> size_t FindKeyIn(const Times& times, size_t lo, size_t hi, float t)
{
    if (hi - lo <= 1)
        return t >= times[hi] ? hi : lo;
    // The guess as an unsigned number: a negative one counts as very large.
    size_t guess;
    // Casting a negative, NaN or too large float to size_t is undefined, so those are sorted out
    // first.
    if (!(t >= 0.0f))
        guess = std::numeric_limits<size_t>::max();
    else if (t >= float(hi) + 1.0f)
        guess = hi + 1;
    else
        guess = size_t(math::Floor(t));
    if (guess < hi)
    {
        if (times[guess] <= t && t < times[guess + 1])
            return guess;
        if (t >= times[guess + 1])
            return BinarySearch(times, guess, hi, t);
        return BinarySearch(times, lo, guess, t);
    }
    if (guess == hi && t >= times[hi])
        return hi;
    return BinarySearch(times, lo, hi, t);
}

// The pair of keys around t and the fraction between them; j == i when no interpolation applies.
template <typename Key>
void Bracket(const std::vector<Key>& keys, float t, float duration, size_t& i, size_t& j, float& u)
{
    const size_t n = keys.size();
    i = j = 0;
    u = 0.0f;
    if (n < 2)
        return;
    i = FindKeyIn(KeyTimes<Key>{keys}, 0, n - 1, t);
    j = (i + 1) % n;
    float span = keys[j].time - keys[i].time;
    // From the last key to the first the span crosses the end: with duration 10, keys at 0, 4, 8
    // and t = 9, i is 2, j is 0, the span is 0 - 8 + 10 = 2 and u is 0.5.
    if (span < 0.0f)
        span += duration;
    // A last key at the duration and a first key at 0 give a span of 0; key i is then held.
    if (span > 0.0f)
        u = (t - keys[i].time) / span;
    else
        j = i;
}

template <typename Key> void SortByTime(std::vector<Key>& keys)
{
    std::sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}
} // namespace

KeyFramedAnimation::KeyFramedAnimation(const std::string& name, float duration, float ticksPerSecond)
    : Animation(name), _duration(duration), _ticksPerSecond(ticksPerSecond == 0.0f ? duration : ticksPerSecond)
{
}

KeyFramedAnimation::KeyFramedAnimation(const KeyFramedAnimation& other)
    : Animation(other), _duration(other._duration), _ticksPerSecond(other._ticksPerSecond), _time(other._time)
{
    // A channel follows the animation it points to; left alone, the copy's channels could take
    // time and weight from the source.
    for (auto& entry : _channels)
    {
        if (auto* channel = dynamic_cast<KeyFramedAnimationChannel*>(entry.second.get()))
            channel->SetAnimation(this);
    }
}

AnimationPtr KeyFramedAnimation::Clone() const
{
    return AnimationPtr(new KeyFramedAnimation(*this));
}

float KeyFramedAnimation::GetEndTime() const
{
    if (!(_duration > 0.0f) || !(_ticksPerSecond > 0.0f))
        return 0.0f;
    const float end = _duration / _ticksPerSecond;
    return std::isfinite(end) ? end : 0.0f;
}

float KeyFramedAnimation::GetCurrentTime() const
{
    return std::min(GetEndTime(), std::max(_time, 0.0f));
}

void KeyFramedAnimation::SetReversed(bool reversed)
{
    Animation::SetReversed(reversed);
    // From 0 the first reversed step would fall below 0 and end the pass at once.
    if (reversed && _time < 0.05f)
        _time = GetEndTime();
}

void KeyFramedAnimation::Stop()
{
    Animation::Stop();
    _time = 0.0f;
}

void KeyFramedAnimation::WrapTime(float end)
{
    if (!(end > 0.0f) || !std::isfinite(_time))
    {
        _time = 0.0f;
        return;
    }
    // With end 2, a time of 5 goes to 3 and then 1, and -0.5 becomes 1.5. A time equal to end
    // stays there.
    for (int step = 0; step < MAX_WRAP_STEPS; ++step)
    {
        if (_time > end)
            _time -= end;
        else if (_time < 0.0f)
            _time += end;
        else
            return;
    }
    // A pass tiny against the time may not change the float at all, so the loop gives up and fmod
    // finishes. fmod keeps the sign, so a negative remainder needs one more pass.
    _time = std::fmod(_time, end);
    if (_time < 0.0f)
        _time += end;
}

void KeyFramedAnimation::EndOfPass(int atEnd, float end)
{
    switch (_loopMode)
    {
    case LOOP_REPEAT:
        WrapTime(end);
        break;
    case LOOP_STOP:
        Stop();
        break;
    case LOOP_PAUSE:
        Pause();
        break;
    case LOOP_PING_PONG:
        // The time stays past the end for this frame and runs back from the next update.
        _isReversed = !_isReversed;
        break;
    default:
        break;
    }
    // Runs last, when time and direction are already set for the next step.
    NotifyFinished(atEnd);
}

void KeyFramedAnimation::Update(float dt)
{
    if (_state == ANIMATION_PLAYING)
    {
        const float step = dt * _speed;
        NotifyUpdated(step);
        const float end = GetEndTime();
        _time = _isReversed ? _time - step : _time + step;
        // Only the bound ahead is tested: after ping-pong turns at 2.05 with end 2, a backward
        // step of 0.02 leaves 2.03 without ending a second pass.
        if (!_isReversed && _time > end)
            EndOfPass(1, end);
        else if (_isReversed && _time < 0.0f)
            EndOfPass(0, end);
    }
    // Runs in any state: ModelAnimation::Update resets the transforms each time, so a paused pose
    // has to be added again.
    if (_weight != 0.0f)
    {
        for (const auto& entry : _channels)
        {
            if (entry.second)
                entry.second->Apply(entry.first, 0.0f);
        }
    }
}

void KeyFramedAnimation::SetFrame(int frame)
{
    // With a duration of 30, frame 65 wraps to 5 while frame 30 stays as the end. A duration that
    // rounds to 0 must not become the divisor.
    if (_duration < float(frame))
    {
        const int frames = math::Round(_duration);
        frame = frames > 0 ? frame % frames : 0;
    }
    _time = _ticksPerSecond > 0.0f ? float(frame) / _ticksPerSecond : 0.0f;
}

float KeyFramedAnimation::GetProgress() const
{
    const float end = GetEndTime();
    if (!(end > 0.0f))
        return 0.0f;
    return math::Clamp(0.0f, 1.0f, _time / end);
}

void KeyFramedAnimation::AddChannel(SceneNode* node, const AnimationChannelPtr& channel)
{
    _channels.emplace(node, channel);
}

// All four lists exist from the start, so they are dereferenced unchecked; an empty one means no
// keys of that kind.
KeyFramedAnimationChannel::KeyFramedAnimationChannel(const std::string& nodeName, KeyFramedAnimation* animation)
    : AnimationChannel(nodeName), _animation(animation), _positions(new std::vector<VectorKey>),
      _rotations(new std::vector<QuaternionKey>), _scalings(new std::vector<VectorKey>),
      _transforms(new std::vector<TransformKey>)
{
}

AnimationChannelPtr KeyFramedAnimationChannel::Clone() const
{
    boost::shared_ptr<KeyFramedAnimationChannel> copy(new KeyFramedAnimationChannel(_name, _animation));
    copy->_positions = _positions;
    copy->_rotations = _rotations;
    copy->_scalings = _scalings;
    copy->_transforms = _transforms;
    return copy;
}

void KeyFramedAnimationChannel::AddPositionKey(float time, const math::Vector3& value)
{
    _positions->push_back({time, value});
}

void KeyFramedAnimationChannel::AddRotationKey(float time, const math::Quaternion& rotation)
{
    _rotations->push_back({time, rotation});
}

void KeyFramedAnimationChannel::AddScalingKey(float time, const math::Vector3& value)
{
    _scalings->push_back({time, value});
}

void KeyFramedAnimationChannel::AddTransformKey(float time, const math::Matrix4& matrix)
{
    _transforms->push_back({time, matrix});
}

// Evaluate's search needs ascending times, and the Add methods only append.
void KeyFramedAnimationChannel::SortKeys()
{
    SortByTime(*_positions);
    SortByTime(*_rotations);
    SortByTime(*_scalings);
    SortByTime(*_transforms);
}

size_t KeyFramedAnimationChannel::FindKey(const std::vector<float>& times, size_t lo, size_t hi, float t)
{
    return FindKeyIn(PlainTimes{times}, lo, hi, t);
}

math::Matrix4 KeyFramedAnimationChannel::Evaluate(float t) const
{
    const float duration = _animation ? _animation->GetDuration() : 0.0f;
    size_t i, j;
    float u;
    // Whole-matrix keys win: once there is one, the other three lists are not read.
    if (!_transforms->empty())
    {
        const auto& keys = *_transforms;
        if (keys.size() == 1)
            return keys[0].matrix;
        Bracket(keys, t, duration, i, j, u);
        return j == i ? keys[i].matrix : keys[i].matrix.Lerp(keys[j].matrix, u);
    }

    math::Vector3 translation(0.0f, 0.0f, 0.0f);
    math::Quaternion rotation;
    math::Vector3 scale(0.0f, 0.0f, 0.0f);
    if (!_positions->empty())
    {
        const auto& keys = *_positions;
        Bracket(keys, t, duration, i, j, u);
        translation = j == i ? keys[i].value : keys[i].value.Lerp(keys[j].value, u);
    }
    if (!_rotations->empty())
    {
        const auto& keys = *_rotations;
        Bracket(keys, t, duration, i, j, u);
        if (j == i)
            rotation = keys[i].rotation;
        else
            keys[i].rotation.Slerp(rotation, keys[j].rotation, u);
    }
    if (!_scalings->empty())
    {
        const auto& keys = *_scalings;
        Bracket(keys, t, duration, i, j, u);
        scale = j == i ? keys[i].value : keys[i].value.Lerp(keys[j].value, u);
    }
    math::Matrix4 m;
    m.Compose(scale, rotation, translation);
    return m;
}

// Adds weight * (keyed - local), so several animations can blend on one node: a local x of 2, a
// keyed x of 6 and weight 0.25 add 1. The sum builds on what the node already holds, hence the
// reset before each update.
void KeyFramedAnimationChannel::Apply(SceneNode* node, float)
{
    if (!_animation || !node)
        return;
    const float t = _animation->GetCurrentTime() * _animation->GetTicksPerSecond();
    math::Matrix4 difference = Evaluate(t) - node->GetLocalTransform();
    difference *= _animation->GetWeight();
    node->AddToCurrentTransform(difference);
}

} // namespace SceneGraph
