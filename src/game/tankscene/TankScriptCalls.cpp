#include "game/tankscene/TankScriptCalls.h"

#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/VariableSet.h"
#include "game/tank/BeautyMover.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <typeinfo>

namespace
{
template <class T> bool IsBound(lua_State* state)
{
    return luabind::detail::class_registry::get_registry(state)->find_class(typeid(T)) != nullptr;
}

template <class... A> struct Bound
{
    static bool Check(lua_State*) { return true; }
};

// One protected call: the function looked up, the arguments converted by the binding layer, the
// result handed to take (which answers whether it was of the wanted kind).
template <class Take, class... A>
bool Invoke(const std::string& name, const char* unbound, Take take, const A&... arguments)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
        return false;
    const int top = lua_gettop(state);
    std::string failure;
    bool isCalled = false;
    if (unbound)
    {
        failure = unbound;
    }
    else if (LuaGetGlobalProtected(state, name.c_str()) != LUA_OK)
    {
        failure = lua_isstring(state, -1) ? lua_tostring(state, -1) : "lua runtime error";
    }
    else
    {
        luabind::object function(luabind::from_stack(state, -1));
        lua_pop(state, 1);
        try
        {
            luabind::object result = luabind::call_function<luabind::object>(function, arguments...);
            isCalled = true;
            take(result);
        }
        catch (const luabind::error& e)
        {
            lua_State* errorState = e.state();
            failure = errorState && lua_gettop(errorState) > 0 && lua_isstring(errorState, -1)
                          ? lua_tostring(errorState, -1)
                          : e.what();
        }
        catch (const std::exception& e)
        {
            failure = e.what();
        }
    }
    if (!isCalled)
        LuaReportError(state, "LUA: Error in call " + name + ": " + failure);
    lua_settop(state, top);
    return isCalled;
}

void Ignore(const luabind::object&) {}

template <class T> const char* Unbound(const char* message)
{
    lua_State* state = CurrentLuaState();
    return state && !IsBound<T>(state) ? message : nullptr;
}
} // namespace

namespace TankScript
{
void Call(const std::string& name)
{
    Invoke(name, nullptr, &Ignore);
}

void CallFloat(const std::string& name, float argument)
{
    Invoke(name, nullptr, &Ignore, argument);
}

void CallText(const std::string& name, const std::string& argument)
{
    Invoke(name, nullptr, &Ignore, argument);
}

void CallVariables(const std::string& name, const VariableSet& argument)
{
    Invoke(name, Unbound<VariableSet>("class VariableSet is not bound"), &Ignore, argument);
}

void CallMessage(const std::string& name, const Message& argument)
{
    Invoke(name, Unbound<Message>("class Message is not bound"), &Ignore, argument);
}

void CallDecoration(const std::string& name, BeautyMover* argument)
{
    Invoke(name, Unbound<BeautyMover>("class BeautyMover is not bound"), &Ignore, argument);
}

void CallPoint(const std::string& name, const IPoint& argument)
{
    Invoke(name, Unbound<IPoint>("class IPoint is not bound"), &Ignore, argument);
}

bool CallPointBool(const std::string& name, const IPoint& argument)
{
    bool answer = false;
    Invoke(
        name, Unbound<IPoint>("class IPoint is not bound"),
        [&answer](const luabind::object& result)
        { answer = luabind::type(result) == LUA_TBOOLEAN && luabind::object_cast<bool>(result); },
        argument);
    return answer;
}

std::string CallReturnText(const std::string& name)
{
    std::string answer;
    Invoke(name, nullptr,
           [&answer](const luabind::object& result)
           {
               if (luabind::type(result) == LUA_TSTRING)
                   answer = luabind::object_cast<std::string>(result);
           });
    return answer;
}
} // namespace TankScript
