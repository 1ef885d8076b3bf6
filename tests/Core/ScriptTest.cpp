/*
 * Runs Lua code from strings and files and checks what comes back: values printed as text, errors
 * in the log and in message boxes, stack traces, and the success flag of a run. The fixture makes
 * sure the main Lua state exists and installs a sink that records boxes, which it removes again
 * after each test. Results travel through global variables of that state. Files are written to a
 * temporary folder owned by the test that needs them.
 */
#include "Core/LuaThread.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/TimeMachine.h"
#include "Core/lua/BindScriptThreads.h"
#include "platform/MessageBox.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <string>
#include <vector>

#include <sys/stat.h>

namespace
{
// Joins title and text with a bar, so one comparison from the start of the string covers both.
class RecordingBoxSink final : public Platform::MessageBoxSink
{
public:
    void Show(const std::string& title, const std::string& text, Platform::MessageBoxKind) override
    {
        boxes.push_back(title + "|" + text);
    }
    std::vector<std::string> boxes;
};

class ScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureLuaState();
        Platform::SetMessageBoxSink(&_boxes);
    }
    void TearDown() override { Platform::SetMessageBoxSink(nullptr); }

    // The value passes through the global __result. An expression that fails never reaches the
    // assignment, so the value of an earlier call would be returned.
    luabind::object Eval(const std::string& expression)
    {
        LuaDoString("__result = " + expression);
        return luabind::globals(MainLuaState())["__result"];
    }

    RecordingBoxSink _boxes;
};
} // namespace

TEST_F(ScriptTest, ValueTextsOfEveryKind)
{
    struct Case
    {
        const char* name;
        const char* expression;
        std::string expected;
    };
    // A line break inside a string indents the text after it by two spaces, while a break at the
    // very end adds nothing. Number keys are printed bare, so {1, 2, 3} starts with "1 = 1".
    const Case cases[] = {
        {"nil", "nil", "nil"},
        {"string with line break", "'a\\nb'", "\"a\n  b\""},
        {"string ending in a break", "'a\\n'", "\"a\n\""},
        {"number", "42", "42"},
        {"boolean", "true", "true"},
        {"empty table", "{}", "{}"},
        {"array", "{1, 2, 3}", "{ 1 = 1, 2 = 2, 3 = 3}"},
        {"nested", "{{}}", "{ 1 = {}}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, LuaValueToString(Eval(c.expression)));
    }
    EXPECT_EQ("", LuaValueToString(luabind::object()));
    // Only the enclosing brackets are fixed for a function, so the text between them is not
    // compared.
    const std::string function = LuaValueToString(Eval("print"));
    EXPECT_EQ('[', function.front());
    EXPECT_EQ(']', function.back());
}

TEST_F(ScriptTest, LongTablesSpreadOverLinesAndSelfReferenceEnds)
{
    const std::string text = LuaValueToString(Eval("{" + std::string(
        "'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa', 'bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb', 'cccc'") + "}"));
    // Breaks do not follow each entry: the second string opens a new line, but the short third one
    // stays behind it. A spread-out table also puts its closing brace on a line of its own.
    ASSERT_EQ(0u, text.find("{\n   1 = "));
    EXPECT_NE(std::string::npos, text.find("\n  2 = \"bbbb"));
    EXPECT_NE(std::string::npos, text.find("\", 3 = \"cccc\"\n}"));
    EXPECT_EQ("\n}", text.substr(text.size() - 2));

    // The table contains itself, so printing it naively would never end. The inner occurrence
    // becomes {...}, and the string key is quoted, unlike number keys.
    const std::string cyclic = LuaValueToString(Eval("(function() local t = {} t.self = t return t end)()"));
    EXPECT_EQ("{ \"self\" = {...}}", cyclic);
}

TEST_F(ScriptTest, DoStringErrorsAreLoggedAndBoxedAndTheCallerGoesOn)
{
    TestSupport::LogCapture log;
    LuaDoString("error('boom')");
    EXPECT_TRUE(log.Contains("Lua dostring error: error('boom')", Log::LEVEL_DEBUG));
    ASSERT_EQ(1u, _boxes.boxes.size());
    // Lua names a chunk run from a string after its source, hence the [string "..."]:1: before the
    // message. Only the start of the box is compared, so whatever follows the location is free.
    EXPECT_EQ(0u, _boxes.boxes[0].find("Error|Lua error\n[string \"error('boom')\"]:1: boom\n\n.\\src\\Core\\Script(145)"));

    _boxes.boxes.clear();
    // The error value is a table and has no text, so the message line stays empty but the box
    // still appears.
    LuaDoString("error({})");
    ASSERT_EQ(1u, _boxes.boxes.size());
    EXPECT_EQ(0u, _boxes.boxes[0].find("Error|Lua error\n\n\n"));

    LuaDoString("x_after_errors = 5");
    EXPECT_EQ(5, luabind::object_cast<int>(luabind::globals(MainLuaState())["x_after_errors"]));
}

TEST_F(ScriptTest, FilesCompileRunAndReportErrors)
{
    TestSupport::TempDir dir;
    // The counter shows how often the file ran: one run gives 1, a second would give 2.
    const std::string good = dir.Write("good.lua", "included_value = (included_value or 0) + 1\n");
    const std::string broken = dir.Write("broken.lua", "this is not lua\n");
    const std::string failing = dir.Write("failing.lua", "local unused = 1\nerror('in file')\n");
    TestSupport::LogCapture log;

    LuaDoFile(good);
    EXPECT_EQ(1, luabind::object_cast<int>(luabind::globals(MainLuaState())["included_value"]));
    EXPECT_TRUE(LuaLoadFile(good).is_valid());

    LuaDoFile(dir.File("missing.lua"));
    EXPECT_TRUE(log.Contains("Lua compile error: " + dir.File("missing.lua"), Log::LEVEL_DEBUG));
    EXPECT_FALSE(LuaLoadFile(broken).is_valid());
    EXPECT_TRUE(log.Contains("Lua compile error: " + broken));

    // A run-time error with no script around it is reported with its stack and the program goes on.
    _boxes.boxes.clear();
    LuaDoFile(failing);
    ASSERT_EQ(1u, _boxes.boxes.size());
    EXPECT_NE(std::string::npos, _boxes.boxes[0].find("Lua stack trace:"));
    EXPECT_NE(std::string::npos, _boxes.boxes[0].find("failing.lua(2)"));
}

TEST_F(ScriptTest, AScriptThatIsAFolderOrFifoIsACompileErrorNotACrash)
{
    TestSupport::TempDir dir;
    const std::string folder = dir.File("start.lua");
    // On Linux a folder can be opened for reading like a file and fails only at the first read, so
    // a successful open does not prove that there is a script.
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const std::string fifo = dir.File("fifo.lua");
    ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
    TestSupport::LogCapture log;
    EXPECT_FALSE(LuaLoadFile(folder).is_valid());
    EXPECT_FALSE(RunLuaFileToEnd(folder));
    EXPECT_FALSE(LuaLoadFile(fifo).is_valid()) << "a FIFO without a writer would block the open";
    EXPECT_TRUE(log.Contains("Lua compile error: " + folder, Log::LEVEL_DEBUG));
}

// The box of a script that cannot be read says why: Lua's own words where its loader has them,
// the file's name and what it is where Lua would have tried to read it.
TEST_F(ScriptTest, AnUnreadableScriptsBoxSaysWhy)
{
    TestSupport::TempDir dir;
    const std::string folder = dir.File("gui.lua");
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const struct
    {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.File("missing.lua"), "cannot open " + dir.File("missing.lua") + ": No such file or directory"},
        {folder, "cannot read the script file " + folder + ": not a regular file (a folder, a FIFO or a device)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        _boxes.boxes.clear();
        LuaDoFile(c.path);
        ASSERT_EQ(1u, _boxes.boxes.size());
        // The line break after the message is part of the comparison, so the reason must fill its
        // whole line with nothing added.
        EXPECT_EQ(0u, _boxes.boxes[0].find("Error|Lua error\n" + c.message + "\n")) << _boxes.boxes[0];
    }
}

TEST_F(ScriptTest, RunToTheEndTellsWhetherTheFileRanWithoutAnError)
{
    TestSupport::TempDir dir;
    // True needs both a successful compile and a run without an error. A file that fails while
    // running and one that does not exist give the same false.
    EXPECT_TRUE(RunLuaFileToEnd(dir.Write("fine.lua", "ran_to_end = 1\n")));
    EXPECT_FALSE(RunLuaFileToEnd(dir.Write("fails.lua", "error('at start')\n")));
    EXPECT_FALSE(RunLuaFileToEnd(dir.File("missing.lua")));
}

TEST_F(ScriptTest, StackTraceNamesLevelsAndLocals)
{
    // GetTrace is registered only afterwards. That works because Lua looks the global up when
    // TraceProbe runs, not when it is defined.
    LuaDoString("function TraceProbe(a) local b = 'x' __trace = GetTrace() end");
    lua_register(MainLuaState(), "GetTrace", [](lua_State* L) -> int {
        lua_pushstring(L, LuaStackTrace(L, true).c_str());
        return 1;
    });
    LuaDoString("TraceProbe(7)");
    const std::string trace = luabind::object_cast<std::string>(luabind::globals(MainLuaState())["__trace"]);
    EXPECT_NE(std::string::npos, trace.find("[C]: GetTrace")) << trace;
    EXPECT_NE(std::string::npos, trace.find("(1): TraceProbe\n  > a = 7\n  > b = \"x\"")) << trace;
}

TEST_F(ScriptTest, PointerTextIsHexadecimal)
{
    EXPECT_EQ("0x10", PointerToString(reinterpret_cast<const void*>(0x10)));
}

TEST_F(ScriptTest, ScheduledLuaTasksRunInTheMainState)
{
    Core::TimeMachine machine;
    // The delay is in milliseconds and Update takes seconds. The first 0.05 brings 50 of the 100
    // ms, so the global is still nil; the second reaches 100 exactly, which already counts as due.
    machine.doString("scheduled_value = 11", 100);
    machine.Update(0.05f);
    EXPECT_TRUE(luabind::type(luabind::globals(MainLuaState())["scheduled_value"]) == LUA_TNIL);
    machine.Update(0.05f);
    EXPECT_EQ(11, luabind::object_cast<int>(luabind::globals(MainLuaState())["scheduled_value"]));
}

// A script function that the program calls by name and that fails: the log line names the
// script's file and line, whether the script raised the error or a binding it called did.
TEST_F(ScriptTest, ACalledFunctionsErrorNamesItsScriptAndLine)
{
    TestSupport::TempDir dir;
    const std::string script = dir.Write("handlers.lua", "function FailingHandler(n)\n"
                                                         "  local missing = nil\n"
                                                         "  return missing.field + n\n"
                                                         "end\n"
                                                         "function FailingInBinding(n)\n"
                                                         "  return string.rep()\n"
                                                         "end\n");
    LuaDoFile(script);
    // string.rep without arguments raises its error inside a C function, which has no script line
    // of its own. The log must then name the line that called it, 6.
    struct Case
    {
        const char* function;
        const char* where;
    } cases[] = {{"FailingHandler", "handlers.lua(3)"}, {"FailingInBinding", "handlers.lua(6)"}};
    for (const Case& c : cases)
    {
        // A fresh capture and an empty box list for each case keep the first function's report
        // from satisfying the check for the second.
        TestSupport::LogCapture log;
        _boxes.boxes.clear();
        EXPECT_FALSE(CallLuaFunctionWithInt(c.function, 1)) << c.function;
        EXPECT_TRUE(log.Contains(c.where, Log::LEVEL_FATAL)) << c.function << ": no log line naming " << c.where
                                                              << "; the boxes: " << testing::PrintToString(_boxes.boxes);
    }
}
