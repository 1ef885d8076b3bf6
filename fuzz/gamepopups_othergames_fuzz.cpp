// The other-games settings: the input as the popup's "vorsk_settings.xml" (its banners), the
// part after "\n====\n", when there is one, as the popups file that holds the popup's page; the
// popup is opened as the tank screen opens it, then updated, drawn and slid both ways.
#include "Core/Message.h"
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"
#include "game/popups/OtherGamesPopupWidget.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
const char* const PAGE = "<Popups><OtherGamesPopup><background textureId=\"Back\"/>"
                         "<button name=\"Try\" textureBase=\"Btn\" x=\"100\" y=\"40\"/>"
                         "<button name=\"Cancel\" textureBase=\"Btn\" x=\"300\" y=\"40\"/>"
                         "<offer_expires x=\"200\" y=\"100\"/><banner x=\"20\" y=\"120\"/>"
                         "</OtherGamesPopup></Popups>";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static GameInfo* info = []
    {
        GameInfo* game = new GameInfo();
        game->links = {{"a", "https://example.org/a"}, {"b", "http://example.org/b"}, {"img", "image"}};
        game->setGlobalString("PopupsFilename", "Popups.xml");
        OtherGamesPopupWidget::SetSettingsPath("vorsk_settings.xml");
        OtherGamesPopupWidget::SetLinkOpener([](const std::string&) { return true; });
        OtherGamesPopupWidget::SetTimeLeftSource([] { return 3725; });
        return game;
    }();
    (void)info;
    const std::vector<std::string> parts = Fuzz::Split(data, size, "\n====\n", 2);
    Fuzz::WriteFile("vorsk_settings.xml", parts.empty() ? std::string() : parts[0]);
    Fuzz::WriteFile("Popups.xml", parts.size() > 1 ? parts[1] : std::string(PAGE));
    {
        OtherGamesPopupWidget widget("OtherGamesPopupWidget", nullptr);
        Message init("OtherGamesPopupWidget", "Init");
        init.getVariables().setString("name", "OtherGamesPopup");
        init.getVariables().setString("link", "b");
        widget.AcceptMessage(init);
        for (const char* button : {"", "Right", "Left", "Right", "Try", "Cancel"})
        {
            if (*button)
                widget.AcceptMessage(Message(std::string("OtherGamesPopup") + button, "up"));
            widget.Update(0.6f);
            widget.Draw();
        }
    }
    Fuzz::ResetDevice();
    return 0;
}
