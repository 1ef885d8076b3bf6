/*
 * Loads layer files through a GUIManager and drives layers by hand, then checks what widgets,
 * scripts and resource groups were told and in which order. The fixture registers a factory
 * function for "TestWidget", so widgets built from XML write into the same log as widgets a test
 * creates itself. Lua handlers leave their traces in a Lua table that the fixture reads back. The
 * log pointer, message box sink, working folder and resource group recorder are shared by the
 * process, so SetUp sets each one before a test uses it.
 */
#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "gui/Layer.h"
#include "gui/Services.h"
#include "gui/WidgetFactory.h"
#include "GuiTestHelpers.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
// The factory takes a plain function pointer, which cannot carry a fixture, so the current test's
// log reaches CreateTestWidget through this global. It is null outside a running test.
std::vector<std::string>* widgetLog = nullptr;

GUI::Widget* CreateTestWidget(const TiXmlElement* element)
{
    GuiTest::RecordingWidget* widget = new GuiTest::RecordingWidget(WidgetFactory::ElementName(element), element);
    widget->SetLog(widgetLog);
    return widget;
}

class LayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GuiTest::EnsureLua();
        Platform::SetMessageBoxSink(&_boxes);
        WidgetFactory::Register("TestWidget", &CreateTestWidget);
        widgetLog = &_log;
        // Layer files name their scripts relative to the data folder.
        _previousFolder = GetCurrentDirectoryUtf8();
        SetCurrentDir(TestSupport::FixturePath("gui"));
        // The recorder outlives a single test, and LayerFileFixture compares its whole call list,
        // so earlier entries must go first.
        GUI::GetNullResourceGroups().Clear();
        _manager.reset(new Core::GUIManager);
    }
    void TearDown() override
    {
        // The manager goes first, while the log its widgets write to and the data folder are still
        // in place.
        _manager.reset();
        SetCurrentDir(_previousFolder);
        widgetLog = nullptr;
        Platform::SetMessageBoxSink(nullptr);
    }

    // Lua joins the table into one comma-separated global string and this splits it again. An
    // entry must therefore hold no comma itself; an empty table gives an empty vector.
    std::vector<std::string> HandlerCalls()
    {
        std::vector<std::string> calls;
        LuaDoString("handlerCallsText = table.concat(layerHandlerCalls, ',')");
        std::string text = luabind::object_cast<std::string>(GuiTest::Global("handlerCallsText"));
        std::stringstream stream(text);
        std::string item;
        while (std::getline(stream, item, ','))
        {
            calls.push_back(item);
        }
        return calls;
    }

    GuiTest::RecordingBoxSink _boxes;
    std::vector<std::string> _log;
    std::unique_ptr<Core::GUIManager> _manager;
    std::string _previousFolder;
};
} // namespace

TEST_F(LayerTest, LayerFileFixture)
{
    // Starting the global at 0 makes the expected count of 1 belong to this load.
    LuaDoString("includeRuns = 0");
    TestSupport::LogCapture log;
    int ticks = 0;
    // The callback holds a reference to a local variable, so the manager must not load anything
    // after this test body has ended.
    _manager->SetLoadScreenTick([&ticks] { ++ticks; });
    _manager->LoadLayers(TestSupport::FixturePath("gui/layers.xml"));

    EXPECT_TRUE(log.Contains("Loading ", Log::LEVEL_INFO));
    EXPECT_EQ(1, luabind::object_cast<int>(GuiTest::Global("includeRuns")));
    EXPECT_EQ(4, ticks);
    EXPECT_EQ(1u, log.Count("Layer Menu is already loaded!", Log::LEVEL_ERROR));
    EXPECT_EQ(0u, log.Count("Alternative layer"));

    Layer* menu = _manager->getLayer("Menu");
    ASSERT_NE(nullptr, menu);
    EXPECT_TRUE(_manager->isLayerLoaded("Menu"));
    EXPECT_EQ("Menu", menu->getName());
    EXPECT_TRUE(menu->IsInputTransparent());
    EXPECT_FLOAT_EQ(90.0f, menu->angleZ);
    EXPECT_FLOAT_EQ(10.0f, menu->position.x);
    EXPECT_EQ((std::vector<std::string>{"A", "B", "C"}), menu->GetGroups());
    // The first layer stayed: the duplicate's widget is gone.
    EXPECT_FALSE(menu->IsWidgetExists("duplicate"));

    // Nested controls: reading order, parents, the first name kept, the unknown class skipped.
    ASSERT_EQ(4u, menu->GetWidgets().size());
    GUI::Widget* panel = menu->getWidget("panel");
    GUI::Widget* button = menu->getWidget("button");
    ASSERT_NE(nullptr, panel);
    ASSERT_NE(nullptr, button);
    EXPECT_EQ(panel, menu->GetFirstWidget());
    EXPECT_EQ(menu->GetWidgets()[1], button);
    EXPECT_EQ(panel, button->GetParent());
    EXPECT_EQ("panel", button->GetParentName());
    EXPECT_EQ("Menu", button->GetLayerName());
    EXPECT_EQ(panel, menu->getWidget("panel"));
    EXPECT_NE(panel, menu->GetWidgets()[2]);
    EXPECT_FALSE(menu->IsWidgetExists("skipped"));
    EXPECT_FALSE(menu->IsWidgetExists("insideSkipped"));

    // The alternative layer only through getLayerAlt with true.
    Layer* alternative = _manager->getLayerAlt("Menu", true);
    ASSERT_NE(nullptr, alternative);
    EXPECT_TRUE(alternative->IsWidgetExists("alternativeWidget"));
    EXPECT_EQ(menu, _manager->getLayerAlt("Menu", false));
    EXPECT_EQ(nullptr, _manager->getLayer("Missing"));
    EXPECT_TRUE(log.Contains("Layer Missing not found!", Log::LEVEL_ERROR));

    // The "Script" handler and the message order of init and deinit.
    _log.clear();
    menu->Init();
    menu->AcceptMessage(Message("Custom", "data"));
    menu->Deinit();
    EXPECT_EQ((std::vector<std::string>{"Layer:Init", "Custom:data", "Layer:Deinit"}), HandlerCalls());
    // Four widgets times LayerInit and LayerDeinit give the lower bound of 8. The check is fatal
    // because front() and back() need a non-empty vector.
    ASSERT_GE(_log.size(), 8u);
    EXPECT_EQ("panel msg Layer LayerInit", _log.front());
    // The last widget has an empty name, hence the leading space.
    EXPECT_EQ(" msg Layer LayerDeinit", _log.back());
    // Groups are released in the order they were uploaded, not in reverse.
    EXPECT_EQ((std::vector<std::string>{"upload A", "upload B", "upload C", "release A", "release B", "release C"}),
              GUI::GetNullResourceGroups().Calls());

    // A "Handler" layer calls no script.
    Layer* quiet = _manager->getLayer("Quiet");
    ASSERT_NE(nullptr, quiet);
    ASSERT_NE(nullptr, quiet->GetHandler());
    quiet->AcceptMessage(Message("Custom", "quiet"));
    // The three calls are those of the Menu layer above; the message to the quiet layer added
    // none.
    EXPECT_EQ(3u, HandlerCalls().size());
    EXPECT_TRUE(_boxes.boxes.empty());
}

TEST_F(LayerTest, RotatedLayerMapsClicks)
{
    Layer layer;
    layer.angleZ = 90.0f;
    layer.position = math::Vector3(10.0f, 20.0f, 0.0f);
    // The turn is about (512, 384). The click lies 100 above that point, the offset (0, -100)
    // turns into (-100, 0), which gives (412, 384), and the layer's position is subtracted last.
    EXPECT_EQ(IPoint(412 - 10, 384 - 20), layer.ToLayerSpace(IPoint(512, 284)));
    layer.angleZ = 0.0f;
    layer.scale = 2.0f;
    // Scale plays no part in the mapping: (100, 100) minus (10, 20) is (90, 80) although the scale
    // is 2.
    EXPECT_EQ(IPoint(90, 80), layer.ToLayerSpace(IPoint(100, 100)));
}

TEST_F(LayerTest, InputAndFlags)
{
    Layer layer;
    GuiTest::RecordingWidget* below = new GuiTest::RecordingWidget("below", &_log, IRect(0, 0, 100, 100));
    GuiTest::RecordingWidget* above = new GuiTest::RecordingWidget("above", &_log, IRect(0, 0, 100, 100));
    layer.AddWidget(below);
    layer.AddWidget(above);
    // Both widgets cover the point. The press goes to the one added last, and since it takes the
    // press, the one below hears nothing. Keys travel the other way, from the first added to the
    // last, and reach both.
    EXPECT_TRUE(layer.MouseDown(IPoint(5, 5)));
    EXPECT_EQ((std::vector<std::string>{"above down 5 5 taken"}), _log);
    _log.clear();
    layer.KeyPress(-27);
    EXPECT_EQ((std::vector<std::string>{"below msg KeyPress -27", "above msg KeyPress -27"}), _log);

    _log.clear();
    // Disabling input silences mouse and keys, while updating and drawing go on from the bottom
    // widget to the top one.
    layer.SetFlags(Layer::DISABLE_INPUT);
    EXPECT_FALSE(layer.MouseDown(IPoint(5, 5)));
    layer.KeyPress(65);
    layer.Update(0.1f);
    layer.Draw();
    EXPECT_EQ((std::vector<std::string>{"below update", "above update", "below draw", "above draw"}), _log);
    _log.clear();
    // SetFlags replaces the earlier flags instead of adding to them: DISABLE_INPUT is gone, so the
    // mouse move arrives again. A move is passed on from top to bottom and does not stop at the
    // first widget.
    layer.SetFlags(Layer::DISABLE_UPDATE | Layer::DISABLE_DRAW);
    layer.Update(0.1f);
    layer.Draw();
    layer.MouseMove(IPoint(1, 1));
    EXPECT_EQ((std::vector<std::string>{"above move 1 1", "below move 1 1"}), _log);
}

TEST_F(LayerTest, FailingIncludeIsReportedAndLoadingGoesOn)
{
    TestSupport::TempDir dir;
    // One script raises an error halfway and the other does not exist. The layer stands after
    // both, so finding it loaded proves that neither failure ended the reading of the file.
    const std::string path = dir.Write("failing.xml", "<Root><include>failing_include.lua</include>"
                                                      "<include>missing_include.lua</include>"
                                                      "<Layer name='AfterFailure'/></Root>");
    TestSupport::LogCapture log;
    _manager->LoadLayers(path);
    EXPECT_TRUE(log.Contains("include failed: half loaded", Log::LEVEL_FATAL)) << log.All();
    EXPECT_TRUE(log.Contains("Lua compile error: missing_include.lua", Log::LEVEL_DEBUG)) << log.All();
    EXPECT_TRUE(_manager->isLayerLoaded("AfterFailure"));
    // What the script set before its error stays set; a failed include is not rolled back.
    EXPECT_TRUE(luabind::object_cast<bool>(GuiTest::Global("beforeFailure")));
    EXPECT_FALSE(_boxes.boxes.empty());
}
