/*
 * Runs a Lua global by name and puts the Lua stack back to its former height, whether the call
 * succeeds or fails.
 */
#include "game/services/ScriptCallsGame.h"

#include "Core/Script.h"
#include "Core/ScriptCalls.h"

#include <lua.hpp>

int CallLuaFunction(const std::string& functionName)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
        return 0;
    const int top = lua_gettop(state);
    int status = LuaGetGlobalProtected(state, functionName.c_str());
    if (status == LUA_OK)
        status = lua_pcall(state, 0, 0, 0);
    if (status != LUA_OK)
    {
        // The error text has to be read before lua_settop drops it.
        ReportFailedLuaCall(state, functionName, LuaErrorText(state, "lua runtime error"));
        lua_settop(state, top);
        return 0;
    }
    lua_settop(state, top);
    return 1;
}
