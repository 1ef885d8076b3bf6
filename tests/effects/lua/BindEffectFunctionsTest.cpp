/*
 * Checks the effect functions offered to Lua by running short scripts and comparing what they see
 * or change with the C++ side. The fixture gives each test a fresh Lua state and an empty
 * EffectLibrary; the library is a singleton, so it is cleared on both sides of a test. The last
 * test builds its own state because it also needs the GUI types and the global effect source.
 */
#include "effects/lua/BindEffectFunctions.h"

#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"
#include "gui/EffectHolder.h"
#include "gui/Widget.h"
#include "gui/lua/BindGui.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
class BindEffectFunctionsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        _state = luaL_newstate();
        luaL_openlibs(_state);
        // luabind has to be opened on the state before anything is bound to it.
        luabind::open(_state);
        LuaC::BindEffectFunctions(_state);
        EffectLibrary::Instance().Clear();
    }
    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        lua_close(_state);
    }

    // Returns the Lua error text, or an empty string on success, so that comparing with "" prints
    // the script's own message when it fails.
    std::string Run(const char* code)
    {
        if (luaL_dostring(_state, code) != 0)
        {
            std::string error = lua_tostring(_state, -1);
            // The text is copied before the pop, since Lua may free the string once it is off the
            // stack.
            lua_pop(_state, 1);
            return error;
        }
        return "";
    }

    lua_State* _state = nullptr;
    TestSupport::TempDir _dir;
};

TEST_F(BindEffectFunctionsTest, MemoryAndGroupUnloadingReachTheLibrary)
{
    std::string path = _dir.Write("e.xml", R"(<E version="2"><Effect name="A"><ParticleSystem/></Effect>
        <Effect name="B"><ParticleSystem/></Effect></E>)");
    ASSERT_TRUE(EffectLibrary::Instance().LoadXml(path, "Fish"));
    ASSERT_TRUE(
        EffectLibrary::Instance().LoadXml(_dir.Write("f.xml", R"(<E version="2"><Effect name="C"/></E>)"), "Common"));
    ASSERT_EQ(Run("memory = GetParticleEffectMemoryInUse()"), "");
    lua_getglobal(_state, "memory");
    EXPECT_EQ(lua_tointeger(_state, -1), GetParticleSystemsMemoryInUse());
    EXPECT_GT(lua_tointeger(_state, -1), 0);
    lua_pop(_state, 1);

    ASSERT_EQ(Run("UnloadEffectsGroup('Fish')"), "");
    ASSERT_EQ(EffectLibrary::Instance().Effects().size(), 1u);
    EXPECT_EQ(EffectLibrary::Instance().Effects()[0]->name, "C");
}

TEST_F(BindEffectFunctionsTest, EffectPositionIsReadAndWrittenFromScripts)
{
    ParticleEffect effect;
    effect.SetPosition(FPoint(3, 4));
    // Passed as a raw pointer, so the effect still belongs to this function and scripts may use it
    // only while the test body runs.
    luabind::globals(_state)["fx"] = &effect;
    ASSERT_EQ(Run("fx.posX = fx.posX + 10; fx.posY = 7; fx:Reset()"), "");
    EXPECT_FLOAT_EQ(effect.x, 13);
    EXPECT_FLOAT_EQ(effect.y, 7);
    EXPECT_TRUE(effect.IsFinished()) << "an effect without systems finishes at its first update";
}

// A script keeps the effect a widget gave it after the observer has dropped the ended effect.
TEST(BindWidgetEffectTest, ScriptReferenceOutlivesTheEndedEffect)
{
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    luabind::open(state);
    LuaC::BindGuiTypes(state);
    LuaC::BindEffectFunctions(state);
    InstallEffectLibrarySource();
    EffectLibrary::Instance().Clear();
    {
        // The inner scope destroys the widget before the Lua state closes, while the script's held
        // still refers to the effect.
        GUI::Widget widget("Fountain");
        luabind::globals(state)["fountain"] = &widget;
        // An unknown name still gives an effect, one without systems, which is what makes it end
        // at once.
        ASSERT_EQ(0, luaL_dostring(state, "held = fountain:AddEffect('no such effect') held.posX = 5"));
        ASSERT_EQ(1u, widget.GetEffects().Count());

        // Without systems it ends at its first step; the observer then takes it out and drops it.
        Core::GetEffectObserver().Update(0.1f);
        Core::GetEffectObserver().Update(0.1f);
        EXPECT_TRUE(widget.GetEffects().IsEmpty());
        EXPECT_EQ(0u, Core::GetEffectObserver().Count());

        ASSERT_EQ(0, luaL_dostring(state, "held.posX = 123 held.posY = held.posX + 1 held:Reset()"));
        lua_getglobal(state, "held");
        lua_getfield(state, -1, "posY");
        EXPECT_EQ(124, lua_tonumber(state, -1));
        lua_pop(state, 2);
    }
    lua_close(state);
    // The source is global, so it is taken out again for the tests that follow.
    SetEffectSource(nullptr);
}
} // namespace
