/*
 * Builds a tank screen from panel XML held in strings, presses the buttons and checks which calls
 * come out. Small helpers assemble the XML, and Click loads it into a WatchedTankWidget, lets the
 * panel appear, presses the button and gathers the result in an Outcome. A press can answer in
 * three ways, by a message to the screen, a queued message or a Lua call, and the table test
 * compares all three, so a stray call fails a row as surely as an absent one. The later tests that
 * need no Outcome use the fixture's Build and look at the panel objects directly.
 */
#include "game/screen/ButtonPanels.h"

#include "Core/Script.h"
#include "game/screen/PlayEyePanels.h"
#include "game/screen/ScreenTestKit.h"
#include "support/LuaTestState.h"

#include <lua.hpp>

using namespace ScreenTest;

namespace
{
// The tank screen as the panels reach it: every message handed to it from outside is noted.
class WatchedTankWidget : public TankWidget
{
  public:
    using TankWidget::TankWidget;
    void AcceptMessage(const Message& message) override
    {
        // While the base class handles a message it may send the widget further ones, which come
        // back through this override. At depth 0 the message came from outside; deeper ones are
        // the widget's own and are left out.
        if (_depth == 0 && watching)
            received.push_back(Describe(message));
        // Raised before the base call, so that nested calls already find it above 0.
        ++_depth;
        TankWidget::AcceptMessage(message);
        --_depth;
    }
    Lines received;
    // Off until Click is about to press, so the messages of loading and appearing don't land in
    // received.
    bool watching = false;

  private:
    int _depth = 0;
};

// Each function appends one record ending in ';', made of the function, publisher, data, name and
// the two calling names, such as "TankWidgetFunc FishipediaPopupLayer Init FishipediaPopup
// TankLayer TankWidget;". scriptCalls must stay a Lua global, because ScriptCalls looks it up by
// name.
const char* SCRIPTS =
    "scriptCalls = ''\n"
    "local function note(f, m)\n"
    "  scriptCalls = scriptCalls .. f .. ' ' .. m:getPublisher() .. ' ' .. m:getData() .. ' ' ..\n"
    "    m:getVariables():getString('name') .. ' ' .. m:getVariables():getString('callingLayerName') ..\n"
    "    ' ' .. m:getVariables():getString('callingWidgetName') .. ';'\n"
    "end\n"
    "function TrophiesPopupLayerFunc(m) note('TrophiesPopupLayerFunc', m) end\n"
    "function TankWidgetFunc(m) note('TankWidgetFunc', m) end\n";

// Reading also empties the record, so each call returns just what the scripts noted since the one
// before. Click relies on this by calling it once before the press and once after.
std::string ScriptCalls()
{
    lua_State* L = MainLuaState();
    lua_getglobal(L, "scriptCalls");
    // The text is copied into a std::string before the pop, since Lua may free its own string once
    // it leaves the stack. A value that is neither string nor number gives "".
    const std::string calls = lua_tostring(L, -1) ? lua_tostring(L, -1) : "";
    lua_pop(L, 1);
    luaL_dostring(L, "scriptCalls = ''");
    return calls;
}

// extra goes inside the opening tag and so must be attributes; children follow the button and must
// be whole elements. The state is "Tank" for every panel, which is why the tests switch the screen
// to "Tank" before they press.
std::string Panel(const std::string& kind, const std::string& button, const std::string& extra = "",
                  const std::string& children = "")
{
    return "<panel name=\"" + kind + "\" stateName=\"Tank\" x=\"100\" y=\"50\" " + extra + ">" + button + children +
           "</panel>";
}

// Names its textures one by one; the store's button has a light texture besides.
std::string Interface(const std::string& name, bool store = false)
{
    return "<button name=\"" + name +
           "\" backgroundTextureId=\"Bg\" mainTextureId=\"Main\" shadowTextureId=\"Shadow\"" +
           (store ? " lightTextureId=\"Light\"" : "") + " x=\"10\" y=\"5\"/>";
}

// Gives a base name instead of texture ids: "Face" goes with the FaceUp, FaceOver, FaceDown and
// FaceInactive textures added in SetUp.
std::string Usual(const std::string& name)
{
    return "<button name=\"" + name + "\" textureIdBase=\"Face\" x=\"300\" y=\"300\"/>";
}

// The base "Bub" goes with four other endings, UpText, UpGlass, UpBackground and OverBackground.
// extra carries attributes such as textShiftX.
std::string Bubble(const std::string& name, const std::string& extra = "")
{
    return "<button name=\"" + name + "\" textureIdBase=\"Bub\" x=\"500\" y=\"400\" " + extra + "/>";
}

class ButtonPanelsTest : public ScreenFixture
{
  protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        TestSupport::EnsureLuaState();
        // Defines the two Lua functions and empties scriptCalls. A nonzero result means the chunk
        // failed to load or run, and then no script expectation would mean anything.
        ASSERT_EQ(luaL_dostring(MainLuaState(), SCRIPTS), 0);
        info->TutorialSetShow("MoreQuorvel", true);
        for (const char* name : {"Bg", "Main", "Shadow", "Light"})
            AddTexture(name, 60, 60);
        for (const char* base : {"Face", "ButtonMainMenu"})
            for (const char* face : {"Up", "Over", "Down", "Inactive"})
                AddTexture(std::string(base) + face, 40, 40);
        for (const char* face : {"UpText", "UpGlass", "UpBackground", "OverBackground"})
            AddTexture(std::string("Bub") + face, 64, 64);
        // The creator has to be registered before BuildWatched loads a layer that names this
        // widget.
        WidgetFactory::Register("WatchedTankWidget",
                                [](const TiXmlElement* element) -> GUI::Widget*
                                {
                                    return new WatchedTankWidget(
                                        WidgetFactory::ElementName(element),
                                        [](TankWidget&)
                                        {
                                            // The raw pointer is noted before the move, because
                                            // made is empty afterwards. The returned pointer owns
                                            // the tank, and CurrentTank() merely observes it.
                                            std::unique_ptr<RecordingTank> made(new RecordingTank());
                                            CurrentTank() = made.get();
                                            return std::unique_ptr<ScreenTank>(std::move(made));
                                        });
                                });
    }
    void TearDown() override
    {
        // The registration isn't tied to the fixture's lifetime, so the name is handed back to the
        // plain test widget here.
        WidgetFactory::Register("WatchedTankWidget", &CreateTestTankWidget);
        // Takes the two functions out of the Lua state again, so that code run there later doesn't
        // find them.
        luaL_dostring(MainLuaState(), "TrophiesPopupLayerFunc = nil TankWidgetFunc = nil");
        ScreenFixture::TearDown();
    }

    // Builds the one panel, shows it, clicks its button and reports what reached the tank
    // screen, the queue and the scripts.
    struct Outcome
    {
        // Messages that reached the screen from outside during the press, in order of arrival.
        Lines screen;
        // One line per queued message: its description, then " key=value" for each variable Click
        // looks for and finds.
        Lines queued;
        std::string scripts;
    };
    // The screen over the panels, as Build makes it, with the watched widget.
    void BuildWatched(const std::string& panels)
    {
        // The panels file is written and its path published before LoadLayers, since that call
        // creates the tank widget.
        IGameInfo::Instance()->setGlobalString("PanelsFilename",
                                               dir.Write("Panels.xml", "<Panels>" + panels + "</Panels>"));
        Core::GetGUIManager().LoadLayers(dir.Write("layers.xml",
                                                   "<Layers><Layer name=\"TankLayer\"><Controls><WatchedTankWidget "
                                                   "name=\"TankWidget\"/></Controls></Layer></Layers>"));
        Layer* layer = Core::GetGUIManager().getLayer("TankLayer");
        // An absent layer and a widget of another type both end as null, and the check below
        // catches either.
        screen = layer ? dynamic_cast<TankWidget*>(layer->getWidget("TankWidget")) : nullptr;
        ASSERT_NE(dynamic_cast<WatchedTankWidget*>(screen), nullptr);
        // The widget's tank maker filled CurrentTank() on the way, so this has to come after the
        // load.
        tank = CurrentTank();
    }

    Outcome Click(const std::string& element, const std::string& button)
    {
        BuildWatched(element);
        // Time must pass after the switch for the panel to appear. Whatever that queued or noted
        // in the scripts is then thrown away, so the outcome holds the effects of the press alone.
        screen->AcceptMessage(Message("SetWidgetState", "Tank"));
        Run(0.6f);
        TakeQueued();
        ScriptCalls();
        auto* watched = static_cast<WatchedTankWidget*>(screen);
        watched->watching = true;
        // The press goes straight to the panels and not through the screen, so it doesn't show up
        // in received itself.
        for (const PanelPtr& panel : screen->GetPanels())
            panel->AcceptMessage(Message(button, "up"));
        watched->watching = false;
        Outcome out;
        out.screen = watched->received;
        for (const Message& m : TakeQueued())
        {
            const VariableSet& v = m.getVariables();
            std::string line = Describe(m);
            // The order of the keys fixes the order in the line, and CALLING has to match it. The
            // exit button gives "PopupGroupLayer Init name=SSExitPopup callingLayerName=TankLayer
            // callingWidgetName=TankWidget".
            for (const char* key : {"name", "bookmark", "callingLayerName", "callingWidgetName"})
                if (v.findName(key))
                    line += std::string(" ") + key + "=" + v.getString(key);
            out.queued.push_back(line);
        }
        out.scripts = ScriptCalls();
        return out;
    }
};

// Begins with a space because it is appended to a description or to a "name=" part.
const char* CALLING = " callingLayerName=TankLayer callingWidgetName=TankWidget";

TEST_F(ButtonPanelsTest, EachButtonKindMakesItsCall)
{
    struct Row
    {
        std::string element;
        std::string button;
        Lines screen;
        Lines queued;
        std::string scripts;
    };
    // The end of a script record as note() writes it: the calling layer, the calling widget and
    // the closing ';'.
    const std::string popupCall = " TankLayer TankWidget;";
    const std::vector<Row> rows = {
        {Panel("BackgroundsButton", Interface("bgButton")),
         "bgButton",
         {"ActivateCursorMode", "SetWidgetState Backgrounds"},
         {},
         ""},
        {Panel("designButton", Interface("boxButton")),
         "boxButton",
         {"ActivateCursorMode", "SetWidgetState Design"},
         {},
         ""},
        {Panel("store", Interface("storeButton", true)),
         "storeButton",
         {"ActivateCursorMode"},
         {"StoreLayer Open bookmark=Previous"},
         ""},
        {Panel("mainMenu", "<button name=\"menu\" x=\"0\" y=\"0\"/>"),
         "menu",
         {"ActivateCursorMode", "SetWidgetState MainMenu"},
         {},
         ""},
        {Panel("trophies2", Usual("cups2")),
         "cups2",
         {"SetWidgetState WithoutPanels"},
         {},
         "TrophiesPopupLayerFunc TrophiesPopupLayer Init TrophiesPopup" + popupCall},
        {Panel("exit", Usual("quit")),
         "quit",
         {},
         {std::string("PopupGroupLayer Init name=SSExitPopup") + CALLING},
         ""},
        {Panel("start", Bubble("go", "textShiftX=\"1\" textShiftY=\"2\"")), "go", {"SetWidgetState Tank"}, {}, ""},
        {Panel("trophies", Bubble("cups")),
         "cups",
         {},
         {},
         "TrophiesPopupLayerFunc TrophiesPopupLayer Init TrophiesPopup" + popupCall},
        {Panel("fishipedia", Bubble("book")),
         "book",
         {},
         {},
         "TankWidgetFunc FishipediaPopupLayer Init FishipediaPopup" + popupCall},
        {Panel("options", Bubble("gear"), "", "<popup name=\"OptionsPopup\"/>"),
         "gear",
         {},
         {std::string("OptionsPopupLayer Init name=OptionsPopup") + CALLING},
         ""},
        {Panel("screensaver", Bubble("saver")),
         "saver",
         {},
         {std::string("ScreensaverOptionsLayer Init name=SSOptionsPopup") + CALLING},
         ""},
        {Panel("bonus_levels_left", Bubble("bonus")), "bonus", {}, {std::string("Bonuses Init") + CALLING}, ""},
        {Panel("moreQuorvelGames", Bubble("more")), "more", {}, {"ShowVORSK"}, ""},
        {Panel("extras", Bubble("extra")), "extra", {}, {"ShowExtras"}, ""},
        {Panel("play", Bubble("playButton", "textShiftX=\"0\" textShiftY=\"4\"")),
         "playButton",
         {"PlayButtonPressed"},
         {},
         ""},
        {Panel("Eye", Usual("eye"), "parent_layer=\"TankLayer\" parent_widget=\"TankWidget\""),
         "eye",
         {"SetWidgetState Eye"},
         {},
         ""},
    };
    // The checks are EXPECT, so a failing row doesn't keep the others from running or the flags
    // from being reset after the loop.
    for (const Row& row : rows)
    {
        // The panels file hides some kinds in some editions; these rows are all shown.
        IGameInfo::Instance()->setGlobalBool("extras_button", row.button == "extra");
        // Both flags are set anew on each pass and before Click, which is where the panels are
        // loaded. Each holds for its one row.
        info->collectorsEdition = row.button == "bonus";
        const Outcome got = Click(row.element, row.button);
        EXPECT_EQ(got.screen, row.screen) << row.button;
        EXPECT_EQ(got.queued, row.queued) << row.button;
        EXPECT_EQ(got.scripts, row.scripts) << row.button;
        // The next row builds its own layer under the same name, so this one is cleared first.
        Core::GetGUIManager().ClearLayers();
    }
    info->collectorsEdition = false;
    IGameInfo::Instance()->setGlobalBool("extras_button", false);
}

// With the option on, the popup asked for is ExitPopup. The exit row of the table above, which
// leaves the option alone, gets SSExitPopup.
TEST_F(ButtonPanelsTest, TheExitButtonAsksForTheScreensaverExitWhenTheOptionIsOn)
{
    IGameInfo::Instance()->setGlobalBool("OptionsEnableScreensaver", true);
    const Outcome got = Click(Panel("exit", Usual("quit")), "quit");
    EXPECT_EQ(got.queued, (Lines{std::string("PopupGroupLayer Init name=ExitPopup") + CALLING}));
    // The setting is global and would otherwise stay on after this test.
    IGameInfo::Instance()->setGlobalBool("OptionsEnableScreensaver", false);
}

TEST_F(ButtonPanelsTest, OnlyTheBackgroundsAndDesignButtonsCountTheirClicks)
{
    // Counting is switched on first; the counter's key is "ButtonClick_" followed by the button's
    // name.
    info->SetStatisticsEnabled(true);
    Click(Panel("BackgroundsButton", Interface("bgButton")), "bgButton");
    EXPECT_EQ(PlayerStatistics::Global().values.getInt("ButtonClick_bgButton", 0), 1);
    Core::GetGUIManager().ClearLayers();
    Click(Panel("start", Bubble("go", "textShiftX=\"1\" textShiftY=\"2\"")), "go");
    // The default of 0 makes a counter that was never written read as no clicks.
    EXPECT_EQ(PlayerStatistics::Global().values.getInt("ButtonClick_go", 0), 0);
    info->SetStatisticsEnabled(false);
}

TEST_F(ButtonPanelsTest, ADisappearingPanelRefusesPressesAndTheLayerMessagesMakeAndReleaseTargets)
{
    Build(Panel("options", Bubble("gear"), "", "<popup name=\"OptionsPopup\"/>"));
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.6f);
    auto* options = PanelOf<OptionsPanel>();
    ASSERT_NE(options, nullptr);
    // These are the button's own x and y as Bubble writes them, without the panel's 100 and 50
    // added.
    IPoint onButton(500, 400);
    EXPECT_TRUE(options->HitTest(onButton));
    options->AcceptMessage(Message("Layer", "Deinit"));
    EXPECT_FALSE(options->GetBubbleButton()->HasRenderTargets());
    // Forgets the device calls made so far, so that the count of 2 below belongs to "Init" alone.
    device.ClearRecord();
    options->AcceptMessage(Message("Layer", "Init"));
    // Both targets are asked of the device (the recording device makes none).
    EXPECT_EQ(device.Count("CreateRenderTarget"), 2u);
    // No update follows this message, so the refusal has to begin at once and not when the panel
    // has finished disappearing.
    options->AcceptMessage(Message("Set_STATE_DISAPPEARANCE"));
    EXPECT_FALSE(options->HitTest(onButton));
    EXPECT_FALSE(options->MouseDown(onButton));
}

TEST_F(ButtonPanelsTest, TheStoreButtonIsNormalAgainAtOnceAndForwardsItsMessages)
{
    Build(Panel("store", Interface("storeButton", true)));
    screen->AcceptMessage(Message("SetWidgetState", "Tank"));
    Run(0.6f);
    auto* store = PanelOf<StorePanel>();
    ASSERT_NE(store, nullptr);
    // Puts the button in the hover state, so that the normal state after the press is a real
    // change. No update runs between the press and the check.
    store->GetButton()->SetState(Button::STATE_OVER);
    store->Update(0.02f);
    store->AcceptMessage(Message("storeButton", "up"));
    EXPECT_EQ(store->GetButton()->GetState(), Button::STATE_NORMAL);
    // A message published under the button's name reaches the button through its panel, with the
    // shift carried as a variable.
    Message shift("storeButton", "SetShift");
    shift.getVariables().setFPoint("shift", FPoint(3.0f, 4.0f));
    store->AcceptMessage(shift);
    EXPECT_EQ(store->GetButton()->GetShift(), FPoint(3.0f, 4.0f));
    EXPECT_EQ(store->GetName(), "StorePanel");
}

TEST_F(ButtonPanelsTest, OnlyTheStartBubbleTakesItsCaptionShiftFromTheElementAndRunsFaster)
{
    // The caption shift and rate expected of the bubble that the element creates.
    struct Row
    {
        std::string element;
        FPoint shift;
        float rate;
    };
    // The same attributes go to three kinds. Start takes (5, -2) from them, while trophies and
    // screensaver keep (0, 3), just as fishipedia does without any.
    const std::string shifted = "textShiftX=\"5\" textShiftY=\"-2\"";
    const std::vector<Row> rows = {
        {Panel("start", Bubble("go", shifted)), FPoint(5.0f, -2.0f), 3.0f},
        {Panel("trophies", Bubble("cups", shifted)), FPoint(0.0f, 3.0f), 1.0f},
        {Panel("fishipedia", Bubble("book")), FPoint(0.0f, 3.0f), 1.0f},
        {Panel("screensaver", Bubble("saver", shifted)), FPoint(0.0f, 3.0f), 1.0f},
    };
    for (const Row& row : rows)
    {
        Build(row.element);
        ASSERT_EQ(screen->GetPanels().size(), 1u) << row.element;
        // The size check above must come first, since front() on an empty list is undefined.
        auto* panel = dynamic_cast<ButtonPanel*>(screen->GetPanels().front().get());
        ASSERT_NE(panel, nullptr) << row.element;
        BubbleButton* bubble = panel->GetBubbleButton();
        ASSERT_NE(bubble, nullptr) << row.element;
        EXPECT_EQ(bubble->GetTextShift(), row.shift) << row.element;
        EXPECT_EQ(bubble->GetRate(), row.rate) << row.element;
        Core::GetGUIManager().ClearLayers();
    }
}
} // namespace
