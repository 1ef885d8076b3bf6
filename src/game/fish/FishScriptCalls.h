#pragma once

#include <string>

class VariableSet;
class Fish;

// The fish's calls into the scripts by function name. Each takes the Lua lock; a failing call is
// reported as "LUA: Error in call " + name and the fish goes on. Without a Lua state nothing runs.
namespace FishScript
{
// Calls name(variables); false when the call failed.
bool CallWithVariables(const std::string& name, const VariableSet& variables);
// Calls name() without arguments.
bool Call(const std::string& name);
// Calls name(argument) and reads a bool result; a failing call or a result that is not a bool
// counts as false.
bool AskWithString(const std::string& name, const std::string& argument);
// Calls name() and reads a bool result, false on failure.
bool Ask(const std::string& name);
// The Lua global of that name becomes a handle of the fish (nil for null).
void SetFishGlobal(const char* name, Fish* fish);
} // namespace FishScript
