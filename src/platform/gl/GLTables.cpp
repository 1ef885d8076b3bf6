/*
 * Translates Direct3D 9 state, texture-stage, format and primitive values into their OpenGL
 * counterparts through constant tables. Each lookup is a linear scan that returns the first
 * matching row, so a value should appear only once per table. Tables of plain value pairs share
 * MapValue, which reports a miss as 0, while richer rows have their own Find function, which
 * reports a miss as nullptr. Nothing here calls OpenGL or changes state.
 */
#include "platform/gl/GLTables.h"

#include <GL/glext.h>

namespace Platform
{

const EnableStateEntry ENABLE_STATES[] = {
    {D3DRS_ZENABLE, GL_DEPTH_TEST},     {D3DRS_ALPHATESTENABLE, GL_ALPHA_TEST}, {D3DRS_ALPHABLENDENABLE, GL_BLEND},
    {D3DRS_FOGENABLE, GL_FOG},          {D3DRS_LIGHTING, GL_LIGHTING},          {D3DRS_NORMALIZENORMALS, GL_NORMALIZE},
};
// Derived from the array, so adding a row needs no second edit.
const size_t ENABLE_STATE_COUNT = sizeof(ENABLE_STATES) / sizeof(ENABLE_STATES[0]);

// The pointer refers to a row of the static table, so it stays valid for the whole run and must
// not be freed.
const EnableStateEntry* FindEnableState(RenderState9 state)
{
    for (const EnableStateEntry& e : ENABLE_STATES)
        if (e.state == state)
            return &e;
    return nullptr;
}

const ValueEntry BLEND_FACTORS[] = {
    {D3DBLEND_ZERO, GL_ZERO},
    {D3DBLEND_ONE, GL_ONE},
    {D3DBLEND_SRCCOLOR, GL_SRC_COLOR},
    {D3DBLEND_INVSRCCOLOR, GL_ONE_MINUS_SRC_COLOR},
    {D3DBLEND_SRCALPHA, GL_SRC_ALPHA},
    {D3DBLEND_INVSRCALPHA, GL_ONE_MINUS_SRC_ALPHA},
    {D3DBLEND_DESTALPHA, GL_DST_ALPHA},
    {D3DBLEND_INVDESTALPHA, GL_ONE_MINUS_DST_ALPHA},
    {D3DBLEND_DESTCOLOR, GL_DST_COLOR},
    {D3DBLEND_INVDESTCOLOR, GL_ONE_MINUS_DST_COLOR},
};
const size_t BLEND_FACTOR_COUNT = sizeof(BLEND_FACTORS) / sizeof(BLEND_FACTORS[0]);

// Operand order agrees on both sides: SUBTRACT is source minus destination, REVSUBTRACT
// destination minus source.
const ValueEntry BLEND_OPS[] = {
    {D3DBLENDOP_ADD, GL_FUNC_ADD}, {D3DBLENDOP_SUBTRACT, GL_FUNC_SUBTRACT},
    {D3DBLENDOP_REVSUBTRACT, GL_FUNC_REVERSE_SUBTRACT}, {D3DBLENDOP_MIN, GL_MIN},
    {D3DBLENDOP_MAX, GL_MAX},
};
const size_t BLEND_OP_COUNT = sizeof(BLEND_OPS) / sizeof(BLEND_OPS[0]);

const ValueEntry COMPARE_FUNCS[] = {
    {D3DCMP_NEVER, GL_NEVER},     {D3DCMP_LESS, GL_LESS},         {D3DCMP_EQUAL, GL_EQUAL},
    {D3DCMP_LESSEQUAL, GL_LEQUAL}, {D3DCMP_GREATER, GL_GREATER},   {D3DCMP_NOTEQUAL, GL_NOTEQUAL},
    {D3DCMP_GREATEREQUAL, GL_GEQUAL}, {D3DCMP_ALWAYS, GL_ALWAYS},
};
const size_t COMPARE_FUNC_COUNT = sizeof(COMPARE_FUNCS) / sizeof(COMPARE_FUNCS[0]);

// D3DFOG_NONE has no row, so looking it up gives 0.
const ValueEntry FOG_MODES[] = {{D3DFOG_EXP, GL_EXP}, {D3DFOG_EXP2, GL_EXP2}, {D3DFOG_LINEAR, GL_LINEAR}};
const size_t FOG_MODE_COUNT = sizeof(FOG_MODES) / sizeof(FOG_MODES[0]);

// D3D's "current" is the previous stage's result, the diffuse colour at stage 0: GL_PREVIOUS.
const ValueEntry STAGE_ARGS[] = {
    {D3DTA_DIFFUSE, GL_PRIMARY_COLOR},
    {D3DTA_CURRENT, GL_PREVIOUS},
    {D3DTA_TEXTURE, GL_TEXTURE},
    {D3DTA_TFACTOR, GL_CONSTANT},
};
const size_t STAGE_ARG_COUNT = sizeof(STAGE_ARGS) / sizeof(STAGE_ARGS[0]);

// The count must match the table passed, since it is the only bound on the scan. A result of 0 is
// ambiguous for BLEND_FACTORS: GL_ZERO is itself 0, so D3DBLEND_ZERO and an unlisted factor look
// alike.
GLenum MapValue(const ValueEntry* table, size_t count, uint32_t d3d)
{
    // The whole value must match: D3DTA_TEXTURE combined with a modifier bit such as
    // D3DTA_COMPLEMENT finds no row in STAGE_ARGS.
    for (size_t i = 0; i < count; ++i)
        if (table[i].d3d == d3d)
            return table[i].gl;
    return 0;
}

// BLEND*ALPHA: arg1 x a + arg2 x (1 - a), which is GL_INTERPOLATE with arg1, arg2, a.
const StageOpEntry STAGE_OPS[] = {
    {D3DTOP_SELECTARG1, GL_REPLACE, 1.0f, 1, 0, 0},
    {D3DTOP_SELECTARG2, GL_REPLACE, 1.0f, 2, 0, 0},
    {D3DTOP_MODULATE, GL_MODULATE, 1.0f, 1, 2, 0},
    {D3DTOP_MODULATE2X, GL_MODULATE, 2.0f, 1, 2, 0},
    {D3DTOP_MODULATE4X, GL_MODULATE, 4.0f, 1, 2, 0},
    {D3DTOP_ADD, GL_ADD, 1.0f, 1, 2, 0},
    {D3DTOP_ADDSIGNED, GL_ADD_SIGNED, 1.0f, 1, 2, 0},
    {D3DTOP_SUBTRACT, GL_SUBTRACT, 1.0f, 1, 2, 0},
    {D3DTOP_BLENDDIFFUSEALPHA, GL_INTERPOLATE, 1.0f, 1, 2, GL_PRIMARY_COLOR},
    {D3DTOP_BLENDTEXTUREALPHA, GL_INTERPOLATE, 1.0f, 1, 2, GL_TEXTURE},
    {D3DTOP_BLENDFACTORALPHA, GL_INTERPOLATE, 1.0f, 1, 2, GL_CONSTANT},
};
const size_t STAGE_OP_COUNT = sizeof(STAGE_OPS) / sizeof(STAGE_OPS[0]);

// A row holds the combine mode, a result scale and the D3D argument number feeding each GL
// operand, 0 meaning unused. SELECTARG2 is thus GL_REPLACE with argument 2 as its first operand,
// and MODULATE4X is GL_MODULATE scaled by 4. The last column is the source of the interpolation
// weight.
const StageOpEntry* FindStageOp(uint32_t op)
{
    for (const StageOpEntry& e : STAGE_OPS)
        if (e.op == op)
            return &e;
    return nullptr;
}

// Memory layouts are D3D's little-endian ones: A8R8G8B8 is B, G, R, A in memory.
const FormatEntry FORMATS[] = {
    {D3DFMT_A8R8G8B8, GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0},
    {D3DFMT_X8R8G8B8, GL_RGB8, GL_BGRA, GL_UNSIGNED_BYTE, 4, 0},
    {D3DFMT_A8B8G8R8, GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, 4, 0},
    {D3DFMT_R5G6B5, GL_RGB5, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 0},
    {D3DFMT_X1R5G5B5, GL_RGB5, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0},
    {D3DFMT_A1R5G5B5, GL_RGB5_A1, GL_BGRA, GL_UNSIGNED_SHORT_1_5_5_5_REV, 2, 0},
    {D3DFMT_A4R4G4B4, GL_RGBA4, GL_BGRA, GL_UNSIGNED_SHORT_4_4_4_4_REV, 2, 0},
    {D3DFMT_A8, GL_ALPHA8, GL_ALPHA, GL_UNSIGNED_BYTE, 1, 0},
    {D3DFMT_L8, GL_LUMINANCE8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, 0},
    {D3DFMT_A8L8, GL_LUMINANCE8_ALPHA8, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2, 0},
    {D3DFMT_DXT1, GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0, 0, 8},
    {D3DFMT_DXT3, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, 0, 16},
    {D3DFMT_DXT5, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, 0, 16},
};
const size_t FORMAT_COUNT = sizeof(FORMATS) / sizeof(FORMATS[0]);

// The last two columns are bytes per pixel and bytes per 4x4 block; one of them is always 0. A
// 64x64 DXT1 image is 16 x 16 blocks of 8 bytes, or 2048 bytes. Compressed rows have 0 for pixel
// format and type because compressed uploads take only the internal format. The _REV types put the
// first component in the lowest bits, so GL_BGRA matches A1R5G5B5 with alpha on top.
const FormatEntry* FindFormat(Format9 format)
{
    for (const FormatEntry& e : FORMATS)
        if (e.format == format)
            return &e;
    return nullptr;
}

// Vertex count is primitives times the third column plus the fourth: 10 triangles need 10 x 3 + 0
// = 30 vertices as a list, but 10 x 1 + 2 = 12 as a strip or fan.
const PrimitiveEntry PRIMITIVES[] = {
    {D3DPT_POINTLIST, GL_POINTS, 1, 0},         {D3DPT_LINELIST, GL_LINES, 2, 0},
    {D3DPT_LINESTRIP, GL_LINE_STRIP, 1, 1},     {D3DPT_TRIANGLELIST, GL_TRIANGLES, 3, 0},
    {D3DPT_TRIANGLESTRIP, GL_TRIANGLE_STRIP, 1, 2}, {D3DPT_TRIANGLEFAN, GL_TRIANGLE_FAN, 1, 2},
};
const size_t PRIMITIVE_COUNT = sizeof(PRIMITIVES) / sizeof(PRIMITIVES[0]);

// Test for nullptr rather than the GL mode, as GL_POINTS is 0 and a valid result.
const PrimitiveEntry* FindPrimitive(PrimitiveType9 type)
{
    for (const PrimitiveEntry& e : PRIMITIVES)
        if (e.type == type)
            return &e;
    return nullptr;
}

} // namespace Platform
