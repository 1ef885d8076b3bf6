/*
 * Draws a lit quad through the fixed-function pipeline and compares a pixel in its middle with a
 * colour worked out by hand. Each case sets the light and the ambient, clears, draws and reads
 * back. Lighting itself is not switched on here, so the device must start with it on.
 */
#include "platform/gl/Device9.h"

#include "GLTestContext.h"

using namespace Platform;

namespace
{

class Lighting9Test : public TestSupport::GLDeviceTest
{
protected:
    void DrawLitQuad()
    {
        struct V
        {
            float x, y, z, nx, ny, nz;
        } v[4] = {{0, 0, 0, 0, 0, -1}, {16, 0, 0, 0, 0, -1}, {0, 16, 0, 0, 0, -1}, {16, 16, 0, 0, 0, -1}};
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
    }
};

TEST_F(Lighting9Test, DirectionalLightShadesByTheAngle)
{
    // Only the colour target is cleared below, so depth testing stays off.
    _device->SetRenderState(D3DRS_ZENABLE, 0);
    _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    SetPixelProjection();
    D3DMATERIAL9 material;
    material.Diffuse = {1, 1, 1, 1};
    material.Ambient = {1, 1, 1, 1};
    _device->SetMaterial(material);
    struct Case
    {
        const char* name;
        D3DVECTOR9 direction;
        uint32_t ambient;
        // Light colour times the cosine between the reversed direction and the normal (0, 0, -1),
        // not below 0, plus ambient. At 60 degrees the cosine is 0.5: red 1.0 gives 0x80, green
        // 0.5 gives 0x40.
        uint32_t expected;
    } cases[] = {
        {"head on", {0, 0, 1}, 0, 0xFFFF8040},
        {"at 60 degrees", {0, 0.8660254f, 0.5f}, 0, 0xFF804020},
        {"from behind", {0, 0, -1}, 0, 0xFF000000},
        {"from behind with ambient", {0, 0, -1}, 0xFF202020, 0xFF202020},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        D3DLIGHT9 light;
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {1.0f, 0.5f, 0.25f, 1.0f};
        light.Direction = c.direction;
        _device->SetLight(0, light);
        _device->LightEnable(0, true);
        _device->SetRenderState(D3DRS_AMBIENT, c.ambient);
        _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        DrawLitQuad();
        EXPECT_TRUE(TestSupport::NearColor(c.expected, Pixel(8, 8), 3)) << std::hex << Pixel(8, 8);
    }
    // The last case's ambient is still set, so the unlit quad shows just that.
    _device->LightEnable(0, false);
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawLitQuad();
    EXPECT_TRUE(TestSupport::NearColor(0xFF202020, Pixel(8, 8), 3)) << std::hex << Pixel(8, 8);
}

} // namespace
