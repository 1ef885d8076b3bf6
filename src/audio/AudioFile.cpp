#include "audio/AudioFile.h"

#include <algorithm>

namespace MM
{
std::string AudioFilePath(const std::string& name)
{
    std::string path = name;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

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
    bytes.swap(data);
    return true;
}

AudioFileReader::AudioFileReader(const std::string& name)
{
    _file = std::fopen(AudioFilePath(name).c_str(), "rb");
    if (_file == nullptr)
    {
        return;
    }
    if (std::fseek(_file, 0, SEEK_END) != 0)
    {
        std::fclose(_file);
        _file = nullptr;
        return;
    }
    const long size = std::ftell(_file);
    // Sizes are ints throughout the audio code; larger files are refused.
    if (size < 0 || size > 0x7FFFFFFFL || std::fseek(_file, 0, SEEK_SET) != 0)
    {
        std::fclose(_file);
        _file = nullptr;
        return;
    }
    _size = static_cast<int>(size);
}

AudioFileReader::~AudioFileReader()
{
    if (_file != nullptr)
    {
        std::fclose(_file);
    }
}

int AudioFileReader::Read(char* buffer, int n)
{
    if (_file == nullptr || n <= 0)
    {
        return 0;
    }
    return static_cast<int>(std::fread(buffer, 1, static_cast<size_t>(n), _file));
}

void AudioFileReader::SetPosition(long position)
{
    if (_file != nullptr)
    {
        std::fseek(_file, std::clamp(position, 0L, static_cast<long>(_size)), SEEK_SET);
    }
}

int AudioFileReader::Tell() const
{
    return _file == nullptr ? 0 : static_cast<int>(std::ftell(_file));
}
} // namespace MM
