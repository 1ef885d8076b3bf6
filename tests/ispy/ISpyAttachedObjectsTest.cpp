// What a level's items carry besides their picture, read from a level file as the game reads it:
// the shadow and the overlay of a swinging item turn with it and the overlay leaves the scene
// with the found item; a hover effect starts while the pointer is over the item's picture and
// hides its overlays until it has ended; other names stand in for the first one as the level
// parameters ask.
#include "ispy/ISpyTestKit.h"

#include <algorithm>
#include <cmath>

namespace
{
using ISpyTest::Item;

// A level file: the background, then the given scene objects.
std::string Level(const std::string& objects)
{
    return "<Level><Groups/><Items><Sprite id=\"back\" texture=\"tex_back\"/>" + objects + "</Items></Level>";
}

std::string Thing(const std::string& id, int x, int y, const std::string& inside = "",
                  const std::vector<std::string>& names = {})
{
    std::string xml = "<Sprite id=\"" + id + "\" name=\"" + id + "\" texture=\"tex_" + id + "\" x=\"" +
                      std::to_string(x) + "\" y=\"" + std::to_string(y) + "\">";
    const std::vector<std::string> all = names.empty() ? std::vector<std::string>{id} : names;
    for (const char* language : {"text0", "text1"})
        for (const std::string& name : all)
            xml += std::string("<") + language + " value=\"" + name + "\"/>";
    return xml + inside + "</Sprite>";
}

std::string Attached(const std::string& id, const std::string& type, const std::string& itemId, int x, int y)
{
    return "<Sprite id=\"" + id + "\" texture=\"tex_" + id + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" align=\"center\"><attributes type=\"" + type + "\" itemId=\"" + itemId +
           "\"/></Sprite>";
}

// The first turned node met walking down the first children, as the scene finds an item's swing.
float SwingOf(const DisplayObject2DPtr& object)
{
    for (DisplayObject2D* node = object.get(); node;
         node = node->GetChildren().empty() ? nullptr : node->GetChildren().front().get())
        if (node->GetRotation() != 0.0f)
            return node->GetRotation();
    return 0.0f;
}

ISpySpritePtr ById(const ISpySpriteList& list, const std::string& id)
{
    for (const ISpySpritePtr& object : list)
        if (object->id == id)
            return object;
    return ISpySpritePtr();
}

class AttachedObjectsTest : public ISpyTest::Fixture
{
  protected:
    ISpyLevelRecord Write(const std::string& objects, const std::vector<std::string>& textures)
    {
        ISpyLevelRecord record;
        record.id = "reef";
        record.path = "ISpy/Levels/reef.xml";
        dir.Write(record.path, Level(objects));
        dir.Write("ISpy/Levels/complex/reef_complex.xml", "<root/>");
        for (const std::string& texture : textures)
            AddTexture("tex_" + texture, 40, 40);
        return record;
    }

    ISpyItemPtr Find(const std::string& id)
    {
        for (const ISpyItemPtr& item : field->findables)
            if (item->id == id)
                return item;
        return ISpyItemPtr();
    }
};

TEST_F(AttachedObjectsTest, ShadowAndOverlaySwingWithTheirItemAndTheOverlayLeavesWithIt)
{
    SetParameters(3);
    // The lamp hangs from a point 20 px above its middle and starts with a push.
    const std::string objects =
        Attached("shadow", "Shadow", "lamp", 306, 493) +
        Thing("lamp", 300, 500, "<attributes type=\"Swing\" off_x=\"0\" off_y=\"20\" angle=\"1\" friction=\"1\"/>") +
        Attached("weed", "Overlay", "lamp", 312, 490) + Thing("key", 500, 500) + Thing("cup", 700, 500);
    ISpyLevelRecord record = Write(objects, {"shadow", "lamp", "weed", "key", "cup"});
    TestSupport::LogCapture log;
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    ISpyItemPtr lamp = Find("lamp");
    ASSERT_TRUE(lamp);
    ASSERT_EQ(1u, lamp->children.size());
    ASSERT_EQ(1u, lamp->linked.size());
    const ISpySpritePtr shadow = lamp->children.front(), weed = lamp->linked.front();
    EXPECT_EQ("shadow", shadow->id);
    EXPECT_EQ("weed", weed->id);
    EXPECT_TRUE(shadow->pivotAttached);
    EXPECT_TRUE(weed->pivotAttached);
    // Hung under the pivot, each is drawn where it stood.
    EXPECT_NEAR(306.0f, shadow->displayObject->position.x, 1e-3);
    EXPECT_NEAR(493.0f, shadow->displayObject->position.y, 1e-3);
    // Frame after frame both turn with the lamp about its pivot, whichever way it swings: each
    // frame gives them the angle the lamp had before its own picture moved on.
    std::vector<float> seen;
    for (int frame = 0; frame < 120; ++frame)
    {
        const float angle = SwingOf(lamp->displayObject);
        scene->Update(0.05f);
        seen.push_back(angle);
        ASSERT_FALSE(shadow->displayObject->GetChildren().empty());
        EXPECT_FLOAT_EQ(angle, shadow->displayObject->GetChildren().front()->GetRotation()) << "frame " << frame;
        EXPECT_FLOAT_EQ(angle, weed->displayObject->GetChildren().front()->GetRotation()) << "frame " << frame;
        // The swing's angle reaches the picture as it is drawn.
        lamp->Draw(false);
    }
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float a) { return a > 0.01f && a < 3.0f; }));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](float a) { return a > 3.3f; }));
    EXPECT_EQ(1u, log.Count("ISpy: lamp swings with its 2 attached objects"));
    // Found, the lamp takes its overlay out of the scene; its shadow stays until it is gone.
    ASSERT_TRUE(std::find(scene->panel.begin(), scene->panel.end(), lamp) != scene->panel.end());
    EXPECT_TRUE(scene->OnMouseDown(IPoint(300, 500)));
    EXPECT_EQ(0, lamp->state);
    EXPECT_FALSE(ById(scene->sceneObjects, "weed"));
    EXPECT_TRUE(ById(scene->sceneObjects, "shadow"));
    EXPECT_TRUE(lamp->linked.empty());
    EXPECT_TRUE(log.Contains("ISpy: lamp takes its 1 overlays with it"));
}

TEST_F(AttachedObjectsTest, HoverEffectRunsWhileThePointerIsOverThePictureAndHidesTheOverlays)
{
    SetParameters(2);
    const std::string objects =
        Thing("bottle", 300, 500,
              "<attributes type=\"ParticleEffect\" effect_name=\"NoSuchGlow\" hideObject=\"false\" "
              "hideOverlays=\"true\"/>") +
        Attached("weed", "Overlay", "bottle", 290, 505) + Thing("key", 500, 500);
    ISpyLevelRecord record = Write(objects, {"bottle", "weed", "key"});
    TestSupport::LogCapture log;
    ISpyFieldPtr scene = MakeField();
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    ISpyItemPtr bottle = Find("bottle"), key = Find("key");
    ASSERT_TRUE(bottle && key);
    ASSERT_EQ(1u, bottle->linked.size());
    const ISpySpritePtr weed = bottle->linked.front();
    EXPECT_TRUE(bottle->hoverEnabled);
    EXPECT_FALSE(bottle->hideWhileHover);
    EXPECT_FALSE(key->hoverEnabled);
    // Beside the picture nothing starts.
    scene->OnMouseMove(IPoint(380, 500));
    EXPECT_FALSE(bottle->hoverActive);
    EXPECT_TRUE(weed->visible);
    // Over it: the effect starts and the weed is hidden, once however the pointer moves on it.
    scene->OnMouseMove(IPoint(300, 500));
    EXPECT_TRUE(bottle->hoverActive);
    EXPECT_FALSE(weed->visible);
    scene->OnMouseMove(IPoint(305, 505));
    EXPECT_EQ(1u, log.Count("ISpy: the hover effect NoSuchGlow starts on bottle, its overlays hidden"));
    // Away again: once the effect has ended the next draw shows the weed again.
    scene->OnMouseMove(IPoint(380, 500));
    bottle->Draw(false);
    EXPECT_FALSE(bottle->hoverActive);
    EXPECT_TRUE(weed->visible);
    // A found item has no hover effect.
    bottle->state = 0;
    scene->OnMouseMove(IPoint(300, 500));
    EXPECT_FALSE(bottle->hoverActive);
    EXPECT_TRUE(weed->visible);
}

TEST_F(AttachedObjectsTest, OtherNamesStandInAsTheParametersAsk)
{
    struct Case
    {
        int interesting;
        std::vector<std::string> expected; // the names of a, b, c and d in that order
    };
    // b has no other name and is passed over; a second other name is chosen at random.
    const Case cases[] = {{0, {"Anchor", "Key", "Cup", "Bell"}},
                          {1, {"Ship's Anchor", "Key", "Cup", "Bell"}},
                          {2, {"Ship's Anchor", "Key", "Mug", "Bell"}},
                          {5, {"Ship's Anchor", "Key", "Mug", "?"}}};
    for (const Case& c : cases)
    {
        SetParameters(4);
        parameters["interestingCount"] = c.interesting;
        ApplyParameters();
        const std::string objects = Thing("a", 100, 500, "", {"Anchor", "Ship's Anchor"}) + Thing("b", 300, 500) +
                                    Thing("c", 500, 500, "", {"Cup", "Mug"}) +
                                    Thing("d", 700, 500, "", {"Bell", "Ship's Bell", "Brass Bell"});
        ISpyLevelRecord record = Write(objects, {"a", "b", "c", "d"});
        TestSupport::LogCapture log;
        ISpyFieldPtr scene = MakeField();
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
        std::map<std::string, std::string> names;
        for (const ISpyItemPtr& item : scene->toFind)
            names[item->id] = item->name;
        ASSERT_EQ(4u, names.size()) << c.interesting;
        EXPECT_EQ(c.expected[0], names["a"]) << c.interesting;
        EXPECT_EQ("b", names["b"]) << c.interesting;
        EXPECT_EQ(c.expected[2], names["c"]) << c.interesting;
        if (c.expected[3] == "?")
            EXPECT_TRUE(names["d"] == "Ship's Bell" || names["d"] == "Brass Bell") << names["d"];
        else
            EXPECT_EQ(c.expected[3], names["d"]) << c.interesting;
        EXPECT_EQ(c.interesting >= 1, log.Contains("ISpy: a is asked for by its other name Ship's Anchor"));
    }
}
} // namespace
