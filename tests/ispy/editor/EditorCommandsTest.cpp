// The level editor inside a loaded level: the property window, the object commands, the draw
// order keys, the level file's writers, the texture procedure, the selection's moves, and the
// developer switch that the editor holds only while it works.
#include "../ISpyTestKit.h"
#include "Core/IGameInfo.h"
#include "Core/InputSystemImpl.h"
#include "EditorTestKit.h"
#include "ispy/editor/EditCell.h"
#include "ispy/editor/EditRow.h"
#include "ispy/editor/ISpyEditWindow.h"
#include "ispy/editor/ISpyEditorMotion.h"
#include "platform/FileSystemPosix.h"
#include "platform/VirtualKeys.h"
#include "support/FakeWindowSystem.h"
#include "support/RecordingScreen.h"

#include <tinyxml.h>

#include <csignal>
#include <sys/resource.h>

using EditorTest::Key;
using EditorTest::RecordingLink;

namespace
{
const char* const SETTINGS = R"(<ISpySettings>
  <Editor>
    <cell top="true" x="10" y="744" width="56" height="20" command="SaveLevel" text="Save" key="-119"/>
    <cell top="true" x="70" y="744" width="56" height="20" command="show_general_window" bool="true"/>
    <cell x="10" y="720" width="56" height="20" command="cell_insert"/>
    <Types>
      <Type name="General">
        <item name="id" type="string" value=""/>
        <item name="name" type="string" value="optionality_"/>
        <item name="x" type="int" value="0"/>
        <item name="y" type="int" value="0"/>
        <item name="group" type="selectable" value="optionality_" selectable="group"/>
      </Type>
      <Type name="Swing">
        <item name="off_x" type="int" value="0"/>
        <item name="off_y" type="int" value="0"/>
        <item name="rotateShadow" type="string" value="optionality_"/>
      </Type>
      <Type name="Empty"/>
    </Types>
  </Editor>
</ISpySettings>)";

const char* const RESOURCES =
    "<Resources><Textures2D><texture2D id=\"reef_backdrop\" path=\"textures\\ispy\\reef\\back.png\"/>"
    "</Textures2D></Resources>";
const char* const FISHES = "<Fishes><Fish textureId=\"f\" invisibleRnd1=\"0\"/></Fishes>";

class EditorCommandsTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        dir.Write("ISpySettings.xml", SETTINGS);
        ISpyEditorTypes::Table().clear();
        ISpyScene::showGeneralWindow = false;
        ISpyScene::moveObjectMode = false;
        info->setGlobalBool("DevMode", true);
        SetParameters(6);
        record = WriteLevel("reef", Items());
        // The level file as an editor meets it: resources, groups and fishes around the items.
        std::string text = dir.Read(record.path);
        text.replace(text.find("<Groups>"), 0, RESOURCES);
        text.replace(text.find("</Level>"), 0, FISHES);
        text.replace(text.find("<Groups></Groups>"), 17,
                     "<Groups><Group name=\"shells\"><numeral value=\"r1\" value2=\"e1\"/></Group></Groups>");
        dir.Write(record.path, text);
        scene = MakeField();
        scene->SetEditorMode(true);
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
        scene->EnsureEditorParts();
    }
    void TearDown() override
    {
        ISpyScene::showGeneralWindow = false;
        ISpyScene::moveObjectMode = false;
        ISpyScene::showBlick = false;
        scene.reset();
        ISpyTest::Fixture::TearDown();
    }

    static std::vector<ISpyTest::Item> Items()
    {
        return {{"i1", "Anchor", "", 100, 500},  {"i2", "Bottle", "", 200, 500},  {"i3", "Key", "", 300, 500},
                {"i4", "Compass", "", 400, 500}, {"i5", "Lantern", "", 500, 500}, {"i6", "Hook", "", 600, 500}};
    }

    bool WindowsFollowObjects() const
    {
        if (scene->editWindows.size() != scene->sceneObjects.size())
            return false;
        for (size_t i = 0; i < scene->sceneObjects.size(); ++i)
            if (!scene->editWindows[i] || scene->editWindows[i]->object != scene->sceneObjects[i])
                return false;
        return true;
    }

    std::string Between(const std::string& text, const std::string& open, const std::string& close)
    {
        const size_t from = text.find(open);
        const size_t to = text.find(close, from);
        return from == std::string::npos || to == std::string::npos ? std::string()
                                                                    : text.substr(from, to + close.size() - from);
    }

    RecordingLink link;
    ISpyLevelRecord record;
    ISpyFieldPtr scene;
};
} // namespace

TEST_F(EditorCommandsTest, PropertyWindowLayoutAndApplyToElement)
{
    ISpyEditWindow window(scene.get());
    ISpySpritePtr object = scene->sceneObjects[1];
    TiXmlElement& own = object->MakeSaveElement();
    if (!own.FirstChildElement("attributes"))
        own.InsertEndChild(TiXmlElement("attributes"));
    own.FirstChildElement("attributes")->SetAttribute("type", "Swing");
    window.SetObject(object, "");
    ASSERT_EQ(8u, window.rows.size()) << window.typeName << " " << ISpyEditorTypes::Table().size();
    EXPECT_EQ(5, window.generalCount);
    EXPECT_EQ("Swing", window.typeName);
    EXPECT_EQ(184, window.height);
    EXPECT_EQ(-182, window.applyButton.position.y);
    EXPECT_EQ(IRect(-3, -181, 296, 204), window.frameRect);
    // Every row's value area is the window's column, so that a long picture name is not cut at 100.
    for (const EditRow& row : window.rows)
        EXPECT_EQ(190, row.rect.width) << row.attribute.name;
    EXPECT_EQ(-20 - 20 * 7, window.rows[7].rect.y);
    EXPECT_EQ("Anchor", window.rows[1].attribute.value);
    EXPECT_EQ("100", window.rows[2].attribute.value);
    // The type chooser lists every type but "General", in name order.
    ASSERT_EQ(2u, window.typeList.cells.size());
    EXPECT_EQ("Empty", window.typeList.cells[0].command);
    EXPECT_EQ("Swing", window.typeList.cells[1].command);
    // Optional empty values are not written; a non-optional one is, empty.
    window.rows[5].attribute.value = "";
    window.rows[6].attribute.value = "7";
    TiXmlElement element("Sprite");
    window.ApplyToElement(element);
    const TiXmlElement* attributes = element.FirstChildElement("attributes");
    ASSERT_NE(nullptr, attributes);
    EXPECT_STREQ("", attributes->Attribute("off_x"));
    EXPECT_STREQ("7", attributes->Attribute("off_y"));
    EXPECT_EQ(nullptr, attributes->Attribute("rotateShadow"));
    EXPECT_STREQ("Swing", attributes->Attribute("type"));
    EXPECT_EQ(nullptr, element.Attribute("group"));
    // An emptied name clears both languages of names.
    window.rows[1].attribute.value = "";
    window.ApplyToElement(element);
    EXPECT_TRUE(object->GetNames(0).empty());
    EXPECT_TRUE(object->GetNames(1).empty());
    EXPECT_EQ(nullptr, element.Attribute("name"));
    // Only "General" rows: no "attributes" child at all.
    ISpyEditWindow plain(scene.get());
    plain.SetObject(scene->sceneObjects[0], "");
    EXPECT_EQ("Empty", plain.typeName);
    TiXmlElement bare("Sprite");
    plain.ApplyToElement(bare);
    EXPECT_EQ(nullptr, bare.FirstChildElement("attributes"));
}

TEST_F(EditorCommandsTest, APropertyWindowTallerThanTheRoomBelowItsOriginIsLiftedWhole)
{
    ISpyEditWindow window(scene.get());
    ISpySpritePtr object = scene->sceneObjects[1];
    TiXmlElement& own = object->MakeSaveElement();
    if (!own.FirstChildElement("attributes"))
        own.InsertEndChild(TiXmlElement("attributes"));
    own.FirstChildElement("attributes")->SetAttribute("type", "Swing");
    window.SetObject(object, "");
    ASSERT_EQ(184, window.height);
    const math::Vector3 before = ISpyEditWindow::origin;
    // The first place, (200, 100), would hide 84 px of the window below the screen.
    ISpyEditWindow::origin = math::Vector3(200.0f, 100.0f, 0.0f);
    window.KeepOnScreen();
    EXPECT_FLOAT_EQ(189.0f, ISpyEditWindow::origin.y);
    EXPECT_FLOAT_EQ(200.0f, ISpyEditWindow::origin.x);
    EXPECT_GE(ISpyEditWindow::origin.y - window.height - 3.0f, 0.0f);
    // A window with room below stays; one above the top comes back under it.
    ISpyEditWindow::origin.y = 400.0f;
    window.KeepOnScreen();
    EXPECT_FLOAT_EQ(400.0f, ISpyEditWindow::origin.y);
    ISpyEditWindow::origin.y = 760.0f;
    window.KeepOnScreen();
    EXPECT_FLOAT_EQ(745.0f, ISpyEditWindow::origin.y);
    ISpyEditWindow::origin = before;
}

TEST_F(EditorCommandsTest, InsertDeleteAndTheDrawOrderKeys)
{
    ASSERT_EQ(7u, scene->sceneObjects.size());
    ASSERT_TRUE(WindowsFollowObjects());
    const ISpySpritePtr fourth = scene->sceneObjects[4];
    scene->selectedIndex = 4;
    scene->OnMessage(Message("Command", std::string("InsertObject")));
    ASSERT_EQ(8u, scene->sceneObjects.size());
    EXPECT_EQ(fourth, scene->sceneObjects[5]);
    EXPECT_EQ(fourth->id, scene->sceneObjects[4]->id);
    EXPECT_EQ(5, scene->selectedIndex);
    EXPECT_TRUE(WindowsFollowObjects());
    // Deleting the last object selects the new last one.
    scene->selectedIndex = 7;
    scene->OnMessage(Message("Command", std::string("DeleteObject")));
    EXPECT_EQ(7u, scene->sceneObjects.size());
    EXPECT_EQ(6, scene->selectedIndex);
    EXPECT_TRUE(WindowsFollowObjects());
    // The keys act with the property window shown.
    ISpyScene::showGeneralWindow = true;
    const ISpySpritePtr sixth = scene->sceneObjects[6];
    scene->OnMessage(Key(-35));
    EXPECT_EQ(6, scene->selectedIndex);
    scene->OnMessage(Key(-36));
    EXPECT_EQ(5, scene->selectedIndex);
    EXPECT_EQ(sixth, scene->sceneObjects[5]);
    EXPECT_TRUE(WindowsFollowObjects());
    scene->selectedIndex = 6;
    scene->OnMessage(Key(-34));
    EXPECT_EQ(0, scene->selectedIndex);
    scene->OnMessage(Key(-33));
    EXPECT_EQ(6, scene->selectedIndex);
    scene->selectedIndex = 0;
    scene->OnMessage(Key(-36));
    EXPECT_EQ(0, scene->selectedIndex);
    // "cell_delete" asks first; with one object left it does not.
    scene->OnMessage(Message("Command", std::string("cell_delete")));
    EXPECT_TRUE(scene->questionBox->shown);
    EXPECT_EQ("DeleteObject", scene->questionBox->command);
}

TEST_F(EditorCommandsTest, HotKeysReachOneCellOfEachListAndF6F7AskForTheEditors)
{
    scene->OnMessage(Key(-117));
    scene->OnMessage(Key(-118));
    EXPECT_EQ((std::vector<std::string>{"PushLayerEditGroup", "PushLayerLocalization"}), link.queued);
    const std::string before = dir.Read(record.path);
    scene->sceneObjects[1]->MoveBy(5.0f, 0.0f);
    scene->sceneObjects[1]->StorePosition();
    // F8 presses the save cell: the level is written once.
    TestSupport::LogCapture log;
    scene->OnMessage(Key(-119));
    EXPECT_EQ(1u, log.Count("ISpy Editor command: SaveLevel"));
    EXPECT_NE(before, dir.Read(record.path));
    // With the editor off, commands are ignored.
    scene->SetEditorMode(false);
    scene->OnMessage(Message("Command", std::string("InsertObject")));
    EXPECT_EQ(7u, scene->sceneObjects.size());
}

TEST_F(EditorCommandsTest, SaveLevelRewritesItemsAndGroupsOnly)
{
    const std::string before = dir.Read(record.path);
    scene->sceneObjects[2]->MoveBy(7.0f, -3.0f);
    scene->sceneObjects[2]->StorePosition();
    // The plain background keeps no name.
    scene->groupNumerals[0]["shells"] = {"a", "b", "c"};
    scene->groupNumerals[1]["shells"] = {"A", "B", "C"};
    ASSERT_TRUE(scene->SaveLevel());
    const std::string after = dir.Read(record.path);
    EXPECT_NE(before, after);
    EXPECT_NE(std::string::npos, after.find("path=\"textures\\ispy\\reef\\back.png\""));
    Xml::TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(record.path));
    const TiXmlElement* root = saved.RootElement();
    ASSERT_NE(nullptr, root->FirstChildElement("Resources"));
    ASSERT_NE(nullptr, root->FirstChildElement("Fishes"));
    EXPECT_STREQ("f", root->FirstChildElement("Fishes")->FirstChildElement("Fish")->Attribute("textureId"));
    std::vector<std::string> ids;
    for (const TiXmlElement* e = root->FirstChildElement("Items")->FirstChildElement(); e; e = e->NextSiblingElement())
    {
        ids.push_back(e->Attribute("id"));
        if (ids.back() == "back")
        {
            EXPECT_EQ(nullptr, e->Attribute("name"));
        }
        if (ids.back() == "i2")
        {
            EXPECT_STREQ("Bottle", e->Attribute("name"));
            EXPECT_STREQ("207", e->Attribute("x"));
            EXPECT_STREQ("497", e->Attribute("y"));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"back", "i1", "i2", "i3", "i4", "i5", "i6"}), ids);
    const TiXmlElement* group = root->FirstChildElement("Groups")->FirstChildElement("Group");
    ASSERT_NE(nullptr, group);
    EXPECT_STREQ("shells", group->Attribute("name"));
    std::vector<std::string> pairs;
    for (const TiXmlElement* n = group->FirstChildElement("numeral"); n; n = n->NextSiblingElement("numeral"))
        pairs.push_back(std::string(n->Attribute("value")) + n->Attribute("value2"));
    EXPECT_EQ((std::vector<std::string>{"aA", "bB", "cC"}), pairs);
    // The saved level loads again with the moved object in its place.
    ISpyFieldPtr again = MakeField();
    ASSERT_TRUE(again->LoadLevel(&record, 0, false));
    EXPECT_EQ(7u, again->sceneObjects.size());
}

namespace
{
// An element and everything under it as one line: name, attributes in file order, children.
std::string Canonical(const TiXmlElement* element)
{
    std::string text = element->Value();
    text += "{";
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
        text += std::string(a->Name()) + "=" + a->Value() + ";";
    text += "}[";
    for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
        text += Canonical(child) + "\n";
    return text + "]";
}

std::string CanonicalText(const std::string& xml)
{
    Xml::TiXmlDocument document;
    document.Parse(xml.c_str());
    return document.RootElement() ? Canonical(document.RootElement()) : std::string("(no root)");
}
} // namespace

// The save writes what the editor changed and nothing else: an item dragged with the right button
// and one stepped with an arrow key keep their new places; every other attribute and child (the
// pictures' tints, the second language's names, resources, groups, fishes) stays as read.
TEST_F(EditorCommandsTest, SaveKeepsTheMovesAndEveryAttributeItDidNotTouch)
{
    const std::string original = std::string("<Level>") + RESOURCES +
                                 "<Items><Sprite id=\"back\" texture=\"tex_back\" x=\"0\" y=\"0\"/>"
                                 "<Sprite id=\"i1\" name=\"Bell\" texture=\"tex_i1\" x=\"65\" y=\"293\" "
                                 "color=\"#E8F0FF\"><text0 value=\"Bell\"/><text1 value=\"Glocke\"/></Sprite>"
                                 "<Sprite id=\"i2\" name=\"Vase\" texture=\"tex_i2\" x=\"845\" y=\"388\" "
                                 "color=\"#F8E8F0\" group=\"shells\"><text0 value=\"Vase\"/>"
                                 "<text1 value=\"Vase\"/></Sprite>"
                                 "<Sprite id=\"i3\" name=\"Cup\" texture=\"tex_i3\" x=\"718\" y=\"510\" "
                                 "color=\"#F0FFF0\"><text0 value=\"Cup\"/><text1 value=\"Tasse\"/></Sprite>"
                                 "</Items><Groups><Group name=\"shells\"><numeral value=\"r1\" value2=\"e1\"/>"
                                 "</Group></Groups>" +
                                 FISHES + "</Level>";
    dir.Write(record.path, original);
    ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
    scene->EnsureEditorParts();
    ASSERT_EQ(4u, scene->sceneObjects.size());
    ASSERT_EQ("i1", scene->sceneObjects[1]->id);

    // The Bell is dragged 40 px right and 20 px up, gripped 5 px right of its place.
    scene->EditorSelect(1);
    ASSERT_TRUE(scene->editor->selectedItem);
    const IPoint bell = scene->sceneObjects[1]->GetPosition().Rounded();
    TestSupport::FakeWindowSystem keys;
    TestSupport::RecordingScreen screen;
    Core::GetInputSystem().OnRightButtonDown();
    // In small steps: the drag ends when the pointer leaves the object.
    for (int step = 0; step <= 8; ++step)
        scene->OnMouseMove(IPoint(bell.x + 5 + 5 * step, bell.y + (5 * step) / 2));
    Core::GetInputSystem().OnRightButtonUp();
    scene->OnMouseMove(IPoint(bell.x + 46, bell.y + 20));
    ASSERT_EQ(IPoint(bell.x + 40, bell.y + 20), scene->sceneObjects[1]->GetPosition().Rounded());
    // The Cup steps one pixel down with the arrow key.
    scene->EditorSelect(3);
    scene->editorMotion->sceneFocus = true;
    keys.SetKeyDown(Platform::VK_DOWN, true);
    scene->EditorUpdateMotion(0.016f);
    keys.SetKeyDown(Platform::VK_DOWN, false);

    TestSupport::LogCapture log;
    scene->OnMessage(Key(-119));
    EXPECT_TRUE(log.Contains("level saved: " + record.path));
    std::string expected = original;
    const auto place = [&](const std::string& from, const IPoint& to) {
        const size_t at = expected.find(from);
        ASSERT_NE(std::string::npos, at) << from;
        expected.replace(at, from.size(),
                         "x=\"" + std::to_string(to.x) + "\" y=\"" + std::to_string(to.y) + "\"");
    };
    place("x=\"65\" y=\"293\"", IPoint(bell.x + 40, bell.y + 20));
    place("x=\"718\" y=\"510\"", IPoint(718, 509));
    EXPECT_EQ(CanonicalText(expected), CanonicalText(dir.Read(record.path)));
    // The saved file reads back with the Bell where it was put.
    ISpyFieldPtr again = MakeField();
    ASSERT_TRUE(again->LoadLevel(&record, 0, false));
    bool found = false;
    for (const ISpySpritePtr& object : again->sceneObjects)
        if (object->id == "i1")
        {
            found = true;
            EXPECT_EQ(IPoint(bell.x + 40, bell.y + 20), object->GetPosition().Rounded());
        }
    EXPECT_TRUE(found);
}

// What a designer types into the property window is what Apply keeps: the name and the x typed
// over (the caret taken to the end with End first, the old text rubbed out with Backspace), each
// confirmed with Return or left as typed when the pointer goes on to the next row or to Apply.
// The saved file is the file as read but for those two values, the objects in their order.
TEST_F(EditorCommandsTest, ApplyKeepsWhatWasTypedAndTheObjectsInTheirOrder)
{
    AddTexture("Apply_normal", 60, 20);
    const std::string original = std::string("<Level>") + RESOURCES +
                                 "<Items><Sprite id=\"back\" texture=\"tex_back\" x=\"0\" y=\"0\"/>"
                                 "<Sprite id=\"i1\" name=\"Bell\" texture=\"tex_i1\" x=\"65\" y=\"293\" "
                                 "color=\"#E8F0FF\"><text0 value=\"Bell\"/><text1 value=\"Glocke\"/></Sprite>"
                                 "<Sprite id=\"i2\" name=\"Teapot\" texture=\"tex_i2\" x=\"845\" y=\"388\" "
                                 "color=\"#F8E8F0\"><text0 value=\"Teapot\"/><text1 value=\"Teekanne\"/></Sprite>"
                                 "<Sprite id=\"i3\" name=\"Cup\" texture=\"tex_i3\" x=\"718\" y=\"510\" "
                                 "color=\"#F0FFF0\"><text0 value=\"Cup\"/><text1 value=\"Tasse\"/></Sprite>"
                                 "</Items><Groups><Group name=\"shells\"><numeral value=\"r1\" value2=\"e1\"/>"
                                 "</Group></Groups>" +
                                 FISHES + "</Level>";
    std::string expected = original;
    for (const auto& change :
         {std::make_pair(std::string("name=\"Teapot\""), std::string("name=\"Kettle\"")),
          std::make_pair(std::string("x=\"845\""), std::string("x=\"700\"")),
          std::make_pair(std::string("<text0 value=\"Teapot\"/>"), std::string("<text0 value=\"Kettle\"/>"))})
        expected.replace(expected.find(change.first), change.first.size(), change.second);
    for (const bool confirmed : {true, false})
    {
        SCOPED_TRACE(confirmed ? "each value confirmed with Return" : "each value left as typed");
        dir.Write(record.path, original);
        ISpyScene::showGeneralWindow = true;
        ASSERT_TRUE(scene->LoadLevel(&record, 0, false));
        scene->EnsureEditorParts();
        scene->selectedIndex = 2;
        scene->EditorSelect(2);
        const boost::shared_ptr<ISpyEditWindow> window = scene->editWindows[2];
        ASSERT_EQ("i2", window->object->id);
        const auto click = [&](const IPoint& local) {
            const IPoint at(static_cast<int>(ISpyEditWindow::origin.x) + local.x,
                            static_cast<int>(ISpyEditWindow::origin.y) + local.y);
            scene->OnMouseDown(at);
            scene->OnMouseUp(at);
        };
        const auto typeInto = [&](const std::string& row, const std::string& text) {
            for (const EditRow& each : scene->editWindows[static_cast<size_t>(scene->selectedIndex)]->rows)
                if (each.attribute.name == row)
                {
                    click(IPoint(each.rect.x + 10, each.rect.y + 10));
                    for (size_t i = 0; i < each.attribute.value.size(); ++i)
                        scene->OnMessage(Key(-35));
                    for (size_t i = 0; i < each.attribute.value.size(); ++i)
                        scene->OnMessage(Key(8));
                    break;
                }
            for (const char c : text)
                scene->OnMessage(Key(c));
            if (confirmed)
                scene->OnMessage(Key(-13));
        };
        typeInto("name", "Kettle");
        typeInto("x", "700");
        ASSERT_EQ(4u, scene->sceneObjects.size());
        EXPECT_EQ("i2", scene->sceneObjects[2]->id) << "the typing moved the object in the draw order";
        TestSupport::LogCapture log;
        // The Apply picture is 60 x 20.
        const IPoint apply = scene->editWindows[2]->applyButton.position;
        click(IPoint(apply.x + 30, apply.y + 10));
        EXPECT_TRUE(log.Contains("ISpy Editor command: ApplyChange i2("));
        EXPECT_EQ("i2", scene->sceneObjects[2]->id);
        EXPECT_EQ("Kettle", scene->sceneObjects[2]->GetLocalName(0));
        EXPECT_EQ(700, scene->sceneObjects[2]->GetPosition().Rounded().x);
        EXPECT_EQ("Kettle", scene->editWindows[2]->rows[1].attribute.value);
        EXPECT_EQ("700", scene->editWindows[2]->rows[2].attribute.value);
        EXPECT_TRUE(WindowsFollowObjects());
        scene->OnMessage(Key(-119));
        EXPECT_EQ(CanonicalText(expected), CanonicalText(dir.Read(record.path)));
    }
}

TEST_F(EditorCommandsTest, SaveGroupsAppendsOrRewritesTheFirstGroupsElement)
{
    std::string text = dir.Read(record.path);
    const std::string groups = Between(text, "<Groups>", "</Groups>");
    text.replace(text.find(groups), groups.size(), "");
    dir.Write(record.path, text);
    scene->groupNumerals[0] = {{"g", {"one"}}};
    scene->groupNumerals[1] = {{"g", {"eins"}}};
    ASSERT_TRUE(scene->SaveGroups());
    Xml::TiXmlDocument saved;
    ASSERT_TRUE(saved.LoadFile(record.path));
    EXPECT_STREQ("Groups", saved.RootElement()->LastChild()->Value());
    // Two "Groups": the first is rewritten, the second stays as read.
    text = dir.Read(record.path);
    text.replace(text.find("</Level>"), 0, "<Groups><Group name=\"kept\"/></Groups>");
    dir.Write(record.path, text);
    scene->groupNumerals[0] = {{"h", {"x"}}};
    scene->groupNumerals[1] = {{"h", {"y"}}};
    ASSERT_TRUE(scene->SaveGroups());
    const std::string after = dir.Read(record.path);
    EXPECT_NE(std::string::npos, after.find("name=\"h\""));
    EXPECT_NE(std::string::npos, after.find("name=\"kept\""));
    EXPECT_EQ(std::string::npos, after.find("name=\"g\""));
}

// A save that cannot be written is reported and leaves the level file as it was, with no
// temporary file beside it.
TEST_F(EditorCommandsTest, AFailedSaveIsReportedAndKeepsTheFile)
{
    const std::string before = dir.Read(record.path);
    scene->sceneObjects[1]->MoveBy(1.0f, 1.0f);
    scene->sceneObjects[1]->StorePosition();
    TestSupport::LogCapture log;
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool saved = scene->SaveLevel();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(log.Contains("could not be written"));
    EXPECT_EQ(before, dir.Read(record.path));
    std::vector<Platform::FolderEntry> entries;
    ASSERT_TRUE(Platform::ListFolder(dir.Path() + "/ISpy/Levels", entries));
    for (const Platform::FolderEntry& entry : entries)
        EXPECT_EQ(std::string::npos, entry.name.find(".tmp")) << entry.name;
    // A level file without "Items" is left alone.
    dir.Write(record.path, "<Level><Groups/></Level>");
    EXPECT_FALSE(scene->SaveLevel());
    EXPECT_EQ("<Level><Groups/></Level>", dir.Read(record.path));
}

TEST_F(EditorCommandsTest, LevelTexturesUploadThenReloadAndSetTheTextureFolder)
{
    // A level whose picture the resources do not know yet, three folders deep.
    ISpyLevelRecord other = record;
    other.id = "wreck";
    other.path = "ISpy/Levels/wreck.xml";
    dir.Write(other.path, "<Level><Resources><Textures2D>"
                          "<texture2D id=\"wreck_back\" path=\"textures\\ispy\\wreck\\back.png\"/>"
                          "</Textures2D></Resources><Items/></Level>");
    scene->levelRecord = &other;
    TestSupport::LogCapture log;
    scene->OnMessage(Message("Command", std::string("cell_textures")));
    scene->OnMessage(Message("LoadLevelTextures"));
    const std::vector<std::pair<int, std::string>> lines = log.Lines();
    std::vector<std::string> groups;
    for (const auto& line : lines)
        if (line.second.find("Group:") != std::string::npos)
            groups.push_back(line.second);
    ASSERT_EQ(2u, groups.size()) << log.All();
    EXPECT_NE(std::string::npos, groups[0].find("UploadGroup:ISpyLevelwreck")) << groups[0];
    EXPECT_NE(std::string::npos, groups[1].find("ReloadGroup:ISpyLevelwreck"));
    EXPECT_EQ("ISpyLevelwreck", scene->levelGroupName);
    EXPECT_EQ("textures\\ispy\\wreck\\", scene->editorTextureFolder);
    scene->levelRecord = &record;
}

TEST_F(EditorCommandsTest, ArrowKeysStepTheSelectionAndTheRightButtonDragsIt)
{
    TestSupport::FakeWindowSystem keys;
    scene->EditorSelect(1);
    ISpyItemPtr item = scene->editor->selectedItem;
    ASSERT_TRUE(item);
    scene->editorMotion->sceneFocus = true;
    const FPoint start = item->GetPosition();
    keys.SetKeyDown(Platform::VK_RIGHT, true);
    for (int frame = 0; frame < 31; ++frame)
        scene->EditorUpdateMotion(0.016f);
    EXPECT_FLOAT_EQ(start.x + 3.0f, item->GetPosition().x);
    EXPECT_EQ(3u, link.Count(link.screen, "RefreshEditWindowPos"));
    keys.SetKeyDown(Platform::VK_SHIFT, true);
    for (int frame = 0; frame < 31; ++frame)
        scene->EditorUpdateMotion(0.016f);
    EXPECT_FLOAT_EQ(start.x + 34.0f, item->GetPosition().x);
    // Left and Right together move left.
    keys.SetKeyDown(Platform::VK_LEFT, true);
    scene->EditorUpdateMotion(0.016f);
    EXPECT_FLOAT_EQ(start.x + 33.0f, item->GetPosition().x);
    keys.SetKeyDown(Platform::VK_LEFT, false);
    keys.SetKeyDown(Platform::VK_RIGHT, false);
    keys.SetKeyDown(Platform::VK_SHIFT, false);
    // Without the scene's focus the keys do nothing.
    scene->editorMotion->sceneFocus = false;
    keys.SetKeyDown(Platform::VK_UP, true);
    scene->EditorUpdateMotion(0.016f);
    EXPECT_FLOAT_EQ(start.y, item->GetPosition().y);
    keys.SetKeyDown(Platform::VK_UP, false);
    // A right-button drag keeps the grip: 5 px right of the position.
    link.screen.clear();
    const IPoint at = item->GetPosition().Rounded();
    TestSupport::RecordingScreen screen;
    Core::GetInputSystem().OnRightButtonDown();
    scene->OnMouseMove(IPoint(at.x + 5, at.y));
    scene->OnMouseMove(IPoint(at.x + 15, at.y + 10));
    EXPECT_EQ(IPoint(at.x + 10, at.y + 10), item->GetPosition().Rounded());
    EXPECT_EQ(2u, link.Count(link.screen, "RefreshEditWindowPos"));
    Core::GetInputSystem().OnRightButtonUp();
    scene->OnMouseMove(IPoint(at.x + 12, at.y + 10));
    EXPECT_EQ(IPoint(at.x + 10, at.y + 10), item->GetPosition().Rounded());
    EXPECT_EQ(2u, link.Count(link.screen, "RefreshEditWindowPos"));
}

// "DevMode" is on while the editor works and has its old value back once the editor is off, so
// the switch does not stay in the saved game.
TEST_F(EditorCommandsTest, DevModeIsPutBackWhenTheEditorStops)
{
    // The level was read with the switch on; the player's value is off.
    scene->devModeHold.reset();
    info->setGlobalBool("DevMode", false);
    scene->OnMessage(Message("Anything"));
    EXPECT_TRUE(info->getGlobalBool("DevMode", false));
    scene->SetEditorMode(false);
    scene->Update(0.016f);
    EXPECT_FALSE(info->getGlobalBool("DevMode", true));
    // A field that goes while its editor is on puts it back as well.
    scene->SetEditorMode(true);
    scene->OnMessage(Message("Anything"));
    EXPECT_TRUE(info->getGlobalBool("DevMode", false));
    scene.reset();
    field.reset();
    EXPECT_FALSE(info->getGlobalBool("DevMode", true));
}

TEST_F(EditorCommandsTest, EnableSelectsInRangeAndApplyRebuildsTheObject)
{
    scene->selectedIndex = 40;
    scene->OnMessage(Message("EnableEditorMode"));
    EXPECT_EQ(6, scene->selectedIndex);
    EXPECT_EQ("EditorInitLevel", link.screen.front());
    EXPECT_TRUE(scene->editor->selectionShown);
    // Apply: the object is read again from its edited element, in its place, with its window.
    scene->selectedIndex = 2;
    const ISpySpritePtr old = scene->sceneObjects[2];
    Message set("SetEValue", std::string("only_general"));
    set.getVariables().setString("name", "x");
    set.getVariables().setString("value", "333");
    scene->editWindows[2]->AcceptMessage(set);
    scene->editWindows[2]->ApplyToElement(old->MakeSaveElement());
    TestSupport::LogCapture log;
    scene->OnMessage(Message("ApplyChange"));
    EXPECT_TRUE(log.Contains("ISpy Editor command: ApplyChange i2("));
    ASSERT_EQ(7u, scene->sceneObjects.size());
    EXPECT_NE(old, scene->sceneObjects[2]);
    EXPECT_EQ("i2", scene->sceneObjects[2]->id);
    EXPECT_EQ(333, scene->sceneObjects[2]->GetPosition().Rounded().x);
    EXPECT_TRUE(WindowsFollowObjects());
    EXPECT_EQ(std::count(scene->findables.begin(), scene->findables.end(), old), 0);
    // The rebuild went through the editor's scratch file in the player's folder.
    const std::string scratch = dir.Read("user/ISpy/GUI/tmp_object.xml");
    EXPECT_NE(std::string::npos, scratch.find("id=\"i2\"")) << scratch;
    EXPECT_NE(std::string::npos, scratch.find("x=\"333\"")) << scratch;
}

// A property row's choice list: the group row fills "Combobox1" with the empty choice and the
// level's groups; every choice row, group or not, queues one "PushCombobox" that shows the list.
TEST_F(EditorCommandsTest, EveryChoiceRowAsksOnceForTheChoiceList)
{
    EditorTest::RecordingWidget combobox("Combobox1");
    link.widgets["Combobox1/Combobox1"] = &combobox;
    for (const char* data : {"group", "texture", "effect_name"})
    {
        SCOPED_TRACE(data);
        link.queued.clear();
        combobox.received.clear();
        scene->OnMessage(Message("OnClickSelectRect", std::string(data)));
        EXPECT_EQ(std::vector<std::string>{"PushCombobox"}, link.queued);
        if (std::string(data) == "group")
            EXPECT_EQ((std::vector<std::string>{"Init", "AddItem", "AddItem:shells"}), combobox.received);
        else
            EXPECT_TRUE(combobox.received.empty());
    }
}

// The object's cells and the question take presses only beside a selected object; the object list
// takes presses and the wheel only while the property window shows; without the window or the
// move mode a press on the selected object's window goes on to the scene.
TEST_F(EditorCommandsTest, TheObjectsControlsTakeInputOnlyWhileTheyStand)
{
    const IPoint insertCell(20, 730);
    const IPoint firstRow(50, 255);
    const IPoint onTheQuestion(700, 150);
    struct Case
    {
        bool selected;
        bool window;
        bool cellTakes;
        bool listTakes;
        bool wheelMoves;
    };
    for (const Case& c : {Case{false, false, false, false, false}, Case{false, true, false, true, false},
                          Case{true, false, true, false, false}, Case{true, true, true, true, true}})
    {
        SCOPED_TRACE(std::string(c.selected ? "selected" : "nothing selected") + (c.window ? ", window" : ""));
        ISpyScene::showGeneralWindow = c.window;
        scene->selectedIndex = c.selected ? 3 : -1;
        EXPECT_EQ(c.cellTakes, scene->EditorMouseDown(insertCell));
        scene->EditorMouseUp(IPoint(-100, -100));
        // A question standing away from every other control: it takes the press (every press, while
        // it shows) only beside a selection.
        scene->questionBox->shown = true;
        scene->questionBox->box = IRect(600, 100, 200, 100);
        EXPECT_EQ(c.selected, scene->EditorMouseDown(onTheQuestion)) << "the question";
        scene->questionBox->shown = false;
        link.queued.clear();
        scene->selectedIndex = c.selected ? 3 : -1;
        EXPECT_EQ(c.listTakes, scene->EditorMouseDown(firstRow));
        scene->selectedIndex = c.selected ? 3 : -1;
        Core::GetInputSystem().SetMousePos(firstRow.x, firstRow.y);
        scene->OnMouseWheel(-1);
        EXPECT_EQ(c.wheelMoves, scene->selectedIndex != (c.selected ? 3 : -1)) << scene->selectedIndex;
    }
}

// The selected object's window follows the pointer while it shows or while the selection is
// highlighted, not in the move mode alone; the editor's update advances it only while it shows.
TEST_F(EditorCommandsTest, TheWindowFollowsThePointerAndUpdatesOnlyWhileItStands)
{
    struct Case
    {
        bool window, blick, move;
        bool follows, updates;
    };
    const Case cases[] = {{false, false, false, false, false},
                          {true, false, false, true, true},
                          {false, true, false, true, false},
                          {false, false, true, false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.window ? "window " : "") + (c.blick ? "highlight " : "") + (c.move ? "move" : ""));
        ISpyScene::showGeneralWindow = c.window;
        ISpyScene::showBlick = c.blick;
        ISpyScene::moveObjectMode = c.move;
        scene->selectedIndex = 3;
        ASSERT_TRUE(scene->editWindows[3]);
        ISpyEditWindow& window = *scene->editWindows[3];
        window.lastMouse = IPoint(-1, -1);
        scene->EditorMouseMove(IPoint(640, 90));
        EXPECT_EQ(c.follows, window.lastMouse == IPoint(640, 90)) << window.lastMouse.x << ", " << window.lastMouse.y;
        ASSERT_FALSE(window.rows.empty());
        const float blink = window.rows[0].box->GetBlinkPhase();
        scene->EditorUpdateControls(0.5f);
        EXPECT_EQ(c.updates, window.rows[0].box->GetBlinkPhase() != blink) << "the window's update";
    }
}
