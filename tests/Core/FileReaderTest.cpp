/*
 * Exercises reading by name through mounted archives and loose disk files, plus appending through
 * a raw file handle. The tests write fixtures into a temporary data folder, call Remount so the
 * new files and archives are seen, and then open readers on them. Most checks run the same bytes
 * through both sources, because lines, positions and end-of-data must agree except where a table
 * row states a difference.
 */
#include "Core/FileReader.h"

#include "FileFixtures.h"

using FileFixtures::DataFolderTest;
using FileFixtures::TarBuilder;

namespace
{
// Reads past the end are deliberate: the count comes from the expected list, whose trailing empty
// strings check that ReadLine keeps returning "" once the data is used up.
std::vector<std::string> Lines(Core::FileReader& reader, int count)
{
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i)
    {
        lines.push_back(reader.ReadLine());
    }
    return lines;
}
} // namespace

class FileReaderTest : public DataFolderTest
{
};

TEST_F(FileReaderTest, ReadLineOnViewsAndFiles)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<std::string> fromView;
        std::vector<std::string> fromFile;
    };
    // A run of break characters counts as one break, so "abc\r\n\r\nd" gives abc and d with no
    // empty line between. The sources differ on a leading break: for "\nabc" the archive view
    // first returns an empty line, while the disk file skips straight to abc.
    const Case cases[] = {
        {"crlf runs", "abc\r\n\r\nd", {"abc", "d", ""}, {"abc", "d", ""}},
        {"leading break", "\nabc", {"", "abc", ""}, {"abc", "", ""}},
        {"lone cr", "a\rb\n", {"a", "b", ""}, {"a", "b", ""}},
        {"break before last byte", "x\r\ny", {"x", "y", ""}, {"x", "y", ""}},
        {"empty", "", {"", ""}, {"", ""}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _dir.Write("lines.tar", TarBuilder().Add("packed.txt", c.bytes).Bytes());
        _dir.Write("loose.txt", c.bytes);
        Remount();
        Core::FileReader view("packed.txt", false);
        Core::FileReader file("loose.txt", false);
        // For zero bytes the packed reader's open state is left unchecked; its lines must still
        // come back empty.
        if (!c.bytes.empty())
        {
            ASSERT_TRUE(view.IsOpen());
        }
        ASSERT_TRUE(file.IsOpen());
        EXPECT_EQ(c.fromView, Lines(view, static_cast<int>(c.fromView.size())));
        EXPECT_EQ(c.fromFile, Lines(file, static_cast<int>(c.fromFile.size())));
    }
}

TEST_F(FileReaderTest, ReadStopsAtTheEndOnBothSources)
{
    _dir.Write("a.tar", TarBuilder().Add("ten.bin", "0123456789").Bytes());
    _dir.Write("ten_disk.bin", "0123456789");
    Remount();
    for (const char* name : {"ten.bin", "ten_disk.bin"})
    {
        SCOPED_TRACE(name);
        Core::FileReader reader(name, false);
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ(10, reader.GetSize());
        char buffer[32] = {};
        reader.Seek(6);
        EXPECT_EQ(6, reader.Tell());
        // Four of the ten bytes remain after position 6, so a request for 32 is cut to 4.
        EXPECT_EQ(4, reader.Read(buffer, 32));
        EXPECT_EQ("6789", std::string(buffer, 4));
        EXPECT_EQ(0, reader.Read(buffer, 32));
        // Seeking beyond the end is allowed: reads give 0 there, and a later Seek(0) makes the
        // reader usable again.
        reader.Seek(50);
        EXPECT_EQ(0, reader.Read(buffer, 32));
        reader.Seek(0);
        EXPECT_EQ(3, reader.Read(buffer, 3));
        EXPECT_EQ(3, reader.Tell());
    }
}

TEST_F(FileReaderTest, ANameFoundNowhereLeavesTheReaderClosed)
{
    Core::FileReader reader("missing.txt", false);
    char buffer[4];
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(0, reader.GetSize());
    EXPECT_EQ(0, reader.Read(buffer, 4));
    EXPECT_EQ("", reader.ReadLine());
    EXPECT_EQ(0, reader.Tell());
}

TEST_F(FileReaderTest, WindowsStyleNamesOpenLowerCaseFilesOnDiskAndInArchives)
{
    _dir.Write("textures/fish/a.png", "disk fish");
    Remount();
    {
        Core::FileReader reader("Textures\\Fish\\A.PNG", false);
        ASSERT_TRUE(reader.IsOpen());
        EXPECT_EQ("disk fish", reader.ReadLine());
    }
    // The loose file stays in place, so the second open also shows that the archive wins when both
    // hold the name.
    _dir.Write("pack.tar", TarBuilder().Add("textures/fish/a.png", "packed fish").Bytes());
    Remount();
    Core::FileReader reader("Textures\\Fish\\A.PNG", false);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ("packed fish", reader.ReadLine());
}

TEST_F(FileReaderTest, ReadWholeFromDiskOwnsItsBytesAndIgnoresArchives)
{
    _dir.Write("a.tar", TarBuilder().Add("both.txt", "packed").Bytes());
    _dir.Write("both.txt", "disk");
    Remount();
    // With true as second argument the disk copy is read although the mounted archive holds the
    // same name.
    Core::FileReader reader("both.txt", true);
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_EQ("disk", reader.ReadLine());
    reader.Open("both.txt");
    EXPECT_EQ("disk", reader.ReadLine());
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
}

TEST_F(FileReaderTest, FileHandleAppends)
{
    Core::FileHandle handle;
    ASSERT_TRUE(handle.OpenAppend(_dir.File("log.txt")));
    std::fputs("one\n", handle.Get());
    // Reopening without Close must keep what was already written, so "one" has to reach the file
    // before "two".
    ASSERT_TRUE(handle.OpenAppend(_dir.File("log.txt")));
    std::fputs("two\n", handle.Get());
    handle.Close();
    EXPECT_FALSE(handle.IsOpen());
    EXPECT_EQ("one\ntwo\n", _dir.Read("log.txt"));
}
