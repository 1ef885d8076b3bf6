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

// A box on the screen shows at most this many lines of at most this many characters, so that the
// box and its button fit the game's window whatever the text (a long script stack trace); the
// sinks get the whole text, and the screen's sink fits it.
constexpr size_t MESSAGE_BOX_LINES = 30;
constexpr size_t MESSAGE_BOX_COLUMNS = 100;

// The text cut to maxLines lines of at most maxColumns bytes (never inside a UTF-8 sequence):
// a longer line ends in "...", and the lines between the first and the last ones kept are
// replaced by one line that says how many were left out.
std::string FitMessageBoxText(const std::string& text, size_t maxLines, size_t maxColumns);

// Null leaves boxes unshown. The caller keeps ownership.
void SetMessageBoxSink(MessageBoxSink* sink);
void ShowMessageBox(const std::string& title, const std::string& text, MessageBoxKind kind);
} // namespace Platform
