/*
 * Creates and destroys one set of engine globals under a trace callback, then checks that the
 * trace holds a "+" line for each row in table order and a "-" line for each row in reverse.
 */
#include "frame/EngineGlobals.h"

#include <gtest/gtest.h>

TEST(EngineGlobalsTest, BuiltInTableOrderAndDestroyedInReverse)
{
    std::vector<std::string> trace;
    Core::EngineGlobals::SetTrace([&trace](const std::string& line) { trace.push_back(line); });
    {
        Core::EngineGlobals globals;
    }
    // The callback refers to the local vector, so it must not stay installed after this test.
    Core::EngineGlobals::SetTrace(nullptr);

    const std::vector<std::string> rows = Core::EngineGlobals::RowNames();
    ASSERT_EQ(27u, rows.size());
    std::vector<std::string> expected;
    for (const std::string& row : rows)
    {
        expected.push_back("+" + row);
    }
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
    {
        expected.push_back("-" + *it);
    }
    EXPECT_EQ(expected, trace);
    // The log comes before everything that logs; the render device before input and screen.
    EXPECT_EQ("+log", trace[4]);
    EXPECT_EQ("+render device", trace[5]);
    EXPECT_EQ("+input system", trace[8]);
    EXPECT_EQ("+screen", trace[11]);
}
