/*
 * Runs script functions by global name from engine code, along one of two routes. CallLuaGlobal
 * looks the global up, hands it to a callback that calls it through luabind, and turns a failure
 * into a report and a false result. The ForScript variants take that route too while no script is
 * running. Otherwise they go through CallForScript, which uses lua_pcall and throws with the error
 * value still on the stack. Both routes read the current state and do the call under one hold of
 * LuaLock.
 */
#include "Core/ScriptCalls.h"

#include "Core/Message.h"
#include "Core/Script.h"

#include <lua.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

#include <stdexcept>

namespace
{
// Calls the global with the int arguments in protected mode, without a message handler: the
// error value is the script's own. On failure the error value is left alone above the old top and
// the function returns false; the caller raises it.
bool CallWithoutHandler(lua_State* state, const std::string& functionName, const int* argument, int* result)
{
    const int top = lua_gettop(state);
    int status = LuaGetGlobalProtected(state, functionName.c_str());
    if (status == LUA_OK)
    {
        if (argument)
        {
            lua_pushinteger(state, *argument);
        }
        // One result is asked for even when the caller drops it, so a function that returns
        // nothing yields nil here. A missing global is nil as well and fails inside lua_pcall.
        status = lua_pcall(state, argument ? 1 : 0, 1, 0);
    }
    if (status == LUA_OK && result)
    {
        // The type is tested, not convertibility: the string "5" is refused although Lua could
        // turn it into a number.
        if (lua_type(state, -1) == LUA_TNUMBER)
        {
            *result = static_cast<int>(lua_tointeger(state, -1));
        }
        else
        {
            lua_pushstring(state, (functionName + ": the first result is not a number").c_str());
            status = LUA_ERRRUN;
        }
    }
    if (status == LUA_OK)
    {
        lua_settop(state, top);
        return true;
    }
    // Two values lie above top only when the result was refused. With top 3, slot 4 holds that
    // result and slot 5 the message, which is moved down to slot 4. After a failed lookup or
    // lua_pcall the error is already alone there.
    if (lua_gettop(state) > top + 1)
    {
        lua_replace(state, top + 1);
        lua_settop(state, top + 1);
    }
    return false;
}

// A null argument calls the function with no arguments, and a null result drops what it returns. A
// failed call leaves by exception, so false means only that there is no Lua state.
bool CallForScript(const std::string& functionName, const int* argument, int* result)
{
    // Declared outside the locked block because the throw after it still needs the state.
    lua_State* state = nullptr;
    {
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        state = CurrentLuaState();
        if (!state)
        {
            return false;
        }
        if (CallWithoutHandler(state, functionName, argument, result))
        {
            return true;
        }
    }
    // Thrown once the guard is released; the binding the script called raises it there.
    throw luabind::error(state);
}
} // namespace

std::string LuaErrorText(lua_State* state, const char* fallback)
{
    // The type check comes first because lua_tostring gives null for a table or nil, and a
    // std::string cannot be built from null.
    if (state && lua_gettop(state) > 0 && (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER))
    {
        return lua_tostring(state, -1);
    }
    return fallback;
}

std::string FailedLuaCallText(const std::string& functionName, const std::string& description)
{
    return "LUA: Error in call " + functionName + ": " + description;
}

void ReportFailedLuaCall(lua_State* state, const std::string& functionName, const std::string& description)
{
    LuaReportError(state, FailedLuaCallText(functionName, description));
}

void RequireBoundClass(lua_State* state, const std::type_info& type, const char* name)
{
    if (!luabind::detail::class_registry::get_registry(state)->find_class(type))
    {
        // Thrown inside a CallLuaGlobal callback, this lands in its std::exception handler and
        // becomes a report.
        throw std::runtime_error(std::string("class ") + name + " is not bound");
    }
}

bool CallLuaGlobal(const std::string& functionName, const std::function<void(const luabind::object&)>& call)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
    {
        return false;
    }
    const int top = lua_gettop(state);
    // The lookup may run a metamethod of the global table: protected like the call itself.
    if (LuaGetGlobalProtected(state, functionName.c_str()) != LUA_OK)
    {
        ReportFailedLuaCall(state, functionName, LuaErrorText(state, "lua runtime error"));
        lua_settop(state, top);
        return false;
    }
    luabind::object function(luabind::from_stack(state, -1));
    // The luabind object holds its own reference to the function, so the stack slot can go before
    // the call.
    lua_pop(state, 1);
    bool isCalled = false;
    try
    {
        call(function);
        isCalled = true;
    }
    catch (const luabind::error& e)
    {
        // luabind::error derives from std::exception, so this handler has to stand first; the
        // other one would report what() and lose the script's error value.
        ReportFailedLuaCall(e.state(), functionName, LuaErrorText(e.state(), e.what()));
    }
    catch (const std::exception& e)
    {
        ReportFailedLuaCall(state, functionName, e.what());
    }
    // Comes after the handlers, which still read the error value above top.
    lua_settop(state, top);
    return isCalled;
}

bool CallLuaFunctionMessage(const std::string& functionName, const Message& message)
{
    // Held over the class check and the call together; CallLuaGlobal locks again, which the
    // recursive mutex allows.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = CurrentLuaState();
    if (!state)
    {
        return false;
    }
    // Pushing a class luabind does not know raises a Lua error outside any protected call.
    if (!luabind::detail::class_registry::get_registry(state)->find_class(typeid(Message)))
    {
        ReportFailedLuaCall(state, functionName, "class Message is not bound");
        return false;
    }
    const Message copy(message);
    return CallLuaGlobal(functionName, [&copy](const luabind::object& function) {
        luabind::call_function<void>(function, copy);
    });
}

bool CallLuaFunctionInt(const std::string& functionName, int& result)
{
    int value = 0;
    const bool isCalled = CallLuaGlobal(functionName, [&value](const luabind::object& function) {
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
    return CallLuaGlobal(functionName, [argument](const luabind::object& function) {
        luabind::call_function<void>(function, argument);
    });
}

bool CallLuaFunctionIntForScript(const std::string& functionName, int& result)
{
    if (!IsScriptRunning(CurrentLuaState()))
    {
        return CallLuaFunctionInt(functionName, result);
    }
    int value = 0;
    // A failed call throws here, so result keeps its old value.
    CallForScript(functionName, nullptr, &value);
    result = value;
    return true;
}

bool CallLuaFunctionWithIntForScript(const std::string& functionName, int argument)
{
    if (!IsScriptRunning(CurrentLuaState()))
    {
        return CallLuaFunctionWithInt(functionName, argument);
    }
    return CallForScript(functionName, &argument, nullptr);
}
