#pragma once

#include "resources/ResourceFactory.h"
#include "resources/TText.h"

#include <boost/thread/recursive_mutex.hpp>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace Render
{
class TextureSheet;
class PartialTexture;
} // namespace Render

namespace Core
{
// The sound side of the registry: samples declared by description files and their groups.
// The program forwards to the audio manager; tests record.
class ResourceSoundsInterface
{
  public:
    virtual ~ResourceSoundsInterface() = default;
    virtual void AddSample(const std::string& id, const std::string& path, const std::string& group, int mode, int mix,
                           float volumeFactor, int volumeMode, float pan, bool pausable) = 0;
    virtual void UploadGroup(const std::string& group) = 0;
    virtual void ReleaseGroup(const std::string& group) = 0;
};

// The engine's one store of named render resources, texts and particle textures, by group.
// Global, built before the application. Every operation takes the registry lock, so the main
// thread and the layer-groups loader thread may use it at once; the factory and the sound side
// are called under that lock. Lock order: registry lock, then the audio lock.
class ResourceRegistry
{
  public:
    // One resource kind: entries by id, the group index and the use counts by group.
    template <class T> class KindTable
    {
      public:
        typedef boost::shared_ptr<T> ObjectPtr;
        typedef void (ResourceFactory::*Operation)(T*);

        struct ResourceEntry
        {
            ObjectPtr object;
            bool uploaded = false;
            std::string path;
            std::string group;
        };

        // The first object of an id stays; the group index gets a pair in every case.
        void Add(const std::string& id, const ObjectPtr& object, const std::string& path, const std::string& group);
        // ERROR "Resource not found. id = " + id and null when missing.
        T* Get(const std::string& id) const;
        ObjectPtr GetPtr(const std::string& id) const;
        bool Has(const std::string& id) const { return _entries.count(id) != 0; }
        const ResourceEntry* Find(const std::string& id) const;
        // Absent counts read as 0 and are created.
        int& Count(const std::string& group) { return _counts[group]; }
        void UploadOne(const std::string& id, Operation upload);
        void ReleaseOne(const std::string& id, Operation release);
        void UploadGroup(const std::string& group, Operation upload);
        void ReleaseGroup(const std::string& group, Operation release);
        const std::map<std::string, ResourceEntry>& Entries() const { return _entries; }
        std::map<std::string, ResourceEntry>& Entries() { return _entries; }

      private:
        std::map<std::string, ResourceEntry> _entries;
        std::multimap<std::string, ResourceEntry*> _groups;
        std::map<std::string, int> _counts;
    };

    struct ParticleTextureEntry
    {
        TexturePtr texture;
        bool uploaded = false;
        std::list<std::string> holdingGroups; // one element per hold
        std::set<std::string> memberGroups;
        std::string path; // the key it was registered under
    };

    ResourceRegistry();
    ~ResourceRegistry();
    ResourceRegistry(const ResourceRegistry&) = delete;
    ResourceRegistry& operator=(const ResourceRegistry&) = delete;

    static ResourceRegistry& Instance();

    // Lookups. A leading "#" is dropped; aliases are followed (a cycle ends the walk).
    Render::Texture* GetTexture(const std::string& name, bool bilinear);
    bool HasTexture(const std::string& name);
    Render::CubeTexture* GetCubeTexture(const std::string& name, bool bilinear);
    Render::ShaderProgram* GetShader(const std::string& name);
    bool HasShader(const std::string& name);
    AnimationPtr GetAnimation(const std::string& name);
    ModelAnimationPtr GetModelAnimation(const std::string& name);
    Render::StreamingAnimation* GetStreamingAnimation(const std::string& name);
    Render::TextureSheet* GetSheet(const std::string& sheetId, const std::string& group);
    Render::TextureSheet* GetSheetByPath(const std::string& framesPath, const std::string& atlasPath,
                                         const std::string& group, int pixelType, bool convert);
    // A new frame texture of the first sheet of the group that has the frame; the caller owns it.
    TexturePtr FindSheetFrame(const std::string& frameName, const std::string& group);
    const TText& GetText(const std::string& id);
    TTextPtr GetTextPtr(const std::string& id);
    bool IsTextExists(const std::string& id);
    int64_t GetMemoryInUse(const std::string& group);
    int64_t GetStreamingAnimationMemoryInUse(const std::string& group);

    // Registration and residency.
    void AddTexture(const std::string& path, const std::string& id, const std::string& group, bool upload,
                    bool hitMask);
    void RegisterTexture(const std::string& id, const TexturePtr& texture, const std::string& path,
                         const std::string& group);
    void AddAlias(const std::string& alias, const std::string& target);
    void UploadGroup(const std::string& group);
    void ReleaseGroup(const std::string& group);
    void AutoUploadGroup(const std::string& group);
    void AutoReleaseGroup(const std::string& group);
    void UploadResource(const std::string& id);
    void ReleaseResource(const std::string& id);
    void AddText(const std::string& id, const TText& text);
    void ClearTexts();
    void RegisterText(TText* text);
    void UnregisterText(TText* text);
    std::vector<TText*> LiveTexts();
    // Every live text drops its cached values and is laid out again before its next use.
    void InvalidateTextLayouts();
    void DestroyResources();

    // Particle textures, by path.
    Render::Texture* FindOrCreateTexture(const std::string& path, const std::string& group, bool bilinear);
    void RegisterParticleTexture(const std::string& path, const TexturePtr& texture, const std::string& group);
    Render::Texture* GetParticleTexture(const std::string& path);
    void HoldParticleTexture(ParticleTextureEntry& entry, const std::string& group);
    void UnholdParticleTexture(ParticleTextureEntry& entry, const std::string& group);
    void UploadParticleGroup(const std::string& group);
    void ReleaseParticleGroup(const std::string& group);
    void UploadTexture(const std::string& path);
    void ReleaseTexture(const std::string& path);
    int64_t GetParticleTextureMemory(const std::string& group);
    // Writes the groups and their texture paths; false when the file cannot be written.
    bool SaveParticleGroups(const std::string& fileName = "ParticleGroups.xml");
    const ParticleTextureEntry* FindParticleTexture(const std::string& path);

    // Description files (registered resources of every kind, sheets, fonts, sounds).
    void LoadDescriptionFile(const std::string& path);
    // Text tables: true when a table was read.
    bool LoadTextTableOds(const std::string& path, bool reload);
    bool LoadTextTableXml(const std::string& path, bool reload);

    // The sound side; null restores the audio manager.
    void SetSounds(ResourceSoundsInterface* sounds);
    // Called once per element read and per text table; the application advances its load screen.
    void SetLoadScreenTick(const std::function<void()>& tick);
    int GetLoadScreenTicks() const { return _ticks; }

    // Tables, for the loaders of this library and for tests; hold Lock() while using them.
    boost::recursive_mutex& Lock() { return _lock; }
    KindTable<Render::Texture>& Textures() { return _textures; }
    KindTable<Render::VolumeTexture>& VolumeTextures() { return _volumeTextures; }
    KindTable<Render::CubeTexture>& CubeTextures() { return _cubeTextures; }
    KindTable<Render::ShaderProgram>& Shaders() { return _shaders; }
    KindTable<Render::Animation>& Animations() { return _animations; }
    KindTable<Render::StreamingAnimation>& StreamingAnimations() { return _streamingAnimations; }
    KindTable<Render::ModelAnimation>& ModelAnimations() { return _modelAnimations; }
    // Empties every table; tests start from a fresh registry this way.
    void Clear();

  private:
    typedef boost::shared_ptr<Render::TextureSheet> SheetPtr;

    typedef rapidxml::xml_node<char> Section;

    void ReadFontsSection(Section* section);
    void ReadSheetsSection(Section* section);
    void ReadTexturesSection(Section* section);
    void ReadTextures2DSection(Section* section);
    void ReadTextures3DSection(Section* section);
    void ReadTexturesCubeSection(Section* section);
    void ReadAnimationsSection(Section* section);
    void ReadStreamingAnimationsSection(Section* section);
    void ReadModelAnimationsSection(Section* section);
    void ReadShadersSection(Section* section);
    void ReadSoundsSection(Section* section);
    void ReadTextureElements(Section* section, const char* elementName, bool is2D);
    void StoreTextRow(const std::string& id, const std::string& text, const std::string& style, bool reload);
    Render::Texture* GetTextureLocked(const std::string& name, bool bilinear);
    bool HasSheetFrame(const std::string& group, const std::string& frameName);
    void Tick();
    ResourceSoundsInterface& Sounds();

    mutable boost::recursive_mutex _lock;
    KindTable<Render::Texture> _textures;
    KindTable<Render::VolumeTexture> _volumeTextures;
    KindTable<Render::CubeTexture> _cubeTextures;
    KindTable<Render::ShaderProgram> _shaders;
    KindTable<Render::Animation> _animations;
    KindTable<Render::StreamingAnimation> _streamingAnimations;
    KindTable<Render::ModelAnimation> _modelAnimations;
    std::map<std::string, std::string> _aliases;
    // Groups uploaded by UploadGroup and not released by ReleaseGroup since: each holds one use.
    std::set<std::string> _forcedGroups;
    std::map<std::string, ParticleTextureEntry> _particleTextures;
    std::multimap<std::string, ParticleTextureEntry*> _particleGroups;
    std::map<std::string, TexturePtr> _onDemandTextures;
    std::map<std::string, std::vector<SheetPtr>> _sheetsByGroup;
    std::map<std::string, SheetPtr> _sheetCache;
    std::map<std::string, TTextPtr> _texts;
    TText _emptyText;
    std::vector<TText*> _liveTexts;
    ResourceSoundsInterface* _sounds = nullptr;
    std::function<void()> _tick;
    int _ticks = 0;
};
} // namespace Core
