#pragma once

#include <boost/shared_ptr.hpp>

#include <list>

// A speed that changes by a queue of scheduled changes: an eased change to a target, a hold, or
// a stop after a given distance. Every frame it yields the distance covered. Owned by a fish or a
// school leader. Main thread.
class Velocity
{
  public:
    enum Method
    {
        CHANGING_METHOD_NONE = 0,
        CHANGING_METHOD_EASE = 1,
        CHANGING_METHOD_STOPPING_FUNCTION = 2
    };

    Velocity(float current, float minimum, float maximum);

    void Set(float speed);
    float Get() const { return _current; }
    void Clear();
    bool Empty() const { return _queue.empty(); }
    void Push_CHANGING_METHOD_EASE(float target, float duration, float easeA, float easeB);
    void Push_CHANGING_METHOD_NONE(float duration);
    void Push_CHANGING_METHOD_STOPPING_FUNCTION(float distance);
    // The distance covered during dt: dt times the mean of the speeds at its start and end.
    float Update(float dt);

    // Duration and coefficient of the running stop (tests).
    float GetFrontDuration() const { return _queue.empty() ? 0.0f : _queue.front().duration; }
    float GetFrontCoefficient() const { return _queue.empty() ? 0.0f : _queue.front().coefficient; }

  private:
    struct Change
    {
        float duration = 0.0f;
        float start = 0.0f;
        float target = 0.0f;
        int method = CHANGING_METHOD_NONE;
        float easeA = 0.0f;
        float easeB = 0.0f;
        float distance = 0.0f;
        float coefficient = 0.0f;
    };

    void Push(const Change& change);
    void BeginFront();

    float _maximum;
    float _minimum;
    float _current;
    float _previous;
    float _elapsed = 0.0f;
    int _runningMethod = CHANGING_METHOD_NONE;
    std::list<Change> _queue;
};

typedef boost::shared_ptr<Velocity> VelocityPtr;
