/*
 * Reads audio files through the engine's file reader, whole or piece by piece.
 */
#include "audio/AudioFile.h"

#include <algorithm>

namespace MM
{
bool ReadAudioFile(const std::string& name, std::vector<char>& bytes)
{
    AudioFileReader reader(name);
    if (!reader.IsOpen())
    {
        return false;
    }
    std::vector<char> data(static_cast<size_t>(reader.GetSize()));
    if (!data.empty() && reader.Read(data.data(), static_cast<int>(data.size())) != static_cast<int>(data.size()))
    {
        return false;
    }
    // Swapped in only after a full read, so a failure leaves the caller's bytes alone; an empty
    // file succeeds with none.
    bytes.swap(data);
    return true;
}

AudioFileReader::AudioFileReader(const std::string& name) : _reader(name, false) {}

int AudioFileReader::Read(char* buffer, int n)
{
    if (!_reader.IsOpen() || n <= 0)
    {
        return 0;
    }
    return _reader.Read(buffer, n);
}

void AudioFileReader::SetPosition(long position)
{
    if (_reader.IsOpen())
    {
        // Clamped before the cast, as a negative position would become a huge unsigned one.
        _reader.Seek(static_cast<uint32_t>(std::clamp(position, 0L, static_cast<long>(GetSize()))));
    }
}
} // namespace MM
