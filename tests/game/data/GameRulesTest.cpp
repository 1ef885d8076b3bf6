/*
 * Tests the rules GameInfo calculates from its tables and the player's variables: rank thresholds,
 * prices, text times, tutorials, unique ids, random sequences and decoration suggestions. The
 * fixture loads the data set first; a test then overwrites just the table or variables its rule
 * reads, so the expected numbers can be followed from the lines above them. Several cases go past
 * the end of a table or to the limits of int.
 */
#include "GameDataTestKit.h"
#include "support/LogCapture.h"

#include <climits>
#include <set>

namespace
{
class GameRulesTest : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        info->Load();
    }
};
} // namespace

TEST_F(GameRulesTest, ExperienceAndMoneyBeyondTheTable)
{
    // Each row holds the experience and then the money of a rank. Past the last row the step
    // doubles: it was 200, so rank 3 needs 300 + 400 = 700 and rank 4 needs 700 + 800 = 1500.
    info->experienceTable = {{0, 0}, {100, 0}, {300, 0}};
    struct Case
    {
        int rank, experience;
    };
    for (const Case& c : {Case{2, 300}, Case{3, 700}, Case{4, 1500}})
        EXPECT_EQ(info->GetExperienceForRank(c.rank), c.experience) << c.rank;
    // The second column is read now, and the case's experience field holds the expected money.
    // Rank 1 still comes from the table, while rank 100 is held at the cap of 10000.
    info->experienceTable = {{0, 50}, {0, 80}};
    for (const Case& c : {Case{1, 80}, Case{2, 210}, Case{100, 10000}})
        EXPECT_EQ(info->GetMoneyForRank(c.rank), c.experience) << c.rank;
}

TEST_F(GameRulesTest, RanksBeyondAnExtremeTableHoldToTheIntRange)
{
    // A description file can put anything in the last two rows; the extrapolation must not overflow.
    info->experienceTable = {{-2000000000, -1416665504}, {2000000000, 2000000000}};
    EXPECT_EQ(info->GetExperienceForRank(1000000), INT32_MAX);
    EXPECT_EQ(info->GetMoneyForRank(5), 10000);
    info->experienceTable = {{2000000000, 2000000000}, {-2000000000, -1416665504}};
    EXPECT_EQ(info->GetExperienceForRank(3), INT32_MIN);
    // The cap of 10000 works only upwards; a falling table goes down to the lowest int.
    EXPECT_EQ(info->GetMoneyForRank(5), INT32_MIN);
}

TEST_F(GameRulesTest, TankPricesAndPulchritude)
{
    EXPECT_EQ(info->GetTankTable().size(), 3u);
    EXPECT_EQ(info->GetTankPrice(1), 1000);
    EXPECT_EQ(info->GetTankPrice(3), 7000);
    // The table has three rows, so tank 4 here and tank 10 below are calculated, not looked up.
    EXPECT_EQ(info->GetTankPrice(4), 11000);
    EXPECT_EQ(info->GetTankMinRank(10), 6);
    info->setGlobalFloat("PriceToPulch", 1.0f);
    // The result is a rounded figure that can lie below price x factor: 999 x 1 gives 990, and
    // 1000 x 13 gives 12000.
    EXPECT_EQ(info->PriceToPulch(999), 990);
    info->setGlobalFloat("PriceToPulch", 13.0f);
    EXPECT_EQ(info->PriceToPulch(1000), 12000);
}

TEST_F(GameRulesTest, TextShowTimes)
{
    struct Case
    {
        int letters;
        float seconds;
    };
    // Nineteen letters take 0.2 seconds each, 3.8 in all, but twenty take only 2.0. Another rate
    // starts at 20, so a longer text can have a shorter time.
    for (const Case& c : {Case{0, 0.0f}, Case{19, 3.8f}, Case{20, 2.0f}, Case{50, 4.5f}})
    {
        int letters = c.letters;
        EXPECT_NEAR(info->GetTextShowTime(letters), c.seconds, 1e-5f) << c.letters;
    }
}

TEST_F(GameRulesTest, PlayerRules)
{
    info->setLocalInt("Money", 5);
    EXPECT_FALSE(info->CheckMoney(10));
    EXPECT_TRUE(info->CheckMoney(5));
    info->experienceTable = {{0, 0}, {100, 0}};
    info->setLocalInt("Rank", 1);
    info->setLocalInt("Experience", 100);
    // Reaching the threshold of 100 exactly is not enough; one more point is needed.
    EXPECT_FALSE(info->WillRankUp(0));
    EXPECT_TRUE(info->WillRankUp(1));
    info->setLocalInt("AbsoluteLevelNumber", 7);
    info->setLocalInt("Match3:Journey", 2);
    // With the journey at 2, the number shown is 252 above the absolute level 7. A bonus level
    // does not use this sum and gives 1 below.
    EXPECT_EQ(info->GetViewLevelNumber("any"), 259);
    info->setGlobalBool("IsBonusLevel", true);
    EXPECT_EQ(info->GetViewLevelNumber("any"), 1);
    EXPECT_EQ(info->GetStatValue("clicks", 0), 0);
    info->IncreaseStat("clicks", 7);
    // Seven clicks with an argument of 2 give 3, the whole part of 7 / 2.
    EXPECT_EQ(info->GetStatValue("clicks", 2), 3);
    info->TutorialSetShow("Feed", true);
    // Marking a tutorial twice must not count twice, since a single false has to clear it.
    info->TutorialSetShow("Feed", true);
    EXPECT_TRUE(info->TutorialWasShow("Feed"));
    info->TutorialSetShow("Feed", false);
    EXPECT_FALSE(info->TutorialWasShow("Feed"));
    info->SetISpyHelperDisabled(3, true);
    EXPECT_TRUE(info->IsISpyHelperDisabled(3));
    EXPECT_FALSE(info->IsISpyHelperDisabled(4));
    // Runs of any length shrink to one space, also at the start, where the space is kept.
    EXPECT_EQ(GameInfo::CollapseDoubleSpaces("  a   b"), " a b");
    info->setGlobalFloat("maxPollution", 0.0f);
    EXPECT_FLOAT_EQ(info->GetCurrentTankPolution(), 0.0f) << "no maximum: no division by zero";
}

TEST_F(GameRulesTest, UniqueIdsAndRandomSequences)
{
    // Emptied so that the ids begin at 0. The store keeps the next id to hand out, hence 2 after
    // two calls.
    info->GetGlobalStore().Clear();
    EXPECT_EQ(info->NextUniqueId(), 0);
    EXPECT_EQ(info->NextUniqueId(), 1);
    EXPECT_EQ(info->getGlobalInt("nextUniqueId", 0), 2);
    // Each key deals every value of its range once before any repeats, and a new deal does not
    // open with the value that closed the last one. Twenty fresh keys make it unlikely that this
    // passes by luck.
    for (int round = 0; round < 20; ++round)
    {
        const std::string key = "bag" + std::to_string(round);
        std::set<int> first;
        int last = 0;
        for (int i = 0; i < 3; ++i)
            first.insert(last = info->Random(key, 1, 3));
        EXPECT_EQ(first, (std::set<int>{1, 2, 3}));
        EXPECT_NE(info->Random(key, 1, 3), last);
    }
    // With a single value in the range, the rule against repeats has to give way.
    EXPECT_EQ(info->Random("five", 5, 5), 5);
    EXPECT_EQ(info->Random("five", 5, 5), 5);
    info->Random("moving", 1, 3);
    // A new range under the same key must drop what was left of the old deal, or a value from 1 to
    // 3 could come out.
    const int moved = info->Random("moving", 10, 12);
    EXPECT_GE(moved, 10);
    EXPECT_LE(moved, 12);
}

TEST_F(GameRulesTest, RandomSequencesEndingAtTheIntLimitsAndWideRanges)
{
    // Both limits must be dealt like other values; a loop counting one past INT_MAX would
    // overflow.
    std::set<int> top;
    for (int i = 0; i < 3; ++i)
        top.insert(info->Random("top", INT_MAX - 2, INT_MAX));
    EXPECT_EQ(top, (std::set<int>{INT_MAX - 2, INT_MAX - 1, INT_MAX}));
    std::set<int> bottom;
    for (int i = 0; i < 3; ++i)
        bottom.insert(info->Random("bottom", INT_MIN, INT_MIN + 2));
    EXPECT_EQ(bottom, (std::set<int>{INT_MIN, INT_MIN + 1, INT_MIN + 2}));
    // No deck of four billion values: each is drawn afresh, inside the range.
    for (int i = 0; i < 50; ++i)
    {
        const int wide = info->Random("wide", 5, INT_MAX);
        EXPECT_GE(wide, 5);
        (void)info->Random("all", INT_MIN, INT_MAX);
    }
    // The key was used with the wide range just before, and has to follow the narrow one at once.
    const int narrowed = info->Random("wide", 1, 3);
    EXPECT_GE(narrowed, 1);
    EXPECT_LE(narrowed, 3);
}

TEST_F(GameRulesTest, AssertionLineAndSuggestions)
{
    TestSupport::LogCapture log;
    GameInfo::LogAssertion(false, "Broken", ".\\src\\GameInfo", 864);
    EXPECT_TRUE(log.Contains("Broken (ASSERTION FAILED IN THE FILE .\\src\\GameInfo, LINE 864)", Log::LEVEL_INFO));
    // With this money and rank, Shell, Cactus and Seaweed are within reach and Teapot is not, so
    // true picks among the three and false gives Teapot. The pick is random, hence the repeats.
    info->setLocalInt("Money", 300);
    info->setLocalInt("Rank", 1);
    for (int i = 0; i < 20; ++i)
    {
        const std::string affordable = info->GetRandomNameNewDecoration(true);
        EXPECT_TRUE(affordable == "Shell" || affordable == "Cactus" || affordable == "Seaweed") << affordable;
        const std::string wished = info->GetRandomNameNewDecoration(false);
        EXPECT_TRUE(wished == "Teapot") << wished;
    }
}
