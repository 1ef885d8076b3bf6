#pragma once

// Ogg Vorbis encoding of mono float samples, one logical stream with the given serial number.

#include <cstdint>
#include <string>
#include <vector>

namespace Content
{
std::string EncodeVorbis(const std::vector<float>& samples, int rate, float quality, int serial);

} // namespace Content
