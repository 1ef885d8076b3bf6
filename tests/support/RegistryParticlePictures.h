/*
 * Lets particle code reach textures through the resource registry. Loading, uploading and
 * releasing go by path to the registry singleton, while size queries, scaling and binding go
 * straight to the texture and accept null.
 */
#pragma once

// Particle pictures from the registry's particle table, as the program's engine gives them: for the
// GL tests that draw the demo data's particle effects.

#include "effects/ParticleResources.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <string>

namespace TestSupport
{
class RegistryParticlePictures final : public ParticleResourcesInterface
{
  public:
    Render::Texture* FindOrCreateTexture(const std::string& path, const std::string& group) override
    {
        return Core::ResourceRegistry::Instance().FindOrCreateTexture(path, group, true);
    }
    void UploadTexture(const std::string& path) override { Core::ResourceRegistry::Instance().UploadTexture(path); }
    void ReleaseTexture(const std::string& path) override { Core::ResourceRegistry::Instance().ReleaseTexture(path); }
    IRect GetBitmapRect(const Render::Texture* texture) const override
    {
        // A null texture gives a default rectangle, so callers can ask before a picture was found.
        return texture ? texture->GetBitmapRect() : IRect();
    }
    IRect GetImageRect(const Render::Texture* texture) const override
    {
        return texture ? texture->GetImageRect() : IRect();
    }
    void ScaleRects(const Render::Texture* texture, FRect& rect, FRect& uv) const override
    {
        // Without a texture both rectangles stay as the caller filled them.
        if (texture)
            texture->ScaleRects(rect, uv);
    }
    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        if (texture)
            texture->Bind(stage, mode);
    }
    // Reports failure for every path and leaves the image untouched, so callers get no raw pixels
    // from here.
    bool LoadImage(const std::string&, ParticleImage&) override { return false; }
    void LoadScreenTick() override {}
};
} // namespace TestSupport
