/*
 * Maps points between the screen and a scene seen by a camera tilted about the x axis, and uses
 * that mapping to place fish, keep points in view and set the device's matrices and fog.
 * UpdateCamera derives the focal length, clipping planes and tilt; SetTilt then moves the eye and
 * target and rebuilds the matrices. The conversions turn screen points by the tilt and cut lines
 * from the eye with planes, so they rest on the eye and tilt last set. The matrix and fog calls do
 * nothing without a render device.
 */
#include "game/data/ThreeD.h"

#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "game/data/GameHelpers.h"
#include "render/RenderDeviceInterface.h"

#include <cmath>

namespace
{
// Turns about the x axis through the origin; the negated angle undoes it, which is how the
// conversions take the tilt out again.
math::Vector3 RotX(float angle, const math::Vector3& v)
{
    math::Matrix4 m;
    m.RotationX(angle);
    return v.TransformNormal(m);
}

math::Vector3 RotY(float angle, const math::Vector3& v)
{
    math::Matrix4 m;
    m.RotationY(angle);
    return v.TransformNormal(m);
}

math::Vector3 Normalized(math::Vector3 v)
{
    v.Normalize();
    return v;
}

math::Vector3 CrossOf(const math::Vector3& a, const math::Vector3& b)
{
    math::Vector3 out;
    a.Cross(out, b);
    return out;
}

// Right-handed: the camera looks down its own negative z axis. The translation sits in the last
// row, for row vectors, so the view stands on the left in _view * _projection. up must not be
// parallel to eye - at, or their cross product is zero.
math::Matrix4 LookAtRH(const math::Vector3& eye, const math::Vector3& at, const math::Vector3& up)
{
    const math::Vector3 z = Normalized(eye - at);
    const math::Vector3 x = Normalized(CrossOf(up, z));
    const math::Vector3 y = CrossOf(z, x);
    return math::Matrix4(x.x, y.x, z.x, 0.0f, x.y, y.y, z.y, 0.0f, x.z, y.z, z.z, 0.0f, -x.Dot(eye), -y.Dot(eye),
                         -z.Dot(eye), 1.0f);
}

// Depth runs from 0 at distance zn to 1 at zf. The two values of each pair must differ, because
// their differences are divisors.
math::Matrix4 PerspectiveOffCenterRH(float l, float r, float b, float t, float zn, float zf)
{
    return math::Matrix4(2.0f * zn / (r - l), 0.0f, 0.0f, 0.0f, 0.0f, 2.0f * zn / (t - b), 0.0f, 0.0f,
                         (l + r) / (r - l), (t + b) / (t - b), zf / (zn - zf), -1.0f, 0.0f, 0.0f, zn * zf / (zn - zf),
                         0.0f);
}

// Virtual keys of the developer camera.
constexpr int KEY_T = 'T';
} // namespace

ThreeD::ThreeD()
{
    UpdateCamera(0.0f, 0.0f);
}

void ThreeD::UpdateCamera(float tuning1, float tuning2)
{
    // The tunings add up over calls; passing zeros recomputes the camera with what has gathered so
    // far.
    _tuning1 += tuning1;
    _tuning2 += tuning2;
    _fov = 40.0f * math::PI / 180.0f;
    // At this distance the 1024 units across the plane z = 0 just fill the 40 degree view: 512 /
    // tan(20 degrees) is about 1406.7.
    _focal = 512.0f / std::tan(_fov * 0.5f);
    _baseEye = math::Vector3(512.0f, 384.0f, _focal);
    _baseTarget = math::Vector3(512.0f, 384.0f, 0.0f);
    _eye = _baseEye;
    _target = _baseTarget;
    _nearFishDepth = 0.0f;
    _farFishDepth = -_focal;
    _nearDistance = _focal - 900.0f + _tuning1;
    _farDistance = _focal - _farFishDepth + 500.0f + _tuning2;
    // Half the near plane's width; h keeps the 4:3 shape. Without tuning the near distance is
    // about 506.7, so w is about 184.4 and h about 138.3.
    const float w = std::tan(_fov * 0.5f) * _nearDistance;
    const float h = 0.75f * w;
    _projection = PerspectiveOffCenterRH(-w, w, -h, h, _nearDistance, _farDistance);
    // The base eye's angle above the z axis, less the angle whose sine is 500 over its distance
    // from the x axis: about 15.3 - 20.1 = -4.8 degrees. The projection must be ready before
    // SetTilt, which multiplies it into _viewProjection.
    const float tilt = std::atan(_baseEye.y / _baseEye.z) -
                       std::asin(500.0f / std::sqrt(_baseEye.y * _baseEye.y + _baseEye.z * _baseEye.z));
    SetTilt(tilt, 0.0f);
    _farFishDepthCopy = _farFishDepth;
    // Needs the eye and tilt just set. The screen height of y = 0 at the far fish depth becomes
    // the bottom of _screenRect, replacing a height given to SetScreenRect.
    const FPoint s = Get2DScreenPosFrom3DSpacePos(math::Vector3(0.0f, 0.0f, _farFishDepth));
    _screenRect = IRect(0, 0, 1024, static_cast<int>(s.y));
    _farPlaneScreenY = s.y;
}

void ThreeD::SetTilt(float tilt, float turn)
{
    _tilt = tilt;
    _turn = turn;
    // Starts from the base positions each time, so repeated calls do not add up.
    _eye = RotX(tilt, _baseEye);
    _target = RotX(tilt, _baseTarget);
    if (std::fabs(turn) > 0.00001f)
    {
        // x is left out of the turn and added back, so the eye swings about the vertical line at
        // its own x, 512, not at 0. The target is not turned.
        _eye = math::Vector3(_eye.x, 0.0f, 0.0f) + RotY(turn, math::Vector3(0.0f, _eye.y, _eye.z));
    }
    UpdateViewMatrix();
}

void ThreeD::UpdateViewMatrix()
{
    _view = LookAtRH(_eye, _target, math::Vector3(0.0f, 1.0f, 0.0f));
    _viewProjection = _view * _projection;
}

// Holds for the tilt and target size at the time of the call; after a change of either it must run
// again.
void ThreeD::CalcScreenCenter3D()
{
    _screenCenter3D = Get3DScreenPosFrom2DScreenPos(FPoint(TargetWidth() / 2.0f, TargetHeight() / 2.0f));
}

void ThreeD::SetScreenRect(int height)
{
    _screenRect = IRect(0, 0, 1024, height);
}

std::pair<float, float> ThreeD::GetFogRange(bool rangeA) const
{
    return rangeA ? std::make_pair(_fogAStart, _fogAEnd) : std::make_pair(_fogBStart, _fogBEnd);
}

float ThreeD::TargetWidth()
{
    return Render::device ? static_cast<float>(Render::device->GetScreenWidth()) : 1024.0f;
}

float ThreeD::TargetHeight()
{
    return Render::device ? static_cast<float>(Render::device->GetScreenHeight()) : 768.0f;
}

math::Vector3 ThreeD::Get3DScreenPosFrom2DScreenPos(const FPoint& p) const
{
    return RotX(_tilt, math::Vector3(p.x, p.y, 0.0f));
}

math::Vector3 ThreeD::Get3DScreenPosFromIPoint(const IPoint& p) const
{
    return Get3DScreenPosFrom2DScreenPos(FPoint(static_cast<float>(p.x), static_cast<float>(p.y)));
}

// The point where the line from the eye through p meets the screen plane, which passes through the
// origin whatever the tilt.
math::Vector3 ThreeD::Get3DScreenPosFrom3DSpacePos(const math::Vector3& p) const
{
    return LinePlaneIntersection(ViewNormal(), math::Vector3(), _eye, p);
}

FPoint ThreeD::Get2DScreenPosFrom3DSpacePos(const math::Vector3& p) const
{
    const math::Vector3 s = RotX(-_tilt, Get3DScreenPosFrom3DSpacePos(p));
    return FPoint(s.x, s.y);
}

// 1 on the screen plane and smaller behind it: one focal length back gives 0.5, where a target 768
// high shows 1536 units. At the eye's own depth the divisor is 0.
float ThreeD::GetPerspectiveScale(const math::Vector3& p) const
{
    return _focal / (_focal - RotX(-_tilt, p).z);
}

float ThreeD::GetVisibleHeightAtPoint(const math::Vector3& p) const
{
    return TargetHeight() / GetPerspectiveScale(p);
}

bool ThreeD::IsOnScreen(const math::Vector3& p) const
{
    const IPoint s = Get2DScreenPosFrom3DSpacePos(p).Rounded();
    return IRect(0, 0, static_cast<int>(TargetWidth()), static_cast<int>(TargetHeight())).Contains(s);
}

// Tests the area down to the height of _screenRect, not the whole render target as IsOnScreen
// does.
bool ThreeD::IsOutsideScreenRect(const math::Vector3& p) const
{
    return !_screenRect.Contains(Get2DScreenPosFrom3DSpacePos(p).Rounded());
}

math::Vector3 ThreeD::PointOnViewLine(float distance) const
{
    math::Vector3 direction = ViewNormal();
    direction.SetLength(distance);
    return _eye + direction;
}

math::Vector3 ThreeD::ClampToScreenRect(const math::Vector3& p, float halfWidth) const
{
    const FPoint s = Get2DScreenPosFrom3DSpacePos(p);
    if (_screenRect.Contains(s.Rounded()))
        return p;
    // One unit is cut from each side so that a moved point lands inside the rectangle: x = -20
    // becomes 1 and x = 1100 becomes 1023.
    const IRect r(_screenRect.x + 1, _screenRect.y + 1, _screenRect.width - 2, _screenRect.height - 2);
    const float left = static_cast<float>(r.x), right = static_cast<float>(r.x + r.width);
    const float top = static_cast<float>(r.y), bottom = static_cast<float>(r.y + r.height);
    float x = s.x, y = s.y;
    if (s.x < left || s.x >= right)
    {
        x = s.x < left ? left : right;
        y = math::Clamp(top, bottom, s.y);
    }
    else if (s.y < top || s.y >= bottom)
    {
        y = s.y < top ? top : bottom;
    }
    // The moved point does not keep its old depth but takes the one found for its new screen
    // position. Passing halfWidth as the offset too cancels the sideways shift.
    return ScreenPosToSpaceAtDepth(FPoint(x, y), FPoint(halfWidth, 0.0f), halfWidth);
}

math::Vector3 ThreeD::ScreenPosToSpaceAtDepth(const FPoint& p, const FPoint& offset, float halfWidth) const
{
    const math::Vector3 s = Get3DScreenPosFrom2DScreenPos(p);
    const math::Vector3 d = s - _eye;
    math::Vector3 r = LinePlaneIntersection(math::Vector3(0.0f, 1.0f, 0.0f),
                                            math::Vector3(0.0f, std::cos(_tilt) * offset.y, 0.0f), _eye, s);
    // The level plane tried first serves only if the ray drops by at least 1 and meets it no
    // farther back than the far fish depth; a level or rising ray would miss it or meet it behind
    // the eye. Otherwise the back plane is used, and a hit in front of the screen plane is then
    // moved onto that plane.
    if (_farFishDepth > r.z || d.y > -1.0f)
        r = LinePlaneIntersection(ViewNormal(), math::Vector3(0.0f, 0.0f, _farFishDepth), _eye, s);
    if (RotX(-_tilt, r).z > 0.0f)
        r = LinePlaneIntersection(ViewNormal(), math::Vector3(), _eye, s);
    return r + RotX(_tilt, math::Vector3(halfWidth - offset.x, -offset.y, 0.0f));
}

// Cuts the ray through p with a plane through planePoint that leans by the angle about x. The
// result is measured from planePoint, with halfWidth added to x and the tilt taken out of y.
FPoint ThreeD::ProjectWithTilt(const FPoint& p, const math::Vector3& planePoint, float angleDegrees,
                               float halfWidth) const
{
    const math::Vector3 s = Get3DScreenPosFrom2DScreenPos(p);
    const math::Vector3 normal = RotX(angleDegrees * math::PI / 180.0f, math::Vector3(0.0f, 0.0f, 1.0f));
    const math::Vector3 i = LinePlaneIntersection(normal, planePoint, _eye, s);
    const math::Vector3 d = i - planePoint + math::Vector3(halfWidth, 0.0f, 0.0f);
    return FPoint(d.x, RotX(-_tilt, math::Vector3(0.0f, d.y, d.z)).y);
}

math::Vector3 ThreeD::GetRandomFishPos() const
{
    const float width = TargetWidth(), height = TargetHeight();
    math::Vector3 pos;
    for (int tries = 0; tries < 1000; ++tries)
    {
        const float z = RandomUnit() * -1800.0f;
        const float zr = RotX(-_tilt, math::Vector3(pos.x, pos.y, z)).z;
        const float s = _focal / (_focal - zr);
        const float visibleW = width / s, visibleH = height / s;
        // The visible width grows evenly on both sides of the screen, less 50 at each edge: for a
        // width of 1024 at scale 0.5, draws from 0 to 1 put x between -462 and 1486.
        pos.x = 50.0f + RandomUnit() * (visibleW - 100.0f) - (visibleW - width) * 0.5f;
        pos.y = 50.0f + RandomUnit() * (0.8f * (visibleH - (visibleH - height) * 0.5f) - 50.0f);
        pos.z = z;
        if (pos.y >= 50.0f)
            break;
    }
    return pos;
}

math::Vector3 ThreeD::GetRandomPosInRect(IRect rect) const
{
    const IRect full(0, 0, 1024, 768);
    if (rect.width <= 0 || rect.height <= 0)
        rect = full;
    math::Vector3 pos;
    for (int tries = 0;; ++tries)
    {
        pos.z = _nearFishDepth + RandomUnit() * (_farFishDepth - _nearFishDepth);
        pos.x = static_cast<float>(rect.x) + RandomUnit() * static_cast<float>(rect.width);
        pos.y = static_cast<float>(rect.y) + 50.0f + RandomUnit() * (0.8f * static_cast<float>(rect.height) - 50.0f);
        // Stops at a y of 50 or more, at once for the full rectangle, and at the latest on the
        // 1000th try, whose result is kept even if it is too low.
        if (!(pos.y < 50.0f && tries < 999 && !(rect == full)))
            break;
    }
    return pos;
}

math::Vector3 ThreeD::GetRandomNearFishPos(const math::Vector3& position, float minimumDistance) const
{
    math::Vector3 candidate = position;
    for (int tries = 0; tries < 2001; ++tries)
    {
        const float z = RandomUnit() * -1800.0f;
        const math::Vector3 lo = GetMinViewPoint(z) + math::Vector3(100.0f, 100.0f, 0.0f);
        math::Vector3 hi = GetMaxViewPoint(z);
        hi.x -= 100.0f;
        hi.y *= 0.7f;
        const float x = lo.x + RandomUnit() * (hi.x - lo.x);
        const float y = lo.y + RandomUnit() * (hi.y - lo.y);
        candidate = math::Vector3(x, y, z);
        if (candidate.Distance(position) > minimumDistance && Get2DScreenPosFrom3DSpacePos(candidate).y < 530.0f)
            break;
    }
    return candidate;
}

math::Vector3 ThreeD::GetAllowedFishPos(const math::Vector3& position) const
{
    math::Vector3 result = position;
    // The negated test also turns a y that is not a number into 50.
    if (!(result.y > 50.0f))
        result.y = 50.0f;
    return result;
}

// The view reaches 20 degrees to the side and 15 up or down from the target's line, and y is held
// at 50 or more. The returned z is 0, so the caller must supply the depth itself.
math::Vector3 ThreeD::GetMinViewPoint(float depth) const
{
    const float k = _target.z + _eye.z - depth;
    float y = _target.y - std::tan(0.75f * _fov / 2.0f) * k;
    if (y < 50.0f)
        y = 50.0f;
    return math::Vector3(_target.x - std::tan(_fov / 2.0f) * k, y, 0.0f);
}

math::Vector3 ThreeD::GetMaxViewPoint(float depth) const
{
    const float k = _target.z + _eye.z - depth;
    return math::Vector3(_target.x + std::tan(_fov / 2.0f) * k, _target.y + std::tan(0.75f * _fov / 2.0f) * k, 0.0f);
}

math::Vector3 ThreeD::RandomDirectionTowardsUser()
{
    // a runs from 45 to 135 degrees, so z is at least about 0.7, toward the eye's side; b then
    // tips the direction by at most 18 degrees about a level axis.
    const float a = math::PI / 4.0f + RandomUnit() * math::PI / 2.0f;
    const math::Vector3 v(std::cos(a), 0.0f, std::sin(a));
    const float b = -math::PI / 10.0f + RandomUnit() * math::PI / 5.0f;
    math::Vector3 axis;
    v.Cross(axis, math::Vector3(0.0f, 1.0f, 0.0f));
    math::Matrix4 turn;
    turn.RotationAxis(axis, b);
    math::Vector3 result = v.TransformNormal(turn);
    result.Normalize();
    return result;
}

// Pair it with EndProjection, which pops the matrix pushed here. Mode 1 is selected last, so later
// transforms leave the replaced matrix alone.
void ThreeD::BeginProjection() const
{
    if (!Render::device)
        return;
    Render::device->SetMatrixMode(2);
    Render::device->PushMatrix();
    Render::device->SetMatrix(_viewProjection);
    Render::device->SetMatrixMode(1);
}

void ThreeD::EndProjection() const
{
    if (!Render::device)
        return;
    Render::device->SetMatrixMode(2);
    Render::device->PopMatrix();
    Render::device->SetMatrixMode(1);
}

// The pushed matrix is left for the caller to pop. Rotate is given degrees, while _tilt is in
// radians.
void ThreeD::PushItemTransform(const math::Vector3& position) const
{
    if (!Render::device)
        return;
    Render::device->PushMatrix();
    Render::device->Translate(position);
    Render::device->Rotate(math::Vector3(1.0f, 0.0f, 0.0f), _tilt * 180.0f / math::PI);
}

void ThreeD::ApplyFog(const Color& color, bool wanted, bool useRangeA) const
{
    if (!Render::device)
        return;
    // Fog ends up enabled on both paths: when it is not wanted or _fogEnabled is off, the range
    // from _fogStart to _fogEnd applies instead. Only DisableFog turns it off.
    if (wanted && _fogEnabled)
    {
        const std::pair<float, float> range = GetFogRange(useRangeA);
        Render::device->SetFogParams(range.first, range.second, _fogDensity, 0, 0, color);
        Render::device->SetFogParams(range.first, range.second, _fogDensity, 0, 1, color);
    }
    else
    {
        Render::device->SetFogParams(_fogStart, _fogEnd, _fogDensity, _fogFormula, 0, color);
        Render::device->SetFogParams(_fogStart, _fogEnd, _fogDensity, 0, 1, color);
    }
    Render::device->SetFogEnabled(true);
}

void ThreeD::DisableFog() const
{
    if (Render::device)
        Render::device->SetFogEnabled(false);
}

void ThreeD::StepCamera(int count)
{
    IGameInfo* info = IGameInfo::Instance();
    if (!info || !info->getGlobalBool("devMode", false))
        return;
    const Core::InputSystemImpl& input = Core::GetInputSystem();
    if (!input.GetKeyState(KEY_T))
        return;
    // The sign of count gives the direction: 1 moves a fog bound by 50, -2 by -100. New values
    // reach the device at the next ApplyFog.
    const float step = 50.0f * static_cast<float>(count);
    if (input.GetKeyState('1'))
        _fogBStart += step;
    if (input.GetKeyState('2'))
        _fogBEnd += step;
    if (input.GetKeyState('3'))
        _fogStart += step;
    if (input.GetKeyState('4'))
        _fogEnd += step;
    if (input.GetKeyState('5'))
        _fogDensity = math::Clamp(-1.0f, 1.0f, _fogDensity + 0.05001f * static_cast<float>(count));
    if (input.GetKeyState('6'))
        _fogFormula = math::ClampInt(1, 3, _fogFormula + count);
    if (input.GetKeyState('7'))
        _fogEnabled = count > 0;
}
