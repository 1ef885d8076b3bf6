/*
 * Makes script functions and include files fail while the screen or the GUI manager is calling
 * them, and checks that the error reaches the calling script's pcall with the Lua lock released.
 * Results come back through Lua globals: ok and message hold what pcall returned, and after shows
 * that the script ran on. Unlike a test with its own screen, this fixture works on the shared one
 * that scripts use, so it has to bring that screen to rest after each test.
 */
#include "Core/MessageManager.h"
#include "GuiTestHelpers.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Services.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

// Script errors in the script functions the screen calls for a script, and in the include files of
// layer files a script loads: they go back to that script, and no lock stays taken.
namespace
{
bool IsLuaLockFree()
{
    // Tried from another thread, because an attempt on the thread that may hold the lock would
    // prove nothing. The unlock has to happen on the thread that locked.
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

std::string GlobalText(const char* name)
{
    luabind::object value = GuiTest::Global(name);
    // A global that is nil or of another type reads as empty, so a test fails on its comparison
    // instead of on a bad cast.
    return luabind::type(value) == LUA_TSTRING ? luabind::object_cast<std::string>(value) : std::string();
}

bool GlobalIsTrue(const char* name)
{
    luabind::object value = GuiTest::Global(name);
    // Nil counts as false, so a false ok alone does not prove that pcall ran; the tests check
    // after as well.
    return luabind::type(value) == LUA_TBOOLEAN && luabind::object_cast<bool>(value);
}

class ScreenScriptErrorsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GuiTest::EnsureLua();
        Platform::SetMessageBoxSink(&_boxes);
        GUI::GetNullResourceGroups().Clear();
        Core::GetMessageManager().ClearAll();
        _manager = &Core::GetGUIManager();
        _manager->ClearLayers();
        _manager->LoadLayers(_dir.Write("layers.xml", "<Layers><Layer name='A'/><Layer name='B'/>"
                                                      "<Layer name='C'><Resource><group>GC</group></Resource>"
                                                      "</Layer></Layers>"));
        _screen = &Core::GetScreenImpl();
        _screen->Clear();
        LuaDoString("ok = nil message = nil after = nil restored = nil");
    }
    // Uploader threads are joined first, so none can hand over a layer later. Updates then finish
    // a pending transition, at most 100 of them, and the stack is emptied before its layers are
    // destroyed.
    void TearDown() override
    {
        LuaDoString("GetFadeScreensNumber = nil SetFadeScreensNumber = nil");
        _screen->JoinUploaders();
        for (int i = 0; i < 100 && _screen->isLocked(); ++i)
        {
            _screen->Update(1.0f);
        }
        _screen->Clear();
        _manager->ClearLayers();
        Platform::SetMessageBoxSink(nullptr);
    }
    std::string Stack() const
    {
        std::string names;
        for (Layer* layer : _screen->GetLayers())
        {
            names += layer->getName();
        }
        return names;
    }

    GuiTest::RecordingBoxSink _boxes;
    TestSupport::TempDir _dir;
    Core::GUIManager* _manager = nullptr;
    Core::ScreenImpl* _screen = nullptr;
};
} // namespace

TEST_F(ScreenScriptErrorsTest, SnapshotFunctionErrorsGoBackToTheCallingScript)
{
    struct Case
    {
        const char* name;
        const char* functions;
        const char* call;
        const char* expected;
    };
    const Case cases[] = {
        {"store: error", "function GetFadeScreensNumber() error('fade count lost') end", "StoreSnapShot",
         "fade count lost"},
        {"store: no number", "function GetFadeScreensNumber() return 'two' end", "StoreSnapShot",
         "GetFadeScreensNumber: the first result is not a number"},
        {"store: no function", "GetFadeScreensNumber = nil", "StoreSnapShot", "attempt to call"},
        {"load: error", "function SetFadeScreensNumber(n) error('cannot set ' .. n) end", "LoadSnapShot",
         "cannot set 3"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _screen->Clear();
        _screen->pushLayer("A");
        _screen->pushLayer("B");
        // A working function comes first, so that a snapshot of AB with the count 3 exists before
        // the failing one is installed. That is where "cannot set 3" comes from.
        LuaDoString("function GetFadeScreensNumber() return 3 end");
        _screen->StoreSnapShot();
        _screen->popLayer();
        _boxes.boxes.clear();

        LuaDoString(c.functions);
        LuaDoString(std::string("ok, message = pcall(function() Screen:") + c.call + "() end) after = true");
        EXPECT_FALSE(GlobalIsTrue("ok"));
        EXPECT_NE(std::string::npos, GlobalText("message").find(c.expected)) << GlobalText("message");
        EXPECT_TRUE(GlobalIsTrue("after"));
        EXPECT_TRUE(_boxes.boxes.empty()) << "the script caught it: nothing to show";
        EXPECT_TRUE(IsLuaLockFree());
        // Either way the stack was copied before the script function ran.
        EXPECT_EQ(c.call == std::string("LoadSnapShot") ? "AB" : "A", Stack());
    }

    // Engine code with no script around the call: reported, and the snapshot is still taken.
    LuaDoString("function GetFadeScreensNumber() error('fade count lost') end");
    _boxes.boxes.clear();
    // Called from C++, there is no pcall to receive the error, so it shows up as a message box.
    // The stack is AB here, left by the load case above.
    _screen->StoreSnapShot();
    EXPECT_FALSE(_boxes.boxes.empty());
    LuaDoString("function SetFadeScreensNumber(n) restored = n end");
    _screen->popLayer();
    _screen->LoadSnapShot();
    EXPECT_EQ("AB", Stack());
    EXPECT_EQ(3, luabind::object_cast<int>(GuiTest::Global("restored"))) << "the failed call kept the old count";
}

TEST_F(ScreenScriptErrorsTest, LayerFileIncludeErrorGoesBackToTheScriptAndSwitchesStillRun)
{
    const std::string include = _dir.Write("broken.lua", "error('include refuses')");
    const std::string layers =
        _dir.Write("more.xml", "<Layers><include>" + include + "</include><Layer name='Late'/></Layers>");
    LuaDoString("ok, message = pcall(function() GUI:LoadLayers('" + layers + "') end) after = true");
    EXPECT_FALSE(GlobalIsTrue("ok"));
    EXPECT_NE(std::string::npos, GlobalText("message").find("include refuses")) << GlobalText("message");
    EXPECT_TRUE(GlobalIsTrue("after"));
    EXPECT_FALSE(_manager->isLayerLoaded("Late")) << "the error ends the file's loading, as in the script";
    // Stops the test here if the lock is held, since the asynchronous switch below depends on it.
    ASSERT_TRUE(IsLuaLockFree());

    // The uploader thread needs the Lua lock to hand the layer over.
    _screen->pushLayer("A");
    LuaDoString("Screen:fadeToLayerAsync('C', 'switched = Screen:getMainLayerName()', 0)");
    // Waits ten seconds at most, so a stuck uploader fails the assertion below instead of hanging
    // the loop.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (_screen->RunningUploaders() > 0 && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(0u, _screen->RunningUploaders());
    // With flags 0 one update completes the switch. The callback runs after it and so already sees
    // C as the main layer.
    _screen->Update(0.1f);
    EXPECT_EQ("C", Stack());
    EXPECT_EQ("C", GlobalText("switched"));
}
