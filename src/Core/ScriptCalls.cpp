#include "Core/ScriptCalls.h"

#include "Core/Message.h"
#include "Core/Script.h"

#include <lua.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

namespace
{
// The text of the error value a failed luabind call leaves on the stack, which is popped.
std::string TakeErrorDescription(lua_State* state, const char* fallback)
{
    std::string description = fallback;
    if (state && lua_gettop(state) > 0 && (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER))
    {
        description = lua_tostring(state, -1);
    }
    return description;
}

void ReportFailedCall(lua_State* state, const std::string& functionName, const std::string& description)
{
    LuaReportError(state, "LUA: Error in call " + functionName + ": " + description);
}

template <typename Call> bool CallProtected(const std::string& functionName, Call call)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
    {
        return false;
    }
    const int top = lua_gettop(state);
    bool isCalled = false;
    try
    {
        luabind::object function = luabind::globals(state)[functionName];
        call(function);
        isCalled = true;
    }
    catch (const luabind::error& e)
    {
        ReportFailedCall(e.state(), functionName, TakeErrorDescription(e.state(), e.what()));
    }
    catch (const luabind::cast_failed& e)
    {
        ReportFailedCall(state, functionName, e.what());
    }
    catch (const std::exception& e)
    {
        ReportFailedCall(state, functionName, e.what());
    }
    lua_settop(state, top);
    return isCalled;
}
} // namespace

bool CallLuaFunctionMessage(const std::string& functionName, const Message& message)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
    {
        return false;
    }
    // Pushing a class luabind does not know raises a Lua error outside any protected call.
    if (!luabind::detail::class_registry::get_registry(state)->find_class(typeid(Message)))
    {
        ReportFailedCall(state, functionName, "class Message is not bound");
        return false;
    }
    const Message copy(message);
    return CallProtected(functionName, [&copy](const luabind::object& function) {
        luabind::call_function<void>(function, copy);
    });
}

bool CallLuaFunctionInt(const std::string& functionName, int& result)
{
    int value = 0;
    const bool isCalled = CallProtected(functionName, [&value](const luabind::object& function) {
        value = luabind::call_function<int>(function);
    });
    if (isCalled)
    {
        result = value;
    }
    return isCalled;
}

bool CallLuaFunctionWithInt(const std::string& functionName, int argument)
{
    return CallProtected(functionName, [argument](const luabind::object& function) {
        luabind::call_function<void>(function, argument);
    });
}
