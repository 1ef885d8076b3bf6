/*
 * Registers with luabind the classes through which scripts reach the input system, the game state
 * and the active player. BindStateClasses only describes the types: it creates no objects and
 * registers no constructors, so scripts work with instances handed to them. Players travel as
 * PlayerHandle values, which CurrentPlayerInfo makes and the "PlayerInfo" methods unwrap. The free
 * functions adapt calls whose C++ form does not suit a script method.
 */
#include "Core/InputSystemImpl.h"
#include "Core/ScriptHandle.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "game/services/lua/GameScriptParts.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
using ScriptBinding::Forward;
// Scripts hold this handle in place of a PlayerInfo pointer, so a player may be deleted while a
// script variable still refers to it.
typedef ScriptHandle<PlayerInfo> PlayerHandle;

// Nil without an active player. A player deleted later makes the handle's calls raise errors.
luabind::object CurrentPlayerInfo(GameInfo& game, lua_State* L)
{
    PlayerInfoPtr player = game.GetCurrentPlayer();
    if (!player)
    {
        // A default-constructed luabind object arrives in Lua as nil, so scripts can test the
        // result before using it.
        return luabind::object();
    }
    // Each call wraps the player in a new handle, so two calls give two separate Lua values for
    // the same player.
    return luabind::object(L, PlayerHandle(player));
}

// Serves as "__eq" below. Without it Lua would compare the userdata by identity, and two handles
// from separate CurrentPlayerInfo calls would differ although they mean the same player.
bool SamePlayer(const PlayerHandle& a, const PlayerHandle& b)
{
    return a.SameObject(b);
}

// Does nothing. The registered name still lets a script make the call without hitting a missing
// method.
void ContinueSavedGame(GameInfo&) {}

// GameInfo::AssertWithLogging is called without an object, while a script method passes its object
// first. This adapter takes that first argument and drops it.
void AssertWithLogging(GameInfo&, bool condition, const std::string& message)
{
    GameInfo::AssertWithLogging(condition, message);
}

// Gives scripts a method without arguments or a result, whatever Save itself takes by default or
// returns.
void SaveGame(GameInfo& game)
{
    game.Save();
}
} // namespace

namespace GameScript
{
// The luabind library has to be opened on L before this runs, and this has to run before a script
// uses one of these types or receives a PlayerHandle.
void BindStateClasses(lua_State* L)
{
    using namespace luabind;
    module(L)[class_<Core::InputSystemImpl>("InputSystemImpl").def("GetMousePos", &Core::InputSystemImpl::GetMousePos)];
    // The quoted names are what scripts call, so their spelling, odd or not, has to stay as it is:
    // changing "GetCurrentTankPolution" would break the scripts that use it. A free function in
    // this list works as a method because its first parameter takes the object, so game:Save()
    // becomes SaveGame(game). Entries built with Forward carry the name a second time as text;
    // change both together.
    module(L)[class_<GameInfo>("GameInfo")
                  .def("Random", &GameInfo::Random)
                  .def("GetViewLevelNumber", &GameInfo::GetViewLevelNumber)
                  .def("TutorialWasShow", &GameInfo::TutorialWasShow)
                  .def("SaveTankInfo", &GameInfo::SaveTankInfo)
                  .def("AddNewPlayer", &GameInfo::AddNewPlayer)
                  .def("DeletePlayer", &GameInfo::DeletePlayer)
                  .def("setActivePlayer", &GameInfo::setActivePlayer)
                  .def("RenamePlayer", &GameInfo::RenamePlayer)
                  .def("NoPlayers", &GameInfo::NoPlayers)
                  .def("getName", &GameInfo::getName)
                  .def("getPlayerName", &GameInfo::getPlayerName)
                  .def("getNumberOfPlayers", &GameInfo::getNumberOfPlayers)
                  .def("isPlayerExist", &GameInfo::isPlayerExist)
                  .def("ContinueSavedGame", &ContinueSavedGame)
                  .def("Save", &SaveGame)
                  .def("CurrentPlayerInfo", &CurrentPlayerInfo)
                  .def("AssertWithLogging", &AssertWithLogging)
                  .def("GetFishSpecificAnimation", &GameInfo::GetFishSpecificAnimation)
                  .def("SpeedUpLoading", &GameInfo::SpeedUpLoading)
                  .def("GetCurrentTankPolution", &GameInfo::GetCurrentTankPolution)
                  .def("getGlobalFloat", Forward<GameInfo, &IGameInfo::getGlobalFloat>("getGlobalFloat"))
                  .def("getGlobalInt", Forward<GameInfo, &IGameInfo::getGlobalInt>("getGlobalInt"))
                  .def("getGlobalString", Forward<GameInfo, &IGameInfo::getGlobalString>("getGlobalString"))
                  .def("getGlobalBool", Forward<GameInfo, &IGameInfo::getGlobalBool>("getGlobalBool"))
                  .def("setGlobalFloat", Forward<GameInfo, &IGameInfo::setGlobalFloat>("setGlobalFloat"))
                  .def("setGlobalInt", Forward<GameInfo, &IGameInfo::setGlobalInt>("setGlobalInt"))
                  .def("setGlobalString", Forward<GameInfo, &IGameInfo::setGlobalString>("setGlobalString"))
                  .def("setGlobalBool", Forward<GameInfo, &IGameInfo::setGlobalBool>("setGlobalBool"))
                  .def("GetMode", &GameInfo::GetMode)
                  .def("TutorialSetShow", &GameInfo::TutorialSetShow)
                  .def("GetRandomNameNewDecoration", &GameInfo::GetRandomNameNewDecoration)
                  .def("getLocalInt", &GameInfo::getLocalInt)
                  .def("setLocalInt", &GameInfo::setLocalInt)
                  .def("getLocalBool", &GameInfo::getLocalBool)
                  .def("setLocalBool", &GameInfo::setLocalBool)
                  .def("getLocalString", &GameInfo::getLocalString)
                  .def("setLocalString", &GameInfo::setLocalString)
                  .def("getLocalFloat", &GameInfo::getLocalFloat)
                  .def("setLocalFloat", &GameInfo::setLocalFloat)
                  .def("GetCostLevel", &GameInfo::GetCostLevel)
                  .def("GetStat", &GameInfo::GetStat)
                  .def("IsScreensaver", &GameInfo::IsScreensaver)
                  .def("GetISpyPrefix", &GameInfo::GetISpyPrefix)
                  .def("IsRelaxMode", &GameInfo::IsRelaxMode)
                  .def("IncreaseStat", &GameInfo::IncreaseStat)
                  .def("AfterLoadTexts", &GameInfo::AfterLoadTexts)
                  .def("ClearDescriptionInfo", &GameInfo::ClearDescriptionInfo)
                  .def("LoadDescriptionInfo", &GameInfo::LoadDescriptionInfo)
                  .def("getGameTime", &GameInfo::getGameTime)
                  .def("ApplyOptions", &GameInfo::ApplyOptions)
                  .def("GetCurrentFishesCount", &GameInfo::GetCurrentFishesCount)
                  .def("HistoryWasShown", &GameInfo::HistoryWasShown)
                  .def("ShowHistory", &GameInfo::ShowHistory)
                  // The engine's prefixed values, as on its own "IGameInfo".
                  .def("GetVariable", Forward<GameInfo, &IGameInfo::GetVariable>("GetVariable"))
                  .def("SetVariable", Forward<GameInfo, &IGameInfo::SetVariable>("SetVariable"))];
    // The Lua class "PlayerInfo" is bound to the handle, not to the C++ class PlayerInfo. A plain
    // member pointer such as &PlayerInfo::GetCurrentTankId would not fit the handle type, so a new
    // player method has to go through Forward as well. The text given to Forward puts
    // "PlayerInfo:" before the method name, which tells getInt here apart from methods of other
    // classes.
    module(L)[class_<PlayerHandle>("PlayerInfo")
                  .def("getInt", Forward<PlayerHandle, &DataStore::getInt>("PlayerInfo:getInt"))
                  .def("getBool", Forward<PlayerHandle, &DataStore::getBool>("PlayerInfo:getBool"))
                  .def("getString", Forward<PlayerHandle, &DataStore::getString>("PlayerInfo:getString"))
                  .def("getFloat", Forward<PlayerHandle, &DataStore::getFloat>("PlayerInfo:getFloat"))
                  .def("setString", Forward<PlayerHandle, &DataStore::setString>("PlayerInfo:setString"))
                  .def("setInt", Forward<PlayerHandle, &DataStore::setInt>("PlayerInfo:setInt"))
                  .def("setBool", Forward<PlayerHandle, &DataStore::setBool>("PlayerInfo:setBool"))
                  .def("setFloat", Forward<PlayerHandle, &DataStore::setFloat>("PlayerInfo:setFloat"))
                  .def("GetCurrentTankId",
                       Forward<PlayerHandle, &PlayerInfo::GetCurrentTankId>("PlayerInfo:GetCurrentTankId"))
                  .def("IsAllAchievmensMaxStage", Forward<PlayerHandle, &PlayerInfo::IsAllAchievmensMaxStage>(
                                                      "PlayerInfo:IsAllAchievmensMaxStage"))
                  .def("__eq", &SamePlayer)];
}
} // namespace GameScript
