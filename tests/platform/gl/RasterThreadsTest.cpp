#include "platform/gl/RasterThreads.h"

#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace Platform;

namespace
{
TEST(RasterThreadsTest, TheCountIsSetOnlyOnMachinesWithMoreProcessorsAndOnlyWhereTheUserSetNone)
{
    struct Case
    {
        unsigned processors;
        const char* current;
        int expected;
    } cases[] = {
        {15, nullptr, SOFTWARE_RASTER_THREADS},
        {64, nullptr, SOFTWARE_RASTER_THREADS},
        {9, nullptr, SOFTWARE_RASTER_THREADS},
        // No more processors than the count: the rasteriser's own choice is already that few.
        {8, nullptr, 0},
        {2, nullptr, 0},
        // hardware_concurrency's "unknown".
        {0, nullptr, 0},
        // The user's count stands, even one above ours; an empty one counts as none.
        {15, "2", 0},
        {15, "12", 0},
        {4, "6", 0},
        {15, "", SOFTWARE_RASTER_THREADS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.processors) + " processors, LP_NUM_THREADS " + (c.current ? c.current : "unset"));
        EXPECT_EQ(c.expected, SoftwareRasterThreadsToSet(c.processors, c.current));
    }
}

// The window system sets it before GL reads it; a count already there, the test's own or the
// user's, is left as it is.
TEST(RasterThreadsTest, LimitingKeepsACountAlreadyInTheEnvironmentAndTheLogNamesIt)
{
    const TestSupport::ScopedEnvironment count("LP_NUM_THREADS", "7");
    LimitSoftwareRasterThreads();
    EXPECT_STREQ("7", std::getenv("LP_NUM_THREADS"));
    EXPECT_EQ("LP_NUM_THREADS=7", DescribeSoftwareRasterThreads());

    unsetenv("LP_NUM_THREADS");
    EXPECT_NE(std::string::npos, DescribeSoftwareRasterThreads().find("one for each of the "));
    LimitSoftwareRasterThreads();
    const char* set = std::getenv("LP_NUM_THREADS");
    if (SoftwareRasterThreadsToSet(std::thread::hardware_concurrency(), nullptr) > 0)
    {
        EXPECT_STREQ(std::to_string(SOFTWARE_RASTER_THREADS).c_str(), set);
        // Set here: other programs started from here do not get it.
        const std::vector<std::string> own = OwnDriverVariables();
        EXPECT_NE(own.end(), std::find(own.begin(), own.end(), "LP_NUM_THREADS"));
    }
    else
        EXPECT_EQ(nullptr, set);
}

TEST(RasterThreadsTest, TheDriversGLThreadIsTurnedOnOnlyWhereTheUserSetNothing)
{
    const TestSupport::ScopedEnvironment restored(DRIVER_GL_THREAD_VARIABLE, "");
    struct Case
    {
        const char* current;
        const char* expected;
    } cases[] = {
        {nullptr, "true"},
        {"", "true"},
        // The user's word stands, whichever it is.
        {"false", "false"},
        {"true", "true"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("mesa_glthread ") + (c.current ? c.current : "unset"));
        if (c.current)
            setenv(DRIVER_GL_THREAD_VARIABLE, c.current, 1);
        else
            unsetenv(DRIVER_GL_THREAD_VARIABLE);
        StartDriverGLThread();
        EXPECT_STREQ(c.expected, std::getenv(DRIVER_GL_THREAD_VARIABLE));
        EXPECT_EQ(std::string("mesa_glthread=") + c.expected, DescribeDriverGLThread());
        // Set here: other programs started from here do not get it.
        if (!c.current || !*c.current)
        {
            const std::vector<std::string> own = OwnDriverVariables();
            EXPECT_NE(own.end(), std::find(own.begin(), own.end(), "mesa_glthread"));
        }
    }
}

TEST(RasterThreadsTest, OtherProgramsGetTheEnvironmentWithoutTheNamedVariablesOnly)
{
    char path[] = "PATH=/bin", thread[] = "mesa_glthread=true", longer[] = "mesa_glthread_x=1",
         threads[] = "LP_NUM_THREADS=8", bare[] = "mesa_glthread", home[] = "HOME=/h";
    char* const entries[] = {path, thread, longer, threads, bare, home, nullptr};
    const std::vector<char*> kept = EnvironmentWithout(entries, {"mesa_glthread", "LP_NUM_THREADS"});
    ASSERT_EQ(5u, kept.size());
    EXPECT_EQ(path, kept[0]);
    EXPECT_EQ(longer, kept[1]);
    EXPECT_EQ(bare, kept[2]);
    EXPECT_EQ(home, kept[3]);
    EXPECT_EQ(nullptr, kept[4]);
    EXPECT_EQ(7u, EnvironmentWithout(entries, {}).size());
}
} // namespace
