/*
 * Draws the data set's cartoon with the real render device in a hidden window and judges the
 * result by the colours of the pixels read back. The test replaces the global render device,
 * resource factory and current folder, plays 45 frames through the controller manager and keeps
 * the last frame's pixels. It then samples single points, counts orange pixels and puts the
 * globals back. Where there is no video or no window, it is skipped.
 */
#include "effects/LayeredAnimation.h"

#include "Core/ControllerManager.h"
#include "MovieTestKit.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "resources/ResourceFactory.h"
#include "resources/ResourceRegistry.h"
#include "SourcePaths.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace
{
// Window, design size and pixel rows share these numbers, so a widget coordinate is also a pixel
// coordinate.
const int WIDTH = 1024, HEIGHT = 768;

// Rows are stored one after another from the top; x and y must lie inside the window.
uint32_t PixelAt(const std::vector<uint32_t>& pixels, int x, int y)
{
    return pixels[size_t(y) * WIDTH + size_t(x)];
}
// A pixel holds red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFFA020 gives 255, 160
// and 32.
int Red(uint32_t p)
{
    return int((p >> 16) & 0xFF);
}
int Green(uint32_t p)
{
    return int((p >> 8) & 0xFF);
}
int Blue(uint32_t p)
{
    return int(p & 0xFF);
}

// With BRINEMOOR_LAYERED_SHOT set, the frame is kept as a binary PPM there to be looked at.
void KeepShot(const std::vector<uint32_t>& pixels)
{
    const char* path = std::getenv("BRINEMOOR_LAYERED_SHOT");
    if (!path)
        return;
    if (FILE* file = std::fopen(path, "wb"))
    {
        std::fprintf(file, "P6\n%d %d\n255\n", WIDTH, HEIGHT);
        for (uint32_t p : pixels)
        {
            const unsigned char rgb[3] = {(unsigned char)Red(p), (unsigned char)Green(p), (unsigned char)Blue(p)};
            std::fwrite(rgb, 1, 3, file);
        }
        std::fclose(file);
    }
}

// The data set's reef cartoon drawn by the real device: the sea inside the viewport, the gilded
// frame around it, the orange fish somewhere in the water, nothing outside the frame.
TEST(LayeredAnimationWindowTest, TheDataSetsReefDrawsInsideItsFrame)
{
    // The final 0 keeps a value already set outside; the call has to come before the GL context is
    // created to have an effect.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("reef", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no window: " << SDL_GetError();
    }
    std::unique_ptr<Render::RenderDeviceImpl> device(new Render::RenderDeviceImpl);
    device->SetDesignSize(WIDTH, HEIGHT);
    ASSERT_TRUE(device->InitNative(window, true, WIDTH, HEIGHT));
    // Kept so that the global can be put back at the end.
    Render::RenderDeviceInterface* previous = Render::device;
    Render::device = device.get();
    ResourceFactory factory;
    SetResourceFactory(&factory);
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    registry.Clear();

    const std::string folder = GetCurrentDirectoryUtf8();
    SetCurrentDir(std::string(BRINEMOOR_SOURCE_DIR) + "/data");
    for (const char* id : {"MultBackground", "ReceiversSymbols", "MultSea", "MultFish"})
        registry.AddTexture(std::string("textures/mult/") + id + ".png", id, "Mult", false, false);
    MovieTest::EnsureAnimationScripts();
    GetLayeredAnimationShared() = LayeredAnimationShared();

    TestSupport::LogCapture log;
    std::vector<uint32_t> pixels;
    {
        // The widget lives in an inner block so that it is gone before the updates below, which
        // let its player finish while the device still exists.
        GUI::LayeredAnimation widget("Reef");
        widget.AcceptMessage(Message("Upload"));
        widget.AcceptMessage(Message("Play"));
        Core::GetControllerManager().ApplyPending();
        for (int frame = 0; frame < 45; ++frame)
        {
            Core::GetControllerManager().Update(1.0f / 30.0f);
            device->ResetViewport();
            device->BeginFrame();
            device->SetFullViewport();
            device->Begin2D();
            widget.Draw();
            device->End2D();
            device->EndScene();
            // Read before Present, as a back buffer's content is undefined once it has been
            // presented.
            if (frame == 44)
                pixels = device->GetDevice9()->ReadBackBuffer();
            device->Present();
        }
    }
    Core::GetControllerManager().ApplyPending();
    Core::GetControllerManager().Update(0.0f);
    EXPECT_FALSE(log.Contains("LUA Error"));
    ASSERT_EQ(pixels.size(), size_t(WIDTH) * HEIGHT);
    KeepShot(pixels);

    // Deep water near the viewport's top-left corner, sand near its bottom.
    const uint32_t water = PixelAt(pixels, 160, 40);
    EXPECT_GT(Blue(water), 150);
    EXPECT_LT(Red(water), 120);
    const uint32_t sand = PixelAt(pixels, 200, 360);
    EXPECT_GT(Red(sand), 150);
    EXPECT_GT(Green(sand), 120);
    // The frame's gold on the ring left of the viewport, black well outside it.
    const uint32_t gold = PixelAt(pixels, 144, 200);
    // The viewport covers x 150 to 650 and y 28 to 368, so x 144 is six pixels to its left.
    EXPECT_GT(Red(gold), 90);
    EXPECT_GT(Red(gold), Blue(gold) + 40);
    EXPECT_EQ(PixelAt(pixels, 100, 200) & 0xFFFFFF, 0u);
    EXPECT_EQ(PixelAt(pixels, 800, 600) & 0xFFFFFF, 0u);
    // The fish: strongly orange pixels inside the viewport's water.
    int orange = 0;
    for (int y = 40; y < 320; ++y)
        for (int x = 160; x < 640; ++x)
        {
            const uint32_t p = PixelAt(pixels, x, y);
            // The comparison adds 1 for a matching pixel; the bounds on green shut out pure red
            // and yellow.
            orange += Red(p) > 200 && Green(p) > 60 && Green(p) < 190 && Blue(p) < 80;
        }
    EXPECT_GT(orange, 500);

    // The registry's textures go before the factory, device and window they depend on.
    registry.Clear();
    SetResourceFactory(nullptr);
    SetCurrentDir(folder);
    Render::device = previous;
    device.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
} // namespace
