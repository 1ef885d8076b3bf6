#pragma once

namespace Render
{
class VertexBufferIndexed;

// Quads of the shared particle buffer: one system's pool always fits.
constexpr int PARTICLE_QUAD_BUFFER_QUADS = 300;

// Sizes the shared particle quad buffer to its quads on the current device. The buffer is made
// on first use rather than before main: a GL device exists only once its window does.
void InitQuadBatchBuffer();
// Frees the buffer's device objects; the next use makes it again (device teardown, tests).
void ReleaseQuadBatchBuffer();
} // namespace Render

// The shared particle quad buffer, sized on first use. Main thread.
Render::VertexBufferIndexed& ParticleQuadBuffer();
