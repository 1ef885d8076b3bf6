/*
 * Keeps a moving point on a curve towards the front of a queue of points. The owner adds points
 * and calls Advance, which either interpolates along the current segment or, at its end, takes the
 * front point as the new start and measures the next segment. The direction follows the curve's
 * derivative and keeps its last value where that almost vanishes. Travelled distance and segment
 * length belong together, so BeginSegment sets both.
 */
#include "game/fish/Path.h"

#include "Core/math/MathUtils.h"

#include <cmath>
#include <vector>

namespace
{
// Tangents shorter than this carry no usable heading, so the direction held before is kept.
const float SHORT_DIRECTION = 0.0001f;

math::Vector3 CurvePoint(const PathPoint& a, const PathPoint& b, float t)
{
    return math::HermiteVector3(a.position, b.position, a.direction, b.direction, t);
}
} // namespace

Path::Path(const math::Vector3& position, const math::Vector3& direction)
    : _position(position), _direction(direction), _previousDirection(0.0f, 0.0f, 0.0f)
{
    // Makes the given position and direction the start of the first segment. The call is qualified
    // because a derived class's override cannot run during construction.
    Path::Clear();
}

Path::~Path() = default;

void Path::Advance(float distance)
{
    // A distance that is not finite would carry NaN into the position.
    if (std::isfinite(distance))
        _travelled += distance;
    if (_points.empty())
        return;
    // The negated test also ends a segment of zero or NaN length, so such a point is used up at
    // once instead of blocking the queue. With length 100 and 95 travelled, Advance(10) reaches
    // 105: the position lands on the point and the next segment starts at 0.
    if (!(_segmentLength > 0.0f) || _travelled / _segmentLength >= 1.0f)
    {
        // The rest of the distance past the segment's end is dropped: one point per call.
        _segmentStart = _points.front();
        _position = _segmentStart.position;
        _previousDirection = _direction;
        if (_segmentStart.direction.Length() >= SHORT_DIRECTION)
            _direction = _segmentStart.direction;
        else
            _direction = _previousDirection;
        // Must come before BeginSegment, which measures up to whatever point is then at the front.
        _points.pop_front();
        if (!_points.empty())
        {
            BeginSegment();
        }
        else
        {
            _travelled = 0.0f;
            _segmentLength = 0.0f;
        }
    }
    if (!_points.empty())
        Interpolate();
}

void Path::AddPathPoint(const PathPoint& point)
{
    // Only a point added to an empty queue starts a segment; later ones are measured when they
    // reach the front.
    const bool wasEmpty = _points.empty();
    _points.push_back(point);
    if (wasEmpty)
        BeginSegment();
}

void Path::AddPoint(const math::Vector3& position, const math::Vector3& direction, int32_t a, int32_t b, int32_t c,
                    int32_t d)
{
    PathPoint point(position, direction);
    point.extra[0] = a;
    point.extra[1] = b;
    point.extra[2] = c;
    point.extra[3] = d;
    AddPathPoint(point);
}

void Path::AddPoint(const math::Vector3& position, const math::Vector3& direction)
{
    AddPoint(position, direction, 0, 0, 0, 0);
}

void Path::Clear()
{
    // The next point added is then joined from where the path stands now, without a jump.
    // Travelled distance and length keep their old values until BeginSegment resets them.
    _segmentStart.position = _position;
    _segmentStart.direction = _direction;
    _points.clear();
}

math::Vector3 Path::GetPosition()
{
    return _position;
}

math::Vector3 Path::GetLastPoint()
{
    return _points.empty() ? _position : _points.back().position;
}

math::Vector3 Path::GetDirection()
{
    return _direction;
}

void Path::SetPosition(const math::Vector3& position)
{
    _position = position;
    _segmentStart.position = position;
}

void Path::SetDirection(const math::Vector3& direction)
{
    SetDirectionOfPath(direction);
}

void Path::SetDirectionOfPath(const math::Vector3& direction)
{
    _direction = direction;
    _segmentStart.direction = direction;
    _previousDirection = direction;
}

PathPoint Path::GetCurrentPoint()
{
    return PathPoint(GetPosition(), GetDirection());
}

bool Path::Empty()
{
    return _points.empty();
}

int Path::GetPointCount()
{
    return static_cast<int>(_points.size()) + 1;
}

void Path::RecalculateTangents(int first, bool useOuter, const math::Vector3& before, const math::Vector3& after)
{
    const int n = static_cast<int>(_points.size());
    // Index 0 is the segment start and 1 to n are the queued points. At n only the last point's
    // tangent is redone, from its predecessor; an empty queue changes nothing.
    const int k = math::ClampInt(0, n, first);
    if (k == n)
    {
        if (n == 1)
        {
            _points.back().direction = _points.back().position - _segmentStart.position;
        }
        else if (n >= 2)
        {
            auto last = std::prev(_points.end());
            last->direction = last->position - std::prev(last)->position;
        }
        return;
    }
    std::vector<PathPoint> all;
    all.push_back(_segmentStart);
    all.insert(all.end(), _points.begin(), _points.end());
    const size_t p = static_cast<size_t>(k);
    const size_t last = all.size() - 1;
    if (useOuter)
    {
        all[p].direction = (all[p + 1].position - before) * 0.5f;
        all[last].direction = (after - all[last - 1].position) * 0.5f;
    }
    else
    {
        // End tangents are one-sided differences and inner ones half the span between the
        // neighbours. For x positions 0, 10 and 30 with first 0, the tangents become 10, 15 and
        // 20.
        all[p].direction = all[p + 1].position - all[p].position;
        all[last].direction = all[last].position - all[last - 1].position;
    }
    for (size_t i = p + 1; i < last; ++i)
        all[i].direction = (all[i + 1].position - all[i - 1].position) * 0.5f;
    _segmentStart = all[0];
    _points.assign(all.begin() + 1, all.end());
    Interpolate();
}

float Path::GetSegmentLength()
{
    return _segmentLength;
}

void Path::BeginSegment()
{
    // The queue must not be empty here, as its front is the segment's end.
    _travelled = 0.0f;
    _segmentLength = MeasureArc(0.0f, 1.0f, 1.0f, _segmentStart, _points.front());
}

// Compares the straight line from a to b with the way through the curve's midpoint. If they differ
// by less than the tolerance the latter is the length; otherwise each half is measured with half
// the tolerance. Ten halvings of 0 to 1 give 1/1024, under the 0.001 limit, which bounds the
// recursion.
float Path::MeasureArc(float a, float b, float tolerance, const PathPoint& start, const PathPoint& end)
{
    if (tolerance < 0.001f)
        tolerance = 0.001f;
    const float m = (a + b) / 2.0f;
    const math::Vector3 pa = CurvePoint(start, end, a);
    const math::Vector3 pm = CurvePoint(start, end, m);
    const math::Vector3 pb = CurvePoint(start, end, b);
    const float chord = pa.Distance(pm) + pm.Distance(pb);
    // Points that are not finite end the split: the arc is then whatever the chord says.
    if (b - a < 0.001f || !(std::fabs(pa.Distance(pb) - chord) >= tolerance))
        return chord;
    return MeasureArc(a, m, tolerance / 2.0f, start, end) + MeasureArc(m, b, tolerance / 2.0f, start, end);
}

void Path::Interpolate()
{
    if (_points.empty())
        return;
    _previousDirection = _direction;
    const PathPoint& end = _points.front();
    // A zero-length segment stands at its start rather than dividing by zero.
    const float t = _segmentLength > 0.0f ? math::Clamp(0.0f, 1.0f, _travelled / _segmentLength) : 0.0f;
    const math::Vector3 position = CurvePoint(_segmentStart, end, t);
    // A result that is not finite is dropped, so the last good position stays.
    if (std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(position.z))
        _position = position;
    const math::Vector3 derivative =
        math::HermiteDerivativeVector3(_segmentStart.position, end.position, _segmentStart.direction, end.direction, t);
    if (derivative.Length() >= SHORT_DIRECTION)
        _direction = derivative;
}
