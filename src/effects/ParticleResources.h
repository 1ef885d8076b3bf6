#pragma once

#include "Core/IRect.h"

#include <cstdint>
#include <string>
#include <vector>

struct FRect;

namespace Render
{
class Texture;
}

// A decoded mask image as the emitter mask reads it: rows in stored order, each width x
// bytesPerPixel bytes.
struct ParticleImage
{
    int width = 0;
    int height = 0;
    int bytesPerPixel = 4;
    std::vector<uint8_t> pixels;
};

// What particle systems need of the resource registry and its textures: particle textures by
// path, their sizes, mask images and the load-screen tick. The program points it at the registry;
// tests at a fake. Main thread.
class ParticleResourcesInterface
{
  public:
    virtual ~ParticleResourcesInterface() = default;
    // Found or registered in the group but not uploaded; null when there is no texture.
    virtual Render::Texture* FindOrCreateTexture(const std::string& path, const std::string& group) = 0;
    virtual void UploadTexture(const std::string& path) = 0;
    virtual void ReleaseTexture(const std::string& path) = 0;
    // The nominal size of the texture, at (0, 0).
    virtual IRect GetBitmapRect(const Render::Texture* texture) const = 0;
    // The size of the decoded image (the frame grid of animated particles).
    virtual IRect GetImageRect(const Render::Texture* texture) const = 0;
    // Scales uv by the real-to-nominal ratios when the texture is padded; rect stays.
    virtual void ScaleRects(const Render::Texture* texture, FRect& rect, FRect& uv) const = 0;
    virtual void BindTexture(Render::Texture* texture, int stage, int mode) = 0;
    // False, logged by the loader, when the image cannot be decoded.
    virtual bool LoadImage(const std::string& path, ParticleImage& image) = 0;
    // One step of the loading screen per particle system read.
    virtual void LoadScreenTick() = 0;
};

// The default knows no textures and no images (every system draws nothing).
ParticleResourcesInterface& GetParticleResources();
// Not owned; null puts the default back.
void SetParticleResources(ParticleResourcesInterface* resources);
