#include "game/widgets/GameControlsWidget.h"

#include "GameWidgetsTestKit.h"
#include "Core/Message.h"

namespace
{
using WidgetTest::Lines;

class GameControlsTest : public GameWidgetsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        for (const char* face : {"btnUp", "btnOver", "btnDown", "btnInactive"})
            AddTexture(face, 40, 20);
    }

    // A click on the button at (100, 100), its release in the same frame as the layer's leaving:
    // the "up" that leads to another screen is handled before the next frame.
    void ClickAt100(GameControlsWidget& controls)
    {
        controls.Update(0.1f);
        controls.MouseMove(IPoint(100, 100));
        controls.Update(0.1f);
        LeftButton(true);
        controls.MouseDown(IPoint(100, 100));
        controls.Update(0.1f);
        LeftButton(false);
        controls.MouseUp(IPoint(100, 100));
    }
};

// The toolkit menu's buttons lead to other screens; when the menu comes back, the button that was
// clicked to leave it must not stand lit while the pointer is elsewhere, and it lights again when
// the pointer comes over it.
TEST_F(GameControlsTest, ButtonClickedToLeaveIsNotLitWhenTheLayerComesBack)
{
    GameControlsWidget controls(
        "controls", Parse("<GameControls name=\"controls\"><button name=\"go\" textureBase=\"btn\" x=\"100\" "
                          "y=\"100\"/><button name=\"stay\" textureBase=\"btn\" x=\"300\" y=\"100\"/></GameControls>"));
    ClickAt100(controls);
    EXPECT_EQ((Lines{"go over", "go down", "go press", "go up"}), TakeMessages());

    controls.AcceptMessage(Message("Layer", "LayerDeinit"));
    controls.AcceptMessage(Message("Layer", "LayerInit"));
    EXPECT_EQ((Lines{"go not_over"}), TakeMessages());

    controls.Update(0.1f);
    controls.MouseMove(IPoint(100, 100));
    EXPECT_EQ((Lines{"go over"}), TakeMessages());
}

TEST_F(GameControlsTest, LayerInitLeavesButtonsThatWereNotTouchedAlone)
{
    GameControlsWidget controls(
        "controls", Parse("<GameControls name=\"controls\"><button name=\"go\" textureBase=\"btn\" x=\"100\" "
                          "y=\"100\"/></GameControls>"));
    controls.AcceptMessage(Message("Layer", "LayerInit"));
    EXPECT_TRUE(TakeMessages().empty());
    controls.Update(0.1f);
    controls.MouseMove(IPoint(100, 100));
    EXPECT_EQ((Lines{"go over"}), TakeMessages());
}
} // namespace
