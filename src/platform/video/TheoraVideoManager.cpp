/*
 * Keeps video clips decoded ahead of playback: worker threads pick clips that need data, while the
 * main thread creates, updates and destroys them. The manager lock covers the clip list and the
 * busy flags but is dropped while a clip decodes, so a set _isBusy is what keeps that clip alive
 * and away from a second worker. One condition variable carries both kinds of news: there may be
 * work, or a clip has become free.
 */
#include "platform/video/TheoraVideoManager.h"

#include "platform/video/TheoraAudioInterface.h"
#include "platform/video/TheoraDataSource.h"
#include "platform/video/TheoraVideoClip.h"

#include <algorithm>

namespace
{
// The smallest power of two not below value: 100 gives 128, 64 stays 64, and zero or less gives 1.
int NextPowerOfTwo(int value)
{
    int result = 1;
    while (result < value)
    {
        result <<= 1;
    }
    return result;
}
} // namespace

TheoraVideoManager::TheoraVideoManager(int numWorkerThreads, LogFunction log) : _log(std::move(log))
{
    const int count = std::max(1, numWorkerThreads);
    for (int i = 0; i < count; ++i)
    {
        _workers.emplace_back([this] { WorkerLoop(); });
    }
}

TheoraVideoManager::~TheoraVideoManager()
{
    {
        std::lock_guard<std::mutex> lock(_lock);
        _stop = true;
    }
    _wake.notify_all();
    for (std::thread& worker : _workers)
    {
        worker.join();
    }
    // The workers are joined first, since one of them may still be inside DecodeNextFrame of a
    // clip.
    _clips.clear();
}

void TheoraVideoManager::Log(const std::string& text)
{
    LogFunction log;
    {
        std::lock_guard<std::mutex> lock(_lock);
        log = _log;
    }
    if (log)
    {
        log(text);
    }
}

TheoraVideoClip* TheoraVideoManager::CreateVideoClip(TheoraDataSource* source, int outputMode, int numPrecachedFrames,
                                                     bool usePower2Stride, std::string* error)
{
    std::unique_ptr<TheoraDataSource> owned(source);
    if (!owned)
    {
        return nullptr;
    }
    auto report = [&](const std::string& reason)
    {
        if (error != nullptr)
        {
            *error = reason;
        }
        else
        {
            Log("Video \"" + owned->GetName() + "\": " + reason);
        }
    };
    if (outputMode != TH_OUTPUT_BGRA)
    {
        report("unsupported output mode " + std::to_string(outputMode));
        return nullptr;
    }
    // The name is saved because owned is empty after the move, so report, which asks owned for the
    // name, cannot serve when Open fails.
    const std::string name = owned->GetName();
    std::unique_ptr<TheoraVideoClip> clip(new TheoraVideoClip(std::move(owned), numPrecachedFrames));
    std::string reason;
    if (!clip->Open(reason))
    {
        if (error != nullptr)
        {
            *error = reason;
        }
        else
        {
            Log("Video \"" + name + "\": " + reason);
        }
        return nullptr;
    }
    clip->_stride = usePower2Stride ? NextPowerOfTwo(clip->_width) : clip->_width;
    clip->_manager = this;
    if (clip->HasAudio() && _audioFactory != nullptr)
    {
        clip->SetAudioInterface(
            _audioFactory->CreateInstance(clip.get(), clip->GetAudioChannels(), clip->GetAudioFrequency()));
    }
    TheoraVideoClip* result = clip.get();
    {
        std::lock_guard<std::mutex> lock(_lock);
        _clips.push_back(std::move(clip));
    }
    _wake.notify_all();
    return result;
}

void TheoraVideoManager::DestroyVideoClip(TheoraVideoClip* clip)
{
    // Declared outside the locked block, so the clip's destructor runs after the manager lock is
    // released.
    std::unique_ptr<TheoraVideoClip> doomed;
    {
        std::unique_lock<std::mutex> lock(_lock);
        _wake.wait(lock, [clip] { return !clip->_isBusy; });
        auto it = std::find_if(_clips.begin(), _clips.end(),
                               [clip](const std::unique_ptr<TheoraVideoClip>& c) { return c.get() == clip; });
        if (it == _clips.end())
        {
            return;
        }
        doomed = std::move(*it);
        _clips.erase(it);
        _nextClip = 0;
    }
}

void TheoraVideoManager::Update(float dt)
{
    // The clips are updated from a copy of the list without the lock, which is not recursive and
    // which Notify and Log take.
    std::vector<TheoraVideoClip*> clips;
    {
        std::lock_guard<std::mutex> lock(_lock);
        for (const auto& clip : _clips)
        {
            clips.push_back(clip.get());
        }
    }
    for (TheoraVideoClip* clip : clips)
    {
        clip->Update(dt);
    }
}

void TheoraVideoManager::Notify()
{
    {
        // Taking the lock waits out a worker that has just found no work but is not waiting yet;
        // without it that worker could miss the wake-up.
        std::lock_guard<std::mutex> lock(_lock);
    }
    _wake.notify_all();
}

TheoraVideoClip* TheoraVideoManager::PickClip()
{
    const size_t count = _clips.size();
    for (size_t i = 0; i < count; ++i)
    {
        TheoraVideoClip* clip = _clips[(_nextClip + i) % count].get();
        if (!clip->_isBusy && clip->NeedsDecoding())
        {
            // The next search starts after the chosen clip, so the clips take turns: of three
            // clips with _nextClip 1, choosing index 2 sets it to 0.
            _nextClip = (_nextClip + i + 1) % count;
            clip->_isBusy = true;
            return clip;
        }
    }
    return nullptr;
}

void TheoraVideoManager::WorkerLoop()
{
    std::unique_lock<std::mutex> lock(_lock);
    while (!_stop)
    {
        TheoraVideoClip* clip = PickClip();
        if (clip == nullptr)
        {
            _wake.wait(lock);
            continue;
        }
        lock.unlock();
        clip->DecodeNextFrame();
        lock.lock();
        clip->_isBusy = false;
        _wake.notify_all();
    }
}
