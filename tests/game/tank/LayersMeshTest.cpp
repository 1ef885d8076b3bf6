/*
 * Checks the layers a decoration is made of, above all the swaying mesh: how they load from XML,
 * save back, react to edit messages, move, draw and answer the mouse. Most tests build a layer
 * from a one-line item element and look at its saved text, its mesh and oscillators, or the calls
 * recorded by the fixture's device. Two go lower and drive the mesh or a single oscillator
 * directly, with inputs chosen so that the results can be worked out by hand.
 */
#include "Core/Xml.h"
#include "TankTestKit.h"
#include "game/tank/TextureMesh.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
class LayersMeshTest : public TankTest::Fixture
{
  protected:
    void SetUp() override
    {
        TankTest::Fixture::SetUp();
        // The grid points and amplitudes expected below are fractions of this 100 x 200 size.
        AddTexture("Plant", 100, 200);
    }

    BaseBeautyPtr Layer(const std::string& xml) { return BaseBeauty::Create(ParseNode(xml), "unknown "); }

    // Lets the layer write its attributes into an empty item element and prints that without line
    // breaks or indents. Tests can then compare whole strings, which also fixes the order of the
    // attributes.
    static std::string Saved(const BaseBeauty& layer)
    {
        TiXmlElement item("item");
        layer.Save(&item);
        TiXmlPrinter printer;
        printer.SetStreamPrinting();
        item.Accept(&printer);
        return printer.Str();
    }
};

TEST_F(LayersMeshTest, SavingLeavesDefaultsOut)
{
    // What the pairs show: a zero y is still written beside an x of 3, whole-number attributes
    // lose their fraction towards zero (7.9 gives 7, -12.7 gives -12), and a timeScale as near to
    // 1 as 1.005 is left out. Pauses of 5 and 10 are left out as well, while a minPause of 2.5 is
    // kept. The mesh attributes are written even when the angle is 0.
    struct Case
    {
        const char* xml;
        const char* saved;
    } cases[] = {
        {"<item t='static' texId='Plant'/>", "<item t=\"static\" texId=\"Plant\" />"},
        {"<item t='static' texId='Plant' x='3' y='0'/>", "<item t=\"static\" x=\"3\" y=\"0\" texId=\"Plant\" />"},
        {"<item t='effect' name='Bubbles'/>", "<item t=\"effect\" name=\"Bubbles\" />"},
        {"<item t='effect' name='Bubbles' minPause='5' maxPause='10'/>", "<item t=\"effect\" name=\"Bubbles\" />"},
        {"<item t='effect' name='Bubbles' minPause='2.5'/>",
         "<item t=\"effect\" name=\"Bubbles\" minPause=\"2.500000\" />"},
        {"<item t='mesh' texId='Plant' maxShift='7.9' meshW='3' meshH='10' angle='-12.7' timeScale='1.005'/>",
         "<item t=\"mesh\" texId=\"Plant\" maxShift=\"7\" meshW=\"3\" meshH=\"10\" angle=\"-12\" />"},
        {"<item t='mesh' texId='Plant' maxShift='2' meshW='1' meshH='1' angle='0' timeScale='0.5'/>",
         "<item t=\"mesh\" texId=\"Plant\" maxShift=\"2\" meshW=\"1\" meshH=\"1\" angle=\"0\" timeScale=\"0.500000\" "
         "/>"},
    };
    for (const Case& c : cases)
    {
        BaseBeautyPtr layer = Layer(c.xml);
        // Stops the test on a null layer, since the next line dereferences it.
        ASSERT_TRUE(layer) << c.xml;
        EXPECT_EQ(c.saved, Saved(*layer)) << c.xml;
    }
}

TEST_F(LayersMeshTest, MeshEditsChangeTimeScaleAngleAndSize)
{
    BaseBeautyPtr layer =
        Layer("<item t='mesh' texId='Plant' maxShift='4' meshW='3' meshH='10' angle='0' timeScale='1.005'/>");
    // A cast to a reference throws std::bad_cast if the layer is of another type, so no null check
    // is needed.
    auto& plant = dynamic_cast<WaterPlantBeauty&>(*layer);
    Message multiply("TimeScaleMultiplier");
    multiply.getVariables().setFloat("multiplier", 1.1f);
    plant.AcceptMessage(multiply);
    // 1.005 x 1.1 = 1.1055. A timeScale of 1.005 would be left out when saving, yet the layer
    // keeps it exactly: had it been rounded to 1, this would read 1.1.
    EXPECT_NE(std::string::npos, Saved(plant).find("timeScale=\"1.105500\""));
    Message turn("AngleShift");
    turn.getVariables().setFloat("shift", 15.0f);
    plant.AcceptMessage(turn);
    EXPECT_FLOAT_EQ(15.0f, plant.GetAngle());
    Message narrower("MeshResizing");
    // The message carries a change, not a new width: 3 - 5 = -2, which is raised to the minimum of
    // 1. The mesh has to follow with a single column of cells.
    narrower.getVariables().setInt("meshWidth", -5);
    plant.AcceptMessage(narrower);
    EXPECT_EQ(1, plant.GetMeshW());
    EXPECT_EQ(1u, plant.GetMesh().GetCols());
    Message taller("MeshResizing");
    // 10 + 2 = 12. This message has no meshWidth, so the width stays at 1.
    taller.getVariables().setInt("meshHeight", 2);
    plant.AcceptMessage(taller);
    EXPECT_EQ(12, plant.GetMeshH());
    // There is one oscillator for each grid point, indexed by column and then row. Points
    // outnumber cells by one each way, so 1 x 12 cells need 2 columns of 13.
    EXPECT_EQ(2u, plant.GetOscillators().size());
    EXPECT_EQ(13u, plant.GetOscillators()[0].size());
}

TEST_F(LayersMeshTest, PlantDescribesItself)
{
    BaseBeautyPtr a =
        Layer("<item t='mesh' texId='Plant' maxShift='4' meshW='3' meshH='10' angle='0' timeScale='1.331'/>");
    // The scale is shown with one decimal, so 1.331 becomes 1.3. A missing timeScale counts as 1
    // and is shown without decimals.
    EXPECT_EQ("w=3 h=10 timeScale=1.3", a->GetDescription());
    BaseBeautyPtr b = Layer("<item t='mesh' texId='Plant' maxShift='4' meshW='3' meshH='10' angle='0'/>");
    EXPECT_EQ("w=3 h=10 timeScale=1", b->GetDescription());
    EXPECT_EQ("", Layer("<item t='static' texId='Plant'/>")->GetDescription());
}

TEST_F(LayersMeshTest, MeshRestPointsAndCellCoordinates)
{
    Render::Texture* texture = Core::ResourceRegistry::Instance().GetTexture("Plant", false);
    // Two cells across 100 px and four up 200 px make every cell 50 x 50.
    TextureMesh mesh(texture, 2, 4, 1.0f, 1.0f);
    const float xs[] = {0, 50, 100};
    const float ys[] = {0, 50, 100, 150, 200};
    // Both loops include their upper bound, because 2 x 4 cells have 3 x 5 corners.
    for (unsigned i = 0; i <= 2; ++i)
        for (unsigned j = 0; j <= 4; ++j)
        {
            EXPECT_FLOAT_EQ(xs[i], mesh.GetGridPoint(i, j).x);
            EXPECT_FLOAT_EQ(ys[j], mesh.GetGridPoint(i, j).y);
            // No update has run yet, so the vertices still lie on their rest points.
            EXPECT_FLOAT_EQ(ys[j], mesh.Vertex(i, j).y);
        }
    // Column 1 of 2 spans 1/2 to 2/2 of the texture, row 2 of 4 spans 2/4 to 3/4.
    const FRect uv = mesh.CellUv(1, 2);
    EXPECT_FLOAT_EQ(0.5f, uv.xStart);
    EXPECT_FLOAT_EQ(1.0f, uv.xEnd);
    EXPECT_FLOAT_EQ(0.5f, uv.yStart);
    EXPECT_FLOAT_EQ(0.75f, uv.yEnd);

    device.ClearRecord();
    TextureMesh single(texture, 1, 1, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(100.0f, single.Vertex(1, 1).x);
    EXPECT_FLOAT_EQ(200.0f, single.Vertex(1, 1).y);
    single.Draw();
    EXPECT_EQ(1u, device.Draws().size());
}

TEST_F(LayersMeshTest, OscillatorRunsRoundItsCircle)
{
    // The range holds two bounds for the amplitude and two for the speed. Equal bounds leave no
    // room for chance: amplitude 10 and a quarter turn a second.
    SwayOscillator sway(SwayOscillator::Range{10.0f, 10.0f, 1.5707964f, 1.5707964f});
    EXPECT_FLOAT_EQ(10.0f, sway.GetAmplitude());
    sway.SetPhase(0.0f);
    EXPECT_NEAR(0.0f, sway.GetOffsetX(), 1e-5f);
    EXPECT_NEAR(10.0f, sway.GetOffsetY(), 1e-5f);
    // The offset is (-sin, cos) of the phase times the amplitude. One second takes the phase from
    // 0 to pi / 2, and so the offset from (0, 10) to (-10, 0).
    sway.Update(1.0f);
    EXPECT_NEAR(-10.0f, sway.GetOffsetX(), 1e-4f);
    EXPECT_NEAR(0.0f, sway.GetOffsetY(), 1e-4f);

    // The phase wraps only after it has passed 2 pi; that update's offset uses the unwrapped phase.
    sway.SetPhase(6.0f);
    // Half a second adds 0.785, giving 6.785. Less 2 pi that leaves a phase of about 0.502, and
    // the x offset is about -4.81.
    sway.Update(0.5f);
    EXPECT_NEAR(6.0f + 0.78539819f - 6.2831855f, sway.GetPhase(), 1e-5f);
    EXPECT_NEAR(-std::sin(6.78539819f) * 10.0f, sway.GetOffsetX(), 1e-4f);

    SwayOscillator still(SwayOscillator::Range{5.0f, 5.0f, 0.0f, 0.0f});
    // The phase is not set here, so the offsets are compared with their own starting values.
    const float x = still.GetOffsetX(), y = still.GetOffsetY();
    for (int i = 0; i < 10; ++i)
        still.Update(0.3f);
    EXPECT_FLOAT_EQ(x, still.GetOffsetX());
    EXPECT_FLOAT_EQ(y, still.GetOffsetY());
}

TEST_F(LayersMeshTest, BottomRowStaysWhileUpperRowsSway)
{
    BaseBeautyPtr layer = Layer("<item t='mesh' texId='Plant' maxShift='20' meshW='2' meshH='4' angle='0'/>");
    auto& plant = dynamic_cast<WaterPlantBeauty&>(*layer);
    for (int frame = 0; frame < 10; ++frame)
    {
        plant.Update(0.25f);
        for (unsigned i = 0; i <= 2; ++i)
        {
            EXPECT_FLOAT_EQ(plant.GetMesh().GetGridPoint(i, 0).x, plant.GetMesh().Vertex(i, 0).x);
            EXPECT_FLOAT_EQ(0.0f, plant.GetMesh().Vertex(i, 0).y);
            // The distance from the rest point is the sway alone. The bounds are 20 and 20 x 0.3 =
            // 6, with a little room for float rounding.
            const FPoint top = plant.GetMesh().Vertex(i, 4) - plant.GetMesh().GetGridPoint(i, 4);
            EXPECT_LE(std::fabs(top.x), 20.0001f);
            EXPECT_LE(std::fabs(top.y), 6.0001f) << "vertical sway is flattened to 0.3";
        }
    }
    // Row 4 lies at the full height, so it gets sqrt(200 / 200) x 20 = 20. By the same rule the
    // row at height 0 gets no amplitude, which is why the foot stands still.
    EXPECT_FLOAT_EQ(20.0f, plant.GetOscillators()[1][4].GetAmplitude());
    EXPECT_FLOAT_EQ(10.0f, plant.GetOscillators()[1][1].GetAmplitude()) << "sqrt(50 / 200) x 20";
}

TEST_F(LayersMeshTest, MeshAtTheOriginDrawsWithoutMatricesAndTurnedMeshUsesThem)
{
    BaseBeautyPtr still = Layer("<item t='mesh' texId='Plant' maxShift='2' meshW='1' meshH='1' angle='0'/>");
    device.ClearRecord();
    still->Draw();
    for (const std::string& name : device.CallNames())
        EXPECT_TRUE(name != "PushMatrix" && name != "Translate" && name != "Rotate") << name;
    // Both an angle and a position are set here, so the mesh can no longer be drawn in place.
    // PopMatrix is looked for as well, since a matrix left on the stack would move whatever is
    // drawn next.
    BaseBeautyPtr turned = Layer("<item t='mesh' texId='Plant' maxShift='2' meshW='1' meshH='1' angle='30' x='4'/>");
    device.ClearRecord();
    turned->Draw();
    const std::vector<std::string> names = device.CallNames();
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "Rotate"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "PopMatrix"));
}

TEST_F(LayersMeshTest, HitTestOfAPlantIgnoresTheSway)
{
    AddTexture("Half", 40, 40, true);
    BaseBeautyPtr layer = Layer("<item t='mesh' texId='Half' maxShift='30' meshW='1' meshH='1' angle='45' x='10'/>");
    // Less the layer's x of 10, the three points lie 5, 25 and 45 px across the 40 px picture. The
    // first is inside the picture and still misses, so its bounds alone do not decide. The last is
    // 5 px past the edge, within reach of a sway of 30, and must miss too.
    EXPECT_FALSE(layer->IsMouseOver(IPoint(15, 20)));
    EXPECT_TRUE(layer->IsMouseOver(IPoint(35, 20)));
    EXPECT_FALSE(layer->IsMouseOver(IPoint(55, 20)));
}
} // namespace
