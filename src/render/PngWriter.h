#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Render
{
// An 8-bit PNG of width x height pixels, rows top first, each pixel `channels` bytes: 3 (RGB) or
// 4 (RGBA). False with libpng's reason in error.
bool EncodePng(const uint8_t* pixels, uint32_t width, uint32_t height, int channels, std::vector<uint8_t>& file,
               std::string& error);
} // namespace Render
