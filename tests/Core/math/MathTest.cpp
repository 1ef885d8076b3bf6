/*
 * Pins the conventions of the math library with small hand-checkable inputs: scalars first, then
 * vectors, matrices, quaternions, points and the arc ball. Vectors are rows multiplied from the
 * left, so in a product the left matrix acts first and the translation sits in elements 12 to 14.
 * Many tests build the same rotation along two routes, such as RotationAxis and ToMatrix, and
 * compare the results, so changing a sign or order in one route alone makes them disagree. Helpers
 * compare with a tolerance, while byte comparisons guard the shortcuts that must return a value
 * unchanged.
 */
#include "Core/FPoint.h"
#include "Core/IPoint.h"
#include "Core/math/ArcBall.h"
#include "Core/math/MathUtils.h"
#include "Core/math/Matrix4.h"
#include "Core/math/PointMath.h"
#include "Core/math/Quaternion.h"
#include "Core/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using math::Matrix4;
using math::Quaternion;
using math::Vector3;

namespace
{

// Default tolerance of the three helpers below. Passing 0.0f instead demands equal values, though
// 0 and -0 still count as equal.
const float EPS = 1e-5f;
// Sine and cosine of the half angle of a quarter turn: a quaternion stores half angles, so 90
// degrees about z is (0, 0, SIN45, COS45).
const float SIN45 = std::sin(math::PI / 4.0f);
const float COS45 = std::cos(math::PI / 4.0f);

// Elements are compared in storage order: a failing element i lies in row i / 4, column i % 4.
void ExpectMatrixNear(const Matrix4& expected, const Matrix4& actual, float eps = EPS)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected.m[i], actual.m[i], eps) << "element " << i;
}

void ExpectVectorNear(const Vector3& expected, const Vector3& actual, float eps = EPS)
{
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}

// Compares component by component, so q and -q fail here although they describe one rotation.
// Callers must settle the sign first where it is open.
void ExpectQuaternionNear(const Quaternion& expected, const Quaternion& actual, float eps = EPS)
{
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
    EXPECT_NEAR(expected.w, actual.w, eps);
}

// Stricter than any tolerance: 0 and -0 differ here. It is meant for results that must be copies
// of an input, not recomputed values.
bool SameBits(const Quaternion& a, const Quaternion& b)
{
    return std::memcmp(&a, &b, sizeof(Quaternion)) == 0;
}

} // namespace

TEST(MathScalarTest, ClampRoundAndPowersOfTwo)
{
    struct FloatCase
    {
        const char* name;
        float got;
        float expected;
    };
    // Clamp takes its limits first and the value last. The scalar Lerp clamps t, so -1 returns the
    // start 2 and 3 returns the end 4, unlike Vector3::Lerp further down.
    const FloatCase floats[] = {
        {"Clamp above max", math::Clamp(0, 1, 1.5f), 1.0f},
        {"Clamp below min", math::Clamp(0, 1, -2.0f), 0.0f},
        {"Clamp inside", math::Clamp(0, 1, 0.25f), 0.25f},
        {"Lerp before start", math::Lerp(2.0f, 4.0f, -1.0f), 2.0f},
        {"Lerp after end", math::Lerp(2.0f, 4.0f, 3.0f), 4.0f},
        {"Lerp middle", math::Lerp(2.0f, 4.0f, 0.25f), 2.5f},
    };
    for (const FloatCase& c : floats)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.got);
    }
    // NaN has to come through Clamp instead of turning into one of the limits. It stays out of the
    // table because EXPECT_EQ on two NaNs fails.
    EXPECT_TRUE(math::IsNan(math::Clamp(0, 1, NAN)));

    struct IntCase
    {
        const char* name;
        int got;
        int expected;
    };
    // Halves round away from zero, so -2.5 becomes -3, where floor(x + 0.5) would give -2.
    // NextPowerOfTwo leaves exact powers alone (64 stays 64, 65 becomes 128). Its edge inputs are
    // fixed as well: 0 gives 1, a negative number gives 0, and 2^30 is the largest power of two an
    // int can hold.
    const IntCase ints[] = {
        {"ClampInt above", math::ClampInt(0, 10, 11), 10},
        {"ClampInt below", math::ClampInt(0, 10, -1), 0},
        {"Round 2.5 away from zero", math::Round(2.5f), 3},
        {"Round -2.5 away from zero", math::Round(-2.5f), -3},
        {"Round -0.4", math::Round(-0.4f), 0},
        {"Round 1.49", math::Round(1.49f), 1},
        {"Floor -0.5", math::Floor(-0.5f), -1},
        {"Sign negative", math::Sign(-3.0f), -1},
        {"Sign zero", math::Sign(0.0f), 0},
        {"SignInt positive", math::SignInt(7), 1},
        {"NextPowerOfTwo 0", math::NextPowerOfTwo(0), 1},
        {"NextPowerOfTwo 1", math::NextPowerOfTwo(1), 1},
        {"NextPowerOfTwo 3", math::NextPowerOfTwo(3), 4},
        {"NextPowerOfTwo 64", math::NextPowerOfTwo(64), 64},
        {"NextPowerOfTwo 65", math::NextPowerOfTwo(65), 128},
        {"NextPowerOfTwo 1000", math::NextPowerOfTwo(1000), 1024},
        {"NextPowerOfTwo 2^30", math::NextPowerOfTwo(1 << 30), 1 << 30},
        {"NextPowerOfTwo negative", math::NextPowerOfTwo(-5), 0},
    };
    for (const IntCase& c : ints)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, c.got);
    }

    EXPECT_TRUE(math::IsEqual(1.0f, 1.00001f, 0.0001f));
    EXPECT_FALSE(math::IsEqual(1.0f, 1.001f, 0.0001f));
    EXPECT_TRUE(std::isinf(math::Infinity) && math::Infinity > 0.0f);
    uint32_t bits;
    // Copying the bytes reads the float's pattern without breaking the aliasing rules; 0x7F800000
    // is positive infinity in IEEE single precision.
    std::memcpy(&bits, &math::Infinity, sizeof(bits));
    EXPECT_EQ(0x7F800000u, bits);
}

TEST(MathScalarTest, HermiteAndDerivative)
{
    // The arguments are start, end, start slope, end slope and u. At u = 0.5 the end value has
    // weight 0.5 and the start slope 0.125, so 10 * 0.5 + 10 * 0.125 = 6.25.
    EXPECT_FLOAT_EQ(6.25f, math::Hermite(0, 10, 10, 0, 0.5f));
    EXPECT_FLOAT_EQ(0.0f, math::Hermite(0, 10, 10, 0, 0.0f));
    EXPECT_FLOAT_EQ(10.0f, math::Hermite(0, 10, 10, 0, 1.0f));
    // The tangents are the end slopes; u is not clamped.
    EXPECT_FLOAT_EQ(3.0f, math::HermiteDerivative(1, 5, 3, -2, 0.0f));
    EXPECT_FLOAT_EQ(-2.0f, math::HermiteDerivative(1, 5, 3, -2, 1.0f));
    EXPECT_FLOAT_EQ(2.0f, math::Hermite(0, 1, 1, 1, 2.0f)); // a straight line extrapolates
    // The x components repeat the scalar case above. In y and z start and end agree and the slopes
    // are 0, so those components must stay put.
    const Vector3 p = math::HermiteVector3(Vector3(0, 1, 2), Vector3(10, 1, 2), Vector3(10, 0, 0), Vector3(0), 0.5f);
    ExpectVectorNear(Vector3(6.25f, 1, 2), p);
}

TEST(MathVectorTest, ArithmeticAndProducts)
{
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, -5, 6);
    ExpectVectorNear(Vector3(5, -3, 9), a + b);
    ExpectVectorNear(Vector3(-3, 7, -3), a - b);
    ExpectVectorNear(Vector3(2, 4, 6), 2.0f * a);
    ExpectVectorNear(Vector3(0.5f, 1, 1.5f), a / 2.0f);
    EXPECT_FLOAT_EQ(4 - 10 + 18, math::Dot(a, b));
    Vector3 c;
    // The result goes into the first argument, and swapping the other two would flip its sign.
    // Here a x b is (27, 6, -13).
    math::Cross(c, a, b);
    ExpectVectorNear(Vector3(2 * 6 - 3 * -5, 3 * 4 - 1 * 6, 1 * -5 - 2 * 4), c);
    EXPECT_FLOAT_EQ(5.0f, Vector3(3, 4, 0).Length());
    EXPECT_FLOAT_EQ(5.0f, Vector3(1, 1, 1).Distance(Vector3(4, 5, 1)));
    ExpectVectorNear(Vector3(0, 0.6f, 0.8f), Vector3(0, 3, 4).Normalize());
    // The input has length 0.5, so reaching 10 means a factor of 20: 0.3 becomes 6 and 0.4 becomes
    // 8.
    ExpectVectorNear(Vector3(0, 6, 8), Vector3(0, 0.3f, 0.4f).SetLength(10));
    ExpectVectorNear(Vector3(2.5f, -1.5f, 4.5f), a.Lerp(b, 0.5f));
    ExpectVectorNear(Vector3(7, -12, 9), a.Lerp(b, 2.0f)); // t is not clamped
    // Equality on vectors has a tolerance: a difference of 0.000001 passes and one of 0.001 does
    // not. Code that needs identical bits cannot rely on this operator.
    EXPECT_TRUE(Vector3(1, 2, 3) == Vector3(1.000001f, 2, 3));
    EXPECT_FALSE(Vector3(1, 2, 3) == Vector3(1.001f, 2, 3));
    // The question is asked about the argument: are all its components greater than those of the
    // object? The comparison is strict, so a single 0 against 0 makes it false.
    EXPECT_TRUE(Vector3(0).AllGreater(Vector3(1, 1, 1)));
    EXPECT_FALSE(Vector3(0).AllGreater(Vector3(1, 0, 1)));
    EXPECT_TRUE(Vector3(0).AllLess(Vector3(-1, -1, -1)));
}

TEST(MathVectorTest, AngleBetweenIsCounterClockwiseFromPlusZ)
{
    struct Case
    {
        const char* name;
        Vector3 a, b;
        float expected;
    };
    // Results run from 0 upwards instead of turning negative, so a quarter turn to the right is
    // 3/2 pi and not -pi/2. Lengths of 2 and 3 show that the inputs need not be normalised.
    const Case cases[] = {
        {"quarter turn left", Vector3(1, 0, 0), Vector3(0, 2, 0), math::PI / 2},
        {"quarter turn right", Vector3(1, 0, 0), Vector3(0, -1, 0), 2 * math::PI - math::PI / 2},
        {"same direction", Vector3(3, 0, 0), Vector3(1, 0, 0), 0.0f},
        {"opposite", Vector3(1, 0, 0), Vector3(-1, 0, 0), math::PI},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.expected, math::AngleBetween(c.a, c.b), 1e-4f);
    }
}

TEST(MathVectorTest, TransformsUseTheTranslationRow)
{
    Matrix4 t;
    t.Translation(10, 20, 30);
    Matrix4 s;
    s.Scaling(2, 3, 4);
    const Matrix4 st = s * t; // scale first, then translate
    ExpectVectorNear(Vector3(12, 23, 34), Vector3(1, 1, 1).Transform(st));
    // A direction takes the scale but not the translation, so (1,1,1) stops at (2,3,4), while the
    // point goes on to (12,23,34).
    ExpectVectorNear(Vector3(2, 3, 4), Vector3(1, 1, 1).TransformNormal(st));
    ExpectVectorNear(Vector3(12, 23, 34), Vector3(1, 1, 1).TransformCoord(st));

    Matrix4 projective = st;
    // Element 15 feeds the w of the result. With w = 2, TransformCoord divides (12,23,34) by 2.
    projective.m[15] = 2.0f;
    ExpectVectorNear(Vector3(6, 11.5f, 17), Vector3(1, 1, 1).TransformCoord(projective));

    Matrix4 noW = st;
    // Clearing the fourth column makes w zero for every input. TransformCoord must then return the
    // zero vector, not the infinities or NaNs of a division by 0.
    noW.m[3] = noW.m[7] = noW.m[11] = noW.m[15] = 0.0f;
    const Vector3 zero = Vector3(1, 2, 3).TransformCoord(noW);
    EXPECT_EQ(0.0f, zero.x);
    EXPECT_EQ(0.0f, zero.y);
    EXPECT_EQ(0.0f, zero.z);
}

TEST(MathMatrixTest, RotationsFollowTheRowVectorConvention)
{
    struct Case
    {
        const char* name;
        Matrix4 m;
        Vector3 in, expected;
    };
    Matrix4 rx, ry, rz, axisZ, axisX, ypr, yprVec;
    rx.RotationX(math::PI / 2);
    ry.RotationY(math::PI / 2);
    rz.RotationZ(math::PI / 2);
    // The axes have lengths 5 and 2 on purpose: RotationAxis must normalise them, or the matrices
    // would not match RotationZ and RotationX.
    axisZ.RotationAxis(Vector3(0, 0, 5), math::PI / 2);
    axisX.RotationAxis(Vector3(2, 0, 0), math::PI / 2);
    ypr.RotationYawPitchRoll(math::PI / 2, 0, 0);
    // The two overloads order their angles differently: the one with three floats takes the yaw
    // first, the vector one reads it from y.
    yprVec.RotationYawPitchRoll(Vector3(0, math::PI / 2, 0));
    const Case cases[] = {
        {"RotationX turns y to z", rx, Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"RotationY turns z to x", ry, Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {"RotationZ turns x to y", rz, Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {"RotationAxis about z as RotationZ", axisZ, Vector3(1, 0, 0), Vector3(0, 1, 0)},
        {"RotationAxis about x as RotationX", axisX, Vector3(0, 1, 0), Vector3(0, 0, 1)},
        {"yaw is about Y", ypr, Vector3(0, 0, 1), Vector3(1, 0, 0)},
        {"vector angles: y holds the yaw", yprVec, Vector3(0, 0, 1), Vector3(1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(c.expected, c.in.TransformNormal(c.m));
    }
    ExpectMatrixNear(rz, axisZ);
    ExpectMatrixNear(rx, axisX);
    ExpectMatrixNear(ry, ypr);

    // Near-zero angles take the identity shortcut exactly.
    Matrix4 tiny;
    tiny.RotationX(0.000001f);
    EXPECT_FALSE(tiny != Matrix4());
    EXPECT_EQ(1.0f, tiny.m[5]);
    // Element 6 is where the sine goes, since RotationX turns y to z. The computed sine would be
    // 0.000001, so an exact 0 shows that the shortcut was taken; the cosine rounds to 1 either
    // way.
    EXPECT_EQ(0.0f, tiny.m[6]);
    tiny.RotationYawPitchRoll(0.000001f, 0, -0.000001f);
    EXPECT_EQ(0, std::memcmp(tiny.m, Matrix4().m, sizeof(tiny.m)));
}

TEST(MathMatrixTest, ProductAppliesTheLeftMatrixFirst)
{
    Matrix4 rz, t;
    rz.RotationZ(math::PI / 2);
    t.Translation(5, 0, 0);
    // Rotate then translate: (1,0,0) -> (0,1,0) -> (5,1,0). Translate then rotate: (6,0,0) -> (0,6,0).
    ExpectVectorNear(Vector3(5, 1, 0), Vector3(1, 0, 0).Transform(rz * t));
    ExpectVectorNear(Vector3(0, 6, 0), Vector3(1, 0, 0).Transform(t * rz));
    Matrix4 inPlace = rz;
    // The in-place product puts its argument on the right, so t acts after the rotation already
    // held.
    inPlace *= t;
    ExpectMatrixNear(rz * t, inPlace);
}

TEST(MathMatrixTest, InverseDeterminantAndScaling)
{
    Matrix4 a;
    a.RotationAxis(Vector3(1, 2, 3), 0.7f);
    Matrix4 s;
    s.Scaling(2, -3, 0.5f);
    Matrix4 t;
    t.Translation(4, -5, 6);
    const Matrix4 m = a * s * t;
    float det = 0.0f;
    const Matrix4 inv = m.Inverse(&det);
    // A rotation and a translation each have determinant 1, so only the scales count: 2 * -3 * 0.5
    // = -3.
    EXPECT_NEAR(-3.0f, det, 1e-4f);
    ExpectMatrixNear(Matrix4(), m * inv, 1e-4f);
    ExpectMatrixNear(Matrix4(), inv * m, 1e-4f);

    Matrix4 zeroRow = m;
    zeroRow.m[4] = zeroRow.m[5] = zeroRow.m[6] = zeroRow.m[7] = 0.0f;
    // The preset 99 shows whether Inverse writes the determinant on the singular path too. There
    // it must report 0 and return a matrix of zeros.
    det = 99.0f;
    const Matrix4 none = zeroRow.Inverse(&det);
    EXPECT_EQ(0.0f, det);
    for (float e : none.m)
        EXPECT_EQ(0.0f, e);
    // The determinant pointer is optional, and the singular path must cope without it as well.
    EXPECT_NO_FATAL_FAILURE(zeroRow.Inverse());

    // Scaled and *= skip a factor within 0.00001 of 1.
    const Matrix4 same = m.Scaled(1.000001f);
    EXPECT_EQ(0, std::memcmp(same.m, m.m, sizeof(m.m)));
    const Matrix4 doubled = m.Scaled(2.0f);
    // Scaled multiplies all 16 elements, including element 15, so it is not a geometric scale.
    // Doubling a float is exact, which allows a comparison without tolerance.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(m.m[i] * 2.0f, doubled.m[i]);

    Matrix4 sum = m;
    sum += m;
    ExpectMatrixNear(doubled, sum);
    ExpectMatrixNear(m, doubled - m);
}

TEST(MathMatrixTest, LerpSnapsNearTheEnds)
{
    Matrix4 a;
    Matrix4 b;
    b.Translation(10, 20, 30);
    b.m[0] = 3.0f;
    // Without the snap, t = 0.0009 would already move element 12 by 10 * 0.0009 = 0.009. Close to
    // either end the result must be a byte copy of that end.
    EXPECT_EQ(0, std::memcmp(a.Lerp(b, 0.0009f).m, a.m, sizeof(a.m)));
    EXPECT_EQ(0, std::memcmp(a.Lerp(b, 0.9995f).m, b.m, sizeof(b.m)));
    const Matrix4 half = a.Lerp(b, 0.5f);
    EXPECT_FLOAT_EQ(2.0f, half.m[0]);
    EXPECT_FLOAT_EQ(5.0f, half.m[12]);
    EXPECT_FLOAT_EQ(15.0f, half.m[14]);
}

TEST(MathMatrixTest, ComposeUsesTheTransposedRotation)
{
    const Quaternion q(0, 0, SIN45, COS45); // +90 degrees about Z
    Matrix4 r;
    q.ToMatrix(r);
    Matrix4 rz;
    rz.RotationZ(math::PI / 2);
    // ToMatrix and RotationZ agree on the direction of turn: the sine is positive in element 1 and
    // negative in element 4.
    ExpectMatrixNear(Matrix4(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1), r);
    ExpectMatrixNear(rz, r);

    Matrix4 c;
    c.Compose(Vector3(1, 1, 1), q, Vector3(5, 6, 7));
    // Compose swaps those two signs, which is the inverse rotation. The translation keeps its
    // place in elements 12 to 14 and is not turned.
    ExpectMatrixNear(Matrix4(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1), c);

    // With a scale, row i is scale_i times column i of the rotation matrix.
    c.Compose(Vector3(2, 3, 4), q, Vector3(0, 0, 0));
    // Column 0 of the rotation is (0,-1,0), and times 2 it becomes row 0 here; column 1 is
    // (1,0,0), and times 3 it becomes row 1.
    ExpectMatrixNear(Matrix4(0, -2, 0, 0, 3, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1), c);

    // Decompose reads the untransposed convention: composing then decomposing gives the conjugate.
    Vector3 scale, translation;
    Quaternion back;
    c.Compose(Vector3(1, 1, 1), q, Vector3(5, 6, 7)).Decompose(scale, back, translation);
    // Compose and Decompose are therefore no round trip for the rotation: feeding this result back
    // into Compose would turn the other way. To rebuild a decomposed matrix, multiply scaling,
    // ToMatrix and translation, as the half-turn test below does.
    ExpectQuaternionNear(Quaternion(0, 0, -SIN45, COS45), back);
    ExpectVectorNear(Vector3(5, 6, 7), translation);
}

TEST(MathMatrixTest, DecomposeCases)
{
    struct Case
    {
        const char* name;
        Matrix4 m;
        Vector3 scale;
        Quaternion rotation;
        Vector3 translation;
    };
    Matrix4 mirrored;
    mirrored.Scaling(-1, 2, 3);
    Matrix4 rz;
    rz.RotationZ(math::PI / 2);
    Matrix4 scaledTurn;
    scaledTurn.Scaling(2, 3, 4);
    Matrix4 move;
    move.Translation(1, 2, 3);
    // A diagonal matrix keeps its signs in the scale and gets the identity rotation. Any other
    // matrix gets positive scales from its row lengths, here 2, 3 and 4, and the quaternion
    // carries the turn.
    const Case cases[] = {
        {"identity", Matrix4(), Vector3(1, 1, 1), Quaternion(), Vector3(0, 0, 0)},
        {"mirror keeps the negative diagonal", mirrored, Vector3(-1, 2, 3), Quaternion(), Vector3(0, 0, 0)},
        {"scaled rotation gives positive lengths", scaledTurn * rz * move, Vector3(2, 3, 4),
         Quaternion(0, 0, SIN45, COS45), Vector3(1, 2, 3)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3 scale, translation;
        // Filled with 9 so that a component Decompose leaves unwritten shows up as a failure.
        Quaternion rotation(9, 9, 9, 9);
        c.m.Decompose(scale, rotation, translation);
        ExpectVectorNear(c.scale, scale);
        ExpectQuaternionNear(c.rotation, rotation);
        ExpectVectorNear(c.translation, translation);
    }
}

// Half turns have a trace of -1 and, about an axis, a diagonal block: they must come back out as
// the matrix they were, whichever of the scale and rotation carries the signs.
TEST(MathMatrixTest, DecomposeRebuildsHalfTurnsAndMirrors)
{
    struct Case
    {
        const char* name;
        Matrix4 m;
        Vector3 scale;
        Quaternion rotation;
        float determinant;
    };
    Matrix4 rx, ry, rz, rxz, mirror, scaling, move;
    rx.RotationX(math::PI);
    ry.RotationY(math::PI);
    rz.RotationZ(math::PI);
    // This half turn is not diagonal, because it swaps x and z, so it takes the quaternion path.
    // The normalised axis times sin(90 degrees) gives (SIN45, 0, SIN45), and w is cos(90 degrees)
    // = 0.
    rxz.RotationAxis(Vector3(1, 0, 1), math::PI);
    mirror.Scaling(-1, 1, 1);
    scaling.Scaling(2, 3, 4);
    move.Translation(1, 2, 3);
    // RotationY(PI) leaves tiny sines off the diagonal, because PI is rounded to a float. This
    // matrix has true zeros there, and both must decompose alike.
    const Matrix4 exactTurnY(-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1);
    const Case cases[] = {
        {"identity", Matrix4(), Vector3(1, 1, 1), Quaternion(), 1},
        // A diagonal block is read as a scale with its signs: two negative signs are the half turn.
        {"half turn about x", rx, Vector3(1, -1, -1), Quaternion(), 1},
        {"half turn about y", ry, Vector3(-1, 1, -1), Quaternion(), 1},
        {"half turn about y, exact diagonal", exactTurnY, Vector3(-1, 1, -1), Quaternion(), 1},
        {"half turn about z", rz, Vector3(-1, -1, 1), Quaternion(), 1},
        {"half turn about x + z", rxz, Vector3(1, 1, 1), Quaternion(SIN45, 0, SIN45, 0), 1},
        {"mirror", mirror, Vector3(-1, 1, 1), Quaternion(), -1},
        {"scaled half turn about y, moved", scaling * ry * move, Vector3(-2, 3, -4), Quaternion(), 24},
        {"scaled half turn about x + z", scaling * rxz, Vector3(2, 3, 4), Quaternion(SIN45, 0, SIN45, 0), 24},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3 scale, translation;
        Quaternion rotation(9, 9, 9, 9);
        c.m.Decompose(scale, rotation, translation);
        ExpectVectorNear(c.scale, scale);
        // q and -q are one rotation.
        if (rotation.x * c.rotation.x + rotation.y * c.rotation.y + rotation.z * c.rotation.z +
                rotation.w * c.rotation.w <
            0.0f)
            rotation = Quaternion(-rotation.x, -rotation.y, -rotation.z, -rotation.w);
        // With w at 0 either sign of the quaternion is a valid answer, so the one nearer to the
        // expected value was chosen before comparing.
        ExpectQuaternionNear(c.rotation, rotation, 1e-4f);
        ExpectVectorNear(c.m.GetTranslation(), translation);

        // Scale, then the rotation as FromMatrix read it, then the translation: the matrix again.
        Matrix4 s, r, t;
        // The scale stands on the left because it belongs to the rows: row 0 of scaling * rxz is
        // (0,0,2), of length 2, while column 0 has length 4.
        s.Scaling(scale);
        rotation.ToMatrix(r);
        t.Translation(translation);
        ExpectMatrixNear(c.m, s * r * t, 1e-4f);
        float det = 0.0f;
        c.m.Inverse(&det);
        // The determinant tells a half turn from a mirror: two negative scales multiply to a
        // positive number, a single one gives -1. For the scaled turn about y it is -2 * 3 * -4 =
        // 24.
        EXPECT_NEAR(c.determinant, det, 1e-4f);
    }
}

TEST(MathQuaternionTest, FromMatrixInvertsToMatrixOnEveryPivot)
{
    // Each case drives a different pivot: w (positive trace), x, y and z (half turns).
    struct Case
    {
        const char* name;
        Vector3 axis;
        float angle;
    };
    // The trace of a rotation is 1 + 2 * cos(angle). An angle of 0.4 gives about 2.84, while 3.1
    // gives about -1, where w is almost 0 and dividing by it would lose precision. The dominant
    // axis component then has to serve as the pivot.
    const Case cases[] = {
        {"small turn, w pivot", Vector3(1, 2, 3), 0.4f},
        {"half turn about x", Vector3(1, 0.1f, 0.05f), 3.1f},
        {"half turn about y", Vector3(0.1f, 1, 0.05f), 3.1f},
        {"half turn about z", Vector3(0.05f, 0.1f, 1), 3.1f},
        {"exact half turn about x", Vector3(1, 0, 0), math::PI},
        {"exact half turn about y", Vector3(0, 1, 0), math::PI},
        {"exact half turn about z", Vector3(0, 0, 1), math::PI},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Vector3 axis = c.axis;
        // The quaternion formula below needs a unit axis. RotationAxis gets the raw c.axis later
        // and normalises it on its own.
        axis.Normalize();
        const float s = std::sin(c.angle * 0.5f);
        const Quaternion q(axis.x * s, axis.y * s, axis.z * s, std::cos(c.angle * 0.5f));
        Matrix4 m;
        q.ToMatrix(m);
        Quaternion back;
        back.FromMatrix(m);
        // No sign correction is needed, because the largest component of each expected quaternion
        // is positive.
        ExpectQuaternionNear(q, back, 1e-4f);
        // The matrix is the one RotationAxis builds.
        Matrix4 axisMatrix;
        axisMatrix.RotationAxis(c.axis, c.angle);
        ExpectMatrixNear(axisMatrix, m, 1e-5f);
    }
}

TEST(MathQuaternionTest, FromEulerMatchesTheAxisRotations)
{
    Quaternion q;
    Matrix4 m;
    // The arguments are yaw, pitch and roll, that is, the angles about Y, X and Z, and not in the
    // order x, y, z.
    q.FromEuler(0.3f, -0.8f, 1.2f).ToMatrix(m);
    Matrix4 ry, rx, rz;
    ry.RotationY(0.3f);
    rx.RotationX(-0.8f);
    rz.RotationZ(1.2f);
    // Roll first, then pitch, then yaw, in the row-vector order.
    ExpectMatrixNear(rz * rx * ry, m, 1e-5f);

    Matrix4 ypr;
    ypr.RotationYawPitchRoll(0.3f, -0.8f, 1.2f);
    // A tolerance of 0 ties the two routes together: RotationYawPitchRoll must produce the same
    // numbers as FromEuler followed by ToMatrix, so changing the arithmetic of one alone can break
    // this.
    ExpectMatrixNear(m, ypr, 0.0f);
}

TEST(MathQuaternionTest, ToMatrixShortcutsNearIdentity)
{
    Matrix4 m;
    // A stale value in the target shows that the shortcut writes the whole identity matrix and
    // does not merely return early.
    m.m[0] = 5.0f;
    Quaternion(0, 0, 0.000001f, 1).ToMatrix(m);
    EXPECT_EQ(0, std::memcmp(m.m, Matrix4().m, sizeof(m.m)));
    // IsEqual must accept equal values even at a tolerance of 0; the arc ball test relies on that.
    EXPECT_TRUE(Quaternion().IsEqual(Quaternion::IDENTITY, 0.0f));
}

TEST(MathQuaternionTest, SlerpSnapsAndTakesTheShortWay)
{
    const Quaternion q0(0, 0, 0, 1);
    const Quaternion q1(0, 0, SIN45, COS45);
    // The squares 0.01, 0.04 and 0.09 leave 0.86 for w, which makes this a unit quaternion with no
    // special components.
    const Quaternion q0Odd(0.1f, 0.2f, 0.3f, std::sqrt(0.86f));
    struct Case
    {
        const char* name;
        Quaternion from, to;
        float t;
        Quaternion expected;
        bool bitExact;
    };
    // Half of a quarter turn is 45 degrees, and the quaternion stores half of that again, 22.5
    // degrees or pi / 8.
    const float sin225 = std::sin(math::PI / 8);
    const float cos225 = std::cos(math::PI / 8);
    // The exactly negated target has a dot product of -1. Flipping its sign makes both ends equal,
    // so the angle and its sine are 0 and the usual formula would divide by zero; hence the linear
    // fallback.
    const Case cases[] = {
        {"t near 0 returns q0 bit for bit", q0Odd, q1, 0.0005f, q0Odd, true},
        {"t near 1 returns q1 bit for bit", q0, q0Odd, 0.9995f, q0Odd, true},
        {"opposite sign takes the short way, linear fallback", q0Odd,
         Quaternion(-q0Odd.x, -q0Odd.y, -q0Odd.z, -q0Odd.w), 0.5f, q0Odd, false},
        {"half way to a quarter turn", q0, q1, 0.5f, Quaternion(0, 0, sin225, cos225), false},
        {"negated target still half way", q0, Quaternion(0, 0, -SIN45, -COS45), 0.5f, Quaternion(0, 0, sin225, cos225),
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Quaternion out(7, 7, 7, 7);
        c.from.Slerp(out, c.to, c.t);
        // The snapped cases must be copies of an end, which a tolerance could not prove at t =
        // 0.0005, where even a computed result lies close by.
        if (c.bitExact)
            EXPECT_TRUE(SameBits(c.expected, out));
        else
            ExpectQuaternionNear(c.expected, out);
    }
}

TEST(MathPointTest, FPointGeometry)
{
    struct Case
    {
        const char* name;
        float got, expected;
    };
    // Across the negative x axis the raw angles jump from about pi to about -pi. Their difference
    // is near -2 pi + 0.002, and adding a full turn gives the expected 0.002. Angle itself is not
    // wrapped this way and can be negative.
    const Case cases[] = {
        {"AngleTo a quarter turn left", FPoint(1, 0).AngleTo(FPoint(0, 1)), math::PI / 2},
        {"AngleTo a quarter turn right is never negative", FPoint(0, 1).AngleTo(FPoint(1, 0)), 3 * math::PI / 2},
        {"AngleTo across the negative axis", FPoint(-1, 0.001f).AngleTo(FPoint(-1, -0.001f)), 0.002f},
        {"Angle", FPoint(0, -2).Angle(), -math::PI / 2},
        {"Length", FPoint(3, 4).Length(), 5.0f},
        {"Distance", FPoint(1, 1).Distance(FPoint(4, 5)), 5.0f},
        {"Normalized x", FPoint(0, 3).Normalized().x, 0.0f},
        {"Normalized y", FPoint(0, 3).Normalized().y, 1.0f},
        {"Rotated counter-clockwise x", FPoint(1, 0).Rotated(math::PI / 2).x, 0.0f},
        {"Rotated counter-clockwise y", FPoint(1, 0).Rotated(math::PI / 2).y, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.expected, c.got, 1e-5f);
    }
    const float angle = FPoint(1, 0).AngleTo(FPoint(1, 0));
    // Equal directions must land in the range from 0 up to, but not including, a full turn.
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 6.2831855f);

    FPoint p(2, 0);
    // Rotate changes the point in place, while Rotated in the table above returns the turned
    // point.
    p.Rotate(math::PI);
    EXPECT_NEAR(-2.0f, p.x, 1e-5f);
    EXPECT_NEAR(0.0f, p.y, 1e-5f);
    // Halves round away from zero in each coordinate, like math::Round: 2.5 becomes 3 and -2.5
    // becomes -3.
    EXPECT_EQ(IPoint(3, -3), FPoint(2.5f, -2.5f).Rounded());
    EXPECT_EQ(IPoint(0, 1), FPoint(-0.4f, 0.6f).Rounded());
    ExpectVectorNear(Vector3(1.5f, -2, 0), FPoint(1.5f, -2).ToVector3());
    ExpectVectorNear(Vector3(4, -5, 0), IPoint(4, -5).ToVector3());

    // The numbers are pairs of x and y: start (0,1), end (10,1), start tangent (10,0), end tangent
    // (0,0), then u. The x value repeats the scalar case with 6.25.
    const FPoint h = FPoint::Hermite(0, 1, 10, 1, 10, 0, 0, 0, 0.5f);
    EXPECT_FLOAT_EQ(6.25f, h.x);
    EXPECT_FLOAT_EQ(1.0f, h.y);

    const FPoint a(1, 2);
    const FPoint b(3, 6);
    // LerpPoint clamps t at both ends, like the scalar Lerp and unlike Vector3::Lerp.
    EXPECT_EQ(a, math::LerpPoint(a, b, -1));
    EXPECT_EQ(b, math::LerpPoint(a, b, 1.5f));
    EXPECT_EQ(FPoint(2, 4), math::LerpPoint(a, b, 0.5f));
}

TEST(MathArcBallTest, MapsTheWindowOntoTheBall)
{
    Core::ArcBall ball;
    ball.SetBounds(640, 480);
    struct Case
    {
        const char* name;
        IPoint mouse;
        Vector3 expected;
    };
    const float r = 0.70710677f;
    // A pixel maps to 1 - x / 319.5 and 1 - y / 239.5, so x = 0 gives +1 and x = 639 gives -1. The
    // top-left corner becomes (1,1), outside the unit circle, and is pulled back to length 1 with
    // z = 0. Inside the circle z is the square root of what the squares of x and y leave of 1. No
    // pixel hits the pole exactly, because the centre falls between two pixels.
    const Case cases[] = {
        {"top-left corner lies outside: on the rim", IPoint(0, 0), Vector3(r, r, 0)},
        {"centre is the pole", IPoint(319, 239) /* (w - 1) / 2 = 319.5 */,
         Vector3(1 - 319 / 319.5f, 1 - 239 / 239.5f,
                 std::sqrt(1 - (1 - 319 / 319.5f) * (1 - 319 / 319.5f) - (1 - 239 / 239.5f) * (1 - 239 / 239.5f)))},
        {"right edge mirrors to -1", IPoint(639, 239), Vector3(-1, 1 - 239 / 239.5f, 0)},
        {"left edge maps to +1", IPoint(0, 239), Vector3(1, 1 - 239 / 239.5f, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(c.expected, ball.MapToSphere(c.mouse), 1e-4f);
    }
    const Vector3 corner = ball.MapToSphere(IPoint(0, 0));
    // The corner is checked again more tightly than the table's 1e-4, with a z of exactly 0.
    EXPECT_FLOAT_EQ(r, corner.x);
    EXPECT_FLOAT_EQ(r, corner.y);
    EXPECT_EQ(0.0f, corner.z);
}

TEST(MathArcBallTest, DragGivesTheRotationRelativeToItsStart)
{
    Core::ArcBall ball;
    ball.SetBounds(640, 480);

    // Without a drag nothing moves.
    ball.Drag(IPoint(100, 100));
    EXPECT_TRUE(ball.GetRotation().IsEqual(Quaternion::IDENTITY, 0.0f));

    // A drag that ends where it began leaves the identity.
    ball.BeginDrag(IPoint(300, 200));
    // Tolerance 0 asks for the identity itself, so a click without movement cannot add a small
    // turn.
    ball.Drag(IPoint(300, 200));
    EXPECT_TRUE(ball.GetRotation().IsEqual(Quaternion::IDENTITY, 0.0f));

    // Dragging from the centre to the left: the rotation is (start x current, start . current).
    ball.BeginDrag(IPoint(319, 239));
    ball.Drag(IPoint(160, 239));
    const Vector3 s = ball.MapToSphere(IPoint(319, 239));
    const Vector3 c = ball.MapToSphere(IPoint(160, 239));
    Vector3 axis;
    s.Cross(axis, c);
    // Here w is the cosine of the whole angle between the two points, not of half of it, so the
    // ball turns twice as far: x = 160 maps to about 0.5, some 30 degrees from the pole, and the
    // rotation is about 60 degrees.
    ExpectQuaternionNear(Quaternion(axis.x, axis.y, axis.z, s.Dot(c)), ball.GetRotation());
    // Makes sure the drag really turned the ball, so the comparison above is not between two
    // near-identities.
    EXPECT_GT(std::fabs(ball.GetRotation().y), 0.1f);
    ball.EndDrag();
    EXPECT_FALSE(ball.IsDragging());
    // After EndDrag further movement is ignored, and the rotation reached so far stays in place.
    ball.Drag(IPoint(0, 0));
    ExpectQuaternionNear(Quaternion(axis.x, axis.y, axis.z, s.Dot(c)), ball.GetRotation());

    Matrix4 m;
    ball.GetMatrix(m);
    Matrix4 expected;
    ball.GetRotation().ToMatrix(expected);
    ExpectMatrixNear(expected, m, 0.0f);

    ball.ResetRotation();
    EXPECT_TRUE(ball.GetRotation().IsEqual(Quaternion::IDENTITY, 0.0f));
    // Reset keeps the mapping set by SetBounds, so no new SetBounds call is needed: the corner
    // still lands on the same rim point.
    ball.Reset();
    // The scale survives Reset.
    ExpectVectorNear(Vector3(0.70710677f, 0.70710677f, 0), ball.MapToSphere(IPoint(0, 0)));
}
