/*
 * Drives a tutorial through short scripts of events and checks its state, its current step, the
 * Lua functions it calls, what it sends to the screen and which presses it lets through. Apply
 * turns one script line into a call on the tutorial, while Calls and Sent read back the effects
 * from a global Lua string and from the shared event log. Both records keep growing until they are
 * emptied, so a check must clear them before the events it looks at. The step file is written once
 * in the set-up and read again by tests that need fresh records.
 */
#include "game/screen/TankTutorial.h"

#include "Core/Script.h"
#include "game/screen/ScreenTestKit.h"
#include "support/LuaTestState.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <sstream>

using namespace ScreenTest;

namespace
{
// Six Tutorial elements but five distinct ids, because "FeedFish" is there twice to show which
// record wins. The flags are written both as "1" and as "true", since the two spellings do not
// count alike for every attribute.
const char* STEPS = R"(<Tutorials>
  <Tutorial id="FeedFish" sendClick="0">
    <MouseRect x="100" y="100" width="50" height="50"/>
    <Arrow angle="90" scale="1.5"><Pos x="120" y="80"/></Arrow>
  </Tutorial>
  <Tutorial id="FeedFish" nextId="NoMoney" sendClick="1"/>
  <Tutorial id="NewPlayer" nextId="StartStore" skipOnClick="true" skip="1"/>
  <Tutorial id="StartStore" sendClick="true"><MouseRect x="0" y="0" width="10" height="10"/></Tutorial>
  <Tutorial id="NoMoney" skipOnClick="1" finishTutorialTime="2"><MouseRect x="0" y="0" width="100" height="100"/></Tutorial>
  <Tutorial id="DirtyTank2"><MouseRect x="0" y="0" width="500" height="500"/></Tutorial>
  <Other id="Ignored"/>
</Tutorials>)";

// The tutorial of a tank screen over the steps above, with the three script functions
// recording their calls; a recording panel sees what the tutorial sends to the screen.
class TankTutorialTest : public ScreenFixture
{
  protected:
    // The order matters: the "money" kind must be registered before Build reads a panel of that
    // kind, and the log is emptied last so that messages from the set-up are not taken for the
    // tutorial's.
    void SetUp() override
    {
        ScreenFixture::SetUp();
        info->TutorialSetShow("MoreQuorvel", true);
        TestSupport::EnsureLuaState();
        {
            // The Lua state is shared, so it is touched only under its lock; the inner block
            // releases the lock before the screen is built.
            boost::recursive_mutex::scoped_lock lock(LuaLock());
            // The three functions append to one string, which keeps their order relative to each
            // other: a start followed by a finish reads "start FeedFish;finish ;". The start
            // function gets a message and reads its data, the other two get a plain string.
            luaL_dostring(CurrentLuaState(),
                          "calls = ''\n"
                          "function FishStartTutorial(m) calls = calls .. 'start ' .. m:getData() .. ';' end\n"
                          "function FishFinishTutorial(s) calls = calls .. 'finish ' .. s .. ';' end\n"
                          "function OnSkipTutorial(s) calls = calls .. 'skip ' .. s .. ';' end\n");
        }
        // The money panel's place is taken by a recording one: the blinking messages go to it alone.
        PanelsFile::RegisterKind("money", [](int priority) { return PanelPtr(new RecordingPanel(priority)); });
        Build(RecordingElement("seen", "stateName=\"MainMenu\"") +
              "<panel name=\"money\" label=\"money\" stateName=\"MainMenu\"/>");
        // The skip raises the experience for rank 1, so the table needs at least two entries; a
        // longer table is left as it is.
        if (info->experienceTable.size() < 2)
            info->experienceTable.resize(2);
        tutorial.Load(nullptr, dir.Write("TankTutorial.xml", STEPS));
        Events().clear();
    }

    // Returns the calls noted since the last reading and empties the string, so a second reading
    // in a row gives "". Compare the result once and do not call this twice for the same check.
    std::string Calls()
    {
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        luabind::object calls = luabind::globals(CurrentLuaState())["calls"];
        // The type is tested first because object_cast throws when the value is not a string, for
        // instance when the global is missing.
        const std::string text = luabind::type(calls) == LUA_TSTRING ? luabind::object_cast<std::string>(calls) : "";
        luaL_dostring(CurrentLuaState(), "calls = ''");
        return text;
    }

    // Runs one event of a script line: "show Id", "turtle", "wait seconds", "click x y",
    // "down x y", "move x y", "msg Name [data]"; "down" and "move" note their answers.
    void Apply(const std::string& line, std::string& answers)
    {
        // Besides the verbs listed above, "allows x y" notes an answer too. An unknown verb falls
        // into the last branch, reads its coordinates and does nothing, so a misspelt event goes
        // unnoticed.
        std::istringstream in(line);
        std::string verb;
        in >> verb;
        if (verb == "show")
        {
            std::string id;
            in >> id;
            tutorial.StartStep(Message("ShowTutorial", id));
        }
        else if (verb == "turtle")
        {
            // Stands for the turtle's arrival: a step that was waiting begins to run.
            tutorial.StartStepReactions();
        }
        else if (verb == "wait")
        {
            float seconds = 0.0f;
            in >> seconds;
            // Time passes in updates of 0.05 s. The small tolerance absorbs the rounding of the
            // running sum, so "wait 1.0" makes 20 updates and not 21.
            for (float t = 0.0f; t < seconds - 1e-6f; t += 0.05f)
                tutorial.Update(0.05f);
        }
        else if (verb == "msg")
        {
            // The data stays empty when the line has none, as in "msg RunSkipTutorial".
            std::string name, data;
            in >> name >> data;
            tutorial.AcceptMessage(Message(name, data));
        }
        else
        {
            int x = 0, y = 0;
            in >> x >> y;
            if (verb == "click")
                tutorial.OnClick(IPoint(x, y));
            else if (verb == "down")
                answers += tutorial.MouseDown(IPoint(x, y)) ? "1" : "0";
            else if (verb == "move")
                answers += tutorial.MoveAllowed(IPoint(x, y)) ? "1" : "0";
            else if (verb == "allows")
                answers += tutorial.AllowsClickAt(IPoint(x, y)) ? "1" : "0";
        }
    }

    void TearDown() override
    {
        // The kind is registered through a static call and would outlive the fixture, so later
        // tests would get the recording panel in place of their own.
        PanelsFile::UnregisterKind("money");
        ScreenFixture::TearDown();
    }

    // Keeps what the "seen" panel got, apart from its updates, and of the money panel's lines only
    // the blinking messages. The label and its blank are cut off: "money StartTutorialBlick"
    // becomes "StartTutorialBlick".
    Lines Sent() const
    {
        Lines out;
        for (const std::string& line : Events())
            if (line.compare(0, 5, "seen ") == 0 && line != "seen Update")
                out.push_back(line.substr(5));
            else if (line.compare(0, 6, "money ") == 0 && line.find("TutorialBlick") != std::string::npos)
                out.push_back(line.substr(6));
        return out;
    }

    // The tests call this object directly instead of going through the screen, so it moves on only
    // when they update it. One object serves all rows of the event table.
    TankTutorial tutorial;
};

TEST_F(TankTutorialTest, TheStepFileIsReadWithItsDefaultsAndTheFirstOfTwinIds)
{
    // Six Tutorial elements less the repeated id; the "Other" element is passed over.
    ASSERT_EQ(tutorial.GetSteps().size(), 5u);
    const TutorialStep& feed = tutorial.Step("FeedFish");
    EXPECT_EQ(feed.nextId, "") << "the first of two records wins";
    EXPECT_FALSE(feed.sendClick);
    EXPECT_TRUE(feed.hasArrow);
    EXPECT_EQ(feed.arrowAngle, 90);
    EXPECT_FLOAT_EQ(feed.arrowScale, 1.5f);
    EXPECT_EQ(feed.arrowPos, IPoint(120, 80));
    const TutorialStep& player = tutorial.Step("NewPlayer");
    EXPECT_TRUE(player.skipOnClick);
    EXPECT_TRUE(player.skip) << "\"1\" is true for skip";
    // A step read without an Arrow element has the position (-1, -1), unlike the empty record for
    // an unknown id, which has (0, 0).
    EXPECT_EQ(player.arrowPos, IPoint(-1, -1));
    EXPECT_FLOAT_EQ(player.arrowScale, 0.0f);
    const TutorialStep& money = tutorial.Step("NoMoney");
    EXPECT_FALSE(money.skipOnClick) << "only \"true\" counts for skipOnClick";
    EXPECT_FLOAT_EQ(money.finishTutorialTime, 2.0f);
    // The inside test leaves out all four edges.
    EXPECT_FALSE(feed.IsInside(IPoint(100, 120)));
    // The rectangle starts at 100 and is 50 wide, so 150 is its right edge and still outside,
    // while 101 and 149 are the first and last whole coordinates inside.
    EXPECT_FALSE(feed.IsInside(IPoint(150, 120)));
    EXPECT_FALSE(feed.IsInside(IPoint(120, 100)));
    EXPECT_TRUE(feed.IsInside(IPoint(101, 149)));
}

// Each row: a script of events, then the state, the current step, the script calls, what the
// tutorial sent to the screen, and the answers of the "down", "move" and "allows" events.
TEST_F(TankTutorialTest, EventsLeadToTheirStepsStatesAndCalls)
{
    struct Row
    {
        const char* what;
        // Run in order through Apply, all on the same tutorial.
        Lines events;
        int state;
        // Empty once the step has ended, but a step with a finish time stays current while it
        // finishes.
        std::string step;
        // The finish function gets "" when the step ends at once and the step's name when a finish
        // time keeps it current, hence "finish ;" for "FeedFish" but "finish NoMoney;".
        std::string calls;
        Lines sent;
        // One digit for each "down", "move" or "allows" event, in order, with 1 for yes; other
        // events add nothing.
        std::string answers;
    };
    // The second row traced: before the turtle, press and move give 0 0; right after it the press
    // is still 0, the move 1, the click inside 1 and the one at (10, 10) 0; after 1.1 s the press
    // inside gives 1, the one outside 0 and the move 1, together "000110101". In the finish-time
    // rows the step lasts 2 s, so a wait of 1.0 leaves it finishing and 2.1 ends it.
    const std::vector<Row> rows = {
        {"a step waits for the turtle, then runs; an edge click does not count, an inside one ends it",
         {"show FeedFish", "turtle", "click 100 120", "click 120 120"},
         TankTutorial::Idle,
         "",
         "start FeedFish;finish ;",
         {},
         ""},
        {"presses count only after a second of running; moves and clicks at once",
         {"show FeedFish", "down 120 120", "move 120 120", "turtle", "down 120 120", "move 120 120", "allows 120 120",
          "allows 10 10", "wait 1.1", "down 120 120", "down 10 10", "move 120 120"},
         TankTutorial::Running,
         "FeedFish",
         "start FeedFish;",
         {},
         "000110101"},
        {"a click anywhere leaves a skip-on-click step for its successor, without a finish call",
         {"show NewPlayer", "turtle", "click 900 700"},
         TankTutorial::WaitingForTurtle,
         "StartStore",
         "start NewPlayer;start StartStore;",
         {"BackUpPanel"},
         ""},
        {"a finish time keeps the step current, reports it and drops new requests until it ends",
         {"show NoMoney", "turtle", "click 50 50", "show FeedFish", "wait 1.0"},
         TankTutorial::Finishing,
         "NoMoney",
         "start NoMoney;finish NoMoney;",
         {"StartTutorialBlick", "EndTutorialBlick"},
         ""},
        {"after the finish time the tutorial is idle again",
         {"show NoMoney", "turtle", "click 50 50", "wait 2.1", "show FeedFish"},
         TankTutorial::WaitingForTurtle,
         "FeedFish",
         "start NoMoney;finish NoMoney;start FeedFish;",
         {"StartTutorialBlick", "EndTutorialBlick"},
         ""},
        {"the skip ends the running step and names it",
         {"show NewPlayer", "turtle", "msg RunSkipTutorial"},
         TankTutorial::Idle,
         "",
         "start NewPlayer;finish ;skip NewPlayer;",
         {"BackUpPanel"},
         ""},
        {"after the skip a skippable step does not start",
         {"msg RunSkipTutorial", "show NewPlayer"},
         TankTutorial::Idle,
         "",
         "",
         {},
         ""},
        {"the skip while a step finishes does not finish it again",
         {"show NoMoney", "turtle", "click 50 50", "msg RunSkipTutorial"},
         TankTutorial::Finishing,
         "NoMoney",
         "start NoMoney;finish NoMoney;",
         {"StartTutorialBlick", "EndTutorialBlick"},
         ""},
        {"FinishTutorial for another step does nothing; for the current one it finishes",
         {"show FeedFish", "turtle", "msg FinishTutorial NoMoney", "msg FinishTutorial FeedFish"},
         TankTutorial::Idle,
         "",
         "start FeedFish;finish ;",
         {},
         ""},
        {"the store step never ends by a click; its store button passes even while it waits",
         {"show StartStore", "allows 950 740", "allows 5 5", "turtle", "click 5 5", "allows 20 20"},
         TankTutorial::Running,
         "StartStore",
         "start StartStore;",
         {},
         "100"},
        {"StartBuyFish advances the step",
         {"show StartStore", "turtle", "msg StartBuyFish"},
         TankTutorial::Idle,
         "",
         "start StartStore;finish ;",
         {},
         ""},
        {"FastFinishTutorial clears the step, a successor stays pending",
         {"show NewPlayer", "msg HideButtonSkip"},
         TankTutorial::WaitingForTurtle,
         "NewPlayer",
         "start NewPlayer;",
         {},
         ""},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A row that skips the tutorial sets this flag, and with it set a skippable step such as
        // "NewPlayer" would not start in later rows.
        info->setLocalBool("TutorialSkiped", false);
        // A row may end with a step still running or finishing, and a finishing step drops the
        // next row's request.
        tutorial.ClearStep();
        tutorial.Load(nullptr, dir.Path() + "/TankTutorial.xml");
        // Called only to empty the string, after the clearing and loading, so that nothing they
        // caused counts for this row.
        Calls();
        Events().clear();
        std::string answers;
        for (const std::string& event : row.events)
            Apply(event, answers);
        EXPECT_EQ(tutorial.GetState(), row.state);
        EXPECT_EQ(tutorial.GetStepName(), row.step);
        EXPECT_EQ(Calls(), row.calls);
        EXPECT_EQ(Sent(), row.sent);
        EXPECT_EQ(answers, row.answers);
    }
}

TEST_F(TankTutorialTest, TheSkipRaisesTheFirstRankOnceAndRecordsThePlayer)
{
    // The rise is measured against the value found here, so the test does not depend on the
    // table's contents.
    const int before = info->GetExperienceForRank(1);
    tutorial.AcceptMessage(Message("RunSkipTutorial"));
    tutorial.AcceptMessage(Message("RunSkipTutorial"));
    // Two skips add 30 and not 60: the second one changes nothing here.
    EXPECT_EQ(info->GetExperienceForRank(1), before + 30);
    EXPECT_TRUE(info->getLocalBool("TutorialSkiped", false));
    EXPECT_TRUE(info->getLocalBool("FirstStars", false));
    // "FeedFish" was never started; the skip itself marks it as shown.
    EXPECT_TRUE(info->TutorialWasShow("FeedFish"));
    // A skippable step asked for afterwards hides the button and enters the shown-list.
    tutorial.StartStep(Message("ShowTutorial", "NewPlayer"));
    EXPECT_FALSE(tutorial.IsActive());
    EXPECT_FALSE(tutorial.IsSkipButtonShown());
    EXPECT_TRUE(info->TutorialWasShow("NewPlayer"));
}

TEST_F(TankTutorialTest, TheSkipButtonFadesTheArrowPulsesAndArrowOverridesStay)
{
    tutorial.StartStep(Message("ShowTutorial", "NewPlayer"));
    EXPECT_TRUE(tutorial.IsSkipButtonShown());
    tutorial.Update(0.25f);
    // The button fades in by 2 per second: 0.25 s gives 0.5.
    EXPECT_FLOAT_EQ(tutorial.GetSkipAlpha(), 0.5f);
    tutorial.Update(0.5f);
    // Another 0.5 s would bring the value to 1.5, so this also checks that it stops at 1.
    EXPECT_FLOAT_EQ(tutorial.GetSkipAlpha(), 1.0f);
    // "NewPlayer" keeps the button when it finishes.
    tutorial.FinishStep();
    EXPECT_TRUE(tutorial.IsSkipButtonShown());

    // A request can carry its own arrow position and scale as message variables, which replace
    // those of the step's record.
    Message show("ShowTutorial", "FeedFish");
    show.getVariables().setPoint("pos_arrow", IPoint(300, 200));
    show.getVariables().setFloat("scale_arrow", 2.0f);
    tutorial.StartStep(show);
    // This step has no skip attribute, so starting it takes away the button that "NewPlayer" left.
    EXPECT_FALSE(tutorial.IsSkipButtonShown());
    tutorial.StartStepReactions();
    AddTexture("TutorialArrowUp", 40, 20);
    tutorial.Load(nullptr, dir.Path() + "/TankTutorial.xml");
    // The overrides were made in the step records; a reload reads the file again.
    EXPECT_EQ(tutorial.Step("FeedFish").arrowPos, IPoint(120, 80));
    tutorial.StartStepReactions();
    // The device's record is emptied so that the count covers this one draw.
    device.ClearRecord();
    tutorial.DrawArrow();
    EXPECT_EQ(device.Count("PushMatrix"), 1u) << "the arrow is drawn while the step runs";
    tutorial.FinishStep();
    device.ClearRecord();
    tutorial.DrawArrow();
    // Drawing without a running step is allowed and pushes no matrix.
    EXPECT_EQ(device.Count("PushMatrix"), 0u);
}

TEST_F(TankTutorialTest, AStepTheFileLacksIsNotShownAndHoldsNoInputBack)
{
    // Were it started, its empty rectangle would hold no point, as the inside test leaves out the
    // edges, and so no click could ever end it.
    tutorial.StartStep(Message("ShowTutorial", "Unknown"));
    EXPECT_FALSE(tutorial.IsActive()) << "an unknown step would let no click through";
    EXPECT_TRUE(tutorial.AllowsInput());
    EXPECT_TRUE(tutorial.AllowsClickAt(IPoint(500, 300)));
    tutorial.StartStep(Message("ShowTutorial", "NewPlayer"));
    EXPECT_TRUE(tutorial.IsActive()) << "a known step still starts after it";
    tutorial.FinishStep();
    // Looked up by name, the missing step is an empty record.
    const TutorialStep& step = tutorial.Step("Unknown");
    EXPECT_EQ(step.nextId, "");
    EXPECT_EQ(step.mouseRect, IRect(0, 0, 0, 0));
    EXPECT_EQ(step.arrowPos, IPoint(0, 0));
    EXPECT_FALSE(step.hasArrow);
    EXPECT_FALSE(step.skip);
    EXPECT_FALSE(step.skipOnClick);
    EXPECT_FLOAT_EQ(step.finishTutorialTime, 0.0f);
}
} // namespace
