#pragma once

#include <boost/shared_ptr.hpp>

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

typedef boost::shared_ptr<std::vector<uint8_t>> PixelData;

// A decoded picture: bottom row first. Copies share the pixels. Decoding (Read, ReadInfo) lives
// with the image readers; a texture holds its image only between loading and uploading.
struct Image
{
    uint16_t width = 0;
    uint16_t height = 0;
    int32_t compressedSize = 0;
    uint32_t compressedFormat = 0; // DDS FourCC, little-endian; 0 for plain pixels
    PixelData pixels;
    uint8_t mipCount = 1;
    uint8_t bytesPerPixel = 0;
    bool hasAlpha = false;
    uint8_t pixelType = PIXEL_DEFAULT;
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
    void ReleasePixels() { pixels.reset(); }

    bool HasPixels() const { return pixels && !pixels->empty(); }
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

} // namespace Render
