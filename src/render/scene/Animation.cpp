/*
 * Keeps an animation's play state, speed, direction and weight, passes each time step to its
 * channels and tells listeners what happened. Play, Pause and Stop go through ChangeState, which
 * leaves the channels alone; Update moves them, and only while the state is playing. Tell calls
 * listeners directly, so they run inside the call that raised the event.
 */
#include "render/scene/Animation.h"

#include <cmath>

namespace SceneGraph
{

namespace
{
// A copy of the list, so that a listener may subscribe or unsubscribe while being told.
template <typename Args>
void Tell(const std::vector<boost::shared_ptr<Delegate<Args>>>& listeners, Animation* sender, Args& args)
{
    const auto copy = listeners;
    // All listeners get the same record by reference, so a change made by one is seen by the next;
    // setting handled does not end the loop.
    for (const auto& listener : copy)
    {
        if (listener)
            listener->Invoke(sender, args);
    }
}
} // namespace

AnimationChannel::AnimationChannel(const std::string& name) : _name(name) {}

AnimationChannel::~AnimationChannel() = default;

Animation::Animation(const std::string& name) : _name(name) {}

Animation::Animation(const Animation& other)
    : _name(other._name), _state(other._state), _loopMode(other._loopMode), _speed(other._speed),
      _weight(other._weight), _isReversed(other._isReversed)
{
    for (const auto& entry : other._channels)
        _channels[entry.first] = entry.second ? entry.second->Clone() : AnimationChannelPtr();
}

Animation::~Animation() = default;

AnimationPtr Animation::Clone() const
{
    return AnimationPtr(new Animation(*this));
}

void Animation::SetReversed(bool reversed)
{
    _isReversed = reversed;
}

void Animation::ChangeState(int newState)
{
    AnimationStateChangedEventArgs args;
    args.oldState = _state;
    args.newState = newState;
    // Listeners run before _state is assigned, so GetState still returns the old state inside
    // them; args carries both.
    Tell(stateChangedListeners, this, args);
    // Going from paused to playing is a resume and raises no started event.
    if (_state == ANIMATION_STOPPED && newState == ANIMATION_PLAYING)
    {
        AnimationStartedEventArgs started;
        Tell(startedListeners, this, started);
    }
    _state = newState;
}

void Animation::Play()
{
    if (_state != ANIMATION_PLAYING)
        ChangeState(ANIMATION_PLAYING);
}

void Animation::Pause()
{
    if (_state == ANIMATION_PLAYING)
        ChangeState(ANIMATION_PAUSED);
}

void Animation::Stop()
{
    if (_state != ANIMATION_STOPPED)
        ChangeState(ANIMATION_STOPPED);
}

void Animation::NotifyFinished(int atEnd)
{
    AnimationFinishedEventArgs args;
    args.atEnd = atEnd;
    args.loopMode = _loopMode;
    Tell(finishedListeners, this, args);
}

void Animation::NotifyUpdated(float step)
{
    AnimationUpdatedEventArgs args;
    args.timeStep = step;
    Tell(updatedListeners, this, args);
}

void Animation::Update(float dt)
{
    if (_state != ANIMATION_PLAYING)
        return;
    // The step ignores _isReversed: a dt of 0.02 at speed 2 gives 0.04 in either direction.
    const float step = dt * _speed;
    for (const auto& entry : _channels)
    {
        if (entry.second)
            entry.second->Apply(entry.first, step);
    }
    NotifyUpdated(step);
}

void Animation::SetFrame(int) {}

float Animation::GetProgress() const
{
    return 0.0f;
}

void Animation::SetSpeed(float s)
{
    // An s of -2 gives speed 2 and reversed; zero or more clears the flag, even one set through
    // SetReversed.
    _speed = std::fabs(s);
    _isReversed = s < 0.0f;
}

void Animation::SetWeight(float w)
{
    _weight = std::fabs(w);
}

} // namespace SceneGraph
