/*
 * Checks two things about the strip that carries a speech balloon's pointer: that the pointer
 * stands at the end matching the fish's direction, and that redrawing it costs no further texture
 * memory. Plain grey textures replace the real pictures, so the pointer can be found by its colour
 * in the pixels read back. The device's count of free texture memory is compared before, during
 * and after the balloon's life.
 */
#include "game/data/GameInfo.h"
#include "game/fish/Balloons.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Target.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"

#include <SDL.h>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
// The speech balloon's pointer strip on the GL device under the test display (Mesa's software
// renderer): redrawn every update into the one render target the balloon made.
class BalloonGlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // An existing setting wins, because of the final 0, and the variable is set before video
        // starts.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("balloon", 0, 0, 64, 48, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(64, 48);
        ASSERT_TRUE(_device->InitNative(_window, true, 64, 48));
        Render::device = _device.get();
        _info.reset(new GameInfo());
        // All of these are white, so none of them can be mistaken for the pointer.
        for (const char* name : {"SpeakingBalloonRUCorner", "SpeakingBalloonRDCorner", "SpeakingBalloonLUCorner",
                                 "SpeakingBalloonLDCorner", "SpeakingBalloonRBorder", "SpeakingBalloonUBorder",
                                 "SpeakingBalloonLBorder", "SpeakingBalloonBody", "SpeakingBalloonPointerBottom",
                                 "NextClickMouse", "NextClickButton"})
            AddTexture(name, 10, 10, 255);
        // These sizes fix the numbers the test expects: the strip is as wide as the picture, 100,
        // and as high as this border, 8. The pointer is 30 wide and the one black texture.
        AddTexture("SpeakingBalloonDBorder", 16, 8, 255);
        AddTexture("SpeakingBalloonPointerTop", 30, 8, 0);
        AddTexture("Picture", 100, 40, 255);
    }

    void TearDown() override
    {
        // Game state and textures go first, while the device they may still use is alive; the
        // window with the GL context goes last.
        _info.reset();
        Core::ResourceRegistry::Instance().Clear();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // An opaque texture of one grey level.
    void AddTexture(const std::string& name, int width, int height, uint8_t grey)
    {
        auto texture = boost::make_shared<Render::Texture>(width, height, uint8_t(255));
        auto& pixels = texture->GetImage().pixels;
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = i % 4 == 3 ? 255 : grey;
        texture->SetName(name);
        Core::ResourceRegistry::Instance().RegisterTexture(name, texture, name, "test");
        texture->Upload(false);
    }

    // Comparing this number shows whether a render target was created or deleted, without looking
    // into the balloon.
    uint32_t FreeTextureMemory() const { return _device->GetDevice9()->GetAvailableTextureMem(); }

    // The columns of the strip's middle row that hold the (black) pointer.
    std::vector<int> PointerColumns(const SpeechBalloon& balloon)
    {
        Render::Texture copy;
        // The balloon hands out a const target while the device takes a non-const one; here it is
        // just read from.
        EXPECT_TRUE(_device->ReadRenderTarget(const_cast<Render::Target*>(balloon.GetPointerStrip()), &copy));
        std::vector<int> columns;
        const auto& image = copy.GetImage();
        // Row 4 is in the middle of the 8 rows, away from the upper and lower edges.
        const int row = 4;
        for (int x = 0; x < 100 && x < image.width; ++x)
        {
            const uint8_t* p = &image.pixels[(size_t(row) * image.width + size_t(x)) * 4];
            // The strip holds black on white, so 64 leaves a wide margin for blending on either
            // side.
            if (p[0] < 64 && p[1] < 64 && p[2] < 64)
                columns.push_back(x);
        }
        return columns;
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    std::unique_ptr<GameInfo> _info;
};

TEST_F(BalloonGlTest, PointerStripIsRedrawnInOneTargetThatLeavesWithTheBalloon)
{
    // Taken after the textures of SetUp are uploaded, so the balloon accounts for the whole
    // difference. The inner block ends the balloon's life before the last comparison.
    const uint32_t before = FreeTextureMemory();
    const FishPanelPoint right{math::Vector3(512, 384, 0), math::Vector3(1, 0, 0)};
    const FishPanelPoint left{math::Vector3(512, 384, 0), math::Vector3(-1, 0, 0)};
    {
        SpeechBalloon balloon(right, math::Vector3(0, 60, 0), math::Matrix4(), "CONTENT_TYPE_PICTURE", "Picture", -1.0f,
                              FPoint(), "REMOVE_CONDITION_NEVER");
        balloon.Show(0.0f);
        ASSERT_TRUE(balloon.GetPointerStrip());
        EXPECT_EQ(100, balloon.GetPointerStrip()->width);
        EXPECT_EQ(8, balloon.GetPointerStrip()->height);
        const uint32_t withStrip = FreeTextureMemory();
        EXPECT_LT(withStrip, before);

        balloon.UpdateOnFish(0.01f, right);
        std::vector<int> columns = PointerColumns(balloon);
        // All 30 columns of the pointer must be there, so it is not cut off at the end of the
        // strip.
        ASSERT_EQ(30u, columns.size());
        EXPECT_EQ(0, columns.front()) << "facing right, the pointer stands at the left end";

        // 500 updates facing right and 500 facing left, so the pointer also changes ends while the
        // memory is watched.
        for (int i = 0; i < 1000; ++i)
            balloon.UpdateOnFish(0.01f, i < 500 ? right : left);
        EXPECT_EQ(withStrip, FreeTextureMemory()) << "1000 redraws made no new target";
        columns = PointerColumns(balloon);
        ASSERT_EQ(30u, columns.size());
        // The width of 100 less the pointer's 30 puts its first column at 70 and its last at 99.
        EXPECT_EQ(70, columns.front()) << "facing left, it stands at the right end";
    }
    EXPECT_EQ(before, FreeTextureMemory()) << "the balloon deleted its target";
}
} // namespace
