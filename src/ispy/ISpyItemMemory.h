#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How often each item and group of one level has been shown to one player: a plain member of the
// scene field, loaded with the level and written back when the level is completed. Main thread.
// File: little-endian int32 version, then records (string tag, string name, int32 count), then the
// string "<end>"; a string is an int32 byte count and the bytes.
class ISpyItemMemory
{
  public:
    struct Record
    {
        std::string tag; // "<purch>" item, "<group>" group; other tags are kept as read
        std::string name;
        int32_t count = 0;
    };

    // A file larger than this is not a memory file of ours and is not read.
    static constexpr int32_t MAX_FILE_SIZE = 4 * 1024 * 1024;

    // Replaces the content. A missing file, another version, or a damaged file (cut short, a
    // string running past the end, too large) leaves the memory empty; damage is logged.
    void Load(const std::string& path, int32_t version);
    // Nothing when there are no records. Replaces the file through a temporary file; false (and
    // logged, the old file kept) when it cannot be written.
    bool Save() const;

    void CountItem(const std::string& id);
    void CountGroup(const std::string& name);
    // -1 when never counted.
    int32_t GetItemCount(const std::string& id) const;
    int32_t GetGroupCount(const std::string& name) const;

    // Drops the records; the file name stays until the next Load.
    void ClearRecords() { _records.clear(); }
    const std::vector<Record>& GetRecords() const { return _records; }
    const std::string& GetPath() const { return _path; }
    int32_t GetVersion() const { return _version; }

  private:
    void Count(const std::string& tag, const std::string& name);
    int32_t GetCount(const std::string& tag, const std::string& name) const;

    std::vector<Record> _records;
    int32_t _version = 0;
    std::string _path;
};
