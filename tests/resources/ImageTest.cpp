/*
 * Checks pixel format names, channel quantizing, in-place conversion between formats, and padding
 * to powers of two. The tests build small images from literal bytes, change them through the
 * image's own methods and compare the resulting bytes, or the 16-bit words read from them, with
 * values worked out by hand. Larger dithered output is compared by checksum instead. An image is
 * altered by its conversion, so each case starts from a fresh one.
 */
#include "render/Image.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <numeric>

using namespace Render;

namespace
{
// The byte vector is taken by value and moved into a new shared buffer, so images built from the
// same source bytes never share pixels. Nothing checks that its length equals width * height *
// bpp; the caller must keep them in step.
Image MakeImage(int width, int height, uint8_t type, int bpp, std::vector<uint8_t> bytes)
{
    Image image;
    image.width = uint16_t(width);
    image.height = uint16_t(height);
    image.pixelType = type;
    image.bytesPerPixel = uint8_t(bpp);
    image.pixels = boost::make_shared<std::vector<uint8_t>>(std::move(bytes));
    return image;
}

// Joins byte pairs with the low byte first, whatever the host's byte order: bytes 0x21, 0xF3 give
// 0xF321. The test i + 1 < size ends the loop cleanly on an empty buffer and ignores an odd last
// byte.
std::vector<uint16_t> Words(const Image& image)
{
    std::vector<uint16_t> words;
    for (size_t i = 0; i + 1 < image.pixels->size(); i += 2)
        words.push_back(uint16_t((*image.pixels)[i] | (*image.pixels)[i + 1] << 8));
    return words;
}

// FNV-1a over the pixel bytes.
uint32_t Checksum(const Image& image)
{
    // Unsigned 32-bit arithmetic wraps by definition, so the result is the same on each platform.
    // It depends on byte order as well as byte values.
    uint32_t hash = 2166136261u;
    for (uint8_t b : *image.pixels)
        hash = (hash ^ b) * 16777619u;
    return hash;
}
} // namespace

// Names match whole and with case: "RGBA" and "Gray" are not known names and fall back to type 0,
// the same as "default". A null name gives 0 too.
TEST(PixelTypeTest, NamesMapExactly)
{
    const struct
    {
        const char* name;
        uint8_t type;
    } cases[] = {{"default", 0}, {"8888", 1}, {"888", 2},   {"4444", 3},       {"5551", 4},       {"565", 5},
                 {"gray", 6},    {"alpha", 7}, {"gray-alpha", 8}, {"compressed", 9}, {"RGBA", 0}, {"Gray", 0},
                 {"", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.type, PixelTypeFromString(c.name));
    }
    EXPECT_EQ(0, PixelTypeFromString(nullptr));
}

TEST(QuantizeTest, ChannelsReplicateTheirTopBits)
{
    // Four bits are kept and repeated: 0x2F keeps 2 and becomes 0x22. Input outside 0 to 255 is
    // clamped first, so -5 gives 0x00 and 300 gives 0xFF, which is what lets dithering pass in
    // values with an error added.
    const Quantized q4 = QuantizeTo4444(0x10, 0x2F, -5, 300);
    EXPECT_EQ(0x11, q4.c1);
    EXPECT_EQ(0x22, q4.c2);
    EXPECT_EQ(0x00, q4.c3);
    EXPECT_EQ(0xFF, q4.alpha);
    // Five bits widen as v << 3 | v >> 2: 0x18 keeps 3 and returns 0x18, while 0x07 keeps nothing.
    // The one alpha bit switches between 127 and 128.
    const Quantized q5 = QuantizeTo5551(0x18, 0xFF, 0x07, 127);
    EXPECT_EQ(0x18, q5.c1);
    EXPECT_EQ(0xFF, q5.c2);
    EXPECT_EQ(0x00, q5.c3);
    EXPECT_EQ(0, q5.alpha);
    EXPECT_EQ(255, QuantizeTo5551(0, 0, 0, 128).alpha);
    // The middle channel has six bits, so equal inputs part: 0x84 >> 2 is 33, and 33 << 2 | 33 >>
    // 4 is 0x86, while the five-bit channels return 0x84. With no alpha stored, the result is
    // opaque even for alpha 0.
    const Quantized q6 = QuantizeTo565(0x84, 0x84, 0x84, 0);
    EXPECT_EQ(0x84, q6.c1);
    EXPECT_EQ(0x86, q6.c2);
    EXPECT_EQ(255, q6.alpha);
}

TEST(ImageConvertTest, PlainConversionsTo16BitWords)
{
    // The first channel lands in the lowest bits and alpha in the highest: 0x10, 0x20, 0x30, 0xFF
    // become the digits 1, 2, 3, F read from the right.
    Image to4444 = MakeImage(1, 1, PIXEL_8888, 4, {0x10, 0x20, 0x30, 0xFF});
    to4444.ConvertTo(PIXEL_4444, false);
    EXPECT_EQ(PIXEL_4444, to4444.pixelType);
    EXPECT_EQ(2, to4444.bytesPerPixel);
    EXPECT_EQ(std::vector<uint16_t>{0xF321}, Words(to4444));

    // A source without alpha counts as opaque, hence the 0x8000 bit. The third channel, 0x80 >> 3
    // = 0x10, sits at bit 10.
    Image to5551 = MakeImage(1, 1, PIXEL_888, 3, {0xFF, 0x00, 0x80});
    to5551.ConvertTo(PIXEL_5551, false);
    EXPECT_EQ(std::vector<uint16_t>{0x8000 | 0x10 << 10 | 0x1F}, Words(to5551));

    Image to565 = MakeImage(1, 1, PIXEL_8888, 4, {0xFF, 0x80, 0x08, 0x00});
    to565.ConvertTo(PIXEL_565, false);
    EXPECT_EQ(std::vector<uint16_t>{0x01 << 11 | 0x20 << 5 | 0x1F}, Words(to565));
}

TEST(ImageConvertTest, DitherDiffusesTheErrorRightAndDown)
{
    // Value 12 truncates to level 0; the carried error lifts the next pixel to level 1.
    Image row = MakeImage(2, 1, PIXEL_8888, 4, {12, 12, 12, 255, 12, 12, 12, 255});
    row.ConvertTo(PIXEL_4444, true);
    EXPECT_EQ((std::vector<uint16_t>{0xF000, 0xF111}), Words(row));

    // The same two pixels stacked, so the error can only come from the row above.
    Image column = MakeImage(1, 2, PIXEL_8888, 4, {12, 12, 12, 255, 12, 12, 12, 255});
    column.ConvertTo(PIXEL_4444, true);
    EXPECT_EQ((std::vector<uint16_t>{0xF000, 0xF111}), Words(column));

    Image plain = MakeImage(2, 1, PIXEL_8888, 4, {12, 12, 12, 255, 12, 12, 12, 255});
    plain.ConvertTo(PIXEL_4444, false);
    EXPECT_EQ((std::vector<uint16_t>{0xF000, 0xF000}), Words(plain));
}

TEST(ImageConvertTest, DitheredGradientMatchesItsGoldenChecksum)
{
    const int width = 64, height = 16;
    // Channels run in different directions so that their errors differ. Alpha wraps in the last
    // column: x = 63, y = 4 gives 256, stored as 0.
    std::vector<uint8_t> bytes;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bytes.insert(bytes.end(), {uint8_t(x * 4), uint8_t(y * 16), uint8_t(255 - x * 4), uint8_t(x * 4 + y)});
    // The checksums pin the exact dithered bytes, so a change in rounding, error shares or pixel
    // order shows up here and needs new values.
    const struct
    {
        uint8_t type;
        uint32_t checksum;
    } cases[] = {{PIXEL_4444, 2009994047u}, {PIXEL_5551, 3159830750u}, {PIXEL_565, 4218123847u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        Image image = MakeImage(width, height, PIXEL_8888, 4, bytes);
        image.ConvertTo(c.type, true);
        ASSERT_EQ(size_t(width * height * 2), image.pixels->size());
        EXPECT_EQ(c.checksum, Checksum(image));
        // The plain conversion of the same gradient differs: the error really is diffused.
        Image plain = MakeImage(width, height, PIXEL_8888, 4, bytes);
        plain.ConvertTo(c.type, false);
        EXPECT_NE(Checksum(plain), Checksum(image));
    }
}

TEST(ImageConvertTest, ByteConversionsFollowTheTable)
{
    // Gray is the first channel, not an average: {1, 2, 3, 4} gives 1. Alpha comes from the
    // source's alpha if it has one, otherwise from the first channel; gray-alpha gets 255 when the
    // source has none. A pair with no rule leaves bytes and pixel size untouched. Dithering is
    // requested throughout and must not alter these results.
    const struct
    {
        const char* name;
        uint8_t from;
        int bpp;
        std::vector<uint8_t> in;
        uint8_t to;
        std::vector<uint8_t> out;
        int outBpp;
    } cases[] = {
        {"888 to 8888", PIXEL_888, 3, {1, 2, 3}, PIXEL_8888, {1, 2, 3, 255}, 4},
        {"8888 to 888", PIXEL_8888, 4, {1, 2, 3, 4}, PIXEL_888, {1, 2, 3}, 3},
        {"8888 to gray", PIXEL_8888, 4, {1, 2, 3, 4}, PIXEL_GRAY, {1}, 1},
        {"alpha relabelled gray", PIXEL_ALPHA, 1, {7}, PIXEL_GRAY, {7}, 1},
        {"8888 to alpha", PIXEL_8888, 4, {1, 2, 3, 4}, PIXEL_ALPHA, {4}, 1},
        {"888 to alpha", PIXEL_888, 3, {1, 2, 3}, PIXEL_ALPHA, {1}, 1},
        {"gray-alpha to alpha", PIXEL_GRAY_ALPHA, 2, {5, 6}, PIXEL_ALPHA, {6}, 1},
        {"gray relabelled alpha", PIXEL_GRAY, 1, {9}, PIXEL_ALPHA, {9}, 1},
        {"8888 to gray-alpha", PIXEL_8888, 4, {1, 2, 3, 4}, PIXEL_GRAY_ALPHA, {1, 4}, 2},
        {"888 to gray-alpha", PIXEL_888, 3, {1, 2, 3}, PIXEL_GRAY_ALPHA, {1, 255}, 2},
        {"gray to gray-alpha", PIXEL_GRAY, 1, {8}, PIXEL_GRAY_ALPHA, {8, 255}, 2},
        {"unlisted source stays", PIXEL_GRAY, 1, {8}, PIXEL_8888, {8}, 1},
        {"default target stays", PIXEL_8888, 4, {1, 2, 3, 4}, PIXEL_DEFAULT, {1, 2, 3, 4}, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Image image = MakeImage(1, 1, c.from, c.bpp, c.in);
        image.ConvertTo(c.to, true);
        EXPECT_EQ(c.out, *image.pixels);
        EXPECT_EQ(c.outBpp, image.bytesPerPixel);
    }
}

TEST(ImagePadTest, PaddingKeepsThePictureAtTheBottomLeft)
{
    std::vector<uint8_t> bytes(300 * 200 * 3);
    // The values count up and wrap at 256, so a byte copied from the wrong offset is very likely
    // to differ.
    std::iota(bytes.begin(), bytes.end(), 0);
    Image image = MakeImage(300, 200, PIXEL_888, 3, bytes);
    image.PadToPow2();
    EXPECT_EQ(512, image.width);
    EXPECT_EQ(256, image.height);
    ASSERT_EQ(size_t(512 * 256 * 3), image.pixels->size());
    const auto& p = *image.pixels;
    // A source row is 300 * 3 = 900 bytes and a padded row 512 * 3 = 1536, so rows must be copied
    // one by one. Byte 900 being 0 shows this: the source's second row starts with 900 mod 256 =
    // 132. Row 200 is the first one wholly of padding.
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.begin() + 900, p.begin()));
    EXPECT_EQ(bytes[199 * 900 + 5], p[199 * 1536 + 5]);
    EXPECT_EQ(0, p[900]);
    EXPECT_EQ(0, p[1535]);
    EXPECT_EQ(0, p[200 * 1536]);
    EXPECT_EQ(0, p.back());
}
