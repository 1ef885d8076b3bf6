/*
 * Drives a field by hand through the test kit: timers and lists are written straight into it, time
 * is advanced with Update or Wait, and the outcome is read from counters, panel lists and the
 * samples and messages kept by the outlet. The hint effects, stripes, name labels, diver bubbles
 * and diver pause belong to ISpyScene itself, so the tests compare effect counts before and after
 * a step. Draws that use random numbers are seeded first or checked by rules that hold for any
 * draw.
 */
#include "ISpySceneTestKit.h"
#include "ispy/ISpyHints.h"
#include "ispy/ISpyLabels.h"
#include "platform/Random.h"

namespace ISpySceneTest
{
namespace
{
size_t Count(const std::vector<std::string>& list, const std::string& name)
{
    return static_cast<size_t>(std::count(list.begin(), list.end(), name));
}

TEST_F(SceneTest, PlayTimeIsCountedInWholeSeconds)
{
    const int before = info->GetStat("TotalGameTime");
    // One update counts one second at most: 2.5 s adds 1 to the stat and leaves 1.5 s in the
    // accumulator. The later update of 0 s then takes the next whole second from that rest.
    field->Update(2.5f);
    EXPECT_EQ(before + 1, info->GetStat("TotalGameTime"));
    EXPECT_FLOAT_EQ(1.5f, ISpyScene::gameTimeAccumulator);
    field->Update(0.0f);
    EXPECT_EQ(before + 2, info->GetStat("TotalGameTime"));
}

TEST_F(SceneTest, TimedHintEveryFortySecondsOnlyWithTheOption)
{
    AddItem("a", 200, 200);
    AddItem("b", 400, 200);
    field->randomHintDelay = 40.0f;
    field->randomHintTimer = 40.0f;
    for (bool option : {false, true})
    {
        SCOPED_TRACE(option);
        info->setLocalBool("OptionsShowHints", option);
        ISpyScene::HintEffects().StopAll();
        const size_t before = ISpyScene::HintEffects().Count();
        // The two waits end 0.1 s on either side of the 40 s delay, at 39.9 s and 40.1 s, so the
        // sparkles must come from the timer running out and not from the option itself.
        Wait(39.9f);
        EXPECT_EQ(before, ISpyScene::HintEffects().Count());
        Wait(0.2f);
        // Three "TimedHint" and seven "TimedHint2" sparkles, or none without the option.
        EXPECT_EQ(before + (option ? 10u : 0u), ISpyScene::HintEffects().Count());
        EXPECT_GT(field->randomHintTimer, 39.0f) << "the timer restarts in either case";
        // A find restarts it.
        field->randomHintTimer = 5.0f;
        field->OnItemFound(field->panel.front(), false);
        EXPECT_FLOAT_EQ(40.0f, field->randomHintTimer);
        field->panel.front()->state = 3;
    }
    // It stands still while the level timer is paused.
    field->levelOver = true;
    field->randomHintTimer = 1.0f;
    Wait(5.0f);
    EXPECT_FLOAT_EQ(1.0f, field->randomHintTimer);
}

TEST_F(SceneTest, DiverModeHasNoTimedHintsAndShellsGetShellHints)
{
    // The hint holder keeps stopped effects until the observer's next step: count new ones.
    size_t seen = ISpyScene::HintEffects().Count();
    // Returns the effects added since the last call and moves the mark. The subtraction is
    // unsigned, so a shrinking holder would show up as a huge number and not as 0.
    auto added = [&seen]()
    {
        const size_t now = ISpyScene::HintEffects().Count();
        const size_t n = now - seen;
        seen = now;
        return n;
    };
    AddItem("s", 200, 200, "shells");
    field->ShowTimedHint();
    EXPECT_EQ(0u, added()) << "only shells wait";
    field->ShowShellHint();
    EXPECT_EQ(10u, added());
    // An ordinary item now waits, so the missing hint can only be due to mode 3 and no longer to
    // the lack of a candidate.
    AddItem("a", 400, 200);
    field->mode = 3;
    field->ShowTimedHint();
    EXPECT_EQ(0u, added());
    // Shell hints come every 20 s while the player has found fewer shells than levels played.
    field->mode = 0;
    field->absoluteLevel = 3;
    // 2 found is below level 3, so the shell timer runs. Raising the stat to 3 further down makes
    // the two equal, and the timer then stands still.
    field->foundShellsStat = 2;
    field->shellHintTimer = 20.0f;
    info->setLocalBool("OptionsShowHints", true);
    Wait(20.05f);
    EXPECT_EQ(10u, added());
    EXPECT_GT(field->shellHintTimer, 19.0f);
    // Disabling helper 14 lengthens the next interval: the timer restarts above 44 s, where the
    // restart before it gave no more than 20 s.
    ISpyPlay::SetHelperDisabled(14, true);
    field->shellHintTimer = 0.01f;
    Wait(0.05f);
    EXPECT_GT(field->shellHintTimer, 44.0f);
    field->foundShellsStat = 3;
    const float timer = field->shellHintTimer;
    Wait(1.0f);
    EXPECT_FLOAT_EQ(timer, field->shellHintTimer) << "no shell hints once enough were found";
}

TEST_F(SceneTest, HintButtonRefillsToReadyAtEightySevenPercent)
{
    ISpyHintButton& button = *field->hintButton;
    button.ready = false;
    button.refillLeft = button.refillDuration;
    float elapsed = 0.0f;
    // The 100 s limit makes a button that does not refill fail the time check below instead of
    // hanging the test.
    while (button.refillLeft > 0.0f && elapsed < 100.0f)
    {
        field->Update(0.1f);
        elapsed += 0.1f;
    }
    EXPECT_NEAR(52.2f, elapsed, 0.15f);
    EXPECT_FALSE(button.ready) << "ready only at its next draw";
    // Emptied so that the exact comparison of samples sees just what this one draw plays. The
    // draw, not the update, turns a refilled button ready and plays the sound.
    outlet.Clear();
    field->DrawHintButton();
    EXPECT_TRUE(button.ready);
    EXPECT_EQ(std::vector<std::string>{"ispy_hint_ready"}, outlet.samples);
}

// An item as the level builds it: a picture-less container at the item's centre holding its
// 60 x 60 picture, whose corner is the container's origin.
class ItemPicture final : public Sprite2D
{
  public:
    ItemPicture() : Sprite2D("picture", FPoint()) {}
    // A fixed rectangle stands in for a texture. The item takes its width of 60 from it, and the
    // corner and hint point expected below rest on that size.
    IRect GetRect() const override { return IRect(0, 0, 60, 60); }
    IRect GetPictureRect() const override { return GetRect(); }
};

TEST_F(SceneTest, TheHintGoesToTheHintPointOfAnItemBuiltAsTheLevelBuildsIt)
{
    auto container = boost::make_shared<Sprite2D>("", FPoint(294.0f, 283.0f));
    container->AddChild(boost::make_shared<ItemPicture>());
    ISpyItemPtr item = boost::make_shared<ISpyItem>(container, nullptr, 1);
    item->id = item->name = "crown";
    // The item is entered by hand in each list the hint search may rely on, and the number of
    // things to find is then recounted from the panel.
    field->sceneObjects.push_back(item);
    field->toFind.push_back(item);
    field->findables.push_back(item);
    field->panel.push_back(item);
    field->toFindCount = field->CountThings(field->panel);
    ASSERT_FLOAT_EQ(60.0f, item->width);
    // The hint points of the crown in the demo's wreck: (32, 31) is the nearest to the middle.
    item->pointsInTexture = {IPoint(9, 24), IPoint(32, 31), IPoint(21, 37), IPoint(14, 43)};
    EXPECT_EQ(FPoint(264.0f, 253.0f), item->GetTopLeft()) << "the picture's corner, half a picture from its centre";
    EXPECT_EQ(FPoint(296.0f, 284.0f), field->FindHintTarget()) << "on the crown, next to its centre";
}

TEST_F(SceneTest, FlyingHintTakesItsCurvedPathToTheNearestHintPoint)
{
    ISpyHint hint;
    hint.Fly(903.0f, 50.0f, 100.0f, 600.0f);
    // Start, bend and end. The bend lies halfway along the longer axis, (903 + 100) / 2 = 501.5,
    // and beyond the target on the shorter one, 680 against 600. The steep flight below swaps the
    // axes: y is halfway at 400 and x goes to 175, past 150.
    ASSERT_EQ(3u, hint.path.GetKeys().size());
    EXPECT_FLOAT_EQ(501.5f, hint.path.GetKeys()[1].value.x);
    EXPECT_FLOAT_EQ(680.0f, hint.path.GetKeys()[1].value.y);
    hint.Fly(100.0f, 100.0f, 150.0f, 700.0f); // |dy| > |dx|
    EXPECT_FLOAT_EQ(175.0f, hint.path.GetKeys()[1].value.x);
    EXPECT_FLOAT_EQ(400.0f, hint.path.GetKeys()[1].value.y);

    ISpyItemPtr item = AddItem("a", 300, 300);
    // (21, 19) and (19, 21) mirror each other about (20, 20), which makes the tie that list order
    // has to settle.
    item->pointsInTexture = {IPoint(0, 0), IPoint(21, 19), IPoint(19, 21), IPoint(39, 39)};
    const FPoint to = field->FindHintTarget();
    EXPECT_EQ(item->GetTopLeft() + FPoint(21.0f, 19.0f), to) << "the first of equal distances";
    outlet.Clear();
    field->hint->Fly(903.0f, 50.0f, to.x, to.y);
    float elapsed = 0.0f;
    while (field->hint->IsFlying() && elapsed < 10.0f)
    {
        field->Update(0.05f);
        elapsed += 0.05f;
    }
    // 0.495 of the path a second takes about 2.02 s. Steps of 0.05 s round that up to 2.05 s,
    // which the tolerance allows for.
    EXPECT_NEAR(2.0f, elapsed, 0.06f); // 0.33 * 1.5 dt a second
    EXPECT_EQ(1u, Count(outlet.samples, "ispy_hint_done"));
    // Everything found: no hint point.
    item->state = 0;
    field->foundCount = field->toFindCount;
    EXPECT_EQ(FPoint(0.0f, 0.0f), field->FindHintTarget());
}

TEST_F(SceneTest, FillActiveListTakesSixEntriesAndEveryShell)
{
    Platform::SeedRandom(4);
    for (int i = 0; i < 9; ++i)
        AddItem("i" + std::to_string(i), 100 + 80 * i, 200);
    AddItem("p1", 100, 400, "pair");
    AddItem("p2", 200, 400, "pair");
    AddItem("s1", 300, 400, "shells");
    AddItem("s2", 400, 400, "shells");
    field->waiting = field->panel;
    field->RefillPanel();
    // Shells come on top of the six: both are in the panel, yet the count stays at 6.
    EXPECT_EQ(6, field->CountThings(field->panel));
    EXPECT_EQ(2, std::count_if(field->panel.begin(), field->panel.end(),
                               [](const ISpyItemPtr& i) { return i->group == "shells"; }));
    for (const ISpyItemPtr& item : field->waiting)
        EXPECT_NE("shells", item->group);
    // The draw decides whether the pair gets in, so 2 and 0 are both right. A 1 would mean a split
    // group.
    const bool pairIn =
        std::any_of(field->panel.begin(), field->panel.end(), [](const ISpyItemPtr& i) { return i->group == "pair"; });
    EXPECT_EQ(pairIn ? 2 : 0, std::count_if(field->panel.begin(), field->panel.end(),
                                            [](const ISpyItemPtr& i) { return i->group == "pair"; }))
        << "a group moves whole";
}

// Faults of the unbounded draws: each of these never returned before.
TEST_F(SceneTest, DrawsOverPathologicalPoolsAndPicturesEnd)
{
    // A pool of shells and a group only: the active list takes what there is.
    AddItem("p1", 100, 400, "pair");
    AddItem("s1", 300, 400, "shells");
    field->waiting = field->panel;
    field->RefillPanel();
    // Both items have left the pool, but only "p1" counts as a thing.
    EXPECT_EQ(1, field->CountThings(field->panel));
    EXPECT_TRUE(field->waiting.empty());

    // A diver turn over a pool of grouped items only.
    field->waiting = field->panel;
    field->mode = 3;
    field->StartDiverStage();
    EXPECT_EQ(2u, field->panel.size()) << "the grouped items (and the shell's group) join the turn";

    // Sparkles on an item without one opaque pixel.
    field->panel.clear();
    AddItem("ghost", 500, 300, "", false);
    // Back from diver mode, which shows no timed hints at all and would let this check pass
    // without looking at the picture.
    field->mode = 0;
    const size_t before = ISpyScene::HintEffects().Count();
    field->ShowTimedHint();
    EXPECT_EQ(before, ISpyScene::HintEffects().Count());

    // The opaque point of a transparent picture two pixels high.
    RectSprite flat(FPoint(50.0f, 60.0f), 8.0f, 2.0f, false);
    // With nothing opaque to find, the result is the top left corner: (50 - 8 / 2, 60 - 2 / 2) =
    // (46, 59).
    EXPECT_EQ(FPoint(46.0f, 59.0f), ISpyField::FindOpaquePoint(flat));
}

TEST_F(SceneTest, DiverTurnsShowThreeNamesAndFollowThePause)
{
    Platform::SeedRandom(2);
    field->mode = 3;
    // The bubbles must exist before the stage starts, since starting it sets the first one to
    // TO_SELECT.
    field->MakeDiverBubbles();
    for (int i = 0; i < 5; ++i)
        AddItem("d" + std::to_string(i), 100 + 150 * i, 300);
    field->waiting = field->panel;
    field->StartDiverStage();
    EXPECT_EQ(3u, field->panel.size());
    EXPECT_EQ(2u, field->waiting.size());
    EXPECT_EQ(3u, ISpyScene::stripes.size());
    EXPECT_EQ(3u, ISpyScene::itemStrings.size());
    EXPECT_EQ(ISpyDiverBubble::TO_SELECT, ISpyScene::diverBubbles->bubbles[0]->state);
    EXPECT_FALSE(field->levelOver);
    // A find pauses; 2.5 s later the next turn starts.
    outlet.Clear();
    field->OnItemFound(field->panel.front(), false);
    EXPECT_TRUE(ISpyScene::diverPause);
    // 2.45 s is just short of the 2.5 s pause, and 0.2 s more passes it.
    Wait(2.45f);
    EXPECT_TRUE(ISpyScene::diverPause);
    Wait(0.2f);
    EXPECT_FALSE(ISpyScene::diverPause);
    EXPECT_EQ(1u, Count(outlet.messages, "ResetTimer"));
    // A turn takes three names while the pool has them. Five less three leaves two, and a short
    // turn is played with those.
    EXPECT_EQ(2u, field->panel.size()) << "the last two of the pool";
}
} // namespace
} // namespace ISpySceneTest
