/*
 * Plays a fish's facial expressions from a queue of entries, the front one running. An entry goes
 * through four phases: 0 plays its animations while the earlier ones fade, 1 holds the pose, 2
 * fades it out and 3 rests. Update advances the current phase, EnterPhase skips phases that are
 * too short, and FinishEntry moves on to the next entry or falls back to the normal face. Init
 * must come first, as it collects the model's animations and their lengths, from which the
 * entries' play times are worked out.
 */
#include "game/fish/Face.h"

#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/ModelAnimation.h"

#include <cstring>

namespace
{
// The ten expression animations; the last three stop at their end, the others hold their pose.
const char* const FACE_ANIMATIONS[] = {"smile", "big_smile",   "surprise", "sad",       "anger",
                                       "scare", "deform_body", "blink",    "take_food", "chew_food"};
// These names must also be in FACE_ANIMATIONS, because Init looks them up among the animations it
// has kept.
const char* const STOPPING_ANIMATIONS[] = {"blink", "take_food", "chew_food"};

// The animations each state starts, by state id; the first is the state's main animation.
struct StateAnimations
{
    const char* main;
    const char* second;
};
// Indexed directly by state id, so a new state needs its row at the matching position. Row 0
// starts no animation.
const StateAnimations STATE_ANIMATIONS[] = {{nullptr, nullptr},     {"blink", nullptr},          {"smile", nullptr},
                                            {"big_smile", nullptr}, {"surprise", "deform_body"}, {"sad", nullptr},
                                            {"anger", nullptr},     {"scare", "deform_body"},    {"blink", nullptr},
                                            {"take_food", nullptr}, {"chew_food", nullptr}};

// Ids outside the table get an empty row. It is static, so the returned reference stays valid.
const StateAnimations& AnimationsOf(int state)
{
    static const StateAnimations NONE = {nullptr, nullptr};
    if (state < 0 || state >= int(sizeof(STATE_ANIMATIONS) / sizeof(STATE_ANIMATIONS[0])))
        return NONE;
    return STATE_ANIMATIONS[state];
}

// Phases shorter than this are skipped, which also keeps the fades from dividing by a zero time.
const float MIN_PHASE_TIME = 0.01f;
} // namespace

// Starts from scratch, so it can be called again for another model. With animations off the queue
// stays empty and Update does nothing.
void Face::Init(const Render::ModelAnimationPtr& model)
{
    _suspended = false;
    _started = false;
    _animations.clear();
    _queue.clear();
    if (FishParts::AnimationsTurnedOff())
        return;
    if (SceneGraph::ModelNode* root = FishParts::ModelRoot(model))
    {
        for (const auto& entry : root->GetAnimations())
        {
            bool isFace = false;
            for (const char* name : FACE_ANIMATIONS)
                isFace = isFace || entry.first == name;
            if (!isFace || !entry.second)
                continue;
            SceneGraph::Animation& animation = *entry.second;
            animation.SetWeight(0.0f);
            animation.Stop();
            animation.SetLoopMode(SceneGraph::LOOP_PAUSE);
            PartAnimation part;
            part.animation = entry.second;
            part.length = FishParts::AnimationLength(animation);
            _animations[entry.first] = part;
        }
    }
    // Overrides the loop mode set in the loop above, so it has to come after it. Names that the
    // model lacks are skipped.
    for (const char* name : STOPPING_ANIMATIONS)
        if (PartAnimation* part = Find(name))
            part->animation->SetLoopMode(SceneGraph::LOOP_STOP);
    Set_STATE_NORMAL(0.0f, 0.0f);
}

// Accepts null, since most states have no second animation. The pointer is good until Init clears
// the map.
PartAnimation* Face::Find(const char* name)
{
    if (!name)
        return nullptr;
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : &it->second;
}

// Returns 0 for a state without an animation or a model that lacks it. The play time is then 0 as
// well, and phase 0 is passed over.
float Face::MainLength(int state) const
{
    const char* name = AnimationsOf(state).main;
    if (!name)
        return 0.0f;
    auto it = _animations.find(name);
    return it == _animations.end() ? 0.0f : it->second.length;
}

// The play time is the main animation's length at the given speed: 1.2 s at speed 2 takes 0.6 s. A
// speed of 0 gives a play time of 0. A negative fadeOutTime means fading out for as long as the
// play time.
Face::FaceStateEntry Face::Expression(int state, float speed, float holdTime, float restTime, float fadeOutTime) const
{
    FaceStateEntry entry;
    entry.state = state;
    entry.speed = speed;
    entry.playTime = speed != 0.0f ? MainLength(state) / speed : 0.0f;
    entry.holdTime = holdTime;
    entry.fadeOutTime = fadeOutTime < 0.0f ? entry.playTime : fadeOutTime;
    entry.restTime = restTime;
    return entry;
}

// Sets no hold or fade-out time, so those keep the entry's defaults.
Face::FaceStateEntry Face::Short(int state, float speed, float restTime) const
{
    FaceStateEntry entry;
    entry.state = state;
    entry.speed = speed;
    entry.playTime = speed != 0.0f ? MainLength(state) / speed : 0.0f;
    entry.restTime = restTime;
    return entry;
}

void Face::Add(const FaceStateEntry& entry)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _queue.push_back(entry);
}

// Drops the waiting entries in any case. If the same state is already running it goes on
// undisturbed and the new entry with its times is discarded, so repeated calls don't restart an
// expression.
void Face::Set(const FaceStateEntry& entry)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    // The check is needed because std::next must not step past the end of an empty list.
    if (!_queue.empty())
        _queue.erase(std::next(_queue.begin()), _queue.end());
    if (entry.state == _state && !_queue.empty())
        return;
    _queue.clear();
    _queue.push_back(entry);
    StartFront();
}

void Face::Add_STATE_NORMAL(float fadeTime, float restTime)
{
    FaceStateEntry entry;
    entry.playTime = fadeTime;
    entry.restTime = restTime;
    Add(entry);
}

// Unlike Set, this restarts even when the face is already normal, so the new fade and rest times
// take effect.
void Face::Set_STATE_NORMAL(float fadeTime, float restTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    FaceStateEntry entry;
    entry.playTime = fadeTime;
    entry.restTime = restTime;
    _queue.clear();
    _queue.push_back(entry);
    StartFront();
}

namespace
{
// Only the first half of the blink is played, up to the shut eyes. A blink of 0.4 s at speed 1
// gives a play time of 0.2 s, and a negative openTime takes the other 0.2 s for opening.
Face::FaceStateEntry EyesClosed(float blinkLength, float speed, float holdTime, float restTime, float openTime)
{
    Face::FaceStateEntry entry;
    entry.state = Face::STATE_EYES_CLOSED;
    entry.speed = speed;
    entry.playTime = speed != 0.0f ? blinkLength / (2.0f * speed) : 0.0f;
    entry.holdTime = holdTime;
    entry.fadeOutTime = openTime < 0.0f ? (speed != 0.0f ? blinkLength / speed : 0.0f) - entry.playTime : openTime;
    entry.restTime = restTime;
    return entry;
}
} // namespace

void Face::Add_STATE_EYES_CLOSED(float speed, float holdTime, float restTime, float openTime)
{
    Add(EyesClosed(MainLength(STATE_EYES_CLOSED), speed, holdTime, restTime, openTime));
}

void Face::Set_STATE_EYES_CLOSED(float speed, float holdTime, float restTime, float openTime)
{
    Set(EyesClosed(MainLength(STATE_EYES_CLOSED), speed, holdTime, restTime, openTime));
}

// Defines an Add_ and a Set_ method for one state. NAME serves both as the method's suffix and as
// the state constant, so the two must match.
#define FACE_EXPRESSION(NAME)                                                                                          \
    void Face::Add_##NAME(float speed, float holdTime, float restTime, float fadeOutTime)                              \
    {                                                                                                                  \
        Add(Expression(NAME, speed, holdTime, restTime, fadeOutTime));                                                 \
    }                                                                                                                  \
    void Face::Set_##NAME(float speed, float holdTime, float restTime, float fadeOutTime)                              \
    {                                                                                                                  \
        Set(Expression(NAME, speed, holdTime, restTime, fadeOutTime));                                                 \
    }
FACE_EXPRESSION(STATE_SMILE)
FACE_EXPRESSION(STATE_BIG_SMILE)
FACE_EXPRESSION(STATE_SURPRISE)
FACE_EXPRESSION(STATE_SAD)
FACE_EXPRESSION(STATE_ANGER)
FACE_EXPRESSION(STATE_SCARE)
#undef FACE_EXPRESSION

#define FACE_SHORT(NAME)                                                                                               \
    void Face::Add_##NAME(float speed, float restTime)                                                                 \
    {                                                                                                                  \
        Add(Short(NAME, speed, restTime));                                                                             \
    }                                                                                                                  \
    void Face::Set_##NAME(float speed, float restTime)                                                                 \
    {                                                                                                                  \
        Set(Short(NAME, speed, restTime));                                                                             \
    }
FACE_SHORT(STATE_BLINK)
FACE_SHORT(STATE_TAKE_FOOD)
FACE_SHORT(STATE_CHEW_FOOD)
#undef FACE_SHORT

bool Face::IsNormal() const
{
    // True with animations off, as is IsSad, so code that waits for either one goes on at once.
    return FishParts::AnimationsTurnedOff() || _state == STATE_NORMAL;
}

bool Face::IsSad() const
{
    return FishParts::AnimationsTurnedOff() || _state == STATE_SAD;
}

// Looks at the front entry and not at its phase, so a blink counts as closed eyes until its rest
// time is over too.
bool Face::AreEyesOpen() const
{
    if (FishParts::AnimationsTurnedOff() || _queue.empty())
        return true;
    const int front = _queue.front().state;
    return front != STATE_EYES_CLOSED && front != STATE_BLINK;
}

// A normal entry that is running stays in the queue, so a size of 1 still means that nothing is
// waiting.
bool Face::IsMimicFinished() const
{
    return FishParts::AnimationsTurnedOff() || (_queue.size() <= 1 && IsNormal());
}

// The one entry left here only carries the fade time. Update fades the animations from their saved
// weights and keeps the entry until the queue is replaced.
void Face::Suspend(float fadeTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _queue.clear();
    _suspended = true;
    FishParts::SaveStartWeights(_animations, false);
    FaceStateEntry entry;
    entry.playTime = fadeTime;
    _queue.push_back(entry);
}

void Face::Resume()
{
    if (FishParts::AnimationsTurnedOff() || !_suspended)
        return;
    _suspended = false;
    Set_STATE_NORMAL(0.0f, 10.0f);
}

// Does the same as Resume but without looking at _suspended, which it leaves as it is.
void Face::ResetToNormal()
{
    Set_STATE_NORMAL(0.0f, 10.0f);
}

// Needs a queue that isn't empty. The weights are saved before the new state touches its
// animations, because phase 0 fades the old ones from those values. The animations themselves
// start in the next Update.
void Face::StartFront()
{
    FishParts::SaveStartWeights(_animations, true);
    _started = false;
    _state = _queue.front().state;
    _phase = 0;
}

void Face::StartStateAnimations()
{
    const FaceStateEntry& front = _queue.front();
    const StateAnimations& names = AnimationsOf(_state);
    if (_state == STATE_EYES_CLOSED)
    {
        if (PartAnimation* blink = Find("blink"))
        {
            // The blink is restarted even if it is already playing, since the eyes must shut from
            // the beginning; the other states leave a playing animation running.
            blink->animation->Stop();
            blink->animation->Play();
            blink->animation->SetSpeed(front.speed);
            blink->inactive = false;
        }
    }
    else
    {
        for (const char* name : {names.main, names.second})
        {
            // A model without the animation plays the state without it.
            PartAnimation* part = Find(name);
            if (!part)
                continue;
            if (part->animation->GetState() != SceneGraph::ANIMATION_PLAYING)
                part->animation->Play();
            part->animation->SetSpeed(front.speed);
            part->inactive = false;
        }
    }
    _started = true;
}

// Moves to the given phase or the first later one that lasts at least MIN_PHASE_TIME. With hold 0,
// fade-out 0.005 and rest 2, EnterPhase(1) ends up in phase 3; with rest 0 as well, the entry is
// finished. When the fade-out is skipped, the pose keeps its weight through the rest.
void Face::EnterPhase(int phase)
{
    while (!_queue.empty())
    {
        FaceStateEntry& front = _queue.front();
        front.elapsed = 0.0f;
        if (phase > 3)
        {
            // This pops the entry that front refers to, so the loop must end here.
            FinishEntry();
            return;
        }
        const float time = phase == 1 ? front.holdTime : phase == 2 ? front.fadeOutTime : front.restTime;
        if (time >= MIN_PHASE_TIME)
        {
            _phase = phase;
            return;
        }
        ++phase;
    }
}

// Refills an empty queue with a normal entry that rests for 10 s, so Update has something to run.
void Face::FinishEntry()
{
    if (!_queue.empty())
        _queue.pop_front();
    if (!_queue.empty())
        StartFront();
    else
        Set_STATE_NORMAL(0.0f, 10.0f);
}

void Face::Update(float dt)
{
    if (FishParts::AnimationsTurnedOff() || _queue.empty())
        return;
    if (_suspended)
    {
        // While suspended the phases stand still and only the fade runs. A playTime of 0 brings
        // the weights to 0 in the first Update.
        FaceStateEntry& front = _queue.front();
        front.elapsed += dt;
        for (auto& entry : _animations)
        {
            SceneGraph::Animation& animation = *entry.second.animation;
            animation.SetWeight(FishParts::Lerp(entry.second.startWeight, 0.0f,
                                                front.playTime > 0.0f ? front.elapsed / front.playTime : 1.0f));
            if (front.playTime <= front.elapsed)
                FishParts::StopIfRunning(animation);
        }
        return;
    }
    if (!_started)
        StartStateAnimations();

    FaceStateEntry& front = _queue.front();
    // True only in the frame that crosses the middle of the blink.
    if (_state == STATE_EYES_CLOSED && _phase == 0 && front.elapsed < front.playTime &&
        front.elapsed + dt >= front.playTime)
    {
        // Shut the eyes at the middle of the blink and hold them there through the hold phase.
        if (PartAnimation* blink = Find("blink"))
        {
            SceneGraph::Animation& animation = *blink->animation;
            float current = 0.0f;
            if (auto* keyFramed = dynamic_cast<SceneGraph::KeyFramedAnimation*>(&animation))
                current = keyFramed->GetCurrentTime();
            const float speed = animation.GetSpeed();
            // Moves the blink exactly to its middle instead of a frame's step past it. With a
            // length of 0.4 and speed 2, playTime is 0.1 and the middle 0.2; at a current time of
            // 0.15 the remaining 0.05 takes 0.025 s.
            if (speed > 0.0f)
                animation.Update((front.playTime * front.speed - current) / speed);
            // The blink isn't played on after this, so the eyes open in phase 2 through the
            // falling weight.
            animation.Pause();
        }
    }

    switch (_phase)
    {
    case 0:
        if (front.playTime >= MIN_PHASE_TIME)
        {
            front.elapsed += dt;
            const float t = front.elapsed / front.playTime;
            for (auto& entry : _animations)
            {
                SceneGraph::Animation& animation = *entry.second.animation;
                if (entry.second.inactive)
                {
                    animation.SetWeight(FishParts::Lerp(entry.second.startWeight, 0.0f, t));
                    if (front.playTime <= front.elapsed)
                        FishParts::StopIfRunning(animation);
                }
                else
                {
                    // The new state's animations get full weight at once; their own movement
                    // brings the expression in while the old ones fade.
                    animation.SetWeight(1.0f);
                }
            }
            if (front.elapsed < front.playTime)
                return;
        }
        // Reached in the same frame that completes the play time. EnterPhase sets elapsed back to
        // 0, so the overshoot isn't carried into the next phase.
        EnterPhase(1);
        break;
    case 1:
        // The time is tested before dt is added, so the phase ends in the Update after the one
        // that fills it.
        if (front.holdTime <= front.elapsed)
        {
            EnterPhase(2);
            break;
        }
        for (auto& entry : _animations)
            if (!entry.second.inactive && entry.second.animation->GetState() != SceneGraph::ANIMATION_PAUSED)
                entry.second.animation->Pause();
        front.elapsed += dt;
        break;
    case 2:
        // The last fading frame has already stopped the animations, so the next Update only has to
        // change the phase.
        if (front.elapsed >= front.fadeOutTime || front.fadeOutTime < MIN_PHASE_TIME)
        {
            EnterPhase(3);
            break;
        }
        front.elapsed += dt;
        for (auto& entry : _animations)
        {
            if (entry.second.inactive)
                continue;
            SceneGraph::Animation& animation = *entry.second.animation;
            animation.SetWeight(FishParts::Lerp(1.0f, 0.0f, front.elapsed / front.fadeOutTime));
            if (front.fadeOutTime <= front.elapsed)
                FishParts::StopIfRunning(animation);
        }
        break;
    default:
        // _state still names the expression during the rest, so IsSad, for one, stays true until
        // the next entry starts.
        if (front.restTime <= front.elapsed)
            FinishEntry();
        else
            front.elapsed += dt;
        break;
    }
}
