/*
 * Steps the scene's labels through their animations with chosen time steps and compares widths,
 * alphas, speeds and states with worked-out values. The labels are mostly built on their own, and
 * the field is used just where a tutorial focus or a message has to reach them. Textures come from
 * the global resource registry, which the fixture fills with blank ones of known size and empties
 * again after each test.
 */
#include "ispy/ISpyLabels.h"

#include "ISpySceneTestKit.h"
#include "ispy/ISpyBonusLevelEff.h"
#include "platform/Random.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

namespace ISpySceneTest
{
namespace
{
class LabelsTest : public SceneTest
{
  protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        // Sizes rest on this texture: a stripe's scale is its width divided by 50.
        Register("ISpyTextStripe", 50, 12);
    }
    void TearDown() override
    {
        // The registry outlives the test, so its textures have to be removed here or the next test
        // would find them.
        Core::ResourceRegistry::Instance().Clear();
        SceneTest::TearDown();
    }
    // The registry keeps the texture alive after the local pointer is gone. The returned raw
    // pointer is therefore good until TearDown clears the registry.
    static Render::Texture* Register(const std::string& id, int width, int height)
    {
        auto texture = boost::make_shared<Render::Texture>(width, height, uint8_t(255));
        texture->SetName(id);
        Core::ResourceRegistry::Instance().RegisterTexture(id, texture, id, "labels");
        return texture.get();
    }
};

TEST_F(LabelsTest, StripeFitsItsTextAndStrikesInOneSecond)
{
    ISpyStringStripe stripe(8.0f, 20.0f, 0.0f, 1);
    EXPECT_EQ(FPoint(-25.0f, 7.0f), stripe.position);
    stripe.FitToText("ten bytes!");
    // Ten bytes at 8 each plus 20 make 100, twice the texture's 50, hence the scale of 2. An empty
    // text keeps just the 20.
    EXPECT_FLOAT_EQ(100.0f, stripe.GetWidth());
    EXPECT_FLOAT_EQ(2.0f, stripe.scale);
    stripe.FitToText("");
    EXPECT_FLOAT_EQ(20.0f, stripe.GetWidth());
    stripe.FitToText("ten bytes!");

    stripe.StartStrike();
    EXPECT_EQ(1, stripe.state);
    stripe.Update(0.5f);
    EXPECT_FLOAT_EQ(50.0f, stripe.progress) << "half the stripe after half a second";
    stripe.Draw();
    // State 1 lasts while the stroke is under way. It becomes 2 once the progress has reached the
    // full width of 100 and the stripe has been drawn.
    EXPECT_EQ(1, stripe.state);
    stripe.Update(0.5f);
    stripe.Draw();
    EXPECT_EQ(2, stripe.state);
    // Struck once only, and no more focus sparkles.
    const size_t effects = stripe.effects.Count();
    stripe.StartStrike();
    stripe.ShowFocus();
    stripe.ShowTutorialFocus();
    EXPECT_EQ(effects, stripe.effects.Count());
    // A stripe reached through several names is updated once a frame.
    ISpyStringStripe shared(8.0f, 20.0f, 0.0f, 1);
    shared.FitToText("ten bytes!");
    shared.StartStrike();
    shared.Update(0.1f);
    // Marks the stripe as already stepped in this frame. The second update is then ignored, and
    // the progress stays at 10 instead of reaching 20.
    shared.updated = true;
    shared.Update(0.1f);
    EXPECT_FLOAT_EQ(10.0f, shared.progress);
}

TEST_F(LabelsTest, FocusSparklesTenAlongAnUnstruckStripe)
{
    ISpyStringStripe stripe(8.0f, 20.0f, 0.0f, 1);
    stripe.FitToText("ten bytes!");
    stripe.ShowTutorialFocus();
    EXPECT_EQ(10u, stripe.effects.Count());
    // The tutorial focus ends with the tutorial's clearing.
    ISpyScene::stripes["ten bytes!"] = boost::make_shared<ISpyStringStripe>(8.0f, 20.0f, 0.0f, 1);
    ISpyScene::tutorialFocusName = "ten bytes!";
    field->FocusTutorialItem();
    EXPECT_EQ(10u, ISpyScene::stripes["ten bytes!"]->effects.Count());
    field->ClearTutorialFocus();
    EXPECT_TRUE(ISpyScene::tutorialFocusName.empty());
}

TEST_F(LabelsTest, NamesPopInDimAndFade)
{
    ISpyItemString name("cup");
    // A negative phase is a delay. The first 0.05 s takes it to -0.15 and the second to 0, and the
    // name stays invisible until then.
    name.phase = -0.3f;
    name.Update(0.05f);
    EXPECT_EQ(0.0f, name.alpha);
    name.Update(0.05f); // 3 dt a second while waiting: the phase reaches 0 after 0.1 s
    EXPECT_NEAR(0.0f, name.phase, 1e-5f);
    name.Update(0.25f);
    EXPECT_FLOAT_EQ(1.0f, name.alpha);
    name.dimmed = true;
    for (int i = 0; i < 20; ++i)
        name.Update(0.1f);
    EXPECT_NEAR(0.5f, name.alpha, 1e-4f);
    name.fading = true;
    // Fading takes 1 off the alpha in a second: 0.5 - 0.2 = 0.3. The next full second would lead
    // to -0.7, but it stops at 0.
    name.Update(0.2f);
    EXPECT_NEAR(0.3f, name.alpha, 1e-4f);
    name.Update(1.0f);
    EXPECT_EQ(0.0f, name.alpha);
    // A gold-rush label with the same phase starts after 0.3 s.
    ISpyGoldRush gold(IPoint(380, 45), 2);
    gold.appearance.phase = -0.3f;
    // This phase rises by 1 a second, not 3: after 0.29 s it is still at -0.01, and 0.02 s more
    // takes it past 0.
    gold.Update(0.29f);
    EXPECT_EQ(0.0f, gold.alpha);
    gold.Update(0.02f);
    EXPECT_GT(gold.alpha, 0.0f);
    gold.CountDown();
    gold.CountDown();
    gold.CountDown();
    EXPECT_EQ("0", gold.counter.text) << "below 0 the counter keeps showing 0";
}

TEST_F(LabelsTest, SilhouettesScaleSlideAndStopOnTheirTarget)
{
    // A wide picture is shrunk, 114 pixels to 57, while a small one is left at its size and not
    // enlarged.
    EXPECT_FLOAT_EQ(0.5f, ISpyItemSil(Register("wide", 114, 57)).pictureScale.x);
    EXPECT_FLOAT_EQ(1.0f, ISpyItemSil(Register("small", 40, 30)).pictureScale.x);
    ISpyItemSil sil(Register("small2", 40, 30));
    EXPECT_EQ(IPoint(20, 15), sil.halfSize);
    sil.x = 0.0f;
    sil.targetX = 40.0f;
    std::vector<float> speeds;
    // The loop compares floats exactly, so the silhouette has to land on its target and not swing
    // around it. The 200 steps bound the wait to 2 s.
    for (int i = 0; i < 200 && sil.x != sil.targetX; ++i)
    {
        sil.Update(0.01f);
        speeds.push_back(sil.speed);
    }
    EXPECT_FLOAT_EQ(40.0f, sil.x);
    // The speed grows by 0.85 with each 0.01 s step at the start. It does not drop below that
    // first value while the silhouette moves, so the last stretch is not a crawl.
    EXPECT_FLOAT_EQ(0.85f, speeds[0]);
    EXPECT_FLOAT_EQ(1.7f, speeds[1]);
    for (float speed : speeds)
    {
        if (speed != 0.0f)
        {
            EXPECT_GE(speed, 0.85f);
        }
    }
    // Found: it greys in, then fades out and is gone.
    sil.state = 1;
    for (int i = 0; i < 40; ++i)
        sil.Update(0.1f);
    EXPECT_EQ(3, sil.state);
    EXPECT_EQ(255, sil.grey);
}

TEST_F(LabelsTest, DiverBubblesSitFortyPixelsApart)
{
    struct Case
    {
        int count;
        std::vector<int> offsets;
    };
    // The first bubble sits 20 pixels left of the centre for each bubble in the row, and the
    // others follow at 40: three start at 556 - 60 = 496.
    for (const Case& c : {Case{1, {-20}}, Case{3, {-60, -20, 20}}, Case{4, {-80, -40, 0, 40}}})
    {
        SCOPED_TRACE(c.count);
        ISpyDiverBubbles row(c.count, IPoint(556, 30));
        ASSERT_EQ(c.offsets.size(), row.bubbles.size());
        for (size_t i = 0; i < c.offsets.size(); ++i)
        {
            EXPECT_FLOAT_EQ(556.0f + static_cast<float>(c.offsets[i]), row.bubbles[i]->position.x);
            EXPECT_GE(row.bubbles[i]->position.y, 27.0f);
            // The height is checked as a range around the given 30, as it need not be exact.
            EXPECT_LE(row.bubbles[i]->position.y, 32.0f);
            EXPECT_EQ(std::to_string(i + 1), row.bubbles[i]->text);
        }
    }
    ISpyDiverBubbles row(2, IPoint(0, 0));
    row.bubbles[0]->Found();
    EXPECT_EQ(ISpyDiverBubble::IDLE, row.bubbles[0]->state) << "an idle bubble is not found";
    // The first call selects bubble 0. The second moves it on to TO_FIND and selects bubble 1.
    row.Next();
    row.Next();
    EXPECT_EQ(ISpyDiverBubble::TO_FIND, row.bubbles[0]->state);
    EXPECT_EQ(ISpyDiverBubble::TO_SELECT, row.bubbles[1]->state);
    row.Next();
    EXPECT_EQ(ISpyDiverBubble::TO_FIND, row.bubbles[1]->state) << "past the last only the last is finished";
    row.bubbles[1]->Select();
    EXPECT_EQ(ISpyDiverBubble::TO_FIND, row.bubbles[1]->state) << "a bubble to be found is not selected again";
}

TEST_F(LabelsTest, BonusLevelLettersFlyInCentred)
{
    ISpyBonusLevelEff effect;
    effect.Build("Bonus level");
    ASSERT_EQ(11u, effect.letters.size());
    EXPECT_EQ(312, effect.RowOffset());
    EXPECT_EQ(FPoint(0.0f, 270.0f), effect.letters[0]->path.GetValue(0.0f));
    // Resting near y 440 at full alpha (the draw clamps the curve's overshoot to 1).
    EXPECT_NEAR(440.0f, effect.letters[0]->path.GetValue(0.5f).y, 15.0f);
    EXPECT_GE(effect.letters[0]->alphaCurve.GetValue(0.5f), 1.0f);
    EXPECT_FLOAT_EQ(0.0f, effect.letters[0]->alphaCurve.GetValue(1.0f));
    // The last letter starts half a second late, so the row comes in one letter after another.
    EXPECT_FLOAT_EQ(-0.5f, effect.letters[10]->delay);
    effect.Update(1.0f);
    // Index 5 is the gap in "Bonus level". It has an entry of its own, which keeps its place in
    // the row.
    EXPECT_EQ(0u, effect.letters[5]->effects.Count()) << "the space has no bubbles";
    EXPECT_EQ(1u, effect.letters[0]->effects.Count());
    EXPECT_FALSE(effect.IsFinished());
    for (int i = 0; i < 40; ++i)
        effect.Update(0.1f);
    EXPECT_TRUE(effect.IsFinished());
    // A text wider than the screen starts left of it; an empty one is finished at once.
    effect.Build(std::string(30, 'x'));
    EXPECT_LT(effect.RowOffset(), 0);
    effect.Build("");
    EXPECT_TRUE(effect.IsFinished());
    // Through the field's message handling, from the text tables.
    outlet.texts["BonusLevel"] = "Bonus";
    field->OnMessage(Message("ShowBLEffect"));
    ASSERT_TRUE(field->bonusLevelEffect);
    EXPECT_EQ(5u, field->bonusLevelEffect->letters.size());
}
} // namespace
} // namespace ISpySceneTest
