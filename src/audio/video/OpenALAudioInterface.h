#pragma once

#include "audio/AudioSource.h"
#include "platform/video/TheoraAudioInterface.h"
#include "platform/video/TheoraTimer.h"

#include <boost/shared_ptr.hpp>

#include <deque>
#include <memory>

class VideoPlayer;

namespace MM
{
class ALSource;
}

// A movie's sound as 16-bit little-endian PCM in a first-in first-out queue. Shared by its
// audio interface and that interface's source; main thread.
class TheoraAudioSource final : public MM::AudioSource
{
  public:
    TheoraAudioSource(int channels, int rate) : _channels(channels), _rate(rate) {}

    int GetChannels() const override { return _channels; }
    int GetRate() const override { return _rate; }
    int GetBitsPerSample() const override { return 16; }
    int GetSize() const override { return 0; }
    int Read(char* buffer, int n) override;
    // A stream that may grow again: never at its end.
    bool IsEnd() const override { return false; }
    void Rewind() override {}

    void Append(const float* samples, int count);
    size_t GetQueuedBytes() const { return _bytes.size(); }

  private:
    int _channels;
    int _rate;
    std::deque<char> _bytes;
};

// The sound and the clock of one clip: plays the decoded sound through its own streaming
// source (not a channel of the audio manager) at the player's volume. Owned by the clip; main
// thread, during the video manager's update.
class OpenALAudioInterface final : public TheoraAudioInterface, public TheoraTimer
{
  public:
    OpenALAudioInterface(VideoPlayer* player, TheoraVideoClip* clip, int channels, int frequency);
    ~OpenALAudioInterface() override;

    void InsertData(const float* samples, int count) override;
    void Update(float dt) override;
    void Pause() override;
    void Play() override;
    void Stop() override;

    // Null until the first sound arrives.
    MM::ALSource* GetSource() const { return _source.get(); }
    const boost::shared_ptr<TheoraAudioSource>& GetAudioSource() const { return _audioSource; }

  private:
    VideoPlayer* _player;
    boost::shared_ptr<TheoraAudioSource> _audioSource;
    std::unique_ptr<MM::ALSource> _source;
};

// Makes the audio interface of each clip with sound for its player.
class OpenALAudioInterfaceFactory final : public TheoraAudioInterfaceFactory
{
  public:
    explicit OpenALAudioInterfaceFactory(VideoPlayer* player) : _player(player) {}
    TheoraAudioInterface* CreateInstance(TheoraVideoClip* clip, int channels, int frequency) override;

  private:
    VideoPlayer* _player;
};
