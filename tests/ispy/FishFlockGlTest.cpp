#include "ispy/FishFlock.h"
#include "platform/Random.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"

#include <SDL.h>
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// The flock's own perspective on the GL device under the test display (Mesa's software
// renderer): flock space at depth 0 fills the window, x 0..800 across, y 0..600 upwards.
class FishFlockGlTest : public ::testing::Test
{
  protected:
    static constexpr int WIDTH = 800;
    static constexpr int HEIGHT = 600;

    void SetUp() override
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("flock", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        Render::device = _device.get();
    }

    void TearDown() override
    {
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The lit pixels' box (x, y from the bottom) of one fish at p drawn with a white picture.
    IRect DrawOneFish(const math::Vector3& p, int layer = 0)
    {
        Render::Texture picture(64, 32, 255);
        picture.Upload(false);
        FishFlock flock(0, 0, 64, 32);
        FishFlock::Fishka fish(64, 32);
        fish.path.addKey(math::Vector3(p.x - 400.0f, p.y, p.z));
        fish.path.addKey(math::Vector3(p.x + 400.0f, p.y, p.z));
        fish.path.CalculateGradient(false);
        fish.t = 0.5f;
        fish.position = p;
        fish.wavePhase = 0.0f;
        fish.waveAmplitude = 0.0f;

        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->Begin2D();
        picture.Bind(0, 0);
        flock.Draw(0, 0.0f); // a flock without fish sets up its view all the same
        // Draw the one fish inside the flock's view.
        _device->SetMatrixMode(Render::MATRIX_PROJECTION);
        _device->PushMatrix();
        _device->SetOrthoProjection(-4.0f, 4.0f, -3.0f, 3.0f, 4.0f, 1000.0f);
        _device->SetMatrixMode(Render::MATRIX_WORLD);
        _device->PushMatrix();
        _device->LoadIdentity();
        _device->Translate(math::Vector3(-400.0f, -300.0f, -400.0f));
        fish.Draw(layer);
        _device->PopMatrix();
        _device->SetMatrixMode(Render::MATRIX_PROJECTION);
        _device->PopMatrix();
        _device->SetMatrixMode(Render::MATRIX_WORLD);
        _device->End2D();
        _device->EndScene();
        const std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        int minX = WIDTH, minY = HEIGHT, maxX = -1, maxY = -1;
        for (int row = 0; row < HEIGHT; ++row)
            for (int x = 0; x < WIDTH; ++x)
            {
                if ((pixels[size_t(row) * WIDTH + size_t(x)] & 0x00FFFFFF) == 0)
                    continue;
                const int y = HEIGHT - 1 - row;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        picture.Release();
        return IRect(minX, minY, maxX - minX + 1, maxY - minY + 1);
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
};

TEST_F(FishFlockGlTest, FlockSpaceAtDepthZeroFillsTheWindow)
{
    struct Case
    {
        math::Vector3 position;
        int x, y; // where the fish's tail corner lands, in window pixels from the bottom left
    };
    const Case cases[] = {
        {{400.0f, 300.0f, 0.0f}, 400, 300}, {{80.0f, 60.0f, 0.0f}, 80, 60}, {{700.0f, 500.0f, 0.0f}, 700, 500}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        const IRect lit = DrawOneFish(c.position);
        ASSERT_GT(lit.width, 0) << "the fish shows";
        EXPECT_NEAR(c.x, lit.x, 2);
        EXPECT_NEAR(c.y, lit.y, 2);
        // f = 300 / 280 * 0.25 for size 1: about 17 px long and 9 px high.
        EXPECT_NEAR(17, lit.width, 3);
        EXPECT_NEAR(9, lit.height, 3);
    }
    // Farther away the same fish is smaller and nearer the middle.
    const IRect far = DrawOneFish(math::Vector3(80.0f, 60.0f, -200.0f), 3);
    ASSERT_GT(far.width, 0);
    EXPECT_LT(far.width, 17);
    EXPECT_GT(far.x, 80);
}
} // namespace
