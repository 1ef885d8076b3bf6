// Drawing into the window as a render target draws: the same draws in a target of the window's
// size and in the window with SetWindowDrawnAsTarget on give the same pixels, bit for bit, where
// the window's own way differs (edges through pixel centres, depths a 16-bit buffer holds equal).
#include "platform/gl/Device9.h"
#include "platform/sdl/X11Visual.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Platform;

constexpr uint32_t WIDTH = 64;
constexpr uint32_t HEIGHT = 48;

struct Vertex
{
    float x, y, z;
    uint32_t color;
};

class WindowAsTarget9Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        // The game's kind of window: alpha and the targets' 16 bits of depth.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        if (const unsigned long visual = FindX11GLVisual(16))
            SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
        _window = SDL_CreateWindow("as target", 0, 0, int(WIDTH), int(HEIGHT), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        std::string error;
        _device = Device9::Create(_window, WIDTH, HEIGHT, 0, error);
        ASSERT_TRUE(_device) << error;
    }

    void TearDown() override
    {
        _device.reset();
        if (_window)
            SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // x 0..W, y 0..H downwards, pixel edges on integers; z as given (0..1).
    void Draw()
    {
        D3DMATRIX9 p{};
        p.m[0] = 2.0f / WIDTH;
        p.m[5] = -2.0f / HEIGHT;
        p.m[10] = 1.0f;
        p.m[12] = -1.0f - 1.0f / WIDTH;
        p.m[13] = 1.0f + 1.0f / HEIGHT;
        p.m[15] = 1.0f;
        _device->SetTransform(D3DTS_PROJECTION, p);
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 1);
        _device->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF102030, 1.0f, 0);
        auto strip = [&](std::vector<Vertex> v) {
            _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, uint32_t(v.size() - 2), v.data(), sizeof(Vertex));
        };
        // Edges through the centres of rows 10 and 20 and of columns 4 and 30.
        strip({{4.5f, 10.5f, 0.5f, 0xFFFF0000}, {30.5f, 10.5f, 0.5f, 0xFFFF0000}, {4.5f, 20.5f, 0.5f, 0xFFFF0000},
               {30.5f, 20.5f, 0.5f, 0xFFFF0000}});
        // Two quads a 16-bit depth buffer holds at one depth: the later, farther one passes there.
        const float nearer = 26214.3f / 65535.0f, farther = 26214.4f / 65535.0f;
        strip({{34, 4, nearer, 0xFF00FF00}, {60, 4, nearer, 0xFF00FF00}, {34, 20, nearer, 0xFF00FF00},
               {60, 20, nearer, 0xFF00FF00}});
        strip({{40, 8, farther, 0xFF0000FF}, {56, 8, farther, 0xFF0000FF}, {40, 16, farther, 0xFF0000FF},
               {56, 16, farther, 0xFF0000FF}});
        // Blended, with colours across it and corners off the pixel grid.
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
        _device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        const Vertex fan[3] = {{7.3f, 25.1f, 0.3f, 0x80FFFF00}, {40.7f, 22.9f, 0.3f, 0xC000FFFF},
                               {25.2f, 44.6f, 0.3f, 0x40FF00FF}};
        _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, fan, sizeof(Vertex));
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
        // Wound one way on screen and the other: D3D's counter-clockwise culling keeps the first.
        const Vertex kept[3] = {{44, 26, 0.2f, 0xFFFFFFFF}, {62, 26, 0.2f, 0xFFFFFFFF}, {44, 44, 0.2f, 0xFFFFFFFF}};
        const Vertex culled[3] = {{46, 46, 0.1f, 0xFF000000}, {62, 46, 0.1f, 0xFF000000}, {62, 28, 0.1f, 0xFF000000}};
        _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, kept, sizeof(Vertex));
        _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, culled, sizeof(Vertex));
    }

    // The picture drawn into a target of the window's size, rows top first.
    std::vector<uint32_t> InTarget()
    {
        Surface9* window = _device->GetBackBuffer();
        Surface9* windowDepth = _device->GetDepthStencilSurface();
        Surface9* target = nullptr;
        Surface9* depth = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateRenderTarget(WIDTH, HEIGHT, D3DFMT_A8R8G8B8, true, &target));
        EXPECT_EQ(D3D_OK, _device->CreateDepthStencilSurface(WIDTH, HEIGHT, D3DFMT_D16, &depth));
        std::vector<uint32_t> pixels;
        if (target && depth)
        {
            _device->SetRenderTarget(0, target);
            _device->SetDepthStencilSurface(depth);
            Draw();
            D3DLOCKED_RECT9 locked;
            EXPECT_EQ(D3D_OK, target->LockRect(&locked, nullptr, D3DLOCK_READONLY));
            for (uint32_t y = 0; y < HEIGHT; ++y)
                for (uint32_t x = 0; x < WIDTH; ++x)
                    pixels.push_back(static_cast<const uint32_t*>(locked.pBits)[y * uint32_t(locked.Pitch) / 4 + x]);
            target->UnlockRect();
        }
        _device->SetRenderTarget(0, window);
        _device->SetDepthStencilSurface(windowDepth);
        if (target)
            target->Release();
        if (depth)
            depth->Release();
        return pixels;
    }

    std::vector<uint32_t> InWindow(bool asTarget)
    {
        EXPECT_TRUE(_device->SetWindowDrawnAsTarget(asTarget));
        Draw();
        _device->SetWindowDrawnAsTarget(false);
        return _device->ReadBackBuffer();
    }

    SDL_Window* _window = nullptr;
    std::unique_ptr<Device9> _device;
};

size_t Differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        n += a[i] != b[i] ? 1 : 0;
    return n + (a.size() > b.size() ? a.size() - b.size() : b.size() - a.size());
}

TEST_F(WindowAsTarget9Test, TheWindowDrawnAsATargetShowsTheTargetsPixels)
{
    ASSERT_TRUE(_device->IsBackBufferInWindow());
    ASSERT_TRUE(_device->CanDrawWindowAsTarget()) << "a window with 16 bits of depth and clip control";
    const std::vector<uint32_t> target = InTarget();
    ASSERT_EQ(target.size(), size_t(WIDTH * HEIGHT));
    auto at = [&](int x, int y) { return target[size_t(y) * WIDTH + size_t(x)]; };
    // The target's own picture is D3D's: the top and left edges through pixel centres take their
    // row and column, the bottom and right ones don't; equal depths pass; the far winding is culled.
    EXPECT_EQ(0xFFFF0000u, at(4, 10));
    EXPECT_EQ(0xFFFF0000u, at(29, 19));
    EXPECT_EQ(0xFF102030u, at(4, 20));
    EXPECT_EQ(0xFF102030u, at(30, 10));
    EXPECT_EQ(0xFF0000FFu, at(48, 12));
    EXPECT_EQ(0xFF00FF00u, at(36, 6));
    EXPECT_EQ(0xFFFFFFFFu, at(46, 28));
    EXPECT_EQ(0xFF102030u, at(60, 44));

    const std::vector<uint32_t> asTarget = InWindow(true);
    EXPECT_EQ(Differing(target, asTarget), 0u);
    // The window's own way puts the edges through pixel centres a row apart.
    const std::vector<uint32_t> own = InWindow(false);
    EXPECT_GT(Differing(target, own), 0u);
    // Off again, the window draws its own way.
    EXPECT_EQ(Differing(own, InWindow(false)), 0u);
}

TEST_F(WindowAsTarget9Test, TheModeFollowsTheTargetInUse)
{
    ASSERT_TRUE(_device->CanDrawWindowAsTarget());
    const std::vector<uint32_t> target = InTarget();
    // On while a target is bound: the target draws as ever, and the window, bound again, draws as
    // a target.
    ASSERT_TRUE(_device->SetWindowDrawnAsTarget(true));
    EXPECT_EQ(Differing(target, InTarget()), 0u);
    Draw();
    EXPECT_EQ(Differing(target, _device->ReadBackBuffer()), 0u);
    _device->SetWindowDrawnAsTarget(false);
}

} // namespace
