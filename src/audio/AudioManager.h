#pragma once

#include "audio/AudioManagerInterface.h"
#include "audio/AudioSample.h"
#include "audio/openal/ALSource.h"

#include <boost/thread/recursive_mutex.hpp>
#include <boost/thread/thread.hpp>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace MM
{
class ALDevice;

// One playing sound of the audio manager.
struct AudioChannel
{
    std::string name;
    int id = 0;
    ALSourcePtr source;
    int kind = 0; // 0 sound, 1 music, 2 ambience: which global volume applies
    float volumeFactor = 1.0f;
    float volume = 1.0f; // the channel's own volume and the start of a fade
    float fadeTarget = 1.0f;
    float fadeElapsed = 0.0f;  // seconds
    float fadeDuration = 0.0f; // seconds; 0 = no fade
    float pitch = 1.0f;
    bool loop = false;
    bool pausable = true;
    bool track = false;
};

// The audio engine: OpenAL device and context, the registered samples and the playing channels.
// Global; every operation takes the audio lock (recursive: operations call each other), which the
// updater thread takes for each Update. Lock order: the audio lock, then the log's lock.
class AudioManager final : public AudioManagerInterface
{
  public:
    enum class Device
    {
        Default, // open the default OpenAL device
        None,    // no device: every call is accepted and nothing is heard
    };

    static constexpr float UPDATE_PERIOD = 0.1f; // seconds between updater steps

    static AudioManager& Instance();

    // The program uses Instance; tests build their own, one at a time (OpenAL has one current context).
    explicit AudioManager(Device device = Device::Default);
    ~AudioManager() override;
    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // Mode 0 default, 1 stream, 2 cache, 3 stream+cache; kind 0 sound, 1 music, 2 ambience.
    // A sample without a group is loaded at once.
    void AddSample(const std::string& name, const std::string& path, const std::string& group, int mode, int mix,
                   float volumeFactor, int kind, float pan, bool pausable);
    void UploadGroup(const std::string& group);
    void ReleaseGroup(const std::string& group);
    void LoadSample(const std::string& name) override;
    void UnloadSample(const std::string& name) override;
    // The sample of that name or null; the pointer holds until the next AddSample.
    AudioSample* FindSample(const std::string& name);

    int PlaySample(const std::string& name, bool loop, float volume, float pitch, bool asTrack) override;
    int PlayTrack(const std::string& name, bool loop, float volume, float pitch);
    bool IsPlaying(int id);
    void StopSample(int id);
    void StopTrack();
    void Stop();
    void SetPause(bool pause, bool exceptTrack);
    void SetPauseSample(int id, bool pause);
    void SetSampleVolume(int id, float volume) override;
    void SetTrackVolume(float volume);
    void SetSamplePan(int id, float pan) override;
    void FadeSample(int id, float time, float target) override;
    void FadeOutTrack(float time);
    void FadeInTrack(const std::string& name, float time, bool loop);
    void ChangeTrack(const std::string& name, float time);
    void Fade(float time, float target);
    void FadeOutAllSample(float time);
    // Volumes 0..100.
    void SetMusicVolume(float volume);
    void SetSoundVolume(float volume);
    void SetAmbienceVolume(float volume);
    float GetMusicVolume();
    float GetSoundVolume();

    // A buffer OpenAL would not delete yet; retried at every update.
    void DeferBufferDelete(unsigned int buffer);
    void StartUpdater();
    // Stops every sound and the updater thread, then closes the device. Safe to call twice.
    void Shutdown();
    // One updater step; dt in seconds.
    void Update(float dt);
    // Deterministic mode, before any sample is loaded: the sound plays on a loopback device that
    // the frames drive (AdvanceFrameDriven) instead of the updater thread and the sound card's
    // clock. False (logged) when samples exist already or the device does not open.
    bool UseFrameDrivenDevice();
    // Mixes dt seconds of sound on the loopback device, then runs the updater step.
    void AdvanceFrameDriven(float dt);

    bool HasContext() const;
    int GetCurrentTrack();
    // A copy of the channel (its source shared) for inspection; false when the id is not playing.
    bool GetChannel(int id, AudioChannel& channel);
    size_t GetChannelCount();
    // Live channels of the sample, as the instance limit counts them.
    int GetInstanceCount(const std::string& name);
    bool IsUpdaterRunning() const { return _updaterRunning; }

  private:
    void ApplyChannelVolume(AudioChannel& channel);
    void ApplyAllVolumes();
    void ReleaseInstance(const std::string& name);
    void DeleteDeferredBuffers();
    void UpdaterLoop();

    std::unique_ptr<ALDevice> _device;
    double _renderCarry = 0.0; // sample frames owed to the loopback device
    std::deque<unsigned int> _deferredBuffers;
    float _musicVolume = 1.0f;
    float _soundVolume = 1.0f;
    float _ambienceVolume = 1.0f;
    int _currentTrack = -1;
    std::string _pendingTrack;
    float _trackChangeDelay = 0.0f;
    float _trackChangeFadeTime = 0.0f;
    bool _isPaused = false;
    bool _samplesUnsorted = false;
    std::map<int, AudioChannel> _channels;
    std::map<std::string, int> _instanceCounts;
    std::vector<AudioSample> _samples;
    boost::thread_group _updaterThreads;
    float _updateAccumulator = 0.0f;

    mutable boost::recursive_mutex _lock;  // the audio lock: every member above
    std::atomic<bool> _stopUpdater{false}; // read by the updater without the lock
    std::atomic<bool> _updaterRunning{false};
};
} // namespace MM
