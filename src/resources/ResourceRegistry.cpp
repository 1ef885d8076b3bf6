/*
 * Keeps the loaded resources by id, one KindTable per kind, and decides when they go to the device
 * and come off it. Entries are registered first and linked to groups; uploading then works by
 * group, either counted through AutoUploadGroup and AutoReleaseGroup or forced through UploadGroup
 * and ReleaseGroup, with the resource factory doing the device work. Particle textures sit in
 * their own table and are kept uploaded by a list of holding groups instead of a count. Textures
 * asked for by an unknown name are made on demand, uploaded directly and cached.
 */
#include "resources/ResourceRegistry.h"

#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "audio/AudioManager.h"
#include "resources/RegistrySceneResources.h"
#include "resources/TextureSheet.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <boost/thread/locks.hpp>

#include <thread>

namespace Core
{
namespace
{
// The mutex is recursive because locked methods call other locked ones: UploadGroup takes it, then
// UploadParticleGroup and HoldParticleTexture take it again on the same thread. A plain mutex
// would deadlock there.
typedef boost::lock_guard<boost::recursive_mutex> Guard;

const char* const PARTICLES_GROUP = "Particles";
const char* const COMMON_GROUP = "Common";
const char* const NO_LOAD_GROUP = "NoLoadGroup";

class AudioManagerSounds final : public ResourceSoundsInterface
{
  public:
    void AddSample(const std::string& id, const std::string& path, const std::string& group, int mode, int mix,
                   float volumeFactor, int volumeMode, float pan, bool pausable) override
    {
        MM::AudioManager::Instance().AddSample(id, path, group, mode, mix, volumeFactor, volumeMode, pan, pausable);
    }
    void UploadGroup(const std::string& group) override { MM::AudioManager::Instance().UploadGroup(group); }
    void ReleaseGroup(const std::string& group) override { MM::AudioManager::Instance().ReleaseGroup(group); }
};

std::string DropHash(const std::string& name)
{
    return (!name.empty() && name[0] == '#') ? name.substr(1) : name;
}
} // namespace

// The first registration of an id wins: a second Add keeps the old object, path and group and only
// adds a group link. An id added for group A and again for group B is therefore uploaded with
// either group, while its entry still names A, the group that the memory totals go by.
template <class T>
void ResourceRegistry::KindTable<T>::Add(const std::string& id, const ObjectPtr& object, const std::string& path,
                                         const std::string& group)
{
    auto inserted = _entries.emplace(id, ResourceEntry());
    if (inserted.second)
    {
        inserted.first->second.object = object;
        inserted.first->second.path = path;
        inserted.first->second.group = group;
    }
    // The link is a raw pointer into _entries, so the entry must stay at its address for as long
    // as the link exists; the container has to keep its elements in place, as std::map does.
    _groups.emplace(group, &inserted.first->second);
}

// Logs an error for an unknown id, so code that only probes should use Has or Find. The result
// does not own the object, and it is null for a texture that DestroyResources has emptied.
template <class T> T* ResourceRegistry::KindTable<T>::Get(const std::string& id) const
{
    auto found = _entries.find(id);
    if (found == _entries.end())
    {
        WriteError("Resource not found. id = " + id);
        return nullptr;
    }
    return found->second.object.get();
}

template <class T>
typename ResourceRegistry::KindTable<T>::ObjectPtr ResourceRegistry::KindTable<T>::GetPtr(const std::string& id) const
{
    auto found = _entries.find(id);
    if (found == _entries.end())
    {
        WriteError("Resource not found. id = " + id);
        return ObjectPtr();
    }
    return found->second.object;
}

template <class T>
const typename ResourceRegistry::KindTable<T>::ResourceEntry*
ResourceRegistry::KindTable<T>::Find(const std::string& id) const
{
    auto found = _entries.find(id);
    return found == _entries.end() ? nullptr : &found->second;
}

// Does nothing for an unknown id or an entry already uploaded. The flag belongs to the entry and
// not to a group, so a resource linked to two groups is not sent to the device a second time.
template <class T> void ResourceRegistry::KindTable<T>::UploadOne(const std::string& id, Operation upload)
{
    auto found = _entries.find(id);
    if (found != _entries.end() && !found->second.uploaded)
    {
        found->second.uploaded = true;
        (GetResourceFactory().*upload)(found->second.object.get());
    }
}

template <class T> void ResourceRegistry::KindTable<T>::ReleaseOne(const std::string& id, Operation release)
{
    auto found = _entries.find(id);
    if (found != _entries.end() && found->second.uploaded)
    {
        found->second.uploaded = false;
        (GetResourceFactory().*release)(found->second.object.get());
    }
}

template <class T> void ResourceRegistry::KindTable<T>::UploadGroup(const std::string& group, Operation upload)
{
    auto range = _groups.equal_range(group);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (!it->second->uploaded)
        {
            it->second->uploaded = true;
            (GetResourceFactory().*upload)(it->second->object.get());
        }
    }
}

template <class T> void ResourceRegistry::KindTable<T>::ReleaseGroup(const std::string& group, Operation release)
{
    auto range = _groups.equal_range(group);
    for (auto it = range.first; it != range.second; ++it)
    {
        if (it->second->uploaded)
        {
            it->second->uploaded = false;
            (GetResourceFactory().*release)(it->second->object.get());
        }
    }
}

// The member templates are defined in this source file, so a kind needs its explicit instantiation
// here before other source files can link against its table. A new resource kind needs a line of
// its own.
template class ResourceRegistry::KindTable<Render::Texture>;
template class ResourceRegistry::KindTable<Render::VolumeTexture>;
template class ResourceRegistry::KindTable<Render::CubeTexture>;
template class ResourceRegistry::KindTable<Render::ShaderProgram>;
template class ResourceRegistry::KindTable<Render::Animation>;
template class ResourceRegistry::KindTable<Render::StreamingAnimation>;
template class ResourceRegistry::KindTable<Render::ModelAnimation>;

ResourceRegistry::ResourceRegistry() = default;

// The table's live texts leave the live-text list as they go, so the list must outlive them.
ResourceRegistry::~ResourceRegistry()
{
    _texts.clear();
}

// Function statics give one registry, built on first use with thread-safe initialisation.
// sceneResources is built after the registry it refers to and is therefore destroyed before it.
ResourceRegistry& ResourceRegistry::Instance()
{
    static ResourceRegistry registry;
    // The scene finds its textures and "SkinningDefault" here from the first use on.
    static RegistrySceneResources sceneResources(registry);
    static bool isInstalled = (SceneGraph::SetSceneResources(&sceneResources), true);
    (void)isInstalled;
    return registry;
}

ResourceSoundsInterface& ResourceRegistry::Sounds()
{
    static AudioManagerSounds audioManagerSounds;
    return _sounds ? *_sounds : audioManagerSounds;
}

void ResourceRegistry::SetSounds(ResourceSoundsInterface* sounds)
{
    Guard guard(_lock);
    _sounds = sounds;
}

void ResourceRegistry::SetLoadScreenTick(const std::function<void()>& tick)
{
    Guard guard(_lock);
    _tick = tick;
}

void ResourceRegistry::Tick()
{
    ++_ticks;
    if (_tick)
    {
        _tick();
    }
}

// Drops the registered resources and texts but keeps the sound interface and the load screen
// callback. The factory's release functions are not called; the tables just let go of their shared
// pointers, and an object held elsewhere lives on. Raw pointers from the getters must not be used
// after this.
void ResourceRegistry::Clear()
{
    Guard guard(_lock);
    _textures = KindTable<Render::Texture>();
    _volumeTextures = KindTable<Render::VolumeTexture>();
    _cubeTextures = KindTable<Render::CubeTexture>();
    _shaders = KindTable<Render::ShaderProgram>();
    _animations = KindTable<Render::Animation>();
    _streamingAnimations = KindTable<Render::StreamingAnimation>();
    _modelAnimations = KindTable<Render::ModelAnimation>();
    _aliases.clear();
    _forcedGroups.clear();
    // _particleGroups points into _particleTextures, so the links go before the entries.
    _particleGroups.clear();
    _particleTextures.clear();
    _onDemandTextures.clear();
    _sheetsByGroup.clear();
    _sheetCache.clear();
    _texts.clear();
    _liveTexts.clear();
    _ticks = 0;
}

Render::Texture* ResourceRegistry::GetTexture(const std::string& name, bool bilinear)
{
    Guard guard(_lock);
    return GetTextureLocked(name, bilinear);
}

// Searches in four steps: the registered textures, following aliases; the on-demand cache; the
// sheets of the Particles group; and last a new texture made with the name as its path. An unknown
// name is thus no error here: a texture is made for it once and then cached. The caller must hold
// the lock, and the registry keeps ownership of the result.
Render::Texture* ResourceRegistry::GetTextureLocked(const std::string& requested, bool bilinear)
{
    const std::string name = DropHash(requested);
    // Aliases may name aliases; a chain that comes back to a name it passed ends the walk, and
    // the name is then looked up past the alias map.
    std::string current = name;
    // With a naming b and b naming a, the walk for "a" visits a, then b, sees that a was passed,
    // warns and stops at b, which is the name used for the lookups below.
    std::set<std::string> visited;
    while (true)
    {
        auto texture = _textures.Entries().find(current);
        if (texture != _textures.Entries().end())
        {
            if (bilinear)
            {
                TextureOps::SetFilter(texture->second.object.get(), true);
            }
            return texture->second.object.get();
        }
        auto alias = _aliases.find(current);
        if (alias == _aliases.end())
        {
            break;
        }
        visited.insert(current);
        if (visited.count(alias->second))
        {
            LogWarning("Texture alias \"" + name + "\" leads back to \"" + alias->second + "\"");
            break;
        }
        current = alias->second;
    }

    auto onDemand = _onDemandTextures.find(current);
    if (onDemand != _onDemandTextures.end())
    {
        return onDemand->second.get();
    }
    TexturePtr made;
    auto particles = _sheetsByGroup.find(PARTICLES_GROUP);
    if (particles != _sheetsByGroup.end())
    {
        const std::string frameName = RemoveExtension(current);
        for (const SheetPtr& sheet : particles->second)
        {
            if (sheet->HasFrame(frameName))
            {
                made = sheet->GetFrameTexture(frameName);
                break;
            }
        }
    }
    if (!made)
    {
        made = TextureOps::MakeFromPath(current);
    }
    if (made)
    {
        TextureOps::UploadDroppingPixels(made.get());
        if (bilinear)
        {
            TextureOps::SetFilter(made.get(), true);
        }
    }
    // Stored under the resolved name and not the requested one, so different aliases of one
    // unregistered texture share a single object.
    _onDemandTextures[current] = made;
    return made.get();
}

// Asks without making anything, unlike GetTexture, which creates a texture for an unknown name. An
// alias counts by itself; its target is not looked at.
bool ResourceRegistry::HasTexture(const std::string& requested)
{
    Guard guard(_lock);
    const std::string name = DropHash(requested);
    if (_textures.Has(name) || _aliases.count(name) || _onDemandTextures.count(name))
    {
        return true;
    }
    return HasSheetFrame(PARTICLES_GROUP, RemoveExtension(name));
}

bool ResourceRegistry::HasSheetFrame(const std::string& group, const std::string& frameName)
{
    auto sheets = _sheetsByGroup.find(group);
    if (sheets == _sheetsByGroup.end())
    {
        return false;
    }
    for (const SheetPtr& sheet : sheets->second)
    {
        if (sheet->HasFrame(frameName))
        {
            return true;
        }
    }
    return false;
}

Render::CubeTexture* ResourceRegistry::GetCubeTexture(const std::string& name, bool bilinear)
{
    Guard guard(_lock);
    Render::CubeTexture* cube = nullptr;
    // Has is asked first because Get logs an error: "#sky" is tried as written and then as "sky",
    // and only the second try logs a miss. A missing name without '#' gives null and no log line.
    if (_cubeTextures.Has(name))
    {
        cube = _cubeTextures.Get(name);
    }
    else if (!name.empty() && name[0] == '#')
    {
        cube = _cubeTextures.Get(name.substr(1));
    }
    if (cube && bilinear)
    {
        TextureOps::SetCubeFilter(cube, true);
    }
    return cube;
}

Render::ShaderProgram* ResourceRegistry::GetShader(const std::string& name)
{
    Guard guard(_lock);
    return _shaders.Get(name);
}

bool ResourceRegistry::HasShader(const std::string& name)
{
    Guard guard(_lock);
    return _shaders.Has(name);
}

// The registered animation serves as a template: each successful call returns a clone, and an
// unknown name is logged by Get and gives an empty pointer. GetModelAnimation works the same way,
// while GetStreamingAnimation hands out the registered object itself.
AnimationPtr ResourceRegistry::GetAnimation(const std::string& name)
{
    Guard guard(_lock);
    Render::Animation* animation = _animations.Get(name);
    return animation ? TextureOps::CloneAnimation(animation) : AnimationPtr();
}

ModelAnimationPtr ResourceRegistry::GetModelAnimation(const std::string& name)
{
    Guard guard(_lock);
    Render::ModelAnimation* animation = _modelAnimations.Get(name);
    return animation ? TextureOps::CloneModelAnimation(animation) : ModelAnimationPtr();
}

Render::StreamingAnimation* ResourceRegistry::GetStreamingAnimation(const std::string& name)
{
    Guard guard(_lock);
    return _streamingAnimations.Get(name);
}

Render::TextureSheet* ResourceRegistry::GetSheet(const std::string& sheetId, const std::string& group)
{
    Guard guard(_lock);
    auto sheets = _sheetsByGroup.find(group);
    if (sheets == _sheetsByGroup.end())
    {
        return nullptr;
    }
    for (const SheetPtr& sheet : sheets->second)
    {
        if (sheet->GetId() == sheetId)
        {
            return sheet.get();
        }
    }
    return nullptr;
}

// The cache is keyed by framesPath alone, so the atlas path, group and pixel settings matter only
// on the first call for a path; later calls get that same sheet. This method stores it in
// _sheetCache and not in _sheetsByGroup, where GetSheet and FindSheetFrame look.
Render::TextureSheet* ResourceRegistry::GetSheetByPath(const std::string& framesPath, const std::string& atlasPath,
                                                       const std::string& group, int pixelType, bool convert)
{
    Guard guard(_lock);
    auto cached = _sheetCache.find(framesPath);
    if (cached != _sheetCache.end())
    {
        return cached->second.get();
    }
    SheetPtr sheet(Render::TextureSheet::Create(framesPath, atlasPath, group, true, pixelType, convert));
    _sheetCache[framesPath] = sheet;
    return sheet.get();
}

// Sheets are tried in stored order and the first with the frame wins. The index operator makes an
// empty list for an unknown group, so the loop does not run and the result is empty.
TexturePtr ResourceRegistry::FindSheetFrame(const std::string& frameName, const std::string& group)
{
    Guard guard(_lock);
    for (const SheetPtr& sheet : _sheetsByGroup[group])
    {
        if (sheet->HasFrame(frameName))
        {
            return sheet->GetFrameTexture(frameName);
        }
    }
    return TexturePtr();
}

// An unknown id gives the shared _emptyText and no log line. The reference is good only while the
// text is owned: AddText with the same id or ClearTexts makes the table let go of it. Code that
// keeps a text longer should take GetTextPtr, which shares ownership.
const TText& ResourceRegistry::GetText(const std::string& id)
{
    Guard guard(_lock);
    auto found = _texts.find(id);
    return found == _texts.end() ? _emptyText : *found->second;
}

TTextPtr ResourceRegistry::GetTextPtr(const std::string& id)
{
    Guard guard(_lock);
    auto found = _texts.find(id);
    return found == _texts.end() ? TTextPtr() : found->second;
}

bool ResourceRegistry::IsTextExists(const std::string& id)
{
    Guard guard(_lock);
    return _texts.count(id) != 0;
}

// An empty group means all groups. Registered entries count under the group of their first
// registration, particle textures under each group they are members of, so adding up two groups
// can count one particle texture twice, while the call with an empty group counts it once.
// Streaming animations have their own total in GetStreamingAnimationMemoryInUse.
int64_t ResourceRegistry::GetMemoryInUse(const std::string& group)
{
    Guard guard(_lock);
    int64_t total = 0;
    for (const auto& entry : _textures.Entries())
    {
        if (group.empty() || entry.second.group == group)
        {
            total += TextureOps::Memory(entry.second.object.get(), "");
        }
    }
    total += GetParticleTextureMemory(group);
    for (const auto& entry : _volumeTextures.Entries())
    {
        if (group.empty() || entry.second.group == group)
        {
            total += TextureOps::VolumeMemory(entry.second.object.get());
        }
    }
    for (const auto& entry : _cubeTextures.Entries())
    {
        if (group.empty() || entry.second.group == group)
        {
            total += TextureOps::CubeMemory(entry.second.object.get());
        }
    }
    for (const auto& onDemand : _onDemandTextures)
    {
        total += TextureOps::Memory(onDemand.second.get(), group);
    }
    return total;
}

int64_t ResourceRegistry::GetStreamingAnimationMemoryInUse(const std::string& group)
{
    Guard guard(_lock);
    int64_t total = 0;
    for (const auto& entry : _streamingAnimations.Entries())
    {
        if (group.empty() || entry.second.group == group)
        {
            total += TextureOps::StreamingMemory(entry.second.object.get());
        }
    }
    return total;
}

void ResourceRegistry::AddTexture(const std::string& path, const std::string& id, const std::string& group, bool upload,
                                  bool hitMask)
{
    {
        Guard guard(_lock);
        TexturePtr texture = GetResourceFactory().CreateTexture(path);
        if (texture)
        {
            TextureOps::SetNameAndGroup(texture.get(), id, group);
            if (hitMask)
            {
                TextureOps::SetHitMask(texture.get(), true, 1);
            }
            _textures.Add(id, texture, path, group);
            // A texture that joins a group already in use has missed the group's upload, so it is
            // uploaded at once: with a count of 2 it goes straight to the device, with a count of
            // 0 and upload false it waits for the group.
            if (upload || _textures.Count(group) > 0)
            {
                _textures.UploadOne(id, &ResourceFactory::UploadTexture);
            }
        }
    }
    // The inner block has released the lock by now, so a thread waiting for the registry can take
    // it between two additions.
    std::this_thread::yield();
}

void ResourceRegistry::RegisterTexture(const std::string& id, const TexturePtr& texture, const std::string& path,
                                       const std::string& group)
{
    Guard guard(_lock);
    _textures.Add(id, texture, path, group);
}

void ResourceRegistry::AddAlias(const std::string& alias, const std::string& target)
{
    Guard guard(_lock);
    _aliases.emplace(alias, target);
}

// Forced upload: sends the group's resources to the device whatever the counts say, where
// AutoUploadGroup may only add a use. The entry flags keep resources that are already there from
// being sent again.
void ResourceRegistry::UploadGroup(const std::string& group)
{
    Guard guard(_lock);
    ResourceFactory& factory = GetResourceFactory();
    factory.BeginGroupUpload(group);
    UploadParticleGroup(group);
    _textures.UploadGroup(group, &ResourceFactory::UploadTexture);
    _volumeTextures.UploadGroup(group, &ResourceFactory::UploadVolumeTexture);
    _cubeTextures.UploadGroup(group, &ResourceFactory::UploadCubeTexture);
    _streamingAnimations.UploadGroup(group, &ResourceFactory::UploadStreamingAnimation);
    _modelAnimations.UploadGroup(group, &ResourceFactory::UploadModelAnimation);
    _shaders.UploadGroup(group, &ResourceFactory::UploadShader);
    Sounds().UploadGroup(group);
    // The first forced upload is one use of the group, as a layer's is, held until the forced
    // release: the layers that list the group and come and go may not release what the rest of
    // the game still draws and hit-tests. A second forced upload adds no second use.
    const bool firstHold = _forcedGroups.insert(group).second;
    // Two layers using the group give a count of 2: the first forced call makes it 3, and a second
    // leaves it at 3. A count of 0 becomes 1 either way. The kinds count separately, so all six
    // counts are adjusted.
    for (int* count : {&_textures.Count(group), &_volumeTextures.Count(group), &_cubeTextures.Count(group),
                       &_streamingAnimations.Count(group), &_modelAnimations.Count(group), &_shaders.Count(group)})
    {
        if (*count <= 0)
        {
            *count = 1;
        }
        else if (firstHold)
        {
            ++*count;
        }
    }
    factory.EndGroupUpload();
    WriteDebugMessage("Uploaded group: " + group);
}

void ResourceRegistry::ReleaseGroup(const std::string& group)
{
    Guard guard(_lock);
    _textures.ReleaseGroup(group, &ResourceFactory::ReleaseTexture);
    ReleaseParticleGroup(group);
    _textures.Count(group) = 0;
    _volumeTextures.ReleaseGroup(group, &ResourceFactory::ReleaseVolumeTexture);
    _volumeTextures.Count(group) = 0;
    _cubeTextures.ReleaseGroup(group, &ResourceFactory::ReleaseCubeTexture);
    _cubeTextures.Count(group) = 0;
    _streamingAnimations.ReleaseGroup(group, &ResourceFactory::ReleaseStreamingAnimation);
    _streamingAnimations.Count(group) = 0;
    _modelAnimations.ReleaseGroup(group, &ResourceFactory::ReleaseModelAnimation);
    _modelAnimations.Count(group) = 0;
    _shaders.ReleaseGroup(group, &ResourceFactory::ReleaseShader);
    _shaders.Count(group) = 0;
    Sounds().ReleaseGroup(group);
    // Forgetting the group lets the next UploadGroup take a new forced use.
    _forcedGroups.erase(group);
    WriteDebugMessage("Released group: " + group);
}

namespace
{
// Only the first use uploads: the count goes from 0 to 1 with an upload, then from 1 to 2 without
// one. It is raised even when the table has nothing in the group.
template <class Table, class Operation> void CountedUpload(Table& table, const std::string& group, Operation upload)
{
    int& count = table.Count(group);
    if (count > 0)
    {
        ++count;
    }
    else
    {
        table.UploadGroup(group, upload);
        table.Count(group) = 1;
    }
}

// The last use releases: 3 becomes 2 with no device work, 1 becomes 0 with a release. A call at 0
// also takes the second branch and leaves the count at 0, so extra releases do not push it below
// zero.
template <class Table, class Operation> void CountedRelease(Table& table, const std::string& group, Operation release)
{
    int& count = table.Count(group);
    if (count > 1)
    {
        --count;
    }
    else
    {
        table.ReleaseGroup(group, release);
        table.Count(group) = 0;
    }
}
} // namespace

// Adds one use of the group, to be matched by one AutoReleaseGroup. The kinds count for
// themselves, but sounds have no count here: they load and unload with the first and last use in
// the texture count, even for a group without textures.
void ResourceRegistry::AutoUploadGroup(const std::string& group)
{
    Guard guard(_lock);
    ResourceFactory& factory = GetResourceFactory();
    factory.BeginGroupUpload(group);
    CountedUpload(_streamingAnimations, group, &ResourceFactory::UploadStreamingAnimation);
    CountedUpload(_modelAnimations, group, &ResourceFactory::UploadModelAnimation);
    CountedUpload(_shaders, group, &ResourceFactory::UploadShader);
    CountedUpload(_volumeTextures, group, &ResourceFactory::UploadVolumeTexture);
    CountedUpload(_cubeTextures, group, &ResourceFactory::UploadCubeTexture);
    // This stands outside the counts: each call adds a hold to the group's particle textures, and
    // each AutoReleaseGroup takes one away.
    UploadParticleGroup(group);
    int& count = _textures.Count(group);
    if (count > 0)
    {
        ++count;
    }
    else
    {
        WriteDebugMessage("Automatic upload group: " + group);
        _textures.UploadGroup(group, &ResourceFactory::UploadTexture);
        _textures.Count(group) = 1;
        Sounds().UploadGroup(group);
    }
    factory.EndGroupUpload();
}

void ResourceRegistry::AutoReleaseGroup(const std::string& group)
{
    Guard guard(_lock);
    CountedRelease(_streamingAnimations, group, &ResourceFactory::ReleaseStreamingAnimation);
    CountedRelease(_modelAnimations, group, &ResourceFactory::ReleaseModelAnimation);
    CountedRelease(_shaders, group, &ResourceFactory::ReleaseShader);
    CountedRelease(_volumeTextures, group, &ResourceFactory::ReleaseVolumeTexture);
    CountedRelease(_cubeTextures, group, &ResourceFactory::ReleaseCubeTexture);
    ReleaseParticleGroup(group);
    int& count = _textures.Count(group);
    if (count > 1)
    {
        --count;
        // Leaving here also keeps the sounds, which go only with the last texture use.
        return;
    }
    WriteDebugMessage("Automatic release group: " + group);
    _textures.ReleaseGroup(group, &ResourceFactory::ReleaseTexture);
    _textures.Count(group) = 0;
    Sounds().ReleaseGroup(group);
}

// Tries the id in six tables and uploads it in each one that has it; unknown ids pass silently and
// group counts do not change. Particle textures are not covered: they have UploadTexture, which
// goes by path.
void ResourceRegistry::UploadResource(const std::string& id)
{
    Guard guard(_lock);
    _textures.UploadOne(id, &ResourceFactory::UploadTexture);
    _volumeTextures.UploadOne(id, &ResourceFactory::UploadVolumeTexture);
    _cubeTextures.UploadOne(id, &ResourceFactory::UploadCubeTexture);
    _streamingAnimations.UploadOne(id, &ResourceFactory::UploadStreamingAnimation);
    _modelAnimations.UploadOne(id, &ResourceFactory::UploadModelAnimation);
    _shaders.UploadOne(id, &ResourceFactory::UploadShader);
}

void ResourceRegistry::ReleaseResource(const std::string& id)
{
    Guard guard(_lock);
    _textures.ReleaseOne(id, &ResourceFactory::ReleaseTexture);
    _volumeTextures.ReleaseOne(id, &ResourceFactory::ReleaseVolumeTexture);
    _cubeTextures.ReleaseOne(id, &ResourceFactory::ReleaseCubeTexture);
    _streamingAnimations.ReleaseOne(id, &ResourceFactory::ReleaseStreamingAnimation);
    _modelAnimations.ReleaseOne(id, &ResourceFactory::ReleaseModelAnimation);
    _shaders.ReleaseOne(id, &ResourceFactory::ReleaseShader);
}

void ResourceRegistry::AddText(const std::string& id, const TText& text)
{
    Guard guard(_lock);
    _texts[id] = boost::make_shared<TText>(text);
}

void ResourceRegistry::ClearTexts()
{
    Guard guard(_lock);
    _texts.clear();
}

// The list holds plain pointers and owns nothing. A text must be unregistered before it dies,
// since InvalidateTextLayouts calls through each pointer. Registering twice puts it in twice, and
// UnregisterText removes one of them per call.
void ResourceRegistry::RegisterText(TText* text)
{
    Guard guard(_lock);
    _liveTexts.push_back(text);
}

void ResourceRegistry::UnregisterText(TText* text)
{
    Guard guard(_lock);
    auto found = std::find(_liveTexts.begin(), _liveTexts.end(), text);
    if (found != _liveTexts.end())
    {
        _liveTexts.erase(found);
    }
}

std::vector<TText*> ResourceRegistry::LiveTexts()
{
    Guard guard(_lock);
    return _liveTexts;
}

void ResourceRegistry::InvalidateTextLayouts()
{
    Guard guard(_lock);
    // Invalidate must not register or unregister a text: the recursive lock would let it in on
    // this thread, and changing the vector would break this loop.
    for (TText* text : _liveTexts)
    {
        text->Invalidate();
    }
}

// Empties the registered textures only. Entries and group links stay, so an id is still found but
// gives a null object, which the base factory and the TextureOps functions accept.
void ResourceRegistry::DestroyResources()
{
    Guard guard(_lock);
    for (auto& entry : _textures.Entries())
    {
        if (entry.second.uploaded)
        {
            entry.second.uploaded = false;
            GetResourceFactory().ReleaseTexture(entry.second.object.get());
        }
        entry.second.object.reset();
    }
}

// Looks in this order: the on-demand cache, the sheets of the group, the sheets of Common, the
// particle textures already registered, and last a new texture that is not uploaded yet.
// NoLoadGroup skips the first three. The path is then registered for this group, whichever step
// gave the texture.
Render::Texture* ResourceRegistry::FindOrCreateTexture(const std::string& path, const std::string& group, bool bilinear)
{
    Guard guard(_lock);
    TexturePtr texture;
    if (group != NO_LOAD_GROUP)
    {
        auto onDemand = _onDemandTextures.find(path);
        if (onDemand != _onDemandTextures.end())
        {
            texture = onDemand->second;
        }
        else
        {
            const std::string key = NormalizeSlashes(RemoveExtension(path));
            texture = FindSheetFrame(key, group);
            if (!texture)
            {
                texture = FindSheetFrame(key, COMMON_GROUP);
            }
        }
    }
    if (!texture)
    {
        auto registered = _particleTextures.find(path);
        if (registered != _particleTextures.end())
        {
            texture = registered->second.texture;
        }
        else
        {
            texture = TextureOps::MakeParticleTexture(path, group);
        }
    }
    if (texture && bilinear)
    {
        TextureOps::SetFilter(texture.get(), true);
    }
    RegisterParticleTexture(path, texture, group);
    // Common textures are held, and so uploaded, at once; each call adds one more hold. Textures
    // of other groups wait for UploadGroup, AutoUploadGroup or UploadTexture.
    if (group == COMMON_GROUP)
    {
        auto entry = _particleTextures.find(path);
        if (entry == _particleTextures.end())
        {
            LogWarning("Tried to upload: " + path);
        }
        else
        {
            HoldParticleTexture(entry->second, COMMON_GROUP);
        }
    }
    // RegisterParticleTexture keeps the object first stored for a path, so the stored one is
    // returned and callers with the same path share it.
    auto stored = _particleTextures.find(path);
    return stored == _particleTextures.end() ? texture.get() : stored->second.texture.get();
}

void ResourceRegistry::RegisterParticleTexture(const std::string& path, const TexturePtr& texture,
                                               const std::string& group)
{
    Guard guard(_lock);
    auto found = _particleTextures.find(path);
    if (found == _particleTextures.end())
    {
        ParticleTextureEntry& entry = _particleTextures[path];
        entry.texture = texture;
        entry.path = path;
        entry.memberGroups.insert(group);
        _particleGroups.emplace(group, &entry);
        return;
    }
    ParticleTextureEntry& entry = found->second;
    // A second link for the same group would make each group upload hold the texture twice.
    if (entry.memberGroups.count(group))
    {
        return;
    }
    // The entry keeps its uploaded flag: the device texture is still there, and clearing the
    // flag would leave it on the device when the last hold goes.
    entry.memberGroups.insert(group);
    _particleGroups.emplace(group, &entry);
}

Render::Texture* ResourceRegistry::GetParticleTexture(const std::string& path)
{
    Guard guard(_lock);
    auto found = _particleTextures.find(path);
    if (found == _particleTextures.end())
    {
        WriteError("Resource not found. id = " + path);
        return nullptr;
    }
    return found->second.texture.get();
}

const ResourceRegistry::ParticleTextureEntry* ResourceRegistry::FindParticleTexture(const std::string& path)
{
    Guard guard(_lock);
    auto found = _particleTextures.find(path);
    return found == _particleTextures.end() ? nullptr : &found->second;
}

// The first hold uploads; further holds only lengthen the list. A group may be in it several
// times, once per use: holds by A, B and A need three matching unholds before the texture comes
// off the device. The uploaded flag is tested as well, because UploadTexture can have sent the
// texture without any hold.
void ResourceRegistry::HoldParticleTexture(ParticleTextureEntry& entry, const std::string& group)
{
    Guard guard(_lock);
    if (entry.holdingGroups.empty() && !entry.uploaded)
    {
        entry.uploaded = true;
        GetResourceFactory().UploadTexture(entry.texture.get());
    }
    entry.holdingGroups.push_back(group);
}

// Takes one hold of the group away and releases the texture when none is left: with A and B
// holding, removing A keeps it and removing B releases it. With no holds at all it returns early,
// so a texture sent by UploadTexture stays until ReleaseTexture.
void ResourceRegistry::UnholdParticleTexture(ParticleTextureEntry& entry, const std::string& group)
{
    Guard guard(_lock);
    if (entry.holdingGroups.empty())
    {
        return;
    }
    auto found = std::find(entry.holdingGroups.begin(), entry.holdingGroups.end(), group);
    if (found != entry.holdingGroups.end())
    {
        entry.holdingGroups.erase(found);
    }
    if (!entry.holdingGroups.empty())
    {
        return;
    }
    if (entry.uploaded)
    {
        entry.uploaded = false;
        GetResourceFactory().ReleaseTexture(entry.texture.get());
    }
}

void ResourceRegistry::UploadParticleGroup(const std::string& group)
{
    Guard guard(_lock);
    auto range = _particleGroups.equal_range(group);
    for (auto it = range.first; it != range.second; ++it)
    {
        HoldParticleTexture(*it->second, group);
    }
}

void ResourceRegistry::ReleaseParticleGroup(const std::string& group)
{
    Guard guard(_lock);
    auto range = _particleGroups.equal_range(group);
    for (auto it = range.first; it != range.second; ++it)
    {
        UnholdParticleTexture(*it->second, group);
    }
}

// Uploads one particle texture by path without adding a hold. It must be registered, not marked
// uploaded and still empty; otherwise nothing is sent.
void ResourceRegistry::UploadTexture(const std::string& path)
{
    Guard guard(_lock);
    auto found = _particleTextures.find(path);
    if (found == _particleTextures.end())
    {
        LogWarning("Tried to upload: " + path);
        return;
    }
    ParticleTextureEntry& entry = found->second;
    if (TextureOps::IsEmpty(entry.texture.get()) && !entry.uploaded)
    {
        entry.uploaded = true;
        GetResourceFactory().UploadTexture(entry.texture.get());
    }
}

void ResourceRegistry::ReleaseTexture(const std::string& path)
{
    Guard guard(_lock);
    auto found = _particleTextures.find(path);
    if (found == _particleTextures.end())
    {
        LogWarning("Tried to release: " + path);
        return;
    }
    ParticleTextureEntry& entry = found->second;
    // A texture that some group holds stays on the device; its last unhold releases it.
    if (entry.holdingGroups.empty() && entry.uploaded)
    {
        entry.uploaded = false;
        GetResourceFactory().ReleaseTexture(entry.texture.get());
    }
}

int64_t ResourceRegistry::GetParticleTextureMemory(const std::string& group)
{
    Guard guard(_lock);
    int64_t total = 0;
    for (const auto& entry : _particleTextures)
    {
        if (group.empty() || entry.second.memberGroups.count(group))
        {
            total += TextureOps::Memory(entry.second.texture.get(), "");
        }
    }
    return total;
}

bool ResourceRegistry::SaveParticleGroups(const std::string& fileName)
{
    Guard guard(_lock);
    Xml::TiXmlDocument document;
    // LinkEndChild takes ownership, so the elements made with new here are freed by the document
    // and must not be deleted.
    Xml::TiXmlElement* root = new Xml::TiXmlElement("Groups");
    document.LinkEndChild(root);
    // upper_bound jumps to the first link of the next group, so the body runs once per group:
    // links A, A, B give two group elements. This needs a container sorted by group name.
    for (auto it = _particleGroups.begin(); it != _particleGroups.end(); it = _particleGroups.upper_bound(it->first))
    {
        Xml::TiXmlElement* groupElement = new Xml::TiXmlElement("group");
        groupElement->SetAttribute("name", it->first.c_str());
        root->LinkEndChild(groupElement);
        auto range = _particleGroups.equal_range(it->first);
        for (auto member = range.first; member != range.second; ++member)
        {
            Xml::TiXmlElement* textureElement = new Xml::TiXmlElement("texture");
            textureElement->SetAttribute(
                "path", TextureOps::PathOf(member->second->texture.get(), member->second->path).c_str());
            groupElement->LinkEndChild(textureElement);
        }
    }
    return document.SaveFile(fileName);
}
} // namespace Core
