#include "gui/ScreenImpl.h"

#include "Core/Log.h"
#include "Core/MessageManager.h"
#include "GuiTestHelpers.h"
#include "gui/EffectHolder.h"
#include "gui/Layer.h"
#include "gui/Services.h"
#include "gui/WidgetFactory.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <algorithm>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <sstream>

namespace
{
// Handlers are created without arguments and reach the log through this pointer. It is null
// outside a running test, and Call then records nothing.
std::vector<std::string>* screenLog = nullptr;

// A layer handler that records "<layer> <data>" into the shared log.
class RecordingHandler final : public MessageFunc
{
  public:
    // Init and Deinit arrive here like any other message, giving lines such as "C Init". A message
    // without data leaves the layer name and a trailing space, which MessageRouting expects as
    // "Debug ".
    int Call(Message& message) override
    {
        if (screenLog)
        {
            screenLog->push_back(layer->getName() + " " + message.getData());
        }
        return 0;
    }
};

// Factory callback for the ScreenWidget elements of LayerFile. Since it builds a RecordingWidget
// for each of them, the static_casts on GetFirstWidget in the tests are valid.
GUI::Widget* CreateScreenWidget(const TiXmlElement* element)
{
    return new GuiTest::RecordingWidget(WidgetFactory::ElementName(element), element);
}

std::string LayerFile()
{
    // Layer A gets the resource group GA and one widget Aw at 0, 0 with a size of 100 by 100. A
    // press at 50, 50 therefore hits a widget and one at 500, 500 misses it. Hud alone lets input
    // through.
    std::string text = "<Layers>";
    for (const char* name : {"A", "B", "C", "D", "Shop", "Hud", "Debug", "Async1", "Async2"})
    {
        const std::string layerName = name;
        text += "<Layer name='" + layerName + "'" + (layerName == "Hud" ? " inputTransparent='true'" : "") +
                "><Resource><group>G" + layerName + "</group></Resource><Controls><ScreenWidget name='" + layerName +
                "w'><position x='0' y='0' width='100' height='100'/></ScreenWidget></Controls></Layer>";
    }
    return text + "</Layers>";
}

class ScreenImplTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GuiTest::EnsureLua();
        Platform::SetMessageBoxSink(&_boxes);
        Render::device = &_device;
        // The widget type has to be registered before LoadLayers reads a file that uses it.
        WidgetFactory::Register("ScreenWidget", &CreateScreenWidget);
        screenLog = &_log;
        GUI::GetNullResourceGroups().Clear();
        Core::GetMessageManager().ClearAll();
        const std::string path = _dir.Write("screen.xml", LayerFile());
        _manager = &Core::GetGUIManager();
        // The manager outlives a single test, so layers from an earlier one are dropped before the
        // same names are loaded again.
        _manager->ClearLayers();
        _manager->LoadLayers(path);
        for (const char* name : {"A", "B", "C", "D", "Shop", "Hud", "Debug", "Async1", "Async2"})
        {
            Layer* layer = _manager->getLayer(name);
            layer->SetHandler(boost::make_shared<RecordingHandler>());
            static_cast<GuiTest::RecordingWidget*>(layer->GetFirstWidget())->SetLog(&_log);
        }
        // Created last, so the screen starts with an empty stack while the layers are already
        // loaded and have their recorders.
        _screen.reset(new Core::ScreenImpl);
    }
    // The layer and its first widget drawn as they stand again: opaque, unscaled, unmoved, shown,
    // covering nothing.
    static void DrawnAsItStands(Layer& layer, GuiTest::RecordingWidget& widget)
    {
        // Needed between cases of a table: the next case gets a new screen but the same Layer and
        // widget objects, and would otherwise inherit the change made here.
        layer.color.alpha = 255;
        layer.scale = 1.0f;
        layer.position = math::Vector3();
        layer.angleZ = 0.0f;
        layer.SetFlags(Layer::ENABLE_ALL);
        widget.setVisible(true);
        widget.setColor(Color());
        widget.SetCoveringScreen(false);
        widget.SetFirstDrawCoveringWindow(false);
    }
    // The screen goes first, while the layers it refers to still exist. The global pointers to the
    // log, the device and the box sink are reset here because they point at fixture members that
    // are destroyed right afterwards.
    void TearDown() override
    {
        _screen.reset();
        _manager->ClearLayers();
        screenLog = nullptr;
        Render::device = nullptr;
        Platform::SetMessageBoxSink(nullptr);
        Core::GetMessageManager().ClearAll();
    }

    // Names are joined from the bottom to the top without a separator: "ABC" means that C is the
    // top layer.
    std::string Stack()
    {
        std::string text;
        for (Layer* layer : _screen->GetLayers())
        {
            text += layer->getName();
        }
        return text;
    }
    // Pushes one layer per character, so it serves the one-letter layers only; an empty string
    // leaves the stack empty.
    void Push(const std::string& names)
    {
        for (char name : names)
        {
            _screen->pushLayer(std::string(1, name));
        }
    }
    std::vector<std::string> HandlerLines()
    {
        std::vector<std::string> lines;
        for (const std::string& line : _log)
        {
            // Handlers and widgets share the log, so the widget lines are filtered out by their
            // verbs. The match is on text: handler data beginning with one of these words would
            // vanish too, so messages in the tests carry other data, such as "fish" or "top".
            if (line.find(" msg ") == std::string::npos && line.find(" update") == std::string::npos &&
                line.find(" draw") == std::string::npos && line.find(" move") == std::string::npos &&
                line.find(" down") == std::string::npos && line.find(" up") == std::string::npos)
            {
                lines.push_back(line);
            }
        }
        return lines;
    }

    GuiTest::RecordingBoxSink _boxes;
    TestSupport::RecordingRenderDevice _device;
    TestSupport::TempDir _dir;
    std::vector<std::string> _log;
    Core::GUIManager* _manager = nullptr;
    // Held by pointer so that a test can replace the screen halfway and start without any memory
    // of earlier frames.
    std::unique_ptr<Core::ScreenImpl> _screen;
};
} // namespace

TEST_F(ScreenImplTest, StackOperations)
{
    // An empty messages list is a check in itself: the operation may only reorder layers and must
    // neither initialise nor deinitialise one.
    struct Case
    {
        const char* name;
        const char* start;
        std::function<void(Core::ScreenImpl&)> operation;
        const char* stack;
        std::vector<std::string> messages;
    };
    // "Before" means below and "after" means above. For pushLayerBefore("C", "A") on ABC, C is
    // taken out, leaving AB, and put under A, giving CAB. The order of the Deinit lines matters as
    // well: popBackgroundUntilLayer works upwards from the bottom, Clear downwards from the top.
    const std::vector<Case> cases = {
        {"push moves an existing layer without init", "ABC", [](Core::ScreenImpl& s) { s.pushLayer("A"); }, "BCA", {}},
        {"push of a new layer inits it", "AB", [](Core::ScreenImpl& s) { s.pushLayer("C"); }, "ABC", {"C Init"}},
        {"pop deinits the top", "AB", [](Core::ScreenImpl& s) { s.popLayer(); }, "A", {"B Deinit"}},
        {"pop on empty stack", "", [](Core::ScreenImpl& s) { s.popLayer(); }, "", {}},
        {"pushLayerBefore moves", "ABC", [](Core::ScreenImpl& s) { s.pushLayerBefore("C", "A"); }, "CAB", {}},
        {"pushLayerAfter inits a new layer", "ABC", [](Core::ScreenImpl& s) { s.pushLayerAfter("D", "B"); }, "ABDC",
         {"D Init"}},
        {"pushLayerAfter of an absent other goes on top", "AB",
         [](Core::ScreenImpl& s) { s.pushLayerAfter("A", "Shop"); }, "BA", {}},
        {"popBackgroundUntilLayer", "ABCD", [](Core::ScreenImpl& s) { s.popBackgroundUntilLayer("C"); }, "CD",
         {"A Deinit", "B Deinit"}},
        {"popBackgroundUntilLayer of an absent layer empties", "AB",
         [](Core::ScreenImpl& s) { s.popBackgroundUntilLayer("D"); }, "", {"A Deinit", "B Deinit"}},
        {"RemoveLayer", "ABC", [](Core::ScreenImpl& s) { s.RemoveLayer("B"); }, "AC", {"B Deinit"}},
        {"RemoveLayer of an absent name", "AB", [](Core::ScreenImpl& s) { s.RemoveLayer("C"); }, "AB", {}},
        {"Clear from the top", "ABC", [](Core::ScreenImpl& s) { s.Clear(); }, "", {"C Deinit", "B Deinit", "A Deinit"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _screen->Clear();
        Push(c.start);
        // Drops the Deinit lines of the previous case's layers and the Init lines of the starting
        // stack, leaving just what the operation sends.
        _log.clear();
        c.operation(*_screen);
        EXPECT_EQ(c.stack, Stack());
        EXPECT_EQ(c.messages, HandlerLines());
    }
}

// An other layer that is not loaded is named in the log; one loaded but off the stack is not.
// Either way the layer goes on top.
TEST_F(ScreenImplTest, PushingNextToALayerThatIsNotLoadedLogsIt)
{
    struct Case
    {
        const char* name;
        std::function<void(Core::ScreenImpl&)> operation;
        bool logged;
    };
    const Case cases[] = {
        {"before, not loaded", [](Core::ScreenImpl& s) { s.pushLayerBefore("A", "Nowhere"); }, true},
        {"after, not loaded", [](Core::ScreenImpl& s) { s.pushLayerAfter("A", "Nowhere"); }, true},
        {"before, loaded, not shown", [](Core::ScreenImpl& s) { s.pushLayerBefore("A", "Shop"); }, false},
        {"after, loaded, not shown", [](Core::ScreenImpl& s) { s.pushLayerAfter("A", "Shop"); }, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _screen->Clear();
        Push("AB");
        // A new capture for each case, begun after the stack is built, so the count covers this
        // one operation.
        TestSupport::LogCapture log;
        c.operation(*_screen);
        // A is lifted out of AB and, with no neighbour on the stack to go next to, lands above B.
        EXPECT_EQ("BA", Stack());
        EXPECT_EQ(c.logged ? 1u : 0u, log.Count("Layer Nowhere not found!", Log::LEVEL_ERROR)) << log.All();
        EXPECT_EQ(0u, log.Count("Layer Shop not found!")) << log.All();
    }
}

TEST_F(ScreenImplTest, QueriesAndSnapshots)
{
    // Asking an empty stack is allowed and gives an empty name or a null layer.
    EXPECT_EQ("", _screen->getMainLayerName());
    EXPECT_EQ(nullptr, _screen->GetSecondLayer());
    Push("ABC");
    EXPECT_EQ("C", _screen->getMainLayerName());
    EXPECT_EQ("B", _screen->GetSecondLayer()->getName());
    // "Next to" is the layer directly below: A for B, and an empty name for the bottom layer.
    EXPECT_EQ("A", _screen->GetLayerNameNextTo("B"));
    EXPECT_EQ("", _screen->GetLayerNameNextTo("A"));
    EXPECT_EQ(3, _screen->getLayersCount());
    EXPECT_TRUE(_screen->isLayerOnScreen("B"));
    EXPECT_FALSE(_screen->isLayerOnScreen("D"));

    // The screen asks the script for a fade count when it stores a snapshot and hands the same
    // number back when it loads one, so restored must end up as 4.
    LuaDoString("fadeScreens = 4; restored = nil\n"
                "function GetFadeScreensNumber() return fadeScreens end\n"
                "function SetFadeScreensNumber(n) restored = n end");
    _screen->StoreSnapShot();
    _screen->popLayer();
    _screen->pushLayer("D");
    // The stack is now ABD. Clearing after the pop and the push leaves the log to LoadSnapShot
    // alone, which swaps the stack back to ABC without sending C an Init or D a Deinit.
    _log.clear();
    _screen->LoadSnapShot();
    EXPECT_EQ("ABC", Stack());
    EXPECT_TRUE(HandlerLines().empty());
    EXPECT_EQ(4, luabind::object_cast<int>(GuiTest::Global("restored")));
}

TEST_F(ScreenImplTest, InputRouting)
{
    Push("AB");
    _screen->setDebugLayer("Debug");
    _log.clear();
    // An opaque top layer shields the one below, even when nothing takes the press.
    _screen->MouseDown(IPoint(500, 500));
    // The point lies outside the widgets, hence no "taken". The debug layer is not part of the
    // stack and receives the press after it, whether or not something took it.
    EXPECT_EQ((std::vector<std::string>{"Bw down 500 500", "Debugw down 500 500"}), _log);

    // An input-transparent top layer lets the press through unless a widget of it takes it.
    _screen->pushLayer("Hud");
    _log.clear();
    _screen->MouseDown(IPoint(500, 500));
    EXPECT_EQ((std::vector<std::string>{"Hudw down 500 500", "Bw down 500 500", "Debugw down 500 500"}), _log);
    _log.clear();
    _screen->MouseDown(IPoint(50, 50));
    // Hudw takes the press, which keeps it from B, yet the debug layer still gets its own.
    EXPECT_EQ((std::vector<std::string>{"Hudw down 50 50 taken", "Debugw down 50 50 taken"}), _log);
    _log.clear();
    _screen->MouseMove(IPoint(60, 60));
    // Moves are not consumed: at 60, 60 the pointer is over Hudw and Bw still hears of it. A hears
    // nothing, because B is opaque to input.
    EXPECT_EQ((std::vector<std::string>{"Hudw move 60 60", "Bw move 60 60", "Debugw move 60 60"}), _log);

    EXPECT_TRUE(_screen->isLayerAccessible("Hud"));
    EXPECT_TRUE(_screen->isLayerAccessible("B"));
    EXPECT_FALSE(_screen->isLayerAccessible("A"));
    // The walk stops at the opaque layer B before it could reach the debug layer.
    EXPECT_FALSE(_screen->isLayerAccessible("Debug"));

    // While a transition is pending presses and keys are dropped, moves still arrive.
    _screen->appendLayer("C", "", 0x80);
    // No Update has run since appendLayer, so the transition is still pending and the screen stays
    // locked for the rest of the test.
    EXPECT_TRUE(_screen->isLocked());
    EXPECT_FALSE(_screen->isLayerAccessible("Hud"));
    // A non-zero start makes the later zero meaningful: a press that is dropped by the lock still
    // counts as activity and resets the timer.
    _screen->ResetInactivityTime(5.0f);
    _log.clear();
    _screen->MouseDown(IPoint(50, 50));
    _screen->KeyPress(65);
    EXPECT_TRUE(_log.empty());
    EXPECT_FLOAT_EQ(0.0f, _screen->GetInactivityTime());
    _screen->MouseMove(IPoint(1, 1));
    EXPECT_FALSE(_log.empty());
}

// The second press of a double click goes where the first went: to the same layer while it stands,
// to nothing once the first press took that layer off the screen (a popup it closed), and the
// usual way when nothing took the first.
TEST_F(ScreenImplTest, ADoubleClickBelongsToTheLayerThatTookItsFirstPress)
{
    Push("AB");
    _log.clear();
    _screen->MouseDown(IPoint(50, 50));
    _screen->MouseDoubleClick(IPoint(50, 50));
    // Both presses land on B, the layer that took the first one.
    EXPECT_EQ((std::vector<std::string>{"Bw down 50 50 taken", "Bw double 50 50"}), _log);

    _screen->MouseDown(IPoint(50, 50));
    _screen->popLayer();
    // B has taken a press and then left the stack. The log is cleared before the double click, so
    // the single line expected below shows that the double click reached nobody, not even A under
    // the pointer, while the ordinary press after it reaches A.
    _log.clear();
    _screen->MouseDoubleClick(IPoint(50, 50));
    _screen->MouseDown(IPoint(50, 50));
    EXPECT_EQ((std::vector<std::string>{"Aw down 50 50 taken"}), _log);

    // This press misses Aw, so no layer owns it and the double click that follows is routed from
    // the top of the stack.
    _screen->MouseDown(IPoint(500, 500));
    _log.clear();
    _screen->MouseDoubleClick(IPoint(500, 500));
    EXPECT_EQ((std::vector<std::string>{"Aw double 500 500"}), _log);
}

TEST_F(ScreenImplTest, MessageRouting)
{
    Push("AB");
    _screen->setDebugLayer("Debug");
    LuaDoString("boughtWith = nil; function OnBuy(m) boughtWith = m:getData() end");
    _log.clear();
    // Messages wait in the manager until the screen's Update delivers them, so they can be queued
    // here in one go.
    Core::GetMessageManager().putMessage(Message("Buy", "fish").To("Shop"));
    Core::GetMessageManager().putMessage(Message("lua:OnBuy", "coins"));
    Core::GetMessageManager().putMessage(Message("Plain", "top"));
    Core::GetMessageManager().putMessage(Message("To", "nowhere").To("Missing"));
    TestSupport::LogCapture log;
    // No time needs to pass for delivery; a zero step is enough.
    _screen->Update(0.0f);
    // Shop gets its message although it is not on the stack. The "lua:" message runs the script
    // function instead of going to the top layer B, the plain one goes to B, and the one for an
    // unknown layer reaches no layer but the debug one, which sees a copy of all four.
    EXPECT_EQ((std::vector<std::string>{"Shop fish", "Debug fish", "Debug coins", "B top", "Debug top",
                                        "Debug nowhere"}),
              HandlerLines());
    EXPECT_EQ("coins", luabind::object_cast<std::string>(GuiTest::Global("boughtWith")));
    EXPECT_TRUE(log.Contains("Layer Missing not found!", Log::LEVEL_ERROR));

    // A failing "lua:" function is reported and delivery goes on.
    Core::GetMessageManager().putMessage(Message("lua:NoSuchFunction"));
    Core::GetMessageManager().putMessage(Message("After", "error"));
    _log.clear();
    _screen->Update(0.0f);
    EXPECT_TRUE(log.Contains("LUA: Error in call NoSuchFunction: ", Log::LEVEL_DEBUG));
    // The failed "lua:" message has no data, which gives the bare "Debug " line. B receives just
    // the message queued after it.
    EXPECT_EQ((std::vector<std::string>{"Debug ", "B error", "Debug error"}), HandlerLines());

    // Nothing is delivered while the application loads.
    GUI::SetApplicationLoading(true);
    Core::GetMessageManager().putMessage(Message("Later", "x"));
    _log.clear();
    _screen->Update(0.0f);
    EXPECT_TRUE(HandlerLines().empty());
    GUI::SetApplicationLoading(false);
    // The message was held back and not discarded, so the first update after loading delivers it.
    _screen->Update(0.0f);
    EXPECT_EQ((std::vector<std::string>{"B x", "Debug x"}), HandlerLines());
}

TEST_F(ScreenImplTest, TransitionLooks)
{
    struct Case
    {
        int flags;
        int kind;
        float progress;
        Core::TransitionLook look;
    };
    // Builds an expected look in one expression, so that each table row stays on a line.
    auto look = [](bool fades, float alpha, float scale, float angle, bool slides, float x, float y) {
        Core::TransitionLook l;
        l.fades = fades;
        l.alpha = alpha;
        l.scale = scale;
        l.angle = angle;
        l.slides = slides;
        l.offsetX = x;
        l.offsetY = y;
        return l;
    };
    // Offsets shrink as progress grows: for 0xA0 at 0.25 three quarters of the height are left,
    // 768 * 0.75 = 576. The same progress gives alpha 0.25 for kind 0 and 1 - 0.25 = 0.75 for kind
    // 2, so that kind fades the other way.
    const Case cases[] = {
        {0, 0, 0.5f, look(false, 1, 1, 0, false, 0, 0)},
        {0x80, 0, 0.25f, look(true, 0.25f, 1, 0, false, 0, 0)},
        {0x80, 2, 0.25f, look(true, 0.75f, 1, 0, false, 0, 0)},
        {0xA0, 0, 0.25f, look(true, 0.25f, 1, 0, true, 0, 768 * 0.75f)},
        {0xA6, 0, 0.25f, look(true, 0.25f, 1, 0, true, -1024 * 0.75f, 0)},
        {0x45, 0, 0.5f, look(false, 1, 0.75f, 180.0f, false, 0, 0)},
        {0x40, 0, 0.25f, look(false, 1, 1.75f, 0, false, 0, 0)},
        {0x42, 0, 0.5f, look(false, 1, 2.0f, 0, false, 0, 0)},
        {0x43, 0, 0.0f, look(false, 1, 0.3f, 0, false, 0, 0)},
        {0x23, 0, 0.5f, look(false, 1, 1, 0, true, 512, -384)},
    };
    for (const Case& c : cases)
    {
        // Shows the flags of a failing row, printed as a decimal number.
        SCOPED_TRACE(c.flags);
        const Core::TransitionLook got = Core::ComputeTransitionLook(c.flags, c.kind, c.progress, 1024, 768);
        EXPECT_EQ(c.look.fades, got.fades);
        EXPECT_FLOAT_EQ(c.look.alpha, got.alpha);
        EXPECT_FLOAT_EQ(c.look.scale, got.scale);
        EXPECT_FLOAT_EQ(c.look.angle, got.angle);
        EXPECT_EQ(c.look.slides, got.slides);
        EXPECT_FLOAT_EQ(c.look.offsetX, got.offsetX);
        EXPECT_FLOAT_EQ(c.look.offsetY, got.offsetY);
    }
    // Elastic easing swings the zoom around 1 before it settles.
    float smallest = 10.0f;
    // Samples progress from 0.50 to 0.99. One value below 1 is enough to show the overshoot.
    for (int i = 50; i < 100; ++i)
    {
        smallest = std::min(smallest, Core::ComputeTransitionLook(0x640, 0, i / 100.0f, 1024, 768).scale);
    }
    EXPECT_LT(smallest, 1.0f);
}

TEST_F(ScreenImplTest, TransitionTiming)
{
    struct Case
    {
        int flags;
        int updatesToEnd;
    };
    // With steps of 0.1001, five updates add up to 0.5005 and ten to 1.001. So 0x80 must end after
    // more than 0.4004 and by 0.5005, 0x180 after more than 0.9009 and by 1.001, and flags 0 on
    // the first update.
    const Case cases[] = {{0, 1}, {0x80, 5}, {0x180, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.flags);
        _screen->Clear();
        Push("A");
        LuaDoString("doneCount = 0");
        _screen->fadeToLayer("B", "doneCount = doneCount + 1", c.flags);
        int updates = 0;
        // The limit of 100 turns a transition that never ends into a wrong count instead of a
        // hanging test.
        while (_screen->isLocked() && updates < 100)
        {
            // The old stack stays in place until the transition ends; B takes over only in the
            // last update.
            EXPECT_EQ("A", Stack());
            // Slightly more than 0.1, so that rounding in the summed time cannot leave the last
            // step just short of the end and cost another update.
            _screen->Update(0.1001f);
            ++updates;
        }
        EXPECT_EQ(c.updatesToEnd, updates);
        EXPECT_EQ("B", Stack());
        EXPECT_EQ(1, luabind::object_cast<int>(GuiTest::Global("doneCount")));
    }
}

TEST_F(ScreenImplTest, TransitionKinds)
{
    Push("AB");
    _log.clear();
    // Fading to a layer already on the stack: Init at the start, Deinit at the end.
    _screen->fadeToLayer("B", "", 0);
    EXPECT_EQ((std::vector<std::string>{"B Init"}), HandlerLines());
    _screen->Update(0.1f);
    // At the end the whole old stack is deinitialised from the top, B included, and B alone is put
    // back.
    EXPECT_EQ((std::vector<std::string>{"B Init", "B Deinit", "A Deinit"}), HandlerLines());
    EXPECT_EQ("B", Stack());

    _screen->appendLayer("C", "", 0);
    _screen->Update(0.1f);
    // Appending keeps what is there, unlike fading, which replaces it.
    EXPECT_EQ("BC", Stack());

    _log.clear();
    LuaDoString("eliminated = 0");
    // Three are asked for but only B and C exist, so the call takes those two. They leave the
    // stack at once, while their Deinit waits for the end of the transition.
    _screen->eliminateLayers(3, "eliminated = eliminated + 1", 0x80);
    EXPECT_EQ("", Stack());
    EXPECT_TRUE(HandlerLines().empty());
    // The outgoing layers are still drawn, faded, while the transition runs.
    _device.ClearRecord();
    _screen->Update(0.1f);
    _screen->Draw();
    EXPECT_GE(_device.Count("ScaleUniform"), 2u);
    // Together with the update above this makes 0.6, past the end of a 0x80 transition, which
    // TransitionTiming puts at no more than 0.5005.
    for (int i = 0; i < 5; ++i)
    {
        _screen->Update(0.1f);
    }
    EXPECT_EQ((std::vector<std::string>{"C Deinit", "B Deinit"}), HandlerLines());
    EXPECT_EQ(1, luabind::object_cast<int>(GuiTest::Global("eliminated")));

    // Nothing to eliminate: no record, onDone never runs.
    _screen->eliminateLayers(2, "eliminated = 100", 0);
    _screen->Update(0.1f);
    EXPECT_EQ(1, luabind::object_cast<int>(GuiTest::Global("eliminated")));
    EXPECT_FALSE(_screen->isLocked());
}

TEST_F(ScreenImplTest, DrawOrderAndBalance)
{
    Push("AB");
    _screen->setDebugLayer("Debug");
    // C is still on its way in and not yet on the stack, but must be drawn above B and below the
    // debug layer.
    _screen->appendLayer("C", "", 0xA0);
    _log.clear();
    _device.ClearRecord();
    _screen->Draw();
    std::vector<std::string> draws;
    for (const std::string& line : _log)
    {
        if (line.find(" draw") != std::string::npos)
        {
            draws.push_back(line);
        }
    }
    EXPECT_EQ((std::vector<std::string>{"Aw draw", "Bw draw", "Cw draw", "Debugw draw"}), draws);
    // Drawing has to leave the matrix and colour stacks as it found them, also with a transition
    // running; a leftover entry would affect the next frame.
    EXPECT_EQ(_device.Count("PushMatrix"), _device.Count("PopMatrix"));
    EXPECT_EQ(0u, GUI::ColorStackDepth());
}

namespace
{
// The widgets drawn in one frame, in order; the ones the frame passed by undrawn, as "(A)".
std::string DrawnIn(std::vector<std::string>& log, Core::ScreenImpl& screen)
{
    // Each call describes one frame only. Calling it also advances the screen's memory of which
    // layers were already drawn under a cover, so the number of calls matters.
    log.clear();
    screen.Draw();
    std::string drawn;
    for (const std::string& line : log)
        if (line.find(" draw") != std::string::npos)
            drawn += line.substr(0, line.find('w'));
        else if (line.find(" covered") != std::string::npos)
            drawn += "(" + line.substr(0, line.find('w')) + ")";
    return drawn;
}
} // namespace

TEST_F(ScreenImplTest, TheLayersUnderACoveringOneAreDrawnInTheirFirstFrameThereOnlyAndToldOfTheOthers)
{
    // C's widget covers the screen; what keeps its layer from covering it.
    struct Case
    {
        const char* name;
        std::function<void(Layer&, GuiTest::RecordingWidget&)> change;
        const char* laterFrame;
    };
    // Any single deviation is enough to stop the covering, even alpha 254 instead of 255. When C
    // is not drawn at all it hides nothing, so the later frame shows just AB.
    const Case cases[] = {
        {"as it stands", [](Layer&, GuiTest::RecordingWidget&) {}, "(A)(B)C"},
        {"layer see-through", [](Layer& l, GuiTest::RecordingWidget&) { l.color.alpha = 254; }, "ABC"},
        {"layer scaled", [](Layer& l, GuiTest::RecordingWidget&) { l.scale = 0.5f; }, "ABC"},
        {"layer moved", [](Layer& l, GuiTest::RecordingWidget&) { l.position.y = 10.0f; }, "ABC"},
        {"layer turned", [](Layer& l, GuiTest::RecordingWidget&) { l.angleZ = 5.0f; }, "ABC"},
        {"layer not drawn", [](Layer& l, GuiTest::RecordingWidget&) { l.SetFlags(Layer::DISABLE_DRAW); }, "AB"},
        {"widget hidden", [](Layer&, GuiTest::RecordingWidget& w) { w.setVisible(false); }, "AB"},
        {"widget see-through", [](Layer&, GuiTest::RecordingWidget& w) { w.setColor(Color(255, 255, 255, 200)); },
         "ABC"},
        {"widget not covering", [](Layer&, GuiTest::RecordingWidget& w) { w.SetCoveringScreen(false); }, "ABC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new screen has drawn nothing yet, so each case starts with a true first frame.
        _screen.reset(new Core::ScreenImpl);
        Layer& layer = *_manager->getLayer("C");
        auto& widget = *static_cast<GuiTest::RecordingWidget*>(layer.GetFirstWidget());
        widget.SetCoveringScreen(true);
        Push("ABC");
        c.change(layer, widget);
        // The first frame under a cover draws all layers in any case, so its result is ignored and
        // the second is compared.
        DrawnIn(_log, *_screen);
        EXPECT_EQ(c.laterFrame, DrawnIn(_log, *_screen));
        // Covered layers still update.
        _log.clear();
        _screen->Update(0.01f);
        EXPECT_NE(_log.end(), std::find(_log.begin(), _log.end(), "Aw update"));
        DrawnAsItStands(layer, widget);
    }
}

TEST_F(ScreenImplTest, TheFirstDrawCoversTheWindowOnlyFromTheBottomLayerDrawnAsItStands)
{
    // A's widget's first draw covers the window; what keeps the screen's from doing so.
    struct Case
    {
        const char* name;
        std::function<void(Layer&, GuiTest::RecordingWidget&)> change;
        bool isCovering;
    };
    // One deviation of A is again enough to say no. In the last row A itself is unchanged, but C
    // covers the screen.
    const Case cases[] = {
        {"as it stands", [](Layer&, GuiTest::RecordingWidget&) {}, true},
        {"layer see-through", [](Layer& l, GuiTest::RecordingWidget&) { l.color.alpha = 254; }, false},
        {"layer scaled", [](Layer& l, GuiTest::RecordingWidget&) { l.scale = 0.5f; }, false},
        {"layer moved", [](Layer& l, GuiTest::RecordingWidget&) { l.position.x = 1.0f; }, false},
        {"layer turned", [](Layer& l, GuiTest::RecordingWidget&) { l.angleZ = 5.0f; }, false},
        {"layer not drawn", [](Layer& l, GuiTest::RecordingWidget&) { l.SetFlags(Layer::DISABLE_DRAW); }, false},
        {"widget hidden", [](Layer&, GuiTest::RecordingWidget& w) { w.setVisible(false); }, false},
        {"widget see-through", [](Layer&, GuiTest::RecordingWidget& w) { w.setColor(Color(255, 255, 255, 200)); },
         false},
        {"widget not covering", [](Layer&, GuiTest::RecordingWidget& w) { w.SetFirstDrawCoveringWindow(false); },
         false},
        {"a layer above covering the screen",
         [this](Layer&, GuiTest::RecordingWidget&)
         { static_cast<GuiTest::RecordingWidget*>(_manager->getLayer("C")->GetFirstWidget())->SetCoveringScreen(true); },
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _screen.reset(new Core::ScreenImpl);
        Layer& layer = *_manager->getLayer("A");
        auto& widget = *static_cast<GuiTest::RecordingWidget*>(layer.GetFirstWidget());
        widget.SetFirstDrawCoveringWindow(true);
        Push("ABC");
        c.change(layer, widget);
        // The question is asked without drawing a frame first.
        EXPECT_EQ(c.isCovering, _screen->IsFirstDrawCoveringWindow());
        DrawnAsItStands(layer, widget);
        // The last row changes C, which DrawnAsItStands above does not touch since it was given A.
        static_cast<GuiTest::RecordingWidget*>(_manager->getLayer("C")->GetFirstWidget())->SetCoveringScreen(false);
    }
    // A covering widget above the bottom layer's is not drawn first.
    _screen.reset(new Core::ScreenImpl);
    // Here A, at the bottom, does not cover the window, so the flag on B's widget must not count.
    auto& upper = *static_cast<GuiTest::RecordingWidget*>(_manager->getLayer("B")->GetFirstWidget());
    upper.SetFirstDrawCoveringWindow(true);
    Push("AB");
    EXPECT_FALSE(_screen->IsFirstDrawCoveringWindow());
    upper.SetFirstDrawCoveringWindow(false);
    _screen.reset(new Core::ScreenImpl);
    // An empty stack has no bottom layer, so the answer is false.
    EXPECT_FALSE(_screen->IsFirstDrawCoveringWindow());
}

TEST_F(ScreenImplTest, ALayerNewlyUnderACoverIsDrawnOnceAndAllShowAgainWhenItGoes)
{
    auto& cover = *static_cast<GuiTest::RecordingWidget*>(_manager->getLayer("C")->GetFirstWidget());
    cover.SetCoveringScreen(true);
    Push("ABCD");
    // D lies above the cover C and is drawn in any case. A and B are drawn this once because it is
    // their first frame beneath it.
    EXPECT_EQ("ABCD", DrawnIn(_log, *_screen));
    EXPECT_EQ("(A)(B)CD", DrawnIn(_log, *_screen));
    // A widget the frame would not have drawn is not told either.
    _manager->getLayer("A")->GetFirstWidget()->setVisible(false);
    EXPECT_EQ("(B)CD", DrawnIn(_log, *_screen));
    _manager->getLayer("A")->GetFirstWidget()->setVisible(true);
    // Shop comes in under the cover: drawn in its first frame there, with the others beneath.
    _screen->pushLayerBefore("Shop", "C");
    // One newcomer is enough to have the whole covered group drawn again, A and B included, though
    // they were already skipped before.
    EXPECT_EQ("ABShopCD", DrawnIn(_log, *_screen));
    EXPECT_EQ("(A)(B)(Shop)CD", DrawnIn(_log, *_screen));
    // A covering layer above: C, newly under it, is drawn once with the rest, then only D.
    auto& top = *static_cast<GuiTest::RecordingWidget*>(_manager->getLayer("D")->GetFirstWidget());
    top.SetCoveringScreen(true);
    EXPECT_EQ("ABShopCD", DrawnIn(_log, *_screen));
    EXPECT_EQ("(A)(B)(Shop)(C)D", DrawnIn(_log, *_screen));
    top.SetCoveringScreen(false);
    _screen->RemoveLayer("C");
    // With C gone and D no longer covering, nothing hides the lower layers and they are drawn at
    // once.
    EXPECT_EQ("ABShopD", DrawnIn(_log, *_screen));
    cover.SetCoveringScreen(false);
}
