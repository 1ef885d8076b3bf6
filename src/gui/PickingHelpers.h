#pragma once

// The ray tests for picking live beside the math they use, where the 3D scene reaches them too.
#include "Core/math/RayTests.h"

namespace Render
{
// Reduce 8-bit components (clamped to 0..255 first) to the precision of the 16-bit pixel formats,
// repeating the high bits into the low ones so that the 8-bit read-back spans 0..255. In place,
// order kept.
void QuantizeTo4444(int& c0, int& c1, int& c2, int& c3);
// c3 is alpha: below 128 gives 0, else 255.
void QuantizeTo5551(int& c0, int& c1, int& c2, int& c3);
// c1 is green (6 bits), c3 alpha becomes 255.
void QuantizeTo565(int& c0, int& c1, int& c2, int& c3);
} // namespace Render
