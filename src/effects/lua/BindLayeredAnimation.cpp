/*
 * Gives Lua scripts access to layered animations through luabind. Layers and objects are exposed
 * as classes whose fields scripts read and write directly, while the three free functions write
 * into the one shared settings object that GetLayeredAnimationShared returns. No class gets a
 * constructor here, so scripts can only work on objects handed to them.
 */
#include "effects/lua/BindLayeredAnimation.h"

#include "Core/Color.h"
#include "effects/LayeredAnimation.h"
#include "effects/LayeredAnimationObjects.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>

namespace
{
void SetIdTextScene(int scene, int x, int y)
{
    LayeredAnimationShared& shared = GetLayeredAnimationShared();
    shared.sceneNumber = scene;
    shared.captionX = x;
    shared.captionY = y;
}

void SetAlpha(int alpha)
{
    // Out-of-range values are clamped, not refused: -5 is stored as 0 and 300 as 255.
    GetLayeredAnimationShared().captionAlpha = alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha);
}

void SetSpeed(int value)
{
    // Unlike the alpha, the speed is stored as given, zero and negative values included.
    GetLayeredAnimationShared().speed = value;
}

// Reading gives a reference into the object, so changing its parts changes the object.
Color& GetObjectColor(LayerObject& object)
{
    return object.color;
}

void SetObjectColor(LayerObject& object, const Color& color)
{
    // Assigning a whole colour from a script lands here; changing one part of it goes through the
    // reference from the getter instead.
    object.color = color;
}
} // namespace

namespace LuaC
{
void BindLayeredAnimation(lua_State* L)
{
    using namespace luabind;
    // The module has no name, so everything lands in the global table. luabind must already be
    // opened on this state.
    module(L)[
        class_<LayerSet>("LayerSet")
            .def("getLayer", &LayerSet::getLayer),
        class_<AnimLayer>("AnimLayer")
            .def_readwrite("x", &AnimLayer::x)
            .def_readwrite("y", &AnimLayer::y)
            .def_readwrite("isVisible", &AnimLayer::isVisible)
            .def_readwrite("scale", &AnimLayer::scale)
            .def("getObject", &AnimLayer::getObject),
        class_<LayerObject>("LayerObject")
            .def_readwrite("x", &LayerObject::x)
            .def_readwrite("y", &LayerObject::y)
            .def_readwrite("rotX", &LayerObject::rotX)
            .def_readwrite("rotY", &LayerObject::rotY)
            .def_readwrite("isVisible", &LayerObject::isVisible)
            .def_readwrite("scale", &LayerObject::scale)
            .def_readwrite("scaleX", &LayerObject::scaleX)
            .def_readwrite("scaleY", &LayerObject::scaleY)
            .def_readwrite("angle", &LayerObject::angle)
            .property("color", &GetObjectColor, &SetObjectColor)
            .def("Do", &LayerObject::Do),
        def("SetIdTextScene", &SetIdTextScene),
        def("SetAlpha", &SetAlpha),
        def("SetSpeed", &SetSpeed)
    ];
}
} // namespace LuaC
