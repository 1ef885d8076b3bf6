#pragma once

#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "gui/EffectBase.h"

#include <cstdint>
#include <vector>

namespace Render
{
class Texture;
}

// A sprite batch for particle quads: the holder begins it, every effect adds its quads, the end
// draws them. Main thread.
class ParticleBatch : public EffectBatch
{
  public:
    // blend: 0 normal, 2 additive. Corners in turn around the quad: a, b, c, d, with uv's
    // (xStart, yStart) at a, (xStart, yEnd) at b, (xEnd, yEnd) at c and (xEnd, yStart) at d.
    virtual void AddQuad(Render::Texture* texture, int blend, const FPoint& a, const FPoint& b, const FPoint& c,
                         const FPoint& d, uint32_t argb, const FRect& uv) = 0;
    // Draws what is queued (before a device state changes between systems).
    virtual void Flush() = 0;
};

// Queues quads and draws each run of one texture and blend with one call through the shared
// particle quad buffer.
class ParticleSpriteBatch final : public ParticleBatch
{
  public:
    void Begin() override;
    void End() override;
    void AddQuad(Render::Texture* texture, int blend, const FPoint& a, const FPoint& b, const FPoint& c,
                 const FPoint& d, uint32_t argb, const FRect& uv) override;
    void Flush() override;

    bool IsOpen() const { return _isOpen; }

  private:
    struct Quad
    {
        FPoint a, b, c, d;
        uint32_t argb;
        FRect uv;
    };

    void DrawRun(size_t begin, size_t end);

    Render::Texture* _texture = nullptr;
    int _blend = 0;
    bool _isOpen = false;
    std::vector<Quad> _quads;
};
