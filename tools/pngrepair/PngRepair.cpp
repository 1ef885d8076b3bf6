/*
 * Gives fully transparent pixels that touch visible ones a colour averaged from those neighbours,
 * leaving alpha as it is. RepairImage drives three steps: ReadPng decodes the file into one buffer
 * of 8-bit RGBA, FillTransparentPixels changes that buffer, and WritePng encodes it to a temporary
 * file and renames that over the destination. Between reading the header and allocating the
 * pixels, ReadPng asks an admission callback, through which RepairImage takes a share of the
 * MemoryBudget and may wait for other threads. Errors inside libpng jump back to the phase
 * function that called it and end up as the caller's error text.
 */
#include "PngRepair.h"

#include <algorithm>
#include <png.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// libpng reports errors through this record and jumps back to the setjmp of the calling phase.
// Errors come here and not to the library's own handler: files are repaired on several threads at
// once, so the library's line could not be told apart from another file's; the message goes to
// standard error all the same, in the line that names the file left unchanged. Warnings keep the
// library's own handler ("libpng warning: ..." on standard error).
struct PngErrorState
{
    char message[256];
};

// libpng requires that its error handler does not return, hence the jump. The text is copied into
// the owner's record first, cut to 255 characters if longer, so that it is still there after the
// jump.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message ? message : "libpng error");
    png_longjmp(png, 1);
}

std::string SystemError(const char* what)
{
    // Reads errno, so it has to be called straight after the failed call, before a close or unlink
    // can change it.
    return std::string(what) + ": " + std::strerror(errno);
}

// Owner of a read structure and its file.
class PngReader
{
  public:
    PngReader() = default;
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    // Copes with a half-built reader: info is null when only the read structure could be made. The
    // structure goes before the file it reads from.
    ~PngReader()
    {
        if (png)
        {
            png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        }
        if (file)
        {
            std::fclose(file);
        }
    }

    std::FILE* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    // libpng holds a pointer to this record, so the reader must stay where it is; that is one
    // reason copying is deleted.
    PngErrorState error = {};
};

// Owner of a write structure.
class PngWriter
{
  public:
    PngWriter() = default;
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;
    ~PngWriter()
    {
        if (png)
        {
            png_destroy_write_struct(&png, info ? &info : nullptr);
        }
    }

    png_structp png = nullptr;
    png_infop info = nullptr;
    PngErrorState error = {};
};

// The layout after the conversions ReadPngHeader asks for, not the one stored in the file.
struct PngHeader
{
    png_uint_32 width;
    png_uint_32 height;
    size_t rowBytes;
};

// The setjmp phases hold only trivially destructible locals, so a longjmp out of libpng skips no
// destructor; the owners above free everything afterwards.
bool ReadPngHeader(png_structp png, png_infop info, std::FILE* file, PngHeader* header)
{
    // The first pass returns 0 and goes on; an error in a libpng call below comes back here with
    // 1. Each phase sets its own jump point, because jumping into a function that has already
    // returned is undefined.
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_init_io(png, file);
    // ReadPng has already consumed the 8 signature bytes, so libpng must not look for them again.
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colourType, nullptr, nullptr, nullptr);

    // From here on the conversions bring each accepted file to four bytes per pixel, in the order
    // red, green, blue, alpha.
    if (bitDepth == 16)
    {
        png_set_strip_16(png);
    }
    // Palette indices become RGB, and grey samples of 1, 2 or 4 bits are widened to 8.
    if ((colourType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8) || (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8))
    {
        png_set_expand(png);
    }
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency)
    {
        png_set_tRNS_to_alpha(png);
    }
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
    {
        png_set_gray_to_rgb(png);
    }
    // Without an alpha channel or a tRNS chunk there would be three bytes per pixel; an opaque
    // 0xFF is added as the fourth.
    if (!(colourType & PNG_COLOR_MASK_ALPHA) && !hasTransparency)
    {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    double fileGamma = 0.0;
    // A file without a gamma value is taken as 0.45455. With the 2.2 below the product is about 1,
    // so its samples stay as they are. A file that states 1.0 gets its samples converted, and
    // WritePngRows writes no gamma chunk afterwards.
    if (!png_get_gAMA(png, info, &fileGamma))
    {
        fileGamma = 0.45455;
    }
    png_set_gamma(png, 2.2, fileGamma);
    png_set_interlace_handling(png);
    // Applies the requests made above to info. Before this call the getters below would still
    // describe the file's own layout.
    png_read_update_info(png, info);

    header->width = png_get_image_width(png, info);
    header->height = png_get_image_height(png, info);
    header->rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool ReadPngRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_read_image(png, rows);
    // Reads on to the end of the file's chunks, so damage after the pixel data also fails the
    // repair before anything is written.
    png_read_end(png, info);
    return true;
}

bool WritePngRows(png_structp png, png_infop info, std::FILE* file, const PngImage* image, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)))
    {
        return false;
    }
    png_init_io(png, file);
    // The result is 8-bit RGBA without interlacing whatever the source was. Only this header is
    // set, so other chunks of the source, such as text, are not carried over.
    png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Opens a regular file for reading; a FIFO, device or folder in its place is refused without
// blocking in the open.
std::FILE* OpenRegularFile(const std::string& path, std::string& error)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        error = SystemError("cannot open");
        return nullptr;
    }
    struct stat info;
    // Tests the opened descriptor and not the path, so the file that was checked is the one that
    // is read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        error = "not a regular file";
        return nullptr;
    }
    // Non-blocking mode was wanted only for the open; reads go back to the usual mode.
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    std::FILE* file = fdopen(fd, "rb");
    if (!file)
    {
        error = SystemError("cannot open");
        // Once fdopen succeeds the stream owns the descriptor; when it fails the descriptor is
        // still ours to close.
        close(fd);
    }
    return file;
}

// The image must fit in memory with room to spare; a forged header asking for terabytes is refused
// before anything is allocated.
bool FitsInMemory(size_t bytes)
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // When the system does not tell its memory size, the image is let through and the allocation
    // decides.
    if (pages <= 0 || pageSize <= 0)
    {
        return true;
    }
    // Counts in pages: with 1000 pages of 4096 bytes, an image must stay below 500 pages, or
    // 2048000 bytes.
    return bytes / size_t(pageSize) < size_t(pages) / 2;
}

// Adds one pixel's colours weighted by its alpha. A 3 x 3 block gives at most 9 * 255 * 255 =
// 585225 per sum, far below the 32-bit limit.
void AddNeighbour(const uint8_t* p, uint32_t& red, uint32_t& green, uint32_t& blue, uint32_t& alphaSum)
{
    const uint32_t a = p[3];
    red += a * p[0];
    green += a * p[1];
    blue += a * p[2];
    alphaSum += a;
}
} // namespace

// On failure image is left empty and error holds the reason. Width and height are set only once
// all rows are decoded, so a partly read picture is never handed on.
bool ReadPng(const std::string& path, PngImage& image, std::string& error, const ImageAdmission& admit)
{
    image = PngImage();
    PngReader reader;
    reader.file = OpenRegularFile(path, error);
    if (!reader.file)
    {
        return false;
    }
    png_byte signature[8];
    // The short read test covers files of fewer than 8 bytes, whose signature buffer would be
    // partly unset.
    if (std::fread(signature, 1, sizeof(signature), reader.file) != sizeof(signature) ||
        png_sig_cmp(signature, 0, sizeof(signature)) != 0)
    {
        error = "not a PNG file";
        return false;
    }
    reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader.error, OnPngError, nullptr);
    if (reader.png)
    {
        reader.info = png_create_info_struct(reader.png);
    }
    if (!reader.png || !reader.info)
    {
        error = "out of memory";
        return false;
    }

    PngHeader header = {};
    if (!ReadPngHeader(reader.png, reader.info, reader.file, &header))
    {
        error = reader.error.message;
        return false;
    }
    // The fill and the writer both count on exactly four bytes per pixel with no gap between rows,
    // so another layout is refused here.
    if (header.width == 0 || header.height == 0 || header.rowBytes != size_t(header.width) * 4)
    {
        error = "unsupported pixel layout";
        return false;
    }
    const size_t bytes = header.rowBytes * header.height;
    // A given admit decides alone and may block until memory is free. The check against physical
    // memory is made only without one.
    if (admit)
    {
        if (!admit(header.width, header.height, error))
        {
            return false;
        }
    }
    else if (!FitsInMemory(bytes))
    {
        error = "image of " + std::to_string(header.width) + " x " + std::to_string(header.height) +
                " pixels does not fit in memory";
        return false;
    }

    std::vector<png_bytep> rows;
    try
    {
        image.pixels.resize(bytes);
        rows.resize(header.height);
    }
    catch (const std::bad_alloc&)
    {
        image = PngImage();
        error = "out of memory for " + std::to_string(header.width) + " x " + std::to_string(header.height) + " pixels";
        return false;
    }
    for (png_uint_32 y = 0; y < header.height; ++y)
    {
        // The rows lie one after another in the single buffer: at 3 pixels wide, row 2 starts at
        // byte 24.
        rows[y] = image.pixels.data() + header.rowBytes * y;
    }
    if (!ReadPngRows(reader.png, reader.info, rows.data()))
    {
        image = PngImage();
        error = reader.error.message;
        return false;
    }
    image.width = header.width;
    image.height = header.height;
    return true;
}

bool LoadImage(const std::string& path, PngImage& image, std::string& error, const ImageAdmission& admit)
{
    return ReadPng(path, image, error, admit);
}

bool MemoryBudget::Acquire(size_t bytes)
{
    // A request above the whole capacity could never be met, so it is refused at once instead of
    // waiting for ever.
    if (bytes > _capacity)
    {
        return false;
    }
    std::unique_lock<std::mutex> guard(_lock);
    // The held amount never exceeds the capacity, so the subtraction cannot wrap, while a sum of
    // held and bytes could. With capacity 100 and 70 held, a request for 40 waits until at most 60
    // are held.
    _released.wait(guard, [&] { return bytes <= _capacity - _held; });
    _held += bytes;
    _peak = std::max(_peak, _held);
    return true;
}

void MemoryBudget::Release(size_t bytes)
{
    {
        std::lock_guard<std::mutex> guard(_lock);
        _held -= std::min(bytes, _held);
    }
    // Waiters ask for different amounts. Waking just one might pick a request that still does not
    // fit while a smaller one that does sleeps on.
    _released.notify_all();
}

size_t MemoryBudget::Peak() const
{
    std::lock_guard<std::mutex> guard(_lock);
    return _peak;
}

// Estimates the peak memory for repairing one image. With 8-byte pointers, 1000 x 1000 pixels give
// 6100586 bytes, of which 4000000 are the pixels and 1048576 the fixed part.
size_t RepairMemoryNeed(uint32_t width, uint32_t height)
{
    // Two 32-bit sides can make 4 * w * h as large as about 2^66, so the sum is done in 128 bits
    // and then capped at SIZE_MAX.
    typedef unsigned __int128 Wide;
    const Wide w = width;
    const Wide h = height;
    // Pixels, the visibility mask with its padding, the row flags and the mask's column, the row
    // pointers of the decode and of the encode, and libpng's and zlib's buffers of both (a few rows
    // each, plus the compression state).
    const Wide need = 4 * w * h + (w + 2) * h + h + (w + 2) + 2 * sizeof(void*) * h + 8 * (4 * w + 1) + (Wide(1) << 20);
    return need > Wide(SIZE_MAX) ? SIZE_MAX : size_t(need);
}

// Starts from no limit, lowers it to half of physical memory when that is known, then to what each
// resource limit leaves. The result can be 0, in which case Acquire refuses each image, since an
// image needs at least 1 MiB.
size_t DefaultMemoryBudget(unsigned workers)
{
    size_t budget = SIZE_MAX;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
    {
        budget = size_t(pages) / 2 * size_t(pageSize);
    }
    // The program's mappings now (/proc/self/statm: total size, then the data size, in pages).
    size_t mapped[7] = {};
    if (std::FILE* statm = std::fopen("/proc/self/statm", "r"))
    {
        for (size_t& field : mapped)
        {
            unsigned long value = 0;
            if (std::fscanf(statm, "%lu", &value) != 1)
            {
                break;
            }
            field = size_t(value) * size_t(pageSize > 0 ? pageSize : 4096);
        }
        std::fclose(statm);
    }
    // Each worker maps its stack and, in glibc, an allocator arena of up to 64 MiB.
    struct rlimit stack;
    // An unlimited or unknown stack size gives no usable figure, so 8 MiB is assumed.
    const size_t stackBytes = getrlimit(RLIMIT_STACK, &stack) == 0 && stack.rlim_cur != RLIM_INFINITY
                                  ? size_t(stack.rlim_cur)
                                  : size_t(8) << 20;
    const size_t perWorker = stackBytes + (size_t(64) << 20);
    const size_t slack = size_t(64) << 20;
    const struct
    {
        int resource;
        size_t used;
    } limits[] = {{RLIMIT_AS, mapped[0]}, {RLIMIT_DATA, mapped[5]}};
    for (const auto& limit : limits)
    {
        struct rlimit value;
        if (getrlimit(limit.resource, &value) != 0 || value.rlim_cur == RLIM_INFINITY)
        {
            continue;
        }
        const size_t cap = size_t(value.rlim_cur);
        // With a limit of 2048 MiB, 100 MiB in use, 4 workers and 8 MiB stacks, 100 + 4 * 72 + 64
        // = 452 MiB are reserved and the budget is (2048 - 452) / 2 = 798 MiB.
        const size_t reserved = limit.used + size_t(std::max(1u, workers)) * perWorker + slack;
        // The comparison keeps the unsigned subtraction from wrapping to a huge budget when the
        // reserve already exceeds the limit.
        budget = std::min(budget, cap > reserved ? (cap - reserved) / 2 : 0);
    }
    return budget;
}

// Colours just the one-pixel ring of transparent pixels around visible ones. Filled pixels keep
// alpha 0 and so weigh nothing in later averages, which makes the result independent of the order
// of the scan.
void FillTransparentPixels(PngImage& image)
{
    const uint32_t width = image.width;
    const uint32_t height = image.height;
    if (width == 0 || height == 0)
    {
        return;
    }

    // visible: one byte per pixel with a column of padding on each side; rowHasVisible lets the
    // wide transparent areas go by without looking at their neighbours.
    const size_t stride = size_t(width) + 2;
    // The padding stays 0, so pixels at the left and right edges can look at both sides without a
    // bounds test. A row of 4 pixels takes 6 bytes, with pixel x at index x + 1.
    std::vector<uint8_t> visible(stride * height, 0);
    std::vector<uint8_t> rowHasVisible(height, 0);
    for (uint32_t y = 0; y < height; ++y)
    {
        const uint8_t* src = image.Pixel(0, y);
        uint8_t* mask = visible.data() + stride * y + 1;
        uint8_t any = 0;
        for (uint32_t x = 0; x < width; ++x)
        {
            // Any alpha above 0 counts as visible, even 1.
            const uint8_t v = src[4 * size_t(x) + 3] != 0;
            mask[x] = v;
            any |= v;
        }
        rowHasVisible[y] = any;
    }

    // For each x, tells whether this row or the one above or below has a visible pixel there.
    // Three neighbouring entries then answer for the whole 3 x 3 block.
    std::vector<uint8_t> column(stride, 0);
    for (uint32_t y = 0; y < height; ++y)
    {
        const bool above = y > 0 && rowHasVisible[y - 1];
        const bool below = y + 1 < height && rowHasVisible[y + 1];
        if (!above && !below && !rowHasVisible[y])
        {
            continue;
        }
        const uint8_t* here = visible.data() + stride * y;
        const uint8_t* up = above ? here - stride : nullptr;
        const uint8_t* down = below ? here + stride : nullptr;
        for (size_t i = 0; i < stride; ++i)
        {
            column[i] = here[i] | (up ? up[i] : 0) | (down ? down[i] : 0);
        }
        for (uint32_t x = 0; x < width; ++x)
        {
            // column and here carry the padding, so index x + 1 is pixel x.
            if (here[x + 1] || !(column[x] | column[x + 1] | column[x + 2]))
            {
                continue;
            }
            uint32_t red = 0, green = 0, blue = 0, alphaSum = 0;
            // The block is cut off at the image's edges; a corner pixel of a larger image looks at
            // 2 x 2 pixels.
            const uint32_t x0 = x > 0 ? x - 1 : 0;
            const uint32_t x1 = x + 1 < width ? x + 1 : x;
            const uint32_t y0 = y > 0 ? y - 1 : 0;
            const uint32_t y1 = y + 1 < height ? y + 1 : y;
            for (uint32_t ny = y0; ny <= y1; ++ny)
            {
                for (uint32_t nx = x0; nx <= x1; ++nx)
                {
                    // The pixel itself has alpha 0 and adds nothing.
                    AddNeighbour(image.Pixel(nx, ny), red, green, blue, alphaSum);
                }
            }
            uint8_t* p = image.Pixel(x, y);
            // Example: neighbours with red 200 at alpha 255 and red 100 at alpha 51 give (51000 +
            // 5100) / 306 = 183, rounded down, so the more opaque one counts more. The alpha byte
            // p[3] is not touched.
            p[0] = uint8_t(red / alphaSum);
            p[1] = uint8_t(green / alphaSum);
            p[2] = uint8_t(blue / alphaSum);
        }
    }
}

// The destination is replaced only by a rename, after the new file has been completely written and
// closed. A failure reported before that leaves the old file as it was and removes the temporary
// one.
bool WritePng(const std::string& path, const PngImage& image, std::string& error)
{
    // The buffer must match the stated size exactly, or the row pointers below would lead past its
    // end.
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height * 4)
    {
        error = "no image to write";
        return false;
    }

    // Write beside the file the path names (through a link, beside its target), so the rename
    // replaces it on the same file system.
    std::string target = path;
    struct stat linkInfo;
    // A rename onto a link would replace the link itself and leave its target unrepaired.
    if (lstat(path.c_str(), &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode))
    {
        char* resolved = realpath(path.c_str(), nullptr);
        if (!resolved)
        {
            error = SystemError("cannot resolve link");
            return false;
        }
        target = resolved;
        std::free(resolved);
    }
    // mkstemp makes a file that only its owner can read and write, so the old file's permissions
    // are put back later; a new file gets 0644.
    mode_t mode = 0644;
    struct stat old;
    if (stat(target.c_str(), &old) == 0)
    {
        mode = old.st_mode & 07777;
    }

    std::string temporary = target + ".halomend-XXXXXX";
    // Fills in the X characters in place, so temporary holds the real name afterwards.
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
    {
        error = SystemError("cannot create temporary file");
        return false;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (!file)
    {
        error = SystemError("cannot open temporary file");
        close(fd);
        unlink(temporary.c_str());
        return false;
    }

    bool written = false;
    {
        // The inner block ends the writer's life before the stream it writes to is closed.
        PngWriter writer;
        writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer.error, OnPngError, nullptr);
        if (writer.png)
        {
            writer.info = png_create_info_struct(writer.png);
        }
        std::vector<png_bytep> rows(image.height);
        for (uint32_t y = 0; y < image.height; ++y)
        {
            rows[y] = const_cast<png_bytep>(image.Pixel(0, y));
        }
        if (!writer.png || !writer.info)
        {
            error = "out of memory";
        }
        else if (!WritePngRows(writer.png, writer.info, file, &image, rows.data()))
        {
            error = writer.error.message;
        }
        else
        {
            written = true;
        }
    }
    // The order counts: fflush hands the buffered bytes to the system before fsync asks for them
    // to reach the disk. All of it comes before the rename, so the final name is not given to data
    // that has not been synced.
    if (written && (std::fflush(file) != 0 || fchmod(fd, mode) != 0 || fsync(fd) != 0))
    {
        error = SystemError("cannot write temporary file");
        written = false;
    }
    // The stream is closed in each case, but an earlier error text is kept over one from the
    // close.
    if (std::fclose(file) != 0 && written)
    {
        error = SystemError("cannot close temporary file");
        written = false;
    }
    if (written && std::rename(temporary.c_str(), target.c_str()) != 0)
    {
        error = SystemError("cannot replace file");
        written = false;
    }
    if (!written)
    {
        unlink(temporary.c_str());
    }
    return written;
}

bool RepairImage(const std::string& sourcePath, const std::string& destinationPath, std::string& error,
                 MemoryBudget* budget)
{
    // Declared before the image, so the image's memory is freed before its share is given back.
    struct Share
    {
        MemoryBudget* budget = nullptr;
        size_t bytes = 0;
        // Runs on each way out, including exceptions, and does nothing when no share was taken.
        ~Share()
        {
            if (budget && bytes)
            {
                budget->Release(bytes);
            }
        }
    } share;
    // Stays empty without a budget, which makes ReadPng fall back on its own memory check.
    ImageAdmission admit;
    if (budget)
    {
        admit = [budget, &share](uint32_t width, uint32_t height, std::string& reason)
        {
            const size_t need = RepairMemoryNeed(width, height);
            if (!budget->Acquire(need))
            {
                reason = "a " + std::to_string(width) + " x " + std::to_string(height) + " image needs " +
                         std::to_string(need >> 20) + " MiB to repair, more than the " +
                         std::to_string(budget->Capacity() >> 20) + " MiB that Halomend may use";
                return false;
            }
            // Recorded only after Acquire succeeded, so a refused image gives nothing back.
            share.budget = budget;
            share.bytes = need;
            return true;
        };
    }
    // The fill's masks and the writer's row list can run out of memory as well as the decode, so
    // the try covers all three steps.
    try
    {
        PngImage image;
        if (!LoadImage(sourcePath, image, error, admit))
        {
            return false;
        }
        FillTransparentPixels(image);
        return WritePng(destinationPath, image, error);
    }
    catch (const std::bad_alloc&)
    {
        error = "out of memory";
        return false;
    }
}
