/*
 * Builds, compares and prints messages; the constructors fill only the fields they are given, and
 * the rest stay empty or 0.
 */
#include "Core/Message.h"

#include <sstream>

Message::Message() = default;

Message::Message(const std::string& name) : _publisher(name) {}

Message::Message(const std::string& name, const std::string& data) : _publisher(name), _data(data) {}

Message::Message(const std::string& name, int integerParam) : _publisher(name), _integerParam(integerParam) {}

Message::Message(const std::string& name, const std::string& data, int integerParam)
    : _publisher(name), _data(data), _integerParam(integerParam)
{
}

// Leaves the publisher empty, so is() matches such a message only against an empty name.
Message::Message(int integerParam) : _integerParam(integerParam) {}

bool Message::is(const std::string& name) const
{
    return _publisher == name;
}

bool Message::is(const std::string& name, const std::string& data) const
{
    // Both texts must match exactly, case included; the target layer and the integer play no part.
    return _publisher == name && _data == data;
}

void Message::setTargetLayer(const std::string& layerName)
{
    _targetLayer = layerName;
}

Message& Message::To(const std::string& layerName)
{
    _targetLayer = layerName;
    return *this;
}

void Message::setPublisher(const std::string& name)
{
    _publisher = name;
}

// Quotes inside the texts are printed as they are, so the result is for reading, not for parsing.
std::string Message::Dump() const
{
    std::string text = "Message(\"" + _publisher + "\", \"" + _data + "\", " + std::to_string(_integerParam);
    if (!_variables.empty())
    {
        text += ", " + _variables.Dump();
    }
    return text + ")";
}
