// Pictures drawn by the engine on the GL render device and read back: text printed through a font
// made in the test or declared in a description file, and sprites drawn through the sprite batch's
// shared buffers. Resources of the other description sections go to the same device.
#include "Core/math/Vector3.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/ShaderProgram.h"
#include "render/Texture.h"
#include "render/VolumeTexture.h"
#include "resources/BitmapFont.h"
#include "resources/FontFixtures.h"
#include "resources/ImageFixtures.h"
#include "resources/ResourceFactory.h"
#include "resources/ResourceRegistry.h"
#include "resources/SpriteBatch.h"
#include "resources/TextPrinting.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

namespace
{
// The window, the design size and the device all use these numbers, so a print or sprite
// coordinate is also a pixel index in the frame read back.
constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

// Gives each test a hidden window and a device of its own. A machine without video or without a
// window skips the test instead of failing it. Tests draw between BeginFrame and EndFrame and look
// at the returned pixels through At.
class GLReadBackTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Fonts, resources and the factory are shared by the whole process, so what an earlier
        // test left is dropped before a new device exists.
        FontFixtures::ResetText();
        Core::ResourceRegistry::Instance().Clear();
        SetResourceFactory(nullptr);
        // The last argument 0 keeps a value that is already in the environment, so a run can
        // choose its renderer from outside. It has to be set before SDL loads GL.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("readback", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        // A failure leaves SetUp here, before the global device is set. The test body is then not
        // run, but TearDown is.
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        Render::device = _device.get();
    }
    // Runs after a skipped or failed SetUp too, so the window and the device may still be null
    // here. The device goes before the window it draws into, and SDL video is closed last.
    void TearDown() override
    {
        // Registered resources go back to the device before it closes.
        Core::ResourceRegistry::Instance().Clear();
        SetResourceFactory(nullptr);
        FontFixtures::ResetText();
        // Cleared before the owner frees the device, so that the global pointer does not dangle.
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Opens the frame and then its 2D section. EndFrame closes them in reverse order, so each call
    // here needs one EndFrame after the drawing.
    void BeginFrame()
    {
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->Begin2D();
    }
    // The frame's pixels, y from the bottom, as 0xAARRGGBB.
    std::vector<uint32_t> EndFrame()
    {
        _device->End2D();
        _device->EndScene();
        // The pixels are read before Present, because GL leaves the back buffer undefined after a
        // swap.
        std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        return pixels;
    }
    // Takes y from the bottom, while the buffer starts with the top row: with HEIGHT 48, y 0 reads
    // row 47 and y 40 reads row 7. Alpha is forced to 0xFF, so the checks compare colour alone.
    // Nothing is range checked: x must be 0..63 and y 0..47.
    static uint32_t At(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[size_t(HEIGHT - 1 - y) * WIDTH + size_t(x)] | 0xFF000000u;
    }

    // A plain pointer owned by the fixture and destroyed in TearDown; null means that no window
    // was made.
    SDL_Window* _window = nullptr;
    // Owns the device; Render::device only points to it during a test.
    std::unique_ptr<Render::RenderDeviceImpl> _device;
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
            // The red band makes a wrong texture rectangle visible: a glyph cut too wide or
            // shifted to the right would print red, which differs from both the white glyph and
            // the black background.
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

// Prints through a font read from a .fnt file and checks the pixels around each glyph. The pen
// starts at x 10, so A, 8 wide, covers 10..17. Its xadvance of 10 moves the pen to 20, and the
// xoffset of 1 puts B at 21..24.
TEST_F(GLReadBackTest, PrintedGlyphsLandOnTheirPixels)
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
    // The checks want exact colours. Blending neighbouring texels could mix the white edge of A
    // with the red band next to it.
    texture.SetFilter(false);
    ASSERT_TRUE(texture.image.HasPixels());
    Render::BitmapFontData data;
    data.name = "rb";
    // The font data holds a plain pointer to this local texture, so the texture must live until
    // the printing is done.
    data.texture = &texture;
    data.textureWidth = texture.GetNominalWidth();
    data.textureHeight = texture.GetNominalHeight();
    // The path is given without its extension; the file read is the font/rb.fnt written above.
    ASSERT_TRUE(data.LoadFnt(_dir.File("font/rb")));
    Render::AddFont(data);
    // Printing samples the device's copy of the picture, so the upload has to come before the
    // frame.
    texture.Upload(true);
    ASSERT_FALSE(texture.IsEmpty());

    BeginFrame();
    Render::BindFont("rb");
    // Top of the line at y = 40: the line spans 24..40, the glyphs (12 high, 4 above its bottom) 28..40.
    Render::PrintString(10.0f, 40.0f, "AB");
    const std::vector<uint32_t> pixels = EndFrame();

    // Samples sit on both sides of the outer edges: x 9 and 10 at the left of A, x 24 and 25 at
    // the right of B, y 27 and 28 at the bottom, y 39 and 40 at the top. A shift by one pixel
    // turns at least one of them.
    const struct
    {
        const char* what;
        int x, y;
        uint32_t color;
    } cases[] = {
        {"A, lower left", 10, 28, 0xFFFFFFFF},
        {"A, upper right", 17, 39, 0xFFFFFFFF},
        {"left of A", 9, 34, 0xFF000000},
        {"gap after A", 19, 34, 0xFF000000},
        {"B after its bearing", 21, 34, 0xFFFFFFFF},
        {"B, right column", 24, 30, 0xFFFFFFFF},
        {"right of B", 25, 34, 0xFF000000},
        {"below the glyphs", 14, 27, 0xFF000000},
        {"above the line", 14, 40, 0xFF000000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.color, At(pixels, c.x, c.y)) << std::hex << At(pixels, c.x, c.y);
    }
}

// Queues more sprites than the shared buffer holds, then one with another texture, and checks both
// the buffer position and the pixels. A wrap that lost or overwrote quads too early would show in
// either.
TEST_F(GLReadBackTest, SpriteBatchDrawsThroughItsSharedBuffers)
{
    Render::Texture green(4, 4, 0);
    // Texel bytes run blue, green, red, alpha: offset 1 is green and offset 3 alpha, which reads
    // back as 0xFF00FF00.
    for (size_t i = 0; i < green.image.pixels.size(); i += 4)
        green.image.pixels[i + 1] = green.image.pixels[i + 3] = 255;
    Render::Texture blue(4, 4, 0);
    // Offset 0 is blue in the same byte order, so this one reads back as 0xFF0000FF.
    for (size_t i = 0; i < blue.image.pixels.size(); i += 4)
        blue.image.pixels[i] = blue.image.pixels[i + 3] = 255;
    green.Upload(true);
    blue.Upload(true);

    BeginFrame();
    {
        // The inner scope ends the batch's life before the frame is closed and read back.
        Render::SpriteBatch batch;
        batch.Begin(Render::SpriteBatch::MODE_QUEUE, false);
        // Past the end of the shared buffer, so that the run wraps round to its start.
        for (int i = 0; i < Render::SpriteBatch::BUFFER_QUADS + 10; ++i)
            batch.AddSprite(&green, 0, IRect(0, 0, 8, 8), math::Vector3(4, 4, 0));
        batch.AddSprite(&blue, 0, IRect(0, 0, 10, 6), math::Vector3(30, 20, 0));
        batch.End();
        // The run has BUFFER_QUADS + 11 sprites with the blue one. Counted from an empty buffer,
        // that is one full buffer and then 11 quads from its start.
        EXPECT_EQ(11, Render::SpriteBatch::GetSharedCursor());
    }
    const std::vector<uint32_t> pixels = EndFrame();
    // The position is the sprite's lower left corner: green covers 4..11 both ways, blue covers x
    // 30..39 and y 20..25. Each black sample lies one pixel past an edge.
    EXPECT_EQ(0xFF00FF00u, At(pixels, 4, 4));
    EXPECT_EQ(0xFF00FF00u, At(pixels, 11, 11));
    EXPECT_EQ(0xFF000000u, At(pixels, 12, 8));
    EXPECT_EQ(0xFF0000FFu, At(pixels, 30, 20));
    EXPECT_EQ(0xFF0000FFu, At(pixels, 39, 25));
    EXPECT_EQ(0xFF000000u, At(pixels, 40, 22));
    EXPECT_EQ(0xFF000000u, At(pixels, 35, 26));
}

namespace
{
// The glyphs of FontPicture in the engine's own glyph-file form: both stand on the baseline at row
// 9 of the picture (10 rows above it, 2 below), so each covers picture rows 0..11.
const char* const PICTURE_GLYPHS = "ascent = 10\n"
                                   "descent = 2\n"
                                   "height = 12\n"
                                   "xOffset = 0\n"
                                   "yOffset = 0\n"
                                   "numChars = 2\n"
                                   "char = 65; A = 0; B = 8; C = 2; x = 0; y = 9; \n"
                                   "char = 66; A = 1; B = 4; C = 1; x = 16; y = 9; \n"
                                   "kerning\n"
                                   "num pairs: 0\n";

// A DDS file of uncompressed A8R8G8B8 pixels: a volume of the given depth, or a cube map (depth 0).
std::string Dds(uint32_t size, uint32_t depth, uint32_t argb)
{
    // A cube map has six square faces: size 4 with depth 2 gives 32 pixels, size 2 with depth 0
    // gives 24.
    const uint32_t count = depth ? size * size * depth : 6 * size * size;
    // 128 bytes are the 4-byte magic word and the 124-byte header. With 4 bytes a pixel, the
    // 32-pixel volume makes a file of 256 bytes.
    std::string file(128 + 4 * count, '\0');
    // Copies the value in the host's byte order. DDS fields are little-endian, so this relies on a
    // little-endian machine.
    auto put = [&file](size_t offset, uint32_t value) { std::memcpy(&file[offset], &value, 4); };
    std::memcpy(&file[0], "DDS ", 4);
    put(4, 124);
    put(8, depth ? 0x80100F : 0x100F);
    put(12, size);
    put(16, size);
    put(20, 4 * size);
    put(24, depth);
    put(28, 1);
    put(76, 32);
    put(80, 0x41);
    put(88, 32);
    // These four masks describe the same 0xAARRGGBB layout in which the pixels are written below,
    // so the two have to change together.
    put(92, 0x00FF0000);
    put(96, 0x0000FF00);
    put(100, 0x000000FF);
    put(104, 0xFF000000);
    put(108, 0x1008);
    // Apart from the number of pixels, the two forms differ in three header fields: the ones at 8,
    // 24 and here.
    put(112, depth ? 0x200000 : 0xFE00);
    for (uint32_t i = 0; i < count; ++i)
        put(128 + 4 * i, argb);
    return file;
}
} // namespace

// Follows a font from the description file to the screen: loading the XML registers the font, its
// picture and an alias, and then the same string is printed in two frames, one for each way of
// binding.
TEST_F(GLReadBackTest, DescriptionFileFontPrintsAndItsAliasPrintsTheSame)
{
    _dir.Write("font/menu.png", ImageFixtures::PngBytes(32, 16, PNG_COLOR_TYPE_RGBA, FontPicture()));
    _dir.Write("font/menu.txt", PICTURE_GLYPHS);
    const std::string description = _dir.Write("resources.xml", "<Resources><Fonts>"
                                                                "<font name=\"menu\" path=\"" +
                                                                    _dir.File("font/menu") +
                                                                    "\"/>"
                                                                    "<font name=\"title\" aliasOf=\"menu\"/>"
                                                                    "</Fonts></Resources>");
    Core::ResourceRegistry::Instance().LoadDescriptionFile(description);
    // The registry keeps the font's picture as a texture under the font's own name.
    Render::Texture* texture = Core::ResourceRegistry::Instance().GetTexture("menu", false);
    ASSERT_NE(nullptr, texture);
    ASSERT_FALSE(texture->IsEmpty()) << "the font texture went to the device";
    ASSERT_TRUE(Render::HasFont("menu") && Render::HasFont("title"));
    // An alias is a second name for the same id, not a second font.
    ASSERT_EQ(Render::FontId("menu"), Render::FontId("title"));

    // By the id a text widget keeps, and by the alias's name.
    std::vector<uint32_t> printed[2];
    for (int i = 0; i < 2; ++i)
    {
        BeginFrame();
        // The first frame binds by number and the second by name, so both forms of BindFont are
        // covered.
        if (i == 0)
            Render::BindFont(Render::FontId("menu"));
        else
            Render::BindFont("title");
        // Top of the line at y = 40: the glyphs, 12 high, span 28..40.
        Render::PrintString(10.0f, 40.0f, "AB");
        printed[i] = EndFrame();
    }

    // A, B and C of the first glyph (0 + 8 + 2) move the pen from 10 to 20, and the second glyph's
    // A of 1 starts it at 21. These are the same pixels that the .fnt font gives.
    const struct
    {
        const char* what;
        int x, y;
        uint32_t color;
    } cases[] = {
        {"A, lower left", 10, 28, 0xFFFFFFFF},
        {"A, upper right", 17, 39, 0xFFFFFFFF},
        {"left of A", 9, 34, 0xFF000000},
        {"gap after A", 19, 34, 0xFF000000},
        {"B after its bearing", 21, 34, 0xFFFFFFFF},
        {"B, right column", 24, 30, 0xFFFFFFFF},
        {"right of B", 25, 34, 0xFF000000},
        {"below the glyphs", 14, 27, 0xFF000000},
        {"above the line", 14, 40, 0xFF000000},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.color, At(printed[0], c.x, c.y)) << std::hex << At(printed[0], c.x, c.y);
    }
    // Whole frames are compared, so a difference away from the sampled points is caught as well,
    // and the table need only be checked against the first frame.
    EXPECT_TRUE(printed[0] == printed[1]) << "the alias prints the same pixels as its font";
}

// Loads shaders, a volume texture and a cube map from one description file, then releases them
// group by group. The registry's objects stay valid after a release, which is why the pointers
// taken here are still read afterwards; what goes is their device side.
TEST_F(GLReadBackTest, DescriptionShadersAndVolumeAndCubeTexturesReachTheDevice)
{
    ASSERT_TRUE(_device->SupportsPixelShader(0, 0) && _device->SupportsVertexShader(0, 0));
    _dir.Write("tint.vsh", "#version 120\nvoid main()\n{\n    gl_Position = gl_Vertex;\n}\n");
    _dir.Write("tint.psh", "#version 120\nuniform vec4 fill;\nvoid main()\n{\n    gl_FragColor = fill;\n}\n");
    _dir.Write("tex/noise.dds", Dds(4, 2, 0xFF102030));
    _dir.Write("tex/sky.dds", Dds(2, 0, 0xFF405060));
    const std::string base = _dir.Path() + "/";
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    // The broken entry names the vertex source as its pixel shader. That source writes
    // gl_Position, which a pixel shader does not have, so it cannot compile. The glow parameter is
    // described here but appears in neither source.
    registry.LoadDescriptionFile(_dir.Write("resources.xml", "<Resources>"
                                                             "<Shaders><tint id=\"tint\" vs=\"" +
                                                                 base + "tint.vsh\" ps=\"" + base +
                                                                 "tint.psh\"><PSParam name=\"fill\" register=\"5\"/>"
                                                                 "<PSParam name=\"glow\" register=\"7\"/></tint>"
                                                                 "<broken id=\"broken\" ps=\"" +
                                                                 base +
                                                                 "tint.vsh\"/></Shaders>"
                                                                 "<Textures3D group=\"Fish\" basePath=\"" +
                                                                 base +
                                                                 "tex/\"><texture3D id=\"noise\" "
                                                                 "path=\"noise.dds\"/></Textures3D>"
                                                                 "<TexturesCube group=\"Fish\" basePath=\"" +
                                                                 base +
                                                                 "tex/\"><textureCube id=\"sky\" "
                                                                 "path=\"sky.dds\"/></TexturesCube>"
                                                                 "</Resources>"));

    ASSERT_TRUE(registry.HasShader("tint"));
    EXPECT_FALSE(registry.HasShader("broken")) << "a program that does not compile is not registered";
    // The shader members and registers checked below belong to this class; a program of another
    // type gives null and stops the test.
    auto* tint = dynamic_cast<Render::ShaderProgramDX9*>(registry.GetShader("tint"));
    ASSERT_NE(nullptr, tint);
    EXPECT_NE(nullptr, tint->vertexShader) << "a Common shader is uploaded when read";
    EXPECT_NE(nullptr, tint->pixelShader);
    // fill is the only uniform in the sources, so it gets 0 in place of the described 5.
    EXPECT_EQ(0, tint->GetPSRegister("fill")) << "the compiler's register replaces the described one";
    EXPECT_EQ(7, tint->GetPSRegister("glow")) << "a described register the compiler does not know stays";
    // The Shaders section names no group, so its programs belong to Common.
    registry.ReleaseGroup("Common");
    EXPECT_EQ(nullptr, tint->pixelShader);

    const auto* noise = registry.VolumeTextures().Find("noise");
    ASSERT_NE(nullptr, noise);
    EXPECT_EQ("noise", noise->object->name);
    EXPECT_EQ("Fish", noise->object->group);
    Render::CubeTexture* sky = registry.GetCubeTexture("sky", true);
    ASSERT_NE(nullptr, sky);
    EXPECT_EQ("sky", sky->name);
    ASSERT_TRUE(_device->SupportsVolumeTextures() && _device->SupportsCubeTextures());
    // At 4 bytes a pixel the 4 x 4 x 2 volume takes 128 bytes and the six 2 x 2 faces take 96, so
    // the group Fish must report 224.
    EXPECT_EQ(4 * 4 * 2 * 4, noise->object->GetMemoryInUse());
    EXPECT_EQ(6 * 2 * 2 * 4, sky->GetMemoryInUse());
    EXPECT_EQ(int64_t(noise->object->GetMemoryInUse() + sky->GetMemoryInUse()), registry.GetMemoryInUse("Fish"));
    registry.ReleaseGroup("Fish");
    // The texture object is still there after the release and reports that it holds nothing.
    EXPECT_EQ(0, sky->GetMemoryInUse());
    EXPECT_EQ(0, registry.GetMemoryInUse("Fish"));
}
