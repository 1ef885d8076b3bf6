/*
 * Decodes JPEG files with libjpeg into rows stored from the bottom up, with colour samples turned
 * from red-first to blue-first. A reader loads the whole file into memory, then DecodeJpeg passes
 * each scanline to that reader's sink, which places it in a local buffer. Fatal libjpeg errors
 * jump back into DecodeJpeg, which returns false and leaves the reason in the decoder for the log.
 * The image is written only after all decoding has succeeded.
 */
#include "Core/Log.h"
#include "resources/ImageFileBytes.h"
#include "resources/ImageLoader.h"

#include <algorithm>
#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <jerror.h>

namespace Render
{
namespace
{
// Checked for full decodes only. A side within this limit also fits the 16-bit casts made for the
// image.
constexpr uint32_t MAX_SIDE = 16384;
// Twice what Huffman data can reach, which leaves some slack: a 1000-byte file may claim 1000 x
// 1000 pixels (the limit is 1,024,000) but not 1100 x 1000.
constexpr uint64_t MAX_PIXELS_PER_BYTE = 1024;

// The standard error manager, except that a fatal error returns to the decode's recovery
// point instead of ending the process.
struct JpegErrors
{
    // Must stay the first member: OnJpegError casts libjpeg's pointer to it back to a JpegErrors
    // pointer.
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr decoder)
{
    auto* errors = reinterpret_cast<JpegErrors*>(decoder->err);
    (*decoder->err->format_message)(decoder, errors->message);
    // libjpeg does not allow error_exit to return. The text is formatted before the jump so that
    // the reader can still log it.
    std::longjmp(errors->jump, 1);
}

// Warnings are ignored, except the end of the data: the rest of a cut file would be decoded
// from nothing (seconds for a large header), so a cut file is refused as corrupt.
void OnJpegMessage(j_common_ptr decoder, int level)
{
    // Level -1 marks a warning; levels from 0 up are trace messages.
    if (level == -1 && decoder->err->msg_code == JWRN_JPEG_EOF)
        OnJpegError(decoder);
}

// Must stay where it was built: info.err points into the same object, so a copy would still point
// at the old one.
struct JpegDecoder
{
    jpeg_decompress_struct info;
    JpegErrors errors;
    // Set once jpeg_create_decompress has returned; until then there is nothing in info to
    // destroy.
    bool isCreated = false;
    JpegDecoder()
    {
        // jpeg_std_error fills in all the handlers, so the two replacements have to come after it.
        // err is set this early because jpeg_create_decompress can already report an error through
        // it.
        info.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = OnJpegError;
        errors.manager.emit_message = OnJpegMessage;
        errors.message[0] = 0;
    }
    ~JpegDecoder()
    {
        if (isCreated)
            jpeg_destroy_decompress(&info);
    }
};

// Shape of the decoded rows. After a header-only read just width and height are set, and
// components stays 0.
struct Scanlines
{
    uint32_t width = 0;
    uint32_t height = 0;
    int components = 0;
    bool isGray = false;
};

// Header, then every scanline handed to the sink from the top. Nothing with a destructor is
// made between the recovery point and the end.
template <typename Sink>
bool DecodeJpeg(JpegDecoder& decoder, const std::vector<uint8_t>& bytes, bool grayOutput, bool headerOnly,
                Scanlines& out, std::vector<uint8_t>& line, Sink&& sink)
{
    jpeg_decompress_struct* info = &decoder.info;
    // Gives 0 when the point is set and nonzero when OnJpegError jumps back from a libjpeg call
    // below.
    if (setjmp(decoder.errors.jump))
        return false;
    jpeg_create_decompress(info);
    decoder.isCreated = true;
    // libjpeg reads straight from this buffer, so bytes must stay alive and unchanged until
    // decoding ends.
    jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(info, TRUE);
    out.width = info->image_width;
    out.height = info->image_height;
    // Leaves before the size checks and before any pixel memory is needed; the sink is not called.
    if (headerOnly)
        return true;
    if (out.width == 0 || out.height == 0 || out.width > MAX_SIDE || out.height > MAX_SIDE)
    {
        // This refusal does not come from libjpeg, so the message that the reader will log is
        // written by hand.
        std::snprintf(decoder.errors.message, sizeof(decoder.errors.message), "bad size in the header");
        return false;
    }
    // Huffman data spends at least a bit on each 8 x 8 block: at most 512 pixels a byte. A header
    // claiming far more than the file can hold is refused before anything is decoded.
    if (!info->arith_code && uint64_t(out.width) * out.height > uint64_t(bytes.size()) * MAX_PIXELS_PER_BYTE)
    {
        std::snprintf(decoder.errors.message, sizeof(decoder.errors.message), "size larger than the file can hold");
        return false;
    }
    // The condition groups as (grayOutput or gray file). Everything else is asked for as RGB; a
    // colour space libjpeg cannot convert, such as CMYK, raises an error in the next call. The
    // choice has to be made before decompression starts.
    info->out_color_space = grayOutput || info->jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_start_decompress(info);
    out.components = info->output_components;
    out.isGray = info->out_color_space == JCS_GRAYSCALE;
    // The output size and component count are valid only after jpeg_start_decompress.
    line.resize(size_t(info->output_width) * info->output_components);
    while (info->output_scanline < info->output_height)
    {
        JSAMPROW row = line.data();
        // Taken before the read, because jpeg_read_scanlines advances output_scanline.
        const uint32_t index = info->output_scanline;
        if (jpeg_read_scanlines(info, &row, 1) != 1)
            break;
        sink(index, line.data());
    }
    // Raises an error if the loop stopped before the last row, so a partial picture is not
    // reported as success. It also reads on to the end marker, so data that runs out here is
    // refused too.
    jpeg_finish_decompress(info);
    return true;
}

// Logs the failure itself, so callers just return false and one line is written.
bool OpenBytes(const std::string& file, std::vector<uint8_t>& bytes)
{
    if (ReadFileBytes(file, bytes))
        return true;
    WriteError("Failed to open the file: " + file);
    return false;
}

void LogJpegError(const std::string& file, const JpegDecoder& decoder)
{
    WriteError("Error while decoding JPEG file " + file + ": " + decoder.errors.message);
}
} // namespace

// With an info record only the header is decoded, and image is not touched.
bool ReadJpeg(Image& image, const std::string& file, GfxFileInfo* info)
{
    std::vector<uint8_t> bytes;
    if (!OpenBytes(file, bytes))
        return false;
    JpegDecoder decoder;
    Scanlines shape;
    std::vector<uint8_t> line;
    std::vector<uint8_t> pixelBytes;
    std::vector<uint8_t>* pixels = &pixelBytes;
    uint32_t height = 0;
    const bool isRead = DecodeJpeg(decoder, bytes, false, info != nullptr, shape, line,
                                   [&](uint32_t index, const uint8_t* samples)
                                   {
                                       // The first scanline allocates the whole picture, since the
                                       // component count is known only once decompression has
                                       // started.
                                       if (pixels->empty())
                                       {
                                           height = shape.height;
                                           pixels->resize(size_t(shape.width) * shape.height * shape.components);
                                       }
                                       // Scanlines arrive from the top but are stored from the
                                       // bottom: with height 4, index 0 goes to row 3 and index 3
                                       // to row 0.
                                       uint8_t* row =
                                           pixels->data() + size_t(height - 1 - index) * shape.width * shape.components;
                                       for (uint32_t k = 0; k < shape.width; ++k)
                                       {
                                           if (shape.components == 3)
                                           {
                                               row[k * 3] = samples[k * 3 + 2];
                                               row[k * 3 + 1] = samples[k * 3 + 1];
                                               row[k * 3 + 2] = samples[k * 3];
                                           }
                                           else
                                               row[k] = samples[k];
                                       }
                                   });
    if (!isRead)
    {
        LogJpegError(file, decoder);
        return false;
    }
    if (info)
    {
        // The casts lose nothing: a JPEG header stores each side in 16 bits. The record's kind is
        // left alone.
        info->width = uint16_t(shape.width);
        info->height = uint16_t(shape.height);
        info->hasAlpha = false;
        return true;
    }
    // Nothing below can fail, so the image changes completely or not at all.
    image.width = uint16_t(shape.width);
    image.height = uint16_t(shape.height);
    image.hasAlpha = false;
    image.bytesPerPixel = uint8_t(shape.components);
    image.pixelType = shape.isGray ? PIXEL_GRAY : PIXEL_888;
    image.compressedFormat = 0;
    image.compressedSize = 0;
    image.mipCount = 1;
    // Hands over the buffer without copying it; the old pixels are freed with pixelBytes on
    // return.
    image.pixels.swap(pixelBytes);
    return true;
}

// Fills one buffer in two passes: the colour file writes opaque pixels, then the alpha file
// replaces the last byte of each pixel it covers. If either file fails, the image stays as it was.
bool ReadJpegWithAlpha(Image& image, const std::string& colorFile, const std::string& alphaFile)
{
    std::vector<uint8_t> bytes;
    if (!OpenBytes(colorFile, bytes))
        return false;
    Scanlines color;
    std::vector<uint8_t> line;
    std::vector<uint8_t> pixelBytes;
    std::vector<uint8_t>* pixels = &pixelBytes;
    int bpp = 0;
    {
        // The inner block frees the first decoder's memory before the alpha file is read.
        JpegDecoder decoder;
        const bool isRead = DecodeJpeg(decoder, bytes, false, false, color, line,
                                       [&](uint32_t index, const uint8_t* samples)
                                       {
                                           if (pixels->empty())
                                           {
                                               // One extra byte for alpha: 4 for a colour file, 2
                                               // for a gray one.
                                               bpp = color.components + 1;
                                               pixels->resize(size_t(color.width) * color.height * bpp);
                                           }
                                           uint8_t* row =
                                               pixels->data() + size_t(color.height - 1 - index) * color.width * bpp;
                                           for (uint32_t k = 0; k < color.width; ++k)
                                           {
                                               uint8_t* p = row + size_t(k) * bpp;
                                               if (color.components == 3)
                                               {
                                                   p[0] = samples[k * 3 + 2];
                                                   p[1] = samples[k * 3 + 1];
                                                   p[2] = samples[k * 3];
                                                   // Pixels that a smaller alpha file does not reach
                                                   // keep this opaque value.
                                                   p[3] = 255;
                                               }
                                               else
                                               {
                                                   p[0] = samples[k];
                                                   p[1] = 255;
                                               }
                                           }
                                       });
        if (!isRead)
        {
            LogJpegError(colorFile, decoder);
            return false;
        }
    }
    std::vector<uint8_t> alphaBytes;
    if (!OpenBytes(alphaFile, alphaBytes))
        return false;
    Scanlines alpha;
    // Gray output is forced for this pass, so there is one sample per pixel even when the alpha
    // file was saved in colour.
    JpegDecoder decoder;
    // An alpha file of another size only writes where it overlaps the colour pixels.
    const bool isRead = DecodeJpeg(decoder, alphaBytes, true, false, alpha, line,
                                   [&](uint32_t index, const uint8_t* samples)
                                   {
                                       // The two pictures are aligned at the bottom left. With 6
                                       // alpha rows over 4 colour rows, index 0 gives r = 5 and is
                                       // skipped, while index 2 gives r = 3, the top colour row.
                                       const int64_t r = int64_t(alpha.height) - 1 - index;
                                       if (r < 0 || r >= int64_t(color.height))
                                           return;
                                       uint8_t* row = pixels->data() + size_t(r) * color.width * bpp;
                                       const uint32_t count = std::min(alpha.width, color.width);
                                       for (uint32_t k = 0; k < count; ++k)
                                           row[size_t(k) * bpp + bpp - 1] = samples[k];
                                   });
    if (!isRead)
    {
        LogJpegError(alphaFile, decoder);
        return false;
    }
    // A size mismatch is only a warning; the image is still delivered, with the colour file's
    // size.
    if (alpha.width != color.width || alpha.height != color.height)
        LogWarning("Alpha file " + alphaFile + " does not match the size of " + colorFile);
    image.width = uint16_t(color.width);
    image.height = uint16_t(color.height);
    image.hasAlpha = true;
    image.bytesPerPixel = uint8_t(bpp);
    image.pixelType = color.components == 1 ? PIXEL_GRAY_ALPHA : PIXEL_8888;
    image.compressedFormat = 0;
    image.compressedSize = 0;
    image.mipCount = 1;
    image.pixels.swap(pixelBytes);
    return true;
}

} // namespace Render
