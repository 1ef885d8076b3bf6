#pragma once

// Registers every engine widget class under its layer-file name with the widget factory, in the
// engine's order, and installs what the stock widgets draw and play through (the text drawer of
// button faces, the widget sample player over the audio manager). Called once at start-up from the
// application's RegisterTypes, before any layer file is read; main thread.
void RegisterEngineWidgets();

// The text drawer and the sample player alone (RegisterEngineWidgets calls it).
void InstallEngineWidgetServices();
