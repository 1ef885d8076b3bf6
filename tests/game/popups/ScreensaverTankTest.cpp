#include "game/popups/ScreensaverTankWidget.h"
#include "game/tankscene/TankSceneTestKit.h"

#include <algorithm>

namespace
{
using TankSceneTest::Fixture;

// The tank screen's widget as the view sees it: what it is handed. Registered under a name of its
// own, so no other runner's stand-in takes its place.
class SaverTankRecorder final : public GUI::Widget
{
  public:
    explicit SaverTankRecorder(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element)
    {
    }
    void AcceptMessage(const Message& message) override { Received().push_back(message.getPublisher()); }
    static std::vector<std::string>& Received()
    {
        static std::vector<std::string> names;
        return names;
    }
    static GUI::Widget* Create(const TiXmlElement* element) { return new SaverTankRecorder(element); }
};

class ScreensaverTankTest : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        view.reset(new ScreensaverTankWidget("ScreensaverTankWidget", Parse("<ScreensaverTankWidget/>")));
    }
    void TearDown() override
    {
        view.reset();
        Fixture::TearDown();
    }

    // Runs the zoom-in to its end.
    void FinishZoom()
    {
        for (int i = 0; i < 10 && view->IsZooming(); ++i)
            view->Update(0.1f);
        ASSERT_FALSE(view->IsZooming());
    }

    std::unique_ptr<ScreensaverTankWidget> view;
};

// The preview zooms in from 0.4 about (615, 502) for 1/1.3 s; the first closing request queues
// ("ScreensaverLayer", "Close") once, later ones do nothing until the next start.
TEST_F(ScreensaverTankTest, PreviewZoomsInAndClosesOnceOnTheFirstRequest)
{
    view->AcceptMessage(Message("ScreensaverLayer", "Init", -3));
    ASSERT_TRUE(view->IsTankReady());
    EXPECT_TRUE(view->IsZooming());
    EXPECT_FLOAT_EQ(0.4f, view->GetZoomScale());
    view->Update(0.5f);
    EXPECT_TRUE(view->IsZooming());
    EXPECT_NEAR(0.65f, view->GetZoomProgress(), 1e-5f);
    view->Update(0.3f);
    EXPECT_FALSE(view->IsZooming());
    EXPECT_FLOAT_EQ(1.0f, view->GetZoomScale());
    TakeMessages();

    view->AcceptMessage(Message("KeyPress", "32"));
    view->MouseDown(IPoint(10, 10));
    view->MouseUp(IPoint(10, 10));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"ScreensaverLayer Close"}));
    EXPECT_FALSE(view->IsClosingArmed());
}

// The closing rule of the mouse: squared distance per second since the previous move above 70000.
TEST_F(ScreensaverTankTest, OnlyAFastMouseMoveAfterTheZoomClosesTheView)
{
    struct Case
    {
        const char* what;
        bool afterZoom;
        float pause; // seconds between the two moves
        int dx;
        bool closes;
    };
    const Case cases[] = {
        {"first move only", true, -1.0f, 0, false},
        {"slow drag", true, 0.1f, 30, false},   // 900 / 0.1 = 9000
        {"jump", true, 0.01f, 30, true},        // 900 / 0.01 = 90000
        {"same frame", true, 0.0f, 500, false}, // no time since the last move
        {"during the zoom", false, 0.01f, 300, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        view->AcceptMessage(Message("ScreensaverLayer", "Init", 0));
        if (c.afterZoom)
            FinishZoom();
        TakeMessages();
        view->MouseMove(IPoint(100, 100));
        if (c.pause >= 0.0f)
        {
            if (c.pause > 0.0f)
                view->Update(c.pause);
            view->MouseMove(IPoint(100 + c.dx, 100));
        }
        EXPECT_EQ(c.closes, !TakeMessages().empty());
        EXPECT_EQ(!c.closes, view->IsClosingArmed());
    }
}

// Without a stored screensaver player the active player's current tank shows; a stored player
// and tank index past the player's tanks falls back to the first tank instead of reading past
// the list.
TEST_F(ScreensaverTankTest, StartGameShowsTheStoredPlayersTankOrTheCurrentOne)
{
    for (const int id : {0, 7})
    {
        SCOPED_TRACE(id);
        info->SetScreensaverPlayer(id ? "Ada" : "");
        info->SetScreensaverTankId(id);
        TestSupport::LogCapture captured;
        view->AcceptMessage(Message("StartGame"));
        EXPECT_TRUE(view->IsTankReady());
        EXPECT_TRUE(view->IsClosingArmed());
        EXPECT_TRUE(captured.Contains("Screensaver: the tank view shows the tank of Ada"));
        EXPECT_EQ(id == 7, captured.Contains("is not among the player's"));
        view->Update(0.1f);
        view->Draw();
    }
}

// The chosen player's stored tank is shown as saved, without the tank's start script; with no
// choice the current tank starts as the tank screen starts it, script and all.
TEST_F(ScreensaverTankTest, AChosenTankStartsWithoutTheTanksStartScript)
{
    struct Case
    {
        const char* player;
        int id;
        bool chosen;
    };
    for (const Case& c : {Case{"Ada", 1, true}, Case{"", 0, false}, Case{"Nobody", 1, false}})
    {
        SCOPED_TRACE(std::string(c.player) + " " + std::to_string(c.id));
        DefineRecordingScripts({"InitializeTank"});
        info->SetScreensaverPlayer(c.player);
        info->SetScreensaverTankId(c.id);
        TestSupport::LogCapture captured;
        view->AcceptMessage(Message("StartGame"));
        EXPECT_EQ(c.chosen, captured.Contains("Screensaver: the chosen tank 1 of Ada"));
        const std::vector<std::string> calls = ScriptCalls();
        EXPECT_EQ(c.chosen ? 0 : 1, std::count(calls.begin(), calls.end(), "InitializeTank"));
    }
}

// A preview of the player's current tank has the tank screen save it first; another tank's not.
// A new view forgets where the pointer was in the one before: its first move far from there, after
// the options had the pointer, only marks where it is.
TEST_F(ScreensaverTankTest, ANewViewJudgesThePointerByItsOwnMoves)
{
    view->AcceptMessage(Message("ScreensaverLayer", "Init", 0));
    FinishZoom();
    view->MouseMove(IPoint(100, 100));
    view->AcceptMessage(Message("KeyPress", "32"));
    TakeMessages();

    view->AcceptMessage(Message("ScreensaverLayer", "Init", 0));
    FinishZoom();
    view->MouseMove(IPoint(900, 600));
    EXPECT_TRUE(TakeMessages().empty());
    EXPECT_TRUE(view->IsClosingArmed());
    // Its own fast move still closes it.
    view->Update(0.01f);
    view->MouseMove(IPoint(960, 600));
    EXPECT_FALSE(TakeMessages().empty());
}

TEST_F(ScreensaverTankTest, PreviewOfTheCurrentTankSavesItFirst)
{
    Core::GetGUIManager().ClearLayers();
    WidgetFactory::Register("SaverTankRecorder", &SaverTankRecorder::Create);
    Core::GetGUIManager().LoadLayers(
        user.Write("saver_layers.xml", "<Layers><Layer name='TankLayer'><Controls><SaverTankRecorder "
                                       "name='TankWidget'/></Controls></Layer></Layers>"));
    SaverTankRecorder::Received().clear();
    auto saves = []
    {
        return std::count(SaverTankRecorder::Received().begin(), SaverTankRecorder::Received().end(),
                          std::string("SaveTankInfo"));
    };
    info->CurrentPlayerInfo()->AddNewTank();
    ASSERT_GE(info->CurrentPlayerInfo()->tanks.size(), 2u);
    const int current = info->CurrentPlayerInfo()->GetCurrentTankId();
    view->AcceptMessage(Message("ScreensaverLayer", "Init", current == 0 ? 1 : 0));
    EXPECT_EQ(0, saves());
    view->AcceptMessage(Message("ScreensaverLayer", "Init", current));
    EXPECT_EQ(1, saves());
}
} // namespace
