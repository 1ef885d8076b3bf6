// The tank's and the hidden-object mode's particle effects load with their pictures, bursts end by
// themselves and the streams run on; the declared device programs compile on the GL device and
// read every constant their callers set (a constant a program never reads takes no register, and
// setting it would overwrite another).
#include "ContentDisplayFixture.h"
#include "ContentPaths.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"
#include "render/Image.h"
#include "resources/ImageLoader.h"
#include "render/ShaderProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
struct EffectCase
{
    const char* file;
    const char* group;
    const char* name;
    bool stream; // runs until its owner ends it
};

// Every effect name the program asks for outside the fish's own file.
const EffectCase EFFECTS[] = {
    {"effects/TankEffects.xml", "Common", "foamOnSponge", true},
    {"effects/TankEffects.xml", "Common", "SpongeClean", false},
    {"effects/TankEffects.xml", "Common", "AllCleanedUp", false},
    {"effects/TankEffects.xml", "Common", "AllCleanedUpText", false},
    {"effects/TankEffects.xml", "Common", "XpStarEnd", false},
    {"effects/TankEffects.xml", "Common", "TankCoinEnd", false},
    {"effects/TankEffects.xml", "Common", "TankShellEnd", false},
    {"effects/TankEffects.xml", "Common", "NTotalMoney", false},
    {"effects/TankEffects.xml", "Common", "Match3StatisticsCoin", false},
    {"effects/TankEffects.xml", "Common", "ISpyStatisticsShell", false},
    {"effects/TankEffects.xml", "Common", "GetShell", false},
    {"effects/TankEffects.xml", "Common", "ShellEff1", false},
    {"effects/TankEffects.xml", "Common", "ShellTrace", true},
    {"effects/TankEffects.xml", "Common", "ThumbAppear1", false},
    {"effects/TankEffects.xml", "Common", "ThumbAppear2", false},
    {"effects/TankEffects.xml", "Common", "ThumbAppear3", false},
    {"effects/TankEffects.xml", "Common", "LogoCollect", false},
    {"effects/TankEffects.xml", "Common", "TankBuyGlow", false},
    {"effects/TankEffects.xml", "Common", "TimerBubbles", false},
    {"effects/TankEffects.xml", "Common", "BonusBubble0", false},
    {"effects/TankEffects.xml", "Common", "BonusBubble3", false},
    {"effects/TankEffects.xml", "Common", "Ripple", false},
    {"effects/TankEffects.xml", "Common", "RippleNormalMove", false},
    {"effects/ISpyEffects.xml", "ISpy", "HintSleif", true},
    {"effects/ISpyEffects.xml", "ISpy", "HintShow", false},
    {"effects/ISpyEffects.xml", "ISpy", "HintPressed", false},
    {"effects/ISpyEffects.xml", "ISpy", "HintRefill", false},
    {"effects/ISpyEffects.xml", "ISpy", "TimedHint", false},
    {"effects/ISpyEffects.xml", "ISpy", "TimedHint2", false},
    {"effects/ISpyEffects.xml", "ISpy", "GetItem", false},
    {"effects/ISpyEffects.xml", "ISpy", "ISpyMissClick", false},
    {"effects/ISpyEffects.xml", "ISpy", "StringStripe", false},
    {"effects/ISpyEffects.xml", "ISpy", "ItemFocus", false},
    {"effects/ISpyEffects.xml", "ISpy", "ItemTutFocus", false},
    {"effects/ISpyEffects.xml", "ISpy", "Bubbles", false},
    {"effects/ISpyEffects.xml", "ISpy", "DiverFound", false},
    // The diver whose turn it is stays marked until he is found.
    {"effects/ISpyEffects.xml", "ISpy", "DiverSelected", true},
    {"effects/ISpyEffects.xml", "ISpy", "DiverToFound", false},
    {"effects/ISpyEffects.xml", "ISpy", "DiverToSelect", false},
};

TEST(ContentEffectsTest, EveryEffectTheProgramAsksForLoadsWithItsPicturesAndEndsAsItShould)
{
    Render::InstallImageReaders();
    EffectLibrary& library = EffectLibrary::Instance();
    library.Clear();
    ASSERT_TRUE(library.LoadFile(ContentTest::DataPath("effects/TankEffects.xml"), "Common"));
    ASSERT_TRUE(library.LoadFile(ContentTest::DataPath("effects/ISpyEffects.xml"), "ISpy"));
    for (const EffectCase& c : EFFECTS)
    {
        SCOPED_TRACE(c.name);
        ParticleEffect* prototype = library.FindEffect(c.name);
        ASSERT_NE(nullptr, prototype) << c.file;
        EXPECT_EQ(c.group, prototype->group);
        ASSERT_FALSE(prototype->GetSystems().empty());
        for (const AbstractParticleSystem* system : prototype->GetSystems())
        {
            Render::Image image;
            image.Read(ContentTest::DataPath("textures/particles/" + system->GetTextureName()));
            EXPECT_TRUE(image.HasPixels()) << system->GetTextureName();
        }
        ParticleEffect running(prototype);
        running.Reset();
        // Sizes are the half widths of the particles' quads in pixels: a system given in units of
        // its picture's half size draws specks a pixel wide that nobody sees.
        float largest = 0.0f;
        for (int frame = 0; frame < 10 * 30; ++frame)
        {
            running.Update(1.0f / 30.0f);
            if (frame < 15)
                for (const AbstractParticleSystem* system : running.GetSystems())
                    if (const ParticleSystemVer2* particles = dynamic_cast<const ParticleSystemVer2*>(system))
                        for (const Particle& particle : particles->particles)
                            if (particle.alive && particle.age >= 0.0f)
                                largest = std::max(largest, particle.values[PARAM_SIZE]);
        }
        EXPECT_GE(largest, 3.0f) << "no particle drawn wider than a speck";
        EXPECT_EQ(!c.stream, running.IsFinished()) << (c.stream ? "a stream ended" : "a burst went on");
    }
    library.Clear();
}

class ContentShadersTest : public ContentTest::DisplayTest
{
};

// The constants the program sets on each declared program (vertex, pixel), as its callers do.
const std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> CONSTANTS = {
    {"SkinningDefault", {{"mViewProj", "mBonesArray", "mLighting"}, {}}},
    {"FishFog", {{"mViewProj", "mBonesArray", "mLighting", "fogBorder", "lightPos"}, {}}},
    {"SpriteFog", {{"mModelViewProj", "mModel", "fogBorder", "lightPos"}, {}}},
    {"FishPick", {{"mViewProj", "mBonesArray"}, {"mColor"}}},
    {"TutorialLight", {{"mModelViewProj", "mLight"}, {"mColor"}}},
    {"XpStar", {{"mModelViewProj", "mModelView"}, {}}},
    {"Ripple", {{"mModelViewProj"}, {"tcOffsets"}}},
    {"RippleStill", {{"mModelViewProj"}, {}}},
};

TEST_F(ContentShadersTest, EveryDeclaredProgramCompilesAndReadsWhatItsCallersSet)
{
    const std::vector<std::string> ids = ContentTest::AttributeList("resources/Models.xml", "Shaders", "shader", "id");
    const std::vector<std::string> vs = ContentTest::AttributeList("resources/Models.xml", "Shaders", "shader", "vs");
    const std::vector<std::string> ps = ContentTest::AttributeList("resources/Models.xml", "Shaders", "shader", "ps");
    ASSERT_FALSE(ids.empty());
    ASSERT_EQ(ids.size(), vs.size());
    ASSERT_EQ(ids.size(), ps.size());
    // The declared ones and the two written for paths that are not switched on yet.
    std::vector<std::string> all = ids;
    all.push_back("Ripple");
    for (const std::string& id : all)
    {
        SCOPED_TRACE(id);
        Render::ShaderProgramDX9 program;
        ASSERT_TRUE(program.Compile(ContentTest::ReadData("shaders/" + id + ".vsh.glsl"),
                                    ContentTest::ReadData("shaders/" + id + ".psh.glsl")));
        ASSERT_EQ(1u, CONSTANTS.count(id)) << "no table row for the program";
        for (const std::string& name : CONSTANTS.at(id).first)
            EXPECT_TRUE(program.HasVSParam(name)) << name;
        for (const std::string& name : CONSTANTS.at(id).second)
            EXPECT_TRUE(program.HasPSParam(name)) << name;
    }
    for (size_t i = 0; i < ids.size(); ++i)
    {
        EXPECT_EQ("shaders/" + ids[i] + ".vsh", vs[i]);
        EXPECT_EQ("shaders/" + ids[i] + ".psh", ps[i]);
    }
}
} // namespace
