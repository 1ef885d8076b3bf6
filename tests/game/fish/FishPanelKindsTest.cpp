/*
 * Checks three kinds of panel shown around a fish: the satiety bar, the particle effect and the
 * star trace. Each test builds its panel on the kit's source point, shows it and moves it on by
 * calling UpdateOnFish itself, with no manager in between. Results are read from the panel, the
 * recording device and the sample log. The two particle tests first load their effects into the
 * shared EffectLibrary, which TearDown empties again.
 */
#include "game/fish/FishPanelKinds.h"

#include "FishPanelTestKit.h"
#include "effects/EffectLibrary.h"
#include "support/TempDir.h"

#include <tinyxml.h>

using namespace FishPanelTest;

namespace
{
class FishPanelKindsTest : public Fixture
{
  protected:
    void TearDown() override
    {
        // The library is a singleton that outlives the test, so effects left in it would still be
        // there for the next one. It is emptied while the base fixture is still up.
        EffectLibrary::Instance().Clear();
        Fixture::TearDown();
    }

    // Star effects whose particles live a second and are emitted until finished.
    void LoadStarEffects()
    {
        // With lifeVar 0 the lifetimes do not vary, so the loops that wait for particles to die
        // can have a fixed bound.
        const std::string xml = R"(<Effects version="2">
  <Effect name="StarTraceRight"><ParticleSystem name="r" numOfParticles="4" lifeInit="1" lifeVar="0"/></Effect>
  <Effect name="StarTraceLeft"><ParticleSystem name="l" numOfParticles="4" lifeInit="1" lifeVar="0"/></Effect>
  <Effect name="HeartsLeft"><ParticleSystem name="h" numOfParticles="4" lifeInit="1" lifeVar="0"/></Effect>
  <Effect name="Hearts"><ParticleSystem name="h" numOfParticles="4" lifeInit="1" lifeVar="0"/></Effect>
</Effects>)";
        ASSERT_TRUE(EffectLibrary::Instance().LoadXml(dir.Write("effects.xml", xml), "Common"));
    }

    TestSupport::TempDir dir;
};

TEST_F(FishPanelKindsTest, SatietyColoursRunRedYellowGreenWithTruncatedSteps)
{
    const struct
    {
        float value;
        Color expected;
    } cases[] = {
        {-1.0f, Color(255, 0, 0, 255)},   {0.0f, Color(255, 0, 0, 255)},     {0.125f, Color(255, 127, 0, 255)},
        {0.25f, Color(255, 255, 0, 255)}, {0.375f, Color(128, 222, 4, 255)}, {0.5f, Color(0, 189, 9, 255)},
        {0.9f, Color(0, 189, 9, 255)},    {3.0f, Color(0, 189, 9, 255)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        const Color got = SatietyProgressBar::ColorForSatiety(c.value);
        EXPECT_EQ(c.expected.red, got.red);
        EXPECT_EQ(c.expected.green, got.green);
        EXPECT_EQ(c.expected.blue, got.blue);
        EXPECT_EQ(c.expected.alpha, got.alpha);
    }
}

TEST_F(FishPanelKindsTest, SatietyBarFollowsTheValueAndWaitsWithoutTheBar)
{
    AddTexture("BarBottom", 80, 12);
    AddTexture("BarProgress", 80, 10);
    const TiXmlElement* element = Parse(R"(<satietyProgressBar><bottom textureId="BarBottom"/>
        <progress textureId="BarProgress" w1="4" w2="72" w3="4"/></satietyProgressBar>)");
    SatietyProgressBar bar(source->point, element, 0.125f, math::Vector3(0, 40, 0), false, "Goldie", 0.3f, 0.5f, 1.0f);
    bar.UpdateOnFish(DT, source->point);
    EXPECT_EQ(127, bar.GetBarColor().green);
    bar.SetSatiety(0.8f);
    // 40 updates are 0.625 s, about twice the easing time. The target 0.8 lies past 0.5, where
    // green has settled at 189.
    for (int i = 0; i < 40; ++i)
        bar.UpdateOnFish(DT, source->point);
    EXPECT_EQ(189, bar.GetBarColor().green) << "eased up within 0.3 s";

    bar.ShowWithBar(0.0f, false);
    EXPECT_FALSE(bar.IsBarVisible());
    EXPECT_EQ(FishPanel::STATE_WAITING, bar.GetState()) << "the label alone waits 0.7 s";
    // 44 updates make 0.6875 s, just short of the 0.7 s wait; the two that follow reach 0.719 s
    // and pass it.
    for (int i = 0; i < 44; ++i)
        bar.UpdateOnFish(DT, source->point);
    EXPECT_EQ(FishPanel::STATE_WAITING, bar.GetState());
    bar.UpdateOnFish(DT, source->point);
    bar.UpdateOnFish(DT, source->point);
    EXPECT_EQ(FishPanel::STATE_APPEARING, bar.GetState());

    SatietyProgressBar other(source->point, element, 0.5f, math::Vector3(), false, "Finn", 0.3f, 0.5f, 1.0f);
    other.ShowWithBar(0.0f, true);
    EXPECT_TRUE(other.IsBarVisible());
    EXPECT_EQ(FishPanel::STATE_APPEARING, other.GetState());
    // Drawn with the fish: the label and the bar under the panel's transform.
    for (int i = 0; i < 40; ++i)
        other.UpdateOnFish(DT, source->point);
    device.ClearRecord();
    other.Draw();
    EXPECT_GT(device.Draws().size(), 0u);
    EXPECT_EQ(0, device.UnbalancedPops());
    EXPECT_EQ(1, other.DrawsWithFish());
}

TEST_F(FishPanelKindsTest, HeartsWithASidePlayTheirSoundEachTimeTheyAreShown)
{
    LoadStarEffects();
    Fish2DParticleEffect hearts(source->point, "HeartsLeft", false, math::Vector3(), true, 0.5f, 0.5f,
                                "REMOVE_CONDITION_NEVER");
    // A second Show of a panel already shown still logs a sample. The plain Hearts below log none,
    // so three calls leave two lines.
    hearts.Show(0.0f);
    hearts.Show(0.0f);
    Fish2DParticleEffect plain(source->point, "Hearts", false, math::Vector3(), true, 0.5f, 0.5f,
                               "REMOVE_CONDITION_NEVER");
    plain.Show(0.0f);
    EXPECT_EQ((WidgetTest::Lines{"FishHearts", "FishHearts"}), samples);
    EXPECT_FALSE(hearts.IsFinished());
    // Emission has to be ended first, or new particles would keep the effect alive. The 200
    // updates, about 3.1 s, only cap the wait for particles that live 1 s.
    hearts.FinishEffect();
    for (int i = 0; i < 200 && !hearts.IsFinished(); ++i)
        hearts.UpdateOnFish(DT, source->point);
    EXPECT_TRUE(hearts.IsEffectFinished()) << "its particles died out";
}

TEST_F(FishPanelKindsTest, StarTraceAddsAnEffectPerShowAndLetsThemAllDieAfterHide)
{
    LoadStarEffects();
    StarTrace trace(source->point, "StarTraceRight", "StarTraceLeft", 1.0f, 1.0f, 0.0f, 0.0f);
    trace.Show(0.0f);
    trace.UpdateOnFish(0.1f, source->point);
    trace.SetDirection(-1.0f);
    // The direction is switched between shows, and the trace keeps the effects it already has:
    // three shows, each followed by an update, leave three effects.
    trace.Show(5.0f);
    trace.UpdateOnFish(0.1f, source->point);
    trace.Show(0.0f);
    trace.UpdateOnFish(0.1f, source->point);
    ASSERT_EQ(3u, trace.GetEffects().size());
    EXPECT_EQ(FishPanel::STATE_SHOWN, trace.GetState()) << "the delay is ignored";
    device.ClearRecord();
    trace.Draw();
    trace.Hide();
    // Hide does not empty the list at once: effects leave it as their particles die. 300 updates,
    // about 4.7 s, cap the wait.
    for (int i = 0; i < 300 && !trace.GetEffects().empty(); ++i)
        trace.UpdateOnFish(DT, source->point);
    EXPECT_TRUE(trace.GetEffects().empty());
    EXPECT_TRUE(trace.IsFinished());
}
} // namespace
