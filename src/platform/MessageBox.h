#pragma once

#include <string>

// Modal message boxes go through one sink: a real box when there is a display, a logging sink in
// tests and headless runs so nothing ever blocks there.
namespace Platform
{
enum class MessageBoxKind
{
    Information,
    Warning,
    Error
};

class MessageBoxSink
{
  public:
    virtual ~MessageBoxSink() = default;
    virtual void Show(const std::string& title, const std::string& text, MessageBoxKind kind) = 0;
};

// Null leaves boxes unshown. The caller keeps ownership.
void SetMessageBoxSink(MessageBoxSink* sink);
MessageBoxSink* GetMessageBoxSink();
void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind);
} // namespace Platform
