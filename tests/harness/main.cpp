#include "frame/EngineGlobals.h"
#include "game/data/GameGlobals.h"
#include "harness/FrameRecord.h"
#include "harness/ScenarioProgram.h"

namespace
{
// Built before main and destroyed after it, in the engine's fixed order, as in the player's program.
// The game state and statistics come before the engine's rows and go after them.
GameGlobals g_gameGlobals;
Core::EngineGlobals g_engineGlobals;
} // namespace

// The tests' program: the game as the player's program runs it, and with it what the tests and
// benches drive it by: the scenarios (tests/app/README.md), the deterministic mode's words
// ("-deterministic", "-step=", "-seed=", "-clock=" and their BRINEMOOR_ variables) and the frame
// record (BRINEMOOR_FRAME_RECORD). Usage as the game's, with those words besides.
int main(int argc, char** argv)
{
    ScenarioRunHooks hooks;
    FrameRecordHooks frameRecord(hooks);
    return RunGame(argc, argv, g_gameGlobals, &frameRecord);
}
