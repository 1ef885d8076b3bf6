#pragma once

#include "RecordingDeviceTest.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/ResourceFactory.h"
#include "resources/ResourceRegistry.h"

#include <boost/make_shared.hpp>

#include <string>
#include <vector>

// Makes textures without reading files and records what goes to and from the device, by name.
class RecordingResourceFactory : public ResourceFactory
{
  public:
    TexturePtr CreateTexture(const std::string& path) override
    {
        // The path is noted and set on the texture, but no image is loaded, so tests may name
        // files that do not exist.
        created.push_back(path);
        TexturePtr texture = boost::make_shared<Render::Texture>();
        texture->SetPath(path);
        return texture;
    }
    void UploadTexture(Render::Texture* texture) override { calls.push_back("upload " + texture->GetName()); }
    void ReleaseTexture(Render::Texture* texture) override { calls.push_back("release " + texture->GetName()); }

    std::vector<std::string> created;
    // Uploads and releases share one list, so their relative order can be checked. Names are
    // stored as text and stay readable after the texture is gone.
    std::vector<std::string> calls;
};

// Keeps sample definitions apart from group calls, and plays nothing.
class RecordingSounds final : public Core::ResourceSoundsInterface
{
  public:
    // AddSample fills this by position. Keep the field order equal to its argument list: mode and
    // mix are both int, so swapping them would still compile.
    struct Sample
    {
        std::string id, path, group;
        int mode, mix;
        float volumeFactor;
        int volumeMode;
        float pan;
        bool pausable;
    };
    void AddSample(const std::string& id, const std::string& path, const std::string& group, int mode, int mix,
                   float volumeFactor, int volumeMode, float pan, bool pausable) override
    {
        samples.push_back({id, path, group, mode, mix, volumeFactor, volumeMode, pan, pausable});
    }
    void UploadGroup(const std::string& group) override { calls.push_back("upload " + group); }
    void ReleaseGroup(const std::string& group) override { calls.push_back("release " + group); }

    std::vector<Sample> samples;
    std::vector<std::string> calls;
};

// The global registry emptied, with the recording factory, sounds and device.
class RegistryTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        // Fonts read from descriptions point at the registry's textures: both start and end empty.
        Render::ClearFonts();
        // Emptied before the recorders are installed, so clearing leftovers of an earlier test
        // adds nothing to the factory's or the sounds' lists.
        Registry().Clear();
        SetResourceFactory(&factory);
        Registry().SetSounds(&sounds);
    }
    void TearDown() override
    {
        // The registry is emptied while factory, sounds and recording device are still in place,
        // so calls made during clearing reach live objects. Their pointers are then reset because
        // the objects die with the fixture.
        Render::ClearFonts();
        Registry().Clear();
        Registry().SetSounds(nullptr);
        SetResourceFactory(nullptr);
        RecordingDeviceTest::TearDown();
    }
    static Core::ResourceRegistry& Registry() { return Core::ResourceRegistry::Instance(); }

    void AddTexture(const std::string& id, const std::string& group)
    {
        Registry().AddTexture(id + ".png", id, group, false, false);
    }
    // An unknown id also gives false, so a negative result alone does not show that the texture is
    // registered.
    bool IsUploaded(const std::string& id)
    {
        const auto* entry = Registry().Textures().Find(id);
        return entry && entry->uploaded;
    }
    int TextureCount(const std::string& group) { return Registry().Textures().Count(group); }

    RecordingResourceFactory factory;
    RecordingSounds sounds;
};
