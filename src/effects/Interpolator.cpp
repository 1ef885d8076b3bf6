/*
 * Reads key-framed channels and timed commands of a movie object from XML and evaluates them at
 * the movie's progress. Reading sorts the keys by normalised time and then computes their
 * tangents, which has to happen before a curve is evaluated. Each Step fires the triggers passed
 * since the previous one, stores the new progress and updates the object; the getters then
 * evaluate their channels at that stored progress. Angles take a parallel path that goes the short
 * way round the circle.
 */
#include "effects/Interpolator.h"

#include "Core/math/MathUtils.h"
#include "effects/MoviePlayerObject.h"

#include <boost/make_shared.hpp>
#include <tinyxml.h>

#include <algorithm>
#include <cstring>

namespace
{
// Key and trigger times are frame numbers over frame count - 1; one frame would divide by zero,
// so it counts as frame numbers themselves.
float FrameTime(int frame, int frameCount)
{
    // With 5 frames, frame 2 gives 2 / 4 = 0.5 and frame 4 gives 1.
    const int divisor = frameCount - 1;
    return divisor == 0 ? float(frame) : float(frame) / float(divisor);
}

// The tangent rules of a channel; diff gives the (possibly unwrapped) difference b - a.
template <typename Diff> void PrepareKeys(std::vector<InterpolatorKey>& keys, Diff diff)
{
    // Fewer than two keys form no segment, and evaluation then returns the lone key's value
    // without using tangents.
    const size_t n = keys.size();
    if (n < 2)
        return;
    {
        InterpolatorKey& k0 = keys[0];
        const InterpolatorKey& k1 = keys[1];
        const float d = diff(k0.value, k1.value);
        // Linear at both ends takes priority over const. Evaluate lerps such a segment, so this
        // slope does not enter the Hermite formula.
        if (k0.isLinear && k1.isLinear)
            k0.outTangent = d / (k1.time - k0.time);
        else if (k0.isConst)
            k0.outTangent = 0;
        else
            k0.outTangent = d * 0.5f;
    }
    for (size_t m = 1; m + 1 < n; ++m)
    {
        const InterpolatorKey& kp = keys[m - 1];
        InterpolatorKey& km = keys[m];
        const InterpolatorKey& kq = keys[m + 1];
        const float dn = diff(km.value, kq.value);
        const float dp = diff(kp.value, km.value);
        // The slope across both neighbours is scaled by the length of each side, because Hermite
        // runs over 0 to 1 within a segment. For values 0, 10, 40 at times 0, 0.25, 1 the slope is
        // (30 + 10) / 1 = 40, giving an out tangent of 0.75 * 40 = 30 and an in tangent of 0.25 *
        // 40 = 10. Unique key times keep the divisors from being zero.
        const float slope = (dn + dp) / (kq.time - kp.time);
        if (km.isLinear && kq.isLinear)
            km.outTangent = dn / (kq.time - km.time);
        else if (km.isConst)
            km.outTangent = 0;
        else
            km.outTangent = (kq.time - km.time) * slope;
        if (kp.isLinear && km.isLinear)
            km.inTangent = dp / (km.time - kp.time);
        else if (km.isConst)
            km.inTangent = 0;
        else
            km.inTangent = (km.time - kp.time) * slope;
    }
    {
        const InterpolatorKey& kp = keys[n - 2];
        InterpolatorKey& kn = keys[n - 1];
        const float d = diff(kp.value, kn.value);
        if (kp.isLinear && kn.isLinear)
            kn.inTangent = d / (kn.time - kp.time);
        else if (kn.isConst)
            kn.inTangent = 0;
        else
            kn.inTangent = d * 0.5f;
    }
}
} // namespace

// The result may leave the 0 to 360 range on purpose: from 350 to 10 it returns 370, and from 10
// to 350 it returns -10. At exactly 180 degrees apart b stays as it is.
float UnwrapAngle(float a, float b)
{
    if (a < 180.0f && b - a > 180.0f)
        return b - 360.0f;
    if (a >= 180.0f && a - b > 180.0f)
        return b + 360.0f;
    return b;
}

float NormalizeAngle(float angle)
{
    // NaN fails the self-comparison. Infinite or huge values are cut off here because adding or
    // subtracting 360 would hardly change them, or not at all, and the loops below might not end.
    if (!(angle == angle) || angle > 1e7f || angle < -1e7f)
        return 0.0f;
    while (angle < 0.0f)
        angle += 360.0f;
    // Must follow the loop above: a tiny negative angle plus 360 can round to exactly 360, which
    // this loop turns into 0.
    while (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

bool ReadBoolAttribute(const TiXmlElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value && std::strcmp(value, "true") == 0;
}

void InterpolatorChannel::ReadKeys(const TiXmlElement* element, int frameCount)
{
    // Clearing comes first, so a missing element leaves an empty channel that evaluates to its
    // fallback.
    _keys.clear();
    if (!element)
        return;
    // Both variables live outside the loop, so a key without "t" or "value" takes over the
    // previous key's. A first key without them gets the last frame and value 0.
    int t = frameCount - 1;
    double value = 0;
    for (const TiXmlElement* keyElement = element->FirstChildElement("key"); keyElement;
         keyElement = keyElement->NextSiblingElement("key"))
    {
        keyElement->QueryIntAttribute("t", &t);
        keyElement->QueryDoubleAttribute("value", &value);
        InterpolatorKey key;
        key.time = FrameTime(t, frameCount);
        key.value = float(value);
        key.isConst = ReadBoolAttribute(keyElement, "const");
        key.isLinear = ReadBoolAttribute(keyElement, "linear");
        // Finds the first key not earlier than this one, which keeps the list sorted whatever the
        // order in the file.
        std::vector<InterpolatorKey>::iterator at =
            std::lower_bound(_keys.begin(), _keys.end(), key.time,
                             [](const InterpolatorKey& k, float time) { return k.time < time; });
        // The first key read for a time wins. Two keys at one time would make a zero-length
        // segment and a division by zero.
        if (at != _keys.end() && at->time == key.time)
            continue;
        _keys.insert(at, key);
    }
}

void InterpolatorChannel::Read(const TiXmlElement* element, int frameCount)
{
    ReadKeys(element, frameCount);
    Prepare();
}

void InterpolatorChannel::ReadAngles(const TiXmlElement* element, int frameCount)
{
    ReadKeys(element, frameCount);
    PrepareAngles();
}

void InterpolatorChannel::Prepare()
{
    PrepareKeys(_keys, [](float a, float b) { return b - a; });
}

void InterpolatorChannel::PrepareAngles()
{
    // Tangents need the same unwrapping that EvaluateAngle applies to the end value, or the curve
    // would bend the long way round.
    PrepareKeys(_keys, [](float a, float b) { return UnwrapAngle(a, b) - a; });
}

// Here upper becomes the first key after x and lower the first key at or after x. Equal indices
// tell the caller to hold one key's value. The list must not be empty, since n - 1 would wrap
// around.
void InterpolatorChannel::FindSegment(float x, size_t& a, size_t& b) const
{
    const size_t n = _keys.size();
    size_t upper = 0;
    while (upper < n && !(_keys[upper].time > x))
        ++upper;
    size_t lower = 0;
    while (lower < n && _keys[lower].time < x)
        ++lower;
    if (upper == 0)
    {
        a = b = 0;
    }
    else if (lower == n)
    {
        // Past the last key, so its value is held.
        a = b = n - 1;
    }
    else if (upper == n)
    {
        // Here x lies exactly on the last key, and the segment ending there is chosen. With a NaN
        // x, lower stays 0 and both indices name the last key.
        a = lower > 0 ? lower - 1 : n - 1;
        b = n - 1;
        if (n == 1)
            a = 0;
    }
    else if (lower < upper)
    {
        // Here x lies exactly on a key that is not the last, and the segment starting there is
        // chosen. With keys at 0, 0.5 and 1, x = 0.5 gives lower 1 and upper 2.
        a = lower;
        b = upper;
    }
    else
    {
        a = upper - 1;
        b = upper;
    }
}

float InterpolatorChannel::Evaluate(float x, float fallback) const
{
    if (_keys.empty())
        return fallback;
    size_t ia, ib;
    FindSegment(x, ia, ib);
    const InterpolatorKey& a = _keys[ia];
    const InterpolatorKey& b = _keys[ib];
    // Besides holding the end values outside the keys, this keeps the division below from having a
    // zero divisor.
    if (ia == ib)
        return a.value;
    const float u = (x - a.time) / (b.time - a.time);
    if (a.isLinear && b.isLinear)
        return math::Lerp(a.value, b.value, u);
    return math::Hermite(a.value, b.value, a.outTangent, b.inTangent, u);
}

float InterpolatorChannel::EvaluateAngle(float x, float fallback) const
{
    if (_keys.empty())
        return fallback;
    size_t ia, ib;
    FindSegment(x, ia, ib);
    const InterpolatorKey& a = _keys[ia];
    const InterpolatorKey& b = _keys[ib];
    if (ia == ib)
        return a.value;
    const float u = (x - a.time) / (b.time - a.time);
    // From 350 to 10 the end becomes 370, so halfway along a linear segment gives 360, which is
    // normalised to 0.
    const float vb = UnwrapAngle(a.value, b.value);
    const float value = a.isLinear && b.isLinear ? math::Lerp(a.value, vb, u)
                                                 : math::Hermite(a.value, vb, a.outTangent, b.inTangent, u);
    return NormalizeAngle(value);
}

ObjectInterpolator::ObjectInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount)
    : _frameCount(frameCount), _owner(owner)
{
    // Both readers need _frameCount, and the triggers also need _owner, so the initialiser list
    // has to set them first.
    ReadTriggers(element ? element->FirstChildElement("triggers") : nullptr);
    ReadChannels(element);
}

ObjectInterpolator::~ObjectInterpolator() = default;

void ObjectInterpolator::OnProgress(float) {}

void ObjectInterpolator::ReadChannel(const TiXmlElement* element, const char* name, InterpolatorChannel& channel)
{
    channel.Read(element ? element->FirstChildElement(name) : nullptr, _frameCount);
}

void ObjectInterpolator::ReadChannels(const TiXmlElement* element)
{
    _angle.ReadAngles(element ? element->FirstChildElement("angle") : nullptr, _frameCount);
    ReadChannel(element, "x", _x);
    ReadChannel(element, "y", _y);
    ReadChannel(element, "xZoom", _xZoom);
    ReadChannel(element, "yZoom", _yZoom);
    ReadChannel(element, "centerX", _centerX);
    ReadChannel(element, "centerY", _centerY);
    ReadChannel(element, "alpha", _alpha);
    ReadChannel(element, "red", _red);
    ReadChannel(element, "green", _green);
    ReadChannel(element, "blue", _blue);
}

void ObjectInterpolator::ReadTriggers(const TiXmlElement* element)
{
    if (!element)
        return;
    for (const TiXmlElement* triggerElement = element->FirstChildElement("trigger"); triggerElement;
         triggerElement = triggerElement->NextSiblingElement("trigger"))
    {
        int t = 0;
        triggerElement->QueryIntAttribute("t", &t);
        const char* command = triggerElement->Attribute("command");
        const float time = FrameTime(t, _frameCount);
        // Inserting after equal times keeps triggers of the same frame in file order, which is
        // also the order they fire in.
        std::vector<std::pair<float, TriggerPtr>>::iterator at =
            std::upper_bound(_triggers.begin(), _triggers.end(), time,
                             [](float value, const std::pair<float, TriggerPtr>& p) { return value < p.first; });
        _triggers.insert(at, std::make_pair(time, boost::make_shared<Trigger>(_owner, command ? command : "")));
    }
}

void ObjectInterpolator::FireTriggers(float from, float to)
{
    for (const std::pair<float, TriggerPtr>& trigger : _triggers)
    {
        // The start is excluded and the end included, so consecutive steps do not fire a trigger
        // twice. After Reset the start is -1, which lets a trigger at time 0 fire.
        if (from < trigger.first && trigger.first <= to && trigger.second->owner)
            trigger.second->owner->ExecuteCommand(trigger.second->command);
    }
}

void ObjectInterpolator::Step(MoviePlayerObject* object, float progress, float dt)
{
    // When progress jumps back, the interval becomes empty and this step fires nothing; later
    // steps fire the triggers again as they are passed.
    if (progress < _progress)
        _progress = progress;
    // Commands and OnProgress run before the new progress is stored, so on a forward step
    // GetProgress still returns the old value to them.
    FireTriggers(_progress, progress);
    OnProgress(progress);
    _progress = progress;
    if (object)
        object->Update(dt);
}

FPoint ObjectInterpolator::GetPosition() const
{
    return FPoint(_x.Evaluate(_progress), _y.Evaluate(_progress));
}

FPoint ObjectInterpolator::GetCenter() const
{
    return FPoint(_centerX.Evaluate(_progress), _centerY.Evaluate(_progress));
}

Color ObjectInterpolator::GetColor() const
{
    // Clamping comes before the cast because a float outside the byte range has no defined
    // conversion. A value of 0.2 becomes 51, and missing channels read as 1, giving white. Alpha
    // stays at 255 here and comes from GetAlpha instead.
    auto byte = [](float value) { return uint8_t(math::Round(math::Clamp(0.0f, 255.0f, value * 255.0f))); };
    return Color(byte(_red.Evaluate(_progress, 1.0f)), byte(_green.Evaluate(_progress, 1.0f)),
                 byte(_blue.Evaluate(_progress, 1.0f)), 255);
}

float ObjectInterpolator::GetAlpha() const
{
    // A curve can overshoot its keys: values 0, 1, 1 at times 0, 0.5, 1 give the middle key an out
    // tangent of 0.5, which lifts the second segment above 1.
    return math::Clamp(0.0f, 1.0f, _alpha.Evaluate(_progress, 1.0f));
}

float ObjectInterpolator::GetXZoom() const
{
    // The lower bound keeps the scale above zero, so a zero or negative key value neither
    // collapses nor mirrors the object.
    return std::max(0.001f, _xZoom.Evaluate(_progress, 1.0f));
}

float ObjectInterpolator::GetYZoom() const
{
    return std::max(0.001f, _yZoom.Evaluate(_progress, 1.0f));
}

float ObjectInterpolator::GetAngle() const
{
    return _angle.EvaluateAngle(_progress);
}

PictureInterpolator::PictureInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount)
    : ObjectInterpolator(element, owner, frameCount)
{
}

AnimationInterpolator::AnimationInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount)
    : ObjectInterpolator(element, owner, frameCount)
{
    // Read here and not in the base constructor, because _fps is constructed only after the base
    // part is complete.
    ReadChannel(element, "fps", _fps);
}

EffectInterpolator::EffectInterpolator(const TiXmlElement* element, MoviePlayerObject* owner, int frameCount)
    : ObjectInterpolator(element, owner, frameCount)
{
    ReadChannel(element, "emitterPosX", _emitterPosX);
    ReadChannel(element, "emitterPosY", _emitterPosY);
}

FPoint EffectInterpolator::GetEmitterPosition() const
{
    return FPoint(_emitterPosX.Evaluate(GetProgress()), _emitterPosY.Evaluate(GetProgress()));
}
