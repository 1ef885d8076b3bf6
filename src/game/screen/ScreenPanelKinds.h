#pragma once

#include "game/widgets/Panel.h"

#include <functional>

// Makes a panel of a class that lives in a library beside this one (the design inventory and the
// freemium logo are popups' classes); the panel draws at the given priority.
typedef std::function<PanelPtr()> OuterPanelMaker;

// Registers the panel kinds of the panels file: the tools, counters and buttons that this library
// builds, the backgrounds panel of the tank library, and "Design" and "LogoFreemium" through the
// makers given (an empty maker leaves its kind unregistered, so its elements are skipped).
void RegisterScreenPanelKinds(OuterPanelMaker design = OuterPanelMaker(),
                              OuterPanelMaker freemium = OuterPanelMaker());
