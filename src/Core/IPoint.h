#pragma once

#include <cstdint>

class TiXmlElement;
namespace rapidxml
{
template <class Ch> class xml_node;
}
namespace math
{
class Vector3;
}

// Integer 2D point or vector; a plain value.
struct IPoint
{
    int32_t x = 0;
    int32_t y = 0;

    IPoint() = default;
    IPoint(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    // Attributes "x" and "y" by TinyXML's integer query; a missing or non-numeric one leaves 0.
    explicit IPoint(const TiXmlElement* elem);
    // Attributes "x" and "y" scanned with "%d"; a missing one leaves 0.
    explicit IPoint(const rapidxml::xml_node<char>* node);

    IPoint operator-() const { return IPoint(-x, -y); }
    IPoint& operator+=(const IPoint& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    IPoint& operator-=(const IPoint& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    IPoint operator+(const IPoint& o) const { return IPoint(x + o.x, y + o.y); }
    IPoint operator-(const IPoint& o) const { return IPoint(x - o.x, y - o.y); }
    IPoint operator*(int32_t s) const { return IPoint(x * s, y * s); }
    bool operator==(const IPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const IPoint& o) const { return !(*this == o); }

    // (x, y, 0); defined with the vector math in Core/math.
    math::Vector3 ToVector3() const;
};
