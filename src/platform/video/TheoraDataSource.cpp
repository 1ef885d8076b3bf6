/*
 * Serves a clip's bytes from a vector: Read copies from the current position and moves it on, Seek
 * stops at the size, so the position never passes the end and Read there gives 0.
 */
#include "platform/video/TheoraDataSource.h"

#include <algorithm>

#include <cstring>

TheoraMemoryDataSource::TheoraMemoryDataSource(const std::string& name, std::vector<unsigned char> bytes)
    : _name(name), _bytes(std::move(bytes))
{
}

int TheoraMemoryDataSource::Read(void* buffer, int n)
{
    if (n <= 0 || _position >= _bytes.size())
    {
        return 0;
    }
    const size_t count = std::min(static_cast<size_t>(n), _bytes.size() - _position);
    std::memcpy(buffer, _bytes.data() + _position, count);
    _position += count;
    return static_cast<int>(count);
}

void TheoraMemoryDataSource::Seek(unsigned long position)
{
    _position = std::min<unsigned long>(position, _bytes.size());
}
