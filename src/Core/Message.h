#pragma once

#include "Core/VariableSet.h"

#include <string>

// What layers, widgets, controllers, scripts and the game send each other: a name (the
// publisher), an optional target layer, data text, an integer parameter and named values.
// A value type, copied into and out of the message queue.
class Message
{
  public:
    Message();
    explicit Message(const std::string& name);
    Message(const std::string& name, const std::string& data);
    Message(const std::string& name, int integerParam);
    Message(const std::string& name, const std::string& data, int integerParam);
    explicit Message(int integerParam);

    bool is(const std::string& name) const;
    bool is(const std::string& name, const std::string& data) const;

    const std::string& getPublisher() const { return _publisher; }
    const std::string& getData() const { return _data; }
    int getIntegerParam() const { return _integerParam; }
    // Changes go into the message.
    VariableSet& getVariables() { return _variables; }
    const VariableSet& getVariables() const { return _variables; }
    const std::string& getTargetLayer() const { return _targetLayer; }

    void setTargetLayer(const std::string& layerName);
    // Sets the target layer and returns this message, so a message and its target fit in one
    // expression.
    Message& To(const std::string& layerName);

    // The message queue strips "post:" prefixes with it.
    void setPublisher(const std::string& name);

    // Message("name", "data", 5[, VariableSet(...)]); the target layer is not shown.
    std::string Dump() const;

  private:
    std::string _publisher;
    std::string _targetLayer;
    std::string _data;
    int _integerParam = 0;
    VariableSet _variables;
};
