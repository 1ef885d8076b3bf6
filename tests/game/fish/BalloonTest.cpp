/*
 * Feeds speech and think balloons one fish point per frame and checks how they turn, stay on
 * screen, time their click hint and create their pointer strip. Speech builds a balloon that is
 * already shown, Point supplies the position and heading for each UpdateOnFish call, and the
 * getters expose the resulting state. Drawing is checked through the recording device, whose draws
 * LowerLeft searches. The count of hints lives in info, so it outlasts a single balloon and has to
 * be set before the message that reads it.
 */
#include "Core/Message.h"
#include "FishPanelTestKit.h"
#include "game/fish/Balloons.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"

#include <algorithm>

using namespace FishPanelTest;

namespace
{
class BalloonTest : public Fixture
{
  protected:
    std::unique_ptr<SpeechBalloon> Speech(const FishPanelPoint& point, const std::string& picture = "Picture")
    {
        std::unique_ptr<SpeechBalloon> balloon(new SpeechBalloon(point, source->balloonShift, math::Matrix4(),
                                                                 "CONTENT_TYPE_PICTURE", picture, -1.0f, FPoint(),
                                                                 "REMOVE_CONDITION_NEVER"));
        balloon->Show(0.0f);
        return balloon;
    }

    // The lower left corner of the first drawing of a texture.
    FPoint LowerLeft(const std::string& texture) const
    {
        // Draws are matched by texture pointer, so the name has to resolve to the same object the
        // balloon draws with.
        Render::Texture* wanted = Core::ResourceRegistry::Instance().GetTexture(texture, true);
        // The earliest match wins, so a caller that wants the current frame clears the record
        // before drawing.
        for (const auto& draw : device.Draws())
        {
            if (draw.texture != wanted || draw.vertices.empty())
                continue;
            FPoint corner(draw.vertices[0].x, draw.vertices[0].y);
            // Taking the minimum on each axis makes the result independent of the order in which
            // the quad's vertices were written.
            for (const Render::Vertex& v : draw.vertices)
                corner = FPoint(std::min(corner.x, v.x), std::min(corner.y, v.y));
            return corner;
        }
        // ADD_FAILURE does not leave the function, so a default point still has to be returned and
        // the caller's comparisons go on with it.
        ADD_FAILURE() << texture << " was not drawn";
        return FPoint();
    }

    static FishPanelPoint Point(float x, float dx, float dz = 0.0f)
    {
        return FishPanelPoint{math::Vector3(x, 384.0f, 0.0f), math::Vector3(dx, 0.0f, dz)};
    }
};

TEST_F(BalloonTest, SideFollowsTheFishOnScreenOverTheSwitchTimeAndIgnoresWiggles)
{
    auto balloon = Speech(Point(512, -1));
    // A new balloon starts settled on the side of its first heading: progress is already 1, with
    // no switch running.
    EXPECT_EQ(1, balloon->GetSide());
    EXPECT_FLOAT_EQ(1.0f, balloon->GetSideProgress());
    // A 100 px picture under a 30 px pointer: 100 / 60 s.
    const float switchTime = 100.0f / 60.0f;
    EXPECT_FLOAT_EQ(switchTime, balloon->GetSideSwitchTime());

    float t = 0.0f;
    balloon->UpdateOnFish(DT, Point(512, 1));
    t += DT;
    // The side flips on the first update with the new heading; only the progress takes the switch
    // time to follow, here from 1 down to 0.
    EXPECT_EQ(0, balloon->GetSide());
    for (; t < switchTime / 2.0f; t += DT)
        balloon->UpdateOnFish(DT, Point(512, 1));
    EXPECT_NEAR(0.5f, balloon->GetSideProgress(), 2 * DT / switchTime);
    // Runs past the full switch time, so an exact 0 also shows that progress stops at its end.
    for (; t < switchTime + DT; t += DT)
        balloon->UpdateOnFish(DT, Point(512, 1));
    EXPECT_FLOAT_EQ(0.0f, balloon->GetSideProgress());

    // A heading that moves the screen point by 0.2 px or less never switches.
    for (int i = 0; i < 100; ++i)
        balloon->UpdateOnFish(DT, Point(512, -0.15f, 1.0f));
    EXPECT_EQ(0, balloon->GetSide());
    balloon->UpdateOnFish(DT, Point(512, -0.5f, 1.0f));
    EXPECT_EQ(1, balloon->GetSide());
    // The think balloon: the same rule over 1 s.
    ThinkBalloonByTexture cloud("Tiny", Point(512, 1), source->balloonShift, -1.0f, "REMOVE_CONDITION_NEVER");
    EXPECT_EQ(0, cloud.GetSide());
    // Half of the 1 s switch in 32 frames means DT is 1/64 s; another DT needs another count here.
    for (int i = 0; i < 32; ++i)
        cloud.UpdateOnFish(DT, Point(512, -1));
    EXPECT_EQ(1, cloud.GetSide());
    EXPECT_NEAR(0.5f, cloud.GetSideProgress(), 1e-4f);
}

TEST_F(BalloonTest, EdgeCorrectionPushesBackInsideAndNeverOutward)
{
    bool leftCorrected = false, rightCorrected = false;
    // The range is symmetrical about 512. Steps of 16 land exactly on 200 and 824, which both fall
    // in the middle branch and must need no correction.
    for (float x = -200.0f; x <= 1224.0f; x += 16.0f)
    {
        for (float dx : {-1.0f, 1.0f})
        {
            SCOPED_TRACE(std::to_string(x) + " heading " + std::to_string(dx));
            auto speech = Speech(Point(x, dx));
            ThinkBalloonByTexture cloud("Tiny", Point(x, dx), source->balloonShift, -1.0f, "REMOVE_CONDITION_NEVER");
            cloud.Show(0.0f);
            // 150 frames are about 2.3 s, longer than either balloon's side switch.
            for (int i = 0; i < 150; ++i)
            {
                speech->UpdateOnFish(DT, Point(x, dx));
                cloud.UpdateOnFish(DT, Point(x, dx));
            }
            for (float correction : {speech->GetEdgeCorrection(), cloud.GetEdgeCorrection()})
            {
                // A positive correction moves the balloon right. Zero is accepted near an edge,
                // because not every position and heading there needs a push.
                if (x < 200.0f)
                {
                    EXPECT_GE(correction, 0.0f);
                    leftCorrected = leftCorrected || correction > 0.0f;
                }
                else if (x > 824.0f)
                {
                    EXPECT_LE(correction, 0.0f);
                    rightCorrected = rightCorrected || correction < 0.0f;
                }
                else
                {
                    EXPECT_FLOAT_EQ(0.0f, correction);
                }
            }
        }
    }
    // Without these two flags, a correction that stayed at zero everywhere would pass the loop.
    EXPECT_TRUE(leftCorrected);
    EXPECT_TRUE(rightCorrected);
}

TEST_F(BalloonTest, NarrowContentIsCentredOverThePointer)
{
    auto balloon = Speech(Point(512, 1), "Tiny");
    EXPECT_FLOAT_EQ(30.0f, balloon->GetContentSize().x);
    EXPECT_FLOAT_EQ(10.0f, balloon->GetContentOffset().x);
    EXPECT_FLOAT_EQ(12.0f, balloon->GetContentSize().y);
    // Compares the whole list, so showing the balloon must play this sample exactly once and
    // nothing else.
    EXPECT_EQ((WidgetTest::Lines{"FishBullon"}), samples);
}

TEST_F(BalloonTest, ClickHintWaitsFiveSecondsForTheFirstTwoHintsThenTen)
{
    // The stored count stops growing at 2: 1 becomes 2 with a 5 s wait, while 2 and 7 stay as they
    // are and wait 10 s.
    const struct
    {
        int count;
        float wait;
        int stored;
    } cases[] = {{0, 5.0f, 1}, {1, 5.0f, 2}, {2, 10.0f, 2}, {7, 10.0f, 7}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        info->setLocalInt("countNextClick", c.count);
        auto balloon = Speech(Point(512, 1));
        balloon->AcceptMessage(Message("AddNextClick"));
        EXPECT_TRUE(balloon->IsHintOn());
        // The wait is held as a negative timer that counts up to zero.
        EXPECT_FLOAT_EQ(-c.wait, balloon->GetHintTimer());
        EXPECT_EQ(c.stored, info->getLocalInt("countNextClick", -1));
        float t = 0.0f;
        for (; balloon->GetHintTimer() < 0.0f; t += DT)
            balloon->UpdateOnFish(DT, Point(512, 1));
        EXPECT_NEAR(c.wait, t, 2 * DT);
        // Fades in within 0.2 s, then counts seconds for the pulse.
        float fade = 0.0f;
        // The timer covers 0 to 1 in 0.2 s, five times real time, and from 1 on it advances by
        // plain seconds.
        for (; balloon->GetHintTimer() < 1.0f; fade += DT)
            balloon->UpdateOnFish(DT, Point(512, 1));
        EXPECT_NEAR(0.2f, fade, 2 * DT);
        const float before = balloon->GetHintTimer();
        balloon->UpdateOnFish(0.5f, Point(512, 1));
        EXPECT_NEAR(before + 0.5f, balloon->GetHintTimer(), 1e-4f);
        device.ClearRecord();
        balloon->Draw();
        EXPECT_EQ(0, device.UnbalancedPops());
        // The hint sits on the body's lower right corner, 12 units out on both sides.
        const FPoint body = LowerLeft("SpeakingBalloonBody"), hint = LowerLeft("NextClickMouse");
        // With the 100 px picture, the hint starts 88 to the right of the body's corner and 12
        // below it.
        EXPECT_FLOAT_EQ(body.x + balloon->GetContentSize().x - 12.0f, hint.x);
        EXPECT_FLOAT_EQ(body.y - 12.0f, hint.y);
    }
}

TEST_F(BalloonTest, ScreensaverTakesNoHintTexturesAndNeverShowsTheHint)
{
    TestSupport::LogCapture log;
    info->SetScreensaver(true);
    auto balloon = Speech(Point(512, 1));
    balloon->AcceptMessage(Message("AddNextClick"));
    // 400 frames are 6.25 s, enough to pass the 5 s wait.
    for (int i = 0; i < 400; ++i)
        balloon->UpdateOnFish(DT, Point(512, 1));
    ASSERT_GT(balloon->GetHintTimer(), 0.0f);
    balloon->Draw();
    // Drawing itself puts the timer back to the start of the wait, which is why it was asserted
    // positive just before.
    EXPECT_FLOAT_EQ(-5.0f, balloon->GetHintTimer());
    EXPECT_TRUE(log.Contains("Texture draw: try to draw _nextClickButton in Screensaver"));
}

TEST_F(BalloonTest, PointerStripIsCreatedOnceAndDeletedWithTheBalloon)
{
    {
        auto balloon = Speech(Point(512, 1));
        // The heading reverses every 100 frames, about 1.56 s, just short of the 1.67 s switch, so
        // the balloon keeps being turned back before a switch completes.
        for (int i = 0; i < 1000; ++i)
            balloon->UpdateOnFish(DT, Point(512, i % 200 < 100 ? 1.0f : -1.0f));
        EXPECT_EQ(1u, device.Count("CreateRenderTarget"));
    }
    // The recording device makes no target, so there is nothing to delete; the GL test counts both.
    EXPECT_EQ(0u, device.Count("DeleteRenderTarget"));
}
} // namespace
