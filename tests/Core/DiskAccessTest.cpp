/*
 * Tests file lookup, reading, listing, copying and removal inside a temporary data folder that is
 * made the current directory for each test. Names are matched without regard to case or slash
 * direction, and some calls also see files packed in tar archives. Files are written first; after
 * adding an archive, a test calls Remount so that its names are indexed. Several checks go to the
 * file system directly, to prove permissions and contents apart from the functions under test.
 */
#include "Core/DiskAccess.h"

#include "Core/Xml.h"
#include "FileFixtures.h"
#include "platform/FileSystemPosix.h"
#include "support/LogCapture.h"

#include <sys/stat.h>

using FileFixtures::DataFolderTest;
using FileFixtures::TarBuilder;

class DiskAccessTest : public DataFolderTest
{
};

TEST_F(DiskAccessTest, ArchiveNamesExistForFileExistsOnly)
{
    _dir.Write("a.tar", TarBuilder().Add("packed/only.txt", "p").Bytes());
    _dir.Write("Loose.TXT", "l");
    Remount();
    EXPECT_TRUE(FileExists("Packed\\Only.txt"));
    // This call looks at the disk alone, so a name that exists just in an archive is not found.
    EXPECT_FALSE(DirectoryOrFileExists("packed/only.txt"));
    EXPECT_TRUE(FileExists("loose.txt"));
    EXPECT_TRUE(DirectoryOrFileExists("LOOSE.txt"));
    EXPECT_FALSE(FileExists("nothing.txt"));
}

TEST_F(DiskAccessTest, ReadWholeFileAddsZeroedExtraBytes)
{
    _dir.Write("ten.txt", "0123456789");
    _dir.Write("empty.txt", "");
    int32_t size = -1;
    // An empty file gives null like a missing one, and the size variable keeps its -1 in both
    // cases.
    EXPECT_EQ(nullptr, ReadWholeFile("empty.txt", &size, 1));
    EXPECT_EQ(nullptr, ReadWholeFile("missing.txt", &size, 1));
    EXPECT_EQ(-1, size);
    std::unique_ptr<unsigned char[]> bytes = ReadWholeFile("TEN.txt", &size, 1);
    ASSERT_NE(nullptr, bytes);
    EXPECT_EQ(10, size);
    // The extra zero byte ends the text, so it can be read as a C string; the reported size of 10
    // does not count it.
    EXPECT_EQ("0123456789", std::string(reinterpret_cast<char*>(bytes.get())));
    EXPECT_EQ(0, bytes[10]);

    _dir.Write("de/ten.txt", "zehn");
    // With a language set, the copy in its folder is preferred: "zehn" has 4 bytes, the plain file
    // 10.
    Core::Localization::SetLanguage("de/");
    bytes = ReadWholeFile("ten.txt", &size, 0);
    EXPECT_EQ(4, size);
}

TEST_F(DiskAccessTest, CreateDirectoryPathMakesEveryFolderForThisUserOnly)
{
    const std::string path = _dir.File("a\\b\\c");
    CreateDirectoryPath(path);
    struct stat info;
    ASSERT_EQ(0, ::stat(_dir.File("a/b/c").c_str(), &info));
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(0700u, info.st_mode & 0777);
    CreateDirectoryPath(path);
    // False here means that the folder already exists; a new one gives true.
    EXPECT_FALSE(CreateDirectoryForAllUsers(_dir.File("a")));
    EXPECT_TRUE(CreateDirectoryForAllUsers(_dir.File("d")));
}

TEST_F(DiskAccessTest, FindFilesKeepsThePatternsFolderPart)
{
    _dir.Write("data/b.xml", "");
    _dir.Write("data/A.xml", "");
    _dir.Write("data/c.png", "");
    _dir.Write("data/sub/d.xml", "");
    EXPECT_EQ((std::vector<std::string>{"data\\A.xml", "data\\b.xml"}), FindFiles("data\\*.xml"));
    // The folder part comes back as the caller wrote it, including case and slash, while the file
    // name has its case on disk.
    EXPECT_EQ((std::vector<std::string>{"Data/A.xml", "Data/b.xml"}), FindFiles("Data/*.XML"));
    // A bare star also returns the two dot entries and subfolders, but does not go into "sub".
    EXPECT_EQ(
        (std::vector<std::string>{"data\\.", "data\\..", "data\\A.xml", "data\\b.xml", "data\\c.png", "data\\sub"}),
        FindFiles("data\\*"));
    EXPECT_EQ((std::vector<std::string>{"data\\A.xml", "data\\b.xml", "data\\c.png"}),
              FindFiles("data\\*", FileAttributeFilter().ExcludeDirectories()));
    EXPECT_EQ((std::vector<std::string>{"data\\c.png"}), FindFiles("data\\?.png"));
    EXPECT_TRUE(FindFiles("nowhere\\*").empty());
}

TEST_F(DiskAccessTest, ListFilesGivesDiskNamesThenArchiveNames)
{
    _dir.Write("data/a.xml", "");
    _dir.Write("a.tar", TarBuilder().Add("data/a.xml", "").Add("data/z.xml", "").Bytes());
    Remount();
    // Disk names take the pattern's backslash and archive names keep their own slash, so the same
    // file is listed twice, without merging.
    EXPECT_EQ((std::vector<std::string>{"data\\a.xml", "data/a.xml", "data/z.xml"}),
              ListFiles("data\\*.xml", FileAttributeFilter().ExcludeDirectories()));
}

TEST_F(DiskAccessTest, TextReadsFoldCrLfAndBinaryReadsDoNot)
{
    // Holds one CR LF pair and three lone CRs. In text mode the pair becomes a single LF and the
    // lone ones stay.
    _dir.Write("crlf.txt", "a\r\nb\r\rc\r");
    for (const char* mode : {"r", "rb"})
    {
        SCOPED_TRACE(mode);
        std::FILE* file = OpenFile("CRLF.TXT", mode);
        ASSERT_NE(nullptr, file);
        std::string text;
        for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        {
            text += static_cast<char>(c);
        }
        std::fclose(file);
        EXPECT_EQ(std::string(mode) == "r" ? "a\nb\r\rc\r" : "a\r\nb\r\rc\r", text);
    }
}

TEST_F(DiskAccessTest, FoldersAndFifosWhereAFileIsExpectedAreRefusedWithoutBlocking)
{
    ASSERT_EQ(0, ::mkdir(_dir.File("GameInfo.xml").c_str(), 0700));
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so a plain
    // open would hang the test.
    ASSERT_EQ(0, ::mkfifo(_dir.File("KeyMap.xml").c_str(), 0600));
    for (const std::string name : {"GameInfo.xml", "KeyMap.xml"})
    {
        SCOPED_TRACE(name);
        int32_t size = -1;
        EXPECT_EQ(nullptr, ReadWholeFile(name, &size, 1));
        EXPECT_EQ(nullptr, OpenFile(name, "r"));
        EXPECT_EQ(nullptr, OpenFile(name, "rb"));
        std::string bytes, error;
        EXPECT_FALSE(Platform::ReadWholeRegularFile(name, bytes, &error));
        EXPECT_NE(std::string::npos, error.find(name)) << error;
        Platform::MappedFile mapped;
        EXPECT_FALSE(mapped.Open(name, error));
        TestSupport::LogCapture log;
        Xml::TiXmlDocument document;
        EXPECT_FALSE(document.LoadFromFileSystem(name.c_str()));
        // The XML loader returns false and also logs the reason with the file's name.
        EXPECT_TRUE(log.Contains("Not a regular file: " + name)) << log.All();
    }
    EXPECT_FALSE(CopyFileNoOverwrite("KeyMap.xml", "copy.xml")) << "a FIFO without a writer would block the copy";
    // Writing still opens what it names.
    std::FILE* file = OpenFile("new.txt", "w");
    ASSERT_NE(nullptr, file);
    std::fclose(file);
}

TEST_F(DiskAccessTest, CopyRemoveAndWriteWholeFile)
{
    _dir.Write("from.txt", "from");
    _dir.Write("to.txt", "to");
    EXPECT_FALSE(CopyFileNoOverwrite("from.txt", "to.txt"));
    EXPECT_EQ("to", _dir.Read("to.txt"));
    // This mask would let a new file be readable by others, so the 0600 checked below must come
    // from the copy itself. The mask belongs to the whole process and is restored at once.
    const mode_t mask = ::umask(022);
    EXPECT_TRUE(CopyFileNoOverwrite("FROM.txt", "copy.txt"));
    ::umask(mask);
    EXPECT_EQ("from", _dir.Read("copy.txt"));
    struct stat copy;
    ASSERT_EQ(0, ::stat(_dir.File("copy.txt").c_str(), &copy));
    EXPECT_EQ(0600u, copy.st_mode & 0777) << "copies are of saves: private to the player";
    EXPECT_TRUE(RemoveFile("Copy.txt"));
    EXPECT_FALSE(DirectoryOrFileExists("copy.txt"));

    // "To.txt" must replace the existing "to.txt" rather than create a second file that differs in
    // case.
    ASSERT_TRUE(WriteWholeFile("To.txt", "new", 3));
    EXPECT_EQ("new", _dir.Read("to.txt"));
    // The trailing star would also match a temporary name with a suffix; the two expected files
    // are from.txt and to.txt, as the copy was removed.
    EXPECT_EQ(2u, FindFiles("*.txt*").size()) << "no temporary file is left beside it";

    _dir.Write("tree/x/y.txt", "y");
    RemoveDirectoryTree("tree");
    EXPECT_FALSE(DirectoryOrFileExists("tree"));
    EXPECT_EQ(_dir.Path(), GetCurrentDirectoryUtf8());
}
