#pragma once

#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/Matrix4.h"
#include "Core/math/Quaternion.h"
#include "Core/math/Vector3.h"

namespace Core
{

// Turns mouse drags in a 3D view into a rotation. One per view; main thread. The rotation is
// that of the current drag relative to its start: the caller accumulates it.
class ArcBall
{
  public:
    ArcBall() { Reset(); }

    // Start and current vectors zero, rotation identity, not dragging; the scale is kept.
    void Reset();
    // The window size in pixels.
    void SetBounds(int width, int height);
    void BeginDrag(const IPoint& mouse);
    // Only while dragging.
    void Drag(const IPoint& mouse);
    // The rotation stays.
    void EndDrag();
    void GetMatrix(math::Matrix4& out) const;
    void ResetRotation();

    // Both axes are mirrored: the left edge maps to +1, the top edge to +1. Points outside the
    // ball land on its rim (z = 0).
    math::Vector3 MapToSphere(const IPoint& mouse) const;

    const math::Quaternion& GetRotation() const { return _rotation; }
    bool IsDragging() const { return _isDragging; }

  private:
    FPoint _scale{1.0f, 1.0f};
    math::Vector3 _start;
    math::Vector3 _current;
    math::Quaternion _rotation;
    bool _isDragging = false;
};

} // namespace Core
