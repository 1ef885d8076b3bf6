// The game's own mouse cursor (the options' custom cursor): an arrow in three looks, its tip at
// two pixels in from the picture's top left corner, beside the pointer's hot spot.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>
#include <cmath>

namespace Content
{
namespace
{
// Inside the arrow: the triangle from the tip down its left edge and out to the right, and a
// short tail below its middle.
float ArrowCoverage(float x, float y)
{
    const bool head = x >= 0.0f && y >= 0.0f && x <= y * 0.62f && y <= 20.0f;
    const bool tail = y >= 12.0f && y <= 27.0f && std::fabs(x - (y - 12.0f) * 0.35f - 4.5f) <= 2.2f;
    return head || tail ? 1.0f : 0.0f;
}

Picture Arrow(uint32_t fill, uint32_t outline)
{
    const int size = 32;
    Picture p(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // Four samples a pixel for soft edges; the outline is the arrow grown by 1.5 pixels.
            float inside = 0.0f, rim = 0.0f;
            for (int s = 0; s < 4; ++s)
            {
                const float fx = float(x) + 0.25f + 0.5f * float(s % 2) - 2.0f;
                const float fy = float(y) + 0.25f + 0.5f * float(s / 2) - 2.0f;
                inside += ArrowCoverage(fx, fy) / 4.0f;
                float grown = 0.0f;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        grown = std::max(grown, ArrowCoverage(fx + 1.5f * float(dx), fy + 1.5f * float(dy)));
                rim += grown / 4.0f;
            }
            if (rim > 0.0f)
                p.Blend(x, y, outline, rim);
            if (inside > 0.0f)
                p.Blend(x, y, fill, inside);
        }
    return p;
}
} // namespace

void WriteCursorPictures(Output& out)
{
    WritePng(out, "textures/cur_normal", Arrow(0xFFFFFFFFu, 0xFF10202Au));
    // Over something that takes a click: a warm yellow arrow.
    WritePng(out, "textures/cur_active", Arrow(0xFFFFE45Cu, 0xFF3A2A08u));
    // Held down: the same, darker.
    WritePng(out, "textures/cur_press", Arrow(0xFFD8A020u, 0xFF3A2A08u));
}
} // namespace Content
