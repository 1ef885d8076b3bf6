// The demo's hidden-object levels as a player meets them: every thing to find can be clicked at
// some point of its own picture that no later thing covers, above the bottom panel and inside the
// area that takes clicks; the point the level names for it is such a point.
#include "Core/Xml.h"
#include "ISpyTestKit.h"
#include "ispy/ISpyComplexity.h"
#include "ispy/ISpyField.h"
#include "ispy/editor/EditCell.h"
#include "SourcePaths.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace
{
typedef rapidxml::xml_node<char> Node;

const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

struct Thing
{
    std::string id;
    IPoint centre;
    ISpyAlphaMaskPtr mask;

    // The picture is centred on the thing's point; y up as on the screen.
    bool OpaqueAt(const IPoint& p) const
    {
        return mask && mask->IsOpaque(p.x - centre.x + mask->width / 2, p.y - centre.y + mask->height / 2);
    }
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The things to find of a level file in scene order (later ones drawn above).
std::vector<Thing> ReadThings(const std::string& stem)
{
    std::string text = ReadText(DATA + "ISpy/Levels/" + stem + ".xml");
    std::vector<Thing> things;
    if (text.empty())
        return things;
    rapidxml::xml_document<char> document;
    Xml::ParseDocument(document, &text[0]);
    const Node* root = document.first_node();
    std::map<std::string, ISpyAlphaMaskPtr> masks;
    for (const Node* t = root->first_node("Resources")->first_node("Textures2D")->first_node("texture2D"); t;
         t = t->next_sibling("texture2D"))
        masks[Xml::NodeStringAttr(t, "id")] =
            ISpyComplexity::LoadMask(DATA + Xml::NodeStringAttr(t, "path"), Xml::NodeIntAttrOr(t, "alphaLimit", 1));
    for (const Node* s = root->first_node("Items")->first_node("Sprite"); s; s = s->next_sibling("Sprite"))
    {
        const std::string name = Xml::NodeStringAttrOr(s, "name", "-");
        if (name.empty() || name == "-")
            continue;
        Thing thing;
        thing.id = Xml::NodeStringAttr(s, "id");
        thing.centre = IPoint(Xml::NodeIntAttrOr(s, "x", 0), Xml::NodeIntAttrOr(s, "y", 0));
        thing.mask = masks[Xml::NodeStringAttrOr(s, "texture", "")];
        things.push_back(thing);
    }
    return things;
}

class DemoLevelTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(DemoLevelTest, EveryThingToFindTakesAClickAtItsOwnPoint)
{
    const std::vector<Thing> things = ReadThings(GetParam());
    ASSERT_GE(things.size(), 12u);
    const ISpyAlphaMaskPtr panel = ISpyComplexity::LoadMask(DATA + "textures/ispy/ui/ISpyBottomPanel.png", 1);
    ASSERT_TRUE(panel);
    for (size_t i = 0; i < things.size(); ++i)
    {
        const Thing& thing = things[i];
        ASSERT_TRUE(thing.mask) << thing.id;
        auto clickable = [&](const IPoint& p)
        {
            if (p.x < 2 || p.x > 1021 || p.y < 0 || p.y >= 768 || panel->IsOpaque(p.x, p.y) || !thing.OpaqueAt(p))
                return false;
            for (size_t j = i + 1; j < things.size(); ++j)
                if (things[j].OpaqueAt(p))
                    return false;
            return true;
        };
        int points = 0;
        for (int y = thing.centre.y - thing.mask->height / 2; y < thing.centre.y + thing.mask->height / 2; ++y)
            for (int x = thing.centre.x - thing.mask->width / 2; x < thing.centre.x + thing.mask->width / 2; ++x)
                points += clickable(IPoint(x, y));
        EXPECT_GT(points, 0) << thing.id << " cannot be clicked anywhere";
        EXPECT_TRUE(clickable(thing.centre)) << thing.id << " does not take a click at its point " << thing.centre.x
                                              << ", " << thing.centre.y << " (" << points << " points do)";
    }
}

// Every group of a level names each of its counts in both languages of the mode ("value" and
// "value2", the one an English game shows), one name for each member it has: no group shows as a
// blank slot on the item panel.
TEST_P(DemoLevelTest, EveryGroupHasANameForEachOfItsCountsInBothLanguages)
{
    std::string text = ReadText(DATA + "ISpy/Levels/" + GetParam() + ".xml");
    ASSERT_FALSE(text.empty());
    rapidxml::xml_document<char> document;
    Xml::ParseDocument(document, &text[0]);
    const Node* root = document.first_node();
    std::map<std::string, int> members;
    for (const Node* s = root->first_node("Items")->first_node("Sprite"); s; s = s->next_sibling("Sprite"))
        if (s->first_attribute("group"))
            ++members[Xml::NodeStringAttr(s, "group")];
    std::map<std::string, int> names;
    for (const Node* groups = root->first_node("Groups"); groups; groups = groups->next_sibling("Groups"))
        for (const Node* group = groups->first_node("Group"); group; group = group->next_sibling("Group"))
        {
            const std::string name = Xml::NodeStringAttr(group, "name");
            for (const Node* n = group->first_node("numeral"); n; n = n->next_sibling("numeral"))
            {
                EXPECT_NE("", Xml::NodeStringAttrOr(n, "value", "")) << name;
                EXPECT_NE("", Xml::NodeStringAttrOr(n, "value2", "")) << name;
                ++names[name];
            }
        }
    members.erase("shells");
    for (const auto& group : members)
        EXPECT_GE(names[group.first], group.second) << "the group " << group.first << " of " << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoLevelTest, ::testing::Values("harbour", "garden", "wreck", "grotto", "treasure"));
} // namespace

namespace
{
// The editor's level chooser stands at the top left of the scene, its header clear of every cell
// of the demo's editor row, so that both take their presses.
class ISpyDemoEditor : public ISpyTest::Fixture
{
};

TEST_F(ISpyDemoEditor, TheLevelChoosersHeaderIsClearOfTheEditorsCells)
{
    ISpyFieldPtr scene = MakeField();
    scene->EnsureEditorParts();
    ASSERT_TRUE(scene->levelChooser);
    const IRect header = scene->levelChooser->header;
    EXPECT_EQ(130, header.x);
    EXPECT_EQ(738, header.y);
    EXPECT_EQ(60, header.width);
    EXPECT_EQ(30, header.height);
    EXPECT_EQ(150, scene->levelChooser->cellWidth);

    std::string text = ReadText(DATA + "ISpySettings.xml");
    ASSERT_FALSE(text.empty());
    rapidxml::xml_document<char> document;
    Xml::ParseDocument(document, &text[0]);
    const Node* editor = document.first_node()->first_node("Editor");
    ASSERT_TRUE(editor);
    int cells = 0;
    for (const Node* cell = editor->first_node("cell"); cell; cell = cell->next_sibling("cell"))
    {
        ++cells;
        const int x = Xml::NodeIntAttrOr(cell, "x", 0), y = Xml::NodeIntAttrOr(cell, "y", 0);
        const int w = Xml::NodeIntAttrOr(cell, "width", 0), h = Xml::NodeIntAttrOr(cell, "height", 0);
        const bool overlaps =
            x < header.x + header.width && header.x < x + w && y < header.y + header.height && header.y < y + h;
        EXPECT_FALSE(overlaps) << Xml::NodeStringAttr(cell, "command") << " at " << x << ", " << y;
    }
    EXPECT_GT(cells, 5);
}
} // namespace
