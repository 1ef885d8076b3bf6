#include "Screensaver.h"

#include "GameProgram.h"
#include "SystemScreensaverHost.h"
#include "platform/Registry.h"
#include "support/HostileFiles.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
// Answers from its public fields and adds one line to calls for each message, start or preview.
// The lookups of programs and of the search path are not noted, so a test can compare calls with
// the exact list of visible actions.
class RecordingHost final : public ScreensaverHost
{
  public:
    void ShowMessage(const std::string& text, const std::string& caption) override
    {
        calls.push_back("message \"" + text + "\" caption \"" + caption + "\"");
    }
    bool RunAndWait(const GameCommand& command, std::string& error) override
    {
        // The call is noted before the answer is given, so a refused start appears in calls too. A
        // line reads "run /games/tank/Brinemoor -screensaver in /games/tank".
        std::string call = "run " + command.program;
        for (const std::string& argument : command.arguments)
        {
            call += " " + argument;
        }
        calls.push_back(call + " in " + command.folder);
        // Set on success as well; startSucceeds alone decides the result.
        error = "refused by the test";
        return startSucceeds;
    }
    int ShowPreview(uint64_t window) override
    {
        calls.push_back("preview " + std::to_string(window));
        return 0;
    }

    bool IsProgram(const std::string& path) override { return programs.count(path) > 0; }
    std::string FindInSearchPath(const std::string& name) override
    {
        // An empty searchPath stands for "not found". Otherwise the name is joined to the folder
        // without a look at programs.
        return searchPath.empty() ? std::string() : searchPath + "/" + name;
    }

    std::vector<std::string> calls;
    bool startSucceeds = true;
    std::set<std::string> programs; // the game programs that exist
    std::string searchPath;         // the folder of the search path that holds the screensaver
};

// Gives each test its own config folder, hence its own registry.
class ScreensaverTest : public ::testing::Test
{
  protected:
    // Writes to the registry of the config folder that is set at the time of the call. A failed
    // ASSERT_TRUE leaves only this helper: the test is marked as failed but runs on.
    void SetInstallPath(const std::string& path)
    {
        Platform::RegistryKey key(GAME_REGISTRY_KEY);
        ASSERT_TRUE(key.SetString(GAME_INSTALL_PATH_VALUE, path)) << key.LastError();
    }

    // Must stay declared before _environment, whose initializer reads its path. Members are
    // destroyed in reverse order, so the folder also outlives the setting that names it.
    TestSupport::TempDir _config;
    TestSupport::ScopedEnvironment _environment{"XDG_CONFIG_HOME", _config.Path()};
};

// A file that cannot be opened gives an empty text, so a check of its content then fails.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST_F(ScreensaverTest, EachSwitchReachesItsAction)
{
    SetInstallPath("/games/tank/");
    struct Case
    {
        const char* text;
        std::vector<std::string> calls;
    };
    // The password switch and the texts that the parser rejects, such as "/c 12x", end with 0 and
    // no call at all. The /S row also shows that the slash at the end of the install path is
    // dropped before the folder is used.
    const Case cases[] = {
        {"", {"message \"This screensaver has no options that you can set\" caption \"Brinemoor Screensaver\""}},
        {"-C", {"message \"This screensaver has no options that you can set\" caption \"Brinemoor Screensaver\""}},
        {"/S", {"run /games/tank/Brinemoor -screensaver in /games/tank"}},
        {"/p 123456789", {"preview 123456789"}},
        {"/l:42", {"preview 42"}},
        {"/a 99", {}},
        {"/c 12x", {}},
        {"/p 0123", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        RecordingHost host;
        EXPECT_EQ(0, RunScreensaver(c.text, "/usr/lib/brinemoor/BrinemoorScreensaver", host));
        EXPECT_EQ(c.calls, host.calls);
    }
}

TEST_F(ScreensaverTest, GameFolderComesFromTheInstallPathOrTheProgramsFolder)
{
    RecordingHost host;
    // The registry holds no value yet, so the folder comes from the program's path: "/x/saver"
    // gives "/x". A bare name has no folder, and a path in quotation marks gives none either.
    EXPECT_EQ("/x", GetGameFolder("/x/saver", host).folder);
    const GameFolder bare = GetGameFolder("saver", host);
    EXPECT_EQ("", bare.folder);
    EXPECT_FALSE(bare.emptyValue);
    EXPECT_NE(std::string::npos, bare.reason.find("no value \"InstallPath\"")) << bare.reason;
    EXPECT_EQ("", GetGameFolder("\"/x/saver\"", host).folder);

    // Just one separator is taken off the end, so of the two here one stays.
    SetInstallPath("/opt/Brinemoor Game//");
    EXPECT_EQ("/opt/Brinemoor Game/", GetGameFolder("/x/saver", host).folder);
    SetInstallPath("/opt/brinemoor");
    EXPECT_EQ("/opt/brinemoor", GetGameFolder("/x/saver", host).folder);
    // The value decides even where the game is beside the screensaver instead.
    host.programs = {"/x/Brinemoor"};
    EXPECT_EQ("/opt/brinemoor", GetGameFolder("/x/saver", host).folder);

    const GameCommand command = MakeGameCommand("/opt/brinemoor");
    EXPECT_EQ("/opt/brinemoor/Brinemoor", command.program);
    EXPECT_EQ(std::vector<std::string>({"-screensaver"}), command.arguments);
    EXPECT_EQ("/opt/brinemoor", command.folder);
}

// An empty "InstallPath" (or one that is only a separator) says there is no game: nothing is
// started, and the run ends with 0, with the game beside the screensaver or not.
TEST_F(ScreensaverTest, AnEmptyInstallPathStartsNothingAndEndsWithZero)
{
    // A backslash counts as a separator here, just like a slash.
    for (const char* value : {"", "/", "\\"})
    {
        SCOPED_TRACE(std::string("value \"") + value + "\"");
        SetInstallPath(value);
        TestSupport::LogCapture log;
        RecordingHost host;
        // The game does exist beside the screensaver, so this shows that an empty value rules out
        // the search instead of setting it off.
        host.programs = {"/opt/b/bin/Brinemoor"};
        EXPECT_TRUE(GetGameFolder("/opt/b/bin/BrinemoorScreensaver", host).emptyValue);
        EXPECT_EQ(0, RunScreensaver("/s", "/opt/b/bin/BrinemoorScreensaver", host));
        EXPECT_TRUE(host.calls.empty());
        EXPECT_TRUE(log.Contains("Brinemoor Screensaver: no game to start: the value \"InstallPath\"", Log::LEVEL_INFO))
            << log.All();
        // The empty text is found in every line, so this asks whether there is any line of error
        // level at all.
        EXPECT_FALSE(log.Contains("", Log::LEVEL_ERROR)) << log.All();
    }
}

// No value and no folder of its own: the game cannot be found, which is a failure (exit 1), told.
TEST_F(ScreensaverTest, WithoutInstallPathAndOwnFolderTheGameIsUnknown)
{
    TestSupport::LogCapture log;
    // With searchPath left empty, the host finds no folder for the bare program name used below.
    RecordingHost host;
    EXPECT_EQ(1, RunScreensaver("/s", "BrinemoorScreensaver", host));
    EXPECT_TRUE(host.calls.empty());
    EXPECT_TRUE(log.Contains("Brinemoor Screensaver: the game's install path is unknown", Log::LEVEL_ERROR))
        << log.All();
}

// A FIFO, a link to /dev/zero or a folder in the registry file's place: the screensaver says at
// once why the install path is unknown, instead of waiting on the FIFO or reading without end.
TEST_F(ScreensaverTest, ARegistryThatIsNoRegularFileIsAClearErrorAtOnce)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        // Cleared for each case, because MakeHostile needs the parent folder to exist and the path
        // itself to be free.
        fs::remove_all(_config.File("Brinemoor"));
        fs::create_directories(_config.File("Brinemoor"));
        const std::string path = _config.File("Brinemoor/registry.xml");
        TestSupport::MakeHostile(path, hostile.kind);
        TestSupport::LogCapture log;
        RecordingHost host;
        // The bare name offers no folder to fall back on, so the unreadable registry has to end
        // the run with 1.
        EXPECT_EQ(1, RunScreensaver("/s", "BrinemoorScreensaver", host));
        EXPECT_TRUE(host.calls.empty());
        EXPECT_TRUE(log.Contains("cannot read the registry file " + path, Log::LEVEL_ERROR)) << log.All();
    }
}

TEST_F(ScreensaverTest, GameThatCannotStartIsReported)
{
    SetInstallPath("/games/tank");
    TestSupport::LogCapture log;
    RecordingHost host;
    host.startSucceeds = false;
    // The program path can be empty here, since the install path alone gives the folder.
    EXPECT_EQ(1, RunScreensaver("/s", "", host));
    EXPECT_TRUE(log.Contains("cannot start \"/games/tank/Brinemoor\": refused by the test", Log::LEVEL_ERROR))
        << log.All();
}

// The install path, when it is there, is where the game runs from, also when it is stale; only
// without it is the game looked for beside the screensaver program and in the build tree beside
// that, the first that holds it running, else the first place.
TEST_F(ScreensaverTest, TheGameRunsFromTheInstallPathElseBesideItselfOrFromTheBuildTree)
{
    char cwd[4096];
    // The row with a relative path is expected to resolve against the working folder: from /a/t,
    // "../b/screensaver" becomes /a/b/screensaver.
    ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
    const std::string here = fs::path(cwd).lexically_normal().string();
    struct Case
    {
        const char* what;
        const char* installPath; // null: no value
        std::string programPath;
        std::string searchPath;
        std::set<std::string> programs;
        // The folder the game is expected to run in; the expected program is built from it.
        std::string runs;
    };
    // In the row "beside itself" both places hold the game, so the nearer one must win. In "build
    // tree" only the second place does: from /b/release/screensaver the search goes to
    // /b/release/src. The relative row has no game anywhere and gets the first place.
    const Case cases[] = {
        {"installed", "/games/tank/", "/opt/b/bin/BrinemoorScreensaver", "", {"/games/tank/Brinemoor"}, "/games/tank"},
        {"stale install path",
         "/games/gone/",
         "/opt/b/bin/BrinemoorScreensaver",
         "",
         {"/opt/b/bin/Brinemoor"},
         "/games/gone"},
        {"beside itself",
         nullptr,
         "/opt/b/bin/BrinemoorScreensaver",
         "",
         {"/opt/b/bin/Brinemoor", "/opt/b/src/Brinemoor"},
         "/opt/b/bin"},
        {"build tree",
         nullptr,
         "/b/release/screensaver/BrinemoorScreensaver",
         "",
         {"/b/release/src/Brinemoor"},
         "/b/release/src"},
        {"relative path",
         nullptr,
         "../b/screensaver/BrinemoorScreensaver",
         "",
         {},
         fs::path(here + "/../b/screensaver").lexically_normal().string()},
        {"started by its name",
         nullptr,
         "BrinemoorScreensaver",
         "/home/p/.local/bin",
         {"/home/p/.local/bin/Brinemoor"},
         "/home/p/.local/bin"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Each case gets an empty registry of its own in place of the fixture's. Without it, a row
        // with a null installPath would still see the value written by an earlier row.
        TestSupport::TempDir config;
        TestSupport::ScopedEnvironment environment("XDG_CONFIG_HOME", config.Path());
        if (c.installPath)
        {
            SetInstallPath(c.installPath);
        }
        RecordingHost host;
        host.programs = c.programs;
        host.searchPath = c.searchPath;
        EXPECT_EQ(0, RunScreensaver("/s", c.programPath, host));
        const std::string program = c.runs == "/" ? "/Brinemoor" : c.runs + "/Brinemoor";
        // Comparing the whole list also shows that exactly one start was asked for.
        EXPECT_EQ(std::vector<std::string>({"run " + program + " -screensaver in " + c.runs}), host.calls);
    }
}

TEST_F(ScreensaverTest, AGameNotStartedNamesEveryPlaceLookedAt)
{
    SetInstallPath("/games/gone/");
    TestSupport::LogCapture log;
    RecordingHost host;
    host.startSucceeds = false;
    EXPECT_EQ(1, RunScreensaver("/s", "/b/release/screensaver/BrinemoorScreensaver", host));
    const std::string registry = _config.Path() + "/Brinemoor/registry.xml";
    EXPECT_TRUE(log.Contains("Brinemoor Screensaver: cannot start \"/games/gone/Brinemoor\": refused by the test; "
                             "looked for the game at \"/games/gone/Brinemoor\" (the \"InstallPath\" value in \"" +
                                 registry + "\")",
                             Log::LEVEL_ERROR))
        << log.All();
    // A value that is set ends the search, so the message may not name places that were never
    // considered.
    EXPECT_FALSE(log.Contains("beside the screensaver program")) << log.All();

    // Without the value: both places beside the screensaver, and that the value is missing.
    TestSupport::TempDir config;
    TestSupport::ScopedEnvironment environment("XDG_CONFIG_HOME", config.Path());
    // A capture of its own, so that a line from the first run cannot satisfy the check of the
    // second.
    TestSupport::LogCapture second;
    // The host knows of no program, so neither place holds the game. The first one is then tried,
    // and the message lists both.
    EXPECT_EQ(1, RunScreensaver("/s", "/b/release/screensaver/BrinemoorScreensaver", host));
    EXPECT_TRUE(second.Contains("cannot start \"/b/release/screensaver/Brinemoor\": refused by the test; looked for "
                                "the game at \"/b/release/screensaver/Brinemoor\" (beside the screensaver program), "
                                "\"/b/release/src/Brinemoor\" (the build tree beside the screensaver program); "
                                "no value \"InstallPath\"",
                                Log::LEVEL_ERROR))
        << second.All();
}

TEST_F(ScreensaverTest, TheSearchPathGivesTheProgramOfABareName)
{
    TestSupport::TempDir folders;
    const std::string empty = folders.File("empty");
    fs::create_directories(empty);
    // The right name without execute permission. It comes before "bin" in the PATH below, so the
    // search has to pass over it and go on.
    const std::string plain = folders.Write("plain/BrinemoorScreensaver", "");
    const std::string program = folders.Write("bin/BrinemoorScreensaver", "#!/bin/sh\n");
    fs::permissions(program, fs::perms::owner_all);
    EXPECT_TRUE(IsExecutableFile(program));
    EXPECT_FALSE(IsExecutableFile(plain));
    // A folder usually has execute permission too, so permission alone is not enough to make
    // something a program.
    EXPECT_FALSE(IsExecutableFile(folders.File("bin")));
    {
        TestSupport::ScopedEnvironment path("PATH", empty + ":" + folders.File("plain") + ":" + folders.File("bin"));
        EXPECT_EQ(program, FindInPath("BrinemoorScreensaver"));
        EXPECT_EQ("", FindInPath("Missing"));
        EXPECT_EQ("", FindInPath("bin/BrinemoorScreensaver"));
    }
    TestSupport::ScopedEnvironment path("PATH", empty);
    EXPECT_EQ("", FindInPath("BrinemoorScreensaver"));
}

TEST_F(ScreensaverTest, StartsTheGameWithItsSwitchInItsFolderAndWaits)
{
    TestSupport::TempDir install;
    const std::string game = install.File(GAME_PROGRAM_NAME);
    // The copy gets the game's own file name, because the command is put together from the install
    // path and that name.
    fs::copy_file(STANDIN_GAME_PROGRAM, game);
    SetInstallPath(install.Path() + "/");

    SystemScreensaverHost host;
    EXPECT_EQ(0, RunScreensaver("/s", "", host));
    // The report exists on return: the screensaver waited for the game to end.
    EXPECT_EQ("cwd=" + fs::canonical(install.Path()).string() + "\nargv[0]=" + game + "\nargv[1]=-screensaver\n",
              install.Read("standin-report.txt"));

    // The install path still names the folder, so now the start itself fails and the system's
    // reason must reach the log.
    fs::remove(game);
    TestSupport::LogCapture log;
    EXPECT_EQ(1, RunScreensaver("/s", "", host));
    EXPECT_TRUE(log.Contains("cannot start \"" + game + "\": No such file or directory")) << log.All();
}

TEST_F(ScreensaverTest, ProgramAnswersConfigureAndFailsCleanlyWithoutInstallPath)
{
    TestSupport::TempDir scratch;
    // Runs the screensaver program in a child process and returns its exit code, or -1 when it
    // could not be started or waited for, or did not end by exiting. With -1, err keeps the text
    // of the previous run.
    auto run = [&](const std::vector<std::string>& arguments, std::string& err)
    {
        // The pointers lead into the strings of arguments, which live until the child has ended.
        // The list must close with a null pointer.
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
        {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        const std::string configEnv = "XDG_CONFIG_HOME=" + _config.Path();
        // The child sees this one variable and nothing else. Without DISPLAY the preview has no X
        // display, and without PATH the bare program name leads to no folder.
        char* envp[] = {const_cast<char*>(configEnv.c_str()), nullptr};
        const std::string errPath = scratch.File("stderr.txt");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Opened in the child as its standard error and emptied each time, so a line from one run
        // cannot pass for a line of the next.
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        const int started = posix_spawn(&pid, SCREENSAVER_PROGRAM, &actions, nullptr, argv.data(), envp);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        // The order matters: pid is only meaningful after a successful start, so waitpid must not
        // be reached otherwise.
        if (started != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        {
            return -1;
        }
        err = ReadText(errPath);
        return WEXITSTATUS(status);
    };

    std::string err;
    EXPECT_EQ(0, run({"BrinemoorScreensaver", "/c"}, err));
    EXPECT_NE(std::string::npos, err.find("Brinemoor Screensaver: This screensaver has no options that you can set"))
        << err;
    EXPECT_EQ(1, run({"BrinemoorScreensaver", "/s"}, err));
    EXPECT_NE(std::string::npos, err.find("[ERROR] Brinemoor Screensaver: the game's install path is unknown")) << err;
    // The two arguments are joined to "/p 4242". A preview that has no display still ends with 0
    // and only leaves a line.
    EXPECT_EQ(0, run({"BrinemoorScreensaver", "/p", "4242"}, err));
    EXPECT_NE(std::string::npos, err.find("no X display")) << err;

    // An empty install path: nothing starts, 0, and a line says why.
    SetInstallPath("");
    EXPECT_EQ(0, run({"BrinemoorScreensaver", "/s"}, err));
    EXPECT_NE(std::string::npos, err.find("Brinemoor Screensaver: no game to start")) << err;
    // A stale one: the game there cannot start, 1, and the line says what failed.
    SetInstallPath(scratch.File("gone") + "/");
    EXPECT_EQ(1, run({"BrinemoorScreensaver", "/s"}, err));
    EXPECT_NE(std::string::npos,
              err.find("[ERROR] Brinemoor Screensaver: cannot start \"" + scratch.File("gone") + "/Brinemoor\""))
        << err;
}
