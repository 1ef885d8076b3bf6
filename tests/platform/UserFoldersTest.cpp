/*
 * Checks that a user folder is created under XDG_DATA_HOME with owner-only access and that asking
 * again returns the same path.
 */
#include "platform/UserFolders.h"

#include "support/ScopedEnvironment.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

TEST(UserFoldersTest, MadeUnderXdgDataHomeForTheUserAlone)
{
    TestSupport::TempDir home;
    // The test itself makes neither share nor deeper, so the call must create missing parents.
    TestSupport::ScopedEnvironment dataHome("XDG_DATA_HOME", home.Path() + "/share/deeper");

    const std::string folder = Platform::PrepareUserFolder("Brinemoor");
    EXPECT_EQ(home.Path() + "/share/deeper/Brinemoor", folder);
    struct stat info
    {
    };
    ASSERT_EQ(0, stat(folder.c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file-type bits; 0755 would fail, since group and others may not even
    // read.
    EXPECT_EQ(0700u, info.st_mode & 0777u) << "never writable for other users";
    EXPECT_EQ(folder, Platform::PrepareUserFolder("Brinemoor")) << "an existing folder is used as it is";
}
