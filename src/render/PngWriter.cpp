/*
 * Encodes raw 8-bit pixels as a PNG in memory by having libpng write into a byte vector. A libpng
 * error is stored in the caller's string and jumps back to the setjmp in EncodePng, which frees
 * the structures and returns false.
 */
#include "render/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace Render
{
namespace
{
void OnPngWriteError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "libpng error";
    // libpng requires that an error handler does not return to it.
    png_longjmp(png, 1);
}

void OnPngWriteWarning(png_structp, png_const_charp) {}

void AppendPngBytes(png_structp png, png_bytep data, png_size_t size)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    // libpng delivers the PNG piece by piece, so each piece goes after what the vector already
    // holds.
    out->insert(out->end(), data, data + size);
}

void FlushPngBytes(png_structp) {}
} // namespace

bool EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, int channels, std::vector<uint8_t>& file,
               std::string& error)
{
    if (channels != 3 && channels != 4)
    {
        error = "a PNG pixel is 3 or 4 bytes here";
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngWriteError, OnPngWriteWarning);
    if (!png)
    {
        error = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    // Constructed before setjmp, so a jump back finds the vector whole and the return frees it.
    std::vector<png_bytep> rows(height);
    if (!info || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        if (error.empty())
            error = "out of memory";
        return false;
    }
    png_set_write_fn(png, &file, AppendPngBytes, FlushPngBytes);
    png_set_IHDR(png, info, width, height, 8, channels == 4 ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows are tightly packed: with width 10 and 3 channels, row 2 starts at byte 60.
    for (uint32_t y = 0; y < height; ++y)
        rows[y] = const_cast<png_bytep>(pixels + size_t(y) * width * size_t(channels));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}
} // namespace Render
