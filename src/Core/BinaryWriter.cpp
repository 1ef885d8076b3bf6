/*
 * Appends values to a memory buffer in the layout BinaryReader consumes, until SaveFile hands the
 * whole buffer to the disk layer.
 */
#include "Core/BinaryWriter.h"

#include "Core/DiskAccess.h"

#include <cstring>

BinaryWriter::BinaryWriter()
{
    // Reserves 102400 bytes of capacity to spare early regrowth; the size stays 0.
    _data.reserve(0x19000);
}

void BinaryWriter::WriteByte(uint8_t value)
{
    _data.push_back(value);
}

void BinaryWriter::WriteInt(int32_t value)
{
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
    {
        // Lowest byte first: 513 becomes 01 02 00 00.
        _data.push_back(static_cast<unsigned char>(bits >> shift));
    }
}

void BinaryWriter::WriteFloat(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt(static_cast<int32_t>(bits));
}

void BinaryWriter::WriteBool(bool value)
{
    _data.push_back(value ? 1 : 0);
}

void BinaryWriter::WriteString(const std::string& text)
{
    WriteInt(static_cast<int32_t>(text.size()));
    // For the four bytes 'a', 'b', 0, 'c' this is 2, so the stream gets length 4, then 'a', 'b',
    // 0, 0.
    const size_t zero = std::strlen(text.c_str());
    _data.insert(_data.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(zero));
    _data.insert(_data.end(), text.size() - zero, 0);
}

bool BinaryWriter::SaveFile(const std::string& path) const
{
    return WriteWholeFile(path, _data.data(), _data.size());
}
