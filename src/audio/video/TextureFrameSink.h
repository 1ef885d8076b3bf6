#pragma once

#include "audio/video/VideoFrameSink.h"

#include <memory>

namespace Render
{
class Texture;
}

// A movie's frame picture in a dynamic 32-bit texture of the device. Owned by its player; main thread.
class TextureFrameSink final : public VideoFrameSink
{
  public:
    TextureFrameSink(int width, int height);
    ~TextureFrameSink() override;

    unsigned char* Lock(int& pitch) override;
    void Unlock() override;
    void Draw(float x, float y, float width, float height) override;
    int GetWidth() const override { return _width; }
    int GetHeight() const override { return _height; }
    Render::Texture* GetTexture() const { return _texture.get(); }

  private:
    int _width;
    int _height;
    std::unique_ptr<Render::Texture> _texture;
};
