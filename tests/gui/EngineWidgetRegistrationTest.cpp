/*
 * XML elements are turned into widgets by the factory, and the tests check which class each
 * registered name gives. SetUp registers the engine's widgets before each test, so repeated
 * registration has to be harmless. The last test goes on to the queries: a button and a check box
 * answer in different forms, and a delegate widget takes a press according to its target's answer.
 * That test loads layers into the global GUI manager and must leave it empty.
 */
#include "gui/EngineWidgetRegistration.h"

#include "gui/Button.h"
#include "gui/CheckButton.h"
#include "gui/DelegateWidget.h"
#include "gui/EditBox.h"
#include "gui/Layer.h"
#include "gui/Panel.h"
#include "gui/ProgressBar.h"
#include "gui/RoundButton.h"
#include "gui/ScreenImpl.h"
#include "gui/Slider.h"
#include "gui/SmoothButton.h"
#include "gui/SolidRect.h"
#include "gui/StaticText.h"
#include "gui/StretchBox.h"
#include "gui/TextList.h"
#include "gui/TimeFactorWidget.h"
#include "gui/VideoWidget.h"
#include "gui/WidgetFactory.h"
#include "WidgetTestKit.h"
#include "support/TempDir.h"

#include <typeinfo>

namespace
{
class EngineWidgetRegistrationTest : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        RegisterEngineWidgets();
        // Set last so that this player is the one in force. It captures the fixture and may be
        // called only while that lives.
        GUI::SetWidgetSamplePlayer([this](const std::string& sample) { samples.push_back(sample); });
    }
    // Takes ownership of the factory's raw pointer; an unknown element gives an empty one.
    std::unique_ptr<GUI::Widget> Create(const std::string& xml) { return std::unique_ptr<GUI::Widget>(WidgetFactory::Create(Parse(xml))); }
};

template <class T> bool Is(const GUI::Widget* widget)
{
    // Compares the exact class, where a dynamic_cast would also accept a derived one. The null
    // check comes first because typeid on a null dereference throws.
    return widget && typeid(*widget) == typeid(T);
}
} // namespace

TEST_F(EngineWidgetRegistrationTest, EveryRegisteredNameCreatesItsClass)
{
    struct Case
    {
        const char* element;
        // A plain function pointer lets one table hold the check for a different class in each
        // row.
        bool (*check)(const GUI::Widget*);
    };
    // Element and class names differ in places: "Button" makes a SmoothButton, while GUI::Button
    // is reached through "OldButton".
    const Case cases[] = {
        {"Button", &Is<GUI::SmoothButton>},
        {"OldButton", &Is<GUI::Button>},
        {"EditBox", &Is<GUI::EditBox>},
        {"ListBox", &Is<GUI::TextList>},
        {"CheckBox", &Is<GUI::CheckButton>},
        {"Panel", &Is<GUI::Panel>},
        {"Slider", &Is<GUI::Slider>},
        {"Text", &Is<GUI::StaticText>},
        {"RoundButton", &Is<GUI::RoundButton>},
        {"SolidRect", &Is<GUI::SolidRect>},
        {"VideoWidget", &Is<GUI::VideoWidget>},
        {"TimeFactorWidget", &Is<GUI::TimeFactorWidget>},
        {"ProgressBar", &Is<GUI::ProgressBar>},
        {"DelegateWidget", &Is<GUI::DelegateWidget>},
        {"StretchBoxPanel", &Is<GUI::StretchBoxPanel>},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.element);
        EXPECT_TRUE(WidgetFactory::IsRegistered(c.element));
        auto widget = Create(std::string("<") + c.element + " name=\"w\"/>");
        ASSERT_NE(nullptr, widget);
        EXPECT_TRUE(c.check(widget.get()));
        EXPECT_EQ("w", widget->getName());
    }
    EXPECT_EQ(nullptr, Create("<button/>")) << "names are case-sensitive";
}

TEST_F(EngineWidgetRegistrationTest, TextWithoutNameAndTheGameCannotReplaceAName)
{
    auto text = Create("<Text/>");
    ASSERT_TRUE(Is<GUI::StaticText>(text.get()));
    EXPECT_EQ("", text->getName());
    // The first creator of a name stays: a second one is refused with false, and "Button" goes on
    // making the same class.
    EXPECT_FALSE(WidgetFactory::Register("Button", &WidgetFactory::CreatorOf<GUI::Panel>));
    EXPECT_TRUE(Is<GUI::SmoothButton>(Create("<Button/>").get()));
    RegisterEngineWidgets();
    EXPECT_TRUE(Is<GUI::SmoothButton>(Create("<Button/>").get())) << "registering twice changes nothing";
}

namespace
{
// Answers a delegated press the way every yes/no query is answered.
class PressTarget final : public GUI::Widget
{
  public:
    explicit PressTarget(bool takes) : GUI::Widget("target"), _takes(takes) {}
    // Gives the same answer to any query, so the test does not depend on which one the delegate
    // sends.
    Message QueryState(const Message&) override { return GUI::BoolAnswer(_takes); }

  private:
    bool _takes;
};
} // namespace

TEST_F(EngineWidgetRegistrationTest, ButtonAnswersAndTheDelegatedPress)
{
    // The buttons made by the factory answer in their own forms.
    auto smooth = Create("<Button name=\"b\"/>");
    auto check = Create("<CheckBox name=\"c\" startupState=\"1\"/>");
    // The button puts the state's name in the publisher and the value in the integer parameter;
    // the check box puts its own name in the publisher and the value in the text data.
    EXPECT_EQ("IsActive", smooth->QueryState(Message("GetIsActive")).getPublisher());
    EXPECT_EQ(1, smooth->QueryState(Message("GetIsActive")).getIntegerParam());
    EXPECT_EQ("1", check->QueryState(Message("GetState")).getData());
    smooth->AcceptMessage(Message("Disable"));
    check->AcceptMessage(Message("Switch"));
    EXPECT_EQ(0, smooth->QueryState(Message("GetIsActive")).getIntegerParam());
    EXPECT_EQ("c", check->QueryState(Message("GetState")).getPublisher());
    EXPECT_EQ("0", check->QueryState(Message("GetState")).getData());

    // The delegate widget takes a press exactly when its target answers by that rule.
    Core::GetGUIManager().ClearLayers();
    Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("gui/widgets2/widgets.xml"));
    Layer* layer = Core::GetGUIManager().getLayer("Lists");
    ASSERT_NE(nullptr, layer);
    for (bool takes : {true, false})
    {
        SCOPED_TRACE(takes);
        // Handed to the layer as a raw pointer; the test does not delete it.
        layer->AddWidget(new PressTarget(takes));
        // The delegate is given only the names of the layer and the widget, so the target must
        // already be in the layer when the press comes.
        GUI::DelegateWidget delegate("d", Parse("<DelegateWidget layer=\"Lists\" widget=\"target\" MouseDown=\"true\"/>"));
        EXPECT_EQ(takes, delegate.MouseDown(IPoint(0, 0)));
        // The reload gives a "Lists" layer without this round's target, so the next one is the
        // only widget of that name put there. The layer pointer has to be fetched again, as the
        // old one belonged to the cleared layers.
        Core::GetGUIManager().ClearLayers();
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("gui/widgets2/widgets.xml"));
        layer = Core::GetGUIManager().getLayer("Lists");
    }
    Core::GetGUIManager().ClearLayers();
}
