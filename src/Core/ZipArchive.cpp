#include "Core/ZipArchive.h"

#include "platform/FileSystemPosix.h"

#include <minizip/unzip.h>

#include <stdexcept>

namespace
{
// Archives whose directory claims more than this per entry are treated as damaged rather than
// allocated for.
constexpr uint64_t MAX_ENTRY_SIZE = 1u << 30;
} // namespace

struct ZipArchive::Holder
{
    unzFile file = nullptr;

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
    _holder->file = unzOpen64(Platform::ResolvePath(path).c_str());
    if (!_holder->file)
    {
        throw std::runtime_error("cannot open file " + path);
    }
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
        info.uncompressed_size > MAX_ENTRY_SIZE)
    {
        throw std::runtime_error("cannot get info for file " + entry);
    }
    if (unzOpenCurrentFile(file) != UNZ_OK)
    {
        throw std::runtime_error("cannot open file " + entry);
    }
    const size_t size = static_cast<size_t>(info.uncompressed_size);
    out.assign(size + static_cast<size_t>(extra > 0 ? extra : 0), 0);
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
