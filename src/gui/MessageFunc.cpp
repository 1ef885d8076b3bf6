/*
 * Holds the two handler kinds: the base drops each message, the Lua one forwards it to a script
 * function by name.
 */
#include "gui/MessageFunc.h"

#include "Core/Message.h"
#include "Core/ScriptCalls.h"

int MessageFunc::Call(Message&)
{
    return 0;
}

LuaHandlerFunc::LuaHandlerFunc(const std::string& name) : functionName(name)
{
}

int LuaHandlerFunc::Call(Message& message)
{
    CallLuaFunctionMessage(functionName, message);
    return 0;
}

MessageFunc* CreateMessageFunc(const std::string&)
{
    return new MessageFunc;
}
