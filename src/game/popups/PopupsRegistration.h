#pragma once

// Registers the popups' widget classes with the widget factory and lets reached achievements
// queue their boards. Called once from the game's type registration.
void RegisterPopupWidgets();
