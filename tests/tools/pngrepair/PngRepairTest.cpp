/*
 * Checks a PNG repair that gives fully transparent pixels the alpha-weighted average colour of
 * their visible neighbours and stores the picture as 8-bit RGBA. The file tests put an input into
 * a fresh temporary folder, run RepairImage or WritePng on it, and compare the stored rows, the
 * raw bytes or the error text. One table of small cases drives both the output test and the
 * second-run test, while a plain reference fill judges FillTransparentPixels on random images.
 * Several failure tests also check that the old file survives and no other file appears beside it.
 * MemoryBudget is tested alone and as a limit handed to RepairImage.
 */
#include "PngRepair.h"

#include "PngTestFiles.h"
#include "support/HostileFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace
{
typedef std::vector<uint8_t> Bytes;

// The rule written out plainly: two buffers, the eight neighbours gathered one by one.
PngImage ReferenceFill(const PngImage& source)
{
    // Starting from a copy keeps visible pixels, transparent pixels without a visible neighbour
    // and every alpha value as they were; the loop below writes only colour bytes.
    PngImage result = source;
    for (uint32_t y = 0; y < source.height; ++y)
    {
        for (uint32_t x = 0; x < source.width; ++x)
        {
            if (source.Pixel(x, y)[3] != 0)
            {
                continue;
            }
            // The largest possible sum is 8 neighbours x 255 x 255 = 520 200, far inside 32 bits.
            uint32_t sum[3] = {0, 0, 0};
            uint32_t alpha = 0;
            for (int dy = -1; dy <= 1; ++dy)
            {
                for (int dx = -1; dx <= 1; ++dx)
                {
                    // Signed arithmetic turns x = 0 with dx = -1 into -1, which the bounds test
                    // rejects, instead of wrapping around.
                    const long nx = long(x) + dx;
                    const long ny = long(y) + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= long(source.width) ||
                        ny >= long(source.height))
                    {
                        continue;
                    }
                    const uint8_t* n = source.Pixel(uint32_t(nx), uint32_t(ny));
                    if (n[3] == 0)
                    {
                        continue;
                    }
                    for (int c = 0; c < 3; ++c)
                    {
                        sum[c] += uint32_t(n[3]) * n[c];
                    }
                    alpha += n[3];
                }
            }
            // Without a visible neighbour alpha is 0, so this test prevents a division by zero and
            // the stored colour stays. Otherwise the division rounds down: white at alpha 255
            // beside black at alpha 85 gives 65025 / 340 = 191.25, stored as 191.
            if (alpha > 0)
            {
                for (int c = 0; c < 3; ++c)
                {
                    result.Pixel(x, y)[c] = uint8_t(sum[c] / alpha);
                }
            }
        }
    }
    return result;
}

// One row of the table: the file to write, and the size and bytes expected after the repair. The
// name goes into SCOPED_TRACE, so a failed check tells which row it belongs to.
struct RepairCase
{
    const char* name;
    RawPng input;
    uint32_t width;
    uint32_t height;
    Bytes expected; // RGBA, top-down, as written back
};

// The rows are packed as PNG stores them, so at 4 bits one byte holds two pixels, the left one in
// the high half: 0xF3 is 15, then 3.
RawPng Grey(uint32_t width, uint32_t height, int bitDepth, const Bytes& rows)
{
    RawPng png;
    png.width = width;
    png.height = height;
    png.bitDepth = bitDepth;
    png.colourType = 0;
    png.rows = rows;
    return png;
}

// The bit depth stays at RawPng's default of 8, so each index takes a whole byte. An empty alphas
// vector means that no tRNS chunk is written.
RawPng Palette(uint32_t width, uint32_t height, const Bytes& indices, const Bytes& palette, const Bytes& alphas)
{
    RawPng png;
    png.width = width;
    png.height = height;
    png.colourType = 3;
    png.rows = indices;
    png.palette = palette;
    png.transparency = alphas;
    return png;
}

// PNG stores 16-bit samples with the high byte first, so 0x8001 becomes 0x80, 0x01 whatever the
// byte order of the machine. The colour type stays at the default of 6.
RawPng Rgba16(uint32_t width, uint32_t height, const std::vector<uint16_t>& samples)
{
    RawPng png;
    png.width = width;
    png.height = height;
    png.bitDepth = 16;
    for (uint16_t sample : samples)
    {
        png.rows.push_back(uint8_t(sample >> 8));
        png.rows.push_back(uint8_t(sample & 0xFF));
    }
    return png;
}

std::vector<RepairCase> RepairCases()
{
    // Expected colours are weighted by alpha and rounded down. In the 3 x 3 case the centre sees
    // red at alpha 255 and blue at alpha 1: red is 65025 / 256 = 254, blue 255 / 256 = 0. In the
    // filled palette case red is (255 x 10 + 51 x 200) / 306 = 41, and green and blue reach the
    // same sum. Four-bit grey 3 expands to 3 x 17 = 51. Of the 16-bit sample 0x8001 the high byte
    // 128 remains, and its transparent neighbour gets 128 x 255 / 340 = 96.
    return {
        {"TransparentBetweenWhite255AndBlack85Gets191",
         Rgba8(3, 1, {255, 255, 255, 255, 7, 7, 7, 0, 0, 0, 0, 85}),
         3,
         1,
         {255, 255, 255, 255, 191, 191, 191, 0, 0, 0, 0, 85}},
        {"CornerWithOneVisibleNeighbourTakesItsColour",
         Rgba8(2, 2, {1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 20, 30, 77}),
         2,
         2,
         {10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 77}},
        {"PixelTwoStepsAwayKeepsItsColour",
         Rgba8(4, 1, {200, 100, 50, 255, 0, 0, 0, 0, 9, 8, 7, 0, 6, 5, 4, 0}),
         4,
         1,
         {200, 100, 50, 255, 200, 100, 50, 0, 9, 8, 7, 0, 6, 5, 4, 0}},
        {"OnePixelWideColumnUsesOnlyNeighboursInside",
         Rgba8(1, 3, {0, 0, 0, 0, 40, 80, 120, 3, 0, 0, 0, 0}),
         1,
         3,
         {40, 80, 120, 0, 40, 80, 120, 3, 40, 80, 120, 0}},
        {"AllEightNeighboursWeighByAlpha",
         Rgba8(3, 3, {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0,   0, //
                      0,   0, 0, 0,   0, 0, 0, 0, 0, 0, 0,   0, //
                      0,   0, 0, 0,   0, 0, 0, 0, 0, 0, 255, 1}),
         3,
         3,
         {255, 0, 0, 255, 255, 0, 0,   0, 0, 0, 0,   0, //
          255, 0, 0, 0,   254, 0, 0,   0, 0, 0, 255, 0, //
          0,   0, 0, 0,   0,   0, 255, 0, 0, 0, 255, 1}},
        {"GreyWithoutAlphaBecomesOpaqueRgba",
         Grey(3, 1, 8, {0, 128, 255}),
         3,
         1,
         {0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}},
        {"FourBitGreyIsExpanded", Grey(2, 1, 4, {0xF3}), 2, 1, {255, 255, 255, 255, 51, 51, 51, 255}},
        {"PaletteWithoutTransparencyBecomesOpaqueRgba",
         Palette(2, 1, {1, 0}, {10, 20, 30, 200, 150, 100}, {}),
         2,
         1,
         {200, 150, 100, 255, 10, 20, 30, 255}},
        {"PaletteTransparencyBecomesAlphaAndIsFilled",
         Palette(3, 1, {0, 1, 2}, {10, 20, 30, 99, 99, 99, 200, 150, 100}, {255, 0, 51}),
         3,
         1,
         {10, 20, 30, 255, 41, 41, 41, 0, 200, 150, 100, 51}},
        {"SixteenBitKeepsHighBytes",
         Rgba16(3, 1, {0xFFFF, 0x8001, 0x0102, 0xFFFF, 0x1234, 0x1234, 0x1234, 0x0000, 0x0000, 0x0000, 0x0000, 0x55AA}),
         3,
         1,
         {255, 128, 1, 255, 191, 96, 0, 0, 0, 0, 0, 85}},
    };
}

// Returns the file undecoded, so a comparison also notices a change in chunks or compression that
// equal pixels would hide.
Bytes FileBytes(const TestSupport::TempDir& dir, const std::string& name)
{
    const std::string text = dir.Read(name);
    return Bytes(text.begin(), text.end());
}
} // namespace

// Input and output are the same path, so each case also replaces the file it has just read.
// ReadRawPng converts nothing, so depth 8 and colour type 6 are what the file really stores,
// whatever form the input had.
TEST(RepairImageTest, WritesBackEightBitRgbaWithTheFilledColours)
{
    for (const RepairCase& c : RepairCases())
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string path = dir.File("image.png");
        WriteRawPng(path, c.input);

        std::string error;
        ASSERT_TRUE(RepairImage(path, path, error)) << error;

        const RawPng written = ReadRawPng(path);
        EXPECT_EQ(c.width, written.width);
        EXPECT_EQ(c.height, written.height);
        EXPECT_EQ(8, written.bitDepth);
        EXPECT_EQ(6, written.colourType);
        EXPECT_EQ(c.expected, written.rows);
    }
}

// A filled pixel keeps alpha 0 and so gives no colour to others in the next run; otherwise colours
// would creep one pixel further each time. Comparing whole files also requires the same picture to
// be encoded to the same bytes.
TEST(RepairImageTest, SecondRunChangesNothing)
{
    for (const RepairCase& c : RepairCases())
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string path = dir.File("image.png");
        WriteRawPng(path, c.input);
        std::string error;
        ASSERT_TRUE(RepairImage(path, path, error)) << error;
        const Bytes once = FileBytes(dir, "image.png");
        ASSERT_TRUE(RepairImage(path, path, error)) << error;
        EXPECT_EQ(once, FileBytes(dir, "image.png"));
    }
}

TEST(RepairImageTest, FileGammaIsConvertedAndNotWrittenBack)
{
    TestSupport::TempDir dir;
    const std::string path = dir.File("gamma.png");
    RawPng input = Rgba8(1, 1, {128, 128, 128, 255});
    // A file gamma of 1.0 marks the samples as linear, so the repair has to brighten them. The
    // gamma chunk must then be gone, or a viewer would apply the correction a second time.
    input.hasGamma = true;
    input.gamma = 1.0;
    WriteRawPng(path, input);
    std::string error;
    ASSERT_TRUE(RepairImage(path, path, error)) << error;
    const RawPng written = ReadRawPng(path);
    EXPECT_FALSE(written.hasGamma);
    // Linear 128/255 shown at gamma 2.2: 255 * (128/255)^(1/2.2).
    EXPECT_NEAR(186, written.rows[0], 1);
    // Alpha is linear coverage in PNG, so gamma must leave it alone.
    EXPECT_EQ(255, written.rows[3]);
}

TEST(FillTransparentPixelsTest, MatchesThePlainRuleOnSeededImages)
{
    struct Size
    {
        uint32_t width, height;
    };
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {37, 23}, {64, 64}, {257, 3}};
    // The C++ standard fixes the output of mt19937, so this seed gives the same images everywhere.
    // Plain remainders keep it so; the results of the standard distributions differ between
    // libraries.
    std::mt19937 random(20240611);
    for (const Size& size : sizes)
    {
        for (int density : {2, 10, 50})
        {
            SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height) + ", " +
                         std::to_string(density) + "% visible");
            PngImage image;
            image.width = size.width;
            image.height = size.height;
            image.pixels.resize(size_t(size.width) * size.height * 4);
            for (size_t i = 0; i < image.pixels.size(); i += 4)
            {
                for (int c = 0; c < 3; ++c)
                {
                    image.pixels[i + c] = uint8_t(random());
                }
                // The first draw decides visibility, and only a visible pixel takes a second one
                // for an alpha of 1 to 255, never 0 by accident. Transparent pixels keep their
                // random colours, which would spoil the result if the fill counted them.
                image.pixels[i + 3] = int(random() % 100) < density ? uint8_t(1 + random() % 255) : 0;
            }
            // The reference must be computed first, because FillTransparentPixels changes the
            // image in place.
            const PngImage expected = ReferenceFill(image);
            FillTransparentPixels(image);
            EXPECT_EQ(expected.pixels, image.pixels);
        }
    }
}

TEST(RepairImageTest, UndecodableFilesAreLeftByteIdentical)
{
    const std::string valid = EncodeRawPng(Rgba8(2, 2, {1, 2, 3, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    std::string badChecksum = valid;
    // The checksum starts after 8 signature, 4 length, 4 type and 13 data bytes, at offset 29.
    // Flipping one bit there leaves the header fields themselves valid.
    badChecksum[29] ^= 0x40; // inside the IHDR checksum
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"Empty", "", "not a PNG file"},
        {"TextFile", "this is not an image at all", "not a PNG file"},
        {"Truncated", valid.substr(0, valid.size() / 2), ""},
        {"SignatureOnly", valid.substr(0, 8), ""},
        {"BadHeaderChecksum", badChecksum, "CRC"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TestSupport::TempDir dir;
        const std::string path = dir.Write("broken.png", c.bytes);
        std::string error;
        EXPECT_FALSE(RepairImage(path, path, error));
        EXPECT_FALSE(error.empty());
        EXPECT_NE(std::string::npos, error.find(c.reason)) << error;
        EXPECT_EQ(c.bytes, dir.Read("broken.png"));
        // The empty braces become a default-constructed directory_iterator, the end marker, so the
        // distance counts the entries. A count of 1 means that no temporary file stayed behind.
        EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
    }
}

TEST(RepairImageTest, HeaderBeyondMemoryIsRefusedBeforeAllocating)
{
    // A valid IHDR of 1 000 000 x 1 000 000 pixels (libpng's own limit) with no image data.
    std::string bytes = EncodeRawPng(Rgba8(1, 1, {0, 0, 0, 0}));
    png_uint_32 side = 1000000;
    std::string ihdr = "IHDR";
    for (int i = 0; i < 2; ++i)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
        {
            ihdr += char((side >> shift) & 0xFF);
        }
    }
    // The explicit length of 5 is needed because the literal contains zero bytes; without it the
    // string would end after the first two.
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    // The checksum covers the chunk type and data but not the length, so it is taken over exactly
    // these 17 bytes. A wrong one would get the file refused for its CRC before its size mattered.
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(ihdr.data()), uInt(ihdr.size()));
    // The first 12 bytes are the signature and the IHDR length, which stays right because the new
    // header data is again 13 bytes long.
    std::string forged = bytes.substr(0, 12) + ihdr;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        forged += char((crc >> shift) & 0xFF);
    }
    // The old header chunk ends at 8 + 4 + 4 + 13 + 4 = 33, so the remaining chunks follow from
    // there.
    forged += bytes.substr(33);

    TestSupport::TempDir dir;
    const std::string path = dir.Write("huge.png", forged);
    std::string error;
    EXPECT_FALSE(RepairImage(path, path, error));
    EXPECT_NE(std::string::npos, error.find("does not fit in memory")) << error;
    EXPECT_EQ(forged, dir.Read("huge.png"));
}

TEST(RepairImageTest, ImageAboveSixteenMebibytesIsRepaired)
{
    // 4097 x 1025 pixels: more than the 4 194 304 a 16 MiB buffer holds.
    const uint32_t width = 4097, height = 1025;
    Bytes rgba(size_t(width) * height * 4, 0);
    auto at = [&](uint32_t x, uint32_t y) { return rgba.data() + (size_t(y) * width + x) * 4; };
    const uint8_t visible[4] = {90, 60, 30, 200};
    // Counted from 0, this last pixel is number 4 199 424 and its diagonal neighbour number 4 195
    // 326. Both lie past the 16 MiB mark, so a fill that ended there would fail the checks below.
    std::copy(visible, visible + 4, at(width - 1, height - 1));
    std::copy(visible, visible + 4, at(0, 0));

    TestSupport::TempDir dir;
    const std::string path = dir.File("large.png");
    WriteRawPng(path, Rgba8(width, height, rgba));
    std::string error;
    ASSERT_TRUE(RepairImage(path, path, error)) << error;

    const RawPng written = ReadRawPng(path);
    ASSERT_EQ(rgba.size(), written.rows.size());
    auto pixel = [&](uint32_t x, uint32_t y)
    {
        const uint8_t* p = written.rows.data() + (size_t(y) * width + x) * 4;
        return Bytes(p, p + 4);
    };
    // With a single visible neighbour the average is that neighbour's own colour. Pixel (2, 2)
    // touches only pixels of alpha 0 and stays black.
    EXPECT_EQ(Bytes({90, 60, 30, 0}), pixel(width - 2, height - 2));
    EXPECT_EQ(Bytes({90, 60, 30, 0}), pixel(1, 1));
    EXPECT_EQ(Bytes({0, 0, 0, 0}), pixel(2, 2));
    EXPECT_EQ(Bytes({90, 60, 30, 200}), pixel(width - 1, height - 1));
}

TEST(WritePngTest, ReplacesTheFileWholeAndKeepsItsMode)
{
    TestSupport::TempDir dir;
    const std::string path = dir.Write("image.png", "old content");
    // Setting the mode explicitly makes the test independent of the umask under which the file was
    // created.
    ASSERT_EQ(0, chmod(path.c_str(), 0640));
    PngImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = {1, 2, 3, 4};
    std::string error;
    ASSERT_TRUE(WritePng(path, image, error)) << error;
    EXPECT_EQ(Bytes({1, 2, 3, 4}), ReadRawPng(path).rows);
    struct stat info;
    ASSERT_EQ(0, stat(path.c_str(), &info));
    // The mask removes the file type bits, which st_mode holds together with the permissions.
    EXPECT_EQ(0640u, info.st_mode & 07777);
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));
}

TEST(WritePngTest, FailedReplaceLeavesTheOldEntryAndNoTemporaryFile)
{
    TestSupport::TempDir dir;
    // A folder where the file should be: the rename fails after the data was written.
    std::filesystem::create_directories(dir.File("image.png/inside"));
    PngImage image;
    image.width = 1;
    image.height = 1;
    image.pixels = {1, 2, 3, 4};
    std::string error;
    EXPECT_FALSE(WritePng(dir.File("image.png"), image, error));
    EXPECT_NE(std::string::npos, error.find("cannot replace file")) << error;
    EXPECT_TRUE(std::filesystem::is_directory(dir.File("image.png/inside")));
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.Path()), {}));

    // Here the parent folder does not exist, so writing fails a stage earlier, before there is
    // anything to rename.
    EXPECT_FALSE(WritePng(dir.File("missing/image.png"), image, error));
    EXPECT_NE(std::string::npos, error.find("cannot create temporary file")) << error;
}

TEST(MemoryBudgetTest, RefusesMoreThanTheWholeAndMakesTheRestWait)
{
    MemoryBudget budget(100);
    EXPECT_FALSE(budget.Acquire(101)) << "no wait could ever free 101 of 100";
    ASSERT_TRUE(budget.Acquire(60));
    bool second = false;
    // If this thread asks before the release below, 60 + 60 exceeds 100 and it has to wait; if it
    // asks later, it gets its share at once. Both orders must pass.
    std::thread other(
        [&]
        {
            second = budget.Acquire(60);
            budget.Release(60);
        });
    // The release has to come before the join, since the other thread may be waiting for this
    // share.
    budget.Release(60);
    other.join();
    EXPECT_TRUE(second);
    EXPECT_EQ(60u, budget.Peak()) << "both shares were held at once";
}

// With a budget, the repair holds what the image needs while it works; an image that needs more than
// the whole budget is left byte for byte as it was, and the reason says how much it would take.
TEST(RepairImageTest, AnImageThatNeedsMoreThanTheBudgetIsLeftUnchanged)
{
    TestSupport::TempDir dir;
    const RawPng edge = Rgba8(3, 1, {255, 255, 255, 255, 7, 7, 7, 0, 0, 0, 0, 85});
    const std::string small = dir.File("small.png");
    WriteRawPng(small, edge);
    const uint32_t side = 700;
    const std::string large = dir.File("large.png");
    WriteRawPng(large, Rgba8(side, side, Bytes(size_t(side) * side * 4, 0)));
    const std::string before = dir.Read("large.png");

    // The budget is exactly what the small image needs, so that image just fits. The 700 x 700 one
    // takes at least 700 x 700 x 5 = 2 450 000 bytes for pixels and mask.
    MemoryBudget budget(RepairMemoryNeed(3, 1));
    std::string error;
    EXPECT_FALSE(RepairImage(large, large, error, &budget));
    EXPECT_NE(std::string::npos, error.find("a 700 x 700 image needs 3 MiB to repair, more than the 1 MiB")) << error;
    EXPECT_EQ(before, dir.Read("large.png"));

    ASSERT_TRUE(RepairImage(small, small, error, &budget)) << error;
    EXPECT_EQ(Bytes({255, 255, 255, 255, 191, 191, 191, 0, 0, 0, 0, 85}), ReadRawPng(small).rows);
    EXPECT_EQ(RepairMemoryNeed(3, 1), budget.Peak());
    // Taking the whole capacity succeeds only when nothing else is held; a share still out would
    // keep this call waiting.
    EXPECT_TRUE(budget.Acquire(budget.Capacity())) << "the repair gave its share back";
}

TEST(RepairImageTest, ANeedIsAtLeastThePixelsAndTheMaskAndNeverOverflows)
{
    // Five bytes per pixel are four of RGBA and one of mask. The product is 8 000 000 000, too
    // large for 32 bits, hence the size_t. The next check allows less than 8 MiB on top.
    EXPECT_GE(RepairMemoryNeed(40000, 40000), size_t(40000) * 40000 * 5);
    EXPECT_LT(RepairMemoryNeed(40000, 40000), size_t(40000) * 40000 * 5 + (size_t(8) << 20));
    // The true need exceeds 64 bits, so the result must stick at SIZE_MAX; a wrapped value could
    // look small enough for a budget.
    EXPECT_EQ(SIZE_MAX, RepairMemoryNeed(0xFFFFFFFFu, 0xFFFFFFFFu));
    EXPECT_GT(DefaultMemoryBudget(15), 0u);
}

// A FIFO or a device where a PNG is expected is refused without blocking in the open.
TEST(RepairImageTest, AFileThatIsNoRegularFileIsRefusedAtOnce)
{
    for (const TestSupport::HostileCase& hostile : TestSupport::HostileCases())
    {
        SCOPED_TRACE(hostile.name);
        TestSupport::TempDir dir;
        const std::string path = dir.File("fish.png");
        TestSupport::MakeHostile(path, hostile.kind);
        std::string error;
        EXPECT_FALSE(RepairImage(path, path, error));
        EXPECT_EQ("not a regular file", error);
    }
}
