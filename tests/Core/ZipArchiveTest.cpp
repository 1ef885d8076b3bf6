/*
 * Builds small zip files with minizip in a temporary folder and reads them back through
 * ZipArchive. Failures arrive as std::runtime_error, which ErrorOf turns into text, so that the
 * tests can compare whole messages.
 */
#include "Core/ZipArchive.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>

#include <stdexcept>

namespace
{
// Writes a deflated zip holding the (name, bytes) pairs.
void WriteZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries)
{
    zipFile zip = zipOpen64(path.c_str(), 0);
    ASSERT_NE(nullptr, zip);
    for (const auto& entry : entries)
    {
        zip_fileinfo info = {};
        ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(zip, entry.first.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                              Z_DEFLATED, Z_DEFAULT_COMPRESSION));
        ASSERT_EQ(ZIP_OK, zipWriteInFileInZip(zip, entry.second.data(), static_cast<unsigned>(entry.second.size())));
        ASSERT_EQ(ZIP_OK, zipCloseFileInZip(zip));
    }
    // zipClose writes the central directory, without which the file cannot be opened as an
    // archive, so it has to come after the last entry.
    ASSERT_EQ(ZIP_OK, zipClose(zip, nullptr));
}

// Catches std::runtime_error and its subclasses; another exception type passes through and fails
// the test. A call that does not throw gives "no error", which matches none of the expected
// messages.
std::string ErrorOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const std::runtime_error& error)
    {
        return error.what();
    }
    return "no error";
}
} // namespace

TEST(ZipArchiveTest, FindsAnEntryWhateverItsLetterCase)
{
    TestSupport::TempDir dir;
    const std::string content = "<office:document-content>" + std::string(5000, 'x') + "</office:document-content>";
    WriteZip(dir.File("table.ods"), {{"mimetype", "application/x"}, {"Content.XML", content}});
    ZipArchive archive(dir.File("table.ods"));
    std::vector<unsigned char> bytes;
    archive.ReadFile("content.xml", bytes, 1);
    // The last argument asks for extra zero bytes after the data: 5051 bytes of content with 1
    // extra give a vector of 5052, whose last byte ends the text.
    ASSERT_EQ(content.size() + 1, bytes.size());
    EXPECT_EQ(content, std::string(bytes.begin(), bytes.end() - 1));
    EXPECT_EQ(0, bytes.back());
}

TEST(ZipArchiveTest, ErrorsNameTheFileAndLeaveTheArchiveUsable)
{
    TestSupport::TempDir dir;
    WriteZip(dir.File("a.zip"), {{"one.txt", "one"}});
    const std::string junk = dir.Write("junk.zip", std::string(300, 'j'));
    ZipArchive closed;
    std::vector<unsigned char> bytes;
    EXPECT_EQ("archive is not opened", ErrorOf([&] { closed.ReadFile("one.txt", bytes, 0); }));
    EXPECT_EQ("cannot open file " + junk, ErrorOf([&] { ZipArchive bad(junk); }));
    EXPECT_EQ("cannot open file " + dir.File("none.zip"), ErrorOf([&] { closed.Open(dir.File("none.zip")); }));

    ZipArchive archive(dir.File("a.zip"));
    EXPECT_EQ("cannot locate file two.txt", ErrorOf([&] { archive.ReadFile("two.txt", bytes, 0); }));
    EXPECT_EQ("cannot locate file " + std::string(300, 'n'),
              ErrorOf([&] { archive.ReadFile(std::string(300, 'n'), bytes, 0); }));
    // Runs after two failed lookups on the same archive, to show that they did not spoil it.
    archive.ReadFile("ONE.TXT", bytes, 0);
    EXPECT_EQ("one", std::string(bytes.begin(), bytes.end()));
}

TEST(ZipArchiveTest, DamagedEntryDataIsAnErrorNotACrash)
{
    TestSupport::TempDir dir;
    const std::string path = dir.File("a.zip");
    const std::string text(4000, 'q');
    WriteZip(path, {{"q.txt", text}});
    std::string bytes = dir.Read("a.zip");
    // Flip bytes inside the compressed data (after the 30-byte local header and the name).
    for (size_t i = 30 + 5 + 2; i < 30 + 5 + 10; ++i)
    {
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    }
    dir.Write("a.zip", bytes);
    ZipArchive archive(path);
    std::vector<unsigned char> out;
    const std::string error = ErrorOf([&] { archive.ReadFile("q.txt", out, 0); });
    // Damaged data can break the inflating during the read, or decode to wrong bytes that are
    // noticed by the checksum test at close, so either message is right.
    EXPECT_TRUE(error == "cannot read file q.txt" || error == "cannot close file q.txt") << error;
}
