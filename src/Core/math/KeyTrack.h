#pragma once

#include <rapidxml/rapidxml.hpp>

#include <vector>

// A float track over time (normally 0..1) read from "key" elements with "time" and "value"
// attributes; the gradients follow the same rule as SplineTrack. Plain value type.
class KeyTrack
{
  public:
    struct Key
    {
        float value;
        float value2;
        float time;
        float inGradient;
        float outGradient;
    };

    KeyTrack() = default;
    // Reads every "key" child of node (see Load).
    KeyTrack(const rapidxml::xml_node<>* node, bool calculate, bool loop);

    // Appends one key per "key" child element in document order; a key lacking "time" or
    // "value" is logged and skipped. Then, when calculate is set, CalculateGradient(loop).
    void Load(const rapidxml::xml_node<>* node, bool calculate, bool loop);

    void AddKey(float time, float value);

    // Sorts by time and sets the gradients; a looping track gets a copy of its first key at time 1.
    void CalculateGradient(bool loop);

    // Evaluated on the segment with t_i < t <= t_i+1; a t outside every segment uses the first one.
    float GetValue(float t) const;

    float SegmentValue(int i, float u) const;

    const std::vector<Key>& GetKeys() const { return _keys; }

  private:
    std::vector<Key> _keys;
};
