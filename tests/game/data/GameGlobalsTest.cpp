#include "game/data/GameGlobals.h"

#include "Core/DiskAccess.h"
#include "GameDataTestKit.h"
#include "support/LogCapture.h"

#include <cmath>

namespace
{
GameGlobals::StartupOptions Options(bool screensaver, bool needStat)
{
    GameGlobals::StartupOptions options;
    options.screensaver = screensaver;
    options.needStat = needStat;
    options.commandLine = "--mode=particles";
    options.dataFolder = GameDataTest::DataSetFolder();
    return options;
}
} // namespace

TEST(GameGlobalsTest, StartLoadsTheInstalledSaveAndExitWritesItBack)
{
    TestSupport::TempDir user;
    PlayerStatistics::Global() = PlayerStatistics();
    {
        GameGlobals globals;
        EXPECT_EQ(GameInfo::Current(), &globals.GetGameInfo());
        TestSupport::LogCapture log;
        globals.Start(user.Path(), Options(false, true));
        GameInfo& info = globals.GetGameInfo();
        EXPECT_EQ(info.GetMode(), "particles");
        EXPECT_EQ(info.getNumberOfPlayers(), 1);
        EXPECT_EQ(info.GetDecorationDescriptions().size(), 4u);
        EXPECT_TRUE(
            log.Contains("Game state loaded: 1 player(s), 4 decorations, 2 fish, 3 backgrounds, 3 tanks, 3 ranks"));
        EXPECT_EQ(user.Read("GameInfo.xml"), GameDataTest::ReadFixture("GameInfo.xml"));
        EXPECT_EQ(PlayerStatistics::Global().fileName, user.Path() + "/Stat/UN-7_stat.xml");
        info.setLocalInt("Money", 999);
        EXPECT_TRUE(globals.SaveAtExit());
        EXPECT_TRUE(DirectoryOrFileExists(user.File("Stat/UN-7_stat.xml")));
    }
    EXPECT_EQ(GameInfo::Current(), nullptr);
    GameGlobals next;
    next.Start(user.Path(), Options(false, false));
    EXPECT_EQ(next.GetGameInfo().getLocalInt("Money", 0), 999);
    PlayerStatistics::Global() = PlayerStatistics();
    PlayerStatistics::SetFolder("");
}

TEST(GameGlobalsTest, TheScreensaverNeverWritesTheSave)
{
    TestSupport::TempDir user;
    GameGlobals globals;
    globals.Start(user.Path(), Options(true, false));
    const std::string before = user.Read("GameInfo.xml");
    globals.GetGameInfo().setLocalInt("Money", 1);
    EXPECT_TRUE(globals.SaveAtExit());
    EXPECT_EQ(user.Read("GameInfo.xml"), before);
}

TEST(GameGlobalsTest, ExperienceStarsStartBehindTheScreenPoint)
{
    GameGlobals globals;
    const float t = globals.GetGameInfo().threeD.GetTiltAngle();
    const math::Vector3 start = globals.GetXpStarStart();
    EXPECT_NEAR(start.x, 512.0f, 1e-3f);
    EXPECT_NEAR(start.y, 204.0f * std::cos(t), 1e-3f);
    EXPECT_NEAR(start.z, 204.0f * std::sin(t) - 800.0f, 1e-3f);
}

namespace
{
// A start on the user folder; the player's money (-1 without the player Ada) and what the
// player is told.
struct Started
{
    int money = -1;
    std::string notices;
};

Started StartAndPlay(const TestSupport::TempDir& user, int newMoney, int saves)
{
    Started started;
    GameGlobals globals;
    globals.Start(user.Path(), Options(false, false));
    GameInfo& info = globals.GetGameInfo();
    for (const std::string& notice : info.TakePlayerNotices())
        started.notices += notice;
    if (info.isPlayerExist("Ada"))
    {
        info.setActivePlayer("Ada");
        started.money = info.getLocalInt("Money", 0);
    }
    else
    {
        EXPECT_TRUE(info.AddNewPlayer("Ada"));
        info.setActivePlayer("Ada");
    }
    for (int save = 0; save < saves; ++save)
    {
        info.setLocalInt("Money", newMoney + save);
        EXPECT_TRUE(save + 1 < saves ? info.SaveProgress("a purchase") : globals.SaveAtExit());
    }
    return started;
}

// Ada's money in a saved game of the user folder, -1 without her (or without a save that reads).
int SavedMoney(const TestSupport::TempDir& user, const std::string& name)
{
    TestSupport::TempDir copy;
    copy.Write("GameInfo.xml", user.Read(name));
    GameInfo state;
    state.SetDataFolder(GameDataTest::DataSetFolder());
    state.SetUserFolder(copy.Path() + "/");
    state.Load();
    return state.isPlayerExist("Ada") ? state.players["Ada"]->getInt("Money", 0) : -1;
}
} // namespace

// A damaged save with the game's own backups beside it: the next start takes the newest backup
// that reads, says so, and the saves after it keep that game in the save and its backups; only
// without a readable backup does the game start with a new player.
TEST(GameGlobalsTest, ADamagedSaveStartsFromTheNewestBackupThatReads)
{
    struct Case
    {
        double cut;      // the share of the save kept
        bool firstWhole; // .bak1 left whole
        bool secondWhole;
        int money;       // Ada's money after the start, -1: a new player
    };
    const Case cases[] = {{0.0, true, true, 901},  {0.3, true, true, 901},  {0.97, true, true, 901},
                          {0.5, false, true, 900}, {0.5, false, false, -1}, {0.995, true, false, 901}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.cut);
        SCOPED_TRACE(c.firstWhole);
        TestSupport::TempDir user;
        // Three saves: 900 (.bak2), 901 (.bak1), 902 (the save).
        StartAndPlay(user, 900, 3);
        ASSERT_EQ(SavedMoney(user, "GameInfo.xml"), 902);
        ASSERT_EQ(SavedMoney(user, "GameInfo.xml.bak1"), 901);
        ASSERT_EQ(SavedMoney(user, "GameInfo.xml.bak2"), 900);

        const std::string good = user.Read("GameInfo.xml");
        const std::string damaged = good.substr(0, static_cast<size_t>(c.cut * good.size()));
        user.Write("GameInfo.xml", damaged);
        if (!c.firstWhole)
            user.Write("GameInfo.xml.bak1", user.Read("GameInfo.xml.bak1").substr(0, 100));
        if (!c.secondWhole)
            user.Write("GameInfo.xml.bak2", "");

        TestSupport::LogCapture log;
        const Started started = StartAndPlay(user, 1000, 2);
        EXPECT_EQ(started.money, c.money);
        EXPECT_EQ(user.Read("GameInfo.xml.damaged"), damaged);
        if (c.money >= 0)
        {
            EXPECT_TRUE(log.Contains("is damaged; the game starts from its backup", Log::LEVEL_ERROR));
            EXPECT_NE(started.notices.find("the game was restored from its last backup"), std::string::npos)
                << started.notices;
            // The game played on from the restored one, and the restored one behind it.
            EXPECT_EQ(SavedMoney(user, "GameInfo.xml"), 1001);
            EXPECT_EQ(SavedMoney(user, "GameInfo.xml.bak1"), 1000);
            EXPECT_EQ(SavedMoney(user, "GameInfo.xml.bak2"), c.money);
        }
        else
        {
            EXPECT_TRUE(log.Contains("is damaged; starting with a default player", Log::LEVEL_ERROR));
            EXPECT_NE(started.notices.find("the game starts with a new player"), std::string::npos);
            EXPECT_EQ(SavedMoney(user, "GameInfo.xml"), 1001);
        }
        // And the start after reads the game played on.
        EXPECT_EQ(StartAndPlay(user, 1100, 1).money, 1001);
    }
}
