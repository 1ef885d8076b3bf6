/*
 * Gives each test a fresh device, published through Render::device until teardown. A test draws
 * between BeginFrame2D and EndFrame2D, then reads the back buffer with PixelUp and compares
 * colours with NearRgb.
 */
#include "RenderDeviceTestFixture.h"

#include "platform/gl/Device9.h"

#include <SDL.h>

#include <cstdlib>

namespace TestSupport
{

void RenderDeviceTest::SetUp()
{
    // The final 0 keeps a value already set in the environment.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    _window = SDL_CreateWindow("test", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!_window)
        GTEST_SKIP() << "no window: " << SDL_GetError();
    _device.reset(new Render::RenderDeviceImpl);
    _device->SetDesignSize(WIDTH, HEIGHT);
    ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
    Render::device = _device.get();
}

void RenderDeviceTest::TearDown()
{
    // Cleared first so the global never points at a destroyed device; the device then goes before
    // its window.
    Render::device = nullptr;
    _device.reset();
    // Null when SetUp skipped early, since gtest still runs TearDown.
    if (_window)
        SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint32_t RenderDeviceTest::PixelUp(int x, int y) const
{
    std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
    // Rows are stored top first: (8, 8) reads row 39, index 39 * 64 + 8 = 2504.
    return pixels[size_t(HEIGHT - 1 - y) * WIDTH + size_t(x)];
}

void RenderDeviceTest::BeginFrame2D()
{
    _device->ResetViewport();
    _device->BeginFrame();
    _device->SetFullViewport();
    _device->Begin2D();
}

void RenderDeviceTest::EndFrame2D()
{
    _device->End2D();
    _device->EndScene();
    _device->Present();
}

void RenderDeviceTest::FillRect(float x0, float y0, float x1, float y1, uint32_t argb)
{
    _device->DrawQuad(math::Vector3(x0, y0, 0), math::Vector3(x1, y0, 0), math::Vector3(x0, y1, 0),
                      math::Vector3(x1, y1, 0), argb, argb, argb, argb, 0, 1, 0, 1);
}

bool NearRgb(uint32_t a, uint32_t b, int tolerance)
{
    // Stops before bits 24 to 31, so alpha is ignored; a difference equal to the tolerance passes.
    for (int shift = 0; shift < 24; shift += 8)
    {
        int ca = int((a >> shift) & 0xFF), cb = int((b >> shift) & 0xFF);
        if (std::abs(ca - cb) > tolerance)
            return false;
    }
    return true;
}

} // namespace TestSupport
