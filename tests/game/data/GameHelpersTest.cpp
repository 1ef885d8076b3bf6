/*
 * Tests the small helpers the game data code shares: timers, smoothed values, random numbers, text
 * formatting, interpolation, vector maths, message variables and the XML document wrapper. The
 * tests are independent of each other and need no game state. Many of them pin down the edges:
 * zero intervals, reversed bounds, null strings, zero vectors and files that are missing,
 * malformed or nested too deeply.
 */
#include "game/data/GameHelpers.h"

#include "Core/StringUtils.h"
#include "Core/Xml.h"
#include "game/data/RapidXmlDocument.h"
#include "platform/Random.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <stdexcept>

TEST(PeriodicEventTest, FiresOncePerElapsedIntervalAndKeepsTheRest)
{
    // With an interval of 1, an update of 3.5 covers the firings at 1, 2 and 3 and leaves 0.5
    // until the one at 4. The next 0.25 does not reach it, so nothing fires.
    PeriodicEvent event(1.0f, 1.0f, 0.0f);
    EXPECT_EQ(event.Update(3.5f), 3);
    EXPECT_FLOAT_EQ(event.GetTimeLeft(), 0.5f);
    EXPECT_EQ(event.Update(0.25f), 0);
}

TEST(PeriodicEventTest, ZeroIntervalFiresOnceInsteadOfHanging)
{
    PeriodicEvent event(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(event.Update(1.0f), 1);
    EXPECT_EQ(event.Update(1.0f), 1);
}

TEST(PeriodicEventTest, AnIntervalLostInTheSumIsCountedInsteadOfHanging)
{
    struct Case
    {
        float interval, dt;
        int firings;
    };
    // 1e-7 added to -10 in float gives -10 again: stepping would never end.
    const Case cases[] = {{1e-7f, 10.0f, 100000000}, {0.001f, 10.0f, 10000}, {1e-30f, 1e30f, INT_MAX}};
    // The expected count is dt / interval: 10 / 0.001 gives 10000. For 1e30 / 1e-30 the quotient
    // is far beyond int, so the count is held at INT_MAX.
    for (const Case& c : cases)
    {
        PeriodicEvent event(c.interval);
        const int firings = event.Update(c.dt);
        // The count may be off by a thousandth because the division works on rounded floats.
        // Comparing as double keeps INT_MAX exact.
        EXPECT_NEAR(double(firings), double(c.firings), double(c.firings) * 1e-3) << c.interval << " " << c.dt;
        // Whatever the size of the step, the time left must end above zero and within one
        // interval, or the next update would start from a wrong state.
        EXPECT_GT(event.GetTimeLeft(), 0.0f);
        EXPECT_LE(event.GetTimeLeft(), c.interval * 1.001f);
    }
}

TEST(SmoothChangableTest, RestartFlagDecidesWhetherARunningChangeStartsOver)
{
    struct Case
    {
        bool restart;
        float valueAfterSecondSecond;
    };
    // At 5 (progress 0.5) the target becomes 20. Without the flag the change starts over from 5,
    // so one more second gets half way (12.5); with it the progress runs on and ends at 20.
    for (const Case& c : {Case{false, 12.5f}, Case{true, 20.0f}})
    {
        // A change takes 2 seconds here, so one second brings the value from 0 to 5 on its way to
        // 10.
        SmoothChangable<float> value(0.0f, 2.0f, 0.0f, 0.0f, c.restart);
        value.ChangeTo(10.0f);
        value.Update(1.0f);
        EXPECT_FLOAT_EQ(value.GetValue(), 5.0f);
        value.ChangeTo(20.0f);
        value.Update(1.0f);
        EXPECT_FLOAT_EQ(value.GetValue(), c.valueAfterSecondSecond) << "restart " << c.restart;
    }
}

TEST(SmoothChangableTest, ColorAndIntInterpolateByChannel)
{
    SmoothChangable<Color> color(Color(0, 0, 0, 0), 1.0f, 0.0f, 0.0f, false);
    color.ChangeTo(Color(200, 100, 50, 255));
    color.Update(0.5f);
    EXPECT_EQ(color.GetValue().red, 100);
    // Channels are cut to whole numbers, not rounded: half of 255 is 127.5 and gives 127. The int
    // version below does the same with 4.5.
    EXPECT_EQ(color.GetValue().alpha, 127);
    SmoothChangable<int> number(0, 1.0f, 0.0f, 0.0f, false);
    number.ChangeTo(9);
    number.Update(0.5f);
    EXPECT_EQ(number.GetValue(), 4);
}

TEST(RandomHelpersTest, RangesAndOrder)
{
    // A fixed seed makes the 500 draws the same on each run.
    Platform::SeedRandom(7);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i)
    {
        EXPECT_EQ(RandomInt(5, 5), 5);
        // Bounds may come in either order and both ends can be drawn, which is why the set has to
        // hold all five values from 3 to 7 at the end.
        const int v = RandomInt(7, 3);
        EXPECT_GE(v, 3);
        EXPECT_LE(v, 7);
        seen.insert(v);
        const float f = RandomFloat(2.0f, 4.0f);
        EXPECT_GE(f, 2.0f);
        // Unlike the int version, the float range leaves out its upper end.
        EXPECT_LT(f, 4.0f);
        EXPECT_LT(RandomIndex(3), 3u);
        const math::Vector3 d = RandomPointOnSphere();
        EXPECT_NEAR(d.Length(), 1.0f, 1e-4f);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(TextHelpersTest, ThousandsAndBooleans)
{
    EXPECT_EQ(FormatThousands(1234567, ","), "1,234,567");
    EXPECT_EQ(FormatThousands(1000, " "), "1 000");
    EXPECT_EQ(FormatThousands(123, ","), "123");
    // The minus sign is not counted as a digit when the groups are formed.
    EXPECT_EQ(FormatThousands(-1234, ","), "-1,234");
    EXPECT_EQ(FormatThousands(1234567), "1234567");
    EXPECT_FALSE(StringToBool("TRUE"));
    EXPECT_TRUE(StringToBool("1"));
    // Null pointers are accepted but equal nothing, not even each other.
    EXPECT_FALSE(StringsEqual(nullptr, nullptr));
    EXPECT_TRUE(StringsEqual("a", "a"));
}

TEST(InterpolationTest, LerpClampsAtTheEnds)
{
    EXPECT_EQ(LerpInt(10, 20, -1.0f), 10);
    EXPECT_EQ(LerpInt(10, 20, 2.0f), 20);
    // 10 + 10 x 0.55 is 15.5, and the fraction is dropped.
    EXPECT_EQ(LerpInt(10, 20, 0.55f), 15);
    const math::Vector3 v = LerpVector3(math::Vector3(0, 0, 0), math::Vector3(2, 4, 6), 0.5f);
    EXPECT_TRUE(v == math::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(PowInt(2.0f, 10), 1024.0f);
    // A negative exponent gives 1, not the reciprocal 0.5.
    EXPECT_FLOAT_EQ(PowInt(2.0f, -1), 1.0f);
}

TEST(VectorHelpersTest, AnglesAndDirections)
{
    // A zero vector has no direction, so the angle passed as the last argument comes back instead.
    EXPECT_FLOAT_EQ(SafeAngleBetween(math::Vector3(0, 0, 0), math::Vector3(1, 0, 0), 0.25f), 0.25f);
    EXPECT_NEAR(SafeAngleBetween(math::Vector3(1, 0, 0), math::Vector3(0, 1, 0), 0.0f), math::HALF_PI, 1e-5f);
    // Parallel vectors: identity for a small angle.
    const math::Matrix4 same =
        MatrixRotationBetween(math::Vector3(0, 0, 1), math::Vector3(0, 0, 2), math::Vector3(0, 1, 0), false, 0.0f);
    EXPECT_TRUE(same.IsEqual(math::Matrix4(), 1e-6f));
    const math::Matrix4 turn = MatrixForDirection(math::Vector3(1, 0, 0));
    // The matrix turns the +Z axis to the requested direction.
    EXPECT_TRUE(math::Vector3(0, 0, 1).TransformNormal(turn).IsEqual(math::Vector3(1, 0, 0), 1e-4f));
    // The plane has the normal (0, 1, 0) and passes through (0, 5, 0), so it is y = 5. The line
    // from the origin to (0, 10, 10) has y equal to z and meets it at (0, 5, 5).
    const math::Vector3 hit = LinePlaneIntersection(math::Vector3(0, 1, 0), math::Vector3(0, 5, 0),
                                                    math::Vector3(0, 0, 0), math::Vector3(0, 10, 10));
    EXPECT_TRUE(hit.IsEqual(math::Vector3(0, 5, 5), 1e-5f));
}

TEST(VectorHelpersTest, VariablesOfAMessage)
{
    Message message("Move");
    // The prefix is joined with the axis letter, so "pos" gives posY. Reading a prefix that was
    // never written yields a default vector, not an error.
    WriteVector3Vars(math::Vector3(1.0f, 2.5f, -3.0f), message, "pos");
    EXPECT_FLOAT_EQ(message.getVariables().getFloat("posY"), 2.5f);
    EXPECT_TRUE(ReadVector3Vars(message, "pos").IsEqual(math::Vector3(1.0f, 2.5f, -3.0f), 1e-6f));
    EXPECT_TRUE(ReadVector3Vars(message, "none").IsEqual(math::Vector3(), 1e-6f));
}

TEST(RapidXmlDocumentTest, MissingAndMalformedFilesRaiseTheirText)
{
    TestSupport::TempDir dir;
    try
    {
        Xml::RapidXmlDocument document(dir.File("missing.xml"));
        // Reached only if the constructor did not throw. The try block is used because the exact
        // text is compared, which EXPECT_THROW cannot do.
        FAIL() << "no error";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_EQ(std::string(error.what()), "cannot open file " + dir.File("missing.xml"));
    }
    EXPECT_THROW(Xml::RapidXmlDocument(dir.Write("bad.xml", "<a><b></a>")), std::runtime_error);
    Xml::RapidXmlDocument good(dir.Write("good.xml", "<root><child x=\"1\"/></root>"));
    ASSERT_NE(good.Root(), nullptr);
    EXPECT_STREQ(good.Root()->name(), "root");
    // Reload reads the same path again, so the document has to remember it. The root is fetched
    // anew afterwards.
    dir.Write("good.xml", "<other/>");
    good.Reload();
    EXPECT_STREQ(good.Root()->name(), "other");
}

TEST(RapidXmlDocumentTest, ADescriptionNestedTooDeeplyIsRefusedAsMalformed)
{
    TestSupport::TempDir dir;
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    // Input this deep must end in the same exception as other malformed files, not in an exhausted
    // stack.
    EXPECT_THROW(Xml::RapidXmlDocument(dir.Write("deep.xml", deep)), std::runtime_error);
    std::string nested;
    for (int i = 0; i < Xml::MAX_NESTING; ++i)
        nested += "<a>";
    for (int i = 0; i < Xml::MAX_NESTING; ++i)
        nested += "</a>";
    // Exactly MAX_NESTING levels are still accepted, so the limit itself is inclusive.
    Xml::RapidXmlDocument allowed(dir.Write("nested.xml", nested));
    EXPECT_NE(allowed.Root(), nullptr);
}
