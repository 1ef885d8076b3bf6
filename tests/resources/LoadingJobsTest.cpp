/*
 * Runs the loading functions that scripts call and checks when their work happens and what it
 * leaves in the registry and the log. A test writes small files, spawns a Lua thread that loads
 * them, then steps the thread manager by hand; one step carries out one load and the next step
 * resumes the script. The Lua state is shared by the tests of the process, while files, registry
 * content and recorders are set up anew for each one.
 */
#include "resources/LoadingJobs.h"

#include "Core/LuaThread.h"
#include "Core/Script.h"
#include "Core/lua/BindScriptThreads.h"
#include "RegistryFixtures.h"
#include "platform/MessageBox.h"
#include "resources/lua/BindResourceFunctions.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <luabind/luabind.hpp>

using TestSupport::LogCapture;

namespace
{
// Swallows every box, so a script error raised on purpose does not open one during the run.
class SilentBoxSink final : public Platform::MessageBoxSink
{
  public:
    void Show(const std::string&, const std::string&, Platform::MessageBoxKind) override {}
};

class LoadingJobsTest : public RegistryTest
{
  protected:
    void SetUp() override
    {
        RegistryTest::SetUp();
        // The state and its bindings are made once and outlive the fixture; later tests find them
        // in place. Only the global table log is replaced each time, so entries from an earlier
        // test cannot satisfy a later one.
        if (!MainLuaState())
        {
            LuaInit();
            LuaC::BindScriptThreadTypes(MainLuaState());
            LuaC::BindResourceFunctions(MainLuaState());
        }
        Platform::SetMessageBoxSink(&_boxes);
        LuaDoString("log = {}");
    }
    void TearDown() override
    {
        // Threads are ended before the loader, the registry and the recorders go, so no script
        // left waiting by this test resumes in the next. The box sink and the effects loader are
        // process-wide and must be unset, since they refer to members of this fixture or locals of
        // a test.
        GetLuaThreadManager().TerminateAll();
        GetLuaThreadManager().Update(0.0f);
        Platform::SetMessageBoxSink(nullptr);
        LuaC::SetEffectsFileLoader(nullptr);
        RegistryTest::TearDown();
    }
    // Lua string literal of a path.
    static std::string Quoted(const std::string& path) { return "'" + path + "'"; }

    TestSupport::TempDir dir;
    SilentBoxSink _boxes;
};
} // namespace

TEST_F(LoadingJobsTest, EachLoadSuspendsTheThreadAndLoadsInCallOrder)
{
    const std::string a = dir.Write("a.xml", R"(<Resources><Textures upload="false">
        <texture id="one" path="one.png"/></Textures></Resources>)");
    // The second file repeats the id "one" with another path, to show that the first definition is
    // kept, and adds "two" to show that the rest of the file is still read.
    const std::string b = dir.Write("b.xml", R"(<Resources><Textures upload="false">
        <texture id="one" path="other.png"/><texture id="two" path="two.png"/></Textures></Resources>)");
    // Spawning alone loads nothing. The closing yield keeps the thread suspended after both loads,
    // so it is still there when the fixture ends.
    LuaDoString("SpawnLuaThread(function() LoadResource(" + Quoted(a) + ") LoadResource(" + Quoted(b) +
                ") coroutine.yield() end)");
    EXPECT_FALSE(Registry().Textures().Has("one"));
    // Each loading call suspends the thread; its job runs in the same step.
    GetLuaThreadManager().Update(0.0f);
    EXPECT_EQ("one.png", Registry().Textures().Find("one")->path) << "the first file is read first";
    EXPECT_FALSE(Registry().Textures().Has("two"));
    GetLuaThreadManager().Update(0.0f);
    EXPECT_EQ("one.png", Registry().Textures().Find("one")->path);
    EXPECT_TRUE(Registry().Textures().Has("two"));
    // The total equals the texture elements in both files, one plus two, although the repeated
    // "one" is not kept.
    EXPECT_EQ(3, Registry().GetLoadScreenTicks());
}

TEST_F(LoadingJobsTest, LoadTextFallsBackToTheExcelReaderAndReloadUpdates)
{
    const std::string table =
        dir.Write("t.xml", "<Workbook><Worksheet><Table><Row><Cell><Data>id</Data></Cell><Cell><Data>s</Data></Cell>"
                           "<Cell><Data>English</Data></Cell></Row><Row><Cell><Data>hi</Data></Cell><Cell/>"
                           "<Cell><Data>Hello</Data></Cell></Row></Table></Worksheet></Workbook>");
    // Only t.xml has been written; t.ods is just a path beside it. Finding "hi" therefore proves
    // that the load went on to the table of the same base name.
    LuaDoString("SpawnLuaThread(function() LoadText(" + Quoted(dir.File("t.ods")) + ") end)");
    GetLuaThreadManager().Update(0.0f);
    ASSERT_TRUE(Registry().IsTextExists("hi"));
    // Held across the reload to show that the text object is updated in place: users who keep the
    // pointer see "Hey" without asking the registry again.
    TTextPtr held = Registry().GetTextPtr("hi");

    dir.Write("t.xml", "<Workbook><Worksheet><Table><Row><Cell><Data>id</Data></Cell><Cell><Data>s</Data></Cell>"
                       "<Cell><Data>English</Data></Cell></Row><Row><Cell><Data>hi</Data></Cell><Cell/>"
                       "<Cell><Data>Hey</Data></Cell></Row></Table></Worksheet></Workbook>");
    // Capture starts after the first load, so it sees only the second script. The count of one
    // comes from LoadText meeting the known id and keeping it; ReloadText replaces the text
    // without that message. Each call needs its own step.
    LogCapture log;
    LuaDoString("SpawnLuaThread(function() LoadText(" + Quoted(table) + ", false) ReloadText(" + Quoted(table) +
                ") end)");
    GetLuaThreadManager().Update(0.0f);
    GetLuaThreadManager().Update(0.0f);
    EXPECT_EQ(1u, log.Count("Text resource 'hi' is already loaded"));
    EXPECT_EQ(held, Registry().GetTextPtr("hi"));
    EXPECT_EQ("Hey", held->GetSourceText());
}

TEST_F(LoadingJobsTest, FailedEffectsLoadIsLoggedAndTheScriptGoesOn)
{
    std::vector<std::string> asked;
    LuaC::SetEffectsFileLoader(
        [&](const std::string& path, const std::string& group)
        {
            // Joining path and group lets one comparison check order, arguments and the group
            // "Common" used when the script names none.
            asked.push_back(path + "|" + group);
            return path == "good.xml";
        });
    LogCapture log;
    LuaDoString("SpawnLuaThread(function() LoadEffects('bad.xml') LoadEffectsGroup('good.xml', 'Tank') "
                "table.insert(log, 'after') end)");
    // Steps one and two each run one load, and step three resumes the script to insert 'after'.
    // With fewer steps the entry would be missing even if the failure had been handled.
    for (int step = 0; step < 3; ++step)
    {
        GetLuaThreadManager().Update(0.0f);
    }
    EXPECT_EQ((std::vector<std::string>{"bad.xml|Common", "good.xml|Tank"}), asked);
    EXPECT_TRUE(log.Contains("loading effect 'bad.xml' failed", Log::LEVEL_ERROR));
    LuaDoString("__after = log[1]");
    EXPECT_EQ("after", luabind::object_cast<std::string>(luabind::globals(MainLuaState())["__after"]));

    // Run directly, the job reports failure by throwing; run from a script thread, the same text
    // ends up in the log. Having no loader counts as a failed load.
    LuaC::LoadEffectsJob unset("x.xml");
    LuaC::SetEffectsFileLoader(nullptr);
    try
    {
        unset.Run();
        FAIL() << "no effect library loads nothing";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_STREQ("loading effect 'x.xml' failed", error.what());
    }
}

TEST_F(LoadingJobsTest, CallsOutsideAScriptThreadScheduleNothingAndFail)
{
    std::vector<std::string> asked;
    LuaC::SetEffectsFileLoader(
        [&](const std::string& path, const std::string&)
        {
            asked.push_back(path);
            return true;
        });
    const std::string a =
        dir.Write("a.xml", R"(<Resources><Textures><texture id="one" path="one.png"/></Textures></Resources>)");
    LogCapture log;
    // Lua allows a yield only inside a coroutine, so both calls fail in the main state. The second
    // is still reached because LuaDoString logs the error instead of throwing.
    LuaDoString("LoadEffects('fx.xml')");
    LuaDoString("LoadResource(" + Quoted(a) + ")");
    // Gives any job that was queued by mistake the chance to run; without this step the empty
    // results below would prove little.
    GetLuaThreadManager().Update(0.0f);
    EXPECT_EQ(2u, log.Count("yield", Log::LEVEL_FATAL)) << "the main state cannot be suspended: each call is a script error";
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(Registry().Textures().Has("one"));
}
