// Times Halomend on a tree of 200 generated PNGs (sizes up to 2048 x 2048, most pixels transparent)
// against a bare libpng decode and re-encode of the same files at the same compression level.
// Usage: halomend_bench [workers for the parallel run, default 8] [repetitions, default 3]

#include "Halomend.h"
#include "PngRepair.h"

#include <algorithm>
#include <png.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace
{
// The tree is built with this many files, and Halomend() exits unless it collects exactly this
// many again.
const int FILE_COUNT = 200;

// One picture to generate. MakePixels draws its random numbers from the seed alone, so a picture
// comes out the same whichever thread makes it and in whatever order.
struct Spec
{
    uint32_t width, height;
    uint32_t seed;
};

// Sizes spread evenly on a log scale from 16 to 2048 in each direction, a few at the full 2048 x 2048.
std::vector<Spec> MakeSpecs()
{
    // A fixed seed gives the same sizes and picture seeds on every run, so timings can be compared
    // between runs.
    std::mt19937 random(7);
    // The exponent is what is uniform: 2^4 is 16 and 2^11 is 2048, so about as many widths fall
    // between 16 and 32 as between 1024 and 2048.
    std::uniform_real_distribution<double> exponent(4.0, 11.0);
    std::vector<Spec> specs;
    for (int i = 0; i < FILE_COUNT; ++i)
    {
        Spec spec;
        // Picks indices 7, 57, 107 and 157, so four of the 200 files have the full size.
        if (i % 50 == 7)
        {
            spec.width = spec.height = 2048;
        }
        else
        {
            spec.width = uint32_t(std::lround(std::pow(2.0, exponent(random))));
            spec.height = uint32_t(std::lround(std::pow(2.0, exponent(random))));
        }
        spec.seed = uint32_t(random());
        specs.push_back(spec);
    }
    return specs;
}

// A sprite-like picture: a few soft-edged blobs with colour gradients on a transparent background.
std::vector<uint8_t> MakePixels(const Spec& spec)
{
    std::mt19937 random(spec.seed);
    // Zeroed bytes are the transparent background; only pixels inside a blob are written later.
    std::vector<uint8_t> rgba(size_t(spec.width) * spec.height * 4, 0);
    const int blobs = 1 + int(random() % 3);
    for (int b = 0; b < blobs; ++b)
    {
        // The centre lies between 20% and just under 80% of each side, and the radius below
        // between 8% and 23%, so a blob can reach past an edge of the picture.
        const double cx = spec.width * (0.2 + 0.6 * (random() % 1000) / 1000.0);
        const double cy = spec.height * (0.2 + 0.6 * (random() % 1000) / 1000.0);
        const double rx = std::max(1.0, spec.width * (0.08 + 0.15 * (random() % 1000) / 1000.0));
        const double ry = std::max(1.0, spec.height * (0.08 + 0.15 * (random() % 1000) / 1000.0));
        const int red = int(random() % 256), green = int(random() % 256), blue = int(random() % 256);
        // The bounding box is clipped to the picture before the loops index into the buffer. The
        // lower bound is raised to 0 before the cast, because converting a negative double to
        // unsigned is undefined. The end is exclusive, hence the + 1: with cx = 100 and rx = 20.5
        // the columns run from 79 to 120.
        const uint32_t x0 = uint32_t(std::max(0.0, cx - rx)), x1 = uint32_t(std::min<double>(spec.width, cx + rx + 1));
        const uint32_t y0 = uint32_t(std::max(0.0, cy - ry)), y1 = uint32_t(std::min<double>(spec.height, cy + ry + 1));
        for (uint32_t y = y0; y < y1; ++y)
        {
            for (uint32_t x = x0; x < x1; ++x)
            {
                const double dx = (x - cx) / rx, dy = (y - cy) / ry;
                const double d = dx * dx + dy * dy;
                // dx and dy are scaled by the radii, so d reaches 1 exactly on the rim of the
                // ellipse, and the corners of the bounding box are skipped.
                if (d >= 1.0)
                {
                    continue;
                }
                uint8_t* p = rgba.data() + (size_t(y) * spec.width + x) * 4;
                // The cap keeps the inside opaque up to d of about 0.575; from there alpha falls
                // to 0 at the rim. At d = 0.75 it is 150.
                const int alpha = std::min(255, int((1.0 - d) * 600.0));
                // The gradient shifts a channel by up to 60 either way, so it is clamped before
                // the cast, where 270 would otherwise wrap to 14.
                p[0] = uint8_t(std::clamp(red + int(60 * dx), 0, 255));
                p[1] = uint8_t(std::clamp(green + int(60 * dy), 0, 255));
                p[2] = uint8_t(std::clamp(blue - int(40 * d), 0, 255));
                // Where blobs overlap, the later colour wins but the larger alpha stays, so a
                // later blob's soft edge cannot cut a hole into an earlier one.
                p[3] = uint8_t(std::max<int>(p[3], alpha));
            }
        }
    }
    return rgba;
}

// Writes tightly packed 8-bit RGBA rows, top row first. No compression level is set, so libpng's
// default applies to the generated tree and to the round trip's output alike.
bool EncodeFile(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
    {
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows(height);
    for (uint32_t y = 0; y < height; ++y)
    {
        // The rows point into the caller's buffer, so nothing is copied. The cast is there because
        // libpng takes non-const row pointers even for writing.
        rows[y] = const_cast<png_bytep>(rgba.data() + size_t(y) * width * 4);
    }
    // libpng reports an error by jumping back here, which makes setjmp return nonzero. The rows
    // vector is built before this point, so it already exists when the jump lands and the return
    // destroys it normally.
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // fclose flushes what is still buffered, so a full disk may only show up here; that is why its
    // result decides success.
    return std::fclose(file) == 0;
}

// Expects 8-bit RGBA files such as EncodeFile writes: no conversion is requested from libpng, and
// the buffer is sized at four bytes per pixel. The outputs are meaningful only when it returns
// true.
bool DecodeFile(const std::string& path, uint32_t& width, uint32_t& height, std::vector<uint8_t>& rgba)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
    {
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png)))
    {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    rgba.resize(size_t(width) * height * 4);
    rows.resize(height);
    for (uint32_t y = 0; y < height; ++y)
    {
        rows[y] = rgba.data() + size_t(y) * width * 4;
    }
    png_read_image(png, rows.data());
    png_read_end(png, info);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

double Seconds(std::chrono::steady_clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Removing the target first gives each run the same input, whatever an earlier run did to its
// files.
void CopyTree(const fs::path& from, const fs::path& to)
{
    fs::remove_all(to);
    fs::copy(from, to, fs::copy_options::recursive);
}

// The bare round trip: decode each file and encode it again at the same level, one after the other.
double RoundTrip(const std::vector<std::string>& files, const fs::path& outFolder, bool fill)
{
    // Creating the folder stays outside the timed span.
    fs::create_directories(outFolder);
    const auto start = std::chrono::steady_clock::now();
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < files.size(); ++i)
    {
        PngImage image;
        // A file that cannot be decoded ends the program, because skipping it would shorten the
        // reference time that all the ratios are divided by.
        if (!DecodeFile(files[i], image.width, image.height, image.pixels))
        {
            std::fprintf(stderr, "cannot decode %s\n", files[i].c_str());
            std::exit(1);
        }
        // The fill itself is timed too, and the encoder then compresses the changed pixels, which
        // can take longer than compressing flat transparent areas.
        if (fill)
        {
            FillTransparentPixels(image);
        }
        // Outputs are named by index in one flat folder, so a later repetition overwrites the
        // files of the earlier one.
        EncodeFile((outFolder / (std::to_string(i) + ".png")).string(), image.width, image.height, image.pixels);
    }
    return Seconds(std::chrono::steady_clock::now() - start);
}

// Returns the seconds spent on collecting and repairing the files; making the fresh copy comes
// before the clock starts.
double Halomend(const fs::path& pristine, const fs::path& work, unsigned workers)
{
    CopyTree(pristine, work);
    // Progress output is discarded, so the speed of a terminal does not enter the timing; error
    // lines still go to stderr.
    std::FILE* progress = std::fopen("/dev/null", "w");
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> files;
    CollectFiles(work.string() + "/", "png", files);
    const size_t failed = RepairFiles(files, workers, progress,
                                      [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    std::fclose(progress);
    // The file count is checked as well as the failures, since a run that found fewer files would
    // look faster than it is.
    if (failed != 0 || files.size() != size_t(FILE_COUNT))
    {
        std::fprintf(stderr, "Halomend repaired %zu of %zu files\n", files.size() - failed, files.size());
        std::exit(1);
    }
    return seconds;
}
} // namespace

int main(int argc, char** argv)
{
    // atoi returns 0 for text that is not a number, so such an argument means 1 worker; the
    // default of 8 applies only when the argument is absent.
    const unsigned workers = argc > 1 ? unsigned(std::max(1, std::atoi(argv[1]))) : 8u;
    const int repetitions = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;

    // mkdtemp replaces the X characters inside this string, so afterwards it holds the name of the
    // new folder.
    std::string pattern = (fs::temp_directory_path() / "halomend-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path root = pattern;
    const fs::path pristine = root / "pristine";

    const std::vector<Spec> specs = MakeSpecs();
    std::vector<std::string> files(specs.size());
    double pixels = 0;
    for (size_t i = 0; i < specs.size(); ++i)
    {
        // Two levels of folders, as a converted asset tree has.
        char name[64];
        // Index 7 becomes set3/part1/image007.png. As 4 and 3 share no factor, the files spread
        // over all 12 folder pairs.
        std::snprintf(name, sizeof(name), "set%zu/part%zu/image%03zu.png", i % 4, i % 3, i);
        files[i] = (pristine / name).string();
        pixels += double(specs[i].width) * specs[i].height;
    }
    {
        std::vector<std::thread> threads;
        // hardware_concurrency may return 0 when the count is unknown; without the max no thread
        // would start and no file would be written.
        const unsigned makers = std::max(1u, std::thread::hardware_concurrency());
        for (unsigned t = 0; t < makers; ++t)
        {
            // t is captured by value because the loop goes on changing it while the threads run.
            threads.emplace_back(
                [&, t]()
                {
                    // Each thread takes every makers-th file: with 8 makers, thread 3 writes files
                    // 3, 11, 19 and so on. No file has two writers and the shared vectors are only
                    // read, so no lock is needed.
                    for (size_t i = t; i < specs.size(); i += makers)
                    {
                        fs::create_directories(fs::path(files[i]).parent_path());
                        EncodeFile(files[i], specs[i].width, specs[i].height, MakePixels(specs[i]));
                    }
                });
        }
        for (std::thread& thread : threads)
        {
            // All files must be complete before their sizes are read below.
            thread.join();
        }
    }
    // From here on files[i] no longer belongs to specs[i]; the round trips visit the files in path
    // order.
    std::sort(files.begin(), files.end());
    uintmax_t bytes = 0;
    for (const std::string& file : files)
    {
        bytes += fs::file_size(file);
    }
    std::printf("Tree: %d PNG files, %.1f Mpixels, %.1f MB in %s\n", FILE_COUNT, pixels / 1e6, bytes / 1e6,
                root.c_str());

    // Larger than any real run, so the first repetition replaces each value.
    double roundTrip = 1e9, roundTripFill = 1e9, one = 1e9, many = 1e9;
    // The four variants take turns within a repetition, so a slow phase of the machine is spread
    // over them. The minimum is kept because disturbances mostly add time.
    for (int r = 0; r < repetitions; ++r)
    {
        roundTrip = std::min(roundTrip, RoundTrip(files, root / "out", false));
        roundTripFill = std::min(roundTripFill, RoundTrip(files, root / "out", true));
        one = std::min(one, Halomend(pristine, root / "work", 1));
        many = std::min(many, Halomend(pristine, root / "work", workers));
    }
    std::printf("Best of %d runs:\n", repetitions);
    std::printf("  bare libpng decode + re-encode, 1 thread:   %7.3f s  (reference)\n", roundTrip);
    std::printf("  same with the filled pixels, 1 thread:       %7.3f s  ratio %.3f\n", roundTripFill,
                roundTripFill / roundTrip);
    // Ratios are relative to the bare round trip: 4 s there and 1 s here would print 0.250.
    std::printf("  Halomend, 1 worker:                          %7.3f s  ratio %.3f  (goal <= 1.15)\n", one,
                one / roundTrip);
    std::printf("  Halomend, %u workers:                         %7.3f s  ratio %.3f  (goal <= 0.25)\n", workers, many,
                many / roundTrip);
    fs::remove_all(root);
    return 0;
}
