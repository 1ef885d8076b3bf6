#include "Core/Log.h"
#include "resources/ImageFileBytes.h"
#include "resources/ImageLoader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace Render
{
namespace
{
constexpr uint32_t MAX_SIDE = 16384;
constexpr size_t MAX_BYTES = size_t(256) << 20;
// Deflate gives at most 1032 bytes per byte, and the expansions asked of libpng (a 1-bit palette
// to 32-bit pixels) at most 32 times that: a picture larger than this many times its file is a
// lie of its header, refused before its buffer is made.
constexpr size_t MAX_EXPANSION = size_t(1032) * 32;
// Chunks the game never reads; skipped unread, so a text chunk's declared length asks nothing.
const png_byte IGNORED_CHUNKS[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0eXIf\0";
constexpr int IGNORED_CHUNK_COUNT = 6;

struct PngSource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

struct PngErrorState
{
    std::jmp_buf jump;
    char message[256];
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length)
{
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->size - source->position)
        png_error(png, "unexpected end of file");
    std::memcpy(out, source->data + source->position, length);
    source->position += length;
}

// libpng reports through these; an error returns to the recovery point of the decode.
void OnPngError(png_structp png, png_const_charp message)
{
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof(state->message), "%s", message ? message : "");
    std::longjmp(state->jump, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Owner of the decoder structures.
struct PngDecoder
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngDecoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// Everything that lives across the recovery point is set up before it and only read after a
// jump, so no destructor is skipped by the jump.
bool Decode(PngDecoder& decoder, PngErrorState& errors, PngSource& source, GfxFileInfo* info, Image& result,
            std::vector<png_bytep>& rows, std::vector<uint8_t>& pixels)
{
    png_structp png = decoder.png;
    png_infop pngInfo = decoder.info;
    if (setjmp(errors.jump))
        return false;
    png_set_read_fn(png, &source, ReadFromMemory);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, MAX_SIDE, MAX_SIDE);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, IGNORED_CHUNKS, IGNORED_CHUNK_COUNT);
    // No chunk is longer than the file that holds it.
    png_set_chunk_malloc_max(png, source.size + 1);
    png_read_info(png, pngInfo);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, pngInfo, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    if (info)
    {
        info->width = uint16_t(width);
        info->height = uint16_t(height);
        info->hasAlpha = !(colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_RGB);
        return true;
    }
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE && bitDepth <= 8)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, pngInfo, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(png);
    png_set_bgr(png);
    double fileGamma = 0;
    if (png_get_gAMA(png, pngInfo, &fileGamma))
        png_set_gamma(png, 2.2, fileGamma);
    else
        png_set_gamma(png, 2.2, 0.45455);
    png_read_update_info(png, pngInfo);

    const size_t rowBytes = png_get_rowbytes(png, pngInfo);
    const int outType = png_get_color_type(png, pngInfo);
    if (rowBytes * height > MAX_BYTES)
        png_error(png, "image too large");
    if (rowBytes * height / MAX_EXPANSION > source.size)
        png_error(png, "image larger than its file can hold");
    pixels.assign(rowBytes * height, 0);
    rows.resize(height);
    // The file's first row is the top of the picture: it goes to the last row of the buffer.
    for (png_uint_32 r = 0; r < height; ++r)
        rows[r] = pixels.data() + size_t(height - 1 - r) * rowBytes;
    png_read_image(png, rows.data());

    result.width = uint16_t(width);
    result.height = uint16_t(height);
    switch (outType)
    {
    case PNG_COLOR_TYPE_GRAY:
        result.pixelType = PIXEL_GRAY, result.bytesPerPixel = 1, result.hasAlpha = false;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        result.pixelType = PIXEL_GRAY_ALPHA, result.bytesPerPixel = 2, result.hasAlpha = true;
        break;
    case PNG_COLOR_TYPE_RGB:
        result.pixelType = PIXEL_888, result.bytesPerPixel = 3, result.hasAlpha = false;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        result.pixelType = PIXEL_8888, result.bytesPerPixel = 4, result.hasAlpha = true;
        break;
    default:
        png_error(png, "unsupported colour type");
    }
    if (rowBytes != size_t(width) * result.bytesPerPixel)
        png_error(png, "unsupported sample layout");
    return true;
}
} // namespace

bool DecodePng(Image& image, const uint8_t* data, size_t size, const std::string& name, GfxFileInfo* info)
{
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0)
    {
        WriteError("Error while checking signature: " + name);
        return false;
    }
    PngErrorState errors;
    errors.message[0] = 0;
    PngDecoder decoder;
    decoder.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
    if (!decoder.png)
    {
        WriteError("Error while allocating memory for reading data: " + name);
        return false;
    }
    decoder.info = png_create_info_struct(decoder.png);
    if (!decoder.info)
    {
        WriteError("Error while reading texture info: " + name);
        return false;
    }
    PngSource source{data, size, 8};
    Image result = image;
    std::vector<png_bytep> rows;
    std::vector<uint8_t> pixels;
    if (!Decode(decoder, errors, source, info, result, rows, pixels))
    {
        WriteError("Error while decoding PNG file " + name + ": " + errors.message);
        return false;
    }
    if (info)
        return true;
    result.pixels.swap(pixels);
    result.compressedFormat = 0;
    result.compressedSize = 0;
    result.mipCount = 1;
    image = result;
    return true;
}

bool ReadPng(Image& image, const std::string& file, GfxFileInfo* info)
{
    std::vector<uint8_t> bytes;
    if (!ReadFileBytes(file, bytes))
    {
        WriteError("Failed to open the file: " + file);
        return false;
    }
    return DecodePng(image, bytes.data(), bytes.size(), file, info);
}

} // namespace Render
