#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TheoraAudioInterfaceFactory;
class TheoraDataSource;
class TheoraVideoClip;

// Owns clips and the worker threads that decode them ahead. Made and used on the main thread;
// the workers take the manager lock to pick a clip, then that clip's own locks.
class TheoraVideoManager
{
  public:
    typedef std::function<void(const std::string&)> LogFunction;

    explicit TheoraVideoManager(int numWorkerThreads = 1, LogFunction log = LogFunction());
    // Stops and joins the workers, then deletes the clips with their audio interfaces.
    ~TheoraVideoManager();
    TheoraVideoManager(const TheoraVideoManager&) = delete;
    TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

    // Not owned; asked for an audio interface for each new clip with sound.
    void SetAudioInterfaceFactory(TheoraAudioInterfaceFactory* factory) { _audioFactory = factory; }

    // Takes the source. Null (logged) when it holds no Theora stream or outputMode is unknown.
    // Stride is the width, or the next power of two when usePower2Stride.
    // With error given, the reason goes there instead of the log.
    TheoraVideoClip* CreateVideoClip(TheoraDataSource* source, int outputMode, int numPrecachedFrames,
                                     bool usePower2Stride, std::string* error = nullptr);
    void DestroyVideoClip(TheoraVideoClip* clip);
    // Advances every clip by dt seconds.
    void Update(float dt);
    int GetNumWorkerThreads() const { return static_cast<int>(_workers.size()); }
    // Wakes the workers: a clip has room again or was restarted.
    void Notify();
    // Any thread.
    void Log(const std::string& text);

  private:
    void WorkerLoop();
    TheoraVideoClip* PickClip();

    LogFunction _log;
    TheoraAudioInterfaceFactory* _audioFactory = nullptr;
    std::mutex _lock; // guards _clips, _stop and the busy flags' hand-over; before any clip lock
    std::condition_variable _wake;
    std::vector<std::unique_ptr<TheoraVideoClip>> _clips;
    size_t _nextClip = 0;
    bool _stop = false;
    std::vector<std::thread> _workers;
};
