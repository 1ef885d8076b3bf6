#include "platform/SystemInfo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using TestSupport::TempDir;

// The desktop's opener replaced by a recorder: what xdg-open would have been handed.
class OpenPathTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Platform::SetDesktopOpener(
            [this](const std::string& argument)
            {
                opened.push_back(argument);
                return starts;
            });
        fs::create_directories(_root.File("game/Soundtrack"));
        fs::create_directories(_root.File("game/music/Wallpapers"));
        fs::create_directories(_root.File("gameplus/Soundtrack"));
        _root.Write("game/readme.txt", "");
        fs::create_symlink(_root.File("gameplus"), _root.File("game/Out"));
        fs::create_symlink(_root.File("game/Soundtrack"), _root.File("game/Tunes"));
        game = Real(_root.File("game"));
    }
    void TearDown() override { Platform::SetDesktopOpener(nullptr); }

    static std::string Real(const std::string& path)
    {
        char resolved[PATH_MAX];
        return ::realpath(path.c_str(), resolved) ? resolved : "";
    }

    std::vector<std::string> opened;
    bool starts = true;
    std::string game;

  private:
    TempDir _root;
};

// Only what lies inside the game's folder, links resolved, is handed over: as one absolute path.
// The path is a data name: "\" between its parts, and a part in another letter case than on disk
// is found as the game's data files are.
TEST_F(OpenPathTest, OnlyAFileOrFolderInsideTheFolderIsHandedOverAsItsRealPath)
{
    struct Case
    {
        const char* path;
        const char* opens; // relative to the game's folder; null: refused
    };
    const Case cases[] = {
        {"Soundtrack", "Soundtrack"},
        {"Soundtrack/", "Soundtrack"},
        {"./music/../Soundtrack", "Soundtrack"},
        {"music/Wallpapers", "music/Wallpapers"},
        {"soundtrack", "Soundtrack"},
        {"SOUNDTRACK/", "Soundtrack"},
        {"music\\Wallpapers", "music/Wallpapers"},
        {"Music\\wallpapers", "music/Wallpapers"},
        {"tunes", "Soundtrack"},
        {"out/soundtrack", nullptr},
        {"..\\gameplus\\Soundtrack", nullptr},
        {"..\\GamePlus\\soundtrack", nullptr},
        {"readme.txt", "readme.txt"},
        {"Tunes", "Soundtrack"},             // a link that stays inside
        {"Out/Soundtrack", nullptr},         // a link that leads out
        {"../gameplus/Soundtrack", nullptr}, // climbs out, into a sibling named like the folder
        {"Wallpapers", nullptr},             // not there
        {".", nullptr},                      // the folder itself
        {"", nullptr},
        {"/etc", nullptr},
        {"Soundtrack\n", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("\"") + c.path + "\"");
        opened.clear();
        EXPECT_EQ(c.opens ? Platform::PathOpen::Opened : Platform::PathOpen::Refused,
                  Platform::OpenPathInside(game, c.path));
        EXPECT_EQ(c.opens ? std::vector<std::string>{game + "/" + c.opens} : std::vector<std::string>{}, opened);
    }
    // An absolute path is taken as it stands: inside, it opens.
    opened.clear();
    EXPECT_EQ(Platform::PathOpen::Opened, Platform::OpenPathInside(game, game + "/Soundtrack"));
    EXPECT_EQ(std::vector<std::string>{game + "/Soundtrack"}, opened);
}

// Without a folder the working folder is the game's (the program works in its data folder).
TEST_F(OpenPathTest, AnEmptyFolderIsTheWorkingFolder)
{
    char before[PATH_MAX];
    ASSERT_NE(nullptr, getcwd(before, sizeof(before)));
    ASSERT_EQ(0, chdir(game.c_str()));
    const Platform::PathOpen inside = Platform::OpenPathInside("", "Soundtrack");
    const Platform::PathOpen outside = Platform::OpenPathInside("", "../gameplus/Soundtrack");
    ASSERT_EQ(0, chdir(before));
    EXPECT_EQ(Platform::PathOpen::Opened, inside);
    EXPECT_EQ(Platform::PathOpen::Refused, outside);
    EXPECT_EQ(std::vector<std::string>{game + "/Soundtrack"}, opened);
}

// A web address goes to the same opener; it is not a path of the game's folder.
TEST_F(OpenPathTest, WebAddressesReachTheSameOpener)
{
    EXPECT_TRUE(Platform::OpenUrl("https://a.example/"));
    EXPECT_EQ(Platform::PathOpen::Refused, Platform::OpenPathInside(game, "https://a.example/"));
    EXPECT_EQ(std::vector<std::string>{"https://a.example/"}, opened);
}
// A path of the game's own that the opener cannot start for is told apart from one refused.
TEST_F(OpenPathTest, AnOpenerThatDoesNotStartIsToldApartFromARefusedPath)
{
    starts = false;
    EXPECT_EQ(Platform::PathOpen::NotStarted, Platform::OpenPathInside(game, "Soundtrack"));
    EXPECT_EQ(Platform::PathOpen::Refused, Platform::OpenPathInside(game, "Wallpapers"));
    EXPECT_EQ(std::vector<std::string>{game + "/Soundtrack"}, opened);
}
} // namespace
