#pragma once

#include "Core/IRect.h"

// Float rectangle by its four edges (not a size), e.g. texture coordinates (0, 1, 0, 1).
// No order between the edges is enforced.
struct FRect
{
    float xStart = 0.0f;
    float xEnd = 0.0f;
    float yStart = 0.0f;
    float yEnd = 0.0f;

    FRect() = default;
    FRect(float xStart_, float xEnd_, float yStart_, float yEnd_)
        : xStart(xStart_), xEnd(xEnd_), yStart(yStart_), yEnd(yEnd_)
    {
    }
    explicit FRect(const IRect& r)
        : xStart(static_cast<float>(r.x)), xEnd(static_cast<float>(r.x + r.width)), yStart(static_cast<float>(r.y)),
          yEnd(static_cast<float>(r.y + r.height))
    {
    }

    IRect ToIRect() const { return IRect(*this); }
};
