/*
 * Mixes two colours with a separate random draw per channel, so the result need not lie on the
 * straight blend between them.
 */
#include "Core/RandomColorBetween.h"

#include "platform/Random.h"

namespace
{
uint8_t Between(uint8_t a, uint8_t b)
{
    // A draw of 16384 gives t = 0.5, so 10 and 21 give 15.5, cut to 15. a may be the larger value:
    // 200 and 100 give 150.
    const float t = static_cast<float>(Platform::Random()) / 32768.0f;
    return static_cast<uint8_t>(static_cast<float>(a) + t * (static_cast<float>(b) - static_cast<float>(a)));
}
} // namespace

void RandomColorBetween(Color& out, const Color& a, const Color& b)
{
    out.red = Between(a.red, b.red);
    out.green = Between(a.green, b.green);
    out.blue = Between(a.blue, b.blue);
    out.alpha = Between(a.alpha, b.alpha);
}
