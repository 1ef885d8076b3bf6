#pragma once

class Message;

namespace Core
{
// The side that queued messages are delivered to: the screen, which routes a message to its target
// layer, to a "lua:" script function or to the top layer. The screen library installs itself at
// start-up; until then a null receiver drops every message.
class MessageReceiverInterface
{
  public:
    virtual ~MessageReceiverInterface() = default;
    // Called without the message lock held; may put new messages.
    virtual void ProcessMessage(const Message& message) = 0;
};

class NullMessageReceiver final : public MessageReceiverInterface
{
  public:
    void ProcessMessage(const Message& message) override;
};

// Not owned; null puts the null receiver back. Main thread.
void SetMessageReceiver(MessageReceiverInterface* receiver);
MessageReceiverInterface& GetMessageReceiver();
} // namespace Core
