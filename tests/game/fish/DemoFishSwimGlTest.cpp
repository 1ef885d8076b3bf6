#include "DemoFishGlFixture.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPath.h"
#include "game/fish/GregariousGroup.h"
#include "game/fish/Velocity.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ResourceRegistry.h"
#include "support/LogCapture.h"

#include <list>
#include <map>

namespace
{
// The five demo species of data/, their models and the demo behaviour scripts, on the GL device
// under the test display: each fish swims for ten seconds of frames in an item list of its own,
// stays inside the tank and moves.
class DemoFishSwimGlTest : public FishTest::DemoFishGlTest
{
  protected:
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
