/*
 * Tests how one tank keeps its state: the cup level it earns from the beauty of its items, the
 * pollution and fish ageing that elapsed time brings, and its form as an XML element. The tests
 * build a tank or a player directly, feed in seconds, items or attributes, and compare public
 * fields with values worked out by hand. The rules for time read their rates and limits from
 * global settings of the shared info object, so a test sets the globals it depends on before it
 * lets time pass.
 */
#include "GameDataTestKit.h"

#include <tinyxml.h>

#include <climits>
#include <ctime>

namespace
{
class TankInfoTest : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        // Loading comes after the base SetUp, and the tests set their globals later still, so
        // their values are the last ones written.
        info->Load();
    }

    // Gives each caller a new item, so a test can push it into a tank and read the changed age,
    // stage and satiety back through the tank's items.
    static TankInfo::ItemInfoPtr Fish(float age, float satiety)
    {
        TankInfo::ItemInfoPtr fish(new TankInfo::ItemInfo());
        fish->type = "fish";
        fish->id = 0;
        fish->age = age;
        fish->satiety = satiety;
        return fish;
    }
};
} // namespace

TEST_F(TankInfoTest, CupThresholdsByTankIndex)
{
    struct Case
    {
        int index;
        int thresholds[4];
    };
    // From index 1 on, the listed second and third thresholds are a fifth and a half of the top
    // one: index 9 has 11600 and 29000 of 58000. Index 0 follows no such ratio, and the step
    // between indexes is not constant, so the rows are spelled out.
    const Case cases[] = {{0, {0, 500, 2000, 6000}},      {1, {0, 3200, 8000, 16000}},
                          {2, {0, 4400, 11000, 22000}},   {9, {0, 11600, 29000, 58000}},
                          {11, {0, 12800, 32000, 64000}}, {13, {0, 14000, 35000, 70000}}};
    for (const Case& c : cases)
    {
        const TankInfo tank(c.index, "WildWest");
        for (int level = 0; level < 4; ++level)
            EXPECT_EQ(tank.GetCupThreshold(level), c.thresholds[level]) << "index " << c.index << " level " << level;
        // A level past the end of the four thresholds gives the last one and does not read beyond
        // it.
        EXPECT_EQ(tank.GetCupThreshold(7), c.thresholds[3]);
    }
    TankInfo tank(0, "WildWest");
    // GetCupLevelFor returns the value of the level, not its number. 100 is below 500, so it is
    // level 0, worth 3; 2500 lies between 2000 and 6000, so it is level 2, worth 9.
    EXPECT_EQ(tank.GetCupLevelFor(100), 3);
    EXPECT_EQ(tank.GetCupLevelFor(2500), 9);
    TankInfo::ItemInfo item;
    item.pulchritude = 2100;
    tank.AddItem(item);
    // The sum of the items is 2100, just over the 2000 of level 2. The same call also stores
    // cupLevel, which GetCupLevelValue then turns into 9.
    EXPECT_EQ(tank.UpdatePulchritude(), 2100);
    EXPECT_EQ(tank.cupLevel, 2);
    EXPECT_EQ(tank.GetCupLevelValue(), 9);
}

TEST_F(TankInfoTest, TimeAwayPollutesAndAgesByTheRules)
{
    // High enough that no case reaches the cap: the longest, 200000 seconds at the day rate, comes
    // to about 463.
    info->setGlobalFloat("maxPollution", 1000.0f);
    struct Case
    {
        int seconds;
        float rate;
    };
    const float hour = 0.0041666669f, day = 0.0023148f;
    // The rate is constant up to an hour, falls linearly until a day has passed, and stays
    // constant after that. For 25200 seconds the fraction is 21600 / 82800, about 0.261, which
    // gives a rate near 0.003684 and a pollution near 92.8.
    const Case cases[] = {{600, hour},
                          {3600, hour},
                          {25200, hour + (25200.0f - 3600.0f) / 82800.0f * (day - hour)},
                          {86400, day},
                          {200000, day}};
    for (const Case& c : cases)
    {
        TankInfo tank(0, "WildWest");
        tank.ApplyTimeAway(c.seconds);
        EXPECT_NEAR(tank.pollution, std::min(1000.0f, c.seconds * c.rate), 0.01f) << c.seconds;
        EXPECT_GT(tank.timeStamp, 0);
    }
    // The same 25200 seconds would bring about 92.8, so a maximum of 50 has to cut it.
    info->setGlobalFloat("maxPollution", 50.0f);
    TankInfo capped(0, "WildWest");
    capped.ApplyTimeAway(25200);
    EXPECT_FLOAT_EQ(capped.pollution, 50.0f);
}

TEST_F(TankInfoTest, FishAgeThroughTheirStagesAndNegativeTimeChangesNothing)
{
    info->setGlobalFloat("ageIncreasingMultiplierOutGame", 1.0f);
    info->setGlobalFloat("oneSatietyDecreaseTimeOutGame", 10.0f);
    info->setGlobalFloat("maxPollution", 100.0f);
    TankInfo tank(0, "WildWest");
    tank.items.push_back(Fish(50.0f, 5.0f));
    // Both entry points must ignore negative seconds, or the fish would grow younger and the
    // pollution would drop below zero.
    tank.ApplyTimeAway(-5);
    tank.AdvanceTime(-5, true);
    EXPECT_FLOAT_EQ(tank.items[0]->age, 50.0f);
    EXPECT_FLOAT_EQ(tank.pollution, 0.0f);
    // The clock set back: no time away, and the tank counts its time from now on.
    EXPECT_GE(tank.timeStamp, static_cast<int64_t>(std::time(nullptr)) - 1);
    // With a multiplier of 1 the age grows by the seconds: 50 + 200 = 250. At ten seconds a unit
    // the hunger would take 20 from a satiety of 5, so it stops at 0.
    tank.ApplyTimeAway(200);
    EXPECT_FLOAT_EQ(tank.items[0]->age, 250.0f);
    EXPECT_EQ(tank.items[0]->stage, 1);
    EXPECT_FLOAT_EQ(tank.items[0]->satiety, 0.0f);
    tank.ApplyTimeAway(5000);
    EXPECT_EQ(tank.items[0]->stage, 2) << "older than every stage: the last one";
    // Without a satiety time: any time empties it, no time leaves it.
    info->setGlobalFloat("oneSatietyDecreaseTimeOutGame", 0.0f);
    TankInfo other(0, "WildWest");
    other.items.push_back(Fish(0.0f, 4.0f));
    // A time of zero per unit cannot be used as a divisor, so both sides of this special case are
    // checked: 0 seconds and 1 second.
    other.ApplyTimeAway(0);
    EXPECT_FLOAT_EQ(other.items[0]->satiety, 4.0f);
    other.ApplyTimeAway(1);
    EXPECT_FLOAT_EQ(other.items[0]->satiety, 0.0f);
}

TEST_F(TankInfoTest, ElementFormAndNames)
{
    texts = {{"DefaultTankName", "Tank"}};
    TankInfo tank(4, "Reef");
    // Names and written ids count from one while index counts from zero, so index 4 gives "Tank 5"
    // here and id "5" below.
    EXPECT_EQ(tank.name, "Tank 5");
    tank.name.clear();
    TankInfo::ItemInfo decoration;
    decoration.name = "Shell";
    decoration.type = "beauty";
    decoration.uniqueId = 12;
    tank.AddItem(decoration);
    // AddItem drops the id the item came with, here 12, and marks it as -1.
    EXPECT_EQ(tank.items[0]->uniqueId, -1);
    TiXmlElement parent("TankInfos");
    tank.Write(&parent);
    const TiXmlElement* written = parent.FirstChildElement("TankInfo");
    EXPECT_STREQ(written->Attribute("id"), "5");
    EXPECT_STREQ(written->Attribute("name"), "");
    const TiXmlElement* item = written->FirstChildElement("itemInfo");
    EXPECT_STREQ(item->Attribute("mirrored"), "false");
    // TinyXML returns null for an absent attribute, so this checks that the decoration has no
    // fishName at all, not an empty one.
    EXPECT_EQ(item->Attribute("fishName"), nullptr);
    TankInfo back(0, "WildWest");
    back.Read(written);
    // Reading keeps the index given to the constructor even though the element says id 5; the
    // background does come from the element.
    EXPECT_EQ(back.index, 0);
    EXPECT_EQ(back.background, "Reef");
    // The default name is built from the reader's own index, so it is "Tank 1" and not "Tank 5". A
    // name that was chosen, such as "Mine", survives the refresh.
    back.RefreshDefaultName();
    EXPECT_EQ(back.name, "Tank 1");
    back.name = "Mine";
    back.RefreshDefaultName();
    EXPECT_EQ(back.name, "Mine");
}

TEST_F(TankInfoTest, PollutionOfAllTanksStopsAtTheMaximum)
{
    info->setGlobalFloat("maxPollution", 100.0f);
    info->setGlobalFloat("pollutionIncreasingMultiplierInGame", 1.0f);
    PlayerInfo player("WildWest");
    player.AddNewTank();
    player.AddNewTank();
    player.tanks[1].pollution = 100.0f;
    player.AddPollutionToAllTanks(5.0f);
    EXPECT_FLOAT_EQ(player.tanks[0].pollution, 5.0f);
    EXPECT_FLOAT_EQ(player.tanks[1].pollution, 100.0f);
    player.AddPollutionToAllTanks(500.0f);
    // Adding 500 to 5 would pass the maximum of 100. The tank is then expected between a tenth and
    // a fifth of that maximum, so a range is checked, with a small allowance for float rounding.
    EXPECT_GE(player.tanks[0].pollution, 10.0f);
    EXPECT_LE(player.tanks[0].pollution, 20.0f + 0.001f);
}

TEST_F(TankInfoTest, TimeAwayBeyondTheIntRangeAgesAsTheLongestTime)
{
    info->setGlobalFloat("ageIncreasingMultiplierOutGame", 1.0f);
    info->setGlobalFloat("maxPollution", 100.0f);
    TankInfo tank(0, "WildWest");
    tank.items.push_back(Fish(0.0f, 5.0f));
    // The cast widens the 1 before the shift, since shifting an int by 40 bits is undefined. The
    // low 32 bits of the result are zero, so a plain narrowing to int would leave the fish at age
    // 0 instead of the longest time.
    tank.ApplyTimeAway(int64_t(1) << 40);
    EXPECT_FLOAT_EQ(tank.items[0]->age, static_cast<float>(INT32_MAX));
    EXPECT_FLOAT_EQ(tank.pollution, 100.0f);
}

TEST_F(TankInfoTest, HugeOrNonFiniteNumbersOfASaveAreHeldToUsableValues)
{
    struct Case
    {
        const char* value;
        float expected;
    };
    // Values that are not finite become 0, a finite but huge one is cut to 1e9, and an ordinary
    // one passes unchanged.
    const Case cases[] = {{"nan", 0.0f}, {"inf", 0.0f}, {"-inf", 0.0f}, {"1e38", 1.0e9f}, {"12.5", 12.5f}};
    for (const Case& c : cases)
    {
        TiXmlElement tank("TankInfo");
        tank.SetAttribute("pollution", c.value);
        TiXmlElement fish("itemInfo");
        fish.SetAttribute("type", "fish");
        fish.SetAttribute("age", c.value);
        fish.SetAttribute("satiety", c.value);
        // TinyXML inserts a copy, so the attributes must be set before this call.
        tank.InsertEndChild(fish);
        TiXmlElement shell("itemInfo");
        shell.SetAttribute("type", "beauty");
        shell.SetAttribute("x", c.value);
        tank.InsertEndChild(shell);
        TankInfo read(0, "WildWest");
        read.Read(&tank);
        // Fatal on purpose: the checks below index both items, the fish first and the shell
        // second, as they were inserted.
        ASSERT_EQ(read.items.size(), 2u);
        EXPECT_FLOAT_EQ(read.pollution, c.expected) << c.value;
        EXPECT_FLOAT_EQ(read.items[0]->age, c.expected) << c.value;
        EXPECT_FLOAT_EQ(read.items[0]->satiety, c.expected) << c.value;
        EXPECT_FLOAT_EQ(read.items[1]->position.x, c.expected) << c.value;
    }
}
