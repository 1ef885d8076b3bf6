/*
 * Calls the resource functions from Lua and checks the values that arrive back in C++. Each
 * expression is assigned to a Lua global by LuaDoString and read from there through luabind. The
 * main Lua state is created once and kept, while registry content is set up by each test.
 */
#include "resources/lua/BindResourceFunctions.h"

#include "../RegistryFixtures.h"
#include "Core/Script.h"
#include "Core/lua/BindScriptThreads.h"
#include "resources/TText.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// A texture that charges a fixed number of bytes to its group.
class HeavyTexture final : public Render::Texture
{
  public:
    explicit HeavyTexture(const std::string& group) : _group(group) {}
    int GetMemoryInUse(const std::string& group) const override { return group.empty() || group == _group ? BYTES : 0; }
    // One texture fits in a signed 32-bit int, but two make 3000000000, beyond its limit of
    // 2147483647.
    static const int BYTES = 1500000000;

  private:
    std::string _group;
};

class BindResourceFunctionsTest : public RegistryTest
{
  protected:
    void SetUp() override
    {
        // Binding happens only when no state exists yet; LuaInit must come first, as the bindings
        // are registered in the state it creates.
        RegistryTest::SetUp();
        // The same bindings as the loading-job tests, which share this runner's main state.
        if (!MainLuaState())
        {
            LuaInit();
            LuaC::BindScriptThreadTypes(MainLuaState());
            LuaC::BindResourceFunctions(MainLuaState());
        }
    }
    double Number(const std::string& expression)
    {
        LuaDoString("__number = " + expression);
        return luabind::object_cast<double>(luabind::globals(MainLuaState())["__number"]);
    }
    std::string Text(const std::string& expression)
    {
        LuaDoString("__text = " + expression);
        return luabind::object_cast<std::string>(luabind::globals(MainLuaState())["__text"]);
    }
};
} // namespace

TEST_F(BindResourceFunctionsTest, MemoryCountsPastTwoGibibytesStayPositive)
{
    Registry().RegisterTexture("big1", boost::make_shared<HeavyTexture>("Big"), "big1.png", "Big");
    Registry().RegisterTexture("big2", boost::make_shared<HeavyTexture>("Big"), "big2.png", "Big");
    // The factor 2.0 makes this a double multiplication; with an int factor the product would
    // overflow.
    const double expected = 2.0 * HeavyTexture::BYTES;
    EXPECT_EQ(expected, Number("GetTextureMemoryInUse()"));
    EXPECT_EQ(expected, Number("GetTextureMemoryInUseByGroup('Big')"));
    EXPECT_EQ(0.0, Number("GetTextureMemoryInUseByGroup('Small')"));
    EXPECT_EQ(0.0, Number("GetStreamingAnimationMemoryInUse() + GetStreamingAnimationMemoryInUseByGroup('')"));
}

TEST_F(BindResourceFunctionsTest, LocalTextIsThePlainTextOfTheResource)
{
    Registry().AddText("greeting", TText("Hello"));
    EXPECT_EQ("Hello", Text("GetLocalText('greeting')"));
    // An unknown id yields an empty string, not a Lua error.
    EXPECT_EQ("", Text("GetLocalText('no such text')"));
}
