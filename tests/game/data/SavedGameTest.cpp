/*
 * Exercises the saved game end to end: writing GameInfo.xml, reading it back, and starting when it
 * is missing, damaged, outdated or cannot be written. A test saves or installs a file, loads it
 * into another GameInfo and compares. A start has two steps in order: PrepareUserSave settles
 * which file stands in the user folder, then Load reads it, mends bad values and collects notices.
 * Earlier saves rotate through .bak1 and .bak2, and set-aside files take free .damaged names.
 * Forked children take the kills and file-size limits, so the test process itself runs on.
 */
#include "Core/ApplicationInterface.h"
#include "Core/DiskAccess.h"
#include "Core/Xml.h"
#include "GameDataTestKit.h"
#include "game/data/GameGlobals.h"
#include "game/data/SaveFiles.h"
#include "platform/FileSystemPosix.h"
#include "resources/TText.h"
#include "support/LogCapture.h"

#include <tinyxml.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
std::string Print(const TiXmlNode& node)
{
    TiXmlPrinter printer;
    node.Accept(&printer);
    return printer.Str();
}

// Profiles are compared by the text they write, so a field that Write leaves out cannot make two
// of them differ.
std::string PrintPlayer(PlayerInfo& player)
{
    TiXmlElement element("Player");
    player.Write(&element);
    return Print(element);
}

std::string PrintStore(const DataStore& store)
{
    TiXmlElement element("Store");
    DataElemSave(store, element);
    return Print(element);
}

class SavedGameTest : public GameDataTest::GameStateTest
{
  protected:
    // Two players, the second one active, with values of every kind the save carries.
    void MakeTwoPlayers()
    {
        // With the installed save used here, Load makes the default player, which is the first of
        // the two; Ada joins it and becomes active, and the values below go to her profile.
        info->Load();
        ASSERT_TRUE(info->AddNewPlayer("Ada"));
        info->setActivePlayer("Ada");
        PlayerInfo& ada = *info->CurrentPlayerInfo();
        ada.setInt("Money", 4321);
        ada.setString("Motto", "fins & <tails>");
        ada.AddNewTank();
        TankInfo::ItemInfo fish;
        fish.type = "fish";
        fish.name = "Guppy";
        fish.fishName = "Dot";
        fish.age = 12.5f;
        // AddNewTank appends, so back() is the tank just made and not the one Ada was given at her
        // creation.
        ada.tanks.back().AddItem(fish);
        ada.SetBackgroundUpgradeBought("WildWest", "Palisade");
        ada.GetAchievement(5)->AddProgress(7);
        ada.tankTutorials.push_back("FeedFish");
        info->setGlobalInt("Visits", 3);
        info->totalResourcesISpy = 77;
        info->screensaverPlayer = "Ada";
        info->screensaverTankId = 1;
    }
};
} // namespace

// The installed save holds no player, so Load makes one from the profile template. The id counter
// stands at 7 there: the new player becomes UN-7 and 8 is left for the next one, which keeps
// unique names apart.
TEST_F(SavedGameTest, EmptyPlayersLoadsOneDefaultPlayer)
{
    info->Load();
    ASSERT_EQ(info->getNumberOfPlayers(), 1);
    EXPECT_EQ(info->getName(), GameInfo::DEFAULT_PLAYER_NAME);
    EXPECT_EQ(GameInfo::DEFAULT_PLAYER_NAME.size(), 7u);
    ASSERT_NE(info->CurrentPlayerInfo(), nullptr);
    EXPECT_TRUE(info->getLocalBool("DefaultPlayer", false));
    EXPECT_EQ(info->GetUniqueName(), "UN-7");
    EXPECT_EQ(info->getGlobalInt("nextUniqueId", 0), 8);
    EXPECT_EQ(info->getLocalInt("Money", 0), 500) << "from the profile template";
    EXPECT_EQ(info->version, 3);
    EXPECT_EQ(info->totalResourcesISpy_SS, 40);
    EXPECT_EQ(info->screensaverTankId, -1);
    EXPECT_FLOAT_EQ(ageIncreasingMultiplierInGame, 1.5f);
    EXPECT_FLOAT_EQ(OFFSET_FOR_MOVE, 25.0f);
    EXPECT_FLOAT_EQ(info->totalGameTime, 90.0f);
    EXPECT_EQ(info->GetExperienceTable().size(), 3u);
}

TEST_F(SavedGameTest, SaveThenLoadGivesEqualPlayersGlobalsAndCounts)
{
    MakeTwoPlayers();
    ASSERT_TRUE(info->Save());
    // The snapshot is taken after the save, so whatever Save itself puts into the state stands on
    // both sides of the comparison.
    std::map<std::string, std::string> players;
    for (auto& entry : info->players)
        players[entry.first] = PrintPlayer(*entry.second);
    const std::string globals = PrintStore(info->GetGlobalStore());
    const int counts[] = {info->totalResources, info->totalResourcesISpy, info->totalResourcesSS,
                          info->totalResourcesISpy_SS, info->speededLoadingTotalResources};

    std::unique_ptr<GameInfo> loaded = Reload();
    EXPECT_EQ(loaded->getName(), "Ada");
    EXPECT_EQ(loaded->getLocalString("Motto", ""), "fins & <tails>");
    std::map<std::string, std::string> reloadedPlayers;
    for (auto& entry : loaded->players)
        reloadedPlayers[entry.first] = PrintPlayer(*entry.second);
    EXPECT_EQ(reloadedPlayers, players);
    EXPECT_EQ(PrintStore(loaded->GetGlobalStore()), globals);
    const int reloadedCounts[] = {loaded->totalResources, loaded->totalResourcesISpy, loaded->totalResourcesSS,
                                  loaded->totalResourcesISpy_SS, loaded->speededLoadingTotalResources};
    EXPECT_TRUE(std::equal(std::begin(counts), std::end(counts), std::begin(reloadedCounts)));
    EXPECT_EQ(loaded->screensaverPlayer, "Ada");
    EXPECT_EQ(loaded->screensaverTankId, 1);
    EXPECT_EQ(loaded->CurrentPlayerInfo()->GetAchievement(5)->GetStage(), 2);
}

// XML 1.0 forbids control characters other than tab, line feed and carriage return, even as
// character references, and the default name starts with one. The saved text is searched for both
// forms, and the reload must still give the exact name, so the writer has to encode it and the
// reader has to decode it.
TEST_F(SavedGameTest, TheDefaultPlayersNameIsWrittenAsValidXml)
{
    info->Load();
    ASSERT_TRUE(info->Save());
    const std::string text = SavedText();
    // The bytes are taken as unsigned: where char is signed, a UTF-8 byte from 0x80 up would be
    // negative and count as below 0x20.
    for (unsigned char c : text)
        EXPECT_FALSE(c < 0x20 && c != '\n' && c != '\r' && c != '\t') << "raw control character " << int(c);
    EXPECT_EQ(text.find("&#x"), std::string::npos) << "character reference to a control character";
    std::unique_ptr<GameInfo> loaded = Reload();
    EXPECT_EQ(loaded->getName(), GameInfo::DEFAULT_PLAYER_NAME);
    EXPECT_TRUE(loaded->isPlayerExist(GameInfo::DEFAULT_PLAYER_NAME));
}

TEST_F(SavedGameTest, OldSavesWithTheRawNameStillLoad)
{
    // Here the name stands as a reference to character 4, both on the player and in ActivePlayer.
    // Both must decode to DEFAULT_PLAYER_NAME, or the active player would not be found among the
    // profiles.
    InstallSave("<root><GameInfo version_ispy=\"3\"/><Players><Player name=\"&#x04;Player\"/></Players>"
                "<ActivePlayer name=\"&#x04;Player\"/></root>");
    info->Load();
    EXPECT_EQ(info->getName(), GameInfo::DEFAULT_PLAYER_NAME);
    EXPECT_NE(info->CurrentPlayerInfo(), nullptr);
}

TEST_F(SavedGameTest, ScreensaverModeKeepsTheProgramRates)
{
    MakeTwoPlayers();
    ASSERT_TRUE(info->Save());
    info.reset();
    // These rates are global variables. A plain Load sets two of them, the age multiplier to 1.5
    // and OFFSET_FOR_MOVE to 25, so other values are put in first; finding them unchanged
    // afterwards shows that a screensaver Load leaves them alone.
    ageIncreasingMultiplierInGame = 0.8f;
    oneSatietyDecreaseTimeInGame = 0.8f;
    OFFSET_FOR_MOVE = 30.0f;
    GameInfo screensaver;
    Prepare(screensaver);
    screensaver.SetScreensaver(true);
    screensaver.Load();
    EXPECT_FLOAT_EQ(ageIncreasingMultiplierInGame, 0.8f);
    EXPECT_FLOAT_EQ(oneSatietyDecreaseTimeInGame, 0.8f);
    EXPECT_FLOAT_EQ(OFFSET_FOR_MOVE, 30.0f);
    // A plain Load gives 90 here; the screensaver starts at zero and takes in no experience table
    // or level bonuses.
    EXPECT_FLOAT_EQ(screensaver.totalGameTime, 0.0f);
    EXPECT_TRUE(screensaver.GetExperienceTable().empty());
    EXPECT_TRUE(screensaver.GetLevelBonuses().empty());
}

TEST_F(SavedGameTest, DamagedSavesGiveADefaultPlayerAndAreKeptBeside)
{
    MakeTwoPlayers();
    ASSERT_TRUE(info->Save());
    const std::string good = SavedText();
    // Damage of different kinds: a file cut in half, an unclosed tag, bytes that are no XML, a
    // root that parses but holds nothing, and closing tags that do not match. The empty root shows
    // that passing the parser is not enough; the sections have to be there as well.
    const std::string damaged[] = {good.substr(0, good.size() / 2), "<root><GameInfo", "\x01\x02garbage", "<root/>",
                                   "<root><GameInfo></root>"};
    int round = 0;
    for (const std::string& text : damaged)
    {
        SCOPED_TRACE(round);
        InstallSave(text);
        TestSupport::LogCapture log;
        std::unique_ptr<GameInfo> loaded = Reload();
        EXPECT_TRUE(log.Contains("is damaged; starting with a default player", Log::LEVEL_ERROR));
        EXPECT_EQ(loaded->getNumberOfPlayers(), 1);
        EXPECT_EQ(loaded->getName(), GameInfo::DEFAULT_PLAYER_NAME);
        // The folder is kept through the loop, so the copies add up: round 0 gives .damaged, round
        // 1 gives .damaged.1 and round 4 gives .damaged.4.
        const std::string backup =
            round == 0 ? "GameInfo.xml.damaged" : "GameInfo.xml.damaged." + std::to_string(round);
        EXPECT_EQ(user.Read(backup), text) << "every damaged file kept, none overwritten";
        EXPECT_TRUE(loaded->Save());
        EXPECT_EQ(user.Read(backup), text);
        info = std::move(loaded);
        ++round;
    }
}

TEST_F(SavedGameTest, AFailedWriteKeepsTheOldSaveAndIsLogged)
{
    MakeTwoPlayers();
    ASSERT_TRUE(info->Save());
    const std::string before = SavedText();
    // Changed in memory after the good save, so that 4321 on disk at the end can come only from
    // the old file and not from the failed write.
    info->CurrentPlayerInfo()->setInt("Money", 1);
    // RLIMIT_FSIZE holds for the whole process, so the limit is set in a child; the test's own
    // writes stay unhindered.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // A file-size limit makes the write fail part way, as a full disk would.
        std::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes is less than a save, so the write breaks off. SIGXFSZ ends a process by
        // default; ignored, it lets write fail with an error that Save can report.
        rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
        TestSupport::LogCapture log;
        const bool saved = info->Save();
        const bool logged = log.Contains("Cannot save the game to", Log::LEVEL_ERROR);
        // _exit skips destructors and exit handlers, so the child does not run clean-up that
        // belongs to the parent and its files. The exit code carries both results back, 0 when the
        // save failed and the failure was logged.
        _exit(!saved && logged ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The exit status has a meaning only after a normal exit, so a child ended by a signal is
    // caught first.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save reports its failure and logs it";
    EXPECT_EQ(SavedText(), before);
    std::unique_ptr<GameInfo> loaded = Reload();
    EXPECT_EQ(loaded->players.at("Ada")->getInt("Money", 0), 4321);
}

TEST_F(SavedGameTest, KilledWhileSavingTheSaveOnDiskAlwaysLoads)
{
    MakeTwoPlayers();
    ASSERT_TRUE(info->Save());
    std::mt19937 random(12345);
    int newer = 0;
    for (int trial = 0; trial < 100; ++trial)
    {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // The child saves without end until the kill. Its money starts at 10001, above the
            // 4321 saved before, so the value found later tells an old save from a new one. The
            // item added each turn makes the next save a little longer.
            for (int i = 1;; ++i)
            {
                info->CurrentPlayerInfo()->setInt("Money", 10000 + i);
                info->CurrentPlayerInfo()->tanks.back().AddItem(TankInfo::ItemInfo());
                info->Save();
            }
        }
        usleep(std::uniform_int_distribution<useconds_t>(0, 20000)(random));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        // The file is parsed on its own first, since Load could cover up a broken one by starting
        // with a default player.
        Xml::TiXmlDocument document;
        const std::string path = user.File("GameInfo.xml");
        ASSERT_TRUE(document.LoadFromFileSystem(path.c_str())) << "trial " << trial;
        TestSupport::LogCapture log;
        GameInfo loaded;
        Prepare(loaded);
        loaded.Load();
        ASSERT_FALSE(log.Contains("is damaged")) << "trial " << trial;
        ASSERT_TRUE(loaded.isPlayerExist("Ada")) << "trial " << trial;
        ASSERT_EQ(loaded.getName(), "Ada");
        const int money = loaded.players.at("Ada")->getInt("Money", 0);
        ASSERT_TRUE(money == 4321 || money > 10000) << money;
        // Adds 1 for a save made by a child. The file stays between trials, so a kill before the
        // first save of a trial may still find a newer value from an earlier one.
        newer += money > 10000;
    }
    EXPECT_FALSE(DirectoryOrFileExists(user.File("GameInfo.xml.damaged")));
    EXPECT_GT(newer, 0) << "some kills came after a complete save";
    // A kill part way through a save leaves its temporary file behind, never a damaged save.
    EXPECT_FALSE(FindFiles(user.File("GameInfo.xml.tmp-*")).empty()) << "no kill interrupted a save";
}

TEST_F(SavedGameTest, RenamingAndDeletingPlayers)
{
    MakeTwoPlayers();
    // Held to show that a rename moves the same profile object to the new key; a copy would
    // compare unequal here.
    const PlayerInfoPtr ada = info->players.at("Ada");
    EXPECT_TRUE(info->RenamePlayer("Ada", "Ada"));
    EXPECT_EQ(info->players.at("Ada"), ada) << "renaming to its own name keeps the profile";
    EXPECT_EQ(info->getName(), "Ada");
    TestSupport::LogCapture log;
    // Profiles are stored by name, so taking a name in use would cost the other player's profile.
    // The rename is refused and both players stay.
    EXPECT_FALSE(info->RenamePlayer("Ada", GameInfo::DEFAULT_PLAYER_NAME));
    EXPECT_TRUE(log.Contains("Cannot rename player"));
    EXPECT_EQ(info->getNumberOfPlayers(), 2);
    EXPECT_TRUE(info->RenamePlayer("Ada", "Bea"));
    EXPECT_FALSE(info->isPlayerExist("Ada"));
    EXPECT_EQ(info->getName(), "Bea");
    EXPECT_EQ(info->getLocalString("ActivePlayer", ""), "Bea");
    EXPECT_EQ(info->CurrentPlayerInfo(), ada.get());
    EXPECT_FALSE(info->RenamePlayer("Nobody", "X"));
    EXPECT_FALSE(info->AddNewPlayer("Bea"));
    info->DeletePlayer(GameInfo::DEFAULT_PLAYER_NAME);
    EXPECT_EQ(info->getNumberOfPlayers(), 1);
}

TEST_F(SavedGameTest, ActivatingAPlayerResetsItsSessionAchievements)
{
    MakeTwoPlayers();
    PlayerInfo& ada = *info->players.at("Ada");
    ada.GetAchievement(9)->AddProgress(2);
    // Progress on achievement 9 lasts for one session. Going to another player and back starts a
    // new one for Ada, so the 2 gained are gone.
    info->setActivePlayer(GameInfo::DEFAULT_PLAYER_NAME);
    info->setActivePlayer("Ada");
    EXPECT_EQ(ada.GetAchievement(9)->GetProgress(), 0);
    EXPECT_TRUE(ada.activated);
}

TEST_F(SavedGameTest, StampExitTimeWritesTheClockIntoTheActiveProfile)
{
    info->Load();
    info->totalGameTime = 12.0f;
    info->StampExitTime();
    EXPECT_FLOAT_EQ(info->getGlobalFloat("totalGameTime", 0.0f), 12.0f);
    EXPECT_GE(info->getLocalInt("Year", 0), 2024);
    EXPECT_GT(info->getLocalFloat("ExitTimeInSeconds", 0.0f), 1.0e9f);
    // To the second: a float would be up to 64 s off today.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    EXPECT_LE(info->CurrentPlayerInfo()->GetExitTime(), now);
    // The clock may tick over between the stamp and this reading of it, so one second less is
    // accepted.
    EXPECT_GE(info->CurrentPlayerInfo()->GetExitTime(), now - 1);
    info->activePlayer.reset();
    info->StampExitTime();
    EXPECT_TRUE(info->Save()) << "no active player: nothing to stamp, still saved";
}

TEST(UserSaveTest, VersionChangeKeepsABackupOfTheOldSave)
{
    // The installed save has version 4 and the user's version 3, so the user's file is replaced.
    // Its own version goes into the name of the copy, .v3.bak, and the user's levels folder is
    // removed along with it.
    TestSupport::TempDir dir;
    const std::string installed =
        dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy=\"4\"/><Players/></root>");
    const std::string old = "<root><GameInfo version_ispy=\"3\"/><Players><Player name=\"Ada\"/></Players></root>";
    dir.Write("user/GameInfo.xml", old);
    dir.Write("user/levels/one.xml", "<level/>");
    TestSupport::LogCapture log;
    GameGlobals::PrepareUserSave(installed, dir.File("user"));
    EXPECT_EQ(dir.Read("user/GameInfo.xml"), dir.Read("data/GameInfo.xml"));
    EXPECT_EQ(dir.Read("user/GameInfo.xml.v3.bak"), old);
    EXPECT_FALSE(DirectoryOrFileExists(dir.File("user/levels")));
    EXPECT_TRUE(log.Contains("the old save is kept as"));
    // The same version: the user's save stays as it is.
    dir.Write("user/GameInfo.xml",
              "<root><GameInfo version_ispy=\"4\"/><Players><Player name=\"Bea\"/></Players></root>");
    // Bea is in the user's save and not in the installed one, so a needless replacement would show
    // in the text.
    const std::string current = dir.Read("user/GameInfo.xml");
    GameGlobals::PrepareUserSave(installed, dir.File("user"));
    EXPECT_EQ(dir.Read("user/GameInfo.xml"), current);
    // No user save yet: the installed one is copied.
    dir.Write("fresh/placeholder", "");
    GameGlobals::PrepareUserSave(installed, dir.File("fresh"));
    EXPECT_EQ(dir.Read("fresh/GameInfo.xml"), dir.Read("data/GameInfo.xml"));
}

TEST(UserSaveTest, ADamagedUserSaveIsKeptBesideAndReplacedByTheInstalledOne)
{
    TestSupport::TempDir dir;
    const std::string installed =
        dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy=\"4\"/><Players/></root>");
    for (const char* damaged : {"<root><GameInfo version_isp", "", "<root/>"})
    {
        dir.Write("user/GameInfo.xml", damaged);
        TestSupport::LogCapture log;
        GameGlobals::PrepareUserSave(installed, dir.File("user"));
        EXPECT_TRUE(log.Contains("is damaged; starting with a default player", Log::LEVEL_ERROR)) << damaged;
        EXPECT_EQ(dir.Read("user/GameInfo.xml"), dir.Read("data/GameInfo.xml"));
    }
    EXPECT_EQ(dir.Read("user/GameInfo.xml.damaged"), "<root><GameInfo version_isp");
    EXPECT_EQ(dir.Read("user/GameInfo.xml.damaged.1"), "");
    EXPECT_EQ(dir.Read("user/GameInfo.xml.damaged.2"), "<root/>");
}

// Separators become underscores, and so do two dots in a row, while a single dot stays, as in
// name.v2. Pairs are taken from the left without overlap: three dots give two underscores for the
// first pair and keep the third dot. An empty name becomes one underscore, so that there is still
// a file name to use.
TEST(SafeFileNameTest, NamesCannotLeaveTheirFolder)
{
    struct Case
    {
        const char* name;
        const char* safe;
    };
    const Case cases[] = {{"UN-0", "UN-0"},
                          {"..\\..\\x", "______x"},
                          {"../../etc/passwd", "______etc_passwd"},
                          {"a..b", "a__b"},
                          {"", "_"},
                          {"...", "__."},
                          {"\x04Player", "_Player"},
                          {"name.v2", "name.v2"}};
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileNamePart(c.name), c.safe) << c.name;
}

TEST(ControlCharacterTest, EncodingRoundTrips)
{
    // Holds a control character at the start, one inside and a tab, which XML allows and which may
    // therefore stay as it is.
    const std::string text = std::string("\x04Player\x1f and\ttab");
    const std::string encoded = EncodeControlCharacters(text);
    for (unsigned char c : encoded)
        EXPECT_FALSE(c < 0x20 && c != '\t');
    EXPECT_EQ(DecodeControlCharacters(encoded), text);
    EXPECT_EQ(DecodeControlCharacters("plain"), "plain");
}

TEST_F(SavedGameTest, ASaveNamingNoExistingActivePlayerActivatesTheFirstProfile)
{
    MakeTwoPlayers();
    // Deleting the active player leaves her name in the save as the active one, with no profile to
    // match; that is the state Load has to cope with.
    info->DeletePlayer("Ada");
    ASSERT_TRUE(info->Save());
    TestSupport::LogCapture log;
    std::unique_ptr<GameInfo> loaded = Reload();
    EXPECT_TRUE(log.Contains("names no existing active player \"Ada\""));
    EXPECT_EQ(loaded->getName(), GameInfo::DEFAULT_PLAYER_NAME);
    ASSERT_NE(loaded->CurrentPlayerInfo(), nullptr);
    loaded->setLocalInt("Money", 3);
    EXPECT_EQ(loaded->getLocalInt("Money", 0), 3);
}

TEST_F(SavedGameTest, OnlyWebAddressesAreOpened)
{
    info->Load();
    // The quoted link begins like a web address and still has to be turned down, so the start of
    // the text alone does not decide. The picture link and a name that is not in the table bring
    // no log line.
    info->links = {
        {"shop", "rm -rf ~"}, {"disk", "/etc/passwd"}, {"quoted", "http://x.example/'; reboot"}, {"picture", "image"}};
    for (const char* name : {"shop", "disk", "quoted"})
    {
        TestSupport::LogCapture log;
        info->OpenLink(name);
        EXPECT_TRUE(log.Contains("is not a web address; not opened")) << name;
    }
    TestSupport::LogCapture log;
    info->OpenLink("picture");
    info->OpenLink("missing");
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(info->GetLink("shop"), "rm -rf ~");
}

namespace
{
// A sound save of one player "Alpha": money, a tank with two fish and a decoration.
std::string AlphaSave(const std::string& players = "Players", const std::string& money = "1234",
                      const std::string& fishName = "Dot", const std::string& fishId = "1", int extraFish = 0)
{
    // The extra fish go between Alpha's own two and the shell, so the shell is the last item and
    // shows whether a cut of the fish spares what follows them.
    std::string fish;
    for (int i = 0; i < extraFish; ++i)
        fish += "<itemInfo name=\"Guppy\" type=\"fish\" id=\"0\" fishName=\"F" + std::to_string(i) +
                "\" sex=\"m\" satiety=\"1\" age=\"1\" stage=\"0\"/>";
    // players fills both the opening and the closing tag, so a misspelt section still parses and
    // its name is the one thing wrong with it.
    return "<root><GameInfo version_ispy=\"3\"><DataElem name=\"nextUniqueId\" type=\"int\" value=\"9\"/></GameInfo><" +
           players +
           "><Player name=\"Alpha\"><DataElem name=\"Money\" type=\"int\" value=\"" + money +
           "\"/><DataElem name=\"uniqueName\" type=\"string\" value=\"UN-8\"/>"
           "<TankInfos><TankInfo id=\"1\" background=\"WildWest\" name=\"Home\" bought=\"true\" pollution=\"5\">"
           "<itemInfo name=\"Guppy\" type=\"fish\" id=\"0\" fishName=\"Ann\" sex=\"f\" satiety=\"3\" age=\"2\" stage=\"0\"/>"
           "<itemInfo name=\"Turtle\" type=\"fish\" id=\"" +
           fishId + "\" fishName=\"" + fishName +
           "\" sex=\"m\" satiety=\"3\" age=\"2\" stage=\"0\"/>" + fish +
           "<itemInfo name=\"Shell\" type=\"beauty\" sizeMultiplier=\"1\" x=\"1\" y=\"2\" z=\"3\"/>"
           "</TankInfo></TankInfos></Player></" +
           players + "><ActivePlayer name=\"Alpha\"/></root>";
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text. Without that, a replacement that contains the
    // searched text would be found again without end, as when the Money element is replaced by
    // many values followed by the same Money element.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// That many named values no game makes.
std::string ManyValues(int count)
{
    // In the damaged-save cases 20001 of these, with Alpha's Money and uniqueName, make the 20003
    // values the notice speaks of.
    std::string values;
    for (int i = 0; i < count; ++i)
        values += "<DataElem name=\"junk" + std::to_string(i) + "\" type=\"int\" value=\"1\"/>";
    return values;
}

// Alpha's save with that many bought tanks.
std::string TanksSave(int tanks)
{
    std::string records;
    for (int i = 0; i < tanks; ++i)
        records += "<TankInfo id=\"" + std::to_string(i + 1) + "\" background=\"WildWest\" name=\"T" +
                   std::to_string(i + 1) + "\" bought=\"true\" pollution=\"0\"/>";
    // The index counts from 0 and the ids from 1, so tanks - 1 makes the last tank the current
    // one: with 8 tanks, index 7 and id 8.
    return "<root><GameInfo version_ispy=\"3\"/><Players><Player name=\"Alpha\" currentTankIndex=\"" +
           std::to_string(tanks - 1) + "\"><DataElem name=\"Money\" type=\"int\" value=\"700\"/><TankInfos>" + records +
           "</TankInfos></Player></Players><ActivePlayer name=\"Alpha\"/></root>";
}

std::vector<std::string> CopiesOf(const TestSupport::TempDir& dir)
{
    std::vector<std::string> copies;
    std::vector<Platform::FolderEntry> entries;
    Platform::ListFolder(dir.Path(), entries);
    for (const Platform::FolderEntry& entry : entries)
    {
        // A second copy in the same second is "<stamp>.invalid.1".
        const size_t mark = entry.name.rfind(".invalid");
        // What stands behind the eight characters of .invalid: empty for a first copy, .1 for a
        // second one. A name without the mark gets a lone dash, which the test below turns down,
        // so plain saves, .bak and .damaged files are not counted.
        const std::string tail = mark == std::string::npos ? std::string("-") : entry.name.substr(mark + 8);
        if (entry.name.find("GameInfo.xml.") == 0 &&
            (tail.empty() ||
             (tail.size() > 1 && tail[0] == '.' && tail.find_first_not_of("0123456789", 1) == std::string::npos)))
            copies.push_back(entry.name);
    }
    return copies;
}

bool XmllintAccepts(const std::string& path, std::string& output)
{
    const std::string command = "xmllint --noout '" + path + "' 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return false;
    char buffer[512];
    // The output is read to its end before pclose, so the tool is not held up by a full pipe; its
    // messages end up in the failure text.
    while (std::fgets(buffer, sizeof(buffer), pipe))
        output += buffer;
    return ::pclose(pipe) == 0;
}
} // namespace

// Each damaged save loads what it can, is kept as a dated copy, is told to the player, and the
// save written back is valid XML.
TEST_F(SavedGameTest, DamagedSavesLoadWhatTheyCanKeepACopyTellAndWriteBackValidXml)
{
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xmllint is not installed (libxml2-utils)";
    std::string randomBytes;
    std::mt19937 generator(54);
    for (int i = 0; i < 64; ++i)
        randomBytes += static_cast<char>(generator() % 256);
    // These four would end the attribute, open a tag, begin a reference or could cut the text
    // short. With them out of the way the damage stays inside the fish name, and the case tests
    // bad UTF-8 and not broken XML.
    for (char& c : randomBytes)
        if (c == '"' || c == '<' || c == '&' || c == '\0')
            c = 'x';
    struct Case
    {
        const char* name;
        std::string save;
        const char* told;         // a piece of the notice
        int fish;                 // fish in Alpha's tank after the load
        int money;                // Alpha's money after the load
    };
    // In the row with fish of no species, Alpha's tank lists Ann, Dot, 40 fish of id 77 and Third.
    // Dropping the unknown ones first leaves 3; counting them towards the limit of 12 would push
    // Third out. The row with 100,000 fish, all of a known species, reaches that limit and keeps
    // 12.
    const Case cases[] = {
        {"misspelt Players", AlphaSave("Plyers"), "section \"Plyers\" read as \"Players\"", 2, 1234},
        {"unknown species", AlphaSave("Players", "1234", "Dot", "77"), "unknown species \"77\"", 1, 1234},
        {"money lots", AlphaSave("Players", "lots"), "\"lots\" of \"Money\" is not a whole number", 2, 0},
        {"money too large", AlphaSave("Players", "99999999999999999999999"), "too large", 2, GameInfo::MAX_MONEY},
        {"money past the counter", AlphaSave("Players", "12000000"), "out of its range", 2, GameInfo::MAX_MONEY},
        {"misspelt GameInfo", Replaced(AlphaSave(), "GameInfo", "GamInfo"), "section \"GamInfo\" read as \"GameInfo\"",
         2, 1234},
        {"money below zero", AlphaSave("Players", "-683"), "out of its range", 2, 0},
        {"random bytes in a name", AlphaSave("Players", "1234", randomBytes), "is not UTF-8", 2, 1234},
        {"100,000 fish", AlphaSave("Players", "1234", "Dot", "1", 100000),
         "fish of player \"Alpha\", tank 1 past the 12", 12, 1234},
        // Fish of no species between the player's own do not take their room.
        {"fish of no species before a real one",
         Replaced(Replaced(AlphaSave("Players", "1234", "Dot", "1", 40), "id=\"0\" fishName=\"F", "id=\"77\" fishName=\"F"),
                  "<itemInfo name=\"Shell\"",
                  "<itemInfo name=\"Guppy\" type=\"fish\" id=\"0\" fishName=\"Third\" sex=\"f\" satiety=\"1\" "
                  "age=\"1\" stage=\"0\"/><itemInfo name=\"Shell\""),
         "unknown species \"77\"", 3, 1234},
        {"values past any game's", Replaced(AlphaSave(), "<DataElem name=\"Money\"", ManyValues(20001) + "<DataElem name=\"Money\""),
         "\"Player\" \"Alpha\" holds 20003 values, far more than the game makes; they are kept", 2, 1234},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        dir.Write("GameInfo.xml", c.save);
        GameInfo state;
        Prepare(state);
        state.SetUserFolder(dir.Path() + "/");
        state.Load();

        ASSERT_TRUE(state.isPlayerExist("Alpha")) << "the player is loaded";
        state.setActivePlayer("Alpha");
        PlayerInfo& alpha = *state.CurrentPlayerInfo();
        ASSERT_EQ(alpha.tanks.size(), 1u);
        EXPECT_EQ(alpha.tanks[0].fishCount, c.fish);
        EXPECT_EQ(alpha.getInt("Money", -1), c.money);
        // The limit holds for fish, not items, so the shell is expected on top of them: 12 fish
        // give 13 items.
        EXPECT_EQ(alpha.tanks[0].items.size(), static_cast<size_t>(c.fish + 1)) << "the decoration stays";

        const std::vector<std::string> copies = CopiesOf(dir);
        ASSERT_EQ(copies.size(), 1u) << "a dated copy beside the save";
        EXPECT_EQ(dir.Read(copies[0]), c.save) << "the copy is the file as it was";

        const std::vector<std::string> notices = state.TakePlayerNotices();
        ASSERT_EQ(notices.size(), 1u);
        EXPECT_NE(notices[0].find(copies[0]), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find(c.told), std::string::npos) << notices[0];

        ASSERT_TRUE(state.Save());
        std::string lint;
        // Checked with a separate XML tool, since TinyXML also takes text that is not valid XML
        // and would let a bad save pass.
        EXPECT_TRUE(XmllintAccepts(dir.File("GameInfo.xml"), lint)) << lint;
        EXPECT_TRUE(IsValidXmlUtf8(dir.Read("GameInfo.xml")));
    }
}

TEST_F(SavedGameTest, ASoundSaveIsNeitherCopiedNorTold)
{
    TestSupport::TempDir dir;
    dir.Write("GameInfo.xml", AlphaSave());
    GameInfo state;
    Prepare(state);
    state.SetUserFolder(dir.Path() + "/");
    state.Load();
    EXPECT_TRUE(state.TakePlayerNotices().empty());
    EXPECT_TRUE(CopiesOf(dir).empty());
    ASSERT_TRUE(state.Save());
    // The exit time is read back in both forms: whole seconds and the older float text.
    for (const char* time : {"1766822400", "1766822400.000000"})
    {
        std::string text = AlphaSave();
        // Replacing a length of 0 inserts: the exit time lands just before uniqueName, inside
        // Alpha's element.
        text.replace(text.find("<DataElem name=\"uniqueName\""), 0,
                     std::string("<DataElem name=\"ExitTimeInSeconds\" type=\"float\" value=\"") + time + "\"/>");
        TestSupport::TempDir again;
        again.Write("GameInfo.xml", text);
        GameInfo reread;
        Prepare(reread);
        reread.SetUserFolder(again.Path() + "/");
        reread.Load();
        EXPECT_TRUE(reread.TakePlayerNotices().empty()) << time;
    }
}

TEST_F(SavedGameTest, ASaveKeepsTheLastGoodSavesAsRotatingBackups)
{
    TestSupport::TempDir dir;
    dir.Write("GameInfo.xml", AlphaSave());
    GameInfo state;
    Prepare(state);
    state.SetUserFolder(dir.Path() + "/");
    state.Load();
    ASSERT_TRUE(state.Save());
    // The first save puts the text that stood on disk into .bak1. The second moves that to .bak2
    // and the first written save to .bak1, so the newest backup is the one with the lowest number.
    EXPECT_EQ(dir.Read("GameInfo.xml.bak1"), AlphaSave());
    const std::string first = dir.Read("GameInfo.xml");
    ASSERT_TRUE(state.Save());
    EXPECT_EQ(dir.Read("GameInfo.xml.bak2"), AlphaSave());
    EXPECT_EQ(dir.Read("GameInfo.xml.bak1"), first);
    // A damaged file on disk is never rotated over a good backup.
    dir.Write("GameInfo.xml", "<root><GameInfo");
    // The state in memory is sound, so the save itself succeeds and replaces the cut file, while
    // .bak1 stays as it was.
    ASSERT_TRUE(state.Save());
    EXPECT_EQ(dir.Read("GameInfo.xml.bak1"), first);
}

namespace
{
// Records the custom-cursor choices the game state hands to the application.
class CursorRecordingApplication final : public Core::ApplicationInterface
{
  public:
    void Quit() override {}
    void SetPaused(bool) override {}
    bool IsPaused() const override { return false; }
    void Draw() override {}
    void RunKeyScript(int) override {}
    void SetWindowedFlag(bool) override {}
    void SetDrawCustomCursor(bool) override {}
    void AfterWindowModeChange() override {}
    // Keeps the values in call order, so a test can check how many calls came as well as what they
    // carried; the other overrides do nothing of note.
    void SetCustomCursor(bool custom) override { cursors.push_back(custom); }
    std::vector<bool> cursors;
};
} // namespace

TEST_F(SavedGameTest, SwitchingOrRenamingThePlayerRefreshesTheCursorAndTheTextsShowingItsValues)
{
    MakeTwoPlayers();
    CursorRecordingApplication application;
    // The game state reaches the application through this global pointer to a local object, which
    // is why it is set back to null at the end of the test.
    Core::SetApplication(&application);
    TText money("#local:Money#");
    ASSERT_TRUE(money.HasVariables());
    EXPECT_EQ(money.ToString(), "4321");
    // Setting the option alone calls nothing: the first switch below gives one true, the switch to
    // Ada a second, and the rename after the option is off gives false.
    info->setGlobalBool("OptionsCustomCursor", true);
    info->setActivePlayer(GameInfo::DEFAULT_PLAYER_NAME);
    info->CurrentPlayerInfo()->setInt("Money", 17);
    EXPECT_EQ(application.cursors, std::vector<bool>{true});
    EXPECT_EQ(money.ToString(), "17") << "laid out for the old player";
    info->setActivePlayer("Ada");
    EXPECT_EQ(money.ToString(), "4321");
    TText name("#local:ActivePlayer#");
    EXPECT_EQ(name.ToString(), "Ada");
    info->setGlobalBool("OptionsCustomCursor", false);
    ASSERT_TRUE(info->RenamePlayer("Ada", "Bea"));
    EXPECT_EQ(application.cursors, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(name.ToString(), "Bea");
    Core::SetApplication(nullptr);
}

TEST_F(SavedGameTest, ASaveFailingDuringPlayIsToldAtOnceOncePerReasonAndTheOneAtExitStillReachesTheExitNotices)
{
    MakeTwoPlayers();
    ASSERT_TRUE(info->Save());
    const std::string before = SavedText();
    std::vector<std::string> told;
    // While a sink is set, a failed save is told through it and leaves no notice behind; the later
    // part of the test takes the sink away to get the other route.
    info->SetSaveTroubleSink([&told](const std::string& text) { told.push_back(text); });
    // A user folder whose parent is a file, then one that is not there at all: two reasons.
    user.Write("plain-file", "x");
    // A folder cannot be made below a regular file, so this fails for any user, even one with full
    // rights.
    info->SetUserFolder(user.File("plain-file") + "/Brinemoor/");
    EXPECT_FALSE(info->Save());
    EXPECT_FALSE(info->Save());
    ASSERT_EQ(told.size(), 1u) << "the same reason twice is told once";
    EXPECT_NE(told[0].find("Your progress could not be saved ("), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("plain-file/Brinemoor/GameInfo.xml"), std::string::npos) << told[0];
    info->SetUserFolder(user.File("gone") + "/deeper/Brinemoor/");
    EXPECT_FALSE(info->Save());
    EXPECT_FALSE(info->Save());
    // How the missing folder fails is up to the system. If it is told, its text up to the first
    // closing bracket must differ from the earlier one; if not, there is still just the one
    // message.
    if (told.size() == 2u)
        EXPECT_NE(told[0].substr(0, told[0].find(')')), told[1].substr(0, told[1].find(')'))) << "a new reason";
    else
        EXPECT_EQ(told.size(), 1u) << "the second folder failed for the same reason";
    EXPECT_TRUE(info->TakePlayerNotices().empty()) << "told in the game, not kept for the windows";

    // At exit there is no game to tell it in: the start-up's window gets it, once.
    info->SetSaveTroubleSink(nullptr);
    const size_t toldInPlay = told.size();
    EXPECT_FALSE(info->Save());
    EXPECT_FALSE(info->Save());
    const std::vector<std::string> notices = info->TakePlayerNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("Your progress could not be saved"), std::string::npos) << notices[0];
    EXPECT_EQ(told.size(), toldInPlay);
    EXPECT_EQ(SavedText(), before) << "the save in the real folder is untouched";
    // A save that works again afterwards clears the failure.
    info->SetUserFolder(user.Path() + "/");
    EXPECT_TRUE(info->Save());
    EXPECT_FALSE(info->HasSaveFailed());
}

// The tank table prices only the first tanks; the store sells at least eight and one more each
// time every tank is bought. A save holding them loads whole, without a word.
TEST_F(SavedGameTest, EveryTankTheStoreSellsIsKeptByTheChecks)
{
    struct Case
    {
        int tanks;
        size_t kept;
        bool told;
    };
    const Case cases[] = {{1, 1, false}, {5, 5, false}, {8, 8, false}, {13, 13, false}, {1001, 1000, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tanks);
        TestSupport::TempDir dir;
        dir.Write("GameInfo.xml", TanksSave(c.tanks));
        GameInfo state;
        Prepare(state);
        state.SetUserFolder(dir.Path() + "/");
        state.Load();
        ASSERT_TRUE(state.isPlayerExist("Alpha"));
        state.setActivePlayer("Alpha");
        const PlayerInfo& alpha = *state.CurrentPlayerInfo();
        EXPECT_EQ(alpha.tanks.size(), c.kept);
        EXPECT_TRUE(alpha.tanks.back().bought);
        EXPECT_EQ(alpha.getInt("Money", 0), 700);
        // With 1001 tanks the file points at index 1000, which is cut off with the last tank, and
        // the index goes back to 0. In the other rows the last tank is kept and stays current,
        // such as index 12 of 13.
        EXPECT_EQ(static_cast<size_t>(alpha.currentTankIndex), c.told ? 0u : c.kept - 1)
            << "the last tank stays current";
        EXPECT_EQ(state.TakePlayerNotices().size(), c.told ? 1u : 0u);
        EXPECT_EQ(CopiesOf(dir).size(), c.told ? 1u : 0u);
    }
}

// A save told at one start and found the same at the next (the game ended before it saved the
// mended one) is kept once; a save with other content gets its own copy.
TEST_F(SavedGameTest, ASaveToldAgainWithTheSameContentKeepsOneCopy)
{
    TestSupport::TempDir dir;
    const std::string first = AlphaSave("Plyers");
    const std::string second = AlphaSave("Players", "lots");
    // The final row repeats the first save after another one was copied, and still expects 2: a
    // copy is known by its content, not by being the latest.
    const struct
    {
        const std::string& save;
        size_t copies;
    } starts[] = {{first, 1}, {first, 1}, {first, 1}, {second, 2}, {second, 2}, {first, 2}};
    std::string firstCopy;
    for (const auto& start : starts)
    {
        dir.Write("GameInfo.xml", start.save);
        GameInfo state;
        Prepare(state);
        state.SetUserFolder(dir.Path() + "/");
        state.Load();
        const std::vector<std::string> copies = CopiesOf(dir);
        const std::vector<std::string> notices = state.TakePlayerNotices();
        ASSERT_EQ(notices.size(), 1u) << "told at every start";
        ASSERT_EQ(copies.size(), start.copies) << notices[0];
        if (firstCopy.empty())
            firstCopy = copies[0];
        // The member is a reference to first or second, so comparing addresses tells the rows
        // apart without comparing the texts.
        if (&start.save == &first)
        {
            EXPECT_NE(notices[0].find(firstCopy), std::string::npos) << "the copy it has is named: " << notices[0];
        }
    }
    for (const std::string& copy : CopiesOf(dir))
        EXPECT_TRUE(dir.Read(copy) == first || dir.Read(copy) == second) << copy;
}

// Coins, shells and experience stars that lie in the tank when the game is saved during play
// count as the player's in the save, each in its own counter (the exit collects them first); the
// profile itself is not changed. Money past the counter's bound is cut with the counter's line.
TEST_F(SavedGameTest, ASaveCountsWhatLiesInTheTankAsTheActivePlayers)
{
    struct Case
    {
        int money;
        int coins;
        int shells;
        int stars;
        int savedMoney;
    };
    const Case cases[] = {{4321, 250, 2, 0, 4571},
                          {4321, 0, 0, 0, 4321},
                          {4321, 5, 0, 100, 4326},
                          {4321, 0, 0, 15, 4321},
                          {GameInfo::MAX_MONEY - 100, 250, 0, 0, GameInfo::MAX_MONEY}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.coins);
        SCOPED_TRACE(c.stars);
        // The fixture is restarted by hand for each row, so the players, values and callback of
        // one row do not reach the next.
        TearDown();
        SetUp();
        MakeTwoPlayers();
        PlayerInfo& ada = *info->CurrentPlayerInfo();
        ada.setInt("Money", c.money);
        ada.setInt("Shells", 7);
        ada.setInt("Experience", 40);
        // The other player's values are noted before the save, since what lies in the tank may be
        // added to the active player and to nobody else.
        const int otherMoney = info->players[GameInfo::DEFAULT_PLAYER_NAME]->getInt("Money", 0);
        const int otherExperience = info->players[GameInfo::DEFAULT_PLAYER_NAME]->getInt("Experience", 0);
        // Called to ask what lies in the tank at the time of a save. It adds to the counts it is
        // given and sets none of them outright.
        info->SetUncollectedValues(
            [&c](GameInfo::Uncollected& lying)
            {
                lying.coins += c.coins;
                lying.shells += c.shells;
                lying.experience += c.stars;
            });
        TestSupport::LogCapture log;
        ASSERT_TRUE(info->Save());
        // In the last row 250 coins meet room for 100, so the money stops at MAX_MONEY and 150 are
        // left out. In the other rows this line must not appear.
        EXPECT_EQ(log.Contains("the money counter holds at most 10000000 coins; 150 coins are not added"),
                  c.savedMoney == GameInfo::MAX_MONEY);
        EXPECT_EQ(ada.getInt("Money", 0), c.money) << "collected on screen, not in the profile";
        EXPECT_EQ(ada.getInt("Shells", 0), 7);
        EXPECT_EQ(ada.getInt("Experience", 0), 40);
        std::unique_ptr<GameInfo> loaded = Reload();
        EXPECT_EQ(loaded->getLocalInt("Money", 0), c.savedMoney);
        EXPECT_EQ(loaded->getLocalInt("Shells", 0), 7 + c.shells);
        EXPECT_EQ(loaded->getLocalInt("Experience", 0), 40 + c.stars);
        EXPECT_EQ(loaded->players[GameInfo::DEFAULT_PLAYER_NAME]->getInt("Money", 0), otherMoney);
        EXPECT_EQ(loaded->players[GameInfo::DEFAULT_PLAYER_NAME]->getInt("Experience", 0), otherExperience);
    }
}

// The save during play: written at once with its moment in the log; never in the screensaver
// nor without a user folder.
TEST_F(SavedGameTest, ASaveDuringPlayWritesAtOnceExceptInTheScreensaver)
{
    info->Load();
    const std::string installed = SavedText();
    ASSERT_TRUE(info->AddNewPlayer("Bea"));
    EXPECT_EQ(SavedText(), installed) << "a profile alone is not saved";
    TestSupport::LogCapture log;
    EXPECT_TRUE(info->SaveProgress("a new player"));
    EXPECT_TRUE(log.Contains("Game saved (a new player)"));
    EXPECT_NE(SavedText().find("name=\"Bea\""), std::string::npos);

    info->SetScreensaver(true);
    ASSERT_TRUE(info->RenamePlayer("Bea", "Cleo"));
    EXPECT_FALSE(info->SaveProgress("a new player name"));
    EXPECT_EQ(SavedText().find("Cleo"), std::string::npos);
    info->SetScreensaver(false);
    info->SetUserFolder("");
    EXPECT_FALSE(info->SaveProgress("a new player name"));
}

namespace
{
// What stands in the place of GameInfo.xml when a start begins. WrongMoneyInFirstBackup spoils the
// save and .bak1 alike, so that .bak2 is the newest that reads whole.
enum class SaveDamage
{
    Missing,
    Fifo,
    LinkToDevZero,
    Folder,
    WrongMoney,
    WrongMoneyInFirstBackup,
    MillionAttributes,
};

// A whole saved game of Alpha with those coins.
std::string AlphaWith(int money)
{
    return AlphaSave("Players", std::to_string(money));
}

// Makes Alpha active as a side effect. A missing player and a missing value give -1, which keeps a
// loss apart from the 0 that a mended bad value gives.
int AlphasMoney(GameInfo& state)
{
    if (!state.isPlayerExist("Alpha"))
        return -1;
    state.setActivePlayer("Alpha");
    return state.CurrentPlayerInfo()->getInt("Money", -1);
}

// The start as the game makes it: the user's save prepared beside the installed one, then loaded.
void StartOver(GameInfo& state, const std::string& installed, const std::string& folder, std::string& notice)
{
    bool copied = false;
    // Cleared first, because tests use one notice for two starts and the second has to show its
    // own message or none.
    notice.clear();
    GameGlobals::PrepareUserSave(installed, folder, &notice, &copied);
    // Whether the file was put in place by the preparation is known from the step before, so it is
    // handed to the state ahead of Load reading the file.
    state.SetSaveOnDiskIsCopy(copied);
    state.Load();
}
} // namespace

// A save that is missing, not a regular file or whose values do not read gives way to the newest
// backup that reads whole, is told, and the backup's player outlives the saves that follow.
TEST_F(SavedGameTest, ADamagedOrMissingSaveStartsFromTheNewestBackupThatReadsWhole)
{
    // One element with a million attributes. The limit of 1024 named in the log line ends the
    // read, so a huge file of this kind is treated as damaged.
    std::string million = "<root><GameInfo version_ispy=\"3\"";
    for (int i = 0; i < 1000000; ++i)
        million += " a" + std::to_string(i) + "=\"\"";
    million += "/><Players/></root>";
    const struct
    {
        const char* name;
        SaveDamage damage;
        int money;             // the coins of the backup the start loads
        const char* backup;    // its name
        const char* why;       // the end of the log line
    } cases[] = {
        {"missing", SaveDamage::Missing, 1111, ".bak1", ""},
        {"FIFO", SaveDamage::Fifo, 1111, ".bak1", " (it is not a regular file)"},
        {"link to /dev/zero", SaveDamage::LinkToDevZero, 1111, ".bak1", " (it is not a regular file)"},
        {"folder", SaveDamage::Folder, 1111, ".bak1", " (it is not a regular file)"},
        {"money r222", SaveDamage::WrongMoney, 1111, ".bak1",
         " (the value \"r222\" of \"Money\" is not a whole number; it reads as 0)"},
        {"first backup's money r222", SaveDamage::WrongMoneyInFirstBackup, 1074, ".bak2",
         " (the value \"r222\" of \"Money\" is not a whole number; it reads as 0)"},
        {"a million attributes", SaveDamage::MillionAttributes, 1111, ".bak1",
         " (it does not parse: an element with more than 1024 attributes)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string installed =
            dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy=\"3\"/><Players/><ActivePlayer name=\"\"/></root>");
        // The coins differ, 1111 in .bak1 and 1074 in .bak2, so the money loaded tells which
        // backup the start took.
        dir.Write("user/GameInfo.xml.bak1", c.damage == SaveDamage::WrongMoneyInFirstBackup
                                                ? AlphaSave("Players", "r222")
                                                : AlphaWith(1111));
        dir.Write("user/GameInfo.xml.bak2", AlphaWith(1074));
        const std::string folder = dir.File("user") + "/";
        const std::string save = folder + "GameInfo.xml";
        switch (c.damage)
        {
        case SaveDamage::Missing:
            break;
        case SaveDamage::Fifo:
            // Opening a FIFO to read blocks until a writer opens it too, so the start has to look
            // at the kind of file before it opens it, or it would hang here.
            ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
            break;
        case SaveDamage::LinkToDevZero:
            // Reading /dev/zero never comes to an end, so a link to it has to be known by what it
            // leads to.
            ASSERT_EQ(::symlink("/dev/zero", save.c_str()), 0);
            break;
        case SaveDamage::Folder:
            dir.Write("user/GameInfo.xml/inside", "x");
            break;
        case SaveDamage::WrongMoney:
        case SaveDamage::WrongMoneyInFirstBackup:
            dir.Write("user/GameInfo.xml", AlphaSave("Players", "r222"));
            break;
        case SaveDamage::MillionAttributes:
            dir.Write("user/GameInfo.xml", million);
            break;
        }

        std::string notice;
        {
            TestSupport::LogCapture log;
            GameInfo state;
            Prepare(state);
            state.SetUserFolder(folder);
            StartOver(state, installed, folder, notice);
            const std::string line =
                c.damage == SaveDamage::Missing
                    ? "The saved game " + save + " is missing; the game starts from its backup " + save + c.backup
                    : "The saved game " + save + " is damaged; the game starts from its backup " + save + c.backup +
                          ", the damaged file is kept as " + save + ".damaged" + c.why;
            EXPECT_TRUE(log.Contains(line, Log::LEVEL_ERROR)) << log.All();
            EXPECT_NE(notice.find("the game was restored from its last backup"), std::string::npos) << notice;
            EXPECT_EQ(AlphasMoney(state), c.money);
            EXPECT_TRUE(state.TakePlayerNotices().empty()) << "the restored save reads as it is";
            // Two saves, the second of which rotates the first into the backups.
            ASSERT_TRUE(state.Save());
            ASSERT_TRUE(state.Save());
        }
        struct stat kept;
        if (c.damage != SaveDamage::Missing)
        {
            // lstat looks at the link itself; stat would follow it to /dev/zero and could not show
            // that the link was moved.
            EXPECT_EQ(::lstat((save + ".damaged").c_str(), &kept), 0) << "what stood in the save's place is kept beside";
        }
        if (c.damage == SaveDamage::LinkToDevZero)
        {
            EXPECT_TRUE(S_ISLNK(kept.st_mode)) << "the link itself is moved";
        }
        if (c.damage == SaveDamage::WrongMoney)
        {
            EXPECT_EQ(dir.Read("user/GameInfo.xml.damaged"), AlphaSave("Players", "r222"));
        }
        if (c.damage == SaveDamage::WrongMoneyInFirstBackup)
        {
            // The bad first backup gets a name of its own beside the save's .damaged copy, so both
            // are kept.
            EXPECT_EQ(dir.Read("user/GameInfo.xml.bak1.damaged"), AlphaSave("Players", "r222"));
        }
        // A restart: the backup's player is still there, and so are the good backups.
        GameInfo again;
        Prepare(again);
        again.SetUserFolder(folder);
        StartOver(again, installed, folder, notice);
        EXPECT_TRUE(notice.empty()) << notice;
        EXPECT_EQ(AlphasMoney(again), c.money);
        for (const char* backup : {".bak1", ".bak2"})
        {
            EXPECT_TRUE(IsWholeSavedGame(save + backup)) << backup;
            EXPECT_NE(dir.Read(std::string("user/GameInfo.xml") + backup).find("Alpha"), std::string::npos) << backup;
        }
    }
}

// The first start (no save, no backup) brings the installed save in without a word; a save whose
// values do not read and no backup that does is loaded mended, as before.
TEST_F(SavedGameTest, WithoutBackupsTheFirstStartCopiesTheInstalledSaveAndABadValueIsMended)
{
    TestSupport::TempDir dir;
    const std::string installed =
        dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy=\"3\"/><Players/><ActivePlayer name=\"\"/></root>");
    const std::string folder = dir.File("user") + "/";
    dir.Write("user/placeholder", "");
    std::string notice;
    bool copied = false;
    {
        TestSupport::LogCapture log;
        // No error is logged for a missing save when there is no backup either: that is what a
        // first start looks like.
        GameGlobals::PrepareUserSave(installed, folder, &notice, &copied);
        EXPECT_FALSE(log.Contains("", Log::LEVEL_ERROR));
    }
    EXPECT_TRUE(copied);
    EXPECT_TRUE(notice.empty());
    EXPECT_EQ(dir.Read("user/GameInfo.xml"), dir.Read("data/GameInfo.xml"));
    EXPECT_TRUE(IsWholeSavedGame(folder + "GameInfo.xml")) << "the installed save reads whole";

    dir.Write("user/GameInfo.xml", AlphaSave("Players", "r222"));
    GameInfo state;
    Prepare(state);
    state.SetUserFolder(folder);
    StartOver(state, installed, folder, notice);
    // Nothing was restored, so the start has no message of its own; the bad value is told by Load
    // through the notices, and the money reads as 0.
    EXPECT_TRUE(notice.empty());
    EXPECT_EQ(AlphasMoney(state), 0);
    const std::vector<std::string> notices = state.TakePlayerNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("\"r222\" of \"Money\" is not a whole number"), std::string::npos);
    // Its first save does not become a backup of the bad file, the mended one does.
    ASSERT_TRUE(state.Save());
    EXPECT_FALSE(DirectoryOrFileExists(folder + "GameInfo.xml.bak1"));
    // The first save found the file with r222 on disk and made no backup of it. The second finds
    // the mended save, which reads whole and goes to .bak1.
    ASSERT_TRUE(state.Save());
    EXPECT_TRUE(IsWholeSavedGame(folder + "GameInfo.xml.bak1"));
}

// A full disk at the start: the damaged save cannot be copied aside and the whole backup cannot be
// copied in. Both are moved instead, so the player goes on from the backup and no save of a
// default player is rotated over it.
TEST_F(SavedGameTest, OnAFullDiskTheStartMovesTheDamagedSaveAsideAndTheBackupIn)
{
    const std::string damaged = AlphaSave().substr(0, 200);
    for (const bool missing : {false, true})
    {
        SCOPED_TRACE(missing ? "missing" : "damaged");
        TestSupport::TempDir dir;
        const std::string installed =
            dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy=\"3\"/><Players/><ActivePlayer name=\"\"/></root>");
        dir.Write("user/GameInfo.xml.bak1", AlphaWith(1111));
        dir.Write("user/GameInfo.xml.bak2", AlphaWith(1074));
        if (!missing)
            dir.Write("user/GameInfo.xml", damaged);
        const std::string folder = dir.File("user") + "/";
        const std::string save = folder + "GameInfo.xml";
        // The folder cache belongs to one process. It is emptied before the fork so that the child
        // sees the files just written, and again after it, because the parent cannot know what the
        // child moved.
        Platform::ClearFolderCache();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // Every file is bigger than the file-size limit: no copy can be written.
            std::signal(SIGXFSZ, SIG_IGN);
            // Moving a file writes none of its content, so this limit stops copies and lets
            // renames through.
            rlimit limit{64, 64};
            setrlimit(RLIMIT_FSIZE, &limit);
            std::string notice;
            bool copied = false;
            bool held = true;
            GameGlobals::PrepareUserSave(installed, folder, &notice, &copied, &held);
            _exit(notice.find("the game was restored from its last backup") != std::string::npos && copied && !held
                      ? 0
                      : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the start restores the backup and tells it";
        Platform::ClearFolderCache();
        EXPECT_EQ(dir.Read("user/GameInfo.xml"), AlphaWith(1111));
        if (!missing)
        {
            EXPECT_EQ(dir.Read("user/GameInfo.xml.damaged"), damaged);
        }

        // The disk has room again: two saves and a restart keep the backup's player.
        std::string notice;
        {
            GameInfo state;
            Prepare(state);
            state.SetUserFolder(folder);
            // The child has already prepared the file, so its result, copied, is repeated here by
            // hand in place of a StartOver.
            state.SetSaveOnDiskIsCopy(true);
            state.Load();
            EXPECT_EQ(AlphasMoney(state), 1111);
            ASSERT_TRUE(state.Save());
            ASSERT_TRUE(state.Save());
        }
        GameInfo again;
        Prepare(again);
        again.SetUserFolder(folder);
        StartOver(again, installed, folder, notice);
        EXPECT_TRUE(notice.empty()) << notice;
        EXPECT_EQ(AlphasMoney(again), 1111);
        for (const char* backup : {".bak1", ".bak2"})
            EXPECT_NE(dir.Read(std::string("user/GameInfo.xml") + backup).find("Alpha"), std::string::npos) << backup;
    }
}

// No save in the save's place and only a backup whose values do not read: it is loaded mended
// and told, as the same save in the save's own place would be.
TEST_F(SavedGameTest, WithoutAWholeBackupTheNewestThatParsesIsLoadedMended)
{
    for (const bool fifo : {false, true})
    {
        SCOPED_TRACE(fifo ? "FIFO" : "missing");
        TestSupport::TempDir dir;
        const std::string installed =
            dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy=\"3\"/><Players/><ActivePlayer name=\"\"/></root>");
        // Neither backup reads whole. The first parses and has one bad value, the second does not
        // parse, so the first is the one that can still be mended.
        dir.Write("user/GameInfo.xml.bak1", AlphaSave("Players", "r222"));
        dir.Write("user/GameInfo.xml.bak2", "<root><GameInfo");
        const std::string folder = dir.File("user") + "/";
        const std::string save = folder + "GameInfo.xml";
        if (fifo)
        {
            ASSERT_EQ(::mkfifo(save.c_str(), 0600), 0);
        }
        std::string notice;
        {
            TestSupport::LogCapture log;
            GameInfo state;
            Prepare(state);
            state.SetUserFolder(folder);
            StartOver(state, installed, folder, notice);
            EXPECT_TRUE(log.Contains("the game starts from its backup " + save + ".bak1", Log::LEVEL_ERROR)) << log.All();
            EXPECT_TRUE(log.Contains("its values are mended as it loads", Log::LEVEL_ERROR)) << log.All();
            EXPECT_NE(notice.find("the game was restored from its last backup"), std::string::npos) << notice;
            EXPECT_EQ(AlphasMoney(state), 0);
            const std::vector<std::string> notices = state.TakePlayerNotices();
            // Two messages reach the player by two ways: the restore through notice, the mended
            // value through the state's notices.
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_NE(notices[0].find("\"r222\" of \"Money\" is not a whole number"), std::string::npos);
            ASSERT_TRUE(state.Save());
            ASSERT_TRUE(state.Save());
        }
        GameInfo again;
        Prepare(again);
        again.SetUserFolder(folder);
        StartOver(again, installed, folder, notice);
        EXPECT_TRUE(notice.empty()) << notice;
        EXPECT_EQ(AlphasMoney(again), 0);
        EXPECT_TRUE(IsWholeSavedGame(save + ".bak1"));
        // The bad .bak1 is set aside before the saves put a whole one in its place.
        EXPECT_EQ(dir.Read("user/GameInfo.xml.bak1.damaged"), AlphaSave("Players", "r222"))
            << "the backup as it was is kept";
    }
}

// A save over a whole save with a damaged first backup and a good second one: the damaged one is
// kept aside, never rotated over the good one; when it cannot be set aside, the backups stay.
TEST(SavedGameWriteTest, ADamagedFirstBackupIsNeverRotatedOverAGoodSecondOne)
{
    for (const bool cannotSetAside : {false, true})
    {
        SCOPED_TRACE(cannotSetAside ? "no name left to set it aside" : "set aside");
        TestSupport::TempDir dir;
        const std::string save = dir.Write("GameInfo.xml", AlphaWith(1111));
        dir.Write("GameInfo.xml.bak1", "<root><GameInfo");
        dir.Write("GameInfo.xml.bak2", AlphaWith(1074));
        if (cannotSetAside)
        {
            dir.Write("GameInfo.xml.bak1.damaged", "taken");
            // .damaged and its numbers 1 to 999 are all taken, 1000 names, so there is no free one
            // to move the bad backup to.
            for (int n = 1; n < 1000; ++n)
                dir.Write("GameInfo.xml.bak1.damaged." + std::to_string(n), "taken");
        }
        Platform::ClearFolderCache();
        TestSupport::LogCapture log;
        std::string error;
        // The new save has to be written in both cases. Where .bak1 can be set aside, its slot is
        // free and takes the 1111 save, and .bak2 need not move; otherwise the rotation is left
        // out.
        ASSERT_TRUE(WriteSavedGame(save, AlphaWith(2000), error)) << error;
        EXPECT_EQ(dir.Read("GameInfo.xml"), AlphaWith(2000));
        EXPECT_EQ(dir.Read("GameInfo.xml.bak2"), AlphaWith(1074)) << "the good second backup stays";
        if (cannotSetAside)
        {
            EXPECT_EQ(dir.Read("GameInfo.xml.bak1"), "<root><GameInfo");
            EXPECT_EQ(dir.Read("GameInfo.xml.bak1.damaged.999"), "taken") << "no earlier copy is overwritten";
            EXPECT_TRUE(log.Contains("cannot be set aside; the backups are kept as they are", Log::LEVEL_ERROR))
                << log.All();
        }
        else
        {
            EXPECT_EQ(dir.Read("GameInfo.xml.bak1.damaged"), "<root><GameInfo");
            EXPECT_EQ(dir.Read("GameInfo.xml.bak1"), AlphaWith(1111));
            struct stat copy;
            ASSERT_EQ(::stat((save + ".bak1.damaged").c_str(), &copy), 0);
            EXPECT_EQ(copy.st_mode & 0777, 0600u) << "a kept copy is as private as the save";
        }
    }
}

// The number of players is not limited: a save the game writes with many players reads whole,
// loads every player and is rotated into the backups as any whole save.
TEST_F(SavedGameTest, ASaveWithManyPlayersReadsWholeAndIsRotated)
{
    TestSupport::TempDir dir;
    GameInfo state;
    Prepare(state);
    state.SetUserFolder(dir.Path() + "/");
    state.Load();
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(state.AddNewPlayer("Player " + std::to_string(i)));
    // Taken from the state and not set to 120, because Load ran first and may have made a player
    // of its own.
    const int count = state.getNumberOfPlayers();
    ASSERT_TRUE(state.Save());
    EXPECT_TRUE(IsWholeSavedGame(dir.File("GameInfo.xml")));
    // A save is rotated into .bak1 when it reads whole, so the second save is what puts the large
    // file to the test.
    ASSERT_TRUE(state.Save());
    EXPECT_TRUE(IsWholeSavedGame(dir.File("GameInfo.xml.bak1"))) << "the earlier save is kept as a backup";
    GameInfo reread;
    Prepare(reread);
    reread.SetUserFolder(dir.Path() + "/");
    reread.Load();
    EXPECT_EQ(reread.getNumberOfPlayers(), count);
    EXPECT_TRUE(reread.TakePlayerNotices().empty());
}
