#include "render/Texture.h"

#include "render/RenderDeviceInterface.h"

namespace Render
{

Texture::~Texture()
{
    if (deviceTexture && device)
        device->ReleaseTexture(this);
}

bool Texture::Load(const std::string&)
{
    return !image.pixels.empty();
}

void Texture::Upload(bool)
{
    if (device)
        device->Upload(this);
}

void Texture::Release()
{
    if (device)
        device->ReleaseTexture(this);
}

bool Texture::HasScale() const
{
    return false;
}

void Texture::ScaleRects(FRect*, FRect*) {}

} // namespace Render
