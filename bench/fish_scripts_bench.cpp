// 30 fish of the demo species swim under the demo behaviour scripts of data/ (LoadBehaviours.lua):
// every frame each fish publishes itself to the scripts, asks for behaviours when its queue runs
// empty, runs its actions' init functions, and its school steers it. Printed: the fish updates per
// frame with their script calls, beside the 60 fps frame budget, as a ratio.
#include "Core/Script.h"
#include "frame/EngineScriptBindings.h"
#include "game/data/GameInfo.h"
#include "game/fish/Fish.h"
#include "game/fish/GregariousGroup.h"
#include "SourcePaths.h"
#include "game/services/lua/GameScriptBindings.h"
#include "support/RecordingRenderDevice.h"

#include <boost/make_shared.hpp>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <unistd.h>

namespace
{
constexpr int FISH = 30;
constexpr int FRAMES = 3000;
constexpr float DT = 1.0f / 60.0f;
constexpr double FRAME_BUDGET_MS = 1000.0 / 60.0;

int g_scriptCalls = 0;

struct Tank
{
    std::list<BaseTankItemPtr> items;
    std::map<int, boost::shared_ptr<GregariousGroup>> schools;

    void Frame()
    {
        for (const BaseTankItemPtr& item : items)
            item->Update(DT);
        for (auto& entry : schools)
            entry.second->Update(DT, items);
    }
};

double FramesMilliseconds(Tank& tank, int frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i)
        tank.Frame();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / frames;
}
} // namespace

int main()
{
    char folder[] = "/tmp/fish_scripts_bench_XXXXXX";
    if (!mkdtemp(folder))
    {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string data = BRINEMOOR_SOURCE_DIR "/data/";
    char previous[PATH_MAX];
    if (!getcwd(previous, sizeof(previous)) || chdir(data.c_str()) != 0)
    {
        std::perror("data folder");
        return 1;
    }
    int status = 0;
    {
        // The fish's parts load their pictures through the render device; the figure is the
        // scripts' and the fish's update, so a device that only records stands in for the GPU.
        TestSupport::RecordingRenderDevice recording;
        Render::device = &recording;
        GameInfo game;
        game.SetUserFolder(std::string(folder) + "/");
        game.SetDataFolder(data);
        game.Load();
        if (!game.CurrentPlayerInfo())
        {
            game.AddNewPlayer("Bench");
            game.setActivePlayer("Bench");
        }
        LuaInit();
        lua_State* L = MainLuaState();
        RegisterGameScriptBindings(L);
        RegisterEngineScriptBindings();
        RegisterGameScriptGlobals(L);
        LuaDoFile("LoadBehaviours.lua");
        // Counts every call the fish make into the scripts' behaviour and action functions.
        LuaDoString(
            "local count = 0\n"
            "for name, f in pairs(_G) do\n"
            "  if type(f) == 'function' and (name:find('^Init_') or name:find('^Finish_') or name:find('^Action_')\n"
            "      or name == 'SetNewBehaviour' or name == 'SetBehaviourTest') then\n"
            "    _G[name] = function(...) fishScriptCalls = fishScriptCalls + 1; return f(...) end\n"
            "  end\n"
            "end\n"
            "fishScriptCalls = 0");
        if (luabind::type(luabind::globals(L)["SetNewBehaviour"]) != LUA_TFUNCTION)
        {
            std::fprintf(stderr, "the behaviour scripts did not load\n");
            status = 1;
        }
        else
        {
            Tank tank;
            const int species = game.GetFishDescriptionCount();
            for (int i = 0; i < FISH; ++i)
            {
                const int index = i % species;
                const FishDescription& description = game.GetFishDescription(index);
                boost::shared_ptr<GregariousGroup> school;
                if (description.gregarious)
                {
                    auto& slot = tank.schools[index];
                    if (!slot)
                        slot = boost::make_shared<GregariousGroup>(index);
                    school = slot;
                }
                tank.items.push_back(boost::make_shared<Fish>(index, false, game.threeD.GetRandomFishPos(), "Male",
                                                              "Bench", description.animationId, 5.0f, 0.0f, 0, school,
                                                              "Bench" + std::to_string(i), "", false));
            }
            FramesMilliseconds(tank, 120);
            luabind::globals(L)["fishScriptCalls"] = 0;
            const double perFrame = FramesMilliseconds(tank, FRAMES);
            g_scriptCalls = luabind::object_cast<int>(luabind::globals(L)["fishScriptCalls"]);
            std::printf("%d fish under the demo behaviour scripts: %.4f ms per frame (%.1f behaviour and action "
                        "script calls per frame)\n",
                        FISH, perFrame, static_cast<double>(g_scriptCalls) / FRAMES);
            std::printf("frame budget at 60 fps (reference): %.4f ms\n", FRAME_BUDGET_MS);
            std::printf("ratio cost/budget: %.4f\n", perFrame / FRAME_BUDGET_MS);
            LuaDoString("fish = nil; collectgarbage()");
        }
        Render::device = nullptr;
    }
    if (chdir(previous) != 0)
        std::perror("chdir");
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}
