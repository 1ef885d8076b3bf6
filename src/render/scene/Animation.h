#pragma once

#include "render/scene/Delegate.h"

#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace SceneGraph
{

class SceneNode;

// Every record begins with a flag the sender sets to false.
struct AnimationStartedEventArgs
{
    bool handled = false;
};

struct AnimationStateChangedEventArgs
{
    bool handled = false;
    int oldState = 0;
    int newState = 0;
};

struct AnimationFinishedEventArgs
{
    bool handled = false;
    // 1 when the end was passed going forward, 0 when the start was passed going backward.
    int atEnd = 0;
    int loopMode = 0;
};

struct AnimationUpdatedEventArgs
{
    bool handled = false;
    // dt * speed.
    float timeStep = 0.0f;
};

class AnimationChannel;
typedef boost::shared_ptr<AnimationChannel> AnimationChannelPtr;

// Drives one node of a model.
class AnimationChannel
{
  public:
    explicit AnimationChannel(const std::string& name);
    virtual ~AnimationChannel();

    virtual AnimationChannelPtr Clone() const = 0;
    virtual void Apply(SceneNode* node, float dt) = 0;

    const std::string& GetName() const { return _name; }

  protected:
    std::string _name;
};

class Animation;
typedef boost::shared_ptr<Animation> AnimationPtr;
// At most one channel per node; the nodes are not owned.
typedef std::map<SceneNode*, AnimationChannelPtr> AnimationChannelMap;

constexpr int ANIMATION_STOPPED = 0;
constexpr int ANIMATION_PLAYING = 1;
constexpr int ANIMATION_PAUSED = 2;

constexpr int LOOP_STOP = 0;
constexpr int LOOP_PAUSE = 1;
constexpr int LOOP_REPEAT = 2;
constexpr int LOOP_PING_PONG = 3;

// A named animation of a model with its play state, speed, direction, loop mode and blend weight.
// Each animation adds its weighted contribution to the nodes it drives. Main thread.
class Animation
{
  public:
    std::vector<boost::shared_ptr<Delegate<AnimationStartedEventArgs>>> startedListeners;
    std::vector<boost::shared_ptr<Delegate<AnimationFinishedEventArgs>>> finishedListeners;
    std::vector<boost::shared_ptr<Delegate<AnimationStateChangedEventArgs>>> stateChangedListeners;
    std::vector<boost::shared_ptr<Delegate<AnimationUpdatedEventArgs>>> updatedListeners;

    explicit Animation(const std::string& name);
    Animation& operator=(const Animation&) = delete;
    virtual ~Animation();

    // Same state and settings, every channel cloned; no listeners.
    virtual AnimationPtr Clone() const;
    virtual void SetReversed(bool reversed);
    virtual void Play();
    virtual void Pause();
    virtual void Stop();
    virtual void Update(float dt);
    virtual void SetFrame(int frame);
    virtual float GetProgress() const;

    const std::string& GetName() const { return _name; }
    int GetState() const { return _state; }
    void SetLoopMode(int mode) { _loopMode = mode; }
    float GetSpeed() const { return _speed; }
    // Speed = |s|; a negative s plays backwards without the jump of SetReversed.
    void SetSpeed(float s);
    bool IsReversed() const { return _isReversed; }
    float GetWeight() const { return _weight; }
    void SetWeight(float w);
    AnimationChannelMap& GetChannels() { return _channels; }
    const AnimationChannelMap& GetChannels() const { return _channels; }

  protected:
    // Copies settings, state and cloned channels; listeners stay empty.
    Animation(const Animation& other);
    void ChangeState(int newState);
    void NotifyFinished(int atEnd);
    void NotifyUpdated(float step);

    std::string _name;
    AnimationChannelMap _channels;
    int _state = ANIMATION_STOPPED;
    int _loopMode = LOOP_REPEAT;
    float _speed = 1.0f;
    float _weight = 1.0f;
    bool _isReversed = false;
};

} // namespace SceneGraph
