/*
 * Plays one whole-body trick at a time by blending the weights of a model's animations. Init
 * collects those listed for the species and listens for their end. SetState suspends the face,
 * eyes, fins and tail and records the trick; the next Update starts it, then raises its weight
 * while the others sink to 0. When it ends, OnTrickFinished goes through Set_STATE_DEFAULT, which
 * resumes the parts and starts the fade back.
 */
#include "game/fish/GlobalAnimations.h"

#include "Core/Log.h"
#include "game/data/GameInfo.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "render/scene/ModelAnimation.h"

namespace
{
// By trick id; id 0 is the default state.
const char* const TRICKS[] = {
    nullptr,   "sneezing", "laughs",       "sleep",        "big_scare",    "rotate_on_back",   "rotate",
    "head_up", "blow",     "vert_rotate",  "horiz_rotate", "move_on_back", "rotate_to_normal", "scratch_head",
    "greet",   "wink",     "chasing_tail", "flip",         "snorts",       "dancing",          "side_rotate",
    "madness"};
const int TRICK_COUNT = int(sizeof(TRICKS) / sizeof(TRICKS[0]));

// These take full weight at once.
bool StartsAtFullWeight(int id)
{
    return id == 4 || id == 5 || id == 9 || id == 10;
}
} // namespace

int GlobalAnimations::TrickId(const std::string& name)
{
    // Starts at 1 because entry 0 is a null pointer, which must not be compared with a string.
    for (int id = 1; id < TRICK_COUNT; ++id)
        if (name == TRICKS[id])
            return id;
    return 0;
}

const char* GlobalAnimations::TrickName(int id)
{
    return id > 0 && id < TRICK_COUNT ? TRICKS[id] : nullptr;
}

void GlobalAnimations::Init(const Render::ModelAnimationPtr& model, const boost::shared_ptr<Face>& face,
                            const boost::shared_ptr<Fins>& fins, const boost::shared_ptr<Tail>& tail,
                            const boost::shared_ptr<Eyes>& eyes, int speciesIndex)
{
    _state = STATE_DEFAULT;
    _started = false;
    _speciesIndex = speciesIndex;
    _face = face;
    _fins = fins;
    _tail = tail;
    _eyes = eyes;
    if (FishParts::AnimationsTurnedOff())
        return;
    const GameInfo* info = GameInfo::Current();
    SceneGraph::ModelNode* root = FishParts::ModelRoot(model);
    if (info && root)
    {
        for (const auto& entry : root->GetAnimations())
        {
            if (!entry.second || !info->FindFishSpecificAnimation(speciesIndex, entry.first))
                continue;
            SceneGraph::Animation& animation = *entry.second;
            animation.SetWeight(0.0f);
            animation.Stop();
            animation.SetLoopMode(SceneGraph::LOOP_PAUSE);
            PartAnimation part;
            part.animation = entry.second;
            _animations[entry.first] = part;
            // The callback holds this, so the object has to stay at its address; the class deletes
            // copying.
            _listeners.Add(entry.second, [this](SceneGraph::Animation*, SceneGraph::AnimationFinishedEventArgs&)
                           { OnTrickFinished(); });
        }
    }
    Set_STATE_DEFAULT(1.0f);
}

void GlobalAnimations::StartState()
{
    FishParts::SaveStartWeights(_animations, true);
    _progress = 0.0f;
    _started = false;
}

void GlobalAnimations::SetState(const std::string& name, float fadeInTime, float fadeOutTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    // The parts get the fade time as requested, before it may be set to 0 below, and they are
    // suspended even when the same trick is already playing.
    if (_tail)
        _tail->Suspend(fadeInTime);
    if (_eyes)
        _eyes->Suspend(fadeInTime);
    if (_fins)
        _fins->Suspend(fadeInTime);
    if (_face)
        _face->Suspend(fadeInTime);
    const int id = TrickId(name);
    if (id != STATE_DEFAULT && id == _state)
        return;
    if (StartsAtFullWeight(id))
        fadeInTime = 0.0f;
    _fadeInTime = fadeInTime;
    _fadeOutTime = fadeOutTime;
    if (id != STATE_DEFAULT)
        _state = id;
    StartState();
}

void GlobalAnimations::Set_STATE_DEFAULT(float fadeTime)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    _state = STATE_DEFAULT;
    if (_tail)
        _tail->Resume();
    if (_eyes)
        _eyes->Resume();
    if (_fins)
        _fins->Resume();
    if (_face)
        _face->Resume();
    // The time arrives by value, so a caller can pass _fadeOutTime although it is cleared here.
    // The trick's fade-out becomes the fade-in of the default state.
    _fadeInTime = fadeTime;
    _fadeOutTime = 0.0f;
    StartState();
}

bool GlobalAnimations::Finished() const
{
    // True as soon as the fade back begins, not when it is over. With animations turned off it
    // holds at all times, so nothing waits for a trick that cannot start.
    return FishParts::AnimationsTurnedOff() || _state == STATE_DEFAULT;
}

void GlobalAnimations::OnTrickFinished()
{
    if (_state != STATE_DEFAULT)
        WriteMessage(std::string("Fish: the trick ") + TrickName(_state) + " played to its end");
    Set_STATE_DEFAULT(_fadeOutTime);
}

void GlobalAnimations::Update(float dt)
{
    if (FishParts::AnimationsTurnedOff())
        return;
    if (!_started)
    {
        if (_state != STATE_DEFAULT)
        {
            auto it = _animations.find(TrickName(_state));
            if (it == _animations.end())
            {
                // A trick the model or the species lacks ends at once.
                Set_STATE_DEFAULT(_fadeOutTime);
            }
            else
            {
                SceneGraph::Animation& animation = *it->second.animation;
                // The clip may still be running from an earlier fade-out, so it is stopped before
                // it plays again.
                animation.Stop();
                animation.Play();
                it->second.inactive = false;
                WriteMessage("Fish: the trick " + it->first + " plays");
            }
        }
        // Set after the branch above, because Set_STATE_DEFAULT clears it through StartState.
        _started = true;
    }
    // A fade of no length reaches its end in the first update (never 0 / 0).
    if (_fadeInTime > 0.0f)
        _progress += dt / _fadeInTime;
    else
        _progress = 1.0f;
    // Weights move from their value at the change of state towards 1 or 0. With a fade of 0.5 and
    // steps of 0.1, _progress grows by 0.2, so a trick that began at 0 has weight 0.4 after two
    // steps. The others are stopped only once the fade is complete.
    for (auto& entry : _animations)
    {
        SceneGraph::Animation& animation = *entry.second.animation;
        if (!entry.second.inactive)
        {
            animation.SetWeight(FishParts::Lerp(entry.second.startWeight, 1.0f, _progress));
        }
        else
        {
            animation.SetWeight(FishParts::Lerp(entry.second.startWeight, 0.0f, _progress));
            if (_progress >= 1.0f)
                FishParts::StopIfRunning(animation);
        }
    }
}
