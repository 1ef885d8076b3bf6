/*
 * Animates and draws soft bubbles as textured triangle fans, in a flat variant and one in 3D
 * space. The base class keeps nine spline paths, eight for the outline's control points and one
 * for the centre. An appearance or a poke refills the paths and restarts their common progress;
 * Update samples them into segment offsets, which Draw turns into vertices. The derived classes
 * add position, sway and pushes around the base Update, which calls back into their GetAngle and,
 * while the bubble is alive, UpdateShape. Weighted random draws follow at the end.
 */
#include "game/tank/Bubble.h"

#include "Core/FRect.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>

#include <cmath>

namespace
{
// The direction in the unturned texture that is brought to face the light. With the light straight
// above, atan2 gives pi / 2, so the picture turns by pi / 2 - 3 pi / 4 = -pi / 4.
constexpr float LIGHT_ANGLE_OFFSET = 2.3561945f; // 3 pi / 4
constexpr float RIPPLE_SPEED = 1.25f;

// Kept for the process lifetime: all bubbles of a size class share one fan. Their device objects
// go with the device that made them and are uploaded again to the next one.
Render::VertexBufferIndexed* sharedMeshes[4] = {nullptr, nullptr, nullptr, nullptr};

int SegmentsOf(int sizeClass)
{
    switch (sizeClass)
    {
    case Bubble::SIZE_BIG:
        return 32;
    case Bubble::SIZE_LITTLE:
        return 8;
    default:
        return 16;
    }
}

// Builds all four fans at once, so a filled slot 0 stands for the whole set. Without a device
// nothing is built and the next bubble's constructor tries again.
void EnsureSharedMeshes()
{
    if (!Render::device || sharedMeshes[0])
        return;
    for (int sizeClass = 0; sizeClass < 4; ++sizeClass)
    {
        const int n = SegmentsOf(sizeClass);
        auto* mesh = new Render::VertexBufferIndexed;
        mesh->ResizeIndexed(n + 1, 3 * n);
        // Vertices 0..n-1 form the rim and vertex n is the centre. The modulo closes the fan: with
        // n = 8 the last triangle is 7, 0, 8. Indices never change, so they are uploaded once
        // here, while Draw rewrites the vertices.
        for (int i = 0; i < n; ++i)
        {
            mesh->SetIndex(3 * i, uint16_t(i));
            mesh->SetIndex(3 * i + 1, uint16_t((i + 1) % n));
            mesh->SetIndex(3 * i + 2, uint16_t(n));
        }
        mesh->UploadIndices();
        sharedMeshes[sizeClass] = mesh;
    }
}

float Clamp01(float v)
{
    return math::Clamp(0.0f, 1.0f, v);
}

// The unit vector from a to b; zero when the two meet.
FPoint UnitTowards(const FPoint& a, const FPoint& b)
{
    const FPoint d = b - a;
    const float length = d.Length();
    return length > 0.0001f ? d / length : FPoint(0.0f, 0.0f);
}

// Rotates p about the origin from +x towards +y: (1, 0) turned by pi / 2 becomes (0, 1).
FPoint Turned(const FPoint& p, float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    return FPoint(p.x * c - p.y * s, p.x * s + p.y * c);
}

// Entry i belongs to the control point at i * 45 degrees, counted from +x towards +y. Entry 2 is
// thus the top and entry 6 the bottom, and the order must match the rim points set up in the
// constructor.
const FPoint REST_LITTLE[Bubble::CONTROL_POINTS] = {{0.05f, -0.01f},  {0.01f, -0.03f}, {0.0f, -0.05f}, {-0.01f, -0.03f},
                                                    {-0.05f, -0.01f}, {-0.03f, 0.01f}, {0.0f, 0.06f},  {0.03f, 0.01f}};
// Lowers the top by 0.15, raises the bottom by 0.06 and moves each side out by 0.05, so the rest
// form is wider than it is high.
const FPoint REST_OTHERS[Bubble::CONTROL_POINTS] = {{0.05f, -0.07f},  {0.01f, -0.11f}, {0.0f, -0.15f}, {-0.01f, -0.11f},
                                                    {-0.05f, -0.07f}, {-0.03f, 0.01f}, {0.0f, 0.06f},  {0.03f, 0.01f}};
// Pulls the sides in by 0.15 each and pushes top and bottom out by 0.2 each, giving a narrow, tall
// start.
const FPoint SQUEEZE[Bubble::CONTROL_POINTS] = {{-0.15f, 0.0f}, {-0.1f, 0.15f}, {0.0f, 0.2f},  {0.1f, 0.15f},
                                                {0.15f, 0.0f},  {0.1f, -0.15f}, {0.0f, -0.2f}, {-0.1f, -0.15f}};

float ScreenHeight()
{
    return Render::device ? float(Render::device->GetScreenHeight()) : 768.0f;
}
} // namespace

// Out-of-range size classes are clamped to the nearest name; texture types other than 1 and 2 get
// no suffix.
std::string Bubble::TextureName(int sizeClass, int textureType)
{
    static const char* names[4] = {"BubbleBig", "BubbleAverage", "BubbleSmall", "BubbleLittle"};
    std::string name = names[math::ClampInt(0, 3, sizeClass)];
    if (textureType == 1)
        name += "Bright";
    else if (textureType == 2)
        name += "Alpha";
    return name;
}

Render::VertexBufferIndexed* Bubble::GetSharedMesh(int sizeClass)
{
    return sizeClass >= 0 && sizeClass < 4 ? sharedMeshes[sizeClass] : nullptr;
}

// Clearing the slots lets EnsureSharedMeshes build a new set later. A bubble copies its mesh
// pointer at construction and does not look it up again, so bubbles made earlier must not be drawn
// after this call.
void Bubble::ReleaseSharedMeshes()
{
    for (Render::VertexBufferIndexed*& mesh : sharedMeshes)
    {
        delete mesh;
        mesh = nullptr;
    }
}

// The segment count is computed from _sizeClass, so that member has to stay declared before
// _segmentCount. The random factor spreads the scale from 0.5 to 1.5 times scaleBase.
Bubble::Bubble(int sizeClass, float scaleBase, float appearanceAngle, int textureType, int type)
    : _shapeType(type), _appearanceAngle(appearanceAngle), _sizeClass(math::ClampInt(0, 3, sizeClass)),
      _segmentCount(SegmentsOf(_sizeClass)), _scale((0.5f + RandomUnit()) * scaleBase)
{
    EnsureSharedMeshes();
    _mesh = sharedMeshes[_sizeClass];
    _texture = Core::ResourceRegistry::Instance().GetTexture(TextureName(_sizeClass, textureType), true);
    if (_texture)
        _width = float(_texture->GetBitmapRect().width);
    _segments.resize(size_t(_segmentCount));
    for (int i = 0; i < _segmentCount; ++i)
    {
        // The rim points lie on a circle around (0.5, 0.5), just inside the texture's edge. They
        // serve both as the undeformed outline and as the unturned texture coordinates.
        const float a = 2.0f * math::PI * float(i) / float(_segmentCount);
        _segments[size_t(i)].texturePoint =
            FPoint(0.5f + TEXTURE_RADIUS * std::cos(a), 0.5f + TEXTURE_RADIUS * std::sin(a));
    }
    const FPoint* rest = _shapeType == 3 ? REST_LITTLE : REST_OTHERS;
    for (int i = 0; i < CONTROL_POINTS; ++i)
        _restOffsets[size_t(i)] = rest[i];
    _texturePoints.resize(size_t(_segmentCount));
    for (int i = 0; i < _segmentCount; ++i)
        _texturePoints[size_t(i)] = _segments[size_t(i)].texturePoint;
    if (_state != STATE_ALIVE && _state != STATE_FINISHED)
    {
        _state = STATE_ALIVE;
        // Virtual dispatch does not reach derived classes during construction, so an override of
        // StartAppearance would not run here.
        Bubble::StartAppearance();
    }
}

Bubble::~Bubble() = default;

// The new state is stored before the hooks run, so they already see it. Since a repeated state is
// refused, each hook runs once per actual change.
bool Bubble::SetState(int state)
{
    if (state == STATE_NONE || _state == STATE_FINISHED || state == _state)
        return false;
    const int previous = _state;
    _state = state;
    if (previous == STATE_ALIVE)
        OnLeaveAlive();
    if (state == STATE_ALIVE)
        StartAppearance();
    return true;
}

void Bubble::SetAlphaFactor(float a)
{
    _alphaFactor = Clamp01(a);
}

float Bubble::GetAngle()
{
    return 0.0f;
}

// Refills all nine paths for the bubble's type. Within one type every path gets the same number of
// keys, so a single progress value keeps the outline and the centre in the same phase.
void Bubble::StartAppearance()
{
    std::array<FPoint, CONTROL_POINTS> o;
    for (int i = 0; i < CONTROL_POINTS; ++i)
        o[size_t(i)] = _shapeType == 2 || _shapeType == 3 ? FPoint(0.0f, 0.0f) : SQUEEZE[i];
    FPoint& c = _centreOffset;
    const FPoint zero(0.0f, 0.0f);
    for (SplinePath<FPoint>& path : _paths)
        path.Clear();
    if (_shapeType == 1)
    {
        // The squeeze is turned to the appearance angle, halved and moved one texture width down.
        for (FPoint& p : o)
            p = Turned(p, _appearanceAngle) * 0.5f + FPoint(0.0f, -1.0f);
        c = c + FPoint(0.0f, -0.5f);
        for (int i = 0; i < CONTROL_POINTS; ++i)
        {
            const FPoint& start = o[size_t(i)];
            const FPoint& r = _restOffsets[size_t(i)];
            // u points from the start to the rest offset, so r + u * 0.1 overshoots the rest form
            // and r - u * 0.05 falls back short of it before settling.
            const FPoint u = UnitTowards(start, r);
            SplinePath<FPoint>& path = _paths[size_t(i)];
            for (const FPoint& key : {zero, start * 0.4f, start * 0.8f, start, r + u * 0.1f, r - u * 0.05f, r, r})
                path.addKey(key);
        }
        // The centre rests at zero. From c = (0, -0.5) the y keys are 0, -0.2, -0.4, -0.5, 0.1,
        // -0.05, 0, 0.
        const FPoint u = UnitTowards(c, zero);
        for (const FPoint& key : {zero, c * 0.4f, c * 0.8f, c, u * 0.1f, u * -0.05f, zero, zero})
            _paths[CONTROL_POINTS].addKey(key);
    }
    else if (_shapeType == 3)
    {
        for (int i = 0; i < CONTROL_POINTS; ++i)
        {
            // Two equal keys make a path that stands still at the rest offset, whatever the
            // progress.
            _paths[size_t(i)].addKey(_restOffsets[size_t(i)]);
            _paths[size_t(i)].addKey(_restOffsets[size_t(i)]);
        }
        _paths[CONTROL_POINTS].addKey(zero);
        _paths[CONTROL_POINTS].addKey(zero);
    }
    else
    {
        const FPoint shift = _shapeType == 2 ? FPoint(0.0f, -0.2f) : FPoint(0.0f, -1.0f);
        for (FPoint& p : o)
            p = p + shift;
        c = c + shift;
        for (int i = 0; i < CONTROL_POINTS; ++i)
        {
            const FPoint& start = o[size_t(i)];
            const FPoint& r = _restOffsets[size_t(i)];
            const FPoint u = UnitTowards(start, r);
            // A swing that dies down around the rest offset: 0.25 beyond it, 0.15 short, 0.1
            // beyond, 0.05 short, then at rest.
            for (const FPoint& key : {start, r + u * 0.25f, r - u * 0.15f, r + u * 0.1f, r - u * 0.05f, r})
                _paths[size_t(i)].addKey(key);
        }
        const FPoint u = c.Length() <= 0.0001f ? zero : UnitTowards(c, zero);
        for (const FPoint& key : {c, u * 0.25f, u * -0.15f, u * 0.1f, u * -0.05f, zero})
            _paths[CONTROL_POINTS].addKey(key);
    }
    // Poke reads the offsets of these control segments, so they must hold the start shape even
    // before the first UpdateShape. With 32 segments, control point i is segment 4 * i; with 8,
    // every segment is one.
    for (int i = 0; i < CONTROL_POINTS; ++i)
        _segments[size_t(GetControlSegment(i))].offset = o[size_t(i)];
    for (SplinePath<FPoint>& path : _paths)
        path.CalculateGradient(false);
    _progress = 0.0f;
    // Progress stays within 0..1, so -1 never equals it and the next UpdateShape is sure to apply
    // the new paths.
    _lastAppliedProgress = -1.0f;
}

// Works in two stages: the eight paths give the control points for this moment, and a closed
// spline through those gives every rim segment its offset.
void Bubble::UpdateShape(float /*dt*/)
{
    // The exact comparison works because Update caps progress at exactly 1; from then on the
    // settled shape is kept without recomputing it.
    if (_progress == _lastAppliedProgress)
        return;
    _lastAppliedProgress = _progress;
    const float e = ease(_progress, 0.0f, 1.0f);
    _outline.Clear();
    for (int i = 0; i < CONTROL_POINTS; ++i)
        _outline.addKey(_paths[size_t(i)].getGlobalFrame(e));
    _outline.CalculateGradient(true);
    for (int i = 0; i < _segmentCount; ++i)
        _segments[size_t(i)].offset = _outline.getGlobalFrame(float(i) / float(_segmentCount));
    _centreOffset = _paths[CONTROL_POINTS].getGlobalFrame(e);
}

void Bubble::Update(float dt)
{
    _time += dt;
    // Fades in over 1/8 second, or 1/16 for type 3. Time is not reset by a poke, so a poked bubble
    // does not fade in again.
    _alpha = Clamp01(_time * (_shapeType == 3 ? 16.0f : 8.0f));
    // At half a unit per second, an appearance or a poke plays for two seconds.
    if (_progress < 1.0f)
        _progress = std::min(1.0f, _progress + dt * 0.5f);
    if (_state == STATE_ALIVE)
        UpdateShape(dt);
    const float angle = GetAngle();
    // Small changes wait until they add up to more than 3 radians per second of frame time, e.g.
    // 0.06 at dt = 0.02; then the whole difference is applied at once.
    if (std::fabs(angle - _lastAngle) > dt * 3.0f)
    {
        _lastAngle = angle;
        const FPoint centre(0.5f, 0.5f);
        // Turning the coordinates by -angle turns the visible picture by +angle. Starting from the
        // unturned points each time keeps rounding errors from piling up.
        for (int i = 0; i < _segmentCount; ++i)
            _texturePoints[size_t(i)] = centre + Turned(_segments[size_t(i)].texturePoint - centre, -angle);
    }
}

// Only the direction of d shapes the dent; its length just decides whether the poke reaches the
// bubble.
void Bubble::Poke(const FPoint& d)
{
    // The floor keeps the division below defined when the mouse is exactly on the centre.
    const float length = std::max(d.Length(), 0.01f);
    if (length >= POKE_RADIUS)
        return;
    const FPoint n = d / length;
    const FPoint centre(0.5f, 0.5f);
    // The dent pushes away from p, which lies one texture width from the centre on the mouse's
    // side.
    const FPoint p = centre - n;
    const FPoint zero(0.0f, 0.0f);
    auto dentOf = [](const FPoint& offset, const FPoint& e)
    {
        const float el = std::max(e.Length(), 0.0001f);
        // Moves the point away from p by 0.2 * (3 - el). A near rim point at distance 0.5 moves
        // 0.5, the centre at 1 moves 0.4 and a far one at 1.5 moves 0.3, so the bubble shifts and
        // flattens together.
        return offset + e * (0.2f * (3.0f / el - 1.0f));
    };
    for (int i = 0; i < CONTROL_POINTS; ++i)
    {
        const Segment& segment = _segments[size_t(GetControlSegment(i))];
        const FPoint& r = _restOffsets[size_t(i)];
        const FPoint dent = dentOf(segment.offset, segment.texturePoint + segment.offset - p);
        const FPoint u = UnitTowards(dent, r);
        SplinePath<FPoint>& path = _paths[size_t(i)];
        path.Clear();
        // Starting from the current offset lets a poke interrupt a running animation without a
        // jump.
        for (const FPoint& key : {segment.offset, dent, r + u * 0.25f, r - u * 0.15f, r + u * 0.1f, r - u * 0.05f, r})
            path.addKey(key);
    }
    const FPoint c = _centreOffset;
    const FPoint dent = dentOf(c, centre + c - p);
    const FPoint u = UnitTowards(dent, zero);
    SplinePath<FPoint>& path = _paths[CONTROL_POINTS];
    path.Clear();
    for (const FPoint& key : {c, dent, u * 0.25f, u * -0.15f, u * 0.1f, u * -0.05f, zero})
        path.addKey(key);
    for (SplinePath<FPoint>& each : _paths)
        each.CalculateGradient(false);
    _progress = 0.0f;
    _lastAppliedProgress = -1.0f;
}

// Draws around the local origin; derived classes set the transform first. The fan is shared by all
// bubbles of the size class, so every vertex is rewritten, uploaded and drawn here before another
// bubble may use it.
void Bubble::Draw()
{
    if (!Render::device || !_texture || !_mesh)
        return;
    Render::BeginAlpha(_alphaFactor * _alpha);
    if (_shapeType != 3)
        Render::device->SetBlendMode(Render::BLEND_ADD);
    _texture->Bind(0, 0);
    FRect rect(0.0f, _width, 0.0f, _width);
    FRect uv(0.0f, 1.0f, 0.0f, 1.0f);
    _texture->ScaleRects(rect, uv);
    // ScaleRects may change uv, so the 0..1 texture coordinates are mapped into the range it
    // leaves there.
    auto mapU = [&uv](float u) { return uv.xStart + u * (uv.xEnd - uv.xStart); };
    auto mapV = [&uv](float v) { return uv.yStart + v * (uv.yEnd - uv.yStart); };
    float f = _time * RIPPLE_SPEED;
    f = Clamp01(f - std::floor(f));
    // The ripple swells from zero to 0.03 and back with each cycle of f, which lasts 1 / 1.25 =
    // 0.8 seconds.
    const float a = 0.03f * std::sin(f * math::PI);
    const float w = _width;
    for (int i = 0; i < _segmentCount; ++i)
    {
        const Segment& segment = _segments[size_t(i)];
        // Two full waves run round the rim. With 16 segments, segment 2 gets +a and segment 6 gets
        // -a, added to x and y alike.
        const float ripple = std::sin(float(i) * 4.0f * math::PI / float(_segmentCount)) * a;
        const float x = ((segment.texturePoint.x + segment.offset.x + ripple) * w - w * 0.5f) * _scale;
        const float y = ((segment.texturePoint.y + segment.offset.y + ripple) * w - w * 0.5f) * _scale;
        const FPoint& t = _texturePoints[size_t(i)];
        _mesh->SetVertex(i, Render::Vertex(x, y, 0.0f, 0xFFFFFFFFu, mapU(t.x), mapV(t.y)));
    }
    const float cx = ((_centreOffset.x + 0.5f) * w - w * 0.5f) * _scale;
    const float cy = ((_centreOffset.y + 0.5f) * w - w * 0.5f) * _scale;
    _mesh->SetVertex(_segmentCount, Render::Vertex(cx, cy, 0.0f, 0xFFFFFFFFu, mapU(0.5f), mapV(0.5f)));
    _mesh->UploadAll();
    _mesh->DrawWithColor();
    // Additive blending must be undone here, or whatever is drawn next would inherit it.
    if (_shapeType != 3)
        Render::device->SetBlendMode(Render::BLEND_ALPHA);
    Render::EndAlpha();
}

// Bubble2D

Bubble2D::Bubble2D(int sizeClass, int motionKind, const FPoint& position, const FPoint& velocity, float pushFactor,
                   float scaleBase, float swayFadeInTime, float /*spare*/, int textureType, int type)
    : Bubble(sizeClass, scaleBase, 0.0f, textureType, type), _motionKind(motionKind), _swayFadeInTime(swayFadeInTime),
      _position(position), _velocity(velocity), _pushFactor(pushFactor)
{
    _acceleration = FPoint(0.0f, 30.0f + RandomUnit() * 50.0f);
    if (_sizeClass == SIZE_SMALL)
        _acceleration = _acceleration * 1.3f;
    else if (_sizeClass == SIZE_LITTLE)
        _acceleration = _acceleration * 1.8f;
    _swayAmplitude = 20.0f + RandomUnit() * 20.0f;
    _swayFrequency = 1.0f + RandomUnit();
    _swayPhase = RandomUnit() * 2.0f * math::PI;
    // The base constructor has already read the texture, so _width is known here; it stays 0
    // without a texture.
    _position.y += _width * 1.5f;
}

// Motion and sway come before the base Update because that calls GetAngle, which needs the new
// centre. Sideways speed decays by a share dt per step, while upward speed keeps growing.
void Bubble2D::Update(float dt)
{
    _velocity = _velocity + _acceleration * dt;
    _position = _position + _velocity * dt;
    _velocity.x -= _velocity.x * dt;
    if (_motionKind == 1)
        _swayOffset = FPoint(std::sin(_swayFrequency * _time + _swayPhase) * _swayAmplitude, 0.0f);
    if (_swayProgress < 1.0f)
    {
        // The offset is computed afresh above for motion kind 1, so this scales the sway in from
        // zero. A fade time of zero or less gives full sway from the second update on.
        _swayOffset = _swayOffset * _swayProgress;
        _swayProgress = _swayFadeInTime > 0.0f ? _swayProgress + dt / _swayFadeInTime : 1.0f;
    }
    Bubble::Update(dt);
}

void Bubble2D::Draw()
{
    if (!Render::device)
        return;
    const FPoint at = GetCentre();
    Render::device->PushMatrix();
    Render::device->Translate(math::Vector3(at.x, at.y, 0.0f));
    Bubble::Draw();
    Render::device->PopMatrix();
}

float Bubble2D::GetAngle()
{
    const FPoint d = _lightPoint - GetCentre();
    return std::atan2(d.y, d.x) - LIGHT_ANGLE_OFFSET;
}

// Uses the nominal scaled width; shape offsets and ripple are not counted. y grows upwards.
FPoint Bubble2D::GetBottom() const
{
    return GetCentre() - FPoint(0.0f, _width * 0.5f * _scale);
}

FPoint Bubble2D::GetTop() const
{
    return GetCentre() + FPoint(0.0f, _width * 0.5f * _scale);
}

bool Bubble2D::PushAwayFrom(const FPoint& point)
{
    // The push factor scales the distance before the radius test: a factor of 2 halves the reach
    // to 50 units.
    const FPoint d = (GetCentre() - point) * _pushFactor;
    Poke(d);
    const float length = std::max(d.Length(), 0.01f);
    if (length >= POKE_RADIUS)
        return false;
    // The push weakens to nothing at the radius. For d = (30, 40) the length is 50 and k is 1, so
    // the velocity gains 90 sideways and 40 upwards.
    const float k = POKE_RADIUS / length - 1.0f;
    _velocity.x += d.x * k * 3.0f;
    _velocity.y += d.y * k;
    return true;
}

// Bubble3D

Bubble3D::Bubble3D(int sizeClass, int motionKind, const math::Vector3& position, const math::Vector3& velocity,
                   const std::string& name, const std::string& background, float sizeMultiplier, float swayFadeInTime,
                   float disappearanceHeightShift, float appearanceAngle, int textureType, int type)
    : Bubble(sizeClass, sizeMultiplier, appearanceAngle, textureType, type), BaseTankItem("bubble", name, background),
      _motionKind(motionKind), _swayFadeInTime(swayFadeInTime), _disappearanceHeightShift(disappearanceHeightShift),
      _position(position), _velocity(velocity)
{
    if (_sizeClass == SIZE_SMALL)
        _acceleration = _acceleration * 1.3f;
    else if (_sizeClass == SIZE_LITTLE)
        _acceleration = _acceleration * 1.8f;
    _shadow = Core::ResourceRegistry::Instance().GetTexture("BubbleShadow", true);
    static const float shadowScales[4] = {1.0f, 0.5f, 0.25f, 0.125f};
    _shadowScale = shadowScales[_sizeClass];
    _swayAmplitude = 20.0f + RandomUnit() * 50.0f;
    _swayFrequency = 1.0f + RandomUnit();
    _swayPhase = RandomUnit() * 2.0f * math::PI;
    // Type 3 is placed by its owner, so its position is left as given.
    if (_shapeType != 3)
        _position.y += _width * 1.5f;
}

FPoint Bubble3D::ScreenPosition(const math::Vector3& p) const
{
    GameInfo* info = GameInfo::Current();
    return info ? info->threeD.Get2DScreenPosFrom3DSpacePos(p) : FPoint(p.x, p.y);
}

// The base Update runs the UpdateShape override, which moves the bubble, so the test for leaving
// the screen has to come after it.
void Bubble3D::Update(float dt)
{
    if (_pushed)
    {
        _velocity.x -= _velocity.x * dt;
        _velocity.z -= _velocity.z * dt;
    }
    const float q = _swayFrequency * _time + _swayPhase;
    if (_motionKind == 1)
        _swayOffset = math::Vector3(std::sin(q) * _swayAmplitude, 0.0f, 0.0f);
    else if (_motionKind == 2)
        _swayOffset = math::Vector3(std::cos(q) * _swayAmplitude, 0.0f, std::sin(q) * _swayAmplitude);
    // Progress goes on growing past 1 here, so it is clamped to keep the sway at its set
    // amplitude.
    _swayOffset = _swayOffset * Clamp01(_swayProgress);
    _swayProgress = _swayFadeInTime > 0.0f ? _swayProgress + dt / _swayFadeInTime : 1.0f;
    Bubble::Update(dt);
    const math::Vector3 lowest = _position + _swayOffset - math::Vector3(0.0f, _width * 0.5f * _scale, 0.0f);
    // Testing the lowest point lets the bubble rise fully past the top edge, plus the shift,
    // before it finishes.
    if (ScreenPosition(lowest).y > ScreenHeight() + _disappearanceHeightShift)
        SetState(STATE_FINISHED);
}

// Moving here ties the motion to the alive state. It must precede the base call, which returns
// early once the shape has settled.
void Bubble3D::UpdateShape(float dt)
{
    if (_shapeType != 3)
    {
        _velocity = _velocity + _acceleration * dt;
        _position = _position + _velocity * dt;
    }
    Bubble::UpdateShape(dt);
}

void Bubble3D::Draw()
{
    if (!Render::device)
        return;
    const math::Vector3 at = _position + _swayOffset;
    if (_shadow)
    {
        Render::device->PushMatrix();
        // The shadow lies at height 0 below the bubble. The second translation comes after the
        // scaling, so half the bitmap size is scaled too and the shadow stays centred.
        Render::device->Translate(math::Vector3(at.x, 0.0f, at.z));
        Render::device->ScaleUniform(_shadowScale * _scale);
        const IRect r = _shadow->GetBitmapRect();
        Render::device->Translate(math::Vector3(-float(r.width) * 0.5f, -float(r.height) * 0.5f, 0.0f));
        const float height = _swayOffset.y + _position.y - _width * 0.5f;
        // Strongest at 0.15 on the floor, 0.075 at height 150 and gone from 300 upwards.
        Render::BeginAlpha(Clamp01(Clamp01(1.0f - height / 300.0f) * 0.15f) * _alpha);
        _shadow->DrawIPoint(IPoint(0, 0));
        Render::EndAlpha();
        Render::device->PopMatrix();
    }
    GameInfo* info = GameInfo::Current();
    // Either branch has to leave one pushed matrix for the PopMatrix that follows Bubble::Draw.
    if (info)
        info->threeD.PushItemTransform(at);
    else
    {
        Render::device->PushMatrix();
        Render::device->Translate(at);
    }
    Bubble::Draw();
    Render::device->PopMatrix();
}

// The light point is compared in screen coordinates, so the 3D position is projected first.
float Bubble3D::GetAngle()
{
    const FPoint d = _lightPoint - ScreenPosition(_position + _swayOffset);
    return std::atan2(d.y, d.x) - LIGHT_ANGLE_OFFSET;
}

// Returns false even when the bubble was hit, so callers cannot tell a push from the result.
// _pushed stays set and turns on the sideways drag in Update.
bool Bubble3D::MouseDown(const IPoint& point)
{
    const FPoint d = ScreenPosition(_position + _swayOffset) - FPoint(float(point.x), float(point.y));
    Poke(d);
    const float length = std::max(d.Length(), 0.01f);
    if (length < POKE_RADIUS)
    {
        _pushed = true;
        const float k = POKE_RADIUS / length - 1.0f;
        _velocity.x += d.x * k * 7.0f;
        _velocity.y += d.y * k;
    }
    return false;
}

// Weighted draws

int RandomOfFourWeights(float w0, float w1, float w2, float w3)
{
    const float r = RandomUnit();
    const float total = w0 + w1 + w2 + w3;
    // Written as a negation so that a NaN total also gives 0.
    if (!(total > 0.0f))
        return 0;
    if (w0 / total > r)
        return 0;
    if ((w0 + w1) / total > r)
        return 1;
    if ((w0 + w1 + w2) / total > r)
        return 2;
    return 3;
}

int RandomOfThreeWeights(float w0, float w1, float w2)
{
    const float r = RandomUnit();
    const float total = w0 + w1 + w2;
    if (!(total > 0.0f))
        return 0;
    if (w0 / total > r)
        return 0;
    if ((w0 + w1) / total > r)
        return 1;
    return 2;
}

int RandomWeightedBool(float a, float b)
{
    const float r = RandomUnit();
    const float total = a + b;
    if (!(total > 0.0f))
        return 0;
    // With a = 3 and b = 1 the share is 0.75, so r = 0.5 gives 0 and r = 0.8 gives 1.
    return a / total > r ? 0 : 1;
}
