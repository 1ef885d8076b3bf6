#pragma once

// A clip's clock in seconds. The clip owns a plain one; a clip with sound runs on its audio
// interface instead. Main thread only.
class TheoraTimer
{
  public:
    virtual ~TheoraTimer() = default;

    // time += speed x dt unless paused.
    virtual void Update(float dt);
    virtual void Pause() { _isPaused = true; }
    virtual void Play() { _isPaused = false; }
    // Pauses and goes back to 0.
    virtual void Stop();
    virtual void Seek(float time) { _time = time; }

    float GetTime() const { return _time; }
    bool IsPaused() const { return _isPaused; }
    float GetSpeed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

  protected:
    float _time = 0.0f;
    float _speed = 1.0f;
    bool _isPaused = false;
};
