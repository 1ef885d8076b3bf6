/*
 * Makes Lua scripts fail in awkward places, such as includes, script threads, metamethods and
 * finalisers, and checks where the error ends up. A script runs through LuaDoString and leaves its
 * findings in global variables, which the tests read back with Global and GlobalText. Errors that
 * reach the engine land in the fixture's box sink, and IsLuaLockFree then probes the lock from a
 * second thread. Threads started with SpawnLuaThread are driven by calls to the manager's Update.
 */
#include "Core/LuaThread.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "platform/MessageBox.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <future>
#include <string>
#include <vector>

// Script errors raised while C++ code holds the Lua lock (or any other guard) must never jump over
// that code: the lock would stay taken for good, and every other thread that needs it would hang.
namespace
{
// Stands in for the message boxes and keeps their texts, so a test can count the reports without a
// window opening.
class CountingBoxSink final : public Platform::MessageBoxSink
{
  public:
    void Show(const std::string&, const std::string& text, Platform::MessageBoxKind) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

// Another thread can take the Lua lock: nobody holds it any more.
bool IsLuaLockFree()
{
    // The attempt needs another thread: for the thread that already holds a lock, try_lock
    // succeeds on a recursive mutex and is undefined on a plain one. A successful attempt is
    // undone at once, so the probe leaves the lock as it found it.
    return std::async(std::launch::async,
                      []
                      {
                          if (!LuaLock().try_lock())
                          {
                              return false;
                          }
                          LuaLock().unlock();
                          return true;
                      })
        .get();
}

luabind::object Global(const char* name)
{
    return luabind::globals(MainLuaState())[name];
}

// Anything but a string gives an empty text, so a missing message fails the test's search instead
// of throwing from the cast.
std::string GlobalText(const char* name)
{
    luabind::object value = Global(name);
    return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value) : std::string();
}

class ScriptErrorGuardsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TestSupport::EnsureLuaState();
        Platform::SetMessageBoxSink(&_boxes);
        // The first line sets a global before the second raises the error, which proves that the
        // file was running and did not fail to compile. The nested script contains this file's
        // path, so this one is written first.
        _failing = _dir.Write("failing.lua", "included_before = true\nerror('broken on purpose')\n");
        _nested = _dir.Write("nested.lua", "Include('" + _failing + "')\nnested_after = true\n");
        // Globals outlive a single script, so values left by an earlier test are cleared before
        // the next one looks at them.
        LuaDoString("included_before = nil nested_after = nil caught = nil message = nil after = nil");
    }
    void TearDown() override
    {
        // Threads are ended while the sink is still installed, so errors during the cleanup are
        // recorded too. The sink must be unset before the fixture, and _boxes with it, is
        // destroyed.
        GetLuaThreadManager().TerminateAll();
        GetLuaThreadManager().Update(0.0f);
        Platform::SetMessageBoxSink(nullptr);
    }

    CountingBoxSink _boxes;
    TestSupport::TempDir _dir;
    std::string _failing;
    std::string _nested;
};
} // namespace

TEST_F(ScriptErrorGuardsTest, IncludeErrorGoesToTheCallingScriptAndFreesTheLock)
{
    struct Case
    {
        const char* name;
        bool inThread;
        bool isNested;
    };
    const Case cases[] = {
        {"main state", false, false},
        {"script thread", true, false},
        {"include inside an include", true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _boxes.texts.clear();
        const std::string file = c.isNested ? _nested : _failing;
        const std::string body = "caught, message = pcall(Include, '" + file + "') after = true";
        // The checks follow without an Update, so RunLuaThread has to run the body to its end
        // before it returns.
        LuaDoString(c.inThread ? "RunLuaThread(function() " + body + " end)" : body);

        EXPECT_TRUE(luabind::object_cast<bool>(Global("included_before")));
        EXPECT_FALSE(luabind::object_cast<bool>(Global("caught")));
        EXPECT_NE(std::string::npos, GlobalText("message").find("broken on purpose")) << GlobalText("message");
        EXPECT_TRUE(luabind::object_cast<bool>(Global("after"))) << "the script goes on after its pcall";
        EXPECT_EQ(LUA_TNIL, luabind::type(Global("nested_after"))) << "the error ends the outer include too";
        EXPECT_TRUE(_boxes.texts.empty()) << "a caught error is the script's business";
        EXPECT_TRUE(IsLuaLockFree());
    }
}

TEST_F(ScriptErrorGuardsTest, UncaughtIncludeErrorIsReportedOnceByTheThread)
{
    TestSupport::LogCapture log;
    LuaDoString("RunLuaThread(function() Include('" + _failing + "') after = true end)");
    EXPECT_EQ(LUA_TNIL, luabind::type(Global("after")));
    // Exactly one box: the error passes through Include and ends the thread, but only one of the
    // two may report it.
    ASSERT_EQ(1u, _boxes.texts.size());
    EXPECT_NE(std::string::npos, _boxes.texts[0].find("broken on purpose"));
    EXPECT_TRUE(log.Contains("LUA: Error in resume_function : lua runtime error", Log::LEVEL_DEBUG));
    EXPECT_TRUE(IsLuaLockFree());
}

TEST_F(ScriptErrorGuardsTest, MetamethodAndFinaliserErrorsNeverEscapeTheEngine)
{
    TestSupport::LogCapture log;

    // A global table that refuses unknown names, as strict-mode scripts make it.
    LuaDoString("setmetatable(_G, {__index = function(_, name) error('unknown global ' .. name) end})");
    int result = 0;
    // Looking up the name already raises an error through __index, before there is any function to
    // call. It must become a false result and a report.
    EXPECT_FALSE(CallLuaFunctionInt("NoSuchFunction", result));
    // The metatable has to go before the next steps, or each read of an unset global would raise
    // an error again.
    LuaDoString("setmetatable(_G, nil)");
    EXPECT_TRUE(log.Contains("LUA: Error in call NoSuchFunction: ", Log::LEVEL_DEBUG));
    EXPECT_NE(std::string::npos, _boxes.texts.back().find("unknown global NoSuchFunction"));
    EXPECT_TRUE(IsLuaLockFree());

    // A thread whose locals table fails on every read ends all the same.
    _boxes.texts.clear();
    LuaDoString("strict = SpawnLuaThread(function() end, "
                "setmetatable({}, {__index = function() error('locals refuse') end}))");
    GetLuaThreadManager().Update(0.0f);
    GetLuaThreadManager().Update(0.0f);
    // The failing read of the locals is reported, but the finished thread must still have left the
    // manager after these two updates.
    EXPECT_TRUE(GetLuaThreadManager().isEmpty());
    ASSERT_FALSE(_boxes.texts.empty());
    EXPECT_NE(std::string::npos, _boxes.texts[0].find("locals refuse"));
    LuaDoString("strict = nil");

    // A finaliser that fails during the full collection of a released coroutine.
    _boxes.texts.clear();
    // The table with __gc is not stored anywhere, so it is garbage as soon as it is made and a
    // collection will call its finaliser.
    LuaDoString("doomed = SpawnLuaThread(function() Thread():Wait(10) end) "
                "setmetatable({}, {__gc = function() error('finaliser fails') end})");
    GetLuaThreadManager().Update(0.0f);
    // The thread is still suspended in its Wait(10) here, so Terminate ends a coroutine that has
    // not finished.
    LuaDoString("doomed:Terminate() doomed = nil");
    ASSERT_FALSE(_boxes.texts.empty());
    EXPECT_NE(std::string::npos, _boxes.texts[0].find("finaliser fails"));
    EXPECT_TRUE(IsLuaLockFree());
}

TEST_F(ScriptErrorGuardsTest, FinishedThreadNeverReadsLocalsFromTheGlobals)
{
    // The global _local is bait: if the lookup of a finished thread's locals fell through to the
    // globals, leaked would be 'a global' instead of nil.
    LuaDoString("_local = 'a global' done = SpawnLuaThread(function() end)");
    GetLuaThreadManager().Update(0.0f);
    LuaDoString("leaked = done:Local() done = nil _local = nil");
    EXPECT_EQ(LUA_TNIL, luabind::type(Global("leaked"))) << "the cleared locals are not the global _local";
}
