#pragma once

#include "Core/FPoint.h"
#include "gui/EffectHolder.h"

#include <boost/shared_ptr.hpp>

#include <string>

class ParticleEffect;
class TiXmlElement;

// A sprite's particle emitter: plays one named effect at a fixed point and, with a delay, starts
// it again each time more than that delay has passed. The spawned effects live in the emitter's
// own holder; the effect observer advances them and removes them when they end, so earlier ones
// play on until they finish. Main thread only.
class SE_ParticleAnim
{
  public:
    SE_ParticleAnim(const std::string& effectName, const FPoint& position, float delay);
    // "name", "x", "y" and "delay".
    explicit SE_ParticleAnim(const TiXmlElement* element);
    SE_ParticleAnim(const SE_ParticleAnim&) = delete;
    SE_ParticleAnim& operator=(const SE_ParticleAnim&) = delete;

    // Counts the delay down and starts the next effect when it has passed.
    void Update(float dt);
    void Draw();
    // Shifts the spawn point, and the last effect with it, and restarts that effect.
    void MoveBy(const FPoint& offset);

    // Null once the last effect has ended (the observer deletes it then) or when the effect
    // source gives no particle effects.
    ParticleEffect* GetLastEffect() const;
    const EffectHolder& GetHolder() const { return _holder; }
    FPoint GetPosition() const { return FPoint(_x, _y); }
    const std::string& GetEffectName() const { return _effectName; }
    float GetDelay() const { return _delay; }
    bool IsEnabled() const { return _isEnabled; }

  private:
    void Spawn();

    EffectHolder _holder;
    // Owned by the effect observer; only used while the holder still runs it.
    ParticleEffect* _lastEffect = nullptr;
    float _x = 0.0f;
    float _y = 0.0f;
    std::string _effectName;
    float _delay = 0.0f;
    float _timer = 0.0f;
    bool _isEnabled = false;
};

typedef boost::shared_ptr<SE_ParticleAnim> SE_ParticleAnimPtr;
