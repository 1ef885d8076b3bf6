#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace MM
{
// Plain disk reads for the audio code until it reads through the engine's file system.
// The one place audio opens files: data names may use "\" as the separator.
std::string AudioFilePath(const std::string& name);

// Reads the whole file into bytes; false (bytes untouched) when it cannot be opened or read.
bool ReadAudioFile(const std::string& name, std::vector<char>& bytes);

// A file opened for reading in pieces; a reader that failed to open reads 0 bytes.
class AudioFileReader
{
  public:
    explicit AudioFileReader(const std::string& name);
    ~AudioFileReader();
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    bool IsOpen() const { return _file != nullptr; }
    int Read(char* buffer, int n);
    // Moves to an absolute byte position, kept within 0..size.
    void SetPosition(long position);
    int Tell() const;
    int GetSize() const { return _size; }

  private:
    std::FILE* _file = nullptr;
    int _size = 0;
};
} // namespace MM
