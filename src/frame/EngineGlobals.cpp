#include "frame/EngineGlobals.h"

#include "Core/Color.h"
#include "Core/ControllerManager.h"
#include "Core/Cursor.h"
#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IRect.h"
#include "Core/InputSystemImpl.h"
#include "Core/Log.h"
#include "Core/LuaThread.h"
#include "Core/MessageManager.h"
#include "Core/TimeMachine.h"
#include "Core/Timer.h"
#include "Core/math/Vector3.h"
#include "audio/AudioManager.h"
#include "render/RenderDeviceImpl.h"

#include <tinyxml.h>

#include <list>
#include <memory>

namespace Core
{
namespace
{
std::function<void(const std::string&)> g_trace;

// Start-up values of constants that the game's subsystems use; built at row 4.
struct StartupConstants
{
    float fishTurnAngle = 0.5235988f; // pi / 6
    Color satietyFull = Color(255, 255, 0, 255);
    Color satietyLow = Color(0, 189, 9, 255);
    FPoint flockOffset = FPoint(0.0f, 270.0f);
    std::string femaleHead = "Female_head_c117";
    std::string shell = "Shell_3_c21";
    IPoint ispyFieldPoint = IPoint(903, 50);
    TiXmlElement editBox = TiXmlElement("EditBox");
    IRect caretListRect = IRect(10, 70, 180, 200);
    math::Vector3 editWindowOffset = math::Vector3(200.0f, 100.0f, 0.0f);
    IPoint groupEditorA = IPoint(2, 500);
    IPoint groupEditorB = IPoint(380, 460);
    IPoint localEditor = IPoint(408, 665);
    FPoint menuPanelA = FPoint(700.0f, 385.0f);
    FPoint menuPanelB = FPoint(700.0f, 385.0f);
    IRect menuPanelRect = IRect(0, 0, 10, 10);
    FRect popupUv = FRect(0.0f, 1.0f, 0.0f, 1.0f);
    FRect creditsUv = FRect(0.0f, 1.0f, 0.0f, 1.0f);
    std::list<int> effectVersions = {2};
    float pi = 3.1415927f;
    float degreesToRadians = 0.017453292f;
    std::string particleTextures = "textures/particles/";
};

std::unique_ptr<Timer> g_gameFrameTimer;
std::unique_ptr<StartupConstants> g_constants;
std::unique_ptr<Render::RenderDeviceImpl> g_renderDevice;
} // namespace

struct EngineGlobals::Row
{
    std::string name;
    std::function<void()> build;
    std::function<void()> destroy;
};

std::vector<std::string> EngineGlobals::RowNames()
{
    return {"frame timer",
            "single-instance guard",
            "side frame, game information and player statistics",
            "constants and containers of the game subsystems",
            "log",
            "render device",
            "fonts by name",
            "controller manager",
            "input system",
            "message manager",
            "resource registry",
            "screen",
            "effect observer",
            "localization",
            "time factor",
            "script thread manager",
            "message and audio locks",
            "audio manager",
            "text settings",
            "cursor hot spot offset",
            "screen lock",
            "GUI manager",
            "screensaver name",
            "time machine",
            "controller and widget factories",
            "lower-case and image-variant tables",
            "quad-batch vertex buffer"};
}

void EngineGlobals::SetTrace(std::function<void(const std::string&)> trace)
{
    g_trace = std::move(trace);
}

EngineGlobals::EngineGlobals()
{
    // Objects of this foundation are made by touching their accessors in this order; the
    // others are made by their own libraries' accessors once those are part of the program.
    std::vector<Row> rows;
    for (const std::string& name : RowNames())
    {
        rows.push_back(Row{name, nullptr, nullptr});
    }
    rows[0].build = []
    {
        g_gameFrameTimer.reset(new Timer);
        g_gameFrameTimer->Clear();
    };
    rows[0].destroy = [] { g_gameFrameTimer.reset(); };
    rows[3].build = [] { g_constants.reset(new StartupConstants); };
    rows[3].destroy = [] { g_constants.reset(); };
    rows[4].build = [] { Log::Get(); };
    // The device object only; the GL context is made when the window exists.
    rows[5].build = []
    {
        g_renderDevice.reset(new Render::RenderDeviceImpl);
        Render::device = g_renderDevice.get();
    };
    rows[5].destroy = []
    {
        Render::device = nullptr;
        g_renderDevice.reset();
    };
    rows[7].build = [] { GetControllerManager(); };
    rows[8].build = [] { GetInputSystem(); };
    rows[9].build = [] { GetMessageManager(); };
    rows[15].build = [] { GetLuaThreadManager(); };
    rows[17].build = [] { MM::AudioManager::Instance(); };
    rows[19].build = [] { CursorHotSpotOffset = IPoint(0, 0); };
    rows[23].build = [] { GetTimeMachine(); };

    for (Row& row : rows)
    {
        if (row.build)
        {
            row.build();
        }
        if (g_trace)
        {
            g_trace("+" + row.name);
        }
        _rows.push_back(std::move(row));
    }
}

EngineGlobals::~EngineGlobals()
{
    for (auto it = _rows.rbegin(); it != _rows.rend(); ++it)
    {
        if (it->destroy)
        {
            it->destroy();
        }
        if (g_trace)
        {
            g_trace("-" + it->name);
        }
    }
}
} // namespace Core
