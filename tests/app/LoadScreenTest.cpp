/*
 * Runs the splash screens, the load screen and the application's pause in a temporary folder with
 * a recording render device. The widgets take elapsed time as an argument to Update, and the tests
 * then read their state, the message queue and the recorded draw calls. No test hands the
 * application to a widget: the branding limit and the tick count reach it through shared state.
 * Managers, texts and the splash flag are global as well; the fixture resets part of them, and the
 * tests that load layers clear those themselves.
 */
#include "Core/ControllerManager.h"
#include "Core/DiskAccess.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "app/LoadScreens.h"
#include "app/MyApplication.h"
#include "frame/LoggingMessageBoxSink.h"
#include "game/data/GameGlobals.h"
#include "gui/WidgetTestKit.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/WidgetFactory.h"
#include "platform/MessageBox.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <memory>

namespace
{
// The factory creates the widget from XML, so a test has no way to pass it a target; the messages
// go to a global that has to be cleared before use.
std::vector<std::string> g_movieMessages;

class RecordingMovie final : public GUI::Widget
{
  public:
    RecordingMovie(const std::string& widgetName, const TiXmlElement* element) : GUI::Widget(widgetName, element) {}
    void AcceptMessage(const Message& message) override { g_movieMessages.push_back(message.getPublisher()); }
};

class LoadScreenTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        TestSupport::EnsureLuaState();
        Platform::SetMessageBoxSink(&_boxes);
        Render::device = &_device;
        // Remembered before the switch. The splash and load screen files are looked up by relative
        // paths, so from here on they resolve inside the temporary folder.
        _previousFolder = GetCurrentDirectoryUtf8();
        SetCurrentDir(_dir.Path());
        Core::GetMessageManager().ClearAll();
        SetSplashesDone(false);
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        registry.ClearTexts();
        registry.AddText("FirstLoadScreenTips", TText("first tip"));
        for (int i = 0; i < 3; ++i)
            registry.AddText("LoadScreenTips" + std::to_string(i), TText("tip " + std::to_string(i)));
        registry.AddText("PAUSED", TText("PAUSED"));
    }

    void TearDown() override
    {
        Core::ResourceRegistry::Instance().ClearTexts();
        // Leaves the temporary folder before _dir is destroyed with the fixture, and the two
        // pointers below are cleared because they refer to members that end with it.
        SetCurrentDir(_previousFolder);
        Render::device = nullptr;
        Platform::SetMessageBoxSink(nullptr);
        Core::GetMessageManager().ClearAll();
    }

    GameGlobals _globals;
    TestSupport::TempDir _dir;
    std::string _previousFolder;
    Core::LoggingMessageBoxSink _boxes;
    TestSupport::RecordingRenderDevice _device;
};
} // namespace

TEST_F(LoadScreenTest, WithoutSplashFilesTheScriptHearsNoSplashesAndThePhaseEnds)
{
    LuaDoString("function SplashesFunc(message) WriteMessage('splashes: ' .. message:getPublisher() .. '/' .. "
                "message:getData()) end");
    MyApplication application(false, "key", 2);
    SplashesWidget splashes("Splashes", nullptr);
    EXPECT_EQ(5, splashes.GetState());
    EXPECT_EQ(100, splashes.GetIndex());
    TestSupport::LogCapture log;
    // The capture began after the widget was built, so the line must come from this update, which
    // also takes the state from 5 to 6.
    splashes.Update(0.01f);
    EXPECT_TRUE(log.Contains("splashes: LoadScreenResources/no_splashes")) << log.All();
    EXPECT_EQ(6, splashes.GetState());
    EXPECT_TRUE(AreSplashesDone());
    EXPECT_FALSE(application.IsSplashPhase());
}

TEST_F(LoadScreenTest, TheBrandingImagesAreCutToTheLimitAfterTheFixedSplashes)
{
    // Empty files: the textures stay empty, the list and the count are what matter here.
    _dir.Write("screenbranding/a.jpg", "");
    _dir.Write("screenbranding/b.jpg", "");
    _dir.Write("screenbranding/c.jpg", "");
    _dir.Write("fsdata/splash1.jpg", "");
    MyApplication application(false, "key", 2);
    SplashesWidget splashes("Splashes", nullptr);
    // Three images cut to the limit of 2, plus the fixed splash, make 3. ASSERT stops the test
    // here, since the next lines index into the list.
    ASSERT_EQ(3, splashes.GetCount());
    EXPECT_EQ("fsdata/splash1.jpg", splashes.GetFiles()[0]);
    EXPECT_EQ("screenbranding/a.jpg", splashes.GetFiles()[1]);
    EXPECT_EQ(1, splashes.GetState());

    // With a limit of 0 no branding image is taken. The widget is not handed an application, yet
    // it follows the one constructed last.
    MyApplication noLimit(false, "key", 0);
    SplashesWidget onlyFixed("Splashes", nullptr);
    EXPECT_EQ(1, onlyFixed.GetCount());
}

TEST_F(LoadScreenTest, SplashTimingAndAClickThatSkipsTheShowingTime)
{
    _dir.Write("fsdata/splash1.jpg", "");
    MyApplication application(false, "key", 0);
    SplashesWidget splashes("Splashes", nullptr);
    splashes.MouseDown(IPoint(1, 1)); // a click while fading in does nothing
    EXPECT_EQ(1, splashes.GetState());
    // Half a second completes the fade-in, state 1 to 2. One more second is not enough to end the
    // showing, so the change to 3 below comes from the click.
    splashes.Update(0.5f);
    EXPECT_EQ(2, splashes.GetState());
    splashes.Update(1.0f);
    EXPECT_EQ(2, splashes.GetState());
    splashes.MouseDown(IPoint(1, 1));
    EXPECT_EQ(3, splashes.GetState());
    EXPECT_FLOAT_EQ(1.0f, splashes.GetPhase());
    splashes.Update(0.5f);
    EXPECT_EQ(4, splashes.GetState()); // the last one: the final fade
    splashes.Update(0.5f);
    EXPECT_EQ(6, splashes.GetState());
    EXPECT_TRUE(AreSplashesDone());
}

// The final fade's black cover lies over the load screen only: without a layer "LoadScreen" the
// last splash's fade draws nothing black.
TEST_F(LoadScreenTest, TheFinalFadesBlackCoverShowsOnlyWithALoadScreenLayer)
{
    _dir.Write("fsdata/splash1.jpg", "");
    _dir.Write("load.xml", "<Layers><Layer name='LoadScreen'><Controls/></Layer></Layers>");
    for (bool loaded : {false, true})
    {
        SCOPED_TRACE(loaded);
        Core::GetGUIManager().ClearLayers();
        if (loaded)
            Core::GetGUIManager().LoadLayers("load.xml");
        MyApplication application(false, "key", 0);
        SplashesWidget splashes("Splashes", nullptr);
        splashes.Update(0.5f);
        // No click this time: 3.6 s outlasts the showing time, and the next half second of fading
        // out leads to the final fade.
        splashes.Update(3.6f);
        splashes.Update(0.5f);
        ASSERT_EQ(4, splashes.GetState());
        // Half of the 0.5 s final fade, when a cover has to be visible; the record is then cleared
        // so that it holds nothing but the calls of Draw.
        splashes.Update(0.25f);
        _device.ClearRecord();
        splashes.Draw();
        bool black = false;
        for (const auto& call : _device.Calls())
            black = black ||
                    (call.name == "SetCurrentColor" && !call.args.empty() && call.args[0].rfind("#000000", 0) == 0);
        EXPECT_EQ(loaded, black) << ::testing::PrintToString(_device.CallNames());
    }
    Core::GetGUIManager().ClearLayers();
}

// A controller started before or during the splash phase is started there (its first update of 0)
// and runs from the main loop on: the splash frames update the screen, not the controllers.
TEST_F(LoadScreenTest, TheSplashLoopStartsPendingControllersWithoutRunningThem)
{
    struct Counting final : public IController
    {
        explicit Counting(std::vector<float>* updates) : seen(updates) {}
        void Update(float dt) override { seen->push_back(dt); }
        bool IsFinished() override { return done; }
        std::vector<float>* seen;
        bool done = false;
    };
    std::vector<float> seen;
    // The controller points at the local vector, so it must not be updated after the test ends;
    // done is set and the manager updated once below so that it can let the controller go.
    auto* controller = new Counting(&seen);
    Core::GetControllerManager().addController(controller);
    Core::GetGUIManager().ClearLayers();
    Core::GetGUIManager().LoadLayers(
        _dir.Write("splashes.xml", "<Layers><Layer name='Splashes'><Controls/></Layer></Layers>"));
    Core::GetGUIManager().getLayer("Splashes")->AddWidget(new SplashesWidget("Splashes", nullptr));
    Core::GetScreenImpl().pushLayer("Splashes");
    MyApplication application(false, "key", 0);
    // The folder holds no splash files, so the widget ends the phase at its first update and the
    // loop returns without waiting for any splash.
    application.RunSplashLoop();
    EXPECT_FALSE(application.IsSplashPhase());
    EXPECT_EQ(std::vector<float>{0.0f}, seen);
    EXPECT_EQ(0u, Core::GetControllerManager().GetPendingCount());
    controller->done = true;
    Core::GetControllerManager().Update(0.0f);
    Core::GetScreenImpl().Clear();
    Core::GetGUIManager().ClearLayers();
}

// The splash frames deliver the queued messages but leave the posted ones posted: the main loop's
// frames bring them on.
TEST_F(LoadScreenTest, TheSplashLoopLeavesPostedMessagesPosted)
{
    Core::GetGUIManager().ClearLayers();
    Core::GetGUIManager().LoadLayers(
        _dir.Write("splashes.xml", "<Layers><Layer name='Splashes'><Controls/></Layer></Layers>"));
    Core::GetGUIManager().getLayer("Splashes")->AddWidget(new SplashesWidget("Splashes", nullptr));
    Core::GetScreenImpl().pushLayer("Splashes");
    Core::GetMessageManager().putMessage(Message("post:SplashPosted"));
    MyApplication application(false, "key", 0);
    application.RunSplashLoop();
    EXPECT_FALSE(application.IsSplashPhase());
    EXPECT_TRUE(Core::GetMessageManager().HasPosted());
    Core::GetMessageManager().PromotePosted();
    bool delivered = false;
    // PopMessage stands on the left of || so that it runs in every pass; behind delivered it would
    // be skipped once that is true, and a queue with messages left would never empty.
    while (Core::GetMessageManager().HasMessages())
        delivered = Core::GetMessageManager().PopMessage().is("SplashPosted") || delivered;
    EXPECT_TRUE(delivered);
    Core::GetScreenImpl().Clear();
    Core::GetGUIManager().ClearLayers();
}

TEST_F(LoadScreenTest, TheFirstStartShowsTheFirstTipLaterStartsCycle)
{
    GameInfo& info = _globals.GetGameInfo();
    {
        LoadScreenWidget first("LoadScreenWidget", nullptr);
        EXPECT_EQ("FirstLoadScreenTips", first.GetTipId());
        EXPECT_EQ(3, first.GetTipCount());
        // Reaching click-to-continue marks the first start as over, which is what sends the next
        // widget to the cycling tips.
        first.AcceptMessage(Message("SetStateClickToContinue"));
    }
    EXPECT_FALSE(info.getGlobalBool("first_start_for_ls", true));
    // 4 modulo the 3 tips is 1, and the counter is stored as 5; the key press then shows 5 modulo
    // 3 = 2.
    info.setGlobalInt("CurrentLSTips", 4);
    LoadScreenWidget later("LoadScreenWidget", nullptr);
    EXPECT_EQ("LoadScreenTips1", later.GetTipId());
    EXPECT_EQ(5, info.getGlobalInt("CurrentLSTips", 0));
    info.setGlobalBool("devMode", true);
    later.AcceptMessage(Message("KeyPress", "32"));
    EXPECT_EQ("LoadScreenTips2", later.GetTipId());
}

TEST_F(LoadScreenTest, ProgressIsTheTicksOverTheExpectedTotal)
{
    GameInfo& info = _globals.GetGameInfo();
    // Set before the widget is built, which takes it as the expected total: 10 ticks of 40 give a
    // target of 0.25.
    info.totalResourcesISpy = 40;
    MyApplication application(false, "key", 0);
    LoadScreenWidget screen("LoadScreenWidget", nullptr);
    EXPECT_EQ(40, screen.GetExpectedTotal());
    for (int i = 0; i < 10; ++i)
        application.LoadScreenTick();
    screen.AcceptMessage(Message("NewResourceLoaded"));
    EXPECT_FLOAT_EQ(0.25f, screen.GetProgressTarget());
    // The shown progress runs after the target instead of jumping: part of the way after 0.25 s,
    // exactly there after 0.5 s more.
    screen.Update(0.25f);
    EXPECT_GT(screen.GetProgressShown(), 0.0f);
    EXPECT_LT(screen.GetProgressShown(), 0.25f);
    screen.Update(0.5f);
    EXPECT_FLOAT_EQ(0.25f, screen.GetProgressShown());
    // Replaces the expected 40 by the 10 ticks counted, so a load screen built later is measured
    // against the real number.
    screen.AcceptMessage(Message("SaveTotalResourcesQuantity"));
    EXPECT_EQ(10, info.totalResourcesISpy);
}

TEST_F(LoadScreenTest, ClickToContinueThenAClickFadesOutAndRemovesTheLoadScreen)
{
    MyApplication application(false, "key", 0);
    LoadScreenWidget screen("LoadScreenWidget", nullptr);
    EXPECT_FALSE(screen.MouseDown(IPoint(1, 1)));
    EXPECT_TRUE(screen.IsActive());
    screen.AcceptMessage(Message("SetStateClickToContinue"));
    EXPECT_FLOAT_EQ(1.0f, screen.GetProgressTarget());
    screen.Update(0.6f);
    EXPECT_EQ(1, screen.GetState());
    // The click does not remove the screen itself. It queues LoadScreen/BeginFade with the
    // widget's name, and LoadScreen/Remove follows once the two half-second steps have finished
    // the fade.
    screen.MouseDown(IPoint(1, 1));
    EXPECT_FALSE(screen.IsActive());
    EXPECT_TRUE(screen.IsFading());
    ASSERT_TRUE(Core::GetMessageManager().HasMessages());
    Message begin = Core::GetMessageManager().PopMessage();
    EXPECT_TRUE(begin.is("LoadScreen", "BeginFade"));
    EXPECT_EQ("LoadScreenWidget", begin.getVariables().getString("callingWidgetName"));
    screen.Update(0.5f);
    screen.Update(0.5f);
    EXPECT_FALSE(screen.IsFading());
    ASSERT_TRUE(Core::GetMessageManager().HasMessages());
    EXPECT_TRUE(Core::GetMessageManager().PopMessage().is("LoadScreen", "Remove"));
    EXPECT_EQ(nullptr, WidescreenFrame::GetRegisteredWidget());
}

// The pause: texturing off, the whole frame darkened, then the pause text in white (its font binds
// its own texture), and texturing back on only after the text.
TEST_F(LoadScreenTest, PauseDarkensTheWholeFrameAndWritesThePauseTextUntextured)
{
    WidgetTest::AddFixedFont("Fixed");
    Render::BindFont("Fixed");
    MyApplication application(false, "key", 0);
    application.DrawPauseOverlay();
    Render::ClearFonts();
    // Reduces the recorded calls to the three kinds that matter and joins equal neighbours, so a
    // text of many glyphs counts as one draw and only the order is compared.
    std::vector<std::string> steps;
    for (const auto& call : _device.Calls())
    {
        const std::string first = call.args.empty() ? "" : call.args[0];
        std::string step;
        if (call.name == "UnbindTextures" || call.name == "SetCurrentColor")
            step = call.name + " " + first;
        else if (call.name.find("Draw") == 0)
            step = "draw";
        if (!step.empty() && (steps.empty() || steps.back() != step))
            steps.push_back(step);
    }
    // The text sets its colour again before its glyphs (the fill goes through the 2D resources).
    EXPECT_EQ((std::vector<std::string>{"UnbindTextures false", "SetCurrentColor #000000af", "SetCurrentColor #ffffffff",
                                        "draw", "UnbindTextures true"}),
              steps)
        << ::testing::PrintToString(_device.CallNames());
    EXPECT_EQ("PAUSED", application.GetPauseText().GetSourceText());
}

TEST_F(LoadScreenTest, FirstRunTestTurnsPostEffectsOffBelowTheBestQuality)
{
    GameInfo& info = _globals.GetGameInfo();
    info.SetQuality(1);
    MyApplication application(false, "key", 0);
    application.RunFirstRunTest();
    // The fallback is true, so a setting that was not written at all would fail the check.
    EXPECT_FALSE(info.getGlobalBool("ShowPostEffect", true));
    EXPECT_FALSE(info.getGlobalBool("FirstRun", true));
}

// Nothing but a splash widget ends the splash phase: without one the loop must not start.
TEST_F(LoadScreenTest, WithoutASplashWidgetTheSplashPhaseEndsAtOnce)
{
    // This script function would leave a line in the log if the loop called it; the check at the
    // end shows that it was not.
    LuaDoString("function ResetFadeScreens() WriteMessage('fade screens reset') end");
    MyApplication application(false, "key", 2);
    TestSupport::LogCapture log;
    application.RunSplashLoop();
    EXPECT_TRUE(AreSplashesDone());
    EXPECT_FALSE(application.IsSplashPhase());
    EXPECT_FALSE(log.Contains("fade screens reset"));
}

TEST_F(LoadScreenTest, PausingPausesTheFinalMovieOnlyWhileItsLayerIsShown)
{
    // Makes the element name RecordingMovie known before the XML is loaded, since loading creates
    // the widgets of a layer.
    WidgetFactory::Register("RecordingMovie", &WidgetFactory::CreatorOf<RecordingMovie>);
    Core::GetGUIManager().ClearLayers();
    Core::GetGUIManager().LoadLayers(_dir.Write(
        "movie.xml", "<Layers><Layer name='EndMoviePlayer'><Controls><RecordingMovie name='EndMoviePlayerWidget'/>"
                     "</Controls></Layer></Layers>"));
    g_movieMessages.clear();
    MyApplication application(false, "key", 0);
    application.SetPaused(true);
    application.SetPaused(false);
    EXPECT_TRUE(g_movieMessages.empty());
    Core::GetScreenImpl().pushLayer("EndMoviePlayer");
    g_movieMessages.clear(); // the layer's own start message
    application.SetPaused(true);
    application.SetPaused(false);
    EXPECT_EQ((std::vector<std::string>{"Pause", "Unpause"}), g_movieMessages);
    Core::GetScreenImpl().Clear();
    Core::GetGUIManager().ClearLayers();
}

TEST_F(LoadScreenTest, AtRestItsOpaqueBackgroundCoversTheScreen)
{
    MyApplication application(false, "key", 0);
    _device.SetScreenSize(1024, 768);
    struct Case
    {
        const char* name;
        int width, height;
        bool hasAlpha, wider, narrower;
        bool covers;
    };
    // The picture has to fill 1440 by 768 although the device is 1024 wide: one of 1024 does not
    // cover. Alpha, or a screen wider or narrower than the game area, also rules it out, because
    // something beneath could show.
    const Case cases[] = {
        {"the widest screen's picture", 1440, 768, false, false, false, true},
        {"a picture with an alpha channel", 1440, 768, true, false, false, false},
        {"a picture short of the right edge", 1024, 768, false, false, false, false},
        {"a picture short of the bottom", 1440, 700, false, false, false, false},
        {"a screen wider than the game area", 1440, 768, false, true, false, false},
        {"a screen narrower than the game area", 1440, 768, false, false, true, false},
    };
    _dir.Write("ISpyLoadScreen.xml", "<LoadScreen><background textureId='Back'/></LoadScreen>");
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto texture = boost::make_shared<Render::Texture>(c.width, c.height, uint8_t(255));
        texture->GetImage().hasAlpha = c.hasAlpha;
        texture->SetName("Back");
        // Registered before the widget is built, so that the background's texture id Back finds
        // this case's picture; Clear at the end of the pass makes room for the next one.
        registry.RegisterTexture("Back", texture, "Back", "test");
        _device.SetLetterbox(c.wider, c.narrower);
        LoadScreenWidget screen("LoadScreenWidget", nullptr);
        EXPECT_EQ(c.covers, screen.IsCoveringScreen());
        // The click's zoom lets what lies beneath show.
        screen.AcceptMessage(Message("SetStateClickToContinue"));
        // 0.6 s brings the screen to the state that accepts a click; 0.1 s after the click the
        // zoom has begun, so even the covering picture no longer counts.
        screen.Update(0.6f);
        screen.MouseDown(IPoint(1, 1));
        screen.Update(0.1f);
        EXPECT_FALSE(screen.IsCoveringScreen());
        registry.Clear();
    }
    _device.SetLetterbox(false, false);
}
