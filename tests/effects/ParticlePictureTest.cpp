/*
 * Renders a particle effect through the real GL device into a small hidden window and checks that
 * the random seed decides the picture. Setup opens the window, publishes the device and the
 * particle resources through globals, and loads the effect file; teardown undoes this. Each run
 * reseeds the generator, plays 120 fixed steps and returns the last frame's pixels, which the test
 * compares as a whole.
 */
#include "EffectsTestHelpers.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleEffect.h"
#include "platform/Random.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// An effect fixture drawn on the GL device under the test display (Mesa's software renderer).
class ParticlePictureTest : public ::testing::Test
{
  protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override
    {
        // The last argument 0 keeps a value the environment already has. It is set before video
        // starts so that the GL library finds it when it loads.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("effects", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        Render::device = _device.get();

        // A soft round dot, 8 x 8, white with alpha falling off from the centre.
        Render::Texture* dot = _resources.AddTexture("textures/particles/dot", 8, 8);
        dot->image.width = 8;
        dot->image.height = 8;
        dot->image.bytesPerPixel = 4;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // The centre lies between pixels 3 and 4, so coordinates are doubled to stay
                // whole. Pixel (3, 3) gives d = 2 and alpha 247, pixel (0, 3) gives 50 and 55, a
                // corner gives 98 and 0. The limit of 64 keeps 255 - d * 4 from going negative.
                int d = (2 * x - 7) * (2 * x - 7) + (2 * y - 7) * (2 * y - 7);
                uint8_t alpha = uint8_t(d >= 64 ? 0 : 255 - d * 4);
                dot->image.pixels.insert(dot->image.pixels.end(), {255, 255, 255, alpha});
            }
        _device->Upload(dot);
        SetParticleResources(&_resources);

        EffectLibrary::Instance().Clear();
        ASSERT_TRUE(EffectLibrary::Instance().LoadFile(TestSupport::FixturePath("effects/Sparks.xml"), "Common"));
    }

    // GoogleTest calls this after a skipped SetUp too, so window and device may be null. Textures
    // and the batch buffer go while the device still exists, and the window goes after the device.
    void TearDown() override
    {
        EffectLibrary::Instance().Clear();
        SetParticleResources(nullptr);
        Render::ReleaseQuadBatchBuffer();
        _resources.textures.clear();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Two seconds of 60 frames per second; the back buffer of the last frame.
    std::vector<uint32_t> Play(const std::string& name, unsigned seed)
    {
        // Seeding comes before the effect is built, so random draws made by its construction or
        // Reset also follow the seed.
        Platform::SeedRandom(seed);
        ParticleEffect effect(EffectLibrary::Instance().FindEffect(name));
        effect.SetPosition(FPoint(32, 20));
        effect.Reset();
        std::vector<uint32_t> pixels;
        for (int frame = 0; frame < 120; ++frame)
        {
            effect.Update(1.0f / 60);
            _device->ResetViewport();
            _device->BeginFrame();
            _device->SetFullViewport();
            _device->Begin2D();
            effect.Draw(nullptr);
            _device->End2D();
            _device->EndScene();
            // The pixels are read before Present, because the back buffer's contents are undefined
            // after a swap.
            if (frame == 119)
                pixels = _device->GetDevice9()->ReadBackBuffer();
            _device->Present();
        }
        return pixels;
    }

    static size_t LitPixels(const std::vector<uint32_t>& pixels)
    {
        size_t lit = 0;
        // The mask drops the top byte, so opaque black, 0xFF000000, does not count as lit.
        for (uint32_t p : pixels)
            lit += (p & 0x00FFFFFF) != 0;
        return lit;
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    EffectsTest::FakeParticleResources _resources;
};

TEST_F(ParticlePictureTest, SameSeedDrawsTheSamePicture)
{
    std::vector<uint32_t> first = Play("Sparks", 42);
    std::vector<uint32_t> second = Play("Sparks", 42);
    // The size and lit-pixel checks keep two empty or black pictures from passing as equal.
    ASSERT_EQ(first.size(), size_t(WIDTH * HEIGHT));
    EXPECT_GT(LitPixels(first), 20u) << "the sparks show";
    EXPECT_TRUE(first == second) << "the same seed gives the same picture";

    std::vector<uint32_t> other = Play("Sparks", 43);
    EXPECT_FALSE(first == other) << "another seed places the sparks elsewhere";
}
} // namespace
