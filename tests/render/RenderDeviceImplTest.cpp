/*
 * Draws small shapes through the render device and checks the pixels and the state that result. A
 * drawing test goes from BeginFrame2D through fills or draws to EndFrame2D and reads single pixels
 * with PixelUp, which counts rows from the bottom. Blend mode, alpha test, colour and current
 * texture are state of the device that lasts from one draw to the next, so the order of the calls
 * matters and the loops put back what they change. The tests for error names and letterboxing call
 * static or free functions and use no device.
 */
#include "render/RenderDeviceImpl.h"

#include "RenderDeviceTestFixture.h"
#include "platform/gl/Device9.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include "support/LogCapture.h"

using Render::RenderDeviceImpl;
using TestSupport::NearRgb;

namespace
{

// Adds nothing to the shared fixture; it gives these tests their suite name.
class RenderDeviceImplTest : public TestSupport::RenderDeviceTest
{
};

TEST_F(RenderDeviceImplTest, FrameWithAQuadLightsTheBottomLeftPixels)
{
    BeginFrame2D();
    _device->UnbindTextures(false);
    FillRect(0, 0, 10, 10, 0xFFFFFFFF);
    std::vector<uint32_t> before = _device->GetDevice9()->ReadBackBuffer();
    EndFrame2D();
    EXPECT_EQ(0xFFFFFFFFu, PixelUp(0, 0));
    // The quad from 0 to 10 fills pixels 0 to 9. Pixel 10 stays black on both axes, so
    // neighbouring quads would not overlap.
    EXPECT_EQ(0xFFFFFFFFu, PixelUp(9, 9));
    EXPECT_EQ(0xFF000000u, PixelUp(10, 0));
    EXPECT_EQ(0xFF000000u, PixelUp(0, 10));
    EXPECT_EQ(0xFF000000u, PixelUp(WIDTH - 1, HEIGHT - 1));
    EXPECT_EQ(1, _device->GetMatrixMode());
    // The frame must leave both matrix stacks as empty as it found them.
    EXPECT_EQ(0, _device->GetMatrixStackDepth(1));
    EXPECT_EQ(0, _device->GetMatrixStackDepth(2));
}

// A buffer kept past its device (a shared mesh, a static) loses the device objects with it and
// draws on the next device of the process, uploaded afresh.
TEST_F(RenderDeviceImplTest, AnIndexedBufferOutlivingItsDeviceDrawsOnTheNextDevice)
{
    // Lives in the test body, so it survives the change of device below.
    Render::VertexBufferIndexed quad;
    quad.ResizeQuads(1);
    quad.SetQuadColor(0, math::Vector3(0, 0, 0), math::Vector3(10, 0, 0), math::Vector3(0, 10, 0),
                      math::Vector3(10, 10, 0), Color(255, 0, 0, 255), 0, 1, 0, 1);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        if (round == 1)
        {
            // Run by hand to replace the device in mid-test. The calls stay paired, since gtest's
            // own TearDown follows this SetUp.
            TearDown();
            SetUp();
            // The buffer must have dropped its old device objects before UploadAll runs again, or
            // it would draw with pointers from a device that is gone.
            ASSERT_EQ(quad.deviceBuffer, nullptr);
            ASSERT_EQ(quad.deviceIndexBuffer, nullptr);
            ASSERT_EQ(quad.deviceOwner, nullptr);
        }
        BeginFrame2D();
        _device->UnbindTextures(false);
        quad.UploadAll();
        quad.DrawWithColor();
        EndFrame2D();
        // The upload records which device the objects belong to.
        EXPECT_EQ(quad.deviceOwner, _device.get());
        EXPECT_NE(quad.deviceIndexBuffer, nullptr);
        EXPECT_TRUE(NearRgb(PixelUp(5, 5), 0xFFFF0000u, 8)) << std::hex << PixelUp(5, 5);
    }
}

TEST_F(RenderDeviceImplTest, BlendModesGiveTheirPixels)
{
    // Destination grey 128, source (255, 64, 0) at alpha 128.
    struct Case
    {
        const char* name;
        std::vector<int> modes;
        // Alpha 128 weighs about one half. Mode 0 gives red 255 / 2 + 128 / 2 = 192 (C0); mode 2
        // gives green 64 / 2 + 128 = 160 (A0), with red capped at 255. Mode 5 subtracts the
        // unweighted source, 128 - 64 = 64 (40). After 5, mode 2 brings its own weights but goes
        // on subtracting: 128 - 64 / 2 = 96 (60).
        uint32_t expected;
    } cases[] = {
        {"0 alpha", {0}, 0xC06040},
        {"1 multiply", {1}, 0x802000},
        {"2 additive", {2}, 0xFFA080},
        {"3 replace", {3}, 0xFF4000},
        {"4 darken", {4}, 0x006080},
        {"5 reverse subtract", {5}, 0x004080},
        {"5 then 2 keeps reverse subtract", {5, 2}, 0x006080},
        {"5 then 0 adds again", {5, 0}, 0xC06040},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BeginFrame2D();
        _device->UnbindTextures(false);
        // Modes can inherit the subtraction of the mode before them, as the 5 then 2 case shows.
        // Ending on mode 0, which adds again, gives the grey square and each case the same start.
        _device->SetBlendMode(3);
        _device->SetBlendMode(0);
        FillRect(0, 0, 8, 8, 0xFF808080);
        for (int mode : c.modes)
            _device->SetBlendMode(mode);
        // The device reports the last mode asked for, even where part of the earlier one is still
        // in effect.
        EXPECT_EQ(c.modes.back(), _device->GetBlendMode());
        FillRect(0, 0, 8, 8, 0x80FF4000);
        EndFrame2D();
        // The tolerance of 2 takes up rounding in the blend.
        EXPECT_TRUE(NearRgb(c.expected, PixelUp(4, 4), 2)) << std::hex << PixelUp(4, 4);
        _device->SetBlendMode(0);
    }
}

TEST_F(RenderDeviceImplTest, AlphaTestStartsOnWithReferenceOne)
{
    EXPECT_EQ(1, _device->GetAlphaTest());
    BeginFrame2D();
    _device->UnbindTextures(false);
    // Mode 3 ignores alpha when it writes, so a white pixel would show if the quad got through.
    // Black therefore proves that the alpha test threw it out.
    _device->SetBlendMode(3);
    FillRect(0, 0, 8, 8, 0x00FFFFFF);
    EXPECT_EQ(0xFF000000u, PixelUp(4, 4));
    _device->SetAlphaTest(0);
    EXPECT_EQ(0, _device->GetAlphaTest());
    // The same quad with the test off must appear, which shows that nothing else was holding it
    // back.
    FillRect(0, 0, 8, 8, 0x00FFFFFF);
    EXPECT_TRUE(NearRgb(0xFFFFFF, PixelUp(4, 4), 0));
    _device->SetAlphaTest(1);
    EndFrame2D();
}

TEST_F(RenderDeviceImplTest, TriangleAtAlphaZeroDrawsNothingWhileLineDraws)
{
    BeginFrame2D();
    _device->UnbindTextures(false);
    // With the alpha test off and mode 3 replacing pixels, nothing later would stop a pixel of
    // alpha 0. The triangle has to be skipped by DrawTriangle itself.
    _device->SetAlphaTest(0);
    _device->SetBlendMode(3);
    _device->SetCurrentColorARGB(0x00FFFFFF);
    _device->DrawTriangle(0, 0, 20, 0, 0, 20, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(0xFF000000u, PixelUp(2, 2));
    // Row 30 reaches from 30 to 31, so at 30.5 the line runs through its middle. It has the same
    // alpha 0 as the triangle and is still drawn.
    _device->DrawLine(math::Vector3(0, 30.5f, 0), math::Vector3(40, 30.5f, 0));
    EXPECT_TRUE(NearRgb(0xFFFFFF, PixelUp(10, 30), 0));
    // Alpha 1 is the smallest that is not 0, and it is enough for the triangle.
    _device->SetCurrentColorARGB(0x01FFFFFF);
    _device->DrawTriangle(0, 0, 20, 0, 0, 20, 0, 0, 0, 0, 0, 0);
    EXPECT_TRUE(NearRgb(0xFFFFFF, PixelUp(2, 2), 0));
    EndFrame2D();
}

// Codes are named by Direct3D 9's own numbering; any other code, success included, logs nothing.
TEST(D3DErrorNamesTest, KnownCodesLogTheirNamesOthersNothing)
{
    struct Case
    {
        uint32_t code;
        // A null name means that the code must log nothing.
        const char* name;
    };
    const Case cases[] = {
        {0x8876017C, "D3DERR_OUTOFVIDEOMEMORY"}, {0x88760818, "D3DERR_WRONGTEXTUREFORMAT"},
        {0x88760827, "D3DERR_DRIVERINTERNALERROR"}, {0x88760868, "D3DERR_DEVICELOST"},
        {0x88760869, "D3DERR_DEVICENOTRESET"},     {0x8876086C, "D3DERR_INVALIDCALL"},
        {0x8876086D, "D3DERR_DRIVERINVALIDCALL"},  {0x88760870, nullptr}, // D3DERR_DEVICEREMOVED: not in the list
        {0x00000000, nullptr},                     {0x80004005, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.code);
        // A new capture for each case, so messages of an earlier code are not counted.
        TestSupport::LogCapture log;
        // Result codes are signed in Direct3D; those with the top bit set turn negative in this
        // cast.
        Render::RenderDeviceImpl::LogD3DError("Upload", int32_t(c.code));
        if (c.name)
        {
            EXPECT_EQ(1u, log.Count("", Log::LEVEL_ERROR)) << log.All();
            EXPECT_TRUE(log.Contains(std::string("Upload : ") + c.name, Log::LEVEL_ERROR)) << log.All();
        }
        else
            EXPECT_TRUE(log.All().empty()) << log.All();
    }
}

TEST(LetterboxTest, ViewportsForDesktopShapes)
{
    struct Case
    {
        const char* name;
        int backWidth, backHeight;
        bool windowed;
        // These compare the 4:3 logical screen with the back buffer: it is narrower than 1920 x
        // 1080 and wider than 1280 x 1024.
        bool wider, narrower;
        // At 1920 x 1080 the picture is 1080 * 4 / 3 = 1440 wide, which leaves (1920 - 1440) / 2 =
        // 240 on each side; in logical units that is 240 * 768 / 1080 = 170.67. At 1280 x 1024 it
        // is 960 high with 32 above and below, or 32 * 1024 / 1280 = 25.6. A window is filled
        // whole whatever its shape, and 1027 / 768 differs from 4 / 3 by just 0.004, so it gets no
        // bars.
        FRect screen, logical;
    } cases[] = {
        {"1920 x 1080 full screen", 1920, 1080, false, false, true, FRect(240, 1680, 0, 1080),
         FRect(170.6667f, 1194.6667f, 0, 768)},
        {"1280 x 1024 full screen", 1280, 1024, false, true, false, FRect(0, 1280, 32, 992),
         FRect(0, 1024, 25.6f, 793.6f)},
        {"1024 x 768 full screen", 1024, 768, false, false, false, FRect(0, 1024, 0, 768), FRect(0, 1024, 0, 768)},
        {"1920 x 1080 windowed", 1920, 1080, true, false, false, FRect(0, 1920, 0, 1080), FRect(0, 1024, 0, 768)},
        {"aspect within 0.005", 1027, 768, false, false, false, FRect(0, 1027, 0, 768), FRect(0, 1024, 0, 768)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Render::Letterbox l = Render::ComputeLetterbox(1024, 768, c.backWidth, c.backHeight, c.windowed);
        EXPECT_EQ(c.wider, l.isWider);
        EXPECT_EQ(c.narrower, l.isNarrower);
        EXPECT_NEAR(c.screen.xStart, l.screenViewport.xStart, 0.01);
        EXPECT_NEAR(c.screen.xEnd, l.screenViewport.xEnd, 0.01);
        EXPECT_NEAR(c.screen.yStart, l.screenViewport.yStart, 0.01);
        EXPECT_NEAR(c.screen.yEnd, l.screenViewport.yEnd, 0.01);
        EXPECT_NEAR(c.logical.xStart, l.logicalViewport.xStart, 0.01);
        EXPECT_NEAR(c.logical.xEnd, l.logicalViewport.xEnd, 0.01);
        EXPECT_NEAR(c.logical.yStart, l.logicalViewport.yStart, 0.01);
        EXPECT_NEAR(c.logical.yEnd, l.logicalViewport.yEnd, 0.01);
    }
}

TEST_F(RenderDeviceImplTest, RenderTargetIsDrawnUpright)
{
    Render::Target* target = _device->CreateRenderTarget(16, 16, true, false, false, 0);
    ASSERT_NE(nullptr, target->texture);
    BeginFrame2D();
    _device->BeginRenderTo(target, Color(0, 0, 255, 255));
    _device->UnbindTextures(false);
    // Red covers half of the blue target. Were the target drawn upside down, the two pixel checks
    // below would find each other's colour.
    FillRect(0, 0, 16, 8, 0xFFFF0000);
    _device->EndRenderTo();
    target->Draw(IPoint(0, 0));
    EndFrame2D();
    EXPECT_EQ(0xFFFF0000u, PixelUp(8, 2));
    EXPECT_EQ(0xFF0000FFu, PixelUp(8, 13));
    _device->DeleteRenderTarget(target);
    // DeleteRenderTarget also clears the caller's pointer.
    EXPECT_EQ(nullptr, target);
}

// A target drawn in a colour of alpha 0 leaves the screen as it was, even with blending and the
// alpha test off.
TEST_F(RenderDeviceImplTest, RenderTargetDrawsNothingAtAlphaZero)
{
    Render::Target* target = _device->CreateRenderTarget(16, 16, true, false, false, 0);
    ASSERT_NE(nullptr, target->texture);
    // The opaque round is the control: it shows that the target does hold red, so black in the
    // other round comes from the alpha.
    for (uint32_t colour : {0x00FFFFFFu, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(colour);
        BeginFrame2D();
        _device->BeginRenderTo(target, Color(255, 0, 0, 255));
        _device->EndRenderTo();
        // With blending and the alpha test off the pixel stages would write the target as it is,
        // so Draw has to notice the alpha of 0 itself.
        _device->SetAlphaBlendEnabled(false);
        _device->SetAlphaTest(0);
        _device->SetCurrentColorARGB(colour);
        target->Draw(IPoint(0, 0));
        // Put back before the frame ends, so that the next round and its BeginFrame2D start from
        // the usual state.
        _device->SetCurrentColorARGB(0xFFFFFFFF);
        _device->SetAlphaBlendEnabled(true);
        _device->SetAlphaTest(1);
        EndFrame2D();
        EXPECT_EQ(colour == 0xFFFFFFFFu ? 0xFFFF0000u : 0xFF000000u, PixelUp(8, 8));
    }
    _device->DeleteRenderTarget(target);
}

TEST_F(RenderDeviceImplTest, ColorPickReturnsTheFlatColourUnderAPoint)
{
    BeginFrame2D();
    _device->BeginColorPick();
    EXPECT_TRUE(_device->IsColorPicking());
    _device->UnbindTextures(false);
    FillRect(0, 0, 10, 10, 0xFFFF0000);
    FillRect(20, 20, 30, 40, 0xFF00FF00);
    // The picked colour comes back as 0xRRGGBB, without the alpha it was drawn with.
    EXPECT_EQ(0xFF0000u, _device->EndColorPick(IPoint(5, 5)));
    EXPECT_FALSE(_device->IsColorPicking());
    // EndColorPick ends the picking, so another point needs a new BeginColorPick and the shapes
    // drawn again.
    _device->BeginColorPick();
    FillRect(0, 0, 10, 10, 0xFFFF0000);
    FillRect(20, 20, 30, 40, 0xFF00FF00);
    EXPECT_EQ(0x00FF00u, _device->EndColorPick(IPoint(25, 35)));
    _device->BeginColorPick();
    FillRect(0, 0, 10, 10, 0xFFFF0000);
    // White stands for no hit, here for a point beside the shape and next for one outside the
    // screen, so a shape drawn in white could not be told from a miss.
    EXPECT_EQ(0xFFFFFFu, _device->EndColorPick(IPoint(50, 40)));
    EXPECT_EQ(0xFFFFFFu, _device->EndColorPick(IPoint(-1, 5)));
    EndFrame2D();
    EXPECT_NE(nullptr, _device->GetColorPickTarget());
}

TEST_F(RenderDeviceImplTest, TexturePixelTypesUploadWithTheirChannels)
{
    struct Case
    {
        const char* name;
        int pixelType, bytesPerPixel;
        bool alpha;
        // Texel bytes are little-endian. For 4444, 21 F4 reads as 0xF421: alpha F, red 4, green 2,
        // blue 1, and each digit doubles to give FF442211. For 565, 1F 00 is 0x001F, the five blue
        // bits full. Formats without alpha come out opaque.
        std::vector<uint8_t> bytes;
        uint32_t expected;
    } cases[] = {
        {"8888", 1, 4, true, {0x30, 0x20, 0x10, 0xFF}, 0xFF102030},
        {"888 from three bytes", 2, 3, false, {0x30, 0x20, 0x10}, 0xFF102030},
        {"4444", 3, 2, true, {0x21, 0xF4}, 0xFF442211},
        {"565", 5, 2, false, {0x1F, 0x00}, 0xFF0000FF},
        {"gray", 6, 1, false, {0x80}, 0xFF808080},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Render::Texture texture;
        texture.bilinear = false;
        texture.image.width = 1;
        texture.image.height = 1;
        texture.image.pixelType = c.pixelType;
        texture.image.bytesPerPixel = c.bytesPerPixel;
        texture.image.hasAlpha = c.alpha;
        texture.image.pixels = c.bytes;
        BeginFrame2D();
        _device->BindTexture(&texture, 0, 0);
        // Nothing called Upload, so binding has to upload the texture on first use.
        EXPECT_TRUE(texture.uploaded);
        EXPECT_EQ(&texture, _device->GetCurrentTexture());
        // White leaves the texel's colour unchanged when the two are multiplied.
        FillRect(0, 0, 8, 8, 0xFFFFFFFF);
        EndFrame2D();
        EXPECT_TRUE(NearRgb(c.expected, PixelUp(4, 4), 1)) << std::hex << PixelUp(4, 4);
        _device->UnbindTextures(false);
        EXPECT_EQ(nullptr, _device->GetCurrentTexture());
        // Passing true brings back the texture that the call with false took away.
        _device->UnbindTextures(true);
        EXPECT_EQ(&texture, _device->GetCurrentTexture());
        // Has to happen before the texture goes out of scope at the end of the round.
        _device->ReleaseTexture(&texture);
    }
}

// A sheet's part is made current with SetCurrentTexture, which keeps the stage's colour
// operation; after an untextured draw it must still show its pixels, not a white patch.
TEST_F(RenderDeviceImplTest, CurrentTextureAfterAnUntexturedDrawShowsItsPixels)
{
    Render::Texture sheet;
    sheet.bilinear = false;
    sheet.image.width = 1;
    sheet.image.height = 1;
    sheet.image.pixels = {0x30, 0x20, 0x10, 0xFF};
    Render::Texture other;
    other.image.width = 1;
    other.image.height = 1;
    other.image.pixels = {0x00, 0xFF, 0x00, 0xFF};
    BeginFrame2D();
    // The order makes the case: a textured draw, then an untextured one that changes the stage's
    // colour operation, then a new current texture without a bind. The wrong results would be easy
    // to tell apart: green, grey or white.
    _device->BindTexture(&other, 0, 0);
    FillRect(0, 0, 8, 8, 0xFFFFFFFF);
    _device->UnbindTextures(false);
    FillRect(0, 0, 8, 8, 0xFF808080);
    _device->SetCurrentTexture(&sheet);
    FillRect(0, 0, 8, 8, 0xFFFFFFFF);
    EndFrame2D();
    EXPECT_TRUE(NearRgb(0xFF102030, PixelUp(4, 4), 1)) << std::hex << PixelUp(4, 4);
    _device->ReleaseTexture(&sheet);
    _device->ReleaseTexture(&other);
}

TEST_F(RenderDeviceImplTest, LostDeviceResetsAndManagedTexturesSurvive)
{
    Render::Texture managed;
    managed.image.width = 1;
    managed.image.height = 1;
    managed.image.pixels = {0x00, 0xFF, 0x00, 0xFF};
    _device->Upload(&managed);
    Render::Texture dynamic;
    dynamic.dynamic = true;
    // Set by hand so that the check after the reset can see it cleared.
    dynamic.filled = true;
    dynamic.image.width = 4;
    dynamic.image.height = 4;
    // 4 x 4 pixels of 4 bytes are 64 bytes.
    dynamic.image.pixels.assign(64, 0xFF);
    _device->Upload(&dynamic);
    // Registers the texture with the device, which makes it again after a loss. In Direct3D 9 such
    // textures and render targets do not survive a reset, while managed ones do.
    _device->AddDynamicTexture(&dynamic);
    Render::Target* target = _device->CreateRenderTarget(8, 8, true, false, false, 0);
    _device->SetBlendMode(2);

    _device->SimulateDeviceLoss();
    // The first call reports the loss and resets the device, so the second already finds it
    // working. The checks below depend on that first call having been made.
    EXPECT_TRUE(_device->IsDeviceLost());
    EXPECT_FALSE(_device->IsDeviceLost());
    // The reset puts the blend mode back to 0 although it was 2 before the loss; callers have to
    // set their state again.
    EXPECT_EQ(0, _device->GetBlendMode());
    EXPECT_NE(nullptr, dynamic.deviceTexture);
    // The texture exists again but its contents are gone, so whoever fills it must do so anew.
    EXPECT_FALSE(dynamic.filled);
    EXPECT_TRUE(target->isLive);
    EXPECT_TRUE(target->isFresh);
    EXPECT_NE(nullptr, target->texture);
    EXPECT_EQ(1, _device->GetAlphaTest());

    BeginFrame2D();
    _device->BindTexture(&managed, 0, 0);
    FillRect(0, 0, 8, 8, 0xFFFFFFFF);
    EndFrame2D();
    EXPECT_EQ(0xFF00FF00u, PixelUp(4, 4));
    // The device was given the address of a local variable, so it has to be taken off the list
    // before the test returns.
    _device->RemoveDynamicTexture(&dynamic);
    _device->DeleteRenderTarget(target);
}

TEST_F(RenderDeviceImplTest, TextureModeTranslateThenScaleKeepsTheTranslation)
{
    // In mode 3 the calls act on the texture matrix; Translate and ScaleUniform go to whichever
    // matrix the mode selects.
    _device->SetMatrixMode(3);
    _device->Translate(math::Vector3(0.5f, 0.25f, 0));
    _device->ScaleUniform(2);
    Platform::D3DMATRIX9 m;
    _device->GetDevice9()->GetTransform(Platform::D3DTS_TEXTURE0, &m);
    EXPECT_FLOAT_EQ(2, m.m[0]);
    // The uniform scale reaches the last diagonal element as well.
    EXPECT_FLOAT_EQ(2, m.m[15]);
    // For two-dimensional texture coordinates the offset sits in the third row, elements 8 and 9.
    // It stays 0.5 and 0.25; scaling it too would give 1 and 0.5.
    EXPECT_FLOAT_EQ(0.5f, m.m[8]);
    EXPECT_FLOAT_EQ(0.25f, m.m[9]);
    _device->SetMatrixMode(1);
    // A shift this small is dropped. EXPECT_FLOAT_EQ allows a few units in the last place, which
    // near 0 is far less than 0.000001, so the element must really be 0.
    _device->Translate(math::Vector3(0.000001f, 0, 0));
    EXPECT_FLOAT_EQ(0, _device->GetWorldMatrix().m[12]);
    EXPECT_EQ(0, _device->GetMatrixStackDepth(11));
    EXPECT_EQ(0, _device->GetVideoFlag());
    _device->SetVideoFlag(2);
    EXPECT_EQ(2, _device->GetVideoFlag());
}

} // namespace
