#pragma once

#include <string>

class Message;

// Calls the global script function of that name without arguments, under the Lua lock. A failing
// call is reported as "LUA: Error in call " + name + ": " + the error's text and the caller goes
// on. 1 when the function ran, 0 otherwise.
int CallLuaFunction(const std::string& functionName);
