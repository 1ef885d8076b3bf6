/*
 * Drives a Tank through presses, moves, releases, wheel steps and held keys, and checks who
 * answers: a running tutorial, the tank's items, the Lua function LeftMouseClick, the audio or the
 * developer's decoration editor. Items made by AddRecording write what reaches them into log, the
 * audio double keeps its plays and fades, and the Lua global clicks counts the script's calls; the
 * tests read an input's path from these records. The input system and the developer edit switch
 * are shared between tests, so what one test leaves there can reach the next.
 */
#include "Core/InputSystemImpl.h"
#include "game/data/RapidXmlDocument.h"
#include "game/tank/BeautyMover.h"
#include "game/tankscene/Tank.h"
#include "game/tankscene/TankSceneTestKit.h"
#include "gui/EffectHolder.h"
#include "platform/VirtualKeys.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace TankSceneTest;

namespace
{
// A tutorial that is running, answers presses as told and records what reaches it.
class RunningTutorial final : public TankTutorialHooks
{
  public:
    bool IsActive() const override { return true; }
    bool MouseDown(const IPoint&) override
    {
        calls.push_back("MouseDown");
        return answer;
    }
    void OnClick(const IPoint&) override { calls.push_back("OnClick"); }
    void MouseMove(const IPoint&) override { calls.push_back("MouseMove"); }
    // What MouseDown returns. The test sets both values, since the tank hands this answer on as
    // its own result.
    bool answer = true;
    std::vector<std::string> calls;
};

// Adds to the shared fixture a clean input system, a scripted click handler that counts its calls,
// and a search through the recorded sounds.
class TankInputTest : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Core::GetInputSystem().Clear();
    }
    // Undoes SetUp in reverse: the input system is cleared while the base fixture's objects still
    // stand.
    void TearDown() override
    {
        Core::GetInputSystem().Clear();
        Fixture::TearDown();
    }
    // Defines LeftMouseClick in the shared Lua state with a fixed answer. The chunk also sets
    // clicks back to 0, so each call starts a new count.
    void DefineClick(bool answer)
    {
        TestSupport::EnsureLuaState();
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        luaL_dostring(CurrentLuaState(),
                      (std::string("clicks = 0\nfunction LeftMouseClick(p) clicks = clicks + 1 return ") +
                       (answer ? "true" : "false") + " end")
                          .c_str());
    }
    // Gives -1 when clicks is not a number, which keeps "no script was defined" apart from "the
    // script was not called" (0).
    int Clicks()
    {
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        luabind::object clicks = luabind::globals(CurrentLuaState())["clicks"];
        return luabind::type(clicks) == LUA_TNUMBER ? luabind::object_cast<int>(clicks) : -1;
    }
    // Returns copies in the order of playing, so a result stays usable after audio.plays is
    // cleared.
    std::vector<RecordingAudio::Play> Plays(const std::string& name) const
    {
        std::vector<RecordingAudio::Play> out;
        for (const RecordingAudio::Play& play : audio.plays)
            if (play.name == name)
                out.push_back(play);
        return out;
    }
};
} // namespace

TEST_F(TankInputTest, WhileTheTutorialRunsPressesAndMovesGoOnlyToItButReleasesReachEveryone)
{
    // The tank takes its owner's tutorial when it is made.
    auto tutorial = boost::make_shared<RunningTutorial>();
    owner.tutorial = tutorial;
    // reset builds the new tank before it destroys the old one, so the current tank is cleared
    // first and does not point at a destroyed object.
    Tank::SetCurrentTank(nullptr);
    tank.reset(new Tank(true, &owner));
    Tank::SetCurrentTank(tank.get());
    AddRecording("bubble", "item", -10.0f);
    for (bool answer : {true, false})
    {
        tutorial->answer = answer;
        EXPECT_EQ(tank->MouseDown(IPoint(100, 100)), answer);
    }
    // The tutorial refused the second press, and still it did not fall through to the item.
    EXPECT_TRUE(log.empty());
    tank->MouseMove(IPoint(200, 200));
    // The item gets its hover even now, but the tank does not keep the point of the move.
    EXPECT_EQ(log, std::vector<std::string>{"item MouseHover"});
    EXPECT_EQ(tank->GetLastMousePoint(), IPoint(-1, -1));
    log.clear();
    tank->MouseUp(IPoint(200, 200));
    EXPECT_EQ(log, std::vector<std::string>{"item MouseUp"});
    // The release arrives at the tutorial as OnClick, after both presses and the move.
    EXPECT_EQ(tutorial->calls, (std::vector<std::string>{"MouseDown", "MouseDown", "MouseMove", "OnClick"}));
}

TEST_F(TankInputTest, TheLandingNetTakesEveryPressSilently)
{
    info->setGlobalString("CursorMode", "LandingNetPanel");
    AddRecording("bubble", "item", -10.0f);
    // The press counts as taken although the item did not see it.
    EXPECT_TRUE(tank->MouseDown(IPoint(300, 300)));
    EXPECT_TRUE(log.empty()) << "no RemoveDecorationPanel, no press for other kinds";
    EXPECT_TRUE(audio.plays.empty());
}

TEST_F(TankInputTest, AClickOnTheWaterPlaysTheClickByItsPlace)
{
    DefineClick(true);
    Core::GetInputSystem().OnLeftButtonDown();
    struct Case
    {
        IPoint point;
        float volume;
        float pan;
    };
    // At the bottom middle (512, 768) the volume is 0.3 and the pan 0; at the top left corner they
    // are 1 and -1. The third point lies outside the screen and shows the limits: neither value
    // goes beyond 1.
    for (const Case& c :
         {Case{IPoint(512, 768), 0.3f, 0.0f}, Case{IPoint(0, 0), 1.0f, -1.0f}, Case{IPoint(2000, -50), 1.0f, 1.0f}})
    {
        audio.plays.clear();
        // A click on the water is heard but not reported as taken.
        EXPECT_FALSE(tank->MouseDown(c.point));
        const auto clicks = Plays("TankClick");
        ASSERT_EQ(clicks.size(), 1u);
        EXPECT_NEAR(clicks[0].volume, c.volume, 1e-5f);
        EXPECT_NEAR(clicks[0].pan, c.pan, 1e-5f);
    }
    // The script's answer decides about the sound: with false it is still called once, but nothing
    // plays.
    DefineClick(false);
    audio.plays.clear();
    tank->MouseDown(IPoint(10, 10));
    EXPECT_TRUE(Plays("TankClick").empty());
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(TankInputTest, APressTakenByAnItemIsNotAClickOnTheWater)
{
    DefineClick(true);
    Core::GetInputSystem().OnLeftButtonDown();
    auto front = AddRecording("tankCoin", "front", -10.0f);
    auto back = AddRecording("bubble", "back", -20.0f);
    static_cast<RecordingItem*>(front.get())->takesPress = true;
    static_cast<RecordingItem*>(back.get())->takesPress = true;
    // The list is walked from its end: "back" was appended last, so it is asked first.
    EXPECT_TRUE(tank->MouseDown(IPoint(10, 10)));
    // "front" would take the press too, so its absence shows that the walk stops at the first item
    // that takes it.
    EXPECT_EQ(log, std::vector<std::string>{"back MouseDown"});
    EXPECT_EQ(Clicks(), 0);
}

TEST_F(TankInputTest, DraggingThroughTheWaterMakesARippleEveryTwentyPixels)
{
    DefineClick(true);
    info->quality = 1;
    tank->MouseMove(IPoint(100, 100));
    // This message is what starts the dragging; the moves after it make the ripples.
    tank->AcceptMessage(Message("AddRipple"));
    ASSERT_TRUE(tank->IsWaterDragging());
    const size_t front = tank->GetFrontEffects().Count();
    // The distance counts from the last ripple, not from the last move. 100 to 125 is 25 pixels
    // and makes the first ripple; 140 is 15 from there and makes none; 155 is 30 from 125 and
    // makes the second, though the last move was just 15.
    tank->MouseMove(IPoint(125, 100));
    EXPECT_EQ(tank->GetDistortionEffects().Count(), 1u);
    EXPECT_EQ(Clicks(), 1);
    tank->MouseMove(IPoint(140, 100));
    EXPECT_EQ(tank->GetDistortionEffects().Count(), 1u);
    tank->MouseMove(IPoint(155, 100));
    EXPECT_EQ(tank->GetDistortionEffects().Count(), 2u);
    EXPECT_EQ(Clicks(), 2);
    EXPECT_EQ(tank->GetFrontEffects().Count(), front);
    // Two ripples share one looping sound; a second play would sound over the first.
    ASSERT_EQ(Plays("Riple").size(), 1u);
    EXPECT_TRUE(Plays("Riple")[0].loop);

    // A release stops nothing at once: the sound fades out on the next move.
    tank->MouseUp(IPoint(155, 100));
    EXPECT_NE(tank->GetRippleChannel(), -1);
    audio.fades.clear();
    tank->MouseMove(IPoint(156, 100));
    // The channel is given up as soon as the fade to 0 is ordered, so a later move has nothing
    // left to fade.
    EXPECT_EQ(tank->GetRippleChannel(), -1);
    ASSERT_EQ(audio.fades.size(), 1u);
    EXPECT_FLOAT_EQ(audio.fades[0].target, 0.0f);
}

TEST_F(TankInputTest, TheWheelWithFHeldAddsOneFishAndTakesFishAway)
{
    info->setGlobalBool("devMode", true);
    windows.SetKeyDown('F', true);
    Record().fishCount = 0;
    // The sign picks adding or taking away; the size does not matter, as 3 adds a single fish. The
    // item list and the record's fishCount have to change together.
    tank->KeyPress(3);
    ASSERT_EQ(tank->GetItems().size(), 1u);
    EXPECT_EQ(tank->GetItems().front()->GetName(), "VK_UP_fish0");
    EXPECT_EQ(Record().fishCount, 1);
    tank->KeyPress(-3);
    EXPECT_TRUE(tank->GetItems().empty());
    EXPECT_EQ(Record().fishCount, 0);
    windows.SetKeyDown('F', false);
}

TEST_F(TankInputTest, TheDeveloperSaveRewritesTheDecorationsFileThroughATemporaryFile)
{
    TestSupport::TempDir folder;
    const std::string path = folder.Path() + "/Decorations.xml";
    {
        // The block closes the stream, so the text is in the file before the document is read from
        // it.
        std::ofstream out(path);
        out << "<Decorations><Alpha t='beauty' price='10'/><Shell t='beauty' price='250'><fPoints/></Shell>"
               "<Omega t='beauty' price='20'/></Decorations>";
    }
    info->decorationsDocument.reset(new Xml::RapidXmlDocument(path));
    info->decorationsRoot = info->decorationsDocument->Root();
    DecorationDescription description;
    description.name = "Shell";
    description.type = "beauty";
    auto shell = boost::make_shared<BeautyMover>(description, "", math::Vector3(100.0f, 0.0f, -500.0f), false, "beauty",
                                                 "Shell", 1.0f, false, false);
    tank->AddItem(shell);
    tank->SetSelectedDecoration(shell);
    info->setGlobalBool("devMode", true);
    Tank::SetDeveloperEdit(true);
    tank->AcceptMessage(Message("SelectedDecorationChanged"));
    ASSERT_TRUE(tank->IsSelectedDecorationChanged());

    // With developer editing on and the selection marked as changed, a press at this point writes
    // the file and clears the mark.
    tank->MouseDown(IPoint(15, 305));

    EXPECT_FALSE(tank->IsSelectedDecorationChanged());
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t alpha = text.find("<Alpha"), shellAt = text.find("<Shell"), omega = text.find("<Omega");
    ASSERT_NE(shellAt, std::string::npos) << text;
    EXPECT_LT(alpha, shellAt);
    EXPECT_LT(shellAt, omega);
    // The saved element takes the place of the old one between its neighbours; a second Shell
    // would mean that it was added beside it.
    EXPECT_EQ(text.find("<Shell", shellAt + 1), std::string::npos);
    // Nothing is left beside the file.
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);
}

namespace
{
// A decoration with four fish points that records the editor's messages.
class EditedDecoration final : public BeautyMover
{
  public:
    using BeautyMover::BeautyMover;
    // Does not call the base class, so the editor's messages are recorded without changing the
    // decoration.
    void AcceptMessage(const Message& message) override { received.push_back(message.getPublisher()); }
    void GiveFishPoints(int count) { fishPoints.resize(static_cast<size_t>(count)); }
    std::vector<std::string> received;
};
} // namespace

TEST_F(TankInputTest, TheEditorKeysActInTheirRowOrder)
{
    using namespace Platform;
    struct Case
    {
        std::vector<int> held;
        std::vector<std::string> expected; // the messages of one update of 0.035 s
        int fishPoint;                     // the selected fish point afterwards (it starts at 2)
    };
    const std::vector<std::string> up3(3, "UpBorder");
    // Rows hold competing keys and show which one wins: 7 comes before 8, 6 before 7, and 1 before
    // 4. A winning key also silences the others when it does nothing itself: 7 with 4 neither
    // sends a message nor selects a point. Key 3 selects index 2 and key 1 index 0, so 5 would be
    // index 4, which four points do not have. A held move acts three times in 0.035 s, not once
    // per update.
    const Case cases[] = {
        {{VK_HOME, VK_UP}, up3, 2},
        {{VK_HOME, VK_END, VK_LEFT}, std::vector<std::string>(3, "LeftBorder"), 2},
        {{'7', '8', VK_UP}, std::vector<std::string>(3, "RotateFishPoint"), 2},
        {{'6', '7', VK_END}, std::vector<std::string>(3, "MoveFishPoint"), 2},
        {{'8', VK_END}, {}, 2},
        {{'7', '4'}, {}, 2},
        {{'4', '1'}, {}, 0},
        {{'5'}, {}, 2},
        {{'8', VK_RIGHT, '1'}, std::vector<std::string>(3, "MoveLookTo"), 2},
    };
    DecorationDescription description;
    description.name = "Shell";
    description.type = "beauty";
    info->setGlobalBool("devMode", true);
    Tank::SetDeveloperEdit(true);
    for (const Case& c : cases)
    {
        auto decoration = boost::make_shared<EditedDecoration>(description, "", math::Vector3(100.0f, 0.0f, -500.0f),
                                                               false, "beauty", "Shell", 1.0f, false, false);
        decoration->GiveFishPoints(4);
        // A new tank for each row, so no selection or leftover time passes from one row to the
        // next.
        Tank edited(true, nullptr);
        edited.SetSelectedDecoration(decoration);
        windows.SetKeyDown('3', true);
        // An update of no length selects fish point 2 without sending a message; 3 is released
        // before the measured update, where it would compete with the row's keys.
        edited.Update(0.0f);
        windows.SetKeyDown('3', false);
        for (int key : c.held)
            windows.SetKeyDown(key, true);
        edited.Update(0.035f);
        for (int key : c.held)
            windows.SetKeyDown(key, false);
        EXPECT_EQ(decoration->received, c.expected) << c.held.front();
        EXPECT_EQ(edited.GetSelectedFishPoint(), c.fishPoint) << c.held.front();
    }
    // The switch is static and outlives the tanks of this test.
    Tank::SetDeveloperEdit(false);
}
