/*
 * Puts the game's file calls on top of the platform layer and, for existence tests and pattern
 * listings, the packed archives as well. Calls on a single path mostly pass straight through to
 * Platform. A whole-file read first picks the localised copy by a disk test, then measures the
 * file and loads it into a buffer the caller owns. A listing splits its pattern into folder and
 * name, runs the folder's entries through the wildcard matcher and the attribute filter, sorts
 * them, and only then adds archive names.
 */
#include "Core/DiskAccess.h"

#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/PackedArchives.h"
#include "platform/FileSystemPosix.h"

#include <algorithm>
#include <boost/filesystem.hpp>
#include <utf8.h>

namespace
{
// Only A to Z change; the bytes of multi-byte UTF-8 characters pass through as they are, so an
// accented letter still matches only its own case.
char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The disk listing's pattern rule: "*" is any run of characters (none included), "?" one
// character, letters match without regard to case. Backtracking, as the system's search does.
bool DiskPatternMatch(const char* pattern, const char* text)
{
    // Where to resume after the latest "*", and how far into the text that star reaches; null
    // until a star is met.
    const char* starPattern = nullptr;
    const char* starText = nullptr;
    while (*text)
    {
        if (*pattern == '*')
        {
            // The star first matches nothing. A later mismatch returns here with the star one
            // character longer: "*.tx" on "a.t.tx" fails at the second dot, then succeeds once the
            // star covers "a.t". Earlier stars need no retry, since their shortest match leaves
            // the most text for the rest.
            starPattern = ++pattern;
            starText = text;
        }
        else if (*pattern == '?' || (*pattern && LowerAscii(*pattern) == LowerAscii(*text)))
        {
            ++pattern;
            ++text;
        }
        else if (starPattern)
        {
            pattern = starPattern;
            text = ++starText;
        }
        else
        {
            return false;
        }
    }
    // With the text used up, only stars can still match: "a*" accepts "a", while "a?" does not.
    while (*pattern == '*')
    {
        ++pattern;
    }
    return *pattern == 0;
}

// Names that differ only in case count as equal, so std::sort may leave them in either order.
bool LessNoCase(const std::string& a, const std::string& b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}
} // namespace

FileAttributeFilter FileAttributeFilter::ExcludeDirectories() const
{
    // Tests the folder bit and requires it to be clear. From the default filter this gives mask
    // 0x10 and value 0: a folder yields 0x10 and fails, a file with 0x20 yields 0 and passes.
    return FileAttributeFilter(mask | FILE_ATTRIBUTE_DIRECTORY, value & ~FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryOrFileExists(const std::string& path)
{
    Platform::FileStatus status;
    return Platform::GetFileStatus(path, status);
}

bool FileExists(const std::string& name)
{
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    // A name found in the archives is answered without touching the disk.
    if (archives.IsLoaded() && archives.Exists(name))
    {
        return true;
    }
    return DirectoryOrFileExists(name);
}

bool SetCurrentDir(const std::string& path)
{
    return Platform::SetCurrentDirectory(path);
}

bool CopyFileNoOverwrite(const std::string& from, const std::string& to)
{
    return Platform::CopyFileNoOverwrite(from, to);
}

bool RemoveFile(const std::string& path)
{
    return Platform::RemoveFile(path);
}

bool CreateDirectoryForAllUsers(const std::string& path)
{
    // The original opened the folder to every local user; here it belongs to this user alone.
    return Platform::MakeDirectory(path, 0700);
}

void CreateDirectoryPath(const std::string& path)
{
    // Parents come before children: "a/b/c" makes "a", "a/b" and, after the loop, the whole path.
    // Results are ignored because a folder that already exists also reports false.
    for (size_t at = path.find_first_of("\\/"); at != std::string::npos; at = path.find_first_of("\\/", at + 1))
    {
        // A leading separator would give an empty folder name.
        if (at > 0)
        {
            CreateDirectoryForAllUsers(path.substr(0, at));
        }
    }
    CreateDirectoryForAllUsers(path);
}

void RemoveDirectoryTree(const std::string& path)
{
    boost::filesystem::remove_all(boost::filesystem::path(Platform::ResolvePath(path)));
    // The removal above does not go through the platform layer, so its folder cache is dropped
    // here.
    Platform::ClearFolderCache();
}

std::string GetCurrentDirectoryUtf8()
{
    const std::string folder = Platform::GetCurrentDirectory();
    // The system gives bytes; a name that is not valid UTF-8 raises utf8-cpp's error.
    if (!utf8::is_valid(folder.begin(), folder.end()))
    {
        throw utf8::invalid_utf8(static_cast<uint8_t>(*utf8::find_invalid(folder.begin(), folder.end())));
    }
    return folder;
}

std::string LocalizedPath(const std::string& name)
{
    if (Core::Localization::HasPrefix())
    {
        const std::string localised = Core::Localization::GetPrefix() + name;
        // Only the disk is asked; a localised copy held in an archive does not change the result.
        if (DirectoryOrFileExists(localised))
        {
            return localised;
        }
    }
    return name;
}

std::unique_ptr<unsigned char[]> ReadWholeFile(const std::string& name, int32_t* size, int32_t extra)
{
    std::FILE* file = Platform::OpenFile(LocalizedPath(name), "rb");
    if (!file)
    {
        return nullptr;
    }
    long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        length = std::ftell(file);
    }
    // The limit is subtracted rather than added, so the test cannot overflow, and length plus
    // extra stays within int32_t. A negative extra counts as 0.
    if (length <= 0 || length > INT32_MAX - (extra > 0 ? extra : 0) || std::fseek(file, 0, SEEK_SET) != 0)
    {
        std::fclose(file);
        return nullptr;
    }
    const size_t total = static_cast<size_t>(length) + static_cast<size_t>(extra > 0 ? extra : 0);
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[total]);
    const size_t count = std::fread(buffer.get(), 1, static_cast<size_t>(length), file);
    std::fclose(file);
    if (count != static_cast<size_t>(length))
    {
        // Only this failure writes size; the earlier ones leave it untouched, so callers test the
        // returned pointer.
        if (size)
        {
            *size = 0;
        }
        return nullptr;
    }
    if (size)
    {
        *size = static_cast<int32_t>(length);
    }
    if (extra > 0)
    {
        // With length 10 and extra 1 the buffer has 11 bytes, size says 10 and byte 10 is 0, which
        // lets text be used as a C string.
        std::fill(buffer.get() + length, buffer.get() + total, 0);
    }
    return buffer;
}

std::FILE* OpenFile(const std::string& name, const std::string& mode)
{
    return Platform::OpenFile(name, mode);
}

bool WriteWholeFile(const std::string& name, const void* data, size_t size)
{
    std::string error;
    if (!Platform::WriteFileAtomically(name, data, size, &error))
    {
        WriteError("Cannot write file " + error);
        return false;
    }
    return true;
}

void SleepMs(int32_t milliseconds)
{
    Platform::SleepMilliseconds(milliseconds);
}

std::vector<std::string> FindFiles(const std::string& pattern, FileAttributeFilter filter)
{
    const size_t slash = pattern.find_last_of("\\/");
    // The separator stays with the folder part, so joining it to an entry name gives a usable
    // path: "data\*.txt" splits into "data\" and "*.txt".
    const std::string folderPart = slash == std::string::npos ? std::string() : pattern.substr(0, slash + 1);
    const std::string namePattern = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
    std::vector<Platform::FolderEntry> entries;
    if (!Platform::ListFolder(folderPart, entries))
    {
        return {};
    }
    std::vector<std::string> names;
    for (const Platform::FolderEntry& entry : entries)
    {
        // Entries carry just one of these two bits, so a filter that demands the read-only bit
        // passes nothing.
        const uint32_t attributes = entry.isDirectory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
        if (DiskPatternMatch(namePattern.c_str(), entry.name.c_str()) && filter.Passes(attributes))
        {
            names.push_back(entry.name);
        }
    }
    std::sort(names.begin(), names.end(), LessNoCase);
    for (std::string& name : names)
    {
        name = folderPart + name;
    }
    return names;
}

std::vector<std::string> ListFiles(const std::string& pattern, FileAttributeFilter filter)
{
    std::vector<std::string> names = FindFiles(pattern, filter);
    Core::PackedArchives& archives = Core::PackedArchives::Instance();
    if (archives.IsLoaded())
    {
        // Archive names follow the sorted disk names without another sort, and a name present in
        // both places can appear twice.
        const std::vector<std::string> packed = archives.List(pattern);
        names.insert(names.end(), packed.begin(), packed.end());
    }
    return names;
}
