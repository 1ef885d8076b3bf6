// The data set's answers to the tank screen and the change-player popup (data/TankHooks.lua and
// the fade-screen count of data/gui.lua's helpers): a new or chosen player becomes the active one,
// the tutorial's restart starts at a step the tutorial file has, and the screen stack's snapshot
// keeps its fade-screen count.
#include "GameScriptTestKit.h"

#include "SourcePaths.h"

#include <fstream>
#include <iterator>

namespace
{
const std::string DATA = std::string(BRINEMOOR_FIXTURES_DIR) + "/../../data/";

class TankHooksTest : public GameScriptTest::GameScriptFixture
{
  protected:
    void SetUp() override
    {
        GameScriptFixture::SetUp();
        ASSERT_EQ(GameScriptTest::RunLua("dofile('" + DATA + "TankHooks.lua')"), "");
    }
};

// The change of player goes through black: the new player becomes the active one when the screen
// is black, not before (the screen's layers and the cross-fade's controller are stand-ins here).
TEST_F(TankHooksTest, ANewPlayerAndAChosenOneBecomeTheActivePlayerWhenTheScreenIsBlack)
{
    ASSERT_EQ(GameScriptTest::RunLua("savedGUI, savedKernel, savedFactory = GUI, kernel, controlFactory\n"
                                     "GUI = { isLayerLoaded = function() return true end, LoadLayers = function() end }\n"
                                     "kernel = { addController = function() end }\n"
                                     "controlFactory = { Create = function() return nil end }"),
              "");
    const std::string first = info->getName();
    ASSERT_TRUE(info->AddNewPlayer("Marlin"));
    ASSERT_EQ(GameScriptTest::RunLua("CreateNewPlayersCrossFade('Marlin')"), "");
    EXPECT_EQ(info->getName(), first);
    ASSERT_EQ(GameScriptTest::RunLua("PlayersCrossFadeCrossed()"), "");
    EXPECT_EQ(info->getName(), "Marlin");
    ASSERT_EQ(GameScriptTest::RunLua("SwitchPlayersCrossFade('" + first + "')"), "");
    ASSERT_EQ(GameScriptTest::RunLua("PlayersCrossFadeCrossed()"), "");
    EXPECT_EQ(info->getName(), first);
    ASSERT_EQ(GameScriptTest::RunLua("GUI, kernel, controlFactory = savedGUI, savedKernel, savedFactory"), "");
}

TEST_F(TankHooksTest, TheTutorialRestartsAtAStepOfTheTutorialFile)
{
    const std::string step = GameScriptTest::Eval<std::string>("GetNameTutorial()");
    ASSERT_FALSE(step.empty());
    std::ifstream file(DATA + "TankTutorial.xml");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<Tutorial id=\"" + step + "\""), std::string::npos) << step;
}

TEST_F(TankHooksTest, TheStoryHooksTakeWhatTheTankHandsThem)
{
    EXPECT_EQ(GameScriptTest::RunLua(R"(
local v = VariableSet()
v:setBool("FirstTimeInTank", true)
v:setString("TankState", "normal")
FishOpenTank(v)
FishCloseInventar(VariableSet())
FishCloseBackgrounds(VariableSet())
FishBuyNewBackground()
FishFromMatch3ToTank("lose")
TankKeyPress("VK_F7")
)"),
              "");
}

TEST_F(TankHooksTest, TheFadeScreenCountSurvivesASnapshot)
{
    // gui.lua runs its neighbours by their names in the data folder.
    ASSERT_EQ(GameScriptTest::RunLua("local plain = dofile\n"
                                     "dofile = function(name) return plain('" + DATA + "' .. name) end\n"
                                     "dofile('gui.lua')\n"
                                     "dofile = plain"),
              "");
    ASSERT_EQ(GameScriptTest::RunLua("SetFadeScreensNumber(3)"), "");
    EXPECT_EQ(GameScriptTest::Eval<int>("GetFadeScreensNumber()"), 3);
    ASSERT_EQ(GameScriptTest::RunLua("ResetFadeScreens()"), "");
    EXPECT_EQ(GameScriptTest::Eval<int>("GetFadeScreensNumber()"), 0);
}
} // namespace
