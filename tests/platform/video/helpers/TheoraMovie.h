#pragma once

#include <string>
#include <vector>

namespace VideoTest
{
// A generated movie: colour bars over the top half (red, green, blue, white from the left), a
// black bottom half, and the frame number as eight squares (bit 0 on the left, white = 1) in
// the bottom 16 rows; with a sine tone when audioChannels is not 0. Same input, same bytes.
struct MovieSpec
{
    int width = 64; // multiples of 16
    int height = 48;
    int fpsNumerator = 16;
    int fpsDenominator = 1;
    int frames = 32;
    int audioChannels = 1;
    int audioRate = 22050;
    double toneFrequency = 440.0;
    int quality = 48; // Theora 0..63
};

std::vector<unsigned char> EncodeTheoraMovie(const MovieSpec& spec);
// Writes the movie to path; false when the file cannot be written.
bool WriteTheoraMovie(const std::string& path, const MovieSpec& spec);

// Reads the frame number back from 4-byte pixels (blue, green, red, alpha), rows pitch bytes
// apart; bottomUp when the picture's bottom row comes first.
int ReadFrameCounter(const unsigned char* pixels, int width, int height, int pitch, bool bottomUp);

// Pixel (x, y) of the picture, y from the top, as 0xRRGGBB.
unsigned int PixelAt(const unsigned char* pixels, int pitch, int x, int y);
// True when each channel of the pixel is within tolerance of the colour 0xRRGGBB.
bool IsNear(unsigned int pixel, unsigned int colour, int tolerance = 40);
} // namespace VideoTest
