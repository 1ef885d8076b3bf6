#pragma once

#include "Core/FPoint.h"
#include "Core/IRect.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/data/GameHelpers.h"
#include "game/fish/FishRig.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

class Fish;
class FishPath;
class GregariousGroup;

namespace Render
{
class ModelAnimation;
}

// A decorative fish outside any tank (the options and game-menu aquariums, the extras screen, the
// rank-up icons): a fish actor of the tank game beside a lighter rig of fish parts (its own copy
// of the species' model with eyes, fins, tail, face and whole-body animations) driven by a fixed
// idle routine with a calm and an attentive mood instead of the tank's scripts. The owner draws
// the rig's model. Held by its owner by value or through a pointer; main thread.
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
    // The attentive mood: a big smile, the eyes to the player, the fins swimming, a first hop soon.
    void Restart();
    // One frame; offset is where the owner draws the fish on screen relative to its model space.
    void Update(float dt, const FPoint& offset);
    // The owner's placement: the actor's swim area, position, facing and idle swimming action;
    // the rig stands at the position.
    void Place(const IRect& swimArea, const math::Vector3& position, const math::Vector3& direction);
    // Where the owner's drawing shows the fish's space on screen: its point p shows at
    // shift + (scale.x * p.x, scale.y * p.y) (a popup's aquarium drawn smaller and moved, an icon at
    // its slot). The pointer is carried back through it, so that the eyes look where it points.
    void SetScreenPlacement(const FPoint& scale, const FPoint& shift);
    // A point of the screen in the fish's space (the inverse of the placement).
    FPoint ToFishSpace(const FPoint& screen) const;
    // Draws the rig's model in the device's present projection; the frames drawn are counted.
    void Draw();
    // Draws the fish actor instead (the extras screen's fish swims by itself); counted the same.
    void DrawActor();

    bool HasModel() const { return static_cast<bool>(fish); }
    const math::Vector3& GetFacing() const { return _facing; }
    // Where the rig stands (its path's position) and how often its model was drawn.
    math::Vector3 GetRigPosition() const;
    int GetDrawCount() const { return _drawCount; }
    // The display fish that have a model, oldest first (what the game shows of them).
    static const std::vector<const DisplayFish*>& Live();

    boost::shared_ptr<Fish> fish;
    boost::shared_ptr<GregariousGroup> group;
    unsigned int speciesIndex = 0;
    std::string modelName;
    boost::shared_ptr<Render::ModelAnimation> model;
    boost::shared_ptr<FishPath> path;
    boost::shared_ptr<SmoothChangable<math::Vector3>> direction;
    // The face, fins, tail, eyes and whole-body animations of the model.
    FishRig rig;
    PeriodicEventPtr blinkEvent;
    PeriodicEventPtr finChangeEvent;
    PeriodicEventPtr lookAroundEvent;
    PeriodicEventPtr directionChangeTrigger;
    SplinePath<math::Vector3> nodCurve;
    SplinePath<math::Vector3> hopCurve;
    boost::shared_ptr<SmoothChangable<float>> hopProgress;
    PeriodicEventPtr hopEvent;
    SplinePath<math::Vector3> turnCurve;
    // Added to the rig's position every update (beside the owner's basePosition).
    math::Vector3 screenOffset;
    bool attentive = false;
    bool restarted = false;
    math::Vector3 basePosition;
    // Who shows the fish ("OptionsPopup", "RankUpIcon"...), for what the game tells of it.
    std::string owner;

  private:
    void AttentiveStep(float dt);
    void CalmStep(float dt);
    void LookAround();
    void Register();

    math::Vector3 _facing;
    // Seconds since the facing direction last began to change (2 s to the end of its ease).
    float _turnTime = 2.0f;
    int _drawCount = 0;
    bool _registered = false;
    FPoint _offset;
    FPoint _screenScale = FPoint(1.0f, 1.0f);
    FPoint _screenShift;
};
