#pragma once

#include "gui/EffectBase.h"

#include <string>
#include <vector>

class ParticleEffect;

// What the loaders share: the group new systems take, the version of the file being read (the
// kind of its systems) and the text of the last failed version check.
struct EffectLoadingState
{
    std::string group = "Common";
    int version = 2;
    std::string lastError;
};

EffectLoadingState& EffectLoading();

// The one library of prototype effects, loaded and unloaded by resource group, in load order.
// Names are kept unique by the loaders; lookups take the first match. Main thread.
class EffectLibrary
{
  public:
    EffectLibrary() = default;
    EffectLibrary(const EffectLibrary&) = delete;
    EffectLibrary& operator=(const EffectLibrary&) = delete;
    ~EffectLibrary();

    static EffectLibrary& Instance();

    // The ".pbi" companion of the path when it exists, else the XML file itself.
    bool LoadFile(const std::string& path, const std::string& group);
    bool LoadXml(const std::string& path, const std::string& group);
    bool LoadBinary(const std::string& path, const std::string& group);
    // Reads a binary file whose effects replace prototypes of the same name in place.
    bool LoadBinaryInto(const std::string& path, const std::string& group);

    ParticleEffect* FindEffect(const std::string& name) const;
    ParticleEffect* GetEffect(const std::string& name) const { return FindEffect(name); }
    void UploadEffect(const std::string& name);
    void ReleaseEffect(const std::string& name);
    void UnloadGroup(const std::string& group);
    void Clear();

    const std::vector<ParticleEffect*>& Effects() const { return _effects; }

  private:
    // Reads every effect record of a binary file; false (logged) when the file is cut short.
    bool ReadBinaryFile(const std::string& path, const std::string& group, bool refuseDuplicates,
                        std::vector<ParticleEffect*>& out);

    std::vector<ParticleEffect*> _effects;
};

bool IsSupportedEffectsVersion(int version);
// EffectLibrary::Instance().LoadBinaryInto.
bool LoadEffectsBinaryInto(const std::string& path, const std::string& group);

// Running copies of the library's prototypes for the effect holders, drawn through particle
// batches.
class EffectLibrarySource final : public EffectSourceInterface
{
  public:
    std::unique_ptr<EffectBase> CreateEffect(const std::string& name) override;
    boost::shared_ptr<EffectBatch> CreateBatch() override;
};

// Points the effect holders at the library (start-up).
void InstallEffectLibrarySource();
