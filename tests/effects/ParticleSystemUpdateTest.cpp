/*
 * Runs particle systems through time and checks births, ends, movement, curves and the quads they
 * draw. Systems are built from short XML strings and then go through Reset, Update and Draw in
 * that order; the results are read from the particle fields or from the calls the fake device
 * recorded. The random generator is seeded before each test. The curve and mask tests seed it
 * again to replay the expected draws, so the number and order of random draws are part of what is
 * checked.
 */
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "EffectsTestHelpers.h"
#include "effects/ParticleSystem.h"
#include "platform/Random.h"
#include "render/VertexBuffer.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using EffectsTest::EffectsFixture;

// Gives a half size of 4 and full alpha and red. Green and blue are left at their default of 0, so
// a particle is opaque red. Both keys of each parameter are equal, so these curves stay constant
// over a particle's life and take nothing from the random generator.
const char* const CONSTANT_SIZE = R"(<Param name="size"><Key time="0" valueLower="4" valueUpper="4"/>
    <Key time="1" valueLower="4" valueUpper="4"/></Param>
    <Param name="alpha"><Key time="0" valueLower="255" valueUpper="255"/><Key time="1" valueLower="255" valueUpper="255"/></Param>
    <Param name="red"><Key time="0" valueLower="255" valueUpper="255"/><Key time="1" valueLower="255" valueUpper="255"/></Param>)";

class ParticleSystemUpdateTest : public EffectsFixture
{
  protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        // Each test starts from the same random sequence, so a failure can be repeated.
        Platform::SeedRandom(1234);
        // The textures are registered before a system is made, because loading looks them up. The
        // strip holds four frames of 16 x 16.
        resources.AddTexture("textures/particles/dot", 16, 16);
        resources.AddTexture("textures/particles/strip", 64, 16);
    }

    // The dot texture is added only if the attributes name none, since an XML element may not
    // carry the same attribute twice. Passing params replaces the constant size and colours, so
    // callers that want both must join the strings.
    std::unique_ptr<ParticleSystemVer2> Make(const std::string& attributes, const std::string& params = CONSTANT_SIZE)
    {
        std::string texture = attributes.find("texture=") == std::string::npos ? "texture=\"dot\" " : "";
        std::string text = "<ParticleSystem " + texture + attributes + ">" + params + "</ParticleSystem>";
        TiXmlDocument document;
        document.Parse(text.c_str());
        EXPECT_NE(document.RootElement(), nullptr) << text;
        std::unique_ptr<ParticleSystemVer2> system(new ParticleSystemVer2);
        system->LoadXml(document.RootElement());
        return system;
    }
};

// A negative age means the particle is not yet born. With even spacing the start time is divided
// by the count: 1 s over four particles gives steps of 0.25.
TEST_F(ParticleSystemUpdateTest, EqualCreateTimeSpacesTheFirstBirths)
{
    std::unique_ptr<ParticleSystemVer2> four = Make(R"(numOfParticles="4" startTime="1" isEqualCreateTime="1")");
    four->Reset();
    const float expected[] = {0, -0.25f, -0.5f, -0.75f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(four->particles[size_t(i)].age, expected[i]) << i;

    // A single particle has nothing to be spaced from and is born at once.
    std::unique_ptr<ParticleSystemVer2> one = Make(R"(numOfParticles="1" startTime="1" isEqualCreateTime="1")");
    one->Reset();
    EXPECT_FLOAT_EQ(one->particles[0].age, 0);

    // Without even spacing the delay is random. The bound at -2 is strict because the random
    // fraction stays below 1.
    std::unique_ptr<ParticleSystemVer2> random = Make(R"(numOfParticles="50" startTime="2")");
    random->Reset();
    for (const Particle& particle : random->particles)
    {
        EXPECT_LE(particle.age, 0);
        EXPECT_GT(particle.age, -2);
    }
}

// Reset limits the count to the range 0 to 300 and writes the upper limit back into the field. A
// lifetime of 0 is raised to 0.0001.
TEST_F(ParticleSystemUpdateTest, PoolIsClampedToThreeHundredAndLifetimesToAMinimum)
{
    std::unique_ptr<ParticleSystemVer2> big = Make(R"(numOfParticles="500")");
    big->Reset();
    EXPECT_EQ(big->particles.size(), 300u);
    EXPECT_EQ(big->numOfParticles, 300);

    std::unique_ptr<ParticleSystemVer2> instant = Make(R"(numOfParticles="3" lifeInitial="0")");
    instant->Reset();
    EXPECT_FLOAT_EQ(instant->particles[0].lifetime, 0.0001f);
    // The step is thousands of lifetimes long. The particle is reborn with age 0, so the time left
    // over is not carried into the next life.
    instant->Update(0.5f);
    EXPECT_FLOAT_EQ(instant->particles[0].lifetime, 0.0001f);
    EXPECT_FLOAT_EQ(instant->particles[0].age, 0);

    std::unique_ptr<ParticleSystemVer2> none = Make(R"(numOfParticles="-4")");
    none->Reset();
    EXPECT_TRUE(none->particles.empty());
    none->Update(0.1f);
    EXPECT_TRUE(none->IsFinished()) << "a system without particles finishes on its first running step";
}

// Until bornTime has passed, updates only collect time: the particles do not age and Draw issues
// no call. After 1.5 s the system still waits; the next 1.0 s brings it to 2.5 s, of which 0.5 s
// count as running time.
TEST_F(ParticleSystemUpdateTest, BornTimeHoldsTheSystemBack)
{
    // Eleven particles are enough for the buffered drawing path, so one visible system shows up as
    // exactly one recorded call.
    std::unique_ptr<ParticleSystemVer2> system = Make(R"(numOfParticles="11" lifeInitial="10" bornTime="2")");
    system->Reset();
    system->Update(1.5f);
    EXPECT_TRUE(system->waiting);
    system->Draw(nullptr);
    EXPECT_TRUE(device.Draws().empty());
    EXPECT_FLOAT_EQ(system->particles[0].age, 0);

    system->Update(1.0f);
    EXPECT_FALSE(system->waiting);
    EXPECT_FLOAT_EQ(system->particles[0].age, 0.5f) << "the first running step covers only time - bornTime";
    system->Draw(nullptr);
    EXPECT_EQ(CountCalls("DrawIndexedVertexBuffer"), 1u);

    // Finish before the start: finished at once, never drawn; Reset makes it wait again.
    std::unique_ptr<ParticleSystemVer2> late = Make(R"(bornTime="2")");
    late->Reset();
    late->Finish();
    EXPECT_TRUE(late->IsFinished());
    // 5 s is well past bornTime, yet a system finished while waiting must not start any more. Only
    // Reset brings it back, and it then waits the full 2 s again.
    late->Update(5);
    EXPECT_TRUE(late->waiting);
    late->Reset();
    EXPECT_FALSE(late->IsFinished());
    late->Update(2.5f);
    EXPECT_FALSE(late->waiting);
}

TEST_F(ParticleSystemUpdateTest, DeadCounterFinishesAboutOneLifeAfterItsTime)
{
    std::unique_ptr<ParticleSystemVer2> system =
        Make(R"(numOfParticles="5" lifeInitial="1" needStartDeadCounter="1" deadCountTime="3")");
    EXPECT_FALSE(system->IsEndless());
    system->Reset();
    float t = 0;
    // The limit of 10 s ends the loop if the system never finishes, so the test fails instead of
    // hanging.
    while (!system->IsFinished() && t < 10)
    {
        system->Update(0.05f);
        t += 0.05f;
        // Summing 0.05 in floats is not exact, so the check stops just short of 3 s, when emission
        // is allowed to end.
        if (t < 2.99f)
        {
            EXPECT_TRUE(system->emitting);
        }
    }
    EXPECT_TRUE(system->IsFinished());
    EXPECT_EQ(system->deadCount, 5);
    EXPECT_GT(t, 3.0f);
    // Particles alive at 3 s live for at most one more second. The bound of 4.1 leaves two steps
    // of 0.05 s for rounding.
    EXPECT_LT(t, 4.1f);

    // An endless system dies out only after Finish.
    std::unique_ptr<ParticleSystemVer2> endless = Make(R"(numOfParticles="5" lifeInitial="1")");
    EXPECT_TRUE(endless->IsEndless());
    endless->Reset();
    // Ten seconds are ten full lifetimes, so particles have been reborn many times and the system
    // must still be running.
    for (int i = 0; i < 100; ++i)
        endless->Update(0.1f);
    EXPECT_FALSE(endless->IsFinished());
    endless->Finish();
    // Twelve steps make 1.2 s, a little more than the one lifetime the last particles need to die
    // out.
    for (int i = 0; i < 12 && !endless->IsFinished(); ++i)
        endless->Update(0.1f);
    EXPECT_TRUE(endless->IsFinished());
}

// A point emitter without angle or range sends its particles along direction 0. A line emitter
// sends them at right angles to itself, so an orientation of 30 degrees gives 120.
TEST_F(ParticleSystemUpdateTest, EmissionDirectionsFollowTheEmitter)
{
    std::unique_ptr<ParticleSystemVer2> point = Make(R"(numOfParticles="3")");
    point->Reset();
    for (const Particle& particle : point->particles)
        EXPECT_FLOAT_EQ(particle.direction, 0);

    std::unique_ptr<ParticleSystemVer2> line =
        Make(R"(numOfParticles="3" emitterType="line" lineLength="10" emitterOrientation="30")");
    line->Reset();
    for (const Particle& particle : line->particles)
    {
        EXPECT_FLOAT_EQ(particle.direction, math::HALF_PI + 30 * math::PI / 180);
        // Births lie on the line through the emitter, so y / x is the tangent of its orientation.
        // The ratio is the same on both sides of the centre because the signs cancel.
        EXPECT_NEAR(particle.offsetY / particle.offsetX, std::tan(30 * math::PI / 180), 1e-3);
    }

    std::unique_ptr<ParticleSystemVer2> even = Make(R"(numOfParticles="4" isEqual="1" emitterRange="180")");
    even->Reset();
    // A range of 180 degrees starts at -90 and is divided by the count, not by the count less one.
    // Four particles are thus 45 degrees apart and the last flies at 45, leaving the end of the
    // range free.
    const float expected[] = {-math::PI / 2, -math::PI / 4, 0, math::PI / 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(even->particles[size_t(i)].direction, expected[i], 1e-5) << i;
}

// Four frames at -10 per second. After 0.01 s the position is -0.1, which wraps to 3.9 and shows
// frame 3; after 0.11 s it is 2.9, after 0.31 s 0.9, and after 0.41 s it has wrapped again to 3.9.
// The short first step keeps each position clear of a frame boundary, and the long life rules out
// a rebirth.
TEST_F(ParticleSystemUpdateTest, NegativeFpsPlaysBackwardsAndWraps)
{
    std::unique_ptr<ParticleSystemVer2> system =
        Make(R"(texture="strip" numOfParticles="1" lifeInitial="100" isAnimation="1" frameWidth="16" frameHeight="16")",
             std::string(CONSTANT_SIZE) + R"(<Param name="fps"><Key time="0" valueLower="-10" valueUpper="-10"/>
                 <Key time="1" valueLower="-10" valueUpper="-10"/></Param>)");
    system->Reset();
    ASSERT_EQ(system->particles[0].lastFrame, 3);
    system->Update(0.01f);
    EXPECT_EQ(system->particles[0].frame, 3) << "from frame 0 back to the last";
    system->Update(0.1f);
    EXPECT_EQ(system->particles[0].frame, 2);
    system->Update(0.2f);
    EXPECT_EQ(system->particles[0].frame, 0);
    system->Update(0.1f);
    EXPECT_EQ(system->particles[0].frame, 3);

    system->Draw(nullptr);
    ASSERT_EQ(device.Draws().size(), 1u);
    const Render::Vertex& first = device.Draws()[0].vertices[0];
    // Frame 3 begins at pixel 48 of 64.
    EXPECT_FLOAT_EQ(first.u, 0.75f) << "frame 3 is the last column";
}

// A frame size that fits no whole column must not lead to a division by zero. Frame width 0 is
// tried in Reset and Update, width 100 on a texture of 64 in Draw.
TEST_F(ParticleSystemUpdateTest, ZeroFrameWidthShowsTheWholeTexture)
{
    std::unique_ptr<ParticleSystemVer2> system =
        Make(R"(texture="strip" numOfParticles="2" isAnimation="1" frameWidth="0" frameHeight="0")");
    system->Reset();
    EXPECT_EQ(system->particles[0].lastFrame, 0);
    system->Update(0.1f);
    system->frameWidth = 100; // wider than the texture: no columns
    system->Draw(nullptr);
    ASSERT_EQ(device.Draws().size(), 2u);
    // Vertex 3 is the far corner of the quad, so u = 1 there means the full width of the texture
    // is shown.
    EXPECT_FLOAT_EQ(device.Draws()[0].vertices[3].u, 1);
}

TEST_F(ParticleSystemUpdateTest, SameSeedGivesTheSameParticles)
{
    // The seed is set inside the lambda, so both runs start alike. Together they cover 1.5 s each,
    // three times the initial life, so the random draws of rebirths are compared as well.
    auto run = [this]()
    {
        Platform::SeedRandom(77);
        std::unique_ptr<ParticleSystemVer2> system = Make(
            R"(numOfParticles="20" lifeInitial="0.5" lifeVariation="0.25" emitterType="ellipse" ellipseRHor="5"
               ellipseRVert="3" ellipseThickness="1" isVelocity="1" emitterRange="90")",
            std::string(CONSTANT_SIZE) + R"(<Param name="v"><Key time="0" valueLower="10" valueUpper="20"/>
                <Key time="1" valueLower="0" valueUpper="5"/></Param>)");
        system->Reset();
        for (int i = 0; i < 30; ++i)
            system->Update(0.05f);
        std::vector<float> state;
        for (const Particle& p : system->particles)
            state.insert(state.end(), {p.age, p.lifetime, p.offsetX, p.moveX, p.moveY, p.direction});
        return state;
    };
    // The floats are compared exactly: equal draws and equal steps must give equal bits, and a
    // tolerance would hide a changed order of draws.
    EXPECT_EQ(run(), run());
}

// Ten particles are the last count drawn quad by quad; from eleven on they go through the shared
// buffer in one call. Each particle takes 4 vertices and 6 indices there, so eleven need 44 and
// 66.
TEST_F(ParticleSystemUpdateTest, TenParticlesDrawImmediatelyElevenThroughTheSharedBuffer)
{
    std::unique_ptr<ParticleSystemVer2> ten = Make(R"(numOfParticles="10" additive="1")");
    ten->SetPosition(100, 200);
    ten->Reset();
    ten->Update(0.1f);
    ten->Draw(nullptr);
    EXPECT_EQ(CountCalls("DrawQuadTexCoords"), 10u);
    EXPECT_EQ(CountCalls("DrawIndexedVertexBuffer"), 0u);
    const Render::Vertex& corner = device.Draws()[0].vertices[0];
    // The size is half the side of the quad, so the first corner lies 4 to the left of and 4 above
    // the centre.
    EXPECT_FLOAT_EQ(corner.x, 100 - 4);
    EXPECT_FLOAT_EQ(corner.y, 200 - 4);
    EXPECT_EQ(corner.color, 0xFFFF0000u);
    EXPECT_EQ(device.GetBlendMode(), 0) << "additive blending is put back";

    // Clears the calls of the first system, so the counts below belong to the second one alone.
    device.ClearRecord();
    std::unique_ptr<ParticleSystemVer2> eleven = Make(R"(numOfParticles="11")");
    eleven->Reset();
    eleven->Update(0.1f);
    eleven->Draw(nullptr);
    EXPECT_EQ(CountCalls("DrawQuadTexCoords"), 0u);
    EXPECT_EQ(CountCalls("DrawIndexedVertexBuffer"), 1u);
    Render::VertexBufferIndexed& buffer = ParticleQuadBuffer();
    EXPECT_EQ(buffer.vertexCount, 44);
    EXPECT_EQ(buffer.indexCount, 66);
    EXPECT_FLOAT_EQ(buffer.vertices[0].x, -4);
}

TEST_F(ParticleSystemUpdateTest, AdditiveIgnoreFogSwitchesFogOffOnlyAroundItself)
{
    std::unique_ptr<ParticleSystemVer2> additive = Make(R"(numOfParticles="2" additive="1")");
    additive->SetIgnoreFog(true);
    additive->Reset();
    additive->Update(0.1f);
    // Fog is switched on before the record is cleared, so the two calls counted below come from
    // Draw: one to switch it off and one to put it back.
    device.SetFogEnabled(true);
    device.ClearRecord();
    additive->Draw(nullptr);
    EXPECT_EQ(CountCalls("SetFogEnabled"), 2u);
    EXPECT_TRUE(device.IsFogEnabled());

    // Ignoring fog takes effect only together with additive blending. Without it, Draw must not
    // touch the fog state at all.
    std::unique_ptr<ParticleSystemVer2> plain = Make(R"(numOfParticles="2" additive="0")");
    plain->SetIgnoreFog(true);
    plain->Reset();
    plain->Update(0.1f);
    device.ClearRecord();
    plain->Draw(nullptr);
    EXPECT_EQ(CountCalls("SetFogEnabled"), 0u);
}
// A constant parameter: two equal keys at times 0 and 1.
std::string Constant(const std::string& name, float value)
{
    // std::to_string writes six decimals, so 90 becomes 90.000000. That is exact for the whole
    // numbers passed in these tests.
    const std::string v = std::to_string(value);
    return "<Param name=\"" + name + "\"><Key time=\"0\" valueLower=\"" + v + "\" valueUpper=\"" + v +
           "\"/><Key time=\"1\" valueLower=\"" + v + "\" valueUpper=\"" + v + "\"/></Param>";
}

// A corner is the emitter position plus the scaled sum of the particle's offset and its turned
// distance from the hot point. With hot point (1, 0.5) the 8 x 8 quad spans x 92 to 100 and y 196
// to 204. A quarter turn takes corner (-4, -4) to (4, -4), so it lands on (104, 196). With scale 2
// and x = 10 the centre is at 120 and the half size is 8, which gives 112 to 128.
TEST_F(ParticleSystemUpdateTest, OneParticleQuadFollowsHotPointTurnScaleAndFrames)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        std::string params;
        float scale;
        // Vertices 0 and 3 are opposite corners of the quad, so these two fix its place, size and
        // turn.
        FPoint first, last;
        float uStart, uEnd;
    };
    // One particle of half size 4 at the emitter (100, 200); first and last corner of the quad.
    const Case cases[] = {
        {"centred on the particle", "", "", 1, FPoint(96, 196), FPoint(104, 204), 0, 1},
        {"hot point at the corner", R"(hotPointX="0" hotPointY="0")", "", 1, FPoint(100, 200), FPoint(108, 208), 0, 1},
        {"hot point right and middle", R"(hotPointX="1" hotPointY="0.5")", "", 1, FPoint(92, 196), FPoint(100, 204),
         0, 1},
        {"turned a quarter by its angle", "", Constant("angle", 90), 1, FPoint(104, 196), FPoint(96, 204), 0, 1},
        {"scaled offsets and size", "", Constant("x", 10), 2, FPoint(112, 192), FPoint(128, 208), 0, 1},
        {"moved by its curves", "", Constant("x", 10) + Constant("y", -5), 1, FPoint(106, 191), FPoint(114, 199), 0,
         1},
        {"own height", R"(isScaledNonproportional="1")", Constant("ySize", 2), 1, FPoint(96, 198), FPoint(104, 202), 0,
         1},
        // 64 x 16 in frames of 16: fps 10 over 0.15 s (the trapezoid of 10 and 10) reaches frame 1.
        {"second frame of the strip", R"(texture="strip" isAnimation="1" frameWidth="16" frameHeight="16")",
         Constant("fps", 10), 1, FPoint(96, 196), FPoint(104, 204), 0.25f, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.ClearRecord();
        std::unique_ptr<ParticleSystemVer2> system = Make(c.attributes, CONSTANT_SIZE + c.params);
        system->SetPosition(100, 200);
        system->SetScale(c.scale);
        system->Reset();
        // At 10 frames per second this reaches position 1.5, half a frame away from either
        // boundary. Frame 1 of the strip then covers pixels 16 to 32 of 64, which is u 0.25 to
        // 0.5.
        system->Update(0.15f);
        system->Draw(nullptr);
        ASSERT_EQ(device.Draws().size(), 1u);
        const std::vector<Render::Vertex>& quad = device.Draws()[0].vertices;
        ASSERT_EQ(quad.size(), 4u);
        EXPECT_NEAR(quad[0].x, c.first.x, 1e-3f);
        EXPECT_NEAR(quad[0].y, c.first.y, 1e-3f);
        EXPECT_NEAR(quad[3].x, c.last.x, 1e-3f);
        EXPECT_NEAR(quad[3].y, c.last.y, 1e-3f);
        EXPECT_FLOAT_EQ(quad[0].u, c.uStart);
        EXPECT_FLOAT_EQ(quad[3].u, c.uEnd);
    }
}

// The particle's colour is (255, 100, 0) with alpha 255, and each channel is multiplied by the
// device's colour over 255. Green 100 with 128 gives 50, or 0x32. The factor of 0.5 turns alpha
// 255 into 127, or 0x7F, because the fraction is cut off, and alpha 128 into 64, or 0x40.
TEST_F(ParticleSystemUpdateTest, ParticleColourTakesTheDeviceColourAndTheAlphaFactor)
{
    std::unique_ptr<ParticleSystemVer2> system = Make(R"(numOfParticles="1")", CONSTANT_SIZE + Constant("green", 100));
    system->Reset();
    system->Update(0.1f);
    // The factor is set for all four cases, and the first two show that plain Draw ignores it.
    system->SetAlphaFactor(0.5f);
    struct Case
    {
        const char* name;
        Color current;
        bool withFactor;
        uint32_t colour;
    } cases[] = {
        {"white device", Color(255, 255, 255, 255), false, 0xFFFF6400u},
        {"half the device's green and alpha", Color(255, 128, 255, 128), false, 0x80FF3200u},
        {"alpha factor", Color(255, 255, 255, 255), true, 0x7FFF6400u},
        {"factor on the device's alpha", Color(255, 255, 255, 128), true, 0x40FF6400u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.SetCurrentColor(c.current);
        device.ClearRecord();
        if (c.withFactor)
            system->DrawWithAlphaFactor(nullptr);
        else
            system->Draw(nullptr);
        ASSERT_EQ(device.Draws().size(), 1u);
        EXPECT_EQ(device.Draws()[0].vertices[0].color, c.colour);
    }
}
// A speed of 10 over 0.5 s moves the centre by 5, so along direction 0 the first corner is at 100
// + 5 - 4 = 101. Spin 90 sends the centre to (100, 205) but leaves the quad upright, with its
// corner at (96, 201). A particle oriented along the same path has its quad turned as well, which
// puts the corner at (104, 201).
TEST_F(ParticleSystemUpdateTest, ParticlesMoveBySpeedAndDirectionAndLinkedOnesFollowTheEmitter)
{
    struct Case
    {
        const char* name;
        std::string attributes;
        std::string params;
        // The emitter's position at drawing time. In the last two cases it differs from the place
        // of birth, which separates linked particles from free ones.
        FPoint emitterAtDraw;
        FPoint first;
    };
    // Born at (100, 200), half size 4, advanced 0.5 s; the quad's first corner when drawn.
    const Case cases[] = {
        {"speed along direction 0", R"(isVelocity="1")", Constant("v", 10), FPoint(100, 200), FPoint(101, 196)},
        {"spin turns the velocity", R"(isVelocity="1")", Constant("v", 10) + Constant("spin", 90), FPoint(100, 200),
         FPoint(96, 201)},
        {"emitter angle sets the direction", R"(isVelocity="1" emitterAngle="180")", Constant("v", 10),
         FPoint(100, 200), FPoint(91, 196)},
        {"oriented along its motion", R"(isVelocity="1" orientParticles="1" emitterAngle="90")", Constant("v", 10),
         FPoint(100, 200), FPoint(104, 201)},
        {"linked particles follow the emitter", R"(linkedParticles="1")", "", FPoint(150, 200), FPoint(146, 196)},
        {"others stay where they were born", "", "", FPoint(150, 200), FPoint(96, 196)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        device.ClearRecord();
        std::unique_ptr<ParticleSystemVer2> system = Make(c.attributes, CONSTANT_SIZE + c.params);
        system->SetPosition(100, 200);
        system->Reset();
        system->Update(0.5f);
        // The emitter moves after the update and before the drawing, so a shift of the quad can
        // come only from Draw using the current position.
        system->SetPosition(c.emitterAtDraw.x, c.emitterAtDraw.y);
        system->Draw(nullptr);
        ASSERT_EQ(device.Draws().size(), 1u);
        EXPECT_NEAR(device.Draws()[0].vertices[0].x, c.first.x, 1e-3f);
        EXPECT_NEAR(device.Draws()[0].vertices[0].y, c.first.y, 1e-3f);
    }
}
// Each key's value lies between its lower and upper value at a random fraction, then the removal
// is added and the factor applied. Keys that are not similar draw one fraction up front and one
// after each key, three for two keys; similar keys draw one for the whole curve; a constant
// parameter draws none.
TEST_F(ParticleSystemUpdateTest, CurvesDrawOneFractionPerKeyOrOneForAllWhenSimilar)
{
    Platform::SeedRandom(7);
    float u[4];
    // Random values are scaled by 32768 into fractions from 0 to below 1. These four are what the
    // curve is expected to consume after the same seed.
    for (float& value : u)
        value = float(Platform::Random()) / 32768.0f;
    struct Case
    {
        const char* name;
        bool similar;
        float upper;
        float first, second;
        // The fraction the generator must give after the curve is made. It reveals how many draws
        // were used, since one more or less would shift the random values of whatever comes next.
        float next;
    } cases[] = {
        // (lerp(0, upper, u) + removal 5) x factor 2; a draw follows every key, the last included.
        {"a fraction per key", false, 10, (u[0] * 10 + 5) * 2, (u[1] * 10 + 5) * 2, u[3]},
        {"similar keys share one", true, 10, (u[0] * 10 + 5) * 2, (u[0] * 10 + 5) * 2, u[1]},
        {"a constant draws nothing", false, 0, 10, 10, u[0]},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParticleParam param;
        param.similar = c.similar;
        param.removal = 5;
        param.factor = 2;
        param.keys.resize(2);
        param.keys[1].time = 1;
        for (ParticleParam::Key& key : param.keys)
            key.valueUpper = c.upper;
        ParticleCurve curve;
        // Goes back to the start of the sequence recorded in u.
        Platform::SeedRandom(7);
        const float start = param.MakeCurve(curve);
        const std::vector<ParticleCurve::Key>& keys = curve.GetKeys();
        // With lower and upper value both 0 the two keys agree, so only one is kept, with the
        // value (0 + 5) * 2 = 10.
        if (c.upper == 0)
        {
            ASSERT_EQ(keys.size(), 1u);
        }
        else
        {
            ASSERT_EQ(keys.size(), 2u);
            EXPECT_FLOAT_EQ(keys[1].value, c.second);
        }
        EXPECT_FLOAT_EQ(keys[0].value, c.first);
        EXPECT_FLOAT_EQ(start, c.first);
        EXPECT_FLOAT_EQ(float(Platform::Random()) / 32768.0f, c.next);
    }
}
// The expected point is worked out from four replayed draws and compared with what the mask
// returns for the same seed.
TEST_F(ParticleSystemUpdateTest, MaskPointsComeFromRowsByWeightWithJitterAndScale)
{
    EmitterMask empty;
    // A mask without rows has nothing to choose from and must give the origin.
    EXPECT_EQ(empty.RandomPoint(1), FPoint(0, 0));

    EmitterMask mask;
    mask.rows.push_back(EmitterMask::Row{100, {{1, 2}, {5, 6}}});
    mask.rows.push_back(EmitterMask::Row{300, {{-3, 4}}});
    // The rows are added by hand here, so their total has to be set by hand too; the choice of a
    // row scales its draw by it.
    mask.totalWeight = 400;
    mask.scaleX = 2;
    mask.scaleY = 3;
    int fromFirstRow = 0;
    for (unsigned trial = 1; trial <= 40; ++trial)
    {
        // Seeds spread over the whole range: the first draw of a small seed is always small.
        const unsigned seed = trial * 2654435761u;
        SCOPED_TRACE(seed);
        // The draws in order: the weight, the point of the row, then the x and the y jitter.
        Platform::SeedRandom(seed);
        float u[4];
        for (float& value : u)
            value = float(Platform::Random()) / 32768.0f;
        // The first row owns the range up to 100 of 400, so a first draw of at most 0.25 selects
        // it.
        const bool isFirst = u[0] * 400 <= 100;
        fromFirstRow += isFirst ? 1 : 0;
        const std::vector<EmitterMask::Point>& points = mask.rows[isFirst ? 0 : 1].points;
        // The fraction is below 1, so the index stays inside the row: with two points, 0.49 gives
        // the first and 0.5 the second.
        const EmitterMask::Point p = points[size_t(u[1] * float(points.size()))];
        // Rewinds the generator, so that RandomPoint uses the same four draws as the calculation
        // above.
        Platform::SeedRandom(seed);
        const FPoint point = mask.RandomPoint(1.5f);
        // The jitter is added before scaling and spreads births over the whole cell of a mask
        // pixel. Point (5, 6) with both jitters at 0.5 gives x = 5.5 * 2 * 1.5 = 16.5 and y = 6.5
        // * 1.5 * 3 = 29.25.
        EXPECT_FLOAT_EQ(point.x, (float(p.x) + u[2]) * 2 * 1.5f);
        EXPECT_FLOAT_EQ(point.y, (float(p.y) + u[3]) * 1.5f * 3);
    }
    // The lighter row is taken about a quarter of the time.
    EXPECT_GT(fromFirstRow, 2);
    // About 10 of the 40 trials are expected to take the first row. The bounds of 3 to 19 are wide
    // enough for chance but still catch rows chosen evenly or never.
    EXPECT_LT(fromFirstRow, 20);
}
} // namespace
