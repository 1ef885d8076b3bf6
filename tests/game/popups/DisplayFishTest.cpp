#include "game/popups/DisplayFish.h"

#include "Core/InputSystemImpl.h"
#include "PopupsTestKit.h"
#include "game/fish/Eyes.h"
#include "game/fish/Face.h"
#include "game/fish/FinsAndTail.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/popups/RankUpIcon.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"
#include "platform/Random.h"
#include "render/scene/KeyFramedAnimation.h"
#include "render/scene/ModelAnimation.h"
#include "render/scene/ModelNode.h"
#include "resources/ResourceRegistry.h"

#include <rapidxml.hpp>

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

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
            const std::pair<const char*, float> animations[] = {{"big_smile", 0.8f},
                                                                {"smile", 1.2f},
                                                                {"blink", 0.24f},
                                                                {"plavnik_crowded", 0.4f},
                                                                {"plavnik_normal_move", 1.0f},
                                                                {"plavnik_normal_move2", 0.48f},
                                                                {"plavnik_wait_pose", 2.0f},
                                                                {"normal_move", 1.2f},
                                                                {"wait_pose", 2.4f},
                                                                {"eyes_up", 0.4f},
                                                                {"eyes_down", 0.4f},
                                                                {"eyes_left", 0.4f},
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

// The fins' queued states, the running one first.
std::vector<Fins::CycleStateEntry> FinStates(const DisplayFish& fish)
{
    const auto& queue = fish.rig.fins->GetQueue();
    return std::vector<Fins::CycleStateEntry>(queue.begin(), queue.end());
}

std::vector<Eyes::StateEntry> EyeStates(const DisplayFish& fish)
{
    const auto& queue = fish.rig.eyes->GetStates();
    return std::vector<Eyes::StateEntry>(queue.begin(), queue.end());
}

void ExpectStroke(const Fins::CycleStateEntry& entry, int state, float low, float high, bool loop)
{
    EXPECT_EQ(state, entry.state);
    EXPECT_GE(entry.speed, low);
    EXPECT_LE(entry.speed, high);
    EXPECT_EQ(loop, entry.loop);
}

void ExpectVector(const math::Vector3& expected, const math::Vector3& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// Only the event the case is about comes during it.
void QuietEvents(DisplayFish& fish)
{
    fish.blinkEvent->SetTimeLeft(100.0f);
    fish.finChangeEvent->SetTimeLeft(100.0f);
    fish.lookAroundEvent->SetTimeLeft(100.0f);
}

// The fin change comes, until its even chance gives the burst (the seeded generator decides).
void ArmFinBurst(DisplayFish& fish)
{
    QuietEvents(fish);
    for (int attempt = 0; attempt < 32 && fish.rig.fins->GetStateQueueSize() < 7; ++attempt)
    {
        fish.finChangeEvent->SetTimeLeft(0.001f);
        fish.Update(1.0f / 64.0f, FPoint());
    }
}

struct MoodCase
{
    const char* name;
    const char* model;
    bool restart;
    // Sets the case's events going after the start; none: the fish runs as it is.
    void (*arm)(DisplayFish&);
    float seconds;
    // Where the case stops early (the fins' first refill); none: after the seconds.
    bool (*until)(const DisplayFish&);
    int tailSpeedTimes10;
    // The fins' animations run (their clock moves) over the time.
    bool finsMove;
    void (*check)(const DisplayFish&);
};

// The species' fish is placed at (480, 384); its eyes, fins, tail and face at the start of each
// mood and on each of the calm mood's events.
TEST_F(DisplayFishMoodTest, EachMoodSetsItsEyesFinsTailAndFace)
{
    Platform::SeedRandom(7);
    const MoodCase cases[] = {
        // Restarted, before its first frame: the eyes to 100 left of and below the fish, far out;
        // two strokes of 1.5 to 4.0; a big smile held for good; the first hop soon.
        {"restart", "Fish_Test", true, nullptr, 0.0f, nullptr, 0, false,
         [](const DisplayFish& fish)
         {
             const std::vector<Eyes::StateEntry> eyes = EyeStates(fish);
             ASSERT_EQ(1u, eyes.size());
             EXPECT_EQ(Eyes::STATE_LOOKING_AT_THE_POINT, eyes[0].state);
             EXPECT_FLOAT_EQ(0.5f, eyes[0].transition);
             EXPECT_FLOAT_EQ(-1.0f, eyes[0].duration);
             ASSERT_TRUE(eyes[0].pointTarget);
             // Where the rig shows the fish: the placed point and the path's own small offset.
             const math::Vector3 shown = fish.GetRigPosition();
             ExpectVector(math::Vector3(480.0f, 384.0f, 0.0f), shown, 10.0f);
             ExpectVector(math::Vector3(shown.x - 100.0f, shown.y - 100.0f, -1500.0f), eyes[0].pointTarget->GetValue(),
                          0.01f);
             const std::vector<Fins::CycleStateEntry> fins = FinStates(fish);
             ASSERT_EQ(2u, fins.size());
             for (const Fins::CycleStateEntry& stroke : fins)
                 ExpectStroke(stroke, Fins::STATE_NORMAL_MOVE, 1.5f, 4.0f, false);
             ASSERT_EQ(1u, fish.rig.face->GetQueue().size());
             const Face::FaceStateEntry& smile = fish.rig.face->GetQueue().front();
             EXPECT_EQ(Face::STATE_BIG_SMILE, smile.state);
             EXPECT_FLOAT_EQ(1.0f, smile.speed);
             EXPECT_FLOAT_EQ(9999999.0f, smile.holdTime);
             EXPECT_GE(fish.hopEvent->GetTimeLeft(), 0.5f);
             EXPECT_LE(fish.hopEvent->GetTimeLeft(), 1.0f);
         }},
        // Attentive, at the fins' first refill: three strokes of 1.5 to 4.0 and two of 0.5 to 1.0
        // behind the one left; the eyes on the pointer (at 0, 0), the smile held, the tail at 1.0.
        {"attentive", "Fish_Test", true, nullptr, 6.0f,
         [](const DisplayFish& fish) { return fish.rig.fins->GetStateQueueSize() > 2; }, 10, true,
         [](const DisplayFish& fish)
         {
             const std::vector<Fins::CycleStateEntry> fins = FinStates(fish);
             ASSERT_EQ(6u, fins.size());
             for (size_t i = 1; i < 4; ++i)
                 ExpectStroke(fins[i], Fins::STATE_NORMAL_MOVE, 1.5f, 4.0f, false);
             for (size_t i = 4; i < 6; ++i)
                 ExpectStroke(fins[i], Fins::STATE_NORMAL_MOVE, 0.5f, 1.0f, false);
             const std::vector<Eyes::StateEntry> eyes = EyeStates(fish);
             ASSERT_EQ(1u, eyes.size());
             EXPECT_EQ(Eyes::STATE_LOOKING_AT_THE_POINT, eyes[0].state);
             ExpectVector(math::Vector3(0.0f, 0.0f, -1500.0f), eyes[0].pointTarget->GetValue(), 0.01f);
             EXPECT_EQ(Face::STATE_BIG_SMILE, fish.rig.face->GetState());
         }},
        // Calm, the look-around: ahead for 5 s at 0.5, then one or two glances 15 to 30 degrees
        // aside at 0.3 for 0.5 to 1.5 s each, then ahead at 0.3 for good.
        {"calm look-around", "Fish_Test", false,
         [](DisplayFish& fish)
         {
             QuietEvents(fish);
             fish.lookAroundEvent->SetTimeLeft(0.001f);
         },
         1.0f / 64.0f, nullptr, 3, false,
         [](const DisplayFish& fish)
         {
             const std::vector<Eyes::StateEntry> eyes = EyeStates(fish);
             ASSERT_GE(eyes.size(), 3u);
             ASSERT_LE(eyes.size(), 4u);
             for (const Eyes::StateEntry& entry : eyes)
             {
                 EXPECT_EQ(Eyes::STATE_EYES_TURNING, entry.state);
                 ASSERT_EQ(1u, entry.turningDirections.size());
             }
             EXPECT_FLOAT_EQ(0.5f, eyes.front().transition);
             ExpectVector(math::Vector3(0.0f, 0.0f, 1.0f), eyes.front().turningDirections.front().direction, 1e-5f);
             EXPECT_NEAR(5.0f - 1.0f / 64.0f, eyes.front().turningDirections.front().pause, 1e-4f);
             for (size_t i = 1; i + 1 < eyes.size(); ++i)
             {
                 EXPECT_FLOAT_EQ(0.3f, eyes[i].transition);
                 const Eyes::TurningDirection& glance = eyes[i].turningDirections.front();
                 EXPECT_NEAR(1.0f, glance.direction.Length(), 1e-4f);
                 EXPECT_GE(glance.direction.z, std::cos(3.1415927f / 6.0f) - 1e-5f);
                 EXPECT_LE(glance.direction.z, std::cos(3.1415927f / 12.0f) + 1e-5f);
                 EXPECT_GE(glance.pause, 0.5f);
                 EXPECT_LE(glance.pause, 1.5f);
             }
             EXPECT_FLOAT_EQ(0.3f, eyes.back().transition);
             ExpectVector(math::Vector3(0.0f, 0.0f, 1.0f), eyes.back().turningDirections.front().direction, 1e-5f);
             EXPECT_FLOAT_EQ(-1.0f, eyes.back().turningDirections.front().pause);
         }},
        // Calm, the blink: with no expression on the face, it blinks.
        {"calm blink", "Fish_Test", false,
         [](DisplayFish& fish)
         {
             QuietEvents(fish);
             fish.blinkEvent->SetTimeLeft(0.001f);
         },
         1.0f / 64.0f, nullptr, 3, false,
         [](const DisplayFish& fish) { EXPECT_EQ(Face::STATE_BLINK, fish.rig.face->GetState()); }},
        // ... but an expression on the face is not cut short by it.
        {"calm blink over a smile", "Fish_Test", false,
         [](DisplayFish& fish)
         {
             QuietEvents(fish);
             fish.rig.face->Set_STATE_BIG_SMILE(1.0f, 100.0f, 0.0f, -1.0f);
             fish.blinkEvent->SetTimeLeft(0.001f);
         },
         1.0f / 64.0f, nullptr, 3, false,
         [](const DisplayFish& fish) { EXPECT_EQ(Face::STATE_BIG_SMILE, fish.rig.face->GetState()); }},
        // Calm, the fin burst: a stroke at s (1 to 2), strokes at 1.5 s, 1.5 s and s, wait poses at
        // s and 1.0, then the looping wait pose at 0.6; the change of facing half a second later.
        {"calm fin burst", "Fish_Test", false, ArmFinBurst, 0.0f, nullptr, 3, false,
         [](const DisplayFish& fish)
         {
             const std::vector<Fins::CycleStateEntry> fins = FinStates(fish);
             ASSERT_EQ(7u, fins.size());
             const float s = fins[0].speed;
             ExpectStroke(fins[0], Fins::STATE_NORMAL_MOVE, 1.0f, 2.0f, false);
             ExpectStroke(fins[1], Fins::STATE_NORMAL_MOVE, 1.5f * s, 1.5f * s, false);
             ExpectStroke(fins[2], Fins::STATE_NORMAL_MOVE, 1.5f * s, 1.5f * s, false);
             ExpectStroke(fins[3], Fins::STATE_NORMAL_MOVE, s, s, false);
             ExpectStroke(fins[4], Fins::STATE_WAIT_POSE, s, s, false);
             ExpectStroke(fins[5], Fins::STATE_WAIT_POSE, 1.0f, 1.0f, false);
             ExpectStroke(fins[6], Fins::STATE_WAIT_POSE, 0.6f, 0.6f, true);
             EXPECT_NEAR(0.5f - 1.0f / 64.0f, fish.directionChangeTrigger->GetTimeLeft(), 1e-4f);
             EXPECT_EQ(1u, fish.turnCurve.GetKeys().size());
         }},
        // Calm, the drift after the burst: the facing eases to a new (0, y, -0.8), y in -0.4..-0.2,
        // along an arc of 10 x the two directions' mean; the trigger waits again.
        {"calm drift", "Fish_Test", false, ArmFinBurst, 2.5f, nullptr, 3, true,
         [](const DisplayFish& fish)
         {
             ASSERT_EQ(3u, fish.turnCurve.GetKeys().size());
             EXPECT_NEAR(-8.0f, fish.turnCurve.GetKeys()[1].value.z, 1e-4f);
             const math::Vector3 facing = fish.direction->GetValue();
             EXPECT_FALSE(fish.direction->IsChanging());
             EXPECT_FLOAT_EQ(0.0f, facing.x);
             EXPECT_GT(facing.y, -0.4f);
             EXPECT_LE(facing.y, -0.2f);
             EXPECT_FLOAT_EQ(-0.8f, facing.z);
             EXPECT_GT(fish.directionChangeTrigger->GetTimeLeft(), 990.0f);
         }},
        // A turtle's fins take no strokes and never move; the rest of it is attentive.
        {"turtle", "turtle", true, nullptr, 3.0f, nullptr, 10, false,
         [](const DisplayFish& fish)
         {
             EXPECT_EQ(0u, fish.rig.fins->GetStateQueueSize());
             EXPECT_EQ(Eyes::STATE_LOOKING_AT_THE_POINT, fish.rig.eyes->GetCurrentState());
             EXPECT_EQ(Face::STATE_BIG_SMILE, fish.rig.face->GetState());
         }},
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
        }
        else
        {
            // The calm fish waits with its fins, looping at 0.6.
            ExpectStroke(FinStates(fish).front(), Fins::STATE_WAIT_POSE, 0.6f, 0.6f, true);
        }
        EXPECT_EQ(c.restart, fish.attentive);
        if (c.arm)
            c.arm(fish);
        const float finClock = FinClock(fish);
        for (float t = 0.0f; t < c.seconds && !(c.until && c.until(fish)); t += DT)
            fish.Update(DT, FPoint());
        if (c.until)
        {
            ASSERT_TRUE(c.until(fish)) << "not reached in " << c.seconds << " s";
        }
        if (c.tailSpeedTimes10 > 0)
        {
            EXPECT_FLOAT_EQ(c.tailSpeedTimes10 / 10.0f, Anim(fish, "normal_move").GetSpeed());
        }
        if (c.seconds > 0.1f)
        {
            const float finClockAfter = FinClock(fish);
            EXPECT_EQ(c.finsMove, finClockAfter != finClock) << finClock << " then " << finClockAfter;
        }
        c.check(fish);
    }
}

// Each glance aside draws its angle, then its axis, then its duration, one after the other: the
// glance is found made from three draws in a row of the generator, in that order.
TEST_F(DisplayFishMoodTest, EachGlanceDrawsItsAngleThenItsAxisThenItsDuration)
{
    const float pi = 3.1415927f;
    for (unsigned int seed : {3u, 11u, 29u})
    {
        SCOPED_TRACE(seed);
        DisplayFish fish;
        fish.speciesIndex = 0;
        ASSERT_TRUE(fish.CreateModel());
        fish.Place(IRect(0, 0, 1024, 768), math::Vector3(480.0f, 384.0f, 0.0f), math::Vector3(1.0f, 0.0f, 0.0f));
        QuietEvents(fish);
        fish.lookAroundEvent->SetTimeLeft(0.001f);
        Platform::SeedRandom(seed);
        std::vector<float> draws;
        for (int i = 0; i < 400; ++i)
            draws.push_back(static_cast<float>(Platform::Random()) / 32768.0f);
        Platform::SeedRandom(seed);
        fish.Update(DT, FPoint());
        const std::vector<Eyes::StateEntry> eyes = EyeStates(fish);
        ASSERT_GE(eyes.size(), 3u);
        size_t from = 0;
        for (size_t g = 1; g + 1 < eyes.size(); ++g)
        {
            const Eyes::TurningDirection& glance = eyes[g].turningDirections.front();
            bool found = false;
            for (size_t i = from; i + 2 < draws.size() && !found; ++i)
            {
                const float angle = pi / 12.0f + (pi / 6.0f - pi / 12.0f) * draws[i];
                const float a = 2.0f * pi * draws[i + 1];
                const math::Vector3 made(std::sin(a) * std::sin(angle), -std::cos(a) * std::sin(angle),
                                         std::cos(angle));
                const float duration = 0.5f + draws[i + 2];
                if ((made - glance.direction).Length() < 1e-5f && std::fabs(duration - glance.pause) < 1e-6f)
                {
                    found = true;
                    from = i + 3;
                }
            }
            EXPECT_TRUE(found) << "glance " << g << " is no angle, axis and duration drawn in that order";
        }
    }
}

// The options aquarium is drawn at 0.7 and moved: the pointer is carried back into the fish's
// space, so the eyes aim at the pointer's side of the fish and near it, also where the pointer
// on the screen lies on the other side of the fish's own coordinates.
TEST_F(DisplayFishMoodTest, TheEyesAimAtThePointerThroughTheOwnersScaledDrawing)
{
    const FPoint scale(0.7f, 0.7f);
    const FPoint shift(154.0f, 174.4f);
    const math::Vector3 at(650.0f, 270.0f, 0.0f);
    // The fish shows at (609, 363.4) on the screen.
    const struct
    {
        const char* name;
        IPoint pointer;
        FPoint expected;
    } cases[] = {
        {"right of and above it, left of its coordinates",
         {620, 380},
         {(620.0f - 154.0f) / 0.7f, (380.0f - 174.4f) / 0.7f}},
        {"left of and below it", {560, 330}, {(560.0f - 154.0f) / 0.7f, (330.0f - 174.4f) / 0.7f}},
        {"far right", {980, 363}, {(980.0f - 154.0f) / 0.7f, (363.0f - 174.4f) / 0.7f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DisplayFish fish;
        fish.speciesIndex = 0;
        ASSERT_TRUE(fish.CreateModel());
        fish.Restart();
        fish.Place(IRect(0, 0, 1024, 768), at, math::Vector3(1.0f, 0.0f, 0.0f));
        fish.SetScreenPlacement(scale, shift);
        Core::GetInputSystem().SetMousePos(c.pointer.x, c.pointer.y);
        Run(fish, 0.25f);
        const Eyes::StateEntry& eyes = fish.rig.eyes->GetStates().front();
        ASSERT_EQ(Eyes::STATE_LOOKING_AT_THE_POINT, eyes.state);
        const math::Vector3 target = eyes.pointTarget->GetValue();
        EXPECT_NEAR(c.expected.x, target.x, 0.01f);
        EXPECT_NEAR(c.expected.y, target.y, 0.01f);
        const float shownX = shift.x + scale.x * at.x, shownY = shift.y + scale.y * at.y;
        EXPECT_EQ(c.pointer.x > shownX, target.x > at.x);
        EXPECT_EQ(c.pointer.y > shownY, target.y > at.y);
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
