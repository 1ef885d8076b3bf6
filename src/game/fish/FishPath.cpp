/*
 * Moves and places one fish: Update steps the turn on the spot, advances the inherited path, then
 * builds the orientation and writes the model's transform. GetPosition adds the wandering offset
 * and the depth limit to the stored position on reading. The Turn methods store a target, an axis,
 * an angle and a rate, and Update plays them out over later frames, changing the facing while no
 * path points are queued. The body anchors are rotated near the end of Update, so the mouth,
 * throat and eye getters answer with the orientation of the last step.
 */
#include "game/fish/FishPath.h"

#include "Core/InputSystemImpl.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishWorld.h"
#include "platform/VirtualKeys.h"
#include "render/scene/ModelAnimation.h"
#include "resources/BitmapFont.h"
#include "resources/TextPrinting.h"

#include <cmath>

namespace
{
const float PI = 3.14159265358979f;

math::Vector3 RandomInBox(const math::Vector3& a, const math::Vector3& b)
{
    return math::Vector3(RandomFloat(a.x, b.x), RandomFloat(a.y, b.y), RandomFloat(a.z, b.z));
}

math::Vector3 Cross(const math::Vector3& a, const math::Vector3& b)
{
    math::Vector3 out;
    a.Cross(out, b);
    return out;
}

math::Vector3 Rotated(const math::Vector3& v, const math::Vector3& axis, float angle)
{
    math::Matrix4 rotation;
    rotation.RotationAxis(axis, angle);
    return v.TransformNormal(rotation);
}

// One NaN or infinite component is enough for false; callers use it to keep a broken direction out
// of the path.
bool IsFinite(const math::Vector3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

// The anchor shifts are stored already multiplied by the size, while the centre shift stays in
// model units because Update sends it through the scaling matrix. World shifts equal the model
// shifts until the first Update rotates them.
FishPath::FishPath(int speciesIndex, const math::Vector3& position, const math::Vector3& direction, bool displayMode)
    : Path(position, direction), _turnTarget(0.2f, 0.0f, 1.0f), _turnDrift(0.0f, 0.0f, 0.0f),
      _turnAxis(0.0f, 0.0f, 1.0f), _horizontalTarget(0.0f, 0.0f, 0.0f), _anchor(position), _displayMode(displayMode)
{
    const FishDescription& species = FishWorld::Species(speciesIndex);
    _size = displayMode ? species.storeSize : species.size;
    // Written as a negation so that NaN falls back to 1 as well as zero and negative sizes.
    if (!(_size > 0.0f))
        _size = 1.0f;
    _centerShift = species.centerShift;
    _eyesShiftModel = _eyesShiftWorld = species.eyesShift * _size;
    _throatShiftModel = _throatShiftWorld = species.throatShift * _size;
    _mouthShiftModel = _mouthShiftWorld = species.mouthShift * _size;
    _balloonShiftModel = _balloonShiftWorld = species.balloonShift * _size;
    _storeShiftY = species.storeShiftY;
    for (int i = 0; i < 4; ++i)
        _offsetSpline.addKey(RandomInBox(math::Vector3(-20.0f, -40.0f, -20.0f), math::Vector3(20.0f, 40.0f, 20.0f)));
    _offsetSpline.CalculateGradient(true);
    _turnAngleSpline.addKey(0.0f);
    _turnAngleSpline.addKey(0.0f);
    _turnAngleSpline.CalculateGradient(false);
    const ThreeD& view = FishWorld::View();
    _developerDepth = view.GetFocalLength();
    _developerPoint = view.PointOnViewLine(_developerDepth);
}

// One trip through the offset spline takes 10 seconds of phase: a phase of 23 gives 2.3 cycles and
// reads the spline at 0.3. A key 40 units high shifts a tank fish by 20 and a display fish by 6.
math::Vector3 FishPath::GetOffset() const
{
    const float cycles = _offsetPhase / 10.0f;
    const float f = math::Clamp(0.0f, 1.0f, cycles - std::floor(cycles));
    const math::Vector3 value = _offsetSpline.getGlobalFrame(f);
    return value * (_displayMode ? 0.15f : 0.5f);
}

// Depth is untouched down to -1500; beyond that the arctangent squeezes any further distance into
// the last 100 units, so the result approaches -1600 without passing it. For example -1550 stays
// -1550, while -1600 becomes about -1570.
math::Vector3 FishPath::ClampDepth(const math::Vector3& p)
{
    if (!(p.z < -1500.0f))
        return p;
    math::Vector3 q = p;
    q.z = -1500.0f + 100.0f * (2.0f / PI) * std::atan((p.z + 1500.0f) / 50.0f);
    return q;
}

math::Vector3 FishPath::GetPosition()
{
    return ClampDepth(_position + GetOffset());
}

// Progress 1 ends a running turn, as Update steps turns below 1 only. Update itself moves the fish
// through Path::SetPosition, since this override would cancel the turn at its first drift step.
void FishPath::SetPosition(const math::Vector3& position)
{
    _turnProgress = 1.0f;
    Path::SetPosition(position);
}

// Deliberately without effect: a direction set through the virtual call is ignored, and
// ForceDirection is the way to change the facing.
void FishPath::SetDirection(const math::Vector3& /*direction*/) {}

void FishPath::ForceDirection(const math::Vector3& direction)
{
    SetDirectionOfPath(direction);
}

PathPoint FishPath::GetCurrentPoint()
{
    return PathPoint(GetPosition(), FaceDirection());
}

// Scales both end directions to the length of the segment, so that they serve as tangents in
// proportion to it: points 300 apart get tangents of length 300. The base call comes first because
// it sets up the segment start read here.
void FishPath::BeginSegment()
{
    Path::BeginSegment();
    PathPoint& front = _points.front();
    float d = _segmentStart.position.Distance(front.position);
    math::Vector3 startDirection = _segmentStart.direction;
    if (!(startDirection.Length() >= 0.0001f))
        startDirection = math::Vector3(0.2f, 0.0f, 1.0f);
    startDirection.Normalize();
    // With both ends at one place the tangents would have no length, so the end moves one unit
    // along the start direction.
    if (!(d >= 0.01f))
    {
        front.position = _segmentStart.position + startDirection;
        d = 1.0f;
    }
    math::Vector3 endDirection = front.direction;
    if (!(endDirection.Length() >= 0.0001f) || !IsFinite(endDirection))
        endDirection = startDirection;
    _segmentStart.direction = startDirection * d;
    front.direction = endDirection.Normalize() * d;
}

// In the developer pose the facing is read back from the orientation, where the model's front is
// -Z. Otherwise the stored direction is normalised in place; one too short to normalise is
// returned as it is.
math::Vector3 FishPath::FaceDirection()
{
    if (_developerPose)
        return math::Vector3(0.0f, 0.0f, -1.0f).TransformNormal(_orientation);
    if (_direction.Length() >= 0.0001f)
        _direction.Normalize();
    return _direction;
}

// In the developer pose this starts from the posed anchor, whereas the mouth and throat getters
// keep using GetPosition.
math::Vector3 FishPath::GetEyesPosition()
{
    const math::Vector3 base = _developerPose ? _anchor : _position;
    return ClampDepth(base + GetOffset()) + _eyesShiftWorld;
}

math::Vector3 FishPath::GetMouthPosition()
{
    return GetPosition() + _mouthShiftWorld;
}

math::Vector3 FishPath::GetThroatPosition()
{
    return GetPosition() + _throatShiftWorld;
}

// Predicts the mouth shift for a facing the fish has not taken yet. It applies the same half turn
// and direction matrix as Update, so the two must change together.
math::Vector3 FishPath::GetMouthShiftForDirection(const math::Vector3& direction)
{
    math::Vector3 d = direction;
    if (d.Length() >= 0.0001f)
        d.Normalize();
    else
        d = math::Vector3(0.2f, 0.0f, 1.0f).Normalize();
    math::Matrix4 half;
    half.RotationY(PI);
    return _mouthShiftModel.TransformNormal(half).TransformNormal(MatrixForDirection(d));
}

template <class Draw> math::Vector3 FishPath::DrawDistantPoint(float minimumDistance, Draw draw)
{
    math::Vector3 best = draw();
    float bestDistance = best.Distance(_position);
    // The first draw above counts as one of the tries. The negated test keeps drawing when the
    // distance is NaN, and the counter still ends the loop.
    for (int i = 1; i < RANDOM_POINT_TRIES && !(bestDistance >= minimumDistance); ++i)
    {
        const math::Vector3 p = draw();
        const float distance = p.Distance(_position);
        if (distance > bestDistance)
        {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

void FishPath::AddRandomPoint(float minimumDistance)
{
    const ThreeD& view = FishWorld::View();
    const math::Vector3 p = DrawDistantPoint(
        minimumDistance,
        [&]() { return _screenConfined ? view.GetRandomPosInRect(_confiningRect) : view.GetRandomFishPos(); });
    AddPoint(p, RandomPointOnSphere());
}

// A screen-confined fish gets no point at all here, so a caller cannot count on the queue having
// grown.
void FishPath::AddRandomPointRotatedToUser(float minimumDistance)
{
    if (_screenConfined)
        return;
    const ThreeD& view = FishWorld::View();
    const math::Vector3 p = DrawDistantPoint(minimumDistance, [&]() { return view.GetRandomFishPos(); });
    AddPoint(p, ThreeD::RandomDirectionTowardsUser());
}

// The angle is what still separates the facing from the target. Update reads the curve backwards
// as progress rises, so the doubled last key holds the fish near its old facing at first, and the
// key 0 brings it onto the target.
void FishPath::SetTurnAngleSpline(float angle)
{
    _turnAngle = angle;
    _turnAngleSpline.Clear();
    _turnAngleSpline.addKey(0.0f);
    _turnAngleSpline.addKey(angle);
    _turnAngleSpline.addKey(angle);
    _turnAngleSpline.CalculateGradient(false);
}

// With RandomUnit between 0 and 1 the drift lies within 10 units in x and y and 35 in z. Update
// scales it by the same dt times rate as the progress, so a whole turn moves the fish by about
// this vector whether it is fast or slow.
void FishPath::DrawTurnDrift()
{
    const float z = 70.0f * RandomUnit() - 35.0f;
    const float y = 20.0f * RandomUnit() - 10.0f;
    const float x = 20.0f * RandomUnit() - 10.0f;
    _turnDrift = math::Vector3(x, y, z);
}

void FishPath::TurnToVector(const math::Vector3& target, float rate)
{
    _turnMode = 1;
    _turnTarget = target.Length() > 0.0f ? target : math::Vector3(0.2f, 0.0f, 1.0f);
    _turnProgress = 0.0f;
    const math::Vector3 f = FaceDirection();
    const float a = SafeAngleBetween(f, target, 0.0f);
    // The rate is progress per second, varied by up to 15 percent either way: a rate of 0.5 gives
    // a turn of roughly 1.7 to 2.4 seconds.
    _turnRate = rate * (0.85f + 0.3f * RandomUnit());
    SetTurnAngleSpline(a);
    DrawTurnDrift();
    _turnAxis = Cross(f, target);
    // The cross product vanishes when the fish already faces the target or looks straight away
    // from it, yet the rotation still needs an axis. One component is solved to make the dot
    // product with the target zero: target (0.2, 0, 1) gives x = -0.5, and -0.5 * 0.2 + 0.1 * 1 =
    // 0.
    if (_turnAxis.Length() < 0.001f)
    {
        const math::Vector3& t = _turnTarget;
        if (t.x != 0.0f)
        {
            const float x = (-0.1f * t.z - 0.1f * t.y) / t.x;
            _turnAxis = x != 0.0f ? math::Vector3(x, 0.1f, 0.1f) : math::Vector3(0.0f, 1.0f, 0.0f);
        }
        else if (t.y != 0.0f)
        {
            const float y = -0.1f * t.z / t.y;
            _turnAxis = y != 0.0f ? math::Vector3(0.1f, y, 0.1f) : math::Vector3(1.0f, 0.0f, 0.0f);
        }
        else
        {
            _turnAxis = math::Vector3(0.0f, 1.0f, 0.0f);
        }
    }
}

// Aims out of the tank and towards the middle of the screen: the sideways part falls evenly from
// 0.3 at x = 200 through 0 at 500 to -0.3 at 800, so x = 350 gives 0.15. The random part is added
// before the angle and axis are computed, as both must match the final target.
void FishPath::TurnToPlayer(float rate)
{
    _turnMode = 1;
    const float x = _position.x;
    if (x < 200.0f)
        _turnTarget = math::Vector3(0.3f, 0.0f, 1.0f);
    else if (x > 800.0f)
        _turnTarget = math::Vector3(-0.3f, 0.0f, 1.0f);
    else
        _turnTarget = math::Vector3((500.0f - x) * 0.3f / 300.0f, 0.0f, 1.0f);
    _turnTarget.x += 0.3f * RandomUnit() - 0.15f;
    _turnProgress = 0.0f;
    _turnRate = rate * (0.85f + 0.3f * RandomUnit());
    const math::Vector3 f = FaceDirection();
    SetTurnAngleSpline(SafeAngleBetween(f, _turnTarget, 0.0f));
    DrawTurnDrift();
    _turnAxis = Cross(f, _turnTarget);
    if (_turnAxis.Length() < 0.001f)
        _turnAxis = math::Vector3(-_turnTarget.x, 1.0f, 0.0f);
}

// Levels a steep fish to 20 degrees (PI / 9), not to flat. Mode 0 selects that branch in Update; a
// fish already within 20 degrees keeps its direction, and so does one pointing straight up or
// down, whose horizontal target has no length.
void FishPath::TurnToHorizontal(float rate)
{
    _turnProgress = 0.0f;
    _turnRate = rate;
    _turnMode = 0;
    const math::Vector3 f = FaceDirection();
    _horizontalTarget = math::Vector3(f.x, 0.0f, f.z);
    _turnAngle = SafeAngleBetween(f, _horizontalTarget, 0.0f);
    _turnAxis = Cross(f, _horizontalTarget);
    if (_turnAxis.Length() < 0.001f)
        _turnAxis = math::Vector3(0.0f, 0.0f, 1.0f);
}

void FishPath::StopTurning()
{
    _turnMode = 1;
    _turnProgress = 0.0f;
    _turnRate = 1.0f;
}

void FishPath::Update(float dt, float distance, Render::ModelAnimation* model, const std::string& speciesId,
                      bool developerPose, float developerYaw, float developerTilt)
{
    // A non-finite step counts as zero, otherwise it would stay in the offset phase and the turn
    // progress for good.
    if (!std::isfinite(dt))
        dt = 0.0f;
    _developerPose = developerPose;
    if (_turnProgress >= 0.0f && _turnProgress < 1.0f)
    {
        // A rate that is not finite ends the turn rather than poisoning the direction.
        _turnProgress = std::isfinite(_turnRate) ? std::min(1.0f, _turnProgress + dt * _turnRate) : 1.0f;
        // Progress runs on even with points queued, but then the path alone steers and the turn's
        // remaining effect is skipped.
        if (_points.empty())
        {
            if (_turnMode == 0)
            {
                if (_turnAngle > PI / 9.0f && _horizontalTarget.Length() > 0.001f)
                {
                    const float c = math::Clamp(0.0f, 1.0f, _turnProgress);
                    const float k = math::Clamp(0.0f, 1.0f, 1.0f - ease(c, 0.2f, 0.2f));
                    // Starting from 60 degrees, k = 1 gives 60, k = 0.5 gives 40 and k = 0 gives
                    // 20.
                    const float angle = PI / 9.0f + (_turnAngle - PI / 9.0f) * k;
                    ForceDirection(Rotated(_horizontalTarget, -_turnAxis, angle));
                }
            }
            else
            {
                const float angle = _turnAngleSpline.getGlobalFrame(ease(1.0f - _turnProgress, 0.0f, 0.5f));
                if (_turnProgress < 1.0f)
                    Path::SetPosition(_position + _turnDrift * dt * _turnRate);
                // The target is rotated back by the angle still to go, so the full angle gives the
                // old facing and 0 gives the target.
                const math::Vector3 direction = Rotated(_turnTarget, -_turnAxis, angle);
                if (IsFinite(direction))
                    ForceDirection(direction);
            }
        }
    }
    _offsetPhase += dt;
    // Taken after the turn step and before Advance, so the sign test below compares the facing on
    // either side of the path's own movement.
    _previousDirection = _direction;
    Advance(distance);
    // The floor holds for the stored position; the wandering offset can still show the fish a
    // little lower.
    _position.y = std::max(_position.y, 50.0f);
    if (_roll > 0.0f)
        _roll = std::max(0.0f, _roll - 4.0f * dt);
    if (_direction.Length() >= 0.0001f)
        _direction.Normalize();
    // When a nearly vertical fish swings over to the other side in x, half a turn of roll is
    // added, which the decay of 4 radians per second unwinds in about 0.8 seconds. Repeated swings
    // stay within a full turn: 6.0 + 3.14 = 9.14 becomes 2.86.
    if (std::fabs(_direction.x) < 0.1f && std::fabs(_direction.z) < 0.1f &&
        math::Sign(_previousDirection.x) != math::Sign(_direction.x))
    {
        _roll += PI;
        if (_roll > 2.0f * PI)
            _roll -= 2.0f * PI;
    }
    math::Matrix4 half;
    half.RotationY(PI);
    _orientation = half * MatrixForDirection(_direction);
    _anchor = GetPosition();
    if (developerPose)
    {
        math::Matrix4 tilt;
        tilt.RotationAxis(math::Vector3(1.0f, 0.0f, 1.0f), developerTilt);
        math::Matrix4 yaw;
        yaw.RotationY(PI + developerYaw);
        _orientation = tilt * yaw;
        // Home and End move the posed fish along the view line; C, E, T, M and B held take the
        // centre and the four anchor shifts from the pointer, so that a tester can fit them to
        // the model by eye.
        const Core::InputSystemImpl& input = Core::GetInputSystem();
        if (input.GetKeyState(Platform::VK_HOME))
            _developerDepth += 10.0f;
        if (input.GetKeyState(Platform::VK_END))
            _developerDepth -= 10.0f;
        _developerPoint = FishWorld::View().PointOnViewLine(_developerDepth);
        _anchor = _developerPoint;
        const IPoint mouse = input.GetMousePos();
        // The screen centre means no shift and 20 pixels are one unit: a pointer at (612, 484)
        // gives y = 5 and z = 5.
        const math::Vector3 v(0.0f, (static_cast<float>(mouse.x) - 512.0f) / 20.0f,
                              (static_cast<float>(mouse.y) - 384.0f) / 20.0f);
        if (input.GetKeyState('C'))
            _centerShift = v;
        if (input.GetKeyState('E'))
            _eyesShiftModel = v * _size;
        if (input.GetKeyState('T'))
            _throatShiftModel = v * _size;
        if (input.GetKeyState('M'))
            _mouthShiftModel = v * _size;
        if (input.GetKeyState('B'))
            _balloonShiftModel = v * _size;
    }
    if (model && !model->IsEmpty())
    {
        const float s = _size * _sizeMultiplier;
        math::Matrix4 centre, roll, scaling, place;
        centre.Translation(_centerShift);
        roll.RotationZ(_roll);
        scaling.Scaling(s, s, s);
        place.Translation(_anchor + math::Vector3(0.0f, _displayMode ? _storeShiftY : 0.0f, 0.0f));
        // Factors apply from left to right: the model is centred and rolled about its own length
        // before it is oriented, then scaled and placed. Rolling after the orientation would turn
        // it about the world's Z axis.
        model->GetModel()->SetLocalTransform(centre * roll * _orientation * scaling * place * _extraTransform);
    }
    _eyesShiftWorld = _eyesShiftModel.TransformNormal(_orientation);
    _throatShiftWorld = _throatShiftModel.TransformNormal(_orientation);
    _mouthShiftWorld = _mouthShiftModel.TransformNormal(_orientation);
    _balloonShiftWorld = _balloonShiftModel.TransformNormal(_orientation);
    if (model && !model->IsEmpty())
    {
        if (speciesId == "turtle")
        {
            static const char* const HEAD[] = {"head_up",      "head_down",    "head_right",       "head_left",
                                               "normal_move2", "move_on_back", "rotate_to_normal", "rotate_on_back"};
            // These weights are cleared in each step just before the model's update, so values set
            // elsewhere do not reach it; animations that the model lacks are skipped.
            for (const char* name : HEAD)
            {
                auto& animations = model->GetModel()->GetAnimations();
                auto it = animations.find(name);
                if (it != animations.end())
                    it->second->SetWeight(0.0f);
            }
        }
        model->Update(dt);
    }
}

namespace
{
// A number cut (not rounded) to one decimal, as the developer texts show it.
std::string OneDecimal(float value)
{
    const float cut = std::trunc(value * 10.0f) / 10.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(cut == 0.0f ? 0.0f : cut));
    return text;
}

bool BindDeveloperFont()
{
    if (!Render::HasFont("Floraless12_green"))
        return false;
    Render::BindFont("Floraless12_green");
    return true;
}
} // namespace

void FishPath::PrintSize(const FPoint& point, const std::string& label) const
{
    if (!BindDeveloperFont())
        return;
    Render::PrintString(point, label + " " + OneDecimal(GetEffectiveSize()), 1.0f, 1, 4);
}

// An index outside 0 to 4 describes the centre shift. A zero size is replaced by 1 to avoid
// dividing by zero.
std::string FishPath::DescribeShift(int which) const
{
    const float size = GetEffectiveSize() != 0.0f ? GetEffectiveSize() : 1.0f;
    static const char* const NAMES[] = {"CenterShift", "EyesShift", "ThroatShift", "MouthShift", "BalloonShift"};
    const math::Vector3 shifts[] = {_centerShift, _eyesShiftModel / size, _throatShiftModel / size,
                                    _mouthShiftModel / size, _balloonShiftModel / size};
    const int i = which < 0 || which > 4 ? 0 : which;
    const math::Vector3& shift = shifts[i];
    return std::string(NAMES[i]) + " = (" + OneDecimal(shift.x) + ", " + OneDecimal(shift.y) + ", " +
           OneDecimal(shift.z) + ")";
}

// The font test comes before EndProjection, so the early return leaves the projection as it was.
// The lines run from y = 600 down to 520.
void FishPath::PrintShifts() const
{
    if (!BindDeveloperFont())
        return;
    ThreeD& view = FishWorld::View();
    view.EndProjection();
    int y = 600;
    for (int i = 0; i < 5; ++i)
    {
        Render::PrintString(1024, y, DescribeShift(i), 1.0f, 1, 4);
        y -= 20;
    }
    view.BeginProjection();
}
