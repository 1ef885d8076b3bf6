#include "ISpyTestKit.h"
#include "audio/AudioManagerInterface.h"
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
// The samples the timer plays, with their volume and the fraction of time left when they played.
class TimerSoundsTest : public TimerSpritesTest
{
  protected:
    struct Recorder final : MM::AudioManagerInterface
    {
        struct Play
        {
            std::string name;
            float volume;
            float fraction;
        };
        int PlaySample(const std::string& name, bool, float volume, float, bool) override
        {
            plays.push_back(Play{name, volume, timer ? timer->GetRemainingFraction() : 0.0f});
            return static_cast<int>(plays.size()) - 1;
        }
        void SetSampleVolume(int, float) override {}
        void SetSamplePan(int, float) override {}
        void FadeSample(int, float, float) override {}
        void LoadSample(const std::string&) override {}
        void UnloadSample(const std::string&) override {}
        int Count(const std::string& name) const
        {
            int n = 0;
            for (const Play& play : plays)
                n += play.name == name;
            return n;
        }
        std::vector<Play> plays;
        const ISpyTimer* timer = nullptr;
    };

    void SetUp() override
    {
        TimerSpritesTest::SetUp();
        ISpyTimer::SetAudio(&audio);
    }
    void TearDown() override
    {
        ISpyTimer::SetAudio(nullptr);
        TimerSpritesTest::TearDown();
    }
    Recorder audio;
};

TEST_F(TimerSoundsTest, TheWarningPlaysOnceWhenATenthOfTheTimeIsLeft)
{
    for (int mode : {0, 1, 2, 3})
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        ISpyTimer timer(0, FPoint(62.0f, 0.0f));
        timer.Reset(600, mode, false);
        audio.plays.clear();
        timer.remaining = 60.0f;
        timer.Update(0.5f);
        EXPECT_EQ(0, audio.Count("ispy_time_is_out"));
        for (int i = 0; i < 10; ++i)
            timer.Update(0.5f);
        // The gold-rush and diver clocks give no warning.
        EXPECT_EQ(mode == 2 || mode == 3 ? 0 : 1, audio.Count("ispy_time_is_out"));
        if (mode != 2 && mode != 3)
        {
            EXPECT_FLOAT_EQ(1.0f, audio.plays.front().volume);
            // A new level warns again.
            timer.Reset(600, mode, false);
            timer.remaining = 30.0f;
            timer.Update(0.1f);
            EXPECT_EQ(2, audio.Count("ispy_time_is_out"));
        }
    }
}

TEST_F(TimerSoundsTest, TheShineComesSoonerAndLouderAsTheTimeRunsOut)
{
    struct Case
    {
        float remaining;    // of 600 s
        float firstAfter;   // seconds until the first shine
        float volumeAtStart; // the volume for the fraction at the start
    } cases[] = {
        // Just below 58.8 s: a countdown of 40 f, almost 3.92 s, at about 0.255.
        {58.79f, 40.0f * 58.79f / 600.0f, (0.2f - 58.79f / 600.0f) / 0.4f},
        // With 6 s left the countdown is its least, 1 s, and the volume 0.475.
        {6.0f, 1.0f, 0.475f},
        {30.0f, 2.0f, 0.375f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "remaining " << c.remaining);
        ISpyTimer timer(0, FPoint(62.0f, 0.0f));
        audio.timer = &timer;
        timer.Reset(600, 0, false);
        timer.remaining = c.remaining;
        audio.plays.clear();
        const float dt = 0.01f;
        float elapsed = 0.0f;
        while (audio.Count("ispy_time_shine") == 0 && elapsed < 10.0f)
        {
            timer.Update(dt);
            elapsed += dt;
        }
        ASSERT_EQ(1, audio.Count("ispy_time_shine"));
        EXPECT_NEAR(c.firstAfter, elapsed, 2.5f * dt);
        const Recorder::Play& shine = audio.plays.back();
        // The volume follows the fraction of the frame it plays in.
        EXPECT_NEAR(std::min(0.5f, std::max(0.05f, (0.2f - shine.fraction) / 0.4f)), shine.volume, 1e-3);
        EXPECT_NEAR(c.volumeAtStart, shine.volume, 0.02f);
        // The shine flashes at 0.2 and fades by half its strength a second.
        EXPECT_NEAR(0.2f - 0.5f * dt, timer.shineAlpha, 1e-5);
        timer.Update(0.1f);
        EXPECT_NEAR(0.2f - 0.5f * (dt + 0.1f), timer.shineAlpha, 1e-5);
        audio.timer = nullptr;
    }
    // At 58.8 s and above there is no shine.
    ISpyTimer timer(0, FPoint(62.0f, 0.0f));
    timer.Reset(600, 0, false);
    timer.remaining = 58.9f + 5.0f;
    audio.plays.clear();
    for (int i = 0; i < 500; ++i)
        timer.Update(0.01f);
    EXPECT_EQ(0, audio.Count("ispy_time_shine"));
    EXPECT_FLOAT_EQ(0.0f, timer.shineAlpha);
}

TEST_F(TimerSoundsTest, RelaxedPlayersKeepFifteenPercentExceptInDiverLevels)
{
    info->setLocalBool("OptionsRelax", true);
    for (int mode : {0, 2, 3})
    {
        SCOPED_TRACE(testing::Message() << "mode " << mode);
        ISpyTimer timer(0, FPoint(62.0f, 0.0f));
        timer.Reset(100, mode, false);
        timer.remaining = 16.0f;
        for (int i = 0; i < 30; ++i)
            timer.Update(1.0f);
        if (mode == 3)
        {
            EXPECT_FALSE(timer.HasTimeLeft());
            EXPECT_FLOAT_EQ(0.0f, timer.remaining);
        }
        else
        {
            EXPECT_TRUE(timer.HasTimeLeft());
            EXPECT_FLOAT_EQ(15.0f, timer.remaining);
        }
    }
    // Without the option the time runs out.
    info->setLocalBool("OptionsRelax", false);
    ISpyTimer timer(0, FPoint(62.0f, 0.0f));
    timer.Reset(100, 0, false);
    timer.remaining = 16.0f;
    for (int i = 0; i < 30; ++i)
        timer.Update(1.0f);
    EXPECT_FALSE(timer.HasTimeLeft());
}
} // namespace
