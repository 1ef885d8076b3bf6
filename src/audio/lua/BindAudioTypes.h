#pragma once

struct lua_State;

namespace LuaC
{
// "SoundSystem", the script face of the audio manager.
void BindAudioTypes(lua_State* L);
} // namespace LuaC
