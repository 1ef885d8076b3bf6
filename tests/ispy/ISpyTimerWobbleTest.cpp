#include "ISpyTestKit.h"
#include "effects/Sprite2D.h"
#include "ispy/ISpyTimer.h"
#include "render/DrawFunctions.h"

#include <cmath>

namespace
{
// The timer's sprites on the recording device, every texture of them registered.
class TimerSpritesTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        for (const char* name : {"ISpyTimerBack", "ISpyTimerRing", "ISpyTimerEmpty", "ISpyTimerStroke",
                                 "ISpyTimerRingDiver", "ISpyTimerFill"})
            AddTexture(name, 96, 96);
        AddTexture("ISpyTimerAqua", 80, 60);
        AddTexture("ISpyBubblesLeft", 40, 64);
        AddTexture("ISpyBubblesRight", 40, 64);
    }

    static std::vector<std::string> Textures(const ISpyTimer& timer)
    {
        std::vector<std::string> names;
        for (const boost::shared_ptr<Sprite2D>& sprite : timer.sprites)
            names.push_back(sprite->GetChildren().empty() ? sprite->GetTextureName()
                                                          : "pivot:" + sprite->GetChildren()[0]->GetTextureName());
        return names;
    }
};

TEST_F(TimerSpritesTest, EachModeBuildsItsSprites)
{
    ISpyTimer timer(0, FPoint(62.0f, 0.0f));
    timer.Reset(300, 0, true);
    EXPECT_EQ((std::vector<std::string>{"ISpyTimerBack", "ISpyTimerRing", "pivot:ISpyTimerAqua", "ISpyTimerEmpty"}),
              Textures(timer));
    ASSERT_TRUE(timer.pivot);
    // The water's top-left corner stands at the timer's position; the pivot 10 px right of and
    // above the water's centre.
    EXPECT_EQ(FPoint(62.0f + 40.0f + 10.0f, 30.0f - 10.0f), timer.pivot->position);
    EXPECT_TRUE(timer.fillTexture && timer.strokeTexture);

    timer.Reset(300, 2, false);
    EXPECT_EQ((std::vector<std::string>{"ISpyTimerBack", "ISpyTimerRingDiver", "ISpyBubblesLeft", "ISpyBubblesRight"}),
              Textures(timer));
    EXPECT_EQ(FPoint(73.0f, 0.0f), timer.sprites[1]->position);
    EXPECT_EQ(FPoint(790.0f, 11.0f), timer.sprites[3]->position);
    EXPECT_FALSE(timer.pivot);
    EXPECT_FALSE(timer.fillTexture);
    // Both kinds draw without leaving a colour scope open.
    timer.Draw();
    EXPECT_EQ(0u, Render::GetColorStackDepth());
}

TEST_F(TimerSpritesTest, ABubbleBurstNearTheStartOrEndWobblesTheWater)
{
    ISpyTimer timer(0, FPoint(62.0f, 0.0f));
    timer.Reset(100, 0, true);
    // The reset's own update counts the burst down to 0.1; the first burst comes with f near 1.
    EXPECT_EQ(0, timer.state);
    timer.Update(0.1f);
    EXPECT_EQ(0, timer.state);
    timer.Update(0.01f);
    EXPECT_EQ(1, timer.state);
    struct Step
    {
        float dt;
        int state;
        float scale; // < 0: not checked
        float angleDegrees;
    } steps[] = {
        // Wind-up: half a second, then the wobble, which takes the rest of that frame's time.
        {0.25f, 1, -1.0f, 0.0f},
        {0.25f, 1, -1.0f, 0.0f},
        {0.01f, 2, -1.0f, 0.0f},
        // Inside 0.9 s: the swell and the 5-degree swing.
        {0.19f, 2, 1.0f + 0.06f * std::sin(3.14f * ease(0.2f, 0.0f, 0.25f)), std::sin(20.0f * 0.2f) * 5.0f},
        {0.5f, 2, 1.0f + 0.06f * std::sin(3.14f * ease(0.7f, 0.0f, 0.25f)), std::sin(20.0f * 0.7f) * 5.0f},
        // After 0.9 s it settles; at 1.0 s it is over.
        {0.25f, 2, -1.0f, 0.0f},
        {0.06f, 0, -1.0f, 0.0f},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "dt " << step.dt << " wobble " << timer.wobbleTime);
        timer.Update(step.dt);
        EXPECT_EQ(step.state, timer.state);
        if (step.scale > 0.0f && step.state == 2)
        {
            EXPECT_NEAR(step.scale, timer.wobbleScale, 1e-5);
            EXPECT_NEAR(step.scale, timer.pivot->scaleX, 1e-5);
            EXPECT_NEAR(step.angleDegrees * 3.1415927f / 180.0f, timer.wobbleAngle, 1e-5);
        }
    }
    EXPECT_FLOAT_EQ(0.0f, timer.wobbleTime);
    // In the middle of the time a burst leaves the water still; without water nothing wobbles.
    timer.remaining = 50.0f;
    timer.bubbleCountdown = 0.0f;
    timer.Update(0.01f);
    EXPECT_EQ(0, timer.state);
    timer.Reset(100, 0, false);
    timer.Update(0.2f);
    EXPECT_EQ(0, timer.state);
}
} // namespace
