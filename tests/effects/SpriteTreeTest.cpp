/*
 * Checks sprite loading, drawing and updating against an XML fixture, then the grid distortion
 * effects, then when a sprite reports an opaque rectangle. The test fixtures point the global
 * Render::device at a recording device in SetUp and reset it to null in TearDown, so sprites and
 * grids are built between those two calls. Distortion tests share one path: make a grid, parse one
 * XML element, construct the effect over both, feed it mouse points and time steps, then read the
 * moved points or colours back from the grid. Time advances only through the values passed to
 * Update, which keeps the expected numbers computable by hand.
 */
#include "effects/SpriteTree.h"

#include "Core/Xml.h"
#include "SpriteTestPicture.h"
#include "effects/DistortionEffect.h"
#include "effects/MouseDistortionEffect.h"
#include "effects/PlantDistortion.h"
#include "platform/Random.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"
#include "support/TempDir.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
// The background fixture read with its presets, as the tank background reader fills them.
class SpriteTreeTest : public ::testing::Test
{
  protected:
    // The order matters: the device and the named pictures must be in place before sprites are
    // read, and the presets must be registered before the tree that refers to them. A failed
    // ASSERT here ends SetUp and gtest then skips the test body, so tests may use root without
    // checking it.
    void SetUp() override
    {
        Render::device = &device;
        // A fixed seed makes random draws repeat from run to run.
        Platform::SeedRandom(5);
        pictures.Add("sand", 200, 100);
        pictures.Add("disc", 100, 50);
        pictures.Add("sea", 120, 60);
        pictures.Add("weed", 8, 8);
        ASSERT_TRUE(doc.LoadFile(TestSupport::FixturePath("effects/sprites/Background.xml").c_str()));
        const TiXmlElement* presets = doc.RootElement()->FirstChildElement("Presets");
        for (const TiXmlElement* e = presets->FirstChildElement(); e; e = e->NextSiblingElement())
        {
            // The tag name decides the registry: "Sprite" elements become sprite presets, and
            // whatever else stands under "Presets" is handed over as an effect preset.
            if (e->ValueStr() == "Sprite")
                loader.AddSpritePreset(e);
            else
                loader.AddEffectPreset(e);
        }
        root = loader.ReadSpriteTree(doc.RootElement()->FirstChildElement("Sprite"));
        ASSERT_TRUE(root);
    }
    // Runs before the fixture's members are destroyed, so root and its sprites are released while
    // Render::device is already null.
    void TearDown() override { Render::device = nullptr; }

    // Looks at the direct children of root and stops at the first one with the name. Null means
    // either that no child has the name or that the child is not a T, so asking for Sprite2D_Eff
    // also tests the node's type.
    template <class T = Sprite2D> boost::shared_ptr<T> Child(const std::string& name) const
    {
        for (const DisplayObject2DPtr& c : root->GetChildren())
            if (c->GetName() == name)
                return boost::dynamic_pointer_cast<T>(c);
        return boost::shared_ptr<T>();
    }

    // Members are destroyed in reverse order: the tree goes first, then the loader and document,
    // then the picture source, which uninstalls its callbacks, and the device last.
    TestSupport::RecordingRenderDevice device;
    TestPictureSource pictures;
    Xml::TiXmlDocument doc;
    SpriteLoader loader;
    Sprite2DPtr root;
};

// Checks the node kind picked for a sprite from its XML. A plain sprite reports 1 and one that can
// carry effects reports 2.
TEST_F(SpriteTreeTest, NodeKindsFollowTheirChildren)
{
    struct Case
    {
        const char* name;
        int kind;
    };
    const Case cases[] = {{"sun", 1}, {"wave", 2}, {"lamp", 2}, {"bare", 2}, {"shadow", 1}, {"waves", 2}, {"moving", 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Stops the test on a missing child, since the next check dereferences the result.
        ASSERT_TRUE(Child(c.name));
        EXPECT_EQ(c.kind, Child(c.name)->GetKind());
    }
    EXPECT_TRUE(Child("moving")->IsAnimation());
    // The nameless sprite is dropped: 12 children are read, 11 are kept.
    EXPECT_EQ(11u, root->GetChildren().size());
}

// Covers how attributes are resolved while reading, and which of the sprite's own fields Draw
// changes afterwards.
TEST_F(SpriteTreeTest, AttributesPresetsAlignAndAffectors)
{
    // "scale" 2 wins over "scaleX" 3; the preset is used whole.
    boost::shared_ptr<Sprite2D> weed = Child("weed");
    ASSERT_TRUE(weed);
    EXPECT_EQ(2.0f, weed->scaleX);
    EXPECT_EQ(2.0f, weed->scaleY);
    EXPECT_EQ(FPoint(5, 6), weed->position);
    // A sprite with its own name is read as written, its "preset" ignored.
    EXPECT_EQ("disc", Child("own")->GetTextureName());

    boost::shared_ptr<Sprite2D> halo = Child("halo");
    EXPECT_EQ(FPoint(60, 25), halo->offset); // centre of 100 x 50 plus offset_x 10
    EXPECT_EQ(1, halo->normalBlending);       // "ADD" is not "add"
    EXPECT_EQ(Color(255, 128, 0, 255), halo->color);
    // Compares pointers: the affector must be the very "sun" node of this tree, not a copy of it.
    EXPECT_EQ(Child("sun"), boost::dynamic_pointer_cast<Sprite2D>(halo->GetAffector()));
    halo->Draw();
    EXPECT_EQ(0.5f, halo->alpha);

    // A named affector nobody registered is reported and drawn without.
    boost::shared_ptr<Sprite2D> lost = Child("unknownAffector");
    // The two getters disagree on purpose: the sprite remembers that an affector was asked for,
    // while the pointer stays null because none was found. Code using the affector has to test the
    // pointer.
    EXPECT_TRUE(lost->HasAffector());
    EXPECT_FALSE(lost->GetAffector());
    lost->Draw();
    EXPECT_EQ(1.0f, lost->scaleX);

    // "Effects" without effects: drawn with alpha 1, rotation 0 and scale 1.
    boost::shared_ptr<Sprite2D_Eff> bare = Child<Sprite2D_Eff>("bare");
    // Read before Draw, because Draw overwrites the sprite's own scale: 3 from the XML here, 1
    // afterwards.
    EXPECT_EQ(3.0f, bare->scaleX);
    bare->Draw();
    EXPECT_EQ(1.0f, bare->alpha);
    EXPECT_EQ(0.0f, bare->GetRotation());
    EXPECT_EQ(1.0f, bare->scaleX);
}

// Walks through three sprites: "wave" with linked distortions, "lamp" with an unlinked one, and
// "waves", whose effects are added later. The blink alpha is checked before the first Update
// because that call moves the effects on.
TEST_F(SpriteTreeTest, EffectsAreTakenInTheirFixedOrderAndLinkedByType)
{
    boost::shared_ptr<Sprite2D_Eff> wave = Child<Sprite2D_Eff>("wave");
    ASSERT_TRUE(wave);
    // Both "DistortionAnim" elements become effects; the grid has the first one's size.
    ASSERT_EQ(2u, wave->GetDistortions().size());
    EXPECT_EQ(6, wave->GetDistortion()->columns);
    EXPECT_EQ(3, wave->GetDistortion()->rows);
    // Lenta came after the distortions in the fixed order: they are linked to it.
    ASSERT_TRUE(wave->GetDistortionMouse());
    EXPECT_TRUE(wave->GetDistortionMouse()->IsLinkTarget());
    EXPECT_TRUE(wave->GetDistortions()[0]->IsLinked());
    // Only the first "AlphaAnim" counts (blink: alpha 0 before the first update).
    EXPECT_EQ(0.0f, wave->GetEffectAlpha());
    // A "ScaleAnim" whose preset is a "RotationAnim" element becomes a rotation effect.
    wave->Update(0.5f);
    // Half a second of Update gives a rotation of 0.5, while the scale stays at 1 by 1, which
    // shows that no scale effect was made.
    EXPECT_NEAR(0.5f, wave->GetEffectRotation(), 1e-5f);
    EXPECT_EQ(FPoint(1, 1), wave->GetEffectScale());
    // The effects were placed with the final global position when the sprite was added.
    EXPECT_EQ(FPoint(100, 50), wave->GetStoredGlobalPosition());

    boost::shared_ptr<Sprite2D_Eff> lamp = Child<Sprite2D_Eff>("lamp");
    // The unknown type still took part in building the grid; only the flag is an effect.
    EXPECT_EQ(1u, lamp->GetDistortions().size());
    EXPECT_EQ(6, lamp->GetDistortion()->columns);
    // The counterpart of "wave": a mouse distortion exists here too, but it is no link target, so
    // the flag stays on its own.
    ASSERT_TRUE(lamp->GetDistortionMouse());
    EXPECT_FALSE(lamp->GetDistortionMouse()->IsLinkTarget());
    EXPECT_FALSE(lamp->GetDistortions()[0]->IsLinked());

    // "attributes" only chooses the node kind; its owner hands it over ("Waves": a full effect
    // that moves the sprite at once with a start amplitude).
    boost::shared_ptr<Sprite2D_Eff> waves = Child<Sprite2D_Eff>("waves");
    // Updated once before the effects are handed over, to show that the element alone moves
    // nothing.
    waves->Update(0.02f);
    EXPECT_EQ(FPoint(0, 0), waves->GetEffectPosition());
    const TiXmlElement* wavesElement = doc.RootElement()->FirstChildElement("Sprite")->FirstChildElement("Sprite");
    // Steps through the siblings by name, with "" for nameless sprites so that they are passed
    // over. The loop relies on the fixture holding a sprite called "waves".
    while (Xml::ElemStringAttrOr(wavesElement, "name", "") != "waves")
        wavesElement = wavesElement->NextSiblingElement("Sprite");
    // Adds effects to a sprite that is already in the tree; the same 0.02 step that left it still
    // before must now shift it in y.
    loader.ReadSpriteEffects(waves, wavesElement->FirstChildElement("attributes"));
    waves->Update(0.02f);
    EXPECT_NE(0.0f, waves->GetEffectPosition().y);
}

// Runs whole frames with the mouse sliding from x 120 to 148, so that mouse-driven effects take
// part in drawing as well.
TEST_F(SpriteTreeTest, TreeDrawsAndUpdatesBalanced)
{
    for (int frame = 0; frame < 5; ++frame)
    {
        root->Update(1.0f / 60);
        root->MouseMove(IPoint(120 + frame * 7, 60));
        root->Draw();
    }
    // A matrix or state pushed by one sprite and not popped would leak into whatever is drawn
    // next.
    EXPECT_EQ(0, device.UnbalancedPops());
    EXPECT_GT(device.Count("DrawIndexedVertexBuffer") + device.Count("DrawQuad"), 0u);
    // Sprites such as "halo" draw with their own colour, so white at the end shows that the tint
    // was put back.
    EXPECT_EQ(Color(255, 255, 255, 255), device.GetCurrentColor());
}

// A bare grid of columns x rows points over a rectangle.
GridMeshPtr MakeGrid(int columns, int rows, const IRect& rect)
{
    // Columns and rows count points, not cells: a 4 x 4 grid has 3 x 3 cells between its points.
    GridMeshPtr grid(new Render::GridMesh(columns, rows, true));
    grid->SetRect(rect, 0, 1, 0, 1);
    return grid;
}

// Grids and effects are locals of the tests, so they are gone before TearDown clears the device.
class DistortionTest : public ::testing::Test
{
  protected:
    void SetUp() override { Render::device = &device; }
    void TearDown() override { Render::device = nullptr; }
    TestSupport::RecordingRenderDevice device;
};

// Owns the parsed document behind the element. The pointer from Get lives as long as this object,
// so tests keep it in a named local declared before the effect.
struct Element
{
    explicit Element(const char* xml) { doc.Parse(xml); }
    const TiXmlElement* Get() const { return doc.RootElement(); }
    TiXmlDocument doc;
};

// With all four corners on a rectangle the mapping is an even spread. In the second case point (1,
// 1) lands on 80 * 1 / 4 = 20 and 30 * 1 / 3 = 10.
TEST_F(DistortionTest, DistortMapsTheGridOntoItsCorners)
{
    struct Case
    {
        const char* xml;
        float width, height;
    };
    const Case cases[] = {{"<e/>", 50, 50}, {"<e px1='80' px2='80' py2='30' py3='30'/>", 80, 30}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.xml);
        GridMeshPtr grid = MakeGrid(5, 4, IRect(10, 20, 100, 100));
        Element e(c.xml);
        SEDA_Distort distort(grid, FPoint(), e.Get());
        distort.Update(0.1f);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 4; ++j)
            {
                // Read with mode 2, the points start at (0, 0) although the rectangle starts at
                // (10, 20), so corner values are relative to the grid.
                const FPoint p = grid->GetPointOffset(i, j, 2);
                EXPECT_NEAR(c.width * float(i) / 4, p.x, 1e-3) << i << "," << j;
                EXPECT_NEAR(c.height * float(j) / 3, p.y, 1e-3) << i << "," << j;
            }
        // Idle afterwards.
        grid->SetPointPosition(2, 2, 0, 0, 0);
        // The point was just zeroed by hand. If this second Update still wrote to the grid, the
        // point would move away again.
        distort.Update(0.1f);
        EXPECT_EQ(FPoint(0, 0), grid->GetPointOffset(2, 2, 0));
    }
}

// The right side slants from (50, 0) to (20, 50), so the last column must follow it instead of the
// rectangle's edge.
TEST_F(DistortionTest, NarrowCornerEdgesStayOnTheirSides)
{
    GridMeshPtr grid = MakeGrid(4, 6, IRect(0, 0, 50, 50));
    Element e("<e px0='0' py0='0' px1='50' py1='0' px2='20' py2='50' px3='0' py3='50'/>");
    SEDA_Distort distort(grid, FPoint(), e.Get());
    distort.Update(0.1f);
    for (int j = 1; j < 5; ++j)
    {
        const FPoint p = grid->GetPointOffset(3, j, 2);
        // On the segment from (50, 0) to (20, 50).
        EXPECT_GE(p.y, 0.0f);
        EXPECT_LE(p.y, 50.0f);
        // How far down a row sits is left open; only its place on the edge is fixed. At y = 25,
        // for instance, x must be 50 - 30 * 25 / 50 = 35.
        EXPECT_NEAR(50 - 30 * p.y / 50, p.x, 1e-3);
    }
}

TEST_F(DistortionTest, CausticsFadeAtTheBordersAndPeakOnRowOne)
{
    GridMeshPtr grid = MakeGrid(5, 5, IRect(0, 0, 100, 100));
    Element e("<e scrollSpeed='50' color='#102030' alpha='0.1'/>");
    SEDA_Caustics caustics(grid, FPoint(), e.Get());
    caustics.Update(0.5f);
    // Vertices are stored row by row, so point (i, j) is at j * 5 + i, and alpha is the top byte
    // of the colour.
    auto alpha = [&](int i, int j) { return int(grid->vertices[size_t(j * 5 + i)].color >> 24); };
    EXPECT_EQ(0, alpha(0, 2));
    EXPECT_EQ(0, alpha(2, 0));
    EXPECT_EQ(0, alpha(4, 4));
    // The corner is fully faded, yet its red, green and blue are still those of the XML colour:
    // the fade touches alpha alone.
    EXPECT_EQ(0x102030u, grid->vertices[0].color & 0xFFFFFF);
    int best = 0, bestI = 0, bestJ = 0;
    // Searches the inner points only, as the border is faded to 0. The strict comparison keeps the
    // first of equal values.
    for (int i = 1; i < 4; ++i)
        for (int j = 1; j < 4; ++j)
            if (alpha(i, j) > best)
            {
                best = alpha(i, j);
                bestI = i;
                bestJ = j;
            }
    EXPECT_EQ(2, bestI);
    EXPECT_EQ(1, bestJ);
    // One texture unit per second along (0, 1): half a second in.
    EXPECT_NEAR(0.5f, grid->vertices[0].v, 1e-5);
    // Time adds up over calls: 0.5 + 0.6 = 1.1 units of scrolling, which wraps to 0.1.
    caustics.Update(0.6f);
    EXPECT_NEAR(0.1f, grid->vertices[0].v, 1e-4); // wrapped past 1
}

TEST_F(DistortionTest, CausticsOverShadesByMode)
{
    for (const char* mode : {"alpha", "ADD"})
    {
        SCOPED_TRACE(mode);
        GridMeshPtr grid = MakeGrid(3, 3, IRect(0, 0, 30, 30));
        SEDA_CausticsOver over(grid, FPoint(0, 0), mode, 1, 1, 1, 2, 0.25f, 0.01f, 0.04f);
        // A step of 0 shades the grid without moving time on, which keeps the sines at 0 for the
        // vertex at the origin.
        over.Update(0.0f);
        // The value of 0.5 is encoded differently by mode: "alpha" gives an opaque grey, while
        // "ADD" gives a grey of 127, from 0.5 * 255 = 127.5 cut down, with a partial alpha.
        const uint32_t c = grid->vertices[0].color;
        // At the origin and time 0 both sines are 0: value = 2 * 0.25.
        if (std::string(mode) == "alpha")
            EXPECT_EQ(0xFF000000u | 212u << 16 | 212u << 8 | 212u, c);
        else
            EXPECT_EQ(120u << 24 | 127u << 16 | 127u << 8 | 127u, c);
    }
}

TEST_F(DistortionTest, FlagDockedColumnStaysAndSwingsByColumnShare)
{
    GridMeshPtr grid = MakeGrid(4, 2, IRect(0, 0, 30, 10));
    Element e("<e dock='left' leftAmp='0' rightAmp='8' freq='1' shadow='40'/>");
    SEDA_Flag flag(grid, FPoint(), e.Get());
    float highest = 0;
    // Two seconds in steps of 0.01, fine enough for a sample to fall within 0.01 of the peak.
    for (int k = 0; k < 200; ++k)
    {
        flag.Update(0.01f);
        EXPECT_EQ(FPoint(0, 0), grid->GetPointOffset(0, 1, 0));
        // Vertex 4 is point (0, 1) in a grid 4 wide. A shadow of 40 is 0x28 in each colour byte,
        // and it applies to the docked column too.
        EXPECT_EQ(0xFF282828u, grid->vertices[4].color);
        highest = std::max(highest, grid->GetPointOffset(3, 1, 0).y);
    }
    // The swing is shared out as column / columns, not column / (columns - 1), so the last of 4
    // columns reaches 8 * 3 / 4 = 6 and not the full 8.
    EXPECT_NEAR(8.0f * 3 / 4, highest, 0.01f);
}

TEST_F(DistortionTest, WaveFollowsItsFormula)
{
    GridMeshPtr grid = MakeGrid(4, 4, IRect(0, 0, 40, 40));
    Element e("<e axis='Y' direction='POSITIVE' randomStart='false' fadeout='false' amplitude='3' "
              "ferquency='2' wavelength='8'/>");
    SEDA_Wave wave(grid, FPoint(), e.Get());
    wave.Update(0.25f);
    // The wavelength is counted in grid rows, not pixels: each row adds 2 pi / 8 to the phase. Row
    // 3 has 0.5 + 2.356 = 2.856, so its shift is 3 * sin(2.856), about 0.845.
    const float k = 6.2831855f / 8;
    for (int j = 0; j < 4; ++j)
    {
        EXPECT_NEAR(3 * std::sin(2 * 0.25f + k * float(j)), grid->GetPointOffset(1, j, 0).y, 1e-4);
        EXPECT_EQ(0.0f, grid->GetPointOffset(1, j, 0).x);
    }
    // Axis X with the default root side and fade-out: row 0 stays still.
    GridMeshPtr other = MakeGrid(4, 4, IRect(0, 0, 40, 40));
    Element x("<e axis='X' randomStart='false'/>");
    SEDA_Wave sideways(other, FPoint(), x.Get());
    sideways.Update(0.5f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(FPoint(0, 0), other->GetPointOffset(i, 0, 0));
    // The row furthest from the still one has to move, and sideways only.
    EXPECT_NE(0.0f, other->GetPointOffset(1, 3, 0).x);
    EXPECT_EQ(0.0f, other->GetPointOffset(1, 3, 0).y);
}

// Hovering lifts the grid towards negative y; leaving starts a swing that changes sign and halves
// at each recorded turn, -12, 6, -3, until state 0, where the points are back at rest.
TEST_F(DistortionTest, HideLiftsAndSpringsBack)
{
    GridMeshPtr grid = MakeGrid(3, 4, IRect(0, 0, 30, 64));
    Element e("<e/>");
    SEDM_Hide hide(grid, FPoint(), e.Get());
    hide.OnMouseHover();
    for (int k = 0; k < 30; ++k)
        hide.Update(0.01f);
    EXPECT_FLOAT_EQ(16.0f, hide.GetLift());
    EXPECT_NEAR(-16.0f, grid->GetPointOffset(0, 3, 0).y, 1e-4);
    hide.OnMouseOutside();
    std::vector<float> turns;
    float last = hide.GetAmplitude();
    // The cap of 5000 steps, 5 seconds in all, ends the loop even if the swing never settles; the
    // state check below would then fail.
    for (int k = 0; k < 5000 && hide.GetState() != 0; ++k)
    {
        hide.Update(0.001f);
        // Stores the new amplitude and remembers it in one go. An exact comparison works because
        // the value stays the same between turns, and the small step keeps turns from being
        // skipped.
        if (hide.GetAmplitude() != last)
            turns.push_back(last = hide.GetAmplitude());
    }
    ASSERT_GE(turns.size(), 3u);
    EXPECT_FLOAT_EQ(-12.0f, turns[0]);
    EXPECT_FLOAT_EQ(6.0f, turns[1]);
    EXPECT_FLOAT_EQ(-3.0f, turns[2]);
    EXPECT_EQ(0, hide.GetState());
    EXPECT_EQ(FPoint(0, 0), grid->GetPointOffset(0, 3, 0));
}

TEST_F(DistortionTest, LanternAtRestAndWithinItsBounds)
{
    GridMeshPtr grid = MakeGrid(5, 4, IRect(0, 0, 40, 30));
    Element e("<e yPoints='2' angleLimit='30'/>");
    SEDM_Lantern lantern(grid, FPoint(), e.Get());
    lantern.Update(0.01f);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
        {
            const FPoint p = grid->GetPointOffset(i, j, 0);
            EXPECT_NEAR(0, p.x, 1e-4) << i << "," << j;
            EXPECT_NEAR(0, p.y, 1e-4) << i << "," << j;
        }
    EXPECT_EQ(1.0f, lantern.GetChildAlpha());
    lantern.OnMouseHover();
    // Shakes the mouse between x 10 and 25 for 6 seconds to drive the angle as hard as it goes.
    // The angle may pass its limit by up to 0.5.
    for (int k = 0; k < 300; ++k)
    {
        lantern.MouseMove(IPoint(10 + (k % 2) * 15, 5));
        lantern.Update(0.02f);
        ASSERT_LE(std::fabs(lantern.GetAngle()), lantern.GetAngleLimit() + 0.5f + 1e-5f);
    }
    // The default with no cord rows reads nothing outside the grid.
    GridMeshPtr flat = MakeGrid(3, 3, IRect(0, 0, 30, 30));
    Element d("<e/>");
    SEDM_Lantern bare(flat, FPoint(), d.Get());
    // No expectation follows: the call itself is the test.
    bare.Update(0.01f);
}

TEST_F(DistortionTest, RibbonPushesOncePerCellEntryWithBoundedFanOut)
{
    GridMeshPtr grid = MakeGrid(12, 12, IRect(0, 0, 120, 120));
    Element e("<e radius='100' density='1' friction='1'/>");
    SEDM_Lenta lenta(grid, FPoint(), e.Get());
    lenta.OnMouseHover();
    lenta.MouseMove(IPoint(0, 0));
    // The second move gives the stroke a direction. The pushes are counted after the Update that
    // follows.
    lenta.MouseMove(IPoint(2, 1)); // inside the cell of dot (0, 0)
    lenta.Update(0.01f);
    // One push reaches every dot once, even with the largest radius.
    EXPECT_EQ(144, lenta.GetPushUpdates());
    lenta.MouseMove(IPoint(3, 2)); // same cell: no new push
    lenta.Update(0.01f);
    EXPECT_EQ(144, lenta.GetPushUpdates());
    lenta.MouseMove(IPoint(30, 30)); // leaves
    lenta.Update(0.01f);
    // Read afresh instead of assumed, since the cell entered at (30, 30) may have pushed dots as
    // well.
    const long afterOther = lenta.GetPushUpdates();
    lenta.MouseMove(IPoint(2, 2)); // re-enters: pushed again
    lenta.Update(0.01f);
    EXPECT_EQ(afterOther + 144, lenta.GetPushUpdates());

    // A small radius reaches only the dots within it.
    GridMeshPtr small = MakeGrid(12, 12, IRect(0, 0, 120, 120));
    Element r("<e radius='1'/>");
    SEDM_Lenta near(small, FPoint(), r.Get());
    near.OnMouseHover();
    near.MouseMove(IPoint(50, 50));
    near.MouseMove(IPoint(51, 51));
    near.Update(0.01f);
    // Diagonal neighbours are about 1.41 cells away, beyond the radius of 1, so 1 + 4 dots are
    // reached.
    EXPECT_EQ(5, near.GetPushUpdates()); // the dot and its four neighbours
}

TEST_F(DistortionTest, RibbonFixedSidesAndBlockedDirections)
{
    GridMeshPtr grid = MakeGrid(4, 4, IRect(0, 0, 40, 40));
    Element e("<e bottom='true' top='true' fixed_cells='1' radius='10'/>");
    SEDM_Lenta lenta(grid, FPoint(), e.Get());
    lenta.OnMouseHover();
    lenta.MouseMove(IPoint(20, 12));
    lenta.MouseMove(IPoint(20, 21)); // a downward... positive-y stroke: blocked by "bottom"
    lenta.Update(0.05f);
    // The stroke from (20, 12) to (20, 21) has no x part, so once its y part is blocked nothing is
    // left to set the dot moving.
    EXPECT_EQ(FPoint(0, 0), lenta.GetDot(2, 2).velocity);
    lenta.MouseMove(IPoint(35, 25)); // sideways into another cell
    for (int k = 0; k < 3; ++k)
        lenta.Update(0.05f);
    EXPECT_EQ(FPoint(0, 0), grid->GetPointOffset(1, 3, 0)); // last row held by "top"
    EXPECT_EQ(FPoint(0, 0), grid->GetPointOffset(1, 0, 0)); // first row held by "bottom"
    const FPoint row2 = grid->GetPointOffset(1, 2, 0);
    // The damping is applied when the grid is written, not to the dot: the dot keeps its full
    // offset and the grid point shows half of it.
    EXPECT_NEAR(lenta.GetDot(1, 2).offset.x * 0.5f, row2.x, 1e-5); // row before the last: half
}

TEST_F(DistortionTest, PlantRestsUntilPushedAndKeepsItsLimits)
{
    GridMeshPtr grid = MakeGrid(3, 5, IRect(0, 0, 40, 80));
    Element e("<e/>");
    SEDM_Plant plant(grid, FPoint(0, 0), e.Get());
    plant.Update(0.02f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 5; ++j)
        {
            // The rest pose is not a zero shift: columns 0, 1 and 2 stand 0, 1 and 2 units to the
            // right.
            const FPoint p = grid->GetPointOffset(i, j, 0);
            EXPECT_NEAR(float(i), p.x, 1e-4) << i << "," << j;
            EXPECT_NEAR(0.0f, p.y, 1e-4) << i << "," << j;
        }
    // The middle value for the limits below, which are distances to either side of it and differ
    // from bone to bone.
    const float base = plant.GetBones().GetBaseAngle();
    plant.OnMouseHover();
    plant.MouseMove(IPoint(15, 40));
    plant.MouseMove(IPoint(25, 40)); // rightward near the stem: angles go down
    bool lowered = false;
    for (int k = 0; k < 200; ++k)
    {
        plant.Update(0.02f);
        const std::vector<BoneSystem::Bone>& bones = plant.GetBones().GetBones();
        // The first bone is the root and must keep its angle exactly, whatever the push does to
        // the others.
        EXPECT_EQ(base, bones[0].angle);
        for (const BoneSystem::Bone& b : bones)
        {
            ASSERT_GE(b.angle, base - b.leftLimit - 1e-6f);
            ASSERT_LE(b.angle, base + b.rightLimit + 1e-6f);
            // Collected over the whole run, because the plant may already have swung back by the
            // last step.
            lowered = lowered || b.angle < base;
        }
    }
    EXPECT_TRUE(lowered);
}
} // namespace

namespace
{
class OpaqueAreaTest : public ::testing::Test
{
  protected:
    void SetUp() override { Render::device = &device; }
    void TearDown() override { Render::device = nullptr; }

    TestSupport::RecordingRenderDevice device;
    TestPictureSource pictures;
};
} // namespace

TEST_F(OpaqueAreaTest, AStillOpaquePictureDrawnAsItIsGivesItsRectangle)
{
    // The pictures hold raw pointers to these textures, so they must outlive the sprites made in
    // the loop. The two differ only in the alpha flag cleared below.
    Render::Texture opaque(4, 4, 255), seeThrough(4, 4, 255);
    opaque.GetImage().hasAlpha = false;
    pictures.Add("scene", 1024, 768)->texture = &opaque;
    pictures.Add("glass", 1024, 768)->texture = &seeThrough;
    pictures.Add("stand-in", 1024, 768);
    struct Case
    {
        const char* name;
        const char* picture;
        std::function<void(Sprite2D&)> change;
        bool isOpaque;
    };
    // Rows differ from the first in a single respect, so a wrong result names its cause. A tint
    // keeps the picture opaque because its own alpha is 255. "under a parent" has an empty change,
    // as the loop picks it out by name to attach the sprite.
    const Case cases[] = {
        {"as it is", "scene", [](Sprite2D&) {}, true},
        {"a picture with an alpha channel", "glass", [](Sprite2D&) {}, false},
        {"a stand-in without a texture", "stand-in", [](Sprite2D&) {}, false},
        {"hidden", "scene", [](Sprite2D& s) { s.visible = false; }, false},
        {"turned", "scene", [](Sprite2D& s) { s.SetRotationDegrees(3); }, false},
        {"scaled", "scene", [](Sprite2D& s) { s.scaleY = 1.5f; }, false},
        {"see-through", "scene", [](Sprite2D& s) { s.alpha = 0.99f; }, false},
        {"see-through colour", "scene", [](Sprite2D& s) { s.color = Color(255, 255, 255, 128); }, false},
        {"added", "scene", [](Sprite2D& s) { s.normalBlending = 0; }, false},
        {"tinted", "scene", [](Sprite2D& s) { s.color = Color(200, 100, 50, 255); }, true},
        {"under a parent", "scene", [](Sprite2D&) {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Sprite2D parent("parent", FPoint());
        auto sprite = boost::make_shared<Sprite2D>("s", c.picture, FPoint(-8.0f, 2.0f));
        sprite->offset = FPoint(2.0f, 0.0f);
        c.change(*sprite);
        if (std::string(c.name) == "under a parent")
            parent.AddChild(sprite);
        FRect area;
        EXPECT_EQ(c.isOpaque, sprite->GetOpaqueArea(area));
        // The rectangle is checked only after a true result. It is the position minus the offset,
        // then the picture's size: x from -8 - 2 = -10 to -10 + 1024 = 1014, y from 2 to 2 + 768 =
        // 770.
        if (c.isOpaque)
        {
            EXPECT_EQ(-10.0f, area.xStart);
            EXPECT_EQ(1014.0f, area.xEnd);
            EXPECT_EQ(2.0f, area.yStart);
            EXPECT_EQ(770.0f, area.yEnd);
        }
    }
}
