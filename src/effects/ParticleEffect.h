#pragma once

#include "Core/FPoint.h"
#include "gui/EffectBase.h"

#include <string>
#include <vector>

class AbstractParticleSystem;
class BinaryReader;
class ParticleBatch;
class TiXmlElement;

// A named group of particle systems placed, updated and drawn together: a prototype of the
// effect library or a running copy of one. The running copy owns clones of the prototype's
// systems and shares its textures. Main thread.
class ParticleEffect : public EffectBase
{
  public:
    ParticleEffect();
    explicit ParticleEffect(const std::string& group_);
    ParticleEffect(const ParticleEffect& other);
    // Null gives an effect without systems, name or group.
    explicit ParticleEffect(const ParticleEffect* prototype);
    ParticleEffect& operator=(const ParticleEffect& other);
    ~ParticleEffect() override;

    void Update(float dt) override;
    // batch: a ParticleBatch, or null to draw at once.
    void Draw(EffectBatch* batch) override;
    void DrawWithAlphaFactor(EffectBatch* batch) override;
    void Reset() override;
    void Finish() override;
    bool HasEndlessSystem() const override;
    void Pause() override { paused = true; }
    void Resume() override { paused = false; }

    void SetPosition(const FPoint& point);
    void SetAlpha(float alpha) override;
    void SetIgnoreFog(bool on);
    void Upload();
    void Release();
    void ClearSystems();
    bool ReadXml(const TiXmlElement* element, int kind);
    // False when a system record is cut short.
    bool ReadBinary(BinaryReader& reader);
    // Sets the group that systems made from now on take.
    static void SetLoadingGroup(const std::string& group);

    bool IsFinished() const { return isFinished; }
    const std::vector<AbstractParticleSystem*>& GetSystems() const { return systems; }

    float x = 0, y = 0;
    float time = 0;
    bool enabled = true;
    std::string group;
    bool paused = false;
    std::vector<AbstractParticleSystem*> systems;
    bool secondFlag = false;

  private:
    void CopyFields(const ParticleEffect& other);
    void CloneSystems(const ParticleEffect& other);
};

// The one kind of particle system there is (ParticleSystemVer2), also the effects files' version.
const int PARTICLE_SYSTEM_KIND = 2;

// Kind 2 gives a new ParticleSystemVer2 in the current loading group; other kinds give null.
AbstractParticleSystem* CreateParticleSystem(int kind);
