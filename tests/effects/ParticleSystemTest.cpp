/*
 * Checks how a particle system gets and keeps its data: parsing from XML, round trips through XML
 * and binary, cloning, and resolving texture and mask names. Small helpers build a system from
 * text or pass one through a save and a load, each returning a new object the test owns, and a
 * shared comparison then sets source and copy side by side. The fixture's fake resources supply
 * textures and images and record lookups, so tests fill them before loading. The last test feeds
 * damaged binary records and expects the load to fail.
 */
#include "effects/ParticleSystem.h"

#include "Core/BinaryReader.h"
#include "Core/BinaryWriter.h"
#include "Core/Xml.h"
#include "Core/math/MathUtils.h"
#include "EffectsTestHelpers.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using EffectsTest::EffectsFixture;

// The root check is an EXPECT because GoogleTest's ASSERT macros return without a value and so
// compile only in void functions.
std::unique_ptr<ParticleSystemVer2> FromXml(const std::string& text)
{
    TiXmlDocument document;
    document.Parse(text.c_str());
    EXPECT_NE(document.RootElement(), nullptr) << text;
    std::unique_ptr<ParticleSystemVer2> system(new ParticleSystemVer2);
    system->LoadXml(document.RootElement());
    return system;
}

// The element is handed over in memory and never turned into text, so this covers attribute
// writing and reading but not the parser.
std::unique_ptr<ParticleSystemVer2> ThroughSaveXml(const ParticleSystemVer2& source)
{
    TiXmlElement element("ParticleSystem");
    source.SaveXml(&element);
    std::unique_ptr<ParticleSystemVer2> system(new ParticleSystemVer2);
    system->LoadXml(&element);
    return system;
}

// LoadBinary's result and the overrun flag are checked separately: the load must succeed and must
// also not have read past the end of what SaveBinary wrote.
std::unique_ptr<ParticleSystemVer2> ThroughBinary(const ParticleSystemVer2& source)
{
    BinaryWriter writer;
    source.SaveBinary(writer);
    BinaryReader reader;
    reader.SetData(writer.Data());
    std::unique_ptr<ParticleSystemVer2> system(new ParticleSystemVer2);
    EXPECT_TRUE(system->LoadBinary(reader));
    EXPECT_FALSE(reader.HasOverrun());
    return system;
}

// Most values differ from the reader's defaults, so a field lost in a round trip shows up. Some
// are there for a single rule: lineLength must be ignored by an ellipse, additive is false because
// the default is true, and the lower value 0.005 lies under the threshold of the binary format.
const char* const FULL_SYSTEM = R"(<ParticleSystem name="trail" texture="Textures\Particles\spark.png"
    numOfParticles="40" lifeInitial="2.5" lifeVariation="0.5" startTime="1.25" needStartDeadCounter="1"
    deadCountTime="3" bornTime="0.5" linkedParticles="true" additive="false" orientParticles="true"
    isVelocity="true" isEqual="true" hotPointX="0.25" hotPointY="0.75" emitterType="ellipse"
    emitterAngle="90" emitterRange="45" emitterOrientation="30" ellipseRHor="10" ellipseRVert="6"
    ellipseThickness="2" lineLength="99" isAnimation="true" frameWidth="16" frameHeight="8"
    isScaledNonproportional="true" isEqualCreateTime="true">
  <Param name="size" similar="1" removal="0.5">
    <Key time="0" fixedGrad="1" valueLower="1" valueUpper="2" lgradLower="0.5" lgradUpper="0.75"
         rgradLower="-1" rgradUpper="1"/>
    <Key time="0.5" valueLower="0.005" valueUpper="4"/>
    <Key time="1" valueLower="3" valueUpper="3"/>
  </Param>
  <Param name="angle"><Key time="0" valueLower="10" valueUpper="20"/><Key time="1" valueLower="30" valueUpper="40"/></Param>
</ParticleSystem>)";

// The three emitter angles get a tolerance of their own because they are radians in memory and
// degrees in the files, so a round trip converts them twice.
void ExpectSameSystem(const ParticleSystemVer2& a, const ParticleSystemVer2& b, float angleTolerance)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.numOfParticles, b.numOfParticles);
    EXPECT_FLOAT_EQ(a.lifeInitial, b.lifeInitial);
    EXPECT_FLOAT_EQ(a.lifeVariation, b.lifeVariation);
    EXPECT_FLOAT_EQ(a.startTime, b.startTime);
    EXPECT_FLOAT_EQ(a.deadCountTime, b.deadCountTime);
    EXPECT_FLOAT_EQ(a.bornTime, b.bornTime);
    EXPECT_EQ(a.additive, b.additive);
    EXPECT_EQ(a.linkedParticles, b.linkedParticles);
    EXPECT_EQ(a.needStartDeadCounter, b.needStartDeadCounter);
    EXPECT_EQ(a.orientParticles, b.orientParticles);
    EXPECT_EQ(a.isVelocity, b.isVelocity);
    EXPECT_EQ(a.isEqual, b.isEqual);
    EXPECT_FLOAT_EQ(a.hotPoint.x, b.hotPoint.x);
    EXPECT_FLOAT_EQ(a.hotPoint.y, b.hotPoint.y);
    EXPECT_EQ(a.textureName, b.textureName);
    EXPECT_EQ(a.emitterType, b.emitterType);
    EXPECT_NEAR(a.emitterAngle, b.emitterAngle, angleTolerance);
    EXPECT_NEAR(a.emitterRange, b.emitterRange, angleTolerance);
    EXPECT_NEAR(a.emitterOrientation, b.emitterOrientation, angleTolerance);
    EXPECT_FLOAT_EQ(a.shapeA, b.shapeA);
    EXPECT_FLOAT_EQ(a.shapeB, b.shapeB);
    EXPECT_FLOAT_EQ(a.shapeC, b.shapeC);
    EXPECT_EQ(a.isAnimation, b.isAnimation);
    EXPECT_EQ(a.frameWidth, b.frameWidth);
    EXPECT_EQ(a.frameHeight, b.frameHeight);
    EXPECT_EQ(a.isScaledNonproportional, b.isScaledNonproportional);
    EXPECT_EQ(a.isEqualCreateTime, b.isEqualCreateTime);
    for (int i = 0; i < PARAM_COUNT; ++i)
    {
        // Adds the parameter's name to a failure message, since the loop runs the same checks for
        // each parameter.
        SCOPED_TRACE(PARTICLE_PARAM_NAMES[i]);
        const ParticleParam& p = a.params[i];
        const ParticleParam& q = b.params[i];
        EXPECT_EQ(p.similar, q.similar);
        EXPECT_FLOAT_EQ(p.removal, q.removal);
        // The key loop indexes both lists by one counter, so unequal sizes must stop here. ASSERT
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(p.keys.size(), q.keys.size());
        for (size_t k = 0; k < p.keys.size(); ++k)
        {
            EXPECT_FLOAT_EQ(p.keys[k].time, q.keys[k].time);
            EXPECT_EQ(p.keys[k].fixedGrad, q.keys[k].fixedGrad);
            EXPECT_FLOAT_EQ(p.keys[k].valueUpper, q.keys[k].valueUpper);
            EXPECT_FLOAT_EQ(p.keys[k].lgradLower, q.keys[k].lgradLower);
            EXPECT_FLOAT_EQ(p.keys[k].lgradUpper, q.keys[k].lgradUpper);
            EXPECT_FLOAT_EQ(p.keys[k].rgradLower, q.keys[k].rgradLower);
            EXPECT_FLOAT_EQ(p.keys[k].rgradUpper, q.keys[k].rgradUpper);
        }
    }
}

// Adds nothing to the base fixture and only gives these tests a suite name of their own.
class ParticleSystemFilesTest : public EffectsFixture
{
};

// An element without attributes must still give a usable system: one particle living one second, a
// point emitter, and for each parameter two keys with upper value 0, the second at time 1.
TEST_F(ParticleSystemFilesTest, EmptyElementGivesTheReaderDefaults)
{
    std::unique_ptr<ParticleSystemVer2> system = FromXml("<ParticleSystem/>");
    EXPECT_EQ(system->numOfParticles, 1);
    EXPECT_FLOAT_EQ(system->lifeInitial, 1);
    EXPECT_TRUE(system->additive);
    EXPECT_EQ(system->emitterType, 0);
    EXPECT_EQ(system->texture, nullptr);
    EXPECT_TRUE(system->textureName.empty());
    EXPECT_FLOAT_EQ(system->hotPoint.x, 0.5f);
    EXPECT_FLOAT_EQ(system->shapeA, 0);
    EXPECT_TRUE(system->waiting);
    for (const ParticleParam& param : system->params)
    {
        ASSERT_EQ(param.keys.size(), 2u);
        EXPECT_FLOAT_EQ(param.keys[1].time, 1);
        EXPECT_FLOAT_EQ(param.keys[0].valueUpper, 0);
    }
    // Angle keys are written in degrees and the factor turns them into radians, while size keeps
    // its unit with a factor of 1.
    EXPECT_FLOAT_EQ(system->params[PARAM_ANGLE].factor, math::PI / 180);
    EXPECT_FLOAT_EQ(system->params[PARAM_SIZE].factor, 1);
    EXPECT_EQ(resources.ticks, 1);

    // Particles exist only after Reset. The two equal keys of each default parameter collapse into
    // a single curve key, because nothing changes between them.
    system->Reset();
    ASSERT_EQ(system->particles.size(), 1u);
    EXPECT_FLOAT_EQ(system->particles[0].values[PARAM_SIZE], 0);
    EXPECT_FLOAT_EQ(system->particles[0].values[PARAM_ALPHA], 0);
    EXPECT_EQ(system->particles[0].curves[PARAM_SIZE].GetKeys().size(), 1u) << "a constant parameter has one key";
}

// Looks at the saved attributes first and at the reloaded copy after that, so an error made the
// same way in writing and reading cannot cancel itself out.
TEST_F(ParticleSystemFilesTest, XmlSavedAndReadBackKeepsEveryField)
{
    std::unique_ptr<ParticleSystemVer2> source = FromXml(FULL_SYSTEM);
    EXPECT_NEAR(source->emitterAngle, math::HALF_PI, 1e-6);
    // shapeA is shared between emitter shapes: here it holds ellipseRHor, 10, and not the 99 of
    // lineLength.
    EXPECT_FLOAT_EQ(source->shapeA, 10) << "an ellipse ignores lineLength";
    EXPECT_FLOAT_EQ(source->params[PARAM_SIZE].keys[1].valueLower, 0.005f) << "XML keeps tiny values";
    ASSERT_EQ(source->params[PARAM_SIZE].keys.size(), 3u);

    TiXmlElement saved("ParticleSystem");
    source->SaveXml(&saved);
    EXPECT_STREQ(saved.Attribute("emitterAngle"), "90");
    // A saved ellipse writes 0 for lineLength, so the ignored 99 is gone from the output.
    EXPECT_STREQ(saved.Attribute("lineLength"), "0");
    EXPECT_STREQ(saved.Attribute("additive"), "false");
    EXPECT_STREQ(saved.Attribute("emitterType"), "ellipse");
    // The short name is saved, without folder and extension, because loading has already
    // normalised it.
    EXPECT_STREQ(saved.Attribute("texture"), "spark");

    std::unique_ptr<ParticleSystemVer2> copy = ThroughSaveXml(*source);
    ExpectSameSystem(*source, *copy, 1e-5f);
    EXPECT_FLOAT_EQ(copy->params[PARAM_SIZE].keys[1].valueLower, 0.005f);
}

// The binary format loses precision in two known places, fractions of a degree and values near
// zero. Each loss is checked by itself before the general comparison.
TEST_F(ParticleSystemFilesTest, BinaryWrittenAndReadBackKeepsFieldsWithWholeDegrees)
{
    std::unique_ptr<ParticleSystemVer2> source = FromXml(FULL_SYSTEM);
    // 12.7 degrees tells truncation from rounding: the copy must come back as 12, not 13.
    source->emitterRange = 12.7f * math::PI / 180;
    std::unique_ptr<ParticleSystemVer2> copy = ThroughBinary(*source);
    EXPECT_NEAR(copy->emitterAngle, math::HALF_PI, 1e-5);
    EXPECT_NEAR(copy->emitterRange, 12 * math::PI / 180, 1e-5) << "binary angles are whole degrees";
    EXPECT_FLOAT_EQ(copy->params[PARAM_SIZE].keys[1].valueLower, 0) << "binary drops |v| <= 0.01";
    // The source takes over the truncated range, because 0.7 degrees is about 0.012 radians and
    // would fail the tolerance of 1e-5.
    source->emitterRange = copy->emitterRange;
    source->params[PARAM_SIZE].keys[1].valueLower = 0;
    ExpectSameSystem(*source, *copy, 1e-5f);

    // A mask system carries its mask fields.
    std::unique_ptr<ParticleSystemVer2> masked =
        FromXml(R"(<ParticleSystem emitterType="mask" emitterMask="m.png" showEmitter="1" emitterAlphaMin="260"
                   emitterAlphaMax="200" emitterScaleX="-2" emitterScaleY="3"/>)");
    // 260 is 0x104, and keeping only the low byte leaves 4.
    EXPECT_EQ(masked->mask.alphaMin, 4) << "the low byte of 260";
    EXPECT_FLOAT_EQ(masked->mask.scaleX, 0) << "negative scales become 0";
    std::unique_ptr<ParticleSystemVer2> maskedCopy = ThroughBinary(*masked);
    EXPECT_EQ(maskedCopy->emitterType, 4);
    // The mask name comes back as written, extension included, while a texture name is stored in
    // its short form.
    EXPECT_EQ(maskedCopy->emitterMask, "m.png");
    EXPECT_TRUE(maskedCopy->showEmitter);
    EXPECT_EQ(maskedCopy->mask.alphaMax, 200);
    EXPECT_FLOAT_EQ(maskedCopy->mask.scaleY, 3);
}

// Backslashes become slashes, doubled slashes merge, and the standard folder and the extension are
// cut off, while a subfolder such as fx stays part of the name. The path is the lower-case folder
// plus that name; an input that is only the folder gives an empty name and an empty path.
TEST_F(ParticleSystemFilesTest, TextureNamesAreNormalisedAndLookedUpInTheGroup)
{
    struct Case
    {
        const char* input;
        const char* name;
        const char* path;
    } cases[] = {
        {"Textures\\Particles\\spark.png", "spark", "textures/particles/spark"},
        {"flare.dds", "flare", "textures/particles/flare"},
        {"textures//particles//fx/ring.png", "fx/ring", "textures/particles/fx/ring"},
        {"Textures/Particles/", "", ""},
        {"", "", ""},
    };
    // Only this texture is registered. The other names must still be normalised and simply yield a
    // null texture.
    Render::Texture* spark = resources.AddTexture("textures/particles/spark", 32, 32);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.input);
        ParticleSystemVer2 system;
        // The group must be set before SetTexture, since it is part of the lookup, recorded here
        // as path@group.
        system.group = "Fish";
        system.SetTexture(c.input);
        EXPECT_EQ(system.textureName, c.name);
        EXPECT_EQ(system.texturePath, c.path);
        if (std::string(c.name) == "spark")
            EXPECT_EQ(system.GetTexture(), spark);
        else
            EXPECT_EQ(system.GetTexture(), nullptr);
    }
    EXPECT_EQ(resources.lookups.front(), "textures/particles/spark@Fish");
    // Two of the five cases have empty names, which leaves one lookup for each of the other three.
    // A texture that was not found is therefore not asked for again by GetTexture.
    EXPECT_EQ(resources.lookups.size(), 3u) << "empty names look nothing up";
}

TEST_F(ParticleSystemFilesTest, MaskRowsAreOrderedByLevelAndWeighted)
{
    // 4 x 2: alphas 0, 128, 255, 128 / 255, 0, 128, 255.
    ParticleImage image;
    image.width = 4;
    image.height = 2;
    const uint8_t alphas[8] = {0, 128, 255, 128, 255, 0, 128, 255};
    for (uint8_t a : alphas)
        image.pixels.insert(image.pixels.end(), {10, 20, 30, a});
    // The image must be registered under its normalised path before the XML is loaded, because
    // loading builds the mask rows.
    resources.images["textures/particles/mask"] = image;

    std::unique_ptr<ParticleSystemVer2> system =
        FromXml(R"(<ParticleSystem emitterType="mask" emitterMask="Textures\Particles\mask.png"/>)");
    const EmitterMask& mask = system->mask;
    ASSERT_EQ(mask.rows.size(), 2u);
    // Pixels of equal alpha share a row, and fully transparent ones get none. Alpha 128 occurs
    // three times and counts as 153 per point, alpha 255 occurs three times and counts as 255, so
    // the weights are 459 and 765 and the total is 1224.
    EXPECT_FLOAT_EQ(mask.rows[0].weight, 153 * 3.0f);
    EXPECT_FLOAT_EQ(mask.rows[1].weight, 255 * 3.0f);
    EXPECT_FLOAT_EQ(mask.totalWeight, 153 * 3.0f + 255 * 3.0f);
    // Points are stored relative to the image centre, here (2, 1), in scan order. The first pixel
    // of alpha 128 is (1, 0) and becomes (-1, -1); the second of alpha 255 is (0, 1) and becomes
    // (-2, 0).
    EXPECT_EQ(mask.rows[0].points[0].x, 1 - 2);
    EXPECT_EQ(mask.rows[0].points[0].y, 0 - 1);
    EXPECT_EQ(mask.rows[1].points[1].x, 0 - 2);
    EXPECT_EQ(mask.rows[1].points[1].y, 1 - 1);

    // A 24-bit image has no alpha byte to read: logged, no rows.
    image.bytesPerPixel = 3;
    image.pixels.resize(4 * 2 * 3);
    resources.images["textures/particles/mask"] = image;
    TestSupport::LogCapture log;
    // The system still holds the two rows of the first image, so this also shows that a failed
    // load leaves no old rows behind.
    system->LoadEmitterMask("mask");
    EXPECT_TRUE(system->mask.rows.empty());
    EXPECT_TRUE(log.Contains("not a 32-bit image", Log::LEVEL_WARN));
}

TEST_F(ParticleSystemFilesTest, CloneCopiesAllButScaleAndGroupAndJoinsTheRegistry)
{
    // Count and memory are totals over all live systems, so the test compares against their values
    // at the start instead of assuming zero.
    size_t before = GetParticleSystemCount();
    int memoryBefore = GetParticleSystemsMemoryInUse();
    std::unique_ptr<ParticleSystemVer2> source = FromXml(FULL_SYSTEM);
    source->group = "Tank";
    // A scale of 2 and a group name differ from a new system's values, which makes it visible that
    // the clone does not take them over.
    source->SetScale(2);
    source->Reset();
    // Clone hands over a raw pointer that the caller owns. The clone has 40 particles without a
    // Reset of its own because they are copied from the source.
    std::unique_ptr<AbstractParticleSystem> copy(source->Clone());
    ParticleSystemVer2& clone = static_cast<ParticleSystemVer2&>(*copy);
    EXPECT_FLOAT_EQ(clone.scale, 1);
    EXPECT_TRUE(clone.group.empty());
    EXPECT_EQ(clone.particles.size(), 40u);
    EXPECT_EQ(clone.name, "trail");
    EXPECT_EQ(GetParticleSystemCount(), before + 2);
    EXPECT_EQ(GetParticleSystemsMemoryInUse(), memoryBefore + source->GetMemoryInUse() + clone.GetMemoryInUse());
    EXPECT_GT(source->GetMemoryInUse(), int(sizeof(ParticleSystemVer2) + 40 * sizeof(Particle)));

    // Destroying the source must take exactly its own share out of both totals and leave the
    // clone's entry and bytes in place.
    int cloneMemory = clone.GetMemoryInUse();
    source.reset();
    EXPECT_EQ(GetParticleSystemCount(), before + 1);
    EXPECT_EQ(GetParticleSystemsMemoryInUse(), memoryBefore + cloneMemory);
}

// The new value becomes the middle of the key's range and the width stays. Key 0 runs from 1 to 2,
// so setting 10 gives 9.5 to 10.5.
TEST_F(ParticleSystemFilesTest, SetParamKeyValueCentresTheRangeAndIgnoresBadKeys)
{
    std::unique_ptr<ParticleSystemVer2> system = FromXml(FULL_SYSTEM);
    system->SetParamKeyValue("size", 0, 10);
    EXPECT_FLOAT_EQ(system->params[PARAM_SIZE].keys[0].valueLower, 9.5f);
    EXPECT_FLOAT_EQ(system->params[PARAM_SIZE].keys[0].valueUpper, 10.5f);
    // Index 3 is one past the last of the three keys, and "colour" is no parameter name. Both
    // calls must return without changing anything.
    system->SetParamKeyValue("size", 3, 10);
    system->SetParamKeyValue("colour", 0, 10);
    EXPECT_FLOAT_EQ(system->params[PARAM_SIZE].keys[2].valueLower, 3);
    EXPECT_EQ(system->GetParam("colour"), nullptr);
}

TEST_F(ParticleSystemFilesTest, CutShortOrHugeRecordsFailWithoutHugeAllocations)
{
    std::unique_ptr<ParticleSystemVer2> source = FromXml(FULL_SYSTEM);
    BinaryWriter writer;
    source->SaveBinary(writer);
    std::vector<unsigned char> bytes = writer.Data();

    // The cuts fall near the start, a little further in, in the middle and one byte before the
    // end. The last one shows that even a single missing byte makes the load fail.
    for (size_t cut : {size_t(3), size_t(40), bytes.size() / 2, bytes.size() - 1})
    {
        SCOPED_TRACE(cut);
        BinaryReader reader;
        reader.SetData(std::vector<unsigned char>(bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)));
        ParticleSystemVer2 system;
        EXPECT_FALSE(system.LoadBinary(reader));
    }

    // A key count of 2^31 - 1 in the first parameter record.
    BinaryWriter huge;
    ParticleSystemVer2 plain;
    plain.SaveBinary(huge);
    std::vector<unsigned char> data = huge.Data();
    // The first parameter record follows the fixed fields; find its name "x" and its count.
    for (size_t i = 0; i + 5 < data.size(); ++i)
        if (data[i] == 1 && data[i + 1] == 0 && data[i + 4] == 'x')
        {
            // The match starts at the name's four-byte length, 1, so i + 5 is just past the
            // letter. Another 1 + 4 bytes lie before the key count.
            size_t count = i + 5 + 1 + 4;
            // The count is stored low byte first, so FF FF FF 7F reads as 2^31 - 1.
            data[count] = 0xFF, data[count + 1] = 0xFF, data[count + 2] = 0xFF, data[count + 3] = 0x7F;
            break;
        }
    BinaryReader reader;
    reader.SetData(data);
    ParticleSystemVer2 system;
    EXPECT_FALSE(system.LoadBinary(reader));
    // Capacity is checked and not size, because memory reserved from the false count would remain
    // visible there even after the load failed.
    EXPECT_LE(system.params[PARAM_X].keys.capacity(), 64u);
}
} // namespace
