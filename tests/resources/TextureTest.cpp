/*
 * Checks how a texture gets its sizes, ratios and alpha mask from descriptions, pictures and
 * alphamap files, and what it sends to the device when drawn. Pictures are written into a
 * temporary directory that becomes the current one, so textures load them by relative name. Draws
 * and uploads go to a recording device, whose record the tests read back. Mask bits come from an
 * alphamap file of sufficient length beside the picture, or else from the alpha of the picture
 * itself.
 */
#include "render/Texture.h"

#include "Core/FileFixtures.h"
#include "Core/Xml.h"
#include "resources/ImageFixtures.h"
#include "resources/ImageLoader.h"
#include "resources/RecordingDeviceTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <png.h>

using namespace Render;

namespace
{
// Keeps process-wide state, namely the current directory, the archive index and the picture size
// table, from leaking between tests.
class TextureTest : public RecordingDeviceTest
{
  protected:
    void SetUp() override
    {
        RecordingDeviceTest::SetUp();
        _previousDir = Platform::GetCurrentDirectory();
        ASSERT_TRUE(SetCurrentDir(_dir.Path()));
        // The index has to be rebuilt after the directory change so that it reflects the temporary
        // directory.
        Core::PackedArchives::Instance().Rebuild();
        GfxFileInfo::Clear();
    }
    void TearDown() override
    {
        GfxFileInfo::Clear();
        // The old directory is restored before the index is rebuilt, so the index no longer refers
        // to the temporary one.
        SetCurrentDir(_previousDir);
        Core::PackedArchives::Instance().Rebuild();
        RecordingDeviceTest::TearDown();
    }

    // An RGBA PNG whose alpha is 255 inside the given rectangle (x, y from the bottom) and 0 elsewhere.
    void WriteMaskPicture(const std::string& name, int width, int height, const IRect& opaque)
    {
        std::vector<uint8_t> samples;
        for (int row = 0; row < height; ++row)
        {
            // PNG rows run from the top while mask coordinates run from the bottom: with height 5,
            // row 0 is y 4.
            const int y = height - 1 - row;
            for (int x = 0; x < width; ++x)
            {
                // The far edges are exclusive, so a rectangle of zero width or height leaves the
                // picture fully transparent.
                const bool inside =
                    x >= opaque.x && x < opaque.x + opaque.width && y >= opaque.y && y < opaque.y + opaque.height;
                samples.insert(samples.end(), {10, 20, 30, uint8_t(inside ? 255 : 0)});
            }
        }
        _dir.Write(name, ImageFixtures::PngBytes(width, height, PNG_COLOR_TYPE_RGBA, samples));
    }

    void Describe(Texture& texture, const std::string& xml)
    {
        TiXmlDocument document;
        document.Parse(xml.c_str());
        ASSERT_TRUE(document.RootElement());
        ReadTextureDescription(&texture, document.RootElement());
    }

    TestSupport::TempDir _dir;
    std::string _previousDir;
};
} // namespace

// No bg.png is written, so the real size of 1024 can only come from GfxFileInfo.xml. The ratios
// are nominal over real size: 1000 / 1024 = 0.9765625 and 750 / 1024 = 0.732421875.
TEST_F(TextureTest, ContentInsideALargerFileScalesTheTextureCoordinates)
{
    _dir.Write("GfxFileInfo.xml", R"(<f><i path="bg" width="1024" height="1024" png="1"/></f>)");
    GfxFileInfo::Load();
    Texture texture;
    Describe(texture, R"(<texture path="bg.png" width="1000" height="750"/>)");
    EXPECT_EQ(1000, texture.GetNominalWidth());
    EXPECT_EQ(750, texture.GetNominalHeight());
    EXPECT_EQ(1024, texture.GetRealWidth());
    EXPECT_EQ(1024, texture.GetRealHeight());
    EXPECT_FLOAT_EQ(0.9765625f, texture.GetRatioX());
    EXPECT_FLOAT_EQ(0.732421875f, texture.GetRatioY());
    EXPECT_TRUE(texture.HasScale());
    EXPECT_EQ(IRect(0, 0, 1000, 750), texture.GetBitmapRect());
    EXPECT_EQ(IRect(0, 0, 1024, 1024), texture.GetImageRect());

    texture.DrawXY(10, 20);
    const auto& draw = LastDraw();
    ASSERT_EQ(4u, draw.vertices.size());
    // Vertex 3 is the corner opposite vertex 0: 10 + 1000 and 20 + 750. The quad has the nominal
    // size, and the ratios serve as its far texture coordinates, which keeps the unused border of
    // the file out of view.
    EXPECT_FLOAT_EQ(1010.0f, draw.vertices[3].x);
    EXPECT_FLOAT_EQ(770.0f, draw.vertices[3].y);
    EXPECT_FLOAT_EQ(0.9765625f, draw.vertices[3].u);
    EXPECT_FLOAT_EQ(0.732421875f, draw.vertices[3].v);
    EXPECT_FLOAT_EQ(0.0f, draw.vertices[0].u);
}

TEST_F(TextureTest, LoadedImageGetsItsSizesAndRatios)
{
    WriteMaskPicture("small.png", 16, 8, IRect(0, 0, 16, 8));
    Texture texture;
    // The described size wins over the file's 16 x 8 as the nominal size, giving 10 / 16 = 0.625
    // and 6 / 8 = 0.75.
    texture.SetDescribedSize(10, 6);
    texture.Load("small.png");
    EXPECT_TRUE(texture.GetImage().HasPixels());
    EXPECT_EQ(10, texture.GetNominalWidth());
    EXPECT_EQ(16, texture.GetRealWidth());
    EXPECT_FLOAT_EQ(0.625f, texture.GetRatioX());
    EXPECT_FLOAT_EQ(0.75f, texture.GetRatioY());
    EXPECT_TRUE(texture.HasScale());
    EXPECT_EQ("small.png", texture.GetPath());

    texture.Upload(true);
    EXPECT_EQ(1u, _device.Count("Upload"));
    // Uploading with true frees the pixels in memory once the device has them.
    EXPECT_FALSE(texture.GetImage().HasPixels());
}

TEST_F(TextureTest, PrescaleGrowsBothSizesAndTheMask)
{
    WriteMaskPicture("p.png", 16, 16, IRect(0, 0, 8, 16));
    Texture texture;
    Describe(texture, R"(<texture prescale="2" biteMask="true"/>)");
    // The name has no extension; the load still has to find p.png.
    texture.Load("p");
    EXPECT_EQ(32, texture.GetNominalWidth());
    EXPECT_EQ(32, texture.GetRealWidth());
    // Prescaling multiplies the nominal and the real size alike, so their ratio stays 1 and no
    // coordinate scaling is needed.
    EXPECT_FLOAT_EQ(1.0f, texture.GetRatioX());
    EXPECT_FALSE(texture.HasScale());
    ASSERT_TRUE(texture.GetAlphaMask());
    // One bit per cell: 32 columns take 4 bytes, times 32 rows.
    EXPECT_EQ(size_t(32 * 4), texture.GetAlphaMask()->size());
    // The left half of the picture is opaque; at twice the size that is x < 16.
    EXPECT_FALSE(texture.IsTransparentAt(15, 31));
    EXPECT_TRUE(texture.IsTransparentAt(16, 0));
}

// Attribute values are case-sensitive: "NEAREST" switches bilinear filtering off and "nearest"
// does not, and biteMask accepts "true" and "1" but not "True".
TEST_F(TextureTest, DescriptionAttributes)
{
    {
        Texture texture;
        Describe(texture, R"(<texture filter="nearest"/>)");
        EXPECT_TRUE(texture.IsBilinear());
        EXPECT_FALSE(texture.IsMaskEnabled());
    }
    {
        Texture texture;
        Describe(texture, R"(<texture filter="NEAREST" biteMask="true" alphaLimit="128" alphaMaskCompress="4"/>)");
        EXPECT_FALSE(texture.IsBilinear());
        EXPECT_TRUE(texture.IsMaskEnabled());
        EXPECT_EQ(128, texture.GetAlphaLimit());
        EXPECT_EQ(4, texture.GetMaskCellSize());
    }
    {
        Texture texture;
        Describe(texture, R"(<texture biteMask="True" alphaMaskCompress="4" mipmaps="3" pixelType="4444-"/>)");
        EXPECT_FALSE(texture.IsMaskEnabled());
        // The cell size of 4 is not taken over while the mask is disabled.
        EXPECT_EQ(1, texture.GetMaskCellSize());
        EXPECT_EQ(3, texture.GetMipmaps());
        EXPECT_EQ(PIXEL_4444, texture.GetRequestedPixelType());
        // The trailing minus in "4444-" clears the convert flag and leaves the pixel type itself
        // readable.
        EXPECT_FALSE(texture.GetConvertFlag());
    }
    {
        Texture texture;
        Describe(texture,
                 R"(<texture biteMask="1" alphaMaskCompress="0" pixelType="RGBA" prescale="2" prescale_y="3"/>)");
        EXPECT_TRUE(texture.IsMaskEnabled());
        // A cell size of 0 becomes 1, since cell lookups divide by it.
        EXPECT_EQ(1, texture.GetMaskCellSize());
        // An unrecognised pixel type falls back to the default and keeps the convert flag set.
        EXPECT_EQ(PIXEL_DEFAULT, texture.GetRequestedPixelType());
        EXPECT_TRUE(texture.GetConvertFlag());
        EXPECT_FLOAT_EQ(2.0f, texture.GetPrescaleX());
        // prescale sets both axes, then prescale_y replaces the vertical one.
        EXPECT_FLOAT_EQ(3.0f, texture.GetPrescaleY());
    }
}

TEST_F(TextureTest, AlphaMapFileBitLayoutAndEdges)
{
    // The picture is fully transparent, so opaque answers can only come from the alphamap file.
    WriteMaskPicture("m.png", 10, 5, IRect(0, 0, 0, 0));
    // Cell 4 on 10 x 5: 3 columns, 2 rows, one byte per row. Row 0: cells 0 and 2; row 1: cell 1.
    _dir.Write("m.alphamap", std::string("\x05\x02", 2));
    Texture texture("", true, 1, 4);
    texture.Load("m.png");
    ASSERT_TRUE(texture.GetAlphaMask());
    EXPECT_EQ((std::vector<uint8_t>{0x05, 0x02}), *texture.GetAlphaMask());
    // A point maps to cell x / 4, y / 4, with the lowest bit leftmost: (8, 0) is cell 2 of row 0,
    // which is set in 0x05. Points outside the picture are transparent even if their cell is set:
    // (10, 0) also falls in cell 2, and (5, 5) in the set cell of row 1. Negative values need the
    // check before the division, because -1 / 4 is 0 and would hit cell 0.
    const struct
    {
        int x, y;
        bool transparent;
    } cases[] = {{0, 0, false}, {3, 3, false}, {4, 0, true},  {8, 0, false}, {9, 0, false},
                 {9, 3, false}, {10, 0, true}, {11, 0, true}, {-1, 0, true}, {0, -1, true},
                 {4, 4, false}, {0, 4, true},  {5, 5, true},  {0, 6, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(c.transparent, texture.IsTransparentAt(c.x, c.y));
    }
    EXPECT_TRUE(texture.IsOpaqueAt(IPoint(9, 0)));
}

// A single opaque pixel marks its whole cell: (5, 4) lies in column 1 of row 1, which sets bit 1
// of the second byte, 0x02. That is why (4, 4) counts as opaque although its own pixel is clear.
TEST_F(TextureTest, MaskBuiltFromThePictureMatchesTheFileLayout)
{
    // Opaque block at x 4..7, y 4..4 (second cell row, second cell column).
    WriteMaskPicture("b.png", 10, 5, IRect(5, 4, 1, 1));
    Texture texture("b.png", true, 1, 4);
    ASSERT_TRUE(texture.GetAlphaMask());
    EXPECT_EQ((std::vector<uint8_t>{0x00, 0x02}), *texture.GetAlphaMask());
    EXPECT_FALSE(texture.IsTransparentAt(4, 4));
    EXPECT_TRUE(texture.IsTransparentAt(5, 0));
}

TEST_F(TextureTest, ShortAlphaMapIsLoggedAndNotReadPastItsEnd)
{
    WriteMaskPicture("s.png", 64, 64, IRect(0, 0, 64, 32));
    _dir.Write("s.alphamap", std::string(3, '\xFF')); // 512 bytes are needed
    TestSupport::LogCapture log;
    // With a cell size of 1, 64 columns take 8 bytes and 64 rows make 512, so a 3-byte file cannot
    // fill the mask.
    Texture texture("s.png", true, 1, 1);
    EXPECT_EQ(1u, log.Count("AlphaMap size doesn't corespondent to the size of loading s.alphamap", Log::LEVEL_WARN));
    ASSERT_TRUE(texture.GetAlphaMask());
    EXPECT_EQ(size_t(64 * 8), texture.GetAlphaMask()->size());
    // The mask comes from the pixels instead: bottom half opaque, top half clear.
    EXPECT_FALSE(texture.IsTransparentAt(40, 10));
    EXPECT_TRUE(texture.IsTransparentAt(0, 40));
}

TEST_F(TextureTest, LongerAlphaMapIsLoggedAndCopiedToTheMaskSize)
{
    WriteMaskPicture("l.png", 8, 2, IRect(0, 0, 0, 0));
    // An 8 x 2 picture needs one byte per row, so two bytes are used and 0x77 is dropped. Unlike a
    // short file, a long one is still used after the warning.
    _dir.Write("l.alphamap", std::string("\x01\x80\x77", 3));
    TestSupport::LogCapture log;
    Texture texture("l.png", true, 1, 1);
    EXPECT_TRUE(log.Contains("AlphaMap size doesn't corespondent", Log::LEVEL_WARN));
    EXPECT_EQ((std::vector<uint8_t>{0x01, 0x80}), *texture.GetAlphaMask());
}

TEST_F(TextureTest, MasksWithoutOpaquePixelsOrWithoutMaskAtAll)
{
    WriteMaskPicture("faint.png", 8, 8, IRect(0, 0, 0, 0));
    Texture faint("faint.png", true, 128, 1);
    EXPECT_TRUE(faint.IsTransparentAt(3, 3));

    // Without a mask only the bounds decide, and here the far edge counts as inside: 8 on an
    // 8-pixel picture is opaque and 9 is not. The masked lookup above already treats x 10 of 10 as
    // outside.
    Texture plain("faint.png", false, 1, 1);
    EXPECT_FALSE(plain.IsTransparentAt(0, 0));
    EXPECT_FALSE(plain.IsTransparentAt(7, 7));
    EXPECT_FALSE(plain.IsTransparentAt(8, 8));
    EXPECT_TRUE(plain.IsTransparentAt(9, 0));
    EXPECT_TRUE(plain.IsTransparentAt(-1, 0));
}

TEST_F(TextureTest, MemoryInUseCountsUploadedTexturesOfTheGroup)
{
    Texture texture(256, 256, 0);
    texture.SetGroup("menu");
    EXPECT_EQ(0, texture.GetMemoryInUse(""));
    int handle = 0;
    // Any non-null address will do as a device texture, because the test only asks whether one is
    // set.
    texture.SetDeviceTexture(reinterpret_cast<Platform::Texture9*>(&handle));
    texture.SetUploaded(true);
    EXPECT_FALSE(texture.IsEmpty());
    // 256 * 256 pixels of 4 bytes are 262144, plus a fixed 200. An empty group name matches
    // textures of any group.
    EXPECT_EQ(262344, texture.GetMemoryInUse(""));
    EXPECT_EQ(262344, texture.GetMemoryInUse("menu"));
    EXPECT_EQ(0, texture.GetMemoryInUse("game"));
    // The address is not a real device object, so it is taken out before the texture is destroyed.
    texture.SetDeviceTexture(nullptr);
}

// The mode counts quarter turns, and the lower-left corner of the result stays at the given point.
// Modes 1 and 3 swap the sides, so 100 x 40 at (10, 20) ends at (50, 120) instead of (110, 60).
// The texture coordinates at vertex 0 tell modes with equal placement apart.
TEST_F(TextureTest, DrawAtTurnsThePictureByQuarterTurns)
{
    Texture texture(100, 40, 255);
    const struct
    {
        int mode;
        FRect placement;
        float bottomLeftU, bottomLeftV;
    } cases[] = {
        {0, FRect(10, 110, 20, 60), 0, 0},
        {1, FRect(10, 50, 20, 120), 1, 0},
        {2, FRect(10, 110, 20, 60), 1, 1},
        {3, FRect(10, 50, 20, 120), 0, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.mode);
        _device.ClearRecord();
        texture.BindAndDrawAt(FPoint(10, 20), c.mode);
        ASSERT_EQ(1u, _device.Draws().size());
        const auto& v = LastDraw().vertices;
        EXPECT_FLOAT_EQ(c.placement.xStart, v[0].x);
        EXPECT_FLOAT_EQ(c.placement.yStart, v[0].y);
        EXPECT_FLOAT_EQ(c.placement.xEnd, v[3].x);
        EXPECT_FLOAT_EQ(c.placement.yEnd, v[3].y);
        EXPECT_FLOAT_EQ(c.bottomLeftU, v[0].u);
        EXPECT_FLOAT_EQ(c.bottomLeftV, v[0].v);
    }
    _device.ClearRecord();
    // A mode outside 0 to 3 draws nothing.
    texture.DrawAt(FPoint(0, 0), 4);
    EXPECT_TRUE(_device.Draws().empty());
}

TEST_F(TextureTest, OpaquePicturesDrawWithBlendingSwitchedOff)
{
    Texture opaque(4, 4, 255);
    opaque.GetImage().hasAlpha = false;
    _device.SetAlphaBlendEnabled(true);
    opaque.DrawXY(0, 0);
    EXPECT_FALSE(LastDraw().isAlphaBlendEnabled);
    // Blending is off only during the draw; the device gets its previous setting back.
    EXPECT_TRUE(_device.IsAlphaBlendEnabled());

    _device.SetCurrentColor(Color(255, 255, 255, 128));
    opaque.DrawXY(0, 0);
    // A half-transparent current colour needs blending even if the picture has no alpha, and at
    // alpha 0 the draw is skipped altogether.
    EXPECT_TRUE(LastDraw().isAlphaBlendEnabled);

    _device.ClearRecord();
    _device.SetCurrentColor(Color(255, 255, 255, 0));
    opaque.DrawXY(0, 0);
    EXPECT_TRUE(_device.Draws().empty());
}

TEST_F(TextureTest, ReleaseDropsTheMaskAndDestructionForgetsADynamicTexture)
{
    // The inner scope destroys the texture before the last check, which expects the destructor to
    // take it off the device's dynamic list.
    WriteMaskPicture("r.png", 4, 4, IRect(0, 0, 4, 4));
    {
        Texture texture("r.png", true, 1, 1);
        ASSERT_TRUE(texture.GetAlphaMask());
        texture.Release();
        EXPECT_FALSE(texture.GetAlphaMask());
        EXPECT_EQ(4, texture.GetNominalWidth());
        texture.SetDynamic(true);
        EXPECT_EQ(1u, _device.Count("AddDynamicTexture"));
    }
    EXPECT_EQ(1u, _device.Count("RemoveDynamicTexture"));
}

TEST_F(TextureTest, PictureAndAlphaMapPackedInAnArchiveAreBothRead)
{
    std::vector<uint8_t> samples(10 * 5 * 4, 0);
    _dir.Write("gfx.tar", FileFixtures::TarBuilder()
                              .Add("gfx/packed.png", ImageFixtures::PngBytes(10, 5, PNG_COLOR_TYPE_RGBA, samples))
                              .Add("gfx/packed.alphamap", std::string("\x04\x01", 2))
                              .Bytes());
    // The archive was written after SetUp built the index, so it has to be indexed again before
    // the load.
    Core::PackedArchives::Instance().Rebuild();
    TestSupport::LogCapture log;
    Texture texture("gfx/packed.png", true, 1, 4);
    EXPECT_EQ(10, texture.GetNominalWidth());
    ASSERT_TRUE(texture.GetAlphaMask());
    EXPECT_EQ((std::vector<uint8_t>{0x04, 0x01}), *texture.GetAlphaMask());
    EXPECT_FALSE(log.Contains("AlphaMap size"));
    // The packed picture is fully transparent, so these opaque points prove that the packed
    // alphamap was used: 0x04 is cell 2 of row 0 and 0x01 is cell 0 of row 1.
    EXPECT_FALSE(texture.IsTransparentAt(9, 0));
    EXPECT_FALSE(texture.IsTransparentAt(0, 4));
}
