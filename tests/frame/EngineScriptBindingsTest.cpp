/*
 * Runs a Lua fixture script against the engine's script interface and checks from C++ what it left
 * behind, both in its own globals and in the engine objects it touched. The fixture shares one Lua
 * state across the process, while threads, screen, layers and resources are cleared around each
 * test. The test prepares an application and a layer with one widget before the script runs,
 * because the script works on them. Script threads advance only when the test updates their
 * manager, so it can look at the state between two steps.
 */
#include "frame/EngineScriptBindings.h"

#include "Core/LuaThread.h"
#include "Core/Script.h"
#include "frame/Application.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "platform/MessageBox.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <unistd.h>

namespace
{
class SilentBoxes final : public Platform::MessageBoxSink
{
  public:
    void Show(const std::string&, const std::string&, Platform::MessageBoxKind) override {}
};

// Needs the main state, so it works only once SetUp has run LuaInit.
luabind::object Global(const std::string& name)
{
    return luabind::globals(MainLuaState())[name];
}

// The program's script interface on the main state, registered once per process (luabind refuses a
// class registered twice). Runs in the fixture folder, where the script finds its files.
class EngineScriptBindingsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Platform::SetMessageBoxSink(&_boxes);
        ASSERT_NE(nullptr, getcwd(_previousFolder, sizeof(_previousFolder)));
        ASSERT_EQ(0, chdir(TestSupport::FixturePath("frame/bindings").c_str()));
        // Static, because gtest builds a new fixture object for each test while the Lua state and
        // its registered classes live on.
        static bool isRegistered = false;
        if (!isRegistered)
        {
            LuaInit();
            RegisterEngineScriptBindings();
            isRegistered = true;
        }
        Core::ResourceRegistry::Instance().Clear();
    }
    void TearDown() override
    {
        // Threads end first, before the screen, layers and resources that they could still use are
        // cleared.
        GetLuaThreadManager().TerminateAll();
        GetLuaThreadManager().Update(0.0f);
        Core::GetScreenImpl().Clear();
        Core::GetGUIManager().ClearLayers();
        Core::ResourceRegistry::Instance().Clear();
        EXPECT_EQ(0, chdir(_previousFolder));
        // The sink is a member of this fixture and is destroyed with it, so the platform must let
        // go of the pointer here.
        Platform::SetMessageBoxSink(nullptr);
    }

    SilentBoxes _boxes;
    char _previousFolder[4096] = {};
};
} // namespace

TEST_F(EngineScriptBindingsTest, FixtureScriptReachesEveryClass)
{
    Core::Application application(nullptr, 1, false, nullptr);
    // An unusual cap set ahead of the script, so that finding 123 afterwards proves that the
    // script's zero and negative values were ignored.
    application.SetMaxFps(123);
    Core::GetGUIManager().LoadLayers("layers.xml");
    Layer* probe = Core::GetGUIManager().getLayer("Probe");
    ASSERT_NE(nullptr, probe);
    probe->AddWidget(new GUI::Widget("Probe widget"));

    TestSupport::LogCapture log;
    LuaDoFile("bindings.lua");
    EXPECT_EQ(0u, log.Count("", Log::LEVEL_FATAL)) << "the script ran to its end";

    luabind::object failures = Global("failures");
    ASSERT_EQ(LUA_TTABLE, luabind::type(failures));
    // A default-constructed iterator marks the end. Each entry becomes a failure of its own that
    // does not stop the test, so one run lists them all.
    for (luabind::iterator it(failures), end; it != end; ++it)
    {
        ADD_FAILURE() << "script check failed: " << luabind::object_cast<std::string>(*it);
    }
    // An empty failure table would also come from a script that checked nothing, so the number of
    // checks is tested too.
    EXPECT_GT(luabind::object_cast<int>(Global("checks")), 60);

    luabind::object results = Global("results");
    EXPECT_EQ(5, luabind::object_cast<int>(results["flags"])) << "DISABLE_DRAW + DISABLE_INPUT";
    EXPECT_EQ(5, probe->GetFlags());
    EXPECT_FLOAT_EQ(2.5f, probe->scale) << "property writes reach the member at once";
    EXPECT_FLOAT_EQ(30.0f, probe->angleZ);
    EXPECT_TRUE(probe->inputDisabled);
    EXPECT_FLOAT_EQ(5.0f, probe->position.x);
    EXPECT_EQ(4, probe->color.alpha);
    EXPECT_EQ("Probe", probe->getName());
    EXPECT_EQ(123, application.GetMaxFps()) << "SetMaxFps(0) and SetMaxFps(-3) leave the cap";
    EXPECT_FALSE(probe->getWidget("Probe widget")->isVisible());

    // The load suspended the thread: the job ran in that step, the script goes on at the next.
    luabind::object steps = results["threadSteps"];
    EXPECT_EQ(LUA_TNIL, luabind::type(steps[1])) << "spawned threads start at the next update";
    EXPECT_FALSE(Core::ResourceRegistry::Instance().Textures().Has("probeTexture"));
    // First step: the thread writes "before", asks for the load and is suspended, so the texture
    // is there while the second entry is still nil.
    GetLuaThreadManager().Update(0.0f);
    EXPECT_TRUE(Core::ResourceRegistry::Instance().Textures().Has("probeTexture"));
    EXPECT_EQ("before", luabind::object_cast<std::string>(steps[1]));
    EXPECT_EQ(LUA_TNIL, luabind::type(steps[2]));
    GetLuaThreadManager().Update(0.0f);
    EXPECT_EQ("after", luabind::object_cast<std::string>(steps[2]));
}
