/*
 * Renders a sprite tree loaded from XML on a real GL device in a hidden window and compares the
 * pixels read back from six frames. The fixture creates the window, the device and a striped
 * picture, and serves that picture to the loader under the name "stripes" through the texture
 * source. The test needs the tree to have a distortion grid, since its wave is what changes the
 * image from frame to frame.
 */
#include "Core/Xml.h"
#include "Core/math/Vector3.h"
#include "effects/SpriteTree.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// A striped texture on the GL device, drawn whole or bound for a distortion grid.
class StripedPicture final : public SpritePicture
{
  public:
    StripedPicture(Render::RenderDeviceInterface& device, int width, int height) : _width(width), _height(height)
    {
        _texture.image.width = uint16_t(width);
        _texture.image.height = uint16_t(height);
        _texture.image.bytesPerPixel = 4;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // Stripes are four pixels wide: x 0 to 3 gives v = 0, x 4 to 7 gives 255. They
                // vary along x, so sideways movement changes pixels, and the constant 255 in the
                // second byte keeps every texel from being black.
                const uint8_t v = ((x / 4) % 2) ? 255 : 0;
                _texture.image.pixels.insert(_texture.image.pixels.end(), {v, 255, uint8_t(255 - v), 255});
            }
        device.Upload(&_texture);
    }
    IRect GetBitmapRect() const override { return IRect(0, 0, _width, _height); }
    bool HitTest(const IPoint& p) const override { return p.x < 0 || p.y < 0 || p.x >= _width || p.y >= _height; }
    void Bind(int stage) override { Render::device->BindTexture(&_texture, stage, 0); }
    void Draw() override
    {
        Bind(0);
        const float w = float(_width), h = float(_height);
        Render::device->DrawQuad(math::Vector3(0, 0, 0), math::Vector3(w, 0, 0), math::Vector3(0, h, 0),
                                 math::Vector3(w, h, 0), 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0, 1, 0, 1);
    }
    Render::Texture* GetTexture() const override { return const_cast<Render::Texture*>(&_texture); }

  private:
    Render::Texture _texture;
    int _width;
    int _height;
};

// A sprite-tree fixture with a wave on its distortion grid, drawn on the GL device under the
// test display (Mesa's software renderer).
class SpritePictureTest : public ::testing::Test
{
  protected:
    static constexpr int WIDTH = 64;
    static constexpr int HEIGHT = 48;

    void SetUp() override
    {
        // The last argument 0 keeps a value already present in the environment. This must run
        // before the GL window is created.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("sprites", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        Render::device = _device.get();
        _picture.reset(new StripedPicture(*_device, 48, 32));
        SpritePictureTest* self = this;
        // The source holds a raw pointer to the fixture, so TearDown has to remove it. Any name
        // but "stripes" yields a null picture.
        SpritePicture::SetTextureSource([self](const std::string& name) {
            return name == "stripes" ? self->_picture : SpritePicturePtr();
        });
    }

    void TearDown() override
    {
        // Undoes SetUp from the inside out: the source that hands out the picture, the picture,
        // the device, then the window the device was initialised on. It also runs after a skipped
        // SetUp, hence the window check.
        SpritePicture::SetTextureSource(nullptr);
        _picture.reset();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    SpritePicturePtr _picture;
};

TEST_F(SpritePictureTest, WaveSceneRendersAndMovesBetweenFrames)
{
    Xml::TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(TestSupport::FixturePath("effects/sprites/WaveScene.xml").c_str()));
    SpriteLoader loader;
    Sprite2DPtr root = loader.ReadSpriteTree(doc.RootElement()->FirstChildElement("Sprite"));
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->GetDistortion());

    std::vector<std::vector<uint32_t>> frames;
    for (int frame = 0; frame < 6; ++frame)
    {
        root->Update(0.1f);
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->Begin2D();
        root->Draw();
        _device->End2D();
        _device->EndScene();
        // Read before Present, because GL leaves the back buffer's contents undefined after a
        // swap.
        frames.push_back(_device->GetDevice9()->ReadBackBuffer());
        _device->Present();
    }
    size_t lit = 0;
    // The mask drops the top byte, so a pixel counts as lit when one of its other three bytes is
    // nonzero.
    for (uint32_t p : frames.back())
        lit += (p & 0x00FFFFFF) != 0;
    EXPECT_GT(lit, size_t(WIDTH * HEIGHT / 4)) << "the sprite shows";
    for (size_t k = 1; k < frames.size(); ++k)
        EXPECT_FALSE(frames[k] == frames[k - 1]) << "frame " << k << " moved";
}
} // namespace
