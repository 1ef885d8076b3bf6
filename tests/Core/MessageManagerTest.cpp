/*
 * Tests the message queue and its delivery to a receiver. A plain message can be delivered at
 * once, while one whose name starts with "post:" is held until PromotePosted strips the prefix and
 * moves it on, which a game does at the end of a frame. Delivery pops messages one at a time and
 * calls the receiver, so the receiver may add to or clear the queue while a pass is under way. The
 * last tests check that the receiver runs without the queue's lock and that several threads can
 * put messages together.
 */
#include "Core/MessageManager.h"

#include "Core/MessageReceiver.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Records what reaches it; an optional hook runs for every message (to put more while delivering).
class RecordingReceiver final : public Core::MessageReceiverInterface
{
  public:
    void ProcessMessage(const Message& message) override
    {
        // Recorded before the hook runs, so a message whose hook throws still appears in the list.
        delivered.push_back(message.getPublisher());
        if (hook)
        {
            hook(message);
        }
    }

    std::vector<std::string> delivered;
    std::function<void(const Message&)> hook;
};

class MessageQueueTest : public ::testing::Test
{
  protected:
    // One delivery pass, as at the start of a frame; returns what was delivered in it.
    std::vector<std::string> Deliver()
    {
        // Without this the result would also hold the names from earlier passes.
        receiver.delivered.clear();
        Core::DeliverQueuedMessages(manager, receiver);
        return receiver.delivered;
    }

    Core::MessageManagerImpl manager;
    RecordingReceiver receiver;
};

typedef std::vector<std::string> Names;
} // namespace

TEST_F(MessageQueueTest, DirectMessagesFirstThenPostedMostRecentFirst)
{
    // One frame's updates post 1, 2, 3 and queue two messages directly; the frame ends.
    manager.putMessage(Message("post:1"));
    manager.putMessage(Message("direct A"));
    manager.putMessage(Message("post:2"));
    manager.putMessage(Message("direct B"));
    manager.putMessage(Message("post:3"));
    manager.PromotePosted();

    EXPECT_EQ(Names({"direct A", "direct B", "3", "2", "1"}), Deliver());
    manager.PromotePosted();
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(MessageQueueTest, EachPostPrefixWaitsOneMoreFrame)
{
    // Each promotion strips one prefix. After frame 0 "post:Y" becomes Y, deliverable in frame 1,
    // while "post:post:X" becomes "post:X" and is held again until frame 2.
    manager.putMessage(Message("post:post:X", "payload", 7));
    manager.putMessage(Message("post:Y"));

    std::vector<Names> frames;
    for (int frame = 0; frame < 4; ++frame)
    {
        frames.push_back(Deliver());
        manager.PromotePosted();
    }
    EXPECT_EQ((std::vector<Names>{{}, {"Y"}, {"X"}, {}}), frames);
    EXPECT_FALSE(manager.HasPosted());
}

TEST_F(MessageQueueTest, PromotedMessageKeepsItsContents)
{
    Message message("post:post:X", "payload", 7);
    message.setTargetLayer("TankLayer");
    manager.putMessage(message);
    manager.PromotePosted();
    // One prefix is still left after the first promotion, so the message stays among the posted
    // ones.
    EXPECT_FALSE(manager.HasMessages());
    manager.PromotePosted();
    ASSERT_TRUE(manager.HasMessages());
    const Message promoted = manager.PopMessage();
    EXPECT_EQ("X", promoted.getPublisher());
    EXPECT_EQ("payload", promoted.getData());
    EXPECT_EQ(7, promoted.getIntegerParam());
    EXPECT_EQ("TankLayer", promoted.getTargetLayer());
}

TEST_F(MessageQueueTest, PrefixBoundaries)
{
    struct Case
    {
        std::string publisher;
        bool direct;
        std::string delivered;
    };
    // The prefix must stand at the start in lower case and include the colon. A bare "post:" is
    // still posted and arrives with an empty name, and "post:lua:f" loses just its first part.
    const Case cases[] = {
        {"pos", true, "pos"},       {"post", true, "post"},       {"post:", false, ""},
        {"Post:x", true, "Post:x"}, {"xpost:y", true, "xpost:y"}, {"post:lua:f", false, "lua:f"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.publisher);
        manager.putMessage(Message(c.publisher));
        EXPECT_EQ(c.direct, manager.HasMessages());
        EXPECT_EQ(!c.direct, manager.HasPosted());
        manager.PromotePosted();
        ASSERT_TRUE(manager.HasMessages());
        EXPECT_EQ(c.delivered, manager.PopMessage().getPublisher());
        // Also makes sure the next case begins with an empty queue, since the manager is shared by
        // the loop.
        EXPECT_FALSE(manager.HasMessages());
    }
}

TEST_F(MessageQueueTest, MessagesPutDuringDeliveryJoinThePassUnlessPosted)
{
    receiver.hook = [this](const Message& message)
    {
        if (message.is("first"))
        {
            manager.putMessage(Message("post:A"));
            // B goes to the end of the running pass, after "second", while the posted A waits for
            // the promotion.
            manager.putMessage(Message("B"));
        }
    };
    manager.putMessage(Message("first"));
    manager.putMessage(Message("second"));
    EXPECT_EQ(Names({"first", "second", "B"}), Deliver());
    manager.PromotePosted();
    EXPECT_EQ(Names({"A"}), Deliver());
}

TEST_F(MessageQueueTest, ClearAllDuringDeliveryDropsTheRest)
{
    receiver.hook = [this](const Message& message)
    {
        if (message.is("clear"))
        {
            // Clears both kinds: "dropped" is never delivered in this pass, and "post:later" has
            // nothing left to promote.
            manager.ClearAll();
        }
    };
    manager.putMessage(Message("post:later"));
    manager.putMessage(Message("clear"));
    manager.putMessage(Message("dropped"));
    EXPECT_EQ(Names({"clear"}), Deliver());
    manager.PromotePosted();
    EXPECT_TRUE(Deliver().empty());
}

TEST_F(MessageQueueTest, ReceiverGetsItsOwnCopy)
{
    Message message("m");
    message.getVariables().setInt("n", 1);
    manager.putMessage(message);
    // Changing the original after the put must not reach the queued message, so its variables
    // cannot be shared with it.
    message.getVariables().setInt("n", 2);
    ASSERT_TRUE(manager.HasMessages());
    EXPECT_EQ(1, manager.PopMessage().getVariables().getInt("n"));
}

TEST_F(MessageQueueTest, ThrowingReceiverIsLoggedAndDeliveryGoesOn)
{
    TestSupport::LogCapture log;
    receiver.hook = [](const Message& message)
    {
        if (message.is("bad"))
        {
            throw std::runtime_error("boom");
        }
    };
    manager.putMessage(Message("bad"));
    manager.putMessage(Message("good"));
    // The exception stays within its own message: it is logged and the next one is still
    // delivered.
    EXPECT_EQ(Names({"bad", "good"}), Deliver());
    EXPECT_TRUE(log.Contains("boom", Log::LEVEL_ERROR));
}

TEST_F(MessageQueueTest, PopOnEmptyQueueGivesEmptyMessage)
{
    TestSupport::LogCapture log;
    // Popping an empty queue does not throw; it returns a blank message and logs one error.
    const Message message = manager.PopMessage();
    EXPECT_EQ("", message.getPublisher());
    EXPECT_EQ(1u, log.Count("empty", Log::LEVEL_ERROR));
}

TEST(MessageReceiverTest, GlobalDeliveryUsesTheInstalledReceiver)
{
    // This test uses the global queue, which may hold messages from earlier tests.
    Core::GetMessageManager().ClearAll();
    RecordingReceiver receiver;
    Core::SetMessageReceiver(&receiver);
    Core::GetMessageManager().putMessage(Message("hello"));
    Core::ProcessQueuedMessages();
    // The receiver is a local object, so the global pointer to it must be reset before it goes
    // away.
    Core::SetMessageReceiver(nullptr);
    EXPECT_EQ(Names({"hello"}), receiver.delivered);

    // The null receiver drops what it gets.
    Core::GetMessageManager().putMessage(Message("nobody"));
    Core::ProcessQueuedMessages();
    EXPECT_FALSE(Core::GetMessageManager().HasMessages());
    EXPECT_EQ(1u, receiver.delivered.size());
}

TEST_F(MessageQueueTest, ReceiverRunsWithoutTheMessageLock)
{
    std::vector<bool> lockFree;
    receiver.hook = [this, &lockFree](const Message&)
    {
        bool taken = false;
        // The lock is tried from another thread because trying it on the delivering thread would
        // prove nothing with a recursive mutex, and would be undefined with a plain one already
        // held.
        std::thread other(
            [this, &taken]
            {
                taken = manager.GetLock().try_lock();
                if (taken)
                {
                    manager.GetLock().unlock();
                }
            });
        // Joining first makes the result safe to read and lets the helper release the lock before
        // delivery goes on.
        other.join();
        lockFree.push_back(taken);
    };
    manager.putMessage(Message("a"));
    manager.putMessage(Message("b"));
    Deliver();
    EXPECT_EQ(std::vector<bool>({true, true}), lockFree);
}

TEST_F(MessageQueueTest, ThreadsPuttingAtOnceLoseNothingAndKeepTheirOrder)
{
    const int THREADS = 4;
    const int PER_THREAD = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
    {
        threads.emplace_back(
            [this, t]
            {
                for (int i = 0; i < PER_THREAD; ++i)
                {
                    // The name carries the thread's number and the integer its position in that
                    // thread's sequence, which is all the check below needs.
                    manager.putMessage(Message(std::to_string(t), i));
                }
            });
    }
    for (std::thread& thread : threads)
    {
        thread.join();
    }
    // Holds the next number expected from each thread. How the threads interleave is left open;
    // just the order within each one is fixed.
    std::vector<int> next(THREADS, 0);
    int count = 0;
    while (manager.HasMessages())
    {
        const Message message = manager.PopMessage();
        const int t = std::stoi(message.getPublisher());
        EXPECT_EQ(next[t], message.getIntegerParam());
        // Continues from the number received, so a single gap is reported once and not for each
        // later message.
        next[t] = message.getIntegerParam() + 1;
        ++count;
    }
    EXPECT_EQ(THREADS * PER_THREAD, count);
}
