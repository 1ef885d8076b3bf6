/*
 * Pins down how Color is laid out in memory and how it is built from text, a packed number or an
 * XML element, and how two colours are multiplied. The table tests share one rule: a component
 * that is not given becomes 255, so incomplete input tends towards opaque white. They differ in
 * how unreadable input counts, which is 0 in text and 255 in XML attributes.
 */
#include "Core/Color.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <ostream>
#include <string>

// Printers for failure messages; gtest finds them beside the types.
static void PrintTo(const Color& c, std::ostream* os)
{
    *os << "(" << int(c.red) << ", " << int(c.green) << ", " << int(c.blue) << ", " << int(c.alpha) << ")";
}

TEST(ColorTest, LayoutIsFourBytesRedFirstDefaultWhite)
{
    const Color c(1, 2, 3, 4);
    // Looks at the raw bytes, so reordering the members would fail here even if the named
    // components stayed right.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&c);
    EXPECT_EQ(1, bytes[0]);
    EXPECT_EQ(2, bytes[1]);
    EXPECT_EQ(3, bytes[2]);
    EXPECT_EQ(4, bytes[3]);
    EXPECT_EQ(Color(255, 255, 255, 255), Color());
    EXPECT_EQ(Color(9, 8, 7, 255), Color(9, 8, 7));
}

// Hex digits are taken in pairs and a leftover digit is dropped, so "#12345" gives 0x12 and 0x34
// and leaves blue at 255. A bad digit counts as 0, which turns "1G" into 0x10. In the decimal form
// 300 keeps its low eight bits, 300 - 256 = 44, and -1 becomes 255. A part that is present but
// unreadable is 0: ";;;" closes three such parts, while nothing follows for alpha, which stays
// 255.
TEST(ColorTest, TextForms)
{
    struct Case
    {
        const char* name;
        std::string text;
        Color expected;
    };
    const Case cases[] = {
        {"hex six digits is opaque", "#FF0000", Color(255, 0, 0, 255)},
        {"hex eight digits carries alpha", "#FF000080", Color(255, 0, 0, 128)},
        {"hex lower case", "#0a0B0c", Color(10, 11, 12, 255)},
        {"lone hash is white", "#", Color(255, 255, 255, 255)},
        {"hex two digits only red", "#12", Color(18, 255, 255, 255)},
        {"hex three digits not expanded", "#123", Color(0x12, 255, 255, 255)},
        {"hex five digits drops the odd one", "#12345", Color(0x12, 0x34, 255, 255)},
        {"hex bad digits count as 0", "#GG0000", Color(0, 0, 0, 255)},
        {"hex one bad digit", "#1G0000", Color(0x10, 0, 0, 255)},
        {"hex text after alpha ignored", "#01020304FF", Color(1, 2, 3, 4)},
        {"decimal three parts", "255;0;0", Color(255, 0, 0, 255)},
        {"decimal four parts", "10;20;30;40", Color(10, 20, 30, 40)},
        {"decimal one part", "128", Color(128, 255, 255, 255)},
        {"empty is white", "", Color(255, 255, 255, 255)},
        {"three semicolons are zero", ";;;", Color(0, 0, 0, 255)},
        {"decimal keeps low eight bits", "300;-1", Color(44, 255, 255, 255)},
        {"decimal blanks are skipped by the scan", " 7; 8 ;x9", Color(7, 8, 0, 255)},
        {"decimal extra parts ignored", "1;2;3;4;5", Color(1, 2, 3, 4)},
        {"no 0x form", "0xFF", Color(0, 255, 255, 255)},
        {"no colour names", "red", Color(0, 255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Color(c.text));
    }
}

// Alpha sits in the highest byte, followed by red, green and blue: 0x80FF0000 splits into alpha
// 128, red 255, green 0 and blue 0.
TEST(ColorTest, ArgbNumber)
{
    EXPECT_EQ(Color(255, 0, 0, 128), Color(0x80FF0000u));
    EXPECT_EQ(Color(0x11, 0x22, 0x33, 0x44), Color(0x44112233u));
}

// Leading digits are enough for a value, so "12abc" gives 12, but text without a number gives 255.
// Out-of-range values keep their low eight bits: 256 becomes 0 and 257 becomes 1.
TEST(ColorTest, TinyXmlElementComponents)
{
    struct Case
    {
        const char* name;
        const char* r;
        const char* g;
        const char* b;
        const char* a;
        Color expected;
    };
    const Case cases[] = {
        {"only r", "10", nullptr, nullptr, nullptr, Color(10, 255, 255, 255)},
        {"all four", "1", "2", "3", "4", Color(1, 2, 3, 4)},
        {"low eight bits", "256", "-1", "257", "0", Color(0, 255, 1, 0)},
        {"non-numeric is 255", "x", "12abc", " 5", "", Color(255, 12, 5, 255)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TiXmlElement elem("color");
        const char* names[] = {"r", "g", "b", "a"};
        const char* values[] = {c.r, c.g, c.b, c.a};
        for (int i = 0; i < 4; ++i)
        {
            // A null entry leaves the attribute off the element, which is a different case from
            // the empty string in the last row.
            if (values[i])
                elem.SetAttribute(names[i], values[i]);
        }
        EXPECT_EQ(c.expected, Color(&elem));
    }
    // The cast selects the constructor that takes an element, and a null element gives the default
    // white.
    EXPECT_EQ(Color(), Color(static_cast<const TiXmlElement*>(nullptr)));
}

// The product is divided by 255 and cut off, not rounded: 128 * 128 / 255 is 64.25 and gives 64,
// and 3 * 254 / 255 is about 2.99 and gives 2. A factor of 255 leaves a component unchanged.
TEST(ColorTest, ModulateTruncatesEachComponent)
{
    Color c(255, 128, 100, 3);
    c.Modulate(Color(255, 128, 0, 254));
    EXPECT_EQ(Color(255, 64, 0, 2), c);
}
