#pragma once

#include <string>

namespace MM
{
// What screens' schedulers ask of the audio manager; tests put a recording one in its place.
class AudioManagerInterface
{
  public:
    virtual ~AudioManagerInterface() = default;
    // Channel id, or -1.
    virtual int PlaySample(const std::string& name, bool loop, float volume, float pitch, bool asTrack) = 0;
    // Volume on the 0..1 scale.
    virtual void SetSampleVolume(int id, float volume) = 0;
    virtual void SetSamplePan(int id, float pan) = 0;
    virtual void FadeSample(int id, float time, float target) = 0;
    virtual void LoadSample(const std::string& name) = 0;
    virtual void UnloadSample(const std::string& name) = 0;
};
} // namespace MM
