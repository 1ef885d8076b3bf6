#pragma once

struct lua_State;

namespace LuaC
{
// Classes "LayerSet", "AnimLayer", "LayerObject" and the functions "SetIdTextScene", "SetAlpha",
// "SetSpeed" that "mult.lua" uses. Once per state.
void BindLayeredAnimation(lua_State* L);
} // namespace LuaC
