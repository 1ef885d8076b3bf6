#include "Core/Script.h"
#include "frame/EngineScriptBindings.h"
#include "game/data/GameInfo.h"
#include "SourcePaths.h"
#include "game/services/lua/GameScriptBindings.h"

#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
constexpr int FISH = 30;
constexpr int FRAMES = 3000;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;

// One frame of a fish's behaviour script through the game's interface: its timer, the view
// space's projections and random positions, the game state's values, the mouse. Eleven bound
// calls per fish.
const char* const FISH_SCRIPT = R"(
local fish = {}
for i = 1, FISH do
  fish[i] = { pos = _3D:GetRandomFishPos(), event = PeriodicEvent(1, 3, 0) }
end
local seen = 0
function FishFrame(dt)
  for i = 1, #fish do
    local f = fish[i]
    if f.event:Update(dt) > 0 then
      f.pos = _3D:GetRandomNearFishPos(f.pos, 100)
    end
    local screen = _3D:Get2DScreenPosFrom3DSpacePos(f.pos)
    if screen.x > 100 and screen.x < 920 and screen.y > 100 and screen.y < 530 then seen = seen + 1 end
    f.pos = _3D:GetAllowedFishPos(f.pos)
    local near = _3D:Get3DScreenPosFrom3DSpacePos(f.pos)
    local mouse = _3D:Get3DScreenPosFrom2DScreenPos(mainInput:GetMousePos())
    if gameInfo:IsRelaxMode() or gameInfo:getLocalInt("Money", 0) < 0 then seen = seen - 1 end
    if gameInfo:getGlobalBool("fish:TurnOffAllAnimations", false) then seen = seen + 1 end
    f.mood = RandomInt(0, 10) + near.z * 0 + mouse.z * 0
  end
end
)";

double FramesMilliseconds(int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
    {
        LuaDoString("FishFrame(0.016)");
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}
} // namespace

// The registration runs in the program's order: the game's names, the engine's, the game's
// globals. The fish's own classes are not part of the figure until they exist.
int main()
{
    char folder[] = "/tmp/gamescript_bench_XXXXXX";
    if (!mkdtemp(folder))
    {
        std::perror("mkdtemp");
        return 1;
    }
    GameInfo game;
    game.SetUserFolder(std::string(folder) + "/");
    game.SetDataFolder(BRINEMOOR_SOURCE_DIR "/tests/fixtures/game/data/set/");
    game.Load();

    LuaInit();
    lua_State* L = MainLuaState();
    RegisterGameScriptBindings(L);
    RegisterEngineScriptBindings();
    RegisterGameScriptGlobals(L);
    luabind::globals(L)["FISH"] = FISH;
    LuaDoString(FISH_SCRIPT);
    if (luabind::type(luabind::globals(L)["FishFrame"]) != LUA_TFUNCTION)
    {
        std::fprintf(stderr, "the fish script did not load\n");
        return 1;
    }

    FramesMilliseconds(100);
    const double perFrame = FramesMilliseconds(FRAMES);
    std::printf("game-script calls of %d fish (11 bound calls each): %.4f ms per frame\n", FISH, perFrame);
    std::printf("frame budget at 60 fps (reference): %.4f ms\n", FRAME_BUDGET_MS);
    std::printf("ratio cost/budget: %.4f\n", perFrame / FRAME_BUDGET_MS);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return 0;
}
