#include "game/tankscene/lua/BindTankLists.h"

#include "game/fish/lua/FishScriptBindings.h"
#include "game/tankscene/TankSceneTestKit.h"

#include <boost/make_shared.hpp>

using namespace TankSceneTest;

namespace
{
class BindTankListsTest : public Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        TestSupport::EnsureLuaState();
        // luabind refuses a class registered twice: once per test process.
        static bool registered = false;
        if (!registered)
        {
            RegisterFishScriptClasses(CurrentLuaState());
            BindTankListClasses(CurrentLuaState());
            registered = true;
        }
        // The tank bound its lists when it was made, before the classes existed in this state.
        tank->BindListsToLua();
    }

    // Runs a chunk and answers the global "result" as text.
    std::string Run(const std::string& code)
    {
        boost::recursive_mutex::scoped_lock lock(LuaLock());
        lua_State* L = CurrentLuaState();
        if (luaL_dostring(L, code.c_str()) != 0)
        {
            std::string error = lua_tostring(L, -1);
            lua_pop(L, 1);
            return "error: " + error;
        }
        luabind::object result = luabind::globals(L)["result"];
        lua_getglobal(L, "tostring");
        result.push(L);
        lua_call(L, 1, 1);
        std::string text = lua_tostring(L, -1);
        lua_pop(L, 1);
        return text;
    }
};
} // namespace

TEST_F(BindTankListsTest, AListFilledTwiceWithOneFishListsItTwiceAndClearLeavesTheTank)
{
    auto fish = boost::make_shared<FinishingFish>(0, "Bubbles");
    tank->AddItem(fish);
    tank->Update(0.0f);
    EXPECT_EQ(Run("local l = Fishes()\nl:push_back(fishes:at(0))\nl:push_back(fishes:at(0))\n"
                  "result = l:size() .. ' ' .. tostring(l:at(0):IsSameFish(l:at(1))) .. ' ' .. tostring(l:empty())"),
              "2 true false");
    EXPECT_EQ(Run("fishes:clear()\nresult = fishes:size()"), "0");
    EXPECT_EQ(tank->GetItems().size(), 1u);
    tank->Update(0.0f);
    EXPECT_EQ(Run("result = fishes:size() .. ' ' .. foodPieces:size() .. ' ' .. decorations:size() .. ' ' .. "
                  "xpStars:size() .. ' ' .. tankCoins:size()"),
              "1 0 0 0 0");
    EXPECT_NE(Run("result = fishes:at(5)").find("error"), std::string::npos);
}

TEST_F(BindTankListsTest, AMissedDialogIndexLogsAndAnswersTheFirstFishOrNothing)
{
    TestSupport::LogCapture logs;
    EXPECT_EQ(Run("result = tostring(fishes:getByDialogIndex(3))"), "nil");
    EXPECT_TRUE(logs.Contains("No fish with index = 3 (ASSERTION FAILED IN THE FILE src\\Tank, LINE 58)"));
    auto first = boost::make_shared<FinishingFish>(0, "First");
    auto second = boost::make_shared<FinishingFish>(0, "Second");
    tank->AddItem(first);
    tank->AddItem(second);
    tank->Update(0.0f);
    Tank::Fishes fishes = tank->GetFishes();
    EXPECT_EQ(fishes.getByDialogIndex(7), first.get());
    EXPECT_EQ(logs.Count("No fish with index = 7"), 1u);
    EXPECT_EQ(Run("result = tostring(fishes:getByDialogIndex(7):IsSameFish(fishes:at(0)))"), "true");
}

// The four other lists the scripts get: a list made by a script starts empty, takes an element
// (here none: a script may push nil, which the list keeps as an empty place), and clear empties
// it; reading past its end is a script error, not a crash.
TEST_F(BindTankListsTest, EveryOtherListFillsAndEmptiesFromAScript)
{
    for (const char* list : {"FoodPieces", "Decorations", "XpStars", "TankCoins"})
    {
        SCOPED_TRACE(list);
        const std::string make = std::string("local l = ") + list + "()\n";
        EXPECT_EQ(Run(make + "result = l:size() .. ' ' .. tostring(l:empty())"), "0 true");
        EXPECT_NE(Run(make + "result = l:at(0)").find("error"), std::string::npos);
        EXPECT_EQ(Run(make + "l:push_back(nil)\nlocal filled = l:size() .. ' ' .. tostring(l:empty()) .. ' ' .. "
                             "tostring(l:at(0))\nl:clear()\nresult = filled .. ' / ' .. l:size() .. ' ' .. "
                             "tostring(l:empty())"),
                  "1 false nil / 0 true");
        EXPECT_NE(Run(make + "result = l:at(-1)").find("error"), std::string::npos);
    }
}
