/*
 * Carries a scenario's screenshots between the back buffer, PNG files and a pixel comparison. All
 * steps share one layout, four bytes a pixel in the order red, green, blue, alpha, row after row
 * without padding, so pictures from the game and from a file can be compared byte by byte. Writing
 * and reading return false with a reason in error; a comparison yields counts and the first
 * differing pixel, which DescribeDifference puts into words.
 */
#include "harness/ScenarioPictures.h"

#include "render/PngWriter.h"

#include <algorithm>
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
struct FileCloser
{
    void operator()(std::FILE* file) const
    {
        if (file)
            std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng requires that its error handler does not return. This one stores the message in the
// string given to png_create_read_struct, then jumps to the setjmp in ReadScenarioPng.
void OnPngError(png_structp png, png_const_charp message)
{
    *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "libpng error";
    png_longjmp(png, 1);
}

// Given to libpng in place of its default handler, which prints warnings to stderr.
void OnPngWarning(png_structp, png_const_charp) {}
} // namespace

ScenarioPicture PictureFromBackBuffer(const std::vector<uint32_t>& bgra, int width, int height)
{
    ScenarioPicture picture;
    // A buffer larger than width * height is accepted and its tail ignored; one that is too small
    // gives back the picture without pixels.
    if (width <= 0 || height <= 0 || bgra.size() < size_t(width) * size_t(height))
        return picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.resize(size_t(width) * size_t(height) * 4);
    for (size_t i = 0; i < size_t(width) * size_t(height); ++i)
    {
        const uint32_t p = bgra[i];
        // For example, 0x00123456 becomes the bytes 0x12, 0x34, 0x56, 0xFF: the buffer's own alpha
        // is dropped and the pixel made opaque.
        picture.rgba[i * 4 + 0] = uint8_t((p >> 16) & 0xFF);
        picture.rgba[i * 4 + 1] = uint8_t((p >> 8) & 0xFF);
        picture.rgba[i * 4 + 2] = uint8_t(p & 0xFF);
        picture.rgba[i * 4 + 3] = 0xFF;
    }
    return picture;
}

bool WriteScenarioPng(const std::string& path, const ScenarioPicture& picture, std::string& error)
{
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != size_t(picture.width) * size_t(picture.height) * 4)
    {
        error = "no picture to write";
        return false;
    }
    // Written beside, then renamed: a reader never sees half a picture.
    const std::string temporary = path + ".part";
    File file(std::fopen(temporary.c_str(), "wb"));
    if (!file)
    {
        error = "cannot write " + temporary + ": " + std::strerror(errno);
        return false;
    }
    // The file is written without alpha: a 2 x 1 picture shrinks from 8 bytes to 6.
    std::vector<uint8_t> rgb(size_t(picture.width) * size_t(picture.height) * 3);
    for (size_t i = 0; i < size_t(picture.width) * size_t(picture.height); ++i)
        std::memcpy(&rgb[i * 3], &picture.rgba[i * 4], 3);
    std::vector<uint8_t> bytes;
    const bool isEncoded =
        Render::EncodePng(rgb.data(), uint32_t(picture.width), uint32_t(picture.height), 3, bytes, error);
    // fwrite may only fill the stream's buffer, so the flush is what brings out a full disk before
    // the rename.
    if (!isEncoded || std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
        std::fflush(file.get()) != 0)
    {
        // When the encoding failed, the reason is left to what EncodePng put in error.
        if (isEncoded)
            error = "cannot write " + temporary;
        file.reset();
        std::remove(temporary.c_str());
        return false;
    }
    file.reset();
    if (std::rename(temporary.c_str(), path.c_str()) != 0)
    {
        // The reason is built before the remove below, which could change errno.
        error = "cannot rename " + temporary + " to " + path + ": " + std::strerror(errno);
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool ReadScenarioPng(const std::string& path, ScenarioPicture& picture, std::string& error)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
    {
        error = "cannot read " + path + ": " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = "libpng cannot start";
        return false;
    }
    // Both vectors are made before setjmp: a longjmp must not skip the destructors of objects
    // created after it, and here the normal return frees them.
    ScenarioPicture read;
    std::vector<png_bytep> rows;
    // The first pass returns 0 and goes on; any libpng error in the calls below comes back here
    // with a nonzero value.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": " + error;
        return false;
    }
    png_init_io(png, file.get());
    // A reference is a screenshot: no bigger than a large screen.
    png_set_user_limits(png, 8192, 8192);
    png_read_info(png, info);
    // These conversions must be set between png_read_info and png_read_update_info. Together they
    // bring palette, grey, 16-bit and transparent files to 8-bit RGBA, with alpha 0xFF where the
    // file has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    read.width = int(png_get_image_width(png, info));
    read.height = int(png_get_image_height(png, info));
    // The row pointers below are spaced width * 4 bytes apart, so a longer row would run past its
    // place.
    if (png_get_rowbytes(png, info) != size_t(read.width) * 4)
    {
        png_destroy_read_struct(&png, &info, nullptr);
        error = path + ": a pixel format that does not read as RGBA";
        return false;
    }
    read.rgba.resize(size_t(read.width) * size_t(read.height) * 4);
    rows.resize(size_t(read.height));
    // libpng writes straight into the picture through these pointers, so rgba must not be resized
    // until the read ends.
    for (int y = 0; y < read.height; ++y)
        rows[size_t(y)] = &read.rgba[size_t(y) * size_t(read.width) * 4];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // Handed over only after the whole file was read; on failure the caller's picture is
    // unchanged.
    picture = std::move(read);
    return true;
}

// A pixel counts once, by its worst colour channel, and alpha is ignored. Shown 10,20,30 against
// expected 12,20,25 has a worst of 5: within a limit of 5, differing with a limit of 4.
PictureDifference ComparePictures(const ScenarioPicture& shown, const ScenarioPicture& expected, int limit)
{
    PictureDifference difference;
    if (shown.width != expected.width || shown.height != expected.height)
    {
        difference.sameSize = false;
        return difference;
    }
    for (int y = 0; y < shown.height; ++y)
    {
        for (int x = 0; x < shown.width; ++x)
        {
            const size_t at = (size_t(y) * size_t(shown.width) + size_t(x)) * 4;
            int worst = 0;
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(int(shown.rgba[at + c]) - int(expected.rgba[at + c])));
            // Taken before the limit is applied, so largest can be above 0 while no pixel counts
            // as differing.
            difference.largest = std::max(difference.largest, worst);
            if (worst <= limit)
                continue;
            // Only the first differing pixel in row order has its place and colours kept.
            if (difference.differing++ == 0)
            {
                difference.x = x;
                difference.y = y;
                for (int c = 0; c < 3; ++c)
                {
                    difference.expected[c] = expected.rgba[at + c];
                    difference.shown[c] = shown.rgba[at + c];
                }
            }
        }
    }
    return difference;
}

std::string DescribeDifference(const PictureDifference& difference, const ScenarioPicture& shown,
                               const ScenarioPicture& expected, int limit)
{
    if (!difference.sameSize)
        return "the picture is " + std::to_string(shown.width) + " x " + std::to_string(shown.height) +
               ", the reference " + std::to_string(expected.width) + " x " + std::to_string(expected.height);
    // This also covers pictures whose differences all lie within the limit.
    if (difference.differing == 0)
        return "the same";
    auto colour = [](const uint8_t* c)
    { return std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]); };
    return std::to_string(difference.differing) + " pixels differ by more than " + std::to_string(limit) +
           " (at most " + std::to_string(difference.largest) + "); the first at " + std::to_string(difference.x) + "," +
           std::to_string(difference.y) + ": expected " + colour(difference.expected) + ", the game showed " +
           colour(difference.shown);
}
