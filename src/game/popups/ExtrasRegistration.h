#pragma once

// Registers the extra screens with the widget factory: the screensaver options and tank view,
// the extras, credits, concept-art, cup and bonus-levels screens and the closing movie.
void RegisterExtrasWidgets();
