#include "game/popups/DisplayFish.h"

#include "PopupsTestKit.h"
#include "Core/InputSystemImpl.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/popups/RankUpIcon.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"
#include "resources/ResourceRegistry.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"

#include <rapidxml.hpp>

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
class DisplayFishTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        FishDescription species;
        species.animationId = "Fish_Test";
        species.size = 1.0f;
        species.stages.push_back(FishStage());
        info->fishDescriptions.assign(1, species);
    }
};

TEST_F(DisplayFishTest, ConstructionDrawsItsOwnFacingAndFirstDelaysInTheirRanges)
{
    DisplayFish first;
    DisplayFish second;
    for (const DisplayFish* fish : {&first, &second})
    {
        const math::Vector3 facing = fish->direction->GetValue();
        EXPECT_FLOAT_EQ(0.0f, facing.x);
        EXPECT_GE(facing.y, -0.4f);
        EXPECT_LE(facing.y, -0.2f);
        EXPECT_FLOAT_EQ(-0.8f, facing.z);
        for (const PeriodicEventPtr& event : {fish->blinkEvent, fish->finChangeEvent, fish->lookAroundEvent})
        {
            EXPECT_GE(event->GetTimeLeft(), 5.0f);
            EXPECT_LT(event->GetTimeLeft(), 10.0f);
        }
        EXPECT_GE(fish->hopEvent->GetTimeLeft(), 4.0f);
        EXPECT_LT(fish->hopEvent->GetTimeLeft(), 6.0f);
        EXPECT_FLOAT_EQ(999.0f, fish->directionChangeTrigger->GetTimeLeft());
        EXPECT_FALSE(fish->HasModel());
        EXPECT_FALSE(fish->attentive);
    }
    // Each fish takes draws of its own.
    EXPECT_NE(first.direction->GetValue().y, second.direction->GetValue().y);
    EXPECT_NE(first.blinkEvent->GetTimeLeft(), second.blinkEvent->GetTimeLeft());
}

TEST_F(DisplayFishTest, AnUnknownSpeciesGivesNoModelAndTheFishIsNeitherUpdatedNorDrawn)
{
    TestSupport::LogCapture log;
    DisplayFish fish;
    fish.speciesIndex = 13;
    EXPECT_FALSE(fish.CreateModel());
    EXPECT_TRUE(log.Contains("no fish species 13"));
    fish.Update(0.1f, FPoint());
    fish.Draw();
    EXPECT_FALSE(fish.HasModel());
}

TEST_F(DisplayFishTest, ModelPlacementAndTheAttentiveMoodFollowTheOwnersProtocol)
{
    DisplayFish fish;
    fish.speciesIndex = 0;
    ASSERT_TRUE(fish.CreateModel());
    EXPECT_EQ("Fish_Test", fish.modelName);
    fish.Restart();
    EXPECT_TRUE(fish.attentive);
    EXPECT_GE(fish.hopEvent->GetTimeLeft(), 0.5f);
    EXPECT_LE(fish.hopEvent->GetTimeLeft(), 1.0f);
    fish.Place(IRect(340, 234, 200, 300), math::Vector3(480.0f, 384.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f));
    ASSERT_EQ(1, fish.fish->GetActionsQueueSize());
    EXPECT_EQ("Action_1_BEHAVIOUR_IDLE_SWIMMING", fish.fish->GetActions().front().initFunction);
    // At the screen's middle the facing is the eased direction itself; 225 units aside it turns
    // the full 30 degrees.
    fish.Update(0.0f, FPoint());
    fish.basePosition = math::Vector3(512.0f, 0.0f, 0.0f);
    fish.Update(0.0f, FPoint());
    const math::Vector3 straight = fish.GetFacing();
    EXPECT_NEAR(0.0f, straight.x, 1e-5f);
    fish.Update(0.0f, FPoint(225.0f, 0.0f));
    const math::Vector3 turned = fish.GetFacing();
    EXPECT_NEAR(0.5f, std::fabs(turned.x / std::sqrt(turned.x * turned.x + turned.z * turned.z)), 1e-3f);
}
TEST_F(DisplayFishTest, ARankUnlocksItsFishThenItsDecorationsThenItsBackgrounds)
{
    FishDescription later = info->fishDescriptions.front();
    later.id = 1;
    later.minRank = 2;
    FishDescription early = info->fishDescriptions.front();
    early.id = 2;
    early.minRank = 1;
    info->fishDescriptions.push_back(later);
    info->fishDescriptions.push_back(early);
    info->fishDescriptions.push_back(later);
    info->fishDescriptions.back().id = 3;
    const char* xml = "<Decorations><Decor_Box t='beauty'><baseTex texId='Box'/>"
                      "<States><State t='idle'><item t='static' texId='Box'/></State></States>"
                      "<Events><Event eName='EVENT_NORMAL' eComb='idle(3)'/></Events><border/><fPoints/></Decor_Box>"
                      "</Decorations>";
    AddTexture("Box", 60, 40);
    std::vector<char> buffer(xml, xml + std::strlen(xml) + 1);
    rapidxml::xml_document<char> document;
    document.parse<0>(buffer.data());
    info->decorationsRoot = document.first_node();
    DecorationDescription box;
    box.name = "Decor_Box";
    box.type = "beauty";
    box.minRank = 2;
    info->decorationDescriptions.push_back(box);
    BackgroundDescription reef;
    reef.minRank = 2;
    reef.previewTextureId = "Box";
    info->backgrounds["Reef"] = reef;
    info->purchasableBackgrounds.push_back("Reef");

    std::vector<RankUpIconPtr> icons = CreatePopupFishes(*info, 2);
    std::vector<int> kinds;
    for (const auto& icon : icons)
        kinds.push_back(icon->kind);
    EXPECT_EQ((std::vector<int>{0, 0, 3, 2}), kinds);
    ASSERT_TRUE(icons[0]->fish);
    EXPECT_EQ(1u, icons[0]->fish->speciesIndex);
    EXPECT_TRUE(icons[0]->fish->attentive);
    EXPECT_EQ(3u, icons[1]->fish->speciesIndex);
    EXPECT_EQ(static_cast<Beauty*>(icons[2]->mover.get()), icons[2]->decoration);
    EXPECT_EQ(GameWidgets::GetTexture("Box"), icons[3]->picture);
    EXPECT_EQ(0, icons[0]->Update(0.1f));
    EXPECT_TRUE(CreatePopupFishes(*info, 7).empty());
}

// A model with every animation the parts drive (25 ticks a second, no nodes: the parts only read
// and drive the animations), registered under the species' model names.
class DisplayFishMoodTest : public PopupsTest::Fixture
{
  protected:
    static constexpr float DT = 1.0f / 64.0f;

    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* name : {"Fish_Test", "turtle"})
        {
            SceneGraph::ModelNodePtr root(new SceneGraph::ModelNode("fish", nullptr));
            const std::pair<const char*, float> animations[] = {
                {"big_smile", 0.8f},       {"smile", 1.2f},          {"blink", 0.24f},
                {"plavnik_crowded", 0.4f}, {"plavnik_normal_move", 1.0f}, {"plavnik_normal_move2", 0.48f},
                {"plavnik_wait_pose", 2.0f}, {"normal_move", 1.2f},  {"wait_pose", 2.4f},
                {"eyes_up", 0.4f},         {"eyes_down", 0.4f},      {"eyes_left", 0.4f},
                {"eyes_right", 0.4f}};
            for (const auto& a : animations)
                root->AddAnimation(
                    SceneGraph::AnimationPtr(new SceneGraph::KeyFramedAnimation(a.first, a.second * 25.0f, 25.0f)));
            auto& models = Core::ResourceRegistry::Instance().ModelAnimations();
            models.Entries().erase(name);
            models.Add(name, Render::ModelAnimationPtr(new Render::ModelAnimation(root)), "", "test");
            FishDescription species;
            species.id = static_cast<int>(info->fishDescriptions.size());
            species.animationId = name;
            species.size = 1.0f;
            species.storeSize = 1.0f;
            species.stages.push_back(FishStage());
            info->fishDescriptions.push_back(species);
        }
    }

    void TearDown() override
    {
        for (const char* name : {"Fish_Test", "turtle"})
            Core::ResourceRegistry::Instance().ModelAnimations().Entries().erase(name);
        Core::GetInputSystem().SetMousePos(0, 0);
        Fixture::TearDown();
    }

    static SceneGraph::KeyFramedAnimation& Anim(const DisplayFish& fish, const std::string& name)
    {
        return dynamic_cast<SceneGraph::KeyFramedAnimation&>(*fish.model->GetModel()->GetAnimations().at(name));
    }

    // The clocks of the fins' two swimming animations together: they stand while the fins do.
    static float FinClock(const DisplayFish& fish)
    {
        return Anim(fish, "plavnik_normal_move").GetTime() + Anim(fish, "plavnik_wait_pose").GetTime();
    }

    static void Run(DisplayFish& fish, float seconds)
    {
        for (float t = 0.0f; t < seconds; t += DT)
            fish.Update(DT, FPoint());
    }
};

struct MoodCase
{
    const char* name;
    const char* model;
    bool restart;
    float seconds;
    int eyes;
    int face;
    float tailSpeed;
    // The fins' animations run (their clock moves) over the time.
    bool finsMove;
};

// The species' fish is placed in the options aquarium's way; its eyes, fins, tail and face after
// the start of each mood.
TEST_F(DisplayFishMoodTest, EachMoodSetsItsEyesFinsTailAndFace)
{
    const MoodCase cases[] = {
        // Restarted, before its first frame: eyes to a point ahead, a big smile, two fin strokes.
        {"restart", "Fish_Test", true, 0.0f, Eyes::STATE_LOOKING_AT_THE_POINT, Face::STATE_BIG_SMILE, 1.0f, false},
        {"attentive", "Fish_Test", true, 3.0f, Eyes::STATE_LOOKING_AT_THE_POINT, Face::STATE_BIG_SMILE, 1.0f, true},
        // Never restarted: the tail slows, the eyes look around once the look-around comes (5 to 10 s).
        {"calm", "Fish_Test", false, 10.5f, Eyes::STATE_EYES_TURNING, -1, 0.3f, true},
        {"turtle", "turtle", true, 3.0f, Eyes::STATE_LOOKING_AT_THE_POINT, Face::STATE_BIG_SMILE, 1.0f, false},
    };
    for (const MoodCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool turtle = std::string(c.model) == "turtle";
        DisplayFish fish;
        fish.speciesIndex = turtle ? 1u : 0u;
        ASSERT_TRUE(fish.CreateModel());
        ASSERT_TRUE(fish.rig.IsBuilt());
        fish.Place(IRect(0, 0, 1024, 768), math::Vector3(480.0f, 384.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f));
        if (c.restart)
        {
            fish.Restart();
            // A turtle's fins take no strokes at all.
            EXPECT_EQ(turtle ? 0u : 2u, fish.rig.fins->GetStateQueueSize());
            EXPECT_GE(fish.hopEvent->GetTimeLeft(), 0.5f);
            EXPECT_LE(fish.hopEvent->GetTimeLeft(), 1.0f);
        }
        else
        {
            // The calm fish waits with its fins, looping.
            EXPECT_EQ(Fins::STATE_WAIT_POSE, fish.rig.fins->GetState());
        }
        const float finClock = FinClock(fish);
        Run(fish, c.seconds);
        EXPECT_EQ(c.restart, fish.attentive);
        EXPECT_EQ(c.eyes, fish.rig.eyes->GetCurrentState());
        if (c.face >= 0)
        {
            EXPECT_EQ(c.face, fish.rig.face->GetState());
        }
        else
        {
            EXPECT_NE(Face::STATE_BIG_SMILE, fish.rig.face->GetState());
        }
        if (c.seconds > 0.0f)
        {
            EXPECT_FLOAT_EQ(c.tailSpeed, Anim(fish, "normal_move").GetSpeed());
        }
        const float finClockAfter = FinClock(fish);
        EXPECT_EQ(c.finsMove, finClockAfter != finClock) << finClock << " then " << finClockAfter;
        if (c.restart && c.seconds > 0.0f && c.finsMove)
        {
            // Strokes are queued again before the fins run out of them.
            EXPECT_GE(fish.rig.fins->GetStateQueueSize(), 2u);
        }
        if (!c.restart)
        {
            // Ahead, one or two glances aside, ahead again.
            EXPECT_GE(fish.rig.eyes->GetTurningDirectionsQueueSize(), 2);
        }
    }
}

// Restarted, the eyes turn to a point straight out of the glass; then they follow the pointer.
TEST_F(DisplayFishMoodTest, TheAttentiveFishsEyesFollowThePointer)
{
    DisplayFish fish;
    fish.speciesIndex = 0;
    ASSERT_TRUE(fish.CreateModel());
    fish.Place(IRect(0, 0, 1024, 768), math::Vector3(480.0f, 384.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f));
    fish.Restart();
    Core::GetInputSystem().SetMousePos(380, 284);
    Run(fish, 2.0f);
    const math::Vector3 straight = fish.rig.eyes->GetEyesDirection();
    EXPECT_LT(straight.z, -0.99f);
    Core::GetInputSystem().SetMousePos(0, 284);
    Run(fish, 2.0f);
    const math::Vector3 left = fish.rig.eyes->GetEyesDirection();
    Core::GetInputSystem().SetMousePos(1000, 700);
    Run(fish, 2.0f);
    const math::Vector3 upRight = fish.rig.eyes->GetEyesDirection();
    EXPECT_LT(left.x, straight.x - 0.1f);
    EXPECT_GT(upRight.x, straight.x + 0.1f);
    EXPECT_GT(upRight.y, straight.y + 0.1f);
    EXPECT_LT(left.z, 0.0f);
    EXPECT_LT(upRight.z, 0.0f);
}

// The rig's model is what the owner draws, where the owner placed the fish (a hop and a drift
// aside); a fish without a model draws nothing.
TEST_F(DisplayFishMoodTest, TheRigStandsWhereTheOwnerPlacesItAndItsModelIsDrawn)
{
    DisplayFish fish;
    fish.speciesIndex = 0;
    ASSERT_TRUE(fish.CreateModel());
    fish.Restart();
    fish.basePosition = math::Vector3(128.0f, 128.0f, 0.0f);
    Run(fish, 0.5f);
    const math::Vector3 at = fish.GetRigPosition();
    EXPECT_NEAR(128.0f, at.x, 6.0f);
    EXPECT_NEAR(128.0f, at.y, 6.0f);
    // The turn towards the screen's middle: from 128, the full 30 degrees to the right.
    const math::Vector3 facing = fish.path->FaceDirection();
    EXPECT_GT(facing.x, 0.3f);
    fish.Draw();
    fish.Draw();
    EXPECT_EQ(2, fish.GetDrawCount());
    ASSERT_EQ(1u, DisplayFish::Live().size());
    EXPECT_EQ(&fish, DisplayFish::Live().front());
}
} // namespace
