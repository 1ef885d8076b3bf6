#pragma once

#include "platform/gl/Device9.h"

#include <GL/gl.h>

#include <cstddef>

// The D3D -> GL mapping tables of the device, one per kind of value. Unknown values give null
// (or 0), and the caller leaves the GL state as it is.
namespace Platform
{

// Render states that are a plain glEnable / glDisable.
struct EnableStateEntry
{
    RenderState9 state;
    GLenum capability;
};
extern const EnableStateEntry ENABLE_STATES[];
extern const size_t ENABLE_STATE_COUNT;
const EnableStateEntry* FindEnableState(RenderState9 state);

struct ValueEntry
{
    uint32_t d3d;
    GLenum gl;
};
extern const ValueEntry BLEND_FACTORS[];
extern const size_t BLEND_FACTOR_COUNT;
extern const ValueEntry BLEND_OPS[];
extern const size_t BLEND_OP_COUNT;
extern const ValueEntry COMPARE_FUNCS[];
extern const size_t COMPARE_FUNC_COUNT;
extern const ValueEntry FOG_MODES[];
extern const size_t FOG_MODE_COUNT;
extern const ValueEntry STAGE_ARGS[];
extern const size_t STAGE_ARG_COUNT;
GLenum MapValue(const ValueEntry* table, size_t count, uint32_t d3d);

// A texture stage operation as a GL_COMBINE environment: mode, scale, and how the D3D arguments
// feed sources 0..2 (1 = ARG1, 2 = ARG2, other: a fixed source with alpha operand).
struct StageOpEntry
{
    uint32_t op;
    GLenum combine;
    float scale;
    int source0; // which D3D argument: 1 or 2
    int source1; // 0 = unused
    GLenum interpolator; // GL_INTERPOLATE's third source (alpha), else 0
};
extern const StageOpEntry STAGE_OPS[];
extern const size_t STAGE_OP_COUNT;
const StageOpEntry* FindStageOp(uint32_t op);

struct FormatEntry
{
    Format9 format;
    GLenum internalFormat;
    GLenum format_;
    GLenum type;
    int bytesPerPixel; // 0 for block-compressed formats
    int blockBytes;    // bytes per 4 x 4 block for compressed formats
};
extern const FormatEntry FORMATS[];
extern const size_t FORMAT_COUNT;
const FormatEntry* FindFormat(Format9 format);

struct PrimitiveEntry
{
    PrimitiveType9 type;
    GLenum mode;
    uint32_t perPrimitive; // vertices = perPrimitive x count + extra
    uint32_t extra;
};
extern const PrimitiveEntry PRIMITIVES[];
extern const size_t PRIMITIVE_COUNT;
const PrimitiveEntry* FindPrimitive(PrimitiveType9 type);

} // namespace Platform
