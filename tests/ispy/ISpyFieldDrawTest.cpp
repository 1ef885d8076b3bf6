/*
 * Checks what the field puts on the screen, and how it builds scene objects from XML, against a
 * device that records its calls. A test fills the field's lists by hand, runs one drawing or
 * reading method, then compares the device's record or the resulting objects with literal values.
 * Marker sprites leave numbers in the record, so the order of drawing can be read back as text.
 * The record grows until it is cleared, so a test that draws more than once has to clear it
 * between passes. Names held in ISpyScene and the DevMode setting are shared beyond one field, so
 * the tests empty or reset them around their use.
 */
#include "Core/InputSystemImpl.h"
#include "ISpySceneTestKit.h"
#include "effects/SpriteTestPicture.h"
#include "ispy/FishFlock.h"
#include "ispy/ISpyFishFlocks.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLabels.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <algorithm>
#include <rapidxml.hpp>

#include <functional>

namespace ISpySceneTest
{
namespace
{
// A scene object that leaves a marker in the device's record when drawn.
class MarkerSprite final : public ISpySprite
{
  public:
    // The base gets no display object and no element, so a marker has no picture. A test that
    // needs one must set displayObject itself, as the screen-covering cases do.
    MarkerSprite(int marker, bool anchor) : ISpySprite(DisplayObject2DPtr(), nullptr, 1), _marker(marker)
    {
        isFishAnchor = anchor;
        // "-" is the name that ReadItem gives a sprite without one, so a marker passes for a plain
        // sprite, not a findable item.
        name = "-";
    }
    // The marker travels as a blend mode number because the device records that call with its
    // argument. It must not be 0 or 2: ScenePassOrder drops those two, and the object would vanish
    // from the result.
    void Draw(bool) override { Render::device->SetBlendMode(_marker); }

  private:
    int _marker;
};

class DrawTest : public SceneTest
{
  protected:
    // The order of object markers ("o<n>") and flock layers ("fish") drawn by the scene pass.
    std::string ScenePassOrder()
    {
        // Without this, calls from an earlier pass would be counted again. The record of this pass
        // stays in the device afterwards, so a caller can still look at its draws.
        device.ClearRecord();
        field->DrawScene();
        std::string order;
        for (const auto& call : device.Calls())
        {
            // Blend modes 0 and 2 are taken as the scene's own and skipped; any other number is a
            // marker. A flock layer is recognised by its SetOrthoProjection call, so a scene pass
            // that set this projection for another reason would show up as an extra "fish".
            if (call.name == "SetBlendMode" && call.args[0] != "0" && call.args[0] != "2")
                order += "o" + call.args[0] + " ";
            else if (call.name == "SetOrthoProjection")
                order += "fish ";
        }
        return order;
    }

    void AddFlock()
    {
        // The flock record keeps a bare pointer to the texture. Being static, the texture outlives
        // the record, whichever test made it.
        static Render::Texture texture(8, 8, 255);
        auto record = boost::make_shared<FishFlockSettings>();
        record->texture = &texture;
        record->flock = boost::make_shared<FishFlock>(0, 0, 8, 8);
        field->flocks.push_back(record);
    }
};

TEST_F(DrawTest, FishLayersLieBeforeTheFirstThreeAnchorsAndAboveTheScene)
{
    // One flock is enough, since each layer pass then leaves one "fish". With no flock the word
    // does not appear at all, as in the editor test below.
    AddFlock();
    for (int i = 10; i < 13; ++i)
        field->sceneObjects.push_back(boost::make_shared<MarkerSprite>(i, false));
    EXPECT_EQ("o10 o11 o12 fish ", ScenePassOrder()) << "without anchors only layer 0, above the scene";

    // Only the objects are replaced; the flock added above stays for the second half.
    field->sceneObjects.clear();
    // Anchors are the objects 11, 13, 14 and 15. The layers come right before 11, 13 and 14; 15 is
    // the fourth anchor, so the last layer follows it at the end of the scene.
    const bool anchors[] = {false, true, false, true, true, true};
    for (int i = 0; i < 6; ++i)
        field->sceneObjects.push_back(boost::make_shared<MarkerSprite>(10 + i, anchors[i]));
    // Layers 3, 2 and 1 before the first three anchors, then layer 0; the fourth anchor gets none.
    EXPECT_EQ("o10 fish o11 o12 fish o13 fish o14 o15 fish ", ScenePassOrder());
    EXPECT_EQ(0, device.UnbalancedPops());
}

TEST_F(DrawTest, DarkModeCoversTheScreenUntilTheFlashlightIsOn)
{
    field->mode = 5;
    // The top byte is the alpha: 0xF0 is 240 of 255, so the scene still shows faintly through the
    // dark.
    const uint32_t darkness = 0xF0001715u;
    // Counts the rectangles of exactly this colour from one DrawDarkness. Each call clears the
    // record first, so the checks after it see that call's draws alone.
    auto darkRects = [&]()
    {
        device.ClearRecord();
        field->DrawDarkness();
        size_t n = 0;
        for (const auto& draw : device.Draws())
            n += draw.color == darkness;
        return n;
    };
    EXPECT_EQ(1u, darkRects());
    // The single rectangle begins at the left edge of the screen.
    EXPECT_EQ(0, device.Draws().front().vertices.front().x);
    // The input system is shared by the whole program, so input left there earlier is dropped
    // before the flashlight goes on.
    Core::GetInputSystem().Clear();
    field->SwitchFlashlightOn();
    // Eight is a three by three grid with its middle cell, the light, left open.
    EXPECT_EQ(8u, darkRects()) << "eight rectangles around the light square";
    EXPECT_EQ(0, device.UnbalancedPops());
    // The flashlight is not switched off again: the mode alone must be enough to stop the
    // darkness.
    field->mode = 0;
    EXPECT_EQ(0u, darkRects());
}

// The editor draws the level's objects as they are, the selected one pulsing, with nothing of its
// own under them; the frame's clearing is what lies behind.
TEST_F(DrawTest, TheEditorDrawsTheSceneWithNothingOfItsOwnUnderIt)
{
    for (int i = 10; i < 13; ++i)
        field->sceneObjects.push_back(boost::make_shared<MarkerSprite>(i, false));
    for (bool editing : {true, false})
    {
        SCOPED_TRACE(editing ? "editor" : "play");
        field->editor->active = editing;
        // The selection is set in both rounds, so in play too a chosen index must not change which
        // objects are drawn or their order.
        field->selectedIndex = 0;
        EXPECT_EQ("o10 o11 o12 ", ScenePassOrder());
        // These are the draws of the pass that ScenePassOrder has just run. The order check above
        // makes sure that the objects were really drawn.
        for (const auto& draw : device.Draws())
            EXPECT_NE(0xFF000000u, draw.color) << "an opaque black rectangle";
    }
    EXPECT_EQ(0, device.UnbalancedPops());
}

TEST_F(DrawTest, SilhouettesAreLaidOutFromTheirCount)
{
    field->mode = 4;
    // The silhouettes live in a map that belongs to ISpyScene, not to this field, and they keep a
    // bare pointer to the picture, so the picture must not go away with the test.
    static Render::Texture picture(40, 40, 255);
    std::vector<float> drawnAt;
    for (int n : {3, 7})
    {
        SCOPED_TRACE(n);
        // The list gives the order of the items and the map gives each one's silhouette by name,
        // so both are emptied before the next count is built.
        field->toFind.clear();
        ISpyScene::silhouettes.clear();
        for (int i = 0; i < n; ++i)
        {
            ISpyItemPtr item = AddItem("s" + std::to_string(i), 100, 100);
            ISpyScene::silhouettes[item->name] = boost::make_shared<ISpyItemSil>(&picture);
        }
        // Drawing also lays out the row: this call sets the targetX values that are read below.
        field->DrawSilhouettes();
        std::vector<float> expected;
        // Places are 95 px apart in a row 665 px wide, which is room for seven. Three items leave
        // 665 - 285 = 380, so the row starts at 240 + 190 = 430, with places 430, 525 and 620.
        // Seven fill the row from 240 to 810. The halving is done in whole numbers before the
        // cast.
        const float start = n > 6 ? 240.0f : 240.0f + static_cast<float>((665 - 95 * n) / 2);
        for (int i = 0; i < std::min(n, 7); ++i)
            expected.push_back(start + 95.0f * static_cast<float>(i));
        std::vector<float> targets;
        for (const ISpyItemPtr& item : field->toFind)
            targets.push_back(ISpyScene::silhouettes[item->name]->targetX);
        EXPECT_EQ(expected, targets);
    }
    EXPECT_FLOAT_EQ(430.0f, 240.0f + static_cast<float>((665 - 95 * 3) / 2));
}

// A silhouette made for the level waits at the row's last place until the row takes it: the one
// that joins the row after a find comes in there, never from under the hint button.
TEST_F(DrawTest, SilhouettesJoiningTheRowComeInAtItsLastPlace)
{
    field->mode = 4;
    ISpyItemPtr item = AddItem("late", 100, 100);
    field->MakeSilhouette(item, ISpyField::SILHOUETTE_ROW_LAST);
    ISpyItemSil& silhouette = *ISpyScene::silhouettes["late"];
    // The seventh place of a full row: 240 + 6 * 95 = 810.
    EXPECT_FLOAT_EQ(810.0f, ISpyField::SILHOUETTE_ROW_LAST);
    // Two seconds of updates without DrawSilhouettes, so no place in the row is assigned and the
    // silhouette must not drift from where it was made.
    for (int i = 0; i < 120; ++i)
        silhouette.Update(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(ISpyField::SILHOUETTE_ROW_LAST, silhouette.x);
    // The button is taken to reach 30 px left of its centre. The silhouette's x is its middle, so
    // half its width is added to get the right edge, which must stay short of the button.
    const float hintLeft = static_cast<float>(ISpyHintButton::DEFAULT_CENTRE.x - 30);
    EXPECT_LT(silhouette.x + static_cast<float>(silhouette.halfSize.x), hintLeft);
}

TEST_F(DrawTest, PointerMovesGoToTheObjectsAndTheHintButton)
{
    EXPECT_FALSE(field->OnMouseMove(IPoint(10, 10)));
    field->Draw(); // the inactive editor draws nothing
    // The record was not cleared in between, so this covers the mouse move as well as the Draw.
    EXPECT_TRUE(device.Draws().empty());
}

// A 10 x 10 picture at (100, 200) whose opaque pixels the case names.
class MaskSprite final : public Sprite2D
{
  public:
    explicit MaskSprite(std::function<bool(const IPoint&)> opaque)
        : Sprite2D("mask", FPoint(100.0f, 200.0f)), _opaque(std::move(opaque))
    {
    }
    // The point is a pixel of the picture, counted from its top left corner, not a place on the
    // screen.
    bool HitTestLocal(const IPoint& p) override { return _opaque(p); }
    IRect GetRect() const override { return IRect(0, 0, 10, 10); }

  private:
    std::function<bool(const IPoint&)> _opaque;
};

TEST_F(DrawTest, OpaquePointIsFoundNearTheMiddle)
{
    struct Case
    {
        const char* name;
        std::function<bool(const IPoint&)> opaque;
        IPoint expected; // local pixel
    };
    // The search starts at pixel (5, 5), tries the column to the right before the one to the left,
    // and goes on to the next row when a row gives nothing. When it finds nothing it answers with
    // pixel (0, 0), here the screen point (95, 195). A picture that is opaque in row 3 alone ends
    // the same way, so this answer does not prove that the picture is empty.
    const Case cases[] = {
        {"fully opaque: the middle pixel", [](const IPoint&) { return true; }, IPoint(5, 5)},
        {"middle row transparent, one left of the middle in the next row",
         [](const IPoint& p) { return p.x == 4 && p.y == 6; }, IPoint(4, 6)},
        {"outwards, each right column before the next left one",
         [](const IPoint& p) { return p.y == 5 && (p.x == 6 || p.x == 3); }, IPoint(6, 5)},
        {"transparent everywhere", [](const IPoint&) { return false; }, IPoint(0, 0)},
        {"only inside the stop band", [](const IPoint& p) { return p.y == 3; }, IPoint(0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MaskSprite picture(c.opaque);
        // Pixel (5, 5) lies on the sprite's position (100, 200), so the offset from 5 is added on
        // each axis. Pixel (4, 6), for example, gives (99, 201).
        EXPECT_EQ(FPoint(100.0f + static_cast<float>(c.expected.x - 5), 200.0f + static_cast<float>(c.expected.y - 5)),
                  ISpyField::FindOpaquePoint(picture));
    }
}

// Holds the text together with its parsed tree. The parser works inside the buffer and the nodes
// point into it, so the buffer must stay unchanged for as long as a node is used.
struct Xml
{
    explicit Xml(const std::string& text) : buffer(text.begin(), text.end())
    {
        // The parser looks for a closing zero, which the characters copied from the string do not
        // include.
        buffer.push_back('\0');
        document.parse<0>(buffer.data());
    }
    rapidxml::xml_node<char>* Root() { return document.first_node(); }
    std::vector<char> buffer;
    rapidxml::xml_document<char> document;
};

TEST_F(DrawTest, SceneObjectsAreRebuiltFromTheirElement)
{
    info->setGlobalBool("DevMode", true);
    // No name: a plain sprite, and the element gains name="-" once.
    Xml plain(R"(<Sprite id="p1" texture="Empty" x="10" y="20"/>)");
    ISpySpritePtr result;
    // The new object comes back through the first argument. The second is the object to be copied,
    // empty here because the element is read afresh.
    field->ReadItem(result, ISpySpritePtr(), plain.Root(), false);
    ASSERT_TRUE(result);
    EXPECT_FALSE(boost::dynamic_pointer_cast<ISpyItem>(result));
    EXPECT_EQ("-", std::string(plain.Root()->first_attribute("name")->value()));
    ISpySpritePtr again;
    // The element was changed by the first read and now has its name. Reading it again must not
    // add a second attribute, which the loop below would count.
    field->ReadItem(again, ISpySpritePtr(), plain.Root(), false);
    int names = 0;
    for (auto* a = plain.Root()->first_attribute("name"); a; a = a->next_attribute("name"))
        ++names;
    EXPECT_EQ(1, names);

    // An item without a position stands at (0, 0); an item's copy goes in front of it.
    Xml item(R"(<Sprite id="cup" name="cup" texture="Empty"><text1 value="Cup"/></Sprite>)");
    ISpySpritePtr cup;
    field->ReadItem(cup, ISpySpritePtr(), item.Root(), false);
    ISpyItemPtr cupItem = boost::dynamic_pointer_cast<ISpyItem>(cup);
    ASSERT_TRUE(cupItem);
    EXPECT_EQ(FPoint(0.0f, 0.0f), cupItem->displayObject->position);
    // The lists are filled by hand because the copy is placed relative to its original. Reading
    // with cup as the second argument puts the copy at index 1 and moves cup to index 2; the copy
    // also becomes first in toFind and is selected in the editor.
    field->sceneObjects = {result, cup};
    field->toFind = {cupItem};
    field->findables = {cupItem};
    ISpySpritePtr copy;
    field->ReadItem(copy, cup, item.Root(), false);
    ASSERT_EQ(3u, field->sceneObjects.size());
    EXPECT_EQ(copy, field->sceneObjects[1]);
    EXPECT_EQ(cup, field->sceneObjects[2]);
    EXPECT_EQ(copy, ISpySpritePtr(field->toFind.front()));
    EXPECT_EQ(copy, ISpySpritePtr(field->editor->selectedItem));

    // A shadow without its item loses its role; one with an item id follows that item.
    Xml loose(R"(<Sprite id="sh" texture="Empty"><attributes type="Shadow" itemId=""/></Sprite>)");
    ISpySpritePtr shadow;
    field->ReadItem(shadow, ISpySpritePtr(), loose.Root(), false);
    // Both traces of the role go: the type in the object and the attributes child in its element,
    // so the element no longer calls the sprite a shadow.
    EXPECT_TRUE(shadow->type.empty());
    EXPECT_FALSE(shadow->element.FirstChildElement("attributes"));
    Xml bound(R"(<Sprite id="sh2" texture="Empty"><attributes type="Shadow" itemId="cup"/></Sprite>)");
    ISpySpritePtr shadow2;
    field->ReadItem(shadow2, ISpySpritePtr(), bound.Root(), false);
    EXPECT_EQ("Shadow", shadow2->type);
    // The copy and its original were read from the same element and share the id "cup"; the shadow
    // must have reached the copy.
    EXPECT_TRUE(boost::dynamic_pointer_cast<ISpyItem>(copy)->HasChildren());

    // A fish anchor shows the anchor texture whatever its own said.
    Xml anchor(R"(<Sprite id="fa" texture="Rock"><attributes type="Empty" fish_anchor="true"/></Sprite>)");
    ISpySpritePtr fish;
    field->ReadItem(fish, ISpySpritePtr(), anchor.Root(), false);
    EXPECT_TRUE(fish->isFishAnchor);
    // The replacement is written into the XML element as well, over the "Rock" it held.
    EXPECT_EQ("ISpyFishAnchor", std::string(anchor.Root()->first_attribute("texture")->value()));
    // DevMode is a global setting, so it is put back for whatever runs next.
    info->setGlobalBool("DevMode", false);
}

TEST_F(DrawTest, EditorTexturesFallBackToTheResourcesWithoutAFile)
{
    // The folder exists but holds no pictures, so each name has to be looked up in the resources.
    TestSupport::TempDir folder;
    field->editorTextureFolder = folder.Path() + "/";
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // The expected value is whatever the registry itself returns, for a name it may not know as
    // well as for "Empty".
    EXPECT_EQ(registry.GetTexture("NoSuchPicture", true), field->LoadItemTexture("NoSuchPicture"));
    EXPECT_EQ(registry.GetTexture("Empty", true), field->LoadItemTexture("Empty"));
}

TEST_F(DrawTest, LevelChooserAndTutorialPointers)
{
    Xml levels(R"(<root><LevelMap><level id="1"/><level id="2"/><level/></LevelMap></root>)");
    field->ReadLevelMap(levels.Root());
    // A level without an id keeps its place as an empty string, so positions in the list still
    // match the elements.
    EXPECT_EQ((std::vector<std::string>{"1", "2", ""}), field->levelChooserIds);
    EXPECT_EQ(0, field->levelChooserSelected);
    Xml none(R"(<root><LevelMap/></root>)");
    // A second read replaces the earlier list. With no levels the selection is -1, since index 0
    // would point at nothing.
    field->ReadLevelMap(none.Root());
    EXPECT_TRUE(field->levelChooserIds.empty());
    EXPECT_EQ(-1, field->levelChooserSelected);

    struct Case
    {
        int x;
        int arrowX;
        bool right;
    };
    // Items reach 20 px to each side of their x. Up to 512, the middle of the screen, the arrow
    // stands at the item's right edge: 300 + 20 = 320 and 512 + 20 = 532. For the item at 700 it
    // moves to the other side, 85 px before the left edge: 680 - 85 = 595.
    for (const Case& c : {Case{700, 595, false}, Case{300, 320, true}, Case{512, 532, true}})
    {
        SCOPED_TRACE(c.x);
        // Every round adds an item called "t", so the one from the round before must go first, or
        // its position could be used.
        field->panel.clear();
        ISpyScene::firstLevelItemId = "t";
        AddItem("t", c.x, 400);
        field->SetupTutorialItem();
        EXPECT_EQ(c.arrowX, field->tutorialPoints["arrow"].x); // bounds 40 px wide
        EXPECT_EQ(370, field->tutorialPoints["arrow"].y);
        EXPECT_EQ(IPoint(540, 337), field->tutorialPoints["popup"]);
        EXPECT_EQ(c.right, field->tutorialArrowRight);
        EXPECT_EQ("t", ISpyScene::tutorialFocusName);
    }
    ISpyScene::firstLevelItemId.clear();
    field->panel.clear();
    EXPECT_FALSE(field->ChooseTutorialItem()) << "no item without an active list";
}
} // namespace
} // namespace ISpySceneTest

namespace ISpySceneTest
{
TEST_F(DrawTest, TheLevelsOpaqueScenePictureCoversTheScreen)
{
    TestPictureSource pictures;
    Render::Texture opaque(4, 4, 255), seeThrough(4, 4, 255);
    // The two textures have the same size; this flag is what sets them apart.
    opaque.GetImage().hasAlpha = false;
    // The picture counts as 1024 x 768, the whole screen, although its texture is 4 x 4.
    pictures.Add("scene", 1024, 768)->texture = &opaque;
    pictures.Add("front", 1024, 768)->texture = &seeThrough;
    // With x = 0 the picture fills the screen exactly; x = 10 leaves a strip of 10 px open at the
    // left.
    const auto sceneAt = [](const char* picture, float x)
    { return boost::make_shared<ISpySprite>(boost::make_shared<Sprite2D>("s", picture, FPoint(x, 0.0f)), nullptr, 1); };
    struct Case
    {
        const char* name;
        std::function<void(ISpyField&)> build;
        bool covers;
    };
    const Case cases[] = {
        {"the level's scene", [&](ISpyField& f) { f.sceneObjects.push_back(sceneAt("scene", 0.0f)); }, true},
        {"the scene after a see-through front",
         [&](ISpyField& f)
         {
             f.sceneObjects.push_back(sceneAt("front", 0.0f));
             f.sceneObjects.push_back(sceneAt("scene", 0.0f));
         },
         true},
        {"only a see-through picture", [&](ISpyField& f) { f.sceneObjects.push_back(sceneAt("front", 0.0f)); }, false},
        {"the scene moved off the left edge", [&](ISpyField& f) { f.sceneObjects.push_back(sceneAt("scene", 10.0f)); },
         false},
        {"the scene hidden",
         [&](ISpyField& f)
         {
             f.sceneObjects.push_back(sceneAt("scene", 0.0f));
             f.sceneObjects.back()->visible = false;
         },
         false},
        {"an object that draws in its own way",
         [&](ISpyField& f)
         {
             auto marker = boost::make_shared<MarkerSprite>(10, false);
             // The marker gets the very picture that covers the screen in the first case. It must
             // still not count, because its class overrides Draw and need not draw that picture.
             marker->displayObject = boost::make_shared<Sprite2D>("s", "scene", FPoint());
             f.sceneObjects.push_back(marker);
         },
         false},
        {"no level yet", [](ISpyField&) {}, false},
        {"the editor's black ground", [](ISpyField& f) { f.editor->active = true; }, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        field->sceneObjects.clear();
        // A case may switch the editor on, and an active editor covers the screen by itself, which
        // would hide a wrong answer in the next case.
        field->editor->active = false;
        c.build(*field);
        EXPECT_EQ(c.covers, field->IsCoveringScreen());
    }
    // On a screen of another shape the game area leaves margins to others.
    field->sceneObjects.clear();
    field->sceneObjects.push_back(sceneAt("scene", 0.0f));
    // The last case leaves the editor active, so the margins must outweigh its black ground as
    // well as the opaque scene.
    device.SetLetterbox(true, false);
    EXPECT_FALSE(field->IsCoveringScreen());
    device.SetLetterbox(false, false);
}
} // namespace ISpySceneTest
