#pragma once

// Easing curves: plain functions of the progress t (normally 0..1) returning the eased progress,
// computed in single precision. The keyword table lists them in the order it is built.
namespace Tween
{
namespace Easing
{

typedef float (*Function)(float t);

float linear(float t);
float iquad(float t);
float oquad(float t);
float ioquad(float t);
float oiquad(float t);
float icubic(float t);
float ocubic(float t);
float iocubic(float t);
float oicubic(float t);
float iquart(float t);
float oquart(float t);
float ioquart(float t);
float oiquart(float t);
float iquint(float t);
float oquint(float t);
float ioquint(float t);
float oiquint(float t);
float isine(float t);
float osine(float t);
float iosine(float t);
float oisine(float t);
float iexpo(float t);
float oexpo(float t);
float ioexpo(float t);
float oiexpo(float t);
float icirc(float t);
float ocirc(float t);
float iocirc(float t);
float oicirc(float t);
float icurve(float t);
float ocurve(float t);
// A full raised-cosine bump: 0 at t = 0, 1 at 0.5, back to 0 at 1.
float scurve(float t);
// 0.5 at t = 0, 1 at 0.25, 0.5 at 0.5, 0 at 0.75, 0.5 at 1.
float ccurve(float t);

// 1 up to x = 0.15, falling linearly to 0 at x = 0.65.
float ClampedRamp(float x);

// The first arc rises to the full height scale; the amplitude scales only the depth of the rebounds.
float BounceOut(float t, float scale, float amplitude);
float BounceInOut(float t, float amplitude);
float ElasticInOut(float t, float amplitude, float period);

struct KeywordEntry
{
    const char* keyword;
    Function function;
};

const int KEYWORD_COUNT = 33;
// "linear", the quad, cubic, quart, quint, sine, expo and circ quartets, then the four curves.
extern const KeywordEntry KEYWORD_TABLE[KEYWORD_COUNT];

} // namespace Easing
} // namespace Tween

// Constant acceleration over the share accel of the time, constant speed, then constant
// deceleration over the share decel; shares summing over 1 are scaled down to fit.
float ease(float t, float accel, float decel);
