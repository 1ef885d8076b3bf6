// The fish's balloons and panels find their pictures and effects in the data set under the names
// the fish code asks for: each picture is described in the group the fish upload, decodes and
// shows something; each effect loads through the effect library and its particle pictures decode.
#include "ContentPaths.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleSystem.h"
#include "render/Image.h"
#include "resources/ImageLoader.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// Pictures as the balloons ask for them; a leading "#" is the registry's "any group" prefix.
const char* const BALLOON_PICTURES[] = {"SpeakingBalloonRUCorner",
                                        "SpeakingBalloonRDCorner",
                                        "SpeakingBalloonLUCorner",
                                        "SpeakingBalloonLDCorner",
                                        "SpeakingBalloonRBorder",
                                        "SpeakingBalloonUBorder",
                                        "SpeakingBalloonLBorder",
                                        "SpeakingBalloonDBorder",
                                        "SpeakingBalloonBody",
                                        "SpeakingBalloonPointerBottom",
                                        "SpeakingBalloonPointerTop",
                                        "NextClickMouse",
                                        "NextClickButton",
                                        "#TestBalloon",
                                        "#ThinkingBalloonLittleRound",
                                        "#ThinkingBalloonBigRound"};

// The mouth effects (a base name and its sides) and the collectibles' star trails.
const char* const FISH_EFFECTS[] = {"Hearts", "HeartsLeft", "HeartsRight", "StarTraceRight", "StarTraceLeft"};

struct Described
{
    std::string path, group;
};

std::map<std::string, Described> DescribedTextures()
{
    std::string text = ContentTest::ReadData("resources/Textures.xml");
    rapidxml::xml_document<char> document;
    document.parse<0>(&text[0]);
    std::map<std::string, Described> result;
    const auto* root = document.first_node("Resources");
    for (auto* s = root->first_node("Textures"); s; s = s->next_sibling("Textures"))
        for (auto* e = s->first_node("texture"); e; e = e->next_sibling("texture"))
            result[e->first_attribute("id")->value()] = {e->first_attribute("path")->value(),
                                                         s->first_attribute("group")->value()};
    return result;
}

// Opaque and transparent pixel counts of a decoded RGBA picture.
void CountAlpha(const Render::Image& image, int& opaque, int& clear)
{
    opaque = clear = 0;
    for (int i = 0; i < image.width * image.height; ++i)
    {
        const uint8_t a = image.pixels[size_t(i) * 4 + 3];
        opaque += a > 200;
        clear += a < 16;
    }
}

TEST(ContentBalloonsTest, BalloonPicturesAreDescribedInTheFishGroupAndShow)
{
    Render::InstallImageReaders();
    const std::map<std::string, Described> textures = DescribedTextures();
    for (const char* asked : BALLOON_PICTURES)
    {
        SCOPED_TRACE(asked);
        const std::string id = asked[0] == '#' ? asked + 1 : asked;
        const auto found = textures.find(id);
        ASSERT_NE(textures.end(), found);
        // The fish group is uploaded with the base resources, before any fish speaks.
        EXPECT_EQ("Fishes", found->second.group);
        Render::Image image;
        image.Read(ContentTest::DataPath(found->second.path));
        ASSERT_TRUE(image.HasPixels());
        ASSERT_EQ(4, image.bytesPerPixel);
        int opaque = 0, clear = 0;
        CountAlpha(image, opaque, clear);
        EXPECT_GT(opaque, 0);
    }
    // The body tile is stretched under the text: opaque all over.
    Render::Image body;
    body.Read(ContentTest::DataPath(textures.at("SpeakingBalloonBody").path));
    int opaque = 0, clear = 0;
    CountAlpha(body, opaque, clear);
    EXPECT_EQ(body.width * body.height, opaque);
    // A corner is round: partly clear, partly opaque.
    Render::Image corner;
    corner.Read(ContentTest::DataPath(textures.at("SpeakingBalloonLUCorner").path));
    ASSERT_TRUE(corner.HasPixels());
    CountAlpha(corner, opaque, clear);
    EXPECT_GT(opaque, 0);
    EXPECT_GT(clear, 0);
}

TEST(ContentBalloonsTest, FishEffectsLoadWithTheirParticlePictures)
{
    Render::InstallImageReaders();
    EffectLibrary& library = EffectLibrary::Instance();
    library.Clear();
    ASSERT_TRUE(library.LoadFile(ContentTest::DataPath("effects/FishEffects.xml"), "Fishes"));
    for (const char* name : FISH_EFFECTS)
    {
        SCOPED_TRACE(name);
        const ParticleEffect* effect = library.FindEffect(name);
        ASSERT_NE(nullptr, effect);
        ASSERT_FALSE(effect->GetSystems().empty());
        for (const AbstractParticleSystem* system : effect->GetSystems())
        {
            const std::string texture = system->GetTextureName();
            ASSERT_FALSE(texture.empty());
            Render::Image image;
            image.Read(ContentTest::DataPath("textures/particles/" + texture));
            ASSERT_TRUE(image.HasPixels()) << texture;
            int opaque = 0, clear = 0;
            CountAlpha(image, opaque, clear);
            EXPECT_GT(opaque, 0) << texture;
            EXPECT_GT(clear, 0) << texture;
        }
    }
    library.Clear();
}
} // namespace
