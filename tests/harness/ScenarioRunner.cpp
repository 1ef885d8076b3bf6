#include "harness/ScenarioRunner.h"

#include "Core/Log.h"
#include "harness/ScenarioGame.h"
#include "harness/ScenarioLogLines.h"
#include "harness/ScenarioQueries.h"
#include "game/data/GameInfo.h"
#include "game/data/PlayerInfo.h"
#include "platform/Deterministic.h"
#include "platform/gl/Device9.h"
#include "render/RenderDeviceInterface.h"

#include <SDL.h>
#include <algorithm>
#include <boost/filesystem.hpp>
#include <boost/make_shared.hpp>
#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
const char* const SCENARIO_SWITCH = "-scenario=";
const char* const OUTPUT_SWITCH = "-scenario-output=";
const char* const FRAMES_SWITCH = "-scenario-frames=";
const char* const KIT_SWITCH = "-scenario-kit=";

bool StartsWith(const std::string& word, const char* prefix)
{
    return word.compare(0, std::strlen(prefix), prefix) == 0;
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The name a failure gives the script by: its path from "tests/" on when it has one (short
// enough for Lua's chunk names), else the file's name.
std::string ShownName(const std::string& file)
{
    const std::string::size_type tests = file.rfind("/tests/");
    if (tests != std::string::npos)
        return file.substr(tests + 1);
    return boost::filesystem::path(file).filename().string();
}

ScenarioRunner& Runner(lua_State* L)
{
    return *static_cast<ScenarioRunner*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// "file.lua:12" of the scenario's line that called the running function; when a step of the kit
// called it, the scenario's line that called the step, then the kit's line:
// "scenario.lua:12 (scenario-kit.lua:30)".
std::string g_kitChunk;

std::string Where(lua_State* L)
{
    std::string inner;
    lua_Debug frame;
    for (int level = 1; lua_getstack(L, level, &frame); ++level)
    {
        if (!lua_getinfo(L, "Sl", &frame) || frame.currentline <= 0)
            continue;
        const std::string line = std::string(frame.short_src) + ":" + std::to_string(frame.currentline);
        if (g_kitChunk.empty() || g_kitChunk != frame.source)
            return inner.empty() ? line : line + " (" + inner + ")";
        if (inner.empty())
            inner = line;
    }
    luaL_where(L, 1);
    std::string where = lua_tostring(L, -1);
    lua_pop(L, 1);
    while (!where.empty() && (where.back() == ':' || where.back() == ' '))
        where.pop_back();
    return where.empty() ? "the scenario" : where;
}

std::string ToText(lua_State* L, int index)
{
    if (lua_isnoneornil(L, index))
        return "nil";
    if (lua_type(L, index) == LUA_TBOOLEAN)
        return lua_toboolean(L, index) ? "true" : "false";
    if (lua_type(L, index) == LUA_TSTRING)
        return "\"" + std::string(lua_tostring(L, index)) + "\"";
    if (lua_isnumber(L, index))
    {
        std::ostringstream text;
        text << lua_tonumber(L, index);
        return text.str();
    }
    return luaL_typename(L, index);
}

int Integer(lua_State* L, int index)
{
    return static_cast<int>(luaL_checkinteger(L, index));
}

SDL_Event MouseMotion(int x, int y, uint32_t buttons)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = 0; // the one window
    event.motion.x = x;
    event.motion.y = y;
    event.motion.state = buttons;
    return event;
}

SDL_Event MouseButton(int x, int y, uint8_t button, bool down, uint8_t clicks)
{
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = 0;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

uint8_t ButtonOf(lua_State* L, int index)
{
    const char* name = luaL_optstring(L, index, "left");
    if (std::strcmp(name, "left") == 0)
        return SDL_BUTTON_LEFT;
    if (std::strcmp(name, "right") == 0)
        return SDL_BUTTON_RIGHT;
    if (std::strcmp(name, "middle") == 0)
        return SDL_BUTTON_MIDDLE;
    luaL_error(L, "no mouse button \"%s\" (left, right or middle)", name);
    return 0;
}

// Lua's errors and yields leave a C function by a long jump, past the destructors of its locals:
// every function here ends them (or lets its objects go) before it raises or yields.

// Raises the message on the stack's top as an error of the scenario's calling line.
int RaiseWithLine(lua_State* L)
{
    luaL_where(L, 1);
    lua_insert(L, -2);
    lua_concat(L, 2);
    return lua_error(L);
}

// Schedules a press and release at the point, after a move there; the scenario goes on once the
// game has taken them.
int ClickAt(lua_State* L, int x, int y, uint8_t button, uint8_t clicks)
{
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, MouseMotion(x, y, 0));
    for (uint8_t click = 1; click <= clicks; ++click)
    {
        runner.Schedule(2 * click - 1, MouseButton(x, y, button, true, click));
        runner.Schedule(2 * click, MouseButton(x, y, button, false, click));
    }
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

int LuaWait(lua_State* L)
{
    const int frames = Integer(L, 1);
    if (frames < 1)
        return luaL_error(L, "wait(%d): at least one frame", frames);
    const char* what = lua_type(L, 2) == LUA_TSTRING ? lua_tostring(L, 2) : "";
    if (!*what)
        return luaL_error(L, "wait(%d): say what the frames are for, wait(%d, what)", frames, frames);
    Runner(L).WaitFrames(frames, what, Where(L));
    return lua_yield(L, 0);
}

int LuaWaitUntil(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TFUNCTION);
    const int limit = Integer(L, 2);
    if (limit < 1)
        return luaL_error(L, "wait_until: a limit of at least one frame");
    const char* what = luaL_optstring(L, 3, "the condition");
    // Already true: no frame passes.
    lua_pushvalue(L, 1);
    lua_call(L, 0, 1);
    const bool done = lua_toboolean(L, -1);
    lua_pop(L, 1);
    if (done)
    {
        lua_pushinteger(L, 0);
        return 1;
    }
    lua_pushvalue(L, 1);
    const int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    Runner(L).WaitUntil(reference, limit, what, Where(L));
    return lua_yield(L, 0);
}

int LuaClick(lua_State* L)
{
    return ClickAt(L, Integer(L, 1), Integer(L, 2), ButtonOf(L, 3), 1);
}

int LuaDoubleClick(lua_State* L)
{
    return ClickAt(L, Integer(L, 1), Integer(L, 2), SDL_BUTTON_LEFT, 2);
}

int LuaMove(lua_State* L)
{
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, MouseMotion(Integer(L, 1), Integer(L, 2), 0));
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

int LuaPress(lua_State* L)
{
    const char* layer = luaL_checkstring(L, 1);
    const char* widget = luaL_checkstring(L, 2);
    ScenarioGame::Point centre;
    bool visible = false;
    if (!ScenarioGame::WidgetCentre(layer, widget, centre, visible))
        return luaL_error(L, "press: no widget %s in a layer %s on the screen", widget, layer);
    if (!visible)
        return luaL_error(L, "press: the widget %s of %s is hidden", widget, layer);
    return ClickAt(L, centre.x, centre.y, SDL_BUTTON_LEFT, 1);
}

// drag(x1, y1, x2, y2[, steps]): pressed at the first point, moved in steps a frame each, released
// at the second.
int LuaDrag(lua_State* L)
{
    const int x1 = Integer(L, 1), y1 = Integer(L, 2), x2 = Integer(L, 3), y2 = Integer(L, 4);
    const int steps = static_cast<int>(luaL_optinteger(L, 5, 10));
    if (steps < 1)
        return luaL_error(L, "drag: at least one step");
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, MouseMotion(x1, y1, 0));
    runner.Schedule(1, MouseButton(x1, y1, SDL_BUTTON_LEFT, true, 1));
    for (int step = 1; step <= steps; ++step)
    {
        const int x = x1 + (x2 - x1) * step / steps;
        const int y = y1 + (y2 - y1) * step / steps;
        runner.Schedule(1 + step, MouseMotion(x, y, SDL_BUTTON_LMASK));
    }
    runner.Schedule(2 + steps, MouseButton(x2, y2, SDL_BUTTON_LEFT, false, 1));
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

// wheel(x, y, notches): the pointer moved there, then the wheel turned (away from the player for
// a positive count), a notch a frame.
int LuaWheel(lua_State* L)
{
    const int x = Integer(L, 1), y = Integer(L, 2), notches = Integer(L, 3);
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, MouseMotion(x, y, 0));
    for (int notch = 0; notch < std::abs(notches); ++notch)
    {
        SDL_Event event{};
        event.type = SDL_MOUSEWHEEL;
        event.wheel.y = notches > 0 ? 1 : -1;
        event.wheel.preciseY = notches > 0 ? 1.0f : -1.0f;
        event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        runner.Schedule(1 + notch, event);
    }
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

// key("Return"), key("alt+F4"), key("ctrl+shift+S"): SDL's key names, pressed and released.
int LuaKey(lua_State* L)
{
    const char* written = luaL_checkstring(L, 1);
    uint16_t mods = 0;
    SDL_Keycode code = SDLK_UNKNOWN;
    bool bad = false;
    {
        std::string name = written;
        for (;;)
        {
            const std::string::size_type plus = name.find('+');
            if (plus == std::string::npos || plus + 1 == name.size())
                break;
            const std::string mod = name.substr(0, plus);
            if (mod == "alt")
                mods |= KMOD_LALT;
            else if (mod == "ctrl")
                mods |= KMOD_LCTRL;
            else if (mod == "shift")
                mods |= KMOD_LSHIFT;
            else
            {
                lua_pushfstring(L, "key: no modifier \"%s\" (alt, ctrl or shift)", mod.c_str());
                bad = true;
                break;
            }
            name = name.substr(plus + 1);
        }
        if (!bad)
        {
            code = SDL_GetKeyFromName(name.c_str());
            if (code == SDLK_UNKNOWN)
            {
                lua_pushfstring(L, "key: no key \"%s\"", name.c_str());
                bad = true;
            }
        }
    }
    if (bad)
        return RaiseWithLine(L);
    SDL_Event event{};
    event.key.windowID = 0;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    event.key.keysym.mod = mods;
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    runner.Schedule(1, event);
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

// type("Coralie"): the text as the system's text input gives it, a character a frame.
int LuaType(lua_State* L)
{
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    ScenarioRunner& runner = Runner(L);
    int frame = 0;
    for (size_t i = 0; i < length;)
    {
        size_t bytes = 1;
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            bytes = 4;
        else if (lead >= 0xE0)
            bytes = 3;
        else if (lead >= 0xC0)
            bytes = 2;
        bytes = std::min(bytes, length - i);
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        event.text.windowID = 0;
        std::memcpy(event.text.text, text + i, bytes);
        runner.Schedule(frame++, event);
        i += bytes;
    }
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

// expect_game_end(frames): the scenario is about to end the game itself (Alt+F4, the quit
// button); from here the scenario passes when the main loop returns within that many frames, and
// fails when it does not.
int LuaExpectGameEnd(lua_State* L)
{
    const int limit = Integer(L, 1);
    if (limit < 1)
        return luaL_error(L, "expect_game_end: a limit of at least one frame");
    Runner(L).ExpectGameEnd(limit, Where(L));
    return 0;
}

// set_player_int(name, value): an integer of the active player's records set, as a fixture's
// profile would hold it; fails without a player.
int LuaSetPlayerInt(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    const int value = Integer(L, 2);
    GameInfo* info = GameInfo::Current();
    PlayerInfo* player = info ? info->CurrentPlayerInfo() : nullptr;
    if (!player)
        return luaL_error(L, "set_player_int: no active player");
    player->setInt(name, value);
    return 0;
}

// A state query of the table (upvalue 2), asked with the call's arguments; a wrong argument fails
// with the query's name and the argument's.
int LuaQuery(lua_State* L)
{
    const ScenarioQuery& query = *static_cast<const ScenarioQuery*>(lua_touserdata(L, lua_upvalueindex(2)));
    int results = 0;
    bool refused = false;
    {
        const ScenarioArguments arguments = ReadScenarioArguments(L, query, &Runner(L).GetLogLines());
        const ScenarioValue answer = query.ask(arguments);
        refused = !arguments.GetError().empty();
        if (refused)
            lua_pushstring(L, arguments.GetError().c_str());
        else
            results = PushScenarioValue(L, answer);
    }
    return refused ? RaiseWithLine(L) : results;
}

int LuaSetClock(lua_State* L)
{
    if (!Platform::IsDeterministic())
        return luaL_error(L, "set_clock: the game does not run in its deterministic mode");
    Platform::SetWallClock(static_cast<int64_t>(luaL_checknumber(L, 1)));
    return 0;
}

int LuaAdvanceClock(lua_State* L)
{
    if (!Platform::IsDeterministic())
        return luaL_error(L, "advance_clock: the game does not run in its deterministic mode");
    Platform::AdvanceWallClock(static_cast<int64_t>(luaL_checknumber(L, 1)));
    return 0;
}

std::string InFolder(const std::string& folder, const std::string& path)
{
    if (path.empty() || path[0] == '/' || folder.empty())
        return path;
    return folder + "/" + path;
}

int LuaScreenshot(lua_State* L)
{
    ScenarioRunner& runner = Runner(L);
    runner.RequestPicture(InFolder(runner.GetOutputFolder(), luaL_checkstring(L, 1)), Where(L));
    return lua_yield(L, 0);
}

// Whether two pictures are alike within the limit; what differs in words. The arguments are
// checked by the caller.
bool ComparePaths(ScenarioRunner& runner, const char* shotName, const char* referenceName, int limit,
                  std::string& description)
{
    const std::string shot = InFolder(runner.GetOutputFolder(), shotName);
    const std::string reference = InFolder(runner.GetScenarioFolder(), referenceName);
    ScenarioPicture shown, expected;
    std::string error;
    if (!ReadScenarioPng(shot, shown, error))
    {
        description = error;
        return false;
    }
    // A developer who has looked at the new pictures takes them as the references.
    const char* refresh = std::getenv("BRINEMOOR_REFRESH_REFERENCES");
    if (refresh && *refresh && std::string(refresh) != "0")
    {
        boost::system::error_code copyError;
        boost::filesystem::copy_file(shot, reference, boost::filesystem::copy_options::overwrite_existing, copyError);
        description = copyError ? "the reference " + reference + " cannot be written: " + copyError.message() : "";
        return !copyError;
    }
    if (!ReadScenarioPng(reference, expected, error))
    {
        description = "no reference picture (" + error + "); the game's is " + shot;
        return false;
    }
    const PictureDifference difference = ComparePictures(shown, expected, limit);
    description = DescribeDifference(difference, shown, expected, limit);
    if (difference.sameSize && difference.differing == 0)
        return true;
    description = shot + " against " + reference + ": " + description;
    return false;
}

// compare(shot, reference[, limit]): true, or false and what differs.
int LuaCompare(lua_State* L)
{
    const char* shot = luaL_checkstring(L, 1);
    const char* reference = luaL_checkstring(L, 2);
    const int limit = static_cast<int>(luaL_optinteger(L, 3, 0));
    std::string description;
    const bool same = ComparePaths(Runner(L), shot, reference, limit, description);
    lua_pushboolean(L, same);
    lua_pushstring(L, description.c_str());
    return 2;
}

int LuaExpectPicture(lua_State* L)
{
    const char* shot = luaL_checkstring(L, 1);
    const char* reference = luaL_checkstring(L, 2);
    const int limit = static_cast<int>(luaL_optinteger(L, 3, 0));
    bool same = false;
    {
        std::string description;
        same = ComparePaths(Runner(L), shot, reference, limit, description);
        if (!same)
            Runner(L).Fail(Where(L) + ": the picture differs from its reference: " + description);
    }
    return same ? 0 : lua_yield(L, 0);
}

int LuaExpect(lua_State* L)
{
    if (lua_toboolean(L, 1))
        return 0;
    Runner(L).Fail(Where(L) + ": " + luaL_optstring(L, 2, "expectation not met"));
    return lua_yield(L, 0);
}

// expect_eq(shown, expected[, what]).
int LuaExpectEq(lua_State* L)
{
    lua_settop(L, 3);
    if (lua_compare(L, 1, 2, LUA_OPEQ))
        return 0;
    const char* what = lua_isnoneornil(L, 3) ? "the value" : luaL_tolstring(L, 3, nullptr);
    Runner(L).Fail(Where(L) + ": " + what + ": expected " + ToText(L, 2) + ", the game showed " + ToText(L, 1));
    return lua_yield(L, 0);
}

int LuaPass(lua_State* L)
{
    Runner(L).Pass();
    return lua_yield(L, 0);
}

int LuaFail(lua_State* L)
{
    Runner(L).Fail(Where(L) + ": " + luaL_optstring(L, 1, "failed"));
    return lua_yield(L, 0);
}

int LuaLog(lua_State* L)
{
    std::fprintf(stdout, "scenario: %s: frame %d: %s\n", Where(L).c_str(), Runner(L).GetFrame(),
                 luaL_checkstring(L, 1));
    std::fflush(stdout);
    return 0;
}

int LuaFrame(lua_State* L)
{
    lua_pushinteger(L, Runner(L).GetFrame());
    return 1;
}

// ---- the tank screen's scenarios ----
// drag_path({x1, y1, x2, y2, ...}[, steps]): pressed at the first point, moved along each leg to the
// next point a step a frame (steps a leg, 10 unless given), released at the last point: strokes
// back and forth with the button held.
int LuaDragPath(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const int steps = static_cast<int>(luaL_optinteger(L, 2, 10));
    if (steps < 1)
        return luaL_error(L, "drag_path: at least one step a leg");
    const lua_Integer count = luaL_len(L, 1);
    if (count < 4 || count % 2 != 0)
        return luaL_error(L, "drag_path: two points or more, an x and a y each");
    std::vector<int> points;
    for (lua_Integer i = 1; i <= count; ++i)
    {
        lua_rawgeti(L, 1, i);
        int valid = 0;
        const lua_Integer value = lua_tointegerx(L, -1, &valid);
        lua_pop(L, 1);
        if (!valid)
            return luaL_error(L, "drag_path: point coordinate %d is no integer", static_cast<int>(i));
        points.push_back(static_cast<int>(value));
    }
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, MouseMotion(points[0], points[1], 0));
    runner.Schedule(1, MouseButton(points[0], points[1], SDL_BUTTON_LEFT, true, 1));
    int frame = 1;
    for (size_t leg = 2; leg + 1 < points.size(); leg += 2)
    {
        const int x1 = points[leg - 2], y1 = points[leg - 1], x2 = points[leg], y2 = points[leg + 1];
        for (int step = 1; step <= steps; ++step)
            runner.Schedule(++frame, MouseMotion(x1 + (x2 - x1) * step / steps, y1 + (y2 - y1) * step / steps,
                                                 SDL_BUTTON_LMASK));
    }
    runner.Schedule(frame + 1, MouseButton(points[points.size() - 2], points.back(), SDL_BUTTON_LEFT, false, 1));
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

// ---- picture parts ----
// crop_picture(shot, out, x, y, width, height[, every]): the part of a screenshot (rows from the top)
// as a picture of its own under the run's folder, to compare with a small reference; with every = n
// only each n-th pixel of each n-th row (a small reference of a large part). Returns its path.
int LuaCropPicture(lua_State* L)
{
    const char* shotName = luaL_checkstring(L, 1);
    const char* outName = luaL_checkstring(L, 2);
    const int x = Integer(L, 3), y = Integer(L, 4), width = Integer(L, 5), height = Integer(L, 6);
    const int every = static_cast<int>(luaL_optinteger(L, 7, 1));
    if (every < 1)
        return luaL_error(L, "crop_picture: every %d-th pixel", every);
    bool bad = false;
    {
        ScenarioRunner& runner = Runner(L);
        const std::string shot = InFolder(runner.GetOutputFolder(), shotName);
        const std::string out = InFolder(runner.GetOutputFolder(), outName);
        ScenarioPicture whole;
        std::string error;
        if (!ReadScenarioPng(shot, whole, error))
        {
            bad = true;
        }
        else if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > whole.width || y + height > whole.height)
        {
            error = std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(x) + ", " +
                    std::to_string(y) + " lies outside the " + std::to_string(whole.width) + "x" +
                    std::to_string(whole.height) + " picture " + shot;
            bad = true;
        }
        else
        {
            ScenarioPicture part;
            part.width = (width + every - 1) / every;
            part.height = (height + every - 1) / every;
            part.rgba.resize(size_t(part.width) * size_t(part.height) * 4);
            for (int row = 0; row < part.height; ++row)
                for (int column = 0; column < part.width; ++column)
                    std::memcpy(&part.rgba[(size_t(row) * size_t(part.width) + size_t(column)) * 4],
                                &whole.rgba[(size_t(y + row * every) * size_t(whole.width) + size_t(x + column * every)) * 4],
                                4);
            boost::system::error_code folderError;
            boost::filesystem::create_directories(boost::filesystem::path(out).parent_path(), folderError);
            bad = !WriteScenarioPng(out, part, error);
        }
        const std::string answer = bad ? "crop_picture: " + error : out;
        lua_pushstring(L, answer.c_str());
    }
    return bad ? RaiseWithLine(L) : 1;
}

// output_folder(): the folder the run's screenshots and files go to ("-scenario-output=").
int LuaOutputFolder(lua_State* L)
{
    lua_pushstring(L, Runner(L).GetOutputFolder().c_str());
    return 1;
}

// scenario_file(name): the path of a file beside the scenario (steps that scenarios share, loaded
// with loadfile).
int LuaScenarioFile(lua_State* L)
{
    const char* name = luaL_checkstring(L, 1);
    {
        const std::string path = InFolder(Runner(L).GetScenarioFolder(), name);
        lua_pushstring(L, path.c_str());
    }
    return 1;
}
// ---- end of picture parts ----

// blue_share(shot, x, y, width, height): the share of a part of a screenshot in the water's blue
// or the gravel's (blue more than 0.13 above red and above green), in thousandths; of the part
// that lies within the picture (0 when none does).
int LuaBlueShare(lua_State* L)
{
    const char* shotName = luaL_checkstring(L, 1);
    const int x = Integer(L, 2), y = Integer(L, 3), width = Integer(L, 4), height = Integer(L, 5);
    bool bad = false;
    double share = 0.0;
    {
        const std::string shot = InFolder(Runner(L).GetOutputFolder(), shotName);
        ScenarioPicture picture;
        std::string error;
        if (!ReadScenarioPng(shot, picture, error))
            bad = true;
        if (bad)
        {
            const std::string message = "blue_share: " + error;
            lua_pushstring(L, message.c_str());
        }
        else
        {
            // The part within the picture; none of it there: no share.
            const int left = std::max(x, 0), top = std::max(y, 0);
            const int right = std::min(x + width, picture.width), bottom = std::min(y + height, picture.height);
            long blue = 0;
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column)
                {
                    const uint8_t* p = &picture.rgba[(size_t(row) * size_t(picture.width) + size_t(column)) * 4];
                    if (p[2] / 255.0 > p[0] / 255.0 + 0.13 && p[2] > p[1])
                        ++blue;
                }
            if (right > left && bottom > top)
                share = 1000.0 * double(blue) / (double(right - left) * double(bottom - top));
        }
    }
    if (bad)
        return RaiseWithLine(L);
    lua_pushnumber(L, share);
    return 1;
}

// The grey of a colour (the luma of the red, green and blue), 0 to 255.
double Grey(double red, double green, double blue)
{
    return 0.212656 * red + 0.715158 * green + 0.072186 * blue;
}

// ---- picture measures ----
// What a part of a screenshot (window pixels, rows from the top, clipped to the picture) shows, for
// checks a whole reference would make too strict: the share of its pixels near a colour, the share
// redder than blue, its mean colour, the share that differs from another picture's same part.
// Reads the shot (beside the scenario's output) and hands every pixel of the part to `each` (red,
// green, blue; the other picture's pixel at the same place when one is given); the part's pixel
// count, or -1 with the error in `error`.
template <typename Each>
long MeasurePart(ScenarioRunner& runner, const char* shotName, const char* otherName, int x, int y, int width,
                 int height, std::string& error, Each each)
{
    ScenarioPicture picture, other;
    if (!ReadScenarioPng(InFolder(runner.GetOutputFolder(), shotName), picture, error))
        return -1;
    if (otherName && !ReadScenarioPng(InFolder(runner.GetOutputFolder(), otherName), other, error))
        return -1;
    const int right = std::min(x + width, otherName ? std::min(picture.width, other.width) : picture.width);
    const int bottom = std::min(y + height, otherName ? std::min(picture.height, other.height) : picture.height);
    const int left = std::max(x, 0), top = std::max(y, 0);
    if (right <= left || bottom <= top)
        return 0;
    for (int row = top; row < bottom; ++row)
        for (int column = left; column < right; ++column)
        {
            const uint8_t* p = &picture.rgba[(size_t(row) * size_t(picture.width) + size_t(column)) * 4];
            const uint8_t* q =
                otherName ? &other.rgba[(size_t(row) * size_t(other.width) + size_t(column)) * 4] : p;
            each(p, q);
        }
    return long(right - left) * long(bottom - top);
}

int RaiseMeasure(lua_State* L, const char* name, const std::string& error)
{
    lua_pushfstring(L, "%s: %s", name, error.c_str());
    return RaiseWithLine(L);
}

// colour_share(shot, x, y, width, height, red, green, blue, tolerance): the share, in thousandths,
// of the part's pixels whose colour lies within the tolerance of the colour (the distance in the
// colour cube, each channel 0 to 255: a fuzz of 10 % is 25.5).
int LuaColourShare(lua_State* L)
{
    const char* shot = luaL_checkstring(L, 1);
    const int x = Integer(L, 2), y = Integer(L, 3), width = Integer(L, 4), height = Integer(L, 5);
    const double colour[3] = {luaL_checknumber(L, 6), luaL_checknumber(L, 7), luaL_checknumber(L, 8)};
    const double tolerance = luaL_checknumber(L, 9);
    long near = 0;
    std::string error;
    const long area = MeasurePart(Runner(L), shot, nullptr, x, y, width, height, error,
                                  [&](const uint8_t* p, const uint8_t*) {
                                      double square = 0.0;
                                      for (int channel = 0; channel < 3; ++channel)
                                          square += (p[channel] - colour[channel]) * (p[channel] - colour[channel]);
                                      if (square <= tolerance * tolerance)
                                          ++near;
                                  });
    if (area < 0)
        return RaiseMeasure(L, "colour_share", error);
    lua_pushnumber(L, area ? 1000.0 * double(near) / double(area) : 0.0);
    return 1;
}

// redder_share(shot, x, y, width, height, margin): the share, in thousandths, of the part's pixels
// whose red lies more than the margin (0 to 1) above their blue: the tank's blots of dirt, brown and
// olive, in the blue water.
int LuaRedderShare(lua_State* L)
{
    const char* shot = luaL_checkstring(L, 1);
    const int x = Integer(L, 2), y = Integer(L, 3), width = Integer(L, 4), height = Integer(L, 5);
    const double margin = luaL_checknumber(L, 6);
    long redder = 0;
    std::string error;
    const long area = MeasurePart(Runner(L), shot, nullptr, x, y, width, height, error,
                                  [&](const uint8_t* p, const uint8_t*) {
                                      if (p[0] / 255.0 > p[2] / 255.0 + margin)
                                          ++redder;
                                  });
    if (area < 0)
        return RaiseMeasure(L, "redder_share", error);
    lua_pushnumber(L, area ? 1000.0 * double(redder) / double(area) : 0.0);
    return 1;
}

// range_share(shot, x, y, width, height, red_low, red_high, green_low, green_high, blue_low,
// blue_high): the share, in thousandths, of the part's pixels whose three channels (0 to 255) each
// lie within their range: white letters, a marker's red.
int LuaRangeShare(lua_State* L)
{
    const char* shot = luaL_checkstring(L, 1);
    const int x = Integer(L, 2), y = Integer(L, 3), width = Integer(L, 4), height = Integer(L, 5);
    double ranges[6];
    for (int index = 0; index < 6; ++index)
        ranges[index] = luaL_checknumber(L, 6 + index);
    long inside = 0;
    std::string error;
    const long area = MeasurePart(Runner(L), shot, nullptr, x, y, width, height, error,
                                  [&](const uint8_t* p, const uint8_t*) {
                                      for (int channel = 0; channel < 3; ++channel)
                                          if (p[channel] < ranges[2 * channel] || p[channel] > ranges[2 * channel + 1])
                                              return;
                                      ++inside;
                                  });
    if (area < 0)
        return RaiseMeasure(L, "range_share", error);
    lua_pushnumber(L, area ? 1000.0 * double(inside) / double(area) : 0.0);
    return 1;
}

// mean_colour(shot, x, y, width, height): the part's mean red, green and blue (0 to 255).
int LuaMeanColour(lua_State* L)
{
    const char* shot = luaL_checkstring(L, 1);
    const int x = Integer(L, 2), y = Integer(L, 3), width = Integer(L, 4), height = Integer(L, 5);
    double sums[3] = {0.0, 0.0, 0.0};
    std::string error;
    const long area = MeasurePart(Runner(L), shot, nullptr, x, y, width, height, error,
                                  [&](const uint8_t* p, const uint8_t*) {
                                      for (int channel = 0; channel < 3; ++channel)
                                          sums[channel] += p[channel];
                                  });
    // A mean of no pixels says nothing: a part wholly outside the shot is the scenario's mistake.
    if (area == 0)
        error = std::string("the part lies outside ") + shot;
    if (area <= 0)
        return RaiseMeasure(L, "mean_colour", error);
    for (double sum : sums)
        lua_pushnumber(L, sum / double(area));
    lua_pushnumber(L, Grey(sums[0], sums[1], sums[2]) / double(area));
    return 4;
}

// changed_share(shot, other, x, y, width, height, tolerance): the share, in thousandths, of the
// part's pixels that differ between two pictures by more than the tolerance (the distance in the
// colour cube, each channel 0 to 255).
int LuaChangedShare(lua_State* L)
{
    const char* shot = luaL_checkstring(L, 1);
    const char* other = luaL_checkstring(L, 2);
    const int x = Integer(L, 3), y = Integer(L, 4), width = Integer(L, 5), height = Integer(L, 6);
    const double tolerance = luaL_checknumber(L, 7);
    long changed = 0;
    std::string error;
    const long area = MeasurePart(Runner(L), shot, other, x, y, width, height, error,
                                  [&](const uint8_t* p, const uint8_t* q) {
                                      double square = 0.0;
                                      for (int channel = 0; channel < 3; ++channel)
                                          square += double(p[channel] - q[channel]) * double(p[channel] - q[channel]);
                                      if (square > tolerance * tolerance)
                                          ++changed;
                                  });
    if (area < 0)
        return RaiseMeasure(L, "changed_share", error);
    lua_pushnumber(L, area ? 1000.0 * double(changed) / double(area) : 0.0);
    return 1;
}

// ---- shots_differ ----
// A rectangle of a picture clipped to it (window pixels, rows from the top); false when none of it
// lies inside.
bool ClipToPicture(const ScenarioPicture& picture, int x, int y, int width, int height, int& left, int& top,
                   int& right, int& bottom)
{
    left = std::max(x, 0);
    top = std::max(y, 0);
    right = std::min(x + width, picture.width);
    bottom = std::min(y + height, picture.height);
    return right > left && bottom > top;
}

const uint8_t* PixelAt(const ScenarioPicture& picture, int column, int row)
{
    return &picture.rgba[(size_t(row) * size_t(picture.width) + size_t(column)) * 4];
}

// A screenshot of the run read for a measure; on failure the error is pushed for RaiseWithLine.
bool ReadShotForMeasure(lua_State* L, const char* function, const char* shotName, ScenarioPicture& picture)
{
    std::string error;
    if (ReadScenarioPng(InFolder(Runner(L).GetOutputFolder(), shotName), picture, error))
        return true;
    const std::string message = std::string(function) + ": " + error;
    lua_pushstring(L, message.c_str());
    return false;
}

// shots_differ(first, second[, x, y, width, height[, limit]]): how two screenshots of the run differ
// in a part of them (all of them unless given): the mean grey of their per-pixel difference (0 to
// 1), and how many pixels have a channel more than `limit` apart (0 unless given).
int LuaShotsDiffer(lua_State* L)
{
    const char* firstName = luaL_checkstring(L, 1);
    const char* secondName = luaL_checkstring(L, 2);
    const bool part = !lua_isnoneornil(L, 3);
    const int x = part ? Integer(L, 3) : 0, y = part ? Integer(L, 4) : 0;
    const int limit = static_cast<int>(luaL_optinteger(L, 7, 0));
    double mean = 0.0;
    long differing = 0;
    {
        ScenarioPicture first, second;
        if (!ReadShotForMeasure(L, "shots_differ", firstName, first) ||
            !ReadShotForMeasure(L, "shots_differ", secondName, second))
            return RaiseWithLine(L);
        if (first.width != second.width || first.height != second.height)
        {
            lua_pushfstring(L, "shots_differ: %s is %dx%d, %s %dx%d", firstName, first.width, first.height,
                            secondName, second.width, second.height);
            return RaiseWithLine(L);
        }
        const int width = part ? Integer(L, 5) : first.width, height = part ? Integer(L, 6) : first.height;
        int left = 0, top = 0, right = 0, bottom = 0;
        if (ClipToPicture(first, x, y, width, height, left, top, right, bottom))
        {
            double sum = 0.0;
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column)
                {
                    const uint8_t* a = PixelAt(first, column, row);
                    const uint8_t* b = PixelAt(second, column, row);
                    int d[3];
                    for (int channel = 0; channel < 3; ++channel)
                        d[channel] = std::abs(int(a[channel]) - int(b[channel]));
                    sum += Grey(d[0], d[1], d[2]);
                    if (std::max({d[0], d[1], d[2]}) > limit)
                        ++differing;
                }
            mean = sum / 255.0 / (double(right - left) * double(bottom - top));
        }
    }
    lua_pushnumber(L, mean);
    lua_pushinteger(L, static_cast<lua_Integer>(differing));
    return 2;
}
// ---- end of shots_differ ----

// halve_picture(shot, part, x, y, width, height): the rectangle of a screenshot shrunk to half its
// width and height, each pixel the mean of a square of four (as a whole-tank reference was made),
// written as a picture of its own; returns its path.
int LuaHalvePicture(lua_State* L)
{
    const char* shotName = luaL_checkstring(L, 1);
    const char* outName = luaL_checkstring(L, 2);
    const int x = Integer(L, 3), y = Integer(L, 4), width = Integer(L, 5), height = Integer(L, 6);
    ScenarioRunner& runner = Runner(L);
    const std::string out = InFolder(runner.GetOutputFolder(), outName);
    ScenarioPicture whole;
    std::string error;
    if (ReadScenarioPng(InFolder(runner.GetOutputFolder(), shotName), whole, error) &&
        (x < 0 || y < 0 || width < 2 || height < 2 || x + width > whole.width || y + height > whole.height))
        error = std::to_string(width) + "x" + std::to_string(height) + " at " + std::to_string(x) + ", " +
                std::to_string(y) + " lies outside the " + std::to_string(whole.width) + "x" +
                std::to_string(whole.height) + " picture";
    if (error.empty())
    {
        ScenarioPicture half;
        half.width = width / 2;
        half.height = height / 2;
        half.rgba.resize(size_t(half.width) * size_t(half.height) * 4);
        for (int row = 0; row < half.height; ++row)
            for (int column = 0; column < half.width; ++column)
                for (int channel = 0; channel < 4; ++channel)
                {
                    int sum = 0;
                    for (int dy = 0; dy < 2; ++dy)
                        for (int dx = 0; dx < 2; ++dx)
                            sum += whole.rgba[(size_t(y + 2 * row + dy) * size_t(whole.width) +
                                               size_t(x + 2 * column + dx)) * 4 + size_t(channel)];
                    half.rgba[(size_t(row) * size_t(half.width) + size_t(column)) * 4 + size_t(channel)] =
                        uint8_t((sum + 2) / 4);
                }
        boost::system::error_code folderError;
        boost::filesystem::create_directories(boost::filesystem::path(out).parent_path(), folderError);
        WriteScenarioPng(out, half, error);
    }
    if (!error.empty())
        return RaiseMeasure(L, "halve_picture", error);
    lua_pushstring(L, out.c_str());
    return 1;
}
// ---- end of picture measures ----

// ---- held keys ----
// key_down(name), key_up(name): a key pressed and left down (the developer's B while the wheel
// turns), released later; SDL's key names, no modifiers.
int HoldKey(lua_State* L, bool down)
{
    const char* name = luaL_checkstring(L, 1);
    const SDL_Keycode code = SDL_GetKeyFromName(name);
    if (code == SDLK_UNKNOWN)
    {
        lua_pushfstring(L, "%s: no key \"%s\"", down ? "key_down" : "key_up", name);
        return RaiseWithLine(L);
    }
    SDL_Event event{};
    event.key.windowID = 0;
    event.key.keysym.sym = code;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(code);
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, event);
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}

// mouse_down(x, y), mouse_up(x, y): the pointer moved there and the left button pressed, or
// released, alone: a picture of a button held between the two.
int LuaMouseHalf(lua_State* L, bool down)
{
    const int x = Integer(L, 1), y = Integer(L, 2);
    ScenarioRunner& runner = Runner(L);
    runner.Schedule(0, MouseMotion(x, y, down ? 0 : SDL_BUTTON_LMASK));
    runner.Schedule(1, MouseButton(x, y, SDL_BUTTON_LEFT, down, 1));
    runner.WaitForInput(Where(L));
    return lua_yield(L, 0);
}
int LuaMouseDown(lua_State* L)
{
    return LuaMouseHalf(L, true);
}
int LuaMouseUp(lua_State* L)
{
    return LuaMouseHalf(L, false);
}
// ---- end of the tank screen's scenarios ----
int LuaKeyDown(lua_State* L)
{
    return HoldKey(L, true);
}

int LuaKeyUp(lua_State* L)
{
    return HoldKey(L, false);
}
// ---- end of held keys ----

bool BackBuffer(ScenarioPicture& picture)
{
    Platform::Device9* device = Render::device ? Render::device->GetNativeDevice() : nullptr;
    if (!device)
        return false;
    picture = PictureFromBackBuffer(device->ReadBackBuffer(), int(device->GetBackBufferWidth()),
                                    int(device->GetBackBufferHeight()));
    return picture.width > 0;
}

std::chrono::steady_clock::time_point g_started;

// ---- new_pixels ----
// new_pixels(before, after, x, y, width, height, red, green, blue): how many pixels of a part of
// two screenshots of one size (rows from the top, clipped to them) are at least as bright as the
// given shares (0 to 1) in red, green and blue in the second picture and were not in the first: a
// glint, a glow or a trail that came up between them.
int LuaNewPixels(lua_State* L)
{
    const char* beforeName = luaL_checkstring(L, 1);
    const char* afterName = luaL_checkstring(L, 2);
    const int x = Integer(L, 3), y = Integer(L, 4), width = Integer(L, 5), height = Integer(L, 6);
    const double least[3] = {luaL_checknumber(L, 7), luaL_checknumber(L, 8), luaL_checknumber(L, 9)};
    bool bad = false;
    long count = 0;
    {
        ScenarioRunner& runner = Runner(L);
        ScenarioPicture before, after;
        std::string error;
        if (!ReadScenarioPng(InFolder(runner.GetOutputFolder(), beforeName), before, error) ||
            !ReadScenarioPng(InFolder(runner.GetOutputFolder(), afterName), after, error))
            bad = true;
        else if (before.width != after.width || before.height != after.height)
        {
            error = std::string(beforeName) + " and " + afterName + " differ in size";
            bad = true;
        }
        if (bad)
        {
            const std::string message = "new_pixels: " + error;
            lua_pushstring(L, message.c_str());
        }
        else
        {
            const auto bright = [&least](const uint8_t* p) {
                return p[0] / 255.0 >= least[0] && p[1] / 255.0 >= least[1] && p[2] / 255.0 >= least[2];
            };
            const int left = std::max(x, 0), top = std::max(y, 0);
            const int right = std::min(x + width, after.width), bottom = std::min(y + height, after.height);
            for (int row = top; row < bottom; ++row)
                for (int column = left; column < right; ++column)
                {
                    const size_t at = (size_t(row) * size_t(after.width) + size_t(column)) * 4;
                    if (bright(&after.rgba[at]) && !bright(&before.rgba[at]))
                        ++count;
                }
        }
    }
    if (bad)
        return RaiseWithLine(L);
    lua_pushinteger(L, static_cast<lua_Integer>(count));
    return 1;
}
// ---- end of new_pixels ----


// ---- pixels_apart ----
// pixels_apart(first, second): how many pixels of two screenshots of one size differ in red, green
// or blue (a pulse, a blink between two moments).
int LuaPixelsApart(lua_State* L)
{
    const char* firstName = luaL_checkstring(L, 1);
    const char* secondName = luaL_checkstring(L, 2);
    bool bad = false;
    long count = 0;
    {
        ScenarioRunner& runner = Runner(L);
        ScenarioPicture first, second;
        std::string error;
        if (!ReadScenarioPng(InFolder(runner.GetOutputFolder(), firstName), first, error) ||
            !ReadScenarioPng(InFolder(runner.GetOutputFolder(), secondName), second, error))
            bad = true;
        else if (first.width != second.width || first.height != second.height)
        {
            error = std::string(firstName) + " and " + secondName + " differ in size";
            bad = true;
        }
        if (bad)
        {
            const std::string message = "pixels_apart: " + error;
            lua_pushstring(L, message.c_str());
        }
        else
            for (size_t at = 0; at + 3 < first.rgba.size(); at += 4)
                if (std::memcmp(&first.rgba[at], &second.rgba[at], 3) != 0)
                    ++count;
    }
    if (bad)
        return RaiseWithLine(L);
    lua_pushinteger(L, static_cast<lua_Integer>(count));
    return 1;
}
// ---- end of pixels_apart ----
} // namespace

ScenarioOptions ReadScenarioOptions(const std::vector<std::string>& words)
{
    ScenarioOptions options;
    options.file = Environment("BRINEMOOR_SCENARIO");
    options.outputFolder = Environment("BRINEMOOR_SCENARIO_OUTPUT");
    std::string frames = Environment("BRINEMOOR_SCENARIO_FRAMES");
    options.kit = Environment("BRINEMOOR_SCENARIO_KIT");
    for (const std::string& word : words)
    {
        if (StartsWith(word, KIT_SWITCH))
            options.kit = word.substr(std::strlen(KIT_SWITCH));
        else if (StartsWith(word, SCENARIO_SWITCH))
            options.file = word.substr(std::strlen(SCENARIO_SWITCH));
        else if (StartsWith(word, OUTPUT_SWITCH))
            options.outputFolder = word.substr(std::strlen(OUTPUT_SWITCH));
        else if (StartsWith(word, FRAMES_SWITCH))
            frames = word.substr(std::strlen(FRAMES_SWITCH));
    }
    if (!frames.empty())
    {
        char* end = nullptr;
        const long value = std::strtol(frames.c_str(), &end, 10);
        if (end && *end == '\0' && value > 0 && value < 100000000)
            options.frameLimit = static_cast<int>(value);
        else
            std::fprintf(stderr, "scenario: frame limit \"%s\" is no count of frames; %d applies\n", frames.c_str(),
                         options.frameLimit);
    }
    // The game changes into its data folder: the paths are taken from where it started.
    boost::system::error_code error;
    if (!options.file.empty())
        options.file = boost::filesystem::absolute(options.file).lexically_normal().string();
    if (!options.kit.empty())
        options.kit = boost::filesystem::absolute(options.kit).lexically_normal().string();
    if (options.outputFolder.empty() && !options.file.empty())
        options.outputFolder = boost::filesystem::current_path(error).string();
    else if (!options.outputFolder.empty())
        options.outputFolder = boost::filesystem::absolute(options.outputFolder).lexically_normal().string();
    return options;
}

ScenarioRunner::ScenarioRunner(const ScenarioOptions& options)
    : _options(options), _logLines(boost::make_shared<ScenarioLogLines>()),
      _sink([](SDL_Event& event) { SDL_PushEvent(&event); }), _pictureSource(BackBuffer)
{
    Log::Get().AddSink(_logLines);
}

ScenarioRunner::~ScenarioRunner()
{
    Log::Get().RemoveSink(_logLines);
    if (_lua)
        lua_close(_lua);
}

std::string ScenarioRunner::GetScenarioFolder() const
{
    return boost::filesystem::path(_options.file).parent_path().string();
}

bool ScenarioRunner::Load()
{
    g_started = std::chrono::steady_clock::now();
    std::ifstream in(_options.file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in)
    {
        Fail("the scenario " + _options.file + " cannot be read");
        return false;
    }
    _lua = luaL_newstate();
    luaL_openlibs(_lua);
    const struct
    {
        const char* name;
        lua_CFunction function;
    } functions[] = {
        {"wait", LuaWait},
        {"wait_until", LuaWaitUntil},
        {"click", LuaClick},
        {"double_click", LuaDoubleClick},
        {"move", LuaMove},
        {"press", LuaPress},
        {"drag", LuaDrag},
        {"wheel", LuaWheel},
        {"key", LuaKey},
        {"type", LuaType},
        {"expect_game_end", LuaExpectGameEnd},
        {"set_clock", LuaSetClock},
        {"advance_clock", LuaAdvanceClock},
        {"screenshot", LuaScreenshot},
        {"compare", LuaCompare},
        {"expect_picture", LuaExpectPicture},
        {"expect", LuaExpect},
        {"expect_eq", LuaExpectEq},
        {"pass", LuaPass},
        {"fail", LuaFail},
        {"log", LuaLog},
        {"frame", LuaFrame},
        {"set_player_int", LuaSetPlayerInt},
        // ---- picture measures ----
        {"colour_share", LuaColourShare},
        {"redder_share", LuaRedderShare},
        {"range_share", LuaRangeShare},
        {"mean_colour", LuaMeanColour},
        {"changed_share", LuaChangedShare},
        {"halve_picture", LuaHalvePicture},
        {"shots_differ", LuaShotsDiffer},
        // ---- end of picture measures ----
        {"crop_picture", LuaCropPicture},
        {"drag_path", LuaDragPath},
        {"mouse_down", LuaMouseDown},
        {"mouse_up", LuaMouseUp},
        {"scenario_file", LuaScenarioFile},
        {"output_folder", LuaOutputFolder},
        {"blue_share", LuaBlueShare},
        {"key_down", LuaKeyDown},
        {"key_up", LuaKeyUp},
        // ---- new_pixels ----
        {"new_pixels", LuaNewPixels},
        // ---- end of new_pixels ----
        // ---- pixels_apart ----
        {"pixels_apart", LuaPixelsApart},
        // ---- end of pixels_apart ----
    };
    for (const auto& function : functions)
    {
        lua_pushlightuserdata(_lua, this);
        lua_pushcclosure(_lua, function.function, 1);
        lua_setglobal(_lua, function.name);
    }
    // The state queries, each a function of its own name that answers through the one pusher.
    for (const ScenarioQueryGroup& group : ScenarioQueryGroups())
        for (const ScenarioQuery& query : group.queries)
        {
            lua_pushlightuserdata(_lua, this);
            lua_pushlightuserdata(_lua, const_cast<ScenarioQuery*>(&query));
            lua_pushcclosure(_lua, LuaQuery, 2);
            lua_setglobal(_lua, query.name);
        }
    // The kit's steps are defined before the scenario starts; the kit itself waits for nothing.
    if (!_options.kit.empty())
    {
        const std::string kitChunk = "@" + ShownName(_options.kit);
        g_kitChunk = kitChunk;
        std::ifstream kitIn(_options.kit, std::ios::binary);
        std::stringstream kitText;
        kitText << kitIn.rdbuf();
        const std::string kitSource = kitText.str();
        if (!kitIn || luaL_loadbuffer(_lua, kitSource.data(), kitSource.size(), kitChunk.c_str()) != LUA_OK ||
            lua_pcall(_lua, 0, 0, 0) != LUA_OK)
        {
            Fail("the scenario kit " + _options.kit + " does not load: " +
                 (lua_isstring(_lua, -1) ? lua_tostring(_lua, -1) : "it cannot be read"));
            return false;
        }
    }
    _thread = lua_newthread(_lua);
    // Kept from the collector in the registry.
    lua_setfield(_lua, LUA_REGISTRYINDEX, "scenario thread");
    const std::string chunk = "@" + ShownName(_options.file);
    const std::string source = text.str();
    if (luaL_loadbuffer(_thread, source.data(), source.size(), chunk.c_str()) != LUA_OK)
    {
        Fail(std::string("the scenario does not load: ") + lua_tostring(_thread, -1));
        return false;
    }
    _state = State::Running;
    std::fprintf(stdout, "scenario: %s runs, at most %d frames\n", ShownName(_options.file).c_str(),
                 _options.frameLimit);
    std::fflush(stdout);
    return true;
}

void ScenarioRunner::WaitFrames(int frames, const std::string& what, const std::string& where)
{
    _wait = Wait::Frames;
    _waitFrames = frames;
    _waitWhat = what;
    _waitWhere = where;
}

void ScenarioRunner::WaitUntil(int reference, int limit, const std::string& what, const std::string& where)
{
    _wait = Wait::Until;
    _untilReference = reference;
    _untilLimit = limit;
    _untilFrames = 0;
    _waitWhat = what;
    _waitWhere = where;
}

void ScenarioRunner::Schedule(int frameOffset, const SDL_Event& event)
{
    Scheduled scheduled;
    scheduled.frame = _frames + frameOffset;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&event);
    scheduled.event.assign(bytes, bytes + sizeof(SDL_Event));
    // Kept in frame order; events of one frame in the order given.
    auto at = _scheduled.end();
    while (at != _scheduled.begin() && std::prev(at)->frame > scheduled.frame)
        --at;
    _scheduled.insert(at, std::move(scheduled));
    PushDueEvents();
}

void ScenarioRunner::ExpectGameEnd(int limit, const std::string& where)
{
    _endExpected = true;
    _endLimit = limit;
    _endLimitFrame = _frames + limit;
    _endWhere = where;
}

void ScenarioRunner::WaitForInput(const std::string& where)
{
    _wait = Wait::Input;
    _waitWhere = where;
}

void ScenarioRunner::RequestPicture(const std::string& path, const std::string& where)
{
    _wait = Wait::Picture;
    _waitWhere = where;
    _picturePath = path;
    _pictureTaken = false;
    _pictureResult.clear();
}

void ScenarioRunner::PushDueEvents()
{
    while (!_scheduled.empty() && _scheduled.front().frame <= _frames)
    {
        SDL_Event event;
        std::memcpy(&event, _scheduled.front().event.data(), sizeof(SDL_Event));
        _scheduled.pop_front();
        if (_sink)
            _sink(event);
        // The game takes it before its next frame.
        _lastPushFrame = _frames;
    }
}

void ScenarioRunner::Pass()
{
    if (IsFinished())
        return;
    _state = State::Passed;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_started).count();
    std::fprintf(stdout, "scenario: %s passed after %d frames, %.2f s of game time, %.2f s on the wall clock\n",
                 ShownName(_options.file).c_str(), _frames, _gameSeconds, wall);
    std::fflush(stdout);
    Finish();
}

void ScenarioRunner::Fail(const std::string& message)
{
    if (IsFinished())
        return;
    _state = State::Failed;
    _failure = message;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - g_started).count();
    std::fprintf(stderr,
                 "scenario: FAILED: %s\nscenario: %s failed after %d frames, %.2f s of game time, %.2f s on "
                 "the wall clock\n",
                 message.c_str(), ShownName(_options.file).c_str(), _frames, _gameSeconds, wall);
    std::fflush(stderr);
    // What the game showed is kept, taken when the frame is drawn; then the game quits.
    _failurePicturePending = _frames > 0;
    if (!_failurePicturePending)
        Finish();
}

void ScenarioRunner::Finish()
{
    _wait = Wait::None;
    if (_untilReference >= 0 && _lua)
        luaL_unref(_lua, LUA_REGISTRYINDEX, _untilReference);
    _untilReference = -1;
    if (!_quitAsked)
    {
        _quitAsked = true;
        if (_quit)
            _quit();
    }
}

void ScenarioRunner::TakeFailurePicture()
{
    _failurePicturePending = false;
    ScenarioPicture picture;
    std::string error;
    const std::string name = boost::filesystem::path(_options.file).stem().string() + "-failure.png";
    const std::string path = InFolder(_options.outputFolder, name);
    boost::system::error_code folderError;
    boost::filesystem::create_directories(boost::filesystem::path(path).parent_path(), folderError);
    if (_pictureSource && _pictureSource(picture) && WriteScenarioPng(path, picture, error))
        std::fprintf(stderr, "scenario: the game's last picture: %s\n", path.c_str());
    else
        std::fprintf(stderr, "scenario: no picture of the failure%s%s\n", error.empty() ? "" : ": ", error.c_str());
    std::fflush(stderr);
    Finish();
}

void ScenarioRunner::GameEnded()
{
    if (_state == State::Running && _endExpected)
    {
        _quitAsked = true; // it has ended already
        Pass();
    }
    else if (_state == State::Running)
        Fail((_waitWhere.empty() ? ShownName(_options.file) : _waitWhere) + ": the game ended after " +
             std::to_string(_frames) + " frames while the scenario " +
             (_wait != Wait::None && !_waitWhat.empty() ? "waited for " + _waitWhat : std::string("ran")));
    else if (_state == State::NotLoaded && _failure.empty())
        Fail("the scenario never ran");
    _failurePicturePending = false;
}

void ScenarioRunner::AfterUpdate(float dt)
{
    // BRINEMOOR_REDRAW_CHECK=1: every frame the device draws in parts it also draws whole from the
    // same start and compares the two (the partial_redraw query tells what it found).
    if (!_redrawCheckAsked && Render::device)
        if (Platform::Device9* native = Render::device->GetNativeDevice())
        {
            _redrawCheckAsked = true;
            const char* check = std::getenv("BRINEMOOR_REDRAW_CHECK");
            if (check && std::strcmp(check, "1") == 0)
                native->SetPartialRedrawCheck(true);
        }
    if (_state != State::Running)
    {
        // A failure whose frame was never drawn.
        if (_failurePicturePending)
            TakeFailurePicture();
        return;
    }
    ++_frames;
    _gameSeconds += dt;
    if (_frames > _options.frameLimit)
    {
        Fail((_waitWhere.empty() ? ShownName(_options.file) : _waitWhere) + ": the scenario ran past its limit of " +
             std::to_string(_options.frameLimit) + " frames");
        return;
    }
    if (_endExpected && _frames > _endLimitFrame)
    {
        Fail(_endWhere + ": the game did not end within " + std::to_string(_endLimit) + " frames");
        return;
    }
    PushDueEvents();
    switch (_wait)
    {
    case Wait::None:
        Resume(0);
        break;
    case Wait::Frames:
        if (--_waitFrames > 0)
            return;
        _wait = Wait::None;
        Resume(0);
        break;
    case Wait::Input:
        // Resumed in the frame after the one before which the game took the last event.
        if (!_scheduled.empty() || _lastPushFrame >= _frames)
            return;
        _wait = Wait::None;
        Resume(0);
        break;
    case Wait::Picture:
        if (!_pictureTaken)
        {
            Fail(_waitWhere + ": no frame was drawn for the screenshot " + _picturePath);
            return;
        }
        _wait = Wait::None;
        if (_pictureResult != _picturePath)
        {
            Fail(_waitWhere + ": the screenshot " + _picturePath + " was not written: " + _pictureResult);
            return;
        }
        lua_pushstring(_thread, _picturePath.c_str());
        Resume(1);
        break;
    case Wait::Until:
    {
        ++_untilFrames;
        lua_rawgeti(_lua, LUA_REGISTRYINDEX, _untilReference);
        if (lua_pcall(_lua, 0, 2, 0) != LUA_OK)
        {
            const std::string error = lua_tostring(_lua, -1) ? lua_tostring(_lua, -1) : "error";
            lua_pop(_lua, 1);
            Fail(error + " (in the condition waited for at " + _waitWhere + ")");
            return;
        }
        const bool done = lua_toboolean(_lua, -2);
        const std::string shown = lua_isnoneornil(_lua, -1) ? "" : ToText(_lua, -1);
        lua_pop(_lua, 2);
        if (done)
        {
            luaL_unref(_lua, LUA_REGISTRYINDEX, _untilReference);
            _untilReference = -1;
            _wait = Wait::None;
            lua_pushinteger(_thread, _untilFrames);
            Resume(1);
        }
        else if (_untilFrames >= _untilLimit)
        {
            Fail(_waitWhere + ": waited " + std::to_string(_untilLimit) + " frames for " + _waitWhat +
                 (shown.empty() ? std::string() : "; the game showed " + shown));
        }
        break;
    }
    }
}

void ScenarioRunner::BeforePresent()
{
    if (_failurePicturePending)
    {
        TakeFailurePicture();
        return;
    }
    if (_state != State::Running || _wait != Wait::Picture || _pictureTaken)
        return;
    _pictureTaken = true;
    ScenarioPicture picture;
    std::string error;
    boost::system::error_code folderError;
    boost::filesystem::create_directories(boost::filesystem::path(_picturePath).parent_path(), folderError);
    if (!_pictureSource || !_pictureSource(picture))
        _pictureResult = "no back buffer to read";
    else if (!WriteScenarioPng(_picturePath, picture, error))
        _pictureResult = error;
    else
        _pictureResult = _picturePath;
}

void ScenarioRunner::Resume(int arguments)
{
    const int status = lua_resume(_thread, nullptr, arguments);
    if (status == LUA_YIELD)
    {
        lua_settop(_thread, 0);
        return;
    }
    if (status == LUA_OK)
    {
        Fail(ShownName(_options.file) + ": the scenario ended without pass() or fail()");
        return;
    }
    const char* message = lua_tostring(_thread, -1);
    Fail(message ? message : "the scenario stopped with an error");
}
