#include "GLTestContext.h"

#include "platform/gl/RasterThreads.h"

#include <SDL.h>

#include <cstdlib>

namespace TestSupport
{

void GLDeviceTest::SetUp()
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // Mesa's GL thread, as the game's window system asks for it (unless the environment says otherwise).
    Platform::StartDriverGLThread();
    if (_videoDriver)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, _videoDriver);
    const bool hasVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    if (_videoDriver)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!hasVideo)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    // An alpha channel lets the device draw straight into the window (the render device's tests
    // keep windows without one, so both back buffers are tested).
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    _window = SDL_CreateWindow("test", 0, 0, int(WIDTH), int(HEIGHT), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
    if (!_window)
        GTEST_SKIP() << "no window: " << SDL_GetError();
    std::string error;
    _device = Platform::Device9::Create(_window, WIDTH, HEIGHT, 0, error);
    ASSERT_TRUE(_device) << error;
}

void GLDeviceTest::TearDown()
{
    _device.reset();
    if (_window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t GLDeviceTest::Pixel(int x, int y) const
{
    _pixels = _device->ReadBackBuffer();
    return _pixels[size_t(y) * WIDTH + size_t(x)];
}

void GLDeviceTest::SetPixelProjection()
{
    // x 0..W, y 0..H downwards, D3D pixel centres: the -0.5 shift puts the quad edges on pixel edges.
    Platform::D3DMATRIX9 p{};
    p.m[0] = 2.0f / WIDTH;
    p.m[5] = -2.0f / HEIGHT;
    p.m[10] = 1.0f;
    p.m[12] = -1.0f - 1.0f / WIDTH;
    p.m[13] = 1.0f + 1.0f / HEIGHT;
    p.m[15] = 1.0f;
    _device->SetTransform(Platform::D3DTS_PROJECTION, p);
}

void GLDeviceTest::DrawScreenQuad(float x0, float y0, float x1, float y1, uint32_t color)
{
    struct V
    {
        float x, y, z;
        uint32_t c;
    } v[4] = {{x0, y0, 0, color}, {x1, y0, 0, color}, {x0, y1, 0, color}, {x1, y1, 0, color}};
    _device->SetFVF(Platform::D3DFVF_XYZ | Platform::D3DFVF_DIFFUSE);
    _device->DrawPrimitiveUP(Platform::D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
}

bool NearColor(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

} // namespace TestSupport
