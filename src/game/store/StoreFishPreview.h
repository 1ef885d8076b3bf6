#pragma once

#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/math/Matrix4.h"
#include "Core/math/SmoothChangable.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"
#include "game/data/GameHelpers.h"
#include "game/store/StoreField.h"

#include <boost/shared_ptr.hpp>

#include <string>

class Eyes;
class Face;
class Fins;
class Fish;
class FishPath;
class GlobalAnimations;
class GregariousGroup;
class Tail;

namespace Render
{
class ModelAnimation;
}

// The live fish of a "Fish" content button: the species' model with its face, fins, tail and
// eyes swimming in place inside the button. It idles (blinks, fin strokes, glances, a dart now and
// then), wobbles, follows the cursor for a while after big mouse moves, smiles and swims faster
// while hovered, sulks when the hover ends and freezes in a sad waiting pose while locked by rank.
// The buy popup moves it through `previewOffset` and `previewScaleMultiplier`. Held by its content
// button; main thread.
class StoreFishPreview
{
  public:
    // What the content button hands over each frame.
    struct Frame
    {
        float dt = 0.0f;
        math::Vector3 lookOffset;
        math::Matrix4 transform;
        IRect clip;
        float itemStep = 1.0f;
        bool quickEvent = false;
        bool slowEvent = false;
        bool locked = false;
        // The content button's place, its button state (1 over, 2 down), life time and hover scale.
        FPoint buttonPosition;
        int buttonState = 0;
        float lifeTime = 0.0f;
        float hoverScale = 1.0f;
        IPoint mouse;
    };

    // Parts come from a display-only fish of the species; without that species (logged) the
    // preview has no model and stays still.
    StoreFishPreview(int speciesId, const std::string& kindName);
    ~StoreFishPreview();
    StoreFishPreview(const StoreFishPreview&) = delete;
    StoreFishPreview& operator=(const StoreFishPreview&) = delete;

    // The per-frame step; only while the bookmark is active and the model exists.
    void Update(const Frame& frame);
    void StartFishHover(const math::Vector3& lookOffset, const IRect& clip);
    void StopFishHover();
    void FreezeFishPreview();
    // Three seconds of following the cursor (a big mouse move, or the slow event).
    void WakeUp() { mouseActivityTime = 3.0f; }
    void Draw();

    bool HasModel() const { return static_cast<bool>(model); }
    // Where the eyes look when they look at "the look point": the display position shifted into
    // the list's frame and far in front of the glass.
    math::Vector3 LookPoint(const math::Vector3& lookOffset, const IRect& clip) const;
    // The facing turned about the vertical axis by up to 30 degrees towards the list's middle.
    static math::Vector3 TurnTowardsMiddle(const math::Vector3& facing, float buttonX, const IRect& clip,
                                           float itemStep);
    // The wobble at life time t.
    static math::Vector3 Wobble(float t);

    int fishSpeciesId = 0;
    std::string fishKindName;
    boost::shared_ptr<Render::ModelAnimation> model;
    boost::shared_ptr<FishPath> path;
    boost::shared_ptr<Face> face;
    boost::shared_ptr<Fins> fins;
    boost::shared_ptr<Tail> tail;
    boost::shared_ptr<Eyes> eyes;
    boost::shared_ptr<GlobalAnimations> globalAnimations;
    PeriodicEvent blinkTimer;
    PeriodicEvent finsTimer;
    PeriodicEvent eyesTimer;
    PeriodicEvent dartTimer;
    SmoothChangable<math::Vector3> idleOffset;
    SplinePath<math::Vector3> bobSpline;
    SplinePath<math::Vector3> swaySpline;
    SmoothChangable<float> bobProgress;
    PeriodicEvent hoverBobTimer;
    float mouseActivityTime = 0.0f;
    math::Vector3 previewOffset;
    float previewScaleMultiplier = 1.0f;
    SmoothChangable<float> shadowAlpha;
    SmoothChangable<float> swimMultiplier;
    SmoothChangable<float> wobbleWeight;
    SplinePath<math::Vector3> dartSpline;
    bool hovered = false;
    bool lockedLook = false;
    // What the path was last given: its position, facing and speed multiplier (the swim
    // animations advance by dt times it).
    math::Vector3 position;
    math::Vector3 facing;
    float speedMultiplier = 1.0f;
    // The developer's tuning of the swim speed (the wheel with K held over the fish bookmark).
    float speedScale = 1.0f;

  private:
    void UpdateUnlocked(const Frame& frame);
    void ApplyLockedLook();
    void Place(const Frame& frame);
    void AdvanceSwim(float dt);
    void LookAt(const math::Vector3& point);

    // Seconds since the last dart began; the dart runs over the idle offset's 2 s change.
    float _dartTime = 2.0f;
    boost::shared_ptr<GregariousGroup> _group;
    boost::shared_ptr<Fish> _fish;
};

// The live fish of a fish content; null when the species has no model to show.
boost::shared_ptr<StoreFishPreview> MakeStoreFishPreview(int speciesId, const std::string& kindName);
// The content button's per-frame step of its fish (nothing without one): the button's place,
// state and life time with the list's frame.
void UpdateStoreFishPreview(Bookmark::ContentButton& content, float dt, const math::Vector3& lookOffset,
                            const math::Matrix4& transform, const IRect& clip, float itemStep, bool quickEvent,
                            bool slowEvent, const IPoint& mouse);
