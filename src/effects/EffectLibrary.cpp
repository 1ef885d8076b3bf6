/*
 * Loads prototype effects from XML or binary files into a list of owned raw pointers, finds them
 * by name and deletes them by group. Both loaders record the file's version in the shared loading
 * state and check it before they read any effect. XML effects join the library one by one, while
 * binary effects are gathered in a local list and join only when the whole file has been read. A
 * pointer from FindEffect stays valid until its effect is replaced, its group is unloaded or the
 * library is cleared.
 */
#include "effects/EffectLibrary.h"

#include "Core/BinaryReader.h"
#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/Xml.h"
#include "effects/ParticleBatch.h"
#include "effects/ParticleEffect.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace
{
const int SUPPORTED_VERSIONS[] = {2};

void WarnDuplicate(const std::string& path, const std::string& name)
{
    LogWarning(path + ": effect \"" + name + "\" already exists!");
}

ParticleEffect* FindIn(const std::vector<ParticleEffect*>& effects, const std::string& name)
{
    for (ParticleEffect* effect : effects)
        if (effect->name == name)
            return effect;
    return nullptr;
}

// Clearing after the deletes leaves no dangling pointers behind, so the list can be filled again.
void DeleteAll(std::vector<ParticleEffect*>& effects)
{
    for (ParticleEffect* effect : effects)
        delete effect;
    effects.clear();
}
} // namespace

EffectLoadingState& EffectLoading()
{
    static EffectLoadingState state;
    return state;
}

bool IsSupportedEffectsVersion(int version)
{
    if (std::find(std::begin(SUPPORTED_VERSIONS), std::end(SUPPORTED_VERSIONS), version) !=
        std::end(SUPPORTED_VERSIONS))
        return true;
    // A later successful check does not erase this text, so callers must go by the returned bool.
    EffectLoading().lastError = "Unsupported version";
    return false;
}

EffectLibrary::~EffectLibrary()
{
    Clear();
}

EffectLibrary& EffectLibrary::Instance()
{
    static EffectLibrary library;
    return library;
}

bool EffectLibrary::LoadFile(const std::string& path, const std::string& group)
{
    EffectLoading().group = group;
    // The last three characters are replaced, so "fx/a.xml" becomes "fx/a.pbi"; the path is
    // expected to end in a three-letter extension.
    std::string binaryPath = path.size() >= 3 ? path.substr(0, path.size() - 3) + "pbi" : "pbi";
    // Once the companion exists its result is final: if it fails to load, the XML file is not
    // tried.
    if (FileExists(binaryPath))
        return LoadBinary(binaryPath, group);
    return LoadXml(path, group);
}

bool EffectLibrary::LoadXml(const std::string& path, const std::string& group)
{
    Xml::TiXmlDocument document;
    if (!document.LoadFile(path))
        return false;
    const TiXmlElement* root = document.RootElement();
    if (!root)
        return false;
    int version = 0;
    Xml::ElemReadIntAttr(root, "version", version);
    // Stored before the check, so a refused file also changes the shared version.
    EffectLoading().version = version;
    if (!IsSupportedEffectsVersion(version))
        return false;
    for (const TiXmlElement* element = root->FirstChildElement("Effect"); element;
         element = element->NextSiblingElement("Effect"))
    {
        const char* name = element->Attribute("name");
        if (!name)
            continue;
        // The first effect of a name wins. Effects read earlier from this same file are already in
        // the library, so this one lookup covers them too.
        if (FindEffect(name))
        {
            WarnDuplicate(path, name);
            continue;
        }
        ParticleEffect* effect = new ParticleEffect(group);
        effect->ReadXml(element, version);
        _effects.push_back(effect);
    }
    return true;
}

// Works as all or nothing: on failure out is emptied and its effects are deleted, and on success
// the caller takes ownership of them.
bool EffectLibrary::ReadBinaryFile(const std::string& path, const std::string& group, bool refuseDuplicates,
                                   std::vector<ParticleEffect*>& out)
{
    BinaryReader reader;
    if (!reader.LoadFile(path))
        return false;
    int32_t version = reader.ReadInt();
    EffectLoading().version = version;
    if (!IsSupportedEffectsVersion(version))
        return false;
    int32_t count = reader.ReadInt();
    // An overrun in the header or a negative count skips the loop and ends in the failure branch
    // below.
    bool isBroken = reader.HasOverrun() || count < 0;
    for (int32_t i = 0; i < count && !isBroken; ++i)
    {
        std::string name = reader.ReadString();
        ParticleEffect* effect = new ParticleEffect(group);
        effect->name = name;
        // The record is read in full even if its name turns out to be a duplicate, because the
        // next record starts where this one ends.
        isBroken = reader.HasOverrun() || !effect->ReadBinary(reader);
        // Effects in out have not joined the library yet, so repeats within the file need their
        // own search.
        if (!isBroken && refuseDuplicates && (FindEffect(name) || FindIn(out, name)))
        {
            WarnDuplicate(path, name);
            delete effect;
            continue;
        }
        if (isBroken)
            delete effect;
        else
            out.push_back(effect);
    }
    if (isBroken)
    {
        LogWarning("Effects file " + path + ": data ends early or is corrupt; not loaded");
        DeleteAll(out);
        return false;
    }
    return true;
}

bool EffectLibrary::LoadBinary(const std::string& path, const std::string& group)
{
    std::vector<ParticleEffect*> loaded;
    if (!ReadBinaryFile(path, group, true, loaded))
        return false;
    _effects.insert(_effects.end(), loaded.begin(), loaded.end());
    return true;
}

bool EffectLibrary::LoadBinaryInto(const std::string& path, const std::string& group)
{
    // The shared group is changed only for the read and put back before the result is tested, so a
    // failed load restores it too.
    std::string keptGroup = EffectLoading().group;
    EffectLoading().group = group;
    std::vector<ParticleEffect*> loaded;
    bool isRead = ReadBinaryFile(path, group, false, loaded);
    EffectLoading().group = keptGroup;
    if (!isRead)
        return false;
    for (ParticleEffect* effect : loaded)
    {
        // The search runs afresh for each effect, so if the file holds a name twice, the second
        // replaces the first. A replacement keeps the old slot in the load order, but the old
        // object is deleted and pointers to it become invalid.
        std::vector<ParticleEffect*>::iterator it =
            std::find_if(_effects.begin(), _effects.end(),
                         [effect](const ParticleEffect* old) { return old->name == effect->name; });
        if (it != _effects.end())
        {
            delete *it;
            *it = effect;
        }
        else
            _effects.push_back(effect);
    }
    return true;
}

bool LoadEffectsBinaryInto(const std::string& path, const std::string& group)
{
    return EffectLibrary::Instance().LoadBinaryInto(path, group);
}

ParticleEffect* EffectLibrary::FindEffect(const std::string& name) const
{
    return FindIn(_effects, name);
}

// A name that is not in the library is silently ignored, here and in ReleaseEffect.
void EffectLibrary::UploadEffect(const std::string& name)
{
    if (ParticleEffect* effect = FindEffect(name))
        effect->Upload();
}

void EffectLibrary::ReleaseEffect(const std::string& name)
{
    if (ParticleEffect* effect = FindEffect(name))
        effect->Release();
}

void EffectLibrary::UnloadGroup(const std::string& group)
{
    // Survivors move to a new list in their old order; only the pointers are copied, so pointers
    // held to them elsewhere stay valid.
    std::vector<ParticleEffect*> kept;
    kept.reserve(_effects.size());
    for (ParticleEffect* effect : _effects)
    {
        if (effect->group == group)
            delete effect;
        else
            kept.push_back(effect);
    }
    _effects.swap(kept);
}

void EffectLibrary::Clear()
{
    DeleteAll(_effects);
}

std::unique_ptr<EffectBase> EffectLibrarySource::CreateEffect(const std::string& name)
{
    // GetEffect gives null for an unknown name, and that null goes straight to the constructor.
    return std::unique_ptr<EffectBase>(new ParticleEffect(EffectLibrary::Instance().GetEffect(name)));
}

boost::shared_ptr<EffectBatch> EffectLibrarySource::CreateBatch()
{
    return boost::make_shared<ParticleSpriteBatch>();
}

void InstallEffectLibrarySource()
{
    // Static because the holders keep using the pointer after this function returns; a second call
    // installs the same object.
    static EffectLibrarySource source;
    SetEffectSource(&source);
}
