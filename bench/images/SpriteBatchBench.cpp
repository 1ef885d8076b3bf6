// Sprites per frame through the sprite batch: 1k, 10k and 50k sprites of one 64 x 64 texture in
// a 1024 x 768 window, each count drawn for a while; prints the frame time, the frame rate and
// how many sprites fit a 60 frames-per-second frame, beside that 60 fps budget.
#include "BenchDevice.h"
#include "Core/math/Vector3.h"
#include "platform/Random.h"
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
    std::string error;
    std::unique_ptr<Device9> native = window ? Device9::Create(window, 1024, 768, 0, error) : nullptr;
    if (!native)
    {
        std::printf("no GL device: %s\n", error.c_str());
        return 1;
    }
    Render::BenchDevice bench(native.get());
    Render::device = &bench;

    native->SetRenderState(D3DRS_LIGHTING, 0);
    native->SetRenderState(D3DRS_ZENABLE, 0);
    native->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    native->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    native->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    native->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    native->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    native->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    native->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    native->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    D3DMATRIX9 projection{};
    projection.m[0] = 2.0f / 1024;
    projection.m[5] = 2.0f / 768;
    projection.m[10] = 1.0f;
    projection.m[12] = -1.0f;
    projection.m[13] = -1.0f;
    projection.m[15] = 1.0f;
    native->SetTransform(D3DTS_PROJECTION, projection);

    {
        // A soft disc: opaque in the middle, clear at the corners.
        Render::Texture sprite(64, 64, 255);
        std::vector<uint8_t>& pixels = sprite.GetImage().pixels;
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
            auto frame = [&]
            {
                native->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
                native->BeginScene();
                batch.Begin(Render::SpriteBatch::MODE_QUEUE, false);
                for (const math::Vector3& p : positions)
                    batch.AddSprite(&sprite, 0, IRect(0, 0, 64, 64), p);
                batch.End();
                native->EndScene();
                native->Present();
            };
            for (int i = 0; i < 3; ++i)
                frame();
            native->ReadBackBuffer();
            int frames = 0;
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
        }
    }
    Render::device = nullptr;
    native.reset();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
