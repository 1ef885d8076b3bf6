#pragma once

struct lua_State;

namespace LuaC
{
// The class "Effect"; when "Widget" is already registered, its method "AddEffect" as well.
void BindEffectTypes(lua_State* L);
// "GetParticleEffectMemoryInUse" and "UnloadEffectsGroup".
void BindEffectFreeFunctions(lua_State* L);
// Both of the above.
void BindEffectFunctions(lua_State* L);
} // namespace LuaC
