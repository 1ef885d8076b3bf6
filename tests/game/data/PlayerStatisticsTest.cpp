/*
 * Checks the statistics kept for each player in a Stat folder: the switch from one player to the
 * next, the records per level, the file name and the handling of a damaged file.
 * PlayerStatistics::Global() is one shared object whose contents are replaced at a switch, so a
 * reference to it stays usable while its values change, and the old player's values must reach the
 * disk before the new ones are read.
 */
#include "Core/DiskAccess.h"
#include "GameDataTestKit.h"
#include "support/LogCapture.h"

namespace
{
class PlayerStatisticsTest : public GameDataTest::GameStateTest
{
  protected:
    std::string StatFile(const std::string& uniqueName) const { return user.File("Stat/" + uniqueName + "_stat.xml"); }
};
} // namespace

TEST_F(PlayerStatisticsTest, SwitchingWritesTheOldPlayersFileBeforeReadingTheNewOne)
{
    info->SetStatisticsEnabled(true);
    info->Load();
    ASSERT_TRUE(info->AddNewPlayer("Ada"));
    ASSERT_TRUE(info->AddNewPlayer("Bea"));
    const std::string adaUnique = info->players.at("Ada")->getString("uniqueName", "");
    const std::string beaUnique = info->players.at("Bea")->getString("uniqueName", "");
    ASSERT_NE(adaUnique, beaUnique);
    info->setActivePlayer("Ada");
    PlayerStatistics& statistics = PlayerStatistics::Global();
    EXPECT_EQ(statistics.values.getString("name", ""), "Ada");
    statistics.values.setInt("Buy_fish", 2);
    statistics.GetLevelStat(4).SetIntValue("score", 120);
    // B's file already holds what a previous run wrote; A's must be written before it is read.
    user.Write(
        "Stat/" + beaUnique + "_stat.xml",
        "<root><DataElem name=\"Buy_tank\" type=\"int\" value=\"1\"/><level_stat name=\"9\" time=\"12.5\"/></root>");
    // The switch fills the same object with Bea's file, so Ada's Buy_fish would be lost here had
    // it not been written first.
    info->setActivePlayer("Bea");
    EXPECT_NE(user.Read("Stat/" + adaUnique + "_stat.xml").find("Buy_fish"), std::string::npos);
    EXPECT_EQ(statistics.values.getInt("Buy_tank", 0), 1);
    EXPECT_FALSE(statistics.values.Has("Buy_fish"));
    EXPECT_EQ(statistics.values.getString("name", ""), "Bea");
    EXPECT_EQ(statistics.GetLevelStat(9).GetValue("time"), "12.5");
    info->setActivePlayer("Ada");
    EXPECT_EQ(statistics.values.getInt("Buy_fish", 0), 2);
    EXPECT_EQ(statistics.GetLevelStat(4).GetIntValue("score"), 120);
    EXPECT_EQ(statistics.GetLevelStat(4).GetValue("name"), "4") << "read records keep their name key";
    info->setLocalBool("OptionsRelax", true);
    ASSERT_TRUE(info->Save());
    const std::string written = user.Read("Stat/" + adaUnique + "_stat.xml");
    EXPECT_NE(written.find("relaxed"), std::string::npos);
    EXPECT_NE(written.find("stat:TotalGameTime"), std::string::npos);
}

TEST_F(PlayerStatisticsTest, LevelRecords)
{
    PlayerStatistics statistics;
    statistics.GetLevelStat(3).SetValue("a", "first");
    // A second record for level 3 has to be added by hand, as GetLevelStat hands back the one it
    // finds. The later of the two wins the lookup.
    statistics.levels.emplace_back();
    statistics.levels.back().levelId = 3;
    statistics.levels.back().SetValue("a", "second");
    EXPECT_EQ(statistics.GetLevelStat(3).GetValue("a"), "second");
    LevelStat& record = statistics.GetLevelStat(8);
    record.SetValue("mixed", "12ab");
    record.SetValue("letters", "ab");
    record.SetFloatValue("f", 12.5f);
    EXPECT_EQ(record.GetIntValue("mixed"), 12);
    EXPECT_EQ(record.GetIntValue("letters"), 0);
    EXPECT_EQ(record.GetIntValue("missing"), 0);
    EXPECT_EQ(record.GetValue("f"), "12.5");
    // Asking for level 8 created its record, which with the two of level 3 makes 3.
    EXPECT_EQ(statistics.levels.size(), 3u);
}

TEST_F(PlayerStatisticsTest, UniqueNamesNeverLeaveTheStatFolder)
{
    PlayerStatistics& statistics = PlayerStatistics::Global();
    // Both pairs of dots and both backslashes turn into underscores, six in all, so what is left
    // is a plain file name.
    statistics.SwitchPlayer("Eve", "..\\..\\evil");
    statistics.values.setInt("x", 1);
    ASSERT_TRUE(statistics.Write());
    EXPECT_EQ(statistics.fileName, user.Path() + "/Stat/______evil_stat.xml");
    EXPECT_TRUE(DirectoryOrFileExists(statistics.fileName));
    EXPECT_FALSE(DirectoryOrFileExists(user.Path() + "/../evil_stat.xml"));
}

TEST_F(PlayerStatisticsTest, ADamagedFileStartsEmptyAndIsKeptBeside)
{
    user.Write("Stat/UN-1_stat.xml", "<root><DataElem name=");
    TestSupport::LogCapture log;
    PlayerStatistics& statistics = PlayerStatistics::Global();
    // The file stops inside an attribute and does not parse. Its bytes are kept under .damaged, so
    // the later Write can replace the file without losing them.
    statistics.SwitchPlayer("Ada", "UN-1");
    EXPECT_TRUE(log.Contains("is damaged"));
    EXPECT_EQ(statistics.values.getString("name", ""), "Ada");
    EXPECT_EQ(user.Read("Stat/UN-1_stat.xml.damaged"), "<root><DataElem name=");
    EXPECT_TRUE(statistics.Write());
}
