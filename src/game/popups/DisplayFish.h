#pragma once

#include "Core/FPoint.h"
#include "Core/IRect.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/data/GameHelpers.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Fish;
class FishPath;
class GregariousGroup;

namespace Render
{
class ModelAnimation;
}

// A decorative fish outside any tank (the options popup's aquarium, the rank-up icons): a fish
// actor of the tank game driven by a fixed idle routine with a calm and an attentive mood
// instead of the tank's scripts. Held by its owner by value; main thread.
// The eyes, fins, tail, face and whole-body animations of the rig join when the fish parts do;
// until then the fish actor's own swim animation moves the body.
class DisplayFish
{
  public:
    DisplayFish();
    ~DisplayFish();
    DisplayFish(const DisplayFish&) = delete;
    DisplayFish& operator=(const DisplayFish&) = delete;

    // Builds the fish actor and the rig for the species; false, logged, when the index names no
    // species (the fish then stays without a model and is neither updated nor drawn).
    bool CreateModel();
    void Restart();
    void Update(float dt, const FPoint& offset);
    // The owner's placement: swim area, position, facing and the idle swimming action.
    void Place(const IRect& swimArea, const math::Vector3& position, const math::Vector3& direction);
    void Draw();

    bool HasModel() const { return static_cast<bool>(fish); }
    const math::Vector3& GetFacing() const { return _facing; }

    boost::shared_ptr<Fish> fish;
    boost::shared_ptr<GregariousGroup> group;
    unsigned int speciesIndex = 0;
    std::string modelName;
    boost::shared_ptr<Render::ModelAnimation> model;
    boost::shared_ptr<FishPath> path;
    boost::shared_ptr<SmoothChangable<math::Vector3>> direction;
    PeriodicEventPtr blinkEvent;
    PeriodicEventPtr finChangeEvent;
    PeriodicEventPtr lookAroundEvent;
    PeriodicEventPtr directionChangeTrigger;
    SplinePath<math::Vector3> nodCurve;
    SplinePath<math::Vector3> hopCurve;
    boost::shared_ptr<SmoothChangable<float>> hopProgress;
    PeriodicEventPtr hopEvent;
    SplinePath<math::Vector3> turnCurve;
    math::Vector3 screenOffset;
    bool attentive = false;
    math::Vector3 basePosition;

  private:
    math::Vector3 _facing;
    // Seconds since the facing direction last began to change (2 s to the end of its ease).
    float _turnTime = 2.0f;
};
