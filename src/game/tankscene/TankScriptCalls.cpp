/*
 * Calls global script functions by name with at most one argument and turns the answer, where one
 * is wanted, into a plain C++ value. Each entry point goes through Invoke, which checks that the
 * argument's class is registered, makes the call and hands the result to a small callback. Entry
 * points that return something set their default first, so a call that never reaches the callback
 * leaves that default standing.
 */
#include "game/tankscene/TankScriptCalls.h"

#include "Core/Message.h"
#include "Core/Script.h"
#include "Core/ScriptCalls.h"
#include "Core/VariableSet.h"
#include "game/tank/BeautyMover.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <typeinfo>

namespace
{
// A class an argument is of, which the binding must know before the argument is pushed.
struct Needs
{
    // Null when the argument needs no class registration, as for numbers and text; Invoke then
    // skips the check.
    const std::type_info* type;
    const char* name;
};
const Needs NOTHING{nullptr, nullptr};
template <class T> Needs Bound(const char* name)
{
    return Needs{&typeid(T), name};
}

// One guarded call: the function looked up, the arguments converted by the binding layer, the
// result handed to take (which answers whether it was of the wanted kind).
template <class Take, class... A> bool Invoke(const std::string& name, Needs needs, Take take, const A&... arguments)
{
    return CallLuaGlobal(name,
                         [&](const luabind::object& function)
                         {
                             // Checked inside the guarded call, before luabind converts the
                             // argument, so an unregistered class fails the same way as a script
                             // error.
                             if (needs.type)
                                 RequireBoundClass(function.interpreter(), *needs.type, needs.name);
                             take(luabind::call_function<luabind::object>(function, arguments...));
                         });
}

void Ignore(const luabind::object&) {}

} // namespace

namespace TankScript
{
void Call(const std::string& name)
{
    Invoke(name, NOTHING, &Ignore);
}

void CallFloat(const std::string& name, float argument)
{
    Invoke(name, NOTHING, &Ignore, argument);
}

void CallText(const std::string& name, const std::string& argument)
{
    Invoke(name, NOTHING, &Ignore, argument);
}

void CallVariables(const std::string& name, const VariableSet& argument)
{
    Invoke(name, Bound<VariableSet>("VariableSet"), &Ignore, argument);
}

void CallMessage(const std::string& name, const Message& argument)
{
    Invoke(name, Bound<Message>("Message"), &Ignore, argument);
}

void CallDecoration(const std::string& name, BeautyMover* argument)
{
    // A raw pointer is not adopted by luabind: the script never owns or deletes the decoration.
    Invoke(name, Bound<BeautyMover>("BeautyMover"), &Ignore, argument);
}

void CallPoint(const std::string& name, const IPoint& argument)
{
    Invoke(name, Bound<IPoint>("IPoint"), &Ignore, argument);
}

bool CallPointBool(const std::string& name, const IPoint& argument)
{
    bool answer = false;
    // The type test comes before the cast, so nil or the number 1 answers false and is never cast.
    Invoke(
        name, Bound<IPoint>("IPoint"),
        [&answer](const luabind::object& result)
        { answer = luabind::type(result) == LUA_TBOOLEAN && luabind::object_cast<bool>(result); },
        argument);
    return answer;
}

std::string CallReturnText(const std::string& name)
{
    std::string answer;
    Invoke(name, NOTHING,
           [&answer](const luabind::object& result)
           {
               // Only a real string counts: a number, which Lua itself would turn into text,
               // leaves the answer empty.
               if (luabind::type(result) == LUA_TSTRING)
                   answer = luabind::object_cast<std::string>(result);
           });
    return answer;
}
} // namespace TankScript
