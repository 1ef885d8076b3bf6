/*
 * Drives the sliders, the scrolling lists, the money letters and the progress bars with a scripted
 * pointer and hand-fed time, and checks the resulting values and positions by number. The fixtures
 * register textures of known size, so the expected figures follow from the layout text given to
 * Parse. Mouse input has two halves that the tests keep in step: the state held by the input
 * system, and the mouse call made on the widget itself. Scroll buttons answer through queued
 * messages, which a test takes and hands back to the list. Time passes only through Update, so
 * glides and repeats are counted in its steps.
 */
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

// Holds the textures and layouts shared by the slider and list tests. The drag and insertable-list
// fixtures derive from it, so a changed size here moves the expected numbers in all of them.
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

    // Lays out three places 50 pixels apart from x = 100, in a window that spans x 80 to 230 and y
    // 80 to 130. The scroll buttons stand at x = 40 and x = 300, outside that window, so a press
    // on one cannot be taken for a press on an item. Whatever is passed as extra goes in as
    // further child elements.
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

// At value 0.5 the thumb is centred at 10 + 100 * 0.5 = 60, so the press lands on it. Dragging to
// 260 gives a raw value of (260 - 10) / 100 = 2.5, while GetValue stays held at 1. The release
// brings the raw value back into range as well.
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
    // x = 3 lies left of the margin: (3 - 10) / 100 is below 0 and is held at 0. The press at 117
    // below is the mirror case, 1.07 held at 1.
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

    // ChangeTo starts a glide of 0.5 s, and one update of 0.1 s leaves it under way. A press at x
    // = 60 would mean 0.5 if it were accepted, so the unchanged value shows that the glide kept
    // the press out.
    slider.ChangeTo(0.0f);
    slider.Update(0.1f);
    ASSERT_TRUE(slider.IsGliding());
    const float during = slider.GetValue();
    LeftButton(true);
    EXPECT_FALSE(slider.MouseDown(IPoint(60, 10)));
    EXPECT_FLOAT_EQ(during, slider.GetValue());
}

// Three items fill the three active places, so there is nowhere to scroll to. The press and the
// hover at (300, 100) fall where the right button would be in a longer list.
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

// The button stays held through the whole loop, so a single press produces all the steps. They are
// expected near frames 40, 50, 60 and 70: a pause of 0.4 s, then one step per 0.1 s.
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
    // The button does not move the list by itself: its click is a queued message, and the first
    // step comes when the list accepts it.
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
    // With items now behind the first place, the left button, inactive at index 0, has become
    // usable.
    EXPECT_FALSE(list.GetLeftButton().IsInactive());
}

TEST_F(SliderListTest, WheelStepsAndScrollToLandsAtOnce)
{
    SmoothScrollableList list(20, 0, FPoint(), ListElement());
    // The wheel counts only while the input system's pointer is over the window. At (150, 100) a
    // turn of -2 goes two items forward; at (500, 500) the same kind of turn changes nothing.
    Core::GetInputSystem().SetMousePos(150, 100);
    list.MouseWheel(-2);
    EXPECT_EQ(2, list.GetCurrentIndex());
    list.MouseWheel(1);
    EXPECT_EQ(1, list.GetCurrentIndex());
    Core::GetInputSystem().SetMousePos(500, 500);
    list.MouseWheel(-1);
    EXPECT_EQ(1, list.GetCurrentIndex());
    // No Update follows, so the position of exactly 5 shows that ScrollTo sets the place directly
    // instead of gliding there.
    EXPECT_TRUE(list.ScrollTo(5));
    EXPECT_FLOAT_EQ(5.0f, list.GetPosition());
    // A count of 4 does not take while the list stands at 5: it still reports its 20 items.
    list.SetItemCount(4);
    EXPECT_EQ(20, list.GetItemCount());
}

// Presses at x = 200 inside the window, drags to the given points one update apart and lets go.
struct DragCase
{
    // Pointer x after each update of 0.05 s. Repeated values at the end are updates in which the
    // pointer rests, so the drag has lost its speed by the time of the release.
    std::vector<int> path;
    int expectedIndex;
};

// WithParamInterface adds GetParam to a fixture that is also used by plain TEST_F tests, so both
// kinds share one SetUp.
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
        // Both the input system and the list learn each point before the update, which is what
        // gives the list a distance and a time to measure the drag's speed by.
        Core::GetInputSystem().SetMousePos(x, 100);
        list.MouseMove(IPoint(x, 100));
        list.Update(0.05f, FPoint());
    }
    LeftButton(false);
    list.MouseUp(IPoint(GetParam().path.back(), 100));
    EXPECT_EQ(GetParam().expectedIndex, list.GetCurrentIndex());
}

// Items are 50 pixels apart and each drag starts at item 2. The flick ends 57 pixels from the
// press, or 1.14 items, so item 3 is the nearest and the extra step makes it 4. The second path
// goes further, 61 pixels or 1.22 items, but ends at rest and stays at 3.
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
        // Only IsMouseOver does real work in this stub: the strip needs it to find which slot a
        // press hits. The other overrides satisfy the interface and leave input unhandled.
        void Draw() override {}
        void Update(float) override {}
        void AcceptMessage(const Message&) override {}
        bool MouseDown(const IPoint&) override { return false; }
        void MouseUp(const IPoint&) override {}
        void MouseMove(const IPoint&) override {}
        bool IsMouseOver(const IPoint& point) override
        {
            // The right and bottom edges are excluded, so an item at x = 190 is hit from 190 to
            // 229. The 20 pixels between two items of the 60-pixel pitch belong to neither.
            return point.x >= corner.x && point.x < corner.x + 40 && point.y >= corner.y && point.y < corner.y + 40;
        }
        int GetHoverState(const IPoint&) override { return 0; }
        void KeyPress(int) override {}
        bool IsFinished() override { return false; }
        IPoint corner;
    };

    // Five places of 60 from x = 100; with a slider, its 100-pixel track starts at (100, 300) and
    // its thumb sits centred at (110 + 100 v, 310).
    std::unique_ptr<SmoothInsertableList> Strip(int items, bool slider = false)
    {
        // The five places of 60 pixels fill the 300-pixel window exactly. A strip with fewer items
        // is therefore centred, and one with more can scroll by the surplus: eight items allow
        // three steps.
        std::vector<VisualObjectPtr> objects;
        for (int i = 0; i < items; ++i)
            objects.emplace_back(new Item());
        const std::string sliderElement =
            slider ? "<Slider name='stripSlider' x='100' y='300' bottomTextureId='track' leftShift='10' "
                     "rightShift='10' value='0' easeA='0.3' easeB='0.3' easeDuration='0.5' "
                     "assuredDuration='false' buttonTextureIdBase='thumb' buttonShiftY='0'/>"
                   : "";
        return std::unique_ptr<SmoothInsertableList>(new SmoothInsertableList(
            FPoint(),
            Parse("<strip name='strip' activeStatesNumber='5' easeA='0.3' easeB='0.3' easeDuration='0.3'>"
                  "<firstScrollingObjectPos x='100' y='100'/><shift x='60' y='0'/>"
                  "<clippingRect x='100' y='80' width='300' height='80'/>"
                  "<scrollingLeftRect x='60' y='80' width='30' height='80'/>"
                  "<scrollingRightRect x='410' y='80' width='30' height='80'/>"
                  "<scrollLeftButton x='70' y='200' textureIdBase='arrow'/>"
                  "<scrollRightButton x='430' y='200' textureIdBase='arrow'/>" +
                  sliderElement + "</strip>"),
            objects));
    }

    static void Settle(SmoothInsertableList& strip)
    {
        // Forty updates of 0.05 s make 2 s, well past the 0.3 s and 0.5 s eases used here. Passing
        // the strip's own position back keeps it where it was.
        for (int i = 0; i < 40; ++i)
            strip.Update(0.05f, strip.GetListPosition());
    }

    void PlaceItems(SmoothInsertableList& strip)
    {
        // Copies the slots' present positions into the items' hit boxes. It is a snapshot: once
        // the strip scrolls or recentres, the boxes are stale until this runs again. The cast
        // relies on the strip holding nothing but this fixture's Item objects.
        for (size_t i = 0; i < strip.GetSlots().size(); ++i)
            for (const auto& item : strip.GetSlots()[i].items)
                static_cast<Item*>(item.get())->corner =
                    IPoint(static_cast<int>(strip.GetSlotPosition(static_cast<int>(i)).x), 100);
    }
};

// Two slots leave three of the five places free, so the offset is 3 * 60 / 2 = 90; a third slot
// makes it 2 * 60 / 2 = 60. Here the new offset is in place before an update has run, and the next
// update leaves it alone.
TEST_F(InsertableListTest, FewSlotsAreCentredAndTheCentringGlidesWhenTheCountChanges)
{
    auto strip = Strip(2);
    EXPECT_FLOAT_EQ(90.0f, strip->GetCenteringOffset().x);
    strip->AddSlot(VisualObjectPtr(new Item()), true);
    EXPECT_FLOAT_EQ(60.0f, strip->GetCenteringOffset().x);
    strip->Update(0.1f, FPoint());
    EXPECT_FLOAT_EQ(60.0f, strip->GetCenteringOffset().x);
}

// With the offset of 90 the two slots start at x = 190 and 250, so the press at 200 takes the
// first item. Pointer 290 falls in the second slot's span and moves the gap to 1; pointer 150,
// left of both slots, is held at gap 0.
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

    // The item goes back in before insert mode ends, which leaves two slots again and the same
    // object in front. The number given to SetInsertMode is what GetGap reports afterwards.
    strip->InsertItem(IPoint(150, 110), taken);
    strip->SetInsertMode(false, -5);
    ASSERT_EQ(2u, strip->GetSlots().size());
    EXPECT_EQ(first, strip->GetSlots()[0].items.front().get());
    EXPECT_EQ(-5, strip->GetGap());
}

// A positive argument scrolls back and a negative one goes forward by one 60-pixel pitch. The
// targets change at once, so no update is needed between the calls; the current positions would
// follow later.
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

TEST_F(InsertableListTest, ASlotsScreenPositionCountsTheListsPosition)
{
    auto strip = Strip(8);
    strip->Update(0.0f, FPoint(30.0f, 40.0f));
    EXPECT_FLOAT_EQ(130.0f, strip->GetSlotPosition(0).x);
    EXPECT_FLOAT_EQ(140.0f, strip->GetSlotPosition(0).y);
    auto centred = Strip(2);
    centred->Update(0.0f, FPoint(30.0f, 40.0f));
    // Three parts add up: the first place at 100, the centring of 90 for two slots, and the list's
    // own x of 30 passed to Update.
    EXPECT_FLOAT_EQ(100.0f + 90.0f + 30.0f, centred->GetSlotPosition(0).x);
}

// Letting the slider's thumb go between two steps snaps the strip to the nearest whole step.
TEST_F(InsertableListTest, ReleasingTheSliderSnapsTheSlotsToTheNearestStep)
{
    struct Case
    {
        int dragged; // pixels right along the 100-pixel track
        int steps;   // whole steps the strip ends forward (three steps span the track)
    };
    for (const Case& c : {Case{0, 0}, Case{10, 0}, Case{20, 1}, Case{45, 1}, Case{55, 2}, Case{100, 3}})
    {
        SCOPED_TRACE(c.dragged);
        auto strip = Strip(8, true);
        Settle(*strip);
        // The thumb's centre at slider value 0.
        const IPoint thumb(110, 310);
        // UpdateInsertion serves as the strip's mouse move: it brings the slider the pointer
        // before the press, and again during the drag.
        strip->UpdateInsertion(thumb);
        LeftButton(true);
        VisualObjectPtr none;
        ASSERT_TRUE(strip->MouseDown(thumb, none));
        EXPECT_FALSE(none);
        strip->UpdateInsertion(IPoint(thumb.x + c.dragged, thumb.y));
        strip->Update(0.0f, FPoint());
        // Eight slots on five places leave three steps, or 180 pixels, spread over a track of 100,
        // so the strip moves 1.8 pixels for each pixel of the thumb. A drag of 45 shifts it by 81
        // pixels, which is 1.35 steps and snaps to 1; a drag of 55 gives 1.65 and snaps to 2.
        EXPECT_NEAR(-1.8f * c.dragged, strip->GetScrollShift().x, 0.01f) << "the strip follows the thumb";
        LeftButton(false);
        // InsertItem is also the strip's mouse release. The empty pointer means that no item is
        // dropped, only the thumb let go.
        strip->InsertItem(IPoint(thumb.x + c.dragged, thumb.y), VisualObjectPtr());
        strip->Update(0.0f, FPoint());
        EXPECT_FLOAT_EQ(0.0f, strip->GetScrollShift().x);
        // On release the shift moves into the slots' targets, and the shift itself returns to
        // zero. The current positions reach those targets only after the glide that Settle runs
        // through.
        EXPECT_FLOAT_EQ(100.0f - 60.0f * c.steps, strip->GetSlots()[0].target.x);
        Settle(*strip);
        EXPECT_FLOAT_EQ(100.0f - 60.0f * c.steps, strip->GetSlots()[0].current.x);
    }
}

TEST_F(InsertableListTest, AHeldScrollButtonStepsAtOnceThenAfterAPauseThenEveryTenthOfASecond)
{
    auto strip = Strip(12);
    const IPoint right(430, 200);
    Core::GetInputSystem().SetMousePos(right.x, right.y);
    strip->Update(0.0f, FPoint());
    strip->UpdateInsertion(right);
    strip->Update(0.01f, FPoint());
    LeftButton(true);
    VisualObjectPtr none;
    ASSERT_TRUE(strip->MouseDown(right, none));
    for (const Message& m : TakeQueued())
        strip->AcceptMessage(m);
    EXPECT_FLOAT_EQ(40.0f, strip->GetSlots()[0].target.x) << "one step on the press";
    std::vector<int> steps;
    float last = strip->GetSlots()[0].target.x;
    // Steps are expected near frames 20, 30 and 40, so 45 frames hold just the three that the test
    // asks for. This strip waits 0.2 s before repeating, where the scrollable list above waits 0.4
    // s.
    for (int frame = 1; frame <= 45; ++frame)
    {
        strip->Update(0.01f, FPoint());
        if (strip->GetSlots()[0].target.x != last)
        {
            steps.push_back(frame);
            last = strip->GetSlots()[0].target.x;
        }
    }
    ASSERT_GE(steps.size(), 3u);
    EXPECT_NEAR(20, steps[0], 1);
    for (size_t i = 1; i < steps.size(); ++i)
        EXPECT_NEAR(10, steps[i] - steps[i - 1], 1);
}

// Dragging in the right edge scrolls the strip on; the gap follows the pointer in the very update
// whose step starts the glide.
TEST_F(InsertableListTest, TheGapFollowsThePointerInTheUpdateThatScrolls)
{
    auto strip = Strip(12);
    PlaceItems(*strip);
    VisualObjectPtr taken;
    // Twelve slots are not centred, so the third starts at 220 and its item covers 230.
    ASSERT_TRUE(strip->MouseDown(IPoint(230, 110), taken));
    ASSERT_EQ(2, strip->GetGap());
    const IPoint edge(420, 110);
    Core::GetInputSystem().SetMousePos(edge.x, edge.y);
    strip->UpdateInsertion(edge);
    // The button is still up here, and the baseline for gap and target is read after this, so only
    // what happens during the hold is measured.
    Settle(*strip);
    const int gap = strip->GetGap();
    const float first = strip->GetSlots()[0].target.x;
    LeftButton(true);
    strip->Update(0.1f, FPoint());
    ASSERT_FLOAT_EQ(first, strip->GetSlots()[0].target.x) << "the repeat waits 0.2 s";
    // The two updates sum to 0.21 s, just past the wait of 0.2 s, so the step falls inside this
    // one. The slots move one place left under a pointer that stands still, hence a gap one
    // higher.
    strip->Update(0.11f, FPoint());
    ASSERT_FLOAT_EQ(first - 60.0f, strip->GetSlots()[0].target.x);
    EXPECT_EQ(gap + 1, strip->GetGap());
}

// The centring glides over the ease duration when the count changes during updates, and the gap
// that closes when a drag ends leaves no free room on the left.
TEST_F(InsertableListTest, TheCentringGlidesToItsNewPlaceAndAClosedGapLeavesNoRoomOnTheLeft)
{
    auto strip = Strip(2);
    PlaceItems(*strip);
    VisualObjectPtr taken;
    // The second slot starts at 100 + 90 + 60 = 250, and the left edge counts as a hit.
    ASSERT_TRUE(strip->MouseDown(IPoint(250, 110), taken));
    ASSERT_EQ(1, strip->GetGap());
    // Ending insert mode without InsertItem removes the emptied slot, and the taken item stays
    // with the caller.
    strip->SetInsertMode(false, -5);
    ASSERT_EQ(1u, strip->GetSlots().size());
    // One slot of five places: centred by two shifts, reached over the 0.3 s glide.
    strip->Update(0.15f, FPoint());
    EXPECT_GT(strip->GetCenteringOffset().x, 90.0f);
    EXPECT_LT(strip->GetCenteringOffset().x, 120.0f);
    Settle(*strip);
    EXPECT_FLOAT_EQ(120.0f, strip->GetCenteringOffset().x);
    EXPECT_FLOAT_EQ(100.0f, strip->GetSlots()[0].current.x);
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
    // Two digits give three letters, the first of them carrying the coin.
    MoneyIncreasing gain(FPoint(100.0f, 100.0f), "25", 20.0f, 0.0f, 1.0f, false, 1.0f);
    ASSERT_EQ(3u, gain.GetLetters().size());
    EXPECT_NE(nullptr, gain.GetLetters()[0]->coin);

    // The text has 7 + 1 + 6 = 14 characters with its spaces and line break, matching the 14
    // letters. The column count starts again at -1 for the second row, and the single $ goes with
    // the single coin.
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
    // The limit of 10 s ends the loop even if the effect never finishes. The expected end is 1.7 /
    // 0.65, about 2.615 s, and the upper bound allows two further steps of 0.01 s.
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
    // A rise of 0.0005 is too small to be reported as increasing. The updates that follow add up
    // to 0.31 s, after which the bar is at rest.
    bar.SetValue(0.5005f, false);
    EXPECT_FALSE(bar.IsIncreasing());
    for (int i = 0; i < 31; ++i)
        bar.Update(0.01f, false);
    EXPECT_FALSE(bar.IsChanging());
    bar.SetValue(1.0f, false);
    EXPECT_TRUE(bar.IsIncreasing());
    // Update returns true while the bar is still moving, so the loop ends by itself at the target.
    while (bar.Update(0.01f, false))
    {
    }
    EXPECT_FLOAT_EQ(1.0f, bar.GetValue());
    // A point halfway along the 100-pixel bar reads as 0.5. A point beyond its end gives -1, which
    // cannot be mistaken for a value between 0 and 1.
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
    // The element has no name attribute, so the name comes from its tag.
    EXPECT_EQ("soundSlider", slider.GetName());
    slider.Draw(0.0f, 0.0f);
    EXPECT_TRUE(slider.MouseDown(IPoint(75, 5)));
    // A press on the bar is read over the full 100 pixels: 75 / 100 = 0.75. Dragging the thumb
    // uses the 80-pixel track instead, where x = 75 would give 0.8125.
    EXPECT_FLOAT_EQ(0.75f, slider.GetValue());
    EXPECT_FALSE(slider.MouseDown(IPoint(300, 5)));
    slider.SetValue(2.0f);
    EXPECT_FLOAT_EQ(1.0f, slider.GetValue());
    EXPECT_EQ(1, slider.GetHoverState(IPoint(50, 5)));
}
// Dragged past either end of its track, the thumb stops at that end and the value at 0 or 1.
TEST_F(MoneyTest, HandSliderDraggedPastEitherEndStopsAtThatEnd)
{
    AddTexture("bottom", 100, 10);
    AddTexture("progress", 100, 10);
    for (const char* face : {"knobUp", "knobOver", "knobDown"})
        AddTexture(face, 10, 10);
    struct Case
    {
        int mouseX;
        float value;
        float thumbX; // the track runs from 10 to 90
    };
    // Value and position are tied by x = 10 + 80 * value, so x = 30 gives (30 - 10) / 80 = 0.25.
    // The other two cases lie far outside the track and are held at 10 and 90.
    for (const Case& c : {Case{-100, 0.0f, 10.0f}, Case{500, 1.0f, 90.0f}, Case{30, 0.25f, 30.0f}})
    {
        SCOPED_TRACE(c.mouseX);
        HandSlider slider(Parse("<soundSlider><progressBar><bottom textureId='bottom'/>"
                                "<progress textureId='progress' w1='10' w2='80' w3='10'/></progressBar>"
                                "<slider textureBase='knob' x='0' y='0'/></soundSlider>"),
                          0.5f);
        slider.Draw(0.0f, 0.0f);
        // Value 0.5 puts the thumb at 10 + 80 * 0.5 = 50.
        const IPoint thumb(50, 0);
        Core::GetInputSystem().SetMousePos(thumb.x, thumb.y);
        slider.MouseMove(thumb);
        LeftButton(true);
        ASSERT_TRUE(slider.MouseDown(thumb));
        Core::GetInputSystem().SetMousePos(c.mouseX, thumb.y);
        slider.MouseMove(IPoint(c.mouseX, thumb.y));
        slider.Update(0.01f);
        EXPECT_FLOAT_EQ(c.value, slider.GetValue());
        EXPECT_FLOAT_EQ(c.thumbX, slider.GetThumbPoint().x);
        LeftButton(false);
        slider.MouseUp(IPoint(c.mouseX, thumb.y));
        slider.Update(0.01f);
        EXPECT_FLOAT_EQ(c.value, slider.GetValue()) << "kept after the release";
    }
}
} // namespace
