/*
 * Runs CollectFiles on real folder trees and pins down which paths it adds, in which order, and
 * when it calls the problem callback. The order matters to callers because Halomend numbers its
 * progress lines by it.
 */
#include "Halomend.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(CollectFilesTest, WalksDepthFirstInNameOrderSkippingSvnFolders)
{
    TestSupport::TempDir dir;
    for (const char* name : {"tree/b.png", "tree/A.PNG", "tree/c.Png", "tree/notes.txt", "tree/png", "tree/x.png.bak",
                             "tree/a/inner.png", "tree/a/.svn/entries.png", "tree/a/deep/er/most.png",
                             "tree/.svn/base.png", "tree/.SVN/base.png", "tree/z/last.png"})
    {
        dir.Write(name, "x");
    }
    // A walk that followed this link would go round for ever. Of the two file links below, the
    // working one is listed and the dangling one is passed over without a report.
    std::filesystem::create_directory_symlink(dir.File("tree"), dir.File("tree/a/loop"));
    std::filesystem::create_symlink(dir.File("tree/b.png"), dir.File("tree/link.png"));
    std::filesystem::create_symlink(dir.File("tree/gone.png"), dir.File("tree/dangling.png"));

    const std::string root = dir.File("tree") + "/";
    std::vector<std::string> files;
    std::vector<std::string> problems;
    CollectFiles(root, "png", files, [&](const std::string& line) { problems.push_back(line); });

    // Names sort by byte value, so "A.PNG" precedes the folder "a". The root's own slash is kept,
    // hence the double slash.
    const std::vector<std::string> expected = {
        root + "/A.PNG", root + "/a/deep/er/most.png", root + "/a/inner.png", root + "/b.png",
        root + "/c.Png", root + "/link.png",           root + "/z/last.png",
    };
    EXPECT_EQ(expected, files);
    EXPECT_TRUE(problems.empty());
}

TEST(CollectFilesTest, MissingFolderAddsNothingAndIsReported)
{
    TestSupport::TempDir dir;
    // The entry already there must survive: results are appended.
    std::vector<std::string> files = {"kept"};
    std::vector<std::string> problems;
    CollectFiles(dir.File("missing"), "png", files, [&](const std::string& line) { problems.push_back(line); });
    EXPECT_EQ(std::vector<std::string>({"kept"}), files);
    ASSERT_EQ(1u, problems.size());
    EXPECT_NE(std::string::npos, problems[0].find("missing"));
}
