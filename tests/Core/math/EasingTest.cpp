/*
 * Checks easing curves as plain functions of time: a table of expected values drives the keyword
 * curves, and literal calls drive the parametrised ones. The first test walks that table in step
 * with KEYWORD_TABLE, so it checks the table's order and function pointers as well as the curve
 * values. The later tests cover what three shared samples cannot show: exactly pinned ends, the
 * jump just above 0, the quarter points of ccurve and the ramp that blends two shapes. No state is
 * shared between the tests, so they can run in any order.
 */
#include "Core/math/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace Tween::Easing;

namespace
{

// One row ties a keyword to its function and its values at 0, 0.5 and 1. The row's position
// matters too, because row i is compared with KEYWORD_TABLE[i]. A new keyword needs its row at the
// same index: a shorter initialiser still compiles and leaves null pointers in the last rows.
struct EasingCase
{
    const char* keyword;
    Function function;
    float at0, atHalf, at1;
};

// Reference values from the formulas, worked out by hand.
const EasingCase EASING_CASES[KEYWORD_COUNT] = {
    {"linear", linear, 0, 0.5f, 1},
    {"iquad", iquad, 0, 0.25f, 1},
    {"oquad", oquad, 0, 0.75f, 1},
    {"ioquad", ioquad, 0, 0.5f, 1},
    {"oiquad", oiquad, 0, 0.5f, 1},
    {"icubic", icubic, 0, 0.125f, 1},
    {"ocubic", ocubic, 0, 0.875f, 1},
    {"iocubic", iocubic, 0, 0.5f, 1},
    {"oicubic", oicubic, 0, 0.5f, 1},
    {"iquart", iquart, 0, 0.0625f, 1},
    {"oquart", oquart, 0, 0.9375f, 1},
    {"ioquart", ioquart, 0, 0.5f, 1},
    {"oiquart", oiquart, 0, 0.5f, 1},
    {"iquint", iquint, 0, 0.03125f, 1},
    {"oquint", oquint, 0, 0.96875f, 1},
    {"ioquint", ioquint, 0, 0.5f, 1},
    {"oiquint", oiquint, 0, 0.5f, 1},
    {"isine", isine, 0, 0.29289322f, 1},
    {"osine", osine, 0, 0.70710678f, 1},
    {"iosine", iosine, 0, 0.5f, 1},
    {"oisine", oisine, 0, 0.5f, 1},
    {"iexpo", iexpo, 0, 0.03125f - 0.001f, 1},
    {"oexpo", oexpo, 0, 1.001f * 0.96875f, 1},
    {"ioexpo", ioexpo, 0, 0.50025f, 1},
    {"oiexpo", oiexpo, 0, 0.5f, 1},
    {"icirc", icirc, 0, 0.13397460f, 1},
    {"ocirc", ocirc, 0, 0.86602540f, 1},
    {"iocirc", iocirc, 0, 0.5f, 1},
    {"oicirc", oicirc, 0, 0.5f, 1},
    {"icurve", icurve, 0, 0.5f, 1},
    {"ocurve", ocurve, 0, 0.5f, 1},
    {"scurve", scurve, 0, 1, 0},
    {"ccurve", ccurve, 0.5f, 0.5f, 0.5f},
};

} // namespace

TEST(EasingTest, EveryKeywordCurveAtStartMiddleAndEnd)
{
    for (int i = 0; i < KEYWORD_COUNT; ++i)
    {
        const EasingCase& c = EASING_CASES[i];
        SCOPED_TRACE(c.keyword);
        // The table is built in this order and names these functions.
        EXPECT_EQ(std::string(c.keyword), KEYWORD_TABLE[i].keyword);
        // Comparing pointers catches a keyword bound to the wrong curve even where the samples
        // agree: ioquad and iocubic both give 0, 0.5 and 1.
        EXPECT_EQ(c.function, KEYWORD_TABLE[i].function);
        EXPECT_NEAR(c.at0, c.function(0.0f), 1e-6f);
        EXPECT_NEAR(c.atHalf, c.function(0.5f), 1e-6f);
        EXPECT_NEAR(c.at1, c.function(1.0f), 1e-6f);
    }
}

TEST(EasingTest, PinnedEndsAndSmallOffsets)
{
    // Pinned exactly where the float formula would miss by a rounding step.
    EXPECT_EQ(1.0f, isine(1.0f));
    // The middle value of oexpo is 1.001 * (1 - 2^-5). The same expression at 1 gives about
    // 1.00002, so the end must be exactly 1 by a case of its own.
    EXPECT_EQ(1.0f, oexpo(1.0f));
    EXPECT_EQ(0.0f, iexpo(0.0f));
    EXPECT_EQ(1.0f, iexpo(1.0f));
    EXPECT_EQ(0.0f, ioexpo(0.0f));
    EXPECT_EQ(1.0f, ioexpo(1.0f));
    // Just above 0 the shifted expo starts slightly below 0.
    const float nearStart = iexpo(1e-6f);
    // 2^-10 is about 0.000977, and taking off 0.001 leaves about -0.000023, so the curve steps
    // down from the pinned 0.
    EXPECT_LT(nearStart, 0.0f);
    EXPECT_NEAR(std::pow(2.0f, -10.0f) - 0.001f, nearStart, 1e-6f);
    // The two quarter points of ccurve.
    EXPECT_NEAR(1.0f, ccurve(0.25f), 1e-6f);
    EXPECT_NEAR(0.0f, ccurve(0.75f), 1e-6f);
}

TEST(EasingTest, ClampedRampAndTheCurvesBuiltOnIt)
{
    // The ramp stays at 1 up to 0.15 and is 0 from 0.65 on; in between it is (0.65 - t) / 0.5, so
    // 0.4 gives 0.5.
    EXPECT_EQ(1.0f, ClampedRamp(0.0f));
    EXPECT_EQ(1.0f, ClampedRamp(0.15f));
    EXPECT_NEAR(0.5f, ClampedRamp(0.4f), 1e-6f);
    EXPECT_NEAR(0.0f, ClampedRamp(0.65f), 1e-6f);
    EXPECT_EQ(0.0f, ClampedRamp(1.0f));
    // Past the ramp icurve is linear; near the start it is the raised cosine.
    EXPECT_NEAR(0.8f, icurve(0.8f), 1e-6f);
    EXPECT_NEAR(0.5f * std::sin(3.1415927f * 0.1f - 1.5707964f) + 0.5f, icurve(0.1f), 1e-6f);
    // ocurve is already linear at 0.2, where the ramp is still 0.9 and icurve mostly follows the
    // cosine.
    EXPECT_NEAR(0.2f, ocurve(0.2f), 1e-6f);
}

TEST(EasingTest, ParametrisedCurves)
{
    struct Case
    {
        const char* name;
        float got, expected;
    };
    // The second bounce arc is centred on 6/11: at 0.5 the offset is -0.04545, its square
    // 0.0020661, and the height 0.765625. Amplitude 0.5 halves the remaining gap to 1, giving
    // 0.8828125. For ease, shares of 0.2 and 0.2 give a cruising factor of 1 / (2 - 0.4) = 0.625,
    // so time 0.1 yields 0.625 / 0.2 * 0.01 = 0.03125.
    const Case cases[] = {
        {"BounceOut end is exactly the scale", BounceOut(1, 1, 1), 1.0f},
        {"BounceOut end with scale 2", BounceOut(1, 2, 1), 2.0f},
        {"BounceOut first arc ignores amplitude", BounceOut(0.2f, 1, 0.3f), 7.5625f * 0.04f},
        {"BounceOut second arc, amplitude 0.5", BounceOut(0.5f, 1, 0.5f),
         1 - 0.5f * (1 - (7.5625f * 0.0020661f + 0.75f))},
        {"BounceOut second arc, amplitude 1", BounceOut(0.5f, 1, 1), 0.765625f},
        {"BounceOut third arc top", BounceOut(0.8181818f, 1, 1), 0.9375f},
        {"BounceOut last arc top", BounceOut(0.95454544f, 1, 1), 0.984375f},
        {"BounceInOut start", BounceInOut(0, 1.1f), 0.0f},
        {"BounceInOut middle", BounceInOut(0.5f, 1.1f), 0.5f},
        {"BounceInOut end", BounceInOut(1, 1.1f), 1.0f},
        {"ElasticInOut start", ElasticInOut(0, 1.1f, 0.3f), 0.0f},
        {"ElasticInOut middle", ElasticInOut(0.5f, 1.1f, 0.3f), 0.5f},
        {"ElasticInOut end", ElasticInOut(1, 1.1f, 0.3f), 1.0f},
        // Amplitude below 1 becomes 1 with s = period / 4.
        {"ElasticInOut small amplitude", ElasticInOut(0.75f, 0.5f, 0.3f),
         0.5f * std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.075f) * 2 * 3.1415927f / 0.3f) + 1},
        {"ease without shares is linear", ease(0.5f, 0, 0), 0.5f},
        {"ease accelerating", ease(0.1f, 0.2f, 0.2f), 0.03125f},
        {"ease cruising", ease(0.5f, 0.2f, 0.2f), 0.5f},
        {"ease decelerating", ease(0.9f, 0.2f, 0.2f), 1 - 0.03125f},
        {"ease shares scaled to 0.5 each", ease(0.25f, 1, 1), 0.125f},
        {"ease two parabolas end", ease(1, 1, 1), 1.0f},
        {"ease two parabolas middle", ease(0.5f, 1, 1), 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.expected, c.got, 2e-6f);
    }
    // The table allows an error of 2e-6, so the exact ends need their own checks.
    EXPECT_EQ(1.0f, BounceOut(1, 1, 1));
    EXPECT_EQ(1.0f, BounceInOut(1, 1.1f));
}
