#pragma once

#include "Core/FRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{
class Texture9;
}

namespace Render
{

// Decoded picture as the device uploads it: rows bottom first, each width x bytesPerPixel bytes,
// in the little-endian layout of the pixel type (32-bit: blue, green, red, alpha).
struct Image
{
    uint16_t width = 0;
    uint16_t height = 0;
    int bytesPerPixel = 4;
    bool hasAlpha = true;
    int pixelType = 1;
    uint32_t compressedFormat = 0; // FOURCC "DXT1", "DXT3", "DXT5" or 0
    int mipCount = 0;
    std::vector<uint8_t> pixels;
};

// The device-side handle of a texture: the fields the render device reads and writes. The full
// texture (files, scaling, drawing) builds on this. Main thread; the uploader between
// AcquireContext and ReleaseContext.
class Texture
{
public:
    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    virtual ~Texture();

    // Loads the image from the path (empty: the stored path). The handle has nothing to read.
    virtual bool Load(const std::string& path);
    virtual void Upload(bool force);
    virtual void Release();
    virtual bool HasScale() const;
    virtual void ScaleRects(FRect* rect, FRect* uv);

    bool bound = false;
    bool uploaded = false;
    bool bilinear = true;
    bool clamp = true;
    bool modulate = true;
    bool dynamic = false;
    bool filled = false;
    Platform::Texture9* deviceTexture = nullptr;
    uint16_t realWidth = 0;
    uint16_t realHeight = 0;
    int mipmaps = 1;
    Image image;
};

} // namespace Render
