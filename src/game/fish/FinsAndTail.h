#pragma once

#include "game/fish/PartAnimation.h"

#include <list>

// The shared machinery of the fins and the tail: a queue of states that each play whole cycles of
// one model animation, with an optional pause after each cycle. A cycle ends with the
// animation's finished event. Owned by the fish through a shared pointer; main thread.
class CyclePart
{
  public:
    struct CycleStateEntry
    {
        int state = 0;
        float speed = 1.0f;
        // Seconds: the animation's length / speed (the tail's rest: its fade time).
        float cycleTime = 0.0f;
        float pause = 0.0f;
        float progress = 0.0f;
        bool loop = false;
    };

    CyclePart() = default;
    CyclePart(const CyclePart&) = delete;
    CyclePart& operator=(const CyclePart&) = delete;
    virtual ~CyclePart();

    int GetState() const { return _state; }
    int GetPhase() const { return _phase; }
    bool IsSuspended() const { return _suspended; }
    const std::list<CycleStateEntry>& GetQueue() const { return _queue; }
    const PartAnimationMap& GetAnimations() const { return _animations; }

  protected:
    struct StateAnimation
    {
        int state;
        const char* name;
    };

    // Collects the named animations of the model and subscribes to their finished events.
    void Collect(const Render::ModelAnimationPtr& model, const std::vector<StateAnimation>& names);
    CycleStateEntry MakeEntry(int state, const char* animation, bool loop, float speed, float pause) const;
    void SetState(const CycleStateEntry& entry);
    void StartFront();
    // The handler, the cycle and pause phases and the weights; the caller has checked the switch.
    void RunUpdate(float dt);
    void FinishCycle();
    void SaveWeightsAndHold(float fadeTime);
    PartAnimation* Find(const char* name);

    // The animation the state plays; null for none.
    virtual const char* AnimationOf(int state) const = 0;
    // The part's rest after a non-looping entry with nothing behind it.
    virtual void SetDefault() = 0;
    // The end of a cycle of the animation that plays the state.
    virtual void OnCycleEnd(int state);

    bool _suspended = false;
    std::string _animationId;
    int _state = 0;
    bool _started = false;
    PartAnimationMap _animations;
    // 0 cycle, 1 pause.
    int _phase = 0;
    std::list<CycleStateEntry> _queue;
    FishParts::FinishedListeners _listeners;
};

// The fins: paddling, waiting, lying flat against the body.
class Fins final : public CyclePart
{
  public:
    enum State
    {
        STATE_PARALLEL_TO_THE_BODY = 1,
        STATE_NORMAL_MOVE = 2,
        STATE_NORMAL_MOVE2 = 3,
        STATE_WAIT_POSE = 4
    };

    void Init(const Render::ModelAnimationPtr& model, const std::string& animationId);
    void Update(float dt);

    void Set_STATE_NORMAL_MOVE(bool loop, float speed, float pause);
    void Set_STATE_NORMAL_MOVE2(bool loop, float speed, float pause);
    void Set_STATE_WAIT_POSE(bool loop, float speed, float pause);
    void Set_STATE_PARALLEL_TO_THE_BODY(float speed);
    void Add_STATE_NORMAL_MOVE(bool loop, float speed, float pause);
    void Add_STATE_WAIT_POSE(bool loop, float speed, float pause);
    unsigned GetStateQueueSize() const { return unsigned(_queue.size()); }
    void SetNormalMoveSpeed(float speed);
    void Suspend(float fadeTime);
    void Resume();

  private:
    const char* AnimationOf(int state) const override;
    void SetDefault() override;
    void OnCycleEnd(int state) override;
    bool IsTurtle() const { return _animationId == "turtle"; }
    bool IsSeahorse() const { return _animationId == "seahorse"; }
};
typedef boost::shared_ptr<Fins> FinsPtr;

// The tail: beating while the fish swims, a waiting pose, or resting.
class Tail final : public CyclePart
{
  public:
    enum State
    {
        STATE_NORMAL = 0,
        STATE_NORMAL_MOVE = 1,
        STATE_WAIT_POSE = 2
    };

    void Init(const Render::ModelAnimationPtr& model, const std::string& animationId);
    void Update(float dt);

    void Set_STATE_NORMAL_MOVE(bool loop, float speed, float pause);
    void Set_STATE_WAIT_POSE(bool loop, float speed, float pause);
    void Add_STATE_NORMAL(float fadeTime);
    void Set_STATE_NORMAL(float fadeTime);
    void SetNormalMoveSpeed(float speed);
    void Suspend(float fadeTime);
    void Resume();

  private:
    const char* AnimationOf(int state) const override;
    void SetDefault() override;
    CycleStateEntry RestEntry(float fadeTime) const;
};
typedef boost::shared_ptr<Tail> TailPtr;
