// The hidden-object load screen: the input as "ISpyLoadScreen.xml", read by the load screen's
// widget as the game makes it, then told the loading's progress, updated, drawn and clicked.
#include "Core/Message.h"
#include "FuzzSupport.h"
#include "app/LoadScreens.h"
#include "game/data/GameInfo.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static GameInfo* info = []
    {
        Core::ResourceRegistry& registry = Core::ResourceRegistry::Instance();
        registry.AddText("FirstLoadScreenTips", TText("first tip"));
        registry.AddText("LoadScreenTips0", TText("tip"));
        return new GameInfo();
    }();
    info->setGlobalBool("first_start_for_ls", size % 2 == 0);
    Fuzz::WriteFile("ISpyLoadScreen.xml", data, size);
    {
        LoadScreenWidget widget("LoadScreenWidget", nullptr);
        for (const char* what : {"CalculateTips", "NewResourceLoaded", "Draw", "SetStateClickToContinue"})
        {
            widget.AcceptMessage(Message(what));
            widget.Update(0.3f);
            widget.Draw();
        }
        widget.MouseDown(IPoint(512, 384));
        widget.Update(0.3f);
        widget.Draw();
        widget.AcceptMessage(Message("ClearLoadScreen"));
    }
    Fuzz::ResetDevice();
    return 0;
}
