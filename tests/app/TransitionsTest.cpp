/*
 * Drives the screen transitions frame by frame against real layers, with a recording render device
 * in place of a display. A test pushes layers, builds a controller from a VariableSet, passes
 * frame times to Update and then looks at widget alpha, the layer stack and IsFinished. Script
 * handlers append their names to one Lua string, which shows whether and in which order they ran.
 * Layers, screen, Lua state and type registries are shared by the whole process, so the fixture
 * resets the layers, the screen and that string before each test.
 */
#include "Core/ControllerFactory.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "Core/VariableSet.h"
#include "frame/LoggingMessageBoxSink.h"
#include "app/GameFactories.h"
#include "app/LoadScreens.h"
#include "app/MyApplication.h"
#include "game/data/GameGlobals.h"
#include "game/services/ScriptCallsGame.h"
#include "game/services/TransitionControllers.h"
#include "gui/EngineWidgetRegistration.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "platform/MessageBox.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

namespace
{
// CrossFade and MultCrossFade look up 'Cross' and 'MoviePlayer' and their widgets by these fixed
// names, with no parameter for them. Layer A has a nested panel so that fading of children can be
// checked.
const char* const LAYERS =
    "<Layers>"
    "<Layer name='Cross'><Controls><Panel name='BlackScreen'/></Controls></Layer>"
    "<Layer name='A'><Controls><Panel name='w'><Controls><Panel name='c'/></Controls></Panel></Controls></Layer>"
    "<Layer name='B'><Controls><Panel name='b'/></Controls></Layer>"
    "<Layer name='C'><Controls><Panel name='c'/></Controls></Layer>"
    "<Layer name='MoviePlayer'><Controls><Panel name='MoviePlayerWidget'/></Controls></Layer>"
    "</Layers>";

class TransitionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come before LuaDoString, which needs the state.
        TestSupport::EnsureLuaState();
        Platform::SetMessageBoxSink(&_boxes);
        Render::device = &_device;
        // Registration goes before LoadLayers, because the layers are built from widget type names
        // such as Panel.
        RegisterEngineWidgets();
        RegisterGameTypes();
        Core::GetMessageManager().ClearAll();
        Core::GetGUIManager().ClearLayers();
        Core::GetGUIManager().LoadLayers(_dir.Write("layers.xml", LAYERS));
        Core::GetScreenImpl().Clear();
        // Emptying 'calls' here keeps one test's handlers out of the next one's record.
        // ResetFadeScreens is not passed as a parameter by any test; CrossFade calls it by that
        // name.
        LuaDoString("calls = '' function EndHandler() calls = calls .. 'end;' end "
                    "function CrossHandler() calls = calls .. 'cross;' end "
                    "function ResetFadeScreens() calls = calls .. 'reset;' end "
                    "function Broken() error('broken handler') end");
    }

    void TearDown() override
    {
        Core::GetScreenImpl().Clear();
        Core::GetGUIManager().ClearLayers();
        // The device and the message box sink are members of the fixture, so the global pointers
        // to them are dropped before those members are destroyed.
        Render::device = nullptr;
        Platform::SetMessageBoxSink(nullptr);
    }

    // The record reaches the test through the log, not through the return value, which is always
    // empty. A LogCapture must therefore exist before the call.
    static std::string Calls()
    {
        LuaDoString("WriteMessage('calls=' .. calls)");
        return "";
    }

    static Layer* LayerNamed(const std::string& name) { return Core::GetGUIManager().getLayer(name); }

    TestSupport::TempDir _dir;
    Core::LoggingMessageBoxSink _boxes;
    TestSupport::RecordingRenderDevice _device;
};

} // namespace

TEST_F(TransitionsTest, FaderFadesTheWidgetAndItsChildrenInHalfASecondThenPopsTheTopLayer)
{
    Core::ScreenImpl& screen = Core::GetScreenImpl();
    screen.pushLayer("B");
    screen.pushLayer("A");
    GUI::Widget* widget = LayerNamed("A")->getWidget("w");
    widget->setColor(Color(255, 255, 255, 255));
    VariableSet parameters;
    parameters.setWidget("Widget", widget);
    parameters.setColor("To", Color(0, 0, 0, 0));
    parameters.setBool("PopLayer", true);
    parameters.setString("EndHandler", "EndHandler");
    std::unique_ptr<IController> fader(Core::GetControllerFactory().Create("Fader", parameters));
    ASSERT_TRUE(fader);
    EXPECT_EQ("Fader varset", fader->name);
    // A frame draws the time reached so far and only then advances it. The first quarter second
    // still shows 255, the second shows the halfway colour, 127.
    fader->Update(0.25f);
    EXPECT_EQ(255, widget->getColor().alpha); // the first frame shows the start colour
    EXPECT_FALSE(fader->IsFinished());
    fader->Update(0.25f);
    EXPECT_NEAR(127, widget->getColor().alpha, 1);
    EXPECT_NEAR(127, widget->GetChildren()[0]->getColor().alpha, 1);
    // The closing work happens inside IsFinished: before it the alpha is about 127, after it the
    // target colour is set, the top layer popped and the end handler run.
    EXPECT_TRUE(fader->IsFinished());
    EXPECT_EQ(0, widget->getColor().alpha);
    EXPECT_EQ(0, widget->GetChildren()[0]->getColor().alpha);
    EXPECT_EQ(1, screen.getLayersCount());
    EXPECT_EQ("B", screen.getMainLayerName());
    TestSupport::LogCapture log;
    Calls();
    EXPECT_TRUE(log.Contains("calls=end;"));
}

TEST_F(TransitionsTest, FaderWithALayerNameRemovesThatLayerWherever)
{
    Core::ScreenImpl& screen = Core::GetScreenImpl();
    screen.pushLayer("A");
    screen.pushLayer("B");
    screen.pushLayer("C");
    VariableSet parameters;
    parameters.setBool("PopLayer", true);
    // A lies at the bottom of the stack. Naming it removes that layer instead of the top one, so C
    // stays on top.
    parameters.setString("Layer", "A");
    Fader fader(parameters);
    // No widget is given, so the fader acts as a plain timer; 0.6 s is past its half second.
    fader.Update(0.6f);
    EXPECT_TRUE(fader.IsFinished());
    EXPECT_EQ(2, screen.getLayersCount());
    EXPECT_FALSE(screen.isLayerOnScreen("A"));
    EXPECT_EQ("C", screen.getMainLayerName());
}

TEST_F(TransitionsTest, CrossFadeHoldsOneBlackFrameEvenAtALongFrameThenSwapsAndPopsCross)
{
    Core::ScreenImpl& screen = Core::GetScreenImpl();
    screen.pushLayer("C");
    VariableSet parameters;
    parameters.setString("Layer1", "A");
    parameters.setString("Layer2", "B");
    parameters.setString("CrossHandler", "CrossHandler");
    parameters.setString("EndHandler", "EndHandler");
    CrossFade fade(parameters);
    GUI::Widget* black = LayerNamed("Cross")->getWidget("BlackScreen");
    // The constructor already puts the black layer on top, fully transparent and with the old
    // layer still beneath it.
    EXPECT_EQ("Cross", screen.getMainLayerName());
    EXPECT_EQ(0, black->getColor().alpha);
    // The fade runs at t = 2 per second, so one second would cover all of it. The first frame is
    // stopped at full black all the same, so that the swap is hidden even when a frame is slow.
    fade.Update(1.0f);
    EXPECT_EQ(255, black->getColor().alpha);
    EXPECT_TRUE(screen.isLayerOnScreen("C")); // held black, not swapped yet
    EXPECT_FALSE(fade.IsFinished());
    fade.Update(1.0f);
    EXPECT_FALSE(screen.isLayerOnScreen("C"));
    EXPECT_TRUE(screen.isLayerOnScreen("A"));
    EXPECT_EQ("B", screen.getMainLayerName()); // "Cross" popped at t >= 2
    // Layer1 went on first and Layer2 above it, replacing everything that was on screen.
    EXPECT_EQ(2, screen.getLayersCount());
    EXPECT_TRUE(fade.IsFinished());
    TestSupport::LogCapture log;
    Calls();
    EXPECT_TRUE(log.Contains("calls=reset;cross;end;")) << log.All();
}

TEST_F(TransitionsTest, CrossFadeFadesToBlackAndBack)
{
    VariableSet parameters;
    parameters.setString("Layer1", "A");
    CrossFade fade(parameters);
    GUI::Widget* black = LayerNamed("Cross")->getWidget("BlackScreen");
    // A quarter second is t = 0.5, half way to black: 0.5 * 255 is about 127. Past t = 1 the alpha
    // falls again, so t = 1.5 gives the same value.
    fade.Update(0.25f);
    EXPECT_NEAR(127, black->getColor().alpha, 1);
    fade.Update(0.25f); // t = 1: held black
    EXPECT_EQ(255, black->getColor().alpha);
    fade.Update(0.25f); // swap, t = 1.5
    EXPECT_NEAR(127, black->getColor().alpha, 1);
    EXPECT_EQ("Cross", Core::GetScreenImpl().getMainLayerName());
    fade.Update(0.25f);
    EXPECT_TRUE(fade.IsFinished());
    EXPECT_EQ("A", Core::GetScreenImpl().getMainLayerName());
}

TEST_F(TransitionsTest, MultCrossFadeSwapsAtOnceAndFadesTheMovieOut)
{
    Core::GetScreenImpl().pushLayer("C");
    VariableSet parameters;
    parameters.setString("Layer1", "B");
    // The swap is done in the constructor: C is gone before the first Update, and B already lies
    // under the movie layer.
    MultCrossFade fade(parameters);
    EXPECT_EQ("MoviePlayer", Core::GetScreenImpl().getMainLayerName());
    EXPECT_FALSE(Core::GetScreenImpl().isLayerOnScreen("C"));
    GUI::Widget* movie = LayerNamed("MoviePlayer")->getWidget("MoviePlayerWidget");
    // This fade takes one second and includes the current frame's time, so half a second gives 127
    // at once.
    fade.Update(0.5f);
    EXPECT_NEAR(127, movie->getColor().alpha, 1);
    fade.Update(0.5f);
    EXPECT_TRUE(fade.IsFinished());
    EXPECT_EQ("B", Core::GetScreenImpl().getMainLayerName());
}

TEST_F(TransitionsTest, TimedBlockShowsItsLayerForItsLifeTime)
{
    VariableSet parameters;
    parameters.setString("Layer", "C");
    parameters.setFloat("LifeTime", 1.0f);
    TimedBlockController block(parameters);
    EXPECT_EQ("C", Core::GetScreenImpl().getMainLayerName());
    // 0.6 s is short of the life time of 1 s; the second step makes 1.2 s and ends it.
    block.Update(0.6f);
    EXPECT_FALSE(block.IsFinished());
    block.Update(0.6f);
    EXPECT_TRUE(block.IsFinished());
    EXPECT_EQ(0, Core::GetScreenImpl().getLayersCount());

    // Without a LifeTime the block does not run out, even after 100 s. The braces keep the line
    // from being read as a function declaration.
    TimedBlockController without{VariableSet()};
    without.Update(100.0f);
    EXPECT_FALSE(without.IsFinished());
}

TEST_F(TransitionsTest, AFailingHandlerIsReportedAndTheCallerGoesOn)
{
    TestSupport::LogCapture log;
    // The result is 0 for a handler that raises an error or does not exist, and 1 for one that
    // ran. Both failures are logged under the function's name.
    EXPECT_EQ(0, CallLuaFunction("Broken"));
    EXPECT_TRUE(log.Contains("LUA: Error in call Broken: ")) << log.All();
    EXPECT_TRUE(log.Contains("broken handler"));
    EXPECT_EQ(0, CallLuaFunction("NoSuchFunction"));
    EXPECT_TRUE(log.Contains("LUA: Error in call NoSuchFunction: "));
    EXPECT_EQ(1, CallLuaFunction("EndHandler"));

    VariableSet parameters;
    // A broken end handler must not keep the transition from finishing, or the screen would be
    // stuck in it.
    parameters.setString("EndHandler", "Broken");
    Fader fader(parameters);
    fader.Update(1.0f);
    EXPECT_TRUE(fader.IsFinished());
}

TEST(GameFactoriesTest, TheGameRegistersItsNamesAfterTheEngine)
{
    // The fixture's SetUp makes these same calls for each of its tests, so registering again must
    // be harmless and must not change the counts below.
    RegisterEngineWidgets();
    RegisterGameTypes();
    EXPECT_EQ(4u, GameControllerNames().size());
    // Adding or removing a game widget means changing this number too.
    EXPECT_EQ(37u, GameWidgetNames().size());
    for (const std::string& name : GameControllerNames())
        EXPECT_TRUE(Core::GetControllerFactory().IsRegistered(name)) << name;
    EXPECT_TRUE(WidgetFactory::IsRegistered("SplashesWidget"));
    EXPECT_TRUE(WidgetFactory::IsRegistered("LoadScreenWidget"));
    EXPECT_FALSE(WidgetFactory::IsRegistered("ExTexture"));
    EXPECT_FALSE(WidgetFactory::IsRegistered("loadscreenwidget"));
    // A name already taken is refused and Register returns false.
    EXPECT_FALSE(WidgetFactory::Register("LoadScreenWidget", &WidgetFactory::CreatorOf<GUI::Widget>));
    // If this creator replaced the real one, a later Create of 'Fader' would give null.
    EXPECT_FALSE(
        Core::GetControllerFactory().Register("Fader", [](const VariableSet&) -> IController* { return nullptr; }));
    // Names are case sensitive, and an unknown one gives null instead of an error.
    EXPECT_EQ(nullptr, Core::GetControllerFactory().Create("fader", VariableSet()));
}
