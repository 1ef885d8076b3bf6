// The extra screens' layers: the input as "Extras_GUI.xml", loaded by GUIManager::LoadLayers with
// the engine's and the game's widgets registered, as start.lua loads it; every layer it made is
// then updated, drawn and clicked.
#include "Core/Script.h"
#include "Core/Xml.h"
#include "FuzzSupport.h"
#include "app/GameFactories.h"
#include "game/data/GameInfo.h"
#include "gui/EngineWidgetRegistration.h"
#include "gui/Layer.h"
#include "gui/Widget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Parses the same file twice: once as plain XML to collect up to eight layer names, then through
// the manager, which is asked for each name in turn. The manager lives in an inner scope, so it is
// destroyed before the device is reset.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    // The static initialiser runs once per process, so Lua and the widget types are set up before
    // the first LoadLayers and not again for later inputs.
    static GameInfo* info = []
    {
        LuaInit();
        RegisterEngineWidgets();
        RegisterGameTypes();
        return new GameInfo();
    }();
    (void)info;
    Fuzz::WriteFile("Extras_GUI.xml", data, size);
    std::vector<std::string> names;
    Xml::TiXmlDocument document;
    // A file that does not parse leaves the name list empty, yet LoadLayers still receives it.
    if (document.LoadFile("Extras_GUI.xml") && document.RootElement())
        for (const TiXmlElement* e = document.RootElement()->FirstChildElement("Layer"); e && names.size() < 8;
             e = e->NextSiblingElement("Layer"))
            names.push_back(Xml::ElemStringAttrOr(e, "name", ""));
    {
        Core::GUIManager manager;
        manager.LoadLayers("Extras_GUI.xml");
        for (const std::string& name : names)
        {
            Layer* layer = manager.getLayer(name);
            // A name found in the XML need not have become a layer, and an element without the
            // attribute contributes an empty name.
            if (!layer)
                continue;
            for (int frame = 0; frame < 3; ++frame)
            {
                layer->Update(0.3f);
                layer->Draw();
            }
            for (GUI::Widget* widget : layer->GetWidgets())
            {
                widget->MouseMove(IPoint(512, 384));
                widget->MouseDown(IPoint(512, 384));
                widget->MouseUp(IPoint(512, 384));
            }
            layer->Update(0.3f);
            layer->Draw();
        }
    }
    Fuzz::ResetDevice();
    return 0;
}
