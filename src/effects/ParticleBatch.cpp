/*
 * Collects particle quads and draws them in groups that share one texture and blend mode. Quads
 * pile up until a different texture or blend arrives, or until Flush or End is called; the queue
 * is then cut into runs that fit the shared quad buffer. Texture and blend are kept once for the
 * whole queue, not per quad.
 */
#include "effects/ParticleBatch.h"

#include "effects/ParticleQuadBuffer.h"
#include "effects/ParticleResources.h"
#include "render/RenderDeviceInterface.h"
#include "render/VertexBuffer.h"

#include <algorithm>

void ParticleSpriteBatch::Begin()
{
    // Quads left from an unfinished batch are dropped here, not drawn.
    _quads.clear();
    _texture = nullptr;
    _blend = 0;
    _isOpen = true;
}

void ParticleSpriteBatch::End()
{
    Flush();
    _isOpen = false;
}

void ParticleSpriteBatch::AddQuad(Render::Texture* texture, int blend, const FPoint& a, const FPoint& b,
                                  const FPoint& c, const FPoint& d, uint32_t argb, const FRect& uv)
{
    // Flush before the fields change: DrawRun applies them to every queued quad.
    if (!_quads.empty() && (texture != _texture || blend != _blend))
        Flush();
    _texture = texture;
    _blend = blend;
    _quads.push_back(Quad{a, b, c, d, argb, uv});
}

void ParticleSpriteBatch::Flush()
{
    if (_quads.empty() || !Render::device)
    {
        _quads.clear();
        return;
    }
    // With 300 quads to a buffer, 700 queued quads go out as 0-300, 300-600 and 600-700.
    for (size_t begin = 0; begin < _quads.size(); begin += Render::PARTICLE_QUAD_BUFFER_QUADS)
        DrawRun(begin, std::min(_quads.size(), begin + size_t(Render::PARTICLE_QUAD_BUFFER_QUADS)));
    _quads.clear();
}

void ParticleSpriteBatch::DrawRun(size_t begin, size_t end)
{
    Render::VertexBufferIndexed& buffer = ParticleQuadBuffer();
    int q = 0;
    for (size_t i = begin; i < end; ++i, ++q)
    {
        const Quad& quad = _quads[i];
        Color color(quad.argb);
        // The buffer's quad order: a, d, b, c (uv xStart/yStart first, xEnd/yEnd last).
        buffer.SetQuad(q, math::Vector3(quad.a.x, quad.a.y, 0), math::Vector3(quad.d.x, quad.d.y, 0),
                       math::Vector3(quad.b.x, quad.b.y, 0), math::Vector3(quad.c.x, quad.c.y, 0), color, color, color,
                       color, quad.uv.xStart, quad.uv.xEnd, quad.uv.yStart, quad.uv.yEnd);
    }
    int previousBlend = Render::device->GetBlendMode();
    Render::device->SetBlendMode(_blend);
    GetParticleResources().BindTexture(_texture, 0, 0);
    // Four vertices and six indices a quad: 100 quads give 400 and 600.
    buffer.vertexCount = 4 * q;
    buffer.indexCount = 6 * q;
    buffer.Upload(0);
    buffer.Draw(0);
    Render::device->SetBlendMode(previousBlend);
}
