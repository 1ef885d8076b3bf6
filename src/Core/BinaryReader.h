#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Reads the engine's compact byte streams: little-endian int32 and float, 1-byte bools,
// int32-length-prefixed strings, no header. Reads the whole file, then consumes it front to
// back. A read past the end gives 0, false or the empty text and leaves the position at the end.
class BinaryReader
{
  public:
    BinaryReader() = default;

    // The whole disk file (localised copy first); false and data unchanged when unreadable.
    bool LoadFile(const std::string& path);
    // The bytes to read, from position 0; for streams that did not come from a file.
    void SetData(std::vector<unsigned char> data);

    int32_t ReadInt();
    float ReadFloat();
    bool ReadBool();
    std::string ReadString();

    int32_t GetPosition() const { return _position; }
    // True once a read asked for more bytes than were left.
    bool HasOverrun() const { return _hasOverrun; }

  private:
    bool Take(void* out, size_t count);

    int32_t _position = 0;
    std::vector<unsigned char> _data;
    bool _hasOverrun = false;
};
