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
void LuaDoFile(const std::string& path);
luabind::object LuaLoadFile(const std::string& path);
void LuaDoString(const std::string& code);
void RunLuaFileToEnd(const std::string& path);
void LuaGcStep();

int LuaErrorCallback(lua_State* state);
int LuaReportError(lua_State* state, const std::string& text);
void ShowErrorBox(const std::string& title, const std::string& message, const std::string& file, int line);
std::string LuaStackTrace(lua_State* state, bool withLocals);
std::string LuaValueToString(const luabind::object& value);
std::string PointerToString(const void* pointer);

// Where script sources come from: archives first, then the localised disk copy. A reader set here
// replaces both (tests read fixtures through it); null restores them.
typedef bool (*ScriptSourceReader)(const std::string& path, std::string& bytes, std::string& chunkName);
void SetScriptSourceReader(ScriptSourceReader reader);
