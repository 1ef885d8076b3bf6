#pragma once

#include "Core/IPoint.h"

struct FRect;

// Integer rectangle by position and size; covers x <= px < x + width, y <= py < y + height.
// A plain value; negative sizes are allowed and stay negative.
struct IRect
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    IRect() = default;
    IRect(int32_t x_, int32_t y_, int32_t width_, int32_t height_) : x(x_), y(y_), width(width_), height(height_) {}
    IRect(const IPoint& position, int32_t width_, int32_t height_)
        : x(position.x), y(position.y), width(width_), height(height_)
    {
    }
    // Each edge difference is taken in float, then every value is truncated toward zero.
    explicit IRect(const FRect& r);
    // Attributes "x", "y", "width", "height", all required, parsed as plain decimal digits
    // (a leading "0" reads as 0). A missing one is logged and leaves its field 0.
    explicit IRect(const TiXmlElement* elem);
    // Attributes "x", "y", "width", "height" scanned with "%d"; a missing one leaves 0.
    explicit IRect(const rapidxml::xml_node<char>* node);

    bool Contains(const IPoint& p) const { return x <= p.x && p.x < x + width && y <= p.y && p.y < y + height; }
    void Inflate(int32_t d)
    {
        x -= d;
        y -= d;
        width += 2 * d;
        height += 2 * d;
    }
    bool operator==(const IRect& o) const { return x == o.x && y == o.y && width == o.width && height == o.height; }
    bool operator!=(const IRect& o) const { return !(*this == o); }

    IRect WithPosition(const IRect& other) const { return IRect(other.x, other.y, width, height); }
    IRect Translated(const IPoint& d) const { return IRect(x + d.x, y + d.y, width, height); }
    // Each edge clamped into b's extent; disjoint rectangles give a zero size at the clamped corner.
    IRect Intersection(const IRect& b) const;
    // Orientation 1 or 3 (a quarter or three-quarter turn) swaps width and height.
    void SwapSizeIfRotated(int orientation);
};
