#pragma once

#include "Core/FRect.h"
#include "Core/IPoint.h"

namespace Platform
{
class Texture9;
class Surface9;
} // namespace Platform

namespace Render
{

// An off-screen texture the engine draws into, then draws like a sprite. Made, redirected and
// re-made after a device reset by the render device, which owns it. Main thread.
class Target
{
public:
    Target(int width, int height);
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    virtual ~Target();

    // Scales uv so that 0..1 covers only the used part of a power-of-two texture.
    void ScaleTexCoords(FRect& uv) const;
    void Bind(int stage, int combine);
    // Draws the target with its bottom-left corner at the position.
    void Draw(const IPoint& position);
    void ReleaseDeviceObjects();

    Platform::Texture9* texture = nullptr;
    Platform::Surface9* surface = nullptr;
    Platform::Surface9* depthSurface = nullptr;
    bool isLive = true;
    bool isFresh = true;
    bool bound = false;
    int width, height;
    int textureWidth, textureHeight;
    int surfaceWidth, surfaceHeight;
    bool alpha = false, depth = false;
    // Rows as the window shows them (row 0 the picture's top), where a target is otherwise drawn
    // mirrored (row 0 its bottom, as sampling it from a rectangle turned upside down needs): a
    // picture drawn upright covers the pixels it covers drawn straight into the window.
    bool upright = false;
    int filter = 1;
    int addressMode = 1;
    bool multisample = false;
    int multisampleType = 0;
};

} // namespace Render
