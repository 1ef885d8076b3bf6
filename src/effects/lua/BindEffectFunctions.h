#pragma once

struct lua_State;

namespace LuaC
{
// "GetParticleEffectMemoryInUse", "UnloadEffectsGroup" and the class "Effect".
void BindEffectFunctions(lua_State* L);
} // namespace LuaC
