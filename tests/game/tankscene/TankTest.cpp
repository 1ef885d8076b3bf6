/*
 * Drives a real tank through loading, updating, saving and messages, and checks what ends up in
 * the player's record, the item lists, the Lua calls, the audio log and the screen's message list.
 * Tests either fill the record and have InitializeTank turn it into live items, or add items
 * directly and run Update before reading the lists sorted by type. Time enters through the
 * argument of Update for the tank's own timers and through the wall clock for ageing and save
 * stamps. Cases in a loop share one tank, so each of them sets up its record again.
 */
#include "game/tankscene/Tank.h"

#include "game/fish/Fish.h"
#include "game/fish/FoodPiece.h"
#include "game/tank/BeautyMover.h"
#include "game/tankscene/TankCoin.h"
#include "game/tankscene/TankSceneTestKit.h"
#include "platform/Deterministic.h"

#include <algorithm>
#include <boost/make_shared.hpp>

#include <ctime>

using namespace TankSceneTest;

namespace
{
// For a fish the id is its species index, and the name doubles as the fish's own name. Satiety
// starts at 0.5, the value the ageing tests compare against.
TankInfo::ItemInfo MakeRecord(const std::string& type, const std::string& name, int id)
{
    TankInfo::ItemInfo record;
    record.type = type;
    record.name = name;
    record.id = id;
    record.position = math::Vector3(300.0f, 20.0f, -700.0f);
    record.sizeMultiplier = 1.0f;
    record.fishName = name;
    record.sex = "female";
    record.satiety = 0.5f;
    return record;
}

// Turns the records into text so that two saves can be compared as plain vectors. A decoration's
// place appears as x and z, such as "300.000000,-700.000000"; its y and the satiety are left out
// and so are not covered by the comparison.
std::vector<std::string> Describe(const TankInfo& record)
{
    std::vector<std::string> lines;
    // A fish is placed afresh at every load, so its position is not compared.
    for (const TankInfo::ItemInfoPtr& item : record.items)
        lines.push_back(item->type + " " + item->name + " " + std::to_string(item->id) + " " +
                        (item->IsFish() ? std::string("-")
                                        : std::to_string(item->position.x) + "," + std::to_string(item->position.z)) +
                        " " + item->fishName + " " + item->sex + " " + std::to_string(item->stage) + " " +
                        std::to_string(item->sizeMultiplier) + " " + (item->mirrored ? "m" : "-") + " " +
                        std::to_string(item->pulchritude));
    return lines;
}

class TankSceneTest : public Fixture
{
};
} // namespace

TEST_F(TankSceneTest, ARecordLoadsItsDecorationsAndFishInOrderAndSkipsOtherKinds)
{
    // Has to exist before the tank is initialized, since the two log messages are written during
    // loading.
    TestSupport::LogCapture logs;
    Record().items.clear();
    Record().AddItem(MakeRecord("fish", "Bubbles", 0));
    Record().AddItem(MakeRecord("beauty", "Shell", 0));
    Record().AddItem(MakeRecord("tankCoin", "coin", 0));
    Record().AddItem(MakeRecord("fish", "Nemo", 1));
    // A species the table does not have: logged and skipped, the rest of the tank loads.
    Record().AddItem(MakeRecord("fish", "Ghost", 9));
    Record().AddItem(MakeRecord("fish", "Minus", -1));

    // Of the six records three become items: the coin is of a kind that is not loaded, and species
    // 9 and -1 are not in the table.
    tank->InitializeTank(true);

    std::vector<std::string> loaded;
    for (const BaseTankItemPtr& item : tank->GetItems())
        loaded.push_back(item->GetType() + " " + item->GetName());
    EXPECT_EQ(loaded, (std::vector<std::string>{"fish Bubbles", "beauty Shell", "fish Nemo"}));
    EXPECT_TRUE(logs.Contains("unknown species index 9"));
    EXPECT_TRUE(logs.Contains("unknown species index -1"));
    // The decoration comes back where it was.
    const BaseTankItemPtr& shell = *std::next(tank->GetItems().begin());
    EXPECT_FLOAT_EQ(shell->GetPosition().x, 300.0f);
    EXPECT_FLOAT_EQ(shell->GetPosition().z, -700.0f);
    // The gregarious species has its school, also without a fish of it in the tank.
    EXPECT_EQ(tank->GetSchools().size(), 1u);
    EXPECT_EQ(tank->GetSchools().count(0), 1u);
}

TEST_F(TankSceneTest, AFinishedFishLeavesTheListsInTheSameUpdateAndSavesOnce)
{
    Record().items.clear();
    // The fish are added directly and not through the record, so the count is set by hand. It
    // gives the update below something to lower from 2 to 1.
    Record().fishCount = 2;
    auto leaving = boost::make_shared<FinishingFish>(0, "Leaving");
    auto staying = boost::make_shared<FinishingFish>(0, "Staying");
    tank->AddItem(leaving);
    tank->AddItem(staying);
    // This item serves as the witness for saving: the save message reaches the tank's items, so
    // counting it in the log counts the saves.
    AddRecording("bubble", "bubble", -100.0f);
    tank->Update(0.0f);
    ASSERT_EQ(tank->GetFishes().size(), 2);
    // Drops what the first update may have logged, so the count below covers just the update in
    // which the fish leaves.
    log.clear();

    leaving->isFinished = true;
    tank->Update(0.01f);

    EXPECT_EQ(tank->GetFishes().size(), 1);
    EXPECT_EQ(tank->GetFishes()[0], staying.get());
    EXPECT_EQ(tank->GetItems().size(), 2u);
    EXPECT_EQ(Record().fishCount, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "bubble Message SaveTankInfo/no_turn"), 1);

    // A finished collectible or bubble causes no save.
    log.clear();
    // Two items remain, the staying fish and the bubble. The cast is valid because the bubble was
    // added last and stands at the back.
    static_cast<RecordingItem*>(tank->GetItems().back().get())->isFinished = true;
    tank->Update(0.01f);
    EXPECT_EQ(tank->GetItems().size(), 1u);
    EXPECT_EQ(Record().fishCount, 1);
    // RecordingItem logs nothing for an update itself, so an empty log means no save message was
    // sent.
    EXPECT_TRUE(log.empty());
}

TEST_F(TankSceneTest, FoodIsSharedAmongTheFishAndAFullFishLeavesTheRestToTheOthers)
{
    // The fixture's species holds 12 units above the 1 every fish starts with.
    struct Case
    {
        // Each row gives the number of fish, the units fed and the expected rise per fish. Twelve
        // units among four fish make 3 each; 100 among four would make 25 each, but every fish
        // stops at 12. The last row feeds an empty list, which must be harmless.
        int fish;
        int amount;
        std::vector<float> gains;
    } cases[] = {
        {4, 12, {3, 3, 3, 3}},
        {3, 3, {1, 1, 1}},
        {4, 100, {12, 12, 12, 12}},
        {1, 7, {7}},
        {0, 12, {}},
    };
    for (const Case& c : cases)
    {
        Tank::Fishes fishes;
        // The list under test is filled with raw pointers, so these shared pointers keep the fish
        // alive until the gains are read.
        std::vector<boost::shared_ptr<FinishingFish>> owned;
        for (int i = 0; i < c.fish; ++i)
        {
            owned.push_back(boost::make_shared<FinishingFish>(0, "Fish" + std::to_string(i)));
            fishes.push_back(owned.back().get());
        }
        fishes.Feed(float(c.amount));
        std::vector<float> gains;
        // Subtracting the starting satiety of 1 leaves the gain. The expected gains are whole
        // numbers that a float holds exactly, so the vectors can be compared without a tolerance.
        for (const auto& fish : owned)
            gains.push_back(fish->GetSatiety() - 1.0f);
        EXPECT_EQ(gains, c.gains) << c.fish << " fish, " << c.amount;
    }
}

TEST_F(TankSceneTest, ABubbleIsInTheItemListButInNoTypeList)
{
    AddRecording("bubble", "b", -10.0f);
    tank->AddItem(BaseTankItemPtr(new TankCoin(tank.get(), 500.0f, 300.0f, 5, "tankCoin", "")));
    tank->Update(0.0f);
    EXPECT_EQ(tank->GetItems().size(), 2u);
    EXPECT_EQ(tank->GetTankCoins().size(), 1);
    // One sum of zero shows that neither the bubble nor the coin strayed into another type list.
    EXPECT_EQ(tank->GetFishes().size() + tank->GetFoodPieces().size() + tank->GetDecorations().size() +
                  tank->GetXpStars().size() + tank->GetTankShells().size(),
              0);
}

TEST_F(TankSceneTest, SaveReloadSaveWritesTheSameRecords)
{
    Record().items.clear();
    Record().AddItem(MakeRecord("beauty", "Shell", 0));
    TankInfo::ItemInfo plant = MakeRecord("plant", "Seaweed", 0);
    // Mirroring and a position unlike the shell's make a lost flag or a mixed-up place show in the
    // comparison.
    plant.mirrored = true;
    plant.sizeMultiplier = 1.0f;
    plant.position = math::Vector3(620.0f, 0.0f, -1200.0f);
    Record().AddItem(plant);
    Record().AddItem(MakeRecord("fish", "Bubbles", 0));
    tank->InitializeTank(true);
    // Coins, a star and a bubble are in the tank at the first save, so the check on item types
    // below has something to catch.
    tank->AcceptMessage(Message("AddTankCoins", 30));
    tank->AcceptMessage(Message("AddStar", 30));
    AddRecording("bubble", "bubble", -10.0f);

    tank->WriteTankInfo(false);
    const std::vector<std::string> first = Describe(Record());
    const int64_t firstStamp = Record().timeStamp;
    // The tank is rebuilt from what it has just written. If loading or saving lost or changed a
    // compared field, the second description would differ from the first.
    tank->InitializeTank(false);
    tank->WriteTankInfo(false);
    const std::vector<std::string> second = Describe(Record());

    EXPECT_EQ(first, second);
    // Both saves can fall within the same second, so the stamps may be equal.
    EXPECT_GE(Record().timeStamp, firstStamp);
    // Only decorations and fish are written; the collectibles and the bubble never are.
    for (const TankInfo::ItemInfoPtr& item : Record().items)
        EXPECT_TRUE(item->type == "beauty" || item->type == "plant" || item->type == "fish") << item->type;
    EXPECT_EQ(Describe(Record()).size() >= 2, true);
    // MakeRecord leaves this field alone, so the value must come from the tank when it writes the
    // shell, which was the first record.
    EXPECT_EQ(Record().items[0]->pulchritude, info->PriceToPulch(250));
}

TEST_F(TankSceneTest, StaticModeWritesNothingAndCallsNoScripts)
{
    DefineRecordingScripts({"UpdateBehaviour", "InitializeTank"});
    // The tank shows a separate copy, so a write to the player's own record cannot be mistaken for
    // the displayed contents.
    TankInfo copy = Record();
    copy.items.clear();
    copy.AddItem(MakeRecord("beauty", "Shell", 0));
    tank->InitializeForScreensaver(copy, false, true);
    EXPECT_TRUE(tank->IsStaticMode());
    const int64_t stamp = Record().timeStamp;
    // With the player's record emptied while the tank holds a shell, any save would put an item
    // back and be noticed. Both an explicit save message and an ordinary update are tried.
    Record().items.clear();
    tank->AcceptMessage(Message("SaveTankInfo", "no_turn"));
    tank->Update(0.1f);
    EXPECT_TRUE(Record().items.empty());
    EXPECT_EQ(Record().timeStamp, stamp);
    EXPECT_TRUE(ScriptCalls().empty());

    // A normal start ends static mode. The same recorders now report calls, which proves that the
    // empty list above was not due to missing scripts.
    tank->InitializeTank(true);
    tank->Update(0.1f);
    EXPECT_EQ(ScriptCalls(), (std::vector<std::string>{"InitializeTank", "UpdateBehaviour"}));
}

TEST_F(TankSceneTest, PickingRunsOnlyWhileTheScreenShowsTheTank)
{
    // An arbitrary marker: an update that runs picking replaces it, one that skips picking leaves
    // it. It survives under "Store" and is reset under "Backgrounds", so that state counts as
    // showing the tank.
    BaseTankItem::SetPickedItemId(42);
    Answers().widgetState = "Store";
    tank->Update(0.0f);
    EXPECT_EQ(BaseTankItem::GetPickedItemId(), 42);
    Answers().widgetState = "Backgrounds";
    tank->Update(0.0f);
    EXPECT_EQ(BaseTankItem::GetPickedItemId(), BaseTankItem::NO_PICKED_ITEM);
}

TEST_F(TankSceneTest, TheAfterGameSoundPlaysOnceOnTheThirdUpdate)
{
    // Even zero coins start the timer, at 0.05 seconds.
    tank->AcceptMessage(Message("AddTankCoins", 0));
    ASSERT_FLOAT_EQ(tank->GetAfterGameSoundTimer(), 0.05f);
    auto played = [&]
    {
        return std::count_if(audio.plays.begin(), audio.plays.end(),
                             [](const RecordingAudio::Play& p) { return p.name == "TankAfterGame"; });
    };
    // Two steps of 0.02 leave 0.01 on the timer, so nothing plays yet. The third step takes it
    // past zero and plays the sound, and the fourth shows that it does not repeat.
    tank->Update(0.02f);
    tank->Update(0.02f);
    EXPECT_EQ(played(), 0);
    tank->Update(0.02f);
    EXPECT_EQ(played(), 1);
    tank->Update(0.02f);
    EXPECT_EQ(played(), 1);
}

TEST_F(TankSceneTest, FloorCellsAreReservedWithTheirNeighboursAndFreedByRow)
{
    std::set<std::pair<int, int>> cells;
    for (int i = 0; i < 40; ++i)
    {
        const IPoint cell = tank->ReserveFloorCell(40.0f, 1, 12);
        // A negative x is the answer when no cell is free, so this also checks that the grid has
        // not run out.
        ASSERT_GE(cell.x, 0);
        ASSERT_LE(cell.x, 19);
        // The neighbours at the edges are clamped into the grid.
        EXPECT_TRUE(tank->IsFloorCellTaken(std::max(0, cell.x - 1), cell.y) &&
                    tank->IsFloorCellTaken(std::min(19, cell.x + 1), cell.y));
        cells.insert({cell.x, cell.y});
    }
    // The set drops duplicates, so 40 entries mean that no cell was handed out twice.
    EXPECT_EQ(cells.size(), 40u);

    // The freed span is clamped into the grid; cells outside it and negative radii free nothing.
    Message free("FreeFieldGridPosition");
    // Column 0 with radius 1 spans columns -1 to 1, which is clamped to 0 and 1. Two cells of row
    // 4 are freed and column 2 stays taken.
    free.getVariables().setPoint("position", IPoint(0, 4));
    free.getVariables().setInt("radius", 1);
    Tank fresh(true, nullptr);
    // With radius 0 each call takes a single cell, so the loop fills the whole grid and ends when
    // the tank reports no free one.
    while (fresh.ReserveFloorCell(0.0f, 0, 12).x >= 0)
    {
    }
    // Sent to this tank directly, because the screen's widget would pass it to the current tank
    // instead.
    fresh.AcceptMessage(free);
    EXPECT_FALSE(fresh.IsFloorCellTaken(0, 4));
    EXPECT_FALSE(fresh.IsFloorCellTaken(1, 4));
    EXPECT_TRUE(fresh.IsFloorCellTaken(2, 4));
    // The rows run from 0 to 11, so -1 and 12 are the nearest ones outside.
    for (const IPoint& outside : {IPoint(3, -1), IPoint(3, 12), IPoint(-1, -1)})
    {
        Message wrong("FreeFieldGridPosition");
        wrong.getVariables().setPoint("position", outside);
        fresh.AcceptMessage(wrong);
    }
    int taken = 0;
    for (int row = 0; row < Tank::FLOOR_ROWS; ++row)
        for (int column = 0; column < Tank::FLOOR_COLUMNS; ++column)
            taken += fresh.IsFloorCellTaken(column, row) ? 1 : 0;
    // The grid has 20 columns and 12 rows, 240 cells, of which only the two freed above are open.
    EXPECT_EQ(taken, 240 - 2);
}

TEST_F(TankSceneTest, OnlyAStampedRecordFromThePastAgesItsFishAtLoad)
{
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    struct Case
    {
        const char* what;
        int64_t stamp;
        bool ages;
    };
    // A margin of an hour either way keeps the few moments between reading the clock and loading
    // from changing a result.
    const Case cases[] = {
        {"never stamped (a new player's tank)", 0, false},
        {"stamped ahead of the clock", now + 3600, false},
        {"stamped an hour ago", now - 3600, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Loading can lower the satiety in the record, so each case starts from a new one at 0.5.
        Record().items.clear();
        Record().AddItem(MakeRecord("fish", "Bubbles", 0));
        Record().timeStamp = c.stamp;
        tank->InitializeTank(true);
        ASSERT_EQ(Record().items.size(), 1u);
        if (c.ages)
            EXPECT_LT(Record().items[0]->satiety, 0.5f);
        else
            EXPECT_FLOAT_EQ(Record().items[0]->satiety, 0.5f);
    }
}

TEST_F(TankSceneTest, TheTanksTimeAwayAndItsSaveStampFollowTheSetClock)
{
    // The destructor puts the default mode back even when an ASSERT leaves the test early, so the
    // set clock does not leak into other tests.
    struct ModeOff
    {
        ~ModeOff() { Platform::SetDeterministicMode(Platform::DeterministicMode()); }
    } modeOff;
    Platform::DeterministicMode mode;
    mode.enabled = true;
    mode.wallClockStart = 1773582302;
    Platform::SetDeterministicMode(mode);
    // The stamp is fixed; the set clock decides whether it lies in the past.
    const int64_t stamp = 1773582302 - 100;
    struct Case
    {
        const char* what;
        int64_t clock;
        bool ages;
    };
    // Time away is the clock minus the stamp: 3600 seconds ages the fish, while -3600 and exactly
    // 0 do not.
    const Case cases[] = {
        {"the clock an hour past the stamp", stamp + 3600, true},
        {"the clock set before the stamp", stamp - 3600, false},
        {"the clock at the stamp", stamp, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Platform::SetWallClock(c.clock);
        Record().items.clear();
        Record().AddItem(MakeRecord("fish", "Bubbles", 0));
        Record().timeStamp = stamp;
        tank->InitializeTank(true);
        ASSERT_EQ(Record().items.size(), 1u);
        if (c.ages)
            EXPECT_LT(Record().items[0]->satiety, 0.5f);
        else
            EXPECT_FLOAT_EQ(Record().items[0]->satiety, 0.5f);
        // Moving the clock between load and save tells the two moments apart. In the first case
        // the record must carry stamp + 3642, not the time of loading.
        Platform::AdvanceWallClock(42);
        tank->WriteTankInfo(false);
        EXPECT_EQ(c.clock + 42, Record().timeStamp) << "the save stamps the set clock";
    }
}

namespace
{
// A decoration over the left half of the screen.
class LeftHalfDecoration : public BeautyMover
{
  public:
    using BeautyMover::BeautyMover;
    // Only x matters: points with x below 512 are covered at any height.
    bool IsInBorderRect(const IPoint& point) override { return point.x < 512; }
};
} // namespace

TEST_F(TankSceneTest, FloorCellsStayAwayFromDecorationsAndLieOnTheFloorGrid)
{
    DecorationDescription description;
    description.name = "Wall";
    description.type = "beauty";
    tank->AddItem(boost::make_shared<LeftHalfDecoration>(description, "", math::Vector3(100.0f, 0.0f, -500.0f), false,
                                                         "beauty", "Wall", 1.0f, false, false));
    int reserved = 0;
    // Reserves single cells until none is left, so every cell the tank is willing to give out gets
    // checked.
    for (IPoint cell = tank->ReserveFloorCell(0.0f, 0, 12); cell.x >= 0; cell = tank->ReserveFloorCell(0.0f, 0, 12))
    {
        ++reserved;
        const math::Vector3 point = tank->FloorCellToTankPos(cell, 0.0f);
        // The tank's own conversion must agree with the shared grid's, or items would be placed
        // elsewhere than the reserved cell.
        EXPECT_EQ(point, TankFloorGrid::FloorCellToTankPos(cell, 0.0f));
        EXPECT_GE(TankScreenPixel(point).x, 512) << cell.x << "," << cell.y;
    }
    // Some cells lie on each side of the decoration's edge.
    EXPECT_GT(reserved, 0);
    // The full grid is 240 cells. Getting fewer, but more than none, shows that the decoration
    // blocks its own side and leaves the other open.
    EXPECT_LT(reserved, 240);
}

namespace
{
// The tutorial the tank asks for its current step, standing at one step.
class StepTutorial final : public TankTutorialHooks
{
  public:
    explicit StepTutorial(std::string step) : _step(std::move(step)) {}
    bool IsActive() const override { return true; }
    std::string GetStepName() const override { return _step; }

  private:
    std::string _step;
};
} // namespace

// Every hungry fish is offered a flake: two hungry fish and one flake, both go for it.
TEST_F(TankSceneTest, TwoHungryFishAreBothOfferedTheOnlyFlake)
{
    DefineRecordingScripts({"Init_BEHAVIOUR_FEEDING"});
    // Comes after DefineRecordingScripts, which makes sure that a Lua state exists.
    LuaDoString("function SetBehaviourTest(name) return true end");
    auto first = boost::make_shared<FinishingFish>(0, "First");
    auto second = boost::make_shared<FinishingFish>(0, "Second");
    tank->AddItem(first);
    tank->AddItem(second);
    auto flake = boost::make_shared<FoodPiece>(FPoint(512.0f, 650.0f), "FoodPiece1", 3, "");
    tank->AddItem(flake);
    ASSERT_TRUE(first->IsHungry());
    ASSERT_TRUE(second->IsHungry());
    tank->Update(0.01f);
    EXPECT_EQ("BEHAVIOUR_FEEDING", first->GetBehaviour());
    EXPECT_EQ("BEHAVIOUR_FEEDING", second->GetBehaviour());
    const std::vector<std::string> calls = ScriptCalls();
    // The match is on the bare name, so a call with a string argument, stored with a colon and
    // that string, would not be counted.
    EXPECT_EQ(2, std::count(calls.begin(), calls.end(), "Init_BEHAVIOUR_FEEDING"));
}

// The tutorial's feeding hint hands the player the food basket once, when no fish wants food
// during the step "FeedFish".
TEST_F(TankSceneTest, TheFeedingHintHandsTheBasketOnceWhenNoFishIsHungry)
{
    // A tank takes its tutorial when it is made, so the owner gets it first and the fixture's tank
    // is then replaced.
    owner.tutorial.reset(new StepTutorial("FeedFish"));
    tank.reset(new Tank(true, &owner));
    // The previous tank has just been destroyed, so the global pointer must move to the new one
    // before anything uses it.
    Tank::SetCurrentTank(tank.get());
    info->TutorialSetShow("FeedFish", true);
    auto fish = boost::make_shared<FinishingFish>(0, "Full");
    tank->AddItem(fish);
    auto hints = [&] { return CountScreen("SetCursorMode"); };
    // A hungry fish holds the hint back.
    tank->Update(0.01f);
    ASSERT_TRUE(fish->IsHungry());
    EXPECT_EQ(0u, hints());
    // Far more than the 12 units the fish has room for, so it is certainly full afterwards.
    fish->AddSatiety(1000);
    ASSERT_FALSE(fish->IsHungry());
    tank->Update(0.01f);
    ASSERT_EQ(1u, hints());
    for (const Message& message : ScreenMessages())
        if (message.is("SetCursorMode"))
        {
            EXPECT_EQ("CursorPanel", message.getData());
            EXPECT_EQ(0, message.getVariables().getInt("drawPriority"));
        }
    // The handover is also noted in the game state under this name, with false as the default when
    // it is absent.
    EXPECT_TRUE(info->getLocalBool("FoodBasketThrowed", false));
    // The conditions are unchanged and the message list was not emptied, so a total still at 1
    // means that the hint was not repeated.
    tank->Update(0.01f);
    EXPECT_EQ(1u, hints());
}
