/*
 * Checks that IsPanelOnScreen follows the widget state reported by the tank layer. A small widget,
 * created by the factory from a layer file, answers the state query with the text in
 * g_widgetState, which the test changes before each call.
 */
#include "GameScriptTestKit.h"
#include "gui/Layer.h"
#include "gui/Widget.h"
#include "gui/WidgetFactory.h"

#include <tinyxml.h>

namespace
{
// Global because the factory creates the widget and the test holds no pointer to it.
std::string g_widgetState;

// Answers the state query as the tank screen does: the widget state as the answer's data.
class StatefulTank final : public GUI::Widget
{
  public:
    explicit StatefulTank(const TiXmlElement* element) : GUI::Widget(WidgetFactory::ElementName(element), element) {}
    Message QueryState(const Message& query) override
    {
        return query.is("GetWidgetState") ? Message("GetWidgetState", g_widgetState) : Message("");
    }
};

GUI::Widget* CreateStatefulTank(const TiXmlElement* element)
{
    return new StatefulTank(element);
}

class PanelOnScreenTest : public GameScriptTest::GameScriptFixture
{
  protected:
    void TearDown() override
    {
        // Layers are cleared first, while the game state still exists, so the widget does not
        // reach later tests.
        Core::GetGUIManager().ClearLayers();
        GameScriptFixture::TearDown();
    }
};

TEST_F(PanelOnScreenTest, FalseOnlyWhileThePanelsAreHidden)
{
    EXPECT_FALSE(GameScriptTest::Eval<bool>("IsPanelOnScreen()"));
    // Registered before loading, since the layer's widgets are created by name.
    WidgetFactory::Register("StatefulTank", &CreateStatefulTank);
    Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("game/script/tank_layer.xml"));
    ASSERT_TRUE(Core::GetGUIManager().isLayerLoaded("TankLayer"));
    struct Case
    {
        const char* state;
        bool onScreen;
    };
    // Only the exact text hides the panels; an empty or differently cased state counts as on
    // screen.
    for (const Case& c : {Case{"WithoutPanels", false}, Case{"Tank", true}, Case{"", true}, Case{"Design", true},
                          Case{"withoutpanels", true}})
    {
        g_widgetState = c.state;
        EXPECT_EQ(GameScriptTest::Eval<bool>("IsPanelOnScreen()"), c.onScreen) << c.state;
    }
}
} // namespace
