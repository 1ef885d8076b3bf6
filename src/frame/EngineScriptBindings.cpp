#include "frame/EngineScriptBindings.h"

#include "Core/Script.h"
#include "Core/Window.h"
#include "Core/lua/BindCoreTypes.h"
#include "Core/lua/BindScriptThreads.h"
#include "audio/AudioManager.h"
#include "audio/lua/BindAudioTypes.h"
#include "frame/Application.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
void SetMaxFps(int fps)
{
    Core::Application* application = Core::GetApplicationFrame();
    if (application && fps > 0)
    {
        application->SetMaxFps(fps);
    }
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
    module(L)[
        def("SetMaxFps", &SetMaxFps),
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
    boost::recursive_mutex::scoped_lock lock(LuaLock());
    lua_State* L = CurrentLuaState();
    LuaC::BindCoreTypes(L);
    LuaC::BindCoreFunctions(L);
    LuaC::BindFrameFunctions(L);
    LuaC::BindAudioTypes(L);
    LuaC::BindMessageTypes(L);
    LuaC::BindScriptThreadTypes(L);
    LuaC::BindInclude(L);
    LuaC::BindCoreGlobals(L);
    luabind::globals(L)["Sound"] = &MM::AudioManager::Instance();
}
