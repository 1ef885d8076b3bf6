#include "platform/gl/Device9.h"

#include "GLTestContext.h"
#include "recorder/DrawRecorder.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

using namespace Platform;

namespace
{
// A 32 x 24 grid of 2 x 2-pixel squares over the test window, each in a colour of its own, as a
// triangle list of 20-byte vertices (a stride beyond the format's 16 bytes): 92,160 bytes, no whole
// number of the device's 4 KB pieces.
struct GridVertex
{
    float x, y, z;
    uint32_t c;
    float unused;
};
constexpr int GRID_COLUMNS = 32, GRID_ROWS = 24, GRID_SQUARES = GRID_COLUMNS * GRID_ROWS;

uint32_t GridColor(int square)
{
    return 0xFF000000u | ((uint32_t(square) * 2654435761u) >> 8);
}

void GridSquare(int square, uint32_t color, GridVertex corners[4])
{
    const float x = float(square % GRID_COLUMNS * 2), y = float(square / GRID_COLUMNS * 2);
    corners[0] = {x, y, 0, color, 0};
    corners[1] = {x + 2, y, 0, color, 0};
    corners[2] = {x, y + 2, 0, color, 0};
    corners[3] = {x + 2, y + 2, 0, color, 0};
}

// The squares whose pixels are not the colour expected(square) says, and the first of them (-1:
// none); pixel(x, y) reads the back buffer.
template <typename Expected, typename Pixel> std::pair<int, int> WrongSquares(Expected expected, Pixel pixel)
{
    int wrong = 0, first = -1;
    for (int square = 0; square < GRID_SQUARES; ++square)
        for (int p = 0; p < 4; ++p)
            if (pixel(square % GRID_COLUMNS * 2 + p % 2, square / GRID_COLUMNS * 2 + p / 2) != expected(square))
            {
                ++wrong;
                first = first < 0 ? square : first;
            }
    return {wrong, first};
}

std::vector<GridVertex> GridList()
{
    std::vector<GridVertex> list;
    for (int square = 0; square < GRID_SQUARES; ++square)
    {
        GridVertex v[4];
        GridSquare(square, GridColor(square), v);
        for (int k : {0, 1, 2, 2, 1, 3})
            list.push_back(v[k]);
    }
    return list;
}

class Device9Test : public TestSupport::GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        if (!_device)
            return;
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 0);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
        SetPixelProjection();
    }
};

TEST_F(Device9Test, ClearFillsTheViewportOnly)
{
    _device->Clear(D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0);
    D3DVIEWPORT9 vp{4, 2, 8, 6, 0, 1};
    _device->SetViewport(vp);
    _device->Clear(D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
    EXPECT_EQ(0xFF102030u, Pixel(0, 0));
    EXPECT_EQ(0xFFFF0000u, Pixel(4, 2));
    EXPECT_EQ(0xFFFF0000u, Pixel(11, 7));
    EXPECT_EQ(0xFF102030u, Pixel(12, 7));
    EXPECT_EQ(0xFF102030u, Pixel(11, 8));
    EXPECT_EQ(D3D_OK, _device->Present());
}

TEST_F(Device9Test, QuadCoversExactlyItsPixels)
{
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawScreenQuad(2, 3, 12, 13, 0xFF00FF00);
    EXPECT_EQ(0xFF00FF00u, Pixel(2, 3));
    EXPECT_EQ(0xFF00FF00u, Pixel(11, 12));
    EXPECT_EQ(0xFF000000u, Pixel(1, 3));
    EXPECT_EQ(0xFF000000u, Pixel(2, 2));
    EXPECT_EQ(0xFF000000u, Pixel(12, 12));
    EXPECT_EQ(0xFF000000u, Pixel(11, 13));
}

TEST_F(Device9Test, CullModeCullsD3DClockwiseFaces)
{
    struct Case
    {
        const char* name;
        uint32_t cull;
        bool clockwiseDrawn;
    } cases[] = {{"none", D3DCULL_NONE, true}, {"cw", D3DCULL_CW, false}, {"ccw", D3DCULL_CCW, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        _device->SetRenderState(D3DRS_CULLMODE, c.cull);
        // Top-left, top-right, bottom-left: clockwise on screen.
        struct V
        {
            float x, y, z;
            uint32_t c;
        } v[3] = {{0, 0, 0, 0xFFFFFFFF}, {20, 0, 0, 0xFFFFFFFF}, {0, 20, 0, 0xFFFFFFFF}};
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(V));
        EXPECT_EQ(c.clockwiseDrawn, Pixel(2, 2) == 0xFFFFFFFFu);
    }
}

TEST_F(Device9Test, DepthRangeIsZeroToOne)
{
    _device->SetRenderState(D3DRS_ZENABLE, 1);
    _device->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    struct V
    {
        float x, y, z;
        uint32_t c;
    };
    // z 0.0 is the near plane in D3D and must survive; z 1.0 is on the far plane and passes LESSEQUAL.
    V nearQuad[4] = {{0, 0, 0.0f, 0xFFFF0000}, {10, 0, 0.0f, 0xFFFF0000}, {0, 10, 0.0f, 0xFFFF0000},
                     {10, 10, 0.0f, 0xFFFF0000}};
    V farQuad[4] = {{0, 0, 0.5f, 0xFF0000FF}, {20, 0, 0.5f, 0xFF0000FF}, {0, 20, 0.5f, 0xFF0000FF},
                    {20, 20, 0.5f, 0xFF0000FF}};
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, nearQuad, sizeof(V));
    _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, farQuad, sizeof(V));
    EXPECT_EQ(0xFFFF0000u, Pixel(5, 5));
    EXPECT_EQ(0xFF0000FFu, Pixel(15, 15));
}

// Vertices and indices from the caller's memory, many kilobytes of them, each put where it says:
// the grid as a triangle list, as squares of 16-bit and of 32-bit indices, and as the last square
// alone through the last indices; the caller's memory is overwritten right after each draw, and a
// small square drawn after it.
TEST_F(Device9Test, DrawsFromMemoryOfManyVerticesPutEachSquareWhereItsVerticesSay)
{
    typedef GridVertex V;
    ASSERT_EQ(uint32_t(GRID_COLUMNS * 2), WIDTH);
    ASSERT_EQ(uint32_t(GRID_ROWS * 2), HEIGHT);
    const std::vector<V> list = GridList();
    // One vertex no index names ahead of the squares' corners: 3073 of them fill no whole number
    // of pieces either.
    std::vector<V> corners(1, V{0, 0, 0, 0xFFFFFFFF, 0});
    std::vector<uint32_t> indices;
    for (int square = 0; square < GRID_SQUARES; ++square)
    {
        V v[4];
        GridSquare(square, GridColor(square), v);
        const uint32_t first = uint32_t(corners.size());
        corners.insert(corners.end(), v, v + 4);
        for (int k : {0, 1, 2, 2, 1, 3})
            indices.push_back(first + uint32_t(k));
    }
    const std::vector<uint16_t> shortIndices(indices.begin(), indices.end());
    enum class Kind
    {
        List,
        Short,
        Long,
        LastSquare
    };
    const struct
    {
        const char* name;
        Kind kind;
    } cases[] = {{"a list", Kind::List},
                 {"16-bit indices", Kind::Short},
                 {"32-bit indices", Kind::Long},
                 {"the last square's indices", Kind::LastSquare}};
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
        std::vector<V> vertices = c.kind == Kind::List ? list : corners;
        std::vector<uint16_t> shorts = shortIndices;
        std::vector<uint32_t> longs = indices;
        const uint32_t count = uint32_t(indices.size());
        if (c.kind == Kind::List)
            _device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, uint32_t(vertices.size() / 3), vertices.data(), sizeof(V));
        else if (c.kind == Kind::Short)
            _device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, uint32_t(vertices.size()), count / 3, shorts.data(),
                                            D3DFMT_INDEX16, vertices.data(), sizeof(V));
        else if (c.kind == Kind::Long)
            _device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, uint32_t(vertices.size()), count / 3, longs.data(),
                                            D3DFMT_INDEX32, vertices.data(), sizeof(V));
        else
            _device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, uint32_t(vertices.size()), 2,
                                            longs.data() + count - 6, D3DFMT_INDEX32, vertices.data(), sizeof(V));
        // What GL was given stands: the caller's memory is its own again once the call returns.
        std::fill(vertices.begin(), vertices.end(), V{0, 0, 0, 0xFFFFFFFF, 0});
        std::fill(shorts.begin(), shorts.end(), uint16_t(0));
        std::fill(longs.begin(), longs.end(), 0u);
        const auto [wrong, first] = WrongSquares(
            [&](int square)
            { return c.kind != Kind::LastSquare || square == GRID_SQUARES - 1 ? GridColor(square) : 0xFF000000u; },
            [this](int x, int y) { return Pixel(x, y); });
        EXPECT_EQ(0, wrong) << "first wrong square " << first;
        DrawScreenQuad(4, 4, 6, 6, 0xFF00FF00);
        EXPECT_EQ(0xFF00FF00u, Pixel(5, 5));
        EXPECT_EQ(c.kind == Kind::LastSquare ? 0xFF000000u : GridColor(GRID_COLUMNS * 3 + 3), Pixel(7, 7));
    }
}

// A vertex buffer of the grid, filled whole and then a run of it again at an offset that is no
// multiple of the 4 KB pieces (squares 300 to 499 in other colours): drawn, each square shows
// what its latest vertices say.
TEST_F(Device9Test, AVertexBufferFilledAgainInPartShowsItsLatestVertices)
{
    typedef GridVertex V;
    const std::vector<V> list = GridList();
    VertexBuffer9* buffer = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateVertexBuffer(uint32_t(list.size() * sizeof(V)), 0, D3DFVF_XYZ | D3DFVF_DIFFUSE,
                                                  D3DPOOL_MANAGED, &buffer));
    void* data = nullptr;
    ASSERT_EQ(D3D_OK, buffer->Lock(0, 0, &data, 0));
    std::memcpy(data, list.data(), list.size() * sizeof(V));
    buffer->Unlock();
    const int FIRST = 300, CHANGED = 200;
    const auto changed = [&](int square) { return square >= FIRST && square < FIRST + CHANGED; };
    ASSERT_EQ(D3D_OK, buffer->Lock(uint32_t(FIRST * 6 * sizeof(V)), uint32_t(CHANGED * 6 * sizeof(V)), &data, 0));
    V* run = static_cast<V*>(data);
    for (int square = FIRST; square < FIRST + CHANGED; ++square)
    {
        V v[4];
        GridSquare(square, GridColor(square) ^ 0x00FFFFFFu, v);
        for (int k : {0, 1, 2, 2, 1, 3})
            *run++ = v[k];
    }
    buffer->Unlock();
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    _device->SetStreamSource(0, buffer, 0, sizeof(V));
    _device->DrawPrimitive(D3DPT_TRIANGLELIST, 0, uint32_t(list.size() / 3));
    const auto [wrong, first] =
        WrongSquares([&](int square) { return changed(square) ? GridColor(square) ^ 0x00FFFFFFu : GridColor(square); },
                     [this](int x, int y) { return Pixel(x, y); });
    EXPECT_EQ(0, wrong) << "first wrong square " << first;
    _device->SetStreamSource(0, nullptr, 0, 0);
    buffer->Release();
}

// Lit meshes side by side, each in the colour its material gives it or, when its vertices carry
// colours, theirs: a material set after a mesh of vertex colours, or the same material as that
// mesh's, shows on the next mesh.
TEST_F(Device9Test, ALitMeshAfterOneOfVertexColoursShowsItsMaterial)
{
    struct V
    {
        float x, y, z;
        float nx, ny, nz;
        uint32_t c;
    };
    _device->SetRenderState(D3DRS_LIGHTING, 1);
    _device->SetRenderState(D3DRS_AMBIENT, 0);
    D3DLIGHT9 light;
    light.Type = D3DLIGHT_DIRECTIONAL;
    light.Diffuse = {1, 1, 1, 1};
    light.Direction = {0, 0, 1};
    _device->SetLight(0, light);
    _device->LightEnable(0, true);
    D3DMATERIAL9 white, red;
    white.Diffuse = {1, 1, 1, 1};
    red.Diffuse = {1, 0, 0, 1};
    const struct
    {
        const D3DMATERIAL9* material;
        uint32_t vertexColor; // 0: the vertices carry none
        uint32_t expected;
    } meshes[] = {{&white, 0, 0xFFFFFFFF},
                  {&white, 0xFF00FF00, 0xFF00FF00},
                  {&red, 0, 0xFFFF0000},
                  {&red, 0xFF0000FF, 0xFF0000FF},
                  // The material the vertex colours stood for, set once for both meshes.
                  {&red, 0, 0xFFFF0000},
                  {&white, 0, 0xFFFFFFFF}};
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    float x = 0;
    for (const auto& mesh : meshes)
    {
        const V v[4] = {{x, 0, 0, 0, 0, -1, mesh.vertexColor},
                        {x + 8, 0, 0, 0, 0, -1, mesh.vertexColor},
                        {x, 8, 0, 0, 0, -1, mesh.vertexColor},
                        {x + 8, 8, 0, 0, 0, -1, mesh.vertexColor}};
        _device->SetMaterial(*mesh.material);
        _device->SetFVF(uint32_t(D3DFVF_XYZ | D3DFVF_NORMAL) | (mesh.vertexColor ? uint32_t(D3DFVF_DIFFUSE) : 0u));
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
        x += 10;
    }
    for (size_t i = 0; i < sizeof meshes / sizeof meshes[0]; ++i)
        EXPECT_EQ(meshes[i].expected, Pixel(int(i) * 10 + 4, 4)) << "mesh " << i;
}

TEST_F(Device9Test, BackBufferIsTheWindowAndCopiesOutUpright)
{
    // The test window has the back buffer's size, depth and alpha: drawing goes straight into it.
    EXPECT_TRUE(_device->IsBackBufferInWindow());
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawScreenQuad(2, 3, 12, 13, 0xFF00FF00);
    Surface9* copy = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateRenderTarget(WIDTH, HEIGHT, D3DFMT_A8R8G8B8, true, &copy));
    ASSERT_EQ(D3D_OK, _device->StretchRect(_device->GetBackBuffer(), copy));
    D3DLOCKED_RECT9 locked;
    ASSERT_EQ(D3D_OK, copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    auto at = [&](int x, int y) { return static_cast<const uint32_t*>(locked.pBits)[y * locked.Pitch / 4 + x]; };
    EXPECT_EQ(0xFF00FF00u, at(2, 3));
    EXPECT_EQ(0xFF00FF00u, at(11, 12));
    EXPECT_EQ(0xFF000000u, at(2, 2));
    EXPECT_EQ(0xFF000000u, at(11, 13));
    copy->UnlockRect();
    // And back into the window, upside down from the target's rows.
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    ASSERT_EQ(D3D_OK, _device->StretchRect(copy, _device->GetBackBuffer()));
    EXPECT_EQ(0xFF00FF00u, Pixel(2, 3));
    EXPECT_EQ(0xFF000000u, Pixel(2, 2));
    EXPECT_EQ(0xFF000000u, Pixel(11, 13));
    copy->Release();
}

// A script's CloseApplication and the screensaver's end destroy the system window while the
// device lives on to the game's end: the device then neither swaps into the freed window nor binds
// or asks SDL of it (SDL says "Invalid window" of a pointer it no longer knows; without ASan it may
// put the next window in the freed one's place), and it still ends cleanly.
TEST_F(Device9Test, ADeviceWhoseWindowWasDestroyedNeitherSwapsNorBindsAWindow)
{
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    DrawScreenQuad(2, 3, 12, 13, 0xFF00FF00);
    ASSERT_EQ(D3D_OK, _device->PresentLater());
    ASSERT_TRUE(_device->IsPresentPending());
    SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
    _window = nullptr;
    SDL_Window* other = SDL_CreateWindow("other", 0, 0, int(WIDTH), int(HEIGHT), SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(other) << SDL_GetError();
    SDL_ClearError();
    _device->ShowPresented();
    DrawScreenQuad(2, 3, 12, 13, 0xFF00FF00);
    EXPECT_EQ(D3D_OK, _device->PresentLater());
    EXPECT_FALSE(_device->IsPresentPending());
    EXPECT_EQ(D3D_OK, _device->Present());
    _device->GetDisplayRefreshRate();
    _device->MakeCurrent(false);
    _device->MakeCurrent(true);
    EXPECT_NE(other, SDL_GL_GetCurrentWindow());
    _device.reset();
    EXPECT_NE(other, SDL_GL_GetCurrentWindow());
    EXPECT_EQ(std::string(), SDL_GetError());
    SDL_DestroyWindow(other);
}

// GL is flushed after every so many draws of a frame, so that a rasteriser starts on them while the
// frame goes on: clears do not count, the present and a new interval start the count again, and 0
// leaves it to the present. The bench's record holds each flush after its draw.
TEST_F(Device9Test, GLIsFlushedAfterEverySoManyDrawsOfAFrame)
{
    // A frame's steps: 'd' a draw, 'c' a clear, 'p' the present, 'i' the interval set again.
    // Expected: the records, 'f' a flush.
    const struct
    {
        uint32_t interval;
        const char* steps;
        const char* records;
    } cases[] = {
        {3, "dd", "dd"},    {3, "ddd", "dddf"},  {3, "ddddddd", "dddfdddfd"},
        {2, "dcd", "dcdf"}, {2, "dpdd", "dddf"}, {2, "dpdpd", "ddd"},
        {2, "did", "dd"},   {1, "dd", "dfdf"},   {0, "dddddd", "dddddd"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.steps);
        _device->SetFlushInterval(c.interval);
        EXPECT_EQ(c.interval, _device->GetFlushInterval());
        std::vector<Bench::DrawRecord> records;
        const uint64_t before = _device->GetGLFlushCount();
        Bench::SetDrawRecording(*_device, &records);
        for (const char* step = c.steps; *step; ++step)
        {
            if (*step == 'd')
                DrawScreenQuad(2, 3, 12, 13, 0xFF00FF00);
            else if (*step == 'c')
                _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
            else if (*step == 'p')
                ASSERT_EQ(D3D_OK, _device->Present());
            else
                _device->SetFlushInterval(c.interval);
        }
        Bench::SetDrawRecording(*_device, nullptr);
        std::string kinds;
        for (const Bench::DrawRecord& r : records)
            kinds += r.isFlush ? 'f' : r.isClear ? 'c' : 'd';
        EXPECT_EQ(c.records, kinds);
        EXPECT_EQ(uint64_t(std::count(kinds.begin(), kinds.end(), 'f')), _device->GetGLFlushCount() - before);
        ASSERT_EQ(D3D_OK, _device->Present());
    }
    _device->SetFlushInterval(Device9::DEFAULT_FLUSH_INTERVAL);
}

} // namespace
