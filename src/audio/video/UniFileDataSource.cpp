/*
 * Passes a movie decoder's reads and seeks on to the engine's file reader; size and position are 0
 * when the file did not open.
 */
#include "audio/video/UniFileDataSource.h"

UniFileDataSource::UniFileDataSource(const std::string& fileName) : _fileName(fileName), _reader(fileName, false) {}

int UniFileDataSource::Read(void* buffer, int n)
{
    return _reader.Read(buffer, n);
}

void UniFileDataSource::Seek(unsigned long position)
{
    // The reader's positions are 32-bit, so seeks reach below 4 GiB only.
    _reader.Seek(static_cast<uint32_t>(position));
}

unsigned long UniFileDataSource::GetSize() const
{
    return _reader.IsOpen() ? static_cast<unsigned long>(_reader.GetSize()) : 0;
}

unsigned long UniFileDataSource::GetPosition() const
{
    return _reader.IsOpen() ? static_cast<unsigned long>(_reader.Tell()) : 0;
}
