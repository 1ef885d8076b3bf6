/*
 * Publishes the engine's value types, messages, managers and helper functions to Lua scripts
 * through luabind. Small adapters in the unnamed namespace give luabind plain functions with one
 * fixed signature, and the Bind functions register them beside direct member pointers in the
 * global table of the given state. luabind can hand a script a pointer only once its class is
 * registered, so BindCoreTypes and BindMessageTypes have to run before BindCoreGlobals stores the
 * shared objects. Those objects stay owned by C++; scripts get bare pointers to them.
 */
#include "Core/lua/BindCoreTypes.h"

#include "Core/Color.h"
#include "Core/ControllerFactory.h"
#include "Core/ControllerManager.h"
#include "Core/IController.h"
#include "Core/IPoint.h"
#include "Core/FPoint.h"
#include "Core/IRect.h"
#include "Core/Log.h"
#include "Core/Message.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "Core/TimeMachine.h"
#include "Core/VariableSet.h"
#include "Core/math/Easing.h"
#include "Core/math/MathUtils.h"
#include "Core/math/SplinePath.h"
#include "Core/math/Vector3.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>
#include <luabind/operator.hpp>
#include <luabind/return_reference_to_policy.hpp>
#include <luabind/dependency_policy.hpp>

#include <cmath>
#include <stdexcept>

namespace
{
// luabind registers concrete types, not templates, so the spline is fixed to float here; scripts
// know it as "Spline".
typedef SplinePath<float> FloatSpline;

// The channel travels as an int in both directions, so scripts read and write ordinary numbers
// through the Color properties.
int GetRed(const Color& c) { return c.red; }
int GetGreen(const Color& c) { return c.green; }
int GetBlue(const Color& c) { return c.blue; }
int GetAlpha(const Color& c) { return c.alpha; }
// The cast keeps only the low eight bits, so a script value wraps instead of saturating: 256
// stores 0, 300 stores 44 and -1 stores 255.
void SetRed(Color& c, int v) { c.red = static_cast<uint8_t>(v); }
void SetGreen(Color& c, int v) { c.green = static_cast<uint8_t>(v); }
void SetBlue(Color& c, int v) { c.blue = static_cast<uint8_t>(v); }
void SetAlpha(Color& c, int v) { c.alpha = static_cast<uint8_t>(v); }

// Changes p in place; with return_reference_to(_1) in the binding the script gets back the very
// object it passed, so p:Add(a):Add(b) accumulates in p.
IPoint& AddPoint(IPoint& p, const IPoint& other)
{
    p += other;
    return p;
}

// Works on v itself, not on a copy: a script that still needs the original length has to call
// Length first.
math::Vector3& NormalizeVector(math::Vector3& v)
{
    return v.Normalize();
}

// Serves as __tostring, so tostring(message) in a script yields the Dump text.
std::string MessageText(const Message& m)
{
    return m.Dump();
}

std::string VariablesText(const VariableSet& v)
{
    return v.Dump();
}

// Shares the Lua name "is" with MessageIsWithData; luabind picks between them by the number of
// strings the script passes.
bool MessageIs(const Message& m, const std::string& name)
{
    return m.is(name);
}

bool MessageIsWithData(const Message& m, const std::string& name, const std::string& data)
{
    return m.is(name, data);
}

// Returned by value, so the text a script holds does not depend on the message living on.
std::string MessagePublisher(const Message& m)
{
    return m.getPublisher();
}

std::string MessageData(const Message& m)
{
    return m.getData();
}

std::string MessageTargetLayer(const Message& m)
{
    return m.getTargetLayer();
}

float SplineGradient(const FloatSpline& spline, int index, float t)
{
    // Valid indices run from 0 to getSectors() - 1: with 3 sectors, 2 passes and 3 throws, and a
    // spline without sectors rejects every index. luabind turns the exception into a Lua error, so
    // the script fails with this text before the spline is asked for a missing sector.
    if (index < 0 || index + 1 > spline.getSectors())
    {
        throw std::out_of_range("Spline:getGradient: no sector " + std::to_string(index));
    }
    return spline.getGradient(index, t);
}

int SplineCalculateGradient(FloatSpline& spline, bool closed)
{
    return spline.CalculateGradient(closed);
}

// The remainder of a / b with the sign of a; b = 0 gives a.
float GetPeriod(float a, float b)
{
    // A zero divisor would make the quotient infinite or NaN and carry that into the result, so
    // this case leaves early.
    if (b == 0.0f)
    {
        return a;
    }
    // Truncation towards zero is what gives the result the sign of a: for -7 and 3 the quotient is
    // -2 and the result -1, where floor would give 2. Working in double keeps the rounding error
    // of the product small.
    const double quotient = std::trunc(static_cast<double>(a) / b);
    return static_cast<float>(a - b * quotient);
}

float Lerp(float a, float b, float t)
{
    // Progress outside 0..1 yields an end unchanged, so nothing is extrapolated and the last step
    // is exactly b, free of the rounding in a + (b - a). Lerp(10, 20, 0.25) gives 12.5 and
    // Lerp(10, 20, 3) gives 20.
    if (t <= 0.0f)
    {
        return a;
    }
    if (t >= 1.0f)
    {
        return b;
    }
    return a + t * (b - a);
}

void LogErrorText(const std::string& text)
{
    WriteError(text);
}

void LogDebugText(const std::string& text)
{
    WriteDebugMessage(text);
}

void LogInfoText(const std::string& text)
{
    WriteMessage(text);
}

// Bound as both ResetSplash and LuaBreak, so scripts that call those names run on without any
// effect.
void Nothing() {}
// Both forms ignore their arguments: a false condition in a script neither stops it nor logs the
// text.
void AssertWithText(bool, const std::string&) {}
void AssertPlain(bool) {}

Core::ControllerManager* Kernel()
{
    return &Core::GetControllerManager();
}
} // namespace

namespace LuaC
{
void BindCoreTypes(lua_State* L)
{
    using namespace luabind;
    // Overloads share one Lua name and are chosen by the arguments. IController has no methods
    // here, but luabind must know the class to recognise its objects. The cast on getVariables
    // names the non-const signature, and dependency(result, _1) keeps the message alive while a
    // script still holds its variable set. Scaling is registered with the object on the left, so
    // vector * 2 works and 2 * vector does not; IPoint scales by int and has no division.
    module(L)[
        class_<Core::ControllerManager>("ControllerManager")
            .def("addController", &Core::ControllerManager::addController),
        class_<TControllerFactory>("TControllerFactory")
            .def("Create", &TControllerFactory::Create),
        class_<IController>("IController"),
        class_<Message>("Message")
            .def(constructor<const std::string&>())
            .def(constructor<const std::string&, const std::string&>())
            .def(constructor<const std::string&, int>())
            .def(constructor<const std::string&, const std::string&, int>())
            .def("is", &MessageIsWithData)
            .def("is", &MessageIs)
            .def("getPublisher", &MessagePublisher)
            .def("getData", &MessageData)
            .def("getIntegerParam", &Message::getIntegerParam)
            .def("getVariables", (VariableSet & (Message::*)()) & Message::getVariables, dependency(result, _1))
            .def("setTargetLayer", &Message::setTargetLayer)
            .def("getTargetLayer", &MessageTargetLayer)
            .def("To", &Message::To, return_reference_to(_1))
            .def("__tostring", &MessageText),
        class_<VariableSet>("VariableSet")
            .def(constructor<>())
            .def("getBool", &VariableSet::getBool)
            .def("getInt", &VariableSet::getInt)
            .def("getFloat", &VariableSet::getFloat)
            .def("getString", &VariableSet::getString)
            .def("getColor", &VariableSet::getColor)
            .def("getPoint", &VariableSet::getPoint)
            .def("getVector3", &VariableSet::getVector3)
            .def("setBool", &VariableSet::setBool)
            .def("setInt", &VariableSet::setInt)
            .def("setFloat", &VariableSet::setFloat)
            .def("setString", &VariableSet::setString)
            .def("setColor", &VariableSet::setColor)
            .def("setPoint", &VariableSet::setPoint)
            .def("setVector3", &VariableSet::setVector3)
            .def("reset", &VariableSet::reset)
            .def("eraseName", &VariableSet::eraseName)
            .def("findName", &VariableSet::findName)
            .def("__tostring", &VariablesText),
        class_<FloatSpline>("Spline")
            .def(constructor<>())
            .def("addKey", &FloatSpline::addKey)
            .def("getFrame", &FloatSpline::getFrame)
            .def("getGlobalFrame", &FloatSpline::getGlobalFrame)
            .def("getGradient", &SplineGradient)
            .def("getSectors", &FloatSpline::getSectors)
            .def("Clear", &FloatSpline::Clear)
            .def("CalculateGradient", &SplineCalculateGradient),
        class_<math::Vector3>("Vector3")
            .def(constructor<>())
            .def(constructor<const math::Vector3&>())
            .def(constructor<float, float, float>())
            .def_readwrite("x", &math::Vector3::x)
            .def_readwrite("y", &math::Vector3::y)
            .def_readwrite("z", &math::Vector3::z)
            .def(const_self + other<const math::Vector3&>())
            .def(const_self - other<const math::Vector3&>())
            .def(const_self * float())
            .def(const_self / float())
            .def("Normalize", &NormalizeVector, return_reference_to(_1))
            .def("Distance", &math::Vector3::Distance)
            .def("Length", &math::Vector3::Length),
        class_<IRect>("IRect")
            .def(constructor<>())
            .def(constructor<int, int, int, int>())
            .def(constructor<const IPoint&, int, int>())
            .def_readwrite("x", &IRect::x)
            .def_readwrite("y", &IRect::y)
            .def_readwrite("width", &IRect::width)
            .def_readwrite("height", &IRect::height),
        class_<FPoint>("FPoint")
            .def(constructor<>())
            .def(constructor<const FPoint&>())
            .def(constructor<const IPoint&>())
            .def(constructor<float, float>())
            .def_readwrite("x", &FPoint::x)
            .def_readwrite("y", &FPoint::y)
            .def(const_self == other<const FPoint&>())
            .def(const_self + other<const FPoint&>())
            .def(const_self - other<const FPoint&>())
            .def(const_self * float())
            .def(const_self / float()),
        class_<IPoint>("IPoint")
            .def(constructor<int, int>())
            .def_readwrite("x", &IPoint::x)
            .def_readwrite("y", &IPoint::y)
            .def("Add", &AddPoint, return_reference_to(_1))
            .def(const_self == other<const IPoint&>())
            .def(const_self + other<const IPoint&>())
            .def(const_self - other<const IPoint&>())
            .def(const_self * int()),
        class_<Color>("Color")
            .def(constructor<uint8_t, uint8_t, uint8_t, uint8_t>())
            .def(constructor<uint8_t, uint8_t, uint8_t>())
            .property("red", &GetRed, &SetRed)
            .property("green", &GetGreen, &SetGreen)
            .property("blue", &GetBlue, &SetBlue)
            .property("alpha", &GetAlpha, &SetAlpha)
    ];
}

void BindCoreFunctions(lua_State* L)
{
    using namespace luabind;
    // A module without a name registers straight into the Lua globals, so scripts call these
    // unqualified. The two Assert entries make the text optional.
    module(L)[
        def("ResetSplash", &Nothing),
        def("getPeriod", &GetPeriod),
        def("ease", &::ease),
        def("lerp", &Lerp),
        def("LuaBreak", &Nothing),
        def("WriteError", &LogErrorText),
        def("WriteDebugMessage", &LogDebugText),
        def("WriteMessage", &LogInfoText),
        def("Assert", &AssertWithText),
        def("Assert", &AssertPlain)
    ];
}

void BindMessageTypes(lua_State* L)
{
    using namespace luabind;
    // Only the classes are registered here; the instances scripts work with appear under their own
    // names in BindCoreGlobals.
    module(L)[
        class_<Core::MessageManagerImpl>("MessageManager")
            .def("ClearAll", &Core::MessageManagerImpl::ClearAll)
            .def("putMessage", &Core::MessageManagerImpl::putMessage)
    ];
    module(L)[
        class_<Core::TimeMachine>("TimeMachine")
            .def("doString", &Core::TimeMachine::doString)
            .def("doMessage", &Core::TimeMachine::doMessage)
            .def("cancelJob", &Core::TimeMachine::cancelJob)
            .def("getState", &Core::TimeMachine::getState)
    ];
}

// Being a step of its own, this can run later than the other function bindings.
void BindInclude(lua_State* L)
{
    luabind::module(L)[luabind::def("Include", &LuaDoFile)];
}

void BindCoreGlobals(lua_State* L)
{
    // Each assignment stores a pointer, not a copy, so the four objects must outlive every script
    // use of them. Running this again simply overwrites the globals.
    luabind::object globals = luabind::globals(L);
    globals["controlFactory"] = &Core::GetControllerFactory();
    globals["kernel"] = Kernel();
    globals["messageManager"] = &Core::GetMessageManager();
    globals["timeMachine"] = &Core::GetTimeMachine();
}
} // namespace LuaC
