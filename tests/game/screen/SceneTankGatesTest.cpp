#include "game/screen/SceneTank.h"
#include "game/screen/ScreenTestKit.h"
#include "game/screen/TankTutorial.h"

#include <boost/make_shared.hpp>

using namespace ScreenTest;

namespace
{
const char* STEPS = R"(<Tutorials>
  <Tutorial id="FeedFish" sendClick="0"><MouseRect x="100" y="100" width="50" height="50"/></Tutorial>
  <Tutorial id="NoMoney" sendClick="1"><MouseRect x="0" y="0" width="60" height="60"/></Tutorial>
</Tutorials>)";

// The owner of the tank screen's aquarium, with the tutorial it loads (none: the tank's default).
class TutorialOwner final : public TankOwner
{
  public:
    TankTutorialHooksPtr LoadTankTutorial() override { return tutorial; }
    boost::shared_ptr<TankTutorial> tutorial;
};

class SceneTankGatesTest : public ScreenFixture
{
};

// The gates through which the tutorial filters the player's input on the tank screen: all open
// without an active tutorial; while a step waits for the turtle nothing passes; while it runs
// only its rectangle takes the mouse and clicks, and input reaches the tank as the step's
// "sendClick" says.
TEST_F(SceneTankGatesTest, TheTanksGatesFollowItsTutorialAndAreOpenWithoutOne)
{
    TutorialOwner owner;
    owner.tutorial = boost::make_shared<TankTutorial>();
    owner.tutorial->Load(nullptr, dir.Write("TankTutorial.xml", STEPS));
    SceneTank scene(&owner);
    const IPoint feedRect(120, 120), noMoneyRect(30, 30), elsewhere(500, 500);
    struct Gates
    {
        bool active, input;
        bool click[3], mouse[3];
    };
    auto gates = [&]
    {
        Gates g{scene.IsTutorialActive(), scene.TutorialAllowsInput(), {}, {}};
        const IPoint points[3] = {feedRect, noMoneyRect, elsewhere};
        for (int i = 0; i < 3; ++i)
        {
            g.click[i] = scene.TutorialAllowsClick(points[i]);
            g.mouse[i] = scene.TutorialAllowsMouse(points[i]);
        }
        return g;
    };
    auto expect = [](const Gates& g, bool active, bool input, std::vector<bool> click, std::vector<bool> mouse)
    {
        EXPECT_EQ(active, g.active);
        EXPECT_EQ(input, g.input);
        EXPECT_EQ(click, std::vector<bool>(g.click, g.click + 3));
        EXPECT_EQ(mouse, std::vector<bool>(g.mouse, g.mouse + 3));
    };
    {
        SCOPED_TRACE("idle");
        expect(gates(), false, true, {true, true, true}, {true, true, true});
    }
    owner.tutorial->StartStep(Message("ShowTutorial", "FeedFish"));
    {
        SCOPED_TRACE("waiting for the turtle");
        expect(gates(), true, false, {false, false, false}, {false, false, false});
    }
    owner.tutorial->StartStepReactions();
    {
        SCOPED_TRACE("FeedFish running");
        expect(gates(), true, false, {true, false, false}, {true, false, false});
    }
    owner.tutorial->FinishStep();
    owner.tutorial->StartStep(Message("ShowTutorial", "NoMoney"));
    owner.tutorial->StartStepReactions();
    {
        SCOPED_TRACE("NoMoney running");
        expect(gates(), true, true, {false, true, false}, {false, true, false});
    }

    // A tank whose owner loads no tutorial of the screen's kind lets everything through.
    TutorialOwner plain;
    SceneTank bare(&plain);
    EXPECT_FALSE(bare.IsTutorialActive());
    EXPECT_TRUE(bare.TutorialAllowsInput());
    EXPECT_TRUE(bare.TutorialAllowsClick(elsewhere));
    EXPECT_TRUE(bare.TutorialAllowsMouse(elsewhere));
}
} // namespace
