#include "ispy/ISpyTutorial.h"

#include "ISpyTestKit.h"
#include "gui/Layer.h"
#include "gui/ScreenImpl.h"
#include "ispy/ISpyTutorialItems.h"
#include "ispy/ISpyTutorialWidget.h"

#include <memory>

namespace
{
// Stands for the hidden-object screen: records what reaches it, directly or through the layer.
class ScreenRecorder : public GUI::Widget
{
  public:
    ScreenRecorder() : GUI::Widget("ISpyWidget") {}
    void AcceptMessage(const Message& message) override
    {
        if (message.is("ISpyTutorial"))
            return;
        events.push_back(message.getData().empty() ? message.getPublisher()
                                                   : message.getPublisher() + ":" + message.getData());
    }
    std::vector<std::string> Take()
    {
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }
    std::vector<std::string> events;
};

// The layer's message handler as the game's script has it: every message to the layer's widgets.
class Broadcast : public MessageFunc
{
  public:
    int Call(Message& message) override
    {
        layer->BroadcastMessage(message);
        return 0;
    }
};

// The layer "ISpyLayer" with the tutorial widget read from the second layer of its own file (the
// first holds a namesake that must not be taken) and a recorder as the screen.
class TutorialTest : public ISpyTest::Fixture
{
  protected:
    void SetUp() override
    {
        ISpyTest::Fixture::SetUp();
        dir.Write("layers.xml", "<Layers><Layer name=\"ISpyLayer\"><Controls/></Layer></Layers>");
        Core::GetGUIManager().LoadLayers("layers.xml");
        dir.Write("tutorial.xml",
                  "<Layers><Layer name=\"Tank\"><Controls><ISpyTutorialWidget name=\"ISpyTutorialWidget\">"
                  "<Helper id=\"0\"><Effect name=\"Wrong\"/></Helper></ISpyTutorialWidget></Controls></Layer>"
                  "<Layer name=\"ISpyLayer\"><Controls><ISpyTutorialWidget name=\"ISpyTutorialWidget\" "
                  "prefixResourceId=\"T\">"
                  "<Helper id=\"0\" delay=\"0.5\"><Popup name=\"popup\" textId=\"Welcome\" textX=\"4\" textY=\"2\" "
                  "x=\"100\" y=\"200\"/><Arrow name=\"arrow\" x=\"10\" y=\"20\" angle=\"90\"/></Helper>"
                  "<Helper id=\"0\"><Popup textId=\"Welcome\"/><Popup textId=\"Welcome\"/></Helper>"
                  "<Helper id=\"1\" delay=\"0.5\"><Popup name=\"popup\" textId=\"Welcome\" textX=\"4\" textY=\"2\"/>"
                  "<Arrow name=\"arrow\" angle=\"0\"/></Helper>"
                  "<Helper id=\"3\" delay=\"0.5\"><Popup name=\"popup\" textId=\"Welcome\" textX=\"24\" "
                  "textY=\"18\"/><Arrow name=\"arrow\" angle=\"225\"/></Helper>"
                  "<Helper id=\"4\" delay=\"0.2\"><Effect name=\"Sparkle\" x=\"5\" y=\"6\"/></Helper>"
                  "</ISpyTutorialWidget></Controls></Layer></Layers>");
        document.reset(new Xml::TiXmlDocument);
        ASSERT_TRUE(document->LoadFromFileSystem("tutorial.xml"));
        const TiXmlElement* element = document->RootElement()
                                          ->FirstChildElement("Layer")
                                          ->NextSiblingElement("Layer")
                                          ->FirstChildElement("Controls")
                                          ->FirstChildElement("ISpyTutorialWidget");
        layer = Core::GetGUIManager().getLayer("ISpyLayer");
        ASSERT_TRUE(layer);
        layer->SetHandler(boost::make_shared<Broadcast>());
        widget = new ISpyTutorialWidget("ISpyTutorialWidget", element);
        screen = new ScreenRecorder;
        layer->AddWidget(widget);
        layer->AddWidget(screen);
        Core::GetScreenImpl().pushLayer(layer);
        screen->Take();
        AddTexture("TPopup", 100, 50);
        for (const char* name : {"TArrowUp", "TArrowDown", "TArrowLeft", "TArrowRight", "TArrowShadow"})
            AddTexture(name, 32, 40);
        Core::ResourceRegistry::Instance().AddText("TWelcome", TText("Hello", "font=Fixed align=left"));
        ISpyTutorialActive = false;
    }
    void TearDown() override
    {
        Core::GetScreenImpl().RemoveLayer("ISpyLayer");
        Core::GetGUIManager().ClearLayers();
        ISpyTutorialActive = false;
        ISpyTest::Fixture::TearDown();
    }

    std::string Active() { return widget->QueryState(Message("Active")).getData(); }

    std::unique_ptr<Xml::TiXmlDocument> document;
    Layer* layer = nullptr;
    ISpyTutorialWidget* widget = nullptr;
    ScreenRecorder* screen = nullptr;
};

TEST_F(TutorialTest, StepsQueueShowOnceAndPauseTheTimer)
{
    typedef std::map<std::string, IPoint> Points;
    const Points placed = {{"popup", IPoint(300, 400)}, {"arrow", IPoint(50, 60)}};
    struct Step
    {
        std::function<void()> action;
        std::vector<std::string> events; // what reached the screen
        const char* active;
        int id; // the "Id" answer
    };
    auto update = [this](float dt) { return [this, dt] { widget->Update(dt); }; };
    auto tutorial = [](const char* data, int parameter = 0)
    {
        return [data, parameter]
        {
            Message message("ISpyTutorial", std::string(data), parameter);
            message.setTargetLayer("ISpyLayer");
            Core::GetScreenImpl().ProcessMessage(message);
        };
    };
    const Step steps[] = {
        // A request pauses the timer at once; a step of its own kind waits 0.01 s on an empty screen.
        {[] { ShowISpyTutorialStep(0); }, {"PauseTimer"}, "false", -1},
        {update(0.005f), {}, "false", -1},
        {update(0.01f), {"PauseTimer"}, "true", 0},
        // "Hide" is ignored for two seconds; afterwards the step hides and the timer resumes.
        {[] { HideISpyTutorial(); }, {}, "true", 0},
        {update(2.0f), {}, "true", 0},
        {[] { HideISpyTutorial(); }, {"ResumeTimer"}, "true", -1},
        // A seen step is not asked for again; asked for anyway, it is dropped when its turn comes.
        {[] { ShowISpyTutorialStep(0); }, {}, "true", -1},
        {[] { ShowISpyTutorialStep(0, {}, false); }, {"PauseTimer"}, "true", -1},
        {update(1.0f), {}, "false", -1},
        // The idle hint is moved to its points and makes the screen focus and glow the item.
        {[&placed] { ShowISpyTutorialStep(1, placed); }, {"PauseTimer"}, "false", -1},
        {update(0.016f), {"TutItemFocus", "GlowTutItem", "PauseTimer"}, "true", 1},
        {tutorial("CheckShell"), {}, "true", 1},
        {tutorial("Visible", 1), {}, "true", 1},
        {tutorial("Visible", 0), {"ResumeTimer"}, "true", -1},
        {update(2.0f), {}, "false", -1},
        // A shell step without a description: nothing on screen, yet it counts as shown, and
        // "CheckShell" takes the shell.
        {[&placed] { ShowISpyTutorialStep(7, placed); }, {"PauseTimer"}, "false", -1},
        {update(0.5f), {}, "false", -1},
        {update(0.6f), {"GlowTutItem", "PauseTimer"}, "false", -1},
        {tutorial("CheckShell"), {"ISpyField:TakeShell", "ResumeTimer"}, "false", -1},
        // "Clear" drops what waits.
        {[] { ShowISpyTutorialStep(4); }, {"PauseTimer"}, "false", -1},
        {tutorial("Clear"), {"ResumeTimer"}, "false", -1},
        {update(1.0f), {}, "false", -1},
    };
    int index = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << "step " << index++);
        step.action();
        EXPECT_EQ(step.events, screen->Take());
        EXPECT_EQ(step.active, Active());
        EXPECT_EQ(step.id, widget->QueryState(Message("Id")).getVariables().getInt("Id"));
        EXPECT_TRUE(IsISpyTutorialStep(step.id));
    }
    // Seen steps are in the profile; the cleared request for step 4 was never shown.
    for (int id : {0, 1, 7})
        EXPECT_TRUE(info->IsISpyHelperDisabled(id)) << id;
    EXPECT_FALSE(info->IsISpyHelperDisabled(4));
    EXPECT_TRUE(IsISpyTutorialStep(-1));
}

TEST_F(TutorialTest, ItemsComeFromTheFirstMatchingHelperOfTheWidgetsOwnElement)
{
    widget->LoadStep(0);
    // The namesake layer's step 0 (an effect) and the second "Helper" 0 (two popups) are not read.
    ASSERT_EQ(2u, widget->loadedItems.size());
    auto it = widget->loadedItems.begin();
    auto* popup = dynamic_cast<ISpyTutorialPopup*>(it->second.get());
    auto* arrow = dynamic_cast<ISpyTutorialArrow*>((++it)->second.get());
    ASSERT_TRUE(popup && arrow);
    // "Hello" is 50 x 20: the plate is stretched to it plus the margins and centred on it.
    EXPECT_FLOAT_EQ(58.0f / 100.0f, popup->fitX);
    EXPECT_FLOAT_EQ(24.0f / 50.0f, popup->fitY);
    EXPECT_EQ(IPoint(129, 212), popup->centre);
    popup->SetPosition(IPoint(300, 400));
    EXPECT_EQ(IPoint(329, 412), popup->centre);
    // An arrow's point is the top left corner of its direction's picture.
    EXPECT_EQ(IPoint(26, 40), arrow->centre);
    arrow->SetPosition(IPoint(50, 60));
    EXPECT_EQ(IPoint(66, 80), arrow->centre);

    widget->LoadStep(4);
    ASSERT_EQ(1u, widget->loadedItems.size());
    auto* effect = dynamic_cast<ISpyTutorialEffect*>(widget->loadedItems.begin()->second.get());
    ASSERT_TRUE(effect);
    EXPECT_EQ(FPoint(5.0f, 6.0f), effect->position);
    effect->Hide();
    EXPECT_TRUE(effect->IsHidden());
    // A step the file does not describe loads nothing.
    widget->LoadStep(12);
    EXPECT_TRUE(widget->loadedItems.empty());
}

TEST_F(TutorialTest, APopupUnderItsStepsArrowMovesWhereTheArrowLeavesItsWordsWhole)
{
    // Step 1's popup is 58 x 24 at the point given, its words 4 and 2 in; its arrow (32 x 40,
    // pointing right) bobs and pulses over (476, 392, 60, 46) when placed at (490, 395). Step 3's
    // popup is 98 x 56 with its words 24 and 18 in; its arrow is turned by 225 degrees, so the box
    // around it reaches much further than the arrow drawn along the diagonal. The popup's lower
    // left corner:
    struct Case
    {
        int step;
        IPoint popup, arrow, shown;
    };
    const Case cases[] = {
        {1, {300, 400}, {50, 60}, {300, 400}},    // the arrow elsewhere: where it was put
        {1, {300, 400}, {310, 395}, {666, 400}},  // under the arrow: the other side, at its height
        {1, {483, 400}, {490, 395}, {483, 448}},  // the other side is the same place: above the arrow
        {1, {483, 700}, {490, 695}, {483, 658}},  // no room above: below it
        {1, {300, 400}, {369, 395}, {300, 400}},  // the arrow over the frame's margin only: stays
        // Beside its turned arrow as the data places the timer's hint: the box around the arrow
        // reaches into the frame, the arrow itself stays clear of the words: stays.
        {3, {186, 224}, {150, 280}, {186, 224}},
        {3, {156, 296}, {150, 280}, {770, 296}},  // the arrow over the words' corner: the other side
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " popup " << c.popup.x << ", " << c.popup.y
                                        << " arrow " << c.arrow.x << ", " << c.arrow.y);
        info->SetISpyHelperDisabled(c.step, false);
        widget->ShowStep(c.step, {{"popup", c.popup}, {"arrow", c.arrow}});
        ISpyTutorialPopup* popup = nullptr;
        ISpyTutorialArrow* arrow = nullptr;
        for (const ISpyTutorialItemPtr& item : widget->activeItems)
        {
            if (auto* p = dynamic_cast<ISpyTutorialPopup*>(item.get()))
                popup = p;
            if (auto* a = dynamic_cast<ISpyTutorialArrow*>(item.get()))
                arrow = a;
        }
        ASSERT_TRUE(popup && arrow);
        if (c.step == 1)
        {
            EXPECT_EQ(IRect(476 + c.arrow.x - 490, 392 + c.arrow.y - 395, 60, 46), arrow->Reach());
        }
        const IRect bounds = popup->Bounds();
        EXPECT_EQ(c.shown, IPoint(bounds.x, bounds.y));
        EXPECT_EQ(c.step == 1 ? IPoint(58, 24) : IPoint(98, 56), IPoint(bounds.width, bounds.height));
        widget->AcceptMessage(Message("ISpyTutorial", "HideNow"));
        widget->activeItems.clear();
    }
}

TEST_F(TutorialTest, ArrowsPickTheirPictureBySectorAndItemsAnimateByTheirDelay)
{
    TiXmlDocument doc;
    doc.Parse("<Arrow x=\"0\" y=\"0\"/>");
    struct Case
    {
        float angle;
        const char* texture;
        FPoint pulseFrom;
    } cases[] = {
        {30.0f, "TArrowRight", FPoint(1.1f, 1.0f)},  {31.0f, "TArrowUp", FPoint(0.9f, 0.95f)},
        {60.0f, "TArrowUp", FPoint(0.9f, 0.95f)},    {61.0f, "TArrowUp", FPoint(1.0f, 1.1f)},
        {120.0f, "TArrowUp", FPoint(1.0f, 1.1f)},    {150.0f, "TArrowLeft", FPoint(0.9f, 0.95f)},
        {210.0f, "TArrowLeft", FPoint(1.1f, 1.0f)},  {240.0f, "TArrowLeft", FPoint(1.1f, 1.15f)},
        {300.0f, "TArrowDown", FPoint(1.0f, 1.1f)},  {330.0f, "TArrowDown", FPoint(1.1f, 1.15f)},
        {331.0f, "TArrowRight", FPoint(1.1f, 1.0f)}, {-10.0f, "TArrowRight", FPoint(1.1f, 1.0f)},
    };
    ISpyTutorialArrow arrow;
    arrow.Load(doc.RootElement(), "T", 0.5f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        arrow.SetDirection(c.angle);
        EXPECT_EQ(Core::ResourceRegistry::Instance().GetTexture(c.texture, true), arrow.texture);
        EXPECT_EQ(c.pulseFrom, arrow.pulseTween.start);
        // The bob swings 15 % of the picture's width either way.
        EXPECT_EQ(FPoint(-4.8f, 0.0f), arrow.bobTween.start);
    }
    // Shown, the arrow grows in 0.5 / 1.1 s and then pulses; hidden, it shrinks away.
    arrow.Show();
    EXPECT_FALSE(arrow.IsShown());
    for (int i = 0; i < 30; ++i)
        arrow.Update(0.02f);
    EXPECT_TRUE(arrow.IsShown());
    EXPECT_FLOAT_EQ(1.0f, arrow.alpha);
    arrow.Hide();
    arrow.Update(0.1f);
    EXPECT_LT(arrow.alpha, 1.0f);
    EXPECT_FALSE(arrow.IsHidden());
    for (int i = 0; i < 30; ++i)
        arrow.Update(0.02f);
    EXPECT_TRUE(arrow.IsHidden());

    // A popup: the show sample, a refused show while it disappears, and a step without a delay
    // that never finishes appearing.
    TiXmlDocument popupDoc;
    popupDoc.Parse("<Popup textId=\"Welcome\"/>");
    ISpyTutorialPopup popup;
    popup.Load(popupDoc.RootElement(), "T", 0.3f);
    popup.Hide();
    EXPECT_FALSE(popup.IsHidden());
    popup.Show();
    popup.Update(0.1f);
    EXPECT_GT(popup.alpha, 0.0f);
    EXPECT_LT(popup.alpha, 1.0f);
    popup.Update(0.2f);
    EXPECT_TRUE(popup.IsShown());
    popup.Hide();
    popup.Update(0.05f);
    const float fading = popup.alpha;
    popup.Show();
    EXPECT_FLOAT_EQ(fading, popup.alpha);
    EXPECT_TRUE(popup.hidden);
    ISpyTutorialPopup endless;
    endless.Load(popupDoc.RootElement(), "T", 0.0f);
    endless.Show();
    for (int i = 0; i < 100; ++i)
        endless.Update(1.0f);
    EXPECT_FALSE(endless.IsShown());
    EXPECT_FLOAT_EQ(0.0f, endless.alpha);
}

TEST_F(TutorialTest, IdleTimersAskForTheHintAndTheHintButtonStep)
{
    SetTutorialHelperDisabled(12, true);
    EXPECT_TRUE(info->IsISpyHelperDisabled(1));
    SetTutorialHelperDisabled(1, false);
    EXPECT_FALSE(info->IsISpyHelperDisabled(12));
    SetTutorialHelperDisabled(4, true);
    EXPECT_TRUE(info->IsISpyHelperDisabled(4));
    EXPECT_FALSE(info->IsISpyHelperDisabled(5));
    SetTutorialHelperDisabled(4, false);

    ISpyTutorialTimer timer;
    EXPECT_FALSE(timer.done);
    EXPECT_FALSE(timer.trigger.done);
    struct Step
    {
        float timerDt;  // the timer's update
        float widgetDt; // then the widget's, 0 for none
        std::vector<std::string> events;
        bool active;
        size_t requests;
    } steps[] = {
        {9.9f, 0.0f, {}, false, 0},
        // Ten seconds: the scene is asked for the item, the hint is requested and pauses the timer.
        {0.1f, 0.0f, {"SetupTutItem", "PauseTimer"}, false, 1},
        {0.0f, 0.016f, {"TutItemFocus", "GlowTutItem", "PauseTimer"}, false, 0},
        // A step on screen: the flag is raised and the trigger stands still.
        {5.0f, 0.0f, {}, true, 0},
        {15.0f, 0.0f, {}, true, 0},
        {0.0f, 3.0f, {}, true, 0},
        {0.0f, 0.0f, {}, true, 0},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(testing::Message() << step.timerDt << " / " << step.widgetDt);
        if (step.timerDt > 0.0f || step.widgetDt == 0.0f)
            timer.Update(step.timerDt);
        if (step.widgetDt > 0.0f)
            widget->Update(step.widgetDt);
        EXPECT_EQ(step.events, screen->Take());
        EXPECT_EQ(step.active, ISpyTutorialActive);
        EXPECT_EQ(step.requests, widget->requests.size());
    }
    // The other form of the hint is recorded with it; the timer has fired once.
    EXPECT_TRUE(info->IsISpyHelperDisabled(1));
    EXPECT_TRUE(info->IsISpyHelperDisabled(12));
    EXPECT_TRUE(timer.done);
    // Hidden: 10 s have gone by on the trigger before the hint; ten more bring step 4.
    HideISpyTutorialNow();
    EXPECT_EQ(std::vector<std::string>{"ResumeTimer"}, screen->Take());
    widget->Update(2.0f);
    timer.Update(9.0f);
    EXPECT_TRUE(screen->Take().empty());
    timer.Update(1.0f);
    EXPECT_EQ(std::vector<std::string>{"PauseTimer"}, screen->Take());
    EXPECT_TRUE(timer.trigger.done);
    ASSERT_EQ(1u, widget->requests.size());
    EXPECT_EQ(4, widget->requests[0].id);
    // Restart counts both again; Reset leaves the trigger alone.
    timer.Restart(true);
    EXPECT_FALSE(timer.done);
    EXPECT_FALSE(timer.trigger.done);
    timer.Reset(true);
    EXPECT_TRUE(timer.done);
    EXPECT_FALSE(timer.trigger.done);
    ISpyTutorialTimer seen;
    EXPECT_TRUE(seen.done);
}
} // namespace
