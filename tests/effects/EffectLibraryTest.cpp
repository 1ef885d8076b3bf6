/*
 * Checks how EffectLibrary loads, replaces, unloads and hands out particle effects. Files are
 * written to a temporary directory, as XML text or as records that BinaryFile builds, and loaded
 * into the one shared library, whose order and groups Names makes comparable. Effects in the
 * library serve as templates: a ParticleEffect built from one owns copies of its systems and runs
 * apart from it. As the library outlives a test, the fixture empties it before and after.
 */
#include "effects/EffectLibrary.h"

#include "Core/BinaryWriter.h"
#include "EffectsTestHelpers.h"
#include "effects/ParticleBatch.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"
#include "gui/EffectHolder.h"
#include "platform/Random.h"
#include "render/VertexBuffer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{
using EffectsTest::EffectsFixture;

// Bubbles has two systems without a death time, so it runs until told to finish. Glow has one
// system that starts dying after 0.5 s.
const char* const TWO_EFFECTS = R"(<Effects version="2">
  <Effect name="Bubbles"><ParticleSystem name="a" numOfParticles="3"/><ParticleSystem name="b"/></Effect>
  <Effect name="Glow"><ParticleSystem name="c" needStartDeadCounter="1" deadCountTime="0.5"/></Effect>
</Effects>)";

class EffectLibraryTest : public EffectsFixture
{
  protected:
    void SetUp() override
    {
        EffectsFixture::SetUp();
        // A fixed seed makes random particle values the same from run to run.
        Platform::SeedRandom(5);
        library.Clear();
    }
    void TearDown() override
    {
        // Emptied while the fake resources and the recording device are still installed, since the
        // base TearDown removes both.
        library.Clear();
        EffectsFixture::TearDown();
    }

    // Gives "name@group" in library order, so one comparison covers content, order and group. An
    // empty group leaves a bare "name@".
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ParticleEffect* effect : library.Effects())
            names.push_back(effect->name + "@" + effect->group);
        return names;
    }

    // A binary effects file: version, then (name, systems) records.
    static std::string BinaryFile(int version, const std::vector<std::pair<std::string, int>>& effects)
    {
        BinaryWriter writer;
        writer.WriteInt(version);
        writer.WriteInt(int32_t(effects.size()));
        for (const auto& effect : effects)
        {
            writer.WriteString(effect.first);
            writer.WriteInt(effect.second);
            for (int i = 0; i < effect.second; ++i)
            {
                ParticleSystemVer2 system;
                system.name = effect.first + std::to_string(i);
                // System i gets i + 1 particles, so a test can tell from the number which system
                // it holds.
                system.numOfParticles = i + 1;
                system.SaveBinary(writer);
            }
        }
        return std::string(writer.Data().begin(), writer.Data().end());
    }

    EffectLibrary& library = EffectLibrary::Instance();
    TestSupport::TempDir dir;
};

TEST_F(EffectLibraryTest, BinaryCompanionIsPreferredWhenPresent)
{
    std::string xml = dir.Write("fx/Sparks.xml", TWO_EFFECTS);
    // Both files share a base name but hold different effects, so the names loaded tell which one
    // was read, although LoadFile is given the XML path.
    dir.Write("fx/Sparks.pbi", BinaryFile(2, {{"FromBinary", 2}}));
    EXPECT_TRUE(library.LoadFile(xml, "Fish"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"FromBinary@Fish"}));
    const ParticleEffect* effect = library.FindEffect("FromBinary");
    ASSERT_EQ(effect->systems.size(), 2u);
    EXPECT_EQ(static_cast<ParticleSystemVer2*>(effect->systems[1])->numOfParticles, 2);
    // The group is passed on to the systems too, not just to the effect.
    EXPECT_EQ(effect->systems[1]->group, "Fish");

    library.Clear();
    std::remove(dir.File("fx/Sparks.pbi").c_str());
    EXPECT_TRUE(library.LoadFile(xml, "Fish"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bubbles@Fish", "Glow@Fish"}));
}

TEST_F(EffectLibraryTest, UnsupportedVersionsLoadNothing)
{
    struct Case
    {
        const char* name;
        std::string file;
        std::string bytes;
    } cases[] = {
        {"xml version 1", "v1.xml", R"(<Effects version="1"><Effect name="A"/></Effects>)"},
        {"xml without version", "none.xml", R"(<Effects><Effect name="A"/></Effects>)"},
        {"binary version 1", "v1.pbi", BinaryFile(1, {{"A", 1}})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Cleared for each case, or the message of the previous one would satisfy the check below.
        EffectLoading().lastError.clear();
        std::string path = dir.Write(c.file, c.bytes);
        // The extension picks the loader because the two are called directly here, without
        // LoadFile's choice between them.
        bool isBinary = path.substr(path.size() - 3) == "pbi";
        EXPECT_FALSE(isBinary ? library.LoadBinary(path, "Common") : library.LoadXml(path, "Common"));
        EXPECT_EQ(EffectLoading().lastError, "Unsupported version");
        EXPECT_TRUE(library.Effects().empty());
    }
    EXPECT_FALSE(library.LoadFile(dir.File("missing.xml"), "Common"));
}

TEST_F(EffectLibraryTest, DuplicateNamesAreWarnedOnceEachAndTheFirstKept)
{
    std::string xml = dir.Write("Fish.xml", TWO_EFFECTS);
    ASSERT_TRUE(library.LoadFile(xml, "Common"));
    const ParticleEffect* first = library.FindEffect("Bubbles");
    TestSupport::LogCapture log;
    // A load that adds nothing new still succeeds. The effects keep their group and address, so
    // pointers obtained earlier stay valid.
    ASSERT_TRUE(library.LoadFile(xml, "Other"));
    EXPECT_EQ(log.Count(xml + ": effect \"Bubbles\" already exists!", Log::LEVEL_WARN), 1u);
    EXPECT_EQ(log.Count(xml + ": effect \"Glow\" already exists!", Log::LEVEL_WARN), 1u);
    EXPECT_EQ(library.Effects().size(), 2u);
    EXPECT_EQ(library.FindEffect("Bubbles"), first);

    // In a binary file the refused record is still read past, so the next one is whole.
    std::string pbi = dir.Write("dup.pbi", BinaryFile(2, {{"X", 1}, {"X", 3}, {"Y", 2}}));
    ASSERT_TRUE(library.LoadBinary(pbi, "Common"));
    EXPECT_EQ(log.Count(pbi + ": effect \"X\" already exists!", Log::LEVEL_WARN), 1u);
    // The first X, with one system, stays. If the three systems of the second were not read, Y's
    // name would be taken from the middle of them.
    EXPECT_EQ(library.FindEffect("X")->systems.size(), 1u);
    ASSERT_NE(library.FindEffect("Y"), nullptr);
    EXPECT_EQ(library.FindEffect("Y")->systems.size(), 2u);
}

TEST_F(EffectLibraryTest, BinaryIntoReplacesInPlaceAndUnloadKeepsOrder)
{
    ASSERT_TRUE(library.LoadXml(dir.Write("a.xml", TWO_EFFECTS), "Common"));
    ASSERT_TRUE(library.LoadBinary(dir.Write("b.pbi", BinaryFile(2, {{"Shell", 1}, {"Kelp", 1}})), "Tank"));
    // Copied while Glow has one system, before the file below replaces it with three.
    ParticleEffect running(library.FindEffect("Glow"));
    running.Reset();

    ASSERT_TRUE(LoadEffectsBinaryInto(dir.Write("c.pbi", BinaryFile(2, {{"Glow", 3}, {"New", 1}})), ""));
    // Glow keeps its second place but takes the new, empty group, while the unknown New goes to
    // the end.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Bubbles@Common", "Glow@", "Shell@Tank", "Kelp@Tank", "New@"}));
    EXPECT_EQ(library.FindEffect("Glow")->systems.size(), 3u);
    // If the copy shared its systems with the library, this Update would reach systems that the
    // replacement has freed.
    running.Update(0.1f);
    EXPECT_EQ(running.systems.size(), 1u) << "running copies keep their own systems";

    // Glow was first loaded as Common but now has an empty group, so it survives and Bubbles alone
    // goes.
    library.UnloadGroup("Common");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Glow@", "Shell@Tank", "Kelp@Tank", "New@"}));
    library.UnloadGroup("Tank");
    EXPECT_EQ(Names(), (std::vector<std::string>{"Glow@", "New@"}));
}

TEST_F(EffectLibraryTest, BrokenBinaryFilesAreLoggedAndSkipped)
{
    std::string good = BinaryFile(2, {{"A", 2}, {"B", 1}});
    // Returns a copy with four bytes overwritten, low byte first, as the file stores its integers.
    // The original stays intact for the other cases.
    auto withInt = [](std::string bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    struct Case
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"effect count huge", withInt(good, 4, 0x7FFFFFFF)},
        {"effect count negative", withInt(good, 4, 0xFFFFFFFF)},
        {"system count huge", withInt(good, 8 + 4 + 1, 0x7FFFFFF0)},
        {"cut in a system", good.substr(0, good.size() / 2)},
        {"cut in the last key", good.substr(0, good.size() - 2)},
        {"header only", good.substr(0, 6)},
    };
    ASSERT_TRUE(library.LoadXml(dir.Write("a.xml", TWO_EFFECTS), "Common"));
    size_t systemsBefore = GetParticleSystemCount();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string path = dir.Write("broken.pbi", c.bytes);
        TestSupport::LogCapture log;
        EXPECT_FALSE(library.LoadBinary(path, "Common"));
        EXPECT_EQ(log.Count("Effects file " + path + ": data ends early or is corrupt; not loaded"), 1u);
        // Loading is all or nothing: when the last key is cut, effect A has been read whole, yet
        // it is not added.
        EXPECT_EQ(Names(), (std::vector<std::string>{"Bubbles@Common", "Glow@Common"}));
        // Systems read before the error must be freed again, so the count of living systems
        // returns to its old value.
        EXPECT_EQ(GetParticleSystemCount(), systemsBefore);
        EXPECT_FALSE(LoadEffectsBinaryInto(path, "Common"));
    }
}

TEST_F(EffectLibraryTest, EffectsRunPauseAndFinish)
{
    ASSERT_TRUE(library.LoadXml(dir.Write("a.xml", TWO_EFFECTS), "Common"));
    ParticleEffect bubbles(library.FindEffect("Bubbles"));
    EXPECT_TRUE(bubbles.HasEndlessSystem());
    bubbles.SetPosition(FPoint(5, 6));
    bubbles.Reset();
    const ParticleSystemVer2& first = *static_cast<ParticleSystemVer2*>(bubbles.systems[0]);
    // The position was set before Reset, and Reset must start the emitter there.
    EXPECT_FLOAT_EQ(first.emitterX, 5);
    for (int i = 0; i < 30; ++i)
        bubbles.Update(0.1f);
    EXPECT_FALSE(bubbles.IsFinished());
    // Finish stops endless emission but lets living particles run out, which the following 1.5 s
    // allow for.
    bubbles.Finish();
    for (int i = 0; i < 15; ++i)
        bubbles.Update(0.1f);
    EXPECT_TRUE(bubbles.IsFinished());

    ParticleEffect glow(library.FindEffect("Glow"));
    glow.Pause();
    // Reset does not lift the pause, as the Update of 5 s below shows by leaving the time at 0.
    glow.Reset();
    EXPECT_FALSE(glow.systems[0]->IsFinished());
    glow.Update(5);
    EXPECT_FLOAT_EQ(glow.time, 0) << "a paused effect does not advance";
    glow.Resume();
    glow.Update(0.4f);
    // At 0.6 s dying has begun, but living particles keep the effect unfinished. After 1.7 s they
    // are gone.
    glow.Update(0.2f);
    EXPECT_FALSE(glow.IsFinished()) << "dying begins at 0.5 s";
    glow.Update(1.1f);
    EXPECT_TRUE(glow.IsFinished());

    // An unknown name gives an effect without systems or name that can still be updated and is
    // then finished, so callers need no check of their own.
    ParticleEffect missing(library.FindEffect("Nope"));
    EXPECT_TRUE(missing.systems.empty());
    EXPECT_TRUE(missing.name.empty());
    missing.Update(0);
    EXPECT_TRUE(missing.IsFinished());

    ParticleEffect assigned;
    assigned = bubbles;
    EXPECT_EQ(assigned.systems.size(), 2u);
    // Assignment makes new systems. With shared pointers both effects would own, and free, the
    // same ones.
    EXPECT_NE(assigned.systems[0], bubbles.systems[0]);
}

TEST_F(EffectLibraryTest, HoldersGetRunningCopiesDrawnThroughOneBatch)
{
    // The XML says just "dot"; the loader puts the particle texture folder in front.
    resources.AddTexture("textures/particles/dot", 8, 8);
    std::string xml = dir.Write("b.xml", R"(<Effects version="2"><Effect name="Dots">
        <ParticleSystem texture="dot" numOfParticles="4"><Param name="size"><Key time="0" valueLower="2"
        valueUpper="2"/><Key time="1" valueLower="2" valueUpper="2"/></Param></ParticleSystem>
        <ParticleSystem texture="dot" numOfParticles="3" additive="0"/></Effect></Effects>)");
    ASSERT_TRUE(library.LoadXml(xml, "Common"));
    InstallEffectLibrarySource();
    {
        EffectHolder holder;
        ParticleEffect* effect = dynamic_cast<ParticleEffect*>(holder.AddEffect("Dots"));
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->name, "Dots");
        EXPECT_EQ(effect->systems.size(), 2u);
        Core::GetEffectObserver().Update(0.1f);
        // Drops the calls made so far, so the counts below cover the holder's Draw alone.
        device.ClearRecord();
        holder.Draw();
        EXPECT_EQ(CountCalls("DrawQuadTexCoords"), 0u);
        // Both systems use the same texture, but the second is not additive, so their quads cannot
        // share a draw.
        EXPECT_EQ(CountCalls("DrawIndexedVertexBuffer"), 2u) << "one draw per run of texture and blend";
        // The buffer reports the last run: 3 particles * 4 corners = 12. Both runs together would
        // be 28.
        EXPECT_EQ(ParticleQuadBuffer().vertexCount, 12);
    }
    // The holder is gone by now. The observer is updated and cleared before the source is removed,
    // so no effect is left over for the next test.
    Core::GetEffectObserver().Update(0.1f);
    Core::GetEffectObserver().Clear();
    SetEffectSource(nullptr);
}
} // namespace
