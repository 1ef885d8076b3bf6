/*
 * Bends a sprite's point grid in answer to the mouse, in three ways: a stretch that springs back,
 * a lantern swinging on a cord and a cloth of linked springs. Update moves the motion forward and
 * runs the grid pass, for which UpdatePointPosition places a single point. The first two keep one
 * motion for the whole grid, so Update changes it before the pass. The cloth keeps a state per
 * point and steps it inside the pass, so there each point must be visited once per frame.
 */
#include "effects/MouseDistortionEffect.h"

#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "effects/RotationEffect.h"
#include "render/VertexBuffer.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace
{
float Radians(int degrees)
{
    return float(degrees) * 3.1415927f / 180.0f;
}
} // namespace

// Elasticity and density are held at 1 or more, so the division by density below is sound and the
// overshoot is at least the full lift.
SEDM_Hide::SEDM_Hide(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SE_DistortionMouse(grid, globalPosition, element), _speed(Xml::ElemFloatAttrOr(element, "speed", 5)),
      _elasticity(std::max(1.0f, Xml::ElemFloatAttrOr(element, "elasticity", 1.5f))),
      _density(std::max(1.0f, Xml::ElemFloatAttrOr(element, "density", 1)))
{
    // The largest lift is one cell height over the density: a height of 120 in 6 rows with density
    // 2 gives 10.
    if (_grid && _rows > 0)
        _maxLift = float(_grid->rect.height) / float(_rows) / _density;
    _positionsEveryFrame = true;
}

// Here _time holds the current lift, not a time. In state 1 it climbs to the largest lift, from
// zero within 1 / speed seconds, 0.2 s at the default 5. In state 2 it swings between turning
// points that halve each time: a lift of 10 with elasticity 1.5 heads for 15, then -7.5, then
// 3.75.
void SEDM_Hide::Update(float dt)
{
    const float m = _maxLift;
    float& d = _time;
    if (_state == 1)
    {
        d = std::min(d + dt * m * _speed, m);
        _amplitude = _elasticity * d;
    }
    else if (_state == 2)
    {
        if (_amplitude > 0.0f)
        {
            d += dt * m * _speed * 2.0f * _elasticity;
            if (d > _amplitude)
                _amplitude = -_amplitude / 2.0f;
        }
        // Not an else: when the lift has just passed the upper turning point, the way back begins
        // in the same update.
        if (_amplitude < 0.0f)
        {
            d -= dt * m * _speed * 2.0f * _elasticity;
            if (d < _amplitude)
                _amplitude = -_amplitude / 2.0f;
        }
    }
    // Halving alone would never reach zero, so the swing is cut off here. Starting from 15 this
    // takes 18 turns.
    if (std::fabs(_amplitude) < 0.0001f)
    {
        _amplitude = 0.0f;
        _state = 0;
    }
    RunOwnPass(dt);
}

void SEDM_Hide::UpdatePointPosition(float, int i, int j)
{
    // The shift grows with the row: row 0 stays, row 3 moves by the whole lift and row 6 by twice
    // that. State 0 gives no shift whatever lift is left over.
    const float y = _state != 0 ? -(float(j) / 3.0f * _time) : 0.0f;
    WriteOffset(i, j, FPoint(0.0f, y));
}

// The child's limit is kept between 1 and 180 degrees because Update divides by it.
SEDM_Lantern::SEDM_Lantern(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SE_DistortionMouse(grid, globalPosition, element), _yMouse(Xml::ElemIntAttrOr(element, "yMouse", 55)),
      _yPoints(Xml::ElemIntAttrOr(element, "yPoints", 0)),
      _angleLimit(Radians(Xml::ElemIntAttrOr(element, "angleLimit", 90))),
      _childAngleLimit(Radians(std::clamp(Xml::ElemIntAttrOr(element, "child_angleLimit", 15), 1, 180))),
      _childMulX(Xml::ElemFloatAttrOr(element, "xChildMul", 0)), _childMulY(Xml::ElemFloatAttrOr(element, "yChildMul", 0))
{
    if (_grid)
    {
        // The pivot is the middle of the top row: 5 columns of points with cells 20 wide put it at
        // x 40.
        _pivot = FPoint(float(_columns - 1) / 2.0f * _grid->cellWidth, 0.0f);
        _pivotX = math::Round(float(_grid->rect.width) / 2.0f);
    }
    _childOffset = _pivot;
    _positionsEveryFrame = true;
}

// A pendulum in radians: the angle moves first, then the velocity is pulled back towards zero. The
// factors 0.99 and 0.999 apply once per update and are not scaled by dt.
void SEDM_Lantern::Update(float dt)
{
    const float l = _angleLimit;
    float& a = _angle;
    float& v = _velocity;
    _time += dt;
    a += dt * v * 0.7f;
    // Beyond the limit a second, stronger pull joins the usual one, and a swing still heading
    // outwards is braked.
    if (a < -l || a > l)
    {
        v -= dt * a * 4.0f;
        if ((a < -l && v < 0.0f) || (a > l && v > 0.0f))
            v *= 0.99f;
    }
    // Half a radian past the limit is a hard stop: the angle is held there and the velocity
    // dropped, so a long frame cannot throw the lantern further.
    if (a < -l - 0.5f)
    {
        a = -l - 0.5f;
        v = 0.0f;
    }
    if (a > l + 0.5f)
    {
        a = l + 0.5f;
        v = 0.0f;
    }
    v = (v - dt * a * 2.0f) * 0.999f;
    // Small leftovers are set to zero, so the lantern comes fully to rest.
    if (std::fabs(a) < 0.001f && std::fabs(v) < 0.001f)
        a = v = 0.0f;
    // With the default limit of 15 degrees the child is opaque at 0, half visible at 7.5 and gone
    // from 15 on.
    _childAlpha = math::Clamp(0.0f, 1.0f, 1.0f - std::fabs(a / _childAngleLimit));
    SE_DistortionAnim::Update(dt);
}

void SEDM_Lantern::MouseMove(const IPoint& p)
{
    const float dx = float(p.x - _last.x);
    if (_isHovered && float(p.y) < _globalY + float(_yMouse))
    {
        const float e = std::fabs(float(_pivotX) + _globalX - float(p.x));
        // The push is strongest at the lantern's middle and grows with the mouse step up to 10
        // pixels. A step of 5 made 10 pixels off the middle gives 0.75 * 5 / 15 = 0.25.
        const float f = (40.0f - e) / 40.0f * std::min(std::fabs(dx), 10.0f) / 15.0f;
        if (dx >= 0.0f)
            _velocity -= f;
        else
            _velocity += f;
    }
    // Stored on every move, hovered or not, so the next step is measured from the latest position
    // and entering the sprite causes no jump.
    _last = p;
}

void SEDM_Lantern::UpdatePointPosition(float, int i, int j)
{
    if (!_grid)
        return;
    const float cw = _grid->cellWidth, ch = _grid->cellHeight;
    if (j < _yPoints)
    {
        // Cord rows turn more the lower they are. With yPoints 4, row 0 does not turn and row 2
        // turns by 2 / 9.46 of the angle, about a fifth.
        const float b = WrapSpriteAngle(_angle * float(j) / (float(_yPoints) * 2.365f));
        const FPoint p = _pivot + (FPoint(float(i) * cw, float(j) * ch) - _pivot).Rotated(b);
        _grid->SetPointPosition(i, j, p.x, p.y, 2);
        return;
    }
    // Row yPoints - 1 carries the body; without cord rows the grid's outside rule gives (0, 0).
    const FPoint c = (_grid->GetPointOffset(0, _yPoints - 1, 2) + _grid->GetPointOffset(_columns - 1, _yPoints - 1, 2)) *
                     0.5f;
    // The same for every body point: the anchor plus a shift that follows the swing, 10 for an
    // angle of 0.5 and a factor of 20.
    _childOffset = FPoint(c.x + _childMulX * _angle, c.y + _childMulY * _angle);
    // The body hangs from the cord's last row, so at rest every row keeps its regular place.
    const FPoint p = c + (FPoint(float(i) * cw, float(j - _yPoints + 1) * ch) - _pivot).Rotated(_angle);
    _grid->SetPointPosition(i, j, p.x, p.y, 2);
}

// The radius limits how far a push travels, and a density of at most 1 keeps it from adding
// strength on the way.
SEDM_Lenta::DistDot::DistDot(const FPoint& position_, float ferq, float friction_, float ampLimit_, int radius_,
                             float density_)
    : position(position_), stiffness(ferq), friction(friction_), ampLimit(ampLimit_),
      radius(std::clamp(radius_, 1, 100)), density(math::Clamp(0.0f, 1.0f, density_))
{
}

// Returns how many dots were reached, this one included. With friction 0.95 and density 0.5 a
// force of 10 arrives as 4.75 at the neighbours and about 2.26 one step further.
int SEDM_Lenta::DistDot::Push(const FPoint& force)
{
    // Breadth first from this dot: a dot at distance n gets force * (friction * density)^n,
    // once, for n < radius.
    struct Step
    {
        DistDot* dot;
        FPoint force;
        int depth;
    };
    std::vector<DistDot*> reached{this};
    std::deque<Step> queue{{this, force, 0}};
    while (!queue.empty())
    {
        const Step s = queue.front();
        queue.pop_front();
        DistDot& d = *s.dot;
        // Each axis is held within the limit, so repeated pushes cannot build up an unbounded
        // velocity.
        d.velocity = FPoint(math::Clamp(-d.ampLimit, d.ampLimit, d.velocity.x + s.force.x),
                            math::Clamp(-d.ampLimit, d.ampLimit, d.velocity.y + s.force.y));
        const int depth = s.depth + 1;
        // With radius 1 the direct neighbours, at depth 1, still get their share, and dots at
        // depth 2 get none.
        if (radius < depth)
            continue;
        for (DistDot* n : d.neighbours)
        {
            if (std::find(reached.begin(), reached.end(), n) != reached.end())
                continue;
            // Marked when queued, not when handled; otherwise a dot with two reached neighbours
            // would be queued twice.
            reached.push_back(n);
            queue.push_back({n, s.force * (d.friction * d.density), depth});
        }
    }
    return int(reached.size());
}

// Steps one axis, so x and y swing independently. Past ampLimit the pull is stronger, and one unit
// further the offset is stopped: a limit of 10 never lets it exceed 11. Friction multiplies the
// velocity once per call, whatever dt is.
void SEDM_Lenta::DistDot::Spring(float& p, float& v, float dt) const
{
    const float k = stiffness, a = ampLimit, r = friction;
    p += v * dt * k;
    if (p < -a || p > a)
    {
        v -= dt * p * 4.0f * k;
        if ((p < -a && v < 0.0f) || (p > a && v > 0.0f))
            v *= r;
    }
    if (p < -a - 1.0f)
    {
        p = -a - 1.0f;
        v = 0.0f;
    }
    if (p > a + 1.0f)
    {
        p = a + 1.0f;
        v = 0.0f;
    }
    v = (v - dt * p * 2.0f * k) * r;
    if (std::fabs(p) < 0.001f && std::fabs(v) < 0.001f)
        p = v = 0.0f;
}

SEDM_Lenta::SEDM_Lenta(const GridMeshPtr& grid, const FPoint& globalPosition, const TiXmlElement* element)
    : SE_DistortionMouse(grid, globalPosition, element), _mouseForce(Xml::ElemFloatAttrOr(element, "mouseForce", 1)),
      _right(Xml::ElemBoolAttrOr(element, "right", false)), _left(Xml::ElemBoolAttrOr(element, "left", false)),
      _top(Xml::ElemBoolAttrOr(element, "top", false)), _bottom(Xml::ElemBoolAttrOr(element, "bottom", false)),
      _fixedCells(Xml::ElemIntAttrOr(element, "fixed_cells", 1))
{
    _positionsEveryFrame = true;
    // Without a usable grid no dots are made, and UpdatePointPosition returns at once.
    if (!_grid || _columns <= 0 || _rows <= 0)
        return;
    // Whole-number division: a width of 100 in 7 columns gives cells of 14, so the dots stand on
    // whole pixels.
    const int cellWidth = _grid->rect.width / _columns, cellHeight = _grid->rect.height / _rows;
    _halfCell = FPoint(float(cellWidth) / 2.0f, float(cellHeight) / 2.0f);
    const float ferq = Xml::ElemFloatAttrOr(element, "ferq", 5), friction = Xml::ElemFloatAttrOr(element, "friction", 0.95f);
    const float ampLimit = Xml::ElemFloatAttrOr(element, "ampLimit", 10);
    const int radius = Xml::ElemIntAttrOr(element, "radius", 5);
    const float density = Xml::ElemFloatAttrOr(element, "density", 0.5f);
    for (int j = 0; j < _rows; ++j)
        for (int i = 0; i < _columns; ++i)
            _dots.emplace_back(new DistDot(FPoint(float(i * cellWidth), float(j * cellHeight)), ferq, friction,
                                           ampLimit, radius, density));
    // Linking waits until every dot exists. Each is allocated on its own, so the neighbour
    // pointers stay valid however the container grew. Dots on an edge have three neighbours, or
    // fewer in a corner.
    for (int j = 0; j < _rows; ++j)
        for (int i = 0; i < _columns; ++i)
        {
            DistDot& d = GetDot(i, j);
            if (i > 0)
                d.neighbours.push_back(&GetDot(i - 1, j));
            if (i + 1 < _columns)
                d.neighbours.push_back(&GetDot(i + 1, j));
            if (j > 0)
                d.neighbours.push_back(&GetDot(i, j - 1));
            if (j + 1 < _rows)
                d.neighbours.push_back(&GetDot(i, j + 1));
        }
}

void SEDM_Lenta::MouseMove(const IPoint& point)
{
    // Both positions are kept because a push takes its force from the last mouse step.
    _previousMouse = _mouse;
    _mouse = point;
}

void SEDM_Lenta::Update(float dt)
{
    RunOwnPass(dt);
}

void SEDM_Lenta::UpdatePointPosition(float dt, int i, int j)
{
    if (_dots.empty())
        return;
    DistDot& d = GetDot(i, j);
    if (_state == 1)
    {
        // The cell is centred on the dot's resting place, not its displaced one: a dot at x 28
        // with cells 14 wide starts its cell at 21.
        const IRect cell(int(d.position.x - _halfCell.x), int(d.position.y - _halfCell.y), int(2 * _halfCell.x),
                         int(2 * _halfCell.y));
        const IPoint g = FPoint(_globalX, _globalY).Rounded();
        const IPoint m(_mouse.x - g.x, _mouse.y - g.y);
        if (cell.Contains(m))
        {
            // One push per entry: moving about within the cell adds nothing until the mouse has
            // left it.
            if (!d.isMouseInside)
            {
                FPoint force =
                    FPoint(float(_mouse.x - _previousMouse.x), float(_mouse.y - _previousMouse.y)) * _mouseForce;
                // For each held side, the part of the force pointing away from that side is
                // dropped.
                if (_bottom && force.y > 0.0f)
                    force.y = 0.0f;
                if (_top && force.y < 0.0f)
                    force.y = 0.0f;
                if (_right && force.x < 0.0f)
                    force.x = 0.0f;
                if (_left && force.x > 0.0f)
                    force.x = 0.0f;
                _pushUpdates += d.Push(force);
            }
            d.isMouseInside = true;
        }
        else
        {
            d.isMouseInside = false;
        }
    }
    // A push can also reach dots already stepped in this pass; those respond in the next one.
    d.Spring(d.offset.x, d.velocity.x, dt);
    d.Spring(d.offset.y, d.velocity.y, dt);
    // Works on a copy: holding an edge changes what is shown, while the dot's own swing goes on.
    FPoint o = d.offset;
    const int f = _fixedCells;
    // Indices below the limit stay still and the next one moves by half. With fixed_cells 1, row 0
    // is held and row 1 halved.
    auto fix = [&o](int index, int limit, int half) {
        if (index == half)
            o = o * 0.5f;
        else if (index < limit)
            o = FPoint(0, 0);
    };
    if (_bottom)
        fix(j, f, f);
    if (_left)
        fix(i, f, f);
    // The same rule counted from the far end: of 10 rows with fixed_cells 1, row 9 is held and row
    // 8 halved. A point halved by two sides moves by a quarter.
    if (_top)
    {
        if (j > _rows - 1 - f)
            o = FPoint(0, 0);
        else if (j == _rows - 1 - f)
            o = o * 0.5f;
    }
    if (_right)
    {
        if (i > _columns - 1 - f)
            o = FPoint(0, 0);
        else if (i == _columns - 1 - f)
            o = o * 0.5f;
    }
    WriteOffset(i, j, o);
}
