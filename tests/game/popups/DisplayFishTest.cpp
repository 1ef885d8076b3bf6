#include "game/popups/DisplayFish.h"

#include "PopupsTestKit.h"
#include "game/fish/Fish.h"
#include "game/fish/FishPath.h"
#include "game/popups/RankUpIcon.h"
#include "game/tank/BeautyMover.h"
#include "game/widgets/WidgetSupport.h"

#include <rapidxml.hpp>

#include <cmath>
#include <cstring>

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
} // namespace
