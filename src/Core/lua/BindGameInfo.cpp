/*
 * Exposes the game's variable store to Lua: BindGameInfo registers the class, which has to happen
 * before BindGameInfoGlobal publishes the current instance.
 */
#include "Core/lua/BindGameInfo.h"

#include "Core/IGameInfo.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace LuaC
{
void BindGameInfo(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<IGameInfo>("IGameInfo")
                  .def("GetVariable", &IGameInfo::GetVariable)
                  .def("SetVariable", &IGameInfo::SetVariable)
                  .def("getGlobalFloat", &IGameInfo::getGlobalFloat)
                  .def("getGlobalInt", &IGameInfo::getGlobalInt)
                  .def("getGlobalString", &IGameInfo::getGlobalString)
                  .def("getGlobalBool", &IGameInfo::getGlobalBool)
                  .def("setGlobalFloat", &IGameInfo::setGlobalFloat)
                  .def("setGlobalInt", &IGameInfo::setGlobalInt)
                  .def("setGlobalString", &IGameInfo::setGlobalString)
                  .def("setGlobalBool", &IGameInfo::setGlobalBool)];
}

void BindGameInfoGlobal(lua_State* L)
{
    // Instance() is read once, here: if it later returns another object, the Lua global keeps the
    // old pointer until it is assigned again.
    luabind::globals(L)["gameInfo"] = IGameInfo::Instance();
}
} // namespace LuaC
