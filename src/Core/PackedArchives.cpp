/*
 * Maps tar files, indexes their entries by name and serves the bytes straight from the mapping.
 * Build opens the archives, Archive::Open turns the headers into a sorted index, and FindEntry
 * asks the archives in order, so the first one with a match wins. Contains stores its hit in a
 * per-thread selection that the libpng and libjpeg callbacks read, so it has to succeed on the
 * same thread before a decode starts. Rebuild swaps the index under the exclusive lock while the
 * old mappings live on.
 */
#include "Core/PackedArchives.h"

#include "Core/DiskAccess.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/StringUtils.h"
#include "Core/Utf8.h"

#include <algorithm>
#include <jpeglib.h>
#include <png.h>

#include <cstring>
#include <mutex>

namespace Core
{
namespace
{
constexpr size_t TAR_BLOCK = 512;

// The entry that Contains selected on this thread, and the read cursor of the image callbacks.
struct CurrentEntry
{
    const unsigned char* data = nullptr;
    const unsigned char* cursor = nullptr;
    int32_t size = 0;
};

// Holds bare pointers into a mapping. They outlive a Rebuild because replaced archives move to
// _retired instead of being unmapped.
thread_local CurrentEntry t_current;

// ParseOctal's rule (a blank counts as 0) on the field up to its first zero byte, in 64 bits so
// that an oversized field is caught rather than wrapped.
int64_t ParseSize(const unsigned char* field, size_t length)
{
    size_t count = 0;
    while (count < length && field[count] != 0)
    {
        ++count;
    }
    if (count == 0)
    {
        return 0;
    }
    size_t i = 0;
    bool negative = false;
    if (field[0] == '-')
    {
        negative = true;
        i = 1;
    }
    int64_t value = 0;
    for (; i < count; ++i)
    {
        const int digit = field[i] == ' ' ? 0 : field[i] - '0';
        // Octal, most significant digit first: "00000001750" gives 1*512 + 7*64 + 5*8 = 1000.
        // Leading blanks act as leading zeros.
        value = value * 8 + digit;
    }
    return negative ? -value : value;
}

bool NameLess(const PackedArchives::Entry& a, const PackedArchives::Entry& b)
{
    // std::string compares chars through char_traits<char>::compare, which is memcmp: unsigned bytes.
    return a.name < b.name;
}
} // namespace

// Find compares names byte by byte, so a lookup name needs the same lower-case form that Open
// gives the index.
std::string PackedArchives::NormalizeName(const std::string& name)
{
    return NormalizeSlashes(Utf8::ToLower(CollapseDotDot(name)));
}

bool PackedArchives::Archive::Open(const std::string& path, std::string& error)
{
    if (!_file.Open(path, error))
    {
        return false;
    }
    const unsigned char* data = _file.Data();
    const size_t total = _file.Size();
    size_t header = 0;
    while (header < total)
    {
        if (total - header < TAR_BLOCK)
        {
            LogWarning("Packed archive \"" + path + "\": header at offset " + std::to_string(header) +
                       " is cut short by the end of the file");
            break;
        }
        const unsigned char* block = data + header;
        size_t nameLength = 0;
        while (nameLength < 100 && block[nameLength] != 0)
        {
            ++nameLength;
        }
        // An empty name marks the end of the archive: tar closes with zero-filled blocks.
        if (nameLength == 0)
        {
            break;
        }
        std::string name(reinterpret_cast<const char*>(block), nameLength);
        const int64_t size = ParseSize(block + 124, 11);
        const size_t dataStart = header + TAR_BLOCK;
        // The order matters: a negative size is rejected before the cast to unsigned. The
        // subtraction cannot wrap, because a whole header block was found above and dataStart is
        // therefore at most total. The INT32_MAX limits keep both values within Entry's 32-bit
        // fields.
        if (size < 0 || size > INT32_MAX || static_cast<uint64_t>(size) > total - dataStart ||
            dataStart > static_cast<size_t>(INT32_MAX))
        {
            LogWarning("Packed archive \"" + path + "\": entry \"" + name +
                       "\" runs past the end of the file; it and the entries after it are skipped");
            break;
        }
        name = Utf8::ToLower(name);
        if (name.compare(0, 2, "./") == 0)
        {
            name.erase(0, 2);
        }
        // Folders, and a bare "./" that is now empty, get no entry, but the walk still steps over
        // them below.
        if (!name.empty() && name.back() != '/')
        {
            Entry entry;
            entry.name = name;
            entry.size = static_cast<int32_t>(size);
            entry.offset = static_cast<int32_t>(dataStart);
            _entries.push_back(entry);
        }
        // Data fills whole blocks, so the next header starts on a block boundary: a size of 1000
        // takes 1024 bytes, a size of 0 takes none. Padding missing after the last entry just puts
        // header past total and ends the loop.
        const size_t padded = (static_cast<size_t>(size) + TAR_BLOCK - 1) / TAR_BLOCK * TAR_BLOCK;
        header = dataStart + padded;
    }
    // Find's halving search depends on this order.
    std::sort(_entries.begin(), _entries.end(), NameLess);
    return true;
}

const PackedArchives::Entry* PackedArchives::Archive::Find(const std::string& name) const
{
    // Without this return, size() - 1 would wrap around for an empty index.
    if (_entries.empty())
    {
        return nullptr;
    }
    size_t lo = 0;
    size_t hi = _entries.size() - 1;
    while (lo < hi)
    {
        const size_t mid = (lo + hi) / 2;
        if (_entries[mid].name < name)
        {
            lo = mid + 1;
        }
        else
        {
            // mid may itself be the match, so it stays in the range. For "c" in a, b, c, d the
            // range 0..3 shrinks to 2..3 and then to 2..2; the comparison after the loop decides
            // whether that entry is a hit.
            hi = mid;
        }
    }
    return _entries[lo].name == name ? &_entries[lo] : nullptr;
}

PackedArchives::PackedArchives()
{
    Build();
}

PackedArchives& PackedArchives::Instance()
{
    // Thread-safe construction: a loader thread may be the first to ask.
    static PackedArchives instance;
    return instance;
}

// Takes no lock itself: Rebuild already holds _lock exclusively, and a shared_mutex must not be
// locked twice by one thread. The constructor needs none, as no other thread has the object yet.
void PackedArchives::Build()
{
    const std::vector<std::string> names = FindFiles("*.tar", FileAttributeFilter().ExcludeDirectories());
    for (const std::string& name : names)
    {
        std::string path = name;
        if (Localization::HasPrefix() && DirectoryOrFileExists(Localization::GetPrefix() + name))
        {
            path = Localization::GetPrefix() + name;
        }
        auto archive = std::make_unique<Archive>();
        std::string error;
        if (!archive->Open(path, error))
        {
            WriteError(error);
            // An archive that cannot be opened is left out and the others still load; _isLoaded
            // needs only one success.
            continue;
        }
        _archives.push_back(std::move(archive));
        _isLoaded = true;
    }
}

void PackedArchives::Rebuild()
{
    std::unique_lock<std::shared_mutex> guard(_lock);
    for (auto& archive : _archives)
    {
        _retired.push_back(std::move(archive));
    }
    _archives.clear();
    _isLoaded = false;
    Build();
}

bool PackedArchives::IsLoaded() const
{
    std::shared_lock<std::shared_mutex> guard(_lock);
    return _isLoaded;
}

// The caller must hold _lock. Each archive is asked for the localised name and then the plain one
// before the next archive is tried, so a plain match in an earlier archive beats a localised match
// in a later one. owner is written only on a hit.
const PackedArchives::Entry* PackedArchives::FindEntry(const std::string& name, bool localised,
                                                       const Archive** owner) const
{
    const std::string n = NormalizeName(name);
    const bool withPrefix = localised && Localization::HasPrefix();
    const std::string ln = withPrefix ? Localization::GetPrefix() + n : std::string();
    for (const auto& archive : _archives)
    {
        const Entry* entry = withPrefix ? archive->Find(ln) : nullptr;
        if (!entry)
        {
            entry = archive->Find(n);
        }
        if (entry)
        {
            *owner = archive.get();
            return entry;
        }
    }
    return nullptr;
}

bool PackedArchives::Lookup(const std::string& name, const unsigned char*& data, int32_t& size) const
{
    std::shared_lock<std::shared_mutex> guard(_lock);
    const Archive* owner = nullptr;
    const Entry* entry = FindEntry(name, true, &owner);
    if (!entry)
    {
        return false;
    }
    // The pointer stays usable after the lock is released, since mappings are kept even across
    // Rebuild. On a miss the outputs are left untouched.
    data = owner->Data() + entry->offset;
    size = entry->size;
    return true;
}

bool PackedArchives::Contains(const std::string& name)
{
    const unsigned char* data = nullptr;
    int32_t size = 0;
    if (!Lookup(name, data, size))
    {
        return false;
    }
    // Setting the cursor back to the start lets the same entry be decoded again after another
    // Contains. A miss returns earlier and keeps the previous selection.
    t_current.data = data;
    t_current.cursor = data;
    t_current.size = size;
    return true;
}

bool PackedArchives::Exists(const std::string& name) const
{
    std::shared_lock<std::shared_mutex> guard(_lock);
    const Archive* owner = nullptr;
    return FindEntry(name, false, &owner) != nullptr;
}

std::vector<std::string> PackedArchives::List(const std::string& pattern) const
{
    std::shared_lock<std::shared_mutex> guard(_lock);
    // Unlike NormalizeName, this leaves ".." in the pattern. A name present in two archives is
    // listed twice.
    const std::string normalised = NormalizeSlashes(Utf8::ToLower(pattern));
    std::vector<std::string> names;
    for (const auto& archive : _archives)
    {
        for (const Entry& entry : archive->Entries())
        {
            if (WildcardMatch(normalised, entry.name))
            {
                names.push_back(entry.name);
            }
        }
    }
    return names;
}

const unsigned char* PackedArchives::GetCurrentData() const
{
    return t_current.data;
}

int32_t PackedArchives::GetCurrentSize() const
{
    return t_current.size;
}

bool PackedArchives::ReleaseEntry(const std::string&)
{
    return true;
}

void PackedArchives::PngReadCallback(png_struct_def* decoder, unsigned char* buffer, size_t length)
{
    if (!Instance().IsLoaded() || !t_current.data)
    {
        // png_error does not return, so the code below can rely on a selected entry.
        png_error(decoder, "Error in packed textures");
    }
    const unsigned char* end = t_current.data + t_current.size;
    // A cursor still at the start means the first read. The 8 signature bytes are checked and
    // consumed here, so libpng gets data from offset 8 on and must have been told that the
    // signature is already read.
    if (t_current.cursor == t_current.data)
    {
        if (t_current.size < 8 || png_sig_cmp(t_current.data, 0, 8) != 0)
        {
            png_error(decoder, "invalid png signature");
        }
        t_current.cursor += 8;
    }
    if (length > static_cast<size_t>(end - t_current.cursor))
    {
        png_error(decoder, "Read past the end of a packed texture");
    }
    std::memcpy(buffer, t_current.cursor, length);
    t_current.cursor += length;
}

void PackedArchives::JpegInitSource(jpeg_decompress_struct* decompressor)
{
    if (Instance().IsLoaded() && decompressor->src)
    {
        // Hands over the whole entry at once, so the decoder needs no refill while the entry is
        // intact. The PNG cursor plays no part here.
        decompressor->src->next_input_byte = t_current.data;
        decompressor->src->bytes_in_buffer = static_cast<size_t>(t_current.size);
    }
}

void PackedArchives::JpegSkipInput(jpeg_decompress_struct* decompressor, long count)
{
    // A negative count has to stop here, because the cast to size_t below would make it huge.
    if (count <= 0 || !decompressor->src)
    {
        return;
    }
    // A skip past the end of a damaged entry stops at its end; the decoder then sees no data.
    const size_t skip = std::min(static_cast<size_t>(count), decompressor->src->bytes_in_buffer);
    decompressor->src->next_input_byte += skip;
    decompressor->src->bytes_in_buffer -= skip;
}
} // namespace Core
