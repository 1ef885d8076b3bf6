#pragma once

#include "render/scene/Animation.h"

#include <boost/shared_ptr.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace SceneGraph
{
class ModelNode;
}

namespace Render
{
class ModelAnimation;
typedef boost::shared_ptr<ModelAnimation> ModelAnimationPtr;
} // namespace Render

// One model animation that a fish part drives: the animation, its length, the blend weight it
// had when the part's current state began, and whether that state leaves it out.
struct PartAnimation
{
    SceneGraph::AnimationPtr animation;
    // Seconds: duration / ticks per second (0 for an animation that is not key-framed).
    float length = 0.0f;
    float startWeight = 0.0f;
    bool inactive = true;
};
typedef std::map<std::string, PartAnimation> PartAnimationMap;

namespace FishParts
{
// The game-state switch "fish:TurnOffAllAnimations": while it is set every part does nothing.
bool AnimationsTurnedOff();

// a for t <= 0, b for t >= 1, a + t (b - a) between.
float Lerp(float a, float b, float t);

// The length in seconds of a key-framed animation, 0 for any other.
float AnimationLength(const SceneGraph::Animation& animation);

// The root node of a model instance, whose animations the parts walk; null for none.
SceneGraph::ModelNode* ModelRoot(const Render::ModelAnimationPtr& model);

// Every animation's current weight becomes its start weight; with markInactive every one is
// also marked inactive (the start of a state).
void SaveStartWeights(PartAnimationMap& animations, bool markInactive);

// Stops the animation unless it is stopped already.
void StopIfRunning(SceneGraph::Animation& animation);

// A finished-event listener that a part adds to the animations it collected and removes again
// when it goes, so that a model outliving its parts never calls into freed memory.
class FinishedListeners
{
  public:
    typedef std::function<void(SceneGraph::Animation*, SceneGraph::AnimationFinishedEventArgs&)> Handler;

    FinishedListeners() = default;
    FinishedListeners(const FinishedListeners&) = delete;
    FinishedListeners& operator=(const FinishedListeners&) = delete;
    ~FinishedListeners();

    // Once per animation: a second call for the same animation adds nothing.
    void Add(const SceneGraph::AnimationPtr& animation, Handler handler);
    void RemoveAll();

  private:
    struct Entry
    {
        SceneGraph::AnimationPtr animation;
        boost::shared_ptr<Delegate<SceneGraph::AnimationFinishedEventArgs>> listener;
    };
    std::vector<Entry> _entries;
};
} // namespace FishParts
