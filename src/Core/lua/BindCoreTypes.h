#pragma once

struct lua_State;

namespace LuaC
{
// Value classes, messages, the controller manager and factory, the spline.
void BindCoreTypes(lua_State* L);
// The free functions of the foundation: ease, lerp, getPeriod, the log functions, Assert...
void BindCoreFunctions(lua_State* L);
// "MessageManager" and "TimeMachine".
void BindMessageTypes(lua_State* L);
// "Include", after the thread classes.
void BindInclude(lua_State* L);
// "controlFactory", "kernel", "messageManager", "timeMachine".
void BindCoreGlobals(lua_State* L);
} // namespace LuaC
