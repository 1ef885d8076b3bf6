/*
 * Makes the GUI reachable from Lua through luabind. The free functions in the unnamed namespace
 * each forward to one engine call; they take the object as their first parameter, so they act as
 * methods, and they single out one overload or return a copy. BindGuiTypes registers four classes,
 * none with a constructor, so scripts work on objects the engine hands out. BindGuiGlobals then
 * publishes two such objects and needs their classes registered first. BindVariableSetWidgets
 * extends a class registered elsewhere, so it must run after that registration.
 */
#include "gui/lua/BindGui.h"

#include "Core/Color.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "Core/Message.h"
#include "Core/VariableSet.h"
#include "Core/math/Vector3.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Widget.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
// The screen's two-form methods: a layer, or the name of a loaded layer.
void PushLayer(Core::ScreenImpl& screen, Layer* layer)
{
    // A nil from Lua matches the pointer form and arrives as a null layer; a Lua string selects
    // the name form.
    screen.pushLayer(layer);
}

void PushLayerByName(Core::ScreenImpl& screen, const std::string& name)
{
    screen.pushLayer(name);
}

// Lua sees no C++ default arguments, so a script must pass onDone and flags too; a call with fewer
// matches no form and raises a Lua error.
void FadeToLayer(Core::ScreenImpl& screen, Layer* layer, const std::string& onDone, int flags)
{
    screen.fadeToLayer(layer, onDone, flags);
}

void FadeToLayerByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.fadeToLayer(name, onDone, flags);
}

// Bound under a Lua name of its own: its parameters equal those of FadeToLayer, so overload
// resolution could not tell the two apart.
void FadeToLayerAsync(Core::ScreenImpl& screen, Layer* layer, const std::string& onDone, int flags)
{
    screen.fadeToLayerAsync(layer, onDone, flags);
}

void FadeToLayerAsyncByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.fadeToLayerAsync(name, onDone, flags);
}

void AppendLayer(Core::ScreenImpl& screen, Layer* layer, const std::string& onDone, int flags)
{
    screen.appendLayer(layer, onDone, flags);
}

void AppendLayerByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.appendLayer(name, onDone, flags);
}

void AppendLayerAsync(Core::ScreenImpl& screen, Layer* layer, const std::string& onDone, int flags)
{
    screen.appendLayerAsync(layer, onDone, flags);
}

void AppendLayerAsyncByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.appendLayerAsync(name, onDone, flags);
}

// Shares the Lua name eliminateLayer with EliminateByName, and the number of arguments decides:
// eliminateLayer("a", 0) lands here with "a" as onDone, while eliminateLayer("a", "b", 0) takes
// "a" as the layer's name.
void EliminateTop(Core::ScreenImpl& screen, const std::string& onDone, int flags)
{
    screen.eliminateLayer(onDone, flags);
}

void EliminateByName(Core::ScreenImpl& screen, const std::string& name, const std::string& onDone, int flags)
{
    screen.eliminateLayerByName(name, onDone, flags);
}

void PopBackground(Core::ScreenImpl& screen, Layer* layer)
{
    screen.popBackgroundUntilLayer(layer);
}

void PopBackgroundByName(Core::ScreenImpl& screen, const std::string& name)
{
    screen.popBackgroundUntilLayer(name);
}

void SetDebugLayer(Core::ScreenImpl& screen, Layer* layer)
{
    screen.setDebugLayer(layer);
}

void SetDebugLayerByName(Core::ScreenImpl& screen, const std::string& name)
{
    screen.setDebugLayer(name);
}

bool IsAccessible(Core::ScreenImpl& screen, Layer* layer)
{
    return screen.isLayerAccessible(layer);
}

bool IsAccessibleByName(Core::ScreenImpl& screen, const std::string& name)
{
    return screen.isLayerAccessible(name);
}

// Only the name form is bound, so a script that holds a Layer must pass its name; a Layer argument
// matches nothing.
bool IsOnScreen(Core::ScreenImpl& screen, const std::string& name)
{
    return screen.isLayerOnScreen(name);
}

void RemoveByName(Core::ScreenImpl& screen, const std::string& name)
{
    screen.RemoveLayer(name);
}

void ProcessMessageOnScreen(Core::ScreenImpl& screen, const Message& message)
{
    screen.ProcessMessage(message);
}

float InactivityTime(const Core::ScreenImpl& screen)
{
    return screen.GetInactivityTime();
}

void ResetInactivity(Core::ScreenImpl& screen, float value)
{
    screen.ResetInactivityTime(value);
}

// The handler's result stays with the engine.
void LayerAcceptMessage(Layer& layer, const Message& message)
{
    layer.AcceptMessage(message);
}

void WidgetAcceptMessage(GUI::Widget& widget, const Message& message)
{
    widget.AcceptMessage(message);
}

Message WidgetQueryState(GUI::Widget& widget, const Message& query)
{
    return widget.QueryState(query);
}

// The script gets a copy: changing a component of the returned colour leaves the widget alone
// until the colour goes back through setColor.
Color WidgetColor(const GUI::Widget& widget)
{
    return widget.getColor();
}

IPoint WidgetPosition(const GUI::Widget& widget)
{
    return widget.getPosition();
}

IRect WidgetClientRect(const GUI::Widget& widget)
{
    return widget.getClientRect();
}

IPoint WidgetInitPosition(const GUI::Widget& widget)
{
    return widget.getInitPosition();
}

// The setter half of the initPosition property. The getter returns a copy, so a script has to
// assign a whole point; writing to initPosition.x alters only the temporary.
void SetWidgetInitPosition(GUI::Widget& widget, const IPoint& point)
{
    widget.setInitPosition(point);
}

// Bound as setInitPosition without arguments; the form with a point is reachable only by assigning
// the initPosition property.
void StoreWidgetInitPosition(GUI::Widget& widget)
{
    widget.setInitPosition();
}

std::string WidgetName(const GUI::Widget& widget)
{
    return widget.getName();
}

// Once in the class table, the first parameter plays the part of self: set:getWidget("ok") passes
// set as variables. Lua does not own the returned widget, so a script's reference does not keep it
// alive.
GUI::Widget* VariableWidget(const VariableSet& variables, const std::string& name)
{
    return variables.getWidget(name);
}

void SetVariableWidget(VariableSet& variables, const std::string& name, GUI::Widget* widget)
{
    variables.setWidget(name, widget);
}
} // namespace

namespace LuaC
{
// Needs luabind opened on L. The value classes in the signatures, such as Message and Color, only
// have to be registered by the time a script makes such a call, because luabind looks them up when
// it converts an argument or result.
void BindGuiTypes(lua_State* L)
{
    using namespace luabind;
    // Repeated def calls under one name build an overload set, from which luabind picks by
    // argument count and type at call time. No adopt policy is given, so Lua does not take over
    // the deletion of an object returned by pointer. Fields bound with def_readwrite are written
    // straight into the Layer: assigning allowDeinit does not go through SetAllowDeinit.
    module(L)[
        class_<Core::ScreenImpl>("ScreenImpl")
            .def("fadeToLayer", &FadeToLayer)
            .def("fadeToLayer", &FadeToLayerByName)
            .def("fadeToLayerAsync", &FadeToLayerAsync)
            .def("fadeToLayerAsync", &FadeToLayerAsyncByName)
            .def("appendLayer", &AppendLayer)
            .def("appendLayer", &AppendLayerByName)
            .def("appendLayerAsync", &AppendLayerAsync)
            .def("appendLayerAsync", &AppendLayerAsyncByName)
            .def("eliminateLayer", &EliminateTop)
            .def("eliminateLayer", &EliminateByName)
            .def("eliminateLayers", &Core::ScreenImpl::eliminateLayers)
            .def("popBackgroundUntilLayer", &PopBackground)
            .def("popBackgroundUntilLayer", &PopBackgroundByName)
            .def("pushLayer", &PushLayer)
            .def("pushLayer", &PushLayerByName)
            .def("pushLayerBefore", &Core::ScreenImpl::pushLayerBefore)
            .def("pushLayerAfter", &Core::ScreenImpl::pushLayerAfter)
            .def("popLayer", &Core::ScreenImpl::popLayer)
            .def("setDebugLayer", &SetDebugLayer)
            .def("setDebugLayer", &SetDebugLayerByName)
            .def("getMainLayerName", &Core::ScreenImpl::getMainLayerName)
            .def("ProcessMessage", &ProcessMessageOnScreen)
            .def("Clear", &Core::ScreenImpl::Clear)
            .def("RemoveLayer", &RemoveByName)
            .def("StoreSnapShot", &Core::ScreenImpl::StoreSnapShot)
            .def("LoadSnapShot", &Core::ScreenImpl::LoadSnapShot)
            .def("isLayerOnScreen", &IsOnScreen)
            .def("isLocked", &Core::ScreenImpl::isLocked)
            .def("GetInactivityTime", &InactivityTime)
            .def("ResetInactivityTime", &ResetInactivity)
            .def("isLayerAccessible", &IsAccessible)
            .def("isLayerAccessible", &IsAccessibleByName)
            .def("GetTopLayer", &Core::ScreenImpl::GetTopLayer)
            .def("GetSecondLayer", &Core::ScreenImpl::GetSecondLayer)
            .def("GetLayerNextTo", &Core::ScreenImpl::GetLayerNextTo)
            .def("GetLayerNameNextTo", &Core::ScreenImpl::GetLayerNameNextTo)
            .def("getLayersCount", &Core::ScreenImpl::getLayersCount),
        class_<Core::GUIManager>("GUIManager")
            .def("getLayer", &Core::GUIManager::getLayer)
            .def("getLayerAlt", &Core::GUIManager::getLayerAlt)
            .def("isLayerLoaded", &Core::GUIManager::isLayerLoaded)
            .def("LoadLayers", &Core::GUIManager::LoadLayers),
        class_<Layer>("Layer")
            .enum_("constants")[
                value("ENABLE_ALL", Layer::ENABLE_ALL),
                value("DISABLE_DRAW", Layer::DISABLE_DRAW),
                value("DISABLE_UPDATE", Layer::DISABLE_UPDATE),
                value("DISABLE_INPUT", Layer::DISABLE_INPUT)
            ]
            .def("AcceptMessage", &LayerAcceptMessage)
            .def("getWidget", &Layer::getWidget)
            .def("GetFirstWidget", &Layer::GetFirstWidget)
            .def("IsWidgetExists", &Layer::IsWidgetExists)
            .def("UpdateRotateCenter", &Layer::UpdateRotateCenter)
            .def("BroadcastMessage", &Layer::BroadcastMessage)
            .def_readonly("name", &Layer::name)
            .def_readwrite("position", &Layer::position)
            .def_readwrite("centerRotation", &Layer::centerRotation)
            .def_readwrite("angleZ", &Layer::angleZ)
            .def_readwrite("scale", &Layer::scale)
            .def_readwrite("color", &Layer::color)
            .def_readwrite("allowDeinit", &Layer::allowDeinit)
            .def("SetAllowDeinit", &Layer::SetAllowDeinit)
            .def("IsAllowDeinit", &Layer::IsAllowDeinit)
            .def_readwrite("inputDisabled", &Layer::inputDisabled)
            .def("GetFlags", &Layer::GetFlags)
            .def("SetFlags", &Layer::SetFlags),
        class_<GUI::Widget>("Widget")
            .def("AcceptMessage", &WidgetAcceptMessage)
            .def("QueryState", &WidgetQueryState)
            .def("setColor", &GUI::Widget::setColor)
            .def("getColor", &WidgetColor)
            .def("setUpdate", &GUI::Widget::setUpdate)
            .def("setVisible", &GUI::Widget::setVisible)
            .def("isVisible", &GUI::Widget::isVisible)
            .def("ResetPosition", &GUI::Widget::ResetPosition)
            .def("setPosition", &GUI::Widget::setPosition)
            .def("getParentPosition", &GUI::Widget::getParentPosition)
            .def("getChild", &GUI::Widget::getChild)
            .def("setInitPosition", &StoreWidgetInitPosition)
            .def("SetCenterPosition", &GUI::Widget::SetCenterPosition)
            .def("GetCenterPosition", &GUI::Widget::GetCenterPosition)
            .def("setStatic", &GUI::Widget::setStatic)
            .def("setClientRect", &GUI::Widget::setClientRect)
            .property("name", &WidgetName)
            .property("position", &WidgetPosition)
            .property("clientRect", &WidgetClientRect)
            .property("initPosition", &WidgetInitPosition, &SetWidgetInitPosition)
    ];
}

// Must run after the Core group has registered VariableSet; called earlier, it returns without an
// error and scripts find neither method.
void BindVariableSetWidgets(lua_State* L)
{
    using namespace luabind;
    // The value class belongs to the foundation, which knows no widgets: its two widget methods
    // are made here and copied into its class table.
    static const char* const kScratch = "__VariableSetWidgetScratch";
    object variableSet = globals(L)["VariableSet"];
    if (type(variableSet) == LUA_TNIL)
    {
        return;
    }
    // A module without a name registers into the globals, so the function first appears as a
    // temporary global and is picked up from there.
    module(L)[def(kScratch, &VariableWidget)];
    // The class table now holds its own reference, so the function survives when the global is set
    // to nil.
    variableSet["getWidget"] = globals(L)[kScratch];
    // A second def under a name already bound would become an overload of the first.
    globals(L)[kScratch] = nil;
    module(L)[def(kScratch, &SetVariableWidget)];
    variableSet["setWidget"] = globals(L)[kScratch];
    globals(L)[kScratch] = nil;
}

// Call after BindGuiTypes: turning a pointer into a Lua object needs its class registered at that
// moment.
void BindGuiGlobals(lua_State* L)
{
    // The address is passed, so Lua refers to the engine's own object rather than a copy and does
    // not delete it.
    luabind::globals(L)["GUI"] = &Core::GetGUIManager();
    luabind::globals(L)["Screen"] = &Core::GetScreenImpl();
}
} // namespace LuaC
