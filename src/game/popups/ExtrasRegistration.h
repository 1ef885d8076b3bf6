#pragma once

// Registers the extra screens with the widget factory: the screensaver options and tank view,
// the extras, credits and concept-art screens.
void RegisterExtrasWidgets();
