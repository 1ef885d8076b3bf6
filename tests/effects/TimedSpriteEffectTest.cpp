/*
 * Builds sprite effects, easing curves, path animations and tween groups, most of them from small
 * XML snippets, advances them by hand with a fixed dt and compares their getters with values
 * worked out in advance. Angles go in as degrees in the XML and come out of the getters as
 * radians, so many checks multiply by 0.017453293. The wink and ray tests seed the platform
 * generator first, so each run draws the same numbers. Several checks depend on whether a value is
 * read before or after the step in the same update, so the number and order of Update calls
 * matter.
 */
#include "Core/Xml.h"
#include "effects/BlinkEffect.h"
#include "effects/MouseRotationEffect.h"
#include "effects/RayEffect.h"
#include "effects/RotationEffect.h"
#include "effects/ScaleEffect.h"
#include "effects/SpriteAnimation.h"
#include "effects/TweenGroup.h"
#include "effects/WaveEffect.h"
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
const float PI = 3.1415927f;

// One parsed element for an effect under test.
class Element
{
  public:
    explicit Element(const std::string& xml) { _doc.Parse(xml.c_str()); }
    // The element belongs to _doc, so the pointer is good only while this Element lives. Text
    // without a root element gives null.
    const TiXmlElement* Get() const { return _doc.RootElement(); }

  private:
    TiXmlDocument _doc;
};

TEST(RotationEffectTest, CircleTurnsWrapsAndResetsAtItsLimit)
{
    // Each row runs steps updates of dt seconds on a fresh circle; expected is the rotation in
    // radians after the last one.
    struct Case
    {
        const char* xml;
        float dt;
        int steps;
        float expected;
    };
    // By numbers, 90 degrees is pi/2, so start plus turn make pi and one step of 1 rad/s for 0.1 s
    // gives 3.2416. The reversed row goes to -0.5 and is brought back into the turn as 5.7832.
    const Case cases[] = {
        // 5 rad/s: 0.5 s gives 2.5 rad.
        {"<e/>", 0.1f, 5, 2.5f},
        // The turn starts at the start angle: the first rotation is twice it plus one step.
        {"<e angleStart='90' speed='1'/>", 0.1f, 1, PI + 0.1f},
        // Direction false turns the other way and wraps into [0, 2 pi).
        {"<e direction='false'/>", 0.1f, 1, 2 * PI - 0.5f},
        // Limit 0 sets the turn back every update: the rotation stays at the start angle.
        {"<e angleLimit='0' angleStart='30'/>", 0.1f, 3, 30 * 0.017453293f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        Element e(c.xml);
        SERA_Circle circle(e.Get());
        for (int i = 0; i < c.steps; ++i)
            circle.Update(c.dt);
        EXPECT_NEAR(c.expected, circle.GetRotation(), 1e-4f);
    }

    // With the defaults the rotation never leaves one turn, however long it runs.
    Element e("<e/>");
    SERA_Circle circle(e.Get());
    // 1000 updates of 0.05 s at 5 rad/s are 250 rad, nearly 40 turns, so the wrap is crossed many
    // times.
    for (int i = 0; i < 1000; ++i)
    {
        circle.Update(0.05f);
        ASSERT_GE(circle.GetRotation(), 0.0f);
        ASSERT_LT(circle.GetRotation(), 2 * PI);
    }
}

TEST(RotationEffectTest, SwingOscillatesAboutTheStartAngleWithinItsLimit)
{
    Element e("<e angle='25' speed='0.7' angleLimit='25'/>");
    SERA_Swing swing(e.Get());
    // 25 degrees are 0.4363 rad, so the first step is expected at 0.4363 * 0.07 = 0.0305 rad.
    swing.Update(0.1f);
    // 25 degrees per second * 0.7 * 0.1 s.
    EXPECT_NEAR(25 * 0.017453293f * 0.07f, swing.GetRotation(), 1e-6f);
    // Both start outside the reachable range on the wrong side, so the first sample replaces them.
    float lowest = 10, highest = -10;
    for (int i = 0; i < 2000; ++i)
    {
        swing.Update(0.05f);
        float r = swing.GetRotation();
        // A swing to the negative side is reported as nearly a full turn. Taking 2 pi off makes it
        // signed again: 6.2 becomes about -0.083.
        if (r > PI)
            r -= 2 * PI;
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    EXPECT_LT(lowest, 0.0f);
    EXPECT_GT(highest, 0.0f);
    EXPECT_LE(highest, 25 * 0.017453293f + 1e-6f);

    // With speed 0 the swing must rest at its start angle of 10 degrees instead of drifting.
    Element still("<e speed='0' angleStart='10'/>");
    SERA_Swing resting(still.Get());
    for (int i = 0; i < 10; ++i)
        resting.Update(0.1f);
    EXPECT_NEAR(10 * 0.017453293f, resting.GetRotation(), 1e-6f);
}

TEST(ScaleEffectTest, WinkDrawsSpeedThenDelayAndCountsUpdates)
{
    // Seeded twice with the same value: the first pass reads the two raw draws, the second lets
    // the constructor draw the same two. Declarators are evaluated left to right, so r1 is the
    // first draw and belongs to the speed.
    Platform::SeedRandom(7);
    const float r1 = float(Platform::Random()), r2 = float(Platform::Random());
    Platform::SeedRandom(7);
    Element e("<e minDelay='2' maxDelay='4' minSpeed='10' maxSpeed='20'/>");
    SESA_Wink wink(e.Get());
    // A raw draw is divided by 32768 and stretched over the range. A draw of 16384 would give
    // speed 15 and delay 3.
    EXPECT_FLOAT_EQ(10 + r1 / 32768 * 10, wink.GetSpeed());
    EXPECT_FLOAT_EQ(2 + r2 / 32768 * 2, wink.GetDelay());

    // Waiting counts updates whatever dt is.
    int waited = 0;
    // The loops in this test walk the wink through its states: 0 waits, 1 closes, 2 opens.
    while (wink.GetState() == 0)
    {
        wink.Update(100.0f);
        ++waited;
    }
    // A delay of 2.5, for example, takes 3 + 1 = 4 updates, although each of them passed 100
    // seconds.
    EXPECT_EQ(int(std::ceil(2 + r2 / 32768 * 2)) + 1, waited);
    EXPECT_EQ(FPoint(1, 1), wink.GetScale());
    // Closing steps before testing: the scale may dip below 0 for one update.
    const float speed = wink.GetSpeed();
    // With a speed of 15 this single step lowers the scale from 1 to 0.25.
    wink.Update(0.05f);
    EXPECT_FLOAT_EQ(1 - 0.05f * speed, wink.GetScale().y);
    while (wink.GetState() == 1)
        wink.Update(0.05f);
    // Exact comparisons are right here and below: an overshoot is set back to the end value when
    // the state changes.
    EXPECT_EQ(0.0f, wink.GetScale().y);
    while (wink.GetState() == 2)
        wink.Update(0.05f);
    EXPECT_EQ(1.0f, wink.GetScale().y);
}

TEST(ScaleEffectTest, AlphaWinkLagsOneUpdateAndArmsAHoldEverySixthWink)
{
    Platform::SeedRandom(3);
    // Equal minimum and maximum pin the speed to 100 and the delay to 0 whatever is drawn. One
    // update of 0.02 s then moves by 2, more than the whole range from open to closed.
    Element e("<e minDelay='0' maxDelay='0' minSpeed='100' maxSpeed='100'/>");
    SEAS_Wink wink(e.Get());
    int holds = 0;
    // The eye starts fully open, so the first update must report an alpha of 1.
    float previousScale = 1.0f;
    for (int i = 0; i < 2000; ++i)
    {
        wink.Update(0.02f);
        // The alpha is the openness before this update's change.
        EXPECT_FLOAT_EQ(previousScale, wink.GetAlpha());
        previousScale = wink.GetScale().y;
        if (wink.GetState() == 2 && wink.GetHold() > 0)
            ++holds;
        // The count runs from 0 to 5 and starts over with the sixth wink.
        ASSERT_GE(wink.GetWinkCount(), 0);
        ASSERT_LE(wink.GetWinkCount(), 5);
    }
    // minDelay 0 makes any hold 0: held-closed state passes at once.
    EXPECT_EQ(0, holds);
}

TEST(BlinkEffectTest, BlinkFollowsItsCurveAndWrapsToZero)
{
    Element e("<e/>");
    SEAA_Blink blink(e.Get());
    EXPECT_EQ(0.0f, blink.GetAlpha());
    blink.Update(0.1f);
    EXPECT_FLOAT_EQ(1.0f, blink.GetAlpha()); // phase 0 before moving
    // Each update of 0.1 s moves the phase by 0.05 after the alpha was computed, so update n shows
    // phase (n - 1) * 0.05. The tenth shows 0.45 and the eleventh 0.5.
    for (int i = 0; i < 9; ++i)
        blink.Update(0.1f);
    // Phase 0.45 read on the tenth update: close to the start alpha 0.
    EXPECT_LT(blink.GetAlpha(), 0.05f);
    blink.Update(0.1f);
    EXPECT_NEAR(0.0f, blink.GetAlpha(), 1e-5f); // phase 0.5
    // The wrap puts the phase at exactly 0 and carries no remainder over; that is what ends this
    // loop and makes the exact check hold.
    while (blink.GetPhase() > 0.0f)
        blink.Update(0.1f);
    EXPECT_EQ(0.0f, blink.GetPhase());

    // With equal start and end alpha the curve has no range, so the alpha must stay put at
    // whatever phase it is read.
    Element flat("<e startAlpha='0.5' endAlpha='0.5'/>");
    SEAA_Blink steady(flat.Get());
    for (int i = 0; i < 30; ++i)
    {
        steady.Update(0.07f);
        EXPECT_FLOAT_EQ(0.5f, steady.GetAlpha());
    }
}

TEST(BlinkEffectTest, MouseBlinkFadesInAndBackWithoutJumps)
{
    Element e("<e duration='1'/>");
    SEAM_Blink blink(e.Get());
    blink.OnMouseOutside(); // resting: nothing
    blink.Update(0.25f);
    EXPECT_EQ(0.0f, blink.GetAlpha());
    blink.OnMouseHover();
    // Two quarters of the one second duration bring the alpha halfway from 0 to 1.
    blink.Update(0.25f);
    blink.Update(0.25f);
    EXPECT_FLOAT_EQ(0.5f, blink.GetAlpha());
    // Leaving in the middle of the fade turns back from the alpha reached, not from the end alpha:
    // 0.5 - 0.25 = 0.25.
    blink.OnMouseOutside();
    blink.Update(0.25f);
    EXPECT_FLOAT_EQ(0.25f, blink.GetAlpha());
    // The first of these updates brings 0.25 down to 0. The second goes past the end, where the
    // alpha must hold at 0 and the state return to rest.
    blink.Update(0.25f);
    blink.Update(0.25f);
    EXPECT_EQ(0.0f, blink.GetAlpha());
    EXPECT_EQ(0, blink.GetState());

    // A zero duration jumps instead of dividing by zero.
    Element zero("<e duration='0' startAlpha='0.2' endAlpha='0.8'/>");
    SEAM_Blink instant(zero.Get());
    instant.OnMouseHover();
    instant.Update(0.1f);
    EXPECT_FLOAT_EQ(0.8f, instant.GetAlpha());
    instant.OnMouseOutside();
    instant.Update(0.1f);
    EXPECT_FLOAT_EQ(0.2f, instant.GetAlpha());
}

TEST(WaveEffectTest, StartAmplitudeMovesAtOnceAndAHoverKicksOnce)
{
    Element moving("<e startAmp='3' startY='5'/>");
    SEF_Waves waves(FPoint(), IRect(), moving.Get());
    waves.Update(0.02f);
    EXPECT_NE(5.0f, waves.GetPosition().y);
    EXPECT_EQ(0.0f, waves.GetPosition().x); // only vertical movement; x tilts
    EXPECT_NE(0.0f, waves.GetRotation());

    Element resting("<e/>");
    SEF_Waves still(FPoint(), IRect(), resting.Get());
    // The kick comes from the distance between the last two mouse points. Two equal points make
    // that distance zero, so the hover below uses up its kick without any effect.
    still.MouseMove(IPoint(10, 10));
    still.MouseMove(IPoint(10, 10));
    still.OnMouseHover();
    still.Update(0.02f);
    EXPECT_EQ(FPoint(0, 0), still.GetVelocity()); // equal points: no kick
    still.MouseMove(IPoint(14, 10));
    still.Update(0.02f);
    EXPECT_EQ(FPoint(0, 0), still.GetVelocity()); // no second kick during the same hover
    // Leaving, with an update in between, arms the kick again. The next move goes from x 14 to 18,
    // which must push to the right.
    still.OnMouseOutside();
    still.Update(0.02f);
    still.OnMouseHover();
    still.MouseMove(IPoint(18, 10));
    still.Update(0.02f);
    EXPECT_GT(still.GetVelocity().x, 0.0f);
}

TEST(RayEffectTest, RayBelowTheSunPointsStraightDownAndLivesItsLife)
{
    Platform::SeedRandom(11);
    // Equal limits pin the life to 2 and the start to (100, 300), straight under the sun at (100,
    // 100), and speed 0 keeps the ray there. What stays random is the delay and the length.
    Element e("<e minLife='2' maxLife='2' sun_x='100' sun_y='100' speed='0' xStart='100' xEnd='100' "
              "yStart='300' yEnd='300'/>");
    SEPAS_CausticRay ray(e.Get());
    EXPECT_FLOAT_EQ(2.0f, ray.GetLife());
    // The delay has to run out first; one more update then places the ray.
    while (ray.GetDelay() > 0)
        ray.Update(0.1f);
    ray.Update(0.1f);
    EXPECT_NEAR(PI, ray.GetRotation(), 1e-5f);
    EXPECT_EQ(FPoint(100, 300), ray.GetPosition());
    // The length is drawn at random, so the test can check just its range.
    EXPECT_GE(ray.GetScale().y, 25.0f);
    EXPECT_LE(ray.GetScale().y, 35.0f);

    // Both lives 0 keep updating without a division by zero.
    Element zero("<e minLife='0' maxLife='0'/>");
    SEPAS_CausticRay quick(zero.Get());
    for (int i = 0; i < 10; ++i)
        quick.Update(0.016f);
    // Dividing by a zero life would give infinity or NaN, and isfinite rejects both.
    EXPECT_TRUE(std::isfinite(quick.GetAlpha()));
    EXPECT_TRUE(std::isfinite(quick.GetPosition().x));
}

TEST(MouseRotationEffectTest, FollowKeepsItsAngleWhenLevelAndSwingPushMatchesTheLantern)
{
    SERM_Follow follow(FPoint(100, 100), IRect(), nullptr);
    // From the centre (100, 100) to the mouse the distance is 100 on both axes, hence an angle of
    // 45 degrees.
    follow.MouseMove(IPoint(0, 0));
    follow.Update(0.1f);
    EXPECT_NEAR(PI / 4, follow.GetRotation(), 1e-5f);
    // The mouse is now level with the centre, so there is no vertical distance to compute an angle
    // from and the previous one is kept.
    follow.MouseMove(IPoint(50, 100));
    follow.Update(0.1f);
    EXPECT_NEAR(PI / 4, follow.GetRotation(), 1e-5f);

    Element e("<e force='40'/>");
    SERM_Swing swing(FPoint(0, 0), IRect(0, 0, 40, 100), e.Get());
    swing.OnMouseHover();
    // This move sets the mouse point from which the next one is measured, so the velocity is read
    // after it.
    swing.MouseMove(IPoint(20, 50));
    const float before = swing.GetVelocity();
    swing.MouseMove(IPoint(30, 50)); // e = |0 + 20 - 30| = 10, dx = 10
    // The push is (40 - 10) / 40 * 10 / 15 = 0.5, taken off the velocity at once, without an
    // update.
    EXPECT_FLOAT_EQ(before - (40.0f - 10.0f) / 40.0f * 10.0f / 15.0f, swing.GetVelocity());

    Element self("<e angle='2' angleLimit='30'/>");
    SERM_Swing free(FPoint(), IRect(0, 0, 10, 10), self.Get());
    for (int i = 0; i < 3000; ++i)
    {
        free.Update(0.02f);
        // The bound is the limit of 30 degrees, 0.5236 rad, plus 0.5 of slack, about 1.02 rad to
        // either side, over 60 s of swinging.
        ASSERT_LE(std::fabs(free.GetAngle()), 30 * PI / 180 + 0.5f + 1e-5f);
    }
}

TEST(EasingByNameTest, EveryKeywordNamesItsCurveInAnyCase)
{
    const float ts[] = {0.0f, 0.25f, 0.5f, 1.0f};
    // Walking the table itself covers a newly added keyword without a change here. It cannot
    // notice a keyword paired with the wrong curve, which is what the spot values further down are
    // for.
    for (const Tween::Easing::KeywordEntry& entry : Tween::Easing::KEYWORD_TABLE)
    {
        SCOPED_TRACE(entry.keyword);
        std::string upper = entry.keyword;
        for (char& ch : upper)
            ch = char(std::toupper(ch));
        // These keywords take no parameters, so a null element is enough.
        const Tween::EasingFunction lower = MakeEasing(entry.keyword, nullptr);
        const Tween::EasingFunction capital = MakeEasing(upper, nullptr);
        for (float t : ts)
        {
            EXPECT_EQ(entry.function(t), lower(t)) << t;
            EXPECT_EQ(entry.function(t), capital(t)) << t;
        }
    }
    // Spot values that pin the mapping to the right curve family.
    struct Case
    {
        const char* keyword;
        float t;
        float expected;
    };
    // Worked out: iquad gives 0.25 * 0.25 = 0.0625 and oquad 1 - 0.5 * 0.5 = 0.75. An unknown
    // keyword falls back to linear.
    const Case cases[] = {{"linear", 0.25f, 0.25f}, {"iquad", 0.25f, 0.0625f}, {"oquad", 0.5f, 0.75f},
                          {"icubic", 0.5f, 0.125f}, {"iquart", 0.5f, 0.0625f}, {"iquint", 0.5f, 0.03125f},
                          {"scurve", 0.5f, 1.0f},   {"ccurve", 0.25f, 1.0f},   {"unknown", 0.25f, 0.25f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.keyword);
        EXPECT_NEAR(c.expected, MakeEasing(c.keyword, nullptr)(c.t), 1e-5f);
    }
}

TEST(EasingByNameTest, OscillationAndSplineTakeTheirParametersAndExactNames)
{
    Element plain("<e/>");
    const Tween::EasingFunction osc = MakeEasing("oscillation", plain.Get());
    const float ts[] = {0.0f, 0.25f, 0.5f, 1.0f};
    // One full sine period over t from 0 to 1: the peak is at a quarter, with zeros at the start,
    // the middle and the end.
    const float expected[] = {0.0f, 1.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(expected[i], osc(ts[i]), 1e-5f) << ts[i];
    // Capitals are not recognised for the parameterised curves: linear.
    EXPECT_FLOAT_EQ(0.25f, MakeEasing("Oscillation", plain.Get())(0.25f));

    Element keys("<e><key time='0' value='0'/><key time='0.5' value='1'/><key time='1' value='0'/></e>");
    const Tween::EasingFunction spline = MakeEasing("spline", keys.Get());
    EXPECT_NEAR(0.0f, spline(0.0f), 1e-5f);
    EXPECT_NEAR(1.0f, spline(0.5f), 1e-5f);
    EXPECT_NEAR(0.0f, spline(1.0f), 1e-5f);
    EXPECT_GT(spline(0.25f), 0.0f);
    // Fewer than two keys: the linear curve.
    Element one("<e><key time='0' value='3'/></e>");
    // The lone key holds 3, so a result of 0.25 shows that the key is ignored.
    EXPECT_FLOAT_EQ(0.25f, MakeEasing("spline", one.Get())(0.25f));
}

TEST(EasingByNameTest, LoopModesAndAnimationReaders)
{
    EXPECT_EQ(2, ReadLoopMode("PingPong"));
    EXPECT_EQ(1, ReadLoopMode("forward"));
    // A word that is not a known mode gives 0 and not an error.
    EXPECT_EQ(0, ReadLoopMode("backward"));

    Element rotation("<e/>");
    boost::shared_ptr<RotationAnimation> r = ReadRotationAnimation(rotation.Get());
    // 1.2 s runs past the end of the default animation. It must stop at a full turn and not wrap
    // back to 0.
    for (int i = 0; i < 12; ++i)
        r->Update(0.1f);
    EXPECT_NEAR(2 * PI, r->GetRotation(), 1e-5f);

    Element half("<e initAlpha='0' endAlpha='1' time='0.5'/>");
    // No update runs here: the reader already places the alpha at time 0.5, halfway between its
    // ends.
    EXPECT_NEAR(0.5f, ReadAlphaAnimation(half.Get())->GetAlpha(), 1e-6f);
    Element scale("<e/>");
    EXPECT_EQ(FPoint(0, 0), ReadScaleAnimation(scale.Get())->GetScale());
}

TEST(EasingByNameTest, PathRunsItsSegmentsForwardAndInPingPong)
{
    // A segment at exactly its end is not finished yet; the next update passes on what is left.
    auto run = [](PathAnimation& path, int steps) {
        std::vector<FPoint> seen;
        for (int i = 0; i < steps; ++i)
        {
            path.Update(0.4f);
            // Rounding to whole points removes the small float errors of repeated 0.4 s steps, so
            // the lists can be compared exactly.
            const IPoint p = path.GetPosition().Rounded();
            seen.push_back(FPoint(float(p.x), float(p.y)));
        }
        return seen;
    };
    Element forward("<e initX='0' initY='0' endX='10' endY='0' loop='forward'>"
                    "<key x='10' y='10'/><key x='0' y='10'/></e>");
    boost::shared_ptr<PathAnimation> path = ReadPathAnimation(forward.Get());
    // Each segment covers 10 units in one second, so a step is 4 units. Step 3 stands at 1.2 s:
    // the first segment takes 1 s and the remaining 0.2 s go 2 units into the second, giving (10,
    // 2).
    const std::vector<FPoint> expectedForward = {FPoint(4, 0),   FPoint(8, 0),  FPoint(10, 2), FPoint(10, 6),
                                                 FPoint(10, 10), FPoint(10, 10), FPoint(6, 10), FPoint(2, 10),
                                                 FPoint(10, 10), FPoint(4, 0)};
    // Step 9 ends the pass: every segment is restarted in order, the last one writes its start.
    EXPECT_EQ(expectedForward, run(*path, 10));

    Element pingpong("<e initX='0' initY='0' endX='10' endY='0' loop='pingpong'><key x='10' y='10'/></e>");
    boost::shared_ptr<PathAnimation> back = ReadPathAnimation(pingpong.Get());
    // The way back retraces the corner too: from (10, 2) the last step goes 2 units to (10, 0) and
    // 2 more to (8, 0).
    const std::vector<FPoint> expectedBack = {FPoint(4, 0),   FPoint(8, 0),  FPoint(10, 2), FPoint(10, 6),
                                              FPoint(10, 10), FPoint(10, 10), FPoint(10, 6), FPoint(10, 2),
                                              FPoint(8, 0)};
    EXPECT_EQ(expectedBack, run(*back, 9));

    Element once("<e endX='10'/>");
    boost::shared_ptr<PathAnimation> single = ReadPathAnimation(once.Get());
    // Without a loop mode 2 s of updates pass the single segment, and the path stays at its end.
    run(*single, 5);
    EXPECT_TRUE(single->IsFinished());
    EXPECT_EQ(FPoint(10, 0), single->GetPosition());
}

typedef boost::shared_ptr<Tween::Tween<float>> FloatTweenPtr;

TEST(TweenGroupTest, ParallelMembersLeaveWhenFinishedAndTheGroupAfterTheLast)
{
    float a = 0, b = 0;
    Tween::TweenGroup group(true);
    FloatTweenPtr first(new Tween::Tween<float>(&a, 1.0f, Tween::Easing::linear, 0.0f, 1.0f));
    FloatTweenPtr second(new Tween::Tween<float>(&b, 1.0f, Tween::Easing::linear, 0.0f, 2.0f));
    group.Add(first);
    group.Add(second);
    // Adding a member again, at the back or at the front, changes nothing, so the count stays 2.
    group.Add(first);
    group.AddFront(second);
    EXPECT_EQ(2u, group.GetMemberCount());
    // A tween exactly at its end is still a member. The first reaches 1 s in the second update and
    // leaves in the third; the second reaches 2 s in the fourth and leaves in the fifth, which
    // also finishes the group.
    const size_t membersAfter[] = {2, 2, 1, 1, 0};
    for (int step = 0; step < 5; ++step)
    {
        SCOPED_TRACE(step);
        group.Update(0.5f);
        EXPECT_EQ(membersAfter[step], group.GetMemberCount());
        EXPECT_EQ(step == 4, group.IsFinished());
        EXPECT_EQ(step != 4, group.IsRunning());
    }
    EXPECT_EQ(1.0f, b);
}

TEST(TweenGroupTest, SequentialPassesTheLeftoverToTheNextMember)
{
    float a = 0, b = 0, c = 0;
    Tween::TweenGroup group(true);
    group.SetSequential(true);
    group.Add(FloatTweenPtr(new Tween::Tween<float>(&a, 1.0f, Tween::Easing::linear, 0.0f, 1.0f)));
    group.Add(FloatTweenPtr(new Tween::Tween<float>(&b, 1.0f, Tween::Easing::linear, 0.0f, 1.0f)));
    group.Add(FloatTweenPtr(new Tween::Tween<float>(&c, 1.0f, Tween::Easing::linear, 0.0f, 1.0f)));
    EXPECT_EQ(1.0f, group.Update(2.5f));
    EXPECT_EQ(1.0f, a);
    EXPECT_EQ(1.0f, b); // exactly at its end, not yet finished
    EXPECT_EQ(0.0f, c);
    // The first tween has left. The second stands at its end and the third still waits behind it.
    EXPECT_EQ(2u, group.GetMemberCount());
    EXPECT_TRUE(group.IsRunning());
}

TEST(TweenGroupTest, EmptyStoppedAndRestartedGroups)
{
    // An empty group uses no time and does not report itself finished, so waiting for its end
    // would not work.
    Tween::TweenGroup empty(true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(0.0f, empty.Update(1.0f));
    EXPECT_FALSE(empty.IsFinished());

    float a = 0;
    Tween::TweenGroup group(true);
    group.Add(FloatTweenPtr(new Tween::Tween<float>(&a, 1.0f, Tween::Easing::linear, 0.0f, 1.0f)));
    // A stopped group neither moves its members nor returns leftover time until Resume.
    group.Stop();
    EXPECT_EQ(0.0f, group.Update(0.5f));
    EXPECT_EQ(0.0f, a);
    group.Resume();
    group.Update(2.0f);
    EXPECT_TRUE(group.IsFinished());
    // Restart clears the finished state, and a further half second must not bring it back.
    group.Restart();
    EXPECT_TRUE(group.IsRunning());
    EXPECT_EQ(0.0f, group.Update(0.5f));
    EXPECT_TRUE(group.IsRunning());
    EXPECT_FALSE(group.IsFinished());
}
} // namespace
