/*
 * Feeds frame times to the statistics and checks the figures they give, then the summary line
 * before and after a clear.
 */
#include "frame/FrameStats.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Times go in as seconds and are expected back in milliseconds, so 0.0052 becomes 5.2.
struct Case
{
    const char* name;
    std::vector<float> seconds;
    float median;
    float slowest;
    int over100;
};

TEST(FrameStats, MedianSlowestAndLongFrames)
{
    const Case cases[] = {
        {"no frames", {}, 0.0f, 0.0f, 0},
        {"one frame", {0.0052f}, 5.2f, 5.2f, 0},
        {"odd count takes the middle", {0.004f, 0.030f, 0.005f}, 5.0f, 30.0f, 0},
        {"even count takes the lower middle", {0.004f, 0.006f, 0.008f, 0.010f}, 6.0f, 10.0f, 0},
        {"a stall beyond the table keeps its length", {0.005f, 3.5f, 0.005f}, 5.0f, 3500.0f, 1},
        {"100 ms itself counts as over", {0.0999f, 0.1f, 0.1004f, 0.2f}, 100.0f, 200.0f, 3},
        {"a negative reading counts as 0", {-0.001f}, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FrameStats stats;
        for (float s : c.seconds)
            stats.Add(s);
        EXPECT_EQ(static_cast<int>(c.seconds.size()), stats.Count());
        // The median may be off by about a tenth of a millisecond, the slowest frame only by a
        // hundredth.
        EXPECT_NEAR(c.median, stats.MedianMs(), 0.11f);
        EXPECT_NEAR(c.slowest, stats.SlowestMs(), 0.01f);
        EXPECT_EQ(c.over100, stats.CountOverMs(100.0f));
    }
}

TEST(FrameStats, SummaryReadsAsTheLogLine)
{
    FrameStats stats;
    for (int i = 0; i < 9; ++i)
        stats.Add(0.0052f);
    stats.Add(0.1481f);
    // The lower middle of ten frames is the fifth, one of the nine at 5.2 ms, so the single stall
    // shows only in the last two figures.
    EXPECT_EQ("10 frames, median 5.2 ms, slowest 148.1 ms, 1 over 100 ms", stats.Summary());
    stats.Clear();
    EXPECT_EQ("0 frames, median 0.0 ms, slowest 0.0 ms, 0 over 100 ms", stats.Summary());
}
} // namespace
