#pragma once

// Registers the game's widget classes with the widget factory ("SwitchGroupWidget", "Texture",
// "HelpWidget", "PopupGroupWidget", "GameControls"), after the engine's classes and before any
// layer file is read; main thread.
void RegisterGameWidgets();
