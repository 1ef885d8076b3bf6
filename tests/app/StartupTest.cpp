/*
 * Checks what happens between process start and the first window: settings are parsed and read,
 * edition names and folders chosen, the command line split, and crash reports written. Settings
 * tests either parse a string directly or write files into a temporary folder and read them back.
 * Whole game runs and fatal signals happen in a forked child, so the test runner keeps its working
 * folder and survives the signal. The parent then judges the child by its wait status, by the
 * files it left and, for the hooks, by text sent through a pipe. Each child ends in _exit, which
 * keeps it from returning into the test runner.
 */
#include "app/GameStartup.h"
#include "game/data/GameGlobals.h"
#include "game/services/GameSettings.h"
#include "platform/CrashHandler.h"
#include "support/HostileFiles.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <boost/filesystem.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <functional>
#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// A failed parse is only recorded, since gtest's ASSERT macros cannot be used in a function that
// returns a value. The caller then goes on with whatever the settings hold.
GameSettings ParseText(const std::string& text)
{
    // The parser takes a mutable char pointer, so it works on a private copy and the caller's
    // const text stays as it was.
    std::string copy = text;
    GameSettings settings;
    std::string error;
    EXPECT_TRUE(ParseGameSettings(&copy[0], settings, error)) << error;
    return settings;
}

// Lists folders as well as files, at every depth, so a count of zero means that not even an empty
// subfolder was made. A missing folder also gives an empty list, because the directory iterator
// would throw on it.
std::vector<std::string> FilesUnder(const std::string& folder)
{
    std::vector<std::string> files;
    if (!boost::filesystem::exists(folder))
        return files;
    for (boost::filesystem::recursive_directory_iterator it(folder), end; it != end; ++it)
        files.push_back(it->path().string());
    return files;
}
} // namespace

TEST(GameSettingsTest, SettingsNestedTooDeeplyAreMalformedNotACrash)
{
    // None of these elements is closed, so the text is malformed in two ways. Checking the message
    // as well as the result proves that the depth limit stopped the parser, not the missing end
    // tags.
    std::string text = "<S numOfSplashes='1'>";
    for (int i = 0; i < 200000; ++i)
        text += "<a>";
    GameSettings settings;
    std::string error;
    EXPECT_FALSE(ParseGameSettings(&text[0], settings, error));
    EXPECT_NE(error.find("nested too deeply"), std::string::npos) << error;
}

TEST(GameSettingsTest, OnlyTheAttributesWithoutDefaultGiveEveryDefaultOfTheTable)
{
    // The root is called S here and Settings in the next test; both are accepted. The eight
    // attributes given are checked first, and everything after them must come from the defaults.
    const GameSettings s = ParseText("<S numOfSplashes='3' path='.' locale='English' textSpeed='1.5' codepage='1251' "
                                     "ignoreSpaces='true' minidumpType='MiniDumpNone' saveGfxFileInfo='1'/>");
    EXPECT_EQ(3, s.numOfSplashes);
    EXPECT_EQ(".", s.path);
    EXPECT_EQ("English", s.locale);
    EXPECT_FLOAT_EQ(1.5f, s.textSpeed);
    EXPECT_EQ(1251, s.codepage);
    EXPECT_TRUE(s.ignoreSpaces);
    EXPECT_EQ("MiniDumpNone", s.minidumpType);
    EXPECT_TRUE(s.saveGfxFileInfo);
    // The defaults.
    EXPECT_EQ("", s.revision);
    EXPECT_FALSE(s.devmode);
    EXPECT_FALSE(s.loadAtlas);
    EXPECT_EQ("", s.ispyPrefix);
    EXPECT_FALSE(s.isCollectorsEdition);
    EXPECT_FALSE(s.extrasButton);
    EXPECT_EQ("", s.sitePath);
    EXPECT_TRUE(s.clearLog);
    // ThePersonalFileReplacesTheWholeFileButNeedsTheMainOne relies on this default to tell a
    // replaced file from a merged one.
    EXPECT_EQ(2, s.quality);
    EXPECT_EQ("quorvel", s.publisher);
    EXPECT_EQ("", s.appName);
    EXPECT_EQ(",", s.thousandSeparator);
    EXPECT_FALSE(s.needStat);
    EXPECT_FALSE(s.match3Editor);
    EXPECT_FALSE(s.showEndMult);
    EXPECT_TRUE(s.needVorsk);
    EXPECT_TRUE(s.needBanner);
    EXPECT_TRUE(s.needFreeCoin);
    EXPECT_TRUE(s.needFreeItem);
    EXPECT_TRUE(s.vorskLinksOn);
    EXPECT_EQ("QuorvelSite", s.vorskType);
    EXPECT_EQ(0, s.logoX);
    EXPECT_EQ(0, s.logoY);
}

TEST(GameSettingsTest, ValuesConvertByTheirKind)
{
    struct Case
    {
        const char* attributes;
        bool ignoreSpaces;
        int quality;
        float textSpeed;
        bool clearLog;
    };
    // A boolean is true for '1' or lower-case 'true'; 'TRUE' and 'yes' give false. An attribute
    // that is present but unreadable does not fall back to its default: clearLog='yes' is false
    // although the default is true, and quality='x' is 0 although the default is 2. The last row
    // leaves textSpeed out, which gives 0.
    const Case cases[] = {
        {"ignoreSpaces='TRUE' quality='1' textSpeed='abc' clearLog='false'", false, 1, 0.0f, false},
        {"ignoreSpaces='1' quality='x' textSpeed='0.25' clearLog='yes'", true, 0, 0.25f, false},
        {"ignoreSpaces='yes' quality='-1' clearLog='1'", false, -1, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        const GameSettings s = ParseText(std::string("<Settings ") + c.attributes + "/>");
        EXPECT_EQ(c.ignoreSpaces, s.ignoreSpaces) << c.attributes;
        EXPECT_EQ(c.quality, s.quality) << c.attributes;
        EXPECT_FLOAT_EQ(c.textSpeed, s.textSpeed) << c.attributes;
        EXPECT_EQ(c.clearLog, s.clearLog) << c.attributes;
    }
}

TEST(GameSettingsTest, ThePersonalFileReplacesTheWholeFileButNeedsTheMainOne)
{
    TestSupport::TempDir dir;
    GameSettings settings;
    std::string error;
    // The personal file exists and is well formed, yet without the main file it is not enough to
    // start.
    dir.Write("Settings_pers.xml", "<S publisher='dorvask'/>");
    EXPECT_EQ(SettingsReadResult::NoSettingsFile,
              ReadGameSettings(dir.File("Settings.xml"), dir.File("Settings_pers.xml"), settings, error));
    // An empty main file counts as absent, even with a usable personal file beside it.
    dir.Write("Settings.xml", "");
    EXPECT_EQ(SettingsReadResult::NoSettingsFile,
              ReadGameSettings(dir.File("Settings.xml"), dir.File("Settings_pers.xml"), settings, error));
    dir.Write("Settings.xml", "<S publisher='vexno' quality='1'/>");
    ASSERT_EQ(SettingsReadResult::Read,
              ReadGameSettings(dir.File("Settings.xml"), dir.File("Settings_pers.xml"), settings, error));
    EXPECT_EQ("dorvask", settings.publisher);
    // The main file says 1 and the personal file says nothing, so 2 is the default: the two files
    // are not merged attribute by attribute.
    EXPECT_EQ(2, settings.quality);
    // An empty personal file is passed over and the main one is read instead.
    dir.Write("Settings_pers.xml", "");
    // Starts from fresh settings, so that 'dorvask' from the read before cannot be mistaken for a
    // new result.
    settings = GameSettings();
    ASSERT_EQ(SettingsReadResult::Read,
              ReadGameSettings(dir.File("Settings.xml"), dir.File("Settings_pers.xml"), settings, error));
    EXPECT_EQ("vexno", settings.publisher);
    // The personal file is still empty, so the broken main file is the one parsed. Broken text has
    // a result of its own, distinct from having no file.
    dir.Write("Settings.xml", "<S unclosed");
    EXPECT_EQ(SettingsReadResult::Malformed,
              ReadGameSettings(dir.File("Settings.xml"), dir.File("Settings_pers.xml"), settings, error));
}

// No settings file to read ends the start, and the text says why, for the line on stderr.
TEST(GameSettingsTest, WhyThereIsNoSettingsFileIsTold)
{
    // Each make function puts one kind of obstacle where Settings.xml should be. The FIFO and the
    // device link matter most: opening a FIFO without a writer blocks, and /dev/zero has no end,
    // so a plain read would hang the start.
    const struct
    {
        const char* what;
        std::function<void(const TestSupport::TempDir&)> make;
        const char* told;
    } cases[] = {
        {"missing", [](const TestSupport::TempDir&) {}, "Settings.xml\" not found"},
        {"empty", [](const TestSupport::TempDir& dir) { dir.Write("Settings.xml", ""); }, "Settings.xml\" is empty"},
        {"a folder",
         [](const TestSupport::TempDir& dir)
         { TestSupport::MakeHostile(dir.File("Settings.xml"), TestSupport::HostileKind::Folder); },
         "Settings.xml\" is a folder, not a file"},
        {"a FIFO",
         [](const TestSupport::TempDir& dir)
         { TestSupport::MakeHostile(dir.File("Settings.xml"), TestSupport::HostileKind::Fifo); },
         "Settings.xml\" cannot be read: not a regular file (a FIFO or a device)"},
        {"a link to /dev/zero",
         [](const TestSupport::TempDir& dir)
         { TestSupport::MakeHostile(dir.File("Settings.xml"), TestSupport::HostileKind::LinkToDevZero); },
         "Settings.xml\" cannot be read: not a regular file (a FIFO or a device)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        c.make(dir);
        GameSettings settings;
        std::string error;
        EXPECT_EQ(SettingsReadResult::NoSettingsFile,
                  ReadGameSettings(dir.File("Settings.xml"), dir.File("Settings_pers.xml"), settings, error));
        // Only the end of the message is compared, since the path before it contains the temporary
        // folder.
        EXPECT_NE(std::string::npos, error.find(c.told)) << error;
    }
}

TEST(GameSettingsTest, OnlyTheThreeDumpKindsAreKnown)
{
    EXPECT_TRUE(IsKnownMinidumpType("MiniDumpNone"));
    EXPECT_TRUE(IsKnownMinidumpType("MiniDumpWithDataSegs"));
    EXPECT_TRUE(IsKnownMinidumpType("MiniDumpWithFullMemory"));
    // This is a real name from the Windows dump API, but the game does not take it. The next line
    // shows that case matters.
    EXPECT_FALSE(IsKnownMinidumpType("MiniDumpNormal"));
    EXPECT_FALSE(IsKnownMinidumpType("minidumpnone"));
    EXPECT_FALSE(IsKnownMinidumpType(""));
}

TEST(GameStartupTest, TheEditionNamesKeyTitleAndFolder)
{
    struct Case
    {
        bool collectors;
        const char* publisher;
        const char* appName;
        const char* key;
        const char* title;
        const char* folder;
    };
    // The collector's flag alone decides the folder. Key and title also need the publisher
    // 'quorvel' to carry the edition, so the 'vexno' row has a plain key and title but the
    // edition's folder. A given appName replaces the title and leaves key and folder alone.
    const Case cases[] = {
        {false, "quorvel", "", "Software\\Quorvel Entertainment\\Brinemoor", "Brinemoor", "Brinemoor"},
        {true, "quorvel", "", "Software\\Quorvel Entertainment\\Brinemoor Collector's Edition",
         "Brinemoor Collector's Edition", "Brinemoor Collector's Edition"},
        {true, "vexno", "", "Software\\Quorvel Entertainment\\Brinemoor", "Brinemoor", "Brinemoor Collector's Edition"},
        {false, "quorvel", "Aquarium", "Software\\Quorvel Entertainment\\Brinemoor", "Aquarium", "Brinemoor"},
    };
    for (const Case& c : cases)
    {
        const EditionNames names = ChooseEdition(c.collectors, c.publisher, c.appName);
        EXPECT_EQ(c.key, names.registryKey) << c.publisher;
        EXPECT_EQ(c.title, names.title) << c.publisher;
        EXPECT_EQ(c.folder, names.folderName) << c.publisher;
    }
}

TEST(GameStartupTest, TheUserFolderLiesUnderTheCommonOrThePerUserBase)
{
    TestSupport::ScopedEnvironment data("XDG_DATA_HOME", "/data/home");
    TestSupport::ScopedEnvironment config("XDG_CONFIG_HOME", "/config/home");
    // The first argument picks the base: false for XDG_DATA_HOME, true for XDG_CONFIG_HOME. The
    // second picks the collector's edition, and the third is appended to the folder name without a
    // separator, hence 'EditionDemo'. The result ends in a slash.
    EXPECT_EQ("/data/home/Quorvel Entertainment/Brinemoor/", GetUserDataFolder(false, false, ""));
    EXPECT_EQ("/config/home/Quorvel Entertainment/Brinemoor/", GetUserDataFolder(true, false, ""));
    EXPECT_EQ("/data/home/Quorvel Entertainment/Brinemoor Collector's EditionDemo/",
              GetUserDataFolder(false, true, "Demo"));
}

TEST(GameStartupTest, CommandLineWordsAndTheDataFolder)
{
    GameCommandLine line = ReadGameCommandLine({"--mode=particles", "/data"});
    EXPECT_EQ("/data", line.dataFolder);
    EXPECT_EQ("--mode=particles", line.commandLine);
    EXPECT_FALSE(line.screensaver);
    // The folder may stand between the options. It is taken out, and the words that start with a
    // dash are joined by single spaces in their original order.
    line = ReadGameCommandLine({"-speedUpLoading", "-screensaver", "data", "-ISpyMode"});
    EXPECT_TRUE(line.screensaver);
    EXPECT_EQ("data", line.dataFolder);
    EXPECT_EQ("-speedUpLoading -screensaver -ISpyMode", line.commandLine);
}

// The run changes the working folder: it runs in a child process.
TEST(GameStartupTest, WithoutSettingsTheProgramEndsWithZeroAndCreatesNothing)
{
    TestSupport::TempDir dir;
    const std::string data = dir.File("data");
    const std::string home = dir.File("home");
    boost::filesystem::create_directories(data);
    boost::filesystem::create_directories(home);
    // Personal settings and game info are there but the main Settings.xml is not, which is what
    // ends the run.
    dir.Write("data/Settings_pers.xml", "<S path='.'/>");
    dir.Write("data/GameInfo.xml", "<root><GameInfo version_ispy='3'/></root>");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Both user bases point at the empty home folder, so anything the start creates under either
    // of them shows up in the check below.
    if (child == 0)
    {
        ::setenv("XDG_DATA_HOME", home.c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        GameGlobals globals;
        std::string program = "Brinemoor";
        std::string folder = data;
        char* argv[] = {&program[0], &folder[0], nullptr};
        ::_exit(RunGame(2, argv, globals));
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    // The exit code is only meaningful if the child ended by itself, so this comes before
    // WEXITSTATUS.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(0, WEXITSTATUS(status));
    EXPECT_TRUE(FilesUnder(home).empty());
    // Just the two files written above; a log or a folder made by the run would raise the count.
    EXPECT_EQ(2u, FilesUnder(data).size());
}

namespace
{
// A program's hooks as the tests' program sets them: what was asked of them, and their answers.
class RecordingHooks final : public GameRunHooks
{
  public:
    // The offset makes the final code differ from the game's own, which shows that the value
    // returned by ExitCode is the one used.
    RecordingHooks(bool start, int startCode, int exitOffset) : _start(start), _startCode(startCode), _exitOffset(exitOffset) {}
    bool BeforeStart(int argc, char** argv, int& exitCode) override
    {
        // Reads argv[1] without a check, so the run must pass at least one argument.
        calls += "start(" + std::to_string(argc) + " " + argv[1] + ") ";
        // Set even when the run is allowed to go on, so that the test can show the code is then
        // ignored.
        exitCode = _startCode;
        return _start;
    }
    void ApplicationMade(MyApplication&) override { calls += "made "; }
    void ApplicationEnded(MyApplication&) override { calls += "ended "; }
    int ExitCode(int gameCode) override
    {
        calls += "exit(" + std::to_string(gameCode) + ")";
        return gameCode + _exitOffset;
    }
    // The trailing spaces are part of the expected text. Only the exit entry has none, as it comes
    // last.
    std::string calls;

  private:
    bool _start;
    int _startCode;
    int _exitOffset;
};
} // namespace

// The hooks see the command line before the game reads anything and may end the run there; the
// game's own exit code goes through them. A start that ends before the window (no data folder)
// makes no application for them.
TEST(GameStartupTest, HooksGoFirstAndHaveTheLastWordOnTheExitCode)
{
    struct Case
    {
        bool start;
        int startCode;
        std::string calls;
        int exitCode;
    } cases[] = {
        {false, 7, "start(2 /no/such/data) ", 7},
        {true, 7, "start(2 /no/such/data) exit(1)", 41},
    };
    for (const Case& c : cases)
    {
        // The child's hooks live in its own copy of memory, so their record has to come back
        // through a pipe.
        int pipes[2];
        ASSERT_EQ(0, ::pipe(pipes));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            ::close(pipes[0]);
            GameGlobals globals;
            RecordingHooks hooks(c.start, c.startCode, 40);
            std::string program = "BrinemoorTest";
            std::string folder = "/no/such/data";
            char* argv[] = {&program[0], &folder[0], nullptr};
            const int code = RunGame(2, argv, globals, &hooks);
            // A short or failed write ends the child with 99, which cannot be confused with the
            // expected 7 or 41.
            const ssize_t written = ::write(pipes[1], hooks.calls.data(), hooks.calls.size());
            ::_exit(written == ssize_t(hooks.calls.size()) ? code : 99);
        }
        ::close(pipes[1]);
        std::string calls;
        char buffer[256];
        // Reads until every write end is closed. The parent has closed its own copy before this,
        // otherwise read would wait forever after the child is gone.
        for (ssize_t n; (n = ::read(pipes[0], buffer, sizeof buffer)) > 0;)
            calls.append(buffer, size_t(n));
        ::close(pipes[0]);
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(c.exitCode, WEXITSTATUS(status)) << c.calls;
        EXPECT_EQ(c.calls, calls);
    }
}

TEST(CrashHandlerTest, ReportNameFollowsThePattern)
{
    // Date and time parts are padded with zeros: 9:05:02 becomes 090502. The process number comes
    // before the thread number.
    EXPECT_EQ("v1.0-20261226-090502-4242-4243.dmp",
              Platform::CrashReportName("v1.0", 2026, 12, 26, 9, 5, 2, 4242, 4243));
}

// A fatal signal writes one report named by version, date, time, process and thread.
TEST(CrashHandlerTest, AFatalSignalWritesOneReport)
{
    struct Case
    {
        int signal;
        const char* line;
    };
    const Case cases[] = {{SIGSEGV, "FATAL ERROR: Access violation!"},
                          {SIGFPE, "FATAL ERROR: Divide by zero!"},
                          {SIGABRT, "FATAL ERROR: Unhandled exception!"}};
    for (const Case& c : cases)
    {
        TestSupport::TempDir dir;
        const std::string folder = dir.File("user/CRASHDUMP");
        // Only the parent folder is made; the CRASHDUMP folder inside it is left to the crash
        // handler.
        boost::filesystem::create_directories(dir.File("user"));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0)
        {
            // No version is set here, yet the report name is expected to begin with v1.0.
            Platform::CrashReportSettings settings;
            settings.folder = folder;
            settings.writeReports = true;
            Platform::InstallCrashHandler(settings);
            ::raise(c.signal);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(child, ::waitpid(child, &status, 0));
        // The handler must let the process die of the signal after reporting. Were it to return
        // and carry on, the child would reach _exit(0) and fail here.
        ASSERT_TRUE(WIFSIGNALED(status)) << c.line;
        EXPECT_EQ(c.signal, WTERMSIG(status));
        const std::vector<std::string> files = FilesUnder(folder);
        // Must stop the test on failure, because files[0] is read next.
        ASSERT_EQ(1u, files.size()) << c.line;
        const std::string name = boost::filesystem::path(files[0]).filename().string();
        // Eight digits of date, six of time, then the child's own process number. The thread
        // number is not known to the parent, so any digits will do.
        EXPECT_TRUE(
            std::regex_match(name, std::regex("v1\\.0-20[0-9]{6}-[0-9]{6}-" + std::to_string(child) + "-[0-9]+\\.dmp")))
            << name;
        std::ifstream file(files[0]);
        // The extra parentheses around the first iterator keep this from being read as a function
        // declaration.
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        EXPECT_NE(std::string::npos, text.find(c.line)) << text;
        EXPECT_NE(std::string::npos, text.find("Backtrace:")) << text;
    }
}

TEST(CrashHandlerTest, WithReportsOffNothingIsWritten)
{
    TestSupport::TempDir dir;
    const std::string folder = dir.File("CRASHDUMP");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // writeReports stays at its default, which has to mean off. The signal still ends the
        // process, but not even the folder may appear.
        Platform::CrashReportSettings settings;
        settings.folder = folder;
        Platform::InstallCrashHandler(settings);
        ::raise(SIGSEGV);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_FALSE(boost::filesystem::exists(folder));
}

// The report's path is cut to its buffer, never written past it.
TEST(CrashHandlerTest, AnOverlongFolderIsCutNotOverrun)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        Platform::CrashReportSettings settings;
        // Longer than the usual Linux path limit of 4096, so no report can be opened there.
        settings.folder = "/tmp/" + std::string(6000, 'x');
        settings.writeReports = true;
        Platform::InstallCrashHandler(settings);
        ::raise(SIGBUS);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    ASSERT_TRUE(WIFSIGNALED(status));
    // Dying of SIGBUS itself matters: an overrun in the handler would more likely end in another
    // signal, such as SIGSEGV or SIGABRT.
    EXPECT_EQ(SIGBUS, WTERMSIG(status));
}

// The splashes and the load screen run at the display's refresh from the first frame; a system
// that does not tell its refresh gets 60, not the unbounded rate of no cap.
TEST(GameStartupTest, TheFirstFramesAreCappedAtTheDisplaysRefresh)
{
    // Pairs of reported refresh and expected cap. Zero and negative values count as unknown and
    // give 60, and 5000 is held to 1000.
    const int cases[][2] = {{60, 60}, {144, 144}, {75, 75}, {0, 60}, {-1, 60}, {5000, 1000}};
    for (const auto& c : cases)
        EXPECT_EQ(c[1], InitialFrameCap(c[0])) << c[0];
}
