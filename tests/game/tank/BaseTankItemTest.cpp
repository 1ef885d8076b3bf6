/*
 * Checks what tank items share: pick serials, the picked item, fog colour and fog program,
 * placement height and the sphere test under the mouse. A bare item class makes the abstract base
 * usable and lets a test decide whether the item answers a pick. The serial counter, the picked
 * id, the resource registry and the current render device are shared by all items, so tests that
 * depend on them set them first, and the one that swaps the device puts the old one back.
 */
#include "game/tank/BaseTankItem.h"

#include "TankTestKit.h"
#include "render/ShaderProgram.h"
#include "render/scene/ModelNode.h"
#include "resources/ResourceRegistry.h"
#include "support/RecordingRenderDevice.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

namespace
{
// The smallest item that can be made. Hover questions go straight to the base's pick helpers, so
// the tests exercise the base and nothing of a real item.
class Item : public BaseTankItem
{
  public:
    Item(const std::string& type, const std::string& background = "") : BaseTankItem(type, "id", background) {}
    void Draw() override {}
    void Update(float) override {}
    void AcceptMessage(const Message&) override {}
    bool MouseDown(const IPoint&) override { return false; }
    void MouseUp(const IPoint&) override {}
    void MouseMove(const IPoint&) override {}
    bool IsMouseOver(const IPoint& point) override { return IsPicked(point); }
    int GetHoverState(const IPoint& point) override { return GetHoverStateByPick(point); }
    bool IsFinished() override { return false; }
    // Answers as the test tells it to. An item that answers writes its own serial as the picked
    // id; one that does not leaves the id as it was, so it never clears another item's pick.
    bool PickTest(const IPoint&) override
    {
        if (!answers)
            return false;
        SetPickedItemId(GetPickSerial());
        return true;
    }
    bool answers = false;
};

class BaseTankItemTest : public TankTest::Fixture
{
};

// Does nothing and reports success. The tests compare only its address, to see which program an
// item was given.
class NoProgram final : public Render::ShaderProgram
{
  public:
    bool Load(const std::string&, const std::string&) override { return true; }
    bool Compile(const std::string&, const std::string&) override { return true; }
    void Upload() override {}
    void Release() override {}
    void Bind() override {}
    void Unbind() override {}
    void SetVSConstant(const std::string&, const float*, int) override {}
    bool HasVSParam(const std::string&) const override { return false; }
    void SetPSConstant(const std::string&, const float*, int) override {}
    bool HasPSParam(const std::string&) const override { return false; }
    int GetPSRegister(const std::string&) override { return 0; }
};

// A device that skins models itself or not, and runs vertex and pixel programs 2.0 or not.
class ProgramsDevice final : public TestSupport::RecordingRenderDevice
{
  public:
    // The bone limit counts only while skins is set; otherwise the answer is no for any number of
    // bones.
    bool CanSkin(int boneCount) const override { return skins && boneCount <= 83; }
    bool SupportsVertexShader(int, int) const override { return programs; }
    bool SupportsPixelShader(int, int) const override { return programs; }
    bool skins = false;
    bool programs = false;
};

TEST_F(BaseTankItemTest, PickSerialCountsFromZeroAndWrapsAfterTwentyFourBits)
{
    // The counter is shared by all items, so it is set here to make the serials independent of
    // items made earlier.
    BaseTankItem::SetSerialCounter(0);
    Item first("beauty");
    Item second("fish");
    EXPECT_EQ(0, first.GetPickSerial());
    EXPECT_EQ(1, second.GetPickSerial());
    // The largest number that fits in 24 bits; the next item has to start again at 0.
    BaseTankItem::SetSerialCounter(0xFFFFFF);
    Item last("beauty");
    Item wrapped("beauty");
    EXPECT_EQ(0xFFFFFF, last.GetPickSerial());
    EXPECT_EQ(0, wrapped.GetPickSerial());
    // A serial is turned into a colour byte by byte, 0x12 to red, 0x34 to green and 0x56 to blue.
    // This is why serials must stay within 24 bits.
    EXPECT_EQ(Color(0x12, 0x34, 0x56, 255), BaseTankItem::PickColor(0x123456));
}

TEST_F(BaseTankItemTest, FogColourScalesByHeightFactorWithClamping)
{
    struct Case
    {
        float factor;
        uint8_t expected;
    } cases[] = {{1.5f, 150}, {3.0f, 255}, {-0.5f, 0}, {1.0f, 100}, {0.999f, 99}};
    // The product is cut off, not rounded: 100 * 0.999 = 99.9 gives 99. Results outside a byte are
    // held at its ends, so 300 becomes 255 and -50 becomes 0.
    for (const Case& c : cases)
    {
        const Color scaled = BaseTankItem::ScaleFogColor(Color(100, 100, 100, 77), c.factor);
        EXPECT_EQ(c.expected, scaled.red) << c.factor;
        EXPECT_EQ(c.expected, scaled.green) << c.factor;
        EXPECT_EQ(c.expected, scaled.blue) << c.factor;
        EXPECT_EQ(77, scaled.alpha) << "alpha stays";
    }
}

TEST_F(BaseTankItemTest, BackgroundSuppliesFogColourAndPlacementHeight)
{
    Item plain("beauty");
    // Without a background the item falls back to a mid grey fog and a height of 700.
    EXPECT_EQ(Color(100, 100, 100, 255), plain.GetFogColor());
    EXPECT_EQ(700, plain.GetAllowedPlacementHeight());

    BackgroundDescription& known = info->FindBackground("Reef");
    known.fogColor = Color(10, 20, 30, 40);
    known.allowedPlacementHeight = 512;
    Item linked("beauty", "Reef");
    // The colour is taken from the description but its alpha of 40 is not: fog is always expected
    // to be opaque here.
    EXPECT_EQ(Color(10, 20, 30, 255), linked.GetFogColor());
    EXPECT_EQ(512, linked.GetAllowedPlacementHeight());

    // An unknown name makes an empty description: white fog, height 0.
    plain.SetBackground("Nowhere");
    EXPECT_EQ(Color(255, 255, 255, 255), plain.GetFogColor());
    EXPECT_EQ(0, plain.GetAllowedPlacementHeight());
}

TEST_F(BaseTankItemTest, PickPassMarksOnlyTheItemThatAnswered)
{
    Item a("fish"), b("tankCoin");
    // The picked id is shared by all items and may be left over from another test, so it is
    // emptied first.
    BaseTankItem::SetPickedItemId(BaseTankItem::NO_PICKED_ITEM);
    EXPECT_FALSE(a.PickTest(IPoint(1, 1)));
    EXPECT_FALSE(a.IsMouseOver(IPoint(1, 1)));
    EXPECT_FALSE(b.IsMouseOver(IPoint(1, 1)));
    EXPECT_EQ(BaseTankItem::NO_PICKED_ITEM, BaseTankItem::GetPickedItemId());
    b.answers = true;
    EXPECT_TRUE(b.PickTest(IPoint(1, 1)));
    EXPECT_TRUE(b.IsMouseOver(IPoint(1, 1)));
    EXPECT_EQ(1, b.GetHoverState(IPoint(1, 1)));
    // The point is the same for both items. Only the picked id decides, so the item that did not
    // answer shows no hover.
    EXPECT_EQ(0, a.GetHoverState(IPoint(1, 1)));
}

TEST_F(BaseTankItemTest, BaseOperationsAnswerNeutrally)
{
    Item item("beauty");
    EXPECT_EQ("beauty", item.GetType());
    EXPECT_FALSE(item.IsDecoration());
    EXPECT_FALSE(item.React());
    EXPECT_FALSE(item.UpdateIdleReaction(100.0f));
    EXPECT_EQ(0.0f, item.GetPosition().Length());
    // No shader programs on the recording device: fixed-function fog only.
    EXPECT_EQ(nullptr, item.GetFogShader());
}
// Every kind of item takes its fog program where the device skins models itself, and only there.
TEST_F(BaseTankItemTest, TheFogProgramIsBoundWhereTheDeviceSkinsForEveryKind)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    auto fishFog = boost::make_shared<NoProgram>();
    auto spriteFog = boost::make_shared<NoProgram>();
    registry.Shaders().Add("FishFog", fishFog, "", "test");
    registry.Shaders().Add("SpriteFog", spriteFog, "", "test");
    ProgramsDevice programsDevice;
    Render::RenderDeviceInterface* previous = Render::device;
    // Items look at the global device, so it is swapped for the whole loop and put back
    // afterwards; the local one is gone when the test ends.
    Render::device = &programsDevice;
    struct Case
    {
        bool skins, programs;
        const char* type;
        Render::ShaderProgram* expected;
    } cases[] = {
        {true, false, "fish", fishFog.get()},       {true, false, "beauty", spriteFog.get()},
        {true, false, "tankCoin", spriteFog.get()}, {false, true, "fish", nullptr},
        {false, true, "beauty", nullptr},           {false, true, "xpStar", nullptr},
        {true, true, "Fish", spriteFog.get()},
    };
    // Skinning alone decides whether there is a program; running 2.0 programs without it gives
    // null. The type then chooses which one, with case counting: "fish" gets the fish program,
    // while "Fish" gets the one for all others.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + (c.skins ? " skinning" : "") + (c.programs ? " programs" : ""));
        programsDevice.skins = c.skins;
        programsDevice.programs = c.programs;
        Item item(c.type);
        EXPECT_EQ(c.expected, item.GetFogShader());
    }
    Render::device = previous;
    registry.Clear();
}

// The sphere test of coins, shells and stars: the mouse ray through the device's view and
// projection against a sphere in the model's own space, scaled and placed by the node.
TEST_F(BaseTankItemTest, PickTestSphereMeetsTheSphereInTheNodesOwnSpace)
{
    // Screen pixels straight to normalised coordinates, depth kept inside 0..1.
    const math::Matrix4 projection(2.0f / 1024.0f, 0, 0, 0, 0, 2.0f / 768.0f, 0, 0, 0, 0, 1.0f / 2000.0f, 0, -1.0f,
                                   -1.0f, 0.5f, 1.0f);
    // SetMatrix acts on the mode selected last. The mode is set back to world afterwards, so later
    // matrix calls do not overwrite the projection.
    device.SetMatrixMode(Render::MATRIX_PROJECTION);
    device.SetMatrix(projection);
    device.SetMatrixMode(Render::MATRIX_WORLD);
    // The centre is in the model's own units, so the node's scale moves it too: at scale 7 it lies
    // 3.79 * 7 = 26.53 above the node's y of 300.
    const math::Vector3 centre(0.0f, 3.79f, 0.0f);
    struct Case
    {
        float scale;
        IPoint mouse;
        bool hit;
    } cases[] = {
        // The coin's sphere, radius 6.01 around (500, 303.79) on the screen.
        {1.0f, IPoint(500, 304), true},
        {1.0f, IPoint(506, 304), true},
        {1.0f, IPoint(507, 304), false},
        {1.0f, IPoint(500, 310), false},
        {1.0f, IPoint(100, 100), false},
        // Scaled by 7: radius 42.07 around (500, 326.53).
        {7.0f, IPoint(540, 326), true},
        {7.0f, IPoint(543, 326), false},
        {7.0f, IPoint(500, 368), true},
        {7.0f, IPoint(500, 369), false},
    };
    // The hits and misses lie close to the edge. At scale 1, x 506 is 6 away and within 6.01,
    // while 507 is 7 away. At scale 7, y 368 is 41.47 away and within 42.07, while 369 is 42.47
    // away.
    for (const Case& c : cases)
    {
        boost::shared_ptr<SceneGraph::ModelNode> node(new SceneGraph::ModelNode("coin", nullptr));
        math::Matrix4 scaling, place;
        scaling.Scaling(c.scale, c.scale, c.scale);
        place.Translation(500.0f, 300.0f, -200.0f);
        // Scaling comes first, so the node's place is not scaled along with the model; the other
        // order would put it at x 3500.
        node->SetLocalTransform(scaling * place);
        node->ResetCurrentTransform();
        // The test uses the node's world transform, which follows the new local one only after
        // these updates.
        node->UpdateWorldTransform();
        EXPECT_EQ(c.hit, BaseTankItem::PickTestSphere(c.mouse, node, centre, 6.01f))
            << c.scale << " at " << c.mouse.x << ", " << c.mouse.y;
    }
    // No node counts as no hit, so an item without a model can be asked as well.
    EXPECT_FALSE(BaseTankItem::PickTestSphere(IPoint(500, 304), nullptr, centre, 6.01f));
}

} // namespace
