/*
 * Checks the game's classes as Lua scripts see them. Values written on one side, C++ or script,
 * are read back on the other, and the errors of bad calls are matched by the function name in
 * their text. RunLua gives back an empty string or the error text, while Eval turns an expression
 * into a typed value. The Lua state outlives a single test, so the tests that keep objects in the
 * globals keptPlayer and ev set them to nil at the end.
 */
#include "GameScriptTestKit.h"
#include "support/LogCapture.h"

using GameScriptTest::Eval;
using GameScriptTest::RunLua;

namespace
{
class GameScriptClassesTest : public GameScriptTest::GameScriptFixture
{
};

TEST_F(GameScriptClassesTest, EngineAndGameMembersOnTheOneGameState)
{
    // The engine's own class stays registered beside the game's.
    EXPECT_EQ(Eval<std::string>("type(IGameInfo) .. ' ' .. type(GameInfo)"), "userdata userdata");
    // SetVariable and GetVariable take the scope as a prefix, while the getGlobal and setGlobal
    // calls take the bare name, so "global:fromScript" and "fromScript" are one value. Types
    // convert on the way: the text '12' reads back as the int 12, and the int 5 as the text "5".
    EXPECT_EQ(RunLua("gameInfo:SetVariable('global:fromScript', '12')\n"
                     "gameInfo:setGlobalInt('counter', 5)"),
              "");
    EXPECT_EQ(info->getGlobalInt("fromScript", 0), 12);
    EXPECT_EQ(Eval<std::string>("gameInfo:GetVariable('global:counter', 'none')"), "5");
    EXPECT_EQ(Eval<int>("gameInfo:getGlobalInt('counter', 0)"), 5);
    EXPECT_FLOAT_EQ(Eval<float>("gameInfo:getGlobalFloat('maxPollution', 0)"), 100.0f);
    EXPECT_EQ(Eval<std::string>("gameInfo:getGlobalString('missing', 'dflt')"), "dflt");
    // The game's members.
    EXPECT_EQ(Eval<std::string>("gameInfo:getName()"), info->getName());
    const int n = Eval<int>("gameInfo:Random('key', 1, 3)");
    EXPECT_TRUE(n >= 1 && n <= 3) << n;
    EXPECT_EQ(Eval<bool>("gameInfo:NoPlayers()"), false);
    EXPECT_EQ(RunLua("gameInfo:ContinueSavedGame()"), "");
}

TEST_F(GameScriptClassesTest, LocalValuesAndThePlayersOwnAreTheSame)
{
    Player().setInt("Money", 321);
    EXPECT_EQ(Eval<int>("gameInfo:getLocalInt('Money', 0)"), 321);
    EXPECT_EQ(Eval<int>("gameInfo:CurrentPlayerInfo():getInt('Money', 0)"), 321);
    EXPECT_EQ(RunLua("local p = gameInfo:CurrentPlayerInfo()\n"
                     "p:setString('nick', 'Fin'); p:setBool('flag', true); p:setFloat('f', 0.5)\n"
                     "gameInfo:setLocalInt('Rank', 4)"),
              "");
    EXPECT_EQ(Player().getString("nick", ""), "Fin");
    EXPECT_TRUE(Player().getBool("flag", false));
    EXPECT_EQ(Eval<int>("gameInfo:CurrentPlayerInfo():getInt('Rank', 0)"), 4);
    // Scripts may compare players with ==, so two separate calls must give equal values.
    EXPECT_EQ(Eval<bool>("gameInfo:CurrentPlayerInfo() == gameInfo:CurrentPlayerInfo()"), true);
    EXPECT_EQ(Eval<int>("gameInfo:CurrentPlayerInfo():GetCurrentTankId()"), Player().GetCurrentTankId());
    EXPECT_EQ(Eval<bool>("gameInfo:CurrentPlayerInfo():IsAllAchievmensMaxStage()"), Player().IsAllAchievmensMaxStage());
}

TEST_F(GameScriptClassesTest, TutorialListThroughTheScript)
{
    // Marking the same tutorial twice must leave one entry in tankTutorials, so a script that
    // repeats the call does not grow the list.
    EXPECT_EQ(RunLua("gameInfo:TutorialSetShow('feed', true); gameInfo:TutorialSetShow('feed', true)"), "");
    EXPECT_EQ(std::count(Player().tankTutorials.begin(), Player().tankTutorials.end(), "feed"), 1);
    EXPECT_TRUE(Eval<bool>("gameInfo:TutorialWasShow('feed')"));
    EXPECT_EQ(RunLua("gameInfo:TutorialSetShow('feed', false)"), "");
    EXPECT_FALSE(Eval<bool>("gameInfo:TutorialWasShow('feed')"));
}

TEST_F(GameScriptClassesTest, ApplyOptionsAppliesTheScreensaverOptionOutsideTheScreensaverOnly)
{
    int applied = 0;
    // With no applier set yet the call must still succeed and do nothing.
    EXPECT_EQ(RunLua("gameInfo:ApplyOptions()"), "");
    info->SetOptionsApplier([&applied] { ++applied; });
    EXPECT_EQ(RunLua("gameInfo:ApplyOptions()"), "");
    EXPECT_EQ(applied, 1);
    info->SetScreensaver(true);
    EXPECT_EQ(RunLua("gameInfo:ApplyOptions()"), "");
    EXPECT_EQ(applied, 1);
    info->SetScreensaver(false);
    // The applier holds a reference to the local counter, so it has to be removed before this
    // function returns.
    info->SetOptionsApplier(nullptr);
}

TEST_F(GameScriptClassesTest, ADeletedPlayerRaisesAnErrorNamingTheCall)
{
    const std::string first = info->getName();
    ASSERT_TRUE(info->AddNewPlayer("Bob"));
    // CurrentPlayerInfo follows the active player, so Bob has to be active while the script takes
    // hold of him. The first player is made active again before the deletion, which leaves the
    // game with a valid active player.
    info->setActivePlayer("Bob");
    EXPECT_EQ(RunLua("keptPlayer = gameInfo:CurrentPlayerInfo()"), "");
    info->setActivePlayer(first);
    info->DeletePlayer("Bob");
    ASSERT_FALSE(info->isPlayerExist("Bob"));
    // The script's variable does not keep the deleted player usable: a call through it must end in
    // a Lua error that names the method, not touch a player that is gone.
    const std::string error = RunLua("keptPlayer:getInt('Money', 0)");
    EXPECT_NE(error.find("PlayerInfo:getInt: the object no longer exists"), std::string::npos) << error;
    const std::string error2 = RunLua("keptPlayer:setBool('x', true)");
    EXPECT_NE(error2.find("PlayerInfo:setBool"), std::string::npos) << error2;
    RunLua("keptPlayer = nil");
}

TEST_F(GameScriptClassesTest, WrongArgumentTypesRaiseErrorsNamingTheFunction)
{
    struct Case
    {
        const char* code;
        const char* name;
    };
    // The calls written with a dot pass the object by hand, so nil or an object of another class
    // arrives where the method expects its own. The others give a wrong type or, as in Update(),
    // leave an argument out. assert(nil) is in the table because this assert wants a boolean:
    // false is accepted, nil is not.
    const Case cases[] = {
        {"gameInfo:getGlobalInt(1, 2)", "getGlobalInt"},
        {"gameInfo:Random('k', 'one', 2)", "Random"},
        {"gameInfo.getName(nil)", "getName"},
        {"gameInfo.getName(mainInput)", "getName"},
        {"mainInput.GetMousePos(gameInfo)", "GetMousePos"},
        {"gameInfo:CurrentPlayerInfo():getInt(3, 4)", "getInt"},
        {"WriteVector3ToLog('a', 5)", "WriteVector3ToLog"},
        {"WriteIntToLog('a')", "WriteIntToLog"},
        {"GetThemeItem({})", "GetThemeItem"},
        {"RandomInt('a', 2)", "RandomInt"},
        {"assert(nil)", "assert"},
        {"_3D:Get3DScreenPosFrom2DScreenPos(5)", "Get3DScreenPosFrom2DScreenPos"},
        {"_3D:GetMinViewPoint('deep')", "GetMinViewPoint"},
        // A constructor's error names it by luabind's name for constructors.
        {"PeriodicEvent('x')", "__init"},
        {"PeriodicEvent(1):Update()", "Update"},
    };
    for (const Case& c : cases)
    {
        const std::string error = RunLua(c.code);
        EXPECT_NE(error.find(c.name), std::string::npos) << c.code << ": " << error;
    }
}

TEST_F(GameScriptClassesTest, ViewSpaceOverloadsByArgumentClass)
{
    const ThreeD& space = info->threeD;
    const math::Vector3 fromIPoint = space.Get3DScreenPosFromIPoint(IPoint(300, 200));
    // The fractions tell the overloads apart: if the FPoint were cut down to whole pixels, it
    // would give the same x as IPoint(300, 200) and the inequality below would fail.
    const math::Vector3 fromFPoint = space.Get3DScreenPosFrom2DScreenPos(FPoint(300.75f, 200.25f));
    EXPECT_EQ(RunLua("a = _3D:Get3DScreenPosFrom2DScreenPos(IPoint(300, 200))\n"
                     "b = _3D:Get3DScreenPosFrom2DScreenPos(FPoint(300.75, 200.25))"),
              "");
    EXPECT_FLOAT_EQ(Eval<float>("a.x"), fromIPoint.x);
    EXPECT_FLOAT_EQ(Eval<float>("a.y"), fromIPoint.y);
    EXPECT_FLOAT_EQ(Eval<float>("b.x"), fromFPoint.x);
    EXPECT_FLOAT_EQ(Eval<float>("b.y"), fromFPoint.y);
    EXPECT_NE(Eval<float>("a.x"), Eval<float>("b.x"));

    const math::Vector3 corner = space.GetMinViewPoint(-900.0f);
    EXPECT_FLOAT_EQ(Eval<float>("_3D:GetMinViewPoint(-900).x"), corner.x);
    EXPECT_FLOAT_EQ(Eval<float>("_3D:GetMaxViewPoint(-900).y"), space.GetMaxViewPoint(-900.0f).y);
    // A requested height of 20 comes back as 50, so the script gets the corrected position and not
    // the one it passed in.
    EXPECT_FLOAT_EQ(Eval<float>("_3D:GetAllowedFishPos(Vector3(1, 20, 3)).y"), 50.0f);
    EXPECT_FLOAT_EQ(Eval<float>("_3D:GetFishZFar()"), space.GetFishZFar());
    const FPoint screen = space.Get2DScreenPosFrom3DSpacePos(math::Vector3(10, 100, -500));
    EXPECT_FLOAT_EQ(Eval<float>("_3D:Get2DScreenPosFrom3DSpacePos(Vector3(10, 100, -500)).x"), screen.x);
}

TEST_F(GameScriptClassesTest, PeriodicEventFromScripts)
{
    EXPECT_EQ(RunLua("ev = PeriodicEvent(2)"), "");
    // Update returns how many intervals have passed and carries the rest over. With an interval of
    // 2, a step of 5 gives 2 events and leaves 1; adding 0.5 makes 1.5, which is no event; adding
    // 0.6 makes 2.1, which is one.
    EXPECT_EQ(Eval<int>("ev:Update(5)"), 2);
    EXPECT_EQ(Eval<int>("ev:Update(0.5)"), 0);
    EXPECT_EQ(Eval<int>("ev:Update(0.6)"), 1);
    // The last argument sets the wait before the first event: 0.4 is short of 0.5, and 0.4 + 0.2 =
    // 0.6 passes it.
    EXPECT_EQ(RunLua("ev = PeriodicEvent(1, 3, 0.5)"), "");
    EXPECT_EQ(Eval<int>("ev:Update(0.4)"), 0);
    EXPECT_EQ(Eval<int>("ev:Update(0.2)"), 1);
    // This replaces the wait already running, so even a step of 9 brings no event.
    EXPECT_EQ(RunLua("ev:SetTimeLeft(10)"), "");
    EXPECT_EQ(Eval<int>("ev:Update(9)"), 0);
    // An interval of 0 must not hang the frame.
    EXPECT_EQ(Eval<int>("PeriodicEvent(0):Update(1)"), 1);
    RunLua("ev = nil; collectgarbage()");
}
} // namespace
