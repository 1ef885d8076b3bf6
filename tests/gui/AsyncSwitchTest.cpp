/*
 * Drives asynchronous layer switches while an uploader thread loads the new layer's resource
 * groups, checking what the screen shows and accepts before, during and after the load. The
 * fixture loads three small layers, each with its own group, one recording widget and a shared Lua
 * handler that notes each Init in a global table. That table, the group use counts and the main
 * layer name tell how far a switch has come. Where a gate holds the upload back, it has to be
 * opened before the uploaders are joined, or the join would never return.
 */
#include "Core/MessageManager.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Services.h"
#include "gui/WidgetFactory.h"
#include "platform/Deterministic.h"
#include "GuiTestHelpers.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <future>
#include <mutex>

namespace
{
// Groups whose upload waits until the test opens the gate; counts kept as the registry would.
class GatedGroups final : public GUI::ResourceGroupsInterface
{
  public:
    void AutoUploadGroup(const std::string& group) override
    {
        {
            // The inner scope drops the lock before the call is forwarded, so the mutex guards
            // only the flag. Testing the flag in the wait also covers a gate opened before the
            // uploader gets here, and spurious wakeups.
            std::unique_lock<std::mutex> lock(_mutex);
            _cv.wait(lock, [this] { return _isOpen; });
        }
        GUI::GetNullResourceGroups().AutoUploadGroup(group);
    }
    void AutoReleaseGroup(const std::string& group) override { GUI::GetNullResourceGroups().AutoReleaseGroup(group); }
    void Open()
    {
        // Setting the flag under the mutex keeps a waiter from missing the notification between
        // its test and its sleep. The gate never closes again, so later uploads pass straight
        // through.
        std::lock_guard<std::mutex> lock(_mutex);
        _isOpen = true;
        _cv.notify_all();
    }

  private:
    std::mutex _mutex;
    std::condition_variable _cv;
    bool _isOpen = false;
};

GUI::Widget* CreateAsyncWidget(const TiXmlElement* element)
{
    return new GuiTest::RecordingWidget(WidgetFactory::ElementName(element), element);
}

class AsyncSwitchTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GuiTest::EnsureLua();
        Platform::SetMessageBoxSink(&_boxes);
        WidgetFactory::Register("AsyncWidget", &CreateAsyncWidget);
        GUI::GetNullResourceGroups().Clear();
        Core::GetMessageManager().ClearAll();
        std::string text = "<Layers>";
        for (const char* name : {"Old", "New", "Other"})
        {
            // For "Old" this gives group GOld and widget Oldw covering 0,0 to 100,100, so a click
            // at 10,10 lands on it.
            text += std::string("<Layer name='") + name + "'><Resource><group>G" + name +
                    "</group></Resource><Controls><AsyncWidget name='" + name +
                    "w'><position x='0' y='0' width='100' height='100'/></AsyncWidget></Controls><Script>AsyncHandler"
                    "</Script></Layer>";
        }
        text += "</Layers>";
        Core::GetGUIManager().ClearLayers();
        Core::GetGUIManager().LoadLayers(_dir.Write("async.xml", text));
        // A fresh table for each test, as Lua globals outlive the fixture. Only its length is
        // used.
        LuaDoString("asyncInits = {}\n"
                    "function AsyncHandler(m)\n"
                    "  if m:getData() == 'Init' then asyncInits[#asyncInits + 1] = Screen:getLayersCount() end\n"
                    "end");
        _screen = &Core::GetScreenImpl();
    }
    void TearDown() override
    {
        // Uploaders are joined first because they can still hand over transitions; the updates
        // then run these out. The bound of 1000 keeps a screen that stays locked from hanging the
        // runner.
        _screen->JoinUploaders();
        for (int i = 0; i < 1000 && _screen->isLocked(); ++i)
        {
            _screen->Update(1.0f);
        }
        _screen->Clear();
        GUI::SetResourceGroups(nullptr);
        Core::GetGUIManager().ClearLayers();
        Platform::SetMessageBoxSink(nullptr);
    }
    int InitCount()
    {
        LuaDoString("asyncInitCount = #asyncInits");
        return luabind::object_cast<int>(GuiTest::Global("asyncInitCount"));
    }

    GuiTest::RecordingBoxSink _boxes;
    TestSupport::TempDir _dir;
    Core::ScreenImpl* _screen = nullptr;
};
} // namespace

TEST_F(AsyncSwitchTest, OldScreenKeepsAnsweringWhileGroupsLoad)
{
    _screen->pushLayer("Old");
    // Forgets the Init of the push, so the counts below belong to New alone.
    LuaDoString("asyncInits = {}");
    GatedGroups gated;
    // Installed after Old is pushed, so that only New's upload meets the closed gate.
    GUI::SetResourceGroups(&gated);
    auto* oldWidget = static_cast<GuiTest::RecordingWidget*>(Core::GetGUIManager().getLayer("Old")->GetFirstWidget());
    std::vector<std::string> log;
    oldWidget->SetLog(&log);

    _screen->fadeToLayerAsync("New", "", 0);
    EXPECT_EQ(1u, _screen->RunningUploaders());
    for (int frame = 0; frame < 3; ++frame)
    {
        _screen->Update(0.1f);
        _screen->Draw();
        EXPECT_FALSE(_screen->isLocked());
        _screen->MouseDown(IPoint(10, 10));
    }
    EXPECT_EQ(3u, std::count(log.begin(), log.end(), "Oldw down 10 10 taken"));
    EXPECT_EQ("Old", _screen->getMainLayerName());
    EXPECT_EQ(0, InitCount());

    gated.Open();
    _screen->JoinUploaders();
    // Init has already arrived from the uploader, but the layers change only in the next Update.
    EXPECT_TRUE(_screen->isLocked());
    EXPECT_EQ(1, InitCount());
    _screen->Update(0.1f);
    EXPECT_EQ("New", _screen->getMainLayerName());
    EXPECT_EQ(1, _screen->getLayersCount());
    // The log is a local of this test, so the widget must let go of it.
    oldWidget->SetLog(nullptr);
    // The same counts as after a synchronous switch: New up once, Old released.
    EXPECT_EQ(1, GUI::GetNullResourceGroups().UseCount("GNew"));
    EXPECT_EQ(0, GUI::GetNullResourceGroups().UseCount("GOld"));
    EXPECT_TRUE(_boxes.boxes.empty());
    GUI::SetResourceGroups(nullptr);
}

TEST_F(AsyncSwitchTest, DeterministicModeQueuesTheSwitchInTheNextUpdateWhateverTheUploadTakes)
{
    // Puts the default mode back however the test ends, since the mode is global.
    struct ModeOff
    {
        ~ModeOff() { Platform::SetDeterministicMode(Platform::DeterministicMode()); }
    } modeOff;
    Platform::DeterministicMode mode;
    mode.enabled = true;
    Platform::SetDeterministicMode(mode);
    _screen->pushLayer("Old");
    LuaDoString("asyncInits = {}");
    GatedGroups gated;
    GUI::SetResourceGroups(&gated);
    _screen->fadeToLayerAsync("New", "", 0);
    // The upload is still held when the update begins; it is let go while the update runs.
    std::promise<void> updating;
    // Update is expected to wait for the upload, so a second thread has to open the gate.
    auto opener = std::async(std::launch::async, [&gated, started = updating.get_future()]() mutable {
        started.wait();
        gated.Open();
    });
    updating.set_value();
    _screen->Update(0.1f);
    EXPECT_EQ(0u, _screen->RunningUploaders());
    EXPECT_EQ("New", _screen->getMainLayerName()) << "the switch runs in this update, not in a later one";
    EXPECT_EQ(1, InitCount());
    opener.get();
    GUI::SetResourceGroups(nullptr);
}

TEST_F(AsyncSwitchTest, TwoSwitchesBothRun)
{
    _screen->fadeToLayerAsync("New", "", 0x80);
    _screen->fadeToLayerAsync("Other", "", 0x80);
    // No layer has this name, so it adds no transition: two are pending, not three.
    _screen->appendLayerAsync("Missing", "", 0);
    _screen->JoinUploaders();
    EXPECT_EQ(2u, _screen->PendingTransitions());
    for (int i = 0; i < 10; ++i)
    {
        _screen->Update(0.1f);
    }
    EXPECT_FALSE(_screen->isLocked());
    EXPECT_EQ(1, _screen->getLayersCount());
    EXPECT_EQ(2, InitCount());
}

// The main thread runs scripts that call into the screen (Lua lock, then screen lock) while
// uploader threads deliver Init to a Lua handler, taking the locks in the same order.
TEST_F(AsyncSwitchTest, ScreenCallsFromScriptsWhileUploadersDeliverInit)
{
    auto work = std::async(std::launch::async, [this] {
        for (int round = 0; round < 40; ++round)
        {
            // Each round appends Other, New, Other: 3 layers over 40 rounds make the 120 Inits
            // expected below.
            LuaDoString("for i = 1, 3 do Screen:appendLayerAsync(i % 2 == 0 and 'New' or 'Other', '', 0) end\n"
                        "for i = 1, 20 do Screen:getLayersCount(); Screen:isLocked() end");
            _screen->Update(0.016f);
            _screen->MouseMove(IPoint(round, round));
            _screen->Draw();
        }
        _screen->JoinUploaders();
        _screen->Update(0.016f);
    });
    if (work.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
    {
        ADD_FAILURE() << "screen and Lua locks deadlocked";
        // A normal return would block in the future's destructor, which waits for the stuck
        // thread.
        std::_Exit(1);
    }
    work.get();
    EXPECT_EQ(120, InitCount());
    EXPECT_FALSE(_screen->isLocked());
    EXPECT_TRUE(_boxes.boxes.empty());
}
