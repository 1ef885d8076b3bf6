#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Render
{
// Pixel types of images, textures and descriptions. Colour pixels are stored blue first.
enum PixelType : uint8_t
{
    PIXEL_DEFAULT = 0,    // as a request: keep the decoded type
    PIXEL_8888 = 1,       // B, G, R, A
    PIXEL_888 = 2,        // B, G, R
    PIXEL_4444 = 3,       // little-endian word: A 12-15, R 8-11, G 4-7, B 0-3
    PIXEL_5551 = 4,       // A 15, R 10-14, G 5-9, B 0-4
    PIXEL_565 = 5,        // R 11-15, G 5-10, B 0-4
    PIXEL_GRAY = 6,       // one gray byte
    PIXEL_ALPHA = 7,      // one alpha byte
    PIXEL_GRAY_ALPHA = 8, // gray, alpha
    PIXEL_COMPRESSED = 9  // DDS block data; never converted
};

// Exact, case-sensitive names; null, "default" and unknown names give 0.
uint8_t PixelTypeFromString(const char* text);

// A decoded picture: bottom row first, each row width x bytesPerPixel bytes in the layout of the
// pixel type (compressed data: the DDS blocks). Decoding (Read, ReadInfo) is done by the image
// readers of the resources library; a texture holds its pixels only between loading and upload.
struct Image
{
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t compressedSize = 0;
    uint32_t compressedFormat = 0; // DDS FourCC, little-endian; 0 for plain pixels
    std::vector<uint8_t> pixels;
    int mipCount = 1;
    // An image filled by hand is 8888 unless it says otherwise; the readers set all three.
    uint8_t bytesPerPixel = 4;
    bool hasAlpha = true;
    uint8_t pixelType = PIXEL_8888;
    std::string sourcePath;

    Image() = default;
    explicit Image(const std::string& path);

    // Finds the file among the variants of the name and decodes it; the name becomes the source.
    void Read(const std::string& name);
    // Width, height and alpha only, from the variant table or the file's header.
    void ReadInfo(const std::string& name);
    // In place; dither selects error diffusion for the 16-bit types.
    void ConvertTo(uint8_t target, bool dither);
    // Power-of-two sides, picture at the bottom-left, the rest zero.
    void PadToPow2();
    void ReleasePixels() { std::vector<uint8_t>().swap(pixels); }

    bool HasPixels() const { return !pixels.empty(); }
    // Bytes the pixel array must hold for the stated size.
    size_t ExpectedSize() const { return size_t(width) * height * bytesPerPixel; }
};

// Channel quantisers of the 16-bit conversions: each value clamped to 0..255, then reduced to
// the representable level with its top bits copied down.
struct Quantized
{
    int c1, c2, c3, alpha;
};
Quantized QuantizeTo4444(int c1, int c2, int c3, int alpha);
Quantized QuantizeTo5551(int c1, int c2, int c3, int alpha);
Quantized QuantizeTo565(int c1, int c2, int c3, int alpha);

// The decoders behind Image::Read and Image::ReadInfo; the resources library installs them.
struct ImageFileReaders
{
    void (*read)(Image& image, const std::string& name) = nullptr;
    void (*readInfo)(Image& image, const std::string& name) = nullptr;
};
void SetImageFileReaders(const ImageFileReaders& readers);

} // namespace Render
