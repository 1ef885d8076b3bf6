/*
 * Exercises a scheduler of delayed work: script code, messages and jobs are queued with a delay in
 * milliseconds, and Update, given the elapsed seconds, runs those that have come due. Scheduling
 * alone runs nothing, so the tests call Update by hand and then look at the recorded code, the
 * message queue, the task states or the log. The fixture installs a recording script runner and
 * empties the message manager, both process-wide.
 */
#include "Core/TimeMachine.h"

#include "Core/MessageManager.h"
#include "Core/ScriptRunner.h"
#include "support/LogCapture.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Stands in for the Lua runtime: records the code it is asked to run.
class RecordingScriptRunner final : public Core::ScriptRunnerInterface
{
  public:
    int DoString(const std::string& code) override
    {
        // Recorded before the hook runs, so code whose hook throws still shows up in ran.
        ran.push_back(code);
        if (hook)
        {
            hook(code);
        }
        return 0;
    }

    std::vector<std::string> ran;
    std::function<void(const std::string&)> hook;
};

class FunctionJob final : public Core::JobBase
{
  public:
    explicit FunctionJob(std::function<void()> body) : _body(std::move(body)) {}
    void Run() override { _body(); }

  private:
    std::function<void()> _body;
};

class TimeMachineTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        Core::SetScriptRunner(&runner);
        Core::GetMessageManager().ClearAll();
    }
    void TearDown() override
    {
        // The global refers to a member of this fixture, so it must be unset before the fixture
        // dies.
        Core::SetScriptRunner(nullptr);
        Core::GetMessageManager().ClearAll();
    }

    Core::JobBasePtr Job(std::function<void()> body) { return boost::make_shared<FunctionJob>(std::move(body)); }

    RecordingScriptRunner runner;
    Core::TimeMachine timeMachine;
};

typedef std::vector<std::string> Codes;
} // namespace

TEST_F(TimeMachineTest, IdsStartAtOneAndAreNeverReused)
{
    EXPECT_EQ(1, timeMachine.doString("a", 0));
    EXPECT_EQ(2, timeMachine.doMessage(Message("m"), 10));
    EXPECT_EQ(3, timeMachine.AddJob(Job([] {}), 10));
    EXPECT_EQ(0, timeMachine.cancelJob(3));
    timeMachine.Update(0.0f);
    EXPECT_EQ(4, timeMachine.doString("b", 0));
}

TEST_F(TimeMachineTest, ZeroDelayTasksRunInTheNextUpdateInSchedulingOrder)
{
    timeMachine.doString("first", 0);
    timeMachine.doString("second", 0);
    // A delay below zero counts as due at once but does not jump the queue.
    timeMachine.doString("negative", -50);
    EXPECT_TRUE(runner.ran.empty());
    timeMachine.Update(0.0f);
    EXPECT_EQ(Codes({"first", "second", "negative"}), runner.ran);
    EXPECT_TRUE(timeMachine.IsEmpty());
}

TEST_F(TimeMachineTest, DueTasksRunInIdOrderWhateverTheirOverrun)
{
    // Tasks 1..5; task 2 is due at -0.01 s and task 5 at -0.3 s in the same update.
    timeMachine.doString("1", 1000);
    timeMachine.doString("2", 290);
    timeMachine.doString("3", 1000);
    timeMachine.doString("4", 1000);
    timeMachine.doString("5", 0);
    timeMachine.Update(0.3f);
    EXPECT_EQ(Codes({"2", "5"}), runner.ran);
    // 0.3 s and 0.7 s use up the 1000 ms, and a remainder of about zero is already due.
    timeMachine.Update(0.7f);
    EXPECT_EQ(Codes({"2", "5", "1", "3", "4"}), runner.ran);
}

TEST_F(TimeMachineTest, DelayIsCountedDownAcrossUpdates)
{
    const int id = timeMachine.doString("later", 100);
    // The delay is in milliseconds and the step in seconds: 100 ms less 60 leaves 40, and the next
    // step brings it to -20.
    timeMachine.Update(0.06f);
    EXPECT_EQ(0, timeMachine.getState(id));
    timeMachine.Update(0.06f);
    EXPECT_EQ(1, timeMachine.getState(id));
    EXPECT_EQ(Codes({"later"}), runner.ran);
}

TEST_F(TimeMachineTest, CancelAndStateFollowTheTaskLife)
{
    const int ran = timeMachine.doString("ran", 0);
    const int waiting = timeMachine.doString("waiting", 1000);
    EXPECT_EQ(0, timeMachine.getState(ran));
    timeMachine.Update(0.016f);

    // State 0 means waiting and 1 already run. A cancel that comes too late answers 1 and changes
    // nothing.
    EXPECT_EQ(1, timeMachine.getState(ran));
    EXPECT_EQ(1, timeMachine.cancelJob(ran));
    EXPECT_EQ(1, timeMachine.getState(ran));

    EXPECT_EQ(0, timeMachine.getState(waiting));
    // A successful cancel answers 0 and forgets the task; from then on its id gives -1, like an id
    // that was not handed out.
    EXPECT_EQ(0, timeMachine.cancelJob(waiting));
    EXPECT_EQ(-1, timeMachine.cancelJob(waiting));
    EXPECT_EQ(-1, timeMachine.getState(waiting));

    for (int never : {0, -1, 99})
    {
        SCOPED_TRACE(never);
        EXPECT_EQ(-1, timeMachine.getState(never));
        EXPECT_EQ(-1, timeMachine.cancelJob(never));
    }

    timeMachine.Update(10.0f);
    EXPECT_EQ(Codes({"ran"}), runner.ran);
    EXPECT_EQ(1, timeMachine.getState(ran));
}

TEST_F(TimeMachineTest, NaNRemainingNeverComesDue)
{
    const int id = timeMachine.doString("never", 10);
    // NaN stays NaN under subtraction, and an ordering comparison with it is false. A due test
    // written as "not greater than zero" would therefore run the task.
    timeMachine.Update(std::numeric_limits<float>::quiet_NaN());
    timeMachine.Update(100.0f);
    EXPECT_EQ(0, timeMachine.getState(id));
    EXPECT_TRUE(runner.ran.empty());
}

TEST_F(TimeMachineTest, MessageTasksGoThroughTheQueueWithPostRules)
{
    Message message("post:Hello", "data", 3);
    message.getVariables().setInt("n", 1);
    timeMachine.doMessage(message, 0);
    timeMachine.doMessage(Message("Direct"), 0);
    // The task took its own copy when scheduled, so this change is not seen and "n" arrives as 1.
    message.getVariables().setInt("n", 2);
    timeMachine.Update(0.0f);

    Core::MessageManagerImpl& manager = Core::GetMessageManager();
    ASSERT_TRUE(manager.HasMessages());
    // The "post:" message was scheduled first but waits, without its prefix, until PromotePosted;
    // the plain one is in the queue at once.
    EXPECT_EQ("Direct", manager.PopMessage().getPublisher());
    EXPECT_FALSE(manager.HasMessages());
    manager.PromotePosted();
    ASSERT_TRUE(manager.HasMessages());
    const Message delivered = manager.PopMessage();
    EXPECT_EQ("Hello", delivered.getPublisher());
    EXPECT_EQ("data", delivered.getData());
    EXPECT_EQ(1, delivered.getVariables().getInt("n"));
}

TEST_F(TimeMachineTest, TasksMayReenterTheTimeMachine)
{
    int later = 0;
    int second = 0;
    std::vector<int> cancelAnswers;
    // The job runs inside Update and calls back into the time machine, which must neither lock up
    // nor disturb the batch being run. It captures second by reference, so it sees the id assigned
    // below.
    timeMachine.AddJob(Job(
                           [&]
                           {
                               later = timeMachine.doString("scheduled while running", 0);
                               cancelAnswers.push_back(timeMachine.cancelJob(second));
                               cancelAnswers.push_back(timeMachine.getState(later));
                           }),
                       0);
    second = timeMachine.doString("second", 0);
    timeMachine.Update(0.0f);

    // The cancelled task had already come due in this update: it still runs.
    EXPECT_EQ(Codes({"second"}), runner.ran);
    // The cancel answers 1 because the task counted as run once it came due. The state is 0
    // because the new task waits for the next Update, even with no delay.
    EXPECT_EQ(std::vector<int>({1, 0}), cancelAnswers);
    EXPECT_FALSE(timeMachine.IsEmpty());
    timeMachine.Update(0.0f);
    EXPECT_EQ(Codes({"second", "scheduled while running"}), runner.ran);
}

TEST_F(TimeMachineTest, ThrowingJobIsLoggedAndTheOthersStillRun)
{
    TestSupport::LogCapture log;
    const int failing = timeMachine.AddJob(Job([] { throw std::runtime_error("loading effect 'x' failed"); }), 0);
    // Not a std::exception, so there is no text to log beyond "unknown error".
    timeMachine.AddJob(Job([] { throw 42; }), 0);
    timeMachine.doString("after", 0);
    timeMachine.Update(0.0f);

    EXPECT_EQ(Codes({"after"}), runner.ran);
    EXPECT_TRUE(log.Contains("loading effect 'x' failed", Log::LEVEL_ERROR));
    EXPECT_TRUE(log.Contains("unknown error", Log::LEVEL_ERROR));
    EXPECT_EQ(1, timeMachine.getState(failing));

    // The lock was released: another thread can take it at once.
    bool scheduled = false;
    // Ids start at 1, so a result above 0 means the task was taken. A lock still held would keep
    // join waiting.
    std::thread other([&] { scheduled = timeMachine.doString("from another thread", 0) > 0; });
    other.join();
    EXPECT_TRUE(scheduled);
}

TEST_F(TimeMachineTest, ThrowingScriptRunnerIsCaughtToo)
{
    TestSupport::LogCapture log;
    runner.hook = [](const std::string& code)
    {
        if (code == "bad")
        {
            throw std::runtime_error("script failed");
        }
    };
    timeMachine.doString("bad", 0);
    timeMachine.doString("good", 0);
    timeMachine.Update(0.0f);
    EXPECT_EQ(Codes({"bad", "good"}), runner.ran);
    EXPECT_TRUE(log.Contains("script failed", Log::LEVEL_ERROR));
}

TEST_F(TimeMachineTest, DestroyingDropsWaitingTasksWithoutRunningThem)
{
    // Declared outside the block because the job refers to it and must not outlive it.
    bool ran = false;
    {
        Core::TimeMachine local;
        local.AddJob(Job([&] { ran = true; }), 0);
    }
    EXPECT_FALSE(ran);
}

TEST_F(TimeMachineTest, WithoutScriptRuntimeCodeIsLoggedNotRun)
{
    // Takes the fixture's runner away, so the task must get through Update with nothing to run its
    // code.
    Core::SetScriptRunner(nullptr);
    TestSupport::LogCapture log;
    timeMachine.doString("print(1)", 0);
    timeMachine.Update(0.0f);
    EXPECT_TRUE(log.Contains("print(1)", Log::LEVEL_DEBUG));
}
