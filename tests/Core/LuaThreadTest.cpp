/*
 * Runs script threads, which are Lua coroutines owned by a global manager, and checks when they
 * start, wait, pause, fail and leave. Spawning just registers a thread; its body runs in later
 * calls to the manager's Update, which the tests drive with a chosen time step. Script bodies
 * append to the global table "log", and the tests read it back as one string to see the order of
 * events. The Lua state and the manager are shared between tests, so the fixture gives each test a
 * new table and terminates leftover threads afterwards.
 */
#include "Core/LuaThread.h"
#include "Core/Script.h"
#include "Core/JobBase.h"
#include "Core/lua/BindScriptThreads.h"
#include "platform/MessageBox.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// Stands in for real message boxes, which would halt an unattended run, and counts them so tests
// can tell whether a script error was raised.
class SilentBoxSink final : public Platform::MessageBoxSink
{
public:
    void Show(const std::string&, const std::string&, Platform::MessageBoxKind) override { ++count; }
    int count = 0;
};

class LuaThreadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureLuaState();
        Platform::SetMessageBoxSink(&_boxes);
        // A new table for each test, since the Lua state keeps its globals from one test to the
        // next.
        LuaDoString("log = {}");
    }
    void TearDown() override
    {
        GetLuaThreadManager().TerminateAll();
        // Gives the manager one pass to deal with the terminated threads while the box sink is
        // still installed; the sink is removed after that because it is a member of this fixture.
        GetLuaThreadManager().Update(0.0f);
        Platform::SetMessageBoxSink(nullptr);
    }

    // The entries of the script table "log", joined by blanks.
    std::string ScriptLog()
    {
        // The result is passed through a script global, from which luabind can convert it to a C++
        // string.
        LuaDoString("__joined = table.concat(log, ' ')");
        return luabind::object_cast<std::string>(luabind::globals(MainLuaState())["__joined"]);
    }
    void Step(int times, float dt)
    {
        for (int i = 0; i < times; ++i)
        {
            GetLuaThreadManager().Update(dt);
        }
    }

    SilentBoxSink _boxes;
};
} // namespace

TEST_F(LuaThreadTest, YieldingThreadResumesOncePerUpdate)
{
    // Nothing runs at the spawn: the first update produces "1". After "1 2", three more updates
    // write 3, let the loop return, and leave the manager empty.
    LuaDoString("SpawnLuaThread(function() for i = 1, 3 do table.insert(log, i) coroutine.yield() end end)");
    Step(1, 0.0f);
    EXPECT_EQ("1", ScriptLog());
    Step(1, 0.0f);
    EXPECT_EQ("1 2", ScriptLog());
    Step(3, 0.0f);
    EXPECT_EQ("1 2 3", ScriptLog());
    EXPECT_TRUE(GetLuaThreadManager().isEmpty());
}

TEST_F(LuaThreadTest, WaitResumesAfterItsTimeWithTheAccumulatedTime)
{
    LuaDoString("SpawnLuaThread(function() table.insert(log, 'start') "
                "local t = Thread():Wait(0.5) table.insert(log, string.format('%.2f', t)) end)");
    // The step that starts the thread does not count toward its wait. Four steps of 0.1 reach 0.4
    // and leave it waiting; the fifth reaches 0.5, and Wait returns that total.
    Step(1, 0.1f);
    EXPECT_EQ("start", ScriptLog());
    Step(4, 0.1f);
    EXPECT_EQ("start", ScriptLog());
    Step(1, 0.1f);
    EXPECT_EQ("start 0.50", ScriptLog());
}

TEST_F(LuaThreadTest, SetWaitFromOutsideCountsFromTheAccumulatedTime)
{
    LuaDoString("waiter = SpawnLuaThread(function() table.insert(log, 'a') Thread():Wait(10) table.insert(log, 'b') end)");
    Step(1, 0.0f);
    Step(3, 1.0f); // three of the ten seconds have passed
    // The new wait is added to the time already spent: 3 + 1 = 4 seconds. The first half second
    // reaches 3.5 and must not resume the thread; the second reaches 4. If the limit were compared
    // with the total alone, 3.5 would already exceed 1.
    LuaDoString("waiter:SetWait(1)");
    Step(1, 0.5f);
    EXPECT_EQ("a", ScriptLog());
    Step(1, 0.5f);
    EXPECT_EQ("a b", ScriptLog());
}

TEST_F(LuaThreadTest, ParentStaysWhileChildrenRunAndLeavesWithTheLast)
{
    LuaDoString("parent = SpawnLuaThread(function() "
                "SpawnLuaThread(function() Thread():Wait(1) table.insert(log, 'child') end) "
                "table.insert(log, 'parent done') end)");
    Step(1, 0.0f);
    EXPECT_EQ("parent done", ScriptLog());
    // The parent's function has returned, yet the thread does not count as finished while a child
    // lives.
    LuaDoString("__p = parent:isFinished() __c = parent:hasChildren()");
    EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(MainLuaState())["__p"]));
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(MainLuaState())["__c"]));
    EXPECT_FALSE(GetLuaThreadManager().isEmpty());
    Step(1, 0.0f); // the child's first step, inside its parent's update
    // The child's wait of one second ends here, and parent and child both leave in this same
    // update.
    Step(1, 1.0f);
    EXPECT_EQ("parent done child", ScriptLog());
    EXPECT_TRUE(GetLuaThreadManager().isEmpty());
}

TEST_F(LuaThreadTest, PauseChildrenStopsTheThreadItself)
{
    LuaDoString("t = SpawnLuaThread(function() while true do table.insert(log, 'x') coroutine.yield() end end)");
    Step(1, 0.0f);
    // Despite the name, the thread it is called on halts as well: three updates add no further x.
    LuaDoString("t:PauseChildren()");
    Step(3, 0.0f);
    EXPECT_EQ("x", ScriptLog());
    LuaDoString("t:UnpauseChildren()");
    Step(1, 0.0f);
    EXPECT_EQ("x x", ScriptLog());
}

TEST_F(LuaThreadTest, ThreadIsNilOnTheMainStateAndLocalsComeEitherWay)
{
    LuaDoString("log[1] = tostring(Thread() == nil)");
    EXPECT_EQ("true", ScriptLog());
    // The locals table comes before the function here; other tests pass it after the function.
    // Both orders give the thread its Local() table.
    LuaDoString("log = {} SpawnLuaThread({name = 'swapped'}, function() table.insert(log, Thread():Local().name) end)");
    Step(1, 0.0f);
    EXPECT_EQ("swapped", ScriptLog());
}

TEST_F(LuaThreadTest, HasChildrenStaysTrueUntilTheChildrenListIsUpdated)
{
    LuaDoString("p = SpawnLuaThread(function() SpawnLuaThread(function() Thread():Wait(5) end) Thread():Wait(5) end)");
    Step(1, 0.0f);
    // Detaching takes effect in the children list at the next update, so the question asked in the
    // same chunk still answers true.
    LuaDoString("p:DetachChildren() log[1] = tostring(p:hasChildren())");
    Step(1, 0.0f);
    LuaDoString("log[2] = tostring(p:hasChildren())");
    EXPECT_EQ("true false", ScriptLog());
}

TEST_F(LuaThreadTest, OnStopFunctionRunsOnceAfterTheFirstFunction)
{
    // The stop function is handed over inside the locals table. Three updates are more than
    // enough, so a second run of it would show up in the log.
    LuaDoString("function AfterStop() table.insert(log, 'stop') end "
                "SpawnLuaThread(function() table.insert(log, 'main') end, {OnStopFunc = AfterStop})");
    Step(3, 0.0f);
    EXPECT_EQ("main stop", ScriptLog());
    EXPECT_TRUE(GetLuaThreadManager().isEmpty());
}

TEST_F(LuaThreadTest, ScriptErrorIsReportedAndTheThreadEnds)
{
    TestSupport::LogCapture capture;
    // Spawning by name lets the report say which function failed. An error in the first run is
    // reported as "resume_function", one after a yield as "resume".
    LuaDoString("function Failing() error('bad step') end SpawnLuaThread('Failing')");
    Step(1, 0.0f);
    EXPECT_TRUE(capture.Contains("LUA: Error in resume_function Failing: lua runtime error", Log::LEVEL_DEBUG));
    EXPECT_NE(std::string::npos, capture.All().find("Failing"));
    EXPECT_EQ(1, _boxes.count);
    Step(1, 0.0f);
    EXPECT_TRUE(GetLuaThreadManager().isEmpty());

    LuaDoString("SpawnLuaThread(function() coroutine.yield() error('later') end)");
    // The first update gets as far as the yield, and the second resumes into the error.
    Step(2, 0.0f);
    EXPECT_TRUE(capture.Contains("LUA: Error in resume: lua runtime error"));
}

TEST_F(LuaThreadTest, ThreadTerminatingItselfRunsOnToItsYield)
{
    // Terminating the running thread does not cut its current step short: 'b' is still logged, and
    // the thread is simply not resumed after the yield.
    LuaDoString("SpawnLuaThread(function() table.insert(log, 'a') Thread():Terminate() table.insert(log, 'b') "
                "coroutine.yield() table.insert(log, 'never') end)");
    Step(3, 0.0f);
    EXPECT_EQ("a b", ScriptLog());
    EXPECT_TRUE(GetLuaThreadManager().isEmpty());
}

TEST_F(LuaThreadTest, CodeCompiledInAThreadSeesItsEnvironment)
{
    LuaDoString("SpawnLuaThread(function() loadstring_result = nil end)");
    LuaDoString("SpawnLuaThread(function() RunInThread() end)");
    // Registered after the spawn, which works because the body looks up the name when it first
    // runs. The chunk compiled inside the callback must see the running thread's _thread and
    // _local instead of the plain globals.
    lua_register(MainLuaState(), "RunInThread", [](lua_State*) -> int {
        LuaDoString("table.insert(log, tostring(_thread ~= nil)) table.insert(log, tostring(_local ~= nil))");
        return 0;
    });
    Step(1, 0.0f);
    EXPECT_EQ("true true", ScriptLog());
}

TEST_F(LuaThreadTest, StartScriptRunsToItsEndThroughWaits)
{
    TestSupport::TempDir dir;
    const std::string path = dir.Write("start.lua", "table.insert(log, 'one') Thread():Wait(2) "
                                                    "SpawnLuaThread(function() Thread():Wait(1) table.insert(log, 'child') end) "
                                                    "table.insert(log, 'two')\n");
    // No Step is needed: the call itself keeps updating until the script, its wait of 2 and the
    // child it spawned are done.
    RunLuaFileToEnd(path);
    EXPECT_EQ("one two child", ScriptLog());
}

namespace
{
class RecordingJob final : public Core::JobBase
{
public:
    // Counts through a pointer because the job belongs to the thread it is attached to and may be
    // gone when the test looks.
    explicit RecordingJob(int* runs) : _runs(runs) {}
    void Run() override { ++*_runs; }

private:
    int* _runs;
};
// Lua takes a plain function pointer, so the lambda below cannot capture a local counter; it needs
// one with static storage.
int jobRuns = 0;
} // namespace

TEST_F(LuaThreadTest, JobsAttachedInAStepRunInThatStepBeforeTheThreadFinishes)
{
    jobRuns = 0;
    lua_register(MainLuaState(), "AttachRecordingJob", [](lua_State*) -> int {
        // Thread() is null when no script thread is running, as in the first call below, which
        // must attach nothing.
        if (LuaThread* thread = Thread())
        {
            thread->AttachJob(boost::shared_ptr<Core::JobBase>(new RecordingJob(&jobRuns)));
        }
        return 0;
    });
    LuaDoString("AttachRecordingJob()"); // outside a script thread: nothing to attach to
    LuaDoString("SpawnLuaThread(function() AttachRecordingJob() AttachRecordingJob() table.insert(log, 'ran') end)");
    Step(1, 0.0f);
    // One update runs the function and both jobs it attached, and the thread leaves in that same
    // update.
    EXPECT_EQ(2, jobRuns);
    EXPECT_EQ("ran", ScriptLog());
    EXPECT_TRUE(GetLuaThreadManager().isEmpty());
}

TEST_F(LuaThreadTest, ScriptsStepThreadsAndAttachOnlySharedThreads)
{
    LuaDoString(
        "worker = SpawnLuaThread(function() while true do table.insert(log, 'step') coroutine.yield() end end)");
    // Scripts may step a thread directly, without the manager: the first call starts it and the
    // second resumes it after the yield.
    LuaDoString("worker:Update(0) worker:Update(0)");
    EXPECT_EQ("step step", ScriptLog());
    // A thread that steps itself, or its parent, from inside its own step changes nothing.
    LuaDoString("RunLuaThread(function() Thread():Update(0) table.insert(log, 'self') end)");
    EXPECT_EQ("step step self", ScriptLog());
    EXPECT_EQ(0, _boxes.count);

    // Thread() is a plain reference, which cannot share ownership: Attach ignores it.
    LuaDoString("parent = SpawnLuaThread(function() coroutine.yield() end)\n"
                "RunLuaThread(function() parent:Attach(Thread()) table.insert(log, 'plain') end)\n"
                "plainChildren = parent:hasChildren()\n"
                "parent:Attach(SpawnLuaThread(function() coroutine.yield() end))\n"
                "sharedChildren = parent:hasChildren()\n"
                "parent:Attach(nil)\n"
                "attachedNumber = pcall(parent.Attach, parent, 5)");
    EXPECT_EQ("step step self plain", ScriptLog());
    EXPECT_EQ(0, _boxes.count) << "neither form raises";
    EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(MainLuaState())["plainChildren"]));
    EXPECT_TRUE(luabind::object_cast<bool>(luabind::globals(MainLuaState())["sharedChildren"]));
    EXPECT_FALSE(luabind::object_cast<bool>(luabind::globals(MainLuaState())["attachedNumber"]))
        << "a value that is no thread is a script error";
    // Drops the script's references, since globals outlive the test in the shared state.
    LuaDoString("worker = nil parent = nil");
}

TEST_F(LuaThreadTest, ThreadsAndCoroutinesTellTheirStateInText)
{
    // Evaluates an expression through a global and formats the value the way the log helper does;
    // strings come back in quotes, which the first pattern expects.
    auto text = [](const std::string& expression) {
        LuaDoString("__text = " + expression);
        return LuaValueToString(luabind::globals(MainLuaState())["__text"]);
    };
    const std::string pointer = "0x[0-9a-f]+";
    LuaDoString("worker = SpawnLuaThread(function() workerCoroutine = coroutine.running() coroutine.yield() end, "
                "{n = 1})");
    // The address differs from run to run, so it is matched by a pattern. Before its first step
    // the thread is neither running nor finished.
    EXPECT_THAT(text("tostring(worker)"),
                ::testing::MatchesRegex("\"Thread\\(" + pointer + ", !finished, !running, !paused, parent = 0,\n"
                                        "   local = \\{ \"n\" = 1\\}\\)\""));
    // This step stores the coroutine in a global and stops at the yield, so the thread now shows
    // as running, and as paused after the next call.
    Step(1, 0.0f);
    LuaDoString("worker:Pause()");
    const LuaThreadPtr worker = luabind::object_cast<LuaThreadPtr>(luabind::globals(MainLuaState())["worker"]);
    EXPECT_THAT(worker->ToString(), ::testing::MatchesRegex("Thread\\(" + pointer +
                                                            ", !finished, running, paused, parent = 0,\n"
                                                            " local = \\{ \"n\" = 1\\}\\)"));
    // A coroutine names the thread that runs in it; the main state and a bare coroutine answer plainly.
    EXPECT_EQ(text("workerCoroutine"), worker->ToString() + " = " + PointerToString(worker.get()));
    EXPECT_EQ(text("coroutine.running()"), "Main thread");
    EXPECT_EQ(text("coroutine.create(function() end)"), "");

    // An error inside a thread ends its stack trace with the thread.
    TestSupport::LogCapture log;
    // The trace has to name the script thread at its end, which shows where the failing code ran.
    LuaDoString("SpawnLuaThread(function() error('inside') end)");
    Step(1, 0.0f);
    EXPECT_TRUE(log.Contains("\nIn Thread(", Log::LEVEL_FATAL)) << log.All();
}
