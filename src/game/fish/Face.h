#pragma once

#include "game/fish/PartAnimation.h"

#include <list>

// The facial expressions of a fish: a queue of timed face states that play, hold, fade out and
// rest the expression animations of the fish's model through their blend weights. Owned by the
// fish (or a display fish) through a shared pointer; main thread.
class Face
{
  public:
    enum State
    {
        STATE_NORMAL = 0,
        STATE_EYES_CLOSED = 1,
        STATE_SMILE = 2,
        STATE_BIG_SMILE = 3,
        STATE_SURPRISE = 4,
        STATE_SAD = 5,
        STATE_ANGER = 6,
        STATE_SCARE = 7,
        STATE_BLINK = 8,
        STATE_TAKE_FOOD = 9,
        STATE_CHEW_FOOD = 10
    };

    struct FaceStateEntry
    {
        int state = STATE_NORMAL;
        float speed = 1.0f;
        float playTime = 0.0f;
        float holdTime = 0.0f;
        float fadeOutTime = 0.0f;
        float restTime = 0.0f;
        // Seconds in the current phase.
        float elapsed = 0.0f;
    };

    Face() = default;
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    void Init(const Render::ModelAnimationPtr& model);
    void Update(float dt);

    void Add_STATE_NORMAL(float fadeTime, float restTime);
    void Set_STATE_NORMAL(float fadeTime, float restTime);
    void Add_STATE_EYES_CLOSED(float speed, float holdTime, float restTime, float openTime);
    void Set_STATE_EYES_CLOSED(float speed, float holdTime, float restTime, float openTime);
    void Add_STATE_SMILE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Set_STATE_SMILE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Add_STATE_BIG_SMILE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Set_STATE_BIG_SMILE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Add_STATE_SURPRISE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Set_STATE_SURPRISE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Add_STATE_SAD(float speed, float holdTime, float restTime, float fadeOutTime);
    void Set_STATE_SAD(float speed, float holdTime, float restTime, float fadeOutTime);
    void Add_STATE_ANGER(float speed, float holdTime, float restTime, float fadeOutTime);
    void Set_STATE_ANGER(float speed, float holdTime, float restTime, float fadeOutTime);
    void Add_STATE_SCARE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Set_STATE_SCARE(float speed, float holdTime, float restTime, float fadeOutTime);
    void Add_STATE_BLINK(float speed, float restTime);
    void Set_STATE_BLINK(float speed, float restTime);
    void Add_STATE_TAKE_FOOD(float speed, float restTime);
    void Set_STATE_TAKE_FOOD(float speed, float restTime);
    void Add_STATE_CHEW_FOOD(float speed, float restTime);
    void Set_STATE_CHEW_FOOD(float speed, float restTime);

    bool IsNormal() const;
    bool IsSad() const;
    bool AreEyesOpen() const;
    bool IsMimicFinished() const;
    // The global animations hold the face: everything fades to 0 over the fade time.
    void Suspend(float fadeTime);
    void Resume();
    // Set_STATE_NORMAL (0, 10); the fish calls it when it eats.
    void ResetToNormal();

    int GetState() const { return _state; }
    int GetPhase() const { return _phase; }
    size_t GetQueueSize() const { return _queue.size(); }
    // The queued expressions, the running one first.
    const std::list<FaceStateEntry>& GetQueue() const { return _queue; }
    bool IsSuspended() const { return _suspended; }
    const PartAnimationMap& GetAnimations() const { return _animations; }

  private:
    // The length of the state's main animation; 0 when the model lacks it.
    float MainLength(int state) const;
    FaceStateEntry Expression(int state, float speed, float holdTime, float restTime, float fadeOutTime) const;
    FaceStateEntry Short(int state, float speed, float restTime) const;
    void Add(const FaceStateEntry& entry);
    // Every Set except Set_STATE_NORMAL: a running state of the same kind runs on.
    void Set(const FaceStateEntry& entry);
    void StartFront();
    void StartStateAnimations();
    void EnterPhase(int phase);
    void FinishEntry();
    PartAnimation* Find(const char* name);

    bool _suspended = false;
    int _state = STATE_NORMAL;
    bool _started = false;
    PartAnimationMap _animations;
    // 0 play, 1 hold, 2 fade-out, 3 rest.
    int _phase = 0;
    std::list<FaceStateEntry> _queue;
};
typedef boost::shared_ptr<Face> FacePtr;
