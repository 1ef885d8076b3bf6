#include "gui/lua/BindGui.h"

#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/VariableSet.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
int GetInt(const Message& message, const std::string& name)
{
    return message.getVariables().getInt(name);
}

void SetInt(Message& message, const std::string& name, int value)
{
    message.getVariables().setInt(name, value);
}

std::string GetString(const Message& message, const std::string& name)
{
    return message.getVariables().getString(name);
}

void SetString(Message& message, const std::string& name, const std::string& value)
{
    message.getVariables().setString(name, value);
}

Message& MessageTo(Message& message, const std::string& layerName)
{
    return message.To(layerName);
}

void PushLayerByName(Core::ScreenImpl& screen, const std::string& name)
{
    screen.pushLayer(name);
}

void FadeToLayerByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.fadeToLayer(name, onDone, flags);
}

void AppendLayerByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.appendLayer(name, onDone, flags);
}

void FadeToLayerAsyncByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.fadeToLayerAsync(name, onDone, flags);
}

void AppendLayerAsyncByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.appendLayerAsync(name, onDone, flags);
}

void EliminateTop(Core::ScreenImpl& screen, const std::string& onDone, int flags)
{
    screen.eliminateLayer(onDone, flags);
}

void EliminateByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.eliminateLayerByName(name, onDone, flags);
}

bool IsOnScreen(Core::ScreenImpl& screen, const std::string& name)
{
    return screen.isLayerOnScreen(name);
}

void RemoveByName(Core::ScreenImpl& screen, const std::string& name)
{
    screen.RemoveLayer(name);
}

void PopBackgroundByName(Core::ScreenImpl& screen, const std::string& name)
{
    screen.popBackgroundUntilLayer(name);
}

void LayerAcceptMessage(Layer& layer, const Message& message)
{
    layer.AcceptMessage(message);
}

void ProcessMessageOnScreen(Core::ScreenImpl& screen, const Message& message)
{
    screen.ProcessMessage(message);
}

void PutMessage(const Message& message)
{
    Core::GetMessageManager().putMessage(message);
}
} // namespace

namespace LuaC
{
void BindGuiTypes(lua_State* L)
{
    using namespace luabind;
    module(L)[
        class_<Message>("Message")
            .def(constructor<>())
            .def(constructor<const std::string&>())
            .def(constructor<const std::string&, const std::string&>())
            .def(constructor<const std::string&, const std::string&, int>())
            .def("getPublisher", &Message::getPublisher)
            .def("getData", &Message::getData)
            .def("getTargetLayer", &Message::getTargetLayer)
            .def("getIntegerParam", &Message::getIntegerParam)
            .def("getInt", &GetInt)
            .def("setInt", &SetInt)
            .def("getString", &GetString)
            .def("setString", &SetString)
            .def("To", &MessageTo),
        class_<Layer>("Layer")
            .property("name", &Layer::getName)
            .def("AcceptMessage", &LayerAcceptMessage)
            .def("GetFlags", &Layer::GetFlags)
            .def("SetFlags", &Layer::SetFlags)
            .def("SetAllowDeinit", &Layer::SetAllowDeinit)
            .def("IsAllowDeinit", &Layer::IsAllowDeinit)
            .def("IsWidgetExists", &Layer::IsWidgetExists),
        class_<Core::GUIManager>("GUIManager")
            .def("LoadLayers", &Core::GUIManager::LoadLayers)
            .def("getLayer", &Core::GUIManager::getLayer)
            .def("getLayerAlt", &Core::GUIManager::getLayerAlt)
            .def("isLayerLoaded", &Core::GUIManager::isLayerLoaded),
        class_<Core::ScreenImpl>("ScreenImpl")
            .def("pushLayer", &PushLayerByName)
            .def("popLayer", &Core::ScreenImpl::popLayer)
            .def("pushLayerBefore", &Core::ScreenImpl::pushLayerBefore)
            .def("pushLayerAfter", &Core::ScreenImpl::pushLayerAfter)
            .def("popBackgroundUntilLayer", &PopBackgroundByName)
            .def("RemoveLayer", &RemoveByName)
            .def("Clear", &Core::ScreenImpl::Clear)
            .def("getMainLayerName", &Core::ScreenImpl::getMainLayerName)
            .def("getLayersCount", &Core::ScreenImpl::getLayersCount)
            .def("isLayerOnScreen", &IsOnScreen)
            .def("isLocked", &Core::ScreenImpl::isLocked)
            .def("fadeToLayer", &FadeToLayerByName)
            .def("appendLayer", &AppendLayerByName)
            .def("eliminateLayers", &Core::ScreenImpl::eliminateLayers)
            .def("eliminateLayer", &EliminateTop)
            .def("eliminateLayer", &EliminateByName)
            .def("fadeToLayerAsync", &FadeToLayerAsyncByName)
            .def("appendLayerAsync", &AppendLayerAsyncByName)
            .def("StoreSnapShot", &Core::ScreenImpl::StoreSnapShot)
            .def("LoadSnapShot", &Core::ScreenImpl::LoadSnapShot)
            .def("ProcessMessage", &ProcessMessageOnScreen),
        def("PutMessage", &PutMessage)
    ];
    globals(L)["GUI"] = &Core::GetGUIManager();
    globals(L)["Screen"] = &Core::GetScreenImpl();
}
} // namespace LuaC
