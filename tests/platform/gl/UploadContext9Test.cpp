/*
 * Checks that GL objects can be made and released on a second thread while the main thread keeps
 * its own context and does the drawing. Each test starts one worker and joins it before reading
 * the results, so the locals it captures by reference need no lock. The worker brackets its work
 * with AcquireUploadContext and ReleaseUploadContext; create calls from a thread that skips this
 * are expected to return D3DERR_INVALIDCALL. An object released on the worker is given up only at
 * the main thread's next Present.
 */
#include "GLTestContext.h"
#include "platform/gl/Device9.h"

#include <SDL.h>

#include <string>
#include <thread>

using namespace Platform;

namespace
{

// Textures made on a background thread in the device's upload context, drawn by the main one: on
// the display's driver (GLX under X), and on SDL's offscreen one (EGL, which binds the window's
// surface to one thread at a time, as Wayland's does).
class UploadContext9Test : public TestSupport::GLDeviceTest, public ::testing::WithParamInterface<const char*>
{
  protected:
    void SetUp() override
    {
        // Set before the base SetUp runs, so the choice of driver is already in place there.
        _videoDriver = GetParam();
        GLDeviceTest::SetUp();
        // Leaving the base SetUp early doesn't leave this one, so without this check the calls
        // below would go through a null device.
        if (!_device)
            return;
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 0);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Colour and alpha both come from the texture alone, so a drawn pixel is the texel itself
        // and the vertex colour has no part in it.
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        _device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        _device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetPixelProjection();
    }

    // A 4 x 4 texture of one BGRA colour, filled through a lock as the render device does.
    static HRESULT9 MakeFlatTexture(Device9& device, uint32_t argb, Texture9** texture)
    {
        HRESULT9 result = device.CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture);
        if (result != D3D_OK)
            return result;
        D3DLOCKED_RECT9 locked;
        result = (*texture)->LockRect(0, &locked, nullptr, 0);
        if (result != D3D_OK)
            return result;
        // Pitch is in bytes and may be wider than the 16 bytes of four texels, hence the division
        // by 4: with a pitch of 16, x = 1 and y = 2 give index 2 * 16 / 4 + 1 = 9.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] = argb;
        return (*texture)->UnlockRect(0);
    }

    void DrawTexturedQuad(Texture9* texture, float x0, float y0, float x1, float y1)
    {
        // The members must keep the order and sizes the FVF below names: position, diffuse colour,
        // one pair of texture coordinates.
        struct V
        {
            float x, y, z;
            uint32_t c;
            float u, v;
        } v[4] = {{x0, y0, 0, 0xFFFFFFFF, 0, 0},
                  {x1, y0, 0, 0xFFFFFFFF, 1, 0},
                  {x0, y1, 0, 0xFFFFFFFF, 0, 1},
                  {x1, y1, 0, 0xFFFFFFFF, 1, 1}};
        _device->SetTexture(0, texture);
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | (1 << D3DFVF_TEXCOUNT_SHIFT));
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
    }
};

TEST_P(UploadContext9Test, TextureMadeOnAnUploaderDrawsOnTheMainContext)
{
    ASSERT_TRUE(_device->HasUploadContext());
    SDL_GLContext mainContext = SDL_GL_GetCurrentContext();
    Texture9* texture = nullptr;
    // Starts as a failure, so only a successful run of the worker can turn it into D3D_OK.
    HRESULT9 made = D3DERR_INVALIDCALL;
    bool hadContext = false, keptNoContext = false;
    std::thread uploader(
        [&]
        {
            hadContext = _device->AcquireUploadContext() && SDL_GL_GetCurrentContext() != nullptr;
            // Calls nest: the inner release keeps the context.
            _device->AcquireUploadContext();
            made = MakeFlatTexture(*_device, 0xFF2040C0u, &texture);
            _device->ReleaseUploadContext();
            // Folds two checks into one result: the texture was made, and the context is still
            // current after the inner release.
            made = made == D3D_OK && SDL_GL_GetCurrentContext() ? D3D_OK : D3DERR_INVALIDCALL;
            _device->ReleaseUploadContext();
            keptNoContext = SDL_GL_GetCurrentContext() == nullptr;
        });
    // The join must come before the checks, as it makes the worker's writes visible here.
    uploader.join();
    EXPECT_TRUE(hadContext);
    EXPECT_TRUE(keptNoContext) << "the uploader unbinds its context when done";
    ASSERT_EQ(D3D_OK, made);
    ASSERT_NE(nullptr, texture);
    EXPECT_NE(0u, texture->GetGLName());
    EXPECT_EQ(mainContext, SDL_GL_GetCurrentContext()) << "the main thread keeps its own context";

    _device->Clear(D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // The quad spans pixels 8 to 24 both ways, so (16, 16) shows the texture and (40, 16) still
    // shows the clear. Red 0x20 and blue 0xC0 differ, so swapped channels would fail too.
    DrawTexturedQuad(texture, 8, 8, 24, 24);
    EXPECT_TRUE(TestSupport::NearColor(0xFF2040C0u, Pixel(16, 16), 1)) << std::hex << Pixel(16, 16);
    EXPECT_TRUE(TestSupport::NearColor(0xFF000000u, Pixel(40, 16), 0)) << std::hex << Pixel(40, 16);
    texture->Release();
}

TEST_P(UploadContext9Test, ThreadWithoutTheContextMakesNoObjects)
{
    // All three start as D3D_OK, so a create call that wrongly succeeds, or never runs, fails the
    // checks below.
    HRESULT9 texture = D3D_OK, buffer = D3D_OK, shader = D3D_OK;
    std::thread stray(
        [&]
        {
            Texture9* t = nullptr;
            VertexBuffer9* v = nullptr;
            Shader9* s = nullptr;
            texture = _device->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t);
            buffer = _device->CreateVertexBuffer(64, 0, D3DFVF_XYZ, D3DPOOL_MANAGED, &v);
            shader = _device->CreateShader(ShaderStage9::Pixel, "void main() { gl_FragColor = vec4(1.0); }", &s);
        });
    stray.join();
    EXPECT_EQ(D3DERR_INVALIDCALL, texture);
    EXPECT_EQ(D3DERR_INVALIDCALL, buffer);
    EXPECT_EQ(D3DERR_INVALIDCALL, shader);
}

TEST_P(UploadContext9Test, ReleaseFromAnUploaderWaitsForThePresent)
{
    // Taken before the texture exists, so that the last check can ask for exactly this value
    // again.
    const uint32_t before = _device->GetAvailableTextureMem();
    Texture9* texture = nullptr;
    ASSERT_EQ(D3D_OK, MakeFlatTexture(*_device, 0xFFFFFFFFu, &texture));
    _device->SetTexture(0, texture);
    EXPECT_LT(_device->GetAvailableTextureMem(), before);
    std::thread releaser(
        [&]
        {
            _device->AcquireUploadContext();
            texture->Release();
            _device->ReleaseUploadContext();
        });
    releaser.join();
    // Still bound on the main thread's stage until the device's own thread frees it.
    EXPECT_EQ(texture, _device->GetTexture(0));
    EXPECT_LT(_device->GetAvailableTextureMem(), before);
    // Called on the main thread, this carries out the release the worker left waiting: the stage
    // is emptied and the memory is counted as available again.
    _device->Present();
    EXPECT_EQ(nullptr, _device->GetTexture(0));
    EXPECT_EQ(before, _device->GetAvailableTextureMem());
}

// The generator is needed because a null driver can't be turned into a std::string; that instance
// is called "system".
INSTANTIATE_TEST_SUITE_P(Drivers, UploadContext9Test, ::testing::Values(nullptr, "offscreen"),
                         [](const ::testing::TestParamInfo<const char*>& driver)
                         { return std::string(driver.param ? driver.param : "system"); });

} // namespace
