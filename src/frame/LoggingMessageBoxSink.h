#pragma once

#include "platform/MessageBox.h"

namespace Core
{
// Message boxes of headless runs and tests: one log line each, never blocking.
class LoggingMessageBoxSink final : public Platform::MessageBoxSink
{
  public:
    void Show(const std::string& title, const std::string& text, Platform::MessageBoxKind kind) override;
};
} // namespace Core
