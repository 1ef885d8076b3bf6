/*
 * Holds the sizes and device objects of an off-screen picture and draws it back as a rectangle.
 * The constructor settles the sizes; Draw binds the texture, moves the origin to the position and
 * cuts the texture coordinates down to the used part.
 */
#include "render/Target.h"

#include "Core/math/MathUtils.h"
#include "platform/gl/Device9.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"

namespace Render
{

Target::Target(int width_, int height_)
    : width(width_), height(height_), textureWidth(width_), textureHeight(height_), surfaceWidth(width_),
      surfaceHeight(height_)
{
    if (device && device->NeedsPow2Textures())
    {
        textureWidth = surfaceWidth = math::NextPowerOfTwo(width);
        textureHeight = surfaceHeight = math::NextPowerOfTwo(height);
    }
}

Target::~Target()
{
    ReleaseDeviceObjects();
}

void Target::ScaleTexCoords(FRect& uv) const
{
    if (width != textureWidth)
    {
        // A picture 640 wide in a texture 1024 wide gives 0.625, so 0..1 becomes 0..0.625 and the
        // unused rest is not sampled.
        float s = float(width) / float(textureWidth);
        uv.xStart *= s;
        uv.xEnd *= s;
    }
    if (height != textureHeight)
    {
        float s = float(height) / float(textureHeight);
        uv.yStart *= s;
        uv.yEnd *= s;
    }
}

void Target::Bind(int stage, int combine)
{
    device->BindRenderTarget(this, stage, combine);
    bound = true;
}

void Target::Draw(const IPoint& position)
{
    Bind(0, 0);
    device->PushMatrix();
    device->Translate(math::Vector3(float(position.x), float(position.y), 0.0f));
    FRect uv(0, 1, 0, 1);
    ScaleTexCoords(uv);
    // Drawn like every textured rectangle: nothing at all in a colour of alpha 0.
    DrawRect(FRect(IRect(0, 0, width, height)), uv);
    device->PopMatrix();
}

// The surface is compared with the texture's own one while the texture is still held. The cleared
// pointers keep a second call, such as the destructor's, from releasing anything twice.
void Target::ReleaseDeviceObjects()
{
    isLive = false;
    // The level-0 surface belongs to the texture.
    if (surface && (!texture || surface != texture->GetSurfaceLevel0()))
        surface->Release();
    surface = nullptr;
    if (texture)
        texture->Release();
    texture = nullptr;
    if (depthSurface)
        depthSurface->Release();
    depthSurface = nullptr;
}

} // namespace Render
