#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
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
// other mode is the plain C library open, refused in the same way when a folder, a FIFO or a
// device stands at the path.
std::FILE* OpenFile(const std::string& name, const std::string& mode);

// The whole of a regular file (as OpenFile reads it with "rb"). False, with the system's reason
// in error and in errno, when it cannot be opened or read; a folder, FIFO or device in its place
// is refused without blocking (EISDIR, EINVAL), and so is a file of more than limit bytes (EFBIG).
bool ReadWholeRegularFile(const std::string& name, std::string& bytes, std::string* error = nullptr,
                          size_t limit = SIZE_MAX);

// Writes a file whole: a temporary file in the same folder, flushed and synced, then renamed
// over the target. On failure the old file is untouched and the reason is in error. The new file
// keeps the permissions of the regular file it replaces; any other target (none, a link to a
// device, a FIFO) gives it 0600, for this user only.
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

    // Called after the bytes are on disk and before the rename, with the temporary file's
    // path; false (and the reason in its second argument) keeps the old file and drops the new.
    typedef std::function<bool(const std::string& temporary, std::string& reason)> BeforeRename;

    bool Open(const std::string& name, bool binary, std::string* error = nullptr);
    std::FILE* Get() const { return _file; }
    // Flushes and syncs the file, renames it over the target, then syncs the folder so that the
    // rename survives a power cut.
    bool Commit(std::string* error = nullptr, const BeforeRename& beforeRename = BeforeRename());
    const std::string& GetTarget() const { return _target; }

  private:
    void Discard();

    std::FILE* _file = nullptr;
    std::string _target;
    std::string _temporary;
};

// Removes the temporary files ("<name>.tmp-XXXXXX") that writers killed before their rename
// left in the folder; the number removed. Only while no other writer can use the folder.
int RemoveStaleTemporaryFiles(const std::string& folder);
// Whether a file of the given size can be written (and synced) in the folder: a temporary file
// that is removed at once. The reason when not.
bool CanWriteInFolder(const std::string& folder, size_t bytes, std::string& reason);
// fsync of a folder: its entries (a rename, a new file) reach the disk.
bool SyncFolder(const std::string& folder);

// Keeps the file as "<path>.bak1", the previous "<path>.bak1" as "<path>.bak2": a hard link
// where the file system has them, else a copy. The file itself is not changed.
bool RotateBackups(const std::string& path, std::string* error = nullptr);

// A new file (mode 0600 before the umask: copies are of saves); false when to exists already.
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
