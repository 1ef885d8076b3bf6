#include "game/fish/FishScriptCalls.h"

#include "Core/Script.h"
#include "Core/VariableSet.h"
#include "game/fish/Fish.h"
#include "game/fish/lua/FishScriptHandles.h"

#include <lua.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

#include <typeinfo>

namespace
{
std::string ErrorText(lua_State* state, const char* fallback)
{
    if (state && lua_gettop(state) > 0 && (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER))
        return lua_tostring(state, -1);
    return fallback;
}

bool IsBound(lua_State* state, const std::type_info& type)
{
    return luabind::detail::class_registry::get_registry(state)->find_class(type) != nullptr;
}

// Looks the global up and calls it protected; reports a failure with the function's name.
template <typename Call> bool CallProtected(const std::string& name, Call call)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state || name.empty())
        return false;
    const int top = lua_gettop(state);
    if (LuaGetGlobalProtected(state, name.c_str()) != 0)
    {
        LuaReportError(state, "LUA: Error in call " + name + ": " + ErrorText(state, "lua runtime error"));
        lua_settop(state, top);
        return false;
    }
    luabind::object function(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    bool called = false;
    try
    {
        call(state, function);
        called = true;
    }
    catch (const luabind::error& e)
    {
        LuaReportError(e.state(), "LUA: Error in call " + name + ": " + ErrorText(e.state(), e.what()));
    }
    catch (const std::exception& e)
    {
        LuaReportError(state, "LUA: Error in call " + name + ": " + e.what());
    }
    lua_settop(state, top);
    return called;
}
} // namespace

namespace FishScript
{
bool CallWithVariables(const std::string& name, const VariableSet& variables)
{
    return CallProtected(name,
                         [&variables](lua_State* state, const luabind::object& function)
                         {
                             if (!IsBound(state, typeid(VariableSet)))
                                 throw std::runtime_error("class VariableSet is not bound");
                             luabind::call_function<void>(function, variables);
                         });
}

bool Call(const std::string& name)
{
    return CallProtected(name,
                         [](lua_State*, const luabind::object& function) { luabind::call_function<void>(function); });
}

bool AskWithString(const std::string& name, const std::string& argument)
{
    bool answer = false;
    CallProtected(name,
                  [&](lua_State*, const luabind::object& function)
                  {
                      luabind::object result = luabind::call_function<luabind::object>(function, argument);
                      answer = luabind::type(result) == LUA_TBOOLEAN && luabind::object_cast<bool>(result);
                  });
    return answer;
}

bool Ask(const std::string& name)
{
    bool answer = false;
    CallProtected(name,
                  [&](lua_State*, const luabind::object& function)
                  {
                      luabind::object result = luabind::call_function<luabind::object>(function);
                      answer = luabind::type(result) == LUA_TBOOLEAN && luabind::object_cast<bool>(result);
                  });
    return answer;
}

void SetFishGlobal(const char* name, Fish* fish)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state || !IsBound(state, typeid(FishHandle)))
        return;
    luabind::object globals = luabind::globals(state);
    if (fish)
        globals[name] = FishHandle(fish->GetLifeToken());
    else
        globals[name] = luabind::object();
}
} // namespace FishScript
