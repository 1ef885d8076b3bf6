/*
 * Implements the free functions that scripts call to ask about the player's progress, read the
 * mouse and the clock, and write to the log, and registers them with Lua. Questions about the
 * player go through Game and ActivePlayer, which throw when there is nothing to ask, so the
 * callers use the returned references without a null test. StartTimer and GetTime share the one
 * timer behind ScriptTimer, which is cleared on registration.
 */
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/VariableSet.h"
#include "Core/math/Vector3.h"
#include "game/data/GameHelpers.h"
#include "game/data/GameInfo.h"
#include "game/services/lua/GameScriptParts.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "platform/Deterministic.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <ctime>
#include <sstream>
#include <stdexcept>

namespace
{
// Default stream formatting: ints in decimal, floats with up to 6 significant digits.
template <class T> std::string Format(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

std::tm LocalTime()
{
    return Platform::WallClockCalendar();
}

std::string GetThemeItem(std::string name)
{
    // The theme is returned as a string of its own, so the script's value doesn't depend on the
    // description table.
    return GameScript::Game("GetThemeItem").GetDecorationDescription(name).theme;
}

// The next tank in order that the player lacks, when it is affordable; nine tanks at most.
bool MakeBuyNewTank()
{
    GameInfo& game = GameScript::Game("MakeBuyNewTank");
    const PlayerInfo& player = GameScript::ActivePlayer("MakeBuyNewTank");
    const int money = player.getInt("Money", 0);
    const int rank = player.getInt("Rank", 0);
    for (int i = 0; i < 9; ++i)
    {
        // Both comparisons are strict: with 500 money, a tank priced 500 gives false. The test
        // runs before the ownership test, so tanks already bought pass through it too, and the
        // first tank that fails it ends the search.
        if (!(game.GetTankMinRank(i) < rank && game.GetTankPrice(i) < money))
        {
            return false;
        }
        // A tank without a record counts as not bought. The size test must stay first, as it keeps
        // the index within the vector. With two bought tanks, i = 2 is the first to get here and
        // return true.
        if (i >= static_cast<int>(player.tanks.size()) || !player.tanks[static_cast<size_t>(i)].bought)
        {
            return true;
        }
    }
    return false;
}

int GetCountOfTank()
{
    const PlayerInfo& player = GameScript::ActivePlayer("GetCountOfTank");
    int count = 0;
    for (const TankInfo& tank : player.tanks)
    {
        // A record can exist for a tank that is not bought yet, so the vector's size would not do
        // as the answer.
        count += tank.bought ? 1 : 0;
    }
    return count;
}

// Items of the current tank whose type is exactly the given text.
int CountCurrentTankItems(const char* function, const std::string& type)
{
    // The function name is passed on so that an error names the function the script called, not
    // this helper. Without a current tank the count is 0.
    const TankInfo* tank = GameScript::ActivePlayer(function).GetCurrentTankInfo();
    int count = 0;
    if (tank)
    {
        for (const TankInfo::ItemInfoPtr& item : tank->items)
        {
            // An empty item pointer is skipped before its type is read.
            count += (item && item->type == type) ? 1 : 0;
        }
    }
    return count;
}

int GetCountOfPlant()
{
    return CountCurrentTankItems("GetCountOfPlant", "plant");
}

int GetCountOfBeuaty()
{
    return CountCurrentTankItems("GetCountOfBeuaty", "beauty");
}

// Copies the keys of the map, whatever their values: a background can be listed without being
// bought. Callers therefore ask IsBackgroundBought for each name.
std::vector<std::string> BackgroundNames(const PlayerInfo& player)
{
    std::vector<std::string> names;
    for (const auto& entry : player.backgroundsBought)
    {
        names.push_back(entry.first);
    }
    return names;
}

int GetCountOfFon()
{
    const PlayerInfo& player = GameScript::ActivePlayer("GetCountOfFon");
    int count = 0;
    for (const std::string& name : BackgroundNames(player))
    {
        count += player.IsBackgroundBought(name) ? 1 : 0;
    }
    return count;
}

// A name of the player's map without a description (an edited save) is not offered: looking it
// up must not add an empty, free description to the table.
bool MakeBuyNewFon()
{
    const GameInfo& game = GameScript::Game("MakeBuyNewFon");
    const PlayerInfo& player = GameScript::ActivePlayer("MakeBuyNewFon");
    const int money = player.getInt("Money", 0);
    const int rank = player.getInt("Rank", 0);
    bool answer = false;
    for (const std::string& name : BackgroundNames(player))
    {
        if (player.IsBackgroundBought(name))
        {
            continue;
        }
        auto it = game.GetBackgrounds().find(name);
        // The end test must come before the description is read. As with tanks, price and rank are
        // compared strictly, so a rank equal to minRank is not enough.
        if (it != game.GetBackgrounds().end() && it->second.price < money && it->second.minRank < rank)
        {
            answer = true;
        }
    }
    return answer;
}

// False while the tank screen is not loaded.
bool IsPanelOnScreen()
{
    Core::GUIManager& manager = Core::GetGUIManager();
    // The layer is asked for only once it is known to be loaded; a missing layer or widget then
    // gives false as well.
    if (!manager.isLayerLoaded("TankLayer"))
    {
        return false;
    }
    Layer* layer = manager.getLayer("TankLayer");
    GUI::Widget* widget = layer ? layer->getWidget("TankWidget") : nullptr;
    if (!widget)
    {
        return false;
    }
    // Any answer other than this one counts as panels being on screen.
    return widget->QueryState(Message("GetWidgetState")).getData() != "WithoutPanels";
}

IPoint GetMousePos()
{
    return Core::GetInputSystem().GetMousePos();
}

void StartTimer()
{
    GameScript::ScriptTimer().Reset();
}

void GetTime(std::string label)
{
    // The label is joined to the number with nothing between them, so the script supplies its own
    // separator. Reading doesn't reset the timer, so several calls can measure from one
    // StartTimer.
    WriteMessage(label + Format(GameScript::ScriptTimer().GetElapsed()));
}

void WriteVector3ToLog(std::string text, math::Vector3 value)
{
    WriteMessage(text + ": " + Format(value.x) + ", " + Format(value.y) + ", " + Format(value.z));
}

void WriteFloatToLog(std::string text, float value)
{
    WriteMessage(text + ": " + Format(value));
}

void WriteIntToLog(std::string text, int value)
{
    WriteMessage(text + ": " + Format(value));
}

void WriteMessageToLog(std::string text)
{
    WriteMessage(text);
}

// Builds the set that both time functions return, so their field names stay the same. Months run
// from 1 to 12, and there is no year.
VariableSet TimeSet(int month, int day, int hour, int minute)
{
    VariableSet result;
    result.setInt("Month", month);
    result.setInt("Day", day);
    result.setInt("Hour", hour);
    result.setInt("Minute", minute);
    return result;
}

VariableSet GetCurTime()
{
    const std::tm local = LocalTime();
    // tm_mon counts from 0, so January (0) becomes 1.
    return TimeSet(local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
}

// The time of the last exit stamp; a field that was never stamped reads as now.
VariableSet GetPrevTime()
{
    const PlayerInfo& player = GameScript::ActivePlayer("GetPrevTime");
    // The clock is read once, so the four fallbacks belong to the same moment.
    const std::tm local = LocalTime();
    return TimeSet(player.getInt("Month", local.tm_mon + 1), player.getInt("Day", local.tm_mday),
                   player.getInt("Hour", local.tm_hour), player.getInt("Minute", local.tm_min));
}

// Scripts call these for their side checks; they stay silent.
void CheckBool(bool) {}
} // namespace

namespace GameScript
{
Core::Timer& ScriptTimer()
{
    // Created on the first call and then shared by all callers for the rest of the run.
    static Core::Timer timer;
    return timer;
}

GameInfo& Game(const char* function)
{
    GameInfo* game = GameInfo::Current();
    if (!game)
    {
        throw std::runtime_error(std::string(function) + ": there is no game state");
    }
    return *game;
}

PlayerInfo& ActivePlayer(const char* function)
{
    // Game runs first, so a missing game state is reported as that and not as a missing player.
    PlayerInfo* player = Game(function).CurrentPlayerInfo();
    if (!player)
    {
        throw std::runtime_error(std::string(function) + ": there is no active player");
    }
    return *player;
}

void BindFreeFunctions(lua_State* L)
{
    // The timer outlives any one Lua state, so each registration clears what an earlier state's
    // scripts left in it.
    ScriptTimer().Clear();
    using namespace luabind;
    // module without a name puts the functions among Lua's globals, so "assert" takes the place of
    // an earlier global of that name. The leading :: selects the global random functions.
    module(L)[def("GetThemeItem", &GetThemeItem), def("MakeBuyNewTank", &MakeBuyNewTank),
              def("GetCountOfTank", &GetCountOfTank), def("MakeBuyNewFon", &MakeBuyNewFon),
              def("GetCountOfFon", &GetCountOfFon), def("GetCountOfPlant", &GetCountOfPlant),
              def("GetCountOfBeuaty", &GetCountOfBeuaty), def("IsPanelOnScreen", &IsPanelOnScreen),
              def("GetMousePos", &GetMousePos), def("StartTimer", &StartTimer), def("GetTime", &GetTime),
              def("WriteVector3ToLog", &WriteVector3ToLog), def("WriteFloatToLog", &WriteFloatToLog),
              def("WriteIntToLog", &WriteIntToLog), def("WriteMessageToLog", &WriteMessageToLog),
              def("GetPrevTime", &GetPrevTime), def("GetCurTime", &GetCurTime), def("checkBool", &CheckBool),
              def("assert", &CheckBool), def("LuaDoFile", &LuaDoFile), def("RandomFloat", &::RandomFloat),
              def("RandomInt", &::RandomInt)];
}
} // namespace GameScript
