// Partial redraw: frames drawn only where their draw list differs from the last frame's give the
// picture of a whole redraw, pixel for pixel. The device's own check draws every such frame whole
// from the same start too and compares; the cases below also look at the pixels themselves where a
// change the list does not see by its draws alone (a texture's new pixels, a buffer locked again
// within the frame, a target drawn into) must show.
#include "platform/gl/Device9.h"
#include "platform/sdl/X11Visual.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace Platform;

constexpr uint32_t WIDTH = 128;
constexpr uint32_t HEIGHT = 96;

struct Vertex
{
    float x, y, z;
    uint32_t color;
    float u, v;
};
constexpr uint32_t FVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | (1u << D3DFVF_TEXCOUNT_SHIFT);

class PartialRedraw9Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        // The game's kind of window: alpha and 16 bits of depth, so that the window is the back buffer.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
        if (const unsigned long visual = FindX11GLVisual(16))
            SDL_SetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID, std::to_string(visual).c_str());
        _window = SDL_CreateWindow("partial", 0, 0, int(WIDTH), int(HEIGHT), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_ResetHint(SDL_HINT_VIDEO_X11_WINDOW_VISUALID);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        std::string error;
        _device = Device9::Create(_window, WIDTH, HEIGHT, 0, error);
        ASSERT_TRUE(_device) << error;
        if (!_device->SetPartialRedraw(true))
            GTEST_SKIP() << "the window is not the back buffer here";
        _device->SetPartialRedrawCheck(true);
        ASSERT_EQ(D3D_OK, _device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &_texture));
        Fill(_texture, 0);
    }

    void TearDown() override
    {
        if (_texture)
            _texture->Release();
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A checker of two colours moved along by shift.
    static void Fill(Texture9* texture, int shift)
    {
        D3DLOCKED_RECT9 locked;
        ASSERT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                static_cast<uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x] =
                    ((x + y + shift) & 1) ? 0xFFE0C040 : 0xFF2060A0;
        ASSERT_EQ(D3D_OK, texture->UnlockRect(0));
    }

    // x 0..W, y 0..H downwards.
    void Begin()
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
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetRenderState(D3DRS_ZENABLE, 0);
        _device->SetFVF(FVF);
    }

    void Quad(float x0, float y0, float x1, float y1, uint32_t color, Texture9* texture, bool blended,
              float z = 0.5f)
    {
        _device->SetTexture(0, texture);
        _device->SetRenderState(D3DRS_ALPHABLENDENABLE, blended ? 1 : 0);
        _device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        _device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        const Vertex v[4] = {{x0, y0, z, color, 0, 0}, {x1, y0, z, color, 1, 0}, {x0, y1, z, color, 0, 1},
                             {x1, y1, z, color, 1, 1}};
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex));
    }

    // The scene: an opaque background, a still picture, a blended square moving by frame and a
    // triangle fan turning, the fan and the square meeting now and then.
    void Scene(int frame)
    {
        Begin();
        Quad(0, 0, WIDTH, HEIGHT, 0xFFFFFFFF, _texture, false);
        Quad(90, 10, 120, 40, 0xFFFFFFFF, _texture, true);
        const float x = 5.0f + float(frame % 40) * 1.7f, y = 50.0f + std::sin(float(frame) * 0.3f) * 10.0f;
        Quad(x, y, x + 14.3f, y + 11.6f, 0x80FF4020, nullptr, true);
        _device->SetTexture(0, nullptr);
        const float a = float(frame) * 0.2f;
        const Vertex fan[3] = {{60, 40, 0.3f, 0xC000FF80, 0, 0},
                               {60 + 20 * std::cos(a), 40 + 20 * std::sin(a), 0.3f, 0x6000FFFF, 0, 0},
                               {60 + 20 * std::cos(a + 1), 40 + 20 * std::sin(a + 1), 0.3f, 0x40FF00FF, 0, 0}};
        _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, fan, sizeof(Vertex));
    }

    uint32_t Pixel(int x, int y)
    {
        const std::vector<uint32_t> pixels = _device->ReadBackBuffer();
        return pixels[size_t(y) * WIDTH + size_t(x)] | 0xFF000000u;
    }

    void ExpectNoDifference()
    {
        const Device9::RedrawStats r = _device->GetRedrawStats();
        EXPECT_EQ(0u, r.differingFrames) << "first at " << r.firstX << ", " << r.firstY << " in frame " << r.firstFrame;
    }

    void* _window = nullptr;
    std::unique_ptr<Device9> _device;
    Texture9* _texture = nullptr;
};

TEST_F(PartialRedraw9Test, MovingDrawsAreRedrawnInPartsAsWhole)
{
    for (int frame = 0; frame < 60; ++frame)
    {
        Scene(frame);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    const Device9::RedrawStats r = _device->GetRedrawStats();
    ExpectNoDifference();
    // The first frame (and the one that turns partial redraw on) are whole; the rest in parts.
    EXPECT_GE(r.partialFrames, 55u);
    EXPECT_EQ(r.partialFrames, r.checkedFrames);
    // The moving parts only: far less than the window each frame.
    EXPECT_LT(r.redrawnPixels, uint64_t(r.partialFrames) * WIDTH * HEIGHT / 2);
}

TEST_F(PartialRedraw9Test, FramesSwappedAfterTheNextUpdateGiveTheWholePicture)
{
    // The main loop's order when it does not sleep: the update, the last frame's swap, the draw
    // and a present that leaves the swap. The update draws into a target texture (which leaves
    // the swap waiting), every other frame leaves the swap to its first draw into the window, and
    // at frame 20 the update changes a texture the waiting frame drew with (its draws went to GL
    // before the change).
    Texture9* target = nullptr;
    ASSERT_EQ(D3D_OK,
              _device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target));
    Surface9* window = _device->GetRenderTarget(0);
    const uint32_t colours[2] = {0xFF0000FF, 0xFF00FFFF};
    for (int frame = 0; frame < 40; ++frame)
    {
        const bool waited = _device->IsPresentPending();
        _device->SetRenderTarget(0, target->GetSurfaceLevel0());
        _device->Clear(D3DCLEAR_TARGET, colours[(frame / 5) % 2], 1.0f, 0);
        _device->SetRenderTarget(0, window);
        EXPECT_EQ(waited, _device->IsPresentPending()) << "frame " << frame;
        if (frame == 20)
            Fill(_texture, 1);
        if (frame % 2 == 0)
            _device->ShowPresented();
        Scene(frame);
        Quad(20, 60, 40, 80, 0xFFFFFFFF, target, false);
        EXPECT_FALSE(_device->IsPresentPending());
        ASSERT_EQ(D3D_OK, _device->PresentLater());
        EXPECT_TRUE(_device->IsPresentPending());
    }
    _device->ShowPresented();
    const Device9::RedrawStats r = _device->GetRedrawStats();
    ExpectNoDifference();
    EXPECT_GE(r.partialFrames, 35u);
    // The kept picture holds after the last swap: the shifted checker at the background's top left
    // and the target's last colour.
    EXPECT_EQ(0xFFE0C040u, Pixel(2, 2));
    EXPECT_EQ(colours[1], Pixel(30, 70));
    target->Release();
}

TEST_F(PartialRedraw9Test, AFrameWaitsForItsSwapUntilTheWindowIsUsed)
{
    Texture9* target = nullptr;
    ASSERT_EQ(D3D_OK,
              _device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target));
    Surface9* window = _device->GetRenderTarget(0);
    struct Case
    {
        const char* what;
        std::function<void()> use;
        bool shows;
    } cases[] = {
        {"a clear of a target",
         [&]
         {
             _device->SetRenderTarget(0, target->GetSurfaceLevel0());
             _device->Clear(D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
             _device->SetRenderTarget(0, window);
         },
         false},
        {"a draw into a target",
         [&]
         {
             _device->SetRenderTarget(0, target->GetSurfaceLevel0());
             Begin();
             Quad(0, 0, 8, 8, 0xFFFFFFFF, nullptr, false);
             _device->SetRenderTarget(0, window);
         },
         false},
        {"a texture filled", [&] { Fill(_texture, 1); }, false},
        {"a clear of the window", [&] { _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0); }, true},
        {"a draw into the window", [&] { Scene(0); }, true},
        {"a read of the window", [&] { _device->ReadBackBuffer(); }, true},
        {"a copy of the window into a target", [&] { _device->StretchRect(window, target->GetSurfaceLevel0()); }, true},
        {"a present", [&] { _device->Present(); }, true},
        {"a reset",
         [&]
         {
             target->Release();
             target = nullptr;
             ASSERT_EQ(D3D_OK, _device->Reset(WIDTH, HEIGHT, 0));
         },
         true},
    };
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Scene(0);
        ASSERT_EQ(D3D_OK, _device->PresentLater());
        ASSERT_TRUE(_device->IsPresentPending());
        c.use();
        EXPECT_EQ(!c.shows, _device->IsPresentPending());
        _device->ShowPresented();
    }
    if (target)
        target->Release();
}

TEST_F(PartialRedraw9Test, StillFramesDrawNothing)
{
    Scene(0);
    ASSERT_EQ(D3D_OK, _device->Present());
    const uint32_t checker = Pixel(100, 20);
    for (int frame = 1; frame < 10; ++frame)
    {
        Scene(0);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    const Device9::RedrawStats r = _device->GetRedrawStats();
    EXPECT_GE(r.stillFrames, 8u);
    EXPECT_EQ(0u, r.redrawnPixels);
    ExpectNoDifference();
    // The kept picture survives the swaps: the still picture's checker and the background.
    EXPECT_EQ(checker, Pixel(100, 20));
    EXPECT_NE(0xFF000000u, Pixel(2, 2));
}

TEST_F(PartialRedraw9Test, ChangedTextureShowsWhereItIsDrawn)
{
    // The same draws every frame; the texture's pixels change between two frames: the list's keys
    // change with the texture's content, so every draw that reads it is drawn again.
    for (int frame = 0; frame < 6; ++frame)
    {
        if (frame == 3)
            Fill(_texture, 1);
        Scene(0);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    ExpectNoDifference();
    // Texel (0, 0) of the shifted checker is the second colour, at the background's top left.
    EXPECT_EQ(0xFFE0C040u, Pixel(2, 2));
}

TEST_F(PartialRedraw9Test, TextureChangedWithinTheFrameIsDrawnAsItWas)
{
    // A draw reads the texture, then the texture changes and another draw reads it: the first
    // keeps the old pixels (the list is drawn before the change).
    for (int frame = 0; frame < 4; ++frame)
    {
        Fill(_texture, 0);
        Begin();
        Quad(0, 0, WIDTH / 2, HEIGHT, 0xFFFFFFFF, _texture, false);
        Fill(_texture, 1);
        Quad(WIDTH / 2, 0, WIDTH, HEIGHT, 0xFFFFFFFF, _texture, false);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    ExpectNoDifference();
    // Each kept frame (all but the first) is drawn whole at the change.
    EXPECT_GE(_device->GetRedrawStats().directFrames, 3u);
    EXPECT_EQ(0xFF2060A0u, Pixel(2, 2));
    EXPECT_EQ(0xFFE0C040u, Pixel(WIDTH / 2 + 2, 2));
}

TEST_F(PartialRedraw9Test, BufferLockedAgainWithinTheFrameKeepsWhatWasDrawn)
{
    VertexBuffer9* buffer = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateVertexBuffer(4 * sizeof(Vertex), 0, FVF, D3DPOOL_MANAGED, &buffer));
    auto fill = [&](float x0, uint32_t color)
    {
        void* data = nullptr;
        ASSERT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
        const Vertex v[4] = {{x0, 10, 0.5f, color, 0, 0}, {x0 + 20, 10, 0.5f, color, 1, 0},
                             {x0, 30, 0.5f, color, 0, 1}, {x0 + 20, 30, 0.5f, color, 1, 1}};
        std::memcpy(data, v, sizeof v);
        ASSERT_EQ(D3D_OK, buffer->Unlock());
    };
    for (int frame = 0; frame < 4; ++frame)
    {
        Begin();
        Quad(0, 0, WIDTH, HEIGHT, 0xFF000000, nullptr, false);
        _device->SetStreamSource(0, buffer, 0, sizeof(Vertex));
        fill(10, 0xFFFF0000);
        _device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        fill(60, 0xFF00FF00);
        _device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        _device->SetStreamSource(0, nullptr, 0, 0);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    ExpectNoDifference();
    EXPECT_EQ(0xFFFF0000u, Pixel(20, 20));
    EXPECT_EQ(0xFF00FF00u, Pixel(70, 20));
    buffer->Release();
}

TEST_F(PartialRedraw9Test, TargetDrawnEachFrameShowsItsNewPicture)
{
    // A target texture drawn before the window's draws every frame (as a speech balloon's strip):
    // its new picture shows where the window draws it, its old one nowhere.
    Texture9* target = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &target));
    const uint32_t colours[3] = {0xFF0000FF, 0xFF00FFFF, 0xFFFF00FF};
    for (int frame = 0; frame < 9; ++frame)
    {
        Surface9* window = _device->GetRenderTarget(0);
        _device->SetRenderTarget(0, target->GetSurfaceLevel0());
        // Changes every third frame.
        _device->Clear(D3DCLEAR_TARGET, colours[(frame / 3) % 3], 1.0f, 0);
        _device->SetRenderTarget(0, window);
        Scene(0);
        Quad(20, 60, 40, 80, 0xFFFFFFFF, target, false);
        ASSERT_EQ(D3D_OK, _device->Present());
        EXPECT_EQ(colours[(frame / 3) % 3], Pixel(30, 70)) << "frame " << frame;
    }
    ExpectNoDifference();
    // The target is drawn again every frame: the square that shows it is redrawn, the rest kept.
    const Device9::RedrawStats r = _device->GetRedrawStats();
    EXPECT_GE(r.partialFrames, 7u);
    EXPECT_LT(r.redrawnPixels, uint64_t(r.partialFrames) * 40 * 40);
    target->Release();
}

TEST_F(PartialRedraw9Test, TargetDrawnAfterADrawThatReadItKeepsThatDrawsPicture)
{
    // The window draws the target, the target is drawn into anew, the window draws it again: the
    // first square shows the target as it was.
    Texture9* target = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &target));
    for (int frame = 0; frame < 5; ++frame)
    {
        Surface9* window = _device->GetRenderTarget(0);
        _device->SetRenderTarget(0, target->GetSurfaceLevel0());
        _device->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        _device->SetRenderTarget(0, window);
        Scene(0);
        Quad(20, 60, 40, 80, 0xFFFFFFFF, target, false);
        _device->SetRenderTarget(0, target->GetSurfaceLevel0());
        _device->Clear(D3DCLEAR_TARGET, 0xFFFF00FF, 1.0f, 0);
        _device->SetRenderTarget(0, window);
        Quad(60, 60, 80, 80, 0xFFFFFFFF, target, false);
        ASSERT_EQ(D3D_OK, _device->Present());
        EXPECT_EQ(0xFF0000FFu, Pixel(30, 70)) << "frame " << frame;
        EXPECT_EQ(0xFFFF00FFu, Pixel(70, 70)) << "frame " << frame;
    }
    ExpectNoDifference();
    target->Release();
}

TEST_F(PartialRedraw9Test, ReadOfTheFrameSeesTheWholePicture)
{
    for (int frame = 0; frame < 3; ++frame)
    {
        Scene(frame);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    // Before the present, the frame's draws are kept: a read draws them first.
    Begin();
    Quad(0, 0, WIDTH, HEIGHT, 0xFF000000, nullptr, false);
    Quad(10, 10, 30, 30, 0xFF00FF00, nullptr, false);
    EXPECT_EQ(0xFF00FF00u, Pixel(20, 20));
    EXPECT_EQ(0xFF000000u, Pixel(100, 80));
    ASSERT_EQ(D3D_OK, _device->Present());
    Scene(4);
    ASSERT_EQ(D3D_OK, _device->Present());
    ExpectNoDifference();
}

TEST_F(PartialRedraw9Test, FramesEndingInAnotherTargetAreRedrawnInTheWindowsRows)
{
    // Without the check, which draws each frame whole first and so binds the window: every frame
    // ends with a clear of a target texture, so the window is not bound when its passes begin. The
    // last frame drawn in parts is the one a whole redraw of the same frame gives.
    _device->SetPartialRedrawCheck(false);
    Texture9* target = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &target));
    auto frame = [&](int number)
    {
        Scene(number);
        Surface9* window = _device->GetRenderTarget(0);
        _device->SetRenderTarget(0, target->GetSurfaceLevel0());
        _device->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
        _device->SetRenderTarget(0, window);
        ASSERT_EQ(D3D_OK, _device->Present());
    };
    for (int number = 0; number < 12; ++number)
        frame(number);
    EXPECT_GE(_device->GetRedrawStats().partialFrames, 8u);
    const std::vector<uint32_t> parts = _device->ReadBackBuffer();
    EXPECT_FALSE(_device->SetPartialRedraw(false));
    frame(11);
    const std::vector<uint32_t> whole = _device->ReadBackBuffer();
    size_t differing = 0;
    for (size_t p = 0; p < parts.size(); ++p)
        differing += (parts[p] | 0xFF000000u) != (whole[p] | 0xFF000000u) ? 1 : 0;
    EXPECT_EQ(0u, differing);
    target->Release();
}

TEST_F(PartialRedraw9Test, LostFrameIsDroppedAndTheNextDrawnWhole)
{
    for (int frame = 0; frame < 3; ++frame)
    {
        Scene(frame);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    const uint64_t whole = _device->GetRedrawStats().wholeFrames;
    _device->SimulateDeviceLoss();
    Scene(3);
    EXPECT_EQ(D3DERR_DEVICELOST, _device->Present());
    _device->TestCooperativeLevel();
    EXPECT_EQ(D3DERR_DEVICENOTRESET, _device->TestCooperativeLevel());
    ASSERT_EQ(D3D_OK, _device->Reset(WIDTH, HEIGHT, 0));
    ASSERT_TRUE(_device->IsPartialRedraw());
    Scene(4);
    ASSERT_EQ(D3D_OK, _device->Present());
    EXPECT_EQ(whole + 1, _device->GetRedrawStats().wholeFrames);
    Scene(5);
    ASSERT_EQ(D3D_OK, _device->Present());
    ExpectNoDifference();
}

} // namespace
