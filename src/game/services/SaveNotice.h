#pragma once

#include <string>

// The notice that tells the player at once, over the running game, that a save (or an action
// the player asked for) failed: a dark band across the top of the window (short of the top right
// corner, where the tank screen's menu button lies) with the text, shown for
// a while (a newer notice replaces it). It takes no input from the game behind it and blocks
// nothing. Main thread.
namespace SaveNotice
{
// Seconds a notice stays on screen.
constexpr float SHOWN_SECONDS = 12.0f;

// Shows the text (lines cut at "\n"), replacing a notice on screen; logs "Save notice shown: "
// with its first line.
void Show(const std::string& text);
// The same band for an action the player asked for that did not work; logs "Notice shown: ".
void ShowTrouble(const std::string& text);
void Update(float dt);
// Draws the band in the screen's coordinates (y up); nothing when no notice is shown.
void Draw();
bool IsShown();
const std::string& GetText();
void Clear();
} // namespace SaveNotice
