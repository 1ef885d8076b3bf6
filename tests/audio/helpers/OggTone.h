#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace AudioTest
{
// A sine tone of the given length encoded as Ogg Vorbis (same input, same bytes), with optional
// seeded noise of the given amplitude so that the stream is as dense as real sound.
std::string EncodeOggTone(int channels, int rate, double seconds, double frequency, float quality = 0.3f,
                          float noise = 0.0f);

// Frequency of the first channel of interleaved 16-bit samples, from rising zero crossings.
double EstimateFrequency(const int16_t* samples, size_t frames, int channels, int rate);
double EstimateFrequency(const std::vector<char>& pcm, int channels, int rate);
} // namespace AudioTest
