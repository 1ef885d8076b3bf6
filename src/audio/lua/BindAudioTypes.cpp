/*
 * Exposes the audio manager to Lua through luabind. Calls go straight to its methods, except
 * PlaySample, which passes through a wrapper with fewer arguments.
 */
#include "audio/lua/BindAudioTypes.h"

#include "audio/AudioManager.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// Volume and pitch are fixed at 1 and the sound is not a track. Luabind accepts a free function as
// a method when its first parameter is the object.
int PlaySampleOnce(MM::AudioManager& audio, const std::string& name, bool loop)
{
    return audio.PlaySample(name, loop, 1.0f, 1.0f, false);
}
} // namespace

namespace LuaC
{
void BindAudioTypes(lua_State* L)
{
    using namespace luabind;
    // No constructor is registered, so scripts cannot create a manager and need an object handed
    // over from C++.
    module(L)[
        class_<MM::AudioManager>("SoundSystem")
            .def("PlaySample", &PlaySampleOnce)
            .def("PlayTrack", &MM::AudioManager::PlayTrack)
            .def("SetSoundVolume", &MM::AudioManager::SetSoundVolume)
            .def("SetMusicVolume", &MM::AudioManager::SetMusicVolume)
            .def("SetAmbienceVolume", &MM::AudioManager::SetAmbienceVolume)
            .def("Stop", &MM::AudioManager::Stop)
            .def("StopSample", &MM::AudioManager::StopSample)
            .def("SetPause", &MM::AudioManager::SetPause)
            .def("SetPauseSample", &MM::AudioManager::SetPauseSample)
            .def("Fade", &MM::AudioManager::Fade)
            .def("FadeSample", &MM::AudioManager::FadeSample)
            .def("FadeOutTrack", &MM::AudioManager::FadeOutTrack)
            .def("FadeInTrack", &MM::AudioManager::FadeInTrack)
            .def("StopTrack", &MM::AudioManager::StopTrack)
            .def("FadeOutAllSample", &MM::AudioManager::FadeOutAllSample)
            .def("ChangeTrack", &MM::AudioManager::ChangeTrack)
    ];
}
} // namespace LuaC
