/*
 * Registers the tank's decorations, stars and lists as script classes and publishes a tank's own
 * lists as script globals. BindTankListClasses must run on a Lua state first; BindListsToLua then
 * stores pointers to the lists, so a script that adds or clears works on the tank itself. Four
 * lists share one template, while the fish list has its own functions because its elements cross
 * into scripts as weak handles.
 */
#include "game/tankscene/lua/BindTankLists.h"

#include "Core/Script.h"
#include "game/fish/Fish.h"
#include "game/fish/FoodPiece.h"
#include "game/fish/lua/FishScriptHandles.h"
#include "game/tank/BeautyMover.h"
#include "game/tankscene/Tank.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/XpStar.h"

#include <lua.hpp>
#include <luabind/detail/class_registry.hpp>
#include <luabind/luabind.hpp>

#include <stdexcept>
#include <string>
#include <typeinfo>

namespace
{
// The element at a 0-based index; an index outside the list raises a script error.
template <class List> typename List::value_type At(const List& list, int index)
{
    // With three elements, index 3 raises "at: index 3 outside 0..2"; luabind turns the C++
    // exception into a script error. An empty list refuses every index.
    if (index < 0 || index >= list.size())
        throw std::out_of_range("at: index " + std::to_string(index) + " outside 0.." +
                                std::to_string(list.size() - 1));
    return list[static_cast<size_t>(index)];
}

template <class List> int Size(const List& list)
{
    return list.size();
}

template <class List> bool Empty(const List& list)
{
    return list.empty();
}

template <class List> void PushBack(List& list, typename List::value_type element)
{
    list.push_back(element);
}

template <class List> void Clear(List& list)
{
    list.clear();
}

template <class List> luabind::class_<List> ListClass(const char* name)
{
    using namespace luabind;
    // The constructor lets scripts make lists of their own; those belong to Lua, unlike the tank's
    // lists.
    return class_<List>(name)
        .def(constructor<>())
        .def("at", &At<List>)
        .def("size", &Size<List>)
        .def("empty", &Empty<List>)
        .def("push_back", &PushBack<List>)
        .def("clear", &Clear<List>);
}

// Fish reach the scripts as the fish's weak handles, so a fish kept past its life raises a script
// error instead of touching freed memory.
FishHandle HandleOf(Fish* fish)
{
    // A null fish becomes an empty handle, so the script still gets an object.
    return fish ? FishHandle(fish->GetLifeToken()) : FishHandle();
}

luabind::object FishAt(lua_State* L, const Tank::Fishes& list, int index)
{
    return luabind::object(L, HandleOf(At(list, index)));
}

void PushFish(Tank::Fishes& list, const FishHandle& fish)
{
    // Lock needs the fish to be alive. The list is given the plain pointer, so adding a fish does
    // not lengthen its life.
    list.push_back(fish.Lock("push_back").get());
}

luabind::object GetByDialogIndex(lua_State* L, Tank::Fishes& list, int index)
{
    Fish* fish = list.getByDialogIndex(index);
    // A missing fish gives an empty object here, not an empty handle.
    return fish ? luabind::object(L, HandleOf(fish)) : luabind::object();
}

std::string GetId(BeautyMover& decoration)
{
    // What scripts know as the id is the decoration's name; its number is GetUniqueId.
    return decoration.GetName();
}

int GetUniqueId(BeautyMover& decoration)
{
    return decoration.GetUniqueId();
}

int GetFishPointDescriptionsSize(BeautyMover& decoration)
{
    return decoration.GetFishPointDescriptionsSize();
}

template <class T> bool IsRegistered(lua_State* L)
{
    // Asks luabind's registry by C++ type, so the script name a class was given does not matter.
    return luabind::detail::class_registry::get_registry(L)->find_class(typeid(T)) != nullptr;
}
} // namespace

void BindTankListClasses(lua_State* L)
{
    using namespace luabind;
    // The mutex is recursive, so a caller that already holds it may come in.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    typedef Beauty::FishPointDescription FishPoint;
    module(L)[class_<BeautyMover>("BeautyMover")
                  .def("GetFishPointDescription", &BeautyMover::GetFishPointDescription)
                  .def("GetFishPointDescriptionsSize", &GetFishPointDescriptionsSize)
                  .def("GetUniqueId", &GetUniqueId)
                  .def("WaitForFish", &BeautyMover::WaitForFish)
                  .def("StopWaitingForFish", &BeautyMover::StopWaitingForFish)
                  .def("IsAllocationBad", &BeautyMover::IsAllocationBad)
                  .def("InStateNormal", &BeautyMover::InStateNormal)
                  .def("WaitingForFish", &BeautyMover::WaitingForFish)
                  .def("GetId", &GetId)];
    // The copy constructor lets a script keep a point of its own.
    module(L)[class_<FishPoint>("FishPointDescription")
                  .def(constructor<const FishPoint&>())
                  .def("GetPos", &FishPoint::GetPos)
                  .def("GetDirection", &FishPoint::GetDirection)
                  .def("GetLookTo", &FishPoint::GetLookTo)
                  .def("GetEventName", &FishPoint::GetEventName)];
    // Registered without methods: scripts can hold a star and pass it on but call nothing on it
    // through this class.
    module(L)[class_<XpStar>("XpStar")];
    module(L)[class_<Tank::Fishes>("Fishes")
                  .def(constructor<>())
                  .def("at", &FishAt)
                  .def("size", &Size<Tank::Fishes>)
                  .def("empty", &Empty<Tank::Fishes>)
                  .def("push_back", &PushFish)
                  .def("clear", &Clear<Tank::Fishes>)
                  .def("getByDialogIndex", &GetByDialogIndex)];
    module(L)[ListClass<Tank::FoodPieces>("FoodPieces")];
    module(L)[ListClass<Tank::Decorations>("Decorations")];
    module(L)[ListClass<Tank::XpStars>("XpStars")];
    module(L)[ListClass<Tank::TankCoins>("TankCoins")];
}

void Tank::BindListsToLua()
{
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* L = CurrentLuaState();
    // Without the list classes (a state the game's bindings did not set up) there is nothing to bind.
    if (!L || !IsRegistered<Tank::Fishes>(L))
        return;
    luabind::object globals = luabind::globals(L);
    // These are addresses of members, not copies, and Lua does not own them. The lists must
    // therefore outlive their use by scripts, and the last tank to bind is the one scripts see.
    globals["fishes"] = &_fishes;
    globals["foodPieces"] = &_foodPieces;
    globals["decorations"] = &_decorations;
    globals["xpStars"] = &_xpStars;
    globals["tankCoins"] = &_tankCoins;
}
