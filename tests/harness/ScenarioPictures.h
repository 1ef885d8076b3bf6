#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The pictures of a scenario: the back buffer taken as a screenshot, written to and read from PNG
// files, and compared with a reference picture pixel by pixel.

// Rows top first, four bytes a pixel: red, green, blue, alpha.
struct ScenarioPicture
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};

// The back buffer's pixels as the device reads them (rows top first, blue-green-red-alpha in each
// little-endian word) made into a picture; alpha becomes opaque (the window's alpha is no colour).
ScenarioPicture PictureFromBackBuffer(const std::vector<uint32_t>& bgra, int width, int height);

// An RGB PNG (alpha left out). False with the reason in error.
bool WriteScenarioPng(const std::string& path, const ScenarioPicture& picture, std::string& error);
// Any PNG, made RGBA. False with the reason in error.
bool ReadScenarioPng(const std::string& path, ScenarioPicture& picture, std::string& error);

struct PictureDifference
{
    bool sameSize = true;
    // Pixels with a channel further apart than the limit.
    int differing = 0;
    // The largest difference of any channel of any pixel.
    int largest = 0;
    // The first differing pixel (rows top first) and its colours.
    int x = -1;
    int y = -1;
    uint8_t expected[3] = {0, 0, 0};
    uint8_t shown[3] = {0, 0, 0};
};

// Compares red, green and blue; a channel differs when it lies more than limit apart (0: exactly).
PictureDifference ComparePictures(const ScenarioPicture& shown, const ScenarioPicture& expected, int limit);
// "the same" or what differs, in words, for a test's failure.
std::string DescribeDifference(const PictureDifference& difference, const ScenarioPicture& shown,
                               const ScenarioPicture& expected, int limit);
