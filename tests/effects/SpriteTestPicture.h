#pragma once

#include "Core/math/Vector3.h"
#include "effects/SpritePicture.h"
#include "render/RenderDeviceInterface.h"

#include <map>
#include <string>
#include <vector>

// A picture stand-in for sprite tests: a w x h rectangle with an optional opaque-cell mask,
// drawn as one quad so the recording device sees it and its world matrix.
class TestPicture final : public SpritePicture
{
  public:
    TestPicture(int width, int height) : _width(width), _height(height) {}

    IRect GetBitmapRect() const override { return IRect(0, 0, _width, _height); }
    bool HitTest(const IPoint& p) const override
    {
        if (p.x < 0 || p.y < 0 || p.x >= _width || p.y >= _height)
            return true;
        return !mask.empty() && !mask[size_t(p.y * _width + p.x)];
    }
    void Bind(int stage) override
    {
        ++binds;
        Render::device->BindTexture(nullptr, stage, 0);
    }
    void Draw() override
    {
        ++draws;
        const float w = float(_width), h = float(_height);
        Render::device->DrawQuad(math::Vector3(0, 0, 0), math::Vector3(w, 0, 0), math::Vector3(0, h, 0),
                                 math::Vector3(w, h, 0), 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1, 0, 1);
    }
    void Update(float dt) override { updated += dt; }
    void SetRepeat(bool r) override { repeat = r; }
    bool IsAnimation() const override { return isAnimation; }
    Render::Texture* GetTexture() const override { return texture; }
    // As a picture in a larger image: the texture rectangle shrinks to the share it covers.
    void ScaleRects(FRect&, FRect& uv) const override
    {
        uv.xStart *= uvShareX, uv.xEnd *= uvShareX;
        uv.yStart *= uvShareY, uv.yEnd *= uvShareY;
    }

    std::vector<bool> mask; // row 0 at the bottom; empty: no mask
    int binds = 0;
    int draws = 0;
    float updated = 0.0f;
    bool repeat = false;
    bool isAnimation = false;
    Render::Texture* texture = nullptr; // the registry texture it stands for; none by default
    float uvShareX = 1.0f;
    float uvShareY = 1.0f;

  private:
    int _width;
    int _height;
};

// Installs a picture source of named test pictures for the lifetime of the object.
class TestPictureSource
{
  public:
    TestPictureSource()
    {
        SpritePicture::SetTextureSource([this](const std::string& name) -> SpritePicturePtr {
            auto it = pictures.find(name);
            return it == pictures.end() ? SpritePicturePtr() : it->second;
        });
        SpritePicture::SetAnimationSource([](const TiXmlElement*) -> SpritePicturePtr {
            boost::shared_ptr<TestPicture> p(new TestPicture(32, 16));
            p->isAnimation = true;
            return p;
        });
    }
    ~TestPictureSource()
    {
        SpritePicture::SetTextureSource(nullptr);
        SpritePicture::SetAnimationSource(nullptr);
    }
    boost::shared_ptr<TestPicture> Add(const std::string& name, int width, int height)
    {
        boost::shared_ptr<TestPicture> p(new TestPicture(width, height));
        pictures[name] = p;
        return p;
    }

    std::map<std::string, SpritePicturePtr> pictures;
};
