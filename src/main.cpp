#include "frame/EngineGlobals.h"
#include "app/GameStartup.h"
#include "game/data/GameGlobals.h"

namespace
{
// Built before main and destroyed after it, in the engine's fixed order.
// The game state and statistics come before the engine's rows and go after them.
GameGlobals g_gameGlobals;
Core::EngineGlobals g_engineGlobals;
} // namespace

// Usage: Brinemoor [--mode=NAME] [-screensaver] [data folder]. The data folder (default: the
// current folder) holds "Settings.xml"; without that file the program ends at once with 0.
int main(int argc, char** argv)
{
    return RunGame(argc, argv, g_gameGlobals);
}
