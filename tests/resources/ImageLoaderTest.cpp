/*
 * Checks how picture files are found, described and decoded, with files made on the spot in a data
 * folder. Fixtures take rows top first with red before blue, while a decoded image holds the
 * bottom row first with blue before red, so most expected values look reversed. The file table in
 * GfxFileInfo is shared between tests and is filled from XML or by reading headers, so the fixture
 * empties it before and after each test. The last tests look at the log as much as at the image,
 * since a picture that fails to load is reported there and left empty.
 */
#include "resources/ImageLoader.h"

#include "Core/FileFixtures.h"
#include "resources/ImageFixtures.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <png.h>

using namespace Render;
using namespace ImageFixtures;

namespace
{
// The base class is set up first and torn down last, so the table is emptied while the data folder
// still stands.
class ImageFileTest : public FileFixtures::DataFolderTest
{
  protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        GfxFileInfo::Clear();
    }
    void TearDown() override
    {
        GfxFileInfo::Clear();
        DataFolderTest::TearDown();
    }
    void Write(const std::string& name, const std::string& bytes) { _dir.Write(name, bytes); }
    // Rows count as stored, so y 0 is the bottom of the picture. The result has bytesPerPixel
    // values, which makes a comparison fail on a wrong format too. Compressed images have 0 bytes
    // per pixel and cannot be read this way.
    std::vector<uint8_t> Pixel(const Image& image, int x, int y) const
    {
        const uint8_t* p = image.pixels.data() + (size_t(y) * image.width + x) * image.bytesPerPixel;
        return std::vector<uint8_t>(p, p + image.bytesPerPixel);
    }
};

// Two rows: top red opaque, green half transparent; bottom blue transparent, white opaque.
const std::vector<uint8_t> RGBA_2X2 = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 255, 255, 255, 255};

// JPEG is lossy, so its pixels are compared byte by byte within a tolerance. Different lengths
// never match, so a missing alpha byte is not overlooked.
bool Near(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int tolerance)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance)
            return false;
    return true;
}
} // namespace

// The name is given without an extension and pic.png is found for it. The third sample,
// transparent blue, is 0, 0, 255, 0 in the file and becomes the first stored pixel as 255, 0, 0,
// 0.
TEST_F(ImageFileTest, RgbaPngDecodesBottomRowFirstInBgraOrder)
{
    Write("pic.png", PngBytes(2, 2, PNG_COLOR_TYPE_RGBA, RGBA_2X2));
    Image image("pic");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ(2, image.width);
    EXPECT_EQ(2, image.height);
    EXPECT_EQ(PIXEL_8888, image.pixelType);
    EXPECT_EQ(4, image.bytesPerPixel);
    EXPECT_TRUE(image.hasAlpha);
    EXPECT_EQ("pic", image.sourcePath);
    // Row 0 is the bottom row of the picture.
    EXPECT_EQ((std::vector<uint8_t>{255, 0, 0, 0}), Pixel(image, 0, 0));
    EXPECT_EQ((std::vector<uint8_t>{255, 255, 255, 255}), Pixel(image, 1, 0));
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 255, 255}), Pixel(image, 0, 1));
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 128}), Pixel(image, 1, 1));
}

// ReadInfo and the full decode answer differently for the same file: the first reports alpha for
// the palette picture, the second gives three bytes a pixel because there is no tRNS data. Entry
// 10, 20, 30 comes out as 30, 20, 10.
TEST_F(ImageFileTest, PalettePngWithoutTransparencyReportsAlphaButDecodesToRgb)
{
    const std::vector<Rgba> palette = {{10, 20, 30, 255}, {200, 100, 50, 255}};
    Write("pal.png", PalettePngBytes(2, 1, palette, {0, 1}, {}));
    Image info;
    info.ReadInfo("pal");
    EXPECT_TRUE(info.hasAlpha);
    EXPECT_EQ(2, info.width);

    Image image("pal");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ(PIXEL_888, image.pixelType);
    EXPECT_EQ(3, image.bytesPerPixel);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10}), Pixel(image, 0, 0));
    EXPECT_EQ((std::vector<uint8_t>{50, 100, 200}), Pixel(image, 1, 0));
}

TEST_F(ImageFileTest, PalettePngWithTransparencyGainsAnAlphaChannel)
{
    const std::vector<Rgba> palette = {{10, 20, 30, 255}, {200, 100, 50, 255}};
    // The last list gives palette entry 0 an alpha of 0, and the first pixel uses that entry.
    Write("pal.png", PalettePngBytes(2, 1, palette, {0, 1}, {0, 255}));
    Image image("pal");
    EXPECT_EQ(PIXEL_8888, image.pixelType);
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 0}), Pixel(image, 0, 0));
}

TEST_F(ImageFileTest, GrayPngDecodesToOneByteGray)
{
    Write("g.png", PngBytes(1, 2, PNG_COLOR_TYPE_GRAY, {40, 220}));
    Image image("g.png");
    EXPECT_EQ(PIXEL_GRAY, image.pixelType);
    EXPECT_EQ(1, image.bytesPerPixel);
    EXPECT_FALSE(image.hasAlpha);
    // The file's second row, 220, is the bottom one and so comes first.
    EXPECT_EQ(220, Pixel(image, 0, 0)[0]);
    EXPECT_EQ(40, Pixel(image, 0, 1)[0]);
}

TEST_F(ImageFileTest, JpegDecodesBottomRowFirstWithoutAlpha)
{
    // Top half red, bottom half blue, in whole 8 x 8 blocks.
    std::vector<uint8_t> samples = Flat(16, 8, 3, {255, 0, 0});
    const std::vector<uint8_t> bottom = Flat(16, 8, 3, {0, 0, 255});
    samples.insert(samples.end(), bottom.begin(), bottom.end());
    Write("j.jpg", JpegBytes(16, 16, 3, samples));
    // The name says .png but only j.jpg exists: the extension asked for does not decide which file
    // is read.
    Image image("j.png");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ(PIXEL_888, image.pixelType);
    EXPECT_EQ(3, image.bytesPerPixel);
    EXPECT_FALSE(image.hasAlpha);
    // Row 2 lies in the blue bottom half and row 13 in the red top half. Both are inside blocks of
    // one colour, where compression changes the values little.
    EXPECT_TRUE(Near(Pixel(image, 3, 2), {255, 0, 0}, 8));
    EXPECT_TRUE(Near(Pixel(image, 3, 13), {0, 0, 255}, 8));
}

// The _pb file supplies the colour and the _pa file the alpha; together they beat the three bytes
// a pixel of a lone JPEG.
TEST_F(ImageFileTest, ColourAndAlphaJpegPairDecodesTo8888)
{
    Write("a_pb.jpg", JpegBytes(8, 16, 3, Flat(8, 16, 3, {0, 255, 0})));
    // Starts as the 8 opaque top rows; the resize keeps them and appends 64 zeros.
    std::vector<uint8_t> alpha(8 * 8, 255);
    alpha.resize(8 * 16, 0); // the bottom half is transparent
    Write("a_pa.jpg", JpegBytes(8, 16, 1, alpha));
    Image image("a.png");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ(PIXEL_8888, image.pixelType);
    EXPECT_TRUE(image.hasAlpha);
    // Row 2 is in the transparent half and row 13 in the opaque one. The green stays even where
    // alpha is 0.
    EXPECT_TRUE(Near(Pixel(image, 2, 2), {0, 255, 0, 0}, 8));
    EXPECT_TRUE(Near(Pixel(image, 2, 13), {0, 255, 0, 255}, 8));
}

TEST_F(ImageFileTest, GrayColourJpegWithAlphaDecodesToGrayAlpha)
{
    Write("g_pb.jpg", JpegBytes(8, 8, 1, Flat(8, 8, 1, {100})));
    Write("g_pa.jpg", JpegBytes(8, 8, 1, Flat(8, 8, 1, {200})));
    Image image("g");
    EXPECT_EQ(PIXEL_GRAY_ALPHA, image.pixelType);
    // Two bytes a pixel, gray and then alpha, since the colour file has a single component.
    EXPECT_TRUE(Near(Pixel(image, 0, 0), {100, 200}, 4));
}

// An alpha picture of another size is a warning, not a failure. The 8 x 8 alpha covers the corner
// at row 0 and column 0: pixel 2, 5 takes its value near 0, while 12, 12 lies outside and keeps
// 255.
TEST_F(ImageFileTest, SmallerAlphaJpegOnlyWritesWhereItOverlaps)
{
    Write("s_pb.jpg", JpegBytes(16, 16, 3, Flat(16, 16, 3, {0, 0, 0})));
    Write("s_pa.jpg", JpegBytes(8, 8, 1, Flat(8, 8, 1, {0})));
    TestSupport::LogCapture log;
    Image image("s");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_TRUE(log.Contains("does not match the size", Log::LEVEL_WARN));
    EXPECT_LE(Pixel(image, 2, 5)[3], 8);
    EXPECT_EQ(255, Pixel(image, 12, 12)[3]);
}

TEST_F(ImageFileTest, Dxt1DdsKeepsItsCompressedBlocks)
{
    // An 8 x 8 picture has four blocks of 8 bytes, 32 in all. Each block ends in its own number,
    // so a changed block order would be noticed.
    std::string blocks;
    for (int i = 0; i < 4; ++i)
        blocks += std::string("\x01\x02\x03\x04\x05\x06\x07", 7) + char(i);
    Write("d.dds", DdsBytes(8, 8, 32, 1, "DXT1", blocks));
    Image image("d.png");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ(FourCC('D', 'X', 'T', '1'), image.compressedFormat);
    EXPECT_EQ(32, image.compressedSize);
    // Compressed data has no size for a single pixel, so this is 0 and the length is in
    // compressedSize.
    EXPECT_EQ(0, image.bytesPerPixel);
    EXPECT_EQ(PIXEL_DEFAULT, image.pixelType);
    EXPECT_FALSE(image.hasAlpha);
    EXPECT_EQ(8, image.width);
    EXPECT_EQ(std::string(blocks), std::string(image.pixels.begin(), image.pixels.end()));

    // Compressed data is never converted or padded.
    image.ConvertTo(PIXEL_4444, false);
    EXPECT_EQ(32u, image.pixels.size());
}

TEST_F(ImageFileTest, PngInsidePackedArchiveIsDecoded)
{
    Write("data.tar",
          FileFixtures::TarBuilder().Add("gfx/Pic.png", PngBytes(2, 2, PNG_COLOR_TYPE_RGBA, RGBA_2X2)).Bytes());
    Remount();
    // The archive entry is gfx/Pic.png, so the lookup must also succeed when the case of the name
    // differs.
    Image image("gfx/pic");
    ASSERT_TRUE(image.HasPixels());
    EXPECT_EQ((std::vector<uint8_t>{0, 255, 0, 128}), Pixel(image, 1, 1));
}

// One set of files and the choice expected from it. An empty expectedAlpha means that no alpha
// file may be reported. In the table the kind is 4 for DDS, 2 for JPEG, 1 for PNG and 0 when
// nothing is found.
struct ResolveCase
{
    const char* name;
    std::vector<std::string> files;
    std::string expectedFile;
    std::string expectedAlpha;
    uint8_t expectedKind;
};

// The cases fix the order as .dds, _pb.jpg, _b.jpg, .jpg, _tb.jpg, .png, and the first file
// present wins. An alpha file is optional and goes with its own colour file: _pa with _pb, _ta
// with _tb.
TEST_F(ImageFileTest, VariantsResolveInTheFixedOrder)
{
    const ResolveCase cases[] = {
        {"dds before png", {"a.dds", "a.png"}, "a.dds", "", 4},
        {"dds before everything", {"a.dds", "a_pb.jpg", "a_b.jpg", "a.jpg", "a.png"}, "a.dds", "", 4},
        {"pair with alpha", {"a_pb.jpg", "a_pa.jpg", "a.png"}, "a_pb.jpg", "a_pa.jpg", 2},
        {"colour of a pair alone", {"a_pb.jpg"}, "a_pb.jpg", "", 2},
        {"_pb before _b", {"a_pb.jpg", "a_b.jpg"}, "a_pb.jpg", "", 2},
        {"_b before jpg", {"a_b.jpg", "a.jpg"}, "a_b.jpg", "", 2},
        {"jpg before _tb", {"a.jpg", "a_tb.jpg", "a_ta.jpg"}, "a.jpg", "", 2},
        {"_tb with alpha", {"a_tb.jpg", "a_ta.jpg", "a.png"}, "a_tb.jpg", "a_ta.jpg", 2},
        {"_tb before png", {"a_tb.jpg", "a.png"}, "a_tb.jpg", "", 2},
        {"png last", {"a.png"}, "a.png", "", 1},
        {"nothing", {"b.png"}, "a", "", 0},
    };
    for (const ResolveCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new folder for each case keeps the files of earlier cases out of the search.
        TestSupport::TempDir folder;
        // One byte of content is enough, because resolving looks at which files exist and does not
        // decode them.
        for (const std::string& file : c.files)
            folder.Write(file, "x");
        std::string name = folder.File("a.png");
        // The old value shows that the call clears alpha when there is no alpha file.
        std::string alpha = "stale";
        EXPECT_EQ(c.expectedKind, ResolveImageFile(name, alpha));
        // When nothing matches, the name still loses its extension: a.png becomes a.
        EXPECT_EQ(folder.File(c.expectedFile), name);
        EXPECT_EQ(c.expectedAlpha.empty() ? "" : folder.File(c.expectedAlpha), alpha);
    }
}

// Only the XML file is written, none of the pictures it lists, so each answer here has to come
// from the table.
TEST_F(ImageFileTest, GfxFileInfoDecidesWithoutProbingTheDisk)
{
    // The last image has no path and causes the warning checked below. The one before it names no
    // file kind, so it cannot be found later.
    Write("GfxFileInfo.xml", R"(<files>
  <image path="gfx/both" width="300" height="200" png="1" jpg="1"/>
  <image path="gfx/opaque" width="64" height="32" png="1" alphaChannel="1"/>
  <image path="gfx/pair" width="16" height="16" jpg_pb="1" jpg_pa="1"/>
  <image path="gfx/hd" width="16" height="16" ddsHD2x="1"/>
  <image path="gfx/none" width="1" height="1"/>
  <image width="5" height="5" png="1"/>
</files>)");
    TestSupport::LogCapture log;
    GfxFileInfo::Load();
    EXPECT_TRUE(log.Contains("without path, width or height", Log::LEVEL_WARN));

    std::string name = "gfx/both.png", alpha;
    // Both kinds are listed for this picture, and JPEG goes before PNG just as it does on disk.
    EXPECT_EQ(GfxFileInfo::KIND_JPEG, ResolveImageFile(name, alpha));
    EXPECT_EQ("gfx/both.jpg", name);

    name = "gfx/pair";
    EXPECT_EQ(GfxFileInfo::KIND_JPEG, ResolveImageFile(name, alpha));
    EXPECT_EQ("gfx/pair_pb.jpg", name);
    EXPECT_EQ("gfx/pair_pa.jpg", alpha);

    // The ddsHD2x attribute makes an entry under the path with HD@2x added.
    ASSERT_TRUE(GfxFileInfo::Find("gfx/hdHD@2x", GfxFileInfo::KIND_DDS));
    EXPECT_FALSE(GfxFileInfo::Find("gfx/none", GfxFileInfo::KIND_NONE));

    // alphaChannel="1" gives a picture without alpha, while leaving the attribute out gives one
    // with alpha.
    Image opaque;
    opaque.ReadInfo("gfx/opaque");
    EXPECT_EQ(64, opaque.width);
    EXPECT_EQ(32, opaque.height);
    EXPECT_FALSE(opaque.hasAlpha);
    Image both;
    both.ReadInfo("gfx/both");
    EXPECT_EQ(300, both.width);
    EXPECT_TRUE(both.hasAlpha);
}

// Without a table entry ReadInfo takes the size from the file's header and decodes no pixels. It
// then enters the file in the table, so that a later lookup finds it there.
TEST_F(ImageFileTest, ReadInfoFromHeadersRemembersTheFile)
{
    Write("p.png", PngBytes(3, 5, PNG_COLOR_TYPE_RGB, Flat(3, 5, 3, {1, 2, 3})));
    Write("q_pb.jpg", JpegBytes(8, 4, 3, Flat(8, 4, 3, {1, 2, 3})));
    Write("q_pa.jpg", JpegBytes(8, 4, 1, Flat(8, 4, 1, {9})));
    Image png;
    png.ReadInfo("p");
    EXPECT_EQ(3, png.width);
    EXPECT_EQ(5, png.height);
    EXPECT_FALSE(png.hasAlpha);
    EXPECT_FALSE(png.HasPixels());
    EXPECT_TRUE(GfxFileInfo::Find("p.png", GfxFileInfo::KIND_PNG));

    Image jpeg;
    jpeg.ReadInfo("q");
    EXPECT_EQ(8, jpeg.width);
    EXPECT_TRUE(jpeg.hasAlpha);
    // The alpha half of the pair gets an entry of its own.
    EXPECT_TRUE(GfxFileInfo::Find("q_pa.jpg", GfxFileInfo::KIND_JPEG));
}

// Loading names the picture without its extension and ReadInfo adds .* to it, so the two messages
// differ and each is logged once.
TEST_F(ImageFileTest, MissingImagesAreLoggedAndLeaveTheImageEmpty)
{
    TestSupport::LogCapture log;
    Image image("gfx/missing.png");
    EXPECT_FALSE(image.HasPixels());
    EXPECT_EQ(0, image.width);
    Image info;
    info.ReadInfo("gfx/missing");
    // The lines are the messages as they stand, nothing added.
    const std::vector<std::pair<int, std::string>> expected = {
        {Log::LEVEL_ERROR, "Image file gfx/missing not found"}, {Log::LEVEL_ERROR, "Image file gfx/missing.* not found"}};
    EXPECT_EQ(expected, log.Lines()) << log.All();
    // Asked for again (a font's texture every frame), the same missing picture is told once.
    TestSupport::LogCapture again;
    for (int frame = 0; frame < 3; ++frame)
    {
        Image(std::string("gfx/missing.png"));
        Image more;
        more.ReadInfo("gfx/missing");
    }
    EXPECT_FALSE(again.Contains("gfx/missing")) << again.All();
}

// Each damaged file must give exactly one error line with its name and leave the image as if
// nothing had been read, with width 0 as well as no pixels.
TEST_F(ImageFileTest, DamagedFilesGiveOneLogLineAndNoPixels)
{
    const std::string png = PngBytes(16, 16, PNG_COLOR_TYPE_RGBA, Flat(16, 16, 4, {1, 2, 3, 4}));
    // Half of the file still has a valid signature, so this one fails in decoding, while
    // notpng.png is refused at the signature.
    Write("truncated.png", png.substr(0, png.size() / 2));
    Write("notpng.png", "GIF89a and then some bytes");

    std::string jpeg = JpegBytes(16, 16, 3, Flat(16, 16, 3, {9, 9, 9}));
    // FF C0 starts the baseline frame header. Two length bytes follow the marker, which puts the
    // sample precision at offset 4.
    const size_t sof = jpeg.find("\xFF\xC0");
    ASSERT_NE(std::string::npos, sof);
    jpeg[sof + 4] = 7; // a sample precision libjpeg cannot decode
    Write("corrupt.jpg", jpeg);
    Write("junk.jpg", "this is not a jpeg at all");

    // The header promises a 256 x 256 DXT1 picture; 64 bytes follow.
    Write("lying.dds", DdsBytes(256, 256, 32768, 1, "DXT1", std::string(64, '\x55')));
    // Only the magic word, far less than the 128 bytes of a header.
    Write("short.dds", "DDS ");
    // The header and the length suit a 4 x 4 picture, so it is the unknown four-character code
    // that gets the file refused.
    Write("odd.dds", DdsBytes(4, 4, 8, 1, "ABCD", std::string(8, '\0')));

    const struct
    {
        const char* name;
        const char* message;
    } cases[] = {
        {"truncated", "Error while decoding PNG file truncated.png"},
        {"notpng", "Error while checking signature: notpng.png"},
        {"corrupt", "Error while decoding JPEG file corrupt.jpg"},
        {"junk", "Error while decoding JPEG file junk.jpg"},
        {"lying", "DDS file lying.dds: the data is shorter than its header says"},
        {"short", "Not a DDS file: short.dds"},
        {"odd", "DDS file odd.dds: unsupported pixel format"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that the count of one belongs to this file alone.
        TestSupport::LogCapture log;
        Image image(c.name);
        EXPECT_FALSE(image.HasPixels());
        EXPECT_EQ(0, image.width);
        EXPECT_EQ(1u, log.Count(c.message, Log::LEVEL_ERROR)) << log.All();
    }
}
