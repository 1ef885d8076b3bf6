/*
 * Keeps two lists of messages under one lock: the queue, which is delivered next, and the posted
 * list, which waits. putMessage picks the list by the publisher's prefix, PromotePosted moves
 * waiting messages across, and DeliverQueuedMessages pops the queue into a receiver. Both lists
 * grow at the front and the queue is read from the back, so ordinary messages leave in the order
 * they came.
 */
#include "Core/MessageManager.h"

#include "Core/Log.h"
#include "Core/MessageReceiver.h"

#include <boost/thread/lock_guard.hpp>

#include <exception>

namespace Core
{
namespace
{
const std::string POST_PREFIX = "post:";

// compare clamps the count to the name's length, so a name shorter than the prefix, even an empty
// one, simply counts as not posted.
bool IsPosted(const std::string& publisher)
{
    return publisher.compare(0, POST_PREFIX.size(), POST_PREFIX) == 0;
}

NullMessageReceiver nullReceiver;
MessageReceiverInterface* currentReceiver = nullptr;
} // namespace

void MessageManagerImpl::putMessage(const Message& message)
{
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    if (IsPosted(message.getPublisher()))
    {
        _posted.push_front(message);
    }
    else
    {
        _queue.push_front(message);
    }
}

bool MessageManagerImpl::HasMessages()
{
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    return !_queue.empty();
}

bool MessageManagerImpl::HasPosted()
{
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    return !_posted.empty();
}

Message MessageManagerImpl::PopMessage()
{
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    if (_queue.empty())
    {
        WriteError("PopMessage: the message queue is empty");
        return Message();
    }
    Message message = std::move(_queue.back());
    _queue.pop_back();
    return message;
}

void MessageManagerImpl::PromotePosted()
{
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    for (auto it = _posted.begin(); it != _posted.end();)
    {
        // Entries here still carry a prefix, since putMessage and this loop keep no others in the
        // list; substr relies on that. "post:post:x" becomes "post:x" and stays, and the next call
        // makes it "x" and queues it.
        it->setPublisher(it->getPublisher().substr(POST_PREFIX.size()));
        if (IsPosted(it->getPublisher()))
        {
            ++it;
            continue;
        }
        _queue.push_front(std::move(*it));
        it = _posted.erase(it);
    }
}

void MessageManagerImpl::ClearAll()
{
    boost::lock_guard<boost::recursive_mutex> guard(_lock);
    _queue.clear();
    _posted.clear();
}

MessageManagerImpl& GetMessageManager()
{
    static MessageManagerImpl manager;
    return manager;
}

void DeliverQueuedMessages(MessageManagerImpl& manager, MessageReceiverInterface& receiver)
{
    for (;;)
    {
        Message message;
        {
            // The test and the pop share one hold of the lock, or another thread could empty the
            // queue between them. Both calls lock again, which the recursive mutex allows.
            boost::lock_guard<boost::recursive_mutex> guard(manager.GetLock());
            if (!manager.HasMessages())
            {
                return;
            }
            message = manager.PopMessage();
        }
        try
        {
            // The message has already left the queue, so one that throws is not tried again.
            receiver.ProcessMessage(message);
        }
        catch (const std::exception& error)
        {
            WriteError("Message " + message.Dump() + " failed: " + error.what());
        }
    }
}

void NullMessageReceiver::ProcessMessage(const Message&) {}

void SetMessageReceiver(MessageReceiverInterface* receiver)
{
    currentReceiver = receiver;
}

MessageReceiverInterface& GetMessageReceiver()
{
    return currentReceiver ? *currentReceiver : nullReceiver;
}

void ProcessQueuedMessages()
{
    DeliverQueuedMessages(GetMessageManager(), GetMessageReceiver());
}
} // namespace Core
