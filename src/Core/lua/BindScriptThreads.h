#pragma once

struct lua_State;

namespace LuaC
{
// "LuaThread", "LuaThreadManager", SpawnLuaThread, RunLuaThread, Thread and "luaThreadManager".
void BindScriptThreadTypes(lua_State* L);
} // namespace LuaC
