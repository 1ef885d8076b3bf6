#pragma once

#include "game/data/GameInfo.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace FishPartsTest
{
// A model instance with named key-framed animations of the given lengths (25 ticks a second) and
// no nodes: the parts only read and drive the animations.
inline Render::ModelAnimationPtr MakeModel(const std::vector<std::pair<std::string, float>>& animations)
{
    SceneGraph::ModelNodePtr root(new SceneGraph::ModelNode("fish", nullptr));
    for (const auto& a : animations)
        root->AddAnimation(
            SceneGraph::AnimationPtr(new SceneGraph::KeyFramedAnimation(a.first, a.second * 25.0f, 25.0f)));
    return Render::ModelAnimationPtr(new Render::ModelAnimation(root));
}

// Every animation the parts drive, with the lengths the tests count on.
inline std::vector<std::pair<std::string, float>> FullFishAnimations()
{
    return {{"smile", 1.2f},
            {"big_smile", 0.8f},
            {"surprise", 0.64f},
            {"sad", 0.96f},
            {"anger", 0.64f},
            {"scare", 0.48f},
            {"deform_body", 1.2f},
            {"blink", 0.24f},
            {"take_food", 0.4f},
            {"chew_food", 0.32f},
            {"plavnik_crowded", 0.4f},
            {"plavnik_normal_move", 1.0f},
            {"plavnik_normal_move2", 0.48f},
            {"plavnik_wait_pose", 2.0f},
            {"normal_move", 1.2f},
            {"wait_pose", 2.4f},
            {"eyes_up", 0.4f},
            {"eyes_down", 0.4f},
            {"eyes_left", 0.4f},
            {"eyes_right", 0.4f},
            {"laughs", 2.0f},
            {"big_scare", 1.0f}};
}

inline SceneGraph::Animation& Anim(const Render::ModelAnimationPtr& model, const std::string& name)
{
    return *model->GetModel()->GetAnimations().at(name);
}

inline float Weight(const Render::ModelAnimationPtr& model, const std::string& name)
{
    return Anim(model, name).GetWeight();
}

// A game state per test (the parts read its switches and species); frame times are powers of two
// so that sums of them are exact.
class Fixture : public ::testing::Test
{
  protected:
    static constexpr float DT = 1.0f / 64.0f;

    void SetUp() override { info.reset(new GameInfo()); }
    void TearDown() override { info.reset(); }

    std::unique_ptr<GameInfo> info;
};
} // namespace FishPartsTest
