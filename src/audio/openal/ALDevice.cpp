#include "audio/openal/ALDevice.h"

#include "Core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

namespace MM
{
namespace
{
std::string Text(const ALCchar* text)
{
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

void ALDevice::Close()
{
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
        return true;
    }
    ALuint name = buffer;
    alGetError();
    alDeleteBuffers(1, &name);
    return alGetError() == AL_NO_ERROR;
}
} // namespace MM
