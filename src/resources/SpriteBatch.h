#pragma once

#include "Core/FRect.h"
#include "Core/IRect.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>

namespace math
{
class Vector3;
}

namespace Render
{
class Texture;

// Textured quads queued between Begin and End and drawn in runs of one device texture and blend
// mode from one vertex buffer that every batch shares. Held by shared pointer; main thread only.
class SpriteBatch
{
  public:
    // Batch modes: how queued quads are ordered when the batch flushes.
    enum Mode
    {
        MODE_QUEUE = 0,
        MODE_IMMEDIATE = 1,
        MODE_BY_TEXTURE = 2,
        MODE_BY_BLEND = 3,
        MODE_BY_Z_DESCENDING = 4,
        MODE_BY_Z_ASCENDING = 5
    };

    static constexpr int BUFFER_QUADS = 2048;
    static constexpr int MIN_TAIL_QUADS = 128;

    class Impl;

    SpriteBatch();
    ~SpriteBatch();
    SpriteBatch(const SpriteBatch&) = delete;
    SpriteBatch& operator=(const SpriteBatch&) = delete;

    // An immediate begin waits while another batch draws immediately (the call is then ignored).
    void Begin(int mode, bool transform);
    // Flushes, unless another batch is drawing immediately: then the queue stays for later.
    void End();
    void Flush();
    // A quad of the rectangle's size at the position; uv from the rectangle over its own size.
    void AddSprite(Texture* texture, int blendMode, const IRect& rect, const math::Vector3& position);
    // Corners in the order (u0, v0), (u0, v1), (u1, v1), (u1, v0).
    void AddQuad(Texture* texture, int blendMode, const math::Vector3& p0, const math::Vector3& p1,
                 const math::Vector3& p2, const math::Vector3& p3, uint32_t color, const FRect& uv);
    void AddQuad(Texture* texture, int blendMode, const math::Vector3& p0, const math::Vector3& p1,
                 const math::Vector3& p2, const math::Vector3& p3, uint32_t c0, uint32_t c1, uint32_t c2,
                 uint32_t c3, const FRect& uv);

    bool IsBegun() const;
    int GetCount() const;
    // Quads of the shared vertex buffer used so far (tests and diagnostics); -1 without one.
    static int GetSharedCursor();
    static bool HasSharedResources();

  private:
    std::unique_ptr<Impl> _impl;
    bool _isTransformed = false;
};

typedef boost::shared_ptr<SpriteBatch> SpriteBatchPtr;
} // namespace Render
