/*
 * Rounds colour components down to 4, 5 or 6 bits and widens them to 8 again.
 */
#include "gui/PickingHelpers.h"

#include <algorithm>

namespace Render
{
namespace
{
int Clamp8(int k)
{
    return std::min(255, std::max(0, k));
}

int Repeat5(int k)
{
    k = Clamp8(k);
    // The top three bits fill the low three: 200 (0xC8) gives 0xC8 | 6 = 206, and 255 stays 255.
    return (k & 0xF8) | (k >> 5);
}
} // namespace

void QuantizeTo4444(int& c0, int& c1, int& c2, int& c3)
{
    for (int* k : {&c0, &c1, &c2, &c3})
    {
        const int v = Clamp8(*k);
        *k = (v & 0xF0) | (v >> 4);
    }
}

void QuantizeTo5551(int& c0, int& c1, int& c2, int& c3)
{
    c0 = Repeat5(c0);
    c1 = Repeat5(c1);
    c2 = Repeat5(c2);
    c3 = Clamp8(c3) < 128 ? 0 : 255;
}

void QuantizeTo565(int& c0, int& c1, int& c2, int& c3)
{
    c0 = Repeat5(c0);
    const int g = Clamp8(c1);
    c1 = (g & 0xFC) | (g >> 6);
    c2 = Repeat5(c2);
    c3 = 255;
}
} // namespace Render
