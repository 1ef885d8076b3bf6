#pragma once

// Registers the encyclopedia, the fish view, the experience and rank-up popups, the small
// popups and the other-games popup with the widget factory.
void RegisterFishipediaPopups();
