#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// POSIX side of the engine's file layer. Data names come Windows-style ("Textures\Fish\A.PNG"):
// backslashes become "/" and, when the exact path is missing, every component is matched
// without regard to ASCII letter case against cached folder listings. Thread-safe.
namespace Platform
{
// "\" to "/", "//" to "/". Nothing else changes.
std::string ToForwardSlashes(const std::string& name);

// The path on disk for a data name: the exact path when it exists, else each component matched
// case-insensitively. Components that match nothing are kept as given, so the result is also
// the path to create a new file under.
std::string ResolvePath(const std::string& name);

// Forget the cached folder listings (the current folder changed, or a test rewrote a tree).
void ClearFolderCache();

struct FileStatus
{
    bool isDirectory = false;
    int64_t size = 0;
};

// False when nothing exists at the (resolved) path.
bool GetFileStatus(const std::string& name, FileStatus& status);

struct FolderEntry
{
    std::string name;
    bool isDirectory = false;
};

// Every entry of a folder, "." and ".." included, in the system's order. False when the folder
// cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// fopen on the resolved path. A read ("r" or "rb", without "+") opens regular files only: a
// folder, a FIFO or a device gives null (errno EISDIR or EINVAL) without blocking. A text-mode
// read ("r" without "b") turns CR LF into LF, as the original platform's C library does; every
// other mode is the plain C library open.
std::FILE* OpenFile(const std::string& name, const std::string& mode);

// The whole of a regular file (as OpenFile reads it with "rb"). False, with the system's reason
// in error, when it cannot be opened or read; a folder or FIFO in its place is refused.
bool ReadWholeRegularFile(const std::string& name, std::string& bytes, std::string* error = nullptr);

// Writes a file whole: a temporary file in the same folder, flushed and synced, then renamed
// over the target. On failure the old file is untouched and the reason is in error.
bool WriteFileAtomically(const std::string& name, const void* data, size_t size, std::string* error = nullptr);

// A FILE* for writers that print (XML, text): bytes go to a temporary file beside the target,
// which Commit renames over it. Dropped without Commit, the temporary file is removed.
class AtomicFile
{
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool Open(const std::string& name, bool binary, std::string* error = nullptr);
    std::FILE* Get() const { return _file; }
    bool Commit(std::string* error = nullptr);

  private:
    void Discard();

    std::FILE* _file = nullptr;
    std::string _target;
    std::string _temporary;
};

bool CopyFileNoOverwrite(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& name);
// mkdir with the given mode; false when it exists already or cannot be made.
bool MakeDirectory(const std::string& name, unsigned mode);
bool SetCurrentDirectory(const std::string& path);
std::string GetCurrentDirectory();
void SleepMilliseconds(int milliseconds);

// A whole file mapped read-only (private view). Lives until destroyed; the bytes never change.
class MappedFile
{
  public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // False with the system's reason in error when the file cannot be opened or mapped.
    bool Open(const std::string& name, std::string& error);
    const unsigned char* Data() const { return _data; }
    size_t Size() const { return _size; }

  private:
    unsigned char* _data = nullptr;
    size_t _size = 0;
};
} // namespace Platform
