// Sprites per frame through the sprite batch beside a raw GL path in the same program: 1k and 10k
// sprites of one 64 x 64 texture in a 1024 x 768 window. The batch draws in the engine's frame
// (the render device's clear, the batch, its present). The raw path is a plain GL frame straight
// into the window: clear, the same indexed quads written into an orphaned, mapped buffer
// (glBufferData with no data, then glMapBuffer) and drawn with one call, swap. Prints each path's
// frame time, the batch as a ratio of the raw path, and both beside the 60 fps budget. Frames of
// the two paths alternate and each path keeps its median frame, so a busy machine hurts both
// alike. Drawn on the GL device (Mesa software rendering under xvfb).
#define GL_GLEXT_PROTOTYPES 1
#include "Core/math/Vector3.h"
#include "platform/Random.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "resources/SpriteBatch.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

using namespace Platform;

namespace
{
constexpr int WIDTH = 1024;
constexpr int HEIGHT = 768;
constexpr int SIZE = 64;
constexpr int MAX_SPRITES = 10000;

// Quads written straight into a GL buffer: one static index buffer, one vertex buffer orphaned
// and mapped every frame, one draw. Restores every GL state it touches.
class RawQuads
{
  public:
    RawQuads()
    {
        std::vector<uint16_t> indices(size_t(MAX_SPRITES) * 6);
        for (int q = 0; q < MAX_SPRITES; ++q)
        {
            const uint16_t v = uint16_t(q * 4);
            const uint16_t pattern[6] = {v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3)};
            std::memcpy(&indices[size_t(q) * 6], pattern, sizeof(pattern));
        }
        glGenBuffers(1, &_indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glGenBuffers(1, &_vertices);
    }
    ~RawQuads()
    {
        glDeleteBuffers(1, &_indices);
        glDeleteBuffers(1, &_vertices);
    }

    void Draw(GLuint texture, const std::vector<math::Vector3>& positions, uint32_t argb)
    {
        const size_t bytes = positions.size() * 4 * sizeof(Render::Vertex);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
        glUseProgram(0);
        glMatrixMode(GL_PROJECTION);
        glPushMatrix();
        glLoadIdentity();
        glOrtho(0, WIDTH, 0, HEIGHT, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glLoadIdentity();
        glMatrixMode(GL_TEXTURE);
        glPushMatrix();
        glLoadIdentity();
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_LIGHTING);
        glDisable(GL_FOG);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, 1.0f / 255.0f);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);

        glBindBuffer(GL_ARRAY_BUFFER, _vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
        auto* out = static_cast<Render::Vertex*>(glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
        if (out)
        {
            for (const math::Vector3& p : positions)
            {
                *out++ = Render::Vertex(p.x, p.y, p.z, argb, 0, 0);
                *out++ = Render::Vertex(p.x, p.y + SIZE, p.z, argb, 0, 1);
                *out++ = Render::Vertex(p.x + SIZE, p.y + SIZE, p.z, argb, 1, 1);
                *out++ = Render::Vertex(p.x + SIZE, p.y, p.z, argb, 1, 0);
            }
            glUnmapBuffer(GL_ARRAY_BUFFER);
            const GLsizei stride = sizeof(Render::Vertex);
            glEnableClientState(GL_VERTEX_ARRAY);
            glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(0));
            glEnableClientState(GL_COLOR_ARRAY);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, reinterpret_cast<const void*>(12));
            glClientActiveTexture(GL_TEXTURE0);
            glEnableClientState(GL_TEXTURE_COORD_ARRAY);
            glTexCoordPointer(2, GL_FLOAT, stride, reinterpret_cast<const void*>(16));
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
            glDrawElements(GL_TRIANGLES, GLsizei(positions.size() * 6), GL_UNSIGNED_SHORT, nullptr);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glMatrixMode(GL_TEXTURE);
        glPopMatrix();
        glMatrixMode(GL_PROJECTION);
        glPopMatrix();
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
        glPopClientAttrib();
        glPopAttrib();
    }

  private:
    GLuint _indices = 0, _vertices = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main()
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
    {
        std::printf("no video: %s\n", SDL_GetError());
        return 1;
    }
    // As the program's window: with alpha and depth, so the engine draws straight into it.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_Window* window = SDL_CreateWindow("sprites", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    Render::RenderDeviceImpl renderDevice;
    renderDevice.SetDesignSize(WIDTH, HEIGHT);
    if (!window || !renderDevice.InitNative(window, true, WIDTH, HEIGHT))
    {
        std::printf("no GL render device\n");
        return 1;
    }
    Render::device = &renderDevice;

    {
        // A soft disc: opaque in the middle, clear at the corners.
        Render::Texture sprite(SIZE, SIZE, 255);
        std::vector<uint8_t>& pixels = sprite.image.pixels;
        for (int y = 0; y < SIZE; ++y)
            for (int x = 0; x < SIZE; ++x)
            {
                const int dx = x - 32, dy = y - 32, d2 = dx * dx + dy * dy;
                pixels[size_t(y * SIZE + x) * 4 + 3] = uint8_t(d2 >= 1024 ? 0 : 255 - d2 / 4);
            }
        sprite.Upload(true);
        const GLuint spriteName = static_cast<Texture9*>(sprite.GetDeviceTexture())->GetGLName();
        RawQuads raw;

        std::printf("sprite batch in the engine's frame beside a raw GL frame (orphaned mapped buffer, one draw), "
                    "64 x 64 sprites, 1024 x 768 window (reference: the raw path; a 60 fps frame is 16.67 ms)\n");
        Platform::SeedRandom(1234);
        for (int count : {1000, 10000})
        {
            std::vector<math::Vector3> positions;
            for (int i = 0; i < count; ++i)
                positions.emplace_back(float(Platform::Random() % (WIDTH - SIZE)),
                                       float(Platform::Random() % (HEIGHT - SIZE)), 0.0f);
            Render::SpriteBatch batch;
            const std::function<void()> batchDraw = [&]
            {
                batch.Begin(Render::SpriteBatch::MODE_QUEUE, false);
                for (const math::Vector3& p : positions)
                    batch.AddSprite(&sprite, 0, IRect(0, 0, SIZE, SIZE), p);
                batch.End();
            };

            // One whole frame in milliseconds, finished (glFinish) before the clock stops; the
            // drawing's own part (queue and submission) beside it.
            auto frame = [&](const std::function<void()>& draw, double& submitMs)
            {
                const auto start = std::chrono::steady_clock::now();
                renderDevice.ResetViewport();
                renderDevice.BeginFrame();
                renderDevice.SetFullViewport();
                renderDevice.Begin2D();
                const auto submitStart = std::chrono::steady_clock::now();
                draw();
                submitMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - submitStart).count();
                renderDevice.End2D();
                renderDevice.EndScene();
                renderDevice.Present();
                glFinish();
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            };
            auto rawFrame = [&](double& submitMs)
            {
                const auto start = std::chrono::steady_clock::now();
                glBindFramebuffer(GL_FRAMEBUFFER, 0);
                glViewport(0, 0, WIDTH, HEIGHT);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                const auto submitStart = std::chrono::steady_clock::now();
                raw.Draw(spriteName, positions, renderDevice.GetCurrentColorARGB());
                submitMs =
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - submitStart).count();
                SDL_GL_SwapWindow(window);
                glFinish();
                return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            };
            double unused = 0;
            for (int i = 0; i < 5; ++i)
            {
                frame(batchDraw, unused);
                rawFrame(unused);
            }
            // Frames of the two paths alternate, so a busy machine slows both alike; each path
            // keeps the median of its frames.
            std::vector<double> batchMs, rawMs, batchSubmitMs, rawSubmitMs;
            const auto start = std::chrono::steady_clock::now();
            while (batchMs.size() < 20 || std::chrono::steady_clock::now() - start < std::chrono::seconds(4))
            {
                // Each path goes first every other time, so neither always follows the other.
                const bool isBatchFirst = batchMs.size() % 2 == 0;
                double submit = 0;
                if (!isBatchFirst)
                {
                    rawMs.push_back(rawFrame(submit));
                    rawSubmitMs.push_back(submit);
                }
                batchMs.push_back(frame(batchDraw, submit));
                batchSubmitMs.push_back(submit);
                if (isBatchFirst)
                {
                    rawMs.push_back(rawFrame(submit));
                    rawSubmitMs.push_back(submit);
                }
            }
            const double b = Median(batchMs), w = Median(rawMs);
            std::printf("%6d sprites: batch %7.2f ms/frame, raw GL %7.2f ms/frame: batch at %.2f x the raw path; "
                        "60 fps budget: batch %.2f x, raw %.2f x\n",
                        count, b, w, w / b, (1000.0 / 60.0) / b, (1000.0 / 60.0) / w);
            std::printf("        queue and submission alone: batch %.3f ms/frame, raw GL %.3f ms/frame\n",
                        Median(batchSubmitMs), Median(rawSubmitMs));
        }
    }
    Render::device = nullptr;
    renderDevice.ReleaseDevice();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
}
