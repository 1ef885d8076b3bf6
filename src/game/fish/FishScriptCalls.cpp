/*
 * Runs script functions by name through CallLuaGlobal, with the luabind work inside the function
 * passed to it, and publishes a fish to the scripts as a handle. The Ask functions carry the
 * result out through a captured variable that starts as false.
 */
#include "game/fish/FishScriptCalls.h"

#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/VariableSet.h"
#include "game/fish/Fish.h"
#include "game/fish/lua/FishScriptHandles.h"

#include <lua.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

#include <typeinfo>

namespace
{
// A type that was not registered in this Lua state has no entry, and the lookup gives null.
bool IsBound(lua_State* state, const std::type_info& type)
{
    return luabind::detail::class_registry::get_registry(state)->find_class(type) != nullptr;
}

// The guarded call; a fish without a script function of its own (an empty name) calls nothing.
bool CallProtected(const std::string& name, const std::function<void(const luabind::object&)>& call)
{
    return !name.empty() && CallLuaGlobal(name, call);
}
} // namespace

namespace FishScript
{
bool CallWithVariables(const std::string& name, const VariableSet& variables)
{
    return CallProtected(name,
                         [&variables](const luabind::object& function)
                         {
                             // Checked before the call, because luabind can pass the variables
                             // only as a class registered in this state.
                             RequireBoundClass(function.interpreter(), typeid(VariableSet), "VariableSet");
                             luabind::call_function<void>(function, variables);
                         });
}

bool Call(const std::string& name)
{
    return CallProtected(name,
                         [](const luabind::object& function) { luabind::call_function<void>(function); });
}

bool AskWithString(const std::string& name, const std::string& argument)
{
    bool answer = false;
    CallProtected(name,
                  [&](const luabind::object& function)
                  {
                      luabind::object result = luabind::call_function<luabind::object>(function, argument);
                      // The type is tested before the cast, so a script returning 1, nil or the
                      // text "true" gets false; Lua's own truth rules do not apply.
                      answer = luabind::type(result) == LUA_TBOOLEAN && luabind::object_cast<bool>(result);
                  });
    return answer;
}

bool Ask(const std::string& name)
{
    bool answer = false;
    CallProtected(name,
                  [&](const luabind::object& function)
                  {
                      luabind::object result = luabind::call_function<luabind::object>(function);
                      answer = luabind::type(result) == LUA_TBOOLEAN && luabind::object_cast<bool>(result);
                  });
    return answer;
}

// Without a state, or before FishHandle is registered, the global keeps its old value. The handle
// is made from the fish's life token rather than its bare pointer. The lock is recursive, so a
// thread already holding it may call this.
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
