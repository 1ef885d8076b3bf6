/*
 * Turns drawn pixels and text into files on disk. The drawing helpers blend into a Picture, the
 * encoders turn it into PNG or JPEG bytes in memory, and Output puts the bytes under its root
 * folder and keeps the list and total size of what was written. Failures in file access and in PNG
 * encoding surface as std::runtime_error, so a caller needs no return codes. The noise and colour
 * helpers keep no state: equal arguments give equal results.
 */
#include "ContentKit.h"

#include <algorithm>
#include <jpeglib.h>
#include <png.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace Content
{

namespace
{
// Creates each folder above the file, outermost first: "out/a/b.png" makes "out" and then "out/a".
// The search starts at 1 to pass over the slash of an absolute path, and a folder that already
// exists is accepted.
void MakeParents(const std::string& path)
{
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    {
        const std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST)
            throw std::runtime_error("cannot make folder " + folder);
    }
}

uint8_t Channel(uint32_t argb, int shift)
{
    return uint8_t((argb >> shift) & 0xFF);
}
} // namespace

void Picture::Set(int x, int y, uint32_t argb)
{
    // Pixels outside the picture are dropped, so shapes may hang over the border.
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    uint8_t* p = At(x, y);
    // The colour is packed as 0xAARRGGBB but stored as bytes in the order R, G, B, A.
    p[0] = Channel(argb, 16);
    p[1] = Channel(argb, 8);
    p[2] = Channel(argb, 0);
    p[3] = Channel(argb, 24);
}

void Picture::Blend(int x, int y, uint32_t argb, float coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f)
        return;
    uint8_t* p = At(x, y);
    const float sa = std::min(1.0f, coverage) * float(Channel(argb, 24)) / 255.0f;
    const float da = float(p[3]) / 255.0f;
    // The combined alpha of source over destination. As the stored colours are not premultiplied,
    // the sum below has to be divided by it: opaque white at coverage 0.5 on an empty pixel stays
    // 255 in colour and gets alpha 128.
    const float oa = sa + da * (1.0f - sa);
    // A transparent colour on a transparent pixel would otherwise divide by zero.
    if (oa <= 0.0f)
        return;
    const int shifts[3] = {16, 8, 0};
    for (int c = 0; c < 3; ++c)
    {
        const float s = float(Channel(argb, shifts[c]));
        const float d = float(p[c]);
        p[c] = uint8_t(std::lround((s * sa + d * da * (1.0f - sa)) / oa));
    }
    p[3] = uint8_t(std::lround(oa * 255.0f));
}

void Output::Write(const std::string& relative, const std::string& bytes)
{
    const std::string path = _root + "/" + relative;
    MakeParents(path);
    // The bytes go to a neighbouring file that is then renamed, so the final name does not show a
    // half-written file. The inner block closes the stream before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
        // The flush also reports an earlier failure to open or write, as the stream keeps its
        // error state.
        if (!file.flush())
            throw std::runtime_error("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot rename " + temporary);
    // Recorded only after the rename succeeded. Writing the same path twice lists and counts it
    // twice.
    _written.push_back(relative);
    _total += bytes.size();
}

void Output::Write(const std::string& relative, const std::vector<uint8_t>& bytes)
{
    Write(relative, std::string(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> EncodePng(const Picture& picture)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info)
        throw std::runtime_error("libpng: no memory");
    std::vector<uint8_t> bytes;
    // libpng reports errors by jumping back to this point, where setjmp then returns non-zero; the
    // cleanup happens here and the error becomes an exception. The calls below rely on this being
    // set first.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng: encoding failed");
    }
    // The callback has to be a plain function for libpng, so it captures nothing and gets the
    // vector through the io pointer.
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length)
        {
            auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_compression_level(png, 9);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Picture's rows already have the 8-bit RGBA layout announced in the header, so they go in
    // unconverted.
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(picture.At(0, y)));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

namespace
{
std::vector<uint8_t> EncodeJpegChannels(const Picture& picture, int quality, bool alphaOnly)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer libjpeg allocates the memory itself and enlarges it as needed; the
    // pointer and size are final after jpeg_finish_compress, and freeing is left to this function.
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(picture.width);
    cinfo.image_height = JDIMENSION(picture.height);
    cinfo.input_components = alphaOnly ? 1 : 3;
    cinfo.in_color_space = alphaOnly ? JCS_GRAYSCALE : JCS_RGB;
    // The defaults depend on the input colour space set above and would overwrite the quality and
    // DCT method, so the order matters.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_compress(&cinfo, TRUE);
    // Sized for three channels; the alpha case uses only the first third.
    std::vector<uint8_t> row(size_t(picture.width) * 3);
    // jpeg_write_scanlines advances next_scanline, which ends the loop.
    while (cinfo.next_scanline < cinfo.image_height)
    {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < picture.width; ++x)
        {
            const uint8_t* p = picture.At(x, y);
            if (alphaOnly)
                row[size_t(x)] = p[3];
            else
                std::memcpy(&row[size_t(x) * 3], p, 3);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::vector<uint8_t> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}
} // namespace

std::vector<uint8_t> EncodeJpeg(const Picture& picture, int quality)
{
    return EncodeJpegChannels(picture, quality, false);
}

std::vector<uint8_t> EncodeJpegAlpha(const Picture& picture, int quality)
{
    return EncodeJpegChannels(picture, quality, true);
}

void WritePng(Output& out, const std::string& name, const Picture& picture)
{
    out.Write(name + ".png", EncodePng(picture));
}

void WriteJpegPair(Output& out, const std::string& name, const Picture& picture, int quality)
{
    out.Write(name + "_tb.jpg", EncodeJpeg(picture, quality));
    out.Write(name + "_ta.jpg", EncodeJpegAlpha(picture, quality));
}

std::string XmlEscape(const std::string& text)
{
    std::string result;
    for (char c : text)
    {
        // Single quotes stay as they are, so attribute values must stand in double quotes. The
        // escaped characters are ASCII, so UTF-8 sequences pass through unharmed.
        switch (c)
        {
        case '&':
            result += "&amp;";
            break;
        case '<':
            result += "&lt;";
            break;
        case '>':
            result += "&gt;";
            break;
        case '"':
            result += "&quot;";
            break;
        default:
            result += c;
        }
    }
    return result;
}

std::string Number(float value)
{
    // Rounding residue becomes a plain 0, and "-0" is avoided: the cosine of a quarter turn, about
    // -4e-8 in float, is written as "0".
    if (std::fabs(value) < 5e-7f)
        value = 0.0f;
    char text[32];
    // snprintf takes the decimal sign from the current C locale, a point unless the program
    // changes it.
    std::snprintf(text, sizeof(text), "%.6g", double(value));
    return text;
}

uint32_t Mix(uint32_t a, uint32_t b, float t)
{
    // Clamping t keeps each channel within 0 to 255, so none spills into its neighbour when
    // shifted back.
    t = std::max(0.0f, std::min(1.0f, t));
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8)
    {
        const float ca = float((a >> shift) & 0xFF);
        const float cb = float((b >> shift) & 0xFF);
        // Alpha is mixed like the colours. Black to white at 0.45, both opaque, gives 114.75,
        // rounded to 115: 0xFF737373.
        result |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return result;
}

uint32_t WithAlpha(uint32_t rgb, uint8_t alpha)
{
    return (rgb & 0xFFFFFFu) | (uint32_t(alpha) << 24);
}

namespace
{
float Lattice(uint32_t seed, int x, int y)
{
    // Hashes the seed and lattice point into a repeatable value from 0 to 1. Unsigned arithmetic
    // wraps, so negative coordinates are fine too.
    uint32_t h = seed ^ (uint32_t(x) * 374761393u) ^ (uint32_t(y) * 668265263u);
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xFFFF) / 65535.0f;
}
float Smooth(float t)
{
    // Flat at both ends, so neighbouring noise cells meet without a crease; 0.25 becomes 0.15625.
    return t * t * (3.0f - 2.0f * t);
}
} // namespace

void Pebble(Picture& picture, float cx, float cy, float radius, uint32_t tone)
{
    for (int y = int(cy - radius) - 1; y <= int(cy + radius) + 1; ++y)
        for (int x = int(cx - radius * 1.4f) - 1; x <= int(cx + radius * 1.4f) + 1; ++x)
        {
            // Dividing the horizontal distance by 1.4 turns the ellipse into a circle. With radius
            // 5, a pixel at distance 4.5 gets coverage 0.5.
            const float d = std::hypot((x + 0.5f - cx) / 1.4f, y + 0.5f - cy);
            picture.Blend(x, y, tone, std::min(1.0f, std::max(0.0f, radius - d)));
        }
}

void WeedStrand(Picture& picture, float rootX, int baseRow, float height, float sway, float phase, float width,
                float tip, uint32_t root, uint32_t end)
{
    for (int y = 0; y < int(height); ++y)
    {
        // Runs from 0 at the root to just below 1. A height under 1 draws no rows, so it is not
        // divided by zero.
        const float t = float(y) / height;
        const float cx = rootX + sway * std::sin(t * 5.0f + phase);
        // Measured from the centre line to either side, tapering linearly towards tip.
        const float w = width * (1.0f - t) + tip;
        for (int x = int(cx - w) - 1; x <= int(cx + w) + 1; ++x)
            picture.Blend(x, baseRow - y, Mix(root, end, t),
                          std::min(1.0f, std::max(0.0f, w - std::fabs(x + 0.5f - cx))));
    }
}

float RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float radius)
{
    const float cx = (x0 + x1) / 2.0f, cy = (y0 + y1) / 2.0f;
    // Half the box less the radius, which should not exceed half the shorter side.
    const float hx = (x1 - x0) / 2.0f - radius, hy = (y1 - y0) / 2.0f - radius;
    const float dx = std::max(std::fabs(x - cx) - hx, 0.0f), dy = std::max(std::fabs(y - cy) - hy, 0.0f);
    // Negative only within the shrunken box. For a box of 10 by 10 with radius 2, the centre gives
    // -3 - 2 = -5 and the middle of a side 2 - 2 = 0.
    const float inside = std::min(std::max(std::fabs(x - cx) - hx, std::fabs(y - cy) - hy), 0.0f);
    return std::sqrt(dx * dx + dy * dy) + inside - radius;
}

float ValueNoise(uint32_t seed, float x, float y, float cell)
{
    const float fx = x / cell;
    const float fy = y / cell;
    // floor rather than a cast, so that cells stay even across zero: -0.5 belongs to cell -1, not
    // 0. The cell size must not be zero.
    const int ix = int(std::floor(fx));
    const int iy = int(std::floor(fy));
    const float tx = Smooth(fx - float(ix));
    const float ty = Smooth(fy - float(iy));
    const float a = Lattice(seed, ix, iy);
    const float b = Lattice(seed, ix + 1, iy);
    const float c = Lattice(seed, ix, iy + 1);
    const float d = Lattice(seed, ix + 1, iy + 1);
    // Blends along x on both rows of corners, then between the rows along y.
    return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

std::string ReadTextFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    // Read in binary mode, so line endings stay as stored; an empty file gives an empty string.
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace Content
