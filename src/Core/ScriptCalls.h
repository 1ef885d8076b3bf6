#pragma once

#include <functional>
#include <string>
#include <typeinfo>

class Message;
struct lua_State;
namespace luabind
{
namespace adl
{
class object;
}
} // namespace luabind

// Calls from engine code into script functions by name. Each call takes the Lua lock; a failed
// call is reported as "LUA: Error in call " + name + ": " + description and the caller goes on.

// The guard of every such call: under the Lua lock the global is looked up protected and
// call(function) runs; a failure on the way (the lookup, a script error, a result of the wrong
// kind, a class the binding does not know) is reported by ReportFailedLuaCall. Without a Lua state
// nothing runs. True when call completed; the stack is left as it was found.
bool CallLuaGlobal(const std::string& functionName, const std::function<void(const luabind::adl::object&)>& call);

// Inside a guarded call, before an argument of the type is pushed: throws "class <name> is not
// bound" unless the binding knows the type (pushing it would raise a Lua error outside any
// protected call).
void RequireBoundClass(lua_State* state, const std::type_info& type, const char* name);

// "LUA: Error in call <name>: <description>", and its report: the line in the log, then the
// script error told as every script error is.
std::string FailedLuaCallText(const std::string& functionName, const std::string& description);
void ReportFailedLuaCall(lua_State* state, const std::string& functionName, const std::string& description);

// The error value on top of the stack as text (a string or a number), else the fallback.
std::string LuaErrorText(lua_State* state, const char* fallback);

// Calls the global function with a copy of the message as its only argument; results are dropped.
// False when the call failed (missing function, script error, Message not bound to the state).
bool CallLuaFunctionMessage(const std::string& functionName, const Message& message);

// Calls the global function without arguments; its first result as an int goes to result.
// False, with result left alone, when the call failed or the first result is not a number.
bool CallLuaFunctionInt(const std::string& functionName, int& result);

// Calls the global function with one int argument; results are dropped.
bool CallLuaFunctionWithInt(const std::string& functionName, int argument);

// The same two calls for engine operations that scripts call. When a script runs on the current
// state, a failure (script error, missing function, a first result that is not a number) is not
// reported here: it is thrown as luabind::error with the error value on the stack, and the binding
// that script called raises it there as the script's own error. Without a running script these
// behave as the calls above.
bool CallLuaFunctionIntForScript(const std::string& functionName, int& result);
bool CallLuaFunctionWithIntForScript(const std::string& functionName, int argument);
