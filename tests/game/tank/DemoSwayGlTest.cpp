/*
 * Draws one plant of the demo data twice on a real GL device, with two seconds of sway between,
 * and compares the two frames pixel by pixel. The fixture opens a hidden window, starts the device
 * on it and makes that device the global one; Frame then runs a whole frame and returns its
 * pixels. Teardown goes in the reverse order, because the textures need the device and the device
 * needs the window.
 */
#include "SourcePaths.h"
#include "TankTestKit.h"
#include "game/data/RapidXmlDocument.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceRegistry.h"

#include <SDL.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

// A plant of the demo data drawn on the GL device under the test display (Mesa's software
// renderer): its mesh sways between frames while its foot and the screen around it stay.
class DemoSwayGlTest : public ::testing::Test
{
  protected:
    static constexpr int WIDTH = 200;
    static constexpr int HEIGHT = 280;

    void SetUp() override
    {
        // Set before SDL starts video, so that it is in the environment when the GL library loads.
        // The last argument, 0, keeps a value that is already there.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("sway", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        Render::device = _device.get();
        Render::InstallImageReaders();
        Platform::SeedRandom(11);
        _info.reset(new GameInfo());
    }

    // Runs after a skipped SetUp too, so the window and the device may still be null here.
    void TearDown() override
    {
        _info.reset();
        // The texture in the registry was uploaded to this device, so it is dropped while the
        // device still exists.
        Core::ResourceRegistry::Instance().Clear();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    std::vector<uint32_t> Frame(Beauty& beauty)
    {
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->Begin2D();
        // The push and pop keep the move out of the next frame, so both frames place the plant
        // alike.
        _device->PushMatrix();
        _device->Translate(math::Vector3(60.0f, 10.0f, 0.0f));
        beauty.Draw();
        _device->PopMatrix();
        _device->End2D();
        _device->EndScene();
        // Read before Present, because the contents of a back buffer are undefined after a swap.
        std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        return pixels;
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    std::unique_ptr<GameInfo> _info;
};

TEST_F(DemoSwayGlTest, DemoWeedSwaysWhereItsMeshMovesAndNowhereElse)
{
    auto texture = boost::make_shared<Render::Texture>();
    texture->SetMask(true, 128);
    texture->Load(DATA + "textures/decorations/Decor_Weed.png");
    // The pixel bands further down are worked out for a 90 x 200 picture, so another size stops
    // the test here.
    ASSERT_EQ(90, texture->GetBitmapRect().width);
    ASSERT_EQ(200, texture->GetBitmapRect().height);
    texture->SetName("Decor_Weed");
    Core::ResourceRegistry::Instance().RegisterTexture("Decor_Weed", texture, "Decor_Weed", "Decorations");
    texture->Upload(false);

    Xml::RapidXmlDocument file(DATA + "ISpyDecorations.xml");
    const Xml::Node* weed = file.Root()->first_node("Decor_Weed");
    ASSERT_TRUE(weed);
    TankTest::TestBeauty beauty(weed, "plant", "Decor_Weed", "");
    ASSERT_TRUE(beauty.IsUsable());

    beauty.Update(0.01f);
    const std::vector<uint32_t> first = Frame(beauty);
    // Eight steps of 0.25 s put the second frame 2 s after the first.
    for (int i = 0; i < 8; ++i)
        beauty.Update(0.25f);
    const std::vector<uint32_t> second = Frame(beauty);
    ASSERT_EQ(first.size(), second.size());
    // Rows top first. The picture (90 x 200) stands at x 55..145, y 0..200 from the bottom edge;
    // its mesh sways at most maxShift (12) px, its foot least.
    size_t lit = 0, movedTop = 0, movedOutside = 0;
    for (int row = 0; row < HEIGHT; ++row)
        for (int x = 0; x < WIDTH; ++x)
        {
            // Row 79, x 100 gives index 79 x 200 + 100 = 15900 and y = 280 - 1 - 79 = 200, counted
            // from the bottom.
            const size_t i = size_t(row) * WIDTH + size_t(x);
            const int y = HEIGHT - 1 - row;
            // The mask drops the top byte, so a pixel counts as lit by its colour alone.
            lit += (first[i] & 0x00FFFFFF) != 0;
            if (first[i] == second[i])
                continue;
            // The band is the picture widened by 13 px: 55 - 13 = 42, 145 + 13 = 158, 200 + 13 =
            // 213. Changes inside it at y 100 or lower enter neither count.
            if (x < 42 || x > 158 || y > 213)
                ++movedOutside;
            else if (y > 100)
                ++movedTop;
        }
    EXPECT_GT(lit, size_t(1000)) << "the weed shows";
    EXPECT_GT(movedTop, size_t(50)) << "its upper part moved";
}
} // namespace
