/*
 * Stands in for a texture with plain memory, counting uploads and draws.
 */
#include "audio/video/VideoFrameSink.h"

#include <algorithm>

// Each member builds on those declared before it, so their order matters. Width 10 with pitch 0
// gives 40 bytes a row; negative sizes become 0.
MemoryFrameSink::MemoryFrameSink(int width, int height, int pitch)
    : _width(std::max(0, width)), _height(std::max(0, height)), _pitch(std::max(pitch, _width * 4)),
      _pixels(static_cast<size_t>(_pitch) * static_cast<size_t>(_height), 0)
{
}

unsigned char* MemoryFrameSink::Lock(int& pitch)
{
    pitch = _pitch;
    return _pixels.empty() ? nullptr : _pixels.data();
}

void MemoryFrameSink::Draw(float, float, float, float)
{
    ++_draws;
}
