#pragma once

#include <boost/shared_ptr.hpp>

#include <memory>
#include <string>

// What the effect holders and the observer need of a running particle effect. The particle
// library derives its effects from this and installs its effect source; until then every name
// gives an effect without systems, which is finished at its first step. Main thread.
class EffectBase
{
  public:
    virtual ~EffectBase() = default;
    virtual void Reset() = 0;
    virtual void Update(float dt) = 0;
    // Draws into the holder's batch; null when no batch kind is installed.
    virtual void Draw(class EffectBatch* batch) = 0;
    // Graceful end: no new particles, the living ones die out.
    virtual void Finish() = 0;
    virtual bool HasEndlessSystem() const = 0;
    virtual void Pause() {}
    virtual void Resume() {}
    // The share of its alpha the effect draws with through DrawWithAlphaFactor (1 at first); the
    // plain Draw does not apply it.
    virtual void SetAlpha(float) {}
    virtual void DrawWithAlphaFactor(class EffectBatch* batch) { Draw(batch); }

    // Set when the effect has ended, or to drop it at the next observer step.
    bool isFinished = false;
    std::string name;
};

// The sprite batch a holder draws its effects with: one Begin / End around all of them.
class EffectBatch
{
  public:
    virtual ~EffectBatch() = default;
    virtual void Begin() = 0;
    virtual void End() = 0;
};

// The effect library side: a running copy of the prototype of a name, and the holder's batch.
class EffectSourceInterface
{
  public:
    virtual ~EffectSourceInterface() = default;
    // Never null: an unknown name gives an effect without systems.
    virtual std::unique_ptr<EffectBase> CreateEffect(const std::string& name) = 0;
    // Null draws without a batch.
    virtual boost::shared_ptr<EffectBatch> CreateBatch() = 0;
};

// Not owned; null puts the default source back (effects without systems, no batch).
void SetEffectSource(EffectSourceInterface* source);
EffectSourceInterface& GetEffectSource();
