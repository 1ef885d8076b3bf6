/*
 * Keeps one screen quad built from a rectangle and the first layer's texture coordinates, and
 * draws it with the layers bound to their stages. Adding a layer or changing the rectangle
 * rebuilds and uploads the quad at once, so drawing only binds and submits. With no layers a new
 * rectangle is just stored, and the next layer added brings it into the quad.
 */
#include "resources/Sprite.h"

#include "render/Texture.h"
#include "resources/Animation.h"

namespace Render
{
void Sprite::AddTexture(Texture* texture, const FRect& uv)
{
    FRect scaled = uv;
    if (texture && texture->HasScale())
    {
        // ScaleRects works on two rectangles; only the second result is kept here.
        FRect dummy(0, 10, 0, 10);
        texture->ScaleRects(dummy, scaled);
    }
    Layer layer;
    layer.texture = texture;
    _layers.push_back(layer);
    _uvs.push_back(scaled);
    Rebuild();
}

void Sprite::AddAnimation(const boost::shared_ptr<Animation>& animation, const FRect& uv)
{
    FRect scaled = uv;
    if (animation && animation->HasScale())
    {
        FRect dummy(0, 10, 0, 10);
        animation->ScaleRects(dummy, scaled);
    }
    Layer layer;
    layer.animation = animation;
    _layers.push_back(layer);
    _uvs.push_back(scaled);
    Rebuild();
}

void Sprite::Clear()
{
    _layers.clear();
    _uvs.clear();
}

void Sprite::SetRect(const FRect& rect)
{
    _rect = rect;
    Rebuild();
}

void Sprite::Move(const FPoint& point)
{
    // The ends are set first because they need the old starts: x from 10 to 30 moved to 50 gives
    // 30 - 10 + 50 = 70, then the start becomes 50.
    _rect.xEnd = _rect.xEnd - _rect.xStart + point.x;
    _rect.yEnd = _rect.yEnd - _rect.yStart + point.y;
    _rect.xStart = point.x;
    _rect.yStart = point.y;
    Rebuild();
}

void Sprite::Draw()
{
    if (_layers.empty())
        return;
    for (size_t i = 0; i < _layers.size(); ++i)
    {
        const Layer& layer = _layers[i];
        if (layer.texture)
            layer.texture->Bind(int(i), 0);
        else if (!layer.animation || !layer.animation->Bind(int(i), 0))
            device->BindTexture(nullptr, int(i), 0);
    }
    device->DrawVertexBuffer(&_quad, 0);
}

void Sprite::Rebuild()
{
    // The quad needs a layer for its texture coordinates.
    if (_uvs.empty())
        return;
    const FRect& uv = _uvs.front();
    _quad.ResizeQuads(1);
    _quad.SetQuadColor(0, math::Vector3(_rect.xStart, _rect.yStart, 0), math::Vector3(_rect.xEnd, _rect.yStart, 0),
                       math::Vector3(_rect.xStart, _rect.yEnd, 0), math::Vector3(_rect.xEnd, _rect.yEnd, 0),
                       Color(255, 255, 255, 255), uv.xStart, uv.xEnd, uv.yStart, uv.yEnd);
    _quad.Upload(0);
}
} // namespace Render
