/*
 * Loads volume and cube textures from DDS files. Both loaders start with ReadDds, which reads the
 * file, checks the header and fills a DdsInfo; each then checks the caps bits and data size for
 * its own kind. Only the top level of the pixels goes to the new managed texture, and the caller's
 * pointer is set only on success.
 */
#include "platform/FileSystemPosix.h"
#include "platform/gl/Device9.h"

#include <algorithm>

#include <cstring>

// The volume and cube files: DDS with an uncompressed 32-bit pixel format.
namespace Platform
{

namespace
{

constexpr uint32_t DDSCAPS2_CUBEMAP = 0x200;
constexpr uint32_t DDSCAPS2_CUBEMAP_ALLFACES = 0xFC00;
constexpr uint32_t DDSCAPS2_VOLUME = 0x200000;
constexpr uint32_t DDPF_ALPHAPIXELS = 0x1;
constexpr uint32_t DDPF_RGB = 0x40;
constexpr size_t HEADER_SIZE = 128;
// The largest image the header may ask for is far beyond any texture the game draws; a file
// larger than this is not read.
constexpr size_t MAX_FILE_BYTES = size_t(512) << 20;

// The caller must have checked that four bytes exist at the offset. They are taken in the
// machine's own byte order.
uint32_t U32(const std::vector<uint8_t>& data, size_t offset)
{
    uint32_t v;
    std::memcpy(&v, data.data() + offset, 4);
    return v;
}

struct DdsInfo
{
    uint32_t width = 0, height = 0, depth = 1, mips = 1, caps2 = 0;
    Format9 format = D3DFMT_UNKNOWN;
};

HRESULT9 ReadDds(const std::string& path, std::vector<uint8_t>& data, DdsInfo& info)
{
    // Through the file layer's checked read: a FIFO or a device in the file's place is refused at
    // once instead of blocking the open or being read without end.
    std::string bytes;
    if (!ReadWholeRegularFile(path, bytes, nullptr, MAX_FILE_BYTES))
        return D3DERR_NOTAVAILABLE;
    data.assign(bytes.begin(), bytes.end());
    // The size test comes first, as the fixed offsets read below all lie inside these 128 bytes:
    // the 4-byte magic and a header that gives its own size as 124.
    if (data.size() < HEADER_SIZE || std::memcmp(data.data(), "DDS ", 4) != 0 || U32(data, 4) != 124)
        return D3DERR_INVALIDCALL;
    info.height = U32(data, 12);
    info.width = U32(data, 16);
    // A depth or level count of 0 in the header counts as 1.
    info.depth = std::max(1u, U32(data, 24));
    info.mips = std::max(1u, U32(data, 28));
    info.caps2 = U32(data, 112);
    uint32_t flags = U32(data, 80), bits = U32(data, 88);
    if (!(flags & DDPF_RGB) || bits != 32 || U32(data, 92) != 0x00FF0000 || U32(data, 96) != 0x0000FF00 ||
        U32(data, 100) != 0x000000FF)
        return D3DERR_WRONGTEXTUREFORMAT;
    // Alpha is used only when both the flag and the top-byte mask say so; otherwise that byte is
    // ignored.
    info.format = (flags & DDPF_ALPHAPIXELS) && U32(data, 104) == 0xFF000000 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    // These limits also protect the later arithmetic: at most 16 levels keeps each shift below 32
    // bits, and the largest level 0, 8192 x 8192 x 2048 x 4 bytes, is 2^39, which fits a 64-bit
    // size_t.
    if (!info.width || !info.height || info.width > 8192 || info.height > 8192 || info.depth > 2048 || info.mips > 16)
        return D3DERR_INVALIDCALL;
    return D3D_OK;
}

// Bytes of one face (or one volume) with all its levels.
size_t ChainSize(const DdsInfo& info, bool volume)
{
    // Each side halves per level but stays at least 1: a 4 x 2 face with 3 levels takes 32 + 8 + 4
    // = 44 bytes.
    size_t total = 0;
    for (uint32_t level = 0; level < info.mips; ++level)
        total += size_t(std::max(1u, info.width >> level)) * std::max(1u, info.height >> level) *
                 (volume ? std::max(1u, info.depth >> level) : 1) * 4;
    return total;
}

} // namespace

HRESULT9 CreateVolumeTextureFromFile9(Device9* device, const std::string& path, Texture9** texture)
{
    std::vector<uint8_t> data;
    DdsInfo info;
    HRESULT9 result = ReadDds(path, data, info);
    if (result != D3D_OK)
        return result;
    if (!(info.caps2 & DDSCAPS2_VOLUME))
        return D3DERR_INVALIDCALL;
    size_t level0 = size_t(info.width) * info.height * info.depth * 4;
    // A file that ends after level 0 still passes, since the smaller levels are not used.
    if (data.size() < HEADER_SIZE + ChainSize(info, true) && data.size() < HEADER_SIZE + level0)
        return D3DERR_INVALIDCALL;
    Texture9* made = nullptr;
    result = device->CreateVolumeTexture(info.width, info.height, info.depth, info.format, D3DPOOL_MANAGED, &made);
    if (result != D3D_OK)
        return result;
    made->SetImageData(data.data() + HEADER_SIZE, level0);
    *texture = made;
    return D3D_OK;
}

HRESULT9 CreateCubeTextureFromFile9(Device9* device, const std::string& path, Texture9** texture)
{
    std::vector<uint8_t> data;
    DdsInfo info;
    HRESULT9 result = ReadDds(path, data, info);
    if (result != D3D_OK)
        return result;
    // All six faces must be present and square.
    if (!(info.caps2 & DDSCAPS2_CUBEMAP) || (info.caps2 & DDSCAPS2_CUBEMAP_ALLFACES) != DDSCAPS2_CUBEMAP_ALLFACES ||
        info.width != info.height)
        return D3DERR_INVALIDCALL;
    size_t face = ChainSize(info, false), level0 = size_t(info.width) * info.height * 4;
    if (data.size() < HEADER_SIZE + 6 * face)
        return D3DERR_INVALIDCALL;
    // In the file each face is followed by its smaller levels, so the copy steps by face but packs
    // by level0. With 4 x 4 faces and 3 levels, face is 84 and level0 is 64: the second face is
    // read at 128 + 84 and written at 64.
    std::vector<uint8_t> faces(6 * level0);
    for (size_t f = 0; f < 6; ++f)
        std::memcpy(faces.data() + f * level0, data.data() + HEADER_SIZE + f * face, level0);
    Texture9* made = nullptr;
    result = device->CreateCubeTexture(info.width, info.format, D3DPOOL_MANAGED, &made);
    if (result != D3D_OK)
        return result;
    made->SetImageData(faces.data(), faces.size());
    *texture = made;
    return D3D_OK;
}

} // namespace Platform
