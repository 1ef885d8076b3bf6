#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// The engine's thin layer over the disk: existence tests, whole-file reads, the localised-path
// rule, folders, copying, deleting, listing by pattern (merged with the packed archives), the
// current folder and a sleep. Data names may use "\" and any letter case; the platform layer
// resolves them. Failures are results (false, null, empty); nothing here logs.

constexpr uint32_t FILE_ATTRIBUTE_READONLY = 0x01;
constexpr uint32_t FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr uint32_t FILE_ATTRIBUTE_ARCHIVE = 0x20;

// A folder entry passes when (its attributes AND mask) equals value. The default passes all,
// folders and the "." and ".." entries included.
struct FileAttributeFilter
{
    uint32_t mask = 0;
    uint32_t value = 0;

    FileAttributeFilter() = default;
    FileAttributeFilter(uint32_t mask_, uint32_t value_) : mask(mask_), value(value_) {}
    // This filter with folders skipped.
    FileAttributeFilter ExcludeDirectories() const;
    bool Passes(uint32_t attributes) const { return (attributes & mask) == value; }
};

// A file or a folder on disk at the path; no archive, no localisation.
bool DirectoryOrFileExists(const std::string& path);
// In the packed archives, or on disk; no localisation prefix.
bool FileExists(const std::string& name);
bool SetCurrentDir(const std::string& path);
// Fails when the target exists.
bool CopyFileNoOverwrite(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);
// Creates one folder for this user only (mode 0700); false when it exists or cannot be made.
bool CreateDirectoryForAllUsers(const std::string& path);
// Creates every folder along the path; existing ones are passed over.
void CreateDirectoryPath(const std::string& path);
// Deletes a folder with everything in it; a failure raises the file-system library's error.
void RemoveDirectoryTree(const std::string& path);
std::string GetCurrentDirectoryUtf8();
// prefix + name when a localisation prefix is set and that file exists on disk, else name.
std::string LocalizedPath(const std::string& name);
// The whole disk file (localised copy first) with extra zero bytes after it; null for a
// missing, empty or unreadable file. size receives the length without the extra bytes.
std::unique_ptr<unsigned char[]> ReadWholeFile(const std::string& name, int32_t* size, int32_t extra);
// The C library's open on the resolved path; text reads ("r") turn CR LF into LF. Writers of
// whole files use WriteWholeFile instead, which never leaves a half-written file.
std::FILE* OpenFile(const std::string& name, const std::string& mode);
// Writes bytes to a temporary file beside name, flushes it and renames it over name. A failure
// is logged as an error and leaves the old file whole.
bool WriteWholeFile(const std::string& name, const void* data, size_t size);
void SleepMs(int32_t milliseconds);
// Disk listing: folder part of the pattern + each matching name, "." and ".." included when the
// filter lets them through. "*" also matches nothing, letter case is ignored. Sorted without
// regard to case, as the original file system lists.
std::vector<std::string> FindFiles(const std::string& pattern, FileAttributeFilter filter = FileAttributeFilter());
// FindFiles, then the matching names of the packed archives (normalised, unfiltered).
std::vector<std::string> ListFiles(const std::string& pattern, FileAttributeFilter filter = FileAttributeFilter());
