/*
 * Checks how a message reaches a handler: the plain one ignores it, and the Lua one calls a global
 * function by name and reports its errors. Results inside Lua are copied into global variables and
 * read from there. An error ends in the log and in message boxes, which the fixture's sink
 * collects, and the caller still gets its normal return value.
 */
#include "Core/Message.h"
#include "Core/ScriptCalls.h"
#include "gui/MessageFunc.h"
#include "GuiTestHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
class MessageFuncTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GuiTest::EnsureLua();
        Platform::SetMessageBoxSink(&_boxes);
    }
    // The sink points at a member of this fixture, so it must be removed before the fixture is
    // destroyed.
    void TearDown() override { Platform::SetMessageBoxSink(nullptr); }

    GuiTest::RecordingBoxSink _boxes;
};
} // namespace

TEST_F(MessageFuncTest, PlainHandlerIgnoresEveryMessage)
{
    std::unique_ptr<MessageFunc> handler(CreateMessageFunc("Anything"));
    Message message("Layer", "Init");
    TestSupport::LogCapture log;
    EXPECT_EQ(0, handler->Call(message));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MessageFuncTest, LuaHandlerGetsACopyOfTheMessage)
{
    // The function both changes n and returns 7, so that the checks can tell that neither gets
    // back to the caller: Call() gives 0 and the message's n is still 3.
    LuaDoString("handlerCalls = {}\n"
                "function RecordHandler(m)\n"
                "  handlerCalls[#handlerCalls + 1] = m:getPublisher() .. '/' .. m:getData() .. '/' .. m:getVariables():getInt('n')\n"
                "  m:getVariables():setInt('n', 99)\n"
                "  return 7\n"
                "end");
    LuaHandlerFunc handler("RecordHandler");
    Message message("Layer", "Init");
    message.getVariables().setInt("n", 3);
    EXPECT_EQ(0, handler.Call(message));
    EXPECT_EQ(3, message.getVariables().getInt("n"));
    // The '#' operator and the table index are evaluated in Lua, which leaves two plain globals to
    // convert.
    LuaDoString("handlerCallCount = #handlerCalls; firstCall = handlerCalls[1]");
    EXPECT_EQ(1, luabind::object_cast<int>(GuiTest::Global("handlerCallCount")));
    EXPECT_EQ("Layer/Init/3", luabind::object_cast<std::string>(GuiTest::Global("firstCall")));
    EXPECT_TRUE(_boxes.boxes.empty());
}

TEST_F(MessageFuncTest, FailingHandlerIsReportedAndTheCallerGoesOn)
{
    struct Case
    {
        const char* name;
        const char* setup;
        const char* function;
        const char* description;
    };
    // The two cases fail at different points: calling a nil value, and raising an error from
    // within a running function. Both must give the same prefix in the log.
    const Case cases[] = {
        {"missing function", "MissingHandler = nil", "MissingHandler", "attempt to call"},
        {"error inside", "function BrokenHandler(m) local depth = 3; error('broken ' .. m:getData()) end",
         "BrokenHandler", "broken Init"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The sink serves both cases, so it is emptied to make the count of two boxes hold for
        // each.
        _boxes.boxes.clear();
        LuaDoString(c.setup);
        TestSupport::LogCapture log;
        LuaHandlerFunc handler(c.function);
        Message message("Layer", "Init");
        EXPECT_EQ(0, handler.Call(message));
        const std::string prefix = std::string("LUA: Error in call ") + c.function + ": ";
        EXPECT_EQ(1u, log.Count(prefix, Log::LEVEL_DEBUG)) << log.All();
        EXPECT_TRUE(log.Contains(c.description, Log::LEVEL_DEBUG)) << log.All();
        EXPECT_GE(log.Count("Lua error", Log::LEVEL_FATAL), 1u);
        // Shown at the point of failure and once more by the caller.
        EXPECT_EQ(2u, _boxes.boxes.size());
    }
    // The state is still usable.
    LuaDoString("afterErrors = 1 + 1");
    EXPECT_EQ(2, luabind::object_cast<int>(GuiTest::Global("afterErrors")));
}

TEST_F(MessageFuncTest, ErrorInsideHandlerShowsTraceWithLocals)
{
    LuaDoString("function TracedHandler(m) local secretLocal = 'visible'; error('traced') end");
    LuaHandlerFunc handler("TracedHandler");
    Message message("Layer", "Init");
    handler.Call(message);
    ASSERT_FALSE(_boxes.boxes.empty());
    // The first box is the one shown at the point of failure, while the function's locals still
    // exist; that is why the trace can name secretLocal.
    EXPECT_NE(std::string::npos, _boxes.boxes.front().find("Lua stack trace:")) << _boxes.boxes.front();
    EXPECT_NE(std::string::npos, _boxes.boxes.front().find("secretLocal")) << _boxes.boxes.front();
}

TEST_F(MessageFuncTest, DostringErrorIsReported)
{
    TestSupport::LogCapture log;
    LuaDoString("error('from dostring')");
    EXPECT_TRUE(log.Contains("Lua dostring error: error('from dostring')", Log::LEVEL_DEBUG));
    EXPECT_TRUE(log.Contains("from dostring", Log::LEVEL_FATAL));
}

TEST_F(MessageFuncTest, IntCallsByName)
{
    LuaDoString("function GiveFive() return 5 end function GiveText() return 'x' end");
    int value = 0;
    EXPECT_TRUE(CallLuaFunctionInt("GiveFive", value));
    EXPECT_EQ(5, value);
    TestSupport::LogCapture log;
    // A value other than the 0 and 5 used before shows that a failed conversion leaves the output
    // argument untouched.
    value = 1;
    EXPECT_FALSE(CallLuaFunctionInt("GiveText", value));
    EXPECT_EQ(1, value);
    EXPECT_TRUE(log.Contains("LUA: Error in call GiveText: "));
}
