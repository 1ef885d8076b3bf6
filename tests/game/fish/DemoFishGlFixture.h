#pragma once

// The fixture of the tests that draw the demo data's fish on the GL device under the test
// display: a hidden 1024 x 768 window and its device, the demo data's own descriptions (not the
// fixture set), its fish textures and models, and the demo behaviour scripts with the game's
// random helpers (this runner does not link the game's script interface). Skips without video.

#include "FishTestKit.h"
#include "render/RenderDeviceImpl.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceRegistry.h"
#include "SourcePaths.h"

#include <SDL.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

namespace FishTest
{
class DemoFishGlTest : public GameDataTest::GameStateTest
{
  protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;

    static std::string DemoData() { return std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data"; }

    void SetUp() override
    {
        GameStateTest::SetUp();
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no video: " << SDL_GetError();
        _window = SDL_CreateWindow("fish", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (!_window)
            GTEST_SKIP() << "no window: " << SDL_GetError();
        _device.reset(new Render::RenderDeviceImpl);
        _device->SetDesignSize(WIDTH, HEIGHT);
        ASSERT_TRUE(_device->InitNative(_window, true, WIDTH, HEIGHT));
        Render::device = _device.get();
        Render::InstallImageReaders();
        ASSERT_TRUE(getcwd(_previousFolder, sizeof(_previousFolder)));
        ASSERT_EQ(chdir(DemoData().c_str()), 0);
        info.reset(new GameInfo());
        info->SetUserFolder(user.Path() + "/");
        info->SetDataFolder(DemoData() + "/");
        info->Load();
        if (!info->CurrentPlayerInfo())
        {
            info->AddNewPlayer("Tester");
            info->setActivePlayer("Tester");
        }
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        registry.LoadDescriptionFile("resources/Textures.xml");
        registry.LoadDescriptionFile("resources/Models.xml");
        registry.UploadGroup("Fishes");
        ASSERT_EQ(FishTest::RunLua("function RandomFloat(a, b) return a + math.random() * (b - a) end\n"
                                   "function RandomInt(a, b) return math.random(math.min(a, b), math.max(a, b)) end\n"
                                   "function LuaDoFile(path) dofile(path) end\n"
                                   "math.randomseed(4); dofile('LoadBehaviours.lua')"),
                  "");
    }

    void TearDown() override
    {
        FishTest::RunLua("fish = nil; collectgarbage()");
        if (_previousFolder[0])
        {
            EXPECT_EQ(chdir(_previousFolder), 0);
        }
        Core::ResourceRegistry::Instance().Clear();
        Render::device = nullptr;
        _device.reset();
        if (_window)
            SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GameStateTest::TearDown();
    }

    SDL_Window* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    char _previousFolder[PATH_MAX] = {0};
};
} // namespace FishTest
