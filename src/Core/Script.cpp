#include "Core/Script.h"

#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/LuaThread.h"
#include "Core/PackedArchives.h"
#include "Core/ScriptRunner.h"
#include "platform/FileSystemPosix.h"
#include "platform/MessageBox.h"

#include <lua.hpp>
#include <luabind/class_info.hpp>
#include <luabind/error.hpp>
#include <luabind/luabind.hpp>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iterator>
#include <set>
#include <sstream>
#include <vector>

namespace
{
lua_State* mainState = nullptr;
lua_State* currentState = nullptr;

// The source position the error report names.
const char* const ERROR_SOURCE_FILE = ".\\src\\Core\\Script";
const int ERROR_SOURCE_LINE = 145;
const size_t TABLE_LINE_WIDTH = 100;

// Two blanks after every line break that is not the last character.
std::string IndentLines(const std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
    {
        result += text[i];
        if (text[i] == '\n' && i + 1 < text.size())
        {
            result += "  ";
        }
    }
    return result;
}

std::string FirstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

std::string CurrentLine(const std::string& text)
{
    const size_t lastBreak = text.rfind('\n');
    return lastBreak == std::string::npos ? text : text.substr(lastBreak + 1);
}

std::string StackValueToString(lua_State* state, int index, std::set<const void*>& openTables);

std::string TableToString(lua_State* state, int index, std::set<const void*>& openTables)
{
    index = lua_absindex(state, index);
    const void* table = lua_topointer(state, index);
    if (openTables.count(table))
    {
        // A table inside itself: written once, its repetitions are marked.
        return "{...}";
    }
    openTables.insert(table);

    std::vector<std::string> items;
    lua_pushnil(state);
    while (lua_next(state, index) != 0)
    {
        std::string item = StackValueToString(state, -2, openTables);
        if (!item.empty())
        {
            item += " = ";
        }
        item += StackValueToString(state, -1, openTables);
        if (item.empty())
        {
            item = "?";
        }
        items.push_back(item);
        lua_pop(state, 1);
    }
    openTables.erase(table);

    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
    {
        const std::string item = i + 1 < items.size() ? items[i] + "," : items[i];
        const std::string line = CurrentLine(text);
        if (line.empty() || line.size() + FirstLine(item).size() <= TABLE_LINE_WIDTH)
        {
            text += " " + item;
        }
        else
        {
            text += "\n" + item;
        }
    }
    text = IndentLines(text);
    if (text.find('\n') == std::string::npos)
    {
        return "{" + text + "}";
    }
    return "{\n  " + text + "\n}";
}

std::string CallToString(lua_State* state, int index)
{
    index = lua_absindex(state, index);
    lua_getglobal(state, "tostring");
    lua_pushvalue(state, index);
    std::string text;
    if (lua_pcall(state, 1, 1, 0) == LUA_OK)
    {
        if (const char* s = lua_tostring(state, -1))
        {
            text = s;
        }
    }
    lua_pop(state, 1);
    return IndentLines(text);
}

std::string StackValueToString(lua_State* state, int index, std::set<const void*>& openTables)
{
    switch (lua_type(state, index))
    {
    case LUA_TNONE:
        return std::string();
    case LUA_TNIL:
        return "nil";
    case LUA_TSTRING:
    {
        size_t length = 0;
        const char* s = lua_tolstring(state, index, &length);
        return "\"" + IndentLines(std::string(s, length)) + "\"";
    }
    case LUA_TTABLE:
        return TableToString(state, index, openTables);
    case LUA_TTHREAD:
    {
        lua_State* coroutine = lua_tothread(state, index);
        if (coroutine == mainState)
        {
            return "Main thread";
        }
        if (LuaThread* thread = LuaThreadForState(coroutine))
        {
            CurrentLuaStateScope scope(coroutine);
            return thread->ToString() + " = " + PointerToString(thread);
        }
        return std::string();
    }
    case LUA_TFUNCTION:
    {
        const std::string text = CallToString(state, index);
        return text.empty() ? text : "[" + text + "]";
    }
    default:
        return CallToString(state, index);
    }
}

std::string LocalsToString(lua_State* state, lua_Debug* level)
{
    std::string text;
    for (int i = 1;; ++i)
    {
        const char* name = lua_getlocal(state, level, i);
        if (!name)
        {
            break;
        }
        std::set<const void*> openTables;
        const std::string value = StackValueToString(state, -1, openTables);
        lua_pop(state, 1);
        if (value.empty())
        {
            continue;
        }
        if (!text.empty())
        {
            text += "\n";
        }
        text += std::string(name) + " = " + value;
    }
    return text;
}

// A chunk compiled while a script thread steps sees that thread's environment as its globals.
void ApplyThreadEnvironment(lua_State* state)
{
    if (LuaThreadForState(state) && PushLuaThreadEnvironment(state, state))
    {
        if (!lua_setupvalue(state, -2, 1))
        {
            lua_pop(state, 1);
        }
    }
}

// An archive entry is compiled under its own name; a disk file (localised copy first, Windows
// names resolved) under "@" + path, as the standard loader names files.
bool ReadScriptSource(const std::string& path, std::string& bytes, std::string& chunkName, std::string& reason)
{
    const unsigned char* data = nullptr;
    int32_t size = 0;
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    if (archives.IsLoaded() && archives.Lookup(path, data, size))
    {
        bytes.assign(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
        chunkName = path;
        return true;
    }
    // Through the platform layer: a folder or FIFO named like the script is refused, not read.
    if (!Platform::ReadWholeRegularFile(LocalizedPath(path), bytes))
    {
        // Lua's own words for what its loader reports itself (a missing file, no access); the
        // file's name and why for what it would try to read (a folder, a FIFO, a device).
        reason = errno == EINVAL || errno == EISDIR
                     ? "cannot read the script file " + path + ": not a regular file (a folder, a FIFO or a device)"
                     : "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    chunkName = "@" + path;
    return true;
}

// Compiles a script file onto the current state; leaves the chunk on the stack on success.
bool LoadChunk(lua_State* state, const std::string& path)
{
    std::string bytes;
    std::string chunkName;
    std::string reason;
    const bool isRead = ReadScriptSource(path, bytes, chunkName, reason);
    int status = LUA_ERRFILE;
    if (isRead)
    {
        status = luaL_loadbuffer(state, bytes.data(), bytes.size(), chunkName.c_str());
    }
    else
    {
        // The box names the file and why it cannot be read, not only the log.
        lua_pushlstring(state, reason.data(), reason.size());
    }
    if (status != LUA_OK)
    {
        WriteDebugMessage("Lua compile error: " + path);
        LuaErrorCallback(state);
        lua_pop(state, 1);
        return false;
    }
    ApplyThreadEnvironment(state);
    return true;
}

// The panic function: nothing protects the call, so report it; the caller decides whether to go on.
int PanicHandler(lua_State* state)
{
    LuaErrorCallback(state);
    std::exit(1);
}

// Scheduled Lua tasks and the key map run their code here once the state exists.
class LuaScriptRunner final : public Core::ScriptRunnerInterface
{
public:
    int DoString(const std::string& code) override
    {
        LuaDoString(code);
        return 0;
    }
};

// Bodies of the protected operations: each runs inside lua_pcall, so a metamethod or a
// finaliser that fails unwinds only to that call.
int GetFieldEntry(lua_State* state)
{
    lua_gettable(state, 1);
    return 1;
}

int SetFieldEntry(lua_State* state)
{
    lua_settable(state, 1);
    return 0;
}

int GcEntry(lua_State* state)
{
    lua_gc(state, static_cast<int>(lua_tointeger(state, 1)), static_cast<int>(lua_tointeger(state, 2)));
    return 0;
}
} // namespace

lua_State* MainLuaState()
{
    return mainState;
}

lua_State* CurrentLuaState()
{
    return currentState;
}

void SetCurrentLuaState(lua_State* state)
{
    currentState = state;
}

boost::recursive_mutex& LuaLock()
{
    // Never destroyed: threads may still report errors while static objects go away.
    static boost::recursive_mutex* lock = new boost::recursive_mutex;
    return *lock;
}

CurrentLuaStateScope::CurrentLuaStateScope(lua_State* state) : _previous(currentState)
{
    currentState = state;
}

CurrentLuaStateScope::~CurrentLuaStateScope()
{
    currentState = _previous;
}

void LuaInit()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    mainState = luaL_newstate();
    currentState = mainState;
    luaL_openlibs(mainState);
    luabind::open(mainState);
    luabind::bind_class_info(mainState);
    lua_atpanic(mainState, PanicHandler);
    luabind::set_pcall_callback(LuaErrorCallback);
    static LuaScriptRunner runner;
    Core::SetScriptRunner(&runner);
}

luabind::object LuaLoadFile(const std::string& path)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = currentState;
    if (!LoadChunk(state, path))
    {
        return luabind::object();
    }
    luabind::object chunk(luabind::from_stack(state, -1));
    lua_pop(state, 1);
    return chunk;
}

void LuaDoFile(const std::string& path)
{
    lua_State* state = nullptr;
    {
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        state = currentState;
        if (!LoadChunk(state, path))
        {
            return;
        }
        if (!IsScriptRunning(state))
        {
            // Called from the engine with no script around it: report the error and go on, rather
            // than ending the process through the panic function.
            const int base = lua_gettop(state) - 1;
            lua_pushcfunction(state, LuaErrorCallback);
            lua_insert(state, -2);
            lua_pcall(state, 0, 0, base + 1);
            lua_settop(state, base);
            return;
        }
        // Called from a script: still protected, since an error jumping out of here would skip
        // this guard and every C++ frame up to that script. The error value stays on the stack.
        if (lua_pcall(state, 0, 0, 0) == LUA_OK)
        {
            return;
        }
    }
    // The binding the script called raises it there as the script's own error.
    throw luabind::error(state);
}

void LuaDoString(const std::string& code)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* state = currentState;
    const int top = lua_gettop(state);
    int status = luaL_loadstring(state, code.c_str());
    if (status == LUA_OK)
    {
        ApplyThreadEnvironment(state);
        status = lua_pcall(state, 0, LUA_MULTRET, 0);
    }
    if (status != LUA_OK)
    {
        WriteDebugMessage("Lua dostring error: " + code);
        LuaErrorCallback(state);
    }
    lua_settop(state, top);
}

bool RunLuaFileToEnd(const std::string& path)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    const int errorsBefore = ReportedScriptErrors();
    const luabind::object chunk = LuaLoadFile(path);
    if (!chunk.is_valid())
    {
        return false;
    }
    LuaThread thread;
    thread.SetFunction(chunk);
    // Steps of 0 s: a positive wait would never elapse, so a waiting thread is stepped with the
    // time it asks for instead.
    while (!thread.isFinished())
    {
        thread.Update(thread.RemainingWait());
    }
    return ReportedScriptErrors() == errorsBefore;
}

void LuaGcStep()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    LuaGcProtected(currentState, LUA_GCSTEP, 16);
}

bool IsScriptRunning(lua_State* state)
{
    lua_Debug level;
    return state && lua_getstack(state, 0, &level) != 0;
}

int LuaGetFieldProtected(lua_State* state, int index, const char* key)
{
    index = lua_absindex(state, index);
    lua_pushcfunction(state, GetFieldEntry);
    lua_pushvalue(state, index);
    lua_pushstring(state, key);
    return lua_pcall(state, 2, 1, 0);
}

int LuaSetFieldProtected(lua_State* state, int index, const char* key)
{
    index = lua_absindex(state, index);
    lua_pushcfunction(state, SetFieldEntry);
    lua_pushvalue(state, index);
    lua_pushstring(state, key);
    lua_pushvalue(state, -4);
    const int status = lua_pcall(state, 3, 0, 0);
    if (status == LUA_OK)
    {
        lua_pop(state, 1);
    }
    else
    {
        lua_remove(state, -2);
    }
    return status;
}

int LuaGetGlobalProtected(lua_State* state, const char* name)
{
    lua_rawgeti(state, LUA_REGISTRYINDEX, LUA_RIDX_GLOBALS);
    const int status = LuaGetFieldProtected(state, -1, name);
    lua_remove(state, -2);
    return status;
}

void LuaGcProtected(lua_State* state, int what, int data)
{
    lua_pushcfunction(state, GcEntry);
    lua_pushinteger(state, what);
    lua_pushinteger(state, data);
    if (lua_pcall(state, 2, 0, 0) != LUA_OK)
    {
        LuaReportError(state, "Lua error in a finaliser");
        lua_pop(state, 1);
    }
}

int LuaErrorCallback(lua_State* state)
{
    std::string message;
    if (lua_type(state, -1) == LUA_TSTRING || lua_type(state, -1) == LUA_TNUMBER)
    {
        message = lua_tostring(state, -1);
    }
    ShowErrorBox("Lua error", message, ERROR_SOURCE_FILE, ERROR_SOURCE_LINE);
    return 1;
}

int LuaReportError(lua_State* state, const std::string& text)
{
    if (!text.empty())
    {
        WriteDebugMessage(text);
    }
    return LuaErrorCallback(state);
}

namespace
{
std::atomic<int> reportedErrors{0};
} // namespace

int ReportedScriptErrors()
{
    return reportedErrors.load();
}

void ShowErrorBox(const std::string& title, const std::string& message, const std::string& file, int line)
{
    ++reportedErrors;
    if (std::uncaught_exceptions() > 0)
    {
        return;
    }
    std::string text = title + "\n" + message + "\n\n" + file + "(" + std::to_string(line) + ")";
    if (currentState)
    {
        const std::string trace = LuaStackTrace(currentState, true);
        if (!trace.empty())
        {
            text += "\n\nLua stack trace:\n" + trace;
        }
    }
    LogFatal(text);
    Platform::ShowMessageBox("Error", text, Platform::MessageBoxKind::Error);
}

std::string LuaStackTrace(lua_State* state, bool withLocals)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    std::string text;
    lua_Debug level;
    for (int depth = 0; lua_getstack(state, depth, &level) && lua_getinfo(state, "Sln", &level); ++depth)
    {
        if (!text.empty())
        {
            text += "\n";
        }
        text += level.short_src;
        if (level.currentline >= 0)
        {
            text += "(" + std::to_string(level.currentline) + ")";
        }
        text += ": ";
        if (level.name)
        {
            text += level.name;
        }
        if (withLocals)
        {
            const std::string locals = LocalsToString(state, &level);
            if (!locals.empty())
            {
                std::string quoted;
                std::istringstream lines(locals);
                std::string localLine;
                while (std::getline(lines, localLine))
                {
                    quoted += "\n  > " + localLine;
                }
                text += quoted;
            }
        }
    }
    if (LuaThread* thread = LuaThreadForState(state))
    {
        if (!text.empty())
        {
            text += "\n";
        }
        text += "In " + thread->ToString() + " = " + PointerToString(thread);
    }
    return text;
}

std::string LuaValueToString(const luabind::object& value)
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    if (!value.is_valid())
    {
        return std::string();
    }
    lua_State* state = value.interpreter();
    value.push(state);
    std::set<const void*> openTables;
    const std::string text = StackValueToString(state, -1, openTables);
    lua_pop(state, 1);
    return text;
}

std::string PointerToString(const void* pointer)
{
    std::ostringstream out;
    out << pointer;
    return out.str();
}
