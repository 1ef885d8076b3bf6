/*
 * Checks that the factory makes a texture without pixels, loads them only for the upload and drops
 * them afterwards. A device that notes each texture's state during the upload stands in for the
 * global one, and the fixture puts the previous device back after each test.
 */
#include "resources/ResourceFactory.h"

#include "Core/FileFixtures.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ImageFixtures.h"
#include "resources/ImageLoader.h"
#include "support/RecordingRenderDevice.h"

#include <gtest/gtest.h>
#include <png.h>
#include <rapidxml.hpp>

#include <vector>

namespace
{

// Notes what a texture held when it went to the device.
class UploadWatchingDevice final : public TestSupport::RecordingRenderDevice
{
  public:
    // The sizes are copied during the call, because the texture no longer has its pixels once the
    // factory returns.
    void Upload(Render::Texture* texture) override
    {
        RecordingRenderDevice::Upload(texture);
        uploads.push_back({texture->GetImage().width, texture->GetImage().height, texture->GetImage().pixels.size()});
    }
    struct Seen
    {
        int width, height;
        size_t pixelBytes;
    };
    std::vector<Seen> uploads;
};

class ResourceFactoryTest : public FileFixtures::DataFolderTest
{
  protected:
    // The cached file information is global, so it is cleared before and after each test; sizes
    // noted for one folder must not answer for the next. The base fixture comes first here and
    // last in TearDown.
    void SetUp() override
    {
        FileFixtures::DataFolderTest::SetUp();
        Render::GfxFileInfo::Clear();
        _previousDevice = Render::device;
        Render::device = &_device;
    }
    void TearDown() override
    {
        Render::device = _previousDevice;
        Render::GfxFileInfo::Clear();
        FileFixtures::DataFolderTest::TearDown();
    }

    UploadWatchingDevice _device;
    ResourceFactory _factory;

  private:
    Render::RenderDeviceInterface* _previousDevice = nullptr;
};

// The texture reads the file its path names, goes to the device with its pixels and keeps no
// memory copy of them afterwards.
TEST_F(ResourceFactoryTest, UploadTextureLoadsItsFileAndLeavesNoMemoryCopy)
{
    _dir.Write("gfx/shell.png",
               ImageFixtures::PngBytes(4, 2, PNG_COLOR_TYPE_RGBA, ImageFixtures::Flat(4, 2, 4, {200, 100, 50, 255})));
    TexturePtr texture = _factory.CreateTexture("gfx/shell.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ("gfx/shell.png", texture->GetPath());
    EXPECT_FALSE(texture->GetImage().HasPixels());
    _factory.UploadTexture(texture.get());
    ASSERT_EQ(1u, _device.uploads.size());
    EXPECT_EQ(4, _device.uploads[0].width);
    EXPECT_EQ(2, _device.uploads[0].height);
    EXPECT_EQ(4u * 2u * 4u, _device.uploads[0].pixelBytes);
    // Only the pixels go: the image still reports its width of 4 after the upload.
    EXPECT_FALSE(texture->GetImage().HasPixels());
    EXPECT_EQ(4, texture->GetImage().width);
}

TEST_F(ResourceFactoryTest, ATextureElementWithoutPathMakesNoTexture)
{
    // A writable array, since the parser modifies the text it reads. The element has an id and a
    // width but no path, so the result is null and nothing is uploaded.
    char xml[] = "<texture id=\"a\" width=\"4\"/>";
    rapidxml::xml_document<char> document;
    document.parse<0>(xml);
    EXPECT_FALSE(_factory.CreateTextureFromElement(document.first_node()));
    EXPECT_TRUE(_device.uploads.empty());
}

} // namespace
