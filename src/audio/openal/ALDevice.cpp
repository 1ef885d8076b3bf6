/*
 * Owns the OpenAL device and its context, on either the default output or a loopback device that
 * mixes only when Render is called. Both ways of opening end with the new context current, and a
 * failure is logged and returned as false with the new device closed again. OpenLoopback closes
 * what this object holds first, so it can replace an open device. Closing goes in the reverse
 * order, context before device.
 */
#include "audio/openal/ALDevice.h"

#include "Core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace MM
{
namespace
{
std::string Text(const ALCchar* text)
{
    // A std::string must not be built from null, which alcGetString may return.
    return text == nullptr ? std::string() : std::string(text);
}

ALCdevice* Device(void* device)
{
    return static_cast<ALCdevice*>(device);
}

ALCcontext* Context(void* context)
{
    return static_cast<ALCcontext*>(context);
}
} // namespace

ALDevice::~ALDevice()
{
    Close();
}

bool ALDevice::Open()
{
    // The device list is a sequence of names ended by an empty one; the first is logged.
    WriteMessage("ALC devices: " + Text(alcGetString(nullptr, ALC_DEVICE_SPECIFIER)));
    WriteMessage("ALC default device: " + Text(alcGetString(nullptr, ALC_DEFAULT_DEVICE_SPECIFIER)));
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr)
    {
        LogWarning("ALC: the default device does not open; sound is off");
        return false;
    }
    _device = device;
    WriteMessage("ALC extensions: " + Text(alcGetString(device, ALC_EXTENSIONS)));
    if (ALCcontext* current = alcGetCurrentContext())
    {
        // A context should not be destroyed while it is current, so it is detached first.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(current);
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE)
    {
        LogWarning("ALC: no context on the default device; sound is off");
        if (context != nullptr)
        {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        _device = nullptr;
        return false;
    }
    _context = context;
    return true;
}

bool ALDevice::OpenLoopback(int frequency)
{
    Close();
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
    {
        LogWarning("ALC: no loopback device (ALC_SOFT_loopback); sound is off");
        return false;
    }
    // Extension functions are looked up at run time, since an OpenAL library need not provide
    // them; a null pointer is handled below like a device that does not open.
    auto openLoopback =
        reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    ALCdevice* device = openLoopback ? openLoopback(nullptr) : nullptr;
    if (device == nullptr || !render || !isFormatSupported ||
        !isFormatSupported(device, frequency, ALC_STEREO_SOFT, ALC_SHORT_SOFT))
    {
        LogWarning("ALC: the loopback device does not open; sound is off");
        if (device != nullptr)
            alcCloseDevice(device);
        return false;
    }
    if (ALCcontext* current = alcGetCurrentContext())
    {
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(current);
    }
    // Pairs of key and value, ended by 0. They match the format checked above and the buffer
    // layout in Render.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                                 ALC_FREQUENCY, frequency, 0};
    ALCcontext* context = alcCreateContext(device, attributes);
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE)
    {
        LogWarning("ALC: no context on the loopback device; sound is off");
        if (context != nullptr)
            alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    // The members are set only once everything has worked, so after a failure they stay as Close
    // left them.
    _device = device;
    _context = context;
    _render = reinterpret_cast<void*>(render);
    WriteMessage("ALC: loopback device at " + std::to_string(frequency) + " Hz, mixed by the frames");
    return true;
}

void ALDevice::Render(int samples)
{
    if (_render == nullptr || _device == nullptr || samples <= 0)
        return;
    // Stereo needs two values per sample frame, so 441 frames take 882 entries. Rendering is also
    // what moves the loopback device's playback forward.
    _renderBuffer.resize(static_cast<size_t>(samples) * 2);
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render)(Device(_device), _renderBuffer.data(), samples);
}

void ALDevice::Close()
{
    // Cleared first, so a later Render does nothing. Each handle is set to null after its release,
    // which makes a second Close harmless.
    _render = nullptr;
    if (_context != nullptr)
    {
        if (alcGetCurrentContext() == Context(_context))
        {
            alcMakeContextCurrent(nullptr);
        }
        alcDestroyContext(Context(_context));
        _context = nullptr;
    }
    if (_device != nullptr)
    {
        // OpenAL refuses to close a device that still has contexts, so this comes after the
        // context is destroyed.
        alcCloseDevice(Device(_device));
        _device = nullptr;
    }
}

bool ALDevice::HasCurrentContext()
{
    return alcGetCurrentContext() != nullptr;
}

bool ALDevice::DeleteBuffer(unsigned int buffer)
{
    if (!HasCurrentContext())
    {
        // Without a context there is nothing to delete from, so the buffer counts as gone and a
        // caller need not retry.
        return true;
    }
    ALuint name = buffer;
    // Drops any older error, so the check below speaks only for this delete. A buffer still
    // attached to a source is refused, which gives false.
    alGetError();
    alDeleteBuffers(1, &name);
    return alGetError() == AL_NO_ERROR;
}
} // namespace MM
