#pragma once

#include "render/Texture.h"

namespace Render
{
// One frame of an atlas: draws, binds and hit-tests a sub-rectangle of its parent texture, and
// maps every uv range 0..1 it is given into the parent. Trimmed frames store only their
// non-empty part; drawing the whole frame puts that part in its place. Made by a texture sheet;
// the parent must outlive it.
class PartialTexture final : public Texture
{
  public:
    // With an atlas size other than 0, positions and sizes are scaled to the parent's real
    // nominal size (a frames file written for another atlas size).
    PartialTexture(Texture* parent, int x, int y, int width, int height, int innerX, int innerY, int frameWidth,
                   int frameHeight, int atlasWidth, int atlasHeight);
    ~PartialTexture() override;

    Platform::Texture9* GetDeviceTexture() const override;
    int GetMemoryInUse(const std::string& group) const override;
    bool HasScale() const override;
    void ScalePoint(FPoint& point) const override;
    void ScaleQuad(math::Vector3& c1, math::Vector3& c2, math::Vector3& c3, math::Vector3& c4,
                   FRect& uv) const override;
    void ScaleRects(FRect& rect, FRect& uv) const override;
    void Upload(bool releasePixels) override;
    void Bind(int stage, int mode) override;
    void BindMode2() override;
    void Release() override;
    void Load(const std::string& path) override;
    void SetImage(const Image& image) override;
    void LoadImage(const std::string& name) override;
    void BindAndDraw(const FRect& rect, const FRect& uv) override;
    void BindAndDrawAt(const FPoint& position, int mode) override;
    bool IsTransparentAt(int x, int y) const override;

    Texture* GetParent() const { return _parent; }
    int GetX() const { return _x; }
    int GetWidth() const { return _width; }
    int GetHeight() const { return _height; }
    int GetInnerX() const { return _innerX; }
    int GetFrameWidth() const { return _frameWidth; }
    int GetFrameHeight() const { return _frameHeight; }
    int GetAtlasWidth() const { return _atlasWidth; }
    int GetAtlasHeight() const { return _atlasHeight; }

  private:
    // The stored part in frame coordinates (v from the bottom).
    float Tx0() const;
    float Tx1() const;
    float Ty0() const;
    float Ty1() const;
    float MapU(float u) const;
    float MapV(float v) const;
    // Clips uv to the stored part (moving the rectangle's edges with it) and maps it into the parent.
    void MapUv(FRect& rect, FRect& uv) const;
    bool IsParentCurrent() const;

    Texture* _parent;
    int16_t _x;
    int16_t _y;
    int16_t _width;
    int16_t _height;
    int16_t _innerX;
    int16_t _innerY;
    int16_t _frameWidth;
    int16_t _frameHeight;
    int16_t _atlasWidth;
    int16_t _atlasHeight;
};
} // namespace Render
