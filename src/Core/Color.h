#pragma once

#include <cstdint>
#include <string>

class TiXmlElement;

// A colour of four bytes in memory order red, green, blue, alpha; opaque white by default.
// As one 32-bit number a colour is ARGB.
struct Color
{
    uint8_t red = 255;
    uint8_t green = 255;
    uint8_t blue = 255;
    uint8_t alpha = 255;

    Color() = default;
    Color(uint8_t red_, uint8_t green_, uint8_t blue_) : red(red_), green(green_), blue(blue_) {}
    Color(uint8_t red_, uint8_t green_, uint8_t blue_, uint8_t alpha_)
        : red(red_), green(green_), blue(blue_), alpha(alpha_)
    {
    }
    // ARGB: alpha in bits 24-31, red 16-23, green 8-15, blue 0-7.
    explicit Color(uint32_t argb)
        : red(static_cast<uint8_t>(argb >> 16)), green(static_cast<uint8_t>(argb >> 8)),
          blue(static_cast<uint8_t>(argb)), alpha(static_cast<uint8_t>(argb >> 24))
    {
    }
    // Attributes "r", "g", "b", "a" by TinyXML's integer query, low 8 bits; missing or
    // non-numeric gives 255.
    explicit Color(const TiXmlElement* elem);
    // "#RRGGBB[AA]" by fixed positions, or "r;g;b;a" decimal pieces; a missing part is 255.
    explicit Color(const std::string& text);

    // Each component: c = c * other.c / 255, truncated.
    void Modulate(const Color& other);
    bool operator==(const Color& o) const
    {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const Color& o) const { return !(*this == o); }
};

static_assert(sizeof(Color) == 4, "Color is four bytes");
