#include "game/fish/GlobalAnimations.h"
#include "render/scene/BinaryContentProvider.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/ModelNode.h"
#include "render/scene/SceneResources.h"
#include "render/scene/XmlContentProvider.h"
#include "SourcePaths.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";
const char* const FISH[] = {"Fish_Sunstripe", "Fish_Bluefin", "Fish_Dotted", "Fish_Redband", "Fish_Violet"};

// Every animation the fish's parts read by name.
const char* const PART_ANIMATIONS[] = {"eyes_up",
                                       "eyes_down",
                                       "eyes_left",
                                       "eyes_right",
                                       "smile",
                                       "big_smile",
                                       "surprise",
                                       "sad",
                                       "anger",
                                       "scare",
                                       "deform_body",
                                       "blink",
                                       "take_food",
                                       "chew_food",
                                       "plavnik_crowded",
                                       "plavnik_normal_move",
                                       "plavnik_normal_move2",
                                       "plavnik_wait_pose",
                                       "normal_move",
                                       "wait_pose"};

std::vector<SceneGraph::ModelNodePtr> LoadBothForms(const std::string& name)
{
    const std::string path = DATA + "models/fish/" + name + ".xml";
    return {SceneGraph::XmlContentProvider().Load(path), SceneGraph::BinaryContentProvider().Load(path + ".bin")};
}

float MaxDifference(const math::Matrix4& a, const math::Matrix4& b)
{
    float d = 0.0f;
    for (int i = 0; i < 16; ++i)
        d = std::max(d, std::fabs(a.m[i] - b.m[i]));
    return d;
}

// The models are read for their nodes and animations alone: their materials ask the null scene
// resources for nothing, whatever an earlier test of this process left installed (the resource
// registry installs itself once touched, and would then make and upload each texture named).
class PartAnimationModelsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        _previous = &SceneGraph::GetSceneResources();
        SceneGraph::SetSceneResources(&_none);
    }
    void TearDown() override { SceneGraph::SetSceneResources(_previous); }

  private:
    SceneGraph::NullSceneResources _none;
    SceneGraph::SceneResources* _previous = nullptr;
};

// A model just loaded has every animation stopped at time 0 with weight 1: each must then hold
// its nodes at their rest pose, or a resting fish is bent by animations nobody plays.
TEST_F(PartAnimationModelsTest, EveryAnimationStartsAtTheRestPoseOfItsNodes)
{
    for (const char* fish : FISH)
    {
        for (const SceneGraph::ModelNodePtr& model : LoadBothForms(fish))
        {
            ASSERT_TRUE(model) << fish;
            for (const auto& entry : model->GetAnimations())
            {
                for (const auto& channel : entry.second->GetChannels())
                {
                    auto* keys = dynamic_cast<SceneGraph::KeyFramedAnimationChannel*>(channel.second.get());
                    ASSERT_TRUE(keys);
                    EXPECT_LT(MaxDifference(keys->Evaluate(0.0f), channel.first->GetLocalTransform()), 2e-4f)
                        << fish << " " << entry.first << " " << keys->GetName();
                }
            }
        }
    }
}

// The rotation keys carry the node's rest orientation: a fin turned out from the body at rest
// swings about that pose, not about the body's axes.
TEST_F(PartAnimationModelsTest, FinWavesSwingAboutTheFinsRestOrientation)
{
    for (const SceneGraph::ModelNodePtr& model : LoadBothForms("Fish_Sunstripe"))
    {
        ASSERT_TRUE(model);
        for (const char* fin : {"fin_left", "fin_right"})
        {
            SceneGraph::SceneNodePtr node = model->GetNodeByName(fin);
            ASSERT_TRUE(node) << fin;
            const math::Matrix4& rest = node->GetLocalTransform();
            ASSERT_GT(std::fabs(rest.m[6]) + std::fabs(rest.m[9]), 0.1f) << fin << " turns out from the body";
            auto animation = boost::dynamic_pointer_cast<SceneGraph::KeyFramedAnimation>(
                model->GetAnimations().at("plavnik_normal_move"));
            ASSERT_TRUE(animation);
            auto* keys =
                dynamic_cast<SceneGraph::KeyFramedAnimationChannel*>(animation->GetChannels().at(node.get()).get());
            ASSERT_TRUE(keys);
            // A quarter of the cycle on, the fin has turned about its own y axis only: its own
            // y row stays where the rest pose has it.
            const math::Matrix4 turned = keys->Evaluate(animation->GetDuration() / 4.0f);
            for (int j = 0; j < 3; ++j)
                EXPECT_NEAR(rest.m[4 + j], turned.m[4 + j], 1e-3f) << fin << " row y, column " << j;
            EXPECT_GT(MaxDifference(turned, rest), 0.1f) << fin << " moves";
        }
    }
}

TEST_F(PartAnimationModelsTest, DemoFishCarryThePartsAnimationsAndTheirSpeciesTricks)
{
    TiXmlDocument fishes;
    ASSERT_TRUE(fishes.LoadFile(DATA + "ISpyFishes.xml"));
    int species = 0;
    for (const TiXmlElement* fish = fishes.RootElement()->FirstChildElement("fish"); fish;
         fish = fish->NextSiblingElement("fish"), ++species)
    {
        const std::string id = fish->Attribute("animationId");
        SCOPED_TRACE(id);
        const SceneGraph::ModelNodePtr model = LoadBothForms(id)[1];
        ASSERT_TRUE(model);
        for (const char* name : PART_ANIMATIONS)
            EXPECT_EQ(1u, model->GetAnimations().count(name)) << name;
        int tricks = 0;
        const TiXmlElement* list = fish->FirstChildElement("specificAnimations");
        ASSERT_TRUE(list);
        for (const TiXmlElement* a = list->FirstChildElement("animation"); a; a = a->NextSiblingElement("animation"))
        {
            const std::string name = a->Attribute("name");
            EXPECT_NE(0, GlobalAnimations::TrickId(name)) << name << " is a trick";
            EXPECT_EQ(1u, model->GetAnimations().count(name)) << name;
            ++tricks;
        }
        EXPECT_GE(tricks, 3);
    }
    EXPECT_EQ(14, species);
}
} // namespace
