/*
 * Gives particle code its access to textures and images through one replaceable pointer. Until a
 * provider is set, an empty default answers: it finds no texture, loads no image and leaves
 * rectangles alone, but still passes texture binding to the render device.
 */
#include "effects/ParticleResources.h"

#include "Core/FRect.h"
#include "Core/Log.h"
#include "render/RenderDeviceInterface.h"

namespace
{
class NullParticleResources final : public ParticleResourcesInterface
{
  public:
    Render::Texture* FindOrCreateTexture(const std::string&, const std::string&) override { return nullptr; }
    void UploadTexture(const std::string&) override {}
    void ReleaseTexture(const std::string&) override {}
    IRect GetBitmapRect(const Render::Texture*) const override { return IRect(); }
    IRect GetImageRect(const Render::Texture*) const override { return IRect(); }
    void ScaleRects(const Render::Texture*, FRect&, FRect&) const override {}
    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        if (Render::device)
            Render::device->BindTexture(texture, stage, mode);
    }
    bool LoadImage(const std::string& path, ParticleImage&) override
    {
        LogWarning("Image file " + path + " not found");
        return false;
    }
    void LoadScreenTick() override {}
};

NullParticleResources nullResources;
ParticleResourcesInterface* current = &nullResources;
} // namespace

ParticleResourcesInterface& GetParticleResources()
{
    return *current;
}

// The pointer is never null, so callers need no check. The object passed in must outlive its use
// here, or be replaced by null first.
void SetParticleResources(ParticleResourcesInterface* resources)
{
    current = resources ? resources : &nullResources;
}
