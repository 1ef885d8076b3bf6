/*
 * Writes tar files and loose files into the fixture's folder, mounts them, and checks what the
 * lookups then deliver. Files must be written before Remount, which makes the index reflect them.
 * Whole files are read back through a FileReader, while Contains selects a current entry that
 * CurrentEntry and the JPEG and PNG callbacks then work on. That selection belongs to the calling
 * thread and stays until a later Contains succeeds.
 */
#include "Core/PackedArchives.h"

#include "Core/FileReader.h"
#include "FileFixtures.h"
#include "support/LogCapture.h"

#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <vector>

#include <thread>

using FileFixtures::DataFolderTest;
using FileFixtures::TarBuilder;

namespace
{
// Sizes the string from the reader and fills it with a single read. The string starts as zero
// bytes, so a read that delivers less leaves zeros at the end and the comparison in the test
// fails.
std::string ReadAll(const std::string& name)
{
    Core::FileReader reader(name, false);
    std::string bytes(static_cast<size_t>(reader.GetSize()), '\0');
    // An empty file has no first byte to read into, so the result is simply the empty string.
    if (!bytes.empty())
    {
        reader.Read(&bytes[0], static_cast<int32_t>(bytes.size()));
    }
    return bytes;
}

// Copies the bytes that the calling thread's last successful Contains selected. The caller must
// have made such a call first, because nothing here looks up a name.
std::string CurrentEntry()
{
    const Core::PackedArchives& archives = Core::PackedArchives::Instance();
    return std::string(reinterpret_cast<const char*>(archives.GetCurrentData()),
                       static_cast<size_t>(archives.GetCurrentSize()));
}
} // namespace

class PackedArchivesTest : public DataFolderTest
{
};

TEST_F(PackedArchivesTest, IndexesNamesFoldersAndExactBlockSizes)
{
    // The content fills one 512-byte tar block exactly, so no padding follows it. Rounding its
    // size up by one block too many would step over the header of After.TXT.
    const std::string block(512, 'b');
    _dir.Write("data.tar", TarBuilder()
                               .Add("./data/a.xml", "<a/>")
                               .Add("data/")
                               .Add("block.bin", block)
                               .Add("After.TXT", "after")
                               .Bytes());
    Remount();
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    ASSERT_TRUE(archives.IsLoaded());

    EXPECT_TRUE(archives.Exists("data/a.xml"));
    EXPECT_FALSE(archives.Exists("./data/a.xml"));
    EXPECT_FALSE(archives.Exists("data/"));
    EXPECT_FALSE(archives.Exists("data"));
    // Reading accepts the backslash and the capital letter because the name is normalised on the
    // way. The leading "./" is different: it is dropped when the archive is indexed, but Exists
    // does not drop it from the name it is asked for.
    EXPECT_EQ("<a/>", ReadAll("data\\A.xml"));
    // The entry after an exact 512-byte entry starts right after its one data block.
    EXPECT_EQ(block, ReadAll("block.bin"));
    EXPECT_EQ("after", ReadAll("after.txt"));
}

TEST_F(PackedArchivesTest, NamesAreNormalisedBeforeLookup)
{
    // The separators and letter case are unified and ".." removes the folder before it:
    // textures/fish/../fish.png becomes textures/fish.png.
    EXPECT_EQ("textures/fish.png", Core::PackedArchives::NormalizeName("Textures\\Fish\\..\\Fish.PNG"));
    EXPECT_EQ("a/b/c", Core::PackedArchives::NormalizeName("a\\\\b//c"));
    // The table works on two-byte characters too, but not on all of them: C3 80 becomes C3 A0,
    // while C3 91 stays as it is and the plain X becomes x.
    EXPECT_EQ("\xC3\xA0\xC3\x91/x", Core::PackedArchives::NormalizeName("\xC3\x80\xC3\x91\\X"))
        << "the engine's lower-case table";
}

TEST_F(PackedArchivesTest, TheArchiveListedFirstWins)
{
    _dir.Write("a.tar", TarBuilder().Add("same.txt", "from a").Bytes());
    _dir.Write("b.tar", TarBuilder().Add("same.txt", "from b").Add("only_b.txt", "b").Bytes());
    Remount();
    EXPECT_EQ("from a", ReadAll("same.txt"));
    EXPECT_EQ("b", ReadAll("only_b.txt"));
    // List does not merge duplicates. Both copies of same.txt are reported although only the first
    // can be read by name, and the order of the three names is part of the check.
    EXPECT_EQ((std::vector<std::string>{"same.txt", "only_b.txt", "same.txt"}),
              Core::PackedArchives::Instance().List("*.txt"));
}

TEST_F(PackedArchivesTest, LanguagePrefixLookups)
{
    _dir.Write("a.tar", TarBuilder()
                            .Add("textures/a.png", "plain a")
                            .Add("textures/b.png", "plain b")
                            .Add("de/textures/b.png", "german b")
                            .Bytes());
    _dir.Write("b.tar", TarBuilder().Add("de/textures/a.png", "german a").Add("de/only.txt", "nur").Bytes());
    // The loose files cover the same question outside the archives: disk.txt exists in both forms,
    // plainonly.txt has no copy under de/.
    _dir.Write("disk.txt", "plain disk");
    _dir.Write("de/disk.txt", "german disk");
    _dir.Write("plainonly.txt", "plain only");
    Remount();
    Core::PackedArchives& archives = Core::PackedArchives::Instance();

    // With no language set, the entries under de/ must not influence a lookup by plain name.
    EXPECT_FALSE(Core::Localization::HasPrefix());
    EXPECT_EQ("", Core::Localization::GetPrefix());
    EXPECT_EQ("plain b", ReadAll("textures/b.png"));
    EXPECT_EQ("plain disk", ReadAll("disk.txt"));

    // The language changes after the mount and no second Remount follows, so the prefix has to be
    // applied at lookup time and not while indexing.
    Core::Localization::SetLanguage("de/");
    ASSERT_TRUE(Core::Localization::HasPrefix());
    EXPECT_EQ("de/", Core::Localization::GetPrefix());
    struct Case
    {
        const char* name;
        const char* expected;
    };
    const Case cases[] = {
        {"textures/a.png", "plain a"},   // a plain name in an earlier archive beats a later localised one
        {"textures/b.png", "german b"},  // in one archive the localised name wins
        {"Textures\\B.PNG", "german b"}, // whatever the separators and letter case
        {"only.txt", "nur"},             // localised only
        {"disk.txt", "german disk"},     // the disk's localised copy
        {"plainonly.txt", "plain only"}, // no localised copy on disk
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, ReadAll(c.name));
    }
    // Contains applies the prefix as the reader does: the plain name is asked for, but the entry
    // selected is the one stored under de/.
    EXPECT_TRUE(archives.Contains("textures/b.png"));
    EXPECT_EQ("german b", CurrentEntry());
    // Exists never adds the prefix.
    EXPECT_FALSE(archives.Exists("only.txt"));
    // The prefixed path comes back only if that file is on the disk. Otherwise the name is
    // returned unchanged, as for plainonly.txt.
    EXPECT_EQ("de/disk.txt", LocalizedPath("disk.txt"));
    EXPECT_EQ("plainonly.txt", LocalizedPath("plainonly.txt"));
}

TEST_F(PackedArchivesTest, ContainsKeepsTheCurrentEntryWhenNothingIsFound)
{
    _dir.Write("a.tar", TarBuilder().Add("one.txt", "1").Bytes());
    Remount();
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    ASSERT_TRUE(archives.Contains("one.txt"));
    // A failed lookup leaves the earlier selection in place, so a caller that ignores the false
    // result would go on reading one.txt.
    EXPECT_FALSE(archives.Contains("missing.txt"));
    EXPECT_EQ("1", CurrentEntry());
    // Releasing an entry does not take it out of the index: the same name can be read again
    // afterwards, and more than once.
    EXPECT_TRUE(archives.ReleaseEntry("one.txt"));
    EXPECT_EQ("1", ReadAll("one.txt"));
    EXPECT_EQ("1", ReadAll("one.txt"));
}

TEST_F(PackedArchivesTest, EachThreadHasItsOwnCurrentEntry)
{
    _dir.Write("a.tar", TarBuilder().Add("main.txt", "main").Add("loader.txt", "loader").Bytes());
    Remount();
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    // The main thread selects its entry before the loader selects another. If the selection were
    // shared, the last check would see "loader" instead of "main".
    ASSERT_TRUE(archives.Contains("main.txt"));
    std::string seenByLoader;
    std::thread loader(
        [&]
        {
            archives.Contains("loader.txt");
            seenByLoader = CurrentEntry();
        });
    // The join must come before seenByLoader is read, since it is what orders the loader's write
    // before that read.
    loader.join();
    EXPECT_EQ("loader", seenByLoader);
    EXPECT_EQ("main", CurrentEntry());
}

TEST_F(PackedArchivesTest, ReadersOnTwoThreadsReadAtOnce)
{
    std::string big(200000, '\0');
    for (size_t i = 0; i < big.size(); ++i)
    {
        // The bytes run through all 256 values before they repeat, for example index 37 gives 259,
        // stored as 3. A block read from a wrong offset therefore shows up unless it is off by a
        // multiple of 256.
        big[i] = static_cast<char>(i * 7);
    }
    _dir.Write("a.tar", TarBuilder().Add("big.bin", big).Add("other.bin", std::string(100000, 'o')).Bytes());
    Remount();
    std::string fromLoader;
    std::string fromMain;
    std::thread loader([&] { fromLoader = ReadAll("big.bin"); });
    // Twenty reads in a row make it likely that some overlap with the loader's large read. Each
    // thread writes only its own string, and fromLoader is looked at after the join.
    for (int i = 0; i < 20; ++i)
    {
        fromMain = ReadAll("other.bin");
    }
    loader.join();
    EXPECT_EQ(big, fromLoader);
    EXPECT_EQ(std::string(100000, 'o'), fromMain);
}

TEST_F(PackedArchivesTest, DamagedArchivesKeepTheEntriesBeforeTheDamage)
{
    // This entry takes one header block and one data block, 1024 bytes in all. Each damaged
    // archive starts with it, so the damage always comes after a complete entry.
    const TarBuilder good = TarBuilder().Add("good.txt", "good");
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* warning;
    };
    // A header whose size field claims more bytes than the file holds.
    std::string overlong = TarBuilder(good).Add("long.bin", std::string(600, 'x')).Raw();
    // The 600 bytes occupy two data blocks. Dropping the last 512 bytes leaves one block, so the
    // header promises 600 bytes where 512 remain.
    overlong.resize(overlong.size() - 512);
    // A second header cut in the middle.
    std::string cutHeader = good.Raw() + std::string(100, 'n');
    // A size field with a minus sign.
    std::string negative = TarBuilder(good).Add("neg.bin", "zz").Bytes();
    // The offset skips the header and the data block of good.txt, and 124 is where the size field
    // sits in a tar header. Eleven characters are written, so the twelfth byte of the field stays
    // untouched.
    std::memcpy(&negative[512 + 512 + 124], "-0000000100", 11);
    const Case cases[] = {
        {"truncated data", overlong, "\"long.bin\" runs past the end of the file"},
        {"cut header", cutHeader, "is cut short by the end of the file"},
        {"negative size", negative, "\"neg.bin\" runs past the end of the file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _dir.Write("bad.tar", c.bytes);
        // The capture has to exist before Remount because the warning is logged while the archive
        // is indexed. Each case overwrites the same bad.tar and gets a fresh capture, so the count
        // of one covers that case alone.
        TestSupport::LogCapture log;
        Remount();
        EXPECT_EQ(1u, log.Count(c.warning, Log::LEVEL_WARN)) << log.All();
        EXPECT_EQ("good", ReadAll("good.txt"));
        EXPECT_FALSE(Core::PackedArchives::Instance().Exists("long.bin"));
        EXPECT_FALSE(Core::PackedArchives::Instance().Exists("neg.bin"));
    }
}

TEST_F(PackedArchivesTest, AnArchiveThatCannotBeMappedIsLoggedAndSkipped)
{
    _dir.Write("a.tar", TarBuilder().Add("a.txt", "a").Bytes());
    // Two candidates that must not disturb a.tar: a folder whose name ends like an archive's, and
    // a file with no bytes to map.
    Platform::MakeDirectory(_dir.File("folder.tar"), 0700);
    _dir.Write("empty.tar", "");
    TestSupport::LogCapture log;
    Remount();
    EXPECT_TRUE(Core::PackedArchives::Instance().IsLoaded());
    EXPECT_EQ("a", ReadAll("a.txt"));
    EXPECT_EQ(0u, log.Count("folder.tar")) << "folders are not listed as archives";
}

TEST_F(PackedArchivesTest, NoArchiveMeansEverythingComesFromTheDisk)
{
    _dir.Write("loose.txt", "loose");
    Remount();
    EXPECT_FALSE(Core::PackedArchives::Instance().IsLoaded());
    EXPECT_EQ("loose", ReadAll("loose.txt"));
}

TEST_F(PackedArchivesTest, JpegSourceCoversTheEntryAndSkipsStopAtItsEnd)
{
    _dir.Write("a.tar", TarBuilder().Add("pic.jpg", "0123456789").Bytes());
    Remount();
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    ASSERT_TRUE(archives.Contains("pic.jpg"));
    // No real decoder is created. The callbacks are called directly with only src set, which is
    // enough because the data comes from the current entry. After skipping 4 of the 10 bytes, the
    // next one is '4' and 6 remain.
    jpeg_source_mgr source = {};
    jpeg_decompress_struct decompressor = {};
    decompressor.src = &source;
    Core::PackedArchives::JpegInitSource(&decompressor);
    EXPECT_EQ(archives.GetCurrentData(), source.next_input_byte);
    EXPECT_EQ(10u, source.bytes_in_buffer);
    Core::PackedArchives::JpegSkipInput(&decompressor, 4);
    EXPECT_EQ('4', *source.next_input_byte);
    EXPECT_EQ(6u, source.bytes_in_buffer);
    // Skipping more than the 6 bytes left must stop at the end. The count is unsigned, so
    // subtracting 1000 from it would wrap to a huge value.
    Core::PackedArchives::JpegSkipInput(&decompressor, 1000);
    EXPECT_EQ(0u, source.bytes_in_buffer);
    EXPECT_EQ(archives.GetCurrentData() + 10, source.next_input_byte);
}

namespace
{
// A small RGBA picture in PNG form, made with libpng in memory.
std::string PngBytes(uint32_t width, uint32_t height)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng hands its output over in pieces, and each piece is appended to the string passed as
    // the I/O pointer.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, size_t length)
        { static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length); },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One grey, half-transparent row is written for every line. Four bytes a pixel at 8 bits a
    // channel make 12 bytes for a width of 3.
    std::vector<png_byte> row(size_t(width) * 4, 0x80);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, row.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

// An empty error means the whole picture was read. The size is stored as soon as the header is
// parsed, so it survives an error in the pixel data.
struct PngReadResult
{
    std::string error;
    uint32_t width = 0;
    uint32_t height = 0;
};

// Reads the current entry's picture the way the image loader does: through the archive's read
// callback, the signature already counted as read.
PngReadResult ReadCurrentPng()
{
    PngReadResult result;
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, &result,
        [](png_structp p, png_const_charp message)
        {
            // A libpng error handler must not return, so the text is saved first and the jump then
            // leads back to the setjmp below.
            static_cast<PngReadResult*>(png_get_error_ptr(p))->error = message;
            png_longjmp(p, 1);
        },
        [](png_structp, png_const_charp) {});
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)) == 0)
    {
        // The I/O pointer is null because the callback takes its bytes from the current entry, so
        // Contains must have succeeded on this thread before.
        png_set_read_fn(png, nullptr, &Core::PackedArchives::PngReadCallback);
        // With 8 signature bytes declared as read, libpng does not check them itself. The "invalid
        // png signature" expected for fake.png therefore has to come from the callback.
        png_set_sig_bytes(png, 8);
        png_read_info(png, info);
        result.width = png_get_image_width(png, info);
        result.height = png_get_image_height(png, info);
        std::vector<png_byte> row(png_get_rowbytes(png, info));
        for (uint32_t y = 0; y < result.height; ++y)
            png_read_row(png, row.data(), nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}
} // namespace

TEST_F(PackedArchivesTest, PicturesAreReadFromTheEntryThroughThePngCallback)
{
    const std::string picture = PngBytes(3, 2);
    // The cut copy loses its end chunk and the last bytes of its pixel data.
    _dir.Write("a.tar", TarBuilder()
                            .Add("pic.png", picture)
                            .Add("fake.png", "GIF89a, not a PNG at all")
                            .Add("cut.png", picture.substr(0, picture.size() - 12 - 6))
                            .Bytes());
    Remount();
    struct Case
    {
        const char* name;
        const char* error;
        uint32_t width;
    };
    // The cut removes 18 bytes: the 12-byte end chunk (length, type and checksum) and 6 bytes
    // before it. The header is intact, so cut.png still reports width 3, whereas fake.png fails
    // before any header is read and stays at 0.
    for (const Case& c : {Case{"pic.png", "", 3}, Case{"fake.png", "invalid png signature", 0},
                          Case{"cut.png", "Read past the end of a packed texture", 3}})
    {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Core::PackedArchives::Instance().Contains(c.name));
        const PngReadResult result = ReadCurrentPng();
        EXPECT_EQ(c.error, result.error);
        EXPECT_EQ(c.width, result.width);
    }
    // The same entry read again starts from its signature once more.
    ASSERT_TRUE(Core::PackedArchives::Instance().Contains("pic.png"));
    EXPECT_EQ("", ReadCurrentPng().error);
}
