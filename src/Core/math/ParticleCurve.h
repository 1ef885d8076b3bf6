#pragma once

#include <vector>

// A float curve of a particle parameter over the normalised lifetime 0..1. The particle system
// fills the keys (the first at time 0, the last at 1), then calls CalculateGradient.
class ParticleCurve
{
  public:
    struct Key
    {
        float time;
        float value;
        float inGradient;
        float outGradient;
        // Set when the caller stored gradients of its own that CalculateGradient must keep.
        bool keepGradients;
    };

    void AddKey(float time, float value) { _keys.push_back(Key{time, value, 0.0f, 0.0f, false}); }
    void AddKey(const Key& key) { _keys.push_back(key); }
    std::vector<Key>& GetKeys() { return _keys; }
    const std::vector<Key>& GetKeys() const { return _keys; }

    // Gradients in value per unit of time; flat at the two ends.
    void CalculateGradient();

    float Evaluate(float x) const;

    // Per unit of time at the ends and on keys, per segment length between keys.
    float GetGradient(float x) const;

  private:
    // Index of the first key at or after x that has a key before it; -1 when there is none.
    int FindSegmentEnd(float x) const;

    std::vector<Key> _keys;
};
