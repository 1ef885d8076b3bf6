/*
 * Checks four curves that run through keys and fill the gaps with cubic Hermite segments.
 * SplinePath spaces its keys evenly over 0 to 1, while SplineTrack, KeyTrack and ParticleCurve
 * give each key a time. Keys are added first, then CalculateGradient sets the tangents, then the
 * curve is evaluated; loading a KeyTrack from XML sets them as well. Mind the argument order:
 * SplineTrack::AddKey takes the value before the time, the other two timed curves take the time
 * first. math::Hermite takes start, end, start tangent, end tangent and u.
 */
#include "Core/math/KeyTrack.h"
#include "Core/math/ParticleCurve.h"
#include "Core/math/SplinePath.h"
#include "Core/math/SplineTrack.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <string>
#include <vector>

using math::Vector3;

TEST(SplinePathTest, OpenPathThroughThreeKeys)
{
    SplinePath<float> spline;
    // The number of sectors is the number of keys minus one: an empty path gives -1, a single key
    // 0 and three keys 2.
    EXPECT_EQ(-1, spline.getSectors());
    spline.addKey(0);
    spline.addKey(10);
    spline.addKey(0);
    EXPECT_EQ(2, spline.CalculateGradient(false));
    const auto& keys = spline.GetKeys();
    ASSERT_EQ(3u, keys.size());
    // Whole differences at the ends, half the neighbour difference inside.
    EXPECT_EQ(10.0f, keys[0].gradient);
    EXPECT_EQ(0.0f, keys[1].gradient);
    EXPECT_EQ(-10.0f, keys[2].gradient);

    struct Case
    {
        const char* name;
        float t, expected;
    };
    // t is scaled by the 2 sectors; the whole part picks the sector and the rest is u. For 0.25
    // that is sector 0 with u = 0.5: 0.5 * 0 + 0.5 * 10 + 0.125 * 10 = 6.25. The two ends differ:
    // below 0 the first sector runs on, here with u = -0.5, while from 1 upwards the last value
    // holds.
    const Case cases[] = {
        {"start", 0.0f, 0.0f},
        {"quarter: Hermite(0, 10, 10, 0, 0.5)", 0.25f, 6.25f},
        {"middle key", 0.5f, 10.0f},
        {"three quarters", 0.75f, 6.25f},
        {"end gives the last value", 1.0f, 0.0f},
        {"past the end gives the last value", 7.0f, 0.0f},
        {"NaN gives the last value", NAN, 0.0f},
        {"negative extrapolates the first sector", -0.25f, math::Hermite(0, 10, 10, 0, -0.5f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.expected, spline.getGlobalFrame(c.t));
    }
    EXPECT_FLOAT_EQ(math::HermiteDerivative(0, 10, 10, 0, 0.5f), spline.getGradient(0, 0.5f));
    EXPECT_FLOAT_EQ(6.25f, spline.getFrame(0, 0.5f));
    // A sector outside the path gives zero instead of reading past the keys.
    EXPECT_EQ(0.0f, spline.getFrame(2, 0.5f));
    EXPECT_EQ(0.0f, spline.getFrame(-1, 0.5f));

    spline.Clear();
    EXPECT_EQ(-1, spline.getSectors());
    EXPECT_EQ(0.0f, spline.getGlobalFrame(0.5f));
}

TEST(SplinePathTest, ClosedPathRepeatsTheFirstKey)
{
    SplinePath<float> spline;
    spline.addKey(0);
    spline.addKey(10);
    spline.addKey(0);
    EXPECT_EQ(3, spline.CalculateGradient(true));
    EXPECT_EQ(3, spline.getSectors());
    const auto& keys = spline.GetKeys();
    ASSERT_EQ(4u, keys.size());
    // Closing appends a copy of the first key and lets the neighbours wrap around. Key 0 lies
    // between 0 and 10 and gets (10 - 0) / 2 = 5; key 2 gets (0 - 10) / 2 = -5. The copy has the
    // same gradient as key 0, so the path is smooth where it closes.
    const float values[] = {0, 10, 0, 0};
    const float gradients[] = {5, 0, -5, 5};
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i], keys[i].value);
        EXPECT_EQ(gradients[i], keys[i].gradient);
    }
    // 1/3 of 3 sectors is 1, which is the second key.
    EXPECT_FLOAT_EQ(10.0f, spline.getGlobalFrame(1.0f / 3.0f));

    SplinePath<float> single;
    single.addKey(4);
    EXPECT_EQ(0, single.CalculateGradient(false));
    EXPECT_EQ(4.0f, single.getGlobalFrame(0.3f));

    SplinePath<float> empty;
    EXPECT_EQ(-1, empty.CalculateGradient(true));
}

TEST(SplinePathTest, VectorPathInterpolatesEachCoordinate)
{
    SplinePath<Vector3> spline;
    spline.addKey(Vector3(0, 0, 1));
    spline.addKey(Vector3(10, 20, 1));
    spline.addKey(Vector3(0, 0, 1));
    spline.CalculateGradient(false);
    // The y keys are twice the x keys, so y is 2 * 6.25 = 12.5. z is 1 in all three keys and has
    // to stay there.
    const Vector3 p = spline.getGlobalFrame(0.25f);
    EXPECT_FLOAT_EQ(6.25f, p.x);
    EXPECT_FLOAT_EQ(12.5f, p.y);
    EXPECT_FLOAT_EQ(1.0f, p.z);
}

TEST(SplinePathTest, PointPathAndGradient)
{
    SplinePath<FPoint> spline;
    spline.addKey(FPoint(0, 5));
    spline.addKey(FPoint(10, 5));
    spline.addKey(FPoint(0, 5));
    spline.CalculateGradient(false);
    EXPECT_EQ(FPoint(6.25f, 5), spline.getGlobalFrame(0.25f));
    const FPoint slope = spline.getGradient(0, 0.5f);
    EXPECT_FLOAT_EQ(math::HermiteDerivative(0, 10, 10, 0, 0.5f), slope.x);
    EXPECT_EQ(0.0f, slope.y);

    SplineTrack<FPoint> track;
    track.AddKey(FPoint(0, 0), 0);
    track.AddKey(FPoint(1, 2), 0.5f);
    track.AddKey(FPoint(0, 0), 1);
    track.CalculateGradient(false);
    EXPECT_EQ(FPoint(1, 2), track.GetValue(0.5f));
    // u is 0.25 / 0.5 = 0.5. The start tangent 0.5 equals half the y difference 2 times the span
    // 0.5.
    EXPECT_FLOAT_EQ(math::Hermite(0, 2, 0.5f, 0, 0.5f), track.GetValue(0.25f).y);
}

TEST(SplineTrackTest, GradientsScaleToTheTimeSpans)
{
    SplineTrack<float> track;
    // Added out of order: CalculateGradient sorts.
    track.AddKey(0, 1.0f);
    track.AddKey(0, 0.0f);
    track.AddKey(1, 0.5f);
    EXPECT_EQ(3, track.KeyCount());
    track.CalculateGradient(false);
    const auto& keys = track.GetKeys();
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(0.0f, keys[0].time);
    EXPECT_EQ(0.5f, keys[1].time);
    EXPECT_EQ(1.0f, keys[2].time);
    // The tangent at an end key equals half the value difference times the span: 0.5 * 1 * 0.5 =
    // 0.25. Just the side that faces a neighbour is written.
    EXPECT_FLOAT_EQ(0.25f, keys[0].outGradient);
    EXPECT_EQ(0.0f, keys[0].inGradient); // untouched
    EXPECT_EQ(0.0f, keys[1].inGradient);
    EXPECT_EQ(0.0f, keys[1].outGradient);
    EXPECT_FLOAT_EQ(-0.25f, keys[2].inGradient);
    EXPECT_EQ(0.0f, keys[2].outGradient); // untouched

    EXPECT_FLOAT_EQ(1.0f, track.GetValue(0.5f));
    EXPECT_FLOAT_EQ(math::Hermite(0, 1, 0.25f, 0, 0.5f), track.GetValue(0.25f));
    // Past the last key the last segment extrapolates.
    EXPECT_FLOAT_EQ(math::Hermite(1, 0, 0, -0.25f, 2.0f), track.GetValue(1.5f));

    // Uneven spans: the inner key's tangents split 2g by the shares of the span.
    SplineTrack<float> uneven;
    uneven.AddKey(0, 0.0f);
    uneven.AddKey(2, 0.25f);
    uneven.AddKey(4, 1.0f);
    uneven.CalculateGradient(false);
    // g is half the difference of the neighbours, (4 - 0) / 2 = 2, so 2g is 4. The left span takes
    // 0.25 of the whole and the right one 0.75, which gives 1 and 3.
    EXPECT_FLOAT_EQ(2.0f * 2.0f * 0.25f, uneven.GetKeys()[1].inGradient);
    EXPECT_FLOAT_EQ(2.0f * 2.0f * 0.75f, uneven.GetKeys()[1].outGradient);
}

TEST(SplineTrackTest, LoopAndDegenerateTimes)
{
    SplineTrack<float> looped;
    looped.AddKey(3, 0.0f);
    looped.AddKey(5, 0.5f);
    // Looping appends the first value at time 1, so the track ends on the value it began with.
    looped.CalculateGradient(true);
    ASSERT_EQ(3, looped.KeyCount());
    EXPECT_EQ(3.0f, looped.GetKeys()[2].value);
    EXPECT_EQ(1.0f, looped.GetKeys()[2].time);
    EXPECT_FLOAT_EQ(3.0f, looped.GetValue(1.0f));

    // Two keys at one time: u is forced to 0, so the first of them in the sorted vector.
    SplineTrack<float> same;
    same.AddKey(7, 0.5f);
    same.AddKey(7, 0.5f);
    same.AddKey(9, 0.5f);
    same.AddKey(1, 1.0f);
    same.CalculateGradient(false);
    EXPECT_FLOAT_EQ(7.0f, same.GetValue(0.5f));
    // The three keys at 0.5 make spans of zero length, where a division by the span would give
    // infinity or NaN.
    for (const auto& key : same.GetKeys())
    {
        EXPECT_TRUE(std::isfinite(key.inGradient));
        EXPECT_TRUE(std::isfinite(key.outGradient));
    }

    SplineTrack<float> empty;
    empty.CalculateGradient(true);
    EXPECT_EQ(0.0f, empty.GetValue(0.5f));
    SplineTrack<float> one;
    one.AddKey(2, 0.5f);
    one.CalculateGradient(false);
    EXPECT_EQ(2.0f, one.GetValue(0.9f));

    SplineTrack<Vector3> path;
    path.AddKey(Vector3(0, 0, 0), 0);
    path.AddKey(Vector3(2, 4, 6), 1);
    path.CalculateGradient(false);
    const Vector3 mid = path.GetValue(0.5f);
    EXPECT_FLOAT_EQ(math::Hermite(0, 2, 1, 1, 0.5f), mid.x);
    EXPECT_FLOAT_EQ(math::Hermite(0, 6, 3, 3, 0.5f), mid.z);
}

TEST(KeyTrackTest, LoadsKeysFromXmlAndEvaluates)
{
    // The keys stand out of order, with an unrelated element between them: loading takes the "key"
    // elements alone and sorts them by time. The string must be writable and outlive doc, since
    // rapidxml parses it in place.
    std::string xml = "<track><key time='1.0' value='0'/><key time='0' value='0'/><other time='0.2' value='9'/>"
                      "<key time='0.5' value='1'/></track>";
    rapidxml::xml_document<> doc;
    doc.parse<0>(&xml[0]);
    const KeyTrack track(doc.first_node("track"), true, false);
    const auto& keys = track.GetKeys();
    ASSERT_EQ(3u, keys.size());
    EXPECT_EQ(0.0f, keys[0].time);
    EXPECT_EQ(0.5f, keys[1].time);
    EXPECT_EQ(1.0f, keys[2].time);
    EXPECT_EQ(1.0f, keys[1].value2);
    EXPECT_FLOAT_EQ(0.25f, keys[0].outGradient);
    EXPECT_FLOAT_EQ(-0.25f, keys[2].inGradient);

    struct Case
    {
        const char* name;
        float t, expected;
    };
    // Times outside the keys use the first segment on both sides, unlike SplineTrack, which
    // continues its last segment past the end. At 1.5 u is 1.5 / 0.5 = 3, at -0.5 it is -1. The
    // middle key counts as the end of segment 0, with u = 1.
    const Case cases[] = {
        {"at the first key: segment 0, u = 0", 0.0f, 0.0f},
        {"at the middle key: end of segment 0", 0.5f, 1.0f},
        {"inside segment 1", 0.75f, math::Hermite(1, 0, 0, -0.25f, 0.5f)},
        {"at the last key", 1.0f, 0.0f},
        {"after the last key: the first segment", 1.5f, math::Hermite(0, 1, 0.25f, 0, 3.0f)},
        {"before the first key: the first segment", -0.5f, math::Hermite(0, 1, 0.25f, 0, -1.0f)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.expected, track.GetValue(c.t));
    }
    EXPECT_FLOAT_EQ(math::Hermite(1, 0, 0, -0.25f, 0.5f), track.SegmentValue(1, 0.5f));
}

TEST(KeyTrackTest, KeyWithoutAttributesIsLoggedAndSkipped)
{
    TestSupport::LogCapture capture;
    std::string xml = "<track><key time='0'/><key value='3'/><key time='0.25' value='2'/></track>";
    rapidxml::xml_document<> doc;
    doc.parse<0>(&xml[0]);
    KeyTrack track;
    track.Load(doc.first_node("track"), false, false);
    // Two of the three keys lack an attribute and cost one warning each. The one left makes the
    // track constant, so 0.7 gives 2 although the key lies at 0.25.
    ASSERT_EQ(1u, track.GetKeys().size());
    EXPECT_EQ(2.0f, track.GetValue(0.7f));
    EXPECT_EQ(2u, capture.Count("KeyTrack: \"key\" element without \"time\" or \"value\" attribute skipped",
                                Log::LEVEL_WARN));

    // Looping appends the first key at time 1; equal neighbour times give flat, finite tangents.
    KeyTrack looped;
    looped.AddKey(0.5f, 4);
    looped.AddKey(0.5f, 2);
    looped.AddKey(0.0f, 1);
    looped.CalculateGradient(true);
    ASSERT_EQ(4u, looped.GetKeys().size());
    EXPECT_EQ(1.0f, looped.GetKeys()[3].time);
    EXPECT_EQ(1.0f, looped.GetKeys()[3].value);
    for (const auto& key : looped.GetKeys())
    {
        EXPECT_TRUE(std::isfinite(key.inGradient));
        EXPECT_TRUE(std::isfinite(key.outGradient));
    }
    EXPECT_TRUE(std::isfinite(looped.GetValue(0.75f)));
}

TEST(ParticleCurveTest, EvaluateAndGradient)
{
    ParticleCurve curve;
    EXPECT_EQ(0.0f, curve.Evaluate(0.5f));
    EXPECT_EQ(0.0f, curve.GetGradient(0.5f));
    curve.AddKey(0, 1);
    curve.CalculateGradient();
    EXPECT_EQ(1.0f, curve.Evaluate(0.7f));
    EXPECT_EQ(1.0f, curve.Evaluate(-3.0f));

    curve.AddKey(1, 3);
    curve.GetKeys()[0].outGradient = 9; // reset by CalculateGradient: no keep flag
    curve.CalculateGradient();
    struct Case
    {
        const char* name;
        float got, expected;
    };
    // With flat tangents at both ends the middle is 1 + 2 * 0.5 = 2 and the slope there 1.5 * (3 -
    // 1) = 3. Outside the keys the end values hold; nothing is extrapolated.
    const Case cases[] = {
        {"smoothstep midpoint", curve.Evaluate(0.5f), 2.0f},
        {"before the start", curve.Evaluate(-1), 1.0f},
        {"after the end", curve.Evaluate(2), 3.0f},
        {"slope per unit of u", curve.GetGradient(0.5f), 3.0f},
        {"start slope is the out gradient", curve.GetGradient(0), 0.0f},
        {"end slope is the in gradient", curve.GetGradient(1), 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(c.expected, c.got);
    }
}

TEST(ParticleCurveTest, InnerKeysAndKeptGradients)
{
    ParticleCurve curve;
    curve.AddKey(0, 0);
    curve.AddKey(0.25f, 1);
    // The braces give time, value, in gradient, out gradient and the keep flag. With the flag set,
    // CalculateGradient leaves 7 and 8 alone.
    curve.AddKey(ParticleCurve::Key{0.5f, 1, 7, 8, true});
    curve.AddKey(1, 3);
    curve.CalculateGradient();
    const auto& keys = curve.GetKeys();
    EXPECT_FLOAT_EQ(2.0f, keys[1].inGradient); // (1 - 0) / (0.5 - 0)
    EXPECT_FLOAT_EQ(2.0f, keys[1].outGradient);
    EXPECT_EQ(7.0f, keys[2].inGradient);
    EXPECT_EQ(8.0f, keys[2].outGradient);

    EXPECT_EQ(1.0f, curve.Evaluate(0.25f));
    EXPECT_FLOAT_EQ(7.5f, curve.GetGradient(0.5f)); // on a key: the mean of its two gradients
    // Between keys A = (0.25, 1, out 2) and B = (0.5, 1, in 7): the Hermite of the scaled tangents.
    const float span = 0.25f;
    // Key gradients are per unit of time, so they are multiplied by the span to fit u: 2 becomes
    // 0.5 and 7 becomes 1.75. At 0.375 u is 0.5, and the value is 1 + 0.125 * 0.5 - 0.125 * 1.75 =
    // 0.84375. GetGradient gives the slope per unit of u here and does not divide by the span.
    EXPECT_FLOAT_EQ(math::Hermite(1, 1, 2 * span, 7 * span, 0.5f), curve.Evaluate(0.375f));
    EXPECT_FLOAT_EQ(math::HermiteDerivative(1, 1, 2 * span, 7 * span, 0.5f), curve.GetGradient(0.375f));

    // A flat segment short-cuts to the start value.
    ParticleCurve flat;
    flat.AddKey(0, 5);
    flat.AddKey(1, 5);
    flat.CalculateGradient();
    // Equal values alone do not make a segment flat: the one above has 1 at both ends and still
    // dips to 0.84375. Here both tangents are zero as well.
    EXPECT_EQ(5.0f, flat.Evaluate(0.3f));
}
