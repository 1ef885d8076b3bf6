#pragma once

#include <boost/shared_ptr.hpp>

#include <string>

class Layer;
class Message;

// A layer's message handler: the plain one ignores every message. Owned by its layer (shared);
// called on the thread that delivers the message, under the screen lock.
class MessageFunc
{
  public:
    MessageFunc() = default;
    virtual ~MessageFunc() = default;
    MessageFunc(const MessageFunc&) = delete;
    MessageFunc& operator=(const MessageFunc&) = delete;

    // Returns 0; no caller uses the value.
    virtual int Call(Message& message);

    // The owning layer, set by the layer reader; not owned.
    Layer* layer = nullptr;
};

typedef boost::shared_ptr<MessageFunc> MessageFuncPtr;

// Passes every message to the global script function of a layer file's "Script" element.
class LuaHandlerFunc final : public MessageFunc
{
  public:
    explicit LuaHandlerFunc(const std::string& name);
    int Call(Message& message) override;

  private:
    std::string functionName;
};

// The handler of a "Handler" element. No named handler kinds exist: always the plain handler.
MessageFunc* CreateMessageFunc(const std::string& name);
