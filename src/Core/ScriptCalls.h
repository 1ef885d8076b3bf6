#pragma once

#include <string>

class Message;

// Calls from engine code into script functions by name. Each call takes the Lua lock; a failed
// call is reported as "LUA: Error in call " + name + ": " + description and the caller goes on.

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
