/*
 * The cursor's pictures are loaded through the installed texture factory and drawn on a recording
 * device, so placement can be checked vertex by vertex. The fixture writes PNG files to a
 * temporary data folder, swaps the global render device for its own and installs the factory; a
 * Core::Cursor then loads its looks and draws the selected one. The device pointer, the factory,
 * the hot spot offset and the picture info are global, so TearDown puts them back.
 */
#include "resources/CursorPictures.h"

#include "Core/Cursor.h"
#include "Core/FileFixtures.h"
#include "render/Texture.h"
#include "resources/ImageFixtures.h"
#include "resources/ImageLoader.h"
#include "support/LogCapture.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>
#include <png.h>

namespace
{
// The pictures are read from a temporary data folder and go to a recording device.
class CursorPicturesTest : public FileFixtures::DataFolderTest
{
  protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // Kept so that TearDown can restore it; the recording device dies with the fixture and
        // must not stay reachable through the global pointer.
        _previousDevice = Render::device;
        Render::device = &_device;
        Render::GfxFileInfo::Clear();
        Render::InstallCursorPictures();
    }
    void TearDown() override
    {
        Core::SetCursorTextureFactory(nullptr);
        Core::CursorHotSpotOffset = IPoint(0, 0);
        Render::GfxFileInfo::Clear();
        Render::device = _previousDevice;
        DataFolderTest::TearDown();
    }

    void WritePicture(const std::string& name, int width, int height)
    {
        // Four bytes per pixel, as the RGBA colour type requires; a buffer of another length would
        // not match the PNG's dimensions.
        const std::vector<uint8_t> samples(size_t(width) * size_t(height) * 4, 200);
        _dir.Write(name, ImageFixtures::PngBytes(width, height, PNG_COLOR_TYPE_RGBA, samples));
    }

    TestSupport::RecordingRenderDevice _device;

  private:
    Render::RenderDeviceInterface* _previousDevice = nullptr;
};
} // namespace

TEST_F(CursorPicturesTest, LooksAreEngineTexturesDrawnWholeBelowTheHotSpot)
{
    // The two pictures differ in size, so the draw shows which look was used. The third look,
    // cur_active, is left out on purpose.
    WritePicture("textures/cur_normal.png", 12, 20);
    WritePicture("textures/cur_press.png", 10, 16);
    TestSupport::LogCapture log;
    Core::Cursor cursor;
    cursor.LoadTextures();
    // Both pictures there are uploaded at once; the missing one is a warning, not the loader's error.
    EXPECT_EQ(2u, _device.Count("Upload"));
    EXPECT_TRUE(log.Contains("Cursor picture textures/cur_active.png not found", Log::LEVEL_WARN));
    EXPECT_FALSE(log.Contains("Image file"));

    // With the cursor at (100, 200) the left edge is 100 - 8 = 92 and the top edge 200 + 3 = 203.
    // The picture hangs below that: 203 - 20 = 183 for the normal look, 203 - 16 = 187 for the
    // pressed one.
    Core::CursorHotSpotOffset = IPoint(-8, 3);
    const struct
    {
        const char* look;
        void (Core::Cursor::*change)();
        FRect placement; // x from .. to, y from .. to (y up)
    } cases[] = {
        {"normal", &Core::Cursor::SetNormal, FRect(92, 104, 183, 203)},
        {"pressed", &Core::Cursor::SetPressed, FRect(92, 102, 187, 203)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.look);
        (cursor.*c.change)();
        // Earlier uploads and draws are forgotten, so the single draw expected below belongs to
        // this look.
        _device.ClearRecord();
        cursor.Draw(IPoint(100, 200));
        ASSERT_EQ(1u, _device.Draws().size());
        const auto& draw = _device.Draws().back();
        ASSERT_TRUE(draw.texture);
        // Equal widths mean that the picture is drawn unscaled and is the one of this look.
        EXPECT_EQ(c.placement.xEnd - c.placement.xStart, draw.texture->GetBitmapRect().width);
        const auto& v = draw.vertices;
        EXPECT_FLOAT_EQ(c.placement.xStart, v[0].x);
        EXPECT_FLOAT_EQ(c.placement.yStart, v[0].y);
        EXPECT_FLOAT_EQ(c.placement.xEnd, v[3].x);
        EXPECT_FLOAT_EQ(c.placement.yEnd, v[3].y);
        EXPECT_FLOAT_EQ(0.0f, v[0].u);
        EXPECT_FLOAT_EQ(0.0f, v[0].v);
    }

    // The look without a picture draws nothing.
    cursor.SetActive();
    _device.ClearRecord();
    cursor.Draw(IPoint(100, 200));
    EXPECT_TRUE(_device.Draws().empty());
}
