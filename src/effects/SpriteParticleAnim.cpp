/*
 * Starts a named particle effect on construction and repeats it on a timer when a delay is set.
 * Update counts time and calls Spawn, while the holder keeps and draws the effects that are still
 * playing. The raw pointer to the newest effect may outlive it, so code that returns to it later
 * goes through GetLastEffect.
 */
#include "effects/SpriteParticleAnim.h"

#include "Core/Xml.h"
#include "effects/ParticleEffect.h"

SE_ParticleAnim::SE_ParticleAnim(const std::string& effectName, const FPoint& position, float delay)
    : _x(position.x), _y(position.y), _effectName(effectName), _delay(delay), _isEnabled(delay != 0.0f)
{
    // The cast gives null if no effect came back or it is of another type; the emitter then still
    // exists, without a last effect.
    _lastEffect = dynamic_cast<ParticleEffect*>(_holder.AddEffect(_effectName));
    if (_lastEffect)
        _lastEffect->SetPosition(FPoint(_x, _y));
}

SE_ParticleAnim::SE_ParticleAnim(const TiXmlElement* element) : _effectName(Xml::ElemStringAttrOr(element, "name", ""))
{
    _y = Xml::ElemFloatAttrOr(element, "y", 0.0f);
    _x = Xml::ElemFloatAttrOr(element, "x", 0.0f);
    _delay = Xml::ElemFloatAttrOr(element, "delay", 0.0f);
    // A delay of exactly 0 means the effect started below is the only one.
    _isEnabled = _delay != 0.0f;
    _lastEffect = dynamic_cast<ParticleEffect*>(_holder.AddEffect(_effectName));
    if (_lastEffect)
        _lastEffect->SetPosition(FPoint(_x, _y));
}

ParticleEffect* SE_ParticleAnim::GetLastEffect() const
{
    // The holder is asked before the pointer is handed out, as the effect may have been deleted
    // since it was spawned.
    return _lastEffect && _holder.IsRunning(_lastEffect) ? _lastEffect : nullptr;
}

void SE_ParticleAnim::Spawn()
{
    _lastEffect = dynamic_cast<ParticleEffect*>(_holder.AddEffect(_effectName));
    if (!_lastEffect)
        return;
    _lastEffect->SetPosition(FPoint(_x, _y));
    _lastEffect->Reset();
}

void SE_ParticleAnim::Update(float dt)
{
    if (!_isEnabled)
        return;
    _timer += dt;
    // With a delay of 2 and steps of 0.75, the third step reaches 2.25 and spawns. The surplus
    // 0.25 is dropped, and a timer at exactly 2 still waits.
    if (_timer > _delay)
    {
        _timer = 0.0f;
        Spawn();
    }
}

void SE_ParticleAnim::Draw()
{
    _holder.Draw();
}

void SE_ParticleAnim::MoveBy(const FPoint& offset)
{
    // The spawn point moves even when no effect is running, so later spawns start from the new
    // place.
    _x += offset.x;
    _y += offset.y;
    if (ParticleEffect* effect = GetLastEffect())
    {
        effect->SetPosition(FPoint(effect->x + offset.x, effect->y + offset.y));
        effect->Reset();
    }
}
