#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Image files made at test time with libpng and libjpeg. Pixel rows are given top row first,
// as the files store them.
namespace ImageFixtures
{
struct Rgba
{
    uint8_t r, g, b, a;
};

// 8-bit RGBA, RGB, gray or gray+alpha PNG (colorType as libpng's PNG_COLOR_TYPE_*); samples
// row-major, the channels the colour type has.
std::string PngBytes(int width, int height, int colorType, const std::vector<uint8_t>& samples);
// 8-bit palette PNG; tRNS written when trns is not empty.
std::string PalettePngBytes(int width, int height, const std::vector<Rgba>& palette,
                            const std::vector<uint8_t>& indices, const std::vector<uint8_t>& trns);
// Baseline JPEG, 1 or 3 components, quality 100.
std::string JpegBytes(int width, int height, int components, const std::vector<uint8_t>& samples);
// 128-byte DDS header with the given fields, then the data.
std::string DdsBytes(uint32_t width, uint32_t height, uint32_t linearSize, uint32_t mipmaps, const char* fourCC,
                     const std::string& data);
// A flat picture of one colour.
std::vector<uint8_t> Flat(int width, int height, int channels, const std::vector<uint8_t>& pixel);
} // namespace ImageFixtures
