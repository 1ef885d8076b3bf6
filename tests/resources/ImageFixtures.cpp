/*
 * Encodes small pictures in memory and returns the bytes of a PNG, JPEG or DDS file. Both PNG
 * functions go through one writer, whose libpng callback appends to a string, while JPEG uses a
 * buffer that libjpeg allocates and DDS puts a header before data that is already encoded. Sample
 * vectors must hold a value for each pixel and channel, because rows are passed on as pointers
 * without a size check.
 */
#include "resources/ImageFixtures.h"

#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>

#include <stdexcept>

namespace ImageFixtures
{
namespace
{
// The io pointer is the string given to png_set_write_fn, so output arrives piece by piece and is
// appended in order.
void AppendBytes(png_structp png, png_bytep data, size_t length)
{
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered, so there is nothing to flush. With a null function libpng would use its
// default, which takes the io pointer for a FILE.
void NoFlush(png_structp) {}

// For a palette picture the samples are indices, one byte each, and palette must be given. Without
// a palette trns is ignored.
std::string WritePng(int width, int height, int colorType, int channels, const std::vector<uint8_t>& samples,
                     const std::vector<Rgba>* palette, const std::vector<uint8_t>* trns)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point; the structures are freed and the
    // error goes on as an exception.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("png write failed");
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colors;
    if (palette)
    {
        for (const Rgba& c : *palette)
            colors.push_back(png_color{c.r, c.g, c.b});
        png_set_PLTE(png, info, colors.data(), int(colors.size()));
        // Alpha values belong to palette entries from index 0 on; entries past the end of a
        // shorter list stay opaque.
        if (trns && !trns->empty())
            png_set_tRNS(png, info, trns->data(), int(trns->size()), nullptr);
    }
    // Writes the chunks that come before the picture data, so the palette and transparency must be
    // set by now.
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(&samples[size_t(y) * width * channels]));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}
} // namespace

std::string PngBytes(int width, int height, int colorType, const std::vector<uint8_t>& samples)
{
    // Sets the row stride: two RGBA pixels take 8 bytes. A colour type not named here counts as
    // one channel.
    const int channels = colorType == PNG_COLOR_TYPE_RGBA  ? 4
                         : colorType == PNG_COLOR_TYPE_RGB ? 3
                         : colorType == PNG_COLOR_TYPE_GA  ? 2
                                                           : 1;
    return WritePng(width, height, colorType, channels, samples, nullptr, nullptr);
}

std::string PalettePngBytes(int width, int height, const std::vector<Rgba>& palette,
                            const std::vector<uint8_t>& indices, const std::vector<uint8_t>& trns)
{
    return WritePng(width, height, PNG_COLOR_TYPE_PALETTE, 1, indices, &palette, &trns);
}

std::string JpegBytes(int width, int height, int components, const std::vector<uint8_t>& samples)
{
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    // The standard handler ends the process on a fatal error, so there is no failure to return.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // Reads in_color_space, which must be set first, and resets the quality, which must therefore
    // be set after it.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        JSAMPROW row = const_cast<JSAMPROW>(&samples[size_t(info.next_scanline) * width * components]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only after jpeg_finish_compress. libjpeg allocated the memory with
    // malloc, so it is copied and then freed here.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return out;
}

std::string DdsBytes(uint32_t width, uint32_t height, uint32_t linearSize, uint32_t mipmaps, const char* fourCC,
                     const std::string& data)
{
    std::string header(128, '\0');
    // Writes the lowest byte first on any host: 124 becomes 7C 00 00 00.
    auto put = [&](size_t offset, uint32_t value) {
        for (int i = 0; i < 4; ++i)
            header[offset + i] = char((value >> (8 * i)) & 0xFF);
    };
    std::memcpy(&header[0], "DDS ", 4);
    put(4, 124);
    put(12, height);
    put(16, width);
    put(20, linearSize);
    put(28, mipmaps);
    put(76, 32);
    // Copies exactly four characters and no terminator. Header fields that are not set here stay
    // zero.
    std::memcpy(&header[84], fourCC, 4);
    return header + data;
}

std::vector<uint8_t> Flat(int width, int height, int channels, const std::vector<uint8_t>& pixel)
{
    std::vector<uint8_t> out;
    // pixel needs at least as many values as channels; further ones are ignored.
    for (int i = 0; i < width * height; ++i)
        out.insert(out.end(), pixel.begin(), pixel.begin() + channels);
    return out;
}
} // namespace ImageFixtures
