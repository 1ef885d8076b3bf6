// Text printed through a font made in the test, drawn by the GL device and read back. The
// engine lays the text out and transforms it against the recording device; the recorded
// triangles and world matrix are then drawn with the font texture on the D3D9-shaped GL device.
#include "platform/gl/Device9.h"
#include "render/Texture.h"
#include "resources/BitmapFont.h"
#include "resources/FontFixtures.h"
#include "resources/ImageFixtures.h"
#include "resources/RecordingDeviceTest.h"
#include "resources/TextPrinting.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

using namespace Platform;

namespace
{
constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

class TextReadBackTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        FontFixtures::ResetText();
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("text", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        std::string error;
        _gl = Device9::Create(_window, WIDTH, HEIGHT, 0, error);
        ASSERT_TRUE(_gl) << error;
    }
    void TearDown() override
    {
        _gl.reset();
        if (_window)
            SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        FontFixtures::ResetText();
        RecordingDeviceTest::TearDown();
    }

    // Pixel at (x, y) in y-up screen units, as 0xAARRGGBB.
    uint32_t Pixel(const std::vector<uint32_t>& pixels, int x, int y) const
    {
        return pixels[size_t(HEIGHT - 1 - y) * WIDTH + size_t(x)];
    }

    SDL_Window* _window = nullptr;
    std::unique_ptr<Device9> _gl;
    TestSupport::TempDir _dir;
};

// A 32 x 16 font picture, top row first: glyph A white at x 0..7, a red guard at x 8..15 that no
// glyph covers, glyph B white at x 16..19; rows 0..11 hold the glyphs, the rest is clear.
std::vector<uint8_t> FontPicture()
{
    std::vector<uint8_t> samples;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const bool isRow = y < 12;
            if (isRow && (x < 8 || (x >= 16 && x < 20)))
                samples.insert(samples.end(), {255, 255, 255, 255});
            else if (isRow && x < 16)
                samples.insert(samples.end(), {255, 0, 0, 255});
            else
                samples.insert(samples.end(), {0, 0, 0, 0});
        }
    return samples;
}
} // namespace

TEST_F(TextReadBackTest, PrintedGlyphsLandOnTheirPixels)
{
    _dir.Write("font/rb.png", ImageFixtures::PngBytes(32, 16, PNG_COLOR_TYPE_RGBA, FontPicture()));
    _dir.Write("font/rb.fnt", "info face=\"rb\" size=16\n"
                              "common lineHeight=16 base=12 scaleW=32 scaleH=16 pages=1 packed=0\n"
                              "page id=0 file=\"rb.png\"\n"
                              "chars count=2\n"
                              "char id=65 x=0 y=0 width=8 height=12 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n"
                              "char id=66 x=16 y=0 width=4 height=12 xoffset=1 yoffset=0 xadvance=6 page=0 chnl=15\n"
                              "kernings count=0\n");
    Render::Texture texture(_dir.File("font/rb.png"), false, 1, 1);
    ASSERT_TRUE(texture.GetImage().HasPixels());
    Render::BitmapFontData data;
    data.name = "rb";
    data.texture = &texture;
    data.textureWidth = texture.GetNominalWidth();
    data.textureHeight = texture.GetNominalHeight();
    ASSERT_TRUE(data.LoadFnt(_dir.File("font/rb")));
    Render::AddFont(data);
    Render::BindFont("rb");

    // Top of the line at y = 40: the line spans 24..40, the glyphs (12 high, 4 above the bottom) 28..40.
    Render::PrintString(10.0f, 40.0f, "AB");
    ASSERT_EQ(1u, _device.Count("DrawTriangles"));
    const auto& draw = LastDraw();
    ASSERT_EQ(12u, draw.vertices.size());

    const Render::Image& image = texture.GetImage();
    Texture9* font = nullptr;
    ASSERT_EQ(D3D_OK, _gl->CreateTexture(image.width, image.height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &font));
    D3DLOCKED_RECT9 locked;
    ASSERT_EQ(D3D_OK, font->LockRect(0, &locked, nullptr, 0));
    // Image rows are bottom first and B, G, R, A: row 0 of the texture is v = 0, as the glyphs expect.
    for (int row = 0; row < image.height; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * locked.Pitch,
                    image.pixels->data() + size_t(row) * image.width * 4, size_t(image.width) * 4);
    font->UnlockRect(0);

    _gl->SetRenderState(D3DRS_LIGHTING, 0);
    _gl->SetRenderState(D3DRS_ZENABLE, 0);
    _gl->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    _gl->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    _gl->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    _gl->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    _gl->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    _gl->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    _gl->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    _gl->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    _gl->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    _gl->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    _gl->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    _gl->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    D3DMATRIX9 projection{};
    projection.m[0] = 2.0f / WIDTH;
    projection.m[5] = 2.0f / HEIGHT;
    projection.m[10] = 1.0f;
    // y-up with D3D's pixel centres, as the screen projection of the device sets it.
    projection.m[12] = -1.0f - 1.0f / WIDTH;
    projection.m[13] = -1.0f + 1.0f / HEIGHT;
    projection.m[15] = 1.0f;
    _gl->SetTransform(D3DTS_PROJECTION, projection);
    D3DMATRIX9 world;
    std::memcpy(world.m, draw.world.m, sizeof(world.m));
    _gl->SetTransform(D3DTS_WORLD, world);

    _gl->Clear(D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    _gl->BeginScene();
    _gl->SetTexture(0, font);
    _gl->SetFVF(Render::FVF_VERTEX);
    _gl->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 4, draw.vertices.data(), sizeof(Render::Vertex));
    _gl->EndScene();
    const std::vector<uint32_t> pixels = _gl->ReadBackBuffer();
    font->Release();
    if (std::getenv("DUMP_TEXT"))
        for (int y = 44; y >= 22; --y)
        {
            std::string line;
            for (int x = 6; x < 30; ++x)
                line += Pixel(pixels, x, y) == 0xFFFFFFFF ? '#' : (Pixel(pixels, x, y) == 0xFF000000 ? '.' : '?');
            std::printf("%2d %s\n", y, line.c_str());
        }

    const struct
    {
        const char* what;
        int x, y;
        uint32_t color;
    } cases[] = {
        {"A, lower left", 10, 28, 0xFFFFFFFF}, {"A, upper right", 17, 39, 0xFFFFFFFF},
        {"left of A", 9, 34, 0xFF000000},      {"gap after A", 19, 34, 0xFF000000},
        {"B after its bearing", 21, 34, 0xFFFFFFFF}, {"B, right column", 24, 30, 0xFFFFFFFF},
        {"right of B", 25, 34, 0xFF000000},    {"below the glyphs", 14, 27, 0xFF000000},
        {"above the line", 14, 40, 0xFF000000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.color, Pixel(pixels, c.x, c.y)) << std::hex << Pixel(pixels, c.x, c.y);
    }
}
