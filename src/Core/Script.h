#pragma once

#include <boost/thread/recursive_mutex.hpp>
#include <luabind/object.hpp>

#include <string>

struct lua_State;

// The main Lua state and the operations every script caller goes through. Main thread only; every
// operation holds LuaLock() (recursive), which may be taken while the screen lock is held.

lua_State* MainLuaState();
// The state engine code acts on: the main state, or a script thread's coroutine while it steps.
lua_State* CurrentLuaState();
void SetCurrentLuaState(lua_State* state);
boost::recursive_mutex& LuaLock();

// Points the current state at a coroutine for a scope and puts the old one back, also on unwinding.
class CurrentLuaStateScope
{
public:
    explicit CurrentLuaStateScope(lua_State* state);
    ~CurrentLuaStateScope();
    CurrentLuaStateScope(const CurrentLuaStateScope&) = delete;
    CurrentLuaStateScope& operator=(const CurrentLuaStateScope&) = delete;

private:
    lua_State* _previous;
};

void LuaInit();
// Runs the file protected. Called while a script runs on the current state (Include, a layer file a
// script loads), an error is then thrown as luabind::error with the error value on the stack, once
// the lock is released: the binding that script called raises it there as the script's own error.
// Without a running script the error is reported and the caller goes on.
void LuaDoFile(const std::string& path);
luabind::object LuaLoadFile(const std::string& path);
void LuaDoString(const std::string& code);
// Runs the file as a thread stepped until it ends. False when it could not be read or compiled,
// or a script error was reported while it ran.
bool RunLuaFileToEnd(const std::string& path);
// Script errors reported (ShowErrorBox) since the process started.
int ReportedScriptErrors();
void LuaGcStep();

// True while a script runs on the state: an error may then go back to it rather than be reported.
bool IsScriptRunning(lua_State* state);

// Protected forms of the few Lua operations that run script code (metamethods, finalisers):
// each leaves the state's stack balanced and returns the Lua status. On failure the error value
// is pushed instead of the result.
// Pushes table[key] for the table (or any indexable value) at index.
int LuaGetFieldProtected(lua_State* state, int index, const char* key);
// table[key] = the value at the top of the stack, which is popped; pushes the error on failure.
int LuaSetFieldProtected(lua_State* state, int index, const char* key);
// Pushes the global of that name.
int LuaGetGlobalProtected(lua_State* state, const char* name);
// lua_gc in protected mode; a failing finaliser is reported and the collection goes on later.
void LuaGcProtected(lua_State* state, int what, int data);

int LuaErrorCallback(lua_State* state);
int LuaReportError(lua_State* state, const std::string& text);
void ShowErrorBox(const std::string& title, const std::string& message, const std::string& file, int line);
std::string LuaStackTrace(lua_State* state, bool withLocals);
std::string LuaValueToString(const luabind::object& value);
std::string PointerToString(const void* pointer);
