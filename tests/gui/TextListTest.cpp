/*
 * Exercises the scrolling text list together with its up and down buttons, loaded from a fixture
 * layer and driven by messages, mouse points and hand-made frames. A scroll message only starts a
 * step; the step then runs in the controller manager, which must first apply pending controllers
 * and then be updated. The list shows three rows, and the picked index is the first visible index
 * plus the current row. The glow of the picked item is tested separately at the end, by updating
 * its controller directly.
 */
#include "gui/TextList.h"

#include "Core/ControllerManager.h"
#include "gui/EngineWidgetRegistration.h"
#include "gui/Layer.h"
#include "gui/SmoothButton.h"
#include "support/TempDir.h"
#include "WidgetTestKit.h"

using WidgetTest::Lines;

namespace
{
// Holds plain pointers into the loaded layer; they are valid only between SetUp and the clearing
// of the layers in TearDown.
class TextListTest : public WidgetTest::WidgetFixture
{
  protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        RegisterEngineWidgets();
        // Set after the engine widgets are registered, so that this recorder is the sample player
        // in force during the tests.
        GUI::SetWidgetSamplePlayer([this](const std::string& sample) { samples.push_back(sample); });
        Core::GetGUIManager().ClearLayers();
        Core::GetGUIManager().LoadLayers(TestSupport::FixturePath("gui/widgets2/widgets.xml"));
        Layer* layer = Core::GetGUIManager().getLayer("Lists");
        ASSERT_NE(nullptr, layer);
        // The casts give null for a missing widget as well as for one of another type; the check
        // below stops the test in both cases.
        list = dynamic_cast<GUI::TextList*>(layer->getWidget("list"));
        up = dynamic_cast<GUI::SmoothButton*>(layer->getWidget("up"));
        down = dynamic_cast<GUI::SmoothButton*>(layer->getWidget("down"));
        ASSERT_TRUE(list && up && down);
    }
    void TearDown() override
    {
        // Lets a step still under way finish while the list exists, since its controller works on
        // the list that clearing the layers removes.
        RunScroll();
        Core::GetGUIManager().ClearLayers();
        WidgetFixture::TearDown();
    }
    // Frames of 0.1 s until the running scroll step has ended.
    void RunScroll()
    {
        Core::ControllerManager& controllers = Core::GetControllerManager();
        for (int i = 0; i < 10; ++i)
        {
            controllers.ApplyPending();
            controllers.Update(0.1f);
        }
    }
    std::string Buttons() const
    {
        return std::string(up->IsActive() ? "up" : "-") + "/" + (down->IsActive() ? "down" : "-");
    }
    std::string CurrentItem() { return list->QueryState(Message("CurrentItem")).getData(); }
    int CurrentIndex() { return list->QueryState(Message("CurrentIndex")).getIntegerParam(); }

    GUI::TextList* list = nullptr;
    GUI::SmoothButton* up = nullptr;
    GUI::SmoothButton* down = nullptr;
};
} // namespace

TEST_F(TextListTest, ScrollsOneStepAtATimeAndRefreshesItsButtons)
{
    EXPECT_EQ(5u, list->GetItems().size());
    list->AcceptMessage(Message("ScrollDown"));
    list->AcceptMessage(Message("ScrollDown"));
    EXPECT_TRUE(list->IsScrolling());
    Core::GetControllerManager().ApplyPending();
    // The offset is in pixels and a step covers one row pitch of 52, so the half-way value further
    // down is 26. At the end the offset returns to 0 and the first index grows by one instead.
    EXPECT_EQ(1, list->GetScrollOffset()) << "a step starts with at least one pixel";
    Core::GetControllerManager().Update(0.1f);
    Core::GetControllerManager().Update(0.1f);
    EXPECT_EQ(26, list->GetScrollOffset()) << "half way through the step";
    RunScroll();
    EXPECT_FALSE(list->IsScrolling());
    EXPECT_EQ(0, list->GetScrollOffset());
    EXPECT_EQ(1, list->GetFirst()) << "the second ScrollDown was ignored while the first ran";
    EXPECT_EQ("up/down", Buttons());

    list->AcceptMessage(Message("ScrollDown"));
    RunScroll();
    // With five items and three rows, 2 is the highest first index (2 + 3 = 5), so the down button
    // goes inactive and another ScrollDown starts nothing.
    EXPECT_EQ(2, list->GetFirst());
    EXPECT_EQ("up/-", Buttons());
    list->AcceptMessage(Message("ScrollDown"));
    EXPECT_FALSE(list->IsScrolling()) << "no room left";

    EXPECT_EQ("a", CurrentItem()) << "scrolling keeps the picked item";
    list->AcceptMessage(Message("ScrollUp"));
    Core::GetControllerManager().ApplyPending();
    Core::GetControllerManager().Update(0.1f);
    Core::GetControllerManager().Update(0.1f);
    EXPECT_EQ(-26, list->GetScrollOffset()) << "negative while scrolling up";
    RunScroll();
    EXPECT_EQ(1, list->GetFirst());
    EXPECT_EQ("a", CurrentItem());
    EXPECT_EQ("up/down", Buttons());
}

TEST_F(TextListTest, SetSelectsAndShowsTheItemInTheTopRow)
{
    list->AcceptMessage(Message("Clear"));
    for (int i = 0; i < 10; ++i)
        list->AcceptMessage(Message("Add", "item" + std::to_string(i)));
    list->AcceptMessage(Message("Set", "item4"));
    // The list scrolls at once, without a running step, until item4 is in row 2, the last of the
    // three: 2 + 2 = 4. For item1 the same rule would need a first index of -1, so it stops at 0
    // and the item sits in row 1. An unknown name leaves the pick alone.
    EXPECT_EQ(2, list->GetFirst());
    EXPECT_EQ(2, list->GetCurrent());
    EXPECT_EQ("item4", CurrentItem());
    EXPECT_EQ(4, CurrentIndex());
    EXPECT_EQ("up/down", Buttons());
    ASSERT_NE(nullptr, ActiveTextListItemController::Get()) << "the first Set makes the glow";

    list->AcceptMessage(Message("Set", "item1"));
    EXPECT_EQ(0, list->GetFirst());
    EXPECT_EQ(1, list->GetCurrent());
    EXPECT_EQ("-/down", Buttons());
    list->AcceptMessage(Message("Set", "absent"));
    EXPECT_EQ(1, CurrentIndex());
}

TEST_F(TextListTest, DeleteClearAndEmptyList)
{
    list->AcceptMessage(Message("Set", "e"));
    EXPECT_EQ("e", CurrentItem());
    list->AcceptMessage(Message("Delete", "e"));
    EXPECT_EQ("d", CurrentItem()) << "deleting the picked last item picks the new last";
    list->AcceptMessage(Message("Delete", "zzz"));
    EXPECT_EQ(4u, list->GetItems().size());
    // The pick was "d", but a deletion moves it to the deleted position: index 0 now holds "b". It
    // does not stay with the item picked before.
    list->AcceptMessage(Message("DeleteFromIndex", 0));
    EXPECT_EQ((std::vector<std::string>{"b", "c", "d"}), list->GetItems());
    EXPECT_EQ("b", CurrentItem()) << "the item that followed";
    list->AcceptMessage(Message("DeleteFromIndex", 99));
    EXPECT_EQ(3u, list->GetItems().size()) << "an index out of range changes nothing";
    list->AcceptMessage(Message("UpdateCurrentItem", "B"));
    EXPECT_EQ("B", list->GetItems()[0]);

    for (int i = 0; i < 3; ++i)
        list->AcceptMessage(Message("Add", "x"));
    // Adding and clearing leave the buttons as they were, so their state is only meaningful after
    // this message. Six items against three rows leave room to scroll down.
    list->AcceptMessage(Message("UpdateButtons"));
    EXPECT_EQ("-/down", Buttons());
    list->AcceptMessage(Message("Clear"));
    EXPECT_EQ("-/down", Buttons()) << "Clear does not refresh the buttons";
    list->AcceptMessage(Message("UpdateButtons"));
    EXPECT_EQ("-/-", Buttons());

    EXPECT_EQ(-1, CurrentIndex());
    EXPECT_EQ("", CurrentItem());
    // The point lies inside the rectangle of row 1 (y 248 to 299), but with no items there is
    // nothing to pick or report.
    EXPECT_FALSE(list->MouseDown(IPoint(200, 290)));
    list->MouseDoubleClick(IPoint(200, 290));
    EXPECT_TRUE(TakeMessages().empty());
}

TEST_F(TextListTest, PressPicksARowAndDoubleClickReportsIt)
{
    // Rows from (200, 300) downwards: row i spans y 300 - 52 i .. + 50, x 150 .. 250.
    EXPECT_EQ(IRect(150, 248, 100, 51), list->GetRowRect(1));
    EXPECT_TRUE(list->MouseDown(IPoint(160, 250)));
    EXPECT_EQ(1, list->GetCurrent());
    EXPECT_EQ("b", CurrentItem());
    EXPECT_FALSE(list->MouseDown(IPoint(260, 250))) << "beside the rows";
    // y 200 falls in row 2, which spans 196 to 247, so the double click picks "c" before it
    // reports.
    list->MouseDoubleClick(IPoint(200, 200));
    EXPECT_EQ((Lines{"list DoubleClick"}), TakeMessages());
    EXPECT_EQ("c", CurrentItem());

    list->AcceptMessage(Message("Clear"));
    list->AcceptMessage(Message("Add", "only"));
    list->MouseDoubleClick(IPoint(200, 250));
    EXPECT_TRUE(TakeMessages().empty()) << "a row beyond the last item sends nothing";
}

TEST_F(TextListTest, DrawsOneMoreRowWhileScrolling)
{
    list->Draw();
    const size_t still = device.Draws().size();
    // Guards the comparison below: a list that drew nothing at rest would make it pass too easily.
    EXPECT_LT(0u, still);
    device.ClearRecord();
    list->AcceptMessage(Message("ScrollDown"));
    Core::GetControllerManager().ApplyPending();
    Core::GetControllerManager().Update(0.1f);
    list->Draw();
    EXPECT_LT(still, device.Draws().size());
}

TEST(ActiveTextListItemControllerTest, GlowRisesAndFalls)
{
    ActiveTextListItemController glow;
    EXPECT_FALSE(glow.IsFinished());
    // The glow runs at 1.4 half cycles a second, so 0.5 / 1.4 s is half a rise. The next update
    // ends just past the peak, at about 1.0014 half cycles, and the last one brings it to about
    // 2.0004, the foot of the fall.
    glow.Update(0.5f / 1.4f);
    EXPECT_TRUE(glow.IsRising());
    EXPECT_NEAR(127, glow.GetValue(), 2);
    glow.Update(0.5f / 1.4f + 0.001f);
    EXPECT_FALSE(glow.IsRising());
    EXPECT_GE(glow.GetValue(), 254);
    glow.Update(0.999f / 1.4f);
    EXPECT_LE(glow.GetValue(), 1);
}

// Halfway through a rise the glow is 0 + 127.5 cut to 127; halfway through a fall 255 - 127.5
// with the step cut toward zero, 128: the two halves are not mirror images.
TEST(ActiveTextListItemControllerTest, GlowHalfwayCutsTheStepTowardZero)
{
    ActiveTextListItemController rising;
    rising.Update(0.5f / 1.4f);
    ASSERT_TRUE(rising.IsRising());
    EXPECT_EQ(127, rising.GetValue());
    ActiveTextListItemController falling;
    // A single update covers the whole rise and half of the fall, so the turn at the peak has to
    // carry the time left over.
    falling.Update(1.5f / 1.4f);
    ASSERT_FALSE(falling.IsRising());
    EXPECT_EQ(128, falling.GetValue());
}
