#pragma once

#include "Core/math/Vector3.h"

namespace SceneGraph
{

// Axis-aligned box in a node's own coordinates. A reset box is empty (min +inf, max -inf), so the
// first point extends it to that point.
class BoundingBox
{
  public:
    math::Vector3 min;
    math::Vector3 max;

    BoundingBox();

    void Reset();
    void Extend(const math::Vector3& point);
    void Extend(const BoundingBox& other);
    bool IsEmpty() const;
    // The ray starts inside (strictly), or enters through a face at t >= 0; faces tried min x, max x,
    // min y, max y, min z, max z.
    bool IntersectsRay(const math::Vector3& origin, const math::Vector3& direction) const;
};

} // namespace SceneGraph
