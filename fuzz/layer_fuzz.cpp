// Layer files: GUIManager::LoadLayers with the engine's widgets registered, as at start-up.
#include "Core/Script.h"
#include "FuzzSupport.h"
#include "gui/EngineWidgetRegistration.h"
#include "gui/Layer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static const bool isReady = []
    {
        LuaInit();
        RegisterEngineWidgets();
        return true;
    }();
    (void)isReady;
    Fuzz::WriteFile("input.xml", data, size);
    {
        Core::GUIManager manager;
        manager.LoadLayers("input.xml");
    }
    Fuzz::ResetDevice();
    return 0;
}
