// A speech balloon drawn with the demo data's own pictures on the GL device under the test display
// (Mesa's software renderer): the balloon shows, white inside a dark rim.
#include "game/data/GameInfo.h"
#include "game/fish/Balloons.h"
#include "render/Image.h"
#include "render/RenderDeviceImpl.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceRegistry.h"
#include "SourcePaths.h"

#include <SDL.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// The path climbs two levels from the fixtures directory to reach the game's data.
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data";
const int WIDTH = 1024, HEIGHT = 768;

// Owns the window, the device and the game state for one test. They are built in that order and
// taken down in reverse, because each needs the one before it.
class BalloonDataGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The final 0 keeps a value that is already set in the environment. It has to happen
        // before video starts, when the GL library is chosen.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        // A machine without video skips the test instead of failing it. TearDown still runs after
        // a skip, so it has to cope with members that were never filled.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("balloon", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        // The rendering code reaches the device through this global, so it is set before the
        // textures are made.
        Render::device = _device.get();
        _info.reset(new GameInfo());
        // The readers must be installed before the first picture is read below.
        Render::InstallImageReaders();
        for (const char* name :
             {"SpeakingBalloonRUCorner", "SpeakingBalloonRDCorner", "SpeakingBalloonLUCorner",
              "SpeakingBalloonLDCorner", "SpeakingBalloonRBorder", "SpeakingBalloonUBorder", "SpeakingBalloonLBorder",
              "SpeakingBalloonDBorder", "SpeakingBalloonBody", "SpeakingBalloonPointerBottom",
              "SpeakingBalloonPointerTop", "NextClickMouse", "NextClickButton", "ThinkingBalloonBigRound"})
            AddDataTexture(name);
    }

    void TearDown() override
    {
        _info.reset();
        // The registered textures are released while the device still exists, and the device goes
        // before the window that holds its GL context.
        Core::ResourceRegistry::Instance().Clear();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The picture of data/ under the name the balloon asks for.
    void AddDataTexture(const std::string& name)
    {
        Render::Image image;
        image.Read(DATA + "/textures/fish/balloons/" + name);
        // A failed assertion leaves just this helper, not SetUp, but it is fatal all the same, so
        // the test body does not run.
        ASSERT_TRUE(image.HasPixels()) << name;
        ASSERT_EQ(4, image.bytesPerPixel) << name;
        auto texture = boost::make_shared<Render::Texture>(image.width, image.height, uint8_t(0));
        // The pixels are copied as they are, which is why the picture must have four bytes per
        // pixel.
        texture->GetImage().pixels = image.pixels;
        texture->SetName(name);
        Core::ResourceRegistry::Instance().RegisterTexture(name, texture, name, "Fishes");
        texture->Upload(false);
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    std::unique_ptr<GameInfo> _info;
};

TEST_F(BalloonDataGlTest, SpeechBalloonFromTheDataSetShowsWhiteInsideItsRim)
{
    const FishPanelPoint fish{math::Vector3(512, 300, 0), math::Vector3(1, 0, 0)};
    SpeechBalloon balloon(fish, math::Vector3(0, 60, 0), math::Matrix4(), "CONTENT_TYPE_PICTURE",
                          "ThinkingBalloonBigRound", -1.0f, FPoint(), "REMOVE_CONDITION_NEVER");
    balloon.Show(0.0f);
    // 100 steps of 0.02 seconds give the balloon 2 seconds to appear and settle before it is
    // drawn.
    for (int i = 0; i < 100; ++i)
        balloon.UpdateOnFish(0.02f, fish);

    Render::Target* target = _device->CreateRenderTarget(WIDTH, HEIGHT, true, false, false, 0);
    ASSERT_TRUE(target);
    // Cleared to fully transparent, so the alpha test below can tell the balloon from the
    // background.
    _device->BeginRenderTo(target, Color(0, 0, 0, 0));
    balloon.Draw();
    _device->EndRenderTo();
    Render::Texture copy;
    ASSERT_TRUE(_device->ReadRenderTarget(target, &copy));
    _device->DeleteRenderTarget(target);

    const auto& image = copy.GetImage();
    int white = 0, dark = 0;
    for (int i = 0; i < image.width * image.height; ++i)
    {
        const uint8_t* p = &image.pixels[size_t(i) * 4];
        // Background and soft edges are left out; just nearly opaque pixels count as white or
        // dark.
        if (p[3] < 200)
            continue;
        if (p[0] > 240 && p[1] > 240 && p[2] > 240)
            ++white;
        else if (p[0] < 80 && p[1] < 80 && p[2] < 100)
            ++dark;
    }
    // The content is 22 pixels wide under a pointer of 32: with its borders and corners the balloon is about 64 x 54,
    // white but for its rim.
    EXPECT_GT(white, 1200);
    // Both limits leave room for rendering differences: 64 x 54 is 3456 pixels in all, and a rim
    // one pixel wide would have about 232.
    EXPECT_GT(dark, 150);
}
} // namespace
