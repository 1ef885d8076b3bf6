#pragma once

#include <string>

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
    // No context current, context destroyed, device closed.
    void Close();
    bool HasContext() const { return _context != nullptr; }

    static bool HasCurrentContext();
    // False when OpenAL refuses, e.g. while the buffer is still in use.
    static bool DeleteBuffer(unsigned int buffer);

  private:
    void* _device = nullptr;
    void* _context = nullptr;
};
} // namespace MM
