#pragma once

#include "Core/Message.h"

#include <boost/thread/recursive_mutex.hpp>

#include <deque>

namespace Core
{
class MessageReceiverInterface;

// The message queue. Any thread may put messages; the main loop delivers the queue at the start
// of every frame and promotes posted messages at its end. Every operation holds the message lock
// (recursive, so a receiver may put messages while delivery runs).
class MessageManagerImpl
{
  public:
    // A name that starts with "post:" waits one frame per prefix in the posted list.
    void putMessage(const Message& message);
    bool HasMessages();
    // The oldest queued message. An empty queue logs an error and gives an empty message.
    Message PopMessage();
    // Once per frame after Draw: strips one "post:" from every posted message and moves those
    // without a further prefix into the queue, most recently posted delivered first.
    void PromotePosted();
    void ClearAll();

    bool HasPosted();
    boost::recursive_mutex& GetLock() { return _lock; }

  private:
    boost::recursive_mutex _lock;
    std::deque<Message> _queue;  // new messages at the front, delivery from the back
    std::deque<Message> _posted; // new messages at the front
};

// The global queue ("messageManager" in scripts).
MessageManagerImpl& GetMessageManager();

// Delivers the queue to the receiver until it is empty, messages put meanwhile included. The lock
// is held only around each pop, never while the receiver runs. A receiver that throws is logged
// and delivery goes on with the next message.
void DeliverQueuedMessages(MessageManagerImpl& manager, MessageReceiverInterface& receiver);

// The global queue to the installed receiver (the screen); the main loop calls it once per frame.
void ProcessQueuedMessages();
} // namespace Core
