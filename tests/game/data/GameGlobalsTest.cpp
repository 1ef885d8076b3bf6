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
