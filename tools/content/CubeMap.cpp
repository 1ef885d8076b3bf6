// The environment map that the coins and stars mirror: a small cube of light water, bright where
// the surface lies above and dark towards the floor, with a soft glint on the side faces.
#include "Catalogue.h"
#include "ContentKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Content
{
namespace
{
void Put32(std::vector<uint8_t>& bytes, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = uint8_t(value >> (8 * i));
}

// The direction of a texel of a face, in the cube order +x, -x, +y, -y, +z, -z.
void Direction(int face, float s, float t, float& x, float& y, float& z)
{
    switch (face)
    {
    case 0: x = 1, y = -t, z = -s; break;
    case 1: x = -1, y = -t, z = s; break;
    case 2: x = s, y = 1, z = t; break;
    case 3: x = s, y = -1, z = -t; break;
    case 4: x = s, y = -t, z = 1; break;
    default: x = -s, y = -t, z = -1; break;
    }
    const float length = std::sqrt(x * x + y * y + z * z);
    x /= length, y /= length, z /= length;
}
} // namespace

void WriteCubeMap(Output& out)
{
    const int size = 32;
    const size_t face = size_t(size) * size * 4;
    std::vector<uint8_t> bytes(128 + 6 * face, 0);
    bytes[0] = 'D', bytes[1] = 'D', bytes[2] = 'S', bytes[3] = ' ';
    Put32(bytes, 4, 124);
    Put32(bytes, 8, 0x1 | 0x2 | 0x4 | 0x1000 | 0x8); // caps, height, width, pixel format, pitch
    Put32(bytes, 12, size);
    Put32(bytes, 16, size);
    Put32(bytes, 20, size * 4);
    Put32(bytes, 28, 1);
    Put32(bytes, 76, 32);
    Put32(bytes, 80, 0x40); // RGB, no alpha
    Put32(bytes, 88, 32);
    Put32(bytes, 92, 0x00FF0000);
    Put32(bytes, 96, 0x0000FF00);
    Put32(bytes, 100, 0x000000FF);
    Put32(bytes, 108, 0x1000 | 0x8); // texture, complex
    Put32(bytes, 112, 0x200 | 0xFC00); // cube map with all six faces
    for (int f = 0; f < 6; ++f)
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
            {
                float x, y, z;
                Direction(f, (column + 0.5f) / size * 2 - 1, (row + 0.5f) / size * 2 - 1, x, y, z);
                const float up = (y + 1) / 2;
                const float glint = std::pow(std::max(0.0f, x * 0.6f + y * 0.5f + z * 0.6f), 12.0f);
                const float r = std::min(1.0f, 0.10f + 0.55f * up * up + glint);
                const float g = std::min(1.0f, 0.25f + 0.60f * up + glint);
                const float b = std::min(1.0f, 0.35f + 0.60f * up + glint);
                const size_t at = 128 + f * face + (size_t(row) * size + column) * 4;
                bytes[at] = uint8_t(b * 255), bytes[at + 1] = uint8_t(g * 255), bytes[at + 2] = uint8_t(r * 255);
                bytes[at + 3] = 255;
            }
    out.Write("textures/Cubemap.dds", bytes);
}
} // namespace Content
