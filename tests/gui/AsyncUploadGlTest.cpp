// A layer switched to asynchronously, on the GL render device: its group's texture is uploaded by
// the uploader thread (in the device's upload context) and the layer then shows it on screen.
#include "GuiTestHelpers.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "gui/Services.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
constexpr int WIDTH = 64;
constexpr int HEIGHT = 48;

bool NearRgb(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

// Layer backgrounds from the registry, drawn with their texture bound.
class RegistryBackground final : public GUI::LayerTexture
{
  public:
    explicit RegistryBackground(Render::Texture* texture) : _texture(texture) {}
    bool HitTest(int, int) const override { return false; }
    void DrawIPoint(const IPoint& point) override
    {
        _texture->BindAndDrawAt(FPoint(float(point.x), float(point.y)), 0);
    }

  private:
    Render::Texture* _texture;
};

class RegistryBackgrounds final : public GUI::TextureSourceInterface
{
  public:
    GUI::LayerTexture* GetTexture(const std::string& name) override
    {
        Render::Texture* texture = Core::ResourceRegistry::Instance().GetTexture(name, false);
        if (!texture)
            return nullptr;
        _backgrounds.emplace_back(new RegistryBackground(texture));
        return _backgrounds.back().get();
    }

  private:
    std::vector<std::unique_ptr<RegistryBackground>> _backgrounds;
};

// The registry's counted group uploads, as the program installs them.
class RegistryGroups final : public GUI::ResourceGroupsInterface
{
  public:
    void AutoUploadGroup(const std::string& group) override
    {
        Core::ResourceRegistry::Instance().AutoUploadGroup(group);
    }
    void AutoReleaseGroup(const std::string& group) override
    {
        Core::ResourceRegistry::Instance().AutoReleaseGroup(group);
    }
};

class AsyncUploadGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GuiTest::EnsureLua();
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        // Kept for the runner's life, as the other GL tests of this runner do. With alpha and depth,
        // as the program's window: the device draws straight into it.
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        static SDL_Window* window =
            SDL_CreateWindow("async", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 0);
        if (!window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _previous = Render::device;
        _gl.reset(new Render::RenderDeviceImpl);
        _gl->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_gl->InitNative(window, true, WIDTH, HEIGHT));
        Render::device = _gl.get();
        EXPECT_TRUE(_gl->GetDevice9()->IsBackBufferInWindow());

        Core::ResourceRegistry::Instance().Clear();
        // 16 x 16 opaque blue (BGRA bytes), registered without a file: the upload takes these pixels.
        auto texture = boost::make_shared<Render::Texture>(16, 16, uint8_t(0));
        for (size_t i = 0; i < texture->image.pixels.size(); i += 4)
        {
            texture->image.pixels[i] = 0xC0;
            texture->image.pixels[i + 1] = 0x40;
            texture->image.pixels[i + 2] = 0x20;
            texture->image.pixels[i + 3] = 0xFF;
        }
        _texture = texture.get();
        Core::ResourceRegistry::Instance().RegisterTexture("async_blue", texture, "", "GBlue");
        GUI::SetTextureSource(&_backgrounds);
        GUI::SetResourceGroups(&_groups);
        Core::GetGUIManager().ClearLayers();
        Core::GetGUIManager().LoadLayers(
            _dir.Write("async.xml", "<Layers><Layer name='Blue' background='async_blue'><Resource><group>GBlue</group>"
                                    "</Resource></Layer></Layers>"));
        _screen = &Core::GetScreenImpl();
        _screen->Clear();
    }
    void TearDown() override
    {
        if (_screen)
        {
            _screen->JoinUploaders();
            _screen->Clear();
        }
        Core::GetGUIManager().ClearLayers();
        GUI::SetResourceGroups(nullptr);
        GUI::SetTextureSource(nullptr);
        Core::ResourceRegistry::Instance().Clear();
        if (_gl)
        {
            Render::device = _previous;
            _gl.reset();
        }
    }
    // The screen drawn in one frame; 0xAARRGGBB at x from the left, y from the bottom.
    uint32_t DrawAndReadPixel(int x, int y)
    {
        _gl->ResetViewport();
        _gl->BeginFrame();
        _gl->SetFullViewport();
        _gl->Begin2D();
        _screen->Draw();
        _gl->End2D();
        _gl->EndScene();
        const std::vector<uint32_t> pixels = _gl->GetDevice9()->ReadBackBuffer();
        _gl->Present();
        return pixels[size_t(HEIGHT - 1 - y) * WIDTH + size_t(x)];
    }

    std::unique_ptr<Render::RenderDeviceImpl> _gl;
    Render::RenderDeviceInterface* _previous = nullptr;
    RegistryBackgrounds _backgrounds;
    RegistryGroups _groups;
    TestSupport::TempDir _dir;
    Render::Texture* _texture = nullptr;
    Core::ScreenImpl* _screen = nullptr;
};
} // namespace

TEST_F(AsyncUploadGlTest, LayerShowsTheTextureTheUploaderUploaded)
{
    _screen->fadeToLayerAsync("Blue", "", 0);
    _screen->JoinUploaders();
    // Uploaded by the uploader thread: a live GL texture, its pixels handed over already.
    ASSERT_NE(nullptr, _texture->GetDeviceTexture());
    EXPECT_NE(0u, _texture->GetDeviceTexture()->GetGLName());
    EXPECT_TRUE(_texture->image.pixels.empty());
    for (int i = 0; i < 10 && _screen->getMainLayerName() != "Blue"; ++i)
        _screen->Update(0.1f);
    ASSERT_EQ("Blue", _screen->getMainLayerName());

    EXPECT_TRUE(NearRgb(0xFF2040C0u, DrawAndReadPixel(8, 8), 2)) << std::hex << DrawAndReadPixel(8, 8);
    EXPECT_TRUE(NearRgb(0xFF000000u, DrawAndReadPixel(40, 30), 0)) << std::hex << DrawAndReadPixel(40, 30);
}

TEST_F(AsyncUploadGlTest, TwoUploadersInARowBothLeaveTheMainContextDrawing)
{
    _screen->fadeToLayerAsync("Blue", "", 0);
    _screen->appendLayerAsync("Blue", "", 0);
    _screen->JoinUploaders();
    for (int i = 0; i < 10 && _screen->isLocked(); ++i)
        _screen->Update(0.1f);
    EXPECT_FALSE(_screen->isLocked());
    EXPECT_TRUE(NearRgb(0xFF2040C0u, DrawAndReadPixel(4, 12), 2)) << std::hex << DrawAndReadPixel(4, 12);
}
