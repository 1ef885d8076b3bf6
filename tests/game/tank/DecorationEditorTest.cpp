/*
 * Drives the decoration editor through the messages it receives and checks what changes in the
 * decoration. A decoration is built from a small XML text, then border, fish point and key
 * messages edit it, and getters show the result. Layer selection comes either from a direct call
 * or from the mouse position while the editor list is drawn, and key edits act on the selected
 * layer. The last test writes an edited decoration back into a file and reads the text to see what
 * was kept, replaced and reordered.
 */
#include "Core/InputSystemImpl.h"
#include "TankTestKit.h"
#include "support/FakeWindowSystem.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The base texture's 60 by 100 px set the limits for the border edits, and the smaller one dresses
// the single mesh layer.
class DecorationEditorTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        AddTexture("Tall", 60, 100);
        AddTexture("Plant", 40, 80);
    }
    // Builds a decoration whose permanent state "sway" holds one mesh layer, 2 by 3 cells, and
    // whose state "idle" refers to it. The caller's border and points go in unchanged, so a test
    // varies just the part it is about.
    static std::string Xml(const std::string& border, const std::string& points = "")
    {
        return "<Decor_Ed t='plant'><baseTex texId='Tall'/><States><PerState t='sway'><item t='mesh' "
               "texId='Plant' maxShift='4' meshW='2' meshH='3' angle='0'/></PerState><State t='idle'><sway/></State>"
               "</States><Events><Event eName='EVENT_NORMAL' eComb='idle(2)'/></Events>" +
               border + "<fPoints>" + points + "</fPoints></Decor_Ed>";
    }
    static Message Border(const char* name, const char* data) { return Message(name, data); }
};

TEST_F(DecorationEditorTest, BorderEditsStopAtTheirBounds)
{
    auto beauty = MakeBeauty(Xml("<border bottomY='10' topY='87' leftX='0' rightX='57'/>"));
    // Borders are insets from the picture's edges, so "Decrease" makes the area smaller by adding
    // 1 to the inset and "Increase" takes 1 off.
    beauty->AcceptMessage(Border("UpBorder", "Decrease"));
    EXPECT_EQ(88, beauty->GetTopY());
    beauty->AcceptMessage(Border("UpBorder", "Decrease"));
    EXPECT_EQ(88, beauty->GetTopY()) << "100 - 10 - 2";
    // The inset is already 0 and cannot go below it.
    beauty->AcceptMessage(Border("LeftBorder", "Increase"));
    EXPECT_EQ(0, beauty->GetLeftX());
    beauty->AcceptMessage(Border("LeftBorder", "Decrease"));
    EXPECT_EQ(1, beauty->GetLeftX());
    beauty->AcceptMessage(Border("LeftBorder", "Decrease"));
    EXPECT_EQ(1, beauty->GetLeftX()) << "60 - 57 - 2";
    // A word that is neither of the two known ones changes nothing.
    beauty->AcceptMessage(Border("DownBorder", "Sideways"));
    EXPECT_EQ(10, beauty->GetBottomY());
    beauty->AcceptMessage(Border("DownBorder", "Increase"));
    EXPECT_EQ(9, beauty->GetBottomY());
    beauty->AcceptMessage(Border("RightBorder", "Increase"));
    EXPECT_EQ(56, beauty->GetRightX());
}

TEST_F(DecorationEditorTest, FishPointsAreAddedUpToFiveMovedAndCheckedByIndex)
{
    auto beauty = MakeBeauty(Xml("<border/>"));
    // Removing from an empty list is accepted and leaves it empty.
    beauty->AcceptMessage(Message("RemoveFishPoint"));
    EXPECT_EQ(0, beauty->GetFishPointDescriptionsSize());
    // Seven requests against a limit of five: the last two are dropped.
    for (int i = 0; i < 7; ++i)
        beauty->AcceptMessage(Message("AddFishPoint"));
    ASSERT_EQ(5, beauty->GetFishPointDescriptionsSize());
    EXPECT_FLOAT_EQ(50.0f, beauty->GetFishPoint(0).position.y);
    EXPECT_FLOAT_EQ(20.0f, beauty->GetFishPoint(0).position.z);
    Message move("MoveFishPoint");
    // Index 4 is the last valid one of five. The shift is added to the place, so y goes from 50 to
    // 52.
    move.getVariables().setInt("index", 4);
    move.getVariables().setVector3("posShift", math::Vector3(1.0f, 2.0f, 3.0f));
    beauty->AcceptMessage(move);
    EXPECT_FLOAT_EQ(52.0f, beauty->GetFishPoint(4).position.y);
    // Capturing starts after the valid move, so the count below covers the refused messages alone.
    TestSupport::LogCapture log;
    // One past the end, then below zero, then far outside: each must be refused with a log line,
    // and no point may be touched.
    move.getVariables().setInt("index", 5);
    beauty->AcceptMessage(move);
    move.getVariables().setInt("index", -1);
    beauty->AcceptMessage(move);
    Message look("MoveLookTo");
    look.getVariables().setInt("index", 99);
    beauty->AcceptMessage(look);
    EXPECT_EQ(3u, log.Count("has no fish point"));
    beauty->AcceptMessage(Message("RemoveFishPoint"));
    EXPECT_EQ(4, beauty->GetFishPointDescriptionsSize());
}

TEST_F(DecorationEditorTest, RotationTurnsAboutTheVerticalOrTilts)
{
    const math::Vector3 x(1.0f, 0.0f, 0.0f);
    // One unit of the mouse shift turns by one degree, written here in radians.
    const float one = 3.1415927f / 180.0f;
    const math::Vector3 turned = Beauty::RotatedDirection(x, FPoint(1.0f, 0.0f));
    EXPECT_NEAR(0.0f, turned.y, 1e-5f);
    EXPECT_NEAR(std::cos(one), turned.x, 1e-5f);
    // The absolute value leaves open which way the turn goes; only its size is fixed.
    EXPECT_NEAR(std::sin(one), std::fabs(turned.z), 1e-5f);
    // A horizontal direction tilts about the fallback axis (1, 1, 0) x (1, 0, 0) = (0, 0, -1).
    const math::Vector3 tilted = Beauty::RotatedDirection(x, FPoint(0.0f, 1.0f));
    EXPECT_NEAR(0.0f, tilted.z, 1e-5f);
    EXPECT_NEAR(std::sin(one), std::fabs(tilted.y), 1e-5f);
    // A rotation must keep a unit direction at length 1, or repeated edits would slowly stretch
    // it.
    EXPECT_NEAR(1.0f, tilted.Length(), 1e-5f);
}

TEST_F(DecorationEditorTest, KeysEditTheSelectedMeshLayerOnlyInEditMode)
{
    auto beauty = MakeBeauty(Xml("<border/>"));
    BaseBeautyPtr layer = beauty->GetPermanentStates().at("sway")->front();
    // Casting to a reference throws if the layer is of another class, so the test stops here and
    // not at a later wrong value.
    auto& plant = dynamic_cast<WaterPlantBeauty&>(*layer);
    TestSupport::FakeWindowSystem keys;
    // The flag chooses what the keys change: false edits the mesh size, true moves the layer.
    beauty->SelectLayer(layer, false);
    keys.SetKeyDown(0x27, true);
    beauty->AcceptMessage(Message("KeyPress"));
    EXPECT_EQ(2, plant.GetMeshW()) << "not in edit mode";
    info->setGlobalBool("devMode", true);
    info->decorationEditMode = true;
    // The key has been held since before, and the message makes the decoration look at the key
    // state again. With both switches on, the same message now counts.
    beauty->AcceptMessage(Message("KeyPress"));
    EXPECT_EQ(3, plant.GetMeshW());
    // Three columns, the same as the new width: the mesh itself was rebuilt and not just the
    // stored number.
    EXPECT_EQ(4u, plant.GetMesh().GetCols() + 1);
    beauty->SelectLayer(layer, true);
    beauty->AcceptMessage(Message("KeyPress"));
    EXPECT_EQ(1, plant.GetLayerPosition().x);
    keys.SetKeyDown(0x27, false);
    // An empty pointer clears the selection, so the next key press has no layer to act on and the
    // position stays at 1.
    beauty->SelectLayer(BaseBeautyPtr(), true);
    keys.SetKeyDown(0x25, true);
    beauty->AcceptMessage(Message("KeyPress"));
    keys.SetKeyDown(0x25, false);
    EXPECT_EQ(1, plant.GetLayerPosition().x) << "nothing selected";
}

TEST_F(DecorationEditorTest, EditorListSelectsTheLayerUnderTheMouseAndClearsItElsewhere)
{
    auto beauty = MakeBeauty(Xml("<border/>"));
    // The fixed glyph width is what makes the positions below computable: 22 glyphs at 10 px take
    // 220 px, so the line starts at 1000 - 220 = 780.
    WidgetTest::AddFixedFont("Floraless12_green");
    // The second line (y 580): "(0, 0, 0)" and "(2, 3, 1)" then "mesh", 10 px a glyph, right-aligned
    // at 1000: the position part spans x 780..870, the mesh part 870..960.
    Core::GetInputSystem().SetMousePos(800, 582);
    // Drawing the list is also what tests the mouse against it, so the selection changes during
    // this call and not when the mouse moves.
    beauty->DrawEditorInfo();
    ASSERT_TRUE(beauty->GetSelectedLayer());
    EXPECT_EQ("mesh", beauty->GetSelectedLayer()->GetTypeName());
    Core::GetInputSystem().SetMousePos(900, 582);
    beauty->DrawEditorInfo();
    EXPECT_TRUE(beauty->GetSelectedLayer());
    Core::GetInputSystem().SetMousePos(10, 10);
    beauty->DrawEditorInfo();
    EXPECT_FALSE(beauty->GetSelectedLayer());
}

TEST_F(DecorationEditorTest, DeveloperSaveRewritesTheElementThroughATemporaryFile)
{
    TestSupport::TempDir folder;
    const std::string points =
        "<fPoint><pos x='30' y='20' z='5'/><gr x='0' y='0' z='1'/><lookTo x='1' y='2'/></fPoint>";
    // Two elements carry the decoration's name, with differently named neighbours around the
    // first, so the checks can see both the replacement and the order.
    const std::string file = "<Decorations>\n<First t='beauty'/>\n" +
                             Xml("<border bottomY='4' leftX='10' rightX='10'/>", points) + "\n<Last t='beauty'/>\n" +
                             Xml("<border/>") + "\n</Decorations>\n";
    folder.Write("ISpyDecorations.xml", file);
    auto beauty = MakeBeauty(Xml("<border bottomY='4' leftX='10' rightX='10'/>", points));
    // Changes the left inset from 10 to 11, which gives the saved text a value that the file did
    // not have before.
    beauty->AcceptMessage(Border("LeftBorder", "Decrease"));
    ASSERT_TRUE(SaveDecorationToFile(*beauty, folder.Path() + "/ISpyDecorations.xml"));
    const std::string saved = folder.Read("ISpyDecorations.xml");
    // Both elements of that name end up as one, standing where the first was, between its
    // neighbours.
    EXPECT_EQ(1u,
              [&saved]
              {
                  size_t n = 0;
                  for (size_t at = saved.find("<Decor_Ed"); at != std::string::npos;
                       at = saved.find("<Decor_Ed", at + 1))
                      ++n;
                  return n;
              }());
    EXPECT_LT(saved.find("<First"), saved.find("<Decor_Ed"));
    EXPECT_LT(saved.find("<Decor_Ed"), saved.find("<Last"));
    EXPECT_NE(std::string::npos, saved.find("leftX=\"11\""));
    // Read with leftX 10 the point stands at x 0; written back against the insets of now it is
    // 39 / 2 + 11 = 30.5, truncated to 30.
    EXPECT_NE(std::string::npos, saved.find("<pos x=\"30\" y=\"20\" z=\"5\""));
    // Permanent states come first in the output, ahead of the states that refer to them by name.
    EXPECT_LT(saved.find("<PerState t=\"sway\""), saved.find("<State t=\"idle\""));
    EXPECT_NE(std::string::npos,
              saved.find("<item t=\"mesh\" texId=\"Plant\" maxShift=\"4\" meshW=\"2\" meshH=\"3\" angle=\"0\""));

    TestSupport::LogCapture log;
    // A file that cannot be read gives false and a log line.
    EXPECT_FALSE(SaveDecorationToFile(*beauty, folder.Path() + "/Missing.xml"));
    EXPECT_TRUE(log.Contains("cannot read"));
}
} // namespace
