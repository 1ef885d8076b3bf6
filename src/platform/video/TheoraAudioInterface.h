#pragma once

class TheoraVideoClip;

// Receives a clip's decoded sound. Made by the factory for each clip with sound and owned by
// that clip; called on the main thread during the video manager's update.
class TheoraAudioInterface
{
  public:
    TheoraAudioInterface(TheoraVideoClip* clip, int channels, int frequency)
        : _clip(clip), _channels(channels), _frequency(frequency)
    {
    }
    virtual ~TheoraAudioInterface() = default;
    TheoraAudioInterface(const TheoraAudioInterface&) = delete;
    TheoraAudioInterface& operator=(const TheoraAudioInterface&) = delete;

    // One batch of interleaved float samples in -1..1 (count values, all channels together).
    virtual void InsertData(const float* samples, int count) = 0;

    TheoraVideoClip* GetClip() const { return _clip; }
    int GetChannels() const { return _channels; }
    int GetFrequency() const { return _frequency; }

  protected:
    TheoraVideoClip* _clip;
    int _channels;
    int _frequency;
};

// Makes the audio interface of a clip that has sound. Not owned by the manager.
class TheoraAudioInterfaceFactory
{
  public:
    virtual ~TheoraAudioInterfaceFactory() = default;
    virtual TheoraAudioInterface* CreateInstance(TheoraVideoClip* clip, int channels, int frequency) = 0;
};
