/*
 * Builds sprite animations from XML elements and runs them on tweens. A Read function gathers the
 * attributes, MakeEasing turns the "ease" keyword into a callable, and the constructor gives its
 * tween the address of a member value. Update then moves that value through the tween, and the
 * getter just returns it. PathAnimation chains several such tweens over one shared position and
 * does its own looping, because the loop covers the whole path and not a single segment.
 */
#include "effects/SpriteAnimation.h"

#include "Core/Utf8.h"
#include "Core/Xml.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace Tween
{
namespace Easing
{
// Frequencies are whole cycles per unit of t and are stored as angular speeds, so freq 1 becomes
// about 6.283. Phases are used as given, in radians.
Oscillation::Oscillation(float amplitude_, float freq1, float phase1_, float freq2, float phase2_)
    : amplitude(amplitude_), w1(freq1 * 2.0f * 3.1415927f), phase1(phase1_), w2(freq2 * 2.0f * 3.1415927f),
      phase2(phase2_)
{
}

// With amplitude 1, both frequencies 1 and no phase, t = 0.125 gives 0.707 * 0.707 = 0.5 and t =
// 0.25 gives 1. At t = 1 the result is back near 0, so this curve need not end on the target
// value.
float Oscillation::operator()(float t) const
{
    const float a = float(std::sin(double(w1 * t + phase1)));
    return float(std::sin(double(w2 * t + phase2)) * double(a * amplitude));
}

// Does not compute the track's gradients itself; MakeEasing does that before it wraps the track.
float Spline::operator()(float t) const
{
    if (keys.GetKeys().size() < 2)
        return t;
    return keys.GetValue(t);
}
} // namespace Easing
} // namespace Tween

namespace
{
const std::map<std::string, Tween::EasingFunction>& KeywordTable()
{
    // Filled once on the first lookup, read only afterwards.
    static const std::map<std::string, Tween::EasingFunction> table = [] {
        std::map<std::string, Tween::EasingFunction> t;
        // Lookups in MakeEasing use a lower-cased word, so an entry is found only if its keyword
        // is lower case here. If a keyword occurs twice, the later entry wins.
        for (const Tween::Easing::KeywordEntry& e : Tween::Easing::KEYWORD_TABLE)
            t[e.keyword] = e.function;
        return t;
    }();
    return table;
}

// 90 degrees gives about 1.5708.
float Radians(float degrees)
{
    return degrees * 3.1415927f / 180.0f;
}

// "rand" gives a random point of the duration; other text is scanned with "%f" (0 on failure).
float ReadStartTime(const TiXmlElement* element, float duration)
{
    const std::string text = Xml::ElemStringAttrOr(element, "time", "0");
    // The match is exact, so "Rand" is scanned as a number instead and gives 0. With a duration of
    // 2, a random unit of 0.25 starts the animation at 0.5.
    if (text == "rand")
        return SpriteRandomUnit() * duration;
    // Trailing text is ignored: "0.5s" reads as 0.5, while "abc" or an empty text leaves no
    // converted value and gives 0.
    float value = 0.0f;
    if (std::sscanf(text.c_str(), "%f", &value) != 1)
        value = 0.0f;
    return value;
}

// The attributes shared by the single-tween animations, read in one go so that their defaults
// agree. The easing takes its own parameters from the same element.
struct CommonAttributes
{
    explicit CommonAttributes(const TiXmlElement* element)
        : duration(Xml::ElemFloatAttrOr(element, "duration", 1.0f)),
          delay(Xml::ElemFloatAttrOr(element, "delay", 0.0f)), time(ReadStartTime(element, duration)),
          ease(MakeEasing(Xml::ElemStringAttrOr(element, "ease", "linear"), element)),
          loop(ReadLoopMode(Xml::ElemStringAttrOr(element, "loop", "none")))
    {
    }

    // Members are initialised in the order declared here, not in the order of the initialiser
    // list. As time is computed from duration, duration has to stay above it, or "rand" would use
    // an unset value.
    float duration;
    float delay;
    float time;
    Tween::EasingFunction ease;
    int loop;
};
} // namespace

Tween::EasingFunction MakeEasing(const std::string& keyword, const TiXmlElement* element)
{
    const std::map<std::string, Tween::EasingFunction>& table = KeywordTable();
    auto it = table.find(Utf8::ToLower(keyword));
    // Table names are tried first, so a table entry would take precedence over the two special
    // words tested below.
    if (it != table.end())
        return it->second;
    if (keyword == "oscillation")
        return Tween::Easing::Oscillation(
            Xml::ElemFloatAttrOr(element, "amplitude", 1.0f), Xml::ElemFloatAttrOr(element, "freq1", 1.0f),
            Xml::ElemFloatAttrOr(element, "phase1", 0.0f), Xml::ElemFloatAttrOr(element, "freq2", 1.0f),
            Xml::ElemFloatAttrOr(element, "phase2", 0.0f));
    if (keyword == "spline")
    {
        KeyTrack track;
        // A null element gives an empty track, and the resulting Spline then behaves as linear.
        for (const TiXmlElement* key = element ? element->FirstChildElement("key") : nullptr; key;
             key = key->NextSiblingElement("key"))
        {
            // A key lacking either attribute is skipped.
            if (!Xml::ElemHasAttr(key, "time") || !Xml::ElemHasAttr(key, "value"))
                continue;
            track.AddKey(Xml::ElemFloatAttr(key, "time"), Xml::ElemFloatAttr(key, "value"));
        }
        // Runs after the loop so that the gradients cover the full set of keys; the finished track
        // is then copied into the easing.
        track.CalculateGradient(false);
        return Tween::Easing::Spline(track);
    }
    // Also the way out for misspelt keywords. The table must hold "linear", since at() throws
    // std::out_of_range for a missing key.
    return table.at("linear");
}

int ReadLoopMode(const std::string& text)
{
    const std::string lower = Utf8::ToLower(text);
    if (lower == "forward")
        return Tween::REPEAT_LOOP;
    if (lower == "pingpong")
        return Tween::REPEAT_PING_PONG;
    return Tween::REPEAT_ONCE;
}

// The tween is given the address of _alpha, which has to be declared before _tween so that it
// holds the start value when the tween is built. The object must also outlive any use of that
// address. The next three classes follow the same pattern.
AlphaAnimation::AlphaAnimation(float initAlpha, float endAlpha, float time, float duration, float delay,
                               const Tween::EasingFunction& ease, int loop)
    : _alpha(initAlpha), _tween(&_alpha, endAlpha, ease, time, duration, delay, loop, true)
{
}

// Angles are expected in radians; ReadRotationAnimation converts them from degrees.
RotationAnimation::RotationAnimation(float initAngle, float endAngle, float time, float duration, float delay,
                                     const Tween::EasingFunction& ease, int loop)
    : _angle(initAngle), _tween(&_angle, endAngle, ease, time, duration, delay, loop, true)
{
}

PositionAnimation::PositionAnimation(const FPoint& initPoint, const FPoint& endPoint, float time, float duration,
                                     float delay, const Tween::EasingFunction& ease, int loop)
    : _position(initPoint), _tween(&_position, endPoint, ease, time, duration, delay, loop, true)
{
}

ScaleAnimation::ScaleAnimation(const FPoint& initScale, const FPoint& endScale, float time, float duration,
                               float delay, const Tween::EasingFunction& ease, int loop)
    : _scale(initScale), _tween(&_scale, endScale, ease, time, duration, delay, loop, true)
{
}

// Makes the first segment, so the segment lists are never empty and AddPoint can rely on a
// previous end. Each segment plays once; the requested loop mode is kept in _loop for Update.
PathAnimation::PathAnimation(const FPoint& initPoint, const FPoint& endPoint, float duration, float delay,
                             const Tween::EasingFunction& ease, int loop)
    : _position(initPoint), _loop(loop), _group(true)
{
    _group.SetSequential(true);
    SegmentPtr first(new Tween::Tween<FPoint>(&_position, endPoint, ease, 0.0f, duration, delay, Tween::REPEAT_ONCE,
                                              true));
    // Kept here as well as in the group, so that Update can put the segments back for another run.
    _segments.push_back(first);
    _segmentStarts.push_back(initPoint);
    _segmentEnds.push_back(endPoint);
    _group.Add(first);
}

// Appends a segment from the previous end to the new point. Add points before the path runs its
// first ping-pong turn, since that swaps the stored ends.
void PathAnimation::AddPoint(const FPoint& point, float duration, float delay, const Tween::EasingFunction& ease)
{
    SegmentPtr segment(
        new Tween::Tween<FPoint>(&_position, point, ease, 0.0f, duration, delay, Tween::REPEAT_ONCE, true));
    const FPoint start = _segmentEnds.back();
    // The tween was built on _position, which at this time need not be where the segment begins.
    // For a path from (0, 0) to (100, 0), adding (100, 50) must start at (100, 0), so the start is
    // set explicitly.
    segment->SetStart(start.x, start.y);
    _segments.push_back(segment);
    _segmentStarts.push_back(start);
    _segmentEnds.push_back(point);
    _group.Add(segment);
}

void PathAnimation::Update(float dt)
{
    // A path without a loop stops here once it is done, and _position keeps its last value.
    if (_group.IsFinished())
        return;
    _group.Update(dt);
    if (!_group.IsFinished())
        return;
    if (_loop == Tween::REPEAT_LOOP)
    {
        // The group is refilled in path order, with the segments' starts and targets unchanged,
        // before it is restarted.
        for (const SegmentPtr& s : _segments)
        {
            s->Restart();
            _group.Add(s);
        }
        _group.Restart();
    }
    else if (_loop == Tween::REPEAT_PING_PONG)
    {
        // Turns the path around. For A to B to C the segments AB and BC become BA and CB; adding
        // each at the front puts CB first, so the run goes C, B, A. On the next turn the ends swap
        // back and plain Add restores AB, BC.
        _isReversed = !_isReversed;
        for (size_t k = 0; k < _segments.size(); ++k)
        {
            const SegmentPtr& s = _segments[k];
            // These are copies, not references, because both stored entries are overwritten below.
            const FPoint oldStart = _segmentStarts[k];
            const FPoint oldEnd = _segmentEnds[k];
            s->SetStart(oldEnd.x, oldEnd.y);
            s->SetTarget(oldStart);
            _segmentStarts[k] = oldEnd;
            _segmentEnds[k] = oldStart;
            // Restarted after the new start and target are set, so that the segment begins its run
            // with them.
            s->Restart();
            if (_isReversed)
                _group.AddFront(s);
            else
                _group.Add(s);
        }
        _group.Restart();
    }
}

// Without attributes this is a linear fade from 0 to 1 over a duration of 1.
boost::shared_ptr<AlphaAnimation> ReadAlphaAnimation(const TiXmlElement* element)
{
    const CommonAttributes c(element);
    return boost::shared_ptr<AlphaAnimation>(new AlphaAnimation(Xml::ElemFloatAttrOr(element, "initAlpha", 0.0f),
                                                                Xml::ElemFloatAttrOr(element, "endAlpha", 1.0f),
                                                                c.time, c.duration, c.delay, c.ease, c.loop));
}

boost::shared_ptr<PositionAnimation> ReadPositionAnimation(const TiXmlElement* element)
{
    const CommonAttributes c(element);
    const FPoint init(Xml::ElemFloatAttrOr(element, "initX", 0.0f), Xml::ElemFloatAttrOr(element, "initY", 0.0f));
    const FPoint end(Xml::ElemFloatAttrOr(element, "endX", 0.0f), Xml::ElemFloatAttrOr(element, "endY", 0.0f));
    return boost::shared_ptr<PositionAnimation>(
        new PositionAnimation(init, end, c.time, c.duration, c.delay, c.ease, c.loop));
}

// The XML gives degrees. Left out, the angles make one full turn, from 0 to about 6.283 radians.
boost::shared_ptr<RotationAnimation> ReadRotationAnimation(const TiXmlElement* element)
{
    const CommonAttributes c(element);
    return boost::shared_ptr<RotationAnimation>(
        new RotationAnimation(Radians(Xml::ElemFloatAttrOr(element, "initAngle", 0.0f)),
                              Radians(Xml::ElemFloatAttrOr(element, "endAngle", 360.0f)), c.time, c.duration,
                              c.delay, c.ease, c.loop));
}

// A missing scale attribute counts as 0, not 1, so an element naming only endX and endY grows from
// nothing, and one without endY ends flat.
boost::shared_ptr<ScaleAnimation> ReadScaleAnimation(const TiXmlElement* element)
{
    const CommonAttributes c(element);
    const FPoint init(Xml::ElemFloatAttrOr(element, "initX", 0.0f), Xml::ElemFloatAttrOr(element, "initY", 0.0f));
    const FPoint end(Xml::ElemFloatAttrOr(element, "endX", 0.0f), Xml::ElemFloatAttrOr(element, "endY", 0.0f));
    return boost::shared_ptr<ScaleAnimation>(new ScaleAnimation(init, end, c.time, c.duration, c.delay, c.ease, c.loop));
}

// Reads its attributes directly, because a path takes no start time: "time" on the element itself
// has no effect.
boost::shared_ptr<PathAnimation> ReadPathAnimation(const TiXmlElement* element)
{
    const FPoint init(Xml::ElemFloatAttrOr(element, "initX", 0.0f), Xml::ElemFloatAttrOr(element, "initY", 0.0f));
    const FPoint end(Xml::ElemFloatAttrOr(element, "endX", 0.0f), Xml::ElemFloatAttrOr(element, "endY", 0.0f));
    boost::shared_ptr<PathAnimation> path(new PathAnimation(
        init, end, Xml::ElemFloatAttrOr(element, "duration", 1.0f), Xml::ElemFloatAttrOr(element, "delay", 0.0f),
        MakeEasing(Xml::ElemStringAttrOr(element, "ease", "linear"), element),
        ReadLoopMode(Xml::ElemStringAttrOr(element, "loop", "none"))));
    // A spline easing on the path element reads the same "key" children. Each reader skips keys
    // lacking its own attributes, so a key with just "time" and "value" shapes the curve and adds
    // no point.
    for (const TiXmlElement* key = element ? element->FirstChildElement("key") : nullptr; key;
         key = key->NextSiblingElement("key"))
    {
        // A point without "x" or "y" is skipped.
        if (!Xml::ElemHasAttr(key, "x") || !Xml::ElemHasAttr(key, "y"))
            continue;
        // Duration, delay and easing come from the key, not from the path element, whose own
        // values apply to the first segment alone. The key is also what a spline or oscillation
        // easing reads its parameters from.
        path->AddPoint(FPoint(Xml::ElemFloatAttr(key, "x"), Xml::ElemFloatAttr(key, "y")),
                       Xml::ElemFloatAttrOr(key, "duration", 1.0f), Xml::ElemFloatAttrOr(key, "delay", 0.0f),
                       MakeEasing(Xml::ElemStringAttrOr(key, "ease", "linear"), key));
    }
    return path;
}
