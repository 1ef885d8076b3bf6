#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Small PNG files for the repair tests, written and read with libpng directly.

struct RawPng
{
    uint32_t width = 0;
    uint32_t height = 0;
    int bitDepth = 8;
    int colourType = 6;                // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    std::vector<uint8_t> rows;         // packed rows as stored in the file, top-down
    std::vector<uint8_t> palette;      // RGB triples (colour type 3)
    std::vector<uint8_t> transparency; // tRNS bytes as stored (colour type 3: one alpha per entry)
    bool hasGamma = false;
    double gamma = 0.45455;
};

// An 8-bit RGBA image from (r, g, b, a) quadruples, top-down.
RawPng Rgba8(uint32_t width, uint32_t height, const std::vector<uint8_t>& rgba);

void WriteRawPng(const std::string& path, const RawPng& png);
// A decompression bomb: a side x side image of one colour (1-bit grey) that compresses to a few
// hundred kilobytes and decodes to 4 x side x side bytes of RGBA.
std::string EncodeBlankBomb(uint32_t side);
std::string EncodeRawPng(const RawPng& png);

// Reads a file as it is stored; fails the test when it is not readable.
RawPng ReadRawPng(const std::string& path);

// Program output helpers.
struct ProgramResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& arguments,
                         const std::string& scratchFolder);
