#pragma once

#include "platform/FileSystemPosix.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

struct png_struct_def;
struct jpeg_decompress_struct;

namespace Core
{
// The "*.tar" archives of the data folder, mapped into memory once and indexed by name; every
// read of game data looks here before the disk. One process-wide object built on first use.
// Any thread may look up and read: the index never changes after it is built, and the "current
// entry" of Contains is kept per thread, so a loader thread and the main thread never see each
// other's selection.
class PackedArchives
{
  public:
    struct Entry
    {
        std::string name; // lower case, forward slashes, no leading "./"
        int32_t size = 0;
        int32_t offset = 0; // of the first data byte, from the start of the archive file
    };

    // One mapped tar file and its index sorted by name.
    class Archive
    {
      public:
        // Maps the file and walks its headers. False (reason in error) when it cannot be
        // mapped; a damaged header ends the walk with a warning and keeps the entries before it.
        bool Open(const std::string& path, std::string& error);
        // Halving search for a normalised name.
        const Entry* Find(const std::string& name) const;
        const unsigned char* Data() const { return _file.Data(); }
        const std::vector<Entry>& Entries() const { return _entries; }

      private:
        Platform::MappedFile _file;
        std::vector<Entry> _entries;
    };

    static PackedArchives& Instance();

    bool IsLoaded() const;
    // Looks the name up (localised name first) and makes the entry this thread's current entry.
    bool Contains(const std::string& name);
    // Looks the name up without the localisation prefix; the current entry stays.
    bool Exists(const std::string& name) const;
    // Names of all entries matching a wildcard pattern, archives in order, entries sorted.
    std::vector<std::string> List(const std::string& pattern) const;
    // This thread's current entry.
    const unsigned char* GetCurrentData() const;
    int32_t GetCurrentSize() const;
    // Entries stay mapped until exit; always true.
    bool ReleaseEntry(const std::string& name);

    // Contains without touching the current entry: the bytes of the entry found.
    bool Lookup(const std::string& name, const unsigned char*& data, int32_t& size) const;

    // Read function for libpng over this thread's current entry; bounded by the entry's size.
    static void PngReadCallback(png_struct_def* decoder, unsigned char* buffer, size_t length);
    // Source-manager functions for libjpeg over this thread's current entry.
    static void JpegInitSource(jpeg_decompress_struct* decompressor);
    static void JpegSkipInput(jpeg_decompress_struct* decompressor, long count);

    // Indexes the "*.tar" files of the current folder again. Archives indexed before stay
    // mapped until exit, so views handed out earlier remain valid. For tests and tools.
    void Rebuild();

    // Lookup form of a data name: ".." removed, lower case, forward slashes.
    static std::string NormalizeName(const std::string& name);

  private:
    PackedArchives();
    void Build();
    const Entry* FindEntry(const std::string& name, bool localised, const Archive** owner) const;

    mutable std::shared_mutex _lock; // exclusive while building; shared for every lookup
    bool _isLoaded = false;
    std::vector<std::unique_ptr<Archive>> _archives;
    std::vector<std::unique_ptr<Archive>> _retired; // earlier sets, kept mapped until exit
};
} // namespace Core
