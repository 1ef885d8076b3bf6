#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace Core
{
// A file opened by data name, whatever its source: an entry of the packed archives (read
// straight from the mapping), a localised disk copy, or the plain disk file. Owned by its
// caller; an open reader touches only its own state, so it may be read on another thread.
class FileReader
{
  public:
    // Bytes held in memory: an archive entry (not owned) or a whole disk file (owned).
    struct MemoryView
    {
        const unsigned char* data = nullptr;
        int32_t size = 0;
        int32_t position = 0;
        std::string entryName;
        bool ownsData = false;
    };

    explicit FileReader(bool readWholeFromDisk = false);
    FileReader(const std::string& name, bool readWholeFromDisk);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    void Open(const std::string& name);
    void Close();
    bool IsOpen() const;
    int32_t GetSize() const;
    // From the start; a view position is not clamped.
    void Seek(uint32_t position);
    int32_t Tell() const;
    // Bytes copied, at most count; 0 when closed or at the end.
    int32_t Read(void* buffer, int32_t count);
    // One line without its terminator; empty when closed or at the end.
    std::string ReadLine();

  private:
    std::string ReadLineFromView();
    std::string ReadLineFromFile();

    std::FILE* _file = nullptr;
    MemoryView _view;
};

// The small appending file of the log.
class FileHandle
{
  public:
    FileHandle() = default;
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    // Closes any open file, then opens the path with mode "a+".
    bool OpenAppend(const std::string& path);
    bool IsOpen() const { return _file != nullptr; }
    void Close();
    std::FILE* Get() const { return _file; }

  private:
    std::FILE* _file = nullptr;
};
} // namespace Core
