#include "frame/EngineGlobals.h"

#include "Core/Color.h"
#include "Core/ControllerFactory.h"
#include "Core/ControllerManager.h"
#include "Core/Cursor.h"
#include "Core/FPoint.h"
#include "Core/FRect.h"
#include "Core/IRect.h"
#include "Core/InputSystemImpl.h"
#include "Core/Localization.h"
#include "Core/Log.h"
#include "Core/LuaThread.h"
#include "Core/MessageManager.h"
#include "Core/TimeFactor.h"
#include "Core/TimeMachine.h"
#include "Core/Timer.h"
#include "Core/math/Vector3.h"
#include "audio/AudioManager.h"
#include "effects/ParticleQuadBuffer.h"
#include "gui/Layer.h"
#include "gui/WidgetFactory.h"
#include "render/RenderDeviceImpl.h"
#include "resources/ImageLoader.h"
#include "resources/ResourceRegistry.h"

#include <tinyxml.h>

#include <list>
#include <memory>

namespace Core
{
namespace
{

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

// Touched first inside the constructor, so it outlives the object whose teardown it traces.
std::function<void(const std::string&)>& Trace()
{
    static std::function<void(const std::string&)> trace;
    return trace;
}
} // namespace

// The rows this object owns. Members, not file statics: a file static holding one of them would
// be destroyed by the runtime as well, before or after this object depending on link order.
struct EngineGlobals::Owned
{
    std::unique_ptr<Timer> gameFrameTimer;
    std::unique_ptr<StartupConstants> constants;
    std::unique_ptr<Render::RenderDeviceImpl> renderDevice;
};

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
    Trace() = std::move(trace);
}

EngineGlobals::EngineGlobals() : _owned(new Owned)
{
    Trace();
    Owned& owned = *_owned;
    std::vector<Row> rows;
    for (const std::string& name : RowNames())
    {
        rows.push_back(Row{name, nullptr, nullptr});
    }
    // Rows with a destroy step are owned here. Rows with only a build step belong to their
    // library (an accessor's function-local static, or a file static that the library alone
    // destroys): they are made here in order, never destroyed here. Rows with neither are made
    // by their own libraries: the guard (2) and the game objects (3) by the game's entry point,
    // the fonts (7), screen (12), effect observer (13), locks (17, 21), text settings (19),
    // screensaver name (23) and lower-case table (26) on first use.
    rows[0].build = [&owned]
    {
        owned.gameFrameTimer.reset(new Timer);
        owned.gameFrameTimer->Clear();
    };
    rows[0].destroy = [&owned] { owned.gameFrameTimer.reset(); };
    rows[3].build = [&owned] { owned.constants.reset(new StartupConstants); };
    rows[3].destroy = [&owned] { owned.constants.reset(); };
    rows[4].build = [] { Log::Get(); };
    // The device object only; the GL context is made when the window exists. Objects destroyed
    // after it find the global pointer empty.
    rows[5].build = [&owned]
    {
        owned.renderDevice.reset(new Render::RenderDeviceImpl);
        Render::device = owned.renderDevice.get();
    };
    rows[5].destroy = [&owned]
    {
        if (Render::device == owned.renderDevice.get())
        {
            Render::device = nullptr;
        }
        owned.renderDevice.reset();
    };
    rows[7].build = [] { GetControllerManager(); };
    rows[8].build = [] { GetInputSystem(); };
    rows[9].build = [] { GetMessageManager(); };
    rows[10].build = [] { ResourceRegistry::Instance(); };
    rows[13].build = [] { Localization::GetLanguage(); };
    rows[14].build = [] { TimeFactor::Get(); };
    rows[15].build = [] { GetLuaThreadManager(); };
    rows[17].build = [] { MM::AudioManager::Instance(); };
    rows[19].build = [] { CursorHotSpotOffset = IPoint(0, 0); };
    rows[21].build = [] { GetGUIManager(); };
    rows[23].build = [] { GetTimeMachine(); };
    rows[24].build = []
    {
        GetControllerFactory();
        WidgetFactory::IsRegistered(std::string());
    };
    // Filled by the application's constructor from "GfxFileInfo.xml".
    rows[25].build = [] { Render::GfxFileInfo::Find(std::string(), Render::GfxFileInfo::KIND_NONE); };
    rows[26].build = [] { Render::InitQuadBatchBuffer(); };

    for (Row& row : rows)
    {
        if (row.build)
        {
            row.build();
        }
        if (Trace())
        {
            Trace()("+" + row.name);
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
        if (Trace())
        {
            Trace()("-" + it->name);
        }
    }
}
} // namespace Core
