#pragma once

#include "Core/math/Vector3.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <list>

// One point of a swim path: a position, the Hermite tangent there and four values the path
// carries without reading them.
struct PathPoint
{
    math::Vector3 position;
    math::Vector3 direction;
    int32_t extra[4] = {0, 0, 0, 0};

    PathPoint() = default;
    PathPoint(const math::Vector3& p, const math::Vector3& d) : position(p), direction(d) {}
};

// Moves a point through tank space along a queue of points joined by cubic Hermite segments.
// It has no speed of its own: the owner hands it the distance to travel every frame. Main thread.
class Path
{
  public:
    Path(const math::Vector3& position, const math::Vector3& direction);
    virtual ~Path();

    virtual void Advance(float distance);
    virtual void AddPathPoint(const PathPoint& point);
    virtual void AddPoint(const math::Vector3& position, const math::Vector3& direction, int32_t a, int32_t b,
                          int32_t c, int32_t d);
    virtual void AddPoint(const math::Vector3& position, const math::Vector3& direction);
    virtual void Clear();
    virtual math::Vector3 GetPosition();
    // The list must not be empty.
    virtual math::Vector3 GetLastPoint();
    virtual math::Vector3 GetDirection();
    virtual void SetPosition(const math::Vector3& position);
    virtual void SetDirection(const math::Vector3& direction);
    virtual PathPoint GetCurrentPoint();
    virtual bool Empty();
    // Queued points plus one: the segment start counts.
    virtual int GetPointCount();
    virtual void RecalculateTangents(int first, bool useOuter, const math::Vector3& before, const math::Vector3& after);
    virtual float GetSegmentLength();
    virtual void BeginSegment();
    virtual float MeasureArc(float a, float b, float tolerance, const PathPoint& start, const PathPoint& end);
    virtual void Interpolate();

    float GetTravelled() const { return _travelled; }
    const math::Vector3& GetRawPosition() const { return _position; }
    const std::list<PathPoint>& GetPoints() const { return _points; }

  protected:
    // The plain direction setter, which FishPath's SetDirection leaves out.
    void SetDirectionOfPath(const math::Vector3& direction);

    math::Vector3 _position;
    math::Vector3 _direction;
    math::Vector3 _previousDirection;
    std::list<PathPoint> _points;
    PathPoint _segmentStart;
    float _segmentLength = 0.0f;
    float _travelled = 0.0f;
};

typedef boost::shared_ptr<Path> PathPtr;
