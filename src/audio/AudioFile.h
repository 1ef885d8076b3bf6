#pragma once

#include "Core/FileReader.h"

#include <string>
#include <vector>

namespace MM
{
// The one place audio opens files, through the engine's file system: packed archives first, then
// the disk, Windows names ("\", any letter case) resolved.

// Reads the whole file into bytes; false (bytes untouched) when it cannot be opened or read.
bool ReadAudioFile(const std::string& name, std::vector<char>& bytes);

// A file opened for reading in pieces; a reader that failed to open reads 0 bytes.
class AudioFileReader
{
  public:
    explicit AudioFileReader(const std::string& name);
    AudioFileReader(const AudioFileReader&) = delete;
    AudioFileReader& operator=(const AudioFileReader&) = delete;

    bool IsOpen() const { return _reader.IsOpen(); }
    int Read(char* buffer, int n);
    // Moves to an absolute byte position, kept within 0..size.
    void SetPosition(long position);
    int Tell() const { return _reader.IsOpen() ? _reader.Tell() : 0; }
    int GetSize() const { return _reader.IsOpen() ? _reader.GetSize() : 0; }

  private:
    Core::FileReader _reader;
};
} // namespace MM
