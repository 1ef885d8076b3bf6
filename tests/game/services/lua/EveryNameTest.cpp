#include "Core/Script.h"
#include "GameScriptTestKit.h"
#include "game/fish/Fish.h"

#include <lua.hpp>

namespace
{
class EveryNameTest : public GameScriptTest::GameScriptFixture
{
};

// The fixture script walks its table of every bound name, calls each with arguments of the
// listed types and checks the result's type; it also compares its table with the classes' bound
// methods, so a name added without a case, or a case for a name that is gone, shows here.
TEST_F(EveryNameTest, EveryBoundNameAnswersWithItsListedType)
{
    user.Write("include.lua", "includedByLuaDoFile = true");
    lua_State* L = GameScriptTest::EnsureGameScriptState();
    luabind::globals(L)["includePath"] = user.Path() + "/include.lua";
    // A fish for the fish classes' names; its construction sets the global "fish".
    Fish fish(0, false, math::Vector3(500.0f, 300.0f, -400.0f), "Male", "Nemo", "Fish_Sunstripe", 5.0f, 1.0f, 0,
              nullptr, "Nemo0", "", false);
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    const std::string path = TestSupport::FixturePath("game/script/every_name.lua");
    ASSERT_EQ(luaL_loadfile(L, path.c_str()), 0) << lua_tostring(L, -1);
    ASSERT_EQ(lua_pcall(L, 0, 1, 0), 0) << lua_tostring(L, -1);
    luabind::object problems(luabind::from_stack(L, -1));
    lua_pop(L, 1);
    std::string all;
    for (luabind::iterator it(problems), end; it != end; ++it)
    {
        all += luabind::object_cast<std::string>(*it) + "\n";
    }
    EXPECT_EQ(all, "");
    EXPECT_EQ(GameScriptTest::Eval<bool>("includedByLuaDoFile"), true);
    EXPECT_FALSE(info->isPlayerExist("ScriptPlayer"));
    EXPECT_FALSE(info->isPlayerExist("Nobody2"));
    EXPECT_EQ(GameScriptTest::Eval<bool>("methods_checked_fish"), true);
}
} // namespace
