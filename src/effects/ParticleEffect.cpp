/*
 * Drives a group of owned particle systems as one effect, passing position, time, alpha and
 * drawing on to each. Systems come in by reading XML or binary records, or by cloning another
 * effect's, and are deleted when cleared, reassigned or destroyed. Both readers make systems
 * through one factory that depends on the shared loading state, so the group (and, for binary
 * data, the version) must be set there before reading. The effect's own x and y are handed down on
 * Reset and at each draw.
 */
#include "effects/ParticleEffect.h"

#include "Core/BinaryReader.h"
#include "Core/Xml.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleBatch.h"
#include "effects/ParticleSystem.h"

#include <algorithm>

namespace
{
// Reserve no more than this ahead of reading: counts in files are not trusted.
const int32_t MAX_RESERVE = 64;
} // namespace

AbstractParticleSystem* CreateParticleSystem(int kind)
{
    if (kind != PARTICLE_SYSTEM_KIND)
        return nullptr;
    ParticleSystemVer2* system = new ParticleSystemVer2;
    // Set before the system loads, because loading registers its texture under this group.
    system->group = EffectLoading().group;
    return system;
}

ParticleEffect::ParticleEffect() : group("Common") {}

ParticleEffect::ParticleEffect(const std::string& group_) : group(group_) {}

ParticleEffect::ParticleEffect(const ParticleEffect& other) : EffectBase()
{
    CopyFields(other);
    CloneSystems(other);
}

ParticleEffect::ParticleEffect(const ParticleEffect* prototype)
{
    if (!prototype)
        return;
    CopyFields(*prototype);
    CloneSystems(*prototype);
}

ParticleEffect& ParticleEffect::operator=(const ParticleEffect& other)
{
    // Without this check, self-assignment would delete the systems before they were cloned.
    if (this == &other)
        return *this;
    CopyFields(other);
    ClearSystems();
    CloneSystems(other);
    return *this;
}

ParticleEffect::~ParticleEffect()
{
    ClearSystems();
}

// Takes the fields but not the systems, which need cloning; a copy also takes over the running
// time, pause and finished state. A field added to the class must be added here as well.
void ParticleEffect::CopyFields(const ParticleEffect& other)
{
    x = other.x;
    y = other.y;
    time = other.time;
    enabled = other.enabled;
    isFinished = other.isFinished;
    name = other.name;
    group = other.group;
    paused = other.paused;
    secondFlag = other.secondFlag;
}

void ParticleEffect::CloneSystems(const ParticleEffect& other)
{
    systems.reserve(other.systems.size());
    for (const AbstractParticleSystem* system : other.systems)
        systems.push_back(system->Clone());
}

void ParticleEffect::ClearSystems()
{
    for (AbstractParticleSystem* system : systems)
        delete system;
    systems.clear();
}

void ParticleEffect::SetPosition(const FPoint& point)
{
    x = point.x;
    y = point.y;
}

void ParticleEffect::Reset()
{
    time = 0;
    isFinished = false;
    for (AbstractParticleSystem* system : systems)
    {
        system->SetPosition(x, y);
        system->Reset();
    }
    // A step of zero runs each system's Update without advancing the effect's time; when paused,
    // Update returns at once.
    Update(0);
}

void ParticleEffect::Update(float dt)
{
    if (paused)
        return;
    time += dt;
    for (AbstractParticleSystem* system : systems)
        system->Update(dt);
    // An effect with no systems counts as finished after its first unpaused update, as all_of is
    // true for an empty list. Update does not set the flag back; Reset does.
    if (std::all_of(systems.begin(), systems.end(),
                    [](const AbstractParticleSystem* system) { return system->IsFinished(); }))
        isFinished = true;
}

void ParticleEffect::Draw(EffectBatch* batch)
{
    // The cast gives null both for a null batch and for a batch of another type, and the systems
    // then get null.
    ParticleBatch* particleBatch = dynamic_cast<ParticleBatch*>(batch);
    for (AbstractParticleSystem* system : systems)
    {
        system->SetPosition(x, y);
        system->Draw(particleBatch);
    }
}

void ParticleEffect::DrawWithAlphaFactor(EffectBatch* batch)
{
    ParticleBatch* particleBatch = dynamic_cast<ParticleBatch*>(batch);
    for (AbstractParticleSystem* system : systems)
    {
        system->SetPosition(x, y);
        system->DrawWithAlphaFactor(particleBatch);
    }
}

void ParticleEffect::Finish()
{
    for (AbstractParticleSystem* system : systems)
        system->Finish();
}

bool ParticleEffect::HasEndlessSystem() const
{
    return std::any_of(systems.begin(), systems.end(),
                       [](const AbstractParticleSystem* system) { return system->IsEndless(); });
}

void ParticleEffect::SetAlpha(float alpha)
{
    for (AbstractParticleSystem* system : systems)
        system->SetAlphaFactor(alpha);
}

void ParticleEffect::SetIgnoreFog(bool on)
{
    // kind is 2 for ParticleSystemVer2, which makes the static cast valid.
    for (AbstractParticleSystem* system : systems)
        if (system->kind == 2)
            static_cast<ParticleSystemVer2*>(system)->SetIgnoreFog(on);
}

void ParticleEffect::Upload()
{
    for (AbstractParticleSystem* system : systems)
        system->Upload();
}

void ParticleEffect::Release()
{
    for (AbstractParticleSystem* system : systems)
        system->Release();
}

bool ParticleEffect::ReadXml(const TiXmlElement* element, int kind)
{
    name = Xml::ElemStringAttrOr(element, "name", name);
    for (const TiXmlElement* child = element->FirstChildElement("ParticleSystem"); child;
         child = child->NextSiblingElement("ParticleSystem"))
    {
        AbstractParticleSystem* system = CreateParticleSystem(kind);
        // An unknown kind skips its elements, yet the read still succeeds.
        if (!system)
            continue;
        system->LoadXml(child);
        systems.push_back(system);
    }
    return true;
}

bool ParticleEffect::ReadBinary(BinaryReader& reader)
{
    int32_t count = reader.ReadInt();
    if (reader.HasOverrun() || count < 0)
        return false;
    // A count of 1000 reserves only 64 places; the vector grows as records are really read.
    systems.reserve(systems.size() + size_t(std::min(count, MAX_RESERVE)));
    for (int32_t i = 0; i < count; ++i)
    {
        AbstractParticleSystem* system = CreateParticleSystem(EffectLoading().version);
        if (!system)
            return false;
        // On failure only the half-read system is deleted here. Those read before it stay in the
        // effect, and its destructor frees them.
        if (!system->LoadBinary(reader))
        {
            delete system;
            return false;
        }
        systems.push_back(system);
    }
    return true;
}

void ParticleEffect::SetLoadingGroup(const std::string& group_)
{
    EffectLoading().group = group_;
}
