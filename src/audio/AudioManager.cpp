/*
 * Plays registered samples as numbered channels over OpenAL, with volumes by kind, fades, pauses
 * and one current track. AddSample registers a sample; PlaySample looks it up, makes its decoder
 * and source and returns the channel id that the other calls take. Update does the work over time:
 * it runs track changes and fades, updates the sources and removes finished channels. It is driven
 * by the thread from StartUpdater or by AdvanceFrameDriven. Channels, instance counts and volumes
 * are shared under one lock, which helpers such as ApplyChannelVolume and ReleaseInstance expect
 * their caller to hold.
 */
#include "audio/AudioManager.h"

#include "Core/Log.h"
#include "audio/openal/ALDevice.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <chrono>
#include <exception>
#include <thread>

namespace MM
{
namespace
{
// Recursive because locked methods call one another, as StopTrack calls StopSample; a plain mutex
// would deadlock there.
typedef boost::lock_guard<boost::recursive_mutex> AudioLock;

// Channel ids count up for the whole process and are never reused.
std::atomic<int> s_nextChannelId{1};

// A fade that ends at or below this volume stops its channel, so a fade to 0.04 ends the sound and
// does not leave it quiet.
const float FADE_STOP_VOLUME = 0.05f;
const int FRAME_DRIVEN_FREQUENCY = 44100;
} // namespace

AudioManager& AudioManager::Instance()
{
    static AudioManager instance;
    return instance;
}

AudioManager::AudioManager(Device device) : _device(std::make_unique<ALDevice>())
{
    if (device == Device::Default)
    {
        _device->Open();
    }
}

AudioManager::~AudioManager()
{
    Shutdown();
}

bool AudioManager::HasContext() const
{
    AudioLock lock(_lock);
    return _device->HasContext();
}

void AudioManager::AddSample(const std::string& name, const std::string& path, const std::string& group, int mode,
                             int mix, float volumeFactor, int kind, float pan, bool pausable)
{
    AudioLock lock(_lock);
    AudioSample sample(name);
    sample.path = path;
    sample.group = group;
    sample.mode = mode;
    sample.mix = mix;
    sample.volumeFactor = volumeFactor;
    sample.kind = kind;
    sample.pan = pan;
    sample.pausable = pausable;
    _samples.push_back(sample);
    _samplesUnsorted = true;
    if (group.empty())
    {
        try
        {
            _samples.back().Load();
        }
        catch (const std::exception& e)
        {
            WriteError("Sample '" + name + "': " + e.what());
        }
    }
}

void AudioManager::UploadGroup(const std::string& group)
{
    AudioLock lock(_lock);
    for (AudioSample& sample : _samples)
    {
        if (sample.group != group)
        {
            continue;
        }
        // Caught per sample, so one bad file does not keep the rest of the group from loading.
        try
        {
            sample.Load();
        }
        catch (const std::exception& e)
        {
            WriteError("Sample '" + sample.name + "': " + e.what());
        }
    }
}

void AudioManager::ReleaseGroup(const std::string& group)
{
    AudioLock lock(_lock);
    for (AudioSample& sample : _samples)
    {
        if (sample.group == group)
        {
            sample.Unload();
        }
    }
}

void AudioManager::LoadSample(const std::string& name)
{
    AudioLock lock(_lock);
    if (AudioSample* sample = FindSample(name))
    {
        try
        {
            sample->Load();
        }
        catch (const std::exception& e)
        {
            WriteError("Sample '" + name + "': " + e.what());
        }
    }
}

void AudioManager::UnloadSample(const std::string& name)
{
    AudioLock lock(_lock);
    if (AudioSample* sample = FindSample(name))
    {
        sample->Unload();
    }
}

// Binary search over the samples sorted by name. The pointer goes into the vector, so it holds
// only under the lock and until the next AddSample, which may move the elements; unknown names
// give null.
AudioSample* AudioManager::FindSample(const std::string& name)
{
    AudioLock lock(_lock);
    if (_samplesUnsorted)
    {
        // Stable, so that of two samples with one name the first registered is found.
        std::stable_sort(_samples.begin(), _samples.end(),
                         [](const AudioSample& a, const AudioSample& b) { return a.name < b.name; });
        _samplesUnsorted = false;
    }
    auto it = std::lower_bound(_samples.begin(), _samples.end(), name,
                               [](const AudioSample& sample, const std::string& key) { return sample.name < key; });
    return it != _samples.end() && it->name == name ? &*it : nullptr;
}

// Returns the new channel's id, or -1 when the name is unknown, the sample already plays mix
// times, or its data cannot be opened. No channel has the id -1, so passing it to the other calls
// does nothing.
int AudioManager::PlaySample(const std::string& name, bool loop, float volume, float pitch, bool asTrack)
{
    AudioLock lock(_lock);
    AudioSample* sample = FindSample(name);
    if (sample == nullptr)
    {
        return -1;
    }
    auto count = _instanceCounts.find(name);
    if (count == _instanceCounts.end())
    {
        // The limit is checked from the second start on. With mix 2, two starts raise the count to
        // 2 and the third is refused until a channel ends.
        _instanceCounts[name] = 1;
    }
    else if (count->second >= sample->mix)
    {
        return -1;
    }
    else
    {
        ++count->second;
    }

    AudioSourcePtr decoder;
    try
    {
        // The cache modes decode from the sample's bytes in memory, loading them here if need be;
        // the others open the file anew for each start.
        if (sample->mode == AudioSample::MODE_CACHE || sample->mode == AudioSample::MODE_STREAM_CACHE)
        {
            if (!sample->data || sample->data->empty())
            {
                LogWarning("Sample '" + name + "' is not loaded! Loading...");
                sample->Load();
            }
            decoder.reset(CreateAudioSource(sample->data, sample->channels, sample->rate, sample->bits, sample->path));
        }
        else
        {
            decoder.reset(CreateAudioSourceFromFile(sample->path));
        }
    }
    catch (const std::exception& e)
    {
        // The start took an instance; give it back, or the sample stays unplayable after mix failures.
        ReleaseInstance(name);
        WriteError("Sample '" + name + "': " + e.what());
        return -1;
    }
    const bool streaming = sample->mode == AudioSample::MODE_STREAM || sample->mode == AudioSample::MODE_STREAM_CACHE;

    AudioChannel channel;
    channel.name = name;
    channel.id = s_nextChannelId++;
    // A track follows the music volume whatever kind its sample has.
    channel.kind = asTrack ? 1 : sample->kind;
    channel.volumeFactor = sample->volumeFactor;
    channel.volume = volume;
    channel.pitch = pitch;
    channel.loop = loop;
    channel.pausable = sample->pausable;
    channel.track = asTrack;
    channel.source = boost::make_shared<ALSource>(this, decoder, streaming);
    channel.source->RequestPlay();
    channel.source->SetPitch(pitch);
    channel.source->SetPan(sample->pan);
    channel.source->SetLooping(loop);
    ApplyChannelVolume(channel);
    const int id = channel.id;
    _channels.emplace(id, channel);
    if (asTrack)
    {
        // The track before keeps playing unless the caller stopped it, but StopTrack and the track
        // fades no longer reach it.
        _currentTrack = id;
    }
    return id;
}

int AudioManager::PlayTrack(const std::string& name, bool loop, float volume, float pitch)
{
    return PlaySample(name, loop, volume, pitch, true);
}

// A channel exists until it is stopped or its source finishes, so a paused one counts as playing.
bool AudioManager::IsPlaying(int id)
{
    AudioLock lock(_lock);
    return _channels.count(id) != 0;
}

void AudioManager::StopSample(int id)
{
    AudioLock lock(_lock);
    auto it = _channels.find(id);
    if (it == _channels.end())
    {
        return;
    }
    // Before the erase, because the name passed here lives in the channel.
    ReleaseInstance(it->second.name);
    it->second.source->RequestStop();
    _channels.erase(it);
}

void AudioManager::StopTrack()
{
    AudioLock lock(_lock);
    StopSample(_currentTrack);
}

void AudioManager::Stop()
{
    AudioLock lock(_lock);
    for (auto& entry : _channels)
    {
        entry.second.source->RequestStop();
    }
    _channels.clear();
    _instanceCounts.clear();
    _currentTrack = -1;
}

void AudioManager::SetPause(bool pause, bool exceptTrack)
{
    AudioLock lock(_lock);
    // A repeated call is ignored. Resume with the same exceptTrack as the pause, or a paused track
    // stays paused. Resuming can also restart channels that SetPauseSample had paused.
    if (pause == _isPaused)
    {
        return;
    }
    _isPaused = pause;
    for (auto& entry : _channels)
    {
        AudioChannel& channel = entry.second;
        if (!channel.pausable || (exceptTrack && entry.first == _currentTrack))
        {
            continue;
        }
        if (pause)
        {
            channel.source->RequestPause();
        }
        else
        {
            channel.source->RequestPlay();
        }
    }
}

void AudioManager::SetPauseSample(int id, bool pause)
{
    AudioLock lock(_lock);
    auto it = _channels.find(id);
    if (it == _channels.end())
    {
        return;
    }
    ALSource& source = *it->second.source;
    if (pause && source.IsPlaying())
    {
        source.RequestPause();
    }
    else if (!pause && !source.IsPlaying())
    {
        source.RequestPlay();
    }
}

void AudioManager::SetSampleVolume(int id, float volume)
{
    AudioLock lock(_lock);
    auto it = _channels.find(id);
    if (it != _channels.end())
    {
        it->second.volume = volume;
        ApplyChannelVolume(it->second);
    }
}

void AudioManager::SetTrackVolume(float volume)
{
    AudioLock lock(_lock);
    SetSampleVolume(_currentTrack, volume);
}

void AudioManager::SetSamplePan(int id, float pan)
{
    AudioLock lock(_lock);
    auto it = _channels.find(id);
    if (it != _channels.end())
    {
        it->second.source->SetPan(pan);
    }
}

void AudioManager::FadeSample(int id, float time, float target)
{
    AudioLock lock(_lock);
    auto it = _channels.find(id);
    if (it != _channels.end())
    {
        // Only stores the fade; Update moves it on. It runs from channel.volume, which the fade
        // itself leaves alone until it ends. A time of 0 leaves no fade running, which is why
        // FadeInTrack and ChangeTrack treat it apart.
        it->second.fadeTarget = target;
        it->second.fadeDuration = time;
        it->second.fadeElapsed = 0.0f;
    }
}

void AudioManager::FadeOutTrack(float time)
{
    AudioLock lock(_lock);
    FadeSample(_currentTrack, time, 0.0f);
}

void AudioManager::FadeInTrack(const std::string& name, float time, bool loop)
{
    AudioLock lock(_lock);
    PlaySample(name, loop, 0.0f, 1.0f, true);
    if (time > 0.0f)
    {
        FadeSample(_currentTrack, time, 1.0f);
    }
    else
    {
        // A fade of no time would leave the track at volume 0: it starts at full volume instead.
        SetSampleVolume(_currentTrack, 1.0f);
    }
}

void AudioManager::ChangeTrack(const std::string& name, float time)
{
    AudioLock lock(_lock);
    const float half = time * 0.5f;
    if (half <= 0.0f)
    {
        // Without time to fade, the update would never start the new track: change at once.
        _pendingTrack.clear();
        _trackChangeDelay = 0.0f;
        StopSample(_currentTrack);
        FadeInTrack(name, 0.0f, true);
        return;
    }
    // A time of 2 seconds fades the old track out in 1, then Update starts the new one and fades
    // it in over 1. Without a current track the fade does nothing and the new track still waits
    // its half.
    FadeSample(_currentTrack, half, 0.0f);
    _pendingTrack = name;
    _trackChangeDelay = half;
    _trackChangeFadeTime = half;
}

void AudioManager::Fade(float time, float target)
{
    AudioLock lock(_lock);
    for (auto& entry : _channels)
    {
        // FadeSample neither adds nor removes channels, so the loop may call it. Every channel
        // goes to the same target, whatever its volume was.
        FadeSample(entry.first, time, target);
    }
}

void AudioManager::FadeOutAllSample(float time)
{
    AudioLock lock(_lock);
    for (auto& entry : _channels)
    {
        if (entry.first != _currentTrack)
        {
            FadeSample(entry.first, time, 0.0f);
        }
    }
}

void AudioManager::SetMusicVolume(float volume)
{
    AudioLock lock(_lock);
    // Callers count in percent, the gain in 0..1: 80 becomes 0.8. Applied at once, so sounds
    // already playing change too.
    _musicVolume = volume * 0.01f;
    ApplyAllVolumes();
}

void AudioManager::SetSoundVolume(float volume)
{
    AudioLock lock(_lock);
    _soundVolume = volume * 0.01f;
    ApplyAllVolumes();
}

void AudioManager::SetAmbienceVolume(float volume)
{
    AudioLock lock(_lock);
    _ambienceVolume = volume * 0.01f;
    ApplyAllVolumes();
}

float AudioManager::GetMusicVolume()
{
    AudioLock lock(_lock);
    return _musicVolume * 100.0f;
}

float AudioManager::GetSoundVolume()
{
    AudioLock lock(_lock);
    return _soundVolume * 100.0f;
}

void AudioManager::DeferBufferDelete(unsigned int buffer)
{
    AudioLock lock(_lock);
    // Kept for DeleteDeferredBuffers, since OpenAL refuses to delete a buffer that a source still
    // holds.
    _deferredBuffers.push_back(buffer);
}

void AudioManager::StartUpdater()
{
    AudioLock lock(_lock);
    if (_updaterRunning)
    {
        return;
    }
    _updaterRunning = true;
    _updaterThreads.create_thread([this] { UpdaterLoop(); });
}

void AudioManager::Shutdown()
{
    {
        AudioLock lock(_lock);
        Stop();
    }
    // The updater takes the audio lock for every step: wait for it outside the lock. It is
    // stopped even without a device, so that no thread outlives the manager.
    _stopUpdater = true;
    _updaterThreads.join_all();
    _updaterRunning = false;

    AudioLock lock(_lock);
    // Clears again, as the updater could still start a pending track between Stop and the join.
    // Channels go first, then the buffers their sources held, and the device last, since deleting
    // buffers needs its context.
    _channels.clear();
    DeleteDeferredBuffers();
    _device->Close();
}

void AudioManager::Update(float dt)
{
    AudioLock lock(_lock);
    // Short steps add up until a period is full. Calls of 0.4 periods return twice, and the third
    // does the work with 1.2 periods.
    _updateAccumulator += dt;
    if (_updateAccumulator < UPDATE_PERIOD)
    {
        return;
    }
    const float elapsed = _updateAccumulator;
    _updateAccumulator = 0.0f;

    if (_trackChangeDelay > 0.0f)
    {
        _trackChangeDelay -= elapsed;
        if (_trackChangeDelay <= 0.0f && !_pendingTrack.empty())
        {
            // Copied because FadeInTrack takes a reference, and the clear would empty the name
            // under it.
            const std::string name = _pendingTrack;
            _pendingTrack.clear();
            FadeInTrack(name, _trackChangeFadeTime, true);
        }
    }

    for (auto& entry : _channels)
    {
        AudioChannel& channel = entry.second;
        if (channel.fadeDuration != 0.0f)
        {
            channel.fadeElapsed += elapsed;
            if (channel.fadeElapsed >= channel.fadeDuration)
            {
                // Duration and elapsed time are reset together: ApplyChannelVolume divides by the
                // duration whenever the elapsed time is above 0.
                channel.fadeDuration = 0.0f;
                channel.fadeElapsed = 0.0f;
                channel.volume = channel.fadeTarget;
                // The source update below applies the stop; the pass after it removes the channel.
                if (channel.fadeTarget <= FADE_STOP_VOLUME)
                {
                    channel.source->RequestStop();
                }
            }
            ApplyChannelVolume(channel);
        }
        channel.source->Update();
    }

    for (auto it = _channels.begin(); it != _channels.end();)
    {
        if (it->second.source->IsFinished())
        {
            ReleaseInstance(it->second.name);
            it = _channels.erase(it);
        }
        else
        {
            ++it;
        }
    }

    DeleteDeferredBuffers();
}

int AudioManager::GetCurrentTrack()
{
    AudioLock lock(_lock);
    return _currentTrack;
}

bool AudioManager::GetChannel(int id, AudioChannel& channel)
{
    AudioLock lock(_lock);
    auto it = _channels.find(id);
    if (it == _channels.end())
    {
        return false;
    }
    channel = it->second;
    return true;
}

size_t AudioManager::GetChannelCount()
{
    AudioLock lock(_lock);
    return _channels.size();
}

int AudioManager::GetInstanceCount(const std::string& name)
{
    AudioLock lock(_lock);
    auto it = _instanceCounts.find(name);
    return it == _instanceCounts.end() ? 0 : it->second;
}

// The gain is the product of the sample's factor, the channel's volume and the volume of its kind:
// 0.8 * 0.5 * 0.5 = 0.2. An unknown kind counts with 1.
void AudioManager::ApplyChannelVolume(AudioChannel& channel)
{
    float kindVolume = 1.0f;
    switch (channel.kind)
    {
    case 0:
        kindVolume = _soundVolume;
        break;
    case 1:
        kindVolume = _musicVolume;
        break;
    case 2:
        kindVolume = _ambienceVolume;
        break;
    default:
        break;
    }
    float volume = channel.volume;
    if (channel.fadeElapsed > 0.0f)
    {
        const float t = channel.fadeElapsed / channel.fadeDuration;
        if (t >= 1.0f)
        {
            volume = channel.fadeTarget;
        }
        else if (t > 0.0f)
        {
            // From 0.2 to 1.0, half a second into a fade of 2 seconds: t = 0.25 and the volume is
            // 0.2 + 0.25 * 0.8 = 0.4.
            volume = channel.volume + t * (channel.fadeTarget - channel.volume);
        }
    }
    channel.source->SetGain(channel.volumeFactor * volume * kindVolume);
}

void AudioManager::ApplyAllVolumes()
{
    for (auto& entry : _channels)
    {
        ApplyChannelVolume(entry.second);
    }
}

void AudioManager::ReleaseInstance(const std::string& name)
{
    auto it = _instanceCounts.find(name);
    // Erased at 0, so the map lists only samples with running instances and the next start begins
    // at 1 again.
    if (it != _instanceCounts.end() && --it->second <= 0)
    {
        _instanceCounts.erase(it);
    }
}

void AudioManager::DeleteDeferredBuffers()
{
    for (auto it = _deferredBuffers.begin(); it != _deferredBuffers.end();)
    {
        if (ALDevice::DeleteBuffer(*it))
        {
            it = _deferredBuffers.erase(it);
        }
        else
        {
            ++it;
        }
    }
}

bool AudioManager::UseFrameDrivenDevice()
{
    AudioLock lock(_lock);
    // Must come before the first AddSample, since switching is refused once anything is registered
    // or playing.
    if (!_samples.empty() || !_channels.empty())
    {
        LogWarning("Audio: samples exist already; the sound stays on its own device");
        return false;
    }
    return _device->OpenLoopback(FRAME_DRIVEN_FREQUENCY);
}

void AudioManager::AdvanceFrameDriven(float dt)
{
    AudioLock lock(_lock);
    if (_device->IsLoopback() && dt > 0.0f)
    {
        // Carries the fraction of a sample to the next frame. At 64 frames a second each needs
        // 689.0625 samples: 689 are rendered, and every 16th frame makes up the missing one.
        _renderCarry += static_cast<double>(dt) * FRAME_DRIVEN_FREQUENCY;
        const int samples = static_cast<int>(_renderCarry);
        _renderCarry -= samples;
        _device->Render(samples);
    }
    // Not to be mixed with StartUpdater, as both would feed the same accumulator and the fades
    // would run too fast.
    Update(dt);
}

void AudioManager::UpdaterLoop()
{
    const auto period = std::chrono::milliseconds(static_cast<int>(UPDATE_PERIOD * 1000.0f));
    while (!_stopUpdater)
    {
        // An exception leaving the thread function would end the whole process.
        try
        {
            Update(UPDATE_PERIOD);
        }
        catch (const std::exception& e)
        {
            WriteError(std::string("Audio update: ") + e.what());
        }
        std::this_thread::sleep_for(period);
    }
}
} // namespace MM
