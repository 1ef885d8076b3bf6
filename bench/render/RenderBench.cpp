// Textured 32 x 32 quads per second at 1024 x 768 through DrawQuad (one draw from memory per quad)
// and through one indexed vertex buffer of the same quads (one upload and one draw per frame).
// Run under xvfb-run; the figure is the vertex-buffer path beside the immediate path.
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{

// Each timing covers 2000 x 30 = 60,000 quads. One frame's quads cover 2000 x 32 x 32 = 2,048,000
// pixels, about 2.6 times the 786,432 of the target, so fill cost weighs in both figures.
constexpr int WIDTH = 1024, HEIGHT = 768, QUADS = 2000, FRAMES = 30;

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Finish(Render::RenderDeviceImpl& device)
{
    // Read one pixel so the timing includes the GPU work of the frame.
    device.GetDevice9()->ReadBackBuffer();
}

} // namespace

int main()
{
    // The last argument 0 keeps a value that the caller has already set. This has to come before
    // InitNative brings up GL, as Mesa reads the variable when it chooses its driver.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
    {
        std::fprintf(stderr, "render_bench: no video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    Render::RenderDeviceImpl device;
    if (!window || !device.InitNative(window, true, WIDTH, HEIGHT))
        return 1;
    // The global points at a local of main, so it is set only once InitNative has succeeded and is
    // cleared again before the return.
    Render::device = &device;

    Render::Texture texture;
    texture.image.width = 32;
    texture.image.height = 32;
    texture.image.pixels.assign(32 * 32 * 4, 0xC0);
    device.Upload(&texture);

    // The moduli 992 and 736 leave room for a whole quad, so none is clipped at the right or
    // bottom edge. For i = 30, x is 1110 % 992 = 118 and y is 2730 % 736 = 522.
    auto position = [](int i, float& x, float& y) {
        x = float((i * 37) % (WIDTH - 32));
        y = float((i * 91) % (HEIGHT - 32));
    };

    auto start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        device.ResetViewport();
        device.BeginFrame();
        device.SetFullViewport();
        device.Begin2D();
        device.BindTexture(&texture, 0, 0);
        for (int i = 0; i < QUADS; ++i)
        {
            float x, y;
            position(i, x, y);
            device.DrawQuad(math::Vector3(x, y, 0), math::Vector3(x + 32, y, 0), math::Vector3(x, y + 32, 0),
                            math::Vector3(x + 32, y + 32, 0), 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1, 0,
                            1);
        }
        device.End2D();
        device.EndScene();
        Finish(device);
    }
    double immediate = double(QUADS) * FRAMES / Seconds(start);

    Render::VertexBufferIndexed vb;
    vb.ResizeQuads(QUADS);
    Color white(255, 255, 255, 255);
    // The clock restarts after the buffer has been sized, so that set-up is left out, while
    // filling the quads on the CPU is counted in every frame.
    start = std::chrono::steady_clock::now();
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        for (int i = 0; i < QUADS; ++i)
        {
            float x, y;
            // Adding the frame number moves the quads along from frame to frame, so each upload
            // carries changed vertices.
            position(i + frame, x, y);
            vb.SetQuadColor(i, math::Vector3(x, y, 0), math::Vector3(x + 32, y, 0), math::Vector3(x, y + 32, 0),
                            math::Vector3(x + 32, y + 32, 0), white, 0, 1, 0, 1);
        }
        device.ResetViewport();
        device.BeginFrame();
        device.SetFullViewport();
        device.Begin2D();
        device.BindTexture(&texture, 0, 0);
        // The quads set above reach the draw only through this upload, so it has to stand between
        // SetQuadColor and Draw.
        vb.Upload(0);
        vb.Draw(0);
        device.End2D();
        device.EndScene();
        Finish(device);
    }
    double buffered = double(QUADS) * FRAMES / Seconds(start);

    std::printf("textured quads/s at %dx%d: immediate %.0f, vertex buffer %.0f (vertex buffer / immediate = %.2f)\n",
                WIDTH, HEIGHT, immediate, buffered, buffered / immediate);
    // The texture is released while the device that uploaded it still exists.
    device.ReleaseTexture(&texture);
    Render::device = nullptr;
    return 0;
}
