// The scene objects of a demo level drawn into a batch, the way a batch-drawing pass would: no
// screen of the game draws them so, and only this test shows what each found state draws.
#include "ISpyTestKit.h"
#include "ispy/ISpyField.h"
#include "SourcePaths.h"

#include <rapidxml.hpp>

#include <fstream>
#include <sstream>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

class DemoSpritesTest : public ISpyTest::Fixture
{
  protected:
    // The harbour level as data/ holds it, its pictures stood in for by opaque squares.
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        level = Read("ISpy/Levels/harbour.xml");
        ASSERT_FALSE(level.empty());
        dir.Write("ISpy/Levels/complex/harbour_complex.xml", Read("ISpy/Levels/complex/harbour_complex.xml"));
        for (size_t at = level.find("texture2D id=\""); at != std::string::npos;
             at = level.find("texture2D id=\"", at + 1))
        {
            const size_t from = at + 14;
            AddTexture(level.substr(from, level.find('"', from) - from), 40, 40);
        }
        record.id = "Level_Harbour";
        record.path = "ISpy/Levels/harbour.xml";
        dir.Write(record.path, level);
        SetParameters(10);
        MakeField();
        ASSERT_TRUE(field->LoadLevel(&record, 0, false));
    }

    static std::string Read(const std::string& path)
    {
        std::ifstream in(DATA + path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    size_t DrawsOf(ISpySprite& object)
    {
        device.ClearRecord();
        object.DrawToBatch(nullptr);
        return device.Draws().size();
    }

    std::string level;
    ISpyLevelRecord record;
};

TEST_F(DemoSpritesTest, AnItemDrawsItsBodyIntoTheBatchUntilItHasFlown)
{
    ISpyItemPtr anchor;
    for (const ISpySpritePtr& object : field->sceneObjects)
        if (object->id == "Level_Harbour_Anchor")
            anchor = boost::dynamic_pointer_cast<ISpyItem>(object);
    ASSERT_TRUE(anchor);
    // Waiting in the scene (3), on its way (0 and 2): the body; gone (4): nothing at all.
    for (int state : {3, 0, 2})
    {
        anchor->state = state;
        EXPECT_GE(DrawsOf(*anchor), 1u) << "state " << state;
    }
    anchor->state = 4;
    EXPECT_EQ(0u, DrawsOf(*anchor));
}

TEST_F(DemoSpritesTest, APlainSpriteDrawsIntoTheBatchOnlyWhileVisible)
{
    ISpySpritePtr backdrop;
    for (const ISpySpritePtr& object : field->sceneObjects)
        if (object->id == "Level_Harbour_scene")
            backdrop = object;
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(nullptr, boost::dynamic_pointer_cast<ISpyItem>(backdrop));
    EXPECT_EQ(1u, DrawsOf(*backdrop));
    backdrop->visible = false;
    EXPECT_EQ(0u, DrawsOf(*backdrop));
}
} // namespace
