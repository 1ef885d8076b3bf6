#include "FishTestKit.h"
#include "Core/InputSystemImpl.h"
#include "game/data/ThreeD.h"
#include "game/fish/FishPath.h"
#include "game/fish/FishWorld.h"
#include "support/FakeWindowSystem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
using FishTest::FishFixture;

constexpr int CONTROL = 0x11;

class FishDeveloperPoseTest : public FishFixture
{
  protected:
    void Press(bool control)
    {
        keys.SetKeyDown(CONTROL, control);
        keys.SetKeyDown('P', true);
        Frame();
        keys.SetKeyDown('P', false);
        keys.SetKeyDown(CONTROL, false);
        Frame();
    }
    void Frame()
    {
        for (const auto& fish : fishes)
            fish->Update(0.02f);
    }
    void PointAt(const boost::shared_ptr<Fish>& fish)
    {
        const FPoint at = FishWorld::View().Get2DScreenPosFrom3DSpacePos(fish->GetPosition());
        Core::GetInputSystem().SetMousePos(static_cast<int>(at.x) + 3, static_cast<int>(at.y) - 2);
    }

    TestSupport::FakeWindowSystem keys;
    std::vector<boost::shared_ptr<Fish>> fishes;
};

// Control+P poses the fish nearest the pointer and only it, one at a time; a P typed without
// Control (a name typed into a box over the tank) poses nothing, nor does Control+P out of
// developer mode.
TEST_F(FishDeveloperPoseTest, ControlPPosesTheFishNearestThePointerAndLetsItGoAgain)
{
    for (float x : {200.0f, 500.0f, 800.0f})
    {
        fishes.push_back(MakeFish());
        fishes.back()->SetPosition(math::Vector3(x, 300.0f, -400.0f), math::Vector3(1.0f, 0.0f, 0.0f));
    }
    Frame();
    PointAt(fishes[1]);
    TestSupport::LogCapture log;
    auto posed = [&]()
    {
        std::vector<bool> out;
        for (const auto& fish : fishes)
            out.push_back(fish->IsInDeveloperPose());
        return out;
    };
    const std::vector<bool> none(3, false);

    Press(true);
    EXPECT_EQ(posed(), none) << "out of developer mode";
    info->setGlobalBool("devMode", true);
    Press(false);
    EXPECT_EQ(posed(), none) << "P without Control";
    Press(true);
    EXPECT_EQ(posed(), std::vector<bool>({false, true, false}));
    EXPECT_EQ(log.Count("Fish: developer pose of Nemo on"), 1u);
    EXPECT_TRUE(fishes[1]->GetPath()->IsDeveloperPose());
    // Posed, the fish stands at the developer point, away from its path.
    Frame();
    const math::Vector3 point = fishes[1]->GetPath()->GetDeveloperPoint();
    EXPECT_LT(point.Distance(FishWorld::View().PointOnViewLine(fishes[1]->GetPath()->GetDeveloperDepth())), 0.01f);
    // The next press, wherever the pointer is, lets it swim on; the one after poses the nearest.
    PointAt(fishes[2]);
    Press(true);
    EXPECT_EQ(posed(), none);
    EXPECT_EQ(log.Count("Fish: developer pose of Nemo off"), 1u);
    Press(true);
    EXPECT_EQ(posed(), std::vector<bool>({false, false, true}));
    // A posed fish that goes away frees the pose for another.
    fishes.pop_back();
    PointAt(fishes[0]);
    Press(true);
    EXPECT_EQ(posed(), std::vector<bool>({true, false}));
    info->setGlobalBool("devMode", false);
    Frame();
    EXPECT_EQ(posed(), std::vector<bool>({false, false}));
}
} // namespace
