// Sprites per frame through the sprite batch: 1k, 10k and 50k sprites of one 64 x 64 texture in
// a 1024 x 768 window, each count drawn for a while; prints the frame time, the frame rate and
// how many sprites fit a 60 frames-per-second frame, beside that 60 fps budget. Drawn by the
// render device on the GL device (Mesa software rendering under xvfb).
#include "Core/math/Vector3.h"
#include "platform/Random.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "resources/SpriteBatch.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Platform;

int main()
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("sprites", 0, 0, 1024, 768, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    Render::RenderDeviceImpl renderDevice;
    renderDevice.SetDesignSize(1024, 768);
    if (!window || !renderDevice.InitNative(window, true, 1024, 768))
    {
        std::printf("no GL render device\n");
        return 1;
    }
    Render::device = &renderDevice;
    Device9* native = renderDevice.GetDevice9();

    {
        // A soft disc: opaque in the middle, clear at the corners.
        Render::Texture sprite(64, 64, 255);
        std::vector<uint8_t>& pixels = sprite.image.pixels;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
            {
                const int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
                pixels[size_t(y * 64 + x) * 4 + 3] = uint8_t(d2 >= 1024 ? 0 : 255 - d2 / 4);
            }
        sprite.Upload(true);

        std::printf("sprite batch, 64 x 64 texture, 1024 x 768 window (reference: a 60 fps frame, 16.67 ms)\n");
        Platform::SeedRandom(1234);
        for (int count : {1000, 10000, 50000})
        {
            std::vector<math::Vector3> positions;
            for (int i = 0; i < count; ++i)
                positions.emplace_back(float(Platform::Random() % 960), float(Platform::Random() % 704), 0.0f);
            Render::SpriteBatch batch;
            double submitSeconds = 0;
            auto frame = [&]
            {
                renderDevice.ResetViewport();
                renderDevice.BeginFrame();
                renderDevice.SetFullViewport();
                renderDevice.Begin2D();
                const auto submitStart = std::chrono::steady_clock::now();
                batch.Begin(Render::SpriteBatch::MODE_QUEUE, false);
                for (const math::Vector3& p : positions)
                    batch.AddSprite(&sprite, 0, IRect(0, 0, 64, 64), p);
                batch.End();
                submitSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - submitStart).count();
                renderDevice.End2D();
                renderDevice.EndScene();
                renderDevice.Present();
            };
            for (int i = 0; i < 3; ++i)
                frame();
            native->ReadBackBuffer();
            int frames = 0;
            submitSeconds = 0;
            const auto start = std::chrono::steady_clock::now();
            double seconds = 0;
            while (frames < 10 || seconds < 2.0)
            {
                frame();
                ++frames;
                if (frames % 5 == 0)
                    native->ReadBackBuffer(); // waits for the drawing to finish
                seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                if (frames >= 600)
                    break;
            }
            native->ReadBackBuffer();
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            const double fps = frames / seconds;
            std::printf("%6d sprites: %8.2f ms/frame, %7.1f fps, %5.2f x the 60 fps budget; "
                        "about %.0f sprites per frame at 60 fps\n",
                        count, 1000.0 * seconds / frames, fps, fps / 60.0, count * fps / 60.0);
            const double submitMs = 1000.0 * submitSeconds / frames;
            std::printf(
                "        batch queue and submission alone: %.2f ms/frame, about %.0f sprites per 60 fps frame\n",
                submitMs, count * (1000.0 / 60.0) / submitMs);
        }
    }
    Render::device = nullptr;
    renderDevice.ReleaseDevice();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
