/*
 * Runs short Lua scenarios through ScenarioRunner with the game left out. Each script is written
 * to a temporary folder, and RunFrames plays the main loop, calling AfterUpdate and then
 * BeforePresent until there is a verdict. Lambdas take the game's place: one kind hands over
 * pictures, one receives input events, one counts requests to quit; they are set before Load. Many
 * checks sit in the scripts themselves, so a test often asks only whether the scenario passed and
 * shows the failure's text if not. Beside these stand tests of the picture functions and of
 * reading the options, which need no runner.
 */
#include "harness/ScenarioRunner.h"

#include "Core/Log.h"
#include "harness/ScenarioPictures.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace
{
// The scenario's file in a fresh folder, its screenshots beside it.
struct Scenario
{
    // Script, kit, reference pictures and output all lie in here, so keep the Scenario alive as
    // long as a runner that uses it.
    TestSupport::TempDir folder;
    std::string file;
    ScenarioOptions options;

    // The usual limit of 1000 is far above the frames that the tests run, so it decides nothing;
    // the verdict tests lower it to 50 to reach it.
    explicit Scenario(const std::string& text, int frameLimit = 1000)
    {
        file = folder.Write("scenario.lua", text);
        options.file = file;
        options.outputFolder = folder.File("out");
        options.frameLimit = frameLimit;
    }
};

// Frames as the main loop runs them: the update's end, then the drawing; until the verdict.
int RunFrames(ScenarioRunner& runner, int most)
{
    // Counts the frames begun, so a verdict in the first update gives 1 and one reached in Load
    // gives 0. The bound ends the loop for a scenario that never comes to a verdict.
    int frame = 0;
    while (!runner.IsFinished() && frame < most)
    {
        ++frame;
        runner.AfterUpdate(1.0f / 60.0f);
        runner.BeforePresent();
    }
    return frame;
}

struct VerdictCase
{
    const char* script;
    bool passes;
    int frames; // the frame of the verdict
    const char* failure;
};

// Test names carry no pointers: a case is named by its verdict.
void PrintTo(const VerdictCase& c, std::ostream* out)
{
    *out << (c.passes ? "passes" : "fails") << " at frame " << c.frames;
}

class ScenarioVerdict : public ::testing::TestWithParam<VerdictCase>
{
};

TEST_P(ScenarioVerdict, EndsAtItsFrameWithItsLine)
{
    const VerdictCase& c = GetParam();
    // The limit of 50 is below the 200 frames allowed further down, so a scenario that waits too
    // long is ended by the runner. A runner that missed its limit would give 200 instead of
    // hanging the test.
    Scenario scenario(c.script, 50);
    ScenarioRunner runner(scenario.options);
    runner.SetPictureSource([](ScenarioPicture&) { return false; });
    int quits = 0;
    runner.SetQuit([&] { ++quits; });
    ASSERT_TRUE(runner.Load());
    EXPECT_EQ(c.frames, RunFrames(runner, 200));
    ASSERT_TRUE(runner.IsFinished());
    EXPECT_EQ(c.passes, runner.HasPassed()) << runner.GetFailure();
    EXPECT_EQ(c.passes ? 0 : 1, runner.ExitCode());
    EXPECT_NE(std::string::npos, runner.GetFailure().find(c.failure)) << runner.GetFailure();
    // Passed or failed, the verdict asks the game to quit exactly once.
    EXPECT_EQ(1, quits);
}

// The first frame is 1, and a wait goes on as many frames later as its length: wait(3) from frame
// 1 gives 4. A condition is also tried in the frame it starts in, so wait_until with 3 frames,
// starting in frame 2, is tried in 2, 3, 4 and 5 and fails in 5. The one that needs n to be 5
// succeeds in frame 5, after 4 waited frames. In the limit's case 50 frames pass and the verdict
// falls in the 51st.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScenarioVerdict,
    ::testing::Values(
        // Resumed in the first frame; three frames pass in the wait.
        VerdictCase{"wait(3, 'frames')\npass()\n", true, 4, ""},
        // Checked at once, then once a frame.
        VerdictCase{"local n = 0\nlocal waited = wait_until(function() n = n + 1 return n >= 5 end, 10, 'five')\n"
                    "expect_eq(waited, 4, 'frames waited')\npass()\n",
                    true, 5, ""},
        VerdictCase{"pass()\nfail('never here')\n", true, 1, ""},
        VerdictCase{"wait(1, 'frames')\nwait_until(function() return false, 'still false' end, 3, 'the door')\npass()\n", false,
                    5, "scenario.lua:2: waited 3 frames for the door; the game showed \"still false\""},
        VerdictCase{"wait(2, 'frames')\nerror('boom')\n", false, 3, "scenario.lua:2: boom"},
        VerdictCase{"wait(1, 'frames')\n", false, 2, "ended without pass() or fail()"},
        VerdictCase{"wait(1, 'frames')\n\nfail('the money was wrong')\n", false, 2, "scenario.lua:3: the money was wrong"},
        VerdictCase{"expect_eq(499, 500, 'the money')\npass()\n", false, 1,
                    "scenario.lua:1: the money: expected 500, the game showed 499"},
        VerdictCase{"expect(1 == 2, 'one is two')\npass()\n", false, 1, "scenario.lua:1: one is two"},
        VerdictCase{"wait(0)\n", false, 1, "scenario.lua:1: wait(0): at least one frame"},
        // A bare wait does not say what its frames are for.
        VerdictCase{"wait(3)\npass()\n", false, 1, "scenario.lua:1: wait(3): say what the frames are for"},
        VerdictCase{"wait(3, '')\npass()\n", false, 1, "scenario.lua:1: wait(3): say what the frames are for"},
        VerdictCase{"wait_until(function() error('in the condition') end, 5)\n", false, 1, "in the condition"},
        VerdictCase{"wait(1, 'frames')\nwait_until(function() return frame() > 3 and nosuch.field end, 5)\n", false, 4,
                    "scenario.lua:2"},
        // The whole run's limit, named with the line that waited.
        VerdictCase{"wait(1, 'frames')\nwait(100, 'frames')\npass()\n", false, 51, "scenario.lua:2: the scenario ran past its limit of 50"},
        VerdictCase{"click(1)\n", false, 1, "scenario.lua:1: bad argument #2"},
        VerdictCase{"key('ctrl+NoSuchKey')\n", false, 1, "no key \"NoSuchKey\""},
        // A state query's wrong argument names the query, the argument and the scenario's line.
        VerdictCase{"wait(1, 'frames')\nplayer_int({})\n", false, 2,
                    "scenario.lua:2: player_int(name): argument 1 (name) wants a string, not table"},
        VerdictCase{"logged('saved', -1)\n", false, 1,
                    "scenario.lua:1: logged: the line to look past is -1, not a line number"}));

// The open bracket is a syntax error, so the verdict is there after Load, with no frame run. A
// file that does not exist ends with the same exit code.
TEST(ScenarioRunner, AScriptThatDoesNotLoadFailsAtOnce)
{
    Scenario scenario("wait(\n");
    ScenarioRunner runner(scenario.options);
    EXPECT_FALSE(runner.Load());
    EXPECT_TRUE(runner.IsFinished());
    EXPECT_EQ(1, runner.ExitCode());
    EXPECT_NE(std::string::npos, runner.GetFailure().find("does not load")) << runner.GetFailure();
    ScenarioOptions missing;
    missing.file = scenario.folder.File("none.lua");
    ScenarioRunner none(missing);
    EXPECT_FALSE(none.Load());
    EXPECT_EQ(1, none.ExitCode());
}

// The failure names the line and what the frames were waited for.
TEST(ScenarioRunner, TheGameEndingFirstFailsTheScenario)
{
    struct Case
    {
        const char* script;
        const char* failure;
    };
    const Case cases[] = {
        {"wait(1, \"a frame\")\nwait(100, \"the fade\")\npass()\n",
         "scenario.lua:2: the game ended after 5 frames while the scenario waited for the fade"},
        {"wait_until(function() return false end, 100, \"the popup\")\n",
         "scenario.lua:1: the game ended after 5 frames while the scenario waited for the popup"},
    };
    for (const Case& c : cases)
    {
        Scenario scenario(c.script);
        ScenarioRunner runner(scenario.options);
        runner.SetPictureSource([](ScenarioPicture&) { return false; });
        ASSERT_TRUE(runner.Load());
        RunFrames(runner, 5);
        runner.GameEnded();
        EXPECT_EQ(1, runner.ExitCode());
        EXPECT_NE(std::string::npos, runner.GetFailure().find(c.failure)) << runner.GetFailure();
    }
}

// logged() finds what the game logged while the scenario ran, from any thread, in order: the
// line's number lets a scenario ask for one line after another.
TEST(ScenarioRunner, LoggedFindsTheRunsLinesInOrder)
{
    Scenario scenario("wait(1, 'frames')\n"
                      "local first, count = logged('Game saved to')\n"
                      "expect_eq(first, 2, 'the first save line')\n"
                      "expect_eq(count, 2, 'the save lines')\n"
                      "local later = logged('Game saved to', first)\n"
                      "expect_eq(later, 4, 'the save line after the first')\n"
                      "expect_eq(logged('Game saved to', later), nil, 'a save line after the last')\n"
                      "expect_eq(logged('never written'), nil, 'a line never written')\n"
                      "expect(not pcall(logged, 'x', -1), 'a negative line number is an error')\n"
                      "pass()\n");
    ScenarioRunner runner(scenario.options);
    WriteMessage("Options at start: sound 100");
    WriteMessage("Game saved to a.xml");
    std::thread([] { LogWarning("a warning from another thread"); }).join();
    WriteMessage("Game saved to b.xml");
    ASSERT_TRUE(runner.Load());
    RunFrames(runner, 5);
    EXPECT_TRUE(runner.HasPassed()) << runner.GetFailure();
}

// logged_error() finds only the ERROR lines (and worse); log_line() gives a line's text back.
TEST(ScenarioRunner, LoggedErrorSkipsLinesBelowAnErrorAndLogLineTellsTheText)
{
    Scenario scenario("wait(1, 'frames')\n"
                      "expect_eq(logged_error('Store'), 3, 'the store error line')\n"
                      "local _, count = logged('Store')\n"
                      "expect_eq(count, 3, 'the store lines of every level')\n"
                      "expect_eq(logged_error('Store', 3), nil, 'an error line after the only one')\n"
                      "expect_eq(logged_error('Tank'), 4, 'a fatal line counts as an error')\n"
                      "expect_eq(log_line(2), 'Store: a warning', 'the second line')\n"
                      "expect_eq(log_line(5), nil, 'a line past the last')\n"
                      "expect_eq(log_line(0), nil, 'no line 0')\n"
                      "pass()\n");
    ScenarioRunner runner(scenario.options);
    WriteMessage("Store: opened");
    LogWarning("Store: a warning");
    WriteError("Store: no price");
    LogFatal("Tank: lost");
    ASSERT_TRUE(runner.Load());
    RunFrames(runner, 5);
    EXPECT_TRUE(runner.HasPassed()) << runner.GetFailure();
}

// The kit's steps are the scenario's functions; a failure inside one names the scenario's line that
// called the step, then the step's own line. A kit that does not load stops the scenario at once.
TEST(ScenarioRunner, AKitStepFailsWithTheScenariosLineAndItsOwn)
{
    Scenario scenario("wait(1, 'frames')\nwait_for_door()\npass()\n");
    // The step's wait_until stands on the third line of the kit and its call on the second of the
    // scenario, which gives the 3 and the 2 in the failure.
    scenario.options.kit = scenario.folder.Write(
        "scenario-kit.lua", "-- steps\nfunction wait_for_door()\n    wait_until(function() return false, 'shut' end, "
                            "3, 'the door')\nend\n");
    ScenarioRunner runner(scenario.options);
    runner.SetPictureSource([](ScenarioPicture&) { return false; });
    ASSERT_TRUE(runner.Load());
    EXPECT_EQ(5, RunFrames(runner, 20));
    EXPECT_EQ(1, runner.ExitCode());
    EXPECT_NE(std::string::npos,
              runner.GetFailure().find("scenario.lua:2 (scenario-kit.lua:3): waited 3 frames for the door; the game "
                                       "showed \"shut\""))
        << runner.GetFailure();

    // This scenario would pass on its own, so the failure can only come from the kit, where a
    // function statement has no name.
    Scenario broken("pass()\n");
    broken.options.kit = broken.folder.Write("scenario-kit.lua", "function (\n");
    ScenarioRunner stopped(broken.options);
    EXPECT_FALSE(stopped.Load());
    EXPECT_EQ(1, stopped.ExitCode());
    EXPECT_NE(std::string::npos, stopped.GetFailure().find("scenario kit")) << stopped.GetFailure();
}

// A scenario that ends the game itself passes when the game ends in time, fails when it does not.
TEST(ScenarioRunner, AnExpectedEndOfTheGamePassesWithinItsLimit)
{
    Scenario scenario("wait(1, 'frames')\nexpect_game_end(3)\nkey('alt+F4')\nwait(100, 'the end')\n");
    ScenarioRunner ended(scenario.options);
    int quits = 0;
    ended.SetQuit([&] { ++quits; });
    ASSERT_TRUE(ended.Load());
    RunFrames(ended, 3);
    ended.GameEnded();
    EXPECT_TRUE(ended.HasPassed()) << ended.GetFailure();
    EXPECT_EQ(0, quits) << "the game has ended already";

    ScenarioRunner lasting(scenario.options);
    lasting.SetPictureSource([](ScenarioPicture&) { return false; });
    ASSERT_TRUE(lasting.Load());
    RunFrames(lasting, 20);
    EXPECT_FALSE(lasting.HasPassed());
    EXPECT_NE(std::string::npos, lasting.GetFailure().find("scenario.lua:2: the game did not end within 3 frames"))
        << lasting.GetFailure();
}

// What the window system's queue received, with the frame it came in.
struct Posted
{
    int frame;
    uint32_t type;
    int x;
    int y;
    int detail; // the button, the key or the first character
    uint32_t mods;
    // EXPECT_EQ compares the two vectors with this operator, so the order and the frame of each
    // event count as much as its content. A new field has to be added here and to the output
    // below.
    bool operator==(const Posted& o) const
    {
        return frame == o.frame && type == o.type && x == o.x && y == o.y && detail == o.detail && mods == o.mods;
    }
};

std::ostream& operator<<(std::ostream& out, const Posted& p)
{
    return out << "{frame " << p.frame << ", type " << p.type << ", " << p.x << "," << p.y << ", " << p.detail
               << ", mods " << p.mods << "}";
}

struct InputCase
{
    const char* script;
    std::vector<Posted> posted;
    int verdictFrame;
};

void PrintTo(const InputCase& c, std::ostream* out)
{
    *out << c.posted.size() << " events, on at frame " << c.verdictFrame;
}

class ScenarioInput : public ::testing::TestWithParam<InputCase>
{
};

TEST_P(ScenarioInput, PostsRealEventsAFrameApartAndGoesOnOnceTheyAreTaken)
{
    const InputCase& c = GetParam();
    Scenario scenario(c.script);
    ScenarioRunner runner(scenario.options);
    std::vector<Posted> posted;
    runner.SetEventSink(
        [&](SDL_Event& event)
        {
            // Everything but frame and type starts at 0 and stays so unless the event's type fills
            // it; the rows below have 0 in those places.
            Posted p{runner.GetFrame(), event.type, 0, 0, 0, 0};
            switch (event.type)
            {
            case SDL_MOUSEMOTION:
                p.x = event.motion.x;
                p.y = event.motion.y;
                // The mask of the buttons held during the move, not a button's number: 0 for the
                // move before a click, SDL_BUTTON_LMASK during a drag.
                p.detail = int(event.motion.state);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                p.x = event.button.x;
                p.y = event.button.y;
                p.detail = event.button.button;
                break;
            case SDL_MOUSEWHEEL:
                p.detail = event.wheel.y;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                p.detail = int(event.key.keysym.sym);
                p.mods = event.key.keysym.mod;
                break;
            case SDL_TEXTINPUT:
                // Only the first byte is kept. char may be signed, and going through unsigned char
                // keeps a byte above 127 from turning negative.
                p.detail = static_cast<unsigned char>(event.text.text[0]);
                break;
            default:
                break;
            }
            posted.push_back(p);
        });
    ASSERT_TRUE(runner.Load());
    EXPECT_EQ(c.verdictFrame, RunFrames(runner, 100));
    EXPECT_TRUE(runner.HasPassed()) << runner.GetFailure();
    EXPECT_EQ(c.posted, posted);
}

// In each case the verdict falls one frame after the last event, for the scenario goes on only
// when that event has been taken. The drag divides its way by the steps: from 0,0 to 10,4 in 2
// steps is 5,2 a step, so the moves go to 5,2 and 10,4. The wheel's -2 becomes two events of -1,
// one a frame.
INSTANTIATE_TEST_SUITE_P(
    Scripts, ScenarioInput,
    ::testing::Values(
        // A move, a press a frame later, the release the frame after; the scenario goes on in the
        // frame after the game took the release.
        InputCase{"click(10, 20)\nexpect_eq(frame(), 4, 'the frame after the click')\npass()\n",
                  {{1, SDL_MOUSEMOTION, 10, 20, 0, 0},
                   {2, SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, 0},
                   {3, SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_LEFT, 0}},
                  4},
        InputCase{"wait(1, 'frames')\nclick(5, 6, 'right')\npass()\n",
                  {{2, SDL_MOUSEMOTION, 5, 6, 0, 0},
                   {3, SDL_MOUSEBUTTONDOWN, 5, 6, SDL_BUTTON_RIGHT, 0},
                   {4, SDL_MOUSEBUTTONUP, 5, 6, SDL_BUTTON_RIGHT, 0}},
                  5},
        // Held from the first point, moved in two steps, released at the second.
        InputCase{"drag(0, 0, 10, 4, 2)\npass()\n",
                  {{1, SDL_MOUSEMOTION, 0, 0, 0, 0},
                   {2, SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, 0},
                   {3, SDL_MOUSEMOTION, 5, 2, int(SDL_BUTTON_LMASK), 0},
                   {4, SDL_MOUSEMOTION, 10, 4, int(SDL_BUTTON_LMASK), 0},
                   {5, SDL_MOUSEBUTTONUP, 10, 4, SDL_BUTTON_LEFT, 0}},
                  6},
        InputCase{
            "wheel(7, 8, -2)\npass()\n",
            {{1, SDL_MOUSEMOTION, 7, 8, 0, 0}, {2, SDL_MOUSEWHEEL, 0, 0, -1, 0}, {3, SDL_MOUSEWHEEL, 0, 0, -1, 0}},
            4},
        InputCase{"key('alt+F4')\npass()\n",
                  {{1, SDL_KEYDOWN, 0, 0, int(SDLK_F4), KMOD_LALT}, {2, SDL_KEYUP, 0, 0, int(SDLK_F4), KMOD_LALT}},
                  3},
        InputCase{"key('Return')\npass()\n",
                  {{1, SDL_KEYDOWN, 0, 0, int(SDLK_RETURN), 0}, {2, SDL_KEYUP, 0, 0, int(SDLK_RETURN), 0}},
                  3},
        // A character a frame, as the system's text input gives them.
        InputCase{"type('Ab')\npass()\n", {{1, SDL_TEXTINPUT, 0, 0, 'A', 0}, {2, SDL_TEXTINPUT, 0, 0, 'b', 0}}, 3}));

// Red, green and blue all get the shade. Alpha is the fourth byte of each pixel, so the loop
// starts at 3 and goes on by 4, making the whole picture opaque.
ScenarioPicture Picture(int width, int height, uint8_t shade)
{
    ScenarioPicture picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.assign(size_t(width) * size_t(height) * 4, shade);
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 0xFF;
    return picture;
}

TEST(ScenarioPictures, BackBufferWordsBecomeRgbRowsAsRead)
{
    // Two pixels, blue-green-red-alpha in each little-endian word.
    const ScenarioPicture picture = PictureFromBackBuffer({0x00112233u, 0x80445566u}, 2, 1);
    // Red is taken from bits 16 to 23, green from 8 to 15 and blue from 0 to 7, so 0x80445566
    // gives 44, 55, 66. The top byte is not taken over: alpha is FF whether it was 00 or 80.
    ASSERT_EQ(8u, picture.rgba.size());
    EXPECT_EQ((std::vector<uint8_t>{0x11, 0x22, 0x33, 0xFF, 0x44, 0x55, 0x66, 0xFF}), picture.rgba);
    // A width of 0 marks the failure: 2 by 1 needs two words and only one is given.
    EXPECT_EQ(0, PictureFromBackBuffer({1u}, 2, 1).width) << "too few pixels for the size";
}

TEST(ScenarioPictures, WrittenPngReadsBackTheSame)
{
    TestSupport::TempDir folder;
    ScenarioPicture picture = Picture(3, 2, 10);
    picture.rgba[4] = 200; // the second pixel's red
    std::string error;
    ASSERT_TRUE(WriteScenarioPng(folder.File("a.png"), picture, error)) << error;
    ScenarioPicture read;
    ASSERT_TRUE(ReadScenarioPng(folder.File("a.png"), read, error)) << error;
    EXPECT_EQ(picture.width, read.width);
    EXPECT_EQ(picture.height, read.height);
    EXPECT_EQ(picture.rgba, read.rgba);
    EXPECT_FALSE(boost::filesystem::exists(folder.File("a.png.part")));
    // The file opens with the right PNG signature, so a look at the first bytes alone would not
    // refuse it.
    EXPECT_FALSE(ReadScenarioPng(folder.Write("bad.png", "\x89PNG\r\n\x1a\nnot a picture"), read, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadScenarioPng(folder.File("none.png"), read, error));
}

struct DifferenceCase
{
    int changedBy;
    int limit;
    int differing;
};

void PrintTo(const DifferenceCase& c, std::ostream* out)
{
    *out << "off by " << c.changedBy << ", limit " << c.limit;
}

class PictureComparison : public ::testing::TestWithParam<DifferenceCase>
{
};

TEST_P(PictureComparison, CountsPixelsBeyondTheLimit)
{
    const DifferenceCase& c = GetParam();
    const ScenarioPicture expected = Picture(4, 3, 100);
    // In a picture 4 wide, the pixel in column 2 of row 1 is number 6, counted from 0, and its
    // green is byte 6 times 4 plus 1, or 25.
    ScenarioPicture shown = expected;
    // Pixel (2, 1): its green off by the change.
    shown.rgba[(1 * 4 + 2) * 4 + 1] = uint8_t(100 + c.changedBy);
    const PictureDifference d = ComparePictures(shown, expected, c.limit);
    EXPECT_TRUE(d.sameSize);
    EXPECT_EQ(c.differing, d.differing);
    EXPECT_EQ(c.changedBy, d.largest);
    // With no pixel beyond the limit there is no first one, so position and text are not checked.
    if (c.differing)
    {
        EXPECT_EQ(2, d.x);
        EXPECT_EQ(1, d.y);
        EXPECT_EQ("1 pixels differ by more than " + std::to_string(c.limit) + " (at most " +
                      std::to_string(c.changedBy) + "); the first at 2,1: expected 100,100,100, the game showed 100," +
                      std::to_string(100 + c.changedBy) + ",100",
                  DescribeDifference(d, shown, expected, c.limit));
    }
}

// A pixel counts only when it is off by more than the limit: 3 counts against a limit of 2, not
// against 3. The largest difference is told in either case.
INSTANTIATE_TEST_SUITE_P(Limits, PictureComparison,
                         ::testing::Values(DifferenceCase{0, 0, 0}, DifferenceCase{1, 0, 1}, DifferenceCase{3, 2, 1},
                                           DifferenceCase{3, 3, 0}, DifferenceCase{60, 10, 1}));

TEST(ScenarioPictures, AnotherSizeIsNoMatch)
{
    // Both pictures have 12 pixels and the limit of 255 lets any colour through, so nothing but
    // the shape can tell them apart.
    const PictureDifference d = ComparePictures(Picture(4, 3, 0), Picture(3, 4, 0), 255);
    EXPECT_FALSE(d.sameSize);
    EXPECT_EQ("the picture is 4 x 3, the reference 3 x 4",
              DescribeDifference(d, Picture(4, 3, 0), Picture(3, 4, 0), 255));
}

// The screenshot is taken when the frame is drawn, compared with a reference beside the scenario.
TEST(ScenarioRunner, ScreenshotIsTheDrawnFrameAndComparesWithItsReference)
{
    Scenario scenario("local path = screenshot('shots/one.png')\n"
                      "expect(path:find('shots/one.png', 1, true), 'the path given back')\n"
                      "expect_picture('shots/one.png', 'same.png')\n"
                      "local same, why = compare('shots/one.png', 'off.png', 4)\n"
                      "expect(same, why)\n"
                      "same, why = compare('shots/one.png', 'off.png')\n"
                      "expect(not same and why:find('1 pixels differ by more than 0', 1, true), why)\n"
                      "expect_picture('shots/one.png', 'off.png', 3)\n"
                      "pass()\n");
    const ScenarioPicture drawn = Picture(2, 2, 50);
    ScenarioPicture off = drawn;
    off.rgba[0] = 54;
    std::string error;
    ASSERT_TRUE(WriteScenarioPng(scenario.folder.File("same.png"), drawn, error));
    ASSERT_TRUE(WriteScenarioPng(scenario.folder.File("off.png"), off, error));
    ScenarioRunner runner(scenario.options);
    int drawnFrames = 0;
    runner.SetPictureSource(
        [&](ScenarioPicture& picture)
        {
            ++drawnFrames;
            picture = drawn;
            return true;
        });
    ASSERT_TRUE(runner.Load());
    RunFrames(runner, 10);
    EXPECT_FALSE(runner.HasPassed());
    EXPECT_NE(std::string::npos, runner.GetFailure().find("scenario.lua:8: the picture differs from its reference"))
        << runner.GetFailure();
    EXPECT_NE(std::string::npos, runner.GetFailure().find("1 pixels differ by more than 3")) << runner.GetFailure();
    ScenarioPicture written;
    ASSERT_TRUE(ReadScenarioPng(scenario.folder.File("out/shots/one.png"), written, error)) << error;
    EXPECT_EQ(drawn.rgba, written.rgba);
    // The failure keeps what the game showed.
    EXPECT_TRUE(boost::filesystem::exists(scenario.folder.File("out/scenario-failure.png")));
    // Asked once for the screenshot and once for the picture kept with the failure; the
    // comparisons work on the files and ask for none.
    EXPECT_EQ(2, drawnFrames);
}

// The measures of a screenshot's part: four pixels, white, red, blue and a darker white; a part
// clipped to the picture; the halved picture the mean of each square of four.
TEST(ScenarioRunner, PictureMeasuresCountThePartsPixels)
{
    // Shares are in thousandths: one pixel of four gives 250. The pixel of 230 is 25 off pure
    // white, so a tolerance of 44 takes it in and makes 500. The part from -5,-5 of size 6 by 6
    // covers only the pixel at 0,0, and the share is taken of what is left after clipping, so it
    // is 1000.
    Scenario scenario("local shot = 'shots/four.png'\n"
                      "expect_eq(colour_share(shot, 0, 0, 2, 2, 255, 255, 255, 0), 250, 'pure white')\n"
                      "expect_eq(colour_share(shot, 0, 0, 2, 2, 255, 255, 255, 44), 500, 'white within 44')\n"
                      "expect_eq(colour_share(shot, -5, -5, 6, 6, 255, 255, 255, 0), 1000, 'the part clipped')\n"
                      "expect_eq(redder_share(shot, 0, 0, 2, 2, 0.5), 250, 'redder than blue')\n"
                      "expect_eq(range_share(shot, 0, 0, 2, 2, 0, 20, 0, 20, 200, 255), 250, 'the blue pixel')\n"
                      "local r, g, b = mean_colour(shot, 1, 0, 1, 2)\n"
                      "expect(r == 125 and g == 10 and b == 125, 'the right column\\'s mean ' .. r .. g .. b)\n"
                      "expect_eq(changed_share(shot, shot, 0, 0, 2, 2, 0), 0, 'a picture against itself')\n"
                      "expect_eq(changed_share(shot, 'shots/half.png', 0, 0, 2, 2, 3), 250, 'the changed pixel')\n"
                      "local half = halve_picture(shot, 'shots/small.png', 0, 0, 2, 2)\n"
                      "local hr, hg, hb = mean_colour(half, 0, 0, 1, 1)\n"
                      "expect(hr == 184 and hg == 126 and hb == 184, 'the halved pixel ' .. hr .. ' ' .. hg .. ' ' .. hb)\n"
                      "expect(not pcall(colour_share, 'shots/none.png', 0, 0, 1, 1, 0, 0, 0, 0), 'no such shot')\n"
                      "pass()\n");
    ScenarioPicture four = Picture(2, 2, 0);
    // In reading order: top left, top right, bottom left, bottom right; the second is painted over
    // below. The right column's mean is thus 125 in red, from 250 and 0, and 125 in blue, from 10
    // and 240. Halving takes all four: red is 735 / 4 = 183.75, rounded to 184, and green 505 / 4
    // = 126.25, rounded to 126.
    const uint8_t colours[4][3] = {{255, 255, 255}, {10, 10, 10}, {230, 230, 230}, {0, 10, 240}};
    for (int pixel = 0; pixel < 4; ++pixel)
        std::copy(colours[pixel], colours[pixel] + 3, four.rgba.begin() + pixel * 4);
    // The top right pixel is red.
    four.rgba[4] = 250;
    four.rgba[5] = 10;
    four.rgba[6] = 10;
    ScenarioPicture changed = four;
    // The white pixel's red drops from 255 to 250, 5 off and so beyond the limit of 3. This
    // picture is stored as half.png but has the full size; the halved one is small.png, written by
    // the script.
    changed.rgba[0] = 250;
    std::string error;
    boost::filesystem::create_directories(scenario.folder.File("out/shots"));
    ASSERT_TRUE(WriteScenarioPng(scenario.folder.File("out/shots/four.png"), four, error)) << error;
    ASSERT_TRUE(WriteScenarioPng(scenario.folder.File("out/shots/half.png"), changed, error)) << error;
    ScenarioRunner runner(scenario.options);
    ASSERT_TRUE(runner.Load());
    RunFrames(runner, 5);
    EXPECT_TRUE(runner.HasPassed()) << runner.GetFailure();
}

TEST(ScenarioRunner, AMissingReferenceNamesTheGamesPicture)
{
    Scenario scenario("screenshot('shot.png')\nexpect_picture('shot.png', 'none.png')\npass()\n");
    ScenarioRunner runner(scenario.options);
    runner.SetPictureSource(
        [](ScenarioPicture& picture)
        {
            picture = Picture(1, 1, 0);
            return true;
        });
    ASSERT_TRUE(runner.Load());
    RunFrames(runner, 10);
    EXPECT_NE(std::string::npos, runner.GetFailure().find("scenario.lua:2")) << runner.GetFailure();
    EXPECT_NE(std::string::npos, runner.GetFailure().find("no reference picture")) << runner.GetFailure();
}

TEST(ScenarioRunner, NoDrawnFrameForAScreenshotFails)
{
    Scenario scenario("screenshot('shot.png')\npass()\n");
    ScenarioRunner runner(scenario.options);
    runner.SetPictureSource([](ScenarioPicture&) { return false; });
    ASSERT_TRUE(runner.Load());
    // Frames that are never drawn (no BeforePresent).
    runner.AfterUpdate(0.016f);
    // The first update starts the script, which asks for a screenshot; the second finds that no
    // frame was drawn in between and fails it. RunFrames would not do here, as it draws after each
    // update.
    runner.AfterUpdate(0.016f);
    EXPECT_NE(std::string::npos, runner.GetFailure().find("scenario.lua:1: no frame was drawn for the screenshot"))
        << runner.GetFailure();
}

struct OptionsCase
{
    std::vector<std::string> words;
    const char* environmentFile;
    const char* environmentFrames;
    const char* file; // the end of the chosen file's path
    int frames;
};

void PrintTo(const OptionsCase& c, std::ostream* out)
{
    *out << c.words.size() << " words, limit " << c.frames;
}

class ScenarioOptionsRead : public ::testing::TestWithParam<OptionsCase>
{
};

TEST_P(ScenarioOptionsRead, CommandLineBeforeEnvironment)
{
    const OptionsCase& c = GetParam();
    TestSupport::ScopedEnvironment file("BRINEMOOR_SCENARIO", c.environmentFile);
    TestSupport::ScopedEnvironment frames("BRINEMOOR_SCENARIO_FRAMES", c.environmentFrames);
    TestSupport::ScopedEnvironment output("BRINEMOOR_SCENARIO_OUTPUT", "");
    TestSupport::ScopedEnvironment kit("BRINEMOOR_SCENARIO_KIT", "");
    const ScenarioOptions options = ReadScenarioOptions(c.words);
    const std::string expected = c.file;
    if (expected.empty())
    {
        EXPECT_TRUE(options.file.empty()) << options.file;
    }
    else
    {
        // Without this, a path shorter than the expected end would wrap the subtraction and make
        // substr throw.
        ASSERT_GE(options.file.size(), expected.size());
        EXPECT_EQ(expected, options.file.substr(options.file.size() - expected.size()));
        EXPECT_EQ('/', options.file[0]) << "made absolute before the game changes its folder";
        EXPECT_FALSE(options.outputFolder.empty());
    }
    EXPECT_EQ(c.frames, options.frameLimit);
    // rfind from position 0 can match only at the start, so this asks whether a word begins with
    // the option. A kit is expected exactly when a word gives one.
    const bool kitGiven = std::find_if(c.words.begin(), c.words.end(), [](const std::string& word)
                                       { return word.rfind("-scenario-kit=", 0) == 0; }) != c.words.end();
    EXPECT_EQ(kitGiven, !options.kit.empty());
    if (kitGiven)
    {
        EXPECT_EQ('/', options.kit[0]) << options.kit;
    }
}

// The first rows have no scenario at all, one from the words, one from the environment, and then
// both, where cli.lua and 42 win over env.lua and 300. The limit is 20000 when none is given.
INSTANTIATE_TEST_SUITE_P(
    Words, ScenarioOptionsRead,
    ::testing::Values(OptionsCase{{"data"}, "", "", "", 20000},
                      OptionsCase{{"-scenario=a/b.lua", "data"}, "", "", "/a/b.lua", 20000},
                      OptionsCase{{"data"}, "env.lua", "300", "/env.lua", 300},
                      OptionsCase{{"-scenario=cli.lua", "-scenario-frames=42"}, "env.lua", "300", "/cli.lua", 42},
                      OptionsCase{{"-scenario-kit=kit.lua", "-scenario=k.lua"}, "", "", "/k.lua", 20000},
                      // A limit that is no count keeps the default.
                      OptionsCase{{"-scenario=x.lua", "-scenario-frames=many"}, "", "", "/x.lua", 20000},
                      OptionsCase{{"-scenario=x.lua", "-scenario-frames=-5"}, "", "", "/x.lua", 20000}));
// logged_errors() counts the run's lines logged as errors (or worse) past a line, and tells the
// first one's text; warnings are no errors.
TEST(ScenarioRunner, LoggedErrorsCountsTheRunsErrorLines)
{
    Scenario scenario("wait(1, 'frames')\n"
                      "local count, first = logged_errors()\n"
                      "expect_eq(count, 2, 'the error lines')\n"
                      "expect_eq(first, 'Cannot read a.xml', 'the first error')\n"
                      "expect_eq(logged_errors(logged('Cannot read a.xml')), 1, 'the error lines after the first')\n"
                      "expect_eq(logged_errors(4), 0, 'the error lines after the last')\n"
                      "expect(not pcall(logged_errors, -1), 'a negative line number is an error')\n"
                      "pass()\n");
    ScenarioRunner runner(scenario.options);
    WriteMessage("Options at start: sound 100");
    WriteError("Cannot read a.xml");
    LogWarning("a warning");
    std::thread([] { WriteError("Cannot read b.xml"); }).join();
    ASSERT_TRUE(runner.Load());
    RunFrames(runner, 5);
    EXPECT_TRUE(runner.HasPassed()) << runner.GetFailure();
}

// The picture measures of two screenshots: the pixels that came up bright in a part, a part's mean
// colour, and the pixels that differ at all; parts are clipped to the pictures, another size fails.
TEST(ScenarioRunner, PictureMeasuresCountTheChangedPixels)
{
    // The limits of brightness are fractions of 255: 250 is 0.98, 240 is 0.94 and 150 is 0.59.
    // Both bright pixels pass 0.9, 0.9, 0.5, while 0.9 for blue leaves only the one at 3,0. That
    // one is also the only bright pixel in the part from 2,0, which is cut off at the picture's
    // edge. The mean over 0,0 and 1,0 is 150 in red and green, from 250 and 50, and 100 in blue,
    // from 150 and 50.
    Scenario scenario("expect_eq(new_pixels('before.png', 'after.png', 0, 0, 4, 3, 0.9, 0.9, 0.5), 2, 'new bright pixels')\n"
                      "expect_eq(new_pixels('before.png', 'after.png', 2, 0, 10, 10, 0.9, 0.9, 0.5), 1, 'in the clipped part')\n"
                      "expect_eq(new_pixels('after.png', 'before.png', 0, 0, 4, 3, 0.9, 0.9, 0.5), 0, 'gone, not come')\n"
                      "expect_eq(new_pixels('before.png', 'after.png', 0, 0, 4, 3, 0.9, 0.9, 0.9), 1, 'bright in blue too')\n"
                      "local red, green, blue = mean_colour('after.png', 0, 0, 2, 1)\n"
                      "expect_eq(red .. ' ' .. green .. ' ' .. blue, '150 150 100', 'the mean colour')\n"
                      "expect(not pcall(mean_colour, 'after.png', 10, 10, 2, 2), 'a part outside the picture')\n"
                      "expect_eq(pixels_apart('before.png', 'after.png'), 3, 'the pixels apart')\n"
                      "expect_eq(pixels_apart('before.png', 'before.png'), 0, 'a picture against itself')\n"
                      "expect(not pcall(pixels_apart, 'before.png', 'small.png'), 'another size')\n"
                      "pass()\n");
    ScenarioPicture before = Picture(4, 3, 50);
    ScenarioPicture after = before;
    const auto set = [&after](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        // The inner 4 is the width of these pictures, the outer one the bytes of a pixel: 1,2
        // begins at (2 times 4 plus 1) times 4, or 36. Alpha keeps its FF.
        uint8_t* p = &after.rgba[(size_t(y) * 4 + size_t(x)) * 4];
        p[0] = r;
        p[1] = g;
        p[2] = b;
    };
    set(0, 0, 250, 250, 150); // bright in red and green
    set(3, 0, 250, 240, 250); // bright in all three
    set(1, 2, 100, 100, 100); // changed, not bright
    std::string error;
    boost::filesystem::create_directories(scenario.folder.File("out"));
    ASSERT_TRUE(WriteScenarioPng(scenario.folder.File("out/before.png"), before, error)) << error;
    ASSERT_TRUE(WriteScenarioPng(scenario.folder.File("out/after.png"), after, error)) << error;
    // Another size for the last check: pixels_apart raises an error instead of comparing what the
    // two have in common.
    ASSERT_TRUE(WriteScenarioPng(scenario.folder.File("out/small.png"), Picture(2, 2, 0), error)) << error;
    ScenarioRunner runner(scenario.options);
    ASSERT_TRUE(runner.Load());
    RunFrames(runner, 5);
    EXPECT_TRUE(runner.HasPassed()) << runner.GetFailure();
}
} // namespace
