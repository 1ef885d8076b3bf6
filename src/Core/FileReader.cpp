/*
 * Reads a named file from a block of bytes in memory or from a C stream. Open tries memory first,
 * taking a whole disk copy or a packed archive entry as the constructor's flag says, and falls
 * back to a stream. The reading calls test the block before the stream, and Open leaves at most
 * one of them set. Close gives the block back the way it was obtained, while the flag survives for
 * the next Open.
 */
#include "Core/FileReader.h"

#include "Core/DiskAccess.h"
#include "Core/Localization.h"
#include "Core/PackedArchives.h"

#include <algorithm>

#include <cstring>
#include <memory>

namespace Core
{
namespace
{
bool IsBreak(int c)
{
    return c == '\r' || c == '\n';
}
} // namespace

FileReader::FileReader(bool readWholeFromDisk)
{
    _view.ownsData = readWholeFromDisk;
}

FileReader::FileReader(const std::string& name, bool readWholeFromDisk)
{
    _view.ownsData = readWholeFromDisk;
    Open(name);
}

FileReader::~FileReader()
{
    Close();
}

void FileReader::Open(const std::string& name)
{
    // Releases the previous source first; its pointer is about to be overwritten.
    Close();
    if (_view.ownsData)
    {
        int32_t size = 0;
        std::unique_ptr<unsigned char[]> data = ReadWholeFile(name, &size, 0);
        // An empty file also gives null here, so it ends up open as a stream of size 0.
        if (data)
        {
            _view.data = data.release();
            _view.size = size;
        }
    }
    else
    {
        PackedArchives& archives = PackedArchives::Instance();
        const unsigned char* data = nullptr;
        int32_t size = 0;
        if (archives.IsLoaded() && archives.Lookup(name, data, size))
        {
            _view.data = data;
            _view.size = size;
            // Close releases the entry by this name.
            _view.entryName = name;
        }
    }
    if (_view.data)
    {
        return;
    }
    if (Localization::HasPrefix())
    {
        _file = OpenFile(Localization::GetPrefix() + name, "rb");
    }
    if (!_file)
    {
        _file = OpenFile(name, "rb");
    }
}

void FileReader::Close()
{
    if (_view.data)
    {
        if (_view.ownsData)
        {
            // Pairs with the array that ReadWholeFile allocated and Open took over with release().
            delete[] _view.data;
        }
        else
        {
            PackedArchives::Instance().ReleaseEntry(_view.entryName);
        }
    }
    _view.data = nullptr;
    _view.size = 0;
    _view.position = 0;
    _view.entryName.clear();
    if (_file)
    {
        std::fclose(_file);
        _file = nullptr;
    }
}

bool FileReader::IsOpen() const
{
    return _view.data != nullptr || _file != nullptr;
}

int32_t FileReader::GetSize() const
{
    if (_view.data)
    {
        return _view.size;
    }
    if (_file)
    {
        // The size is found by moving to the end, so the position is saved and put back for the
        // next read.
        const long here = std::ftell(_file);
        std::fseek(_file, 0, SEEK_END);
        const long size = std::ftell(_file);
        std::fseek(_file, here, SEEK_SET);
        return size > INT32_MAX ? INT32_MAX : static_cast<int32_t>(size);
    }
    return 0;
}

void FileReader::Seek(uint32_t position)
{
    if (_view.data)
    {
        // A position past the end is accepted; later reads then return nothing.
        _view.position = position > static_cast<uint32_t>(INT32_MAX) ? INT32_MAX : static_cast<int32_t>(position);
    }
    else if (_file)
    {
        std::fseek(_file, static_cast<long>(position), SEEK_SET);
    }
}

int32_t FileReader::Tell() const
{
    if (_view.data)
    {
        return _view.position;
    }
    if (_file)
    {
        return static_cast<int32_t>(std::ftell(_file));
    }
    return 0;
}

int32_t FileReader::Read(void* buffer, int32_t count)
{
    if (_view.data)
    {
        if (count <= 0 || _view.position < 0 || _view.position >= _view.size)
        {
            return 0;
        }
        // Cuts the request to what is left: size 10, position 8 and count 4 give 2 bytes.
        const int32_t n = std::min(count, _view.size - _view.position);
        std::memcpy(buffer, _view.data + _view.position, static_cast<size_t>(n));
        _view.position += n;
        return n;
    }
    if (_file && count > 0)
    {
        return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(count), _file));
    }
    return 0;
}

std::string FileReader::ReadLine()
{
    if (_view.data)
    {
        return ReadLineFromView();
    }
    if (_file)
    {
        return ReadLineFromFile();
    }
    return std::string();
}

std::string FileReader::ReadLineFromView()
{
    std::string line;
    line.reserve(128);
    if (_view.position < 0 || _view.position >= _view.size)
    {
        return line;
    }
    while (_view.position < _view.size && !IsBreak(_view.data[_view.position]))
    {
        line += static_cast<char>(_view.data[_view.position++]);
    }
    // Swallows the whole run of breaks, so CR LF counts as one and blank lines vanish: "a\n\nb"
    // reads as "a", then "b".
    while (_view.position < _view.size && IsBreak(_view.data[_view.position]))
    {
        ++_view.position;
    }
    return line;
}

std::string FileReader::ReadLineFromFile()
{
    std::string line;
    int c = std::fgetc(_file);
    // Breaks are skipped before the line here, which also removes the LF left when the previous
    // call stopped at CR.
    while (IsBreak(c))
    {
        c = std::fgetc(_file);
    }
    // c stays an int so that EOF differs from a 0xFF byte.
    while (c != EOF && !IsBreak(c))
    {
        line += static_cast<char>(c);
        c = std::fgetc(_file);
    }
    return line;
}

FileHandle::~FileHandle()
{
    Close();
}

bool FileHandle::OpenAppend(const std::string& path)
{
    Close();
    // "a+" creates a missing file and puts each write at its end.
    _file = OpenFile(path, "a+");
    return _file != nullptr;
}

void FileHandle::Close()
{
    if (_file)
    {
        std::fclose(_file);
        _file = nullptr;
    }
}
} // namespace Core
