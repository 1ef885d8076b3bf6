#include "GameWidgetsTestKit.h"
#include "effects/VisualObject.h"
#include "game/widgets/Button.h"
#include "game/widgets/HandEditBox.h"
#include "game/widgets/MoneyIncreasing.h"
#include "game/widgets/ProgressBarEx.h"
#include "game/widgets/SmoothInsertableList.h"
#include "game/widgets/SmoothScrollableList.h"
#include "game/widgets/UsualSlider.h"

#include <cmath>

namespace
{
using WidgetTest::Lines;

class SliderListTest : public GameWidgetsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("track", 120, 20);
        for (const char* face :
             {"thumbUp", "thumbOver", "thumbDown", "arrowUp", "arrowOver", "arrowDown", "arrowInactive"})
            AddTexture(face, 20, 20);
    }

    // Track 120 wide with margins 10: L = 100, the thumb centred at x = 10 + 100 v.
    UsualSlider Slider(float value)
    {
        return UsualSlider(Parse("<Slider name='s' bottomTextureId='track' leftShift='10' rightShift='10' value='" +
                                 std::to_string(value) +
                                 "' easeA='0.3' easeB='0.3' easeDuration='0.5' assuredDuration='false'"
                                 " buttonTextureIdBase='thumb' buttonShiftY='0'/>"));
    }

    const TiXmlElement* ListElement(const std::string& extra = "")
    {
        return Parse("<list name='shelf' activeStatesNumber='3' easeA='0.3' easeB='0.3' easeDuration='0.3'>"
                     "<firstScrollingObjectPos x='100' y='100'/><shift x='50' y='0'/>"
                     "<clippingRect x='80' y='80' width='150' height='50'/>"
                     "<scrollLeftButton x='40' y='100' textureIdBase='arrow'/>"
                     "<scrollRightButton x='300' y='100' textureIdBase='arrow'/>" +
                     extra + "</list>");
    }
};

TEST_F(SliderListTest, DraggingTheThumbPastTheEndStoresTheOvershootUntilTheRelease)
{
    UsualSlider slider = Slider(0.5f);
    slider.Update(0.0f);
    slider.MouseMove(IPoint(60, 10));
    LeftButton(true);
    ASSERT_TRUE(slider.MouseDown(IPoint(60, 10)));
    slider.MouseMove(IPoint(260, 10));
    EXPECT_FLOAT_EQ(1.0f, slider.GetValue());
    EXPECT_FLOAT_EQ(2.5f, slider.GetRawValue());
    LeftButton(false);
    slider.MouseUp(IPoint(260, 10));
    EXPECT_FLOAT_EQ(1.0f, slider.GetRawValue());
}

TEST_F(SliderListTest, PressOnTheTrackJumpsAndAGlideLocksTheInput)
{
    UsualSlider slider = Slider(0.5f);
    LeftButton(true);
    EXPECT_TRUE(slider.MouseDown(IPoint(3, 10)));
    EXPECT_FLOAT_EQ(0.0f, slider.GetValue());
    LeftButton(false);
    slider.MouseUp(IPoint(3, 10));
    slider.Update(0.1f);
    LeftButton(true);
    EXPECT_TRUE(slider.MouseDown(IPoint(117, 10)));
    EXPECT_FLOAT_EQ(1.0f, slider.GetValue());
    LeftButton(false);
    slider.MouseUp(IPoint(117, 10));
    EXPECT_FALSE(slider.MouseDown(IPoint(500, 500)));

    slider.ChangeTo(0.0f);
    slider.Update(0.1f);
    ASSERT_TRUE(slider.IsGliding());
    const float during = slider.GetValue();
    LeftButton(true);
    EXPECT_FALSE(slider.MouseDown(IPoint(60, 10)));
    EXPECT_FLOAT_EQ(during, slider.GetValue());
}

TEST_F(SliderListTest, ShortListIgnoresInputAndDrawsNoButtons)
{
    SmoothScrollableList list(3, 0, FPoint(), ListElement());
    LeftButton(true);
    EXPECT_FALSE(list.MouseDown(IPoint(300, 100)));
    list.MouseWheel(-1);
    list.Update(0.5f, FPoint());
    EXPECT_EQ(0, list.GetCurrentIndex());
    EXPECT_EQ(0, list.GetHoverState(IPoint(300, 100)));
}

TEST_F(SliderListTest, HeldScrollButtonStepsAtOnceThenAfterAPauseThenEveryTenthOfASecond)
{
    SmoothScrollableList list(20, 0, FPoint(), ListElement());
    EXPECT_TRUE(list.GetLeftButton().IsInactive());
    Core::GetInputSystem().SetMousePos(300, 100);
    list.Update(0.0f, FPoint());
    list.MouseMove(IPoint(300, 100));
    list.Update(0.01f, FPoint());
    LeftButton(true);
    ASSERT_TRUE(list.MouseDown(IPoint(300, 100)));
    for (const Message& m : TakeQueued())
        list.AcceptMessage(m);
    EXPECT_EQ(1, list.GetCurrentIndex());
    std::vector<int> steps;
    int last = 1;
    for (int frame = 1; frame <= 75; ++frame)
    {
        list.Update(0.01f, FPoint());
        if (list.GetCurrentIndex() != last)
        {
            steps.push_back(frame);
            last = list.GetCurrentIndex();
        }
    }
    // Frames of a hundredth of a second: the pause and the repeats within a frame or two.
    ASSERT_GE(steps.size(), 3u);
    EXPECT_NEAR(40, steps[0], 1);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(10, steps[i] - steps[i - 1], 2);
    EXPECT_FALSE(list.GetLeftButton().IsInactive());
}

TEST_F(SliderListTest, WheelStepsAndScrollToLandsAtOnce)
{
    SmoothScrollableList list(20, 0, FPoint(), ListElement());
    Core::GetInputSystem().SetMousePos(150, 100);
    list.MouseWheel(-2);
    EXPECT_EQ(2, list.GetCurrentIndex());
    list.MouseWheel(1);
    EXPECT_EQ(1, list.GetCurrentIndex());
    Core::GetInputSystem().SetMousePos(500, 500);
    list.MouseWheel(-1);
    EXPECT_EQ(1, list.GetCurrentIndex());
    EXPECT_TRUE(list.ScrollTo(5));
    EXPECT_FLOAT_EQ(5.0f, list.GetPosition());
    list.SetItemCount(4);
    EXPECT_EQ(20, list.GetItemCount());
}

// Presses at x = 200 inside the window, drags to the given points one update apart and lets go.
struct DragCase
{
    std::vector<int> path;
    int expectedIndex;
};

class ListDragTest : public SliderListTest, public ::testing::WithParamInterface<DragCase>
{
};

TEST_P(ListDragTest, ReleaseSnapsToTheNearestItemOrAFlickGoesOneFurther)
{
    SmoothScrollableList list(20, 2, FPoint(), ListElement());
    Core::GetInputSystem().SetMousePos(200, 100);
    list.MouseMove(IPoint(200, 100));
    LeftButton(true);
    list.MouseDown(IPoint(200, 100));
    for (int x : GetParam().path)
    {
        Core::GetInputSystem().SetMousePos(x, 100);
        list.MouseMove(IPoint(x, 100));
        list.Update(0.05f, FPoint());
    }
    LeftButton(false);
    list.MouseUp(IPoint(GetParam().path.back(), 100));
    EXPECT_EQ(GetParam().expectedIndex, list.GetCurrentIndex());
}

INSTANTIATE_TEST_SUITE_P(Drags, ListDragTest,
                         ::testing::Values(
                             // Slow: 25 pixels left over half a second, then still.
                             DragCase{{188, 186, 184, 182, 180, 178, 176, 175, 175, 175, 175}, 2},
                             // Slow and far: to 2.9 items, snapped to 3.
                             DragCase{{188, 170, 150, 140, 139, 139, 139, 139, 139}, 3},
                             // A fast flick left of 30 pixels per tenth: one item beyond.
                             DragCase{{188, 173, 158, 143}, 4}));

class InsertableListTest : public SliderListTest
{
  protected:
    // An item hit inside 40 x 40 from the corner the test gives it.
    class Item : public VisualObject
    {
      public:
        void Draw() override {}
        void Update(float) override {}
        void AcceptMessage(const Message&) override {}
        bool MouseDown(const IPoint&) override { return false; }
        void MouseUp(const IPoint&) override {}
        void MouseMove(const IPoint&) override {}
        bool IsMouseOver(const IPoint& point) override
        {
            return point.x >= corner.x && point.x < corner.x + 40 && point.y >= corner.y && point.y < corner.y + 40;
        }
        int GetHoverState(const IPoint&) override { return 0; }
        void KeyPress(int) override {}
        bool IsFinished() override { return false; }
        IPoint corner;
    };

    std::unique_ptr<SmoothInsertableList> Strip(int items)
    {
        std::vector<VisualObjectPtr> objects;
        for (int i = 0; i < items; ++i)
            objects.emplace_back(new Item());
        return std::unique_ptr<SmoothInsertableList>(new SmoothInsertableList(
            FPoint(),
            Parse("<strip name='strip' activeStatesNumber='5' easeA='0.3' easeB='0.3' easeDuration='0.3'>"
                  "<firstScrollingObjectPos x='100' y='100'/><shift x='60' y='0'/>"
                  "<clippingRect x='100' y='80' width='300' height='80'/>"
                  "<scrollingLeftRect x='60' y='80' width='30' height='80'/>"
                  "<scrollingRightRect x='410' y='80' width='30' height='80'/>"
                  "<scrollLeftButton x='70' y='200' textureIdBase='arrow'/>"
                  "<scrollRightButton x='430' y='200' textureIdBase='arrow'/></strip>"),
            objects));
    }

    void PlaceItems(SmoothInsertableList& strip)
    {
        for (size_t i = 0; i < strip.GetSlots().size(); ++i)
            for (const auto& item : strip.GetSlots()[i].items)
                static_cast<Item*>(item.get())->corner =
                    IPoint(static_cast<int>(strip.GetSlotPosition(static_cast<int>(i)).x), 100);
    }
};

TEST_F(InsertableListTest, FewSlotsAreCentredAndTheCentringGlidesWhenTheCountChanges)
{
    auto strip = Strip(2);
    EXPECT_FLOAT_EQ(90.0f, strip->GetCenteringOffset().x);
    strip->AddSlot(VisualObjectPtr(new Item()), true);
    EXPECT_FLOAT_EQ(60.0f, strip->GetCenteringOffset().x);
    strip->Update(0.1f, FPoint());
    EXPECT_FLOAT_EQ(60.0f, strip->GetCenteringOffset().x);
}

TEST_F(InsertableListTest, TakenItemLeavesAGapThatFollowsThePointerAndDroppingFillsIt)
{
    auto strip = Strip(2);
    PlaceItems(*strip);
    const VisualObject* first = strip->GetSlots()[0].items.front().get();
    VisualObjectPtr taken;
    ASSERT_TRUE(strip->MouseDown(IPoint(200, 110), taken));
    ASSERT_EQ(first, taken.get());
    EXPECT_EQ(0, strip->GetGap());
    EXPECT_TRUE(strip->IsInsertMode());

    strip->UpdateInsertion(IPoint(200, 110));
    EXPECT_EQ(0, strip->GetGap());
    strip->UpdateInsertion(IPoint(290, 110));
    EXPECT_EQ(1, strip->GetGap());
    strip->UpdateInsertion(IPoint(150, 110));
    EXPECT_EQ(0, strip->GetGap());

    strip->InsertItem(IPoint(150, 110), taken);
    strip->SetInsertMode(false, -5);
    ASSERT_EQ(2u, strip->GetSlots().size());
    EXPECT_EQ(first, strip->GetSlots()[0].items.front().get());
    EXPECT_EQ(-5, strip->GetGap());
}

TEST_F(InsertableListTest, ScrollingBackIsRefusedWhileTheFirstSlotIsInTheWindow)
{
    auto strip = Strip(8);
    const float before = strip->GetSlots()[0].target.x;
    strip->Scroll(1);
    EXPECT_FLOAT_EQ(before, strip->GetSlots()[0].target.x);
    strip->Scroll(-1);
    EXPECT_FLOAT_EQ(before - 60.0f, strip->GetSlots()[0].target.x);
    strip->Scroll(1);
    EXPECT_FLOAT_EQ(before, strip->GetSlots()[0].target.x);
}

class MoneyTest : public GameWidgetsTest::Fixture
{
  protected:
    void SetUp() override
    {
        Fixture::SetUp();
        AddTexture("Match3Coin", 20, 20);
        Core::ResourceRegistry::Instance().AddText("Match3MoneyIncrement", TText("", "font=Fixed align=center"));
        Core::ResourceRegistry::Instance().AddText("Match3SpeedBonus", TText("", "font=Fixed align=center"));
    }
};

TEST_F(MoneyTest, LettersColumnsAndTheFinishTime)
{
    MoneyIncreasing gain(FPoint(100.0f, 100.0f), "25", 20.0f, 0.0f, 1.0f, false, 1.0f);
    ASSERT_EQ(3u, gain.GetLetters().size());
    EXPECT_NE(nullptr, gain.GetLetters()[0]->coin);

    MoneyIncreasing fine(FPoint(), "f i n e\n- $ 5 ", 20.0f, 0.0f, 1.05f, true, 0.65f);
    ASSERT_EQ(14u, fine.GetLetters().size());
    std::vector<int> columns;
    int coins = 0;
    for (const auto& letter : fine.GetLetters())
    {
        columns.push_back(letter->column);
        coins += letter->coin ? 1 : 0;
    }
    EXPECT_EQ((std::vector<int>{-1, 0, 1, 2, 3, 4, 5, -1, 0, 1, 2, 3, 4, 5}), columns);
    EXPECT_EQ(1, coins);

    float elapsed = 0.0f;
    while (!fine.IsFinished() && elapsed < 10.0f)
    {
        fine.Update(0.01f);
        elapsed += 0.01f;
    }
    EXPECT_GT(elapsed, 1.7f / 0.65f);
    EXPECT_LT(elapsed, 1.7f / 0.65f + 0.02f);

    MoneyIncreasing empty(FPoint(), "", 20.0f, false, 0.1f, 1.0f);
    EXPECT_TRUE(empty.GetLetters().empty());
    EXPECT_TRUE(empty.IsFinished());
}

TEST_F(MoneyTest, ProgressBarEasesToItsTargetAndThenStops)
{
    AddTexture("bottom", 100, 10);
    AddTexture("progress", 100, 10);
    ProgressBarEx bar(Parse("<bar><bottom textureId='bottom'/><progress textureId='progress' w1='10' w2='80' "
                            "w3='10'/></bar>"),
                      0.5f, true, 0.2f, 0.8f, 0.3f);
    bar.SetValue(0.5005f, false);
    EXPECT_FALSE(bar.IsIncreasing());
    for (int i = 0; i < 31; ++i)
        bar.Update(0.01f, false);
    EXPECT_FALSE(bar.IsChanging());
    bar.SetValue(1.0f, false);
    EXPECT_TRUE(bar.IsIncreasing());
    while (bar.Update(0.01f, false))
    {
    }
    EXPECT_FLOAT_EQ(1.0f, bar.GetValue());
    EXPECT_FLOAT_EQ(0.5f, bar.GetValueAt(IPoint(50, 5), 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(-1.0f, bar.GetValueAt(IPoint(150, 5), 0.0f, 0.0f));
}
TEST_F(MoneyTest, HandSliderJumpsToAPressOnTheBarAndKeepsItsThumbOnTheTrack)
{
    AddTexture("bottom", 100, 10);
    AddTexture("progress", 100, 10);
    for (const char* face : {"knobUp", "knobOver", "knobDown"})
        AddTexture(face, 10, 10);
    HandSlider slider(Parse("<soundSlider><progressBar><bottom textureId='bottom'/>"
                            "<progress textureId='progress' w1='10' w2='80' w3='10'/></progressBar>"
                            "<slider textureBase='knob' x='0' y='0'/></soundSlider>"),
                      0.25f);
    EXPECT_EQ("soundSlider", slider.GetName());
    slider.Draw(0.0f, 0.0f);
    EXPECT_TRUE(slider.MouseDown(IPoint(75, 5)));
    EXPECT_FLOAT_EQ(0.75f, slider.GetValue());
    EXPECT_FALSE(slider.MouseDown(IPoint(300, 5)));
    slider.SetValue(2.0f);
    EXPECT_FLOAT_EQ(1.0f, slider.GetValue());
    EXPECT_EQ(1, slider.GetHoverState(IPoint(50, 5)));
}
} // namespace
