/*
 * Passes upload, binding and release of volume and cube textures on to the render device, and
 * builds both kinds from XML description elements. A new object holds only its path and filter; it
 * counts as using memory once it has a device texture and is marked uploaded.
 */
#include "render/VolumeTexture.h"

#include "platform/gl/Device9.h"
#include "render/RenderDeviceInterface.h"

#include <tinyxml.h>

namespace Render
{

namespace
{

int BytesPerPixel(Platform::Format9 format)
{
    switch (format)
    {
    case Platform::D3DFMT_R8G8B8:
    case Platform::D3DFMT_A8R8G8B8:
    case Platform::D3DFMT_X8R8G8B8:
    case Platform::D3DFMT_A8B8G8R8:
        return 4;
    case Platform::D3DFMT_R5G6B5:
    case Platform::D3DFMT_X1R5G5B5:
    case Platform::D3DFMT_A1R5G5B5:
    case Platform::D3DFMT_A4R4G4B4:
    case Platform::D3DFMT_A8L8:
        return 2;
    // A format not listed above counts as one byte per pixel.
    default:
        return 1;
    }
}

int FilterOf(const TiXmlElement& element)
{
    const char* filter = element.Attribute("filter");
    // The comparison is exact and case-sensitive; a missing or different value gives 1.
    return filter && std::string(filter) == "NEAREST" ? 0 : 1;
}

} // namespace

VolumeTexture::VolumeTexture(const std::string& path_) : path(path_) {}

VolumeTexture::~VolumeTexture()
{
    // Nothing is released when the texture was never made on the device or no device is left.
    if (deviceTexture && device)
        device->ReleaseVolumeTexture(this);
}

int VolumeTexture::GetMemoryInUse() const
{
    if (!deviceTexture || !uploaded)
        return 0;
    // A 64 x 64 x 16 texture in a 32-bit format counts as 262144 bytes. Smaller mipmap levels are
    // not added.
    return int(deviceTexture->GetWidth() * deviceTexture->GetHeight() * deviceTexture->GetDepth()) *
           BytesPerPixel(deviceTexture->GetFormat());
}

void VolumeTexture::Upload()
{
    device->UploadVolumeTexture(this);
}

void VolumeTexture::Bind(int stage, int combine)
{
    device->BindVolumeTexture(this, stage, combine);
}

void VolumeTexture::Release()
{
    device->ReleaseVolumeTexture(this);
}

CubeTexture::CubeTexture(const std::string& path_) : path(path_) {}

CubeTexture::~CubeTexture()
{
    if (deviceTexture && device)
        device->ReleaseCubeTexture(this);
}

int CubeTexture::GetMemoryInUse() const
{
    if (!deviceTexture || !uploaded)
        return 0;
    // Six faces of equal size: 128 x 128 in a 32-bit format gives 393216 bytes.
    return 6 * int(deviceTexture->GetWidth() * deviceTexture->GetHeight()) * BytesPerPixel(deviceTexture->GetFormat());
}

void CubeTexture::Upload()
{
    device->UploadCubeTexture(this);
}

void CubeTexture::Bind(int stage, int combine)
{
    device->BindCubeTexture(this, stage, combine);
}

void CubeTexture::Release()
{
    device->ReleaseCubeTexture(this);
}

// The caller owns the result and must handle null. The file is not opened here, so a wrong path
// goes unnoticed at this point.
VolumeTexture* CreateVolumeTexture(const TiXmlElement& element)
{
    const char* path = element.Attribute("path");
    if (!path)
        return nullptr;
    VolumeTexture* texture = new VolumeTexture(path);
    texture->filter = FilterOf(element);
    return texture;
}

CubeTexture* CreateCubeTexture(const TiXmlElement& element)
{
    const char* path = element.Attribute("path");
    if (!path)
        return nullptr;
    CubeTexture* texture = new CubeTexture(path);
    texture->filter = FilterOf(element);
    return texture;
}

} // namespace Render
