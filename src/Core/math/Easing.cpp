/*
 * Computes easing curves as stateless functions of progress and lists the one-argument ones by
 * keyword. Most names follow a pattern: i starts slowly, o ends slowly, io joins a slow start to a
 * slow end, and oi does the reverse, flattening in the middle. The two-part curves rescale t for
 * each half so that the pieces meet at or very near 0.5. The global ease is separate and builds
 * its curve from acceleration and deceleration shares.
 */
#include "Core/math/Easing.h"

#include "Core/math/MathUtils.h"

#include <cmath>

namespace Tween
{
namespace Easing
{

namespace
{
const float P = math::PI;
const float H = math::HALF_PI;

float Exp2(float x)
{
    return std::pow(2.0f, x);
}
} // namespace

float linear(float t)
{
    return t;
}

float iquad(float t)
{
    return t * t;
}

float oquad(float t)
{
    return -t * (t - 2.0f);
}

float ioquad(float t)
{
    const float a = 2.0f * t;
    if (a < 1.0f)
        return 0.5f * a * a;
    // The second half continues from 0.5: t = 0.75 gives u = 0.5 and a result of 0.875, mirroring
    // 0.125 at t = 0.25.
    const float u = a - 1.0f;
    return -0.5f * (u * (u - 2.0f) - 1.0f);
}

float oiquad(float t)
{
    if (t < 0.5f)
    {
        const float a = 2.0f * t;
        return 0.5f * (-a * (a - 2.0f));
    }
    const float u = 2.0f * t - 1.0f;
    return 0.5f * u * u + 0.5f;
}

float icubic(float t)
{
    return t * t * t;
}

float ocubic(float t)
{
    const float u = t - 1.0f;
    return u * u * u + 1.0f;
}

float iocubic(float t)
{
    const float a = 2.0f * t;
    if (a < 1.0f)
        return 0.5f * a * a * a;
    const float u = a - 2.0f;
    return 0.5f * (u * u * u + 2.0f);
}

float oicubic(float t)
{
    // u runs from -1 to 1 over the whole curve, and its cube is flat around 0, which makes the
    // slow middle.
    const float u = 2.0f * t - 1.0f;
    if (t < 0.5f)
        return 0.5f * (u * u * u + 1.0f);
    return 0.5f * u * u * u + 0.5f;
}

float iquart(float t)
{
    return t * t * t * t;
}

float oquart(float t)
{
    // An even power loses the sign of u, so the curve is negated here, unlike the cubic and
    // quintic: t = 0.5 gives 1 - 0.0625 = 0.9375.
    const float u = t - 1.0f;
    return -(u * u * u * u - 1.0f);
}

float ioquart(float t)
{
    const float a = 2.0f * t;
    if (a < 1.0f)
        return 0.5f * a * a * a * a;
    const float u = a - 2.0f;
    return -0.5f * (u * u * u * u - 2.0f);
}

float oiquart(float t)
{
    const float u = 2.0f * t - 1.0f;
    if (t < 0.5f)
        return -0.5f * (u * u * u * u - 1.0f);
    return 0.5f * u * u * u * u + 0.5f;
}

float iquint(float t)
{
    return t * t * t * t * t;
}

float oquint(float t)
{
    const float u = t - 1.0f;
    return u * u * u * u * u + 1.0f;
}

float ioquint(float t)
{
    const float a = 2.0f * t;
    if (a < 1.0f)
        return 0.5f * a * a * a * a * a;
    const float u = a - 2.0f;
    return 0.5f * (u * u * u * u * u + 2.0f);
}

float oiquint(float t)
{
    const float u = 2.0f * t - 1.0f;
    if (t < 0.5f)
        return 0.5f * (u * u * u * u * u + 1.0f);
    return 0.5f * u * u * u * u * u + 0.5f;
}

float isine(float t)
{
    // cos(H) is not exactly 0 in float; the end is pinned.
    if (t == 1.0f)
        return 1.0f;
    return 1.0f - std::cos(t * H);
}

float osine(float t)
{
    return std::sin(t * H);
}

float iosine(float t)
{
    return -0.5f * (std::cos(P * t) - 1.0f);
}

float oisine(float t)
{
    if (t < 0.5f)
        return 0.5f * std::sin(2.0f * t * H);
    return 0.5f * isine(2.0f * t - 1.0f) + 0.5f;
}

// The expo curves are shifted by 0.001 so that they meet 0 and 1 closely; the ends are pinned.
float iexpo(float t)
{
    // Without the pins t = 0 would give about -0.00002 and t = 1 would give 0.999.
    if (t == 0.0f || t == 1.0f)
        return t;
    return Exp2(10.0f * (t - 1.0f)) - 0.001f;
}

float oexpo(float t)
{
    // Only the end needs a pin: at t = 0 the power is exactly 1 and the result 0.
    if (t == 1.0f)
        return 1.0f;
    return 1.001f * (1.0f - Exp2(-10.0f * t));
}

float ioexpo(float t)
{
    if (t == 0.0f)
        return 0.0f;
    if (t == 1.0f)
        return 1.0f;
    const float a = 2.0f * t;
    if (a < 1.0f)
        return 0.5f * Exp2(10.0f * (a - 1.0f)) - 0.0005f;
    return 0.50025f * (2.0f - Exp2(-10.0f * (a - 1.0f)));
}

float oiexpo(float t)
{
    if (t < 0.5f)
        return 0.5f * oexpo(2.0f * t);
    return 0.5f * iexpo(2.0f * t - 1.0f) + 0.5f;
}

float icirc(float t)
{
    // The root needs t within -1..1; beyond that the result is NaN.
    return 1.0f - std::sqrt(1.0f - t * t);
}

float ocirc(float t)
{
    const float u = t - 1.0f;
    return std::sqrt(1.0f - u * u);
}

float iocirc(float t)
{
    const float a = 2.0f * t;
    if (a < 1.0f)
        return -0.5f * (std::sqrt(1.0f - a * a) - 1.0f);
    const float u = a - 2.0f;
    return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
}

float oicirc(float t)
{
    const float u = 2.0f * t - 1.0f;
    if (t < 0.5f)
        return 0.5f * std::sqrt(1.0f - u * u);
    return 0.5f - 0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
}

float ClampedRamp(float x)
{
    return math::Clamp(0.0f, 1.0f, 1.0f - 2.0f * x + 0.3f);
}

float icurve(float t)
{
    // k blends from a raised sine to a straight line: the sine alone up to t = 0.15, plain t from
    // 0.65. At t = 0.4, k is 0.5 and the result is the mean of 0.345 and 0.4, about 0.373.
    const float k = ClampedRamp(t);
    const float s = 0.5f * std::sin(P * t - H) + 0.5f;
    return s * k + t * (1.0f - k);
}

float ocurve(float t)
{
    // The mirrored blend: plain t up to 0.35, the sine alone from 0.85.
    const float k = ClampedRamp(1.0f - t);
    const float s = 0.5f * std::sin(P * t - H) + 0.5f;
    return s * k + t * (1.0f - k);
}

float scurve(float t)
{
    return 0.5f * (std::sin((P * t) * 2.0f - H) + 1.0f);
}

float ccurve(float t)
{
    return 0.5f * (std::cos((P * t) * 2.0f - H) + 1.0f);
}

float BounceOut(float t, float scale, float amplitude)
{
    const float k = 7.5625f;
    if (t == 1.0f)
        return scale;
    // The first parabola reaches scale at t = 0.3636, since 7.5625 * 0.3636 * 0.3636 is 1. Each
    // later piece is centred on its own low point and returns to scale at its borders; with scale
    // 1 and amplitude 0.5 the first dip goes down to 0.875.
    if (t < 0.36363637f)
        return scale * k * t * t;
    if (t < 0.72727275f)
    {
        const float g = t - 0.54545456f;
        return scale - amplitude * (1.0f - (k * g * g + 0.75f));
    }
    if (t < 0.90909094f)
    {
        const float g = t - 0.8181818f;
        return scale - amplitude * (1.0f - (k * g * g + 0.9375f));
    }
    const float g = t - 0.95454544f;
    return scale - amplitude * (1.0f - (k * g * g + 0.984375f));
}

float BounceInOut(float t, float amplitude)
{
    // The first half plays the bounce backwards and upside down, ending at 0.5 where the second
    // half starts.
    if (t < 0.5f)
        return 0.5f * (1.0f - BounceOut(1.0f - 2.0f * t, 1.0f, amplitude));
    if (t == 1.0f)
        return 1.0f;
    return 0.5f * BounceOut(2.0f * t - 1.0f, 1.0f, amplitude) + 0.5f;
}

float ElasticInOut(float t, float amplitude, float period)
{
    if (t == 0.0f)
        return 0.0f;
    const float d = 2.0f * t;
    if (d == 2.0f)
        return 1.0f;
    float a = amplitude;
    float s;
    // An amplitude below 1 is raised to 1, because asin(1 / a) has no value there. The shift s
    // makes a * sin(g) equal -1 at h = 0, so both halves meet at 0.5. The period must not be zero.
    if (a < 1.0f)
    {
        a = 1.0f;
        s = period / 4.0f;
    }
    else
    {
        s = std::asin(1.0f / a) * period / (2.0f * P);
    }
    const float h = d - 1.0f;
    const float g = (h - s) * 2.0f * P / period;
    if (d < 1.0f)
        return -0.5f * a * Exp2(10.0f * h) * std::sin(g);
    return 0.5f * a * Exp2(-10.0f * h) * std::sin(g) + 1.0f;
}

// The size is fixed by KEYWORD_COUNT: adding a curve means raising it too, and a count above the
// number of entries would leave null keywords and functions at the end.
const KeywordEntry KEYWORD_TABLE[KEYWORD_COUNT] = {
    {"linear", linear},   {"iquad", iquad},     {"oquad", oquad},     {"ioquad", ioquad},   {"oiquad", oiquad},
    {"icubic", icubic},   {"ocubic", ocubic},   {"iocubic", iocubic}, {"oicubic", oicubic}, {"iquart", iquart},
    {"oquart", oquart},   {"ioquart", ioquart}, {"oiquart", oiquart}, {"iquint", iquint},   {"oquint", oquint},
    {"ioquint", ioquint}, {"oiquint", oiquint}, {"isine", isine},     {"osine", osine},     {"iosine", iosine},
    {"oisine", oisine},   {"iexpo", iexpo},     {"oexpo", oexpo},     {"ioexpo", ioexpo},   {"oiexpo", oiexpo},
    {"icirc", icirc},     {"ocirc", ocirc},     {"iocirc", iocirc},   {"oicirc", oicirc},   {"icurve", icurve},
    {"ocurve", ocurve},   {"scurve", scurve},   {"ccurve", ccurve},
};

} // namespace Easing
} // namespace Tween

float ease(float t, float accel, float decel)
{
    float a = accel;
    float b = decel;
    const float s = a + b;
    if (s == 0.0f)
        return t;
    // Shares of 1.5 and 0.5 become 0.75 and 0.25, leaving no stretch of constant speed.
    if (s > 1.0f)
    {
        a = a / s;
        b = b / s;
    }
    // Half the top speed: the area under the speed profile is 1.
    const float g = 1.0f / (2.0f - a - b);
    // With shares 0.5 and 0.25, g is 0.8: the pieces meet at 0.4 for t = 0.5 and at 0.8 for t =
    // 0.75. If a is 0, no t from 0 up enters this branch, so it is not divided by.
    if (t < a)
        return g * t * t / a;
    // The inclusive bound matters when b is 0: t = 1 is answered here, before the division by b.
    if (t <= 1.0f - b)
        return g * (2.0f * t - a);
    const float u = 1.0f - t;
    return 1.0f - g * u * u / b;
}
