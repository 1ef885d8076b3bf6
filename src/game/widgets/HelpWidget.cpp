#include "game/widgets/HelpWidget.h"

#include "game/widgets/WidgetSupport.h"
#include "gui/Services.h"
#include "render/DrawFunctions.h"
#include "render/RenderDeviceInterface.h"
#include "render/Texture.h"
#include "resources/ResourceRegistry.h"
#include "resources/TText.h"

#include <cstdlib>

namespace
{
// The screen beneath is dimmed, not hidden: the page stands over it.
const Color HELP_DIM_COLOUR(4, 14, 26, 200);
// The page's plate "HelpPage" and where its text goes: the plate's field starts this far from the
// plate's left and top edges.
const int HELP_PAGE_WIDTH = 680;
const int HELP_PAGE_HEIGHT = 440;
const int HELP_TEXT_LEFT = 62;
const int HELP_TEXT_TOP = 122;
} // namespace

HelpWidget::HelpWidget(const std::string& widgetName) : GUI::Widget(widgetName) {}

// Layer files give the widget an element; it takes only the name from it.
HelpWidget::HelpWidget(const std::string& widgetName, const TiXmlElement*) : GUI::Widget(widgetName) {}

bool HelpWidget::MouseDown(const IPoint&)
{
    return false;
}

void HelpWidget::MouseDoubleClick(const IPoint& point)
{
    MouseDown(point);
    MouseUp(point);
}

void HelpWidget::MouseUp(const IPoint&)
{
    if (_shown)
        Close();
}

void HelpWidget::MouseMove(const IPoint&) {}

void HelpWidget::MouseWheel(int) {}

void HelpWidget::Update(float) {}

void HelpWidget::Draw()
{
    if (!Render::device)
        return;
    // The colour current at this point is the white of every layer's drawing: the dimming sets its
    // own.
    Render::device->UnbindTextures(false);
    Render::BeginColor(HELP_DIM_COLOUR);
    Render::DrawRect(IRect(0, 0, 1024, 768));
    Render::EndColor();
    Render::device->UnbindTextures(true);
    // The plate in the middle of the screen (y grows upwards), its title and closing hint drawn on
    // it; without it the text stands at the top left of the dimmed screen.
    const int screenHeight = GUI::ScreenHeight();
    float textX = 48.0f, textY = static_cast<float>(screenHeight - 48);
    if (Render::Texture* page = GameWidgets::GetTexture("HelpPage"))
    {
        const int left = (1024 - HELP_PAGE_WIDTH) / 2, bottom = (screenHeight - HELP_PAGE_HEIGHT) / 2;
        page->DrawXY(left, bottom);
        textX = static_cast<float>(left + HELP_TEXT_LEFT);
        textY = static_cast<float>(bottom + HELP_PAGE_HEIGHT - HELP_TEXT_TOP);
    }
    Core::ResourceRegistry::Instance().GetTextPtr("HELP")->Draw(textX, textY);
}

void HelpWidget::AcceptMessage(const Message& message)
{
    if (!_shown)
    {
        if (message.is("HelpLayer", "Init"))
            _shown = true;
        return;
    }
    if (message.is("KeyPress") && std::atoi(message.getData().c_str()) == -112)
        Close();
}

void HelpWidget::Close()
{
    GameWidgets::Post(Message("CloseHelp"));
    _shown = false;
}
