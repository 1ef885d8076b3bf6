/*
 * Checks the tables that GameInfo::Load builds from the fixture data set, and the lookups that
 * read them. All tests but the last go through LoadWith, which sets the edition and then loads;
 * the last one points the data folder elsewhere and calls Load itself. The base fixture has
 * already put a saved game in the user folder, so some expected numbers combine that save with the
 * description files. Lookups differ in how they treat an unknown name: some return null, some an
 * empty string and some another entry.
 */
#include "GameDataTestKit.h"
#include "support/LogCapture.h"

namespace
{
class DescriptionsTest : public GameDataTest::GameStateTest
{
  protected:
    // The edition has to be set before Load, because the tables are filled there: GoldenChest is
    // found after a load with true and is absent after one with false.
    void LoadWith(bool collectors)
    {
        info->collectorsEdition = collectors;
        info->Load();
    }
};
} // namespace

TEST_F(DescriptionsTest, DecorationsFollowTheEditionAndTheirDefaults)
{
    LoadWith(false);
    const auto& decorations = info->GetDecorationDescriptions();
    ASSERT_EQ(decorations.size(), 4u);
    EXPECT_EQ(info->FindDecorationDescription("GoldenChest"), nullptr);
    const DecorationDescription& shell = info->GetDecorationDescription("Shell");
    EXPECT_EQ(shell.buyExp, 25) << "250 x PriceToExp 0.1 from the saved game";
    EXPECT_EQ(shell.shellPrice, 0);
    EXPECT_EQ(shell.theme, "WildWest");
    EXPECT_EQ(info->GetDecorationDescription("Cactus").buyExp, 7);
    EXPECT_EQ(info->GetDecorationDescription("Seaweed").freeBanner, "banner_seaweed");
    // The capture starts just before the call whose line it has to hold. The Get form returns a
    // reference and so answers an unknown name with Seaweed's entry, where the Find form above
    // gives null.
    TestSupport::LogCapture log;
    EXPECT_EQ(info->GetDecorationDescription("Nope").name, "Seaweed");
    EXPECT_TRUE(log.Contains("Decoration not found! [GetDecorationDescription] Nope"));
}

TEST_F(DescriptionsTest, CollectorsEditionKeepsCollectorsItems)
{
    LoadWith(true);
    const DecorationDescription* chest = info->FindDecorationDescription("GoldenChest");
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->isCollectorsItem);
}

TEST_F(DescriptionsTest, BackgroundsAndUpgrades)
{
    LoadWith(false);
    // The vectors are compared in order. Secret is in the table but is not offered for sale, so
    // the two queries must not be swapped.
    EXPECT_EQ(info->GetPurchasableBackgrounds(), (std::vector<std::string>{"WildWest", "Reef"}));
    EXPECT_EQ(info->GetBackgrounds().count("Secret"), 1u);
    const BackgroundDescription& west = info->FindBackground("WildWest");
    EXPECT_EQ(west.fogColor.red, 255);
    EXPECT_EQ(west.fogColor.green, 0);
    EXPECT_EQ(west.fogColor.blue, 40);
    EXPECT_EQ(west.fogColor.alpha, 255);
    EXPECT_EQ(west.nameTextId, "NameBackground_WildWest");
    // Stops the test here if the count is wrong, as the lines below index the vector.
    ASSERT_EQ(west.upgrades.size(), 2u);
    EXPECT_FLOAT_EQ(west.upgrades[1].buyPopupPos.x, 512.0f);
    EXPECT_FLOAT_EQ(west.upgrades[1].buyPopupPos.y, 384.0f);
    EXPECT_FLOAT_EQ(west.upgrades[0].buyPopupPos.x, 400.0f);
    EXPECT_EQ(info->FindBackgroundUpgrade("WildWest", "Windmill")->price, 500);
    // An unknown upgrade of WildWest falls back to Palisade, but Reef and an unknown background
    // give null, so a caller still has to check the pointer.
    EXPECT_EQ(info->FindBackgroundUpgrade("WildWest", "Unknown")->name, "Palisade");
    EXPECT_EQ(info->FindBackgroundUpgrade("Reef", "Any"), nullptr);
    EXPECT_EQ(info->FindBackgroundUpgrade("Nowhere", "Any"), nullptr);
}

TEST_F(DescriptionsTest, FishJoinTheirStorePrices)
{
    LoadWith(false);
    ASSERT_EQ(info->GetFishDescriptionCount(), 2);
    const FishDescription& guppy = info->GetFishDescription(0);
    EXPECT_EQ(guppy.price, 120);
    EXPECT_EQ(guppy.shellPrice, 0);
    EXPECT_FLOAT_EQ(guppy.maxSatiety, 12.0f);
    EXPECT_TRUE(guppy.gregarious);
    ASSERT_EQ(guppy.stages.size(), 3u);
    EXPECT_EQ(guppy.stages[1].name, "medium");
    EXPECT_TRUE(guppy.centerShift == math::Vector3(1, 2, 3));
    EXPECT_EQ(info->GetFishSpecificAnimation(0, "eat"), "GuppyEat");
    EXPECT_EQ(info->GetFishSpecificAnimation(0, "swim"), "");
    EXPECT_TRUE(info->FindFishSpecificAnimation(0, "GuppySleep"));
    // The whole animation name has to match; beginning with the known GuppyEat is not enough.
    EXPECT_FALSE(info->FindFishSpecificAnimation(0, "GuppyEatAgain"));
    const FishDescription& turtle = info->GetFishDescription(1);
    EXPECT_EQ(turtle.price, 700);
    EXPECT_EQ(turtle.minRank, 2);
    EXPECT_EQ(turtle.shellPrice, 5);
    EXPECT_FLOAT_EQ(turtle.maxSatiety, 10.0f);
    EXPECT_FALSE(turtle.gregarious);
}

TEST_F(DescriptionsTest, LevelBonusesAndBonusLevelFiles)
{
    LoadWith(false);
    struct Case
    {
        int level, bonus;
    };
    // Levels 9 and 10 stand on both sides of a step: the bonus stays 5 through 9 and is 8 from 10.
    for (const Case& c : {Case{0, 5}, Case{9, 5}, Case{10, 8}, Case{25, 12}})
        EXPECT_EQ(info->GetISpyLevelBonus(c.level), c.bonus) << c.level;
    struct FileCase
    {
        int index;
        const char* name;
        int corrected;
    };
    for (const FileCase& c : {FileCase{0, "bonus_st045", 45}, FileCase{7, "bonus_st007", 7},
                              FileCase{46, "bonus_st001", 1}, FileCase{12, "bonus_st001", 1}})
    {
        // The call writes the corrected index back into its argument, hence the local copy. Index
        // 7 stays 7, while 12 and 46 become 1 and 0 becomes 45, each matching the number in the
        // name.
        int index = c.index;
        EXPECT_EQ(info->GetBonusLevelFileName(index), c.name) << c.index;
        EXPECT_EQ(index, c.corrected);
    }
}

TEST_F(DescriptionsTest, MissingFilesAreLoggedAndLeaveEmptyTables)
{
    // Replaces the folder set by the fixture, and must come before Load to have an effect.
    info->SetDataFolder(user.Path() + "/nothing/");
    TestSupport::LogCapture log;
    info->Load();
    EXPECT_TRUE(info->GetDecorationDescriptions().empty());
    EXPECT_TRUE(info->GetBackgrounds().empty());
    EXPECT_EQ(info->GetFishDescriptionCount(), 0);
    EXPECT_TRUE(log.Contains("cannot open file"));
    EXPECT_EQ(info->getNumberOfPlayers(), 1);
    EXPECT_EQ(info->GetLink("any"), "");
    // Nothing is expected of an unknown link except that the call returns.
    info->OpenLink("any");
}
