/*
 * Checks how a PlayerInfo is read from a Player element, written back to one, and how its tanks,
 * levels, purchases and achievements behave in between. The fixture loads the game state and
 * parses player.xml; ReadFixture then makes a new profile from that document for a test to inspect
 * or write. Round trips run through elements in memory, which Print turns into text where two of
 * them are compared. Some results hang on the shared info object, such as the edition or the
 * active player, so a test sets those before it reads or writes.
 */
#include "Core/Xml.h"
#include "GameDataTestKit.h"

#include <tinyxml.h>

#include <cmath>

namespace
{
class PlayerInfoTest : public GameDataTest::GameStateTest
{
  protected:
    void SetUp() override
    {
        GameStateTest::SetUp();
        info->Load();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on to use
        // a document without a root element.
        ASSERT_TRUE(document.LoadFile(TestSupport::FixturePath("game/data/player.xml")));
    }

    PlayerInfoPtr ReadFixture()
    {
        PlayerInfoPtr player(new PlayerInfo("WildWest"));
        player->Read(document.RootElement(), false);
        return player;
    }

    static std::string Print(const TiXmlElement& element)
    {
        TiXmlPrinter printer;
        element.Accept(&printer);
        return printer.Str();
    }

    // Counts direct children of that name. A null parent gives 0, so a section that is absent
    // fails a count check instead of crashing the test.
    static int Count(const TiXmlElement* parent, const char* name)
    {
        int n = 0;
        for (const TiXmlElement* c = parent ? parent->FirstChildElement(name) : nullptr; c;
             c = c->NextSiblingElement(name))
            ++n;
        return n;
    }

    Xml::TiXmlDocument document;
};
} // namespace

TEST_F(PlayerInfoTest, ReadsEveryPartOfThePlayerElement)
{
    const PlayerInfoPtr p = ReadFixture();
    EXPECT_EQ(p->getInt("Money", 0), 1234);
    EXPECT_FLOAT_EQ(p->totalPlayerTime, 3600.0f);
    EXPECT_EQ(p->currentTankIndex, 1);
    EXPECT_TRUE(p->fishIsBuyOnce[3]);
    EXPECT_FALSE(p->fishIsBuyOnce[4]);
    EXPECT_EQ(p->tankTutorials, (std::vector<std::string>{"FeedFish", "BuyDecoration"}));
    ASSERT_EQ(p->iSpyHelpers.size(), 1u);
    EXPECT_TRUE(p->iSpyHelpers[0].disable);
    ASSERT_EQ(p->achievements.size(), 2u);
    EXPECT_EQ(p->achievements[5]->GetStage(), 3);
    EXPECT_TRUE(p->IsBackgroundUpgradeBought("WildWest", "Palisade"));
    EXPECT_TRUE(p->IsBackgroundBought("WildWest"));
    EXPECT_FALSE(p->IsBackgroundBought("Reef"));
    EXPECT_FALSE(p->IsBackgroundBought("Nowhere"));
    ASSERT_EQ(p->tanks.size(), 2u);
    EXPECT_EQ(p->tanks[0].name, "Home");
    EXPECT_EQ(p->tanks[0].fishCount, 1);
    EXPECT_EQ(p->tanks[1].index, 1);
    EXPECT_TRUE(p->tanks[0].items[0]->mirrored);
    EXPECT_EQ(p->tanks[0].items[1]->fishName, "Bubbles");
    EXPECT_EQ(p->itemInfosBuffer.size(), 1u);
    EXPECT_EQ(p->iSpyInfo->levels, (std::vector<std::string>{"L1", "L2", "L3"}));
    EXPECT_EQ(p->iSpyInfo->iter, 2);
    EXPECT_EQ(p->iSpyInfo->GetCostLevel("L1"), 3);
    EXPECT_EQ(p->iSpyInfo->GetCostLevel("L2"), 1);
    EXPECT_EQ(p->iSpyInfo->lastLevels.size(), 2u);
    EXPECT_EQ(p->buyingInfo["Shell"].count, 2);
    EXPECT_EQ(p->historyInfo, std::vector<std::string>{"Intro"});
}

// The profile passes from the fixture to first, written, second and rewritten. The two written
// elements are compared, and not the first one with the fixture, because writing may leave things
// out: an item with a count of 0 is dropped.
TEST_F(PlayerInfoTest, RoundTripGivesTheSameElement)
{
    // Set before the read, because bonus levels are read and written only in the editions that
    // have them; the count of 1 below depends on it.
    info->collectorsEdition = true;
    const PlayerInfoPtr first = ReadFixture();
    TiXmlElement written("Player");
    first->Write(&written);
    PlayerInfoPtr second(new PlayerInfo("WildWest"));
    second->Read(&written, false);
    TiXmlElement rewritten("Player");
    second->Write(&rewritten);
    EXPECT_EQ(Print(written), Print(rewritten));

    EXPECT_STREQ(written.FirstChildElement()->Value(), "DataElem");
    EXPECT_EQ(Count(written.FirstChildElement("FishIsBuyOnce"), "Fish"), PlayerInfo::FISH_ID_COUNT);
    EXPECT_EQ(Count(written.FirstChildElement("BonusLevels"), "Level"), 1);
    EXPECT_EQ(Count(written.FirstChildElement("buying_info"), "item"), 1) << "a count of 0 is dropped";
    const TiXmlElement* seven =
        written.FirstChildElement("Achievements")->FirstChildElement("Achievement")->NextSiblingElement();
    EXPECT_STREQ(seven->Attribute("id"), "7");
    EXPECT_EQ(seven->Attribute("advanced"), nullptr);
    EXPECT_EQ(seven->Attribute("expert"), nullptr);
    // Tank ids in the XML count from 1 and TankInfo::index from 0, so the second tank has index 1
    // and id 2.
    EXPECT_STREQ(
        written.FirstChildElement("TankInfos")->FirstChildElement("TankInfo")->NextSiblingElement()->Attribute("id"),
        "2");
    EXPECT_EQ(second->tanks[0].items[0]->position, math::Vector3(10.0f, 20.0f, -300.0f));
    EXPECT_EQ(second->backgroundsBought, first->backgroundsBought);
}

TEST_F(PlayerInfoTest, BonusLevelsOnlyInTheirEditions)
{
    const PlayerInfoPtr p = ReadFixture();
    TiXmlElement plain("Player");
    p->Write(&plain);
    EXPECT_EQ(plain.FirstChildElement("BonusLevels"), nullptr);
    EXPECT_TRUE(p->iSpyInfo->bonusLevels.empty());
    info->setGlobalString("publisher", "quillomark");
    // The document is read again since p took in no bonus levels under the earlier settings;
    // writing p once more would not show what the publisher changes.
    const PlayerInfoPtr q = ReadFixture();
    TiXmlElement gated("Player");
    q->Write(&gated);
    EXPECT_NE(gated.FirstChildElement("BonusLevels"), nullptr);
}

TEST_F(PlayerInfoTest, EmptyProfileWritesItsFixedParts)
{
    PlayerInfo p("WildWest");
    TiXmlElement written("Player");
    p.Write(&written);
    EXPECT_NE(written.FirstChildElement("TankInfos"), nullptr);
    EXPECT_NE(written.FirstChildElement("ISpyTutorial"), nullptr);
    EXPECT_EQ(Count(written.FirstChildElement("FishIsBuyOnce"), "Fish"), PlayerInfo::FISH_ID_COUNT);
    PlayerInfo back("WildWest");
    back.Read(&written, false);
    EXPECT_TRUE(back.tanks.empty());
    EXPECT_EQ(back.GetCurrentTankInfo(), nullptr);
}

// A leading digit and a space are not allowed in XML names, so these cannot serve as element or
// attribute names as they stand. TinyXML does not check names on elements built in memory;
// printing and parsing again is what would bring a bad name to light. The false entry has to come
// back too, since the maps are compared whole.
TEST_F(PlayerInfoTest, BackgroundNamesThatAreNoXmlNamesSurviveTheSave)
{
    PlayerInfo p("WildWest");
    p.backgroundsBought["2 Towers"]["Big Gate"] = true;
    p.backgroundsBought["Reef"]["Default"] = false;
    TiXmlElement written("Player");
    p.Write(&written);
    Xml::TiXmlDocument reparsed;
    reparsed.Parse(Print(written).c_str());
    ASSERT_FALSE(reparsed.Error()) << Print(written);
    PlayerInfo back("WildWest");
    back.Read(reparsed.RootElement(), false);
    EXPECT_EQ(back.backgroundsBought, p.backgroundsBought);
}

TEST_F(PlayerInfoTest, LevelRotation)
{
    const PlayerInfoPtr p = ReadFixture();
    PlayerInfo::ISpyInfo& ispy = *p->iSpyInfo;
    // The list keeps the last three levels: A and the two from the fixture fall out, leaving B, C
    // and D in order.
    for (const char* id : {"A", "B", "C", "D"})
        ispy.SetCostLevel(id);
    EXPECT_EQ(std::vector<std::string>(ispy.lastLevels.begin(), ispy.lastLevels.end()),
              (std::vector<std::string>{"B", "C", "D"}));
    info->setLocalInt("LevelNumber", 3);
    const int iter = ispy.iter;
    // The fixture leaves iter at 2, the last of three levels, so this step takes it to 3 and the
    // pick starts again at levels[0]. LevelNumber was set to 3 to show that the call puts it back
    // to 0.
    const std::string next = ispy.GetNextLevel(false);
    EXPECT_EQ(ispy.iter, iter + 1);
    EXPECT_EQ(info->getLocalInt("LevelNumber", -1), 0);
    EXPECT_EQ(next, ispy.levels[0]);
    // Every shown level among the last ones: the search ends after one pass.
    PlayerInfo::ISpyInfo small;
    small.SetCostLevel("X");
    small.SetCostLevel("Y");
    const std::string pick = small.GetNextLevel(true);
    EXPECT_TRUE(pick == "X" || pick == "Y");
    PlayerInfo::ISpyInfo none;
    EXPECT_EQ(none.GetNextLevel(false), "");
}

TEST_F(PlayerInfoTest, ThemedSetsAdvanceTheirAchievements)
{
    info->players.clear();
    ASSERT_TRUE(info->AddNewPlayer("Bea"));
    info->activePlayerName = "Bea";
    // Themed purchases are credited to the active player, so Bea has to be bound as such before
    // the reference to her profile is taken and the first purchase is registered.
    info->RefreshActivePlayer();
    PlayerInfo& p = *info->CurrentPlayerInfo();
    EXPECT_EQ(p.buyingInfo.count("Shell"), 1u) << "template inventory counts as bought";
    info->RegisterThemedPurchase("Teapot");
    EXPECT_EQ(p.GetAchievement(22)->GetStatus(), 2) << "the only Alice decoration outside the collector's edition";
    // The template's Shell was registered without a theme and keeps it, so the WildWest set is
    // not complete; every decoration is owned, though.
    info->RegisterThemedPurchase("Cactus");
    EXPECT_EQ(p.GetAchievement(28)->GetStatus(), 0);
    EXPECT_EQ(p.GetAchievement(30)->GetStatus(), 2);
    // Both completed sets stand in one text, in the order they were reached: the Teapot finished
    // Alice, the Cactus then finished the whole.
    EXPECT_EQ(PlayerStatistics::Global().values.getString("Achievements", ""), "all Alice1, all bought_1");
    p.UnregisterPurchase("Cactus");
    EXPECT_EQ(p.buyingInfo.count("Cactus"), 0u);
    p.UnregisterPurchase("Nothing");
    info->RegisterThemedPurchase("Seaweed");
    EXPECT_EQ(p.buyingInfo.count("Seaweed"), 0u) << "plants have no theme set";
}

// A player made once the texts are in (in the player chooser) has a named first tank, as the
// first start's player has once its texts arrive; before the texts, the name waits for them.
TEST_F(PlayerInfoTest, ANewPlayersFirstTankHasTheDefaultName)
{
    texts.clear();
    ASSERT_TRUE(info->AddNewPlayer("Early"));
    ASSERT_FALSE(info->players["Early"]->tanks.empty());
    EXPECT_EQ("", info->players["Early"]->tanks[0].name);
    texts = {{"DefaultTankName", "Tank"}};
    ASSERT_TRUE(info->AddNewPlayer("Bea"));
    ASSERT_FALSE(info->players["Bea"]->tanks.empty());
    EXPECT_EQ("Tank 1", info->players["Bea"]->tanks[0].name);
    info->players["Early"]->RefreshTankNames();
    EXPECT_EQ("Tank 1", info->players["Early"]->tanks[0].name);
}

TEST_F(PlayerInfoTest, ACurrentTankPastTheTanksIsClampedToTheLastOne)
{
    struct Case
    {
        const char* index;
        int expected;
    };
    // The fixture has two tanks, so 0 and 1 are valid: 7 and 2 come down to 1 and -3 goes up to 0.
    // The clamped value, not the one read, is what Write saves.
    const Case cases[] = {{"1", 1}, {"7", 1}, {"2", 1}, {"-3", 0}, {"0", 0}};
    for (const Case& c : cases)
    {
        document.RootElement()->SetAttribute("currentTankIndex", c.index);
        const PlayerInfoPtr p = ReadFixture();
        EXPECT_EQ(p->currentTankIndex, c.expected) << c.index;
        ASSERT_NE(p->GetCurrentTankInfo(), nullptr) << c.index;
        TiXmlElement written("Player");
        p->Write(&written);
        EXPECT_STREQ(written.Attribute("currentTankIndex"), std::to_string(c.expected).c_str()) << c.index;
    }
}

TEST_F(PlayerInfoTest, TheExitTimeIsWrittenExactlyAndOlderOrHostileFormsRead)
{
    PlayerInfo player("WildWest");
    player.SetExitTime(1798362413);
    TiXmlElement written("Player");
    player.Write(&written);
    const std::string text = Print(written);
    EXPECT_NE(text.find("name=\"ExitTimeInSeconds\" type=\"double\" value=\"1798362413\""), std::string::npos) << text;
    PlayerInfo back("WildWest");
    back.Read(&written, false);
    EXPECT_EQ(back.GetExitTime(), 1798362413);

    // A float holds 24 significant bits, too few for a present-day count of seconds, so the first
    // row expects the rounded float and not 1798360000. The text nan needs care in a range check
    // because comparisons with it are false, and 1e300 is far past what int64_t can hold.
    struct Case
    {
        const char* type;
        const char* value;
        int64_t expected;
    };
    // The older float form, then values no clock gives: none counts as a time.
    const Case cases[] = {{"float", "1.79836e+09", static_cast<int64_t>(1.79836e+09f)},
                          {"double", "1e300", 0},
                          {"float", "1e30", 0},
                          {"float", "inf", 0},
                          {"float", "nan", 0},
                          {"double", "-5", 0},
                          {"int", "1700000000", 1700000000},
                          {"string", "x", 0}};
    for (const Case& c : cases)
    {
        TiXmlElement element("Player");
        TiXmlElement elem("DataElem");
        elem.SetAttribute("name", "ExitTimeInSeconds");
        elem.SetAttribute("type", c.type);
        elem.SetAttribute("value", c.value);
        element.InsertEndChild(elem);
        PlayerInfo p("WildWest");
        p.Read(&element, false);
        EXPECT_EQ(p.GetExitTime(), c.expected) << c.type << " " << c.value;
    }
}

TEST_F(PlayerInfoTest, ADamagedPlayingTimeCountsAsNone)
{
    // Here 1e30 is a valid finite float, so it has to be turned down for its size and not by the
    // number parser.
    for (const char* value : {"nan", "inf", "-5", "1e30"})
    {
        TiXmlElement element("Player");
        TiXmlElement elem("DataElem");
        elem.SetAttribute("name", "totalPlayerTime");
        elem.SetAttribute("type", "float");
        elem.SetAttribute("value", value);
        element.InsertEndChild(elem);
        PlayerInfo p("WildWest");
        p.Read(&element, false);
        EXPECT_FLOAT_EQ(p.totalPlayerTime, 0.0f) << value;
    }
}
