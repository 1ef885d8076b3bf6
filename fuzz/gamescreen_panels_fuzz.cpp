// The tank screen's panels file: the input as "ISpyPanels.xml", read by PanelsFile::Read with the
// screen's panel kinds registered, as the tank screen reads it; every panel is then updated,
// drawn, hovered, clicked and told to refresh.
#include "Core/Message.h"
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"
#include "game/screen/PanelsFile.h"
#include "game/screen/ScreenPanelKinds.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static GameInfo* info = []
    {
        RegisterScreenPanelKinds();
        return new GameInfo();
    }();
    (void)info;
    Fuzz::WriteFile("ISpyPanels.xml", data, size);
    static const std::set<std::string> known = {"MainMenu", "Tank", "Design", "Backgrounds", "WithoutPanels"};
    {
        const std::vector<PanelsFile::Entry> entries = PanelsFile::Read("ISpyPanels.xml", known);
        for (const PanelsFile::Entry& entry : entries)
        {
            Panel& panel = *entry.panel;
            for (int frame = 0; frame < 3; ++frame)
            {
                panel.Update(0.3f);
                IPoint offset(0, 0);
                panel.BeginDraw(offset, 1.0f);
                panel.Draw(offset, 1.0f);
            }
            IPoint point(100, 60);
            panel.MouseMove(point);
            (void)panel.HitTest(point);
            (void)panel.GetHoverState(point);
            panel.MouseDown(point);
            panel.MouseUp(point);
            panel.MouseWheel(1);
            panel.Refresh();
            panel.Update(0.3f);
        }
    }
    Fuzz::ResetDevice();
    return 0;
}
