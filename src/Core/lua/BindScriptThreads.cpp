/*
 * Gives scripts cooperative threads: the thread class, its manager, and the functions that start
 * threads. The adapters supply a missing argument or sort out what kind of thread a script passed.
 * Everything is registered in one call, which ends by publishing the manager and marking the
 * thread type as bound.
 */
#include "Core/lua/BindScriptThreads.h"

#include "Core/LuaThread.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/yield_policy.hpp>

#include <stdexcept>

namespace
{
// The one-argument form: the second argument becomes an empty luabind object, which refers to no
// Lua value.
LuaThreadPtr SpawnWithFunction(const luabind::object& function)
{
    return SpawnLuaThread(function, luabind::object());
}

void RunWithFunction(const luabind::object& function)
{
    RunLuaThread(function, luabind::object());
}

// The two forms of Attach as one binding: luabind scores a shared thread equally for a shared and
// a plain parameter, and would pick either.
void AttachThread(LuaThread& thread, const luabind::object& other)
{
    // The shared form is tried first, so a thread held by a LuaThreadPtr is attached through that
    // pointer; only an argument that fails this cast is tried as a plain pointer.
    if (boost::optional<LuaThreadPtr> shared = luabind::object_cast_nothrow<LuaThreadPtr>(other))
    {
        thread.Attach(*shared);
    }
    else if (boost::optional<LuaThread*> plain = luabind::object_cast_nothrow<LuaThread*>(other))
    {
        // A null pointer is ignored: nothing is attached and no error is raised.
        if (*plain)
        {
            thread.Attach(**plain);
        }
    }
    else
    {
        // Reaches the script as a Lua error.
        throw std::invalid_argument("LuaThread:Attach: the argument is no thread");
    }
}

std::string ThreadText(const LuaThread& thread)
{
    return thread.ToString();
}

LuaThreadManager* GlobalThreadManager()
{
    return &GetLuaThreadManager();
}
} // namespace

namespace LuaC
{
void BindScriptThreadTypes(lua_State* L)
{
    using namespace luabind;
    // LuaThreadPtr is the holder type, so a script's reference shares ownership of the thread.
    // Wait and WaitAdd carry the yield policy: they suspend the calling coroutine when they
    // return, whereas after SetWait the script runs on.
    module(L)[
        class_<LuaThread, LuaThreadPtr>("LuaThread")
            .def("Wait", &LuaThread::Wait, yield)
            .def("WaitAdd", &LuaThread::WaitAdd, yield)
            .def("SetWait", &LuaThread::SetWait)
            .def("ResetWait", &LuaThread::ResetWait)
            .def("isFinished", &LuaThread::isFinished)
            .def("hasChildren", &LuaThread::hasChildren)
            .def("Pause", &LuaThread::Pause)
            .def("Unpause", &LuaThread::Unpause)
            .def("PauseChildren", &LuaThread::PauseChildren)
            .def("UnpauseChildren", &LuaThread::UnpauseChildren)
            .def("Terminate", &LuaThread::Terminate)
            .def("TerminateChildren", &LuaThread::TerminateChildren)
            .def("Update", &LuaThread::Update)
            .def("Attach", &AttachThread)
            .def("Detach", &LuaThread::Detach)
            .def("DetachChildren", &LuaThread::DetachChildren)
            .def("GetPtr", &LuaThread::GetPtr)
            .def("Local", &LuaThread::Local)
            .def("__tostring", &ThreadText),
        class_<LuaThreadManager>("LuaThreadManager")
            .def("TerminateAll", &LuaThreadManager::TerminateAll)
            .def("DetachAll", &LuaThreadManager::DetachAll)
            .def("isEmpty", &LuaThreadManager::isEmpty)
            .def("Pause", &LuaThreadManager::Pause)
            .def("Unpause", &LuaThreadManager::Unpause),
        def("SpawnLuaThread", &SpawnLuaThread),
        def("SpawnLuaThread", &SpawnWithFunction),
        def("RunLuaThread", &RunLuaThread),
        def("RunLuaThread", &RunWithFunction),
        def("Thread", &Thread)
    ];
    globals(L)["luaThreadManager"] = GlobalThreadManager();
    // Comes last, so the mark is set only if the registration above did not throw.
    SetLuaThreadTypeBound(true);
}
} // namespace LuaC
