#include "DemoFishGlFixture.h"
#include "game/data/ThreeD.h"
#include "game/fish/PickDrawing.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceImpl.h"
#include "render/Target.h"
#include "render/scene/ModelAnimation.h"
#include "resources/ResourceRegistry.h"

#include <cstring>
#include <functional>
#include <map>

namespace
{
// The demo species' models drawn for the colour pick, as the tank's fish and the fish view draw
// them, on the GL device under the test display, with a fish skin left bound by the drawing
// before: every pixel the model covers must be the pick colour (the textured fins of old came out
// in the skin's colours and did not count as the fish).
class PickDrawingGlTest : public FishTest::DemoFishGlTest
{
  protected:
    // The pick target after one pick drawing, as "colour: pixel count".
    std::map<uint32_t, int> Pick(const std::function<void()>& draw)
    {
        _device->ResetViewport();
        _device->BeginFrame();
        _device->SetFullViewport();
        // What the frame drew before: a textured sprite leaves its texture on the stage.
        _device->BindTexture(Core::ResourceRegistry::Instance().GetTexture("Fish_Sunstripe_skin", true), 0, 0);
        _device->BeginColorPick();
        info->threeD.BeginProjection();
        draw();
        info->threeD.EndProjection();
        _device->EndColorPick(IPoint(0, 0));
        std::map<uint32_t, int> counts;
        Platform::Surface9* surface = _device->GetColorPickTarget()->surface;
        Platform::D3DLOCKED_RECT9 locked;
        if (surface->LockRect(&locked, nullptr, Platform::D3DLOCK_READONLY) != Platform::D3D_OK)
            return counts;
        for (int y = 0; y < HEIGHT; ++y)
        {
            const auto* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * locked.Pitch;
            for (int x = 0; x < WIDTH; ++x)
            {
                uint32_t pixel;
                std::memcpy(&pixel, row + size_t(x) * 4, 4);
                ++counts[pixel & 0xFFFFFF];
            }
        }
        surface->UnlockRect();
        _device->EndScene();
        _device->Present();
        return counts;
    }
};

TEST_F(PickDrawingGlTest, EveryPixelOfTheModelIsThePickColour)
{
    Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
    ASSERT_TRUE(registry.HasShader("FishPick"));
    Render::ShaderProgram* program = _device->CanSkin(0) ? registry.GetShader("FishPick") : nullptr;
    const Color colour(0x12, 0x34, 0x56, 255);
    const uint32_t expected = 0x123456;
    struct Way
    {
        const char* name;
        Render::ShaderProgram* shader;
    };
    for (int species = 0; species < 5; ++species)
    {
        const FishDescription& description = info->GetFishDescription(species);
        SCOPED_TRACE(description.animationId);
        auto fish = boost::make_shared<Fish>(species, false, math::Vector3(400.0f, 300.0f, -300.0f), "Male", "Picked",
                                             description.animationId, 5.0f, 0.0f, 0, nullptr, "Picked", "", false);
        ASSERT_TRUE(fish->GetModel() && !fish->GetModel()->IsEmpty());
        fish->Update(1.0f / 60.0f);
        for (const Way& way : {Way{"pick program", program}, Way{"fixed function", nullptr}})
        {
            SCOPED_TRACE(way.name);
            if (std::string(way.name) == "pick program" && !program)
                continue;
            const std::map<uint32_t, int> counts =
                Pick([&] { FishPick::DrawModelInColour(*fish->GetModel(), way.shader, colour); });
            int covered = 0;
            for (const auto& entry : counts)
            {
                if (entry.first == 0xFFFFFF)
                    continue;
                EXPECT_EQ(entry.first, expected) << entry.second << " pixels of another colour";
                covered += entry.second;
            }
            EXPECT_GT(covered, 20) << "the model covers the pick target";
        }
        // The tank's fish draws its pick the same way, its serial as the colour.
        const std::map<uint32_t, int> counts = Pick([&] { fish->DrawInPickColour(); });
        EXPECT_EQ(counts.size(), 2u) << "the clear colour and the fish's one colour";
    }
}
} // namespace
