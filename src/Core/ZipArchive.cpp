#include "Core/ZipArchive.h"

#include "platform/FileSystemPosix.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace
{
// Archives whose directory claims more than this per entry (with the extra bytes asked for) are
// treated as damaged rather than allocated for: no frame or table of the game comes near it.
constexpr uint64_t MAX_ENTRY_SIZE = uint64_t(256) << 20;
// Deflate gives at most 1032 bytes per byte of its stream.
constexpr uint64_t MAX_DEFLATE_RATIO = 1032;

// Whether the sizes the directory states could be true of an entry inside an archive of that
// many bytes: its data lies in the file, and stored data is as long as it is, deflated data
// inflates to no more than deflate can give.
bool IsPlausibleEntry(const unz_file_info64& info, uint64_t archiveSize, uint64_t extra)
{
    if (info.uncompressed_size > MAX_ENTRY_SIZE - extra || info.compressed_size > archiveSize)
        return false;
    if (info.compression_method == 0)
        return info.uncompressed_size == info.compressed_size;
    return info.uncompressed_size <= info.compressed_size * MAX_DEFLATE_RATIO + 16;
}
} // namespace

struct ZipArchive::Holder
{
    unzFile file = nullptr;
    uint64_t size = 0;

    ~Holder() { Close(); }
    void Close()
    {
        if (file)
        {
            unzClose(file);
            file = nullptr;
        }
    }
};

ZipArchive::ZipArchive() : _holder(std::make_unique<Holder>()) {}

ZipArchive::ZipArchive(const std::string& path) : _holder(std::make_unique<Holder>())
{
    Open(path);
}

ZipArchive::~ZipArchive() = default;

void ZipArchive::Open(const std::string& path)
{
    _holder->Close();
    const std::string resolved = Platform::ResolvePath(path);
    _holder->file = unzOpen64(resolved.c_str());
    if (!_holder->file)
    {
        throw std::runtime_error("cannot open file " + path);
    }
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(resolved, error);
    _holder->size = error ? 0 : uint64_t(size);
}

void ZipArchive::ReadFile(const std::string& entry, std::vector<unsigned char>& out, int32_t extra)
{
    unzFile file = _holder->file;
    if (!file)
    {
        throw std::runtime_error("archive is not opened");
    }
    // Case sensitivity 2: compare without regard to case.
    if (entry.size() >= 256 || unzLocateFile(file, entry.c_str(), 2) != UNZ_OK)
    {
        throw std::runtime_error("cannot locate file " + entry);
    }
    unz_file_info64 info;
    if (unzGetCurrentFileInfo64(file, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK ||
        !IsPlausibleEntry(info, _holder->size, uint64_t(std::clamp(extra, 0, 1 << 20))))
    {
        throw std::runtime_error("cannot get info for file " + entry);
    }
    if (unzOpenCurrentFile(file) != UNZ_OK)
    {
        throw std::runtime_error("cannot open file " + entry);
    }
    const size_t size = static_cast<size_t>(info.uncompressed_size);
    out.assign(size + static_cast<size_t>(std::clamp(extra, 0, 1 << 20)), 0);
    size_t done = 0;
    while (done < size)
    {
        const unsigned chunk = static_cast<unsigned>(std::min<size_t>(size - done, 1u << 20));
        const int count = unzReadCurrentFile(file, out.data() + done, chunk);
        if (count <= 0)
        {
            break;
        }
        done += static_cast<size_t>(count);
    }
    if (done != size)
    {
        unzCloseCurrentFile(file);
        throw std::runtime_error("cannot read file " + entry);
    }
    if (unzCloseCurrentFile(file) != UNZ_OK)
    {
        throw std::runtime_error("cannot close file " + entry);
    }
}
