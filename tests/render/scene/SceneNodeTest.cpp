/*
 * Tests the scene graph on trees built by hand: bounding boxes and rays, world transforms, lookup
 * by name, cloning and the drawing of a model's box. A node's parent pointer and its place among
 * the parent's children are set separately, so the tests do both. A model needs RebuildIndex
 * before its nodes can be looked up by name, and Update before world transforms are read. Where a
 * screen or draw calls are needed, a recording device stands in for the real one.
 */
#include "Core/IPoint.h"
#include "SceneTestHelpers.h"
#include "render/DrawFunctions.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/MeshNode.h"
#include "render/scene/ModelNode.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

using namespace SceneGraph;
using SceneTest::ExpectMatrixNear;
using SceneTest::ExpectVectorNear;
using SceneTest::Translation;

namespace
{
// Names the parent but does not attach the node to it; the caller still has to call AddChild or
// AddRoot. The current transform starts equal to the local one, so an unanimated node is at its
// rest place.
SceneNodePtr MakeNode(const std::string& name, SceneNode* parent, const math::Matrix4& local = math::Matrix4())
{
    SceneNodePtr node = boost::make_shared<SceneNode>(name, parent, NODE_TYPE_PLAIN);
    node->SetLocalTransform(local);
    node->SetCurrentTransform(local);
    return node;
}

// body (10, 0, 0) -> fin (0, 5, 0) -> tip (0, 0, 1); a second root "eye" at (0, 0, 3).
ModelNodePtr MakeModel()
{
    ModelNodePtr model = boost::make_shared<ModelNode>("fish", nullptr);
    SceneNodePtr body = MakeNode("body", model.get(), Translation(10, 0, 0));
    SceneNodePtr fin = MakeNode("fin", body.get(), Translation(0, 5, 0));
    SceneNodePtr tip = MakeNode("tip", fin.get(), Translation(0, 0, 1));
    fin->AddChild(tip);
    body->AddChild(fin);
    model->AddRoot(body);
    model->AddRoot(MakeNode("eye", model.get(), Translation(0, 0, 3)));
    // Comes last, when the whole tree is attached, so that the index holds all four nodes.
    model->RebuildIndex();
    return model;
}
} // namespace

TEST(BoundingBoxTest, ResetBoxTakesTheFirstPointAndIgnoresEmptyBoxes)
{
    BoundingBox box;
    EXPECT_TRUE(box.IsEmpty());
    // The first point becomes both corners. A box that started at the origin instead would have
    // its min at (0, 0, 0).
    box.Extend(math::Vector3(1, 2, 3));
    ExpectVectorNear(box.min, math::Vector3(1, 2, 3));
    ExpectVectorNear(box.max, math::Vector3(1, 2, 3));
    // An empty box has no corners to add, so the box must come out unchanged.
    box.Extend(BoundingBox());
    ExpectVectorNear(box.min, math::Vector3(1, 2, 3));
    ExpectVectorNear(box.max, math::Vector3(1, 2, 3));
}

TEST(BoundingBoxTest, RayCases)
{
    BoundingBox box;
    box.Extend(math::Vector3(-1, -1, -1));
    box.Extend(math::Vector3(1, 1, 1));
    struct Case
    {
        const char* name;
        math::Vector3 origin, direction;
        bool hit;
    };
    // The box is the cube from -1 to 1. From (0, 0, -5) along z the ray enters at z = -1 after 4
    // units. The parallel case reaches that plane at y = 3, outside the face. The edge case meets
    // it exactly at x = y = 1, so the limits themselves count as inside.
    const Case cases[] = {
        {"inside", {0, 0, 0}, {0, 0, 1}, true},
        {"from the front through min z", {0, 0, -5}, {0, 0, 1}, true},
        {"pointing away", {0, 0, -5}, {0, 0, -1}, false},
        {"on the min x face pointing inward", {-1, 0, 0}, {1, 0, 0}, true},
        {"on the min x face pointing outward", {-1, 0, 0}, {-1, 0, 0}, false},
        {"parallel outside (zero x skips the x faces)", {0, 3, -5}, {0, 0, 1}, false},
        {"misses beside", {3, 0, -5}, {0, 0, 1}, false},
        {"edge counts", {1, 1, -5}, {0, 0, 1}, true},
        {"through max y going down", {0, 5, 0}, {0, -1, 0}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(box.IntersectsRay(c.origin, c.direction), c.hit);
    }
}

TEST(SceneNodeTest, ChildWorldTransformFollowsItsParent)
{
    ModelNodePtr model = MakeModel();
    model->Update(0.0f);
    SceneNodePtr fin = model->GetNodeByName("fin");
    ASSERT_TRUE(fin);
    // Translations add up down the tree: the body's (10, 0, 0) and the fin's (0, 5, 0), and for
    // the tip another 1 in z.
    ExpectVectorNear(fin->GetWorldTransform().GetTranslation(), math::Vector3(10, 5, 0));
    ExpectVectorNear(model->GetNodeByName("tip")->GetWorldTransform().GetTranslation(), math::Vector3(10, 5, 1));

    // The model's own base transform applies after the hierarchy's.
    model->SetLocalTransform(Translation(0, 0, 100));
    model->Update(0.0f);
    const math::Matrix4 first = fin->GetWorldTransform();
    // A second update with nothing changed must give the same matrix. If the base transform piled
    // up, z would go from 100 to 200.
    model->Update(0.0f);
    ExpectMatrixNear(fin->GetWorldTransform(), first);
    ExpectVectorNear(first.GetTranslation(), math::Vector3(10, 5, 100));

    // The plain recursive update gives the same result.
    SceneNodePtr standalone = MakeNode("root", nullptr, Translation(1, 0, 0));
    SceneNodePtr child = MakeNode("child", standalone.get(), Translation(0, 2, 0));
    standalone->AddChild(child);
    standalone->Update(0.0f);
    ExpectVectorNear(child->GetWorldTransform().GetTranslation(), math::Vector3(1, 2, 0));
}

TEST(SceneNodeTest, IndexAndListInPreOrderByName)
{
    ModelNodePtr model = MakeModel();
    std::vector<std::string> names;
    for (const auto& node : model->GetNodeList())
        names.push_back(node->GetName());
    // Depth first, with a parent before its children: the whole branch under "body" comes before
    // the second root.
    EXPECT_EQ(names, (std::vector<std::string>{"body", "fin", "tip", "eye"}));
    EXPECT_EQ(model->GetNodeIndex().size(), 4u);
    EXPECT_FALSE(model->GetNodeByName("gill"));
    // A failed lookup must not leave an empty entry behind, as operator[] on a map would.
    EXPECT_EQ(model->GetNodeIndex().size(), 4u);
    // A second root of the same name is refused, since a name stands for one node.
    EXPECT_FALSE(model->AddRoot(MakeNode("eye", model.get())));
}

TEST(SceneNodeTest, FindNodeSearchesChildrenInNameOrderAndDirectChildrenFirst)
{
    SceneNodePtr root = MakeNode("root", nullptr);
    SceneNodePtr a = MakeNode("a", root.get());
    SceneNodePtr b = MakeNode("b", root.get());
    SceneNodePtr deepUnderA = MakeNode("x", a.get(), Translation(1, 0, 0));
    SceneNodePtr deepUnderB = MakeNode("x", b.get(), Translation(2, 0, 0));
    a->AddChild(deepUnderA);
    b->AddChild(deepUnderB);
    // Added in reverse, so finding the node under "a" shows that the search goes by name and not
    // by the order of adding.
    root->AddChild(b);
    root->AddChild(a);
    EXPECT_EQ(root->FindNode("x"), deepUnderA);

    // In name order the search would go down into "a" first, so this node is found only if direct
    // children are looked at before any deeper ones.
    SceneNodePtr direct = MakeNode("x", root.get());
    root->AddChild(direct);
    EXPECT_EQ(root->FindNode("x"), direct);
    // The search covers what lies below a node, not the node itself.
    EXPECT_FALSE(root->FindNode("root"));
    EXPECT_FALSE(root->FindNode("none"));
    // A child with a name already taken is refused and the first one stays.
    EXPECT_FALSE(root->AddChild(MakeNode("a", root.get())));
    EXPECT_EQ(root->FindNode("a"), a);
}

TEST(SceneNodeTest, ScreenRayThroughCentreAndCorner)
{
    SceneTest::RecordingDeviceScope scope;
    const float w = float(scope.device.GetScreenWidth());
    const float h = float(scope.device.GetScreenHeight());
    math::Vector3 origin, direction;
    // With an identity matrix the ray comes out in clip coordinates: the middle of the screen is
    // (0, 0) and the ray runs along +z.
    ScreenRay(IPoint(int(w / 2), int(h / 2)), math::Matrix4(), origin, direction);
    ExpectVectorNear(origin, math::Vector3(0, 0, 0));
    ExpectVectorNear(direction, math::Vector3(0, 0, 1));
    // Pixel (0, 0) maps to (-1, -1), so y is not flipped on the way from the screen.
    ScreenRay(IPoint(0, 0), math::Matrix4(), origin, direction);
    ExpectVectorNear(origin, math::Vector3(-1, -1, 0));
    ExpectVectorNear(direction, math::Vector3(0, 0, 1));
}

TEST(SceneNodeTest, HitTestUsesTheNodesWorldTransform)
{
    SceneTest::RecordingDeviceScope scope;
    SceneNodePtr node = MakeNode("n", nullptr, Translation(0.5f, 0, 0));
    node->GetBoundingBox().Extend(math::Vector3(-0.1f, -0.1f, -0.1f));
    node->GetBoundingBox().Extend(math::Vector3(0.1f, 0.1f, 0.1f));
    // The hit test reads the world transform, which holds the translation only after an update.
    node->Update(0.0f);
    const int w = scope.device.GetScreenWidth(), h = scope.device.GetScreenHeight();
    // The node's centre lies at clip x 0.5: three quarters across the screen.
    EXPECT_TRUE(node->HitTest(IPoint(w * 3 / 4, h / 2)));
    // The middle of the screen is clip x 0, outside the moved box, which spans 0.4 to 0.6. Tested
    // untransformed, the box would be hit here and missed above.
    EXPECT_FALSE(node->HitTest(IPoint(w / 2, h / 2)));
}

TEST(SceneNodeTest, CloneIsIndependent)
{
    ModelNodePtr model = MakeModel();
    auto animation = boost::make_shared<KeyFramedAnimation>("swim", 10.0f, 10.0f);
    SceneNode* fin = model->GetNodeByName("fin").get();
    auto channel = boost::make_shared<KeyFramedAnimationChannel>("fin", animation.get());
    channel->AddTransformKey(0.0f, Translation(0, 5, 0));
    channel->AddTransformKey(5.0f, Translation(0, 50, 0));
    // Keys are sorted once all are added and before the animation plays.
    channel->SortKeys();
    // Channels are keyed by node pointer, so a clone has to swap each key for its own node.
    // Otherwise playing the copy would move the original's fin.
    animation->AddChannel(fin, channel);
    model->AddAnimation(animation);

    ModelNodePtr copy = model->CloneModel();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetNodeIndex().size(), 4u);
    for (const auto& entry : copy->GetNodeIndex())
    {
        SCOPED_TRACE(entry.first);
        // Each name must lead to a new node, not to one shared with the original.
        EXPECT_NE(entry.second, model->GetNodeByName(entry.first));
    }
    // Parent pointers must lead into the copy as well, or its nodes would follow the original's
    // transforms.
    EXPECT_EQ(copy->GetNodeByName("body")->GetParent(), copy.get());
    EXPECT_EQ(copy->GetNodeByName("fin")->GetParent(), copy->GetNodeByName("body").get());

    AnimationPtr copied = copy->GetAnimations()["swim"];
    ASSERT_TRUE(copied);
    EXPECT_NE(copied, animation);
    ASSERT_EQ(copied->GetChannels().size(), 1u);
    EXPECT_EQ(copied->GetChannels().begin()->first, copy->GetNodeByName("fin").get());

    copied->Play();
    copy->Update(0.25f);
    model->Update(0.25f);
    ExpectVectorNear(model->GetNodeByName("fin")->GetWorldTransform().GetTranslation(), math::Vector3(10, 5, 0));
    // A quarter of a second at 10 ticks per second is tick 2.5, halfway between the keys at 0 and
    // 5, so y = 5 + 45 / 2 = 27.5. The original gets the same step but is stopped and stays at 5.
    ExpectVectorNear(copy->GetNodeByName("fin")->GetWorldTransform().GetTranslation(), math::Vector3(10, 27.5f, 0));
    EXPECT_EQ(animation->GetState(), ANIMATION_STOPPED);
}

TEST(SceneNodeTest, CloneKeepsNestedMeshNodesUnderTheirHierarchyParent)
{
    ModelNodePtr model = boost::make_shared<ModelNode>("m", nullptr);
    SceneNodePtr body = MakeNode("body", model.get(), Translation(10, 0, 0));
    auto mesh = boost::make_shared<MeshNode>("skin", body.get());
    mesh->SetLocalTransform(Translation(0, 1, 0));
    body->AddChild(mesh);
    model->AddRoot(body);
    // The mesh node is linked twice, under the body and directly under the model, while its parent
    // remains the body.
    model->AddChild(mesh);
    model->RebuildIndex();

    ModelNodePtr copy = model->CloneModel();
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    const SceneNodePtr& drawn = copy->GetChildren().begin()->second;
    // Both links must lead to one cloned node. Two separate clones would let the one in the child
    // list differ from the one found by name.
    EXPECT_EQ(drawn, copy->GetNodeByName("skin"));
    model->Update(0.0f);
    copy->Update(0.0f);
    ExpectMatrixNear(drawn->GetWorldTransform(), mesh->GetWorldTransform());
    // The x of 10 comes from the body. With the model as the clone's parent it would be 0.
    ExpectVectorNear(drawn->GetWorldTransform().GetTranslation(), math::Vector3(10, 1, 0));
}

TEST(ModelNodeTest, BoundingBoxDrawsTwelveRedLinesAndRestoresState)
{
    SceneTest::RecordingDeviceScope scope;
    ModelNodePtr model = boost::make_shared<ModelNode>("m", nullptr);
    model->GetBoundingBox().Extend(math::Vector3(0, 0, 0));
    model->GetBoundingBox().Extend(math::Vector3(1, 1, 1));
    model->Draw();
    // The box is off by default, so the first draw makes no line.
    EXPECT_EQ(scope.device.Count("DrawLine"), 0u);

    // The red goes on the colour stack (under a half-faded colour: half-faded red) and comes off it.
    scope.device.SetLightingEnabled(true);
    Render::BeginColor(Color(255, 255, 255, 128));
    // Taken after the test's own colour is pushed, so the later comparison sees only what Draw
    // pushes and pops.
    const size_t depth = Render::GetColorStackDepth();
    model->SetShowBoundingBox(true);
    model->Draw();
    EXPECT_EQ(scope.device.Count("DrawLine"), 12u);
    for (const auto& draw : scope.device.Draws())
        EXPECT_EQ(draw.color, 0x80FF0000u) << draw.name;
    EXPECT_TRUE(scope.device.IsLightingEnabled());
    EXPECT_EQ(depth, Render::GetColorStackDepth());
    EXPECT_EQ(scope.device.GetCurrentColorARGB(), 0x80FFFFFFu);
    EXPECT_EQ(scope.device.GetMatrixMode(), Render::MATRIX_WORLD);
    EXPECT_EQ(scope.device.UnbalancedPops(), 0);
    // Takes off the colour pushed above, so that the stack is left as it was found.
    Render::EndColor();
}

// The box is drawn untextured, and the texture bound before it is bound again afterwards.
TEST(ModelNodeTest, BoundingBoxRebindsTheTextureOrTargetBoundBeforeIt)
{
    SceneTest::RecordingDeviceScope scope;
    Render::Texture skin(4, 4, 255);
    Render::Target mirror(4, 4);
    ModelNodePtr model = boost::make_shared<ModelNode>("m", nullptr);
    model->GetBoundingBox().Extend(math::Vector3(0, 0, 0));
    model->GetBoundingBox().Extend(math::Vector3(1, 1, 1));
    model->SetShowBoundingBox(true);
    // At most one of the two pointers is set, and with neither set nothing is bound before the
    // draw.
    struct Case
    {
        const char* name;
        Render::Texture* texture;
        Render::Target* target;
    };
    for (const Case& c : {Case{"texture", &skin, nullptr}, Case{"target", nullptr, &mirror},
                          Case{"nothing", nullptr, nullptr}})
    {
        SCOPED_TRACE(c.name);
        // Each case starts with the skin bound, so the target has to replace it and the empty case
        // has to take it off.
        scope.device.BindTexture(&skin, 0, 0);
        if (c.target)
            scope.device.BindRenderTarget(c.target, 0, 0);
        else if (!c.texture)
            scope.device.UnbindTextures(false);
        // Drops the calls made by the setup, so the draws counted below are the box's own twelve
        // edges.
        scope.device.ClearRecord();
        model->Draw();
        ASSERT_EQ(12u, scope.device.Draws().size());
        for (const auto& draw : scope.device.Draws())
            EXPECT_EQ(nullptr, draw.texture) << draw.name;
        // Both slots are checked in each case: bringing back the texture must not leave a target
        // bound, nor the other way round.
        EXPECT_EQ(c.texture, scope.device.GetCurrentTexture());
        EXPECT_EQ(c.target, scope.device.GetCurrentTargetTexture());
    }
}
