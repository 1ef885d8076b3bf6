/*
 * Checks the tables that turn D3D9 values into GL ones, from two sides. The plain tests call the
 * lookups directly and compare GL constants, needing neither a window nor a context. The last test
 * goes through a live device, switching states and asking GL what it has enabled, so it is skipped
 * where no video or window can be had.
 */
#include "platform/gl/GLTables.h"

#include "GLTestContext.h"

#include <GL/glext.h>

using namespace Platform;

namespace
{

TEST(GLTablesTest, BlendFactorsAndOps)
{
    struct Case
    {
        uint32_t d3d;
        GLenum gl;
    } factors[] = {{D3DBLEND_ZERO, GL_ZERO},
                   {D3DBLEND_ONE, GL_ONE},
                   {D3DBLEND_SRCALPHA, GL_SRC_ALPHA},
                   {D3DBLEND_INVSRCALPHA, GL_ONE_MINUS_SRC_ALPHA},
                   {D3DBLEND_INVDESTALPHA, GL_ONE_MINUS_DST_ALPHA},
                   {D3DBLEND_DESTCOLOR, GL_DST_COLOR},
                   {D3DBLEND_INVSRCCOLOR, GL_ONE_MINUS_SRC_COLOR}};
    for (const Case& c : factors)
    {
        SCOPED_TRACE(c.d3d);
        EXPECT_EQ(c.gl, MapValue(BLEND_FACTORS, BLEND_FACTOR_COUNT, c.d3d));
    }
    EXPECT_EQ(GLenum(GL_FUNC_ADD), MapValue(BLEND_OPS, BLEND_OP_COUNT, D3DBLENDOP_ADD));
    EXPECT_EQ(GLenum(GL_FUNC_REVERSE_SUBTRACT), MapValue(BLEND_OPS, BLEND_OP_COUNT, D3DBLENDOP_REVSUBTRACT));
    EXPECT_EQ(GLenum(GL_GEQUAL), MapValue(COMPARE_FUNCS, COMPARE_FUNC_COUNT, D3DCMP_GREATEREQUAL));
    EXPECT_EQ(GLenum(GL_LEQUAL), MapValue(COMPARE_FUNCS, COMPARE_FUNC_COUNT, D3DCMP_LESSEQUAL));
    // 99 has no row, and a value without one comes back as 0. No GL blend equation is 0, so a miss
    // can be told from a hit.
    EXPECT_EQ(0u, MapValue(BLEND_OPS, BLEND_OP_COUNT, 99));
}

TEST(GLTablesTest, StageOperationsBecomeCombineModes)
{
    struct Case
    {
        uint32_t op;
        GLenum combine;
        // What weights the blend under GL_INTERPOLATE; 0 for the modes that use no weight.
        GLenum interpolator;
    } cases[] = {{D3DTOP_SELECTARG1, GL_REPLACE, 0},
                 {D3DTOP_MODULATE, GL_MODULATE, 0},
                 {D3DTOP_ADD, GL_ADD, 0},
                 {D3DTOP_SUBTRACT, GL_SUBTRACT, 0},
                 {D3DTOP_BLENDDIFFUSEALPHA, GL_INTERPOLATE, GL_PRIMARY_COLOR},
                 {D3DTOP_BLENDTEXTUREALPHA, GL_INTERPOLATE, GL_TEXTURE}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.op);
        const StageOpEntry* e = FindStageOp(c.op);
        // Stops here on a missing row, since the next lines read through the pointer.
        ASSERT_NE(nullptr, e);
        EXPECT_EQ(c.combine, e->combine);
        EXPECT_EQ(c.interpolator, e->interpolator);
    }
    EXPECT_EQ(nullptr, FindStageOp(D3DTOP_DISABLE));
    EXPECT_EQ(GLenum(GL_PREVIOUS), MapValue(STAGE_ARGS, STAGE_ARG_COUNT, D3DTA_CURRENT));
    EXPECT_EQ(GLenum(GL_CONSTANT), MapValue(STAGE_ARGS, STAGE_ARG_COUNT, D3DTA_TFACTOR));
}

TEST(GLTablesTest, FormatsAndPrimitives)
{
    const FormatEntry* argb = FindFormat(D3DFMT_A8R8G8B8);
    ASSERT_NE(nullptr, argb);
    EXPECT_EQ(GLenum(GL_BGRA), argb->format_);
    EXPECT_EQ(4, argb->bytesPerPixel);
    EXPECT_EQ(GLenum(GL_UNSIGNED_SHORT_4_4_4_4_REV), FindFormat(D3DFMT_A4R4G4B4)->type);
    EXPECT_EQ(GLenum(GL_UNSIGNED_SHORT_5_6_5), FindFormat(D3DFMT_R5G6B5)->type);
    // DXT formats are sized by the 4 x 4 block, not by the pixel: 8 bytes for DXT1, 16 for DXT5.
    EXPECT_EQ(8, FindFormat(D3DFMT_DXT1)->blockBytes);
    EXPECT_EQ(16, FindFormat(D3DFMT_DXT5)->blockBytes);
    EXPECT_EQ(nullptr, FindFormat(D3DFMT_D16));
    struct Case
    {
        PrimitiveType9 type;
        uint32_t primitives, vertices;
    } cases[] = {{D3DPT_POINTLIST, 5, 5},     {D3DPT_LINELIST, 2, 4},     {D3DPT_LINESTRIP, 1, 2},
                 {D3DPT_TRIANGLELIST, 2, 6}, {D3DPT_TRIANGLESTRIP, 2, 4}, {D3DPT_TRIANGLEFAN, 3, 5}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const PrimitiveEntry* p = FindPrimitive(c.type);
        ASSERT_NE(nullptr, p);
        // Two triangles in a strip share an edge and take 1 * 2 + 2 = 4 vertices; in a list they
        // take 3 * 2 + 0 = 6.
        EXPECT_EQ(c.vertices, p->perPrimitive * c.primitives + p->extra);
    }
}

// Every plain on/off render state reaches its GL capability.
class GLEnableStatesTest : public TestSupport::GLDeviceTest
{
};

TEST_F(GLEnableStatesTest, EachStateSwitchesItsCapability)
{
    for (size_t i = 0; i < ENABLE_STATE_COUNT; ++i)
    {
        const EnableStateEntry& e = ENABLE_STATES[i];
        SCOPED_TRACE(e.state);
        // GL is asked straight after the call with no draw between, so the device has to pass
        // these states on at once. Going on and then off checks both directions, whatever the
        // state began as.
        _device->SetRenderState(e.state, 1);
        EXPECT_TRUE(glIsEnabled(e.capability));
        _device->SetRenderState(e.state, 0);
        EXPECT_FALSE(glIsEnabled(e.capability));
        EXPECT_EQ(0u, _device->GetRenderState(e.state));
    }
}

} // namespace
