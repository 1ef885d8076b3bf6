/*
 * Draws textured shapes through the device and reads pixels back to check that textures behave as
 * in Direct3D: channel order, the row at v = 0, filtering, reset rules, cube map loading and
 * meshes gathered before they are sent. The fixture shows a texture's colour and alpha alone, so a
 * pixel read back is the sample itself. MakeTexture fills a single-level texture through a lock,
 * and DrawTexturedQuad lays the texture set on stage 0 over a rectangle given in pixels. The tests
 * release the textures and buffers they make.
 */
#include "platform/gl/Device9.h"
#include "recorder/DrawRecorder.h"

#include "GLTestContext.h"

#include <cstring>
#include <fstream>
#include <vector>

using namespace Platform;

namespace
{

class Texture9Test : public TestSupport::GLDeviceTest
{
protected:
    void SetUp() override
    {
        GLDeviceTest::SetUp();
        if (_device)
            SetStates();
    }

    // Kept apart from SetUp because the reset test needs it a second time. Alpha is taken from the
    // texture as well as colour, so all four bytes of a pixel can be compared.
    void SetStates()
    {
        _device->SetRenderState(D3DRS_LIGHTING, 0);
        _device->SetRenderState(D3DRS_ZENABLE, 0);
        _device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        _device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        _device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
        _device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        SetPixelProjection();
    }

    // v runs from 0 at y0 to 1 at y1, so the texture's first row belongs at the top.
    void DrawTexturedQuad(float x0, float y0, float x1, float y1)
    {
        struct V
        {
            float x, y, z;
            uint32_t c;
            float u, v;
        } v[4] = {{x0, y0, 0, 0xFFFFFFFF, 0, 0},
                  {x1, y0, 0, 0xFFFFFFFF, 1, 0},
                  {x0, y1, 0, 0xFFFFFFFF, 0, 1},
                  {x1, y1, 0, 0xFFFFFFFF, 1, 1}};
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | (1 << D3DFVF_TEXCOUNT_SHIFT));
        _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
    }

    // Copies size bytes in one piece without looking at the pitch, so the bytes must already be
    // laid out row after row as the locked level is. The caller releases the texture.
    Texture9* MakeTexture(Format9 format, uint32_t width, uint32_t height, const void* bytes, size_t size,
                          Pool9 pool = D3DPOOL_MANAGED)
    {
        Texture9* texture = nullptr;
        EXPECT_EQ(D3D_OK, _device->CreateTexture(width, height, 1, 0, format, pool, &texture));
        D3DLOCKED_RECT9 locked;
        EXPECT_EQ(D3D_OK, texture->LockRect(0, &locked, nullptr, 0));
        std::memcpy(locked.pBits, bytes, size);
        texture->UnlockRect(0);
        return texture;
    }
};

TEST_F(Texture9Test, EachFormatSamplesWithD3DChannels)
{
    struct Case
    {
        const char* name;
        Format9 format;
        // Low byte first, as little-endian memory holds the value: {0x21, 0x84} is 0x8421, whose
        // 4-bit channels 8, 4, 2 and 1 widen to 0x88442211.
        std::vector<uint8_t> bytes;
        // The sample as A8R8G8B8. Channels a format lacks get fixed values: the 0x80 in the X8
        // byte reads as alpha 0xFF, L8 repeats its byte in red, green and blue, and A8 gives black
        // with its own alpha.
        uint32_t expected;
    } cases[] = {
        {"A8R8G8B8", D3DFMT_A8R8G8B8, {0x30, 0x20, 0x10, 0x80}, 0x80102030},
        {"X8R8G8B8", D3DFMT_X8R8G8B8, {0x30, 0x20, 0x10, 0x80}, 0xFF102030},
        {"A4R4G4B4", D3DFMT_A4R4G4B4, {0x21, 0x84}, 0x88442211},
        {"A1R5G5B5", D3DFMT_A1R5G5B5, {0x00, 0xFC}, 0xFFFF0000},
        {"R5G6B5", D3DFMT_R5G6B5, {0xE0, 0x07}, 0xFF00FF00},
        {"L8", D3DFMT_L8, {0x40}, 0xFF404040},
        {"A8", D3DFMT_A8, {0x40}, 0x40000000},
        {"A8L8", D3DFMT_A8L8, {0x40, 0x80}, 0x80404040},
        // One DXT1 block: colour 0 red, colour 1 blue, every index 0.
        {"DXT1", D3DFMT_DXT1, {0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0}, 0xFFFF0000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // DXT1 stores blocks of 4 x 4 texels, so its one block of 8 bytes needs a 4 x 4 texture;
        // the other formats get a single texel.
        uint32_t size = c.format == D3DFMT_DXT1 ? 4 : 1;
        Texture9* texture = MakeTexture(c.format, size, size, c.bytes.data(), c.bytes.size());
        // Cleared to zero alpha, so an alpha of 0xFF in the result comes from the sample.
        _device->Clear(D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
        _device->SetTexture(0, texture);
        DrawTexturedQuad(0, 0, 8, 8);
        EXPECT_TRUE(TestSupport::NearColor(c.expected, Pixel(4, 4), 1)) << std::hex << Pixel(4, 4);
        _device->SetTexture(0, nullptr);
        texture->Release();
    }
}

// A picture laid texel for texel on whole pixels samples by point in place of its bilinear filter,
// with the very same pixels; any other placement keeps the filter. Each case is drawn with the
// point sampling allowed and again without it, over a texture whose neighbouring texels all
// differ, so that a blend of two would show.
TEST_F(Texture9Test, APictureAtItsOwnSizeOnWholePixelsSamplesByPointWithTheSamePixels)
{
    const uint32_t W = 16, H = 8;
    std::vector<uint32_t> texels(W * 2 * H * 2);
    // Opaque colours scattered by the multiplication: texel 0 is 0xFF000000, texel 1 is
    // 0xFF9E3779. With neighbours this far apart even a slight blend changes a pixel.
    for (size_t i = 0; i < texels.size(); ++i)
        texels[i] = 0xFF000000u | uint32_t(i * 0x9E3779B1u >> 8);
    Texture9* small = MakeTexture(D3DFMT_A8R8G8B8, W, H, texels.data(), W * H * 4);
    // Twice the size, drawn in halves through the stage's matrix (as the game draws a picture
    // padded into a larger texture).
    Texture9* large = MakeTexture(D3DFMT_A8R8G8B8, W * 2, H * 2, texels.data(), texels.size() * 4);
    Texture9* mipmapped = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(W, H, 2, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &mipmapped));
    // Level 1 is 8 x 4 and takes the first 8 texels of the first 4 rows, not a reduced picture.
    // The copy goes row by row because the source rows stay 16 texels long.
    for (uint32_t level = 0; level < 2; ++level)
    {
        D3DLOCKED_RECT9 locked;
        ASSERT_EQ(D3D_OK, mipmapped->LockRect(level, &locked, nullptr, 0));
        for (uint32_t row = 0; row < (H >> level); ++row)
            std::memcpy(static_cast<uint8_t*>(locked.pBits) + row * uint32_t(locked.Pitch), &texels[row * W],
                        (W >> level) * 4);
        mipmapped->UnlockRect(level);
    }
    // The values of GL_NEAREST and GL_LINEAR, in which the draw records give the filter.
    const uint32_t NEAREST = 0x2600, LINEAR = 0x2601;
    struct Case
    {
        const char* name;
        Texture9* texture;
        float x, y, width, height;
        // Coordinates at the top-left and bottom-right corners. Sampling is exact when one pixel
        // steps one texel and pixel centres fall on texel centres. 16 pixels over 16 texels do so,
        // mirrored too; 15 pixels over 16 texels step about 1.07, and a shift of 0.25 / 16 misses
        // the centres by a quarter texel.
        float u0, v0, u1, v1;
        bool halves;      // the stage's matrix takes the coordinates to the texture's top-left quarter
        uint32_t mipFilter;
        // Whether the draw should turn to point sampling where that is allowed. The mipmapped case
        // lies exactly on the pixels and still keeps its filter.
        bool point;
    } cases[] = {
        {"its own size on whole pixels", small, 8, 8, W, H, 0, 0, 1, 1, false, D3DTEXF_NONE, true},
        {"mirrored", small, 8, 8, W, H, 1, 1, 0, 0, false, D3DTEXF_NONE, true},
        {"through the stage's matrix", large, 20, 30, W, H, 0, 0, 1, 1, true, D3DTEXF_NONE, true},
        {"half a pixel off", small, 8.5f, 8, W, H, 0, 0, 1, 1, false, D3DTEXF_NONE, false},
        {"a quarter texel off", small, 8, 8, W, H, 0.25f / W, 0, 1 + 0.25f / W, 1, false, D3DTEXF_NONE, false},
        {"twice its size", small, 8, 8, W * 2, H * 2, 0, 0, 1, 1, false, D3DTEXF_NONE, false},
        {"one texel short", small, 8, 8, W - 1, H, 0, 0, 1, 1, false, D3DTEXF_NONE, false},
        {"mipmapped", mipmapped, 8, 8, W, H, 0, 0, 1, 1, false, D3DTEXF_LINEAR, false},
    };
    // Both filters ask for bilinear, so a recorded NEAREST can only be the device's own choice.
    // Clamping keeps a blend at the edge from reaching round to the far side.
    _device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    _device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    _device->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    _device->SetSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP);
    // The records hold the draws alone: the frame here is never presented, and its draws would
    // reach the flush interval.
    _device->SetFlushInterval(0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _device->SetTexture(0, c.texture);
        _device->SetSamplerState(0, D3DSAMP_MIPFILTER, c.mipFilter);
        // With halves, u = 1 becomes 0.5, which is texel 16 of the 32 in a row: 16 texels over 16
        // pixels, exact again.
        D3DMATRIX9 halves{};
        halves.m[0] = halves.m[5] = c.halves ? 0.5f : 1.0f;
        halves.m[10] = halves.m[15] = 1.0f;
        _device->SetTransform(D3DTS_TEXTURE0, halves);
        _device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, c.halves ? D3DTTFF_COUNT2 : D3DTTFF_DISABLE);
        struct V
        {
            float x, y, z;
            uint32_t c;
            float u, v;
        } v[4] = {{c.x, c.y, 0, 0xFFFFFFFF, c.u0, c.v0},
                  {c.x + c.width, c.y, 0, 0xFFFFFFFF, c.u1, c.v0},
                  {c.x, c.y + c.height, 0, 0xFFFFFFFF, c.u0, c.v1},
                  {c.x + c.width, c.y + c.height, 0, 0xFFFFFFFF, c.u1, c.v1}};
        _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE | (1 << D3DFVF_TEXCOUNT_SHIFT));
        // First a picture at its own size elsewhere in the same states: a draw after it that is
        // not exact samples bilinearly again.
        V exact[4] = {{40, 30, 0, 0xFFFFFFFF, 0, 0},
                      {40 + W, 30, 0, 0xFFFFFFFF, 1, 0},
                      {40, 30 + H, 0, 0xFFFFFFFF, 0, 1},
                      {40 + W, 30 + H, 0, 0xFFFFFFFF, 1, 1}};
        std::vector<uint32_t> pictures[2];
        std::vector<Bench::DrawRecord> records;
        for (const bool allowed : {true, false})
        {
            _device->SetExactTexelSampling(allowed);
            _device->Clear(D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
            _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, exact, sizeof(V));
            // Recording is on for the case's own draw alone, so records[0] is the pass with point
            // sampling allowed and records[1] the pass without.
            Bench::SetDrawRecording(*_device, &records);
            _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
            Bench::SetDrawRecording(*_device, nullptr);
            pictures[allowed ? 0 : 1] = _device->ReadBackBuffer();
        }
        _device->SetExactTexelSampling(true);
        ASSERT_EQ(2u, records.size());
        ASSERT_EQ(1u, records[0].stages.size());
        EXPECT_EQ(c.point ? NEAREST : LINEAR, records[0].stages[0].magFilter);
        EXPECT_EQ(LINEAR, records[1].stages[0].magFilter);
        size_t differing = 0;
        for (size_t i = 0; i < pictures[0].size(); ++i)
            differing += pictures[0][i] != pictures[1][i];
        EXPECT_EQ(0u, differing);
        // The picture is there, texel for texel where it lies so.
        if (c.point && !c.halves && c.u0 == 0)
        {
            // The back buffer still holds the pass drawn without point sampling. Texel 7 * 16 + 15
            // = 127, the last one, belongs at pixel (23, 15).
            EXPECT_EQ(texels[0], Pixel(int(c.x), int(c.y)));
            EXPECT_EQ(texels[(H - 1) * W + W - 1], Pixel(int(c.x + c.width) - 1, int(c.y + c.height) - 1));
        }
    }
    _device->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    _device->SetTexture(0, nullptr);
    small->Release();
    large->Release();
    mipmapped->Release();
}

TEST_F(Texture9Test, RowZeroIsAtVZero)
{
    const uint32_t rows[2] = {0xFFFF0000, 0xFF0000FF};
    Texture9* texture = MakeTexture(D3DFMT_A8R8G8B8, 1, 2, rows, sizeof(rows));
    _device->SetTexture(0, texture);
    // Eight pixels cover two rows, four each: y = 1 falls in row 0 and y = 6 in row 1.
    DrawTexturedQuad(0, 0, 8, 8);
    EXPECT_EQ(0xFFFF0000u, Pixel(4, 1));
    EXPECT_EQ(0xFF0000FFu, Pixel(4, 6));
    texture->Release();
}

TEST_F(Texture9Test, RenderTargetTextureReadsTopRowAtVZero)
{
    Texture9* target = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                             &target));
    Surface9* back = _device->GetRenderTarget(0);
    ASSERT_EQ(D3D_OK, _device->SetRenderTarget(0, target->GetSurfaceLevel0()));
    _device->SetDepthStencilSurface(nullptr);
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_DISABLE);
    _device->Clear(D3DCLEAR_TARGET, 0xFF0000FF, 1.0f, 0);
    // Red on the top half of the target (the projection is the back buffer's: scale to 16 x 16).
    struct V
    {
        float x, y, z;
        uint32_t c;
    } v[4] = {{0, 0, 0, 0xFFFF0000}, {64, 0, 0, 0xFFFF0000}, {0, 24, 0, 0xFFFF0000}, {64, 24, 0, 0xFFFF0000}};
    _device->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
    _device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(V));
    D3DLOCKED_RECT9 locked;
    ASSERT_EQ(D3D_OK, target->GetSurfaceLevel0()->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    const uint32_t* bits = static_cast<const uint32_t*>(locked.pBits);
    // Element 15 * 16 is the first texel of the last row, for rows of 16 texels. Red at 0 and blue
    // there show that a locked target gives its top row first.
    EXPECT_EQ(0xFFFF0000u, bits[0]);
    EXPECT_EQ(0xFF0000FFu, bits[15 * 16]);
    target->GetSurfaceLevel0()->UnlockRect();

    // The target has to stop being drawn to before it is sampled as a texture.
    _device->SetRenderTarget(0, back);
    _device->SetDepthStencilSurface(_device->GetAutoDepthStencilSurface());
    _device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    _device->SetTexture(0, target);
    // One pixel per texel, so rows 2 and 13 fall in the red upper half and the blue lower half.
    DrawTexturedQuad(0, 0, 16, 16);
    EXPECT_EQ(0xFFFF0000u, Pixel(8, 2));
    EXPECT_EQ(0xFF0000FFu, Pixel(8, 13));
    _device->SetTexture(0, nullptr);
    target->Release();
}

TEST_F(Texture9Test, ResetNeedsDefaultPoolReleasedAndKeepsManagedPixels)
{
    const uint32_t green = 0xFF00FF00;
    Texture9* managed = MakeTexture(D3DFMT_A8R8G8B8, 1, 1, &green, 4);
    Texture9* dynamic = nullptr;
    // Direct3D refuses a reset while default-pool resources exist, whereas managed ones may stay.
    // This texture is there to stand in the way.
    ASSERT_EQ(D3D_OK, _device->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dynamic));

    _device->SimulateDeviceLoss();
    EXPECT_EQ(D3DERR_DEVICELOST, _device->TestCooperativeLevel());
    EXPECT_EQ(D3DERR_DEVICELOST, _device->Present());
    EXPECT_EQ(D3DERR_DEVICENOTRESET, _device->TestCooperativeLevel());
    // Refused while the dynamic texture exists. The same call succeeds after its release, so a
    // refused reset must leave the device ready for another try.
    EXPECT_EQ(D3DERR_INVALIDCALL, _device->Reset(WIDTH, HEIGHT, 0));
    dynamic->Release();
    ASSERT_EQ(D3D_OK, _device->Reset(WIDTH, HEIGHT, 0));
    EXPECT_EQ(D3D_OK, _device->TestCooperativeLevel());

    // The reset restored D3D's default states; set ours again and draw the managed texture.
    SetStates();
    // The texel is not written again after the reset: the green has to come from what the device
    // kept for the managed pool.
    _device->SetTexture(0, managed);
    DrawTexturedQuad(0, 0, 8, 8);
    EXPECT_EQ(green, Pixel(3, 3));
    managed->Release();
}

TEST_F(Texture9Test, CubeMapFromDdsFile)
{
    // 1 x 1 A8R8G8B8 cube map: faces +X..-Z coloured 1..6.
    std::vector<uint8_t> file(128 + 6 * 4, 0);
    // Offsets count from the start of the file, the 4-byte magic included. The header ends at 128
    // and the six faces follow, 4 bytes each.
    auto put = [&file](size_t offset, uint32_t value) { std::memcpy(&file[offset], &value, 4); };
    std::memcpy(file.data(), "DDS ", 4);
    put(4, 124);
    put(8, 0x100F);
    put(12, 1);
    put(16, 1);
    put(20, 4);
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1008);
    put(112, 0xFE00);
    // Face 0 is 0xFF000001 at offset 128 and face 5 is 0xFF000006 at 148, the last four of the
    // file's 152 bytes.
    for (uint32_t face = 0; face < 6; ++face)
        put(128 + 4 * face, 0xFF000000 | (face + 1));
    std::string path = ::testing::TempDir() + "cube.dds";
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the loader opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), long(file.size()));
    Texture9* cube = nullptr;
    ASSERT_EQ(D3D_OK, CreateCubeTextureFromFile9(_device.get(), path, &cube));
    EXPECT_EQ(Texture9::Type::Cube, cube->GetType());
    EXPECT_EQ(1u, cube->GetWidth());
    cube->Release();

    Texture9* volume = nullptr;
    // A cube map file asked for as a volume is an invalid call, while a path with no file behind
    // it is reported as not available, so callers can tell the two apart.
    EXPECT_EQ(D3DERR_INVALIDCALL, CreateVolumeTextureFromFile9(_device.get(), path, &volume));
    EXPECT_EQ(D3DERR_NOTAVAILABLE, CreateCubeTextureFromFile9(_device.get(), path + ".missing", &cube));
}

// Meshes drawn one after another in the same states are gathered and go to GL at the next change;
// a texture made in between binds itself while it is filled, and the gathered meshes still show
// the texture they were drawn with.
TEST_F(Texture9Test, ATextureMadeWhileMeshesAreGatheredLeavesThemTheirTexture)
{
    struct V
    {
        float x, y, z, u, v;
    };
    const V quad[4] = {{0, 0, 0, 0, 0}, {10, 0, 0, 1, 0}, {0, 10, 0, 0, 1}, {10, 10, 0, 1, 1}};
    const uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    const uint32_t fvf = D3DFVF_XYZ | (1 << D3DFVF_TEXCOUNT_SHIFT);
    VertexBuffer9* vertices = nullptr;
    IndexBuffer9* indices = nullptr;
    ASSERT_EQ(D3D_OK, _device->CreateVertexBuffer(sizeof quad, 0, fvf, D3DPOOL_MANAGED, &vertices));
    ASSERT_EQ(D3D_OK, _device->CreateIndexBuffer(sizeof triangles, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &indices));
    void* data = nullptr;
    vertices->Lock(0, 0, &data, 0);
    std::memcpy(data, quad, sizeof quad);
    vertices->Unlock();
    indices->Lock(0, 0, &data, 0);
    std::memcpy(data, triangles, sizeof triangles);
    indices->Unlock();
    const uint32_t redTexel = 0xFFFF0000, blueTexel = 0xFF0000FF;
    Texture9* red = MakeTexture(D3DFMT_A8R8G8B8, 1, 1, &redTexel, 4);
    _device->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    _device->SetTexture(0, red);
    // A picture drawn first gives GL the stages: nothing of them changes before the mesh.
    DrawTexturedQuad(20, 0, 30, 10);
    _device->SetFVF(fvf);
    _device->SetStreamSource(0, vertices, 0, sizeof(V));
    _device->SetIndices(indices);
    const uint64_t before = _device->GetGLDrawCount();
    _device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 4, 0, 2);
    // Had the count risen, the mesh would already be with GL and the rest would prove nothing, so
    // the test ends here in that case.
    ASSERT_EQ(before, _device->GetGLDrawCount()) << "the mesh was not gathered";
    // Made while the mesh still waits. If this texture's binding were in force when the mesh goes
    // out, pixel (5, 5) would be blue.
    Texture9* blue = MakeTexture(D3DFMT_A8R8G8B8, 1, 1, &blueTexel, 4);
    // Reading a pixel needs the finished picture, so the gathered mesh goes to GL here at the
    // latest.
    EXPECT_EQ(0xFFFF0000u, Pixel(25, 5));
    EXPECT_EQ(0xFFFF0000u, Pixel(5, 5));
    _device->SetStreamSource(0, nullptr, 0, 0);
    _device->SetIndices(nullptr);
    _device->SetTexture(0, nullptr);
    vertices->Release();
    indices->Release();
    red->Release();
    blue->Release();
}

} // namespace
