#include "platform/FileSystemPosix.h"

#include "platform/gl/Device9.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
mode_t ModeOf(const std::string& path)
{
    struct stat info;
    EXPECT_EQ(0, ::lstat(path.c_str(), &info)) << path;
    EXPECT_TRUE(S_ISREG(info.st_mode)) << path;
    return info.st_mode & 07777;
}
} // namespace

TEST(FileSystemPosixTest, ReadWholeRegularFileRefusesWhatIsLargerThanItsLimit)
{
    TestSupport::TempDir dir;
    const std::string path = dir.Write("ten.txt", "0123456789");
    std::string bytes, error;
    EXPECT_TRUE(Platform::ReadWholeRegularFile(path, bytes, &error, 10)) << error;
    EXPECT_EQ("0123456789", bytes);
    EXPECT_FALSE(Platform::ReadWholeRegularFile(path, bytes, &error, 9));
    EXPECT_EQ(EFBIG, errno);
    EXPECT_TRUE(bytes.empty());
    EXPECT_NE(std::string::npos, error.find("more than the 9")) << error;
    // A missing file says so in errno, for callers that treat it as empty.
    EXPECT_FALSE(Platform::ReadWholeRegularFile(dir.File("none.txt"), bytes, &error, 9));
    EXPECT_EQ(ENOENT, errno);
}

// The atomic write gives the new file the mode of the regular file it replaces, and 0600 for
// anything else: never a device's 0666 when the name was a link to one, nor a set-id bit.
TEST(FileSystemPosixTest, AtomicWriteTakesTheOldRegularFilesModeOrTheUsersOwn)
{
    struct Case
    {
        const char* what;
        std::function<void(const TestSupport::TempDir&, const std::string&)> make;
        mode_t expected;
    };
    const Case cases[] = {
        {"no file", [](const TestSupport::TempDir&, const std::string&) {}, 0600},
        {"a regular file of 0640",
         [](const TestSupport::TempDir& dir, const std::string& path)
         {
             dir.Write("save.dat", "old");
             ::chmod(path.c_str(), 0640);
         },
         0640},
        {"a set-id file",
         [](const TestSupport::TempDir& dir, const std::string& path)
         {
             dir.Write("save.dat", "old");
             ::chmod(path.c_str(), 04755);
         },
         0755},
        {"a link to /dev/zero",
         [](const TestSupport::TempDir&, const std::string& path)
         { TestSupport::MakeHostile(path, TestSupport::HostileKind::LinkToDevZero); },
         0600},
        {"a FIFO",
         [](const TestSupport::TempDir&, const std::string& path)
         { TestSupport::MakeHostile(path, TestSupport::HostileKind::Fifo); },
         0600},
        {"a link to a regular file of 0604",
         [](const TestSupport::TempDir& dir, const std::string& path)
         {
             const std::string target = dir.Write("elsewhere.dat", "old");
             ::chmod(target.c_str(), 0604);
             ::symlink(target.c_str(), path.c_str());
         },
         0604},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TestSupport::TempDir dir;
        const std::string path = dir.File("save.dat");
        c.make(dir, path);
        std::string error;
        ASSERT_TRUE(Platform::WriteFileAtomically(path, "new", 3, &error)) << error;
        EXPECT_EQ(c.expected, ModeOf(path));
        EXPECT_EQ("new", dir.Read("save.dat"));
    }
}

// DDS textures are read through the checked path: a FIFO, a device or a folder in a texture's place
// is "not available" at once (the device is not needed to find that out).
TEST(FileSystemPosixTest, DdsTexturesThatAreNoRegularFilesAreRefusedAtOnce)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        TestSupport::TempDir dir;
        const std::string path = dir.File("caustics.dds");
        TestSupport::MakeHostile(path, hostile.kind);
        Platform::Texture9* texture = nullptr;
        EXPECT_EQ(Platform::D3DERR_NOTAVAILABLE, Platform::CreateVolumeTextureFromFile9(nullptr, path, &texture));
        EXPECT_EQ(Platform::D3DERR_NOTAVAILABLE, Platform::CreateCubeTextureFromFile9(nullptr, path, &texture));
        EXPECT_EQ(nullptr, texture);
    }
}

// Opening for writing refuses what is no regular file as reading does: a FIFO (opened both ways it
// would block at the first write that fills it), a device, a folder.
TEST(FileSystemPosixTest, OpeningForWritingRefusesWhatIsNoRegularFile)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        TestSupport::TempDir dir;
        const std::string path = dir.File("log.htm");
        TestSupport::MakeHostile(path, hostile.kind);
        for (const char* mode : {"w", "a+", "wb", "r+"})
        {
            SCOPED_TRACE(mode);
            errno = 0;
            EXPECT_EQ(nullptr, Platform::OpenFile(path, mode));
            EXPECT_EQ(hostile.kind == TestSupport::HostileKind::Folder ? EISDIR : EINVAL, errno);
        }
    }
    TestSupport::TempDir dir;
    std::FILE* file = Platform::OpenFile(dir.File("new.txt"), "w");
    ASSERT_NE(nullptr, file);
    std::fclose(file);
}

namespace
{
// Sets a folder's modification time back to 2001, as game data folders untouched for long are.
void SettleFolder(const std::string& folder)
{
    const timespec times[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(0, ::utimensat(AT_FDCWD, folder.c_str(), times, 0)) << folder;
}

void Touch(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(file, nullptr) << path;
    std::fclose(file);
}
} // namespace

// A name looked up in another case and missed is missing for as long as its folder stays as it
// was; a change in the folder after the miss is found at the next look-up.
TEST(FileSystemPosixTest, ANameMissedInAFolderIsFoundOnceTheFolderChanges)
{
    struct Case
    {
        const char* name;
        const char* before;       // the file in the folder at the first look-up, or null
        const char* asked;        // the name asked for (in another case)
        const char* after;        // the folder's file after the change, or null (removed)
        const char* foundBefore;  // the path found before the change, or null (missed)
        const char* foundAfter;   // and after it
    };
    const Case cases[] = {
        {"made after the miss", nullptr, "Made.PNG", "made.png", nullptr, "made.png"},
        {"renamed to the name", "other.png", "Renamed.PNG", "renamed.png", nullptr, "renamed.png"},
        {"renamed away", "away.png", "AWAY.png", "elsewhere.png", "away.png", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string folder = dir.Path() + "/Textures";
        ASSERT_EQ(0, ::mkdir(folder.c_str(), 0755));
        if (c.before)
            Touch(folder + "/" + c.before);
        SettleFolder(folder);
        Platform::ClearFolderCache();
        const std::string asked = folder + "/" + c.asked;
        EXPECT_EQ(Platform::ResolvePath(asked), c.foundBefore ? folder + "/" + c.foundBefore : asked);
        // Asked again, the unchanged folder answers as it did.
        EXPECT_EQ(Platform::ResolvePath(asked), c.foundBefore ? folder + "/" + c.foundBefore : asked);
        if (c.before)
            ASSERT_EQ(0, std::rename((folder + "/" + c.before).c_str(), (folder + "/" + c.after).c_str()));
        else
            Touch(folder + "/" + c.after);
        EXPECT_EQ(Platform::ResolvePath(asked), c.foundAfter ? folder + "/" + c.foundAfter : asked);
    }
}
