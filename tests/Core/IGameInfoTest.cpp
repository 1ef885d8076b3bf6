/*
 * Checks the default game information object and how a real one takes its place. Constructing an
 * IGameInfo subclass makes it the current instance, and destroying it brings the default back with
 * its values intact. Values travel under prefixed keys such as "local:Money", from C++ or from
 * scripts, and a listener can observe the changes.
 */
#include "Core/IGameInfo.h"

#include "Core/Script.h"
#include "Core/lua/BindGameInfo.h"
#include "support/LuaTestState.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// Keeps local values in its own store, so a value set on the default object is not visible through
// it.
class PlayerGameInfo final : public IGameInfo
{
  public:
    std::string GetLocalString(const std::string& name, const std::string& fallback) override
    {
        return player.getString(name, fallback);
    }
    void SetLocalString(const std::string& name, const std::string& value) override { player.setString(name, value); }

    DataStore player;
};
} // namespace

TEST(DefaultGameInfoTest, AnswersUntilTheGameBuildsItsOwnAndAgainAfterIt)
{
    IGameInfo* fallback = IGameInfo::Instance();
    ASSERT_NE(nullptr, fallback) << "values work before the game object exists";
    ASSERT_NE(nullptr, dynamic_cast<DefaultGameInfo*>(fallback));
    fallback->SetVariable("local:Money", "5");
    EXPECT_EQ("5", fallback->GetVariable("local:Money", ""));
    // The prefix selects the store and is stripped: "local:Money" is saved there as plain "Money".
    EXPECT_EQ("5", static_cast<DefaultGameInfo*>(fallback)->GetLocalStore().getString("Money", ""));
    {
        PlayerGameInfo game;
        EXPECT_EQ(&game, IGameInfo::Instance()) << "the game's object replaces the default";
        EXPECT_EQ("none", IGameInfo::Instance()->GetVariable("local:Money", "none"));
    }
    EXPECT_EQ(fallback, IGameInfo::Instance());
    EXPECT_EQ("5", IGameInfo::Instance()->GetVariable("local:Money", ""));
}

TEST(DefaultGameInfoTest, ScriptsSetPrefixedValuesAndTheListenerHearsThem)
{
    TestSupport::EnsureLuaState();
    static bool isBound = false; // luabind refuses a class registered twice
    if (!isBound)
    {
        LuaC::BindGameInfo(MainLuaState());
        isBound = true;
    }
    LuaC::BindGameInfoGlobal(MainLuaState());
    std::vector<std::string> heard;
    IGameInfo::SetVariableListener([&](const std::string& key, const std::string& value)
                                   { heard.push_back(key + "=" + value); });
    LuaDoString("gameInfo:SetVariable('local:Money', '120')\n"
                "gameInfo:setGlobalInt('coins', 7)\n"
                "shown = gameInfo:GetVariable('local:Money', 'none') .. ' ' .. "
                "gameInfo:getGlobalInt('coins', 0) .. ' ' .. gameInfo:GetVariable('global:coins', '')");
    // The listener captures a local vector by reference, so it has to be removed before the test
    // returns.
    IGameInfo::SetVariableListener(nullptr);
    // The integer set through setGlobalInt is also readable as text under "global:coins", hence
    // the second 7.
    EXPECT_EQ("120 7 7", luabind::object_cast<std::string>(luabind::globals(MainLuaState())["shown"]));
    EXPECT_EQ((std::vector<std::string>{"local:Money=120"}), heard) << "global setters tell no listener";
}
