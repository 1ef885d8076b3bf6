/*
 * Shared helpers for blending a fish part's model animations. SaveStartWeights records the weights
 * when a state begins, and Lerp can then move from them towards new ones. FinishedListeners keeps
 * shared pointers to both the animation and the listener, so every registration can still be
 * undone when the part is destroyed.
 */
#include "game/fish/PartAnimation.h"

#include "Core/IGameInfo.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/ModelAnimation.h"

#include <algorithm>

namespace FishParts
{
bool AnimationsTurnedOff()
{
    return IGameInfo::Instance()->getGlobalBool("fish:TurnOffAllAnimations", false);
}

float Lerp(float a, float b, float t)
{
    // Written as a negated test so that a NaN t also gives a.
    if (!(t > 0.0f))
        return a;
    if (t >= 1.0f)
        return b;
    return a + t * (b - a);
}

float AnimationLength(const SceneGraph::Animation& animation)
{
    if (const auto* keyFramed = dynamic_cast<const SceneGraph::KeyFramedAnimation*>(&animation))
        return keyFramed->GetEndTime();
    return 0.0f;
}

SceneGraph::ModelNode* ModelRoot(const Render::ModelAnimationPtr& model)
{
    return model ? model->GetModel().get() : nullptr;
}

void SaveStartWeights(PartAnimationMap& animations, bool markInactive)
{
    // The map must hold no null animation, since each entry is dereferenced unchecked.
    for (auto& entry : animations)
    {
        entry.second.startWeight = entry.second.animation->GetWeight();
        if (markInactive)
            entry.second.inactive = true;
    }
}

void StopIfRunning(SceneGraph::Animation& animation)
{
    if (animation.GetState() != SceneGraph::ANIMATION_STOPPED)
        animation.Stop();
}

FinishedListeners::~FinishedListeners()
{
    RemoveAll();
}

void FinishedListeners::Add(const SceneGraph::AnimationPtr& animation, Handler handler)
{
    // The handler given first stays; a different one passed later is dropped.
    for (const Entry& entry : _entries)
        if (entry.animation == animation)
            return;
    boost::shared_ptr<Delegate<SceneGraph::AnimationFinishedEventArgs>> listener(
        new FunctionDelegate<SceneGraph::AnimationFinishedEventArgs>(std::move(handler)));
    animation->finishedListeners.push_back(listener);
    _entries.push_back({animation, listener});
}

void FinishedListeners::RemoveAll()
{
    for (const Entry& entry : _entries)
    {
        auto& listeners = entry.animation->finishedListeners;
        // Matching by listener pointer leaves listeners that others added to the same animation in
        // place.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), entry.listener), listeners.end());
    }
    _entries.clear();
}
} // namespace FishParts
