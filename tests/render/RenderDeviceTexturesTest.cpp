#include "RenderDeviceTestFixture.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <vector>

using TestSupport::NearRgb;

namespace
{

constexpr uint32_t DXT1 = 0x31545844;
constexpr uint32_t DXT3 = 0x33545844;
constexpr uint32_t DXT5 = 0x35545844;

using Bytes = std::vector<uint8_t>;

// A DXT1 block: end points 0xF800 (red) and 0x001F (blue), then one index byte per row, top first.
Bytes Dxt1(std::array<uint8_t, 4> rows)
{
    return {0x00, 0xF8, 0x1F, 0x00, rows[0], rows[1], rows[2], rows[3]};
}

// A DXT5 block: alpha end points, the six bytes of 3-bit alpha indices, fixed colours, four index rows.
Bytes Dxt5(std::array<uint8_t, 6> alpha, std::array<uint8_t, 4> rows)
{
    return {0xF0,     0x10,     alpha[0], alpha[1], alpha[2], alpha[3], alpha[4], alpha[5],
            0xA0,     0xA1,     0xA2,     0xA3,     rows[0],  rows[1],  rows[2],  rows[3]};
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(FlipCompressedLevelTest, TurnsBlocksAndBlockRowsUpsideDown)
{
    // Alpha rows of 12 bits 0x123, 0x456, 0x789, 0xABC (row 0 in the low bits) and the same rows reversed.
    const std::array<uint8_t, 6> alphaRows = {0x23, 0x61, 0x45, 0x89, 0xC7, 0xAB};
    const std::array<uint8_t, 6> alphaRowsFlipped = {0xBC, 0x9A, 0x78, 0x56, 0x34, 0x12};
    struct Case
    {
        const char* name;
        uint32_t fourcc;
        int width, height;
        Bytes before, after;
    } cases[] = {
        {"DXT1 4x4 is one block: only its index bytes reverse", DXT1, 4, 4, Dxt1({0x11, 0x22, 0x33, 0x44}),
         Dxt1({0x44, 0x33, 0x22, 0x11})},
        {"DXT3 4x4: 16-bit alpha rows and index bytes reverse, colours stay", DXT3, 4, 4,
         {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0xA0, 0xA1, 0xA2, 0xA3, 0x11, 0x22, 0x33, 0x44},
         {0x07, 0x08, 0x05, 0x06, 0x03, 0x04, 0x01, 0x02, 0xA0, 0xA1, 0xA2, 0xA3, 0x44, 0x33, 0x22, 0x11}},
        {"DXT5 4x4: the four 12-bit alpha rows reverse, end points stay", DXT5, 4, 4,
         Dxt5(alphaRows, {0x11, 0x22, 0x33, 0x44}), Dxt5(alphaRowsFlipped, {0x44, 0x33, 0x22, 0x11})},
        {"DXT1 8x8: block rows trade places and every block flips", DXT1, 8, 8,
         Join({Dxt1({0x01, 0x02, 0x03, 0x04}), Dxt1({0x05, 0x06, 0x07, 0x08}), Dxt1({0x11, 0x12, 0x13, 0x14}),
               Dxt1({0x15, 0x16, 0x17, 0x18})}),
         Join({Dxt1({0x14, 0x13, 0x12, 0x11}), Dxt1({0x18, 0x17, 0x16, 0x15}), Dxt1({0x04, 0x03, 0x02, 0x01}),
               Dxt1({0x08, 0x07, 0x06, 0x05})})},
        {"DXT1 4x12: outer block rows trade, the middle one flips in place", DXT1, 4, 12,
         Join({Dxt1({0x01, 0x02, 0x03, 0x04}), Dxt1({0x05, 0x06, 0x07, 0x08}), Dxt1({0x09, 0x0A, 0x0B, 0x0C})}),
         Join({Dxt1({0x0C, 0x0B, 0x0A, 0x09}), Dxt1({0x08, 0x07, 0x06, 0x05}), Dxt1({0x04, 0x03, 0x02, 0x01})})},
        {"DXT5 4x8: two block rows of 16-byte blocks", DXT5, 4, 8,
         Join({Dxt5(alphaRows, {0x01, 0x02, 0x03, 0x04}), Dxt5({0, 0, 0, 0, 0, 0}, {0x05, 0x06, 0x07, 0x08})}),
         Join({Dxt5({0, 0, 0, 0, 0, 0}, {0x08, 0x07, 0x06, 0x05}), Dxt5(alphaRowsFlipped, {0x04, 0x03, 0x02, 0x01})})},
        {"DXT5 2x2 is not flipped inside its block", DXT5, 2, 2, Dxt5(alphaRows, {0x11, 0x22, 0x33, 0x44}),
         Dxt5(alphaRows, {0x11, 0x22, 0x33, 0x44})},
        {"DXT1 8x2 keeps its blocks", DXT1, 8, 2, Join({Dxt1({1, 2, 3, 4}), Dxt1({5, 6, 7, 8})}),
         Join({Dxt1({1, 2, 3, 4}), Dxt1({5, 6, 7, 8})})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int blockBytes = c.fourcc == DXT1 ? 8 : 16;
        const int pitch = (c.width + 3) / 4 * blockBytes;
        ASSERT_EQ(size_t((c.height + 3) / 4 * pitch), c.before.size());
        Bytes data = c.before;
        Render::FlipCompressedLevel(data.data(), c.fourcc, c.width, c.height, pitch);
        EXPECT_EQ(c.after, data);
    }
}

class CompressedUploadTest : public TestSupport::RenderDeviceTest
{
};

// A 4 x 4 DXT1 picture whose rows, top to bottom, are red, 2/3 red, 1/3 red and blue (the file
// order: top row first) reads back the same way up as the 1 x 4 "8888" picture of those rows stored
// bottom row first, as every uncompressed picture is.
TEST_F(CompressedUploadTest, Dxt1PictureIsDrawnTheRightWayUp)
{
    const uint32_t rowsTopDown[4] = {0xFFFF0000, 0xFFAA0055, 0xFF5500AA, 0xFF0000FF};
    Render::Texture compressed;
    compressed.image.width = 4;
    compressed.image.height = 4;
    compressed.image.compressedFormat = DXT1;
    compressed.image.mipCount = 1;
    compressed.image.pixels = Dxt1({0x00, 0xAA, 0xFF, 0x55});

    Render::Texture plain;
    plain.image.width = 1;
    plain.image.height = 4;
    plain.image.pixelType = 1;
    plain.image.bytesPerPixel = 4;
    plain.image.hasAlpha = true;
    for (int row = 3; row >= 0; --row)
        for (int shift = 0; shift < 32; shift += 8)
            plain.image.pixels.push_back(uint8_t(rowsTopDown[row] >> shift));

    for (Render::Texture* texture : {&compressed, &plain})
    {
        SCOPED_TRACE(texture == &compressed ? "DXT1" : "8888");
        texture->bilinear = false;
        _device->Upload(texture);
        ASSERT_NE(nullptr, texture->deviceTexture);
        EXPECT_TRUE(texture->uploaded);
        BeginFrame2D();
        _device->BindTexture(texture, 0, 0);
        FillRect(0, 0, 16, 16, 0xFFFFFFFF);
        EndFrame2D();
        for (int row = 0; row < 4; ++row)
        {
            const uint32_t got = PixelUp(8, 14 - 4 * row);
            EXPECT_TRUE(NearRgb(rowsTopDown[row], got, 8)) << "row " << row << " from the top: " << std::hex << got;
        }
        _device->UnbindTextures(false);
        _device->ReleaseTexture(texture);
    }
}

// A PNG file read back as 8-bit RGBA rows, top row first; empty when it cannot be read.
struct PngPicture
{
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
    uint32_t At(uint32_t x, uint32_t y) const
    {
        const uint8_t* p = &rgba[(size_t(y) * width + x) * 4];
        return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

PngPicture ReadPng(const std::string& path)
{
    PngPicture picture;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return picture;
    image.format = PNG_FORMAT_RGBA;
    picture.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr))
        return PngPicture();
    picture.width = image.width;
    picture.height = image.height;
    return picture;
}

class SaveTextureTest : public TestSupport::RenderDeviceTest
{
  protected:
    // 2 x 3 picture, bottom row first as images are: red, green, blue rows from the bottom; the
    // right column of the top row half transparent.
    static void FillRows(Render::Texture& texture)
    {
        const uint32_t rows[3] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
        std::vector<uint8_t>& pixels = texture.image.pixels;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 2; ++x)
            {
                uint32_t argb = rows[y];
                if (y == 2 && x == 1)
                    argb = 0x800000FFu;
                uint8_t* p = &pixels[size_t(y * 2 + x) * 4];
                p[0] = uint8_t(argb), p[1] = uint8_t(argb >> 8), p[2] = uint8_t(argb >> 16), p[3] = uint8_t(argb >> 24);
            }
    }

    TestSupport::TempDir _dir;
};

TEST_F(SaveTextureTest, WritesAnUprightPngOfEachPixelType)
{
    struct Case
    {
        const char* name;
        uint8_t pixelType;
        uint32_t top, topRight, bottom;
    };
    // 4444 keeps four bits a channel: 0x80 alpha becomes 0x88.
    const Case cases[] = {
        {"8888", Render::PIXEL_8888, 0xFF0000FFu, 0x800000FFu, 0xFFFF0000u},
        {"4444", Render::PIXEL_4444, 0xFF0000FFu, 0x880000FFu, 0xFFFF0000u},
        {"565", Render::PIXEL_565, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Render::Texture texture(2, 3, 0);
        FillRows(texture);
        if (c.pixelType != Render::PIXEL_8888)
            texture.image.ConvertTo(c.pixelType, false);
        const std::string path = _dir.File(std::string("shot") + c.name + ".png");
        _device->SaveTextureToFile(&texture, path);
        ASSERT_NE(nullptr, texture.GetDeviceTexture()) << "uploaded on the way";
        const PngPicture picture = ReadPng(path);
        ASSERT_EQ(2u, picture.width);
        ASSERT_EQ(3u, picture.height);
        EXPECT_EQ(c.top, picture.At(0, 0)) << std::hex << picture.At(0, 0);
        EXPECT_EQ(c.topRight, picture.At(1, 0)) << std::hex << picture.At(1, 0);
        EXPECT_EQ(0xFF00FF00u, picture.At(0, 1)) << std::hex << picture.At(0, 1);
        EXPECT_EQ(c.bottom, picture.At(1, 2)) << std::hex << picture.At(1, 2);
        _device->ReleaseTexture(&texture);
    }
}

TEST_F(SaveTextureTest, FailureLogsAndLeavesTheOldFile)
{
    const std::string path = _dir.Write("kept.png", "old bytes");
    {
        TestSupport::LogCapture log;
        Render::Texture empty;
        _device->SaveTextureToFile(&empty, path);
        EXPECT_TRUE(log.Contains("SaveTextureToFile \"" + path + "\": the texture has no pixels", Log::LEVEL_ERROR))
            << log.All();
    }
    EXPECT_EQ("old bytes", _dir.Read("kept.png"));
    {
        TestSupport::LogCapture log;
        Render::Texture texture(2, 3, 0);
        FillRows(texture);
        _device->SaveTextureToFile(&texture, _dir.File("missing/folder/shot.png"));
        EXPECT_TRUE(log.Contains("Cannot write file", Log::LEVEL_ERROR)) << log.All();
        EXPECT_FALSE(std::ifstream(_dir.File("missing/folder/shot.png")).good());
        _device->ReleaseTexture(&texture);
    }
}

} // namespace

TEST(TextureMaskTest, HugeNegativeOrNonFinitePrescalesGiveAnEmptyOrFullMaskWithoutOverflow)
{
    struct Case
    {
        float prescale;
        int width;
        bool isEmpty;
    };
    // Before any conversion to int the product is compared: -1e30 and infinities have no int.
    const Case cases[] = {{-1e30f, 64, true},
                          {3.0f, 64, false},
                          {-std::numeric_limits<float>::infinity(), 64, true},
                          {std::numeric_limits<float>::quiet_NaN(), 64, true},
                          {1.0f, 64, false}};
    for (const Case& c : cases)
    {
        Render::Texture texture(16, 16, 255);
        texture.BuildAlphaMask(texture.GetImage(), 128, c.width, 64, c.prescale, c.prescale);
        ASSERT_TRUE(texture.GetAlphaMask()) << c.prescale;
        EXPECT_EQ(texture.GetAlphaMask()->empty(), c.isEmpty) << c.prescale;
    }
}

class UnbindForPlainDrawingTest : public TestSupport::RenderDeviceTest
{
};

// An untextured rectangle between UnbindTextures(false) and UnbindTextures(true) (a popup's veil,
// a flat bar) hands the current texture back: a quad drawn with it afterwards without binding
// again, as the frames of a sheet do, shows the texture, not a white patch.
TEST_F(UnbindForPlainDrawingTest, TheCurrentTextureDrawsAgainAfterAPlainRectangle)
{
    Render::Texture green;
    green.image.width = 1;
    green.image.height = 1;
    green.image.pixelType = 1;
    green.image.bytesPerPixel = 4;
    green.image.hasAlpha = true;
    green.image.pixels = {0x00, 0xC0, 0x20, 0xFF};
    green.bilinear = false;
    _device->Upload(&green);
    ASSERT_NE(nullptr, green.deviceTexture);
    BeginFrame2D();
    _device->BindTexture(&green, 0, 0);
    FillRect(0, 0, 16, 16, 0xFFFFFFFF);
    _device->UnbindTextures(false);
    FillRect(16, 0, 32, 16, 0xFF0000FF);
    _device->UnbindTextures(true);
    ASSERT_EQ(&green, _device->GetCurrentTexture());
    FillRect(32, 0, 48, 16, 0xFFFFFFFF);
    EndFrame2D();
    EXPECT_TRUE(NearRgb(0xFF20C000, PixelUp(8, 8), 8)) << std::hex << PixelUp(8, 8);
    EXPECT_TRUE(NearRgb(0xFF0000FF, PixelUp(24, 8), 8)) << std::hex << PixelUp(24, 8);
    EXPECT_TRUE(NearRgb(0xFF20C000, PixelUp(40, 8), 8)) << std::hex << PixelUp(40, 8);
    _device->UnbindTextures(false);
    _device->ReleaseTexture(&green);
}

// A texture with nothing to show (a sheet's frame bound on its own, a picture that cannot be read)
// leaves the stage empty and is not taken for the current texture: a sheet's frames compare the
// current texture with their atlas before they skip their bind, and would draw white patches.
TEST_F(UnbindForPlainDrawingTest, ATextureWithoutPicturesIsNeverTheCurrentOne)
{
    Render::Texture green;
    green.image.width = 1;
    green.image.height = 1;
    green.image.pixelType = 1;
    green.image.bytesPerPixel = 4;
    green.image.hasAlpha = true;
    green.image.pixels = {0x00, 0xC0, 0x20, 0xFF};
    _device->Upload(&green);
    Render::Texture empty;
    BeginFrame2D();
    _device->BindTexture(&green, 0, 0);
    ASSERT_EQ(&green, _device->GetCurrentTexture());
    _device->BindTexture(&empty, 0, 0);
    EXPECT_EQ(nullptr, empty.deviceTexture);
    EXPECT_EQ(nullptr, _device->GetCurrentTexture());
    EXPECT_FALSE(empty.bound);
    // Bound again, the green one is on the stage and current again.
    _device->BindTexture(&green, 0, 0);
    EXPECT_EQ(&green, _device->GetCurrentTexture());
    FillRect(0, 0, 16, 16, 0xFFFFFFFF);
    EndFrame2D();
    EXPECT_TRUE(NearRgb(0xFF20C000, PixelUp(8, 8), 8)) << std::hex << PixelUp(8, 8);
    _device->UnbindTextures(false);
    _device->ReleaseTexture(&green);
}

namespace
{

class RenderTargetDeviceTest : public TestSupport::RenderDeviceTest
{
  protected:
    // Red over the lower-left half of a 16 x 16 target on blue (the diagonal x + y = 16 is the edge).
    void DrawHalfInto(Render::Target* target)
    {
        _device->BeginRenderTo(target, Color(0, 0, 255, 255));
        _device->UnbindTextures(false);
        _device->DrawQuad(math::Vector3(0, 0, 0), math::Vector3(16, 0, 0), math::Vector3(0, 16, 0),
                          math::Vector3(0, 16, 0), 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0, 1, 0, 1);
        _device->EndRenderTo();
    }
    // How many pixels of the target, drawn at the bottom-left of the screen, are neither red nor blue.
    int MixedPixelsOnScreen(Render::Target* target)
    {
        BeginFrame2D();
        DrawHalfInto(target);
        target->Draw(IPoint(0, 0));
        EndFrame2D();
        int mixed = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                uint32_t p = PixelUp(x, y);
                if (!NearRgb(p, 0xFFFF0000, 8) && !NearRgb(p, 0xFF0000FF, 8))
                    ++mixed;
            }
        return mixed;
    }
};

// Multisampled targets take their samples from the call, else from the device's antialias level;
// EndRenderTo resolves them into the texture, so the diagonal edge gets mixed pixels. Without
// either, the target is drawn straight into its texture and every pixel is one colour or the other.
TEST_F(RenderTargetDeviceTest, MultisampledTargetsAreResolvedIntoTheirTexture)
{
    struct Case
    {
        const char* name;
        int antialiasLevel;
        bool multisample;
        int samples;
        bool isMultisampled;
    } cases[] = {
        {"no multisample asked", 3, false, 4, false},       {"antialias level 0, samples 0", 0, true, 0, false},
        {"the device's antialias level", 3, true, 0, true}, {"the call's samples", 0, true, 2, true},
        {"more samples than GL offers", 0, true, 15, true},
    };
    Platform::Device9* native = _device->GetNativeDevice();
    uint32_t levels = 0;
    if (native->CheckDeviceMultiSampleType(Platform::D3DFMT_A8R8G8B8, true, 2, &levels) != Platform::D3D_OK)
        GTEST_SKIP() << "GL offers no multisampled renderbuffers";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _device->SetAntialiasLevel(c.antialiasLevel);
        Render::Target* target = _device->CreateRenderTarget(16, 16, true, c.multisample, true, c.samples);
        ASSERT_NE(nullptr, target->texture);
        EXPECT_EQ(c.isMultisampled, target->multisample);
        EXPECT_EQ(c.isMultisampled, target->surface != target->texture->GetSurfaceLevel0());
        ASSERT_NE(nullptr, target->depthSurface);
        EXPECT_EQ(target->surface->GetMultisampleType(), target->depthSurface->GetMultisampleType());
        const int mixed = MixedPixelsOnScreen(target);
        if (c.isMultisampled)
            EXPECT_GT(mixed, 4);
        else
            EXPECT_EQ(0, mixed);
        // Still a multisampled target after a reset.
        _device->SimulateDeviceLoss();
        EXPECT_TRUE(_device->IsDeviceLost());
        EXPECT_FALSE(_device->IsDeviceLost());
        EXPECT_EQ(c.isMultisampled, target->multisample);
        EXPECT_EQ(c.isMultisampled, target->surface != target->texture->GetSurfaceLevel0());
        _device->DeleteRenderTarget(target);
    }
    _device->SetAntialiasLevel(0);
}

// A target whose texture could not be made draws nothing; ending it must not take the matrices
// its caller pushed.
TEST_F(RenderTargetDeviceTest, EndingATargetThatFailedKeepsTheCallersMatrices)
{
    TestSupport::LogCapture log;
    Render::Target* target = _device->CreateRenderTarget(0, 0, true, false, false, 0);
    ASSERT_EQ(nullptr, target->surface);
    BeginFrame2D();
    _device->SetMatrixMode(1);
    _device->PushMatrix();
    _device->Translate(math::Vector3(5, 7, 0));
    const int worldDepth = _device->GetMatrixStackDepth(1), projectionDepth = _device->GetMatrixStackDepth(2);
    const math::Matrix4 world = _device->GetWorldMatrix();
    _device->BeginRenderTo(target, Color(0, 0, 255, 255));
    _device->EndRenderTo();
    EXPECT_EQ(worldDepth, _device->GetMatrixStackDepth(1));
    EXPECT_EQ(projectionDepth, _device->GetMatrixStackDepth(2));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(world.m[i], _device->GetWorldMatrix().m[i]);
    _device->PopMatrix();
    EndFrame2D();
    _device->DeleteRenderTarget(target);
}

// The target's pixels land in the texture's top level and in its image (rows bottom first, padded
// to powers of two), and the texture counts as uploaded.
TEST_F(RenderTargetDeviceTest, ReadRenderTargetFillsTheTexturesTopLevelAndImage)
{
    Render::Target* target = _device->CreateRenderTarget(12, 10, true, false, false, 0);
    BeginFrame2D();
    _device->BeginRenderTo(target, Color(0, 0, 255, 255));
    _device->UnbindTextures(false);
    FillRect(0, 0, 12, 4, 0xFFFF0000);
    _device->EndRenderTo();
    EndFrame2D();
    Render::Texture texture;
    ASSERT_TRUE(_device->ReadRenderTarget(target, &texture));
    EXPECT_TRUE(texture.uploaded);
    EXPECT_EQ(16, texture.image.width);
    EXPECT_EQ(16, texture.image.height);
    EXPECT_EQ(1, texture.image.pixelType);
    ASSERT_NE(nullptr, texture.deviceTexture);
    EXPECT_EQ(16u, texture.deviceTexture->GetWidth());
    auto pixel = [](const uint8_t* p)
    { return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]; };
    Platform::D3DLOCKED_RECT9 locked;
    ASSERT_EQ(Platform::D3D_OK, texture.deviceTexture->LockRect(0, &locked, nullptr, Platform::D3DLOCK_READONLY));
    const uint8_t* level = static_cast<const uint8_t*>(locked.pBits);
    const uint8_t* image = texture.image.pixels.data();
    struct Probe
    {
        int x, y;
        uint32_t argb;
    } probes[] = {{2, 1, 0xFFFF0000}, {11, 3, 0xFFFF0000}, {2, 6, 0xFF0000FF}, {11, 9, 0xFF0000FF}};
    for (const Probe& p : probes)
    {
        SCOPED_TRACE(p.x * 100 + p.y);
        EXPECT_TRUE(NearRgb(p.argb, pixel(level + p.y * locked.Pitch + p.x * 4), 2));
        EXPECT_TRUE(NearRgb(p.argb, pixel(image + (p.y * 16 + p.x) * 4), 2));
    }
    texture.deviceTexture->UnlockRect(0);
    // A read without a live target changes nothing.
    target->isLive = false;
    EXPECT_FALSE(_device->ReadRenderTarget(target, &texture));
    _device->ReleaseTexture(&texture);
    _device->DeleteRenderTarget(target);
}

// ---- stage combine codes

TEST_F(RenderTargetDeviceTest, StageCombineCodesSetTheirRules)
{
    using namespace Platform;
    constexpr uint32_t UNSET = 0xEE;
    constexpr uint32_t CUR = D3DTA_CURRENT, TEX = D3DTA_TEXTURE, NOT_TEX = D3DTA_TEXTURE | D3DTA_COMPLEMENT;
    struct Rule
    {
        uint32_t op, arg1, arg2;
    };
    const Rule none{UNSET, UNSET, UNSET};
    // The colour table; the alpha table is its first seven rules (7 and 8 are outside it).
    const Rule rules[] = {
        {D3DTOP_SELECTARG1, CUR, UNSET},
        {D3DTOP_SELECTARG1, TEX, UNSET},
        {D3DTOP_MODULATE, CUR, TEX},
        {D3DTOP_MODULATE, CUR, NOT_TEX},
        {D3DTOP_ADD, CUR, TEX},
        {D3DTOP_SUBTRACT, CUR, TEX},
        {D3DTOP_BLENDDIFFUSEALPHA, TEX, CUR},
        {D3DTOP_BLENDTEXTUREALPHA, TEX, CUR},
        none,
    };
    Device9* native = _device->GetNativeDevice();
    const TextureStageState9 alphaStates[] = {D3DTSS_ALPHAOP, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2};
    const TextureStageState9 colorStates[] = {D3DTSS_COLOROP, D3DTSS_COLORARG1, D3DTSS_COLORARG2};
    for (int alpha = 0; alpha < 9; ++alpha)
        for (int color = 0; color < 9; ++color)
        {
            const uint32_t stage = uint32_t((alpha + color) % 2);
            for (TextureStageState9 state : alphaStates)
                native->SetTextureStageState(stage, state, UNSET);
            for (TextureStageState9 state : colorStates)
                native->SetTextureStageState(stage, state, UNSET);
            // Bit 16 and the bytes above the rules change nothing here.
            _device->SetStageCombine(int(stage), 0x10000 | color << 8 | alpha);
            SCOPED_TRACE(std::to_string(alpha) + " / " + std::to_string(color));
            const Rule& a = alpha <= 6 ? rules[alpha] : none;
            const Rule& c = rules[color];
            EXPECT_EQ(a.op, native->GetTextureStageState(stage, D3DTSS_ALPHAOP));
            EXPECT_EQ(a.arg1, native->GetTextureStageState(stage, D3DTSS_ALPHAARG1));
            EXPECT_EQ(a.arg2, native->GetTextureStageState(stage, D3DTSS_ALPHAARG2));
            EXPECT_EQ(c.op, native->GetTextureStageState(stage, D3DTSS_COLOROP));
            EXPECT_EQ(c.arg1, native->GetTextureStageState(stage, D3DTSS_COLORARG1));
            EXPECT_EQ(c.arg2, native->GetTextureStageState(stage, D3DTSS_COLORARG2));
        }
}

} // namespace
