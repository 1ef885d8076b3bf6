/*
 * Decodes a byte stream held in memory, moving a position forward with each read. The fixed-size
 * reads go through Take, which checks the bounds; ReadString gets its length from ReadInt and
 * checks the remaining bytes itself. An overrun stays flagged until SetData, so a caller can read
 * a whole record and check once at the end.
 */
#include "Core/BinaryReader.h"

#include "Core/DiskAccess.h"

#include <cstring>

bool BinaryReader::LoadFile(const std::string& path)
{
    int32_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = ReadWholeFile(path, &size, 0);
    if (!bytes)
    {
        return false;
    }
    _data.assign(bytes.get(), bytes.get() + size);
    return true;
}

void BinaryReader::SetData(std::vector<unsigned char> data)
{
    _data = std::move(data);
    _position = 0;
    _hasOverrun = false;
}

bool BinaryReader::Take(void* out, size_t count)
{
    const size_t position = static_cast<size_t>(_position);
    // Comparing with the remainder avoids a sum that could wrap. With 10 bytes, position 8 and
    // count 4, 4 exceeds 2, so the read fails and the position becomes 10.
    if (_position < 0 || position > _data.size() || count > _data.size() - position)
    {
        _hasOverrun = true;
        _position = static_cast<int32_t>(_data.size());
        return false;
    }
    if (count > 0)
    {
        std::memcpy(out, _data.data() + position, count);
    }
    _position += static_cast<int32_t>(count);
    return true;
}

int32_t BinaryReader::ReadInt()
{
    unsigned char bytes[4] = {};
    if (!Take(bytes, 4))
    {
        return 0;
    }
    // Shifts make the result independent of the host's byte order: 01 02 00 00 gives 1 + 2 * 256 =
    // 513.
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    return static_cast<int32_t>(value);
}

float BinaryReader::ReadFloat()
{
    const uint32_t bits = static_cast<uint32_t>(ReadInt());
    float value;
    // Copies the bit pattern; a cast would convert the integer's numeric value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool BinaryReader::ReadBool()
{
    unsigned char byte = 0;
    return Take(&byte, 1) && byte != 0;
}

std::string BinaryReader::ReadString()
{
    const int32_t length = ReadInt();
    // A negative length reads as empty text without flagging an overrun.
    if (length <= 0)
    {
        return std::string();
    }
    const size_t position = static_cast<size_t>(_position);
    if (static_cast<size_t>(length) > _data.size() - position)
    {
        _hasOverrun = true;
        _position = static_cast<int32_t>(_data.size());
        return std::string();
    }
    const char* start = reinterpret_cast<const char*>(_data.data() + position);
    _position += length;
    // The text ends at its first zero byte, though the position has already passed the full
    // length.
    return std::string(start, strnlen(start, static_cast<size_t>(length)));
}
