// Reads arbitrary bytes as a tank backgrounds file: every background element under the root is
// built as a tank background (layers, upgrades, hidden sprites), then updated, drawn, clicked and
// sent the preview and purchase messages of each of its upgrades. Must never crash or hang.
#include "Core/Message.h"
#include "Core/Xml.h"
#include "FuzzSupport.h"
#include "effects/RegistrySpritePicture.h"
#include "game/data/GameInfo.h"
#include "game/tank/TankBackground.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static GameInfo* info = []
    {
        InstallRegistrySpritePictures();
        return new GameInfo();
    }();
    Fuzz::WriteFile("backgrounds.xml", data, size);
    Xml::TiXmlDocument document;
    if (!document.LoadFile("backgrounds.xml") || !document.RootElement())
        return 0;
    std::vector<std::string> names;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e && names.size() < 4;
         e = e->NextSiblingElement())
        if (e->ValueStr() != "BackgroundsList" && e->ValueStr() != "Presets")
            names.push_back(e->ValueStr());
    info->activePlayer.reset(new PlayerInfo(names.empty() ? std::string() : names.front()));
    for (const std::string& name : names)
    {
        // Every second upgrade bought, so both the hidden and the shown paths run.
        const TiXmlElement* own = document.RootElement()->FirstChildElement(name.c_str());
        const TiXmlElement* list = own ? own->FirstChildElement("UpgradesList") : nullptr;
        bool buy = false;
        info->activePlayer->backgroundsBought[name]["Default"] = true;
        for (const TiXmlElement* u = list ? list->FirstChildElement("Upgrade") : nullptr; u;
             u = u->NextSiblingElement("Upgrade"))
        {
            info->activePlayer->backgroundsBought[name][Xml::ElemStringAttrOr(u, "name", "")] = buy;
            buy = !buy;
        }
        TankBackground background(name, std::string("backgrounds.xml"));
        background.Update(0.1f);
        background.Draw();
        background.MouseMove(IPoint(100, 100));
        background.MouseDown(IPoint(100, 100));
        background.MouseUp(IPoint(100, 100));
        background.KeyPress(2);
        background.GetHoverState(IPoint(5, 700));
        for (const BackgroundUpgradesPtr& upgrade : background.GetUpgrades())
            for (const char* what : {"UpgradeAppear", "UpgradeBought", "UpgradeDisappear"})
            {
                Message message(name, what);
                message.getVariables().setString("UpgradeName", upgrade->GetName());
                background.AcceptMessage(message);
                background.Update(0.3f);
                background.Draw();
            }
        background.RemoveHidden("Palisade");
        background.Update(5.0f);
        background.Draw();
        Fuzz::ResetDevice();
    }
    info->activePlayer.reset();
    return 0;
}
