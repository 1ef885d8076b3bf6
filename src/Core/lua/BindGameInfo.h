#pragma once

struct lua_State;

namespace LuaC
{
// "IGameInfo": the prefixed values (GetVariable, SetVariable) and the eight global-value methods.
void BindGameInfo(lua_State* L);
// "gameInfo": the game object of the moment; the game's own binding replaces it.
void BindGameInfoGlobal(lua_State* L);
} // namespace LuaC
