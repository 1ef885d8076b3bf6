/*
 * Runs Lua snippets against the bound types, functions and global objects and checks what scripts
 * get from them. RunChecks defines a Lua function check(), runs a script and returns the labels of
 * the failed checks as one string; an empty string means that no check failed. The last test runs
 * faulty code instead and looks for the error in the recorded message box and in the log. The
 * fixture installs its box sink before each test and removes it afterwards.
 */
#include "Core/ControllerManager.h"
#include "Core/MessageManager.h"
#include "Core/Script.h"
#include "Core/TimeMachine.h"
#include "Core/lua/BindCoreTypes.h"
#include "Core/lua/BindScriptThreads.h"
#include "platform/MessageBox.h"
#include "support/LogCapture.h"
#include "support/LuaTestState.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <luabind/luabind.hpp>

namespace
{
class RecordingBoxSink final : public Platform::MessageBoxSink
{
public:
    void Show(const std::string&, const std::string& text, Platform::MessageBoxKind) override { boxes.push_back(text); }
    std::vector<std::string> boxes;
};

class BindCoreTypesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::EnsureLuaState();
        Platform::SetMessageBoxSink(&_boxes);
    }
    // The sink is a member of the fixture, which is destroyed after TearDown, so the pointer has
    // to be withdrawn here or it would dangle.
    void TearDown() override { Platform::SetMessageBoxSink(nullptr); }

    // Runs a script whose check() calls collect the failures; returns them joined.
    std::string RunChecks(const std::string& script)
    {
        // Both globals are set anew on each call, so failures of an earlier run cannot leak into
        // this one. check() notes the label and carries on, so one run can report several
        // failures.
        LuaDoString("failures = {} function check(ok, what) if not ok then table.insert(failures, what) end end");
        LuaDoString(script);
        // For an empty table table.concat gives an empty string and not nil, so the cast below
        // still finds a string.
        LuaDoString("failureText = table.concat(failures, '; ')");
        return luabind::object_cast<std::string>(luabind::globals(MainLuaState())["failureText"]);
    }

    RecordingBoxSink _boxes;
};
} // namespace

TEST_F(BindCoreTypesTest, EveryValueClassBehavesFromScripts)
{
    // Operators return new values, while Add and Normalize change the object they are called on.
    // The spline with keys 0, 10, 0 has 2 sectors, so 0.25 is the middle of the first one and
    // gives 6.25; closing it adds a third sector.
    const std::string failures = RunChecks(R"(
        check(IPoint(1, 2) == IPoint(1, 2), 'IPoint equality')
        check(not (IPoint(1, 2) == IPoint(2, 1)), 'IPoint inequality')
        local p = IPoint(1, 2) + IPoint(3, 4) - IPoint(1, 1)
        check(p.x == 3 and p.y == 5, 'IPoint + -')
        check((IPoint(2, 3) * 2).y == 6, 'IPoint * int')
        local q = IPoint(1, 1) q:Add(IPoint(2, 2)) check(q.x == 3, 'IPoint Add in place')
        check(FPoint(0.1, 0) == FPoint(0.1, 0), 'FPoint exact equality')
        check(not (FPoint(0.1, 0) == FPoint(0.10001, 0)), 'FPoint differs')
        check((FPoint(1, 2) * 2).y == 4 and (FPoint(4, 2) / 2).x == 2, 'FPoint * /')
        check(FPoint(IPoint(3, 4)).y == 4, 'FPoint from IPoint')
        local v = Vector3(1, 2, 3) + Vector3(1, 1, 1)
        check(v.x == 2 and v.y == 3 and v.z == 4, 'Vector3 +')
        check((Vector3(2, 4, 6) / 2).z == 3 and (Vector3(1, 1, 1) * 3).y == 3, 'Vector3 * /')
        check((Vector3(3, 4, 0) - Vector3(0, 0, 0)):Length() == 5, 'Vector3 - Length')
        local n = Vector3(0, 5, 0) n:Normalize() check(n.y == 1, 'Normalize in place')
        check(Vector3(0, 0, 0):Distance(Vector3(0, 3, 4)) == 5, 'Distance')
        local r = IRect(IPoint(1, 2), 3, 4) check(r.x == 1 and r.height == 4, 'IRect')
        local c = Color(10, 20, 30) check(c.alpha == 255 and c.green == 20, 'Color defaults')
        c.red = 200 check(c.red == 200, 'Color write')
        local s = Spline() s:addKey(0) s:addKey(10) s:addKey(0)
        check(s:CalculateGradient(false) == 2, 'CalculateGradient gives the sectors')
        check(s:getSectors() == 2 and s:getGlobalFrame(0.25) == 6.25, 'Spline')
        local closed = Spline() closed:addKey(0) closed:addKey(10) closed:addKey(0)
        check(closed:CalculateGradient(true) == 3 and closed:getSectors() == 3, 'closed Spline')
    )");
    EXPECT_EQ("", failures);
}

TEST_F(BindCoreTypesTest, MessagesCarryTheirVariablesAndTargets)
{
    // To() returns the message itself, so calls can be chained. getVariables() gives the message's
    // own set and not a copy: what setInt writes through one call is seen through the next.
    const std::string failures = RunChecks(R"(
        local m = Message('Hello', 'data', 7)
        check(m:is('Hello') and m:is('Hello', 'data') and not m:is('Hello', 'other'), 'is')
        check(m:getPublisher() == 'Hello' and m:getData() == 'data' and m:getIntegerParam() == 7, 'fields')
        check(m:To('Top') == m, 'To gives self')
        check(m:getTargetLayer() == 'Top', 'target layer')
        m:getVariables():setInt('count', 3)
        check(m:getVariables():getInt('count') == 3, 'variables by reference')
        local vars = VariableSet() vars:setString('a', 'b') check(vars:findName('a'), 'findName')
        vars:eraseName('a') check(not vars:findName('a'), 'eraseName')
        check(string.find(tostring(m), 'Hello') ~= nil, '__tostring')
    )");
    EXPECT_EQ("", failures);
}

TEST_F(BindCoreTypesTest, FreeFunctionsFollowTheirRules)
{
    // lerp limits its factor to 0..1: 0.25 gives 2 + 2 * 0.25 = 2.5, while -1 and 7 give the ends
    // 2 and 4. getPeriod keeps the sign of the value: -7.5 is -3 * 2 - 1.5 and gives -1.5, where
    // Lua's own % operator would give 0.5.
    const std::string failures = RunChecks(R"(
        check(lerp(2, 4, 0.25) == 2.5 and lerp(2, 4, -1) == 2 and lerp(2, 4, 7) == 4, 'lerp')
        check(getPeriod(7.5, 2) == 1.5 and getPeriod(-7.5, 2) == -1.5, 'getPeriod')
        check(getPeriod(3, 0) == 3, 'getPeriod by zero')
        ResetSplash() LuaBreak() Assert(false) Assert(false, 'text')
        check(ease(1, 0.5, 0.5) == 1, 'ease end')
    )");
    EXPECT_EQ("", failures);
}

TEST_F(BindCoreTypesTest, GlobalObjectsReachTheEngine)
{
    // Emptied first, so that an older message cannot satisfy HasMessages() below, and emptied
    // again at the end so that the script's message does not stay behind.
    Core::GetMessageManager().ClearAll();
    const std::string failures = RunChecks(R"(
        check(kernel ~= nil and controlFactory ~= nil and luaThreadManager ~= nil, 'globals exist')
        messageManager:putMessage(Message('FromScript'))
        local id = timeMachine:doString('scheduled = 1', 1000)
        check(timeMachine:getState(id) == 0, 'waiting')
        check(timeMachine:cancelJob(id) == 0 and timeMachine:getState(id) == -1, 'cancelled')
        check(controlFactory:Create('NoSuchController', VariableSet()) == nil, 'unknown controller')
    )");
    EXPECT_EQ("", failures);
    EXPECT_TRUE(Core::GetMessageManager().HasMessages());
    Core::GetMessageManager().ClearAll();
}

TEST_F(BindCoreTypesTest, WrongArgumentsRaiseAnErrorNamingTheFunction)
{
    struct Case
    {
        const char* name;
        const char* code;
        const char* expected;
    };
    // The getData case calls with a dot, so the IPoint arrives as self and the method meets an
    // object of the wrong class.
    const Case cases[] = {
        {"missing constructor", "IPoint()", "__init(luabind::argument const&,int,int)"},
        {"wrong argument type", "VariableSet():setInt('x', 'not a number')", "setInt"},
        {"method on another class", "Message('a').getData(IPoint(1, 2))", "getData"},
        {"spline without sector", "Spline():getGradient(3, 0.5)", "getGradient"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _boxes.boxes.clear();
        TestSupport::LogCapture log;
        LuaDoString(c.code);
        // Has to stop the test on a mismatch, because the next line reads boxes[0].
        ASSERT_EQ(1u, _boxes.boxes.size());
        EXPECT_NE(std::string::npos, _boxes.boxes[0].find(c.expected)) << _boxes.boxes[0];
        EXPECT_TRUE(log.Contains("Lua dostring error: "));
    }
}
