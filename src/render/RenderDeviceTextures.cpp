/*
 * Moves pixels between images, device textures and render targets, and keeps a record of what sits
 * on the texture stages. Binding a texture loads and uploads it on first use, sets sampler and
 * combine states and notes it as current. Later calls trust that record (the bound flags, the last
 * bind stage and code, the count of used stages), so code that changes a stage has to keep it in
 * step. Stage 0 must be bound first, because binding it empties the others. BeginRenderTo and
 * EndRenderTo bracket drawing into a target, and colour picking runs through the same pair.
 */
#include "Core/DiskAccess.h"
#include "Core/Log.h"
#include "Core/math/MathUtils.h"
#include "platform/gl/Device9.h"
#include "render/PngWriter.h"
#include "render/RenderDeviceImpl.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/VolumeTexture.h"

#include <algorithm>

#include <cstring>

// The texture side of the render device: uploads, binds with the stage combine codes, render
// targets and colour picking.
namespace Render
{

using namespace Platform;

namespace
{

// Four-character codes in little-endian order: the bytes 0x44 0x58 0x54 0x31 spell DXT1.
// UploadCompressed hands the same value to the device as the texture format.
constexpr uint32_t FOURCC_DXT1 = 0x31545844;
constexpr uint32_t FOURCC_DXT3 = 0x33545844;
constexpr uint32_t FOURCC_DXT5 = 0x35545844;

// Picks the device format that has the image's own texel layout, since Upload copies rows without
// converting them. Type 1 and unlisted types take the 32-bit default, where hasAlpha decides
// whether the fourth byte counts as alpha or is ignored.
Format9 FormatOf(const Image& image)
{
    switch (image.pixelType)
    {
    case 2:
        return D3DFMT_X8R8G8B8;
    case 3:
        return D3DFMT_A4R4G4B4;
    case 4:
        return D3DFMT_A1R5G5B5;
    case 5:
        return D3DFMT_R5G6B5;
    case 6:
        return D3DFMT_L8;
    case 7:
        return D3DFMT_A8;
    case 8:
        return D3DFMT_A8L8;
    default:
        return image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    }
}

// Turns a block upside down in place: its rows of 2-bit (colour) and 3- or 4-bit (alpha) indices.
void FlipBlock(uint8_t* block, uint32_t fourcc)
{
    // A DXT1 block holds two 16-bit colours in bytes 0 to 3, then one index byte per texel row.
    // Swapping byte 4 with 7 and 5 with 6 reverses the four rows; the colours stay where they are.
    if (fourcc == FOURCC_DXT1)
    {
        std::swap(block[4], block[7]);
        std::swap(block[5], block[6]);
        return;
    }
    // DXT3 stores 4 alpha bits per texel, so a row is two bytes: row 0 (bytes 0 and 1) trades
    // places with row 3 (bytes 6 and 7), and row 1 with row 2.
    if (fourcc == FOURCC_DXT3)
    {
        std::swap(block[0], block[6]);
        std::swap(block[1], block[7]);
        std::swap(block[2], block[4]);
        std::swap(block[3], block[5]);
    }
    else
    {
        // In DXT5 alpha, bytes 0 and 1 are the end values and the next six bytes hold sixteen
        // 3-bit indices. A row takes 12 bits and crosses byte borders, so the 48 bits are first
        // gathered into one integer. Row 0 then moves from bits 0-11 to bits 36-47, and row 1 from
        // bits 12-23 to bits 24-35.
        uint64_t bits = 0;
        for (int i = 0; i < 6; ++i)
            bits |= uint64_t(block[2 + i]) << (8 * i);
        uint64_t flipped = 0;
        for (int row = 0; row < 4; ++row)
            flipped |= ((bits >> (12 * row)) & 0xFFF) << (12 * (3 - row));
        for (int i = 0; i < 6; ++i)
            block[2 + i] = uint8_t(flipped >> (8 * i));
    }
    // In both 16-byte formats the colour half starts at byte 8, so its four index rows are bytes
    // 12 to 15. DXT1 has returned before this point, as its blocks end at byte 7.
    std::swap(block[12], block[15]);
    std::swap(block[13], block[14]);
}

// One texel of an uncompressed format (little-endian bytes as locked) as R, G, B, A; false for
// formats a PNG cannot take from here (compressed).
bool TexelToRgba(Format9 format, const uint8_t* p, uint8_t* out)
{
    // Scales an n-bit channel so that its maximum becomes exactly 255. For 5 bits, 31 gives 255
    // and 16 gives 16 * 255 / 31 = 131, rounded down.
    auto expand = [](uint32_t value, int bits) { return uint8_t(value * 255 / ((1u << bits) - 1)); };
    const uint32_t w = uint32_t(p[0]) | uint32_t(p[1]) << 8;
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
        // These formats lie in memory as blue, green, red, alpha, so red and blue trade places.
        // The fourth byte of X8 carries no alpha and is written as opaque.
        out[0] = p[2], out[1] = p[1], out[2] = p[0];
        out[3] = format == D3DFMT_A8R8G8B8 ? p[3] : 255;
        return true;
    case D3DFMT_A8B8G8R8:
        out[0] = p[0], out[1] = p[1], out[2] = p[2], out[3] = p[3];
        return true;
    case D3DFMT_R8G8B8:
        out[0] = p[2], out[1] = p[1], out[2] = p[0], out[3] = 255;
        return true;
    case D3DFMT_R5G6B5:
        out[0] = expand(w >> 11, 5), out[1] = expand((w >> 5) & 0x3F, 6), out[2] = expand(w & 0x1F, 5);
        out[3] = 255;
        return true;
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
        out[0] = expand((w >> 10) & 0x1F, 5), out[1] = expand((w >> 5) & 0x1F, 5), out[2] = expand(w & 0x1F, 5);
        // The top bit of A1R5G5B5 gives alpha 255 or 0. X1R5G5B5 shares the colour layout, but its
        // top bit means nothing, so it comes out opaque.
        out[3] = format == D3DFMT_A1R5G5B5 && !(w & 0x8000) ? 0 : 255;
        return true;
    case D3DFMT_A4R4G4B4:
        out[0] = expand((w >> 8) & 0xF, 4), out[1] = expand((w >> 4) & 0xF, 4), out[2] = expand(w & 0xF, 4);
        out[3] = expand(w >> 12, 4);
        return true;
    case D3DFMT_L8:
        out[0] = out[1] = out[2] = p[0], out[3] = 255;
        return true;
    case D3DFMT_A8:
        // An alpha-only texel has no colour of its own and is written as black with that alpha.
        out[0] = out[1] = out[2] = 0, out[3] = p[0];
        return true;
    case D3DFMT_A8L8:
        out[0] = out[1] = out[2] = p[0], out[3] = p[1];
        return true;
    default:
        return false;
    }
}

// Bytes per texel for the formats TexelToRgba converts; the two switches must list the same
// formats. 0 stands for the rest, which SaveTextureToFile refuses before it locks anything.
int TexelBytes(Format9 format)
{
    switch (format)
    {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_A8B8G8R8:
        return 4;
    case D3DFMT_R8G8B8:
        return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8L8:
        return 2;
    case D3DFMT_L8:
    case D3DFMT_A8:
        return 1;
    default:
        return 0;
    }
}

} // namespace

// Compressed images come top row first: flip each level so that row 0 is the bottom, as with
// every other picture.
void FlipCompressedLevel(uint8_t* data, uint32_t fourcc, int width, int height, int pitch)
{
    // A block covers 4 x 4 texels and takes 8 bytes in DXT1, 16 in DXT3 and DXT5. The flip has two
    // parts: first the order of the block rows, then the texel rows inside the blocks.
    int blockBytes = fourcc == FOURCC_DXT1 ? 8 : 16;
    int blockRows = height / 4;
    std::vector<uint8_t> row(static_cast<size_t>(pitch));
    // height / 8 is half the number of block rows, so a pair is swapped once and not swapped back.
    // Height 16 has four block rows: 0 trades with 3 and 1 with 2. Height 12 has three, and the
    // middle one stays; height 4 has one and nothing to swap.
    for (int r = 0; r < height / 8; ++r)
    {
        uint8_t* a = data + size_t(r) * pitch;
        uint8_t* b = data + size_t(blockRows - 1 - r) * pitch;
        std::memcpy(row.data(), a, size_t(pitch));
        std::memcpy(a, b, size_t(pitch));
        std::memcpy(b, row.data(), size_t(pitch));
    }
    if (width >= 4 && height >= 4)
        for (int r = 0; r < (height + 3) / 4; ++r)
            for (int c = 0; c < (width + 3) / 4; ++c)
                FlipBlock(data + size_t(r) * pitch + size_t(c) * blockBytes, fourcc);
}

// Makes a managed texture with the image's mip chain (at least one level) and copies the
// compressed levels, which lie one after another in image.pixels. The Texture receives the device
// object at the end; when creation fails it is left as it was.
void RenderDeviceImpl::UploadCompressed(Texture* texture)
{
    Image& image = texture->image;
    uint32_t levels = uint32_t(std::max(image.mipCount, 1));
    Texture9* made = nullptr;
    HRESULT9 result = _device->CreateTexture(image.width, image.height, levels, 0, Format9(image.compressedFormat),
                                             D3DPOOL_MANAGED, &made);
    if (result != D3D_OK)
    {
        LogD3DError("RenderDeviceImpl::Upload, 2", result);
        return;
    }
    int blockBytes = image.compressedFormat == FOURCC_DXT1 ? 8 : 16;
    size_t offset = 0;
    for (uint32_t i = 0; i < levels; ++i)
    {
        // A level halves the size of the one before but stays at 1 or more, and its size is
        // rounded up to whole blocks. Level 0 of a 64 x 64 DXT1 image has a pitch of 16 * 8 = 128
        // bytes and a size of 16 * 128 = 2048; its 1 x 1 level still takes one 8-byte block.
        int wi = std::max(1, image.width >> i), hi = std::max(1, image.height >> i);
        int pitch = ((wi + 3) / 4) * blockBytes;
        size_t size = size_t((hi + 3) / 4) * size_t(pitch);
        // Pixel data shorter than the mip chain ends the copying here instead of being read past
        // its end; the remaining levels are not filled.
        if (offset + size > image.pixels.size())
            break;
        D3DLOCKED_RECT9 locked;
        if (made->LockRect(i, &locked, nullptr, 0) == D3D_OK)
        {
            FlipCompressedLevel(image.pixels.data() + offset, image.compressedFormat, wi, hi, pitch);
            std::memcpy(locked.pBits, image.pixels.data() + offset, size);
            made->UnlockRect(i);
        }
        // The offset moves on even when the lock failed, so the next level still reads its own
        // data.
        offset += size;
    }
    texture->deviceTexture = made;
    texture->realWidth = uint16_t(made->GetWidth());
    texture->realHeight = uint16_t(made->GetHeight());
    texture->uploaded = true;
}

// Creates the device texture for an image and, unless it is dynamic, fills it. A null texture, one
// already on the device, a missing device or an empty image makes it return at once, so repeated
// calls cost nothing. Replacing a device texture therefore needs ReleaseTexture first.
void RenderDeviceImpl::Upload(Texture* texture)
{
    if (!texture || texture->deviceTexture || !_device)
        return;
    Image& image = texture->image;
    if (!image.width || !image.height)
        return;
    if (image.compressedFormat == FOURCC_DXT1 || image.compressedFormat == FOURCC_DXT3 ||
        image.compressedFormat == FOURCC_DXT5)
    {
        UploadCompressed(texture);
        return;
    }
    // 24-bit pixels are widened to 32 bits with an opaque fourth byte, because FormatOf names a
    // four-byte format for them. The image itself changes to type 1 with 4 bytes per pixel, so the
    // next upload skips this step. Texels beyond the end of short pixel data stay zero.
    if (image.pixelType == 2 && image.bytesPerPixel == 3)
    {
        std::vector<uint8_t> four(size_t(image.width) * image.height * 4);
        for (size_t i = 0; i < size_t(image.width) * image.height && i * 3 + 2 < image.pixels.size(); ++i)
        {
            four[i * 4] = image.pixels[i * 3];
            four[i * 4 + 1] = image.pixels[i * 3 + 1];
            four[i * 4 + 2] = image.pixels[i * 3 + 2];
            four[i * 4 + 3] = 0xFF;
        }
        image.pixels.swap(four);
        image.bytesPerPixel = 4;
        image.pixelType = 1;
    }
    Format9 format = FormatOf(image);
    Texture9* made = nullptr;
    HRESULT9 result;
    if (texture->dynamic)
    {
        // Dynamic textures live in the default pool if the device supports them. Otherwise a
        // managed texture is made and the dynamic flag is cleared, which matters twice: the fill
        // below then runs, and UpdateTexture and LockTexture no longer lock with discard.
        D3DCAPS9 caps;
        _device->GetDeviceCaps(&caps);
        if (caps.Caps2 & D3DCAPS2_DYNAMICTEXTURES)
            result = _device->CreateTexture(image.width, image.height, 1, D3DUSAGE_DYNAMIC, format, D3DPOOL_DEFAULT,
                                            &made);
        else
        {
            result = _device->CreateTexture(image.width, image.height, 1, 0, format, D3DPOOL_MANAGED, &made);
            texture->dynamic = false;
        }
        LogD3DError("RenderDeviceImpl::Upload, 1", result);
    }
    else
        result = _device->CreateTexture(image.width, image.height, uint32_t(std::max(texture->mipmaps, 1)), 0, format,
                                        D3DPOOL_MANAGED, &made);
    LogD3DError("RenderDeviceImpl::Upload, 3", result);
    if (result == D3DERR_OUTOFVIDEOMEMORY)
        WriteError("Out of video memory. Used mem:" + std::to_string(GetTextureMemoryUsedMB()));
    if (result != D3D_OK || !made)
        return;
    // A dynamic texture starts without its pixels; UpdateTexture or LockTexture brings them in.
    // Others get level 0 here, row by row because the device pitch may be larger than an image
    // row. The loop stops at the last complete row the pixel data holds.
    if (!texture->dynamic)
    {
        D3DLOCKED_RECT9 locked;
        if (made->LockRect(0, &locked, nullptr, 0) == D3D_OK)
        {
            size_t rowBytes = size_t(image.width) * size_t(image.bytesPerPixel);
            for (size_t y = 0; y < image.height && (y + 1) * rowBytes <= image.pixels.size(); ++y)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * size_t(locked.Pitch),
                            image.pixels.data() + y * rowBytes, std::min(rowBytes, size_t(locked.Pitch)));
            made->UnlockRect(0);
        }
    }
    texture->deviceTexture = made;
    texture->realWidth = uint16_t(made->GetWidth());
    texture->realHeight = uint16_t(made->GetHeight());
    texture->uploaded = true;
}

// Reads the file and creates the texture in one call. On failure deviceTexture stays null, which
// is what BindVolumeTexture tests after it has asked for the upload. The texture argument must not
// be null.
void RenderDeviceImpl::UploadVolumeTexture(VolumeTexture* texture)
{
    if (texture->deviceTexture || !SupportsVolumeTextures())
        return;
    Texture9* made = nullptr;
    HRESULT9 result = CreateVolumeTextureFromFile9(_device.get(), texture->path, &made);
    LogD3DError("RenderDeviceImpl::Upload, 1", result);
    if (result == D3D_OK)
    {
        texture->deviceTexture = made;
        texture->uploaded = true;
    }
    else if (result == D3DERR_OUTOFVIDEOMEMORY)
        WriteError("Out of video memory. Used mem:" + std::to_string(GetTextureMemoryUsedMB()));
    else
        LogWarning("Volume texture \"" + texture->path + "\": cannot be read");
}

// Follows the volume upload with the cube support test and the cube loader. A failed load leaves
// deviceTexture null, and BindCubeTexture then returns before it reaches BindSampledTexture.
void RenderDeviceImpl::UploadCubeTexture(CubeTexture* texture)
{
    if (texture->deviceTexture || !SupportsCubeTextures())
        return;
    Texture9* made = nullptr;
    HRESULT9 result = CreateCubeTextureFromFile9(_device.get(), texture->path, &made);
    LogD3DError("RenderDeviceImpl::Upload, 1", result);
    if (result == D3D_OK)
    {
        texture->deviceTexture = made;
        texture->uploaded = true;
    }
    else if (result == D3DERR_OUTOFVIDEOMEMORY)
        WriteError("Out of video memory. Used mem:" + std::to_string(GetTextureMemoryUsedMB()));
    else
        LogWarning("Cube texture \"" + texture->path + "\": cannot be read");
}

// Drops the device object but keeps the image, so that Upload can make it again. Without a device
// the pointer is forgotten, not released. If the texture is the current one, its flag and the
// pointer to it go too; otherwise later drawing would take it for the one on the stage.
void RenderDeviceImpl::ReleaseTexture(Texture* texture)
{
    if (texture->deviceTexture && _device)
        texture->deviceTexture->Release();
    texture->deviceTexture = nullptr;
    if (_currentTexture == texture)
    {
        texture->bound = false;
        _currentTexture = nullptr;
    }
    texture->uploaded = false;
}

// Clears the stage record along with the device object, so that a later ClearCurrentTextureFlag
// does not reach this texture through an old _currentVolume.
void RenderDeviceImpl::ReleaseVolumeTexture(VolumeTexture* texture)
{
    if (texture->deviceTexture && _device)
        texture->deviceTexture->Release();
    texture->deviceTexture = nullptr;
    if (_currentVolume == texture)
    {
        texture->isCurrentStage = false;
        _currentVolume = nullptr;
    }
    texture->uploaded = false;
}

// As with volume textures, the stage record goes together with the device object, here through
// _currentCube.
void RenderDeviceImpl::ReleaseCubeTexture(CubeTexture* texture)
{
    if (texture->deviceTexture && _device)
        texture->deviceTexture->Release();
    texture->deviceTexture = nullptr;
    if (_currentCube == texture)
    {
        texture->isCurrentStage = false;
        _currentCube = nullptr;
    }
    texture->uploaded = false;
}

// The source holds tightly packed rows in the image's own texel layout, while the device side
// steps by its pitch: a 10 x 4 block of 4-byte texels reads 4 * 40 = 160 bytes. The rectangle must
// lie inside level 0. The block goes to the device texture alone, so texture->image does not
// contain it.
void RenderDeviceImpl::UpdateTextureRect(Texture* texture, int x, int y, int width, int height, const uint8_t* pixels)
{
    if (!texture->deviceTexture || width <= 0 || height <= 0)
        return;
    RECT9 rect{x, y, x + width, y + height};
    D3DLOCKED_RECT9 locked;
    if (texture->deviceTexture->LockRect(0, &locked, &rect, 0) != D3D_OK)
        return;
    size_t rowBytes = size_t(width) * size_t(texture->image.bytesPerPixel);
    for (int i = 0; i < height; ++i)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(i) * size_t(locked.Pitch),
                    pixels + size_t(i) * rowBytes, rowBytes);
    texture->deviceTexture->UnlockRect(0);
}

// Sends the whole image to level 0. A dynamic texture is locked with discard, which throws its old
// contents away, so the picture has to be written in full again. Short pixel data ends the loop at
// its last complete row.
void RenderDeviceImpl::UpdateTexture(Texture* texture)
{
    if (!texture->deviceTexture)
        return;
    D3DLOCKED_RECT9 locked;
    if (texture->deviceTexture->LockRect(0, &locked, nullptr, texture->dynamic ? uint32_t(D3DLOCK_DISCARD) : 0u) != D3D_OK)
        return;
    const Image& image = texture->image;
    size_t rowBytes = size_t(image.width) * size_t(image.bytesPerPixel);
    for (size_t y = 0; y < image.height && (y + 1) * rowBytes <= image.pixels.size(); ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * size_t(locked.Pitch), image.pixels.data() + y * rowBytes,
                    std::min(rowBytes, size_t(locked.Pitch)));
    texture->deviceTexture->UnlockRect(0);
}

// Hands out mapped memory, so a successful call must be followed by UnlockTexture. On failure the
// pointer is null and the pitch 0. A dynamic texture loses its old contents here, so write the
// whole level rather than a few texels, and step between rows by the returned pitch, which may
// exceed the row's own bytes.
int RenderDeviceImpl::LockTexture(Texture* texture, uint8_t*& pixels)
{
    pixels = nullptr;
    if (!texture->deviceTexture)
        return 0;
    D3DLOCKED_RECT9 locked;
    if (texture->deviceTexture->LockRect(0, &locked, nullptr, texture->dynamic ? uint32_t(D3DLOCK_DISCARD) : 0u) != D3D_OK)
        return 0;
    pixels = static_cast<uint8_t*>(locked.pBits);
    return locked.Pitch;
}

void RenderDeviceImpl::UnlockTexture(Texture* texture)
{
    if (texture->deviceTexture)
        texture->deviceTexture->UnlockRect(0);
}

// The list holds plain pointers and does not own them, so a texture has to be removed before it is
// destroyed. The mutex guards the list against changes from two threads at once.
void RenderDeviceImpl::AddDynamicTexture(Texture* texture)
{
    std::lock_guard<std::mutex> lock(_listsLock);
    _dynamicTextures.insert(texture);
}

void RenderDeviceImpl::RemoveDynamicTexture(Texture* texture)
{
    std::lock_guard<std::mutex> lock(_listsLock);
    _dynamicTextures.erase(texture);
}

// Converts level 0 to RGBA and encodes it. A null texture or missing device returns silently; a
// texture without pixels, an unsupported format, a failed lock or a failed encoding logs an error
// and writes no file.
void RenderDeviceImpl::SaveTextureToFile(Texture* texture, const std::string& path)
{
    if (!texture || !_device)
        return;
    if (!texture->deviceTexture)
        Upload(texture);
    Texture9* made = texture->deviceTexture;
    if (!made)
    {
        WriteError("SaveTextureToFile \"" + path + "\": the texture has no pixels");
        return;
    }
    const uint32_t width = made->GetWidth(), height = made->GetHeight();
    const Format9 format = made->GetFormat();
    const int texel = TexelBytes(format);
    if (!texel)
    {
        WriteError("SaveTextureToFile \"" + path + "\": the texture format cannot be saved");
        return;
    }
    D3DLOCKED_RECT9 locked;
    if (made->LockRect(0, &locked, nullptr, D3DLOCK_READONLY) != D3D_OK)
    {
        WriteError("SaveTextureToFile \"" + path + "\": the texture cannot be read");
        return;
    }
    // Row 0 of a texture is the bottom of the picture; a PNG starts with the top row.
    std::vector<uint8_t> rgba(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
    {
        // With a height of 4, output row 0 reads texture row 3 and output row 3 reads texture row
        // 0. Stepping by the locked pitch skips any padding at the end of a row.
        const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(height - 1 - y) * size_t(locked.Pitch);
        for (uint32_t x = 0; x < width; ++x)
            TexelToRgba(format, row + size_t(x) * size_t(texel), &rgba[(size_t(y) * width + x) * 4]);
    }
    made->UnlockRect(0);
    std::vector<uint8_t> file;
    std::string error;
    if (!EncodePng(rgba.data(), width, height, 4, file, error))
    {
        WriteError("SaveTextureToFile \"" + path + "\": " + error);
        return;
    }
    WriteWholeFile(path, file.data(), file.size());
}

// ---- stages

void RenderDeviceImpl::SetStageCombine(int stage, int code)
{
    // One table serves both halves of a stage, indexed by a byte of the code. Code 0x0402 has
    // alpha rule 2, current alpha times texture alpha, and colour rule 4, current colour plus
    // texture colour. At stage 0 the current colour is the vertex colour.
    struct Rule
    {
        uint32_t op, arg1, arg2;
    };
    static const Rule RULES[8] = {
        {D3DTOP_SELECTARG1, D3DTA_CURRENT, 0},           {D3DTOP_SELECTARG1, D3DTA_TEXTURE, 0},
        {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE}, {D3DTOP_MODULATE, D3DTA_CURRENT, D3DTA_TEXTURE | 0x10},
        {D3DTOP_ADD, D3DTA_CURRENT, D3DTA_TEXTURE},      {D3DTOP_SUBTRACT, D3DTA_CURRENT, D3DTA_TEXTURE},
        {D3DTOP_BLENDDIFFUSEALPHA, D3DTA_TEXTURE, D3DTA_CURRENT},
        {D3DTOP_BLENDTEXTUREALPHA, D3DTA_TEXTURE, D3DTA_CURRENT},
    };
    uint32_t s = uint32_t(stage);
    int alphaRule = code & 0xFF, colorRule = (code >> 8) & 0xFF;
    // Alpha takes rules 0 to 6 and colour 0 to 7; a larger byte leaves that half of the stage as
    // it was set before. Rules 0 and 1 select their first argument, so the second one need not be
    // set.
    if (alphaRule <= 6)
    {
        _device->SetTextureStageState(s, D3DTSS_ALPHAOP, RULES[alphaRule].op);
        _device->SetTextureStageState(s, D3DTSS_ALPHAARG1, RULES[alphaRule].arg1);
        if (RULES[alphaRule].arg2 || alphaRule > 1)
            _device->SetTextureStageState(s, D3DTSS_ALPHAARG2, RULES[alphaRule].arg2);
    }
    if (colorRule <= 7)
    {
        _device->SetTextureStageState(s, D3DTSS_COLOROP, RULES[colorRule].op);
        _device->SetTextureStageState(s, D3DTSS_COLORARG1, RULES[colorRule].arg1);
        if (colorRule > 1)
            _device->SetTextureStageState(s, D3DTSS_COLORARG2, RULES[colorRule].arg2);
    }
}

// The combine for code 0. Alpha is current times texture in both cases, while modulate chooses
// between multiplying and adding the colours. BindTexture passes the texture's own setting; the
// other binds pass true.
void RenderDeviceImpl::DefaultCombine(int stage, bool modulate)
{
    uint32_t s = uint32_t(stage);
    _device->SetTextureStageState(s, D3DTSS_COLOROP, modulate ? D3DTOP_MODULATE : D3DTOP_ADD);
    _device->SetTextureStageState(s, D3DTSS_COLORARG1, D3DTA_CURRENT);
    _device->SetTextureStageState(s, D3DTSS_COLORARG2, D3DTA_TEXTURE);
    _device->SetTextureStageState(s, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    _device->SetTextureStageState(s, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
    _device->SetTextureStageState(s, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
}

// Chooses where a stage takes its texture coordinates from. The fixed pipeline sends two
// coordinates through the texture matrix; with a current shader that transform is off. Bit 16 of
// the code uses the camera-space position instead and adds the projective divide. Render targets
// and SetCurrentTexture pass false for honourBit16, so the bit has no effect there.
void RenderDeviceImpl::SetStageTransformFlags(int stage, int code, bool honourBit16)
{
    bool camera = honourBit16 && (code & 0x10000);
    uint32_t flags = _currentShader ? D3DTTFF_DISABLE : D3DTTFF_COUNT2;
    if (camera)
        flags |= D3DTTFF_PROJECTED;
    _device->SetTextureStageState(uint32_t(stage), D3DTSS_TEXTURETRANSFORMFLAGS, flags);
    _device->SetTextureStageState(uint32_t(stage), D3DTSS_TEXCOORDINDEX,
                                  camera ? D3DTSS_TCI_CAMERASPACEPOSITION : uint32_t(stage));
}

// Empties the stages below _usedStages, then forgets the current texture. Binding at stage 0 runs
// this first, so a setup with several stages must bind stage 0 before 1, 2 and so on, or the
// higher ones are wiped.
void RenderDeviceImpl::UnbindAllStages()
{
    for (int s = 0; s < _usedStages; ++s)
    {
        _device->SetTextureStageState(uint32_t(s), D3DTSS_COLOROP, D3DTOP_DISABLE);
        _device->SetTexture(uint32_t(s), nullptr);
    }
    _usedStages = 0;
    ClearCurrentTextureFlag();
}

// Clears one record per call: the first that is set, in the order texture, target, volume, cube.
// The object's own flag is reset before the pointer is dropped, because BindTexture may skip its
// work on the strength of that flag.
void RenderDeviceImpl::ClearCurrentTextureFlag()
{
    if (_currentTexture)
    {
        _currentTexture->bound = false;
        _currentTexture = nullptr;
    }
    else if (_currentTargetTexture)
    {
        _currentTargetTexture->bound = false;
        _currentTargetTexture = nullptr;
    }
    else if (_currentVolume)
    {
        _currentVolume->isCurrentStage = false;
        _currentVolume = nullptr;
    }
    else if (_currentCube)
    {
        _currentCube->isCurrentStage = false;
        _currentCube = nullptr;
    }
}

void RenderDeviceImpl::BindTexture(Texture* texture, int stage, int code)
{
    if (!texture)
        return;
    // Binding the same texture again with the same stage and code is free. Setting _lastBindStage
    // to -1, a value no stage has, makes the next call do the full bind.
    if (texture->bound && stage == _lastBindStage && code == _lastBindCode)
        return;
    _lastBindStage = stage;
    _lastBindCode = code;
    // Stage 0 starts a new setup: it empties the stages and makes the texture current. Higher
    // stages add to what is there, and the bound flag is not set for them here.
    if (stage == 0)
    {
        UnbindAllStages();
        texture->bound = true;
        _currentTexture = texture;
    }
    // First use loads and uploads the picture. The texture may still have no device object
    // afterwards, which the next test handles for stage 0.
    if (!texture->deviceTexture)
    {
        texture->Load("");
        texture->Upload(true);
    }
    if (!texture->deviceTexture && stage == 0)
    {
        // Nothing to show (a sheet's frame bound on its own, a picture that cannot be read): the
        // stage stays empty, and no later draw may take this texture for the one on the stage,
        // as the frames of a sheet do before they skip their own bind.
        texture->bound = false;
        _currentTexture = nullptr;
        _lastBindStage = -1;
    }
    uint32_t s = uint32_t(stage);
    _device->SetTexture(s, texture->deviceTexture);
    // This is a count, not an index: binding stage 2 makes it at least 3. The unbinding loops run
    // up to it, so a stage left out of the count would keep its texture.
    _usedStages = std::max(_usedStages, stage + 1);
    uint32_t address = texture->clamp ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    uint32_t filter = texture->bilinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    _device->SetSamplerState(s, D3DSAMP_ADDRESSU, address);
    _device->SetSamplerState(s, D3DSAMP_ADDRESSV, address);
    _device->SetSamplerState(s, D3DSAMP_MAGFILTER, filter);
    _device->SetSamplerState(s, D3DSAMP_MINFILTER, filter);
    // Upload fills just level 0 of an uncompressed image, so the smaller levels must not be
    // sampled.
    _device->SetSamplerState(s, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    SetStageTransformFlags(stage, code, true);
    if (code)
        SetStageCombine(stage, code);
    else
        DefaultCombine(stage, texture->modulate);
}

// Puts a texture on stage 0 without emptying the higher stages. Address modes stay as they are,
// and so does the colour operation unless it was disabled. Null clears the record and returns
// without touching the device stage.
void RenderDeviceImpl::SetCurrentTexture(Texture* texture)
{
    ClearCurrentTextureFlag();
    if (!texture)
        return;
    texture->bound = true;
    _currentTexture = texture;
    if (!texture->deviceTexture)
    {
        texture->Load("");
        texture->Upload(true);
    }
    _device->SetTexture(0, texture->deviceTexture);
    uint32_t filter = texture->bilinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    _device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    _device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    _device->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);
    SetStageTransformFlags(0, 0, false);
    _device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    // Unbinding for untextured drawing turns the stage's colour off here, where an empty stage
    // alone would do on the original device; a texture made current after it is drawn with the
    // colour operation it had before, not as a white patch.
    if (_device->GetTextureStageState(0, D3DTSS_COLOROP) == D3DTOP_DISABLE)
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    _usedStages = std::max(_usedStages, 1);
}

// The target must not be null. Unlike BindTexture, a bind to a higher stage also makes it the
// current one. _lastBindStage is reset because the stage no longer holds what BindTexture last put
// there.
void RenderDeviceImpl::BindRenderTarget(Target* target, int stage, int code)
{
    ClearCurrentTextureFlag();
    if (stage == 0)
        UnbindAllStages();
    _lastBindStage = -1;
    uint32_t s = uint32_t(stage);
    _usedStages = std::max(_usedStages, stage + 1);
    _currentTargetTexture = target;
    target->bound = true;
    _device->SetTexture(s, target->texture);
    SetStageTransformFlags(stage, code, false);
    uint32_t address = target->addressMode == 1 ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    uint32_t filter = target->filter ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    _device->SetSamplerState(s, D3DSAMP_ADDRESSU, address);
    _device->SetSamplerState(s, D3DSAMP_ADDRESSV, address);
    _device->SetSamplerState(s, D3DSAMP_MAGFILTER, filter);
    _device->SetSamplerState(s, D3DSAMP_MINFILTER, filter);
    if (code)
        SetStageCombine(stage, code);
    else
        DefaultCombine(stage, true);
}

// The counterpart of SetCurrentTexture for targets: it replaces stage 0 and its samplers but
// leaves the higher stages and the combine operations alone. Null clears the record and returns
// before the device is touched.
void RenderDeviceImpl::SetCurrentTargetTexture(Target* target)
{
    ClearCurrentTextureFlag();
    _currentTargetTexture = target;
    if (!target)
        return;
    target->bound = true;
    _device->SetTexture(0, target->texture);
    _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    uint32_t address = target->addressMode == 1 ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    uint32_t filter = target->filter ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    _device->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
    _device->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
    _device->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    _device->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    _usedStages = std::max(_usedStages, 1);
}

// At stage 0 the texture becomes current and the stages are emptied before it is known to be on
// the device. Without volume support, or after a failed upload, stage 0 is therefore empty rather
// than still showing the previous texture. At a higher stage such a return changes nothing on the
// stage.
void RenderDeviceImpl::BindVolumeTexture(VolumeTexture* texture, int stage, int code)
{
    if (stage == 0)
    {
        ClearCurrentTextureFlag();
        UnbindAllStages();
        texture->isCurrent = texture->isCurrentStage = true;
        _currentVolume = texture;
    }
    if (!texture->deviceTexture)
    {
        if (!SupportsVolumeTextures())
            return;
        texture->Upload();
        if (!texture->deviceTexture)
            return;
    }
    BindSampledTexture(stage, texture->deviceTexture, texture->addressMode == 1, texture->filter != 0, D3DTEXF_NONE, code);
}

// Works as the volume bind does but asks for linear mip filtering, so a cube texture blends
// between its mip levels where a volume texture samples without them.
void RenderDeviceImpl::BindCubeTexture(CubeTexture* texture, int stage, int code)
{
    if (stage == 0)
    {
        ClearCurrentTextureFlag();
        UnbindAllStages();
        texture->isCurrent = texture->isCurrentStage = true;
        _currentCube = texture;
    }
    if (!texture->deviceTexture)
    {
        if (!SupportsCubeTextures())
            return;
        texture->Upload();
        if (!texture->deviceTexture)
            return;
    }
    BindSampledTexture(stage, texture->deviceTexture, texture->addressMode == 1, texture->filter != 0, D3DTEXF_LINEAR, code);
}

// The device side of binding a volume or cube texture: sampler states and the stage's combine.
void RenderDeviceImpl::BindSampledTexture(int stage, Texture9* deviceTexture, bool isClamped, bool isLinear,
                                          uint32_t mipFilter, int code)
{
    // Both callers return earlier when there is no device texture, so it is not tested here. The
    // mip filter is a separate argument because the callers fix it by the kind of texture, while
    // the other filters follow the texture's own setting.
    uint32_t s = uint32_t(stage);
    _device->SetTexture(s, deviceTexture);
    _usedStages = std::max(_usedStages, stage + 1);
    uint32_t address = isClamped ? D3DTADDRESS_CLAMP : D3DTADDRESS_WRAP;
    uint32_t filter = isLinear ? D3DTEXF_LINEAR : D3DTEXF_POINT;
    _device->SetSamplerState(s, D3DSAMP_ADDRESSU, address);
    _device->SetSamplerState(s, D3DSAMP_ADDRESSV, address);
    _device->SetSamplerState(s, D3DSAMP_MAGFILTER, filter);
    _device->SetSamplerState(s, D3DSAMP_MINFILTER, filter);
    _device->SetSamplerState(s, D3DSAMP_MIPFILTER, mipFilter);
    SetStageTransformFlags(stage, code, true);
    if (code)
        SetStageCombine(stage, code);
    else
        DefaultCombine(stage, true);
}

// Undoes the switch-off made by UnbindTextures(false) or UnbindAllStages. It writes just when the
// operation is disabled, so a stage set to add stays on add instead of turning into modulate.
void RenderDeviceImpl::RestoreStageColour()
{
    if (_device->GetTextureStageState(0, D3DTSS_COLOROP) == D3DTOP_DISABLE)
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

// Empties the used stages but keeps the pointers to the current texture or target. With
// keepCurrent false the bound flag drops, so GetCurrentTexture answers null, yet a later call with
// keepCurrent true can still put the same texture back.
void RenderDeviceImpl::UnbindTextures(bool keepCurrent)
{
    for (int s = 0; s < _usedStages; ++s)
        _device->SetTexture(uint32_t(s), nullptr);
    _lastBindStage = -1;
    if (keepCurrent)
    {
        _usedStages = 1;
        // The current texture is back on the stage, and so is the stage's colour: drawing that
        // trusts the current texture without binding again (the frames of a sheet) must not come
        // out as white patches after an untextured rectangle.
        if (_currentTexture)
        {
            _currentTexture->bound = true;
            _device->SetTexture(0, _currentTexture->deviceTexture);
            RestoreStageColour();
        }
        else if (_currentTargetTexture)
        {
            _currentTargetTexture->bound = true;
            _device->SetTexture(0, _currentTargetTexture->texture);
            RestoreStageColour();
        }
        else
            _device->SetTexture(0, nullptr);
        return;
    }
    _usedStages = 0;
    // The stage is empty now: draw with the vertex colours alone.
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    if (_currentTexture)
        _currentTexture->bound = false;
    else if (_currentTargetTexture)
        _currentTargetTexture->bound = false;
}

// The pointer can outlast the binding, since UnbindTextures keeps it with the flag off; the flag
// decides whether the texture counts as current.
Texture* RenderDeviceImpl::GetCurrentTexture() const
{
    return _currentTexture && _currentTexture->bound ? _currentTexture : nullptr;
}

Target* RenderDeviceImpl::GetCurrentTargetTexture() const
{
    return _currentTargetTexture && _currentTargetTexture->bound ? _currentTargetTexture : nullptr;
}

// The old flag is cleared before the new one is set, so passing the texture that is already
// current leaves it bound. Since no device call is made, the caller has to know that stage 0
// really holds the texture.
void RenderDeviceImpl::MakeCurrentTexture(Texture* texture)
{
    if (_currentTexture)
        _currentTexture->bound = false;
    _currentTexture = texture;
    if (texture)
        texture->bound = true;
}

// Goes by the remembered texture, even while its bound flag is off. With no current texture, or
// one without a scale, both rectangles stay as they are.
void RenderDeviceImpl::ApplyTextureScale(FRect* rect, FRect* uv)
{
    if (_currentTexture && _currentTexture->HasScale())
        _currentTexture->ScaleRects(rect, uv);
}

// ---- render targets

uint32_t RenderDeviceImpl::PickMultisampleType(bool windowed, uint32_t format, int level, uint32_t* quality) const
{
    *quality = 0;
    if (!_device || level <= 0)
        return 0;
    // Searches downward for the highest sample count the device accepts. Level 4 tries 5, 4, 3 and
    // then 2 samples; the level is capped at 15, so the search starts at 16 at most. If none is
    // accepted the result is 0, no multisampling.
    for (uint32_t samples = uint32_t(std::min(level, 15)) + 1; samples >= 2; --samples)
    {
        uint32_t levels = 0;
        if (_device->CheckDeviceMultiSampleType(Format9(format), windowed, samples, &levels) == D3D_OK)
        {
            *quality = levels > 0 ? levels - 1 : 0;
            return samples;
        }
    }
    return 0;
}

// Makes the texture, then a multisampled surface if asked for, then a depth surface if the target
// wants one. The order matters, because the depth surface needs the sample count found for the
// colour surface. When the texture fails nothing else is made, and BeginRenderTo skips a target
// without a surface.
void RenderDeviceImpl::CreateTargetObjects(Target* target, bool multisample, int samples)
{
    if (!_device)
        return;
    Format9 format = target->alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    Texture9* texture = nullptr;
    HRESULT9 result = _device->CreateTexture(uint32_t(target->textureWidth), uint32_t(target->textureHeight), 1,
                                             D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT, &texture);
    if (result != D3D_OK)
    {
        LogD3DError("RenderDeviceImpl::CreateRenderTarget", result);
        return;
    }
    target->texture = texture;
    target->multisample = false;
    target->multisampleType = 0;
    // By default drawing goes straight into level 0 of the texture; the multisample branch
    // replaces this surface once it has made its own.
    target->surface = texture->GetSurfaceLevel0();
    // A sample level given by the caller wins over the device-wide _antialiasLevel, which 0 asks
    // for.
    const int type = multisample ? (samples != 0 ? samples : _antialiasLevel) : 0;
    uint32_t colorSamples = 0;
    if (type > 0)
    {
        // Drawn into a multisampled surface of its own, resolved into the texture by EndRenderTo.
        uint32_t quality = 0;
        colorSamples = PickMultisampleType(_windowed != 0, format, type, &quality);
        Surface9* surface = nullptr;
        if (colorSamples && _device->CreateRenderTarget(uint32_t(target->textureWidth), uint32_t(target->textureHeight),
                                                        format, colorSamples, quality, false, &surface) == D3D_OK)
        {
            target->surface = surface;
            target->multisample = true;
            // Stores the level that was asked for, not the sample count in colorSamples found for
            // it.
            target->multisampleType = type;
        }
        else
        {
            LogWarning("CreateRenderTarget: the device offers no multisampling of level " + std::to_string(type) +
                       ", the target is drawn without it");
            // Back to 0, as drawing now goes into the plain texture level and the depth surface
            // must match that.
            colorSamples = 0;
        }
    }
    if (target->depth)
    {
        // The depth surface has the colour surface's samples (GL takes D16 at every count it takes
        // colour at, and a framebuffer's buffers must agree).
        Surface9* depthSurface = nullptr;
        if (_device->CreateDepthStencilSurface(uint32_t(target->textureWidth), uint32_t(target->textureHeight),
                                               D3DFMT_D16, colorSamples, 0, &depthSurface) == D3D_OK)
            target->depthSurface = depthSurface;
    }
}

// The target joins _targets, which keeps it until DeleteRenderTarget. The result is not null even
// when the device objects could not be made, so a returned pointer is no proof that the target can
// be drawn into.
Target* RenderDeviceImpl::CreateRenderTarget(int width, int height, bool alpha, bool multisample, bool depth,
                                             int samples)
{
    Target* target = new Target(width, height);
    _targets.push_back(target);
    target->alpha = alpha;
    target->depth = depth;
    CreateTargetObjects(target, multisample, samples);
    return target;
}

// Takes the target out of the current records, the list and the device stages before deleting it,
// because a stage still pointing at its texture would be used by the next draw. Null is ignored,
// and the caller's pointer comes back null.
void RenderDeviceImpl::DeleteRenderTarget(Target*& target)
{
    if (!target)
        return;
    if (_currentTargetTexture == target)
    {
        target->bound = false;
        _currentTargetTexture = nullptr;
    }
    if (_currentRenderTarget == target)
        _currentRenderTarget = nullptr;
    auto it = std::find(_targets.begin(), _targets.end(), target);
    if (it != _targets.end())
        _targets.erase(it);
    if (_device)
        for (int s = 0; s < Device9::MAX_STAGES; ++s)
            if (target->texture && _device->GetTexture(uint32_t(s)) == target->texture)
                _device->SetTexture(uint32_t(s), nullptr);
    delete target;
    target = nullptr;
}

void RenderDeviceImpl::BeginRenderTo(Target* target, const Color& clear)
{
    // A target whose objects could not be made draws nothing and pushes nothing for EndRenderTo.
    if (!target || !target->surface)
        return;
    // The frame's scene stays open: GL has no scenes to begin and end.
    _device->SetRenderTarget(0, target->surface);
    _device->SetDepthStencilSurface(target->depth ? target->depthSurface : nullptr);
    // The clear comes before the viewport is narrowed. In Direct3D 9 setting a render target
    // widens the viewport to the whole surface and a clear is limited to the viewport, so this
    // order also wipes the part of the texture outside the target's used size.
    _device->Clear(D3DCLEAR_TARGET | (target->depth ? uint32_t(D3DCLEAR_ZBUFFER) : 0u), ColorToARGB(clear), 1.0f, 0);
    // Only the used part of the texture is drawn into: the 2D space and every projection (the 3D
    // scene's too) map onto its width x height, the rows the target's texture coordinates cover.
    D3DVIEWPORT9 used{0, 0, uint32_t(target->width), uint32_t(target->height), 0.0f, 1.0f};
    _device->SetViewport(used);
    // Mirrored vertically, in clip space so that 3D projections follow: row 0 of the target holds
    // the bottom of the picture (an upright target keeps the window's rows). The half-pixel shift
    // of the window's 2D space stays as it is.
    _targetRowFlip = math::Matrix4();
    if (!target->upright)
    {
        // Clip-space y becomes -y plus an offset of 2 / height. Clip space is 2 units high, so the
        // offset is one pixel row: about 0.00417 for a height of 480. A height of 0 gives no
        // offset instead of a division by zero.
        _targetRowFlip.m[5] = -1.0f;
        _targetRowFlip.m[13] = target->height > 0 ? 2.0f / float(target->height) : 0.0f;
    }
    _currentNear = _defaultNear;
    _currentFar = _defaultFar;
    // The projection and world matrices are pushed so that EndRenderTo can bring them back, and
    // the world matrix stays selected for the caller. SetScreenOrtho runs after the row flip, the
    // near and far planes and the rendering flag are in place.
    SetMatrixMode(2);
    PushMatrix();
    _isRenderingIntoTarget = true;
    SetScreenOrtho(float(target->width), float(target->height), _currentNear, _currentFar);
    SetMatrixMode(1);
    PushMatrix();
    // Tells EndRenderTo that two matrices wait to be popped. It is a flag and not a counter, so
    // one target has to be ended before the next is begun.
    _hasTargetMatrices = true;
    target->isFresh = false;
    _currentRenderTarget = target;
}

void RenderDeviceImpl::EndRenderTo()
{
    _isRenderingIntoTarget = false;
    // After a BeginRenderTo that returned early nothing was pushed, and this test keeps the matrix
    // stacks balanced. The pops happen even without a device.
    if (_hasTargetMatrices)
    {
        _hasTargetMatrices = false;
        SetMatrixMode(2);
        PopMatrix();
        SetMatrixMode(1);
        PopMatrix();
    }
    if (!_device)
        return;
    Surface9* backBuffer = _device->GetBackBuffer();
    if (!backBuffer)
    {
        WriteError("GetBackBuffer return code " + std::to_string(D3DERR_INVALIDCALL));
        return;
    }
    HRESULT9 result = _device->SetRenderTarget(0, backBuffer);
    if (result == D3DERR_INVALIDCALL)
        WriteError("SetRenderTarget returned D3DERR_INVALIDCALL");
    else if (result != D3D_OK)
        WriteError("SetRenderTarget returned code #" + std::to_string(result));
    _device->SetDepthStencilSurface(_device->GetAutoDepthStencilSurface());
    // The samples are resolved once the back buffer is set and the surface is no longer drawn
    // into. A multisampled target's texture gets its picture here, so it must not be sampled
    // before EndRenderTo.
    if (_currentRenderTarget && _currentRenderTarget->multisample && _currentRenderTarget->texture)
        _device->StretchRect(_currentRenderTarget->surface, _currentRenderTarget->texture->GetSurfaceLevel0());
    _currentRenderTarget = nullptr;
    SetFullViewport();
}

// Makes a screen-sized target on the first pick and reuses it afterwards. It gets a surface but no
// texture, because EndColorPick reads it through a lock instead of sampling it. Its depth flag
// follows whether a depth surface could be made, so BeginRenderTo does not clear one that is
// missing.
void RenderDeviceImpl::BeginColorPick()
{
    if (!_colorPickTarget)
    {
        _colorPickTarget = new Target(GetScreenWidth(), GetScreenHeight());
        _colorPickTarget->textureWidth = _colorPickTarget->surfaceWidth = GetScreenWidth();
        _colorPickTarget->textureHeight = _colorPickTarget->surfaceHeight = GetScreenHeight();
        _targets.push_back(_colorPickTarget);
        Surface9* surface = nullptr;
        Surface9* depthSurface = nullptr;
        _device->CreateRenderTarget(uint32_t(GetScreenWidth()), uint32_t(GetScreenHeight()), D3DFMT_A8R8G8B8, true,
                                    &surface);
        _device->CreateDepthStencilSurface(uint32_t(GetScreenWidth()), uint32_t(GetScreenHeight()), D3DFMT_D16,
                                           &depthSurface);
        _colorPickTarget->surface = surface;
        _colorPickTarget->depthSurface = depthSurface;
        _colorPickTarget->depth = depthSurface != nullptr;
        _colorPickTarget->alpha = true;
    }
    // White is the answer for empty places, so an object drawn in 0xFFFFFF cannot be told from the
    // background.
    BeginRenderTo(_colorPickTarget, Color(255, 255, 255, 255));
    _isColorPicking = true;
}

// Ends the pass and reads a single pixel. EndRenderTo comes before the lock, so that the surface
// is no longer the one being drawn into. A missing surface or a failed lock gives 0xFFFFFF, the
// same answer as a point where nothing was drawn.
uint32_t RenderDeviceImpl::EndColorPick(const IPoint& point)
{
    _isColorPicking = false;
    if (!_colorPickTarget || !_colorPickTarget->surface)
        return 0xFFFFFF;
    if (_isRenderingIntoTarget)
        EndRenderTo();
    // Drawing into the target is mirrored, so the pixel of the y-up point is row y itself.
    RECT9 rect{point.x, point.y, point.x + 1, point.y + 1};
    D3DLOCKED_RECT9 locked;
    if (_colorPickTarget->surface->LockRect(&locked, &rect, D3DLOCK_READONLY) != D3D_OK)
        return 0xFFFFFF;
    uint32_t pixel;
    std::memcpy(&pixel, locked.pBits, 4);
    _colorPickTarget->surface->UnlockRect();
    // Alpha is dropped: a pixel of 0xFF102030 is returned as 0x102030.
    return pixel & 0xFFFFFF;
}

bool RenderDeviceImpl::IsColorPicking() const
{
    return _isColorPicking;
}

Target* RenderDeviceImpl::GetColorPickTarget() const
{
    return _colorPickTarget;
}

// The pixels travel from the target to a memory surface, on to the device texture and from there
// into texture->image. The image is reset right after the first test, so a later false return
// means that its old pixels are already gone.
bool RenderDeviceImpl::ReadRenderTarget(Target* target, Texture* texture)
{
    if (!target || !target->isLive || !target->surface || !texture || !_device)
        return false;
    // The image gets power-of-two sides, so a 300 x 200 target gives a 512 x 256 image with the
    // remainder left clear.
    const int w = math::NextPowerOfTwo(target->width), h = math::NextPowerOfTwo(target->height);
    Image& image = texture->image;
    image = Image();
    image.pixelType = 1;
    image.bytesPerPixel = 4;
    image.hasAlpha = true;
    image.width = uint16_t(w);
    image.height = uint16_t(h);
    Surface9* surface = target->surface;
    Surface9* memory = nullptr;
    if (_device->CreateOffscreenPlainSurface(surface->GetWidth(), surface->GetHeight(), D3DFMT_A8R8G8B8, &memory) !=
        D3D_OK)
        return false;
    // The memory surface has the source's size, as this copy does not scale. It belongs to this
    // method, so the exits from here on have to release it.
    if (_device->GetRenderTargetData(surface, memory) != D3D_OK)
    {
        memory->Release();
        return false;
    }
    // The texture's top level receives the target's pixels: a device texture of another size or
    // format than the image's is made again as the image now is.
    Texture9* made = texture->deviceTexture;
    if (made &&
        (made->GetFormat() != D3DFMT_A8R8G8B8 || made->GetWidth() != uint32_t(w) || made->GetHeight() != uint32_t(h)))
        ReleaseTexture(texture);
    if (!texture->deviceTexture)
    {
        // Upload takes its texels from the image, so zeroed pixels make the new texture start out
        // clear.
        image.pixels.assign(size_t(w) * size_t(h) * 4, 0);
        Upload(texture);
    }
    made = texture->deviceTexture;
    D3DLOCKED_RECT9 from, to;
    if (!made || memory->LockRect(&from, nullptr, D3DLOCK_READONLY) != D3D_OK)
    {
        memory->Release();
        return false;
    }
    if (made->LockRect(0, &to, nullptr, 0) != D3D_OK)
    {
        memory->UnlockRect();
        memory->Release();
        return false;
    }
    // Row for row; where the target's surface and the texture differ in size, the rows and
    // columns both have are copied and the rest of the texture is clear.
    const int textureWidth = int(made->GetWidth()), textureHeight = int(made->GetHeight());
    const int rows = std::min(textureHeight, int(surface->GetHeight()));
    const int columns = std::min(textureWidth, int(surface->GetWidth()));
    for (int y = 0; y < textureHeight; ++y)
    {
        uint8_t* row = static_cast<uint8_t*>(to.pBits) + size_t(y) * size_t(to.Pitch);
        std::memset(row, 0, size_t(textureWidth) * 4);
        if (y < rows)
            std::memcpy(row, static_cast<const uint8_t*>(from.pBits) + size_t(y) * size_t(from.Pitch),
                        size_t(columns) * 4);
    }
    made->UnlockRect(0);
    memory->UnlockRect();
    memory->Release();
    // The image is filled from the device texture just written, so the two agree and a release
    // followed by an upload shows the same picture. Image rows are packed at w * 4 bytes, while
    // the device side steps by its pitch.
    if (made->LockRect(0, &to, nullptr, D3DLOCK_READONLY) != D3D_OK)
        return false;
    image.pixels.assign(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < std::min(h, textureHeight); ++y)
        std::memcpy(image.pixels.data() + size_t(y) * size_t(w) * 4,
                    static_cast<const uint8_t*>(to.pBits) + size_t(y) * size_t(to.Pitch),
                    size_t(std::min(w, textureWidth)) * 4);
    made->UnlockRect(0);
    texture->uploaded = true;
    return true;
}

} // namespace Render
