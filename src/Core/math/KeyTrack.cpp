/*
 * Turns "key" elements into a scalar curve that is evaluated as a cubic Hermite spline. Load fills
 * the key vector, CalculateGradient puts it in time order and derives a tangent for each side of a
 * key, and GetValue picks a segment and hands it to SegmentValue. Sorting happens only in
 * CalculateGradient, so without it keys must be added in ascending time, and their tangents stay
 * zero.
 */
#include "Core/math/KeyTrack.h"

#include "Core/Log.h"
#include "Core/math/MathUtils.h"

#include <algorithm>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{

// "%f" scan into a zero-initialised float, as every float attribute of the engine's data.
bool ReadFloatAttr(const rapidxml::xml_node<>* node, const char* name, float& out)
{
    const rapidxml::xml_attribute<>* attr = node->first_attribute(name);
    if (!attr)
        return false;
    // An XML value need not be zero-terminated, so it is copied by its size before sscanf reads
    // it.
    const std::string text(attr->value(), attr->value_size());
    float value = 0.0f;
    std::sscanf(text.c_str(), "%f", &value);
    out = value;
    return true;
}

// Neighbours at one time have no defined share of the span.
float Finite(float x)
{
    return std::isfinite(x) ? x : 0.0f;
}

} // namespace

KeyTrack::KeyTrack(const rapidxml::xml_node<>* node, bool calculate, bool loop)
{
    Load(node, calculate, loop);
}

void KeyTrack::Load(const rapidxml::xml_node<>* node, bool calculate, bool loop)
{
    if (!node)
        return;
    for (const rapidxml::xml_node<>* key = node->first_node("key"); key; key = key->next_sibling("key"))
    {
        float time = 0.0f;
        float value = 0.0f;
        if (!ReadFloatAttr(key, "time", time) || !ReadFloatAttr(key, "value", value))
        {
            LogWarning("KeyTrack: \"key\" element without \"time\" or \"value\" attribute skipped");
            continue;
        }
        AddKey(time, value);
    }
    if (calculate)
        CalculateGradient(loop);
}

void KeyTrack::AddKey(float time, float value)
{
    _keys.push_back(Key{value, value, time, 0.0f, 0.0f});
}

void KeyTrack::CalculateGradient(bool loop)
{
    if (_keys.empty())
        return;
    // Runs before anything is derived from neighbours. std::sort is not stable, so keys sharing a
    // time may end up in either order.
    std::sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return math::TimeLess(a.time, b.time); });
    if (loop)
    {
        Key first = _keys.front();
        first.time = 1.0f;
        _keys.push_back(first);
    }
    // Counted after the looping copy: a single looping key thus has two entries and forms a flat
    // segment.
    const size_t n = _keys.size();
    if (n < 2)
        return;
    _keys[0].outGradient = (_keys[1].value - _keys[0].value) * 0.5f * (_keys[1].time - _keys[0].time);
    _keys[n - 1].inGradient =
        (_keys[n - 1].value - _keys[n - 2].value) * 0.5f * (_keys[n - 1].time - _keys[n - 2].time);
    for (size_t i = 1; i + 1 < n; ++i)
    {
        const Key& prev = _keys[i - 1];
        const Key& next = _keys[i + 1];
        Key& key = _keys[i];
        const float g = (next.value - prev.value) * 0.5f;
        const float span = next.time - prev.time;
        // Scales the slope between the neighbours to the length of each adjoining segment, since
        // Hermite tangents are per unit of u. With times 0, 0.25, 1 and outer values 0 and 2, g is
        // 1, the in gradient 0.5 and the out gradient 1.5.
        key.inGradient = 2.0f * g * Finite((key.time - prev.time) / span);
        key.outGradient = 2.0f * g * Finite((next.time - key.time) / span);
    }
}

float KeyTrack::GetValue(float t) const
{
    const int n = static_cast<int>(_keys.size());
    if (n == 0)
        return 0.0f;
    if (n == 1)
        return _keys[0].value;
    int segment = 0;
    for (int i = 0; i + 1 < n; ++i)
    {
        // The strict lower bound leaves the first key's own time unmatched; segment 0 then gives u
        // = 0 and that key's value.
        if (_keys[i].time < t && t <= _keys[i + 1].time)
        {
            segment = i;
            break;
        }
    }
    const float u = Finite((t - _keys[segment].time) / (_keys[segment + 1].time - _keys[segment].time));
    return SegmentValue(segment, u);
}

float KeyTrack::SegmentValue(int i, float u) const
{
    if (i < 0 || i + 1 >= static_cast<int>(_keys.size()))
        return 0.0f;
    const Key& a = _keys[i];
    const Key& b = _keys[i + 1];
    return math::Hermite(a.value, b.value, a.outGradient, b.inGradient, u);
}
