/*
 * Moves one credits letter in a bubble: it flies in, loses the bubble, rests, then regains the
 * bubble and drops off the bottom. Init fixes the end points, Start and StartLeaving begin the two
 * flights, and Update advances them and returns the state: 0 idle, 1 arriving, 2 resting, 3
 * leaving, 4 gone. A second state runs the bubble: 0 whole, 1 bursting, 2 burst, 3 forming again.
 * Draw calls only read what Update left, and textures and paths come from one shared table.
 */
#include "game/popups/CreditsBubble.h"

#include "Core/math/Easing.h"
#include "Core/math/PointMath.h"
#include "game/data/GameHelpers.h"
#include "platform/Random.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/TextPrinting.h"

#include <algorithm>

#include <cmath>

namespace
{
const float PI = 3.1415927f;

float R()
{
    return float(Platform::Random()) / 32768.0f;
}

float Clamp01(float v)
{
    return std::min(1.0f, std::max(0.0f, v));
}

FPoint Turned(const FPoint& p, float degrees)
{
    const float a = degrees * PI / 180.0f;
    return FPoint(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
}

// Takes half sizes around a centre; a null texture draws nothing.
void DrawSquare(Render::Texture* texture, const FPoint& centre, float halfWidth, float halfHeight)
{
    if (texture)
        texture->DrawRectFloat(centre.x - halfWidth, centre.y - halfHeight, 2.0f * halfWidth, 2.0f * halfHeight,
                               FRect(0.0f, 1.0f, 0.0f, 1.0f));
}
} // namespace

// One instance, built on the first call and returned by reference, so a change to it reaches every
// bubble.
CreditsTables& GetCreditsTables()
{
    static CreditsTables tables;
    return tables;
}

void CreditsDroplet::Init(float direction, float dropletSize)
{
    // Negative progress is a wait in seconds, so the droplets of one burst don't all appear
    // together.
    progress = R() * 0.3f - 0.3f;
    const float length = R() * 25.0f + 35.0f;
    offset = Turned(FPoint(length, 0.0f), direction + R() * 60.0f - 30.0f);
    size = (R() + 0.5f) * dropletSize;
    speed = R() + 1.0f;
}

bool CreditsDroplet::Update(float dt)
{
    if (progress < 0.0f)
    {
        progress += dt;
        return false;
    }
    // Past the wait, speed scales time: a speed of 2 ends the droplet after half a second. True
    // tells the bubble to erase it.
    progress += speed * dt;
    offset.y += 60.0f * dt;
    return progress >= 1.0f;
}

void CreditsDroplet::Draw(const FPoint& centre) const
{
    if (progress < 0.0f)
        return;
    // The droplet starts at 0.4 of its offset and ends at 1.4 of it, while its half size grows
    // from nothing to full.
    const float k = std::sin(progress * PI / 2.0f) + 0.4f;
    const float half = size * progress;
    DrawSquare(GetCreditsTables().bubble, FPoint(centre.x + k * offset.x, centre.y + k * offset.y), half, half);
}

void CreditsBubble::Init(const std::string& letter, const FPoint& rest, float radius, const FPoint& halfSize)
{
    _letter = letter;
    _state = 0;
    _radius = (1.0f + R() * 0.3f) * radius;
    _halfSize = halfSize;
    _rest = rest;
    _start = FPoint(rest.x, R() * 40.0f - 110.0f);
    _position = _start;
    _end = FPoint(rest.x, rest.y + R() * 268.0f + 500.0f);
    // Keeps the end point below the 768 high screen even for a letter resting near the top, so the
    // height fade in Update reaches zero before the fall ends.
    if (_end.y < 800.0f)
        _end.y = 800.0f + R() * 50.0f;
    // A random clock start keeps letters from swaying in step.
    _time = R() * 10.0f + 10.0f;
    _swayFrequency = 6.0f;
    _swayFrom = 0.0f;
    _swayTo = R() * 30.0f + 20.0f;
    _swayBlend = 0.0f;
    _swayBlendSpeed = R() + 0.5f;
}

void CreditsBubble::Start(float delay, int path)
{
    _position = _start;
    _state = 1;
    // Below zero this is a wait in seconds, lengthened by the caller's delay; alpha stays 0
    // meanwhile, so nothing shows before the flight.
    _progress = R() * 0.4f - 0.6f - delay;
    _swayFrequency = R() * 4.0f + 4.0f;
    _speed = R() * 0.5f + 0.5f;
    _burstState = 0;
    _burstProgress = 0.0f;
    _droplets.clear();
    _bobFrequency = R() * 0.3f + 0.5f;
    _alpha = 0.0f;
    _fadeStart = R() * 0.1f + 0.8f;
    _angle = 0.0f;
    _startAngle = R() * 1400.0f - 700.0f;
    _scale = 1.0f;
    _phase = R() * 2.0f * PI;
    _lead = -(R() * 20.0f + 10.0f);
    _path = path;
}

void CreditsBubble::StartLeaving()
{
    _state = 3;
    // About one letter in twenty gets the short wait and falls ahead of the others.
    if (int(R() * 100.0f) < 5)
        _progress = R() * 0.3f - 0.3f;
    else
        _progress = R() * 0.4f - 0.9f;
    _speed = (R() * 0.4f + 0.8f) * 0.5f;
    _burstState = 3;
    _swayFrequency = R() * 4.0f + 4.0f;
    _burstProgress = 0.0f;
    // Finished progress makes the first Update past the wait erase any droplets left over.
    for (CreditsDroplet& droplet : _droplets)
        droplet.progress = 1.0f;
    _startAngle = R() * 1400.0f - 700.0f;
}

float CreditsBubble::PathScale() const
{
    const std::vector<float>& scales = GetCreditsTables().pathScales;
    return _path >= 0 && _path < static_cast<int>(scales.size()) ? scales[_path] : 10.0f;
}

FPoint CreditsBubble::PathPoint(float e) const
{
    const std::vector<SplinePath<FPoint>>& paths = GetCreditsTables().paths;
    if (_path < 0 || _path >= static_cast<int>(paths.size()))
        return _start;
    const SplinePath<FPoint>& path = paths[_path];
    // The path is sampled at two points one step s apart to get its direction. With scale 10 and e
    // 0.5, t is 0.55 and the second point lies at 0.45.
    const float s = 1.0f / PathScale();
    const float t = s + (1.0f - s) * e;
    const FPoint p = path.getGlobalFrame(t);
    const FPoint q = path.getGlobalFrame(t - s);
    const float dx = p.x - q.x, dy = p.y - q.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding points give no direction, so a fixed one avoids dividing by zero.
    const FPoint n = length > 0.0f ? FPoint(dx / length, dy / length) : FPoint(0.0f, 1.0f);
    const FPoint m(-n.y, n.x);
    // The sideways wave widens with e, but Update blends the path out by e = 1, so it never shifts
    // the landing.
    const float wave = 80.0f * e * std::sin(4.0f * PI * e + _phase);
    return FPoint(p.x + n.x * _lead * (1.0f - e) + m.x * wave, p.y + n.y * _lead * (1.0f - e) + m.y * wave);
}

int CreditsBubble::Update(float dt)
{
    _time += dt;
    _swayBlend += _swayBlendSpeed * dt;
    if (_swayBlend > 1.0f)
    {
        // The old target becomes the new start, so the sway's width changes without a jump.
        _swayFrom = _swayTo;
        _swayTo = R() * 40.0f + 10.0f;
        _swayBlend = 0.0f;
        _swayBlendSpeed = R() + 0.5f;
    }
    if (_state == 0 || _state == 4)
        return _state;
    // The wait runs in plain seconds, and the position, angle and alpha stay as they were.
    if (_progress < 0.0f)
    {
        _progress += dt;
        return _state;
    }
    const float height = _position.y / 768.0f;
    // Uses the height from the previous update. With a fade start of 0.8, y = 691.2 is height 0.9
    // and gives alpha 0.5. Arrival replaces this value below.
    _alpha = height <= _fadeStart ? 1.0f : Clamp01((1.0f - height) / (1.0f - _fadeStart));
    _scale = 1.0f;
    const float a = _swayBlend <= 0.0f   ? _swayFrom
                    : _swayBlend >= 1.0f ? _swayTo
                                         : _swayFrom + _swayBlend * (_swayTo - _swayFrom);
    const float sx = std::sin(_swayFrequency * _time) * a;
    const float sy =
        std::sin(0.893f * _swayFrequency * _time) * (std::sin(3.2342f * _time + 0.33f) * 0.4f + 0.6f) * 10.0f;
    if (_state == 1)
    {
        _progress += _speed * dt;
        const float e = ease(_progress, 0.3f, 0.2f);
        FPoint base = math::LerpPoint(_start, _rest, e);
        // Sway shrinks to nothing as e reaches 1, so the letter settles on its rest point.
        base.x += (1.0f - e) * sx;
        base.y += (1.0f - e) * sy;
        if (_progress > 0.8f && _burstState == 0)
        {
            _burstState = 1;
            const int n = RandomInt(3, 6);
            for (int k = 0; k < n; ++k)
            {
                CreditsDroplet droplet;
                // Headings spread over the full circle, for example 0, 120, 240 and 360 for four
                // droplets; the division needs n above 1.
                droplet.Init(float(k) / float(n - 1) * 360.0f, _radius * 0.3f);
                _droplets.push_back(droplet);
            }
        }
        _angle = e <= 0.0f ? _startAngle : e >= 1.0f ? 0.0f : _startAngle + e * (0.0f - _startAngle);
        _scale = 0.1f + 0.9f * e;
        _alpha = Clamp01(e * PathScale());
        if (_progress > 1.0f)
        {
            _state = 2;
            _progress = 0.0f;
        }
        // Follows the path alone until e is a third, then blends toward the straight line: at e
        // 0.5 the line's share is 0.25.
        _position = math::LerpPoint(PathPoint(e), base, Clamp01(1.5f * e - 0.5f));
    }
    else if (_state == 2)
    {
        _angle = 0.0f;
        _position = _rest;
        _progress = std::min(1.0f, _progress + 2.5f * dt);
    }
    else if (_state == 3)
    {
        _progress += _speed * dt;
        if (_progress > 1.0f)
        {
            _progress = 1.0f;
            _state = 4;
        }
        // Starts slowly and speeds up; sway and spin are scaled by d too, so leaving begins from
        // the resting pose.
        const float d = 1.0f - std::cos(_progress * PI / 2.0f);
        _position = math::LerpPoint(_rest, _end, d);
        _position.x += d * sx;
        _position.y += d * sy;
        _angle = d * _startAngle;
    }
    // Each moving state has just set the position afresh, so this offset doesn't build up between
    // updates.
    _position.y += 3.0f * std::sin(_bobFrequency * _time);
    if (_burstState == 1)
    {
        _burstProgress += 3.0f * dt;
        if (_burstProgress >= 1.0f)
        {
            _burstState = 2;
            _burstProgress = 0.0f;
        }
    }
    else if (_burstState == 3)
    {
        _burstProgress = std::min(1.0f, _burstProgress + dt);
        // One dying wobble while the bubble forms; at progress 0.25 it shifts the letter by 7.5.
        _position.y += std::sin(_burstProgress * 2.0f * PI) * 10.0f * (1.0f - _burstProgress);
    }
    _droplets.erase(std::remove_if(_droplets.begin(), _droplets.end(),
                                   [dt](CreditsDroplet& droplet) { return droplet.Update(dt); }),
                    _droplets.end());
    return _state;
}

void CreditsBubble::Draw()
{
    // Prints around the origin, relying on DrawLetter's matrix to put the letter's centre at the
    // position.
    Render::PrintString(FPoint(-_halfSize.x, -_halfSize.y), _letter, 1.0f, 0, 3);
}

void CreditsBubble::DrawShadow() const
{
    if (_state == 0 || _state == 4)
        return;
    // The shadow widens as the letter descends: at y = 600 its half size is five radii, at the top
    // two.
    const float b = (Clamp01(_position.y / 1200.0f) * 6.0f + 2.0f) * _radius * _scale;
    Render::BeginAlpha(Clamp01(_alpha * 0.2f));
    DrawSquare(GetCreditsTables().shadow, _position, b, b);
    Render::EndAlpha();
}

void CreditsBubble::DrawLetter()
{
    if (_state == 0 || _state == 4 || !Render::device)
        return;
    Render::BeginAlpha(Clamp01(_alpha));
    Render::device->PushMatrix();
    // Translate, rotate, then scale makes the letter turn and grow about its own centre.
    Render::device->Translate(math::Vector3(_position.x, _position.y, 0.0f));
    Render::device->Rotate(math::Vector3(0.0f, 0.0f, 1.0f), _angle);
    Render::device->ScaleUniform(_scale);
    Draw();
    Render::device->PopMatrix();
    Render::EndAlpha();
}

void CreditsBubble::DrawBubble() const
{
    if (_state == 0 || _state == 4)
        return;
    float e = _scale * _radius;
    float f = 1.0f;
    if (_burstState == 1)
    {
        f = 1.0f - _burstProgress;
        // Bursting swells the bubble from its normal size to double while f fades it out.
        e = (2.0f - std::cos(_burstProgress * PI / 2.0f)) * e;
    }
    else if (_burstState == 3)
        f = _burstProgress;
    else if (_burstState == 2)
        f = 0.0f;
    // Height alone pulses, between 0.95 and 1.15 of the width.
    const float g = (std::sin(2.3532f * _time + 0.213423f) * 0.1f + 1.05f) * e;
    Render::BeginAlpha(Clamp01(_alpha * f * 0.8f));
    DrawSquare(GetCreditsTables().bubble, _position, e, g);
    Render::EndAlpha();
    Render::BeginAlpha(Clamp01(_alpha * 0.4f));
    for (const CreditsDroplet& droplet : _droplets)
        droplet.Draw(_position);
    Render::EndAlpha();
}
