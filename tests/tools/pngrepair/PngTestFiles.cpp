/*
 * Turns RawPng values into PNG bytes and back with libpng, and runs a program while capturing its
 * output. Encoding and decoding go through callbacks on in-memory strings, and only WriteRawPng
 * and ReadRawPng touch PNG files. libpng reports errors by jumping back to the setjmp in the
 * calling function, which frees the libpng structs, records a test failure and returns an empty
 * result. No pixel conversions are requested, so rows keep their stored form both ways.
 */
#include "PngTestFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves this declaration to the program; RunProgram passes it on so that the child inherits
// the environment.
extern char** environ;

// Depth 8 and colour type 6 come from RawPng's defaults, so changing those would change the images
// made here.
RawPng Rgba8(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    RawPng png;
    png.width = width;
    png.height = height;
    png.rows = rgba;
    return png;
}

namespace
{
void AppendToString(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

// A string needs no flushing, but the function must exist: given null, libpng falls back to its
// own flush, which takes the io pointer for a FILE.
void Flush(png_structp) {}

// The read position of a decode. The string is borrowed and must outlive the libpng read struct.
struct Source
{
    const std::string* bytes;
    size_t offset;
};

void ReadFromString(png_structp png, png_bytep data, png_size_t length)
{
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (source->offset + length > source->bytes->size())
    {
        // png_error does not return; it jumps to the setjmp in ReadRawPng, so the copy below never
        // reads past the end.
        png_error(png, "short file");
    }
    std::copy(source->bytes->data() + source->offset, source->bytes->data() + source->offset + length, data);
    source->offset += length;
}
} // namespace

std::string EncodeRawPng(const RawPng& raw)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "cannot encode the test image";
        return std::string();
    }
    png_set_write_fn(png, &bytes, AppendToString, Flush);
    png_set_IHDR(png, info, raw.width, raw.height, raw.bitDepth, raw.colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!raw.palette.empty())
    {
        std::vector<png_color> colours;
        // An incomplete triple at the end is dropped: 7 bytes give 2 colours.
        for (size_t i = 0; i + 2 < raw.palette.size(); i += 3)
        {
            colours.push_back({raw.palette[i], raw.palette[i + 1], raw.palette[i + 2]});
        }
        png_set_PLTE(png, info, colours.data(), int(colours.size()));
    }
    if (!raw.transparency.empty())
    {
        png_set_tRNS(png, info, raw.transparency.data(), int(raw.transparency.size()), nullptr);
    }
    if (raw.hasGamma)
    {
        png_set_gAMA(png, info, raw.gamma);
    }
    // This writes the chunks ahead of the image data, so palette, transparency and gamma must be
    // set before it.
    png_write_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    std::vector<uint8_t> rows = raw.rows;
    // Short input is padded with zeros and long input cut, so png_write_row always has a full row
    // to read. The row size counts packed bits: two 4-bit pixels take 1 byte.
    rows.resize(rowBytes * raw.height);
    for (uint32_t y = 0; y < raw.height; ++y)
    {
        png_write_row(png, rows.data() + rowBytes * y);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

std::string EncodeBlankBomb(uint32_t side)
{
    std::string bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "cannot encode the bomb";
        return std::string();
    }
    png_set_write_fn(png, &bytes, AppendToString, Flush);
    png_set_IHDR(png, info, side, side, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 1);
    png_write_info(png, info);
    // One bit per pixel, rounded up to whole bytes: a side of 9 needs 2. The same row is written
    // again and again, so the full image is never held in memory.
    const std::vector<uint8_t> row((side + 7) / 8, 0);
    for (uint32_t y = 0; y < side; ++y)
    {
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

void WriteRawPng(const std::string& path, const RawPng& png)
{
    const std::string bytes = EncodeRawPng(png);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // ASSERT_TRUE works only in a function returning void, and it leaves just this function; the
    // calling test goes on.
    ASSERT_TRUE(out.good()) << path;
}

RawPng ReadRawPng(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty string, and the first libpng read then ends in
    // the error branch below.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Source source = {&bytes, 0};
    RawPng raw;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        ADD_FAILURE() << "cannot read " << path;
        return RawPng();
    }
    png_set_read_fn(png, &source, ReadFromString);
    png_read_info(png, info);
    raw.width = png_get_image_width(png, info);
    raw.height = png_get_image_height(png, info);
    raw.bitDepth = png_get_bit_depth(png, info);
    raw.colourType = png_get_color_type(png, info);
    // Only the presence of the chunk is recorded; gamma, palette and transparency keep their
    // defaults in the result.
    raw.hasGamma = png_get_valid(png, info, PNG_INFO_gAMA) != 0;
    const size_t rowBytes = png_get_rowbytes(png, info);
    raw.rows.resize(rowBytes * raw.height);
    for (uint32_t y = 0; y < raw.height; ++y)
    {
        png_read_row(png, raw.rows.data() + rowBytes * y, nullptr);
    }
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    return raw;
}

ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& scratchFolder)
{
    ProgramResult result;
    const std::string outPath = scratchFolder + "/stdout.txt";
    const std::string errPath = scratchFolder + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files, so the child cannot block on a full pipe while the parent waits.
    // O_TRUNC removes what an earlier run left in the same folder, which must already exist.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments)
    {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    // The argument list must end with a null pointer. The other entries point into path and
    // arguments, which live until the call is over.
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
    {
        ADD_FAILURE() << "cannot start " << path;
        return result;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // An exit code exists only after a normal exit; a child ended by a signal gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream out(outPath, std::ios::binary);
    result.out.assign(std::istreambuf_iterator<char>(out), std::istreambuf_iterator<char>());
    std::ifstream err(errPath, std::ios::binary);
    result.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return result;
}
