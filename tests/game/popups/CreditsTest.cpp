#include "PopupsTestKit.h"
#include "Core/TimeFactor.h"
#include "game/popups/CreditsBubble.h"
#include "game/popups/CreditsWidget.h"
#include "game/fish/Fish.h"
#include "game/tank/BaseTankItem.h"
#include "platform/VirtualKeys.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"
#include "support/FakeWindowSystem.h"

namespace
{
// Page 1: a growing picture and (with its count 2) a lettered text; page 2: a lettered text and a collector's text;
// page 3: a picture that never grows (no "time_scale"); the fourth page has no element.
// The scene names a decoration and a fish species that the game does not have.
const char* CREDITS = R"(<Descriptions><info name="CreditsMatch3">
  <Content><itemInfo type="beauty" name="Decor_Nowhere" x="100" y="0" z="-500" mirrored="false" sizeMultiplier="1"/>
    <itemInfo type="fish" name="99" uniqueId="f" x="300" y="300"/></Content>
  <Pages count="%PAGES%">
    <page count="%FIRST%"><text textureId="Pic" x="512" y="400" time_scale="2" char_count="10"/>
      <text id="Line" x="100" y="300"/></page>
    <page count="%COUNT%"><text if="collectors" id="Line" x="100" y="500"/><text id="Line" x="100" y="300"/>
      <text if="never" id="Line"/></page>
    <page><text textureId="Pic" x="512" y="400"/></page>
  </Pages>
  <BubbleInfo count="1"><splineStart alpha_scale="10"><key x="0" y="-100"/><key x="100" y="300"/></splineStart></BubbleInfo>
  <texture_scale><key value="0"/><key value="1"/></texture_scale>
</info></Descriptions>)";

class CreditsTest : public PopupsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("Pic", 100, 50);
        AddTexture("CreditsShadow", 16, 16);
        AddTexture("BubbleBigAlpha", 16, 16);
        Core::ResourceRegistry::Instance().AddText("Line", TText("ab c", "font=Fixed"));
        info->SetTextSpeed(1.0f);
        info->SetDataFolder(folder.Path() + "/");
    }
    void TearDown() override
    {
        widget.reset();
        Fixture::TearDown();
    }

    void Make(int pages, int secondCount, int firstCount = 1)
    {
        std::string text = CREDITS;
        text.replace(text.find("%FIRST%"), 7, std::to_string(firstCount));
        text.replace(text.find("%PAGES%"), 7, std::to_string(pages));
        text.replace(text.find("%COUNT%"), 7, std::to_string(secondCount));
        folder.Write("TankMatch3Settings.xml", text);
        info->LoadDescriptionInfo();
        widget.reset(new CreditsWidget("credits", Parse("<CreditsWidget name='credits'/>")));
    }

    // Updates until the page reaches the state; the number of updates, or -1.
    int RunUntil(int page, int state, float dt, int limit = 2000)
    {
        for (int i = 1; i <= limit; ++i)
        {
            widget->Update(dt);
            if (widget->GetPages()[page].state == state)
                return i;
        }
        return -1;
    }

    std::unique_ptr<CreditsWidget> widget;
};

// The pages run in an endless cycle: each one shows, holds and hides; the next starts one second
// after the hiding began while letters are still leaving, or as soon as everything has left
// when that comes first (a picture fades in half a second). After the last page the first runs
// again.
TEST_F(CreditsTest, PagesCycleAndTheNextStartsOneSecondAfterHidingBeganOrWhenAllHaveLeft)
{
    struct Case
    {
        int firstCount;
        int quietUpdates; // 0.25 s updates after hiding began without the next page
    };
    for (const Case& c : {Case{2, 4}, Case{1, 1}})
    {
        SCOPED_TRACE(c.firstCount);
        Make(2, 2, c.firstCount);
        ASSERT_EQ(2u, widget->GetPages().size());
        TestSupport::LogCapture log;
        widget->AcceptMessage(Message("PrepareCredits"));
        EXPECT_EQ(1, widget->GetPages()[0].state);
        ASSERT_GT(RunUntil(0, 3, 0.25f), 0);
        for (int i = 0; i < c.quietUpdates; ++i)
        {
            widget->Update(0.25f);
            EXPECT_EQ(0, widget->GetPages()[1].state) << i;
        }
        widget->Update(0.25f);
        EXPECT_EQ(1, widget->GetPages()[1].state);
        EXPECT_TRUE(log.Contains("Credits: page 2 of 2 starts"));
        ASSERT_GT(RunUntil(1, 3, 0.25f), 0);
        ASSERT_GT(RunUntil(0, 1, 0.25f), 0);
        EXPECT_EQ(2u, log.Count("Credits: page 1 of 2 starts"));
        widget->Draw();
    }
}

// The picture's share of the page time is the show time of its characters; the page holds for
// half the sum of its texts' shares.
TEST_F(CreditsTest, APageHoldsForHalfTheShowTimeOfItsTexts)
{
    Make(2, 2);
    EXPECT_FLOAT_EQ(1.0f, widget->GetPages()[0].holdTime);
}

// A page reads at most "count" texts, and a text its "if" hides still uses up one; "collectors"
// shows only in the collector's edition and never for the publisher "vexno".
TEST_F(CreditsTest, CollectorsTextsFollowTheEditionAndThePublisherAndCountTowardsThePageLimit)
{
    struct Case
    {
        bool collectors;
        const char* publisher;
        int count;
        size_t texts;
    };
    const Case cases[] = {
        {false, "", 3, 1}, {true, "", 3, 2}, {true, "vexno", 3, 1}, {true, "", 1, 1}, {false, "", 1, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.collectors ? "collector's" : "standard") + " " + c.publisher + " count " +
                     std::to_string(c.count));
        info->collectorsEdition = c.collectors;
        info->setGlobalString("publisher", c.publisher);
        Make(3, c.count);
        EXPECT_EQ(c.texts, widget->GetPages()[1].texts.size());
    }
}

// Every letter but a space rises in a bubble, bursts at 0.8 of its rise and arrives at 1.
TEST_F(CreditsTest, LettersExceptSpacesRiseInBubblesThatBurstBeforeArriving)
{
    Make(2, 2);
    const CreditsText& text = *widget->GetPages()[1].texts[0];
    ASSERT_EQ(3u, text.GetLetterCount());
    EXPECT_EQ("a", text.GetLetters()[0]->GetLetter());
    EXPECT_EQ("c", text.GetLetters()[2]->GetLetter());

    CreditsBubble letter;
    letter.Init("x", FPoint(200.0f, 300.0f), 30.0f, FPoint(5.0f, -5.0f));
    letter.Start(0.0f, 0);
    bool burstSeen = false;
    for (int i = 0; i < 2000 && letter.GetState() == 1; ++i)
    {
        const float before = letter.GetProgress();
        letter.Update(0.01f);
        if (letter.GetBurstState() != 0 && !burstSeen)
        {
            burstSeen = true;
            EXPECT_GT(letter.GetProgress(), 0.8f);
            EXPECT_LE(before, 0.8f + 1e-3f);
            EXPECT_GE(letter.GetDropletCount(), 3u);
            EXPECT_LE(letter.GetDropletCount(), 6u);
        }
    }
    EXPECT_TRUE(burstSeen);
    EXPECT_EQ(2, letter.GetState());
    letter.Update(0.01f);
    EXPECT_NEAR(300.0f, letter.GetPosition().y, 3.01f);
    EXPECT_FLOAT_EQ(200.0f, letter.GetPosition().x);
    letter.StartLeaving();
    for (int i = 0; i < 2000 && letter.GetState() == 3; ++i)
        letter.Update(0.01f);
    EXPECT_EQ(4, letter.GetState());
}

// A picture without "time_scale" never finishes appearing: its page stays in the showing state.
// A page without an element has no hold time and passes straight to hiding.
TEST_F(CreditsTest, APictureWithoutTimeScaleHoldsItsPageAndAnEmptyPageHidesAtOnce)
{
    Make(4, 2);
    widget->AcceptMessage(Message("ShowFirstPage"));
    const_cast<CreditsPage&>(widget->GetPages()[2]).Start();
    const_cast<CreditsPage&>(widget->GetPages()[3]).Start();
    for (int i = 0; i < 100; ++i)
        widget->Update(0.1f);
    EXPECT_EQ(1, widget->GetPages()[2].state);
    EXPECT_FLOAT_EQ(0.0f, widget->GetPages()[3].holdTime);
    // Frames without time do not hold it either: it hides after its showing frame.
    widget->AcceptMessage(Message("ShowFirstPage"));
    const_cast<CreditsPage&>(widget->GetPages()[3]).Start();
    widget->Update(0.0f);
    widget->Update(0.0f);
    EXPECT_EQ(3, widget->GetPages()[3].state);
    TakeMessages();
    EXPECT_TRUE(widget->MouseDown(IPoint(5, 5)));
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Close press"}));
}
TEST_F(CreditsTest, BubblesKeepRisingInTheSceneAndUnknownItemsAreLeftOut)
{
    Make(3, 2);
    EXPECT_EQ(0u, widget->GetFishCount());
    EXPECT_TRUE(widget->GetItems().empty());
    // A bubble every 0.1 to 0.2 s: in two seconds between ten and twenty, all of them bubbles.
    for (int i = 0; i < 40; ++i)
        widget->Update(0.05f);
    const size_t bubbles = widget->GetItems().size();
    EXPECT_GE(bubbles, 9u);
    EXPECT_LE(bubbles, 21u);
    for (const auto& item : widget->GetItems())
        EXPECT_EQ("bubble", item->GetType());
}

// The scene's fish are tank fish: the widget's other messages reach them ("StartFirstDialog"),
// "FinishFishDialog" ends their speech, and the moving mouse is answered after the first two
// seconds and then at most twice a second, for at most 1.4 s of movement.
TEST_F(CreditsTest, FishEndTheirSpeechAndAnswerTheMovingMouse)
{
    FishDescription species;
    species.animationId = "Fish_Test";
    species.size = 1.0f;
    species.stages.push_back(FishStage());
    info->fishDescriptions.assign(1, species);
    folder.Write("TankMatch3Settings.xml", R"(<Descriptions><info name="CreditsMatch3">
      <Content><itemInfo type="fish" name="0" uniqueId="credits0" x="300" y="300"/></Content>
      <Pages count="1"><page><text id="Line" x="100" y="300"/></page></Pages>
    </info></Descriptions>)");
    info->LoadDescriptionInfo();
    widget.reset(new CreditsWidget("credits", Parse("<CreditsWidget name='credits'/>")));
    ASSERT_EQ(1u, widget->GetFishCount());
    ASSERT_EQ(1u, widget->GetItems().size());
    Fish* fish = dynamic_cast<Fish*>(widget->GetItems().front().get());
    ASSERT_NE(nullptr, fish);
    EXPECT_EQ("fish", fish->GetType());
    widget->AcceptMessage(Message("StartFirstDialog"));
    EXPECT_EQ(1, fish->GetDialogIndex());
    widget->AcceptMessage(Message("FinishFishDialog"));
    EXPECT_EQ(0, fish->GetDialogIndex());

    // Without movement nothing is answered: the timer runs below zero and waits.
    for (int i = 0; i < 25; ++i)
        widget->Update(0.1f);
    EXPECT_LT(widget->GetReactionTimer(), 0.0f);
    EXPECT_EQ(0.0f, widget->GetMouseActivity());
    widget->MouseMove(IPoint(300, 300));
    widget->Update(0.1f);
    EXPECT_FLOAT_EQ(0.5f, widget->GetReactionTimer());
    for (int i = 0; i < 6; ++i)
        widget->Update(0.25f);
    EXPECT_FLOAT_EQ(1.4f, widget->GetMouseActivity());
    EXPECT_FLOAT_EQ(0.5f, widget->GetReactionTimer());
    // The activity ran out: it fades, and the next answer waits for the next move.
    widget->Update(1.0f);
    EXPECT_NEAR(1.1f, widget->GetMouseActivity(), 1e-5f);
    EXPECT_LT(widget->GetReactionTimer(), 0.0f);
    widget->Update(1.0f);
    EXPECT_LT(widget->GetReactionTimer(), -1.0f);
    widget->Draw();
}

// The wheel is the developer's speed control here: only with developer mode on and Ctrl held does
// it make the game slower (down) or faster (up); otherwise the speed stays at 1.
TEST_F(CreditsTest, TheWheelChangesTheGameSpeedOnlyInDeveloperModeWithCtrlHeld)
{
    Make(1, 1);
    TestSupport::FakeWindowSystem windows;
    struct Case
    {
        bool devMode;
        bool ctrl;
        bool changes;
    };
    for (const Case c :
         {Case{false, false, false}, Case{false, true, false}, Case{true, false, false}, Case{true, true, true}})
    {
        Core::TimeFactor::Reset();
        info->setGlobalBool("devMode", c.devMode);
        windows.SetKeyDown(Platform::VK_CONTROL, c.ctrl);
        widget->MouseWheel(-2);
        const float slowed = Core::TimeFactor::Get();
        if (c.changes)
            EXPECT_LT(slowed, 1.0f) << c.devMode << c.ctrl;
        else
            EXPECT_FLOAT_EQ(1.0f, slowed) << c.devMode << c.ctrl;
        widget->MouseWheel(2);
        EXPECT_FLOAT_EQ(1.0f, Core::TimeFactor::Get()) << c.devMode << c.ctrl;
    }
    windows.SetKeyDown(Platform::VK_CONTROL, false);
    info->setGlobalBool("devMode", false);
    Core::TimeFactor::Reset();
}

// A developer holding Shift makes every letter of a starting page rise along the first path; the
// path is still drawn, so the rest of the page's draws stay as they were.
TEST_F(CreditsTest, ADeveloperHoldingShiftSendsEveryLetterAlongTheFirstPath)
{
    Make(3, 1, 2);
    CreditsTables& tables = GetCreditsTables();
    ASSERT_EQ(1u, tables.paths.size());
    tables.paths.push_back(tables.paths.front());
    tables.pathScales.push_back(tables.pathScales.front());
    TestSupport::FakeWindowSystem windows;
    struct Case
    {
        bool devMode;
        bool shift;
        bool firstOnly;
    };
    for (const Case c :
         {Case{false, false, false}, Case{false, true, false}, Case{true, false, false}, Case{true, true, true}})
    {
        info->setGlobalBool("devMode", c.devMode);
        windows.SetKeyDown(Platform::VK_SHIFT, c.shift);
        Platform::SeedRandom(7);
        bool secondSeen = false;
        for (int start = 0; start < 12; ++start)
        {
            widget->AcceptMessage(Message("ShowFirstPage"));
            for (const auto& letter : widget->GetPages()[0].texts[1]->GetLetters())
                secondSeen = secondSeen || letter->GetPath() == 1;
        }
        EXPECT_EQ(c.firstOnly, !secondSeen) << c.devMode << c.shift;
    }
    windows.SetKeyDown(Platform::VK_SHIFT, false);
    info->setGlobalBool("devMode", false);
}

// The letters' floor shadows are drawn inside the tank's projection, the page tipped back about
// x by 87 degrees and halved in height; the projection ends after them, before the veil.
TEST_F(CreditsTest, FloorShadowsAreTippedOntoTheFloorInsideTheProjection)
{
    Make(3, 1, 2);
    widget->AcceptMessage(Message("ShowFirstPage"));
    for (int i = 0; i < 100; ++i)
        widget->Update(0.02f);
    device.ClearRecord();
    widget->Draw();
    const std::vector<std::string> names = device.CallNames();
    const int begin = device.IndexOf("SetMatrix");
    ASSERT_GE(begin, 0);
    const auto& calls = device.Calls();
    const std::vector<std::string> tipped{TestSupport::RecordingRenderDevice::Arg(math::Vector3(1.0f, 0.0f, 0.0f)),
                                          TestSupport::RecordingRenderDevice::Arg(-87.0f)};
    int rotate = -1;
    for (size_t i = 0; i < calls.size() && rotate < 0; ++i)
        if (calls[i].name == "Rotate" && calls[i].args == tipped)
            rotate = int(i);
    ASSERT_GT(rotate, begin) << "the pages are tipped back inside the projection";
    ASSERT_EQ("Scale", names[size_t(rotate) + 1]);
    EXPECT_EQ(calls[size_t(rotate) + 1].args,
              (std::vector<std::string>{TestSupport::RecordingRenderDevice::Arg(1.0f),
                                        TestSupport::RecordingRenderDevice::Arg(0.5f),
                                        TestSupport::RecordingRenderDevice::Arg(1.0f)}));
    // The shadows' pictures, then the pop of the tipped matrix, then the projection's end.
    const int shadowsEnd = device.IndexOf("PopMatrix", size_t(rotate));
    ASSERT_GT(shadowsEnd, rotate + 2);
    const auto drawn = std::find_if(names.begin() + rotate, names.begin() + shadowsEnd,
                                    [](const std::string& name) { return name.compare(0, 4, "Draw") == 0; });
    EXPECT_NE(drawn, names.begin() + shadowsEnd) << "shadows are drawn while tipped";
    const int end = device.IndexOf("SetMatrixMode", size_t(shadowsEnd));
    ASSERT_GT(end, shadowsEnd);
    EXPECT_EQ("PopMatrix", names[size_t(end) + 1]) << "the projection ends after the shadows";
    EXPECT_EQ(0, device.UnbalancedPops());
}

// Escape leaves the credits as a click does, through the layer that hands a player's keys to its
// widgets: the key's character asks to close, its key-down (-27) and other keys do not; the
// developer's R still restarts the pages.
TEST_F(CreditsTest, EscapeAsksToCloseAsAClickDoesAndOtherKeysDoNot)
{
    Make(3, 2);
    Layer layer;
    CreditsWidget* shown = new CreditsWidget("credits", Parse("<CreditsWidget name='credits'/>"));
    layer.AddWidget(shown);
    shown->AcceptMessage(Message("PrepareCredits"));
    TakeMessages();
    struct Case
    {
        bool devMode;
        int key;
        bool closes;
    };
    for (const Case c : {Case{false, 27, true}, Case{true, 27, true}, Case{false, -27, false}, Case{false, 13, false},
                         Case{true, 82, false}})
    {
        info->setGlobalBool("devMode", c.devMode);
        layer.KeyPress(c.key);
        EXPECT_EQ(TakeMessages(), c.closes ? std::vector<std::string>{"Close press"} : std::vector<std::string>{})
            << c.key;
    }
    info->setGlobalBool("devMode", false);
    shown->MouseDown(IPoint(1, 1));
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Close press"});
}
} // namespace
