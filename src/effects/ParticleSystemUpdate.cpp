/*
 * Runs particles through birth, motion, death and drawing. Reset sizes the pool and gives each
 * particle an age at or below zero, so births are staggered; Update ages the pool, renews expired
 * particles while emission lasts and ends the system once all have died. EmitParticle picks a
 * point and direction on the emitter shape and has InitCurves roll a separate curve per parameter,
 * which the per-step methods evaluate into the particle's values. DrawParticles turns those values
 * into one textured quad per live particle. Update and drawing work on the pool that Reset has
 * filled.
 */
#include "Core/Color.h"
#include "Core/FRect.h"
#include "Core/math/MathUtils.h"
#include "Core/math/Vector3.h"
#include "effects/ParticleBatch.h"
#include "effects/ParticleQuadBuffer.h"
#include "effects/ParticleResources.h"
#include "effects/ParticleSystem.h"
#include "platform/Random.h"
#include "render/RenderDeviceInterface.h"
#include "render/VertexBuffer.h"

#include <cmath>

namespace
{
const float TWO_PI = 6.2831855f;
const float MIN_LIFETIME = 0.0001f;
// Systems with more particles than this draw through the shared quad buffer.
const int IMMEDIATE_QUADS = 10;

// The random choices here all draw from this one sequence, so adding, removing or reordering calls
// changes what later particles get.
float Rand01()
{
    return float(Platform::Random()) / 32768.0f;
}

FPoint Rotate(float x, float y, float a)
{
    float c = std::cos(a), s = std::sin(a);
    return FPoint(x * c - y * s, x * s + y * c);
}

// The ends are returned exactly, and u outside 0..1 cannot push the result past either bound.
float Lerp(float lo, float hi, float u)
{
    if (u <= 0)
        return lo;
    if (u >= 1)
        return hi;
    return lo + u * (hi - lo);
}

// From (1, 0) to v, in the sense of Rotate, in [0, 2 pi).
float AngleFromXAxis(float x, float y)
{
    float length = std::sqrt(x * x + y * y);
    if (length <= 0)
        return 0;
    // Rounding can leave x / length slightly beyond 1, where acos gives NaN, hence the clamp. acos
    // covers only the upper half turn, so negative y is mirrored: (0, -1) gives 2 pi - pi/2 = 3
    // pi/2.
    float angle = std::acos(math::Clamp(-1.0f, 1.0f, x / length));
    return y < 0 ? TWO_PI - angle : angle;
}

// Cut to 0..255 before the conversion: a curve of a damaged file may give any float (or NaN).
int ClampChannel(float value)
{
    // The negated test also catches NaN, which fails every comparison, before it can reach the int
    // conversion.
    if (!(value > 0.0f))
        return 0;
    return value < 255.0f ? int(value) : 255;
}
} // namespace

// Rolls one concrete curve between the lower and upper bounds of the keys. With fewer than two
// keys the curve is left untouched and the value is 0.
float ParticleParam::MakeCurve(ParticleCurve& curve) const
{
    if (keys.size() < 2)
        return 0;
    std::vector<ParticleCurve::Key>& out = curve.GetKeys();
    out.clear();
    const float eps = 0.01f;
    if (keys.size() == 2)
    {
        const Key& k0 = keys[0];
        const Key& k1 = keys[1];
        auto same = [eps](float a0, float a1, float b0, float b1)
        { return math::IsEqual(a0, a1, eps) && math::IsEqual(b0, b1, eps) && math::IsEqual(a0, b1, eps); };
        // When both keys have equal bounds and equal gradients within eps, there is nothing to
        // randomise. The curve then gets a single key and no random number is drawn.
        if (same(k0.valueLower, k0.valueUpper, k1.valueLower, k1.valueUpper) &&
            same(k0.lgradLower, k0.lgradUpper, k1.lgradLower, k1.lgradUpper) &&
            same(k0.rgradLower, k0.rgradUpper, k1.rgradLower, k1.rgradUpper))
        {
            out.push_back(ParticleCurve::Key{k0.time, (k0.valueLower + removal) * factor, k0.lgradLower * factor,
                                             k0.rgradLower * factor, k0.fixedGrad});
            curve.CalculateGradient();
            return curve.Evaluate(0);
        }
    }
    // One draw places a key's value and both its gradients at the same fraction between their
    // bounds. With similar set, that draw serves every key: u = 0.25 turns bounds 10..20 into 12.5
    // and 0..100 into 25, so the curve keeps its shape. Otherwise each key gets its own draw.
    float u = Rand01();
    for (const Key& key : keys)
    {
        // The removal is added before the factor is applied, so it is in file units, like the key
        // values; gradients are scaled but not shifted.
        out.push_back(ParticleCurve::Key{key.time, (Lerp(key.valueLower, key.valueUpper, u) + removal) * factor,
                                         Lerp(key.lgradLower, key.lgradUpper, u) * factor,
                                         Lerp(key.rgradLower, key.rgradUpper, u) * factor, key.fixedGrad});
        if (!similar)
            u = Rand01();
    }
    curve.CalculateGradient();
    return curve.Evaluate(0);
}

// Rolls all the curves and stores their values at time 0, so the particle can be drawn before its
// first step. It also clears direction, so EmitParticle sets that afterwards.
void Particle::InitCurves(const ParticleSystemVer2& system)
{
    moveX = moveY = 0;
    direction = 0;
    for (int i : {PARAM_X, PARAM_Y, PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
        values[i] = system.params[i].MakeCurve(curves[i]);
    framePhase = 0;
    values[PARAM_FPS] = system.params[PARAM_FPS].MakeCurve(curves[PARAM_FPS]);
    // AdvanceFrames averages the previous and current rate, so the first step needs a starting
    // rate.
    previousFps = values[PARAM_FPS];
    frame = firstFrame;
    for (int i : {PARAM_YSIZE, PARAM_V, PARAM_SPIN})
        values[i] = system.params[i].MakeCurve(curves[i]);
}

void Particle::UpdateAbsolute(float dt)
{
    float t = NormalisedTime();
    for (int i : {PARAM_X, PARAM_Y, PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
        values[i] = curves[i].Evaluate(t);
    AdvanceFrames(dt, t);
    values[PARAM_YSIZE] = curves[PARAM_YSIZE].Evaluate(t);
}

void Particle::UpdateVelocity(float dt)
{
    float t = NormalisedTime();
    for (int i : {PARAM_SIZE, PARAM_ANGLE, PARAM_RED, PARAM_GREEN, PARAM_BLUE, PARAM_ALPHA})
        values[i] = curves[i].Evaluate(t);
    AdvanceFrames(dt, t);
    values[PARAM_YSIZE] = curves[PARAM_YSIZE].Evaluate(t);
    // The step moves with the speed and spin left by the previous step, or by InitCurves on the
    // first one; both are refreshed only after the move. Spin is an angle added to the birth
    // direction, not a rate that builds up.
    FPoint velocity = Rotate(values[PARAM_V], 0, direction + values[PARAM_SPIN]);
    moveX += dt * velocity.x;
    moveY += dt * velocity.y;
    values[PARAM_V] = curves[PARAM_V].Evaluate(t);
    values[PARAM_SPIN] = curves[PARAM_SPIN].Evaluate(t);
}

void Particle::AdvanceFrames(float dt, float t)
{
    if (firstFrame == lastFrame)
        return;
    float fps = curves[PARAM_FPS].Evaluate(t);
    values[PARAM_FPS] = fps;
    // Averages the rates at both ends of the step: 10 then 20 frames per second over 0.1 s
    // advances 1.5 frames. The whole part moves the frame, and the rest stays in framePhase for
    // the next step.
    float d = (previousFps + fps) * dt * 0.5f;
    framePhase += d;
    previousFps = fps;
    if (d > 0)
    {
        while (framePhase >= 1)
        {
            framePhase -= 1;
            frame = frame < lastFrame ? frame + 1 : firstFrame;
        }
    }
    else
    {
        // A negative rate plays backwards and wraps from frame 0 to the last frame. With a zero
        // advance the phase is already in 0..1, so the loop does nothing.
        while (framePhase < 0)
        {
            framePhase += 1;
            frame = frame > 0 ? frame - 1 : lastFrame;
        }
    }
}

FPoint EmitterMask::RandomPoint(float k) const
{
    if (rows.empty())
        return FPoint(0, 0);
    // Picks a row in proportion to its weight by walking down the total. With weights 20 and 80, a
    // draw of 50 passes the first row, leaves 30 and lands in the second. The last row takes
    // whatever remains, so rounding cannot run past the end.
    float w = Rand01() * totalWeight;
    size_t r = 0;
    while (r + 1 < rows.size() && rows[r].weight < w)
    {
        w -= rows[r].weight;
        ++r;
    }
    const Row& row = rows[r];
    if (row.points.empty())
        return FPoint(0, 0);
    size_t index = size_t(math::Floor(Rand01() * float(row.points.size())));
    if (index >= row.points.size())
        index = row.points.size() - 1;
    const Point& p = row.points[index];
    // A random shift within the pixel spreads births over its whole area instead of stacking them
    // on a grid.
    float jx = Rand01();
    float jy = Rand01();
    return FPoint((float(p.x) + jx) * scaleX * k, (float(p.y) + jy) * k * scaleY);
}

// Uniform around lifeInitial: 2 with a variation of 0.5 gives 1.5 to 2.5. A variation above
// lifeInitial can give a negative result, so callers apply MIN_LIFETIME.
float ParticleSystemVer2::NewLifetime() const
{
    return (lifeInitial - lifeVariation) + Rand01() * 2 * lifeVariation;
}

void ParticleSystemVer2::SetPosition(float x, float y)
{
    emitterX = x;
    emitterY = y;
}

void ParticleSystemVer2::Reset()
{
    time = 0;
    dying = false;
    emitting = true;
    deadCount = 0;
    finished = false;
    waiting = true;
    // The cap is written back to the member, because the shared quad buffer has no room for more
    // quads.
    if (numOfParticles > MAX_PARTICLES)
        numOfParticles = MAX_PARTICLES;
    int n = numOfParticles < 0 ? 0 : numOfParticles;
    particles.resize(size_t(n));

    int lastFrame = 0;
    if (isAnimation && texture)
    {
        IRect image = GetParticleResources().GetImageRect(texture);
        // A frame size of 0 (or below) in a file gives a single frame rather than a division by 0.
        if (frameWidth > 0 && frameHeight > 0)
            lastFrame = (image.width / frameWidth) * (image.height / frameHeight) - 1;
        if (lastFrame < 0)
            lastFrame = 0;
    }
    for (int i = 0; i < n; ++i)
    {
        Particle& particle = particles[size_t(i)];
        // A negative age is the time left until birth. Four particles over a startTime of 2 begin
        // at 0, -0.5, -1 and -1.5; without equal creation times the delays are random.
        if (isEqualCreateTime)
            particle.age = n == 1 ? 0 : -(startTime * float(i) / float(n));
        else
            particle.age = -(Rand01() * startTime);
        particle.lifetime = NewLifetime();
        // Update expires only particles with a positive lifetime, so one of zero or below would
        // never be renewed or counted dead.
        if (particle.lifetime < MIN_LIFETIME)
            particle.lifetime = MIN_LIFETIME;
        particle.alive = true;
        particle.firstFrame = 0;
        particle.lastFrame = lastFrame;
        // Comes last because InitCurves copies firstFrame into frame, and the even spread of
        // directions depends on the final pool size.
        EmitParticle(particle, i);
    }
}

// Places a particle on the emitter shape and gives it fresh curves and a direction; age and
// lifetime are left to the caller. For emitter types not listed, the offset and base angle stay
// zero, so births happen at the emitter itself.
void ParticleSystemVer2::EmitParticle(Particle& particle, int index)
{
    particle.birthX = emitterX;
    particle.birthY = emitterY;
    particle.owner = this;
    FPoint offset(0, 0);
    float base = 0;
    switch (emitterType)
    {
    case 3:
    {
        // An elliptical ring of thickness shapeC: shapeA 100 with shapeC 20 gives x radii from 90
        // to 110. The base direction follows phi, pointing outwards.
        float phi = Rand01() * TWO_PI;
        float rx = (shapeA - shapeC / 2) + Rand01() * shapeC;
        float ry = (shapeB - shapeC / 2) + Rand01() * shapeC;
        offset = Rotate(std::cos(phi) * rx, std::sin(phi) * ry, emitterOrientation);
        base = emitterOrientation + phi;
        break;
    }
    case 1:
        offset = Rotate(-shapeA / 2 + Rand01() * shapeA, 0, emitterOrientation);
        // The base direction is a quarter turn from the line, so an emitterAngle of 0 sends
        // particles off at right angles to it.
        base = math::HALF_PI + emitterOrientation;
        break;
    case 2:
    {
        float x = -shapeA / 2 + Rand01() * shapeA;
        float y = -shapeB / 2 + Rand01() * shapeB;
        offset = Rotate(x, y, emitterOrientation);
        base = math::HALF_PI + emitterOrientation;
        break;
    }
    case 4:
    {
        FPoint point = mask.RandomPoint(1);
        offset = Rotate(point.x, point.y, emitterOrientation);
        base = math::HALF_PI + emitterOrientation;
        break;
    }
    default:
        break;
    }
    particle.offsetX = offset.x;
    particle.offsetY = offset.y;
    particle.InitCurves(*this);
    size_t n = particles.size();
    // Equal spacing divides by n, not n - 1, so a full-circle range does not send the last
    // particle the same way as the first: with four, the fractions are 0, 0.25, 0.5 and 0.75.
    float s = isEqual ? (n ? float(index) / float(n) : 0.0f) : Rand01();
    particle.direction = base + (emitterAngle - emitterRange / 2) + emitterRange * s;
}

void ParticleSystemVer2::Update(float dt)
{
    time += dt;
    if (bornTime <= time && !finished && waiting)
    {
        // Only the part of the step after bornTime counts: with bornTime 1 and time going from
        // 0.95 to 1.05, the first step is 0.05. The finished test keeps an ended system from
        // starting again before Reset.
        waiting = false;
        dt = time - bornTime;
    }
    if (waiting)
        return;
    for (size_t i = 0; i < particles.size(); ++i)
    {
        Particle& particle = particles[i];
        // Unborn particles follow the emitter, so each starts where the emitter is at its birth.
        if (particle.age < 0)
        {
            particle.birthX = emitterX;
            particle.birthY = emitterY;
        }
        particle.age += dt;
        if (particle.age >= particle.lifetime && particle.lifetime > 0)
        {
            // A dead particle keeps ageing and expires again, so the alive test makes each one
            // count once.
            if (dying && particle.alive)
                ++deadCount;
            if (emitting)
            {
                float life = NewLifetime();
                particle.lifetime = life;
                // With equal creation times the overshoot is kept, so the spacing does not drift:
                // at a constant lifetime of 2, an age of 2.03 restarts at 0.03.
                particle.age = isEqualCreateTime ? particle.age - life : 0;
                if (life < MIN_LIFETIME)
                {
                    particle.age = 0;
                    particle.lifetime = MIN_LIFETIME;
                }
                else
                    EmitParticle(particle, int(i));
            }
            else
            {
                particle.age = 0;
                particle.alive = false;
            }
        }
        if (particle.age >= 0 && particle.alive)
        {
            if (isVelocity)
                particle.UpdateVelocity(dt);
            else
                particle.UpdateAbsolute(dt);
        }
    }
    // Checked after the loop, so particles renewed in this step still live out that life.
    if (needStartDeadCounter && deadCountTime <= time)
    {
        dying = true;
        emitting = false;
    }
    // An empty pool matches at once and finishes on its first active update. Setting waiting stops
    // further updates and drawing.
    if (deadCount == int(particles.size()))
    {
        waiting = true;
        finished = true;
    }
}

// Ends emission but lets existing particles, including those still waiting for birth, live out one
// life. A system that has not started has nothing to play out and finishes immediately.
void ParticleSystemVer2::Finish()
{
    if (waiting)
    {
        finished = true;
        return;
    }
    dying = true;
    emitting = false;
}

void ParticleSystemVer2::Draw(ParticleBatch* batch)
{
    DrawParticles(batch, false);
}

void ParticleSystemVer2::DrawWithAlphaFactor(ParticleBatch* batch)
{
    DrawParticles(batch, true);
}

void ParticleSystemVer2::DrawParticles(ParticleBatch* batch, bool withAlphaFactor)
{
    Render::RenderDeviceInterface* device = Render::device;
    if (waiting || !texture || !device)
        return;
    ParticleResourcesInterface& resources = GetParticleResources();
    bool restoreFog = false;
    if (additive)
    {
        // With a batch, the blend mode travels with each quad in AddQuad, so the device state is
        // left alone.
        if (!batch)
            device->SetBlendMode(2);
        if (device->IsFogEnabled() && ignoreFog)
        {
            // Fog is device state, so the batch is flushed before each switch; quads queued under
            // one setting must not be drawn under the other.
            if (batch)
                batch->Flush();
            device->SetFogEnabled(false);
            restoreFog = true;
        }
    }
    if (!batch)
        resources.BindTexture(texture, 0, 0);

    IRect bitmap = resources.GetBitmapRect(texture);
    float texW = float(bitmap.width), texH = float(bitmap.height);
    Color current = device->GetCurrentColor();
    size_t n = particles.size();
    int q = 0;
    // Chosen by pool size, not by live particles; q later counts the quads really written.
    Render::VertexBufferIndexed* buffer = (!batch && int(n) > IMMEDIATE_QUADS) ? &ParticleQuadBuffer() : nullptr;

    for (Particle& particle : particles)
    {
        if (particle.age < 0 || !particle.alive)
            continue;
        const float* v = particle.values;
        // Particle channels are on a 0..255 scale and are tinted by the device's current colour:
        // 200 under a current value of 128 gives 100.
        int red = ClampChannel(v[PARAM_RED] * float(current.red) / 255);
        int green = ClampChannel(v[PARAM_GREEN] * float(current.green) / 255);
        int blue = ClampChannel(v[PARAM_BLUE] * float(current.blue) / 255);
        int alpha = withAlphaFactor ? ClampChannel(v[PARAM_ALPHA] * float(current.alpha) * alphaFactor / 255)
                                    : ClampChannel(v[PARAM_ALPHA] * float(current.alpha) / 255);
        uint32_t argb = uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);

        if (linkedParticles)
        {
            // Moving the birth point at each draw makes live particles travel with the emitter
            // instead of staying where they were born.
            particle.birthX = emitterX;
            particle.birthY = emitterY;
        }
        float rot = 0;
        if (orientParticles)
        {
            // Velocity particles face their heading; the others face along the tangent of their
            // path, taken from the X and Y curve gradients.
            if (isVelocity)
                rot = v[PARAM_SPIN] + particle.direction;
            else
            {
                float t = particle.NormalisedTime();
                rot = AngleFromXAxis(particle.curves[PARAM_X].GetGradient(t), -particle.curves[PARAM_Y].GetGradient(t));
            }
        }
        rot += v[PARAM_ANGLE];

        // Scale stretches the offset and the travelled path but not the birth point, so a scaled
        // effect stays anchored at its emitter.
        float px = particle.birthX + scale * (particle.offsetX + (isVelocity ? particle.moveX : v[PARAM_X]));
        float py = particle.birthY + scale * (particle.offsetY + (isVelocity ? particle.moveY : v[PARAM_Y]));

        // Sizes are half extents: 16 gives a quad 32 wide. The default hot point of 0.5 then
        // shifts it to -16..16, and since corners turn about the origin, the hot point is also the
        // pivot.
        float hw = v[PARAM_SIZE];
        float hh = isScaledNonproportional ? v[PARAM_YSIZE] : v[PARAM_SIZE];
        FRect rect(0, 2 * hw, 0, 2 * hh);
        if (hotPoint.x != 0 || hotPoint.y != 0)
        {
            float dx = -hotPoint.x * 2 * hw, dy = -hotPoint.y * 2 * hh;
            rect = FRect(rect.xStart + dx, rect.xEnd + dx, rect.yStart + dy, rect.yEnd + dy);
        }

        FRect uv(0, 1, 0, 1);
        // A frame wider than the texture, or of no width, shows the whole texture.
        int columns = frameWidth > 0 ? int(texW) / frameWidth : 0;
        if (isAnimation && columns > 0 && texW > 0 && texH > 0)
        {
            // Rows count from the top while v grows upwards, hence the 1 - terms. Frame 5 of 64 x
            // 64 cells in a 256 x 128 texture is column 1, row 1: u 0.25..0.5, v 0..0.5.
            int col = particle.frame % columns;
            int row = particle.frame / columns;
            uv.xStart = math::Clamp(0, 1, float(frameWidth * col) / texW);
            uv.xEnd = math::Clamp(0, 1, float(frameWidth * (col + 1)) / texW);
            uv.yStart = math::Clamp(0, 1, 1 - float(frameHeight * (row + 1)) / texH);
            uv.yEnd = math::Clamp(0, 1, 1 - float(frameHeight * row) / texH);
        }
        resources.ScaleRects(texture, rect, uv);

        float s = 0, c = 1;
        if (rot != 0)
        {
            s = std::sin(rot);
            c = std::cos(rot);
        }
        auto corner = [&](float qx, float qy)
        { return FPoint(px + scale * (c * qx - s * qy), py + scale * (c * qy + s * qx)); };
        FPoint p1 = corner(rect.xStart, rect.yStart);
        FPoint p2 = corner(rect.xEnd, rect.yStart);
        FPoint p3 = corner(rect.xStart, rect.yEnd);
        FPoint p4 = corner(rect.xEnd, rect.yEnd);

        // The batch takes the corners around the outline, the other two paths row by row; mixing
        // the orders would give a crossed quad.
        if (batch)
            batch->AddQuad(texture, additive ? 2 : 0, p1, p3, p4, p2, argb, uv);
        else if (!buffer)
            device->DrawQuadTexCoords(math::Vector3(p1.x, p1.y, 0), math::Vector3(p2.x, p2.y, 0),
                                      math::Vector3(p3.x, p3.y, 0), math::Vector3(p4.x, p4.y, 0), argb, argb, argb,
                                      argb, uv.xStart, uv.yStart, uv.xEnd, uv.yStart, uv.xStart, uv.yEnd, uv.xEnd,
                                      uv.yEnd);
        else
        {
            Color color(argb);
            buffer->SetQuad(q, math::Vector3(p1.x, p1.y, 0), math::Vector3(p2.x, p2.y, 0), math::Vector3(p3.x, p3.y, 0),
                            math::Vector3(p4.x, p4.y, 0), color, color, color, color, uv.xStart, uv.xEnd, uv.yStart,
                            uv.yEnd);
            ++q;
        }
    }
    if (!batch)
    {
        if (buffer && q > 0)
        {
            // Limits the draw to the quads written now, since the shared buffer may hold older
            // ones beyond them: 12 quads use 48 vertices and 72 indices.
            buffer->vertexCount = 4 * q;
            buffer->indexCount = 6 * q;
            buffer->Upload(0);
            buffer->Draw(0);
        }
        if (additive)
            device->SetBlendMode(0);
    }
    if (restoreFog)
    {
        if (batch)
            batch->Flush();
        device->SetFogEnabled(true);
    }
}
