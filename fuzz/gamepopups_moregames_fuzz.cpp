// The more-games settings: the input as "vorsk_settings.xml", read by the more-games screen's
// widget as its layer makes it; its pages are then updated, drawn, hovered, clicked (their games,
// their dots, the site button) and turned both ways. No link of the table is a web address, so
// nothing is opened.
#include "Core/Message.h"
#include "Core/Xml.h"
#include "FuzzSupport.h"
#include "game/data/GameInfo.h"
#include "game/popups/ExtrasWidget.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
const char* const ELEMENT = "<ExtrasWidget name=\"MoreGamesWidget\"><Water level=\"600\" amplitude=\"6\" period=\"3\""
                            " waves=\"2\"/><Button texture=\"Bubble\" x=\"1\" y=\"2\"/><Button texture=\"Bubble\"/>"
                            "<Button texture=\"Bubble\"/><ButtonVorsk name=\"TryVorsk\"><state normal=\"Site\"/>"
                            "<positionQuorvelSite x=\"800\" y=\"20\"/></ButtonVorsk></ExtrasWidget>";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Setup();
    static GameInfo* info = []
    {
        GameInfo* game = new GameInfo();
        game->links = {{"a", "image"}, {"b", "not a web address"}, {"c", "image"}, {"site", "image"}};
        ExtrasWidget::SetSettingsPath("vorsk_settings.xml");
        return game;
    }();
    (void)info;
    Fuzz::WriteFile("vorsk_settings.xml", data, size);
    Xml::TiXmlDocument element;
    element.Parse(ELEMENT);
    {
        ExtrasWidget widget("MoreGamesWidget", element.RootElement());
        const IPoint points[] = {IPoint(50, 550), IPoint(497, 40), IPoint(457, 40), IPoint(850, 40), IPoint(512, 384)};
        for (const IPoint& point : points)
        {
            widget.Update(0.4f);
            widget.MouseMove(point);
            widget.MouseDown(point);
            widget.MouseUp(point);
            widget.Draw();
        }
        for (const char* arrow : {"RightArrow", "RightArrow", "LeftArrow", "TryVorsk"})
        {
            widget.AcceptMessage(Message(arrow, "press"));
            widget.Update(0.7f);
            widget.Draw();
        }
    }
    Fuzz::ResetDevice();
    return 0;
}
