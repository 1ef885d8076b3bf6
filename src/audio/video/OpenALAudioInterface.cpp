/*
 * Turns a movie's float samples into 16-bit bytes and plays them through a streaming source, while
 * the timer half of the same object serves as the clip's clock. InsertData puts samples in at the
 * back of a shared queue, and the source takes them from the front through Read whenever it is
 * updated. Pause and Play act on both the clock and the source, Stop on the source alone.
 */
#include "audio/video/OpenALAudioInterface.h"

#include "audio/openal/ALSource.h"
#include "audio/video/VideoPlayer.h"
#include "platform/video/TheoraVideoClip.h"

#include <algorithm>

#include <cstdint>

int TheoraAudioSource::Read(char* buffer, int n)
{
    // Hands over what is there, up to n bytes. A short or zero result means only that the decoder
    // is behind, since IsEnd stays false.
    const int count = std::min(n, static_cast<int>(_bytes.size()));
    if (count <= 0)
    {
        return 0;
    }
    std::copy(_bytes.begin(), _bytes.begin() + count, buffer);
    _bytes.erase(_bytes.begin(), _bytes.begin() + count);
    return count;
}

void TheoraAudioSource::Append(const float* samples, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Clamping keeps the conversion within 16 bits. A sample of 0.5 becomes 16383, or 0x3FFF,
        // stored as FF then 3F; count is in single values, not frames.
        const float clamped = std::max(-1.0f, std::min(1.0f, samples[i]));
        const int16_t value = static_cast<int16_t>(clamped * 32767.0f);
        const uint16_t bits = static_cast<uint16_t>(value);
        _bytes.push_back(static_cast<char>(bits & 0xFF));
        _bytes.push_back(static_cast<char>(bits >> 8));
    }
}

OpenALAudioInterface::OpenALAudioInterface(VideoPlayer* player, TheoraVideoClip* clip, int channels, int frequency)
    : TheoraAudioInterface(clip, channels, frequency), _player(player),
      _audioSource(new TheoraAudioSource(channels, frequency))
{
    // The sound's clock runs the clip.
    clip->SetTimer(this);
}

OpenALAudioInterface::~OpenALAudioInterface()
{
    // The source goes first, giving back its OpenAL buffers before this object lets go of the
    // queue they were filled from.
    _source.reset();
    _audioSource.reset();
}

void OpenALAudioInterface::InsertData(const float* samples, int count)
{
    _audioSource->Append(samples, count);
    if (!_source)
    {
        _source = std::make_unique<MM::ALSource>(VideoPlayer::GetSoundManager(), _audioSource, true);
    }
    _source->RequestPlay();
    // Applies the request at once, so the first samples are queued and started without waiting for
    // the next tick.
    _source->Update();
}

void OpenALAudioInterface::Update(float dt)
{
    TheoraTimer::Update(dt);
    if (_source)
    {
        // The movie's own volume; the manager's music and sound volumes do not apply.
        _source->SetGain(_player != nullptr ? _player->GetVolume() : 1.0f);
        _source->Update();
    }
}

void OpenALAudioInterface::Pause()
{
    TheoraTimer::Pause();
    if (_source)
    {
        _source->RequestPause();
        _source->Update();
    }
}

void OpenALAudioInterface::Play()
{
    TheoraTimer::Play();
    if (_source && !_source->IsPlaying())
    {
        // Only stored here; the next Update or InsertData applies it. IsPlaying already counts a
        // waiting play request, so it is not stored twice.
        _source->RequestPlay();
    }
}

void OpenALAudioInterface::Stop()
{
    if (_source)
    {
        _source->RequestStop();
        _source->Update();
    }
}

TheoraAudioInterface* OpenALAudioInterfaceFactory::CreateInstance(TheoraVideoClip* clip, int channels, int frequency)
{
    return new OpenALAudioInterface(_player, clip, channels, frequency);
}
