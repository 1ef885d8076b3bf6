#include "ISpyTestKit.h"
#include "effects/Sprite2D.h"
#include "effects/Sprite2D_Eff.h"
#include "ispy/ISpySprite.h"
#include "SourcePaths.h"

#include <tinyxml.h>

namespace
{
class EffectLoaderTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        AddTexture("tex", 40, 20);
    }

    // A "Sprite" element of the texture at (100, 50) with the given name and "attributes".
    TiXmlElement* Element(const std::string& name, const std::string& attributes)
    {
        _document.reset(new TiXmlDocument);
        _document->Parse(
            ("<Sprite name=\"" + name + "\" texture=\"tex\" x=\"100\" y=\"50\">" + attributes + "</Sprite>").c_str());
        return _document->RootElement();
    }

    std::unique_ptr<TiXmlDocument> _document;
    ISpyEffectLoader loader;
};

TEST_F(EffectLoaderTest, EachMotionGetsItsArrangementOfNodes)
{
    struct Case
    {
        const char* name;
        const char* attributes;
        std::string top;                // the name of the node returned
        std::vector<std::string> chain; // first children down from it
        size_t children;                // children of the returned node
    } cases[] = {
        {"-", "", "-", {}, 0},
        {"-", "<attributes/>", "-", {}, 0},
        {"-", "<attributes type=\"Shadow\" itemId=\"x\"/>", "-", {}, 0},
        {"-", "<attributes type=\"EffectWave\"/>", "-", {}, 0},
        {"Anchor", "<attributes type=\"Swing\"/>", "SwingParent", {"SwingDummy", "Anchor"}, 1},
        {"-", "<attributes type=\"Waves\" off_x=\"10\" off_y=\"20\"/>", "SwingParent", {"SwingDummy", "-"}, 1},
        {"-", "<attributes type=\"LightRays\" count=\"3\"/>", "LightRays", {"LightRayDummy", "-"}, 3},
        {"-", "<attributes type=\"LightRays\" count=\"0\"/>", "LightRays", {}, 0},
        // Caustics: an additive copy inside the picture.
        {"-", "<attributes type=\"EffectCaustics\"/>", "-", {"-"}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.attributes);
        DisplayObject2DPtr object = loader.LoadSpriteNoScene(Element(c.name, c.attributes));
        ASSERT_TRUE(object);
        EXPECT_EQ(c.top, object->GetName());
        EXPECT_EQ(c.children, object->GetChildren().size());
        std::vector<std::string> chain;
        for (DisplayObject2D* node = object.get(); !node->GetChildren().empty();)
        {
            node = node->GetChildren().front().get();
            chain.push_back(node->GetName());
        }
        EXPECT_EQ(c.chain, chain);
    }
}

TEST_F(EffectLoaderTest, ThePivotLiesOffTheItemsCentreOrTheSpritesPosition)
{
    // An item: the holder places it; the picture is centred on the item's point.
    DisplayObject2DPtr item = loader.LoadSpriteNoScene(Element("Anchor", "<attributes type=\"Swing\"/>"));
    const DisplayObject2DPtr& dummy = item->GetChildren().front();
    Sprite2D* inner = dynamic_cast<Sprite2D*>(dummy->GetChildren().front().get());
    ASSERT_TRUE(inner);
    EXPECT_EQ(FPoint(), item->position);
    EXPECT_EQ(FPoint(), dummy->position);
    EXPECT_EQ(FPoint(-20.0f, -10.0f), inner->position);
    EXPECT_TRUE(inner->rotatesParent);

    // A plain sprite keeps its place; its pivot lies off its position.
    TiXmlElement* waves = Element("-", "<attributes type=\"Waves\" off_x=\"10\" off_y=\"20\"/>");
    DisplayObject2DPtr plain = loader.LoadSpriteNoScene(waves);
    EXPECT_EQ(FPoint(100.0f, 50.0f), plain->position);
    EXPECT_EQ(FPoint(10.0f, 20.0f), plain->GetChildren().front()->position);
    EXPECT_EQ(FPoint(-10.0f, -20.0f), plain->GetChildren().front()->GetChildren().front()->position);

    // The effect reader's extra values of a waves item are gone afterwards; a caustics object keeps
    // its type.
    TiXmlElement* wavesItem = Element("Weed", "<attributes type=\"Waves\"/>");
    loader.LoadSpriteNoScene(wavesItem);
    EXPECT_FALSE(wavesItem->FirstChildElement("attributes")->Attribute("startX"));
    EXPECT_FALSE(wavesItem->FirstChildElement("attributes")->Attribute("startY"));
    TiXmlElement* caustics = Element("-", "<attributes type=\"EffectCaustics\"/>");
    DisplayObject2DPtr light = loader.LoadSpriteNoScene(caustics);
    EXPECT_STREQ("EffectCaustics", caustics->FirstChildElement("attributes")->Attribute("type"));
    EXPECT_EQ(1, light->normalBlending);
    EXPECT_EQ(0, light->GetChildren().front()->normalBlending);
}

// The wreck's light rays as the demo data has them: each ray is placed by its effect alone, so
// every ray hangs inside the screen from near the surface, turned a little away from the sun high
// above, and shows within its first life (at most thirteen seconds).
TEST_F(EffectLoaderTest, TheWrecksLightRaysHangInsideTheScreen)
{
    TiXmlDocument level;
    ASSERT_TRUE(level.LoadFile(std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/ISpy/Levels/wreck.xml"));
    TiXmlElement* rays = nullptr;
    for (TiXmlElement* s = level.RootElement()->FirstChildElement("Items")->FirstChildElement("Sprite"); s && !rays;
         s = s->NextSiblingElement("Sprite"))
        if (std::string(s->Attribute("id")) == "Level_Wreck_rays")
            rays = s;
    ASSERT_TRUE(rays);
    // The all-items reader names every object that is not to be found "-".
    rays->SetAttribute("name", "-");
    AddTexture("ISpyLightRay", 96, 480);
    DisplayObject2DPtr holder = loader.LoadSpriteNoScene(rays);
    ASSERT_TRUE(holder);
    ASSERT_GE(holder->GetChildren().size(), 3u);
    for (const DisplayObject2DPtr& child : holder->GetChildren())
    {
        Sprite2D_Eff* dummy = dynamic_cast<Sprite2D_Eff*>(child.get());
        ASSERT_TRUE(dummy);
        ASSERT_EQ(1u, dummy->GetChildren().size());
        EXPECT_EQ(FPoint(), dummy->GetChildren().front()->position);
        float brightest = 0.0f;
        for (int frame = 0; frame < 130; ++frame)
        {
            dummy->Update(0.1f);
            const FPoint at = dummy->GetEffectPosition();
            EXPECT_TRUE(at.x >= 0.0f && at.x <= 1024.0f && at.y >= 600.0f && at.y <= 800.0f) << at.x << ", " << at.y;
            EXPECT_LT(std::fabs(dummy->GetEffectRotation()), 0.3f);
            EXPECT_LE(dummy->GetEffectScale().y * 480.0f, 768.0f);
            brightest = std::max(brightest, dummy->GetEffectAlpha());
        }
        EXPECT_GT(brightest, 0.3f);
    }
}
} // namespace
