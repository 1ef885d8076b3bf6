#include "FishTestKit.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPath.h"
#include "game/fish/GregariousGroup.h"
#include "game/fish/Velocity.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"

#include <SDL.h>

#include <climits>
#include <list>
#include <map>
#include <unistd.h>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data";

// The random helpers of the game's script interface, which this runner does not link.
const char* const GAME_FUNCTION_STAND_INS = R"(
function RandomFloat(a, b) return a + math.random() * (b - a) end
function RandomInt(a, b) return math.random(math.min(a, b), math.max(a, b)) end
function LuaDoFile(path) dofile(path) end
)";

// The five demo species of data/, their models and the demo behaviour scripts, on the GL device
// under the test display: each fish swims for ten seconds of frames in an item list of its own,
// stays inside the tank and moves.
class DemoFishSwimGlTest : public GameDataTest::GameStateTest
{
  protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 768;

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
        ASSERT_EQ(chdir(DATA.c_str()), 0);
        // The demo data's own descriptions, not the fixture set.
        info.reset(new GameInfo());
        info->SetUserFolder(user.Path() + "/");
        info->SetDataFolder(DATA + "/");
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
        ASSERT_EQ(FishTest::RunLua(GAME_FUNCTION_STAND_INS), "");
        ASSERT_EQ(FishTest::RunLua("math.randomseed(4); dofile('LoadBehaviours.lua')"), "");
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

    std::vector<uint32_t> Frame(const std::list<BaseTankItemPtr>& items)
    {
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        info->threeD.BeginProjection();
        for (const BaseTankItemPtr& item : items)
            item->Draw();
        info->threeD.EndProjection();
        _device->EndScene();
        std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        return pixels;
    }

    SDL_Window* _window = nullptr;
    std::unique_ptr<Render::RenderDeviceImpl> _device;
    char _previousFolder[PATH_MAX] = {0};
};

TEST_F(DemoFishSwimGlTest, FiveDemoFishSwimTenSecondsInsideTheTank)
{
    // The data set holds fourteen species; the five of the first ranks swim here.
    ASSERT_EQ(info->GetFishDescriptionCount(), 14);
    std::list<BaseTankItemPtr> items;
    std::map<int, boost::shared_ptr<GregariousGroup>> schools;
    std::vector<boost::shared_ptr<Fish>> fishes;
    for (int species = 0; species < 5; ++species)
    {
        const FishDescription& description = info->GetFishDescription(species);
        boost::shared_ptr<GregariousGroup> school;
        if (description.gregarious)
        {
            school = boost::make_shared<GregariousGroup>(species);
            schools[species] = school;
        }
        auto fish = boost::make_shared<Fish>(species, false, info->threeD.GetRandomFishPos(), "Male",
                                             "Demo" + std::to_string(species), description.animationId, 5.0f, 0.0f, 0,
                                             school, "Demo" + std::to_string(species), "", false);
        ASSERT_TRUE(fish->GetModel() && !fish->GetModel()->IsEmpty()) << description.animationId;
        fishes.push_back(fish);
        items.push_back(fish);
    }
    TestSupport::LogCapture log;
    std::vector<float> travelled(fishes.size(), 0.0f);
    std::vector<math::Vector3> last;
    for (const auto& fish : fishes)
        last.push_back(fish->GetPosition());
    const float dt = 1.0f / 60.0f;
    std::vector<uint32_t> first;
    for (int frame = 0; frame < 600; ++frame)
    {
        for (const BaseTankItemPtr& item : items)
            item->Update(dt);
        for (auto& entry : schools)
            entry.second->Update(dt, items);
        std::vector<uint32_t> pixels = Frame(items);
        if (frame == 0)
            first = pixels;
        for (size_t i = 0; i < fishes.size(); ++i)
        {
            const math::Vector3 p = fishes[i]->GetPosition();
            SCOPED_TRACE(info->GetFishDescription(static_cast<int>(i)).animationId);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "frame " << frame;
            // The tank: at or above its floor band, not deeper than the depth limit, not in front
            // of the glass, and within the screen's sides at the fish's depth (with the offset).
            ASSERT_GE(p.y, 40.0f) << "frame " << frame;
            ASSERT_GT(p.z, -1600.0f) << "frame " << frame;
            ASSERT_LT(p.z, 100.0f) << "frame " << frame;
            const FPoint screen = info->threeD.Get2DScreenPosFrom3DSpacePos(p);
            ASSERT_GT(screen.x, -150.0f) << "frame " << frame;
            ASSERT_LT(screen.x, WIDTH + 150.0f) << "frame " << frame;
            ASSERT_LT(screen.y, HEIGHT + 150.0f) << "frame " << frame;
            travelled[i] += p.Distance(last[i]);
            last[i] = p;
        }
    }
    for (size_t i = 0; i < fishes.size(); ++i)
        EXPECT_GT(travelled[i], 300.0f) << info->GetFishDescription(static_cast<int>(i)).animationId;
    const std::vector<uint32_t> final = Frame(items);
    size_t drawn = 0, changed = 0;
    for (size_t p = 0; p < final.size(); ++p)
    {
        drawn += final[p] != final[0] ? 1 : 0;
        changed += final[p] != first[p] ? 1 : 0;
    }
    EXPECT_FALSE(log.Contains("LUA: Error")) << log.All();
    EXPECT_GT(drawn, 500u) << "the fish show";
    EXPECT_GT(changed, 500u) << "the fish moved on the screen";
}
} // namespace
