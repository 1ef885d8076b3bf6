/*
 * Checks small services around the program: the one-instance lock, game speed, language,
 * screensaver, graphics check and random colours. Most of them keep settings in process-wide
 * state, so several tests reset it or put it back at the end. Results are read from return values,
 * files on disk, child exit codes and captured log lines, whose exact count matters in places.
 */
#include "Core/GraphicsCheck.h"
#include "Core/Localization.h"
#include "Core/RandomColorBetween.h"
#include "Core/Screensaver.h"
#include "Core/SingleInstance.h"
#include "Core/TimeFactor.h"
#include "platform/Random.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Runs a second "program start" in a child process: it builds the guard and ends with 0 when
// the guard says another instance runs, 3 when it would go on starting.
int StartSecondInstance(const std::string& name)
{
    // The child inherits the environment and so looks for the lock in the same folder. It leaves
    // through _exit, which runs none of the exit handlers and flushes none of the stdio buffers
    // copied from the test program. A child ended by a signal gives -1.
    const pid_t child = fork();
    if (child == 0)
    {
        SingleInstance guard(name, MAIN_WINDOW_CLASS, "Brinemoor");
        _exit(guard.ActivateExisting() ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RuntimeDirTest : public ::testing::Test
{
  protected:
    // Must stay above _environment, whose initialiser uses its path; destruction runs the other
    // way round, so the folder outlives the variable's guard.
    TestSupport::TempDir _dir;
    TestSupport::ScopedEnvironment _environment{"XDG_RUNTIME_DIR", _dir.Path()};
};
} // namespace

class SingleInstanceTest : public RuntimeDirTest
{
};

TEST_F(SingleInstanceTest, ASecondInstanceEndsWithExitCodeZero)
{
    {
        // The inner block sets the lifetime of the lock's owner: a start made inside it ends with
        // 0, one made after it with 3.
        SingleInstance first(SINGLE_INSTANCE_MUTEX_NAME, MAIN_WINDOW_CLASS, "Brinemoor");
        EXPECT_FALSE(first.IsAlreadyRunning());
        EXPECT_FALSE(first.ActivateExisting());
        struct stat info;
        ASSERT_EQ(0, ::stat((_dir.Path() + "/" + SINGLE_INSTANCE_MUTEX_NAME + ".lock").c_str(), &info));
        EXPECT_EQ(0600u, info.st_mode & 0777);
        EXPECT_EQ(0, StartSecondInstance(SINGLE_INSTANCE_MUTEX_NAME));
    }
    // The guard is gone with its owner: the next start goes on.
    EXPECT_EQ(3, StartSecondInstance(SINGLE_INSTANCE_MUTEX_NAME));
}

TEST_F(SingleInstanceTest, WithoutARuntimeFolderTheFallbackFolderHoldsTheLock)
{
    unsetenv("XDG_RUNTIME_DIR");
    TestSupport::TempDir fallback;
    SingleInstance first("guard", MAIN_WINDOW_CLASS, "Brinemoor", fallback.Path());
    EXPECT_FALSE(first.IsAlreadyRunning());
    struct stat info;
    EXPECT_EQ(0, ::stat((fallback.Path() + "/guard.lock").c_str(), &info));
    TestSupport::LogCapture log;
    // A second guard in the same process is refused too. The log capture begins after the first
    // guard, so just this one's line is counted.
    SingleInstance second("guard", MAIN_WINDOW_CLASS, "Brinemoor", fallback.Path());
    EXPECT_TRUE(second.ActivateExisting());
    EXPECT_EQ(1u, log.Count("already running", Log::LEVEL_INFO));
}

TEST(TimeFactorTest, StepsThroughTheListAndStopsAtItsEnds)
{
    Core::TimeFactor::Reset();
    EXPECT_EQ(1.0f, Core::TimeFactor::Get());
    EXPECT_EQ("1.0", Core::TimeFactor::ToString());
    // The text is rounded to one decimal, so different steps can look alike and the lowest, 0.01,
    // reads "0.0".
    const char* slower[] = {"0.5", "0.3", "0.2", "0.1", "0.1", "0.0", "0.0"};
    for (const char* expected : slower)
    {
        Core::TimeFactor::Slower();
        EXPECT_EQ(expected, Core::TimeFactor::ToString());
    }
    EXPECT_EQ(0.01f, Core::TimeFactor::Get());
    for (int i = 0; i < 20; ++i)
    {
        Core::TimeFactor::Faster();
    }
    EXPECT_EQ(100.0f, Core::TimeFactor::Get());
    EXPECT_EQ("100.0", Core::TimeFactor::ToString());
    Core::TimeFactor::Reset();
}

TEST(LocalizationTest, PrefixAndFlags)
{
    Core::Localization::Reset();
    EXPECT_EQ("English", Core::Localization::GetLanguage());
    EXPECT_FALSE(Core::Localization::HasPrefix());
    Core::Localization::SetLanguage("");
    EXPECT_FALSE(Core::Localization::HasPrefix());
    // Name and prefix are held apart: setting the prefix, with its slash, does not overwrite the
    // name.
    Core::Localization::SetLanguageName("Deutsch");
    Core::Localization::SetLanguage("Deutsch/");
    Core::Localization::SetFlag(true);
    EXPECT_TRUE(Core::Localization::HasPrefix());
    EXPECT_EQ("Deutsch/", Core::Localization::GetPrefix());
    EXPECT_EQ("Deutsch", Core::Localization::GetLanguage());
    EXPECT_TRUE(Core::Localization::GetFlag());
    Core::Localization::Reset();
}

TEST(ScreensaverTest, InstallationIsReportedAsUnavailable)
{
    TestSupport::LogCapture log;
    EXPECT_FALSE(Screensaver::Install());
    Screensaver::Uninstall();
    EXPECT_FALSE(Screensaver::IsInstalled());
    EXPECT_EQ(1u, log.Count("Screensaver::Install: the system screensaver cannot be set", Log::LEVEL_WARN));
    EXPECT_EQ(1u, log.Count("Screensaver::Uninstall:", Log::LEVEL_WARN));
}

TEST(ScreensaverTest, PathFromTheInstallFolderElseBesideTheCurrentFolder)
{
    TestSupport::TempDir dir;
    dir.Write("install/Brinemoor Screensaver", "");
    dir.Write("game/readme", "");
    Screensaver::SetName("Brinemoor Screensaver");
    // The lambda holds a reference to dir, so the source must be replaced before dir goes.
    Screensaver::SetInstallPathSource([&] { return dir.Path() + "/install/"; });
    EXPECT_EQ(dir.Path() + "/install/Brinemoor Screensaver", GetScreensaverPath());
    Screensaver::SetInstallPathSource([] { return std::string(); });
    char previous[4096];
    ASSERT_NE(nullptr, getcwd(previous, sizeof previous));
    // With no install folder the search looks one level above the current folder, here the root of
    // dir, where no such file exists yet.
    ASSERT_EQ(0, chdir((dir.Path() + "/install/../game").c_str()));
    EXPECT_EQ("", GetScreensaverPath()) << "no screensaver program above the game folder";
    ASSERT_EQ(0, chdir((dir.Path() + "/install/").c_str()));
    dir.Write("Brinemoor Screensaver", "");
    EXPECT_EQ(dir.Path() + "/Brinemoor Screensaver", GetScreensaverPath());
    // The working folder belongs to the whole process; without this step later tests would start
    // inside dir.
    ASSERT_EQ(0, chdir(previous));
    Screensaver::SetInstallPathSource(nullptr);
}

TEST(GraphicsCheckTest, TheProbeDecidesAndAnUnknownAnswerIsSaidSo)
{
    struct Case
    {
        GraphicsSupport answer;
        bool passes;
        int level;
        const char* text;
    };
    // An unknown answer passes just as a supported one does, and the log tells the two apart. With
    // no probe set, as checked after the loop, the outcome is that of an unknown answer.
    const Case cases[] = {
        {GraphicsSupport::Supported, true, Log::LEVEL_INFO, "Graphics check: OpenGL 2.1 via test"},
        {GraphicsSupport::Unsupported, false, Log::LEVEL_ERROR, "Required OpenGL 2.1 or later: OpenGL 2.1 via test"},
        {GraphicsSupport::Unknown, true, Log::LEVEL_INFO, "cannot tell whether OpenGL 2.1 is available"},
    };
    for (const Case& c : cases)
    {
        SetGraphicsProbe(
            [&](std::string& detail)
            {
                detail = "OpenGL 2.1 via test";
                return c.answer;
            });
        TestSupport::LogCapture log;
        EXPECT_EQ(c.passes, CheckDirectXVersion());
        EXPECT_EQ(1u, log.Count(c.text, c.level)) << log.All();
    }
    SetGraphicsProbe(nullptr);
    TestSupport::LogCapture log;
    EXPECT_TRUE(CheckDirectXVersion());
    EXPECT_EQ(1u, log.Count("cannot tell", Log::LEVEL_INFO));
}

TEST(RandomColorBetweenTest, EachChannelFromOneDrawInOrder)
{
    Platform::SeedRandom(1);
    Color out;
    // Each channel scales its draw, which can reach 32767, to the span between the two ends and
    // cuts the fraction: 255 * 18467 / 32767 is 143.7, so 143. Drawing in another order would swap
    // channel values.
    RandomColorBetween(out, Color(0, 0, 0, 0), Color(255, 255, 255, 255));
    // The draws 41, 18467, 6334, 26500 of seed 1.
    EXPECT_EQ(Color(0, 143, 49, 206), out);
    // Equal ends give that colour whatever is drawn.
    RandomColorBetween(out, Color(10, 10, 10, 10), Color(10, 10, 10, 10));
    EXPECT_EQ(Color(10, 10, 10, 10), out);
}
