// PNG decode throughput of the image reader (variant resolution, file layer, bottom-up rows,
// B, G, R, A order) beside a bare libpng read of the same files into a buffer.
#include "Core/DiskAccess.h"
#include "platform/Random.h"
#include "render/Image.h"
#include "resources/ImageLoader.h"

#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// One picture decodes to 512 x 512 x 4 bytes, exactly 1 MiB, so 16 files over 5 rounds make 80 MiB
// for each of the two readers.
constexpr int SIDE = 512;
constexpr int FILES = 16;
constexpr int ROUNDS = 5;

void WritePng(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, SIDE, SIDE, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<uint8_t> row(SIDE * 4);
    for (int y = 0; y < SIDE; ++y)
    {
        for (int x = 0; x < SIDE; ++x)
        {
            // Gradients with a little noise, like painted game art.
            row[x * 4] = uint8_t(x / 2 + Platform::Random() % 8);
            row[x * 4 + 1] = uint8_t(y / 2 + Platform::Random() % 8);
            row[x * 4 + 2] = uint8_t((x + y) / 4);
            // Clears the pixels whose product has a low byte under 40: (3, 5) gives 15 and is
            // transparent, (10, 10) gives 100 and is opaque. The transparent pixels keep their
            // colours.
            row[x * 4 + 3] = uint8_t((x * y) % 256 < 40 ? 0 : 255);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

// Returns the number of decoded bytes, which main uses for the rate and for its final check.
size_t BareRead(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_read_info(png, info);
    // Asks for B, G, R order so that this path delivers the channels as the image reader does. The
    // update call must follow it and come before the row size is read, which then describes the
    // converted rows.
    png_set_bgr(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    std::vector<uint8_t> pixels(rowBytes * height);
    std::vector<png_bytep> rows(height);
    for (png_uint_32 r = 0; r < height; ++r)
        rows[r] = pixels.data() + r * rowBytes;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return pixels.size();
}

template <typename F> double Seconds(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

int main()
{
    // Done before the first Render::Image is built and outside both timed spans.
    Render::InstallImageReaders();
    char folder[] = "/tmp/brinemoor_png_bench_XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    // The fixed seed makes the noise, and with it the files, the same on every run.
    Platform::SeedRandom(42);
    std::vector<std::string> files;
    for (int i = 0; i < FILES; ++i)
    {
        files.push_back(std::string(folder) + "/pic" + std::to_string(i) + ".png");
        WritePng(files.back());
    }
    size_t bytes = 0;
    const double bare = Seconds(
        [&]
        {
            for (int round = 0; round < ROUNDS; ++round)
                for (const std::string& file : files)
                    bytes += BareRead(file);
        });
    size_t readerBytes = 0;
    const double reader = Seconds(
        [&]
        {
            // The rounds form the outer loop, so a file is read again only after all the others
            // have had their turn.
            for (int round = 0; round < ROUNDS; ++round)
                for (const std::string& file : files)
                {
                    // The image takes a name without its extension, so the four characters of
                    // ".png" are cut off.
                    Render::Image image(file.substr(0, file.size() - 4));
                    readerBytes += image.pixels.size();
                }
        });
    // With 80 MiB on both sides, 0.5 s bare and 0.625 s for the reader give 160 and 128 MB/s,
    // printed as 0.80 x.
    const double mb = double(bytes) / (1 << 20), readerMb = double(readerBytes) / (1 << 20);
    std::printf("PNG decode, %d files of %d x %d RGBA, %d rounds\n", FILES, SIDE, SIDE, ROUNDS);
    std::printf("bare libpng:  %8.1f MB/s of pixels (%.3f s)\n", mb / bare, bare);
    std::printf("image reader: %8.1f MB/s of pixels (%.3f s); %.2f x the bare libpng rate\n", readerMb / reader, reader,
                (readerMb / reader) / (mb / bare));
    // rmdir removes only an empty folder, so the pictures go first.
    for (const std::string& file : files)
        std::remove(file.c_str());
    rmdir(folder);
    // Succeeds only if the reader produced as many bytes as the bare read, so an image that came
    // back empty turns into a failing exit code.
    return readerBytes == bytes ? 0 : 1;
}
