/*
 * Table-driven checks of colour quantising, ray tests against a triangle and a sphere, and the
 * basic behaviour of Matrix4. The functions under test work on plain numbers, so no fixture is
 * needed, and each table row names itself in a failure through SCOPED_TRACE.
 */
#include "gui/PickingHelpers.h"

#include "Core/math/Matrix4.h"
#include "Core/math/Vector3.h"

#include <gtest/gtest.h>

#include <array>

using math::Vector3;

namespace
{
struct QuantizeCase
{
    const char* name;
    void (*quantize)(int&, int&, int&, int&);
    std::array<int, 4> input;
    std::array<int, 4> expected;
};

// Input is clamped to 0..255, cut to its high bits, and the top bits are repeated below them. With
// five bits 0x7F becomes 15, then 15 * 8 + 3 = 0x7B; with six bits it becomes 31, then 31 * 4 + 1
// = 0x7D. In the 565 rows alpha comes out as 255 whatever went in.
const QuantizeCase QUANTIZE_CASES[] = {
    {"4444 clamps and repeats the high nibble", Render::QuantizeTo4444, {255, 0x12, -5, 300}, {255, 0x11, 0, 255}},
    {"4444 of mid values", Render::QuantizeTo4444, {0x80, 0x7F, 0x0F, 0xF0}, {0x88, 0x77, 0x00, 0xFF}},
    {"5551 alpha 127 is transparent", Render::QuantizeTo5551, {0x7F, 0x80, 255, 127}, {0x7B, 0x84, 255, 0}},
    {"5551 alpha 128 is opaque", Render::QuantizeTo5551, {0, 8, 300, 128}, {0, 8, 255, 255}},
    {"565 green keeps six bits", Render::QuantizeTo565, {0x7F, 0x7F, 0x7F, 12}, {0x7B, 0x7D, 0x7B, 255}},
    {"565 clamps below zero", Render::QuantizeTo565, {-1, -100, 256, -7}, {0, 0, 255, 255}},
};

TEST(QuantizeTest, ComponentsRepeatTheirHighBits)
{
    for (const QuantizeCase& c : QUANTIZE_CASES)
    {
        SCOPED_TRACE(c.name);
        // The functions write their results into their arguments, so the constant table row is
        // copied first.
        std::array<int, 4> v = c.input;
        c.quantize(v[0], v[1], v[2], v[3]);
        EXPECT_EQ(v, c.expected);
    }
}

TEST(QuantizeTest, EveryLevelReadsBackAsAFixedPoint)
{
    // A quantised value quantises to itself, and the extremes stay 0 and 255.
    for (int k = 0; k < 256; ++k)
    {
        int a = k, b = k, c = k, d = k;
        Render::QuantizeTo565(a, b, c, d);
        int a2 = a, b2 = b, c2 = c, d2 = d;
        Render::QuantizeTo565(a2, b2, c2, d2);
        // The first component keeps five bits and the second six, so both widths are compared. The
        // repeated bits are cut off again the second time, which is why the value no longer moves.
        ASSERT_EQ(a, a2);
        ASSERT_EQ(b, b2);
    }
    int z0 = 0, z1 = 0, z2 = 0, z3 = 0;
    Render::QuantizeTo4444(z0, z1, z2, z3);
    EXPECT_EQ(z0, 0);
}

struct RayCase
{
    const char* name;
    Vector3 origin;
    Vector3 direction;
    bool expected;
};

TEST(RayIntersectsTriangleTest, MollerTrumboreCases)
{
    // For the rays along z, u and v are simply the x and y of the hit. Edges belong to the
    // triangle, so 0.5 + 0.5 = 1 hits and 0.51 + 0.51 = 1.02 misses. A hit must lie ahead of the
    // origin; distance 0 does not count.
    const Vector3 v0(0, 0, 0), v1(1, 0, 0), v2(0, 1, 0);
    const RayCase cases[] = {
        {"straight through the middle", Vector3(0.25f, 0.25f, 1), Vector3(0, 0, -1), true},
        {"from below through the middle", Vector3(0.25f, 0.25f, -1), Vector3(0, 0, 1), true},
        {"triangle behind the origin", Vector3(0.25f, 0.25f, 1), Vector3(0, 0, 1), false},
        {"parallel to the plane", Vector3(0.25f, 0.25f, 1), Vector3(1, 0, 0), false},
        {"parallel inside the plane", Vector3(-1, 0.25f, 0), Vector3(1, 0, 0), false},
        {"on the edge u = 0", Vector3(0, 0.5f, 1), Vector3(0, 0, -1), true},
        {"on the hypotenuse u + v = 1", Vector3(0.5f, 0.5f, 1), Vector3(0, 0, -1), true},
        {"just outside the hypotenuse", Vector3(0.51f, 0.51f, 1), Vector3(0, 0, -1), false},
        {"outside beyond v1", Vector3(1.5f, 0.1f, 1), Vector3(0, 0, -1), false},
        {"origin in the plane", Vector3(0.25f, 0.25f, 0), Vector3(0, 0, -1), false},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RayIntersectsTriangle(c.origin, c.direction, v0, v1, v2), c.expected);
    }
}

TEST(RayIntersectsSphereTest, LineMeetsSphere)
{
    // The sphere has radius 1 and its centre at zero. The whole line is tested, not just the half
    // ahead of the origin, and the direction need not have length 1. Touching at distance 1
    // counts.
    const RayCase cases[] = {
        {"origin inside, any direction", Vector3(0.5f, 0, 0), Vector3(0, 1, 0), true},
        {"aimed at the centre", Vector3(0, 0, 10), Vector3(0, 0, -3), true},
        {"sphere behind the origin still counts", Vector3(0, 0, 10), Vector3(0, 0, 1), true},
        {"tangent", Vector3(1, 0, 10), Vector3(0, 0, -1), true},
        {"passes beside", Vector3(1.01f, 0, 10), Vector3(0, 0, -1), false},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RayIntersectsSphere(c.origin, c.direction, 1.0f), c.expected);
    }
}

TEST(Matrix4Test, DefaultIsIdentityAndAssignmentCopies)
{
    const math::Matrix4 identity;
    // In a 4x4 array the diagonal lies at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(identity.m[i], (i % 5 == 0) ? 1.0f : 0.0f) << i;
    math::Matrix4 a;
    math::Matrix4 b;
    b.m[3] = 7.0f;
    math::Matrix4& result = (a = b);
    EXPECT_EQ(&result, &a);
    EXPECT_EQ(a.m[3], 7.0f);
}
} // namespace
