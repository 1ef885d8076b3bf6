#include "game/tankscene/Tank.h"
#include "game/tankscene/TankSceneTestKit.h"

using namespace TankSceneTest;

namespace
{
class TankDrawTest : public Fixture
{
};
} // namespace

TEST_F(TankDrawTest, ItemsAreDrawnBackToFrontAndEqualDepthsKeepTheirListOrder)
{
    AddRecording("bubble", "near", -100.0f);
    AddRecording("tankCoin", "far", -900.0f);
    AddRecording("bubble", "sameA", -500.0f);
    AddRecording("xpStar", "sameB", -500.0f);
    tank->DrawItems();
    EXPECT_EQ(log,
              (std::vector<std::string>{"far Draw", "far DrawExtras", "far DrawOverItems", "sameA Draw",
                                        "sameA DrawExtras", "sameA DrawOverItems", "sameB Draw", "sameB DrawExtras",
                                        "sameB DrawOverItems", "near Draw", "near DrawExtras", "near DrawOverItems"}));
    // The list itself is left in the drawing order, which the next save walks.
    std::vector<std::string> order;
    for (const BaseTankItemPtr& item : tank->GetItems())
        order.push_back(item->GetName());
    EXPECT_EQ(order, (std::vector<std::string>{"far", "sameA", "sameB", "near"}));
}

TEST_F(TankDrawTest, WithoutAWaterShaderTheTankDrawsDirectly)
{
    AddRecording("bubble", "only", -100.0f);
    tank->Draw();
    EXPECT_EQ(log.front(), "only Draw");
    EXPECT_EQ(tank->GetWaterShader(), nullptr);
}

TEST_F(TankDrawTest, DisappearingPassesReachOnlyTheirKinds)
{
    AddRecording("xpStar", "star", -100.0f);
    AddRecording("tankCoin", "coin", -100.0f);
    AddRecording("tankShell", "shell", -100.0f);
    tank->DrawDisappearingXpStars(true);
    tank->DrawDisappearingTankCoins();
    tank->DrawDisappearingTankShells();
    EXPECT_EQ(log, (std::vector<std::string>{"star Message DrawDisappearingXpStars/disappear",
                                             "coin Message DrawDisappearingTankCoins",
                                             "shell Message DrawDisappearingTankCoins"}));
    log.clear();
    // The message form reaches each coin twice and each shell once.
    tank->AcceptMessage(Message("DrawDisappearingTankCoins"));
    EXPECT_EQ(std::count(log.begin(), log.end(), "coin Message DrawDisappearingTankCoins"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "shell Message DrawDisappearingTankCoins"), 1);
}

TEST_F(TankDrawTest, APositionBehindACoveringItemIsNotVisible)
{
    auto coin = AddRecording("tankCoin", "coin", -800.0f);
    EXPECT_TRUE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -900.0f)));
    static_cast<RecordingItem*>(coin.get())->isOver = true;
    EXPECT_FALSE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -900.0f)));
    EXPECT_FALSE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -795.0f)));
    EXPECT_TRUE(tank->IsPositionVisible(math::Vector3(500.0f, 100.0f, -785.0f)));
}
