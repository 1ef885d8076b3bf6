#include "ISpySceneTestKit.h"
#include "game/widgets/MoneyIncreasing.h"
#include "game/widgets/WidgetSupport.h"
#include "gui/EffectHolder.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLabels.h"

#include <sstream>

namespace ISpySceneTest
{
namespace
{
std::string Join(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : " ") + part;
    return text;
}

std::string JoinInts(const std::vector<int>& parts)
{
    std::string text;
    for (int part : parts)
        text += (text.empty() ? "" : " ") + std::to_string(part);
    return text;
}

// A script of presses: "a" presses item a, "-" presses empty water, "w2.0" waits 2 s.
struct PressCase
{
    const char* name;
    int mode;
    bool fineHelperDisabled;
    const char* script;
    const char* samples;
    const char* messages;
    const char* money;
    int foundCount;
    bool blocked;
};

class PressTableTest : public SceneTest
{
  protected:
    void Run(const PressCase& c)
    {
        field->mode = c.mode;
        field->parameters.setFloat("SpeedRate", 25.0f);
        if (c.fineHelperDisabled)
            ISpyPlay::SetHelperDisabled(5, true);
        AddItem("a", 100, 300);
        AddItem("b", 300, 300);
        AddItem("c", 500, 300);
        AddItem("g1", 700, 300, "pair");
        AddItem("g2", 800, 300, "pair");
        AddItem("s", 600, 600, "shells");
        if (c.mode == 3)
            field->toFindCount = 3 * field->CountThings(field->panel);
        std::istringstream words(c.script);
        std::string word;
        while (words >> word)
        {
            if (word[0] == 'w')
            {
                Wait(std::stof(word.substr(1)));
                continue;
            }
            IPoint at(950, 700);
            for (const ISpyItemPtr& item : field->toFind)
                if (item->id == word)
                    at = GameWidgets::RoundPoint(item->displayObject->GetPosition());
            field->OnMouseDown(at);
        }
    }
};

const PressCase PRESS_CASES[] = {
    {"six misses from a closed window block at the sixth", 0, false, "- - - - - -",
     "ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_block_mouse",
     "MissClicking", "", 0, true},
    {"the first block of a game costs nothing, later ones the fine", 0, true, "- - - - - -",
     "ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_block_mouse",
     "MissClicking", "-5", 0, true},
    {"after a find five misses block", 0, false, "a - - - - -",
     "ispy_item_click ispy_item_up_bubble ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click "
     "ispy_block_mouse",
     "MissClicking", "10", 1, true},
    {"misses outside the 3.5 s window never block", 0, false, "- - - - w3.8 - - - -",
     "ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click "
     "ispy_wrong_click ispy_wrong_click",
     "", "", 0, false},
    {"a blocked mouse finds nothing until the block ends", 0, false, "- - - - - - a w5.1 a",
     "ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_block_mouse "
     "ispy_unblock_mouse ispy_item_click ispy_item_up_bubble",
     "MissClicking ShowCursor", "10", 1, false},
    {"gold rush: only the first miss of a window is heard, never a block", 2, true, "- - - - - - - -",
     "ispy_wrong_click", "", "", 0, false},
    {"two finds 2.0 s apart pay the speed bonus", 0, false, "a w2.0 b",
     "ispy_item_click ispy_item_up_bubble ispy_item_click ispy_item_up_bubble", "", "10 10 25", 2, false},
    {"two finds 2.3 s apart pay only the items", 0, false, "a w2.3 b",
     "ispy_item_click ispy_item_up_bubble ispy_item_click ispy_item_up_bubble", "", "10 10", 2, false},
    {"gold rush never pays a speed bonus", 2, false, "a w0.5 b",
     "ispy_item_click ispy_item_up_bubble ispy_item_click ispy_item_up_bubble", "", "10 10", 2, false},
    {"a shell pays nothing and does not count", 0, false, "s", "ispy_shell_click", "", "", 0, false},
    {"a group counts once all its items are found", 0, false, "g1 w3 g2",
     "ispy_item_click ispy_item_up_bubble ispy_item_click ispy_item_up_bubble", "", "10 10", 1, false},
    {"the last find ends the level once", 0, false, "a w3 b w3 c w3 g1 w3 g2 w3 a",
     "ispy_item_click ispy_item_up_bubble ispy_item_click ispy_item_up_bubble ispy_item_click ispy_item_up_bubble "
     "ispy_item_click ispy_item_up_bubble ispy_item_click ispy_item_up_bubble ispy_wrong_click",
     "EndLevel", "10 10 10 10 10", 4, false},
    {"diver: a find counts three and pauses the diver", 3, false, "a", "ispy_item_click ispy_item_up_bubble",
     "PauseTimer", "10", 3, false},
    {"diver pause: five presses on items block and always cost the fine", 3, false, "a b b b b b",
     "ispy_item_click ispy_item_up_bubble ispy_wrong_click ispy_wrong_click ispy_wrong_click ispy_wrong_click "
     "ispy_block_mouse",
     "PauseTimer MissClicking", "10 -5", 3, true},
    {"silhouette mode tests the items", 4, false, "a", "ispy_item_click ispy_item_up_bubble", "", "10", 1, false},
};

TEST_F(PressTableTest, ModesAndPressesGiveTheirSamplesMessagesAndCounters)
{
    for (const PressCase& c : PRESS_CASES)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        outlet.Clear();
        Run(c);
        EXPECT_EQ(c.samples, Join(outlet.samples));
        std::vector<std::string> messages;
        for (const std::string& m : outlet.messages)
            if (m != "ResetTimer")
                messages.push_back(m);
        EXPECT_EQ(c.messages, Join(messages));
        EXPECT_EQ(c.money, JoinInts(outlet.money));
        EXPECT_EQ(c.foundCount, field->foundCount);
        EXPECT_EQ(c.blocked, field->mouseBlocked);
    }
}

// A diver find counts 3: a total that is no multiple of 3 was stepped over and the level never
// ended.
TEST_F(SceneTest, DiverLevelEndsWhenItsFindsStepOverTheTotal)
{
    field->mode = 3;
    AddItem("a", 100, 300);
    AddItem("b", 300, 300);
    AddItem("c", 500, 300);
    field->toFindCount = 4;
    field->OnItemFound(field->panel[0], false);
    ISpyScene::diverPause = false;
    field->OnItemFound(field->panel[1], false);
    field->OnItemFound(field->panel[2], false);
    EXPECT_EQ(9, field->foundCount);
    EXPECT_EQ(1, std::count(outlet.messages.begin(), outlet.messages.end(), "EndLevel"));
}

// The found item's bubbles end by themselves; the item's update used their pointer after the
// observer had freed them.
TEST_F(SceneTest, FoundItemOutlivesItsBubbles)
{
    ISpyItemPtr item = AddItem("a", 100, 300);
    AddItem("b", 300, 300);
    field->OnItemFound(item, false);
    ASSERT_TRUE(item->sparkleEffect);
    for (int i = 0; i < 3; ++i)
    {
        item->effects.Draw();
        Core::GetEffectObserver().Update(0.1f);
    }
    field->Update(0.1f);
    EXPECT_FALSE(item->sparkleEffect);
}

TEST_F(SceneTest, PressesOutsideTheSceneAreaAreNoGameClicks)
{
    AddItem("edge", 1, 300);
    for (int x : {1, 1022})
    {
        EXPECT_FALSE(field->OnMouseDown(IPoint(x, 300)));
        EXPECT_TRUE(outlet.samples.empty());
    }
    EXPECT_TRUE(field->OnMouseDown(IPoint(2, 300)));
    EXPECT_EQ(0, field->panel.front()->state);
}

TEST_F(SceneTest, CoveredItemsAndShowingTutorialStepsSwallowPresses)
{
    // b stands above a in the scene and covers it: the press finds b; once found, b is still
    // drawn and still covers a, so the next press there is a miss.
    ISpyItemPtr a = AddItem("a", 300, 300);
    ISpyItemPtr b = AddItem("b", 310, 300);
    EXPECT_TRUE(field->OnMouseDown(IPoint(305, 300)));
    EXPECT_EQ(0, b->state);
    EXPECT_EQ(3, a->state);
    outlet.Clear();
    EXPECT_FALSE(field->OnMouseDown(IPoint(305, 300)));
    EXPECT_EQ(3, a->state);
    EXPECT_EQ("ispy_wrong_click", Join(outlet.samples));
    // A showing step of the tutorial takes the press before anything is tested.
    outlet.Clear();
    outlet.steps = {4};
    EXPECT_FALSE(field->OnMouseDown(IPoint(290, 300)));
    EXPECT_TRUE(outlet.samples.empty());
    // Level 2: every game press asks the tutorial about its shell first.
    outlet.steps = {7};
    outlet.tutorialActive = true;
    info->setLocalInt("AbsoluteLevelNumber", 2);
    EXPECT_TRUE(field->OnMouseDown(IPoint(290, 300)));
    EXPECT_EQ("ISpyTutorial:CheckShell", Join(outlet.queued));
    EXPECT_EQ(3, a->state);
}

TEST_F(SceneTest, FineTextAndOldMissEffectsLeaveInTurn)
{
    outlet.texts["ISpyFine"] = "Strafe";
    field->ChargeMissClickFine(IPoint(1000, 5));
    ASSERT_EQ(1u, field->moneyTexts.size());
    EXPECT_EQ("-5", JoinInts(outlet.money));
    // The text leaves the list once it has finished.
    Wait(10.0f);
    EXPECT_TRUE(field->moneyTexts.empty());
    // Miss-click effects: three old ones leave one per frame.
    for (int i = 0; i < 3; ++i)
        field->missClicks.push_back(boost::make_shared<ISpyMissClick>(10.0f, 10.0f));
    field->Update(4.0f);
    EXPECT_EQ(2u, field->missClicks.size());
    field->Update(0.01f);
    EXPECT_EQ(1u, field->missClicks.size());
}

// The fine's text stands 30 px right of the press, kept inside x 40..940 and y 20..690: the
// player's own "ISpyFine" text, or "f i n e", over "- $ 5 " with the coin for the "$".
TEST_F(SceneTest, TheFinesTextStandsBesideThePressInsideTheScreen)
{
    struct Case
    {
        IPoint press;
        const char* fineText; // nullptr: no "ISpyFine" text
        FPoint at;
        std::string text;
    };
    const Case cases[] = {{IPoint(100, 300), nullptr, FPoint(130, 300), "f i n e\n- $ 5 "},
                          {IPoint(1000, 5), "Strafe", FPoint(940, 20), "Strafe\n- $ 5 "},
                          {IPoint(-50, 900), nullptr, FPoint(40, 690), "f i n e\n- $ 5 "},
                          {IPoint(910, 690), "Multa!", FPoint(940, 690), "Multa!\n- $ 5 "},
                          {IPoint(5, 20), nullptr, FPoint(40, 20), "f i n e\n- $ 5 "}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.press.x) + ", " + std::to_string(c.press.y));
        outlet.texts.erase("ISpyFine");
        if (c.fineText)
            outlet.texts["ISpyFine"] = c.fineText;
        outlet.Clear();
        field->moneyTexts.clear();
        field->ChargeMissClickFine(c.press);
        EXPECT_EQ("-5", JoinInts(outlet.money));
        ASSERT_EQ(1u, field->moneyTexts.size());
        // The same text made at the expected place with the fine's parameters, letter by letter.
        const MoneyIncreasing expected(c.at, c.text, 20.0f, 0.0f, 1.05f, true, 0.65f);
        const auto& got = field->moneyTexts.front()->GetLetters();
        const auto& want = expected.GetLetters();
        ASSERT_EQ(want.size(), got.size());
        for (size_t i = 0; i < want.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(want[i]->column, got[i]->column);
            EXPECT_EQ(want[i]->coin == nullptr, got[i]->coin == nullptr);
            EXPECT_EQ(want[i]->label == nullptr, got[i]->label == nullptr);
            EXPECT_FLOAT_EQ(want[i]->speed, got[i]->speed);
            EXPECT_FLOAT_EQ(want[i]->t, got[i]->t);
            for (float t : {0.0f, 1.0f})
            {
                const FPoint a = want[i]->positionTrack.GetValue(t);
                const FPoint b = got[i]->positionTrack.GetValue(t);
                EXPECT_FLOAT_EQ(a.x, b.x);
                EXPECT_FLOAT_EQ(a.y, b.y);
            }
        }
        // Exactly one letter is the coin: the "$".
        size_t labels = 0;
        for (const auto& letter : got)
            labels += letter->label != nullptr;
        EXPECT_EQ(c.text.size() - 1, labels);
    }
}

TEST_F(SceneTest, ShellTutorialPointsAtItsShellAndWaitsForIt)
{
    ISpyItemPtr item = AddItem("a", 100, 300);
    ISpyItemPtr shell = AddItem("s", 700, 300, "shells");
    EXPECT_TRUE(field->ShowShellTutorial(true, ISpyItemPtr()));
    EXPECT_EQ(std::vector<int>{7}, outlet.shownSteps); // right half
    EXPECT_EQ(IPoint(120, 323), outlet.shownPoints["popup"]);
    EXPECT_EQ(IPoint(700, 300), outlet.shownPoints["TutorialShell"]);
    EXPECT_TRUE(ISpyPlay::IsHelperDisabled(13));
    EXPECT_EQ(1, shell->state);
    EXPECT_TRUE(field->tutorialTargetActive);
    // Another item is a wrong click that does not count; the shell ends the tutorial.
    outlet.Clear();
    EXPECT_FALSE(field->OnMouseDown(IPoint(100, 300)));
    EXPECT_EQ("ispy_wrong_click", Join(outlet.samples));
    EXPECT_EQ(0, field->missCount);
    EXPECT_EQ(3, item->state);
    // Helper 13 is now disabled: the tutorial never starts again.
    EXPECT_FALSE(field->ShowShellTutorial(true, ISpyItemPtr()));
}

// The tutorial's "TakeShell" (a click while its shell step shows) sends the held shell on to its
// slot and lets the other items be found again.
TEST_F(SceneTest, TakingTheTutorialShellSendsItOnAndFreesTheOtherItems)
{
    ISpyItemPtr item = AddItem("a", 100, 300);
    ISpyItemPtr shell = AddItem("s", 700, 300, "shells");
    ASSERT_TRUE(field->ShowShellTutorial(true, ISpyItemPtr()));
    ASSERT_EQ(1, shell->state);
    field->OnMessage(Message("ISpyField", std::string("TakeShell")));
    EXPECT_EQ(0, shell->state); // flying on
    EXPECT_FALSE(field->tutorialTargetActive);
    outlet.Clear();
    EXPECT_TRUE(field->OnMouseDown(IPoint(100, 300)));
    EXPECT_NE(3, item->state);
}

TEST_F(SceneTest, FirstShellClickAtLevelOneRetiresTheShellTutorialQuietly)
{
    info->setLocalInt("AbsoluteLevelNumber", 1);
    AddItem("s", 512, 300, "shells");
    EXPECT_FALSE(field->OnMouseDown(IPoint(512, 300)));
    EXPECT_TRUE(outlet.shownSteps.empty());
    EXPECT_TRUE(ISpyPlay::IsHelperDisabled(7)); // x = 512 is the left half
    EXPECT_TRUE(ISpyPlay::IsHelperDisabled(15));
    EXPECT_FALSE(ISpyPlay::IsHelperDisabled(13));
    EXPECT_EQ("ispy_shell_click", Join(outlet.samples));
}
} // namespace
} // namespace ISpySceneTest

namespace ISpySceneTest
{
namespace
{
// Silhouette mode tests only the ungrouped things the panel shows: walking the list from its end,
// those met while (things - shells) - k is still 10 or more are passed over.
TEST_F(SceneTest, SilhouettesTestOnlyTheThingsThePanelShows)
{
    field->mode = 4;
    std::vector<ISpyItemPtr> things;
    for (int i = 0; i < 12; ++i)
        things.push_back(AddItem("t" + std::to_string(i), 50 + 75 * i, 300));
    struct Case
    {
        int index;
        bool found;
    };
    // 12 things: the last three (k = 0, 1, 2) are passed over, the fourth from the end is tested.
    for (const Case& c : {Case{11, false}, Case{10, false}, Case{9, false}, Case{8, true}, Case{0, true}})
    {
        SCOPED_TRACE(c.index);
        field->missTime = 0.0f;
        field->OnMouseDown(IPoint(50 + 75 * c.index, 300));
        EXPECT_EQ(c.found, things[static_cast<size_t>(c.index)]->state != 3);
    }
}

} // namespace
} // namespace ISpySceneTest
