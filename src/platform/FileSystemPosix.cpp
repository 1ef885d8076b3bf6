/*
 * Gives file access in which a name may use backslashes or the wrong letter case, and in which a
 * file can be replaced whole or not at all. Names pass through ResolvePath, which tries the exact
 * path first and then matches each component against listings kept in the locked FolderCache.
 * Reads open through OpenRegularForReading, so that only regular files get through. AtomicFile
 * writes a temporary file beside its target in Open, and Commit syncs it and renames it over the
 * target; Discard, also run by the destructor, removes one that was not committed.
 */
#include "platform/FileSystemPosix.h"

#include <algorithm>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_map>

namespace Platform
{
namespace
{
// Folds only the ASCII letters and ignores the locale, so bytes of accented letters in UTF-8 must
// match exactly.
bool EqualsNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
    {
        return false;
    }
    for (size_t i = 0; i < a.size(); ++i)
    {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
        {
            x = static_cast<unsigned char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z')
        {
            y = static_cast<unsigned char>(y - 'A' + 'a');
        }
        if (x != y)
        {
            return false;
        }
    }
    return true;
}

// stat follows links, so a link whose target is gone counts as missing.
bool PathExists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// Folder listings by folder path as resolved; _lock guards the map.
class FolderCache
{
  public:
    // The name inside folder that equals component without regard to case, or empty.
    std::string Find(const std::string& folder, const std::string& component)
    {
        // Held through the disk calls too: a second thread that needs the same folder waits and
        // then finds the fresh listing.
        std::lock_guard<std::mutex> guard(_lock);
        const std::string where = folder.empty() ? "." : folder;
        struct stat info;
        const bool known = ::stat(where.c_str(), &info) == 0;
        // The key is the path as spelled, with the empty string for the current folder. Relative
        // keys change their meaning with the current directory, which is why SetCurrentDirectory
        // clears the map.
        auto it = _listings.find(folder);
        if (it != _listings.end())
        {
            const std::string hit = Match(it->second.names, component);
            // A hit is checked on disk, because the listing may still hold a name that has since
            // been removed or renamed. If it is gone, the folder is listed again.
            if (!hit.empty() && PathExists(Join(folder, hit)))
            {
                return hit;
            }
            // A name missing from a listing of a folder that has not changed since is missing
            // still: a folder's time moves with every name made, removed or renamed in it. A
            // listing made within moments of the folder's last change may have missed a change
            // in the same tick of the file system's clock: such a folder is listed again.
            if (hit.empty() && known && it->second.isSettled && SameTime(info.st_mtim, it->second.changed))
            {
                return hit;
            }
        }
        // Not cached, or the folder changed since: list it again.
        Listing& listing = _listings[folder];
        listing.names.clear();
        // This time was read before the folder is listed below. A change made during the listing
        // therefore leaves a different time on disk, and the next miss lists the folder again.
        listing.changed = known ? info.st_mtim : timespec{};
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        // A folder changed at second 100 and listed at 102 is not settled, since 2 is not more
        // than 2; listed at 103 it is. A folder time in the future gives a negative difference and
        // is not settled either.
        listing.isSettled = known && now.tv_sec - info.st_mtim.tv_sec > SETTLED_SECONDS;
        if (DIR* dir = ::opendir(where.c_str()))
        {
            while (dirent* entry = ::readdir(dir))
            {
                listing.names.emplace_back(entry->d_name);
            }
            ::closedir(dir);
        }
        // readdir gives names in no fixed order. Sorting makes the choice repeatable when several
        // names differ only in case: of "README" and "Readme", the first in byte order, "README",
        // is found.
        std::sort(listing.names.begin(), listing.names.end());
        return Match(listing.names, component);
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(_lock);
        _listings.clear();
    }

    // An empty folder means the current one, so no slash is added that would make the name
    // absolute: "" and "a" give "a", "/" and "a" give "/a".
    static std::string Join(const std::string& folder, const std::string& name)
    {
        if (folder.empty())
        {
            return name;
        }
        if (folder.back() == '/')
        {
            return folder + name;
        }
        return folder + "/" + name;
    }

  private:
    // Folder times older than this (seconds) at the listing are past any clock tick or a clock
    // of two-second steps.
    static constexpr long SETTLED_SECONDS = 2;

    struct Listing
    {
        std::vector<std::string> names;
        timespec changed{}; // the folder's modification time at the listing
        // Whether a miss in this listing may be answered without reading the folder again.
        bool isSettled = false;
    };

    static bool SameTime(const timespec& a, const timespec& b)
    {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }

    // Returns the name as spelled on disk. Empty can stand for no match because a folder entry
    // never has an empty name.
    static std::string Match(const std::vector<std::string>& names, const std::string& component)
    {
        for (const std::string& name : names)
        {
            if (EqualsNoCase(name, component))
            {
                return name;
            }
        }
        return std::string();
    }

    std::mutex _lock;
    std::unordered_map<std::string, Listing> _listings;
};

FolderCache& Cache()
{
    // Built at the first call, which C++ guarantees to happen once even when several threads
    // arrive together.
    static FolderCache cache;
    return cache;
}

// Text-mode reads: CR LF arrives as LF. The cookie owns the raw stream.
ssize_t TextRead(void* cookie, char* buffer, size_t size)
{
    std::FILE* raw = static_cast<std::FILE*>(cookie);
    size_t count = 0;
    while (count < size)
    {
        // The unlocked call will do because the raw stream is reached only through the cookie, and
        // the text stream around it does its own locking.
        int c = getc_unlocked(raw);
        if (c == EOF)
        {
            break;
        }
        // Only a CR directly before an LF is dropped. In CR CR LF the second CR is pushed back and
        // then joins the LF, so the result is CR LF; a CR at the end of the file stays.
        if (c == '\r')
        {
            const int next = getc_unlocked(raw);
            if (next == '\n')
            {
                c = '\n';
            }
            else if (next != EOF)
            {
                ungetc(next, raw);
            }
        }
        buffer[count++] = static_cast<char>(c);
    }
    return static_cast<ssize_t>(count);
}

// Offsets are those of the raw file, with CR bytes counted. fopencookie expects the new position
// back in *position.
int TextSeek(void* cookie, off64_t* position, int whence)
{
    std::FILE* raw = static_cast<std::FILE*>(cookie);
    if (fseeko(raw, *position, whence) != 0)
    {
        return -1;
    }
    *position = ftello(raw);
    return 0;
}

// Runs when the text stream is closed, so callers close one stream and the raw one goes with it.
int TextClose(void* cookie)
{
    return std::fclose(static_cast<std::FILE*>(cookie));
}

// True for "r" and "rt", false for "rb" and "r+".
bool IsTextRead(const std::string& mode)
{
    return mode.find('r') != std::string::npos && mode.find('b') == std::string::npos &&
           mode.find('+') == std::string::npos;
}

bool IsReadOnly(const std::string& mode)
{
    return !mode.empty() && mode[0] == 'r' && mode.find('+') == std::string::npos;
}

// A descriptor for reading a regular file only: a folder, a FIFO or a device where a file is
// expected gives -1 with errno set (EISDIR, or EINVAL), and never blocks in the open.
int OpenRegularForReading(const std::string& path)
{
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait for one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        return -1;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        const int reason = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        // Set after close, which may itself change errno. ReadWholeRegularFile picks its message
        // by the EINVAL.
        errno = reason;
        return -1;
    }
    // The flag was needed only for the open; it is taken off so that later reads behave as on a
    // normally opened file.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
    {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    return fd;
}

std::string ErrorText(const std::string& what, int error)
{
    return what + ": " + std::strerror(error);
}
} // namespace

// Runs of slashes of either kind become one, at the start too: "\\a\b//c" gives "/a/b/c".
std::string ToForwardSlashes(const std::string& name)
{
    std::string result;
    result.reserve(name.size());
    for (char c : name)
    {
        const char out = c == '\\' ? '/' : c;
        if (out == '/' && !result.empty() && result.back() == '/')
        {
            continue;
        }
        result += out;
    }
    return result;
}

std::string ResolvePath(const std::string& name)
{
    const std::string path = ToForwardSlashes(name);
    // An exact name wins over other spellings and costs a single stat.
    if (path.empty() || PathExists(path))
    {
        return path;
    }
    std::string resolved = path[0] == '/' ? "/" : "";
    size_t start = path[0] == '/' ? 1 : 0;
    // Turns false at the first component that has no match. The rest is then kept as given, since
    // nothing can exist below a missing folder. The result still starts with the real spelling of
    // the folders found, so a new file is created inside them.
    bool matching = true;
    while (start <= path.size())
    {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
        {
            end = path.size();
        }
        const std::string component = path.substr(start, end - start);
        // After the last component start is path.size() + 1, which ends the loop.
        start = end + 1;
        if (component.empty())
        {
            continue;
        }
        std::string next = FolderCache::Join(resolved, component);
        if (matching && component != "." && component != ".." && !PathExists(next))
        {
            const std::string hit = Cache().Find(resolved, component);
            if (hit.empty())
            {
                matching = false;
            }
            else
            {
                next = FolderCache::Join(resolved, hit);
            }
        }
        resolved = next;
    }
    // The loop skips empty components and so loses a closing slash; callers that append a file
    // name to a folder rely on it.
    if (!path.empty() && path.back() == '/' && (resolved.empty() || resolved.back() != '/'))
    {
        resolved += '/';
    }
    return resolved;
}

void ClearFolderCache()
{
    Cache().Clear();
}

// On failure status is left as it was.
bool GetFileStatus(const std::string& name, FileStatus& status)
{
    struct stat info;
    if (::stat(ResolvePath(name).c_str(), &info) != 0)
    {
        return false;
    }
    status.isDirectory = S_ISDIR(info.st_mode);
    status.size = static_cast<int64_t>(info.st_size);
    return true;
}

// Adds to entries without clearing them, in the order of the folder, with "." and ".." among them.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries)
{
    const std::string resolved = folder.empty() ? std::string(".") : ResolvePath(folder);
    DIR* dir = ::opendir(resolved.c_str());
    if (!dir)
    {
        return false;
    }
    while (dirent* entry = ::readdir(dir))
    {
        FolderEntry item;
        item.name = entry->d_name;
        if (entry->d_type == DT_DIR)
        {
            item.isDirectory = true;
        }
        else if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK)
        {
            // Some file systems do not report a type, and for a link the type of its target is
            // wanted, so these two cases need a stat; the others are spared it.
            struct stat info;
            item.isDirectory =
                ::stat(FolderCache::Join(resolved, item.name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
        }
        entries.push_back(item);
    }
    ::closedir(dir);
    return true;
}

// Modes that write go to fopen after a check of the file type, binary reads return the raw stream,
// and text reads wrap that stream in the CR LF translation. In each case the caller gets one
// stream to close.
std::FILE* OpenFile(const std::string& name, const std::string& mode)
{
    const std::string path = ResolvePath(name);
    if (!IsReadOnly(mode))
    {
        // A FIFO there would block the open or, opened for both ways, the first write that fills
        // it; a device would swallow what is written.
        struct stat info;
        if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
        {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            return nullptr;
        }
        return std::fopen(path.c_str(), mode.c_str());
    }
    const int fd = OpenRegularForReading(path);
    if (fd < 0)
    {
        return nullptr;
    }
    // From here the stream owns the descriptor, and fclose closes both.
    std::FILE* raw = ::fdopen(fd, "rb");
    if (!raw)
    {
        ::close(fd);
        return nullptr;
    }
    if (!IsTextRead(mode))
    {
        return raw;
    }
    cookie_io_functions_t functions = {TextRead, nullptr, TextSeek, TextClose};
    std::FILE* text = fopencookie(raw, "r", functions);
    if (!text)
    {
        // The cookie takes over the raw stream only when fopencookie succeeds.
        std::fclose(raw);
    }
    return text;
}

// On failure bytes is empty and errno holds the reason, also when error is null.
bool ReadWholeRegularFile(const std::string& name, std::string& bytes, std::string* error, size_t limit)
{
    bytes.clear();
    std::FILE* file = OpenFile(name, "rb");
    if (!file)
    {
        // Kept at once, as building the message may change errno.
        const int reason = errno;
        if (error)
        {
            *error = reason == EINVAL ? name + ": not a regular file (a FIFO, a device or a socket)"
                                      : ErrorText(name, reason);
        }
        errno = reason;
        return false;
    }
    struct stat info;
    // Refuses a file known to be too large before reading any of it. A reported size of 0 proves
    // nothing, since files under /proc report that and still have content.
    if (::fstat(::fileno(file), &info) == 0 && info.st_size > 0 && static_cast<uint64_t>(info.st_size) > limit)
    {
        std::fclose(file);
        if (error)
        {
            *error = name + ": " + std::to_string(info.st_size) + " bytes, more than the " + std::to_string(limit) +
                     " this file may have";
        }
        errno = EFBIG;
        return false;
    }
    char buffer[65536];
    size_t count = 0;
    bool tooLarge = false;
    // The size so far never passes limit, so the subtraction in the check cannot wrap, while
    // adding count could overflow for a huge limit. With a limit of 100000, a first block of 65536
    // fits and leaves 34464 for the next.
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0)
    {
        // The file may grow while it is read.
        if (count > limit - bytes.size())
        {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, count);
    }
    const bool ok = !tooLarge && !std::ferror(file);
    // Read before fclose, which may change errno.
    const int reason = tooLarge ? EFBIG : errno;
    std::fclose(file);
    if (!ok)
    {
        bytes.clear();
        if (error)
        {
            *error = tooLarge ? name + ": more than the " + std::to_string(limit) + " bytes this file may have"
                              : ErrorText(name, reason);
        }
        errno = reason;
    }
    return ok;
}

AtomicFile::~AtomicFile()
{
    // After a successful Commit there is nothing left to remove. On any earlier exit the temporary
    // file goes and the target stays as it was.
    Discard();
}

bool AtomicFile::Open(const std::string& name, bool binary, std::string* error)
{
    Discard();
    _target = ResolvePath(name);
    // Placed beside the target because rename works only within one file system.
    // RemoveStaleTemporaryFiles recognises this ending, so the two must change together.
    _temporary = _target + ".tmp-XXXXXX";
    // mkstemp replaces the six X characters in the string itself and creates a file that did not
    // exist before.
    const int fd = ::mkstemp(&_temporary[0]);
    if (fd < 0)
    {
        if (error)
        {
            *error = ErrorText(_target, errno);
        }
        // No file was made, so Discard must find no name to unlink.
        _temporary.clear();
        return false;
    }
    // The permissions of the file replaced, when it is one; never those of what a link leads to
    // otherwise (a device's 0666), nor a set-id bit.
    struct stat info;
    ::fchmod(fd, ::stat(_target.c_str(), &info) == 0 && S_ISREG(info.st_mode) ? (info.st_mode & 0777) : 0600);
    _file = ::fdopen(fd, binary ? "wb" : "w");
    if (!_file)
    {
        if (error)
        {
            *error = ErrorText(_target, errno);
        }
        ::close(fd);
        Discard();
        return false;
    }
    return true;
}

bool AtomicFile::Commit(std::string* error, const BeforeRename& beforeRename)
{
    if (!_file)
    {
        if (error)
        {
            *error = _target + ": not open";
        }
        return false;
    }
    // The data must be on disk before the rename. Otherwise a power loss could leave the target's
    // name on a file without its content.
    bool ok = std::fflush(_file) == 0 && !std::ferror(_file) && ::fsync(::fileno(_file)) == 0;
    int reason = errno;
    // fclose stands first so that it runs even after a failed flush.
    ok = std::fclose(_file) == 0 && ok;
    // Cleared at once, so that Discard does not close the stream a second time.
    _file = nullptr;
    // The callback sees the finished, closed temporary file and can still refuse it, with the
    // target untouched.
    if (ok && beforeRename)
    {
        std::string refused;
        if (!beforeRename(_temporary, refused))
        {
            if (error)
            {
                *error = _target + ": " + refused;
            }
            Discard();
            return false;
        }
    }
    if (ok && ::rename(_temporary.c_str(), _target.c_str()) != 0)
    {
        ok = false;
        reason = errno;
    }
    if (!ok)
    {
        if (error)
        {
            *error = ErrorText(_target, reason);
        }
        Discard();
        return false;
    }
    // The temporary name no longer exists; clearing it keeps the destructor from unlinking it.
    _temporary.clear();
    // "saves/a.sav" gives "saves/", and a name without a slash gives the current folder.
    const size_t slash = _target.find_last_of('/');
    SyncFolder(slash == std::string::npos ? std::string(".") : _target.substr(0, slash + 1));
    return true;
}

// Tests by really writing the given number of bytes, which shows a full disk or a used-up quota as
// well as missing permission. With 0 bytes only the creation of a file is tested.
bool CanWriteInFolder(const std::string& folder, size_t bytes, std::string& reason)
{
    std::string path = ResolvePath(folder);
    if (!path.empty() && path.back() != '/')
    {
        path += '/';
    }
    // Has the form that RemoveStaleTemporaryFiles looks for, so a probe left behind by a killed
    // process is cleaned up there.
    std::string probe = path + ".write-check.tmp-XXXXXX";
    const int fd = ::mkstemp(&probe[0]);
    if (fd < 0)
    {
        reason = std::strerror(errno);
        return false;
    }
    // Blocks of at most 1 MiB: a test of 3 MiB takes three full writes and not one buffer of that
    // size.
    const std::vector<char> zeros(std::min<size_t>(bytes, 1 << 20), 0);
    bool ok = true;
    for (size_t left = bytes; ok && left > 0;)
    {
        const ssize_t wrote = ::write(fd, zeros.data(), std::min(left, zeros.size()));
        ok = wrote > 0;
        left -= ok ? static_cast<size_t>(wrote) : 0;
    }
    // Some file systems report missing space only when the data is sent to the disk.
    ok = ok && ::fsync(fd) == 0;
    if (!ok)
    {
        reason = std::strerror(errno);
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return ok;
}

// Syncing a file does not cover its entry in the folder; a new or renamed name lasts through a
// power loss only after the folder is synced too.
bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
    {
        return false;
    }
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool RotateBackups(const std::string& name, std::string* error)
{
    const std::string path = ResolvePath(name);
    const std::string first = path + ".bak1";
    const std::string second = path + ".bak2";
    // The older backup moves first and replaces .bak2, which frees the name .bak1. The main file
    // is not moved, so it is there at each step.
    if (::access(first.c_str(), F_OK) == 0 && ::rename(first.c_str(), second.c_str()) != 0)
    {
        if (error)
        {
            *error = ErrorText(second, errno);
        }
        return false;
    }
    // A hard link costs no copying and keeps the old content once AtomicFile renames a new file
    // over the main name. Writing into the main file in place would change this backup as well.
    if (::link(path.c_str(), first.c_str()) == 0)
    {
        ClearFolderCache();
        return true;
    }
    // For file systems without hard links.
    const bool copied = CopyFileNoOverwrite(path, first);
    if (!copied && error)
    {
        *error = ErrorText(first, errno);
    }
    ClearFolderCache();
    return copied;
}

// Matches by name alone, so it must not run while an AtomicFile is open in the same folder: its
// temporary file would be removed too.
int RemoveStaleTemporaryFiles(const std::string& folder)
{
    const std::string path = ResolvePath(folder);
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
    {
        return 0;
    }
    static const char MARK[] = ".tmp-";
    const size_t markLength = sizeof(MARK) - 1;
    // Collected first and removed after closedir, because deleting while readdir is running may
    // change what it returns.
    std::vector<std::string> stale;
    while (dirent* entry = ::readdir(dir))
    {
        // mkstemp's six characters after the mark, and something before it.
        const std::string name = entry->d_name;
        const size_t at = name.rfind(MARK);
        // "a.sav.tmp-Ab12Cd" passes: the mark is at 5, and 5 + 5 + 6 is the length of 16.
        if (at != std::string::npos && at > 0 && name.size() == at + markLength + 6)
        {
            stale.push_back(name);
        }
    }
    ::closedir(dir);
    const std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
    int removed = 0;
    for (const std::string& name : stale)
    {
        struct stat info;
        const std::string file = prefix + name;
        // lstat looks at the entry itself, so a link with such a name is left alone.
        if (::lstat(file.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::unlink(file.c_str()) == 0)
        {
            ++removed;
        }
    }
    if (removed > 0)
    {
        ClearFolderCache();
    }
    return removed;
}

// Both members are emptied, so a second call does nothing.
void AtomicFile::Discard()
{
    if (_file)
    {
        std::fclose(_file);
        _file = nullptr;
    }
    if (!_temporary.empty())
    {
        ::unlink(_temporary.c_str());
        _temporary.clear();
    }
}

bool WriteFileAtomically(const std::string& name, const void* data, size_t size, std::string* error)
{
    AtomicFile file;
    if (!file.Open(name, true, error))
    {
        return false;
    }
    // With size 0 nothing is read from data and the result is an empty file. On the early return
    // below, the destructor of file removes the temporary one.
    if (size > 0 && std::fwrite(data, 1, size, file.Get()) != size)
    {
        if (error)
        {
            *error = ErrorText(name, errno);
        }
        return false;
    }
    return file.Commit(error);
}

// O_EXCL makes the check for an existing target and its creation one step, so no other process can
// slip a file in between.
bool CopyFileNoOverwrite(const std::string& from, const std::string& to)
{
    const int in = OpenRegularForReading(ResolvePath(from));
    if (in < 0)
    {
        return false;
    }
    // Copies are of saved games and their backups: private to the player, as the saves are.
    const int out = ::open(ResolvePath(to).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
    {
        ::close(in);
        return false;
    }
    bool ok = true;
    char buffer[65536];
    for (;;)
    {
        const ssize_t count = ::read(in, buffer, sizeof buffer);
        if (count < 0)
        {
            ok = false;
            break;
        }
        if (count == 0)
        {
            break;
        }
        ssize_t written = 0;
        // write may take less than it was given; the inner loop sends the rest of the block.
        while (written < count)
        {
            const ssize_t n = ::write(out, buffer + written, static_cast<size_t>(count - written));
            if (n <= 0)
            {
                ok = false;
                break;
            }
            written += n;
        }
        if (!ok)
        {
            break;
        }
    }
    // fsync and close are called before ok is tested, so they run after a failure too; either can
    // be the first to report a write that did not reach the disk.
    ok = ::fsync(out) == 0 && ok;
    ::close(in);
    ok = ::close(out) == 0 && ok;
    // Removes a partial copy. This point is reached only when the open above created the file, so
    // an older one is never deleted here.
    if (!ok)
    {
        ::unlink(ResolvePath(to).c_str());
    }
    return ok;
}

bool RemoveFile(const std::string& name)
{
    // The folder cache needs no clearing, as Find checks each hit on disk.
    return ::unlink(ResolvePath(name).c_str()) == 0;
}

// Makes one level only, returns false if the name exists already, and has mode reduced by the
// process's umask.
bool MakeDirectory(const std::string& name, unsigned mode)
{
    return ::mkdir(ResolvePath(name).c_str(), static_cast<mode_t>(mode)) == 0;
}

bool SetCurrentDirectory(const std::string& path)
{
    if (::chdir(ResolvePath(path).c_str()) != 0)
    {
        return false;
    }
    // Relative keys in the cache now stand for other folders.
    ClearFolderCache();
    return true;
}

std::string GetCurrentDirectory()
{
    std::vector<char> buffer(4096);
    for (;;)
    {
        if (::getcwd(buffer.data(), buffer.size()))
        {
            return std::string(buffer.data());
        }
        // ERANGE means the path did not fit, so the buffer doubles from 4096 to 8192 and so on;
        // other errors give an empty string.
        if (errno != ERANGE)
        {
            return std::string();
        }
        buffer.resize(buffer.size() * 2);
    }
}

void SleepMilliseconds(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds > 0 ? milliseconds : 0));
}

MappedFile::~MappedFile()
{
    // Null after opening an empty file, which has no mapping to release.
    if (_data)
    {
        ::munmap(_data, _size);
    }
}

bool MappedFile::Open(const std::string& name, std::string& error)
{
    const std::string path = ResolvePath(name);
    const int fd = OpenRegularForReading(path);
    if (fd < 0)
    {
        error = ErrorText(name, errno);
        return false;
    }
    struct stat info;
    if (::fstat(fd, &info) != 0)
    {
        error = ErrorText(name, errno);
        ::close(fd);
        return false;
    }
    // mmap refuses a length of 0, so an empty file counts as opened without a view.
    if (info.st_size == 0)
    {
        ::close(fd);
        return true;
    }
    void* view = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // Kept before close, which may change errno. The mapping itself stays valid without the
    // descriptor.
    const int reason = errno;
    ::close(fd);
    if (view == MAP_FAILED)
    {
        error = ErrorText(name, reason);
        return false;
    }
    // The pages are mapped for reading only, so a write through this pointer would fault.
    _data = static_cast<unsigned char*>(view);
    _size = static_cast<size_t>(info.st_size);
    return true;
}
} // namespace Platform
