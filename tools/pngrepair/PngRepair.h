#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Halomend's image work: decode a PNG into 8-bit RGBA, give the invisible pixels at the edge of the
// visible area the colour of their visible neighbours, and write the image back. Each call works on
// its own image, so files may be repaired on several threads at once.

// An image as the repair sees it: 4 bytes per pixel (red, green, blue, alpha), rows top-down.
struct PngImage
{
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> pixels;

    uint8_t* Pixel(uint32_t x, uint32_t y) { return pixels.data() + (size_t(y) * width + x) * 4; }
    const uint8_t* Pixel(uint32_t x, uint32_t y) const { return pixels.data() + (size_t(y) * width + x) * 4; }
};

// Decodes any PNG (palette, grey, 16-bit, with or without alpha) into 8-bit RGBA: 16-bit samples
// keep their high byte, images without alpha get alpha 255, and a gAMA chunk other than 1/2.2 has
// the colours converted to a display gamma of 2.2. On failure, error says why and image is empty.
bool ReadPng(const std::string& path, PngImage& image, std::string& error);

// Chooses the decoder for the file; PNG is the only format there is.
bool LoadImage(const std::string& path, PngImage& image, std::string& error);

// Every pixel of alpha 0 with at least one neighbour of alpha above 0 (of the 8 around it, as far as
// they lie inside the image) takes the alpha-weighted mean colour of those neighbours, truncated;
// its alpha stays 0. Only visible pixels are read for colour, so one pass never feeds on itself.
void FillTransparentPixels(PngImage& image);

// Writes the image as an 8-bit RGBA PNG, default compression and filters, no other chunks. The data
// goes to a temporary file beside the destination, which is flushed and then renamed over it, so the
// old file stays whole when anything fails.
bool WritePng(const std::string& path, const PngImage& image, std::string& error);

// Decodes the source, fills its transparent pixels and writes it to the destination. A source that
// cannot be decoded is left alone and nothing is written.
bool RepairImage(const std::string& sourcePath, const std::string& destinationPath, std::string& error);
