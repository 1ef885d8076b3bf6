/*
 * Gives the fish tests a common world: a game state with a player and two test species, a Lua
 * state with the fish classes, and a tank widget that keeps the messages fish send. FishFixture
 * builds all this in SetUp and takes it down in TearDown, in an order that matters because Lua,
 * the GUI and the message list are shared by the whole process. Tests make fish with MakeFish,
 * then ask Calls what the scripts were told and Sent what the tank was told.
 */
#pragma once

#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "game/data/GameDataTestKit.h"
#include "game/fish/Fish.h"
#include "game/fish/lua/FishScriptBindings.h"
#include "gui/EngineWidgetKit.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"
#include "support/LuaTestState.h"

#include <boost/make_shared.hpp>
#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace FishTest
{
// Returns the pointer itself by reference, so the fixture can aim it at its own vector and set it
// back to null; being inline, the function shares one pointer among all test sources.
inline std::vector<Message>*& TankMessages()
{
    static std::vector<Message>* messages = nullptr;
    return messages;
}

// Stands in for the tank screen's widget: records what the fish hand it.
class TankStandIn final : public GUI::Widget
{
  public:
    explicit TankStandIn(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element) {}
    void AcceptMessage(const Message& message) override
    {
        // Outside a running fixture the pointer is null and the message is dropped.
        if (TankMessages())
            TankMessages()->push_back(message);
    }
};

inline GUI::Widget* CreateTankStandIn(const TiXmlElement* element)
{
    return new TankStandIn(element);
}

// The engine's script state with the fish classes, made once per process.
inline lua_State* FishLuaState()
{
    // Registration happens once, because the state outlives the single test; the state itself is
    // ensured on each call.
    static bool registered = false;
    TestSupport::EnsureLuaState();
    if (!registered)
    {
        registered = true;
        RegisterFishScriptClasses(MainLuaState());
    }
    return MainLuaState();
}

// Runs a chunk; "" on success, else the error text.
inline std::string RunLua(const std::string& code)
{
    lua_State* L = FishLuaState();
    // The mutex is recursive, so a bound function called by the chunk may lock it again on the
    // same thread.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    // A failed compile and a failed call both leave one error value on the stack, which is popped
    // below; results of the chunk are discarded.
    if (luaL_loadstring(L, code.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0)
    {
        // Null when the error value is neither string nor number. The text is copied before the
        // pop, after which Lua may free it.
        const char* text = lua_tostring(L, -1);
        std::string error = text ? text : "(error without text)";
        lua_pop(L, 1);
        return error;
    }
    return std::string();
}

// A missing global or one of another type gives T(), so an int that was never set reads as 0.
template <class T> T Global(const std::string& name)
{
    luabind::object value = luabind::globals(FishLuaState())[name];
    boost::optional<T> converted = luabind::object_cast_nothrow<T>(value);
    return converted ? *converted : T();
}

// Script functions the fish call, all logging into the Lua table "calls": every behaviour may be
// set, and each hook appends its name.
const char* const RECORDING_SCRIPTS = R"(
calls = {}
function SetBehaviourTest(name) return true end
function SetNewBehaviour(v) calls[#calls + 1] = "SetNewBehaviour" end
local function recorder(name) return function() calls[#calls + 1] = name end end
Init_BEHAVIOUR_IDLE_SWIMMING = recorder("Init_BEHAVIOUR_IDLE_SWIMMING")
Finish_BEHAVIOUR_IDLE_SWIMMING = recorder("Finish_BEHAVIOUR_IDLE_SWIMMING")
Init_BEHAVIOUR_FEEDING = function()
  calls[#calls + 1] = "Init_BEHAVIOUR_FEEDING"
  fish:AddActionToQueue("INTERNAL_ACTION_FEEDING", "", "FINISH_CONDITION_FEEDING_ENDED", 0, "")
end
Finish_BEHAVIOUR_FEEDING = recorder("Finish_BEHAVIOUR_FEEDING")
Init_BEHAVIOUR_GLASS_CLICK = recorder("Init_BEHAVIOUR_GLASS_CLICK")
Finish_BEHAVIOUR_GLASS_CLICK = recorder("Finish_BEHAVIOUR_GLASS_CLICK")
Init_BEHAVIOUR_APPEARANCE = function()
  calls[#calls + 1] = "Init_BEHAVIOUR_APPEARANCE"
  fish:AddActionToQueue("INTERNAL_ACTION_APPEARANCE", "", "FINISH_CONDITION_EMPTY_PATH", 0, "")
end
Finish_BEHAVIOUR_APPEARANCE = recorder("Finish_BEHAVIOUR_APPEARANCE")
ActionA = recorder("ActionA")
ActionB = recorder("ActionB")
ActionC = recorder("ActionC")
FinishA = recorder("FinishA")
function CallCount(name)
  local n = 0
  for _, c in ipairs(calls) do if c == name then n = n + 1 end end
  return n
end
)";

// A game state over the fixture data set with an active player, the fish classes bound, the
// recording scripts loaded and a tank screen stand-in that records the fish's messages.
class FishFixture : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        info->Load();
        if (!info->CurrentPlayerInfo())
        {
            info->AddNewPlayer("Tester");
            info->setActivePlayer("Tester");
        }
        ageIncreasingMultiplierInGame = 1.0f;
        // So long a time that hunger practically stands still, which lets tests compare satiety
        // with exact values.
        oneSatietyDecreaseTimeInGame = 1.0e9f;
        FishDescription species;
        species.maxSatiety = 10.0f;
        species.price = 25;
        species.animationId = "Fish_Test";
        species.size = 1.0f;
        species.mouthShift = math::Vector3(-30.0f, 0.0f, 0.0f);
        species.throatShift = math::Vector3(-18.0f, 0.0f, 0.0f);
        for (float age : {0.0f, 100.0f, 300.0f})
        {
            FishStage stage;
            stage.age = age;
            species.stages.push_back(stage);
        }
        // Species 0 is the plain fish, species 1 the same fish but gregarious; MakeFish takes
        // these indices.
        info->fishDescriptions.assign(1, species);
        FishDescription schooling = species;
        schooling.gregarious = true;
        info->fishDescriptions.push_back(schooling);
        // The widget type and the message list have to be in place before the layer is loaded.
        WidgetFactory::Register("TankStandIn", &CreateTankStandIn);
        TankMessages() = &tank;
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("game/tank/tank_layer.xml"));
        // The callback captures this fixture, so TearDown must clear it.
        GUI::SetWidgetSamplePlayer([this](const std::string& name) { samples.push_back(name); });
        ASSERT_EQ(RunLua(RECORDING_SCRIPTS), "");
    }

    void TearDown() override
    {
        // Scripts may still hold fish through these globals; they are let go and collected while
        // the game state still exists.
        RunLua("fish = nil; tutorialFish = nil; collectgarbage()");
        Core::GetGUIManager().ClearLayers();
        GUI::SetWidgetSamplePlayer(nullptr);
        TankMessages() = nullptr;
        // Literals, not values saved in SetUp.
        ageIncreasingMultiplierInGame = 0.8f;
        oneSatietyDecreaseTimeInGame = 30.0f;
        GameStateTest::TearDown();
    }

    boost::shared_ptr<Fish> MakeFish(bool appearing = false, float satiety = 0.0f, int species = 0,
                                     const boost::shared_ptr<GregariousGroup>& school = nullptr)
    {
        return boost::make_shared<Fish>(species, appearing, math::Vector3(500.0f, 300.0f, -400.0f), "Male", "Nemo",
                                        "Fish_Test", satiety, 0.0f, 0, school, "Nemo0", "", false);
    }

    // The count comes back through a Lua global. The name is pasted into the chunk between single
    // quotes, so it must not contain one.
    int Calls(const std::string& name)
    {
        RunLua("callCount = CallCount('" + name + "')");
        return Global<int>("callCount");
    }

    // Counts over the whole test, since nothing here empties the list between steps.
    int Sent(const std::string& name) const
    {
        int n = 0;
        for (const Message& message : tank)
            n += message.getPublisher() == name ? 1 : 0;
        return n;
    }

    std::vector<Message> tank;
    std::vector<std::string> samples;
};
} // namespace FishTest
