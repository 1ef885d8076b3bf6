#pragma once

#include <string>
#include <vector>

namespace MM
{
// The OpenAL device and its one context. Owned by the audio manager, used under the audio lock.
class ALDevice
{
  public:
    ALDevice() = default;
    ~ALDevice();
    ALDevice(const ALDevice&) = delete;
    ALDevice& operator=(const ALDevice&) = delete;

    // Logs the device list, opens the default device and makes a context on it current.
    // False (and logged) when no device opens: the caller goes on without sound.
    bool Open();
    // A device that plays nothing by itself: it mixes only when Render asks for samples, so the
    // sound advances with the caller's clock (the deterministic mode's frames). Stereo 16-bit at
    // the given rate. False (and logged) without the OpenAL Soft loopback extension.
    bool OpenLoopback(int frequency);
    // Loopback device only: mixes that many sample frames and throws them away.
    void Render(int samples);
    bool IsLoopback() const { return _render != nullptr; }
    // No context current, context destroyed, device closed.
    void Close();
    bool HasContext() const { return _context != nullptr; }

    static bool HasCurrentContext();
    // False when OpenAL refuses, e.g. while the buffer is still in use.
    static bool DeleteBuffer(unsigned int buffer);

  private:
    void* _device = nullptr;
    void* _context = nullptr;
    void* _render = nullptr; // alcRenderSamplesSOFT of a loopback device
    std::vector<short> _renderBuffer;
};
} // namespace MM
