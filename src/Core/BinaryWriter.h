#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds one of the engine's compact byte streams in memory and writes it at once.
class BinaryWriter
{
  public:
    BinaryWriter();

    void WriteByte(uint8_t value);
    void WriteInt(int32_t value);
    void WriteFloat(float value);
    void WriteBool(bool value);
    // The length as an int, then the bytes; bytes from an inner zero byte on are written as zeros.
    void WriteString(const std::string& text);
    // Replaces the file through a temporary file; false (and logged) when it cannot be written.
    bool SaveFile(const std::string& path) const;

    const std::vector<unsigned char>& Data() const { return _data; }

  private:
    std::vector<unsigned char> _data;
};
