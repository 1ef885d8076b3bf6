#include "platform/FileSystemPosix.h"

#include "platform/gl/Device9.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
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
