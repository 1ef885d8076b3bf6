// The level editor's group editor and localisation editor on a loaded level: their tables, their
// editing, and what they write back into the scene and the level file.
#include "../ISpyTestKit.h"
#include "EditorTestKit.h"
#include "ispy/editor/GroupEditorWidget.h"
#include "ispy/editor/LocalEditorWidget.h"
#include "gui/WidgetTestKit.h"
#include "render/RenderDeviceInterface.h"
#include "resources/TextPrinting.h"
#include "support/RecordingRenderDevice.h"

#include <tinyxml.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using EditorTest::Key;
using EditorTest::RecordingLink;

namespace
{
class EditorScreensTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        dir.Write("ISpySettings.xml",
                  "<ISpySettings><EditList><cell x=\"140\" y=\"2\" width=\"28\" height=\"16\" command=\"cell_insert\"/>"
                  "</EditList><GroupEditor><cell x=\"800\" y=\"700\" width=\"120\" height=\"24\" "
                  "command=\"cell_save_exit\"/></GroupEditor></ISpySettings>");
        info->setGlobalBool("DevMode", true);
        SetParameters(4);
        record = WriteLevel("reef",
                            {{"i1", "Anchor", "", 100, 500},
                             {"i2", "Bottle", "", 200, 500},
                             {"s1", "Shell", "shells", 300, 500},
                             {"s2", "Shell", "shells", 400, 500},
                             {"i3", "Key", "", 500, 500}},
                            true,
                            "<Group name=\"shells\"><numeral value=\"one\" value2=\"One\"/>"
                            "<numeral value=\"two\" value2=\"Two\"/><numeral value=\"three\" value2=\"Three\"/>"
                            "</Group>");
        scene = MakeField();
        scene->SetEditorMode(true);
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    }
    void TearDown() override
    {
        scene.reset();
        ISpyTest::Fixture::TearDown();
    }

    static Message Add(const std::string& group, const std::string& text)
    {
        Message add("AddItem");
        add.getVariables().setString("group_name", group);
        add.getVariables().setString("item_name", text);
        return add;
    }

    ISpySpritePtr Object(const std::string& id) const
    {
        for (const ISpySpritePtr& object : scene->sceneObjects)
            if (object->id == id)
                return object;
        return ISpySpritePtr();
    }

    RecordingLink link;
    ISpyLevelRecord record;
    ISpyFieldPtr scene;
};
} // namespace

TEST_F(EditorScreensTest, GroupsArriveInOrderAndSaveInMapOrderWithPaddedSecondLanguage)
{
    GroupEditorWidget editor("EditGroup", nullptr);
    editor.AcceptMessage(Message("Clear"));
    EXPECT_EQ(static_cast<size_t>(6), editor.Entries().size());
    EXPECT_EQ("i1(Anchor;)", editor.Entries()[1].caption);
    editor.AcceptMessage(Add("b", "b1"));
    editor.AcceptMessage(Add("a", "a1"));
    editor.AcceptMessage(Add("b", "b2"));
    EXPECT_EQ((std::vector<std::string>{"b", "a"}), editor.GroupNames());
    EXPECT_EQ((std::vector<std::string>{"b1", "b2"}), editor.GroupItems(0));
    scene->groupNumerals[1] = {{"b", {"B1"}}, {"gone", {"x"}}};
    editor.AcceptMessage(Message("Command", std::string("cell_save_exit")));
    EXPECT_EQ((std::vector<std::string>{"B1", ""}), scene->groupNumerals[1]["b"]);
    EXPECT_EQ(0u, scene->groupNumerals[1].count("gone"));
    const std::string text = dir.Read(record.path);
    const size_t a = text.find("name=\"a\""), b = text.find("name=\"b\"");
    ASSERT_NE(std::string::npos, a);
    ASSERT_NE(std::string::npos, b);
    EXPECT_LT(a, b);
    EXPECT_NE(std::string::npos, text.find("value=\"b2\" value2=\"\""));
}

// The list of the level's objects draws each caption so that it stands out from its row: the
// font's own colour is white, and the rows were once white on white.
TEST_F(EditorScreensTest, TheObjectListsCaptionsStandOutFromTheirRows)
{
    TestSupport::RecordingRenderDevice recorder;
    Render::device = &recorder;
    WidgetTest::AddFixedFont("arial");
    GroupEditorWidget editor("EditGroup", nullptr);
    editor.AcceptMessage(Message("Clear"));
    ASSERT_FALSE(editor.Entries().empty());
    editor.Draw();
    // The captions are the draws of the font's glyphs (six corners each), "i1(Anchor;)" the
    // longest of them; the rows are plain rectangles.
    const TestSupport::RecordingRenderDevice::Draw* caption = nullptr;
    for (const auto& draw : recorder.Draws())
        if (!caption || draw.vertices.size() > caption->vertices.size())
            caption = &draw;
    ASSERT_TRUE(caption && caption->vertices.size() >= 6 * 8);
    // Inside its row (the rectangle drawn just before it), which clips it.
    const TestSupport::RecordingRenderDevice::Draw* row = nullptr;
    for (const auto& draw : recorder.Draws())
    {
        if (&draw == caption)
            break;
        if (draw.vertices.size() <= 6)
            row = &draw;
    }
    ASSERT_TRUE(row && !row->vertices.empty());
    // The rows are white (the chosen one pink); the letters are dark.
    EXPECT_EQ(0xFFFFFFFFu, row->vertices[0].color);
    // Letters and row far apart in brightness (white letters once stood on white rows).
    const auto brightness = [](uint32_t colour) {
        return (int((colour >> 16) & 0xFF) + int((colour >> 8) & 0xFF) + int(colour & 0xFF)) / 3;
    };
    for (const Render::Vertex& v : caption->vertices)
        EXPECT_GE(std::abs(brightness(v.color) - brightness(row->vertices[0].color)), 0x80)
            << std::hex << v.color << " on " << row->vertices[0].color;
    float bottom = 1e9f, top = -1e9f;
    for (const Render::Vertex& v : caption->vertices)
    {
        bottom = std::min(bottom, v.y * caption->world.m[5] + caption->world.m[13]);
        top = std::max(top, v.y * caption->world.m[5] + caption->world.m[13]);
    }
    ASSERT_TRUE(row);
    float rowBottom = 1e9f, rowTop = -1e9f;
    for (const Render::Vertex& v : row->vertices)
    {
        rowBottom = std::min(rowBottom, v.y + row->world.m[13]);
        rowTop = std::max(rowTop, v.y + row->world.m[13]);
    }
    EXPECT_GE(bottom, rowBottom - 0.5f);
    EXPECT_LE(top, rowTop + 0.5f);
    Render::ClearFonts();
    Render::device = nullptr;
}

// The items list shows the selected group's strings; deleting or clearing the groups under it
// leaves it showing nothing instead of strings that are gone.
TEST_F(EditorScreensTest, TheItemsListNeverShowsAGroupThatIsGone)
{
    GroupEditorWidget editor("EditGroup", nullptr);
    editor.AcceptMessage(Message("Clear"));
    for (const char* group : {"a", "b", "c"})
        for (int i = 0; i < 3; ++i)
            editor.AcceptMessage(Add(group, std::string(group) + std::to_string(i)));
    // A click on group b (row 1 of the group list at (302, 310)) shows its strings.
    editor.MouseDown(IPoint(350, 310 - 30));
    ASSERT_EQ(1, editor.SelectedGroup());
    EXPECT_EQ(3, editor.Items().Count());
    // Group b is deleted while the items list shows it; typing then goes nowhere.
    editor.Groups().AcceptMessage(Message("Command", std::string("cell_delete")));
    EXPECT_EQ((std::vector<std::string>{"a", "c"}), editor.GroupNames());
    EXPECT_EQ(-1, editor.SelectedGroup());
    EXPECT_FALSE(editor.Items().IsBound());
    editor.AcceptMessage(Key('z'));
    EXPECT_EQ((std::vector<std::string>{"c0", "c1", "c2"}), editor.GroupItems(1));
    // Groups inserted before the shown one keep the list on its group.
    editor.MouseDown(IPoint(350, 310 - 30));
    ASSERT_EQ(1, editor.SelectedGroup());
    editor.AcceptMessage(Message("Clear"));
    EXPECT_EQ(-1, editor.SelectedGroup());
    EXPECT_EQ(0, editor.Items().Count());
    editor.Items().AcceptMessage(Message("Command", std::string("cell_insert")));
    EXPECT_EQ(0u, editor.GroupCount());
}

TEST_F(EditorScreensTest, PairListsAndTheNameEditor)
{
    GroupEditorWidget editor("EditGroup", nullptr);
    EditorTest::RecordingWidget names("Combobox2");
    link.widgets["Combobox2/Combobox2"] = &names;
    editor.AcceptMessage(Message("Clear"));
    EXPECT_EQ(8, editor.PairLeft().Count());
    editor.AcceptMessage(Message("Command", std::string("cell_insert_pair")));
    EXPECT_EQ(9, editor.PairLeft().Count());
    EXPECT_EQ(9, editor.PairRight().Count());
    editor.AcceptMessage(Message("Command", std::string("cell_delete_pair")));
    editor.AcceptMessage(Message("Command", std::string("cell_delete_pair")));
    EXPECT_EQ(7, editor.PairLeft().Count());
    // A double click on the object list's entry 1 opens the name editor with its names.
    editor.MouseDoubleClick(IPoint(10, 500 - 30));
    EXPECT_EQ((std::vector<std::string>{"Init", "AddItem:Anchor"}), names.received);
    EXPECT_EQ(1u, link.Count(link.queued, "PushCombobox2"));
    editor.AcceptMessage(Message("NamesClear"));
    editor.AcceptMessage(Message("NamesAdd", std::string("Hook")));
    editor.AcceptMessage(Message("NamesAdd", std::string("Grapnel")));
    editor.AcceptMessage(Message("NamesEnd"));
    EXPECT_EQ((std::vector<std::string>{"Hook", "Grapnel"}), Object("i1")->GetNames(0));
    EXPECT_EQ("i1(Hook;Grapnel;)", editor.Entries()[1].caption);
    EXPECT_EQ(1, scene->selectedIndex);
    // Escape asks for the layer to close.
    link.queued.clear();
    editor.AcceptMessage(Key(-27));
    EXPECT_EQ(1u, link.Count(link.queued, "PopLayer"));
}

TEST_F(EditorScreensTest, LocalisationTablesFromTheScene)
{
    Object("i1")->GetNames(0) = {"A", "B"};
    Object("i1")->GetNames(1) = {"a"};
    Object("i2")->GetNames(0) = {"", "B", ""};
    Object("i2")->GetNames(1) = {};
    Object("i3")->GetNames(0).clear();
    Object("i3")->GetNames(1).clear();
    LocalEditorWidget editor("Localization", nullptr);
    editor.AcceptMessage(Message("Init"));
    EXPECT_EQ((std::vector<std::string>{"A", "B", "B", ""}), editor.NamesRussian());
    EXPECT_EQ((std::vector<std::string>{"a", "", "", ""}), editor.NamesEnglish());
    EXPECT_EQ(Object("i2"), editor.RowObjects()[2]);
    // Three numerals of "shells", two objects of the group.
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), editor.NumeralsRussian());
    EXPECT_EQ((std::vector<std::string>{"One", "Two", "Three"}), editor.NumeralsEnglish());
    EXPECT_EQ((std::vector<std::string>{"shells", "shells", "shells", ""}), editor.NumeralGroups());
    EXPECT_EQ(Object("s1"), editor.NumeralObjects()[0]);
    EXPECT_EQ(Object("s2"), editor.NumeralObjects()[1]);
    EXPECT_FALSE(editor.NumeralObjects()[2]);
    // "Clear Left" empties the English column only, the objects keep their names until saved.
    editor.AcceptMessage(Message("Command", std::string("Clear Left")));
    EXPECT_EQ((std::vector<std::string>{"", "", "", ""}), editor.NamesEnglish());
    EXPECT_EQ((std::vector<std::string>{"a"}), Object("i1")->GetNames(1));
    editor.AcceptMessage(Key(-13));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), Object("i1")->GetNames(0));
    EXPECT_EQ((std::vector<std::string>{"", ""}), Object("i1")->GetNames(1));
    EXPECT_EQ(std::vector<std::string>{"PopLayer"}, (link.queued.clear(), editor.AcceptMessage(Key(-27)), link.queued));
}

TEST_F(EditorScreensTest, InsertDeleteNameAndSaveToTheLevelFile)
{
    Object("i1")->GetNames(0) = {"A"};
    Object("i1")->GetNames(1) = {"a"};
    LocalEditorWidget editor("Localization", nullptr);
    editor.AcceptMessage(Message("Init"));
    // Row 0 (i1) selected in the English column at (2, 748).
    ASSERT_TRUE(editor.MouseDown(IPoint(50, 748 - 10)));
    ASSERT_EQ(Object("i1"), editor.PreviewObject());
    editor.AcceptMessage(Key(-45));
    EXPECT_EQ((std::vector<std::string>{"A", "A"}), Object("i1")->GetNames(0));
    EXPECT_EQ((std::vector<std::string>{"a", "a"}), Object("i1")->GetNames(1));
    editor.MouseDown(IPoint(50, 748 - 10));
    editor.AcceptMessage(Message("Command", std::string("Delete Name")));
    editor.MouseDown(IPoint(50, 748 - 10));
    editor.AcceptMessage(Message("Command", std::string("Delete Name")));
    EXPECT_EQ((std::vector<std::string>{"A"}), Object("i1")->GetNames(0));
    // Save and exit: names and numerals into the file.
    editor.AcceptMessage(Message("Command", std::string("Clear Right Gr")));
    editor.AcceptMessage(Message("Command", std::string("cell_save_exit")));
    EXPECT_EQ((std::vector<std::string>{"", "", ""}), scene->groupNumerals[0]["shells"]);
    Xml::TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(record.path));
    const TiXmlElement* numeral =
        saved.RootElement()->FirstChildElement("Groups")->FirstChildElement("Group")->FirstChildElement("numeral");
    ASSERT_NE(nullptr, numeral);
    EXPECT_STREQ("", numeral->Attribute("value"));
    EXPECT_STREQ("One", numeral->Attribute("value2"));
    bool found = false;
    for (const TiXmlElement* e = saved.RootElement()->FirstChildElement("Items")->FirstChildElement(); e;
         e = e->NextSiblingElement())
        if (std::string(e->Attribute("id")) == "i1")
        {
            found = true;
            EXPECT_STREQ("A", e->FirstChildElement("text0")->Attribute("value"));
            EXPECT_STREQ("a", e->FirstChildElement("text1")->Attribute("value"));
        }
    EXPECT_TRUE(found);
}

namespace
{
// The fixture level with its groups in both languages, opened in the editor.
class FixtureLevelTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        dir.Write("ISpySettings.xml", "<ISpySettings/>");
        info->setGlobalBool("DevMode", true);
        SetParameters(3);
        const std::vector<ISpyTest::Item> items = {
            {"i1", "", "", 0, 0}, {"i2", "", "", 0, 0}, {"s1", "", "", 0, 0}, {"s2", "", "", 0, 0}};
        record.id = "reef";
        record.path = "ISpy/Levels/reef.xml";
        std::ifstream fixture(TestSupport::FixturePath("ispy/editor/reef-groups.xml"), std::ios::binary);
        std::stringstream text;
        text << fixture.rdbuf();
        dir.Write(record.path, text.str());
        dir.Write("ISpy/Levels/complex/reef_complex.xml", ISpyTest::ComplexXml(items));
        for (const ISpyTest::Item& item : items)
            AddTexture("tex_" + item.id, 40, 40);
        scene = MakeField();
        scene->SetEditorMode(true);
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
        link.widgets["EditGroup/EditGroup"] = &groups;
    }
    void TearDown() override
    {
        scene.reset();
        ISpyTest::Fixture::TearDown();
    }

    std::string Saved() { return dir.Read(record.path); }

    RecordingLink link;
    ISpyLevelRecord record;
    ISpyFieldPtr scene;
    GroupEditorWidget groups{"EditGroup", nullptr};
};
} // namespace

TEST_F(FixtureLevelTest, TheGroupEditorAddsANumeralAndSavesBothLanguages)
{
    scene->OnMessage(Message("InitGroupEditor"));
    ASSERT_EQ(std::vector<std::string>{"shells"}, groups.GroupNames());
    EXPECT_EQ((std::vector<std::string>{"ракушка", "раковина"}), groups.GroupItems(0));
    // Group "shells" clicked, a third numeral inserted and typed.
    groups.MouseDown(IPoint(350, 310 - 10));
    ASSERT_EQ(0, groups.SelectedGroup());
    groups.MouseDown(IPoint(550, 310 - 30));
    groups.Items().AcceptMessage(Message("Command", std::string("cell_insert")));
    for (int code : {0x43E, 0x431, 0x43B, 0x43E, 0x43C, 0x43E, 0x43A})
        groups.AcceptMessage(Key(code));
    EXPECT_EQ((std::vector<std::string>{"ракушка", "раковина", "обломок"}), groups.GroupItems(0));
    groups.AcceptMessage(Message("Command", std::string("cell_save_exit")));
    const std::string saved = Saved();
    EXPECT_NE(std::string::npos, saved.find("<numeral value=\"раковина\" value2=\"seashell\" />"));
    EXPECT_NE(std::string::npos, saved.find("<numeral value=\"обломок\" value2=\"\" />"));
    // Items, resources and fishes are as they were.
    EXPECT_NE(std::string::npos, saved.find("<text1 value=\"Anchor\""));
    EXPECT_NE(std::string::npos, saved.find("path=\"textures\\ispy\\reef\\back.png\""));
    EXPECT_NE(std::string::npos, saved.find("<Fishes"));
}

TEST_F(FixtureLevelTest, TheLocalisationEditorRenamesAndSavesTheLevel)
{
    LocalEditorWidget editor("Localization", nullptr);
    editor.AcceptMessage(Message("Init"));
    // The two objects without a group, then the two numerals of "shells".
    EXPECT_EQ((std::vector<std::string>{"Anchor", "Key"}), editor.NamesEnglish());
    EXPECT_EQ((std::vector<std::string>{"Якорь", "Ключ"}), editor.NamesRussian());
    EXPECT_EQ((std::vector<std::string>{"shell", "seashell"}), editor.NumeralsEnglish());
    // The English name of the key (row 1 of the left column) is typed over.
    ASSERT_TRUE(editor.MouseDown(IPoint(50, 748 - 30)));
    for (int i = 0; i < 3; ++i)
        editor.AcceptMessage(Key(-46));
    for (int code : {'L', 'o', 'c', 'k', ' ', 'k', 'e', 'y'})
        editor.AcceptMessage(Key(code));
    EXPECT_EQ((std::vector<std::string>{"Anchor", "Lock key"}), editor.NamesEnglish());
    editor.AcceptMessage(Message("Command", std::string("cell_save_exit")));
    const std::string saved = Saved();
    EXPECT_NE(std::string::npos, saved.find("<text1 value=\"Lock key\" />"));
    EXPECT_NE(std::string::npos, saved.find("<text0 value=\"Ключ\" />"));
    EXPECT_NE(std::string::npos, saved.find("<numeral value=\"ракушка\" value2=\"shell\" />"));
    // The saved level loads again with the new name.
    ISpyFieldPtr again = MakeField();
    ASSERT_TRUE(again->LoadLevel(&record, 0, false));
    bool renamed = false;
    for (const ISpySpritePtr& object : again->sceneObjects)
        if (object->id == "i2")
            renamed = object->GetNames(1) == std::vector<std::string>{"Lock key"};
    EXPECT_TRUE(renamed);
}
