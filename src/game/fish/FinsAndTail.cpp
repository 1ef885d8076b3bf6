/*
 * Blends the fin and tail animations of a fish's model by weight, one queued state at a time. Init
 * collects the animations, then Update lets RunUpdate start the front entry's animation, raise its
 * weight and fade the others out. A cycle normally ends with the animation's finished event, which
 * goes through OnCycleEnd and FinishCycle to repeat a looping entry, move to the next one or fall
 * back to SetDefault. Suspend replaces the queue with a single fade-out entry, and Resume puts a
 * playing or resting state back. No state is queued or advanced while the global animation switch
 * is off.
 */
#include "game/fish/FinsAndTail.h"

#include "render/scene/ModelAnimation.h"

namespace
{
// A pause shorter than this counts as none: OnCycleEnd then goes straight to the next cycle
// instead of entering the pause phase.
const float MIN_PAUSE = 0.01f;

// The share of a phase that dt covers; a phase of no length is over at once (never 0 / 0).
float Step(float dt, float time)
{
    // With dt 0.05 and a time of 0.5 this is 0.1, so ten such updates complete the phase.
    return time > 0.0f ? dt / time : 1.0f;
}

// Indexed by Fins::State, so the order must follow the enum. Slot 0 is the suspended fins' state
// and plays nothing.
const char* const FIN_ANIMATIONS[] = {nullptr, "plavnik_crowded", "plavnik_normal_move", "plavnik_normal_move2",
                                      "plavnik_wait_pose"};
// Indexed by Tail::State; the resting state 0 has no animation.
const char* const TAIL_ANIMATIONS[] = {nullptr, "normal_move", "wait_pose"};
} // namespace

CyclePart::~CyclePart() = default;

// Gives null both for a state without an animation and for an animation the model lacks, so
// callers need one test only. The pointer leads into _animations.
PartAnimation* CyclePart::Find(const char* name)
{
    if (!name)
        return nullptr;
    auto it = _animations.find(name);
    return it == _animations.end() ? nullptr : &it->second;
}

void CyclePart::Collect(const Render::ModelAnimationPtr& model, const std::vector<StateAnimation>& names)
{
    SceneGraph::ModelNode* root = FishParts::ModelRoot(model);
    if (!root)
        return;
    for (const auto& entry : root->GetAnimations())
    {
        if (!entry.second)
            continue;
        for (const StateAnimation& name : names)
        {
            if (entry.first != name.name)
                continue;
            SceneGraph::Animation& animation = *entry.second;
            // Every collected animation starts invisible and stopped, and does not loop by itself:
            // RunUpdate plays it anew for each cycle, and the finished event marks where a cycle
            // ends.
            animation.SetWeight(0.0f);
            animation.Stop();
            animation.SetLoopMode(SceneGraph::LOOP_STOP);
            PartAnimation part;
            part.animation = entry.second;
            part.length = FishParts::AnimationLength(animation);
            _animations[entry.first] = part;
            // Copied out because the handler outlives the loop and the caller's list of names.
            const int state = name.state;
            _listeners.Add(entry.second, [this, state](SceneGraph::Animation*, SceneGraph::AnimationFinishedEventArgs&)
                           { OnCycleEnd(state); });
        }
    }
}

CyclePart::CycleStateEntry CyclePart::MakeEntry(int state, const char* animation, bool loop, float speed,
                                                float pause) const
{
    CycleStateEntry entry;
    entry.state = state;
    entry.speed = speed;
    float length = 0.0f;
    if (animation)
    {
        auto it = _animations.find(animation);
        if (it != _animations.end())
            length = it->second.length;
    }
    entry.cycleTime = speed != 0.0f ? length / speed : 0.0f;
    entry.pause = pause;
    entry.loop = loop;
    return entry;
}

// Asking for the state that already runs does not cut its cycle short. With a looping A and then B
// queued, setting A again leaves the old A, no longer looping, followed by the new A. A different
// state drops the whole queue and starts at once.
void CyclePart::SetState(const CycleStateEntry& entry)
{
    if (entry.state == _state && !_queue.empty())
    {
        // The running cycle ends without looping; the new entry follows it.
        _queue.erase(std::next(_queue.begin()), _queue.end());
        _queue.front().loop = false;
        _queue.push_back(entry);
        return;
    }
    _queue.clear();
    _queue.push_back(entry);
    StartFront();
}

// Makes the present weights the start of the next blend, so a change of state never jumps.
// Clearing _started leaves the actual Play to the next RunUpdate. With an empty queue _state keeps
// its last value.
void CyclePart::StartFront()
{
    FishParts::SaveStartWeights(_animations, true);
    _started = false;
    if (!_queue.empty())
        _state = _queue.front().state;
    _phase = 0;
}

void CyclePart::FinishCycle()
{
    if (_queue.empty())
        return;
    CycleStateEntry& front = _queue.front();
    if (front.loop)
    {
        // The same entry is reused for the next round, so its progress must go back to 0 or the
        // blend would begin complete.
        front.progress = 0.0f;
        StartFront();
        return;
    }
    _queue.pop_front();
    if (_queue.empty())
    {
        // May leave the queue empty, as it does for the fins of a turtle or seahorse.
        SetDefault();
        return;
    }
    StartFront();
}

// Events of an animation whose state is no longer current, such as one still fading out, are
// ignored.
void CyclePart::OnCycleEnd(int state)
{
    if (_state != state || _queue.empty())
        return;
    CycleStateEntry& front = _queue.front();
    // In the pause phase the same field counts the share of the pause, so it starts over here.
    front.progress = 0.0f;
    if (front.pause < MIN_PAUSE)
        FinishCycle();
    else
        _phase = 1;
}

// Only queues the fade entry, with state 0; the start weights are saved by the Suspend methods
// themselves.
void CyclePart::SaveWeightsAndHold(float fadeTime)
{
    CycleStateEntry entry;
    entry.cycleTime = fadeTime;
    _queue.push_back(entry);
}

void CyclePart::RunUpdate(float dt)
{
    if (_queue.empty())
        return;
    // While suspended the front is the hold entry, and its progress only fades everything out. A
    // start weight of 0.8 over 0.5 seconds stands at 0.4 after 0.25 seconds. The entry is not
    // removed here when the fade is done.
    if (_suspended)
    {
        CycleStateEntry& front = _queue.front();
        front.progress += Step(dt, front.cycleTime);
        for (auto& entry : _animations)
        {
            entry.second.animation->SetWeight(FishParts::Lerp(entry.second.startWeight, 0.0f, front.progress));
            if (front.progress >= 1.0f)
                FishParts::StopIfRunning(*entry.second.animation);
        }
        return;
    }
    const char* name = AnimationOf(_state);
    PartAnimation* played = Find(name);
    if (!_started)
    {
        if (played)
        {
            // An animation that is still playing keeps its position rather than starting over;
            // only its speed is set anew.
            if (played->animation->GetState() != SceneGraph::ANIMATION_PLAYING)
                played->animation->Play();
            played->animation->SetSpeed(_queue.front().speed);
            played->inactive = false;
        }
        _started = true;
    }
    if (_phase == 0)
    {
        CycleStateEntry& front = _queue.front();
        // Here progress drives the blend, not the end of the cycle. A state without an animation,
        // such as the tail's rest, therefore stays at the front until something replaces it.
        front.progress += Step(dt, front.cycleTime);
        // A model without the state's animation sends no finished event: its cycle ends on time.
        if (name && !played && front.progress >= 1.0f)
            OnCycleEnd(_state);
    }
    else
    {
        CycleStateEntry& front = _queue.front();
        // Tested before the step is added, so the pause ends in the update after the one that
        // completes it.
        if (front.progress >= 1.0f)
            FinishCycle();
        else
            front.progress += Step(dt, front.pause);
    }
    // FinishCycle may just have emptied the queue, so it is tested again before front() is read.
    // During a pause the weights stay as the cycle left them.
    if (_phase != 0 || _queue.empty())
        return;
    const float progress = _queue.front().progress;
    for (auto& entry : _animations)
    {
        SceneGraph::Animation& animation = *entry.second.animation;
        // The played animation rises to 1 over the cycle while the others sink to 0 and stop
        // there, which gives a cross-fade.
        if (!entry.second.inactive)
        {
            animation.SetWeight(FishParts::Lerp(entry.second.startWeight, 1.0f, progress));
        }
        else
        {
            animation.SetWeight(FishParts::Lerp(entry.second.startWeight, 0.0f, progress));
            if (progress >= 1.0f)
                FishParts::StopIfRunning(animation);
        }
    }
}

// ---- fins ----------------------------------------------------------------------------------------

void Fins::Init(const Render::ModelAnimationPtr& model, const std::string& animationId)
{
    _suspended = false;
    _started = false;
    _animationId = animationId;
    _state = STATE_NORMAL_MOVE;
    if (FishParts::AnimationsTurnedOff())
        return;
    // Must come before the first state is set, since MakeEntry takes the cycle length from the
    // collected animations.
    Collect(model, {{STATE_PARALLEL_TO_THE_BODY, FIN_ANIMATIONS[STATE_PARALLEL_TO_THE_BODY]},
                    {STATE_NORMAL_MOVE, FIN_ANIMATIONS[STATE_NORMAL_MOVE]},
                    {STATE_NORMAL_MOVE2, FIN_ANIMATIONS[STATE_NORMAL_MOVE2]},
                    {STATE_WAIT_POSE, FIN_ANIMATIONS[STATE_WAIT_POSE]}});
    // Does nothing for a turtle or seahorse, whose queue stays empty until Update; _animationId
    // has to be set before this call.
    Set_STATE_PARALLEL_TO_THE_BODY(1.0f);
}

const char* Fins::AnimationOf(int state) const
{
    return state >= 1 && state <= 4 ? FIN_ANIMATIONS[state] : nullptr;
}

void Fins::Update(float dt)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    if (_queue.empty())
    {
        // For a turtle the setter returns at once, so its queue stays empty and RunUpdate has
        // nothing to do; in effect only the seahorse gets this default.
        if (IsSeahorse() || IsTurtle())
            Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
        else
            Set_STATE_PARALLEL_TO_THE_BODY(1.0f);
    }
    RunUpdate(dt);
}

void Fins::Set_STATE_NORMAL_MOVE(bool loop, float speed, float pause)
{
    if (FishParts::AnimationsTurnedOff() || IsTurtle())
        return;
    SetState(MakeEntry(STATE_NORMAL_MOVE, FIN_ANIMATIONS[STATE_NORMAL_MOVE], loop, speed, pause));
}

void Fins::Set_STATE_NORMAL_MOVE2(bool loop, float speed, float pause)
{
    if (FishParts::AnimationsTurnedOff() || IsTurtle())
        return;
    // A seahorse plays the first swimming animation in place of the second.
    if (IsSeahorse())
        SetState(MakeEntry(STATE_NORMAL_MOVE, FIN_ANIMATIONS[STATE_NORMAL_MOVE], loop, speed, pause));
    else
        SetState(MakeEntry(STATE_NORMAL_MOVE2, FIN_ANIMATIONS[STATE_NORMAL_MOVE2], loop, speed, pause));
}

void Fins::Set_STATE_WAIT_POSE(bool loop, float speed, float pause)
{
    if (FishParts::AnimationsTurnedOff() || IsTurtle())
        return;
    SetState(MakeEntry(STATE_WAIT_POSE, FIN_ANIMATIONS[STATE_WAIT_POSE], loop, speed, pause));
}

void Fins::Set_STATE_PARALLEL_TO_THE_BODY(float speed)
{
    if (FishParts::AnimationsTurnedOff() || IsTurtle() || IsSeahorse())
        return;
    SetState(MakeEntry(STATE_PARALLEL_TO_THE_BODY, FIN_ANIMATIONS[STATE_PARALLEL_TO_THE_BODY], true, speed, 0.0f));
}

// Appends without starting anything. A looping entry in front is not ended by it, because
// FinishCycle restarts a loop without looking at what follows.
void Fins::Add_STATE_NORMAL_MOVE(bool loop, float speed, float pause)
{
    if (FishParts::AnimationsTurnedOff() || IsTurtle())
        return;
    _queue.push_back(MakeEntry(STATE_NORMAL_MOVE, FIN_ANIMATIONS[STATE_NORMAL_MOVE], loop, speed, pause));
}

void Fins::Add_STATE_WAIT_POSE(bool loop, float speed, float pause)
{
    if (FishParts::AnimationsTurnedOff() || IsTurtle())
        return;
    _queue.push_back(MakeEntry(STATE_WAIT_POSE, FIN_ANIMATIONS[STATE_WAIT_POSE], loop, speed, pause));
}

// Changes the animation directly and leaves the queued entries alone, so it holds until RunUpdate
// starts an entry and applies that entry's own speed.
void Fins::SetNormalMoveSpeed(float speed)
{
    if (FishParts::AnimationsTurnedOff() || IsTurtle())
        return;
    if (PartAnimation* part = Find(FIN_ANIMATIONS[STATE_NORMAL_MOVE]))
        part->animation->SetSpeed(speed);
}

void Fins::SetDefault()
{
    Set_STATE_PARALLEL_TO_THE_BODY(1.0f);
}

void Fins::OnCycleEnd(int state)
{
    if (_suspended || _state != state)
        return;
    // The base handler ignores an empty queue, so a looping entry without a pause is added first;
    // the base then restarts it at once through FinishCycle.
    if (_queue.empty())
        Add_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
    CyclePart::OnCycleEnd(state);
}

void Fins::Suspend(float fadeTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    FishParts::SaveStartWeights(_animations, false);
    _queue.clear();
    _suspended = true;
    SaveWeightsAndHold(fadeTime);
    // No fin animation belongs to state 0, so finished events that arrive during the fade match
    // nothing.
    _state = 0;
}

void Fins::Resume()
{
    if (FishParts::AnimationsTurnedOff() || !_suspended)
        return;
    _suspended = false;
    // The hold entry goes too: fins that never lie flat (a seahorse) take their swimming default
    // in the next update instead of keeping it for ever.
    _queue.clear();
    Set_STATE_PARALLEL_TO_THE_BODY(1.0f);
}

// ---- tail ----------------------------------------------------------------------------------------

void Tail::Init(const Render::ModelAnimationPtr& model, const std::string& animationId)
{
    _suspended = false;
    _started = false;
    _animationId = animationId;
    _state = STATE_NORMAL;
    if (FishParts::AnimationsTurnedOff())
        return;
    Collect(model, {{STATE_NORMAL_MOVE, TAIL_ANIMATIONS[STATE_NORMAL_MOVE]},
                    {STATE_WAIT_POSE, TAIL_ANIMATIONS[STATE_WAIT_POSE]}});
    Set_STATE_NORMAL_MOVE(true, 1.0f, 0.0f);
}

// Null for the rest, so RunUpdate marks no animation as played and all of them fade out.
const char* Tail::AnimationOf(int state) const
{
    return state >= 1 && state <= 2 ? TAIL_ANIMATIONS[state] : nullptr;
}

void Tail::Update(float dt)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    RunUpdate(dt);
}

void Tail::Set_STATE_NORMAL_MOVE(bool loop, float speed, float pause)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    SetState(MakeEntry(STATE_NORMAL_MOVE, TAIL_ANIMATIONS[STATE_NORMAL_MOVE], loop, speed, pause));
}

void Tail::Set_STATE_WAIT_POSE(bool loop, float speed, float pause)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    SetState(MakeEntry(STATE_WAIT_POSE, TAIL_ANIMATIONS[STATE_WAIT_POSE], loop, speed, pause));
}

// The fade time stands in for the cycle length: over that time the weights sink from their start
// values to 0.
CyclePart::CycleStateEntry Tail::RestEntry(float fadeTime) const
{
    CycleStateEntry entry;
    entry.state = STATE_NORMAL;
    entry.cycleTime = fadeTime;
    entry.loop = true;
    return entry;
}

void Tail::Add_STATE_NORMAL(float fadeTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _queue.push_back(RestEntry(fadeTime));
}

// Unlike SetState this restarts even when the tail already rests: the fade begins again from the
// present weights.
void Tail::Set_STATE_NORMAL(float fadeTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _queue.clear();
    _queue.push_back(RestEntry(fadeTime));
    StartFront();
}

void Tail::SetNormalMoveSpeed(float speed)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    if (PartAnimation* part = Find(TAIL_ANIMATIONS[STATE_NORMAL_MOVE]))
        part->animation->SetSpeed(speed);
}

void Tail::SetDefault()
{
    Set_STATE_NORMAL(1.0f);
}

void Tail::Suspend(float fadeTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _queue.clear();
    _suspended = true;
    FishParts::SaveStartWeights(_animations, false);
    SaveWeightsAndHold(fadeTime);
}

void Tail::Resume()
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _suspended = false;
    // A turtle's tail goes straight back to beating, from weight 0 and a stopped animation; every
    // other tail comes to rest within one second.
    if (_animationId != "turtle")
    {
        Set_STATE_NORMAL(1.0f);
        return;
    }
    for (auto& entry : _animations)
    {
        entry.second.animation->SetWeight(0.0f);
        entry.second.animation->Stop();
        entry.second.animation->SetLoopMode(SceneGraph::LOOP_STOP);
    }
    _queue.clear();
    _queue.push_back(MakeEntry(STATE_NORMAL_MOVE, TAIL_ANIMATIONS[STATE_NORMAL_MOVE], true, 1.0f, 0.0f));
    StartFront();
}
