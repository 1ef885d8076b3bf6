#pragma once

#include "Core/IPoint.h"

#include <string>

class BeautyMover;
class Message;
class VariableSet;

// The script functions the tank calls by name. Each call takes the script lock; a failure (a
// missing function, a script error, an argument kind not bound) is logged as
// "LUA: Error in call " + name + ": " + the error, and the call yields its default.
namespace TankScript
{
void Call(const std::string& name);
void CallFloat(const std::string& name, float argument);
void CallText(const std::string& name, const std::string& argument);
void CallVariables(const std::string& name, const VariableSet& argument);
void CallMessage(const std::string& name, const Message& argument);
void CallDecoration(const std::string& name, BeautyMover* argument);
void CallPoint(const std::string& name, const IPoint& argument);
// False on a failure or a result that is not a bool.
bool CallPointBool(const std::string& name, const IPoint& argument);
// The empty text on a failure.
std::string CallReturnText(const std::string& name);
} // namespace TankScript
