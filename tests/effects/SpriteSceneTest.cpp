/*
 * Draws small Sprite2D and Sprite2D_Eff trees into a recording device and checks the calls, world
 * matrices, colours, blend modes and vertices it captured. Pictures come from a test source,
 * registered by name before the sprites that use them are built. Stub effects return fixed values
 * or write mouse notifications to a log, which shows which effect kind a sprite consulted. The
 * last two tests cover the batch path, once with a queueing batch and once with none.
 */
#include "SpriteTestPicture.h"

#include "Core/Xml.h"
#include "effects/Sprite2D.h"
#include "effects/Sprite2D_Eff.h"
#include "render/DrawFunctions.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "resources/SpriteBatch.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using TestSupport::RecordingRenderDevice;

class SpriteSceneTest : public ::testing::Test
{
  protected:
    void SetUp() override { Render::device = &device; }
    // Render::device points at a member of the fixture, so it is cleared before that member is
    // destroyed.
    void TearDown() override { Render::device = nullptr; }

    // Flattens each recorded call to its name followed by its arguments, separated by spaces, as
    // in "Translate (100,50,0)", so a whole sequence can be compared as strings. Calls before
    // index from are left out.
    std::vector<std::string> CallsWithArgs(size_t from = 0) const
    {
        std::vector<std::string> out;
        for (size_t i = from; i < device.Calls().size(); ++i)
        {
            const auto& c = device.Calls()[i];
            std::string s = c.name;
            for (const std::string& a : c.args)
                s += " " + a;
            out.push_back(s);
        }
        return out;
    }

    RecordingRenderDevice device;
    TestPictureSource pictures;
};

TEST_F(SpriteSceneTest, RotationIsNormalisedIntoOneTurn)
{
    struct Case
    {
        float radians;
        float expected;
    };
    const float pi = 3.1415927f;
    // The range is half open: a full turn must come back as 0, not as 2 pi. For example -pi/2
    // gains one turn and becomes 3 pi/2, and 5 pi loses two turns and becomes pi. A result just
    // below 2 pi would fail the cases that expect 0.
    const Case cases[] = {{-pi / 2, 3 * pi / 2}, {2 * pi, 0.0f}, {5 * pi, pi}, {-4 * pi, 0.0f}, {1.0f, 1.0f}};
    DisplayObject2D node("n", "", FPoint());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.radians);
        node.SetRotation(c.radians);
        EXPECT_NEAR(c.expected, node.GetRotation(), 1e-5f);
        EXPECT_GE(node.GetRotation(), 0.0f);
        EXPECT_LT(node.GetRotation(), 2 * pi);
    }
    node.SetRotationDegrees(450);
    EXPECT_NEAR(pi / 2, node.GetRotation(), 1e-5f);
}

// Only rotation is opted out of here. The child first cancels the parent's whole transform by
// applying the inverses in reverse order (scale 0.5, rotate -90, translate back), then sets up its
// own from combined values: position 100 + 10 = 110, its own rotation 0, and the parent's scale 2
// times its own 1.
TEST_F(SpriteSceneTest, ChildWithoutInheritedRotationUndoesItsParentsFrame)
{
    pictures.Add("pic", 10, 10);
    boost::shared_ptr<Sprite2D> parent(new Sprite2D("parent", FPoint(100, 50)));
    parent->SetRotationDegrees(90);
    parent->scaleX = 2;
    boost::shared_ptr<Sprite2D> child(new Sprite2D("child", "pic", FPoint(10, 0)));
    child->inheritRotation = false;
    parent->AddChild(child);

    parent->Draw();
    const std::vector<std::string> calls = CallsWithArgs();
    const std::vector<std::string> expected = {
        "PushMatrix",          "Translate (100,50,0)", "Rotate (0,0,1) 90",     "Scale 2 1 1",
        "PushMatrix",          "Scale 0.5 1 1",        "Rotate (0,0,1) -90",    "Translate (-100,-50,0)",
        "Translate (110,50,0)", "Rotate (0,0,1) 0",    "Scale 2 1 1"};
    // Guards the iterator range below, which would run past the end of a shorter record. Calls
    // after the expected prefix, such as the draw itself, are not compared.
    ASSERT_GE(calls.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(calls.begin(), calls.begin() + long(expected.size())));

    // The child's picture lands at the sum of the positions, unturned, scaled by the parent.
    ASSERT_EQ(1u, device.Draws().size());
    const math::Vector3 origin = math::Vector3(0, 0, 0).TransformCoord(device.Draws()[0].world);
    // The picture is 10 wide, so under scale 2 its right edge lands at 110 + 20 = 130. An
    // unchanged y shows that the parent's quarter turn is gone.
    const math::Vector3 corner = math::Vector3(10, 0, 0).TransformCoord(device.Draws()[0].world);
    EXPECT_NEAR(110, origin.x, 1e-3);
    EXPECT_NEAR(50, origin.y, 1e-3);
    EXPECT_NEAR(130, corner.x, 1e-3);
    EXPECT_NEAR(50, corner.y, 1e-3);
    EXPECT_EQ(0, device.UnbalancedPops());
}

// The counterpart of the previous test: with the default flags the child's position turns with the
// parent, so it lands at (100, 60) instead of (110, 50).
TEST_F(SpriteSceneTest, ChildInheritingBothIsDrawnInTheParentsFrame)
{
    pictures.Add("pic", 10, 10);
    boost::shared_ptr<Sprite2D> parent(new Sprite2D("parent", FPoint(100, 50)));
    parent->SetRotationDegrees(90);
    boost::shared_ptr<Sprite2D> child(new Sprite2D("child", "pic", FPoint(10, 0)));
    parent->AddChild(child);
    parent->Draw();
    ASSERT_EQ(1u, device.Draws().size());
    const math::Vector3 origin = math::Vector3(0, 0, 0).TransformCoord(device.Draws()[0].world);
    // Turned a quarter counter-clockwise: (10, 0) becomes (0, 10).
    EXPECT_NEAR(100, origin.x, 1e-3);
    EXPECT_NEAR(60, origin.y, 1e-3);
}

TEST_F(SpriteSceneTest, AdditiveNodeDrawsItsSubtreeAdditivelyAndRestoresZero)
{
    pictures.Add("pic", 4, 4);
    boost::shared_ptr<Sprite2D> parent(new Sprite2D("p", "pic", FPoint()));
    // Zero here selects blend mode 2 for this node. The child keeps its own default, yet it must
    // draw in mode 2 as well.
    parent->normalBlending = 0;
    parent->AddChild(boost::shared_ptr<Sprite2D>(new Sprite2D("c", "pic", FPoint())));
    // Starting from mode 1 lets the final check tell a reset to 0 from a return to the mode that
    // was set before.
    device.SetBlendMode(1);
    device.ClearRecord();
    parent->Draw();
    ASSERT_EQ(2u, device.Draws().size());
    EXPECT_EQ(2, device.Draws()[0].blendMode);
    EXPECT_EQ(2, device.Draws()[1].blendMode);
    EXPECT_EQ(0, device.GetBlendMode());
}

TEST_F(SpriteSceneTest, AlphaAndColourMultiplyIntoTheSubtreeAndUnwind)
{
    pictures.Add("pic", 4, 4);
    boost::shared_ptr<Sprite2D> parent(new Sprite2D("p", "pic", FPoint()));
    parent->alpha = 0.5f;
    boost::shared_ptr<Sprite2D> child(new Sprite2D("c", "pic", FPoint()));
    child->color = Color(255, 0, 0, 255);
    parent->AddChild(child);
    parent->Draw();
    ASSERT_EQ(2u, device.Draws().size());
    // Alpha sits in the top byte: 0.5 * 255 = 127.5, which comes out as 0x80. The child multiplies
    // its opaque red into that inherited half-transparent white, giving 0x80FF0000.
    EXPECT_EQ(0x80FFFFFFu, device.Draws()[0].color);
    EXPECT_EQ(0x80FF0000u, device.Draws()[1].color);
    // The current colour must be opaque white again, or the tint would leak into whatever is drawn
    // next.
    EXPECT_EQ(Color(255, 255, 255, 255), device.GetCurrentColor());
}

TEST_F(SpriteSceneTest, HitTestsFollowTheAlphaMaskAndTheVisibleFlag)
{
    boost::shared_ptr<TestPicture> masked = pictures.Add("masked", 2, 2);
    masked->mask = {true, false, false, false}; // only (0, 0) is opaque
    pictures.Add("plain", 4, 4);
    boost::shared_ptr<Sprite2D> parent(new Sprite2D("p", "masked", FPoint(10, 10)));
    boost::shared_ptr<Sprite2D> child(new Sprite2D("c", "plain", FPoint(100, 0)));
    parent->AddChild(child);

    struct Case
    {
        IPoint point;
        bool visible;
        bool expected;
    };
    // Points are in global coordinates. With the parent at (10, 10) and the child 100 further
    // right, (111, 11) is (1, 1) in the child's picture, (113, 13) is its last cell (3, 3), and
    // (114, 13) is one column outside its width of 4.
    const Case cases[] = {
        {IPoint(10, 10), true, true},   // opaque cell
        {IPoint(11, 10), true, false},  // transparent cell: no hit
        {IPoint(111, 11), true, false}, // on the child, but a visible picture never asks its children
        {IPoint(111, 11), false, true}, // invisible: the child answers
        {IPoint(10, 10), false, false}, // invisible sprite itself is not hit
        {IPoint(113, 13), false, true}, // a child without mask is hit everywhere inside
        {IPoint(114, 13), false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " visible " << c.visible);
        parent->visible = c.visible;
        EXPECT_EQ(c.expected, parent->IsMouseOver(c.point));
    }
}

// The result is the union of 20 by 5 and 10 by 10, both taken from (0, 0), which makes 20 by 10.
// Code that needs the real extent of a tree on screen cannot rely on these bounds.
TEST_F(SpriteSceneTest, BoundsUniteTheRectanglesOfEachNodeInItsOwnFrame)
{
    pictures.Add("big", 20, 5);
    pictures.Add("small", 10, 10);
    boost::shared_ptr<Sprite2D> root(new Sprite2D("r", "big", FPoint()));
    boost::shared_ptr<Sprite2D> child(new Sprite2D("c", "small", FPoint(100, 0)));
    root->AddChild(child);
    const FRect b = root->GetBounds();
    EXPECT_EQ(0, b.xStart);
    EXPECT_EQ(20, b.xEnd); // not 110: the child's rectangle is not moved by its position
    EXPECT_EQ(0, b.yStart);
    EXPECT_EQ(10, b.yEnd);

    // A sprite without a picture has an empty rectangle of its own, but it takes on its child's
    // rectangle once it has one.
    boost::shared_ptr<Sprite2D> empty(new Sprite2D("e", FPoint()));
    EXPECT_EQ(IRect(), empty->GetPictureRect());
    empty->AddChild(child);
    EXPECT_EQ(IRect(0, 0, 10, 10), empty->GetPictureRect());
}

// Each node contributes its position minus its offset. The root gives (100 - 10, 100 - 0) = (90,
// 100), and the child adds (5 - 0, 5 - 1) to reach (95, 104).
TEST_F(SpriteSceneTest, GlobalPositionAddsUpTheChainAndSubtractsOffsets)
{
    boost::shared_ptr<Sprite2D> root(new Sprite2D("r", FPoint(100, 100)));
    root->offset = FPoint(10, 0);
    boost::shared_ptr<Sprite2D> child(new Sprite2D("c", FPoint(5, 5)));
    child->offset = FPoint(0, 1);
    root->AddChild(child);
    EXPECT_EQ(FPoint(90, 100), root->GetGlobalPosition());
    EXPECT_EQ(FPoint(95, 104), child->GetGlobalPosition());
}

TEST_F(SpriteSceneTest, AffectorNamedButMissingIsIgnoredWhenDrawing)
{
    pictures.Add("pic", 4, 4);
    boost::shared_ptr<Sprite2D> sprite(new Sprite2D("s", "pic", FPoint()));
    // All flags are set but the affector is null, so Draw must leave the sprite's own alpha of
    // 0.25 alone.
    sprite->SetAffector(DisplayObject2DPtr(), true, true, true);
    sprite->alpha = 0.25f;
    sprite->Draw();
    EXPECT_EQ(0.25f, sprite->alpha);

    boost::shared_ptr<DisplayObject2D> affector(new DisplayObject2D("a", "", FPoint()));
    affector->alpha = 3.0f;
    affector->SetRotationDegrees(90);
    affector->scaleX = 2;
    // Draw copies alpha and scale from the affector into the sprite's own fields. The middle flag
    // is false, so the affector's 90 degrees are not taken over, and its alpha of 3 arrives
    // limited to 1.
    sprite->SetAffector(affector, true, false, true);
    sprite->Draw();
    EXPECT_EQ(1.0f, sprite->alpha);
    EXPECT_EQ(0.0f, sprite->GetRotation());
    EXPECT_EQ(2.0f, sprite->scaleX);
}

// Effects that write what was asked of them into one shared log.
struct EffectLog
{
    // Effects keep a reference to the log, so tests declare it before the sprites that own those
    // effects; it is then destroyed after them.
    std::vector<std::string> entries;
};

class LoggingRotationMouse final : public SE_RotationMouse
{
  public:
    LoggingRotationMouse(EffectLog& log, float value) : _log(log), _value(value) {}
    // Value queries are not logged, so the entries hold mouse notifications only.
    float GetRotation() override { return _value; }
    void MouseMove(const IPoint&) override { _log.entries.push_back("rm move"); }
    void OnMouseLeave() override { _log.entries.push_back("rm leave"); }
    void OnMousePress() override { _log.entries.push_back("rm press"); }
    void OnMouseHover() override { _log.entries.push_back("rm hover"); }
    void OnMouseOutside() override { _log.entries.push_back("rm outside"); }

  private:
    EffectLog& _log;
    float _value;
};

class LoggingAlphaMouse final : public SE_AlphaMouse
{
  public:
    explicit LoggingAlphaMouse(EffectLog& log) : _log(log) {}
    void Update(float) override {}
    float GetAlpha() override { return 0.75f; }
    void OnMouseHover() override { _log.entries.push_back("am hover"); }
    void OnMouseOutside() override { _log.entries.push_back("am outside"); }
    // Logged although the tests expect no such entry: a press passed on to this effect would show
    // up as an extra line and fail the comparison.
    void OnMousePress() override { _log.entries.push_back("am press"); }

  private:
    EffectLog& _log;
};

// The alpha and rotation differ from those of the other stubs (0.5 against 0.75 and 0.25), so a
// returned value tells which effect supplied it.
class FixedPosAlphaScale final : public SE_PosAlphaScale
{
  public:
    float GetAlpha() override { return 0.5f; }
    FPoint GetScale() override { return FPoint(3, 3); }
    FPoint GetPosition() override { return FPoint(7, 8); }
    float GetRotation() override { return 0.5f; }
};

class FixedPosition final : public SE_PositionAnim
{
  public:
    explicit FixedPosition(FPoint p) : _p(p) {}
    void Update(float) override {}
    FPoint GetPosition() override { return _p; }

  private:
    FPoint _p;
};

// The two axes differ, so swapping them would be noticed.
class FixedScale final : public SE_ScaleAnim
{
  public:
    FPoint GetScale() override { return FPoint(2, 0.5f); }
};

class CountingFull final : public SE_Full
{
  public:
    void Update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(SpriteSceneTest, EffectValuesComeFromTheFirstPresentKind)
{
    pictures.Add("pic", 8, 8);
    EffectLog log;
    boost::shared_ptr<Sprite2D_Eff> sprite(new Sprite2D_Eff("s", "pic", FPoint(1, 2)));
    // Values set directly on an effect sprite do not survive a draw: Draw overwrites alpha, scale
    // and rotation with what the effects give, or with neutral values when there are none.
    sprite->alpha = 0.1f;
    sprite->scaleX = 5;
    sprite->SetRotationDegrees(45);

    // Nothing: alpha 1, rotation 0, scale 1, the position stays.
    sprite->Draw();
    EXPECT_EQ(1.0f, sprite->alpha);
    EXPECT_EQ(0.0f, sprite->GetRotation());
    EXPECT_EQ(1.0f, sprite->scaleX);
    EXPECT_EQ(FPoint(1, 2), sprite->position);

    // A position effect at (0, 0) means no position of its own.
    sprite->SetPositionAnim(SE_PositionAnimPtr(new FixedPosition(FPoint(0, 0))));
    sprite->Draw();
    EXPECT_EQ(FPoint(1, 2), sprite->position);
    // The effect's position replaces the sprite's own and is not added to it: the result is (4,
    // 4), not (5, 6).
    sprite->SetPositionAnim(SE_PositionAnimPtr(new FixedPosition(FPoint(4, 4))));
    sprite->Draw();
    EXPECT_EQ(FPoint(4, 4), sprite->position);

    sprite->SetRotationMouse(SE_RotationMousePtr(new LoggingRotationMouse(log, 0.25f)));
    sprite->SetAlphaMouse(SE_AlphaMousePtr(new LoggingAlphaMouse(log)));
    sprite->SetScaleAnim(SE_ScaleAnimPtr(new FixedScale()));
    EXPECT_EQ(0.75f, sprite->GetEffectAlpha());
    EXPECT_EQ(0.25f, sprite->GetEffectRotation());
    EXPECT_EQ(FPoint(2, 0.5f), sprite->GetEffectScale());

    // The pos-alpha-scale kind hides the position, rotation-mouse and alpha-mouse kinds, not scale.
    sprite->SetPosAlphaScale(SE_PosAlphaScalePtr(new FixedPosAlphaScale()));
    EXPECT_EQ(0.5f, sprite->GetEffectAlpha());
    EXPECT_EQ(0.5f, sprite->GetEffectRotation());
    EXPECT_EQ(FPoint(2, 0.5f), sprite->GetEffectScale());
    EXPECT_EQ(FPoint(7, 8), sprite->GetEffectPosition());
}

// Drawing the parent reaches the child, whose effect rotation of 0.25 is then written to the
// parent. The child's own rotation of 1.0 stays, whereas without rotatesParent the draw would
// replace it.
TEST_F(SpriteSceneTest, RotateParentTurnsTheParentAndKeepsTheOwnRotation)
{
    pictures.Add("pic", 8, 8);
    EffectLog log;
    boost::shared_ptr<Sprite2D> parent(new Sprite2D("p", FPoint()));
    boost::shared_ptr<Sprite2D_Eff> sprite(new Sprite2D_Eff("s", "pic", FPoint()));
    sprite->SetRotation(1.0f);
    sprite->rotatesParent = true;
    sprite->SetRotationMouse(SE_RotationMousePtr(new LoggingRotationMouse(log, 0.25f)));
    parent->AddChild(sprite);
    parent->Draw();
    EXPECT_EQ(0.25f, parent->GetRotation());
    EXPECT_EQ(1.0f, sprite->GetRotation());
}

TEST_F(SpriteSceneTest, FullEffectKeepsTheChildrenFromUpdating)
{
    pictures.Add("pic", 8, 8);
    boost::shared_ptr<Sprite2D_Eff> sprite(new Sprite2D_Eff("s", "pic", FPoint()));
    // The typed null selects the constructor overload that takes an XML element. The static_cast
    // below relies on the child's picture being a TestPicture.
    boost::shared_ptr<Sprite2D> child(new Sprite2D("c", "", FPoint(), static_cast<const TiXmlElement*>(nullptr)));
    sprite->AddChild(child);
    sprite->Update(0.5f);
    const auto* childPicture = static_cast<const TestPicture*>(child->GetPicture().get());
    EXPECT_EQ(0.5f, childPicture->updated);
    boost::shared_ptr<CountingFull> full(new CountingFull());
    sprite->SetFullEffect(full);
    sprite->Update(0.5f);
    EXPECT_EQ(1, full->updates);
    // The second step went to the full effect alone, so the child's picture still shows the 0.5
    // from the first one.
    EXPECT_EQ(0.5f, childPicture->updated);
}

// Mouse state 0 means off the picture, 1 over it and 2 pressed over it. Both effects are attached,
// but the rotation mouse takes precedence, so the log must hold no entry from the alpha mouse.
TEST_F(SpriteSceneTest, MouseChangesNotifyOneEffectInStateOrder)
{
    pictures.Add("pic", 10, 10);
    EffectLog log;
    boost::shared_ptr<Sprite2D_Eff> sprite(new Sprite2D_Eff("s", "pic", FPoint(0, 0)));
    sprite->SetRotationMouse(SE_RotationMousePtr(new LoggingRotationMouse(log, 0.0f)));
    sprite->SetAlphaMouse(SE_AlphaMousePtr(new LoggingAlphaMouse(log)));

    EXPECT_TRUE(sprite->MouseDown(IPoint(5, 5)));  // press on the picture
    EXPECT_EQ(2, sprite->GetMouseState());
    sprite->MouseMove(IPoint(50, 50));             // off it: leave, outside
    EXPECT_EQ(0, sprite->GetMouseState());
    sprite->MouseMove(IPoint(60, 50));             // still off: only outside again
    sprite->MouseMove(IPoint(5, 5));               // back while pressed: press again
    EXPECT_TRUE(sprite->IsPressedOver());
    sprite->MouseUp(IPoint(5, 5));                 // released over it: hover
    EXPECT_EQ(1, sprite->GetMouseState());
    EXPECT_FALSE(sprite->IsPressed());
    sprite->MouseMove(IPoint(6, 6));               // staying over: no notification
    // By call: the press; then leave, move, outside; then move, outside; then press, move; then
    // hover on release; and a lone move at the end. Moves are passed on even when the state stays
    // the same, and leave or press comes before the move while outside follows it.
    const std::vector<std::string> expected = {"rm press", "rm leave", "rm move", "rm outside", "rm move",
                                               "rm outside", "rm press", "rm move", "rm hover", "rm move"};
    EXPECT_EQ(expected, log.entries);
}

TEST_F(SpriteSceneTest, AlphaMouseHearsHoverWhenNoEarlierKindIsPresent)
{
    pictures.Add("pic", 10, 10);
    EffectLog log;
    boost::shared_ptr<Sprite2D_Eff> sprite(new Sprite2D_Eff("s", "pic", FPoint(0, 0)));
    sprite->SetAlphaMouse(SE_AlphaMousePtr(new LoggingAlphaMouse(log)));
    // With no rotation mouse attached, entering the picture gives hover and moving off it gives
    // outside, the same transitions that the rotation mouse took in the test above.
    sprite->MouseMove(IPoint(1, 1));
    sprite->MouseMove(IPoint(20, 1));
    sprite->MouseDown(IPoint(1, 1)); // press and leave never go to the alpha mouse
    const std::vector<std::string> expected = {"am hover", "am outside"};
    EXPECT_EQ(expected, log.entries);
}

TEST_F(SpriteSceneTest, RootEffectSpriteDoesNotUndoItsOwnRotationForTheMouse)
{
    pictures.Add("pic", 10, 10);
    boost::shared_ptr<Sprite2D_Eff> sprite(new Sprite2D_Eff("s", "pic", FPoint(0, 0)));
    // Undoing a half turn would map (5, 5) to (-5, -5), outside the picture. State 1 therefore
    // shows that the point was tested without regard to the rotation.
    sprite->SetRotationDegrees(180);
    sprite->MouseMove(IPoint(5, 5));
    EXPECT_EQ(1, sprite->GetMouseState());
}

TEST_F(SpriteSceneTest, DistortionGridTakesTheFirstElementsCountsOrThePictureProportions)
{
    pictures.Add("wide", 100, 50);
    TiXmlDocument doc;
    doc.Parse("<r><a cells_w='4' cells_h='3'/><b cells_w='9'/><c cells_w='0' cells_h='4'/>"
              "<d cells_w='5' cells_h='0'/></r>");
    const TiXmlElement* a = doc.RootElement()->FirstChildElement("a");
    boost::shared_ptr<Sprite2D_Eff> sprite(new Sprite2D_Eff("s", "wide", FPoint()));
    sprite->BuildDistortionGrid(a);
    // The second element asks for 9 columns, but the sprite already has a grid, so the 4 by 3 one
    // stays.
    sprite->BuildDistortionGrid(a->NextSiblingElement());
    ASSERT_TRUE(sprite->GetDistortion());
    EXPECT_EQ(4, sprite->GetDistortion()->columns);
    EXPECT_EQ(3, sprite->GetDistortion()->rows);
    EXPECT_EQ(IRect(0, 0, 100, 50), sprite->GetDistortion()->rect);

    boost::shared_ptr<Sprite2D_Eff> byHeight(new Sprite2D_Eff("s", "wide", FPoint()));
    byHeight->BuildDistortionGrid(doc.RootElement()->FirstChildElement("c"));
    // A zero count is derived from the other one and the 100 by 50 picture: 4 rows * 100 / 50 = 8
    // columns. The other way round, 5 columns * 50 / 100 = 2.5, which comes out as 3 rows.
    EXPECT_EQ(8, byHeight->GetDistortion()->columns);
    EXPECT_EQ(4, byHeight->GetDistortion()->rows);
    boost::shared_ptr<Sprite2D_Eff> byWidth(new Sprite2D_Eff("s", "wide", FPoint()));
    byWidth->BuildDistortionGrid(doc.RootElement()->FirstChildElement("d"));
    EXPECT_EQ(5, byWidth->GetDistortion()->columns);
    EXPECT_EQ(3, byWidth->GetDistortion()->rows);

    // Without a picture the counts cannot follow proportions: the smallest grid.
    boost::shared_ptr<Sprite2D_Eff> bare(new Sprite2D_Eff("s", "", FPoint()));
    bare->BuildDistortionGrid(doc.RootElement()->FirstChildElement("c"));
    EXPECT_EQ(2, bare->GetDistortion()->columns);
}
} // namespace

namespace
{
// The corners of every drawn quad: (min x, min y, max x, max y, max u, max v, texture, alpha).
struct DrawnQuad
{
    // Only the largest u and v are kept. They start at 0 and show how much of the image the quad
    // covers, counted from its origin.
    float x0, y0, x1, y1, u1, v1;
    Render::Texture* texture;
    uint32_t alpha;
};

// Rebuilds rectangles from the recorded triangles, six vertices to a quad. Taking minima and
// maxima makes the result independent of the order of the corners. Alpha is read from the first
// vertex alone, and a remainder of fewer than six vertices is ignored.
std::vector<DrawnQuad> DrawnQuads(const TestSupport::RecordingRenderDevice& device)
{
    std::vector<DrawnQuad> quads;
    for (const auto& draw : device.Draws())
    {
        for (size_t q = 0; q + 6 <= draw.vertices.size(); q += 6)
        {
            DrawnQuad quad{1e9f, 1e9f, -1e9f, -1e9f, 0.0f, 0.0f, draw.texture, draw.vertices[q].color >> 24};
            for (size_t i = q; i < q + 6; ++i)
            {
                const Render::Vertex& v = draw.vertices[i];
                quad.x0 = std::min(quad.x0, v.x), quad.y0 = std::min(quad.y0, v.y);
                quad.x1 = std::max(quad.x1, v.x), quad.y1 = std::max(quad.y1, v.y);
                quad.u1 = std::max(quad.u1, v.u), quad.v1 = std::max(quad.v1, v.v);
            }
            quads.push_back(quad);
        }
    }
    return quads;
}
} // namespace

// A sprite tree queued into one batch: each picture at its place in the tree, drawn only when the
// batch ends; a plain node's subtree stays out of the batch path.
TEST_F(SpriteSceneTest, SpriteTreeQueuesIntoOneBatchAtItsPlaces)
{
    Render::Texture stone(16, 16, 255), weed(16, 16, 255);
    pictures.Add("stone", 10, 10)->texture = &stone;
    boost::shared_ptr<TestPicture> padded = pictures.Add("weed", 8, 4);
    padded->texture = &weed;
    // The 8 by 4 picture fills half the width and a quarter of the height of its 16 by 16 image.
    padded->uvShareX = 0.5f, padded->uvShareY = 0.25f;
    pictures.Add("hidden", 10, 10)->texture = &stone;

    boost::shared_ptr<Sprite2D> root(new Sprite2D("root", FPoint(100, 50)));
    boost::shared_ptr<Sprite2D> rock(new Sprite2D("rock", "stone", FPoint(10, 0)));
    boost::shared_ptr<Sprite2D> plant(new Sprite2D("plant", "weed", FPoint(0, 20)));
    plant->alpha = 0.5f;
    rock->AddChild(plant);
    root->AddChild(rock);
    // The group is a plain DisplayObject2D, so its child must not enter the batch. That is why the
    // count below is 2 although three sprites have pictures.
    boost::shared_ptr<DisplayObject2D> group(new DisplayObject2D("group", "", FPoint(0, 0)));
    group->AddChild(boost::shared_ptr<Sprite2D>(new Sprite2D("inGroup", "hidden", FPoint(0, 0))));
    root->AddChild(group);

    Render::SpriteBatch batch;
    batch.Begin(Render::SpriteBatch::MODE_QUEUE, true);
    root->DrawToBatch(&batch);
    EXPECT_EQ(2, batch.GetCount());
    EXPECT_TRUE(device.Draws().empty()) << "nothing is drawn before the batch ends";
    batch.End();

    const std::vector<DrawnQuad> quads = DrawnQuads(device);
    ASSERT_EQ(2u, quads.size());
    // The whole picture of its image: a sprite of its size.
    EXPECT_EQ(&stone, quads[0].texture);
    // Positions add up along the tree: 100 + 10 = 110 and 50 + 0 = 50 for the rock. The plant adds
    // 20 to y and spans (110, 70) to (118, 74).
    EXPECT_FLOAT_EQ(110, quads[0].x0);
    EXPECT_FLOAT_EQ(50, quads[0].y0);
    EXPECT_FLOAT_EQ(120, quads[0].x1);
    EXPECT_FLOAT_EQ(60, quads[0].y1);
    EXPECT_FLOAT_EQ(1, quads[0].u1);
    EXPECT_EQ(255u, quads[0].alpha);
    // A picture in a larger image takes its share of the image only, with its node's alpha.
    EXPECT_EQ(&weed, quads[1].texture);
    EXPECT_FLOAT_EQ(110, quads[1].x0);
    EXPECT_FLOAT_EQ(70, quads[1].y0);
    EXPECT_FLOAT_EQ(118, quads[1].x1);
    EXPECT_FLOAT_EQ(74, quads[1].y1);
    EXPECT_FLOAT_EQ(0.5f, quads[1].u1);
    EXPECT_FLOAT_EQ(0.25f, quads[1].v1);
    // 0.5 * 255 = 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(128u, quads[1].alpha, 1u);
    // Queueing must pop every colour it pushed, or later drawing would inherit the plant's alpha.
    EXPECT_EQ(0u, Render::GetColorStackDepth());

    // Without a batch the tree draws at once, the plain node's children too.
    device.ClearRecord();
    root->DrawChildren(nullptr);
    EXPECT_EQ(3u, device.Draws().size());
}

// With no batch the batch path draws at once, and still without the sprite effects: no effect's
// alpha, scale or position, on the sprite or on its children.
TEST_F(SpriteSceneTest, BatchPathWithoutABatchDrawsThePlainSpritesAtOnce)
{
    Render::Texture stone(16, 16, 255);
    pictures.Add("stone", 10, 10)->texture = &stone;
    boost::shared_ptr<Sprite2D_Eff> rock(new Sprite2D_Eff("rock", "stone", FPoint(30, 40)));
    // If this effect were applied, the rock would be drawn at (7, 8) with alpha 0.5, so the checks
    // on place and alpha would fail.
    rock->SetPosAlphaScale(SE_PosAlphaScalePtr(new FixedPosAlphaScale()));
    boost::shared_ptr<Sprite2D_Eff> pebble(new Sprite2D_Eff("pebble", "stone", FPoint(0, 20)));
    pebble->SetScaleAnim(SE_ScaleAnimPtr(new FixedScale()));
    rock->AddChild(pebble);

    rock->DrawToBatch(nullptr);
    ASSERT_EQ(2u, device.Draws().size());
    // Each picture at its own place and size, in its own alpha.
    const FPoint places[2] = {FPoint(30, 40), FPoint(30, 60)};
    for (size_t i = 0; i < 2; ++i)
    {
        const RecordingRenderDevice::Draw& draw = device.Draws()[i];
        const math::Vector3 origin = math::Vector3(0, 0, 0).TransformCoord(draw.world);
        // The far corner of the 10 by 10 picture must land exactly 10 units from the origin on
        // both axes. The pebble's scale effect of (2, 0.5) would move it to 20 and 5.
        const math::Vector3 corner = math::Vector3(10, 10, 0).TransformCoord(draw.world);
        EXPECT_FLOAT_EQ(places[i].x, origin.x) << i;
        EXPECT_FLOAT_EQ(places[i].y, origin.y) << i;
        EXPECT_FLOAT_EQ(places[i].x + 10, corner.x) << i;
        EXPECT_FLOAT_EQ(places[i].y + 10, corner.y) << i;
        EXPECT_EQ(255u, draw.color >> 24) << i;
    }
    // A normal Draw writes effect values into these fields. The batch path must leave them as they
    // were, since they would otherwise carry over into later frames.
    EXPECT_EQ(1.0f, rock->alpha);
    EXPECT_EQ(FPoint(30, 40), rock->position);
    EXPECT_EQ(1.0f, pebble->scaleX);
}
