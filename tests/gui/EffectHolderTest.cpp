/*
 * The effect observer is stepped by hand to see when held effects are advanced, dropped and
 * destroyed. Effects added through a holder or widget are also counted by the global observer,
 * whose Update moves them on; drawing the holder between steps is what keeps them going. The
 * source's effects write their steps and their destruction into one log, and its batches count how
 * often they begin. Removal takes effect at a step, not at the call that asks for it.
 */
#include "gui/EffectHolder.h"
#include "gui/Widget.h"

#include <gtest/gtest.h>

namespace
{
// Effects that count their steps; "endless*" names have an endless system, "fading*" names
// finish three steps after Finish.
class CountingEffect final : public EffectBase
{
  public:
    CountingEffect(const std::string& effectName, std::vector<std::string>* log) : _log(log)
    {
        // Only the first seven letters count, so "endless1" matches as well. The name member is
        // not set here; the log lines rely on the holder filling it in.
        _isEndless = effectName.compare(0, 7, "endless") == 0;
    }
    ~CountingEffect() override { _log->push_back("deleted " + name); }
    void Reset() override { steps = 0; }
    void Update(float) override
    {
        ++steps;
        _log->push_back("step " + name + " " + std::to_string(steps));
        // Zero means that no finish was asked for. After Finish it counts 3, 2, 1, and the third
        // update sets isFinished.
        if (_finishIn > 0 && --_finishIn == 0)
        {
            isFinished = true;
        }
    }
    void Draw(EffectBatch*) override {}
    void Finish() override { _finishIn = 3; }
    bool HasEndlessSystem() const override { return _isEndless; }

    int steps = 0;

  private:
    std::vector<std::string>* _log;
    bool _isEndless = false;
    int _finishIn = 0;
};

class CountingBatch final : public EffectBatch
{
  public:
    explicit CountingBatch(int* begins) : _begins(begins) {}
    void Begin() override { ++*_begins; }
    void End() override {}

  private:
    // The counter belongs to the source, so all its batches add to one number.
    int* _begins;
};

class CountingSource final : public EffectSourceInterface
{
  public:
    std::unique_ptr<EffectBase> CreateEffect(const std::string& name) override
    {
        return std::make_unique<CountingEffect>(name, &log);
    }
    boost::shared_ptr<EffectBatch> CreateBatch() override
    {
        ++batches;
        return boost::shared_ptr<EffectBatch>(new CountingBatch(&begins));
    }
    std::vector<std::string> log;
    int batches = 0;
    int begins = 0;
};

class EffectHolderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Core::GetEffectObserver().Clear();
        SetEffectSource(&_source);
    }
    void TearDown() override
    {
        // Cleared while the source and its log are still alive, because the effects' destructors
        // write there. The loading flag is global too and must not reach the next test.
        Core::GetEffectObserver().Clear();
        SetEffectSource(nullptr);
        GUI::SetApplicationLoading(false);
    }
    void Step() { Core::GetEffectObserver().Update(0.1f); }
    CountingSource _source;
};
} // namespace

// An undrawn effect gets one step, then the second update drops it without advancing it, so the
// log holds a single step before the deletion.
TEST_F(EffectHolderTest, FiniteEffectNotDrawnIsAdvancedOnceThenDropped)
{
    EffectHolder holder;
    EffectBase* effect = holder.AddEffect("spark");
    EXPECT_EQ("spark", effect->name);
    Step();
    EXPECT_EQ(1u, holder.Count());
    Step();
    EXPECT_EQ(0u, holder.Count());
    EXPECT_EQ(0u, Core::GetEffectObserver().Count());
    EXPECT_EQ((std::vector<std::string>{"step spark 1", "deleted spark"}), _source.log);
}

TEST_F(EffectHolderTest, EndlessEffectFreezesWhileNotDrawn)
{
    EffectHolder holder;
    // The cast is valid because the fixture's source makes nothing but CountingEffect objects.
    CountingEffect* effect = static_cast<CountingEffect*>(holder.AddEffect("endless"));
    Step();
    Step();
    Step();
    EXPECT_EQ(1, effect->steps);
    EXPECT_TRUE(holder.IsRunning(effect));
    // One draw pays for one further step. Two draws share one batch, which begins twice.
    holder.Draw();
    Step();
    EXPECT_EQ(2, effect->steps);
    holder.Draw();
    Step();
    EXPECT_EQ(3, effect->steps);
    EXPECT_EQ(1, _source.batches);
    EXPECT_EQ(2, _source.begins);
}

TEST_F(EffectHolderTest, StopAllAndFinishAll)
{
    EffectHolder holder;
    EffectBase* stopped = holder.AddEffect("endless1");
    // Stopping only marks the effect as not running; the holder still counts it until the next
    // step.
    holder.StopAll();
    EXPECT_FALSE(holder.IsRunning(stopped));
    Step();
    EXPECT_EQ(0u, holder.Count());

    CountingEffect* fading = static_cast<CountingEffect*>(holder.AddEffect("endless2"));
    holder.FinishAll();
    for (int i = 0; i < 2; ++i)
    {
        // Without a draw in each round the endless effect would freeze and not reach the third
        // step, which ends it.
        holder.Draw();
        Step();
        EXPECT_EQ(1u, holder.Count());
    }
    holder.Draw();
    Step();
    (void)fading;
    EXPECT_EQ(0u, holder.Count());
}

TEST_F(EffectHolderTest, DestroyedOwnersLeaveNothingBehind)
{
    {
        // The inner scope destroys the widget, after which one step removes even the endless
        // effect.
        GUI::Widget widget("w");
        widget.AddEffect("endless");
        widget.AddEffect("spark");
        EXPECT_EQ(2u, Core::GetEffectObserver().Count());
    }
    Step();
    EXPECT_EQ(0u, Core::GetEffectObserver().Count());
    EXPECT_EQ(2u, std::count_if(_source.log.begin(), _source.log.end(),
                                [](const std::string& line) { return line.compare(0, 7, "deleted") == 0; }));
}

TEST_F(EffectHolderTest, DropsDuringLoadingWaitForTheEndOfLoading)
{
    GUI::SetApplicationLoading(true);
    {
        EffectHolder holder;
        holder.AddEffect("endless");
    }
    Step();
    // While loading, the dropped effect leaves the count but waits undestroyed in the discarded
    // list; further steps leave it there until the flag is cleared.
    EXPECT_EQ(0u, Core::GetEffectObserver().Count());
    EXPECT_EQ(1u, Core::GetEffectObserver().DiscardedCount());
    Step();
    EXPECT_EQ(1u, Core::GetEffectObserver().DiscardedCount());
    GUI::SetApplicationLoading(false);
    Step();
    EXPECT_EQ(0u, Core::GetEffectObserver().DiscardedCount());
    EXPECT_EQ("deleted endless", _source.log.back());
}

TEST_F(EffectHolderTest, EmptyHolderMakesNoBatchAndUnknownNamesEnd)
{
    EffectHolder holder;
    holder.Draw();
    EXPECT_FALSE(holder.HasBatch());
    EXPECT_EQ(0, _source.batches);
    SetEffectSource(nullptr);
    // With no source set the caller still gets an effect object it can use, and one step ends it.
    EffectBase* effect = holder.AddEffect("unknown");
    ASSERT_NE(nullptr, effect);
    Step();
    EXPECT_EQ(0u, holder.Count());
}
