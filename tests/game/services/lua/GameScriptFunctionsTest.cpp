/*
 * Checks the free functions that scripts call: shop counts and offers, log writers, the script
 * timer, the clock, random numbers and running another file. A test usually sets up the active
 * player or the game state in C++, then reads the answer through Eval or runs a chunk through
 * RunLua, which returns the error text of a failed call. Functions that only write to the log are
 * judged by the captured lines. The deterministic mode and the script timer are shared by the
 * whole process, so the tests using them set them to a known state first.
 */
#include "Core/math/Vector3.h"
#include "GameScriptTestKit.h"
#include "game/services/lua/GameScriptParts.h"
#include "platform/Deterministic.h"
#include "support/LogCapture.h"

#include <ctime>

using GameScriptTest::Eval;
using GameScriptTest::RunLua;

namespace
{
class GameScriptFunctionsTest : public GameScriptTest::GameScriptFixture
{
  protected:
    void SetPlayer(int money, int rank)
    {
        Player().setInt("Money", money);
        Player().setInt("Rank", rank);
    }

    // Rebuilds the list from nothing, with tanks numbered from 0 and all bought, so the number of
    // the next tank to buy equals the count. A count of 0 leaves no records at all, which is a
    // case of its own in the table below.
    void SetBoughtTanks(int count)
    {
        Player().tanks.clear();
        for (int i = 0; i < count; ++i)
        {
            Player().tanks.emplace_back(i, "WildWest");
            Player().tanks.back().bought = true;
        }
    }
};

TEST_F(GameScriptFunctionsTest, MakeBuyNewTankComparesStrictly)
{
    // Tank 0 costs 0 from rank 0; tank 1 costs 1000 from rank 3.
    struct Case
    {
        int tanks, money, rank;
        bool answer;
    };
    // Both comparisons are strict, so each refusal on price or rank sits exactly on the limit and
    // the matching success is one above it: 1001 against 1000, 4 against 3. The last row has
    // plenty of both, so only the lack of a further tank can refuse it.
    const Case cases[] = {
        {0, 1, 1, true},          // no records: tank 0 is affordable
        {0, 0, 1, false},         // money equal to tank 0's price
        {0, 1, 0, false},         // rank equal to tank 0's minimum rank
        {1, 1001, 4, true},       // tank 1 next
        {1, 1000, 4, false},      // money equal to tank 1's price
        {1, 1001, 3, false},      // rank equal to its minimum rank
        {9, 1000000, 100, false}, // nine tanks bought
    };
    for (const Case& c : cases)
    {
        SetBoughtTanks(c.tanks);
        SetPlayer(c.money, c.rank);
        EXPECT_EQ(Eval<bool>("MakeBuyNewTank()"), c.answer) << c.tanks << " " << c.money << " " << c.rank;
        EXPECT_EQ(Eval<int>("GetCountOfTank()"), c.tanks);
    }
    // A record that is not bought is the next tank to buy.
    SetBoughtTanks(2);
    // Tank 1 now has a record without being bought, so the count drops to 1 and the offer is tank
    // 1 again, which 1001 money and rank 4 just reach.
    Player().tanks[1].bought = false;
    SetPlayer(1001, 4);
    EXPECT_TRUE(Eval<bool>("MakeBuyNewTank()"));
    EXPECT_EQ(Eval<int>("GetCountOfTank()"), 1);
}

TEST_F(GameScriptFunctionsTest, ItemCountsMatchTheTypeExactly)
{
    SetBoughtTanks(1);
    Player().currentTankIndex = 0;
    // Two entries are exactly "beauty" and one is exactly "plant". The near misses would be
    // counted if the comparison ignored case, matched only the beginning or trimmed spaces.
    for (const char* type : {"beauty", "Beauty", "beauty2", "plant", "beauty", "fish", "plant "})
    {
        TankInfo::ItemInfoPtr item(new TankInfo::ItemInfo());
        item->type = type;
        Player().tanks[0].items.push_back(item);
    }
    EXPECT_EQ(Eval<int>("GetCountOfBeuaty()"), 2);
    EXPECT_EQ(Eval<int>("GetCountOfPlant()"), 1);
    // A profile whose current index names no tank counts nothing.
    Player().currentTankIndex = 5;
    EXPECT_EQ(Eval<int>("GetCountOfBeuaty()"), 0);
}

TEST_F(GameScriptFunctionsTest, BackgroundsToBuy)
{
    PlayerInfo& player = Player();
    // Clearing first removes any backgrounds the player already has, so the counts below depend on
    // these two entries alone. Only an entry set to true counts as bought.
    player.backgroundsBought.clear();
    player.backgroundsBought["WildWest"]["Default"] = true;
    player.backgroundsBought["Reef"]["Default"] = false; // price 1500 from rank 2
    EXPECT_EQ(Eval<int>("GetCountOfFon()"), 1);
    struct Case
    {
        int money, rank;
        bool answer;
    };
    for (const Case& c : {Case{1501, 3, true}, Case{1500, 3, false}, Case{1501, 2, false}})
    {
        SetPlayer(c.money, c.rank);
        EXPECT_EQ(Eval<bool>("MakeBuyNewFon()"), c.answer) << c.money << " " << c.rank;
    }
    // A name without a description is never offered and does not enter the table.
    player.backgroundsBought.erase("Reef");
    // Indexing the map creates the entry with nothing bought in it. With Reef gone and WildWest
    // owned, an offer could only come from this name.
    player.backgroundsBought["Nowhere"];
    SetPlayer(100000, 100);
    EXPECT_FALSE(Eval<bool>("MakeBuyNewFon()"));
    // A lookup by operator[] on the description table would have added an empty record, which this
    // count would reveal.
    EXPECT_EQ(info->GetBackgrounds().count("Nowhere"), 0u);
}

TEST_F(GameScriptFunctionsTest, LogWriters)
{
    TestSupport::LogCapture log;
    EXPECT_EQ(RunLua("WriteVector3ToLog('pos', Vector3(1, 2.5, -3))\n"
                     "WriteFloatToLog('f', 12.25)\n"
                     "WriteFloatToLog('pi', 3.14159265)\n"
                     "WriteIntToLog('i', -42)\n"
                     "WriteMessageToLog('plain text')"),
              "");
    // Numbers appear as a C++ stream prints them by default: up to six significant digits and no
    // trailing zeros, so 3.14159265 becomes 3.14159 and 2.5 stays 2.5.
    for (const char* line : {"pos: 1, 2.5, -3", "f: 12.25", "pi: 3.14159", "i: -42", "plain text"})
    {
        EXPECT_TRUE(log.Contains(line)) << line << "\n" << log.All();
    }
}

TEST_F(GameScriptFunctionsTest, ScriptTimer)
{
    TestSupport::LogCapture log;
    EXPECT_EQ(RunLua("StartTimer(); GetTime('load ')"), "");
    // The label directly followed by the seconds since StartTimer, well under one.
    bool found = false;
    for (const auto& line : log.Lines())
    {
        if (line.second.rfind("load ", 0) == 0)
        {
            found = true;
            // The label "load " is five characters long, so the number starts at index 5.
            EXPECT_LT(std::stof(line.second.substr(5)), 1.0f) << line.second;
        }
    }
    EXPECT_TRUE(found) << log.All();
}

TEST_F(GameScriptFunctionsTest, PreviousAndCurrentTime)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_mon counts from 0, while scripts see January as 1.
    EXPECT_EQ(Eval<int>("GetCurTime():getInt('Month')"), local.tm_mon + 1);
    EXPECT_EQ(Eval<int>("GetCurTime():getInt('Day')"), local.tm_mday);
    // Without a stamp the previous time reads as now.
    EXPECT_EQ(Eval<int>("GetPrevTime():getInt('Day')"), local.tm_mday);
    // The stamp is kept as plain ints on the player and read back unchanged, so 29 February is not
    // moved to another date in a year without that day.
    Player().setInt("Month", 2);
    Player().setInt("Day", 29);
    Player().setInt("Hour", 23);
    Player().setInt("Minute", 59);
    EXPECT_EQ(Eval<std::string>("tostring(GetPrevTime():getInt('Month')) .. '-' .. GetPrevTime():getInt('Day') .. "
                                "' ' .. GetPrevTime():getInt('Hour') .. ':' .. GetPrevTime():getInt('Minute')"),
              "2-29 23:59");
}

TEST_F(GameScriptFunctionsTest, DeterministicModeGivesScriptsTheSetClockAndTheSeedsSequences)
{
    // The mode applies to the whole process. Resetting it in a destructor covers every way out of
    // the test, so later tests do not inherit the fixed clock and seed.
    struct ModeOff
    {
        ~ModeOff() { Platform::SetDeterministicMode(Platform::DeterministicMode()); }
    } modeOff;
    Platform::DeterministicMode mode;
    mode.enabled = true;
    mode.seed = 31337;
    mode.wallClockStart = 1773582302; // 2026-03-15 13:45:02 UTC
    // Each of the 12 rounds draws from all four sources in turn, so a single string compares 48
    // values and also catches one source disturbing another.
    const std::string draws = "(function() local t = {} for i = 1, 12 do t[#t + 1] = tostring(math.random()) .. "
                              "'/' .. math.random(1, 1000) .. '/' .. RandomInt(0, 99) .. '/' .. RandomFloat(0, 1) "
                              "end return table.concat(t, ' ') end)()";
    Platform::SetDeterministicMode(mode);
    const std::string first = Eval<std::string>(draws);
    // Setting the mode again restarts the sequences from the seed; without it the second run would
    // continue where the first stopped.
    Platform::SetDeterministicMode(mode);
    EXPECT_EQ(first, Eval<std::string>(draws)) << "math.random and the game's random functions repeat";

    EXPECT_EQ(Eval<std::string>("GetCurTime():getInt('Month') .. '-' .. GetCurTime():getInt('Day') .. ' ' .. "
                                "GetCurTime():getInt('Hour') .. ':' .. GetCurTime():getInt('Minute')"),
              "3-15 13:45");
    // 13:45:02 plus 11 hours is 00:45:02 on the next day, hence day 16 and hour 0 below.
    Platform::AdvanceWallClock(11 * 3600);
    EXPECT_EQ(Eval<int>("GetCurTime():getInt('Day')"), 16);
    EXPECT_EQ(Eval<int>("GetPrevTime():getInt('Hour')"), 0) << "an unstamped field reads the set clock";
}

TEST_F(GameScriptFunctionsTest, SmallFunctions)
{
    // The table is cut or grown to exactly two records, which makes Cactus the last one and so the
    // answer for an unknown name.
    info->decorationDescriptions.resize(2);
    info->decorationDescriptions[0].name = "Shell";
    info->decorationDescriptions[0].theme = "Sea";
    info->decorationDescriptions[1].name = "Cactus";
    info->decorationDescriptions[1].theme = "Desert";
    EXPECT_EQ(Eval<std::string>("GetThemeItem('Shell')"), "Sea");
    {
        // An unknown name falls back to the last record, as the lookup logs.
        TestSupport::LogCapture log;
        EXPECT_EQ(Eval<std::string>("GetThemeItem('Nope')"), "Desert");
        EXPECT_TRUE(log.Contains("Decoration not found! [GetDecorationDescription] Nope"));
    }
    EXPECT_EQ(Eval<int>("RandomInt(5, 5)"), 5);
    for (int i = 0; i < 20; ++i)
    {
        // Bounds given in the wrong order still work and both ends are included, whereas
        // RandomFloat stays below its upper bound. The loop repeats because a single draw could
        // land in range by luck.
        const int n = Eval<int>("RandomInt(7, 3)");
        EXPECT_TRUE(n >= 3 && n <= 7) << n;
        const float f = Eval<float>("RandomFloat(2, 4)");
        EXPECT_TRUE(f >= 2.0f && f < 4.0f) << f;
    }
    // MODE_ISPY is the number 1; assert and checkBool do nothing, even for false.
    EXPECT_EQ(Eval<std::string>("type(MODE_ISPY) .. MODE_ISPY"), "number1");
    EXPECT_EQ(RunLua("assert(false); checkBool(false)"), "");
    // Without the tank screen the panels are not on screen.
    EXPECT_FALSE(Eval<bool>("IsPanelOnScreen()"));
    EXPECT_EQ(Eval<std::string>("tostring(GetMousePos() == mainInput:GetMousePos())"), "true");
}

TEST_F(GameScriptFunctionsTest, LuaDoFileRunsTheFile)
{
    user.Write("part.lua", "doneByFile = 17");
    EXPECT_EQ(RunLua("LuaDoFile('" + user.Path() + "/part.lua')"), "");
    EXPECT_EQ(Eval<int>("doneByFile"), 17);
    // A failing file is the calling script's error, which it can catch.
    user.Write("broken.lua", "error('broken on purpose')");
    // pcall returns false and the message; select(2, ...) picks the message, and the search
    // ignores whatever position text Lua puts before it.
    EXPECT_EQ(Eval<std::string>("tostring(select(2, pcall(LuaDoFile, '" + user.Path() +
                                "/broken.lua')):find('broken on purpose') ~= nil)"),
              "true");
}

TEST_F(GameScriptFunctionsTest, GetTimeWithoutStartTimerCountsFromTheTimersZero)
{
    // The timer is shared between tests, so one that called StartTimer earlier would otherwise
    // leave a recent start behind and the time could come out under a second.
    GameScript::ScriptTimer().Clear();
    TestSupport::LogCapture log;
    EXPECT_EQ(RunLua("GetTime('t=')"), "");
    bool found = false;
    for (const auto& line : log.Lines())
    {
        if (line.second.rfind("t=", 0) == 0)
        {
            found = true;
            EXPECT_GT(std::stof(line.second.substr(2)), 1.0f) << line.second;
        }
    }
    EXPECT_TRUE(found) << log.All();
}

TEST_F(GameScriptFunctionsTest, WithoutActivePlayerTheCallFailsByName)
{
    // Both the pointer and the name are cleared, so no active player is left to find by either.
    info->activePlayer.reset();
    info->activePlayerName.clear();
    for (const char* function : {"GetCountOfTank", "MakeBuyNewTank", "GetCountOfBeuaty", "GetCountOfPlant",
                                 "GetCountOfFon", "MakeBuyNewFon", "GetPrevTime"})
    {
        const std::string error = RunLua(std::string(function) + "()");
        EXPECT_NE(error.find(std::string(function) + ": there is no active player"), std::string::npos) << error;
    }
    // Asking for the player itself is not an error: the script gets nil and can test for it.
    EXPECT_EQ(Eval<std::string>("tostring(gameInfo:CurrentPlayerInfo())"), "nil");
}
} // namespace
