#include "Core/Script.h"
#include "frame/EngineScriptBindings.h"
#include "gui/Layer.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <chrono>
#include <cstdio>
#include <string>

namespace
{
constexpr int CALLS = 2000000;

// Seconds that a loop of CALLS calls takes in the main state.
double TimeLoop(const std::string& body)
{
    const std::string code = "local layer = benchLayer\n"
                             "local function plain(x) return x end\n"
                             "local sum = 0\n"
                             "for i = 1, " +
                             std::to_string(CALLS) + " do " + body + " end\nbenchSum = sum\n";
    const auto start = std::chrono::steady_clock::now();
    LuaDoString(code);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

// The reference is a call of a plain Lua function with one argument and one result; the figure is
// Layer:GetFlags(), a bound member function through luabind's overload dispatch.
int main()
{
    LuaInit();
    RegisterEngineScriptBindings();
    Layer layer;
    layer.SetFlags(Layer::DISABLE_DRAW);
    luabind::globals(MainLuaState())["benchLayer"] = &layer;

    TimeLoop("sum = sum + layer:GetFlags()");
    const double boundSeconds = TimeLoop("sum = sum + layer:GetFlags()");
    const double plainSeconds = TimeLoop("sum = sum + plain(1)");
    const double boundRate = CALLS / boundSeconds;
    const double plainRate = CALLS / plainSeconds;
    std::printf("bound member call (Layer:GetFlags): %.0f calls/s\n", boundRate);
    std::printf("plain Lua function call (reference): %.0f calls/s\n", plainRate);
    std::printf("ratio bound/plain: %.3f\n", boundRate / plainRate);
    luabind::globals(MainLuaState())["benchLayer"] = luabind::nil;
    return 0;
}
