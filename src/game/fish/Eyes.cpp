/*
 * Turns a gaze direction into weights for the eye poses, frame by frame. The front of the state
 * queue is the running state: Update asks it for a target direction, blends towards that from the
 * gaze held when the state began, and lets ApplyWeights measure the result against the fish's own
 * heading. The gaze is kept in the same space as the facing vector, while turning directions are
 * relative to the fish, with +Z straight ahead. Add_ calls append a state and Set_ calls replace
 * the queue; both are ignored while the eyes are suspended or animations are off.
 */
#include "game/fish/Eyes.h"

#include "Core/InputSystemImpl.h"
#include "Core/math/MathUtils.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/fish/PartAnimation.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/ModelAnimation.h"

namespace
{
const float PI = 3.14159265f;
// Floor for a state's transition. Update divides the elapsed time by the transition, so a caller
// may pass 0 without causing a division by zero.
const float MIN_TRANSITION = 0.01f;
// The eyes never turn further than this from forward.
const float MAX_EYE_ANGLE = PI / 6.0f;
const math::Vector3 FORWARD(0.0f, 0.0f, 1.0f);
const math::Vector3 UP(0.0f, 1.0f, 0.0f);
const char* const EYE_ANIMATIONS[] = {"eyes_up", "eyes_down", "eyes_right", "eyes_left"};

struct SpeciesLimits
{
    const char* species;
    float horizontal;
    float vertical;
};
// Each angle is where a pose reaches full weight, not how far the eyes turn, which MAX_EYE_ANGLE
// caps. With a limit of PI / 3 the cap of PI / 6 gives a weight of at most 0.5; the vertical PI /
// 1.5 of jack_crevalle gives at most 0.25.
const SpeciesLimits LIMITS[] = {{"coral_hogfish", PI / 3.5f, PI / 2.5f},    {"indigo", PI / 3.0f, PI / 2.5f},
                                {"jack_crevalle", PI / 3.0f, PI / 1.5f},    {"orange", PI / 3.0f, PI / 3.0f},
                                {"firefish", PI / 3.0f, PI / 4.0f},         {"mandarine", PI / 3.0f, PI / 3.0f},
                                {"bird_wrasse", PI / 3.0f, PI / 3.0f},      {"emperor", PI / 3.0f, PI / 4.0f},
                                {"grouper", PI / 4.0f, PI / 4.0f},          {"parrotfish", PI / 3.0f, PI / 3.0f},
                                {"pink_skunk_clown", PI / 3.0f, PI / 3.0f}, {"batfish", PI / 3.0f, PI / 3.0f},
                                {"clown_trigger", PI / 3.0f, PI / 3.0f},    {"koi_carp", PI / 3.0f, PI / 3.0f}};

math::Vector3 Normalized(math::Vector3 v)
{
    return v.Normalize();
}

math::Vector3 Turned(const math::Vector3& v, const math::Matrix4& m)
{
    return v.TransformNormal(m);
}

boost::shared_ptr<SmoothChangable<math::Vector3>> Target(const math::Vector3& value, float duration)
{
    return boost::shared_ptr<SmoothChangable<math::Vector3>>(
        new SmoothChangable<math::Vector3>(value, duration, 0.5f, 0.5f, false));
}
} // namespace

// Sets both outputs in either case. An unlisted species gets PI / 6, the same as MAX_EYE_ANGLE, so
// its poses reach weight 1 right at the edge of the allowed cone.
void Eyes::Limits(const std::string& speciesId, float& horizontal, float& vertical)
{
    for (const SpeciesLimits& limits : LIMITS)
    {
        if (speciesId == limits.species)
        {
            horizontal = limits.horizontal;
            vertical = limits.vertical;
            return;
        }
    }
    horizontal = PI / 6.0f;
    vertical = PI / 6.0f;
}

// With animations off the queue stays empty, and Update then returns at once. Otherwise the eyes
// begin at initialDirection and the first state turns them to straight ahead.
Eyes::Eyes(const Render::ModelAnimationPtr& model, const math::Vector3& initialDirection, const std::string& speciesId)
    : _speciesId(speciesId)
{
    _facing = Normalized(initialDirection);
    _eyeDirection = _facing;
    _startDirection = _facing;
    if (FishParts::AnimationsTurnedOff())
        return;
    if (SceneGraph::ModelNode* root = FishParts::ModelRoot(model))
    {
        for (const auto& entry : root->GetAnimations())
        {
            bool isEye = false;
            for (const char* name : EYE_ANIMATIONS)
                isEye = isEye || entry.first == name;
            if (!isEye || !entry.second)
                continue;
            // Each pose holds its end as a blend target.
            SceneGraph::Animation& animation = *entry.second;
            // The pose is frozen just before its end, so that from here on only its weight
            // changes: an end time of 1.0 is held at 0.98, and one shorter than 0.02 at 0. Weight
            // 0 keeps it out of the blend until ApplyWeights raises it.
            animation.SetWeight(0.0f);
            animation.SetReversed(false);
            animation.Play();
            if (auto* keyFramed = dynamic_cast<SceneGraph::KeyFramedAnimation*>(&animation))
                keyFramed->SetTime(std::max(0.0f, keyFramed->GetEndTime() - 0.02f));
            animation.Pause();
            _animations[entry.first] = entry.second;
        }
    }
    Set_STATE_EYES_TURNING(0.0f, FORWARD, 0.4f, -1.0f);
}

// Guards the calls that change the queue. Update doesn't use it, because the eyes must still turn
// forward while suspended.
bool Eyes::IsBlocked() const
{
    return _suspended || FishParts::AnimationsTurnedOff();
}

int Eyes::GetCurrentState() const
{
    return _queue.empty() ? STATE_EYES_TURNING : _queue.front().state;
}

// The direction is relative to the fish. The target's starting value here is only provisional: the
// first Update of the state replaces it with the present gaze and glides from there.
void Eyes::Add_STATE_EYES_TURNING(float transition, const math::Vector3& direction, float turningDuration, float pause)
{
    if (IsBlocked())
        return;
    StateEntry entry;
    entry.state = STATE_EYES_TURNING;
    entry.transition = std::max(transition, MIN_TRANSITION);
    entry.turningDirections.push_back({direction, pause});
    entry.turningTarget = Target(direction, turningDuration);
    _queue.push_back(entry);
}

// The target starts on the point itself, so the eyes get there through the transition alone;
// moveDuration matters for later SetNextPointToLookAt calls. A duration of 0 or less keeps the
// state until it is replaced.
void Eyes::Add_STATE_LOOKING_AT_THE_POINT(float transition, const math::Vector3& point, float moveDuration,
                                          float duration)
{
    if (IsBlocked())
        return;
    StateEntry entry;
    entry.state = STATE_LOOKING_AT_THE_POINT;
    entry.transition = std::max(transition, MIN_TRANSITION);
    entry.duration = duration;
    entry.pointTarget = Target(point, moveDuration);
    _queue.push_back(entry);
}

void Eyes::Add_STATE_LOOKING_AT_THE_CURSOR(float transition, float duration)
{
    if (IsBlocked())
        return;
    StateEntry entry;
    entry.state = STATE_LOOKING_AT_THE_CURSOR;
    entry.transition = std::max(transition, MIN_TRANSITION);
    entry.duration = duration;
    _queue.push_back(entry);
}

// The check must come before the clear. Add_ refuses to work when blocked, so clearing first would
// leave the queue empty. The reset makes the new state blend from the present gaze.
void Eyes::Set_STATE_EYES_TURNING(float transition, const math::Vector3& direction, float turningDuration, float pause)
{
    if (IsBlocked())
        return;
    _queue.clear();
    Add_STATE_EYES_TURNING(transition, direction, turningDuration, pause);
    ResetCurrentState();
}

void Eyes::Set_STATE_LOOKING_AT_THE_POINT(float transition, const math::Vector3& point, float moveDuration,
                                          float duration)
{
    if (IsBlocked())
        return;
    _queue.clear();
    Add_STATE_LOOKING_AT_THE_POINT(transition, point, moveDuration, duration);
    ResetCurrentState();
}

void Eyes::Set_STATE_LOOKING_AT_THE_CURSOR(float transition, float duration)
{
    if (IsBlocked())
        return;
    _queue.clear();
    Add_STATE_LOOKING_AT_THE_CURSOR(transition, duration);
    ResetCurrentState();
}

// Moves the point without a glide and without restarting the transition, so once the transition is
// over the gaze jumps with it. SetNextPointToLookAt glides instead.
void Eyes::SetPointToLookAt(const math::Vector3& point)
{
    if (IsBlocked() || _queue.empty())
        return;
    StateEntry& front = _queue.front();
    if (front.state != STATE_LOOKING_AT_THE_POINT || !front.pointTarget)
    {
        GameInfo::LogAssertion(false, "SetPointToLookAt called while state isn't STATE_LOOKING_AT_THE_POINT", __FILE__,
                               __LINE__);
        return;
    }
    front.pointTarget->SetValue(point);
}

void Eyes::SetNextPointToLookAt(const math::Vector3& point)
{
    if (IsBlocked() || _queue.empty())
        return;
    StateEntry& front = _queue.front();
    if (front.state != STATE_LOOKING_AT_THE_POINT || !front.pointTarget)
    {
        GameInfo::LogAssertion(false, "SetNextPointToLookAt called while state isn't STATE_LOOKING_AT_THE_POINT",
                               __FILE__, __LINE__);
        return;
    }
    Glide(*front.pointTarget, front.pointGoal, point);
}

// Drops the other waiting directions and restarts the pause. If the state hasn't had its first
// Update yet, that Update still glides from the present gaze to this direction.
void Eyes::SetTurningDirection(const math::Vector3& direction, float pause)
{
    if (IsBlocked() || _queue.empty())
        return;
    StateEntry& front = _queue.front();
    if (front.state != STATE_EYES_TURNING || !front.turningTarget)
    {
        GameInfo::LogAssertion(false, "SetTurningDirection called while state isn't STATE_EYES_TURNING", __FILE__,
                               __LINE__);
        return;
    }
    front.turningDirections.assign(1, {direction, pause});
    front.turningTarget->SetValue(direction);
}

void Eyes::SetNextTurningDirection(const math::Vector3& direction, float pause)
{
    if (IsBlocked() || _queue.empty())
        return;
    StateEntry& front = _queue.front();
    if (front.state != STATE_EYES_TURNING || !front.turningTarget)
    {
        GameInfo::LogAssertion(false, "SetNextTurningDirection called while state isn't STATE_EYES_TURNING", __FILE__,
                               __LINE__);
        return;
    }
    front.turningDirections.assign(1, {direction, pause});
    Glide(*front.turningTarget, front.turningGoal, direction);
}

// The new direction waits until the pauses before it have run out. Behind a pause of 0 or less its
// turn doesn't come, as Update counts down only positive pauses.
void Eyes::AddNextTurningDirectionToQueue(const math::Vector3& direction, float pause)
{
    if (IsBlocked() || _queue.empty())
        return;
    StateEntry& front = _queue.front();
    if (front.state != STATE_EYES_TURNING)
    {
        GameInfo::LogAssertion(false, "AddNextTurningDirectionToQueue called while state isn't STATE_EYES_TURNING",
                               __FILE__, __LINE__);
        return;
    }
    front.turningDirections.push_back({direction, pause});
}

// Returns -1 when blocked and 0 in another state. The count includes the direction being held now,
// so 1 means that nothing waits behind it.
int Eyes::GetTurningDirectionsQueueSize()
{
    if (IsBlocked())
        return -1;
    if (_queue.empty() || _queue.front().state != STATE_EYES_TURNING)
    {
        GameInfo::LogAssertion(false, "GetTurningDirectionsQueueSize called while state isn't STATE_EYES_TURNING",
                               __FILE__, __LINE__);
        return 0;
    }
    return int(_queue.front().turningDirections.size());
}

// Changes the running state only. Following the cursor has no smooth target, so in that state the
// call ends in the assertion.
void Eyes::SetTurningDuration(float duration)
{
    if (IsBlocked() || _queue.empty())
        return;
    StateEntry& front = _queue.front();
    boost::shared_ptr<SmoothChangable<math::Vector3>> target;
    const math::Vector3* goal = nullptr;
    if (front.state == STATE_LOOKING_AT_THE_POINT)
    {
        target = front.pointTarget;
        goal = &front.pointGoal;
    }
    else if (front.state == STATE_EYES_TURNING)
    {
        target = front.turningTarget;
        goal = &front.turningGoal;
    }
    if (!target)
    {
        GameInfo::LogAssertion(
            false, "SetEyesTurningDuration called while state isn't STATE_LOOKING_AT_THE_POINT or STATE_EYES_TURNING",
            __FILE__, __LINE__);
        return;
    }
    // The duration is fixed at construction: a new target from the present value, and a running
    // glide goes on from there towards its goal with the new duration.
    const bool wasGliding = target->IsChanging();
    *target = SmoothChangable<math::Vector3>(target->GetValue(), duration, 0.5f, 0.5f, false);
    if (wasGliding)
        target->ChangeTo(*goal);
}

void Eyes::Suspend(float transition)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    // The flag is lifted for a moment because Set_STATE_EYES_TURNING does nothing while it is set.
    // The pause of -1 keeps the forward look from running out.
    _suspended = false;
    Set_STATE_EYES_TURNING(transition, FORWARD, 0.3f, -1.0f);
    _suspended = true;
}

// Only reopens the queue. The forward look left by Suspend has no end of its own, so a Set_ call
// takes over at once, while a state appended by Add_ waits behind it.
void Eyes::Resume()
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _suspended = false;
}

void Eyes::ResetCurrentState()
{
    _elapsed = 0.0f;
    _started = false;
    _startDirection = Normalized(_eyeDirection);
}

// Destroys the front entry, so Update must not touch its front reference after this call. An empty
// queue is refilled with an endless forward look; that works because Update gets here only when
// not suspended.
void Eyes::NextState()
{
    _queue.pop_front();
    if (!_queue.empty())
        ResetCurrentState();
    else
        Set_STATE_EYES_TURNING(0.0f, FORWARD, 0.4f, -1.0f);
}

void Eyes::Update(const math::Vector3& facing, const math::Vector3& eyePoint, float dt)
{
    if (FishParts::AnimationsTurnedOff() || _queue.empty())
        return;
    _facing = facing;
    _eyePoint = eyePoint;
    _elapsed += dt;
    StateEntry& front = _queue.front();
    // Share of the transition done: 0.1 s into a transition of 0.4 s gives 0.25, and it stays at 1
    // afterwards.
    const float t = math::Clamp(0.0f, 1.0f, _elapsed / front.transition);

    // Without a target object or a current GameInfo the eyes keep their present direction.
    math::Vector3 target = _eyeDirection;
    switch (front.state)
    {
    case STATE_EYES_TURNING:
        if (front.turningTarget)
        {
            if (!_started)
            {
                // On the state's first frame the present gaze is turned into the fish's space, so
                // the glide starts where the eyes already look and not at the direction given to
                // Add_.
                front.turningTarget->SetValue(
                    Turned(_eyeDirection, MatrixRotationBetween(facing, FORWARD, UP, false, 0)));
                if (!front.turningDirections.empty())
                    Glide(*front.turningTarget, front.turningGoal, front.turningDirections.front().direction);
                _started = true;
            }
            front.turningTarget->Update(dt);
            // The glide runs in the fish's space and is turned back with this frame's facing, so
            // the eyes move along with a turning fish.
            target = Turned(front.turningTarget->GetValue(), MatrixRotationBetween(FORWARD, facing, UP, false, 0));
        }
        break;
    case STATE_LOOKING_AT_THE_POINT:
        _started = true;
        if (front.pointTarget)
        {
            front.pointTarget->Update(dt);
            target = front.pointTarget->GetValue() - eyePoint;
        }
        break;
    default:
        _started = true;
        if (const GameInfo* info = GameInfo::Current())
            target = info->threeD.Get3DScreenPosFromIPoint(Core::GetInputSystem().GetMousePos()) - eyePoint;
        break;
    }
    target.Normalize();
    // The start stays fixed while the target is worked out anew each frame, so a moving point or
    // cursor is still met when t reaches 1.
    math::Vector3 direction = LerpVector3(_startDirection, target, t);
    direction.Normalize();
    // A degenerate target (zero length) leaves the eyes where they were.
    if (std::isfinite(direction.x) && std::isfinite(direction.y) && std::isfinite(direction.z))
        _eyeDirection = direction;
    ApplyWeights();

    // The weights above are still applied while suspended, so the return to forward is seen, but
    // no pause or duration counts down.
    if (_suspended)
        return;
    if (front.state == STATE_EYES_TURNING)
    {
        if (front.turningDirections.empty())
            return;
        TurningDirection& first = front.turningDirections.front();
        if (first.pause > 0.0f)
        {
            // The pause includes the time of the glide: with a glide of 0.5 s, a pause of 2 s
            // leaves about 1.5 s of steady looking. When the last direction's pause runs out, the
            // whole state ends.
            first.pause -= dt;
            if (first.pause <= 0.0f)
            {
                if (front.turningDirections.size() > 1)
                {
                    front.turningDirections.pop_front();
                    if (front.turningTarget)
                        Glide(*front.turningTarget, front.turningGoal, front.turningDirections.front().direction);
                }
                else
                {
                    NextState();
                }
            }
        }
    }
    else if (front.duration > 0.0f && _elapsed > front.duration)
    {
        NextState();
    }
}

// Records the goal along with the glide. With a bare ChangeTo to a new place the goal would be
// stale, and SetTurningDuration would send a running glide to the old one.
void Eyes::Glide(SmoothChangable<math::Vector3>& target, math::Vector3& goal, const math::Vector3& to)
{
    goal = to;
    target.ChangeTo(to);
}

void Eyes::SetWeight(const char* name, float weight)
{
    auto it = _animations.find(name);
    if (it != _animations.end())
        it->second->SetWeight(weight);
}

// Undoes the fish's pitch and then its yaw on the gaze, so that +Z means straight ahead, limits it
// to a cone, and splits it into a horizontal and a vertical angle.
void Eyes::ApplyWeights()
{
    if (_animations.empty())
        return;
    math::Vector3 facing = Normalized(_facing);
    const math::Vector3 level(facing.x, 0.0f, facing.z);
    const float pitch = SafeAngleBetween(facing, level, 0.0f);
    const float yaw0 = SafeAngleBetween(level, FORWARD, 0.0f);

    math::Vector3 d = Normalized(_eyeDirection);
    // Near level, facing and its flat projection are almost parallel, and their cross product
    // gives no usable axis.
    if (pitch > 0.01f)
    {
        math::Vector3 axis;
        math::Cross(axis, facing, level);
        math::Matrix4 levelling;
        levelling.RotationAxis(axis, pitch);
        d = Turned(d, levelling);
    }
    math::Matrix4 yaw;
    // The measured yaw has no sign, so the side comes from facing.x. A fish facing +X has yaw0 =
    // PI / 2 and needs 3 * PI / 2 to come round to +Z; one facing -X needs just PI / 2.
    yaw.RotationY(facing.x > 0.0f ? 2.0f * PI - yaw0 : yaw0);
    d = Turned(d, yaw);

    const float angle = SafeAngleBetween(d, FORWARD, 0.0f);
    if (angle > MAX_EYE_ANGLE)
    {
        math::Vector3 axis;
        math::Cross(axis, d, FORWARD);
        math::Matrix4 back;
        // Turns back only the excess: a gaze 50 degrees off forward is turned by 20 and ends at
        // 30, still on the same side.
        back.RotationAxis(axis, angle - MAX_EYE_ANGLE);
        d = Turned(d, back);
    }
    const float h = SafeAngleBetween(math::Vector3(d.x, 0.0f, d.z), FORWARD, 0.0f);
    const float v = SafeAngleBetween(math::Vector3(0.0f, d.y, d.z), FORWARD, 0.0f);
    float limitH, limitV;
    Limits(_speciesId, limitH, limitV);
    // Only two of the four poses are set below. Without this reset, a look from left to right
    // would leave the left pose at its last weight.
    for (const char* name : EYE_ANIMATIONS)
        SetWeight(name, 0.0f);
    // A horizontal angle of 15 degrees with a limit of PI / 3 gives a weight of 0.25.
    SetWeight(d.x > 0.0f ? "eyes_left" : "eyes_right", math::Clamp(0.0f, 1.0f, h / limitH));
    SetWeight(d.y > 0.0f ? "eyes_up" : "eyes_down", math::Clamp(0.0f, 1.0f, v / limitV));
}
