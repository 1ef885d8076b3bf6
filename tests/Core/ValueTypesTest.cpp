/*
 * Fixes the arithmetic, the edge rules and the XML reading of the integer and float point and
 * rectangle types. Compile-time checks hold their layout, and the tests then cover operators,
 * containment, intersection, resizing and conversion between float and integer. The last tests
 * build the values from RapidXML and TinyXML elements and show that the readers differ in how they
 * treat leading zeros and missing attributes.
 */
#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IPoint.h"
#include "Core/IRect.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <rapidxml.hpp>
#include <tinyxml.h>

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

// Printers for failure messages; gtest finds them beside the types.
static void PrintTo(const IRect& r, std::ostream* os)
{
    *os << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

static void PrintTo(const IPoint& p, std::ostream* os)
{
    *os << "(" << p.x << ", " << p.y << ")";
}

namespace
{
// Parses one element of XML text kept alive with its document.
class RapidNode
{
  public:
    // RapidXML parses in place: it writes into the buffer, and its nodes point into it. The text
    // is therefore copied into a buffer owned by this object.
    explicit RapidNode(const std::string& xml) : _text(xml.begin(), xml.end())
    {
        // The parser needs a terminating zero. It must be added before data() is taken, since
        // push_back may move the buffer.
        _text.push_back('\0');
        _doc.parse<0>(_text.data());
    }
    // The node belongs to _doc and is valid only as long as this RapidNode lives.
    const rapidxml::xml_node<>* Get() const { return _doc.first_node(); }

  private:
    std::vector<char> _text;
    rapidxml::xml_document<> _doc;
};
} // namespace

// 8 and 16 bytes are two and four 4-byte members; an extra member, a virtual function or padding
// would break the build here.
static_assert(std::is_trivially_copyable<IPoint>::value && sizeof(IPoint) == 8, "IPoint is a plain value");
static_assert(std::is_trivially_copyable<FPoint>::value && sizeof(FPoint) == 8, "FPoint is a plain value");
static_assert(std::is_trivially_copyable<IRect>::value && sizeof(IRect) == 16, "IRect is a plain value");
static_assert(std::is_trivially_copyable<FRect>::value && sizeof(FRect) == 16, "FRect is a plain value");

TEST(ValueTypesTest, PointArithmetic)
{
    IPoint p(3, -4);
    EXPECT_EQ(IPoint(-3, 4), -p);
    EXPECT_EQ(IPoint(4, -2), p + IPoint(1, 2));
    EXPECT_EQ(IPoint(2, -6), p - IPoint(1, 2));
    EXPECT_EQ(IPoint(9, -12), p * 3);
    // The compound operators change p itself: (3, -4) becomes (4, -3), then (0, 0).
    p += IPoint(1, 1);
    EXPECT_EQ(IPoint(4, -3), p);
    p -= IPoint(4, -3);
    EXPECT_EQ(IPoint(), p);

    const FPoint f(1.5f, -2.0f);
    EXPECT_EQ(FPoint(3.0f, -4.0f), f * 2.0f);
    EXPECT_EQ(FPoint(3.0f, -4.0f), 2.0f * f);
    EXPECT_EQ(FPoint(-1.5f, 2.0f), -f);
    EXPECT_EQ(FPoint(2.5f, -1.0f), f + FPoint(1.0f, 1.0f));
    EXPECT_EQ(FPoint(2.0f, 3.0f), FPoint(IPoint(2, 3)));
}

TEST(ValueTypesTest, PointDivisionMultipliesByTheReciprocal)
{
    // 1/3 rounded to float, times 3, differs from a true division for some values: take the
    // reciprocal path and compare with it exactly.
    const float d = 3.0f;
    const float r = 1.0f / d;
    const FPoint p(10.0f, 7.0f);
    const FPoint q = p / d;
    // Compared exactly on purpose: EXPECT_FLOAT_EQ tolerates a few units in the last place and
    // could not tell the reciprocal path from a true division.
    EXPECT_EQ(10.0f * r, q.x);
    EXPECT_EQ(7.0f * r, q.y);
}

TEST(ValueTypesTest, RectContainsExcludesRightAndBottom)
{
    // Covers 10 to 14 on both axes; 15 = 10 + 5 is the first coordinate outside.
    const IRect r(10, 10, 5, 5);
    struct Case
    {
        IPoint p;
        bool inside;
    };
    const Case cases[] = {
        {IPoint(10, 10), true},  {IPoint(14, 14), true}, {IPoint(15, 12), false},
        {IPoint(12, 15), false}, {IPoint(9, 12), false}, {IPoint(12, 9), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.p));
        EXPECT_EQ(c.inside, r.Contains(c.p));
    }
    // A negative width is not normalised: -1 lies between -5 and 0, yet the rectangle contains
    // nothing.
    EXPECT_FALSE(IRect(0, 0, -5, 5).Contains(IPoint(-1, 1)));
}

TEST(ValueTypesTest, RectIntersection)
{
    struct Case
    {
        const char* name;
        IRect a;
        IRect b;
        IRect expected;
    };
    // The results match clamping the edges of a into the range of b. For "disjoint after", a spans
    // 30 to 40 and b spans 20 to 25, so both edges clamp to 25 and the width is 0. Rectangles that
    // do not meet thus give an empty size at the nearest edge of b, not a zero rectangle, and the
    // order of the operands matters.
    const Case cases[] = {
        {"overlap", IRect(0, 0, 10, 10), IRect(5, 5, 10, 10), IRect(5, 5, 5, 5)},
        {"inside", IRect(2, 3, 4, 5), IRect(0, 0, 100, 100), IRect(2, 3, 4, 5)},
        {"containing", IRect(0, 0, 100, 100), IRect(2, 3, 4, 5), IRect(2, 3, 4, 5)},
        {"disjoint before", IRect(0, 0, 10, 10), IRect(20, 20, 5, 5), IRect(20, 20, 0, 0)},
        {"disjoint after", IRect(30, 30, 10, 10), IRect(20, 20, 5, 5), IRect(25, 25, 0, 0)},
        {"touching edge", IRect(0, 0, 10, 10), IRect(10, 0, 10, 10), IRect(10, 0, 0, 10)},
        {"same", IRect(-5, -5, 3, 3), IRect(-5, -5, 3, 3), IRect(-5, -5, 3, 3)},
        {"overlap in x only", IRect(0, 0, 10, 10), IRect(5, 50, 10, 10), IRect(5, 50, 5, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.a.Intersection(c.b));
    }
}

TEST(ValueTypesTest, RectEditing)
{
    IRect r(10, 20, 30, 40);
    // Each side moves out by 2, so the position drops by 2 and the size grows by 4: 30 becomes 34.
    r.Inflate(2);
    EXPECT_EQ(IRect(8, 18, 34, 44), r);
    // Takes just x and y from the argument; its 3 x 4 size is ignored.
    EXPECT_EQ(IRect(1, 2, 34, 44), r.WithPosition(IRect(1, 2, 3, 4)));
    EXPECT_EQ(IRect(9, 16, 34, 44), r.Translated(IPoint(1, -2)));
    EXPECT_TRUE(r != IRect(8, 18, 34, 45));
    EXPECT_EQ(IRect(IPoint(1, 2), 3, 4), IRect(1, 2, 3, 4));

    // Only 1 and 3 swap width and height; 4 and -1 are not wrapped into the range 0 to 3.
    for (int orientation : {0, 1, 2, 3, 4, -1})
    {
        SCOPED_TRACE(orientation);
        IRect s(0, 0, 3, 7);
        s.SwapSizeIfRotated(orientation);
        const bool swapped = orientation == 1 || orientation == 3;
        EXPECT_EQ(swapped ? IRect(0, 0, 7, 3) : IRect(0, 0, 3, 7), s);
    }
}

TEST(ValueTypesTest, RectConversionsTruncateTowardZero)
{
    struct Case
    {
        const char* name;
        FRect f;
        IRect expected;
    };
    // FRect takes xStart, xEnd, yStart, yEnd. The size is the float difference cut toward zero,
    // not the difference of the cut edges: 2.7 - 0.9 = 1.8 gives width 1, where 2 - 0 would give
    // 2.
    const Case cases[] = {
        {"fractions", FRect(0.9f, 2.7f, -0.5f, 1.0f), IRect(0, 0, 1, 1)},
        {"negative edges", FRect(-2.5f, -0.2f, -3.9f, -1.0f), IRect(-2, -3, 2, 2)},
        {"reversed edges give negative size", FRect(5.0f, 1.5f, 0.0f, 0.0f), IRect(5, 0, -3, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, IRect(c.f));
        EXPECT_EQ(c.expected, c.f.ToIRect());
    }
    // The ends are start plus size, so a negative height puts yEnd above yStart: 2 - 4 = -2.
    const FRect f(IRect(1, 2, 3, -4));
    EXPECT_EQ(1.0f, f.xStart);
    EXPECT_EQ(4.0f, f.xEnd);
    EXPECT_EQ(2.0f, f.yStart);
    EXPECT_EQ(-2.0f, f.yEnd);
}

TEST(ValueTypesTest, RapidXmlNodes)
{
    struct Case
    {
        const char* name;
        std::string xml;
        IPoint point;
        IRect rect;
    };
    // A missing attribute or one without leading digits gives 0 and the others are still read;
    // "7px" gives 7 and " 5" gives 5.
    const Case cases[] = {
        {"only x", "<e x='3'/>", IPoint(3, 0), IRect(3, 0, 0, 0)},
        {"all", "<e x='1' y='-2' width='30' height='40'/>", IPoint(1, -2), IRect(1, -2, 30, 40)},
        {"scan reads leading zero and stops at letters", "<e x='012' y='7px' width=' 5' height='abc'/>", IPoint(12, 7),
         IRect(12, 7, 5, 0)},
        {"none", "<e/>", IPoint(), IRect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RapidNode node(c.xml);
        EXPECT_EQ(c.point, IPoint(node.Get()));
        EXPECT_EQ(c.rect, IRect(node.Get()));
    }
    RapidNode node("<e x='1.5' y='-0.25'/>");
    EXPECT_EQ(FPoint(1.5f, -0.25f), FPoint(node.Get()));
    RapidNode onlyY("<e y='2'/>");
    EXPECT_EQ(FPoint(0.0f, 2.0f), FPoint(onlyY.Get()));
}

TEST(ValueTypesTest, TinyXmlPoint)
{
    TiXmlElement elem("p");
    elem.SetAttribute("x", "5");
    // Text that is not a number leaves y at 0 without spoiling x.
    elem.SetAttribute("y", "oops");
    EXPECT_EQ(IPoint(5, 0), IPoint(&elem));
}

TEST(ValueTypesTest, TinyXmlRectReadsPlainDigits)
{
    TiXmlElement elem("rect");
    elem.SetAttribute("x", "10");
    elem.SetAttribute("y", "-20");
    elem.SetAttribute("width", "012");
    elem.SetAttribute("height", "40");
    // The required reader takes a leading "0" as the whole value 0, unlike the "%d" scan.
    EXPECT_EQ(IRect(10, -20, 0, 40), IRect(&elem));
}

TEST(ValueTypesTest, TinyXmlRectMissingAttributeIsLoggedAndZero)
{
    // Has to exist before the rectangle is read, so that the message is caught.
    TestSupport::LogCapture capture;
    TiXmlElement elem("rect");
    elem.SetAttribute("x", "10");
    elem.SetAttribute("y", "20");
    elem.SetAttribute("width", "30");
    EXPECT_EQ(IRect(10, 20, 30, 0), IRect(&elem));
    // Exactly one line: the three attributes that are present must not log anything.
    EXPECT_EQ(1u, capture.Lines().size());
    EXPECT_TRUE(capture.Contains("\"height\"", 2)) << capture.All();
}
