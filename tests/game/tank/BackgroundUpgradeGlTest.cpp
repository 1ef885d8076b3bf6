/*
 * Draws a background with one unbought upgrade on a real GL device and reads the frame back to
 * measure how bright the upgrade is. The fixture sets up SDL, a hidden window, the device, the
 * game data and a white texture, in that order, and skips the test if there is no video or window.
 * The test then alternates between advancing the background in small steps and drawing a frame,
 * comparing the upgrade's own fade values with the pixels they lead to.
 */
#include "Core/Message.h"
#include "effects/RegistrySpritePicture.h"
#include "game/data/GameInfo.h"
#include "game/tank/TankBackground.h"
#include "platform/Random.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "support/TempDir.h"

#include <SDL.h>
#include <algorithm>
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{
const char* BACKGROUNDS = R"(<TankBackgrounds>
  <Presets/>
  <Yard>
    <UpgradesList><Upgrade name="Glow"/></UpgradesList>
    <Upgrades>
      <Glow price="100" iconTextureId="GlowIcon"><Sprite name="Glow" texture="TexGlow" x="32" y="32"/></Glow>
    </Upgrades>
  </Yard>
</TankBackgrounds>)";

// A previewed upgrade of a background drawn on the GL device under the test display (Mesa's
// software renderer): it fades in over half a second from nothing to full brightness.
class BackgroundUpgradeGlTest : public ::testing::Test
{
  protected:
    static constexpr int SIZE = 64;

    void SetUp() override
    {
        // The last argument of 0 keeps a value already set in the environment. It has to be set
        // before the GL library is loaded.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("upgrade", 0, 0, SIZE, SIZE, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(SIZE, SIZE);
        ASSERT_TRUE(_device->InitNative(_window, true, SIZE, SIZE));
        Render::device = _device.get();
        InstallRegistrySpritePictures();
        Platform::SeedRandom(5);
        _info.reset(new GameInfo());
        _info->setGlobalString("TankBackgrounds", _folder.Write("backgrounds.xml", BACKGROUNDS));
        _info->activePlayer.reset(new PlayerInfo("Yard"));
        _info->activePlayer->backgroundsBought["Yard"]["Default"] = true;
        // Owned but not bought is the state under test: the upgrade is known to the player's data,
        // yet must stay invisible until it is previewed.
        _info->activePlayer->backgroundsBought["Yard"]["Glow"] = false;
        // White texels make the green channel of the frame equal to the brightness the upgrade is
        // drawn with.
        auto texture = boost::make_shared<Render::Texture>(SIZE, SIZE, uint8_t(255));
        texture->SetName("TexGlow");
        Core::ResourceRegistry::Instance().RegisterTexture("TexGlow", texture, "TexGlow", "test");
        texture->Upload(false);
    }

    // This runs after a skipped SetUp too, so the device and the window may be null. Game data and
    // textures go first, while the device they were made on still exists, and the global pointer
    // is cleared before the device is destroyed.
    void TearDown() override
    {
        _info.reset();
        Core::ResourceRegistry::Instance().Clear();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(static_cast<SDL_Window*>(_window));
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // The brightest green of the frame over black.
    int Frame(TankBackground& background)
    {
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        _device->Begin2D();
        background.Draw();
        _device->End2D();
        _device->EndScene();
        // Read before Present, after which the contents of the back buffer can no longer be relied
        // on.
        const std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        int brightest = 0;
        // Bits 8 to 15 of a pixel hold green.
        for (uint32_t p : pixels)
            brightest = std::max(brightest, int((p >> 8) & 0xFF));
        return brightest;
    }

    static void Advance(TankBackground& background, float seconds)
    {
        // The small margin absorbs rounding in the summed time, so 0.25 s gives exactly five steps
        // of 0.05 s and not a sixth.
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
            background.Update(0.05f);
    }

    void* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    std::unique_ptr<GameInfo> _info;
    TestSupport::TempDir _folder;
};

TEST_F(BackgroundUpgradeGlTest, PreviewedUnboughtUpgradeFadesInOverHalfASecond)
{
    TankBackground background("Yard", false);
    ASSERT_EQ(background.GetUpgrades().size(), 1u);
    const BackgroundUpgrades& glow = *background.GetUpgrades()[0];
    EXPECT_EQ(Frame(background), 0) << "an unbought upgrade is invisible before its preview";

    // The message is addressed by the background's name; which upgrade appears is told by the
    // variable set next.
    Message appear("Yard", "UpgradeAppear");
    appear.getVariables().setString("UpgradeName", "Glow");
    background.AcceptMessage(appear);
    Advance(background, 0.25f);
    // Halfway: half faded in, at the top of its first breath (1.25): 0.625 of white.
    EXPECT_NEAR(glow.GetAppear(), 0.5f, 1e-3f);
    EXPECT_NEAR(glow.GetGlow(), 1.25f, 1e-3f);
    // 0.625 * 255 is about 159; the margin of 6 leaves room for rounding in the blending.
    EXPECT_NEAR(Frame(background), 0.625 * 255, 6);
    Advance(background, 0.25f);
    // Fully faded in after 0.5 s, the breath back at 1.
    EXPECT_NEAR(glow.GetAppear(), 1.0f, 1e-3f);
    EXPECT_NEAR(glow.GetGlow(), 1.0f, 1e-3f);
    EXPECT_GE(Frame(background), 250);
}
} // namespace
