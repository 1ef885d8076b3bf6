#pragma once

#include "Core/math/SmoothChangable.h"
#include "Core/math/Vector3.h"
#include "render/scene/Animation.h"

#include <boost/shared_ptr.hpp>

#include <list>
#include <map>
#include <string>

namespace Render
{
class ModelAnimation;
typedef boost::shared_ptr<ModelAnimation> ModelAnimationPtr;
} // namespace Render

// Points a fish's eyes by blending two of the model's four eye poses ("eyes_up", "eyes_down",
// "eyes_left", "eyes_right") after a queue of states: turning relative to the fish, looking at a
// point, following the cursor. Owned by its fish (or display fish); main thread.
class Eyes
{
  public:
    enum State
    {
        STATE_EYES_TURNING = 0,
        STATE_LOOKING_AT_THE_POINT = 1,
        STATE_LOOKING_AT_THE_CURSOR = 2
    };

    struct TurningDirection
    {
        math::Vector3 direction;
        // Seconds; 0 or less is for ever.
        float pause;
    };

    struct StateEntry
    {
        int state = STATE_EYES_TURNING;
        float transition = 0.01f;
        float duration = 0.0f;
        boost::shared_ptr<SmoothChangable<math::Vector3>> turningTarget;
        std::list<TurningDirection> turningDirections;
        boost::shared_ptr<SmoothChangable<math::Vector3>> pointTarget;
        // Where the running glide of each target heads, so that a new duration keeps it.
        math::Vector3 turningGoal;
        math::Vector3 pointGoal;
    };

    // speciesId selects the eyes' limits.
    Eyes(const Render::ModelAnimationPtr& model, const math::Vector3& initialDirection, const std::string& speciesId);
    Eyes(const Eyes&) = delete;
    Eyes& operator=(const Eyes&) = delete;

    void SetPointToLookAt(const math::Vector3& point);
    void SetNextPointToLookAt(const math::Vector3& point);
    void SetTurningDirection(const math::Vector3& direction, float pause);
    void SetNextTurningDirection(const math::Vector3& direction, float pause);
    void AddNextTurningDirectionToQueue(const math::Vector3& direction, float pause);
    int GetTurningDirectionsQueueSize();
    void SetTurningDuration(float duration);
    void Add_STATE_EYES_TURNING(float transition, const math::Vector3& direction, float turningDuration, float pause);
    void Add_STATE_LOOKING_AT_THE_POINT(float transition, const math::Vector3& point, float moveDuration,
                                        float duration);
    void Add_STATE_LOOKING_AT_THE_CURSOR(float transition, float duration);
    void Set_STATE_EYES_TURNING(float transition, const math::Vector3& direction, float turningDuration, float pause);
    void Set_STATE_LOOKING_AT_THE_POINT(float transition, const math::Vector3& point, float moveDuration,
                                        float duration);
    void Set_STATE_LOOKING_AT_THE_CURSOR(float transition, float duration);
    math::Vector3 GetEyesDirection() const { return _eyeDirection; }

    int GetCurrentState() const;
    // facing: the fish's direction; eyePoint: where the eyes are in tank space.
    void Update(const math::Vector3& facing, const math::Vector3& eyePoint, float dt);
    void Suspend(float transition);
    void Resume();

    bool IsSuspended() const { return _suspended; }
    size_t GetQueueSize() const { return _queue.size(); }
    // The queued states, the running one first.
    const std::list<StateEntry>& GetStates() const { return _queue; }
    // H and V, the horizontal and vertical limits of a species, in radians.
    static void Limits(const std::string& speciesId, float& horizontal, float& vertical);

  private:
    bool IsBlocked() const;
    void ResetCurrentState();
    void NextState();
    void ApplyWeights();
    void SetWeight(const char* name, float weight);
    static void Glide(SmoothChangable<math::Vector3>& target, math::Vector3& goal, const math::Vector3& to);

    bool _suspended = false;
    std::string _speciesId;
    bool _started = false;
    float _elapsed = 0.0f;
    std::map<std::string, SceneGraph::AnimationPtr> _animations;
    std::list<StateEntry> _queue;
    math::Vector3 _eyePoint;
    math::Vector3 _facing;
    math::Vector3 _eyeDirection;
    math::Vector3 _startDirection;
};
typedef boost::shared_ptr<Eyes> EyesPtr;
