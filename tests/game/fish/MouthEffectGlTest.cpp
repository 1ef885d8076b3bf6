#include "DemoFishGlFixture.h"
#include "effects/EffectLibrary.h"
#include "effects/ParticleResources.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPanel.h"
#include "platform/gl/Device9.h"
#include "render/Texture.h"
#include "support/RegistryParticlePictures.h"

#include <algorithm>
#include <boost/make_shared.hpp>

namespace
{
using TestSupport::RegistryParticlePictures;

// The hearts of the demo data at a demo fish's mouth, on the GL device under the test display:
// queued on the fish's panels as the demo's scripts queue them, they are drawn in the frames after
// (pink hearts beside the fish), and once their particles have died out the panel leaves the queue.
class MouthEffectGlTest : public FishTest::DemoFishGlTest
{
  protected:
    void SetUp() override
    {
        DemoFishGlTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        SetParticleResources(&_pictures);
        // As the demo's scripts load them: into the fish group, whose upload brings their pictures.
        ASSERT_TRUE(EffectLibrary::Instance().LoadFile("effects/FishEffects.xml", "Fishes"));
        Core::ResourceRegistry::Instance().UploadGroup("Fishes");
    }

    void TearDown() override
    {
        EffectLibrary::Instance().UnloadGroup("Fishes");
        SetParticleResources(nullptr);
        DemoFishGlTest::TearDown();
    }

    RegistryParticlePictures _pictures;

    // The frame's pixels that are the hearts' pink: red high, green low, some blue.
    int PinkPixels(Fish& fish)
    {
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        info->threeD.BeginProjection();
        fish.Draw();
        fish.DrawExtras();
        fish.DrawOverItems();
        info->threeD.EndProjection();
        _device->EndScene();
        const std::vector<uint32_t> pixels = _device->GetDevice9()->ReadBackBuffer();
        _device->Present();
        int pink = 0;
        for (uint32_t pixel : pixels)
        {
            const int r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
            pink += r > 200 && g < 160 && b > 60 && b < 200 ? 1 : 0;
        }
        return pink;
    }
};

// The hearts of old were drawn a pixel wide: the frames showed no pink beside the fish.
TEST_F(MouthEffectGlTest, HeartsAtTheMouthAreDrawnAndLeaveTheQueueWhenTheyHaveDiedOut)
{
    const FishDescription& description = info->GetFishDescription(0);
    auto fish = boost::make_shared<Fish>(0, false, math::Vector3(500.0f, 350.0f, -300.0f), "Male", "Demo",
                                         description.animationId, 5.0f, 0.0f, 0, nullptr, "Demo", "", false);
    // It waits where it is: no behaviour of its own queues a balloon meanwhile.
    fish->ClearActionsQueue();
    fish->AddActionToQueue("Action_WAIT", "", "FINISH_CONDITION_DURATION", 100.0f, "");
    const int before = PinkPixels(*fish);
    for (const char* name : {"HeartsRight", "HeartsLeft"})
    {
        SCOPED_TRACE(name);
        fish->GetFishPanelsManager()->AddMouthParticleEffectToQueue(name, false, true, "REMOVE_CONDITION_NEVER", 0.0f);
        ASSERT_FALSE(fish->GetFishPanelsManager()->Empty());
        int most = 0, frames = 0;
        for (; frames < 60 * 6 && !fish->GetFishPanelsManager()->Empty(); ++frames)
        {
            fish->Update(1.0f / 60.0f);
            most = std::max(most, PinkPixels(*fish));
        }
        EXPECT_GT(most, before + 40) << "the hearts show beside the fish";
        EXPECT_TRUE(fish->GetFishPanelsManager()->Empty()) << "the hearts end by themselves";
        EXPECT_GT(frames, 60) << "the hearts play for more than a second";
    }
}
} // namespace
