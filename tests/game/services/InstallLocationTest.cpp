/*
 * Checks how the installed data folder is worked out from the program's path, when it gives way to
 * the working folder, and how the program's folder is recorded for the screensaver. The tests
 * build temporary folder trees and point the working folder or XDG_CONFIG_HOME at them. Both
 * belong to the whole process, so scoped objects hold the changes.
 */
#include "game/services/InstallLocation.h"

#include "Core/Screensaver.h"
#include "platform/Registry.h"
#include "support/LogCapture.h"
#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace
{
const char* const KEY = "Software\\Quorvel Entertainment\\Brinemoor";

// Works in a folder for its lifetime and goes back to the old one.
class ScopedWorkingFolder
{
  public:
    explicit ScopedWorkingFolder(const std::string& folder)
    {
        // getcwd gives null when the path does not fit the buffer; "/" then stands in, so the
        // destructor still has a folder to enter.
        char old[4096];
        _old = getcwd(old, sizeof(old)) ? old : "/";
        EXPECT_EQ(0, chdir(folder.c_str()));
    }
    ~ScopedWorkingFolder() { EXPECT_EQ(0, chdir(_old.c_str())); }
    // A copy would change the working folder a second time when it is destroyed.
    ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
    ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

  private:
    std::string _old;
};
} // namespace

TEST(InstallLocationTest, TheInstalledDataIsShareBrinemoorBesideTheProgramsFolder)
{
    // The program's name and its folder "bin" are dropped, which leaves "/usr/local" to put
    // "share/brinemoor" under.
    EXPECT_EQ("/usr/local/share/brinemoor", InstalledDataFolder("/usr/local/bin/Brinemoor"));
    // The doubled slash counts as one separator; otherwise "bin" would stay in the result.
    EXPECT_EQ("/home/p/.local/share/brinemoor", InstalledDataFolder("/home/p/.local/bin//Brinemoor"));
    EXPECT_EQ("/share/brinemoor", InstalledDataFolder("/Brinemoor"));
    // A bare name has no folder to start from, so the answer is empty.
    EXPECT_EQ("", InstalledDataFolder("Brinemoor"));
}

// Without a data argument: the working folder wins when it holds settings, as it always did; else
// the installed data when it holds them; else nothing (the game then ends as without settings).
TEST(InstallLocationTest, TheWorkingFolderWithSettingsComesBeforeTheInstalledData)
{
    TestSupport::TempDir prefix;
    const std::string program = prefix.Write("bin/Brinemoor", "");
    prefix.Write("elsewhere/readme.txt", "");
    prefix.Write("here/Settings.xml", "<Settings/>");
    {
        ScopedWorkingFolder in(prefix.File("elsewhere"));
        EXPECT_EQ("", FindInstalledData(program)) << "no installed data yet";
    }
    prefix.Write("share/brinemoor/Settings.xml", "<Settings/>");
    {
        ScopedWorkingFolder in(prefix.File("elsewhere"));
        EXPECT_EQ(prefix.File("share/brinemoor"), FindInstalledData(program));
    }
    {
        ScopedWorkingFolder in(prefix.File("here"));
        // Both places hold settings now. The empty answer means "stay in the working folder", and
        // is the same one given when nothing is found.
        EXPECT_EQ("", FindInstalledData(program));
    }
}

// The installed game records its folder for the screensaver program once, as an installer
// would, and the engine's screensaver registration reads the same value.
TEST(InstallLocationTest, TheInstalledGameRecordsItsFolderAsTheInstallPath)
{
    TestSupport::TempDir config;
    TestSupport::ScopedEnvironment environment("XDG_CONFIG_HOME", config.Path());
    TestSupport::TempDir prefix;
    const std::string screensaver = prefix.Write("bin/BrinemoorScreensaver", "");
    Screensaver::SetName("BrinemoorScreensaver");

    ConnectInstallPath(KEY, "");
    EXPECT_EQ("", GetRegistryScreensaverPath());

    {
        TestSupport::LogCapture log;
        // No file is created at this path; the folder is taken from its text alone.
        ConnectInstallPath(KEY, prefix.File("bin/Brinemoor"));
        EXPECT_TRUE(log.Contains("Registry: \"InstallPath\" = \"" + prefix.File("bin") + "/\" written to \"" +
                                 config.File("Brinemoor/registry.xml") + "\""))
            << log.All();
    }
    Platform::RegistryKey key(KEY);
    std::string value;
    ASSERT_TRUE(key.QueryString("InstallPath", value)) << key.LastError();
    EXPECT_EQ(prefix.File("bin") + "/", value);
    // The recorded folder ends in a slash, so adding the name given to SetName yields the full
    // path.
    EXPECT_EQ(screensaver, GetRegistryScreensaverPath());

    // A fresh capture, so that the first call's "Registry:" line cannot be found here.
    TestSupport::LogCapture again;
    ConnectInstallPath(KEY, prefix.File("bin/Brinemoor"));
    EXPECT_FALSE(again.Contains("Registry:")) << "an unchanged value is not written again: " << again.All();
    Screensaver::SetInstallPathSource(nullptr);
}

TEST(InstallLocationTest, AnUnwritableConfigFolderIsLoggedAndTheGameGoesOn)
{
    TestSupport::TempDir config;
    // A plain file under the folder's name blocks the write even for root, whom permission bits
    // would not stop.
    config.Write("Brinemoor", "a file where the folder should be");
    TestSupport::ScopedEnvironment environment("XDG_CONFIG_HOME", config.Path());
    TestSupport::LogCapture log;
    ConnectInstallPath(KEY, "/opt/brinemoor/bin/Brinemoor");
    EXPECT_TRUE(log.Contains("Registry: cannot write \"InstallPath\"", Log::LEVEL_ERROR)) << log.All();
    Screensaver::SetInstallPathSource(nullptr);
}
