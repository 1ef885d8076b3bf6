#pragma once

#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "render/VertexBuffer.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Render
{
class Animation;
class Texture;

// A screen rectangle drawn with one texture or frame animation per texture stage at once (layer i
// on stage i), from its own one-quad vertex buffer. The textures belong to their owners; the
// sprite holds its animations and lets them go when cleared or destroyed. Main thread only.
class Sprite
{
  public:
    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    virtual ~Sprite() = default;

    // An animation layer, its uv rectangle scaled through the animation's current frame as a
    // texture layer's is.
    virtual void AddAnimation(const boost::shared_ptr<Animation>& animation, const FRect& uv);
    // The uv rectangle is scaled to the used part of a padded texture; the quad takes the first
    // layer's rectangle.
    virtual void AddTexture(Texture* texture, const FRect& uv);
    // Empties the layers, letting their animations go; the quad keeps its last vertices.
    virtual void Clear();
    // Moves the corner (xStart, yStart) to the point, keeping the size.
    virtual void Move(const FPoint& point);
    virtual void Draw();

    void SetRect(const FRect& rect);
    const FRect& GetRect() const { return _rect; }
    size_t GetLayerCount() const { return _layers.size(); }
    const VertexBuffer& GetQuad() const { return _quad; }

  private:
    // Exactly one of the two is set.
    struct Layer
    {
        Texture* texture = nullptr;
        boost::shared_ptr<Animation> animation;
    };

    void Rebuild();

    std::vector<Layer> _layers;
    std::vector<FRect> _uvs;
    FRect _rect;
    VertexBuffer _quad;
};
} // namespace Render
