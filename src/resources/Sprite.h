#pragma once

#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "render/VertexBuffer.h"

#include <vector>

namespace Render
{
class Texture;

// A screen rectangle drawn with one texture per texture stage at once (layer i on stage i), from
// its own one-quad vertex buffer. The textures belong to their owners. Main thread only.
class Sprite
{
  public:
    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    virtual ~Sprite() = default;

    // The uv rectangle is scaled to the used part of a padded texture; the quad takes the first
    // layer's rectangle.
    virtual void AddTexture(Texture* texture, const FRect& uv);
    // Empties the layers; the quad keeps its last vertices.
    virtual void Clear();
    // Moves the corner (xStart, yStart) to the point, keeping the size.
    virtual void Move(const FPoint& point);
    virtual void Draw();

    void SetRect(const FRect& rect);
    const FRect& GetRect() const { return _rect; }
    size_t GetLayerCount() const { return _layers.size(); }
    const VertexBuffer& GetQuad() const { return _quad; }

  private:
    void Rebuild();

    std::vector<Texture*> _layers;
    std::vector<FRect> _uvs;
    FRect _rect;
    VertexBuffer _quad;
};
} // namespace Render
