/*
 * Lets effect code run without a real device or image files. Particle code asks
 * FakeParticleResources for textures and images; it answers from maps the test fills and logs
 * lookups, uploads and releases for later checks. Texture binds go on to the global device, so
 * they appear in the same record as the draw calls. EffectsFixture installs both globals for a
 * test and removes them afterwards.
 */
#pragma once

#include "Core/FRect.h"
#include "effects/ParticleQuadBuffer.h"
#include "effects/ParticleResources.h"
#include "render/Texture.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace EffectsTest
{
// Particle textures by path, each with a nominal size, and mask images by path.
class FakeParticleResources final : public ParticleResourcesInterface
{
  public:
    struct Entry
    {
        std::unique_ptr<Render::Texture> texture;
        IRect size;
    };

    Render::Texture* AddTexture(const std::string& path, int width, int height)
    {
        Entry& entry = textures[path];
        // Adding a path again frees its old texture, so pointers returned for it earlier become
        // invalid. The map keeps ownership of the new one.
        entry.texture.reset(new Render::Texture);
        entry.size = IRect(0, 0, width, height);
        return entry.texture.get();
    }

    // Creates nothing: a path that was not added gives null. The lookup is logged as "path@group"
    // either way, but the group plays no part in the search.
    Render::Texture* FindOrCreateTexture(const std::string& path, const std::string& group) override
    {
        lookups.push_back(path + "@" + group);
        std::map<std::string, Entry>::iterator it = textures.find(path);
        return it == textures.end() ? nullptr : it->second.texture.get();
    }
    void UploadTexture(const std::string& path) override { uploads.push_back(path); }
    void ReleaseTexture(const std::string& path) override { releases.push_back(path); }
    IRect GetBitmapRect(const Render::Texture* texture) const override { return SizeOf(texture); }
    IRect GetImageRect(const Render::Texture* texture) const override { return SizeOf(texture); }
    void ScaleRects(const Render::Texture*, FRect&, FRect&) const override {}
    void BindTexture(Render::Texture* texture, int stage, int mode) override
    {
        if (Render::device)
            Render::device->BindTexture(texture, stage, mode);
    }
    bool LoadImage(const std::string& path, ParticleImage& image) override
    {
        std::map<std::string, ParticleImage>::iterator it = images.find(path);
        // On a miss the caller's image is left as it was.
        if (it == images.end())
            return false;
        image = it->second;
        return true;
    }
    void LoadScreenTick() override { ++ticks; }

    std::map<std::string, Entry> textures;
    std::map<std::string, ParticleImage> images;
    std::vector<std::string> lookups, uploads, releases;
    int ticks = 0;

  private:
    IRect SizeOf(const Render::Texture* texture) const
    {
        // Finds the entry by the texture's address. A texture that is not in the map gets a
        // default rectangle.
        for (const auto& pair : textures)
            if (pair.second.texture.get() == texture)
                return pair.second.size;
        return IRect();
    }
};

// A recording device and fake particle resources for the test's life; the shared quad buffer
// is made on the recording device and freed with it.
class EffectsFixture : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Render::device = &device;
        SetParticleResources(&resources);
    }
    void TearDown() override
    {
        // Goes first because the buffer belongs to the device that is unset below.
        Render::ReleaseQuadBatchBuffer();
        SetParticleResources(nullptr);
        Render::device = nullptr;
    }

    size_t CountCalls(const std::string& name) const
    {
        size_t n = 0;
        for (const auto& call : device.Calls())
            n += call.name == name;
        return n;
    }

    TestSupport::RecordingRenderDevice device;
    FakeParticleResources resources;
};
} // namespace EffectsTest
