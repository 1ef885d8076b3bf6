/*
 * Keeps the one quad buffer that particle drawing shares: made on first request, resized on each
 * init call, and freed on release, after which references taken earlier are dangling.
 */
#include "effects/ParticleQuadBuffer.h"

#include "render/VertexBuffer.h"

#include <memory>

namespace
{
std::unique_ptr<Render::VertexBufferIndexed> sharedBuffer;
} // namespace

namespace Render
{
void InitQuadBatchBuffer()
{
    if (!sharedBuffer)
        sharedBuffer.reset(new VertexBufferIndexed);
    sharedBuffer->ResizeQuads(PARTICLE_QUAD_BUFFER_QUADS);
}

void ReleaseQuadBatchBuffer()
{
    sharedBuffer.reset();
}
} // namespace Render

Render::VertexBufferIndexed& ParticleQuadBuffer()
{
    if (!sharedBuffer)
        Render::InitQuadBatchBuffer();
    return *sharedBuffer;
}
