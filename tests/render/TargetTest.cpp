#include "render/Target.h"

#include "RenderDeviceTestFixture.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using TestSupport::NearRgb;

namespace
{

class TargetTest : public TestSupport::RenderDeviceTest
{
protected:
    // Makes the device report that textures must have power-of-two sizes, as older cards do.
    void RequirePow2Textures()
    {
        Platform::D3DCAPS9 caps;
        _device->GetDevice9()->GetDeviceCaps(&caps);
        caps.TextureCaps |= Platform::D3DPTEXTURECAPS_POW2;
        caps.TextureCaps &= ~uint32_t(Platform::D3DPTEXTURECAPS_NONPOW2CONDITIONAL);
        _device->GetDevice9()->OverrideCaps(caps);
        TestSupport::LogCapture log;
        _device->ApplyDeviceDefaults();
        EXPECT_TRUE(log.Contains("Textures pow2: true conditional non-pow2: false"));
        ASSERT_TRUE(_device->NeedsPow2Textures());
    }
};

TEST_F(TargetTest, PowerOfTwoDeviceScalesUvToTheUsedPart)
{
    struct Case
    {
        const char* name;
        bool pow2;
        int width, height;
        int textureWidth, textureHeight;
        FRect uv;
    } cases[] = {
        {"300 x 200 on a power-of-two device", true, 300, 200, 512, 256, FRect(0, 0.5859375f, 0, 0.78125f)},
        {"256 x 256 on a power-of-two device", true, 256, 256, 256, 256, FRect(0, 1, 0, 1)},
        {"300 x 200 on any other device", false, 300, 200, 300, 200, FRect(0, 1, 0, 1)},
    };
    EXPECT_FALSE(_device->NeedsPow2Textures());
    for (bool pow2 : {false, true})
    {
        if (pow2)
            RequirePow2Textures();
        for (const Case& c : cases)
        {
            if (c.pow2 != pow2)
                continue;
            SCOPED_TRACE(c.name);
            Render::Target* target = _device->CreateRenderTarget(c.width, c.height, true, false, false, 0);
            EXPECT_EQ(c.textureWidth, target->textureWidth);
            EXPECT_EQ(c.textureHeight, target->textureHeight);
            EXPECT_EQ(c.textureWidth, target->surfaceWidth);
            EXPECT_EQ(c.textureHeight, target->surfaceHeight);
            ASSERT_NE(nullptr, target->texture);
            EXPECT_EQ(uint32_t(c.textureWidth), target->texture->GetWidth());
            EXPECT_EQ(uint32_t(c.textureHeight), target->texture->GetHeight());
            FRect uv(0, 1, 0, 1);
            target->ScaleTexCoords(uv);
            EXPECT_FLOAT_EQ(c.uv.xStart, uv.xStart);
            EXPECT_FLOAT_EQ(c.uv.xEnd, uv.xEnd);
            EXPECT_FLOAT_EQ(c.uv.yStart, uv.yStart);
            EXPECT_FLOAT_EQ(c.uv.yEnd, uv.yEnd);
            _device->DeleteRenderTarget(target);
        }
    }
}

// Drawn at a sixth of its size, a 300 x 200 target in a 512 x 256 texture shows just what was drawn
// into it: its bottom-left red, bottom-right green and top half yellow, none of the blue it was
// cleared to beyond the used part.
TEST_F(TargetTest, PowerOfTwoTargetIsDrawnWithoutItsPadding)
{
    RequirePow2Textures();
    Render::Target* target = _device->CreateRenderTarget(300, 200, true, false, false, 0);
    ASSERT_NE(nullptr, target->texture);
    BeginFrame2D();
    _device->BeginRenderTo(target, Color(0, 0, 255, 255));
    _device->UnbindTextures(false);
    FillRect(0, 0, 150, 100, 0xFFFF0000);
    FillRect(150, 0, 300, 100, 0xFF00FF00);
    FillRect(0, 100, 300, 200, 0xFFFFFF00);
    _device->EndRenderTo();
    _device->PushMatrix();
    _device->Scale(0.16f, 0.16f, 1.0f); // 48 x 32 pixels
    target->Draw(IPoint(0, 0));
    _device->PopMatrix();
    EndFrame2D();
    struct Probe
    {
        int x, y;
        uint32_t expected;
    } probes[] = {
        {2, 2, 0xFFFF0000},   {12, 8, 0xFFFF0000},  {36, 8, 0xFF00FF00},  {46, 2, 0xFF00FF00},
        {24, 24, 0xFFFFFF00}, {2, 30, 0xFFFFFF00}, {46, 30, 0xFFFFFF00}, {47, 31, 0xFFFFFF00},
    };
    for (const Probe& p : probes)
    {
        const uint32_t got = PixelUp(p.x, p.y);
        EXPECT_TRUE(NearRgb(p.expected, got, 4)) << "at " << p.x << ", " << p.y << ": " << std::hex << got;
    }
    _device->DeleteRenderTarget(target);
}

} // namespace

namespace
{

// A 3D projection set inside a target (the tank's scene, a fish picture) maps onto the same used
// part of the target as the 2D space, and upright like it: a quad over the upper-left quarter of
// clip space shows at the upper left of the drawn target, beside a 2D rectangle in its lower right,
// with nothing in the texture's padding, on a device with power-of-two textures and on one without.
TEST_F(TargetTest, ProjectionInsideTargetLandsOnTheRowsOfThe2DSpace)
{
    for (bool pow2 : {false, true})
    {
        SCOPED_TRACE(pow2 ? "power-of-two textures" : "any texture size");
        if (pow2)
            RequirePow2Textures();
        Render::Target* target = _device->CreateRenderTarget(40, 30, true, false, false, 0);
        ASSERT_NE(nullptr, target->texture);
        BeginFrame2D();
        _device->BeginRenderTo(target, Color(0, 0, 255, 255));
        _device->UnbindTextures(false);
        _device->SetMatrixMode(2);
        _device->PushMatrix();
        _device->SetMatrix(math::Matrix4());
        _device->SetMatrixMode(1);
        _device->DrawQuad(math::Vector3(-1, 0, 0.5f), math::Vector3(0, 0, 0.5f), math::Vector3(-1, 1, 0.5f),
                          math::Vector3(0, 1, 0.5f), 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0, 1, 0, 1);
        _device->SetMatrixMode(2);
        _device->PopMatrix();
        _device->SetMatrixMode(1);
        FillRect(20, 0, 40, 15, 0xFF00FF00);
        _device->EndRenderTo();
        target->Draw(IPoint(0, 0));
        EndFrame2D();
        struct Probe
        {
            int x, y;
            uint32_t expected;
        } probes[] = {
            {1, 16, 0xFFFF0000},  {18, 28, 0xFFFF0000}, {10, 22, 0xFFFF0000}, {21, 1, 0xFF00FF00},
            {38, 13, 0xFF00FF00}, {30, 8, 0xFF00FF00},  {5, 5, 0xFF0000FF},   {30, 25, 0xFF0000FF},
        };
        for (const Probe& p : probes)
        {
            const uint32_t got = PixelUp(p.x, p.y);
            EXPECT_TRUE(NearRgb(p.expected, got, 4)) << "at " << p.x << ", " << p.y << ": " << std::hex << got;
        }
        _device->DeleteRenderTarget(target);
    }
}

} // namespace
