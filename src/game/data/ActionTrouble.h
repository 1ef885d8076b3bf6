#pragma once

#include <functional>
#include <string>

// Tells the player, over the running game, that an action they asked for did not work: a page
// that could not be opened, a screensaver that could not be installed. The game's window shows the
// text (a sink set from above for the time of play); it is logged as an error either way. Never a
// box in front of the player. Main thread.
namespace ActionTrouble
{
typedef std::function<void(const std::string& text)> Sink;
void SetSink(Sink sink);
// The text of the text table's id (the id itself when the table lacks it), logged and shown.
void Tell(const std::string& textId);
} // namespace ActionTrouble
