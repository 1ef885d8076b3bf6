#pragma once

// Registers the panel kinds of the panels file that this library builds: "cursor", "food",
// "LandingNetPanel" and "MoveDecorationPanel".
void RegisterScreenPanelKinds();
