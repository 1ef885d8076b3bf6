#pragma once

// Ogg Vorbis encoding of mono float samples, one logical stream with the given serial number.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Content
{
// The pages of one stream: the header pages (the first opens the stream) and the data pages with
// the time in seconds at which each ends, for muxing beside a video stream.
struct OggPages
{
    std::vector<std::string> headers;
    std::vector<std::pair<double, std::string>> data;
};

OggPages EncodeVorbisPages(const std::vector<float>& samples, int rate, float quality, int serial);
std::string EncodeVorbis(const std::vector<float>& samples, int rate, float quality, int serial);
} // namespace Content
