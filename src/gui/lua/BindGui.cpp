#include "gui/lua/BindGui.h"

#include "Core/Message.h"
#include "Core/VariableSet.h"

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
    ];
}
} // namespace LuaC
