/*
 * Gives Lua scripts access to the engine: a few frame and window functions defined here, and the
 * types, functions and global objects bound by the other libraries. RegisterEngineScriptBindings
 * runs all the binders on the current Lua state in a fixed order. The functions defined here look
 * up the application or the render device at each call, so a script may call them when there is
 * none.
 */
#include "frame/EngineScriptBindings.h"

#include "Core/LuaThread.h"
#include "Core/Script.h"
#include "Core/Timer.h"
#include "Core/Window.h"
#include "Core/lua/BindCoreTypes.h"
#include "Core/lua/BindGameInfo.h"
#include "Core/lua/BindScriptThreads.h"
#include "audio/AudioManager.h"
#include "audio/lua/BindAudioTypes.h"
#include "effects/lua/BindLayeredAnimation.h"
#include "effects/lua/BindEffectFunctions.h"
#include "frame/Application.h"
#include "gui/lua/BindGui.h"
#include "render/RenderDeviceImpl.h"
#include "resources/lua/BindResourceFunctions.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// Zero and negative values are ignored and the old cap stays: with the default of 100,
// SetMaxFps(0) leaves 100, while SetMaxFps(60) sets 60.
void SetMaxFps(int fps)
{
    Core::Application* application = Core::GetApplicationFrame();
    if (application && fps > 0)
    {
        application->SetMaxFps(fps);
    }
}

// The display's refresh rate in Hz, 0 when unknown: a script caps the frame rate at it.
int GetDisplayRefreshRate()
{
    // The cast gives null both when there is no device and when it is of another type, so either
    // case returns 0. A script that passes this 0 on to SetMaxFps changes nothing.
    const Render::RenderDeviceImpl* device = dynamic_cast<const Render::RenderDeviceImpl*>(Render::device);
    return device ? device->GetDisplayRefreshRate() : 0;
}

void SetCustomCursor(bool custom)
{
    if (Core::Application* application = Core::GetApplicationFrame())
    {
        application->SetCustomCursor(custom);
    }
}

// Switching the mode takes a while; it is not frame time.
void SetWindowMode(bool windowed)
{
    Core::Application* application = Core::GetApplicationFrame();
    // Returning before Pause keeps the Pause and Resume calls below paired.
    if (!application || !application->GetWindow())
    {
        return;
    }
    application->GetTimer().Pause();
    application->GetWindow()->SetWindowed(windowed);
    application->GetTimer().Resume();
}

void SetWindowedMode()
{
    SetWindowMode(true);
}

void SetFullscreenMode()
{
    SetWindowMode(false);
}

void StopApplication()
{
    if (Core::Application* application = Core::GetApplicationFrame())
    {
        application->Quit();
    }
}

void CloseApplication()
{
    if (Core::Application* application = Core::GetApplicationFrame())
    {
        application->DestroyWindow();
    }
}
} // namespace

namespace LuaC
{
void BindFrameFunctions(lua_State* L)
{
    using namespace luabind;
    // With no name given to module, the functions become Lua globals, so the strings are the exact
    // names scripts call.
    module(L)[
        def("SetMaxFps", &SetMaxFps),
        def("GetDisplayRefreshRate", &GetDisplayRefreshRate),
        def("SetCustomCursor", &SetCustomCursor),
        def("SetWindowedMode", &SetWindowedMode),
        def("SetFullscreenMode", &SetFullscreenMode),
        def("StopApplication", &StopApplication),
        def("CloseApplication", &CloseApplication)
    ];
}
} // namespace LuaC

void RegisterEngineScriptBindings()
{
    // Held until the function returns, so no other thread that takes this lock runs Lua on a
    // half-bound state. The mutex is recursive, so a binder may lock it again on this thread.
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* L = CurrentLuaState();
    // 1. Classes: controllers and value classes, the screen's, the effect.
    LuaC::BindCoreTypes(L);
    LuaC::BindGameInfo(L);
    LuaC::BindGuiTypes(L);
    LuaC::BindVariableSetWidgets(L);
    LuaC::BindEffectTypes(L);
    // 2. Free functions.
    LuaC::BindEffectFreeFunctions(L);
    // Passes a function instead of a timer pointer: the timer belongs to the application, which
    // may not exist yet or may be gone when a script asks. The source then returns null.
    LuaC::SetFrameTimerSource(
        []() -> Core::Timer*
        {
            Core::Application* application = Core::GetApplicationFrame();
            return application ? &application->GetTimer() : nullptr;
        });
    LuaC::BindResourceFunctions(L);
    LuaC::BindCoreFunctions(L);
    LuaC::BindFrameFunctions(L);
    // 3. Sound; 4. and 5. the message queues and the scheduler.
    LuaC::BindAudioTypes(L);
    LuaC::BindMessageTypes(L);
    // 6. Script threads, then Include.
    LuaC::BindScriptThreadTypes(L);
    LuaC::BindInclude(L);
    // 7. The layered animations.
    LuaC::BindLayeredAnimation(L);
    // 8. The global objects, in their fixed order.
    LuaC::BindGuiGlobals(L);
    // luabind converts the pointer through its registered class, so the type bindings have to run
    // before the globals are set. Lua gets a plain pointer and does not own the object.
    luabind::globals(L)["Sound"] = &MM::AudioManager::Instance();
    LuaC::BindCoreGlobals(L);
    LuaC::BindGameInfoGlobal(L);
    luabind::globals(L)["luaThreadManager"] = &GetLuaThreadManager();
}
