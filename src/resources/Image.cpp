/*
 * Converts decoded pixels between memory formats and pads pictures to power-of-two sizes. Both
 * operations build a new buffer and swap it in at the end, so a request that cannot be met leaves
 * the image as it was. Reduction to 16 bits either cuts each channel or spreads the rounding error
 * over neighbouring pixels, and both ways share the same packing step. Block-compressed images are
 * left alone throughout, since they have no separate pixels to work on.
 */
#include "render/Image.h"

#include "Core/math/MathUtils.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstring>

namespace Render
{
namespace
{
int Clamp255(int v)
{
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// Keeps the top four bits and repeats them below, so the reduced value still spans 0 to 255: 0xA7
// becomes 0xAA and 0xFF stays 0xFF. The five- and six-bit versions fill their low bits from the
// top in the same way.
int Replicate4(int v)
{
    return (v & 0xF0) | (v >> 4);
}

int Replicate5(int v)
{
    return (v & 0xF8) | (v >> 5);
}

int Replicate6(int v)
{
    return (v & 0xFC) | (v >> 6);
}

// The channels of one source pixel as B, G, R, A (alpha 255 for a three-byte source).
struct Bgra
{
    int b, g, r, a;
};

Bgra SourcePixel(const uint8_t* p, int bytesPerPixel)
{
    return Bgra{p[0], p[1], p[2], bytesPerPixel >= 4 ? p[3] : 255};
}

// Expects channels already within 0 to 255, as larger values would spill into the neighbouring
// fields. Opaque red gives 0xFF00 in 4444, 0xFC00 in 5551 and 0xF800 in 565.
uint16_t Pack(uint8_t target, const Bgra& c)
{
    switch (target)
    {
    case PIXEL_4444:
        return uint16_t((c.a >> 4) << 12 | (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4));
    case PIXEL_5551:
        return uint16_t((c.a >> 7) << 15 | (c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
    default:
        return uint16_t((c.r >> 3) << 11 | (c.g >> 2) << 5 | (c.b >> 3));
    }
}

Bgra Quantize(uint8_t target, const Bgra& c)
{
    Quantized q;
    if (target == PIXEL_4444)
        q = QuantizeTo4444(c.b, c.g, c.r, c.a);
    else if (target == PIXEL_5551)
        q = QuantizeTo5551(c.b, c.g, c.r, c.a);
    else
        q = QuantizeTo565(c.b, c.g, c.r, c.a);
    return Bgra{q.c1, q.c2, q.c3, q.alpha};
}

// Low byte first, whatever the byte order of the machine.
void PutWord(uint8_t* out, uint16_t word)
{
    out[0] = uint8_t(word);
    out[1] = uint8_t(word >> 8);
}

// 16-bit words by truncation of each channel.
void ConvertPlain(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int count, int bpp, uint8_t target)
{
    for (int i = 0; i < count; ++i)
        PutWord(&out[size_t(i) * 2], Pack(target, SourcePixel(&in[size_t(i) * bpp], bpp)));
}

// Floyd-Steinberg error diffusion in fixed point with 14 fractional bits, rows from row 0 up.
void ConvertDithered(const std::vector<uint8_t>& in, std::vector<uint8_t>& out, int width, int height, int bpp,
                     uint8_t target)
{
    constexpr int ONE = 1 << 14;
    // Two spare columns, one at each side, let the first and last pixel pass error sideways
    // without a bounds test. Column x is therefore stored at slot x + 1.
    const size_t entries = size_t(width + 2) * 4;
    std::vector<int32_t> current(entries, 0), next(entries, 0);
    for (int y = 0; y < height; ++y)
    {
        int32_t carry[4] = {0, 0, 0, 0};
        for (int x = 0; x < width; ++x)
        {
            const size_t index = size_t(y) * width + x;
            const Bgra source = SourcePixel(&in[index * bpp], bpp);
            const int values[4] = {source.r, source.g, source.b, source.a};
            int32_t totals[4];
            int shifted[4];
            for (int c = 0; c < 4; ++c)
            {
                // The pixel gathers the error handed on by its left neighbour and by the row
                // before. The sum may leave 0 to 255, so it is clamped before quantising, but the
                // unclamped total is used for the error.
                totals[c] = values[c] * ONE + carry[c] + current[size_t(x + 1) * 4 + c];
                shifted[c] = totals[c] >> 14;
            }
            // The working arrays run R, G, B, A while Bgra starts with blue, hence the crossed
            // indices.
            const Bgra q = Quantize(target, Bgra{Clamp255(shifted[2]), Clamp255(shifted[1]), Clamp255(shifted[0]),
                                                 Clamp255(shifted[3])});
            PutWord(&out[index * 2], Pack(target, q));
            const int levels[4] = {q.r, q.g, q.b, q.a};
            for (int c = 0; c < 4; ++c)
            {
                // Kept as the engine has always computed it: roughly twice the quantisation error.
                const int32_t err = totals[c] + values[c] * ONE - levels[c] * (ONE * 2);
                // The next row gets 3, 5 and 1 sixteenths, and the pixel to the right takes the
                // rest, about 7 sixteenths. Taking the rest by subtraction loses nothing to the
                // shift: an error of 20 gives e = 1, so 9 goes down and 11 goes right.
                const int32_t e = err >> 4;
                next[size_t(x) * 4 + c] += 3 * e;
                next[size_t(x + 1) * 4 + c] += 5 * e;
                next[size_t(x + 2) * 4 + c] += e;
                carry[c] = err - 9 * e;
            }
        }
        // The collected errors become the current row's input, and the other buffer must be zeroed
        // because the loop above adds to it.
        current.swap(next);
        std::fill(next.begin(), next.end(), 0);
    }
}
} // namespace

// The comparison is exact and case-sensitive. Null and unknown names give PIXEL_DEFAULT, which
// ConvertTo takes as a request to leave the image unchanged.
uint8_t PixelTypeFromString(const char* text)
{
    if (!text)
        return PIXEL_DEFAULT;
    static const struct
    {
        const char* name;
        uint8_t type;
    } names[] = {{"default", PIXEL_DEFAULT}, {"8888", PIXEL_8888},       {"888", PIXEL_888},
                 {"4444", PIXEL_4444},       {"565", PIXEL_565},         {"5551", PIXEL_5551},
                 {"gray", PIXEL_GRAY},       {"alpha", PIXEL_ALPHA},     {"gray-alpha", PIXEL_GRAY_ALPHA},
                 {"compressed", PIXEL_COMPRESSED}};
    for (const auto& entry : names)
        if (std::strcmp(text, entry.name) == 0)
            return entry.type;
    return PIXEL_DEFAULT;
}

Quantized QuantizeTo4444(int c1, int c2, int c3, int alpha)
{
    return Quantized{Replicate4(Clamp255(c1)), Replicate4(Clamp255(c2)), Replicate4(Clamp255(c3)),
                     Replicate4(Clamp255(alpha))};
}

// Alpha keeps a single bit, split at the middle: 127 becomes 0 and 128 becomes 255.
Quantized QuantizeTo5551(int c1, int c2, int c3, int alpha)
{
    return Quantized{Replicate5(Clamp255(c1)), Replicate5(Clamp255(c2)), Replicate5(Clamp255(c3)),
                     Clamp255(alpha) < 128 ? 0 : 255};
}

Quantized QuantizeTo565(int c1, int c2, int c3, int)
{
    return Quantized{Replicate5(Clamp255(c1)), Replicate6(Clamp255(c2)), Replicate5(Clamp255(c3)), 255};
}

Image::Image(const std::string& path)
{
    Read(path);
}

// Unsupported pairs of formats return before any field is changed. The size test comes first
// because the loops index by width and height, not by the buffer's length.
void Image::ConvertTo(uint8_t target, bool dither)
{
    if (compressedFormat != 0 || target == PIXEL_DEFAULT || target == pixelType || !pixels)
        return;
    const int count = int(width) * int(height);
    const int bpp = bytesPerPixel;
    if (pixels->size() < size_t(count) * bpp)
        return;
    const std::vector<uint8_t>& in = *pixels;
    auto out = boost::make_shared<std::vector<uint8_t>>();
    int outBpp = 0;
    // Runs one per-pixel function over the image and records the new pixel size, which is stored
    // in the image after the switch.
    auto each = [&](int size, auto convert) {
        outBpp = size;
        out->resize(size_t(count) * size);
        for (int i = 0; i < count; ++i)
            convert(&in[size_t(i) * bpp], &(*out)[size_t(i) * size]);
    };

    switch (target)
    {
    case PIXEL_8888:
        if (pixelType != PIXEL_888)
            return;
        each(4, [](const uint8_t* p, uint8_t* o) {
            o[0] = p[0], o[1] = p[1], o[2] = p[2], o[3] = 255;
        });
        break;
    case PIXEL_888:
        if (pixelType != PIXEL_8888)
            return;
        each(3, [](const uint8_t* p, uint8_t* o) { o[0] = p[0], o[1] = p[1], o[2] = p[2]; });
        break;
    case PIXEL_4444:
    case PIXEL_5551:
    case PIXEL_565:
        if (pixelType != PIXEL_8888 && pixelType != PIXEL_888)
            return;
        outBpp = 2;
        out->resize(size_t(count) * 2);
        if (dither)
            ConvertDithered(in, *out, width, height, bpp, target);
        else
            ConvertPlain(in, *out, count, bpp, target);
        break;
    case PIXEL_GRAY:
        // Grey and alpha images both hold one byte per pixel, so changing the label is enough and
        // the buffer stays.
        if (pixelType == PIXEL_ALPHA)
        {
            pixelType = PIXEL_GRAY;
            return;
        }
        if (pixelType != PIXEL_8888 && pixelType != PIXEL_888)
            return;
        // Grey is the first channel alone, not a weighted mix of the three.
        each(1, [](const uint8_t* p, uint8_t* o) { o[0] = p[0]; });
        break;
    case PIXEL_ALPHA:
        if (pixelType == PIXEL_GRAY)
        {
            pixelType = PIXEL_ALPHA;
            return;
        }
        if (pixelType == PIXEL_8888)
            each(1, [](const uint8_t* p, uint8_t* o) { o[0] = p[3]; });
        else if (pixelType == PIXEL_888)
            each(1, [](const uint8_t* p, uint8_t* o) { o[0] = p[0]; });
        else if (pixelType == PIXEL_GRAY_ALPHA)
            each(1, [](const uint8_t* p, uint8_t* o) { o[0] = p[1]; });
        else
            return;
        break;
    case PIXEL_GRAY_ALPHA:
        if (pixelType == PIXEL_8888)
            each(2, [](const uint8_t* p, uint8_t* o) { o[0] = p[0], o[1] = p[3]; });
        else if (pixelType == PIXEL_888 || pixelType == PIXEL_GRAY)
            each(2, [](const uint8_t* p, uint8_t* o) { o[0] = p[0], o[1] = 255; });
        else
            return;
        break;
    default:
        return;
    }
    // The reference to the old buffer must not be used past this point, as this assignment may
    // free it.
    pixels = out;
    bytesPerPixel = uint8_t(outBpp);
    pixelType = target;
}

// The picture keeps its place at row 0, column 0 and the added area is zero. At 4 bytes per pixel,
// 100 x 60 becomes 128 x 64: each row of 400 bytes moves to a 512-byte stride.
void Image::PadToPow2()
{
    if (compressedFormat != 0 || !pixels)
        return;
    const int newWidth = math::NextPowerOfTwo(width);
    const int newHeight = math::NextPowerOfTwo(height);
    if (newWidth == width && newHeight == height)
        return;
    const size_t rowBytes = size_t(width) * bytesPerPixel;
    const size_t newRowBytes = size_t(newWidth) * bytesPerPixel;
    auto padded = boost::make_shared<std::vector<uint8_t>>(newRowBytes * newHeight, 0);
    // Copies just the whole rows that the buffer really holds, so a short buffer leaves zero rows
    // instead of being read past its end. A row size of 0 copies nothing.
    const size_t rows = std::min<size_t>(height, rowBytes ? pixels->size() / rowBytes : 0);
    for (size_t r = 0; r < rows; ++r)
        std::memcpy(&(*padded)[r * newRowBytes], &(*pixels)[r * rowBytes], rowBytes);
    pixels = padded;
    width = uint16_t(newWidth);
    height = uint16_t(newHeight);
}

} // namespace Render
