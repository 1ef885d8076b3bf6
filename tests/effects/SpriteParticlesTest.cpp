#include "EffectsTestHelpers.h"
#include "SpriteTestPicture.h"

#include "Core/Xml.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/SpriteTree.h"
#include "gui/EffectHolder.h"
#include "platform/Random.h"
#include "render/VertexBuffer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A reef root far from the origin with one vent sprite that emits the fixture's effects, so an
// effect placed in the wrong frame lands hundreds of pixels away.
const char* const REEF = R"(<Sprite name="reef" x="300" y="200">
  <Sprite name="vent" texture="rock" x="100" y="50" offset_x="7">
    <Effects>
      <Particles name="Puff" delay="2" y="-4" x="3"/>
      <AlphaAnim type="blink"/>
      <Particles name="Sparks"/>
    </Effects>
  </Sprite>
</Sprite>)";

class SpriteParticlesTest : public EffectsTest::EffectsFixture
{
  protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        Platform::SeedRandom(11);
        resources.AddTexture("textures/particles/dot", 8, 8);
        pictures.Add("rock", 40, 20);
        EffectLibrary::Instance().Clear();
        ASSERT_TRUE(EffectLibrary::Instance().LoadFile(TestSupport::FixturePath("effects/Sparks.xml"), "Common"));
        InstallEffectLibrarySource();
    }
    void TearDown() override
    {
        root.reset();
        Core::GetEffectObserver().Clear();
        SetEffectSource(nullptr);
        EffectLibrary::Instance().Clear();
        EffectsFixture::TearDown();
    }

    void ReadReef()
    {
        doc.Parse(REEF);
        ASSERT_FALSE(doc.Error()) << doc.ErrorDesc();
        root = loader.ReadSpriteTree(doc.RootElement());
        ASSERT_TRUE(root);
        ASSERT_EQ(1u, root->GetChildren().size());
        vent = boost::dynamic_pointer_cast<Sprite2D_Eff>(root->GetChildren().front());
        ASSERT_TRUE(vent);
    }

    // One frame as the game runs it: update, draw, then the observer's step.
    void Frame(float dt)
    {
        root->Update(dt);
        root->Draw();
        Core::GetEffectObserver().Update(dt);
    }

    TestPictureSource pictures;
    Xml::TiXmlDocument doc;
    SpriteLoader loader;
    Sprite2DPtr root;
    Sprite2D_EffPtr vent;
};

TEST_F(SpriteParticlesTest, EmittersStayWhereTheSpriteWasMade)
{
    ReadReef();
    struct Case
    {
        const char* name;
        FPoint position;
        float delay;
        bool enabled;
    };
    // The vent's own x and y, without its offset and without the reef's position.
    const Case cases[] = {{"Puff", FPoint(103, 46), 2.0f, true}, {"Sparks", FPoint(100, 50), 0.0f, false}};
    const std::vector<SE_ParticleAnimPtr>& emitters = vent->GetParticleAnims();
    ASSERT_EQ(2u, emitters.size());
    for (size_t k = 0; k < emitters.size(); ++k)
    {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.name, emitters[k]->GetEffectName());
        EXPECT_EQ(c.position, emitters[k]->GetPosition());
        EXPECT_EQ(c.delay, emitters[k]->GetDelay());
        EXPECT_EQ(c.enabled, emitters[k]->IsEnabled());
        ParticleEffect* effect = emitters[k]->GetLastEffect();
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(c.name, effect->name);
        EXPECT_EQ(c.position, FPoint(effect->x, effect->y));
    }

    // Moving the tree moves the sprite, never its emitters.
    root->position = FPoint(-50, 10);
    root->UpdateGlobalPosition();
    EXPECT_NE(vent->GetStoredGlobalPosition(), FPoint(100, 50));
    EXPECT_EQ(FPoint(103, 46), emitters[0]->GetPosition());
    EXPECT_EQ(FPoint(100, 50), FPoint(emitters[1]->GetLastEffect()->x, emitters[1]->GetLastEffect()->y));
}

TEST_F(SpriteParticlesTest, ParticleEmitterAttributesAttachOnlyWithAnEffectName)
{
    Sprite2D_EffPtr item(new Sprite2D_Eff("shell", "rock", FPoint(40, 30)));
    Xml::TiXmlDocument attrs;
    attrs.Parse(R"(<items>
        <attributes type="ParticleEmitter" effect_name="Sparks" off_x="5" off_y="6" delay="1.5"/>
        <attributes type="ParticleEmitter" effect_name="" off_x="1"/>
        <attributes type="ParticleEmitter"/>
        <Particles type="anything" name="Puff" x="-2"/>
      </items>)");
    ASSERT_FALSE(attrs.Error()) << attrs.ErrorDesc();
    for (const TiXmlElement* e = attrs.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        loader.ReadSpriteEffects(item, e);
    const std::vector<SE_ParticleAnimPtr>& emitters = item->GetParticleAnims();
    ASSERT_EQ(2u, emitters.size());
    EXPECT_EQ("Sparks", emitters[0]->GetEffectName());
    EXPECT_EQ(FPoint(45, 36), emitters[0]->GetPosition());
    EXPECT_EQ(1.5f, emitters[0]->GetDelay());
    EXPECT_EQ("Puff", emitters[1]->GetEffectName());
    EXPECT_EQ(FPoint(38, 30), emitters[1]->GetPosition());
}

TEST_F(SpriteParticlesTest, DelayStartsNewEffectsWhileEarlierOnesPlayOn)
{
    ReadReef();
    const SE_ParticleAnimPtr puff = vent->GetParticleAnims()[0];
    const SE_ParticleAnimPtr sparks = vent->GetParticleAnims()[1];
    // Without the observer's step nothing is removed, so the holders count every start.
    const size_t expected[] = {1, 1, 2, 2, 2, 3};
    for (size_t second = 0; second < 6; ++second)
    {
        SCOPED_TRACE(second + 1);
        ParticleEffect* before = puff->GetLastEffect();
        vent->Update(1.0f);
        EXPECT_EQ(expected[second], puff->GetHolder().Count()) << "a new effect only once more than 2 s passed";
        EXPECT_EQ(1u, sparks->GetHolder().Count()) << "delay 0 plays the first effect only";
        if (expected[second] > (second ? expected[second - 1] : 1))
        {
            ParticleEffect* after = puff->GetLastEffect();
            ASSERT_NE(after, nullptr);
            EXPECT_NE(after, before);
            EXPECT_EQ(FPoint(103, 46), FPoint(after->x, after->y));
            EXPECT_EQ(0.0f, after->time) << "the new effect starts from its beginning";
        }
    }

    // Under the observer an earlier Puff (about 1.5 s long) goes on playing beside the next one,
    // started a second later, until it ends by itself.
    Core::GetEffectObserver().Clear();
    ReadReef();
    SE_ParticleAnimPtr quick(new SE_ParticleAnim("Puff", FPoint(0, 0), 1.0f));
    vent->AddParticleAnim(quick);
    ParticleEffect* first = quick->GetLastEffect();
    for (int frame = 0; frame < 12; ++frame)
        Frame(0.1f);
    ParticleEffect* second = quick->GetLastEffect();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(2u, quick->GetHolder().Count());
    EXPECT_TRUE(quick->GetHolder().IsRunning(first));
    for (int frame = 0; frame < 5; ++frame)
        Frame(0.1f);
    EXPECT_FALSE(quick->GetHolder().IsRunning(first));
    EXPECT_EQ(1u, quick->GetHolder().Count());
    EXPECT_EQ(second, quick->GetLastEffect());
}

TEST_F(SpriteParticlesTest, EffectsDrawAfterTheSpriteInItsParentsFrame)
{
    ReadReef();
    for (int frame = 0; frame < 8; ++frame)
        Frame(0.1f);
    device.ClearRecord();
    root->Draw();

    const std::vector<TestSupport::RecordingRenderDevice::Call>& calls = device.Calls();
    int depth = 0, pictureDepth = -1;
    std::vector<int> particleDepths;
    bool pictureSeen = false, particlesBeforePicture = false;
    for (const auto& call : calls)
    {
        if (call.name == "PushMatrix")
            ++depth;
        else if (call.name == "PopMatrix")
            --depth;
        else if (call.name == "DrawQuad")
        {
            pictureSeen = true;
            pictureDepth = depth;
        }
        else if (call.name == "DrawIndexedVertexBuffer" || call.name == "DrawQuadTexCoords")
        {
            particleDepths.push_back(depth);
            particlesBeforePicture = particlesBeforePicture || !pictureSeen;
        }
    }
    EXPECT_EQ(2, pictureDepth) << "the vent inside the reef's transform";
    ASSERT_FALSE(particleDepths.empty()) << "the emitters' effects are drawn";
    EXPECT_FALSE(particlesBeforePicture);
    for (int d : particleDepths)
        EXPECT_EQ(1, d) << "the effects are drawn in the reef's frame, after the vent's transform is popped";

    // The last holder drawn is the Sparks one: its quads lie around its spawn point.
    const Render::VertexBufferIndexed& quads = ParticleQuadBuffer();
    ASSERT_GT(quads.vertexCount, 0);
    for (int i = 0; i < quads.vertexCount; ++i)
    {
        const Render::Vertex& v = quads.vertices[size_t(i)];
        EXPECT_LT(std::hypot(v.x - 100.0f, v.y - 50.0f), 45.0f) << "vertex " << i;
    }
}

TEST_F(SpriteParticlesTest, EndedOrMissingEffectsAreNeverTouched)
{
    // A name the library does not know gives an effect without systems, ended at its first step
    // and deleted by the observer; the emitter must forget it before the sprite places it.
    SE_ParticleAnimPtr missing(new SE_ParticleAnim("NoSuchEffect", FPoint(1, 2), 0.0f));
    EXPECT_EQ(nullptr, missing->GetLastEffect());
    EXPECT_EQ(1u, missing->GetHolder().Count());
    Core::GetEffectObserver().Update(0.1f);
    EXPECT_TRUE(missing->GetHolder().IsEmpty());
    Sprite2D_EffPtr sprite(new Sprite2D_Eff("s", "rock", FPoint(10, 20)));
    sprite->AddParticleAnim(missing);
    EXPECT_EQ(FPoint(11, 22), missing->GetPosition());
    sprite->Update(1.0f);
    sprite->Draw();

    // Without the library's source the holders get no particle effects at all.
    SetEffectSource(nullptr);
    SE_ParticleAnimPtr plain(new SE_ParticleAnim("Sparks", FPoint(0, 0), 0.5f));
    EXPECT_EQ(nullptr, plain->GetLastEffect());
    sprite->AddParticleAnim(plain);
    sprite->Update(1.0f);
    sprite->Draw();
    EXPECT_EQ(2u, plain->GetHolder().Count());

    // A destroyed sprite leaves its running effects to the observer, which removes them.
    InstallEffectLibrarySource();
    ReadReef();
    Frame(0.1f);
    EXPECT_GT(Core::GetEffectObserver().Count(), 0u);
    root.reset();
    vent.reset();
    sprite.reset();
    missing.reset();
    plain.reset();
    Core::GetEffectObserver().Update(0.1f);
    EXPECT_EQ(0u, Core::GetEffectObserver().Count());
}
} // namespace
